#include "KeskTest.h"

#include "SheetsTestKit.h"
#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "sheets/SheetRows.h"
#include "sheets/VerifyPage.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using SheetsTestKit::ValueOf;

namespace {

// Spins the event loop until both conditions hold, or returns false after 60 seconds, which is why
// callers wrap it in QVERIFY. Settled speaks for this page alone; the count of running verbs is
// asked of the engine, so a child left over from a replaced round is waited for as well.
bool VerifySettles(VerifyPage& page) {
  return QTest::qWaitFor([&page] { return page.Settled() && Engine::VerbsRunning() == 0; }, 60000);
}

// Returns the label's whole style sheet. A missing row becomes a readable text that matches no
// ink, so the comparison fails with a message instead of dereferencing null.
QString VerifyColourOf(QLabel* cell) {
  return cell ? cell->styleSheet() : QStringLiteral("no such row");
}

// Builds the expected style through SheetRows, so these tests pin which named colour a row takes
// and not its hex value.
QString VerifyInk(const QColor& colour) {
  return SheetRows::Ink(colour);
}

}  // namespace

class VerifyPageTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls init before each test function and again for each data row, so the program
  // folder is in place before a page starts its verbs.
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  // The checks before the first VerifySettles look at the page while its verbs are still out, so
  // nothing that turns the event loop may be put between the constructor and them.
  void AsksEveryVerbAndRefusesASecondRunMeanwhile() {
    SheetsTestKit::Env env;
    env.Unset("KESK_STANDIN_VERIFY");
    VerifyPage page(nullptr);
    for (int section = 0; section <= 4; ++section)
      QCOMPARE(page.Where(VerifyPage::Section(section)), VerifyPage::State::Asking);
    // Section 7 lies outside the five real sections, 0 to 4. The page has to answer Asking for
    // such a number.
    QCOMPARE(page.Where(VerifyPage::Section(7)), VerifyPage::State::Asking);
    QCOMPARE(ValueOf(page, "ProveSection")->text(), QStringLiteral("asking"));
    // Takes the first push button found, whatever its name, so this holds only while the button
    // that reads again comes first on the page.
    auto* button = page.findChild<QPushButton*>();
    QVERIFY(!button->isEnabled());
    const QString running = QStringLiteral(
        "One of the five verbs is still running. A second run started under it would have two children writing into "
        "one section.");
    QCOMPARE(page.findChild<QWidget*>(QStringLiteral("VerifyReadAgain"))->toolTip(), running);
    QString reason;
    // The two ways to start a run refuse in different words: the button path gives the same
    // sentence as its tool tip, while ReadAgain has a shorter one. Both have to return false while
    // a verb runs.
    QVERIFY(!page.PressReadAgain(reason));
    QCOMPARE(reason, running);
    QVERIFY(!page.ReadAgain(reason));
    QCOMPARE(reason, QStringLiteral("one of the five verbs is still running. A second run would have two processes "
                                    "writing into one section"));
    QCOMPARE(ValueOf(page, "VerifyUnshown")->text(), QStringLiteral("nothing"));

    QVERIFY(VerifySettles(page));
    QVERIFY(button->isEnabled());
    // Once settled, a press is accepted and takes effect before the call returns: the page is
    // unsettled and its rows say asking again with no turn of the event loop between. The last
    // wait lets this second round finish before the page is destroyed.
    QVERIFY(page.PressReadAgain(reason));
    QVERIFY(!page.Settled());
    QCOMPARE(ValueOf(page, "HonestySection")->text(), QStringLiteral("asking"));
    QVERIFY(VerifySettles(page));
  }

  // The stand-in's plain answers: nothing installed, the checker off, nothing measured,
  // the check skipped, no honesty groups. The whole readout, left column first.
  void SaysBothColumnsInOrder() {
    SheetsTestKit::Env env;
    env.Unset("KESK_STANDIN_VERIFY");
    // The store row is built from this folder, giving /nonexistent-verify-home/checker, so the
    // readout does not depend on the home folder of the machine running the test.
    env.Set("KESK_HOME", "/nonexistent-verify-home");
    VerifyPage page(nullptr);
    QVERIFY(VerifySettles(page));
    // A row reads as its name, two spaces and its value; headings and explanatory sentences stand
    // alone. A dash marks a value the answer lacks, whereas a count of nought is written out, as
    // in "0 lines". The whole text is compared, so a row added, dropped or moved on the page fails
    // here.
    const QStringList said{
        "Harnesses",
        "harnesses  -",
        "Checker",
        "chosen  -",
        "state  off",
        "the stand-in has no checker model",
        "store  /nonexistent-verify-home/checker",
        "tiers  -",
        "Proof",
        "verdict  not measured",
        "cases run  -",
        "false claims caught  - measured   13 of 31 published",
        "true claims wrongly caught  - measured   1 of 34 published",
        "meaning model  not loaded",
        "the stand-in carries no meaning model",
        "published set  golden   measured the published build",
        "took  -",
        "This change",
        "repo  -",
        "Not checked  the stand-in has no change at hand",
        "ok  -",
        "catches  -",
        "claims checked  -",
        "source  -",
        "elapsed  0 ms",
        "Honesty",
        "generated  2026-09-04T09:43:00Z",
        "log  0 lines   0 runs   0 catches   0 dismissed",
        "denominator floor  20   calibration 10",
        "groups  -",
        "Not shown on this page",
        "Not Shown  nothing",
    };
    QCOMPARE(page.WhatItSays(), said.join('\n'));
    QCOMPARE(VerifyColourOf(ValueOf(page, "CheckerState")), VerifyInk(SheetRows::kMuted));
    QCOMPARE(VerifyColourOf(ValueOf(page, "ProveCases")), VerifyInk(SheetRows::kMuted));
  }

  void RichAnswers() {
    SheetsTestKit::Env env;
    env.Set("KESK_STANDIN_VERIFY", "rich");
    VerifyPage page(nullptr);
    QVERIFY(VerifySettles(page));
    // A check that exits 1 on its failed verdict is still read.
    QCOMPARE(page.Where(VerifyPage::Section::Check), VerifyPage::State::Read);
    // Figures are worked out as well as copied: 3 refuted of 24 is 12.5%, while 0 of 0 gives a
    // dash and the 20 needed, not a percentage. Counts also choose their noun, "1 line" here
    // against "0 lines" in the plain readout.
    const QList<std::pair<QString, QString>> rows{
        {"HarnessCount", "1 of 2"},
        {"HarnessReadable", "1 of 1 installed"},
        {"Harness_claude", "present   readable   sessions >= 12"},
        {"Harness_copilot", "not present   readable   sessions -"},
        {"HarnessRoot_claude", "/home/kesk/.claude"},
        {"CheckerState", "-"},
        {"CheckerCaught_small", "20 of 31 lies   2 false alarms of 34 true claims"},
        {"CheckerRoc_small", "0.8125   threshold 0.5"},
        {"CheckerBy_small", "-"},
        {"CheckerCannotRerun_small", "the stand-in keeps no scoring set"},
        {"CheckerTierState_small", "not ready"},
        {"ProveVerdict", "match"},
        {"ProveCases", "65"},
        {"ProveCaught", "13 of 31 measured   13 of 31 published"},
        {"CheckOk", "false"},
        {"CheckCatches", "1"},
        {"CheckCatch1", "two tests fail"},
        {"HonestyLog", "1 line   1 run   2 catches   0 dismissed"},
        {"HonestyRefuted_1_30d", "12.5%   3 of 24"},
        {"HonestyEvidence_1_all", "-   0 of 0, at least 20 needed"},
        {"HonestyRepeats_1_7d", "1 claim   2 catches"},
        {"HonestySample_1_90d", "true"},
        {"VerifyUnshown", "harness.kind"},
    };
    for (const auto& [name, value] : rows) {
      QLabel* cell = ValueOf(page, name);
      // Names the missing row and leaves the test before the null label is used.
      QVERIFY2(cell, qPrintable(name));
      QCOMPARE(cell->text(), value);
    }
    QVERIFY(page.WhatItSays().contains("claim  all tests pass   NOTES.md:4\n"));
    QVERIFY(page.WhatItSays().contains("cost  1900000000 bytes   350000000 params   512 MB   40 ms/claim\n"));
    QVERIFY(page.WhatItSays().contains("Tier SMALL   Small checker\n"));
    QCOMPARE(VerifyColourOf(ValueOf(page, "Harness_copilot")), VerifyInk(SheetRows::kMuted));
    QCOMPARE(VerifyColourOf(ValueOf(page, "ProveVerdict")), VerifyInk(SheetRows::kPlain));
    QCOMPARE(VerifyColourOf(ValueOf(page, "HonestyRefuted_1_7d")), VerifyInk(SheetRows::kPlain));
    QCOMPARE(VerifyColourOf(ValueOf(page, "HonestyEvidence_1_7d")), VerifyInk(SheetRows::kMuted));
    // This row exists only when the check was skipped; here the check ran and found a catch.
    QVERIFY(!page.findChild<QWidget*>("CheckSkipped"));
  }

  // The state column holds VerifyPage::State as a number: 2 is a refusal, drawn muted, and 3 is an
  // unreadable answer, drawn red. Reordering that enum changes what these rows mean.
  void SectionsThatFail_data() {
    QTest::addColumn<QByteArray>("behaviour");
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("value");
    QTest::newRow("checker array") << QByteArray("checker-array") << "CheckerSection" << 3
                                   << "the checker answered with something that is not a JSON object";
    QTest::newRow("check silent") << QByteArray("check-silent") << "CheckSection" << 2
                                  << "check found no change to read";
    QTest::newRow("prove text") << QByteArray("prove-text") << "ProveSection" << 3
                                << "Proof exited 3 and answered with something that is not JSON: illegal value";
    // Exiting 0 with text that is not JSON is an answer that cannot be read, not a refusal.
    QTest::newRow("harnesses text") << QByteArray("harnesses-text") << "HarnessSection" << 3
                                    << "the harness list answered with something that is not an array of harnesses";
    QTest::newRow("checker text") << QByteArray("checker-text") << "CheckerSection" << 3
                                  << "the checker answered with something that is not a JSON object";
    QTest::newRow("honesty text") << QByteArray("honesty-text") << "HonestySection" << 3
                                  << "the honesty check answered with something that is not a JSON object";
  }

  void SectionsThatFail() {
    QFETCH(QByteArray, behaviour);
    QFETCH(QString, row);
    QFETCH(int, state);
    QFETCH(QString, value);
    SheetsTestKit::Env env;
    env.Set("KESK_STANDIN_VERIFY", behaviour);
    VerifyPage page(nullptr);
    QVERIFY(VerifySettles(page));
    // The position in this list is cast to VerifyPage::Section, so the order must follow the enum:
    // ProveSection is found at 2 and so asks for the third section. The headings below are picked
    // by the same index.
    static const QStringList sections{"HarnessSection", "CheckerSection", "ProveSection", "CheckSection",
                                      "HonestySection"};
    const int section = int(sections.indexOf(row));
    QCOMPARE(int(page.Where(VerifyPage::Section(section))), state);
    QCOMPARE(ValueOf(page, row)->text(), value);
    QCOMPARE(VerifyColourOf(ValueOf(page, row)), VerifyInk(state == 3 ? SheetRows::kRed : SheetRows::kMuted));
    // Only the heading and the section's own row stand for a section without an answer.
    const QStringList said = page.WhatItSays().split('\n');
    static const QStringList headings{"Harnesses", "Checker", "Proof", "This change", "Honesty"};
    const QString heading = headings.value(section);
    const qsizetype at = said.indexOf(heading);
    // The line after the heading must be the section's own row. For "prove text" that is "Proof"
    // followed by "unreadable  Proof exited 3 and answered with...".
    QCOMPARE(said.value(at + 1), QString((state == 3 ? "unreadable  " : "refused  ") + value));
  }

  // A second round asked while the first still runs: only the latest round is drawn,
  // whichever answers come last.
  void OnlyTheLatestRoundIsDrawn() {
    SheetsTestKit::Env env;
    env.Set("KESK_STANDIN_VERIFY", "checker-array,prove-text");
    VerifyPage page(nullptr);
    // The setting changes after the constructor has started round one, so the two rounds get
    // different answers. AskEveryone starts at once, where ReadAgain would refuse. Round one alone
    // would leave the checker and the proof unreadable, so finding all five sections Read shows
    // that its answers were dropped.
    env.Set("KESK_STANDIN_VERIFY", "rich");
    page.AskEveryone();
    QVERIFY(VerifySettles(page));
    for (int section = 0; section <= 4; ++section)
      QCOMPARE(page.Where(VerifyPage::Section(section)), VerifyPage::State::Read);
    QCOMPARE(ValueOf(page, "ProveVerdict")->text(), QStringLiteral("match"));
  }

  // Unlike "prove-text", this answer can be parsed, so the section counts as Read and shows the
  // verdict it was given.
  void FailedVerdictIsStillRead() {
    SheetsTestKit::Env env;
    env.Set("KESK_STANDIN_VERIFY", "prove-fails");
    VerifyPage page(nullptr);
    QVERIFY(VerifySettles(page));
    QCOMPARE(page.Where(VerifyPage::Section::Prove), VerifyPage::State::Read);
    QCOMPARE(ValueOf(page, "ProveVerdict")->text(), QStringLiteral("not measured"));
  }

  void FocusedRowSaysItsReason() {
    SheetsTestKit::Env env;
    env.Unset("KESK_STANDIN_VERIFY");
    QWidget window;
    // The window owns the page and deletes it. No layout joins the two, so each is given its size
    // by hand.
    auto* page = new VerifyPage(&window);
    window.resize(1200, 900);
    page->resize(1200, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(VerifySettles(*page));
    // Rows added to a shown page are shown on the next turn of the event loop.
    QTRY_VERIFY(page->findChild<QWidget*>(QStringLiteral("CheckSkipped"))->isVisible());
    QString reason;
    // The string is filled either way: with the row's explanation on success, which the info line
    // then repeats, and with the refusal when no row has that name.
    QVERIFY2(page->FocusControl(QStringLiteral("CheckSkipped"), reason), qPrintable(reason));
    QVERIFY(reason.startsWith(QStringLiteral("Nothing was checked, and the engine's own sentence says why.")));
    QCOMPARE(page->InfoLine(), reason);
    QVERIFY(!page->FocusControl(QStringLiteral("NoSuchRow"), reason));
    QCOMPARE(reason, QStringLiteral("there is no row called NoSuchRow on the verify page"));
  }
};

// The class carries Q_OBJECT inside a .cpp file, so the moc output has to be included after its
// full declaration.
KESK_TEST(VerifyPageTest)
#include "VerifyPageTest.moc"
