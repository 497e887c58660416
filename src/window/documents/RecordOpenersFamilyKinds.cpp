// Opening record files by their kind: the record kind table's openers, the "Open
// Results..." dialog and its filters, the "Open Results by Type" entries, and the
// thermal, route, assembly and media openers with their dialogs. A step whose page,
// panel or dialog has not joined the window refuses in words under its own title.

#include "window/documents/RecordOpenersFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/RecordKinds.h"
#include "window/documents/RecordOpenersContext.h"
#include "window/workbenches/StudyFamily.h"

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
#include "common/DisplayNames.h"

#include <QDockWidget>
#include <QFileDialog>
#include <QMainWindow>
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

QStringList RecordOpenersFamily::RecordKindsThisWindowOpens() const {
  QStringList suffixes;
  for (const RecordKindWords& kind : window.project().RecordKindsThisWindowKnows())
    if (kind.opens) suffixes << kind.suffix;
  return suffixes;
}

bool RecordOpenersFamily::OpenRecordFileByKind(const QString& path, QString& reason) {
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
    window.SayRefused(QLatin1String(door->title), QStringLiteral("no page of this window shows %1").arg(QLatin1String(door->page)));
  return true;
}

QStringList RecordOpenersFamily::OpenRecordFilters() {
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

void RecordOpenersFamily::OpenAnyRecordDialog() {
  const QStringList filters = OpenRecordFilters();
  QString selected = filters.first();
  // The box names the kinds; their patterns, twenty for all records and the engine's own
  // suffixes, still choose the files but are not a designer's words.
  const QString chosen = QFileDialog::getOpenFileName(&window.Host(), QStringLiteral("Open Record"), window.ProjectRoot(),
                                                      filters.join(QStringLiteral(";;")), &selected,
                                                      QFileDialog::HideNameFilterDetails);
  if (!chosen.isEmpty()) OpenChosenRecord(chosen);
}

void RecordOpenersFamily::OpenChosenRecord(const QString& path) {
  // Render and mesh records are not in the kind table, so they are tested first.
  if (path.endsWith(QLatin1String(".render.json"), Qt::CaseSensitive)) {
    window.OpenRenderRecordFile(path);
    return;
  }
  if (path.endsWith(QLatin1String(".meshedit.json"), Qt::CaseSensitive)) {
    window.OpenMeshRecordFile(path);
    return;
  }
  QString reason;
  if (!OpenRecordFileByKind(path, reason)) window.SayRefused(QStringLiteral("Opening results"), reason);
}


// ---- The thermal, route, assembly and media openers ----
// Each shows its record on a page of its own, or the reason it did not read on that
// page, brought forward; until a page joins the window its opener refuses under its
// title. A refused record leaves the record doors, result panel, viewport and model
// tree as they were.

void RecordOpenersFamily::OpenThermalRecordFile(const QString& path) {
  if (!window.study().thermalSheet) return;
  // The file is read before a document is begun for it, so that one which does not
  // read leaves the documents and the result on show as they were.
  QJsonObject object;
  QString why;
  ThermalRecord record;
  if (!Sidecar::OpenObject(path, object, why) || !ReadCadThermalRecord(object, record, why)) {
    window.study().thermalSheet->SayRefused(QStringLiteral("Opening thermal results"), why);
    window.study().ShowThermalSheet(true);
    return;
  }
  const bool newTab = !TabOpenOn(path);
  if (!window.docs().BeginDocument(QStringLiteral("study"), QFileInfo(path).fileName(), path)) return;
  SayTheResultHoldsNoPart(path, record.ofPath);
  window.study().NoteThermalRecordOpened(record);
  window.study().shownStudyKind = QStringLiteral("Thermal");
  const QFileInfo file(path);
  window.study().ReadFieldBeside(file.absolutePath(), record.ofPath, record.hasField, record.field,
                                 record.solved ? &record.temperature : nullptr);
  window.study().NoteStudyRecordOpen(1, file.absoluteFilePath());
  if (ResultPanel* resultPanel = window.TheResultPanel()) {
    resultPanel->ShowThermal(record);
    resultPanel->NoteRevision(window.RevisionSaid(record.ofSha256));
  }
  window.study().NoteResultContext();
  window.ShowResultPanel(!window.ReopeningProject());
  window.study().thermalSheet->Show(record, window.ShownField(), window.study().fieldReason);
  window.study().ShowThermalSheet(true);
  // Opened while the stress study's workspace is in front, it is drawn on its own.
  window.study().KeepANewResultToItsWorkspace();
  // Said before the line names the study, which stays on it.
  KeepTheResultTab(path, QStringLiteral("cadthermal"), QStringLiteral("heat"), newTab);
  window.NoteRecordOpen(path);
  // The line names the study as the result panel's title does.
  window.SayEngine(QStringLiteral("Opened %1").arg(ResultPanel::TitleOf(record)), false);
}

void RecordOpenersFamily::ThermalDialog() {
  AskAndOpen(QStringLiteral("Open a thermal record"), QStringLiteral("Thermal records (*.cadthermal.json);;All Files (*)"),
             &RecordOpenersFamily::OpenThermalRecordFile);
}

void RecordOpenersFamily::OpenRouteRecordFile(const QString& path) {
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
      &RecordOpenersContext::ShowRouteSheet);
}

void RecordOpenersFamily::RouteDialog() {
  const QString chosen =
      QFileDialog::getOpenFileName(&window.Host(), QStringLiteral("Open a route record"), window.ProjectRoot(),
                                   QStringLiteral("Route records (*.cadroute.json);;All Files (*)"));
  if (!chosen.isEmpty()) OpenRouteRecordFile(chosen);
}

void RecordOpenersFamily::OpenAssemblyRecordFile(const QString& path) {
  if (!assemblySheet) return;
  QJsonObject object;
  AssemblyRecord record;
  QString why;
  if (!Sidecar::OpenObject(path, object, why) || !ReadAssemblyRecord(object, record, why)) {
    assemblySheet->SayRefused(QStringLiteral("Opening assembly results"), why);
    window.ShowAssemblySheet(true);
    return;
  }
  assemblySheet->Show(record);

  // An assembly the viewport can draw is shown there, with its tree; the sheet comes
  // forward only when it cannot be, and holds the record either way.
  const QString name = QFileInfo(path).fileName().remove(QStringLiteral(".cadasm.json"), Qt::CaseSensitive);
  const QString folder = QFileInfo(path).absolutePath();
  QString message;
  bool sheetForward = true;
  ViewportWidget* viewport = window.Viewport();
  if (viewport && window.docs().BeginDocument(QStringLiteral("assembly"), name, path) &&
      viewport->ShowAssembly(object, folder, message)) {
    sheetForward = false;
    if (auto* tree = qobject_cast<OutlinerPanel*>(window.ModelTree())) tree->Show(object, folder, QJsonObject());
    window.ShowStartPage(false);
    window.ShowSectionSheet(false);
    window.ShowAssemblySheet(false);
  }
  if (sheetForward) window.ShowAssemblySheet(true);
  if (!message.isEmpty()) window.SayEngine(message, false);
  // Last, so that the info line ends on it even after a document that was refused.
  window.NoteRecordOpen(path);
  window.SayEngine(QStringLiteral("Opened %1").arg(OpenedName(path)), false);
}

void RecordOpenersFamily::OpenMediaFile(const QString& path) {
  // A window without the media panel has no page of this kind: nothing to open onto.
  MediaPanel* mediaPanel = window.TheMediaPanel();
  if (!mediaPanel) return;
  QString reason;
  if (!mediaPanel->OpenFile(path, reason)) {
    window.SayRefused(QStringLiteral("Opening the media file"), reason);
    return;
  }
  if (QDockWidget* mediaDock = window.MediaDock()) {
    mediaDock->show();
    mediaDock->raise();
  }
  // The panel's change has drawn the file on the page already; bring it forward.
  window.ShowMediaSheet(true);
  window.NoteRecordOpen(path);
  window.SayEngine(QStringLiteral("Opened %1").arg(OpenedName(path)), false);
}

void RecordOpenersFamily::MediaDialog() {
  MediaPanel* mediaPanel = window.TheMediaPanel();
  if (!mediaPanel) return;
  // Its filter is the media panel's list of the formats the engine reads.
  const QString chosen = QFileDialog::getOpenFileName(&window.Host(), QStringLiteral("Open a media file"), window.ProjectRoot(),
                                                      MediaOpenFilter(mediaPanel->formats));
  if (!chosen.isEmpty()) OpenMediaFile(chosen);
}

// ---- Open Results by Type ----

const QList<RecordOpenersFamily::RecordDialogRow>& RecordOpenersFamily::RecordDialogTable() {
  // Dialogs that are none arrive with the pages they open onto.
  static const QList<RecordDialogRow> kRecordDialogs{
      {"Open Stress Results...", "file.open-stress-record", "cadstress", &RecordOpenersFamily::StudyRecordDialog},
      {"Open Thermal Results...", "file.open-thermal-record", "cadthermal", &RecordOpenersFamily::ThermalDialog},
      {"Open Sensitivity Record...", "file.open-sensitivity-record", "cadsensitivity", &RecordOpenersFamily::SensitivityDialog},
      {"Open Physics Record...", "file.open-physics-record", "physics", &RecordOpenersFamily::PhysicsDialog},
      {"Open Sweep Record...", "file.open-sweep-record", "sweep", &RecordOpenersFamily::SweepDialog},
      {"Open Assembly Record...", "file.open-assembly-record", "cadasm", &RecordOpenersFamily::AssemblyDialog},
      {"Open Route Record...", "file.open-route-record", "cadroute", &RecordOpenersFamily::RouteDialog},
      {"Open Build Record...", "file.open-build-record", "cadbuild", &RecordOpenersFamily::CadBuildDialog},
      {"Open Part Record...", "file.open-part-record", "partbuild", &RecordOpenersFamily::PartBuildDialog},
      {"Open Section Record...", "file.open-section-record", "cadsection", &RecordOpenersFamily::CadSectionDialog},
      {"Open Measurement Record...", "file.open-measurement-record", "ruzezidora", &RecordOpenersFamily::MeasureDialog},
      {"Open Drawing Sheet Record...", "file.open-drawing-sheet-record", "caddrawsheet", &RecordOpenersFamily::DrawingSheetDialog},
      {"Open Layout Record...", "file.open-layout-record", "caddraft", &RecordOpenersFamily::CadDraftDialog},
      {"Open Surface Record...", "file.open-surface-record", "cadsurface", &RecordOpenersFamily::CadSurfaceDialog},
      {"Open Sheet Metal Record...", "file.open-sheet-metal-record", "cadsheetmetal", &RecordOpenersFamily::SheetMetalDialog},
      {"Open Milling Record...", "file.open-milling-record", "cadcam", &RecordOpenersFamily::CadCamDialog},
      {"Open Still Record...", "file.open-still-record", "videostill", &RecordOpenersFamily::VideoStillDialog},
      {"Open Cut Record...", "file.open-cut-record", "videocut", &RecordOpenersFamily::VideoCutDialog},
  };
  return kRecordDialogs;
}

bool RecordOpenersFamily::RunRecordDialog(const QString& id) {
  for (const RecordDialogRow& row : RecordDialogTable()) {
    if (QLatin1String(row.id) != id) continue;
    if (row.dialog) {
      (this->*row.dialog)();
      return true;
    }
    // Every entry's suffix is a row of the kind table that the window opens.
    const RecordDoor* door = RecordDoorFor(QStringLiteral("x.%1.json").arg(QLatin1String(row.suffix)));
    window.SayRefused(QLatin1String(row.label), QStringLiteral("no page of this window shows %1").arg(QLatin1String(door->page)));
    return true;
  }
  return false;
}
