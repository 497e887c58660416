/*
 * Adds a cylinder to an open part that holds a box, then checks which node the window has in hand
 * and what is selected once the project has loaded. The data rows vary KESK_STANDIN_ADD_MEMBER,
 * which is set before the window is built, and the request log shows what was sent.
 */
#include "KeskTest.h"

#include "BodiesTestKit.h"
#include "window/MainWindow.h"
#include "window/SelectionModel.h"

#include <QJsonArray>
#include <QTest>

namespace {

const QJsonObject kBodiesBox{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}};
const QJsonObject kBodiesCylinder{{"kind", "cylinder"}, {"radiusMm", 3}, {"heightMm", 8}, {"atMm", QJsonArray{0, 0, 5}}};

}  // namespace

class MainWindowBodiesTest : public QObject {
  Q_OBJECT

 private slots:
  void AddSelectsTheNodeFoundAgain_data() {
    QTest::addColumn<QByteArray>("member");
    QTest::addColumn<QString>("inHand");
    QTest::addColumn<QList<SelectionRef>>("selected");
    QTest::newRow("kept as sent") << QByteArray() << "solid.b"
                                  << QList<SelectionRef>{SelectionRef::TreeItem("solid.b")};
    // Here solid.a is in hand instead of solid.b, and the selection stays on the body picked
    // before the add.
    QTest::newRow("changed by the engine") << QByteArray("filled") << "solid.a"
                                           << QList<SelectionRef>{SelectionRef::Body("block")};
  }

  void AddSelectsTheNodeFoundAgain() {
    QFETCH(QByteArray, member);
    QFETCH(QString, inHand);
    QFETCH(QList<SelectionRef>, selected);
    QTemporaryDir folder;
    BodiesKit::Env log("KESK_STANDIN_LOG", folder.filePath("requests.log").toUtf8());
    BodiesKit::Env add("KESK_STANDIN_ADD_MEMBER", member);
    MainWindow window;
    QVERIFY(BodiesKit::OpenPart(window, folder, QJsonObject{{"name", "block"}, {"solid", kBodiesBox}}));
    SelectionModel::For(&window)->Apply(SelectionRef::Body("block"), SelectionModel::Pick::Replace);
    // A stale refusal is planted so that the empty one checked below proves the add cleared it.
    window.handRefusal = "an older refusal";

    window.AskPartAdd(kBodiesCylinder);
    // Until the answer the window holds no spec and no refusal.
    QCOMPARE(window.partInHand.spec, QJsonObject());
    QCOMPARE(window.handRefusal, QString());
    // The spy starts after the request, so ProjectLoaded has to come from the event loop that wait
    // runs, not from inside AskPartAdd.
    QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
    QVERIFY(loaded.wait(20000));
    QCOMPARE(window.partInHand.nodeAddress, inHand);
    QCOMPARE(SelectionModel::For(&window)->Selection(), selected);
    const QList<QJsonObject> sent = BodiesKit::RequestsOf(folder.filePath("requests.log"), "part.node");
    QCOMPARE(sent, (QList<QJsonObject>{QJsonObject{{"op", "part.node"}, {"how", "add"}, {"node", kBodiesCylinder}}}));
  }
};

KESK_TEST(MainWindowBodiesTest)
#include "MainWindowBodiesTest.moc"
