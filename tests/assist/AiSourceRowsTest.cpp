/*
 * Feeds small JSON texts through the functions that turn a survey of tools, servers, endpoints and
 * tiers into the rows and lines of the AI source tables, and compares the finished wording. Whole
 * rows are flattened into one string, so a change in one field or in the row order fails the
 * comparison. Most tests come in pairs: the function ending in _data fills a table, and QtTest
 * runs its partner once per row of it. The column names and types there have to match the QFETCH
 * calls in the partner. Keys go to an in-memory store chosen before the first test runs.
 */
#include "KeskTest.h"

#include "assistrecords/AiSourceRows.h"
#include "assistrecords/AiSourceTiers.h"
#include "assist/ChatRules.h"
#include "engine/KeyStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// Text that does not parse, or that holds an array, comes back as an empty object without an
// error. A typo in a test's JSON therefore shows up as rows for empty input, not as a parse
// failure.
QJsonObject SourceObject(const QString& text) { return QJsonDocument::fromJson(text.toUtf8()).object(); }
QJsonArray SourceArrayOf(const QString& text) { return QJsonDocument::fromJson(text.toUtf8()).array(); }

// A row in one line, for comparing whole rows at once.
QString SourceRowLine(const AiModelRow& row) {
  // The order of these fields is the column order of every expected line below, so a field moved
  // or added here changes them all. An empty field still leaves its separators, which is why the
  // expected texts hold runs such as "|  |". The arguments are joined by blanks, so the line does
  // not show where one argument ends and the next begins.
  return QStringList{row.part,
                     row.id,
                     row.name,
                     row.status,
                     row.usage,
                     row.detail,
                     row.added ? "added" : "-",
                     row.addArgs.join(' '),
                     row.whyNotAdd,
                     row.ref,
                     row.usedFor,
                     row.cloud ? "cloud" : "here",
                     row.keyPresent ? "key" : "nokey",
                     row.keyEnv,
                     row.addAfterKey.join(' ')}
      .join(" | ");
}

}  // namespace

class AiSourceRowsTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest calls this slot before all the tests. The variable has to be set before the key store
  // is first used, and the wording "for this session" expected further down belongs to the memory
  // store.
  void initTestCase() { qputenv("KESK_KEYSTORE", "memory"); }

  void NothingGivesTheFreePoolAlone() {
    // With every input empty the pool row is still made. It has no key, so the command stands in
    // the last column, to run after a key is given, and the column for adding at once stays empty.
    const QList<AiModelRow> rows = AiModelRowsFrom({}, {}, {}, {}, {});
    QCOMPARE(rows.size(), 1);
    QCOMPARE(SourceRowLine(rows[0]),
             QStringLiteral("free | free-pool | OpenRouter free models | Not added. Needs an OpenRouter key. |  |  | - |  "
                            "| Press Set Key and paste an OpenRouter key; Kesk then adds the free models. |  |  | cloud | "
                            "nokey | OPENROUTER_API_KEY | models add openrouter --free"));
  }

  void Rows_data() {
    QTest::addColumn<QString>("survey");
    QTest::addColumn<QString>("providers");
    QTest::addColumn<QString>("budget");
    QTest::addColumn<QString>("routes");
    QTest::addColumn<QString>("free");
    QTest::addColumn<QStringList>("lines");  // the rows after the free pool, or the pool itself when first is "free"

    // Both providers are free pools and the later one, p2, supplies the count of 2 models and the
    // reference p2/a:free. The survey says there is no key but p2 says there is, and the row reads
    // "key"; the variable name still comes from the survey. Two outcomes share the newest time,
    // 2024-06-01, and the first of them, a:free, is shown. An empty time loses to a real one.
    QTest::newRow("the later of two pools, its newest outcome")
        << R"({"endpoints": [{"id": "openrouter", "keyEnv": "OR_KEY", "keyPresent": false}]})"
        << R"([{"id": "p1", "endpoint": "openrouter.ai", "models": ["a:free"]},
               {"id": "p2", "endpoint": "openrouter.ai", "models": ["a:free", "b:free"], "keyPresent": true}])"
        << "{}"
        << R"([{"callsite": "ask", "pinFrom": "person", "provider": "p2", "model": "a:free"}])"
        << R"([{"provider": "p2", "model": "a:free", "last": {"at": "2024-06-01", "outcome": "ok", "why": "fine"}},
               {"provider": "p2", "model": "b:free", "last": {"at": "2024-06-01", "outcome": "late", "why": "tie"}},
               {"provider": "p2", "model": "c:free", "last": {"at": "", "outcome": "x", "why": "never"}},
               {"provider": "p2", "model": "d:free", "last": {"at": "2024-05-01", "outcome": "old", "why": "old"}}])"
        << QStringList{"free | free-pool | OpenRouter free models | 2 models, OpenRouter key set |  | The key is read "
                       "from $OR_KEY.\nLast: a:free ok: fine | added | models add openrouter --free |  | p2/a:free | "
                       "volume | cloud | key | OR_KEY | "};
    // A plan is found by the kind of the tool, as for claude-code, or by the id of the provider
    // already added, as "gem" is for gemini-cli. A plan without a name goes by its id, and several
    // plans are joined by a semicolon. The empty path of codex makes it not installed, which
    // leaves its usage blank and replaces the add command with a reason. The provider gem has no
    // models, so its reference is the bare id, and that matches the route to model x.
    QTest::newRow("a tool on PATH and one not, one added")
        << R"({"tools": [{"kind": "claude-code", "name": "Claude Code", "path": "/bin/claude", "command": "claude"},
                         {"kind": "codex", "name": "Codex", "path": "", "command": "codex"},
                         {"kind": "gemini-cli", "name": "Gemini CLI", "path": "/bin/gemini", "command": "gemini"}]})"
        << R"([{"id": "gem", "kind": "gemini-cli", "models": []}])"
        << R"({"plans": [{"id": "pro", "name": "Pro", "viaTools": ["claude-code"],
                          "quotas": [{"used": 12, "amount": 45, "unit": "messages", "hours": 5, "exhausted": true}]},
                         {"id": "max", "viaTools": ["claude-code"], "quotas": []},
                         {"id": "g", "viaTools": ["gem"], "quotas": [{"used": 0.1, "amount": 2.5, "unit": "USD", "hours": 24}]}]})"
        << R"([{"callsite": "verifier", "pinFrom": "person", "provider": "gem", "model": "x"}])"
        << "[]"
        << QStringList{"tool | tool-claude-code | Claude Code | Installed | Pro: 12 of 45 messages used in 5 h, used "
                       "up; max: no quota stated | /bin/claude | - | models add claude-code |  |  |  | cloud | nokey |  | ",
                       "tool | tool-codex | Codex | Not installed |  | codex was not found on PATH. | - |  | Install "
                       "Codex and sign in first; Kesk runs it on your own sign-in. |  |  | cloud | nokey |  | ",
                       "tool | tool-gemini-cli | Gemini CLI | Installed | g: 0.1 of 2.5 USD used in 24 h | /bin/gemini | "
                       "added |  |  | gem | thinking | cloud | nokey |  | "};
    // Sixty letters are more than a row id keeps: the expected id ends after 48 of them, while the
    // name and the add command carry the whole model name.
    const QString longModel = QString(60, QLatin1Char('m'));
    // A server that cannot be reached gives one row with its detail, and the model listed under it
    // is not shown. Blanks and colons become hyphens in the id, so "lab box" with "q:7b" gives
    // local-lab-box-q-7b. Only the model that o1 lists at the same endpoint, lab:1, counts as
    // added. Sizes here are decimal with three places: 4700000000 bytes read as 4.700 GB, unlike
    // the tier table, which divides by 1024 three times.
    QTest::newRow("local models: unreachable, listed, long and added")
        << QStringLiteral(R"({"localModels": [
               {"where": "this machine", "endpoint": "h:1", "reachable": false, "detail": "down", "models": [{"id": "x"}]},
               {"where": "lab box", "endpoint": "lab:1", "reachable": true,
                "models": [{"id": "%1", "class": "chat"}, {"id": "q:7b", "sizeBytes": 4700000000, "class": "code", "uncensored": true}]}]})")
               .arg(longModel)
        << R"([{"id": "o1", "kind": "ollama", "endpoint": "lab:1", "models": ["q:7b"]},
               {"id": "o2", "kind": "ollama", "endpoint": "other:1", "models": ["MMMM"]}])"
        << "{}" << "[]" << "[]"
        << QStringList{"local | local-this-machine | This computer | Ollama is not running. Install or open it, then "
                       "press Refresh. |  | down | - |  | Set up a model size in the table above first. |  |  | here | "
                       "nokey |  | ",
                       "local | local-lab-box-" + longModel.left(48) + " | " + longModel +
                           " | Attached server: size Unknown, chat |  |  | - | models add ollama --endpoint lab:1 "
                           "--model " + longModel + " |  |  |  | here | nokey |  | ",
                       "local | local-lab-box-q-7b | q:7b | Attached server: 4.700 GB, code, uncensored |  |  | added |  "
                       "|  | o1/q:7b | off | here | nokey |  | "};
    // A missing key moves the add command to the last column, to run after the key is pasted. The
    // free pool at openrouter.ai does not mark the openrouter endpoint as added, so the paid
    // models can still be added beside it. An id that is not a known kind, lab, is added as
    // openai-compat with its id and endpoint spelled out, and its id serves as its name. The
    // provider oa sits at endpoint "o", which makes openai added, with its first model as the
    // reference.
    QTest::newRow("api endpoints: known kind, openrouter beside the pool, compatible, added")
        << R"({"endpoints": [
               {"id": "anthropic", "name": "Anthropic", "endpoint": "a", "keyEnv": "A_KEY", "keyPresent": false},
               {"id": "openrouter", "name": "OpenRouter", "endpoint": "openrouter.ai", "keyEnv": "OR", "keyPresent": true},
               {"id": "lab", "endpoint": "lab", "keyEnv": "LAB", "keyPresent": true},
               {"id": "openai", "name": "OpenAI", "endpoint": "o", "keyPresent": true}]})"
        << R"([{"id": "pool", "endpoint": "openrouter.ai", "models": ["z:free"]},
               {"id": "oa", "endpoint": "o", "models": ["g1", "g2"]}])"
        << "{}" << "[]" << "[]"
        << QStringList{"api | api-anthropic | Anthropic | No key |  | The key is read from $A_KEY. | - |  | Press Set "
                       "Key and paste your key; Kesk then adds it. |  |  | cloud | nokey | A_KEY | models add anthropic "
                       "--key A_KEY",
                       "api | api-openrouter | OpenRouter | Key set in the environment |  | The key is read from $OR. | "
                       "- | models add openrouter --key OR |  |  |  | cloud | key | OR | ",
                       "api | api-lab | lab | Key set in the environment |  | The key is read from $LAB. | - | models "
                       "add openai-compat --id lab --endpoint lab --key LAB |  |  |  | cloud | key | LAB | ",
                       "api | api-openai | OpenAI | Key set in the environment | 2 models | The key is read from $. | "
                       "added |  |  | oa/g1 | off | cloud | key |  | "};
  }

  void Rows() {
    QFETCH(QString, survey);
    QFETCH(QString, providers);
    QFETCH(QString, budget);
    QFETCH(QString, routes);
    QFETCH(QString, free);
    QFETCH(QStringList, lines);
    const QList<AiModelRow> rows = AiModelRowsFrom(SourceObject(survey), SourceArrayOf(providers),
                                                   SourceObject(budget), SourceArrayOf(routes), SourceArrayOf(free));
    QStringList got;
    for (const AiModelRow& row : rows) got << SourceRowLine(row);
    // The pool row comes first in the result, so the two forms of the table are told apart by how
    // their first line begins. A pool case checks that one row and ignores the endpoint row its
    // survey also produces. The other cases compare all the rest as a list, which fixes their
    // number and order too.
    if (lines.first().startsWith(QLatin1String("free |")))
      QCOMPARE(got.first(), lines.first());
    else
      QCOMPARE(got.mid(1), lines);
  }

  // A key kept in the store reads as saved there, in the store's own words.
  void SavedKeySaysWhereItIsKept() {
    QString why;
    // Save fills why when it fails, and the message is printed with the failure. The survey alone
    // would give "Key set in the environment", as in the endpoint rows above; the stored key is
    // what changes the status.
    QVERIFY2(KeyStore::Save(QStringLiteral("A_KEY"), QStringLiteral("sk-12345678"), why), qPrintable(why));
    const QList<AiModelRow> rows = AiModelRowsFrom(
        SourceObject(R"({"endpoints": [{"id": "anthropic", "endpoint": "a", "keyEnv": "A_KEY", "keyPresent": true}]})"),
        {}, {}, {}, {});
    QCOMPARE(rows.last().status, QStringLiteral("Key saved for this session"));
    // The store outlives this test within the process, and the endpoint rows use the same key
    // name, so the key is taken out again.
    QVERIFY(KeyStore::Forget(QStringLiteral("A_KEY"), why));
  }

  void FreePool_data() {
    QTest::addColumn<QString>("provider");
    QTest::addColumn<bool>("pool");
    // A provider is a free pool when its endpoint is exactly openrouter.ai, in lower case, and it
    // has at least one model with every one of them marked :free. A single paid model, an empty
    // list or a capital letter in the endpoint is enough to refuse it.
    QTest::newRow("all free") << R"({"endpoint": "openrouter.ai", "models": ["a:free", "b:free"]})" << true;
    QTest::newRow("one paid") << R"({"endpoint": "openrouter.ai", "models": ["a:free", "b"]})" << false;
    QTest::newRow("no models") << R"({"endpoint": "openrouter.ai", "models": []})" << false;
    QTest::newRow("elsewhere") << R"({"endpoint": "OpenRouter.ai", "models": ["a:free"]})" << false;
  }

  void FreePool() {
    QFETCH(QString, provider);
    QFETCH(bool, pool);
    QCOMPARE(IsFreePool(SourceObject(provider)), pool);
  }

  void UsedForRoutes_data() {
    QTest::addColumn<QString>("ref");
    QTest::addColumn<QString>("routes");
    QTest::addColumn<QString>("used");
    // A route counts through its pinFrom member. Null, an empty text and a missing member all mean
    // that nobody pinned it, so the verifier site here does not make the model "thinking".
    QTest::newRow("unpinned routes do not count")
        << "p/m"
        << R"([{"callsite": "verifier", "pinFrom": null, "provider": "p", "model": "m"},
               {"callsite": "verifier", "pinFrom": "", "provider": "p", "model": "m"},
               {"callsite": "verifier", "provider": "p", "model": "m"}])"
        << "off";
    // This route has no pin and names its model only inside the blocked member. The kind "privacy"
    // is what makes that model count; the next case has the kind "budget" and falls back to the
    // empty pin.
    QTest::newRow("refused by privacy, still counted")
        << "p/m" << R"([{"callsite": "ask", "blocked": {"kind": "privacy", "provider": "p", "model": "m"}}])" << "volume";
    QTest::newRow("blocked otherwise: its own pin")
        << "p/m"
        << R"([{"callsite": "ask", "pinFrom": "", "blocked": {"kind": "budget", "provider": "p", "model": "m"}}])"
        << "off";
    QTest::newRow("a provider alone matches every model")
        << "p" << R"([{"callsite": "marathon", "pinFrom": "person", "provider": "p", "model": "other"}])" << "thinking";
    QTest::newRow("another model of the provider")
        << "p/m" << R"([{"callsite": "marathon", "pinFrom": "person", "provider": "p", "model": "other"}])" << "off";
    // The volume site comes first in the list, so the result depends on the rank of the two uses
    // and not on their order.
    QTest::newRow("thinking wins over volume")
        << "p/m"
        << R"([{"callsite": "ask", "pinFrom": "x", "provider": "p", "model": "m"},
               {"callsite": "verifier", "pinFrom": "x", "provider": "p", "model": "m"}])"
        << "thinking";
    QTest::newRow("a capital letter matches no site")
        << "p/m" << R"([{"callsite": "Ask", "pinFrom": "x", "provider": "p", "model": "m"}])" << "off";
  }

  void UsedForRoutes() {
    QFETCH(QString, ref);
    QFETCH(QString, routes);
    QFETCH(QString, used);
    QCOMPARE(UsedFor(ref, SourceArrayOf(routes)), used);
  }

  void NoPlan() {
    // The one plan declared works through another tool, so codex gets the sentence for no plan at
    // all instead of an empty text.
    QCOMPARE(PlanUsage(QStringLiteral("codex"), SourceObject(R"({"plans": [{"id": "x", "viaTools": ["claude-code"]}]})")),
             QStringLiteral("No plan declared. Set one in AI Setup."));
  }

  void MachineLine_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("line");
    // Each part of the line falls back to Unknown on its own when its member is missing or has the
    // wrong type.
    QTest::newRow("empty") << "{}" << "This computer: memory Unknown, graphics Unknown, free disk Unknown";
    // Sizes divide by 1024 three times: 17179869184 bytes are 16.0 GB and 107374182400 are 100.0
    // GB. Unified memory leaves the card G out of the line.
    QTest::newRow("unified hides the cards")
        << R"({"machine": {"unified": true, "memoryBytes": 17179869184, "gpus": [{"name": "G"}], "freeDiskBytes": 107374182400}})"
        << "This computer: 16.0 GB unified memory, 100.0 GB free disk";
    QTest::newRow("one card, no disk")
        << R"({"machine": {"memoryBytes": 34359738368, "gpus": [{"name": "GPU A", "memoryBytes": 8589934592}, {"name": "B"}]}})"
        << "This computer: 32.0 GB memory, GPU A 8.0 GB, B 0.0 GB, free disk Unknown";
    // An empty list of cards is an answer, "no graphics card", while a missing list or a number in
    // its place is Unknown. Memory given as text is not converted. 1000000000 bytes come to 0.93
    // of the larger unit and print as 0.9 GB.
    QTest::newRow("no card, memory as text")
        << R"({"machine": {"memoryBytes": "17179869184", "gpus": [], "freeDiskBytes": 1000000000}})"
        << "This computer: memory Unknown, no graphics card, 0.9 GB free disk";
    QTest::newRow("cards as a number") << R"({"machine": {"gpus": 2}})"
                                       << "This computer: memory Unknown, graphics Unknown, free disk Unknown";
  }

  void MachineLine() {
    QFETCH(QString, answer);
    QFETCH(QString, line);
    QCOMPARE(AiTierTableFrom(SourceObject(answer)).machine, line);
  }

  void TierLines_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("line");
    // The tab-separated columns are name, model, download size, memory, fit, state and score. The
    // verdict is matched by its beginning, so the words after "fits slowly" do not matter.
    // 1500000000 bytes divided by 1024 three times give 1.4 GB.
    QTest::newRow("chosen stand-in, unmeasured")
        << R"({"name": "Small", "model": "m", "chosen": true, "sizeBytes": 1500000000, "fit": {"verdict": "fits slowly, on the CPU"}})"
        << "Small (Assist)\tm - Base model until Kesk's trained model is published\t1.4 GB\tUnknown\tRuns slowly\tNot "
           "downloaded\tNot measured";
    // The verdict "Fits" with a capital letter is not recognised and reads as Unknown; compare
    // "fits" in the last case.
    QTest::newRow("trained, installed, scored")
        << R"({"name": "L", "model": "k", "trained": true, "memoryBytes": 2147483648, "installed": true,
               "scoreSays": "good", "fit": {"verdict": "Fits"}})"
        << "L\tk\tUnknown\t2.0 GB\tUnknown\tDownloaded\tgood";
    // A true or false standIn decides alone. If it is missing or of another type, the trained
    // member decides, and a row without that either gets the base model note.
    QTest::newRow("standIn false wins over trained false")
        << R"({"name": "N", "model": "k", "standIn": false, "trained": false, "fit": {"verdict": "does not fit"}})"
        << "N\tk\tUnknown\tUnknown\tDoes not fit\tNot downloaded\tNot measured";
    QTest::newRow("standIn as a text counts as missing")
        << R"({"name": "T", "model": "k", "standIn": "no", "fit": {"verdict": "fits"}})"
        << "T\tk - Base model until Kesk's trained model is published\tUnknown\tUnknown\tFits this computer\tNot "
           "downloaded\tNot measured";
  }

  void TierLines() {
    QFETCH(QString, row);
    QFETCH(QString, line);
    // The row is pasted into a rows list, since the tier reader takes the whole answer and not a
    // single row.
    const AiTierTable table = AiTierTableFrom(SourceObject(QStringLiteral(R"({"rows": [%1]})").arg(row)));
    QCOMPARE(table.rows.size(), 1);
    QCOMPARE(AiTierLine(table.rows[0]), line);
  }

  // The note under the table names the sizes it is about: under a last row that runs
  // Kesk's own trained model, a bare note read as about that model.
  void StandInNote_data() {
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("note");
    QTest::newRow("two stand-ins above a trained size")
        << R"([{"name": "Small"}, {"name": "Medium"}, {"name": "Large", "trained": true}])"
        << "Small and Medium: Base model until Kesk's trained model is published.";
    QTest::newRow("one stand-in") << R"([{"name": "Large", "trained": true}, {"name": "Small"}])"
                                  << "Small: Base model until Kesk's trained model is published.";
    QTest::newRow("three stand-ins")
        << R"([{"name": "S"}, {"name": "M"}, {"name": "L"}])"
        << "S, M and L: Base model until Kesk's trained model is published.";
    // With no name to put in front, the note is the bare sentence, without a colon.
    QTest::newRow("a stand-in without a name")
        << R"([{"model": "m"}, {"name": "Large", "trained": true}])"
        << "Base model until Kesk's trained model is published.";
  }

  void StandInNote() {
    QFETCH(QString, rows);
    QFETCH(QString, note);
    const AiTierTable table = AiTierTableFrom(SourceObject(QStringLiteral(R"({"rows": %1})").arg(rows)));
    QCOMPARE(AiTierStandInNote(table.rows), note);
  }

  void FitRefusals() {
    AiTierRow row;
    // An empty reason is taken as a lack of memory; a reason that speaks of disk changes the
    // sentence.
    QCOMPARE(FitRefusal(row), QStringLiteral("Needs more memory than this computer has."));
    row.why = QStringLiteral("only 3 GB of disk is free");
    QCOMPARE(FitRefusal(row), QStringLiteral("Needs more free disk than this computer has."));
  }

  void SizeToSuggest_data() {
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("tier");
    // Tier a fits but is installed and b is ready but does not fit, so c wins from third place. A
    // slow fit counts as a fit. The next case has no tier that is both, and there the fit alone
    // decides, whatever the status.
    QTest::newRow("ready and fitting first")
        << R"([{"tier": "a", "status": "installed", "fit": {"verdict": "fits"}},
               {"tier": "b", "status": "ready", "fit": {"verdict": "does not fit"}},
               {"tier": "c", "status": "ready", "fit": {"verdict": "fits slowly"}}])"
        << "c";
    QTest::newRow("else any that fits") << R"([{"tier": "a", "status": "ready", "fit": {"verdict": "does not fit"}},
               {"tier": "b", "status": "other", "fit": {"verdict": "fits"}, "sizeBytes": 7}])"
                                        << "b";
    QTest::newRow("none fits") << R"([{"tier": "a", "status": "ready", "fit": {"verdict": "does not fit"}}])" << "";
  }

  void SizeToSuggest() {
    QFETCH(QString, rows);
    QFETCH(QString, tier);
    const std::optional<ChatRules::TierRow> size =
        ChatRules::SizeToSetUp(ChatRules::ReadTiers(QJsonObject{{"rows", SourceArrayOf(rows)}}));
    // No size to suggest comes back as an empty optional, which the table writes as an empty tier.
    QCOMPARE(size ? size->tier : QString(), tier);
  }
};

KESK_TEST(AiSourceRowsTest)
#include "AiSourceRowsTest.moc"
