/*
 * Checks what the window says about the faces a spec node leaves, along with its detail rows,
 * material choice, part visibility and materials page. RowsPart writes the spec, the held node and
 * both face lists straight into the window, so no engine run is needed. SayFacesOfNode then
 * matches the node's faces against the part's and builds a sentence, which the tests read from
 * voice().nodeSaid and, when it is spoken aloud, from lastMessage. The remaining tests call the
 * panel and page methods directly and read the widgets or the window's messages.
 */
#include "KeskTest.h"
#include "UnitsBack.h"
#include "ResultsTestKit.h"

#include "common/Figures.h"
#include "project/SpecNames.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/docks/PagesFamily.h"
#include "window/docks/PanelsFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QJsonArray>
#include <QLabel>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

PartSubshape RowsFace(int index, double area) {
  PartSubshape face = ResultsFace(index, "Plane", QStringLiteral("face:%1").arg(index), area, 1);
  // Sets the centre by index, so faces with the same area still differ in place.
  face.centreMm = {double(index), 0, 0};
  return face;
}

// A box whose hole (or a pad, for plain) is the node at "solid.cut"; the node leaves
// face 2 of the part and `unnamed` faces the part does not have.
void RowsPart(MainWindow& window, const QJsonObject& cut, int unnamed, bool subshapesKnown) {
  window.partSpec = QJsonObject{{"solid", QJsonObject{{"kind", "box"}, {"cut", cut}}}};
  // Must equal the node's address below, as the held node is looked up among the nodes by it.
  window.panels().heldNode = "solid.cut";
  NodeFaceList node;
  node.address = "solid.cut";
  node.kind = cut.value("kind").toString();
  node.faces = {RowsFace(2, 30)};
  // Numbered from 10 so they cannot meet faces 1 and 2, the only ones the part has. With unnamed
  // at 2, the node lists faces 2, 10 and 11.
  for (int i = 0; i < unnamed; ++i) node.faces.append(RowsFace(10 + i, 7));
  node.areaMm2 = 30;
  window.panels().facesByNode = FacesByNode();
  window.panels().facesByNode.nodes = {node};
  // An empty list stands for a part whose faces have not been named yet, which is a different case
  // from faces that are missing.
  window.subshapes = subshapesKnown ? QList<PartSubshape>{RowsFace(1, 5), RowsFace(2, 30)} : QList<PartSubshape>();
}

QJsonObject RowsHole(double depthMm) {
  return {{"kind", "hole"}, {"thread", "M6"}, {"fit", "tap"}, {"depthMm", depthMm}};
}

}  // namespace

// The faces a spec node leaves, said and lit; the Properties rows; the materials page.
class MainWindowSubjectRowsTest : public QObject {
  Q_OBJECT

 private slots:
  // A hole's depth: places by its size in the unit shown, "through all" past the part's
  // largest size once that size is known.
  void holeDepth_data() {
    QTest::addColumn<double>("depth");
    QTest::addColumn<double>("largest");
    QTest::addColumn<int>("system");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("shown");
    // With decimals at -1 the places follow the size and keep four figures: 2.000, 12.50, 150.0,
    // 3000.
    QTest::newRow("2 mm") << 2.0 << 40.0 << 0 << -1 << "2.000 mm";
    QTest::newRow("12.5 mm") << 12.5 << 40.0 << 0 << -1 << "12.50 mm";
    QTest::newRow("150 mm") << 150.0 << 400.0 << 0 << -1 << "150.0 mm";
    QTest::newRow("3000 mm") << 3000.0 << 5000.0 << 0 << -1 << "3000 mm";
    // 150 / 25.4 = 5.90551, so the depth is converted as well as relabelled.
    QTest::newRow("150 mm in inches") << 150.0 << 400.0 << 2 << -1 << "5.90551 in";
    QTest::newRow("preferred decimals") << 12.5 << 40.0 << 0 << 1 << "12.5 mm";
    QTest::newRow("deeper than the part") << 150.0 << 100.0 << 0 << -1 << "through all";
    // A largest size of 0 means no measurement is stored. The depth then has nothing to be
    // compared with and is shown as a number.
    QTest::newRow("no measured size") << 150.0 << 0.0 << 0 << -1 << "150.0 mm";
  }
  void holeDepth() {
    QFETCH(double, depth);
    QFETCH(double, largest);
    QFETCH(int, system);
    QFETCH(int, decimals);
    QFETCH(QString, shown);
    const KeskTest::UnitsBack units(Figures::System(system), decimals);
    MainWindow window;
    RowsPart(window, RowsHole(depth), 0, true);
    if (largest > 0) {
      // The largest size sits in the middle on purpose. For the 3000 mm row the sizes are 2500,
      // 5000 and 1; code that took the first or last would see a hole deeper than the part and say
      // "through all".
      window.partInHand.lastAnswer =
          QJsonObject{{"measured", QJsonObject{{"sizeMm", QJsonArray{largest / 2, largest, 1}}}}};
    }
    window.panels().SayFacesOfNode();
    // The hole is named as the tree names it.
    QCOMPARE(window.voice().nodeSaid, QStringLiteral("Hole1: M6 tapped, %1").arg(shown));
    QCOMPARE(window.lastMessage, window.voice().nodeSaid);
  }

  void unnamedFaces_data() {
    QTest::addColumn<int>("unnamed");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QString>("tail");
    QTest::newRow("one") << 1 << true << "; 1 of them is no longer on the part, so it is not highlighted";
    QTest::newRow("two") << 2 << true << "; 2 of them are no longer on the part, so they are not highlighted";
    // The part's faces being unknown wins over the count: nothing can be matched, so the sentence
    // does not say that one face is gone.
    QTest::newRow("faces not named yet") << 1 << false << "; the part's faces are not known yet, so none is highlighted";
  }
  void unnamedFaces() {
    QFETCH(int, unnamed);
    QFETCH(bool, known);
    QFETCH(QString, tail);
    MainWindow window;
    const QJsonObject hole = RowsHole(4);
    RowsPart(window, hole, unnamed, known);
    window.panels().SayFacesOfNode();
    QCOMPARE(window.voice().nodeSaid, QStringLiteral("Hole1: M6 tapped, 4.000 mm%1").arg(tail));
  }

  // A refused run is said once as a warning; a refresh after an edit keeps quiet and
  // clears its flag.
  void refusalIsSaidUnlessQuiet() {
    MainWindow window;
    const QJsonObject hole = RowsHole(4);
    RowsPart(window, hole, 0, true);
    window.panels().nodeFacesWhy = "the faces run timed out";
    // Quiet holds for one call. The first call still stores the sentence in nodeSaid but keeps it
    // out of lastMessage and clears the flag, so the second call, with nothing else changed, says
    // it aloud.
    window.voice().nodeSaidQuiet = true;
    window.panels().SayFacesOfNode();
    const QString said = QStringLiteral("Hole1  the faces run timed out");
    QCOMPARE(window.voice().nodeSaid, said);
    QVERIFY(window.lastMessage != said);
    QVERIFY(!window.voice().nodeSaidQuiet);
    window.panels().SayFacesOfNode();
    QCOMPARE(window.lastMessage, said);
    QVERIFY(window.voice().lastWarning);
  }

  // With a field drawn on the part, the lit faces' sentence names it.
  void drawnFieldIsNamed() {
    QTemporaryDir folder;
    QVERIFY(ResultsWriteTetraStl(folder.filePath("bracket.stl")));
    QVERIFY(ResultsCopyField(folder.filePath("b.field.json")));
    MainWindow window;
    QString reason;
    QVERIFY2(window.viewport->ShowPreview(folder.filePath("bracket.stl"), "bracket", ResultsTetraRuns(), reason),
             qPrintable(reason));
    window.study().ReadFieldBeside(folder.path(), "bracket.step", true, "b.field.json");
    QVERIFY(window.study().PickFieldNamed("vonMisesMPa", reason));
    const QJsonObject pad{{"kind", "pad"}};
    RowsPart(window, pad, 0, true);
    window.panels().SayFacesOfNode();
    // The viewport still records face 2 as the node's, although the field's colours keep it from
    // being tinted; that is how closing the result can show it.
    QCOMPARE(window.viewport->NodeFaces(), QList<int>{2});
    QVERIFY2(window.voice().nodeSaid.endsWith("; the von mises stress (nodal) field is on the part and takes its surface, "
                                          "so they are not tinted: Close Result shows them"),
             qPrintable(window.voice().nodeSaid));
  }

  void rowMakers() {
    MainWindow window;
    QTreeWidget* tree = window.details;
    QVERIFY(tree);
    // The rows are read back by position, so the tree must start empty: volume is row 0 and the
    // three timings are rows 1 to 3.
    tree->clear();
    QTreeWidgetItem* row = window.panels().HandDetailRow("volumeMm3", "12 mm3");
    QVERIFY(row);
    QCOMPARE(row->text(1), QString("12 mm3"));
    QCOMPARE(row->toolTip(1), QString("12 mm3"));
    // A negative time means not measured and gives N/A.
    window.panels().HandTimingRow("load", -1, {});
    window.panels().HandTimingRow("tessellate", 12.25, QJsonObject{{"ms", 3.5}});
    // Here "ms" is a string and not a number, so the kernel part is left out and only the round
    // trip is shown.
    window.panels().HandTimingRow("name subshapes", 8, QJsonObject{{"ms", "3"}});
    QCOMPARE(tree->topLevelItem(1)->text(1), QString("N/A"));
    QCOMPARE(tree->topLevelItem(2)->text(1), QString("12.3 ms round trip (kernel 3.500 ms)"));
    QCOMPARE(tree->topLevelItem(3)->text(1), QString("8.0 ms round trip"));
    row = window.panels().ProjectRow("engine", "kesk 2");
    QCOMPARE(row->text(0), QString("Engine"));
    QCOMPARE(window.panels().ProjectRow("", "x")->text(0), QString());
    // At most two decimals, with trailing zeros dropped: 10.125 becomes 10.13 and 5.5 stays. The
    // next line shows that missing sizes count as 0.
    QCOMPARE(PanelsFamily::ThreeMmTrimmed(QJsonArray{20, 10.125, 5.5}), QString("20, 10.13, 5.5 mm"));
    QCOMPARE(PanelsFamily::ThreeMmTrimmed(QJsonArray{1}), QString("1, 0, 0 mm"));
  }

  // The material row sends only a new, named card; a refusal is said as a warning.
  void materialChoice() {
    MainWindow window;
    window.partSpec = QJsonObject{{"material", "Steel"}};
    window.lastMessage.clear();
    window.panels().OnBodyMaterialChosen("");
    window.panels().OnBodyMaterialChosen("Steel");
    QCOMPARE(window.lastMessage, QString());
    // The test starts no session, so a new name ends in a warning. That shows it got past the
    // check that dropped the empty name and the card already in use.
    window.panels().OnBodyMaterialChosen("Aluminium 6061");
    QVERIFY(!window.lastMessage.isEmpty());
    QVERIFY(window.voice().lastWarning);
  }

  // The Visible row hides and shows every part the viewport holds.
  void visibleRow() {
    QTemporaryDir folder;
    QVERIFY(ResultsWriteTetraStl(folder.filePath("bracket.stl")));
    MainWindow window;
    QString reason;
    QVERIFY2(window.viewport->OpenPart(folder.filePath("bracket.stl"), reason), qPrintable(reason));
    window.panels().OnBodyVisibleToggled(false);
    // Index 0 is the one part opened above.
    QVERIFY(window.viewport->PartHidden(0));
    window.panels().OnBodyVisibleToggled(true);
    QVERIFY(!window.viewport->PartHidden(0));
  }

  // Showing the materials page twice keeps the page first left, so leaving goes back.
  void materialsPageTwice() {
    MainWindow window;
    QVERIFY(window.centreStack);
    QVERIFY(window.pages().materialsPage.index >= 0);
    window.pages().ShowStartPage(true);
    const int start = window.centreStack->currentIndex();
    window.pages().ShowMaterialsSheet(true);
    // The second call comes with the materials page already in front. If it stored the current
    // page again, the way back would lead to the materials page itself.
    window.pages().ShowMaterialsSheet(true);
    QCOMPARE(window.centreStack->currentIndex(), window.pages().materialsPage.index);
    window.pages().ShowMaterialsSheet(false);
    QCOMPARE(window.centreStack->currentIndex(), start);
    // Leaving when already left must change nothing, so the start page stays.
    window.pages().ShowMaterialsSheet(false);
    QCOMPARE(window.centreStack->currentIndex(), start);
  }
};

KESK_GL_TEST(MainWindowSubjectRowsTest)
#include "MainWindowSubjectRowsTest.moc"
