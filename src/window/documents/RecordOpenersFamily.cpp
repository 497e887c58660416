// The record openers by kind and their open-record dialogs: a record file read
// strictly onto the page of its kind, or the reader's refusal shown there.

#include "window/documents/RecordOpenersFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/RecordOpenersContext.h"
#include "window/workbenches/StudyFamily.h"

#include "commands/Feedback.h"
#include "common/DisplayNames.h"
#include "common/FieldRecord.h"
#include "common/Sidecar.h"
#include "project/OutlinerPanel.h"
#include "projectfiles/Project.h"
#include "records/CadBuildRecord.h"
#include "records/CadCamRecord.h"
#include "records/CadDraftRecord.h"
#include "records/CadSectionRecord.h"
#include "records/CadSurfaceRecord.h"
#include "records/DrawingSheetRecord.h"
#include "records/MeasureRecord.h"
#include "records/PartBuildRecord.h"
#include "records/PhysicsRecord.h"  // physics family
#include "records/SensitivityRecord.h"
#include "records/SheetMetalRecord.h"
#include "records/StudyConverge.h"
#include "records/StudyRecord.h"
#include "records/StudySentences.h"
#include "sheets/CadBuildPage.h"
#include "sheets/CadCamSheet.h"
#include "sheets/CadDraftSheet.h"
#include "sheets/CadSectionPage.h"
#include "sheets/CadSurfaceSheet.h"
#include "sheets/DrawingSheetPage.h"
#include "sheets/MeasureSheet.h"
#include "sheets/PartBuildSheet.h"
#include "sheets/PhysicsSheet.h"  // physics family
#include "sheets/SensitivityPage.h"
#include "sheets/SheetMetalPage.h"
#include "studies/ResultPanel.h"
#include "studies/StudyPanel.h"
#include "studies/StudyResultFigures.h"
#include "studies/StudySheet.h"
#include "studies/ThermalPanel.h"
#include "window/documents/ConvergenceBeside.h"
// sweep family
#include "records/SweepRecord.h"
#include "sheets/SweepSheet.h"
// video
#include "records/StripRecord.h"
#include "window/workbenches/MediaStripFamily.h"
#include "records/VideoRecords.h"
#include "sheets/VideoCutSheet.h"
#include "sheets/VideoStillSheet.h"

#include <QDir>
#include <QFileDialog>
#include <QTreeWidget>
#include <QMainWindow>
#include <QRegularExpression>
#include <QFileInfo>  // physics family

namespace {

// The reading and showing of one kind: a fresh record per call, its strict reader,
// then the page's Show, with the record file's path for the pages that look beside it.
template <typename Record, typename Page>
std::function<bool(const QJsonObject&, QString&)> OpenerReads(Page* page, const QString& path,
                                                              bool (*reader)(const QJsonObject&, Record&, QString&)) {
  return [page, path, reader](const QJsonObject& object, QString& why) {
    Record record;
    if (!reader(object, record, why)) return false;
    if constexpr (requires(Page* p, const Record& r, const QString& s) { p->Show(r, s); })
      page->Show(record, path);
    else
      page->Show(record);
    return true;
  };
}

template <typename Page>
std::function<void(const QString&, const QString&)> OpenerRefuses(Page* page) {
  return [page](const QString& heading, const QString& why) { page->SayRefused(heading, why); };
}

// The Model Tree of a drawing's tab: the sheet and the views it draws, for a sheet
// holds no features of its own and the part's are on the part's tab.
QList<ModelRow> DrawingTreeRows(const DrawingSheetRecord& record) {
  ModelRow sheet;
  sheet.name = record.name;
  sheet.kind = QStringLiteral("drawing");
  sheet.address = record.name;
  sheet.figures = record.sheet;
  for (const DrawingSheetView& view : record.views) {
    ModelRow row;
    QString name = view.name;
    if (!name.isEmpty()) name[0] = name[0].toUpper();
    row.name = QStringLiteral("%1 view").arg(name);
    row.kind = QStringLiteral("view");
    row.address = QStringLiteral("%1/%2").arg(record.name, view.name);
    sheet.children.append(row);
  }
  return {sheet};
}

}  // namespace

RecordOpenersFamily::RecordOpenersFamily(RecordOpenersContext& window) : window(window) {}

// The kind a display name keeps of a record it does not know ("Part1 sheet.caddrawsheet").
static const QRegularExpression& RecordKindLeft() {
  static const QRegularExpression kKindLeft(QStringLiteral("\\.[a-z][a-z0-9]*$"));
  return kKindLeft;
}

QString RecordOpenersFamily::OpenedName(const QString& path) {
  // The page that opens the record says its kind, and the line names the record alone,
  // spelled as its tab spells it: "bracket_2mm" is never reworded to "Bracket 2 mm".
  return TabName(path);
}

QString RecordOpenersFamily::TabName(const QString& path) {
  // A tab names what it holds as the person spelled it, as a part's tab does: "plate"
  // stays "plate", never "Plate".
  QString name = DisplayNames::Own(path);
  if (path.endsWith(QLatin1String(".json"))) name.remove(RecordKindLeft());
  return name;
}

void RecordOpenersFamily::OpenOnPage(QWidget* page, const QString& path, const QString& heading,
                            const std::function<bool(const QJsonObject&, QString&)>& read,
                            const std::function<void(const QString&, const QString&)>& refuse,
                            void (RecordOpenersContext::*bring)(bool)) {
  if (!page) return;
  QJsonObject object;
  QString why;
  if (!Sidecar::OpenObject(path, object, why) || !read(object, why)) {
    refuse(heading, why);
    (window.*bring)(true);
    return;
  }
  (window.*bring)(true);
  window.NoteRecordOpen(path);
  window.SayOfPage(QStringLiteral("Opened %1").arg(OpenedName(path)), page);
}

void RecordOpenersFamily::OpenMeasureRecordFile(const QString& path) {
  OpenOnPage(measureSheet, path, QStringLiteral("Opening measurement"),
             OpenerReads(measureSheet.Get(), path, &ReadRuzEzidoraRecord), OpenerRefuses(measureSheet.Get()),
             &RecordOpenersContext::ShowMeasureSheet);
}

void RecordOpenersFamily::OpenPartBuildRecordFile(const QString& path) {
  OpenOnPage(partBuildSheet, path, QStringLiteral("Opening part results"),
             OpenerReads(partBuildSheet.Get(), path, &ReadPartBuildRecord), OpenerRefuses(partBuildSheet.Get()),
             &RecordOpenersContext::ShowPartBuildSheet);
}

void RecordOpenersFamily::OpenCadCamRecordFile(const QString& path) {
  CadCamSheet* sheet = window.TheCadCamSheet();
  OpenOnPage(sheet, path, QStringLiteral("Opening milling results"), OpenerReads(sheet, path, &ReadCadCamRecord),
             OpenerRefuses(sheet),
             &RecordOpenersContext::ShowCadCamSheet);
}

void RecordOpenersFamily::OpenCadSurfaceRecordFile(const QString& path) {
  OpenOnPage(cadSurfaceSheet, path, QStringLiteral("Opening surface results"),
             OpenerReads(cadSurfaceSheet.Get(), path, &ReadCadSurfaceRecord), OpenerRefuses(cadSurfaceSheet.Get()),
             &RecordOpenersContext::ShowCadSurfaceSheet);
}

void RecordOpenersFamily::OpenCadDraftRecordFile(const QString& path) {
  CadDraftSheet* sheet = window.TheCadDraftSheet();
  OpenOnPage(sheet, path, QStringLiteral("Opening layout"), OpenerReads(sheet, path, &ReadCadDraftRecord),
             OpenerRefuses(sheet),
             &RecordOpenersContext::ShowCadDraftSheet);
}

void RecordOpenersFamily::OpenDrawingSheetRecordFile(const QString& path) {
  if (!drawingSheet.Get()) return;
  // A drawing is a document of its own: it opens in its own tab, with the part's design
  // workspace rather than the study's that was in front, and the part's tab keeps its view.
  if (!window.docs().reopeningStudy) {
    const QString part = window.OpenPath();
    // Its tab is named as the line names it, without the record's kind.
    if (!window.docs().BeginDocument(QStringLiteral("drawing"), TabName(path), path)) return;
    // A drawing the project brings back as it opens leaves the window in the workspace it
    // was left in, a study's or a film's.
    if (!window.ReopeningProject()) {
      window.SetWorkspace(QStringLiteral("Model"));
      // Opened again by the person, a drawing whose tab was closed comes back with the
      // project again.
      window.project().NoteTabOpened(path);
    }
    // The drawing's tab works on the part it was drawn of: the Drawing menu, which shows
    // with the drawing, draws that part again with other choices.
    if (!part.isEmpty()) window.NoteWhatIsOpen(part, QString());
  }
  DrawingSheetPage* page = drawingSheet.Get();
  const auto reads = [this, page, path](const QJsonObject& object, QString& why) {
    DrawingSheetRecord record;
    if (!ReadDrawingSheetRecord(object, record, why)) return false;
    page->Show(record, path);
    const OpenDocument* front = window.docs().DocumentInFront();
    if (!front || front->kind != QLatin1String("drawing")) return true;
    if (auto* tree = qobject_cast<OutlinerPanel*>(window.ModelTree())) {
      tree->Draw(DrawingTreeRows(record));
      tree->expandAll();
    }
    // However the tab came forward, it works on the part it was drawn of while that part
    // is beside it, so that Draw Again draws it as it is now.
    const QString name = QFileInfo(record.ofPath).fileName();
    const QString drawnOf = name.isEmpty() ? QString() : QDir(QFileInfo(path).absolutePath()).filePath(name);
    if (!drawnOf.isEmpty() && QFileInfo(drawnOf).isFile()) window.NoteWhatIsOpen(drawnOf, QString());
    return true;
  };
  OpenOnPage(page, path, QStringLiteral("Opening drawing"), reads, OpenerRefuses(page),
             &RecordOpenersContext::ShowDrawingSheetPage);
  // The tree comes back with a row chosen, the sheet's own at first: Properties shows that
  // row at once, as a click on it would.
  const OpenDocument* front = window.docs().DocumentInFront();
  auto* tree = qobject_cast<OutlinerPanel*>(window.ModelTree());
  if (!tree || !front || front->kind != QLatin1String("drawing") || tree->topLevelItemCount() == 0) return;
  if (!tree->currentItem()) {
    tree->setCurrentItem(tree->topLevelItem(0));
    return;
  }
  const ModelRow chosen = tree->ChosenRow();
  if (chosen.kind == QLatin1String("view")) ChooseDrawingView(chosen.address);
  if (chosen.kind == QLatin1String("drawing")) ChooseDrawingView(QString());
}

void RecordOpenersFamily::ChooseDrawingView(const QString& address) {
  DrawingSheetPage* page = drawingSheet.Get();
  SheetPlanView* sheet = page ? page->DrawingView() : nullptr;
  const OpenDocument* front = window.docs().DocumentInFront();
  if (!sheet || !front || front->kind != QLatin1String("drawing")) return;
  // The drawing's rows are in the tree only while its tab is in front: a row chosen
  // brings its sheet forward over whatever stood in the middle of the window.
  if (!page->isVisible() && !sheet->Record().name.isEmpty()) window.ShowDrawingSheetPage(true);
  const QString name = address.section(QLatin1Char('/'), 1);
  QTreeWidget* properties = window.PropertiesTree();
  const bool aView = sheet->ChooseView(name);
  if (!properties) return;
  const DrawingSheetRecord& record = sheet->Record();
  QList<QStringList> rows;
  if (aView) {
    const DrawingSheetView& view = record.views.at(sheet->ChosenView());
    QString shown = view.name;
    if (!shown.isEmpty()) shown[0] = shown[0].toUpper();
    // The same figures as the sheet's page lists for the view, read where the view is.
    rows = {
        {QStringLiteral("View"), QStringLiteral("%1 view").arg(shown)},
        {QStringLiteral("Size on the sheet"), SheetViewSizeText(view)},
        {QStringLiteral("At most"), SheetViewExpectedText(view)},
        {QStringLiteral("Centre on the sheet"), SheetViewAtText(view)},
        {QStringLiteral("Looking along"), SheetViewLookText(view)},
    };
  } else if (name.isEmpty() && !address.contains(QLatin1Char('/'))) {
    // The sheet's own row: the drawing as its page opens, its paper, scale and views.
    // The part by the name its tab and the tree give it, not its file's.
    const QString of = record.ofPath.isEmpty() ? QString() : DisplayNames::Own(record.ofPath);
    rows = {
        {QStringLiteral("Drawing"), record.name},
        {QStringLiteral("Of"), of.isEmpty() ? QStringLiteral("-") : of},
        {QStringLiteral("Paper"), SheetPageText(record)},
        {QStringLiteral("Scale"), SheetScaleText(record)},
        {QStringLiteral("Arrangement"), record.arrangement.isEmpty() ? QStringLiteral("-") : record.arrangement},
        {QStringLiteral("Views"), QString::number(record.views.size())},
    };
  }
  QList<QTreeWidgetItem*> items;
  for (const QStringList& row : rows) {
    auto* item = new QTreeWidgetItem(row);
    item->setToolTip(1, row.at(1));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    items << item;
  }
  properties->clear();
  properties->addTopLevelItems(items);
}

void RecordOpenersFamily::OpenSheetMetalRecordFile(const QString& path) {
  SheetMetalPage* sheet = window.TheSheetMetalSheet();
  OpenOnPage(sheet, path, QStringLiteral("Opening sheet metal results"), OpenerReads(sheet, path, &ReadSheetMetalRecord),
             OpenerRefuses(sheet),
             &RecordOpenersContext::ShowSheetMetalPage);
}

void RecordOpenersFamily::OpenCadBuildRecordFile(const QString& path) {
  OpenOnPage(cadBuildSheet, path, QStringLiteral("Opening build results"),
             OpenerReads(cadBuildSheet.Get(), path, &ReadCadBuildRecord), OpenerRefuses(cadBuildSheet.Get()),
             &RecordOpenersContext::ShowCadBuildPage);
}

void RecordOpenersFamily::OpenSensitivityRecordFile(const QString& path) {
  OpenOnPage(sensitivitySheet, path, QStringLiteral("Opening sensitivity results"),
             OpenerReads(sensitivitySheet.Get(), path, &ReadSensitivityRecord), OpenerRefuses(sensitivitySheet.Get()),
             &RecordOpenersContext::ShowSensitivityPage);
}

void RecordOpenersFamily::OpenCadSectionRecordFile(const QString& path) {
  OpenOnPage(cadSectionSheet, path, QStringLiteral("Opening section"),
             OpenerReads(cadSectionSheet.Get(), path, &ReadCadSectionRecord), OpenerRefuses(cadSectionSheet.Get()),
             &RecordOpenersContext::ShowCadSectionPage);
}

// physics: a rig run record on its sheet, with the pose track its record names read
// from beside it; picking the track's row plays it, or says why it cannot.
QWidget* RecordOpenersFamily::BuildPhysicsSheet(QWidget* holder) {
  auto* sheet = new PhysicsSheet(holder);
  physicsSheet = sheet;
  connect(sheet, &PhysicsSheet::PosesPicked, this, [this] {
    QString why;
    if (!window.study().PlayOpenPoses(why)) window.SayRefused(QStringLiteral("Playing the run"), why);
  });
  return sheet;
}

void RecordOpenersFamily::OpenPhysicsRecordFile(const QString& path) {
  if (!physicsSheet) return;
  const QString heading = QStringLiteral("Opening physics results");
  if (!window.docs().BeginDocument(QStringLiteral("rig run"), QFileInfo(path).fileName(), path)) return;
  QJsonObject object;
  QString why;
  PhysicsRecord record;
  if (!Sidecar::OpenObject(path, object, why) || !ReadPhysicsRecord(object, record, why)) {
    physicsSheet->SayRefused(heading, why);
    window.ShowPhysicsSheet(true);
    return;
  }
  window.study().ReadPosesBeside(QFileInfo(path).absolutePath(), record.hasPoses, record.poses);
  physicsSheet->Show(record, window.study().posesRecord, window.study().posesReason);
  window.ShowPhysicsSheet(true);
  window.NoteRecordOpen(path);
  window.SayEngine(QStringLiteral("Opened %1").arg(OpenedName(path)), false);
}

// video: a still or cut record on its sheet, and the strip it names armed with its
// marks. A record the reader refuses forgets the strip; a file that does not open
// leaves it as it was.
namespace {

template <typename Record, typename Sheet>
void OpenVideoRecord(RecordOpenersContext& window, Sheet* sheet, const QString& path, const QString& heading,
                     bool (*reader)(const QJsonObject&, Record&, QString&), StripMarks (*marksOf)(const Record&),
                     void (RecordOpenersContext::*bring)(bool)) {
  if (!sheet) return;
  QJsonObject object;
  QString why;
  if (!Sidecar::OpenObject(path, object, why)) {
    sheet->SayRefused(heading, why);
    (window.*bring)(true);
    return;
  }
  Record record;
  if (!reader(object, record, why)) {
    window.strip().ForgetStrip();
    sheet->SayRefused(heading, why);
    (window.*bring)(true);
    return;
  }
  sheet->Show(record);
  window.strip().ArmStripFor(path, object, marksOf(record));
  (window.*bring)(true);
  window.NoteRecordOpen(path);
  window.SayEngine(QStringLiteral("Opened %1").arg(RecordOpenersFamily::OpenedName(path)), false);
}

}  // namespace

void RecordOpenersFamily::OpenVideoStillRecordFile(const QString& path) {
  OpenVideoRecord(window, videoStillSheet.Get(), path, QStringLiteral("Opening still"), &ReadVideoStillRecord,
                  &StripMarksOfStill, &RecordOpenersContext::ShowVideoStillSheet);
}

void RecordOpenersFamily::OpenVideoCutRecordFile(const QString& path) {
  OpenVideoRecord(window, videoCutSheet.Get(), path, QStringLiteral("Opening cut"), &ReadVideoCutRecord, &StripMarksOfCut,
                  &RecordOpenersContext::ShowVideoCutSheet);
}

void RecordOpenersFamily::OpenSweepRecordFile(const QString& path) {
  OpenOnPage(sweepSheet, path, QStringLiteral("Opening sweep results"), OpenerReads(sweepSheet.Get(), path, &ReadSweepRecord),
             OpenerRefuses(sweepSheet.Get()), &RecordOpenersContext::ShowSweepSheet);
}

// A study result opened on a tab of its own is listed with the project, as its drawings
// and scans are, so that a save brings the tab back when the project is opened again.
// Only a record of the project's folder is kept: one from elsewhere would not come back
// with it, and the person is told so as it opens.
void RecordOpenersFamily::SayTheResultHoldsNoPart(const QString& path, const QString& ofPath) {
  auto* tree = qobject_cast<OutlinerPanel*>(window.ModelTree());
  if (!tree) return;
  const QString record = QFileInfo(path).fileName();
  const QString of = QFileInfo(ofPath).fileName();
  // The rows of the part solved on come from its own build record and spec, which the
  // result does not carry; the tab of the part shows them.
  tree->SayNothing(QStringLiteral("none"), QStringLiteral("part"),
                   of.isEmpty() ? QStringLiteral("%1 is a study's result, not a part: the part's rows show when "
                                                 "the part is open on a tab of its own")
                                      .arg(record)
                                : QStringLiteral("%1 is a study's result on %2, not a part: the part's rows show "
                                                 "when the part is open on a tab of its own")
                                      .arg(record, of));
}

void RecordOpenersFamily::KeepTheResultTab(const QString& path, const QString& kind, const QString& word,
                                           bool newTab) {
  if (window.ReopeningProject() || window.ProjectRoot().isEmpty()) return;
  const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  const QString folder = QDir::cleanPath(QFileInfo(window.ProjectRoot()).absoluteFilePath());
  // Named as its tab is: "bracket stress".
  QString name = QFileInfo(file).fileName();
  const QString suffix = QStringLiteral(".%1.json").arg(kind);
  if (name.endsWith(suffix)) name.chop(suffix.size());
  name = QStringLiteral("%1 %2").arg(name, word);
  if (!file.startsWith(folder + u'/')) {
    // Said in Messages, where it stays: the info line goes on to name the result.
    if (newTab) {
      const QString said = QStringLiteral("%1 is not in this project's folder: it is not kept with the project, "
                                          "and its tab will not come back when the project opens again.")
                               .arg(name);
      Feedback::For(&window.Host())->Note(Feedback::Info, said, said, {name});
    }
    return;
  }
  ProjectFamily& project = window.project();
  if (newTab) project.NoteTabOpened(file);
  const ProjectItem* kept = project.workingSet.Find(QStringLiteral("%1:%2").arg(kind, name));
  if (kept && QDir::cleanPath(project.workingSet.Resolve(kept->path)) == file) return;
  project.KeepOpenedResult(name, kind, file);
}

bool RecordOpenersFamily::TabOpenOn(const QString& path) const {
  const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  for (const OpenDocument& document : std::as_const(window.docs().documents))
    if (!document.path.isEmpty() && QDir::cleanPath(QFileInfo(document.path).absoluteFilePath()) == file) return true;
  return false;
}

// A stress record opened as a study document: the panel takes its facts, the
// convergence series it names is read from beside it, its field is drawn on the part,
// and the result panel, the model tree and the stress sheet show it.
void RecordOpenersFamily::OpenStudyRecordFile(const QString& path) {
  if (!window.study().studySheet) return;
  const QString heading = QStringLiteral("Opening stress results");
  const bool newTab = !TabOpenOn(path);
  if (!window.docs().BeginDocument(QStringLiteral("study"), QFileInfo(path).fileName(), path)) return;
  QJsonObject object;
  QString why;
  StudyRecord record;
  if (!Sidecar::OpenObject(path, object, why) || !ReadStudyRecord(object, record, why)) {
    window.study().studySheet->SayRefused(heading, why);
    window.study().ShowStudySheet(true);
    return;
  }
  SayTheResultHoldsNoPart(path, record.of.path);
  if (window.study().studyPanel) window.study().studyPanel->ShowOpenedRecord(record);
  // The heat record opened on another tab is not this tab's study.
  if (ThermalPanel* heat = window.study().thermalPanel.Made()) heat->LetTheOpenedRecordGo();
  // A series missing or unreadable never stops the opening: the sheet says why.
  StudyConverge series;
  QString seriesWhy;
  const bool haveSeries = ReadConvergenceBeside(path, object, series, seriesWhy);
  window.study().shownStudyKind = QStringLiteral("Strength");
  const QFileInfo file(path);
  // A record that says its solve did not stand is never drawn as an answer.
  window.study().ReadFieldBeside(file.absolutePath(), record.of.path, record.solved && record.hasField, record.field);
  window.study().NoteStudyRecordOpen(0, file.absoluteFilePath());
  ResultPanel* resultPanel = window.TheResultPanel();
  PinTwoPeaks(record, window.ShownField(), resultPanel, window.Viewport());
  window.SetProbeYield(StudyYieldMPa(record));
  if (resultPanel) {
    resultPanel->SetNotes(NotesOf(record, series, haveSeries));
    const int notesCount = int(EngineCaveats(record, series, haveSeries).size() + WindowQualifications(record).size());
    if (record.solved)
      resultPanel->ShowStudy(record, notesCount);
    else
      resultPanel->ShowNotSolved(record, notesCount);
  }
  window.study().NoteStudyAnswerInTree(record, record.solved);
  if (resultPanel) resultPanel->NoteRevision(window.RevisionSaid(record.of.sha256));
  // Read back as its project reopens, the result stands where the kept layout put its
  // panel: the tab the person left in front of that group stays in front.
  window.ShowResultPanel(!window.ReopeningProject());
  window.study().studySheet->Show(record, series, haveSeries, seriesWhy, window.ShownField(), window.study().fieldReason);
  window.study().ShowStudySheet(true);
  // Opened while the heat study's workspace is in front, it is drawn on its own.
  window.study().KeepANewResultToItsWorkspace();
  // Said before the line names the study, which stays on it.
  KeepTheResultTab(path, QStringLiteral("cadstress"), QStringLiteral("stress"), newTab);
  window.NoteRecordOpen(path);
  // The line names the study as the panel's title does.
  window.SayEngine(QStringLiteral("Opened %1").arg(ResultPanel::TitleOf(record)), false);
  window.study().SayStudyOutOfDate();
}

void RecordOpenersFamily::AskAndOpen(const QString& title, const QString& filter,
                            void (RecordOpenersFamily::*opener)(const QString&)) {
  QWidget* parent = &window.Host();
  const QString folder = window.ProjectRoot();
  const QString path = askRecordFile ? askRecordFile(parent, title, folder, filter)
                                     : QFileDialog::getOpenFileName(parent, title, folder, filter);
  if (path.isEmpty()) return;
  (this->*opener)(path);
}

void RecordOpenersFamily::PhysicsDialog() {
  AskAndOpen(QStringLiteral("Open a physics record"), QStringLiteral("Physics records (*.physics.json);;All Files (*)"),
             &RecordOpenersFamily::OpenPhysicsRecordFile);
}

void RecordOpenersFamily::MeasureDialog() {
  AskAndOpen(QStringLiteral("Open a measurement record"),
             QStringLiteral("Measurement records (*.ruzezidora.json);;All Files (*)"),
             &RecordOpenersFamily::OpenMeasureRecordFile);
}

void RecordOpenersFamily::VideoStillDialog() {
  AskAndOpen(QStringLiteral("Open a still record"), QStringLiteral("Still records (*.videostill.json);;All Files (*)"),
             &RecordOpenersFamily::OpenVideoStillRecordFile);
}

void RecordOpenersFamily::VideoCutDialog() {
  AskAndOpen(QStringLiteral("Open a cut record"), QStringLiteral("Cut records (*.videocut.json);;All Files (*)"),
             &RecordOpenersFamily::OpenVideoCutRecordFile);
}

void RecordOpenersFamily::PartBuildDialog() {
  AskAndOpen(QStringLiteral("Open a part record"), QStringLiteral("Part records (*.partbuild.json);;All Files (*)"),
             &RecordOpenersFamily::OpenPartBuildRecordFile);
}

void RecordOpenersFamily::CadCamDialog() {
  AskAndOpen(QStringLiteral("Open a milling record"), QStringLiteral("Milling records (*.cadcam.json);;All Files (*)"),
             &RecordOpenersFamily::OpenCadCamRecordFile);
}

void RecordOpenersFamily::CadSurfaceDialog() {
  AskAndOpen(QStringLiteral("Open a surface record"),
             QStringLiteral("Surface records (*.cadsurface.json);;All Files (*)"),
             &RecordOpenersFamily::OpenCadSurfaceRecordFile);
}

void RecordOpenersFamily::CadDraftDialog() {
  AskAndOpen(QStringLiteral("Open a layout record"), QStringLiteral("Layout records (*.caddraft.json);;All Files (*)"),
             &RecordOpenersFamily::OpenCadDraftRecordFile);
}

void RecordOpenersFamily::DrawingSheetDialog() {
  AskAndOpen(QStringLiteral("Open a drawing sheet record"),
             QStringLiteral("Drawing sheet records (*.caddrawsheet.json);;All Files (*)"),
             &RecordOpenersFamily::OpenDrawingSheetRecordFile);
}

void RecordOpenersFamily::SheetMetalDialog() {
  AskAndOpen(QStringLiteral("Open a sheet metal record"),
             QStringLiteral("Sheet metal records (*.cadsheetmetal.json);;All Files (*)"),
             &RecordOpenersFamily::OpenSheetMetalRecordFile);
}

void RecordOpenersFamily::CadBuildDialog() {
  AskAndOpen(QStringLiteral("Open a build record"), QStringLiteral("Build records (*.cadbuild.json);;All Files (*)"),
             &RecordOpenersFamily::OpenCadBuildRecordFile);
}

void RecordOpenersFamily::SensitivityDialog() {
  AskAndOpen(QStringLiteral("Open a sensitivity record"),
             QStringLiteral("Sensitivity records (*.cadsensitivity.json);;All Files (*)"),
             &RecordOpenersFamily::OpenSensitivityRecordFile);
}

void RecordOpenersFamily::CadSectionDialog() {
  AskAndOpen(QStringLiteral("Open a section record"),
             QStringLiteral("Section records (*.cadsection.json);;All Files (*)"),
             &RecordOpenersFamily::OpenCadSectionRecordFile);
}

void RecordOpenersFamily::SweepDialog() {
  AskAndOpen(QStringLiteral("Open a sweep record"), QStringLiteral("Sweep records (*.sweep.json);;All Files (*)"),
             &RecordOpenersFamily::OpenSweepRecordFile);
}

void RecordOpenersFamily::StudyRecordDialog() {
  AskAndOpen(QStringLiteral("Open a stress record"), QStringLiteral("Stress records (*.cadstress.json);;All Files (*)"),
             &RecordOpenersFamily::OpenStudyRecordFile);
}

void RecordOpenersFamily::AssemblyDialog() {
  AskAndOpen(QStringLiteral("Open an assembly record"),
             QStringLiteral("Assembly records (*.cadasm.json);;All Files (*)"), &RecordOpenersFamily::OpenAssemblyRecordFile);
}
