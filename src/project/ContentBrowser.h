#pragma once

// The Content dock: the open project's folders as a tree on the left, the chosen
// folder's files as tiles on the right. It merges the engine's part list, the
// engine's recorded artifacts and a bounded walk of the project folder into one list
// of file rows, names each file by its suffix (looking into small JSON files once to
// know specs), and asks the window through its signals to open, build or edit what a
// person double-clicks. It asks the engine nothing itself.

#include "common/LazyPanel.h"
#include "project/RecordKindWords.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

struct EngineReply;
class QFileSystemWatcher;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QTimer;
class QTreeWidget;

class ContentBrowser : public QWidget {
  Q_OBJECT

 public:
  struct File {
    QString path;  // relative to the project folder, "/" separators
    QString folder;
    QString name;
    QString kind;
    QString tag;
    QString state;
    QString why;
    QString engineKind;
    int group = 5;
    bool specRead = false;
  };

  // The walk of the project folder stops at this many paths and this folder depth.
  static constexpr int kWalkCap = 20000;
  static constexpr int kWalkDepth = 13;
  // At most this many of the project's folders are watched for files written.
  static constexpr int kWatchedFolders = 256;
  // Settings files larger than this are not looked into.
  static constexpr qint64 kLookLimit = 4194304;
  // Tile data roles: the relative path, then the kind word.
  static constexpr int PathRole = Qt::UserRole;
  static constexpr int KindRole = Qt::UserRole + 1;

  // When the folder tree, the tiles and their lines are made: with the browser, or
  // when first reached (a window's hidden Content dock costs nothing at its start).
  enum class Body { Now, WhenReached };

  ContentBrowser(QListWidget* flat, QWidget* parent, Body when = Body::Now);
  // Makes the folder tree, the tiles and their lines, if they are not made yet.
  void MakeBody();

  static ContentBrowser* For(QWidget* widget);
  static QString NamedAs(const QString& path, const QList<RecordKindWords>& kinds);
  static void Classify(const QString& path, const QList<RecordKindWords>& kinds, QString& kind, QString& tag,
                       int& group);
  static QColor StateColour(const QString& state);
  // Paths below folder, relative to it, depth first in name order; hidden folders and
  // "node_modules" are not entered.
  static void WalkDisk(const QString& folder, const QString& prefix, QStringList& found, int depth);

  void ShowProject(const QString& folder, const EngineReply& reply);
  // The project shown again as its folder now stands on disk, with the engine's last
  // list: files written since appear, files gone leave. The folder in view stays in
  // view while it still holds files.
  void ShowAgain();
  // The project's folder was renamed: the browser shows it under its new name.
  void FolderMoved(const QString& from, const QString& to);
  // How long the browser waits after a change on disk before it walks again, so that
  // a run writing many files is walked once (300 ms unless a test shortens it).
  void SetRewalkWaitMs(int ms);
  QStringList PickedFiles() const;
  void Activate(QListWidgetItem* tile);
  void BuildTree();
  void OpenLargestFolder();
  void ShowFolder();

  QList<RecordKindWords> recordKinds;
  // The files the open project's own file names (itself and each item's files), as
  // absolute paths or paths in the project folder: they are listed by Kesk as much as
  // the engine's part list is, and are never counted among the files nobody lists.
  std::function<QStringList()> listedByProject;
  // Reaching for any of them makes them all.
  LazyPanel<QTreeWidget> folderTree;
  LazyPanel<QListWidget> fileList;
  LazyPanel<QLabel> whereLine;
  LazyPanel<QLabel> saysLine;
  QString projectFolder;
  QList<File> fileRows;
  QString countLine;

 protected:
  void showEvent(QShowEvent* event) override;

 signals:
  void BuildRequested(const QString& path);
  void OpenRequested(const QString& path);
  void ProjectRequested(const QString& path);
  void EditRequested(const QString& path);
  void RecordRequested(const QString& path);

 private:
  static QIcon Tile(const QString& tag, int group, const QString& state);
  void ShowFolderNamed(const QString& folder);
  void LookInto(File& row);
  // The path relative to the project folder when it resolves inside it; empty when
  // it does not.
  QString InsideProject(const QString& path, const QString& base) const;
  void ShowProjectKeeping(const QString& folder, const EngineReply& reply, bool keepFolder);
  // Watches the project folder and its folders for files written or removed.
  void WatchFolders();
  void FolderChanged();

  // The engine's list the project was last shown with, for showing it again.
  std::shared_ptr<const EngineReply> shownReply;
  QFileSystemWatcher* watcher = nullptr;
  QTimer* rewalk = nullptr;
  int rewalkWaitMs = 300;
  // A change seen while the browser was hidden: it walks again when shown.
  bool staleWhileHidden = false;
};
