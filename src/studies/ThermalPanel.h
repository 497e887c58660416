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

#include <array>

class QFormLayout;
class QShowEvent;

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

  // The surface that the model's hand and the assistant's study acts use
  // (ThermalPanelHand.cpp): controls set by object name, faces taken by token under a
  // role, a material card given to a body, and the solve started and stopped.
  bool SetControl(const QString& name, const QString& value, QString& reason);
  bool TakeFace(const QString& role, const QString& token, const QString& name, const std::array<double, 3>& point,
                const std::array<double, 3>& normal, QString& reason);
  bool SetBodyMaterial(const QString& body, const QString& card, QString& reason);
  static int RoleIndex(const QString& role);
  QString FaceHeldFor(const QString& role) const;
  bool ReadingSubject() const { return measuring; }
  bool Measured() const { return measured; }
  bool ReadingCard() const { return reading; }
  int SolidCount() const { return solids; }
  // Bodies are listed for a part of several solids by the per-body chooser, which this
  // panel does not hold: nothing is ever being listed.
  bool ListingBodies() const { return false; }
  bool LibraryAnswered() const { return libraryAnswered; }
  bool BoundarySet(int boundary) const { return boundary == 0 || boundary == 1 ? boundarySet[size_t(boundary)] : false; }
  void AskTheMaterialLibrary();
  bool Start(QString& why);
  void Stop();

  // One face taken for a role by token: the engine finds it again on the mesh.
  struct PickedFace {
    QString token;
    QString name;
    std::array<double, 3> point{};
    std::array<double, 3> normal{0, 0, 1};
    bool selectOnFill = false;
    QString part;
  };
  PickedFace PickedFor(int role) const { return role >= 0 && role < 5 ? picked[size_t(role)] : PickedFace(); }

 signals:
  void Settled();
  // A mesh run ended and its answer was taken.
  void MeshMade();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildStudyRows(QFormLayout* form);
  void SayProgress(const QString& line);
  void ReadTheMesh(const EngineReply& reply, const QString& folder);
  // Hand and assistant (ThermalPanelHand.cpp).
  void BuildHandRows(QFormLayout* form);
  QWidget* Row(QFormLayout* form, const QString& objectName, const QString& label, QWidget* control);
  QComboBox* ChooserFor(int role) const;
  void FillFaceChoosers();
  void FillFaceChooser(QComboBox* chooser, PickedFace& face);
  void PlaceFrom(const QComboBox* chooser, int role, ThermalPlaceOn& place) const;
  void MeasureSubject();
  void NoteMaterialChoice();
  void MaterialPicked();
  void ReadWhatCameBack(const EngineReply& reply, const QString& folder);
  void SettleWith(int outcome, const QString& text);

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

  // Hand and assistant state.
  std::array<PickedFace, 5> picked{};
  std::array<bool, 2> boundarySet{};
  bool measuring = false;
  bool measured = false;
  int solids = 0;
  bool libraryAsked = false;
  bool libraryAnswered = false;
  QString libraryRefusal;
  QStringList libraryCards;
  bool reading = false;
  QString cardBeingRead;
  QComboBox* firstFace = nullptr;
  QComboBox* secondKind = nullptr;
  QComboBox* secondFace = nullptr;
  QDoubleSpinBox* secondWithin = nullptr;
  QDoubleSpinBox* secondAt = nullptr;
  QDoubleSpinBox* secondFilm = nullptr;
  QDoubleSpinBox* secondAmbient = nullptr;
  QDoubleSpinBox* power = nullptr;
  QComboBox* powerFace = nullptr;
  class QSpinBox* givesUpAt = nullptr;
  QPushButton* solveButton = nullptr;
  QPushButton* stopButton = nullptr;
  QLabel* outcomeLine = nullptr;
  qint64 solveStarted = 0;
};
