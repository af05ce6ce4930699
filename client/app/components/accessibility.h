#pragma once

// Makes the window's accessibility tree match what is on screen and act like the mouse:
// - items that are not shown (hidden, or fully transparent) are left out of the tree, and every
//   text a sighted person reads is in it (Qt leaves out texts that QML does not name);
// - "Press" (and "Toggle") on any button clicks it, as a mouse click would;
// - a masked text field gives assistive tools only its mask, never the typed text, and keeps
//   its name (Qt leaves password fields nameless).
// Installs itself once; call before the first window is shown.
void installAccessibility();
