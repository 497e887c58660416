#include "KeskTest.h"

#include "AiModelsTestKit.h"
#include "assist/AiModelsPage.h"
#include "assistrecords/LocalModelRecord.h"
#include "assist/LocalModelSetup.h"
#include "common/Preferences.h"
#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "engine/KeyStore.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using AiModelsTestKit::Control;
using AiModelsTestKit::Read;

namespace {

QString AiPageText(const QString& id) {
  QLabel* label = Control<QLabel>(id);
  return label ? label->text() : QStringLiteral("<no %1>").arg(id);
}

void AiPagePress(const QString& id) {
  QPushButton* button = Control<QPushButton>(id);
  QVERIFY2(button, qPrintable(id));
  QVERIFY2(button->isEnabled(), qPrintable(id));
  button->click();
}

// The lines of the page about rows of one section.
QStringList AiPageRowLines(const AiModelsPage& page, const QString& part) {
  QStringList lines;
  for (const QString& line : page.WhatItSays())
    if (line.startsWith(part + QStringLiteral("  "))) lines << line;
  return lines;
}

QString AiPageRowLine(const AiModelsPage& page, const QString& start) {
  for (const QString& line : page.WhatItSays())
    if (line.startsWith(start)) return line;
  return QString();
}

const char* const kAiPageFirstSteps =
    "1. Install Ollama, a free program that runs AI models on this computer (Install Ollama opens its download page). "
    "2. Press Set Up Small (about 1.8 GB download).";

}  // namespace

class AiModelsPageTest : public QObject {
  Q_OBJECT

  QTemporaryDir tools;

 private slots:
  void initTestCase() {
    qputenv("KESK_KEYSTORE", "memory");
    // The page's figures are checked against a fixed computer, not this one.
    qputenv("KESK_STANDIN_MACHINE", "fixed");
    // One subscription tool on PATH, so that its row can be added.
    QFile claude(tools.filePath(QStringLiteral("claude")));
    QVERIFY(claude.open(QIODevice::WriteOnly));
    claude.write("#!/bin/sh\nexit 0\n");
    claude.close();
    claude.setPermissions(claude.permissions() | QFileDevice::ExeOwner);
    qputenv("PATH", (tools.path() + QStringLiteral(":") + qEnvironmentVariable("PATH")).toUtf8());
  }

  void init() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    QFile::remove(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("ai-setup.json")));
    AiModelsPage::SetProject(QString());
    Preferences::The()->SetAiPrivacy(QStringLiteral("local"), QString());
    qputenv("KESK_STANDIN_OLLAMA", "running");
    qunsetenv("KESK_STANDIN_ROUTE_REFUSE");
    qputenv("KESK_STANDIN_PULL_STEP_MS", "50");
  }

  void cleanup() {
    // A download left running would carry over into the next test.
    QString why;
    LocalModelSetup::Instance()->Stop(why);
    QTRY_VERIFY(!LocalModelSetup::Instance()->inputs.pulling);
  }

  void BeforeTheFirstReadOnlyPrivacy() {
    AiModelsPage page(nullptr);
    QCOMPARE(page.WhatItSays(), (QStringList{"privacy\tlocal", ""}));
  }

  // The page as the stand-in's first answers draw it.
  void FirstReadDrawsEverySource() {
    AiModelsPage page(nullptr);
    page.Refresh();
    QCOMPARE(AiPageText("ai-models.state"), QStringLiteral("Reading models..."));
    QTRY_VERIFY(Read(page));
    QCOMPARE(page.failures, QStringList());
    QVERIFY(Control<QLabel>("ai-models.state")->isHidden());
    const QString standIn = QStringLiteral(" - Base model until Kesk's trained model is published");
    QCOMPARE(page.WhatItSays(),
             (QStringList{
                 "privacy\tlocal", "This computer: 16.0 GB memory, Stand-in graphics 8.0 GB, 100.0 GB free disk",
                 "tier\tSmall\tqwen2.5:3b" + standIn + "\t1.8 GB\t3.7 GB\tFits this computer\tNot downloaded\tNot measured",
                 "tier\tMedium\tqwen2.5:7b" + standIn + "\t4.4 GB\t7.5 GB\tRuns slowly\tNot downloaded\tNot measured",
                 "tier\tLarge\tkesk-large\t18.6 GB\t44.7 GB\tDoes not fit\tNot downloaded\tNot measured",
                 "free  OpenRouter free models  Not added. Needs an OpenRouter key.  used for -  Add greyed: Press Set "
                 "Key and paste an OpenRouter key; Kesk then adds the free models.  Set Key then: kesk models add "
                 "openrouter --free",
                 "tool  Claude Code  Installed | No plan declared. Set one in AI Setup.  used for -  Add: kesk models add "
                 "claude-code",
                 "tool  Codex  Not installed  used for -  Add greyed: Install Codex and sign in first; Kesk runs it on "
                 "your own sign-in.",
                 "tool  Gemini CLI  Not installed  used for -  Add greyed: Install Gemini CLI and sign in first; Kesk "
                 "runs it on your own sign-in.",
                 "local  This computer  No models downloaded.  used for -  Add greyed: Set up a model size in the table "
                 "above first.",
                 "api  Anthropic  No key  used for -  Add greyed: Press Set Key and paste your key; Kesk then adds it.  "
                 "Set Key then: kesk models add anthropic --key ANTHROPIC_API_KEY",
                 "api  OpenAI  No key  used for -  Add greyed: Press Set Key and paste your key; Kesk then adds it.  Set "
                 "Key then: kesk models add openai --key OPENAI_API_KEY",
                 "api  OpenRouter  No key  used for -  Add greyed: Press Set Key and paste your key; Kesk then adds it.  "
                 "Set Key then: kesk models add openrouter --key OPENROUTER_API_KEY"}));
    // With privacy on this computer, the sections that send prompts away say so; the
    // downloaded models' does not.
    const QString note = QStringLiteral(" Not used for Assist while Privacy is This computer only.");
    QVERIFY(AiPageText("ai-models.api.says").endsWith(note));
    QVERIFY(AiPageText("ai-models.free.says").endsWith(note));
    QVERIFY(AiPageText("ai-models.tool.says").endsWith(note));
    QCOMPARE(AiPageText("ai-models.local.says"),
             QStringLiteral("Models Ollama holds on this computer or on your own server."));
    QCOMPARE(AiPageText("ai-models.api.says"),
             "Paid models on your own account. Prompts are sent to that company. Keys are kept for this session." + note);
    // A row that waits for a key shows no Add and no why line; one that cannot be added
    // shows a greyed Add with its reason.
    QVERIFY(Control<QPushButton>("ai-models.free-pool.add")->isHidden());
    QVERIFY(Control<QLabel>("ai-models.free-pool.why")->isHidden());
    QPushButton* codex = Control<QPushButton>("ai-models.tool-codex.add");
    QVERIFY(!codex->isHidden() && !codex->isEnabled());
    QCOMPARE(codex->property("handWhy").toString(),
             QStringLiteral("Install Codex and sign in first; Kesk runs it on your own sign-in."));
    QCOMPARE(AiPageText("ai-models.tool-codex.why"), codex->property("handWhy").toString());
  }

  // A second press while the reads run starts nothing: six reads and the report, once.
  void RefreshTwiceReadsOnce() {
    KeskTest::Env log("KESK_STANDIN_RUN_LOG", "runs.log");
    AiModelsPage page(nullptr);
    page.Refresh();
    page.Refresh();
    QTRY_VERIFY(Read(page));
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
    QCOMPARE(page.answered, 6);
    QFile file(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("runs.log")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList runs;
    for (const QByteArray& line : file.readAll().split('\n')) {
      if (line.isEmpty()) continue;
      QStringList args;
      for (const QJsonValue& arg : QJsonDocument::fromJson(line).object().value("args").toArray()) args << arg.toString();
      runs << args.join(' ');
    }
    runs.sort();
    QCOMPARE(runs, (QStringList{"models --json", "models budget --json", "models free --json", "models local --json",
                                "models survey --json", "models tiers --json", "route --json"}));
  }

  // A failed read leaves the last good answer in place and says why.
  void AFailedReadKeepsTheLastAnswer() {
    QVERIFY(Engine::Run({"route", "set", "ask", "--model", "anthropic"}, 30000).exitCode == 0);
    AiModelsPage page(nullptr);
    page.Refresh();
    QTRY_VERIFY(Read(page));
    const QJsonArray routes = page.routesReply;
    QCOMPARE(routes.size(), 1);
    KeskTest::Env refuse("KESK_STANDIN_ROUTE_REFUSE", "the routes are locked");
    page.Refresh();
    QTRY_VERIFY(Read(page));
    QCOMPARE(AiPageText("ai-models.state"),
             QStringLiteral("Some sources could not be read: route: the routes are locked"));
    QVERIFY(!Control<QLabel>("ai-models.state")->isHidden());
    QCOMPARE(page.routesReply, routes);
  }

  // Refresh while a report asked before is still on its way: the page ends on the state
  // as it is when Refresh was pressed, not on the older report.
  void RefreshAfterAnOlderAskShowsTheStateNow() {
    LocalModelSetup* setup = LocalModelSetup::Instance();
    setup->Ask();
    qputenv("KESK_STANDIN_OLLAMA", "stopped");
    AiModelsPage page(nullptr);
    page.Refresh();
    QTRY_VERIFY(Read(page));
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
    QCOMPARE(setup->inputs.report.ollamaAnswering, false);
  }

  void OllamaNote_data() {
    QTest::addColumn<QByteArray>("ollama");
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("install");
    QTest::newRow("answering") << QByteArray() << QString() << false;
    QTest::newRow("installed, not running on Linux")
        << QByteArray("stopped")
        << "Ollama is installed but not running. Start it with ollama serve, then press Refresh." << false;
    QTest::newRow("not installed") << QByteArray("absent") << kAiPageFirstSteps << true;
  }

  void OllamaNote() {
    QFETCH(QByteArray, ollama);
    QFETCH(QString, note);
    QFETCH(bool, install);
    qputenv("KESK_STANDIN_OLLAMA", ollama);
    AiModelsPage page(nullptr);
    page.Refresh();
    QTRY_VERIFY(Read(page));
    QTRY_COMPARE(LocalModelSetup::Instance()->inputs.report.ollamaAnswering, ollama.isEmpty());
    QStringList expected;
    if (!note.isEmpty()) expected << "ollama\t" + note;
    if (install) expected << QStringLiteral("Install Ollama\table");
    QStringList said;
    for (const QString& line : page.WhatItSays())
      if (line.startsWith(QLatin1String("ollama\t")) || line.startsWith(QLatin1String("Install Ollama"))) said << line;
    QCOMPARE(said, expected);
    QCOMPARE(Control<QLabel>("ai-models.ollama")->parentWidget()->isHidden(), note.isEmpty());
    // The person reads each numbered step on a line of its own.
    QCOMPARE(Control<QLabel>("ai-models.ollama")->text().count(QLatin1Char('\n')), install ? 1 : 0);
    // Set Up waits for Ollama; Use for Assist waits for the download.
    QPushButton* setUp = Control<QPushButton>("ai-models.tiers.small.install");
    QCOMPARE(setUp->isEnabled(), ollama.isEmpty());
    if (!ollama.isEmpty())
      QCOMPARE(setUp->property("handWhy").toString(),
               QStringLiteral("Ollama is not running. Install or open Ollama first."));
    QPushButton* use = Control<QPushButton>("ai-models.tiers.small.use");
    QVERIFY(!use->isEnabled());
    QCOMPARE(use->property("handWhy").toString(),
             QStringLiteral("qwen2.5:3b is not downloaded yet. Press Set Up Small... first."));
  }

  void SizeRefusals() {
    AiModelsPage page(nullptr);
    page.Refresh();
    QTRY_VERIFY(Read(page));
    QPushButton* large = Control<QPushButton>("ai-models.tiers.large.install");
    QCOMPARE(large->property("handWhy").toString(), QStringLiteral("No download is published for this size yet."));
    QPushButton* use = Control<QPushButton>("ai-models.tiers.large.use");
    QVERIFY(!use->isEnabled());
    QCOMPARE(use->toolTip(), QStringLiteral("Needs more memory than this computer has."));
    QCOMPARE(Control<QLabel>("ai-models.tiers.large.fit")->toolTip(), use->toolTip());
    QCOMPARE(Control<QLabel>("ai-models.tiers.medium.fit")->toolTip(),
             QStringLiteral("Runs on the processor with 16 GB of memory."));
    QCOMPARE(AiPageText("ai-models.tiers.stand-in"),
             QStringLiteral("Small and Medium: Base model until Kesk's trained model is published."));
  }

  // A key goes to the key store only; saving it adds the source it was waiting for.
  void KeySavedAddsTheFreePool() {
    AiModelsPage page(nullptr);
    page.show();
    page.Refresh();
    QTRY_VERIFY(Read(page));
    QCOMPARE(Control<QPushButton>("ai-models.free-pool.key")->text(), QStringLiteral("Set Key..."));
    AiPagePress("ai-models.free-pool.key");
    QTRY_VERIFY(Control<QDialog>("ai-models.free-pool.key-dialog"));
    QDialog* dialog = Control<QDialog>("ai-models.free-pool.key-dialog");
    QCOMPARE(dialog->windowTitle(), QStringLiteral("OpenRouter API Key"));
    auto* field = Control<QLineEdit>("ai-models.free-pool.key-dialog.field");
    auto* save = Control<QPushButton>("ai-models.free-pool.key-dialog.save");
    QCOMPARE(field->echoMode(), QLineEdit::Password);
    QVERIFY(!save->isEnabled());
    QCOMPARE(save->property("handWhy").toString(), QStringLiteral("Paste the key first."));
    QVERIFY(!Control<QPushButton>("ai-models.free-pool.key-dialog.remove"));
    // Blanks only: the store refuses, the dialog stays with an empty field.
    field->setText(QStringLiteral("   "));
    QVERIFY(save->isEnabled() && !save->property("handWhy").isValid());
    save->click();
    QCOMPARE(AiPageText("ai-models.free-pool.key-dialog.refused"), QStringLiteral("Paste the key first."));
    QCOMPARE(field->text(), QString());
    QVERIFY(dialog->isVisible());
    field->setText(QStringLiteral("sk-or-12345678"));
    save->click();
    QCOMPARE(field->text(), QString());
    QVERIFY(KeyStore::Has(QStringLiteral("OPENROUTER_API_KEY")));
    QCOMPARE(page.said.value("free-pool"), QStringLiteral("Key saved. Adding..."));
    QTRY_COMPARE(page.said.value("free-pool"), QStringLiteral("Key saved and added."));
    QTRY_VERIFY(Read(page));
    QCOMPARE(AiPageRowLines(page, "free"),
             QStringList{"free  OpenRouter free models  2 models, OpenRouter key set  used for off  Add: kesk models add "
                         "openrouter --free"});
    QCOMPARE(AiPageText("ai-models.free-pool.said"), QStringLiteral("Key saved and added."));
    QVERIFY(!page.WhatItSays().join('\n').contains(QLatin1String("sk-or-12345678")));
    // The API row of the same key now shows the key as saved, and its dialog can remove it.
    QCOMPARE(AiPageRowLine(page, "api  OpenRouter  "),
             QStringLiteral("api  OpenRouter  Key saved for this session  used for -  Add: kesk models add openrouter "
                            "--key OPENROUTER_API_KEY"));
    QCOMPARE(Control<QPushButton>("ai-models.api-openrouter.key")->text(), QStringLiteral("Change Key..."));
    AiPagePress("ai-models.api-openrouter.key");
    QTRY_VERIFY(Control<QPushButton>("ai-models.api-openrouter.key-dialog.remove"));
    Control<QPushButton>("ai-models.api-openrouter.key-dialog.remove")->click();
    QVERIFY(!KeyStore::Has(QStringLiteral("OPENROUTER_API_KEY")));
    QCOMPARE(page.said.value("api-openrouter"), QStringLiteral("Key removed."));
    QTRY_VERIFY(Read(page));
  }

  // Test and Use for on an added source, and what Privacy says of it.
  void TestAndUseFor() {
    AiModelsPage page(nullptr);
    page.Refresh();
    QTRY_VERIFY(Read(page));
    AiPagePress("ai-models.tool-claude-code.add");
    QCOMPARE(page.said.value("tool-claude-code"), QStringLiteral("Adding..."));
    QTRY_COMPARE(page.said.value("tool-claude-code"), QStringLiteral("ok: added claude-code"));
    QTRY_VERIFY(Read(page));
    // Added, with nothing more to run now: no Add button.
    QVERIFY(Control<QPushButton>("ai-models.tool-claude-code.add")->isHidden());

    AiPagePress("ai-models.tool-claude-code.test");
    QCOMPARE(AiPageText("ai-models.tool-claude-code.said"), QStringLiteral("Testing..."));
    QTRY_COMPARE(page.said.value("tool-claude-code"), QStringLiteral("ok: ok"));
    QVERIFY(!page.refreshing);

    QComboBox* use = Control<QComboBox>("ai-models.tool-claude-code.used-for");
    QCOMPARE(use->currentData().toString(), QStringLiteral("off"));
    emit use->activated(1);
    QCOMPARE(page.said.value("tool-claude-code"), QStringLiteral("Setting what it is used for..."));
    QTRY_COMPARE(page.said.value("tool-claude-code"), QStringLiteral("ok: the engine's jobs are pinned"));
    QTRY_VERIFY(Read(page));
    QCOMPARE(AiPageRowLine(page, "tool  Claude Code"),
             QStringLiteral("tool  Claude Code  Installed | No plan declared. Set one in AI Setup.  used for thinking"));
    QCOMPARE(AiPageText("ai-models.tool-claude-code.leaves"),
             QStringLiteral("Set for checking and long runs, but refused while Privacy is This computer only. Pick a "
                            "local model for it or change Privacy."));
    // Night runs instead: the thinking sites are let go.
    emit Control<QComboBox>("ai-models.tool-claude-code.used-for")->activated(2);
    QTRY_COMPARE(page.said.value("tool-claude-code"), QStringLiteral("ok: the engine's jobs are pinned"));
    QTRY_VERIFY(Read(page));
    QCOMPARE(page.routesReply.size(), 2);
    QVERIFY(AiPageRowLine(page, "tool  Claude Code").contains(QLatin1String("used for volume")));
  }

  // A source's Use for changes only the jobs routed to it: a job another model holds
  // keeps its route whatever this source is set to.
  void UseForLeavesOtherModelsJobs_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<int>("then");
    QTest::addColumn<QStringList>("routes");
    QTest::newRow("not used") << 1 << "ask" << 0 << QStringList{"ask=anthropic"};
    QTest::newRow("checking instead of night runs")
        << 2 << "ask" << 1 << QStringList{"ask=anthropic", "marathon=claude-code", "verifier=claude-code"};
  }

  void UseForLeavesOtherModelsJobs() {
    QFETCH(int, first);
    QFETCH(QString, taken);
    QFETCH(int, then);
    QFETCH(QStringList, routes);
    AiModelsPage page(nullptr);
    page.Refresh();
    QTRY_VERIFY(Read(page));
    AiPagePress("ai-models.tool-claude-code.add");
    QTRY_COMPARE(page.said.value("tool-claude-code"), QStringLiteral("ok: added claude-code"));
    QTRY_VERIFY(Read(page));
    emit Control<QComboBox>("ai-models.tool-claude-code.used-for")->activated(first);
    QTRY_COMPARE(page.said.value("tool-claude-code"), QStringLiteral("ok: the engine's jobs are pinned"));
    QTRY_VERIFY(Read(page));
    // Another model takes one job over, as the models page or a terminal would.
    QCOMPARE(Engine::Run({"route", "set", taken, "--model", "anthropic"}, 30000).exitCode, 0);
    page.Refresh();
    QTRY_VERIFY(Read(page));
    emit Control<QComboBox>("ai-models.tool-claude-code.used-for")->activated(then);
    QTRY_COMPARE(page.said.value("tool-claude-code"), QStringLiteral("ok: the engine's jobs are pinned"));
    QTRY_VERIFY(Read(page));
    QStringList kept;
    for (const QJsonValue& value : page.routesReply) {
      const QJsonObject route = value.toObject();
      const QString model = route.value("model").toString();
      kept << route.value("callsite").toString() + "=" + route.value("provider").toString() +
                  (model.isEmpty() ? QString() : "/" + model);
    }
    kept.sort();
    QCOMPARE(kept, routes);
  }

  // A failing verb says so under its row, in the engine's words.
  void AFailingVerbSaysWhy() {
    AiModelsPage page(nullptr);
    page.RunVerb(QStringLiteral("api-lab"), {"models", "add", "openai-compat"}, QStringLiteral("Adding"), false,
                 QString());
    QTRY_COMPARE(page.said.value("api-lab"), QStringLiteral("failed: models add openai-compat takes --id and --endpoint"));
  }

  // Acted on again before the first command answered, a row shows the newer outcome.
  void TheLatestCommandOfARowWins() {
    AiModelsPage page(nullptr);
    {
      KeskTest::Env late("KESK_STANDIN_RUN_SLEEP_MS", "1500");
      page.RunVerb(QStringLiteral("api-lab"), {"models", "add", "openai-compat"}, QStringLiteral("Adding"), false,
                   QString());
    }
    page.RunVerb(QStringLiteral("api-lab"), {"models", "use", "small"}, QStringLiteral("Setting"), false, QString());
    QTRY_COMPARE(page.said.value("api-lab"), QStringLiteral("ok: Assist uses qwen2.5:3b"));
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
    QCOMPARE(page.said.value("api-lab"), QStringLiteral("ok: Assist uses qwen2.5:3b"));
  }

  // Set up a size, follow its download, then remove it.
  void SetUpFollowAndRemove() {
    qputenv("KESK_STANDIN_PULL_STEP_MS", "150");
    AiModelsPage page(nullptr);
    page.show();
    page.Refresh();
    QTRY_VERIFY(Read(page));
    // A size that is not on this computer cannot answer for Assist yet.
    QVERIFY(!Control<QPushButton>("ai-models.tiers.small.use")->isEnabled());
    QCOMPARE(Control<QPushButton>("ai-models.tiers.small.use")->toolTip(),
             QStringLiteral("qwen2.5:3b is not downloaded yet. Press Set Up Small... first."));
    AiPagePress("ai-models.tiers.small.install");
    QTRY_VERIFY(Control<QDialog>("ai-models.tiers.small.install-dialog"));
    QCOMPARE(Control<QDialog>("ai-models.tiers.small.install-dialog")->windowTitle(), QStringLiteral("Set Up Small"));
    Control<QPushButton>("ai-models.tiers.small.install-dialog.download")->click();
    QTRY_VERIFY(Control<QProgressBar>("ai-models.tiers.small.progress") &&
                !Control<QProgressBar>("ai-models.tiers.small.progress")->isHidden());
    // Some line of the download, in decimal gigabytes; minutes left never read below 1.
    const QRegularExpression progress(QStringLiteral("^[0-9.]+ GB of 1\\.90 GB, 25\\.0 MB/s, 1 min left$"));
    QTRY_VERIFY(progress.match(AiPageText("ai-models.tiers.small.progress-text")).hasMatch());
    QVERIFY(!Control<QPushButton>("ai-models.tiers.medium.install")->isEnabled());
    QTRY_COMPARE(page.said.value("tier-small"), QStringLiteral("Downloaded and set up."));
    QTRY_VERIFY(Read(page) && page.tiers.size() == 3 && page.tiers[0].installed);
    QVERIFY(Control<QPushButton>("ai-models.tiers.small.install")->isHidden());
    QTRY_VERIFY(Control<QPushButton>("ai-models.tiers.small.use") &&
                Control<QPushButton>("ai-models.tiers.small.use")->isEnabled());
    QVERIFY(!Control<QPushButton>("ai-models.tiers.small.use")->property("handWhy").isValid());
    QCOMPARE(AiPageRowLines(page, "local"),
             QStringList{"local  qwen2.5:3b  This computer: 1.900 GB, general  used for off"});

    AiPagePress("ai-models.tiers.small.remove");
    QTRY_VERIFY(Control<QDialog>("ai-models.tiers.small.remove-dialog"));
    QDialog* remove = Control<QDialog>("ai-models.tiers.small.remove-dialog");
    QCOMPARE(remove->windowTitle(), QStringLiteral("Remove Small"));
    QCOMPARE(remove->findChild<QLabel*>()->text(), QStringLiteral("Remove qwen2.5:3b (1.8 GB) from this computer?"));
    Control<QPushButton>("ai-models.tiers.small.remove-dialog.remove")->click();
    QTRY_VERIFY(Read(page) && !page.tiers[0].installed);
    // The end of the download is not said again over what came after it.
    QCOMPARE(page.said.value("tier-small"), QStringLiteral("Removed."));
    emit LocalModelSetup::Instance()->Changed();
    QCOMPARE(page.said.value("tier-small"), QStringLiteral("Removed."));
  }

  void CancelStopsTheDownload() {
    qputenv("KESK_STANDIN_PULL_STEP_MS", "20000");
    AiModelsPage page(nullptr);
    page.show();
    page.Refresh();
    QTRY_VERIFY(Read(page));
    AiPagePress("ai-models.tiers.medium.install");
    QTRY_VERIFY(Control<QPushButton>("ai-models.tiers.medium.install-dialog.download"));
    Control<QPushButton>("ai-models.tiers.medium.install-dialog.download")->click();
    QTRY_VERIFY(Control<QPushButton>("ai-models.tiers.medium.cancel") &&
                !Control<QPushButton>("ai-models.tiers.medium.cancel")->isHidden());
    QCOMPARE(AiPageText("ai-models.tiers.medium.progress-text"), QStringLiteral("Starting download"));
    // Cancelled once the engine is under way, so that its last line says it stopped.
    QTRY_COMPARE(LocalModelSetup::Instance()->inputs.stepNote, QStringLiteral("pulling manifest"));
    QCOMPARE(Control<QPushButton>("ai-models.tiers.small.install")->property("handWhy").toString(),
             QStringLiteral("A download is running. Wait for it or cancel it."));
    Control<QPushButton>("ai-models.tiers.medium.cancel")->click();
    QTRY_COMPARE(page.said.value("tier-medium"), QStringLiteral("Download canceled. Set Up resumes it."));
    QTRY_VERIFY(Read(page));
    QVERIFY(!page.tiers[1].installed);
  }

  void Privacy_data() {
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("label");
    QTest::newRow("no project: the default") << QString() << "Where prompts may go";
    QTest::newRow("a project of its own") << "/work/a-project" << "This project";
  }

  void Privacy() {
    QFETCH(QString, project);
    QFETCH(QString, label);
    AiModelsPage::SetProject(project);
    AiModelsPage page(nullptr);
    QComboBox* chooser = Control<QComboBox>("ai-models.privacy");
    QVERIFY(page.findChild<QLabel*>() != nullptr);
    bool labelled = false;
    for (QLabel* l : page.findChildren<QLabel*>()) labelled = labelled || l->text() == label;
    QVERIFY(labelled);
    QCOMPARE(chooser->currentText(), QStringLiteral("This computer only"));
    emit chooser->activated(2);
    QCOMPARE(Preferences::The()->AiPrivacy(project), QStringLiteral("any"));
    QCOMPARE(Preferences::The()->AiPrivacy(QString()), project.isEmpty() ? QStringLiteral("any") : QStringLiteral("local"));
    QTRY_COMPARE(AiPageText("ai-models.privacy.says"),
                 QStringLiteral("Assist may send prompts to the cloud sources below, for confidential projects too."));
    QCOMPARE(page.WhatItSays().first(), QStringLiteral("privacy\tany"));
    QCOMPARE(Control<QComboBox>("ai-models.privacy")->currentText(), QStringLiteral("Cloud for every project"));
  }

  // The controls of an emptied section lose their hand ids before they are gone.
  void ClearTakesHandIdsAtOnce() {
    AiModelsPage page(nullptr);
    QPointer<QComboBox> old = Control<QComboBox>("ai-models.privacy");
    QVERIFY(old);
    page.DrawPrivacy();
    QVERIFY(old);
    QVERIFY(!old->property("handId").isValid());
    QVERIFY(Control<QComboBox>("ai-models.privacy") != old.data());
    QTRY_VERIFY(old.isNull());
  }
};

KESK_TEST(AiModelsPageTest)
#include "AiModelsPageTest.moc"
