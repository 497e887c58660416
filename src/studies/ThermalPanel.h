#pragma once

// The thermal study panel of the Thermal dock: the part it studies and its measured
// box, its material (one card for the part or one per body, or typed values), two
// boundaries, a heat source, a heat flux and a radiating face, an optional transient
// and thermal-stress step, the mesh, what a run costs, and the run with its outcome,
// which the window reads after Settled.

#include "common/FieldRecord.h"
#include "common/MaterialsRecord.h"
#include "engine/Engine.h"
#include "records/ThermalPlan.h"
#include "records/ThermalRecord.h"
#include "records/MeshAnswer.h"
#include "records/PartSides.h"
#include "studies/MovedPaths.h"
#include "studies/StudySteps.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHash>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>

class BodyMaterials;
class QCheckBox;
class QElapsedTimer;
class QJsonArray;
class QResizeEvent;
class QScrollArea;
class QShowEvent;
class QSpinBox;
class QStandardItemModel;
class QTimer;
class QVBoxLayout;
class StudyStageBox;
struct PartSubshape;
struct StudyGlyph;
class StudyStepsView;

class ThermalPanel : public QWidget {
  Q_OBJECT

 public:
  // How the last solve ended, in the numbers the stress panel settles with too.
  enum Outcome {
    NotRun = 0,
    Solving = 1,
    Solved = 2,
    Failed = 3,
    Refused = 4,
    Stopped = 5,
    TimedOut = 6,
    Unreadable = 7
  };

  struct Settlement {
    int outcome = NotRun;
    QString said;
    QStringList engineLines;
    ThermalRecord record;
    QString runFolder;
    // Read back from beside the part, as a project opened again: solved on the part as it
    // was saved then, which may not be the part as it is now.
    bool readBack = false;
    // Read back with no set-up of it beside the part (as a window that did not take the
    // solve back with a discarded set-up left it): the set-up shown is not the one solved.
    bool setUpGone = false;
    // The set-up a solve started here was written with (as PlanNow), which its result
    // answers; empty for a result read back or handed in.
    QJsonObject setup;
  };

  // One face taken for a role by token: the engine finds it again on the mesh.
  struct PickedFace {
    QString token;
    QString name;
    std::array<double, 3> point{};
    std::array<double, 3> normal{0, 0, 1};
    bool selectOnFill = false;
    QString part;
  };

  // Where one role's condition stood when the subject was last replaced.
  struct Stood {
    int index = -1;  // the chooser's index then (0 to 5 a side, 6 the picked face); -1 nothing
    PickedFace face;
    QString text;
    bool enabled = false;
  };

  explicit ThermalPanel(QWidget* parent = nullptr);
  ~ThermalPanel() override;
  // Its runner and the form's least: squeezed, the steps go down among the form's rows.
  QSize minimumSizeHint() const override;

  // With no part, noteIsWhy makes the note the reason Solve gives (the window's word on
  // the tab in front, as a record's tab); otherwise it is that nothing is selected.
  void SetSubject(const QString& partPath, const QString& note, bool noteIsWhy = false);
  // Lets go of what this window holds of every part, the one studied now among them (its
  // set-up, material and outcome): a project opened after another reads its parts'
  // studies from beside them, as they were saved.
  void ForgetTheParts();
  // The document in front, told before its subject: a document with no solid of its own
  // shows none of the outcome, name or material of the part left behind.
  void FollowDocument(int id) { documentNow = id; }
  // The thermal record opened last is its own tab's: another record's tab in front shows
  // none of its facts.
  void LetTheOpenedRecordGo();
  QString SubjectPath() const { return subjectPath; }
  void Settle(const Settlement& settled);
  // Records and shows how a solve ended (or that one started), then emits Settled.
  void Settle(Outcome outcome, const QString& sentence);
  int OutcomeNow() const { return settlement.outcome; }
  const Settlement& LastSettlement() const { return settlement; }
  bool SolveRunning() const { return settlement.outcome == Solving; }
  // How long the run has taken, by the run clock unless a test gives another reading.
  void ReadRunTimeWith(std::function<qint64()> read);
  // Whether a record read back from beside the part was there when the project was last
  // saved: a solve since is none the project holds. With none given, every record is.
  void JudgeSavedWith(std::function<bool(const QString& record)> judge) { savedJudge = std::move(judge); }
  // Whether a part's first boundary is a film and its second a held temperature, as kept
  // beside the project: the spec lists held faces before films whatever the order set.
  void ReadFilmFirstWith(std::function<bool(const QString& part)> kept) { filmFirstKept = std::move(kept); }
  // Whether the person set the part's first boundary where it reads back as the panel
  // fills it in (held at its first temperature on the first side): the spec cannot tell.
  void ReadFirstSetWith(std::function<bool(const QString& part)> kept) { firstSetKept = std::move(kept); }
  // The first boundary set by the person as the panel fills it in.
  bool FirstSetAsFilled() const;
  // The roles (0 to 4) whose condition someone set on a whole side of the part; a side's
  // faces are written as the faces a pick of them writes, so only this tells the two apart
  // when the study is read back, as kept beside the project.
  QList<int> RolesOnSides() const;
  void ReadSidesWith(std::function<QList<int>(const QString& part)> kept) { sidesKept = std::move(kept); }
  // The engine's solve is alive, for whichever part it was asked: a part brought to the
  // front meanwhile shows none of it, and gets its own outcome back when it ends.
  bool SolveUnderWay() const { return solveRun.Alive(); }
  // The item data of the material chooser after "Custom": the cards it offers.
  QStringList UsableMaterials() const;
  // The material card the part carries (its own, or its stress study's): a study of the
  // part whose material nobody has chosen yet starts with it. From then on the material
  // is this study's own: the part's changing leaves it as it is, unless it is still the
  // part's card (FollowPartMaterial).
  void OfferPartMaterial(const QString& card);
  // The cards the stress study of the same part gives its bodies: a body of this study
  // that has none takes its card from there, once, and the bodies line says so.
  void OfferBodyMaterials(const QString& part, const QList<BodyMaterial>& cards);
  // The part's card went from was to now: a study that held was, the part's card it was
  // offered or the same card chosen, holds now, or no material when the part has none.
  void FollowPartMaterial(const QString& was, const QString& now);
  // The project's folder was renamed from from to to: the part and the runs the panel
  // holds are the same ones there.
  void SubjectFolderMoved(const QString& from, const QString& to);
  // A path an answer was asked for, as it stands after the folder moves since: an answer
  // asked before a move is still of the part the panel holds.
  QString MovedSince(QString path) const {
    for (const QPair<QString, QString>& move : foldersMoved) MovedPaths::Move(path, move.first, move.second);
    return path;
  }
  QList<QPair<QString, QString>> foldersMoved;
  // True when an answer asked of askedOf, before the project folder moved, failed for
  // the part the panel holds where it now is: the file was looked for where it no
  // longer stands, and the question is asked again there rather than taken as the part's.
  bool FailedWhereItStoodBefore(const QString& askedOf, bool failed) const {
    return failed && MovedSince(askedOf) != askedOf && MovedSince(askedOf) == subjectPath;
  }

  // Meshing without solving (ThermalPanelMesh.cpp): the thermal spec written beside the
  // part, the engine's mesh verb streamed, and the mesh kept against the size, the
  // order and the part file it was made for.
  ThermalPlan PlanNow() const;
  bool WriteSpecBeside(QString& folder, QString& fileName, QString& operand, QString& why) const;
  bool StartMesh(QString& why);
  bool Meshing() const { return meshRun.Alive(); }
  // The set-up is being read back from a spec, or its faces found again on a revised
  // part: what it holds now is not yet a person's.
  bool RestoringSetup() const { return !restoringFor.isEmpty() || carrying; }
  // The part's outcome, material and load are being put away with it as it is left: the
  // controls then show none of them, which is no set-up of that part's.
  bool LeavingThePart() const { return leavingPart; }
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
  // The panel's state as text, one fact per line.
  QString WhatItSays() const;
  // Moves the keyboard focus to the named row; its reason, now on the info line, comes
  // back in reason.
  bool FocusControl(const QString& name, QString& reason);
  QStringList StepsSaid() const;
  bool TakeFace(const QString& role, const QString& token, const QString& name, const std::array<double, 3>& point,
                const std::array<double, 3>& normal, QString& reason);
  bool SetBodyMaterial(const QString& body, const QString& card, QString& reason);
  // A person's edit of the set-up as one step (ThermalPanelSteps.cpp): the material, the
  // boundaries and loads with their faces and the element size, taken whole before and
  // after the edit, and put back whole by Undo and Redo.
  struct SetUpState;
  SetUpState SetUpStateNow() const;
  bool PutSetUpState(const SetUpState& state, QString& reason);
  static int RoleIndex(const QString& role);
  // What a panel is told of its subject when made, and what its Solve row then says on
  // its tooltip.
  static QString UnsetNote();
  static QString SolveTipUnset();
  // The role's name as the panel says it, empty for any other number.
  static QString RoleSaid(int role);
  QString CarriedSentenceNow() const { return carriedSentence; }
  bool Carrying() const { return carrying; }
  bool Lost(int role) const { return role >= 0 && role < 5 && lost[size_t(role)]; }
  QString FaceHeldFor(const QString& role) const;
  // The held faces and the heat of the set-up as the view draws them, one a face, each
  // labelled with its figures in the units now chosen; a face named only by its number
  // is found among the faces of the part shown.
  QList<StudyGlyph> Glyphs(const QList<PartSubshape>& shown) const;
  bool ReadingSubject() const { return measuring; }
  bool Measured() const { return measured; }
  bool ReadingCard() const { return reading; }
  int SolidCount() const { return solids; }
  bool ListingBodies() const;
  // The bodies listed for a material each, as the model tree shows them and picks them.
  int BodiesListed() const;
  QStringList BodiesSaid() const;
  bool PickBody(int n, QString& reason);
  bool LibraryAnswered() const { return libraryAnswered; }
  // The temperature the first boundary is held at until someone sets it.
  static constexpr double kFirstHeldC = 20;
  bool BoundarySet(int boundary) const { return boundary == 0 || boundary == 1 ? boundarySet[size_t(boundary)] : false; }
  void AskTheMaterialLibrary();
  bool Start(QString& why);
  void Stop();
  PickedFace PickedFor(int role) const { return role >= 0 && role < 5 ? picked[size_t(role)] : PickedFace(); }
  // The face or faces the viewport has picked now (an empty token for none): every face
  // chooser offers them as "Selected face", and a condition that starts acting takes
  // them when no other condition holds them.
  void OfferSelectedFace(const PickedFace& face);

  // A thermal record opened on a tab of its own: with no part in hand the steps are the
  // record's, what it was solved with, not a set-up waiting to be filled in.
  void ShowOpenedRecord(const ThermalRecord& record);

  // Readiness, rows out of use and cost (ThermalPanelReady.cpp).
  void NoteWhatCanBeRun();
  // What holds a solve back now, in a few words and in one sentence; both empty when
  // nothing does.
  void WhatBlocks(QString& shortReason, QString& longReason) const;
  void NoteTheBlocks();
  void NoteTheCost();
  void Reason(const QString& objectName, const QString& text);
  ThermalStepFacts StepFactsNow(const QString& blocked, bool solving) const;
  // "Required: Heat Flow value" or "Required: Heat Flux value" when a heat face was
  // chosen and its figure is still 0; empty otherwise.
  QString HeatValueLacking() const;
  void UpdateStage();
  QString Stage() const { return stage; }
  StudyStepsView* StepsView() const { return stepsView; }
  // Whether the result of part's study is marked as of an earlier set-up, whether its
  // part is the one studied now or one put aside with its outcome.
  bool OutOfDateOf(const QString& part) const;
  // Why a condition cannot stand where it is (a side without faces), or empty.
  QString SideNotNamed() const;
  static QString HeldAndPoweredSentence(int held, int powered, const double* corner, const double* size);
  static QString HeldAndFluxSentence(int held, int fluxed, const double* corner, const double* size);
  // Shortens the window's own time limit for a solve, for tests that outwait it.
  void SetGivesUpAfterForTest(int seconds);

 signals:
  void StageChanged(const QString& stage);
  void MaterialsWanted();
  void BodiesChanged();
  void Settled();
  // A solve is about to write its set-up beside the part, and its record after it.
  void SolveWriting();
  // A mesh is about to write the whole set-up beside the part for the engine to read.
  void MeshWriting();
  // A mesh run ended and its answer was taken.
  void MeshMade();
  // The set-up as it would be written (PlanNow) is not what it was when last told.
  void SetupChanged();
  // The person changed the set-up: the step's title in the window's words, the value an
  // edit soon after joins it by (empty: none), and the set-up before and after.
  void SetUpEdited(const QString& title, const QString& foldsWith, const ThermalPanel::SetUpState& before,
                   const ThermalPanel::SetUpState& after);

 protected:
  void showEvent(QShowEvent* event) override;
  // The least height at a width: the form scrolls itself, so a scroll area round the
  // panel keeps the steps and the runner with Solve in view and shortens the form first.
  int heightForWidth(int width) const override;
  // In a scroll area too short for the steps and the runner both, the runner is scrolled
  // into view whenever the panel is resized.
  void resizeEvent(QResizeEvent* event) override;
  // The steps tree growing or shrinking shares the height anew.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // One boundary's six controls and the six rows that carry them.
  struct BoundaryRow {
    QComboBox* kind = nullptr;
    QComboBox* face = nullptr;
    QDoubleSpinBox* within = nullptr;
    QDoubleSpinBox* at = nullptr;
    QDoubleSpinBox* film = nullptr;
    QDoubleSpinBox* ambient = nullptr;
    QWidget* kindRow = nullptr;
    QWidget* faceRow = nullptr;
    QWidget* withinRow = nullptr;
    QWidget* atRow = nullptr;
    QWidget* filmRow = nullptr;
    QWidget* ambientRow = nullptr;
  };

  // The form (ThermalPanelForm.cpp).
  void BuildForm(QVBoxLayout* form, QVBoxLayout* runner);
  QWidget* Row(QVBoxLayout* layout, const QString& objectName, const QString& label, QWidget* control,
               const QString& reason);
  QWidget* Fact(QVBoxLayout* layout, const QString& objectName, const QString& label, QLabel*& value);
  void Heading(QVBoxLayout* form, const QString& title, const QString& reason);
  QLabel* FormLine(QVBoxLayout* form, const QColor& colour);
  QLabel* RunnerLine(QVBoxLayout* runner, const QColor& colour);
  void Refresh();
  void BoundaryChosenByPerson(int boundary);

  void SayProgress(const QString& line);
  // The engine's last lines under the run, in the person's units, less those that the
  // sentence the run settled on already says.
  void ShowTheLastLines(const QString& saidAbove = QString());
  void ReadTheMesh(const EngineReply& reply, const QString& folder);
  // Faces and roles (ThermalPanelHand.cpp).
  QComboBox* ChooserFor(int role) const;
  // A side as its chooser lists it; short, as the closed box names it. A side's faces the
  // part's session numbers are named by their numbers ("the -z side, Face 3 at z = 0 mm"),
  // as the viewport, the results and the report name them.
  QString SideSaid(int side, bool shortly = false) const;
  void FillFaceChoosers();
  // The first boundary on the face a sample's own study holds, when the side it starts on
  // has no face.
  void HoldOnTheSamplesFace();
  void FillFaceChooser(QComboBox* chooser, PickedFace* face);
  void PlaceFrom(const QComboBox* chooser, int role, ThermalPlaceOn& place) const;
  void PlaneFromFace(int side, std::array<double, 3>& point, std::array<double, 3>& normal) const;
  void PersonSetRole(int role);
  // Whether a role's condition acts now (the second boundary is not None, a heat load
  // is not zero), and the faces its chooser stands on, by number where the token says it.
  bool RoleActs(int role) const;
  QStringList FaceKeysOf(int role) const;
  // A condition that starts acting on a face another one holds, or on a side with no
  // face, and whose face nobody chose, moves to the picked face if that is free, else to
  // the next free side, else to none (the steps then say what to pick). As the part is
  // measured, the face picked then was not picked for the study: a side with no face
  // gives way to the next free side first, and to the picked face only when no side has
  // one.
  void DefaultOntoAFreeFace(int role, bool asMeasured = false);
  // The Undo step's title for a face taken under a role, with the figure it carries.
  QString TakenTitle(const QString& role, const QString& token, const QString& name) const;
  // The picked face offered in a chooser becomes the role's own once chosen there.
  void TakeOfferedFace(int role, int index);
  // Why the boundaries cannot stand where they are: one with no face, or both on one.
  QString BoundaryFacesWhy(QString& shortReason) const;
  void NoteTheFaces();
  void NoteBoundary(int boundary);
  void MeasureSubject();
  void NoteMaterialChoice();
  void MaterialPicked();
  void ReadWhatCameBack(const EngineReply& reply);
  // Carrying the conditions across a revision of the part file (ThermalPanelCarry.cpp).
  void RememberWhereTheyStood();
  void CarryAcrossTheRevision(const QString& part);
  void TakeTheListing(const QString& part, bool ok, const QJsonArray& listed, const QString& sentence,
                      bool readBack = false);
  void FindTheReadBackFacesAgain(const QString& part);
  // Lists the part's faces again saying finding meanwhile, and hands the listing to take
  // unless a newer one was asked or the panel left the part.
  void ListTheFacesAgain(const QString& part, const QString& finding, bool sayFirst,
                         std::function<void(bool, const QJsonArray&, const QString&)> take);
  void RestoreTheChoosers();
  void NoteTheCarriedSentence();
  void SayWhatWasCarried();
  // The study that stands beside a part first studied here (ThermalPanelReopen.cpp): its
  // set-up from the part's thermal spec, its faces once the part is measured, and its last
  // result from its record, shown once the set-up is back.
  void ReadWhatStandsBeside(const QString& path);
  void RestoreTheConditions(const QString& path);
  int RestoredChooserIndex(const QJsonObject& block, int role);
  void TellUnshown();
  QSet<QString> setUpHere;  // the parts measured in this window
  QString restoringFor;     // the part whose spec waits for it to be measured
  QJsonObject setupSaid;    // the set-up as SetupChanged last told of it
  QJsonObject restoringSpec;
  // A measured part's faces are going onto the choosers.
  bool fillingChoosers = false;

  std::array<PickedFace, 5> picked{};
  PickedFace selectedNow;
  // The roles whose face a person, a taken face or the study read back has set: those
  // are never moved to a free face.
  std::array<bool, 5> faceChosen{};
  QString stamp;
  QString carriedSentence;
  std::array<bool, 5> lost{};
  std::array<Stood, 5> stood{};
  QString stoodPart;
  QString stoodStamp;
  // The stood record is the study read back from beside the part, not the panel's own.
  bool stoodReadBack = false;
  bool carrying = false;
  QStringList carryNotes;
  // Each listing is numbered: only the latest one carries the faces, since two revisions
  // in a row start two listings of the same path.
  int listingAsk = 0;
  std::array<bool, 2> boundarySet{};
  QLabel* carriedLine = nullptr;
  QWidget* carriedRow = nullptr;

  // The facts of the thermal record opened last: its material, boundaries and loads.
  bool recordOpened = false;
  QString openedName;
  // The form filled from that record, on a tab with no part; put away when another
  // subject comes.
  bool formFromRecord = false;
  void FillTheFormFrom(const ThermalRecord& record);
  void PutTheRecordsFormAway();
  QString openedMaterial;
  QStringList openedBoundaries, openedLoads;

  // The subject and its measured box.
  QString subjectPath;
  QString subjectNote;
  bool subjectNoteIsWhy = false;
  bool measured = false;
  std::array<double, 3> boxCorner{};
  std::array<double, 3> boxSize{};
  MeasuredBox measuredBox;  // as measured, for its line written again in other units
  int solids = 0;
  int faceCount = 0;
  QString measureWhy;
  BodyMaterials* bodies = nullptr;
  bool measuring = false;
  // Each measuring is numbered: only the latest one's answer is read, since a revised
  // part is measured again under the same path.
  int measuredAsk = 0;

  // The material of each part's study, kept while another part is studied: a part
  // brought to the front gets its own material back, or none, never the last part's.
  struct KeptMaterial {
    int index = -1;  // the chooser's pick then: 0 typed, -1 none, else the card's
    QString card;
    std::array<double, 6> figures{};  // conductivity, density, specific heat, E, nu, expansion
  };
  QHash<QString, KeptMaterial> keptMaterials;
  QString materialOf;   // the part the material controls hold the material of
  QString pendingCard;  // a card to choose again once the library lists it
  KeptMaterial fresh;   // the controls as the panel was made, for a part studied first
  KeptMaterial MaterialNow() const;
  void TakeMaterial(const KeptMaterial& kept);
  void TradeMaterialFor(const QString& part);
  // The boundary and load figures of each part's study, kept the same way: a part (or a
  // scan) brought to the front gets its own figures back, or the panel's first ones,
  // never the heat the last part was loaded with.
  struct KeptLoad {
    std::array<double, 4> loads{};  // heat flow, heat flux, emissivity, surround
    std::array<int, 2> kinds{};     // each boundary's kind
    std::array<std::array<double, 4>, 2> figures{};  // each boundary's within, at, film, ambient
    // The element size, and whether it was typed or read from the part's study rather
    // than fitted: a part come back to meshes at its own size, not at the last part's.
    double size = 0;
    bool sizeTyped = false;
  };
  QHash<QString, KeptLoad> keptLoads;

 public:
  struct SetUpState {
    QString subject;
    KeptMaterial material;
    KeptLoad load;
    std::array<PickedFace, 5> picked{};
    std::array<bool, 5> faceChosen{};
    std::array<int, 5> choosers{-1, -1, -1, -1, -1};
    std::array<bool, 2> boundarySet{};
    bool operator==(const SetUpState& other) const;
  };

 private:
  // Around a person's edit of the set-up: the set-up as the edit found it (the state the
  // panel last settled at, for an edit of a box or chooser whose value changed first),
  // and SetUpEdited at its end when it changed anything.
  void SetUpEditBegins();
  void SetUpEditEnds(bool done, const QString& title, const QString& foldsWith = QString());
  void WatchEditsBefore();
  void WatchEditsAfter();
  int setUpEditDepth = 0;
  SetUpState setUpBefore;
  SetUpState setUpAtRest;  // as NoteWhatCanBeRun last left it
  bool puttingSetUp = false;
  bool editPending = false;  // a box or chooser changed since the edit watched last ended
  bool SetControlNow(const QString& name, const QString& value, QString& reason);
  bool TakeFaceNow(const QString& role, const QString& token, const QString& name, const std::array<double, 3>& point,
                   const std::array<double, 3>& normal, QString& reason);
  bool SetBodyMaterialNow(const QString& body, const QString& card, QString& reason);
  QString loadOf;  // the part the boundary and load figures are of
  bool freshLoadTaken = false;
  KeptLoad freshLoad;  // the figures as the panel was made, for a part studied first
  KeptLoad LoadNow() const;
  void TakeLoad(const KeptLoad& kept);
  void TradeLoadFor(const QString& part);
  // The settings no part keeps of its own (over time, strained, the mesh), as the panel
  // was made: a part with no study beside it starts from them, not from the last part's.
  struct StartingSettings {
    bool transient = false;
    std::array<double, 3> timed{};  // seconds, step, initial temperature
    QString strainedAt;
    bool strained = false;
    int fixes = 0;
    double stressFree = 0;
    int loadKind = 0;
    std::array<double, 3> force{};
    double pressure = 0;
    int order = 0;
    double size = 0;
  };
  StartingSettings starting;
  bool startingTaken = false;
  void TakeTheStartingSettings();

  // The material library and the chosen card.
  bool libraryAsked = false;
  bool libraryAnswered = false;
  QString libraryRefusal;
  QList<MaterialEntry> library;
  // The library and each card are asked for again later; only the latest ask's answer
  // is read.
  int libraryAsk = 0;
  // An EN 10025-2 grade written on the shelf at the person's choice, chosen once the
  // library is read again; empty when none is on its way.
  QString gradeToChoose;
  bool sidesNamed = false;
  QList<QString> sideFaces[6];
  double sidePositions[6] = {0, 0, 0, 0, 0, 0};
  QString cardBeingRead;
  // The card the name box stands for: the box shows it as the chooser names it, while the
  // study carries the card's own name, the one the engine finds it by.
  QString cardNamed;
  bool reading = false;
  QString cardWhy;
  int cardAsk = 0;

  // The runs and what they left.
  Engine::Running solveRun;
  Engine::Running meshRun;
  FieldRecord meshField;
  QString meshSaid;
  QString meshWhy;
  // The engine's limit on a mesh's nodes is a setting of its own: known once it refuses
  // a mesh for it, 0 until then.
  qint64 nodesAllowed = 0;
  void LearnTheNodeLimit(const QString& refusal);
  double meshSizeUsed = 0;
  int meshOrderUsed = 0;
  QString meshKey;
  qint64 meshStarted = 0;
  QElapsedTimer* runClock = nullptr;
  std::function<qint64()> runReading;
  std::function<bool(const QString& record)> savedJudge;
  std::function<bool(const QString& part)> filmFirstKept;
  std::function<bool(const QString& part)> firstSetKept;
  std::function<QList<int>(const QString& part)> sidesKept;
  // The boundaries of a spec in the order they were set: held ones first, unless the
  // part's film is kept as the first.
  QList<std::pair<bool, QJsonObject>> BoundariesWritten(const QJsonObject& spec, const QString& part) const;
  qint64 RunMs() const;
  QTimer* tick = nullptr;
  QStringList progressLines;
  // What ShowTheLastLines last put under the run, and the sentence it left out: while the
  // lines still stand there, another unit system writes them again.
  QString linesShown;
  QString linesShownUnder;
  StudyStageBox* stageBox = nullptr;
  QString stage;
  Settlement settlement;
  // What the study of each part last came to, kept while another part is studied, so
  // that a part's results, lines and refusals are shown with that part only.
  struct KeptOutcome {
    Settlement settlement;
    QStringList progressLines;
    QStringList results;
    std::function<QStringList()> resultsMaker;
    QString solvedPeakShown;
    // Settled while another part was in front, and never shown: shown, with Settled,
    // when its part comes back.
    bool unshown = false;
    bool outOfDate = false;
  };
  QHash<QString, KeptOutcome> keptOutcomes;
  void TradeOutcomeFor(const QString& path);
  // A solve's answer read for the part it was asked for while another is in front: read
  // into that part's kept outcome, shown when it comes back.
  void ReadWhatCameBackAway(const EngineReply& reply);
  bool unshownNow = false;
  bool settlingAway = false;
  QString runPath;    // the part the last solve was asked for
  QString outcomeOf;  // the part whose outcome the panel holds now
  int documentNow = 0;        // the document in front, as the window last told it
  int documentOfSubject = 0;  // the document the subject was taken in
  // Puts the outcome, study name and material of the part left behind with it, for a
  // document that has none of its own.
  void LeaveThePartBehind();
  bool leavingPart = false;
  // The peak as a solved run's sentence wrote it, so that a new unit system rewrites it.
  QString solvedPeakShown;
  void SolvedSentenceFollowsUnits();
  // The outcome line: a solved result the steps call out of date says so first.
  QString OutcomeWords() const;
  void ShowOutcomeWords();

  // The form's widgets.
  QLabel* info = nullptr;
  QLabel* partLine = nullptr;
  QLabel* measuredLine = nullptr;
  QLabel* facesLine = nullptr;
  QComboBox* material = nullptr;
  QStandardItemModel* materialModel = nullptr;
  QLabel* materialLine = nullptr;
  QWidget* materialStatus = nullptr;
  QPushButton* askLibraryAgain = nullptr;
  QLineEdit* materialName = nullptr;
  QDoubleSpinBox* conductivity = nullptr;
  QDoubleSpinBox* density = nullptr;
  QDoubleSpinBox* specificHeat = nullptr;
  QDoubleSpinBox* youngs = nullptr;
  QDoubleSpinBox* poisson = nullptr;
  QDoubleSpinBox* expansion = nullptr;
  std::array<BoundaryRow, 2> boundaries{};
  QComboBox* powerFace = nullptr;
  QDoubleSpinBox* power = nullptr;
  QComboBox* fluxFace = nullptr;
  QDoubleSpinBox* flux = nullptr;
  QComboBox* radiatesFace = nullptr;
  QDoubleSpinBox* emissivity = nullptr;
  QDoubleSpinBox* surround = nullptr;
  QCheckBox* transient = nullptr;
  QDoubleSpinBox* seconds = nullptr;
  QDoubleSpinBox* stepSeconds = nullptr;
  QDoubleSpinBox* initialC = nullptr;
  QLineEdit* strainedAt = nullptr;
  QCheckBox* thermalStress = nullptr;
  QComboBox* heldFace = nullptr;
  QComboBox* fixes = nullptr;
  QDoubleSpinBox* stressFree = nullptr;
  QComboBox* loadKind = nullptr;
  QComboBox* pushedFace = nullptr;
  std::array<QDoubleSpinBox*, 3> force{};
  QDoubleSpinBox* pressure = nullptr;
  QDoubleSpinBox* elementSize = nullptr;
  bool sizeTyped = false;
  bool sizeBeingSet = false;
  QComboBox* elementOrder = nullptr;
  QLineEdit* named = nullptr;
  QSpinBox* givesUpAt = nullptr;
  std::array<QLabel*, 4> costValues{};
  std::array<QWidget*, 4> costRows{};
  QLabel* cannotLine = nullptr;
  QLabel* outcomeLine = nullptr;
  QPushButton* runHereButton = nullptr;
  bool runHere = false;
  QLabel* elapsedLine = nullptr;
  // How long the last solve took, shown under its outcome only while that result is current.
  QString solvedTookSaid;
  QLabel* progress = nullptr;
  QPushButton* meshButton = nullptr;
  QPushButton* solveButton = nullptr;
  QPushButton* stopButton = nullptr;
  QWidget* solveHolder = nullptr;
  QWidget* stopHolder = nullptr;
  StudyStepsView* stepsView = nullptr;
  QScrollArea* formScroll = nullptr;
  // The steps tree stands whole over the form while the panel has room for it and about
  // six rows of the form; in a shorter panel it is the form's first row and scrolls with
  // it, so that the panel keeps one scroll bar and no step is hidden.
  QScrollArea* stepsScroll = nullptr;
  // The steps as they read once the heat and material figures still at 0 are typed: the
  // box over the form stands as tall as the tallest of them, so that the figure that
  // makes the study ready does not push the form's rows down under a step grown longer.
  QList<QList<StudyStep>> StepsOnceFigured(const ThermalStepFacts& now) const;
  QList<QList<StudyStep>> stepsOnceFigured;
  // The most the box over the form has held in the steps' width; a new part starts again.
  int stepsHeld = 0;
  int stepsHeldWidth = -1;
  // mayMove: the steps may go into the form's rows or back over them.
  void ShareHeight(bool mayMove = true);
  bool sharingHeight = false;
  // The form's row being typed in stands where it stood in the form's view while the
  // steps over it are written afresh (a figure entered adds or rewrites a step).
  void HoldTheTypedRowInPlace();
  bool holdingTypedRow = false;
  QWidget* runnerBox = nullptr;
};
