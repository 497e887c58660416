#include "KeskTest.h"

#include "commands/ToolRow.h"
#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/modelling/MeasureFamily.h"
#include "window/part/SelectionFamily.h"
#include "window/documents/ProjectFamily.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

void GiveReadoutParts(ViewportWidget& viewport, const QStringList& names) {
  std::vector<ViewportPart> parts;
  for (const QString& name : names) {
    ViewportPart part;
    part.name = name;
    parts.push_back(std::move(part));
  }
  viewport.TakeParts(std::move(parts));
  // Faces 1 to 20, one triangle each, so faces can be lit and picked.
  QList<PartFaceRun> runs;
  for (int face = 1; face <= 20; ++face) runs.append({face, face - 1, 1});
  viewport.TakeFaceRuns(runs);
}

}  // namespace

class MainWindowSelectionReadoutsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  // The status bar: the status note stands in for the part's name while it is set, and
  // the selection item names what is selected, "-" for nothing.
  void StatusBarShowsNoteAndSelection() {
    MainWindow w;
    GiveReadoutParts(*w.viewport, {"plate", "bolt"});
    w.RefreshStatus();
    QCOMPARE(w.voice().personText, QString("2 parts"));
    QCOMPARE(w.voice().selectionLabel->text(), QString("Selected  -"));
    w.viewport->SelectPart(1);
    w.viewport->LightFace(12);
    w.selection().statusNote = "Region  2 edges  a fillet here rounds these 2 edges";
    w.RefreshStatus();
    QCOMPARE(w.voice().personText, w.selection().statusNote);
    QCOMPARE(w.voice().selectionLabel->text(), QString("Selected  Face 12"));
    w.selection().statusNote.clear();
    w.viewport->LightFace(-1);
    w.RefreshStatus();
    QCOMPARE(w.voice().personText, QString("bolt"));
    QCOMPARE(w.voice().selectionLabel->text(), QString("Selected  bolt"));  // the name as the tab gives it
  }

  void SelectionNamedInItsOrder_data() {
    QTest::addColumn<QList<int>>("edges");  // picked edges, the picked edge first
    QTest::addColumn<QList<int>>("faces");  // picked faces
    QTest::addColumn<int>("lit");           // a lit face after the picks; 0 none
    QTest::addColumn<QString>("group");     // a group selected by name; empty none
    QTest::addColumn<int>("part");          // a part selected; -1 none
    QTest::addColumn<QString>("named");
    QTest::newRow("nothing") << QList<int>{} << QList<int>{} << 0 << "" << -1 << "";
    QTest::newRow("edges first") << QList<int>{4, 5, 6} << QList<int>{2, 3} << 0 << "" << 0 << "3 edges";
    QTest::newRow("edge 0 first is no edge reading")
        << QList<int>{0, 5, 6} << QList<int>{2, 3} << 0 << "" << 0 << "2 faces";
    QTest::newRow("one edge reads on") << QList<int>{4} << QList<int>{} << 0 << "" << 1 << "bracket-scan";
    QTest::newRow("one edge alone") << QList<int>{4} << QList<int>{} << 0 << "" << -1 << "Edge 4";
    QTest::newRow("lit face over part") << QList<int>{} << QList<int>{} << 12 << "" << 1 << "Face 12";
    QTest::newRow("part") << QList<int>{} << QList<int>{} << 0 << "" << 0 << "base";
    QTest::newRow("group") << QList<int>{} << QList<int>{} << 0 << "Rig" << -1 << "Rig";
  }
  void SelectionNamedInItsOrder() {
    QFETCH(QList<int>, edges);
    QFETCH(QList<int>, faces);
    QFETCH(int, lit);
    QFETCH(QString, group);
    QFETCH(int, part);
    QFETCH(QString, named);
    MainWindow w;
    GiveReadoutParts(*w.viewport, {"parts/base.stl", "parts/bracket-scan.stl", "Rig/arm", "Rig/base"});
    if (part >= 0) w.viewport->SelectPart(part);
    if (!group.isEmpty()) w.viewport->SelectGroup(group, {2, 3});
    if (!faces.isEmpty()) w.viewport->SelectFaces(faces);
    if (lit > 0) w.viewport->LightFace(lit);
    w.selection().pickedEdges = edges;
    w.selection().pickedEdge = edges.isEmpty() ? -1 : edges.first();
    QCOMPARE(w.selection().SelectionNamed(), named);
  }

  // While measuring, the status bar names what was clicked, as Properties' picks name it,
  // never the part the edge lies on, also once a radius stood the tool down with the
  // pick in view; with the picks put away the part is the selection again.
  void MeasurePicksAreTheSelection_data() {
    QTest::addColumn<bool>("armed");
    QTest::addColumn<int>("picks");  // an edge, then a face
    QTest::addColumn<QString>("said");
    QTest::newRow("an edge, the second awaited") << true << 1 << "Selected  Edge 5";
    QTest::newRow("an edge and a face") << true << 2 << "Selected  Edge 5 and Face 3";
    QTest::newRow("a radius stood the tool down") << false << 1 << "Selected  Edge 5";
    QTest::newRow("picks put away") << false << 0 << "Selected  base";
  }
  void MeasurePicksAreTheSelection() {
    QFETCH(bool, armed);
    QFETCH(int, picks);
    QFETCH(QString, said);
    MainWindow w;
    GiveReadoutParts(*w.viewport, {"parts/base.stl"});
    w.viewport->SelectPart(0);
    w.measure().measureOn = armed;
    if (picks >= 1) {
      PartSubshape edge;
      edge.kind = "edge";
      edge.index = 5;
      edge.geometry = "Circle";
      edge.token = "edge:Circle:88:0,0,10:0,0,1:-:5";
      w.measure().measureFirst = edge;
      w.measure().measureFirstHeld = true;
    }
    if (picks >= 2) {
      PartSubshape face;
      face.kind = "face";
      face.index = 3;
      face.token = "face:Plane:200:10,5,5:0,0,1:-:3";
      w.measure().measureSecond = face;
      w.measure().measureSecondHeld = true;
    }
    w.RefreshStatus();
    QCOMPARE(w.voice().selectionLabel->text(), said);
  }

  // In a sketch the status bar names the sketch's picks as the sketch panel counts them,
  // over the part selected under the sketch.
  void SelectionNamesTheSketchPicks_data() {
    QTest::addColumn<QList<int>>("picks");
    QTest::addColumn<QString>("said");
    QTest::newRow("a line") << QList<int>{3} << "Selected  Line2";
    QTest::newRow("the circle among lines") << QList<int>{2} << "Selected  Circle1";
    QTest::newRow("two pieces") << QList<int>{1, 2} << "Selected  2 pieces";
    QTest::newRow("nothing picked") << QList<int>{} << "Selected  base";
  }
  void SelectionNamesTheSketchPicks() {
    QFETCH(QList<int>, picks);
    QFETCH(QString, said);
    MainWindow w;
    GiveReadoutParts(*w.viewport, {"base"});
    w.viewport->SelectPart(0);
    w.viewport->StartSketch(SketchPlane::XY);
    SketchDoc& doc = w.viewport->SketchNow();
    doc.AddLine(SketchPointMm{0, 0}, SketchPointMm{10, 0});
    doc.AddCircle(SketchPointMm{5, 5}, 2, false);
    doc.AddLine(SketchPointMm{10, 0}, SketchPointMm{10, 10});
    w.viewport->SetSketchPicks(picks);
    w.RefreshStatus();
    QCOMPARE(w.voice().selectionLabel->text(), said);
  }

  // Picked faces are numbers in one part's face table: once that part is cleared away,
  // its document goes behind another or the lit face is put out, nothing names them; the
  // document brought back names them again.
  void PickedFacesGoWithTheirPart_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("parts cleared") << "cleared";
    QTest::newRow("document parked") << "parked";
    QTest::newRow("lit face put out") << "unlit";
  }
  void PickedFacesGoWithTheirPart() {
    QFETCH(QString, how);
    MainWindow w;
    GiveReadoutParts(*w.viewport, {"plate"});
    w.viewport->SelectFaces({3, 4, 5, 6, 7, 8, 9});
    w.RefreshStatus();
    QCOMPARE(w.voice().selectionLabel->text(), QString("Selected  7 faces"));
    std::shared_ptr<ViewportHeld> held;
    if (how == "parked")
      held = w.viewport->ParkDocument();
    else if (how == "cleared")
      w.viewport->ClearParts();
    else
      w.viewport->LightFace(-1);
    if (how != "unlit") GiveReadoutParts(*w.viewport, {"bracket"});
    w.RefreshStatus();
    QCOMPARE(w.voice().selectionLabel->text(), QString("Selected  -"));
    QCOMPARE(w.viewport->PickedFaces(), QList<int>{});
    w.viewport->LightFace(2);
    w.RefreshStatus();
    QCOMPARE(w.voice().selectionLabel->text(), QString("Selected  Face 2"));
    // The parked document comes back with the faces it was left with, not its lit one alone.
    if (how != "parked") return;
    w.viewport->RestoreDocument(held);
    w.RefreshStatus();
    QCOMPARE(w.voice().selectionLabel->text(), QString("Selected  7 faces"));
  }

  void SelectPartNamedPrefersShownParts() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    MainWindow w;
    w.project().workingSet.path = folder.filePath("p.kesk");
    // The viewport names one part by a path relative to the working directory.
    const QString lidPath = QDir::current().relativeFilePath(folder.filePath("parts/lid.stl"));
    GiveReadoutParts(*w.viewport, {"Rig", "Rig/arm", "Rig/base", lidPath, "Box/a"});
    ProjectItem lid;
    lid.name = "Lid";
    lid.path = "parts/lid.stl";
    ProjectItem rig;  // an item named like a shown part loses to it
    rig.name = "Rig";
    rig.path = "parts/lid.stl";
    w.project().workingSet.items = {rig, lid};

    QString why;
    QVERIFY(w.selection().SelectPartNamed("Rig", why));
    QCOMPARE(w.viewport->SelectedPart(), 0);
    QCOMPARE(w.viewport->SelectedGroup(), QString());
    QVERIFY(w.selection().SelectPartNamed("Lid", why));
    QCOMPARE(w.viewport->SelectedPart(), 3);
    QVERIFY(w.selection().SelectPartNamed("Box", why));
    QCOMPARE(w.viewport->SelectedGroup(), QStringLiteral("Box"));
    QCOMPARE(w.viewport->SelectedPart(), 4);

    for (const QString& name : QStringList{"rig", "box", "lid.stl", "Ri"}) {
      QVERIFY(!w.selection().SelectPartNamed(name, why));
      QCOMPARE(why,
               QStringLiteral("nothing called %1 is in the viewport, so it could not be selected").arg(name));
    }
  }

  void GroupByNameAndItsCase() {
    MainWindow w;
    GiveReadoutParts(*w.viewport, {"Rig/arm", "Bolt", "Rig/base"});
    QString why;
    QVERIFY(w.selection().SelectPartNamed("Rig", why));
    QCOMPARE(w.viewport->SelectedGroup(), QStringLiteral("Rig"));
    QCOMPARE(w.viewport->SelectedPart(), 0);
    QCOMPARE(w.viewport->AlsoSelected(), QList<int>{2});
    QCOMPARE(w.selection().SelectionNamed(), QStringLiteral("Rig"));
    QVERIFY(!w.selection().SelectPartNamed("rig", why));
  }

  void PickFiltersByName() {
    MainWindow w;
    GiveReadoutParts(*w.viewport, {"a"});
    QString why;
    QCOMPARE(w.selection().PickFilterSaid(), QStringLiteral("Any"));
    // Nothing down: Any does nothing and succeeds.
    QVERIFY(w.selection().UsePickFilter("Any", why));
    QCOMPARE(w.selection().PickFilterSaid(), QStringLiteral("Any"));
    // Body is the one row filter a shown part allows without a part open for editing.
    QVERIFY(w.selection().UsePickFilter("Body", why));
    QCOMPARE(w.selection().PickFilterSaid(), QStringLiteral("Body"));
    QVERIFY(w.selection().UsePickFilter("Any", why));
    QCOMPARE(w.selection().PickFilterSaid(), QStringLiteral("Any"));
    QCOMPARE(int(w.viewport->PickFilterNow()), 0);
    QVERIFY(!w.selection().UsePickFilter("Vertices", why));
    QCOMPARE(why, QStringLiteral(
                      "there is no view bar button called Vertices; the filter is Vertex, Edge, Face, Body"));
  }

  void PickMarkFollowsThePick() {
    MainWindow w;
    GiveReadoutParts(*w.viewport, {"a"});
    QCOMPARE(w.selection().PickMarkNow(), QStringLiteral("-1|-1"));
    w.viewport->LightFace(7);
    w.selection().pickedEdge = 3;
    QCOMPARE(w.selection().PickMarkNow(), QStringLiteral("7|3"));
    delete w.viewport.data();
    QCOMPARE(w.selection().PickMarkNow(), QStringLiteral("-1|3"));
  }

  void RegionLabels_data() {
    QTest::addColumn<QList<int>>("faces");
    QTest::addColumn<QString>("label");
    QTest::newRow("none") << QList<int>{} << "";
    QTest::newRow("one") << QList<int>{12} << "Face 12 of bracket (region 40 x 25 px)";
    QTest::newRow("two in order") << QList<int>{7, 3} << "Faces 7, 3 of bracket (region 40 x 25 px)";
  }
  void RegionLabels() {
    QFETCH(QList<int>, faces);
    QFETCH(QString, label);
    QCOMPARE(SelectionFamily::RegionLabel("bracket", faces, QSize(40, 25)), label);
  }
};

KESK_GL_TEST(MainWindowSelectionReadoutsTest)
#include "MainWindowSelectionReadoutsTest.moc"
