#pragma once

// The thermal study panel of the Thermal dock: the part it studies, its material
// chooser, the first boundary, the mesh settings, and the outcome a solve settled with,
// which the window reads after Settled.

#include "common/FieldRecord.h"
#include "engine/Engine.h"
#include "records/ThermalPlan.h"
#include "records/ThermalRecord.h"
#include "studies/MeshAnswer.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

class QFormLayout;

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

  // Meshing without solving (ThermalPanelMesh.cpp): the thermal spec written beside the
  // part, the engine's mesh verb streamed, and the mesh kept against the size, the
  // order and the part file it was made for.
  ThermalPlan PlanNow() const;
  bool WriteSpecBeside(QString& folder, QString& fileName, QString& operand, QString& why) const;
  bool StartMesh(QString& why);
  bool Meshing() const { return meshRun.Alive(); }
  bool MeshStale() const;
  FieldRecord MeshDrawn() const;
  QString MeshSaid() const { return meshSaid; }
  QString MeshWhy() const { return meshWhy; }
  QStringList ProgressLines() const { return progressLines; }
  QString InfoLine() const;

 signals:
  void Settled();
  // A mesh run ended and its answer was taken.
  void MeshMade();

 private:
  void BuildStudyRows(QFormLayout* form);
  void SayProgress(const QString& line);
  void ReadTheMesh(const EngineReply& reply, const QString& folder);

  QString subjectPath;
  QString subjectNote;
  QString subjectStamp;
  Settlement settlement;
  QLabel* partLine = nullptr;
  QComboBox* material = nullptr;
  QDoubleSpinBox* conductivity = nullptr;
  QComboBox* boundaryKind = nullptr;
  QDoubleSpinBox* heldWithin = nullptr;
  QDoubleSpinBox* heldAt = nullptr;
  QDoubleSpinBox* film = nullptr;
  QDoubleSpinBox* ambient = nullptr;
  QDoubleSpinBox* elementSize = nullptr;
  QComboBox* elementOrder = nullptr;
  QPushButton* meshButton = nullptr;
  QLabel* progress = nullptr;
  QLabel* info = nullptr;
  QLineEdit* named = nullptr;

  // The mesh run and what it left.
  Engine::Running solveRun;  // the solve's handle, once the panel starts its own solves
  Engine::Running meshRun;
  QStringList progressLines;
  FieldRecord meshField;
  QString meshSaid;
  QString meshWhy;
  double meshSizeUsed = 0;
  int meshOrderUsed = 0;
  QString meshKey;
  qint64 meshStarted = 0;
};
