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
#include "records/MeshAnswer.h"
#include "records/PartSides.h"
#include "studies/MovedPaths.h"
#include "studies/StudySteps.h"
#include "viewport/ViewportWidget.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QSet>
#include <QString>

#include <optional>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>

class BodyMaterials;
class QCheckBox;
class QElapsedTimer;
class QObject;
class QScrollArea;
class QResizeEvent;
class QShowEvent;
class QSpinBox;
class QTimer;
class QVBoxLayout;
class StudySetup;
class StudyStepsView;

// The elapsed clock of a study panel: a new, invalid clock and a 500 ms timer (child of
// owner) whose tick writes "Elapsed: %1 s" into the label while the label exists. The
// panel starts the clock and the timer when a run begins and stops the timer when it
// ends.
void MakeElapsedClock(QObject* owner, QElapsedTimer*& clock, QTimer*& timer, QLabel* const& label);

class StudyPanel : public QWidget {
  Q_OBJECT

 public:
  // How the last solve settled: a record read that says solved or not solved; refused
  // before it started, never run or answering nothing; stopped by the person or by this
  // window's time limit; or an answer that was not a readable stress record.
  enum Outcome { NotRun = 0, Running = 1, Solved = 2, Failed = 3, Refused = 4, Stopped = 5, RanOut = 6, Unreadable = 7 };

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

  // What a convergence bound was worked out from, so that its sentence can be said again
  // in other units.
  struct ConvergenceBound {
    QList<double> sizes;
    int nodes = 0;
    double sizeMm = 0;
    QString said;  // as it stands in the settlement's sentence
  };

  // What a solve settled with, kept for the window to read.
  struct Settlement {
    int outcome = NotRun;
    QString said;              // the sentence of the last settling
    QStringList engineLines;   // the engine's lines of the current or last run
    StudyRecord record;        // the stress record, emptied when a solve starts
    QString runFolder;         // the folder the last solve ran in
    StudyConverge converge;    // the series the record names, once read
    bool convergenceRun = false;  // the series named by the record was read whole
    QString convergenceWhy;    // why the series named by the record was not read
    int notes = 0;             // of a settled record: the engine's caveats and the window's qualifications
    // The set-up (SetupNow) the solve was started with: what its result answers, whatever
    // the panel holds by the time the result is shown again.
    QJsonObject setup;
    // The element size and order (MeshNow) the solve was started with; empty for a
    // result read back from beside the part, whose mesh this window did not choose.
    QJsonObject mesh;
    ConvergenceBound bound;  // the convergence bound `said` ends with, if any
    // Read back from beside the part as a project opened, not solved or run here.
    bool readBack = false;
  };

  // Where a face chooser stood before the subject was taken anew.
  struct Stood {
    int index = -1;
    QString tokens;
    QString text;
    // The side held the condition: a chooser left where it starts holds nothing, and an
    // edit has nothing of it to keep.
    bool held = false;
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
  // The row that shows what a person asked for: a row of a load not chosen is hidden,
  // and the load kind's own row, where that load is chosen, stands for it.
  QString RowShownFor(const QString& objectName) const;
  QString InfoLine() const;
  bool FocusControl(const QString& name, QString& answer);
  bool BusyBarShown() const;
  StudySetup* Setup() const { return setup; }
  // Gathers what the setup summary shows into one snapshot and hands it over.
  void RefreshSetup();

  // Subject, bodies and materials (StudyPanelSubject.cpp). The part studied, or an
  // empty path with a note on why there is none.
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
  QString SubjectPath() const { return subjectPath; }
  void AskTheMaterialLibrary();
  void NoteMaterialChoice();
  QStringList UsableMaterials() const;
  void MaterialForBody(int row, const QString& card);
  bool SetBodyMaterial(const QString& body, const QString& card, QString& reason);
  // The part's own card, for a study of a part of one body whose material nobody has
  // chosen yet: the study starts with it, chosen as a person's pick of it is.
  void OfferPartMaterial(const QString& card);
  // The part's card went from was to now (set, undone or redone): a study of one body
  // that held was holds now, or no material when the part has none; a card of its own
  // stands.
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
  QString MaterialChosenName() const;
  bool ListingBodies() const;
  int BodiesListed() const;
  QStringList BodiesSaid() const;
  bool PickBody(int n, QString& reason);
  int BodyPicked() const;
  // The main window calls it when a face of that solid is picked in the viewport.
  bool SelectBodySolid(int solid);
  void ShowOpenedRecord(const StudyRecord& record);
  // The stress record opened last is its own tab's: another record's tab in front (a
  // heat record's) shows none of its facts, name or results.
  void LetTheOpenedRecordGo();
  // A solve run elsewhere on the part studied now (a sample's): its spec is the
  // set-up and its record the outcome, as a solve run here would leave them. False with
  // the reason when the record is not of this part or does not read.
  bool TakeStudyRun(const QString& specPath, const QString& recordPath, QString& why);
  bool ReadingSubject() const { return measuring; }
  bool Measured() const { return measured; }
  int SolidCount() const { return solids; }
  bool LibraryAnswered() const { return libraryAnswered; }
  bool LibraryAsked() const { return libraryAsked; }
  QString LibraryRefusal() const { return libraryRefusal; }
  MeasuredBox PartBox() const { return box; }
  QString StudyName() const;
  // The name of the study whose result is shown, which the steps give when no part is
  // held (a result's own tab); empty when none is shown.
  void NameTheStudyShown(const QString& name);

  // Faces, supports and loads (StudyPanelFaces.cpp).
  static QList<Role> StudyRoles();
  // What a panel is told of its subject when made, and what its Solve row then says on
  // its tooltip.
  static QString UnsetNote();
  static QString SolveTipUnset();
  bool AddFaces(const QString& role, const QList<PickedFace>& faces, QString& reason);
  // Faces picked on the part while it is being rebuilt: added now while the panel still
  // studies it, else kept to be found again on the rebuilt part with the faces taken
  // before the edit.
  bool AddFacesAcrossTheRebuild(const QString& role, const QList<PickedFace>& faces, QString& reason);
  bool RemoveFace(const QString& role, int index, QString& reason);
  QList<PickedFace> FacesOf(const QString& role) const;
  void SetSupportKind(const QString& kind, const std::array<double, 3>& axis, const std::array<double, 3>& point);
  QString SupportKind() const;
  bool HeldAxis() const { return heldAxis; }
  bool SetForceValue(double value, int direction, bool reversed, QString& reason);
  bool SetPressureValue(double value, QString& reason);
  // The force (its value, direction and reversal) and the pressure as they stand, and
  // all four put back at once, as Undo and Redo of a load edit do.
  QJsonObject LoadValuesNow() const;
  bool PutLoadValues(const QJsonObject& values, QString& reason);
  // A person's edit of the set-up as one step (StudyPanelSteps.cpp): what the set-up
  // holds (the faces of each role, the load's figures and kind, the support kind, the
  // sides chosen, the material, the element size and order, the load cases and the
  // form's other settings), taken whole before and after the edit, and put back whole by
  // Undo and Redo.
  struct SetUpState;
  SetUpState SetUpStateNow() const;
  bool PutSetUpState(const SetUpState& state, QString& reason);
  bool ForceVector(std::array<double, 3>& direction, QString& reason) const;
  // The push into the force's faces along their one normal, not reversed.
  bool PushNormalToTheFaces(std::array<double, 3>& direction, QString& reason) const;
  // The load pushed on a side chosen on "study.pushed-on", with no faces listed: the
  // box's direction (an axis, or into the side) and the side's own push; false when the
  // load is not a force on a chosen side.
  bool SideForceVector(std::array<double, 3>& direction, std::array<double, 3>& push) const;
  void SetForce(const std::array<double, 3>& forceN, const QString& name);
  void SetHeldPlace(const QString& name);
  bool TakeFace(const QString& role, const QString& token, const QString& name, const std::array<double, 3>& point,
                QString& reason);
  void FillFaceChoosers(const QString& role);
  void NoteTheFaces();
  // After the faces were taken, a set-up put back or one read from beside the part: the
  // faces, the load cases, the blocks, the cost and what can be run noted in that order,
  // and the markers told that the loads changed.
  void NoteTheWholeSetUp();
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
  // What a result is solved with: the spec without its name, its part, its mesh and the
  // time allowed, so that a changed material, support or load tells the shown result from
  // the set-up beside it.
  QJsonObject SetupNow() const;
  // A set-up with its material as what it is: figures that are a card's own, under the
  // card's id or the name it is shown by, are written as that card, so that a result
  // solved with the card answers the typed row the card filled.
  QJsonObject SetUpByCard(QJsonObject setup) const;
  // The element size and order the next solve would mesh with.
  QJsonObject MeshNow() const;
  // Writes "<name>.study.json" beside the part; operand is the file name made safe to
  // hand to the engine.
  bool WriteSpecBeside(QString& folder, QString& fileName, QString& operand, QString& why) const;
  // The set-up as it is kept beside the part from one session to the next, runnable or
  // not: the spec with only the choices made, so that a material, a support or a load
  // nobody chose is not read back as chosen; and its writing.
  QJsonObject SetUpKept() const;
  bool WriteSetUpKept(QString& why) const;
  void NoteWhatCanBeRun();
  StrengthStepFacts StepFactsNow(const QString& cannot, bool solving) const;
  void NoteTheCost();
  QString UnchosenWhy(bool) const;
  // With the load's faces taken but no load made of them: what it still lacks, the value
  // ("Required: load value") or the force's direction (its own sentence); empty otherwise.
  QString LoadLacks() const;
  void Reason(const char* objectName, const QString& reason);
  void NoteTheCases();
  // Case 1 of a force whose faces give it no direction says so, in place of the zeros
  // its boxes hold.
  void NoteTheForceDirection();
  void NoteTheBlocks();
  // The two texts of the last readiness: why Solve cannot run, as a sentence and as a clause.
  QString CannotWhy() const { return cannotWhy; }
  QString CannotShort() const { return cannotShort; }

  // The hand and the assistant (StudyPanelHand.cpp).
  // The panel in lines of "label: value", for the model's hand.
  QString WhatItSays() const;
  bool SetControl(const QString& name, const QString& value, QString& reason);
  void NoteChosenBy(const QString& name);
  void PersonSetRole(int role);
  bool PressRunHere(QString& reason);
  QStringList StepsSaid() const;
  QStringList SetupSaid() const;
  QString ContextLine() const;
  bool MaterialChosen() const { return materialChosen; }
  bool FixedChosen() const { return fixedChosen; }
  bool LoadChosen() const { return loadChosen; }
  StudyStepsView* StepsView() const { return steps; }
  // Whether the result of part's study is marked as of an earlier set-up, whether its
  // part is the one studied now or one put aside with its outcome.
  bool OutOfDateOf(const QString& part) const;

  // Meshing without solving (StudyPanelMesh.cpp): the engine's mesh verb streamed, and
  // the mesh kept against the size, the order and the part file it was made for.
  bool StartMesh(QString& why);
  bool Meshing() const { return meshRun.Alive(); }
  // The mesh no longer matches the element size, the element order or the part file.
  bool MeshStale() const;
  // True while the mesh the panel holds was made of the part studied now, as it is or as
  // it was before it was built again; a mesh of another part is none of this part's.
  bool MeshOfThePart() const;
  // The mesh to draw: empty (not read) while stale.
  FieldRecord MeshDrawn() const;
  QString MeshSaid() const { return meshRecord.said; }
  QString MeshWhy() const { return meshWhy; }
  QStringList LinesSaid() const { return linesSaid; }

  // The solve (StudyPanelSolve.cpp): the spec written beside the part and the engine's
  // stress verb streamed in the part's folder within the panel's time limit, then its
  // answer read and settled, and the convergence check on three finer meshes.
  // Start is the person's or the assistant's solve; Begin solves with the sizes to
  // check as they stand (a convergence run when they are set).
  bool Start(QString& why);
  bool Begin(QString& why);
  void Stop();
  // Names the stage ("Meshing", "Solving", "Opening" or nothing) and signals a change.
  void UpdateStage();
  QString Stage() const { return stage; }
  // Settles the panel with an outcome and its sentence: colour, clock, doors, Settled.
  void Settle(Outcome outcome, const QString& text);
  // Takes a settlement whole (an outcome the window replays) and emits Settled.
  void Settle(const Settlement& settled);
  int OutcomeNow() const { return settlement.outcome; }
  const Settlement& LastSettlement() const { return settlement; }
  bool SolveRunning() const { return settlement.outcome == Running; }
  // The set-up read back from beside the part is still being put into the controls, or
  // its faces are still being found again on the part: until then the controls hold no
  // support or load of the person's, and kept so they would wipe out the ones on file.
  // A revision of the part not measured yet holds its faces aside until they are found
  // again, which is the same wait.
  bool RestoringSetup() const {
    return restoringFaces || restoringLoad || carrying || (!measured && !stoodPath.isEmpty() && stoodPath == subjectPath);
  }
  // The part's outcome, material and load are being put away with it as it is left: the
  // controls then show none of them, which is no set-up of that part's.
  bool LeavingThePart() const { return leavingPart; }
  // The part was put away with all it holds for another tab in front (a drawing of it,
  // Home, a result's own tab), and no part has been taken since: what the controls say
  // now is no part's set-up.
  bool PartLeftBehind() const { return partLeftBehind; }
  // The engine's solve is alive, for whichever part it was asked: a part brought to the
  // front meanwhile shows none of it, and gets its own outcome back when it ends.
  bool SolveUnderWay() const { return studyRun.Alive(); }
  // The part the last solve was asked for.
  QString SolvedPath() const { return runPath; }
  // A solve of the part in front is under way: its set-up is what the run was given.
  bool SolveHereUnderWay() const {
    return (studyRun.Alive() && (runPath.isEmpty() || runPath == outcomeOf)) || SolveRunning();
  }
  QString OutcomeText() const { return settlement.said; }
  // The notes are counted apart by whose they are, since the Results dock lists them
  // under two headings and the line says under which.
  static QString AnsweredSaid(const QString& seconds, const QString& extra, int solverNotes, int keskNotes);
  // The outcome line's words: a solved result beside a set-up it was not solved with
  // is said to be out of date before it says how it was solved.
  QString OutcomeWords() const;
  void ShowOutcomeWords();
  bool CheckConvergence(QString& why);
  // The three element sizes of a convergence run, from the part's smallest size alone;
  // none while the part is not measured.
  QList<double> ConvergeSizes() const;
  // The sizes a check may run at: those whose mesh, estimated from a solved mesh's node
  // count and size (nodes grow as the cube of the size ratio), stays within the node
  // bound, stopping at the first that passes it; none when fewer than two are left or
  // when none of them is left. `said` tells a person what was left out and why (empty
  // when all are kept or nothing is known of the solved mesh). The bound is 60,000 nodes.
  static QList<double> BoundedSizes(const QList<double>& sizes, int nodes, double sizeMm, QString& said);
  void ShowCheckDoor();
  // The outcome line said again in the units now chosen: the mesh size of a convergence
  // bound is a length, and the sentence must not keep the units it was first said in.
  void SayAgainInUnits();
  bool Converging() const { return converging; }
  QList<double> SizesToCheck() const { return convergenceSizes; }
  // The reading of the elapsed clock that an answer is judged by (a quick solve is
  // checked for convergence on its own); the clock itself unless a test gives another.
  void ReadElapsedWith(std::function<qint64()> read);
  // Whether a record read back from beside the part was there when the project was last
  // saved: a solve since is none the project holds. With none given, every record is.
  void JudgeSavedWith(std::function<bool(const QString& record)> judge) { savedJudge = std::move(judge); }
  // The direction chosen for a part's force as kept beside the project ("-Z"; empty for
  // none): on a face square to an axis the study's spec gives the same vector for that
  // axis as for "Normal to face", and only this tells which the person chose.
  // The axis the force of the part studied now is set along ("+X" to "-Z", as the
  // direction box reads) where its faces' normal runs along it too; empty otherwise, when
  // the spec's vector alone tells the choice.
  QString ForceAxisChosen() const;
  void ReadForceDirectionsWith(std::function<QString(const QString& part)> kept) { directionKept = std::move(kept); }
  // The roles (0 held, 1 pushed) chosen on a side whose faces the part's session names:
  // the spec names them as a pick of them would, and only this tells which was chosen.
  QList<int> RolesOnSides() const;
  void ReadSidesWith(std::function<QList<int>(const QString& part)> kept) { sidesKept = std::move(kept); }

  // Carrying faces across a revision (StudyPanelCarry.cpp).
  QStringList CarriedSentences() const { return carriedSentences; }
  QString CarryNote() const { return carryNote; }
  bool Carrying() const { return carrying; }
  // While the faces of a set-up read back are being taken as found again on the part's
  // present shape, each one kept: the set-up then says what it said, in that shape's
  // tokens.
  bool FoundAgainOnReopen() const { return foundAgainOnReopen; }

 signals:
  void LoadsChanged();
  void StageChanged(const QString& stage);
  void FacesWanted(const QString& role);
  void MaterialAssigned(const QString& body, const QString& card);
  void BodyChosenInPanel(int solid);
  void MaterialsWanted();
  void BodiesChanged();
  void Settled();
  // A solve is about to write its set-up beside the part, and its record after it.
  void SolveWriting();
  // A mesh is about to write the whole set-up beside the part for the engine to read.
  void MeshWriting();
  // The set-up (SetupNow) or the mesh (MeshNow) is no longer what it was when last said.
  void SetupChanged();
  // The person changed the set-up otherwise than by the load's figures: the step's title
  // in the window's words, the value an edit soon after joins it by (empty: none), and
  // the set-up before and after.
  void SetUpEdited(const QString& title, const QString& foldsWith, const StudyPanel::SetUpState& before,
                   const StudyPanel::SetUpState& after);
  // The person set the force or the pressure in the set-up: the load values before the
  // edit and after it (LoadValuesNow), for the edit to be taken back.
  void LoadValuesEdited(const QJsonObject& before, const QJsonObject& after);
  // The faces picked on the part were found again on its revision, or could not be: the
  // set-up reads the revised part's own faces from now on.
  void Carried();
  // A mesh run ended and its answer was taken, or the drawn mesh may no longer match
  // the mesh settings.
  void MeshMade();

 protected:
  void showEvent(QShowEvent* event) override;
  // The least height at a width: the setup area and the form scroll themselves, so a
  // scroll area round the panel shortens them first and keeps the bar with Solve in
  // view, with no second scroll bar of its own.
  int heightForWidth(int width) const override;
  // In a scroll area too short for the setup and the bar both, the bar is scrolled into
  // view whenever the panel is resized.
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Frame and form (StudyPanel.cpp).
  void BuildForm(QVBoxLayout* form, QVBoxLayout* bar);
  QWidget* Row(QVBoxLayout* layout, const QString& objectName, const QString& label, QWidget* control,
               const QString& reason);
  QWidget* Fact(QVBoxLayout* layout, const QString& objectName, const QString& caption, QLabel*& value);
  QLabel* Section(QVBoxLayout* layout, const QString& title);
  QLabel* Note(QVBoxLayout* layout, QWidget* parent, const QColor& colour);
  QWidget* Lines(QWidget* parent, QDoubleSpinBox* (&boxes)[3], const QString& idPattern, const QString& namePattern,
                 double low, double high, int decimals, const QString& unit, const std::array<double, 3>& values);
  void ThreeNotes();
  // Subject and materials (StudyPanelSubject.cpp).
  void RememberWhereTheyStood();
  void MeasuringAnswered(const EngineReply& reply, const QString& path, int asked);
  // Asks the engine to measure the subject, numbered so that only its latest answer counts.
  void MeasureTheSubject();
  // True when an answer asked of askedOf, before the project folder moved, failed for
  // the part the panel holds where it now is: the file was looked for where it no
  // longer stands, and the question is asked again there rather than taken as the part's.
  bool FailedWhereItStoodBefore(const QString& askedOf, bool failed) const {
    return failed && MovedSince(askedOf) != askedOf && MovedSince(askedOf) == subjectPath;
  }
  void MaterialPicked();
  // The chooser's first row reads the typed figures' name while they are chosen.
  void NameTheTypedRow();
  void ShowLibrary(const QList<MaterialEntry>& cards);
  // The material status line says text (hidden when empty), with Ask Again beside it
  // while the library stands refused.
  void SayMaterialStatus(const QString& text);
  // Faces (StudyPanelFaces.cpp).
  QList<PickedFace>* ListOf(const QString& role);
  void SyncRole(int side);
  void ApplyLoadValues();
  // A force set along the normal of its face: its first case made again as a push into
  // the face the load stands on now (a side of the part, or the faces taken for it).
  void ForceAlongItsFace();
  void FillFaceChooser(QComboBox* chooser, const QString& tokens, const QString& pickedName, int fallback,
                       bool select);
  void ChooserChanged(QComboBox* chooser);
  // The side of the part that the support's (0) or the load's (1) chooser stands on as
  // what the study holds there, once the person chose that role or took faces for it;
  // -1 when the chooser stands on the picked faces, on a side by default or is empty.
  int SideHeld(int side) const;
  // The faces the study holds for role 0 (restraint), 1 (force) or 2 (pressure): a held
  // side's faces, for the load under the load kind's role, else the faces taken for the
  // role. onSide tells which.
  QList<PickedFace> FacesHeld(int role, bool& onSide) const;
  // The name the support's (0) or the load's (1) faces go by, empty while a side is held
  // there (SideHeld), which its chooser names itself.
  QString LabelHeld(int side) const;
  // The coupling's reference point to the load face the person chose: the picked item's
  // load point, or the centre of a side of the measured box.
  void CouplingToTheLoadFace();
  // Carrying faces across a revision of the part (StudyPanelCarry.cpp): sides chosen
  // again, picked faces found again in the engine's listing of the revised part.
  void CarryAcrossTheRevision(const QString& path);
  void FacesListed(int asked, const QString& path, bool ok, const QJsonArray& listed, const QString& sentence);
  void SayWhatWasCarried();
  void SayCarriedSidesAgain();
  void ForgetWhatWasCarried();
  // The faces of the roles' lists taken again on the revised part: those the listing
  // still has, or all when the file did not change; a face not found holds Solve.
  void TakeTheStoodFaces(const QJsonArray& listed, bool unchanged);
  // Runs (StudyPanelMesh.cpp, StudyPanelSolve.cpp).
  void SayProgress(const QString& line);
  void ReadTheMesh(const EngineReply& reply, const QString& folder);
  int OrderTyped() const;
  void ReadWhatCameBack(const EngineReply& reply, const QString& folder);
  void ReadTheSeries(const QString& folder);
  qint64 ElapsedMs() const;
  // The topmost object that holds the panel: the window whose message log it writes to.
  QObject* WindowHolding();

  // The subject.
  QString subjectPath;
  QString subjectNote;
  bool subjectNoteIsWhy = false;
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
  bool openedPressure = false;  // the opened record's load is a pressure, not a force
  StudyRecord::Mesh openedMeshMade;  // what the opened record's engine meshed at
  // The Mesh step from a result's own mesh: what the engine meshed at, against the box.
  void MeshOfResultInto(StrengthStepFacts& facts, const StudyRecord::Mesh& made, bool alone) const;

  // The material of each part's study, kept while another part is studied: a part
  // brought to the front gets its own material back, or none, never the last part's.
  struct KeptMaterial {
    QString card;          // the chooser's card, empty for Custom or none
    bool custom = false;   // Custom: the figures typed
    bool chosen = false;   // the person (or the hand) chose it
    QString name;
    double youngs = 210000, poisson = 0.3, yield = 250, density = 0;
  };
  QHash<QString, KeptMaterial> keptMaterials;

 public:
  struct SetUpState {
    QString subject;
    QList<PickedFace> faces[3];
    QJsonObject load;  // LoadValuesNow
    KeptMaterial material;
    int held = -1;
    int pushed = -1;
    int holds = 0;
    int loadKind = 0;
    bool fixedChosen = false;
    bool loadChosen = false;
    double sizeMm = 0;
    bool sizeTyped = false;
    QString sizeTypedOn;
    int order = 0;
    // The form's other settings by hand id (OptionsNow): the tolerances, the coupling, the
    // load cases and More Settings' analyses.
    QJsonObject options;
    bool operator==(const SetUpState& other) const;
  };

 private:
  // Around a person's edit of the set-up: the set-up as the outermost edit found it, and
  // SetUpEdited at its end when the edit succeeded and changed it.
  void SetUpEditBegins();
  void SetUpEditEnds(bool done, const QString& title);
  int setUpEditDepth = 0;
  SetUpState setUpBefore;
  bool puttingSetUp = false;  // Undo or Redo puts a set-up back: no edit of the person's
  double sizeShown = 0;       // the element size before its box last changed
  bool AddFacesNow(const QString& role, const QList<PickedFace>& faces, QString& reason);
  bool RemoveFaceNow(const QString& role, int index, QString& reason);
  bool TakeFaceNow(const QString& role, const QString& token, const QString& name,
                   const std::array<double, 3>& point, QString& reason);
  bool SetBodyMaterialNow(const QString& body, const QString& card, QString& reason);
  void MaterialForBodyNow(int row, const QString& card);
  bool SetControlNow(const QString& name, const QString& value, QString& reason);
  // A side, the support's kind or the load's kind chosen by the person is a step: the
  // set-up as the chooser's change found it, its index still the one it showed, and the
  // set-up once the choice was taken in.
  void WatchChoicesBefore();
  void WatchChoicesAfter();
  void NoteChoicesShown();  // where the choosers stand as the panel settles, filled quietly or not
  // The form's settings beside the faces, the load's figures, the material and the mesh
  // size, each with the words its step is named by.
  struct Option {
    QWidget* control = nullptr;
    QString said;
  };
  QList<Option> Options() const;
  // The typed material's name and figures, which the set-up holds with its material.
  QList<Option> MaterialFigures() const;
  QJsonObject OptionsNow() const;
  void PutOptions(const QJsonObject& options);
  // A person's edit of one of them is a step: a figure typed into a box that holds the
  // window's keyboard or a name typed (a row of them within moments is one step), a box
  // ticked or a choice made. Before: where each option stood, as the panel changes it or
  // not; after: the edits, once the form has followed them.
  void WatchOptionsBefore();
  void WatchOptionsAfter();
  QJsonObject optionsShown;  // each option as the panel shows it now
  QJsonObject optionsWas;    // and as it showed it before its last change
  std::array<int, 4> choiceShown{{-1, -1, -1, -1}};  // held, pushed, holds, load kind
  QComboBox* choicePending = nullptr;
  SetUpState choiceBefore;
  // The study name each part's study spec gave it, kept for when the part comes back.
  QHash<QString, QString> keptNames;
  QString studyShownName;  // see NameTheStudyShown
  QString StudyNameInSteps() const;
  // The element size each part's study spec gave it, in place of the size fitted to it.
  QHash<QString, double> keptSizes;
  QString materialOf;   // the part the material controls hold the material of
  QString pendingCard;  // a card to choose again once the library lists it
  KeptMaterial MaterialNow() const;
  void TakeMaterial(const KeptMaterial& kept);
  // Keeps the material of the part studied now and takes the one of part (its folder
  // and name), or none.
  void TradeMaterialFor(const QString& part);
  // The force and the pressure figures of each part's study, kept the same way: a part
  // brought to the front gets its own figures back, or the panel's first ones, never the
  // figures the last part was loaded with.
  struct KeptLoad {
    double force = 0;
    int direction = 0;
    bool reversed = false;
    double pressure = 0;
  };
  QHash<QString, KeptLoad> keptLoads;
  QString loadOf;  // the part the force and pressure figures are of
  void TradeLoadFor(const QString& part);

  // A part first studied in this window takes its study as it stands beside it
  // (StudyPanelReopen.cpp): the set-up from its study spec, the last result from its
  // stress record.
  void ReadWhatStandsBeside(const QString& path);
  // A spec's set-up (its material now, its faces and load once the part is measured)
  // and a record's result shown as the last solve of the part at path.
  void TakeTheSpecsSetUp(const QString& path, const QJsonObject& spec);
  // said is the outcome line: a record read back from the project, or one a run just made.
  void TakeTheRecordAsSettled(const QString& path, const StudyRecord& record, const QString& folder,
                              const QString& recordName, const QString& said, bool readBack);
  // Once the part is measured: the spec's faces, found again on the part, and its sides.
  void RestoreTheFaces(const QString& path);
  // Once the faces are back: the spec's load values and the support's held directions.
  void RestoreTheLoad();
  // Tells the window of a settlement it has not shown, once the part it belongs to is
  // the subject, measured and set up.
  void TellUnshown();
  // The set-up of each part left for another, its faces as they were taken: found again
  // on the part when it comes back.
  struct KeptSetup {
    QJsonObject spec;
    QList<PickedFace> faces[3];
  };
  QHash<QString, KeptSetup> keptSetups;
  QList<PickedFace> restoringPicked[3];  // the faces kept of a part coming back
  QJsonObject restoringSpec;  // the spec whose faces wait for the part to be measured
  bool restoringFaces = false;
  QString restoringFor;  // the part whose set-up is being taken back
  QSet<QString> setUpHere;  // the parts measured here, whose set-up this window holds
  bool restoringLoad = false;
  // The spec being taken back was read from beside the part with no record of a run of
  // it there, so a force of the form's starting figures in it may be no force entered.
  bool restoringUnrun = false;
  bool reopening = false;  // the faces being found are the spec's, not a revision's
  bool foundAgainOnReopen = false;

  // The material library.
  bool libraryAsked = false;
  bool libraryAnswered = false;
  QString libraryRefusal;
  QList<MaterialEntry> library;
  QString gradeBeingAdded;
  // The body a grade being written is for, once the person gave it to one ("" the part).
  std::optional<QString> gradeAssignedTo;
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
  // Case 1's force as the form starts, before anybody enters one.
  static constexpr std::array<double, 3> kStartingForceN{0, 0, -200};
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
  // The role (0 to 2) whose faces the person last added or took off; -1 before any.
  int rolePicked = -1;

  // Carrying across a revision.
  Stood stoodFixed;
  Stood stoodLoad;
  // The faces of the three roles' lists before the file was revised, found again once
  // the revised part's faces are listed.
  QList<PickedFace> stoodFaces[3];
  QString stoodPath;
  QString stoodStamp;
  QStringList carriedSentences;
  // Per condition, the side its sentence says it was kept on and where that sentence
  // stands among the carried ones (-1: none), so that it is said again in other units.
  int carriedSide[2] = {-1, -1};
  int carriedSideAt[2] = {-1, -1};
  bool notKept[2] = {false, false};
  QString carryNote;
  bool carrying = false;
  int listings = 0;  // the number of the latest face listing; older answers are dropped

  // Plan, readiness and cost.
  bool sizeTyped = false;
  // The part the size was typed for.
  QString sizeTypedOn;
  bool fittingSize = false;
  QString cannotWhy;
  QString cannotShort;
  QJsonObject setupSaid;
  // A part's set-up being put back as its part is measured again: its faces and its
  // force are told as one change, never the chooser's bare side or the faces alone.
  bool puttingBack = false;

  // The runs and what they left.
  Settlement settlement;
  // What the study of each part last came to, kept while another part is studied: a
  // part's results, lines and refusals are shown with that part only, and come back
  // with it.
  struct KeptOutcome {
    Settlement settlement;
    QStringList results;
    std::function<QStringList()> resultsMaker;
    bool outOfDate = false;
    QString facesSentence;
    // Settled while another part was in front, and never shown: shown, with Settled,
    // when its part comes back.
    bool unshown = false;
  };
  QHash<QString, KeptOutcome> keptOutcomes;
  // Keeps the outcome shown for the part studied now and shows the one kept for path,
  // or none.
  void TradeOutcomeFor(const QString& path);
  // A solve's answer read for the part it was asked for while another is in front: read
  // into that part's kept outcome, shown when it comes back.
  void ReadWhatCameBackAway(const EngineReply& reply, const QString& folder);
  // The settlement shown now was settled away and the window has not been told of it.
  bool unshownNow = false;
  bool settlingAway = false;
  QString runPath;
  QString outcomeOf;  // the part whose outcome the panel holds now
  int documentNow = 0;        // the document in front, as the window last told it
  int documentOfSubject = 0;  // the document the subject was taken in
  // Puts the outcome, study name and material of the part left behind with it, for a
  // document that has none of its own.
  void LeaveThePartBehind();
  bool leavingPart = false;
  bool partLeftBehind = false;
  Engine::Running studyRun;
  Engine::Running meshRun;
  QStringList linesSaid;
  MeshAnswer meshRecord;
  QString meshWhy;
  // The engine's limit on a mesh's nodes is a setting of its own: known once it refuses
  // a mesh for it, 0 until then.
  qint64 nodesAllowed = 0;
  void LearnTheNodeLimit(const QString& refusal);
  double meshSize = 0;
  int meshOrder = 0;
  QString meshKey;
  qint64 meshStarted = 0;
  QList<double> convergenceSizes;  // the sizes to check of a convergence run under way
  bool converging = false;
  StudyRecord firstRecord;  // the result a convergence run checks
  QString convergenceShort;  // why the check under way runs on fewer sizes than planned
  ConvergenceBound convergenceShortFrom;  // what convergenceShort was worked out from
  bool runningHere = false;
  QElapsedTimer* elapsed = nullptr;
  QTimer* ticking = nullptr;
  std::function<qint64()> elapsedReading;
  std::function<bool(const QString& record)> savedJudge;
  std::function<QString(const QString& part)> directionKept;
  std::function<QList<int>(const QString& part)> sidesKept;
  QString stage;

  // Layout.
  int stretchIndex = -1;
  QScrollArea* formScroll = nullptr;
  // More Settings' rows, under the set-up in its scroll area where there is one.
  QWidget* formRows = nullptr;
  QScrollArea* setupScroll = nullptr;
  QWidget* barBox = nullptr;
  QWidget* infoStrip = nullptr;
  QLabel* info = nullptr;
  StudyStepsView* steps = nullptr;
  StudySetup* setup = nullptr;

  // The form's controls, by section.
  QLabel* partLine = nullptr;
  QLabel* measuredLine = nullptr;
  QWidget* carriedRow = nullptr;
  QLabel* carriedLine = nullptr;
  BodyMaterials* bodies = nullptr;
  QComboBox* material = nullptr;
  QLabel* materialLine = nullptr;
  QWidget* materialStatus = nullptr;
  QPushButton* askLibraryAgain = nullptr;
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
  QWidget* caseOneForces = nullptr;
  QLabel* caseOneDirection = nullptr;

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
