#pragma once

// What the part session sees of the window: the voice and the info line, the part in
// hand and the door its session is held by, the project's folder, the panels a new
// part clears, the requests that load a part, and the families a session's life
// reaches.

#include <QList>
#include <QString>

struct PartSubshape;
class DocumentsFamily;
class EngineSession;
class ProjectFamily;
class QJsonObject;
class QLabel;
class QMainWindow;
class QTreeWidget;
class SketchFamily;
class TimelineFamily;
class ViewportWidget;
struct PartOnSession;
template <typename T>
class QPointer;

class PartSessionContext {
 public:
  virtual ~PartSessionContext() = default;

  // ---- The window as the parent of the sessions, and the voice ----
  virtual QMainWindow& Host() = 0;
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual void ShowOnInfoLine(const QString& text) = 0;
  virtual QLabel* InfoLine() const = 0;
  // What was said or held last, which the status bar shows over the part summary.
  virtual QString& LastMessage() = 0;

  // ---- The part in hand and the door its session is held by ----
  virtual PartOnSession& PartInHand() = 0;
  virtual QPointer<EngineSession>& PartSessionDoor() = 0;
  virtual bool ExportBusy() const = 0;
  // The spec the part is opened from, loaded as that file holds the part.
  virtual void AskPartLoadOfFile(const QJsonObject& spec) = 0;
  // A spec the window holds and no file does, loaded with no step of its own: the part
  // stays as unsaved as it was.
  virtual void AskPartLoadHeld(const QJsonObject& spec) = 0;
  // The person's steps made on one session belong to the one that took its place on the tab.
  virtual void HandStepsOn(EngineSession* from, EngineSession* to) = 0;
  // A STEP file by its name in the session's folder.
  virtual void AskPartLoadStep(const QString& file) = 0;
  // The next preview frames the part in the viewport.
  virtual void FrameOnNextPreview() = 0;
  // The geometry row and the actions that follow the session's state.
  virtual void NoteKernelRow() = 0;
  // The status line told the selection again.
  virtual void RefreshStatus() = 0;
  // The part's faces, edges and vertices as the docks and the measure picks read them.
  virtual void KeepSubshapes(const QList<PartSubshape>& subshapes, const QString& name) = 0;

  // ---- The project's folder, the viewport and the panels ----
  virtual QString ProjectRoot() const = 0;
  virtual ViewportWidget* Viewport() const = 0;
  // The model tree as the docks built it; null before.
  virtual QTreeWidget* Outliner() const = 0;
  virtual void ShowStartPage(bool show) = 0;
  virtual void ShowSectionSheet(bool show) = 0;

  // ---- The families the part session speaks to ----
  virtual ProjectFamily& project() = 0;
  virtual DocumentsFamily& docs() = 0;
  virtual TimelineFamily& timeline() = 0;
  virtual SketchFamily& sketch() = 0;
};
