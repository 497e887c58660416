// The nodes of the part in hand on a context of their own with no window: a bare window
// holding a Properties tree and its dock, a part in hand of the test's own and a session
// that runs no child; what the family asks of the panels is counted.

#include "FamilyFakes.h"
#include "KeskTest.h"

#include "project/SpecNames.h"
#include "sheets/RelationsSheet.h"
#include "window/part/NodesContext.h"
#include "window/part/NodesFamily.h"
#include "window/PartOnSession.h"
#include "window/part/SelectionModel.h"

#include <QDockWidget>
#include <QJsonObject>
#include <QMainWindow>
#include <QPointer>
#include <QTreeWidget>
#include <QtTest>

namespace {

using FamilyFakes::SessionWithoutChild;

const QJsonObject kPad{{"kind", "pad"}, {"sketch", "base"}, {"heightMm", 10}};
const QJsonObject kSpec{
    {"name", "plate"},
    {"solid",
     QJsonObject{{"kind", "hole"}, {"face", "top"}, {"depthMm", 4}, {"diameterMm", 3}, {"of", kPad}}}};

class FakeNodesWindow final : public NodesContext {
 public:
  FakeNodesWindow() {
    dock = new QDockWidget(&host);
    dock->hide();
    tree = new QTreeWidget(dock);
    tree->setColumnCount(2);
    tree->addTopLevelItem(new QTreeWidgetItem(QStringList{"Kind", "hole"}));
    auto* editable = new QTreeWidgetItem(QStringList{"Depth", "4 mm"});
    editable->setFlags(editable->flags() | Qt::ItemIsEditable);
    tree->addTopLevelItem(editable);
    part.spec = kSpec;
  }

  QMainWindow host;
  QDockWidget* dock = nullptr;
  QTreeWidget* tree = nullptr;
  PartOnSession part;
  QPointer<EngineSession> session;
  QString openPath;
  bool showsFeature = false;
  QString specPath;  // the spec file behind the selection; empty refuses
  bool editorOpens = true;
  QString title;
  int details = 0;
  int toolRows = 0;
  int refusalsCleared = 0;
  QStringList lit;
  QStringList edited;
  QStringList infoLine;
  QStringList said;
  QString afterPreview;
  QStringList refused;
  QStringList tookRefusals;
  QStringList lengths;
  std::function<void(bool, double, const QString&)> lengthRead;

  QMainWindow& Host() override { return host; }
  void SayEngine(const QString& text, bool) override { said << text; }
  void SayRefused(const QString& what, const QString& reason) override { refused << what + ": " + reason; }
  void ShowOnInfoLine(const QString& text) override { infoLine << text; }
  EngineSession* Session() const override { return session; }
  PartOnSession& PartInHand() override { return part; }
  QString OpenPath() const override { return openPath; }
  QDockWidget* DetailsDock() const override { return dock; }
  QTreeWidget* PropertiesTree() const override { return tree; }
  bool PropertiesShowFeature() const override { return showsFeature; }
  void ShowHandDetails() override { ++details; }
  void NoteToolRow() override { ++toolRows; }
  void LightFacesOfNode(const QString& address) override { lit << address; }
  QString SpecPathForSelection(QString& why, QString& named) const override {
    if (specPath.isEmpty()) why = "nothing behind the selection";
    named = "the hole";
    return specPath;
  }
  bool EditSpecFile(const QString& path, const QString& why, QString& reason) override {
    edited << path + " for " + why;
    if (!editorOpens) reason = "the editor is busy";
    return editorOpens;
  }
  SpecEditor* TheSpecEditor() const override { return nullptr; }
  void ShowRelationsSheet(bool) override { FamilyFakes::Reached("the nodes", "the connections page"); }
  void LengthFromText(const QString& text, std::function<void(bool, double, const QString&)> then) override {
    lengths << text;
    lengthRead = std::move(then);
  }
  bool LoadCarriedSpec(const QJsonObject&, const QString&, QString&) override {
    FamilyFakes::Reached("the nodes", "a carried spec");
  }
  QString& HandStepTitle() override { return title; }
  void SayAfterPreview(const QString& sentence) override { afterPreview = sentence; }
  void ClearHandRefusal() override { ++refusalsCleared; }
  void TookHandRefusal(const QString& reason) override { tookRefusals << reason; }
  void TookHandAnswer(const QJsonObject&, bool) override {
    FamilyFakes::Reached("the nodes", "a hand answer");
  }
  void AskPartSpec(const std::function<void()>&) override { FamilyFakes::Reached("the nodes", "the spec"); }
  void AskPartPreview(const std::function<void()>&) override {
    FamilyFakes::Reached("the nodes", "a preview");
  }
};

QList<SelectionRef> SelectionOf(FakeNodesWindow& window) {
  return SelectionModel::For(&window.host)->Selection();
}

}  // namespace

class NodesFamilyTest : public QObject {
  Q_OBJECT

 private slots:
  // A node the part in hand holds is made the selection and edited in the first
  // editable Properties row, the Properties brought up; the spec file is not looked for.
  void aHeldNodeIsEditedInTheProperties() {
    FakeNodesWindow window;
    NodesFamily nodes(window);
    QString why = "stale";
    QVERIFY(nodes.EditNodeAt("solid.of", "pad", why));
    QCOMPARE(why, QString());
    QCOMPARE(window.part.nodeAddress, QString("solid.of"));
    QCOMPARE(SelectionOf(window), QList<SelectionRef>{SelectionRef::TreeItem("solid.of")});
    QCOMPARE(window.details, 1);
    QCOMPARE(window.toolRows, 1);
    QVERIFY(!window.dock->isHidden());
    QCOMPARE(window.tree->currentItem(), window.tree->topLevelItem(1));
    QCOMPARE(window.tree->currentColumn(), 1);
    QCOMPARE(window.infoLine, QStringList{QString("editing  Extrude1  in Properties")});
    QVERIFY(window.edited.isEmpty());
  }

  // A node elsewhere is opened in the spec file behind the selection, at the field that
  // search named; its refusals are the search's or the editor's, and nothing in hand moves.
  void aNodeElsewhereOpensItsSpecFile_data() {
    QTest::addColumn<QString>("specPath");
    QTest::addColumn<bool>("editorOpens");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("why");
    QTest::addColumn<QStringList>("edited");
    QTest::newRow("no spec file") << "" << true << false << "nothing behind the selection" << QStringList{};
    QTest::newRow("opened") << "/p/plate.json" << true << true << ""
                            << QStringList{"/p/plate.json for the hole"};
    QTest::newRow("the editor refuses") << "/p/plate.json" << false << false << "the editor is busy"
                                        << QStringList{"/p/plate.json for the hole"};
  }
  void aNodeElsewhereOpensItsSpecFile() {
    QFETCH(QString, specPath);
    QFETCH(bool, editorOpens);
    QFETCH(bool, opened);
    QFETCH(QString, why);
    QFETCH(QStringList, edited);
    FakeNodesWindow window;
    window.specPath = specPath;
    window.editorOpens = editorOpens;
    window.part.nodeAddress = "solid";
    NodesFamily nodes(window);
    QString reason;
    QCOMPARE(nodes.EditNodeAt("solid.a.b", "box", reason), opened);
    QCOMPARE(reason, why);
    QCOMPARE(window.edited, edited);
    QCOMPARE(window.part.nodeAddress, QString("solid"));
    QVERIFY(SelectionOf(window).isEmpty());
    QCOMPARE(window.details, 0);
    QCOMPARE(window.tree->currentItem(), nullptr);
  }

  // A node chosen becomes the one in hand, its faces lit and the panels following it;
  // the one already in hand while the Properties show it only has its faces lit again;
  // an address the part does not hold, or no part at all, changes nothing.
  void aChosenNodeIsShown() {
    FakeNodesWindow window;
    NodesFamily nodes(window);
    nodes.ShowNodeAt("solid.nowhere");
    window.part.spec = QJsonObject();
    nodes.ShowNodeAt("solid");
    window.part.spec = kSpec;
    QVERIFY(window.lit.isEmpty());
    QCOMPARE(window.details, 0);

    nodes.ShowNodeAt("solid.of");
    QCOMPARE(window.part.nodeAddress, QString("solid.of"));
    QCOMPARE(SelectionOf(window), QList<SelectionRef>{SelectionRef::TreeItem("solid.of")});
    QCOMPARE(window.lit, QStringList{"solid.of"});
    QCOMPARE(window.details, 1);
    QCOMPARE(window.toolRows, 1);

    window.showsFeature = true;
    nodes.ShowNodeAt("solid.of");
    QCOMPARE(window.lit, (QStringList{"solid.of", "solid.of"}));
    QCOMPARE(window.details, 1);
    QCOMPARE(window.toolRows, 1);

    nodes.ShowNodeAt("solid");
    QCOMPARE(window.part.nodeAddress, QString("solid"));
    QCOMPARE(SelectionOf(window), QList<SelectionRef>{SelectionRef::TreeItem("solid")});
    QCOMPARE(window.details, 2);
  }

  // Joints are asked for only with a connections page and a file open.
  void jointsNeedAPageAndAFileOpen_data() {
    QTest::addColumn<bool>("page");
    QTest::addColumn<QString>("why");
    QTest::newRow("no connections page") << false << "there is no connections page in this window";
    QTest::newRow("nothing open") << true << "No part open.";
  }
  void jointsNeedAPageAndAFileOpen() {
    QFETCH(bool, page);
    QFETCH(QString, why);
    FakeNodesWindow window;
    window.openPath = page ? QString() : QString("/tmp/plate.step");
    NodesFamily nodes(window);
    if (page) nodes.relationsSheet = new RelationsSheet(&window.host);
    QString said;
    QVERIFY(!nodes.ShowConnectionsOfWhatIsOpen(said));
    QCOMPARE(said, why);
    QVERIFY(window.said.isEmpty());
    if (page) QCOMPARE(nodes.relationsSheet->Asked(), QString());
  }

  // A field is set only on a live session; a length with a unit is read by the engine
  // first, and what it could not read is said under the field's address.
  void aFieldNeedsALiveSessionAndALengthItCanRead() {
    FakeNodesWindow window;
    NodesFamily nodes(window);
    QString why;
    QVERIFY(!nodes.SetPartField("solid.depthMm", "5", why));
    QCOMPARE(why, QString("No part open."));
    window.session = SessionWithoutChild(&window.host, false, "the kernel went away");
    QVERIFY(!nodes.SetPartField("solid.depthMm", "5", why));
    QCOMPARE(why, QString("the kernel went away"));

    window.session = SessionWithoutChild(&window.host, true);
    QVERIFY(nodes.SetPartField("solid.depthMm", "1 in", why));
    QCOMPARE(window.lengths, QStringList{"1 in"});
    QCOMPARE(window.part.spec, kSpec);
    window.lengthRead(false, 0, "\"1 in\" is not a length.");
    QCOMPARE(window.refused, QStringList{"Setting solid.depthMm: \"1 in\" is not a length."});
    QCOMPARE(window.refusalsCleared, 0);
  }

  // A plain value goes to the session, the step titled by the field and the value
  // trimmed; the spec in hand is dropped until the session hands it back. The session's
  // refusal is taken only while it is still the one in hand.
  void aPlainValueIsSentToTheSessionInHand_data() {
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<bool>("took");
    QTest::newRow("the session in hand") << false << true;
    QTest::newRow("a session since replaced") << true << false;
  }
  void aPlainValueIsSentToTheSessionInHand() {
    QFETCH(bool, replaced);
    QFETCH(bool, took);
    FakeNodesWindow window;
    EngineSession* asked = SessionWithoutChild(&window.host, true);
    window.session = asked;
    NodesFamily nodes(window);
    QString why;
    QVERIFY(nodes.SetPartField("solid.depthMm", " 5 ", why));
    QCOMPARE(window.title, QString("Hole1 depth 5 mm"));
    QCOMPARE(window.refusalsCleared, 1);
    QVERIFY(window.part.spec.isEmpty());
    if (replaced) window.session = SessionWithoutChild(&window.host, true);
    asked->End("the kernel went away", false);
    QCOMPARE(window.tookRefusals, took ? QStringList{"the kernel went away"} : QStringList{});
  }
};

KESK_TEST(NodesFamilyTest)
#include "NodesFamilyTest.moc"
