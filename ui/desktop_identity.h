// How the program shows itself to the desktop: the game's icon on every
// window, and the name of its desktop entry, by which task bars and docks
// match the running window to the installed menu entry and its icon.
#pragma once

// Call once the application object exists, before any window is shown.
void ApplyDesktopIdentity();
