/*
 * Checks the rules that word and choose things around a chat: the model size to offer, the
 * picker's rows, the name of whoever answered, privacy and autonomy words, and attached files.
 * Providers and tiers made by the helpers go into PickRows, and AnsweredBy then looks up a label
 * in the rows that come out. Many expectations are whole user-facing sentences, so a change of
 * wording in ChatRules has to be made here too. The attachment tests write real files into a
 * temporary directory, because Classify looks at the disk.
 */
#include "KeskTest.h"

#include "assist/ChatRules.h"
#include "assistrecords/LocalModelRecord.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The name is a copy of the id and the key flags keep their defaults, so a test sets just the
// fields its case depends on.
SlmProvider PickProvider(const QString& id, const QString& kind, const QStringList& models,
                         const QStringList& tags = {}, const QString& endpoint = {}) {
  SlmProvider provider;
  provider.id = id;
  provider.name = id;
  provider.kind = kind;
  provider.models = models;
  provider.tags = tags;
  provider.endpoint = endpoint;
  return provider;
}

// All tiers get the same size, since the picker tests vary state and verdict but not bytes.
ChatRules::TierRow PickTier(const QString& tier, const QString& name, const QString& model, const QString& status,
                            bool installed, const QString& verdict) {
  ChatRules::TierRow row;
  row.tier = tier;
  row.name = name;
  row.model = model;
  row.status = status;
  row.installed = installed;
  row.verdict = verdict;
  row.sizeBytes = 5e9;
  return row;
}

QStringList PickLabels(const QList<ChatRules::PickRow>& rows) {
  QStringList labels;
  for (const ChatRules::PickRow& row : rows) labels << row.label;
  return labels;
}

}  // namespace

class ChatRulesTest : public QObject {
  Q_OBJECT

 private slots:
  // Four rows go in and three come out, as a row with an empty tier is dropped. The verdict is
  // read from the nested "fit" object.
  void tiersAreReadAndOneIsOffered() {
    const QList<ChatRules::TierRow> tiers = ChatRules::ReadTiers(QJsonObject{
        {"rows", QJsonArray{QJsonObject{{"tier", ""}, {"name", "dropped"}},
                            QJsonObject{{"tier", "s"}, {"name", "Small"}, {"status", "absent"},
                                        {"fit", QJsonObject{{"verdict", "fits easily"}}}, {"sizeBytes", 1e9}},
                            QJsonObject{{"tier", "m"}, {"name", "Medium"}, {"status", "ready"}, {"installed", true},
                                        {"fit", QJsonObject{{"verdict", "fits"}}}},
                            QJsonObject{{"tier", "l"}, {"status", "ready"},
                                        {"fit", QJsonObject{{"verdict", "does not fit"}}}}}}});
    QCOMPARE(tiers.size(), 3);
    QCOMPARE(tiers[0].sizeBytes, 1e9);
    QVERIFY(tiers[1].installed);
    // With all three to choose from, m is taken although s stands first and fits too. A size that
    // does not fit is no choice even when it is ready: l alone gives no result, so callers must
    // test the result before using it.
    QCOMPARE(ChatRules::SizeToSetUp(tiers)->tier, QStringLiteral("m"));
    QCOMPARE(ChatRules::SizeToSetUp(tiers.mid(0, 1))->tier, QStringLiteral("s"));
    QVERIFY(!ChatRules::SizeToSetUp(tiers.mid(2)));
    // The second half comes from LocalModelRecord, so the test follows that wording; what it fixes
    // is the opening and that the offered size's name and bytes are passed on.
    QCOMPARE(ChatRules::NoModelSaid(tiers.mid(0, 1), QStringLiteral("Tools > AI Models")),
             QStringLiteral("No AI model is set up. In Tools > AI Models: ") +
                 LocalModelRecord::FirstSteps(QStringLiteral("Small"), 1e9));
  }

  // A cloud tag is decisive, even against a local tag and a local kind. After that a private tag,
  // the kind or a loopback host in the endpoint is enough. The mixed capitals in the rows show
  // that case is ignored.
  void runsHere_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<bool>("here");
    QTest::newRow("cloud beats local") << "ollama" << QStringList{"Cloud", "local"} << "" << false;
    QTest::newRow("private tag") << "openai" << QStringList{"PRIVATE"} << "" << true;
    QTest::newRow("ollama") << "Ollama" << QStringList{} << "" << true;
    QTest::newRow("loopback") << "openai" << QStringList{} << "http://127.0.0.1:8080/v1" << true;
    QTest::newRow("LOCALHOST") << "openai" << QStringList{} << "http://LOCALHOST/v1" << true;
    QTest::newRow("remote") << "openai" << QStringList{} << "https://api.example.com" << false;
  }

  void runsHere() {
    QFETCH(QString, kind);
    QFETCH(QStringList, tags);
    QFETCH(QString, endpoint);
    QFETCH(bool, here);
    QCOMPARE(ChatRules::RunsHere(PickProvider("p", kind, {}, tags, endpoint)), here);
  }

  // The providers are passed in a mixed order. The rows must come out as Auto, local models,
  // subscriptions, free models and then services with a key.
  void pickerRowsComeInGroups() {
    SlmProvider keyed = PickProvider("acme", "openai", {"gpt"}, {}, "https://api.acme.test");
    // This name says nothing about the service, so the label falls back to the id, "acme".
    keyed.name = QStringLiteral("Custom endpoint");
    keyed.needsKey = true;
    keyed.keyPresent = true;
    // Two free models make a single row, found by the endpoint's host whatever its capitals. A key
    // is needed and none is present, so row 7 is shown but disabled.
    SlmProvider free = PickProvider("orf", "openai", {"a:free", "b:free"}, {}, "https://OpenRouter.ai/api/v1");
    free.needsKey = true;
    SlmProvider claude = PickProvider("cc", "claude-code", {}, {});
    // The kind alone decides the label of this row, and the provider's name must not appear in it.
    claude.name = QStringLiteral("Anything");
    SlmProvider local = PickProvider("ollama", "ollama", {"llama3.1:8b"}, {"vision"});
    // The provider serves tier m, so the two share one row: the name Medium comes from the tier
    // and 8B from the provider's own model, not 14B from the tier's.
    local.tier = QStringLiteral("m");
    SlmProvider named = PickProvider("sub", "api", {}, {"subscription"});
    // The bracketed word and the trailing space are stripped before the ending is added; otherwise
    // the label would say subscription twice.
    named.name = QStringLiteral("Team (Subscription) ");
    // Each tier stands for one state: served by a provider, not downloaded, too big for the
    // computer, and downloaded but not added. The model "y" has no size in its name, so its label
    // ends without one.
    const QList<ChatRules::TierRow> tiers{PickTier("m", "Medium", "qwen:14b", "ready", true, "fits"),
                                          PickTier("s", "Small", "qwen2.5-0.5b", "absent", false, "fits"),
                                          PickTier("l", "Large", "x-70b", "absent", false, "does not fit"),
                                          PickTier("d", "Done", "y", "absent", true, "fits")};
    const QList<ChatRules::PickRow> rows = ChatRules::PickRows({keyed, free, claude, local, named}, tiers, false);
    QCOMPARE(PickLabels(rows),
             QStringList({"Auto (best available)", "Local model Medium, 8B", "Local model Small, 0.5B",
                          "Local model Large, 70B", "Local model Done", "Claude, your subscription",
                          "Team, your subscription", "Free models (OpenRouter)", "acme, your key"}));
    QVERIFY(rows[0].enabled);
    QVERIFY(rows[1].enabled && rows[1].local && rows[1].readsImages);
    QCOMPARE(rows[1].askWith, QStringLiteral("ollama"));
    QCOMPARE(rows[2].why, QStringLiteral("Not downloaded. Press Set Up Small in Tools > AI Models."));
    QCOMPARE(rows[3].why, QStringLiteral("Does not fit this computer. Choose a smaller size."));
    QCOMPARE(rows[4].why, QStringLiteral("Downloaded, not added. Press Add beside it in Tools > AI Models."));
    QVERIFY(!rows[7].enabled);
    QCOMPARE(rows[7].why, QStringLiteral("No key is set for this service. Add it in Tools > AI Models."));
    QVERIFY(rows[8].enabled);

    // In a confidential project a remote service keeps its row but is disabled, and the reason is
    // the project even though its key is present. Auto stays usable because a local model is
    // there.
    const QList<ChatRules::PickRow> confidential = ChatRules::PickRows({keyed, local}, {}, true);
    QCOMPARE(confidential[0].label, QStringLiteral("Auto (this machine only)"));
    QVERIFY(confidential[0].local);
    QVERIFY(confidential[1].enabled);
    QVERIFY(!confidential[2].enabled);
    QCOMPARE(confidential[2].why, QStringLiteral("Confidential project. Only models on this machine may answer."));

    // Without a provider, Auto has nothing to choose from. It is disabled and explains itself with
    // the same sentence as NoModelSaid.
    const QList<ChatRules::PickRow> none = ChatRules::PickRows({}, tiers.mid(1, 1), false);
    QCOMPARE(none.size(), 2);
    QVERIFY(!none[0].enabled);
    QCOMPARE(none[0].why, ChatRules::NoModelSaid(tiers.mid(1, 1), QStringLiteral("Tools > AI Models")));
  }

  // The answer is given as provider/model. A matching row supplies its label; otherwise the name
  // is built from the model.
  void answeredByNamesTheRow() {
    SlmProvider local = PickProvider("ollama", "ollama", {"qwen:14b"});
    const QList<ChatRules::PickRow> rows = ChatRules::PickRows({local}, {}, false);
    QCOMPARE(ChatRules::AnsweredBy(QStringLiteral("ollama/llama3.1:8b"), {}), QStringLiteral("Llama3.1 (8B)"));
    // The rows hold qwen:14b and not this model, yet its provider is known to be local, so the new
    // label is put together in the style of the local rows.
    QCOMPARE(ChatRules::AnsweredBy(QStringLiteral("ollama/llama3.1:8b"), rows),
             QStringLiteral("Local model Llama3.1, 8B"));
    QCOMPARE(ChatRules::AnsweredBy(QStringLiteral("ollama/qwen:14b"), rows), rows[1].label);
    QCOMPARE(ChatRules::AnsweredBy(QStringLiteral("cloud/large"), {}), QStringLiteral("Large"));
    // Text without a slash names no model, so the result is empty and the word is not shown as a
    // name.
    QCOMPARE(ChatRules::AnsweredBy(QStringLiteral("word"), rows), QString());
    QCOMPARE(ChatRules::AnsweredBy(QString(), rows), QString());
  }

  // A parameter size is a number with a closing b: qwen2.5-0.5b gives 0.5B and not 2.5, and 8bit
  // does not count because letters follow the b.
  void wordRules() {
    QCOMPARE(ChatRules::ParamSize(QStringLiteral("llama3.1:8b")), QStringLiteral("8B"));
    QCOMPARE(ChatRules::ParamSize(QStringLiteral("qwen2.5-0.5b")), QStringLiteral("0.5B"));
    QCOMPARE(ChatRules::ParamSize(QStringLiteral("model-8bit")), QString());
    QCOMPARE(ChatRules::Family(QStringLiteral("library/llama3.1:8b")), QStringLiteral("Llama3.1"));
    // A negative size means unknown and gives no text. Others go up in steps of 1000 with three
    // significant digits, so 123456789 becomes 123 MB. GB is the last unit, which is why 5000 GB
    // is not shortened further.
    QCOMPARE(ChatRules::SizeSaid(-1), QString());
    QCOMPARE(ChatRules::SizeSaid(999), QStringLiteral("999 B"));
    QCOMPARE(ChatRules::SizeSaid(1000), QStringLiteral("1.00 KB"));
    QCOMPARE(ChatRules::SizeSaid(24500), QStringLiteral("24.5 KB"));
    QCOMPARE(ChatRules::SizeSaid(123456789), QStringLiteral("123 MB"));
    QCOMPARE(ChatRules::SizeSaid(5000000000000), QStringLiteral("5000 GB"));
  }

  // Confidential tightens "public" to local only but leaves "any" as it is. An empty mode behaves
  // as public, so a confidential project with no mode set stays local.
  void privacyWords_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("confidential");
    QTest::addColumn<bool>("localOnly");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("design");
    QTest::newRow("local") << "local" << false << true << "Local only" << "local";
    QTest::newRow("any") << "any" << false << false << "Any model" << "any";
    QTest::newRow("confidential any") << "any" << true << false << "Confidential: any model" << "any";
    QTest::newRow("public") << "public" << false << false << "Cloud allowed" << "cloud-ok";
    QTest::newRow("confidential public") << "public" << true << true << "Confidential: local only" << "local";
    QTest::newRow("empty is public") << "" << true << true << "Confidential: local only" << "local";
  }

  void privacyWords() {
    QFETCH(QString, mode);
    QFETCH(bool, confidential);
    QFETCH(bool, localOnly);
    QFETCH(QString, said);
    QFETCH(QString, design);
    const ChatRules::Privacy privacy{mode, confidential};
    QCOMPARE(privacy.LocalOnly(), localOnly);
    QCOMPARE(privacy.Said(), said);
    QCOMPARE(ChatRules::DesignPrivacy(privacy), design);
  }

  void autonomyWords() {
    QCOMPARE(ChatRules::AutonomyLabels(), QStringList({"Auto", "Key gates", "Every phase"}));
    // The round trip runs over all labels, so a label added without its mode word fails here.
    for (const QString& label : ChatRules::AutonomyLabels())
      QCOMPARE(ChatRules::AutonomyLabel(ChatRules::AutonomyMode(label)), label);
    QCOMPARE(ChatRules::AutonomyMode(QStringLiteral("Key gates")), QStringLiteral("checkin"));
    // Labels and mode words are two separate sets and case matters: "Solo" is not a mode and
    // "auto" is not a label. Unknown words give empty text.
    QCOMPARE(ChatRules::AutonomyLabel(QStringLiteral("Solo")), QString());
    QCOMPARE(ChatRules::AutonomyMode(QStringLiteral("auto")), QString());
    QCOMPARE(ChatRules::DesignAutonomy(QStringLiteral("solo")), QStringLiteral("auto"));
    QCOMPARE(ChatRules::DesignAutonomy(QStringLiteral("together")), QStringLiteral("every"));
    // For the design, a missing mode falls back to the middle setting, gates.
    QCOMPARE(ChatRules::DesignAutonomy(QString()), QStringLiteral("gates"));
  }

  // An empty label marks a file that must be refused, and the last column then holds the reason
  // instead of the shown name. Just the last suffix counts, in any case, so plan.step.txt is text
  // and is shown as "plan.step".
  void filesAreClassified_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");
    const QString wrongType =
        QStringLiteral("This file type cannot be attached. Attach an image, STEP, PDF, CSV or text file.");
    QTest::newRow("suffix in capitals") << "Bracket.STEP" << "STEP" << "Bracket";
    QTest::newRow("markdown") << "notes.MD" << "Text" << "notes";
    QTest::newRow("last suffix counts") << "plan.step.txt" << "Text" << "plan.step";
    QTest::newRow("jpeg") << "photo.jpeg" << "Image" << "photo";
    QTest::newRow("archive") << "archive.tar.gz" << "" << wrongType;
    QTest::newRow("no suffix") << "README" << "" << wrongType;
  }

  void filesAreClassified() {
    QFETCH(QString, name);
    QFETCH(QString, label);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("1234");
    // Closing writes the buffered bytes out, so that Classify finds a size of 4 on the disk.
    file.close();
    ChatRules::Attachment attachment;
    // The marker shows that a refused file leaves the caller's attachment as it was.
    attachment.name = QStringLiteral("untouched");
    QString reason;
    const bool taken = ChatRules::Classify(dir.filePath(name), attachment, reason);
    QCOMPARE(taken, !label.isEmpty());
    if (!taken) {
      QCOMPARE(reason, shown);
      QCOMPARE(attachment.name, QStringLiteral("untouched"));
      return;
    }
    QVERIFY(reason.isEmpty());
    QCOMPARE(attachment.kind, 0);
    QCOMPARE(attachment.label, label);
    QCOMPARE(attachment.name, shown);
    QCOMPARE(attachment.path, dir.filePath(name));
    QCOMPARE(attachment.bytes, qint64(4));
  }

  void missingFilesAndChips() {
    QTemporaryDir dir;
    // The suffix is acceptable but this is a directory, and it is reported just like a file that
    // does not exist.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("drawings.pdf")));
    ChatRules::Attachment attachment;
    QString reason;
    QVERIFY(!ChatRules::Classify(dir.filePath(QStringLiteral("drawings.pdf")), attachment, reason));
    QCOMPARE(reason, QStringLiteral("The file was not found. Choose it again."));
    // Clearing the text keeps the next check from passing on the reason left by the first call.
    reason.clear();
    QVERIFY(!ChatRules::Classify(dir.filePath(QStringLiteral("gone.png")), attachment, reason));
    QCOMPARE(reason, QStringLiteral("The file was not found. Choose it again."));
    QFile shot(dir.filePath(QStringLiteral("shot.png")));
    QVERIFY(shot.open(QIODevice::WriteOnly));
    // Nothing was written: an empty file may still be attached, and its chip says 0 B.
    shot.close();
    QVERIFY(ChatRules::Classify(shot.fileName(), attachment, reason));
    QCOMPARE(ChatRules::ChipSaid(attachment), QStringLiteral("shot  Image  0 B"));
    attachment.bytes = 24500;
    QCOMPARE(ChatRules::ChipSaid(attachment), QStringLiteral("shot  Image  24.5 KB"));
    // SizeSaid gives no text for a negative size, and the chip then drops the gap in front of it
    // as well.
    attachment.bytes = -1;
    QCOMPARE(ChatRules::ChipSaid(attachment), QStringLiteral("shot  Image"));
  }
};

KESK_TEST(ChatRulesTest)
#include "ChatRulesTest.moc"
