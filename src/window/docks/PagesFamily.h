#pragma once

// The centre pages: the record pages of the centre stack and their table (each page
// keeps its place from the start, its sheet, Back row and doors made when first
// reached), showing and leaving them, the pages made on first use (verify, source,
// review), the materials sheet, the document sheet, and what the middle shows put into
// words.

#include "common/LazyPanel.h"
#include "window/CentreStack.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class CadCamSheet;
class CadDraftSheet;
class DocumentSheet;
class ImportSheet;
class MaterialsSheet;
class PagesContext;
class QHBoxLayout;
class QWidget;
class RecordDoors;
class ReviewPage;
class SheetMetalPage;
class SourceView;

class PagesFamily : public QObject {
  Q_OBJECT

 public:
  explicit PagesFamily(PagesContext& window);
  ~PagesFamily() override;

  // The record pages after the viewport, in stack order, then the SLM hub's place and
  // the assist page's holder; the stack and the viewport are there already.
  void BuildRecordPages();

  // ---- Showing and leaving ----
  void ShowPage(CentrePage& page, bool show, bool leaveHub);
  bool PageShowing(const CentrePage& page) const;
  void ShowStartPage(bool show);
  void ShowViewportPage();
  void ShowSectionSheet(bool show);
  void ShowFirstRunPage(bool show);
  bool FirstRunShowing() const;
  void ShowSpecEditor(bool show);
  bool SpecEditorShowing() const;
  bool AssistShowing() const;
  void ShowVerifyPage(bool show);
  bool VerifyPageShowing() const;
  void ShowSourcePage(bool show);
  bool SourcePageShowing() const;
  // The file as read-only text on the source page, at the field when one is named.
  void ShowSourceOf(const QString& path, const QString& fieldPath);
  void ShowReviewPage(bool show);
  bool ReviewPageShowing() const;
  void ReviewDirectory(const QString& folder);
  void ReviewDialog();
  void ShowDocumentSheet();
  void DocumentDialog();
  bool OnHomePage() const;
  bool OnAMediaPage() const;
  // The workspaces whose own page the record page in the middle is, each record being
  // the work of one (a film's of Media, a drawing's or a milling program's of Model, a
  // rig run's of Motion); empty while the middle shows no such record: the view, Home, or
  // a page of no one workspace's work (materials, connections, the assistant's pages).
  QStringList WorkspacesOfThePageInFront() const;
  QString CentreSaid() const;
  void ShowMediaSheet(bool show);
  bool MediaSheetShowing() const;
  void ShowRelationsSheet(bool show);
  bool RelationsSheetShowing() const;
  void ShowRouteSheet(bool show);
  bool RouteSheetShowing() const;
  void ShowPhysicsSheet(bool show);
  bool PhysicsSheetShowing() const;
  void ShowAssemblySheet(bool show);
  bool AssemblySheetShowing() const;
  void ShowMeasureSheet(bool show);
  bool MeasureSheetShowing() const;
  void ShowVideoStillSheet(bool show);
  bool VideoStillSheetShowing() const;
  void ShowVideoCutSheet(bool show);
  bool VideoCutSheetShowing() const;
  void ShowPartBuildSheet(bool show);
  bool PartBuildSheetShowing() const;
  void ShowCadCamSheet(bool show);
  bool CadCamSheetShowing() const;
  void ShowCadSurfaceSheet(bool show);
  bool CadSurfaceSheetShowing() const;
  void ShowDrawingSheetPage(bool show);
  bool DrawingSheetPageShowing() const;
  void ShowSheetMetalPage(bool show);
  bool SheetMetalPageShowing() const;
  void ShowCadBuildPage(bool show);
  bool CadBuildPageShowing() const;
  void ShowSensitivityPage(bool show);
  bool SensitivityPageShowing() const;
  void ShowCadSectionPage(bool show);
  bool CadSectionPageShowing() const;
  void ShowCadDraftSheet(bool show);
  bool CadDraftSheetShowing() const;
  void ShowSweepSheet(bool show);
  bool SweepSheetShowing() const;
  void ShowImportSheet(bool show);
  bool ImportSheetShowing() const;
  void ShowMaterialsSheet(bool show);
  bool MaterialsSheetShowing() const;
  // The study and thermal sheets are pages of the Results dock, not of the centre.
  bool StudySheetShowing() const;
  bool ThermalSheetShowing() const;
  bool RecordDockShowing() const;
  // A result read back as a project opens is shown beside the tab the person left in
  // front (raise false); a solve brings its summary forward.
  void ShowResultPanel(bool raise = true);
  QSize ViewportRoom() const;

  // ---- The record pages ----
  // A record page: the sheet over a Back row, with the doors when asked; the Back
  // button calls leave. Returns the page's index in the stack.
  int AddRecordPage(QWidget* sheet, const QString& backName, const QString& backId, bool withDoors,
                    const std::function<void()>& leave);
  RecordDoors* AddDoors(QWidget* row, QHBoxLayout* rowLayout, QWidget* sheet);
  // A page whose sheet comes later, made in holder: its title and that no record is
  // open, over the Back row.
  QWidget* PendingSheet(QWidget* holder, const QString& title, const QString& infoName);
  // "CadSectionBackButton" gives "cad-section": the word the page's hand ids start with.
  static QString RecordPageWord(const QString& backName);
  // The page's own sheet, made in holder; null while it is pending.
  QWidget* OwnRecordSheet(CentrePage PagesFamily::*page, QWidget* holder);
  // The materials sheet is made the first time its page comes to the front (it asks the
  // engine for the library as it is made), into the holder that keeps its place.
  MaterialsSheet* MadeMaterialsSheet();

  CentrePage sectionPage, importPage, mediaPage, materialsPage, relationsPage, routePage, physicsPage,
      assemblyPage, measurePage, videoStillPage, videoCutPage, partBuildPage, cadCamPage, cadSurfacePage,
      cadDraftPage, drawingSheetPage, sheetMetalPage, cadBuildPage, sensitivityPage, cadSectionPage,
      sweepPage, slmHubPage, assistPage, firstRunPage, specPage, verifyPage, sourcePage, reviewPage;
  LazyPanel<ImportSheet> importSheet;
  // Part result sheets: the real sheets that take their places in the page table.
  LazyPanel<CadCamSheet> cadCamSheet;
  LazyPanel<CadDraftSheet> cadDraftSheet;
  LazyPanel<SheetMetalPage> sheetMetalSheet;
  MaterialsSheet* materialsSheet = nullptr;
  QWidget* materialsHolder = nullptr;
  QPointer<DocumentSheet> documentSheet;
  SourceView* sourceView = nullptr;  // made with the source page, on first use
  // The review page, made on first use, and the directory it reviews, against which the
  // records of its findings are resolved.
  ReviewPage* reviewSheet = nullptr;
  QString reviewedDirectory;
  // The folder chooser of Review Results...; tests answer in its place.
  std::function<QString(const QString& caption, const QString& start)> askReviewFolder;

 private:
  PagesContext& window;
};
