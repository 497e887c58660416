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

struct EngineReply;
class QLabel;
class QListWidget;
class QListWidgetItem;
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
  QStringList PickedFiles() const;
  void Activate(QListWidgetItem* tile);
  void BuildTree();
  void OpenLargestFolder();
  void ShowFolder();

  QList<RecordKindWords> recordKinds;
  // Reaching for any of them makes them all.
  LazyPanel<QTreeWidget> folderTree;
  LazyPanel<QListWidget> fileList;
  LazyPanel<QLabel> whereLine;
  LazyPanel<QLabel> saysLine;
  QString projectFolder;
  QList<File> fileRows;
  QString countLine;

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
};
