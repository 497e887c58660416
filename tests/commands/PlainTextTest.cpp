/*
 * Checks how a raw message is shortened into something a person can read. Each data row gives a
 * message, whether something must be said, and the exact text expected back from
 * PlainText::ForPerson. The rows fix three outcomes: a plain message comes back whole apart from
 * trimming, a technical tail is cut off, and too short a remainder becomes the standard sentence
 * or nothing. The second pair of methods also passes a list of file names, which stay where they
 * would otherwise be cut.
 */
#include "KeskTest.h"

#include "commands/PlainText.h"

#include <QtTest>

class PlainTextTest : public QObject {
  Q_OBJECT

 private slots:
  void ForPerson_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("mustSay");
    QTest::addColumn<QString>("expected");
    const QString standard = QString::fromLatin1(PlainText::kSeeMessages);
    // A message with nothing to cut gets no full stop, even when something must be said. The
    // blanks around the first line and the lines after it are dropped.
    QTest::newRow("plain, first line only") << "  The part is too thin to mill  \nsecond line" << true
                                            << "The part is too thin to mill";
    QTest::newRow("five words then a file") << "The mesh could not be read: bracket.stl" << false
                                            << "The mesh could not be read";
    // Where a tail was cut, mustSay also closes the remaining sentence with a full stop; the row
    // above shows the same cut without it.
    QTest::newRow("five words then a file, said") << "The mesh could not be read: bracket.stl" << true
                                                  << "The mesh could not be read.";
    // The result ends at the comma, so the clause about the solver goes as well as the one about
    // the kernel.
    QTest::newRow("cut at the last break") << "Nothing was built, the solver stopped; kernel crashed" << false
                                           << "Nothing was built";
    // Two words left over are too few, while the three of "Nothing was built" are enough. mustSay
    // then chooses between the standard sentence and an empty text.
    QTest::newRow("two words are too few") << "Bad input: part.json" << true << standard;
    QTest::newRow("two words, not said") << "Bad input: part.json" << false << "";
    QTest::newRow("starts technical") << "kesk build failed with code 3" << true << standard;
    QTest::newRow("any case") << "The KERNEL said no" << false << "";
    QTest::newRow("the product named, not a command") << "the Kesk command line is not beside this window" << true
                                                      << "the Kesk command line is not beside this window";
    QTest::newRow("a command after plain words") << "Nothing was built: kesk build stopped" << true
                                                 << "Nothing was built.";
    QTest::newRow("whole words only") << "The kernelling went well" << false << "The kernelling went well";
    QTest::newRow("home path") << "Could not open the folder /home/ana/x" << true << "Could not open the folder.";
    QTest::newRow("drive path") << "Could not open the folder C:\\x" << false << "Could not open the folder";
    QTest::newRow("stack line") << "Something broke badly at Object.run (x.js:1)" << false << "Something broke badly";
    QTest::newRow("braces") << "The answer was not understood {\"a\":1}" << false << "The answer was not understood";
    // An empty message stays empty: mustSay does not bring in the standard sentence here.
    QTest::newRow("empty") << "" << true << "";
  }
  void ForPerson() {
    QFETCH(QString, message);
    QFETCH(bool, mustSay);
    QFETCH(QString, expected);
    QCOMPARE(PlainText::ForPerson(message, mustSay), expected);
  }

  // The person's own file names that the window put into its sentence stay; every other
  // technical word is cut as before.
  void ForPersonKeepsOwnNames_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("mustSay");
    QTest::addColumn<QString>("expected");
    const QString unchanged = "plate.step is up to date, so it was not written again";
    QTest::newRow("the sentence starts with the name") << unchanged << QStringList{"plate.step"} << false << unchanged;
    // The comma and the blank belong to the name, so neither may serve as a place to cut.
    QTest::newRow("a name with a space and a comma") << "Side bracket, v2.step was saved with its drawing beside"
                                                     << QStringList{"Side bracket, v2.step"} << true
                                                     << "Side bracket, v2.step was saved with its drawing beside";
    QTest::newRow("machinery after the name") << "plate.step was not written: kernel crashed"
                                              << QStringList{"plate.step"} << true << "plate.step was not written.";
    QTest::newRow("another file is still cut") << "plate.step was read beside bracket.json" << QStringList{"plate.step"}
                                               << false << "plate.step was read beside";
    QTest::newRow("a name the message does not hold") << "The mesh could not be read: bracket.stl"
                                                      << QStringList{"plate.step"} << false << "The mesh could not be read";
    // The same sentence as in the first row: without the list its first word is cut, and nothing
    // is left to say.
    QTest::newRow("no names") << unchanged << QStringList{} << false << "";
    // U+E000 opens Unicode's private use area. With it in the message the listed name does not
    // save the sentence, and the result is empty.
    QTest::newRow("a private character of its own") << QString(QChar(0xE000)) + " plate.step saved well"
                                                     << QStringList{"plate.step"} << false << "";
  }
  void ForPersonKeepsOwnNames() {
    QFETCH(QString, message);
    QFETCH(QStringList, names);
    QFETCH(bool, mustSay);
    QFETCH(QString, expected);
    QCOMPARE(PlainText::ForPerson(message, mustSay, names), expected);
  }
};

KESK_TEST(PlainTextTest)
#include "PlainTextTest.moc"
