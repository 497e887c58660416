/*
 * Checks the candidate table from the outside: each test hands Show a hand-built list and then
 * reads the tab-separated lines in said, the widgets found by name or type, and their tooltips and
 * colours. One helper builds the candidates and another collects the buttons after pending deletes
 * have run, since Show is called more than once on the same table. A click on a candidate's button
 * is followed through to the Chosen signal.
 */
#include "KeskTest.h"

#include "assist/RouteExplainTable.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

AskRecord::Candidate ExplainTableCandidate(const QString& provider, const QString& model, bool chosen, bool refused) {
  AskRecord::Candidate candidate;
  candidate.provider = provider;
  candidate.model = model;
  candidate.chosen = chosen;
  candidate.refused = refused;
  candidate.mode = refused ? QStringLiteral("refused") : QStringLiteral("cloud");
  return candidate;
}

// Runs the deferred deletes first. Rows of an earlier Show may stay children of the table until
// then, and findChildren would count their buttons among the new ones.
QList<QPushButton*> ExplainTableButtons(RouteExplainTable& table) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return table.findChildren<QPushButton*>();
}

}  // namespace

class RouteExplainTableTest : public QObject {
  Q_OBJECT

 private slots:
  void anEmptyListIsOneReasonedRow() {
    QLabel info;
    RouteExplainTable table(&info, QStringLiteral("assist.route.candidate"), nullptr);
    QCOMPARE(table.objectName(), QStringLiteral("RouteExplainTable"));
    table.Show({}, QString());
    QCOMPARE(table.said, QStringList({"candidates\tcandidates\tnone"}));
    auto* none = table.findChild<QWidget*>(QStringLiteral("RouteExplainNone"));
    QVERIFY(none);
    QCOMPARE(none->toolTip(), QStringLiteral("candidates []"));
    QVERIFY(!table.findChild<QLabel*>(QStringLiteral("RouteExplainSay_1")));
    // A reason given with an empty list takes the place of the "candidates []" tooltip, while said
    // still holds its single line.
    table.Show({}, QStringLiteral("nothing is registered"));
    QCOMPARE(table.said.size(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(table.findChild<QWidget*>(QStringLiteral("RouteExplainNone"))->toolTip(),
             QStringLiteral("nothing is registered"));
  }

  void candidatesAreMarkedPricedAndOffered() {
    QLabel info;
    RouteExplainTable table(&info, QStringLiteral("models.explain.candidate"), nullptr);
    AskRecord::Candidate chosenBlocked = ExplainTableCandidate(QStringLiteral("cloudy"), QStringLiteral("big"), true, true);
    chosenBlocked.blockKind = QStringLiteral("no-key");
    chosenBlocked.planId = QStringLiteral("metered");
    chosenBlocked.hasPrice = true;
    // Shown with four decimals, so 3.123456 becomes 3.1235. Further down, a price of 0 with
    // hasPrice set is drawn as 0, and a candidate without hasPrice as "-".
    chosenBlocked.pricePer1M = 3.123456;
    AskRecord::Candidate blocked = ExplainTableCandidate(QStringLiteral("q"), QStringLiteral("n"), false, true);
    blocked.say = QStringLiteral("A private question stays here.");
    blocked.blockKind = QStringLiteral("privacy");
    AskRecord::Candidate plain = ExplainTableCandidate(QStringLiteral("ollama"), QStringLiteral("small"), false, false);
    plain.hasPrice = true;
    plain.pricePer1M = 0;
    AskRecord::Candidate chosen = ExplainTableCandidate(QStringLiteral("p"), QStringLiteral("%1&x"), true, false);
    // The reason belongs to an empty list, so with candidates present it must not turn up in the
    // lines below.
    table.Show({chosenBlocked, blocked, plain, chosen}, QStringLiteral("unused"));

    QCOMPARE(table.said, QStringList({"candidates\tModel\tMode\tUSD/1M",
                                      "candidate\t>\tcloudy/big\trefused\t3.1235\t",
                                      "candidate\tx\tq/n\trefused\t-\tA private question stays here.",
                                      "candidate\t \tollama/small\tcloud\t0\t",
                                      "candidate\t>\tp/%1&x\tcloud\t-\t"}));
    const QList<QPushButton*> buttons = ExplainTableButtons(table);
    QCOMPARE(buttons.size(), 4);
    QStringList ids;
    for (QPushButton* button : buttons) ids << KeskTest::HandIdOf(button);
    // The ids are the prefix given to the constructor plus the candidate's place in the list,
    // counted from 1. A blocked candidate keeps its number.
    QCOMPARE(ids, QStringList({"models.explain.candidate.1", "models.explain.candidate.2", "models.explain.candidate.3",
                               "models.explain.candidate.4"}));
    // Chosen but blocked: a white, greyed button that says why.
    QVERIFY(!buttons[0]->isEnabled());
    QVERIFY(buttons[0]->styleSheet().contains(QStringLiteral("color: #ffffff;")));
    QCOMPARE(buttons[0]->toolTip(), QStringLiteral("This model is blocked: no-key."));
    QCOMPARE(buttons[2]->toolTip(), QStringLiteral("Use ollama/small for this question."));
    QVERIFY(buttons[2]->styleSheet().contains(QStringLiteral("color: #c0c0c0;")));
    QVERIFY(buttons[3]->styleSheet().contains(QStringLiteral("color: #ffffff;")));

    // The row's labels are read by position: the first is the mark, the second carries the plan as
    // its tooltip. Moving cells in the row changes these indexes.
    const QList<QLabel*> marks = buttons[0]->parentWidget()->findChildren<QLabel*>();
    QCOMPARE(marks[0]->text(), QStringLiteral(">"));
    QVERIFY(marks[0]->styleSheet().contains(QStringLiteral("#8a8f98")));
    QCOMPARE(marks[1]->toolTip(), QStringLiteral("plan metered"));
    QCOMPARE(buttons[1]->parentWidget()->findChildren<QLabel*>()[1]->toolTip(), QStringLiteral("plan -"));
    QCOMPARE(table.findChild<QLabel*>(QStringLiteral("RouteExplainSay_1"))->text(), QStringLiteral("-"));

    // A name with "%1" or "&" in it is shown and chosen as it is.
    QCOMPARE(buttons[3]->text(), QStringLiteral("p/%1&&x"));
    // Qt takes a single "&" in a button's text as a shortcut marker, so the drawn text doubles it.
    // The signal must carry the undoubled name, because that is what identifies the model.
    QSignalSpy chose(&table, &RouteExplainTable::Chosen);
    buttons[3]->click();
    QCOMPARE(chose.size(), 1);
    QCOMPARE(chose[0][0].toString(), QStringLiteral("p/%1&x"));

    // A second list leaves nothing of the first.
    table.Show({plain}, QString());
    // One header line and one candidate line; lines left over from the first list would make it
    // more.
    QCOMPARE(table.said.size(), 2);
    QCOMPARE(ExplainTableButtons(table).size(), 1);
    QVERIFY(!table.findChild<QLabel*>(QStringLiteral("RouteExplainSay_2")));
  }
};

KESK_TEST(RouteExplainTableTest)
#include "RouteExplainTableTest.moc"
