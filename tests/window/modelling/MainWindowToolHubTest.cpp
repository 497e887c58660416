/*
 * Checks the hub of modelling buttons that lies over the viewport of a main window: where and when
 * it shows, which buttons are grey and why, and what a refused press says. Visibility comes from
 * two things together, the wish kept in the settings and the current workspace, so the tests
 * switch workspaces and read the same settings store the window writes. Button verdicts come from
 * the part spec and from the tool row, and refusals are read back from the window's section view
 * title and last message. The store outlives a window, so it is emptied before each test.
 */
#include "KeskTest.h"

#include "commands/ToolHub.h"
#include "commands/ToolRow.h"
#include "sheets/SectionView.h"
#include "viewport/ViewportPart.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/docks/PagesFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/menus/ViewMenuFamily.h"
#include "window/modelling/ToolHubFamily.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonObject>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <vector>

namespace {

// Opens the user's ini store afresh on every call. QSettings objects in one process that name the
// same store share their values, so a read here sees what a window has just written without
// waiting for the file.
QSettings ToolHubShell() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kesk"), QStringLiteral("DazoVived"));
}

// The hub's menu entry with the hand id, searched through the menus of its buttons.
QAction* HubEntry(MainWindow& window, const QString& id) {
  // The search goes through menus at any depth below the hub and returns the first match. An entry
  // without a hand id reads as an empty string, so an empty id would find such an entry rather
  // than nothing.
  for (QMenu* menu : window.toolHub().toolHub->findChildren<QMenu*>())
    for (QAction* entry : menu->actions())
      if (KeskTest::HandIdOf(entry) == id) return entry;
  // Some callers use the result without a check, so an id renamed in the hub has to be renamed in
  // these tests too.
  return nullptr;
}

// Waits for the workspaces to start and for the named one to be applied.
bool ToolHubIn(MainWindow& window, const QString& workspace) {
  // The switch may take effect later, so asking is not enough: the wait keeps the event loop
  // turning until the window reports the workspace as current, and gives false after 30 seconds.
  window.workspacesSide().SetWorkspace(workspace);
  return QTest::qWaitFor([&] { return window.workspacesSide().CurrentWorkspace() == workspace; }, 30000);
}

}  // namespace

class MainWindowToolHubTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before each test function and each data row. Without it the unticked wish stored by one
  // test would start the next window with the hub turned off.
  void init() { ToolHubShell().clear(); }

  // A first run asks for (12, 52) and shows the hub in the Assemble workspace only.
  void AFirstRunShowsTheHubInAssembleOnly() {
    MainWindow w;
    w.NobodyIsHere();
    QVERIFY(w.toolHub().toolHub);
    // As a child of the viewport the hub is placed in the viewport's own coordinates, which is
    // what the position compared below is measured in.
    QCOMPARE(w.toolHub().toolHub->parentWidget(), w.viewport);
    QVERIFY(w.viewMenus().toolHubAction->isChecked());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(ToolHubIn(w, QStringLiteral("Model")));
    QVERIFY(w.toolHub().toolHub->isHidden());
    QVERIFY(ToolHubIn(w, QStringLiteral("Assemble")));
    // isHidden tells only whether the hub itself was hidden, so it can be asked while the start
    // page is still in front. isVisible further down also needs every parent to be showing.
    QVERIFY(!w.toolHub().toolHub->isHidden());
    // Over the 3D view once it is in front and laid out.
    w.pages().ShowStartPage(false);
    QTRY_VERIFY(w.toolHub().toolHub->isVisible());
    QTRY_COMPARE(w.toolHub().toolHub->pos(), QPoint(12, 52));
    QVERIFY(ToolHubIn(w, QStringLiteral("Strength")));
    QVERIFY(w.toolHub().toolHub->isHidden());
  }

  void TheWishFollowsTheViewMenuAcrossRuns() {
    {
      // The first window lives in its own block so that it is gone before the second one is made.
      // Only the settings can then carry the choice across, as between two runs.
      MainWindow w;
      w.NobodyIsHere();
      w.show();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      QVERIFY(ToolHubIn(w, QStringLiteral("Assemble")));
      QVERIFY(!w.toolHub().toolHub->isHidden());
      // Unticking the entry does two things at once: it hides the hub although Assemble is
      // current, and it stores the wish.
      w.viewMenus().toolHubAction->setChecked(false);
      QVERIFY(w.toolHub().toolHub->isHidden());
      QCOMPARE(ToolHubShell().value(QStringLiteral("toolHub/shown")).toBool(), false);
    }
    MainWindow w;
    w.NobodyIsHere();
    QVERIFY(!w.viewMenus().toolHubAction->isChecked());
    // The wish is kept apart from the visibility: a hub can be wanted and still hidden because the
    // workspace is not Assemble, as the steps below show.
    QVERIFY(!w.toolHub().toolHub->wanted);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(ToolHubIn(w, QStringLiteral("Model")));
    // Turned on elsewhere, the wish is kept and the hub waits for Assemble.
    QSignalSpy toggled(w.viewMenus().toolHubAction, &QAction::toggled);
    QVERIFY(w.toolHub().SetToolHubWanted(true));
    QVERIFY(w.viewMenus().toolHubAction->isChecked());
    // The tick follows the wish without the action emitting toggled, so setting the wish from code
    // does not come back through the menu as if a person had clicked.
    QCOMPARE(toggled.size(), 0);
    QVERIFY(w.toolHub().toolHub->isHidden());
    QCOMPARE(ToolHubShell().value(QStringLiteral("toolHub/shown")).toBool(), true);
    QVERIFY(ToolHubIn(w, QStringLiteral("Assemble")));
    QVERIFY(!w.toolHub().toolHub->isHidden());
  }

  void BooleanWaitsForTwoBodies() {
    MainWindow w;
    w.NobodyIsHere();
    QToolButton* boolean = w.toolHub().toolHub->Button(QStringLiteral("hub.boolean"));
    QVERIFY(boolean);
    const QJsonObject box{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}};
    // The spec is written straight into the window with no part opened, so NoteToolHub has to be
    // called by hand after each change for the button to be judged again.
    w.partInHand.spec = QJsonObject{{"name", "block"}, {"solid", box}};
    w.toolHub().NoteToolHub();
    QVERIFY(!boolean->isEnabled());
    QCOMPARE(boolean->statusTip(), QStringLiteral("Add two bodies to combine them."));
    QCOMPARE(boolean->toolTip(), QStringLiteral("Boolean: Add two bodies to combine them."));
    // A union of two boxes is enough to enable the button: the verdict is drawn from the spec.
    // Once enabled, the tooltip drops the reason and shrinks to the tool's name.
    w.partInHand.spec = QJsonObject{
        {"name", "block"}, {"solid", QJsonObject{{"kind", "union"}, {"a", box}, {"b", box}}}};
    w.toolHub().NoteToolHub();
    QVERIFY(boolean->isEnabled());
    QCOMPARE(boolean->toolTip(), QStringLiteral("Boolean"));
    // The verdict was stale: the tool itself refuses, in the window's voice.
    boolean->click();
    QCOMPARE(w.sectionView->Title(), QStringLiteral("Opening modelling options"));
    QCOMPARE(w.lastMessage, QStringLiteral("Open an editable part before using this tool."));
  }

  // Fillet and Chamfer carry the tool row's one verdict; the picked-face sketch entry
  // carries the row's own.
  void TheRowJudgesForTheHub() {
    MainWindow w;
    w.NobodyIsHere();
    QVERIFY(w.toolRows().toolRow);
    QString why;
    const bool edges = w.toolRows().toolRow->CanPress(QStringLiteral("Fillet"), why);
    // A fresh window has no edges to work on, so the row must refuse and give a reason. This makes
    // the loop below compare a real refusal and its text, not two empty answers.
    QVERIFY(!edges);
    QVERIFY(!why.isEmpty());
    for (const char* id : {"hub.fillet", "hub.chamfer"}) {
      QToolButton* button = w.toolHub().toolHub->Button(QString::fromLatin1(id));
      QCOMPARE(button->isEnabled(), edges);
      QCOMPARE(button->statusTip(), why);
    }
    QAction* onFace = HubEntry(w, QStringLiteral("hub.sketch.on-face"));
    QVERIFY(onFace);
    QVERIFY(!onFace->isEnabled());
    QCOMPARE(onFace->statusTip(), QStringLiteral("no part is open for editing in this window"));
    // Each line of this form holds the label, two spaces, then the state and its reason. Box comes
    // first because it heads the column.
    QCOMPARE(w.toolHub().toolHub->Said().first(), QStringLiteral("Box  greyed: No project open. Use File > Open Project."));
  }

  // Every row is refused in a window with no part open and nothing selected. Taking a colour away
  // needs a selection just as giving one does, so both colour rows expect the same answer.
  void RefusedEntriesSpeakInTheWindowsVoice_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("said");
    QTest::newRow("a direct edit") << "hub.direct.moveface" << "Editing the picked face"
                                   << "no part is open for editing in this window";
    QTest::newRow("a swatch") << "hub.colour.red" << "Colouring the selection" << "Select a body first.";
    QTest::newRow("no colour") << "hub.colour.none" << "Colouring the selection" << "Select a body first.";
  }
  void RefusedEntriesSpeakInTheWindowsVoice() {
    QFETCH(QString, id);
    QFETCH(QString, what);
    QFETCH(QString, said);
    MainWindow w;
    w.NobodyIsHere();
    QAction* entry = HubEntry(w, id);
    QVERIFY(entry);
    // The refusal comes from running the entry: the title says what was attempted and the last
    // message says why it did not happen.
    entry->trigger();
    QCOMPARE(w.sectionView->Title(), what);
    QCOMPARE(w.lastMessage, said);
  }

  // The model's hand reaches every button, in the column's order, and every entry of
  // the buttons' menus by its own id.
  void EveryControlHasItsHandId() {
    MainWindow w;
    w.NobodyIsHere();
    QStringList buttons;
    // findChildren follows the order of the children under the hub, so this list also fixes the
    // order in which the buttons stand there. A new button has to be added at its own place, not
    // at the end.
    for (QToolButton* button : w.toolHub().toolHub->findChildren<QToolButton*>()) buttons << KeskTest::HandIdOf(button);
    QCOMPARE(buttons, (QStringList{"hub.box", "hub.cylinder", "hub.sphere", "hub.cone", "hub.torus", "hub.push-pull",
                                   "hub.direct", "hub.fillet", "hub.chamfer", "hub.boolean", "hub.colour",
                                   "hub.sketch"}));
    // The empty string in the sketch menu stands for an entry that carries no hand id, between the
    // three planes and the picked face. It is listed so that the count and order still match.
    const QList<QPair<QString, QStringList>> menus{
        {"hub.direct",
         {"hub.direct.moveface", "hub.direct.offsetface", "hub.direct.deleteface", "hub.direct.blend"}},
        {"hub.colour",
         {"hub.colour.red", "hub.colour.orange", "hub.colour.yellow", "hub.colour.green", "hub.colour.teal",
          "hub.colour.sky", "hub.colour.violet", "hub.colour.pink", "hub.colour.none"}},
        {"hub.sketch", {"hub.sketch.xy", "hub.sketch.xz", "hub.sketch.yz", "", "hub.sketch.on-face"}}};
    for (const auto& menu : menus) {
      QToolButton* button = w.toolHub().toolHub->Button(menu.first);
      // The menu is checked before it is walked, and a failure names the button, since the loop
      // would otherwise not tell which one lost its menu.
      QVERIFY2(button && button->menu(), qPrintable(menu.first));
      QStringList ids;
      for (QAction* entry : button->menu()->actions()) ids << KeskTest::HandIdOf(entry);
      QCOMPARE(ids, menu.second);
    }
    QCOMPARE(HubEntry(w, "hub.sketch.xz")->text(), QString("Sketch on XZ"));
  }

  void NoColourGivesThePartItsOwnGreyAgain() {
    MainWindow w;
    w.NobodyIsHere();
    std::vector<ViewportPart> parts(2);
    parts[0].name = QStringLiteral("bolt");
    parts[1].name = QStringLiteral("nut");
    w.viewport->TakeParts(std::move(parts));
    // Index 1 is the second part, so the messages must name nut. Had the colour gone to the first
    // part shown, they would say bolt.
    w.viewport->SelectPart(1);
    HubEntry(w, QStringLiteral("hub.colour.teal"))->trigger();
    QCOMPARE(w.lastMessage, QStringLiteral("nut colour teal"));
    HubEntry(w, QStringLiteral("hub.colour.none"))->trigger();
    QCOMPARE(w.lastMessage, QStringLiteral("nut colour reset"));
  }
};

KESK_GL_TEST(MainWindowToolHubTest)
#include "MainWindowToolHubTest.moc"
