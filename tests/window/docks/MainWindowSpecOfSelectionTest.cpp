/*
 * Pins down how the name of the row selected in the outliner leads to a spec file, or to a
 * sentence that says why there is none. Each test writes its spec files into a temporary folder,
 * puts project items and a shown assembly straight into the window, selects one row and calls
 * SpecPathForSelection. The table test then has NoteWhatCanBeEdited carry the same answer over to
 * the edit command. Files, items and row have to be in place before the lookup, which answers from
 * all three.
 */
#include "KeskTest.h"

#include "window/MainWindow.h"
#include "window/docks/PanelsFamily.h"
#include "window/documents/ProjectFamily.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

// A failed QVERIFY here leaves only this helper: the test is marked as failed, but its caller runs
// on. The file is closed on return, so its text is on disk before a lookup reads it.
void SpecOfSelectionWrite(const QString& path, const QByteArray& text) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(text);
}

ProjectItem SpecOfSelectionItem(const QString& name, const QString& kind, const QString& spec,
                                const QString& producedBy) {
  ProjectItem item;
  item.name = name;
  item.kind = kind;
  item.spec = spec;
  item.producedBy = producedBy;
  return item;
}

}  // namespace

// The spec behind the row selected in the Model Tree, and "Edit Part" following it.
class MainWindowSpecOfSelectionTest : public QObject {
  Q_OBJECT

 private slots:
  // The column said has two roles: with a file in found it is compared with named, otherwise with
  // why.
  void sentences_data() {
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("found");  // file name of the spec found; empty when none
    QTest::addColumn<QString>("said");   // named when found, else why
    QTest::newRow("nothing selected") << "" << ""
                                      << "No part selected. Select a part in the viewport or the Model Tree.";
    QTest::newRow("built by this window") << "Plate" << "plate.json"
                                          << "the row selected in the Outliner, built by this window";
    QTest::newRow("built by a verb") << "Arm" << "arm.json" << "the row selected in the Outliner, built by cad build";
    // gone.json is named by its item but never written, so the item alone is not enough for a
    // path.
    QTest::newRow("spec not on disk")
        << "Gone" << "" << "this project says Gone was built from gone.json, and that file is not on disk now";
    QTest::newRow("imported") << "Casting" << "" << "Casting was imported and has no feature history to edit.";
    // Pin, Washer, Nut and Bolt are no project items: their answers come from the parts of
    // rig.json, the assembly shown.
    QTest::newRow("assembly part") << "Pin" << "pin.json" << "the row selected in the Outliner, named by rig.json";
    QTest::newRow("assembly part without spec") << "Washer" << "" << "rig.json has no feature history for Washer.";
    QTest::newRow("assembly spec not on disk")
        << "Nut" << "" << "rig.json: source file of Nut not found (nut.json).";
    QTest::newRow("not in the assembly") << "Bolt" << "" << "rig.json contains no part named Bolt.";
  }
  void sentences() {
    QFETCH(QString, selected);
    QFETCH(QString, found);
    QFETCH(QString, said);
    QTemporaryDir project;
    QVERIFY(project.isValid());
    const QDir dir(project.path());
    for (const char* spec : {"plate.json", "arm.json", "pin.json"}) SpecOfSelectionWrite(dir.filePath(spec), "{}");
    SpecOfSelectionWrite(dir.filePath("rig.json"),
                         R"({"parts": [{"name": "Pin", "spec": "pin.json"}, {"name": "Washer", "spec": ""},
                                       {"name": "Nut", "spec": "nut.json"}]})");
    MainWindow window;
    // Spec names are relative, and the paths expected lie in this file's folder. The project file
    // itself is never written.
    window.project().workingSet.path = dir.filePath("bench.kesk");
    window.project().workingSet.items = {SpecOfSelectionItem("Plate", "part", "plate.json", ""),
                               SpecOfSelectionItem("Arm", "part", "arm.json", "cad build"),
                               SpecOfSelectionItem("Gone", "part", "gone.json", ""),
                               SpecOfSelectionItem("Casting", "import", "", ""),
                               SpecOfSelectionItem("Rig", "assembly", "rig.json", "")};
    window.project().shownItemKey = "assembly:Rig";
    QVERIFY(window.outliner);
    window.outliner->clear();
    if (!selected.isEmpty()) {
      // The tree is the row's parent and so deletes it. The row carries nothing but its text, so
      // the name is all there is to look up.
      auto* row = new QTreeWidgetItem(window.outliner, {selected});
      window.outliner->setCurrentItem(row);
    }
    QString why;
    QString named;
    const QString path = window.panels().SpecPathForSelection(why, named);
    QCOMPARE(path, found.isEmpty() ? QString() : dir.filePath(found));
    QCOMPARE(found.isEmpty() ? why : named, said);

    // Called directly, so that the command's state is checked without waiting for a selection to
    // be noticed.
    window.panels().NoteWhatCanBeEdited();
    QAction* edit = window.Command("part.edit-spec");
    QVERIFY(edit);
    QCOMPARE(edit->isEnabled(), !found.isEmpty());
    // For Plate the tool tip holds the full path to plate.json and the status tip is empty; for
    // Gone both hold the reason.
    QCOMPARE(edit->toolTip(), found.isEmpty() ? said : QStringLiteral("Edit %1 in the editor.").arg(path));
    QCOMPARE(edit->statusTip(), found.isEmpty() ? said : QString());
  }

  // An assembly spec that is not JSON has no parts.
  void assemblyNotJson() {
    QTemporaryDir project;
    const QDir dir(project.path());
    SpecOfSelectionWrite(dir.filePath("rig.json"), "not json");
    MainWindow window;
    window.project().workingSet.path = dir.filePath("bench.kesk");
    window.project().workingSet.items = {SpecOfSelectionItem("Rig", "assembly", "rig.json", "")};
    window.project().shownItemKey = "assembly:Rig";
    window.outliner->clear();
    // Pin has a spec in the other test's rig.json; here only the unreadable assembly makes it
    // fail, with the sentence used for a name that is not in the list.
    window.outliner->setCurrentItem(new QTreeWidgetItem(window.outliner, {"Pin"}));
    QString why;
    QString named;
    QVERIFY(window.panels().SpecPathForSelection(why, named).isEmpty());
    QCOMPARE(why, QStringLiteral("rig.json contains no part named Pin."));
  }
};

KESK_TEST(MainWindowSpecOfSelectionTest)
#include "MainWindowSpecOfSelectionTest.moc"
