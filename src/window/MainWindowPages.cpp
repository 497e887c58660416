#include "window/AssistFamily.h"
#include "window/MainWindow.h"
#include "window/VoiceFamily.h"
#include "window/DocksFamily.h"
#include "window/BodiesFamily.h"
#include "window/RecordOpenersFamily.h"
#include "window/ReadoutsFamily.h"
#include "window/DocumentsFamily.h"
#include "window/FirstRunFamily.h"
#include "window/GuideFamily.h"
#include "window/ProjectLifeFamily.h"
#include "window/RecordDoorsFamily.h"
#include "window/SketchFamily.h"
#include "window/TryStripFamily.h"
#include "window/ProjectFamily.h"
#include "window/StudyFamily.h"
#include "window/TimelineFamily.h"

#include "window/SlmHubFamily.h"

#include "studies/RecordDock.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"

#include "common/AfterFirstPaint.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "hand/ModelHand.h"
#include "help/FirstRunPage.h"
#include "media/MediaSheet.h"  // mediapage family
#include "sheets/CadCamSheet.h"
#include "sheets/CadDraftSheet.h"
#include "sheets/DocumentSheet.h"
#include "sheets/ImportSheet.h"
#include "sheets/MaterialsSheet.h"
#include "sheets/RelationsSheet.h"
#include "sheets/ReviewPage.h"  // review family
#include "sheets/SheetMetalPage.h"
#include "sheets/SheetRows.h"
// drawing: the record pages the openers fill
#include "sheets/CadBuildPage.h"
#include "sheets/CadSectionPage.h"
#include "sheets/CadSurfaceSheet.h"
#include "sheets/DrawingSheetPage.h"
#include "sheets/MeasureSheet.h"
#include "sheets/PartBuildSheet.h"
#include "sheets/SectionView.h"
#include "sheets/SensitivityPage.h"
// asmroute: the assembly and route record pages
#include "sheets/AssemblySheet.h"
#include "sheets/RouteSheet.h"
// sweep family: the sweep record page
#include "sheets/SweepSheet.h"
// video
#include "sheets/VideoCutSheet.h"
#include "sheets/VideoStillSheet.h"
#include "viewport/ViewportWidget.h"
#include "project/RecordDoors.h"
#include "project/SourceView.h"
#include "common/AfterFirstPaint.h"
#include "window/PointFinder.h"
#include "window/OneLayoutPass.h"
#include "window/RecordDigests.h"
// verify family
#include "sheets/VerifyPage.h"

#include <QAbstractButton>
#include <QColor>
#include <QDockWidget>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// The record pages past the materials page, in stack order, whose sheets are made by
// later parts of the window. Each is listed with the Back button's object name and the
// page's title.
struct PendingPage {
  const char* backName;
  const char* title;
  CentrePage MainWindow::*page;
};

// Under the program's style sheet, moving a filled sheet to another parent restyles
// every widget it holds, and polishes again each one polished already: a record page's
// sheet is made in the holder it is shown in, which the stack holds from the start.
QWidget* NewRecordPageHolder(QStackedWidget* stack) {
  auto* page = new QWidget(stack);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return page;
}

}  // namespace

QString MainWindow::RecordPageWord(const QString& backName) {
  static const QRegularExpression kJoint(QStringLiteral("(?<=[a-z0-9])(?=[A-Z])"));
  QString word = backName;
  word.remove(QStringLiteral("BackButton"), Qt::CaseSensitive);
  word.replace(kJoint, QStringLiteral("-"));
  return word.toLower();
}

QWidget* MainWindow::PendingSheet(QWidget* holder, const QString& title, const QString& infoName) {
  auto* sheet = new QWidget(holder);
  auto* layout = new QVBoxLayout(sheet);
  layout->setContentsMargins(24, 20, 24, 12);
  layout->setSpacing(8);
  auto* heading = new QLabel(title, sheet);
  heading->setStyleSheet(QStringLiteral("font-size: 16px; color: %1;").arg(QColor(0xff, 0xff, 0xff).name()));
  layout->addWidget(heading);
  auto* info = new QLabel(QStringLiteral("No record is open on this page."), sheet);
  info->setObjectName(infoName);
  info->setTextFormat(Qt::PlainText);
  info->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(0x8a, 0x8f, 0x98).name()));
  info->setProperty("idle", info->text());
  layout->addWidget(info);
  layout->addStretch(1);
  return sheet;
}

namespace {

// A page's sheet, kept where the window reaches it.
template <typename Sheet>
QWidget* KeepSheet(LazyPanel<Sheet>& member, Sheet* sheet) {
  member = sheet;
  return sheet;
}

}  // namespace

QWidget* MainWindow::OwnRecordSheet(CentrePage MainWindow::*page, QWidget* holder) {
  if (page == &MainWindow::cadCamPage) return KeepSheet(cadCamSheet, new CadCamSheet(holder));
  if (page == &MainWindow::cadDraftPage) return KeepSheet(cadDraftSheet, new CadDraftSheet(holder));
  if (page == &MainWindow::sheetMetalPage) return KeepSheet(sheetMetalSheet, new SheetMetalPage(holder));
  if (page == &MainWindow::drawingSheetPage) {
    auto* sheet = new DrawingSheetPage(holder);
    // A drawing is exported into the project, not wherever the program was started.
    sheet->SetExportFolder([this] { return project().FileDialogFolder(); });
    return KeepSheet(openers().drawingSheet, sheet);
  }
  if (page == &MainWindow::measurePage) return KeepSheet(openers().measureSheet, new MeasureSheet(holder));
  if (page == &MainWindow::partBuildPage) return KeepSheet(openers().partBuildSheet, new PartBuildSheet(holder));
  if (page == &MainWindow::cadSurfacePage) return KeepSheet(openers().cadSurfaceSheet, new CadSurfaceSheet(holder));
  if (page == &MainWindow::cadBuildPage) return KeepSheet(openers().cadBuildSheet, new CadBuildPage(holder));
  if (page == &MainWindow::sensitivityPage) return KeepSheet(openers().sensitivitySheet, new SensitivityPage(holder));
  if (page == &MainWindow::cadSectionPage) return KeepSheet(openers().cadSectionSheet, new CadSectionPage(holder));
  // asmroute family
  if (page == &MainWindow::routePage) return KeepSheet(openers().routeSheet, new RouteSheet(holder));
  if (page == &MainWindow::assemblyPage) return KeepSheet(openers().assemblySheet, new AssemblySheet(holder));
  // physics: the rig run's sheet
  if (page == &MainWindow::physicsPage) return openers().BuildPhysicsSheet(holder);
  if (page == &MainWindow::sweepPage) return KeepSheet(openers().sweepSheet, new SweepSheet(holder));  // sweep family
  // video
  if (page == &MainWindow::videoStillPage) return KeepSheet(openers().videoStillSheet, new VideoStillSheet(holder));
  if (page == &MainWindow::videoCutPage) return KeepSheet(openers().videoCutSheet, new VideoCutSheet(holder));
  return nullptr;
}

int MainWindow::AddRecordPage(QWidget* sheet, const QString& backName, const QString& backId, bool withDoors,
                              const std::function<void()>& leave) {
  // The page is the holder the sheet was made in, when that is a bare page of the stack
  // (one keeping its place is filled where it stands); any other sheet moves into a new
  // holder.
  QWidget* page = sheet->parentWidget();
  auto* held = page ? qobject_cast<QVBoxLayout*>(page->layout()) : nullptr;
  if (!held || page->parentWidget() != centreStack || held->count() > 0) {
    page = NewRecordPageHolder(centreStack);
    sheet->setParent(page);
  }
  auto* layout = static_cast<QVBoxLayout*>(page->layout());
  layout->addWidget(sheet, 1);
  auto* row = new QWidget(page);
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(8, 4, 8, 4);
  auto* back = new QPushButton(QStringLiteral("Back"), row);
  if (!backName.isEmpty()) back->setObjectName(backName);
  HandId(back, backId);
  rowLayout->addWidget(back);
  rowLayout->addStretch(1);
  if (withDoors) AddDoors(row, rowLayout, sheet);
  layout->addWidget(row);
  connect(back, &QPushButton::clicked, this, leave);
  const int at = centreStack->indexOf(page);
  return at >= 0 ? at : centreStack->addWidget(page);
}

RecordDoors* MainWindow::AddDoors(QWidget* row, QHBoxLayout* rowLayout, QWidget* sheet) {
  QLabel* info = SheetRows::InfoStripOf(sheet);
  auto* details = new QPushButton(QStringLiteral("Details"), row);
  HandId(details, QStringLiteral("record.details"));
  details->setToolTip(QStringLiteral("Show the results details."));
  details->setCheckable(true);
  rowLayout->addWidget(details);
  auto* pageDoors = new RecordDoors(row, info);
  rowLayout->addWidget(pageDoors);
  pageDoors->hide();
  connect(details, &QPushButton::toggled, pageDoors, &QWidget::setVisible);
  // The page's digests stay folded behind the same button.
  new DigestFold(sheet, details);
  doors.append(pageDoors);
  // Doors made after a record was opened, or after the editor refused, begin from there.
  if (!doors.record.isEmpty()) pageDoors->For(doors.record);
  if (const QString& refused = recordDoors().editorRefusal; !refused.isEmpty()) pageDoors->SayRefused(refused);
  connect(pageDoors, &RecordDoors::SourceAsked, this, [this](const QString& path) { ShowSourceOf(path, QString()); });
  RecordDoorsFamily* family = &recordDoors();
  connect(pageDoors, &RecordDoors::Opened, family,
          [family](const QString& what) { family->NoteEditorOpened(QStringLiteral("Opened in %1").arg(what)); });
  // One refusal greys the editor door of every page, and is kept for the records
  // opened after it, until the editor opens a record again.
  connect(pageDoors, &RecordDoors::Refused, family, &RecordDoorsFamily::EveryDoorRefused);
  return pageDoors;
}

void MainWindow::BuildViewport() {
  // 1. The column and the viewport.
  centreColumn = new QWidget(this);
  centreColumn->setMinimumSize(480, 320);
  centreLayout = new QVBoxLayout(centreColumn);
  centreLayout->setContentsMargins(0, 0, 0, 0);
  centreLayout->setSpacing(0);
  viewport = new ViewportWidget(centreColumn);
  HandId(viewport, QStringLiteral("viewport"));
  // 2. The hand may point into the view by what is drawn there, and reads what it shows.
  HandPointerOn(viewport, HandPointer{[view = QPointer<ViewportWidget>(viewport)](const QString& name,
                                                                               const QJsonArray& value, QPointF& point,
                                                                               QString& reason) {
                                        return FindViewportPoint(ViewportWidgetPoints(view), name, value, point, reason);
                                      },
                                      ViewportPointKinds(), [this] { return readouts().ViewportHandState(); }});

  // 3. The stack: Home, then the viewport.
  centreStack = new CentreStack(centreColumn);
  BuildStartPage();
  centreStack->addWidget(viewport);

  // 4. The pages below are made inside the stack, where they stay. The SLM hub is made
  // there too, but only when first reached: a stand-in keeps its place in the stack.
  slmHub().WaitInCentreStack();
  // The Assist page waits the same way, in a holder of its own that stays in the stack.
  assistSide().assistLater.page.make = [this] { projectLife().EnsureAssistPage(); };
  connect(centreStack, &QStackedWidget::currentChanged, this, [this](int index) {
    if (index == assistPage.index && !assistSide().assistLater.page.Reached())
      projectLife().EnsureAssistPage();
  });
  AfterFirstPaint(this, [this] { projectLife().EnsureAssistPage(); });

  // The record pages below keep their places from the start; each one's sheet, Back row
  // and doors are made when it is first reached (shown, asked for through the stack or
  // its sheet), or after the window's first frame.
  const auto fillOne = [this](const CentrePage& page) { return [this, &page] { centreStack->Fill(page.index); }; };
  const auto pageLater = [this](CentrePage& page, std::function<void(QWidget*)> fill) {
    page.index = centreStack->AddLater(std::move(fill));
  };

  // A record sheet alone on its page, with a Back row to the viewport and no doors.
  const auto sheetLater = [this, &pageLater, &fillOne]<typename Sheet>(
                              CentrePage& page, LazyPanel<Sheet>& held, const QString& hand, const QString& backName,
                              const QString& backCommand, std::function<void()> back) {
    pageLater(page, [this, &held, hand, backName, backCommand, back](QWidget* holder) {
      auto* sheet = new Sheet(holder);
      held = sheet;
      HandId(sheet, hand);
      AddRecordPage(sheet, backName, backCommand, true, back);
    });
    held.make = fillOne(page);
  };
  // 5. The section sheet (no return index: Back goes to the viewport) and the import sheet.
  sheetLater(sectionPage, sectionView, QStringLiteral("section-sheet"), QString(),
             QStringLiteral("sheet.back-to-the-viewport"), [this] { ShowSectionSheet(false); });
  sheetLater(importPage, importSheet, QStringLiteral("import-sheet"), QStringLiteral("ImportBackButton"),
             QStringLiteral("import.back-to-the-viewport"), [this] { ShowImportSheet(false); });

  // 7. The media sheet (mediapage family): blank until the media panel first changes.
  sheetLater(mediaPage, docks().mediaSheet, QStringLiteral("media-sheet"), QStringLiteral("MediaBackButton"),
             QStringLiteral("media.back-to-the-viewport"), [this] { ShowMediaSheet(false); });

  // 8. Materials and relations: a Back button, no doors.
  //    The materials sheet itself is made when its page first comes to the front.
  materialsHolder = new QWidget(NewRecordPageHolder(centreStack));
  auto* materialsLayout = new QVBoxLayout(materialsHolder);
  materialsLayout->setContentsMargins(0, 0, 0, 0);
  HandId(materialsHolder, QStringLiteral("materials-sheet"));
  materialsPage.index = AddRecordPage(materialsHolder, QStringLiteral("MaterialsBackButton"),
                                      QStringLiteral("materials.back-to-the-viewport"), false,
                                      [this] { ShowMaterialsSheet(false); });
  connect(centreStack, &QStackedWidget::currentChanged, this, [this](int index) {
    if (index == materialsPage.index) MadeMaterialsSheet();
  });
  pageLater(relationsPage, [this](QWidget* holder) {
    auto* sheet = new RelationsSheet(holder);
    relationsSheet = sheet;
    HandId(sheet, QStringLiteral("relations-sheet"));
    AddRecordPage(sheet, QStringLiteral("RelationsBackButton"), QStringLiteral("relations.back-to-the-viewport"),
                  false, [this] { ShowRelationsSheet(false); });
  });
  relationsSheet.make = fillOne(relationsPage);

  // 8 - 9. The record pages from the route sheet to the sweep sheet; their hand ids
  // follow from the Back button's name.
  static const PendingPage kPending[] = {
      {"RouteBackButton", "Route", &MainWindow::routePage},
      {"PhysicsBackButton", "Physics", &MainWindow::physicsPage},
      {"AssemblyBackButton", "Assembly", &MainWindow::assemblyPage},
      {"MeasureBackButton", "Measurement", &MainWindow::measurePage},
      {"VideoStillBackButton", "Video still", &MainWindow::videoStillPage},
      {"VideoCutBackButton", "Video cut", &MainWindow::videoCutPage},
      {"PartBuildBackButton", "Part build", &MainWindow::partBuildPage},
      {"CadCamBackButton", "Milling", &MainWindow::cadCamPage},
      {"CadSurfaceBackButton", "Surface", &MainWindow::cadSurfacePage},
      {"CadDraftBackButton", "Draft layout", &MainWindow::cadDraftPage},
      {"DrawingSheetBackButton", "Drawing sheet", &MainWindow::drawingSheetPage},
      {"SheetMetalBackButton", "Sheet metal", &MainWindow::sheetMetalPage},
      {"CadBuildBackButton", "Build", &MainWindow::cadBuildPage},
      {"SensitivityBackButton", "Sensitivity", &MainWindow::sensitivityPage},
      {"CadSectionBackButton", "Section record", &MainWindow::cadSectionPage},
      {"SweepBackButton", "Sweep", &MainWindow::sweepPage},
  };
  for (const PendingPage& pending : kPending) {
    pageLater(this->*pending.page, [this, &pending](QWidget* holder) {
      const QString backName = QString::fromLatin1(pending.backName);
      const QString word = RecordPageWord(backName);
      QWidget* sheet = OwnRecordSheet(pending.page, holder);
      if (!sheet)
        sheet = PendingSheet(holder, QString::fromLatin1(pending.title), backName.chopped(10) + QStringLiteral("Info"));
      HandId(sheet, word + QStringLiteral("-sheet"));
      CentrePage& filled = this->*pending.page;
      AddRecordPage(sheet, backName, word + QStringLiteral(".back-to-the-viewport"), true,
                    [this, &filled] { ShowPage(filled, false, false); });
    });
  }
  cadCamSheet.make = fillOne(cadCamPage);
  cadDraftSheet.make = fillOne(cadDraftPage);
  sheetMetalSheet.make = fillOne(sheetMetalPage);
  openers().drawingSheet.make = fillOne(drawingSheetPage);
  openers().measureSheet.make = fillOne(measurePage);
  openers().partBuildSheet.make = fillOne(partBuildPage);
  openers().cadSurfaceSheet.make = fillOne(cadSurfacePage);
  openers().cadBuildSheet.make = fillOne(cadBuildPage);
  openers().sensitivitySheet.make = fillOne(sensitivityPage);
  openers().cadSectionSheet.make = fillOne(cadSectionPage);
  openers().routeSheet.make = fillOne(routePage);
  openers().assemblySheet.make = fillOne(assemblyPage);
  openers().physicsSheet.make = fillOne(physicsPage);
  openers().sweepSheet.make = fillOne(sweepPage);
  openers().videoStillSheet.make = fillOne(videoStillPage);
  openers().videoCutSheet.make = fillOne(videoCutPage);
  doors.reach = [this] {
    if (centreStack) centreStack->FillAll();
  };
  AfterFirstPaint(centreStack, [this] { centreStack->FillAll(); });

  // 10. The SLM hub, the assist page's holder (the page comes later), the first-run page.
  slmHubPage.index = centreStack->addWidget(new QWidget(centreStack));
  auto* assistHolder = new QWidget(centreStack);
  auto* holderLayout = new QVBoxLayout(assistHolder);
  holderLayout->setContentsMargins(0, 0, 0, 0);
  assistPage.index = centreStack->addWidget(assistHolder);
  firstRunPage.index = centreStack->addWidget(firstRun().BuildFirstRunPage(centreStack));
  // The first-run page's rows ask the window and its families for what they start.
  FirstRunPage* firstRunRows = firstRun().firstRun;
  connect(firstRunRows, &FirstRunPage::NewPartWanted, this, &MainWindow::NewEmptyPart);
  connect(firstRunRows, &FirstRunPage::NewSketchWanted, this, [this] {
    if (!HomeProjectOpen(QStringLiteral("Starting a sketch"))) return;
    QString why;
    if (!sketch().NewSketch(QStringLiteral("XY"), why)) SayRefused(QStringLiteral("Starting a sketch"), why);
  });
  connect(firstRunRows, &FirstRunPage::DescribeWanted, &projectLife(), &ProjectLifeFamily::DescribeAPart);
  connect(firstRunRows, &FirstRunPage::FirstPartWanted, &guide(), &GuideFamily::FirstPartGuided);
  connect(firstRunRows, &FirstRunPage::OpenProjectWanted, &projectLife(),
          &ProjectLifeFamily::OpenProjectDialog);
  connect(firstRunRows, &FirstRunPage::OpenPartWanted, &projectLife(), &ProjectLifeFamily::OpenPartDialog);
  connect(firstRunRows, &FirstRunPage::SampleWanted, &projectLife(), &ProjectLifeFamily::TakeSampleDialog);

  // 11. The spec page, then the stack into the column.
  BuildSpecPage(centreStack);
  // trystrip family: the Try strip above the guide strip.
  tryStrip().BuildTryStrip(centreLayout);
  // guide family: the guide strip above the centre pages.
  guide().BuildGuideStrip(centreLayout);
  centreLayout->addWidget(centreStack, 1);
  timeline().BuildTimeline(centreLayout);
  // documents family: the tab strip below the pages and the timeline.
  docs().BuildDocumentTabs(centreLayout);
  // The pose player joins the column later, once the info line exists.

  // 13. The column becomes the window's middle; the viewport's signals.
  setCentralWidget(centreColumn);
  connect(viewport, &ViewportWidget::FrameDrawn, this, &MainWindow::RefreshStatus);
  connect(viewport, &ViewportWidget::GroundPointMoved, this, [this](bool on, Vec3 at) {
    voice().cursorText = on ? QStringLiteral("Cursor  X %1  Y %2")
                          .arg(FigureAt(at.x, QStringLiteral("mm"), 2, Figures::Zeros::Keep),
                               FigureAt(at.y, QStringLiteral("mm"), 2, Figures::Zeros::Keep))
                    : QStringLiteral("Cursor  X -  Y -");
    voice().SayCursorSlot();
  });
  connect(viewport, &ViewportWidget::SketchDrewNothing, this,
          [this](const QString& text) { SayEngine(text, true); });
  connect(viewport, &ViewportWidget::SketchShapeDrawn, this,
          [this](const QString& text) { SayEngine(text, false); });
  docks().WireViewport();
  bodies().WireModelling();
}

MaterialsSheet* MainWindow::MadeMaterialsSheet() {
  if (materialsSheet || !materialsHolder) return materialsSheet;
  materialsSheet = new MaterialsSheet(materialsHolder);
  materialsHolder->layout()->addWidget(materialsSheet);
  connect(materialsSheet, &MaterialsSheet::AssignWanted, this, [this](const QString& card) {
    // The study of the workspace in view takes the card, as a person choosing it there.
    const bool thermal = CurrentWorkspace() == QLatin1String("Thermal");
    QString reason;
    bool taken = false;
    if (thermal && study().thermalPanel)
      taken = study().thermalPanel->SetControl(QStringLiteral("ThermalMaterialChoice"), card, reason);
    else if (study().studyPanel)
      taken = study().studyPanel->SetControl(QStringLiteral("StudyMaterialChoice"), card, reason);
    if (taken) {
      ShowMaterialsSheet(false);
      SayEngine(QStringLiteral("%1 assigned to the %2 study")
                    .arg(card, thermal ? QStringLiteral("Thermal") : QStringLiteral("Strength")),
                false);
      return;
    }
    SayRefused(QStringLiteral("Assigning %1").arg(card),
               reason.isEmpty() ? QStringLiteral("No study panel takes it.") : reason);
  });
  return materialsSheet;
}

// ---- Showing and leaving ----

void MainWindow::ShowPage(CentrePage& page, bool show, bool leaveHub) {
  if (!centreStack || page.index < 0) return;
  if (show) {
    if (leaveHub) slmHub().LeaveSlmHub();
    if (centreStack->currentIndex() != page.index) page.back = centreStack->currentIndex();
    centreStack->setCurrentIndex(page.index);
  } else if (centreStack->currentIndex() == page.index) {
    centreStack->setCurrentIndex(page.back);
  }
}

bool MainWindow::PageShowing(const CentrePage& page) const {
  return centreStack && page.index >= 0 && centreStack->currentIndex() == page.index;
}

void MainWindow::ShowStartPage(bool show) {
  if (!centreStack) return;
  // The strips and rows around the view follow the page shown: laid out once together.
  const OneColumnPass once(centreLayout, centreStack->layout());
  slmHub().LeaveSlmHub();
  centreStack->setCurrentIndex(show ? 0 : 1);
}

void MainWindow::ShowViewportPage() {
  if (!centreStack || !viewport) return;
  slmHub().LeaveSlmHub();
  centreStack->setCurrentWidget(viewport);
}

void MainWindow::ShowSectionSheet(bool show) {
  if (!centreStack) return;
  slmHub().LeaveSlmHub();
  centreStack->setCurrentIndex(show ? 2 : 1);
}

void MainWindow::ShowFirstRunPage(bool show) { ShowPage(firstRunPage, show, false); }
bool MainWindow::FirstRunShowing() const { return PageShowing(firstRunPage); }

void MainWindow::ShowSpecEditor(bool show) { ShowPage(specPage, show, true); }
bool MainWindow::SpecEditorShowing() const { return PageShowing(specPage); }

bool MainWindow::AssistShowing() const { return PageShowing(assistPage); }

void MainWindow::ShowImportSheet(bool show) {
  // The import sheet leaves the SLM hub also when asked to go while it is not in front.
  if (!centreStack || importPage.index < 0) return;
  slmHub().LeaveSlmHub();
  ShowPage(importPage, show, false);
}
bool MainWindow::ImportSheetShowing() const { return PageShowing(importPage); }

bool MainWindow::MaterialsSheetShowing() const { return PageShowing(materialsPage); }

#define KESK_SHEET_PAIR(Show, Showing, member)                      \
  void MainWindow::Show(bool show) { ShowPage(member, show, true); } \
  bool MainWindow::Showing() const { return PageShowing(member); }

KESK_SHEET_PAIR(ShowMediaSheet, MediaSheetShowing, mediaPage)
KESK_SHEET_PAIR(ShowRelationsSheet, RelationsSheetShowing, relationsPage)
KESK_SHEET_PAIR(ShowRouteSheet, RouteSheetShowing, routePage)
KESK_SHEET_PAIR(ShowPhysicsSheet, PhysicsSheetShowing, physicsPage)
KESK_SHEET_PAIR(ShowAssemblySheet, AssemblySheetShowing, assemblyPage)
KESK_SHEET_PAIR(ShowMeasureSheet, MeasureSheetShowing, measurePage)
KESK_SHEET_PAIR(ShowVideoStillSheet, VideoStillSheetShowing, videoStillPage)
KESK_SHEET_PAIR(ShowVideoCutSheet, VideoCutSheetShowing, videoCutPage)
KESK_SHEET_PAIR(ShowPartBuildSheet, PartBuildSheetShowing, partBuildPage)
KESK_SHEET_PAIR(ShowCadCamSheet, CadCamSheetShowing, cadCamPage)
KESK_SHEET_PAIR(ShowCadSurfaceSheet, CadSurfaceSheetShowing, cadSurfacePage)
KESK_SHEET_PAIR(ShowDrawingSheetPage, DrawingSheetPageShowing, drawingSheetPage)
KESK_SHEET_PAIR(ShowSheetMetalPage, SheetMetalPageShowing, sheetMetalPage)
KESK_SHEET_PAIR(ShowCadBuildPage, CadBuildPageShowing, cadBuildPage)
KESK_SHEET_PAIR(ShowSensitivityPage, SensitivityPageShowing, sensitivityPage)
KESK_SHEET_PAIR(ShowCadSectionPage, CadSectionPageShowing, cadSectionPage)
KESK_SHEET_PAIR(ShowCadDraftSheet, CadDraftSheetShowing, cadDraftPage)
KESK_SHEET_PAIR(ShowSweepSheet, SweepSheetShowing, sweepPage)

#undef KESK_SHEET_PAIR

// The study and thermal sheets are pages of the Results dock, not of the centre.
bool MainWindow::StudySheetShowing() const { return resultsDock && resultsDock->Showing(study().studySheetPage); }
bool MainWindow::ThermalSheetShowing() const { return resultsDock && resultsDock->Showing(study().thermalSheetPage); }
bool MainWindow::RecordDockShowing() const { return resultsDock && resultsDock->isVisible(); }

bool MainWindow::OnHomePage() const {
  if (!centreStack) return false;
  return centreStack->currentIndex() == 0 || PageShowing(firstRunPage);
}

bool MainWindow::OnAMediaPage() const {
  return PageShowing(mediaPage) || PageShowing(videoStillPage) || PageShowing(videoCutPage);
}

QString MainWindow::CentreSaid() const {
  if (!centreStack) return QStringLiteral("nothing: this window has no middle");
  const int current = centreStack->currentIndex();
  if (firstRunPage.index >= 0 && current == firstRunPage.index) return QStringLiteral("the first run page");
  if (current == 0) return QStringLiteral("the start page");
  if (viewport && current == centreStack->indexOf(viewport)) return QStringLiteral("the viewport");
  return QStringLiteral("page %1 of the middle stack").arg(current);
}

void MainWindow::ShowDocumentSheet() {
  if (!documentSheet) {
    // The folder is fixed here, once: the project folder, else the current directory.
    documentSheet = new DocumentSheet(this, projectRoot.isEmpty() ? QDir::currentPath() : projectRoot);
    documentSheet->setModal(false);
  }
  documentSheet->show();
  documentSheet->raise();
  documentSheet->activateWindow();
}

void MainWindow::DocumentDialog() { ShowDocumentSheet(); }

QSize MainWindow::ViewportRoom() const { return centreColumn ? centreColumn->size() : QSize(-1, -1); }

// ---- Pages built on first use ----

namespace {

// The verify, source and review pages: the page over a Back row, appended to the stack.
int AddOnDemandPage(QStackedWidget* stack, QWidget* page, const QString& backName, const QString& backId,
                    MainWindow* window, const std::function<void()>& leave) {
  auto* holder = new QWidget(stack);
  auto* layout = new QVBoxLayout(holder);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  page->setParent(holder);
  layout->addWidget(page, 1);
  auto* row = new QWidget(holder);
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(8, 4, 8, 4);
  auto* back = new QPushButton(QStringLiteral("Back"), row);
  back->setObjectName(backName);
  HandId(back, backId);
  rowLayout->addWidget(back);
  rowLayout->addStretch(1);
  layout->addWidget(row);
  QObject::connect(back, &QPushButton::clicked, window, leave);
  return stack->addWidget(holder);
}

}  // namespace

void MainWindow::ShowVerifyPage(bool show) {
  if (!centreStack) return;
  if (show && verifyPage.index < 0) {
    auto* page = new VerifyPage(centreStack);
    HandId(page, QStringLiteral("verify-page"));
    verifyPage.index = AddOnDemandPage(centreStack, page, QStringLiteral("VerifyBackButton"),
                                       QStringLiteral("verify.back-to-the-viewport"), this,
                                       [this] { ShowVerifyPage(false); });
  }
  ShowPage(verifyPage, show, true);
}
bool MainWindow::VerifyPageShowing() const { return PageShowing(verifyPage); }

void MainWindow::ShowSourcePage(bool show) {
  if (!centreStack) return;
  if (show && sourcePage.index < 0) {
    sourceView = new SourceView(centreStack);
    sourceView->setObjectName(QStringLiteral("SourceView"));
    HandId(sourceView, QStringLiteral("source-page"));
    sourcePage.index = AddOnDemandPage(centreStack, sourceView, QStringLiteral("SourceBackButton"), QStringLiteral("source.back"),
                                       this, [this] { ShowSourcePage(false); });
  }
  ShowPage(sourcePage, show, true);
}
bool MainWindow::SourcePageShowing() const { return PageShowing(sourcePage); }

void MainWindow::ShowSourceOf(const QString& path, const QString& fieldPath) {
  ShowSourcePage(true);
  if (!sourceView) return;
  QString why;
  if (sourceView->Show(path, fieldPath, why)) {
    SayEngine(QStringLiteral("Opening %1 as text").arg(QFileInfo(path).fileName()), false);
  } else {
    SayRefused(QStringLiteral("Opening as text"), why);
  }
}

void MainWindow::ShowReviewPage(bool show) {
  if (!centreStack) return;
  if (show && reviewPage.index < 0) {
    reviewSheet = new ReviewPage(centreStack);
    reviewSheet->setObjectName(QStringLiteral("ReviewPage"));
    HandId(reviewSheet, QStringLiteral("review-page"));
    reviewSheet->KindsThisWindowOpens(openers().RecordKindsThisWindowOpens());
    // A refusal the editor gave before the page existed holds for its doors too.
    if (const QString& refused = recordDoors().editorRefusal; !refused.isEmpty())
      reviewSheet->SayEditorRefused(refused);
    connect(reviewSheet, &ReviewPage::OpenRecordRequested, this, [this](const QString& record) {
      QString why;
      if (!openers().OpenRecordFileByKind(QDir(reviewedDirectory).filePath(record), why))
        SayRefused(QStringLiteral("Opening results"), why);
    });
    connect(reviewSheet, &ReviewPage::EditRecordRequested, this, [this](const QString& record, const QString& field) {
      recordDoors().OpenInEditorAtField(QDir(reviewedDirectory).filePath(record), field);
    });
    reviewPage.index = AddOnDemandPage(centreStack, reviewSheet, QStringLiteral("ReviewBackButton"),
                                       QStringLiteral("review.back-to-the-viewport"), this,
                                       [this] { ShowReviewPage(false); });
  }
  ShowPage(reviewPage, show, true);
}

void MainWindow::ReviewDirectory(const QString& folder) {
  reviewedDirectory = folder;
  ShowReviewPage(true);
  if (reviewSheet) reviewSheet->Read(folder);
}

void MainWindow::ReviewDialog() {
  const QString caption = QStringLiteral("Review the records in a directory");
  const QString folder = askReviewFolder ? askReviewFolder(caption, projectRoot)
                                         : QFileDialog::getExistingDirectory(this, caption, projectRoot,
                                                                             QFileDialog::ShowDirsOnly);
  if (!folder.isEmpty()) ReviewDirectory(folder);
}
bool MainWindow::ReviewPageShowing() const { return PageShowing(reviewPage); }

// ---- Docks beside the stack ----

void MainWindow::ShowResultPanel() {
  auto* dock = findChild<QDockWidget*>(QStringLiteral("ResultDock"));
  if (!dock) return;
  auto* outlinerDock = findChild<QDockWidget*>(QStringLiteral("OutlinerDock"));
  if (outlinerDock && outlinerDock->isVisible()) tabifyDockWidget(outlinerDock, dock);
  dock->show();
  dock->raise();
}

QWidget* MainWindow::AssistPageNow() const {
  if (!centreStack || assistPage.index < 0) return nullptr;
  return centreStack->widget(assistPage.index);
}
