/*
 * Clicks through real downloads' worth of state in two panels, the cards and the strip, that share
 * one LocalModelSetup. Buttons are found by hand id and clicked, the setup runs the engine and
 * emits Changed, and the checks read what each panel recorded in said. The slots build on each
 * other in declaration order: small must still be undownloaded in the first test, and the second
 * one downloads it. Each test that starts a run waits until VerbsRunning is 0, so that no run
 * reaches into the next.
 */
#include "KeskTest.h"

#include "assist/LocalModelSetup.h"
#include "assist/LocalModelStep.h"
#include "engine/Engine.h"
#include "engine/EngineInternal.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Every live widget of the program that carries the hand id, wherever it sits.
QList<QWidget*> LocalCardsCarrying(const QString& id) {
  // Looks through all widgets instead of the children of the page, so that a replaced card still
  // waiting for deletion is counted if it kept its id.
  QList<QWidget*> found;
  for (QWidget* widget : QApplication::allWidgets())
    if (KeskTest::HandIdOf(widget) == id) found << widget;
  return found;
}

// Gives null when no widget or more than one carries the id, so a leftover duplicate fails the
// test instead of being clicked by chance.
QPushButton* LocalCardsButton(const QString& id) {
  const QList<QWidget*> found = LocalCardsCarrying(id);
  return found.size() == 1 ? qobject_cast<QPushButton*>(found.first()) : nullptr;
}

// Keeps the order of said, which lets a caller check the order of the cards as well as their text.
QStringList LocalCardsLines(const LocalModelStep* panel, const QString& start) {
  QStringList lines;
  for (const QString& line : panel->said)
    if (line.startsWith(start)) lines << line;
  return lines;
}

}  // namespace

// The size cards over the one setup, against the stand-in engine: its report, its
// downloads (which download nothing) and a download stopped part-way.
class LocalModelStepCardsTest : public QObject {
  Q_OBJECT

 private:
  LocalModelSetup* setup = nullptr;
  // Owns the label and both panels as their parent widget; the plain pointers below must not be
  // used once it is reset. The setup is the shared instance and is not owned here.
  std::unique_ptr<QWidget> page;
  LocalModelStep* cards = nullptr;
  LocalModelStep* strip = nullptr;
  QLabel* info = nullptr;

 private slots:
  void initTestCase() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    setup = LocalModelSetup::Instance();
    page = std::make_unique<QWidget>();
    // Made before the strip, which takes it as an argument; the cards get null in its place.
    info = new QLabel(page.get());
    cards = new LocalModelStep(setup, LocalModelStep::Shape::Cards, QStringLiteral("models.local"), nullptr, page.get());
    strip = new LocalModelStep(setup, LocalModelStep::Shape::Strip, QStringLiteral("assist.local-model"), info,
                               page.get());
    // Asked after both panels exist, and awaited, so the first test finds the report already
    // drawn.
    setup->Ask();
    QTRY_COMPARE(setup->inputs.asked, LocalModelRecord::Asked::Answered);
  }

  void cleanupTestCase() {
    // Runs must end before the panels go, as an answer would otherwise arrive during or after
    // their destruction.
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
    page.reset();
  }

  void ThreeCardsInOrder() {
    // Comparing the whole list fixes the number of cards and their order, small to large, as well
    // as the texts.
    QCOMPARE(LocalCardsLines(cards, QStringLiteral("local\tcard\t")),
             (QStringList{"local\tcard\tsmall\tqwen2.5:3b\tFits, not downloaded",
                          "local\tcard\tmedium\tqwen2.5:7b\tFits, not downloaded",
                          "local\tcard\tlarge\tkesk-large\tDoes not fit"}));
    QCOMPARE(cards->said.first(), QStringLiteral("local\tollama\tOllama answers at http://127.0.0.1:11434."));
    const QList<QFrame*> frames = cards->findChildren<QFrame*>(QRegularExpression(QStringLiteral("^LocalRungCard_")));
    QCOMPARE(frames.size(), 3);
    QLabel* largeStatus = nullptr;
    // The status label is searched for by its text; the pointer stays null if no label has it, and
    // the next check stops the test before it is used.
    for (QLabel* label : cards->findChild<QFrame*>(QStringLiteral("LocalRungCard_large"))->findChildren<QLabel*>())
      if (label->text() == QLatin1String("Does not fit")) largeStatus = label;
    QVERIFY(largeStatus);
    QVERIFY(largeStatus->styleSheet().contains(QLatin1String("#8a8f98")));
    QVERIFY(!LocalCardsButton(QStringLiteral("models.local.large.set-up"))->isEnabled());
  }

  // A card's Set Up: Downloading with a bar and Stop in every panel at once, then
  // Downloaded; the redrawn cards leave no second carrier of a hand id behind.
  void SetUpFromACard() {
    // Short steps let the whole download end within the five seconds that QTRY_VERIFY waits by
    // default.
    KeskTest::Env step("KESK_STANDIN_PULL_STEP_MS", "20");
    QPushButton* setUp = LocalCardsButton(QStringLiteral("models.local.small.set-up"));
    QVERIFY(setUp);
    QSignalSpy changed(setup, &LocalModelSetup::Changed);
    // click() runs the handler before it returns, so the checks below need no waiting. The redraw
    // replaces the card, so setUp must not be used after this line; later checks look the button
    // up again.
    setUp->click();
    QCOMPARE(changed.size(), 1);
    QVERIFY(LocalCardsLines(cards, QStringLiteral("local\tcard\tsmall")).contains(
        QStringLiteral("local\tcard\tsmall\tqwen2.5:3b\tDownloading")));
    QVERIFY(cards->said.contains(QStringLiteral("local\tStop\tsmall")));
    QVERIFY(cards->findChild<QFrame*>(QStringLiteral("LocalRungCard_small"))->findChild<QProgressBar*>());
    QVERIFY(strip->said.contains(QStringLiteral("local\tstate\tpulling")));
    QVERIFY(strip->said.contains(QStringLiteral("local\tprogress\t0 of -")));
    // The old card's buttons are still waiting for deletion, without their hand ids.
    QCOMPARE(LocalCardsCarrying(QStringLiteral("models.local.small.set-up")).size(), 1);
    QCOMPARE(LocalCardsCarrying(QStringLiteral("models.local.small.stop")).size(), 1);
    // During the download the new card still has its Set Up button, hidden, just as Stop is hidden
    // once the download is done.
    QVERIFY(LocalCardsButton(QStringLiteral("models.local.small.set-up"))->isHidden());
    // Another size waits for this one.
    QCOMPARE(LocalCardsButton(QStringLiteral("models.local.medium.set-up"))->property("handWhy").toString(),
             QStringLiteral("A download of qwen2.5:3b is running. Ollama takes one at a time."));

    QTRY_VERIFY(cards->said.contains(QStringLiteral("local\tcard\tsmall\tqwen2.5:3b\tDownloaded")));
    QVERIFY(cards->said.contains(QStringLiteral("local\tcard says\tsmall\tqwen2.5:3b is downloaded and set up.")));
    QVERIFY(strip->said.contains(QStringLiteral("local\tstate\tdone")));
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
    QVERIFY(LocalCardsButton(QStringLiteral("models.local.small.stop"))->isHidden());
  }

  // Stop during a slow download: the card shows the stopped download with Set Up again.
  void StopASlowDownload() {
    // A step of a minute outlasts the test, so the download cannot finish before Stop is pressed.
    KeskTest::Env step("KESK_STANDIN_PULL_STEP_MS", "60000");
    LocalCardsButton(QStringLiteral("models.local.medium.set-up"))->click();
    // Waits for the first note from the engine, so that Stop meets a download that has really
    // begun. The button is looked up afterwards because a redraw replaces it.
    QTRY_VERIFY(cards->said.contains(QStringLiteral("local\tcard says\tmedium\tpulling manifest")));
    QPushButton* stop = LocalCardsButton(QStringLiteral("models.local.medium.stop"));
    QVERIFY(stop);
    QVERIFY(stop->isEnabled());
    stop->click();
    // Stop only requests the end; the result arrives later through the event loop, hence the wait
    // before the reason is read.
    QTRY_VERIFY(setup->inputs.ended);
    QCOMPARE(setup->inputs.end.reason, QStringLiteral("stopped"));
    QVERIFY(cards->said.contains(
        QStringLiteral("local\tcard says\tmedium\tThe download of qwen2.5:7b stopped; Set Up resumes it.")));
    QVERIFY(cards->said.contains(QStringLiteral("local\tSet Up Medium\table")));
    QVERIFY(strip->said.contains(QStringLiteral("local\tstate\tstopped")));
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
    // Check Again forgets the stopped download at once and asks afresh.
    cards->checkAgainButton->click();
    // Checked without waiting: the ended download is dropped inside the click, and the card falls
    // back to the report already held until the new answer comes.
    QVERIFY(!setup->inputs.ended);
    QVERIFY(cards->said.contains(QStringLiteral("local\tcard\tmedium\tqwen2.5:7b\tFits, not downloaded")));
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
  }
};

KESK_TEST(LocalModelStepCardsTest)
#include "LocalModelStepCardsTest.moc"
