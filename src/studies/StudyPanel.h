#pragma once

// The stress study panel of the Simulation dock: the part it studies, the faces picked
// in the viewport with their roles (supports, a force or a pressure), the markers the
// viewport draws for them, the material, the steps tree, and the outcome a solve
// settled with, which the window reads after Settled.

#include "common/FieldRecord.h"
#include "engine/Engine.h"
#include "records/StudyConverge.h"
#include "records/StudyPlan.h"
#include "records/StudyRecord.h"
#include "studies/MeshAnswer.h"
#include "viewport/ViewportWidget.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

class QFormLayout;
class QShowEvent;
class QVBoxLayout;

#include <array>

class StudyStepsView;

class StudyPanel : public QWidget {
  Q_OBJECT

 public:
  // The numbers a solve settles with; any other value settles nothing.
  enum Outcome { Running = 1, Solved = 2, SolveFailed = 3, Failed = 4, Stopped = 5, TimedOut = 6, Unreadable = 7 };

  // One face picked in the viewport, as the window hands it over.
  struct PickedFace {
    QString token;
    QString name;
    QString geometry;
    double size = 0;
    std::array<double, 3> centre{};
    bool planar = false;
    std::array<double, 3> normal{0, 0, 1};
    int index = 0;
    int solid = 0;
  };

  // What a solve settled with, kept for the window to read.
  struct Settlement {
    int outcome = 0;
    QString said;
    QStringList engineLines;
    StudyRecord record;
    QString runFolder;
    StudyConverge converge;
    bool convergenceRun = false;
    QString convergenceWhy;
  };

  explicit StudyPanel(QWidget* parent = nullptr);

  // The part studied (empty with a note on why there is none). Another part empties the
  // picked faces.
  void SetSubject(const QString& partPath, const QString& note);
  QString SubjectPath() const { return subjectPath; }

  // Keeps the part file name of the stress record the window opened last; the rest of
  // that record's facts join the panel with its steps.
  void ShowOpenedRecord(const StudyRecord& record) { openedRecordPart = QFileInfo(record.of.path).fileName(); }
  QString OpenedRecordPart() const { return openedRecordPart; }

  // Keeps what a solve settled with and emits Settled.
  void Settle(const Settlement& settled);
  int OutcomeNow() const { return settlement.outcome; }
  const Settlement& LastSettlement() const { return settlement; }
  bool SolveRunning() const { return settlement.outcome == Running; }

  bool AddFaces(const QString& role, const QList<PickedFace>& faces, QString& reason);
  bool RemoveFace(const QString& role, int index, QString& reason);
  QList<PickedFace> FacesOf(const QString& role) const;
  void SetSupportKind(const QString& kind, const std::array<double, 3>& axis, const std::array<double, 3>& point);
  QString SupportKind() const;
  bool HeldAxis() const { return heldAxis; }
  bool SetForceValue(double value, int direction, bool reversed, QString& reason);
  bool SetPressureValue(double value, QString& reason);
  bool ForceVector(std::array<double, 3>& direction, QString& reason) const;
  QList<StudyGlyph> Glyphs() const;
  void SetPickState(bool ready, const QString& note);
  bool PickReady() const { return pickReady; }
  QString PickNote() const { return pickNote; }
  // The bodies of a part of several solids are listed by the engine; with one solid
  // there is no body to choose.
  bool SelectBodySolid(int solid);
  int BodyPicked() const { return 0; }
  QStringList UsableMaterials() const;
  QString MaterialChosenName() const;
  QString ContextLine() const;
  QString FixedFaceLabel() const { return fixedFaceLabel; }
  QString LoadFaceLabel() const { return loadFaceLabel; }
  StudyStepsView* StepsView() const { return steps; }

  // Meshing without solving (StudyPanelMesh.cpp): the study spec written beside the
  // part, the engine's mesh verb streamed, and the mesh kept against the size, the
  // order and the part file it was made for.
  StudyPlan PlanNow() const;
  bool WriteSpecBeside(QString& folder, QString& fileName, QString& operand, QString& why) const;
  bool StartMesh(QString& why);
  bool Meshing() const { return meshRun.Alive(); }
  // The mesh no longer matches the element size, the element order or the part file.
  bool MeshStale() const;
  // The mesh to draw: empty (not read) while stale.
  FieldRecord MeshDrawn() const;
  QString MeshSaid() const { return meshRecord.said; }
  QString MeshWhy() const { return meshWhy; }
  QStringList LinesSaid() const { return linesSaid; }
  QString InfoLine() const;
  QString StudyName() const;

  // The surface that the model's hand and the assistant's study acts use
  // (StudyPanelHand.cpp): controls set by object name, faces taken by token, a material
  // given to a body, the load and the held place named from outside.
  bool SetControl(const QString& name, const QString& value, QString& reason);
  void NoteChosenBy(const QString& name);
  bool TakeFace(const QString& role, const QString& token, const QString& name, const std::array<double, 3>& point,
                QString& reason);
  bool SetBodyMaterial(const QString& body, const QString& card, QString& reason);
  void SetHeldPlace(const QString& name);
  void SetForce(const std::array<double, 3>& forceN, const QString& name);
  bool MaterialChosen() const { return materialChosen; }
  bool FixedChosen() const { return fixedChosen; }
  bool LoadChosen() const { return loadChosen; }
  // The subject is being measured (its import started when it was set), and what the
  // measuring found.
  bool ReadingSubject() const { return measuring; }
  bool Measured() const { return measured; }
  int SolidCount() const { return solids; }
  // Bodies are listed for a part of several solids by the per-body chooser, which this
  // panel does not hold: nothing is ever being listed.
  bool ListingBodies() const { return false; }
  bool LibraryAnswered() const { return libraryAnswered; }
  void AskTheMaterialLibrary();

  // The solve (StudyPanelSolve.cpp): the spec written beside the part and the engine's
  // stress verb streamed in the part's folder within the panel's time limit.
  bool Start(QString& why);
  void Stop();
  QString OutcomeText() const { return settlement.said; }

 signals:
  void Settled();
  void LoadsChanged();
  void FacesWanted(const QString& role);
  void BodyChosenInPanel(int solid);
  // A mesh run ended and its answer was taken, or the drawn mesh may no longer match
  // the mesh settings.
  void MeshMade();
  void StageChanged(const QString& stage);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildMeshRows(class QFormLayout* form);
  void SayProgress(const QString& line);
  void ReadTheMesh(const EngineReply& reply, const QString& folder);
  int OrderTyped() const;
  QList<PickedFace>* ListOf(const QString& role);
  void SyncRole(int side);
  void ApplyLoadValues();
  // Hand and assistant (StudyPanelHand.cpp).
  void BuildLoadRows(QFormLayout* form);
  void BuildRunRows(QVBoxLayout* outer);
  QWidget* Row(QFormLayout* form, const QString& objectName, const QString& label, QWidget* control);
  void FillFaceChooser(QComboBox* chooser, const QString& tokens, const QString& pickedName, bool select);
  void MeasureSubject();
  void NoteMaterialChoice();
  void ReadWhatCameBack(const EngineReply& reply, const QString& folder);
  void SettleWith(int outcome, const QString& text);

  QString subjectPath;
  QString subjectNote;
  QString openedRecordPart;
  Settlement settlement;
  QList<PickedFace> restraintFaces;
  QList<PickedFace> forceFaces;
  QList<PickedFace> pressureFaces;
  QString fixedFaceLabel;
  QString loadFaceLabel;
  bool fixedChosen = false;
  bool loadChosen = false;
  double forceValue = 0;
  int forceDirection = 0;
  bool forceReversed = false;
  double pressureValue = 0;
  std::array<double, 3> caseForce{};
  bool heldAxis = false;
  std::array<double, 3> heldAxisDirection{};
  std::array<double, 3> heldAxisPoint{};
  bool pickReady = false;
  QString pickNote;

  QLabel* partLine = nullptr;
  QComboBox* holds = nullptr;
  QComboBox* material = nullptr;
  QLineEdit* materialName = nullptr;
  QComboBox* addRole = nullptr;
  QPushButton* addFaces = nullptr;
  QLabel* facesLine = nullptr;
  QLabel* pickLine = nullptr;
  StudyStepsView* steps = nullptr;

  // The mesh run and what it left.
  Engine::Running studyRun;  // a solve this panel started; none is started here yet
  Engine::Running meshRun;
  QStringList linesSaid;
  MeshAnswer meshRecord;
  QString meshWhy;
  double meshSize = 0;
  int meshOrder = 0;
  QString meshKey;
  qint64 meshStarted = 0;
  QLineEdit* named = nullptr;
  QDoubleSpinBox* elementSize = nullptr;
  QComboBox* elementOrder = nullptr;
  QPushButton* meshButton = nullptr;
  QLabel* progress = nullptr;
  QLabel* info = nullptr;

  // Hand and assistant state.
  bool materialChosen = false;
  bool measuring = false;
  bool measured = false;
  QString measuredStamp;
  int solids = 0;
  bool libraryAsked = false;
  bool libraryAnswered = false;
  QString libraryRefusal;
  QStringList libraryCards;
  QString fixedTokens;
  QString fixedPickedName;
  QString loadTokens;
  QString loadPickedName;
  std::array<double, 3> loadPoint{};
  QComboBox* heldOn = nullptr;
  QComboBox* pushedOn = nullptr;
  QComboBox* loadKind = nullptr;
  QDoubleSpinBox* pressure = nullptr;
  QLineEdit* caseName = nullptr;
  std::array<QDoubleSpinBox*, 3> caseBoxes{};
  class QSpinBox* givesUpAt = nullptr;
  QPushButton* solveButton = nullptr;
  QPushButton* stopButton = nullptr;
  QLabel* outcomeLine = nullptr;
  QLabel* elapsedLine = nullptr;
  qint64 solveStarted = 0;
};
