/*
 * Checks which files RigSpecChooser takes for rig specs, first through the list its dialog shows
 * for a folder and then by asking IsRigSpec about one file at a time. The files are written into
 * temporary folders by RigWrite, and RigListed reads the dialog's own list view back as sorted
 * names. What decides is the content together with the .json suffix, not the rest of the name.
 */
#include "KeskTest.h"

#include "window/workbenches/RigSpecChooser.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// True only when the file opened and took every byte. The file closes as the function returns, so
// the text is on disk before a chooser reads it.
bool RigWrite(const QString& path, const QByteArray& text) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The names the dialog's list shows for the folder it stands in, sorted.
QStringList RigListed(QFileDialog& dialog) {
  // Looks up the list by the object name Qt's own file dialog gives it. Without such a list the
  // answer is a name no folder here holds, so the comparison fails and says why.
  auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
  if (!list || !list->model()) return {QStringLiteral("no list")};
  QStringList names;
  // Rows are counted under the list's root index, the folder in view, and not from the top of the
  // model's tree.
  const QModelIndex root = list->rootIndex();
  for (int row = 0; row < list->model()->rowCount(root); ++row)
    names << list->model()->index(row, 0, root).data().toString();
  names.sort();
  return names;
}

}  // namespace

class RigSpecChooserTest : public QObject {
  Q_OBJECT

 private slots:
  // A project folder as a designer's is: the part, its study, build and review records,
  // all JSON, beside two rigs. Run Rig offers the rigs and the folders, and none of the
  // records, whatever their names end in.
  void OffersTheRigSpecsOnly() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir at(dir.path());
    QVERIFY(RigWrite(at.filePath("Part1.cadstress.json"), R"({"study": {"kind": "stress"}, "bodies": []})"));
    QVERIFY(RigWrite(at.filePath("Part1.cadbuild.json"), R"({"engine": "Kesk engine", "parts": []})"));
    // Holds a rig key, but its solid key makes it a part spec, so it must not be offered.
    QVERIFY(RigWrite(at.filePath("Part1.cadspec.json"), R"({"solid": {"kind": "box"}, "rig": {"name": "x"}})"));
    QVERIFY(RigWrite(at.filePath("proj.review.json"), R"({"review": []})"));
    QVERIFY(RigWrite(at.filePath("broken.json"), "{\"rig\": "));
    QVERIFY(RigWrite(at.filePath("arm.rig.json"), R"({"rig": {"name": "arm", "parts": [], "joints": []}})"));
    // A plain name without .rig in it, offered for its content alone.
    QVERIFY(RigWrite(at.filePath("drop.json"), R"({"rig": {"name": "drop"}, "seconds": 2})"));
    QVERIFY(at.mkdir("older"));

    const std::unique_ptr<QFileDialog> dialog(RigSpecChooser::Make(nullptr, dir.path()));
    QCOMPARE(dialog->windowTitle(), QString("Run Rig"));
    QCOMPARE(dialog->nameFilters(), QStringList{"Rig specs (*.json)"});
    dialog->show();
    // Qt's file dialog reads a folder in the background, so the list is polled until it matches.
    QTRY_COMPARE_WITH_TIMEOUT(RigListed(*dialog), (QStringList{"arm.rig.json", "drop.json", "older"}), 60000);
  }

  void TellsARigSpecFromOtherFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("rig");
    QTest::newRow("rig") << "a.json" << QByteArray(R"({"rig": {"name": "a"}})") << true;
    // The suffix is compared without regard to case, and an empty rig object is enough.
    QTest::newRow("rig, capital suffix") << "a.JSON" << QByteArray(R"({"rig": {}})") << true;
    QTest::newRow("part spec with a rig") << "a.json" << QByteArray(R"({"solid": {}, "rig": {}})") << false;
    QTest::newRow("study record") << "a.cadstress.json" << QByteArray(R"({"study": {}})") << false;
    QTest::newRow("not JSON") << "a.json" << QByteArray("rig") << false;
    // The rig key has to sit in a top-level object; one inside a list does not count.
    QTest::newRow("a list") << "a.json" << QByteArray(R"([{"rig": {}}])") << false;
    QTest::newRow("rig, not .json") << "a.txt" << QByteArray(R"({"rig": {}})") << false;
  }
  void TellsARigSpecFromOtherFiles() {
    QFETCH(QString, name);
    QFETCH(QByteArray, text);
    QFETCH(bool, rig);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(name);
    QVERIFY(RigWrite(path, text));
    QCOMPARE(RigSpecChooser::IsRigSpec(path), rig);
    // A folder named like a rig is no file to read.
    QVERIFY(QDir(dir.path()).mkdir("b.json"));
    QVERIFY(!RigSpecChooser::IsRigSpec(QDir(dir.path()).filePath("b.json")));
  }
};

KESK_TEST(RigSpecChooserTest)
#include "RigSpecChooserTest.moc"
