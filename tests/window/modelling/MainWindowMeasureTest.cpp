#include "KeskTest.h"
#include "UnitsBack.h"
#include "StandinBoxes.h"

#include "commands/SubjectFacts.h"
#include "common/FieldRecord.h"
#include "common/Figures.h"
#include "commands/ToolRow.h"
#include "engine/EngineSession.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/part/SelectionFamily.h"
#include "window/modelling/MeasureFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/part/SubjectFamily.h"
#include "window/docks/PanelHelpFamily.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>

namespace {

class MeasureEnv {
 public:
  MeasureEnv(const char* name, const QByteArray& value) : name(name) { qputenv(name, value); }
  ~MeasureEnv() { qunsetenv(name); }
  MeasureEnv(const MeasureEnv&) = delete;
  MeasureEnv& operator=(const MeasureEnv&) = delete;

 private:
  const char* name;
};

PartSubshape MeasureEdge(int index, const QString& geometry, double sizeMm, const QString& token) {
  PartSubshape edge;
  edge.kind = "edge";
  edge.index = index;
  edge.geometry = geometry;
  edge.sizeMm = sizeMm;
  edge.token = token;
  return edge;
}

// Edge 1 has no token and 25 mm: edges 2 (0.1 longer) and 4 (0.1 shorter) are alike, 3
// (0.11 longer) is not.
QList<PartSubshape> MeasureEdges() {
  return {MeasureEdge(1, "Line", 25, ""),       MeasureEdge(2, "Line", 25.1, "edge:2"),
          MeasureEdge(3, "Line", 25.11, "edge:3"), MeasureEdge(4, "Line", 24.9, "edge:4"),
          MeasureEdge(5, "Circle", 10, ""),     MeasureEdge(6, "Line", 30, "edge:6")};
}

// The measure requests the stand-in took, as "what a b".
QStringList MeasureAsks(const QString& log) {
  QStringList asks;
  QFile file(log);
  if (!file.open(QIODevice::ReadOnly)) return asks;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QJsonObject request = QJsonDocument::fromJson(line).object();
    if (request.value("op").toString() != "part.measure") continue;
    QStringList words{request.value("what").toString(), request.value("a").toString()};
    if (request.contains("b")) words << request.value("b").toString();
    asks << words.join(' ');
  }
  return asks;
}

bool OpenMeasureBox(MainWindow& window, const QTemporaryDir& folder) {
  const QString path = folder.filePath("plate.cadspec.json");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(QJsonDocument(QJsonObject{{"name", "plate"},
                                       {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}})
                 .toJson());
  file.close();
  QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
  window.partSession().HandmakePart(path);
  return loaded.wait(120000) && window.session && window.session->alive && !window.subshapes.isEmpty();
}

// The n-th subshape of a kind that the part session named, counted from 0.
PartSubshape MeasureNth(const MainWindow& window, const QString& kind, int n) {
  for (const PartSubshape& each : window.subshapes) {
    if (each.kind == kind && n-- == 0) return each;
  }
  return {};
}

bool MeasureButtonDown(MainWindow& window) {
  const ToolRowButton* entry = window.toolRows().toolRow->Find("Measure");
  return entry && entry->button && entry->button->isChecked();
}

// "face 3", "edge 4", "vertex 2" or "solid 2 7" (body 2 picked through face 7) as a
// measure pick with a token.
PartSubshape MeasurePickOf(const QString& said) {
  const QStringList words = said.split(' ');
  PartSubshape pick;
  pick.kind = words.value(0);
  pick.index = words.value(1).toInt();
  pick.pickedFace = words.size() > 2 ? words.value(2).toInt() : -1;
  pick.token = QString("%1:%2").arg(pick.kind, words.value(1));
  return pick;
}

}  // namespace

class MainWindowMeasureTest : public QObject {
  Q_OBJECT

 private slots:
  void EdgeCountNeverGroups_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("said");
    QTest::newRow("one") << 1 << "1 edge";
    QTest::newRow("none") << 0 << "0 edges";
    QTest::newRow("many") << 12345 << "12345 edges";
  }
  void EdgeCountNeverGroups() {
    QFETCH(int, n);
    QFETCH(QString, said);
    QCOMPARE(EdgeCount(n), said);
  }

  // A plain click takes the edge, or for an edge without a token every edge of like
  // length; a drawn edge the part does not name says what it was.
  void PlainEdgePicks_data() {
    QTest::addColumn<int>("edge");
    QTest::addColumn<bool>("onDrawnEdge");
    QTest::addColumn<QString>("drawnKind");
    QTest::addColumn<int>("picked");
    QTest::addColumn<QList<int>>("set");
    QTest::addColumn<QString>("said");
    QTest::newRow("tokened edge") << 6 << true << "" << 6 << QList<int>{6} << "Edge: Line 30.0000 mm";
    QTest::newRow("like lengths, bounds included")
        << 1 << false << "" << 1 << QList<int>{1, 2, 4} << "Edges: 3 x Line 25.0000 mm";
    QTest::newRow("untokened alone in its bracket")
        << 5 << false << "" << 5 << QList<int>{5} << "Edge: Circle 10.0000 mm";
    QTest::newRow("drawn silhouette")
        << -1 << true << "silhouette" << -1 << QList<int>{} << "picked  silhouette  edge  -  takes  -";
    QTest::newRow("drawn edge of no kind") << 0 << true << "" << -1 << QList<int>{} << "picked  -  edge  -  takes  -";
    QTest::newRow("beside the edges") << -1 << false << "" << -1 << QList<int>{} << "";
    QTest::newRow("an edge the part does not name") << 99 << false << "" << -1 << QList<int>{} << "";
  }
  void PlainEdgePicks() {
    QFETCH(int, edge);
    QFETCH(bool, onDrawnEdge);
    QFETCH(QString, drawnKind);
    QFETCH(int, picked);
    QFETCH(QList<int>, set);
    QFETCH(QString, said);
    MainWindow window;
    window.subshapes = MeasureEdges();
    window.selection().pickedEdges = {3};
    window.pickedVertex = 7;
    window.measure().TookEdgePickHeld(edge, onDrawnEdge, drawnKind, Qt::NoModifier);
    QCOMPARE(window.selection().pickedEdge, picked);
    QCOMPARE(window.selection().pickedEdges, set);
    QCOMPARE(window.pickedVertex, -1);
    QCOMPARE(window.lastMessage, said);
    if (!said.isEmpty()) QCOMPARE(window.voice().infoLine->toolTip(), said);
    QCOMPARE(window.measure().EdgeNotNamedSaid().isEmpty(), !said.startsWith("picked"));
  }

  // Shift, Control or Meta add a tokened edge to a set that is not empty, and take an
  // edge already in it out again, down to none.
  void ModifiersAddAndRemove() {
    MainWindow window;
    window.subshapes = MeasureEdges();
    window.measure().TookEdgePickHeld(2, false, "", Qt::ShiftModifier);  // empty set: a plain pick
    QCOMPARE(window.selection().pickedEdges, (QList<int>{2}));
    QCOMPARE(window.lastMessage, QString("Edge: Line 25.1000 mm"));
    window.measure().TookEdgePickHeld(6, false, "", Qt::ControlModifier);
    QCOMPARE(window.selection().pickedEdges, (QList<int>{2, 6}));
    QCOMPARE(window.selection().pickedEdge, 6);
    QCOMPARE(window.lastMessage, QString("Selected 2 edges"));
    window.measure().TookEdgePickHeld(2, false, "", Qt::MetaModifier);
    QCOMPARE(window.selection().pickedEdges, (QList<int>{6}));
    QCOMPARE(window.lastMessage, QString("Selected 1 edge"));
    window.measure().TookEdgePickHeld(6, false, "", Qt::ShiftModifier);
    QCOMPARE(window.selection().pickedEdges, QList<int>{});
    QCOMPARE(window.selection().pickedEdge, -1);
    QCOMPARE(window.lastMessage, QString("Selected 0 edges"));

    // An untokened edge is never added: it falls back to a plain pick; Alt adds nothing.
    window.measure().TookEdgePickHeld(6, false, "", Qt::NoModifier);
    window.measure().TookEdgePickHeld(1, false, "", Qt::ShiftModifier);
    QCOMPARE(window.selection().pickedEdges, (QList<int>{1, 2, 4}));
    window.measure().TookEdgePickHeld(6, false, "", Qt::AltModifier);
    QCOMPARE(window.selection().pickedEdges, (QList<int>{6}));
  }

  // Picks name the edges of the part in front, so a part opened beside it starts with none.
  void PicksAreNotKeptWhenThePartIsParked() {
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(window.partSession().StartPartSessionIn(folder.path(), "plate"));
    window.subshapes = MeasureEdges();
    window.measure().TookEdgePickHeld(1, false, "", Qt::NoModifier);
    window.measure().unnamedEdgeKind = "crease";
    window.pickedVertex = 4;
    QVERIFY(window.partSession().StartPartSessionIn(folder.path(), "other"));
    QCOMPARE(window.selection().pickedEdge, -1);
    QVERIFY(window.selection().pickedEdges.isEmpty());
    QVERIFY(window.measure().unnamedEdgeKind.isEmpty());
    QCOMPARE(window.pickedVertex, -1);
  }

  // The Measure tool's picks ask the part session in turn; a finished measurement stands
  // the tool down, a single length or area keeps it armed for the second pick.
  void MeasureFlows_data() {
    QTest::addColumn<QStringList>("picks");  // kind and number among that kind
    QTest::addColumn<bool>("alt");
    QTest::addColumn<QString>("menu");  // the menu's choice; "in": none, with units in inches
    QTest::addColumn<QStringList>("asked");  // with a, b standing for the first and second tokens
    QTest::addColumn<bool>("armedAfter");
    QTest::addColumn<QString>("said");  // the sentence the info line ends with
    QTest::newRow("area, then distance to an edge")
        << QStringList{"face 0", "edge 0"} << false << "" << QStringList{"area a", "distance a b"} << false
        << "Distance from Face 1 to Edge 1: 0.000 mm";
    QTest::newRow("Alt makes the pair an angle")
        << QStringList{"face 0", "face 2"} << true << "" << QStringList{"area a", "angle a b"} << false
        << "Angle from Face 1 to Face 3: 90.00\u00B0";
    QTest::newRow("the menu's angle") << QStringList{"face 0", "face 2"} << false << "angle"
                                      << QStringList{"area a", "angle a b"} << false
                                      << "Angle from Face 1 to Face 3: 90.00\u00B0";
    QTest::newRow("two plane faces: the distance and the angle")
        << QStringList{"face 0", "face 2"} << false << "" << QStringList{"area a", "distance a b", "angle a b"} << false
        << "Distance from Face 1 to Face 3: 0.000 mm; angle between them: 90.00\u00B0";
    QTest::newRow("two plane faces under inches")
        << QStringList{"face 0", "face 2"} << false << "in" << QStringList{"area a", "distance a b", "angle a b"}
        << false << "Distance from Face 1 to Face 3: 0.000 in; angle between them: 90.00\u00B0";
    QTest::newRow("a vertex first asks nothing")
        << QStringList{"vertex 0", "face 1"} << false << "" << QStringList{"distance a b"} << false
        << "Distance from Vertex 1 to Face 2: 20.000 mm";
    QTest::newRow("a single length stays armed")
        << QStringList{"edge 0"} << false << "" << QStringList{"length a"} << true
        << "Length of Edge 1: 5.000 mm; pick a second face, edge or point to measure from it";
  }
  void MeasureFlows() {
    QFETCH(QStringList, picks);
    QFETCH(bool, alt);
    QFETCH(QString, menu);
    QFETCH(QStringList, asked);
    QFETCH(bool, armedAfter);
    QFETCH(QString, said);
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    MeasureEnv logged("KESK_STANDIN_LOG", log.toUtf8());
    const KeskTest::UnitsBack back;
    if (menu == "in") Figures::Now().system = Figures::System::Inches;
    MainWindow window;
    QVERIFY(OpenMeasureBox(window, folder));
    window.measure().measureOn = true;
    window.measure().measureWhat = menu == "in" ? QString() : menu;
    QStringList tokens;
    for (int i = 0; i < picks.size(); ++i) {
      const PartSubshape pick = MeasureNth(window, picks[i].section(' ', 0, 0), picks[i].section(' ', 1).toInt());
      QVERIFY(!pick.token.isEmpty());
      tokens << pick.token;
      QVERIFY(window.measure().TookMeasurePick(pick, alt && i == 1));
    }
    QStringList expected;
    for (const QString& ask : asked) {
      QStringList words = ask.split(' ');
      for (int w = 1; w < words.size(); ++w) words[w] = tokens.value(words[w] == "a" ? 0 : 1);
      expected << words.join(' ');
    }
    QTRY_VERIFY(window.measure().measuredOk);
    QTRY_COMPARE(MeasureAsks(log), expected);
    QCOMPARE(window.measure().measureOn, armedAfter);
    QTRY_COMPARE(window.lastMessage, said);
    // The measurement drawn is the one the sentence begins with.
    QCOMPARE(window.measure().measured.what, said.section(' ', 0, 0).toLower());
    QVERIFY(window.measure().measureNote.isEmpty());
  }

  // Answers to picks made since are not drawn: the stand-in gives back each two answers
  // in reverse order, so the pair's distance comes before the single face's area, and
  // the area must not replace it.
  void OlderMeasureAnswerIsNotDrawn() {
    QTemporaryDir folder;
    MeasureEnv reversed("KESK_STANDIN_REVERSE", "2");
    MainWindow window;
    QVERIFY(window.partSession().StartPartSessionIn(folder.path(), "plate"));
    QList<PartSubshape> faces;
    int back = 0;
    const QJsonObject spec{{"name", "plate"},
                           {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}};
    window.session->Ask(QJsonObject{{"op", "part.load"}, {"spec", spec}},
                        [&back](const EngineSession::Answer&) { ++back; });
    window.session->Ask(QJsonObject{{"op", "part.subshapes"}}, [&back, &faces](const EngineSession::Answer& answer) {
      ++back;
      for (const QJsonValue& each : answer.answer.value("listed").toArray()) {
        const QJsonObject shape = each.toObject();
        if (shape.value("kind").toString() != "face") continue;
        PartSubshape face;
        face.kind = "face";
        face.index = shape.value("index").toInt();
        face.token = shape.value("token").toString();
        faces << face;
      }
    });
    QTRY_COMPARE(back, 2);
    QVERIFY(faces.size() >= 2);

    window.measure().measureOn = true;
    QVERIFY(window.measure().TookMeasurePick(faces[0], false));
    QVERIFY(window.measure().TookMeasurePick(faces[1], false));
    // Two more requests come back after both measure answers were handled.
    for (int i = 0; i < 2; ++i)
      window.session->Ask(QJsonObject{{"op", "part.spec"}}, [&back](const EngineSession::Answer&) { ++back; });
    QTRY_COMPARE(back, 4);
    QVERIFY(window.measure().measuredOk);
    QCOMPARE(window.measure().measured.what, QString("distance"));
    QCOMPARE(window.measure().measured.tokens, (QStringList{faces[0].token, faces[1].token}));
  }

  // The stand-in's box of 20 by 10 by 5 mm measured through the tool: faces, edges and
  // corners that touch are 0 mm apart, and the nearest points lie on both subshapes.
  void NearestDistancesOnTheBox_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<double>("distance");
    QTest::addColumn<QList<double>>("nearest");  // a then b, x y z each
    QTest::newRow("opposite faces") << "face 0" << "face 1" << 20.0 << QList<double>{0, 5, 2.5, 20, 5, 2.5};
    QTest::newRow("faces that share an edge") << "face 0" << "face 2" << 0.0 << QList<double>{0, 0, 2.5, 0, 0, 2.5};
    QTest::newRow("a face and an edge of it") << "face 4" << "edge 0" << 0.0 << QList<double>{10, 0, 0, 10, 0, 0};
    QTest::newRow("a face and the edge across the box")
        << "face 4" << "edge 3" << 5.0 << QList<double>{10, 10, 0, 10, 10, 5};
    QTest::newRow("edges that cross at a distance")
        << "edge 0" << "edge 7" << 5.0 << QList<double>{20, 0, 0, 20, 0, 5};
    QTest::newRow("a corner on the face") << "vertex 0" << "face 0" << 0.0 << QList<double>{0, 0, 0, 0, 0, 0};
    QTest::newRow("a corner and the face across") << "vertex 0" << "face 1" << 20.0
                                                  << QList<double>{0, 0, 0, 20, 0, 0};
    QTest::newRow("opposite corners") << "vertex 0" << "vertex 7" << std::sqrt(525.0)
                                      << QList<double>{0, 0, 0, 20, 10, 5};
  }
  void NearestDistancesOnTheBox() {
    // Pins the placeholder box's exact record, which this test is about.
    const StandinBoxes boxes;
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(double, distance);
    QFETCH(QList<double>, nearest);
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(OpenMeasureBox(window, folder));
    window.measure().measureOn = true;
    for (const QString& said : {first, second}) {
      const PartSubshape pick = MeasureNth(window, said.section(' ', 0, 0), said.section(' ', 1).toInt());
      QVERIFY(!pick.token.isEmpty());
      QVERIFY(window.measure().TookMeasurePick(pick, false));
    }
    QTRY_COMPARE(window.measure().measured.what, QString("distance"));
    QVERIFY(window.measure().measuredOk);
    QCOMPARE(window.measure().measured.method, QString("exact"));
    QCOMPARE(window.measure().measured.basis, QString("nearest points"));
    QVERIFY(std::fabs(window.measure().measured.value - distance) < 1e-9);
    QVERIFY(window.measure().measured.hasNearest);
    for (int i = 0; i < 6; ++i)
      QCOMPARE(window.measure().measured.nearestMm[size_t(i / 3)][size_t(i % 3)], nearest[i]);
  }

  void MeasureWithNoPartOpen() {
    MainWindow window;
    window.measure().measureOn = true;
    PartSubshape face;
    face.kind = "face";
    face.index = 3;
    face.token = "face:Plane:200:10,5,5:0,0,1:-:3";
    QVERIFY(window.measure().TookMeasurePick(face, false));
    QCOMPARE(window.measure().measureNote,
             QString("no part is open in this session, so nothing was measured"));
    QVERIFY(!window.measure().measuredOk);
    QVERIFY(window.measure().measureFirstHeld);
    // A subshape without a token changes nothing.
    PartSubshape untokened = face;
    untokened.token.clear();
    QVERIFY(!window.measure().TookMeasurePick(untokened, false));
    QCOMPARE(window.measure().measureFirst.token, face.token);
  }

  // A readable radius or diameter stands the tool down; an unreadable answer says so.
  void MeasureAnswersAndStandingDown_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<bool>("armedAfter");
    QTest::addColumn<QString>("note");
    const QJsonArray one{QJsonObject{{"kind", "edge"}, {"token", "edge:Circle:1"}}};
    QTest::newRow("diameter") << "diameter"
                              << QJsonObject{{"what", "diameter"}, {"value", 12.0}, {"unit", "mm"}, {"subshapes", one}}
                              << false << "";
    QTest::newRow("radius") << "radius"
                            << QJsonObject{{"what", "radius"}, {"value", 6.0}, {"unit", "mm"}, {"subshapes", one}}
                            << false << "";
    QTest::newRow("length") << "length"
                            << QJsonObject{{"what", "length"}, {"value", 6.0}, {"unit", "mm"}, {"subshapes", one}}
                            << true << "";
    QTest::newRow("no figure") << "diameter" << QJsonObject{{"what", "diameter"}, {"subshapes", one}} << true
                               << "the part session answered the diameter without the figure a measurement is, so "
                                  "nothing was measured";
  }
  void MeasureAnswersAndStandingDown() {
    QFETCH(QString, what);
    QFETCH(QJsonObject, answer);
    QFETCH(bool, armedAfter);
    QFETCH(QString, note);
    MainWindow window;
    // The tool is armed on a live session: the tool row stands it down when none is.
    auto* live = new EngineSession(&window);
    live->alive = true;
    window.session = live;
    window.measure().measureOn = true;
    window.viewport->measureArmed = true;
    window.viewport->SetPickFilter(ViewportWidget::PickFilter::Edge);
    window.measure().TookMeasureAnswer(what, true, answer, QString());
    QCOMPARE(window.measure().measureOn, armedAfter);
    QCOMPARE(window.viewport->measureArmed, armedAfter);
    QCOMPARE(window.viewport->PickFilterNow(),
             armedAfter ? ViewportWidget::PickFilter::Edge : ViewportWidget::PickFilter::Any);
    QCOMPARE(window.measure().measureNote, note);
    QCOMPARE(window.measure().measuredOk, note.isEmpty());
  }

  // A flat plate has extent in two axes and is found; a single point has none.
  void BoundsNeedExtent_data() {
    QTest::addColumn<float>("highX");
    QTest::addColumn<float>("highZ");
    QTest::addColumn<bool>("found");
    QTest::newRow("flat plate") << 40.0f << 0.0f << true;
    QTest::newRow("single point") << 0.0f << 0.0f << false;
  }
  void BoundsNeedExtent() {
    QFETCH(float, highX);
    QFETCH(float, highZ);
    QFETCH(bool, found);
    MainWindow window;
    QVERIFY(!window.measure().MeasuredBoundsOfWhatIsOpen().found);
    ViewportPart part;
    part.name = "plate";
    part.hasBox = true;
    part.boxMin = {0, 0, 0};
    part.boxMax = {highX, highX * 0.75f, highZ};
    std::vector<ViewportPart> parts;
    parts.push_back(part);
    window.viewport->TakeParts(std::move(parts));
    const MeasuredBounds bounds = window.measure().MeasuredBoundsOfWhatIsOpen();
    QCOMPARE(bounds.found, found);
    if (!found) return;
    QCOMPARE(bounds.lowMm[0], 0.0);
    QCOMPARE(bounds.highMm[0], 40.0);
    QCOMPARE(bounds.highMm[1], 30.0);
    QCOMPARE(bounds.highMm[2], 0.0);
  }

  // A result field drawn over the part (deformed many times over, or solved before an
  // edit, here twice the part's size) does not widen the part's box; with no part shown
  // the field is what is measured.
  void BoundsAreThePartsOverAField_data() {
    QTest::addColumn<bool>("withPart");
    QTest::addColumn<double>("highX");
    QTest::addColumn<double>("highY");
    QTest::newRow("part under a larger field") << true << 40.0 << 30.0;
    QTest::newRow("field alone") << false << 80.0 << 60.0;
  }
  void BoundsAreThePartsOverAField() {
    QFETCH(bool, withPart);
    QFETCH(double, highX);
    QFETCH(double, highY);
    MainWindow window;
    if (withPart) {
      ViewportPart part;
      part.name = "plate";
      part.hasBox = true;
      part.boxMin = {0, 0, 0};
      part.boxMax = {40, 30, 5};
      std::vector<ViewportPart> parts;
      parts.push_back(part);
      window.viewport->TakeParts(std::move(parts));
    }
    FieldRecord field;
    field.vertices = {0, 0, 0, 80, 0, 0, 80, 60, 0, 0, 60, 0};
    field.triangles = {0, 1, 2, 0, 2, 3};
    FieldColumn column;
    column.name = "vonMisesMPa";
    column.unit = "MPa";
    column.values = {1, 2, 3, 4};
    column.min = 1;
    column.max = 4;
    field.columns << column;
    field.read = true;
    QString why;
    QVERIFY2(window.viewport->ShowField(field, 0, why), qPrintable(why));
    const MeasuredBounds bounds = window.measure().MeasuredBoundsOfWhatIsOpen();
    QVERIFY(bounds.found);
    QCOMPARE(bounds.lowMm[0], 0.0);
    QCOMPARE(bounds.highMm[0], highX);
    QCOMPARE(bounds.highMm[1], highY);
  }

  // What the two picks name is lit, and stale lights from before go out.
  void LightsFollowPicks_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("face");
    QTest::addColumn<int>("faceAlso");
    QTest::addColumn<int>("edge");
    QTest::addColumn<QList<int>>("edgesAlso");
    QTest::newRow("no picks") << "" << "" << -1 << -1 << -1 << QList<int>{};
    QTest::newRow("only the second, a face") << "" << "face 5" << -1 << 5 << -1 << QList<int>{};
    QTest::newRow("two edges") << "edge 4" << "edge 9" << -1 << -1 << 4 << QList<int>{9};
    QTest::newRow("a body lights the face it was picked through")
        << "solid 2 5" << "vertex 3" << 5 << -1 << -1 << QList<int>{};
    QTest::newRow("face then edge") << "face 3" << "edge 6" << 3 << -1 << -1 << QList<int>{6};
  }
  void LightsFollowPicks() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, face);
    QFETCH(int, faceAlso);
    QFETCH(int, edge);
    QFETCH(QList<int>, edgesAlso);
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(OpenMeasureBox(window, folder));
    window.viewport->LightFace(1);
    window.viewport->LightFaceAlso(2);
    window.viewport->LightEdge(1, {2});
    QCOMPARE(window.viewport->LitFace(), 1);  // the box's faces and edges are there to light
    window.measure().measureFirstHeld = !first.isEmpty();
    window.measure().measureFirst = MeasurePickOf(first);
    window.measure().measureSecondHeld = !second.isEmpty();
    window.measure().measureSecond = MeasurePickOf(second);
    window.measure().LightMeasurePicks();
    QCOMPARE(window.viewport->LitFace(), face);
    QCOMPARE(window.viewport->LitFaceAlso(), faceAlso);
    QCOMPARE(window.viewport->LitEdge(), edge);
    QCOMPARE(window.viewport->LitEdgesAlso(), edgesAlso);
  }

  // Two faces measured are both lit and both named as selected, and they are no face
  // chosen for a tool: the part's tools keep their state. Escape puts the finished
  // measurement away, and the face tools' subject is the part again.
  void MeasuredFacesAreLitNamedAndPutAway() {
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(OpenMeasureBox(window, folder));
    const auto moveReady = [&window] {
      const ToolRowButton* move = window.toolRows().toolRow->Find("Move");
      return move && move->button && move->button->isEnabled();
    };
    QVERIFY(moveReady());
    window.measure().ArmMeasure(true);
    const PartSubshape a = MeasureNth(window, "face", 0);
    const PartSubshape b = MeasureNth(window, "face", 2);
    QVERIFY(a.index >= 1 && b.index >= 1);
    window.viewport->LightFace(a.index);  // the click lights the face it lands on
    QVERIFY(window.measure().TookMeasurePick(a, false));
    QVERIFY(window.measure().TookMeasurePick(b, false));
    QCOMPARE(window.viewport->LitFace(), a.index);
    QCOMPARE(window.viewport->LitFaceAlso(), b.index);
    QCOMPARE(window.selection().SelectionNamed(),
             QString("Face %1 and Face %2").arg(a.index).arg(b.index));
    QCOMPARE(window.subject().SubjectFactsNow().face, -1);
    QVERIFY(moveReady());

    QTRY_VERIFY_WITH_TIMEOUT(window.measure().measuredOk, 60000);
    QVERIFY(!window.measure().measureOn);  // a pair stands the tool down
    QCOMPARE(window.panelHelp().EscapeNearest(), QStringLiteral("Measure"));
    QVERIFY(!window.measure().measureFirstHeld && !window.measure().measuredOk);
    QCOMPARE(window.viewport->LitFace(), -1);
    QCOMPARE(window.viewport->LitFaceAlso(), -1);
    QCOMPARE(window.selection().SelectionNamed(), QString());
  }

  // The clicks of a measurement pick the part, an edge and a face as any click does;
  // Escape, ending the measurement or the armed tool with a pick held, leaves none of
  // them selected: no part drawn selected, no edge rows in Properties.
  void EscapeLeavesNoPickOfTheMeasureClicks_data() {
    QTest::addColumn<bool>("finished");
    QTest::newRow("measurement shown") << true;
    QTest::newRow("tool armed, one pick") << false;
  }
  void EscapeLeavesNoPickOfTheMeasureClicks() {
    QFETCH(bool, finished);
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(OpenMeasureBox(window, folder));
    window.measure().ArmMeasure(true);
    const PartSubshape edge = MeasureNth(window, "edge", 0);
    const PartSubshape face = MeasureNth(window, "face", 2);
    QVERIFY(edge.index >= 1 && face.index >= 1);
    window.viewport->SelectPart(0);  // a click selects the part under it first
    emit window.viewport->EdgePicked(edge.index, true, QStringLiteral("Line"));
    QVERIFY(window.measure().measureFirstHeld);
    if (finished) {
      window.viewport->SelectPart(0);
      window.viewport->LightFace(face.index);
      emit window.viewport->FacePicked(face.index, 0);
      QTRY_VERIFY_WITH_TIMEOUT(window.measure().measuredOk, 60000);
    }
    QCOMPARE(window.viewport->SelectedPart(), 0);

    QCOMPARE(window.panelHelp().EscapeNearest(), QStringLiteral("Measure"));
    QVERIFY(!window.measure().measureOn);
    QCOMPARE(window.viewport->SelectedPart(), -1);
    QCOMPARE(window.selection().pickedEdge, -1);
    QCOMPARE(window.viewport->LitEdge(), -1);
    QCOMPARE(window.viewport->LitFace(), -1);
    QCOMPARE(window.selection().SelectionNamed(), QString());
    QTreeWidget* properties = window.PropertiesTree();
    QVERIFY(properties);
    QVERIFY(properties->findItems(QStringLiteral("Picked edge"), Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
    QVERIFY(properties->findItems(QStringLiteral("Edge"), Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
  }

  // An edge clicked while measuring is the measurement's pick and not an edge to round:
  // Properties shows the Measure rows without the Edge block and its fillet radius, and
  // Fillet stays refused; with the tool off the same click picks the edge for Fillet.
  void AnEdgeMeasuredIsNoEdgeToRound_data() {
    QTest::addColumn<bool>("armed");
    QTest::newRow("measuring") << true;
    QTest::newRow("not measuring") << false;
  }
  void AnEdgeMeasuredIsNoEdgeToRound() {
    QFETCH(bool, armed);
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(OpenMeasureBox(window, folder));
    window.measure().ArmMeasure(armed);
    const PartSubshape edge = MeasureNth(window, "edge", 0);
    QVERIFY(edge.index >= 1);
    emit window.viewport->EdgePicked(edge.index, true, QStringLiteral("Line"));
    QCOMPARE(window.selection().pickedEdge, armed ? -1 : edge.index);
    QCOMPARE(window.measure().measureFirstHeld, armed);
    QTreeWidget* properties = window.PropertiesTree();
    QVERIFY(properties);
    const auto rows = [properties](const char* label) {
      return properties->findItems(QString::fromUtf8(label), Qt::MatchExactly | Qt::MatchRecursive).size();
    };
    QCOMPARE(rows("Edge"), armed ? 0 : 1);
    QCOMPARE(rows("Edges taken"), armed ? 0 : 1);
    QCOMPARE(rows("Measure"), armed ? 1 : 0);
    const ToolRowButton* fillet = window.toolRows().toolRow->Find("Fillet");
    QVERIFY(fillet);
    QCOMPARE(fillet->ready, !armed);
  }

  // Forgetting drops picks, measurement and note and puts the lights out, all but the
  // first lit face while the tool is armed.
  void ForgetKeepsTheFirstFaceWhileArmed_data() {
    QTest::addColumn<bool>("armed");
    QTest::addColumn<int>("face");
    QTest::newRow("armed") << true << 3;
    QTest::newRow("off") << false << -1;
  }
  void ForgetKeepsTheFirstFaceWhileArmed() {
    QFETCH(bool, armed);
    QFETCH(int, face);
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(OpenMeasureBox(window, folder));
    window.measure().measureOn = armed;
    window.measure().measureFirstHeld = window.measure().measureSecondHeld = true;
    window.measure().measureFirst = MeasurePickOf("face 3");
    window.measure().measureSecond = MeasurePickOf("edge 4");
    window.measure().measuredOk = true;
    window.measure().measured.what = "distance";
    window.measure().measureNote = "refused";
    window.measure().LightMeasurePicks();
    window.viewport->LightFaceAlso(2);
    window.measure().ForgetMeasurePicks();
    QVERIFY(!window.measure().measureFirstHeld);
    QVERIFY(!window.measure().measureSecondHeld);
    QVERIFY(window.measure().measureFirst.token.isEmpty());
    QVERIFY(!window.measure().measuredOk);
    QVERIFY(window.measure().measured.what.isEmpty());
    QVERIFY(window.measure().measureNote.isEmpty());
    QCOMPARE(window.viewport->LitFace(), face);
    QCOMPARE(window.viewport->LitFaceAlso(), -1);
    QCOMPARE(window.viewport->LitEdge(), -1);
    QCOMPARE(window.measure().MeasurePicksSaid(), (QStringList{"a\t-", "b\t-"}));
  }

  // Standing down when the tool is off touches nothing, not even the pick filter; when
  // on, it unchecks the button and picks anything again, and keeps the picks.
  void StandingDown() {
    MainWindow window;
    window.viewport->SetPickFilter(ViewportWidget::PickFilter::Edge);
    window.measure().StandDownMeasure();
    QCOMPARE(window.viewport->PickFilterNow(), ViewportWidget::PickFilter::Edge);

    window.measure().ArmMeasure(true);
    window.measure().measureFirstHeld = true;
    window.measure().measureFirst = MeasurePickOf("face 3");
    window.measure().StandDownMeasure();
    QVERIFY(!window.measure().measureOn);
    QVERIFY(!window.viewport->measureArmed);
    QVERIFY(!MeasureButtonDown(window));
    QCOMPARE(window.viewport->PickFilterNow(), ViewportWidget::PickFilter::Any);
    QCOMPARE(window.measure().MeasurePicksSaid(), (QStringList{"a\tface:3", "b\t-"}));
  }

  // Arming and disarming start from no picks, keep the button, the viewport and the
  // window agreed, and say the armed state once; the tool row's service does the same.
  void ArmingFromEveryWay() {
    MainWindow window;
    window.measure().measureFirstHeld = true;
    window.measure().measureFirst = MeasurePickOf("edge 2");
    window.measure().ArmMeasure(true);
    QVERIFY(window.measure().measureOn);
    QVERIFY(window.viewport->measureArmed);
    QVERIFY(MeasureButtonDown(window));
    QVERIFY(!window.measure().measureFirstHeld);
    const QString armed("Measure: pick a face, an edge or a point of the part, then a second one to measure between "
                        "them (hold Alt on it for the angle)");
    QCOMPARE(window.lastMessage, armed);
    QCOMPARE(window.voice().infoLine->toolTip(), armed);
    window.lastMessage = "something else";
    window.measure().ArmMeasure(true);  // already armed: nothing is said again
    QCOMPARE(window.lastMessage, QString("something else"));

    QString why;
    QVERIFY(window.toolRows().CallService("ArmMeasure", {"false"}, why));
    QVERIFY(!window.measure().measureOn);
    QVERIFY(!window.viewport->measureArmed);
    QVERIFY(!MeasureButtonDown(window));
    QVERIFY(window.lastMessage.isEmpty());
  }

  // A refused press says the row's reason; a window without a tool row says so.
  void PressingMeasure() {
    MainWindow window;
    QString why;
    window.toolRows().toolRow->Note("Measure", false, "no part is open in this session, so nothing was measured");
    QVERIFY(!window.measure().PressMeasure(why));
    QCOMPARE(why, QString("no part is open in this session, so nothing was measured"));
    QVERIFY(!window.measure().measureOn);

    ToolRow* row = window.toolRows().toolRow;
    window.toolRows().toolRow = nullptr;
    QVERIFY(!window.measure().PressMeasure(why));
    QCOMPARE(why, QString("this window has no tool row in it"));
    window.toolRows().toolRow = row;
  }

  void MeasureReadouts() {
    MainWindow window;
    QCOMPARE(window.measure().MeasureSaid(), QStringList());
    QCOMPARE(window.measure().MeasurePicksSaid(), (QStringList{"a\t-", "b\t-"}));
    window.measure().measureSecondHeld = true;
    window.measure().measureSecond = MeasurePickOf("edge 4");
    QCOMPARE(window.measure().MeasurePicksSaid(), (QStringList{"a\t-", "b\tedge:4"}));
    const QJsonArray one{QJsonObject{{"kind", "edge"}, {"token", "edge:Circle:1"}}};
    window.measure().TookMeasureAnswer(
        "radius", true, QJsonObject{{"what", "radius"}, {"value", 6.0}, {"unit", "mm"}, {"subshapes", one}},
        QString());
    QVERIFY(window.measure().measuredOk);
    QCOMPARE(window.measure().MeasureSaid(), MeasuredRows(window.measure().measured));
    QCOMPARE(window.measure().MeasureSaid().first(), QString("what\tradius"));
  }

  // A tokened edge gives four lines; an untokened one five, its range's lower end cut
  // to its number; no edge gives the not-named cells.
  void PickedEdgeReadout_data() {
    QTest::addColumn<int>("edge");
    QTest::addColumn<QList<int>>("taken");
    QTest::addColumn<QString>("unnamed");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("tokened") << 6 << QList<int>{6} << ""
                             << QStringList{"picked edge\tedge:6", "edge length\t30.0000 mm", "radius\t2",
                                            "takes\t1 edge"};
    QTest::newRow("untokened, with its like edges")
        << 7 << QList<int>{7} << ""
        << QStringList{"picked edge\t", "edge length\t12.4500 mm", "radius\t2", "takes\t1 edge",
                       "range\t12.35 to 12.55 mm"};
    QTest::newRow("three taken") << 1 << QList<int>{1, 2, 4} << ""
                                 << QStringList{"picked edge\t", "edge length\t25.0000 mm", "radius\t2",
                                                "takes\t3 edges", "range\t24.90 to 25.10 mm"};
    QTest::newRow("a drawn edge the part does not name")
        << -1 << QList<int>{} << "silhouette" << QStringList{"picked\tsilhouette", "edge\t-", "takes\t-"};
    QTest::newRow("number zero is none") << 0 << QList<int>{} << "" << QStringList{};
    QTest::newRow("an edge the part lacks") << 99 << QList<int>{99} << "" << QStringList{};
  }
  void PickedEdgeReadout() {
    QFETCH(int, edge);
    QFETCH(QList<int>, taken);
    QFETCH(QString, unnamed);
    QFETCH(QStringList, said);
    MainWindow window;
    window.subshapes = MeasureEdges();
    window.subshapes << MeasureEdge(7, "Line", 12.45, "");
    window.selection().pickedEdge = edge;
    window.selection().pickedEdges = taken;
    window.measure().unnamedEdgeKind = unnamed;
    window.measure().roundingRadiusText = "2";
    QCOMPARE(window.measure().PickedEdgeSaid(), said);
  }
};

KESK_TEST(MainWindowMeasureTest)
#include "MainWindowMeasureTest.moc"
