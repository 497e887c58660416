#pragma once

// The title bar that every dock panel of the main window wears in place of the
// platform's, and the watcher that gives one to panels made later. Folding, and the
// decision that a column of folded panels lies down as narrow strips, are PanelFold's;
// the bar only draws itself lying.

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QContextMenuEvent;
class QDockWidget;
class QHBoxLayout;
class QLabel;
class QMouseEvent;
class QPaintEvent;
class QToolButton;

class DockTitle : public QWidget {
  Q_OBJECT

 public:
  DockTitle(QDockWidget* dock, const std::function<void(const QString&)>& openHelp);
  ~DockTitle() override;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // The panel menu at a global position; nothing when the panel is gone.
  void OpenMenu(const QPoint& globalPos);

  // Read and turned by PanelFold.
  QToolButton* HelpButton() const { return helpButton; }
  QToolButton* FoldButton() const { return foldButton; }
  QToolButton* CloseButton() const { return closeButton; }
  QLabel* Label() const { return label; }
  QBoxLayout* Layout() const;
  bool Lying() const { return lying; }
  void SetLying(bool lie) { lying = lie; }
  // The fold button's icon and tooltip for the fold state given.
  void NoteFold(bool folded);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // The point of the main window just past the bar's outer edge at pos (the bar's own
  // coordinates), where a separator of the panel's area would stand; (-1, -1) when pos
  // is not on an edge band, the panel floats or its parent is no main window.
  QPoint BeyondEdge(const QPoint& pos) const;
  // Hands a mouse event at the main window's point at on to the main window; true when
  // the main window took it (it moves a separator there).
  bool HandToWindow(QEvent::Type type, const QPoint& at, const QMouseEvent* event) const;

  QToolButton* helpButton = nullptr;
  QToolButton* foldButton = nullptr;
  QToolButton* closeButton = nullptr;
  QLabel* label = nullptr;
  QHBoxLayout* layout = nullptr;
  QPointer<QDockWidget> dock;
  bool menuShown = false;
  bool lying = false;
  // Where a left press on the lying strip was, to tell a click from a drag; (-1, -1)
  // when none is held.
  QPoint railPressedAt{-1, -1};
  // While a press on the bar's edge moves the separator beside it: the main window's
  // point handed on at the press, less the pointer's point in the main window then.
  bool edgeHeld = false;
  QPoint edgeOffset;
};

// Gives dock panels added to the main window after the first install their bars.
class WatchForDocks : public QObject {
  Q_OBJECT

 public:
  WatchForDocks(QObject* parent, std::function<void(const QString&)> openHelp);
  ~WatchForDocks() override;

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(const QString&)> openHelp;
};

// The bar of a panel that was hidden when its bar was due, fitted the first time the
// panel is shown or its bar is asked for (DockTitleOf).
class TitleWhenShown : public QObject {
  Q_OBJECT

 public:
  TitleWhenShown(QDockWidget* dock, std::function<void(const QString&)> openHelp);
  ~TitleWhenShown() override;

  bool eventFilter(QObject* watched, QEvent* event) override;
  // Fits the bar now; once only.
  void FitNow();

 private:
  // The panel is this object's parent, and is compared with what its events are for as
  // an object only: it still sends events while it goes, when it is no longer a panel.
  QObject* served = nullptr;
  std::function<void(const QString&)> openHelp;
  bool fitted = false;
};

// A small flat button of the title bar, with its hand id and tooltip.
QToolButton* TitleButton(QWidget* parent, const QString& handId, const QString& tooltip);
// The chevron of the fold button: down when folded (it will expand), up otherwise.
QIcon FoldIcon(bool folded);
// The hand-id word of a panel: its object name with a hyphen where a lower-case letter
// or digit meets a capital, made a slug (OutlinerDock gives outliner-dock).
QString PanelSlug(const QString& objectName);
// The bar a panel wears when it is one of ours; null otherwise.
DockTitle* DockTitleOf(QDockWidget* dock);
// Closes a panel the way its menu entries do, so that every menu's check mark follows.
void ClosePanel(QDockWidget* dock);
