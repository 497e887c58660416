/*
 * Tests how a fillet or chamfer goes from picked edges to a request, a preview and a spoken
 * sentence, and how the precision tool for booleans and fillets opens, refuses and retries. A test
 * fills a window's part in hand and its edge picks, directly or by opening a part, then drives the
 * bodies family and reads back messages, panels and history. Tests of what is sent point
 * KESK_STANDIN_LOG at a file in a temporary folder and read the requests from it. The others use a
 * childless session or none, so they check only what the window decides by itself. Picks must be
 * set after the part is open, because the helpers look edges up in the loaded subshapes.
 */
#include "KeskTest.h"
#include "StandinBoxes.h"

#include "BodiesTestKit.h"
#include "common/FigureBox.h"
#include "common/Figures.h"
#include "window/part/HandChainFamily.h"
#include "window/MainWindow.h"
#include "window/modelling/BodiesFamily.h"
#include "window/modelling/MeasureFamily.h"
#include "window/part/SelectionFamily.h"
#include "window/part/StepsFamily.h"
#include "window/part/TasksFamily.h"

#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// The sides multiply to 20 x 10 x 5 = 1000 mm3, the volume the rebuilt block is expected to report
// further down.
const QJsonObject kRoundingSpec{{"name", "block"},
                                {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}};

// Gives an empty string both for an edge the part lacks and for one whose name was cleared, so
// callers ask only for edges known to be named.
QString RoundingToken(const MainWindow& window, int edge) {
  const PartSubshape* found = EdgeByIndex(window.partInHand.subshapes, edge);
  return found ? found->token : QString();
}

// Edges 1, 2 and 3 picked, edge 2 without a name.
void RoundingPicks(MainWindow& window) {
  // The single pick and the list are separate fields, and both have to be set here; after a
  // rounding the test checks that both were reset.
  window.selection().pickedEdge = 1;
  window.selection().pickedEdges = {1, 2, 3};
  // Kind is tested along with index, since a subshape of another kind may carry the same number.
  // The part must already be loaded, or there is no name to clear.
  for (PartSubshape& shape : window.partInHand.subshapes)
    if (shape.kind == "edge" && shape.index == 2) shape.token.clear();
}

// The mark stands where the solid being rounded goes. A part.node request carries it as it is,
// while a part.preview spec has the solid itself in that place.
QJsonObject RoundingHere() {
  return QJsonObject{{"kind", "$here"}};
}

// A part of two blocks fused, held on a session with no engine behind it, so that the
// precision tool opens on a boolean without a run.
void HoldTwoBlocksFused(MainWindow& window) {
  // A wait of 100 seconds keeps the delayed preview from starting while a test is still typing or
  // clicking.
  window.measure().previewToolDebounceMs = 100000;
  BodiesKit::ChildlessSession(window);
  // Both operands are the same box, told apart only by their keys; the second is the one the panel
  // lists as "Box 2" with the path "solid.b".
  window.partInHand.spec = QJsonObject{{"name", "block"},
                                       {"solid", QJsonObject{{"kind", "fuse"},
                                                             {"a", kRoundingSpec.value("solid")},
                                                             {"b", kRoundingSpec.value("solid")}}}};
}

}  // namespace

class MainWindowRoundingTest : public QObject {
  Q_OBJECT

 private slots:
  // The missing part is reported before the missing picks, so the same call gives a different
  // reason once a session is held. Asking for the radius in that state also fails and must leave
  // no task panel behind.
  void RoundableEdgeRefusals() {
    MainWindow window;
    QString why;
    QVERIFY(!window.bodies().RoundableEdge(why));
    QCOMPARE(why, QString("No part open."));
    BodiesKit::ChildlessSession(window);
    QVERIFY(!window.bodies().RoundableEdge(why));
    QCOMPARE(why, QString("Fillet: no edges selected."));
    QVERIFY(!window.bodies().AskRoundingRadius("Fillet", why));
    QVERIFY(!window.tasks().taskPanel);
  }

  void RoundingNodes() {
    MainWindow window;
    PartSubshape first;
    first.kind = "edge";
    first.index = 1;
    first.token = "edge:Line:20:10,0,0:1,0,0:-:1";
    PartSubshape blank = first;
    blank.index = 2;
    blank.token.clear();
    blank.sizeMm = 10;
    PartSubshape third = first;
    third.index = 3;
    third.token = "edge:Line:20:10,10,0:1,0,0:-:3";
    window.partInHand.subshapes = {first, blank, third};
    window.selection().pickedEdges = {1, 2, 3};
    // Edge 2 is picked but has no name, so it drops out and the list keeps pick order. The text
    // "2" is written as the number 2.
    QCOMPARE(window.bodies().RoundingNode(first, true, "2"),
             (QJsonObject{{"kind", "fillet"},
                          {"of", RoundingHere()},
                          {"edges", QJsonArray{first.token, third.token}},
                          {"radiusMm", 2}}));
    // An edge without a name is found by its length instead: 10 mm gives the band 9.9 to 10.1. A
    // size that does not read as a number, here "two", goes into the node as text, and a chamfer
    // stores it under distanceMm rather than radiusMm.
    QCOMPARE(window.bodies().RoundingNode(blank, false, "two"), (QJsonObject{{"kind", "chamfer"},
                                                                    {"of", RoundingHere()},
                                                                    {"minEdgeMm", 9.9},
                                                                    {"maxEdgeMm", 10.1},
                                                                    {"distanceMm", "two"}}));
    // With the unnamed edge 2 as the only pick, no picked name is left to use, so the node falls
    // back to the name of the edge passed in.
    window.selection().pickedEdges = {2};
    QCOMPARE(window.bodies().RoundingNode(first, true, "1.5").value("edges").toArray(), QJsonArray{first.token});
  }

  void RoundingSentences_data() {
    QTest::addColumn<bool>("fillet");
    QTest::addColumn<int>("edges");
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("said");
    QTest::newRow("measured") << true << 3 << QJsonObject{{"measured", QJsonObject{{"volumeMm3", 950.5}}}}
                              << QString("Fillet 2 mm on 3 edges. Volume: %1").arg(Figure(950.5, "mm3", 4));
    // An answer without measurements is said as a volume of 0, and a single edge takes the
    // singular.
    QTest::newRow("not measured") << false << 1 << QJsonObject()
                                  << QString("Chamfer 2 mm on 1 edge. Volume: %1").arg(Figure(0, "mm3", 4));
  }

  void RoundingSentences() {
    QFETCH(bool, fillet);
    QFETCH(int, edges);
    QFETCH(QJsonObject, answer);
    QFETCH(QString, said);
    QCOMPARE(BodiesFamily::RoundingSaid(fillet, "2", edges, answer), said);
  }

  // The rounding sent and answered: its step title, its sentence with the moved names,
  // and the picks forgotten.
  void RoundingIsSentAndSaid() {
    // Pins the placeholder box's exact record, which this test is about.
    const StandinBoxes boxes;
    // Declared before the window, the folder and the settings are destroyed after it, so they last
    // as long as the window does.
    QTemporaryDir folder;
    BodiesKit::Env log("KESK_STANDIN_LOG", folder.filePath("requests.log").toUtf8());
    BodiesKit::Env moved("KESK_STANDIN_ROLES_MOVED", "2");
    MainWindow window;
    QVERIFY(BodiesKit::OpenPart(window, folder, kRoundingSpec));
    RoundingPicks(window);
    // The names are read before the rounding goes out, so the request is compared with what the
    // edges were called when it was made.
    const QString first = RoundingToken(window, 1);
    const QString third = RoundingToken(window, 3);
    QString why;
    // The spaces are deliberate: the title must say "r2" and the request must carry the number 2.
    window.SetRoundingRadius(" 2 ", why);
    QVERIFY(window.bodies().RoundPickedEdge("FILLET", why));
    QCOMPARE(window.steps().handStepTitle, QString("Fillet r2 on 3 edges"));
    // The spec in hand is already empty when the call returns, before the answer has come and the
    // project is loaded again.
    QCOMPARE(window.partInHand.spec, QJsonObject());
    QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
    QVERIFY(loaded.wait(120000));
    const QString said =
        QString(
            "Fillet 2 mm on 3 edges. Volume: %1. 2 face names moved under the new node: face1 "
            "to solid.of:face1; face2 to solid.of:face2")
            .arg(Figure(900, "mm3", 4));
    // The part has a spec file of its own, so the edit builds as a revision that keeps
    // what the rounding said in front, while building and once built.
    QCOMPARE(window.lastMessage, said + ". Rebuilding block...");
    // The note holds the rounding's sentence only while the revision builds. It goes in front of
    // the rebuild message and must be empty afterwards, or a later build would repeat it.
    QCOMPARE(window.handChain().revisionNote, said);
    QTRY_COMPARE_WITH_TIMEOUT(window.lastMessage, said + ". block rebuilt. Volume: " + Figure(1000, "mm3", 4), 60000);
    QCOMPARE(window.handChain().revisionNote, QString());
    QCOMPARE(window.steps().UndoTitleNow(), QString("Fillet r2 on 3 edges"));
    QCOMPARE(window.selection().pickedEdge, -1);
    QCOMPARE(window.selection().pickedEdges, QList<int>());
    // The title and the sentence count all three picks, but the request names only edges 1 and 3,
    // as edge 2 has no name to send.
    const QList<QJsonObject> sent = BodiesKit::RequestsOf(folder.filePath("requests.log"), "part.node");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().value("node").toObject(), (QJsonObject{{"kind", "fillet"},
                                                                 {"of", RoundingHere()},
                                                                 {"edges", QJsonArray{first, third}},
                                                                 {"radiusMm", 2}}));
  }

  void DialogOpensAtTheKeptSize_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<double>("shown");
    QTest::addColumn<QString>("title");
    // A kept size that is zero, negative or not a number opens the dialog at 1. The rows also vary
    // the command: its case does not matter, and an empty one gives a chamfer.
    QTest::newRow("zero") << "fillet"
                          << "0" << 1.0 << "Fillet";
    QTest::newRow("negative") << "FILLET"
                              << "-2" << 1.0 << "Fillet";
    QTest::newRow("letters") << "Chamfer"
                             << "abc" << 1.0 << "Chamfer";
    QTest::newRow("kept") << ""
                          << "2.5" << 2.5 << "Chamfer";
  }

  void DialogOpensAtTheKeptSize() {
    QFETCH(QString, which);
    QFETCH(QString, kept);
    QFETCH(double, shown);
    QFETCH(QString, title);
    MainWindow window;
    BodiesKit::ChildlessSession(window);
    PartSubshape edge;
    edge.kind = "edge";
    edge.index = 1;
    edge.token = "edge:Line:20:10,0,0:1,0,0:-:1";
    window.partInHand.subshapes = {edge};
    window.selection().pickedEdge = 1;
    window.selection().pickedEdges = {1};
    window.measure().roundingRadiusText = kept;
    QString why;
    QVERIFY(window.bodies().AskRoundingRadius(which, why));
    auto* dialog = qobject_cast<QDialog*>(window.tasks().taskPanel->widget());
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), title);
    // The box's id is built from the lower-case title, so a chamfer's size box is "chamfer.radius"
    // although its node says distanceMm.
    const QString word = title.toLower();
    QDoubleSpinBox* size = nullptr;
    for (auto* box : dialog->findChildren<QDoubleSpinBox*>())
      if (KeskTest::HandIdOf(box) == word + ".radius") size = box;
    QVERIFY(size);
    QCOMPARE(size->value(), shown);
    QCOMPARE(size->minimum(), 0.01);
    QCOMPARE(size->maximum(), 1000.0);
  }

  // The dialog previews the wrapped solid as a numbered candidate, and Cancel puts it down.
  void DialogPreviewsTheCandidate() {
    QTemporaryDir folder;
    BodiesKit::Env log("KESK_STANDIN_LOG", folder.filePath("requests.log").toUtf8());
    MainWindow window;
    // A delay of 1 ms lets the preview go out almost at once instead of after the usual pause.
    window.bodies().roundingPreviewMs = 1;
    QVERIFY(BodiesKit::OpenPart(window, folder, kRoundingSpec));
    RoundingPicks(window);
    QString why;
    QVERIFY(window.bodies().AskRoundingRadius("Fillet", why));
    QTRY_COMPARE_WITH_TIMEOUT(window.tasks().candidateDrawn, qint64(1), 60000);
    const QList<QJsonObject> previews =
        BodiesKit::RequestsOf(folder.filePath("requests.log"), "part.preview");
    // No size was kept, so the preview uses the opening value of 1.
    QCOMPARE(previews.last().value("spec").toObject().value("solid").toObject(),
             (QJsonObject{{"kind", "fillet"},
                          {"of", kRoundingSpec.value("solid")},
                          {"edges", QJsonArray{RoundingToken(window, 1), RoundingToken(window, 3)}},
                          {"radiusMm", 1}}));
    // Rejecting the dialog hides the panel but does not delete it, which is why it can still be
    // asked below.
    qobject_cast<QDialog*>(window.tasks().taskPanel->widget())->reject();
    QVERIFY(BodiesKit::Settled(window));
    QVERIFY(window.tasks().taskPanel->isHidden());
  }

  void PrecisionRefusals() {
    MainWindow window;
    QString why;
    QVERIFY(!window.bodies().OpenPrecisionTool("boolean", why));
    QCOMPARE(why, QString("Open an editable part before using this tool."));
    BodiesKit::ChildlessSession(window);
    // A plain box has no second body, so the boolean is refused for its content, not for want of a
    // part.
    window.partInHand.spec = kRoundingSpec;
    QVERIFY(!window.bodies().OpenPrecisionTool("boolean", why));
    QCOMPARE(why, QString("Add two bodies to combine them."));
    QVERIFY(!window.bodies().OpenPrecisionTool("chamfer", why));
    QCOMPARE(why, QString("Fillet: no edges selected."));
  }

  // The fillet panel sends the named picked edges only, fixed when it opened.
  void PrecisionLeavesUnnamedEdgesOut() {
    QTemporaryDir folder;
    BodiesKit::Env log("KESK_STANDIN_LOG", folder.filePath("requests.log").toUtf8());
    MainWindow window;
    window.measure().previewToolDebounceMs = 1;
    QVERIFY(BodiesKit::OpenPart(window, folder, kRoundingSpec));
    RoundingPicks(window);
    QString why;
    QVERIFY(window.bodies().OpenPrecisionTool("fillet", why));
    // Changing the picks after the panel opened must not reach the request, which still has to
    // name edges 1 and 3.
    window.selection().pickedEdges = {4};
    // The log is read again until a preview with an "edit" entry appears; previews without one do
    // not count. The loop after it keeps the last such edit.
    QVERIFY(QTest::qWaitFor(
        [&] {
          for (const QJsonObject& r : BodiesKit::RequestsOf(folder.filePath("requests.log"), "part.preview"))
            if (r.contains("edit")) return true;
          return false;
        },
        20000));
    QJsonObject edit;
    for (const QJsonObject& r : BodiesKit::RequestsOf(folder.filePath("requests.log"), "part.preview"))
      if (r.contains("edit")) edit = r.value("edit").toObject();
    QCOMPARE(edit.value("node").toObject().value("edges").toArray(),
             (QJsonArray{RoundingToken(window, 1), RoundingToken(window, 3)}));
    QCOMPARE(edit.value("node").toObject().value("radiusMm").toDouble(), 1.0);
    QVERIFY(!edit.value("node").toObject().contains("radius2Mm"));
  }

  // The precision tool's figures read a unit typed with them; one of another kind is
  // refused with a sentence and the box keeps what it held.
  void PrecisionFiguresReadATypedUnit_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("read");
    QTest::addColumn<QString>("refusal");
    // 0.5 rad x 180 / pi = 28.647890 degrees. The inch rows multiply by 25.4, so 0.1 in reads as
    // 2.54 mm. In the refused rows the expected number is what the box held before typing: 45 for
    // the angle, 0 for the tolerance.
    QTest::newRow("angle in radians") << "precision.angle" << "0.5 rad" << 28.647890 << "";
    QTest::newRow("angle as a length")
        << "precision.angle" << "3 mm" << 45.0 << "\"3 mm\" is a length, and this box takes an angle (\u00B0, rad)";
    QTest::newRow("distance in inches") << "precision.distance" << "0.1 in" << 2.54 << "";
    QTest::newRow("tolerance in inches") << "precision.tolerance" << "0.01 in" << 0.254 << "";
    QTest::newRow("tolerance as an angle")
        << "precision.tolerance" << "0.5 deg" << 0.0
        << "\"0.5 deg\" is an angle, and this box takes a length (mm, cm, m, in, ft)";
  }
  void PrecisionFiguresReadATypedUnit() {
    QFETCH(QString, id);
    QFETCH(QString, typed);
    QFETCH(double, read);
    QFETCH(QString, refusal);
    MainWindow window;
    HoldTwoBlocksFused(window);
    QString why;
    QVERIFY2(window.bodies().OpenPrecisionTool("boolean", why), qPrintable(why));
    QDoubleSpinBox* box = nullptr;
    for (auto* dialog : window.findChildren<QDialog*>())
      for (auto* each : dialog->findChildren<QDoubleSpinBox*>())
        if (KeskTest::HandIdOf(each) == id) box = each;
    QVERIFY2(box, qPrintable(id));
    // Selecting everything makes the typed text replace the old figure instead of joining it, and
    // Return commits it.
    box->selectAll();
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Return);
    // Compared as text with six decimals, because the radian row's expected value is itself
    // rounded to six.
    QCOMPARE(QString::number(box->value(), 'f', 6), QString::number(read, 'f', 6));
    auto* figure = qobject_cast<FigureBox*>(box);
    QVERIFY(figure);
    QCOMPARE(figure->Refusal(), refusal);
  }

  void PrecisionRetryLadder() {
    MainWindow window;
    HoldTwoBlocksFused(window);
    QString why;
    QVERIFY(window.bodies().OpenPrecisionTool("boolean", why));
    QDialog* panel = nullptr;
    for (auto* dialog : window.findChildren<QDialog*>())
      if (dialog->windowTitle() == "Boolean") panel = dialog;
    QVERIFY(panel);
    QDoubleSpinBox* tolerance = nullptr;
    for (auto* box : panel->findChildren<QDoubleSpinBox*>())
      if (KeskTest::HandIdOf(box) == "precision.tolerance") tolerance = box;
    QPushButton* retry = nullptr;
    for (auto* button : panel->findChildren<QPushButton*>())
      if (KeskTest::HandIdOf(button) == "precision.retry") retry = button;
    QVERIFY(tolerance && retry);
    QStringList bodies;
    for (auto* list : panel->findChildren<QComboBox*>())
      if (KeskTest::HandIdOf(list) == "precision.body-b")
        bodies << list->currentText() << list->currentData().toString();
    QCOMPARE(bodies, (QStringList{"Box 2", "solid.b"}));
    QVERIFY(!retry->isEnabled());
    QList<double> ladder;
    for (int i = 0; i < 5; ++i) {
      // No engine answers here to offer a retry, and click() does nothing on a disabled button, so
      // the test enables it before each step.
      retry->setEnabled(true);
      retry->click();
      ladder << tolerance->value();
    }
    // The first retry lifts the tolerance to 0.0001, and each further one multiplies it by ten
    // until it reaches 1.
    QCOMPARE(ladder, (QList<double>{0.0001, 0.001, 0.01, 0.1, 1}));
    // The loop enabled the button just before the last click, so it was that click, at the top of
    // the ladder, that turned it off.
    QVERIFY(!retry->isEnabled());
  }
};

KESK_TEST(MainWindowRoundingTest)
#include "MainWindowRoundingTest.moc"
