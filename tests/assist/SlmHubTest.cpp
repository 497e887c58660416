/*
 * Checks a page and the state object it shows against each other in both directions: a test
 * changes the state and reads the widgets, or clicks and types in the widgets and reads the state.
 * Every test builds its own state first and hands the hub its address, so the hub is destroyed
 * before the state it points to. Signal spies count the state's notices, which shows whether a
 * redraw wrote back into the state. Nothing is ever shown on screen, so enabled and visible
 * conditions are asked of the widgets relative to the hub.
 */
#include "KeskTest.h"
#include "SlmTestKit.h"

#include "assist/SlmHub.h"
#include "assist/SlmState.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

namespace {

// Delivers the event straight to the widget, so no real pointer or shown window is needed.
// sendEvent returns only after the event was handled, so the caller can read the info line in its
// next statement.
void Hover(QWidget* control, bool in) {
  QEvent event(in ? QEvent::Enter : QEvent::Leave);
  QCoreApplication::sendEvent(control, &event);
}

}  // namespace

// Qt Test runs each private slot as a test of its own, apart from the reserved name init, which it
// calls before every one of them.
class SlmHubTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { SlmTestKit::UseTheStandIn(); }

  void theModeFollowsTheStateBothWays() {
    SlmState state;
    SlmHub hub(&state, nullptr);
    QVERIFY(hub.alone->isChecked());
    QCOMPARE(hub.powerLine->text(), QStringLiteral("Off"));
    QCOMPARE(hub.providerLine->text(), QStringLiteral("No requests"));
    // Attached after the hub is built, so the counts below start at zero and leave out anything
    // emitted during construction.
    QSignalSpy power(&state, &SlmState::PowerChanged);

    // Turned on elsewhere: the page shows Together and asks nothing more of the state.
    state.TurnOn(true);
    QVERIFY(hub.together->isChecked());
    // One TurnOn gives one signal. A second would mean that checking Together during the redraw
    // had fed the change back into the state.
    QCOMPARE(power.size(), 1);
    QCOMPARE(state.Acts().size(), 2);  // the providers and the estimate, once
    QCOMPARE(hub.powerLine->text(), QStringLiteral("On, idle"));
    QCOMPARE(hub.providerLine->text(), QStringLiteral("Listing providers..."));
    // The provider list arrives through the event loop. "Listing providers..." could be read above
    // because nothing had spun the loop since TurnOn; this wait spins it until the answer is in.
    QTRY_VERIFY(state.ProvidersHaveBeenRead());
    QCOMPARE(hub.providerLine->text(), QStringLiteral("No providers registered"));
    Hover(hub.providerLine, true);
    QCOMPARE(hub.info->text(), QStringLiteral("Add a model in Tools > AI Models."));

    state.TurnOn(false);
    QVERIFY(hub.alone->isChecked());
    QCOMPARE(power.size(), 2);

    // Chosen here: the page writes into the state.
    hub.together->click();
    QVERIFY(state.Power());
    // The count goes from 2 to 3: one click is one change of power, although choosing one mode
    // also unchecks the other.
    QCOMPARE(power.size(), 3);
    hub.alone->click();
    QVERIFY(!state.Power());
    QVERIFY(!hub.delegated->isEnabled());
    // The reason sits in a dynamic property, looked up by name. A renamed property would read back
    // as an empty string and fail here.
    QCOMPARE(hub.delegated->property("handWhy").toString(),
             QStringLiteral("greyed: no verb here accepts a goal with money, time and step limits"));
  }

  void providersAreListedWithTheirKeys() {
    SlmState state;
    SlmHub hub(&state, nullptr);
    state.TurnOn(true);
    SlmProvider cloud;
    cloud.id = QStringLiteral("cloudy");
    cloud.models = QStringList{"big", "mini"};
    cloud.needsKey = true;
    SlmProvider here;
    here.id = QStringLiteral("ollama");
    here.keyPresent = true;
    // Need is decided before presence: the first provider needs a key and has none, so it reads
    // MISSING, while the second has a key present but did not ask for one, so it reads "no key
    // needed". Its empty model list leaves the bare comma after the bracket.
    state.ShowProviders({cloud, here});
    QCOMPARE(hub.providerLine->text(),
             QStringLiteral("2 registered: cloudy (big, mini, key MISSING); ollama (, no key needed)"));
  }

  void limitsGoIntoTheStateAndComeBack() {
    SlmState state;
    SlmHub hub(&state, nullptr);
    // The fields' first values are the state's limits once the page is built.
    QCOMPARE(hub.limitsSaid->text(), QStringLiteral("none set"));
    // isVisibleTo asks whether the widget would show if the hub did. Plain isVisible would be
    // false for everything here, since the hub is never shown.
    QVERIFY(!hub.enforced->isVisibleTo(&hub));
    QVERIFY(!hub.usd->isEnabled());
    QCOMPARE(hub.usd->toolTip(), QStringLiteral("Turn on Money to use this."));
    // The fields' ranges are the only bounds on what is typed.
    QCOMPARE(QList<double>({hub.usd->minimum(), hub.usd->maximum()}), QList<double>({0.0001, 1000}));
    QCOMPARE(QList<int>({hub.minutes->minimum(), hub.minutes->maximum(), hub.steps->minimum(), hub.steps->maximum()}),
             QList<int>({1, 10000, 1, 10000}));

    hub.money->setChecked(true);
    hub.usd->setValue(2.5);
    // This box switches the step limit. Nothing types into the steps field, so the 8 in the
    // sentence below is the field's own first value.
    hub.distance->setChecked(true);
    QVERIFY(state.Limits().moneyOn && state.Limits().stepsOn);
    QCOMPARE(state.Limits().usd, 2.5);
    QVERIFY(hub.usd->isEnabled());
    QCOMPARE(hub.usd->toolTip(), QString());
    QCOMPARE(hub.limitsSaid->text(), QStringLiteral("up to $2.5000, 8 steps, and the first one reached stops it"));
    QCOMPARE(hub.enforced->text(), QStringLiteral("money  ask --spend, binds between calls\n"
                                                  "steps  not a stop, ask refuses --steps; 8 cycles for the estimate"));

    // Unchecking keeps the amount in the field and in the state.
    hub.money->setChecked(false);
    QCOMPARE(state.Limits().usd, 2.5);
    QCOMPARE(hub.usd->value(), 2.5);
    QVERIFY(!hub.usd->isEnabled());

    // Set elsewhere: shown here, not written back.
    QSignalSpy limitsChanged(&state, &SlmState::LimitsChanged);
    SlmLimits elsewhere;
    elsewhere.timeOn = true;
    elsewhere.minutes = 45;
    state.SetLimits(elsewhere);
    // Several fields change at once but the state signals once. A field that wrote its new value
    // back while being filled could raise this count.
    QCOMPARE(limitsChanged.size(), 1);
    QVERIFY(hub.time->isChecked());
    QVERIFY(!hub.distance->isChecked());
    QCOMPARE(hub.minutes->value(), 45);
    // SetLimits replaces the whole set, so the 2.5 kept until now gives way to the 1.0 of a fresh
    // SlmLimits, even though money is off in it.
    QCOMPARE(hub.usd->value(), 1.0);
    QCOMPARE(hub.limitsSaid->text(), QStringLiteral("up to 45 min, and the first one reached stops it"));
  }

  void aHubMadeLateShowsTheLimitsSetBeforeAndKeepsThem() {
    // The window makes the page only when it is first reached, after limits may have
    // been set from the Assist page.
    SlmState state;
    SlmLimits before;
    before.moneyOn = true;
    before.usd = 3.25;
    before.stepsOn = true;
    before.steps = 20;
    state.SetLimits(before);
    SlmHub hub(&state, nullptr);
    // Building the page must read the state before its fields can write to it; otherwise the
    // fields' first values would replace 3.25 and 20.
    QVERIFY(state.Limits().moneyOn && state.Limits().stepsOn && !state.Limits().timeOn);
    QCOMPARE(state.Limits().usd, 3.25);
    QCOMPARE(state.Limits().steps, 20);
    QVERIFY(hub.money->isChecked() && hub.distance->isChecked() && !hub.time->isChecked());
    QCOMPARE(hub.usd->value(), 3.25);
    QCOMPARE(hub.steps->value(), 20);
    QVERIFY(hub.usd->isEnabled() && !hub.minutes->isEnabled());
    QCOMPARE(hub.limitsSaid->text(), QStringLiteral("up to $3.2500, 20 steps, and the first one reached stops it"));
  }

  void actsAreListedWithWhatTheyRestOn() {
    SlmState state;
    SlmHub hub(&state, nullptr);
    QCOMPARE(hub.actsCount->text(), QStringLiteral("Nothing run yet"));
    const int first = state.Began({"cad", "assemble", "a.json"}, QStringLiteral("File > Assemble..."),
                                  QStringLiteral("you"));
    QCOMPARE(hub.acts->topLevelItem(0)->text(2), QStringLiteral("running"));
    state.Began({"models"}, QStringLiteral("Edit > Preferences... > Models"), QStringLiteral("this window"));
    // The id from Began ties the result to its row, so an act may finish after later ones have
    // begun. False marks it as refused.
    state.Finished(first, false, QStringLiteral("no joints"), QStringLiteral("the engine's own sentence"));
    QCOMPARE(hub.actsCount->text(), QStringLiteral("2 operations so far"));
    // Fetched again after Finished, so the test holds whether the row was updated in place or
    // rebuilt. Rows stay in the order the acts began.
    QTreeWidgetItem* refused = hub.acts->topLevelItem(0);
    QCOMPARE(QStringList({refused->text(0), refused->text(1), refused->text(2)}),
             QStringList({"File > Assemble...", "you", "no joints"}));
    QCOMPARE(refused->foreground(2).color().name(), QStringLiteral("#8a8f98"));
    QCOMPARE(refused->childCount(), 1);
    QCOMPARE(refused->child(0)->text(0), QStringLiteral("Based on: the engine's own sentence"));
    QVERIFY(refused->isExpanded());
    // The second act has not finished and has given no basis, so it gets no child row.
    QCOMPARE(hub.acts->topLevelItem(1)->childCount(), 0);
  }

  void subjectHeadingsAndTheEstimate() {
    SlmState state;
    SlmHub hub(&state, nullptr);
    QCOMPARE(hub.subject->text(), QStringLiteral("nothing selected\nnothing to check an answer against"));
    SlmSubject subject;
    subject.itemKind = QStringLiteral("part");
    subject.address = QStringLiteral("bracket");
    subject.rowName = QStringLiteral("2 bodies");
    subject.record = QStringLiteral("/p/bracket.cadbuild.json");
    subject.producedBy = QStringLiteral("cad build");
    state.SetSubject(subject);
    QCOMPARE(hub.subject->text(),
             QStringLiteral("part bracket, selected in this window, 2 bodies\nbracket.cadbuild.json, the record cad "
                            "build wrote"));
    QCOMPARE(hub.subject->styleSheet(), QStringLiteral("color: #ffffff;"));

    QCOMPARE(hub.info->text(), QStringLiteral("Hover a heading for its meaning"));
    // The column of what was run is headed in a designer's word.
    QStringList headings;
    // Collects labels with either word, so a leftover "Acts" or a second "Actions" fails the
    // comparison as surely as a missing heading.
    for (QLabel* label : hub.findChildren<QLabel*>())
      if (label->text() == QLatin1String("Actions") || label->text() == QLatin1String("Acts")) headings << label->text();
    QCOMPARE(headings, QStringList{"Actions"});
    // The meaning is passed in with a small first letter and shown with a capital. Leaving the
    // heading must bring the standing hint back.
    QWidget* heading = hub.Titled(&hub, QStringLiteral("Watching"), QStringLiteral("notes only"));
    Hover(heading, true);
    QCOMPARE(hub.info->text(), QStringLiteral("Notes only"));
    Hover(heading, false);
    QCOMPARE(hub.info->text(), QStringLiteral("Hover a heading for its meaning"));

    QCOMPARE(hub.estimateBody->text(), QStringLiteral("Local model off. No prices."));
    QVERIFY(hub.estimateBody->styleSheet().startsWith(QStringLiteral("color: #8a8f98;")));
    state.ReadEstimateForCheck(SlmTestKit::PaidAnswer());
    // The answer was loaded directly, with the power still off, and the test asks for the redraw
    // itself.
    hub.NoteEstimate();
    QCOMPARE(hub.estimateBody->text(), SlmState::Readable(SlmTestKit::PaidAnswer()));
    QVERIFY(hub.estimateBody->styleSheet().startsWith(QStringLiteral("color: #c0c0c0;")));

    hub.changeNotes->setChecked(false);
    QVERIFY(!state.Watching());
  }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included after
// the class.
KESK_TEST(SlmHubTest)
#include "SlmHubTest.moc"
