#pragma once

class QWindow;

// Brings the window to the front and asks for the keyboard focus: out of the minimised state,
// shown, raised, activated. The window manager has the last word (focus-stealing prevention);
// this is what a program can ask for.
void raiseWindow(QWindow *window);
