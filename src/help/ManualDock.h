#pragma once

// The dock that shows the built-in manual: a search box, the contents or the search
// hits, the drawn chapter and an info line that says what happened. It keeps only what
// it shows; the chapters are read through Manual.

#include <QDockWidget>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QShowEvent;
class QStackedWidget;
class QTextBrowser;
class QTreeWidget;
class QUrl;

class QSplitter;

// Where a search hit stands, as its row names it: the chapter's number before the
// heading, unless the heading is the chapter's title and begins with that number.
QString ManualHitPlace(const QString& file, const QString& heading);
// What the info line says for an opened chapter and heading: the heading after the
// title, or the title alone when no heading is given or it is the chapter's own.
QString ManualCrumb(const QString& title, const QString& heading);

// The dynamic property a window sets on the manual's dock while it has widened the
// column the manual reads in: the column's width before, which the column may give back
// to the view and has again when the manual closes.
inline constexpr const char* kManualWidenedFrom = "manualWidenedFrom";

class ManualDock : public QDockWidget {
  Q_OBJECT

 public:
  // When its search box, contents, chapter and info line are made: with the dock, or
  // only when it first shows or is asked for anything (a window's hidden dock, which
  // most windows never open, costs nothing at their start).
  enum class Body { Now, WhenReached };

  explicit ManualDock(QWidget* parent = nullptr, Body when = Body::Now);
  ~ManualDock() override;

  // Makes the dock's body, if it is not made yet; nothing is read into it.
  void MakeBody();
  void setVisible(bool visible) override;

  // Opens chapter (a file name) at heading (raw text; empty for the top). False with one
  // sentence in reason when it cannot. Neither shows nor raises the dock.
  bool Open(const QString& chapter, const QString& heading, QString& reason);
  void Find(const QString& text);
  void FillContents();
  void Say(const QString& text);

  // Read-outs for the model's hand and for checks; like opening, they read the manual
  // first if the dock has not shown yet.
  QString TopLine() const;
  bool HeadingOnScreen() const;
  int Hits() const;
  QString InfoLine() const;

  QString shownChapter;
  QString shownHeading;
  bool headingReached = false;
  int headingBlock = -1;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The contents and the first chapter are read when the dock first shows or is first
  // asked for anything, not when it is made: most windows never open the manual.
  void Prime();
  void ScrollToBlock(int block);
  void SearchChanged(const QString& text);
  void LinkClicked(const QUrl& link);

  QLineEdit* search = nullptr;
  QTreeWidget* contents = nullptr;
  QListWidget* hits = nullptr;
  QTextBrowser* text = nullptr;
  QLabel* info = nullptr;
  QStackedWidget* pages = nullptr;
  QSplitter* splitter = nullptr;
  bool primed = false;
};
