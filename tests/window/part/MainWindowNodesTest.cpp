#include "KeskTest.h"

#include "project/OutlinerPanel.h"
#include "project/SpecEditor.h"
#include "project/SpecNames.h"
#include "sheets/RelationsSheet.h"
#include "window/MainWindow.h"
#include "window/part/NodesFamily.h"
#include "window/docks/SpecPageFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/part/SelectionModel.h"

#include "engine/Engine.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>

namespace {

const QJsonObject kNodesPad{{"kind", "pad"}, {"sketch", "base"}, {"heightMm", 10}};
const QJsonObject kNodesSpec{
    {"name", "plate"},
    {"solid", QJsonObject{{"kind", "hole"}, {"face", "top"}, {"depthMm", 4}, {"diameterMm", 3}, {"of", kNodesPad}}}};

// A window holding the spec as its part in hand, with Properties rows of which only the
// second can be edited.
void HoldNodesSpec(MainWindow& window) {
  window.partInHand.spec = kNodesSpec;
  window.partSpec = kNodesSpec;
  window.details->clear();
  window.details->addTopLevelItem(new QTreeWidgetItem(QStringList{"Kind", "hole"}));
  auto* editable = new QTreeWidgetItem(QStringList{"Depth", "4 mm"});
  editable->setFlags(editable->flags() | Qt::ItemIsEditable);
  window.details->addTopLevelItem(editable);
}

QList<SelectionRef> NodesSelection(MainWindow& window) {
  return SelectionModel::For(&window)->Selection();
}

}  // namespace

class MainWindowNodesTest : public QObject {
  Q_OBJECT

 private slots:
  // A node the part in hand holds is edited in the Properties, never in the spec editor.
  void EditsANodeOfThePartInHandInTheProperties() {
    MainWindow window;
    HoldNodesSpec(window);
    QString why = "stale";
    QVERIFY(window.nodes().EditNodeAt("solid.of", "pad", why));
    QCOMPARE(why, QString());
    QCOMPARE(window.partInHand.nodeAddress, QString("solid.of"));
    QCOMPARE(NodesSelection(window), QList<SelectionRef>{SelectionRef::TreeItem("solid.of")});
    QCOMPARE(window.details->currentItem(), window.details->topLevelItem(1));
    QCOMPARE(window.details->currentColumn(), 1);
    QCOMPARE(window.voice().infoLineSaid, QString("editing  Extrude1  in Properties"));
    QVERIFY(window.specPage().specEditor->path.isEmpty());
  }

  // A node the part in hand does not hold is looked for in a spec file; without one the
  // refusal is the one that search gave, and the Properties stay as they were.
  void ANodeElsewhereLeavesThePropertiesAlone() {
    MainWindow window;
    HoldNodesSpec(window);
    window.partInHand.nodeAddress = "solid";
    QString why;
    QVERIFY(!window.nodes().EditNodeAt("solid.a.b", "box", why));
    QCOMPARE(why, QString("No part selected. Select a part in the viewport or the Model Tree."));
    QCOMPARE(window.partInHand.nodeAddress, QString("solid"));
    QCOMPARE(window.details->currentItem(), nullptr);
    QVERIFY(NodesSelection(window).isEmpty());
  }

  // Choosing a node row makes it the node in hand and the selection; choosing it again
  // while the Properties show it changes nothing; an address the part does not hold, or
  // no part at all, is ignored.
  void ShowsAChosenNode() {
    MainWindow window;
    auto* tree = qobject_cast<OutlinerPanel*>(window.outliner);
    QVERIFY(tree);
    emit tree->NodeChosen("solid");
    QVERIFY(NodesSelection(window).isEmpty());

    HoldNodesSpec(window);
    emit tree->NodeChosen("solid.of");
    QCOMPARE(window.partInHand.nodeAddress, QString("solid.of"));
    QCOMPARE(NodesSelection(window), QList<SelectionRef>{SelectionRef::TreeItem("solid.of")});

    // The node already in hand while the Properties show it: its faces are lit again,
    // and the panels are not refreshed.
    window.detailsShowFeature = false;
    window.nodes().ShowNodeAt("solid.of");
    QVERIFY(!window.detailsShowFeature);
    QCOMPARE(NodesSelection(window), QList<SelectionRef>{SelectionRef::TreeItem("solid.of")});

    window.nodes().ShowNodeAt("solid.nowhere");
    QCOMPARE(window.partInHand.nodeAddress, QString("solid.of"));

    // Another node is made the one in hand, and the panels follow it.
    window.nodes().ShowNodeAt("solid");
    QCOMPARE(window.partInHand.nodeAddress, QString("solid"));
    QCOMPARE(NodesSelection(window), QList<SelectionRef>{SelectionRef::TreeItem("solid")});
    QVERIFY(window.detailsShowFeature);
  }

  // Joints asks the connections page about what is open, by its file name alone, and
  // brings the page forward; without a page or an open file it says why not.
  void JointsOfWhatIsOpen_data() {
    QTest::addColumn<bool>("page");
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("why");
    QTest::newRow("no connections page") << false << "/tmp/plate.step"
                                         << "there is no connections page in this window";
    QTest::newRow("nothing open") << true << "" << "No part open.";
    QTest::newRow("a part open") << true << "/tmp/parts/plate.step" << "";
  }
  void JointsOfWhatIsOpen() {
    QFETCH(bool, page);
    QFETCH(QString, open);
    QFETCH(QString, why);
    const KeskTest::Env log("KESK_STANDIN_RUN_LOG", "joints.log");
    const QString logPath = QDir(qEnvironmentVariable("KESK_HOME")).filePath("joints.log");
    QFile::remove(logPath);
    MainWindow window;
    QVERIFY(window.nodes().relationsSheet);
    if (!page) window.nodes().relationsSheet = nullptr;
    window.openPath = open;
    window.lastMessage = "before";
    QString said = "unchanged";
    QCOMPARE(window.nodes().ShowConnectionsOfWhatIsOpen(said), why.isEmpty());
    QCOMPARE(said, why);
    QCOMPARE(window.pages().RelationsSheetShowing(), why.isEmpty());
    QCOMPARE(window.lastMessage, why.isEmpty() ? QString("Reading joints of plate.step") : QString("before"));
    if (page) QCOMPARE(window.nodes().relationsSheet->Asked(), why.isEmpty() ? QString("plate.step") : QString());

    // The engine is asked its three questions about the name without its folder.
    QVERIFY(QTest::qWaitFor([] { return Engine::VerbsRunning() == 0; }, 20000));
    QList<QStringList> asked;
    QFile file(logPath);
    if (file.open(QIODevice::ReadOnly)) {
      for (const QByteArray& line : file.readAll().split('\n')) {
        QStringList args;
        for (const QJsonValue& arg : QJsonDocument::fromJson(line).object().value("args").toArray())
          args << arg.toString();
        args.removeAll(QStringLiteral("--json"));
        if (args.value(0) == QLatin1String("relate")) asked << args;
      }
    }
    std::sort(asked.begin(), asked.end());
    const QList<QStringList> questions{
        {"relate", "affects", "plate.step"}, {"relate", "list"}, {"relate", "needs", "plate.step"}};
    QCOMPARE(asked, why.isEmpty() ? questions : QList<QStringList>());
  }

};

KESK_TEST(MainWindowNodesTest)
#include "MainWindowNodesTest.moc"
