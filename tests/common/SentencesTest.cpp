/*
 * Checks how a reason is shown as a sentence of its own: its first letter is raised when the first
 * word is an ordinary one. Each row pairs a reason with the text expected, and the whole string is
 * compared, so what follows the first letter has to come back untouched. Rows whose two strings
 * are equal mark text that must not change.
 */
#include "KeskTest.h"
#include "common/Sentences.h"

#include <QTest>

class SentencesTest : public QObject {
  Q_OBJECT

 private slots:
  void standingAlone_data() {
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("shown");

    QTest::newRow("plain reason") << "no folder of frames has been chosen yet: choose one with Media > Open Frames..."
                                  << "No folder of frames has been chosen yet: choose one with Media > Open Frames...";
    QTest::newRow("file name") << "part.stl is not a regular file" << "part.stl is not a regular file";
    // The colon does not settle it: bracket.step stays as it is, while off: further down takes a
    // capital.
    QTest::newRow("file name with a colon") << "bracket.step: the reader refused it"
                                            << "bracket.step: the reader refused it";
    QTest::newRow("path") << "/tmp/frames holds no pictures" << "/tmp/frames holds no pictures";
    // Raised, mm would read Mm, which is the megametre.
    QTest::newRow("unit") << "mm is not a unit of angle" << "mm is not a unit of angle";
    QTest::newRow("unit with a capital inside") << "kN per mm is no stiffness here" << "kN per mm is no stiffness here";
    QTest::newRow("key of the code") << "meshSizeMm must be above 0 mm" << "meshSizeMm must be above 0 mm";
    QTest::newRow("name with a digit") << "qwen3:8b is not on this machine" << "qwen3:8b is not on this machine";
    // Nothing in its letters sets kesk apart from a word such as planning, yet it has to stay as
    // typed.
    QTest::newRow("command as typed") << "kesk render was refused" << "kesk render was refused";
    QTest::newRow("option") << "--out needs a name" << "--out needs a name";
    QTest::newRow("digit") << "3 faces are held" << "3 faces are held";
    QTest::newRow("already capitalised") << "Nothing is running, so there is nothing to stop"
                                         << "Nothing is running, so there is nothing to stop";
    QTest::newRow("joined after a colon") << "Cannot measure loudness: nothing has been handed to the media reader"
                                          << "Cannot measure loudness: nothing has been handed to the media reader";
    QTest::newRow("word followed by a colon") << "off: ffmpeg is started" << "Off: ffmpeg is started";
    QTest::newRow("hyphen and apostrophe") << "re-encode isn't offered" << "Re-encode isn't offered";
    // Unlike mm, this word takes its capital although it is also the sign for the inch.
    QTest::newRow("preposition, not the inch") << "in this window nothing runs" << "In this window nothing runs";
    QTest::newRow("one word") << "planning" << "Planning";
    // Raising only a to z would leave é small.
    QTest::newRow("letter outside ASCII") << "élan is kept" << "Élan is kept";
    QTest::newRow("empty") << "" << "";
  }
  void standingAlone() {
    QFETCH(QString, reason);
    QFETCH(QString, shown);
    QCOMPARE(Sentences::StandingAlone(reason), shown);
  }
};

KESK_TEST(SentencesTest)
#include "SentencesTest.moc"
