/*
 * Shows cut and still records on the two video sheets and checks the readout, inks, tool tips and
 * focus sentences that result. Records start as JSON fixtures, are altered field by field with
 * With, and then pass through the real record readers, so a sheet is given only what a reader
 * accepts. Show fills a sheet, SayRefused puts a refusal in its place and Clear empties the info
 * line. These calls work at once, so most tests read the sheet without showing a window.
 */
#include "KeskTest.h"
#include "SheetsTestKit.h"

#include "../records/RecordTestKit.h"
#include "records/VideoRecords.h"
#include "sheets/VideoCutSheet.h"
#include "sheets/VideoStillSheet.h"

#include <QJsonArray>
#include <QLabel>
#include <QTest>

using RecordTestKit::With;

namespace {

// Stops the whole test program with the reader's reason if the record is refused. QVERIFY does not
// fit here, since it normally leaves by a bare return and this function has to return a record. A
// test that alters the JSON must therefore keep it acceptable to the reader.
VideoCutRecord VideoSheetCut(const QJsonObject& json) {
  VideoCutRecord record;
  QString why;
  if (!ReadVideoCutRecord(json, record, why)) qFatal("refused: %s", qPrintable(why));
  return record;
}

VideoStillRecord VideoSheetStill(const QJsonObject& json) {
  VideoStillRecord record;
  QString why;
  if (!ReadVideoStillRecord(json, record, why)) qFatal("refused: %s", qPrintable(why));
  return record;
}

// Returned by value, so a test can alter its own object without changing what the others start
// from.
QJsonObject VideoSheetCutJson() { return RecordTestKit::Fixture(QStringLiteral("pump.videocut.json")); }
QJsonObject VideoSheetStillJson() { return RecordTestKit::Fixture(QStringLiteral("pump.videostill.json")); }

// A missing row gives an empty string, which contains no ink, so the caller's check fails without
// touching a null label.
QString VideoSheetInk(QWidget& page, const QString& row) {
  QLabel* value = SheetsTestKit::ValueOf(page, row);
  return value ? value->styleSheet() : QString();
}

// The hex values are spelled out, so a change of palette on the sheets fails these tests until it
// is repeated here. Value ink is for ordinary figures, note ink for dashes and remarks, and bright
// ink for the figures that matter most on a sheet.
const QString kVideoSheetValueInk = QStringLiteral("color: #c0c0c0;");
const QString kVideoSheetNoteInk = QStringLiteral("color: #8a8f98;");
const QString kVideoSheetBrightInk = QStringLiteral("color: #ffffff;");

}  // namespace

class VideoSheetsTest : public QObject {
  Q_OBJECT

 private slots:
  void CutSaysTheWholeRecordInOrder() {
    VideoCutSheet page(nullptr);
    page.Show(VideoSheetCut(VideoSheetCutJson()));
    // The figures hang together: the ask from 1 s to 4 s is 3 s long, but the clip starts on the
    // keyframe at 0.8 s, so it runs 3.2 s and is off by 0.2 s. Fixture edits should keep that sum
    // true. The rows under "This window adds" end with the names of the rows they qualify.
    const QStringList expected{
        "Cut",
        "name  pump-1-to-4",
        "engine  videokernel 0.3: ffmpeg stream copy, byte reader",
        "video  media/pump.mp4",
        "video sha256  9f86d0",
        "recorded  2026-12-02T09:31:00Z",
        "This window adds",
        "digest  as recorded  video sha256",
        "length  read off the clip  measured length",
        "command  paths replaced  command",
        "Method",
        "mismatches  the clip starts on the keyframe at 0.8 s, 0.2 s before the ask",
        "asked for  the span from 1 s to 4 s",
        "Asked for",
        "from  1 s",
        "to  4 s",
        "asked length  3 s",
        "Measured off the clip",
        "measured length  3.2 s",
        "off by  0.2 s",
        "The clip that was written",
        "file  media/pump-1-to-4.mp4",
        "sha256  b5bb9d",
        "size  1500000 bytes",
        "output length  3.2 s",
        "The command that made it",
        "command  ffmpeg -ss 1 -to 4 -i pump.mp4 -c copy pump-1-to-4.mp4",
        "Not shown on this page",
        "Not Shown  nothing",
    };
    QCOMPARE(page.WhatItSays().split('\n'), expected);
    QVERIFY(VideoSheetInk(page, "VideoCutMeasured").contains(kVideoSheetBrightInk));
    QVERIFY(VideoSheetInk(page, "VideoCutRequested").contains(kVideoSheetBrightInk));
    // Qualifications are numbered from 1 in the order shown, after digest comes length, so 2 is
    // the length row.
    QCOMPARE(page.findChild<QWidget*>("VideoCutQualification2")->toolTip(),
             QStringLiteral("It is what the byte reader made of the clip that landed, and not the length that was "
                            "asked for. This window's own, not the engine's, and read off the record's own field "
                            "(measured length)."));
  }

  void CutWithoutLengthsShowsDashesWithTheirReasons() {
    // A default QJsonValue is null, so the keys stay in the record with no value, and a dotted
    // name such as output.seconds reaches into the nested object. Lists are emptied instead, which
    // the sheet words differently: no ask gives "Requested  nothing", and no command gives a dash.
    QJsonObject json = With(VideoSheetCutJson(), "measuredSeconds", QJsonValue());
    json = With(json, "offBySeconds", QJsonValue());
    json = With(json, "output.seconds", QJsonValue());
    json = With(json, "mismatches", QJsonArray{"first", "second"});
    json = With(json, "askedFor", QJsonArray{});
    json = With(json, "argv", QJsonArray{});
    VideoCutSheet page(nullptr);
    page.Show(VideoSheetCut(json));
    const QString said = page.WhatItSays();
    QVERIFY(said.contains("\nMeasured off the clip\nmeasured length  -\noff by  -\n"));
    QVERIFY(said.contains("\noutput length  -\n"));
    // Only the first mismatch carries the row name; "second" follows on a line of its own, with an
    // empty name cell.
    QVERIFY(said.contains("\nMethod\nmismatches  first\nsecond\nRequested  nothing\nAsked for\n"));
    QVERIFY(said.contains("\ncommand  -\n"));
    // With no measured length there is nothing to qualify, so that row has to vanish from "This
    // window adds".
    QVERIFY(!said.contains("length  read off the clip"));
    QCOMPARE(SheetsTestKit::CellsOf(page, "VideoCutMismatch2").value(0)->text(), QString());
    QVERIFY(page.findChild<QWidget*>("VideoCutAskedFor"));
    // The first three are dashes. The mismatch has text and still takes note ink, because it is a
    // remark and not a figure.
    for (const char* row : {"VideoCutMeasured", "VideoCutOffBy", "VideoCutOutSeconds", "VideoCutMismatch1"})
      QVERIFY2(VideoSheetInk(page, row).contains(kVideoSheetNoteInk), row);
    QCOMPARE(page.findChild<QWidget*>("VideoCutOffBy")->toolTip(),
             QStringLiteral("there is no measured length to take a difference from, so the record carries none; a "
                            "dash here is a field written as null and not a difference of nought"));
    QCOMPARE(page.findChild<QWidget*>("VideoCutMeasured")->toolTip(),
             QStringLiteral("the clip could not be read back, so the record carries no length; a dash here is a "
                            "field written as null and not a clip of nought seconds"));
  }

  // "No problems" says the clip matches the ask only when the record measured the clip.
  void CutWithoutMismatchesSaysWhetherItWasMeasured_data() {
    QTest::addColumn<bool>("measured");
    QTest::addColumn<QString>("reason");
    QTest::newRow("measured") << true
                              << "the clip was read back and matches the ask to the millisecond, as happens when "
                                 "the ask falls on a keyframe";
    QTest::newRow("not measured") << false
                                  << "the record lists no mismatches; it did not measure the clip, so nothing here "
                                     "says it matches the ask";
  }
  void CutWithoutMismatchesSaysWhetherItWasMeasured() {
    QFETCH(bool, measured);
    QFETCH(QString, reason);
    QJsonObject json = With(VideoSheetCutJson(), "mismatches", QJsonArray{});
    // Both fields go to null together, because a difference cannot exist without the measured
    // length it is taken from.
    if (!measured) json = With(With(json, "measuredSeconds", QJsonValue()), "offBySeconds", QJsonValue());
    VideoCutSheet page(nullptr);
    page.Show(VideoSheetCut(json));
    QWidget* row = page.findChild<QWidget*>("VideoCutMismatches");
    QVERIFY(row);
    QCOMPARE(row->toolTip(), reason);
  }

  void StillSaysTheWholeRecordInOrder() {
    // Width stays known while height is null, so the sheet must not make up a pixel size from one
    // side: 640 and nothing gives a dash. An empty format string is shown as a dash too, although
    // it is not null.
    QJsonObject json = With(VideoSheetStillJson(), "output.width", 640);
    json = With(json, "output.height", QJsonValue());
    json = With(json, "output.format", "");
    VideoStillSheet page(nullptr);
    page.Show(VideoSheetStill(json));
    const QStringList expected{
        "Still",
        "name  pump-at-2.5",
        "engine  videokernel 0.3: ffmpeg decode, byte reader",
        "video  media/pump.mp4",
        "video sha256  9f86d0",
        "recorded  2026-12-02T09:30:00Z",
        "This window adds",
        "digest  as recorded  video sha256",
        "moment  asked for  moment",
        "picture  measured off PNG  width, height",
        "size  null  width, height",
        "check  no ask recorded  mismatches",
        "command  paths replaced  command",
        "Method",
        "mismatches  none",
        "asked for  one frame at 2.5 s",
        "Asked for",
        "moment  2.5 s",
        "The picture that was written",
        "file  media/pump-at-2.5.png",
        "sha256  60303a",
        "format  -",
        "width  640 px",
        "height  -",
        "pixel size  -",
        "size  48213 bytes",
        "The command that made it",
        "command  ffmpeg -ss 2.5 -i pump.mp4 -frames:v 1 pump-at-2.5.png",
        "Not shown on this page",
        "Not Shown  nothing",
    };
    QCOMPARE(page.WhatItSays().split('\n'), expected);
    QVERIFY(VideoSheetInk(page, "VideoStillWidth").contains(kVideoSheetValueInk));
    QVERIFY(VideoSheetInk(page, "VideoStillHeight").contains(kVideoSheetNoteInk));
    QVERIFY(VideoSheetInk(page, "VideoStillPixels").contains(kVideoSheetNoteInk));
    QVERIFY(VideoSheetInk(page, "VideoStillMismatches").contains(kVideoSheetNoteInk));
    QVERIFY(VideoSheetInk(page, "VideoStillAt").contains(kVideoSheetBrightInk));
    QCOMPARE(page.findChild<QWidget*>("VideoStillHeight")->toolTip(),
             QStringLiteral("the byte reader did not size this picture, so the record carries none; a dash here is a "
                            "field written as null and not a height of nought"));

    // The untouched fixture has both sides, so the same page now joins them as 1920 x 1080 and
    // lifts the row from note ink to bright.
    page.Show(VideoSheetStill(VideoSheetStillJson()));
    QVERIFY(page.WhatItSays().contains("\npixel size  1920 x 1080 px\n"));
    QVERIFY(VideoSheetInk(page, "VideoStillPixels").contains(kVideoSheetBrightInk));
  }

  // Sizes arrive as doubles, as JSON numbers do, and are cut toward zero, not rounded: 2.9 gives 2
  // and -2.9 gives -2. The value 1e20 is past what a 64-bit integer holds, so the text cannot be
  // made by casting to one. A double stores 1e20 exactly, which is why every digit after the 1 is
  // a zero.
  void Bytes_data() {
    QTest::addColumn<double>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("no separators") << 1500000000.0 << "1500000000 bytes";
    QTest::newRow("truncated") << 2.9 << "2 bytes";
    QTest::newRow("toward zero") << -2.9 << "-2 bytes";
    QTest::newRow("beyond 64 bits is not wrapped") << 1e20 << "100000000000000000000 bytes";
  }
  void Bytes() {
    QFETCH(double, bytes);
    QFETCH(QString, text);
    QCOMPARE(VideoBytesText(bytes), text);
  }

  // Names are sorted by character code, so capitals come before small letters: Z is 90 and o is
  // 111, which puts Zeta ahead of output.codec. A sort by the rules of a language would put it
  // last.
  void Unshown_data() {
    QTest::addColumn<QStringList>("top");
    QTest::addColumn<QString>("said");
    QTest::newRow("upper before lower") << QStringList{"zeta", "Alpha"} << "Not Shown  Alpha, output.codec, zeta";
    QTest::newRow("Z before o") << QStringList{"Zeta"} << "Not Shown  Zeta, output.codec";
  }
  void Unshown() {
    QFETCH(QStringList, top);
    QFETCH(QString, said);
    // The reader accepts fields it does not know, and the sheet lists them by full dotted path
    // without their values. This one is present in each data row, to show that nested names are
    // sorted in among the top ones.
    QJsonObject json = With(VideoSheetCutJson(), "output.codec", "h264");
    for (const QString& key : top) json = With(json, key, 1);
    VideoCutSheet page(nullptr);
    page.Show(VideoSheetCut(json));
    QCOMPARE(page.WhatItSays().split('\n').last(), said);
    QVERIFY(VideoSheetInk(page, "VideoCutUnshown").contains(QStringLiteral("color: #c8c8c8;")));
  }

  void ShowTwiceThenRefuse() {
    VideoCutSheet page(nullptr);
    page.Show(VideoSheetCut(With(VideoSheetCutJson(), "name", "first")));
    page.Show(VideoSheetCut(With(VideoSheetCutJson(), "name", "second")));
    const QString said = page.WhatItSays();
    QVERIFY(said.contains("name  second"));
    QVERIFY(!said.contains("name  first"));
    // Nothing turns the event loop between the two calls, so the old rows must have left the page
    // by the time Show returns. Rows merely marked with deleteLater would still be found, and the
    // count would be 2.
    QCOMPARE(page.findChildren<QWidget*>("VideoCutFrom").size(), 1);

    // The sentence holds double spaces of its own, the same gap that parts a name from its value.
    // They must come through unchanged, neither collapsed nor split into further cells.
    page.SayRefused(QStringLiteral("Opening cut"), QStringLiteral("a.videocut.json  not JSON  because  garbage"));
    QCOMPARE(page.WhatItSays(), QStringLiteral("Opening cut\nrefused  a.videocut.json  not JSON  because  garbage"));
    QVERIFY(!page.findChild<QWidget*>("VideoCutFrom"));
    QCOMPARE(page.findChild<QWidget*>("VideoCutRefused")->toolTip(),
             QStringLiteral("These results could not be read. names what it could not read; it is not an engine "
                            "refusal"));
  }

  // The second case names a row that exists only after SayRefused, and the third a row of the
  // other sheet. Both must be refused by name, with the sheet named as well.
  void FocusControl_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("took");
    QTest::addColumn<QString>("said");
    QTest::newRow("the from row")
        << "VideoCutFrom" << true
        << "The moment the span was asked to start at. A stream copy starts on the keyframe at or before it, so this "
           "is the ask's start, not the clip's.";
    QTest::newRow("no refusal on a shown sheet")
        << "VideoCutRefused" << false << "there is no row called VideoCutRefused on the cut sheet";
    QTest::newRow("a still row") << "VideoStillAt" << false << "there is no row called VideoStillAt on the cut sheet";
  }
  void FocusControl() {
    QFETCH(QString, name);
    QFETCH(bool, took);
    QFETCH(QString, said);
    VideoCutSheet page(nullptr);
    page.resize(900, 1400);
    page.Show(VideoSheetCut(VideoSheetCutJson()));
    page.show();
    // Qt gives keyboard focus only inside an active window, so the sheet has to be shown and
    // active before a row is focused.
    QVERIFY(QTest::qWaitForWindowActive(&page));
    QString reason;
    QCOMPARE(page.FocusControl(name, reason), took);
    QCOMPARE(reason, said);
    // On success the sentence is returned and also put in the info line. Clear must then leave
    // that line empty, and it must be empty too when focus was refused.
    if (took) QCOMPARE(page.InfoLine(), said);
    page.Clear();
    QCOMPARE(page.InfoLine(), QString());
  }

  // VideoCutFrom is a real row on the cut sheet, so this shows that each sheet looks only among
  // its own rows and puts its own name in the refusal. No window is needed, since the lookup fails
  // before there is anything to focus.
  void StillFocusNamesTheStillSheet() {
    VideoStillSheet page(nullptr);
    page.Show(VideoSheetStill(VideoSheetStillJson()));
    QString reason;
    QVERIFY(!page.FocusControl(QStringLiteral("VideoCutFrom"), reason));
    QCOMPARE(reason, QStringLiteral("there is no row called VideoCutFrom on the still sheet"));
  }
};

KESK_TEST(VideoSheetsTest)

#include "VideoSheetsTest.moc"
