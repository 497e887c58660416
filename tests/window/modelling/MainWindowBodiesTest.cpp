/*
 * Tests how bodies are added to a part, placed, combined, or made from a sketch, from the request
 * sent to the state the window shows afterwards. Some tests open a part in a temporary folder,
 * wait for ProjectLoaded and read the requests back from a log. Others use a session without a
 * child or no session at all, where the refusal or the built node is checked at once. An accepted
 * edit empties partInHand.spec until the answer fills it again, so results are read after the
 * wait.
 */
#include "KeskTest.h"

#include "BodiesTestKit.h"
#include "forms/BodyNumbers.h"
#include "projectfiles/Sketch.h"
#include "viewport/ViewportWidget.h"
#include "window/part/HandChainFamily.h"
#include "window/MainWindow.h"
#include "window/modelling/BodiesFamily.h"
#include "window/part/SelectionModel.h"

#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// The cylinder's base is at z 5, the height of the box's top, with its axis on the box's corner.
// The solids touch without overlapping, so their volumes simply add up.
const QJsonObject kBodiesBox{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}};
const QJsonObject kBodiesCylinder{
    {"kind", "cylinder"}, {"radiusMm", 3}, {"heightMm", 8}, {"atMm", QJsonArray{0, 0, 5}}};

// Coordinates are u and v in the sketch's plane. Lines form a chain when they share a corner, so a
// drawing meant to be closed has to end on the numbers it began with.
SketchEntity BodiesLine(double u1, double v1, double u2, double v2) {
  SketchEntity line;
  line.kind = SketchEntityKind::Line;
  line.from = {u1, v1};
  line.to = {u2, v2};
  return line;
}

// A window with a session that has no child and a sketch open on plane with the lines.
void BodiesSketch(MainWindow& window, SketchPlane plane, const std::vector<SketchEntity>& lines) {
  // The session and the sketch must exist before the lines are put in, since they replace the
  // entities of the sketch now open.
  BodiesKit::ChildlessSession(window);
  window.viewport->StartSketch(plane);
  window.viewport->SketchNow().entities = lines;
}

}  // namespace

class MainWindowBodiesTest : public QObject {
  Q_OBJECT

 private slots:
  void AddSelectsTheNodeFoundAgain_data() {
    QTest::addColumn<QByteArray>("member");
    QTest::addColumn<QString>("inHand");
    QTest::addColumn<QList<SelectionRef>>("selected");
    // The add wraps the old solid: the box becomes solid.a and the cylinder solid.b, so the new
    // body is the one in hand and selected.
    QTest::newRow("kept as sent") << QByteArray() << "solid.b"
                                  << QList<SelectionRef>{SelectionRef::TreeItem("solid.b")};
    // With a member added, the node in the answer no longer equals the one sent and is not found
    // again. The hand then falls to solid.a and the selection to the whole body.
    QTest::newRow("changed by the engine")
        << QByteArray("filled") << "solid.a" << QList<SelectionRef>{SelectionRef::Body("block")};
  }

  void AddSelectsTheNodeFoundAgain() {
    QFETCH(QByteArray, member);
    QFETCH(QString, inHand);
    QFETCH(QList<SelectionRef>, selected);
    QTemporaryDir folder;
    // The variables are set before the part is opened, so that a process started for it can
    // inherit them.
    BodiesKit::Env log("KESK_STANDIN_LOG", folder.filePath("requests.log").toUtf8());
    BodiesKit::Env add("KESK_STANDIN_ADD_MEMBER", member);
    MainWindow window;
    QVERIFY(BodiesKit::OpenPart(window, folder, QJsonObject{{"name", "block"}, {"solid", kBodiesBox}}));
    SelectionModel::For(&window)->Apply(SelectionRef::Body("block"), SelectionModel::Pick::Replace);
    // Planted so that the check after the request proves an old refusal is cleared and does not
    // just happen to be empty.
    window.handChain().handRefusal = "an older refusal";

    window.bodies().AskPartAdd(kBodiesCylinder);
    // Until the answer the window holds no spec and no refusal.
    QCOMPARE(window.partInHand.spec, QJsonObject());
    QCOMPARE(window.handChain().handRefusal, QString());
    QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
    // The limit is two minutes in milliseconds; the wait ends as soon as the signal comes.
    QVERIFY(loaded.wait(120000));
    QCOMPARE(window.partInHand.nodeAddress, inHand);
    QCOMPARE(SelectionModel::For(&window)->Selection(), selected);
    const QList<QJsonObject> sent = BodiesKit::RequestsOf(folder.filePath("requests.log"), "part.node");
    // Compares the whole list, so a second request or an extra member in the first would fail.
    QCOMPARE(
        sent,
        (QList<QJsonObject>{QJsonObject{{"op", "part.node"}, {"how", "add"}, {"node", kBodiesCylinder}}}));
  }

  // After an edit the panels show the part as the session now measures it: the tree
  // heads with the part, not with "Nothing to show", and the mass rows hold its figures.
  void PanelsShowThePartAfterAnAdd() {
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(BodiesKit::OpenPart(window, folder, QJsonObject{{"name", "block"}, {"solid", kBodiesBox}}));
    QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
    window.bodies().AskPartAdd(kBodiesCylinder);
    QVERIFY(loaded.wait(120000));
    QTreeWidget* tree = window.outliner;
    QVERIFY(tree && tree->topLevelItemCount() > 0);
    QCOMPARE(tree->topLevelItem(0)->text(0), QString("block"));
    QStringList rows;
    // The iterator walks nested rows too, so a figure is found at whatever depth it sits.
    for (QTreeWidgetItemIterator it(window.details); *it; ++it)
      rows << (*it)->text(0) + "=" + (*it)->text(1);
    QVERIFY2(rows.contains("Solids=1"), qPrintable(rows.join(" | ")));
    // The box and the cylinder standing on its corner: 6 + 3 faces, 1000 + 72 pi mm3.
    QVERIFY2(rows.contains("Faces=9"), qPrintable(rows.join(" | ")));
    // 72 pi is about 226.2, and with the box's 1000 the total rounds to 1226.
    QVERIFY2(rows.contains("Volume=1226 mm³"), qPrintable(rows.join(" | ")));
    // The heading reads whole across both columns.
    const QList<QTreeWidgetItem*> headings = window.details->findItems("Mass Properties", Qt::MatchExactly);
    QCOMPARE(headings.size(), 1);
    QVERIFY(headings.first()->isFirstColumnSpanned());
  }

  // Kinds are matched as written; the numbers are checked before anything is sent.
  void PlaceBodyRefuses_data() {
    QTest::addColumn<QJsonObject>("node");
    QTest::addColumn<QString>("reason");
    QTest::newRow("capital kind") << QJsonObject{{"kind", "Box"}, {"sizeMm", QJsonArray{10, 10, 10}}}
                                  << WhyNoSuchKind("Box");
    // 0.005 mm is refused by the check on the members, although the kind itself is good.
    QTest::newRow("too small") << QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{0.005, 10, 10}}}
                               << WhyMembersRefused(
                                      QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{0.005, 10, 10}}});
    QTest::newRow("loft") << QJsonObject{{"kind", "loft"}} << WhyNumbersCannot("loft");
    QTest::newRow("gear") << QJsonObject{{"kind", "gear"}} << WhyNoSuchKind("gear");
  }

  void PlaceBodyRefuses() {
    QFETCH(QJsonObject, node);
    QFETCH(QString, reason);
    // Expected texts come from the same helpers as the form's, so an empty one would let a refusal
    // without a reason pass.
    QVERIFY(!reason.isEmpty());
    QTemporaryDir folder;
    BodiesKit::Env log("KESK_STANDIN_LOG", folder.filePath("requests.log").toUtf8());
    MainWindow window;
    QVERIFY(BodiesKit::OpenPart(window, folder, QJsonObject{{"name", "block"}, {"solid", kBodiesBox}}));
    QString why;
    QVERIFY(!window.bodies().PlaceBody(node, why));
    QCOMPARE(why, reason);
    // Lets the session come to rest before the log is read, so that a request sent late would
    // still show up in it.
    QVERIFY(BodiesKit::Settled(window));
    QCOMPARE(BodiesKit::RequestsOf(folder.filePath("requests.log"), "part.node"), QList<QJsonObject>());
  }

  void PlaceBodyWithoutProject() {
    MainWindow window;
    QString why;
    QVERIFY(!window.bodies().PlaceBody(kBodiesCylinder, why));
    QCOMPARE(why, QString("No project open. Use File > Open Project."));
  }

  // Arming checks the kind first and starts nothing for a kind it refuses.
  void ArmingRefusesKinds_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // The two rows differ in kind of refusal: a tube is known but needs more than arming can give,
    // while a gear is not known at all.
    QTest::newRow("tube") << "tube" << WhyKindNeedsMore("tube");
    QTest::newRow("gear") << "gear" << WhyNoSuchKind("gear");
  }

  void ArmingRefusesKinds() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QVERIFY(!reason.isEmpty());
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(window.viewport);
    // A root is set so that the refusal comes from the kind and not from having no project open.
    window.projectRoot = folder.path();
    QString why;
    QVERIFY(!window.bodies().ArmBodyPlacement(kind, why));
    QCOMPARE(why, reason);
    QVERIFY(!window.session);
  }

  // The numbers form checks the session before the kind: an empty part is started.
  void NumbersFormStartsThePartThenRefusesLoft() {
    QTemporaryDir folder;
    MainWindow window;
    window.projectRoot = folder.path();
    QString why;
    // An empty object means the form does not open, and the reason is left in why.
    QCOMPARE(window.bodies().BodyDialogOpensOn("loft", why), QJsonObject());
    QCOMPARE(why, WhyNumbersCannot("loft"));
    // The refused kind does not undo the start: the session made on the way stays.
    QVERIFY(window.session);
    QCOMPARE(window.bodies().BodyDialogSaid("loft"), QStringList{"refused\t" + WhyNumbersCannot("loft")});
  }

  void NumbersFormShowsTheReasonAndKeepsTheNumbers() {
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(BodiesKit::OpenPart(window, folder, QJsonObject{{"name", "block"}, {"solid", kBodiesBox}}));
    QList<QStringList> shown;
    // Takes the place of running the form: true accepts its numbers, false puts it away. The first
    // run enters 0.001 mm, which is refused, so the form comes up again. The second run must
    // return false, or the same refused number would bring it back without end.
    window.bodies().runBodyNumbers = [&shown](BodyNumbers* form) {
      shown.append(form->Said());
      if (shown.size() == 1) {
        for (const BodyNumbers::Row& row : form->rows)
          if (row.member == "sizeMm" && row.index == 0) row.box->setValue(0.001);
        return true;
      }
      return false;
    };
    window.bodies().PlaceBodyDialog("box");
    QCOMPARE(shown.size(), 2);
    // The second form opens with the refused 0.001 and not with the size it first offered, so the
    // user can correct it.
    QCOMPARE(shown.at(1).first(), QString("sizeMm[0]\t0.001 mm"));
    QVERIFY(BodiesKit::Settled(window));
  }

  void DropRefusals() {
    MainWindow window;
    QString why;
    QVERIFY(!window.bodies().DropBodyOn("Cut", why));
    QCOMPARE(why, QString("No part open."));
    BodiesKit::ChildlessSession(window);
    window.partInHand.spec =
        QJsonObject{{"name", "block"},
                    {"solid", QJsonObject{{"kind", "fuse"}, {"a", kBodiesBox}, {"b", kBodiesCylinder}}}};
    // The body in hand is combined with solid.a, so with solid.a itself in hand there is no second
    // body to name.
    window.partInHand.nodeAddress = "solid.a";
    QVERIFY(!window.bodies().DropBodyOn("Cut", why));
    QCOMPARE(why, QString("that request was not sent: Combine: select two bodies."));
    window.partInHand.nodeAddress = "solid.b";
    QVERIFY(window.bodies().DropBodyOn("Cut", why));
    // The session has no child to answer, so the spec stays empty, which shows that the request
    // was taken.
    QCOMPARE(window.partInHand.spec, QJsonObject());
  }

  void DropSendsTheTwoBodies() {
    QTemporaryDir folder;
    BodiesKit::Env log("KESK_STANDIN_LOG", folder.filePath("requests.log").toUtf8());
    MainWindow window;
    QVERIFY(BodiesKit::OpenPart(
        window, folder,
        QJsonObject{{"name", "block"},
                    {"solid", QJsonObject{{"kind", "fuse"}, {"a", kBodiesBox}, {"b", kBodiesCylinder}}}}));
    window.partInHand.nodeAddress = "solid.b";
    QString why;
    QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
    // The kind is given in capitals and sent in lower case, unlike PlaceBody, which refuses "Box".
    QVERIFY(window.bodies().DropBodyOn("XOR", why));
    QVERIFY(loaded.wait(120000));
    QCOMPARE(
        BodiesKit::RequestsOf(folder.filePath("requests.log"), "part.node"),
        (QList<QJsonObject>{QJsonObject{
            {"op", "part.node"}, {"how", "drop"}, {"a", "solid.a"}, {"b", "solid.b"}, {"kind", "xor"}}}));
    QCOMPARE(window.partInHand.spec.value("solid").toObject().value("kind").toString(), QString("xor"));
    // The hand moves from solid.b, the body dropped, to solid.a.
    QCOMPARE(window.partInHand.nodeAddress, QString("solid.a"));
  }

  void SketchRefusals_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("plane");
    QTest::addColumn<std::vector<SketchEntity>>("lines");
    QTest::addColumn<QString>("reason");
    // Closed, with its third corner at u -1, so it fails a revolve on the corner and on nothing
    // earlier.
    const std::vector<SketchEntity> triangle{BodiesLine(0, 0, 10, 0), BodiesLine(10, 0, -1, 8),
                                             BodiesLine(-1, 8, 0, 0)};
    QTest::newRow("corner left of the axis")
        << "revolve" << int(SketchPlane::XZ) << triangle
        << "needs  every corner at u nought or over, and corner 3 is left of the axis";
    // The chain runs from (0, 0) to (10, 8) through (10, 0), and those two outer corners are the
    // loose ends. The capital in the kind is accepted here.
    QTest::newRow("open chain") << "Revolve" << int(SketchPlane::XZ)
                                << std::vector<SketchEntity>{BodiesLine(0, 0, 10, 0),
                                                             BodiesLine(10, 0, 10, 8)}
                                << "needs  a closed chain, and this drawing leaves 2 ends loose";
    // The same triangle also has a corner left of the axis, but the plane is what gets named, so
    // the plane is checked before the corners.
    QTest::newRow("revolve off XZ") << "revolve" << int(SketchPlane::YZ) << triangle
                                    << "needs  a sketch on XZ, and this one is on YZ";
    QTest::newRow("no lines") << "sweep" << int(SketchPlane::XY) << std::vector<SketchEntity>{}
                              << "needs  lines in the drawing, and this one holds none";
    // Three lines meet at (0, 0), where a chain allows two.
    QTest::newRow("fork") << "sweep" << int(SketchPlane::XY)
                          << std::vector<SketchEntity>{BodiesLine(0, 0, 10, 0), BodiesLine(0, 0, 0, 10),
                                                       BodiesLine(0, 0, -10, 0)}
                          << "needs  one chain of lines, and this drawing forks at 1 corner";
    // From (0, 0) the chain reaches (10, 0) and stops; the line from 20 to 30 shares no corner
    // with it and is the 1 counted.
    QTest::newRow("apart")
        << "sweep" << int(SketchPlane::XY)
        << std::vector<SketchEntity>{BodiesLine(0, 0, 10, 0), BodiesLine(20, 0, 30, 0)}
        << "needs  one chain of lines, and this drawing holds 1 line the chain from its first "
           "corner does not reach";
    QTest::newRow("not a sketch kind") << "box" << int(SketchPlane::XY) << triangle << WhyNoSuchKind("box");
  }

  void SketchRefusals() {
    QFETCH(QString, kind);
    QFETCH(int, plane);
    QFETCH(std::vector<SketchEntity>, lines);
    QFETCH(QString, reason);
    MainWindow window;
    QVERIFY(window.viewport);
    BodiesSketch(window, SketchPlane(plane), lines);
    QCOMPARE(window.bodies().WhySketchCannotMake(kind), reason);
    QString why;
    // Building the node must refuse for the very reason the check gives, and hand back an empty
    // object, so the two cannot drift apart.
    QCOMPARE(window.bodies().NodeFromSketch(kind, why), QJsonObject());
    QCOMPARE(why, reason);
  }

  void SketchRefusalsWithoutSession() {
    MainWindow window;
    QCOMPARE(window.bodies().WhySketchCannotMake("sweep"),
             QString("no part is open for editing in this window"));
    // With a session in place the missing sketch is the next thing named, which fixes the order of
    // the two checks.
    BodiesKit::ChildlessSession(window);
    QCOMPARE(window.bodies().WhySketchCannotMake("sweep"), QString("needs  a sketch open"));
  }

  void SketchNodes_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<std::vector<SketchEntity>>("lines");
    QTest::addColumn<QJsonObject>("node");
    // A sweep takes an open chain. Its path gets a third coordinate of 0 on XY, and the radius of
    // 10 is supplied by the code, since the drawing holds none.
    QTest::newRow("sweep of a line") << "sweep" << std::vector<SketchEntity>{BodiesLine(0, 0, 30, 0)}
                                     << QJsonObject{
                                            {"kind", "sweep"},
                                            {"pathMm", QJsonArray{QJsonArray{0, 0, 0}, QJsonArray{30, 0, 0}}},
                                            {"radiusMm", 10}};
    // Four lines give five points: the first corner is repeated at the end, which is what closes
    // the path.
    QTest::newRow("sweep of a square")
        << "Sweep"
        << std::vector<SketchEntity>{BodiesLine(0, 0, 10, 0), BodiesLine(10, 0, 10, 10),
                                     BodiesLine(10, 10, 0, 10), BodiesLine(0, 10, 0, 0)}
        << QJsonObject{{"kind", "sweep"},
                       {"pathMm", QJsonArray{QJsonArray{0, 0, 0}, QJsonArray{10, 0, 0}, QJsonArray{10, 10, 0},
                                             QJsonArray{0, 10, 0}, QJsonArray{0, 0, 0}}},
                       {"radiusMm", 10}};
  }

  void SketchNodes() {
    QFETCH(QString, kind);
    QFETCH(std::vector<SketchEntity>, lines);
    QFETCH(QJsonObject, node);
    MainWindow window;
    BodiesSketch(window, SketchPlane::XY, lines);
    QString why;
    QCOMPARE(window.bodies().NodeFromSketch(kind, why), node);
    // Success leaves the reason empty, so a caller can tell it from a refusal.
    QCOMPARE(why, QString());
  }

  void RevolveNodeOnXZ() {
    MainWindow window;
    BodiesSketch(window, SketchPlane::XZ,
                 {BodiesLine(0, 0, 10, 0), BodiesLine(10, 0, 5, 8), BodiesLine(5, 8, 0, 0)});
    QString why;
    // The profile keeps plain u and v pairs and, unlike a sweep's path, does not repeat the first
    // corner: three lines give three points. The turn is a full 360 degrees about a base at the
    // origin.
    QCOMPARE(window.bodies().NodeFromSketch("revolve", why),
             (QJsonObject{{"kind", "revolve"},
                          {"profileMm", QJsonArray{QJsonArray{0, 0}, QJsonArray{10, 0}, QJsonArray{5, 8}}},
                          {"angleDeg", 360},
                          {"atMm", QJsonArray{0, 0, 0}}}));
  }

  void WherePlacedIsSaidAfterThePreview() {
    MainWindow window;
    // An older text is planted to show that the new one replaces it and is not added to it.
    window.handChain().sayAfterPreview = "older";
    window.bodies().SayWherePlaced(QJsonObject{{"kind", "cylinder"},
                                      {"radiusMm", 10},
                                      {"heightMm", 20},
                                      {"rotateDeg", QJsonArray{0, 0, 0}},
                                      {"atMm", QJsonArray{0, 0, 0}}});
    // Height is said before radius, and a rotation of zero is left out. Positions get two
    // decimals.
    QCOMPARE(window.handChain().sayAfterPreview,
             QString("cylinder height 20 mm, radius 10 mm placed at 0.00, 0.00, 0.00 "
                     "mm; its sizes are in Properties"));
    window.bodies().SayWherePlaced(
        QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{40, 30.5, 20}}, {"atMm", QJsonArray{1.5, 0, 0}}});
    // Sizes are written as short as they go, 40 and 30.5, while the position 1.5 is filled out to
    // 1.50.
    QCOMPARE(window.handChain().sayAfterPreview,
             QString("box 40 x 30.5 x 20 mm placed at 1.50, 0.00, 0.00 mm; its sizes are in Properties"));
  }
};

KESK_TEST(MainWindowBodiesTest)
#include "MainWindowBodiesTest.moc"
