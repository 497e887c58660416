#include "KeskTest.h"

#include "engine/Engine.h"
#include "engine/EngineSession.h"
#include "viewport/ViewportWidget.h"

#include <QDir>
#include <QJsonArray>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Asks once and waits for the answer.
EngineSession::Answer AskAndWait(EngineSession* session, const QJsonObject& request) {
  EngineSession::Answer heard;
  bool came = false;
  session->Ask(request, [&](const EngineSession::Answer& answer) {
    heard = answer;
    came = true;
  });
  if (!QTest::qWaitFor([&] { return came; }, 20000))
    qWarning("no answer to %s", qPrintable(request.value("op").toString()));
  return heard;
}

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
    QVERIFY(AskAndWait(session, {{"op", "part.load"}, {"spec", QJsonObject{{"name", "cube"}}}}).done);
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
                     "the whole as 4 solids of 8000 mm3"));
    QCOMPARE(view.Parts()[3].atMm, (Vec3{75, 0, 0}));
  }
};

KESK_TEST(ViewportSessionPreviewTest)
#include "ViewportSessionPreviewTest.moc"
