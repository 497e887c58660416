// Showing a project item by its kind, and opening a part file by hand: a STEP file or
// a spec goes to the part session, a mesh or an assembly record is drawn and a mesh
// opened so is kept in the project.

#include "window/MainWindow.h"

#include "common/ImportRecord.h"
#include "project/OutlinerPanel.h"
#include "viewport/ViewportWidget.h"
#include "records/RecordsOnDisk.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// Clears the flag on every way out of ShowItem.
struct ShowingItemFlag {
  // The parameter hides the member of the same name, but both refer to the caller's bool, so the
  // assignment reaches it. The destructor writes false instead of restoring an earlier value, so
  // these scopes must not nest on one flag.
  explicit ShowingItemFlag(bool& flag) : flag(flag) { flag = true; }
  ~ShowingItemFlag() { flag = false; }
  bool& flag;
};

}  // namespace

// While this runs showingItem is true, which makes OpenPart at the end skip its own BeginDocument
// and its RememberProduced: the document is already begun here.
bool MainWindow::ShowItem(const ProjectItem& item, QString& reason) {
  ShowingItemFlag showing(showingItem);
  const QString file = item.absolutePath(workingSet.Directory());
  if (file.isEmpty() || !QFileInfo::exists(file)) {
    reason = QStringLiteral("%1 points at %2, which is not on disk").arg(item.name, file);
    return false;
  }
  // Only the document's kind is renamed. The tests below still compare item.kind, so a rig reaches
  // its branch as "rig".
  const QString kind = item.kind == QLatin1String("rig") ? QStringLiteral("rig run") : item.kind;
  if (!BeginDocument(kind, item.name, file, reason)) return false;
  const QString fileName = QFileInfo(file).fileName();
  const QString folder = QFileInfo(file).absolutePath();

  if (item.kind == QLatin1String("assembly")) {
    const QJsonObject record = RecordOnDisk(file);
    // A record without a single key is refused too, so a file holding just {} ends here.
    if (record.isEmpty()) {
      reason = QStringLiteral("%1 did not read as an assembly record").arg(fileName);
      return false;
    }
    if (!viewport) {
      reason = QStringLiteral("%1 cannot be drawn: this window has no viewport").arg(fileName);
      return false;
    }
    // Drawn first: if the viewport refuses, the tree, start page and section sheet stay as they
    // were.
    if (!viewport->ShowAssembly(record, folder, reason)) return false;
    // The cast gives null when the model tree is absent or of another type; the assembly then
    // still counts as shown.
    if (auto* tree = qobject_cast<OutlinerPanel*>(ModelTree())) tree->Show(record, folder, QJsonObject());
    ShowStartPage(false);
    ShowSectionSheet(false);
    return true;
  }
  if (item.kind == QLatin1String("section") || item.kind == QLatin1String("pattern")) {
    const QJsonObject record = RecordOnDisk(file);
    if (record.isEmpty()) {
      reason = QStringLiteral("%1 did not read as a %2 record").arg(fileName, item.kind);
      return false;
    }
    if (item.kind == QLatin1String("section"))
      ShowSectionInPanels(record, folder);
    else
      ShowPatternInPanels(record, folder);
    return true;
  }
  if (item.kind == QLatin1String("sketch")) {
    reason = QStringLiteral("%1 is a sketch, which this window cannot open from a project yet").arg(fileName);
    return false;
  }
  if (item.kind == QLatin1String("import")) {
    reason = QStringLiteral("%1 was imported from %2. Import it again to see the import results.")
                 .arg(item.name, fileName);
    return false;
  }
  if (item.kind == QLatin1String("rig")) {
    reason = QStringLiteral("%1 is a rig with no results. Use File > Run Rig.").arg(item.name);
    return false;
  }
  // Kinds without a branch above are told apart by their file, through ReaderForOpenPart.
  return OpenPart(file, reason);
}

bool MainWindow::OpenPart(const QString& file, QString& reason) {
  const QFileInfo info(file);
  const OpenPartReader reader = ReaderForOpenPart(file);
  if (reader == OpenPartReader::Step || reader == OpenPartReader::Spec) {
    if (!info.isFile()) {
      reason = QStringLiteral("%1 could not be opened for reading").arg(info.fileName());
      return false;
    }
    // Handed over before any viewport check or BeginDocument in this method. True means only that
    // the part session was given the file.
    HandmakePart(file);
    return true;
  }
  // This picks the document's kind and nothing else; both kinds are drawn by the same viewport
  // call below.
  const bool assembly = info.fileName().endsWith(QLatin1String(".cadasm.json"));
  if (!showingItem && !reopening &&
      !BeginDocument(assembly ? QStringLiteral("assembly") : QStringLiteral("part"), info.fileName(), file,
                     reason))
    return false;
  if (!viewport) {
    reason = QStringLiteral("%1 cannot be drawn: this window has no viewport").arg(info.fileName());
    return false;
  }
  if (!viewport->OpenPart(file, reason)) return false;
  ShowPartInPanels(file);
  ShowStartPage(false);
  ShowSectionSheet(false);
  // Only the last suffix is replaced: bracket.v2.stl looks for bracket.v2.step in the same folder.
  // Without such a file the solid path stays empty.
  const QString step = QDir(info.absolutePath()).filePath(info.completeBaseName() + QStringLiteral(".step"));
  const QString solid = QFileInfo::exists(step) ? step : QString();
  // A part shown through ShowItem came from a project item, so only one opened by other means is
  // recorded.
  if (!showingItem) {
    RememberProduced(info.completeBaseName(), QStringLiteral("mesh"), info.absoluteFilePath(), QString(),
                     QString(), solid, QStringLiteral("opened"), QString(), QString(), QString());
  }
  return true;
}

void MainWindow::OpenPartDialog() {
  const QString chosen = QFileDialog::getOpenFileName(
      this, QStringLiteral("Open Part"), QDir::currentPath(),
      QStringLiteral("Parts (*.stl *.STL *.step *.STEP *.stp *.STP *.json *.JSON);;All files (*)"));
  // A cancelled dialog gives an empty string, which is no failure and brings no warning.
  if (chosen.isEmpty()) return;
  QString reason;
  if (!OpenPart(chosen, reason)) QMessageBox::warning(this, QStringLiteral("Kesk"), reason, QMessageBox::Ok);
}
