#pragma once

// What the record openers see of the window: the voice, the pages their sheets stand
// on and how each is brought forward, the panels a study or an assembly is shown in,
// and the families a record's opening tells.

#include <QString>

class CadCamSheet;
class CadDraftSheet;
class DocumentsFamily;
class MediaPanel;
class MediaStripFamily;
class ProjectFamily;
class QDockWidget;
class QMainWindow;
class QTreeWidget;
class ResultPanel;
class SheetMetalPage;
class StudyFamily;
class ViewportWidget;
struct FieldRecord;

class RecordOpenersContext {
 public:
  virtual ~RecordOpenersContext() = default;

  // The window as the file dialogs' parent.
  virtual QMainWindow& Host() = 0;
  virtual void SayEngine(const QString& text, bool warning) = 0;
  // Says text of a record shown on page: it leaves the line when the page is left.
  virtual void SayOfPage(const QString& text, QWidget* page) = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual QString ProjectRoot() const = 0;

  // What a study, an assembly or a media file is shown in; each null until built.
  virtual ViewportWidget* Viewport() const = 0;
  virtual QTreeWidget* ModelTree() const = 0;
  virtual QTreeWidget* PropertiesTree() const = 0;
  virtual ResultPanel* TheResultPanel() = 0;
  // raise false leaves the tab in front of the panel's group as it stands.
  virtual void ShowResultPanel(bool raise) = 0;
  virtual FieldRecord& ShownField() = 0;
  virtual void SetProbeYield(double mpa) = 0;
  virtual QString RevisionSaid(const QString& stepSha256) const = 0;
  virtual MediaPanel* TheMediaPanel() = 0;
  virtual QDockWidget* MediaDock() const = 0;

  // The record pages the window keeps itself, made when first reached.
  virtual CadCamSheet* TheCadCamSheet() = 0;
  virtual CadDraftSheet* TheCadDraftSheet() = 0;
  virtual SheetMetalPage* TheSheetMetalSheet() = 0;

  // Each record page brought forward or left.
  virtual void ShowStartPage(bool show) = 0;
  virtual void ShowSectionSheet(bool show) = 0;
  virtual void ShowMeasureSheet(bool show) = 0;
  virtual void ShowPartBuildSheet(bool show) = 0;
  virtual void ShowCadCamSheet(bool show) = 0;
  virtual void ShowCadSurfaceSheet(bool show) = 0;
  virtual void ShowCadDraftSheet(bool show) = 0;
  virtual void ShowDrawingSheetPage(bool show) = 0;
  virtual void ShowSheetMetalPage(bool show) = 0;
  virtual void ShowCadBuildPage(bool show) = 0;
  virtual void ShowSensitivityPage(bool show) = 0;
  virtual void ShowCadSectionPage(bool show) = 0;
  virtual void ShowPhysicsSheet(bool show) = 0;
  virtual void ShowVideoStillSheet(bool show) = 0;
  virtual void ShowVideoCutSheet(bool show) = 0;
  virtual void ShowSweepSheet(bool show) = 0;
  virtual void ShowRouteSheet(bool show) = 0;
  virtual void ShowAssemblySheet(bool show) = 0;
  virtual void ShowMediaSheet(bool show) = 0;

  // The record doors pointed at the file opened last.
  virtual void NoteRecordOpen(const QString& path) = 0;
  // The workspace named put in place, as the workspace row does.
  virtual void SetWorkspace(const QString& name) = 0;
  // True while a project being opened brings its items back in their tabs.
  virtual bool ReopeningProject() const = 0;
  // The solid that sections, patterns and drawings work on (empty when none), and the
  // window told of another.
  virtual QString OpenPath() const = 0;
  virtual void NoteWhatIsOpen(const QString& path, const QString& whyNone) = 0;
  // The records outside the kind table, opened by the families that show them.
  virtual void OpenRenderRecordFile(const QString& path) = 0;
  virtual void OpenMeshRecordFile(const QString& path) = 0;

  // The families an opening speaks to.
  virtual DocumentsFamily& docs() = 0;
  virtual StudyFamily& study() = 0;
  virtual ProjectFamily& project() = 0;
  virtual MediaStripFamily& strip() = 0;
};
