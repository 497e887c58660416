#pragma once

// The study's steps tree under the stress panel's form: after a result is shown it
// lists the result lines ("title<TAB>value"), says whether the result still fits the
// part, and hands a chosen result row to the window.

#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include <functional>

class StudyStepsView : public QTreeWidget {
  Q_OBJECT

 public:
  explicit StudyStepsView(QWidget* parent = nullptr);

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
  QTreeWidgetItem* resultsRow = nullptr;
  QStringList results;
  bool outOfDate = false;
  std::function<void(const QString&)> chosen;
};
