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

namespace {

using EngineTestSupport::AskAndWait;

}  // namespace

// The part session's preview and subshapes, read as the window reads them and shown in
// the view, and the stand-in's pattern record drawn.
class ViewportSessionPreviewTest : public QObject {
  Q_OBJECT

 private slots:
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
      PartSubshape fromToken;
      QVERIFY(SubshapeOfToken(s.token, fromToken));
      QCOMPARE(fromToken.index, s.index);
    }
    QCOMPARE(faces, 6);
    QCOMPARE(edges, 12);
    QCOMPARE(vertices, 8);

    ViewportWidget view;
    QVERIFY2(view.ShowPreview(stl, "cube", runs, reason), qPrintable(reason));
    view.SetPartEdges(listed);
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
    QCOMPARE(edited.answer.value("spec").toObject().value("solid").toObject().value("of").toObject(), box);
    const EngineSession::Answer preview = AskAndWait(session, {{"op", "part.preview"}});
    QVERIFY2(preview.done, qPrintable(preview.reason));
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
    const QJsonObject spec{
        {"name", "plate"},
        {"solid", QJsonObject{{"kind", "fuse"},
                              {"sizeMm", QJsonArray{10, 20, 30}},
                              {"a", QJsonObject{{"kind", "fillet"}, {"edges", QJsonArray{"edge:e1", "edge:e2"}}}}}}};
    QVERIFY(AskAndWait(session, {{"op", "part.load"}, {"spec", spec}}).done);
    const EngineSession::Answer preview = AskAndWait(session, {{"op", "part.preview"}});
    QVERIFY2(preview.done, qPrintable(preview.reason));
    QCOMPARE(preview.answer.value("volumeMm3").toDouble(), 6000.0);
    const QString said = HandModelling::PrecisionReport(preview.answer);
    QVERIFY2(said.contains("fillet: 2 edges selected."), qPrintable(said));
    QVERIFY2(said.contains("fuse: tolerance "), qPrintable(said));
    QVERIFY2(said.contains("; 0 found."), qPrintable(said));
    session->Stop();
    Engine::SetProjectRoot(QString());
  }

  void theStandinsPatternRecordIsDrawn() {
    QTemporaryDir folder;
    auto run = [&](const QStringList& args) {
      QProcess engine;
      engine.setWorkingDirectory(folder.path());
      engine.start(QString(KESK_BIN_DIR) + "/Engine/kesk", args);
      return engine.waitForFinished(30000) && engine.exitCode() == 0;
    };
    QVERIFY(run({"standin", "write-part", "peg", "10", "10", "20"}));
    QVERIFY(run({"standin", "write-pattern", "pegs", "peg", "linear", "4", "25"}));
    QVERIFY(!run({"standin", "write-pattern", "pegs", "peg", "spiral", "4", "25"}));
    QVERIFY(!run({"standin", "write-pattern", "../pegs", "peg", "linear", "4", "25"}));
    QFile file(folder.filePath("pegs.cadpattern.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    ViewportWidget view;
    QString reason;
    QVERIFY(view.ShowPattern(QJsonDocument::fromJson(file.readAll()).object(), folder.path(), reason));
    QCOMPARE(reason,
             QString("pegs: 4 linear copies, 4 drawn from the seed's mesh, 0 not drawn; the kernel measured "
                     "the whole as 4 solids of 8000 mm³"));
    QCOMPARE(view.Parts()[3].atMm, (Vec3{75, 0, 0}));
  }
};

KESK_TEST(ViewportSessionPreviewTest)
#include "ViewportSessionPreviewTest.moc"
