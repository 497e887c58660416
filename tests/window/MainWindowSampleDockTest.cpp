/*
 * Checks the sample dock's first state and when loading a project folder closes the open sample.
 * The second test writes the window's project and sample fields directly, calls LoadProject, then
 * expects the dock, the sample id and its folder to be kept or cleared together.
 */
#include "KeskTest.h"

#include "help/SampleDock.h"
#include "window/MainWindow.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class MainWindowSampleDockTest : public QObject {
  Q_OBJECT

 private slots:
  void theDockStartsHiddenOnTheLeft() {
    MainWindow window;
    QVERIFY(window.sampleDock);
    QCOMPARE(window.sampleDock->objectName(), QStringLiteral("SampleDock"));
    QCOMPARE(window.dockWidgetArea(window.sampleDock), Qt::LeftDockWidgetArea);
    // isHidden reads the dock's own state; isVisible would be false for any dock here, as the
    // window is not shown.
    QVERIFY(window.sampleDock->isHidden());
  }

  // Folders are named relative to a temporary folder; "" leaves the value empty.
  void openingAnotherFolderLeavesTheSampleBehind_data() {
    QTest::addColumn<QString>("root");    // the open project before
    QTest::addColumn<QString>("copy");    // the open sample's copy folder
    QTest::addColumn<QString>("opened");  // the folder loaded next
    QTest::addColumn<bool>("kept");
    QTest::newRow("another folder") << "bracket" << "bracket" << "other" << false;
    // The two paths differ as text but name one folder, so the sample stays.
    QTest::newRow("the same folder, written otherwise") << "bracket" << "bracket" << "bracket/." << true;
    // The project changes from other to bracket, yet the sample stays because bracket is its own
    // copy folder.
    QTest::newRow("the sample's own folder") << "other" << "bracket" << "bracket" << true;
    QTest::newRow("no project before") << "" << "bracket" << "other" << true;
  }

  void openingAnotherFolderLeavesTheSampleBehind() {
    QFETCH(QString, root);
    QFETCH(QString, copy);
    QFETCH(QString, opened);
    QFETCH(bool, kept);
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("bracket")));
    QVERIFY(QDir().mkpath(dir.filePath("other")));
    MainWindow window;
    // Joining an empty name would give the temporary folder's path, not an empty root.
    window.projectRoot = root.isEmpty() ? QString() : dir.filePath(root);
    window.currentSampleId = "bracket";
    window.currentSampleFolder = dir.filePath(copy);
    window.sampleDock->show();

    window.LoadProject(dir.filePath(opened));

    QCOMPARE(window.sampleDock->isHidden(), !kept);
    QCOMPARE(window.currentSampleId, kept ? QStringLiteral("bracket") : QString());
    QCOMPARE(window.currentSampleFolder, kept ? dir.filePath(copy) : QString());
  }
};

KESK_TEST(MainWindowSampleDockTest)
#include "MainWindowSampleDockTest.moc"
