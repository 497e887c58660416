#include "window/docks/PagesFamily.h"

#include "window/modelling/MeasureFamily.h"
#include "window/docks/PagesContext.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/RecordDoorsFamily.h"
#include "window/documents/RecordOpenersFamily.h"
#include "window/workbenches/StudyFamily.h"

#include "studies/RecordDock.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"

#include "common/AfterFirstPaint.h"
#include "common/HandId.h"
#include "common/MaterialsRecord.h"
#include "media/MediaSheet.h"
#include "sheets/CadCamSheet.h"
#include "sheets/CadDraftSheet.h"
#include "sheets/DocumentSheet.h"
#include "sheets/ImportSheet.h"
#include "sheets/MaterialsSheet.h"
#include "sheets/RelationsSheet.h"
#include "sheets/ReviewPage.h"
#include "sheets/SheetMetalPage.h"
#include "sheets/SheetRows.h"
// The record pages the openers fill.
#include "sheets/AssemblySheet.h"
#include "sheets/CadBuildPage.h"
#include "sheets/CadSectionPage.h"
#include "sheets/CadSurfaceSheet.h"
#include "sheets/DrawingSheetPage.h"
#include "sheets/MeasureSheet.h"
#include "sheets/PartBuildSheet.h"
#include "sheets/RouteSheet.h"
#include "sheets/SectionView.h"
#include "sheets/SensitivityPage.h"
#include "sheets/SweepSheet.h"
#include "sheets/VideoCutSheet.h"
#include "sheets/VideoStillSheet.h"
#include "sheets/VerifyPage.h"
#include "viewport/ViewportWidget.h"
#include "project/RecordDoors.h"
#include "project/SourceView.h"
#include "window/OneLayoutPass.h"
#include "window/docks/DockScroll.h"
#include "window/docks/RecordDigests.h"

#include <QColor>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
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
  CentrePage PagesFamily::*page;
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

PagesFamily::PagesFamily(PagesContext& window) : window(window) {}

PagesFamily::~PagesFamily() = default;

QString PagesFamily::RecordPageWord(const QString& backName) {
  static const QRegularExpression kJoint(QStringLiteral("(?<=[a-z0-9])(?=[A-Z])"));
  QString word = backName;
  word.remove(QStringLiteral("BackButton"), Qt::CaseSensitive);
  word.replace(kJoint, QStringLiteral("-"));
  return word.toLower();
}

QWidget* PagesFamily::PendingSheet(QWidget* holder, const QString& title, const QString& infoName) {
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

QWidget* PagesFamily::OwnRecordSheet(CentrePage PagesFamily::*page, QWidget* holder) {
  if (page == &PagesFamily::cadCamPage) return KeepSheet(cadCamSheet, new CadCamSheet(holder));
  if (page == &PagesFamily::cadDraftPage) return KeepSheet(cadDraftSheet, new CadDraftSheet(holder));
  if (page == &PagesFamily::sheetMetalPage) return KeepSheet(sheetMetalSheet, new SheetMetalPage(holder));
  if (page == &PagesFamily::drawingSheetPage) {
    auto* sheet = new DrawingSheetPage(holder);
    // A drawing is exported into the project, not wherever the program was started.
    sheet->SetExportFolder([this] { return window.project().FileDialogFolder(); });
    // The status line says the export done, not the opening before it.
    sheet->SetExported([this](const QString& said) { window.SayEngine(said, false); });
    // Out of date as soon as its part changes in the window, before the edit is saved.
    sheet->SetPartChangedSince([this](const QString& file) { return window.PartChangedSince(file); });
    return KeepSheet(window.openers().drawingSheet, sheet);
  }
  if (page == &PagesFamily::measurePage) return KeepSheet(window.openers().measureSheet, new MeasureSheet(holder));
  if (page == &PagesFamily::partBuildPage) return KeepSheet(window.openers().partBuildSheet, new PartBuildSheet(holder));
  if (page == &PagesFamily::cadSurfacePage) return KeepSheet(window.openers().cadSurfaceSheet, new CadSurfaceSheet(holder));
  if (page == &PagesFamily::cadBuildPage) return KeepSheet(window.openers().cadBuildSheet, new CadBuildPage(holder));
  if (page == &PagesFamily::sensitivityPage) return KeepSheet(window.openers().sensitivitySheet, new SensitivityPage(holder));
  if (page == &PagesFamily::cadSectionPage) return KeepSheet(window.openers().cadSectionSheet, new CadSectionPage(holder));
  // asmroute family
  if (page == &PagesFamily::routePage) return KeepSheet(window.openers().routeSheet, new RouteSheet(holder));
  if (page == &PagesFamily::assemblyPage) return KeepSheet(window.openers().assemblySheet, new AssemblySheet(holder));
  // physics: the rig run's sheet
  if (page == &PagesFamily::physicsPage) return window.openers().BuildPhysicsSheet(holder);
  if (page == &PagesFamily::sweepPage) return KeepSheet(window.openers().sweepSheet, new SweepSheet(holder));  // sweep family
  // video
  if (page == &PagesFamily::videoStillPage) return KeepSheet(window.openers().videoStillSheet, new VideoStillSheet(holder));
  if (page == &PagesFamily::videoCutPage) return KeepSheet(window.openers().videoCutSheet, new VideoCutSheet(holder));
  return nullptr;
}

int PagesFamily::AddRecordPage(QWidget* sheet, const QString& backName, const QString& backId, bool withDoors,
                              const std::function<void()>& leave) {
  // The page is the holder the sheet was made in, when that is a bare page of the stack
  // (one keeping its place is filled where it stands); any other sheet moves into a new
  // holder.
  QWidget* page = sheet->parentWidget();
  auto* held = page ? qobject_cast<QVBoxLayout*>(page->layout()) : nullptr;
  if (!held || page->parentWidget() != window.Centre() || held->count() > 0) {
    page = NewRecordPageHolder(window.Centre());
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
  const int at = window.Centre()->indexOf(page);
  return at >= 0 ? at : window.Centre()->addWidget(page);
}

RecordDoors* PagesFamily::AddDoors(QWidget* row, QHBoxLayout* rowLayout, QWidget* sheet) {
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
  window.PageDoors().append(pageDoors);
  // Doors made after a record was opened, or after the editor refused, begin from there.
  if (!window.PageDoors().record.isEmpty()) pageDoors->For(window.PageDoors().record);
  if (const QString& refused = window.recordDoors().editorRefusal; !refused.isEmpty()) pageDoors->SayRefused(refused);
  connect(pageDoors, &RecordDoors::SourceAsked, this, [this](const QString& path) { ShowSourceOf(path, QString()); });
  RecordDoorsFamily* family = &window.recordDoors();
  connect(pageDoors, &RecordDoors::Opened, family,
          [family](const QString& what) { family->NoteEditorOpened(QStringLiteral("Opened in %1").arg(what)); });
  // One refusal greys the editor door of every page, and is kept for the records
  // opened after it, until the editor opens a record again.
  connect(pageDoors, &RecordDoors::Refused, family, &RecordDoorsFamily::EveryDoorRefused);
  return pageDoors;
}

void PagesFamily::BuildRecordPages() {
  // The record pages below keep their places from the start; each one's sheet, Back row
  // and doors are made when it is first reached (shown, asked for through the stack or
  // its sheet), or after the window's first frame.
  const auto fillOne = [this](const CentrePage& page) { return [this, &page] { window.Centre()->Fill(page.index); }; };
  const auto pageLater = [this](CentrePage& page, std::function<void(QWidget*)> fill) {
    page.index = window.Centre()->AddLater(std::move(fill));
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
  sheetLater(sectionPage, window.SectionViewPanel(), QStringLiteral("section-sheet"), QString(),
             QStringLiteral("sheet.back-to-the-viewport"), [this] { ShowSectionSheet(false); });
  sheetLater(importPage, importSheet, QStringLiteral("import-sheet"), QStringLiteral("ImportBackButton"),
             QStringLiteral("import.back-to-the-viewport"), [this] { ShowImportSheet(false); });

  // 7. The media sheet (mediapage family): blank until the media panel first changes.
  sheetLater(mediaPage, window.MediaSheetPanel(), QStringLiteral("media-sheet"), QStringLiteral("MediaBackButton"),
             QStringLiteral("media.back-to-the-viewport"), [this] { ShowMediaSheet(false); });

  // 8. Materials and relations: a Back button, no doors.
  //    The materials sheet itself is made when its page first comes to the front.
  materialsHolder = new QWidget(NewRecordPageHolder(window.Centre()));
  auto* materialsLayout = new QVBoxLayout(materialsHolder);
  materialsLayout->setContentsMargins(0, 0, 0, 0);
  HandId(materialsHolder, QStringLiteral("materials-sheet"));
  materialsPage.index = AddRecordPage(materialsHolder, QStringLiteral("MaterialsBackButton"),
                                      QStringLiteral("materials.back-to-the-viewport"), false,
                                      [this] { ShowMaterialsSheet(false); });
  connect(window.Centre(), &QStackedWidget::currentChanged, this, [this](int index) {
    if (index == materialsPage.index) MadeMaterialsSheet();
  });
  pageLater(relationsPage, [this](QWidget* holder) {
    auto* sheet = new RelationsSheet(holder);
    window.RelationsSheetPanel() = sheet;
    HandId(sheet, QStringLiteral("relations-sheet"));
    AddRecordPage(sheet, QStringLiteral("RelationsBackButton"), QStringLiteral("relations.back-to-the-viewport"),
                  false, [this] { ShowRelationsSheet(false); });
  });
  window.RelationsSheetPanel().make = fillOne(relationsPage);

  // 8 - 9. The record pages from the route sheet to the sweep sheet; their hand ids
  // follow from the Back button's name.
  static const PendingPage kPending[] = {
      {"RouteBackButton", "Route", &PagesFamily::routePage},
      {"PhysicsBackButton", "Physics", &PagesFamily::physicsPage},
      {"AssemblyBackButton", "Assembly", &PagesFamily::assemblyPage},
      {"MeasureBackButton", "Measurement", &PagesFamily::measurePage},
      {"VideoStillBackButton", "Video still", &PagesFamily::videoStillPage},
      {"VideoCutBackButton", "Video cut", &PagesFamily::videoCutPage},
      {"PartBuildBackButton", "Part build", &PagesFamily::partBuildPage},
      {"CadCamBackButton", "Milling", &PagesFamily::cadCamPage},
      {"CadSurfaceBackButton", "Surface", &PagesFamily::cadSurfacePage},
      {"CadDraftBackButton", "Draft layout", &PagesFamily::cadDraftPage},
      {"DrawingSheetBackButton", "Drawing sheet", &PagesFamily::drawingSheetPage},
      {"SheetMetalBackButton", "Sheet metal", &PagesFamily::sheetMetalPage},
      {"CadBuildBackButton", "Build", &PagesFamily::cadBuildPage},
      {"SensitivityBackButton", "Sensitivity", &PagesFamily::sensitivityPage},
      {"CadSectionBackButton", "Section record", &PagesFamily::cadSectionPage},
      {"SweepBackButton", "Sweep", &PagesFamily::sweepPage},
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
  window.openers().drawingSheet.make = fillOne(drawingSheetPage);
  window.openers().measureSheet.make = fillOne(measurePage);
  window.openers().partBuildSheet.make = fillOne(partBuildPage);
  window.openers().cadSurfaceSheet.make = fillOne(cadSurfacePage);
  window.openers().cadBuildSheet.make = fillOne(cadBuildPage);
  window.openers().sensitivitySheet.make = fillOne(sensitivityPage);
  window.openers().cadSectionSheet.make = fillOne(cadSectionPage);
  window.openers().routeSheet.make = fillOne(routePage);
  window.openers().assemblySheet.make = fillOne(assemblyPage);
  window.openers().physicsSheet.make = fillOne(physicsPage);
  window.openers().sweepSheet.make = fillOne(sweepPage);
  window.openers().videoStillSheet.make = fillOne(videoStillPage);
  window.openers().videoCutSheet.make = fillOne(videoCutPage);
  window.PageDoors().reach = [this] {
    if (window.Centre()) window.Centre()->FillAll();
  };
  AfterFirstPaint(window.Centre(), [this] { window.Centre()->FillAll(); });

  // 10. The SLM hub, the assist page's holder (the page comes later), the first-run page.
  slmHubPage.index = window.Centre()->addWidget(new QWidget(window.Centre()));
  auto* assistHolder = new QWidget(window.Centre());
  auto* holderLayout = new QVBoxLayout(assistHolder);
  holderLayout->setContentsMargins(0, 0, 0, 0);
  assistPage.index = window.Centre()->addWidget(assistHolder);
}


namespace {

// What a card given from the materials page went to. A part of several bodies gives it to
// the body chosen in the study's Body box, not to the whole part, so the sentence names
// that body, and the bodies still without a card, from the panel's list of its bodies
// ("Solid1<tab>card<tab>point") before and after.
QString AssignedSaid(const QString& shown, const QString& card, const QString& study, const QStringList& before,
                     const QStringList& after) {
  QStringList given;
  QStringList bare;
  for (qsizetype i = 0; i < after.size() && after.size() > 1; ++i) {
    const QString name = after[i].section(QLatin1Char('\t'), 0, 0);
    const QString now = after[i].section(QLatin1Char('\t'), 1, 1);
    if (now == card && (i >= before.size() || before[i].section(QLatin1Char('\t'), 1, 1) != card)) given << name;
    if (now == QLatin1String("not set")) bare << name;
  }
  if (given.isEmpty()) return QStringLiteral("%1 assigned to the %2 study").arg(shown, study);
  const QString said = QStringLiteral("%1 assigned to %2 in the %3 study").arg(shown, given.join(QStringLiteral(", ")), study);
  if (bare.isEmpty()) return said;
  return QStringLiteral("%1; %2 %3 no material yet")
      .arg(said, bare.join(QStringLiteral(", ")), bare.size() == 1 ? QStringLiteral("has") : QStringLiteral("have"));
}

}  // namespace

MaterialsSheet* PagesFamily::MadeMaterialsSheet() {
  if (materialsSheet || !materialsHolder) return materialsSheet;
  materialsSheet = new MaterialsSheet(materialsHolder);
  materialsHolder->layout()->addWidget(materialsSheet);
  connect(materialsSheet, &MaterialsSheet::AssignWanted, this, [this](const QString& card) {
    // The study of the workspace in view takes the card, as a person choosing it there.
    const bool thermal = window.CurrentWorkspace() == QLatin1String("Thermal");
    QString reason;
    bool taken = false;
    const auto bodiesSaid = [this, thermal] {
      if (thermal) return window.study().thermalPanel ? window.study().thermalPanel->BodiesSaid() : QStringList();
      return window.study().studyPanel ? window.study().studyPanel->BodiesSaid() : QStringList();
    };
    const QStringList before = bodiesSaid();
    if (thermal && window.study().thermalPanel)
      taken = window.study().thermalPanel->SetControl(QStringLiteral("ThermalMaterialChoice"), card, reason);
    else if (window.study().studyPanel)
      taken = window.study().studyPanel->SetControl(QStringLiteral("StudyMaterialChoice"), card, reason);
    if (taken) {
      ShowMaterialsSheet(false);
      window.SayEngine(AssignedSaid(MaterialCardShown(card), card,
                                    thermal ? QStringLiteral("thermal") : QStringLiteral("stress"), before, bodiesSaid()),
                       false);
      return;
    }
    window.SayRefused(QStringLiteral("Assigning %1").arg(card),
               reason.isEmpty() ? QStringLiteral("No study panel takes it.") : reason);
  });
  return materialsSheet;
}

// ---- Showing and leaving ----

void PagesFamily::ShowPage(CentrePage& page, bool show, bool leaveHub) {
  if (!window.Centre() || page.index < 0) return;
  if (show) {
    if (leaveHub) window.LeaveSlmHub();
    if (window.Centre()->currentIndex() != page.index) page.back = window.Centre()->currentIndex();
    window.Centre()->setCurrentIndex(page.index);
  } else if (window.Centre()->currentIndex() == page.index) {
    window.Centre()->setCurrentIndex(page.back);
  }
}

bool PagesFamily::PageShowing(const CentrePage& page) const {
  return window.Centre() && page.index >= 0 && window.Centre()->currentIndex() == page.index;
}

void PagesFamily::ShowStartPage(bool show) {
  if (!window.Centre()) return;
  // The strips and rows around the view follow the page shown: laid out once together.
  const OneColumnPass once(window.CentreLayout(), window.Centre()->layout());
  window.LeaveSlmHub();
  window.Centre()->setCurrentIndex(show ? 0 : 1);
}

void PagesFamily::ShowViewportPage() {
  if (!window.Centre() || !window.Viewport()) return;
  window.LeaveSlmHub();
  window.Centre()->setCurrentWidget(window.Viewport());
}

void PagesFamily::ShowSectionSheet(bool show) {
  if (!window.Centre()) return;
  window.LeaveSlmHub();
  window.Centre()->setCurrentIndex(show ? 2 : 1);
}

void PagesFamily::ShowFirstRunPage(bool show) { ShowPage(firstRunPage, show, false); }
bool PagesFamily::FirstRunShowing() const { return PageShowing(firstRunPage); }

void PagesFamily::ShowSpecEditor(bool show) { ShowPage(specPage, show, true); }
bool PagesFamily::SpecEditorShowing() const { return PageShowing(specPage); }

bool PagesFamily::AssistShowing() const { return PageShowing(assistPage); }

void PagesFamily::ShowImportSheet(bool show) {
  // The import sheet leaves the SLM hub also when asked to go while it is not in front.
  if (!window.Centre() || importPage.index < 0) return;
  window.LeaveSlmHub();
  ShowPage(importPage, show, false);
}
bool PagesFamily::ImportSheetShowing() const { return PageShowing(importPage); }

void PagesFamily::ShowMaterialsSheet(bool show) {
  CentreStack* stack = window.Centre();
  if (!stack || materialsPage.index < 0) return;
  if (!show) {
    if (stack->currentIndex() == materialsPage.index) stack->setCurrentIndex(materialsPage.back);
    return;
  }
  window.measure().StandDownMeasure();
  window.LeaveSlmHub();
  // The study of the current workspace narrows the library to the materials it can use.
  if (MaterialsSheet* sheet = MadeMaterialsSheet()) {
    const QString workspace = window.CurrentWorkspace();
    StudyFamily& study = window.study();
    if (workspace == QLatin1String("Thermal") && study.thermalPanel) {
      sheet->SetStudy(QStringLiteral("Only materials with thermal data"), study.thermalPanel->UsableMaterials());
    } else if (workspace == QLatin1String("Strength") && study.studyPanel) {
      sheet->SetStudy(QStringLiteral("Only materials with strength data"), study.studyPanel->UsableMaterials());
    } else {
      sheet->SetStudy(QString(), QStringList());
    }
  }
  if (stack->currentIndex() != materialsPage.index) {
    materialsPage.back = stack->currentIndex();
    stack->setCurrentIndex(materialsPage.index);
  }
}
bool PagesFamily::MaterialsSheetShowing() const { return PageShowing(materialsPage); }

#define KESK_SHEET_PAIR(Show, Showing, member)                      \
  void PagesFamily::Show(bool show) { ShowPage(member, show, true); } \
  bool PagesFamily::Showing() const { return PageShowing(member); }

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
bool PagesFamily::StudySheetShowing() const {
  RecordDock* dock = window.ResultsDock();
  return dock && dock->Showing(window.study().studySheetPage);
}
bool PagesFamily::ThermalSheetShowing() const {
  RecordDock* dock = window.ResultsDock();
  return dock && dock->Showing(window.study().thermalSheetPage);
}
bool PagesFamily::RecordDockShowing() const {
  RecordDock* dock = window.ResultsDock();
  return dock && dock->isVisible();
}

bool PagesFamily::OnHomePage() const {
  if (!window.Centre()) return false;
  return window.Centre()->currentIndex() == 0 || PageShowing(firstRunPage);
}

bool PagesFamily::OnAMediaPage() const {
  return PageShowing(mediaPage) || PageShowing(videoStillPage) || PageShowing(videoCutPage);
}

QStringList PagesFamily::WorkspacesOfThePageInFront() const {
  const QString model = QStringLiteral("Model");
  const QString test = QStringLiteral("Test");
  const QString media = QStringLiteral("Media");
  const struct {
    const CentrePage PagesFamily::*page;
    QStringList workspaces;
  } owned[] = {
      {&PagesFamily::mediaPage, {media}},
      {&PagesFamily::videoStillPage, {media}},
      {&PagesFamily::videoCutPage, {media}},
      {&PagesFamily::sectionPage, {model}},
      {&PagesFamily::importPage, {model}},
      {&PagesFamily::partBuildPage, {model}},
      {&PagesFamily::cadCamPage, {model}},
      {&PagesFamily::cadSurfacePage, {model}},
      {&PagesFamily::cadDraftPage, {model}},
      {&PagesFamily::drawingSheetPage, {model}},
      {&PagesFamily::sheetMetalPage, {model}},
      {&PagesFamily::cadBuildPage, {model}},
      {&PagesFamily::cadSectionPage, {model}},
      // Measuring has its menu in both the Part and the Assembly workspaces.
      {&PagesFamily::measurePage, {model, QStringLiteral("Assemble")}},
      {&PagesFamily::assemblyPage, {QStringLiteral("Assemble")}},
      {&PagesFamily::physicsPage, {test}},
      {&PagesFamily::routePage, {test}},
      {&PagesFamily::sweepPage, {test}},
      {&PagesFamily::sensitivityPage, {QStringLiteral("Strength")}},
  };
  for (const auto& each : owned)
    if (PageShowing(this->*each.page)) return each.workspaces;
  return {};
}

QString PagesFamily::CentreSaid() const {
  if (!window.Centre()) return QStringLiteral("nothing: this window has no middle");
  const int current = window.Centre()->currentIndex();
  if (firstRunPage.index >= 0 && current == firstRunPage.index) return QStringLiteral("the first run page");
  if (current == 0) return QStringLiteral("the start page");
  if (window.Viewport() && current == window.Centre()->indexOf(window.Viewport())) return QStringLiteral("the viewport");
  return QStringLiteral("page %1 of the middle stack").arg(current);
}

void PagesFamily::ShowDocumentSheet() {
  if (!documentSheet) {
    // The folder is fixed here, once: the project folder, else the current directory.
    documentSheet = new DocumentSheet(&window.Host(), window.ProjectRoot().isEmpty() ? QDir::currentPath() : window.ProjectRoot());
    documentSheet->setModal(false);
  }
  documentSheet->show();
  documentSheet->raise();
  documentSheet->activateWindow();
}

void PagesFamily::DocumentDialog() { ShowDocumentSheet(); }

QSize PagesFamily::ViewportRoom() const { return window.CentreColumn() ? window.CentreColumn()->size() : QSize(-1, -1); }

// ---- Pages built on first use ----

namespace {

// The verify, source and review pages: the page over a Back row, appended to the stack.
int AddOnDemandPage(QStackedWidget* stack, QWidget* page, const QString& backName, const QString& backId,
                    QObject* context, const std::function<void()>& leave) {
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
  QObject::connect(back, &QPushButton::clicked, context, leave);
  return stack->addWidget(holder);
}

}  // namespace

void PagesFamily::ShowVerifyPage(bool show) {
  if (!window.Centre()) return;
  if (show && verifyPage.index < 0) {
    auto* page = new VerifyPage(window.Centre());
    HandId(page, QStringLiteral("verify-page"));
    verifyPage.index = AddOnDemandPage(window.Centre(), page, QStringLiteral("VerifyBackButton"),
                                       QStringLiteral("verify.back-to-the-viewport"), this,
                                       [this] { ShowVerifyPage(false); });
  }
  ShowPage(verifyPage, show, true);
}
bool PagesFamily::VerifyPageShowing() const { return PageShowing(verifyPage); }

void PagesFamily::ShowSourcePage(bool show) {
  if (!window.Centre()) return;
  if (show && sourcePage.index < 0) {
    sourceView = new SourceView(window.Centre());
    sourceView->setObjectName(QStringLiteral("SourceView"));
    HandId(sourceView, QStringLiteral("source-page"));
    sourcePage.index = AddOnDemandPage(window.Centre(), sourceView, QStringLiteral("SourceBackButton"), QStringLiteral("source.back"),
                                       this, [this] { ShowSourcePage(false); });
  }
  ShowPage(sourcePage, show, true);
}
bool PagesFamily::SourcePageShowing() const { return PageShowing(sourcePage); }

void PagesFamily::ShowSourceOf(const QString& path, const QString& fieldPath) {
  ShowSourcePage(true);
  if (!sourceView) return;
  QString why;
  if (sourceView->Show(path, fieldPath, why)) {
    window.SayEngine(QStringLiteral("Opening %1 as text").arg(QFileInfo(path).fileName()), false);
  } else {
    window.SayRefused(QStringLiteral("Opening as text"), why);
  }
}

void PagesFamily::ShowReviewPage(bool show) {
  if (!window.Centre()) return;
  if (show && reviewPage.index < 0) {
    reviewSheet = new ReviewPage(window.Centre());
    reviewSheet->setObjectName(QStringLiteral("ReviewPage"));
    HandId(reviewSheet, QStringLiteral("review-page"));
    reviewSheet->KindsThisWindowOpens(window.openers().RecordKindsThisWindowOpens());
    // A refusal the editor gave before the page existed holds for its doors too.
    if (const QString& refused = window.recordDoors().editorRefusal; !refused.isEmpty())
      reviewSheet->SayEditorRefused(refused);
    connect(reviewSheet, &ReviewPage::OpenRecordRequested, this, [this](const QString& record) {
      QString why;
      if (!window.openers().OpenRecordFileByKind(QDir(reviewedDirectory).filePath(record), why))
        window.SayRefused(QStringLiteral("Opening results"), why);
    });
    connect(reviewSheet, &ReviewPage::EditRecordRequested, this, [this](const QString& record, const QString& field) {
      window.recordDoors().OpenInEditorAtField(QDir(reviewedDirectory).filePath(record), field);
    });
    reviewPage.index = AddOnDemandPage(window.Centre(), reviewSheet, QStringLiteral("ReviewBackButton"),
                                       QStringLiteral("review.back-to-the-viewport"), this,
                                       [this] { ShowReviewPage(false); });
  }
  ShowPage(reviewPage, show, true);
}

void PagesFamily::ReviewDirectory(const QString& folder) {
  reviewedDirectory = folder;
  ShowReviewPage(true);
  if (reviewSheet) reviewSheet->Read(folder);
}

void PagesFamily::ReviewDialog() {
  const QString caption = QStringLiteral("Review the records in a directory");
  const QString folder = askReviewFolder ? askReviewFolder(caption, window.ProjectRoot())
                                         : QFileDialog::getExistingDirectory(&window.Host(), caption, window.ProjectRoot(),
                                                                             QFileDialog::ShowDirsOnly);
  if (!folder.isEmpty()) ReviewDirectory(folder);
}
bool PagesFamily::ReviewPageShowing() const { return PageShowing(reviewPage); }

// ---- Docks beside the stack ----

namespace {

// What a dock under or over the summary keeps of its height: half of it, and the height
// its rows read at (DockReadableHeight), the same the docks keep for a set-up after. A
// study panel left with two rows under its bar could not reach its force.
int KeptBesideTheSummary(QMainWindow& host, QDockWidget* other) {
  int kept = std::max({other->minimumSizeHint().height(), other->minimumHeight(), other->height() / 2});
  // Docks tabbed together share one height: a study panel behind the Sample's tab has
  // its set-up crushed as much as one in front.
  QList<QDockWidget*> sharing{other};
  sharing << host.tabifiedDockWidgets(other);
  for (const QDockWidget* each : std::as_const(sharing)) kept = std::max(kept, DockReadableHeight(each));
  return std::min(kept, other->height());
}

// The summary is opened to be read, and it stands where the model tree stood, in a strip
// that on a laptop's screen is a few lines high: the column gives it the height its
// rows ask for, from its title down to its notes, taken from the docks under and over it
// down to what they keep (KeptBesideTheSummary); where that is not enough it ends under
// its last whole row and scrolls the rest, as do its buttons and the probe under its
// rows. Every dock of the column is given its height at once, since the column shares a
// change asked of one dock alone among all of them.
void ResultDockTakesItsHeight(QMainWindow& host, QDockWidget* dock) {
  if (!dock || !dock->isVisible() || dock->isFloating()) return;
  auto* scroll = qobject_cast<QScrollArea*>(dock->widget());
  QWidget* panel = scroll ? scroll->widget() : nullptr;
  if (!panel || !panel->layout()) return;
  panel->layout()->activate();
  const QWidget* close = panel->findChild<QWidget*>(QStringLiteral("ResultClose"), Qt::FindDirectChildrenOnly);
  if (!close) return;
  int rowsEnd = 0;
  QList<int> rowEnds;
  for (const QWidget* row : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!row->isVisible() || row->y() >= close->y()) continue;
    rowsEnd = std::max(rowsEnd, row->geometry().bottom() + 1);
    rowEnds << row->geometry().bottom() + 1;
  }
  const int shown = scroll->viewport()->height();
  int missing = rowsEnd + panel->layout()->contentsMargins().bottom() - shown;
  if (missing <= 0) return;
  const Qt::DockWidgetArea area = host.dockWidgetArea(dock);
  const QList<QDockWidget*> tabbed = host.tabifiedDockWidgets(dock);
  QList<QDockWidget*> column;
  QList<int> spare;
  for (QDockWidget* other : host.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
    if (other == dock || tabbed.contains(other) || !other->isVisible() || other->isFloating() ||
        host.dockWidgetArea(other) != area || other->x() != dock->x())
      continue;
    column << other;
    spare << std::max(0, other->height() - KeptBesideTheSummary(host, other));
  }
  int room = 0;
  for (const int each : std::as_const(spare)) room += each;
  if (room < missing) {
    // Short of room, the view ends under the last row that fits whole.
    int end = 0;
    for (const int rowEnd : std::as_const(rowEnds))
      if (rowEnd <= shown + room) end = std::max(end, rowEnd);
    missing = end - shown;
    if (missing <= 0) return;
  }
  QList<int> heights{dock->height()};
  for (int i = 0; i < column.size(); ++i) {
    const int given = std::clamp(spare[i], 0, missing);
    missing -= given;
    heights[0] += given;
    heights << column[i]->height() - given;
  }
  column.prepend(dock);
  if (heights[0] > dock->height()) host.resizeDocks(column, heights, Qt::Vertical);
}

}  // namespace

void PagesFamily::ShowResultPanel(bool raise) {
  QMainWindow& host = window.Host();
  auto* dock = host.findChild<QDockWidget*>(QStringLiteral("ResultDock"));
  if (!dock) return;
  auto* outlinerDock = host.findChild<QDockWidget*>(QStringLiteral("OutlinerDock"));
  if (outlinerDock && outlinerDock->isVisible()) {
    QList<QDockWidget*> group = host.tabifiedDockWidgets(outlinerDock);
    if (raise || !group.contains(dock)) {
      // Tabbing puts the new tab in front: the one the person left there goes back.
      QDockWidget* front = raise ? nullptr : outlinerDock;
      group.prepend(outlinerDock);
      for (QDockWidget* one : group)
        if (!raise && one != dock && one->isVisible() && !one->visibleRegion().isEmpty()) front = one;
      host.tabifyDockWidget(outlinerDock, dock);
      if (front) front->raise();
    }
  }
  // A result read back while Home is in front, a project reopened as it was left say, is
  // the document's: it waits with the document's other docks for its tab to come forward.
  if (OnHomePage() && window.HoldAsideForHome(dock, raise)) return;
  dock->show();
  // Not raised, it stands where the kept layout put it, at the height kept: a summary
  // read back behind the tree, given its rows' height, took it from the docks in front.
  if (!raise) return;
  dock->raise();
  // A dock just shown or tabbed has no place in its column until the window has laid it
  // out, and a height asked before then is lost: it is asked once it has one.
  QTimer::singleShot(0, dock, [host = &host, dock] { ResultDockTakesItsHeight(*host, dock); });
}
