/*
 * Drives the three shapes of the local model panel with hand-made inputs and checks what they
 * write and show, without asking a real engine or starting a browser. Panels of the three shapes
 * hang on one shared setup. A test stores inputs in that setup and emits its change signal, and
 * the panels then redraw and record their text as tab-separated lines in said. The table test
 * compares those lines, and the other tests look at what the lines leave out: colours, tooltips,
 * button order, presses and opened pages. The setup outlives a test while the panels don't, so its
 * inputs are reset before new panels are built.
 */
#include "KeskTest.h"
#include "LocalModelTestKit.h"

#include "assist/LocalModelSetup.h"
#include "assist/LocalModelStep.h"
#include "common/EngineWords.h"

#include <QDesktopServices>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

using LocalModelRecord::Asked;
using LocalModelRecord::Inputs;
using Shape = LocalModelStep::Shape;


namespace {

LocalModelRecord::Rung LocalStepRung(const char* tier, const char* letter, const char* model, bool fits) {
  LocalModelRecord::Rung rung;
  rung.tier = QString::fromUtf8(tier);
  rung.letter = QString::fromUtf8(letter);
  rung.model = QString::fromUtf8(model);
  // Both flags follow the one argument, so a rung made here has both or neither. The rows below
  // read that as "Fits, not downloaded" or "Does not fit".
  rung.holds = fits;
  rung.fits = fits;
  // 2 * 1024^3 bytes, which the panels write as "about 2.0 GB". The tests that build the first
  // steps pass the same number to FirstSteps, so change them together or their texts no longer
  // match.
  rung.diskBytes = 2147483648.0;
  return rung;
}

// A computer on which Ollama runs and the small size of two can be set up.
Inputs LocalStepRunning() {
  Inputs inputs;
  inputs.asked = Asked::Answered;
  LocalModelRecord::Report& report = inputs.report;
  report.platform = QStringLiteral("linux");
  report.arch = QStringLiteral("x86_64");
  report.memoryBytes = 16 * 1073741824.0;
  report.memoryKind = QStringLiteral("shared");
  // Disk space is given here in decimal and shown in units of 1024^3: 100e9 / 1073741824 is 93.13,
  // hence "93.1 GB free" in the rows.
  report.freeDiskBytes = 100e9;
  report.ollamaAnswering = true;
  report.ollamaVersion = QStringLiteral("0.5.1");
  report.ollamaEndpoint = QStringLiteral("http://127.0.0.1:11434");
  report.ollamaPath = QStringLiteral("/usr/bin/ollama");
  // The second model name holds angle brackets on purpose. The recorded lines must keep them as
  // they are, while the card title, which is rich text, must escape them.
  report.rungs = {LocalStepRung("small", "S", "m-s", true), LocalStepRung("large", "L", "m<l>", false)};
  // The position of a sentence decides where it appears. Entry 1 speaks of Ollama, entries 2 and 3
  // belong to the rungs in their order, and the last one is the summary shown in the ready state.
  // Entry 0 turns up in no expected line, so "zero" would give away an index that is off by one.
  // Adding a rung means adding its sentence before the summary.
  report.says = {"zero", "Ollama answers.", "Small fits.", "Large needs 48 GB.", "The small size fits best."};
  report.setUpTier = QStringLiteral("small");
  return inputs;
}

// Takes the inputs by value, so the change lands on a copy and the base can serve further rows.
// The rows build on one another this way: running gives pulling, and pulling gives stopped.
Inputs LocalStepWith(Inputs inputs, const std::function<void(Inputs&)>& change) {
  change(inputs);
  return inputs;
}

LocalModelRecord::Event LocalStepEvent(const char* kind, const char* reason, const char* say) {
  LocalModelRecord::Event event;
  event.event = QString::fromUtf8(kind);
  event.reason = QString::fromUtf8(reason);
  event.say = QString::fromUtf8(say);
  return event;
}

// Finds a button by its hand id rather than its label, or gives nullptr when the panel has none.
// Look it up again after a Show instead of keeping the pointer, so that a test doesn't depend on a
// card's button surviving the redraw.
QPushButton* LocalStepButton(QWidget* panel, const char* id) {
  for (auto* button : panel->findChildren<QPushButton*>())
    if (KeskTest::HandIdOf(button) == QLatin1String(id)) return button;
  return nullptr;
}

// Catches what the window hands the desktop's opener, so that no browser starts.
class LocalStepOpener : public QObject {
  Q_OBJECT

 public:
  // Keeps the addresses in the order they came, repeats included, so that two clicks on the same
  // page count as two.
  QList<QUrl> opened;

 public slots:
  // Has to stay a slot with this name and argument: QDesktopServices finds it at run time by the
  // string "Open", so the compiler won't notice a rename.
  void Open(const QUrl& url) { opened << url; }
};

}  // namespace

class LocalModelStepTest : public QObject {
  Q_OBJECT

 private:
  // Borrowed from LocalModelSetup::Instance() and not owned by the page. One test deletes it and
  // sets this to null; the next init fetches it anew.
  LocalModelSetup* setup = nullptr;
  std::unique_ptr<QWidget> page;
  // Where the facts and strip panels write the answer to a press. The cards panel is built without
  // one, so the tests of such messages press in the other two.
  QLabel* info = nullptr;
  LocalModelStep* facts = nullptr;
  LocalModelStep* strip = nullptr;
  LocalModelStep* cards = nullptr;

  // Stores first and signals second, because the panels read the setup's inputs while they handle
  // the signal. The redraw is done when emit returns, so callers can compare at once without
  // running the event loop.
  void Show(const Inputs& inputs) {
    setup->inputs = inputs;
    emit setup->Changed();
  }

 private slots:
  void init() {
    setup = LocalModelSetup::Instance();
    // The setup may still hold the inputs of the test before. They are emptied before the panels
    // are built, so no panel starts from an old report.
    setup->inputs = Inputs();
    page = std::make_unique<QWidget>();
    info = new QLabel(page.get());
    facts = new LocalModelStep(setup, Shape::Facts, QStringLiteral("first-run.local-model"), info, page.get());
    strip = new LocalModelStep(setup, Shape::Strip, QStringLiteral("assist.local-model"), info, page.get());
    cards = new LocalModelStep(setup, Shape::Cards, QStringLiteral("models.local"), nullptr, page.get());
  }

  // The label and the three panels are children of the page and go with it. The setup stays, and
  // without this step old panels would go on listening to it.
  void cleanup() { page.reset(); }

  // Each shape's report lines; an empty list leaves that shape unchecked.
  void Lines_data() {
    QTest::addColumn<Inputs>("inputs");
    QTest::addColumn<QStringList>("facts");
    QTest::addColumn<QStringList>("strip");
    QTest::addColumn<QStringList>("cards");
    // The base for most rows. A row changes only what it is about, so a change to
    // LocalStepRunning() shows up in nearly every expected list below.
    const Inputs running = LocalStepRunning();

    QTest::newRow("before the report")
        << Inputs()
        << QStringList{"local\tmachine\t-", "local\tfree disk\t-", "local\tOllama\t-", "local\tmodel size\t-",
                       "local\tstate\tasking", "local\tsays\tChecking local models."}
        << QStringList{"local\tstate\tasking", "local\tsays\tChecking local models."}
        << QStringList{"local\tollama\tChecking local models.", "local\tCheck Again\table"};

    QTest::newRow("Ollama running, a size ready")
        << running
        << QStringList{"local\tmachine\tlinux x86_64  16.0 GB shared",
                       "local\tfree disk\t93.1 GB free",
                       "local\tOllama\t0.5.1  http://127.0.0.1:11434",
                       "local\tmodel size\tS  m-s  about 2.0 GB download  Fits, not downloaded",
                       "local\tstate\tready",
                       "local\tsays\tThe small size fits best.",
                       "local\tsize says\tSmall fits.",
                       "local\tSet Up S\table"}
        << QStringList{"local\tstate\tready", "local\tsays\tThe small size fits best.", "local\tSet Up S\table"}
        << QStringList{"local\tollama\tOllama answers.",
                       "local\tCheck Again\table",
                       "local\tcard\tsmall\tm-s\tFits, not downloaded",
                       "local\tcard says\tsmall\tSmall fits.",
                       "local\tSet Up S\table",
                       "local\tcard\tlarge\tm<l>\tDoes not fit",
                       "local\tcard says\tlarge\tLarge needs 48 GB.",
                       "local\tSet Up L\tgreyed\tLarge needs 48 GB."};

    // Not installed means two things together: Ollama doesn't answer and no path is known. With a
    // path but no answer it counts as installed and not open, which a later row gets by putting
    // the path back.
    const Inputs absent = LocalStepWith(running, [](Inputs& i) {
      i.report.ollamaAnswering = false;
      i.report.ollamaPath.clear();
      i.report.ollamaVersion.clear();
      i.report.says[1] = QStringLiteral("Ollama is not installed.");
    });
    // The expected text comes from the same function the panels are checked against, so this table
    // pins where the steps appear and for which letter and size, not their wording.
    const QString steps = LocalModelRecord::FirstSteps(QStringLiteral("S"), 2147483648.0);
    QTest::newRow("Ollama not installed")
        << absent
        << QStringList{"local\tmachine\tlinux x86_64  16.0 GB shared",
                       "local\tfree disk\t93.1 GB free",
                       "local\tOllama\tNot installed",
                       "local\tmodel size\tS  m-s  about 2.0 GB download",
                       "local\tstate\tOllama not installed",
                       "local\tsays\t" + steps,
                       "local\tInstall Ollama\table",
                       "local\tSet Up S\tgreyed\tOllama is not installed.",
                       "local\tCheck Again\table"}
        << QStringList{"local\tstate\tOllama not installed", "local\tsays\t" + steps, "local\tInstall Ollama\table",
                       "local\tSet Up S\tgreyed\tOllama is not installed.", "local\tCheck Again\table"}
        << QStringList{"local\tollama\t" + steps,
                       "local\tInstall Ollama\table",
                       "local\tCheck Again\table",
                       "local\tcard\tsmall\tm-s\tFits, not downloaded",
                       "local\tcard says\tsmall\tSmall fits.",
                       "local\tSet Up S\tgreyed\tOllama is not installed.",
                       "local\tcard\tlarge\tm<l>\tDoes not fit",
                       "local\tcard says\tlarge\tLarge needs 48 GB.",
                       "local\tSet Up L\tgreyed\tOllama is not installed."};

    // Here the sentence about Ollama is also the reason on both greyed Set Up buttons. For the
    // large size it wins over that size's own "Large needs 48 GB.", which is the reason only while
    // Ollama answers.
    QTest::newRow("Ollama installed, not open")
        << LocalStepWith(absent,
                         [](Inputs& i) {
                           i.report.ollamaPath = QStringLiteral("/usr/bin/ollama");
                           i.report.says[1] = QStringLiteral("Start Ollama.");
                         })
        << QStringList{"local\tmachine\tlinux x86_64  16.0 GB shared",
                       "local\tfree disk\t93.1 GB free",
                       "local\tOllama\tInstalled, not open",
                       "local\tmodel size\tS  m-s  about 2.0 GB download",
                       "local\tstate\tOllama not running",
                       "local\tsays\tStart Ollama.",
                       "local\tCheck Again\table"}
        << QStringList{} << QStringList{"local\tollama\tStart Ollama.", "local\tCheck Again\table",
                                        "local\tcard\tsmall\tm-s\tFits, not downloaded",
                                        "local\tcard says\tsmall\tSmall fits.", "local\tSet Up S\tgreyed\tStart Ollama.",
                                        "local\tcard\tlarge\tm<l>\tDoes not fit",
                                        "local\tcard says\tlarge\tLarge needs 48 GB.",
                                        "local\tSet Up L\tgreyed\tStart Ollama."};

    const Inputs pulling = LocalStepWith(running, [](Inputs& i) {
      i.pulling = true;
      // The tier puts the download on a card: the small one turns to "Downloading" and carries the
      // note, the progress and Stop. The row that clears the tier covers a download with no such
      // place.
      i.pullTier = QStringLiteral("small");
      i.pullModel = QStringLiteral("m-s");
      i.stepNote = QStringLiteral("pulling layers");
      i.hasProgress = true;
      i.progress = LocalStepEvent("progress", "", "");
      i.progress.doneBytes = 1.5e9;
      i.progress.totalBytes = 4.7e9;
      i.progress.bytesPerSecond = 25e6;
      i.progress.secondsLeft = 128;
    });
    // Download progress counts in powers of ten, unlike the model size and the disk: 1.5e9 bytes
    // is 1.50 GB and 25e6 is 25.0 MB/s. The share is cut, not rounded, as 1.5 / 4.7 is 31.9 and
    // shows as 31%. 128 seconds is 2 min 8 s.
    const QString progress = QStringLiteral("1.50 GB of 4.70 GB  31%  25.0 MB/s  2 min 8 s left");
    QTest::newRow("pulling with progress")
        << pulling
        << QStringList{"local\tmachine\tlinux x86_64  16.0 GB shared",
                       "local\tfree disk\t93.1 GB free",
                       "local\tOllama\t0.5.1  http://127.0.0.1:11434",
                       "local\tmodel size\tS  m-s  about 2.0 GB download",
                       "local\tstate\tpulling",
                       "local\tsays\tpulling layers",
                       "local\tprogress\t" + progress,
                       "local\tStop\table"}
        << QStringList{"local\tstate\tpulling", "local\tsays\tpulling layers", "local\tprogress\t" + progress,
                       "local\tStop\table"}
        << QStringList{"local\tollama\tOllama answers.",
                       "local\tcard\tsmall\tm-s\tDownloading",
                       "local\tcard says\tsmall\tpulling layers",
                       "local\tcard progress\tsmall\t" + progress,
                       "local\tStop\tsmall",
                       "local\tcard\tlarge\tm<l>\tDoes not fit",
                       "local\tcard says\tlarge\tLarge needs 48 GB.",
                       "local\tSet Up L\tgreyed\tLarge needs 48 GB."};

    // A download the machine's view cannot place, beside a question that failed: Check
    // Again shows and is greyed while the download runs.
    const QString running2 = QStringLiteral("A download is running. Stop it before checking again.");
    QTest::newRow("a download beside a failed question")
        << LocalStepWith(pulling,
                         [](Inputs& i) {
                           i.pullTier.clear();
                           i.asked = Asked::Failed;
                           i.askWhy = QStringLiteral("the engine exited 3 and said nothing");
                         })
        << QStringList{} << QStringList{"local\tstate\tunanswered", "local\tsays\tthe engine exited 3 and said nothing",
                                        "local\tCheck Again\tgreyed\t" + running2}
        << QStringList{};

    // Keeps the progress of the download it is made from. The line then says how far it got,
    // "stopped at 1.50 GB of 4.70 GB  31%", and drops the speed and the time left.
    const Inputs stopped = LocalStepWith(pulling, [](Inputs& i) {
      i.pulling = false;
      i.ended = true;
      i.end = LocalStepEvent("refused", "stopped", "The download stopped; Set Up resumes it.");
    });
    QTest::newRow("stopped")
        << stopped << QStringList{}
        << QStringList{"local\tstate\tstopped", "local\tsays\tThe download stopped; Set Up resumes it.",
                       "local\tprogress\tstopped at 1.50 GB of 4.70 GB  31%", "local\tSet Up S\table"}
        << QStringList{"local\tollama\tOllama answers.",
                       "local\tCheck Again\table",
                       "local\tcard\tsmall\tm-s\tFits, not downloaded",
                       "local\tcard says\tsmall\tThe download stopped; Set Up resumes it.",
                       "local\tcard progress\tsmall\tstopped at 1.50 GB of 4.70 GB  31%",
                       "local\tSet Up S\table",
                       "local\tcard\tlarge\tm<l>\tDoes not fit",
                       "local\tcard says\tlarge\tLarge needs 48 GB.",
                       "local\tSet Up L\tgreyed\tLarge needs 48 GB."};

    QTest::newRow("broke off")
        << LocalStepWith(stopped,
                         [](Inputs& i) {
                           // An emptied end event leaves brokeOff as the only word on how the
                           // download finished. The progress is still in the inputs, yet no
                           // progress line is expected, in contrast to the stopped row.
                           i.end = LocalModelRecord::Event();
                           i.brokeOff = QStringLiteral("the disk went away");
                         })
        << QStringList{"local\tmachine\tlinux x86_64  16.0 GB shared",
                       "local\tfree disk\t93.1 GB free",
                       "local\tOllama\t0.5.1  http://127.0.0.1:11434",
                       "local\tmodel size\tS  m-s  about 2.0 GB download  Fits, not downloaded",
                       "local\tstate\tbroke off",
                       "local\tsays\tthe disk went away",
                       "local\tsize says\tSmall fits.",
                       "local\tSet Up S\table"}
        << QStringList{"local\tstate\tbroke off", "local\tsays\tthe disk went away", "local\tSet Up S\table"}
        << QStringList{};

    QTest::newRow("Apple silicon, no free disk, no version")
        << LocalStepWith(running,
                         [](Inputs& i) {
                           // The platform is still "linux" in these inputs, so the row also shows
                           // that this flag replaces both platform and architecture in the machine
                           // line. A free disk of -1 means unknown and is written as "-", and an
                           // empty version becomes "running".
                           i.report.appleSilicon = true;
                           i.report.memoryKind = QStringLiteral("unified");
                           i.report.memoryBytes = 17.3 * 1073741824.0;
                           i.report.freeDiskBytes = -1;
                           i.report.ollamaVersion.clear();
                         })
        << QStringList{"local\tmachine\tApple silicon  17.3 GB unified",
                       "local\tfree disk\t-",
                       "local\tOllama\trunning  http://127.0.0.1:11434",
                       "local\tmodel size\tS  m-s  about 2.0 GB download  Fits, not downloaded",
                       "local\tstate\tready",
                       "local\tsays\tThe small size fits best.",
                       "local\tsize says\tSmall fits.",
                       "local\tSet Up S\table"}
        << QStringList{} << QStringList{};

    // With a list this short, the entries looked up by position are not there. The Ollama line and
    // the reason on the greyed button stay, with nothing after the tab, while the "card says"
    // lines are left out.
    QTest::newRow("one says line: the sentence about Ollama is empty")
        << LocalStepWith(running, [](Inputs& i) { i.report.says = QStringList{"zero"}; }) << QStringList{}
        << QStringList{}
        << QStringList{"local\tollama\t", "local\tCheck Again\table", "local\tcard\tsmall\tm-s\tFits, not downloaded",
                       "local\tSet Up S\table", "local\tcard\tlarge\tm<l>\tDoes not fit", "local\tSet Up L\tgreyed\t"};
  }

  void Lines() {
    QFETCH(Inputs, inputs);
    QFETCH(QStringList, facts);
    QFETCH(QStringList, strip);
    QFETCH(QStringList, cards);
    Show(inputs);
    // The fetched columns have the same names as the panels and hide them, so the panels are
    // reached through this.
    if (!facts.isEmpty()) QCOMPARE(this->facts->said, facts);
    if (!strip.isEmpty()) QCOMPARE(this->strip->said, strip);
    if (!cards.isEmpty()) QCOMPARE(this->cards->said, cards);
  }

  // What the lines do not show: colours, the greyed reason for the hand, the tooltip of
  // Check Again beside Install Ollama, and the card title's escaping.
  void Looks() {
    // The path is still set, so the first Show gives "Installed, not open". Clearing the path
    // before the second one brings out Install Ollama.
    Inputs absent = LocalStepRunning();
    absent.report.ollamaAnswering = false;
    Show(absent);
    QVERIFY(facts->ollamaValue->styleSheet().contains(QLatin1String("#8a8f98")));
    QCOMPARE(facts->ollamaValue->text(), QStringLiteral("Installed, not open"));
    QVERIFY(facts->saysLabel->styleSheet().contains(QLatin1String("#8a8f98")));
    absent.report.ollamaPath.clear();
    Show(absent);
    QCOMPARE(facts->checkAgainButton->toolTip(),
             QStringLiteral("Looks again for Ollama on this computer, after it is installed and opened once."));
    QVERIFY(!strip->installOllamaButton->isHidden());
    QPushButton* small = LocalStepButton(cards, "models.local.small.set-up");
    QVERIFY(small);
    QVERIFY(!small->isEnabled());
    // The report's sentence was left as it is for a running Ollama, which makes it plain that the
    // reason is copied from the report and not worked out from the state.
    QCOMPARE(small->property("handWhy").toString(), QStringLiteral("Ollama answers."));

    Show(LocalStepRunning());
    QVERIFY(facts->ollamaValue->styleSheet().contains(QLatin1String("#c0c0c0")));
    QVERIFY(strip->installOllamaButton->isHidden());
    // The page is never shown in this test, so isVisible() would be false throughout.
    // isVisibleTo() and isHidden() tell what the panel itself decided.
    QVERIFY(facts->noteLabel->isVisibleTo(facts));
    QVERIFY(!strip->noteLabel->isVisibleTo(strip));
    // Able again, the button keeps no reason.
    QPushButton* smallSetUp = LocalStepButton(cards, "models.local.small.set-up");
    QVERIFY(smallSetUp);
    QVERIFY(smallSetUp->isEnabled());
    QVERIFY(!smallSetUp->property("handWhy").isValid());
    QCOMPARE(smallSetUp->toolTip(), QString());
    // An unnamed findChild gives the first label found in the card, so the title has to stay ahead
    // of the card's other labels. The frame is found by the tier at the end of its object name.
    auto* title = cards->findChild<QFrame*>(QStringLiteral("LocalRungCard_large"))->findChild<QLabel*>();
    QCOMPARE(title->text(), QStringLiteral("L  <span style='color:#8a8f98'>m&lt;l&gt;</span>"));

    // The letter is the engine's word too.
    Inputs odd = LocalStepRunning();
    odd.report.rungs[0].letter = QStringLiteral("<b>S</b>");
    Show(odd);
    title = cards->findChild<QFrame*>(QStringLiteral("LocalRungCard_small"))->findChild<QLabel*>();
    QCOMPARE(title->text(), QStringLiteral("&lt;b&gt;S&lt;/b&gt;  <span style='color:#8a8f98'>m-s</span>"));

    Inputs pulling = LocalStepRunning();
    pulling.pulling = true;
    pulling.pullTier.clear();
    pulling.asked = Asked::Failed;
    Show(pulling);
    QVERIFY(!strip->checkAgainButton->isEnabled());
    QCOMPARE(strip->checkAgainButton->property("handWhy").toString(),
             QStringLiteral("A download is running. Stop it before checking again."));
  }

  // Every button a shown sentence tells the person to press stands in that panel, seen.
  void StepsNameShownButtons_data() {
    QTest::addColumn<Inputs>("inputs");
    Inputs absent = LocalStepRunning();
    absent.report.ollamaAnswering = false;
    absent.report.ollamaPath.clear();
    absent.report.says[1] = QStringLiteral("Ollama is not installed.");
    QTest::newRow("Ollama not installed, a size fits") << absent;
    Inputs noSize = absent;
    noSize.report.rungs.clear();
    noSize.report.setUpTier.clear();
    QTest::newRow("Ollama not installed, no size") << noSize;
    // The counterpart with no first steps in it: where no sentence says "Press ", the loop below
    // has nothing to check.
    QTest::newRow("Ollama running") << LocalStepRunning();
  }

  void StepsNameShownButtons() {
    QFETCH(Inputs, inputs);
    Show(inputs);
    // Needed for the check of the order at the end, because the layout gives the buttons their
    // places only once the page is shown.
    page->show();
    for (LocalModelStep* panel : {facts, strip}) {
      QStringList shown;
      for (auto* button : panel->findChildren<QPushButton*>())
        if (button->isVisibleTo(panel)) shown << button->text();
      const QString says = panel->saysLabel->text();
      // Goes through each "Press " in the sentence. The six characters are skipped and what
      // follows must begin with the label of a shown button: "Press Check Again" leaves "Check
      // Again". A prefix is enough because the sentence runs on after the label.
      for (qsizetype at = says.indexOf(QLatin1String("Press ")); at >= 0;
           at = says.indexOf(QLatin1String("Press "), at + 1)) {
        const QString rest = says.mid(at + 6);
        const bool named =
            std::any_of(shown.cbegin(), shown.cend(), [&rest](const QString& text) { return rest.startsWith(text); });
        QVERIFY2(named, qPrintable(QStringLiteral("%1: \"%2\" among %3")
                                       .arg(panel->objectName(), rest, shown.join(QStringLiteral(", ")))));
      }
      if (says.contains(QLatin1String("Install Ollama"))) QVERIFY(shown.contains(QStringLiteral("Install Ollama")));
      // The row reads in the order of the steps: Install Ollama before Set Up.
      if (panel->installOllamaButton->isVisibleTo(panel) && panel->setUpButton->isVisibleTo(panel)) {
        // The layout may not have run yet, and both buttons could then still have the same x.
        // Waiting for a width lets the event loop place them first.
        QTRY_VERIFY(panel->installOllamaButton->width() > 0);
        QVERIFY(panel->installOllamaButton->x() < panel->setUpButton->x());
      }
    }
  }

  // Each numbered step stands on a line of its own where the person reads it; the
  // hand's line keeps the steps as one line.
  void FirstStepsReadOneStepALine() {
    Inputs absent = LocalStepRunning();
    absent.report.ollamaAnswering = false;
    absent.report.ollamaPath.clear();
    Show(absent);
    const QString steps = WindowWords(LocalModelRecord::FirstSteps(QStringLiteral("S"), 2147483648.0));
    const QString lines = QString(steps).replace(QStringLiteral("page). 2. "), QStringLiteral("page).\n2. "));
    // Makes sure the replacement found its place. If the wording of the steps changes, the test
    // fails here and not in a puzzling comparison further down.
    QVERIFY(lines != steps);
    for (LocalModelStep* panel : {facts, strip, cards}) {
      QCOMPARE(panel->saysLabel->text(), lines);
      QVERIFY(std::none_of(panel->said.cbegin(), panel->said.cend(),
                           [](const QString& line) { return line.contains(QLatin1Char('\n')); }));
    }
  }

  // Set Up with no size to set up says so; a refusal of the setup is written unchanged.
  void PressWithoutASize() {
    Inputs none = LocalStepRunning();
    none.report.rungs.clear();
    none.report.setUpTier.clear();
    Show(none);
    QCOMPARE(strip->sizeToSetUp, QString());
    strip->Press(QString());
    QCOMPARE(info->text(), QStringLiteral("No local model is available to set up on this machine."));
    Inputs pulling = LocalStepRunning();
    pulling.pulling = true;
    pulling.pullModel = QStringLiteral("m-x");
    // Set without the signal, so the facts panel still shows the report with no sizes. The refusal
    // therefore has to come from the setup's inputs at the time of the press, and since a download
    // seems to be running, no new one begins.
    setup->inputs = pulling;
    facts->Press(QStringLiteral("small"));
    QCOMPARE(info->text(), QStringLiteral("Download of m-x in progress. Wait for it to finish."));
    setup->inputs = Inputs();
  }

  // A panel whose setup has gone, or never came, draws nothing and its buttons do nothing.
  void WithoutASetup() {
    LocalModelStep lone(nullptr, Shape::Facts, QStringLiteral("first-run.local-model"), info, nullptr);
    QVERIFY(lone.said.isEmpty());
    Show(LocalStepRunning());
    // Shows that there was something to lose, so the empty list after the redraw proves that the
    // lines were cleared.
    QVERIFY(!cards->said.isEmpty());
    // The panels outlive their setup here, as they could when the program shuts down in that
    // order. Redraw and the clicks must notice that it is gone and not reach into it.
    delete setup;
    setup = nullptr;
    cards->Redraw();
    facts->Redraw();
    QVERIFY(cards->said.isEmpty());
    QVERIFY(facts->said.isEmpty());
    facts->setUpButton->click();
    facts->checkAgainButton->click();
    QCOMPARE(info->text(), QString());
    // The next init fetches the setup this way and writes to it straight away, so one has to be on
    // offer after the delete.
    QVERIFY(LocalModelSetup::Instance());
  }

  // Install Ollama hands the one download page to the desktop's opener.
  void InstallOllamaOpensTheDownloadPage() {
    LocalStepOpener opener;
    // The handler holds for the whole process. It is taken away right after the two clicks, while
    // opener still exists, so that later https pages don't go to an object that has gone.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &opener, "Open");
    Inputs absent = LocalStepRunning();
    absent.report.ollamaAnswering = false;
    absent.report.ollamaPath.clear();
    Show(absent);
    QCOMPARE(cards->installOllamaButton->property("opens").toString(), LocalModelRecord::OllamaDownloadPage());
    facts->installOllamaButton->click();
    cards->installOllamaButton->click();
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(opener.opened, (QList<QUrl>{QUrl(QStringLiteral("https://ollama.com/download")),
                                         QUrl(QStringLiteral("https://ollama.com/download"))}));
  }
};

KESK_TEST(LocalModelStepTest)
#include "LocalModelStepTest.moc"
