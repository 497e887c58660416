#pragma once

// The thermal study panel of the Thermal dock: the part it studies, its material
// chooser, and the outcome a solve settled with, which the window reads after Settled.

#include "records/ThermalRecord.h"

#include <QComboBox>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QWidget>

class ThermalPanel : public QWidget {
  Q_OBJECT

 public:
  // The numbers a solve settles with, as the stress panel's; any other settles nothing.
  enum Outcome { Solving = 1, Solved = 2, SolveFailed = 3, Refused = 4, Stopped = 5, TimedOut = 6, Unreadable = 7 };

  struct Settlement {
    int outcome = 0;
    QString said;
    QStringList engineLines;
    ThermalRecord record;
    QString runFolder;
  };

  explicit ThermalPanel(QWidget* parent = nullptr);

  void SetSubject(const QString& partPath, const QString& note);
  QString SubjectPath() const { return subjectPath; }
  void Settle(const Settlement& settled);
  int OutcomeNow() const { return settlement.outcome; }
  const Settlement& LastSettlement() const { return settlement; }
  bool SolveRunning() const { return settlement.outcome == Solving; }
  // The item data of the material chooser after "Custom": the cards it offers.
  QStringList UsableMaterials() const;

 signals:
  void Settled();

 private:
  QString subjectPath;
  QString subjectNote;
  Settlement settlement;
  QLabel* partLine = nullptr;
  QComboBox* material = nullptr;
};
