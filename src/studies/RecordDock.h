#pragma once

// The dock titled "Results" that stacks the long results pages of the studies, one
// page on top at a time. It holds no record and draws nothing itself.

#include <QDockWidget>

class QStackedWidget;

class RecordDock : public QDockWidget {
  Q_OBJECT

 public:
  explicit RecordDock(QWidget* parent);

  // Appends the page (the stack becomes its parent) and returns its index from 0.
  int AddPage(QWidget* page);
  // Where a page is best made: in the stack itself, since under the program's style
  // sheet a page moved there is styled again with all it holds.
  QWidget* PageParent() const;
  int CurrentPage() const;
  // True only while the dock is on screen with that page on top.
  bool Showing(int index) const;
  // Brings the page to the front and the dock into view; an index out of range is ignored.
  void ShowPage(int index);

 private:
  // Three tenths of the main window's height, once the window has placed the dock;
  // nothing with another parent or while floating.
  void OpenAtThreeTenths();

  QStackedWidget* stack = nullptr;
};
