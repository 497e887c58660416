/*
 * Drives part alignment on a real MainWindow with made-up parts and compares the resulting
 * placements, messages and undo counts. The parts are boxes with known corners and sizes, so the
 * expected positions can be worked out by hand. The tests reach alignment through AlignSelectionTo
 * and through the align window, whose list and button are found by their handId. A part's place in
 * the list given to ShowParts is its index in the later select and placement calls, so reordering
 * the parts changes what the tests mean.
 */
#include "KeskTest.h"

#include "GeometryMetaTypes.h"
#include "MoveTestKit.h"
#include "commands/ToolRow.h"
#include "project/History.h"
#include "window/modelling/MoveFamily.h"
#include "window/chrome/ToolRowsFamily.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

using MoveTestKit::Near;
using MoveTestKit::ShowParts;

namespace {

// Base at (100, 0, 0), 20 mm; Plate at the origin, 10 mm; Cover at (0, 50, 0), 4 mm;
// Plate and Cover selected.
void AlignParts(MainWindow& window) {
  ShowParts(*window.viewport, {{"Base", {100, 0, 0}, {0, 0, 0}, {20, 20, 20}},
                               {"Plate", {0, 0, 0}, {0, 0, 0}, {10, 10, 10}},
                               {"Cover", {0, 50, 0}, {0, 0, 0}, {4, 4, 4}}});
  // SelectPart comes first because it drops the parts also selected, as AlignWindow shows; in the
  // other order Cover would be lost.
  window.viewport->SelectPart(1);
  window.viewport->SetAlsoSelected({2});
}

// Keeps the order of the list, so a comparison fails on reordered entries as well as on missing
// ones.
QStringList AlignItems(QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

}  // namespace

class MainWindowAlignTest : public QObject {
  Q_OBJECT

 private slots:
  void AlignModes_data() {
    QTest::addColumn<QString>("axes");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("target");
    QTest::addColumn<Vec3>("plateAt");
    QTest::addColumn<Vec3>("coverAt");
    QTest::addColumn<QString>("detail");
    // Modes run 0 minimum, 1 centre, 2 maximum. Base spans 100 to 120 on x and 0 to 20 on z, so
    // both parts start at 120 and 20 and keep their own y. The message names the axes in lower
    // case.
    QTest::newRow("side by side on x and z") << "xZ" << 0 << 2 << Vec3{120, 0, 20} << Vec3{120, 50, 20}
                                             << "Plate, Cover aligned on xz, minimum to Base's maximum";
    // Base's centre is at 110: Plate, 10 mm wide, starts at 105 and Cover, 4 mm wide, at 108.
    QTest::newRow("centred on x") << "X" << 1 << 1 << Vec3{105, 0, 0} << Vec3{108, 50, 0}
                                  << "Plate, Cover aligned on x, centre to Base's centre";
    // Modes are held to the range 0 to 2, so 7 acts as maximum and -3 as minimum. Base's least y
    // is 0, which puts Plate at -10 and Cover at -4.
    QTest::newRow("modes outside the list") << "y" << 7 << -3 << Vec3{0, -10, 0} << Vec3{0, -4, 0}
                                            << "Plate, Cover aligned on y, maximum to Base's minimum";
  }
  void AlignModes() {
    QFETCH(QString, axes);
    QFETCH(int, current);
    QFETCH(int, target);
    QFETCH(Vec3, plateAt);
    QFETCH(Vec3, coverAt);
    QFETCH(QString, detail);
    MainWindow window;
    AlignParts(window);
    const int acts = window.history->UndoableCount();
    QString why;
    QVERIFY2(window.placing().AlignSelectionTo("Base", axes, current, target, why), qPrintable(why));
    // Two parts move but one act is added, so the single Undo below has to bring both back.
    QCOMPARE(window.history->UndoableCount(), acts + 1);
    QCOMPARE(window.lastMessage, detail);
    QVERIFY(Near(window.viewport->PlacementOf(1), plateAt));
    QVERIFY(Near(window.viewport->PlacementOf(2), coverAt));
    QVERIFY(window.history->Undo());
    QVERIFY(Near(window.viewport->PlacementOf(1), {0, 0, 0}));
    QVERIFY(Near(window.viewport->PlacementOf(2), {0, 50, 0}));
  }

  void AlignRefusals_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("axes");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("why");
    QTest::newRow("no axis") << "Base"
                             << "" << QList<int>{1} << "Axis \"\" is not valid. Use X, Y or Z.";
    QTest::newRow("another letter") << "Base"
                                    << "xw" << QList<int>{1} << "Axis \"xw\" is not valid. Use X, Y or Z.";
    QTest::newRow("target not shown") << "Ghost"
                                      << "x" << QList<int>{1} << "Ghost not found.";
    QTest::newRow("target without a box") << "Lid"
                                          << "x" << QList<int>{1} << "Lid not found.";
    // Index 0 is Base itself; the target is left out of what moves, which leaves nothing to align.
    QTest::newRow("only the target") << "Base"
                                     << "x" << QList<int>{0} << "Select another part to align with Base.";
    QTest::newRow("only a part without a box")
        << "Base"
        << "x" << QList<int>{3} << "Select another part to align with Base.";
  }
  void AlignRefusals() {
    QFETCH(QString, target);
    QFETCH(QString, axes);
    QFETCH(QList<int>, selected);
    QFETCH(QString, why);
    MainWindow window;
    ShowParts(*window.viewport, {{"Base", {100, 0, 0}, {0, 0, 0}, {20, 20, 20}},
                                 {"Plate", {0, 0, 0}, {0, 0, 0}, {10, 10, 10}},
                                 {"Cover", {0, 50, 0}, {0, 0, 0}, {4, 4, 4}},
                                 {"Lid", {0, 0, 0}, {}, {}, false}});
    // Takes the first index alone, so a row listing more would not select them.
    window.viewport->SelectPart(selected.first());
    const int acts = window.history->UndoableCount();
    QString said;
    QVERIFY(!window.placing().AlignSelectionTo(target, axes, 0, 0, said));
    QCOMPARE(said, why);
    // A refusal must leave no step behind for Undo.
    QCOMPARE(window.history->UndoableCount(), acts);
  }

  // The target list holds the shown parts not selected, refilled on every selection.
  void AlignWindow() {
    MainWindow window;
    AlignParts(window);
    window.placing().ShowAlign();
    QDialog* align = window.placing().alignWindow;
    QVERIFY(align);
    QComboBox* target = nullptr;
    QPushButton* apply = nullptr;
    for (QComboBox* box : align->findChildren<QComboBox*>())
      if (box->property("handId").toString() == "align.target") target = box;
    for (QPushButton* button : align->findChildren<QPushButton*>())
      if (button->property("handId").toString() == "align.apply") apply = button;
    // Guards the pointers used below, as a changed handId would leave one of them null.
    QVERIFY(target && apply);
    QCOMPARE(AlignItems(target), QStringList{"Base"});
    window.viewport->SelectPart(0);
    // Plate and Cover are both back in the list, so choosing one part also cleared the earlier
    // second selection.
    QCOMPARE(AlignItems(target), (QStringList{"Plate", "Cover"}));
    window.viewport->SelectPart(2);
    // The refill on selection may change the current entry, so the target is named just before the
    // click.
    target->setCurrentText("Base");
    apply->click();
    QCOMPARE(align->findChildren<QLabel*>().last()->text(), QString("aligned to Base"));
    // The window starts out centre to centre on all three axes: Base's centre (110, 10, 10) less
    // half of Cover's 4 mm gives (108, 8, 8).
    QVERIFY(Near(window.viewport->PlacementOf(2), {108, 8, 8}));
    QCOMPARE(AlignItems(target), (QStringList{"Base", "Plate"}));
  }

  void MirrorWithoutRow() {
    MainWindow window;
    delete window.toolRows().toolRow;
    // Cleared so that the mirror call meets a null row and not a deleted one.
    window.toolRows().toolRow = nullptr;
    // Without the toolbar's Mirror, whose refresh would grey it first.
    delete window.toolbar().ActionFor("arrange.mirror");
    QString why;
    QVERIFY(!window.placing().MirrorSelection(why));
    QCOMPARE(why, QString("No mirror feature."));
  }
};

KESK_TEST(MainWindowAlignTest)
#include "MainWindowAlignTest.moc"
