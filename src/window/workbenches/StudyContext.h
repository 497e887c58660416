#pragma once

// What StudyFamily sees of the main window, and nothing more. WorkbenchesAnswers answers
// it from the window; a test of the family may answer it with a small fake of its own.

#include "window/ToolRowService.h"

#include <QJsonValue>
#include <QString>

#include <functional>

class EngineSession;
struct FieldRecord;
struct PartOnSession;
struct PartSubshape;
class QByteArray;
class QDockWidget;
class QJsonObject;
class QLabel;
class QMainWindow;
class QTreeWidget;
class QVBoxLayout;
class QWidget;
class RecordDock;
class ResultPanel;
class ToolRow;
class ViewportWidget;
class Workspaces;
template <typename T>
class QList;

class StudyContext {
 public:
  virtual ~StudyContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual void SayEngine(const QString& text, bool warning) = 0;
  // The sentence names the person's own files and folders by these names, which the
  // info line keeps whole while it shows that sentence.
  virtual void NameOnInfoLine(const QString& sentence, const QStringList& names) = 0;
  // What the info line says now, as the window worded it.
  virtual QString& LastMessage() = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  // A study set-up file about to be written as the person edits it: kept as the last
  // open or save left it, so that the edit marks the project and Discard puts it back.
  virtual void KeepSetUpAsSaved(const QString& path, const QString& subject) = 0;
  // A study's result files about to be written by a solve, its record first: kept as the
  // last open or save left them, with no mark of their own, so that Discard takes the
  // solve back with the set-up it answered; result names it for the way out's question.
  virtual void KeepResultAsSaved(const QStringList& paths, const QString& result) = 0;
  // Whether the last open or save found no such file: a set-up that stands for none
  // (nothing chosen, or the sample's as shipped) is then what was saved.
  virtual bool SetUpNotThereAtSave(const QString& path) = 0;
  // Whether the part's own files hold what the last open or save left in them.
  virtual bool PartAsSaved(const QString& part) = 0;
  // A set-up file written anew that says what the last save said, in other words: it is
  // taken as saved, leaving no mark and nothing for Discard to put back.
  virtual void SetUpRewordedAsSaved(const QString& path) = 0;
  virtual bool SetUpChangedSinceSave(const QString& path) = 0;
  // Whether a result file beside a part is the project's: false only for a solve since
  // the last save in this window, which Discard would take back. A solve a window before
  // this one made and left (its quit asked nothing of it) is the project's now. True with
  // no project file, where nothing tells.
  virtual bool HeldAtTheLastSave(const QString& path) = 0;
  // A choice made in a part's study set-up that its spec cannot tell, as the project
  // keeps it under key (undefined when none is kept), and the choice kept (an undefined
  // or null one kept as none).
  virtual QJsonValue StudyChoiceKept(const QString& part, const QString& key) const = 0;
  virtual void KeepStudyChoice(const QString& part, const QString& key, const QJsonValue& choice) = 0;
  // The project's unsaved mark worked out again, after such a file was written.
  virtual void MarkChanged() = 0;
  // A refusal still on the info line goes: the act after it was done.
  virtual void DropRefusal() = 0;
  // A set-up edit the person made of one value (foldsWith), as a step of the window's
  // Undo and Redo: edits of that value in a row, moments apart, are one step. setUpOf
  // names the set-up it edits, as StepsFamily::SetUpKey says it; sets, from and to the
  // one value it changes and that value before and after (empty when it does not say).
  virtual void PushUserStep(const QString& foldsWith, const QString& title, std::function<bool(QString&)> undo,
                            std::function<bool(QString&)> redo, const QString& setUpOf, const QString& sets,
                            const QString& from, const QString& to) = 0;
  virtual void ShowOnInfoLine(const QString& text) = 0;
  virtual ViewportWidget* Viewport() const = 0;
  virtual Workspaces* TheWorkspaces() const = 0;
  // The tool row only when already made; never makes it.
  virtual ToolRow* ToolRowMade() const = 0;
  virtual void AddToolRowService(const QString& name, ToolRowService service) = 0;
  // The Kesk command line's path; empty when it is not beside the window.
  virtual QString EnginePath() const = 0;
  virtual EngineSession* Session() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  virtual const QJsonObject& PartSpec() const = 0;
  virtual const QList<PartSubshape>& Subshapes() const = 0;
  // The model tree; null until built.
  virtual QTreeWidget* ModelTree() const = 0;
  // The tool row told that what is open has changed.
  virtual void NoteToolRow() = 0;
  // The info line under the centre column, where the toolbar explains its buttons.
  virtual QLabel* InfoLine() const = 0;
  // The result strip under the viewport noted after a study changed what it shows.
  virtual void NoteResultStrip() = 0;
  // Shows text on the info line and keeps it as the window's last message.
  virtual void KeepOnInfoLine(const QString& text) = 0;
  virtual void ShowViewportPage() = 0;
  // The kind of the document whose tab is in front ("part", "drawing"); empty with none.
  virtual QString DocumentInFrontKind() const = 0;
  // A field column put away by the workspace in front, drawn when its study's workspace
  // is next applied.
  virtual void PutTheFieldAway(int column) = 0;
  // The column put away so, while the field is still the one read; -1 with none.
  virtual int FieldPutAwayColumn() const = 0;
  // The part in hand exported as it now stands, then; busy while an export runs. The
  // study wants the file for its own use: a part unchanged since its file says nothing.
  virtual bool ExportBusy() const = 0;
  virtual void ExportHandPartForUse(std::function<void(const QString& stepPath)> then) = 0;
  virtual bool SetPartField(const QString& field, const QString& value, QString& reason) = 0;
  // A spec's bytes as the window stamps them, so that two stamps compare.
  virtual QByteArray SpecBytes(const QJsonObject& spec) const = 0;
  virtual QString PickMarkNow() const = 0;
  // The result field drawn on the part, and the column shown (-1 none); the probe,
  // the strip and the viewport's readouts read them too.
  virtual FieldRecord& ShownField() = 0;
  virtual int& ShownFieldColumn() = 0;
  virtual void SetProbeYield(double mpa) = 0;
  // Which revision of its part a result's step is, for the Result panel; empty if none.
  virtual QString RevisionSaid(const QString& stepSha256) const = 0;
  // A drawn solver mesh kept as an undoable user step.
  virtual void NoteMeshStep(const FieldRecord& mesh) = 0;
  // The Results dock at the bottom (null before the docks are built), the Result panel
  // (made when first reached) and its dock shown.
  virtual RecordDock* ResultsDock() const = 0;
  virtual ResultPanel* TheResultPanel() = 0;
  // Raised over the tab in front, or only shown as a tab beside it.
  virtual void ShowResultPanel(bool raise) = 0;
  // The Simulation or Thermal dock, and the panel a study's entries look for.
  virtual QDockWidget* StudyDock(bool thermal) const = 0;
  virtual QWidget* StudyPanelOf(bool thermal) const = 0;
  virtual QList<QDockWidget*> Panels() const = 0;
  virtual void ShowMaterialsSheet(bool show) = 0;
  // The centre column's layout, where strips stand under the viewport.
  virtual QVBoxLayout* CentreLayout() const = 0;
  // Nobody is at the window to answer a question; a written file shown to the person,
  // false when no viewer opened it.
  virtual bool NobodyHere() const = 0;
  virtual bool ViewFile(const QString& path) = 0;
  // The SLM hub gives way to a page brought forward.
  virtual void LeaveSlmHub() = 0;
  // Works the subject out again and has the tool row and the workspace follow it.
  virtual void NoteSubjectNow() = 0;
  // A stress study solved from its panel left this record; an open sample whose answer it
  // is takes it as it takes its own run's (said: what the solve said when it did not answer).
  virtual void NoteStudyAnswer(const QString& recordPath, bool answered, const QStringList& mismatches,
                               const QString& said) = 0;
  // The stress record shown now and whether it is out of date beside the part and set-up
  // in hand: a sample whose answer it is says so beside its Solve.
  virtual void NoteStudyRecordOutOfDate(const QString& recordPath, bool outOfDate) = 0;
};
