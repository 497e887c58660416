#pragma once

// Sketch mode on the main window: the Sketch dock with its panel, the sketch corner
// over the viewport, the sketch session on a face, the sketch verb's solve, save and
// open, the acts and edits on the sketch, and entering and leaving sketch mode.

#include "common/LazyPanel.h"
#include "engine/EngineSession.h"
#include "projectfiles/Sketch.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

struct SketchSolid;
class QDockWidget;
class QFrame;
class QLabel;
class QSize;
class QTimer;
class SketchPanel;
class SketchContext;

class SketchFamily : public QObject {
  Q_OBJECT

 public:
  // How the sketch session is closed: by the event loop, or at once (only the window's
  // destructor).
  enum class DoorDelete { Later = 0, Now = 1 };

  explicit SketchFamily(SketchContext& window);

  bool SketchOpen() const;
  // A new sketch on a principal plane ("XY", "XZ", "YZ"), and the profile extruded into
  // a body (or cut from the part); each false with one reason when it cannot.
  bool NewSketch(const QString& plane, QString& reason);
  bool ExtrudeFromSketch(bool cut, QString& why);
  // A sketch saved finished with a part that has no solid yet, finished again as the part
  // opens: drawn and kept for the next extrusion, held by its file. False with a sentence
  // when the file does not read as a sketch; a kept profile or an open sketch is left be.
  bool KeepSavedSketch(const QString& path, QString& why);
  QString WhyNoExtrudeFromSketch(bool cut = false) const;
  // The part in hand is held by no file and its session stopped under it (a keep-alive
  // missed on a loaded machine): a sketch still joins it, and Extrude starts it again.
  bool PartStoppedOnItsTab() const;
  void BuildSketchDock();
  // Keeps the window at size after a dock was shown or hidden, once the event is over.
  void HoldWindowSize(const QSize& size);
  // The sketch dock shown over the viewport page at the window's size, and Close
  // Sketch made available: a sketch begun or opened.
  void BringSketchForward();
  // The one refresh of the panel, the corner and the tool row after any sketch change.
  void NoteSketch();
  QString NextSketchName() const;
  void AskSketchOpen(const QJsonObject& request, const QString& subject, const QString& sketchName);
  void OpenSketchDoor(const QString& sketchName);
  void CloseSketchDoor(DoorDelete how);
  void AskSolveSoon();
  bool SolveSketch(QString& why);
  bool SaveSketch(QString& why);
  bool OpenSketchFile(const QString& path, QString& why);
  // Opens a sketch in the sketcher; path is the file that holds it, empty when none does.
  bool OpenSketchDoc(const SketchDoc& doc, const QString& name, const QString& path, QString& why);
  // The sketch a Model Tree row stands for, by its address: one saved with the part
  // ("<part>/sketches/<name>"), the finished one ("<part>/sketch") or an extrusion's
  // profile in the spec in hand ("solid....sketch"), opened in the sketcher.
  bool OpenSketchRow(const QString& address, const QString& name, QString& why);
  bool SketchOnPickedFace(QString& reason);
  void CloseSketch();
  void FinishSketch(bool keep = false);
  void CancelSketch();
  // Shows the kept profile wherever the part in hand is shown: its row in the model
  // tree, its lines in the viewport and its step on the timeline.
  void NoteKeptProfile();
  // The kept profile's name as the model tree lists it: empty when none is kept, or while
  // the spec in hand already carries it (an extrusion's preview lists it as its sketch).
  QString KeptSketchListed() const;
  bool PadPickedSketch(const QString& how, double depthMm, QString& reason);
  bool SketchChangedSinceEntry() const;
  // The sketch on screen differs from what its last save wrote (or nothing was saved).
  bool SketchUnsaved() const;
  // Pieces of geometry on screen that no file holds: those of an open sketch that is
  // unsaved; 0 otherwise.
  int SketchPiecesUnwritten() const;
  // Runs once the save now on its way has its engine's answer, with whether the engine
  // wrote the sketch; at once with false when no save is on its way.
  void AfterSketchSave(std::function<void(bool written)> then);
  // Saves the sketch as a sketch alone, into the project as Save Sketch does but with no
  // pad whatever the panel's Extrude choice, as soon as no request about it is out (a
  // solve asked by the last edit may be), and tells then whether the engine wrote it, or
  // why not.
  void SaveSketchOnceQuiet(std::function<void(bool written, const QString& why)> then);
  // A sketch the engine wrote as a sketch, kept with the part in hand and shown under it
  // in the Model Tree.
  void KeepSketchWithPart(const QString& fileName);
  // Pieces of geometry of the finished sketch kept for the next extrusion that no file
  // holds; 0 when none is kept, or it is saved, on a face, or extruded already.
  int KeptPiecesUnwritten() const;
  // Writes the finished sketch as a sketch alone (no pad), into the project as Save Sketch
  // does, and tells then whether it was written (at once, true, when nothing was unwritten).
  void SaveKeptSketchQuiet(std::function<void(bool written, const QString& why)> then);
  // The name a save of a sketch asked to be called asked writes it under: asked, unless
  // another part's sketch file has that name.
  QString NameASaveWrites(const QString& asked) const;
  // The sketch on screen and the finished one, whichever no file holds, each written as a
  // sketch; then hears whether all were written, or the first reason one was not.
  void SaveSketchesUnwritten(std::function<void(bool written, const QString& why)> then);
  // The acts on the sketch (SketchFamilyActs.cpp).
  bool SketchConstrain(const QString& command, double value, QString& reason);
  bool SetSketchFigure(int index, double value, QString& reason);
  bool SketchDeleteConstraints(QString& reason);
  bool SketchDelete(QString& reason);
  bool SketchDraw(const QString& toolName, double u1, double v1, double u2, double v2, QString& reason);
  bool SketchPickAt(double u, double v, bool add, QString& reason);
  QStringList SketchMenuSaid() const;
  bool PressSketchOnFace(QString& reason);
  bool PressBody(const QString& kind, bool byNumbers, QString& reason);
  // The edit commands, done by the engine (SketchFamilyEdit.cpp).
  bool TrimSketch(QString& why);
  bool ExtendSketch(QString& why);
  bool OffsetSketch(QString& why);
  bool FilletSketch(QString& why);
  bool ToggleSketchConstruction(QString& why);
  bool MirrorSketch(QString& why);
  bool MirrorSketchAbout(const QString& about, QString& why);
  bool ImportDxfIntoSketch(QString& why);
  bool ImportDxfFile(const QString& path, QString& why);

  LazyPanel<SketchPanel> sketchPanel;
  QDockWidget* sketchDock = nullptr;
  QTimer* sketchSolveTimer = nullptr;
  QPointer<QFrame> sketchCorner;
  QPointer<QLabel> sketchCornerName;
  SketchDoc sketchBaseline;       // the sketch after the last recorded act
  bool sketchSolving = false;     // one request about the sketch waits for the engine
  bool sketchSolveAgain = false;  // a solve was asked while one was out
  quint64 sketchEdits = 0;        // changes of the sketch on screen, counted to tell a solve's sketch from it
  // What the newest act left on screen, and the count of changes it stood at: its solve
  // answer places the pieces there too, so that a redo, done where no solve follows (in a
  // finished sketch), gives back the drawing solved and not as the act first left it.
  std::shared_ptr<SketchDoc> sketchActResult;
  quint64 sketchActEdits = 0;
  QString sketchSolverNote;
  QString sketchFilePath;
  QString sketchWrotePath;
  QString sketchStepPath;
  double sketchVolumeMm3 = -1;
  bool sketchSaving = false;  // a Save Sketch waits for the engine's answer
  std::vector<std::function<void(bool written)>> afterSketchSave;
  std::vector<std::function<void(bool written, const QString& why)>> saveOnceQuiet;
  SketchDoc sketchAtEntry;
  // The acts drawn in the sketch on screen since it was entered, by their ids.
  QList<quint64> sketchActs;
  bool featureRunning = false;
  QString featureMade;
  QString featureSaid;
  QPointer<EngineSession> sketchSession;
  QSet<int> sketchSessionIds;
  QJsonArray sketchSessionEntities;
  QString sketchFaceRefused;
  QString sketchFaceRefusal;
  QJsonObject keptProfile;
  QString keptProfileName;
  QString keptProfileFile;  // the sketch file that holds the kept profile; empty while none does
  bool keptProfileSaving = false;
  QString keptProfilePlace;
  bool keptProfileOnFace = false;
  // The finished sketch whose every piece Undo took back: no profile is kept, and Redo
  // may put its pieces back.
  QString keptEmptiedName;
  int sketchSolveSoonMs = 350;  // the solve-soon wait; tests shorten it
  // The Properties dock was put away for the open sketch, and comes back when it closes.
  bool PropertiesHiddenForSketch() const { return propertiesHiddenForSketch; }

 private:
  // Save Sketch with the solid it writes: the panel's pad, or none.
  bool SaveSketchWith(const SketchSolid& solid, QString& why);
  // Writes doc as the sketch name and runs the sketch verb on it; onScreen is the sketch
  // open on screen, whose state follows the save, and done hears the outcome.
  bool SaveSketchDoc(const SketchDoc& doc, const QString& name, const SketchSolid& solid, bool onScreen,
                     std::function<void(bool written, const QString& why)> done, QString& why);

  void BuildSketchCorner();
  void PlaceSketchCorner();
  void NoteSketchCorner();
  bool SolveSketchThroughDoor(QString& reason);
  void TookSketchDoorState(const EngineSession::Answer& answer);
  void EscapeSketch();
  // Without a part open, only for the part Extrude is about to open for it.
  bool KeepSketchAsProfile(QString& reason, bool withoutPart = false);
  // A sketch drawn in a project with no part open is kept as the first profile of a new
  // empty part, which is opened for it; false with the reason when that part does not start.
  bool KeepSketchOnANewPart(QString& why);
  // Asks "Unsaved Sketch" when drawn work would be lost; 0 Save Sketch, 1 Discard,
  // 2 Cancel, -1 nothing to ask.
  int AskUnsavedSketch();
  // A sketch started on a plane becomes an act with the first thing drawn in it: one left
  // empty leaves no act behind, nor any work to keep.
  bool sketchStartPending = false;
  SketchPlane sketchStartPlane = SketchPlane::XY;
  // When the person started it, which its act says rather than the time of that first
  // thing drawn.
  QDateTime sketchStartedAt;
  // A sketch left unfinished takes its acts with it: the newest acts of the history
  // that were drawn in it are dropped.
  void DropSketchActs();
  // Every change of the viewport's sketch as one act of the history; undo and redo put
  // a whole document back.
  void TookSketchEdit();
  // Puts doc in place of from, the sketch as the act left it: in the sketch on screen, or
  // in the finished sketch named name when that is the one the act was done on.
  void RestoreSketchDoc(const SketchDoc& from, const SketchDoc& doc, const QString& name);
  void RestoreFinishedSketch(const SketchDoc& doc, const QString& name);
  // A new sketch on a main plane, named name, or by the next free name when name is empty.
  void StartPlaneSketch(SketchPlane plane, const QString& name);
  // Starting a sketch is one act of the history, recorded before the first act drawn in
  // it: Undo takes the sketch, empty by then, off
  // the screen, or forgets it once finished and emptied; Redo starts it again.
  void RecordSketchStarted(SketchPlane plane);
  // Undo says the name the sketch had then, for Redo.
  bool UndoSketchStarted(QString& name);
  bool RedoSketchStarted(SketchPlane plane, const QString& name);
  QJsonObject ProfileOfSketch(const SketchDoc& doc, const QString& name) const;
  // A face sketch's session forgets what it holds, so the next solve sends it all.
  void ForgetSketchDoorHeld();
  bool FilletSketchWith(const QString& radiusText, QString& why);
  bool OnePickedSketchEntity(int& id, SketchPointMm& point, QString& why) const;
  bool EditSketch(const QString& name, const QStringList& args, const QJsonObject& op, QString& why,
                  const QStringList& files);
  // The whole sketch an edit answered, put in place of the one on screen.
  void TookSketchEditAnswer(const QString& name, const QJsonObject& document, const QString& said);
  bool propertiesHiddenForSketch = false;
  bool sketchOwnChange = false;
  bool sketchAsking = false;  // a sketch question is open
  // The sketch as the last save wrote it; unsaved work is judged against it.
  bool sketchSavedHeld = false;
  SketchDoc sketchSaved;
  QString sketchSessionName;

  SketchContext& window;
};
