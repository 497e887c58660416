/*
 * Checks the mesh dock, the page in the centre stack that shows a mesh edit, and the panel that
 * fills the dock when first wanted. Control runs from the panel to the page: settling the panel or
 * opening a record file writes the sheet's lines and brings its page forward, while the window
 * remembers the page to go back to. The panel takes its STL from the document in front, and
 * opening a record leaves the panel as it was.
 */
#include "KeskTest.h"

#include "common/Sidecar.h"
#include "engine/EngineInternal.h"
#include "render/MeshPanel.h"
#include "render/MeshSheet.h"
#include "window/MainWindow.h"
#include "window/docks/PagesFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/workbenches/RenderFamily.h"

#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A failed open marks the running test as failed, but QVERIFY returns only from this helper and
// not from its caller.
void MeshWindowWrite(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// QVERIFY returns no value and so cannot be used here; a missing fixture ends the whole program
// instead.
QByteArray MeshWindowFixture() {
  QFile file(QStringLiteral(KESK_FIXTURES "/records/bracket.meshedit.json"));
  if (!file.open(QIODevice::ReadOnly)) qFatal("the mesh edit fixture is missing");
  return file.readAll();
}

}  // namespace

class MainWindowMeshTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before each test, so the engine's program folder is set before any window is made.
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void TheDockAndThePage() {
    MainWindow w;
    QVERIFY(w.render().meshDock && w.render().meshSheet);
    QCOMPARE(w.render().meshDock->windowTitle(), QString("Mesh"));
    QCOMPARE(w.render().meshDock->objectName(), QString("MeshDock"));
    QCOMPARE(w.dockWidgetArea(w.render().meshDock), Qt::LeftDockWidgetArea);
    QVERIFY(w.render().meshDock->isHidden());
    // The panel is made when first wanted, once, into the dock, which stays hidden.
    QVERIFY(!w.render().meshPanel);
    QVERIFY(!w.render().meshDock->widget());
    MeshPanel* panel = w.render().MadeMeshPanel();
    QVERIFY(panel);
    QCOMPARE(w.render().meshDock->widget(), panel);
    QCOMPARE(w.render().MadeMeshPanel(), panel);
    QVERIFY(w.render().meshDock->isHidden());
    QCOMPARE(KeskTest::HandIdOf(w.render().meshSheet), QString("mesh-sheet"));
    // The stack holds the sheet's parent, not the sheet itself, so the page is compared with that.
    QCOMPARE(w.centreStack->widget(w.render().meshPageIndex), w.render().meshSheet->parentWidget());
    QPushButton* back = w.findChild<QPushButton*>("MeshBackButton");
    QVERIFY(back);
    QCOMPARE(back->text(), QString("Back"));
    QCOMPARE(KeskTest::HandIdOf(back), QString("mesh.back-to-the-viewport"));
    // Before the page has ever been brought forward, Back already has a page to lead to.
    QCOMPARE(w.render().meshReturnIndex, 1);
  }

  void ForwardAndBack() {
    MainWindow w;
    w.pages().ShowViewportPage();
    const int viewport = w.centreStack->currentIndex();
    QVERIFY(!w.render().MeshSheetShowing());
    w.render().ShowMeshSheet(true);
    QVERIFY(w.render().MeshSheetShowing());
    // Brought forward again, it keeps the page it came from.
    w.render().ShowMeshSheet(true);
    // Had the second call noted the page in front, this would be the mesh page's own index and
    // Back would lead nowhere.
    QCOMPARE(w.render().meshReturnIndex, viewport);
    w.render().meshBackButton->click();
    QCOMPARE(w.centreStack->currentIndex(), viewport);
    // Back while the page is not in front changes nothing.
    w.pages().ShowMediaSheet(true);
    const int media = w.centreStack->currentIndex();
    // The remembered page is still the viewport's, so a Back that did not check what is in front
    // would jump there from the media page.
    w.render().meshBackButton->click();
    QCOMPARE(w.centreStack->currentIndex(), media);
    // From the media page, Back returns there.
    w.render().ShowMeshSheet(true);
    w.render().ShowMeshSheet(false);
    QCOMPARE(w.centreStack->currentIndex(), media);
  }

  void ThePanelDrawsThePageAndASettleBringsItForward() {
    MainWindow w;
    w.pages().ShowViewportPage();
    // The outcome is handed to the panel directly, so no engine run is needed. The panel has no
    // STL, hence the "none" on the page.
    w.render().MadeMeshPanel()->Settle(BlenderDoor::Refused, "bracket.stl not found.");
    QVERIFY(w.render().MeshSheetShowing());
    QCOMPARE(w.render().meshSheet->said,
             QStringList({"Mesh edit", "STL  none", "Not edited", "bracket.stl not found."}));
  }

  void ThePanelFollowsTheDocumentInFront() {
    QTemporaryDir dir;
    const QString stl = dir.filePath("bracket.stl");
    // The solid has no facets, since only the file's path matters to this test.
    MeshWindowWrite(stl, "solid cube\nendsolid cube\n");
    MainWindow w;
    QVERIFY(w.docs().BeginDocument("part", "bracket", stl));
    // The signal goes out while there is no panel to hear it, so the panel must look up the front
    // document itself when it is made.
    emit w.SubjectChanged(Subject());
    // Made after the front changed, the panel takes it up.
    QVERIFY(!w.render().meshPanel);
    QCOMPARE(w.render().MadeMeshPanel()->shown.stl, stl);
    QVERIFY(w.render().meshDock->isHidden());

    const QString other = dir.filePath("other.stl");
    MeshWindowWrite(other, "solid other\nendsolid other\n");
    // The path is changed in place with no signal sent, so only ShowMeshPanel reading the document
    // again can bring the new STL into the panel.
    w.docs().documents[0].path = other;
    w.render().ShowMeshPanel();
    QCOMPARE(w.render().meshPanel->shown.stl, other);
    QVERIFY(!w.render().meshDock->isHidden());
  }

  void TheMeshMenuChoosesAnOperation() {
    MainWindow w;
    QString why;
    // No panel has been asked for yet, so choosing an operation has to make it first.
    QVERIFY(w.render().ChooseMeshOperation("Boolean", why));
    QCOMPARE(w.render().meshPanel->opBox->currentText(), QString("Boolean"));
    // Names are matched with their capitals, and a name not on offer is refused with a reason that
    // quotes it.
    QVERIFY(!w.render().ChooseMeshOperation("boolean", why));
    QCOMPARE(why, QString("MeshOpBox does not offer boolean"));
  }

  void OpeningARecordFile_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");  // empty: no file; "@": a file one byte past the cap
    QTest::addColumn<QStringList>("said");
    // Only the first lines are listed, because the test compares as many lines as the row gives.
    QTest::newRow("a record") << "bracket.meshedit.json" << MeshWindowFixture()
                              << QStringList({"Mesh edit", "STL  bracket.stl", "Counts"});
    QTest::newRow("no file") << "gone.meshedit.json" << QByteArray()
                             << QStringList({"Mesh edit", "STL  none", "Record not readable",
                                             "gone.meshedit.json could not be opened here: No such file or directory"});
    // A record past the cap is refused unread, as every record is.
    QTest::newRow("past the cap") << "huge.meshedit.json" << QByteArray("@")
                                  << QStringList({"Mesh edit", "STL  none", "Record not readable",
                                                  QStringLiteral("huge.meshedit.json could not be opened here: it holds "
                                                                 "%1 bytes and no more than %2 are read")
                                                      .arg(Sidecar::kMaxBytes + 1)
                                                      .arg(Sidecar::kMaxBytes)});
    // Text that does not parse is refused for the fields it lacks, not with a parser's message.
    QTest::newRow("not JSON") << "junk.meshedit.json" << QByteArray("not json")
                              << QStringList({"Mesh edit", "STL  none", "Record not readable",
                                              "the mesh record names no edit or no engine"});
  }

  void OpeningARecordFile() {
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, said);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    if (bytes == "@") {
      QFile huge(path);
      // Resizing gives the file its length without its bytes being built in memory; one byte over
      // the limit is the smallest size to be refused.
      QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(Sidecar::kMaxBytes + 1));
    } else if (!bytes.isEmpty()) {
      MeshWindowWrite(path, bytes);
    }
    MainWindow w;
    // With the viewport in front first, the mesh page can only be showing because the record was
    // opened, even when it was refused.
    w.pages().ShowViewportPage();
    w.render().OpenMeshRecordFile(path);
    QVERIFY(w.render().MeshSheetShowing());
    // For the good record this compares the first three lines and leaves the counts after them
    // unchecked.
    QCOMPARE(w.render().meshSheet->said.mid(0, said.size()), said);
    // The record's "of" is resolved against the record's folder.
    if (file == "bracket.meshedit.json")
      QCOMPARE(BlenderDoor::ReasonOf(w.render().meshSheet, "MeshSheetSubject"), QString("in %1").arg(dir.path()));
    // The panel keeps its own state.
    QVERIFY(w.render().MadeMeshPanel()->shown.stl.isEmpty());
  }
};

KESK_TEST(MainWindowMeshTest)
#include "MainWindowMeshTest.moc"
