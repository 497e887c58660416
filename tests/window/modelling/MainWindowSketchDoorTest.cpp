#include "KeskTest.h"
#include "SketchTestKit.h"

#include "sketch/SketchPanel.h"
#include "window/part/PartSessionFamily.h"
#include "window/modelling/SketchFamily.h"

#include <QDockWidget>
#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

const QJsonObject kDoorCube{{"name", "cube"},
                            {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 20, 20}}}}};

// A window with the cube in hand on a live part session, face 6 (its top) picked.
bool DoorCubeInHand(MainWindow& w, const QTemporaryDir& dir) {
  const QString path = dir.filePath("cube.cadspec.json");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(QJsonDocument(kDoorCube).toJson());
  file.close();
  QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
  w.partSession().HandmakePart(path);
  if (!loaded.wait(120000) || w.subshapes.isEmpty()) return false;
  w.viewport->LightFace(6);
  return w.viewport->LitFace() == 6;
}

// The logged requests with that op, in order.
QList<QJsonObject> DoorAsked(const QString& log, const QString& op) {
  QList<QJsonObject> out;
  for (const QJsonObject& request : SketchLogged(log))
    if (request.value("op").toString() == op) out.append(request);
  return out;
}

}  // namespace

class MainWindowSketchDoorTest : public QObject {
  Q_OBJECT

 private slots:
  // The part session opens the sketch on the face and answers its frame; the sketch
  // session is opened on its own XY plane, and solves send only what it lacks.
  void FaceSketchRoad() {
    QTemporaryDir dir;
    const QString log = dir.filePath("requests.log");
    SketchEnv logged("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow w;
    QVERIFY(DoorCubeInHand(w, dir));
    const QString token = TokenOfFace(w.subshapes, 6);
    QString why;
    QVERIFY2(w.sketch().SketchOnPickedFace(why), qPrintable(why));
    QVERIFY(!w.sketch().SketchOpen());
    QTRY_VERIFY_WITH_TIMEOUT(w.sketch().SketchOpen(), 60000);
    QCOMPARE(DoorAsked(log, "part.sketch").first(),
             (QJsonObject{{"op", "part.sketch"}, {"how", "open"}, {"face", token}, {"sketch", "Sketch1"}}));
    const SketchDoc& doc = w.viewport->SketchNow();
    QVERIFY(doc.onFace);
    QCOMPARE(QString::fromStdString(doc.faceToken), token);
    QCOMPARE(doc.frame.originMm, (Vec3{10, 10, 20}));
    QCOMPARE(doc.frame.normal, (Vec3{0, 0, 1}));
    QCOMPARE(w.lastMessage, QStringLiteral("Sketch1 on Face 6: origin 10, 10, 20 mm, which is this sketch's own 0, "
                                           "0; normal 0, 0, 1, turned [0,0,0] deg"));
    QCOMPARE(w.sketch().sketchPanel->WantedName(), QStringLiteral("Sketch1"));
    QVERIFY(!w.sketch().sketchDock->isHidden());
    QTRY_COMPARE_WITH_TIMEOUT(DoorAsked(log, "sketch.open").size(), 1, 60000);
    QCOMPARE(DoorAsked(log, "sketch.open").first(),
             (QJsonObject{{"op", "sketch.open"}, {"sketch", "Sketch1"}, {"plane", "XY"}}));

    // A line with a constraint: add first, constrain after the add was done.
    w.viewport->SketchNow().AddLine(SketchPointMm{0, 0}, SketchPointMm{8, 0});
    w.viewport->SketchNow().AddConstraint(SketchConstraint{"", "Horizontal", {SketchRef{1, SketchAt::Whole}}});
    QVERIFY2(w.sketch().SolveSketch(why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(!w.sketch().sketchSolving, 60000);
    QStringList ops = SketchLoggedOps(log);
    QCOMPARE(ops.mid(ops.indexOf("sketch.open")), (QStringList{"sketch.open", "sketch.add", "sketch.constrain"}));
    QCOMPARE(DoorAsked(log, "sketch.add").first().value("entities").toArray().size(), 1);
    QCOMPARE(QString::fromStdString(w.viewport->SketchNow().constraints[0].name), QStringLiteral("c1"));
    QCOMPARE(w.lastMessage, QStringLiteral("The solver left 3 degrees of freedom"));
    QCOMPARE(w.sketch().sketchSessionIds, (QSet<int>{1}));
    QCOMPARE(w.sketch().sketchSessionEntities.size(), 1);

    // Nothing new: a bare solve.
    QVERIFY(w.sketch().SolveSketch(why));
    QTRY_VERIFY_WITH_TIMEOUT(!w.sketch().sketchSolving, 60000);
    QCOMPARE(SketchLogged(log).last(), (QJsonObject{{"op", "sketch.solve"}, {"sketch", "Sketch1"}}));

    // A pad of the face sketch goes to the part session with the session's entities.
    QVERIFY2(w.sketch().PadPickedSketch("pad", 5, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(!w.sketch().featureRunning, 60000);
    QCOMPARE(w.sketch().featureMade, QStringLiteral("pad 5 mm deep: 0 mm\u00B3 in 1 solid, 6 faces, 1 node"));
    QVERIFY(!w.sketch().SketchOpen());
    QVERIFY(!w.sketch().sketchSession);
    // The pad asks with the session's entities; the sketch is closed on the part after it.
    QTRY_COMPARE_WITH_TIMEOUT(DoorAsked(log, "part.sketch").size(), 3, 60000);
    const QList<QJsonObject> asked = DoorAsked(log, "part.sketch");
    QCOMPARE(asked[1].value("how").toString(), QStringLiteral("pad"));
    QCOMPARE(asked[1].value("depthMm").toDouble(), 5.0);
    QCOMPARE(asked[1].value("entities").toArray().size(), 1);
    QCOMPARE(asked[2], (QJsonObject{{"op", "part.sketch"}, {"how", "close"}, {"sketch", "Sketch1"}}));
  }

  // The sketch session solves what it holds: a 71.32 mm line on the face given a 60 mm
  // dimension comes back 60 mm long, and a later change of that dimension moves it again.
  void SessionSolvesTheDimensions() {
    QTemporaryDir dir;
    MainWindow w;
    QVERIFY(DoorCubeInHand(w, dir));
    QString why;
    QVERIFY2(w.sketch().SketchOnPickedFace(why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(w.sketch().SketchOpen(), 60000);
    SketchDoc& doc = w.viewport->SketchNow();
    doc.AddLine(SketchPointMm{0, 0}, SketchPointMm{71.32, 0});
    w.viewport->SetSketchPicks({1});
    QVERIFY2(w.sketch().SketchConstrain("", 60, why), qPrintable(why));
    QVERIFY2(w.sketch().SolveSketch(why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(!w.sketch().sketchSolving, 60000);
    QVERIFY2(w.sketch().sketchSolverNote.isEmpty(), qPrintable(w.sketch().sketchSolverNote));
    const auto length = [&w] {
      const SketchEntity* line = w.viewport->SketchNow().Find(1);
      return std::hypot(line->to.u - line->from.u, line->to.v - line->from.v);
    };
    QVERIFY2(std::fabs(length() - 60) < 1e-6, qPrintable(QString::number(length(), 'g', 12)));
    QCOMPARE(w.viewport->SketchNow().constraints[0].name, std::string("c1"));
    QVERIFY2(w.sketch().SetSketchFigure(0, 45, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(!w.sketch().sketchSolving, 60000);
    QVERIFY2(std::fabs(length() - 45) < 1e-6, qPrintable(QString::number(length(), 'g', 12)));
  }

  // An answer without the four vectors places nothing and greys On Face with its reason.
  void AnswerWithoutTheNormalPlacesNothing() {
    QTemporaryDir dir;
    SketchEnv noNormal("KESK_STANDIN_SKETCH_NO_NORMAL", "1");
    MainWindow w;
    QVERIFY(DoorCubeInHand(w, dir));
    QString why;
    QVERIFY(w.sketch().SketchOnPickedFace(why));
    const QString sentence =
        "the part session answered without the four vectors a canvas stands on, so no sketch was placed";
    QTRY_COMPARE_WITH_TIMEOUT(w.sketch().sketchFaceRefusal, sentence, 60000);
    QCOMPARE(w.sketch().sketchFaceRefused, TokenOfFace(w.subshapes, 6));
    QVERIFY(!w.sketch().SketchOpen());
    QVERIFY(!w.sketch().sketchSession);
  }

  // A refused add leaves its ids out of what the session holds, so they go again.
  void RefusedAddIsSentAgain() {
    QTemporaryDir dir;
    const QString log = dir.filePath("requests.log");
    SketchEnv logged("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow w;
    QVERIFY(DoorCubeInHand(w, dir));
    QString why;
    QVERIFY(w.sketch().SketchOnPickedFace(why));
    QTRY_VERIFY_WITH_TIMEOUT(w.sketch().SketchOpen(), 60000);
    {
      SketchEnv refuse("KESK_STANDIN_SKETCH_REFUSE_ADD", "1");
      // The session reads its switches when it starts: open it again under the switch.
      w.sketch().OpenSketchDoor("Sketch1");
      w.viewport->SketchNow().AddLine(SketchPointMm{0, 0}, SketchPointMm{8, 0});
      QVERIFY(w.sketch().SolveSketch(why));
      QTRY_VERIFY_WITH_TIMEOUT(!w.sketch().sketchSolving, 60000);
    }
    QVERIFY(w.sketch().sketchSolverNote.contains("refuse new geometry"));
    QVERIFY(w.sketch().sketchSessionIds.isEmpty());
    w.sketch().OpenSketchDoor("Sketch1");
    QVERIFY(w.sketch().SolveSketch(why));
    QTRY_VERIFY_WITH_TIMEOUT(!w.sketch().sketchSolving, 60000);
    const QList<QJsonObject> adds = DoorAsked(log, "sketch.add");
    QCOMPARE(adds.size(), 2);
    QCOMPARE(adds[0].value("entities"), adds[1].value("entities"));
    QCOMPARE(w.sketch().sketchSessionIds, (QSet<int>{1}));
  }

  // A second face sketch closes the first one's session; its waiting ask ends refused.
  void SecondFaceSketchEndsTheFirstsAsks() {
    QTemporaryDir dir;
    MainWindow w;
    QVERIFY(DoorCubeInHand(w, dir));
    QString why;
    {
      SketchEnv slow("KESK_STANDIN_ANSWER_MS", "60000");
      QVERIFY(w.sketch().SketchOnPickedFace(why));
      QTRY_VERIFY_WITH_TIMEOUT(w.sketch().SketchOpen(), 60000);
    }
    w.viewport->SketchNow().AddLine(SketchPointMm{0, 0}, SketchPointMm{8, 0});
    QVERIFY(w.sketch().SolveSketch(why));
    QVERIFY(w.sketch().sketchSolving);
    const QPointer<EngineSession> first = w.sketch().sketchSession;
    QVERIFY(w.sketch().SketchOnPickedFace(why));
    QTRY_VERIFY_WITH_TIMEOUT(w.sketch().sketchSession && w.sketch().sketchSession != first, 60000);
    QTRY_COMPARE(w.sketch().sketchSolverNote, QStringLiteral("this window closed the session while it was being asked"));
    QVERIFY(!w.sketch().sketchSolving);
  }
};

KESK_TEST(MainWindowSketchDoorTest)
#include "MainWindowSketchDoorTest.moc"
