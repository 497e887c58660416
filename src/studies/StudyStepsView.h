#pragma once

// The study's steps tree at the top of a study panel: where the study stands row by
// row (its material, constraints, loads and mesh, each with a one-line value coloured
// by whether it is settled), and under Results the result lines ("title<TAB>value")
// of the last result shown, with a chosen result row handed to the window.

#include <QList>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include <functional>

// One step of a study's setup, as the steps list shows it.
struct StudyStep {
  enum State { Done = 0, Needed = 1, Optional = 2, Running = 3, Ready = 4 };
  QString title;
  int state = Optional;
  QString detail;
  QString why;

  bool operator==(const StudyStep&) const = default;
};

// "%1  %2  %3  %4": the number, the title, the state's word and the detail, trimmed.
QString StudyStepText(int n, const StudyStep& step);

class StudyStepsView : public QTreeWidget {
  Q_OBJECT

 public:
  // kind is "study" for the strength panel; it prefixes the hand id ("%1.steps").
  explicit StudyStepsView(const QString& kind, QWidget* parent = nullptr);

  // Keeps the steps and redraws.
  void Show(const QList<StudyStep>& steps);
  QList<StudyStep> Steps() const { return steps; }
  // One line per step, numbered from 1.
  QStringList Said() const;

  // One row per line, the title and the value split at the tab.
  void SetResults(const QStringList& lines);
  QStringList Results() const { return results; }
  // Marks the result rows as made on an older part, or fit again.
  void SetOutOfDate(bool outOfDate);
  bool OutOfDate() const { return outOfDate; }
  // Called with a result row's title when the person chooses it.
  void SetResultChosen(std::function<void(const QString& title)> handler);
  void ChooseResult(const QString& title);

 private:
  void Draw();

  QString kind;
  QList<StudyStep> steps;
  QStringList results;
  bool outOfDate = false;
  std::function<void(const QString&)> chosen;
};
