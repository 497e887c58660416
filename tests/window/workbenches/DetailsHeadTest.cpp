/*
 * Fills the window's details tree with plain rows and checks how the head pass rearranges them:
 * the geometry check near the top, rows under their headings, technical rows in a closing group,
 * and a placeholder when the tree is empty. A change to the tree leaves a pass pending, so the
 * cases poll for its result. They call NoteDetailsHead directly to repeat a pass, or to run one
 * after a change they do not wait on. The check's outcome is read from fields of the outliner
 * panel, which SetCheck writes.
 */
#include "RunAnswersTestKit.h"

#include "project/OutlinerPanel.h"
#include "window/MainWindow.h"
#include "window/docks/DocksFamily.h"
#include "window/workbenches/AnswersFamily.h"
#include "window/docks/SidebarTools.h"

#include <QtTest>

using namespace RunAnswersKit;

namespace {

// Top-level rows for the labels, valued "v0", "v1", ...; a label ending in "*" is an
// editable row.
void PutDetailRows(QTreeWidget* tree, const QStringList& labels) {
  // Deletes the old items, so a row pointer taken before this call must be fetched again from the
  // tree.
  tree->clear();
  for (int i = 0; i < labels.size(); ++i) {
    QString label = labels.at(i);
    const bool editable = label.endsWith(QLatin1Char('*'));
    if (editable) label.chop(1);
    // The value keeps the row's place in the input, which lets a case trace a row after it has
    // moved or been relabelled.
    auto* row = new QTreeWidgetItem(QStringList{label, QStringLiteral("v%1").arg(i)});
    if (editable) row->setFlags(row->flags() | Qt::ItemIsEditable);
    tree->addTopLevelItem(row);
  }
}

// Writes the panel's fields directly and leaves the tree alone, so a head already arranged shows
// the new outcome only after another pass.
void SetCheck(MainWindow& w, bool checked, const QStringList& mismatches) {
  auto* panel = qobject_cast<OutlinerPanel*>(w.outliner);
  QVERIFY(panel);
  panel->sawMismatch = checked;
  panel->mismatches = mismatches;
  panel->mismatchNote = QStringLiteral("the kernel measured everything the spec asked for");
}

}  // namespace

class DetailsHeadTest : public QObject {
  Q_OBJECT

 private slots:
  void ArrangesTheRows_data() {
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("check");  // -1 no check, else the number of mismatches
    QTest::addColumn<QStringList>("rows");
    // Even with a passed check, an empty tree gets the placeholder alone and no check row.
    QTest::newRow("empty, nothing selected") << QStringList() << 0 << QStringList{"No selection.\t"};
    QTest::newRow("passed check on top")
        << QStringList{"Name", "Solids"} << 0 << QStringList{"Geometry check\tPassed", "Name\tv0", "Solids\tv1"};
    QTest::newRow("one mismatch") << QStringList{"Name"} << 1 << QStringList{"Geometry check\t1 mismatch", "Name\tv0"};
    QTest::newRow("two mismatches")
        << QStringList{"Name"} << 2 << QStringList{"Geometry check\t2 mismatches", "Name\tv0"};
    // The match is on the exact key: "engine" (v1) moves into the group and reads "Engine", while
    // the row already labelled "Engine" (v3) stays outside. The editable "grid" stays out too.
    QTest::newRow("technical rows go last, in order")
        << QStringList{"Name", "engine", "spec sha256", "Engine", "triangles", "grid*", "Location"} << -1
        << QStringList{"Name\tv0",   "Engine\tv3",      "grid\tv5",         "Technical\t",
                       "  Engine\tv1", "  Spec digest\tv2", "  Triangles\tv4", "  Location\tv6"};
    // "before" precedes any heading and stays on top, so the check goes under "Part" and not to
    // the first row of the tree. "engine" follows "c" but leaves the Measure group for Technical.
    QTest::newRow("rows after a heading go under it, the check first in the first group")
        << QStringList{"before", "Part", "a", "b", "Measure", "c", "engine"} << 0
        << QStringList{"before\tv0", "Part\tv1", "  Geometry check\tPassed", "  a\tv2",      "  b\tv3",
                       "Measure\tv4", "  c\tv5", "Technical\t",                "  Engine\tv6"};
    QTest::newRow("a measure first: the check goes to the part's group")
        << QStringList{"Measure", "c", "General", "a"} << 0
        << QStringList{"Measure\tv0", "  c\tv1", "General\tv2", "  Geometry check\tPassed", "  a\tv3"};
    QTest::newRow("a measure alone: the check stays above it")
        << QStringList{"Measure", "c"} << 0 << QStringList{"Geometry check\tPassed", "Measure\tv0", "  c\tv1"};
  }
  void ArrangesTheRows() {
    QFETCH(QStringList, labels);
    QFETCH(int, check);
    QFETCH(QStringList, rows);
    MainWindow w;
    w.nobodyHere = true;
    QVERIFY(w.details);
    // Set before the rows, so that the pass they start finds it. A check of -1 gives no check and
    // an empty list; 2 gives the same text twice, as only the count shows in the row.
    SetCheck(w, check >= 0, QStringList(qMax(check, 0), QStringLiteral("a face is missing")));
    PutDetailRows(w.details, labels);
    QTRY_COMPARE(RowsOf(w.details), rows);
    // A second pass changes nothing: one check row, nothing moved twice.
    w.answers().NoteDetailsHead();
    QCOMPARE(RowsOf(w.details), rows);
  }

  void HeadRowsCarryTheirMarks() {
    MainWindow w;
    w.nobodyHere = true;
    SetCheck(w, true, {});
    PutDetailRows(w.details, {"Name"});
    QTRY_COMPARE(w.details->topLevelItemCount(), 2);
    QTreeWidgetItem* check = w.details->topLevelItem(0);
    QCOMPARE(check->foreground(1).color(), QColor(192, 192, 192));
    QCOMPARE(check->toolTip(1), QStringLiteral("the kernel measured everything the spec asked for"));
    QCOMPARE(check->flags(), Qt::ItemIsEnabled);
    QCOMPARE(check->data(0, kHeadTagRole).toString(), QStringLiteral("check"));

    // The next pass must bring the check row up to date: grey text of another shade, and a tooltip
    // with one mismatch to a line.
    SetCheck(w, true, {"hole 1 is 0.2 mm off", "face 3 is missing"});
    w.answers().NoteDetailsHead();
    check = w.details->topLevelItem(0);
    QCOMPARE(check->foreground(1).color(), QColor(138, 143, 152));
    QCOMPARE(check->toolTip(0), QStringLiteral("hole 1 is 0.2 mm off\nface 3 is missing"));

    // The two mismatches are still set here, yet the emptied tree shows only the placeholder.
    PutDetailRows(w.details, {});
    QTRY_COMPARE(RowsOf(w.details), QStringList{"No selection.\t"});
    QTreeWidgetItem* empty = w.details->topLevelItem(0);
    QCOMPARE(empty->foreground(0).color(), QColor(138, 143, 152));
    QVERIFY(empty->isFirstColumnSpanned());
    QCOMPARE(empty->data(0, kHeadTagRole).toString(), QStringLiteral("empty"));
  }

  void TechnicalGroupKeysAndOpenState() {
    MainWindow w;
    w.nobodyHere = true;
    PutDetailRows(w.details, {"engine", "Name"});
    QTRY_VERIFY(RowLabelled(w.details, "Technical"));
    QTreeWidgetItem* group = RowLabelled(w.details, "Technical");
    // The tooltip keeps the key as it came, since the label is reworded.
    QCOMPARE(group->child(0)->toolTip(0), QStringLiteral("engine"));
    QCOMPARE(group->foreground(0).color(), QColor(200, 200, 200));
    QVERIFY(group->data(0, kHeadingRowRole).toBool());
    QVERIFY(!group->isExpanded());
    // The person opens it: every later group opens too.
    group->setExpanded(true);
    QVERIFY(w.technicalOpen);
    // This deletes the opened group, so the new one can only open from the state kept in the
    // window.
    PutDetailRows(w.details, {"sha256", "Name"});
    QTRY_COMPARE(RowsOf(w.details), (QStringList{"Name\tv1", "Technical\t", "  Digest\tv0"}));
    QVERIFY(RowLabelled(w.details, "Technical")->isExpanded());

    // A group that is not last moves to the end; one left with no rows goes.
    w.details->addTopLevelItem(new QTreeWidgetItem(QStringList{"late", "v"}));
    QTRY_COMPARE(RowsOf(w.details), (QStringList{"Name\tv1", "late\tv", "Technical\t", "  Digest\tv0"}));
    qDeleteAll(RowLabelled(w.details, "Technical")->takeChildren());
    w.answers().NoteDetailsHead();
    QCOMPARE(RowsOf(w.details), (QStringList{"Name\tv1", "late\tv"}));
  }

  void AHeadingClosedByThePersonStaysClosed() {
    MainWindow w;
    w.nobodyHere = true;
    PutDetailRows(w.details, {"Part", "a"});
    // A heading opens by itself the first time; the mark checked at the end keeps later passes
    // from opening it again.
    QTRY_VERIFY(RowLabelled(w.details, "Part") && RowLabelled(w.details, "Part")->isExpanded());
    QTreeWidgetItem* part = RowLabelled(w.details, "Part");
    part->setExpanded(false);
    w.details->addTopLevelItem(new QTreeWidgetItem(QStringList{"b", "v"}));
    QTRY_COMPARE(part->childCount(), 2);
    QVERIFY(!part->isExpanded());
    QVERIFY(part->data(0, kOpenedOnceRole).toBool());
  }

  void OneShotPerBurst() {
    MainWindow w;
    w.nobodyHere = true;
    // Lets a first pass finish, so that the count taken next is not raised by one left from the
    // window's start.
    QTRY_VERIFY(w.answers().detailsHeadRuns >= 1);
    const int before = w.answers().detailsHeadRuns;
    PutDetailRows(w.details, {"a", "b", "c", "d", "e"});
    QVERIFY(w.docks().detailsHeadPending);
    QTRY_COMPARE(w.answers().detailsHeadRuns, before + 1);
    QVERIFY(!w.docks().detailsHeadPending);
    // Another turn of the event loop would let a second queued pass run and show in the count.
    QCoreApplication::processEvents();
    QCOMPARE(w.answers().detailsHeadRuns, before + 1);
  }
};

KESK_TEST(DetailsHeadTest)
#include "DetailsHeadTest.moc"
