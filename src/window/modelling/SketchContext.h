#pragma once

// What SketchFamily sees of the main window, and nothing more. ModellingAnswers answers
// it from the window; a test of the family may answer it with a small fake of its own.

#include "window/ToolRowService.h"

#include <QString>
#include <QStringList>

#include <functional>

class EngineSession;
class History;
struct PartOnSession;
struct PartSubshape;
class Project;
class QAction;
class QDockWidget;
class QJsonObject;
class QMainWindow;
class QTreeWidget;
class QVBoxLayout;
class TimelineFamily;
class ToolRow;
class ToolbarFamily;
class ViewportWidget;
class WindowEvents;
template <typename T>
class QPointer;

class SketchContext {
 public:
  virtual ~SketchContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual ViewportWidget* Viewport() const = 0;
  virtual History* TheHistory() const = 0;
  // The tool row, made when first reached.
  virtual ToolRow* TheToolRow() = 0;
  virtual void AddToolRowService(const QString& name, ToolRowService service) = 0;
  virtual EngineSession* Session() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  virtual QString ProjectRoot() const = 0;
  virtual Project& WorkingSet() = 0;
  // The sketch files, as absolute paths, that the project's other parts hold: those of the
  // parts behind other tabs and those the project lists under parts not in hand.
  virtual QStringList SketchFilesOfOtherParts() = 0;
  virtual const QList<PartSubshape>& Subshapes() const = 0;
  // A produced file kept in the project as an undoable item; not while the project's
  // items are being reopened.
  virtual bool ReopeningItems() const = 0;
  virtual void RememberProduced(const QString& name, const QString& kind, const QString& path,
                                const QString& spec, const QString& record, const QString& solid,
                                const QString& producedBy, const QString& engine, const QString& wrote,
                                const QString& whyKept) = 0;
  // The window's followers told that the project's files have changed.
  virtual void NoteProjectLoaded() = 0;
  // The model tree; null until built.
  virtual QTreeWidget* ModelTree() const = 0;
  virtual void ShowStartPage(bool show) = 0;
  // The tool row told that what is open has changed.
  virtual void NoteToolRow() = 0;
  // The file to open asked of the person the way the menus ask it (title, start folder,
  // filter); empty when cancelled.
  virtual QString AskOpenFileName(const QString& title, const QString& start, const QString& filter) = 0;
  virtual bool KeptProfileInHand() const = 0;
  virtual bool ExtrudeSketch(QString& reason, bool cut, const QString& first, const QString& second) = 0;
  virtual TimelineFamily& timeline() = 0;
  // Pages, docks, menus and commands of the window that sketch mode shows, hides or
  // names afresh.
  virtual void ShowSectionSheet(bool show) = 0;
  virtual QDockWidget* DetailsDock() const = 0;
  virtual QAction* ExtrudeAction(bool cut) const = 0;
  virtual QAction* MenuItem(const QString& text) const = 0;
  virtual void NoteSketchClose(bool open) = 0;
  virtual void NoteCommands() = 0;
  // The dimension box over a sketch dimension: a new one of kind, or the figure at index.
  virtual bool OpenDimensionBox(const QString& kind, QString& why) = 0;
  virtual bool OpenFigureBox(int index, QString& reason) = 0;
  // The project's unsaved mark worked out again, and a sketch's part opened padded.
  virtual void MarkChanged() = 0;
  virtual void OpenPaddedSketchOnKernel(const QString& sketch, double heightMm) = 0;
  // An empty part of the project opened on a new part session, under the next free name.
  virtual void OpenEmptyPartInProject() = 0;
  // The part in hand started again on its tab when no file holds it and its session
  // stopped; false, with nothing done, otherwise.
  virtual bool StartStoppedPartAgain() = 0;
  // The document in front that an act would change, in words; empty when it may.
  virtual QString ActsOnDocumentInFront() const = 0;
  // The part session: its vertex picked (-1 none), the part shown in the panels, and a
  // session closed, at once or by the event loop.
  virtual int PickedVertex() const = 0;
  virtual void ShowHandInPanels() = 0;
  virtual void CloseDoor(QPointer<EngineSession>& door, bool now) = 0;
  // A typed length in mm: a plain number at once, any other text read by the engine.
  virtual void LengthFromText(const QString& text,
                              std::function<void(bool ok, double mm, const QString& sentence)> then) = 0;
  // The answers a test puts in place of the window's questions; each empty when unset.
  virtual std::function<bool(const QString& title, const QString& label, const QStringList& items,
                             QString& chosen)>
  AskItem() const = 0;
  virtual std::function<bool(const QString& title, const QString& label, QString& typed)> AskText() const = 0;
  // The main toolbar, which the selection, move and layer commands keep in step (its
  // refresh, its table of commands, the snaps and the selection filter it shows).
  virtual ToolbarFamily& toolbar() = 0;
  // The centre column's layout, where strips stand under the viewport.
  virtual QVBoxLayout* CentreLayout() const = 0;
  // The part session's chain: an answer or a refusal of a hand edit taken, then the spec
  // and the preview asked for again.
  virtual void TookHandAnswer(const QJsonObject& answer, bool stepped = true) = 0;
  virtual void TookHandRefusal(const QString& reason) = 0;
  virtual void AskPartSpec(const std::function<void()>& then) = 0;
  virtual void AskPartPreview(const std::function<void()>& then = {}) = 0;
  // The window's own signals, which the family follows.
  virtual WindowEvents& Events() = 0;
};
