#pragma once

class QQmlEngine;

// The frame's fixed settings, shared by the program and the tools that run its window:
// the en-US locale, the Material style and the display name.
void applyApplicationSettings();

// Lets the engine find the client's QML module (a static module keeps its qmldir in qrc:/).
void prepareEngine(QQmlEngine &engine);
