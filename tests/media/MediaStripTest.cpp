/*
 * Checks how loudness readings become marks on a time axis, and how the MediaStrip widget draws
 * pictures, follows its slider, resizes and forgets. Pictures are written as real files to a
 * temporary folder, and the record passes through ReadStripRecord before the strip is shown. The
 * picked moment exists both as seconds and as a slider pixel, and the tests check that the two
 * agree. A strip 416 wide has an 8 pixel margin on either side, which leaves an axis of 400.
 */
#include "KeskTest.h"

#include "records/MediaRecords.h"
#include "media/MediaStrip.h"
#include "media/MediaStripMarks.h"
#include "records/StripRecord.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A read strip of a ten-second source with pictures at 0, 5 and 10 s, written in the
// folder; the picture named bad is not an image.
StripRecord MediaStripInFolder(const QString& folder, const QStringList& pictures) {
  QJsonArray frames;
  // Picture i stands at 5 * i seconds, so the third is at 10, the end of the declared source; a
  // fourth would lie beyond it.
  for (int i = 0; i < pictures.size(); ++i) {
    const QString name = pictures[i];
    // The file exists and can be opened but not decoded, so it is the decoding that fails and not
    // the lookup.
    if (name.startsWith("bad")) {
      QFile file(QStringLiteral("%1/%2").arg(folder, name));
      if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write");
      file.write("not a picture");
    } else {
      QImage image(80, 60, QImage::Format_RGB32);
      // The red part grows with the index and stays within 255 up to index 3, where it is 192.
      image.fill(QColor(0x40 * i, 0x80, 0x20));
      if (!image.save(QStringLiteral("%1/%2").arg(folder, name))) qFatal("cannot save");
    }
    frames.append(QJsonObject{{"atS", 5.0 * i}, {"pngPath", name}});
  }
  const QJsonObject json{{"kind", "strip"},
                         {"protocol", 1},
                         {"seconds", 10},
                         {"widthPx", 80},
                         {"frames", frames},
                         {"source", QJsonObject{{"file", "pump.mp4"}, {"engine", "videokernel 0.3"}}}};
  StripRecord record;
  QString why;
  // The helper returns a value, so QVERIFY, which returns from a void function, cannot be used
  // here; qFatal ends the whole run instead.
  if (!ReadStripRecord(json, folder, record, why)) qFatal("refused: %s", qPrintable(why));
  return record;
}

StripMarks MediaStripCutMarks() {
  StripMarks marks;
  // The entries are label, start, whether it is a span, and end. The end counts only for a span,
  // so the in and out marks leave it at 0.
  marks.marks = {{"asked", 1, true, 4}, {"in", 1, false, 0}, {"out", 4, false, 0}};
  marks.lines = {"in  1.000 s", "out  4.000 s"};
  return marks;
}

// The slider's value is a pixel column from 0 to AxisWidth() - 1, not a time.
QSlider* MediaStripScrub(MediaStrip& strip) { return strip.findChild<QSlider*>("MediaStripScrub"); }

}  // namespace

// Each test declares the info label before the strip that is given its address, so the label is
// destroyed after the strip.
class MediaStripTest : public QObject {
  Q_OBJECT

 private slots:
  void LoudnessMarks_data() {
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("spans");
    QTest::newRow("nothing to mark")
        << QJsonObject{{"integratedLufs", -23}}
        << QStringList{"silence  -", "momentary max  -", "momentary max at  -"} << 0;
    // Each entry in silences gives a line, but only one with both ends gives a span. Of the three,
    // 1.5 to 2 becomes a mark, the open one does not, and the bare number 3 reads as "- s to - s".
    QTest::newRow("two silences, one open at its end")
        << QJsonObject{{"integratedLufs", QJsonValue()},
                       {"silences", QJsonArray{QJsonObject{{"startS", 1.5}, {"endS", 2}},
                                               QJsonObject{{"startS", 7}, {"endS", QJsonValue()}}, 3}},
                       {"momentaryMaxLufs", -9.456}}
        << QStringList{"silence  1.500 s to 2.000 s", "silence  7.000 s to - s", "silence  - s to - s",
                       "momentary max  -9.46 LUFS", "momentary max at  -"}
        << 1;
    // An empty silences array reads the same as a missing one, and a level given as text is not
    // converted.
    QTest::newRow("momentary max as text is not given")
        << QJsonObject{{"truePeakDbfs", -1}, {"silences", QJsonArray{}}, {"momentaryMaxLufs", "-9"}}
        << QStringList{"silence  -", "momentary max  -", "momentary max at  -"} << 0;
  }
  void LoudnessMarks() {
    QFETCH(QJsonObject, answer);
    QFETCH(QStringList, lines);
    QFETCH(int, spans);
    MediaLoudness loudness;
    QString why;
    QVERIFY2(ReadMediaLoudness(answer, loudness, why), qPrintable(why));
    const StripMarks marks = StripMarksOfLoudness(loudness);
    QCOMPARE(marks.lines, lines);
    QCOMPARE(int(marks.marks.size()), spans);
    // The first mark is read only when the table expects one, as indexing an empty list is not
    // allowed.
    if (spans) {
      QCOMPARE(marks.marks[0].label, QStringLiteral("silence"));
      QVERIFY(marks.marks[0].span);
      QCOMPARE(marks.marks[0].atS, 1.5);
      QCOMPARE(marks.marks[0].endS, 2.0);
    }
  }

  void StartsEmptyAndForgetsAnUnreadRecord() {
    QLabel info;
    MediaStrip strip(&info, nullptr);
    QCOMPARE(strip.height(), 106);
    QVERIFY(strip.isHidden());
    QCOMPARE(KeskTest::HandIdOf(MediaStripScrub(strip)), QStringLiteral("strip.at"));
    QCOMPARE(KeskTest::HandIdOf(strip.findChild<QLabel*>("MediaStripValues")), QStringLiteral("strip.values"));
    // The record is unread, so the marks passed with it are dropped too and the strip stays hidden
    // and silent.
    strip.Show(StripRecord(), MediaStripCutMarks());
    QVERIFY(strip.isHidden());
    QVERIFY(!strip.Holding());
    QCOMPARE(strip.WhatItSays(), QString());
    QCOMPARE(MediaStripScrub(strip)->maximum(), 0);
  }

  void DrawsTheReadablePictures() {
    QTemporaryDir dir;
    QLabel info;
    MediaStrip strip(&info, nullptr);
    strip.resize(416, 106);
    strip.Show(MediaStripInFolder(dir.path(), {"f0.png", "bad1.png", "f2.png"}), MediaStripCutMarks());
    QVERIFY(!strip.isHidden());
    QCOMPARE(strip.PicturesDrawn(), 2);
    QCOMPARE(strip.AxisWidth(), 400);
    QCOMPARE(MediaStripScrub(strip)->maximum(), 399);
    // The unreadable picture still counts in the total, hence "2 of 3". At 0 s no mark is reached,
    // as the first begins at 1 s, so the last line is "-".
    QCOMPARE(strip.WhatItSays(), QStringLiteral("strip  2 of 3 pictures  10.000 s\nin  1.000 s\nout  4.000 s\n"
                                                "t  0.000 s\nat  -"));
  }

  void ScrubbingAndClamping() {
    QTemporaryDir dir;
    QLabel info;
    MediaStrip strip(&info, nullptr);
    strip.resize(416, 106);
    strip.Show(MediaStripInFolder(dir.path(), {"f0.png", "f1.png"}), MediaStripCutMarks());
    QSlider* scrub = MediaStripScrub(strip);
    QSignalSpy moved(scrub, &QSlider::valueChanged);

    // The last pixel, 399, has to give exactly the end of the source, so time is spread over 399
    // steps and not 400.
    scrub->setValue(scrub->maximum());
    QCOMPARE(strip.Moment(), 10.0);
    QCOMPARE(strip.AtSaid(), QStringLiteral("t  10.000 s"));
    // Cleared here so that the later count covers only the moves made by ShowSeconds. A slider
    // holds whole pixels, and calling back could replace the exact seconds with a pixel's time.
    moved.clear();

    strip.ShowSeconds(-3);
    QCOMPARE(strip.Moment(), 0.0);
    QCOMPARE(scrub->value(), 0);
    strip.ShowSeconds(25);
    QCOMPARE(strip.Moment(), 10.0);
    QCOMPARE(scrub->value(), 399);
    // The slider follows without calling back.
    QCOMPARE(moved.count(), 0);

    // Inside the asked span and on the in mark: the span is what is said.
    strip.ShowSeconds(1);
    QCOMPARE(strip.ValuesSaid(), QStringLiteral("asked  1.000 s to 4.000 s"));
    // 7 s lies past the asked span and past the out mark at 4 s, so there is nothing to say.
    strip.ShowSeconds(7);
    QCOMPARE(strip.ValuesSaid(), QStringLiteral("-"));
  }

  void KeepsTheMomentWhenResized() {
    QTemporaryDir dir;
    QLabel info;
    // Inside a column, as in the window: a child strip is as narrow as it is made.
    QWidget column;
    // The strip is declared after its parent column, so it is destroyed first and leaves the
    // column's children; the other way round the column would delete an object on the stack.
    MediaStrip strip(&info, &column);
    column.resize(500, 200);
    // Qt holds back resize events for widgets that are not visible, so the column is shown for the
    // later resizes to reach the strip at once.
    column.show();
    strip.resize(416, 106);
    strip.Show(MediaStripInFolder(dir.path(), {"f0.png"}), MediaStripCutMarks());
    strip.ShowSeconds(5);
    QCOMPARE(MediaStripScrub(strip)->value(), StripXAt(5, 10, 400));
    strip.resize(216, 106);
    QCOMPARE(MediaStripScrub(strip)->maximum(), 199);
    QCOMPARE(MediaStripScrub(strip)->value(), StripXAt(5, 10, 200));
    // The middle of 0 to 199 falls between two pixels, so an exact 5.0 shows that the seconds were
    // kept and not read back from the slider.
    QCOMPARE(strip.Moment(), 5.0);

    // Narrower than the margins: still an axis of two pixels.
    strip.resize(10, 106);
    // 10 less the two margins is below zero, so the width is held at 2, which still leaves one
    // step between the first and last pixel.
    QCOMPARE(strip.AxisWidth(), 2);
    QCOMPARE(MediaStripScrub(strip)->minimum(), 0);
    QCOMPARE(MediaStripScrub(strip)->maximum(), 1);
  }

  void ForgetsAShownStrip() {
    QTemporaryDir dir;
    QLabel info;
    MediaStrip strip(&info, nullptr);
    strip.resize(416, 106);
    strip.Show(MediaStripInFolder(dir.path(), {"f0.png"}), MediaStripCutMarks());
    strip.ShowSeconds(4);
    // Makes sure there is something to forget, so the empty strings after Forget prove a change.
    QVERIFY(!strip.AtSaid().isEmpty());
    strip.Forget();
    QVERIFY(strip.isHidden());
    QCOMPARE(strip.AtSaid(), QString());
    QCOMPARE(strip.ValuesSaid(), QString());
    QCOMPARE(MediaStripScrub(strip)->maximum(), 0);
    QCOMPARE(MediaStripScrub(strip)->value(), 0);
    QCOMPARE(strip.PicturesDrawn(), 0);
    // With no source there is no length to move along, so the moment stays at 0.
    strip.ShowSeconds(3);
    QCOMPARE(strip.Moment(), 0.0);
  }

  void PaintsMarksOverThePictures() {
    QTemporaryDir dir;
    QLabel info;
    MediaStrip strip(&info, nullptr);
    strip.resize(416, 106);
    strip.Show(MediaStripInFolder(dir.path(), {"f0.png", "f1.png"}), MediaStripCutMarks());
    strip.ShowSeconds(8);
    // The grab is in device pixels, so the coordinates below hold at a scale of 1. Each adds the
    // left margin of 8 to an axis column; columns 200 and 300 are about 5 and 7.5 s, away from the
    // marks at 1 and 4 s and the moment at 8 s.
    const QImage drawn = strip.grab().toImage();
    const int top = 0;  // the canvas is the strip's first child
    // The axis under the pictures, the picked moment's line, and the in mark's line.
    QCOMPARE(drawn.pixelColor(8 + 200, top + 52), QColor(0x38, 0x38, 0x38));
    QCOMPARE(drawn.pixelColor(8 + StripXAt(8, 10, 400), top + 60), QColor(0x0e, 0x86, 0xff));
    QCOMPARE(drawn.pixelColor(8 + StripXAt(1, 10, 400), top + 50), QColor(0xc0, 0xc0, 0xc0));
    // The canvas's ground away from every mark.
    QCOMPARE(drawn.pixelColor(8 + 300, top + 60), QColor(0x24, 0x24, 0x24));
  }
};

KESK_TEST(MediaStripTest)

#include "MediaStripTest.moc"
