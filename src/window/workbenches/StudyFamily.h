#pragma once

// The studies' results in the window: the stress and thermal panels in their docks,
// what the window shows when a solve settles, the field sidecar beside a study record
// drawn on the part, the study faces and their doors, the rows brought before the
// person, each study's result kept to its workspace, the study report, the solver mesh
// drawn, and the pose track beside a motion record. The window owns it; it sees the
// window through its context only.

#include "common/FieldRecord.h"
#include "common/LazyPanel.h"
#include "records/PosesRecord.h"
#include "studies/StudyBeside.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class EngineSession;
class OutlinerPanel;
class PosePlayer;
class QAction;
class QTimer;
class StudyPanel;
class StudySheet;
class ThermalPanel;
class ThermalSheet;
class StudyContext;
struct PartSubshape;
struct ThermalField;
struct StudyRecord;
struct ThermalRecord;

class StudyFamily : public QObject {
  Q_OBJECT

 public:
  explicit StudyFamily(StudyContext& window);

  // ---- The study panels in their docks, made with all their wiring when first reached ----
  void EnsureStudyPanels();
  // The part's card, its spec just back from the session, offered to both studies; each
  // takes it only where nothing is chosen yet. A card changed on the same part (set,
  // undone, redone) is followed by a study that held the card before.
  void OfferThePartsMaterial();
  QString partCardSeen;  // the card the part's spec brought last, and the part it is of
  QString partCardOf;
  QPointer<EngineSession> partCardOn;
  LazyPanel<StudyPanel> studyPanel;
  LazyPanel<ThermalPanel> thermalPanel;

  // ---- The tool row's services of this family ----
  void WireResults();

  // ---- The field sidecar beside a study record (StudyFamilyFields.cpp) ----
  // Read into the window, its first column drawn.
  // solvedTemperature, of a solved thermal record: the temperature column's scale reaches
  // the record's own peak and lowest, which the solve found at nodes the field may not draw.
  void ReadFieldBeside(const QString& folder, const QString& partPath, bool hasField, const QString& fieldFile,
                       const ThermalField* solvedTemperature = nullptr);
  // Draws a column of the window's field on the part; false with a short reason.
  // inFront: the viewport page is brought forward to show it; a study that settles on its
  // own leaves a drawing's sheet in front.
  bool PickFieldColumn(int column, QString& reason, bool inFront = true);
  bool PickFieldNamed(const QString& name, QString& reason);
  // Shows or hides a study's results page of the Results dock.
  void ShowStudySheet(bool show);
  void ShowThermalSheet(bool show);
  // Takes every trace of a shown result away but the field drawn on the viewport.
  void ForgetTheResult(const QString& reason);
  // Where the part at partPath has its saved results, when a solve of it stands beside
  // it that its study panel has not read back yet (it reads it on its first look at the
  // part): "No result open here: ..." naming the workspaces that show them; empty when
  // none stands, or a panel has already read this part.
  QString SavedResultsSaid(const QString& partPath) const;
  QString shownStudyKind;     // "Strength", "Thermal" or empty: the kind of the result shown
  // Fill the Results dock's sheets again, each with its own study's record, for the
  // result brought back with its tab: another tab in front emptied both sheets, and a
  // part may hold a stress and a thermal answer at once.
  std::function<void()> stressSheetAgain;
  std::function<void()> thermalSheetAgain;
  void SheetsAgain() {
    if (stressSheetAgain) stressSheetAgain();
    if (thermalSheetAgain) thermalSheetAgain();
  }
  QString fieldReason;        // why the window's field did not read
  QString fieldPath;          // the field sidecar read last, absolute
  QString fieldMeshPath;      // the part's mesh beside it, kept only when it exists
  QByteArray fieldSpecStamp;  // the part in hand's spec when the field was read, as FieldStampOf
  // The column of a field taken off the view because its part changed shape, to be drawn
  // again when the change is taken back and the result is current again; -1 when none.
  int fieldOffForShape = -1;
  // What of the part's spec a field of that kind is drawn from, to be held against the part
  // after an edit. A strength field colours the shape alone: the part's material is a
  // choice of its study, which marks the result out of date and keeps it shown.
  QByteArray FieldStampOf(const QJsonObject& spec, const QString& kind) const;
  QString fieldPickMark;      // the pick mark when the field was read

  // A study workspace left drops the face picks made in it.
  void DropPicksOfAnotherWorkspace(const QString& now);
  QString picksWorkspace;  // the workspace applied last, where the face picks were made

  // ---- The study faces and their doors (StudyFamilyFaces.cpp) ----
  // Why faces cannot be given that study task (thermal role) now; empty when they can.
  QString WhyNoFaceDoor(const QString& task) const;
  QString WhyNoThermalFaceDoor(const QString& role) const;
  // The subshape of the viewport's last picked face, or null with reason.
  const PartSubshape* PickedFaceForDoor(QString& label, QString& reason) const;
  // The lit face, with the faces picked beside it: label for the info line, named for a
  // study's row ("Face 3", "Faces 2, 3, 6"), and their tokens one a line.
  const PartSubshape* PickedFacesForDoor(QString& label, QString& named, QString& tokens, QString& reason) const;
  QStringList PickedFaceTokens() const;
  // The viewport's picked faces offered to the thermal panel's face lists.
  void OfferPickToThermal();
  bool OpenStudyFaceTask(const QString& task, QString& reason);
  bool TakeFaceIntoStudy(const QString& task, QString& reason, const QString& kind);
  // Puts the picked faces into the thermal study under a role word ("hold", "film",
  // "power", "flux", "radiate") once the part is exported; false when it cannot start.
  bool TakeFaceIntoThermal(const QString& role, QString& why);

  // ---- A study row brought before the person: "Strength/<row>" or "Thermal/<row>", the
  //      row a short word or the row's object name (StudyFamilyRowFocus.cpp) ----
  void FocusStudyRow(const QString& name);
  QString highlightedRow;       // the object name of the row marked now; empty when none
  QTimer* highlightTimer = nullptr;

  // ---- The studies' results pages and what the window shows when a solve settles
  //      (StudyFamilySettle.cpp) ----
  void BuildStudySheets();
  void StudySettled();
  void NoteStudyPick();
  void NoteStudyMarks();
  void NoteStudyOutOfDate();
  // A thermal record opened on a tab of its own: the panel's steps tell what it was
  // solved with and its results, as the record says.
  void NoteThermalRecordOpened(const ThermalRecord& record);
  // The study judged once its faces are carried onto the rebuilt part, whose rebuild has
  // said its own line by then.
  void NoteCarriedStudyOutOfDate();
  // The force or pressure the person set becomes a step of the window's Undo: taken back,
  // the study's load is as it was, and the result is judged against it again.
  void NoteLoadStep(const QJsonObject& before, const QJsonObject& after);
  // The judgement alone, true when the result has just become out of date; and the word
  // on the info line that it is, said by whoever shows the result after its own line.
  bool MarkStudyOutOfDate();
  // The shown result is out of date because the part's shape is not the one it was
  // solved on: its field would colour a part that is no longer there.
  bool ShownResultOfAnotherShape();
  // Takes the shown field off the part whose shape it no longer fits, keeping the result
  // and its column so that taking the change back draws it again.
  void TakeFieldOffForShape();
  // Why the shown result is not drawn on the part when that is the reason; else empty.
  QString WhyResultLeftOff();
  // The same of the result of one study kind ("Strength" or "Thermal"), drawn or not.
  bool ResultOfAnotherShape(const QString& kind);
  void SayStudyOutOfDate();
  // The thermal result's judgement: read back from beside its part, it is out of date once
  // the part measures as another shape than its record's bodies and field give.
  bool MarkThermalOutOfDate();
  // That word as it holds now, of the study looked at (its workspace's, elsewhere the
  // last study workspace's) whose result is beside the part in hand; empty when that
  // result is current or of another part. A word on the info line that no
  // longer holds (the mark lifted, another tab in front) gives way to this one.
  QString OutOfDateLineNow();
  void NoteOutOfDateLine();
  // A changed set-up written beside the part at once, as the next solve would write it:
  // the stress panel's and the thermal panel's, through the one keeper.
  void KeepStudySetupBeside();
  // The window closes: a mesh run that dies with it may never have read the whole spec
  // it was handed, and the file beside the part goes back to what was chosen.
  void KeepStudySetupAtClose();
  void KeepThermalSetupBeside();
  // standsForNone: the set-up is the one a part with no such file has (nothing chosen, or
  // the sample's as shipped).
  // A solve of subject's study named name is about to write its record beside the part:
  // the record and the files it names are kept as the last open or save left them.
  void KeepResultAsSaved(const QString& subject, const QString& name, bool heat);
  // Whether the result whose record is at recordPath, kept so, answers an earlier set-up
  // of its study than the one beside it now.
  bool ResultOutOfDate(const QString& recordPath) const;
  struct ResultKept {
    QString subject;
    bool heat = false;
  };
  QHash<QString, ResultKept> resultsKept;  // by record path
  void KeepSetUpBeforeMesh(const QString& subject, const QString& fileName);
  // The set-up files a mesh wrote: the mesh made is the person's, so such a file no longer
  // stands for none when nothing else is chosen.
  QStringList meshedSetUps;
  void KeepSetupBeside(const QString& subject, bool busy, const QString& whyNot, const QString& fileName,
                       const QJsonObject& written, const std::function<bool(QString& why)>& write,
                       bool standsForNone, bool reworded = false);
  // The part in hand as the shown result's part is known by: its folder joined with its
  // name; empty with none.
  QString ShownResultPartNow();
  // answered false: the record's solve did not stand, and the steps name no figure of it.
  void NoteStudyAnswerInTree(const StudyRecord& record, bool answered = true);
  // The legend under the result takes the result panel's line on what was studied, so
  // both say what the record on show studied.
  void NoteResultContext();
  // The study record shown now: kind 0 stress, 1 thermal.
  void NoteStudyRecordOpen(int kind, const QString& path);
  StudySheet* studySheet = nullptr;
  ThermalSheet* thermalSheet = nullptr;
  int studySheetPage = -1;  // the Results dock's stress and thermal pages (-1: not added)
  int thermalSheetPage = -1;
  QString stressRecordPath;        // the stress record shown last; empty when none
  QString thermalRecordPath;       // the thermal record shown last; empty when none
  int studyRecordOpenedLast = -1;  // the kind noted last; -1 none
  QJsonObject shownResultSpec;     // the part's spec the shown stress result was made on
  QJsonObject shownResultSetup;    // the study's set-up the shown stress result was solved with
  bool shownResultSetupBare = false;  // noted while the panel had put its part away: no one's set-up yet
  QJsonObject shownResultMesh;     // its element size and order, as far as they are known
  QJsonObject shownResultLoad;     // of one read back from beside the part: the load and materials its record says it took
  SolvedShape shownResultShape;    // of one read back from beside the part: the shape its record and field give
  QString shownResultPart;         // the part in hand it was made on: its folder and name
  QString shownResultAt;           // when it was solved, as the window writes a time of day
  // Set when a later solve of the same study gave no result while this one stayed shown:
  // the words every place that shows it puts beside it. Empty when the last solve answered.
  QString stressEarlierMark;
  QString StressEarlierResultSaid(int outcome);
  // A new unit system: the result lines of both studies' steps, the result panel, the
  // legend's line under it and a solve's sentence still on the info line written again
  // from the records they were drawn from.
  void RedrawStudyFigures();
  std::shared_ptr<const StudyRecord> treeStress;  // the record behind the stress result lines
  bool treeStressAnswered = false;
  std::optional<double> treeStressNodalMPa;  // the nodal peak of its field, when it had one
  std::shared_ptr<const ThermalRecord> treeThermal;  // the solved record behind the thermal lines
  QString thermalSolvedSaid;  // a thermal solve's sentence as said, and its peak as written in it
  QString thermalSolvedPeak;
  // The info line's sentence on faces taken into the thermal study, with the role and the
  // faces it was made of, so that a new unit system writes their areas again.
  QString thermalTakenSaid;
  QString thermalTakenRole;
  std::shared_ptr<const QList<PartSubshape>> thermalTakenFaces;
  SolvedShape thermalShownShape;  // of a thermal result read back from beside its part: the shape it was solved on
  QString thermalShownPart;       // the part that result is of
  QJsonObject thermalShownSpec;   // the part's spec in hand as that result was noted
  QJsonObject thermalShownSetup;  // the heat set-up that result answers (empty: not known yet)
  // The record of a thermal result read back from beside its part, whose own figures tell
  // what it was solved with; null for a result solved here.
  std::shared_ptr<const ThermalRecord> thermalReadBack;

  // ---- The pose track beside a motion record, played in the viewport and the player
  //      under it (StudyFamilyPoses.cpp) ----
  void BuildPosePlayer();
  void ReadPosesBeside(const QString& folder, bool hasPoses, const QString& posesFile);
  bool PlayOpenPoses(QString& reason);
  bool ShowPoseFrame(int frame, QString& reason);
  bool ShowPoseFrameOfOpen(int frame, QString& why);
  PosePlayer* posePlayer = nullptr;
  PosesRecord posesRecord;
  QString posesReason;
  // What the Motion menu says of the track beside the record opened last.
  bool posesBesideOpen = false;
  QString posesBesideWhy;
  int posesBesideFrames = 0;

  // ---- Studies kept to their workspaces (StudyFamilyWorkspaces.cpp): arriving at the
  //      Strength or Thermal workspace puts the other study's shown result aside and
  //      brings back the one this workspace put aside before. Held for the window's
  //      life only ----
  struct ParkedStudy {
    bool parked = false;
    bool fieldShown = false;  // its field was drawn on the part
    bool sheetShown = false;  // its results sheet was showing
    FieldRecord field;
    int column = -1;  // the viewport's field column; -1 without a viewport
    QString fieldPath;
    QString fieldWhy;
    QByteArray specBytes;  // the spec the kept result was solved on
    bool meshShown = false;    // its solver mesh was drawn when the workspace was left
    bool meshOfResult = false;  // that mesh was the one its shown result was solved on
    QString meshSaid;  // the line of a mesh made while away, said when the workspace is back
  };
  void KeepEachStudyToItsWorkspace();
  // The same for a result that has just settled or been opened, once a workspace is in
  // front: before the workspaces start, nothing is in front to keep it from.
  void KeepANewResultToItsWorkspace();
  // On arrival at a study's workspace the Results dock stands as it was left there, open
  // or closed, and open it shows that study's own page from its top.
  void ResultsDockFollowsWorkspace();
  // Whether the Results dock was open when each workspace was last left, by name.
  QHash<QString, bool> resultsOpenWhenLeft;
  // Forgets each kept result solved on a spec other than the one in hand.
  void ForgetKeptStudiesOffTheSpec();
  // Forgets every kept result: a project left takes its parts' results with it, and
  // the summary's lines of them.
  void ForgetKeptStudies();
  ParkedStudy parkedStrength;
  ParkedStudy parkedThermal;

  // ---- The study report and the record it reports on (StudyFamilyReport.cpp): the
  //      record of the workspace's study kind, else of the kind noted last; empty with
  //      reason when there is none on disk ----
  QString StudyReportRecord(QString& reason) const;
  void NoteStudyReport();
  void WriteStudyReport(const QString& path);
  QAction* studyReportAction = nullptr;
  QAction* studyReportPdfAction = nullptr;
  QString lastReportPath;       // the PDF of the last report written
  QStringList lastReportLines;  // that report as text lines
  bool reportWritten = false;   // a study report was written; the guide clears it

  // ---- The study panels' solver meshes drawn in the viewport (StudyFamilyMesh.cpp) ----
  bool ShowStudyMesh(bool thermal, QString& reason);
  // The panel connections, made once the docks are built, and the tool row's Mesh.
  void WireStudyMeshPanels();
  void WireStudyMeshService();
  // The study whose solver mesh the viewport draws ("Strength", "Thermal" or empty), and
  // whether it is the mesh of the thermal result on show rather than the panel's own.
  QString meshStudyKind;
  bool meshOfResult = false;
  // The info line a study's mesh last put there, and whose study it is.
  QString meshLineSaid;
  QString meshLineKind;
  // The last line each study's solve left on the info line: it stands under its own
  // workspace only, and comes back there.
  QString stressLineSaid;
  QString thermalLineSaid;
  // A study's line taken off the info line by another workspace, put back by a study's.
  QString lineSetAside;
  // The study workspace last arrived at; a mesh made while the other study's workspace
  // is in front waits for its own.
  QString studyArrivedAt;
  bool MeshMadeAway(const QString& kind, const FieldRecord& mesh, const QString& said);
  void SayMeshLine(const QString& kind, const QString& said);

 private:
  // meshGoing: the mesh run under way ends now, and its whole spec is no longer wanted.
  void KeepStressSetupBeside(bool meshGoing);
  void KeepHeatSetupBeside(bool meshGoing);
  // The panels' bodies and the model tree (StudyFamilyBodies.cpp).
  void WireStudyBodies(OutlinerPanel* tree);
  // Picked faces into the stress study as task, with the support kind.
  bool AddPickedFacesToStudy(const QString& task, QString& reason, const QString& kind);
  void WireStudyRowFocus();
  void UnmarkStudyRow();
  void ThermalStudySettled();
  // The stress study's loads drawn in the Strength workspace only.
  void NoteStudyGlyphs();
  // A panel's new mesh drawn, said and kept as a step.
  void DrawStudyMesh();
  void DrawThermalMesh();
  // The name of the workspace applied now; empty without workspaces.
  QString Workspace() const;
  // The field just drawn at column taken off again and kept for its study's workspace,
  // when the workspace in front shows the part itself: true when it was.
  bool PutAwayOnThePartsOwnWorkspace(int column);
  bool SheetShowing(int page) const;

  QString highlightedRowSheet;  // the marked row's own style sheet, given back when the mark ends
  QString posesFolder;          // the folder of the pose track read last
  StudyContext& window;
};
