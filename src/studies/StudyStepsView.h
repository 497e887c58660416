#pragma once

// The study's steps tree at the top of a study panel: where the study stands row by
// row (its material, constraints, loads and mesh, each with a one-line value coloured
// by whether it is settled), and under Results the result lines ("title<TAB>value")
// of the last result shown. The view never scrolls: it sets its tree's height to fit
// every row, so that the panel below moves down as values wrap.

#include <QFontMetrics>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

// One step of a study's setup, as the steps list shows it.
struct StudyStep {
  enum State { Done = 0, Needed = 1, Optional = 2, Running = 3, Ready = 4 };
  QString title;
  int state = Optional;
  QString detail;
  QString why;
  // Where the step holds several things (two boundaries, two loads), each of them, so
  // that the tree lists each on a row of its own under the step's count; detail joins
  // them for the text readouts.
  QStringList items = {};

  bool operator==(const StudyStep&) const = default;
};

// "%1  %2  %3  %4": the number, the title, the state's word and the detail, trimmed.
// A value as its row lays it in width pixels: a line for as many whole words as fit, a
// word wider than the room alone over as many lines as it needs.
QStringList StudyStepsLines(const QString& text, const QFontMetrics& metrics, int width);
QString StudyStepText(int n, const StudyStep& step);

class StudyStepsView : public QWidget {
  Q_OBJECT

 public:
  // kind is "study" for the strength panel and "thermal" for the thermal one; it
  // prefixes the hand ids ("%1.steps", "%1.tree").
  explicit StudyStepsView(const QString& kind, QWidget* parent = nullptr);
  ~StudyStepsView() override;

  // Keeps the steps and redraws.
  void Show(const QList<StudyStep>& steps);
  // One row per line, the title and the value split at the tab.
  void SetResults(const QStringList& lines);
  // Rows made from a result's record, made again by MakeResultsAgain in the units of the
  // moment; SetResults forgets the maker.
  void SetResultsMadeBy(const std::function<QStringList()>& make);
  void MakeResultsAgain();
  std::function<QStringList()> ResultsMaker() const { return resultsMaker; }
  // Marks the result rows as made on an older setup; the same value again draws nothing.
  void SetOutOfDate(bool outOfDate);
  // The result rows kept from before a solve that gave none say which result they are;
  // empty when the last solve answered.
  void SetEarlierResult(const QString& words);
  QString EarlierResult() const { return earlierWords; }
  // The name the person gave the study, shown on the root row; "Study1" while empty.
  void SetStudyName(const QString& name);
  // The study's name as its row in the tree says it, for every other line that names it.
  QString StudyNameShown() const;
  void Draw();
  // Sets the tree's fixed height to its rows.
  void FitHeight();
  // How much taller the tree would stand in its width were its material, constraints
  // and loads to say other's instead of what they say now; 0 where it would not be.
  int TallerSaying(const QList<StudyStep>& other) const;
  // Where each row of the tree ends, in within's terms (within holds the view).
  QList<int> RowEndsIn(const QWidget* within) const;

  // One line per step, numbered from 1.
  QStringList Said() const;
  // One line per tree row in pre-order: column 0, a tab, column 1.
  QStringList TreeSaid() const;

  QList<StudyStep> Steps() const { return steps; }
  QStringList Results() const { return results; }
  bool OutOfDate() const { return outOfDate; }
  QTreeWidget* Tree() const { return tree; }
  // The value of a row as the tree draws it now, its lines joined by line feeds. A result
  // row's value starts at the results' tab stop.
  QString ValueShown(const QTreeWidgetItem* row) const;
  // A row's title as drawn, its lines joined by line feeds: a result's in the room before
  // the tab stop, an item's across its row.
  QString TitleShown(const QTreeWidgetItem* row) const;
  // Where a result row's value starts in a row of that width, from its left: past the
  // widest result title, or sooner where the widest value would not fit after it.
  int ResultTabIn(int width) const;

  // Called with the key of a clicked row; empty until the owner sets it.
  std::function<void(const QString&)> picked;

 signals:
  // Every other place that shows the result says it is of an earlier set-up too.
  void OutOfDateChanged(bool outOfDate);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The set-up rows' height, with what they hold, were the steps those given.
  int SetUpRowsHeight(const QList<StudyStep>& shown) const;
  QString kind;
  QList<StudyStep> steps;
  QStringList results;
  std::function<QStringList()> resultsMaker;
  bool outOfDate = false;
  QString earlierWords;
  QString studyName;
  int resultTab = 0;         // past the widest result title
  int resultValueWidth = 0;  // the widest result value
  QTreeWidget* tree = nullptr;
};
