/*
 * Feeds lists of study steps and result lines to a StudyStepsView and checks what its tree then
 * holds and how it is laid out. Rows are read back in pre-order from the tree's items, while
 * wrapped text is read through ValueShown and TitleShown, since the items keep the unwrapped
 * strings. Tests of content can use a view that is not shown. Tests of wrapping and height put it
 * in a shown holder, wait for exposure and settle the layout before they measure, and the click
 * test shows the view itself. Each test builds its own view, so no state passes between them.
 */
#include "KeskTest.h"

#include "studies/StudyStepsView.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

// Lets QList<StudyStep> be a test column: addColumn and QFETCH move values through Qt's meta-type
// system. The macro has to stand at global scope, ahead of the class that uses it.
Q_DECLARE_METATYPE(StudyStep)

namespace {

// Each row as column 0, column 1 and the ink of column 1 ("light", "slate" or "" for a
// row that sets none), in pre-order.
QStringList StepsViewRows(const StudyStepsView& view) {
  QStringList rows;
  for (QTreeWidgetItemIterator it(view.Tree(), QTreeWidgetItemIterator::All); *it; ++it) {
    // Qt gives an invalid QVariant where no brush was set on the item, which is how the root row
    // ends up with an empty ink word.
    const QVariant ink = (*it)->data(1, Qt::ForegroundRole);
    const QColor colour = ink.isValid() ? ink.value<QBrush>().color() : QColor();
    // An ink that is neither of the two expected greys comes out as its #rrggbb name, so a failed
    // comparison prints the colour actually found.
    const QString word = !colour.isValid()                  ? QString()
                         : colour == QColor(192, 192, 192)  ? QStringLiteral("light")
                         : colour == QColor(138, 143, 152)  ? QStringLiteral("slate")
                                                            : colour.name();
    rows.append((*it)->text(0) + " | " + (*it)->text(1) + " | " + word);
  }
  return rows;
}

// Returns the first match in pre-order, or null when no row has the key. A set-up row's key is its
// drawn title, not the step's name: the step "Fixed" is found as "Constraints". The root's key is
// "Study", and a result row's key is its title. Redrawing inserts rows, so look an item up again
// after Show or a setter rather than keeping the pointer.
QTreeWidgetItem* StepsViewRowKeyed(const StudyStepsView& view, const QString& key) {
  for (QTreeWidgetItemIterator it(view.Tree(), QTreeWidgetItemIterator::All); *it; ++it)
    if ((*it)->data(0, Qt::UserRole).toString() == key) return *it;
  return nullptr;
}

// A steps view laid out width wide in a shown holder 600 tall, as a study dock that wide
// holds it.
struct StepsViewInADock {
  explicit StepsViewInADock(int width) : view("study", &holder) {
    holder.resize(width, 600);
    // No layout manages the view, so its width is exactly the one asked for, which the wrapping
    // tests depend on.
    view.setGeometry(0, 0, width, 400);
    holder.show();
  }
  // Must stay declared before view. Members are built in this order, so the parent exists when
  // view takes its address; they are destroyed in reverse, so view detaches itself before the
  // holder would delete its children.
  QWidget holder;
  StudyStepsView view;
};

}  // namespace

// The steps tree at the top of both study panels: its rows and their colours, its
// readouts, the height it fits itself to and the clicks it hands on.
class StudyStepsViewTest : public QObject {
  Q_OBJECT

 private slots:
  // QTest runs theRowsDrawn once for each row added here. The fields of a step are its name,
  // state, detail, tip and, where given, a list of items. The expected strings follow
  // StepsViewRows, so an empty value leaves two spaces between the bars and an unset ink leaves
  // nothing after the last one.
  void theRowsDrawn_data() {
    using S = StudyStep;
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QList<StudyStep>>("steps");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<bool>("outOfDate");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("nothing shown yet")
        << "study" << QList<StudyStep>{} << QStringList{} << false
        << QStringList{"Study1 (Static Stress) |  | ", "Results | Not solved | slate"};
    // Part gets no row, and Solve is told by the Results row. Of the two Material steps the first
    // wins: Steel is drawn and the Needed one adds nothing. Needed and Ready give slate on
    // Constraints and Loads, yet Mesh stays light even when Needed.
    QTest::newRow("strength, each state")
        << "study"
        << QList<StudyStep>{{"Part", S::Done, "plate.step", ""},
                            {"Material", S::Done, "Steel", ""},
                            {"Material", S::Needed, "", "Required: Material"},
                            {"Fixed", S::Needed, "Not set", "Required: Fixed"},
                            {"Load", S::Ready, "Face2", ""},
                            {"Mesh", S::Needed, "No element size", ""},
                            {"Solve", S::Needed, "", ""}}
        << QStringList{} << false
        << QStringList{"Study1 (Static Stress) |  | ",   "Materials | Steel | light",
                       "Constraints | Not set | slate",  "Loads | Face2 | slate",
                       "Mesh | No element size | light", "Results | Not solved | slate"};
    // A load detail of "None" is drawn as "Not set", and a running Mesh shows "Generating..." in
    // place of its detail. Optional values are light, unlike the slate of a Needed one.
    QTest::newRow("thermal, optional and running")
        << "thermal"
        << QList<StudyStep>{{"Material", S::Running, "Steel", ""},
                            {"Thermal Boundary Conditions", S::Optional, "the -x side", ""},
                            {"Thermal Loads", S::Optional, "None", ""},
                            {"Mesh", S::Running, "Default, 2 mm", ""},
                            {"Solve", S::Ready, "Ready", ""}}
        << QStringList{} << false
        << QStringList{"Study1 (Thermal) |  | ",          "Materials | Steel | light",
                       "Constraints | the -x side | light", "Loads | Not set | light",
                       "Mesh | Generating... | light",     "Results | Not solved | slate"};
    // With two items the row shows their count and each item becomes a child row with an empty
    // value. A result line splits at its tab: "Peak\t90 C" gives the title Peak and the value 90
    // C. Once there are results, the Results row has no words of its own.
    QTest::newRow("thermal, each of two boundaries and two loads on a row of its own")
        << "thermal"
        << QList<StudyStep>{{"Thermal Boundary Conditions", S::Done, "20 C on -x; 80 C on +x", "", {"20 C on -x", "80 C on +x"}},
                            {"Thermal Loads", S::Done, "5 W into +z; 9 W/m2 through -z", "", {"5 W into +z", "9 W/m2 through -z"}},
                            {"Mesh", S::Optional, "Default, 2 mm", ""}}
        << QStringList{"Peak\t90 C"} << false
        << QStringList{"Study1 (Thermal) |  | ",        "Constraints | 2 boundaries | light",
                       "20 C on -x |  | light",           "80 C on +x |  | light",
                       "Loads | 2 loads | light",         "5 W into +z |  | light",
                       "9 W/m2 through -z |  | light",    "Mesh | Default, 2 mm | light",
                       "Results |  | light",              "Peak | 90 C | light"};
    // A single item makes no child row; the detail stays on the Constraints row. "None needed" is
    // kept as it is, unlike the plain "None" above.
    QTest::newRow("one boundary in its items, no load needed")
        << "thermal"
        << QList<StudyStep>{{"Thermal Boundary Conditions", S::Done, "20 C on -x", "", {"20 C on -x"}},
                            {"Thermal Loads", S::Optional, "None needed", "the two boundaries set the field"}}
        << QStringList{} << false
        << QStringList{"Study1 (Thermal) |  | ", "Constraints | 20 C on -x | light",
                       "Loads | None needed | light", "Results | Not solved | slate"};
    // "120 elements, order 2" loses its order and reads "120 elements". A result line without a
    // tab becomes a title with an empty value.
    QTest::newRow("a mesh's order left out, results with a line without a tab")
        << "study"
        << QList<StudyStep>{{"Mesh", S::Optional, "120 elements, order 2", ""}, {"Solve", S::Done, "", ""}}
        << QStringList{"Displacement\tmax 1 mm", "Nodes"} << false
        << QStringList{"Study1 (Static Stress) |  | ", "Mesh | 120 elements | light", "Results |  | light",
                       "Displacement | max 1 mm | light", "Nodes |  | light"};
    // A Done mesh reads "Generated" instead of its detail. Stale results stay listed, but their
    // ink turns from light to slate, while the Results row carries the warning in light.
    QTest::newRow("a generated mesh, results out of date")
        << "study" << QList<StudyStep>{{"Mesh", S::Done, "120 elements, order 2", ""}}
        << QStringList{"Displacement\tmax 1 mm"} << true
        << QStringList{"Study1 (Static Stress) |  | ", "Mesh | Generated | light",
                       "Results | Out of date - Solve again | light", "Displacement | max 1 mm | slate"};
    // The size comes from within the brackets: "(4 mm elements, order 2)" gives ", 4 mm elements",
    // and the node and element counts are dropped.
    QTest::newRow("a generated mesh says the size it was made with")
        << "thermal" << QList<StudyStep>{{"Mesh", S::Done, "1,210 nodes, 640 elements (4 mm elements, order 2)", ""}}
        << QStringList{} << false
        << QStringList{"Study1 (Thermal) |  | ", "Mesh | Generated, 4 mm elements | light",
                       "Results | Not solved | slate"};
    // With no result rows to warn about, the same words are slate instead of light.
    QTest::newRow("out of date without results")
        << "study" << QList<StudyStep>{} << QStringList{} << true
        << QStringList{"Study1 (Static Stress) |  | ", "Results | Out of date - Solve again | slate"};
    // Running outranks out of date: both are set here, yet the row reads "Solving..." and the
    // result line is not drawn.
    QTest::newRow("solving hides the results")
        << "study" << QList<StudyStep>{{"Solve", S::Running, "", ""}} << QStringList{"Displacement\tmax 1 mm"} << true
        << QStringList{"Study1 (Static Stress) |  | ", "Results | Solving... | light"};
  }
  void theRowsDrawn() {
    QFETCH(QString, kind);
    QFETCH(QList<StudyStep>, steps);
    QFETCH(QStringList, results);
    QFETCH(bool, outOfDate);
    QFETCH(QStringList, rows);
    StudyStepsView view(kind);
    // Results and the out of date flag are set before Show, so the view has to keep them until the
    // steps arrive.
    view.SetResults(results);
    view.SetOutOfDate(outOfDate);
    view.Show(steps);
    QCOMPARE(StepsViewRows(view), rows);
    QStringList said;
    // TreeSaid is held to the same expected rows with the ink dropped: "Mesh | 120 elements |
    // light" becomes "Mesh", a tab and "120 elements".
    for (const QString& row : rows) said.append(row.section(" | ", 0, 0) + "\t" + row.section(" | ", 1, 1));
    QCOMPARE(view.TreeSaid(), said);
  }

  // The keys, the tooltips, the bold root, and the result rows back once Solve stops.
  void keysTipsAndResultsBack() {
    StudyStepsView view("thermal");
    QCOMPARE(KeskTest::HandIdOf(&view), QString("thermal.steps"));
    QCOMPARE(KeskTest::HandIdOf(view.Tree()), QString("thermal.tree"));
    // Even the root row is absent until the first Show.
    QCOMPARE(view.Tree()->topLevelItemCount(), 0);
    view.SetResults({"Peak\t90 °C"});
    // Loads has a tip and shows that on both columns; Mesh has an empty one, so its tooltip falls
    // back to the value drawn.
    view.Show({{"Thermal Loads", StudyStep::Needed, "Not set", "Required: a heat load"},
               {"Mesh", StudyStep::Needed, "No element size", ""},
               {"Solve", StudyStep::Running, "", ""}});
    QCOMPARE(view.Tree()->topLevelItem(0)->font(0).weight(), QFont::DemiBold);
    const QTreeWidgetItem* loads = StepsViewRowKeyed(view, "Loads");
    QVERIFY(loads);
    QCOMPARE(loads->toolTip(0), QString("Required: a heat load"));
    QCOMPARE(loads->toolTip(1), QString("Required: a heat load"));
    QCOMPARE(StepsViewRowKeyed(view, "Mesh")->toolTip(0), QString("No element size"));
    QCOMPARE(StepsViewRowKeyed(view, "Results")->toolTip(1), QString("Solving..."));
    QVERIFY(!StepsViewRowKeyed(view, "Peak"));
    // The results are not set again here: Peak was hidden while Solve ran, not forgotten.
    view.Show({{"Solve", StudyStep::Done, "", ""}});
    QVERIFY(StepsViewRowKeyed(view, "Peak"));
    QCOMPARE(StepsViewRowKeyed(view, "Study")->text(0), QString("Study1 (Thermal)"));
  }

  void theSameOutOfDateDrawsNothing() {
    StudyStepsView view("study");
    view.Show({});
    // Created after Show, so the first drawing is not counted, and further insertions mean the
    // tree was redrawn.
    QSignalSpy drawn(view.Tree()->model(), &QAbstractItemModel::rowsInserted);
    view.SetOutOfDate(true);
    const qsizetype once = drawn.size();
    QVERIFY(once > 0);
    view.SetOutOfDate(true);
    QCOMPARE(drawn.size(), once);
  }

  void theStepsSaid() {
    StudyStepsView view("study");
    // Steps are numbered from 1, with two spaces between the parts. An empty detail is left out
    // together with its gap, the tip "ignored" does not appear, and the bare state number 7 reads
    // as optional. Unlike the tree, this list names Part and Solve.
    view.Show({{"Part", StudyStep::Done, "plate.step", "ignored"},
               {"Material", StudyStep::Needed, "", ""},
               {"Fixed", StudyStep::Needed, "Not set", ""},
               {"Load", 7, "Face2", ""},
               {"Solve", StudyStep::Ready, "Ready", ""}});
    QCOMPARE(view.Said(), (QStringList{"1  Part  done  plate.step", "2  Material  needed", "3  Fixed  needed  Not set",
                                       "4  Load  optional  Face2", "5  Solve  ready  Ready"}));
  }

  // The tree is as tall as its rows, and every value reads whole at any width of the
  // panel: one too long for its column wraps between words, each line within the column,
  // and its row is as tall as its lines, its title on the first.
  void theHeightFitsTheRows_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wrapped");
    QTest::newRow("wide") << 900 << false;
    QTest::newRow("panel") << 300 << true;
    QTest::newRow("narrow") << 90 << true;
  }
  void theHeightFitsTheRows() {
    QFETCH(int, width);
    QFETCH(bool, wrapped);
    StepsViewInADock dock(width);
    QVERIFY(QTest::qWaitForWindowExposed(&dock.holder));
    StudyStepsView& view = dock.view;
    const QString longValue = "the -x side, the +x side, the -y side, the +y side, Face12 Plane 200 mm2";
    view.Show({{"Material", StudyStep::Done, "Steel S235JR (EN 10025-2)", ""},
               {"Fixed", StudyStep::Done, longValue, ""},
               {"Mesh", StudyStep::Optional, "Default, 20 mm elements", ""}});
    KeskTest::SettleLayout(dock.holder);
    QTreeWidget* tree = view.Tree();
    const QFontMetrics metrics = tree->fontMetrics();
    const int room = tree->columnWidth(1) - 4;
    // The tree's height has to equal the sum of its row heights plus these 4 pixels.
    int rows = 4;
    for (QTreeWidgetItemIterator it(tree, QTreeWidgetItemIterator::All); *it; ++it) {
      const QStringList lines = view.ValueShown(*it).split('\n');
      // A wrap replaces a space with a newline, so joining the lines with spaces must give back
      // the item's text unchanged.
      QCOMPARE(lines.join(' '), (*it)->text(1));
      for (const QString& line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= std::max(room, 0) || line.size() <= 1, qPrintable(line));
      // The first line takes the font's height, each further one a line spacing, plus 8, and never
      // less than 22. With a height and spacing of 15, one line gives 23 and three give 15 + 30 +
      // 8 = 53.
      QCOMPARE(tree->visualItemRect(*it).height(),
               std::max(22, metrics.height() + int(lines.size() - 1) * metrics.lineSpacing() + 8));
      rows += tree->visualItemRect(*it).height();
    }
    QCOMPARE(tree->height(), rows);
    QTreeWidgetItem* fixed = StepsViewRowKeyed(view, "Constraints");
    QCOMPARE(fixed->toolTip(1), longValue);
    QCOMPARE(view.ValueShown(fixed).contains('\n'), wrapped);
    if (wrapped) {
      // Wrapped between words, none of them in two.
      for (const QString& line : view.ValueShown(fixed).split('\n'))
        QVERIFY2(longValue.split(' ').contains(line.split(' ').last()), qPrintable(line));
    }
  }

  // In a dock with room for them the set-up values and the result titles are drawn
  // whole on one line each: the long result titles keep to their own rows and leave the
  // value column its width. A dock too narrow wraps them, every word still read.
  void theValuesHaveTheirRoom_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wrapped");
    QTest::newRow("the dock at 1920 x 1080") << 357 << false;
    QTest::newRow("the dock at 1920 x 1080 beside its scroll bar") << 343 << false;
    QTest::newRow("the dock at 1366 x 768") << 320 << false;
    QTest::newRow("a dock too narrow") << 150 << true;
  }
  void theValuesHaveTheirRoom() {
    QFETCH(int, width);
    QFETCH(bool, wrapped);
    StepsViewInADock dock(width);
    QVERIFY(QTest::qWaitForWindowExposed(&dock.holder));
    StudyStepsView& view = dock.view;
    view.SetStudyName("rod-compression-tension");
    view.Show({{"Material", StudyStep::Done, "Steel S235JR (EN 10025-2)", ""},
               {"Fixed", StudyStep::Done, "Fixed: Face 6 (Body 1)", ""},
               {"Load", StudyStep::Done, "Force: 500 N -Z", ""},
               {"Mesh", StudyStep::Optional, "Default, 10 mm elements", ""}});
    // Set after Show, so the view must add the result rows by itself.
    view.SetResults({"Von Mises Stress (Nodal)\tmax 9.642 MPa", "Von Mises Stress (Element)\tpeak 9.642 MPa",
                     "Displacement\tmax 0.002380 mm", "Factor of Safety (Element)\tmin 24.37"});
    KeskTest::SettleLayout(dock.holder);
    QTreeWidget* tree = view.Tree();
    QVERIFY(tree->columnWidth(1) > 0);
    QStringList drawn;
    QStringList whole;
    for (QTreeWidgetItemIterator it(tree, QTreeWidgetItemIterator::All); *it; ++it) {
      // Passes over the root, which has no value, and the Results row, leaving four set-up rows
      // and four result rows: the 8 counted below.
      if ((*it)->text(1).isEmpty() || (*it)->text(0) == "Results") continue;
      drawn << view.ValueShown(*it);
      whole << (*it)->text(1);
    }
    QCOMPARE(drawn.size(), 8);
    QStringList titles;
    QStringList titlesDrawn;
    for (QTreeWidgetItemIterator it(tree, QTreeWidgetItemIterator::All); *it; ++it) {
      if (!(*it)->parent() || (*it)->parent()->text(0) != "Results") continue;
      titles << (*it)->text(0);
      titlesDrawn << view.TitleShown(*it);
      // The tooltip holds title and value together at each width, as in "Displacement  max
      // 0.002380 mm".
      QCOMPARE((*it)->toolTip(0), (*it)->text(0) + "  " + (*it)->text(1));
    }
    QCOMPARE(titles.size(), 4);
    QStringList read;
    for (const QString& each : drawn) read << QString(each).replace('\n', ' ');
    QCOMPARE(read, whole);
    if (wrapped) {
      // At least one value must wrap; which one is left open, as that depends on the font.
      QVERIFY(drawn != whole);
    } else {
      QCOMPARE(drawn, whole);
      QCOMPARE(titlesDrawn, titles);
    }
  }

  // A result row that cannot hold its title and its value on one line, as a new part's
  // rows in the dock at 1920 x 1080, wraps its title before its value and reads both
  // whole, each line within its part of the row, the row tall enough for them.
  void aResultRowWrapsItsTitle_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("titleLines");
    QTest::newRow("the dock at 1920 x 1080") << 290 << 2;
    QTest::newRow("a wide dock") << 420 << 1;
  }
  void aResultRowWrapsItsTitle() {
    QFETCH(int, width);
    QFETCH(int, titleLines);
    StepsViewInADock dock(width);
    QVERIFY(QTest::qWaitForWindowExposed(&dock.holder));
    StudyStepsView& view = dock.view;
    view.Show({{"Material", StudyStep::Done, "Steel S235", ""}});
    view.SetResults({"Von Mises Stress (Nodal)\tmax 0.7700 MPa", "Von Mises Stress (Element)\tpeak 0.6968 MPa",
                     "Displacement\tmax 0.0001073 mm", "Factor of Safety (Element)\tmin 337"});
    KeskTest::SettleLayout(dock.holder);
    QTreeWidget* tree = view.Tree();
    const QFontMetrics metrics = tree->fontMetrics();
    QTreeWidgetItem* peak = StepsViewRowKeyed(view, "Von Mises Stress (Element)");
    QVERIFY(peak);
    const int room = tree->visualItemRect(peak).width() - 4;
    // The place within the row where the value starts. Title lines must end 8 pixels short of it,
    // and the value must fit in what remains of room.
    const int tab = view.ResultTabIn(room);
    const QStringList title = view.TitleShown(peak).split('\n');
    const QStringList value = view.ValueShown(peak).split('\n');
    QCOMPARE(title.join(' '), QString("Von Mises Stress (Element)"));
    QCOMPARE(value, QStringList{"peak 0.6968 MPa"});
    QCOMPARE(title.size(), titleLines);
    for (const QString& line : title) QVERIFY2(metrics.horizontalAdvance(line) <= tab - 8, qPrintable(line));
    QVERIFY(metrics.horizontalAdvance(value.first()) <= room - tab);
    // The value is checked above to be one line, so the title's line count sets the height.
    QCOMPARE(tree->visualItemRect(peak).height(),
             std::max(22, metrics.height() + (titleLines - 1) * metrics.lineSpacing() + 8));
  }

  void aClickHandsItsKey() {
    StudyStepsView view("study");
    view.resize(400, 300);
    view.Show({{"Mesh", StudyStep::Done, "120 elements", ""}});
    view.SetResults({"Displacement\tmax 1 mm"});
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTreeWidget* tree = view.Tree();
    // Nothing is handed before the owner asks for clicks.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualItemRect(StepsViewRowKeyed(view, "Mesh")).center());
    QStringList keys;
    view.picked = [&keys](const QString& key) { keys.append(key); };
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualItemRect(StepsViewRowKeyed(view, "Displacement")).center());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualItemRect(StepsViewRowKeyed(view, "Mesh")).center());
    // Both a result row and a set-up row hand on their key, once per click and in click order.
    QCOMPARE(keys, (QStringList{"Displacement", "Mesh"}));
  }
};

// The moc include after this is needed because the Q_OBJECT class is defined in a .cpp file; it
// supplies the meta-object through which QTest finds the slots.
KESK_TEST(StudyStepsViewTest)
#include "StudyStepsViewTest.moc"
