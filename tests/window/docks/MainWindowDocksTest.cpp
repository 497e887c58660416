/*
 * Checks the window's docks from outside: which exist and in what order, how model tree rows hide
 * and show viewport parts, how Properties rows take clicks, keys and edits, and what requests from
 * the tree and the content browser report. Parts go in through GiveParts and come back through
 * HiddenParts, while ShownProperties serves the tests that need real focus, clicks or drawing.
 * Much of the window's work waits for a later turn of the event loop, so an awaited change is
 * polled with the QTRY macros and an unwanted one is looked for after events have run. The flag
 * fillingDetails is shared throughout: it is set while rows are written, so that writing them does
 * not count as a person's edit.
 */
#include "KeskTest.h"

#include "assist/AssistChatDock.h"
#include "commands/Feedback.h"
#include "engine/EngineInternal.h"
#include "engine/EngineSession.h"
#include "goals/PlanDock.h"
#include "help/ManualDock.h"
#include "help/SampleDock.h"
#include "project/ContentBrowser.h"
#include "project/OutlinerPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/workbenches/ResultPanelFamily.h"
#include "window/docks/DocksFamily.h"
#include "window/workbenches/AnswersFamily.h"
#include "window/workbenches/CamFamily.h"
#include "cam/CamWorkspace.h"
#include "sketch/SketchPanel.h"
#include "window/docks/PagesFamily.h"
#include "window/modelling/MeasureFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/assistant/PlanFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/documents/SamplesFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/part/SelectionModel.h"
#include "window/docks/SidebarTools.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTreeWidget>
#include <QDir>
#include <QApplication>
#include <QtTest>

#include <algorithm>
#include <functional>

#include <vector>

namespace {

// Parts named as given, the ones in hidden hidden.
void GiveParts(ViewportWidget& viewport, const QStringList& names, const QStringList& hidden = {}) {
  // The parts keep the order of names, and tests rely on it: SelectPart(1) after {"Gear", "Shaft"}
  // means Shaft, and HiddenParts lists its answer in the same order.
  std::vector<ViewportPart> parts;
  for (const QString& name : names) {
    ViewportPart part;
    part.name = name;
    // The match is on the exact name, with no reach to sub-parts: hiding "Gear" here leaves
    // "Gear/Pin" shown unless it is listed too. A name in hidden that is not in names has no
    // effect.
    part.hidden = hidden.contains(name);
    parts.push_back(std::move(part));
  }
  viewport.TakeParts(std::move(parts));
}

// The answer follows the viewport's part order, not the order in which parts were hidden, so an
// expected list has to be written in the order the parts were given.
QStringList HiddenParts(const ViewportWidget& viewport) {
  QStringList names;
  for (const ViewportPart& part : viewport.Parts()) {
    if (part.hidden) names << part.name;
  }
  return names;
}

// A model tree whose rows carry their visibility key in column 1.
QTreeWidget* ModelTreeIn(MainWindow& window) {
  // The window is the tree's parent and deletes it, so a test may drop the pointer without
  // cleaning up.
  auto* tree = new QTreeWidget(&window);
  tree->setColumnCount(2);
  tree->setProperty("handId", QStringLiteral("outliner.rows"));
  window.docks().WireModelTree(tree);
  // This replaces the window's own way of finding a row's key. A row made as {"row", "Gear"} then
  // stands for Gear and all parts under "Gear/", and an empty second column stands for a row with
  // no body.
  window.docks().visibilityKeyOf = [](QTreeWidgetItem* item) { return item->text(1); };
  return tree;
}

// The Properties as a person meets them: a window shown and active, the rows of a
// feature written as its filler writes them, a Height field among them.
struct ShownProperties {
  // The window is a member, so the row pointers below are good only while this struct lives. They
  // belong to the details tree as well: a test that clears the tree or deletes a row must not use
  // the matching pointer afterwards.
  MainWindow w;
  QTreeWidgetItem* height = nullptr;
  QTreeWidgetItem* heading = nullptr;
  // Reports failure by its result, because QVERIFY leaves a function with a plain return and
  // cannot be used in one that returns bool. Callers wrap the call in QVERIFY, which stops the
  // test itself rather than just the helper.
  bool Show() {
    w.nobodyHere = true;
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) return false;
    // An exposed window is not enough for the keyboard tests: QApplication::focusWidget() is null
    // while no window of the program is active, and every wait for an edit box reads it.
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w)) return false;
    w.detailsDock->show();
    w.detailsDock->raise();
    // Setting data on a row already in the tree sends itemChanged. With this flag up the window
    // takes those changes as filling and not as edits, so it has to be raised before the clear and
    // lowered after the last row is written.
    w.fillingDetails = true;
    w.details->clear();
    height = new QTreeWidgetItem(w.details, QStringList{QStringLiteral("Height, mm"), QStringLiteral("20")});
    // The field role sits on column 1, the value's column, and names what an edit there changes.
    // The editable flag is added beside it because a tree widget item is not editable by default.
    height->setData(1, PropertyFieldRole, QStringLiteral("solid.heightMm"));
    height->setFlags(height->flags() | Qt::ItemIsEditable);
    heading = new QTreeWidgetItem(w.details, QStringList{QStringLiteral("Technical")});
    heading->setData(0, PropertyHeadingRole, true);
    heading->setData(0, PropertyTechnicalRole, true);
    // Enabled alone, without the selectable flag, lets the heading take clicks for folding while
    // it cannot be selected as a row.
    heading->setFlags(Qt::ItemIsEnabled);
    new QTreeWidgetItem(heading, QStringList{QStringLiteral("Engine"), QStringLiteral("stand-in")});
    w.fillingDetails = false;
    // The Technical group stands last already: the pass that arranges the rows moves none.
    QCoreApplication::processEvents();
    return QTest::qWaitForWindowExposed(w.details->viewport());
  }
  // Clicks 12 pixels into the wanted column and 6 below the row's top, counted from the row's left
  // edge. With the label column at its first width of 128, a click in column 1 lands 140 pixels
  // right of that edge. The row must be scrolled into sight, since the point is sent to the
  // viewport as it stands.
  void Click(QTreeWidgetItem* item, int column, bool twice = false) {
    const QPoint at = w.details->visualItemRect(item).topLeft() +
                      QPoint(w.details->header()->sectionPosition(column) + 12, 6);
    QWidget* view = w.details->viewport();
    QTest::mouseClick(view, Qt::LeftButton, {}, at);
    if (!twice) return;
    // A double click as the window gets it: a second press, told again as a double click.
    QTest::mousePress(view, Qt::LeftButton, {}, at);
    // Made by hand and sent straight to the viewport, so that one press, release, press, double
    // click and release arrive in that order before the function returns. A handler that folds on
    // both the press and the double click would show up here as a heading folded twice.
    QMouseEvent again(QEvent::MouseButtonDblClick, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view, &again);
    QTest::mouseRelease(view, Qt::LeftButton, {}, at);
  }
};

}  // namespace

// Each test builds its own window, so docks, selection and messages do not carry over from one to
// the next. A slot whose name ends in _data supplies the rows for the slot of the same name
// without the ending, and QFETCH reads them by column name.
class MainWindowDocksTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before every test and every data row, so the program folder is set before
  // any window is constructed.
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  // Holds the table of docks against what the window reports, position by position. A dock added,
  // removed or made at another moment shifts the rows after it, so the table, the count and the
  // loop's bound change together.
  void NineteenDocksInTheirOrder() {
    MainWindow w;
    struct Want {
      const char* title;
      const char* name;
      Qt::DockWidgetArea area;
      bool shown;
    };
    const Want wanted[] = {
        {"Model Tree", "OutlinerDock", Qt::RightDockWidgetArea, true},
        {"Properties", "DetailsDock", Qt::RightDockWidgetArea, true},
        {"Content", "ContentDock", Qt::BottomDockWidgetArea, true},
        {"AI Jobs", "SlmPanelDock", Qt::RightDockWidgetArea, true},
        {"Simulation", "StudyDock", Qt::RightDockWidgetArea, false},
        {"Thermal", "ThermalDock", Qt::RightDockWidgetArea, false},
        {"Media", "MediaDock", Qt::RightDockWidgetArea, false},
        {"Results", "RecordDock", Qt::BottomDockWidgetArea, false},
        {"Sketch", "SketchDock", Qt::LeftDockWidgetArea, false},
        {"Render", "RenderDock", Qt::LeftDockWidgetArea, false},
        {"Mesh", "MeshDock", Qt::LeftDockWidgetArea, false},
        {"Plan", "PlanDock", Qt::RightDockWidgetArea, false},
        {"Result Summary", "ResultDock", Qt::LeftDockWidgetArea, false},
        {"Assist History", "AssistDock", Qt::RightDockWidgetArea, false},
        // The Assistant chat dock and the reading panels join after the workspaces are
        // made, which leave them alone.
        {"Assistant Chat", "AssistChatDock", Qt::RightDockWidgetArea, false},
        {"Sample", "SampleDock", Qt::LeftDockWidgetArea, false},
        {"Manual", "ManualDock", Qt::LeftDockWidgetArea, false},
        // The CAM dock comes with the CAM menu, hidden until a job is opened.
        {"CAM", "CamDock", Qt::RightDockWidgetArea, false},
        // The Scan dock comes with the tool row, hidden until a scan is in front.
        {"Scan", "ScanDock", Qt::RightDockWidgetArea, false},
    };
    // The window starts on Home, which keeps only the model tree and the Properties.
    QCOMPARE(w.contentDock->isHidden(), true);
    // Checked before the page is changed: on Home the content dock is hidden, though the table
    // below expects it shown. Moving ShowViewportPage above these two lines would test the wrong
    // page.
    QCOMPARE(w.outlinerDock->isHidden(), false);
    w.pages().ShowViewportPage();
    const QList<QDockWidget*> docks = w.readouts().Panels();
    QCOMPARE(docks.size(), 19);
    for (int i = 0; i < 19; ++i) {
      QCOMPARE(docks[i]->windowTitle(), QString::fromLatin1(wanted[i].title));
      QCOMPARE(docks[i]->objectName(), QString::fromLatin1(wanted[i].name));
      QCOMPARE(w.dockWidgetArea(docks[i]), wanted[i].area);
      // The window is never shown in this test, so isVisible() would be false for every dock.
      // isHidden() tells a dock that was explicitly hidden from one that will appear with its
      // window, which is what the table's last column means.
      QCOMPARE(docks[i]->isHidden(), !wanted[i].shown);
      // Nothing is tabbed until a workspace arranges the docks.
      QVERIFY(w.tabifiedDockWidgets(docks[i]).isEmpty());
    }
    QCOMPARE(w.outlinerDock->minimumWidth(), 260);
    QCOMPARE(w.detailsDock->minimumWidth(), 260);

    QTreeWidget* details = w.details;
    QCOMPARE(details->property("handId").toString(), QStringLiteral("properties.rows"));
    QCOMPARE(details->headerItem()->text(0), QStringLiteral("Property"));
    QCOMPARE(details->headerItem()->text(1), QStringLiteral("Value"));
    // The label column's first width. The label column tests start from the same 128 and treat it
    // as the least the column may have.
    QCOMPARE(details->columnWidth(0), 128);
    QVERIFY(qobject_cast<SidebarTools::PropertyDelegate*>(details->itemDelegate()));
    QCOMPARE(details->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(w.contentList->property("handId").toString(), QStringLiteral("content.flat-list"));
    QCOMPARE(w.contentList->viewMode(), QListView::IconMode);
    QCOMPARE(w.contentList->iconSize(), QSize(64, 64));
    QVERIFY(w.mediaDock->findChild<QWidget*>(QStringLiteral("MediaScroll")));
    // The Details head is written once, on the turn after the build.
    QTRY_COMPARE(w.answers().detailsHeadRuns, 1);
  }

  // The states are 1 for all shown, 0 for all hidden, 2 for some of each and -1 for a key that
  // names no part. A key covers the part of that exact name and those whose names start with the
  // key and a slash. "Gear" thus covers Gear, Gear/Pin and Gear/Pin/Head, and with just Gear/Pin
  // hidden it answers 2. The star covers every part.
  void VisibilityQuery_data() {
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("state");
    const QStringList none;
    QTest::newRow("Gear: Gear and Gear/Pin shown") << none << "Gear" << 1;
    QTest::newRow("Gear/Pin hidden gives mixed") << QStringList{"Gear/Pin"} << "Gear" << 2;
    QTest::newRow("Gearbox alone is not Gear's") << QStringList{"Gearbox"} << "Gear" << 1;
    QTest::newRow("all of Gear hidden") << QStringList{"Gear", "Gear/Pin", "Gear/Pin/Head"} << "Gear" << 0;
    QTest::newRow("star: all") << QStringList{"Gearbox"} << "*" << 2;
    QTest::newRow("star: all hidden") << QStringList{"Gear", "Gear/Pin", "Gearbox", "Gear-2", "Gear/Pin/Head", "Shaft"}
                                      << "*" << 0;
    QTest::newRow("a sub-key") << QStringList{"Gear/Pin/Head"} << "Gear/Pin" << 2;
    // In character order '-' comes before '/', so sorted names run Gear, Gear-2, Gear/Pin,
    // Gear/Pin/Head, Gearbox. A search through sorted names that stops at the first one not under
    // Gear would miss the two sub-parts, and one that takes everything between the ends would
    // count Gear-2.
    QTest::newRow("Gear-2 sorts between and is not Gear's") << QStringList{"Gear-2"} << "Gear" << 1;
    // An empty key is no match and must not be read as a prefix of everything, which would make a
    // row without a body act on the whole part.
    QTest::newRow("empty key") << none << "" << -1;
    QTest::newRow("no match") << none << "Wheel" << -1;
    QTest::newRow("case counts") << none << "gear" << -1;
    QTest::newRow("a prefix without the slash") << none << "Gea" << -1;
  }

  void VisibilityQuery() {
    QFETCH(QStringList, hidden);
    QFETCH(QString, key);
    QFETCH(int, state);
    MainWindow w;
    // The names are given out of sorted order, with Gearbox ahead of Gear/Pin/Head, so a right
    // answer cannot depend on the viewport listing them sorted.
    GiveParts(*w.viewport, {"Gear", "Gear/Pin", "Gearbox", "Gear-2", "Gear/Pin/Head", "Shaft"}, hidden);
    QCOMPARE(w.docks().VisibilityOf(key), state);
    // The eye column's pass answers the same from its index of names.
    int inPass = -5;
    // The question is asked from inside the refresh, where the index of names is in use. The
    // starting value of -5 is none of the states, so a callback that never ran fails the
    // comparison instead of passing by luck.
    w.docks().refreshEyes = [&w, &key, &inPass] { inPass = w.docks().VisibilityOf(key); };
    w.docks().RefreshEyesNow();
    QCOMPARE(inPass, state);
    // The index describes the parts as they were during the pass. It has to be empty afterwards,
    // or a later question could be answered from names and hidden flags that have since changed.
    QVERIFY(w.docks().eyeIndex.empty());
  }

  // The setter hides a part with everything under it and sends no VisibilityChanged. It also has
  // to put back the signal blocking it found rather than simply switch blocking off. Both cases
  // are tried: unblocked before and after the first call, blocked before and after the second.
  void SetterIsQuietAndKeepsTheBlockingState() {
    MainWindow w;
    GiveParts(*w.viewport, {"Gear", "Gear/Pin", "Gearbox"});
    QSignalSpy changed(w.viewport.data(), &ViewportWidget::VisibilityChanged);
    w.docks().SetHidden(QStringLiteral("Gear"), true);
    QCOMPARE(HiddenParts(*w.viewport), (QStringList{"Gear", "Gear/Pin"}));
    QCOMPARE(changed.count(), 0);
    QVERIFY(!w.viewport->signalsBlocked());
    w.viewport->blockSignals(true);
    w.docks().SetHidden(QStringLiteral("*"), false);
    QVERIFY(w.viewport->signalsBlocked());
    QVERIFY(HiddenParts(*w.viewport).isEmpty());
  }

  // Space hides when anything the row covers is still shown, and shows only when all of it is
  // hidden. With Gear shown and Gear/Pin hidden the state is 2, so both end hidden. In the whole
  // part case one hidden Shaft among three parts also gives 2, and all three end hidden.
  void SpaceOnATreeRow_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("hiddenBefore");
    QTest::addColumn<QStringList>("hiddenAfter");
    QTest::newRow("mixed row hides all") << "Gear" << QStringList{"Gear/Pin"} << QStringList{"Gear", "Gear/Pin"};
    QTest::newRow("hidden row shows all") << "Gear" << QStringList{"Gear", "Gear/Pin"} << QStringList{};
    QTest::newRow("shown row hides") << "Gear" << QStringList{} << QStringList{"Gear", "Gear/Pin"};
    QTest::newRow("whole part") << "*" << QStringList{"Shaft"} << QStringList{"Gear", "Gear/Pin", "Shaft"};
  }

  void SpaceOnATreeRow() {
    QFETCH(QString, key);
    QFETCH(QStringList, hiddenBefore);
    QFETCH(QStringList, hiddenAfter);
    MainWindow w;
    GiveParts(*w.viewport, {"Gear", "Gear/Pin", "Shaft"}, hiddenBefore);
    QTreeWidget* tree = ModelTreeIn(w);
    int refreshed = 0;
    w.docks().refreshEyes = [&refreshed] { ++refreshed; };
    auto* row = new QTreeWidgetItem(tree, QStringList{QStringLiteral("row"), key});
    tree->setCurrentItem(row);
    w.docks().ToggleVisibility();
    QCOMPARE(HiddenParts(*w.viewport), hiddenAfter);
    // No events run between adding the row and this line, so a refresh queued by the new row is
    // still waiting. The one counted here is the toggle's own, made before it returns.
    QCOMPARE(refreshed, 1);
  }

  // Tries Space in order of what it can act on: no row and no selected part, then rows that stand
  // for nothing, then a selected part. The stray row is still current when Shaft is selected,
  // which shows that such a row hands the key on instead of swallowing it.
  void SpaceWithoutARowTogglesTheSelectedPartOrNothing() {
    MainWindow w;
    GiveParts(*w.viewport, {"Gear", "Shaft"});
    QTreeWidget* tree = ModelTreeIn(w);
    w.docks().ToggleVisibility();
    QVERIFY(HiddenParts(*w.viewport).isEmpty());
    // A row with no body of its own, or one whose key names no part, passes Space on.
    auto* empty = new QTreeWidgetItem(tree, QStringList{QStringLiteral("Notes"), QString()});
    auto* stray = new QTreeWidgetItem(tree, QStringList{QStringLiteral("Gone"), QStringLiteral("Wheel")});
    tree->setCurrentItem(empty);
    w.docks().ToggleVisibility();
    tree->setCurrentItem(stray);
    w.docks().ToggleVisibility();
    QVERIFY(HiddenParts(*w.viewport).isEmpty());
    // Parts are selected by index, and index 1 is Shaft. Two toggles follow so that both
    // directions are seen: the first hides it, the second brings it back, and Gear stays shown
    // throughout.
    w.viewport->SelectPart(1);
    w.docks().ToggleVisibility();
    QCOMPARE(HiddenParts(*w.viewport), QStringList{"Shaft"});
    w.docks().ToggleVisibility();
    QVERIFY(HiddenParts(*w.viewport).isEmpty());
  }

  void AHundredInsertedRowsRefreshTheEyesOnce() {
    MainWindow w;
    QTreeWidget* tree = ModelTreeIn(w);
    int refreshed = 0;
    w.docks().refreshEyes = [&refreshed] { ++refreshed; };
    for (int i = 0; i < 100; ++i) new QTreeWidgetItem(tree, QStringList{QString::number(i)});
    // Read before any event runs. The property marks a refresh as queued, so the first inserted
    // row sets it and the other 99 find it set and queue nothing more.
    QCOMPARE(tree->property("visibilityPending").toBool(), true);
    QTRY_COMPARE(tree->property("visibilityPending").toBool(), false);
    QCOMPARE(refreshed, 1);
    // A later burst gets its own refresh.
    new QTreeWidgetItem(tree, QStringList{QStringLiteral("late")});
    // The mark must come down once the refresh is done. If it stayed up, this late row would take
    // a refresh to be on its way and its eye would not be drawn.
    QTRY_COMPARE(refreshed, 2);
  }

  void ABurstOfPropertyRowsWritesTheHeadOnce() {
    MainWindow w;
    // Waits for the run left over from building the window. Without this the burst below could
    // merge with it, and the count would stop at 1.
    QTRY_COMPARE(w.answers().detailsHeadRuns, 1);
    for (int i = 0; i < 50; ++i) w.details->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::number(i)}));
    w.details->clear();
    QTRY_COMPARE(w.answers().detailsHeadRuns, 2);
    // One further turn of the event loop gives a surplus run the chance to happen. Fifty
    // insertions and a clear must come to exactly one run more, from 1 to 2.
    QCoreApplication::processEvents();
    QCOMPARE(w.answers().detailsHeadRuns, 2);
  }

  // The group is known by its role on column 0, not by its title or place. Opening and closing
  // General in between must leave the flag alone, so the check after it guards against a handler
  // that stores the state of whichever group moved last.
  void TechnicalGroupOpenFlag() {
    MainWindow w;
    auto* technical = new QTreeWidgetItem(w.details, QStringList{QStringLiteral("Technical")});
    technical->setData(0, PropertyTechnicalRole, true);
    new QTreeWidgetItem(technical, QStringList{QStringLiteral("Kernel"), QStringLiteral("x")});
    auto* general = new QTreeWidgetItem(w.details, QStringList{QStringLiteral("General")});
    new QTreeWidgetItem(general, QStringList{QStringLiteral("Name"), QStringLiteral("x")});
    w.details->expandItem(technical);
    QVERIFY(w.technicalOpen);
    w.details->expandItem(general);
    w.details->collapseItem(general);
    QVERIFY(w.technicalOpen);
    w.details->collapseItem(technical);
    QVERIFY(!w.technicalOpen);
  }

  // Each request name picks one signal to send in the test below, and the second column is the
  // sentence expected from it. Where it is looked for depends on the request: the sketch is read
  // from lastMessage, the build from the list of documents, and the others from the detail of the
  // newest feedback entry.
  void TreeAndContentRequestsSay_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("said");
    QTest::newRow("choose in viewport") << "choose"
                                        << "Nothing called Pin is in the viewport, so it could not be selected";
    QTest::newRow("open a record") << "record" << "study.json cannot be opened here.";
    QTest::newRow("a refused open") << "refused" << "The record is not in the project.";
    QTest::newRow("sketch on a plane") << "sketch" << "Sketch1 on XZ";
    QTest::newRow("edit a node") << "edit" << "No part selected. Select a part in the viewport or the Model Tree.";
    QTest::newRow("results from the browser") << "results" << "r.json cannot be opened here.";
    // The person's line names the project and its folder; the file's own account follows.
    QTest::newRow("project file") << "project"
                                  << QStringLiteral("The project p.kesk in %1 could not be opened: its file cannot be "
                                                    "read.\np.kesk could not be opened: No such file or directory")
                                         .arg(QDir::toNativeSeparators(QDir::currentPath()));
    QTest::newRow("editor") << "editor" << "There is no file at s.json, so nothing was opened in the editor";
    QTest::newRow("build") << "build" << "s\tpart\tcurrent\tsaved\tdocuments.s\tbusy: building";
  }

  // The Content dock's browser makes its folder tree and tiles only when first reached;
  // a dock then shown on screen is laid out with them, as large as a dock whose browser
  // made them before, and a layout kept before then is the layout kept with them.
  void theContentBrowserIsMadeWhenReached() {
    // This window has its browser body made at once and serves as the measure for the other, in
    // which the body must still be missing after construction. Both then get the same size, so a
    // difference in the dock's size can come only from when the body was made.
    MainWindow before;
    ContentBrowser::For(before.contentList)->MakeBody();
    MainWindow late;
    auto* browser = late.findChild<ContentBrowser*>();
    QVERIFY(browser && !browser->folderTree.Made() && !browser->fileList.Made());
    for (MainWindow* window : {&before, &late}) {
      window->resize(1500, 900);
      window->show();
      QVERIFY(QTest::qWaitForWindowExposed(window));
      window->contentDock->show();
    }
    QVERIFY(browser->folderTree.Made() && browser->fileList.Made());
    QTRY_COMPARE(late.contentDock->size(), before.contentDock->size());

    // This window is never shown, so showing the dock cannot be what makes the body. Saving the
    // layout has to see to it first; the stored docks then equal a fresh saveState(0), whose
    // version number must be the same as the one used for storing.
    MainWindow kept;
    QString reason;
    QVERIFY2(kept.workspacesSide().workspaces->SaveAs(QStringLiteral("Kept early"), reason),
             qPrintable(reason));
    QVERIFY(ContentBrowser::For(kept.contentList)->folderTree.Made());
    QCOMPARE(kept.workspacesSide().workspaces->Find(QStringLiteral("Kept early"))->docks, kept.saveState(0));
  }

  // The docks' contents made late take their places in the Tab order as made with the
  // window, whichever is reached first: the Tab order is the same made in one order or
  // in the other.
  void theContentsMadeLateKeepTheirPlacesInTheTabOrder() {
    // Each function reaches one late-made content in the way the program does. Content that is
    // made late in future belongs in this list, otherwise its place in the Tab order is not
    // compared.
    const auto makeAll = [](MainWindow& w, bool reversed) {
      QList<std::function<void()>> reach{
          [&w] { ContentBrowser::For(w.contentList)->MakeBody(); },
          [&w] { w.plans().planDock->page.Get(); },
          [&w] { w.resultPanels().resultPanel.Get(); },
          [&w] { w.findChild<AssistChatDock*>()->chat.Get(); },
          [&w] { w.samples().sampleDock->MakeBody(); },
          [&w] { w.samples().manualDock->MakeBody(); },
      };
      if (reversed) std::reverse(reach.begin(), reach.end());
      for (const auto& each : reach) each();
    };
    // Pointers differ between two windows, so each widget is described by its path of class names
    // and object names from the window down. The focus chain is a ring, which is why the walk ends
    // on meeting the window again, and widgets that take no focus are left out as Tab does not
    // stop on them.
    const auto tabOrder = [](MainWindow& w) {
      QStringList order;
      for (QWidget* at = w.nextInFocusChain(); at && at != &w; at = at->nextInFocusChain()) {
        if (at->focusPolicy() == Qt::NoFocus) continue;
        QStringList path;
        for (QWidget* up = at; up && up != &w; up = up->parentWidget())
          path.prepend(QStringLiteral("%1:%2").arg(QString::fromLatin1(up->metaObject()->className()), up->objectName()));
        order << path.join('/');
      }
      return order;
    };
    MainWindow first;
    makeAll(first, false);
    MainWindow second;
    makeAll(second, true);
    const QStringList one = tabOrder(first);
    const QStringList other = tabOrder(second);
    // The sizes are compared first, which keeps at(i) in range below. Comparing entry by entry
    // then names the first widget out of place instead of just reporting two unequal lists.
    QCOMPARE(one.size(), other.size());
    for (qsizetype i = 0; i < one.size(); ++i) QCOMPARE(other.at(i), one.at(i));
  }

  // Sends the signals the panels would send, so the window's connections are tested without any
  // clicking. Exactly one branch runs for each data row.
  void TreeAndContentRequestsSay() {
    QFETCH(QString, request);
    QFETCH(QString, said);
    MainWindow w;
    auto* tree = qobject_cast<OutlinerPanel*>(w.outliner);
    auto* browser = w.findChild<ContentBrowser*>();
    QVERIFY(tree && browser);
    QCOMPARE(w.contentDock->widget(), browser);
    if (request == QLatin1String("choose")) emit tree->ChoseInViewport(QStringLiteral("Pin"));
    if (request == QLatin1String("record")) emit tree->OpenRecord(QStringLiteral("study.json"));
    // The expected sentence is itself the signal's argument here, so this row checks that a reason
    // given by the tree reaches the feedback unchanged.
    if (request == QLatin1String("refused")) emit tree->OpenRefused(said);
    if (request == QLatin1String("sketch")) {
      // The sketch starts on the plane: nothing is refused.
      emit tree->SketchOnPlaneWanted(QStringLiteral("XZ"));
      QVERIFY(w.sketch().SketchOpen());
      QCOMPARE(w.lastMessage, said);
      return;
    }
    if (request == QLatin1String("edit")) emit tree->EditNodeWanted(QStringLiteral("solid.a"), QStringLiteral("box"));
    if (request == QLatin1String("results")) emit browser->RecordRequested(QStringLiteral("r.json"));
    if (request == QLatin1String("project")) emit browser->ProjectRequested(QStringLiteral("p.kesk"));
    if (request == QLatin1String("editor")) emit browser->EditRequested(QStringLiteral("s.json"));
    if (request == QLatin1String("build")) {
      // A build asked for from the browser starts at once, as a busy document.
      emit browser->BuildRequested(QStringLiteral("s.json"));
      QVERIFY2(w.docs().DocumentsSaid().contains(said), qPrintable(w.docs().DocumentsSaid().join(" | ")));
      return;
    }
    // Checked before back() is called, which is not allowed on an empty list. The newest entry has
    // to be the request's own, as earlier ones are not searched.
    QVERIFY(!Feedback::For(&w)->entries.isEmpty());
    QCOMPARE(Feedback::For(&w)->entries.back().detail, said);
  }

  void APartTheBrowserCannotOpenIsLoggedWhileNobodyIsHere() {
    MainWindow w;
    w.NobodyIsHere();
    emit w.findChild<ContentBrowser*>()->OpenRequested(QStringLiteral("gear.stl"));
    const Feedback::Entry& last = Feedback::For(&w)->entries.back();
    QCOMPARE(last.level, Feedback::Error);
    // The log keeps the sentence whole, the file it names with it.
    QVERIFY2(last.text.startsWith(QStringLiteral("Could not open ")) && last.text.endsWith(QStringLiteral("gear.stl")),
             qPrintable(last.text));
  }

  // The panel holds no visibility of its own: its two callbacks go to the window. Gear shown with
  // Gear/Pin hidden is answered as 2, and showing Gear through the callback shows the sub-part
  // too.
  void TheModelTreeAsksTheWindowForItsEyes() {
    MainWindow w;
    GiveParts(*w.viewport, {"Gear", "Gear/Pin"}, {"Gear/Pin"});
    auto* tree = qobject_cast<OutlinerPanel*>(w.outliner);
    QCOMPARE(tree->visibilityOf(QStringLiteral("Gear")), 2);
    tree->setHidden(QStringLiteral("Gear"), false);
    QVERIFY(HiddenParts(*w.viewport).isEmpty());
    QCOMPARE(tree->property("handId").toString(), QStringLiteral("outliner.rows"));
    QCOMPARE(w.outlinerDock->findChild<QLineEdit*>()->property("handId").toString(),
             QStringLiteral("outliner.search"));
  }

  // A row without facts is declined with false and must leave the rows already there untouched. A
  // row with facts replaces them, which is why the first line read back is then the sub-assembly
  // and no longer "Before".
  void PlacementDetails() {
    MainWindow w;
    new QTreeWidgetItem(w.details, QStringList{QStringLiteral("Before"), QStringLiteral("kept")});
    ModelRow bare;
    bare.name = QStringLiteral("Pin");
    bare.kind = QStringLiteral("part");
    QVERIFY(!w.docks().ShowPlacementDetailsFor(bare, QString()));
    QCOMPARE(w.readouts().DetailsSaid(), QStringList{"Before\tkept"});

    ModelRow sub;
    sub.name = QStringLiteral("Gearbox");
    sub.kind = QStringLiteral("assembly");
    // A fact is one string with tabs between its parts: label, value, then a remark. The label
    // fills column 0, and the value's tooltip carries everything after the first tab.
    sub.facts = {QStringLiteral("Placed at\t0, 0, 5 mm\tabove the base")};
    QVERIFY(w.docks().ShowPlacementDetailsFor(sub, QString()));
    const QStringList said = w.readouts().DetailsSaid();
    QCOMPARE(said.first(), QStringLiteral("Sub-assembly\tGearbox"));
    QCOMPARE(said.at(1), QStringLiteral("Placed at\t0, 0, 5 mm\tabove the base"));
    QVERIFY(said.contains(QStringLiteral("Material\teach part carries its own")));
    QCOMPARE(w.details->topLevelItem(0)->flags(), Qt::ItemIsEnabled);
    QCOMPARE(w.details->topLevelItem(1)->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    QCOMPARE(w.details->topLevelItem(1)->toolTip(1), QStringLiteral("0, 0, 5 mm\tabove the base"));
    // A flag left up would make the window ignore every later edit in the Properties, so it must
    // be down again once the rows are written.
    QVERIFY(!w.fillingDetails);
  }

  // An edit is acted on only when the rows are not being filled, the value column changed, and the
  // row carries a field or is the radius. With no part open the field case ends in a refusal, and
  // that message is the proof that the edit was passed on. The silent cases differ from it in one
  // condition each.
  void PropertyEdits_data() {
    QTest::addColumn<bool>("filling");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("radius");
    QTest::addColumn<QString>("said");
    QTest::newRow("a field refused is said") << false << 1 << "solid.sizeMm[0]" << false
                                             << "No part open.";
    // The radius is kept for the next rounding; nothing is said.
    QTest::newRow("the radius row") << false << 1 << "" << true << "";
    QTest::newRow("no field: nothing") << false << 1 << "" << false << "";
    QTest::newRow("while filling: nothing") << true << 1 << "solid.sizeMm[0]" << false << "";
    QTest::newRow("column 0: nothing") << false << 0 << "solid.sizeMm[0]" << false << "";
  }

  void PropertyEdits() {
    QFETCH(bool, filling);
    QFETCH(int, column);
    QFETCH(QString, field);
    QFETCH(bool, radius);
    QFETCH(QString, said);
    MainWindow w;
    w.fillingDetails = true;
    auto* row = new QTreeWidgetItem(w.details, QStringList{QStringLiteral("Width, mm"), QStringLiteral("10")});
    row->setData(1, PropertyFieldRole, field);
    row->setData(1, PropertyRadiusRole, radius);
    row->setFlags(row->flags() | Qt::ItemIsEditable);
    // The row is prepared with the flag up and then the case's own state is set, so the setText
    // below is the one change under test. The message is cleared for the same reason.
    w.fillingDetails = filling;
    w.lastMessage.clear();
    row->setText(column, QStringLiteral("12"));
    QCOMPARE(w.lastMessage, said);
    if (radius && !filling && column == 1) QCOMPARE(w.measure().roundingRadiusText, QStringLiteral("12"));
    // The handler is called directly with no item, and the test needs it to return without
    // touching one.
    w.docks().DetailsItemChanged(nullptr, 1);
  }

  // A figure entered in a Properties box and the rows written anew, as the part's answer
  // writes them: the box is closed on the figure taken, and the same field's row is the
  // current one with the keyboard in the Properties.
  void theBoxEnteredClosesOnItsFigure() {
    MainWindow w;
    w.nobodyHere = true;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.detailsDock->show();
    w.detailsDock->raise();
    QTRY_VERIFY(w.details->isVisible());
    // Writes the rows the way an answer from the part does, deleting the old ones. The pointer it
    // returns is good until the next call, so after the second call the test asks the tree for its
    // current item and does not use row.
    const auto write = [&w](const QString& height) {
      w.fillingDetails = true;
      w.details->clear();
      new QTreeWidgetItem(w.details, QStringList{QStringLiteral("Width, mm"), QStringLiteral("60")});
      auto* row = new QTreeWidgetItem(w.details, QStringList{QStringLiteral("Height, mm"), height});
      row->setData(1, PropertyFieldRole, QStringLiteral("solid.heightMm"));
      row->setFlags(row->flags() | Qt::ItemIsEditable);
      w.fillingDetails = false;
      return row;
    };
    QTreeWidgetItem* row = write(QStringLiteral("20"));
    w.details->setFocus(Qt::OtherFocusReason);
    w.details->setCurrentItem(row, 1);
    w.details->editItem(row, 1);
    QTRY_VERIFY2(qobject_cast<QLineEdit*>(QApplication::focusWidget()),
                 QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no focus");
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("25"));
    QTest::keyClick(box, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.details));
    write(QStringLiteral("25"));
    // The row that was current has been deleted by the rewriting, and its replacement is made
    // current on a later turn, hence the wait. It is the second row, so falling back to the first
    // one would give Width and fail the next line.
    QTRY_VERIFY(w.details->currentItem());
    QCOMPARE(w.details->currentItem()->text(0), QStringLiteral("Height, mm"));
    QCOMPARE(w.details->currentItem()->text(1), QStringLiteral("25"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.details));
    // A closed edit box is deleted by Qt later, from the event loop, so it may still be found as a
    // child of the viewport. Either no box at all or a hidden one counts as closed.
    QVERIFY(w.details->viewport()->findChildren<QLineEdit*>().isEmpty() ||
            !w.details->viewport()->findChild<QLineEdit*>()->isVisible());
  }

  void rowsWrittenWhileTypingKeepTheBox_data() {
    QTest::addColumn<bool>("allRows");
    QTest::newRow("all rows written anew") << true;
    QTest::newRow("the box's row taken out and put back") << false;
  }

  void theLabelColumnHoldsItsLabels_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("widened");
    QTest::newRow("values with room to spare") << QStringLiteral("Passed") << true;
    QTest::newRow("a value's word needs the room") << QStringLiteral("Passed-with-a-note-longer-than-its-column") << false;
  }

  // "Geometry check" under its group on one line where the values keep their room; the
  // column never narrower than it starts.
  void theLabelColumnHoldsItsLabels() {
    QFETCH(QString, value);
    QFETCH(bool, widened);
    ShownProperties shown;
    QVERIFY(shown.Show());
    MainWindow& w = shown.w;
    // At 300 wide the dock is above its least width of 260, and it leaves fewer than 172 pixels
    // for values beside the label column. The short value fits there with room over, the long
    // hyphenated word does not.
    w.resizeDocks({w.detailsDock}, {300}, Qt::Horizontal);
    QTRY_COMPARE(w.detailsDock->width(), 300);
    QCOMPARE(w.details->columnWidth(0), 128);
    w.fillingDetails = true;
    auto* group = new QTreeWidgetItem(w.details, QStringList{QStringLiteral("Feature"), QStringLiteral("Extrude1")});
    group->setData(0, PropertyHeadingRole, true);
    auto* check = new QTreeWidgetItem(group, QStringList{QStringLiteral("Geometry check"), value});
    auto* solids = new QTreeWidgetItem(group, QStringList{QStringLiteral("Solids"), QStringLiteral("1")});
    group->setExpanded(true);
    w.fillingDetails = false;
    // The width the column needs for this label: its text, 28 pixels of room, and one step of
    // indentation because the row lies under a group. A change to either margin in the Properties
    // has to be made here too.
    const int whole = w.details->fontMetrics().horizontalAdvance(QStringLiteral("Geometry check")) + 28 +
                      w.details->indentation();
    // If the font made the label fit in 128, the column would have no reason to grow and neither
    // case would show anything, so the test fails with a plain reason instead.
    QVERIFY2(whole > 128, "the label fits the first width already");
    if (widened) {
      QTRY_COMPARE(w.details->columnWidth(0), whole);
      // One line, as tall as a one-word row's.
      QTRY_COMPARE(w.details->visualItemRect(check).height(), w.details->visualItemRect(solids).height());
    } else {
      // A column that must not move gives nothing to wait for, so the pending work is run once and
      // the width is then compared directly.
      QCoreApplication::processEvents();
      QCOMPARE(w.details->columnWidth(0), 128);
    }
  }

  // More rows than the Properties show: the row the foot would cut is out of sight, its
  // place the rows' plain ground, until the rows scroll; the last step shows the last row.
  void theFootCutsNoRow() {
    ShownProperties shown;
    QVERIFY(shown.Show());
    MainWindow& w = shown.w;
    w.fillingDetails = true;
    for (int i = 0; i < 30; ++i)
      new QTreeWidgetItem(w.details, QStringList{QStringLiteral("Surface area %1").arg(i), QStringLiteral("7,200 mm²")});
    w.fillingDetails = false;
    // A foot half a row below a row's end.
    QWidget* view = w.details->viewport();
    const int rowHeight = w.details->visualItemRect(shown.height).height();
    // Five and a half rows: with rows 20 high this asks for 110, so the sixth row spans 100 to 120
    // and the foot cuts it in the middle.
    const int wanted = 5 * rowHeight + rowHeight / 2;
    // The header and frame take part of the tree's height, so the change is made by difference. A
    // tree 300 high with a viewport of 270 is set to 300 + 110 - 270 = 140, which leaves the
    // viewport its 110.
    w.details->setFixedHeight(w.details->height() + wanted - view->height());
    QTRY_COMPARE(view->height(), wanted);
    const QModelIndex cut = w.details->indexAt(QPoint(view->width() / 2, view->height() - 1));
    QVERIFY(cut.isValid());
    const QRect half = w.details->visualRect(cut);
    QVERIFY2(half.top() > 0 && half.top() + half.height() > view->height(), "no row stands at the foot");
    const QImage drawn = view->grab().toImage();
    // One pixel near the left edge of the cut row serves as the plain ground, and everything from
    // there to the foot must match it exactly. Text, a selection band or a grid line in that strip
    // would differ somewhere.
    const QRgb ground = drawn.pixel(2, half.top());
    for (int y = half.top(); y < view->height(); ++y)
      for (int x = 0; x < drawn.width(); ++x)
        QVERIFY2(drawn.pixel(x, y) == ground, qPrintable(QStringLiteral("drawn at %1, %2").arg(x).arg(y)));
    // The rows above it are drawn: its label is not the ground.
    bool above = false;
    // A view that drew nothing would pass the check above, so the row before the cut one must show
    // at least one pixel of another colour along its middle.
    for (int x = 0; x < drawn.width() && !above; ++x) above = drawn.pixel(x, half.top() - rowHeight / 2) != ground;
    QVERIFY(above);
    // A click where it waits brings it up whole.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(view->width() / 2, view->height() - 2));
    const QRect up = w.details->visualRect(cut);
    QVERIFY2(up.top() >= 0 && up.top() + up.height() <= view->height(), qPrintable(QString::number(up.top())));
    w.details->verticalScrollBar()->setValue(w.details->verticalScrollBar()->maximum());
    QTreeWidgetItem* last = w.details->topLevelItem(w.details->topLevelItemCount() - 1);
    const QRect lastRow = w.details->visualItemRect(last);
    // bottom() is the last pixel inside the rectangle, not the one after it, so it has to stay
    // below the viewport's height. In a viewport 110 high, a row from 90 with height 20 ends at
    // 109 and just fits.
    QVERIFY2(lastRow.top() >= 0 && lastRow.bottom() < view->height(), qPrintable(QStringLiteral("%1 %2").arg(lastRow.top()).arg(lastRow.bottom())));
  }

  // The Model Tree, the sketch's constraints and the CAM Operations under a foot that
  // falls half a row below a row's end, as a laptop's short column leaves them: the cut
  // row is out of sight, its place the list's plain ground, and the rows above it drawn.
  void aListsFootCutsNoRow_data() {
    QTest::addColumn<QString>("list");
    QTest::newRow("the Model Tree") << "outliner.rows";
    QTest::newRow("the sketch's constraints") << "SketchConstraints";
    QTest::newRow("the CAM Operations") << "CamOperations";
  }
  void aListsFootCutsNoRow() {
    QFETCH(QString, list);
    ShownProperties shown;
    QVERIFY(shown.Show());
    MainWindow& w = shown.w;
    QTreeWidget* rows = nullptr;
    // "outliner.rows" is a handId, so that tree is taken from the window, while the other two
    // names are object names searched for inside their panels. Those panels are made on demand, so
    // each is asked for before the search, and rows stays null if that fails.
    if (list == QLatin1String("outliner.rows")) rows = w.ModelTree();
    if (list == QLatin1String("SketchConstraints") && w.sketch().sketchPanel.Get())
      rows = w.sketch().sketchPanel->findChild<QTreeWidget*>(list);
    if (list == QLatin1String("CamOperations") && w.cam().EnsureCamWorkspace())
      rows = w.cam().camWorkspace->findChild<QTreeWidget*>(list);
    QVERIFY(rows);
    // Standing alone, at the list's own width, under no dock that could cut it first.
    QWidget* home = rows->parentWidget();
    // Without a parent the list becomes a window of its own. The guard below gives it back on
    // every way out, including a failed check. Being declared after the window, it runs before the
    // window is destroyed, so the list is again owned by its panel by then.
    rows->setParent(nullptr);
    const auto back = qScopeGuard([rows, home] {
      rows->hide();
      rows->setParent(home);
    });
    rows->resize(320, 240);
    rows->show();
    QVERIFY(QTest::qWaitForWindowExposed(rows));
    rows->clear();
    for (int i = 0; i < 30; ++i) new QTreeWidgetItem(rows, QStringList{QStringLiteral("Row %1").arg(i), QStringLiteral("value %1").arg(i)});
    QWidget* view = rows->viewport();
    const int rowHeight = rows->visualItemRect(rows->topLevelItem(0)).height();
    // Half a row has to be a real strip of pixels: with a height of 0 or 1 the division would give
    // no half row, and no row would be cut.
    QVERIFY(rowHeight > 4);
    const int wanted = 5 * rowHeight + rowHeight / 2;
    rows->setFixedHeight(rows->height() + wanted - view->height());
    QTRY_COMPARE(view->height(), wanted);
    const QModelIndex cut = rows->indexAt(QPoint(view->width() / 2, view->height() - 1));
    QVERIFY(cut.isValid());
    const QRect half = rows->visualRect(cut);
    QVERIFY2(half.top() > 0 && half.bottom() >= view->height(), "no row stands at the foot");
    const QImage drawn = view->grab().toImage();
    const QRgb ground = drawn.pixel(2, half.top());
    for (int y = half.top(); y < view->height(); ++y)
      for (int x = 0; x < drawn.width(); ++x)
        QVERIFY2(drawn.pixel(x, y) == ground, qPrintable(QStringLiteral("drawn at %1, %2").arg(x).arg(y)));
    bool above = false;
    for (int x = 0; x < drawn.width() && !above; ++x) above = drawn.pixel(x, half.top() - rowHeight / 2) != ground;
    QVERIFY(above);
  }

  // The rows written anew while a figure is half typed (a part's answer, a selection, a
  // solve ending): the same row's box is open again with what was typed, the rest of the
  // figure and Enter go to it, and the half figure was never taken as the row's.
  void rowsWrittenWhileTypingKeepTheBox() {
    QFETCH(bool, allRows);
    QStringList taken;  // outlives the window, whose rows tell it
    ShownProperties shown;
    QVERIFY(shown.Show());
    MainWindow& w = shown.w;
    // Records each change of a value cell, including those made while rows are being filled. The
    // list therefore shows whether the half typed figure was ever written to a row, even briefly.
    connect(w.details, &QTreeWidget::itemChanged, &w,
            [&taken](QTreeWidgetItem* item, int column) { if (column == 1) taken << item->text(1); });
    w.details->setFocus(Qt::OtherFocusReason);
    w.details->setCurrentItem(shown.height, 1);
    w.details->editItem(shown.height, 1);
    QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("2"));
    w.fillingDetails = true;
    if (allRows) {
      w.details->clear();
      new QTreeWidgetItem(w.details, QStringList{QStringLiteral("Volume, mm3"), QStringLiteral("48,000")});
    } else {
      // A row taken out of the tree no longer belongs to it, so it is deleted here. From this
      // point shown.height points to nothing in either branch.
      delete w.details->takeTopLevelItem(w.details->indexOfTopLevelItem(shown.height));
    }
    // The new row is built outside the tree, so setting its role and flags sends no itemChanged.
    // It carries the part's figure of 20, which makes it plain that the "2" found in the box below
    // was carried over from the typing.
    auto* height = new QTreeWidgetItem(QStringList{QStringLiteral("Height, mm"), QStringLiteral("20")});
    height->setData(1, PropertyFieldRole, QStringLiteral("solid.heightMm"));
    height->setFlags(height->flags() | Qt::ItemIsEditable);
    w.details->insertTopLevelItem(0, height);
    w.fillingDetails = false;
    QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QCOMPARE(box->text(), QStringLiteral("2"));
    // The cursor stands after the typed digit with nothing replaced, so the next key continues the
    // figure: "2" and then "5" give "25". Had the text been selected anew, the 5 would have
    // replaced it.
    QCOMPARE(box->cursorPosition(), 1);
    QCOMPARE(w.details->currentItem(), height);
    QCOMPARE(taken, QStringList());
    QTest::keyClicks(box, QStringLiteral("5"));
    QTest::keyClick(box, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.details));
    // Exactly one value is taken over the whole course. A "2" ahead of it would mean that closing
    // the first box had committed the half typed figure.
    QCOMPARE(taken, QStringList{QStringLiteral("25")});
    QCOMPARE(height->text(1), QStringLiteral("25"));
  }

  // One click on the value's box opens it with its figure chosen: the keys typed next
  // replace the figure, and Select All and Backspace stay in the box, never reaching
  // the viewport's selection or the part's features.
  void aClickOnAValueTakesTheKeys() {
    ShownProperties shown;
    QVERIFY(shown.Show());
    // Kept for comparison after the editing keys and again after Enter, since Select All,
    // Backspace and Delete also have meanings for the window itself.
    const QList<SelectionRef> picked = SelectionModel::For(&shown.w)->Selection();
    shown.w.lastMessage.clear();
    shown.Click(shown.height, 1);
    QTRY_VERIFY2(qobject_cast<QLineEdit*>(QApplication::focusWidget()),
                 QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no focus");
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QCOMPARE(box->selectedText(), QStringLiteral("20"));
    // End drops the selection made by the click. The whole figure being selected again on the next
    // check can then come only from Select All having been handled in the box.
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(box->selectedText(), QStringLiteral("20"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), QString());
    QTest::keyClicks(box, QStringLiteral("15"));
    // The cursor is at the end of the text, so Delete has nothing to remove in the box. That makes
    // it the key most likely to be passed on, and the unchanged text, selection and message show
    // that nothing else acted on it.
    QTest::keyClick(box, Qt::Key_Delete);
    QCOMPARE(box->text(), QStringLiteral("15"));
    QCOMPARE(SelectionModel::For(&shown.w)->Selection(), picked);
    QCOMPARE(shown.w.lastMessage, QString());
    // The figure is read as the box hands it to its row: the row's edit rewrites the rows.
    QString entered;
    connect(shown.w.details->itemDelegate(), &QAbstractItemDelegate::commitData, shown.w.details,
            [&entered](QWidget* editor) {
              if (auto* field = qobject_cast<QLineEdit*>(editor)) entered = field->text();
            });
    QTest::keyClick(box, Qt::Key_Return);
    QTRY_COMPARE(entered, QStringLiteral("15"));
    QCOMPARE(SelectionModel::For(&shown.w)->Selection(), picked);
  }

  // A click on the label chooses the row and leaves the keys with the tree.
  void aClickOnALabelOpensNoBox() {
    ShownProperties shown;
    QVERIFY(shown.Show());
    shown.Click(shown.height, 0);
    QCOMPARE(shown.w.details->currentItem(), shown.height);
    QVERIFY(!shown.w.details->viewport()->findChild<QLineEdit*>());
    QVERIFY(!qobject_cast<QLineEdit*>(QApplication::focusWidget()));
  }

  // One click on the folded heading opens it, two separate clicks open and close it, and a double
  // click counts as one, so it ends open.
  void aClickOnAHeadingFoldsIt_data() {
    QTest::addColumn<int>("clicks");
    QTest::addColumn<bool>("twice");
    QTest::addColumn<bool>("open");
    QTest::newRow("one click opens") << 1 << false << true;
    QTest::newRow("a second click closes") << 2 << false << false;
    QTest::newRow("a double click opens once") << 1 << true << true;
  }

  // A heading's whole band is its fold, not only the arrow beside it.
  void aClickOnAHeadingFoldsIt() {
    QFETCH(int, clicks);
    QFETCH(bool, twice);
    QFETCH(bool, open);
    ShownProperties shown;
    QVERIFY(shown.Show());
    QVERIFY(!shown.heading->isExpanded());
    for (int i = 0; i < clicks; ++i) shown.Click(shown.heading, 0, twice);
    QCOMPARE(shown.heading->isExpanded(), open);
    // The Technical group's state is kept for the rows written next.
    QCOMPARE(shown.w.technicalOpen, open);
  }

  // A part or body row chooses its body in the window's selection; other rows leave it.
  void ModelTreeRowsChooseTheirBody() {
    MainWindow w;
    auto* panel = qobject_cast<OutlinerPanel*>(w.outliner);
    QVERIFY(panel);
    // An empty part is enough to give a part row with children under it, with no body built.
    panel->ShowEmptyPart(QStringLiteral("Bracket"));
    QTreeWidgetItem* part = panel->topLevelItem(0);
    QVERIFY(part && part->childCount() > 0);
    // A face of a part that is not in the tree serves as a marker: it can survive only if the
    // child row leaves the selection alone, and it must be gone once the part's own row is chosen.
    const QList<SelectionRef> picked{SelectionRef::Face(QStringLiteral("Other"), 2)};
    SelectionModel::For(&w)->Replace(picked);
    panel->setCurrentItem(part->child(0));
    QCOMPARE(SelectionModel::For(&w)->Selection(), picked);
    panel->setCurrentItem(part);
    QCOMPARE(SelectionModel::For(&w)->Selection(), QList<SelectionRef>{SelectionRef::Body(QStringLiteral("Bracket"))});
  }

  // The prefixes are this test's own shorthand: "tree:" makes a tree item reference and "body:" a
  // body reference from the address after the colon. Only a single tree item whose address exists
  // in the part counts as a feature.
  void PropertiesSpeakOfAFeature_data() {
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<bool>("feature");
    QTest::newRow("one node of the part") << QStringList{"tree:solid.a"} << true;
    QTest::newRow("the whole solid") << QStringList{"tree:solid"} << true;
    QTest::newRow("a tree item the part lacks") << QStringList{"tree:solid.c"} << false;
    QTest::newRow("two nodes") << QStringList{"tree:solid.a", "tree:solid.b"} << false;
    QTest::newRow("a body") << QStringList{"body:solid.a"} << false;
    QTest::newRow("nothing") << QStringList{} << false;
  }

  void PropertiesSpeakOfAFeature() {
    QFETCH(QStringList, chosen);
    QFETCH(bool, feature);
    MainWindow w;
    const QJsonObject box{{"kind", "box"}, {"sizeMm", QJsonArray{10, 10, 10}}};
    // A union of two boxes, which gives the addresses solid, solid.a and solid.b. There is no
    // solid.c, which the case of the missing item depends on.
    w.partSpec = QJsonObject{
        {"solid", QJsonObject{{"kind", "union"}, {"a", box}, {"b", box}}}};
    QList<SelectionRef> refs;
    for (const QString& each : chosen) {
      // Takes everything after the first colon, so "tree:solid.a" becomes "solid.a".
      const QString address = each.section(QLatin1Char(':'), 1);
      refs << (each.startsWith(QLatin1String("tree:")) ? SelectionRef::TreeItem(address) : SelectionRef::Body(address));
    }
    SelectionModel::For(&w)->Replace(refs);
    QCOMPARE(w.readouts().PropertiesShowFeature(), feature);
  }

  // The Properties are asked again only on a live part, and only when the selection
  // turns them between a feature and the part.
  void PropertiesFollowTheSelectionOnALivePart() {
    // Declared before the window so that it is removed after it: the session working in this
    // folder goes with the window first.
    QTemporaryDir folder;
    MainWindow w;
    const QJsonObject box{{"kind", "box"}, {"sizeMm", QJsonArray{10, 10, 10}}};
    w.partSpec = QJsonObject{{"solid", box}};
    SelectionModel* model = SelectionModel::For(&w);
    model->Replace({SelectionRef::TreeItem(QStringLiteral("solid"))});
    // The selection does name a feature here, so the flag staying false is due to there being no
    // session to ask.
    QCOMPARE(w.detailsShowFeature, false);  // no part session

    QVERIFY(w.partSession().StartPartSessionIn(folder.path(), QStringLiteral("bracket")));
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive && !w.session->ready.isEmpty(), 60000);
    // The spec is set once more when the session is ready, so the address "solid" names a feature
    // whatever the start has left there. The selection is then cleared, which makes choosing the
    // feature again a real change and not a repeat of the earlier one.
    w.partSpec = QJsonObject{{"solid", box}};
    model->Clear();
    QCOMPARE(w.detailsShowFeature, false);
    model->Replace({SelectionRef::TreeItem(QStringLiteral("solid"))});
    QCOMPARE(w.detailsShowFeature, true);
    model->Replace({SelectionRef::Body(QStringLiteral("bracket"))});
    QCOMPARE(w.detailsShowFeature, false);
  }
};

KESK_GL_TEST(MainWindowDocksTest)
#include "MainWindowDocksTest.moc"
