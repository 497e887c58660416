#include "KeskTest.h"
#include "SlmTestKit.h"

#include "assist/RoutePanel.h"
#include "assist/SlmState.h"
#include "engine/Engine.h"
#include "engine/EngineInternal.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <optional>

namespace {

using SheetRows::ReadState;

// What every draw ends with while the budget, the statistics and the cost record are
// not asked.
const QStringList kRouteTail{"heading\tBudget",          "budget\tSpent today\t-", "budget\tCap\t-",
                             "budget\tRemaining\t-",     "expander\tTrack Record\tclosed", "track\tCalls\t-",
                             "track\tRecorded\t-"};

// The project's own local model, as the stand-in and the assistant state list it.
QJsonArray RouteLocalProviders() {
  // Ids, models and tiers here have to agree with RouteExplained and the expected lines: the tier
  // "small" becomes the Model Size row SMALL, and the two tags become "local  fast" in the Server
  // row, where the endpoint is drawn without its scheme.
  return QJsonArray{QJsonObject{{"id", "ollama"},
                                {"kind", "ollama"},
                                {"endpoint", "http://127.0.0.1:11434"},
                                {"models", QJsonArray{"qwen2.5:3b"}},
                                {"tier", "small"},
                                {"tags", QJsonArray{"local", "fast"}}},
                    QJsonObject{{"id", "cloudy"},
                                {"kind", "openai"},
                                {"endpoint", "https://api.cloudy.test/v1"},
                                {"models", QJsonArray{"big"}},
                                {"keyEnv", "ROUTE_PANEL_TEST_KEY"}}};
}

// Builds a pinned local choice with one candidate of the same provider and model, so the table
// marks that candidate as chosen. The host is left empty, which means the Server row in the
// expected lines has to come from the registered provider.
AskRecord::Explained RouteExplained() {
  AskRecord::Explained e;
  e.provider = QStringLiteral("ollama");
  e.model = QStringLiteral("qwen2.5:3b");
  e.source = QStringLiteral("pin");
  // Kept as the engine words it but drawn as "Pin pinned it": the column swaps command lines for
  // the names of its own controls. Several tests below rely on that difference between the kept
  // and the shown text.
  e.why = QStringLiteral("kesk route set ask pinned it");
  e.task = QStringLiteral("smart");
  e.cost = QStringLiteral("no money");
  e.planId = QStringLiteral("local");
  e.planState = QStringLiteral("active");
  e.rules = QStringList{QStringLiteral("> pinned")};
  e.plans = QStringList{QStringLiteral("local")};
  e.budgetUsd = QStringLiteral("5");
  e.budgetPeriod = QStringLiteral("month");
  AskRecord::Candidate candidate;
  candidate.provider = e.provider;
  candidate.model = e.model;
  candidate.mode = QStringLiteral("local");
  candidate.say = QStringLiteral("Runs here.");
  candidate.chosen = true;
  candidate.hasPrice = true;
  // The candidate has a plan id but no plan state. That is why the cost section says "local
  // active" while nothing is chosen and plain "local" once this candidate is chosen.
  candidate.planId = QStringLiteral("local");
  e.candidates << candidate;
  return e;
}

// The lines of a read explanation's sections, from the Model Choice rows to the Cost note.
QStringList RouteReadLines(const QString& doors) {
  // The doors line is a parameter because it differs between the states that show a read
  // explanation. Tabs separate the fields of a line, and two spaces separate parts inside one
  // field.
  return {"heading\tModel Choice",
          "route\tModel\tollama/qwen2.5:3b",
          "route\tModel Size\tSMALL",
          "route\tServer\t127.0.0.1:11434\tlocal  fast",
          "route\tPicked\tpin",
          "route\tNext\tno money",
          "route\tPlan\tlocal  active",
          doors,
          "expander\tWhy\tclosed",
          "why\tPin pinned it",
          "why\ttask\tsmart",
          "why\trules\t> pinned",
          "why\tplans\tlocal",
          "why\tceiling\tnone",
          "candidates\tModel\tMode\tUSD/1M",
          "candidate\t>\tollama/qwen2.5:3b\tlocal\t0\tRuns here.",
          "expander\tCost\tclosed",
          "cost\tmodel\tollama/qwen2.5:3b",
          "cost\tmode\tlocal",
          "cost\tUSD/1M\t0",
          "cost\tplan\tlocal  active",
          "cost\tJob Limit\t5 USD  month",
          "cost\testimate\tModel prices. Each answer shows its actual cost."};
}

// The control of the column's latest draw that carries the hand id.
template <typename T>
T* RouteFind(RoutePanel& panel, const QString& handId) {
  // A redraw can leave the controls of the draw before it alive until their deferred deletes run.
  // Without this call the search could return an old control with the same hand id, and a click
  // would go to the wrong one.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (T* control : panel.findChildren<T*>())
    if (KeskTest::HandIdOf(control) == handId) return control;
  return nullptr;
}

// Finds a row by object name and gives its tooltip, which is where the column puts its reasons. A
// row that is not there gives "<no row>", so the comparison fails with a readable text instead of
// following a null pointer.
QString RouteReasonOf(RoutePanel& panel, const char* objectName) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  auto* row = panel.findChild<QWidget*>(QString::fromLatin1(objectName));
  return row ? row->toolTip() : QStringLiteral("<no row>");
}

// Picks lines by prefix, so the trailing tab in the head matters: "route\tModel" also matches the
// Model Size row, while "route\tModel\t" matches the Model row alone.
QStringList RouteLines(const RoutePanel& panel, const QString& head) {
  QStringList lines;
  for (const QString& line : panel.said)
    if (line.startsWith(head)) lines << line;
  return lines;
}

// What the stand-in was asked, one line of arguments a run.
QStringList RouteRunsLogged() {
  // Reads one JSON object a line and joins its "args" with spaces, so the arguments route, unset,
  // ask come back as "route unset ask". A log that cannot be opened gives an empty list. Tests
  // that use this set KESK_STANDIN_RUN_LOG before the first run.
  QFile file(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("runs.log")));
  QStringList runs;
  if (!file.open(QIODevice::ReadOnly)) return runs;
  for (const QByteArray& line : file.readAll().split('\n')) {
    // Splitting on the newline leaves an empty piece after the last line; it is not a run.
    if (line.isEmpty()) continue;
    QStringList args;
    for (const QJsonValue& arg : QJsonDocument::fromJson(line).object().value(QLatin1String("args")).toArray())
      args << arg.toString();
    runs << args.join(u' ');
  }
  return runs;
}

// Lets every child the column started answer, then the answers reach it.
void RouteAllAnswered() {
  // Settled is not enough for this wait. The column can be settled while a run it no longer cares
  // about is still held, and the tests that call this want to see what happens when such a late
  // answer arrives.
  QTRY_COMPARE(Engine::ChildrenHeld(), 0);
  QCoreApplication::processEvents();
}

// Waits for one marker file a verb, such as gate.explain.held, which shows that the run has
// reached the gate. Callers wait inside the scope that sets KESK_STANDIN_HOLD, so the runs have
// started with the setting before it goes away.
void RouteWaitHeld(const QStringList& verbs) {
  const QDir home(qEnvironmentVariable("KESK_HOME"));
  for (const QString& verb : verbs) QTRY_VERIFY(QFile::exists(home.filePath(QStringLiteral("gate.%1.held").arg(verb))));
}

// The file's existence is the signal; nothing is written to it. Its name must be the value the
// tests give KESK_STANDIN_HOLD.
void RouteOpenGate() {
  QFile gate(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("gate")));
  QVERIFY(gate.open(QIODevice::WriteOnly));
}

}  // namespace

// A slot ending in _data supplies the rows for the slot of the same name without the ending. The
// names and types given to addColumn must match the QFETCH lines there, since Qt Test looks them
// up by text at run time.
class RoutePanelTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before each test function and again before each row of a data-driven one,
  // so no row sees what the row before it left behind.
  void init() {
    SlmTestKit::UseTheStandIn();
    Engine::SetProjectRoot(QString());
    QFile::remove(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("ai-setup.json")));
    // Old runs would add to the counts that some tests compare exactly, such as the single "doctor
    // --json".
    QFile::remove(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("runs.log")));
    const QDir home(qEnvironmentVariable("KESK_HOME"));
    // The pattern takes both the gate itself and its held markers. A leftover gate would let runs
    // through that should wait, and a leftover marker would end RouteWaitHeld before the run got
    // there.
    for (const QString& name : home.entryList({QStringLiteral("gate*")}, QDir::Files)) QFile::remove(home.filePath(name));
  }

  // Each row names a state and lists the complete text of the column in it. The tail is the same
  // throughout because this test never shows a budget, statistics or a cost record.
  void theHandTextOfEachState_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("not asked") << "not asked"
                               << (QStringList{"heading\tModel Choice", "route\tModel\t-"} + kRouteTail);
    QTest::newRow("asking") << "asking" << (QStringList{"heading\tModel Choice", "route\tModel\tasking"} + kRouteTail);
    QTest::newRow("refused") << "refused"
                             << (QStringList{"heading\tModel Choice", "route\tModel\trefused"} + kRouteTail);
    QTest::newRow("unreadable") << "unreadable"
                                << (QStringList{"heading\tModel Choice", "route\tModel\tunreadable"} + kRouteTail);
    // Pin is greyed because no model is chosen yet, while Unpin works because the explanation's
    // source is a pin. The next row chooses a model and both become able; while a pin is being
    // set, both are greyed.
    QTest::newRow("read") << "read" << (RouteReadLines("door\tPin\tgreyed\tUnpin\table") + kRouteTail);
    QTest::newRow("read, chosen") << "chosen"
                                  << (RouteReadLines("door\tPin\table\tUnpin\table") + kRouteTail);
    QTest::newRow("pinning") << "pinning" << (RouteReadLines("door\tPin\tgreyed\tUnpin\tgreyed") + kRouteTail);
  }

  // Brings one panel into the state named by the row, then checks the lines, the Settled answer,
  // the tooltips and NextSays for it.
  void theHandTextOfEachState() {
    QFETCH(QString, how);
    QFETCH(QStringList, said);
    SlmState state;
    // The Model Size and Server rows take their values from this list, so it is filled before the
    // panel draws.
    state.ShowProviders(ProviderList::Read(RouteLocalProviders()));
    QLabel info;
    RoutePanel panel(&state, &info, nullptr);
    const QString reason = QStringLiteral("kesk route explain refused");
    // This state and the pinning one are set directly on the fields, without a run behind them.
    // The panel cannot notice that, which is why Redraw is called before the lines are compared.
    if (how == QLatin1String("asking")) panel.explainState = ReadState::Asking;
    if (how == QLatin1String("refused")) panel.ShowExplain(ReadState::Refused, {}, reason);
    if (how == QLatin1String("unreadable")) panel.ShowExplain(ReadState::Unreadable, {}, reason);
    if (how == QLatin1String("read") || how == QLatin1String("chosen") || how == QLatin1String("pinning"))
      panel.ShowExplain(ReadState::Read, RouteExplained(), QString());
    if (how == QLatin1String("pinning")) panel.pinning = true;
    if (how == QLatin1String("chosen")) {
      panel.SetChosen(QStringLiteral("ollama/qwen2.5:3b"));
      // Index 7 is the doors line: the heading is 0, Model 1, Model Size 2, Server 3, Picked 4,
      // Next 5 and Plan 6. The Chosen row therefore lands between Plan and the doors.
      said.insert(7, QStringLiteral("route\tChosen\tollama/qwen2.5:3b"));
      // With a model chosen, the plan is the chosen candidate's own.
      said.replace(said.indexOf(QStringLiteral("cost\tplan\tlocal  active")), QStringLiteral("cost\tplan\tlocal"));
    }
    panel.Redraw();
    QCOMPARE(panel.said, said);
    // A refused or unreadable answer counts as settled, since nothing more is on its way. An
    // outstanding question or a pin in progress does not.
    QCOMPARE(panel.Settled(), how != QLatin1String("asking") && how != QLatin1String("pinning"));

    const QString modelReason = RouteReasonOf(panel, "AssistRouteModel");
    if (how == QLatin1String("not asked")) QCOMPARE(modelReason, QStringLiteral("state -"));
    if (how == QLatin1String("asking"))
      QCOMPARE(modelReason, QStringLiteral("Reading the model choices for this question."));
    // The shown reason names the section instead of the command: "kesk route explain refused"
    // turns into "Model Choice refused".
    if (how == QLatin1String("refused") || how == QLatin1String("unreadable"))
      QCOMPARE(modelReason, QStringLiteral("Model Choice refused"));
    if (how == QLatin1String("read")) {
      QCOMPARE(modelReason, QStringLiteral("Provider: ollama. Model: qwen2.5:3b."));
      QCOMPARE(RouteReasonOf(panel, "AssistRouteWhere"), QStringLiteral("endpoint http://127.0.0.1:11434  tags local fast"));
      QCOMPARE(RouteReasonOf(panel, "AssistRouteDoors"), QStringLiteral("The current choice comes from pin."));
      // The tooltip of the greyed button tells what is missing, in place of what the button does.
      QCOMPARE(RouteFind<QPushButton>(panel, "assist.route.pin")->toolTip(),
               QStringLiteral("Choose a model before pinning it."));
      QCOMPARE(RouteFind<QPushButton>(panel, "assist.route.unpin")->toolTip(),
               QStringLiteral("Let Kesk choose models for future questions."));
    }
    // The text comes from the explanation's cost, so it is there whenever an explanation has been
    // read, even during pinning, and is "-" in the other states.
    QCOMPARE(panel.NextSays(), how == QLatin1String("not asked") || how == QLatin1String("asking") ||
                                       how == QLatin1String("refused") || how == QLatin1String("unreadable")
                                   ? QStringLiteral("-")
                                   : QStringLiteral("no money"));
  }

  // Shown texts are made from kept ones at each draw. If a draw stored its reworded text, or
  // reworded a text twice, the lines or the fields would drift apart over the thirty redraws. The
  // panel also has to work here without an assistant state.
  void redrawsChangeNeitherTheTextsKeptNorTheTextsDrawn() {
    QLabel info;
    RoutePanel panel(nullptr, &info, nullptr);
    AskRecord::Explained e = RouteExplained();
    e.provider = QStringLiteral("gone");
    e.host = QStringLiteral("far.test:8080");
    // With no model in the explanation, the column shows the withoutModel text in a reason row
    // instead: "kesk models add l first" is drawn as "Add Model first".
    e.model.clear();
    panel.ShowExplain(ReadState::Read, e, QString());
    panel.ShowWithoutModel(QStringLiteral("kesk models add l first"));
    panel.ShowBudget(ReadState::Refused, {}, QStringLiteral("kesk budget refused"));
    panel.ShowStats(ReadState::Unreadable, {}, QStringLiteral("kesk models stats is odd"));
    const QStringList first = panel.said;
    QVERIFY(first.contains(QStringLiteral("reason\tAdd Model first")));
    for (int i = 0; i < 30; ++i) panel.Redraw();
    QCOMPARE(panel.said, first);
    // The fields still hold the engine's wording, while the tooltips checked after them hold the
    // reworded one.
    QCOMPARE(panel.withoutModel, QStringLiteral("kesk models add l first"));
    QCOMPARE(panel.explained.why, QStringLiteral("kesk route set ask pinned it"));
    QCOMPARE(panel.budgetReason, QStringLiteral("kesk budget refused"));
    QCOMPARE(RouteReasonOf(panel, "AssistRouteModel"), QStringLiteral("Add Model first"));
    QCOMPARE(RouteReasonOf(panel, "AssistBudgetCap"), QStringLiteral("Budget refused"));
    QCOMPARE(RouteReasonOf(panel, "AssistTrackNone"), QStringLiteral("Models stats is odd"));
  }

  // Follows one explanation through a provider that is missing from the registered list and then
  // comes back, to show where the size and server rows get their values.
  void aProviderNoLongerRegistered() {
    SlmState state;
    QLabel info;
    RoutePanel panel(&state, &info, nullptr);
    AskRecord::Explained e = RouteExplained();
    e.provider = QStringLiteral("gone");
    e.host = QStringLiteral("far.test:8080");
    panel.ShowExplain(ReadState::Read, e, QString());
    // The size is known from the registered provider alone, so it falls to "-". The server can
    // fall back on the host in the explanation.
    QCOMPARE(RouteLines(panel, "route\tModel Size"), QStringList({"route\tModel Size\t-"}));
    QCOMPARE(RouteLines(panel, "route\tServer"), QStringList({"route\tServer\tfar.test:8080"}));
    QCOMPARE(RouteReasonOf(panel, "AssistRouteWhere"), QStringLiteral("This provider is no longer registered."));
    SlmProvider back;
    back.id = QStringLiteral("gone");
    back.tier = QStringLiteral("medium");
    back.endpoint = QStringLiteral("http://near.test:9000");
    // There is no Redraw here: the panel has to follow the assistant state by itself. Once the
    // provider is registered, its own endpoint is used rather than the explanation's host, and its
    // empty tag list leaves nothing after "tags".
    state.ShowProviders({back});
    QCOMPARE(RouteLines(panel, "route\tModel Size"), QStringList({"route\tModel Size\tMEDIUM"}));
    QCOMPARE(RouteReasonOf(panel, "AssistRouteWhere"), QStringLiteral("endpoint http://near.test:9000  tags "));
  }

  // The lines are the first rows of the cost section: model, mode, price and plan. The two other
  // columns are the tooltip of the mode row and the colour of its value.
  void theCostOfTheChosenModel_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("modeReason");
    QTest::addColumn<QString>("modeColour");
    QTest::newRow("no provider part") << "big" << QStringList({"cost\tmodel\tbig", "cost\tmode\t-", "cost\tUSD/1M\t-",
                                                               "cost\tplan\t-"})
                                      << "No cost is listed for this model." << "#8a8f98";
    // Two candidates are both named cloudy/big, and the later one supplies the price, plan and
    // reason: 2.5 and "second", not 9 and "first".
    QTest::newRow("the later twin") << "cloudy/big"
                                    << QStringList({"cost\tmodel\tcloudy/big", "cost\tmode\tcloud", "cost\tUSD/1M\t2.5",
                                                    "cost\tplan\tsecond"})
                                    << "the second" << "#c0c0c0";
    // A refused candidate is still found by its name; its mode is shown greyed with the refusal as
    // the reason, and the missing price and plan become "-".
    QTest::newRow("blocked") << "q/n" << QStringList({"cost\tmodel\tq/n", "cost\tmode\trefused", "cost\tUSD/1M\t-",
                                                      "cost\tplan\t-"})
                             << "no key" << "#8a8f98";
    // With nothing chosen the section describes the model the engine picked, including the plan's
    // state.
    QTest::newRow("none chosen") << "" << QStringList({"cost\tmodel\tollama/qwen2.5:3b", "cost\tmode\tlocal",
                                                       "cost\tUSD/1M\t0", "cost\tplan\tlocal  active"})
                                 << "Runs here." << "#c0c0c0";
  }

  // Builds a candidate list with a duplicate name and a refused entry, opens the cost section,
  // chooses a model and checks that both the fold and the values are right afterwards.
  void theCostOfTheChosenModel() {
    QFETCH(QString, chosen);
    QFETCH(QStringList, lines);
    QFETCH(QString, modeReason);
    QFETCH(QString, modeColour);
    QLabel info;
    RoutePanel panel(nullptr, &info, nullptr);
    AskRecord::Explained e = RouteExplained();
    for (const char* plan : {"first", "second"}) {
      AskRecord::Candidate twin;
      twin.provider = QStringLiteral("cloudy");
      twin.model = QStringLiteral("big");
      twin.mode = QStringLiteral("cloud");
      twin.say = QStringLiteral("the %1").arg(QLatin1String(plan));
      twin.hasPrice = true;
      // The price differs between the twins so that the cost row alone tells which one was used.
      twin.pricePer1M = plan[0] == 'f' ? 9 : 2.5;
      twin.planId = QLatin1String(plan);
      e.candidates << twin;
    }
    AskRecord::Candidate blocked;
    blocked.provider = QStringLiteral("q");
    blocked.model = QStringLiteral("n");
    blocked.mode = QStringLiteral("refused");
    blocked.say = QStringLiteral("no key");
    blocked.refused = true;
    e.candidates << blocked;
    panel.ShowExplain(ReadState::Read, e, QString());

    // The section's fold is the person's: choosing a model keeps it as it was left.
    RouteFind<QToolButton>(panel, "assist.route.cost")->click();
    // A fold does not redraw; the hand still reads the section as it is shown.
    QCOMPARE(RouteLines(panel, "expander\tCost"), QStringList({"expander\tCost\topen"}));
    // Choosing redraws the section, so the open state has to survive in costOpen and be put back
    // on the new control. The button is looked up again below because the one clicked may belong
    // to the earlier draw.
    panel.SetChosen(chosen);
    QVERIFY(panel.costOpen);
    QCOMPARE(RouteLines(panel, "expander\tCost"), QStringList({"expander\tCost\topen"}));
    QVERIFY(RouteFind<QToolButton>(panel, "assist.route.cost")->isChecked());

    QStringList cost = RouteLines(panel, "cost\t");
    // The rows after these four, Job Limit and estimate, do not depend on the chosen model and are
    // left out of the comparison.
    QCOMPARE(cost.mid(0, 4), lines);
    QCOMPARE(RouteReasonOf(panel, "AssistCostMode"), modeReason);
    QCOMPARE(RouteReasonOf(panel, "AssistCostModel"), chosen.isEmpty()
                                                          ? QStringLiteral("Choose a model to see its cost.")
                                                          : QStringLiteral("Use %1 for this question.").arg(chosen));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The value is the last label in its row, and it carries the colour. Grey stands for a mode
    // that is absent or refused.
    const QList<QLabel*> modeCells = panel.findChild<QWidget*>(QStringLiteral("AssistCostMode"))->findChildren<QLabel*>();
    QVERIFY(modeCells.last()->styleSheet().contains(modeColour));
  }

  // The state is a plain number that the test casts to ReadState, so the rows depend on the order
  // of that enum: 0 is drawn as still asking, 1 as read and 2 as refused.
  void theBudgetRows_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("json");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("remainingReason");
    // A cap of 0 means that there is no cap, so Cap and Remaining are both "-" instead of zero.
    // Amounts have four decimals: 0.42 becomes "0.4200 USD".
    QTest::newRow("cap of 0") << 1 << R"({"project":"bracket","spent":0.42,"cap":0})"
                              << QStringList({"budget\tSpent today\t0.4200 USD", "budget\tCap\t-", "budget\tRemaining\t-"})
                              << "Project bracket" << "Project bracket";
    // What remains may go below zero and is shown that way: 5 less 6 is "-1.0000 USD". The tooltip
    // then gives the overCap flag in place of the project.
    QTest::newRow("over the cap") << 1 << R"({"project":"p","spent":6,"cap":5,"remaining":-1,"overCap":true})"
                                  << QStringList({"budget\tSpent today\t6.0000 USD", "budget\tCap\t5.0000 USD",
                                                  "budget\tRemaining\t-1.0000 USD"})
                                  << "Project p" << "overCap true";
    QTest::newRow("under the cap") << 1 << R"({"project":"p","spent":1,"cap":5,"remaining":4})"
                                   << QStringList({"budget\tSpent today\t1.0000 USD", "budget\tCap\t5.0000 USD",
                                                   "budget\tRemaining\t4.0000 USD"})
                                   << "Project p" << "Project p";
    // The JSON holds good numbers, yet no row shows them: while a new answer is awaited, the old
    // amounts must not pass for current ones. The refused row below follows the same rule.
    QTest::newRow("asked again") << 0 << R"({"project":"p","spent":6,"cap":5})"
                                 << QStringList({"budget\tSpent today\t-", "budget\tCap\t-", "budget\tRemaining\t-"})
                                 << "Status: working" << "Status: working";
    QTest::newRow("refused, the old one held") << 2 << R"({"project":"p","spent":6,"cap":5})"
                                               << QStringList({"budget\tSpent today\t-", "budget\tCap\t-",
                                                               "budget\tRemaining\t-"})
                                               << "Budget said no" << "Budget said no";
  }

  // Hands a parsed budget and a reason to the panel together, whatever the state, so each row
  // shows which of the two the state lets through.
  void theBudgetRows() {
    QFETCH(int, state);
    QFETCH(QString, json);
    QFETCH(QStringList, lines);
    QFETCH(QString, reason);
    QFETCH(QString, remainingReason);
    QLabel info;
    RoutePanel panel(nullptr, &info, nullptr);
    panel.ShowBudget(static_cast<ReadState>(state), ReadBudget(QJsonDocument::fromJson(json.toUtf8()).object()),
                     QStringLiteral("kesk budget said no"));
    QCOMPARE(RouteLines(panel, "budget\t"), lines);
    QCOMPARE(RouteReasonOf(panel, "AssistBudgetSpent"), reason);
    QCOMPARE(RouteReasonOf(panel, "AssistBudgetRemaining"), remainingReason);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QString remainingStyle =
        panel.findChild<QWidget*>(QStringLiteral("AssistBudgetRemaining"))->findChildren<QLabel*>().last()->styleSheet();
    // The third line is the Remaining row. Grey is expected when the cap is exceeded or the row
    // has no amount, and the normal text colour otherwise.
    QVERIFY(remainingStyle.contains(remainingReason == QLatin1String("overCap true") || lines[2].endsWith(u'-')
                                        ? QStringLiteral("#8a8f98")
                                        : QStringLiteral("#c0c0c0")));
  }

  // Checks the statistics rows first, then shows a cost record twice, once without a ratio and
  // once with one, while the statistics stay as they are.
  void theTrackRecord() {
    QLabel info;
    RoutePanel panel(nullptr, &info, nullptr);
    // Counts missing from a row are drawn as 0, and good results are rounded to one decimal, so
    // 3.26 becomes 3.3. The last entry is demoted and has refusals as well; it is drawn as
    // skipped.
    panel.ShowStats(ReadState::Read,
                    ReadStatRows(QJsonDocument::fromJson(R"([
                      {"provider":"ollama","model":"small","task":"cheap","calls":4,"good":3.26,"caught":0.5,
                       "reliability":0.9,"lo":0.8,"hi":0.95},
                      {"provider":"ollama","model":"small","task":"private","calls":2,"refusals":0},
                      {"provider":"ollama","model":"small","task":"uncensored","demoted":true,"refusals":3}])")
                                     .array()),
                    QString());
    // A record that is known but has no ratio yields no amounts. The Recorded row stays "-", and
    // the record's note explains why in its tooltip.
    AssistCostRecord record;
    record.known = true;
    record.fileName = QStringLiteral("routing-cost-2025-03-10.json");
    record.note = QStringLiteral("no ratio yet");
    panel.ShowCostRecord(record);
    QCOMPARE(RouteLines(panel, "track\t"),
             QStringList({"track\tcheap\tollama/small\t4\t3.3\t0.5\t-", "track\tprivate\tollama/small\t2\t0\t0\trefused",
                          "track\tuncensored\tollama/small\t0\t0\t0\tskipped", "track\tRecorded\t-"}));
    QCOMPARE(RouteReasonOf(panel, "AssistRecorded"), QStringLiteral("no ratio yet"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Cuts the colour out of each cell's style sheet. "color: " is seven characters long and so is
    // a value like "#ef3535", hence the two sevens: skip the property name, then take the value.
    QStringList stateColours;
    for (QLabel* cell : panel.findChildren<QLabel*>())
      if (cell->text() == QLatin1String("skipped") || cell->text() == QLatin1String("refused"))
        stateColours << cell->text() + cell->styleSheet().mid(cell->styleSheet().indexOf(QLatin1String("color: ")) + 7, 7);
    QCOMPARE(stateColours, QStringList({"refused#8a8f98", "skipped#ef3535"}));
    // The same model name appears in each of the three statistics rows. The first match belongs to
    // the "cheap" row, the one with reliability figures to show.
    QLabel* first = nullptr;
    for (QLabel* cell : panel.findChildren<QLabel*>())
      if (cell->text() == QLatin1String("ollama/small") && !first) first = cell;
    QCOMPARE(first->toolTip(), QStringLiteral("cheap  reliability 0.9  95% 0.8-0.95"));

    // With a ratio the record gives three rows in place of one. Its amounts have six decimals, as
    // they can be far below a cent: 0.0123 is drawn as "0.012300 USD".
    record.hasRatio = true;
    record.ratio = 0.6;
    record.recordedUsdAtPaidRate = 0.0123;
    record.wouldHaveCostAtFrontierForSameCloudTokensUsd = 0.02;
    record.measuredAt = QStringLiteral("2025-03-10");
    record.scope = QStringLiteral("all asks");
    panel.ShowCostRecord(record);
    // Skips the three statistics rows, which a new cost record leaves in place.
    QCOMPARE(RouteLines(panel, "track\t").mid(3),
             QStringList({"track\tRecorded\t0.012300 USD", "track\tAt frontier\t0.020000 USD",
                          "track\tMeasured\t2025-03-10"}));
    // The tooltip says where the number was read: the record's file name, then the path of the
    // field inside its JSON.
    QCOMPARE(RouteReasonOf(panel, "AssistRecorded"),
             QStringLiteral("routing-cost-2025-03-10.json  ratios.atNonFreeListPrice.recordedUsdAtPaidRate"));
    QCOMPARE(RouteReasonOf(panel, "AssistAtFrontier"), QStringLiteral("all asks  no ratio yet"));
  }

  // Before a list is shown the section asks for a refresh; afterwards each entry becomes one line
  // whose text spans several rows.
  void theFreeModels() {
    QLabel info;
    RoutePanel panel(nullptr, &info, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!panel.findChildren<QLabel*>().isEmpty());
    bool cue = false;
    for (QLabel* label : panel.findChildren<QLabel*>())
      cue = cue || label->text() == QLatin1String("Refresh to read the registered free models.");
    QVERIFY(cue);
    // The first entry counts as checked because one of its evidence items has a number above zero.
    // The retry time is drawn for "cooldown" but not for "Cooldown", so the state is compared by
    // exact case. The bare 7 is not an object and still takes a line, with empty fields, so later
    // numbers would keep matching the list positions.
    panel.ShowFreePool(QJsonDocument::fromJson(R"([
        {"provider":"or","model":"a:free","state":"cooldown","roles":["ask","cheap"],"retryAt":"noon",
         "retrySource":"429","evidence":[{"verifiedGood":0},{"caught":2}]},
        {"provider":"or","model":"b:free","state":"Cooldown","retryAt":"noon"},
        7])")
                           .array(),
                       QString());
    QCOMPARE(RouteLines(panel, "free\t"),
             QStringList({"free\t1\tor/a:free\ncooldown | $0 | ask, cheap\nChecker evidence recorded\nRetry: noon (429)",
                          "free\t2\tor/b:free\nCooldown | $0 | \nNot checked", "free\t3\t/\n | $0 | \nNot checked"}));
    QVERIFY(RouteFind<QLabel>(panel, "assist.route.free.2"));
  }

  void readingTheColumnFromTheEngine() {
    SlmTestKit::KeepProviders(RouteLocalProviders());
    KeskTest::Env log("KESK_STANDIN_RUN_LOG", "runs.log");
    QTemporaryDir project;
    SlmState state;
    state.ShowProviders(ProviderList::Read(RouteLocalProviders()));
    QLabel info;
    RoutePanel panel(&state, &info, nullptr);
    QVERIFY(panel.Settled());
    // The second argument marks the question as private. It adds "--task private" to the explain
    // run, as the log shows at the end.
    panel.Read(project.path(), true);
    // The head has no trailing tab on purpose: a single match also proves that the Model Size row
    // is absent while the panel is asking.
    QCOMPARE(RouteLines(panel, "route\tModel"), QStringList({"route\tModel\tasking"}));
    QCOMPARE(RouteReasonOf(panel, "AssistBudgetSpent"), QStringLiteral("Status: working"));
    QVERIFY(!panel.Settled());
    QTRY_VERIFY(panel.Settled());
    QCOMPARE(panel.explainState, ReadState::Read);
    QCOMPARE(panel.explained.task, QStringLiteral("private"));
    QCOMPARE(RouteLines(panel, "route\tModel\t"), QStringList({"route\tModel\tollama/qwen2.5:3b"}));
    // For a private question the cloud model is refused although it has a price, and its row keeps
    // the price of 3 next to the reason.
    QCOMPARE(RouteLines(panel, "candidate\t"),
             QStringList({"candidate\t>\tollama/qwen2.5:3b\tlocal\t0\tRuns on this machine and costs no money.",
                          "candidate\tx\tcloudy/big\trefused\t3\tA private question stays on this machine."}));
    QCOMPARE(panel.budget.project, QDir(project.path()).dirName());
    // Six statistics rows and the Recorded row, which is there even without a cost record.
    QCOMPARE(RouteLines(panel, "track\t").size(), 7);
    QCOMPARE(RouteLines(panel, "track\tprivate").value(0).section(u'\t', -1), QStringLiteral("refused"));
    QCOMPARE(RouteLines(panel, "track\tuncensored").value(0).section(u'\t', -1), QStringLiteral("skipped"));
    // The doctor is asked when an explanation comes back without a model. This one has a model, so
    // that run must not appear.
    QVERIFY(!RouteRunsLogged().contains(QStringLiteral("doctor --json")));
    QVERIFY(RouteRunsLogged().contains(QStringLiteral("route explain ask --task private --json")));
  }

  // An explanation without a model leads to a second run, the doctor, whose answer supplies the
  // reason. Reading the explanation again must reuse that answer.
  void aChoiceWithoutAModelAsksTheDoctorOnce() {
    KeskTest::Env log("KESK_STANDIN_RUN_LOG", "runs.log");
    KeskTest::Env nomodel("KESK_STANDIN_EXPLAIN", "nomodel");
    QLabel info;
    RoutePanel panel(nullptr, &info, nullptr);
    panel.ReadExplain(false);
    // The doctor starts after the explanation has arrived, so its text is waited for first. The
    // model row says "nothing" and the reason row carries the text.
    QTRY_VERIFY(!panel.withoutModel.isEmpty());
    QTRY_VERIFY(panel.Settled());
    QCOMPARE(RouteLines(panel, "route\tModel\t"), QStringList({"route\tModel\tnothing"}));
    QCOMPARE(RouteLines(panel, "reason\t"), QStringList({QStringLiteral("reason\t%1").arg(panel.withoutModel)}));
    QCOMPARE(RouteReasonOf(panel, "AssistRouteModel"), panel.withoutModel);
    panel.ReadExplain(false);
    QTRY_VERIFY(panel.Settled());
    // Lets any run still going finish before the log is counted; a second doctor run could
    // otherwise be missed.
    RouteAllAnswered();
    QCOMPARE(RouteRunsLogged().count(QStringLiteral("doctor --json")), 1);
    QCOMPARE(RouteRunsLogged().count(QStringLiteral("route explain ask --json")), 2);
  }

  void failedAnswers_data() {
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QString>("exit");
    QTest::addColumn<QStringList>("words");  // model row, budget reason, calls value, calls reason
    QTest::newRow("refused") << "" << "no route here" << "3"
                             << QStringList({"refused", "no route here", "-", "no route here"});
    // An empty array is a proper list for the statistics, which then have "no rows". The
    // explanation and the budget need an object, so for them the same text is unreadable.
    QTest::newRow("arrays") << "[]" << "" << ""
                            << QStringList({"unreadable",
                                            "Budget answered with something that is not the object it documents",
                                            "no rows", "The measured results of earlier model calls."});
    // The reverse case: an empty object is accepted as a budget without a project name, giving
    // "Project " with nothing after it, but it is neither a list of statistics nor an explanation
    // with a choice.
    QTest::newRow("objects") << "{}" << "" << ""
                             << QStringList({"unreadable", "Project ", "-",
                                             "Models stats answered with something that is not the list it documents"});
    QTest::newRow("not JSON") << "plain words" << "" << ""
                              << QStringList({"unreadable",
                                              "Budget answered with something that is not the object it documents",
                                              "-",
                                              "Models stats answered with something that is not the list it documents"});
  }

  void failedAnswers() {
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(QString, exit);
    QFETCH(QStringList, words);
    // An empty column leaves its variable unset instead of setting it to an empty text. The
    // optionals stand outside the if statements so that the settings last until the runs have
    // answered.
    std::optional<KeskTest::Env> outEnv, errEnv, exitEnv;
    if (!out.isEmpty()) outEnv.emplace("KESK_STANDIN_RUN_STDOUT", out.toUtf8());
    if (!err.isEmpty()) errEnv.emplace("KESK_STANDIN_RUN_STDERR", err.toUtf8());
    if (!exit.isEmpty()) exitEnv.emplace("KESK_STANDIN_RUN_EXIT", exit.toUtf8());
    QTemporaryDir project;
    QLabel info;
    RoutePanel panel(nullptr, &info, nullptr);
    panel.Read(project.path(), false);
    QTRY_VERIFY(panel.Settled());
    QCOMPARE(RouteLines(panel, "route\t"), QStringList({QStringLiteral("route\tModel\t%1").arg(words[0])}));
    QCOMPARE(RouteReasonOf(panel, "AssistBudgetCap"), words[1]);
    QCOMPARE(RouteLines(panel, "track\tCalls"), QStringList({QStringLiteral("track\tCalls\t%1").arg(words[2])}));
    QCOMPARE(RouteReasonOf(panel, "AssistTrackNone"), words[3]);
    if (out == QLatin1String("{}"))
      QCOMPARE(RouteReasonOf(panel, "AssistRouteModel"), QStringLiteral("The engine did not return a model choice."));
  }

  // Three reads in a row, good, failed and good again, show which budget fields a failure replaces
  // and which it leaves alone.
  void aFailedBudgetKeepsTheOneBefore() {
    QTemporaryDir project;
    QLabel info;
    RoutePanel panel(nullptr, &info, nullptr);
    panel.Read(project.path(), false);
    QTRY_VERIFY(panel.Settled());
    {
      // Both settings end with this block, so the read after it gets normal answers again.
      KeskTest::Env err("KESK_STANDIN_RUN_STDERR", "no budget today");
      KeskTest::Env exit("KESK_STANDIN_RUN_EXIT", "1");
      panel.Read(project.path(), false);
      QTRY_VERIFY(panel.Settled());
    }
    QCOMPARE(panel.budgetState, ReadState::Refused);
    // The earlier budget stays in the field, but the row shows "-" because the state, not the
    // field, decides what is drawn.
    QCOMPARE(panel.budget.project, QDir(project.path()).dirName());
    QCOMPARE(RouteLines(panel, "budget\tSpent"), QStringList({"budget\tSpent today\t-"}));
    panel.Read(project.path(), false);
    QTRY_VERIFY(panel.Settled());
    QCOMPARE(panel.budgetState, ReadState::Read);
    // The reason of the failed run is still there after a good one. Code that uses budgetReason
    // has to look at budgetState first.
    QCOMPARE(panel.budgetReason, QStringLiteral("no budget today"));
    QCOMPARE(RouteLines(panel, "budget\tSpent"), QStringList({"budget\tSpent today\t0.0000 USD"}));
  }

  // Starts reads for two projects and lets the first one's answers come in last. None of them may
  // replace what the second read brought.
  void onlyTheLatestAnswerOfEachKindIsKept() {
    SlmTestKit::KeepProviders(RouteLocalProviders());
    QTemporaryDir before;
    QTemporaryDir after;
    QLabel info;
    RoutePanel panel(nullptr, &info, nullptr);
    {
      // The first project's answers are held until the second's have come.
      KeskTest::Env hold("KESK_STANDIN_HOLD", "gate");
      // The held runs are set to answer differently from the later ones: no model, empty
      // statistics and another project folder. Whichever kind of answer slipped through, one of
      // the checks at the end would show it.
      KeskTest::Env nomodel("KESK_STANDIN_EXPLAIN", "nomodel");
      KeskTest::Env empty("KESK_STANDIN_STATS", "empty");
      panel.Read(before.path(), false);
      RouteWaitHeld({"explain", "budget", "stats"});
    }
    panel.Read(after.path(), false);
    QTRY_VERIFY(panel.Settled());
    // Taken while the first answers are still held, then compared once they have arrived.
    const QStringList latest = panel.said;
    QCOMPARE(panel.budget.project, QDir(after.path()).dirName());
    RouteOpenGate();
    RouteAllAnswered();
    QCOMPARE(panel.budget.project, QDir(after.path()).dirName());
    QCOMPARE(panel.explained.model, QStringLiteral("qwen2.5:3b"));
    QCOMPARE(panel.stats.size(), 6);
    // The held explanation has no model. Had it been accepted, it would have sent the panel to the
    // doctor.
    QVERIFY(!panel.doctorAsked);
    QCOMPARE(panel.said, latest);
  }

  // The same rule for the free models, whose runs are started by the refresh button and not by
  // Read.
  void theLatestFreePoolIsKept() {
    const QJsonObject freeProvider{{"id", "openrouter-free"},
                                   {"endpoint", "https://openrouter.ai/api/v1"},
                                   {"models", QJsonArray{"old:free"}}};
    SlmTestKit::KeepProviders({freeProvider});
    QLabel info;
    RoutePanel panel(nullptr, &info, nullptr);
    {
      KeskTest::Env hold("KESK_STANDIN_HOLD", "gate");
      RouteFind<QPushButton>(panel, "assist.route.free.refresh")->click();
      RouteWaitHeld({"free"});
    }
    // The model name changes between the two refreshes, so the final line tells which list the
    // column holds.
    QJsonObject newer = freeProvider;
    newer.insert("models", QJsonArray{"new:free"});
    SlmTestKit::KeepProviders({newer});
    // The first refresh is still held at this point. The button must start a second run anyway, or
    // the wait for a line below would time out.
    RouteFind<QPushButton>(panel, "assist.route.free.refresh")->click();
    QTRY_COMPARE(RouteLines(panel, "free\t").size(), 1);
    RouteOpenGate();
    RouteAllAnswered();
    QCOMPARE(RouteLines(panel, "free\t"),
             QStringList({"free\t1\topenrouter-free/new:free\nready | $0 | ask, cheap\nNot checked"}));
  }

  // Follows a pin and then an unpin from the click to the new explanation, with an explanation
  // from before the pin still under way.
  void pinningAndUnpinning() {
    SlmTestKit::KeepProviders(RouteLocalProviders());
    KeskTest::Env log("KESK_STANDIN_RUN_LOG", "runs.log");
    QLabel info;
    RoutePanel panel(nullptr, &info, nullptr);
    QSignalSpy changed(&panel, &RoutePanel::RouteChanged);
    // What the column shows once the pin's end is handled, before any new answer.
    QStringList afterPin;
    // A queued connection runs after the code that emitted the signal has returned to the event
    // loop. A direct one would read the lines in the middle of the pin's handling, perhaps before
    // the new question is drawn.
    connect(&panel, &RoutePanel::RouteChanged, this, [&] { afterPin = RouteLines(panel, "route\tModel\t"); },
            Qt::QueuedConnection);
    {
      // The explanation from before the pin is held until after the one the pin asks.
      KeskTest::Env hold("KESK_STANDIN_HOLD", "gate");
      panel.ReadExplain(false);
      RouteWaitHeld({"explain"});
    }
    // Puts an explanation in place by hand, because the one asked for is held and the doors are
    // drawn only with a read explanation.
    panel.ShowExplain(ReadState::Read, RouteExplained(), QString());
    panel.SetChosen(QStringLiteral("cloudy/big"));
    RouteFind<QPushButton>(panel, "assist.route.pin")->click();
    // Checked without waiting: the click itself has to set the flag and grey both doors, so that a
    // second click cannot start another change.
    QVERIFY(panel.pinning);
    QVERIFY(!panel.Settled());
    QCOMPARE(RouteLines(panel, "door\t"), QStringList({"door\tPin\tgreyed\tUnpin\tgreyed"}));
    QTRY_COMPARE(changed.size(), 1);
    QCOMPARE(panel.pinSaid, QStringLiteral("ask thinks with cloudy/big"));
    // A finished pin makes the old explanation stale, so the panel asks again and shows "asking"
    // instead of the old model.
    QTRY_COMPARE(afterPin, QStringList({"route\tModel\tasking"}));
    QTRY_VERIFY(panel.Settled());
    QCOMPARE(panel.explained.source, QStringLiteral("pin"));
    // Releases the explanation from before the pin. The source has to stay "pin" after it has
    // arrived.
    RouteOpenGate();
    RouteAllAnswered();
    QCOMPARE(panel.explained.source, QStringLiteral("pin"));
    QCOMPARE(RouteLines(panel, "pin\t"), QStringList({"pin\task thinks with cloudy/big"}));
    QCOMPARE(RouteLines(panel, "door\t"), QStringList({"door\tPin\table\tUnpin\table"}));

    RouteFind<QPushButton>(panel, "assist.route.unpin")->click();
    QTRY_COMPARE(changed.size(), 2);
    QTRY_VERIFY(panel.Settled());
    QCOMPARE(panel.explained.source, QStringLiteral("default"));
    QCOMPARE(panel.pinSaid, QStringLiteral("ask follows the default route"));
    // The route now follows the default, so there is nothing to unpin. Pin stays able because the
    // chosen model is kept.
    QCOMPARE(RouteLines(panel, "door\t"), QStringList({"door\tPin\table\tUnpin\tgreyed"}));
    const QStringList runs = RouteRunsLogged();
    QVERIFY(runs.contains(QStringLiteral("route set ask --model cloudy/big")));
    QVERIFY(runs.contains(QStringLiteral("route unset ask")));
    // One explanation was asked before the pin, one after it and one after the unpin. The one
    // shown by hand started no run.
    QCOMPARE(runs.count(QStringLiteral("route explain ask --json")), 3);
  }

  // Points the engine at an empty folder, then checks which controls depend on the command line
  // and what a read says without it.
  void withoutTheCommandLineNothingIsPinned() {
    QTemporaryDir empty;
    Engine::Internal::SetProgramFolder(empty.path());
    QLabel info;
    RoutePanel panel(nullptr, &info, nullptr);
    QSignalSpy models(&panel, &RoutePanel::ModelsWanted);
    QSignalSpy candidate(&panel, &RoutePanel::CandidateChosen);
    panel.ShowExplain(ReadState::Read, RouteExplained(), QString());
    panel.SetChosen(QStringLiteral("ollama/qwen2.5:3b"));
    // The same explanation and choice make both doors able when the command line is there, as the
    // "chosen" row of the first test shows.
    QCOMPARE(RouteLines(panel, "door\t"), QStringList({"door\tPin\tgreyed\tUnpin\tgreyed"}));
    // These two buttons only announce a wish through a signal and need no child run, so they keep
    // working.
    RouteFind<QPushButton>(panel, "assist.route.models")->click();
    QCOMPARE(models.size(), 1);
    RouteFind<QPushButton>(panel, "assist.route.candidate.1")->click();
    QCOMPARE(candidate.size(), 1);
    QCOMPARE(candidate[0][0].toString(), QStringLiteral("ollama/qwen2.5:3b"));

    panel.Read(empty.path(), false);
    QTRY_VERIFY(panel.Settled());
    QCOMPARE(RouteLines(panel, "route\t"), QStringList({"route\tModel\trefused"}));
    QVERIFY(RouteReasonOf(panel, "AssistRouteModel").startsWith(QStringLiteral("the Kesk command line is not beside")));
  }

  // Builds a small folder tree with the program and a records folder, to check which cost record
  // is picked and what happens when the newest cannot be read.
  void theNewestCostRecordIsReadBesideTheEngine() {
    QTemporaryDir tree;
    // The records folder lies under "a", two levels above the program folder a/b/bin that is set
    // below. Both paths have to change together.
    QVERIFY(QDir(tree.path()).mkpath(QStringLiteral("a/b/bin/Engine")));
    QVERIFY(QDir(tree.path()).mkpath(QStringLiteral("a/tools/measure/records")));
    // Links the engine into the tree, so the runs that Read starts can still be answered from the
    // new program folder.
    QVERIFY(QFile::link(QStringLiteral(KESK_BIN_DIR "/Engine/kesk"), tree.filePath(QStringLiteral("a/b/bin/Engine/kesk"))));
    const auto write = [&tree](const char* name, const QByteArray& text) {
      QFile file(tree.filePath(QStringLiteral("a/tools/measure/records/%1").arg(QLatin1String(name))));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(text);
    };
    // Two readable records with different dates in their names; the later name has to win.
    write("routing-cost-2025-03-04.json", R"({"ratios":{"atNonFreeListPrice":{"ratio":1}}})");
    write("routing-cost-2025-03-10.json", R"({"measuredAt":"2025-03-10T08:00:00Z","ratios":{"atNonFreeListPrice":
        {"ratio":0.5,"recordedUsdAtPaidRate":0.25,"wouldHaveCostAtFrontierForSameCloudTokensUsd":0.5,"scope":"asks"}}})");
    Engine::Internal::SetProgramFolder(tree.filePath(QStringLiteral("a/b/bin")));
    QTemporaryDir project;
    QLabel info;
    RoutePanel panel(nullptr, &info, nullptr);
    panel.Read(project.path(), false);
    // Checked right after Read, without waiting: the record is read from disk during the call and
    // not by a child run. The Measured row keeps the date and drops the time of day.
    QCOMPARE(panel.costRecord.fileName, QStringLiteral("routing-cost-2025-03-10.json"));
    QCOMPARE(RouteLines(panel, "track\tMeasured"), QStringList({"track\tMeasured\t2025-03-10"}));
    QTRY_VERIFY(panel.Settled());

    // The newest name is taken even though its content is not JSON. The panel does not go back to
    // the older record: known turns false and the row becomes "-".
    write("routing-cost-2025-03-11.json", "not JSON");
    panel.Read(project.path(), false);
    QVERIFY(!panel.costRecord.known);
    QCOMPARE(RouteLines(panel, "track\tRecorded"), QStringList({"track\tRecorded\t-"}));
    QCOMPARE(RouteReasonOf(panel, "AssistRecorded"), QStringLiteral("Results -"));
    // Waits for the runs of the second read, so none is left when the panel and the temporary
    // folders are destroyed.
    QTRY_VERIFY(panel.Settled());
  }
};

// The class is declared in a source file with Q_OBJECT, so the moc output has to be included here,
// after the declaration, for its slots and metadata to be built.
KESK_TEST(RoutePanelTest)
#include "RoutePanelTest.moc"
