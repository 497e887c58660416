/*
 * Checks how LocalModelRecord::Step turns a set of Inputs and a tier name into the View a panel
 * shows; an empty tier asks about the machine as a whole. The helpers build an answered report in
 * memory, and a row changes a copy of it to reach one situation, so no engine runs and no state
 * passes between rows. Each data slot fills a table, and the slot of the same name without the
 * suffix runs once per row. Views compares whole views, while the later tables look at one derived
 * value: the chosen tier, the letter, the permille.
 */
#include "KeskTest.h"
#include "LocalModelTestKit.h"

#include "assistrecords/LocalModelRecord.h"

#include <QtTest>

#include <functional>

using LocalModelRecord::Asked;
using LocalModelRecord::Inputs;
using LocalModelRecord::View;


namespace {

// One letter in flags switches on one field: h holds, f fits, p present, r registered. Order does
// not matter and an empty string leaves all four off, so "hf" is a size that could be downloaded
// and "hfpr" one that is downloaded and registered.
LocalModelRecord::Rung LocalStateRung(const char* tier, const char* letter, const char* model, const char* flags) {
  LocalModelRecord::Rung rung;
  rung.tier = QString::fromUtf8(tier);
  rung.letter = QString::fromUtf8(letter);
  rung.model = QString::fromUtf8(model);
  const QString f = QString::fromUtf8(flags);
  rung.holds = f.contains(QLatin1Char('h'));
  rung.fits = f.contains(QLatin1Char('f'));
  rung.present = f.contains(QLatin1Char('p'));
  rung.registered = f.contains(QLatin1Char('r'));
  // This is 2 * 1024^3 bytes, which the first steps print as "about 2.0 GB". Progress texts count
  // in powers of ten instead: 1e9 bytes there is "1.00 GB".
  rung.diskBytes = 2147483648.0;
  return rung;
}

// An answered report of three sizes: small fits and can be set up, medium is downloaded
// and registered, large does not fit; the engine would set up small.
Inputs LocalStateAnswered() {
  Inputs inputs;
  inputs.asked = Asked::Answered;
  LocalModelRecord::Report& report = inputs.report;
  report.ollamaAnswering = true;
  report.ollamaPath = QStringLiteral("/usr/bin/ollama");
  report.ollamaEndpoint = QStringLiteral("http://127.0.0.1:11434");
  // The order of the rungs matters, because the sentences in says are matched to them by position.
  report.rungs = {LocalStateRung("small", "S", "m-s", "hf"), LocalStateRung("medium", "M", "m-m", "hfpr"),
                  LocalStateRung("large", "L", "m-l", "")};
  // Index 1 is the sentence about Ollama, the rungs' sentences start at index 2, and the main
  // sentence follows the last rung: with three rungs it is at 2 + 3 = 5. A row that changes
  // says[2] therefore changes what is said of small.
  report.says = {"zero", "Ollama sentence.", "Small says.", "Medium says.", "Large says.", "Main sentence."};
  // With this set, a view of the machine is about small, although medium is already downloaded.
  report.setUpTier = QStringLiteral("small");
  return inputs;
}

// Fills in the two counts alone. The tier and model of a running download are expected from
// pullTier and pullModel in the inputs, not from the progress event.
LocalModelRecord::Event LocalStateProgress(double done, double total) {
  LocalModelRecord::Event event;
  event.event = QStringLiteral("progress");
  event.doneBytes = done;
  event.totalBytes = total;
  return event;
}

// A download of small that has ended, over a report that still lists small as not downloaded. The
// fresh note is set as well, so rows can tell which endings show it; brokeOff stays empty unless a
// row sets it.
Inputs LocalStateEnded(const char* event, const char* reason) {
  Inputs inputs = LocalStateAnswered();
  inputs.ended = true;
  inputs.pullTier = QStringLiteral("small");
  inputs.pullModel = QStringLiteral("m-s");
  inputs.end.event = QString::fromUtf8(event);
  inputs.end.reason = QString::fromUtf8(reason);
  inputs.end.say = QStringLiteral("End sentence.");
  inputs.fresh = true;
  inputs.freshNote = QStringLiteral("starting afresh");
  return inputs;
}

// Takes the inputs by value, so a shared base such as answered or failed is left as it was for the
// rows after it.
Inputs LocalStateWith(Inputs inputs, const std::function<void(Inputs&)>& change) {
  change(inputs);
  return inputs;
}

// Leaves stoppable, showsProgress, permille and progress at the defaults of View. A row that does
// not pass through LocalStateShowing therefore also expects those defaults.
View LocalStateView(const char* state, const char* tier, const char* letter, const char* model, const char* fit,
                    const QString& says, const char* note, const char* button, bool able, const QString& why = {}) {
  View view;
  view.state = QString::fromUtf8(state);
  view.tier = QString::fromUtf8(tier);
  view.letter = QString::fromUtf8(letter);
  view.model = QString::fromUtf8(model);
  view.fit = QString::fromUtf8(fit);
  view.says = says;
  view.note = QString::fromUtf8(note);
  view.button = QString::fromUtf8(button);
  view.buttonAble = able;
  view.buttonWhy = why;
  return view;
}

// Adds the progress bar to an expected view. Stoppable is a separate argument because a stopped
// download still shows how far it came, but can no longer be stopped.
View LocalStateShowing(View view, bool stoppable, int permille, const char* progress) {
  view.stoppable = stoppable;
  view.showsProgress = true;
  view.permille = permille;
  view.progress = QString::fromUtf8(progress);
  return view;
}

// Field by field, so that a failure names the field that differs.
void LocalStateCompare(const View& got, const View& want) {
  // QCOMPARE returns from this function at the first mismatch, so one difference is reported per
  // row. The state comes first because a wrong state usually explains the other differences. The
  // return does not end the calling slot, so the comparison should stay the caller's last step.
  QCOMPARE(got.state, want.state);
  QCOMPARE(got.tier, want.tier);
  QCOMPARE(got.letter, want.letter);
  QCOMPARE(got.model, want.model);
  QCOMPARE(got.fit, want.fit);
  QCOMPARE(got.says, want.says);
  QCOMPARE(got.note, want.note);
  QCOMPARE(got.button, want.button);
  QCOMPARE(got.buttonAble, want.buttonAble);
  QCOMPARE(got.buttonWhy, want.buttonWhy);
  QCOMPARE(got.stoppable, want.stoppable);
  QCOMPARE(got.showsProgress, want.showsProgress);
  QCOMPARE(got.permille, want.permille);
  QCOMPARE(got.progress, want.progress);
}

}  // namespace

// QtTest pairs the slots by name: Views_data runs before Views, and so on. A new table needs both
// halves, and the column names and types must match what the second half fetches.
class LocalModelStateTest : public QObject {
  Q_OBJECT

 private slots:
  // Every state word, for the machine (empty tier) and for one size; the first rule that
  // applies decides.
  void Views_data() {
    // The values streamed into a row must follow this column order: inputs, tier, expected view.
    QTest::addColumn<Inputs>("inputs");
    QTest::addColumn<QString>("tier");
    QTest::addColumn<View>("want");
    const Inputs answered = LocalStateAnswered();
    // The expected text comes from the function that Step is expected to agree with, called with
    // the letter and disk size of the small rung.
    const QString steps = LocalModelRecord::FirstSteps(QStringLiteral("S"), 2147483648.0);
    // Pins the wording to a literal, since a comparison against FirstSteps alone would pass
    // whatever it returned. If this fails, the slot returns before any row is added.
    QVERIFY(steps.endsWith(QLatin1String("2. Press Set Up S (about 2.0 GB download).")));

    // The base has a good report and a download is running, yet the missing engine is what shows,
    // and the tier stays empty.
    QTest::newRow("no engine, even while a download runs")
        << LocalStateWith(answered,
                          [](Inputs& i) {
                            i.engine = false;
                            i.pulling = true;
                            i.pullTier = QStringLiteral("small");
                          })
        << QString()
        << LocalStateView("no engine", "", "", "", "",
                          QStringLiteral("The Kesk engine is missing, so this operation cannot run."), "", "", false);
    // Default inputs, where nothing was asked yet, read the same as a question under way.
    QTest::newRow("not asked") << Inputs() << QString()
                               << LocalStateView("asking", "", "", "", "", "Checking local models.", "", "", false);
    // Without a report there is no rung to give a letter, so the tier name is upper-cased: small
    // becomes SMALL.
    QTest::newRow("asking, a size") << LocalStateWith(Inputs(), [](Inputs& i) { i.asked = Asked::Asking; })
                                    << QStringLiteral("small")
                                    << LocalStateView("asking", "small", "SMALL", "", "", "Checking local models.", "",
                                                      "", false);
    // Built from answered, so the earlier report is still there behind the failure.
    const Inputs failed = LocalStateWith(answered, [](Inputs& i) {
      i.asked = Asked::Failed;
      i.askWhy = QStringLiteral("the engine exited 3 and said nothing");
    });
    // The view names no size although the old report would have chosen small: the machine picks a
    // size from an answered report alone.
    QTest::newRow("failed, machine") << failed << QString()
                                     << LocalStateView("unanswered", "", "", "", "",
                                                       "the engine exited 3 and said nothing", "", "Check Again", true);
    // Asked about by name, small is still found in the old report. The failure takes the main
    // text, and the size's own sentence moves down to the note.
    QTest::newRow("refused, a size keeps its report")
        << LocalStateWith(failed, [](Inputs& i) { i.asked = Asked::Refused; }) << QStringLiteral("small")
        << LocalStateView("unanswered", "small", "S", "m-s", "Fits, not downloaded",
                          "the engine exited 3 and said nothing", "Small says.", "Check Again", true);

    // For the machine the main sentence leads and the chosen size's sentence is the note. In the
    // next row the size is asked for itself, so its sentence leads and the note is empty.
    QTest::newRow("ready, machine") << answered << QString()
                                    << LocalStateView("ready", "small", "S", "m-s", "Fits, not downloaded",
                                                      "Main sentence.", "Small says.", "Set Up S", true);
    QTest::newRow("ready, a size") << answered << QStringLiteral("small")
                                   << LocalStateView("ready", "small", "S", "m-s", "Fits, not downloaded",
                                                     "Small says.", "", "Set Up S", true);
    // When both sentences are equal the note is dropped, so the same text is not shown twice.
    QTest::newRow("ready, machine, note the same as the main sentence")
        << LocalStateWith(answered, [](Inputs& i) { i.report.says[2] = QStringLiteral("Main sentence."); })
        << QString()
        << LocalStateView("ready", "small", "S", "m-s", "Fits, not downloaded", "Main sentence.", "", "Set Up S",
                          true);
    // Downloaded and registered leaves nothing to do, so there is no button at all, as opposed to
    // a greyed one.
    QTest::newRow("present") << answered << QStringLiteral("medium")
                             << LocalStateView("present", "medium", "M", "m-m", "Downloaded", "Medium says.", "", "",
                                               false);
    // Taking the r flag from medium brings the button back: the file is there, but Set Up still
    // has to register it.
    QTest::newRow("not registered")
        << LocalStateWith(answered, [](Inputs& i) { i.report.rungs[1].registered = false; })
        << QStringLiteral("medium")
        << LocalStateView("not registered", "medium", "M", "m-m", "Downloaded", "Medium says.", "", "Set Up M", true);
    // The button is kept but disabled, and the reason it gives is the size's own sentence.
    QTest::newRow("does not fit") << answered << QStringLiteral("large")
                                  << LocalStateView("Does not fit", "large", "L", "m-l", "Does not fit", "Large says.",
                                                    "", "Set Up L", false, QStringLiteral("Large says."));
    // The pulled model is deliberately unlike medium's m-m, which shows that the reason names
    // pullModel and not the model in the report.
    QTest::newRow("another size's download greys a size that fits")
        << LocalStateWith(answered,
                          [](Inputs& i) {
                            i.pulling = true;
                            i.pullTier = QStringLiteral("medium");
                            i.pullModel = QStringLiteral("m-pulled");
                          })
        << QStringLiteral("small")
        << LocalStateView("ready", "small", "S", "m-s", "Fits, not downloaded", "Small says.", "", "Set Up S", false,
                          QStringLiteral("A download of m-pulled is running. Ollama takes one at a time."));
    QTest::newRow("a size the report does not list")
        << answered << QStringLiteral("tier-2")
        << LocalStateView("none fits", "tier-2", "TIER-2", "", "", "Main sentence.", "", "", false);
    // With no rungs the main sentence would be at index 2, past the end of this two-entry list.
    // The text must come out empty, not fall back to the last entry, which is about Ollama.
    QTest::newRow("none fits, says too short for a main sentence")
        << LocalStateWith(answered,
                          [](Inputs& i) {
                            i.report.rungs.clear();
                            i.report.setUpTier.clear();
                            i.report.says = QStringList{"zero", "Ollama sentence."};
                          })
        << QString() << LocalStateView("none fits", "", "", "", "", "", "", "", false);

    // The path is still set, and that separates "not running" from "not installed". Clearing
    // setUpTier makes the machine fall back to medium, the rung that is present.
    const Inputs stopped = LocalStateWith(answered, [](Inputs& i) {
      i.report.ollamaAnswering = false;
      i.report.setUpTier.clear();
    });
    // A machine view in an Ollama state leaves the fit empty, whereas the rows below that ask for
    // a size still show it.
    QTest::newRow("Ollama not running, machine")
        << stopped << QString()
        << LocalStateView("Ollama not running", "medium", "M", "m-m", "", "Ollama sentence.", "", "Check Again", true);
    // An empty path means not installed. Here setUpTier stays small, so the first steps are
    // written for S.
    const Inputs absent = LocalStateWith(answered, [](Inputs& i) {
      i.report.ollamaAnswering = false;
      i.report.ollamaPath.clear();
    });
    QTest::newRow("Ollama not installed, machine: the first steps of the chosen size")
        << absent << QString()
        << LocalStateView("Ollama not installed", "small", "S", "m-s", "", steps, "", "Check Again", true);
    // With no rung to take them from, the steps are made from an empty letter and a size of 0.
    QTest::newRow("Ollama not installed, machine, no size")
        << LocalStateWith(absent,
                          [](Inputs& i) {
                            i.report.rungs.clear();
                            i.report.setUpTier.clear();
                          })
        << QString()
        << LocalStateView("Ollama not installed", "", "", "", "", LocalModelRecord::FirstSteps(QString(), 0), "",
                          "Check Again", true);
    // A view of one size keeps its fit and sentence; the Ollama problem appears as the reason for
    // the disabled button.
    QTest::newRow("Ollama not installed, a size")
        << absent << QStringLiteral("medium")
        << LocalStateView("Ollama not installed", "medium", "M", "m-m", "Downloaded", "Medium says.", "", "Set Up M",
                          false, QStringLiteral("Ollama sentence."));
    // Both the size's sentence (index 2) and Ollama's (index 1) lie beyond this one-entry list.
    // They read as empty, and the button stays disabled even without a reason to give.
    QTest::newRow("Ollama not running, a size, says without the Ollama sentence")
        << LocalStateWith(stopped, [](Inputs& i) { i.report.says = QStringList{"zero"}; }) << QStringLiteral("small")
        << LocalStateView("Ollama not running", "small", "S", "m-s", "Fits, not downloaded", "", "", "Set Up S",
                          false);

    // A download shows for its tier even after a later question failed.
    const Inputs pulling = LocalStateWith(failed, [](Inputs& i) {
      // The base is the failed question, so these rows also show that a running download comes
      // before "unanswered".
      i.pulling = true;
      i.pullTier = QStringLiteral("small");
      i.pullModel = QStringLiteral("m-s");
      i.stepNote = QStringLiteral("pulling manifest");
    });
    // Before the first progress event the bar is there at 0, with a dash for the unknown total,
    // and Stop already works.
    QTest::newRow("pulling, no progress line yet")
        << pulling << QString()
        << LocalStateShowing(LocalStateView("pulling", "small", "S", "m-s", "", "pulling manifest", "", "", false),
                             true, 0, "0 of -");
    // 5e8 of 1e9 bytes is 500 permille and 50%. The amount below 1e9 is written in MB, the total
    // in GB.
    QTest::newRow("pulling with progress, a size")
        << LocalStateWith(pulling,
                          [](Inputs& i) {
                            i.hasProgress = true;
                            i.progress = LocalStateProgress(5e8, 1e9);
                            i.freshNote = QStringLiteral("starting afresh");
                          })
        << QStringLiteral("small")
        << LocalStateShowing(
               LocalStateView("pulling", "small", "S", "m-s", "", "pulling manifest", "starting afresh", "", false),
               true, 500, "500.0 MB of 1.00 GB  50%");
    // Nothing was asked, yet the download shows instead of "asking". The model is empty because
    // pullModel was never set.
    QTest::newRow("pulling a size the report does not list")
        << LocalStateWith(Inputs(),
                          [](Inputs& i) {
                            i.pulling = true;
                            i.pullTier = QStringLiteral("ultra");
                          })
        << QString() << LocalStateShowing(LocalStateView("pulling", "ultra", "Ultra", "", "", "", "", "", false), true, 0, "0 of -");

    // The fit is Downloaded although the report still lacks the p flag for small: the end of the
    // download is newer than the report.
    QTest::newRow("done") << LocalStateEnded("done", "") << QString()
                          << LocalStateView("done", "small", "S", "m-s", "Downloaded", "End sentence.",
                                            "starting afresh", "", false);
    // The reason picks the state and the button. After a partial file the button offers a fresh
    // start instead of Set Up.
    QTest::newRow("partial") << LocalStateEnded("refused", "partial") << QString()
                             << LocalStateView("partial", "small", "S", "m-s", "Fits, not downloaded", "End sentence.",
                                               "starting afresh", "Start Afresh", true);
    // 1.5e9 / 4.7e9 is 0.3191..., cut to 319 permille and 31%. The bar stays for reference, but it
    // is not stoppable.
    QTest::newRow("stopped after progress")
        << LocalStateWith(LocalStateEnded("refused", "stopped"),
                          [](Inputs& i) {
                            i.hasProgress = true;
                            i.progress = LocalStateProgress(1.5e9, 4.7e9);
                          })
        << QStringLiteral("small")
        << LocalStateShowing(LocalStateView("stopped", "small", "S", "m-s", "Fits, not downloaded", "End sentence.",
                                            "starting afresh", "Set Up S", true),
                             false, 319, "stopped at 1.50 GB of 4.70 GB  31%");
    QTest::newRow("stopped before any progress")
        << LocalStateEnded("refused", "stopped") << QString()
        << LocalStateView("stopped", "small", "S", "m-s", "Fits, not downloaded", "End sentence.", "starting afresh",
                          "Set Up S", true);
    // A full-disk refusal offers Check Again, not Set Up.
    QTest::newRow("disk") << LocalStateEnded("refused", "disk") << QString()
                          << LocalStateView("disk", "small", "S", "m-s", "Fits, not downloaded", "End sentence.",
                                            "starting afresh", "Check Again", true);
    // The reason decides here too: the report still has a path and says that Ollama answers, but
    // the refusal overrides both.
    QTest::newRow("refused for Ollama")
        << LocalStateEnded("refused", "ollama") << QString()
        << LocalStateView("Ollama not installed", "small", "S", "m-s", "Fits, not downloaded", "End sentence.",
                          "starting afresh", "Check Again", true);
    // A refusal without a reason gets the plain state word and may be tried again at once.
    QTest::newRow("refused without a reason")
        << LocalStateEnded("refused", "") << QString()
        << LocalStateView("refused", "small", "S", "m-s", "Fits, not downloaded", "End sentence.", "starting afresh",
                          "Set Up S", true);
    // With no last event, the reason it broke off is the main text. The note is the size's
    // sentence, even though a fresh note is set.
    QTest::newRow("broke off")
        << LocalStateWith(LocalStateEnded("", ""),
                          [](Inputs& i) { i.brokeOff = QStringLiteral("the disk went away"); })
        << QString()
        << LocalStateView("broke off", "small", "S", "m-s", "Fits, not downloaded", "the disk went away",
                          "Small says.", "Set Up S", true);
    // The ended download was of small, so medium is judged by its flags in the report as if no
    // download had happened.
    QTest::newRow("another size after a download ended follows the report")
        << LocalStateEnded("done", "") << QStringLiteral("medium")
        << LocalStateView("present", "medium", "M", "m-m", "Downloaded", "Medium says.", "", "", false);
  }

  void Views() {
    QFETCH(Inputs, inputs);
    QFETCH(QString, tier);
    QFETCH(View, want);
    LocalStateCompare(LocalModelRecord::Step(inputs, tier), want);
  }

  // The size a view of the machine is about, from the report's flags alone.
  void MachineChoosesItsSize_data() {
    // An empty setUpTier means the engine made no choice, which leaves the decision to the rungs'
    // flags.
    QTest::addColumn<QString>("setUpTier");
    QTest::addColumn<QStringList>("flags");  // one entry per rung a, b, c
    QTest::addColumn<QString>("chosen");
    // Here c wins over b although b comes earlier and is downloaded too: c still needs
    // registering, so there is something to do for it.
    QTest::newRow("present, not registered first") << QString() << QStringList{"h", "pr", "p"} << "c";
    QTest::newRow("then present") << QString() << QStringList{"h", "pr"} << "b";
    // Holding the model is enough for the last choice; the f flag is not needed.
    QTest::newRow("then one it holds") << QString() << QStringList{"", "h"} << "b";
    QTest::newRow("none") << QString() << QStringList{"", ""} << "";
    // Rung a has no flags and b is downloaded, so the flags alone would have given b.
    QTest::newRow("the engine's choice wins") << "a" << QStringList{"", "p"} << "a";
  }

  void MachineChoosesItsSize() {
    QFETCH(QString, setUpTier);
    QFETCH(QStringList, flags);
    QFETCH(QString, chosen);
    Inputs inputs = LocalStateAnswered();
    inputs.report.setUpTier = setUpTier;
    // The three standard rungs must go first, or medium, being present, would compete with the
    // rungs of the row.
    inputs.report.rungs.clear();
    const char* tiers[] = {"a", "b", "c"};
    // There are three tier names, so a row can describe at most three rungs.
    for (int i = 0; i < flags.size(); ++i)
      inputs.report.rungs << LocalStateRung(tiers[i], "", "", flags[i].toUtf8().constData());
    QCOMPARE(LocalModelRecord::Step(inputs, QString()).tier, chosen);
    // Only an answered report chooses.
    inputs.asked = Asked::Failed;
    // The same inputs, including any setUpTier, now give no tier, so the empty result comes from
    // the failed question alone.
    QCOMPARE(LocalModelRecord::Step(inputs, QString()).tier, QString());
  }

  // The letter shown is the rung's own if it has one, then the special case "ultra", then the tier
  // name in upper case.
  void Letters_data() {
    QTest::addColumn<QString>("tier");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("shown");
    QTest::newRow("the rung's letter") << "m" << "M" << "M";
    QTest::newRow("ultra") << "ultra" << "" << "Ultra";
    // The special case is case-sensitive: "Ultra" goes through plain upper-casing and becomes
    // ULTRA.
    QTest::newRow("only exactly ultra") << "Ultra" << "" << "ULTRA";
    QTest::newRow("upper-cased") << "tier-2" << "" << "TIER-2";
  }

  void Letters() {
    QFETCH(QString, tier);
    QFETCH(QString, letter);
    QFETCH(QString, shown);
    Inputs inputs = LocalStateAnswered();
    // The single rung carries "hf", so the view is ready and has a Set Up button whose label can
    // be checked against the letter.
    inputs.report.rungs = {LocalStateRung(tier.toUtf8().constData(), letter.toUtf8().constData(), "m", "hf")};
    const View view = LocalModelRecord::Step(inputs, tier);
    QCOMPARE(view.letter, shown);
    QCOMPARE(view.button, QStringLiteral("Set Up %1").arg(shown));
  }

  // Permille is thousandths of the download, kept within 0 to 1000 whatever counts the engine
  // reports.
  void Permille_data() {
    QTest::addColumn<double>("done");
    QTest::addColumn<double>("total");
    QTest::addColumn<int>("permille");
    QTest::newRow("half") << 5e8 << 1e9 << 500;
    // 999.9 of 1000 gives 999, so the bar is not full before the last byte.
    QTest::newRow("rounded down") << 999.9 << 1000.0 << 999;
    QTest::newRow("more than the whole") << 2e9 << 1e9 << 1000;
    // A total of zero or less cannot be divided into a share, so the result is 0 even with bytes
    // already counted.
    QTest::newRow("nothing of nothing") << 5e8 << 0.0 << 0;
    QTest::newRow("a negative total") << 5e8 << -1.0 << 0;
    QTest::newRow("a negative count") << -5.0 << 10.0 << 0;
  }

  void Permille() {
    QFETCH(double, done);
    QFETCH(double, total);
    QFETCH(int, permille);
    Inputs inputs = LocalStateAnswered();
    // All three fields are needed: without a running download or hasProgress the counts are not
    // what the view shows. The empty tier then follows pullTier.
    inputs.pulling = true;
    inputs.pullTier = QStringLiteral("small");
    inputs.hasProgress = true;
    inputs.progress = LocalStateProgress(done, total);
    QCOMPARE(LocalModelRecord::Step(inputs, QString()).permille, permille);
  }
};

KESK_TEST(LocalModelStateTest)
#include "LocalModelStateTest.moc"
