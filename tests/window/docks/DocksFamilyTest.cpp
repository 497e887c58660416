// The docks family and the panel help family built on small fakes of their contexts: a
// plain main window with a few docks and a bare viewport, no workbench window.
#include "KeskTest.h"
#include "common/Figures.h"

#include "viewport/ViewportWidget.h"
#include "window/docks/DocksContext.h"
#include "window/docks/DocksFamily.h"
#include "window/docks/PanelHelpContext.h"
#include "window/docks/PanelHelpFamily.h"
#include "partfacts/PartSession.h"
#include "window/docks/SidebarTools.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <cstdlib>
#include <vector>

namespace {

// Parts named as given, the ones in hidden hidden.
void GiveFakeParts(ViewportWidget& viewport, const QStringList& names, const QStringList& hidden) {
  std::vector<ViewportPart> parts;
  for (const QString& name : names) {
    ViewportPart part;
    part.name = name;
    // Whole names are compared, so hiding Gear here does not hide Gear/Pin; a test lists each part
    // it wants hidden.
    part.hidden = hidden.contains(name);
    parts.push_back(std::move(part));
  }
  viewport.TakeParts(std::move(parts));
}

// The name serves as both title and object name. The host owns the dock, so the returned pointer
// is good for as long as the host lives.
QDockWidget* FakeDock(QMainWindow& host, const QString& name, Qt::DockWidgetArea area) {
  auto* dock = new QDockWidget(name, &host);
  dock->setObjectName(name);
  dock->setWidget(new QWidget(dock));
  host.addDockWidget(area, dock);
  return dock;
}

// The window as the docks family sees it: what it was told, and nothing else.
class FakeDocksContext final : public DocksContext {
 public:
  // A viewport of its own, never shown: the host shows without drawing anything.
  ViewportWidget view;
  // A pointer beside the object because Viewport() is const: taking the address of view in there
  // would give a pointer to const, which the return type does not accept.
  ViewportWidget* viewport = &view;
  QMainWindow host;
  QTreeWidget* modelTree = nullptr;
  QTreeWidget* properties = nullptr;
  QList<PartSubshape> subshapes;
  // ShownField returns what this points to, so a test whose calls reach it must set a record here
  // first.
  FieldRecord* field = nullptr;
  int column = -1;
  QString lastMessage;
  QString probeText;
  bool filling = false;
  // These two flags decide what SetRoundingRadius and SetPartField answer; false also makes them
  // write a reason.
  bool radiusTaken = true;
  bool fieldTaken = true;
  QStringList said;  // every call that changes the part or speaks, in order

  QMainWindow& Host() override { return host; }
  void SayEngine(const QString& text, bool warning) override {
    said << QStringLiteral("say %1%2").arg(text, warning ? QStringLiteral(" (warning)") : QString());
  }
  // Info and hold have different prefixes, so a test can tell a line that was shown from one that
  // was held.
  void ShowOnInfoLine(const QString& text) override { said << QStringLiteral("info %1").arg(text); }
  void HoldOnInfoLine(const QString& text) override { said << QStringLiteral("hold %1").arg(text); }
  void NameOnInfoLine(const QString&, const QStringList&) override {}
  QString ProjectRoot() const override { return QString(); }
  void RefreshStatus() override {}
  ViewportWidget* Viewport() const override { return viewport; }
  Workspaces* TheWorkspaces() const override { return nullptr; }
  EngineSession* Session() const override { return nullptr; }
  MacroRecorder* Recorder() const override { return nullptr; }
  QTreeWidget* ModelTree() const override { return modelTree; }
  QList<QDockWidget*> Panels() const override { return host.findChildren<QDockWidget*>(); }
  QString CurrentWorkspace() const override { return QString(); }
  // There is no such family to refer to, so a call that gets here ends the process instead of
  // going on with a made-up object.
  StudyFamily& study() override { std::abort(); }
  MediaStripFamily& strip() override { std::abort(); }
  RunTie TieARun() override { return RunTie(); }
  // Every tie counts as still good, so nothing is turned away here because the project changed.
  bool StillTied(const RunTie&) override { return true; }
  void SayOfTheProjectLeft(const RunTie&, const QString&, bool) override {}
  void SetModelTree(QTreeWidget* tree) override { modelTree = tree; }
  QTreeWidget* PropertiesTree() const override { return properties; }
  // Handed out by reference, so the family and a test read and write the same flag.
  bool& FillingDetails() override { return filling; }
  bool DetailsHeadRunning() const override { return false; }
  void NoteDetailsHead() override {}
  bool PropertiesShowFeature() const override { return false; }
  bool DetailsShowFeature() const override { return false; }
  void ShowHandDetails() override {}
  void NoteSubject(const QString& text, const QString& source) override {
    said << QStringLiteral("subject %1 from %2").arg(text, source);
  }
  void NoteSubjectNow() override {}
  bool SetPartField(const QString& name, const QString& value, QString& reason) override {
    // The call is noted before the answer is settled. A refused edit therefore leaves its field
    // line in the list, and whatever the family says about the refusal comes after it.
    said << QStringLiteral("field %1=%2").arg(name, value);
    if (!fieldTaken) reason = QStringLiteral("Not a number.");
    return fieldTaken;
  }
  bool SetRoundingRadius(const QString& text, QString& reason) override {
    said << QStringLiteral("radius %1").arg(text);
    if (!radiusTaken) reason = QStringLiteral("Too large.");
    return radiusTaken;
  }
  void TookHandRefusal(const QString& reason) override { said << QStringLiteral("refused %1").arg(reason); }
  void FitWindowOnce() override {}
  const QList<PartSubshape>& Subshapes() const override { return subshapes; }
  QString HandPartName() const override { return QStringLiteral("Bracket"); }
  void SetPickedVertex(int) override {}
  QString& LastMessage() override { return lastMessage; }
  QString& ProbeText() override { return probeText; }
  void SayCursorSlot() override {}
  FieldRecord& ShownField() override { return *field; }
  int& ShownFieldColumn() override { return column; }
  double ProbeYield() const override { return 0; }
  ResultPanel* TheResultPanel() override { return nullptr; }
  void ShowHandInPanels() override {}
  void ShowPartInPanels(const QString&) override {}
  void NoteToolRow() override {}
  void ForgetEdgePick() override {}
  void ViewportVerdictArrived(bool) override {}
  void TookEdgePick(int, bool, const QString&) override {}
  void TookRegionPick(const QRect&, const QList<int>&) override {}
  bool TookMeasurePick(const PartSubshape&, bool) override { return false; }
  bool PlaceBody(const QJsonObject&, QString&) override { return false; }
  void SayWherePlaced(const QJsonObject&) override {}
};

// The window as the panel modes see it: the modes of the other families are flags.
class FakePanelHelpContext final : public PanelHelpContext {
 public:
  // Only measure and region are flags here. The focus mode belongs to the family under test, so
  // tests switch it on through ToggleFocusMode.
  ViewportWidget view;
  ViewportWidget* viewport = &view;
  QMainWindow host;
  bool measureOn = false;
  bool regionArmed = false;
  QStringList said;

  QMainWindow& Host() override { return host; }
  void ShowOnInfoLine(const QString& text) override { said << text; }
  void SayRefused(const QString& what, const QString& reason) override {
    said << what + QStringLiteral(": ") + reason;
  }
  ViewportWidget* Viewport() const override { return viewport; }
  ToolRow* TheToolRow() override { return nullptr; }
  bool SketchOpen() const override { return false; }
  bool ShowManualAt(const QString&, const QString&, QString&) override { return false; }
  QWidget* MoveForm() const override { return nullptr; }
  bool ArmPlacingTool(const QString&, QString&) override { return true; }
  QShortcut* EscapeKey() const override { return nullptr; }
  bool MeasureOn() const override { return measureOn; }
  void ArmMeasure(bool on) override { measureOn = on; }
  // Answers whether there was a measurement to end: true once after measuring was on, then false
  // until it is armed again.
  bool EndMeasurement() override {
    if (!measureOn) return false;
    measureOn = false;
    return true;
  }
  bool RegionArmed() const override { return regionArmed; }
  void ArmRegion(bool on) override { regionArmed = on; }
};

}  // namespace

// Qt Test runs a function once for each row of the function with the same name and _data at its
// end. Each run builds its own context and family, so nothing said or hidden in one row reaches
// the next.
class DocksFamilyTest : public QObject {
  Q_OBJECT

 private slots:
  // The eye column's pass answers from its sorted index of names exactly as a lookup
  // over the parts does, and leaves no index behind.
  void theEyeColumnsPassAnswersAsTheParts_data() {
    // The states are 1 when all the key's parts are shown, 0 when all are hidden, 2 when they are
    // mixed and -1 when the key names no part.
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("state");
    // The key Gear covers Gear itself and what stands below it after a slash. Gear is shown and
    // Gear/Pin hidden, hence 2.
    QTest::newRow("a sub-part hidden: mixed") << QStringList{"Gear/Pin"} << "Gear" << 2;
    // In code order the hyphen comes before the slash, so the names sort as Gear, Gear-2,
    // Gear/Pin, Gearbox. Gear-2 lies inside the stretch that holds Gear's own parts and must be
    // stepped over: counting it would give 2, and stopping at it would miss Gear/Pin.
    QTest::newRow("a name sorted between is not the key's") << QStringList{"Gear-2"} << "Gear" << 1;
    QTest::newRow("a longer name is not the key's") << QStringList{"Gearbox"} << "Gear" << 1;
    QTest::newRow("a prefix without its slash matches nothing") << QStringList{} << "Gea" << -1;
    // Four parts shown and one hidden give the mixed state over the whole list.
    QTest::newRow("star: every part") << QStringList{"Shaft"} << "*" << 2;
  }
  void theEyeColumnsPassAnswersAsTheParts() {
    QFETCH(QStringList, hidden);
    QFETCH(QString, key);
    QFETCH(int, state);
    FakeDocksContext context;
    DocksFamily docks(context);
    GiveFakeParts(*context.viewport, {"Gear", "Gear/Pin", "Gearbox", "Gear-2", "Shaft"}, hidden);
    // Asked outside a pass first, which gives the plain lookup's answer to hold the pass against.
    QCOMPARE(docks.VisibilityOf(key), state);
    // No row expects -5, so the comparison fails if the callback is never run.
    int inPass = -5;
    // RefreshEyesNow calls this hook while its index stands, so the lookup inside it takes the
    // indexed way. The captures are references to locals, which is sound because the hook runs
    // before the test function returns.
    docks.refreshEyes = [&docks, &key, &inPass] { inPass = docks.VisibilityOf(key); };
    docks.RefreshEyesNow();
    QCOMPARE(inPass, state);
    // An index left over would go on answering after parts are hidden or shown, so it has to be
    // gone once the pass ends.
    QVERIFY(docks.eyeIndex.empty());
  }

  // Space on a model tree row hides or shows the row's parts without the viewport
  // announcing it back, then refreshes the eyes once.
  void spaceOnTheModelTreeHidesTheRowsPartsQuietly() {
    FakeDocksContext context;
    DocksFamily docks(context);
    GiveFakeParts(*context.viewport, {"Gear", "Gear/Pin", "Shaft"}, {});
    auto* tree = new QTreeWidget(&context.host);
    tree->setColumnCount(2);
    // Wiring comes before any row is made current: the subject line checked below is said in
    // answer to the change of current row.
    docks.WireModelTree(tree);
    QCOMPARE(context.modelTree, tree);
    // The key is taken from the second column, the first being the text a person reads; the row
    // below has Gear in both.
    docks.visibilityKeyOf = [](QTreeWidgetItem* item) { return item->text(1); };
    int refreshed = 0;
    docks.refreshEyes = [&refreshed] { ++refreshed; };
    tree->setCurrentItem(
        new QTreeWidgetItem(tree, QStringList{QStringLiteral("Gear"), QStringLiteral("Gear")}));
    QCOMPARE(context.said.last(), QStringLiteral("subject Gear from the outliner"));
    // Made after the parts are given and the row is chosen, so it counts only what the toggles
    // announce.
    QSignalSpy announced(context.viewport, &ViewportWidget::VisibilityChanged);
    docks.ToggleVisibility();
    QCOMPARE(announced.count(), 0);
    // The state 0 needs both Gear and Gear/Pin hidden; hiding Gear alone would give 2. Shaft is
    // outside the key and stays at 1.
    QCOMPARE(docks.VisibilityOf(QStringLiteral("Gear")), 0);
    QCOMPARE(docks.VisibilityOf(QStringLiteral("Shaft")), 1);
    QCOMPARE(refreshed, 1);
    // The row's name, hidden and shown again, is said where the person looks for it.
    QCOMPARE(context.said.last(), QStringLiteral("hold Gear hidden by the Space key; View > Show All brings it back"));
    // The same call goes the other way because the row's parts now stand hidden.
    docks.ToggleVisibility();
    QCOMPARE(docks.VisibilityOf(QStringLiteral("Gear")), 1);
    QCOMPARE(context.said.last(), QStringLiteral("hold Gear shown by the Space key"));
  }

  // An edit in the Properties goes to the radius or to the part's field its row names;
  // a refused field is the hand's refusal, a refused radius is said; rows being filled,
  // a name cell and a row naming nothing are no edits.
  void aPropertiesEditGoesWhereItsRowSays_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("filling");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("a field") << "field" << 1 << false << true << QStringList{"field width=12"};
    // The edit still reaches the part, which is what refuses it, so the list holds the attempt
    // first and the refusal second.
    QTest::newRow("a field refused") << "field" << 1 << false << false
                                     << QStringList{"field width=12", "refused Not a number."};
    QTest::newRow("the radius") << "radius" << 1 << false << true << QStringList{"radius 12"};
    QTest::newRow("the radius refused")
        << "radius" << 1 << false << false << QStringList{"radius 12", "say Too large. (warning)"};
    // Qt reports an item as changed when code sets its text too, so without the filling flag,
    // writing the rows would send each shown value back to the part as an edit.
    QTest::newRow("while filling") << "field" << 1 << true << true << QStringList{};
    QTest::newRow("the name column") << "field" << 0 << false << true << QStringList{};
    QTest::newRow("a row naming no field") << "plain" << 1 << false << true << QStringList{};
  }
  void aPropertiesEditGoesWhereItsRowSays() {
    QFETCH(QString, row);
    QFETCH(int, column);
    QFETCH(bool, filling);
    QFETCH(bool, taken);
    QFETCH(QStringList, said);
    FakeDocksContext context;
    DocksFamily docks(context);
    // The item belongs to no tree, so setting its data sends no signal and the only edit is the
    // direct call below.
    QTreeWidgetItem item(QStringList{QStringLiteral("Width"), QStringLiteral("12")});
    // What a row edits is carried as data on its value column, not read from its label. A plain
    // row gets neither role and so names nothing to change.
    if (row == QLatin1String("field")) item.setData(1, PropertyFieldRole, QStringLiteral("width"));
    if (row == QLatin1String("radius")) item.setData(1, PropertyRadiusRole, true);
    context.filling = filling;
    // One column of the table drives both answers, since the row's role decides which of the two
    // is asked.
    context.fieldTaken = taken;
    context.radiusTaken = taken;
    docks.DetailsItemChanged(&item, column);
    QCOMPARE(context.said, said);
  }

  // A length typed into the Properties is in the unit its row showed it in, and goes to
  // the part in millimetres, a figure with a unit of its own converted; one of another
  // kind is refused with the row's label, and nothing goes.
  void aLengthIsTypedInTheUnitItsRowShows_data() {
    QTest::addColumn<bool>("radius");
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("said");
    const int in = int(Figures::System::Inches);
    // The figure has no unit, so the row's system gives it: 2 times 25.4 is 50.8 mm. In the metres
    // row 0.5 becomes 500 the same way.
    QTest::newRow("inches") << false << in << "2" << "field solid.widthMm=50.8";
    QTest::newRow("metres") << false << int(Figures::System::Metres) << "0.5" << "field solid.widthMm=500";
    QTest::newRow("millimetres") << false << int(Figures::System::Millimetres) << "2" << "field solid.widthMm=2";
    QTest::newRow("a unit of its own") << false << in << "1 in" << "field solid.widthMm=25.4";
    // A typed unit wins over the row's. Reading the 10 as inches would send 254; it goes as 10.
    QTest::newRow("millimetres typed in inches") << false << in << "10 mm" << "field solid.widthMm=10";
    // The warning is the whole expected list: no field line stands before it, so the figure was
    // turned away ahead of the part.
    QTest::newRow("a unit of another kind")
        << false << in << "5 kg"
        << "say Width, in  \"5 kg\" is a mass, and this box takes a length (mm, cm, m, in, ft) (warning)";
    // The radius takes the same conversion, 0.5 times 25.4 being 12.7, but goes out by its own
    // call and names no field.
    QTest::newRow("the radius in inches") << true << in << "0.5" << "radius 12.7";
    QTest::newRow("the radius with a unit") << true << in << "3 mm" << "radius 3";
    QTest::newRow("the radius, another kind")
        << true << in << "3 N" << "say Width, in  \"3 N\" is a force, and this box takes a length (mm, cm, m, in, ft) (warning)";
  }
  void aLengthIsTypedInTheUnitItsRowShows() {
    QFETCH(bool, radius);
    QFETCH(int, system);
    QFETCH(QString, typed);
    QFETCH(QString, said);
    FakeDocksContext context;
    DocksFamily docks(context);
    QTreeWidgetItem item(QStringList{QStringLiteral("Width, in"), typed});
    if (radius)
      item.setData(1, PropertyRadiusRole, true);
    else
      item.setData(1, PropertyFieldRole, QStringLiteral("solid.widthMm"));
    // The system travels as data on the value column. The label reads Width, in for every row of
    // the table, even the metres one, so the unit cannot be coming from the label.
    item.setData(1, PropertyLengthRole, system);
    // Both setters accept, so a refusal in the list can only come from the check of the unit.
    context.fieldTaken = true;
    context.radiusTaken = true;
    docks.DetailsItemChanged(&item, 1);
    // Comparing the whole list also proves that each edit leads to exactly one call or one
    // message.
    QCOMPARE(context.said, QStringList{said});
  }

  // A dock tabbed into the tree column joins the model tree's tabs only while the tree
  // stands in the left column.
  void aDockJoinsTheTreeColumnOnlyOnTheLeft_data() {
    QTest::addColumn<int>("treeArea");
    QTest::addColumn<bool>("tabbed");
    QTest::newRow("tree on the left") << int(Qt::LeftDockWidgetArea) << true;
    QTest::newRow("tree on the right") << int(Qt::RightDockWidgetArea) << false;
  }
  void aDockJoinsTheTreeColumnOnlyOnTheLeft() {
    QFETCH(int, treeArea);
    QFETCH(bool, tabbed);
    FakeDocksContext context;
    DocksFamily docks(context);
    QDockWidget* tree = FakeDock(context.host, QStringLiteral("OutlinerDock"), Qt::DockWidgetArea(treeArea));
    QDockWidget* render = FakeDock(context.host, QStringLiteral("RenderDock"), Qt::BottomDockWidgetArea);
    // Hidden and in the bottom area to begin with, so being visible afterwards is the work of
    // TabIntoTreeColumn, and it is expected on either side.
    render->hide();
    // Qt calls a widget visible only when its window is shown too, so the host has to be up before
    // that is checked.
    context.host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&context.host));
    docks.TabIntoTreeColumn(render);
    QVERIFY(render->isVisible());
    // Lists the docks that share the tree's tabs. With the tree on the right, render must be shown
    // without being among them.
    QCOMPARE(context.host.tabifiedDockWidgets(tree).contains(render), tabbed);
  }
};

class PanelHelpFamilyTest : public QObject {
  Q_OBJECT

 private slots:
  // Focus Mode hides every docked panel, tool bar and the status bar; a floating panel
  // stays, and leaving shows again only what the mode hid.
  void focusModeGivesBackOnlyWhatItHid() {
    FakePanelHelpContext context;
    PanelHelpFamily help(context);
    QDockWidget* docked = FakeDock(context.host, QStringLiteral("TreeDock"), Qt::LeftDockWidgetArea);
    QDockWidget* floating = FakeDock(context.host, QStringLiteral("FloatDock"), Qt::RightDockWidgetArea);
    // Closed before the mode is entered, to tell a panel the mode hid from one that was already
    // away.
    QDockWidget* closed = FakeDock(context.host, QStringLiteral("ClosedDock"), Qt::RightDockWidgetArea);
    QToolBar* bar = context.host.addToolBar(QStringLiteral("Tools"));
    context.host.setCentralWidget(new QWidget(&context.host));
    QStatusBar* status = context.host.statusBar();
    context.host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&context.host));
    // Floated after the host is up; it was docked like the others until here.
    floating->setFloating(true);
    closed->hide();
    help.ToggleFocusMode();
    QVERIFY(help.focusMode);
    // isHidden looks at the widget's own state and not at its parents', so it tells what was
    // hidden one by one.
    QVERIFY(docked->isHidden() && bar->isHidden() && status->isHidden());
    QVERIFY(!floating->isHidden());
    QVERIFY(!context.host.centralWidget()->isHidden());
    help.ToggleFocusMode();
    QVERIFY(!help.focusMode);
    QVERIFY(!docked->isHidden() && !bar->isHidden() && !status->isHidden());
    // Showing every dock on the way out would pass the checks above and fail here.
    QVERIFY(closed->isHidden());
    // The record is emptied on leaving, so the next entry starts from what is shown at that time.
    QVERIFY(help.panelModeHidden.isEmpty());
    QCOMPARE(context.said.last(), QStringLiteral("Layout restored"));
  }

  // Escape leaves the nearest of the modes that are on, one a press, down to the
  // viewport's selection; the mode that is on is named by the same words.
  void escapeLeavesTheNearestModeFirst_data() {
    QTest::addColumn<bool>("measure");
    QTest::addColumn<bool>("region");
    QTest::addColumn<bool>("focus");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("nothing on") << false << false << false << QStringList{"Selection"};
    // Both modes are on from the start, so it takes three presses: measure ends, then region, and
    // the third finds no mode left and goes to the selection.
    QTest::newRow("measure before region")
        << true << true << false << QStringList{"Measure", "Region", "Selection"};
    QTest::newRow("region before the layout")
        << false << true << true << QStringList{"Region", "Layout", "Selection"};
  }
  void escapeLeavesTheNearestModeFirst() {
    QFETCH(bool, measure);
    QFETCH(bool, region);
    QFETCH(bool, focus);
    QFETCH(QStringList, words);
    FakePanelHelpContext context;
    PanelHelpFamily help(context);
    context.measureOn = measure;
    context.regionArmed = region;
    // Entered by the family's own toggle, since focus is no flag of the context.
    if (focus) help.ToggleFocusMode();
    QStringList said;
    // The longest row needs three presses; the limit of six keeps the test from running on for
    // ever if an Escape never gets as far as the selection.
    for (int i = 0; i < 6 && !said.contains(QStringLiteral("Selection")); ++i) {
      // Read before the press, because EscapeNearest switches off the very mode being named.
      const QString on = help.ModeOn();
      const QString left = help.EscapeNearest();
      // Selection is not a mode, so ModeOn has no matching word for that last press.
      if (left != QLatin1String("Selection")) QCOMPARE(on, left);
      said << left;
    }
    QCOMPARE(said, words);
    // The words alone could be right with a mode left on, so the state is checked as well: no mode
    // named, and each of the three flags down.
    QCOMPARE(help.ModeOn(), QString());
    QVERIFY(!context.measureOn && !context.regionArmed && !help.focusMode);
  }
};

KESK_TEST(DocksFamilyTest)
KESK_TEST(PanelHelpFamilyTest)
#include "DocksFamilyTest.moc"
