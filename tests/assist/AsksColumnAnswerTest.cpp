#include "KeskTest.h"

#include "assist/AnswerText.h"
#include "assist/AsksColumn.h"
#include "assist/SlmState.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

const char* const kAnswerAt = "2026-03-01T10:00:00.000Z";

QString AnswerClock(const char* at) {
  return QDateTime::fromString(QLatin1String(at), Qt::ISODateWithMs).toLocalTime().toString(QStringLiteral("HH:mm"));
}

AskExchange AnswerAsk(const QString& question, const QString& hash) {
  AskExchange e;
  e.at = QLatin1String(kAnswerAt);
  e.question = question;
  e.answer = QStringLiteral("The wall is **3 mm**.");
  e.provider = QStringLiteral("cloudy");
  e.model = QStringLiteral("big");
  e.hash = hash;
  return e;
}

// An answer that carries something for every row of its details.
AskExchange AnswerWhole(const QString& ground) {
  AskExchange e = AnswerAsk(QStringLiteral("How thick is the wall?"), QStringLiteral("h1"));
  e.rung = QStringLiteral("mid");
  e.cost = AskCost{true, 0.0123, false, 2, 1, true};
  e.rule = QStringLiteral("cheapest that reads drawings");
  e.blocked = QStringLiteral("escalation is off");
  e.grounds = {ground};
  AskAttachment read;
  read.ref = ground;
  read.sha256 = QStringLiteral("abc");
  read.kept = QStringLiteral("all");
  read.reader = QStringLiteral("text");
  read.chars = 900;
  read.offered = 800;
  read.cut = 100;
  read.cutSay = QStringLiteral("cut 100 characters");
  read.quoted = {AskQuote{0, 5, QStringLiteral("wall")}};
  e.attachments = {read};
  e.checked.present = true;
  e.checked.claims = 1;
  e.checked.weak = 1;
  e.checked.caught = {QStringLiteral("a caught claim")};
  e.decision = QStringLiteral("the router chose big");
  e.promptNote = QStringLiteral("The prompt was cut.");
  e.ranOnSay = QStringLiteral("Answered on build-host.");
  e.ranOnHost = QStringLiteral("build-host:2222");
  e.routed = true;
  SlmHop hop;
  hop.provider = QStringLiteral("cloudy");
  hop.model = QStringLiteral("big");
  hop.why = QStringLiteral("first pick");
  hop.answered = true;
  hop.checked = true;
  e.route = {hop};
  e.escalated = true;
  e.limitsSay = QStringLiteral("within 1 USD");
  e.sentPlan = QStringLiteral("p7");
  e.notDrawn = {QStringLiteral("extra"), QStringLiteral("more.deep")};
  return e;
}

AskAction AnswerStep(int n, const QString& step, const QString& refused = QString(), bool withOps = true) {
  AskAction action;
  action.n = n;
  action.step = step;
  action.refused = refused;
  if (withOps) action.ops = QJsonArray{QJsonObject{{"op", "fillet"}}};
  return action;
}

AskAction AnswerOutcome(int n, bool ok, const QString& why = QString()) {
  AskAction action = AnswerStep(n, QStringLiteral("done %1").arg(n), why);
  action.acted = true;
  action.ok = ok;
  return action;
}

AskExchange AnswerActed(const QString& of, const QString& hash, const QList<AskAction>& outcomes) {
  AskExchange acted = AnswerAsk(QStringLiteral("How thick is the wall?"), hash);
  acted.acted = true;
  acted.of = of;
  acted.answer.clear();
  acted.actions = outcomes;
  return acted;
}

QStringList AnswerLinesOf(const AsksColumn& column, int n) {
  QStringList lines;
  const QString number = QString::number(n);
  for (const QString& line : column.Lines()) {
    const QStringList fields = line.split(u'\t');
    if (fields.size() > 1 && fields.at(1) == number && !fields.at(0).startsWith(QLatin1String("question")))
      lines << line;
  }
  return lines;
}

// Redraws delete the old widgets only later: lookups must not find them.
void AnswerSettle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

template <typename T>
T* AnswerByHand(QWidget& root, const QString& id) {
  for (T* w : root.findChildren<T*>())
    if (KeskTest::HandIdOf(w) == id && w->isVisibleTo(&root)) return w;
  return nullptr;
}

}  // namespace

class AsksColumnAnswerTest : public QObject {
  Q_OBJECT

 private slots:
  void questionRowsSayWhoAskedWhatAndWithWhich_data() {
    QTest::addColumn<AskExchange>("e");
    QTest::addColumn<QString>("clock");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("chips");
    AskExchange e = AnswerAsk(QStringLiteral("Why?"), QStringLiteral("h"));
    e.at.clear();
    QTest::newRow("no time") << e << "-" << QStringList{"question\t1\task\tWhy?"} << QStringList{};
    e.at = QStringLiteral("2026-03-01T10:00:00Z");
    e.grounds = {"/p/a.md", "/p/b.md", "/p/c.md", "/p/d.md", "/p/e.md"};
    QTest::newRow("no milliseconds, five sources")
        << e << AnswerClock("2026-03-01T10:00:00.000Z")
        << QStringList{"question\t1\task\tWhy?", "question-ground\t1\ta.md  b.md  c.md  d.md  e.md"}
        << QStringList{"a.md", "b.md", "c.md", "2 more"};
    e.at = QLatin1String(kAnswerAt);
    e.grounds = {"/p/a.md", "/p/b.md", "/p/a.md", "/p/c.md"};
    AskAttachment read;
    read.ref = QStringLiteral("/p/c.md");
    e.attachments = {read};
    QTest::newRow("three once each, the attachment first")
        << e << AnswerClock(kAnswerAt)
        << QStringList{"question\t1\task\tWhy?", "question-ground\t1\tc.md  a.md  b.md"}
        << QStringList{"c.md", "a.md", "b.md"};
    AskExchange plan = AnswerAsk(QStringLiteral("a bracket"), QString());
    plan.kind = AskExchange::Kind::Asking;
    plan.goal = QStringLiteral("-");
    QTest::newRow("a plan in flight") << plan << AnswerClock(kAnswerAt)
                                      << QStringList{"question\t1\tplan\ta bracket"} << QStringList{"plan"};
    const AskExchange acted = AnswerActed("h0", "h", {AnswerOutcome(1, true)});
    QTest::newRow("an acted line") << acted << AnswerClock(kAnswerAt)
                                   << QStringList{"question\t1\task\tHow thick is the wall?"}
                                   << QStringList{"applied"};
  }
  void questionRowsSayWhoAskedWhatAndWithWhich() {
    QFETCH(AskExchange, e);
    QFETCH(QString, clock);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, chips);
    AsksColumn column(nullptr, nullptr, nullptr);
    column.ShowLines({e}, 0, true);
    QCOMPARE(column.Lines().filter(QRegularExpression(QStringLiteral("^question"))), lines);
    auto* block = column.findChild<QWidget*>(QStringLiteral("AssistQuestion_1"));
    QStringList cells;
    for (QLabel* label : block->findChildren<QLabel*>())
      if (label->objectName() != QLatin1String("AssistQuestionText_1")) cells << label->text();
    QCOMPARE(cells.value(0), clock);
    QCOMPARE(cells.value(1), QStringLiteral("you"));
    QStringList rest = cells.mid(2);
    rest.removeAll(QStringLiteral("Sources"));
    QCOMPARE(rest, chips);
  }

  void whoAnsweredNamesTheProvidersTagsAndHost_data() {
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("rung");
    QTest::addColumn<QString>("ranOn");
    QTest::addColumn<QString>("who");
    QTest::addColumn<QString>("tags");
    QTest::addColumn<QString>("host");
    QTest::newRow("listed") << "cloudy" << "" << "local" << "cloudy/big" << "vision  long" << "api.cloudy.test:8443";
    QTest::newRow("ran elsewhere") << "cloudy" << "" << "gpu-box" << "cloudy/big" << "vision  long" << "gpu-box";
    QTest::newRow("not listed") << "other" << "" << "local" << "other/big" << "" << "";
    QTest::newRow("with a rung") << "other" << "small" << "" << "SMALL  other/big" << "" << "";
  }
  void whoAnsweredNamesTheProvidersTagsAndHost() {
    QFETCH(QString, provider);
    QFETCH(QString, rung);
    QFETCH(QString, ranOn);
    SlmState state;
    SlmProvider listed;
    listed.id = QStringLiteral("cloudy");
    listed.endpoint = QStringLiteral("https://wrong.test");
    SlmProvider last = listed;  // the last provider of the same id wins
    last.endpoint = QStringLiteral("https://api.cloudy.test:8443/v1");
    last.tags = {QStringLiteral("vision"), QStringLiteral("long")};
    state.ShowProviders({listed, last});
    AsksColumn column(&state, nullptr, nullptr);
    AskExchange e = AnswerAsk(QStringLiteral("Who?"), QStringLiteral("h"));
    e.provider = provider;
    e.rung = rung;
    e.ranOnHost = ranOn;
    QString tags = QStringLiteral("stale");
    QString host = QStringLiteral("stale");
    QTEST(column.HeadWho(e, tags, host), "who");
    QTEST(tags, "tags");
    QTEST(host, "host");
    e.model.clear();
    QCOMPARE(column.DemoWho(e, tags, host), QStringLiteral("-"));
  }

  void aCardSaysEverythingItShows_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("lines");
    const QString head = QStringLiteral("answer\t1\tcloudy/big\t\t\t");
    QTest::newRow("asking") << int(AskExchange::Kind::Asking)
                            << QStringList{head + "Responding\u2026", "waited\t1\tcloudy/big\t0 s",
                                           "strip\t1\tcost\t-", "strip\t1\tground\t-", "strip\t1\tchecked\t-",
                                           "strip\t1\troute\t-"};
    QTest::newRow("refused") << int(AskExchange::Kind::Refused)
                             << QStringList{head + "refused", "refusal\t1\tthe engine said no"};
    QTest::newRow("unreadable") << int(AskExchange::Kind::Unreadable)
                                << QStringList{head + "unreadable", "refusal\t1\tthe engine said no"};
  }
  void aCardSaysEverythingItShows() {
    QFETCH(int, kind);
    QFETCH(QStringList, lines);
    AsksColumn column(nullptr, nullptr, nullptr);
    AskExchange e = AnswerAsk(QStringLiteral("Why?"), QString());
    e.kind = AskExchange::Kind(kind);
    e.at = QDateTime::currentDateTimeUtc().addSecs(60).toString(Qt::ISODateWithMs);  // a clock ahead reads 0 s
    e.refusal = QStringLiteral("the engine said no");
    column.ShowLines({e}, 0, true);
    QCOMPARE(AnswerLinesOf(column, 1), lines);
    const bool asking = e.kind == AskExchange::Kind::Asking;
    QCOMPARE(column.findChild<QLabel*>(QStringLiteral("AssistAskingFor_1")) != nullptr, asking);
    QCOMPARE(AnswerByHand<QToolButton>(column, QStringLiteral("assist.asks.1.copy")), nullptr);
    QCOMPARE(AnswerByHand<QToolButton>(column, QStringLiteral("assist.asks.1.details")) != nullptr, asking);
    QCOMPARE(column.findChild<AnswerText*>(QStringLiteral("AssistAnswerText_1")) != nullptr, true);
    if (!asking) {
      auto* refusal = column.findChild<QLabel*>(QStringLiteral("AssistRefusal_1"));
      QVERIFY(refusal->styleSheet().contains(e.kind == AskExchange::Kind::Refused ? "#8a8f98" : "#ef3535"));
    }
  }

  void anAnswerOpensItsDetailsAndKeepsThemOpen() {
    QTemporaryDir dir;
    const QString ground = dir.filePath(QStringLiteral("wall.md"));
    QFile file(ground);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("wall");
    file.flush();
    QVERIFY(file.setFileTime(QDateTime::fromString(QLatin1String(kAnswerAt), Qt::ISODateWithMs).addSecs(-60),
                             QFileDevice::FileModificationTime));
    file.close();
    SlmState state;
    SlmProvider provider;
    provider.id = QStringLiteral("cloudy");
    provider.endpoint = QStringLiteral("https://api.cloudy.test:8443/v1");
    provider.tags = {QStringLiteral("vision"), QStringLiteral("long")};
    state.ShowProviders({provider});
    AsksColumn column(&state, nullptr, nullptr);
    column.ShowLines({AnswerWhole(ground)}, 0, true);
    const QStringList expected = {
        "answer\t1\tMID  cloudy/big\tvision  long\tbuild-host:2222\t1 claim not found in the records",
        "text\t1\tThe wall is **3 mm**.",
        "decided\t1\tthe router chose big a paid call.",
        "context\t1\tThe prompt was cut.",
        "location\t1\tAnswered on build-host.",
        "strip\t1\tcost\t0.0123 USD\tcalls 2\t1 unpriced\tplan p7",
        "strip\t1\tground\t1 record\twall.md  1 quoted",
        "strip\t1\tchecked\t1 claim\t0 supported\t1 not found",
        "caught\t1\ta caught claim",
        "strip\t1\troute\t1 hop\tthe router chose big",
        "hop\t1\tcloudy/big\tok\tfirst pick",
        "strip\t1\tescalated\ton a catch",
        "said\t1\tescalation is off",
        "said\t1\tcut 100 characters",
        "strip\t1\tNot Shown\textra, more.deep"};
    QCOMPARE(AnswerLinesOf(column, 1), expected);

    auto* state1 = column.findChild<QLabel*>(QStringLiteral("AssistAnswerState_1"));
    QVERIFY(state1->styleSheet().contains(QLatin1String("#c0c0c0")));
    auto* who = column.findChild<QLabel*>(QStringLiteral("AssistAnswerWho_1"));
    QCOMPARE(who->toolTip(), QStringLiteral("Local tier: mid."));
    QStringList cells;
    for (QLabel* cell : who->parentWidget()->findChildren<QLabel*>()) cells << cell->text();
    QCOMPARE(cells, QStringList({AnswerClock(kAnswerAt), "MID  cloudy/big", "vision  long", "build-host",
                                 "1 claim not found in the records"}));
    QVERIFY(column.findChild<QWidget*>(QStringLiteral("AssistCost_1")));
    QCOMPARE(column.findChild<QWidget*>(QStringLiteral("AssistCost_1"))->toolTip(), QStringLiteral("within 1 USD"));
    QCOMPARE(column.findChild<QWidget*>(QStringLiteral("AssistChecked_1"))->toolTip(),
             QStringLiteral("claims 1  supported 0  weak 1  not found 0"));
    QCOMPARE(column.findChild<QWidget*>(QStringLiteral("AssistRoute_1"))->toolTip(),
             QStringLiteral("cheapest that reads drawings"));

    QToolButton* details = AnswerByHand<QToolButton>(column, QStringLiteral("assist.asks.1.details"));
    QCOMPARE(details->text(), QStringLiteral("Answer Details  \u203A"));
    QPushButton* chip = column.findChildren<QPushButton*>().value(0);
    QVERIFY(chip && chip->isEnabled());
    QCOMPARE(chip->toolTip(), QStringLiteral("reader text  pages -  offered 800 of 900  cut 100  quoted 1  kept all"));
    QVERIFY(!chip->isVisibleTo(&column));
    details->click();
    QVERIFY(column.openAnswers.contains(1));
    column.SetCompact(true);  // a redraw: the fold stays open
    AnswerSettle();
    details = AnswerByHand<QToolButton>(column, QStringLiteral("assist.asks.1.details"));
    QVERIFY(details->isChecked());
    QVERIFY(column.findChild<QLabel*>(QStringLiteral("AssistSaid_1_2"))->isVisibleTo(&column));
    who = column.findChild<QLabel*>(QStringLiteral("AssistAnswerWho_1"));
    QCOMPARE(who->toolTip(), QStringLiteral("Local tier: mid.\nvision  long"));
    for (QLabel* cell : who->parentWidget()->findChildren<QLabel*>())
      QVERIFY(cell->text() != QLatin1String("vision  long"));

    AnswerByHand<QToolButton>(column, QStringLiteral("assist.asks.1.copy"))->click();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("The wall is **3 mm**."));
    QCOMPARE(column.QuotedBySha(), (QHash<QString, int>{{"abc", 1}}));
  }

  void theHostCellSaysWhichMachine_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("cell");
    QTest::newRow("over ssh") << "ssh://lab:22" << "lab:22";
    QTest::newRow("loopback") << "127.0.0.1" << "this computer";
    QTest::newRow("loopback with port") << "127.0.0.1:11434" << "this computer";
    QTest::newRow("localhost with port") << "localhost:8080" << "this computer";
    QTest::newRow("ipv6 loopback") << "::1" << "this computer";
    QTest::newRow("ipv6 loopback with port") << "::1:11434" << "this computer";
    QTest::newRow("another machine") << "gpu-box:11434" << "gpu-box";
  }
  void theHostCellSaysWhichMachine() {
    QFETCH(QString, host);
    QFETCH(QString, cell);
    AsksColumn column(nullptr, nullptr, nullptr);
    AskExchange e = AnswerAsk(QStringLiteral("Where?"), QStringLiteral("h"));
    e.ranOnHost = host;
    column.ShowLines({e}, 0, true);
    QStringList cells;
    for (QLabel* label : column.findChild<QLabel*>(QStringLiteral("AssistAnswerWho_1"))->parentWidget()->findChildren<QLabel*>())
      cells << label->text();
    QCOMPARE(cells.value(2), cell);
    QCOMPARE(AnswerLinesOf(column, 1).value(0).split(u'\t').value(4), host);
  }

  void sourcesShowThreeChipsMarkStaleFilesAndListTheRest() {
    QTemporaryDir dir;
    QStringList grounds;
    for (const char* name : {"a.md", "b.md", "c.md", "d.md", "e.md"}) {
      QFile file(dir.filePath(QLatin1String(name)));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.close();
      grounds << file.fileName();
    }
    const QDateTime at = QDateTime::fromString(QLatin1String(kAnswerAt), Qt::ISODateWithMs);
    for (const QString& path : grounds) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::ReadWrite));
      QVERIFY(file.setFileTime(at.addSecs(path.endsWith("b.md") ? 60 : -60), QFileDevice::FileModificationTime));
    }
    AskExchange e = AnswerAsk(QStringLiteral("Which?"), QStringLiteral("h"));
    e.grounds = grounds;
    e.grounds.insert(2, dir.filePath(QStringLiteral("gone.md")));
    AskAttachment first;
    first.ref = grounds.at(3);  // read as an attachment, so shown first
    e.attachments = {first};
    AsksColumn column(nullptr, nullptr, nullptr);
    column.ShowLines({e}, 0, true);
    QVERIFY(column.Lines().contains("strip\t1\tground\t6 records\td.md  a.md  b.md stale  3 more"));
    const QList<QPushButton*> chips = column.findChildren<QPushButton*>();
    QCOMPARE(chips.size(), 3);
    QCOMPARE(chips.at(2)->text(), QStringLiteral("b.md  stale"));
    QCOMPARE(chips.at(2)->toolTip(), grounds.at(1) + QStringLiteral("\nResults changed after this answer"));
    QCOMPARE(KeskTest::HandIdOf(chips.at(2)), QStringLiteral("assist.asks.1.ground.3"));
    QLabel* more = nullptr;
    for (QLabel* label : chips.at(0)->parentWidget()->findChildren<QLabel*>())
      if (label->text() == QLatin1String("3 more")) more = label;
    QVERIFY(more);
    QCOMPARE(more->toolTip().split(u'\n').size(), 6);
  }

  void aMissingSourceCannotBeOpened() {
    AskExchange e = AnswerAsk(QStringLiteral("Which?"), QStringLiteral("h"));
    e.grounds = {QStringLiteral("/nowhere/x.md"), QStringLiteral("https://example.test/spec")};
    AsksColumn column(nullptr, nullptr, nullptr);
    column.ShowLines({e}, 0, true);
    const QList<QPushButton*> chips = column.findChildren<QPushButton*>();
    QCOMPARE(chips.size(), 2);
    QVERIFY(!chips.at(0)->isEnabled());
    QVERIFY(chips.at(1)->isEnabled());
  }

  void claimDetailsReplaceCaughtItems() {
    AskExchange e = AnswerAsk(QStringLiteral("Check?"), QStringLiteral("h"));
    e.checked.present = true;
    e.checked.claims = 2;
    e.checked.supported = 1;
    e.checked.unsupported = 1;
    e.checked.caught = {QStringLiteral("caught text")};
    e.checked.details = {AskClaim{"3 mm", "supported", "wall.md", "quoted", {}},
                         AskClaim{"steel", "no evidence", {}, "not in any source", {}}};
    AsksColumn column(nullptr, nullptr, nullptr);
    column.ShowLines({e}, 0, true);
    const QStringList lines = AnswerLinesOf(column, 1);
    QVERIFY(lines.contains("claim\t1\tsupported\t3 mm\twall.md"));
    QVERIFY(lines.contains("claim\t1\tno evidence\tsteel\t"));
    QVERIFY(lines.filter(QStringLiteral("caught\t")).isEmpty());
    QCOMPARE(AnswerByHand<QLabel>(column, QStringLiteral("assist.asks.1.claim.2")), nullptr);  // folded
    QLabel* claim = nullptr;
    for (QLabel* label : column.findChildren<QLabel*>())
      if (KeskTest::HandIdOf(label) == QLatin1String("assist.asks.1.claim.2")) claim = label;
    QVERIFY(claim);
    QCOMPARE(claim->text(), QStringLiteral("no evidence:  steel\nSource: None\nnot in any source"));
    QVERIFY(column.findChild<QLabel*>(QStringLiteral("AssistAnswerState_1"))->styleSheet().contains("#c0c0c0"));
  }

  void anActedLineIsAppliedByYou() {
    AsksColumn column(nullptr, nullptr, nullptr);
    column.ShowLines({AnswerActed(QStringLiteral("h1"), QStringLiteral("h2"), {AnswerOutcome(1, true)})}, 0, true);
    QCOMPARE(AnswerLinesOf(column, 1).value(0),
             QStringLiteral("answer\t1\tapplied by you, measured by the kernel\t\t\tNot checked"));
    QVERIFY(column.Lines().contains("act\t1\t1\tapplied\tdone 1"));
    QVERIFY(column.Lines().contains("question\t1\task\tHow thick is the wall?"));
  }

  void quotedCountsComeFromTheLastReader() {
    AskExchange first = AnswerAsk(QStringLiteral("One"), QStringLiteral("h1"));
    AskAttachment read;
    read.sha256 = QStringLiteral("s");
    read.quoted = {AskQuote{}, AskQuote{}};
    AskAttachment unnamed;
    unnamed.quoted = {AskQuote{}};
    first.attachments = {read, unnamed};
    AskExchange second = AnswerAsk(QStringLiteral("Two"), QStringLiteral("h2"));
    read.quoted.clear();
    second.attachments = {read};
    AsksColumn column(nullptr, nullptr, nullptr);
    column.ShowLines({first, second}, 0, true);
    QCOMPARE(column.QuotedBySha(), (QHash<QString, int>{{"s", 0}, {"", 1}}));
  }

  void stepsShowHowTheyStand_data() {
    QTest::addColumn<QList<AskAction>>("actions");
    QTest::addColumn<QList<AskExchange>>("acted");
    QTest::addColumn<bool>("applying");
    QTest::addColumn<QString>("failed");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("buttons");
    const QList<AskAction> two = {AnswerStep(1, QStringLiteral("fillet the edge")),
                                  AnswerStep(2, QStringLiteral("shell the body"))};
    QTest::newRow("two applicable")
        << two << QList<AskExchange>{} << false << QString()
        << QStringList{"act\t1\t1\tproposed\tfillet the edge", "act\t1\t2\tproposed\tshell the body", "act-all\t1\t2"}
        << QStringList{"assist.asks.1.apply.1", "assist.asks.1.apply.2", "assist.asks.1.apply-all"};
    QTest::newRow("one applicable, one refused, one without ops")
        << QList<AskAction>{AnswerStep(1, QStringLiteral("fillet the edge")),
                            AnswerStep(2, QStringLiteral("drill"), QStringLiteral("no such face")),
                            AnswerStep(3, QStringLiteral("think"), QString(), false)}
        << QList<AskExchange>{AnswerActed("h1", "a1", {AnswerOutcome(2, true)})} << false << QString()
        << QStringList{"act\t1\t1\tproposed\tfillet the edge", "act\t1\t2\trefused\tno such face",
                       "act\t1\t3\trefused\t"}
        << QStringList{"assist.asks.1.apply.1"};
    QTest::newRow("acted outcomes, the later line wins")
        << two
        << QList<AskExchange>{AnswerActed("h1", "a1", {AnswerOutcome(1, false, QStringLiteral("first try"))}),
                              AnswerActed("h1", "a2",
                                          {AnswerOutcome(1, true), AnswerOutcome(2, false, QStringLiteral("no room"))})}
        << false << QString()
        << QStringList{"act\t1\t1\tapplied\tfillet the edge", "act\t1\t2\tnot applied\tshell the body",
                       "act-why\t1\t2\tno room"}
        << QStringList{};
    QTest::newRow("applying") << two << QList<AskExchange>{} << true << QString()
                              << QStringList{"act\t1\t1\tRunning step\u2026\tfillet the edge",
                                             "act\t1\t2\tRunning step\u2026\tshell the body"}
                              << QStringList{};
    QTest::newRow("a failed request")
        << two << QList<AskExchange>{} << false << QStringLiteral("no part is open")
        << QStringList{"act\t1\t1\tproposed\tfillet the edge", "act\t1\t2\tproposed\tshell the body", "act-all\t1\t2",
                       "act-refused\t1\tno part is open"}
        << QStringList{"assist.asks.1.apply.1", "assist.asks.1.apply.2", "assist.asks.1.apply-all"};
  }
  void stepsShowHowTheyStand() {
    QFETCH(QList<AskAction>, actions);
    QFETCH(QList<AskExchange>, acted);
    QFETCH(bool, applying);
    QFETCH(QString, failed);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, buttons);
    AskExchange e = AnswerAsk(QStringLiteral("Round it?"), QStringLiteral("h1"));
    e.actions = actions;
    AsksColumn column(nullptr, nullptr, nullptr);
    column.ShowLines(QList<AskExchange>{e} + acted, 0, true);
    if (applying || !failed.isEmpty()) column.Applying(QStringLiteral("h1"), applying, failed);
    AnswerSettle();
    QCOMPARE(AnswerLinesOf(column, 1).filter(QRegularExpression(QStringLiteral("^act"))), lines);
    QStringList shown;
    for (QToolButton* button : column.findChildren<QToolButton*>())
      if (KeskTest::HandIdOf(button).contains(QLatin1String(".apply"))) shown << KeskTest::HandIdOf(button);
    QCOMPARE(shown, buttons);
    if (applying)
      QVERIFY(column.findChild<QLabel*>(QStringLiteral("AssistActState_1_2"))->styleSheet().contains("#c0c0c0"));
  }

  void applyAsksForTheStepsInOrderAndANewRequestClearsTheFailure() {
    AskExchange e = AnswerAsk(QStringLiteral("Round it?"), QString());
    e.actions = {AnswerStep(1, QStringLiteral("fillet")), AnswerStep(2, QStringLiteral("shell")),
                 AnswerStep(3, QStringLiteral("drill"), QStringLiteral("no such face"))};
    AsksColumn column(nullptr, nullptr, nullptr);
    column.ShowLines({e}, 0, true);
    QSignalSpy wanted(&column, &AsksColumn::ApplyWanted);
    AnswerByHand<QToolButton>(column, QStringLiteral("assist.asks.1.apply-all"))->click();
    QCOMPARE(wanted.size(), 1);
    QCOMPARE(wanted.at(0).at(0).toString(), QStringLiteral("Round it?"));
    QCOMPARE(wanted.at(0).at(1).toString(), QStringLiteral("live:Round it?"));
    const auto all = wanted.at(0).at(2).value<QList<AskAction>>();
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.at(0).n, 1);
    QCOMPARE(all.at(1).n, 2);
    column.Applying(QStringLiteral("live:Round it?"), false, QStringLiteral("other steps are being applied now"));
    AnswerSettle();
    QVERIFY(column.findChild<QLabel*>(QStringLiteral("AssistActRefused_1")));
    AnswerByHand<QToolButton>(column, QStringLiteral("assist.asks.1.apply.2"))->click();
    QCOMPARE(wanted.at(1).at(2).value<QList<AskAction>>().value(0).step, QStringLiteral("shell"));
    column.Applying(QStringLiteral("live:Round it?"), true, QString());
    QVERIFY(AnswerLinesOf(column, 1).filter(QStringLiteral("act-refused")).isEmpty());
    QVERIFY(column.applyingSaid.isEmpty());
  }

  void aQuestionInFlightKeepsItsClockTicking() {
    AsksColumn column(nullptr, nullptr, nullptr);
    AskExchange e = AnswerAsk(QStringLiteral("Wait?"), QString());
    e.kind = AskExchange::Kind::Asking;
    e.answer.clear();
    e.at = QDateTime::currentDateTimeUtc().addSecs(-5).toString(Qt::ISODateWithMs);
    column.ShowLines({e}, 0, true);
    QCOMPARE(column.clocks.size(), 1);
    QVERIFY(column.clock->isActive());
    QCOMPARE(column.Lines().at(column.clocks.at(0).line).section(u'\t', 0, 0), QStringLiteral("waited"));
    auto* waiting = column.findChild<QLabel*>(QStringLiteral("AssistAskingFor_1"));
    const QString before = waiting->text();
    QTRY_VERIFY(waiting->text() != before);
    QCOMPARE(column.Lines().at(column.clocks.at(0).line), QStringLiteral("waited\t1\tcloudy/big\t") + waiting->text());
    column.ShowLines({}, 0, true);
    QVERIFY(!column.clock->isActive());
  }

  // A redraw moves a card that says the same again into place and draws anew one that
  // changed, in the same order.
  void aRedrawKeepsTheCardsThatSayTheSame() {
    AsksColumn column(nullptr, nullptr, nullptr);
    AskExchange stepped = AnswerAsk(QStringLiteral("Round it?"), QStringLiteral("h2"));
    stepped.actions = {AnswerStep(1, QStringLiteral("fillet 2 mm"))};
    column.ShowLines({AnswerAsk(QStringLiteral("How thick?"), QStringLiteral("h1")), stepped}, 0, true);
    const QPointer<QWidget> same = column.findChild<QWidget*>(QStringLiteral("AssistAnswer_1"));
    const QPointer<QWidget> changed = column.findChild<QWidget*>(QStringLiteral("AssistAnswer_2"));
    QVERIFY(same && changed);
    column.Applying(QStringLiteral("h2"), true, QString());
    AnswerSettle();
    QVERIFY(same);
    QVERIFY(!changed);
    QCOMPARE(column.findChild<QWidget*>(QStringLiteral("AssistAnswer_1")), same.data());
    QVERIFY(same->isVisibleTo(&column));
    QCOMPARE(AnswerLinesOf(column, 2).filter(QStringLiteral("act\t")),
             QStringList{QStringLiteral("act\t2\t1\tRunning step\u2026\tfillet 2 mm")});
    auto* drawn = column.findChild<QWidget*>(QStringLiteral("AssistAnswer_2"));
    QVERIFY(drawn->isVisibleTo(&column));
    const QLayout* rows = static_cast<QWidget&>(column).layout();
    QVERIFY(rows->indexOf(same->parentWidget()) >= 0);
    QVERIFY(rows->indexOf(same->parentWidget()) < rows->indexOf(drawn->parentWidget()));
  }

  // A long history out of sight draws no card but its plans; a card says its lines as if
  // it were drawn and gets its widgets when it is first painted, the newest ones as the
  // column comes in sight.
  void anOlderCardWaitsToBeSeenAndSaysItsLinesMeanwhile() {
    QTemporaryDir dir;
    const QString ground = dir.filePath(QStringLiteral("wall.txt"));
    QFile file(ground);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    AskExchange stepped = AnswerAsk(QStringLiteral("Round it?"), QStringLiteral("h2"));
    stepped.actions = {AnswerStep(1, QStringLiteral("fillet 2 mm")), AnswerStep(2, QStringLiteral("shell")),
                       AnswerStep(3, QString(), QStringLiteral("no shell here"))};
    AskExchange refused = AnswerAsk(QStringLiteral("Why not?"), QString());
    refused.kind = AskExchange::Kind::Refused;
    refused.refusal = QStringLiteral("the engine said no");
    AskExchange plan = AnswerAsk(QStringLiteral("a bracket"), QStringLiteral("h4"));
    plan.kind = AskExchange::Kind::Plan;
    plan.goal = QStringLiteral("bracket");
    const QList<AskExchange> older{AnswerWhole(ground), stepped,
                                   AnswerActed(QStringLiteral("h2"), QStringLiteral("h3"),
                                               {AnswerOutcome(1, false, QStringLiteral("edge too short"))}),
                                   refused, plan};
    AsksColumn alone(nullptr, nullptr, nullptr);
    alone.ShowLines(older, 0, true);
    QList<AskExchange> history = older;
    for (int i = 0; i < 25; ++i)
      history << AnswerAsk(QStringLiteral("Rib %1?").arg(i), QStringLiteral("rib%1").arg(i));
    auto owned = std::make_unique<AsksColumn>(nullptr, nullptr, nullptr);
    AsksColumn& column = *owned;
    column.ShowLines(history, 0, true);
    const QStringList said = column.Lines();
    QCOMPARE(said.first(), QStringLiteral("heading\tQuestions\tassist/asks.jsonl  30"));
    QCOMPARE(said.mid(1, alone.Lines().size() - 1), alone.Lines().mid(1));
    QVERIFY(!column.findChild<QWidget*>(QStringLiteral("AssistAnswer_1")));
    QVERIFY(!column.findChild<QWidget*>(QStringLiteral("AssistAnswer_18")));
    QVERIFY(!column.findChild<QWidget*>(QStringLiteral("AssistAnswer_30")));
    QVERIFY(column.findChild<QWidget*>(QStringLiteral("AssistPlan_5")));

    // The top of the column is seen: its first cards are drawn as the lone ones are, the
    // cards below wait still but for the newest, and the lines stay as they were said.
    QScrollArea area;
    area.setWidgetResizable(true);
    area.resize(420, 200);
    area.setWidget(owned.release());
    area.show();
    QVERIFY(column.findChild<QWidget*>(QStringLiteral("AssistAnswer_30")));
    QTRY_VERIFY(column.findChild<QWidget*>(QStringLiteral("AssistAnswer_1")));
    QCOMPARE(column.findChild<QLabel*>(QStringLiteral("AssistAnswerState_1"))->text(),
             alone.findChild<QLabel*>(QStringLiteral("AssistAnswerState_1"))->text());
    QVERIFY(column.findChild<QWidget*>(QStringLiteral("AssistQuestion_4")));
    QVERIFY(!column.findChild<QWidget*>(QStringLiteral("AssistAnswer_6")));
    QCOMPARE(column.Lines(), said);
  }
};

KESK_TEST(AsksColumnAnswerTest)
#include "AsksColumnAnswerTest.moc"
