/*
 * Checks when the docks that show a sample's page and the manual are put up, filled and put away,
 * driving a real window through its own objects. Each test builds a fresh window, brings about one
 * event (a dock reached, a layout saved, a folder loaded) and then reads the docks' state back.
 * The data-driven tests pair a table of rows with one body that branches or computes its
 * expectation from the row.
 */
#include "KeskTest.h"

#include "common/AfterFirstPaint.h"
#include "help/ManualDock.h"
#include "help/SampleDock.h"
#include "window/MainWindow.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/documents/SamplesFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QTemporaryDir>
#include <QTest>

class MainWindowSampleDockTest : public QObject {
  Q_OBJECT

 private slots:
  void theDockStartsHiddenOnTheLeft() {
    MainWindow window;
    QVERIFY(window.samples().sampleDock);
    QCOMPARE(window.samples().sampleDock->objectName(), QStringLiteral("SampleDock"));
    QCOMPARE(window.dockWidgetArea(window.samples().sampleDock), Qt::LeftDockWidgetArea);
    QVERIFY(window.samples().sampleDock->isHidden());
  }

  // What the hidden reading docks hold is made only when a dock first shows, when a
  // layout is kept (it keeps a hidden dock's contents too), or once the window has drawn.
  void theReadingDocksHoldNothingUntilReached_data() {
    QTest::addColumn<QString>("reach");
    QTest::newRow("the manual's key") << "manual";
    QTest::newRow("the sample dock shown") << "sample";
    QTest::newRow("a layout kept") << "kept";
    QTest::newRow("the window drawn") << "drawn";
  }
  void theReadingDocksHoldNothingUntilReached() {
    QFETCH(QString, reach);
    MainWindow window;
    QDockWidget* manual = window.samples().manualDock;
    QDockWidget* sample = window.samples().sampleDock;
    // Both docks must be empty before the branch runs, or content found afterwards would prove
    // nothing about the event that made it.
    QVERIFY(!manual->widget() && !sample->widget());
    if (reach == QLatin1String("manual")) {
      manual->toggleViewAction()->trigger();
      QVERIFY(manual->widget());
      QVERIFY(!manual->widget()->isHidden());
      QCOMPARE(window.samples().manualDock->shownChapter, QStringLiteral("README.md"));
    } else if (reach == QLatin1String("sample")) {
      sample->show();
      QVERIFY(sample->widget());
      QVERIFY(!sample->widget()->isHidden());
    } else if (reach == QLatin1String("kept")) {
      QString reason;
      QVERIFY2(window.workspacesSide().workspaces->SaveAs(QStringLiteral("Kept early"), reason),
               qPrintable(reason));
      QVERIFY(manual->widget() && sample->widget());
      // The state is taken again after the save, so this fails if filling the docks changes the
      // layout after it was recorded.
      QCOMPARE(window.workspacesSide().workspaces->Find(QStringLiteral("Kept early"))->docks,
               window.saveState(0));
    } else {
      QTRY_VERIFY(AfterFirstPaintSettled(&window));
      QVERIFY(manual->widget() && sample->widget());
      QVERIFY(manual->isHidden() && sample->isHidden());
      // Made, not read: the manual is read when it is first shown or asked.
      QVERIFY(window.samples().manualDock->shownChapter.isEmpty());
    }
  }

  // Folders are named relative to a temporary folder; "" leaves the value empty.
  void openingAnotherFolderLeavesTheSampleBehind_data() {
    QTest::addColumn<QString>("root");    // the open project before
    QTest::addColumn<QString>("copy");    // the open sample's copy folder
    QTest::addColumn<QString>("opened");  // the folder loaded next
    QTest::addColumn<bool>("kept");
    QTest::newRow("another folder") << "bracket" << "bracket" << "other" << false;
    // "bracket/." and "bracket" differ as text but name one folder, so comparing the raw strings
    // would wrongly drop the sample here.
    QTest::newRow("the same folder, written otherwise") << "bracket" << "bracket" << "bracket/." << true;
    QTest::newRow("the sample's own folder") << "other" << "bracket" << "bracket" << true;
    // With no project open there is none to leave, so the sample stays even though "other" is not
    // its folder.
    QTest::newRow("no project before") << "" << "bracket" << "other" << true;
  }

  void openingAnotherFolderLeavesTheSampleBehind() {
    QFETCH(QString, root);
    QFETCH(QString, copy);
    QFETCH(QString, opened);
    QFETCH(bool, kept);
    // Declared before the window, so it is destroyed after it and the folders outlast everything
    // that may still use them.
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("bracket")));
    QVERIFY(QDir().mkpath(dir.filePath("other")));
    MainWindow window;
    // An empty name must stay empty: filePath("") would give the temporary folder itself, which
    // reads as an open project.
    window.projectRoot = root.isEmpty() ? QString() : dir.filePath(root);
    window.samples().currentSampleId = "bracket";
    window.samples().currentSampleFolder = dir.filePath(copy);
    window.samples().sampleDock->show();

    window.projectLife().LoadProject(dir.filePath(opened));

    // isHidden() reads the dock's own flag; isVisible() would also be false whenever the window
    // itself is not on screen.
    QCOMPARE(window.samples().sampleDock->isHidden(), !kept);
    QCOMPARE(window.samples().currentSampleId, kept ? QStringLiteral("bracket") : QString());
    QCOMPARE(window.samples().currentSampleFolder, kept ? dir.filePath(copy) : QString());
  }
};

KESK_TEST(MainWindowSampleDockTest)
#include "MainWindowSampleDockTest.moc"
