#pragma once

// What CamFamily sees of the main window, and nothing more. WorkbenchesAnswers answers
// it from the window; a test of the family may answer it with a small fake of its own.

#include "window/documents/RunTie.h"

#include <QString>

class CadCamSheet;
struct PartSubshape;
class QDockWidget;
class QMainWindow;
class ViewportWidget;
class Workspaces;
template <typename T>
class QList;

class CamContext {
 public:
  virtual ~CamContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual void SayEngine(const QString& text, bool warning) = 0;
  // The info line's last sentence, which the status refresh shows again until it is cleared.
  virtual QString& LastMessage() = 0;
  // Takes the line off the info line and off every tab set aside that would bring it back.
  virtual void ForgetRunLine(const QString& line) = 0;
  virtual void RefreshStatus() = 0;
  virtual ViewportWidget* Viewport() const = 0;
  virtual Workspaces* TheWorkspaces() const = 0;
  virtual QString OpenPath() const = 0;
  // The part in this file as the window holds it, in hand or in its tab behind another:
  // its overall size as Properties gives it (false when nothing has measured it), and
  // whether it has changed since the file was written.
  virtual bool PartSizeOf(const QString& part, double (&sizeMm)[3]) const = 0;
  virtual bool PartChangedSince(const QString& part) const = 0;
  // Brings forward the tab behind the one in front that holds this part; true when it is
  // in front now or no tab behind holds it, false with why when the tab in front could
  // not be left.
  virtual bool BringPartTabForward(const QString& part, QString& why) = 0;
  virtual const QList<PartSubshape>& Subshapes() const = 0;
  // The part session's edge number picked; -1 when none.
  virtual int PickedEdge() const = 0;
  // The plan dock, beside which the CAM dock opens; null until built.
  virtual QDockWidget* PlanDockWidget() const = 0;
  // The most a panel opened alone in the right column may take and leave the view its
  // share of a narrow screen; -1 on a screen that holds the window as built.
  virtual int RightColumnWithinShare() const = 0;
  // The CAM record page's sheet, made when first reached.
  virtual CadCamSheet* TheCadCamSheet() = 0;
  // The milling record read onto that sheet, brought forward with its Back button; the
  // job's program is left as it is.
  virtual void ShowMillingRecordPage(const QString& path) = 0;
  // The document tab in front (0 with none), and a document marked busy while a run
  // works on it.
  virtual int DocumentInFrontId() const = 0;
  // The kind of the document in front ("part", "scan", "drawing", ...); empty with Home.
  virtual QString DocumentInFrontKind() const = 0;
  // The title its tab shows; empty with Home.
  virtual QString DocumentInFrontTitle() const = 0;
  virtual void DocumentBusy(int id, bool busy, const QString& what) = 0;
  // A produced file kept in the project as an undoable item; not while the project's
  // items are being reopened.
  virtual bool ReopeningItems() const = 0;
  // The window start-up made its main window, which gives back the last session.
  virtual bool RemembersLast() const = 0;
  virtual void RememberProduced(const QString& name, const QString& kind, const QString& path,
                                const QString& spec, const QString& record, const QString& solid,
                                const QString& producedBy, const QString& engine, const QString& wrote,
                                const QString& whyKept) = 0;
  // The window's followers told that the project's files have changed.
  virtual void NoteProjectLoaded() = 0;
  // The project a milling run begins in, whether it is open still, and the line of a
  // run whose project was left, said in Messages alone.
  virtual RunTie TieARun() = 0;
  virtual bool StillTied(const RunTie& tie) = 0;
  virtual void SayOfTheProjectLeft(const RunTie& tie, const QString& line, bool warning) = 0;
};
