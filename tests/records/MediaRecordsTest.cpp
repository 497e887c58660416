/*
 * Checks the readers for media facts, loudness, timelapse films and the list of accepted formats,
 * using short JSON texts written in the tests. Each text is parsed by MediaJson and handed to one
 * reader, whose bool, reason and filled record are then compared. The formats test also passes its
 * result on to MediaOpenFilter.
 */
#include "KeskTest.h"

#include "records/MediaRecords.h"

#include <QJsonDocument>
#include <QtTest>

namespace {

// A text that does not parse gives an empty object, so a typing slip in a test shows up as missing
// members and not as a parse error.
QJsonObject MediaJson(const char* text) { return QJsonDocument::fromJson(text).object(); }

}  // namespace

class MediaRecordsTest : public QObject {
  Q_OBJECT

 private slots:
  void Facts_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("said");
    // Left without its closing brace so that the rows can add members before closing it.
    const QString whole = R"({"file":"a.mp4","sha256":"ab","bytes":10,"family":"video","format":"mp4")";
    QTest::newRow("video, sound unknown") << whole + "}" << true << "" << "video mp4 10 unknown | ";
    // Only codecTag is reported as unshown, so audio and notMeasured count as members the reader
    // knows.
    QTest::newRow("sound said, an extra member")
        << whole + R"(,"audio":true,"codecTag":"avc1","notMeasured":["rotation"]})" << true << ""
        << "video mp4 10 true | codecTag";
    // Both missing names are given in one reason, and the family is expected to be empty again
    // after the refusal.
    QTest::newRow("two members missing") << R"({"file":"a.mp4","sha256":"ab","bytes":10})" << false
                                         << "the media record is missing family, format, which every reader in media writes"
                                         << " 0 unknown | ";
  }

  void Facts() {
    QFETCH(QString, json);
    QFETCH(bool, read);
    QFETCH(QString, why);
    QFETCH(QString, said);
    MediaFacts facts;
    // A leftover value, which would appear in the summary of the refused row if the reader did not
    // reset the record.
    facts.family = "stale";
    QString reason;
    QCOMPARE(ReadMediaFacts(MediaJson(json.toUtf8()), facts, reason), read);
    QCOMPARE(reason, why);
    QCOMPARE(facts.read, read);
    // Sound has three states: a record that says nothing about it is unknown, which is not the
    // same as false.
    const QString audio = facts.audioKnown ? (facts.audio ? "true" : "false") : "unknown";
    // Both sides are trimmed because an empty family and format leave leading spaces. The byte
    // figure is replaced by 0 when nothing was read, so a refused row does not check facts.bytes.
    QCOMPARE(QString("%1 %2 %3 %4 | %5")
                 .arg(facts.family, facts.format, read ? QString::number(facts.bytes) : QString("0"), audio,
                      facts.unshown.join(",")).trimmed(),
             said.trimmed());
  }

  // Any number gives a count; only a whole one within 32 bits is kept.
  void CountsThatAreNotWhole() {
    MediaFacts facts;
    QString why;
    QVERIFY(ReadMediaFacts(MediaJson(R"({"file":"a.mp4","sha256":"ab","bytes":10.7,"family":"video","format":"mp4",
                                         "frames":6.7e119,"bitDepth":2.5,"channels":2,"sampleRate":"48000"})"),
                           facts, why));
    // Known says only that a number was given. The first two are known yet hold 0, so a value of 0
    // here can also mean a number that could not be kept; the sample rate given as text is not
    // known at all.
    QVERIFY(facts.frames.known && facts.bitDepth.known && facts.channels.known);
    QCOMPARE(facts.frames.value, qint64(0));
    QCOMPARE(facts.bitDepth.value, qint64(0));
    QCOMPARE(facts.channels.value, qint64(2));
    QVERIFY(!facts.sampleRate.known);
    // Bytes follow another rule than the counts: 10.7 loses its fraction and gives 10, not 0.
    QCOMPARE(facts.bytes, qint64(10));
  }

  void LoudnessLevels() {
    MediaLoudness loudness;
    QString why;
    // A range alone does not make a loudness record; it takes an integrated level or a true peak.
    QVERIFY(!ReadMediaLoudness(MediaJson(R"({"engine":"x","rangeLu":3})"), loudness, why));
    QCOMPARE(why, QString("the loudness record carries neither an integrated level nor a true peak, so nothing was read"));
    QVERIFY(!loudness.read);
    QVERIFY(ReadMediaLoudness(
        MediaJson(R"({"engine":"x","integratedLufs":null,"truePeakDbfs":-1.25,"rangeLu":"wide","extra":1})"), loudness,
        why));
    // A null level is a reading of silence: it is known, marked silent, and enough for the record
    // to be accepted.
    QVERIFY(loudness.integratedLufs.known && loudness.integratedLufs.silent);
    QVERIFY(loudness.truePeakDbfs.known && !loudness.truePeakDbfs.silent);
    QCOMPARE(loudness.truePeakDbfs.value, -1.25);
    // A level of another type is not a reading.
    QVERIFY(!loudness.rangeLu.known);
    QCOMPARE(loudness.unshown, QStringList{"extra"});
  }

  void Film() {
    // One film serves all the reads below, so each read also has to undo what the one before it
    // left behind.
    MediaFilm film;
    QString why;
    QVERIFY(!ReadMediaFilm(MediaJson(R"({"frames":3,"fps":12})"), film, why));
    QCOMPARE(why, QString("the timelapse record is missing spanSeconds, playedSeconds, gapsKnown. Span, played duration "
                          "and gaps are what this record is for"));
    // With neither an output digest nor a record named, this is a dry run. It has no framesRead,
    // so that count is taken from frames, which is 4.
    const char* dry = R"({"frames":4,"fps":12,"spanSeconds":100,"playedSeconds":0.333,"gapsKnown":true,
                          "gaps":[{"afterIndex":2,"seconds":80}],"momentsFrom":"file-times","recordedAt":"t"})";
    QVERIFY(ReadMediaFilm(MediaJson(dry), film, why));
    QVERIFY(film.dry);
    QCOMPARE(film.framesRead, 4);
    QCOMPARE(film.framesNotImages, 0);
    QCOMPARE(film.gaps.size(), 1);
    QCOMPARE(film.gaps[0].afterIndex, 2);
    QCOMPARE(film.gaps[0].seconds, 80.0);
    QVERIFY(film.unshown.isEmpty());
    QVERIFY(!film.measuredRead);
    // An output digest makes it a written film. The framesRead of 5 now wins over frames, and the
    // nested measured object is read as media facts of its own.
    const char* written = R"({"frames":4,"framesRead":5,"fps":12,"spanSeconds":100,"playedSeconds":0.333,
                              "gapsKnown":false,"outputSha256":"cd","measured":{"file":"t.mp4","sha256":"cd",
                              "bytes":9,"family":"video","format":"mp4"}})";
    QVERIFY(ReadMediaFilm(MediaJson(written), film, why));
    QVERIFY(!film.dry);
    QCOMPARE(film.framesRead, 5);
    QVERIFY(film.measuredRead);
    QCOMPARE(film.measured.format, QString("mp4"));
    // A frames-read count that is not a number is the frame count; empty texts are a dry run.
    const char* empties = R"({"frames":4,"framesRead":"5","fps":12,"spanSeconds":100,"playedSeconds":0.333,
                              "gapsKnown":false,"outputSha256":"","record":""})";
    QVERIFY(ReadMediaFilm(MediaJson(empties), film, why));
    QCOMPARE(film.framesRead, 4);
    QVERIFY(film.dry);
  }

  void FormatsAndTheirFilter_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("filter");
    // Of the three refused entries, one lacks its extension and one has it empty, so a single
    // entry is kept. The extensions become patterns in the form of Qt's file dialogs, with ;;
    // between filters.
    QTest::newRow("listed") << R"({"read":[".wav",".mp4"],"refused":[{"extension":".avi","is":"x"},{"is":"y"},
                                                                     {"extension":"","is":"z"}]})"
                            << true << "" << "Media (*.wav *.mp4);;All Files (*)";
    QTest::newRow("no read array")
        << R"({"formats":[".wav"]})" << false
        << "the formats answer carries no \"read\" array, so this window has no list of what the readers take"
        << "All Files (*)";
    // An absent list and an empty one have separate reasons, but both leave the filter at all
    // files.
    QTest::newRow("empty read array") << R"({"read":[]})" << false
                                      << "the formats answer carried an empty \"read\" array, which is not a list of formats"
                                      << "All Files (*)";
  }

  void FormatsAndTheirFilter() {
    QFETCH(QString, json);
    QFETCH(bool, listed);
    QFETCH(QString, why);
    QFETCH(QString, filter);
    MediaFormats formats;
    QString reason;
    QCOMPARE(ReadMediaFormats(MediaJson(json.toUtf8()), formats, reason), listed);
    // Answered holds even when no list came, so a caller can tell a poor answer from none.
    QVERIFY(formats.answered);
    QCOMPARE(formats.listed, listed);
    QCOMPARE(reason, why);
    QCOMPARE(MediaOpenFilter(formats), filter);
    // Only refused entries that name their extension are kept.
    for (const auto& refused : formats.refused) QVERIFY(!refused.first.isEmpty());
    QCOMPARE(formats.refused.size(), listed ? 1 : 0);
  }
};

KESK_TEST(MediaRecordsTest)
#include "MediaRecordsTest.moc"
