/*
 * Feeds ModelsPage with made-up engine answers and checks what it reads, draws and refuses.
 * ModelsReply turns a short text into an EngineReply; the page's readers turn that into records
 * and an error, and ModelsTake puts four such answers into a page and draws it. A page starts
 * reads of its own when it is made, so a test that sets the state by hand first raises "round",
 * which makes those answers stale. The tests write straight to the page's fields and then call
 * Draw or NoteControls, as setting a field alone updates no widget.
 */
#include "KeskTest.h"

#include "assist/ModelsPage.h"
#include "assist/LocalModelStep.h"
#include "engine/Engine.h"
#include "engine/EngineInternal.h"

#include <QComboBox>
#include <QFrame>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A reply as the engine link hands it over: "!" and a sentence for a child that
// exited 1 saying it, "?" and a reason for one that never ran, else the JSON it printed.
EngineReply ModelsReply(const QString& text) {
  EngineReply reply;
  // This case returns before "ran" is set, so the reply keeps the reason and no exit code, output
  // or JSON of its own.
  if (text.startsWith(u'?')) {
    reply.reason = text.mid(1);
    return reply;
  }
  reply.ran = true;
  if (text.startsWith(u'!')) {
    reply.exitCode = 1;
    reply.err = text.mid(1);
    return reply;
  }
  reply.exitCode = 0;
  reply.out = text;
  reply.json = QJsonDocument::fromJson(text.toUtf8());
  return reply;
}

// One line per provider, its fields joined by bars, so that a failed comparison shows which field
// differs. The two flags become a word or "-".
QStringList ModelsProvidersSaid(const QList<ModelsPage::Provider>& providers) {
  QStringList said;
  for (const ModelsPage::Provider& p : providers)
    said << QStringList{p.id, p.name, p.kind, p.endpoint, p.keyEnv, p.models.join(u','),
                        p.keyPresent ? "key" : "-", p.needsKey ? "needs" : "-", p.tags.join(u',')}
                .join(u'|');
  return said;
}

// Nine fields make eight bars: a pin with nothing but its callsite reads "verifier||||||||".
QStringList ModelsPinsSaid(const QList<ModelsPage::Pin>& pins) {
  QStringList said;
  for (const ModelsPage::Pin& p : pins)
    said << QStringList{p.callsite, p.what, p.task, p.provider, p.model, p.source, p.pinFrom, p.why, p.plan}.join(u'|');
  return said;
}

// The catalog's line is there even without prices, so a reader's flag and age are checked in each
// case.
QStringList ModelsPricesSaid(const QList<ModelsPage::Price>& prices, bool present, const QString& age) {
  QStringList said{QStringLiteral("catalog %1 %2").arg(present ? "present" : "absent", age)};
  for (const ModelsPage::Price& p : prices)
    said << QStringLiteral("%1|%2|%3|%4").arg(p.provider, p.model).arg(p.inPer1M).arg(p.outPer1M);
  return said;
}

// The page with its four answers read from the texts (see ModelsReply), drawn; the
// reads it started itself are made stale first, so that they change nothing.
void ModelsTake(ModelsPage& page, const QString& providers, const QString& routes, const QString& prices,
                const QString& plans) {
  // The page drops answers that belong to an older round. Without this step they could overwrite
  // the texts given here or count "remaining" down below 0.
  ++page.round;
  ModelsPage::ReadProviders(ModelsReply(providers), page.providers, page.providersError);
  ModelsPage::ReadRoutes(ModelsReply(routes), page.pins, page.routesError);
  ModelsPage::ReadPrices(ModelsReply(prices), page.prices, page.catalogPresent, page.catalogAge, page.pricesError);
  ModelsPage::ReadPlans(ModelsReply(plans), page.plans, page.plansError);
  // The readers only fill what they are handed and do not count, so the page is told by hand that
  // nothing is awaited; otherwise Draw would show the loading line.
  page.remaining = 0;
  page.Draw();
}

// These three sentences are compared word for word with tool tips, the handWhy property and the
// reasons of refused presses, so the page's wording and these have to change together.
const char* const kModelsNoEngine = "Kesk command line not found. Reinstall Kesk.";
const char* const kModelsBusy = "A model operation is running.";
const char* const kModelsNoSlash = "Enter a provider and model separated by a slash.";

}  // namespace

class ModelsPageTest : public QObject {
  Q_OBJECT

  QTemporaryDir noEngine;

 private slots:
  void initTestCase() { qputenv("KESK_KEYSTORE", "memory"); }
  // Runs before each data row too, so a row of Controls that points the engine at the empty folder
  // does not affect the row after it.
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void Readers_data() {
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("read");
    QTest::addColumn<QString>("error");
    // Three entries drop out: the one without an id, the one whose id is empty, and the number 7.
    // In the one that stays, the model 3 is no text and becomes an empty one, giving "a,,b", and
    // needsKey "yes" is no boolean and counts as false.
    QTest::newRow("providers: entries without id skipped, types read loosely")
        << "providers"
        << R"([{"name": "no id"}, {"id": "", "kind": "x"}, )"
              R"({"id": "lab", "name": "Lab", "kind": "openai-compat", "endpoint": "http://lab", "keyEnv": "LAB_KEY", )"
               R"("models": ["a", 3, "b"], "keyPresent": true, "needsKey": "yes", "tags": ["t"]}, 7])"
        << QStringList{"lab|Lab|openai-compat|http://lab|LAB_KEY|a,,b|key|-|t"} << "";
    // An answer of the wrong shape is an error even though the command succeeded, and the error
    // text is the answer itself.
    QTest::newRow("providers: an object is not the shape")
        << "providers" << R"({"providers": []})" << QStringList{} << R"({"providers": []})";
    // A plan may be an object, of which the id is taken, or a text, taken as it is. The number 5
    // is neither and gives no plan, but the pin stays.
    QTest::newRow("routes: a plan object, a plan number, a plan text")
        << "routes"
        << R"([{"callsite": "ask", "what": "w", "task": "smart", "provider": "p", "model": "m", "source": "pin", )"
               R"("pinFrom": "person", "why": "y", "plan": {"id": "pro"}}, )"
              R"({"callsite": "verifier", "plan": 5}, {"callsite": "marathon", "plan": "metered"}])"
        << QStringList{"ask|w|smart|p|m|pin|person|y|pro", "verifier||||||||", "marathon||||||||metered"} << "";
    // The age is shown to one decimal, so 5.25 becomes "5.3 h old". A price without its numbers is
    // kept and reads as 0.
    QTest::newRow("prices: age as a number, numbers missing")
        << "prices"
        << R"({"catalog": {"present": true, "ageHours": 5.25}, "prices": [{"provider": "p", "model": "m", )"
               R"("inPer1M": 1.5, "outPer1M": 6}, {"provider": "p", "model": "n"}]})"
        << QStringList{"catalog present 5.3 h old", "p|m|1.5|6", "p|n|0|0"} << "";
    // The expected line ends in a blank because the empty age is put after it. The text "3" is not
    // turned into a number.
    QTest::newRow("prices: age as text gives no age")
        << "prices" << R"({"catalog": {"present": true, "ageHours": "3"}})" << QStringList{"catalog present "} << "";
    // A missing catalog is an ordinary answer, not an error.
    QTest::newRow("prices: no catalog") << "prices" << R"({"prices": []})" << QStringList{"catalog absent "} << "";
    QTest::newRow("plans: an object's plans") << "plans" << R"({"plans": [{"id": "a"}]})"
                                              << QStringList{R"({"id":"a"})"} << "";
    // A bare array is taken whole, so even the number 2 is kept, unlike the stray 7 among the
    // providers.
    QTest::newRow("plans: a bare array") << "plans" << R"([{"id": "b"}, 2])" << QStringList{R"({"id":"b"})", "2"}
                                         << "";
    // Unlike the providers, an object lacking the expected list counts as no plans and raises no
    // error.
    QTest::newRow("plans: an object without plans") << "plans" << R"({"list": [1]})" << QStringList{} << "";
    // Only the text before the line break becomes the error; the rest would not fit the page's one
    // line reasons.
    QTest::newRow("a refusal: its first line") << "routes" << "!route is down\nsee the log" << QStringList{}
                                               << "route is down";
    QTest::newRow("never ran: the link's reason") << "plans" << "?the engine was not found" << QStringList{}
                                                  << "the engine was not found";
  }

  // Each reader empties what it fills first, so a stale record never survives.
  void Readers() {
    QFETCH(QString, reader);
    QFETCH(QString, answer);
    QFETCH(QStringList, read);
    QFETCH(QString, error);
    const EngineReply reply = ModelsReply(answer);
    // Starts out filled so that a successful read has to clear it: rows without an error expect an
    // empty text here.
    QString why = QStringLiteral("stale");
    QStringList said;
    if (reader == QLatin1String("providers")) {
      // The list begins with one blank record. A reader that only appended would leave it in front
      // and fail the comparison.
      QList<ModelsPage::Provider> providers{ModelsPage::Provider{}};
      ModelsPage::ReadProviders(reply, providers, why);
      said = ModelsProvidersSaid(providers);
    } else if (reader == QLatin1String("routes")) {
      QList<ModelsPage::Pin> pins{ModelsPage::Pin{}};
      ModelsPage::ReadRoutes(reply, pins, why);
      said = ModelsPinsSaid(pins);
    } else if (reader == QLatin1String("prices")) {
      QList<ModelsPage::Price> prices{ModelsPage::Price{}};
      // Both start with values no answer gave, so a reader that leaves them alone when the catalog
      // is missing is caught.
      bool present = true;
      QString age = QStringLiteral("stale");
      ModelsPage::ReadPrices(reply, prices, present, age, why);
      said = ModelsPricesSaid(prices, present, age);
      if (!error.isEmpty()) QCOMPARE(said, QStringList{"catalog absent "});
      if (!error.isEmpty()) said.clear();
    } else {
      QJsonArray plans{1};
      ModelsPage::ReadPlans(reply, plans, why);
      // Objects are written as compact JSON and other values as numbers, so a row can list both as
      // texts.
      for (const QJsonValue& plan : plans)
        said << (plan.isObject() ? QString::fromUtf8(QJsonDocument(plan.toObject()).toJson(QJsonDocument::Compact))
                                 : QString::number(plan.toDouble()));
    }
    QCOMPARE(said, read);
    QCOMPARE(why, error);
  }

  void Controls_data() {
    QTest::addColumn<bool>("engine");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("reasons");  // Add, Assign, Unassign, Explain; empty when allowed
    // Two reasons apply at once here, and the missing command line is given rather than the
    // running operation.
    QTest::newRow("no command line") << false << true << "a/b"
                                     << QStringList{kModelsNoEngine, kModelsNoEngine, kModelsNoEngine, kModelsNoEngine};
    // The box is empty as well, yet Assign gives the running operation as its reason, which
    // therefore comes before the missing slash.
    QTest::newRow("busy") << true << true << "" << QStringList{kModelsBusy, kModelsBusy, kModelsBusy, kModelsBusy};
    // Only Assign depends on the typed text, so the other three stay allowed.
    QTest::newRow("empty") << true << false << "" << QStringList{"", kModelsNoSlash, "", ""};
    // What enables Assign is the slash: names on either side of it are not asked for at this
    // point.
    QTest::newRow("a slash at the end, blanks") << true << false << " /" << QStringList{"", "", "", ""};
    QTest::newRow("provider and model") << true << false << "a/b" << QStringList{"", "", "", ""};
  }

  void Controls() {
    QFETCH(bool, engine);
    QFETCH(bool, busy);
    QFETCH(QString, typed);
    QFETCH(QStringList, reasons);
    ModelsPage page(nullptr);
    ++page.round;
    // The folder changes after the page was made, so the page has to look for the command line
    // anew in NoteControls and not remember what it found at the start.
    if (!engine) Engine::Internal::SetProgramFolder(noEngine.path());
    page.busy = busy;
    page.modelEdit->setText(typed);
    page.NoteControls();
    // Same order as the texts in the reasons column, which is read by the same index.
    const QList<QPushButton*> buttons{page.addButton, page.assignButton, page.unassignButton, page.explainButton};
    for (int i = 0; i < buttons.size(); ++i) {
      // One reason drives all three: a button is enabled exactly when its reason is empty, and the
      // tool tip and the property have to repeat that reason.
      QCOMPARE(buttons[i]->isEnabled(), reasons[i].isEmpty());
      QCOMPARE(buttons[i]->toolTip(), reasons[i]);
      QCOMPARE(buttons[i]->property("handWhy").toString(), reasons[i]);
    }
  }

  // A refused press says why in the result line and starts nothing.
  void Refusals() {
    ModelsPage page(nullptr);
    ++page.round;
    QString why;
    // Nothing runs and the engine is there, so the empty model box is the one thing that can
    // refuse this press.
    QVERIFY(!page.PressPin(why));
    QCOMPARE(why, QString::fromLatin1(kModelsNoSlash));

    // A card's Remove while something runs says so in the result line and starts nothing.
    ModelsTake(page, R"([{"id": "lab"}])", "[]", "{}", "[]");
    // Set after the card was drawn and without NoteControls, so the Remove button is still enabled
    // and the click reaches the check made when it is pressed.
    page.busy = true;
    auto* remove = page.cardsHost->findChild<QPushButton*>();
    QVERIFY(remove && remove->isEnabled());
    remove->click();
    QCOMPARE(page.resultLabel->text(), QString::fromLatin1(kModelsBusy));
    // The label shows the refusal, but resultText stays empty, as no verb has run that could have
    // given a result.
    QCOMPARE(page.resultText, QString());

    page.NoteControls();
    // These three share a signature and can be called through one member pointer. PressRemove also
    // takes an id and is checked on its own below.
    for (auto press : {&ModelsPage::PressAdd, &ModelsPage::PressUnpin, &ModelsPage::PressExplain}) {
      // Emptied each time round, so that the sentence compared comes from this press and not from
      // the one before.
      why.clear();
      QVERIFY(!(page.*press)(why));
      QCOMPARE(why, QString::fromLatin1(kModelsBusy));
    }
    QVERIFY(!page.PressRemove(QStringLiteral("lab"), why));
    QCOMPARE(why, QString::fromLatin1(kModelsBusy));
    page.busy = false;
    Engine::Internal::SetProgramFolder(noEngine.path());
    QVERIFY(!page.PressRemove(QStringLiteral("lab"), why));
    QCOMPARE(why, QString::fromLatin1(kModelsNoEngine));
    // The refusal has to come before the page marks itself busy: nothing was started, so nothing
    // would ever clear the mark.
    QVERIFY(!page.busy);

    // Only the page's pointer is taken away; the button itself lives on and is put back after the
    // check. The engine folder is still the empty one, so the expected sentence also shows that a
    // missing button is named ahead of a missing command line.
    QPushButton* add = page.addButton;
    page.addButton = nullptr;
    QVERIFY(!page.PressAdd(why));
    QCOMPARE(why, QStringLiteral("no Add button"));
    page.addButton = add;
    QPushButton* explain = page.explainButton;
    page.explainButton = nullptr;
    QVERIFY(!page.PressExplain(why));
    QCOMPARE(why, QStringLiteral("no Explain button"));
    page.explainButton = explain;
  }

  void Drawn_data() {
    QTest::addColumn<QString>("providers");
    QTest::addColumn<QString>("routes");
    QTest::addColumn<QString>("prices");
    QTest::addColumn<QString>("plans");
    QTest::addColumn<QStringList>("lines");
    // The prices answer has no catalog, which the summary puts into words rather than leaving out.
    QTest::newRow("no provider")
        << "[]" << "[]" << R"({"prices": []})" << "[]"
        << QStringList{"0 providers   0 with API key   No price catalog; default prices apply   plans 0",
                       "No providers. Set up a local model above or add a provider below."};
    // lab/m1 is priced twice and the later 0.5 and 2.25 replace 1 and 2. The price for m2 belongs
    // to another provider, so lab's m2 shows none. Plan p1 names the kind openai-compat and so
    // belongs to lab, while p2 matches neither its id nor its kind; the summary still counts both.
    // The route without a provider shows None and its reason.
    QTest::newRow("one: a later price, a plan by kind, a missing key's variable, routes")
        << R"([{"id": "lab", "name": "Lab", "kind": "openai-compat", "keyEnv": "LAB_KEY", "needsKey": true, )"
               R"("models": ["m1", "m2"]}])"
        << R"([{"callsite": "verifier", "task": "smart", "provider": "lab", "model": "m1", "source": "pin", )"
               R"("pinFrom": "person"}, )"
              R"({"callsite": "ask", "task": "smart", "why": "No pin; the router chooses."}])"
        << R"({"catalog": {"present": true, "ageHours": 5.25}, "prices": [ )"
               R"({"provider": "lab", "model": "m1", "inPer1M": 1, "outPer1M": 2}, )"
               R"({"provider": "other", "model": "m2", "inPer1M": 9, "outPer1M": 9}, )"
               R"({"provider": "lab", "model": "m1", "inPer1M": 0.5, "outPer1M": 2.25}]})"
        << R"({"plans": [{"id": "p1", "provider": "openai-compat"}, {"id": "p2", "provider": "else"}]})"
        << QStringList{"1 provider   0 with API key   Price catalog 5.3 h old   plans 2",
                       "  Provider\tlab",
                       "  Endpoint\t-",
                       "  API Key\tMissing  LAB_KEY",
                       "  Assigned Jobs\tverifier (m1, person)",
                       "  Models\tm1  in 0.5 USD  out 2.25 USD per 1M; m2",
                       "  Plan\tp1",
                       "verifier  smart  ->  lab/m1 by pin",
                       "ask  smart  ->  None (No pin; the router chooses.)"};
    // Both providers need a key and one has it, hence "1 with API key". The Tags line appears only
    // for the provider that has tags, and a missing key without a variable ends after "Missing".
    // The lines are plain text, so "<fast>" stays as it is.
    QTest::newRow("two: tags, a key present, one missing without a variable, markup shown as written")
        << R"([{"id": "bold", "name": "<b>Bold</b>", "kind": "x<i>", "endpoint": "https://b", "needsKey": true, )"
               R"("keyPresent": true, "tags": ["cloud", "<fast>"], "models": []}, )"
              R"({"id": "bare", "kind": "y", "needsKey": true, "models": ["z"]}])"
        << "[]" << R"({"catalog": {"present": true}})" << "[]"
        << QStringList{"2 providers   1 with API key   Price catalog present   plans 0",
                       "  Provider\tbold",
                       "  Endpoint\thttps://b",
                       "  API Key\tPresent",
                       "  Assigned Jobs\tNone",
                       "  Models\tNone listed. Discover models to refresh this provider.",
                       "  Plan\tNone",
                       "  Tags\tcloud, <fast>",
                       "  Provider\tbare",
                       "  Endpoint\t-",
                       "  API Key\tMissing",
                       "  Assigned Jobs\tNone",
                       "  Models\tz",
                       "  Plan\tNone"};
    // Each read fails on its own and leaves its own line, in a fixed order. The reason of the
    // plans is cut at the line break.
    QTest::newRow("all four reads failed")
        << "!models are down" << "!routes are down" << "?prices never ran" << "!plans are down\nmore"
        << QStringList{"Providers unavailable: models are down", "Job routing unavailable: routes are down",
                       "Prices unavailable: prices never ran", "Plans unavailable: plans are down"};
  }

  void Drawn() {
    QFETCH(QString, providers);
    QFETCH(QString, routes);
    QFETCH(QString, prices);
    QFETCH(QString, plans);
    QFETCH(QStringList, lines);
    ModelsPage page(nullptr);
    ModelsTake(page, providers, routes, prices, plans);
    QCOMPARE(page.lines, lines);
    // The label at the top repeats the first line, whether that is the summary or, when the reads
    // failed, the first reason.
    QCOMPARE(page.summary->text(), lines.first());
    // The whole report is compared, so its order is fixed: settled, the local model step, the
    // drawn lines, the result, the explanation, then the four buttons. The step's text is taken
    // from the page because it is not what this test is about.
    QStringList says{"settled: yes"};
    says << page.localStep->said << lines << "result: No changes yet" << "explain: No route selected"
         << "Add is able to act" << QStringLiteral("Assign is greyed: %1").arg(kModelsNoSlash) << "Unassign is able to act"
         << "Explain is able to act";
    QCOMPARE(page.WhatItSays(), says.join(u'\n'));
    // The engine's words in a card's title show as they are written.
    if (auto* card = page.cardsHost->findChild<QFrame*>(QStringLiteral("ModelCard_bold"))) {
      QStringList titles;
      for (QLabel* label : card->findChildren<QLabel*>()) titles << label->text();
      // The labels hold markup of the page's own, so the engine's words have to be escaped before
      // they are put in: "<b>Bold</b>" has to arrive as text and not turn bold.
      QVERIFY(titles.contains(QStringLiteral("&lt;b&gt;Bold&lt;/b&gt;  <span style='color:#8a8f98'>x&lt;i&gt;</span>")));
      QVERIFY(titles.contains(QStringLiteral("<span style='color:#8a8f98'>Tags</span>&nbsp;&nbsp;cloud, &lt;fast&gt;")));
    }
  }

  // While answers are awaited only the loading line shows, and the page is not settled;
  // a running verb unsettles it though its lines are there.
  void LoadingAndBusy() {
    ModelsPage page(nullptr);
    // Checked before any event is handled, so the four reads have to be counted while the page is
    // being made.
    QCOMPARE(page.remaining, 4);
    QCOMPARE(page.summary->text(), QStringLiteral("Reading models and plans..."));
    // The page's own answers must not count "remaining" down from the value set next.
    ++page.round;
    page.remaining = 1;
    page.Draw();
    QCOMPARE(page.summary->text(), QStringLiteral("Loading: 1 of 4 remaining"));
    // With three of four answers in, nothing is drawn yet, so that no half-read page is taken for
    // the whole.
    QCOMPARE(page.lines, QStringList());
    QVERIFY(page.WhatItSays().startsWith(QLatin1String("settled: no\n")));
    ModelsTake(page, "[]", "[]", "{}", "[]");
    // Set without drawing again: the report works out "settled" from the fields when it is asked.
    page.busy = true;
    QVERIFY(page.WhatItSays().startsWith(QLatin1String("settled: no\n")));
    QVERIFY(page.WhatItSays().contains(QLatin1String("\nNo providers.")));
  }
};

KESK_TEST(ModelsPageTest)
#include "ModelsPageTest.moc"
