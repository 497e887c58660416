/*
 * Reads one complete record built in memory, then spoils a single top-level member per row and
 * expects a refusal that fits it. The rest of the record stays sound, so the sentence can be laid
 * to that member. A refused read must leave the caller's record as it was, unlike the still
 * record's reader, which empties it.
 */
#include "KeskTest.h"

#include "records/ViewportVideoRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// The refusal rows depend on this object being accepted whole: a second fault in it could be
// reported in place of the one a row plants.
QJsonObject ViewportVideoRecordSample() {
  return QJsonObject{
      {"kind", "viewport-video"},
      {"name", "beam-mode"},
      {"renderer", "viewport"},
      {"rendererSaid", "OpenGL 3.3 core"},
      {"recordedAt", "2026-12-18T10:00:00.000Z"},
      {"askedBy", "the Result panel"},
      {"animation", "mode"},
      {"of", QJsonObject{{"path", "beam.field.json"}, {"sha256", ""}, {"record", "beam.cadmodal.json"}}},
      {"frames", QJsonArray{QJsonObject{{"index", 0}, {"figures", QJsonArray{"mode 2  12.5 Hz"}}, {"drawMs", 3.5}, {"at", 0}},
                            QJsonObject{{"index", 1}, {"figures", QJsonArray{}}, {"drawMs", 2}, {"at", 1}}}},
      {"fps", 24},
      {"resolution", QJsonArray{1920, 1080}},
      {"ranOn", "this machine, drawn by this window's viewport off screen"},
      {"secondsPerFrame", 0.05},
      {"pipeSecondsPerFrame", 0.01},
      {"encodeTailSeconds", 0.2},
      {"wallSeconds", 3},
      {"video", QJsonObject{{"path", "beam-mode.viewport.mp4"}, {"sha256", "ab"}, {"encoder", "mpeg4"},
                            {"repeatable", true}, {"ffmpeg", "/usr/bin/ffmpeg"}}},
      {"mismatches", QJsonArray{"this ffmpeg lists no H.264 encoder, so the picture is MPEG-4 Part 2"}},
      {"frequencyHz", 12.5},
      {"autoScale", 40},
      {"largestMm", 0.25},
  };
}

}  // namespace

// The strict reader of a viewport video's record.
class ViewportVideoRecordTest : public QObject {
  Q_OBJECT

 private slots:
  void readsAWholeRecord() {
    ViewportVideoRecord record;
    QString why;
    // On failure QVERIFY2 prints the reader's own reason, which names the member it stopped at.
    QVERIFY2(ReadViewportVideoRecord(ViewportVideoRecordSample(), record, why), qPrintable(why));
    QVERIFY(record.read);
    QCOMPARE(record.ofRecord, QString("beam.cadmodal.json"));
    QCOMPARE(record.frames.size(), 2);
    QCOMPARE(record.frames[0].figures, QStringList{"mode 2  12.5 Hz"});
    QCOMPARE(record.frames[0].drawMs, 3.5);
    // The JSON pair is width first, then height.
    QCOMPARE(record.resolution, QSize(1920, 1080));
    QVERIFY(record.repeatable);
    QVERIFY(record.hasFrequency && record.hasScale);
    QCOMPARE(record.frequencyHz, 12.5);
    QCOMPARE(record.largestMm, 0.25);
  }

  void refusals_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");  // undefined: the member is taken away
    QTest::addColumn<QString>("why");
    QTest::newRow("another kind") << "kind" << QJsonValue("render") << "this is not a viewport video record";
    QTest::newRow("no name") << "name" << QJsonValue(QJsonValue::Undefined)
                             << "the viewport video record has no text \"name\"";
    QTest::newRow("fps as text") << "fps" << QJsonValue("24") << "the viewport video record has no number \"fps\"";
    // 1920.5 is a valid JSON number, so a check of the type alone would let it through; the reader
    // also asks for a whole value.
    QTest::newRow("half a pixel") << "resolution" << QJsonValue(QJsonArray{1920.5, 1080})
                                  << "the viewport video record's resolution is not two whole numbers";
    // An entry's index has to equal its place in the array. Here the first entry says 1 at place
    // 0, and the message counts frames from 0.
    QTest::newRow("frames out of order")
        << "frames"
        << QJsonValue(QJsonArray{QJsonObject{{"index", 1}, {"figures", QJsonArray{}}, {"drawMs", 1}, {"at", 0}}})
        << "frame 0 of the viewport video record is not a frame entry";
    // The new object replaces the whole video member, so sha256, repeatable and ffmpeg are gone
    // along with the encoder.
    QTest::newRow("video without encoder") << "video" << QJsonValue(QJsonObject{{"path", "v.mp4"}})
                                           << "the viewport video record does not describe its video";
    // The record member has to be text when it is there; the number 3 spoils the whole description
    // of the animated file.
    QTest::newRow("record of a number") << "of"
                                        << QJsonValue(QJsonObject{{"path", "f"}, {"sha256", ""}, {"record", 3}})
                                        << "the viewport video record does not say which file it animates";
    // autoScale is still 40 in this row, and its presence makes largestMm required: hasScale
    // stands for the two together.
    QTest::newRow("scale without largest") << "largestMm" << QJsonValue(QJsonValue::Undefined)
                                           << "the viewport video record has no number \"largestMm\"";
  }
  void refusals() {
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QFETCH(QString, why);
    QJsonObject object = ViewportVideoRecordSample();
    // A QJsonObject cannot hold an undefined value, so undefined is free to serve as the mark for
    // removal.
    if (value.isUndefined())
      object.remove(key);
    else
      object.insert(key, value);
    ViewportVideoRecord record;
    // The sample's own name, beam-mode, is valid in nearly all rows, so finding "kept" afterwards
    // shows that fields are not copied out before the checks have passed.
    record.name = "kept";
    QString said;
    QVERIFY(!ReadViewportVideoRecord(object, record, said));
    QCOMPARE(said, why);
    QVERIFY(!record.read);
    QCOMPARE(record.name, QString("kept"));
  }
};

KESK_TEST(ViewportVideoRecordTest)
#include "ViewportVideoRecordTest.moc"
