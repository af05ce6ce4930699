#pragma once

class QIcon;
class QQmlEngine;

// The frame's fixed settings, shared by the program and the tools that run its window:
// the en-US locale, the Material style, the display name, the desktop entry's id, the window
// icon and the embedded fonts.
void applyApplicationSettings();

// The app icon in the sizes embedded in the program.
QIcon appIcon();

// Lets the engine find the client's QML module (a static module keeps its qmldir in qrc:/) and
// registers the embedded fonts its views use and the accessibility of its items.
void prepareEngine(QQmlEngine &engine);
