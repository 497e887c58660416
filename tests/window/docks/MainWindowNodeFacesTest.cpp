#include "KeskTest.h"

#include "engine/Engine.h"
#include "viewport/ViewportWidget.h"
#include "window/part/HandChainFamily.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/menus/EditMenuFamily.h"
#include "window/docks/PanelsFamily.h"
#include "partfacts/PartSession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTreeWidget>
#include <QtTest>

namespace {

QJsonObject NodeFacesTestSpec(double width) {
  return {{"solid", QJsonObject{{"kind", "union"},
                                {"a", QJsonObject{{"kind", "box"}, {"sizeMm", width}}},
                                {"b", QJsonObject{{"kind", "cylinder"}}}}}};
}

EngineReply NodeFacesTestFailed() {
  EngineReply reply;
  reply.ran = false;
  reply.reason = QStringLiteral("the kernel is not installed here");
  return reply;
}

// An answer that gives node solid.a the part's face 1.
EngineReply NodeFacesTestAnswer() {
  EngineReply reply;
  reply.ran = true;
  reply.exitCode = 0;
  const QJsonObject face{{"token", "face:Plane:100:0,0,5:0,0,1:-:3"}};
  reply.json = QJsonDocument(QJsonObject{
      {"nodes", QJsonArray{QJsonObject{{"address", "solid.a"}, {"kind", "box"}, {"faces", QJsonArray{face}}}}},
      {"unattributed", QJsonArray{}}});
  return reply;
}

PartSubshape NodeFacesTestFace() {
  PartSubshape face;
  SubshapeOfToken(QStringLiteral("face:Plane:100:0,0,5:0,0,1:-:3"), face);
  face.index = 1;
  return face;
}

}  // namespace

// The faces a spec node left: one question per spec, kept, asked again when the spec moved.
class MainWindowNodeFacesTest : public QObject {
  Q_OBJECT

 private slots:
  // Two choices on one spec run the engine once; a failed answer is kept for its spec.
  void oneRunPerSpecAndAFailureKept() {
    MainWindow window;
    window.partSpec = NodeFacesTestSpec(10);
    window.panels().LightFacesOfNode("solid.a");
    QVERIFY(window.panels().nodeFacesAsking);
    QCOMPARE(window.panels().nodeFacesAskedFor, HandChainFamily::SpecBytes(window.partSpec));
    window.panels().LightFacesOfNode("solid.b");
    QCOMPARE(window.panels().nodeFacesRuns, 1);
    QCOMPARE(window.panels().heldNode, QStringLiteral("solid.b"));

    const EngineReply failed = NodeFacesTestFailed();
    window.panels().TookNodeFaces(failed, HandChainFamily::SpecBytes(window.partSpec));
    QVERIFY(!window.panels().nodeFacesAsking);
    QCOMPARE(window.panels().nodeFacesWhy, failed.sentence());
    QVERIFY(window.voice().nodeSaid.endsWith(failed.sentence()));
    window.panels().LightFacesOfNode("solid.a");
    QCOMPARE(window.panels().nodeFacesRuns, 1);
    QVERIFY(window.voice().nodeSaid.endsWith(failed.sentence()));

    // Another spec asks again.
    window.partSpec = NodeFacesTestSpec(12);
    window.panels().LightFacesOfNode("solid.a");
    QCOMPARE(window.panels().nodeFacesRuns, 2);
  }

  // The spec changed while the question was out: the answer asks again for the held node.
  void specChangedMidRun() {
    MainWindow window;
    window.partSpec = NodeFacesTestSpec(10);
    window.panels().LightFacesOfNode("solid.a");
    const QByteArray first = window.panels().nodeFacesAskedFor;
    window.partSpec = NodeFacesTestSpec(11);
    window.panels().TookNodeFaces(NodeFacesTestFailed(), first);
    QVERIFY(window.panels().nodeFacesAsking);
    QCOMPARE(window.panels().nodeFacesAskedFor, HandChainFamily::SpecBytes(window.partSpec));
    QCOMPARE(window.panels().nodeFacesRuns, 2);
  }

  // The stand-in's answer states each node's area and the part's own figures, so the
  // sentence on a node gives the area its faces have.
  void theAnswerGivesTheNodesArea() {
    MainWindow window;
    window.partSpec = QJsonObject{{"name", "plate"},
                                  {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}};
    window.panels().LightFacesOfNode("solid");
    QTRY_VERIFY_WITH_TIMEOUT(!window.panels().nodeFacesAsking, 60000);
    QVERIFY2(window.panels().nodeFacesWhy.isEmpty(), qPrintable(window.panels().nodeFacesWhy));
    QVERIFY2(window.voice().nodeSaid.startsWith("Box1: 6 faces, 700.0 mm²;"), qPrintable(window.voice().nodeSaid));
    QCOMPARE(window.panels().facesByNode.solids, 1);
    QCOMPARE(window.panels().facesByNode.faces, 6);
    QCOMPARE(window.panels().facesByNode.areaMm2, 700.0);
  }

  // After an edit that took the held node away it is said to be gone, and nothing runs.
  void heldNodeGoneAfterAnEdit() {
    MainWindow window;
    window.partSpec = NodeFacesTestSpec(10);
    window.panels().heldNode = "solid.c";
    window.panels().RefreshNodeSaid();
    QCOMPARE(window.voice().nodeSaid, QStringLiteral("solid.c  is no longer in the tree after the edit"));
    QCOMPARE(window.panels().nodeFacesRuns, 0);
    QCOMPARE(window.panels().heldNode, QStringLiteral("solid.c"));
  }

  // Select None forgets the lit node: neither the answer still on its way nor the next
  // edit lights its faces again.
  void selectNoneForgetsTheHeldNode_data() {
    QTest::addColumn<bool>("answeredFirst");
    QTest::newRow("faces lit, then Select None") << true;
    QTest::newRow("Select None while the question is out") << false;
  }

  void selectNoneForgetsTheHeldNode() {
    QFETCH(bool, answeredFirst);
    MainWindow window;
    window.partSpec = NodeFacesTestSpec(10);
    window.subshapes = {NodeFacesTestFace()};
    window.viewport->TakeFaceRuns({{1, 0, 2}});
    window.panels().LightFacesOfNode("solid.a");
    const QByteArray asked = window.panels().nodeFacesAskedFor;
    if (answeredFirst) {
      window.panels().TookNodeFaces(NodeFacesTestAnswer(), asked);
      QCOMPARE(window.viewport->NodeFaces(), QList<int>{1});
    }
    window.editMenu().SelectNone();
    QVERIFY(window.panels().heldNode.isEmpty());
    QVERIFY(window.viewport->NodeFaces().isEmpty());
    QCOMPARE(window.voice().infoLineSaid, QStringLiteral("nothing selected"));
    if (!answeredFirst) window.panels().TookNodeFaces(NodeFacesTestAnswer(), asked);
    QVERIFY(window.viewport->NodeFaces().isEmpty());
    QCOMPARE(window.voice().infoLineSaid, QStringLiteral("nothing selected"));

    window.partSpec = NodeFacesTestSpec(11);
    window.panels().RefreshNodeSaid();
    QCOMPARE(window.panels().nodeFacesRuns, 1);
    QVERIFY(window.viewport->NodeFaces().isEmpty());
  }
};

KESK_TEST(MainWindowNodeFacesTest)
#include "MainWindowNodeFacesTest.moc"
