/*
 * Tests the menu bar's sketch entries and the Measure menu on two fake windows, each a bare
 * QMainWindow that is also the context its menu book and families ask. The tests build a menu, set
 * the state its entries depend on, call NoteCommands so the entries take up their enabled state
 * and reasons, then trigger them. What comes of it is read from the fakes' recorded messages, a
 * signal spy, the clipboard or the Measure tool's own fields. Context members that return a
 * reference the test has no object for end the run instead.
 */
#include "KeskTest.h"

#include "sketch/SketchPanel.h"
#include "window/modelling/MeasureContext.h"
#include "window/modelling/MeasureFamily.h"
#include "window/taskmenus/MeasureMenuContext.h"
#include "window/taskmenus/MeasureMenuFamily.h"
#include "window/menus/MenuBarContext.h"
#include "window/menus/MenuBarFamily.h"
#include "window/menus/MenuBook.h"
#include "window/menus/MenuBookContext.h"
#include "window/PartOnSession.h"
#include "partfacts/PartSession.h"
#include "window/part/SelectionFamily.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include <functional>

// The menu bar's framework and the Measure menu, each built on a small window of its
// own: a bare main window with a menu book, and what they say written down.

namespace {

// For context members that must return a reference but have nothing to refer to. qFatal ends the
// program and names what was asked for, and noreturn lets those members go without a return
// statement.
[[noreturn]] void MenuBarUnreached(const char* what) {
  qFatal("the menu bar asked the window for %s, which this behaviour never needs", what);
}

// Looks through the menu's own entries, not its submenus, and gives null when none has the id.
QAction* MenuBarEntry(QMenu* menu, const QString& id) {
  for (QAction* action : menu->actions())
    if (KeskTest::HandIdOf(action) == id) return action;
  return nullptr;
}

// A window with a sketch panel, if any, placed on itself, and a count of its own
// children's comings and goings that the test moves by hand.
class MenuBarWindow final : public MenuBarContext, public MenuBookContext {
 public:
  // Built as the window is once its building is done: the commands are noted.
  MenuBarWindow() { book.commandsNoted = true; }

  QMainWindow host;
  // The book gets the window while the window is still being built. Declared after host, it finds
  // host already made and is destroyed before it.
  MenuBook book{*this};
  // Adding or deleting a child of host does not change this number; the test raises it to tell the
  // bar that children came or went.
  quint64 moves = 0;
  QStringList refused;

  QMainWindow& Host() override { return host; }
  WindowEvents& Events() override { MenuBarUnreached("its signals"); }
  void SayRefused(const QString& what, const QString& reason) override { refused << what + ": " + reason; }
  MenuBook& menus() override { return book; }
  ToolRow* TheToolRow() override { return nullptr; }
  quint64 DirectChildrenMoves() const override { return moves; }
  SketchFamily& sketch() override { MenuBarUnreached("the Sketch dock"); }
  CamFamily& cam() override { MenuBarUnreached("the CAM job"); }
  bool OnHomePage() const override { return false; }
  Workspaces* TheWorkspaces() const override { return nullptr; }
  QString CurrentWorkspace() const override { return {}; }
  CentreStack* Centre() const override { return nullptr; }
  PagesFamily& pages() override { MenuBarUnreached("its pages"); }
  QMenu* MenuNamed(const QString&) const override { return nullptr; }
  History* TheHistory() const override { return nullptr; }
  StepsFamily& steps() override { MenuBarUnreached("the steps"); }
  EngineSession* Session() const override { return nullptr; }
  QString PartName() const override { return {}; }
  int HandAt() const override { return 0; }
  int HandOf() const override { return 0; }
  QString ProjectRoot() const override { return {}; }
  bool FolderIsASample(const QString&) const override { return false; }
  PartSessionFamily& partSession() override { MenuBarUnreached("the part session"); }
  ProjectLifeFamily& projectLife() override { MenuBarUnreached("the project"); }
  RunsFamily& runs() override { MenuBarUnreached("the runs"); }
  FileMenuFamily& fileMenus() override { MenuBarUnreached("the File menu"); }
  EditMenuFamily& editMenu() override { MenuBarUnreached("the Edit menu"); }
  ViewMenuFamily& viewMenus() override { MenuBarUnreached("the View menu"); }
  SketchMenuFamily& sketchMenu() override { MenuBarUnreached("the Sketch menu"); }
  PartMenuFamily& partMenu() override { MenuBarUnreached("the Part menu"); }
  SurfaceMenuFamily& surfaceMenu() override { MenuBarUnreached("the Surface menu"); }
  MeshMenuFamily& meshMenu() override { MenuBarUnreached("the Mesh menu"); }
  MeasureMenuFamily& measureMenu() override { MenuBarUnreached("the Measure menu"); }
  AssemblyMenuFamily& assemblyMenu() override { MenuBarUnreached("the Assembly menu"); }
  MotionMenuFamily& motionMenu() override { MenuBarUnreached("the Motion menu"); }
  AnalysisMenuFamily& analysisMenu() override { MenuBarUnreached("the Analysis menu"); }
  DrawingMenuFamily& drawingMenu() override { MenuBarUnreached("the Drawing menu"); }
  CamMenuFamily& camMenu() override { MenuBarUnreached("the CAM menu"); }
  RenderMenuFamily& renderMenu() override { MenuBarUnreached("the Render menu"); }
  MediaMenuFamily& mediaMenu() override { MenuBarUnreached("the Media menu"); }
  ToolsMenuFamily& toolsMenu() override { MenuBarUnreached("the Tools menu"); }
  AiMenuFamily& aiMenu() override { MenuBarUnreached("the AI menu"); }
  WindowMenuFamily& windowMenus() override { MenuBarUnreached("the Window menu"); }
  HelpMenuFamily& helpMenu() override { MenuBarUnreached("the Help menu"); }
  // With no tool row reached, the book leaves entries marked as reading the row unasked, as it
  // does in its own test.
  bool ToolRowReached() const override { return false; }
  bool SketchPanelReached() const override { return false; }
};

// The Measure tool on a window with no viewport, no tool row and no session; the Measure
// menu and the tool see the same window.
class MeasureMenuWindow final : public MeasureMenuContext, public MeasureContext, public MenuBookContext {
 public:
  // The tool and the picks take the window as their context during its construction. They are
  // declared last, so host, book and the recorded state exist before them and outlive them.
  MeasureMenuWindow() : picks(*this), tool(*this) { book.commandsNoted = true; }

  QMainWindow& Host() override { return host; }
  // A warning is kept with "! " in front, so a plain sentence expected in said also proves that it
  // was not given as a warning or a refusal.
  void SayEngine(const QString& text, bool warning) override { said << (warning ? "! " : "") + text; }
  void SayRefused(const QString& what, const QString& reason) override { said << "! " + what + ": " + reason; }
  MenuBook& menus() override { return book; }
  ViewportWidget* Viewport() const override { return nullptr; }
  const QList<PartSubshape>& Subshapes() const override { return subshapes; }
  MeasureFamily& measure() override { return tool; }
  // Kept by name so that a test can call a service as the tool row would; a second service under
  // the same name replaces the first.
  void AddToolRowService(const QString& name, std::function<bool(const QStringList&, QString&)> service) override {
    services.insert(name, std::move(service));
  }
  void ShowOnInfoLine(const QString&) override {}
  void RefreshStatus() override {}
  QLabel* InfoLine() const override { return nullptr; }
  QString& LastMessage() override { return lastMessage; }
  ToolRow* TheToolRow() override { return nullptr; }
  void NoteToolRow() override {}
  ToolbarFamily& toolbar() override { MenuBarUnreached("its toolbar"); }
  EngineSession* Session() const override { return nullptr; }
  PartOnSession& PartInHand() override { return part; }
  QByteArray SpecBytes(const QJsonObject&) const override { return {}; }
  QString ProjectRoot() const override { return {}; }
  Project& WorkingSet() override { MenuBarUnreached("its project"); }
  void SetPickedVertex(int) override {}
  void TookHandAnswer(const QJsonObject&, bool) override {}
  void TookHandRefusal(const QString&) override {}
  void AskPartSpec(const std::function<void()>&) override {}
  void AskPartPreview(const std::function<void()>&) override {}
  void ShowHandInPanels() override {}
  void ShowHandDetails() override {}
  void NoteKernelRow() override {}
  QTreeWidget* Outliner() const override { return nullptr; }
  AssistPage* TheAssistPage() const override { return nullptr; }
  SelectionFamily& selection() override { return picks; }
  bool ToolRowReached() const override { return false; }
  bool SketchPanelReached() const override { return false; }

  QMainWindow host;
  MenuBook book{*this};
  // Empty means that no part has named its subshapes, and the measuring entries stay grey until
  // the test puts one in.
  QList<PartSubshape> subshapes;
  PartOnSession part;
  QStringList said;
  QString lastMessage;
  QHash<QString, std::function<bool(const QStringList&, QString&)>> services;
  // The tool reaches the picks through selection(), so they are declared before it and destroyed
  // after it.
  SelectionFamily picks;
  MeasureFamily tool;
};

}  // namespace

// Covers how the bar finds its sketch panel, how long it keeps that answer, and how a menu entry
// follows the panel's button.
class MenuBarFamilyTest : public QObject {
  Q_OBJECT

 private slots:
  // A sketch panel on the window itself is what the sketch entries act through, and it
  // is searched for again only once the window's own children came or went.
  void SketchEntriesActThroughThePanelOnTheWindow() {
    MenuBarWindow window;
    MenuBarFamily bar(window);
    auto* panel = new SketchPanel(&window.host);
    // The panel was made before this first lookup, so it is found although moves is still 0.
    QCOMPARE(bar.MenusSketchPanel(), panel);

    QMenu* menu = window.host.menuBar()->addMenu(QStringLiteral("Probe"));
    QAction* solve = bar.MenuPanel(menu, QStringLiteral("Solve"), QStringLiteral("probe.solve"), QStringLiteral("Solve"));
    // The panel has no control of this name; the entry is still made, and its status tip says what
    // is missing.
    QAction* none = bar.MenuPanel(menu, QStringLiteral("Gear"), QStringLiteral("probe.gear"), QStringLiteral("Gear"));
    QWidget* box = nullptr;
    auto* button = qobject_cast<QAbstractButton*>(panel->Control(QStringLiteral("Solve"), &box));
    QVERIFY(button);
    // Both start enabled, so the entry's state below does not hang on how a new panel sets them.
    // Control may leave box null, hence the test inside the loop.
    for (QWidget* widget : {static_cast<QWidget*>(button), box})
      if (widget) widget->setEnabled(true);
    // No menu is opened here, so the entries are brought up to date by hand; the same call is
    // needed after each change to the button.
    window.book.NoteCommands();
    QVERIFY(solve->isEnabled());
    QCOMPARE(none->statusTip(), QStringLiteral("the sketch panel has no Gear control"));
    // Counts clicks on the panel's own button, which shows that the entry presses it and does not
    // do the work by some other way.
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    solve->trigger();
    QCOMPARE(clicked.count(), 1);

    button->setEnabled(false);
    window.book.NoteCommands();
    QVERIFY(!solve->isEnabled());
    QVERIFY(!solve->statusTip().isEmpty());
    // Triggering a disabled action does nothing, so the count stays at 1.
    solve->trigger();
    QCOMPARE(clicked.count(), 1);

    // A panel that came while the count stood still is not searched for; once the
    // count moves, it is found.
    delete panel;
    auto* later = new SketchPanel(&window.host);
    // The first panel is gone and moves is still 0, so the bar answers null: it neither hands out
    // the deleted panel nor looks for the new one.
    QCOMPARE(bar.DirectSketchPanel(), nullptr);
    // From 0 to 1: the change in the count makes the next lookup search again.
    ++window.moves;
    QCOMPARE(bar.DirectSketchPanel(), later);
    QCOMPARE(bar.MenusSketchPanel(), later);
    QVERIFY(window.refused.isEmpty());
  }
};

// Runs the Measure menu with the real Measure tool behind it, so an entry is judged by the state
// it leaves in the tool and the sentence it says.
class MeasureMenuFamilyTest : public QObject {
  Q_OBJECT

 private slots:
  // Each measuring entry arms the tool afresh for its kind and says what to pick.
  void EntriesArmTheToolForTheirKind_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("said");
    QTest::newRow("distance") << "measure.distance" << "distance" << "Pick A and B to measure their distance.";
    // Shares the kind "distance" with the row above; the two entries are told apart by their
    // prompts.
    QTest::newRow("between bodies") << "measure.minimum-distance" << "distance"
                                    << "Pick two bodies to measure their minimum distance.";
    QTest::newRow("angle") << "measure.angle" << "angle" << "Pick two straight edges to measure the angle.";
    QTest::newRow("radius") << "measure.radius" << "radius" << "Pick a circular edge to measure its radius.";
    QTest::newRow("diameter") << "measure.diameter" << "diameter" << "Pick a circular edge to measure its diameter.";
  }
  void EntriesArmTheToolForTheirKind() {
    QFETCH(QString, id);
    QFETCH(QString, what);
    QFETCH(QString, said);
    MeasureMenuWindow window;
    // One default-made subshape is enough to enable the entries; its contents are not looked at
    // here.
    window.subshapes = {PartSubshape{}};
    MeasureMenuFamily menu(window);
    menu.BuildMeasureMenu();
    // The Measure menu is the one menu built on this host, so it is the first on the bar.
    QMenu* measure = window.host.menuBar()->actions().value(0)->menu();
    QVERIFY(measure);
    QAction* entry = MenuBarEntry(measure, id);
    QVERIFY(entry);
    window.tool.measureFirstHeld = true;  // a pick from before goes
    // The entries were built after the subshape was put in, but their state is still taken by
    // noting, as in the window.
    window.book.NoteCommands();
    QVERIFY(entry->isEnabled());
    entry->trigger();
    QVERIFY(window.tool.measureOn);
    QVERIFY(!window.tool.measureFirstHeld);
    QCOMPARE(window.tool.measureWhat, what);
    // Compares the whole list: one sentence, said once, without the mark of a warning.
    QCOMPARE(window.said, QStringList{said});
  }

  // Nothing is measured before the part names its subshapes, nothing copied before a
  // measurement; the tool row's Measure button arms and disarms through the service.
  void EntriesWaitForAPartAndAMeasurement() {
    // The list of subshapes stays empty to the end of this test, so what works further down works
    // without a part.
    MeasureMenuWindow window;
    MeasureMenuFamily menu(window);
    menu.BuildMeasureMenu();
    QMenu* measure = window.host.menuBar()->actions().value(0)->menu();
    QCOMPARE(measure->title(), QStringLiteral("&Measure"));
    window.book.NoteCommands();
    QStringList ids;
    for (QAction* action : measure->actions()) {
      ids << KeskTest::HandIdOf(action);
      QVERIFY(!action->isEnabled());
      // The copy entry comes last and waits for a measurement, not for a part, so it has a reason
      // of its own.
      QCOMPARE(action->statusTip(), action == measure->actions().last() ? QStringLiteral("No measurement to copy")
                                                                         : QStringLiteral("Open a part to measure."));
    }
    // Fixes the order of the entries as well as their ids. The outer parentheses keep the commas
    // inside the braces from splitting the macro's arguments.
    QCOMPARE(ids, (QStringList{"measure.distance", "measure.minimum-distance", "measure.angle", "measure.radius",
                               "measure.diameter", "measure.copy"}));

    // The result is written straight into the tool, since there is no viewport to pick in. With no
    // subshapes still, the copy entry must come on by the measurement alone.
    window.tool.measuredOk = true;
    window.tool.measured.what = QStringLiteral("distance");
    window.tool.measured.unit = QStringLiteral("mm");
    window.tool.measured.value = 12.5;
    window.book.NoteCommands();
    QAction* copy = MenuBarEntry(measure, QStringLiteral("measure.copy"));
    QVERIFY(copy->isEnabled());
    copy->trigger();
    // Compared with the tool's own formatter and not a fixed text, so a change in how 12.5 mm is
    // written does not break this check.
    QCOMPARE(QGuiApplication::clipboard()->text(), MeasuredValueText(window.tool.measured));
    QCOMPARE(window.said, QStringList{QStringLiteral("Measurement copied.")});

    QString why;
    // Services take their arguments as text, so "true" arms and "false" disarms. Arming this way
    // works with no part open, unlike the menu entries, which are grey then.
    QVERIFY(window.services.value(QStringLiteral("ArmMeasure"))({QStringLiteral("true")}, why));
    QVERIFY(window.tool.measureOn);
    QVERIFY(window.services.value(QStringLiteral("ArmMeasure"))({QStringLiteral("false")}, why));
    QVERIFY(!window.tool.measureOn);
  }
};

KESK_TEST(MenuBarFamilyTest)
KESK_TEST(MeasureMenuFamilyTest)
#include "MenuBarFamilyTest.moc"
