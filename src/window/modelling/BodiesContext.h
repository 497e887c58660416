#pragma once

// What the bodies family sees of the window: the voice, the part in hand and its
// session, the viewport and the tool row, the hand's edit requests, the preview tools,
// the menu actions its context menu offers, the rigs of the project and the families it
// hands work to.
// ModellingAnswers answers it from the window; a test answers it with a fake.

#include "engine/EngineSession.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ColoursFamily;
class DirectFamily;
class DocumentsFamily;
class MoveFamily;
class ProjectFamily;
class QAction;
class QDockWidget;
class QJsonObject;
class QListWidget;
class QMainWindow;
class QTreeWidget;
class QWidget;
class SketchFamily;
class StepsFamily;
class TasksFamily;
class ToolRow;
class ViewportWidget;
class WindowEvents;
struct PartOnSession;
struct PreviewTool;

class BodiesContext {
 public:
  virtual ~BodiesContext() = default;

  // The window itself: the parent of the family's dialogs and forms.
  virtual QMainWindow& Host() = 0;
  virtual WindowEvents& Events() = 0;
  // Nobody is at the window (a script or a test drives it): no box waits for a person.
  virtual bool NobodyHere() const = 0;

  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual void ShowOnInfoLine(const QString& text) = 0;
  // The window's last word, which the next status refresh keeps over the part's readout.
  virtual void SetLastWord(const QString& text, bool warning) = 0;
  // The window's ProjectLoaded: what it shows has settled.
  virtual void NoteProjectLoaded() = 0;

  virtual ViewportWidget* Viewport() const = 0;
  virtual ToolRow* TheToolRow() = 0;
  virtual void AddToolRowService(const QString& name,
                                 std::function<bool(const QStringList& args, QString& why)> service) = 0;
  // True for the names of the tool row's feature buttons (exact case).
  virtual bool IsFeatureName(const QString& name) const = 0;

  virtual EngineSession* Session() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  virtual QString ProjectRoot() const = 0;
  // A part session for a new body: the one open, or an empty part started in the
  // project; false with why when neither can be had.
  virtual bool SessionForNewBody(QString& why) = 0;
  // An empty part of that name on a session of its own, in the tab in front.
  virtual void OpenEmptySession(const QString& folder, const QString& name) = 0;
  // The same, for a part that has a spec file and sketches of its own, which it keeps.
  virtual void OpenEmptySessionOf(const QString& folder, const QString& name, const QString& specFile,
                                  const QStringList& sketchFiles) = 0;
  // The spec loaded on the part session (tentative: as a preview, no step of its own);
  // taken runs once the session has taken it.
  virtual void LoadPartSpec(const QJsonObject& spec, bool tentative, std::function<void()> taken) = 0;
  // The next preview frames the part in the view.
  virtual void SetFrameOnPreview(bool frame) = 0;
  // The next preview leaves the view where the person put it, even where it is the
  // first part drawn in an empty view (a step done again).
  virtual void KeepViewOnPreview() = 0;

  // The hand's edit of the part in hand and what follows it.
  virtual void AskHandEdit(const QJsonObject& request, std::function<void(const QJsonObject& answer)> then) = 0;
  virtual void ClearHandRefusal() = 0;
  virtual void AskPartSpec(const std::function<void()>& then) = 0;
  virtual void AskPartPreview(const std::function<void()>& then = {}) = 0;
  virtual QString& HandStepTitle() = 0;
  // Said once the next preview and its subshapes are in.
  virtual void SayAfterPreview(const QString& sentence) = 0;
  // Carried by the next committed hand revision.
  virtual void SetRevisionNote(const QString& note) = 0;
  virtual void PushUserStep(const QString& title, bool absorbsActs, std::function<bool(QString&)> undo,
                            std::function<bool(QString&)> redo) = 0;

  // The picked edges: the first one, every one (the first first), and why a drawn edge
  // that is no edge of the part cannot be rounded (empty when none was drawn).
  virtual int PickedEdge() const = 0;
  virtual const QList<int>& PickedEdges() const = 0;
  virtual QString UnnamedEdgeSaid() const = 0;
  virtual void ForgetEdgePick() = 0;
  // The last fillet radius or chamfer distance given, trimmed.
  virtual QString RoundingRadiusText() const = 0;
  virtual bool SetRoundingRadius(const QString& text, QString& reason) = 0;

  virtual std::shared_ptr<PreviewTool> OpenPreviewTool(const QString& title, int minimumWidth) = 0;
  virtual void AddPreviewReport(const std::shared_ptr<PreviewTool>& tool, const QString& prefix) = 0;
  virtual void AddPreviewButtons(const std::shared_ptr<PreviewTool>& tool, const QString& prefix) = 0;
  virtual void PreviewToolChanged(const std::shared_ptr<PreviewTool>& tool) = 0;
  virtual bool PreviewToolCurrent(const std::shared_ptr<PreviewTool>& tool) const = 0;
  virtual int TakePreviewAnswer(const std::shared_ptr<PreviewTool>& tool, qint32 sent,
                                const EngineSession::Answer& answer) = 0;

  virtual void LengthFromText(const QString& text,
                              std::function<void(bool ok, double mm, const QString& sentence)> then) = 0;

  // What the context menu offers and reads.
  virtual QPointF LastContextPoint() const = 0;
  virtual QTreeWidget* ModelTree() const = 0;
  virtual QDockWidget* DetailsDock() const = 0;
  // The Properties panel's tree (null until built), and its heading rows brought up to
  // what it holds.
  virtual QTreeWidget* PropertiesTree() const = 0;
  virtual void NoteDetailsHead() = 0;
  virtual QAction* MenuItem(const QString& text) const = 0;
  virtual QAction* Command(const QString& id) const = 0;
  virtual QAction* FrameSelectionAction() const = 0;
  virtual QAction* StandardPartAction() const = 0;
  virtual QString ModeOn() const = 0;
  virtual QString EscapeNearest() = 0;
  virtual QWidget* MoveForm() const = 0;

  // The content browser's flat list, whose picked parts a new joint starts from.
  virtual QListWidget* ContentList() const = 0;
  virtual void Assemble(const QString& specPath, bool rig) = 0;

  // Where new files go, the files a rig edit works on and what it wrote.
  virtual QString WhereNewThingsGo() const = 0;
  virtual QString AskOpenFileName(const QString& title, const QString& start, const QString& filter) = 0;
  virtual bool ReopeningItems() const = 0;
  virtual void RunRig(const QString& specPath, bool local) = 0;

  virtual TasksFamily& tasks() = 0;
  virtual ColoursFamily& colours() = 0;
  virtual DirectFamily& direct() = 0;
  virtual MoveFamily& placing() = 0;
  virtual SketchFamily& sketch() = 0;
  virtual DocumentsFamily& docs() = 0;
  virtual StepsFamily& steps() = 0;
  virtual ProjectFamily& project() = 0;
};
