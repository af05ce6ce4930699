#pragma once

class QQmlEngine;

// The frame's fixed settings, shared by the program and the tools that run its window:
// the en-US locale, the Material style, the display name and the embedded fonts.
void applyApplicationSettings();

// Lets the engine find the client's QML module (a static module keeps its qmldir in qrc:/) and
// registers the embedded fonts its views use and the accessibility of its items.
void prepareEngine(QQmlEngine &engine);
