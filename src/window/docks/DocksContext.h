#pragma once

// What the docks' handlers, the model tree's eye column, the Properties' edits, the
// dock fit, the media page and the viewport's handlers ask of the window.

#include "window/documents/RunTie.h"

#include <QStringList>
#include <QtGlobal>

class EngineSession;
class MacroRecorder;
class MediaStripFamily;
class QDockWidget;
class QJsonObject;
class QMainWindow;
class QRect;
class QString;
class QTreeWidget;
class ResultPanel;
class StudyFamily;
class ViewportWidget;
class Workspaces;
struct FieldRecord;
struct PartSubshape;
template <typename T>
class QList;

class DocksContext {
 public:
  virtual ~DocksContext() = default;

  // The window whose docks are tabbed, fitted and looked up by name.
  virtual QMainWindow& Host() = 0;
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual void ShowOnInfoLine(const QString& text) = 0;
  // Puts text on the info line in place of the last message, so that the status refresh
  // keeps it there.
  virtual void HoldOnInfoLine(const QString& text) = 0;
  // The names of the person's own files in a sentence, kept whole on the info line.
  virtual void NameOnInfoLine(const QString& sentence, const QStringList& names) = 0;
  // The open project's folder; empty when none is open.
  virtual QString ProjectRoot() const = 0;
  virtual void RefreshStatus() = 0;
  virtual ViewportWidget* Viewport() const = 0;
  virtual Workspaces* TheWorkspaces() const = 0;
  virtual EngineSession* Session() const = 0;
  virtual MacroRecorder* Recorder() const = 0;
  virtual QTreeWidget* ModelTree() const = 0;
  virtual QList<QDockWidget*> Panels() const = 0;
  virtual QString CurrentWorkspace() const = 0;
  virtual StudyFamily& study() = 0;
  virtual MediaStripFamily& strip() = 0;
  // The project a media run begins in, whether it is open still, and the line of a run
  // whose project was left, said in Messages alone.
  virtual RunTie TieARun() = 0;
  virtual bool StillTied(const RunTie& tie) = 0;
  virtual void SayOfTheProjectLeft(const RunTie& tie, const QString& line, bool warning) = 0;

  // ---- The model tree and the Properties ----
  // The model tree the window's other parts reach, given when it is wired.
  virtual void SetModelTree(QTreeWidget* tree) = 0;
  // The Properties tree; null before it is built.
  virtual QTreeWidget* PropertiesTree() const = 0;
  // Held while the Properties are filled, so that their own rows are not taken for edits.
  virtual bool& FillingDetails() = 0;
  virtual bool DetailsHeadRunning() const = 0;
  virtual void NoteDetailsHead() = 0;
  virtual bool PropertiesShowFeature() const = 0;
  virtual bool DetailsShowFeature() const = 0;
  virtual void ShowHandDetails() = 0;
  virtual void NoteSubject(const QString& text, const QString& source) = 0;
  virtual void NoteSubjectNow() = 0;
  virtual bool SetPartField(const QString& field, const QString& value, QString& reason) = 0;
  virtual bool SetRoundingRadius(const QString& text, QString& reason) = 0;
  virtual void TookHandRefusal(const QString& reason) = 0;
  // Fits the window to its screen once more, after a dock was tabbed away.
  virtual void FitWindowOnce() = 0;

  // ---- The viewport's picks ----
  virtual const QList<PartSubshape>& Subshapes() const = 0;
  // The name of the part in hand.
  virtual QString HandPartName() const = 0;
  virtual void SetPickedVertex(int vertex) = 0;
  // What the status bar said or held last.
  virtual QString& LastMessage() = 0;
  virtual QString& ProbeText() = 0;
  virtual void SayCursorSlot() = 0;
  virtual FieldRecord& ShownField() = 0;
  virtual int& ShownFieldColumn() = 0;
  // The yield of the result probe's local factor of safety, 0 when unknown.
  virtual double ProbeYield() const = 0;
  virtual ResultPanel* TheResultPanel() = 0;
  virtual void ShowHandInPanels() = 0;
  virtual void ShowPartInPanels(const QString& name) = 0;
  virtual void NoteToolRow() = 0;
  virtual void ForgetEdgePick() = 0;
  virtual void ViewportVerdictArrived(bool canDraw) = 0;
  virtual void TookEdgePick(int edge, bool nearEdge, const QString& kind) = 0;
  virtual void TookRegionPick(const QRect& rect, const QList<int>& faces) = 0;
  virtual bool TookMeasurePick(const PartSubshape& subshape, bool alt) = 0;
  virtual bool PlaceBody(const QJsonObject& node, QString& reason) = 0;
  virtual void SayWherePlaced(const QJsonObject& node) = 0;
};
