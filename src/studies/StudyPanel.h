#pragma once

// The stress study panel of the Simulation dock: the part it studies, measured by the
// engine, with its bodies and their materials; the faces and sides that hold and push
// it; the form of every setting a stress study takes; what still keeps the study from
// running and what a solve will cost; and the mesh and solve runs with the outcome a
// solve settled with, which the window reads after Settled.
//
// The panel keeps no study spec: whenever one is needed it reads its controls afresh
// into a StudyPlan. After a person changes a control that bears on the study it runs
// its three notes in order: the load cases, the cost, what can be run.

#include "common/FieldRecord.h"
#include "common/MaterialsRecord.h"
#include "engine/Engine.h"
#include "records/StudyConverge.h"
#include "records/StudyPlan.h"
#include "records/StudyRecord.h"
#include "studies/MeshAnswer.h"
#include "studies/PartSides.h"
#include "studies/StudySteps.h"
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

#include <array>

class BodyMaterials;
class QCheckBox;
class QElapsedTimer;
class QObject;
class QScrollArea;
class QShowEvent;
class QSpinBox;
class QTimer;
class QVBoxLayout;
class StudyStepsView;

// The elapsed clock of a study panel: a new, invalid clock and a 500 ms timer (child of
// owner) whose tick writes "Elapsed: %1 s" into the label while the label exists. The
// panel starts the clock and the timer when a run begins and stops the timer when it
// ends.
void MakeElapsedClock(QObject* owner, QElapsedTimer*& clock, QTimer*& timer, QLabel* const& label);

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

  // Where a face chooser stood before the subject was taken anew.
  struct Stood {
    int index = -1;
    QString tokens;
    QString text;
  };

  // A study role: its word, its label and the kind of condition it sets.
  struct Role {
    const char* word;
    const char* label;
    const char* kind;
  };

  explicit StudyPanel(QWidget* parent = nullptr);
  ~StudyPanel() override;

  // Frame (StudyPanel.cpp).
  void ShowMoreSettings(bool show);
  QString InfoLine() const;
  bool FocusControl(const QString& name, QString& answer);
  bool BusyBarShown() const;

  // Subject, bodies and materials (StudyPanelSubject.cpp). The part studied, or an
  // empty path with a note on why there is none.
  void SetSubject(const QString& partPath, const QString& note);
  QString SubjectPath() const { return subjectPath; }
  void AskTheMaterialLibrary();
  void NoteMaterialChoice();
  QStringList UsableMaterials() const;
  void MaterialForBody(int row, const QString& card);
  bool SetBodyMaterial(const QString& body, const QString& card, QString& reason);
  QString MaterialChosenName() const;
  bool ListingBodies() const;
  int BodiesListed() const;
  QStringList BodiesSaid() const;
  bool PickBody(int n, QString& reason);
  int BodyPicked() const;
  // The main window calls it when a face of that solid is picked in the viewport.
  bool SelectBodySolid(int solid);
  void ShowOpenedRecord(const StudyRecord& record);
  bool ReadingSubject() const { return measuring; }
  bool Measured() const { return measured; }
  int SolidCount() const { return solids; }
  bool LibraryAnswered() const { return libraryAnswered; }
  bool LibraryAsked() const { return libraryAsked; }
  QString LibraryRefusal() const { return libraryRefusal; }
  MeasuredBox PartBox() const { return box; }
  QString StudyName() const;

  // Faces, supports and loads (StudyPanelFaces.cpp).
  static QList<Role> StudyRoles();
  bool AddFaces(const QString& role, const QList<PickedFace>& faces, QString& reason);
  bool RemoveFace(const QString& role, int index, QString& reason);
  QList<PickedFace> FacesOf(const QString& role) const;
  void SetSupportKind(const QString& kind, const std::array<double, 3>& axis, const std::array<double, 3>& point);
  QString SupportKind() const;
  bool HeldAxis() const { return heldAxis; }
  bool SetForceValue(double value, int direction, bool reversed, QString& reason);
  bool SetPressureValue(double value, QString& reason);
  bool ForceVector(std::array<double, 3>& direction, QString& reason) const;
  void SetForce(const std::array<double, 3>& forceN, const QString& name);
  void SetHeldPlace(const QString& name);
  bool TakeFace(const QString& role, const QString& token, const QString& name, const std::array<double, 3>& point,
                QString& reason);
  void FillFaceChoosers(const QString& role);
  void NoteTheFaces();
  static QString FacesShareSentence(int fixedIndex, int loadIndex, const std::array<double, 3>& minimum,
                                    const std::array<double, 3>& size);
  static bool FacesShareAnEdge(int a, int b);
  void PlaneFromFace(int index, std::array<double, 3>& point, std::array<double, 3>& normal) const;
  QString FaceHeldFor(const QString& role) const;
  static QString FacesSaidByTheRecord(const StudyRecord& record);
  QString SideNotNamed() const;
  QList<StudyGlyph> Glyphs() const;
  void SetPickState(bool ready, const QString& note);
  bool PickReady() const { return pickReady; }
  QString PickNote() const { return pickNote; }
  QString FixedFaceLabel() const { return fixedFaceLabel; }
  QString LoadFaceLabel() const { return loadFaceLabel; }

  // Plan, readiness, cost and the rows in use (StudyPanelPlan.cpp).
  StudyPlan PlanNow() const;
  QJsonObject SpecNow() const;
  // Writes "<name>.study.json" beside the part; operand is the file name made safe to
  // hand to the engine.
  bool WriteSpecBeside(QString& folder, QString& fileName, QString& operand, QString& why) const;
  void NoteWhatCanBeRun();
  StrengthStepFacts StepFactsNow(const QString& cannot, bool solving) const;
  void NoteTheCost();
  QString UnchosenWhy(bool) const;
  void Reason(const char* objectName, const QString& reason);
  void NoteTheCases();
  void NoteTheBlocks();
  // The two texts of the last readiness: why Solve cannot run, as a sentence and as a clause.
  QString CannotWhy() const { return cannotWhy; }
  QString CannotShort() const { return cannotShort; }

  // The hand and the assistant (StudyPanelHand.cpp).
  bool SetControl(const QString& name, const QString& value, QString& reason);
  void NoteChosenBy(const QString& name);
  void PersonSetRole(int role);
  QStringList StepsSaid() const;
  QString ContextLine() const;
  bool MaterialChosen() const { return materialChosen; }
  bool FixedChosen() const { return fixedChosen; }
  bool LoadChosen() const { return loadChosen; }
  StudyStepsView* StepsView() const { return steps; }

  // Meshing without solving (StudyPanelMesh.cpp): the engine's mesh verb streamed, and
  // the mesh kept against the size, the order and the part file it was made for.
  bool StartMesh(QString& why);
  bool Meshing() const { return meshRun.Alive(); }
  // The mesh no longer matches the element size, the element order or the part file.
  bool MeshStale() const;
  // The mesh to draw: empty (not read) while stale.
  FieldRecord MeshDrawn() const;
  QString MeshSaid() const { return meshRecord.said; }
  QString MeshWhy() const { return meshWhy; }
  QStringList LinesSaid() const { return linesSaid; }

  // The solve (StudyPanelSolve.cpp): the spec written beside the part and the engine's
  // stress verb streamed in the part's folder within the panel's time limit.
  bool Start(QString& why);
  void Stop();
  // Keeps what a solve settled with and emits Settled.
  void Settle(const Settlement& settled);
  int OutcomeNow() const { return settlement.outcome; }
  const Settlement& LastSettlement() const { return settlement; }
  bool SolveRunning() const { return settlement.outcome == Running; }
  QString OutcomeText() const { return settlement.said; }

 signals:
  void LoadsChanged();
  void StageChanged(const QString& stage);
  void FacesWanted(const QString& role);
  void MaterialAssigned(const QString& body, const QString& card);
  void BodyChosenInPanel(int solid);
  void MaterialsWanted();
  void BodiesChanged();
  void Settled();
  // A mesh run ended and its answer was taken, or the drawn mesh may no longer match
  // the mesh settings.
  void MeshMade();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Frame and form (StudyPanel.cpp).
  void BuildForm(QVBoxLayout* form, QVBoxLayout* bar);
  QWidget* Row(QVBoxLayout* layout, const QString& objectName, const QString& label, QWidget* control,
               const QString& reason);
  QWidget* Fact(QVBoxLayout* layout, const QString& objectName, const QString& caption, QLabel*& value);
  QLabel* Section(QVBoxLayout* layout, const QString& title);
  QLabel* Note(QVBoxLayout* layout, QWidget* parent, const QColor& colour);
  QWidget* Lines(QWidget* parent, QDoubleSpinBox* (&boxes)[3], const QString& idPattern, const QString& namePattern,
                 double low, double high, int decimals, const QString& suffix, const std::array<double, 3>& values);
  void ThreeNotes();
  // Subject and materials (StudyPanelSubject.cpp).
  void RememberWhereTheyStood();
  void MeasuringAnswered(const EngineReply& reply, const QString& path, int asked);
  void MaterialPicked();
  void ShowLibrary(const QList<MaterialEntry>& cards);
  // Faces (StudyPanelFaces.cpp).
  QList<PickedFace>* ListOf(const QString& role);
  void SyncRole(int side);
  void ApplyLoadValues();
  void FillFaceChooser(QComboBox* chooser, const QString& tokens, const QString& pickedName, int fallback,
                       bool select);
  void ChooserChanged(QComboBox* chooser);
  // The coupling's reference point to the load face the person chose: the picked item's
  // load point, or the centre of a side of the measured box.
  void CouplingToTheLoadFace();
  // Carrying faces across a revision of the part; not built here yet, so the choosers
  // keep the fill that the measuring gives them.
  void CarryAcrossTheRevision(const QString& path);
  void SayWhatWasCarried();
  // The setup summary and the stage, filled with the runs.
  void RefreshSetup();
  void UpdateStage();
  // Runs (StudyPanelMesh.cpp, StudyPanelSolve.cpp).
  void SayProgress(const QString& line);
  void ReadTheMesh(const EngineReply& reply, const QString& folder);
  int OrderTyped() const;
  void ReadWhatCameBack(const EngineReply& reply, const QString& folder);
  void SettleWith(int outcome, const QString& text);

  // The subject.
  QString subjectPath;
  QString subjectNote;
  QString subjectStamp;
  bool measuring = false;
  bool measured = false;
  int measurings = 0;  // the number of the latest measuring; older answers are dropped
  MeasuredBox box;
  int solids = 0;
  int faces = 0;
  QString measuringFailure;
  bool sidesNamed = false;
  QList<QString> sideFaces[6];
  double sideAtMm[6] = {0, 0, 0, 0, 0, 0};
  // The facts of the stress record opened last: part file name, material, fixed, load, mesh.
  bool recordOpened = false;
  QString openedPart, openedMaterial, openedFixed, openedLoad, openedMesh;

  // The material library.
  bool libraryAsked = false;
  bool libraryAnswered = false;
  QString libraryRefusal;
  QList<MaterialEntry> library;
  QString gradeBeingAdded;
  bool customChosen = false;

  // Faces, supports and loads.
  QList<PickedFace> restraintFaces;
  QList<PickedFace> forceFaces;
  QList<PickedFace> pressureFaces;
  QString fixedTokens;
  QString fixedPickedName;
  QString loadTokens;
  QString loadPickedName;
  std::array<double, 3> loadPoint{};
  QString fixedFaceLabel;
  QString loadFaceLabel;
  bool materialChosen = false;
  bool fixedChosen = false;
  bool loadChosen = false;
  double forceValue = 0;
  int forceDirection = 0;
  bool forceReversed = false;
  double pressureValue = 0;
  bool heldAxis = false;
  std::array<double, 3> heldAxisDirection{};
  std::array<double, 3> heldAxisPoint{};
  QString facesSentence;
  bool pickReady = false;
  QString pickNote;

  // Carrying across a revision.
  Stood stoodFixed;
  Stood stoodLoad;
  QString stoodPath;
  QString stoodStamp;
  QStringList carriedSentences;
  bool notKept[2] = {false, false};
  QString carryNote;
  bool carrying = false;

  // Plan, readiness and cost.
  bool sizeTyped = false;
  bool fittingSize = false;
  QString cannotWhy;
  QString cannotShort;

  // The runs and what they left.
  Settlement settlement;
  Engine::Running studyRun;
  Engine::Running meshRun;
  QStringList linesSaid;
  MeshAnswer meshRecord;
  QString meshWhy;
  double meshSize = 0;
  int meshOrder = 0;
  QString meshKey;
  qint64 meshStarted = 0;
  qint64 solveStarted = 0;
  QList<double> convergenceSizes;
  bool runningHere = false;
  QElapsedTimer* elapsed = nullptr;
  QTimer* ticking = nullptr;
  QString stage;

  // Layout.
  int stretchIndex = -1;
  QScrollArea* formScroll = nullptr;
  QWidget* infoStrip = nullptr;
  QLabel* info = nullptr;
  StudyStepsView* steps = nullptr;

  // The form's controls, by section.
  QLabel* partLine = nullptr;
  QLabel* measuredLine = nullptr;
  QWidget* carriedRow = nullptr;
  QLabel* carriedLine = nullptr;
  BodyMaterials* bodies = nullptr;
  QComboBox* material = nullptr;
  QLabel* materialLine = nullptr;
  QLabel* materialSource = nullptr;
  QLineEdit* materialName = nullptr;
  QDoubleSpinBox* youngs = nullptr;
  QDoubleSpinBox* poisson = nullptr;
  QDoubleSpinBox* yield = nullptr;
  QDoubleSpinBox* density = nullptr;

  QComboBox* heldOn = nullptr;
  QDoubleSpinBox* heldWithin = nullptr;
  QComboBox* holds = nullptr;
  QComboBox* pushedOn = nullptr;
  QLabel* facesLine = nullptr;
  QDoubleSpinBox* pushedWithin = nullptr;
  QComboBox* loadKind = nullptr;
  QDoubleSpinBox* pressure = nullptr;
  QDoubleSpinBox* couplingAt[3] = {nullptr, nullptr, nullptr};
  QDoubleSpinBox* moment[3] = {nullptr, nullptr, nullptr};
  QSpinBox* loadCases = nullptr;
  QWidget* caseRows[3] = {nullptr, nullptr, nullptr};
  QLineEdit* caseNames[3] = {nullptr, nullptr, nullptr};
  QDoubleSpinBox* caseForces[3][3] = {{nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr}};

  QDoubleSpinBox* elementSize = nullptr;
  QComboBox* elementOrder = nullptr;
  QPushButton* meshButton = nullptr;

  QSpinBox* bucklingModes = nullptr;
  QSpinBox* naturalModes = nullptr;
  QCheckBox* harmonic = nullptr;
  QDoubleSpinBox* harmonicFrom = nullptr;
  QDoubleSpinBox* harmonicTo = nullptr;
  QDoubleSpinBox* harmonicStep = nullptr;
  QDoubleSpinBox* damping = nullptr;
  QDoubleSpinBox* harmonicForce[3] = {nullptr, nullptr, nullptr};
  QDoubleSpinBox* gravity = nullptr;
  QComboBox* gravityDirection = nullptr;

  QCheckBox* fatigue = nullptr;
  QComboBox* fatigueLoading = nullptr;
  QDoubleSpinBox* stressRatio = nullptr;
  QDoubleSpinBox* cycles = nullptr;
  QDoubleSpinBox* ultimate = nullptr;
  QDoubleSpinBox* endurance = nullptr;
  QCheckBox* snPair = nullptr;
  QDoubleSpinBox* snCycles[2] = {nullptr, nullptr};
  QDoubleSpinBox* snStress[2] = {nullptr, nullptr};

  QCheckBox* plastic = nullptr;
  QLineEdit* hardeningCurve = nullptr;
  QCheckBox* largeDisplacement = nullptr;
  QSpinBox* mostIncrements = nullptr;

  QCheckBox* vessel = nullptr;
  QDoubleSpinBox* vesselRadius = nullptr;
  QDoubleSpinBox* vesselWall = nullptr;
  QDoubleSpinBox* vesselPressure = nullptr;
  QComboBox* vesselEnds = nullptr;

  QCheckBox* convergence = nullptr;
  QSpinBox* meshes = nullptr;
  QDoubleSpinBox* finerBy = nullptr;
  QDoubleSpinBox* settledAt = nullptr;
  QSpinBox* stopsAt = nullptr;

  QLabel* costSolves = nullptr;
  QLabel* costCeiling = nullptr;
  QLabel* costRefused = nullptr;
  QLabel* costMeasured = nullptr;
  QLabel* costWrites = nullptr;
  QLineEdit* named = nullptr;

  // The bottom bar.
  QSpinBox* givesUpAt = nullptr;
  QWidget* runHolder = nullptr;
  QWidget* stopHolder = nullptr;
  QPushButton* solveButton = nullptr;
  QPushButton* stopButton = nullptr;
  QLabel* cannotLine = nullptr;
  QLabel* outcomeLine = nullptr;
  QPushButton* moreSettings = nullptr;
  QPushButton* checkConvergence = nullptr;
  QPushButton* runHere = nullptr;
  QLabel* elapsedLine = nullptr;
  QLabel* progress = nullptr;
};
