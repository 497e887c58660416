/*
 * Checks what the main window shows around its pages: docks on Home, Edit menu labels, View rows
 * without drawing, the navigation preset, window size and messages. The tests build their own
 * MainWindow, put state straight into its families, trigger one refresh, page switch or resize,
 * and compare the resulting texts and flags. Checks that depend on events poll or wait for them.
 * The navigation preset, the default surface format and the drawing fault outlive a single window,
 * so the tests that change them also set them back.
 */
#include "KeskTest.h"
#include "common/Sentences.h"

#include "engine/EngineInternal.h"
#include "engine/EngineSession.h"
#include "commands/Feedback.h"
#include "project/History.h"
#include "common/Navigation.h"
#include "viewport/ViewportWidget.h"
#include "window/menus/MenuBarFamily.h"
#include "window/MainWindow.h"
#include "window/docks/HomeFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/docks/DocksFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/part/StepsFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/DocumentTabs.h"
#include "window/assistant/OffersFamily.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QScreen>
#include <QStackedWidget>
#include <QSurfaceFormat>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Uses isHidden rather than isVisible, so a dock counts as shown unless it was itself hidden,
// whatever its parents do. Names come in the order of Panels(), so the list comparisons below
// check order as well as content.
QStringList ShownDocks(MainWindow& w) {
  QStringList names;
  for (QDockWidget* dock : w.readouts().Panels()) {
    if (!dock->isHidden()) names << dock->objectName();
  }
  return names;
}

}  // namespace

class MainWindowChromeTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs init before each test function and again before each data row, so the folder is
  // set for every window built here.
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void HomeHidesTheWorkingDocks_data() {
    QTest::addColumn<int>("documents");
    QTest::addColumn<bool>("treeRows");
    QTest::addColumn<QStringList>("onHome");
    // Home counts among the tabs: with it alone open the tree and Properties stay.
    QTest::newRow("Home alone") << 0 << false << QStringList{"OutlinerDock", "DetailsDock"};
    QTest::newRow("one document, empty tree") << 1 << false << QStringList{};
    QTest::newRow("two documents, empty tree") << 2 << false << QStringList{};
    // Rows in the tree keep the tree and Properties on Home even with documents open, while
    // ContentDock and the floating MediaDock still go.
    QTest::newRow("two documents, a tree") << 2 << true << QStringList{"OutlinerDock", "DetailsDock"};
  }

  void HomeHidesTheWorkingDocks() {
    QFETCH(int, documents);
    QFETCH(bool, treeRows);
    QFETCH(QStringList, onHome);
    MainWindow w;
    w.NobodyIsHere();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.pages().ShowViewportPage();
    // The workspace applied at the first show decides what comes back from Home: not
    // every dock the window built before it.
    QCOMPARE(ShownDocks(w), (QStringList{"OutlinerDock", "DetailsDock"}));
    w.contentDock->show();
    QTreeWidget* tree = w.outliner;
    if (treeRows) new QTreeWidgetItem(tree, QStringList{QStringLiteral("Bracket")});
    // The list is emptied first so that it holds exactly the row's number of documents. Each one
    // also gets a tab, which keeps the list and the tab bar in step.
    w.docs().documents.clear();
    for (int i = 1; i <= documents; ++i) {
      OpenDocument open;
      open.id = i;
      open.kind = QStringLiteral("part");
      open.title = QStringLiteral("part%1").arg(i);
      w.docs().documents.append(open);
      w.docs().documentTabs->Add(open.title, open.kind);
    }
    // One dock floats, so the round trip through Home also covers a dock outside the window's own
    // layout.
    w.mediaDock->setFloating(true);
    w.mediaDock->show();
    const QStringList working = ShownDocks(w);
    QCOMPARE(working, (QStringList{"OutlinerDock", "DetailsDock", "ContentDock", "MediaDock"}));

    w.pages().ShowStartPage(true);
    QCOMPARE(ShownDocks(w), onHome);
    QVERIFY(w.voice().gridLabel->isHidden());
    w.pages().ShowViewportPage();
    QCOMPARE(ShownDocks(w), working);
    QVERIFY(!w.voice().gridLabel->isHidden());
    // Going Home twice hides nothing twice and brings back what it hid once.
    w.pages().ShowStartPage(true);
    // This second call finds the docks already hidden. If it replaced the remembered set with what
    // it hides now, that set would be empty and the viewport page would bring nothing back.
    w.home().NoteHomeChrome();
    w.pages().ShowViewportPage();
    QCOMPARE(ShownDocks(w), working);
  }

  void EditMenuLabels_data() {
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QString>("undoText");
    QTest::addColumn<bool>("undoOn");
    QTest::addColumn<QString>("undoTip");
    QTest::addColumn<QString>("redoText");
    QTest::addColumn<bool>("redoOn");
    QTest::addColumn<QString>("redoTip");
    QTest::newRow("nothing yet") << "" << "Undo" << false << "nothing to undo yet" << "Redo" << false
                                 << "nothing to redo yet";
    QTest::newRow("an act in the history") << "act" << "Undo Save spec" << true << "" << "Redo" << false
                                           << "nothing to redo yet";
    // An act that cannot be undone lies on top, so Undo names the older act it would reach and
    // warns what it passes over.
    QTest::newRow("an act, then one for good")
        << "act kept" << "Undo Save spec  -  reaching past Run bracket, which cannot be taken back" << true << ""
        << "Redo" << false << "nothing to redo yet";
    // Undo names the step pushed last, Move Gear, not Place Box before it.
    QTest::newRow("user steps win") << "steps" << "Undo Move Gear" << true << "" << "Redo Turn Shaft" << true << "";
    QTest::newRow("hand history at 3 of 3") << "hand 3 3" << "Undo the last change to Bracket  (3 / 3)" << true
                                            << "" << "Redo" << false << "nothing to redo yet";
    // Position 1 is the oldest state, so nothing can be undone and only Redo is on; at 3 of 3 it
    // is the other way round.
    QTest::newRow("hand history at 1 of 3") << "hand 1 3" << "Undo" << false << "nothing to undo yet"
                                            << "Redo the last change to Bracket  (1 / 3)" << true << "";
  }

  void EditMenuLabels() {
    QFETCH(QString, setUp);
    QFETCH(QString, undoText);
    QFETCH(bool, undoOn);
    QFETCH(QString, undoTip);
    QFETCH(QString, redoText);
    QFETCH(bool, redoOn);
    QFETCH(QString, redoTip);
    MainWindow w;
    QMenu* edit = w.menuBar()->addMenu(QStringLiteral("&Edit"));
    w.bar().undoAction = edit->addAction(QStringLiteral("Undo"));
    w.bar().redoAction = edit->addAction(QStringLiteral("Redo"));
    EngineSession* part = nullptr;
    if (setUp.startsWith(QLatin1String("act")))
      w.history->Did(QStringLiteral("Save spec"), QString(), [] { return true; }, [] { return true; });
    if (setUp == QLatin1String("act kept"))
      w.history->DidPermanently(QStringLiteral("Run bracket"), QString(),
                                QStringLiteral("the engine wrote its files"));
    if (setUp == QLatin1String("steps")) {
      const auto none = [](QString&) { return true; };
      w.steps().PushUserStep(QStringLiteral("Place Box"), false, none, none);
      w.steps().PushUserStep(QStringLiteral("Move Gear"), false, none, none);
      // The step goes straight into userRedo, so Redo has something to name without an undo being
      // run first.
      w.steps().userRedo.append(StepsFamily::UserStep{QStringLiteral("Turn Shaft"), false, 0, 0, none, none});
    }
    if (setUp.startsWith(QLatin1String("hand"))) {
      part = new EngineSession(&w);
      w.session = part;
      w.partName = QStringLiteral("Bracket");
      // The row's setup string carries the numbers: "hand 1 3" splits into handAt 1 and handOf 3.
      w.handAt = setUp.split(' ').at(1).toInt();
      w.handOf = setUp.split(' ').at(2).toInt();
    }
    // Plain fields such as handAt and userRedo announce no change when assigned, so the menu is
    // refreshed explicitly before its labels are read.
    w.bar().RefreshEditMenu();
    QCOMPARE(w.bar().undoAction->text(), undoText);
    QCOMPARE(w.bar().undoAction->isEnabled(), undoOn);
    QCOMPARE(w.bar().undoAction->toolTip().isEmpty() ? QString() : w.bar().undoAction->statusTip(), undoTip);
    QCOMPARE(w.bar().redoAction->text(), redoText);
    QCOMPARE(w.bar().redoAction->isEnabled(), redoOn);
    QCOMPARE(w.bar().redoAction->statusTip(), redoTip);
    // QAction::toolTip falls back to the action's text when no tip is set, so the tool tip is
    // compared only where one is expected.
    if (!undoTip.isEmpty()) QCOMPARE(w.bar().undoAction->toolTip(), undoTip);
  }

  void TheNavigationLabelNeedsRoom() {
    MainWindow w;
    w.NobodyIsHere();
    auto* label = new QLabel(QStringLiteral("Navigation"), &w);
    label->setObjectName(QStringLiteral("NavigationLabel"));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The limit is checked on both sides: at 1400 pixels the label shows, at 1399 it is gone. The
    // checks poll because the label may change only after the resize has been handled.
    w.resize(1400, 800);
    QTRY_VERIFY(label->isVisible());
    w.resize(1399, 800);
    QTRY_VERIFY(!label->isVisible());
  }

  void ATallWindowIsShrunkAndLifted() {
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QRect available = w.screen()->availableGeometry();
    // The window is made too tall and too low at once. With 1000 pixels available it asks for
    // 1300, starting 200 down, so it must both shrink and move up. The checks use frameGeometry,
    // so the title bar counts too.
    w.move(available.left() + 10, available.top() + 200);
    w.resize(1200, available.height() + 300);
    QTRY_VERIFY(w.frameGeometry().height() <= available.height());
    QTRY_COMPARE(w.frameGeometry().bottom() <= available.bottom(), true);
    QVERIFY(w.frameGeometry().top() >= available.top());
    // Nobody at the window: it is left as it is.
    MainWindow unattended;
    unattended.NobodyIsHere();
    unattended.show();
    QVERIFY(QTest::qWaitForWindowExposed(&unattended));
    unattended.resize(1200, available.height() + 300);
    // Two rounds of events give a correction queued by the first round time to run, so an
    // unchanged height means none was made.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(unattended.height(), available.height() + 300);
  }

  void WithoutDrawingTheViewRowsAreGreyed() {
    // As the program asks with --glfault version.
    QByteArray words[] = {"dazovived", "--glfault", "version"};
    char* argv[] = {words[0].data(), words[1].data(), words[2].data()};
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    QString why;
    QVERIFY(ViewportWidget::TakeFaultFlag(3, argv, format, why));
    const QSurfaceFormat before = QSurfaceFormat::defaultFormat();
    // Qt applies the default format to contexts and surfaces created afterwards, so it has to be
    // set before the window is built.
    QSurfaceFormat::setDefaultFormat(format);
    MainWindow w;
    w.bar().viewMenu = w.menuBar()->addMenu(QStringLiteral("&View"));
    QMenu* styles = w.bar().viewMenu->addMenu(QStringLiteral("Draw Style"));
    QAction* shaded = styles->addAction(QStringLiteral("Shaded"));
    // The two rows given a plainLabel are the ones expected to go grey, one of them a level down
    // in a submenu. The row without it stays usable.
    shaded->setProperty("plainLabel", QStringLiteral("Shaded"));
    QAction* frame = w.bar().viewMenu->addAction(QStringLiteral("Frame Selection"));
    frame->setProperty("plainLabel", QStringLiteral("Frame Selection"));
    QAction* plain = w.bar().viewMenu->addAction(QStringLiteral("Show Assistant Actions"));
    QSignalSpy checked(w.viewport.data(), &ViewportWidget::DrawingChecked);
    w.NobodyIsHere();
    w.show();
    w.pages().ShowViewportPage();
    // The check may have reported already while the window was being shown, and wait sees only
    // signals that arrive after it is called, so the count is looked at first.
    QVERIFY(checked.count() > 0 || checked.wait(10000));
    // The fault and the default format would carry over to later windows. They are put back before
    // the comparisons below, since a failed one leaves the function at once.
    ViewportWidget::FailOnPurpose(ViewportWidget::GlFault::None);
    QSurfaceFormat::setDefaultFormat(before);
    QCOMPARE(checked.first().first().toBool(), false);
    for (QAction* action : {shaded, frame}) {
      QVERIFY(!action->isEnabled());
      QCOMPARE(action->statusTip(), QStringLiteral("Graphics unavailable. Update the graphics driver."));
      QCOMPARE(action->toolTip(), w.viewport->verdict.Say());
    }
    QVERIFY(plain->isEnabled());
    QVERIFY(plain->statusTip().isEmpty());
    QCOMPARE(w.voice().infoLine->property("idle").toString(), w.viewport->verdict.headline);
    // The tip is one line: simplified() turns line breaks and runs of spaces in the verdict into
    // single spaces.
    QCOMPARE(w.viewport->toolTip(), w.viewport->verdict.Say().simplified());
    // The same verdict again is not written twice, nor does it grey differently.
    const QString said = w.verdictSaid;
    w.ViewportVerdictArrived(false);
    QCOMPARE(w.verdictSaid, said);
  }

  // A preset chosen in the navigation bar's box reaches the View menu's Frame Selection
  // (its key and its tip) and the box's own tip; and back again.
  void FrameSelectionFollowsThePreset() {
    MainWindow w;
    auto* box = w.findChild<QComboBox*>(QStringLiteral("NavigationPreset"));
    QVERIFY(box);
    QAction* frame = nullptr;
    for (QAction* action : w.bar().viewMenu->actions())
      if (KeskTest::HandIdOf(action) == QLatin1String("view.frame-selection")) frame = action;
    QVERIFY(frame);
    // The preset belongs to the shared Navigation object, not to this window, so the starting
    // value is checked before anything is changed.
    QCOMPARE(Navigation::The()->Current(), QStringLiteral("kesk"));
    QCOMPARE(frame->shortcut(), QKeySequence(QStringLiteral("F")));
    // FreeCAD's preset frames with two keys, Kesk's with one: a stale entry shows.
    const QList<QPair<QString, QString>> chosen{{QStringLiteral("freecad"), QStringLiteral("V, S")},
                                                {QStringLiteral("kesk"), QStringLiteral("F")}};
    // The order matters. Choosing freecad first makes a real change of row, as kesk is already
    // current, and ending on kesk leaves the shared preset as it was found.
    for (const auto& [id, keys] : chosen) {
      const int row = box->findData(id);
      QVERIFY(row >= 0);
      box->setCurrentIndex(row);
      QCOMPARE(Navigation::The()->Current(), id);
      const NavPreset& preset = Navigation::The()->Now();
      QCOMPARE(frame->shortcut(), QKeySequence(keys));
      QCOMPARE(frame->toolTip(), Describe(preset, QString()));
      // Only the two ends of the box's tip are fixed, the description first and the preset's note
      // last; what stands between them is left open.
      QVERIFY2(box->toolTip().startsWith(Describe(preset, QString())) && box->toolTip().endsWith(preset.note),
               qPrintable(box->toolTip()));
    }
  }

  void ConnectionLineAndActor() {
    QCOMPARE(DocksFamily::ConnectionLine(0), QString());
    QCOMPARE(DocksFamily::ConnectionLine(1), QStringLiteral("Connected model: 1 session"));
    QCOMPARE(DocksFamily::ConnectionLine(2), QStringLiteral("Connected model: 2 sessions"));
    // With the flag true, "plan" keeps its name and "macro" becomes "model"; with it false the
    // answer is "person" even for "plan".
    QCOMPARE(DocksFamily::ActorWhile(true, QStringLiteral("plan")), QStringLiteral("plan"));
    QCOMPARE(DocksFamily::ActorWhile(true, QStringLiteral("macro")), QStringLiteral("model"));
    QCOMPARE(DocksFamily::ActorWhile(false, QStringLiteral("plan")), QStringLiteral("person"));
  }

  void AiSetupOutcome_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("warning");
    QTest::newRow("nothing run") << QStringList{} << "AI setup saved" << false;
    QTest::newRow("all ok") << QStringList{"provider: ok", "model: ok"} << "AI setup saved" << false;
    // One line other than "ok" turns the whole outcome into a warning, and the lines that passed
    // are quoted too, joined by semicolons.
    QTest::newRow("one failed") << QStringList{"provider: ok", "model: refused"} << "provider: ok; model: refused"
                                << true;
    QTest::newRow("ok is case-sensitive") << QStringList{"provider: OK"} << "provider: OK" << true;
  }

  void AiSetupOutcome() {
    QFETCH(QStringList, lines);
    QFETCH(QString, said);
    QFETCH(bool, warning);
    MainWindow w;
    w.offers().SayAiSetupApplied(lines);
    QCOMPARE(w.lastMessage, said);
    QCOMPARE(w.voice().lastWarning, warning);
    const Feedback* log = Feedback::For(&w);
    // Messages shows the lines as a sentence, from a capital.
    QCOMPARE(!log->entries.isEmpty() && log->entries.back().detail == Sentences::StandingAlone(said), warning);
  }

  void NobodyHereLogsWhatWouldBlock() {
    MainWindow w;
    w.NobodyIsHere();
    QVERIFY(w.nobodyHere);
    // The window has to pass the flag on to its Feedback log, which keeps one of its own.
    QVERIFY(Feedback::For(&w)->nobodyHere);
  }
};

// Q_OBJECT is used in a .cpp file here, so moc's output has to be included after the class.
KESK_GL_TEST(MainWindowChromeTest)
#include "MainWindowChromeTest.moc"
