#pragma once

// A part's files are written through at each of its edits, before any save, so the
// window keeps each as the last open or save left it, to put it back when the person
// answers that the work is not kept. A small file is kept as its bytes; a large one
// (a fine part's STL runs to tens of megabytes) is kept as a file of its own in a
// temporary folder: a hard link where that folder shares the file's file system, else
// a copy the system makes, so that its bytes are not held by the window (only where
// the temporary folder takes no copy at all).
//
// A hard link holds the saved bytes only as long as the writers replace the file by a
// rename, as the engine and the window do; a file written over where it stood is told,
// not put back.
//
// The folder is named for the window that made it ("kesk-as-saved-<pid>-XXXXXX"): a
// window that crashed cannot remove its own, so the next start removes those whose
// window has ended.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;

class FilesAsSaved {
 public:
  // How a file is kept: not at all, as not there, as bytes, or as a file of its own.
  enum class Kept { No, NotThere, Bytes, File };

  // Files of more bytes than this are kept as a file of their own.
  static constexpr qint64 kBytesUpTo = 1048576;

  FilesAsSaved();
  ~FilesAsSaved();
  FilesAsSaved(const FilesAsSaved&) = delete;
  FilesAsSaved& operator=(const FilesAsSaved&) = delete;

  // Keeps each of paths as it is now, once: a path kept already keeps what it held then.
  // A file that cannot be read or copied is not kept, and is left to its writer.
  void Keep(const QStringList& paths);
  // These files stay as they are now: the person saved them themselves.
  void Forget(const QStringList& paths);
  // Lets every kept file go, leaving the files as they are.
  void Clear();
  // Puts every kept file back as it was kept, removes one kept as not there, and lets
  // them go. Empty, or the sentence of the first file that could not be put back.
  QString PutBack();
  // The same for paths alone (one part's files), the others kept as they are.
  QString PutBack(const QStringList& paths);

  Kept HowKept(const QString& path) const;
  // Whether the file holds now what it held when it was kept: the same bytes, or, for a
  // JSON object, the same members; gone, when it was kept as not there. A file not kept,
  // or kept as a file of its own, is taken to hold it.
  bool Holds(const QString& path) const;

  // Removes from tempFolder the folders of files kept as saved by a window that has
  // ended: only those of this user, named as this class names them, whose pid is no
  // living process of this user. The folder of a window still running is left to it.
  // The number removed.
  static int RemoveLeftovers(const QString& tempFolder);

  bool IsEmpty() const { return kept.isEmpty(); }

 private:
  struct Entry {
    Kept how = Kept::No;
    QByteArray bytes;
    QString copy;  // the file of its own
    bool linked = false;  // the copy is the file itself under a second name
    // The file as it was kept, to tell a write where it stood from one that replaced it.
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
  };

  QString CopyFolder();
  // Why the file could not be put back; empty when it was.
  QString PutBackFile(const QString& path, const Entry& entry) const;

  QHash<QString, Entry> kept;
  std::unique_ptr<QTemporaryDir> folder;
  int copies = 0;
};
