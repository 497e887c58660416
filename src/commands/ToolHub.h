#pragma once

// A small floating column of icon buttons over a parent widget (the 3D view). The
// person drags it by its frame; it keeps inside its parent with a margin, goes back
// to its chosen spot when the parent grows again, and remembers that spot and whether
// it is wanted between runs. Each button can be greyed with a reason, and the hub can
// read its buttons out as lines. It knows nothing of what its buttons do: its owner
// fills it and connects them. GUI thread only.

#include <QFrame>
#include <QIcon>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

class QMenu;
class QToolButton;
class QVBoxLayout;

class ToolHub : public QFrame {
  Q_OBJECT

 public:
  explicit ToolHub(QWidget* parent);

  // A 28 by 28 icon-only button with the text as its tool tip, at the end of the
  // column; with a menu, a press opens the menu at once. The caller connects it.
  QToolButton* Add(const QString& id, const QString& text, const QIcon& icon, QMenu* menu = nullptr);
  // A thin horizontal rule at the end of the column.
  void AddRule();
  // The first live button whose hand id is exactly id; null when none.
  QToolButton* Button(const QString& id) const;
  // Enables or greys one button and sets its tips from the reason; an unknown id is
  // let be.
  void Note(const QString& id, bool on, const QString& why);
  // One line per live button: "<text>  live" or "<text>  greyed: <reason>".
  QStringList Said() const;
  // Moves the hub as near to point as the parent allows, keeping 8 pixels off its
  // edges, and remembers point itself as the spot to go back to.
  void PlaceAt(const QPoint& point);
  // Shows or hides the hub at the person's wish and keeps the wish.
  void SetWanted(bool on);
  // Writes the hub's position as the kept spot.
  void Keep();

  // The kept spot; found says whether one was kept.
  static QPoint KeptSpot(bool& found);
  // The kept wish, true when none was kept.
  static bool KeptWanted();

  QVBoxLayout* layout = nullptr;
  QList<QPointer<QToolButton>> buttons;
  // Where the current drag took hold, in the hub's own pixels (not "grab", which
  // would hide QWidget::grab).
  QPoint grabAt;
  QPoint spot;
  bool dragging = false;
  bool wanted = true;

 signals:
  void Moved(const QPoint& at);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};
