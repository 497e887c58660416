/*
 * Drives a SampleDock through Show and checks what a person finds in it: row buttons, said line,
 * README and the height it asks for. Rows come from SampleDockRow or TenMinuteRows and go into
 * Show with the sample, the copy's folder, a sentence and a warning flag. Results are read back by
 * object name, by the handId property, or as one text through WhatItSays. Each slot makes its own
 * dock and temporary folder, so no state passes between them. A slot ending in _data fills the
 * table its namesake runs through, one row at a time.
 */
#include "KeskTest.h"

#include "help/SampleDock.h"
#include "help/TenMinutes.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

namespace {

Sample SampleDockBracket() {
  Sample sample;
  sample.id = QStringLiteral("bracket");
  sample.title = QStringLiteral("Wall Bracket");
  return sample;
}

FirstRunRow SampleDockRow(const QString& id, const QString& name, const QString& value, bool enabled,
                          qint32 tone, const QString& reason) {
  FirstRunRow row;
  row.id = id;
  row.name = name;
  row.value = value;
  row.enabled = enabled;
  row.acts = true;
  row.tone = tone;
  row.reason = reason;
  return row;
}

// Searches by the handId property, since object names come from the row ids instead. A button
// without the property reads as an empty string and is passed over for any real id; nullptr means
// that no button carries it.
QPushButton* SampleDockButton(SampleDock& dock, const QString& handId) {
  for (QPushButton* button : dock.findChildren<QPushButton*>())
    if (button->property("handId").toString() == handId) return button;
  return nullptr;
}

// Returns void because QVERIFY leaves by a plain return. The file is closed and flushed as it goes
// out of scope, so a Show that follows can read it.
void SampleDockWrite(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

}  // namespace

class SampleDockTest : public QObject {
  Q_OBJECT

 private slots:
  void rowsBecomeButtonsAndLinesAndPressTheirId() {
    QTemporaryDir dir;
    const QString copy = dir.filePath("bracket");
    QVERIFY(QDir().mkpath(copy));
    // Three newlines make three lines: heading, blank, sentence. That is the 3 in the readme line
    // below; the last newline does not start a fourth.
    SampleDockWrite(copy + "/README.md", "# Bracket\n\nA wall bracket.\n");
    SampleDock dock;
    QCOMPARE(dock.objectName(), QStringLiteral("SampleDock"));
    QCOMPARE(dock.windowTitle(), QStringLiteral("Sample"));
    const QList<FirstRunRow> rows = {
        SampleDockRow("TenMinutesOpen", "Open", "Open Bracket", true, FirstRunRow::Done, "The copy is open."),
        SampleDockRow("SampleRun", "Run", "Run Study", false, FirstRunRow::Waiting, "Build the part first."),
    };
    dock.Show(SampleDockBracket(), copy, rows, QString(), false);

    // Two spaces part a name from its value, and the order is fixed: sample, copy, rows, readme.
    // An empty sentence gives no said line, and a disabled row ends in "greyed" with no word for
    // its tone.
    QCOMPARE(dock.WhatItSays(), QStringList({"sample  Wall Bracket", "copy  " + QDir::toNativeSeparators(copy),
                                             "Open  Open Bracket  enabled  done", "Run  Run Study  greyed",
                                             "readme  3 lines"})
                                    .join('\n'));
    QCOMPARE(dock.findChild<QLabel*>("SampleTitle")->text(), QStringLiteral("Wall Bracket"));
    QCOMPARE(dock.findChild<QLabel*>("SampleWhere")->text(), QStringLiteral("Project  bracket"));
    // isHidden and not isVisible: the dock is never put on screen, so isVisible would be false for
    // the README as well and tell nothing apart.
    QVERIFY(dock.findChild<QLabel*>("SampleSaid")->isHidden());
    QVERIFY(dock.findChild<QTextBrowser*>("SampleReadme")->toPlainText().contains("A wall bracket."));
    // The README holds the sample's question: it is read in the dock, not only on disk.
    QVERIFY(!dock.findChild<QTextBrowser*>("SampleReadme")->isHidden());

    // The hand id follows the row's value, in lower case with dashes: "Open Bracket" gives
    // sample.open-bracket. Changing a button's words changes its hand id.
    QPushButton* open = SampleDockButton(dock, "sample.open-bracket");
    QPushButton* run = SampleDockButton(dock, "sample.run-study");
    QVERIFY(open && run);
    QVERIFY(open->isEnabled());
    QVERIFY(!open->property("handWhy").isValid());
    QVERIFY(!run->isEnabled());
    QCOMPARE(run->property("handWhy").toString(), QStringLiteral("Build the part first."));
    // The object name, by contrast, is the row's id.
    QVERIFY(dock.findChild<QWidget*>("TenMinutesOpen"));
    QCOMPARE(dock.findChild<QWidget*>("SampleRun")->toolTip(), QStringLiteral("Build the part first."));

    // The signal carries the row id, not the hand id by which the button was found.
    QSignalSpy pressed(&dock, &SampleDock::Pressed);
    open->click();
    QCOMPARE(pressed.size(), 1);
    QCOMPARE(pressed.first().first().toString(), QStringLiteral("TenMinutesOpen"));
  }

  // A step that is done is called what the said line calls that state, in sentence case:
  // a solve that answered reads "Answered" beside its button, and only there: the said
  // line that would repeat it under the rows stays hidden.
  void aDoneStepReadsAsItsState() {
    QTemporaryDir dir;
    TenMinutesFacts facts;
    facts.shipped = facts.engineFound = facts.built = facts.answered = facts.answerRead = true;
    QList<FirstRunRow> rows = TenMinuteRows(facts);
    // An id with no state word of its own, so its label falls back to the plain "Done".
    rows << SampleDockRow("Other", "Other", "Other", true, FirstRunRow::Done, "r");
    SampleDock dock;
    dock.Show(SampleDockBracket(), dir.path(), rows, "Answered", false);
    QCOMPARE(dock.findChild<QLabel*>("TenMinutesOpenDone")->text(), QStringLiteral("Built"));
    QCOMPARE(dock.findChild<QLabel*>("TenMinutesRunDone")->text(), QStringLiteral("Answered"));
    QCOMPARE(dock.findChild<QLabel*>("TenMinutesReadDone")->text(), QStringLiteral("Read"));
    QCOMPARE(dock.findChild<QLabel*>("OtherDone")->text(), QStringLiteral("Done"));
    // The text is set even while the label is hidden, so a hidden label does not mean an empty
    // one.
    QCOMPARE(dock.findChild<QLabel*>("SampleSaid")->text(), QStringLiteral("Answered"));
    QVERIFY(dock.findChild<QLabel*>("SampleSaid")->isHidden());
  }

  // A README that opens with the sample's title begins, under the dock's own title, with
  // what follows it: the sample's question is the first thing read.
  void theReadmeOpensAtItsQuestion() {
    QTemporaryDir dir;
    SampleDockWrite(dir.filePath("README.md"), "# Wall Bracket\n\nThe question: does it hold?\n\nMore.\n");
    SampleDock dock;
    dock.Show(SampleDockBracket(), dir.path(), {}, QString(), false);
    const QString shown = dock.findChild<QTextBrowser*>("SampleReadme")->toPlainText();
    QVERIFY2(shown.startsWith("The question: does it hold?"), qPrintable(shown));
    // Five lines, though the title is not shown: the count is of the file as stored, with the
    // heading and both blank lines in it.
    QVERIFY(dock.WhatItSays().endsWith("readme  5 lines"));
  }

  void anEmptyFolderShowsNoRowsAndNoReadme() {
    QTemporaryDir dir;
    SampleDock dock;
    dock.Show(SampleDockBracket(), dir.path(), {}, QString(), false);
    QCOMPARE(dock.WhatItSays(), QStringList({"sample  Wall Bracket", "copy  " + QDir::toNativeSeparators(dir.path()),
                                             "readme  0 lines"})
                                    .join('\n'));
    QVERIFY(dock.findChildren<QPushButton*>().isEmpty());
    QCOMPARE(dock.findChild<QTextBrowser*>("SampleReadme")->toPlainText(),
             QStringLiteral("%1 holds no README.md.").arg(QDir::toNativeSeparators(dir.path())));
  }

  void theSaidSentenceShowsInItsTone_data() {
    QTest::addColumn<bool>("warned");
    QTest::addColumn<QString>("colour");
    QTest::newRow("plain") << false << "#c0c0c0";
    QTest::newRow("warning") << true << "#8a8f98";
  }

  void theSaidSentenceShowsInItsTone() {
    QFETCH(bool, warned);
    QFETCH(QString, colour);
    QTemporaryDir dir;
    SampleDock dock;
    // With no rows there is no label beside a button that already says "Built", so the sentence
    // has to show, unlike "Answered" above.
    dock.Show(SampleDockBracket(), dir.path(), {}, "Built", warned);
    auto* said = dock.findChild<QLabel*>("SampleSaid");
    QVERIFY(!said->isHidden());
    QCOMPARE(said->text(), QStringLiteral("Built"));
    QCOMPARE(said->styleSheet(), QStringLiteral("color: %1;").arg(colour));
    QVERIFY(dock.WhatItSays().contains("\nsaid  Built\nreadme  0 lines"));
  }

  // A note under the rows, said after a start and not before the quit, leaves the dock's
  // least height as it was, however many lines it wraps to: a kept layout at that height
  // comes back whole, and the note's further lines scroll.
  void aOneLineNoteLeavesTheDocksLeastHeight_data() {
    QTest::addColumn<QString>("note");
    QTest::newRow("one line") << "Reopened bracket";
    QTest::newRow("an answer's sentences") << "Reopened bracket. Answered for 2.5 kN, not the sample's 2 kN: at 2.5 kN "
                                              "it holds, with a factor of safety of 3.1 against yield, and the part "
                                              "bends less than a tenth of a millimetre where the load is put on it.";
  }
  void aOneLineNoteLeavesTheDocksLeastHeight() {
    QFETCH(QString, note);
    QTemporaryDir dir;
    TenMinutesFacts facts;
    facts.shipped = facts.engineFound = facts.built = facts.answered = true;
    SampleDock dock;
    dock.Show(SampleDockBracket(), dir.path(), TenMinuteRows(facts), "Answered", false);
    QVERIFY(dock.findChild<QLabel*>("SampleSaid")->isHidden());
    // Measured while the said line is hidden, as "Answered" repeats the run row's state. The next
    // Show passes the same rows, so any added height would come from the note.
    const int least = dock.minimumSizeHint().height();
    dock.Show(SampleDockBracket(), dir.path(), TenMinuteRows(facts), note, false);
    QVERIFY(!dock.findChild<QLabel*>("SampleSaid")->isHidden());
    QVERIFY2(dock.minimumSizeHint().height() <= least,
             qPrintable(QStringLiteral("%1 px least, %2 px before").arg(dock.minimumSizeHint().height()).arg(least)));
  }

  void aSecondShowTakesTheOldHandIdsAwayAtOnce() {
    QTemporaryDir dir;
    SampleDock dock;
    dock.Show(SampleDockBracket(), dir.path(), {SampleDockRow("SampleRun", "Run", "Run Study", true, 0, "Go.")},
              QString(), false);
    QPointer<QPushButton> old = SampleDockButton(dock, "sample.run-study");
    QVERIFY(old);
    dock.Show(SampleDockBracket(), dir.path(), {SampleDockRow("SampleRead", "Read", "Read Answer", true, 0, "Go.")},
              QString(), false);
    // Still alive until the event loop runs, but no longer found by its hand id.
    QVERIFY(old);
    // An old button outlives the Show that replaced it. Were its property kept until deletion, a
    // search by hand id could return the button of an earlier row.
    QVERIFY(!old->property("handId").isValid());
    QCOMPARE(SampleDockButton(dock, "sample.run-study"), nullptr);
    QVERIFY(SampleDockButton(dock, "sample.read-answer"));
    // QTRY_VERIFY runs the event loop while it waits, which gives the deferred deletion its chance
    // to happen.
    QTRY_VERIFY(old.isNull());
  }

  void theScrollAreaGrowsWithItsContentUpToALimit_data() {
    QTest::addColumn<int>("count");
    QTest::newRow("one row") << 1;
    QTest::newRow("thirty rows") << 30;
  }

  void theScrollAreaGrowsWithItsContentUpToALimit() {
    QFETCH(int, count);
    QTemporaryDir dir;
    SampleDock dock;
    QList<FirstRunRow> rows;
    for (int i = 0; i < count; ++i)
      rows << SampleDockRow(QString("Row%1").arg(i), "Step", QString("Step %1").arg(i), true, 0, "Go.");
    dock.Show(SampleDockBracket(), dir.path(), rows, QString(), false);
    auto* scroll = qobject_cast<QScrollArea*>(dock.widget());
    QVERIFY(scroll);
    const int content = scroll->widget()->sizeHint().height();
    // Content 90 px high would give a minimum of 90; content 900 px high gives 280, and the rest
    // scrolls.
    QCOMPARE(scroll->minimumHeight(), qMin(content, 280));
    // Keeps both sides of the limit covered: one row has to stay below 280 and thirty have to
    // reach it, whatever height the machine's fonts give a row.
    if (count == 1) QVERIFY(content < 280);
    if (count == 30) QCOMPARE(scroll->minimumHeight(), 280);
  }
};

KESK_TEST(SampleDockTest)
#include "SampleDockTest.moc"
