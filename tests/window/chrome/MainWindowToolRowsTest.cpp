#include "KeskTest.h"
#include "window/menus/MenuBook.h"
#include "common/HandId.h"

#include "commands/ToolHub.h"
#include "commands/ToolRow.h"
#include "sketch/SketchPanel.h"
#include "common/Navigation.h"
#include "viewport/ViewportWidget.h"
#include "window/chrome/CommandRegistry.h"
#include "window/MainWindow.h"
#include "window/part/SubjectFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/modelling/BodiesFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/taskmenus/AnalysisMenuFamily.h"
#include "window/part/PartCommandsFamily.h"
#include "window/modelling/ToolHubFamily.h"
#include "window/chrome/ToolbarFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <cmath>

namespace {

// Services that write down each call and refuse with "because", except the questions,
// which answer as the test sets them.
struct Services {
  explicit Services(MainWindow& w) {
    for (const char* name :
         {"ExtrudeSketch", "ConstructDialog", "PreviewAgain", "OpenStudyFaceTask", "TakeFaceIntoStudy",
          "TakeFaceIntoThermal", "PutTheResultDown", "PickFieldColumn", "SetUndeformedShown", "SetDeformation",
          "OpenDimensionBox", "SketchOnPickedFace", "ShowStudyMesh", "FocusStudyRow", "BuildPartDialog", "DropBodyOn",
          "AskRoundingRadius", "AddFeature", "ExportHandPart", "SetSketchSnap", "BeginMove", "FinishMove",
          "EditSpecOfSelection", "ArmMeasure", "SetFieldProbe"}) {
      const QString service = QString::fromLatin1(name);
      w.toolRows().toolRowServices.insert(service, [this, service](const QStringList& args, QString& why) {
        calls << QStringLiteral("%1(%2)").arg(service, args.join(','));
        if (accepted.contains(service)) return true;
        why = QStringLiteral("because");
        return false;
      });
    }
    w.toolRows().toolRowServices.insert("IsFeatureName", [](const QStringList& args, QString&) { return args.value(0) == "Hole"; });
    w.toolRows().toolRowServices.insert("UndeformedShown", [](const QStringList&, QString&) { return false; });
    w.toolRows().toolRowServices.insert("HandPartUnexported", [this](const QStringList&, QString&) { return unexported; });
    w.toolRows().toolRowServices.insert("MoveFormOpen", [this](const QStringList&, QString&) { return moveOpen; });
    w.toolRows().toolRowServices.insert("SketchSnapOn",
                             [](const QStringList& args, QString&) { return args.value(0) == "Endpoint"; });
  }
  QStringList calls;
  QStringList accepted;
  bool unexported = false;
  bool moveOpen = false;
};

Vec3 EyeDirection(const ViewportWidget* view) {
  const Vec3 eye = view->CameraNow().EyePosition();
  const Vec3 target = view->CameraNow().target;
  Vec3 d{eye.x - target.x, eye.y - target.y, eye.z - target.z};
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  return {d.x / length, d.y / length, d.z / length};
}

QMenu* AddMenu(MainWindow& w, const QString& title, const QStringList& entries) {
  QMenu* menu = w.menuBar()->addMenu(title);
  for (const QString& entry : entries) menu->addAction(entry);
  // Entries added after the bar is built are found once the index is walked again.
  w.menus().IndexMenuItems();
  return menu;
}

}  // namespace

class MainWindowToolRowsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { LayoutStore().clear(); }

  void dispatcher_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("refused");
    QTest::newRow("extrude") << "Extrude" << QStringList{"ExtrudeSketch()"} << "Extrude";
    QTest::newRow("pattern without its menu goes on") << "Pattern" << QStringList() << "";
    QTest::newRow("construct") << "Midplane" << QStringList{"ConstructDialog(Midplane)"} << "Midplane";
    QTest::newRow("preview") << "Preview" << QStringList{"PreviewAgain()"} << "Preview";
    QTest::newRow("fixed") << "Fixed Support" << QStringList{"OpenStudyFaceTask(restraint)"} << "Fixed";
    QTest::newRow("force") << "Force" << QStringList{"OpenStudyFaceTask(load)"} << "Force";
    QTest::newRow("pressure") << "Pressure" << QStringList{"TakeFaceIntoStudy(pressure,fixed)"}
                              << "Taking the picked face as the pressure";
    QTest::newRow("pin") << "Pin Support" << QStringList{"TakeFaceIntoStudy(restraint,pin)"} << "Pin Support";
    QTest::newRow("frictionless") << "Frictionless Support" << QStringList{"TakeFaceIntoStudy(restraint,frictionless)"}
                                  << "Frictionless Support";
    QTest::newRow("heat flow") << "Heat Flow" << QStringList{"TakeFaceIntoThermal(power)"}
                               << "Taking the picked face as the power";
    QTest::newRow("radiation") << "Radiation" << QStringList{"TakeFaceIntoThermal(radiate)"}
                               << "Taking the picked face as the radiate";
    QTest::newRow("result none first") << "Result/None" << QStringList{"PutTheResultDown()"}
                                       << "Putting the result down";
    QTest::newRow("result not in the table") << "Result/Stress" << QStringList{"PickFieldColumn(-1)"}
                                             << "Showing that result";
    QTest::newRow("undeformed") << "Deformation/Show Undeformed" << QStringList{"SetUndeformedShown(true)"} << "";
    QTest::newRow("x10") << "Deformation/x10" << QStringList{"SetDeformation(1)"} << "Deforming the shape";
    QTest::newRow("any other word is auto") << "Deformation/huge" << QStringList{"SetDeformation(3)"}
                                            << "Deforming the shape";
    QTest::newRow("length") << "Sketch/Length" << QStringList{"OpenDimensionBox(Length)"} << "Adding a length";
    QTest::newRow("horizontal distance") << "Sketch/Horizontal Distance"
                                         << QStringList{"OpenDimensionBox(Horizontal Distance)"}
                                         << "Adding a horizontal distance";
    QTest::newRow("sketch word that is no dimension") << "Sketch/Line" << QStringList() << "";
    QTest::newRow("sketch on face") << "Sketch on Face" << QStringList{"SketchOnPickedFace()"}
                                    << "Opening a sketch on the picked face";
    QTest::newRow("thermal mesh") << "Thermal/Mesh" << QStringList{"ShowStudyMesh(true)", "FocusStudyRow(Thermal/Mesh)"}
                                  << "";
    QTest::newRow("stress mesh") << "Strength/Mesh"
                                 << QStringList{"ShowStudyMesh(false)", "FocusStudyRow(Strength/Mesh)"} << "";
    QTest::newRow("load row") << "Strength/Load" << QStringList{"FocusStudyRow(Strength/Load)"} << "";
    QTest::newRow("build") << "Build" << QStringList{"BuildPartDialog()"} << "Building a part";
    QTest::newRow("drop") << "XOR" << QStringList{"DropBodyOn(XOR)"} << "Dropping one body onto another with xor";
    QTest::newRow("chamfer") << "Chamfer" << QStringList{"AskRoundingRadius(Chamfer)"}
                             << "Rounding the picked edge with chamfer";
    QTest::newRow("feature") << "Hole" << QStringList{"AddFeature(Hole)"} << "Adding Hole to the part";
    QTest::newRow("case counts") << "extrude" << QStringList() << "";
  }
  void dispatcher() {
    QFETCH(QString, command);
    QFETCH(QStringList, calls);
    QFETCH(QString, refused);
    MainWindow w;
    Services services(w);
    w.toolRows().lastRefusedAct.clear();
    emit w.toolRows().toolRow->Chose(command);
    QCOMPARE(services.calls, calls);
    QCOMPARE(w.toolRows().lastRefusedAct, refused);
    if (!refused.isEmpty()) QCOMPARE(w.lastMessage, QStringLiteral("because"));
  }

  void menuActionsComeFirstWhenTheyExist() {
    MainWindow w;
    Services services(w);
    AddMenu(w, "Part", {"Pattern...", "Section..."});
    // The Part menu's own entry comes first in the bar, so the index holds it.
    // Nothing is open, so the entry starts greyed; here it can run.
    w.MenuItem("Pattern...")->setEnabled(true);
    QSignalSpy pattern(w.MenuItem("Pattern..."), &QAction::triggered);
    emit w.toolRows().toolRow->Chose("Pattern");
    QCOMPARE(pattern.count(), 1);
    QCOMPARE(services.calls, QStringList());
  }

  void aStudyWorkspaceWaitsForTheExport() {
    MainWindow w;
    Services services(w);
    w.workspacesSide().workspaces->Start(QString());
    emit w.toolRows().toolRow->Chose("Thermal");
    QCOMPARE(w.workspacesSide().CurrentWorkspace(), QStringLiteral("Thermal"));

    services.unexported = true;
    emit w.toolRows().toolRow->Chose("Strength");
    QCOMPARE(services.calls, QStringList{"ExportHandPart()"});
    QCOMPARE(w.workspacesSide().CurrentWorkspace(), QStringLiteral("Thermal"));
    QCOMPARE(w.toolRows().lastRefusedAct, QStringLiteral("Exporting the part"));
    // The export reports its file: the closure switches.
    QVERIFY(w.toolRows().afterHandExport);
    w.toolRows().afterHandExport(QStringLiteral("/tmp/part.step"));
    QCOMPARE(w.workspacesSide().CurrentWorkspace(), QStringLiteral("Strength"));
  }

  void toggles() {
    MainWindow w;
    Services services(w);
    emit w.toolRows().toolRow->Toggled("Move", false);
    QCOMPARE(services.calls, QStringList());
    QCOMPARE(w.toolRows().lastRefusedAct, QString());
    services.moveOpen = true;
    emit w.toolRows().toolRow->Toggled("Move", false);
    QCOMPARE(services.calls, QStringList{"FinishMove(false)"});
    QCOMPARE(w.toolRows().lastRefusedAct, QStringLiteral("Moving"));

    QToolButton* spec = w.toolRows().toolRow->Find("Spec")->button;
    spec->setChecked(true);
    QCOMPARE(w.toolRows().lastRefusedAct, QStringLiteral("Opening the part definition"));
    QVERIFY(!spec->isChecked());
    emit w.toolRows().toolRow->Toggled("Probe", true);
    QCOMPARE(services.calls.last(), QStringLiteral("SetFieldProbe(true)"));
  }

  void views_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<float>("z");
    const float r = 1.0f / std::sqrt(3.0f);
    QTest::newRow("Front") << "Front" << 0.0f << -1.0f << 0.0f;
    QTest::newRow("Back") << "Back" << 0.0f << 1.0f << 0.0f;
    QTest::newRow("Right") << "Right" << 1.0f << 0.0f << 0.0f;
    QTest::newRow("Left") << "Left" << -1.0f << 0.0f << 0.0f;
    QTest::newRow("Iso") << "Iso" << r << -r << r;
    QTest::newRow("Home") << "Home" << r << -r << r;
    QTest::newRow("unknown leaves the camera") << "Sideways" << 0.0f << -1.0f << 0.0f;
    QTest::newRow("lower case is unknown") << "iso" << 0.0f << -1.0f << 0.0f;
  }
  void views() {
    QFETCH(QString, name);
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(float, z);
    MainWindow w;
    // From the front first, so that every row moves the camera or leaves it there.
    emit w.toolRows().toolRow->ViewWanted("Front");
    emit w.toolRows().toolRow->ViewWanted(name);
    const Vec3 d = EyeDirection(w.viewport);
    QVERIFY2(std::abs(d.x - x) < 1e-3 && std::abs(d.y - y) < 1e-3 && std::abs(d.z - z) < 1e-3,
             qPrintable(QStringLiteral("%1 %2 %3").arg(d.x).arg(d.y).arg(d.z)));
  }

  void theViewButtonsAndTheKeysReachTheCamera() {
    MainWindow w;
    QCOMPARE(w.toolRows().toolRow->viewBox->parentWidget(), static_cast<QWidget*>(w.viewport.data()));
    QVERIFY(w.toolRows().toolRow->PressView(QStringLiteral("Top")));
    const Vec3 top = EyeDirection(w.viewport);
    QVERIFY(std::abs(top.z - 1) < 1e-3);
    emit w.viewport->ViewKeyPressed("Right");
    QVERIFY(std::abs(EyeDirection(w.viewport).x - 1) < 1e-3);
    // The projection flips and the row's glyph follows, twice.
    const bool first = w.viewport->CameraNow().orthographic;
    emit w.toolRows().toolRow->ViewWanted("Persp");
    QCOMPARE(w.viewport->CameraNow().orthographic, !first);
    QCOMPARE(w.toolRows().toolRow->Find("Persp")->button->property("glyph").toString(),
             first ? QStringLiteral("Persp") : QStringLiteral("Ortho"));
    emit w.toolRows().toolRow->ViewWanted("Persp");
    QCOMPARE(w.viewport->CameraNow().orthographic, first);
    QCOMPARE(w.toolRows().toolRow->Find("Persp")->button->property("glyph").toString(),
             first ? QStringLiteral("Ortho") : QStringLiteral("Persp"));
  }

  void pickFilters_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("selectFilter");
    QTest::newRow("Body") << "Body" << int(ViewportWidget::PickFilter::Body) << "Selection Filter  Parts" << "Parts";
    // The row's filters go through the toolbar's filter checks: without a part open
    // for editing Face and Vertex are refused, and the picks stay with the filter in
    // force.
    QTest::newRow("Face") << "Face" << int(ViewportWidget::PickFilter::Any) << "Requires a part open for editing"
                          << "All";
    QTest::newRow("Vertex") << "Vertex" << int(ViewportWidget::PickFilter::Any)
                            << "Requires a part open for editing" << "All";
    QTest::newRow("Any") << "Any" << int(ViewportWidget::PickFilter::Any) << "Selection Filter  All" << "All";
    // Names match exactly: a lower-case face is no row filter, so the filter is All.
    QTest::newRow("lower case") << "face" << int(ViewportWidget::PickFilter::Any) << "Selection Filter  All" << "All";
  }
  void pickFilters() {
    QFETCH(QString, name);
    QFETCH(int, filter);
    QFETCH(QString, said);
    QFETCH(QString, selectFilter);
    MainWindow w;
    w.viewport->SetPickFilter(ViewportWidget::PickFilter::Body);
    emit w.toolRows().toolRow->PickFilterWanted(name);
    QCOMPARE(int(w.viewport->PickFilterNow()), filter);
    QCOMPARE(w.voice().infoLineSaid, said);
    QCOMPARE(w.toolbar().selectFilter, selectFilter);
  }

  void workspaceRowsFollowWhatExists() {
    MainWindow w;
    AddMenu(w, "Assembly", {"New Joint...", "Assemble...", "Run Rig...", "Open Assembly Record..."});
    AddMenu(w, "Motion", {"Drives and Limits...", "Simulation Settings...", "Play"});
    AddMenu(w, "File", {"Open Part...", "Open Media...", "Open Cut Record...", "Open Still Record..."});
    AddMenu(w, "Analysis", {"Materials", "Open Stress Results...", "Study Report", "Open Thermal Results..."});
    // The window's own Strength panel, its Solve greyed with the reason on its holder.
    QWidget* run = w.analysisMenu().StudyPanelOf(false)->findChild<QWidget*>("StudyRun");
    QVERIFY(run);
    auto* solve = run->findChild<QPushButton*>();
    QVERIFY(solve);
    solve->setEnabled(false);
    run->setToolTip("Pick a support first.");
    w.toolRows().BuildWorkspaceToolRows();
    ToolRow* row = w.toolRows().toolRow;
    for (const char* id : {"Assemble/New Joint", "Assemble/Assemble", "Assemble/Run Rig", "Assemble/Assembly Record",
                           "Test/Drives and Limits", "Test/Play", "Open Part", "Strength/Material", "Strength/Mesh",
                           "Strength/Restraint", "Strength/Load", "Strength/Run", "Strength/Stress Record",
                           "Thermal/Thermal Record", "Media/Media", "Media/Still Record", "Probe", "Min/Max",
                           "Assemble/Physics Record", "Assemble/Connections", "Strength/Sensitivity"}) {
      QVERIFY2(row->Find(id), id);
    }
    // The window's own study panels are there, with their Solve and Stop buttons.
    for (const char* id : {"Strength/Give Up", "Thermal/Run", "Thermal/Give Up"}) {
      QVERIFY2(row->Find(id), id);
    }
    // The window's own media panel is there, with its Stop button.
    QVERIFY(row->Find("Media/Give Up"));
    // The Render workspace starts a render from its row, as the toolbar's Render does.
    QVERIFY(row->Find("Media/Render"));
    QCOMPARE(row->Find("Media/Render")->label, QStringLiteral("Render"));
    QCOMPARE(row->Find("Media/Render")->sourceAction.data(), w.Command("toolbar.render.render"));
    QCOMPARE(row->Find("Strength/Run")->label, QStringLiteral("Solve"));
    QString why;
    QVERIFY(!row->CanAct("Strength/Run", why));
    QCOMPARE(why, QStringLiteral("Pick a support first."));
    QCOMPARE(row->Find("Open Part")->listOnlyKinds,
             (QList<SubjectKind>{SubjectKind::Part, SubjectKind::Body, SubjectKind::Face, SubjectKind::Edge}));
    QVERIFY(row->Find("Strength/Restraint")->listOnly);
    QVERIFY(row->Find("Strength/Load")->listOnly);
    QVERIFY(row->Find("Probe")->button->isChecked());
    QVERIFY(row->Find("Min/Max")->button->isChecked());
    QCOMPARE(row->MembersOf("Deformation"),
             (QStringList{"Deformation/Actual", "Deformation/x10", "Deformation/x100", "Deformation/Auto",
                          "Deformation/Show Undeformed"}));
    QVERIFY(row->MemberItem("Deformation/x10")->isCheckable());
    Subject part;
    part.kind = SubjectKind::Part;
    QVERIFY(!row->FaceDrawn(*row->Find("Open Part"), part));
    QVERIFY(ToolRow::FaceDrawnIn(*row->Find("Open Part"), Subject(), QString()));
  }

  // The studies' "Results" faces open a saved result from a file, not the result just
  // solved: their tips say so, and where that one is.
  void theStudiesResultsFacesSayTheyOpenAFile() {
    MainWindow w;
    ToolRow* row = w.toolRows().toolRow;
    QVERIFY(row);
    for (const char* id : {"Strength/Stress Record", "Thermal/Thermal Record"}) {
      const ToolRowButton* face = row->Find(id);
      QVERIFY2(face && face->button, id);
      QCOMPARE(face->label, QStringLiteral("Results"));
      const QString tip = face->button->toolTip();
      QVERIFY2(tip.startsWith("Results\nOpens a ") && tip.contains(" result saved in a file (") &&
                   tip.contains("under Window > Results."),
               qPrintable(tip));
    }
  }

  // Every face any workspace draws on the row, the sketch's, the scan's and a drawing's
  // among them, carries a glyph above its label: none stands as a bare word under a gap.
  void everyFaceCarriesItsGlyph() {
    MainWindow w;
    w.pages().ShowStartPage(false);
    ToolRow* row = w.toolRows().toolRow;
    QVERIFY(row);
    for (const char* id : {"Thermal/Mesh", "Sketch/Select", "Drawing/Redraw", "Media/Render", "Scan/Curve on Scan"})
      QVERIFY2(row->Find(id), id);
    QStringList bare;
    for (const ToolRowButton& entry : row->buttons)
      if (entry.button && !entry.listOnly && !entry.box->property("toolRowGlyph").toBool())
        bare << entry.id + " (" + entry.label + ")";
    QVERIFY2(bare.isEmpty(), qPrintable(bare.join(", ")));
  }

  // A solved study is set up further from the ribbon, as its loads and supports are: its
  // material, mesh and sweep stay live on the results.
  void theSetupToolsStayLiveOnResults_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("space");
    for (const char* id : {"Strength/Material", "Strength/Mesh", "Strength/Sensitivity", "Strength/Restraint",
                           "Strength/Load"})
      QTest::newRow(id) << id << "Strength";
    for (const char* id : {"Thermal/Material", "Thermal/Mesh"}) QTest::newRow(id) << id << "Thermal";
  }
  void theSetupToolsStayLiveOnResults() {
    QFETCH(QString, id);
    QFETCH(QString, space);
    MainWindow w;
    AddMenu(w, "Analysis", {"Materials", "Open Stress Results...", "Study Report", "Open Thermal Results..."});
    w.toolRows().BuildWorkspaceToolRows();
    const ToolRowButton* entry = w.toolRows().toolRow->Find(id);
    QVERIFY(entry);
    Subject solved;
    solved.kind = SubjectKind::StudyResult;
    solved.space = space;
    QCOMPARE(ToolRow::WhyNotHere(*entry, solved), QString());
    QVERIFY(ToolRow::InSpace(*entry, solved, space));
  }

  // The support and force settings never stand on the Simulation row, and Open Part
  // leaves the row while a part is in hand: each is still offered by its panel's list,
  // the one way to it from the row.
  void theEntriesOffTheRowAreInTheirPanelsLists() {
    MainWindow w;
    w.nobodyHere = true;
    ToolRow* row = w.toolRows().toolRow;
    QVERIFY(row);
    Subject setup;
    setup.kind = SubjectKind::StudySetup;
    setup.space = QStringLiteral("Strength");
    row->Follow(false, QStringLiteral("Strength"), setup);
    QVERIFY(row->PanelListSaid("SUPPORTS").contains("Fixed Support Settings"));
    QVERIFY(row->PanelListSaid("LOADS").contains("Force Settings"));
    for (const char* id : {"Strength/Restraint", "Strength/Load"}) QVERIFY2(row->Find(id)->box->isHidden(), id);
    Subject part;
    part.kind = SubjectKind::Part;
    row->Follow(false, QStringLiteral("Model"), part);
    QVERIFY(row->PanelListSaid("INSERT").contains("Open Part"));
    QVERIFY(row->Find("Open Part")->box->isHidden());
  }

  // The workspaces' panels are made when their workspace or subject is first shown, or
  // one of their entries is first looked up.
  void theWorkspacePanelsAreMadeWhenWanted() {
    {
      MainWindow w;
      ToolRow* row = w.toolRows().toolRow;
      QVERIFY(row->Waiting("workspaces"));
      QVERIFY(row->Find("Open Part"));
      QVERIFY(row->Find("Probe"));
      QVERIFY(row->Waiting("workspaces"));
      row->SetSpace("Strength");
      QVERIFY(!row->Waiting("workspaces"));
      auto* mesh = w.findChild<QWidget*>("ToolBoxStrengthMesh");
      QVERIFY(mesh && !mesh->isHidden());
    }
    MainWindow w;
    Subject media;
    media.kind = SubjectKind::Media;
    w.toolRows().toolRow->ShowFor(media);
    QVERIFY(!w.toolRows().toolRow->Waiting("workspaces"));
    MainWindow asked;
    QVERIFY(asked.toolRows().toolRow->Find("Thermal/Mesh"));
    QVERIFY(!asked.toolRows().toolRow->Waiting("workspaces"));
  }

  // Behind the start page the row waits: nothing of it is made while the window is
  // built. Leaving the page makes it in its place atop the column, the view buttons on
  // the view; left alone, it is made once the window has drawn, and what asked it
  // meanwhile (menu entries, commands, the toolbar, the hub) then says its verdicts.
  void theRowIsMadeWhenFirstReached() {
    {
      MainWindow w;
      QVERIFY(!w.toolRows().toolRow.Made() && !w.findChild<ToolRow*>() && !w.findChild<QWidget*>("ViewButtons"));
      w.pages().ShowStartPage(false);
      ToolRow* row = w.toolRows().toolRow.Made();
      QVERIFY(row && !row->isHidden());
      QCOMPARE(w.centreLayout->indexOf(row), 0);
      QCOMPARE(row->viewBox->parentWidget(), static_cast<QWidget*>(w.viewport.data()));
    }
    MainWindow w;
    QVERIFY(!w.toolRows().toolRow.Made());
    QTRY_VERIFY(w.toolRows().toolRow.Made());
    const auto rowWhy = [&w](const QString& id) {
      QString why;
      return w.toolRows().toolRow->CanAct(id, why) ? QString() : why;
    };
    QVERIFY(!rowWhy("Fillet").isEmpty());
    QCOMPARE(CommandRegistry::For(&w)->Action("part-design.fillet")->statusTip(), rowWhy("Fillet"));
    QCOMPARE(w.MenuItem("Variable Fillet...")->statusTip(), rowWhy("Variable Fillet"));
    QTRY_COMPARE(w.toolbar().ActionFor("transform.move")->statusTip(), rowWhy("Move"));
    QString edges;
    QVERIFY(!w.toolRows().toolRow->CanPress("Fillet", edges));
    QCOMPARE(w.toolHub().toolHub->Button("hub.fillet")->statusTip(), edges);
  }

  // The sketch row is made when a sketch subject is first shown or one of its entries is
  // first looked up; until then the View menu's grid snap still reaches the sketch.
  void theSketchRowIsMadeWhenWanted() {
    {
      MainWindow w;
      ToolRow* row = w.toolRows().toolRow;
      QVERIFY(row->Waiting("sketch"));
      QVERIFY(!w.findChild<QWidget*>("ToolBoxSketchSelect"));
      Subject sketching;
      sketching.kind = SubjectKind::SketchOpen;
      row->ShowFor(sketching);
      QVERIFY(!row->Waiting("sketch"));
      auto* select = w.findChild<QWidget*>("ToolBoxSketchSelect");
      QVERIFY(select);
      // Drawn for the subject, in a panel the row shows.
      QVERIFY(!select->isHidden());
      // The workspaces' panels still wait: a sketch is not their subject.
      QVERIFY(row->Waiting("workspaces"));
      QVERIFY(!w.findChild<QWidget*>("ToolBoxStrengthMesh"));
      const auto panel = std::find_if(row->panels.cbegin(), row->panels.cend(),
                                      [](const ToolRow::Panel& each) { return each.name == "SELECT"; });
      QVERIFY(panel != row->panels.cend() && panel->action->isVisible());
    }
    MainWindow w;
    Services services(w);
    QAction* grid = w.MenuItem("Snap to Grid");
    QVERIFY(grid);
    grid->setChecked(!grid->isChecked());
    QCOMPARE(services.calls.filter("SetSketchSnap(Grid").size(), 1);
    QVERIFY(w.toolRows().toolRow->Waiting("sketch"));
    QVERIFY(w.toolRows().toolRow->MemberItem("Sketch/Snap Endpoint"));
    QVERIFY(!w.toolRows().toolRow->Waiting("sketch"));
  }

  void theSketchRow() {
    MainWindow w;
    Services services(w);
    QMenu* sketch = AddMenu(w, "Sketch", {"Close Sketch"});
    // The View menu's Snap to Grid comes first in the bar, so the index holds it.
    QAction* grid = w.MenuItem("Snap to Grid");
    QVERIFY(grid && grid->isCheckable());
    grid->setChecked(false);
    UserCommand mirror;
    mirror.id = "sketch.modify.mirror";
    mirror.label = "Mirror...";
    mirror.run = [] {};
    QCOMPARE(CommandRegistry::For(&w)->Register(mirror), QString());
    // The Sketch menu shows the registry's action under its command id.
    QAction* mirrorEntry = CommandRegistry::For(&w)->Action("sketch.modify.mirror");
    HandId(mirrorEntry, "sketch.modify.mirror");
    sketch->addAction(mirrorEntry);
    // The Sketch menu's own Fillet entry gives the row its Fillet.
    QVERIFY(w.Command("sketch.modify.fillet"));
    w.toolRows().BuildSketchToolRow();
    ToolRow* row = w.toolRows().toolRow;

    QVERIFY(row->Find("Sketch/Line"));
    QVERIFY(row->Find("Sketch/Mirror"));
    QVERIFY(row->Find("Sketch/Fillet"));
    QCOMPARE(row->MembersOf("Shape").first(), QStringLiteral("Sketch/Rectangle"));
    QCOMPARE(row->Find("Sketch/Rectangle")->group, QStringLiteral("Shape"));
    QCOMPARE(row->MemberItem("Sketch/Snap Endpoint")->property("handId").toString(),
             QStringLiteral("tool-row.sketch.snap-endpoint"));
    QCOMPARE(row->Find("Snap")->button->property("handId").toString(), QStringLiteral("tool-row.snap"));
    QVERIFY(row->MemberItem("Sketch/Snap Endpoint")->isChecked());
    QVERIFY(!row->MemberItem("Sketch/Snap Midpoint")->isChecked());
    QString why;
    QVERIFY(!row->CanAct("Sketch/Coincident", why));
    QCOMPARE(why, QStringLiteral("Coincident is applied by snapping."));
    QVERIFY(row->Find("Sketch/Revolve"));

    // Finish follows Close Sketch.
    w.toolRows().NoteSketchClose(false);
    QTRY_VERIFY(!row->Find("Sketch/Finish")->ready);
    QCOMPARE(row->Find("Sketch/Finish")->why, QStringLiteral("No sketch is open"));
    w.toolRows().NoteSketchClose(true);
    QTRY_VERIFY(row->Find("Sketch/Finish")->ready);

    // A refused snap is said and shown as not taken.
    services.calls.clear();
    row->MemberItem("Sketch/Snap Midpoint")->trigger();
    QCOMPARE(services.calls, QStringList{"SetSketchSnap(Midpoint,true)"});
    QCOMPARE(w.toolRows().lastRefusedAct, QStringLiteral("Setting a snap"));
    QVERIFY(!row->MemberItem("Sketch/Snap Midpoint")->isChecked());

    // The Grid member changes the menu entry, whose handler sets the viewport once.
    services.calls.clear();
    w.toolRows().lastRefusedAct.clear();
    row->MemberItem("Sketch/Snap Grid")->trigger();
    QVERIFY(grid->isChecked());
    QVERIFY(row->MemberItem("Sketch/Snap Grid")->isChecked());
    QCOMPARE(services.calls, QStringList{"SetSketchSnap(Grid,true)"});
    QCOMPARE(w.toolRows().lastRefusedAct, QString());
    // The menu entry sets the member quietly.
    services.calls.clear();
    grid->setChecked(false);
    QVERIFY(!row->MemberItem("Sketch/Snap Grid")->isChecked());
    QCOMPARE(services.calls, QStringList{"SetSketchSnap(Grid,false)"});
  }

  // A pick in the sketch adds no entry to the row: Delete, Mirror and Fillet stand there
  // greyed with their reasons from the moment the sketch opens, so no face moves from
  // under the pointer when something is picked.
  void theSketchRowDrawsTheSameFacesWhateverIsPicked() {
    MainWindow w;
    QString why;
    QVERIFY2(w.sketch().NewSketch("XY", why), qPrintable(why));
    w.sketch().NoteSketch();
    w.toolRows().BuildSketchToolRow();
    ToolRow* row = w.toolRows().toolRow;
    const QStringList open = row->FacesFor("SketchOpen");
    QCOMPARE(row->FacesFor("SketchEntities"), open);
    for (const char* label : {"Delete", "Mirror", "Fillet"}) QVERIFY2(open.contains(label), label);
    w.subject().NoteSubjectNow();
    for (const char* id : {"Sketch/Delete", "Sketch/Mirror", "Sketch/Fillet"}) {
      QVERIFY2(!row->CanAct(id, why), id);
      QVERIFY2(!why.isEmpty(), id);
    }
    w.viewport->SketchNow().AddCircle(SketchPointMm{0, 0}, 5, false);
    w.viewport->SetSketchPicks({1});
    w.sketch().NoteSketch();
    w.subject().NoteSubjectNow();
    QTRY_VERIFY(row->CanAct("Sketch/Delete", why));
  }

  void theDimensionReasonRule() {
    MainWindow w;
    // The window's own panel, on a sketch with one circle picked.
    SketchPanel* panel = w.sketch().sketchPanel;
    QString opened;
    QVERIFY(w.sketch().NewSketch("XY", opened));
    w.viewport->SketchNow().AddCircle(SketchPointMm{0, 0}, 5, false);
    w.viewport->SetSketchPicks({1});
    w.sketch().NoteSketch();
    w.toolRows().BuildSketchToolRow();
    ToolRow* row = w.toolRows().toolRow;
    QWidget* box = nullptr;
    auto* dimension = qobject_cast<QAbstractButton*>(panel->Control("Dimension", &box));
    QVERIFY(dimension);
    QSignalSpy chose(row, &ToolRow::Chose);
    dimension->setEnabled(true);
    dimension->setText("Radius");
    row->NoteMirrors();
    QString why;
    QVERIFY(!row->CanAct("Sketch/Length", why));
    QCOMPARE(why, QStringLiteral("what is picked is a circle, which takes a Radius or a Diameter"));
    QVERIFY(row->CanAct("Sketch/Radius", why));
    dimension->setText("Length");
    row->NoteMirrors();
    QVERIFY(row->CanAct("Sketch/Length", why));
    QVERIFY(!row->CanAct("Sketch/Radius", why));
    QCOMPARE(why, QStringLiteral("what is picked is a line, which takes a Length"));
    // A Dimension member announces its id rather than pressing the panel.
    QSignalSpy clicked(dimension, &QAbstractButton::clicked);
    row->MemberItem("Sketch/Length")->trigger();
    QCOMPARE(chose.count(), 1);
    QCOMPARE(chose.first().first().toString(), QStringLiteral("Sketch/Length"));
    QCOMPARE(clicked.count(), 0);
    // Disabled, both follow the control.
    dimension->setEnabled(false);
    row->NoteMirrors();
    QVERIFY(!row->CanAct("Sketch/Length", why));
    QVERIFY(!row->CanAct("Sketch/Radius", why));
    QCOMPARE(why, box->toolTip());
  }

  void theNavigationBar() {
    // Filling the box at start-up chooses no preset.
    QSignalSpy used(Navigation::The(), &Navigation::Changed);
    MainWindow w;
    QCOMPARE(used.count(), 0);
    QComboBox* box = w.findChild<QComboBox*>("NavigationPreset");
    QVERIFY(box);
    QCOMPARE(box->currentData().toString(), Navigation::The()->Current());
    QCOMPARE(box->count(), Navigation::Presets().size());
    auto* slm = w.findChild<QToolButton*>("SlmTab");
    QVERIFY(slm);
    QVERIFY(!slm->isVisibleTo(w.workspacesSide().navBar));
    QCOMPARE(slm->property("handId").toString(), QStringLiteral("workspace-row.slm"));
    const NavPreset& first = Navigation::Presets().first();
    const QString tip = box->itemData(0, Qt::ToolTipRole).toString();
    QVERIFY(tip.startsWith(Describe(first, QString()) + "\n\n" + first.source));
    QCOMPARE(tip.endsWith("\n\n"), false);

    // A preset chosen elsewhere moves the box.
    const QString other = Navigation::Presets().last().id;
    QString why;
    QVERIFY(Navigation::The()->Use(other, why));
    QCOMPARE(box->currentData().toString(), other);
    // Chosen in the box, the preset is used.
    box->setCurrentIndex(0);
    QCOMPARE(Navigation::The()->Current(), first.id);
  }
};

KESK_TEST(MainWindowToolRowsTest)
#include "MainWindowToolRowsTest.moc"
