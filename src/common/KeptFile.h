#pragma once

// Files people keep (projects, parts, settings, reports) are written whole under a
// temporary name and renamed over the file they replace. The rename is an entry of the
// folder, which the system may still hold in memory when the machine is lost: the
// folder is synced after it, so that the file a save announced is the one on disk.

#include <QDateTime>
#include <QString>
#include <QStringList>

class QSaveFile;
class QSettings;

namespace KeptFile {

// Commits a save file that was opened and written, then syncs the folder it took its
// name in. False, as QSaveFile::commit says, when the file was not committed.
bool Commit(QSaveFile& file);

// Syncs the folder that holds file, after a rename in it; false when it could not be.
bool SyncFolderOf(const QString& file);

// Writes the settings to their file and, when that replaced the file, syncs its folder.
void SyncSettings(QSettings& settings);

// When this program started, taken at the first call (which the program makes first
// thing): what was left before it cannot be anything being written now.
QDateTime ThisStart();

// Removes the temporaries a killed save left in folder: files of this user named like
// a file people keep followed by QSaveFile's "." and six letters or digits, last changed
// before the given time. Each of endings is a whole file name ("KeskLayout.ini"), or,
// beginning with ".", the end of one (".keskproj.json"). The number removed.
int RemoveLeftovers(const QString& folder, const QStringList& endings, const QDateTime& before);

}  // namespace KeptFile
