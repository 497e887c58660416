/*
 * Feeds a MediaSheet page with a MediaShown state and checks the text, colours, tooltips and focus
 * that come out. JSON literals pass through the real readers for facts, loudness or film, a helper
 * puts the result in the state, and page.Show draws it. Checks then read either the whole page
 * through WhatItSays or one row found by its object name. Every test builds its own page, so
 * nothing carries over between tests or table rows. Expected strings are exact down to the
 * spacing, so a change of wording in the page needs the same change here.
 */
#include "KeskTest.h"

#include "media/MediaSheet.h"
#include "sheets/SheetRows.h"

#include <QJsonDocument>
#include <QLabel>
#include <QtTest>

namespace {

// The media panel's state with the file chosen and the facts read from this answer.
MediaShown MediaSheetFactsOf(const QString& json) {
  // File and folder are fixed, whatever the JSON names. FactsReadInFull relies on this: its file
  // row says part.stl from the answer, while its folder row says /clips from here.
  MediaShown shown;
  shown.file = QStringLiteral("/clips/take.wav");
  shown.folder = QStringLiteral("/clips");
  QString why;
  // Malformed JSON gives a null document whose object() is empty, so a typo in a literal reaches
  // the reader as an answer without members.
  const bool read = ReadMediaFacts(QJsonDocument::fromJson(json.toUtf8()).object(), shown.facts, why);
  // A refusal only warns and the state is still returned, so the calling test goes on to its own
  // comparison, with the reader's reason in the log.
  if (!read) qWarning("facts not read: %s", qPrintable(why));
  return shown;
}

// Leaves the file empty, so the page opens with a Media block saying that none is chosen; the
// Loudness test cuts that block off before comparing.
MediaShown MediaSheetLoudnessOf(const QString& json) {
  MediaShown shown;
  QString why;
  if (!ReadMediaLoudness(QJsonDocument::fromJson(json.toUtf8()).object(), shown.loudness, why))
    qWarning("loudness not read: %s", qPrintable(why));
  return shown;
}

MediaShown MediaSheetFilmOf(const QString& json) {
  MediaShown shown;
  // The "frames from" row is drawn from this folder and not from the JSON, which has no member for
  // it.
  shown.frames = QStringLiteral("/shots/bench");
  QString why;
  if (!ReadMediaFilm(QJsonDocument::fromJson(json.toUtf8()).object(), shown.film, why))
    qWarning("film not read: %s", qPrintable(why));
  return shown;
}

// Reduces a value cell's style sheet to one word by searching it for the names of the sheet's
// colours. The first match wins, in the order plain, muted, pale.
QString MediaSheetInk(const QLabel* cell) {
  const QString style = cell->styleSheet();
  if (style.contains(SheetRows::kPlain.name())) return QStringLiteral("light");
  if (style.contains(SheetRows::kMuted.name())) return QStringLiteral("slate");
  if (style.contains(SheetRows::kPale.name())) return QStringLiteral("pale");
  // An unknown style is returned whole, so a failed comparison shows what the cell really carried.
  return style;
}

// "value | colour" of the named row, or "absent".
QString MediaSheetRowSaid(const MediaSheet& page, const QString& name) {
  // The search goes through all descendants, so a row is found however deeply the page nests it.
  const QWidget* row = page.findChild<QWidget*>(name);
  if (!row) return QStringLiteral("absent");
  // A row holds several labels; the one whose sheetCell property is "value" carries the answer.
  // Only direct children count, so a label inside a nested widget is not taken for it.
  for (const QLabel* cell : row->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    if (cell->property("sheetCell").toString() == QLatin1String("value"))
      return QStringLiteral("%1 | %2").arg(cell->text(), MediaSheetInk(cell));
  }
  // Kept apart from "absent" so that a row that exists without a value label does not pass a test
  // that expects no row.
  return QStringLiteral("no value cell");
}

// A missing row gives "absent" here as well, which lets a table row expect that word for both the
// value and the tooltip.
QString MediaSheetReasonOf(const MediaSheet& page, const QString& name) {
  const QWidget* row = page.findChild<QWidget*>(name);
  return row ? row->toolTip() : QStringLiteral("absent");
}

// Bare members without braces, so a test can join its own members to them inside one object. The
// family is left out because each user adds its own.
const QString kMediaSheetBase = QStringLiteral(R"("file":"take.wav","sha256":"ab12","bytes":1024,"format":"wav")");

}  // namespace

// Qt Test runs the private slots, and a slot named X_data fills the table for which X is run once
// per row. QFETCH looks columns up by name and type, so both must match addColumn. As the class is
// declared in a .cpp file with Q_OBJECT, its .moc file has to be included after it.
class MediaSheetTest : public QObject {
  Q_OBJECT

 private slots:
  // Covers the three states in which no facts exist: no file, a file the reader refused, and a
  // file still waiting for an answer.
  void FactsBeforeTheyAreRead_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("said");
    QTest::newRow("no file chosen") << "" << "" << "Media\nfile  none chosen";
    QTest::newRow("refused by the reader")
        << "/clips/take.xyz" << "the media reader does not read .xyz files"
        << "Media\nfile  take.xyz\nfolder  /clips\nFormat not read\nrefused  the media reader does not read .xyz "
           "files\nmeasured  nothing";
    // File set and refusal empty means still waiting, so the last line is "not yet"; after a
    // refusal it is "nothing", because no answer will follow.
    QTest::newRow("the reader has not answered") << "/clips/take.xyz" << ""
                                                 << "Media\nfile  take.xyz\nfolder  /clips\nmeasured  not yet";
  }

  void FactsBeforeTheyAreRead() {
    QFETCH(QString, file);
    QFETCH(QString, refusal);
    QFETCH(QString, said);
    MediaSheet page(nullptr);
    // A page that has never been shown a state says nothing at all, not even its Media heading.
    QCOMPARE(page.WhatItSays(), QString());
    MediaShown shown;
    shown.file = file;
    // An empty file goes with an empty folder, so the first table row gives the page no path of
    // any kind.
    shown.folder = file.isEmpty() ? QString() : QStringLiteral("/clips");
    shown.factsRefusal = refusal;
    page.Show(shown);
    QCOMPARE(page.WhatItSays(), said);
    // Nothing was read, so nothing is listed as not shown either.
    QCOMPARE(MediaSheetRowSaid(page, "MediaFactsUnshown"), QString("absent"));
    // Before any file, the row says what to do rather than what the reader has not done.
    if (file.isEmpty())
      QCOMPARE(MediaSheetReasonOf(page, "MediaNothingChosen"),
               QString("No media file has been chosen yet; Choose File... on the Media panel picks one"));
    // Only the refused table row gets here. The reader's sentence is the row's value, in the muted
    // colour, while the tooltip is a fixed text that does not repeat it.
    if (!refusal.isEmpty()) {
      QCOMPARE(MediaSheetRowSaid(page, "MediaFactsRefused"), "the media reader does not read .xyz files | slate");
      QCOMPARE(MediaSheetReasonOf(page, "MediaFactsRefused"), QString("Solver message."));
    }
  }

  // Each case gives the members of one answer, the object name of a row, and its value with its
  // colour, or "absent". Light marks something known, slate something unknown or to be read with
  // care, and pale the list of members that have no row.
  void FactRows_data() {
    QTest::addColumn<QString>("members");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("expected");
    QTest::newRow("png size") << R"("family":"image","width":640,"height":480,"bitDepth":8,"alpha":true)"
                              << "MediaSize" << "640 x 480 px | light";
    // A profile that was not given becomes "-" in its place, and the row stays light because the
    // other parts are known.
    QTest::newRow("png colour") << R"("family":"image","width":640,"height":480,"bitDepth":8,"alpha":true)"
                                << "MediaColour" << "8 bit   alpha yes   profile - | light";
    // For a picture, bitDepth describes the colour, so it must not bring up a sound row; the next
    // case is the reverse, with audio and the colour row.
    QTest::newRow("png has no sound row") << R"("family":"image","bitDepth":8)" << "MediaSound" << "absent";
    QTest::newRow("colour of a non-picture family") << R"("family":"audio","bitDepth":16)" << "MediaColour"
                                                    << "absent";
    // Here the sound row exists because audio is true. Its five places are codec, rate, channels,
    // bits and loss, and the picture's 8 bit must not fill the fourth.
    QTest::newRow("picture bit depth stays off the sound row")
        << R"("family":"image","bitDepth":8,"audio":true,"audioCodec":"aac")" << "MediaSound"
        << "aac   -   -   -   - | light";
    QTest::newRow("animation frame as the canvas")
        << R"("family":"animation","width":320,"height":200,"displayedWidth":320,"displayedHeight":200)"
        << "MediaSize" << "320 x 200 px | light";
    // Width 300 differs from the canvas's 320 while the heights agree, so one differing side is
    // enough to add the frames part; with equal sizes it is left out.
    QTest::newRow("animation frame other than the canvas")
        << R"("family":"animation","width":320,"height":200,"displayedWidth":300,"displayedHeight":200)"
        << "MediaSize" << "320 x 200 px, frames 300 x 200 px | light";
    // A displayed size alone still brings up the row, but the canvas is unknown, so the value is
    // "-" in slate and the 300 x 180 is not put in its place.
    QTest::newRow("only the displayed size")
        << R"("family":"animation","displayedWidth":300,"displayedHeight":180)" << "MediaSize" << "- | slate";
    // A width given as a string is not converted. It counts as missing, which leaves one side
    // only, and half a size draws no row.
    QTest::newRow("a size written as text is no size") << R"("family":"image","width":"640","height":480)"
                                                       << "MediaSize" << "absent";
    QTest::newRow("one side of a size is no size") << R"("family":"image","width":300)" << "MediaSize" << "absent";
    // A stated false is an answer, so the row is light and says "no track"; it is not treated like
    // a missing member.
    QTest::newRow("no sound track") << R"("family":"video","audio":false)" << "MediaSound" << "no track | light";
    QTest::newRow("no loudness row without sound") << R"("family":"video","audio":false)" << "MediaLoudnessField"
                                                   << "absent";
    QTest::newRow("full sound row")
        << R"("family":"audio","audioCodec":"pcm_s16le","sampleRate":48000,"channels":2,"bitDepth":16,"lossless":true)"
        << "MediaSound" << "pcm_s16le   48000 Hz   2 channels   16 bit   lossless | light";
    // A channel count by itself does not bring up the row; the next case adds audio true and gets
    // one.
    QTest::newRow("channels alone call no sound row") << R"("family":"audio","channels":2)" << "MediaSound"
                                                      << "absent";
    // One channel takes the singular, and a stated lossless of false reads "lossy", where a
    // missing one would read "-".
    QTest::newRow("one channel, lossy") << R"("family":"audio","audio":true,"channels":1,"lossless":false)" << "MediaSound"
                                        << "-   -   1 channel   -   lossy | light";
    // A null integratedLufs means measured and silent, so the row is light; a missing member means
    // not measured and gives "-" in slate. Levels are rounded to two decimals: -0.456 becomes
    // -0.46.
    QTest::newRow("silence is a level")
        << R"("family":"audio","integratedLufs":null,"truePeakDbfs":-0.456,"loudnessBy":"ebur128")"
        << "MediaLoudnessField" << "silent   true peak -0.46 dBFS   by ebur128 | light";
    QTest::newRow("loudness not measured on opening") << R"("family":"audio")" << "MediaLoudnessField"
                                                      << "-   true peak -   by - | slate";
    QTest::newRow("a video with sound has a loudness row") << R"("family":"video","audio":true)"
                                                           << "MediaLoudnessField" << "-   true peak -   by - | slate";
    // "Audio" with a capital does not match "audio", so the rows that depend on the family stay
    // away.
    QTest::newRow("the family is compared whole") << R"("family":"Audio")" << "MediaLoudnessField" << "absent";
    // An estimate turns the row slate although a number is there, because the number was not
    // counted.
    QTest::newRow("estimated duration") << R"("family":"audio","seconds":12.5,"secondsEstimated":true)"
                                        << "MediaDuration" << "12.5 s   estimated | slate";
    // Seconds keep at most three decimals, 3.14159 giving 3.142, and no trailing zeros, so 12.5
    // stays 12.5.
    QTest::newRow("counted duration") << R"("family":"audio","seconds":3.14159)" << "MediaDuration"
                                      << "3.142 s | light";
    QTest::newRow("motion") << R"("family":"video","frames":1,"frameRate":29.97,"videoCodec":"h264")"
                            << "MediaMotion" << "1 frame   29.97 per second   h264 | light";
    QTest::newRow("motion with the codec only") << R"("family":"video","videoCodec":"vp9")" << "MediaMotion"
                                                << "-   -   vp9 | light";
    // Either a watertight or a manifold of false is enough for slate: this mesh is manifold but
    // open, the next one is not manifold and its closedness is unknown.
    QTest::newRow("open mesh that is manifold")
        << R"("family":"mesh","triangles":12,"vertices":8,"watertight":false,"manifold":true)" << "MediaMesh"
        << "12 triangles, 8 points, closed no, manifold yes | slate";
    QTest::newRow("not manifold, closedness unknown") << R"("family":"mesh","triangles":1,"manifold":false)"
                                                      << "MediaMesh" << "1 triangle, -, closed -, manifold no | slate";
    // With neither property stated the row stays light, since an unknown topology is no finding
    // against the mesh.
    QTest::newRow("topology not claimed") << R"("family":"mesh","vertices":1)" << "MediaMesh"
                                          << "-, 1 point, closed -, manifold - | light";
    QTest::newRow("nothing unanswered") << R"("family":"audio")" << "MediaNotMeasured" << "nothing | light";
    // The units member has a row of its own, so it must not be named among the unshown ones.
    QTest::newRow("every member has a row") << R"("family":"audio","units":"mm")" << "MediaFactsUnshown"
                                            << "nothing | light";
    // The names come out in alphabetical order: rotation stands first in the literal and second in
    // the row.
    QTest::newRow("members without a row")
        << R"("family":"audio","rotation":90,"codecTag":"avc1")" << "MediaFactsUnshown"
        << "codecTag, rotation | pale";
  }

  void FactRows() {
    QFETCH(QString, members);
    QFETCH(QString, row);
    QFETCH(QString, expected);
    MediaSheet page(nullptr);
    // The two-argument arg() fills both places in one pass, so a percent sign inside the members
    // would not be replaced again.
    page.Show(MediaSheetFactsOf(QStringLiteral("{%1,%2}").arg(kMediaSheetBase, members)));
    QCOMPARE(MediaSheetRowSaid(page, row), expected);
  }

  // Compares the whole page for one mesh, which also fixes the order of the rows. The member
  // "solid" has no row, so it must end up under Not Shown.
  void FactsReadInFull() {
    MediaSheet page(nullptr);
    const MediaShown shown = MediaSheetFactsOf(QStringLiteral(
        R"({"file":"part.stl","sha256":"ff00","bytes":684,"family":"mesh","format":"stl","triangles":12,
            "vertices":8,"watertight":true,"manifold":true,"boundingBox":"10 x 20 x 5 mm","units":"mm",
            "notMeasured":["no colour is stored in binary STL","the units are assumed"],"solid":"box"})"));
    page.Show(shown);
    QCOMPARE(page.WhatItSays(),
             QString("Media\n"
                     "file  part.stl   stl   684 B\n"
                     "family  mesh\n"
                     "sha256  ff00\n"
                     "folder  /clips\n"
                     "mesh  12 triangles, 8 points, closed yes, manifold yes\n"
                     "box  10 x 20 x 5 mm\n"
                     "units  mm\n"
                     "Not measured  2\n"
                     "no colour is stored in binary STL\n"
                     "the units are assumed\n"
                     "Not Shown  solid"));
    // The sentences in notMeasured get numbered rows counted from 1, so the second is
    // MediaNotMeasured2, and each is slate because it names a gap.
    QCOMPARE(MediaSheetRowSaid(page, "MediaNotMeasured2"), QString("the units are assumed | slate"));
    QCOMPARE(MediaSheetReasonOf(page, "MediaNotMeasured1"),
             QString("the engine's own sentence about a question it did not answer"));
    QCOMPARE(MediaSheetReasonOf(page, "MediaFactsUnshown"),
             QString("fields the answer carries that this page draws no row for, named rather than dropped; a "
                     "measurement the reader never sees looks like evidence and is not"));

    // A second showing rebuilds the page: one copy of every row.
    page.Show(shown);
    // The rows of the first showing must have left the widget tree when Show returns. Rows that
    // were only hidden, or left as children waiting for deleteLater, would still be counted.
    QCOMPARE(page.findChildren<QWidget*>("MediaMesh").size(), 1);
    QCOMPARE(page.WhatItSays().count("Not Shown"), 1);
  }

  void Loudness_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("said");
    // A null in peakDbfs is a silent channel, and channels are numbered from 1. The members
    // silences and momentaryMaxLufs have no line here, yet Not Shown must not name them.
    QTest::newRow("full reading")
        << R"({"engine":"ffmpeg ebur128","integratedLufs":-23.04,"truePeakDbfs":-1.5,"rangeLu":6.25,
              "peakDbfs":[-3.1,null],"truePeakDbtp":[-1.5,-2],"silenceThresholdDb":-50,"silenceMinSeconds":0.5,
              "filtersMissing":[],"record":"/clips/take.wav.loudness.json",
              "argv":["ffmpeg","-i","take.wav"],"silences":[],"momentaryMaxLufs":-12,"file":"take.wav"})"
        << "Loudness\n"
           "measured by  ffmpeg ebur128\n"
           "integrated  -23.04 LUFS\n"
           "true peak  -1.5 dBFS\n"
           "range  6.25 LU\n"
           "sample peak  ch1 -3.1 dBFS   ch2 silent\n"
           "true peak per channel  ch1 -1.5 dBTP   ch2 -2 dBTP\n"
           "silence  under -50 dB for at least 0.5 s\n"
           "filters  all present\n"
           "measured of  the file\n"
           "record  take.wav.loudness.json\n"
           "command  ffmpeg -i take.wav\n"
           "Not Shown  nothing";
    // Separates empty from missing: the empty peakDbfs leaves a blank value, while the missing
    // truePeakDbtp gives "-". A threshold without a duration still draws the silence line, and
    // without argv there is no command line at all.
    QTest::newRow("a sparse reading")
        << R"({"integratedLufs":null,"silenceThresholdDb":-50,"filtersMissing":["astats","silencedetect"],
              "peakDbfs":[],"gain":3})"
        << "Loudness\n"
           "measured by  -\n"
           "integrated  silent\n"
           "true peak  -\n"
           "range  -\n"
           "sample peak  \n"
           "true peak per channel  -\n"
           "silence  under -50 dB for at least -\n"
           "filters  missing astats, silencedetect\n"
           "measured of  the file\n"
           "record  none\n"
           "Not Shown  gain";
  }

  void Loudness() {
    QFETCH(QString, json);
    QFETCH(QString, said);
    MediaSheet page(nullptr);
    page.Show(MediaSheetLoudnessOf(json));
    // Cuts away the Media block in front. section() drops the separator together with it, so the
    // heading is put back; without a Loudness block only the heading would remain and the
    // comparison would fail.
    QCOMPARE(page.WhatItSays().section("\nLoudness\n", 1).prepend("Loudness\n"), said);
  }

  // WhatItSays carries no colours, so value, colour and tooltip are checked here row by row. The
  // last column is only the start of the tooltip, which leaves its remainder free.
  void LoudnessRowColours_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("reasonStart");
    QTest::newRow("silence counts as known") << R"({"integratedLufs":null})" << "MediaIntegrated"
                                             << "silent | light" << "EBU R128 integrated";
    QTest::newRow("absent integrated level") << R"({"truePeakDbfs":-1})" << "MediaIntegrated" << "- | slate"
                                             << "EBU R128 integrated";
    QTest::newRow("no range") << R"({"truePeakDbfs":-1})" << "MediaLoudnessRange" << "- | slate"
                              << "the record states no rangeLu";
    // An empty array was still stated, so the value is blank and light; with no array, as in the
    // next case, it is "-" in slate and the tooltip names the missing member.
    QTest::newRow("empty peak array") << R"({"truePeakDbfs":-1,"peakDbfs":[]})" << "MediaPeakPerChannel"
                                      << " | light" << "the largest sample in each channel";
    QTest::newRow("no peak array") << R"({"truePeakDbfs":-1})" << "MediaPeakPerChannel" << "- | slate"
                                   << "the record states no peakDbfs array";
    QTest::newRow("no true peak array") << R"({"truePeakDbfs":-1})" << "MediaTruePeakPerChannel" << "- | slate"
                                        << "the record states no truePeakDbtp array";
    // Without any silence setting the row is not drawn, so both helpers answer "absent".
    QTest::newRow("no silence settings") << R"({"truePeakDbfs":-1})" << "MediaSilenceSettings" << "absent"
                                         << "absent";
    QTest::newRow("filters missing") << R"({"truePeakDbfs":-1,"filtersMissing":["astats"]})"
                                     << "MediaFiltersMissing" << "missing astats | slate" << "this ffmpeg build";
    // With no record path, the engine's own sentence takes the place of "none" and keeps the slate
    // colour.
    QTest::newRow("the engine's word on the record")
        << R"({"truePeakDbfs":-1,"recordSaid":"the folder is read-only, so no record was written"})"
        << "MediaLoudnessRecord" << "the folder is read-only, so no record was written | slate" << "Solver message.";
    // The cell shows only the file name; the full path is in the tooltip.
    QTest::newRow("a record written")
        << R"({"truePeakDbfs":-1,"record":"/clips/take.wav.loudness.json"})" << "MediaLoudnessRecord"
        << "take.wav.loudness.json | light" << "written by the engine at /clips/take.wav.loudness.json";
    QTest::newRow("no record") << R"({"truePeakDbfs":-1})" << "MediaLoudnessRecord" << "none | slate"
                               << "Save Measurement was off on the Media panel, so nothing was saved";
    // An empty argv is treated like a missing one: no row, not a row with a blank value.
    QTest::newRow("no command") << R"({"truePeakDbfs":-1,"argv":[]})" << "MediaLoudnessArgv" << "absent"
                                << "absent";
  }

  void LoudnessRowColours() {
    QFETCH(QString, json);
    QFETCH(QString, row);
    QFETCH(QString, expected);
    QFETCH(QString, reasonStart);
    MediaSheet page(nullptr);
    page.Show(MediaSheetLoudnessOf(json));
    QCOMPARE(MediaSheetRowSaid(page, row), expected);
    // The whole tooltip is the failure message, since startsWith by itself would report no more
    // than false.
    QVERIFY2(MediaSheetReasonOf(page, row).startsWith(reasonStart), qPrintable(MediaSheetReasonOf(page, row)));
  }

  void LoudnessRefusedOrAbsent() {
    MediaSheet page(nullptr);
    MediaShown shown;
    page.Show(shown);
    // With neither a reading nor a refusal the Loudness block is left out entirely, heading
    // included.
    QVERIFY(!page.WhatItSays().contains("Loudness"));
    shown.loudnessRefusal = QStringLiteral("ffmpeg was not found on this machine");
    page.Show(shown);
    // The same page is shown a second state, which replaces the first. A refusal brings the block
    // up with its reason and a "-" level, and nothing is listed as unshown because nothing was
    // read.
    QCOMPARE(page.WhatItSays(), QString("Media\nfile  none chosen\nLoudness\nLoudness not measured\n"
                                        "refused  ffmpeg was not found on this machine\nintegrated  -"));
    QCOMPARE(MediaSheetRowSaid(page, "MediaLoudnessNothing"), QString("- | slate"));
    QCOMPARE(MediaSheetRowSaid(page, "MediaLoudnessUnshown"), QString("absent"));
  }

  void Film_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("said");
    // Without framesRead the read count repeats frames, here 120. Whole seconds are rounded,
    // 3599.6 to 3600 and 125.4 to 125. The afterIndex counts from 0 and the text from 1, so 7
    // becomes frame 8. With no outputSha256 the video is "not written", although output names a
    // file.
    QTest::newRow("dry run with breaks")
        << R"({"frames":120,"fps":12,"spanSeconds":3599.6,"playedSeconds":4.8,"gapsKnown":true,
              "gaps":[{"afterIndex":0,"seconds":125.4},{"afterIndex":7,"seconds":60}],
              "momentsFrom":"file-times","output":"bench.mp4","argv":["timelapse"],"recordedAt":"now","tag":1})"
        << "Film\n"
           "frames from  /shots/bench\n"
           "frames  120 used   120 read   0 not images\n"
           "rate  12 per second\n"
           "time covered  3600 s\n"
           "played  4.8 s\n"
           "breaks  2\n"
           "after frame 1, 125 s with nothing recorded\n"
           "after frame 8, 60 s with nothing recorded\n"
           "frame times  when each image file was last written\n"
           "video  not written\n"
           "Not Shown  tag";
    // The checksum marks the film as written. Members of the nested measured object that have no
    // place on the page are listed with the prefix "measured.", sorted in with the outer ones.
    QTest::newRow("written film")
        << R"({"frames":24,"framesRead":26,"framesNotImages":3,"fps":23.976,"spanSeconds":10,"playedSeconds":1,
              "gapsKnown":true,"gaps":[],"momentsFrom":"exif","output":"bench.mp4","outputSha256":"cafe",
              "engine":"ffmpeg libx264","record":"/shots/bench.mp4.timelapse.json","note":"x",
              "measured":{"file":"bench.mp4","sha256":"cafe","bytes":5000,"family":"video","format":"mp4",
                          "width":1920,"height":1080,"videoCodec":"h264","zeta":1,"Alpha":2}})"
        << "Film\n"
           "frames from  /shots/bench\n"
           "frames  24 used   26 read   3 not images\n"
           "rate  23.976 per second\n"
           "time covered  10 s\n"
           "played  1 s\n"
           "breaks  none found\n"
           "frame times  when each picture was taken\n"
           "video  bench.mp4\n"
           "sha256  cafe\n"
           "assembled by  ffmpeg libx264\n"
           "record  bench.mp4.timelapse.json\n"
           "file as written  1920 x 1080 px   5000 B   h264\n"
           "Not Shown  measured.Alpha, measured.zeta, note";
    // A gapsKnown of false wins over the gap in the list: the breaks are Unknown and no "after
    // frame" line appears. A checksum without an output name gives "-", not "not written".
    QTest::newRow("written, nothing measured back")
        << R"({"frames":2,"fps":1,"spanSeconds":1,"playedSeconds":2,"gapsKnown":false,
              "gaps":[{"afterIndex":0,"seconds":9}],"outputSha256":"cafe"})"
        << "Film\n"
           "frames from  /shots/bench\n"
           "frames  2 used   2 read   0 not images\n"
           "rate  1 per second\n"
           "time covered  1 s\n"
           "played  2 s\n"
           "breaks  Unknown\n"
           "frame times  -\n"
           "video  -\n"
           "sha256  cafe\n"
           "Not Shown  nothing";
  }

  void Film() {
    QFETCH(QString, json);
    QFETCH(QString, said);
    MediaSheet page(nullptr);
    page.Show(MediaSheetFilmOf(json));
    // Same cut as in the Loudness test, with the Film heading put back.
    QCOMPARE(page.WhatItSays().section("\nFilm\n", 1).prepend("Film\n"), said);
  }

  void FilmRowColours_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("expected");
    // These members are the same in every row, so each case shows only what it changes.
    const QString core = R"("fps":12,"spanSeconds":1,"playedSeconds":1,"gapsKnown":true)";
    QTest::newRow("every file an image") << "{\"frames\":3," + core + "}" << "MediaFilmFrames"
                                         << "3 used   3 read   0 not images | light";
    // One count of files that are not images turns the whole row slate, even when the frames used
    // and read agree.
    QTest::newRow("files that are not images") << "{\"frames\":3,\"framesNotImages\":2," + core + "}"
                                               << "MediaFilmFrames" << "3 used   3 read   2 not images | slate";
    // The time a file was written need not be when its picture was taken, so this source is slate;
    // a missing source, in the next case, stays light.
    QTest::newRow("moments from file times") << "{\"frames\":3,\"momentsFrom\":\"file-times\"," + core + "}"
                                             << "MediaFilmMoments" << "when each image file was last written | slate";
    QTest::newRow("no moments source") << "{\"frames\":3," + core + "}" << "MediaFilmMoments" << "- | light";
    QTest::newRow("a dry run has no checksum row") << "{\"frames\":3," + core + "}" << "MediaFilmSha" << "absent";
    QTest::newRow("a dry run's output") << "{\"frames\":3," + core + "}" << "MediaFilmOutput"
                                        << "not written | slate";
    // Gap rows are numbered from 1 in their object names too, so the gap after index 0 is
    // MediaFilmGap1.
    QTest::newRow("a break") << "{\"frames\":3,\"gaps\":[{\"afterIndex\":0,\"seconds\":125.4}]," + core + "}"
                             << "MediaFilmGap1" << "after frame 1, 125 s with nothing recorded | slate";
  }

  void FilmRowColours() {
    QFETCH(QString, json);
    QFETCH(QString, row);
    QFETCH(QString, expected);
    MediaSheet page(nullptr);
    page.Show(MediaSheetFilmOf(json));
    QCOMPARE(MediaSheetRowSaid(page, row), expected);
  }

  // A refusal draws the Film block without any film. No folder is set, so "frames from" is "-",
  // and there is no Not Shown row.
  void FilmRefusedWithoutFrames() {
    MediaSheet page(nullptr);
    MediaShown shown;
    shown.filmRefusal = QStringLiteral("no directory of frames has been chosen");
    page.Show(shown);
    QCOMPARE(page.WhatItSays(), QString("Media\nfile  none chosen\nFilm\nframes from  -\nFilm not assembled\n"
                                        "refused  no directory of frames has been chosen"));
    QCOMPARE(MediaSheetRowSaid(page, "MediaFilmUnshown"), QString("absent"));
  }

  void ReasonedRowsTakeTheFocus() {
    MediaSheet page(nullptr);
    page.Show(MediaSheetFactsOf(QStringLiteral(R"({%1,"family":"audio","seconds":2})").arg(kMediaSheetBase)));
    page.show();
    // Keyboard focus only takes effect in an active window, so the page has to be shown and
    // activated before a row can be focused.
    QVERIFY(QTest::qWaitForWindowActive(&page));
    QString said;
    // FocusControl fills said either way: with the row's reason on success and with the cause on
    // failure.
    QVERIFY2(page.FocusControl("MediaDuration", said), qPrintable(said));
    QCOMPARE(said, QString("Counted from the container's own header, not from decoding"));
    // The info line has to show the same words that the caller got back.
    QCOMPARE(page.InfoLine(), said);
    // Plain rows carry no name, so the hand cannot reach them.
    QVERIFY(!page.FocusControl("family", said));
    // The failed call has replaced the earlier reason, so said holds no leftover from
    // MediaDuration.
    QCOMPARE(said, QString("there is no row called family on the media sheet"));
  }
};

KESK_TEST(MediaSheetTest)
#include "MediaSheetTest.moc"
