/*
 * Builds a ScanPanel on a bare widget or dock and works its buttons, boxes and lists, checking the
 * getters, signals and geometry that follow. Controls are looked up by their "handId" property, so
 * a test does not depend on where a control sits. Each test makes its own parent on the stack and
 * the panel with new as that parent's child, so the parent deletes it. Tests that measure a
 * laid-out panel show the parent and wait for it to be exposed first. A function ending in _data
 * feeds its rows to the test of the same name.
 */
#include "KeskTest.h"
#include "UnitsBack.h"

#include "common/Preferences.h"
#include "scan/ScanPanel.h"
#include "viewport/ViewportScan.h"

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <utility>

namespace {

// A button without the property reads as an empty string, so it never matches a real id. With no
// match the result is null, and some callers use it without a check, so a renamed id can crash a
// test rather than fail it.
QPushButton* ScanPanelButton(ScanPanel& panel, const QString& handId) {
  for (QPushButton* button : panel.findChildren<QPushButton*>())
    if (button->property("handId").toString() == handId) return button;
  return nullptr;
}

// T cannot be deduced from the arguments, so the caller names it. findChildren also returns
// subclasses of T, so a panel may use its own spin box class and still be found here.
template <typename T>
T* ScanPanelControl(ScanPanel& panel, const QString& handId) {
  for (T* control : panel.findChildren<T*>())
    if (control->property("handId").toString() == handId) return control;
  return nullptr;
}

// The label that shows the reasons: the last one the panel's layout holds.
QLabel* ScanPanelInfo(ScanPanel& panel) {
  // Adding another widget or layout after the info line breaks this lookup: it would then give
  // null or a different label.
  QLayout* layout = panel.layout();
  return qobject_cast<QLabel*>(layout->itemAt(layout->count() - 1)->widget());
}

// Makes a curve with just what the list shows: name, maker, tick, length and number of poles.
ScanCurve ScanPanelCurve(const QString& name, const QString& madeBy, bool ticked, int poles) {
  ScanCurve curve;
  curve.name = name;
  curve.madeBy = madeBy;
  curve.ticked = ticked;
  // Two decimals on purpose for the tip test: 12.34 has to read as "12.3 mm" there.
  curve.lengthMm = 12.34;
  // Only the number of poles matters; their positions stay at the defaults.
  curve.nurbs.poles.resize(size_t(poles));
  return curve;
}

// Two curves and two surfaces, the second of each unticked.
void ScanPanelDoc(ScanDoc& doc) {
  // The counts 5 and 8 differ, so a tip that took its count from the wrong curve would show.
  doc.curves = {ScanPanelCurve("Curve 1", "Curve on Scan", true, 5), ScanPanelCurve("Curve 2", "Section Curve", false, 8)};
  for (int i = 0; i < 2; ++i) {
    ScanSurface surface;
    surface.name = QStringLiteral("Surface %1").arg(i + 1);
    surface.madeBy = QStringLiteral("Fit Surface");
    surface.ticked = i == 0;
    // The two directions have different counts, so a swap of u and v would read "6 by 4" in the
    // tip instead of "4 by 6". No poles are filled in, so the tip has to come from the counts.
    surface.nurbs.uCount = 4;
    surface.nurbs.vCount = 6;
    doc.surfaces.append(surface);
  }
}

}  // namespace

// The scan panel's commands, boxes and lists, and what they say and signal.
class ScanPanelTest : public QObject {
  Q_OBJECT

 private slots:
  // One row for each command. The name is what the panel's functions and signals use, the label is
  // what the button shows.
  void theCommandsAreButtonsWithTheirNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("handId");
    QTest::addColumn<bool>("checkable");
    // Each row holds name, label and the end of the id. Name and label differ only for Increase
    // and Decrease, which are shortened on the button while the tip keeps the full name.
    const char* rows[13][3] = {{"Import Scan", "Import Scan", "import-scan"},
                               {"Close Scan", "Close Scan", "close-scan"},
                               {"Curve on Scan", "Curve on Scan", "curve-on-scan"},
                               {"Section Curve", "Section Curve", "section-curve"},
                               {"Fit Surface", "Fit Surface", "fit-surface"},
                               {"Loft", "Loft", "loft"},
                               {"Sew", "Sew", "sew"},
                               {"Control Points", "Control Points", "control-points"},
                               {"Increase Control Points", "Increase", "increase-control-points"},
                               {"Decrease Control Points", "Decrease", "decrease-control-points"},
                               {"Deviation", "Deviation", "deviation"},
                               {"Zebra", "Zebra", "zebra"},
                               {"Curvature", "Curvature", "curvature"}};
    // These commands hold a state, so their buttons stay down and signal Toggled; the others act
    // once and signal Pressed.
    const QStringList checkable{"Curve on Scan", "Fit Surface", "Control Points", "Deviation", "Zebra", "Curvature"};
    // The name also serves as the row's title in the test output. The id is put together from the
    // last column: "loft" becomes "scan-panel.loft".
    for (const auto& row : rows)
      QTest::newRow(row[0]) << row[0] << row[1] << QStringLiteral("scan-panel.%1").arg(row[2])
                            << checkable.contains(row[0]);
  }

  // Follows one command from greyed and without a reason, through being allowed, to a click and
  // the one signal it should send.
  void theCommandsAreButtonsWithTheirNames() {
    QFETCH(QString, name);
    QFETCH(QString, label);
    QFETCH(QString, handId);
    QFETCH(bool, checkable);
    QWidget viewport;
    auto* panel = new ScanPanel(&viewport);
    // Counts every push button in the panel, so a new command, or any other button added to it,
    // needs this number changed along with the rows above.
    QCOMPARE(panel->findChildren<QPushButton*>().size(), 13);
    QVERIFY(ScanPanel::Commands().contains(name));
    QPushButton* button = ScanPanelButton(*panel, handId);
    QVERIFY(button);
    QCOMPARE(button->text(), label);
    QCOMPARE(button->toolTip(), name);
    QCOMPARE(button->isCheckable(), checkable);
    // The panel is not shown in this test, so the height has to be set by construction and not by
    // a layout on screen.
    QCOMPARE(button->height(), 24);
    // Every command starts greyed, with no reason given yet.
    QVERIFY(!button->isEnabled());
    QVERIFY(!panel->CanAct(name));
    // The reason is read from the cell around the button. A disabled button cannot take focus, so
    // the cell has to carry the explanation.
    QCOMPARE(button->parentWidget()->toolTip(), QString());
    // A reason given together with "can act" is dropped: the cell's tip stays empty below.
    panel->Note(name, true, QStringLiteral("ignored"));
    QVERIFY(panel->CanAct(name));
    QCOMPARE(button->parentWidget()->toolTip(), QString());
    QSignalSpy pressed(panel, &ScanPanel::Pressed);
    QSignalSpy toggled(panel, &ScanPanel::Toggled);
    button->click();
    // Exactly one of the two signals fires for a click. For Zebra, a checkable command, Pressed
    // stays at 0 and Toggled counts 1; for Loft it is the other way round.
    QCOMPARE(pressed.count(), checkable ? 0 : 1);
    QCOMPARE(toggled.count(), checkable ? 1 : 0);
    // Both signals carry the command's full name, never the short label, so "Increase Control
    // Points" arrives and not "Increase". Toggled adds the new state, which is true after the
    // first click.
    if (checkable)
      QCOMPARE(toggled.first(), (QVariantList{name, true}));
    else
      QCOMPARE(pressed.first(), (QVariantList{name}));
  }

  void theTableKeepsItsOrderAndRows() {
    // The order is part of the contract here: QStringList compares item by item, so moving a
    // command in the table fails this even if nothing is added or removed.
    QCOMPARE(ScanPanel::Commands(),
             (QStringList{"Import Scan", "Close Scan", "Curve on Scan", "Section Curve", "Fit Surface", "Loft", "Sew",
                          "Control Points", "Increase Control Points", "Decrease Control Points", "Deviation",
                          "Zebra", "Curvature"}));
    QWidget viewport;
    viewport.resize(900, 700);
    auto* panel = new ScanPanel(&viewport);
    viewport.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewport));
    // Widths are settled by the layout, which is why the viewport is shown and exposed before this
    // line.
    QCOMPARE(panel->width(), 352);
    // A row of two buttons leaves a button's width free: its buttons are as wide as a row of three's.
    QPushButton* importScan = ScanPanelButton(*panel, "scan-panel.import-scan");
    QPushButton* loft = ScanPanelButton(*panel, "scan-panel.loft");
    // A layout hands out whole pixels, so columns of one grid may differ slightly; two pixels are
    // allowed for that.
    QVERIFY(std::abs(importScan->width() - loft->width()) <= 2);
  }

  // Follows a refusal's text from Note to the two places it appears: the info line while the cell
  // has focus, and the cell's tip.
  void aReasonLivesOnTheCellAndShowsOnTheInfoLine() {
    QWidget viewport;
    auto* panel = new ScanPanel(&viewport);
    QLabel* info = ScanPanelInfo(*panel);
    QVERIFY(info);
    QPushButton* loft = ScanPanelButton(*panel, "scan-panel.loft");
    QWidget* cell = loft->parentWidget();
    // Tab has to stop on the cell, since the greyed button inside it is skipped; this is how the
    // reason is reached from the keyboard.
    QCOMPARE(cell->focusPolicy(), Qt::TabFocus);
    // Noted twice with different words, so that the checks below can tell replacing from piling
    // up: one "Explain" child must remain and the later text must win.
    panel->Note("Loft", false, "tick two curves first");
    panel->Note("Loft", false, "tick at least two curves <b>first</b>");
    // children() lists direct children only, so an "Explain" object has to hang on the cell itself
    // to be counted.
    QList<QObject*> explains;
    for (QObject* child : cell->children())
      if (child->objectName() == QLatin1String("Explain")) explains << child;
    QCOMPARE(explains.size(), 1);
    // The focus events are sent straight to the cell, so the test needs neither a visible window
    // nor real keyboard focus.
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(cell, &in);
    // The line capitalises the first letter and shows the rest as given. The tags in the text
    // prove that it is not read as markup, which the plain text format guarantees.
    QCOMPARE(info->text(), QStringLiteral("Tick at least two curves <b>first</b>"));
    QCOMPARE(info->textFormat(), Qt::PlainText);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(cell, &out);
    // Leaving the cell empties the line again, so a reason does not outlast the focus that asked
    // for it.
    QCOMPARE(info->text(), QString());
    // A tool tip may be drawn as rich text, so here the same reason must be escaped. It also keeps
    // its small first letter, unlike the info line.
    QVERIFY(cell->toolTip().contains("tick at least two curves &lt;b&gt;first&lt;/b&gt;"));
    // A name the table does not hold changes nothing and cannot act.
    panel->Note("Loft Everything", true, QString());
    QVERIFY(!panel->CanAct("Loft Everything"));
    // "Increase" is a label and not a name, so looking it up must fail even though a button shows
    // that word.
    QVERIFY(!panel->CanAct("Increase"));
    QVERIFY(!loft->isEnabled());
  }

  // Reads the starting values, then pushes each box past its limits; setValue clamps instead of
  // refusing.
  void theBoxesStartAtTheirValuesWithinTheirRanges() {
    QWidget viewport;
    auto* panel = new ScanPanel(&viewport);
    auto* tolerance = ScanPanelControl<QDoubleSpinBox>(*panel, "scan-panel.tolerance");
    auto* opacity = ScanPanelControl<QSpinBox>(*panel, "scan-panel.opacity");
    auto* axis = ScanPanelControl<QComboBox>(*panel, "scan-panel.section-axis");
    auto* offset = ScanPanelControl<QDoubleSpinBox>(*panel, "scan-panel.section-offset");
    QVERIFY(tolerance && opacity && axis && offset);
    QCOMPARE(panel->ToleranceMm(), 0.1);
    QCOMPARE(panel->OpacityPercent(), 45);
    QCOMPARE(panel->SectionAxis(), QStringLiteral("X"));
    QCOMPARE(panel->SectionOffsetMm(), 0.0);
    // 0 is below the range and becomes 0.001, so a tolerance of zero can never be read from the
    // panel. In the same way 11 comes down to 10.
    tolerance->setValue(0);
    QCOMPARE(panel->ToleranceMm(), 0.001);
    tolerance->setValue(11);
    QCOMPARE(panel->ToleranceMm(), 10.0);
    QSignalSpy changed(panel, &ScanPanel::OpacityChanged);
    opacity->setValue(1);
    QCOMPARE(panel->OpacityPercent(), 5);
    opacity->setValue(150);
    QCOMPARE(panel->OpacityPercent(), 100);
    // Two changes of value, 45 to 5 and 5 to 100, give two signals. The signal carries the clamped
    // value, 100, and not the 150 that was asked for.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.last(), (QVariantList{100}));
    axis->setCurrentIndex(2);
    QCOMPARE(panel->SectionAxis(), QStringLiteral("Z"));
    // The offset may be negative and the box keeps two decimals in millimetres. -250.125 is an
    // exact tie in binary, and the test expects it to round away from zero, to -250.13.
    offset->setValue(-250.125);
    QCOMPARE(panel->SectionOffsetMm(), -250.13);
    panel->Say("Sewn into one solid.");
    QCOMPARE(panel->Said(), QStringLiteral("Sewn into one solid."));
  }

  // The tolerance and the section's place are read and typed in the units chosen and
  // kept in millimetres.
  void theLengthsFollowTheChosenUnits() {
    // The boxes are followed from millimetres to inches and back, so both the shown text and the
    // stored millimetres are checked across a change of unit.
    QWidget viewport;
    auto* panel = new ScanPanel(&viewport);
    auto* tolerance = ScanPanelControl<QDoubleSpinBox>(*panel, "scan-panel.tolerance");
    auto* offset = ScanPanelControl<QDoubleSpinBox>(*panel, "scan-panel.section-offset");
    QVERIFY(tolerance && offset);
    QCOMPARE(tolerance->text(), QStringLiteral("0.100 mm"));
    {
      // The inches last as long as this object. When the block ends the units go back, which the
      // two millimetre checks after it rely on.
      const KeskTest::UnitsBack inches(QStringLiteral("in"));
      // Lengths in inches read as the window writes them: nothing as 0, and the round
      // millimetre tolerance it starts with as the figure it holds, not rounded past it.
      QCOMPARE(tolerance->text(), QStringLiteral("0.003937 in"));
      // 0.1 mm divided by 25.4 is 0.003937 in, which needs more decimals than the millimetre text
      // has; the offset of nothing is written plainly as 0, without trailing zeros.
      QCOMPARE(offset->text(), QStringLiteral("0 in"));
      // Goes through real key presses, because setValue would skip the reading of typed text. The
      // text is selected first so the keys replace the number, and interpretText commits it
      // without Enter or a change of focus.
      for (auto [box, typed] : {std::pair<QDoubleSpinBox*, QString>{tolerance, "0.01"}, {offset, "2"}}) {
        box->selectAll();
        QTest::keyClicks(box, typed);
        box->interpretText();
      }
      QCOMPARE(tolerance->text(), QStringLiteral("0.01 in"));
      QCOMPARE(offset->text(), QStringLiteral("2 in"));
      // 0.01 in is 0.254 mm and 2 in is 50.8 mm. The tiny allowance covers floating point only, so
      // a value rounded to the box's shown decimals on the way would fail for any real loss.
      QVERIFY2(std::fabs(panel->ToleranceMm() - 0.254) < 1e-12, qPrintable(QString::number(panel->ToleranceMm(), 'g', 17)));
      QVERIFY2(std::fabs(panel->SectionOffsetMm() - 50.8) < 1e-12, qPrintable(QString::number(panel->SectionOffsetMm(), 'g', 17)));
    }
    // What was typed in inches now reads in millimetres, with three decimals for the tolerance and
    // two for the offset.
    QCOMPARE(tolerance->text(), QStringLiteral("0.254 mm"));
    QCOMPARE(offset->text(), QStringLiteral("50.80 mm"));
  }

  // The first column is the index passed to Fill, the second the row the list should then have as
  // current.
  void aFillListsTheRowsWithoutASignal_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("row");
    QTest::newRow("the second") << 1 << 1;
    QTest::newRow("none") << -1 << -1;
    // With two surfaces the valid indexes are 0 and 1, so 2 selects nothing; it is not pulled back
    // to the last row.
    QTest::newRow("past the end") << 2 << -1;
  }

  void aFillListsTheRowsWithoutASignal() {
    QFETCH(int, current);
    QFETCH(int, row);
    QWidget viewport;
    auto* panel = new ScanPanel(&viewport);
    ScanDoc doc;
    ScanPanelDoc(doc);
    // The spies are in place before the first Fill, so a signal sent while the lists are built
    // would be counted.
    QSignalSpy curveTicked(panel, &ScanPanel::CurveTicked);
    QSignalSpy surfaceTicked(panel, &ScanPanel::SurfaceTicked);
    QSignalSpy chosen(panel, &ScanPanel::SurfaceChosen);
    // Filled twice with the same document: the second call must replace the rows, or the lists
    // compared below would hold four.
    panel->Fill(&doc, current);
    panel->Fill(&doc, current);
    QCOMPARE(panel->CurveRows(), (QStringList{"ticked Curve 1", "open Curve 2"}));
    QCOMPARE(panel->SurfaceRows(), (QStringList{"ticked Surface 1", "open Surface 2"}));
    auto* curves = ScanPanelControl<QListWidget>(*panel, "scan-panel.curves");
    auto* surfaces = ScanPanelControl<QListWidget>(*panel, "scan-panel.surfaces");
    QCOMPARE(curves->item(1)->toolTip(), QStringLiteral("Section Curve, 12.3 mm, 8 control points"));
    QCOMPARE(surfaces->item(0)->toolTip(), QStringLiteral("Fit Surface, 4 by 6 control points"));
    QCOMPARE(surfaces->currentRow(), row);
    // The three counts are added up, so a single signal of any kind fails the check. Filling
    // reports what the document already holds, and a signal would look like a user's change.
    QCOMPARE(curveTicked.count() + surfaceTicked.count() + chosen.count(), 0);
    // A null document empties both lists, whatever index comes with it, and the current row that
    // disappears must not be signalled either.
    panel->Fill(nullptr, 0);
    QVERIFY(panel->CurveRows().isEmpty());
    QVERIFY(panel->SurfaceRows().isEmpty());
    QCOMPARE(curveTicked.count() + surfaceTicked.count() + chosen.count(), 0);
  }

  // Checks that user actions on the rows do signal, the counterpart of the silent filling above.
  void aDoubleClickFlipsARowsTick() {
    QWidget viewport;
    auto* panel = new ScanPanel(&viewport);
    ScanDoc doc;
    ScanPanelDoc(doc);
    // Starts with surface 0 as current, so that choosing row 1 further down is a real change and
    // sends a signal.
    panel->Fill(&doc, 0);
    viewport.resize(900, 700);
    viewport.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewport));
    auto* curves = ScanPanelControl<QListWidget>(*panel, "scan-panel.curves");
    auto* surfaces = ScanPanelControl<QListWidget>(*panel, "scan-panel.surfaces");
    QSignalSpy curveTicked(panel, &ScanPanel::CurveTicked);
    QSignalSpy surfaceTicked(panel, &ScanPanel::SurfaceTicked);
    QSignalSpy chosen(panel, &ScanPanel::SurfaceChosen);
    // Qt signals are public, so the test fires the list's own one instead of working out where to
    // click. Row 1 starts open and must become ticked.
    emit curves->itemDoubleClicked(curves->item(1));
    QCOMPARE(curveTicked.count(), 1);
    QCOMPARE(curveTicked.last(), (QVariantList{1, true}));
    // The second double click gives false without a new Fill in between, which shows that the row
    // itself remembers its tick.
    emit curves->itemDoubleClicked(curves->item(1));
    QCOMPARE(curveTicked.count(), 2);
    QCOMPARE(curveTicked.last(), (QVariantList{1, false}));
    QCOMPARE(panel->CurveRows(), (QStringList{"ticked Curve 1", "open Curve 2"}));
    emit surfaces->itemDoubleClicked(surfaces->item(0));
    QCOMPARE(surfaceTicked.last(), (QVariantList{0, false}));
    surfaces->setCurrentRow(1);
    // A count of 1 here also shows that the earlier double click on a surface changed its tick
    // without choosing it.
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.last(), (QVariantList{1}));
  }

  // On the card over a view each group's caption stands beside its buttons; in a dock's
  // column, narrower than the card, it stands above them and every button and box is
  // whole inside the panel.
  void aCaptionStandsBesideItsButtonsOnTheCardAndAboveThemInADock_data() {
    QTest::addColumn<bool>("docked");
    QTest::newRow("card") << false;
    QTest::newRow("dock") << true;
  }
  void aCaptionStandsBesideItsButtonsOnTheCardAndAboveThemInADock() {
    QFETCH(bool, docked);
    QWidget viewport;
    // Both possible parents exist in each row, but the panel is given to only one. They are
    // declared before the pointer and outlive every use of it.
    QDockWidget dock;
    ScanPanel* panel = nullptr;
    if (docked) {
      panel = new ScanPanel(&dock);
      dock.setWidget(panel);
      // 290 is narrower than the card's 352, so a panel that kept its card width would overflow
      // the dock.
      dock.resize(290, 600);
      dock.show();
      QVERIFY(QTest::qWaitForWindowExposed(&dock));
    } else {
      viewport.resize(900, 700);
      panel = new ScanPanel(&viewport);
      viewport.show();
      QVERIFY(QTest::qWaitForWindowExposed(&viewport));
    }
    QCOMPARE(panel->Docked(), docked);
    // The width limit counts only in a dock; for the card the first half of the condition already
    // passes.
    QVERIFY2(!docked || panel->width() <= 290, qPrintable(QString::number(panel->width())));
    // Each caption is paired with the first command of its group, whose cell stands for the
    // group's place.
    const QList<std::pair<QString, QString>> groups = {{"SCAN", "Import Scan"},
                                                       {"CURVE", "Curve on Scan"},
                                                       {"SURFACE", "Fit Surface"},
                                                       {"EDIT", "Control Points"},
                                                       {"ANALYZE", "Deviation"}};
    for (const auto& [caption, first] : groups) {
      QLabel* label = nullptr;
      for (QLabel* each : panel->findChildren<QLabel*>())
        if (each->text() == caption) label = each;
      QVERIFY2(label, qPrintable(caption));
      // geometry() is relative to a widget's parent, so these two rectangles can be compared only
      // while caption and cell have the same parent.
      const QRect captionAt = label->geometry();
      const QRect cellAt = panel->CellOf(first)->geometry();
      if (docked) {
        // In a dock the caption ends above the cell and both start at the same left edge.
        QVERIFY2(captionAt.bottom() < cellAt.top() && captionAt.left() == cellAt.left(), qPrintable(caption));
      } else {
        // On the card the caption ends left of the cell and their vertical spans overlap. An
        // overlap is enough, so the two may differ in height.
        QVERIFY2(captionAt.right() < cellAt.left() && captionAt.top() < cellAt.bottom() && cellAt.top() < captionAt.bottom(),
                 qPrintable(caption));
      }
    }
    if (!docked) return;
    // Walks through all child widgets and keeps the buttons, spin boxes and combo boxes; labels
    // and lists are not held to this rule.
    for (QWidget* control : panel->findChildren<QWidget*>()) {
      if (!qobject_cast<QPushButton*>(control) && !qobject_cast<QAbstractSpinBox*>(control) &&
          !qobject_cast<QComboBox*>(control))
        continue;
      // A button sits in a cell, so its own position is relative to that cell; mapTo brings it
      // into the panel's coordinates.
      const QRect at(control->mapTo(panel, QPoint(0, 0)), control->size());
      // Being inside the panel is not enough, since a squeezed control would pass that. Its width
      // must also reach its minimum size hint, below which its content may be cut.
      QVERIFY2(panel->rect().contains(at) && control->width() >= control->minimumSizeHint().width(),
               qPrintable(KeskTest::HandIdOf(control)));
    }
  }

  void thePanelKeepsItsCornerWhenTheViewportResizes() {
    QWidget viewport;
    viewport.resize(800, 600);
    auto* panel = new ScanPanel(&viewport);
    viewport.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewport));
    QCOMPARE(panel->pos(), QPoint(54, 46));
    // Moves the panel away first, so that finding it at the corner again proves the resize put it
    // back and not that it had simply stayed.
    panel->move(300, 300);
    viewport.resize(1000, 500);
    // Polled instead of checked once, as the move may come only after the resize has been handled
    // in the event loop.
    QTRY_COMPARE(panel->pos(), QPoint(54, 46));
  }

  // A result line that wraps stands below the lists, whole, inside the panel.
  void aLongResultLineGrowsThePanel() {
    QWidget viewport;
    viewport.resize(800, 600);
    auto* panel = new ScanPanel(&viewport);
    viewport.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewport));
    QLabel* result = nullptr;
    QListWidget* curves = nullptr;
    for (QLabel* label : panel->findChildren<QLabel*>())
      if (KeskTest::HandIdOf(label) == QLatin1String("scan-panel.result")) result = label;
    for (QListWidget* list : panel->findChildren<QListWidget*>())
      if (KeskTest::HandIdOf(list) == QLatin1String("scan-panel.curves")) curves = list;
    QVERIFY(result && curves);
    // Taken before Say, because growth is the difference this test is about.
    const int before = panel->height();
    panel->Say("Control Points  Surface 1  valid face  area 1600 mm2  kernel gap 12.3 mm  and a little more");
    // heightForWidth gives the height the wrapped text needs at the label's present width. The
    // layout runs after Say returns, so this waits; the checks below hold only once it has
    // settled.
    QTRY_VERIFY(result->height() >= result->heightForWidth(result->width()));
    QVERIFY(panel->height() > before);
    // The list is the reference for "below": a result that grew upwards over the rows would fail
    // here, and one cut off at the panel's edge fails on the next line.
    QVERIFY(result->geometry().top() >= curves->geometry().bottom());
    QVERIFY(result->geometry().bottom() < panel->height());
  }
};

// The class carries Q_OBJECT in a .cpp file, so the moc output has to be included after it for its
// slots to be found.
KESK_TEST(ScanPanelTest)

#include "ScanPanelTest.moc"
