#include "KeskTest.h"
#include "StandinBoxes.h"
#include "InfoLineTrail.h"

#include "BodiesTestKit.h"
#include "engine/Engine.h"
#include "forms/FeatureForm.h"
#include "forms/KindForm.h"
#include "forms/KindTable.h"
#include "window/part/HandChainFamily.h"
#include "window/MainWindow.h"
#include "window/modelling/BodiesFamily.h"
#include "window/modelling/MoveFamily.h"
#include "window/part/TasksFamily.h"
#include "window/chrome/ToolRowsFamily.h"

#include <QDockWidget>
#include <QEvent>
#include <QJsonArray>
#include <QListWidget>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include <array>

namespace {

const QJsonObject kFeatureBlock{{"name", "block"},
                                {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}};

PartSubshape FeatureFace(const QString& geometry, const std::array<double, 3>& centre,
                         const std::array<double, 3>& axis, bool hasAxis = true, const QString& kind = "face") {
  PartSubshape face;
  face.kind = kind;
  face.geometry = geometry;
  face.centreMm = centre;
  face.axis = axis;
  face.hasAxis = hasAxis;
  return face;
}

FeatureForm* FeatureFormShown(MainWindow& w) {
  return w.tasks().taskPanel ? qobject_cast<FeatureForm*>(w.tasks().taskPanel->widget()) : nullptr;
}

QStringList FeatureFormKinds(FeatureForm* form) {
  QStringList kinds;
  auto* list = form->findChild<QListWidget*>();
  for (int i = 0; list && i < list->count(); ++i) kinds << list->item(i)->text();
  return kinds;
}

// The requests the stand-in took from the first part.node on, their ops alone; a
// preview of a candidate spec is "part.preview spec".
QStringList FeatureOpsSinceWrap(const QString& log) {
  QStringList ops;
  bool seen = false;
  for (const QJsonObject& request : BodiesKit::Requests(log)) {
    QString op = request.value("op").toString();
    seen = seen || op == QLatin1String("part.node");
    if (!seen) continue;
    if (request.contains("spec")) op += QStringLiteral(" spec");
    ops << op;
  }
  return ops;
}


}  // namespace

class MainWindowFeaturesTest : public QObject {
  Q_OBJECT

 private slots:
  // A press before the kinds are read opens the form once they are: the tool row's
  // Hole button reaches the form through the window's services.
  void FirstPressWaitsForTheKinds() {
    QTemporaryDir folder;
    MainWindow w;
    QVERIFY(BodiesKit::OpenPart(w, folder, kFeatureBlock));
    QTRY_VERIFY_WITH_TIMEOUT(!w.partInHand.lastAnswer.isEmpty(), 60000);
    // Whatever read the open started, the table is unread again at the press.
    KindTable::Shared().stage = KindTable::NotRead;
    w.toolRows().lastRefusedAct.clear();
    w.toolRows().ToolRowCommand("Hole");
    QCOMPARE(w.lastMessage, QString("Loading shapes..."));
    QCOMPARE(w.toolRows().lastRefusedAct, QString());
    QVERIFY(!FeatureFormShown(w));
    QTRY_VERIFY_WITH_TIMEOUT(FeatureFormShown(w), 60000);
    FeatureForm* form = FeatureFormShown(w);
    QCOMPARE(form->windowTitle(), QString("Hole"));
    QCOMPARE(form->Place().mode, KindFormPlace::Feature);
    QVERIFY(form->Form());
    QCOMPARE(form->Form()->Kind(), QString("hole"));
  }

  // Which names are feature buttons, through the service the tool row asks.
  void FeatureNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("feature");
    QTest::newRow("Hole") << "Hole" << true;
    QTest::newRow("Rib") << "Rib" << true;
    QTest::newRow("Circular Pattern") << "Circular Pattern" << true;
    QTest::newRow("All Features") << "All Features" << true;
    QTest::newRow("Variable Fillet") << "Variable Fillet" << true;
    QTest::newRow("spec kind hole") << "hole" << false;
    QTest::newRow("all features in small letters") << "all features" << false;
    QTest::newRow("Fillet") << "Fillet" << false;
    QTest::newRow("empty") << "" << false;
  }
  void FeatureNames() {
    QFETCH(QString, name);
    QFETCH(bool, feature);
    MainWindow w;
    QString why = "kept";
    QCOMPARE(w.toolRows().CallService("IsFeatureName", {name}, why), feature);
    QCOMPARE(why, feature ? QString("kept") : QString());
  }

  // A feature needs a live part session that holds a part; the tool row says why not
  // under the feature's act.
  void RefusedWithoutAPart_data() {
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("said");
    const QString notEditable = "Part is not editable. Use Part > Editing > Open.";
    QTest::newRow("no session") << "none" << notEditable;
    QTest::newRow("session holds no part") << "empty" << notEditable;
    QTest::newRow("session ended with a reason") << "ended" << "the engine stopped: out of memory";
    QTest::newRow("session ended silently") << "silent" << notEditable;
  }
  void RefusedWithoutAPart() {
    QFETCH(QString, session);
    QFETCH(QString, said);
    MainWindow w;
    if (session != "none") {
      EngineSession* held = BodiesKit::ChildlessSession(w);
      if (session == "ended" || session == "silent") {
        held->alive = false;
        held->reason = session == "ended" ? "the engine stopped: out of memory" : QString();
      }
    }
    w.toolRows().ToolRowCommand("Boss");
    QCOMPARE(w.toolRows().lastRefusedAct, QString("Adding Boss to the part"));
    QCOMPARE(w.lastMessage, said);
    QVERIFY(!FeatureFormShown(w));
  }

  // The face a pick on the part places a hole on: a flat face whose plane holds the
  // point within 0.01 mm, the one whose centre is nearest, the first on a tie.
  void HoleFaceNear_data() {
    QTest::addColumn<QStringList>("faces");
    QTest::addColumn<QList<double>>("point");
    QTest::addColumn<int>("chosen");

    QTest::newRow("on the plane") << QStringList{"side", "top"} << QList<double>{3, 4, 5} << 1;
    QTest::newRow("0.01 off counts") << QStringList{"top"} << QList<double>{3, 4, 5.01} << 0;
    QTest::newRow("below by 0.01 counts") << QStringList{"top"} << QList<double>{3, 4, 4.99} << 0;
    QTest::newRow("farther off is no face") << QStringList{"top"} << QList<double>{3, 4, 5.02} << -1;
    QTest::newRow("on two planes, nearer centre") << QStringList{"top", "side"} << QList<double>{20, 5, 5} << 1;
    QTest::newRow("tie keeps the first") << QStringList{"top", "twin"} << QList<double>{0, 0, 5} << 0;
    QTest::newRow("curved faces are skipped") << QStringList{"cylinder"} << QList<double>{3, 4, 5} << -1;
    QTest::newRow("a plane without axis is skipped") << QStringList{"no axis", "top"} << QList<double>{3, 4, 5}
                                                     << 1;
    QTest::newRow("edges are skipped") << QStringList{"edge"} << QList<double>{3, 4, 5} << -1;
    QTest::newRow("no faces") << QStringList{} << QList<double>{0, 0, 0} << -1;
  }
  void HoleFaceNear() {
    QFETCH(QStringList, faces);
    QFETCH(QList<double>, point);
    QFETCH(int, chosen);
    const QMap<QString, PartSubshape> known{
        {"top", FeatureFace("Plane", {10, 5, 5}, {0, 0, 1})},
        {"twin", FeatureFace("Plane", {10, 5, 5}, {0, 0, -1})},
        {"side", FeatureFace("Plane", {20, 5, 2.5}, {1, 0, 0})},
        {"cylinder", FeatureFace("Cylinder", {3, 4, 5}, {0, 0, 1})},
        {"no axis", FeatureFace("Plane", {3, 4, 5}, {0, 0, 1}, false)},
        {"edge", FeatureFace("Plane", {3, 4, 5}, {0, 0, 1}, true, "edge")}};
    QList<PartSubshape> listed;
    for (const QString& face : faces) listed << known.value(face);
    QCOMPARE(BodiesFamily::HoleFaceNear(listed, {point[0], point[1], point[2]}), chosen);
  }

  // A pick on the part puts the flat face under it and the point on a hole's form; a
  // point on no flat face leaves the form as it was, and other forms take no picks.
  void HoleFormTakesThePick() {
    QTemporaryDir folder;
    KindTable::Shared().Read();
    QVERIFY(KindTable::Shared().WaitRead(20000));
    MainWindow w;
    QVERIFY(BodiesKit::OpenPart(w, folder, kFeatureBlock));
    QTRY_VERIFY_WITH_TIMEOUT(!w.partInHand.subshapes.isEmpty(), 60000);
    QString top;
    for (const PartSubshape& shape : w.partInHand.subshapes)
      if (shape.kind == "face" && shape.geometry == "Plane" && shape.hasAxis && shape.centreMm[2] == 5 &&
          shape.axis[2] == 1)
        top = shape.token;
    QVERIFY(!top.isEmpty());
    QString why;
    QVERIFY(w.bodies().AddFeature("Hole", why));
    FeatureForm* hole = FeatureFormShown(w);
    QVERIFY(hole);
    QVERIFY(!w.bodies().TakeHolePick(hole, {3, 4, 7}));
    QVERIFY(w.bodies().TakeHolePick(hole, {3.25, 4, 5.004}));
    const QJsonObject node = hole->Node(why);
    QVERIFY2(!node.isEmpty(), qPrintable(why));
    QCOMPARE(node.value("pointMm").toArray(), (QJsonArray{3.25, 4, 5}));
    QCOMPARE(hole->Form()->Place().pickedFace, top);

    QVERIFY(w.bodies().AddFeature("Boss", why));
    QVERIFY(FeatureFormShown(w) != hole);
    QVERIFY(!w.bodies().TakeHolePick(FeatureFormShown(w), {3, 4, 5}));
  }

  // "All Features" offers every kind a feature may be; a named feature offers its one.
  void FormsOfferTheirKinds() {
    QTemporaryDir folder;
    KindTable::Shared().Read();
    QVERIFY(KindTable::Shared().WaitRead(20000));
    MainWindow w;
    QVERIFY(BodiesKit::OpenPart(w, folder, kFeatureBlock));
    QTRY_VERIFY_WITH_TIMEOUT(!w.partInHand.lastAnswer.isEmpty(), 60000);
    QString why;
    QVERIFY(w.bodies().AddFeature("All Features", why));
    QVERIFY(FeatureFormShown(w));
    QCOMPARE(FeatureFormShown(w)->windowTitle(), QString("All Features"));
    QCOMPARE(FeatureFormKinds(FeatureFormShown(w)).size(), KindsFor(KindFormPlace::Feature).size());
    QVERIFY(KindsFor(KindFormPlace::Feature).size() > 1);
    QVERIFY(w.bodies().AddFeature("Variable Fillet", why));
    QCOMPARE(FeatureFormShown(w)->windowTitle(), QString("Variable Fillet"));
    QCOMPARE(FeatureFormShown(w)->Form()->Kind(), QString("fillet"));
  }

  // A hole applied on the part is wrapped around the solid on the part session; once
  // the spec and then the preview are back the sentence names the solids.
  void WrapSaysTheSolids_data() {
    QTest::addColumn<QByteArray>("solids");
    QTest::addColumn<QString>("counted");
    QTest::addColumn<QByteArray>("moved");
    QTest::newRow("one") << QByteArray("1") << "1 solid" << QByteArray();
    QTest::newRow("two") << QByteArray("2") << "2 solids" << QByteArray();
    QTest::newRow("four digits") << QByteArray("1234") << "1234 solids" << QByteArray();
    QTest::newRow("five digits") << QByteArray("10000") << "10,000 solids" << QByteArray();
    // Face names the new node moved are said after the solids.
    QTest::newRow("names moved") << QByteArray("1")
                                 << "1 solid. 2 face names moved under the new node: face1 to solid.of:face1; "
                                    "face2 to solid.of:face2"
                                 << QByteArray("2");
  }
  void WrapSaysTheSolids() {
    // Pins the placeholder box's exact record, which this test is about.
    const StandinBoxes boxes;
    QFETCH(QByteArray, solids);
    QFETCH(QString, counted);
    QFETCH(QByteArray, moved);
    BodiesKit::Env rolesMoved("KESK_STANDIN_ROLES_MOVED", moved);
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    BodiesKit::Env logged("KESK_STANDIN_LOG", log.toUtf8());
    BodiesKit::Env count("KESK_STANDIN_WRAP_SOLIDS", solids);
    KindTable::Shared().Read();
    QVERIFY(KindTable::Shared().WaitRead(20000));
    MainWindow w;
    QVERIFY(BodiesKit::OpenPart(w, folder, kFeatureBlock));
    QTRY_VERIFY_WITH_TIMEOUT(!w.partInHand.lastAnswer.isEmpty(), 60000);
    QString why;
    QVERIFY(w.bodies().AddFeature("Hole", why));
    FeatureForm* form = FeatureFormShown(w);
    QVERIFY(form);
    QVERIFY2(form->Form()->Set("pointMm", "10, 5, 5", why), qPrintable(why));
    const QJsonObject node = form->Node(why);
    QVERIFY2(!node.isEmpty(), qPrintable(why));
    const QString row = form->Said();
    QVERIFY(!row.isEmpty());
    InfoLineTrail trail(&w);
    QVERIFY2(form->Press(why), qPrintable(why));
    const QString sentence = QString("%1: 1000 mm\u00B3 in %2").arg(row, counted);
    QTRY_VERIFY2_WITH_TIMEOUT(trail.said.contains(sentence), qPrintable(trail.said.join(" | ")), 60000);

    const QList<QJsonObject> wraps = BodiesKit::RequestsOf(log, "part.node");
    QCOMPARE(wraps.size(), 1);
    QCOMPARE(wraps[0], (QJsonObject{{"op", "part.node"}, {"how", "wrap"}, {"address", "solid"}, {"node", node}}));
    // The spec is asked after the wrap's answer, the part's own preview after the spec's.
    const QStringList ops = FeatureOpsSinceWrap(log);
    const qsizetype spec = ops.indexOf("part.spec");
    QVERIFY2(spec > 0, qPrintable(ops.join(", ")));
    QVERIFY2(ops.indexOf("part.preview", spec) > spec, qPrintable(ops.join(", ")));
  }

  // A wrap the session refuses is said with its reason, and the part stays as it was.
  void RefusedWrapIsSaid() {
    QTemporaryDir folder;
    BodiesKit::Env refuse("KESK_STANDIN_WRAP_REFUSE", "the hole misses the part");
    MainWindow w;
    QVERIFY(BodiesKit::OpenPart(w, folder, kFeatureBlock));
    QTRY_VERIFY_WITH_TIMEOUT(!w.partInHand.lastAnswer.isEmpty(), 60000);
    const QJsonObject before = w.partInHand.lastAnswer;
    QString why;
    QVERIFY(w.placing().WrapFeature(QJsonObject{{"kind", "shell"}, {"of", QJsonObject{{"kind", "$here"}}}}, "Shell", why));
    QTRY_COMPARE_WITH_TIMEOUT(w.handChain().handRefusal, QString("the hole misses the part"), 60000);
    QVERIFY(BodiesKit::Settled(w));
    QCOMPARE(w.partInHand.lastAnswer, before);
  }

  // An ended session takes no wrap.
  void WrapNeedsALiveSession() {
    MainWindow w;
    QString why;
    QVERIFY(!w.placing().WrapFeature(QJsonObject{{"kind", "shell"}}, "Shell", why));
    QCOMPARE(why, QString("Part cannot be edited. Use Part > Editing > Open."));
    BodiesKit::ChildlessSession(w)->alive = false;
    why.clear();
    QVERIFY(!w.placing().WrapFeature(QJsonObject{{"kind", "shell"}}, "Shell", why));
    QCOMPARE(why, QString("Part cannot be edited. Use Part > Editing > Open."));
  }
};

KESK_TEST(MainWindowFeaturesTest)
#include "MainWindowFeaturesTest.moc"
