#pragma once

#include <QList>
#include <QPair>
#include <QPointer>
#include <QScrollArea>

#include <functional>

// A scroll area over a column of rows whose visible part ends where a row ends: a row
// that does not fit whole waits below, out of sight, instead of showing its top half
// over what stands under the area. Asked to, it begins where a row begins too: a row is
// never left showing its lower half under what stands above the area.
class WholeRowsScroll : public QScrollArea {
 public:
  explicit WholeRowsScroll(QWidget* parent = nullptr);

  // A row with this property set true (a heading) never ends the view: it stays with
  // the row under it.
  static constexpr const char* kKeptWithNext = "keptWithNextRow";
  // A row with this property set true is a group of rows (its own layout's): the view
  // may end under any of them, so that a tall group is not left out whole for want of
  // room for its last row.
  static constexpr const char* kRowsWithin = "rowsWithinRow";

  // The rows are those of holder's layout, a widget inside the scrolled one (a panel's
  // own scrolled form, say) rather than the scrolled widget's own layout. Rows the
  // holder's parent does not show are out of sight.
  void SetRowsHolder(QWidget* holder);
  // Where rows end inside what stands above the holder (a tree, one widget of many rows),
  // in the scrolled widget's terms: the view may end at any of them, not only at the
  // holder's first row.
  void SetEndsAbove(std::function<QList<int>()> ends);
  // The view begins where a row begins, wherever it is scrolled to, the rows' end too:
  // room is left below the last row where the view would otherwise begin inside one.
  void SetBeginsOnARow(bool on);
  // head, a child of this area, stands over the view in a band of its own height while
  // it is shown, the view beginning under it: a line held over the rows hides none.
  void SetHead(QWidget* head);
  // The height of area that shows count lines whole once scrolled to the rows' end: the
  // head's band, where there is a head, and the last rows under it. -1 where the rows
  // move under this view through a scroll of their own.
  int RowsRoom(int count) const;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Trim();
  // The rows the view may end under, in order, and the widget they are placed in.
  QList<const QWidget*> Rows(const QWidget*& holder) const;
  // A view that stopped inside a row goes on to the row's edge, the way it was going
  // from the top it had.
  void BeginOnARow(int from);
  // Where each row begins and ends in the scrolled widget, in order; empty where the
  // rows move under this view through a scroll of their own.
  QList<QPair<int, int>> Spans() const;
  // Room under the rows that lets the view's last place begin on a row.
  void LeaveRoomBelow();
  bool trimming = false;
  // The area is sizing its scrolled widget after a resize of it.
  bool sizingWidget = false;
  bool beginsOnARow = false;
  int lastTop = 0;
  // The room left under the rows, in pixels.
  int roomBelow = 0;
  QPointer<QWidget> rowsHolder;
  QPointer<QWidget> head;
  std::function<QList<int>()> endsAbove;
};
