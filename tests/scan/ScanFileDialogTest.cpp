/*
 * Checks that the scan import dialog leaves out the preview meshes written beside a part. A table
 * of names first tests the rule on file names alone, with no disk involved. The dialog is then
 * opened on a temporary folder and its rows are read through the model its views show, so a filter
 * that exists but is not connected would fail here.
 */
#include "KeskTest.h"

#include "scan/ScanFileDialog.h"

#include <QAbstractProxyModel>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The names a scan dialog lists in its start folder, sorted.
QStringList ScanDialogListing(QFileDialog& dialog, const QString& folder) {
  auto* files = dialog.findChild<QFileSystemModel*>();
  if (!files) return {QStringLiteral("no model")};
  // What the dialog's views show: through its proxy when it has one.
  const QAbstractItemModel* shown = dialog.proxyModel() ? static_cast<QAbstractItemModel*>(dialog.proxyModel()) : files;
  // An index belongs to the model that made it, so the folder's index has to be mapped before the
  // proxy can be asked for its rows.
  const QModelIndex root =
      dialog.proxyModel() ? dialog.proxyModel()->mapFromSource(files->index(folder)) : files->index(folder);
  QStringList names;
  for (int row = 0; row < shown->rowCount(root); ++row) names << shown->index(row, 0, root).data().toString();
  names.sort();
  return names;
}

}  // namespace

class ScanFileDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void theWindowsOwnMeshes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("own");
    QTest::newRow("a part's preview") << "Part1.preview.stl" << true;
    QTest::newRow("in capitals") << "Part1.PREVIEW.STL" << true;
    QTest::newRow("a part's export") << "Part1.stl" << false;
    // Nothing stands before "preview" here, so a scan that merely has that name stays visible.
    QTest::newRow("a scan named preview") << "preview.stl" << false;
    QTest::newRow("a preview of another kind") << "Part1.preview.ply" << false;
  }
  void theWindowsOwnMeshes() {
    QFETCH(QString, name);
    QFETCH(bool, own);
    QCOMPARE(IsWindowDrawnMesh(name), own);
  }

  // The dialog lists the folder's scans and folders, and not the preview the window wrote
  // beside the part.
  void theDialogLeavesThemOut() {
    QTemporaryDir dir;
    for (const char* name : {"Part1.stl", "Part1.preview.stl", "bust.ply", "room.obj"}) {
      QFile file(dir.filePath(QString::fromLatin1(name)));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("solid s\nendsolid s\n");
    }
    QVERIFY(QDir(dir.path()).mkdir("scans"));
    const std::unique_ptr<QFileDialog> dialog(NewScanFileDialog(nullptr, "Import Scan", dir.path()));
    QCOMPARE(dialog->windowTitle(), QString("Import Scan"));
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(dialog->nameFilters(), QStringList{"Scans (*.stl *.obj *.ply)"});
    const QStringList listed{"Part1.stl", "bust.ply", "room.obj", "scans"};
    // QFileSystemModel reads folders on another thread and may list nothing at first, hence the
    // retries. The sort is by character code, which puts "Part1.stl" before "bust.ply".
    QTRY_COMPARE(ScanDialogListing(*dialog, dir.path()), listed);
  }
};

KESK_TEST(ScanFileDialogTest)

#include "ScanFileDialogTest.moc"
