/*
 * Presses the buttons of a ModelsPage whose commands are run by the engine programs in
 * KESK_BIN_DIR, then checks the page's texts and the log of what was run. Answers arrive through
 * the event loop, so a test acts, checks what must change at once, and then waits for
 * ModelsRunSettled before it looks at the rest. The tests share the files under KESK_HOME and the
 * process environment: init resets both, and cleanup waits for running verbs. Environment
 * variables set for a short scope steer how the engine answers the commands started within it.
 */
#include "KeskTest.h"

#include "assist/LocalModelSetup.h"
#include "assist/ModelsPage.h"
#include "assist/RouteExplainTable.h"
#include "engine/Engine.h"
#include "engine/EngineInternal.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The models page against the real stand-in engine.

namespace {

// Both halves are needed: "remaining" counts the reads still awaited, and is already 0 while a
// pressed verb has yet to finish; "busy" covers that time.
bool ModelsRunSettled(const ModelsPage& page) { return page.remaining == 0 && !page.busy; }

// The runs the stand-in logged, each as its arguments joined by blanks.
QStringList ModelsRunLogged(const QString& log) {
  // A log that can't be opened gives an empty list, the same as a log without runs.
  QFile file(QDir(qEnvironmentVariable("KESK_HOME")).filePath(log));
  QStringList runs;
  if (!file.open(QIODevice::ReadOnly)) return runs;
  // The newline that ends the last line leaves an empty piece after the split, which is skipped.
  for (const QByteArray& line : file.readAll().split('\n'))
    if (!line.isEmpty())
      runs << QJsonDocument::fromJson(line).object().value("args").toVariant().toStringList().join(u' ');
  return runs;
}

// The four reads run side by side and may be logged in any order, so this list is sorted and the
// caller sorts its own before comparing.
QStringList ModelsRunReads() {
  QStringList reads{"models --json", "route --json", "models prices --json", "route plan list --json"};
  reads.sort();
  return reads;
}

// The result of the removal is ignored, as there may be no such file yet.
void ModelsRunForget() {
  QFile::remove(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("ai-setup.json")));
}

}  // namespace

class ModelsPageRunTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { qputenv("KESK_KEYSTORE", "memory"); }

  void init() {
    // Set again before each test because NoCommandLine points the engine at an empty temporary
    // folder that is gone once it ends.
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    ModelsRunForget();
    // A value inherited from outside would change what Explain is answered.
    qunsetenv("KESK_STANDIN_EXPLAIN");
  }

  // A page may be gone while a command it started still runs. Waiting here keeps such a command
  // from working on the files that the next init removes.
  void cleanup() { QTRY_COMPARE(Engine::VerbsRunning(), 0); }

  // Add, Remove, Assign and Unassign each run one verb, say its first line and read the
  // four answers again.
  void TheChangingVerbs() {
    // Set before the page is made, so that the page's first reads are logged too.
    const KeskTest::Env log("KESK_STANDIN_RUN_LOG", "verbs.log");
    QFile::remove(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("verbs.log")));
    ModelsPage page(nullptr);
    QTRY_VERIFY(ModelsRunSettled(page));
    QCOMPARE(page.lines.value(1), QStringLiteral("No providers. Set up a local model above or add a provider below."));

    page.kindBox->setCurrentText(QStringLiteral("xai"));
    page.addButton->click();
    // No event loop has run since the click, so the page has to mark itself busy within the click.
    // The waits below rely on that: otherwise they could pass before the verb began.
    QVERIFY(page.busy);
    QCOMPARE(page.resultLabel->text(), QStringLiteral("Adding xai provider..."));
    QVERIFY(!page.addButton->isEnabled());
    QTRY_COMPARE(page.resultText, QStringLiteral("added xai"));
    QTRY_VERIFY(ModelsRunSettled(page));
    QVERIFY(page.lines.contains(QStringLiteral("  Provider\txai")));
    QStringList runs = ModelsRunLogged(QStringLiteral("verbs.log"));
    // The page's first reads come before the add, hence an index above 0. With those four at 0 to
    // 3 the add is at 4, and mid(5) has to hold the four reads once each and nothing more.
    const qsizetype added = runs.indexOf(QStringLiteral("models add xai"));
    QVERIFY(added > 0);
    QStringList after = runs.mid(added + 1);
    after.sort();
    QCOMPARE(after, ModelsRunReads());

    // Assign with blanks around the text: sent trimmed, titled trimmed.
    page.modelEdit->setText(QStringLiteral("  local/small  "));
    QVERIFY(page.assignButton->isEnabled());
    page.assignButton->click();
    QCOMPARE(page.resultLabel->text(), QStringLiteral("Assigning verifier to local/small..."));
    QTRY_COMPARE(page.resultText, QStringLiteral("verifier thinks with local/small"));
    QTRY_VERIFY(ModelsRunSettled(page));
    QVERIFY(ModelsRunLogged(QStringLiteral("verbs.log")).contains(QStringLiteral("route set verifier --model local/small")));
    QVERIFY(page.lines.contains(QStringLiteral("verifier  smart  ->  local/small by pin")));

    page.unassignButton->click();
    QTRY_COMPARE(page.resultText, QStringLiteral("verifier follows the default route"));
    QTRY_VERIFY(ModelsRunSettled(page));
    // The unpinned job may still have a line elsewhere in the page, so the search is for the start
    // of the pinned line within the joined text.
    QVERIFY(!page.lines.join(u'\n').contains(QLatin1String("verifier  smart")));

    // Remove from the card; a provider the engine does not hold fails in its words and
    // still reads everything again.
    auto* remove = page.cardsHost->findChild<QPushButton*>();
    // With xai the only provider, the first button found among the cards is its Remove; the id
    // checked next confirms it.
    QVERIFY(remove);
    QCOMPARE(KeskTest::HandIdOf(remove), QStringLiteral("models.remove.xai"));
    remove->click();
    QCOMPARE(page.resultLabel->text(), QStringLiteral("Removing xai..."));
    QTRY_COMPARE(page.resultText, QStringLiteral("removed xai"));
    QTRY_VERIFY(ModelsRunSettled(page));
    QCOMPARE(page.providers.size(), 0);
    QString why;
    // True means only that the verb was started. That the provider is unknown is found out by the
    // engine and arrives later as the result text.
    QVERIFY(page.PressRemove(QStringLiteral("nope"), why));
    QTRY_COMPARE(page.resultText, QStringLiteral("no provider called nope is registered"));
    QTRY_VERIFY(ModelsRunSettled(page));
  }

  // Explain draws the pick and its candidates; a candidate fills the model box; a
  // refused explanation hides the table and keeps the last one read.
  void ExplainDrawnThenRefused() {
    ModelsPage page(nullptr);
    QTRY_VERIFY(ModelsRunSettled(page));
    page.RunSentence({"models", "add", "openai-compat", "--id", "lab", "--endpoint", "http://127.0.0.1:8080/v1"},
                     QStringLiteral("Adding lab"));
    // The next step needs lab to be listed, so the wait asks for the provider as well as for a
    // settled page.
    QTRY_VERIFY(ModelsRunSettled(page) && page.providers.size() == 1);
    page.explainButton->click();
    QVERIFY(page.busy);
    QCOMPARE(page.explainLine->text(), QStringLiteral("Finding the model for verifier..."));
    // Explain starts no new round of reads, so waiting for "busy" is enough; "remaining" is
    // checked to be 0 further down.
    QTRY_VERIFY(!page.busy);
    QCOMPARE(page.explainLine->text(), QStringLiteral("verifier (checking an answer, task smart): lab/lab-default by default"));
    // The page is never shown, so isVisible() would be false whatever the table's state.
    // isHidden() tells whether the table itself was hidden.
    QVERIFY(!page.explainTable->isHidden());
    QCOMPARE(page.remaining, 0);
    QVERIFY(page.WhatItSays().contains(QLatin1String("\n  candidate\t>\tlab/lab-default\tlocal\t")));
    const QJsonObject kept = page.lastExplain;
    QCOMPARE(kept.value("pick").toObject().value("provider").toString(), QStringLiteral("lab"));

    auto* candidate = page.explainTable->findChild<QPushButton*>();
    QVERIFY(candidate);
    // Emptied first, so that the text found after the click can only come from the candidate.
    page.modelEdit->clear();
    QVERIFY(!page.assignButton->isEnabled());
    candidate->click();
    QCOMPARE(page.modelEdit->text(), QStringLiteral("lab/lab-default"));
    QVERIFY(page.assignButton->isEnabled());

    {
      // The variable has to stay set until the command has started, so the wait is inside the
      // scope.
      const KeskTest::Env refused("KESK_STANDIN_EXPLAIN", "refusedtext");
      page.jobBox->setCurrentText(QStringLiteral("marathon"));
      QString why;
      QVERIFY(page.PressExplain(why));
      QTRY_VERIFY(!page.busy);
    }
    QCOMPARE(page.explainLine->text(),
             QStringLiteral("marathon (a long run, task smart): lab/lab-default by default  refused: The stand-in was "
                            "told to say the pick is refused."));
    {
      // Here the command itself fails, whereas above it answered with an explanation whose pick
      // was refused. Only this case hides the table.
      const KeskTest::Env refuse("KESK_STANDIN_EXPLAIN", "refuse");
      page.explainButton->click();
      QTRY_VERIFY(!page.busy);
    }
    QCOMPARE(page.explainLine->text(),
             QStringLiteral("Model for marathon unavailable: the stand-in was told to refuse the route explanation"));
    QCOMPARE(page.explainError, QStringLiteral("the stand-in was told to refuse the route explanation"));
    QVERIFY(page.explainTable->isHidden());
    // The explanation kept is the one for marathon, not the earlier one for verifier: an answer
    // with a refused pick is stored, a failed command leaves it alone.
    QCOMPARE(page.lastExplain.value("pick").toObject().value("callsite").toString(), QStringLiteral("marathon"));
    QVERIFY(!page.WhatItSays().contains(QLatin1String("\n  candidate")));
    QCOMPARE(page.remaining, 0);
  }

  // A model just set up makes the page read everything again.
  void RegisteredAsksAgain() {
    ModelsPage page(nullptr);
    QTRY_VERIFY(ModelsRunSettled(page));
    const int before = page.round;
    emit LocalModelSetup::Instance()->Registered(QStringLiteral("ollama"));
    // Checked without waiting: the new round has to start while the signal is being emitted, with
    // all four reads counted as awaited.
    QCOMPARE(page.round, before + 1);
    QCOMPARE(page.remaining, 4);
    QTRY_VERIFY(ModelsRunSettled(page));
  }

  // Two rounds of reads overlapping: the first round's late answer is neither read nor
  // counted, so the page settles once, on the second round's answers.
  void OverlappingRoundsSettleOnTheLatest() {
    const QString gate = QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("models-gate"));
    // A gate left by an earlier run would let the read through at once, and an old ".held" would
    // end the wait below too early.
    QFile::remove(gate);
    QFile::remove(gate + QStringLiteral(".held"));
    std::unique_ptr<ModelsPage> page;
    {
      // The variable is set only while the page is made, so the first round's models read is held
      // and the second round's is not.
      const KeskTest::Env hold("KESK_STANDIN_MODELS_HOLD", "models-gate");
      page = std::make_unique<ModelsPage>(nullptr);
    }
    QTRY_VERIFY(QFile::exists(gate + QStringLiteral(".held")));
    // Three of the four answers are in and the held one is missing, so the first round is still
    // open when the verb starts the second.
    QTRY_COMPARE(page->remaining, 1);
    page->RunSentence({"models", "add", "xai"}, QStringLiteral("Adding xai provider"));
    QTRY_VERIFY(ModelsRunSettled(*page));
    QCOMPARE(page->providers.size(), 1);
    // The first round's providers answer, read before xai was added, comes last.
    QFile open(gate);
    // Creating the file is what releases the held read; its content does not matter.
    QVERIFY(open.open(QIODevice::WriteOnly));
    open.close();
    // With no verb running the late answer has been delivered. Had it been counted, "remaining"
    // would have gone from 0 to -1; had it been read, the list would have gone from one provider
    // back to none.
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
    QCOMPARE(page->remaining, 0);
    QCOMPARE(page->providers.size(), 1);
    QVERIFY(page->WhatItSays().startsWith(QLatin1String("settled: yes\n")));
    QVERIFY(page->lines.first().startsWith(QLatin1String("1 provider   ")));
  }

  // Without the command line every read still counts down, to the reasons.
  void NoCommandLine() {
    // A folder without the engine's program makes each command fail before it starts.
    QTemporaryDir empty;
    Engine::Internal::SetProgramFolder(empty.path());
    ModelsPage page(nullptr);
    QTRY_VERIFY(ModelsRunSettled(page));
    QVERIFY(!page.providersError.isEmpty());
    QCOMPARE(page.routesError, page.providersError);
    QCOMPARE(page.pricesError, page.providersError);
    QCOMPARE(page.plansError, page.providersError);
    const QString reason = page.providersError;
    // With the four reads failed there are four reasons and no summary line of counts, which would
    // claim numbers nobody read.
    QCOMPARE(page.lines, (QStringList{"Providers unavailable: " + reason, "Job routing unavailable: " + reason,
                                      "Prices unavailable: " + reason, "Plans unavailable: " + reason}));
    QVERIFY(page.WhatItSays().endsWith(QLatin1String(
        "Explain is greyed: Kesk command line not found. Reinstall Kesk.")));
  }
};

KESK_TEST(ModelsPageRunTest)
#include "ModelsPageRunTest.moc"
