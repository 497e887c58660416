/*
 * Feeds estimates and recorded acts into a state and checks how a plan sheet words, colours, hides
 * and explains them. Priced answers are loaded straight into the state and followed by an explicit
 * redraw, while the unpriced cases go through TurnOn and, where an outcome is needed, wait for the
 * estimate to end. Costs and refusals reach the sheet through the calls that begin, price and
 * finish an act, with no redraw call from the test. Reasons are checked as tooltips and on the
 * info line, which also answers to hovering and to the selected table row.
 */
#include "KeskTest.h"
#include "SlmTestKit.h"

#include "assist/SlmPlanSheet.h"
#include "assist/SlmState.h"
#include "common/Sentences.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <optional>

namespace {

// Gives the complete style string of a figure's value. Comparisons are exact, so a change of font
// size or spacing in the sheet has to be made here too.
QString FigureStyle(const char* colour) { return QStringLiteral("color: %1; font-size: 16px;").arg(colour); }

// Puts value, unit and caption in one list, so a single comparison covers all three. An empty
// unit, as with "no money", stays in the list as an empty string.
QStringList FigureSaid(const SlmFigure& figure) {
  return {figure.value->text(), figure.unit->text(), figure.caption->text()};
}

void Hover(QWidget* control) {
  QEvent enter(QEvent::Enter);
  QCoreApplication::sendEvent(control, &enter);
}

}  // namespace

class SlmPlanSheetTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { SlmTestKit::UseTheStandIn(); }

  // Qt Test pairs this with the slot of the same name without _data and runs that slot once for
  // each row. The first column steers the setup; the other three are what the sheet should say.
  void withoutAPricedEstimateOneRegisterRow_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reason");
    QTest::newRow("off") << "off" << "AI Jobs" << "off" << "Local model off. No prices.";
    QTest::newRow("asking") << "asking" << "Estimate" << "asking" << "Estimating cost...";
    QTest::newRow("engine refused") << "failed" << "Estimate" << "engine refused" << "no price list here";
    QTest::newRow("not priced") << "unpriced" << "Estimate" << "not priced"
                                << "no model provider is registered on this machine, so there is no route to price";
  }

  void withoutAPricedEstimateOneRegisterRow() {
    QFETCH(QString, how);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, reason);
    // Optionals let the variables be set for the failed case alone and keep them held until the
    // test returns. They have to be in place before TurnOn starts the estimate.
    std::optional<KeskTest::Env> err, exit;
    if (how == QLatin1String("failed")) {
      err.emplace("KESK_STANDIN_RUN_STDERR", "no price list here");
      exit.emplace("KESK_STANDIN_RUN_EXIT", "4");
    }
    SlmState state;
    SlmPlanSheet sheet(&state, nullptr);
    if (how != QLatin1String("off")) state.TurnOn(true);
    // "asking" must not wait: its row is read while the estimate is still under way, before the
    // event loop can deliver an answer. The failed and unpriced cases need the finished result.
    if (how == QLatin1String("failed") || how == QLatin1String("unpriced")) QTRY_VERIFY(!state.Estimating());

    QCOMPARE(sheet.registerName->text(), name);
    QCOMPARE(sheet.registerValue->text(), value);
    QCOMPARE(sheet.registerRow->toolTip(), reason);
    QVERIFY(sheet.registerRow->isVisibleTo(&sheet));
    // The single register row stands in for the job row, the cycle row and the title, so those
    // three must be hidden whenever it shows.
    QVERIFY(!sheet.jobRow->isVisibleTo(&sheet));
    QVERIFY(!sheet.cycleRow->isVisibleTo(&sheet));
    QVERIFY(!sheet.title->isVisibleTo(&sheet));
    QCOMPARE(sheet.cheaperTable->topLevelItemCount(), 1);
    QTreeWidgetItem* row = sheet.cheaperTable->topLevelItem(0);
    QCOMPARE(row->text(0), QStringLiteral("Not compared"));
    QCOMPARE(row->foreground(0).color().name(), QStringLiteral("#8a8f98"));
    // Sized before the sheet was ever laid out, the table still holds its header and the row.
    QVERIFY(sheet.cheaperTable->maximumHeight() >
            sheet.cheaperTable->header()->sizeHint().height() + sheet.cheaperTable->sizeHintForRow(0));
    sheet.cheaperTable->setCurrentItem(row);
    // The tooltip above carries the reason as given, while the info line shows it as a sentence of
    // its own, so the expected text goes through the same helper.
    QCOMPARE(sheet.infoLine->text(), Sentences::StandingAlone(reason));
  }

  void aPricedEstimateOnAPaidRoute() {
    SlmState state;
    SlmPlanSheet sheet(&state, nullptr);
    state.ReadEstimateForCheck(SlmTestKit::PaidAnswer());
    // Loading the answer starts no run, and the test calls the redraw itself before reading any
    // widget.
    sheet.RedrawEstimate();
    QVERIFY(!sheet.registerRow->isVisibleTo(&sheet));
    QCOMPARE(sheet.title->text(), QStringLiteral("Dated price list"));
    QVERIFY(sheet.title->isVisibleTo(&sheet));
    QCOMPARE(FigureSaid(sheet.cycle), QStringList({"0.0100", "USD", "a cycle"}));
    QCOMPARE(sheet.cycle.value->styleSheet(), FigureStyle("#8a8f98"));
    // The parts of the reason are joined by two spaces, and the number of calls is worded by
    // count: "2 calls" but "1 call".
    QCOMPARE(sheet.cycle.box->toolTip(),
             QStringLiteral("route: cloudy/big, 2 calls a cycle; ollama/small, 1 call a cycle, which runs on this "
                            "machine, because the question names a drawing  sources as they are  priced the seed list "
                            "of June"));
    QCOMPARE(FigureSaid(sheet.ceiling), QStringList({"0.0500", "USD", "ceiling, a cycle"}));
    QCOMPARE(FigureSaid(sheet.slope), QStringList({"0.0150", "USD", "per 1k written"}));
    // No ask was recorded, so the figure says "none yet" with no unit instead of a zero, which
    // would read as a measurement.
    QCOMPARE(FigureSaid(sheet.measured), QStringList({"none yet", "", "measured here"}));
    QCOMPARE(sheet.measured.box->toolTip(),
             QStringLiteral("no ask was recorded here  What this cannot know: no ask was recorded here  how long the "
                            "answers will be"));

    // The local model comes first and the paid one second. The prefix in the paid row's first
    // column says that it still costs money.
    QCOMPARE(sheet.cheaperTable->topLevelItemCount(), 2);
    QTreeWidgetItem* local = sheet.cheaperTable->topLevelItem(0);
    QTreeWidgetItem* paid = sheet.cheaperTable->topLevelItem(1);
    QCOMPARE(QStringList({local->text(0), local->text(1), local->text(2)}),
             QStringList({"ollama/small", "0.0100", "not measured here"}));
    // Grey marks a last column that has nothing measured to report; the paid row's is in the
    // ordinary text colour.
    QCOMPARE(local->foreground(2).color().name(), QStringLiteral("#8a8f98"));
    QCOMPARE(paid->text(0), QStringLiteral("cheapest that still costs money  cloudy/mini"));
    QCOMPARE(paid->foreground(2).color().name(), QStringLiteral("#c0c0c0"));
    QCOMPARE(paid->toolTip(1), QStringLiteral("cloudy/mini: most  fails two checks in ten  the seed list of June"));
    sheet.cheaperTable->setCurrentItem(paid);
    // Selecting a row shows the same reason as its tooltip, so it can be read without hovering.
    QCOMPARE(sheet.infoLine->text(), paid->toolTip(1));
    QCOMPARE(sheet.infoLine->styleSheet(), QStringLiteral("color: #c8c8c8;"));
    // Two rows: the table may grow past its one-row least.
    QVERIFY(sheet.cheaperTable->maximumHeight() > sheet.cheaperTable->minimumHeight());
  }

  void aPricedEstimateOnThisMachine() {
    SlmState state;
    SlmPlanSheet sheet(&state, nullptr);
    state.ReadEstimateForCheck(SlmTestKit::LocalAnswer());
    sheet.RedrawEstimate();
    QCOMPARE(sheet.title->text(), QStringLiteral("Nothing priced, all local"));
    // With no money on the route, a ceiling and a price per 1k written mean nothing, so both boxes
    // are hidden instead of showing zeros.
    QVERIFY(!sheet.ceiling.box->isVisibleTo(&sheet));
    QVERIFY(!sheet.slope.box->isVisibleTo(&sheet));
    QCOMPARE(FigureSaid(sheet.cycle), QStringList({"no money", "", "a cycle"}));
    QCOMPARE(sheet.cycle.value->styleSheet(), FigureStyle("#c0c0c0"));
    QCOMPARE(FigureSaid(sheet.measured), QStringList({"12,345", "input tokens", "a cycle"}));
    // A single row fixes the height: most equals least. With the two rows of the paid case the
    // most is larger.
    QCOMPARE(sheet.cheaperTable->maximumHeight(), sheet.cheaperTable->minimumHeight());
    QTreeWidgetItem* none = sheet.cheaperTable->topLevelItem(0);
    QCOMPARE(none->text(0), QStringLiteral("No cheaper option"));
    // The price cell is left empty, because this row is a statement and not a model that costs
    // nothing.
    QCOMPARE(none->text(1), QString());
    QCOMPARE(none->foreground(0).color().name(), QStringLiteral("#8a8f98"));
    sheet.cheaperTable->setCurrentItem(none);
    QCOMPARE(sheet.infoLine->text(), QStringLiteral("The engine looked at 3 other priced models registered here and "
                                                    "none of them costs less on this cycle."));
  }

  void theWholeJob_data() {
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<QString>("colour");
    // The range agrees with the cycle figures of the same answer: 12 cycles at 0.0100 make 0.1200,
    // and at the ceiling of 0.0500 they make 0.6000.
    QTest::newRow("paid") << SlmTestKit::PaidAnswer() << QStringList({"0.1200 to 0.6000", "USD", "whole job, 12 cycles"})
                          << "#8a8f98";
    QTest::newRow("local") << SlmTestKit::LocalAnswer() << QStringList({"no money", "", "whole job, 4 cycles"})
                           << "#c0c0c0";
    // The smallest answer that is priced but has no total. Although it names 3 cycles, the caption
    // drops the count, since there is no sum for it to explain.
    QTest::newRow("not totalled") << SlmTestKit::Json(R"({"priced": true, "cyclesNamed": 3, "say": "s"})")
                                  << QStringList({"not totalled", "", "whole job"}) << "#8a8f98";
  }

  void theWholeJob() {
    QFETCH(QJsonObject, answer);
    QFETCH(QStringList, said);
    QFETCH(QString, colour);
    SlmState state;
    SlmPlanSheet sheet(&state, nullptr);
    state.ReadEstimateForCheck(answer);
    sheet.RedrawEstimate();
    QCOMPARE(FigureSaid(sheet.whole), said);
    QCOMPARE(sheet.whole.value->styleSheet(), FigureStyle(qPrintable(colour)));
    // The wording belongs to the state, so the tooltip is compared with the state's own text and
    // not with a copy kept here.
    QCOMPARE(sheet.whole.box->toolTip(), state.Estimate().wholeIs);
  }

  void spentAndRefused_data() {
    QTest::addColumn<QString>("acts");  // one letter an act: see below
    QTest::addColumn<QStringList>("spent");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("refused");
    // m: an ask that spent 0.1; f: one that spent 0.023 as a floor; l: one on this
    // machine; u: a finished ask without a cost; r: such an ask refused; o: an
    // unfinished ask; v: a finished models run without a cost.
    QTest::newRow("nothing") << "" << QStringList({"no money", "", "spent"}) << "#c0c0c0"
                             << "No operation has reported a cost yet." << "0";
    // 0.1 and 0.023 add up to 0.123000. One floor among the costs makes the whole sum a floor, so
    // the caption changes from "measured" to "at least".
    QTest::newRow("money, one a floor") << "mf" << QStringList({"0.123000", "USD", "spent, at least"}) << "#c0c0c0"
                                        << "the engine's figure, and a floor: something on the route could not be priced"
                                        << "0";
    QTest::newRow("money measured") << "m" << QStringList({"0.100000", "USD", "spent, measured"}) << "#c0c0c0"
                                    << "the engine's own ledger figure, measured and not estimated" << "0";
    // Shows the same figure as when nothing ran, so only the reason tells a route that cost no
    // money from the absence of any report.
    QTest::newRow("this machine") << "l" << QStringList({"no money", "", "spent"}) << "#c0c0c0"
                                  << "the engine reported every model on every route runs on this machine; no price, "
                                     "not a zero"
                                  << "0";
    // Only u and r count as asks without cost: o has not finished and v is not an ask, which
    // leaves 2. The one refusal comes from r.
    QTest::newRow("asks without cost") << "urov" << QStringList({"Unknown", "", "spent"}) << "#8a8f98"
                                       << "2 asks reported no cost: refused before a call, or cut off mid-flight "
                                          "and billed for it; neither is zero"
                                       << "1";
  }

  void spentAndRefused() {
    QFETCH(QString, acts);
    QFETCH(QStringList, spent);
    QFETCH(QString, colour);
    QFETCH(QString, reason);
    QFETCH(QString, refused);
    SlmState state;
    SlmPlanSheet sheet(&state, nullptr);
    // Each letter is one act, begun, priced if it has a cost, and then finished, so a cost is
    // always reported while its act is still open.
    for (const QChar kind : acts) {
      const QString verb = kind == u'v' ? QStringLiteral("models") : QStringLiteral("ask");
      const int act = state.Began({verb, QStringLiteral("what is this")}, QStringLiteral("by hand"),
                                  QStringLiteral("you"));
      // The first flag says that money was spent, the second that the amount is a floor.
      if (kind == u'm') state.Cost(act, true, false, 0.1);
      if (kind == u'f') state.Cost(act, true, true, 0.023);
      if (kind == u'l') state.Cost(act, false, false, 0);
      if (kind != u'o') state.Finished(act, kind != u'r', QStringLiteral("done"), QString());
    }
    QCOMPARE(FigureSaid(sheet.spent), spent);
    QCOMPARE(sheet.spent.value->styleSheet(), FigureStyle(qPrintable(colour)));
    QCOMPARE(sheet.spent.box->toolTip(), reason);
    QCOMPARE(sheet.refused.value->text(), refused);
    // Zero refusals are shown in white and any other count in grey.
    QCOMPARE(sheet.refused.value->styleSheet(), FigureStyle(refused == QLatin1String("0") ? "#ffffff" : "#8a8f98"));
  }

  void aFiguresReasonShowsOnTheInfoLineAndUnpinAsks() {
    SlmState state;
    SlmPlanSheet sheet(&state, nullptr);
    QCOMPARE(sheet.infoLine->text(), QStringLiteral("Hover a row for its reason"));
    // The event goes to the figure's box, which carries the reason, and not to the value label
    // inside it.
    Hover(sheet.refused.box);
    QCOMPARE(sheet.infoLine->text(), QStringLiteral("How many of the things this window ran the engine refused."));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(sheet.refused.box, &leave);
    QCOMPARE(sheet.infoLine->text(), QStringLiteral("Hover a row for its reason"));
    QSignalSpy pinned(&sheet, &SlmPlanSheet::PinOutAsked);
    // Looked up by type alone, so the id check below confirms that the button found is the unpin
    // button before it is clicked.
    auto* unpin = sheet.findChild<QPushButton*>();
    QCOMPARE(KeskTest::HandIdOf(unpin), QStringLiteral("slm.pin-out"));
    unpin->click();
    // The sheet only announces the wish to unpin. Acting on the signal is left to whoever is
    // connected to it.
    QCOMPARE(pinned.size(), 1);
  }
};

KESK_TEST(SlmPlanSheetTest)
#include "SlmPlanSheetTest.moc"
