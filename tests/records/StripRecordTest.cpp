/*
 * Checks the reading of a film strip record, the lookup of its pictures on disk, and the
 * arithmetic and marks used to draw it along a time axis. One valid ten-second strip is the base,
 * and most reading tests change a few of its members. Reading from a JSON object with no folder
 * leaves the pictures unlooked for, while reading from a file requires each to exist beside it.
 * The later tests turn cut and still records into marks, map seconds to pixels and back, and ask
 * what lies at a given moment.
 */
#include "KeskTest.h"
#include "RecordTestKit.h"

#include "records/StripRecord.h"
#include "records/VideoRecords.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using RecordTestKit::With;
using RecordTestKit::Without;

namespace {

// A strip of a ten-second source with pictures at 0 and 5 s.
QJsonObject StripOfTenSeconds() {
  return QJsonObject{{"kind", "strip"},
                     {"protocol", 1},
                     {"seconds", 10},
                     {"widthPx", 160},
                     {"frames", QJsonArray{QJsonObject{{"atS", 0}, {"pngPath", "f0.png"}},
                                           QJsonObject{{"atS", 5}, {"pngPath", "f1.png"}}}},
                     {"source", QJsonObject{{"file", "pump.mp4"}, {"engine", "videokernel 0.3"}}}};
}

// Makes an empty file. That is enough for the strip to be accepted, so reading it does not decode
// the pictures.
void StripTouch(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
}

}  // namespace

class StripRecordTest : public QObject {
  Q_OBJECT

 private slots:
  // A reason gives the member, what was found and what was wanted, parted by two blanks.
  // framesKept shows how far reading had got, and so pins the order of the checks: the top-level
  // members, then the frames one by one, then the source.
  void Refusals_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("why");
    QTest::addColumn<int>("framesKept");
    QTest::newRow("another kind") << With(StripOfTenSeconds(), "kind", "poses") << "kind  poses  read as  strip" << 0;
    QTest::newRow("protocol 2") << With(StripOfTenSeconds(), "protocol", 2) << "protocol  2  read as  1" << 0;
    QTest::newRow("seconds 0") << With(StripOfTenSeconds(), "seconds", 0) << "seconds  0  read as  above 0" << 0;
    QTest::newRow("no seconds") << Without(StripOfTenSeconds(), "seconds") << "seconds  absent  read as  above 0" << 0;
    // Text is not converted to a number, so "10" is reported as absent, just like a missing
    // member.
    QTest::newRow("seconds as text") << With(StripOfTenSeconds(), "seconds", "10") << "seconds  absent  read as  above 0"
                                     << 0;
    QTest::newRow("width 2.5") << With(StripOfTenSeconds(), "widthPx", 2.5) << "widthPx  2.5  least  1" << 0;
    QTest::newRow("width 0") << With(StripOfTenSeconds(), "widthPx", 0) << "widthPx  0  least  1" << 0;
    QTest::newRow("no frames") << With(StripOfTenSeconds(), "frames", QJsonArray{}) << "frames  0  least  1" << 0;
    // A value that is not an array counts as no frames and gets the same reason.
    QTest::newRow("frames not an array") << With(StripOfTenSeconds(), "frames", "f0.png") << "frames  0  least  1" << 0;
    // The first frame was already read when the second failed, so one is kept.
    QTest::newRow("a moment before the start")
        << With(StripOfTenSeconds(), "frames[1].atS", -0.5) << "frames[1].atS  -0.5  read as  0 or above" << 1;
    // There is no allowance past the end: a millionth of a second is refused, while exactly 10 is
    // accepted in ReadsWithoutAFolder.
    QTest::newRow("a moment past the end")
        << With(StripOfTenSeconds(), "frames[1].atS", 10.000001) << "frames[1].atS  10.000001  seconds  10" << 1;
    // A number in place of a frame has no members, so the first one asked for, atS, is the one
    // reported.
    QTest::newRow("a frame that is not an object")
        << With(StripOfTenSeconds(), "frames[0]", 3) << "frames[0].atS  absent  read as  0 or above" << 0;
    // An empty path is treated as a missing one and not as the name of a folder.
    QTest::newRow("an empty picture path")
        << With(StripOfTenSeconds(), "frames[0].pngPath", "") << "frames[0].pngPath  absent  read as  text" << 0;
    // Both frames are kept because the source is checked after them.
    QTest::newRow("no source file") << Without(StripOfTenSeconds(), "source.file") << "source.file  absent  read as  text"
                                    << 2;
    QTest::newRow("source engine as a number")
        << With(StripOfTenSeconds(), "source.engine", 3) << "source.engine  absent  read as  text" << 2;
  }
  void Refusals() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, why);
    QFETCH(int, framesKept);
    StripRecord record;
    QString reason;
    // No folder is given, so none of these reasons can come from a picture missing on disk.
    QVERIFY(!ReadStripRecord(json, QString(), record, reason));
    QCOMPARE(reason, why);
    QVERIFY(!record.read);
    // What was read before the failed check stays.
    QCOMPARE(int(record.frames.size()), framesKept);
  }

  void ReadsWithoutAFolder() {
    QJsonObject json = With(StripOfTenSeconds(), "frames[1].atS", 10);  // the very end is a moment on the strip
    json = With(json, "frames[0].note", "first");
    json = With(json, "frames[1].note", "last");
    json = With(json, "frames[1].Alt", "x");
    json = With(json, "source.codec", "h264");
    json = With(json, "made", "today");
    StripRecord record;
    QString reason;
    QVERIFY(ReadStripRecord(json, QString(), record, reason));
    QVERIFY(record.read);
    QCOMPARE(record.seconds, 10.0);
    QCOMPARE(record.widthPx, 160);
    QCOMPARE(record.sourceFile, QStringLiteral("pump.mp4"));
    QCOMPARE(record.sourceEngine, QStringLiteral("videokernel 0.3"));
    QCOMPARE(record.frames.size(), 2);
    QCOMPARE(record.frames[1].atS, 10.0);
    QCOMPARE(record.frames[1].pngPath, QStringLiteral("f1.png"));
    QCOMPARE(record.frames[1].path, QString());  // not looked for on disk
    // Each frame lists its own unknown members under bare names, in sorted order.
    QCOMPARE(record.frames[1].notShown, (QStringList{"Alt", "note"}));
    QCOMPARE(record.notShown, QStringList{"made"});
    // Across the strip the paths drop the frame number, so "note", present in both frames, appears
    // once.
    QCOMPARE(record.notShownInside, (QStringList{"frames[].Alt", "frames[].note", "source.codec"}));
    // The row merges the top-level and inner names into one sorted list, which puts "made" between
    // the frame and source paths.
    QCOMPARE(StripRowText(record, QStringLiteral("strip")),
             QStringLiteral("strip  2 frames  10.000 s  not shown frames[].Alt, frames[].note, made, source.codec"));
    // A default record has nothing left out, so the "not shown" part disappears altogether.
    QCOMPARE(StripRowText(StripRecord(), QStringLiteral("strip")), QStringLiteral("strip  0 frames  0.000 s"));
  }

  void PicturesAreLookedForBesideTheFile() {
    QTemporaryDir dir;
    const QString strip = dir.filePath("film.strip.json");
    QFile file(strip);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(StripOfTenSeconds()).toJson());
    // Closing writes out the buffered bytes; the reader opens the file by its path.
    file.close();
    // Only the first picture exists, so the refusal below has to name the second.
    StripTouch(dir.filePath("f0.png"));

    StripRecord record;
    QString reason;
    QVERIFY(!ReadStripRecordFile(strip, record, reason));
    // The reason ends with the full path that was tried, which lies in the strip file's own
    // folder.
    QCOMPARE(reason, QStringLiteral("frames[1].pngPath  f1.png  not on disk  %1").arg(dir.filePath("f1.png")));

    // A folder where the picture should be is not a picture either.
    QVERIFY(QDir(dir.path()).mkdir("f1.png"));
    QVERIFY(!ReadStripRecordFile(strip, record, reason));
    QVERIFY(reason.startsWith(QStringLiteral("frames[1].pngPath  f1.png  not on disk  ")));

    // The folder must go first, since a file cannot be created under the same name.
    QVERIFY(QDir(dir.path()).rmdir("f1.png"));
    StripTouch(dir.filePath("f1.png"));
    QVERIFY(ReadStripRecordFile(strip, record, reason));
    // After a read from disk, path holds the found location, while pngPath stays as the record
    // wrote it.
    QCOMPARE(record.frames[1].path, dir.filePath("f1.png"));

    QVERIFY(!ReadStripRecordFile(dir.filePath("absent.strip.json"), record, reason));
    // Only the start is compared, because what follows "because" can differ between systems.
    QVERIFY(reason.startsWith(QStringLiteral("absent.strip.json  unopened  because  ")));
  }

  void NamedByARecord() {
    QCOMPARE(StripNamedBy(QJsonObject{{"of", QJsonObject{{"strip", "film.strip.json"}}}}),
             QStringLiteral("film.strip.json"));
    // Only text under of.strip names a strip. A number there, text in place of "of", or a "strip"
    // at the top level gives an empty name.
    QCOMPARE(StripNamedBy(QJsonObject{{"of", QJsonObject{{"strip", 3}}}}), QString());
    QCOMPARE(StripNamedBy(QJsonObject{{"of", "film.strip.json"}}), QString());
    QCOMPARE(StripNamedBy(QJsonObject{{"strip", "film.strip.json"}}), QString());
    QTemporaryDir dir;
    QFile file(dir.filePath("a.videostill.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"of": {"strip": "s.json"}})");
    file.close();
    QCOMPARE(StripNamedByFile(file.fileName()), QStringLiteral("s.json"));
    // A file that cannot be opened gives an empty name too, so a caller cannot tell it from a
    // record that names no strip.
    QCOMPARE(StripNamedByFile(dir.filePath("missing.json")), QString());
  }

  void Axis_data() {
    QTest::addColumn<double>("at");
    QTest::addColumn<double>("length");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("x");
    // One pixel leaves no distance to spread the time over, so any moment falls on pixel 0.
    QTest::newRow("width 1") << 5.0 << 10.0 << 1 << 0;
    // Positions run from 0 to width - 1, so 101 pixels give 100 steps: 5 / 10 x 100 = 50.
    QTest::newRow("middle") << 5.0 << 10.0 << 101 << 50;
    // Moments outside the strip are held to the nearest end instead of landing off the picture.
    QTest::newRow("past the end") << 20.0 << 10.0 << 101 << 100;
    QTest::newRow("before the start") << -2.0 << 10.0 << 101 << 0;
    // A length of 0 must be caught before the division.
    QTest::newRow("no length") << 5.0 << 0.0 << 101 << 0;
    // 0.25 x 2 steps is exactly 0.5 and rounds up to 1; the next row gives 0.4998 and rounds to 0.
    QTest::newRow("half away from zero") << 0.25 << 1.0 << 3 << 1;
    QTest::newRow("just under a half") << 0.2499 << 1.0 << 3 << 0;
  }
  void Axis() {
    QFETCH(double, at);
    QFETCH(double, length);
    QFETCH(int, width);
    QFETCH(int, x);
    QCOMPARE(StripXAt(at, length, width), x);
  }

  void SecondsAtPixel_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("seconds");
    // The way back from pixel to time is held to the ends as well: -3 gives 0 s and 150 gives the
    // full 10 s.
    QTest::newRow("left of the axis") << -3 << 101 << 0.0;
    // The reverse of the middle row in Axis: 50 / 100 x 10 s = 5 s. Both directions must divide by
    // width - 1, or a click would not return the moment drawn there.
    QTest::newRow("middle") << 50 << 101 << 5.0;
    QTest::newRow("last pixel") << 100 << 101 << 10.0;
    QTest::newRow("beyond") << 150 << 101 << 10.0;
    // With one pixel, width - 1 is 0, so 0 s is returned without dividing.
    QTest::newRow("too narrow") << 1 << 1 << 0.0;
  }
  void SecondsAtPixel() {
    QFETCH(int, x);
    QFETCH(int, width);
    QFETCH(double, seconds);
    QCOMPARE(StripSecondsAtX(x, 10.0, width), seconds);
  }

  void MarksOfACut_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QStringList>("lines");
    const QJsonObject cut = RecordTestKit::Fixture(QStringLiteral("pump.videocut.json"));
    // Asked is out minus in, 4 - 1 = 3 s, and the drift is measured minus asked, 3.2 - 3 = 0.2 s.
    QTest::newRow("measured") << cut
                              << QStringList{"in  1.000 s",       "out  4.000 s",   "asked  3.000 s",
                                             "measured  3.200 s", "drift  0.200 s", "measured from  -"};
    // Null figures become a dash, so an unmeasured cut does not read as one with no drift. The
    // marks come from the asked times and stay the same in both rows.
    QTest::newRow("nothing measured")
        << With(With(cut, "measuredSeconds", QJsonValue()), "offBySeconds", QJsonValue())
        << QStringList{"in  1.000 s", "out  4.000 s", "asked  3.000 s", "measured  -", "drift  -", "measured from  -"};
  }
  void MarksOfACut() {
    QFETCH(QJsonObject, json);
    QFETCH(QStringList, lines);
    VideoCutRecord cut;
    QString reason;
    QVERIFY(ReadVideoCutRecord(json, cut, reason));
    const StripMarks marks = StripMarksOfCut(cut);
    QCOMPARE(marks.lines, lines);
    // The span comes first, followed by the in and out moments. StripValuesAt relies on list order
    // when spans overlap.
    QCOMPARE(marks.marks.size(), 3);
    QCOMPARE(marks.marks[0].label, QStringLiteral("asked"));
    QVERIFY(marks.marks[0].span);
    QCOMPARE(marks.marks[0].atS, 1.0);
    QCOMPARE(marks.marks[0].endS, 4.0);
    QCOMPARE(marks.marks[1].label, QStringLiteral("in"));
    // A mark that is not a span is a single moment, so only its atS is checked.
    QVERIFY(!marks.marks[1].span);
    QCOMPARE(marks.marks[2].atS, 4.0);
  }

  void MarksOfAStill() {
    VideoStillRecord still;
    QString reason;
    QVERIFY(ReadVideoStillRecord(RecordTestKit::Fixture(QStringLiteral("pump.videostill.json")), still, reason));
    const StripMarks marks = StripMarksOfStill(still);
    // A still has one moment and no length, hence one line and one mark.
    QCOMPARE(marks.lines, QStringList{"at  2.500 s"});
    QCOMPARE(marks.marks.size(), 1);
    QCOMPARE(marks.marks[0].label, QStringLiteral("at"));
    QCOMPARE(marks.marks[0].atS, 2.5);
    QVERIFY(!marks.marks[0].span);
  }

  void ValuesAt_data() {
    QTest::addColumn<double>("at");
    QTest::addColumn<QString>("said");
    // A cut from 1 to 4 s, with a second span and a lone moment mark at 6 s.
    QTest::newRow("inside the span, near the in mark") << 1.0 << "asked  1.000 s to 4.000 s";
    // The end of a span belongs to it, so 4.0 is still inside 1 to 4.
    QTest::newRow("the span's end is inside") << 4.0 << "asked  1.000 s to 4.000 s";
    // At 3.5 both "asked", 1 to 4, and "other", 3 to 5, hold the moment, and the earlier entry is
    // named.
    QTest::newRow("the first span in the list wins") << 3.5 << "asked  1.000 s to 4.000 s";
    // 6.04 is 0.04 s from the mark, within the 0.05 passed below; 6.06 is 0.06 away and finds
    // nothing.
    QTest::newRow("within the tolerance of a moment") << 6.04 << "late  6.000 s";
    QTest::newRow("past the tolerance") << 6.06 << "-";
    QTest::newRow("before everything") << 0.5 << "-";
  }
  void ValuesAt() {
    QFETCH(double, at);
    QFETCH(QString, said);
    StripMarks marks;
    // The fields are label, start, whether it is a span, and end. "in" sits exactly at 1 s, where
    // "asked" also starts, so the first row shows that a span is named before a moment even when
    // the moment is hit exactly.
    marks.marks = {{"asked", 1, true, 4}, {"in", 1, false, 0}, {"other", 3, true, 5}, {"late", 6, false, 0}};
    QCOMPARE(StripValuesAt(marks, at, 0.05), said);
  }
};

// The include below brings in the moc output for the class above and so must follow it.
KESK_TEST(StripRecordTest)

#include "StripRecordTest.moc"
