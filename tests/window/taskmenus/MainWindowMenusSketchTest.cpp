/*
 * Checks the Sketch menu of a real MainWindow: the reason an entry gives when it is refused, the
 * submenus refilled on opening, and the ticks that follow the viewport. Sketch state is set
 * through the viewport or the sketch family; the menu is then brought up to date by NoteMenu or by
 * emitting aboutToShow, and after that the entry's tip, tick or enabled state is read. An empty
 * reason means the entry is offered. The tests build a fresh window, so no sketch or pick carries
 * over.
 */
#include "KeskTest.h"
#include "window/menus/MenuBook.h"
#include "MenusTestKit.h"

#include "projectfiles/Sketch.h"
#include "sketch/SketchPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "commands/ToolRow.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/modelling/DimensionBoxFamily.h"
#include "window/modelling/SketchFamily.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

using MenusTestKit::EntryById;

namespace {

// Looks through the Sketch menu's direct entries alone, so a submenu nested deeper is not found.
// The title must match exactly, and null comes back when none does.
QMenu* SketchSubmenu(MainWindow& w, const QString& title) {
  for (QAction* action : w.readouts().MenuNamed("Sketch")->actions())
    if (action->menu() && action->menu()->title() == title) return action->menu();
  return nullptr;
}

// Brings the whole Sketch menu up to date before reading the tip, so a caller may change the
// sketch and ask at once. The id must belong to an existing entry, because the result of EntryById
// is dereferenced directly.
QString SketchReasonOf(MainWindow& w, const QString& id) {
  w.menus().NoteMenu(w.readouts().MenuNamed("Sketch"));
  return EntryById(&w, id)->statusTip();
}

}  // namespace

class MainWindowMenusSketchTest : public QObject {
  Q_OBJECT

 private slots:
  void EditReasons_data() {
    QTest::addColumn<bool>("open");
    QTest::addColumn<QList<int>>("picks");
    QTest::addColumn<QStringList>("reasons");  // trim, extend, offset, construction, mirror, fillet
    const QString none = "No sketch is active.";
    const QString one = "Select one line, arc or circle first.";
    const QString some = "Select the geometry first.";
    const QString corner = "Select the two pieces that meet at the corner.";
    QTest::newRow("no sketch") << false << QList<int>{} << QStringList{none, none, none, none, none, none};
    QTest::newRow("nothing picked") << true << QList<int>{} << QStringList{one, one, "", some, some, corner};
    // Trim and extend want exactly one pick: they are offered here and give the same reason again
    // in the row with two. Fillet is the reverse, refused until both pieces are picked.
    QTest::newRow("one picked") << true << QList<int>{0} << QStringList{"", "", "", "", "", corner};
    QTest::newRow("two picked") << true << QList<int>{0, 1} << QStringList{one, one, "", "", "", ""};
  }
  void EditReasons() {
    QFETCH(bool, open);
    QFETCH(QList<int>, picks);
    QFETCH(QStringList, reasons);
    MainWindow w;
    if (open) w.viewport->StartSketch(SketchPlane::XY);
    w.viewport->SetSketchPicks(picks);
    QStringList got;
    // The ids must stay in the order of the reasons column, since the two lists are compared
    // position by position.
    for (const char* id : {"sketch.modify.trim", "sketch.modify.extend", "sketch.modify.offset",
                           "sketch.modify.construction", "sketch.modify.mirror", "sketch.modify.fillet"})
      got << SketchReasonOf(w, id);
    QCOMPARE(got, reasons);
  }

  // With nothing picked, every figure waits for the same pick and says so in the same
  // words: the Dimension button, whose reason gathers its members', says it once.
  void NothingPickedIsSaidOnceForTheFigures() {
    MainWindow w;
    QString why;
    QVERIFY2(w.sketch().NewSketch("XY", why), qPrintable(why));
    const QString once = "nothing is picked in the viewport, so there is nothing to put a figure on";
    for (const char* id : {"sketch.dimension.length", "sketch.dimension.horizontal-distance",
                           "sketch.dimension.vertical-distance", "sketch.dimension.diameter", "sketch.dimension.angle"})
      QCOMPARE(SketchReasonOf(w, id), once);
    // The tool row holds its own readiness and reason, so it is noted separately from the menu
    // before the button is looked up.
    w.toolRows().NoteToolRow();
    const ToolRowButton* group = w.toolRows().toolRow->Find("Dimension");
    QVERIFY(group);
    QVERIFY(!group->ready);
    QCOMPARE(group->why, once);
  }

  // The panel's reasons for a dimension, else the sketch's state alone.
  void DimensionReasons() {
    MainWindow w;
    QCOMPARE(SketchReasonOf(w, "sketch.dimension.horizontal-distance"), QString("No sketch is open"));
    QCOMPARE(SketchReasonOf(w, "sketch.import-dxf"), QString("No sketch is active. Start a sketch first."));
    QCOMPARE(SketchReasonOf(w, "sketch.save-sketch"), QString("No sketch is open"));
    QCOMPARE(SketchReasonOf(w, "sketch.open-sketch"), QString());
    QString why;
    QVERIFY2(w.sketch().NewSketch("XY", why), qPrintable(why));
    // With a sketch open the Sketch dock's own reason stands.
    QCOMPARE(SketchReasonOf(w, "sketch.dimension.length"),
             QString("nothing is picked in the viewport, so there is nothing to put a figure on"));

    // From here the reason comes from this panel's Dimension control, not from the dock. The panel
    // is a child of the window, which deletes it.
    auto* panel = new SketchPanel(&w);
    QWidget* box = nullptr;
    QWidget* control = panel->Control("Dimension", &box);
    QVERIFY(control && box && box != control);
    control->setEnabled(false);
    control->setToolTip("the control's own tip");
    // An empty tooltip on the box lets the control's own tip through; once the box has a text, as
    // set below, that one wins.
    box->setToolTip(QString());
    QCOMPARE(SketchReasonOf(w, "sketch.dimension.radius"), QString("the control's own tip"));
    box->setToolTip("Pick one line first.");
    QCOMPARE(SketchReasonOf(w, "sketch.dimension.radius"), QString("Pick one line first."));
    // The box still carries its tooltip here, so the empty reason shows that a tip counts only
    // while the control is disabled.
    control->setEnabled(true);
    QCOMPARE(SketchReasonOf(w, "sketch.dimension.length"), QString());
    // The control is still enabled when the sketch closes, yet the entry is refused: the sketch's
    // state goes before the panel's.
    w.viewport->StopSketch();
    QCOMPARE(SketchReasonOf(w, "sketch.dimension.length"), QString("No sketch is open"));
  }

  // Length and Radius share the panel's Dimension, which gives a line its length and a
  // curve its radius: Radius is offered, and opens its box, for a circle or an arc only.
  void RadiusIsForACurveOnly_data() {
    QTest::addColumn<QString>("piece");
    QTest::addColumn<QString>("why");
    QTest::newRow("a line") << "line" << "Select one circle or arc.";
    QTest::newRow("a circle") << "circle" << "";
    QTest::newRow("an arc") << "arc" << "";
  }
  void RadiusIsForACurveOnly() {
    QFETCH(QString, piece);
    QFETCH(QString, why);
    MainWindow w;
    QString refused;
    QVERIFY2(w.sketch().NewSketch("XY", refused), qPrintable(refused));
    SketchDoc& doc = w.viewport->SketchNow();
    // The piece is added straight to the sketch document, and the id that comes back is what gets
    // picked. Anything other than line or circle falls through to the arc.
    const int id = piece == "line"     ? doc.AddLine(SketchPointMm{0, 0}, SketchPointMm{20, 0})
                   : piece == "circle" ? doc.AddCircle(SketchPointMm{0, 0}, 5, false)
                                       : doc.AddArc(SketchPointMm{0, 0}, 5, 0, 90);
    w.viewport->SetSketchPicks({id});
    w.sketch().NoteSketch();
    QCOMPARE(SketchReasonOf(w, "sketch.dimension.radius"), why);
    QCOMPARE(SketchReasonOf(w, "sketch.dimension.length"), QString());
    // The box opens exactly when the menu gives no reason. For a line the call returns false and
    // puts the menu's own words, "Select one circle or arc.", in refused.
    QCOMPARE(w.dimensionBoxes().OpenDimensionBox("Radius", refused), why.isEmpty());
    if (!why.isEmpty()) QCOMPARE(refused, why);
  }

  void DatumSubmenuRefilledAtEachOpening() {
    MainWindow w;
    QMenu* datums = SketchSubmenu(w, "New Sketch on Datum Plane");
    QVERIFY(datums);
    // Two openings in a row tell refilling from appending: if the old entry were kept, the second
    // pass would count 2 actions instead of 1.
    for (int opening = 0; opening < 2; ++opening) {
      emit datums->aboutToShow();
      QCOMPARE(datums->actions().size(), 1);
      QAction* none = datums->actions().first();
      QCOMPARE(none->text(), QString("No datum planes"));
      QCOMPARE(KeskTest::HandIdOf(none), QString("sketch.on-datum.none"));
      QVERIFY(!none->isEnabled());
      QCOMPARE(none->toolTip(), QString("Add one with Part > Construct > Offset Plane."));
    }
  }

  // A snap chosen twice is as it was, and the entry's tick follows the viewport.
  void SnapToggledTwice() {
    MainWindow w;
    w.viewport->StartSketch(SketchPlane::XY);
    QMenu* snap = SketchSubmenu(w, "Snap");
    QAction* endpoint = EntryById(&w, "sketch.snap.endpoint");
    // The starting state is read, not assumed, so the test holds whether the snap begins on or
    // off: from true it runs true, false, true.
    const bool was = w.viewport->SketchSnapOn("Endpoint");
    // An explicitly disabled QAction ignores trigger(), so the menu is noted with the sketch open
    // before the entry is used.
    w.menus().NoteMenu(w.readouts().MenuNamed("Sketch"));
    endpoint->trigger();
    QCOMPARE(w.viewport->SketchSnapOn("Endpoint"), !was);
    emit snap->aboutToShow();
    QCOMPARE(endpoint->isChecked(), !was);
    endpoint->trigger();
    QCOMPARE(w.viewport->SketchSnapOn("Endpoint"), was);
    emit snap->aboutToShow();
    QCOMPARE(endpoint->isChecked(), was);
  }

  void CloseSketchFollowsTheSketch() {
    MainWindow w;
    QAction* close = EntryById(&w, "sketch.close-sketch");
    QVERIFY(!close->isEnabled());
    QCOMPARE(close->toolTip(), QString("No sketch is open"));
    w.viewport->StartSketch(SketchPlane::XY);
    emit w.readouts().MenuNamed("Sketch")->aboutToShow();
    QVERIFY(close->isEnabled());
    QCOMPARE(close->statusTip(), QString());
    QCOMPARE(EntryById(&w, "sketch.save-sketch")->property("handAlias").toStringList(),
             QStringList{"sketch-panel.save-sketch"});
    QCOMPARE(EntryById(&w, "sketch.dimension.horizontal-distance")->text(), QString("Horizontal Distance"));
  }

  void PolygonModesInOrder() {
    MainWindow w;
    QMenu* geometry = SketchSubmenu(w, "Geometry");
    QMenu* modes = nullptr;
    // Keeps the last entry that has a submenu, so another submenu placed after the polygon modes
    // would be the one tested here.
    for (QAction* action : geometry->actions())
      if (action->menu()) modes = action->menu();
    QVERIFY(modes);
    QStringList texts;
    for (QAction* action : modes->actions()) texts << action->text();
    QCOMPARE(texts, (QStringList{"Inscribed", "Circumscribed"}));
    // The checks follow the Sketch dock's own choice, Inscribed at first.
    emit modes->aboutToShow();
    QVERIFY(modes->actions().at(0)->isChecked());
    QVERIFY(!modes->actions().at(1)->isChecked());
  }
};

KESK_TEST(MainWindowMenusSketchTest)
#include "MainWindowMenusSketchTest.moc"
