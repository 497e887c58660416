/*
 * Checks how still and cut records are read from JSON and how a record that reads well is put into
 * words. Rows start from a sound fixture and change it through With and Without, whose dotted
 * names such as output.sha256 reach into a nested object, so a refusal can be laid to the changed
 * member. The readers fill a record and a reason passed by reference, and their return value tells
 * which of the two to use.
 */
#include "KeskTest.h"
#include "RecordTestKit.h"

#include "records/VideoRecords.h"

#include <QJsonArray>
#include <QTest>

using RecordTestKit::With;
using RecordTestKit::Without;

namespace {

QJsonObject VideoPumpStill() { return RecordTestKit::Fixture(QStringLiteral("pump.videostill.json")); }
QJsonObject VideoPumpCut() { return RecordTestKit::Fixture(QStringLiteral("pump.videocut.json")); }

const QString kVideoNoOutput = QStringLiteral("the %1 record names no output file with a sha256, so what was made cannot be shown");

}  // namespace

class VideoRecordsTest : public QObject {
  Q_OBJECT

 private slots:
  void StillRefusals_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("why");
    // Missing members are named in the reader's own order. QJsonObject sorts its keys, which would
    // put atSeconds before name, yet name has to come first.
    QTest::newRow("no name, no moment")
        << Without(Without(VideoPumpStill(), "name"), "atSeconds")
        << "the still record is missing name, atSeconds, which every record videokernel writes carries";
    // recordedAt is absent here too but is not listed, because a record may lack it:
    // ReadsAStillAndNamesWhatItDoesNotDraw takes it away and still succeeds.
    QTest::newRow("every common member") << QJsonObject{{"atSeconds", 1}}
                                         << "the still record is missing name, engine, of, argv, output, askedFor, "
                                            "mismatches, which every record videokernel writes carries";
    QTest::newRow("moment as text") << With(VideoPumpStill(), "atSeconds", "2.5")
                                    << "the still record's atSeconds is not a number, so the frame's moment is unknown";
    QTest::newRow("empty digest") << With(VideoPumpStill(), "output.sha256", "") << kVideoNoOutput.arg("still");
    // The member is present, so the check for missing members passes and the refusal comes from
    // the output check instead.
    QTest::newRow("output not an object") << With(VideoPumpStill(), "output", "a.png") << kVideoNoOutput.arg("still");
    // The output is checked before the moment's type.
    QTest::newRow("no path and a text moment")
        << With(Without(VideoPumpStill(), "output.path"), "atSeconds", "x") << kVideoNoOutput.arg("still");
  }
  void StillRefusals() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, why);
    VideoStillRecord record;
    // A name left from an earlier read must be gone after a refusal, so this reader may not simply
    // return with the caller's record as it was.
    record.name = QStringLiteral("earlier");
    QString reason;
    QVERIFY(!ReadVideoStillRecord(json, record, reason));
    QCOMPARE(reason, why);
    QCOMPARE(record.name, QString());
    QVERIFY(record.argv.isEmpty());
  }

  void CutRefusals_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("why");
    const QString notNumber =
        QStringLiteral("the cut record's %1 is not a number, so the ask cannot be compared with the result");
    // The key itself is required, although its value may be null, as CutWithNullLengths shows.
    QTest::newRow("off by absent, though null would do")
        << Without(VideoPumpCut(), "offBySeconds")
        << "the cut record is missing offBySeconds, which every record videokernel writes carries";
    QTest::newRow("to as text") << With(VideoPumpCut(), "toSeconds", "12") << notNumber.arg("toSeconds");
    // Both members are bad, so the answer shows that the reader checks fromSeconds before
    // toSeconds.
    QTest::newRow("from and to as text: from is named")
        << With(With(VideoPumpCut(), "toSeconds", "12"), "fromSeconds", "1") << notNumber.arg("fromSeconds");
    // A default QJsonValue is null, so the key stays present. Unlike offBySeconds, this member
    // must hold a number.
    QTest::newRow("requested null") << With(VideoPumpCut(), "requestedSeconds", QJsonValue()) << notNumber.arg("requestedSeconds");
    QTest::newRow("output path empty") << With(VideoPumpCut(), "output.path", "") << kVideoNoOutput.arg("cut");
  }
  void CutRefusals() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, why);
    VideoCutRecord record;
    QString reason;
    QVERIFY(!ReadVideoCutRecord(json, record, reason));
    QCOMPARE(reason, why);
    // In the rows about numbers the fixture's output is sound, so an empty path here shows that a
    // refused read hands out no partly filled record.
    QCOMPARE(record.outputPath, QString());
  }

  void ReadsAStillAndNamesWhatItDoesNotDraw() {
    // The 3 is not text and is dropped without a refusal, so four entries become three.
    QJsonObject json = With(VideoPumpStill(), "argv", QJsonArray{"ffmpeg", 3, "-i", "a.mp4"});
    json = Without(json, "recordedAt");
    json = Without(json, "output.bytes");
    // zeta goes in before Alpha, but the unshown names are expected as Alpha, kind, zeta, so their
    // order does not follow insertion.
    json = With(json, "zeta", 1);
    json = With(json, "Alpha", true);
    json = With(json, "kind", "videostill");
    json = With(json, "output.codec", "png");
    // Null counts as no height, and since height is a known member it does not turn up in
    // unshownOutput, while codec does.
    json = With(json, "output.height", QJsonValue());
    json = With(json, "output.width", 640);
    VideoStillRecord r;
    // A successful read leaves the reason as it was, so a caller has to go by the return value and
    // not by whether the reason is empty.
    QString reason = QStringLiteral("untouched");
    QVERIFY(ReadVideoStillRecord(json, r, reason));
    QCOMPARE(reason, QStringLiteral("untouched"));
    QCOMPARE(r.name, QStringLiteral("pump-at-2.5"));
    QCOMPARE(r.recordedAt, QString());
    QCOMPARE(r.ofPath, QStringLiteral("media/pump.mp4"));
    QCOMPARE(r.ofSha256, QStringLiteral("9f86d0"));
    QCOMPARE(r.argv, (QStringList{"ffmpeg", "-i", "a.mp4"}));
    QCOMPARE(r.atSeconds, 2.5);
    QCOMPARE(r.outputPath, QStringLiteral("media/pump-at-2.5.png"));
    QCOMPARE(r.outputFormat, QStringLiteral("png"));
    QCOMPARE(r.outputBytes, 0.0);
    QVERIFY(r.hasWidth);
    QCOMPARE(r.width, 640);
    QVERIFY(!r.hasHeight);
    QCOMPARE(r.askedFor, QStringList{"one frame at 2.5 s"});
    // The strip's name is inside "of", which is drawn, so it is not listed.
    QCOMPARE(r.unshown, (QStringList{"Alpha", "kind", "zeta"}));
    QCOMPARE(r.unshownOutput, QStringList{"codec"});
  }

  void SidesInPixels_data() {
    QTest::addColumn<QJsonValue>("width");
    QTest::addColumn<QJsonValue>("height");
    QTest::addColumn<QString>("size");
    QTest::addColumn<bool>("sizeLine");
    QTest::newRow("both") << QJsonValue(1920) << QJsonValue(1080) << "1920 x 1080 px" << false;
    // One side without a number is enough to turn the whole size into a dash and to add a size
    // line to the qualifications.
    QTest::newRow("height null") << QJsonValue(640) << QJsonValue() << "-" << true;
    QTest::newRow("width as text") << QJsonValue("640") << QJsonValue(480) << "-" << true;
    // A side that is a number but not whole is present with 0: the record wrote a number.
    QTest::newRow("fractional") << QJsonValue(640.5) << QJsonValue(480) << "0 x 480 px" << false;
  }
  void SidesInPixels() {
    QFETCH(QJsonValue, width);
    QFETCH(QJsonValue, height);
    QFETCH(QString, size);
    QFETCH(bool, sizeLine);
    VideoStillRecord r;
    QString reason;
    QVERIFY(ReadVideoStillRecord(With(With(VideoPumpStill(), "output.width", width), "output.height", height), r, reason));
    QCOMPARE(VideoPixelSizeText(r), size);
    QStringList topics;
    // A qualification starts with tab separated parts, so the text before the first tab is its
    // topic, such as digest or command.
    for (const QString& line : VideoStillQualifications(r)) topics << line.section('\t', 0, 0);
    QCOMPARE(topics.contains("size"), sizeLine);
  }

  void StillQualifications() {
    VideoStillRecord r;
    QString reason;
    QVERIFY(ReadVideoStillRecord(VideoPumpStill(), r, reason));
    const QStringList lines = VideoStillQualifications(r);
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[0],
             QStringLiteral("digest\tas recorded\tvideo sha256\nthe digest is the one the run recorded, so it may be of a "
                            "video that has since changed; this page opened the record and no other file"));
    QCOMPARE(lines[3].section('\n', 0, 0), QStringLiteral("check\tno ask recorded\tmismatches"));
    QCOMPARE(lines[4].section('\n', 0, 0), QStringLiteral("command\tpaths replaced\tcommand"));

    // The same record is read into again, so its old lists have to be replaced and not added to.
    // An empty argv together with a recorded mismatch brings the five lines down to three.
    QVERIFY(ReadVideoStillRecord(With(With(VideoPumpStill(), "argv", QJsonArray{}), "mismatches", QJsonArray{"late"}), r,
                                 reason));
    QCOMPARE(VideoStillQualifications(r).size(), 3);
  }

  void CutWithNullLengths() {
    QJsonObject json = With(VideoPumpCut(), "measuredSeconds", QJsonValue());
    json = With(json, "offBySeconds", QJsonValue());
    json = With(json, "output.seconds", QJsonValue());
    VideoCutRecord r;
    QString reason;
    QVERIFY(ReadVideoCutRecord(json, r, reason));
    QVERIFY(!r.hasMeasured);
    QVERIFY(!r.hasOffBy);
    QVERIFY(!r.hasOutputSeconds);
    QCOMPARE(r.fromSeconds, 1.0);
    QCOMPARE(r.toSeconds, 4.0);
    QCOMPARE(r.requestedSeconds, 3.0);
    QCOMPARE(r.outputBytes, 1500000.0);
    QStringList topics;
    for (const QString& line : VideoCutQualifications(r)) topics << line.section('\t', 0, 0);
    QCOMPARE(topics, (QStringList{"digest", "command"}));

    // The fixture's cut from 1 to 4 asks for 3 seconds and 3.2 were measured, 0.2 over, which
    // brings in the length line. Reading into the used record also shows the has flags turning
    // from false to true.
    QVERIFY(ReadVideoCutRecord(VideoPumpCut(), r, reason));
    QVERIFY(r.hasMeasured && r.hasOffBy && r.hasOutputSeconds);
    QCOMPARE(r.measuredSeconds, 3.2);
    QCOMPARE(r.offBySeconds, 0.2);
    QCOMPARE(r.outputSeconds, 3.2);
    topics.clear();
    for (const QString& line : VideoCutQualifications(r)) topics << line.section('\t', 0, 0);
    QCOMPARE(topics, (QStringList{"digest", "length", "command"}));
    QVERIFY(r.unshown.isEmpty());
    QVERIFY(r.unshownOutput.isEmpty());
  }

  void SecondsText_data() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("2.5") << true << 2.5 << "2.5 s";
    QTest::newRow("-0.04") << true << -0.04 << "-0.04 s";
    QTest::newRow("0") << true << 0.0 << "0 s";
    // Seconds are rounded to six decimals and trailing zeros are dropped, which is why 2.5 stays
    // short.
    QTest::newRow("six places") << true << 1.23456789 << "1.234568 s";
    // The flag decides, not the number: 2.5 is ignored and a dash comes out, while a present 0 is
    // written as 0 s.
    QTest::newRow("not present") << false << 2.5 << "-";
  }
  void SecondsText() {
    QFETCH(bool, present);
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(VideoSecondsText(present, seconds), text);
  }
};

KESK_TEST(VideoRecordsTest)

#include "VideoRecordsTest.moc"
