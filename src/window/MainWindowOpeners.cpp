// Opening record files by their kind: the record kind table's openers, the "Open
// Results..." dialog and its filters, the "Open Results by Type" entries, and the
// thermal, route, assembly and media openers with their dialogs. A step whose page,
// panel or dialog has not joined the window refuses in words under its own title.

#include "window/MainWindow.h"
#include "window/DocksFamily.h"
#include "window/RecordDoorsFamily.h"
#include "window/DocumentsFamily.h"
#include "window/ProjectFamily.h"
#include "window/StudyFamily.h"

#include "window/RenderFamily.h"

#include "media/MediaPanel.h"
// asmroute: the assembly and route openers
#include "common/Sidecar.h"
#include "project/OutlinerPanel.h"
#include "records/AssemblyRecord.h"
#include "records/RouteRecord.h"
#include "records/ThermalRecord.h"
#include "sheets/AssemblySheet.h"
#include "sheets/RouteSheet.h"
#include "sheets/ThermalSheet.h"
#include "studies/ResultPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/DisplayNames.h"

#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonObject>

namespace {

// "Thermal record" from "a thermal record": the phrase less its article, first
// letter upper-cased.
QString KindFilterName(const QString& phrase) {
  const int space = phrase.indexOf(u' ');
  QString name = space < 0 ? phrase : phrase.mid(space + 1);
  if (!name.isEmpty()) name[0] = name.at(0).toUpper();
  return name;
}

// The table row that names this record file, or null.
const RecordDoor* RecordDoorFor(const QString& fileName) {
  for (const RecordDoor& door : RecordDoorTable())
    if (fileName.endsWith(QStringLiteral(".%1.json").arg(QLatin1String(door.suffix)), Qt::CaseSensitive))
      return &door;
  return nullptr;
}

}  // namespace

QStringList MainWindow::RecordKindsThisWindowOpens() const {
  QStringList suffixes;
  for (const RecordKindWords& kind : project().RecordKindsThisWindowKnows())
    if (kind.opens) suffixes << kind.suffix;
  return suffixes;
}

bool MainWindow::OpenRecordFileByKind(const QString& path, QString& reason) {
  const QString fileName = QFileInfo(path).fileName();
  const RecordDoor* door = RecordDoorFor(fileName);
  if (!door) {
    reason = QStringLiteral("%1 cannot be opened here.").arg(fileName);
    return false;
  }
  if (!door->title) {
    reason = QStringLiteral("%1 is %2 and cannot be opened here.").arg(fileName, QLatin1String(door->phrase));
    return false;
  }
  // The kind is one this window opens; until its page joins the window the opener's
  // place refuses under the opener's own title, as the opener would report.
  if (door->opener)
    (this->*door->opener)(path);
  else
    SayRefused(QLatin1String(door->title), QStringLiteral("no page of this window shows %1").arg(QLatin1String(door->page)));
  return true;
}

QStringList MainWindow::OpenRecordFilters() {
  QStringList patterns;
  QStringList kinds;
  for (const RecordDoor& door : RecordDoorTable()) {
    if (!door.title) continue;
    const QString suffix = QLatin1String(door.suffix);
    patterns << QStringLiteral("*.%1.json").arg(suffix);
    kinds << QStringLiteral("%1 (*.%2.json)").arg(KindFilterName(QLatin1String(door.phrase)), suffix);
  }
  patterns << QStringLiteral("*.render.json") << QStringLiteral("*.meshedit.json");
  QStringList filters;
  filters << QStringLiteral("All records (%1)").arg(patterns.join(u' '));
  filters << QStringLiteral("Study results (*.cadstress.json *.cadthermal.json)");
  filters << kinds;
  filters << QStringLiteral("Render record (*.render.json)")
          << QStringLiteral("Mesh record (*.meshedit.json)");
  return filters;
}

void MainWindow::OpenAnyRecordDialog() {
  const QStringList filters = OpenRecordFilters();
  QString selected = filters.first();
  const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Open Record"), projectRoot,
                                                      filters.join(QStringLiteral(";;")), &selected);
  if (!chosen.isEmpty()) OpenChosenRecord(chosen);
}

void MainWindow::OpenChosenRecord(const QString& path) {
  // Render and mesh records are not in the kind table, so they are tested first.
  if (path.endsWith(QLatin1String(".render.json"), Qt::CaseSensitive)) {
    render().OpenRenderRecordFile(path);
    return;
  }
  if (path.endsWith(QLatin1String(".meshedit.json"), Qt::CaseSensitive)) {
    render().OpenMeshRecordFile(path);
    return;
  }
  QString reason;
  if (!OpenRecordFileByKind(path, reason)) SayRefused(QStringLiteral("Opening results"), reason);
}


// ---- The thermal, route, assembly and media openers ----
// Each shows its record on a page of its own, or the reason it did not read on that
// page, brought forward; until a page joins the window its opener refuses under its
// title. A refused record leaves the record doors, result panel, viewport and model
// tree as they were.

void MainWindow::OpenThermalRecordFile(const QString& path) {
  if (!study().thermalSheet) return;
  // The file is read before a document is begun for it, so that one which does not
  // read leaves the documents and the result on show as they were.
  QJsonObject object;
  QString why;
  ThermalRecord record;
  if (!Sidecar::OpenObject(path, object, why) || !ReadCadThermalRecord(object, record, why)) {
    study().thermalSheet->SayRefused(QStringLiteral("Opening thermal results"), why);
    study().ShowThermalSheet(true);
    return;
  }
  if (!docs().BeginDocument(QStringLiteral("study"), QFileInfo(path).fileName(), path)) return;
  study().shownStudyKind = QStringLiteral("Thermal");
  const QFileInfo file(path);
  study().ReadFieldBeside(file.absolutePath(), record.ofPath, record.hasField, record.field);
  study().NoteStudyRecordOpen(1, file.absoluteFilePath());
  if (resultPanel) {
    resultPanel->ShowThermal(record);
    resultPanel->NoteRevision(RevisionSaid(record.ofSha256));
  }
  ShowResultPanel();
  study().thermalSheet->Show(record, fieldRecord, study().fieldReason);
  study().ShowThermalSheet(true);
  recordDoors().NoteRecordOpen(path);
  SayEngine(QStringLiteral("Opened %1").arg(DisplayNames::Of(path)), false);
}

void MainWindow::ThermalDialog() {
  const QString chosen =
      QFileDialog::getOpenFileName(this, QStringLiteral("Open a thermal record"), projectRoot,
                                   QStringLiteral("Thermal records (*.cadthermal.json);;All Files (*)"));
  if (!chosen.isEmpty()) OpenThermalRecordFile(chosen);
}

void MainWindow::OpenRouteRecordFile(const QString& path) {
  RouteSheet* sheet = routeSheet;
  OpenOnPage(
      sheet, path, QStringLiteral("Opening route results"),
      [sheet](const QJsonObject& object, QString& why) {
        CadRouteRecord record;
        if (!ReadCadRouteRecord(object, record, why)) return false;
        sheet->Show(record);
        return true;
      },
      [sheet](const QString& heading, const QString& why) { sheet->SayRefused(heading, why); },
      &MainWindow::ShowRouteSheet);
}

void MainWindow::RouteDialog() {
  const QString chosen =
      QFileDialog::getOpenFileName(this, QStringLiteral("Open a route record"), projectRoot,
                                   QStringLiteral("Route records (*.cadroute.json);;All Files (*)"));
  if (!chosen.isEmpty()) OpenRouteRecordFile(chosen);
}

void MainWindow::OpenAssemblyRecordFile(const QString& path) {
  if (!assemblySheet) return;
  QJsonObject object;
  AssemblyRecord record;
  QString why;
  if (!Sidecar::OpenObject(path, object, why) || !ReadAssemblyRecord(object, record, why)) {
    assemblySheet->SayRefused(QStringLiteral("Opening assembly results"), why);
    ShowAssemblySheet(true);
    return;
  }
  assemblySheet->Show(record);

  // An assembly the viewport can draw is shown there, with its tree; the sheet comes
  // forward only when it cannot be, and holds the record either way.
  const QString name = QFileInfo(path).fileName().remove(QStringLiteral(".cadasm.json"), Qt::CaseSensitive);
  const QString folder = QFileInfo(path).absolutePath();
  QString message;
  bool sheetForward = true;
  if (viewport && docs().BeginDocument(QStringLiteral("assembly"), name, path) &&
      viewport->ShowAssembly(object, folder, message)) {
    sheetForward = false;
    if (auto* tree = qobject_cast<OutlinerPanel*>(ModelTree())) tree->Show(object, folder, QJsonObject());
    ShowStartPage(false);
    ShowSectionSheet(false);
    ShowAssemblySheet(false);
  }
  if (sheetForward) ShowAssemblySheet(true);
  if (!message.isEmpty()) SayEngine(message, false);
  // Last, so that the info line ends on it even after a document that was refused.
  recordDoors().NoteRecordOpen(path);
  SayEngine(QStringLiteral("Opened %1").arg(DisplayNames::Of(path)), false);
}

void MainWindow::OpenMediaFile(const QString& path) {
  // A window without the media panel has no page of this kind: nothing to open onto.
  if (!docks().mediaPanel) return;
  QString reason;
  if (!docks().mediaPanel->OpenFile(path, reason)) {
    SayRefused(QStringLiteral("Opening the media file"), reason);
    return;
  }
  if (mediaDock) {
    mediaDock->show();
    mediaDock->raise();
  }
  // The panel's change has drawn the file on the page already; bring it forward.
  ShowMediaSheet(true);
  recordDoors().NoteRecordOpen(path);
  SayEngine(QStringLiteral("Opened %1").arg(DisplayNames::Of(path)), false);
}

void MainWindow::MediaDialog() {
  if (!docks().mediaPanel) return;
  // Its filter is the media panel's list of the formats the engine reads.
  const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Open a media file"), projectRoot,
                                                      MediaOpenFilter(docks().mediaPanel->formats));
  if (!chosen.isEmpty()) OpenMediaFile(chosen);
}

// ---- Open Results by Type ----

const QList<MainWindow::RecordDialogRow>& MainWindow::RecordDialogTable() {
  // Dialogs that are none arrive with the pages they open onto.
  static const QList<RecordDialogRow> kRecordDialogs{
      {"Open Stress Results...", "file.open-stress-record", "cadstress", &MainWindow::StudyRecordDialog},
      {"Open Thermal Results...", "file.open-thermal-record", "cadthermal", &MainWindow::ThermalDialog},
      {"Open Sensitivity Record...", "file.open-sensitivity-record", "cadsensitivity", &MainWindow::SensitivityDialog},
      {"Open Physics Record...", "file.open-physics-record", "physics", &MainWindow::PhysicsDialog},
      {"Open Sweep Record...", "file.open-sweep-record", "sweep", &MainWindow::SweepDialog},
      {"Open Assembly Record...", "file.open-assembly-record", "cadasm", &MainWindow::AssemblyDialog},
      {"Open Route Record...", "file.open-route-record", "cadroute", &MainWindow::RouteDialog},
      {"Open Build Record...", "file.open-build-record", "cadbuild", &MainWindow::CadBuildDialog},
      {"Open Part Record...", "file.open-part-record", "partbuild", &MainWindow::PartBuildDialog},
      {"Open Section Record...", "file.open-section-record", "cadsection", &MainWindow::CadSectionDialog},
      {"Open Measurement Record...", "file.open-measurement-record", "ruzezidora", &MainWindow::MeasureDialog},
      {"Open Drawing Sheet Record...", "file.open-drawing-sheet-record", "caddrawsheet", &MainWindow::DrawingSheetDialog},
      {"Open Layout Record...", "file.open-layout-record", "caddraft", &MainWindow::CadDraftDialog},
      {"Open Surface Record...", "file.open-surface-record", "cadsurface", &MainWindow::CadSurfaceDialog},
      {"Open Sheet Metal Record...", "file.open-sheet-metal-record", "cadsheetmetal", &MainWindow::SheetMetalDialog},
      {"Open Milling Record...", "file.open-milling-record", "cadcam", &MainWindow::CadCamDialog},
      {"Open Still Record...", "file.open-still-record", "videostill", &MainWindow::VideoStillDialog},
      {"Open Cut Record...", "file.open-cut-record", "videocut", &MainWindow::VideoCutDialog},
  };
  return kRecordDialogs;
}

bool MainWindow::RunRecordDialog(const QString& id) {
  for (const RecordDialogRow& row : RecordDialogTable()) {
    if (QLatin1String(row.id) != id) continue;
    if (row.dialog) {
      (this->*row.dialog)();
      return true;
    }
    // Every entry's suffix is a row of the kind table that the window opens.
    const RecordDoor* door = RecordDoorFor(QStringLiteral("x.%1.json").arg(QLatin1String(row.suffix)));
    SayRefused(QLatin1String(row.label), QStringLiteral("no page of this window shows %1").arg(QLatin1String(door->page)));
    return true;
  }
  return false;
}
