/*
 * Drives a live part session of the engine and checks that what it answers can be read, shown and
 * put into words by the viewport code. The session tests share one path: point the project root at
 * a temporary folder, open a session, load a spec, ask for a preview, then stop the session and
 * clear the root. Preview and subshape answers pass through the readers into a ViewportWidget, or
 * straight into the HandModelling report functions. The last test instead runs the engine as one
 * process per command and draws the pattern file it leaves behind.
 */
#include "KeskTest.h"
#include "StandinBoxes.h"
#include "../engine/EngineTestSupport.h"

#include "engine/Engine.h"
#include "engine/EngineSession.h"
#include "viewport/HandModelling.h"
#include "viewport/ViewportWidget.h"

#include <QDir>
#include <QJsonArray>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <map>

namespace {

using EngineTestSupport::AskAndWait;

// A plate 112 x 78 x 10 mm with a round hole through it, drawn as a sketch and padded.
QJsonObject PreviewEdgesPlate(double holeRadiusMm) {
  // 56 and 39 are half of 112 and 78, so the hole sits mid-plate, and even the 18.6167 mm radius
  // used below stays inside the 39 mm half width.
  const QJsonArray entities = EngineTestSupport::PlateWithHoleEntities(112, 78, {56, 39}, holeRadiusMm);
  return QJsonObject{{"kind", "pad"}, {"heightMm", 10}, {"sketch", QJsonObject{{"entities", entities}}}};
}

}  // namespace

// The part session's preview and subshapes, read as the window reads them and shown in
// the view, and the stand-in's pattern record drawn.
class ViewportSessionPreviewTest : public QObject {
  Q_OBJECT

 private slots:
  // Every drawn edge of a part is found on its kernel edge, a hole's rim and a fillet's
  // arc whole: a rim of which only a few segments were found lit those alone, a short
  // edge, while Properties gave the whole rim's length.
  void eachDrawnEdgeLiesWholeOnItsKernelEdge_data() {
    // Each row is a whole solid spec, placed unchanged under "solid" in part.load. Each must yield
    // at least two edges that are not lines, since the test ends by demanding that many.
    QTest::addColumn<QJsonObject>("solid");
    QTest::newRow("plate with a small hole") << PreviewEdgesPlate(6);
    QTest::newRow("plate with a large hole") << PreviewEdgesPlate(18.6167);
    QTest::newRow("rounded box") << QJsonObject{
        {"kind", "fillet"},
        {"radiusMm", 3},
        {"edges", QJsonArray{1, 2}},
        {"of", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{40, 20, 10}}}}};
    QTest::newRow("cylinder") << QJsonObject{{"kind", "cylinder"}, {"radiusMm", 25}, {"heightMm", 12}};
  }
  void eachDrawnEdgeLiesWholeOnItsKernelEdge() {
    QFETCH(QJsonObject, solid);
    QTemporaryDir folder;
    Engine::SetProjectRoot(folder.path());
    // Declared after the folder, so it is destroyed first, while the temporary directory still
    // exists.
    QObject owner;
    EngineSession* session = Engine::OpenSession(&owner, {"cad", "part", "--session"});
    QVERIFY(session->alive);
    const EngineSession::Answer loaded =
        AskAndWait(session, {{"op", "part.load"}, {"spec", QJsonObject{{"name", "plate"}, {"solid", solid}}}});
    QVERIFY2(loaded.done, qPrintable(loaded.reason));
    const EngineSession::Answer preview = AskAndWait(session, {{"op", "part.preview"}});
    QVERIFY2(preview.done, qPrintable(preview.reason));
    QList<PartFaceRun> runs;
    QString reason;
    QVERIFY2(ReadPartFaceRuns(preview.answer.value("byFace").toArray(), preview.answer.value("triangles").toInt(),
                              runs, reason),
             qPrintable(reason));
    const EngineSession::Answer subshapes = AskAndWait(session, {{"op", "part.subshapes"}});
    QVERIFY(subshapes.done);
    QList<PartSubshape> listed;
    QVERIFY(ReadPartSubshapes(subshapes.answer.value("listed").toArray(), listed));
    ViewportWidget view;
    QVERIFY2(view.ShowPreview(preview.answer.value("file").toString(), "plate", runs, reason), qPrintable(reason));
    view.SetPartEdges(listed);
    // The three answers are already held in local values and in the view, so nothing after this
    // needs the engine.
    session->Stop();
    Engine::SetProjectRoot(QString());

    const MeshEdges& drawn = view.Parts().front().edges;
    // The two lists run in parallel: entry i is the kernel edge number of segment i, and only a
    // number above 0 counts as a match.
    QCOMPARE(view.EdgeOfSegment().size(), drawn.edges.size());
    std::map<int, double> lengthOf;
    for (size_t i = 0; i < drawn.edges.size(); ++i) {
      const MeshEdge& segment = drawn.edges[i];
      const int number = view.EdgeOfSegment()[i];
      // Flat segments are left out altogether. A sharp one must have an edge, while one that is
      // neither may go unmatched but still adds its length when it has a number.
      if (segment.flat) continue;
      if (segment.sharp)
        QVERIFY2(number > 0, qPrintable(QString("the crease from %1, %2, %3 is on no kernel edge")
                                          .arg(drawn.End0(segment).x)
                                          .arg(drawn.End0(segment).y)
                                          .arg(drawn.End0(segment).z)));
      if (number > 0) lengthOf[number] += (drawn.End1(segment) - drawn.End0(segment)).length();
    }
    int edges = 0;
    for (const PartSubshape& s : listed) {
      // Straight edges are not measured here; their creases are covered only by the check in the
      // loop above.
      if (s.kind != "edge" || s.geometry == "Line") continue;
      ++edges;
      // The chords of a rim are a little shorter than the rim itself.
      const double found = lengthOf[s.index];
      // A circle cut into 10 equal chords keeps about 98.4% of its length and passes, while 9
      // chords keep about 97.98% and fail. The tight upper bound catches segments credited to the
      // wrong edge.
      QVERIFY2(found > s.sizeMm * 0.98 && found < s.sizeMm * 1.0001,
               qPrintable(QString("%1: %2 mm of segments found on it").arg(s.token).arg(found)));
    }
    // Without this, a listing with no curved edges would pass with nothing measured.
    QVERIFY(edges >= 2);
  }

  void aBoxFromThePartSessionIsShownAndItsEdgesMatched() {
    QTemporaryDir folder;
    Engine::SetProjectRoot(folder.path());
    QObject owner;
    EngineSession* session = Engine::OpenSession(&owner, {"cad", "part", "--session"});
    QVERIFY(session->alive);
    const QJsonObject cube{{"kind", "box"}, {"sizeMm", QJsonArray{1, 1, 1}}};
    QVERIFY(AskAndWait(session, {{"op", "part.load"}, {"spec", QJsonObject{{"name", "cube"}, {"solid", cube}}}}).done);
    const EngineSession::Answer preview = AskAndWait(session, {{"op", "part.preview"}});
    QVERIFY2(preview.done, qPrintable(preview.reason));
    // Six square sides of two triangles each; the face runs below must split the same 12 into six
    // pairs.
    QCOMPARE(preview.answer.value("triangles").toInt(), 12);
    QList<PartFaceRun> runs;
    QString reason;
    QVERIFY2(ReadPartFaceRuns(preview.answer.value("byFace").toArray(), 12, runs, reason),
             qPrintable(reason));
    QCOMPARE(runs.size(), 6);
    for (const PartFaceRun& run : runs) QCOMPARE(run.count, 2);
    const QString stl = preview.answer.value("file").toString();
    QCOMPARE(QFileInfo(stl).dir().absolutePath(), QDir(folder.path()).absolutePath());

    const EngineSession::Answer subshapes = AskAndWait(session, {{"op", "part.subshapes"}});
    QVERIFY(subshapes.done);
    QList<PartSubshape> listed;
    QVERIFY(ReadPartSubshapes(subshapes.answer.value("listed").toArray(), listed));
    int faces = 0, edges = 0, vertices = 0;
    for (const PartSubshape& s : listed) {
      faces += s.kind == "face";
      edges += s.kind == "edge";
      vertices += s.kind == "vertex";
      // Reading the token back must give the index listed beside it, so the two ways of naming a
      // subshape agree.
      PartSubshape fromToken;
      QVERIFY(SubshapeOfToken(s.token, fromToken));
      QCOMPARE(fromToken.index, s.index);
    }
    // Subshapes are counted once for the solid, not once per face: a corner shared by three sides
    // is still one of 8.
    QCOMPARE(faces, 6);
    QCOMPARE(edges, 12);
    QCOMPARE(vertices, 8);

    ViewportWidget view;
    QVERIFY2(view.ShowPreview(stl, "cube", runs, reason), qPrintable(reason));
    view.SetPartEdges(listed);
    // Twelve triangles have 18 distinct sides, 12 box edges and 6 face diagonals, so a count of 12
    // fits the box edges with no diagonal among them.
    QCOMPARE(view.SegmentsMatched(), 12);
    session->Stop();
    Engine::SetProjectRoot(QString());
  }

  // A direct face edit sent through the part session, its preview put into words.
  void aDirectEditIsPreviewedAndWorded() {
    // Pins the placeholder box's exact record, which this test is about.
    const StandinBoxes boxes;
    QTemporaryDir folder;
    Engine::SetProjectRoot(folder.path());
    QObject owner;
    EngineSession* session = Engine::OpenSession(&owner, {"cad", "part", "--session"});
    const QJsonObject box{{"kind", "box"}, {"sizeMm", QJsonArray{10, 20, 30}}};
    QVERIFY(AskAndWait(session, {{"op", "part.load"}, {"spec", QJsonObject{{"name", "block"}, {"solid", box}}}}).done);
    HandModelling::DirectAsk ask;
    ask.kind = "moveface";
    ask.faces = {"face:f6"};
    ask.moveMm = {0, 0, 2.5};
    const EngineSession::Answer edited = AskAndWait(session, HandModelling::DirectEdit(ask));
    QVERIFY2(edited.done, qPrintable(edited.reason));
    // The edit wraps the loaded solid: the original box must sit untouched under "of".
    QCOMPARE(edited.answer.value("spec").toObject().value("solid").toObject().value("of").toObject(), box);
    const EngineSession::Answer preview = AskAndWait(session, {{"op", "part.preview"}});
    QVERIFY2(preview.done, qPrintable(preview.reason));
    // Both volumes are 10 x 20 x 30 = 6000, so the 2.5 mm move shows in the wording alone; this
    // pins the text, not the geometry.
    QCOMPARE(HandModelling::DirectReport(preview.answer),
             QString("Moved 1 face along its normal: 2.5 mm.\nVolume 6000 mm³ before, 6000 mm³ after.\n"
                     "Preview volume: 6000 mm³. Apply keeps this shape."));
    session->Stop();
    Engine::SetProjectRoot(QString());
  }

  // A preview carries its volume and the reports of its rounded edges and booleans,
  // which the precision tool puts into words.
  void aPreviewReportsItsEdgesAndBooleans() {
    // Pins the placeholder box's exact record, which this test is about.
    const StandinBoxes boxes;
    QTemporaryDir folder;
    Engine::SetProjectRoot(folder.path());
    QObject owner;
    EngineSession* session = Engine::OpenSession(&owner, {"cad", "part", "--session"});
    // The size stands on the fuse itself, and the 6000 mm³ expected below is its product. The two
    // edge tokens are what the report counts as "2 edges selected".
    const QJsonObject spec{
        {"name", "plate"},
        {"solid", QJsonObject{{"kind", "fuse"},
                              {"sizeMm", QJsonArray{10, 20, 30}},
                              {"a", QJsonObject{{"kind", "fillet"}, {"edges", QJsonArray{"edge:e1", "edge:e2"}}}}}}};
    QVERIFY(AskAndWait(session, {{"op", "part.load"}, {"spec", spec}}).done);
    const EngineSession::Answer preview = AskAndWait(session, {{"op", "part.preview"}});
    QVERIFY2(preview.done, qPrintable(preview.reason));
    QCOMPARE(preview.answer.value("volumeMm3").toDouble(), 6000.0);
    // Only fragments are compared, which leaves the tolerance's value free.
    const QString said = HandModelling::PrecisionReport(preview.answer);
    QVERIFY2(said.contains("fillet: 2 edges selected."), qPrintable(said));
    QVERIFY2(said.contains("fuse: tolerance "), qPrintable(said));
    QVERIFY2(said.contains("; 0 found."), qPrintable(said));
    session->Stop();
    Engine::SetProjectRoot(QString());
  }

  void theStandinsPatternRecordIsDrawn() {
    QTemporaryDir folder;
    // True only when the process ends within 30 seconds with exit code 0. A failed start also
    // gives false, so the two successful runs below are what give the refusals after them their
    // meaning.
    auto run = [&](const QStringList& args) {
      QProcess engine;
      engine.setWorkingDirectory(folder.path());
      engine.start(QString(KESK_BIN_DIR) + "/Engine/kesk", args);
      return engine.waitForFinished(30000) && engine.exitCode() == 0;
    };
    QVERIFY(run({"standin", "write-part", "peg", "10", "10", "20"}));
    QVERIFY(run({"standin", "write-pattern", "pegs", "peg", "linear", "4", "25"}));
    // An unknown layout and a name that climbs out of the working folder must both be refused.
    QVERIFY(!run({"standin", "write-pattern", "pegs", "peg", "spiral", "4", "25"}));
    QVERIFY(!run({"standin", "write-pattern", "../pegs", "peg", "linear", "4", "25"}));
    QFile file(folder.filePath("pegs.cadpattern.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    ViewportWidget view;
    QString reason;
    QVERIFY(view.ShowPattern(QJsonDocument::fromJson(file.readAll()).object(), folder.path(), reason));
    // The reason text is filled on success too. Four pegs of 10 x 10 x 20 mm make 4 x 2000 = 8000
    // mm³.
    QCOMPARE(reason,
             QString("pegs: 4 linear copies, 4 drawn from the seed's mesh, 0 not drawn; the kernel measured "
                     "the whole as 4 solids of 8000 mm³"));
    // The first copy stands at the origin, so the fourth is three steps of 25 mm along x.
    QCOMPARE(view.Parts()[3].atMm, (Vec3{75, 0, 0}));
  }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in a source file,
// not a header.
KESK_TEST(ViewportSessionPreviewTest)
#include "ViewportSessionPreviewTest.moc"
