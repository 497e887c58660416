#pragma once

// Where the window keeps how it is laid out (its workspaces, and which panels are
// folded), apart from the preferences so that resetting one leaves the other.

class QSettings;

// The layout settings of the whole process: INI, user scope, "Kesk", "KeskLayout".
QSettings& LayoutStore();
