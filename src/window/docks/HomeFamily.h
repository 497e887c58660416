#pragma once

// The Home page: its tiles, its recent list and its sample cards, the untitled project
// its tiles make when none is open, and the chrome it hides while in front.

#include "common/LazyPanel.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QFontMetrics;

class HomeContext;
class QDockWidget;
class QLabel;
class QWidget;

class HomeFamily : public QObject {
  Q_OBJECT

 public:
  explicit HomeFamily(HomeContext& window);
  ~HomeFamily() override;

  // The page, made in the centre stack and filled when first reached; without a stack
  // it is made in the window and filled at once.
  QWidget* BuildStartPage();
  // A sample's subtitle as its Home tile shows it: first letter upper-cased, whole runs
  // of five or more digits grouped by threes with commas.
  static QString HomeSubtitle(const QString& subtitle);
  static QString HomeTileLines(const QString& text, const QFontMetrics& metrics, int width);
  // The recent list made again from the preferences; nothing while it is not made.
  void FillStartRecent();
  // The Home page's tiles that work in a project make an untitled one when none is open;
  // false when there is still none, and the tile then says nothing itself (a folder that
  // would not load has said why already).
  bool HomeProjectOpen(const QString& what);
  // The workspace bar, the grid readout and the docks fitted to whether Home is in front.
  void NoteHomeChrome();
  // Puts a dock away as Home puts the others, to be shown again when Home is left.
  void HoldAside(QDockWidget* dock, bool inFront);

  LazyPanel<QLabel> homeTitle;
  // The offer of the AI setup under the title, shown while the setup is not answered.
  QPointer<QWidget> aiSetupOffer;
  LazyPanel<QWidget> startRecent;  // "StartRecent"
  // The docks Home hid, shown again when it is left; a workspace applied forgets them.
  QList<QPointer<QDockWidget>> hiddenByHome;
  // Those of them that stood in front of a tab group: shown again, they are brought to
  // the front again, where showing a tab leaves whichever tab took its place in front.
  QList<QPointer<QDockWidget>> inFrontWhenHidden;
  // The length along its column of each dock that stood docked as Home began to put
  // docks away. A column that loses docks gives their room to those that stay, and gets
  // them back in other proportions: the lengths are laid again when they come back.
  struct LengthBeforeHome {
    QPointer<QDockWidget> dock;
    int area = 0;
    int length = 0;
  };
  QList<LengthBeforeHome> lengthsBeforeHome;
  // What Home put away and what it measured, forgotten: a workspace applied says anew.
  void ForgetWhatHomeHid();

 private:
  void MeasureBeforeHome(const QList<QDockWidget*>& docks);
  void GiveBackLengths(const QList<LengthBeforeHome>& kept);

  HomeContext& window;
};
