#pragma once

// The Analysis and Results menus: the Strength and Thermal workspaces, the named rows
// of the two study panels, their Solve buttons, the sensitivity, tolerance stack and
// materials commands; the result tools of the tool row and the study report.

#include <QObject>
#include <QString>

class AnalysisMenuContext;
class QAction;
class QWidget;

class AnalysisMenuFamily : public QObject {
  Q_OBJECT

 public:
  explicit AnalysisMenuFamily(AnalysisMenuContext& window);
  ~AnalysisMenuFamily() override;

  // Both menus, Analysis then Results.
  void BuildAnalysisMenu();
  // The strength or thermal study panel; null while it does not exist.
  QWidget* StudyPanelOf(bool thermal) const;
  // The panel of that object name as a search of the window would find it (one straight
  // on the window first, then the window's own, held), without walking the whole window
  // when the one held is it.
  QWidget* PanelNamed(const QString& name, QWidget* held) const;
  // Why a panel's Solve entry is greyed; empty when its Solve button is enabled.
  QString WhyNoSolve(bool thermal) const;
  void PressSolve(bool thermal);
  // The study panel's row of that object name brought forward, its check box ticked
  // when tick; false with why when the panel has no such row.
  bool OpenStudyRow(bool thermal, const QString& row, bool tick, QString& why);

  // The Sensitivity... entry, which the tool row greys with it.
  QAction* sensitivityAction = nullptr;

 private:
  AnalysisMenuContext& window;
};
