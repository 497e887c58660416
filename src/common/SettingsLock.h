#pragma once

// The lock files QSettings writes its INI files under. QSettings waits on a lock file
// whose owner it cannot tell to be gone until the file is half a minute old, and a
// program killed while it wrote its settings leaves one behind, empty, on which the
// next start would hang that long. These take away only locks no living process holds:
// one whose holder has ended, or one left long enough that nobody is taking it now.

#include <QString>

// Removes the lock of the settings file (its name followed by ".lock") when nothing holds
// its native lock and either the process of this machine it names has ended or it is
// more than a few seconds old; a lock that names another machine is left to its owner.
// True when one was removed.
bool ClearDeadSettingsLock(const QString& settingsFile);

// The same for every settings file ("*.ini") of the folder that has a lock beside it;
// the number removed.
int ClearDeadSettingsLocksIn(const QString& folder);
