/*
 * Drives an AsksColumn that is never shown on screen and checks how it draws plans, counts open
 * questions and keeps typed answers. Many tests put a goal's answer into goalShows, or a refusal
 * into goalRefusals, pass plan lines to ShowLines, and read the result back in two ways: as
 * tab-separated text from Lines(), and as real widgets found by hand id or object name. Values
 * typed into the editors land in goalEdits under "row.field" keys, which is what carries them
 * across a redraw. Tests that call Read() start from a project folder instead, and one of them
 * runs the engine to plan, approve and edit, so it has to wait for answers.
 */
#include "KeskTest.h"

#include "assist/AsksColumn.h"
#include "engine/Engine.h"
#include "engine/EngineInternal.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Two lines made here for one goal differ in their hash but share time, intent and model. Their
// place in the list passed to ShowLines is what tells the older from the newer.
AskExchange AsksPlanLine(const QString& goal, const QString& hash) {
  AskExchange line;
  line.kind = AskExchange::Kind::Plan;
  line.at = QStringLiteral("2026-03-01T10:00:00.000Z");
  line.question = QStringLiteral("a shelf bracket");
  line.goal = goal;
  line.hash = hash;
  line.provider = QStringLiteral("pool");
  line.model = QStringLiteral("planner");
  return line;
}

GoalRowRead AsksPlanRow(const QString& id, const QString& state) {
  GoalRowRead row;
  row.id = id;
  row.state = state;
  return row;
}

// The goal answer the tests share. r1 waits and has a question, r2 has a question but is ready,
// and r3 waits without one. Two field questions plus one sentence give three asks. Tests change
// single fields on their own copy, so a row or question added here shifts the expected strip, card
// and field lines in several tests.
GoalShowRead AsksPlanShow() {
  GoalShowRead show;
  show.id = QStringLiteral("shelf");
  show.chainOk = true;
  show.chainEvents = 3;
  show.proposal = 2;
  show.revision = 3;
  show.intent = QStringLiteral("a shelf bracket");
  show.chosen = QStringLiteral("plate");
  show.rows = {AsksPlanRow("r1", "asks"), AsksPlanRow("r2", "ready"), AsksPlanRow("r3", "asks"),
               AsksPlanRow("r4", "refused"), AsksPlanRow("r5", "ready")};
  show.questions = {GoalQuestion{QStringLiteral("r1"), QStringLiteral("yieldMPa"), QStringLiteral("how strong"), {}},
                    GoalQuestion{QStringLiteral("r2"), QStringLiteral("finish"), QStringLiteral("which finish"), {}}};
  show.questionTexts = {QStringLiteral("Where does it hang?")};
  // This refusal is counted apart from the refused row r4: the strip reports one on its variant
  // line and the other on its rows line.
  GoalVariantRead refused;
  refused.name = QStringLiteral("cast");
  refused.refused = QStringLiteral("no foundry");
  show.variants = {refused};
  return show;
}

// Keeps the column's own order. Callers end the head with its tab, so that "card\t" does not also
// match the "card-sentence\t" lines.
QStringList AsksPlanLines(const AsksColumn& column, const QString& head) {
  QStringList found;
  for (const QString& line : column.Lines())
    if (line.startsWith(head)) found << line;
  return found;
}

// Asks isVisibleTo(root) and not isVisible(), because the column is never shown and isVisible()
// would be false for each child. Returns null when nothing matches, which some tests rely on to
// show that an id is absent.
template <typename T>
T* AsksPlanByHand(QWidget* root, const QString& id) {
  // A redraw hides the cells it takes away; they go when the event loop next runs.
  for (T* widget : root->findChildren<T*>())
    if (widget->isVisibleTo(root) && KeskTest::HandIdOf(widget) == id) return widget;
  return nullptr;
}

}  // namespace

class AsksColumnPlanTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls init before each test function and again for each data row, so the program
  // folder is set before any column or engine run needs it.
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  // Each row gives the goal's situation and the two texts expected for it: the state word on the
  // plan line and the tooltip on its label. The tooltip keeps the raw revision, so an unapproved
  // goal reads "revision -1" there while its word is "proposed".
  void theStateWordSaysHowTheGoalStands_data() {
    QTest::addColumn<int>("how");  // 0 never fetched, 1 refused, 2 read
    QTest::addColumn<int>("revision");
    QTest::addColumn<bool>("chainOk");
    QTest::addColumn<int>("brokenAt");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("tip");
    QTest::newRow("never fetched") << 0 << -1 << true << -1 << "-" << "";
    QTest::newRow("refused") << 1 << -1 << true << -1 << "refused" << "there is no goal called shelf";
    QTest::newRow("proposed") << 2 << -1 << true << -1 << "proposed" << "proposal 2  revision -1";
    QTest::newRow("approved") << 2 << 3 << true << -1 << "rev 3" << "proposal 2  revision 3";
    // With brokenAt at -1 the word falls back to the event after the last good one: chainEvents is
    // 7 in this test, so it names event 8. A broken chain also wins over the revision, which would
    // otherwise read "rev 3".
    QTest::newRow("broken, no event named") << 2 << 3 << false << -1 << "chain broken at event 8"
                                            << "proposal 2  revision 3";
    QTest::newRow("broken at an event") << 2 << 3 << false << 4 << "chain broken at event 4"
                                        << "proposal 2  revision 3";
  }
  void theStateWordSaysHowTheGoalStands() {
    QFETCH(int, how);
    QFETCH(int, revision);
    QFETCH(bool, chainOk);
    QFETCH(int, brokenAt);
    QFETCH(QString, word);
    QFETCH(QString, tip);
    AsksColumn column(nullptr, nullptr, nullptr);
    if (how == 1) column.goalRefusals.insert(QStringLiteral("shelf"), QStringLiteral("there is no goal called shelf"));
    if (how == 2) {
      GoalShowRead show = AsksPlanShow();
      show.revision = revision;
      show.chainOk = chainOk;
      show.chainEvents = 7;
      show.brokenAt = brokenAt;
      column.goalShows.insert(QStringLiteral("shelf"), show);
    }
    // The answer or refusal must be in its map before this call, since the lines are drawn from
    // what the maps hold now.
    column.ShowLines({AsksPlanLine("shelf", "h1")}, 0, true);
    QCOMPARE(AsksPlanLines(column, "plan\t"), QStringList{"plan\t1\tshelf\tpool/planner\t" + word});
    QLabel* state = nullptr;
    // The label is found by its text, so this also proves that the word in Lines() is the word on
    // screen.
    for (QLabel* label : column.findChild<QWidget*>("AssistPlan_1")->findChildren<QLabel*>())
      if (label->text() == word) state = label;
    QVERIFY(state);
    QCOMPARE(state->toolTip(), tip);
    if (how != 2) {
      // Without an answer the strip says nothing of rows and variants.
      QCOMPARE(AsksPlanLines(column, "strip\t1\t"), (QStringList{"strip\t1\trows\t-", "strip\t1\tcost\t-"}));
      QVERIFY(!column.CardOf("shelf"));
    }
  }

  // Draws the plan first and delivers the goal's answer afterwards through ShowGoal, so the strip
  // has to be filled in on a card that already exists.
  void theStripCountsRowsQuestionsAndVariants() {
    AsksColumn column(nullptr, nullptr, nullptr);
    AskExchange line = AsksPlanLine("shelf", "h1");
    line.cost.present = true;
    line.cost.spends = true;
    line.cost.usd = 0.0123;
    line.cost.calls = 2;
    column.ShowLines({line}, 0, true);
    column.ShowGoal(QStringLiteral("shelf"), AsksPlanShow());
    // Five rows, three questions (two fields and a sentence), one refused row, and one
    // row that waits without a question of its own (r3).
    QCOMPARE(AsksPlanLines(column, "strip\t1\t"),
             (QStringList{"strip\t1\trows\t5 rows\t3 asks\t1 refused\t1 waits",
                          "strip\t1\tcost\t0.0123 USD\tcalls 2", "strip\t1\tvariant\tplate\t1 refused"}));
    QVERIFY(column.findChild<QWidget*>("AssistPlanCounts_1"));
    QVERIFY(column.findChild<QWidget*>("AssistPlanVariant_1"));
  }

  // Two plans of one goal share a single answer. The card with its fields, sentence and doors must
  // appear once, under the later plan, or the same value could be typed in two places.
  void onlyTheNewestPlanOfAGoalCarriesItsCard() {
    AsksColumn column(nullptr, nullptr, nullptr);
    column.goalShows.insert(QStringLiteral("shelf"), AsksPlanShow());
    column.ShowLines({AsksPlanLine("shelf", "h1"), AsksPlanLine("shelf", "h2")}, 0, true);
    QCOMPARE(AsksPlanLines(column, "card\t"), QStringList{"card\tshelf\tAsks\t3"});
    QCOMPARE(AsksPlanLines(column, "field\t"),
             (QStringList{"field\tr1\tyieldMPa\tMPa\thow strong", "field\tr2\tfinish\t-\twhich finish"}));
    QCOMPARE(AsksPlanLines(column, "card-sentence\t"), QStringList{"card-sentence\t\tWhere does it hang?"});
    // Set can be pressed while three questions are open, but Plan Again is greyed.
    QCOMPARE(AsksPlanLines(column, "door\t"), QStringList{"door\tSet\table\tPlan Again\tgreyed"});
    QVERIFY(column.CardOf("shelf"));
    QVERIFY(column.CardOf("shelf")->isAncestorOf(AsksPlanByHand<QPushButton>(&column, "assist.asks.set")));
    // The older plan's door names its card number; the newest takes the plain id.
    QVERIFY(AsksPlanByHand<QPushButton>(&column, "assist.asks.1.open-plan"));
    QVERIFY(AsksPlanByHand<QPushButton>(&column, "assist.asks.open-plan"));
    QVERIFY(!AsksPlanByHand<QPushButton>(&column, "assist.asks.2.open-plan"));
  }

  void theDoorsOfAPlanSendItsGoalAndIntent() {
    AsksColumn column(nullptr, nullptr, nullptr);
    column.goalShows.insert(QStringLiteral("shelf"), AsksPlanShow());
    column.ShowLines({AsksPlanLine("shelf", "h1")}, 0, true);
    // The spy is attached after drawing, so its count of two comes from the two clicks alone.
    QSignalSpy open(&column, &AsksColumn::OpenPlan);
    AsksPlanByHand<QPushButton>(&column, "assist.asks.1")->click();
    AsksPlanByHand<QPushButton>(&column, "assist.asks.open-plan")->click();
    QCOMPARE(open.count(), 2);
    QCOMPARE(open.at(0).at(0).toString(), QStringLiteral("shelf"));
    QCOMPARE(open.at(1).at(0).toString(), QStringLiteral("shelf"));
  }

  // A unit is read from the end of the name, and the letter before the suffix decides whether it
  // counts. "yieldMPa" has a lower case d before "MPa" and gets the unit; "sizeXMm" has an upper
  // case X before "Mm" and gets none. A name that is nothing but the suffix has no unit either.
  void fieldNamesCarryTheirUnits_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    QTest::newRow("MPa") << "yieldMPa" << "MPa";
    QTest::newRow("N m before N") << "torqueNm" << "N m";
    QTest::newRow("kg") << "massKg" << "kg";
    QTest::newRow("degrees") << "tempC" << QStringLiteral("\u00b0C");
    QTest::newRow("watts") << "powerW" << "W";
    QTest::newRow("the suffix alone") << "Mm" << "";
    QTest::newRow("upper case before the suffix") << "sizeXMm" << "";
    QTest::newRow("no suffix") << "finish" << "";
  }
  void fieldNamesCarryTheirUnits() {
    QFETCH(QString, name);
    QFETCH(QString, unit);
    QCOMPARE(AsksColumn::UnitOf(name), unit);
  }

  // Follows two values through typing, storing, a redraw and being taken back. The editors are
  // looked up again after each redraw, because the old pointers belong to cells that are already
  // hidden and due for deletion.
  void typedValuesAreKeptUntilSavedAndSurviveARedraw() {
    AsksColumn column(nullptr, nullptr, nullptr);
    column.goalShows.insert(QStringLiteral("shelf"), AsksPlanShow());
    column.ShowLines({AsksPlanLine("shelf", "h1")}, 0, true);
    auto* strength = AsksPlanByHand<QDoubleSpinBox>(&column, "assist.asks.r1.yieldMPa");
    auto* finish = AsksPlanByHand<QLineEdit>(&column, "assist.asks.r2.finish");
    QVERIFY(strength && finish);
    QCOMPARE(strength->suffix(), QStringLiteral(" MPa"));
    QCOMPARE(strength->text(), QStringLiteral("-"));
    strength->setValue(235.5);
    // setText emits textChanged but not textEdited, so the store has to follow changes made by
    // code too. The spaces are trimmed before storing: "  anodised " is kept as "anodised".
    finish->setText("  anodised ");
    QCOMPARE(column.goalEdits.value("shelf"),
             (QMap<QString, QString>{{"r1.yieldMPa", "235.5"}, {"r2.finish", "anodised"}}));
    // A redraw (the history file changed) starts each editor from what was typed.
    column.ShowLines({AsksPlanLine("shelf", "h1")}, 0, true);
    QCOMPARE(AsksPlanByHand<QDoubleSpinBox>(&column, "assist.asks.r1.yieldMPa")->value(), 235.5);
    QCOMPARE(AsksPlanByHand<QLineEdit>(&column, "assist.asks.r2.finish")->text(), QStringLiteral("anodised"));
    // "-" and blank take the values back.
    auto* again = AsksPlanByHand<QDoubleSpinBox>(&column, "assist.asks.r1.yieldMPa");
    // The box shows "-" in place of its lowest value, so moving to the minimum means nothing typed
    // and removes the key instead of storing a number.
    again->setValue(again->minimum());
    QCOMPARE(again->text(), QStringLiteral("-"));
    AsksPlanByHand<QLineEdit>(&column, "assist.asks.r2.finish")->setText("   ");
    QVERIFY(column.goalEdits.value("shelf").isEmpty());
    // Set with nothing typed says so and runs nothing.
    AsksPlanByHand<QPushButton>(&column, "assist.asks.set")->click();
    QVERIFY(!column.goalEditRunning);
    QCOMPARE(AsksPlanLines(column, "set\t"), QStringList{"set\tvalues typed 0"});
  }

  // What a person types into a unit field is kept as typed, down to the lowest value
  // the unit can hold; only "-" is nothing typed.
  void aUnitFieldKeepsEveryValueItsUnitHolds_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("a temperature below zero") << "tempC" << "-40" << "-40";
    QTest::newRow("zero degrees") << "tempC" << "0" << "0";
    QTest::newRow("absolute zero") << "tempC" << "-273.15" << "-273.15";
    QTest::newRow("a length of zero") << "widthMm" << "0" << "0";
    QTest::newRow("a stress of zero") << "yieldMPa" << "0" << "0";
    QTest::newRow("a stress") << "yieldMPa" << "235.5" << "235.5";
    QTest::newRow("nothing") << "tempC" << "-" << "";
  }
  void aUnitFieldKeepsEveryValueItsUnitHolds() {
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    AsksColumn column(nullptr, nullptr, nullptr);
    GoalShowRead show = AsksPlanShow();
    show.questions = {GoalQuestion{QStringLiteral("r1"), name, QStringLiteral("how much"), {}}};
    column.goalShows.insert(QStringLiteral("shelf"), show);
    // Starting from a stored 12 makes each row prove a change: "0" has to replace it, and "-" has
    // to remove it.
    column.goalEdits["shelf"].insert("r1." + name, "12");
    column.ShowLines({AsksPlanLine("shelf", "h1")}, 0, true);
    auto* box = AsksPlanByHand<QDoubleSpinBox>(&column, "assist.asks.r1." + name);
    QVERIFY(box);
    // Selecting first makes the keys replace the shown 12 instead of being added to it; Return
    // then commits the text.
    box->selectAll();
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Return);
    const QString key = "r1." + name;
    // The key's presence is checked apart from its value, since value() on a missing key gives an
    // empty string and would hide a blank entry left in the map.
    QCOMPARE(column.goalEdits.value("shelf").contains(key), !stored.isEmpty());
    QCOMPARE(column.goalEdits.value("shelf").value(key), stored);
    // A redraw shows the value kept, not "-".
    column.ShowLines({AsksPlanLine("shelf", "h1")}, 0, true);
    auto* redrawn = AsksPlanByHand<QDoubleSpinBox>(&column, "assist.asks.r1." + name);
    QCOMPARE(redrawn->text() == QLatin1String("-"), stored.isEmpty());
    if (!stored.isEmpty()) QCOMPARE(redrawn->value(), stored.toDouble());
  }

  // Covers three states of the box: nothing stored, a stored name that is listed, and one that is
  // not. Drawing must not write to goalEdits in any of them, or a redraw would lose or invent a
  // value.
  void aMaterialBoxShowsOnlyAStoredNameThatIsListed() {
    AsksColumn column(nullptr, nullptr, nullptr);
    GoalShowRead show = AsksPlanShow();
    show.questions = {GoalQuestion{QStringLiteral("r1"), QStringLiteral("material"), QStringLiteral("which"), {}}};
    column.goalShows.insert(QStringLiteral("shelf"), show);
    // A listed material without a name must not stand for nothing typed.
    column.materials = {QString(), QStringLiteral("steel")};
    column.ShowLines({AsksPlanLine("shelf", "h1")}, 0, true);
    QCOMPARE(AsksPlanByHand<QComboBox>(&column, "assist.asks.r1.material")->currentText(), QStringLiteral("-"));
    QVERIFY(column.goalEdits.value("shelf").isEmpty());
    column.goalEdits["shelf"].insert("r1.material", "steel");
    column.ShowLines({AsksPlanLine("shelf", "h1")}, 0, true);
    QCOMPARE(AsksPlanByHand<QComboBox>(&column, "assist.asks.r1.material")->currentText(), QStringLiteral("steel"));
    // A stored name the list lacks shows "-" and stays stored for the save.
    column.goalEdits["shelf"].insert("r1.material", "bronze");
    column.ShowLines({AsksPlanLine("shelf", "h1")}, 0, true);
    QCOMPARE(AsksPlanByHand<QComboBox>(&column, "assist.asks.r1.material")->currentText(), QStringLiteral("-"));
    QCOMPARE(column.goalEdits.value("shelf").value("r1.material"), QStringLiteral("bronze"));
  }

  // Takes a goal through the engine: plan, approve, read, save. The plan run writes the history
  // that Read() finds, and the id is taken from its JSON reply for the steps that follow.
  void aSaveRunsOneEditPerRowAndFetchesTheGoalAgain() {
    QTemporaryDir project;
    const EngineReply planned = Engine::RunJson(
        {QStringLiteral("goal"), QStringLiteral("plan"), QStringLiteral("a shelf"), QStringLiteral("--dir"), project.path()},
        30000);
    QVERIFY2(planned.ran && planned.exitCode == 0, qPrintable(planned.sentence()));
    const QString id = planned.json.object().value("id").toString();
    const EngineReply approved =
        Engine::Run({QStringLiteral("goal"), QStringLiteral("approve"), id, QStringLiteral("--dir"), project.path()},
                    30000);
    QVERIFY2(approved.ran && approved.exitCode == 0, qPrintable(approved.sentence()));

    AsksColumn column(nullptr, nullptr, nullptr);
    column.Read(project.path());
    // The plan line the engine wrote brings the goal's answer.
    QCOMPARE(AsksPlanLines(column, "question\t"), QStringList{"question\t1\tplan\ta shelf"});
    QTRY_VERIFY(column.goalShows.contains(id));
    // Waits for the first fetch to finish, so the revision checked at the end can come only from a
    // fetch made after the save.
    QTRY_COMPARE(column.goalAsksRunning, 0);

    // Three values on two rows make two runs, grouped by the part before the dot: base.height and
    // base.width go together, nope.width goes alone. QMap sorts its keys, so base comes before
    // nope.
    column.goalEdits[id] = {{"base.width", "130"}, {"base.height", "12"}, {"nope.width", "1"}};
    QSignalSpy said(&column, &AsksColumn::Said);
    column.SaveTyped(id);
    // The flag is up as soon as SaveTyped returns, though the runs are still to finish; it falls
    // once both are done.
    QVERIFY(column.goalEditRunning);
    QTRY_VERIFY(!column.goalEditRunning);
    // Rows in the order of their first key, both values of a row in one run (the
    // stand-in names them last first); a failed run does not stop the next.
    QCOMPARE(column.goalEditSaid.value(id),
             (QStringList{QStringLiteral("revision 2 of %1 sets width=130, height=12").arg(id),
                          QStringLiteral("%1 has no row nope").arg(id)}));
    QCOMPARE(said.count(), 2);
    // The second argument of Said marks a refusal: false for the row that was set, true for the
    // row the goal does not have.
    QCOMPARE(said.at(0).at(1).toBool(), false);
    QCOMPARE(said.at(1).at(1).toBool(), true);
    // The row the engine refused keeps what was typed for it, beside its sentence; the
    // values the plan took are no longer typed.
    QCOMPARE(column.goalEdits.value(id), (QMap<QString, QString>{{"nope.width", "1"}}));
    QTRY_COMPARE(column.goalShows.value(id).revision, 2);
  }

  // A goal id from the history file never reaches the engine as an option.
  void aGoalIdThatReadsAsAnOptionIsNotAsked() {
    QTemporaryDir project;
    // QFile does not create missing folders, so the history's folder has to exist before the file
    // is opened.
    QVERIFY(QDir(project.path()).mkpath("assist"));
    QFile file(QDir(project.path()).filePath(AsksColumn::kAsksFile));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Three lines: a plan without provider or model, a line that is not JSON, and a blank one. The
    // plan shows "-" for its model, and the blank line is not counted, which leaves one unreadable
    // line and one question.
    file.write(R"({"kind":"plan","at":"2026-03-01T10:00:00.000Z","intent":"x","goal":"--help","hash":"a1"})"
               "\nnot json\n\n");
    file.close();
    AsksColumn column(nullptr, nullptr, nullptr);
    column.Read(project.path());
    QCOMPARE(column.goalAsksRunning, 0);
    QVERIFY(!column.goalRefusals.value("--help").isEmpty());
    QCOMPARE(AsksPlanLines(column, "plan\t"), QStringList{"plan\t1\t--help\t-\trefused"});
    QCOMPARE(AsksPlanLines(column, "asks\t"), QStringList{"asks\tunreadable\t1 lines"});
    QCOMPARE(AsksPlanLines(column, "heading\t"), QStringList{"heading\tQuestions\tassist/asks.jsonl  1"});
  }

  // A plan in flight is kept by the column itself, since no history file is involved before the
  // final Read(). A refusal stays attached to the question it answers and does not remove it.
  void aPlanAskedShowsUntilItsAnswer() {
    AsksColumn column(nullptr, nullptr, nullptr);
    column.PlanAsking(QStringLiteral("a hinge"));
    QCOMPARE(AsksPlanLines(column, "question\t"), QStringList{"question\t1\tplan\ta hinge"});
    column.PlanAnswered(false, QString(), QStringLiteral("the engine could not plan that"));
    QCOMPARE(AsksPlanLines(column, "question\t"), QStringList{"question\t1\tplan\ta hinge"});
    QCOMPARE(AsksPlanLines(column, "refusal\t"), QStringList{"refusal\t1\tthe engine could not plan that"});
    // An answer without a plan in flight still shows its sentence.
    column.PlanAnswered(false, QString(), QStringLiteral("again no"));
    // With nothing in flight the answer gets an entry of its own, hence number 2.
    QCOMPARE(AsksPlanLines(column, "refusal\t").last(), QStringLiteral("refusal\t2\tagain no"));
    // A project change forgets this run's plans.
    QTemporaryDir project;
    // The new folder has no history file, and that reads as an empty list, not as an error.
    column.Read(project.path());
    QCOMPARE(AsksPlanLines(column, "asks\t"), QStringList{"asks\t\tNo questions"});
  }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it or the test will not link.
KESK_TEST(AsksColumnPlanTest)
#include "AsksColumnPlanTest.moc"
