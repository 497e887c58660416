/*
 * Checks the Measure menu on a real MainWindow by filling in its state by hand, refreshing the
 * menu with NoteMenu and triggering entries by id. One slot covers when entries are enabled and
 * what Copy Measurement puts on the clipboard. The other covers how an entry starts a measurement,
 * read back from the measure family, the viewport and the last message. No part session is opened,
 * so a measurement that runs at once ends in a refusal.
 */
#include "KeskTest.h"
#include "window/menus/MenuBook.h"
#include "MenusTestKit.h"

#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/modelling/MeasureFamily.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

using MenusTestKit::EntryById;

namespace {

// Matches the title with its ampersand, so changing the mnemonic makes this return null, which
// PartRuleAndCopy checks before using the menu.
QMenu* MeasureMenuOf(MainWindow& window) {
  for (QAction* top : window.menuBar()->actions())
    if (top->menu() && top->text() == QLatin1String("&Measure")) return top->menu();
  return nullptr;
}

// Only a circular edge carries a radius, 4 mm; a line has hasRadius false and 0. The index also
// goes into the token, so index 1 gives "edge:1".
PartSubshape MeasureMenuEdge(int index, bool circular) {
  PartSubshape edge;
  edge.kind = "edge";
  edge.index = index;
  edge.geometry = circular ? "Circle" : "Line";
  edge.token = QString("edge:%1").arg(index);
  edge.hasRadius = circular;
  edge.radiusMm = circular ? 4 : 0;
  return edge;
}

// Doubles as the expected menu order: PartRuleAndCopy compares the whole menu with this list
// followed by measure.copy, so an added or moved entry has to be reflected here.
const QStringList kMeasureMenuPartEntries{"measure.distance", "measure.minimum-distance", "measure.angle",
                                          "measure.radius", "measure.diameter"};

}  // namespace

class MainWindowMenusMeasureTest : public QObject {
  Q_OBJECT

 private slots:
  // Without a part's subshapes only Copy Measurement is free of the part rule, and it
  // needs a measurement; with both, every entry runs.
  void PartRuleAndCopy() {
    MainWindow window;
    QMenu* menu = MeasureMenuOf(window);
    QVERIFY(menu);
    QStringList ids;
    for (QAction* action : menu->actions()) ids << KeskTest::HandIdOf(action);
    QCOMPARE(ids, kMeasureMenuPartEntries + QStringList{"measure.copy"});

    // Entry states are brought up to date by this call, which is why it is repeated below once the
    // window's state has changed.
    window.menus().NoteMenu(menu);
    for (const QString& id : kMeasureMenuPartEntries) {
      QVERIFY2(!EntryById(&window, id)->isEnabled(), qPrintable(id));
      QCOMPARE(EntryById(&window, id)->statusTip(), QString("Open a part to measure."));
    }
    QAction* copy = EntryById(&window, "measure.copy");
    QVERIFY(!copy->isEnabled());
    QCOMPARE(copy->statusTip(), QString("No measurement to copy"));

    // Lifts both conditions together: a subshape for the part rule and a finished measurement for
    // the copy. The measurement is written in directly, so no geometry is measured.
    window.subshapes = {MeasureMenuEdge(1, false)};
    window.measure().measuredOk = true;
    window.measure().measured.what = "length";
    window.measure().measured.value = 12.5;
    window.measure().measured.unit = "mm";
    window.menus().NoteMenu(menu);
    for (QAction* action : menu->actions()) QVERIFY2(action->isEnabled(), qPrintable(action->text()));
    copy->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), MeasuredValueText(window.measure().measured));
    // The comparison before this one ties the clipboard to the shared formatter; this one pins the
    // format itself, three decimals and the unit, so 12.5 becomes "12.500 mm".
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("12.500 mm"));
    QCOMPARE(window.lastMessage, QString("Measurement copied."));
  }

  // Each entry arms the tool from no picks with its kind, pick filter and sentence;
  // Radius and Diameter measure a circular first pick at once instead.
  void EntriesStartMeasuring_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("circularHeld");
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("armed");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("said");
    QTest::newRow("distance") << "measure.distance" << false << "distance" << true << 0
                              << "Pick A and B to measure their distance.";
    // A circle is held at the start, but this entry arms the tool, so the pick must be gone
    // afterwards.
    QTest::newRow("minimum distance forgets a held pick")
        << "measure.minimum-distance" << true << "distance" << true << 4
        << "Pick two bodies to measure their minimum distance.";
    QTest::newRow("angle") << "measure.angle" << false << "angle" << true << 2
                           << "Pick two straight edges to measure the angle.";
    QTest::newRow("radius with nothing held") << "measure.radius" << false << "radius" << true << 2
                                              << "Pick a circular edge to measure its radius.";
    // The held circle is measured at once, so the tool stays unarmed and the pick is kept. With no
    // session the attempt fails, and its reason becomes the message.
    QTest::newRow("diameter of the held circle") << "measure.diameter" << true << "diameter" << false << 3
                                                 << "no part is open in this session, so nothing was measured";
  }
  void EntriesStartMeasuring() {
    QFETCH(QString, id);
    QFETCH(bool, circularHeld);
    QFETCH(QString, what);
    QFETCH(bool, armed);
    QFETCH(int, filter);
    QFETCH(QString, said);
    MainWindow window;
    // The edge satisfies the part rule and NoteMenu then enables the entries; triggering a
    // disabled QAction would do nothing.
    window.subshapes = {MeasureMenuEdge(1, true)};
    window.menus().NoteMenu(MeasureMenuOf(window));
    window.viewport->SetPickFilter(ViewportWidget::PickFilter::Face);
    // Differs from the kind expected in every row but the angle one, so in the others the entry
    // must have set it.
    window.measure().measureWhat = "angle";
    if (circularHeld) {
      window.measure().measureFirstHeld = true;
      window.measure().measureFirst = MeasureMenuEdge(1, true);
    }
    EntryById(&window, id)->trigger();
    QCOMPARE(window.measure().measureWhat, what);
    QCOMPARE(window.measure().measureOn, armed);
    QCOMPARE(window.viewport->measureArmed, armed);
    QCOMPARE(int(window.viewport->PickFilterNow()), filter);
    // Arming starts from no picks; measuring at once keeps the pick it measures.
    QCOMPARE(window.measure().measureFirstHeld, !armed);
    QCOMPARE(window.lastMessage, said);
  }
};

// The class is declared in a source file, so the moc output has to be included after it for
// Q_OBJECT to link.
KESK_TEST(MainWindowMenusMeasureTest)
#include "MainWindowMenusMeasureTest.moc"
