#include "KeskTest.h"

#include "engine/Engine.h"
#include "window/MainWindow.h"

#include <QJsonObject>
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

}  // namespace

// The faces a spec node left: one question per spec, kept, asked again when the spec moved.
class MainWindowNodeFacesTest : public QObject {
  Q_OBJECT

 private slots:
  // Two choices on one spec run the engine once; a failed answer is kept for its spec.
  void oneRunPerSpecAndAFailureKept() {
    MainWindow window;
    window.partSpec = NodeFacesTestSpec(10);
    window.LightFacesOfNode("solid.a");
    QVERIFY(window.nodeFacesAsking);
    QCOMPARE(window.nodeFacesAskedFor, MainWindow::SpecBytes(window.partSpec));
    window.LightFacesOfNode("solid.b");
    QCOMPARE(window.nodeFacesRuns, 1);
    QCOMPARE(window.heldNode, QStringLiteral("solid.b"));

    const EngineReply failed = NodeFacesTestFailed();
    window.TookNodeFaces(failed, MainWindow::SpecBytes(window.partSpec));
    QVERIFY(!window.nodeFacesAsking);
    QCOMPARE(window.nodeFacesWhy, failed.sentence());
    QVERIFY(window.nodeSaid.endsWith(failed.sentence()));
    window.LightFacesOfNode("solid.a");
    QCOMPARE(window.nodeFacesRuns, 1);
    QVERIFY(window.nodeSaid.endsWith(failed.sentence()));

    // Another spec asks again.
    window.partSpec = NodeFacesTestSpec(12);
    window.LightFacesOfNode("solid.a");
    QCOMPARE(window.nodeFacesRuns, 2);
  }

  // The spec changed while the question was out: the answer asks again for the held node.
  void specChangedMidRun() {
    MainWindow window;
    window.partSpec = NodeFacesTestSpec(10);
    window.LightFacesOfNode("solid.a");
    const QByteArray first = window.nodeFacesAskedFor;
    window.partSpec = NodeFacesTestSpec(11);
    window.TookNodeFaces(NodeFacesTestFailed(), first);
    QVERIFY(window.nodeFacesAsking);
    QCOMPARE(window.nodeFacesAskedFor, MainWindow::SpecBytes(window.partSpec));
    QCOMPARE(window.nodeFacesRuns, 2);
  }

  // After an edit that took the held node away it is said to be gone, and nothing runs.
  void heldNodeGoneAfterAnEdit() {
    MainWindow window;
    window.partSpec = NodeFacesTestSpec(10);
    window.heldNode = "solid.c";
    window.RefreshNodeSaid();
    QCOMPARE(window.nodeSaid, QStringLiteral("solid.c  is no longer in the tree after the edit"));
    QCOMPARE(window.nodeFacesRuns, 0);
    QCOMPARE(window.heldNode, QStringLiteral("solid.c"));
  }
};

KESK_TEST(MainWindowNodeFacesTest)
#include "MainWindowNodeFacesTest.moc"
