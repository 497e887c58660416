/*
 * Tests the command palette, a search box over a list of commands. A test hands it rows with Open,
 * narrows them with Type and reads the list back with Said, one tab-separated text per row shown.
 * PressCurrent then runs the current row's action or refuses with a reason. The fixture's window
 * is mostly never shown, so those tests ask isVisibleTo the window; the focus test needs a real
 * active window and shows it.
 */
#include "KeskTest.h"

#include "commands/CommandPalette.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Whether the row can run follows from the reason: a row given a reason is greyed, and one without
// is ready to press.
CommandPalette::Row PaletteRow(const QString& label, const QString& path, QAction* action,
                               const QString& reason = QString()) {
  CommandPalette::Row row;
  row.label = label;
  row.path = path;
  row.action = action;
  row.canRun = reason.isEmpty();
  row.reason = reason;
  return row;
}

// The window owns the palette, and the rows point at the fixture's own actions, so rows must not
// be used after their fixture is gone. The actions' texts differ from some row labels ("Open..."
// and "Open"); what the palette shows is the label.
struct PaletteFixture {
  QWidget window;
  QAction open{"Open..."};
  QAction fillet{"Fillet..."};
  QAction profile{"Profile"};
  QAction save{"Save"};
  QAction arc{"Tangent Arc"};
  CommandPalette* palette = nullptr;

  PaletteFixture() {
    window.resize(1200, 800);
    palette = new CommandPalette(&window);
  }
  QList<CommandPalette::Row> Rows() {
    return {PaletteRow("Open", "File", &open), PaletteRow("Profile", "Sketch", &profile),
            PaletteRow("Save", "Edit", &save, "nothing to save"), PaletteRow("Fillet", "Part", &fillet),
            PaletteRow("Tangent Arc", "Sketch > Geometry", &arc)};
  }
};

void PalettePressKey(QWidget* widget, Qt::Key key) {
  // Sent straight to the widget and handled before the call returns, so neither focus nor a shown
  // window is needed.
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &press);
}

}  // namespace

class CommandPaletteTest : public QObject {
  Q_OBJECT

 private slots:
  void Tiers_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("said");
    // With nothing typed the rows keep the order they were given in. A greyed row has two more
    // fields, the word "greyed" and its reason.
    QTest::newRow("nothing typed") << ""
                                   << QStringList{"Open\tFile", "Profile\tSketch",
                                                  "Save\tEdit\tgreyed\tnothing to save", "Fillet\tPart",
                                                  "Tangent Arc\tSketch > Geometry"};
    // Begins with, then holds, then only through the menus.
    QTest::newRow("fil") << "fil" << QStringList{"Fillet\tPart", "Profile\tSketch", "Open\tFile"};
    // The words may come in any order, and doubled or trailing blanks do not count as words.
    QTest::newRow("reversed words") << "arc  tangent " << QStringList{"Tangent Arc\tSketch > Geometry"};
    QTest::newRow("path only") << "geometry" << QStringList{"Tangent Arc\tSketch > Geometry"};
    QTest::newRow("case") << "SAVE" << QStringList{"Save\tEdit\tgreyed\tnothing to save"};
    QTest::newRow("none") << "zzz" << QStringList{};
  }
  void Tiers() {
    QFETCH(QString, typed);
    QFETCH(QStringList, said);
    PaletteFixture f;
    f.palette->Open(f.Rows());
    f.palette->Type(typed);
    QCOMPARE(f.palette->Said(), said);
  }

  void OpeningStartsAfresh() {
    PaletteFixture f;
    f.palette->Open(f.Rows());
    // Leaves a search and a shortened list behind, so that the second Open has something to clear.
    f.palette->Type("fil");
    f.palette->Open(f.Rows());
    QCOMPARE(f.palette->box->text(), QString());
    QCOMPARE(f.palette->Said().size(), f.Rows().size());
    QCOMPARE(f.palette->rowsView->currentItem(), f.palette->rowsView->topLevelItem(0));
    // A greyed row shows its reason in place of its menus.
    f.palette->Type("save");
    QCOMPARE(f.palette->rowsView->topLevelItem(0)->text(1), QString("nothing to save"));
  }

  void Presses() {
    PaletteFixture f;
    QSignalSpy refused(f.palette, &CommandPalette::Refused);
    QSignalSpy filleted(&f.fillet, &QAction::triggered);
    f.palette->Open(f.Rows());
    QString reason;
    f.palette->Type("zzz");
    QVERIFY(!f.palette->PressCurrent(reason));
    // With no row to press the answer is a sentence of the palette's own, and Refused is not sent
    // because no command was refused.
    QCOMPARE(reason, QString("No command matches the search."));
    QVERIFY(refused.isEmpty());

    // The Save action itself is enabled; it is the row that says it cannot run. The refusal is
    // both returned and signalled with the row's label, and the palette stays open for another
    // try.
    f.palette->Type("save");
    QVERIFY(!f.palette->PressCurrent(reason));
    QCOMPARE(reason, QString("nothing to save"));
    QCOMPARE(refused.takeFirst(), (QVariantList{"Save", "nothing to save"}));
    QVERIFY(f.palette->isVisibleTo(&f.window));

    f.palette->Type("fillet");
    QVERIFY(f.palette->PressCurrent(reason));
    QCOMPARE(filleted.size(), 1);
    QVERIFY(!f.palette->isVisibleTo(&f.window));
  }

  void UpAndDownStopAtTheEnds() {
    PaletteFixture f;
    f.palette->Open(f.Rows());
    f.palette->Type("fil");
    QTreeWidget* rows = f.palette->rowsView;
    // The keys go to the search box, yet they move the current row of the list, so a person can
    // keep typing. "fil" leaves three rows.
    PalettePressKey(f.palette->box, Qt::Key_Up);
    QCOMPARE(rows->currentItem(), rows->topLevelItem(0));
    // Four presses for two steps: a list that wrapped round would end on row 1 instead of staying
    // on row 2.
    for (int i = 0; i < 4; ++i) PalettePressKey(f.palette->box, Qt::Key_Down);
    QCOMPARE(rows->currentItem(), rows->topLevelItem(2));
    PalettePressKey(f.palette->box, Qt::Key_Escape);
    QVERIFY(!f.palette->isVisibleTo(&f.window));
  }

  void Sizes_data() {
    QTest::addColumn<int>("parentWidth");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("x");
    // In a narrow window the palette leaves 20 on either side: 500 - 2 * 20 = 460.
    QTest::newRow("narrow") << 500 << 460 << 20;
    // In a wide one the width stops at 560 and the palette is centred: (1201 - 560) / 2 = 320, the
    // half dropped.
    QTest::newRow("wide") << 1201 << 560 << 320;
  }
  void Sizes() {
    QFETCH(int, parentWidth);
    QFETCH(int, width);
    QFETCH(int, x);
    PaletteFixture f;
    f.window.resize(parentWidth, 700);
    f.palette->Open(f.Rows());
    QCOMPARE(f.palette->width(), width);
    QCOMPARE(f.palette->pos(), QPoint(x, 64));
    const int row = f.palette->rowsView->sizeHintForRow(0);
    QVERIFY(row >= 1);
    // The list is 12 rows high plus 4, although the fixture has just five rows: the height follows
    // the height of a row, not the number of rows.
    QCOMPARE(f.palette->rowsView->height(), 12 * row + 4);
    // Typing does not size the list again.
    f.palette->Type("zzz");
    QCOMPARE(f.palette->rowsView->height(), 12 * row + 4);
    f.palette->Type("");
    f.palette->Open({});
    // With no row to measure, the height is the one that rows 22 high would give: 12 * 22 + 4 =
    // 268.
    QCOMPARE(f.palette->rowsView->height(), 268);
  }

  void HidesWhenTheFocusLeaves() {
    PaletteFixture f;
    auto* outside = new QLineEdit(&f.window);
    f.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.palette->Open(f.Rows());
    // The box must really have the focus before it is taken away, or the palette would see no
    // focus leaving it.
    QTRY_VERIFY(f.palette->box->hasFocus());
    outside->setFocus();
    QTRY_VERIFY(!f.palette->isVisible());
  }
};

KESK_TEST(CommandPaletteTest)
#include "CommandPaletteTest.moc"
