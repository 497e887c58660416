/*
 * Drives the result panel's animation and video export through a real main window, then checks
 * what the panel, the messages and the result's folder hold afterwards. Most cases follow one
 * path: write a small field file into a temporary folder, open it in the window, ask for playback,
 * a spec or an export, and wait for the export line to settle. The export takes one of two routes,
 * an engine process fed by a spec file or an off-screen viewport that hands its frames to ffmpeg.
 * Environment variables choose which ffmpeg is found, so they must be set before the export starts
 * and outlive its search for ffmpeg.
 */
#include "FfmpegTestKit.h"
#include "KeskTest.h"
#include "InfoLineTrail.h"

#include "commands/Feedback.h"
#include "common/FieldRecord.h"
#include "engine/Engine.h"
#include "media/ViewportVideo.h"
#include "render/BlenderDoor.h"
#include "studies/ResultPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/workbenches/ResultPanelFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/workbenches/ResultVideoFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

// A field sidecar on the field fixture's tetrahedron with one column per (name, case)
// pair; an empty case is a column without one. Values rise from 0 so that any column
// can grow.
bool WriteResultVideoField(const QString& path, const QList<QPair<QString, QString>>& columns,
                           const QString& source = "beam.cadstress.json") {
  // The statistics are written by hand and must agree with the values: 0, 1, 2, 3 give min 0, max
  // 3 and mean 1.5. Columns keep the order of the list, so a caller's column index is the index of
  // its pair.
  QJsonArray fields;
  for (const auto& [name, caseName] : columns) {
    QJsonObject column{{"name", name}, {"unit", "MPa"}, {"min", 0}, {"max", 3}, {"mean", 1.5},
                       {"values", QJsonArray{0, 1, 2, 3}}};
    // The key is left out altogether for an empty case, because the spec tests tell a column
    // without a case from one that carries it.
    if (!caseName.isEmpty()) column.insert("case", caseName);
    fields.append(column);
  }
  const QJsonObject field{{"kind", "field"},
                          {"protocol", 1},
                          {"unitsMm", true},
                          {"vertices", QJsonArray{0, 0, 0, 10, 0, 0, 0, 10, 0, 0, 0, 10.5}},
                          {"triangles", QJsonArray{0, 2, 1, 0, 1, 3, 1, 2, 3, 0, 3, 2}},
                          {"fields", fields},
                          {"source", QJsonObject{{"record", source}}}};
  // The file closes when the function returns, so its bytes are on disk before a caller reads the
  // path. An open that fails, or a write of nothing, gives false.
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(field).toJson()) > 0;
}

// Opens the field at path in the window as the shown result, column shown.
bool OpenResultVideoField(MainWindow& window, const QString& path, int column) {
  // The reason stays in here and the caller sees only false. The record is read into the window
  // first, since both the viewport and the later spec work from the window's copy; the path is
  // made absolute because exports are written beside it.
  QString why;
  if (!ReadFieldRecordFile(path, window.fieldRecord, why)) return false;
  window.study().fieldPath = QFileInfo(path).absoluteFilePath();
  // Clears what an earlier refusal left, as in specRefusals, where a reason is set before the
  // field is opened.
  window.study().fieldReason.clear();
  window.fieldColumnShown = column;
  return window.viewport && window.viewport->ShowField(window.fieldRecord, column, why);
}

// Finds the label by its object name, so a rename in the panel has to be made here too. Many waits
// below poll this text, as an export ends after the call that started it has returned.
QString ExportLineOf(MainWindow& window) {
  return window.resultPanels().resultPanel->findChild<QLabel*>("ResultExportLine")->text();
}


}  // namespace

// The result panel's Animate and Export Video: the animation played in the viewport,
// the spec composed for the engine, and the export by the engine or the viewport.
class MainWindowResultVideoTest : public QObject {
  Q_OBJECT

 private slots:
  // Animate starts the viewport's animation and says its kind; pressed again it stops.
  // Without a shown result the viewport's own reason comes back.
  void playingTogglesTheAnimation() {
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(window.resultPanels().resultPanel);
    QString reason;
    // Asked before a field is opened, so the reason compared next is the viewport's own and not
    // one about columns.
    QVERIFY(!window.resultVideo().PlayResult(reason));
    QCOMPARE(reason, QString("No result shown."));

    const QString path = folder.filePath("beam.stress.field.json");
    QVERIFY(WriteResultVideoField(path, {{"vonMisesMPa", ""}}));
    QVERIFY(OpenResultVideoField(window, path, 0));
    auto* button = window.resultPanels().resultPanel->findChild<QPushButton*>("ResultAnimate");
    QVERIFY(window.resultVideo().PlayResult(reason));
    // The column has no case, which makes its animation a grow; an empty kind, as checked after
    // the second press, means nothing is playing.
    QCOMPARE(window.viewport->FieldAnimationKind(), QString("grow"));
    QCOMPARE(button->text(), QString("Stop"));
    QCOMPARE(window.lastMessage, QString("Playing  grow"));
    QVERIFY(!window.voice().lastWarning);

    QVERIFY(window.resultVideo().PlayResult(reason));
    QCOMPARE(window.viewport->FieldAnimationKind(), QString());
    QCOMPARE(button->text(), QString("Animate"));
  }

  // Each row gets a new window, so the "viewport" left after a refused name is the renderer a
  // panel starts with. The cycles row is the one that shows a change being taken over.
  void pickingTheRenderer_data() {
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("after");
    QTest::newRow("cycles") << "cycles" << true << "cycles";
    QTest::newRow("viewport") << "viewport" << true << "viewport";
    QTest::newRow("shown label is no name") << "Viewport" << false << "viewport";
    QTest::newRow("other") << "eevee" << false << "viewport";
  }
  void pickingTheRenderer() {
    QFETCH(QString, asked);
    QFETCH(bool, taken);
    QFETCH(QString, after);
    MainWindow window;
    QString reason;
    QCOMPARE(window.resultVideo().PickExportRenderer(asked, reason), taken);
    // The reason starts empty and must stay so when the name is taken; a refusal quotes the name
    // as it was asked.
    QCOMPARE(reason, taken ? QString() : QString("the Result panel offers viewport and cycles, not %1").arg(asked));
    QCOMPARE(window.resultPanels().resultPanel->ExportRenderer(), after);
  }

  // The spec of the shown column, whole: its kind from the column's case and its
  // fellows, and the members each kind carries.
  void specOfTheShownColumn_data() {
    // Every case becomes one column of the same name, and the second value is an index into that
    // list. With the five time steps, index 2 shows the "1 s" column.
    QTest::addColumn<QStringList>("cases");  // one vonMisesMPa column per case; "" none
    QTest::addColumn<int>("shown");
    QTest::addColumn<QJsonObject>("varying");  // the members besides the fixed ones
    const QStringList steps{"0 s", "0.5 s", "1 s", "1.5 s", "2 s"};
    QTest::newRow("mode 3") << QStringList{"mode 3"} << 0
                            << QJsonObject{{"kind", "mode"}, {"mode", 3}, {"name", "beam-mode"}};
    // The lower-case word "mode" alone decides the kind. Its number is read separately, and
    // "three" does not read as one, so the spec carries 0.
    QTest::newRow("mode in letters") << QStringList{"mode three"} << 0
                                     << QJsonObject{{"kind", "mode"}, {"mode", 0}, {"name", "beam-mode"}};
    // The match minds capitals: "Mode 3" falls through to a grow video, which keeps the case as
    // plain text.
    QTest::newRow("capital M is no mode")
        << QStringList{"Mode 3"} << 0
        << QJsonObject{{"kind", "grow"}, {"column", "vonMisesMPa"}, {"case", "Mode 3"}, {"name", "beam-grow"}};
    // Several columns of one name with times as cases make a steps video. It runs over all the
    // times, so the spec names the column and no single case.
    QTest::newRow("five time steps") << steps << 2
                                     << QJsonObject{{"kind", "steps"}, {"column", "vonMisesMPa"}, {"name", "beam-steps"}};
    // One time gives nothing to step through, so the kind falls back to grow and the time is kept
    // as the case.
    QTest::newRow("one time step") << QStringList{"0.5 s"} << 0
                                   << QJsonObject{{"kind", "grow"}, {"column", "vonMisesMPa"}, {"case", "0.5 s"},
                                                  {"name", "beam-grow"}};
    // The whole object is compared, so an empty "case" member would fail here; the key has to be
    // absent.
    QTest::newRow("no case") << QStringList{""} << 0
                             << QJsonObject{{"kind", "grow"}, {"column", "vonMisesMPa"}, {"name", "beam-grow"}};
  }
  void specOfTheShownColumn() {
    QFETCH(QStringList, cases);
    QFETCH(int, shown);
    QFETCH(QJsonObject, varying);
    QTemporaryDir folder;
    QList<QPair<QString, QString>> columns;
    for (const QString& each : cases) columns.append({"vonMisesMPa", each});
    const QString path = folder.filePath("beam.stress.field.json");
    QVERIFY(WriteResultVideoField(path, columns));
    MainWindow window;
    QVERIFY(OpenResultVideoField(window, path, shown));
    QJsonObject expected = varying;
    expected.insert("field", "beam.stress.field.json");
    // The scale follows the shown column's own colour scale: engineering stays engineering, and
    // anything else is written as warm.
    expected.insert("scale", FieldScaleOf(window.fieldRecord.columns[shown]) == Style::Engineering ? "engineering"
                                                                                                 : "warm");
    expected.insert("resolution", QJsonArray{1280, 720});
    expected.insert("samples", 16);
    expected.insert("world", "studio");
    // Starts with a foreign member. The comparison with the whole expected object proves that a
    // success replaces the caller's object and does not merge into it.
    QJsonObject spec{{"left", "over"}};
    QString reason;
    QVERIFY2(window.resultVideo().ResultVideoSpec(spec, reason), qPrintable(reason));
    QCOMPARE(spec, expected);
  }

  // The name takes the stem's first 24 characters, and 21 with a number once the frames
  // or the video of a name are in the folder; a name without a dot is the whole stem.
  void videoNameIsFreeInTheFolder() {
    QTemporaryDir folder;
    // The 26 letters and 4 digits make 30. The first 24 end at "x" and the first 21 at "u", which
    // is how the expected names below are read.
    const QString stem = "abcdefghijklmnopqrstuvwxyz1234";  // 30 characters
    const QString path = folder.filePath(stem);
    QVERIFY(WriteResultVideoField(path, {{"vonMisesMPa", ""}}));
    MainWindow window;
    QVERIFY(OpenResultVideoField(window, path, 0));
    QJsonObject spec;
    QString reason;
    QVERIFY(window.resultVideo().ResultVideoSpec(spec, reason));
    QCOMPARE(spec.value("name").toString(), QString("abcdefghijklmnopqrstuvwx-grow"));
    // Only the video's name is shortened; the field entry keeps the full file name, or the engine
    // could not find the file.
    QCOMPARE(spec.value("field").toString(), stem);

    // Opening for writing creates an empty file, and the temporary closes it at the end of the
    // statement. Its mere presence takes the name, so the next spec shortens the stem to 21 and
    // adds 2.
    QVERIFY(QFile(folder.filePath("abcdefghijklmnopqrstuvwx-grow.mp4")).open(QIODevice::WriteOnly));
    QVERIFY(window.resultVideo().ResultVideoSpec(spec, reason));
    QCOMPARE(spec.value("name").toString(), QString("abcdefghijklmnopqrstu-grow-2"));

    // A frames folder takes a name as much as a video does: with 2 gone this way, the count moves
    // on to 3.
    QVERIFY(QDir(folder.path()).mkdir("abcdefghijklmnopqrstu-grow-2.frames"));
    QVERIFY(window.resultVideo().ResultVideoSpec(spec, reason));
    QCOMPARE(spec.value("name").toString(), QString("abcdefghijklmnopqrstu-grow-3"));
  }

  // Every refusal leaves the caller's object alone.
  void specRefusals() {
    QTemporaryDir folder;
    const QString path = folder.filePath("beam.stress.field.json");
    QVERIFY(WriteResultVideoField(path, {{"vonMisesMPa", ""}}));
    MainWindow window;
    const QJsonObject untouched{{"left", "over"}};
    // One object goes through all the refusals and is compared once at the end, so a refusal that
    // wrote to it anywhere on the way would show.
    QJsonObject spec = untouched;
    QString reason;
    QVERIFY(!window.resultVideo().ResultVideoSpec(spec, reason));
    QCOMPARE(reason, QString("no result field is open, so there is nothing to animate"));
    // A reason the window already holds for having no field goes before the general sentence, so
    // the user reads why the file did not open.
    window.study().fieldReason = "beam.stress.field.json is not a field sidecar";
    QVERIFY(!window.resultVideo().ResultVideoSpec(spec, reason));
    QCOMPARE(reason, window.study().fieldReason);

    QVERIFY(OpenResultVideoField(window, path, 0));
    // The field has one column, index 0, so 1 lies just past the end.
    window.fieldColumnShown = 1;
    QVERIFY(!window.resultVideo().ResultVideoSpec(spec, reason));
    QCOMPARE(reason, QString("no column of the field is drawn on the part"));
    window.fieldColumnShown = 0;
    // Starts the animation with the column valid again, which leaves playing as the sole ground
    // for refusal. The export must answer with the same words as the spec.
    QVERIFY(window.resultVideo().PlayResult(reason));
    QVERIFY(!window.resultVideo().ResultVideoSpec(spec, reason));
    QCOMPARE(reason, QString("the result is playing; stop it and the shown column is the one exported"));
    QVERIFY(!window.resultVideo().ExportResultVideo(reason));
    QCOMPARE(reason, QString("the result is playing; stop it and the shown column is the one exported"));
    QCOMPARE(spec, untouched);
  }

  void settledText_data() {
    // The outcome is carried as an int because that is how the values are passed to the function
    // under test; the rows cast the enumerators.
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("video") << int(BlenderDoor::Done)
                           << QJsonObject{{"video", QJsonObject{{"path", "beam-grow.mp4"}}},
                                          {"frames", QJsonArray{"a.png", "b.png"}}}
                           << QString() << "Video  beam-grow.mp4  2 frames";
    // A reply with no frames list counts as 0 frames and the video is still reported.
    QTest::newRow("video without frames") << int(BlenderDoor::Done)
                                          << QJsonObject{{"video", QJsonObject{{"path", "v.mp4"}}}} << QString()
                                          << "Video  v.mp4  0 frames";
    // A null video turns the line round: the frames are counted first, then the reason from
    // "videoSaid" follows "none:".
    QTest::newRow("no video") << int(BlenderDoor::Done)
                              << QJsonObject{{"video", QJsonValue::Null}, {"frames", QJsonArray{"a.png"}},
                                             {"videoSaid", "ffmpeg is missing"}}
                              << QString() << "Frames  1  video  none: ffmpeg is missing";
    QTest::newRow("refused") << int(BlenderDoor::Refused) << QJsonObject() << "Blender not found." << "Blender not found.";
    // With no message to pass on, the line falls back to a fixed text, so the panel is not left
    // blank after a stop.
    QTest::newRow("stopped") << int(BlenderDoor::Stopped) << QJsonObject() << QString() << "Not exported";
  }
  void settledText() {
    QFETCH(int, outcome);
    QFETCH(QJsonObject, reply);
    QFETCH(QString, message);
    QFETCH(QString, text);
    // Called on the class, with no window or process, so the wording is checked apart from any
    // run.
    QCOMPARE(ResultVideoFamily::ResultVideoSettledText(outcome, reply, message), text);
  }

  // With cycles the spec is written beside the field and the engine's animate runs
  // there; a second export waits for it, and after it a new one starts.
  void cyclesExportRunsTheEngine() {
    KeskTest::Env noFfmpeg("KESK_STANDIN_FFMPEG", "missing");
    QTemporaryDir folder;
    const QString path = folder.filePath("beam.stress.field.json");
    QVERIFY(WriteResultVideoField(path, {{"vonMisesMPa", ""}}));
    MainWindow window;
    QVERIFY(OpenResultVideoField(window, path, 0));
    QString reason;
    QVERIFY(window.resultVideo().PickExportRenderer("cycles", reason));
    QJsonObject spec;
    // The spec is taken before the export. Frames or a video already in the folder would move the
    // name on to "beam-grow-2", and the comparison with the written file would fail.
    QVERIFY(window.resultVideo().ResultVideoSpec(spec, reason));
    {
      // Keeps the first run alive for 30 seconds, long enough to meet the second request. The
      // braces end the setting once the run has started, so the later export is not slowed; it has
      // to finish within the default 5 seconds of QTRY_COMPARE.
      KeskTest::Env sleep("KESK_STANDIN_RUN_SLEEP_MS", "30000");
      QVERIFY2(window.resultVideo().ExportResultVideo(reason), qPrintable(reason));
    }
    QFile written(folder.filePath("beam-grow.animatespec.json"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(written.readAll()).object(), spec);
    QCOMPARE(ExportLineOf(window), QString("Exporting  beam-grow"));
    // The run must still be alive here, or the refusal that follows would have no cause.
    QVERIFY(window.resultVideo().animateRun.Alive());
    QVERIFY(!window.resultVideo().ExportResultVideo(reason));
    QCOMPARE(reason, QString("a video is already being written from this window"));

    // Stopping is reported through the event loop, hence the wait. The line must settle before the
    // next export is asked for, since a run still in hand refuses it.
    window.resultVideo().animateRun.Stop();
    QTRY_COMPARE(ExportLineOf(window), QString("Not exported"));
    QVERIFY(window.voice().lastWarning);

    QVERIFY2(window.resultVideo().ExportResultVideo(reason), qPrintable(reason));
    QTRY_COMPARE(ExportLineOf(window),
                 QString("Frames  12  video  none: ffmpeg not found, so the frames were drawn and no video was encoded"));
    QCOMPARE(window.lastMessage, ExportLineOf(window));
    // Frames without a video count as an ordinary end: the line names the lack of ffmpeg, but the
    // message is no warning, unlike the one after the stop.
    QVERIFY(!window.voice().lastWarning);
  }

  // An ffmpeg that fails leaves the engine's frames and no video, and says so.
  void cyclesExportWithAFailingFfmpeg() {
    QTemporaryDir folder;
    const QString path = folder.filePath("beam.stress.field.json");
    QVERIFY(WriteResultVideoField(path, {{"vonMisesMPa", ""}}));
    // The 1 is the exit code this test ffmpeg ends with, and it comes back in the expected line as
    // "ffmpeg exited 1".
    KeskTest::Env ffmpeg("KESK_STANDIN_FFMPEG", WriteTestFfmpeg(folder, QString(), 1, false).toUtf8());
    MainWindow window;
    QVERIFY(OpenResultVideoField(window, path, 0));
    QString reason;
    QVERIFY(window.resultVideo().PickExportRenderer("cycles", reason));
    QVERIFY2(window.resultVideo().ExportResultVideo(reason), qPrintable(reason));
    QTRY_COMPARE(ExportLineOf(window), QString("Frames  12  video  none: ffmpeg exited 1 and wrote no video"));
    QVERIFY(!QFileInfo::exists(folder.filePath("beam-grow.mp4")));
    // The frames are drawn before ffmpeg is run, so its failure costs the video and leaves all 12
    // images.
    QCOMPARE(QDir(folder.filePath("beam-grow.frames")).entryList(QDir::Files).size(), 12);
  }

  // A spec that cannot be written is refused with the file system's words.
  void unwritableSpecIsRefused() {
    QTemporaryDir folder;
    const QString path = folder.filePath("beam.stress.field.json");
    QVERIFY(WriteResultVideoField(path, {{"vonMisesMPa", ""}}));
    MainWindow window;
    QVERIFY(OpenResultVideoField(window, path, 0));
    QString reason;
    QVERIFY(window.resultVideo().PickExportRenderer("cycles", reason));
    // A folder under the spec's own name makes opening it for writing fail, whatever rights the
    // user running the tests has.
    QVERIFY(QDir(folder.path()).mkdir("beam-grow.animatespec.json"));
    QVERIFY(!window.resultVideo().ExportResultVideo(reason));
    // Only the beginning is compared, because the words after the colon come from the operating
    // system and differ between platforms.
    QVERIFY2(reason.startsWith("beam-grow.animatespec.json could not be written beside the field file: "),
             qPrintable(reason));
    QVERIFY(!window.resultVideo().animateRun.Alive());
  }

  // With the viewport renderer no spec is written: an off-screen viewport plays the
  // result and ffmpeg is asked for; the doctor's reason for its absence is noted.
  void viewportExportWithoutFfmpeg() {
    QTemporaryDir folder;
    const QString path = folder.filePath("beam.stress.field.json");
    QVERIFY(WriteResultVideoField(path, {{"vonMisesMPa", ""}}));
    MainWindow window;
    QVERIFY(OpenResultVideoField(window, path, 0));
    KeskTest::Env missing("KESK_STANDIN_FFMPEG", "missing");
    QString reason;
    // No renderer is picked, so the panel's starting choice, the viewport, does the work.
    QVERIFY2(window.resultVideo().ExportResultVideo(reason), qPrintable(reason));
    // Read without waiting: the line is set before the call returns, whereas the lack of ffmpeg is
    // noted later.
    QCOMPARE(ExportLineOf(window), QString("Drawing  beam-grow  with the viewport"));
    QVERIFY(window.resultVideo().videoViewport);
    // The drawing happens in the second viewport; the one the user looks at must not start to
    // move.
    QCOMPARE(window.viewport->FieldAnimationKind(), QString());
    QVERIFY(!window.resultVideo().ExportResultVideo(reason));
    QCOMPARE(reason, QString("a video is already being written from this window"));
    QTRY_COMPARE(ExportLineOf(window),
                 QString("ffmpeg not found. Unavailable: viewport videos. install ffmpeg, or point "
                         "KESK_STANDIN_FFMPEG at it"));
    QVERIFY(window.voice().lastWarning);
    // The off-screen viewport has to be let go after a failure too, since an export still held
    // would refuse the next one.
    QVERIFY(!window.resultVideo().videoViewport);
    QVERIFY(!QFileInfo::exists(folder.filePath("beam-grow.animatespec.json")));
  }

  // A steps video drawn by the viewport: one frame a time step, written beside the
  // field under a name the folder does not hold yet, with its record; the window's own
  // viewport is left as it was.
  void viewportExportWritesTheVideoBesideTheField() {
    QTemporaryDir folder;
    const QString path = folder.filePath("beam.thermal.field.json");
    // Three columns of one name with times as cases give a steps video. The middle one is shown,
    // yet the frames checked at the end start from "0 s", so the shown column does not set the
    // start.
    QVERIFY(WriteResultVideoField(path, {{"temperatureC", "0 s"}, {"temperatureC", "1 s"}, {"temperatureC", "2 s"}}));
    MainWindow window;
    QVERIFY(OpenResultVideoField(window, path, 1));
    // Takes the plain name with an empty file, so that the export has to go on to "beam-steps-2".
    QVERIFY(QFile(folder.filePath("beam-steps.viewport.mp4")).open(QIODevice::WriteOnly));
    // The text has the form of a row in ffmpeg's encoder list, naming libx264, and 0 is the exit
    // code of a run that succeeds.
    KeskTest::Env ffmpeg("KESK_STANDIN_FFMPEG", WriteTestFfmpeg(folder, " V....D libx264  x264", 0, false).toUtf8());
    QString reason;
    QVERIFY2(window.resultVideo().ExportResultVideo(reason), qPrintable(reason));
    QTRY_VERIFY_WITH_TIMEOUT(ExportLineOf(window).startsWith("Video  "), 60000);
    // The line is checked from both ends because the figure between them, the length in seconds,
    // is left open here.
    QVERIFY2(ExportLineOf(window).startsWith("Video  beam-steps-2.viewport.mp4  MP4, ") &&
                 ExportLineOf(window).endsWith(" s, 3 frames at 1920 x 1080"),
             qPrintable(ExportLineOf(window)));
    QCOMPARE(window.lastMessage, ExportLineOf(window));
    QVERIFY(!window.voice().lastWarning);
    QCOMPARE(window.viewport->FieldAnimationKind(), QString());
    // The line is said before the export object is gone, so its end needs a wait of its own.
    QTRY_VERIFY(!window.resultVideo().viewportVideo);
    QVERIFY(!window.resultVideo().videoViewport);

    QFile file(folder.filePath("beam-steps-2.viewportvideo.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject record = QJsonDocument::fromJson(file.readAll()).object();
    // The record keeps the name without the number; only the file names carry the 2.
    QCOMPARE(record.value("name").toString(), QString("beam-steps"));
    QCOMPARE(record.value("askedBy").toString(), QString("the Result panel"));
    QCOMPARE(record.value("animation").toString(), QString("steps"));
    // This is the source record named in the field file, passed on so that the video can be traced
    // to its study.
    QCOMPARE(record.value("of").toObject().value("record").toString(), QString("beam.cadstress.json"));
    // A temperature field has no displacement columns, so the largest displacement is 0.
    QCOMPARE(record.value("largestMm").toDouble(), 0.0);
    QStringList shown;
    // The first figure of each frame is its time, so the list proves both the number of frames and
    // their order.
    for (const QJsonValue& frame : record.value("frames").toArray())
      shown << frame.toObject().value("figures").toArray().first().toString();
    QCOMPARE(shown, (QStringList{"t 0 s", "t 1 s", "t 2 s"}));
    QVERIFY(!QFileInfo::exists(folder.filePath("beam-steps.animatespec.json")));
  }

  // An export still running when its project is left goes on in that project's folder;
  // its end is said in Messages under the project's name, and the Result panel, which
  // now serves the next project, holds no line of it. Opened again in its own folder,
  // the project is not left, and the line comes to the panel as ever.
  void anExportOfAProjectLeftIsSaidOfThatProjectAlone_data() {
    QTest::addColumn<QString>("renderer");
    QTest::addColumn<bool>("otherFolder");
    QTest::addColumn<QString>("ended");  // how the export's line begins
    const QString frames = "Frames  12  video  none: ffmpeg not found, so the frames were drawn and no video was encoded";
    QTest::newRow("engine, another project") << "cycles" << true << frames;
    // Ends at the comma because the length that follows varies; the checks therefore compare
    // beginnings.
    QTest::newRow("viewport, another project") << "viewport" << true << "Video  beam-grow.viewport.mp4  MP4, ";
    QTest::newRow("engine, the same folder again") << "cycles" << false << frames;
  }
  void anExportOfAProjectLeftIsSaidOfThatProjectAlone() {
    QFETCH(QString, renderer);
    QFETCH(bool, otherFolder);
    QFETCH(QString, ended);
    QTemporaryDir dir;
    // The test ffmpeg gets a folder of its own, so the project folders hold nothing but what the
    // projects and exports write.
    QTemporaryDir tools;
    const QString plate = dir.filePath("plate");
    const QString next = dir.filePath("con-rod");
    QVERIFY(QDir().mkpath(plate) && QDir().mkpath(next));
    const QByteArray found = renderer == "cycles"
                                 ? QByteArray("missing")
                                 : WriteTestFfmpeg(tools, " V....D libx264  x264", 0, false).toUtf8();
    KeskTest::Env ffmpeg("KESK_STANDIN_FFMPEG", found);
    // The engine's project root is the program's: the next test finds it as it was.
    const auto rootBack = qScopeGuard([] { Engine::SetProjectRoot(QString()); });
    MainWindow window;
    // The project is loaded before the field is opened, so that the export belongs to "plate" and
    // the later load can count as leaving it.
    window.projectLife().LoadProject(plate);
    const QString path = QDir(plate).filePath("beam.stress.field.json");
    QVERIFY(WriteResultVideoField(path, {{"vonMisesMPa", ""}}));
    QVERIFY(OpenResultVideoField(window, path, 0));
    QString reason;
    QVERIFY(window.resultVideo().PickExportRenderer(renderer, reason));
    QVERIFY2(window.resultVideo().ExportResultVideo(reason), qPrintable(reason));
    QVERIFY(!ExportLineOf(window).isEmpty());

    // Loads at once, while the export is still under way. The last row loads the same folder
    // again, which must not count as leaving.
    window.projectLife().LoadProject(otherFolder ? next : plate);
    // Waits on the three members that hold an export, not on the line: in the rows that change
    // project the line stays empty, so it cannot tell when the work has ended.
    QTRY_VERIFY_WITH_TIMEOUT(!window.resultVideo().animateRun.Alive() && !window.resultVideo().viewportVideo &&
                                 !window.resultVideo().videoViewport,
                             120000);
    const QStringList summary = window.resultPanels().resultPanel->WhatItSays();
    const QStringList messages = MessagesOf(window);
    const QString left = "Project plate, left before this ended: " + ended;
    // Counts by beginning, which lets one expected text serve for both renderers and also shows a
    // line said twice.
    const auto saidCount = [&messages](const QString& begun) {
      return int(std::count_if(messages.cbegin(), messages.cend(),
                               [&begun](const QString& line) { return line.startsWith(begun); }));
    };
    if (otherFolder) {
      QCOMPARE(ExportLineOf(window), QString());
      // The first six characters are "Frames" or "Video ", so a summary line of either sort fails
      // even when it does not name the video.
      for (const QString& line : summary)
        QVERIFY2(!line.contains("beam-grow") && !line.startsWith(ended.left(6)), qPrintable(line));
      QVERIFY2(saidCount(left) == 1, qPrintable(messages.join('\n')));
      // The last message may carry the project's name in front, but not the bare line, which would
      // read as news of the project now open.
      QVERIFY(!window.lastMessage.startsWith(ended));
    } else {
      QVERIFY2(ExportLineOf(window).startsWith(ended), qPrintable(ExportLineOf(window)));
      QCOMPARE(saidCount("Project plate, left before this ended: "), 0);
    }
    // What the export wrote is in the folder of the project it was asked in, and nothing
    // of it in the next project's.
    if (renderer == "cycles")
      QCOMPARE(QDir(QDir(plate).filePath("beam-grow.frames")).entryList(QDir::Files).size(), 12);
    else
      QVERIFY(QFileInfo::exists(QDir(plate).filePath("beam-grow.viewport.mp4")));
    // The pattern covers the spec, the frames folder, the video and its record, as all their names
    // start with the field's stem; AllEntries brings in folders as well as files.
    const QStringList inNext = QDir(next).entryList({"beam*"}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QVERIFY2(inNext.isEmpty(), qPrintable(inNext.join(", ")));
  }

  // A field file whose name begins with "-" still reaches the engine as a file.
  void dashedNameReachesTheEngineAsAFile() {
    KeskTest::Env noFfmpeg("KESK_STANDIN_FFMPEG", "missing");
    QTemporaryDir folder;
    const QString path = folder.filePath("-beam.field.json");
    QVERIFY(WriteResultVideoField(path, {{"vonMisesMPa", ""}}));
    MainWindow window;
    QVERIFY(OpenResultVideoField(window, path, 0));
    QString reason;
    QVERIFY(window.resultVideo().PickExportRenderer("cycles", reason));
    QVERIFY2(window.resultVideo().ExportResultVideo(reason), qPrintable(reason));
    // The stem runs to the first dot, so the dash is kept: "-beam" gives "-beam-grow".
    QVERIFY(QFileInfo::exists(folder.filePath("-beam-grow.animatespec.json")));
    // Twelve frames show that the engine read the field. Had the dash been taken for an option,
    // the run could not have ended with this line.
    QTRY_COMPARE(ExportLineOf(window),
                 QString("Frames  12  video  none: ffmpeg not found, so the frames were drawn and no video was encoded"));
  }

  // A mode video takes its frequency from the study record the field names, when that
  // record lies in the field's folder and lists the mode.
  void modeVideoCarriesTheStudyFrequency_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("caseName");
    QTest::addColumn<QString>("first");  // the first figure line
    // Modes count from 1 and the list from 0: mode 2 reads the second entry of 10 and 12.5. Mode 3
    // has no third entry, so its line carries no frequency.
    QTest::newRow("listed") << "beam.cadmodal.json" << "mode 2" << "mode 2  12.5 Hz";
    QTest::newRow("past the list") << "beam.cadmodal.json" << "mode 3" << "mode 3";
    QTest::newRow("outside the folder") << "../beam.cadmodal.json" << "mode 2" << "mode 2";
  }
  void modeVideoCarriesTheStudyFrequency() {
    QFETCH(QString, source);
    QFETCH(QString, caseName);
    QFETCH(QString, first);
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkdir("study"));
    const QString study = root.filePath("study");
    const QByteArray modal = R"({"modal": {"frequenciesHz": [10, 12.5]}})";
    // The same record is put in both places. The row that points outside the folder thus finds a
    // real file with a real frequency, and its missing figure is due to the place alone.
    for (const QString& at : {study + "/beam.cadmodal.json", root.filePath("beam.cadmodal.json")}) {
      QFile file(at);
      QVERIFY(file.open(QIODevice::WriteOnly) && file.write(modal) > 0);
    }
    const QString path = study + "/beam.modal.field.json";
    // The magnitude and its three components share one case, so they belong to the same mode.
    QVERIFY(WriteResultVideoField(path,
                                  {{"displacementMm", caseName}, {"displacementXMm", caseName},
                                   {"displacementYMm", caseName}, {"displacementZMm", caseName}},
                                  source));
    MainWindow window;
    QVERIFY(OpenResultVideoField(window, path, 0));
    QTemporaryDir tools;
    KeskTest::Env ffmpeg("KESK_STANDIN_FFMPEG", WriteTestFfmpeg(tools, " V....D libx264  x264", 0, false).toUtf8());
    QString reason;
    QVERIFY2(window.resultVideo().ExportResultVideo(reason), qPrintable(reason));
    QTRY_VERIFY_WITH_TIMEOUT(ExportLineOf(window).startsWith("Video  "), 120000);
    QFile file(study + "/beam-mode.viewportvideo.json");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject record = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonArray frames = record.value("frames").toArray();
    // Frame 12 stands at 180 degrees, half a cycle. At an even pace a cycle takes 24 frames, and
    // 48 frames hold two.
    QCOMPARE(frames.size(), 48);
    QCOMPARE(frames.first().toObject().value("figures").toArray().first().toString(), first);
    // The record's member and the figure line must agree: with no frequency known the key is left
    // out, not written as 0.
    QCOMPARE(record.contains("frequencyHz"), first.endsWith("Hz"));
    QCOMPARE(frames[12].toObject().value("figures").toArray()[1].toString(), QString("phase 180 deg"));
  }

  // A grow video's largest displacement is the one the study record gives, the figure the
  // Result panel shows; the field's own nodes stand in only when the record gives none.
  void growVideoCarriesTheResultsLargestDisplacement_data() {
    QTest::addColumn<QByteArray>("stress");
    QTest::addColumn<double>("largest");
    QTest::addColumn<QString>("said");  // the last frame's
    QTest::newRow("given") << QByteArray(R"({"displacement": {"peakMagnitudeMm": 6.5}})") << 6.5
                           << "largest displacement 6.500 mm";
    // The last node has 3 in each of X, Y and Z, so its length is the square root of 9 + 9 + 9,
    // about 5.196. It differs clearly from the 6.5 of the other row, which shows where the figure
    // came from.
    QTest::newRow("not given") << QByteArray(R"({"displacement": {}})") << std::sqrt(27.0)
                               << "largest displacement 5.196 mm";
  }
  void growVideoCarriesTheResultsLargestDisplacement() {
    QFETCH(QByteArray, stress);
    QFETCH(double, largest);
    QFETCH(QString, said);
    QTemporaryDir study;
    {
      QFile file(study.filePath("beam.cadstress.json"));
      QVERIFY(file.open(QIODevice::WriteOnly) && file.write(stress) > 0);
    }
    const QString path = study.filePath("beam.field.json");
    QVERIFY(WriteResultVideoField(
        path, {{"vonMisesMPa", ""}, {"displacementXMm", ""}, {"displacementYMm", ""}, {"displacementZMm", ""}}));
    MainWindow window;
    QVERIFY(OpenResultVideoField(window, path, 0));
    QTemporaryDir tools;
    KeskTest::Env ffmpeg("KESK_STANDIN_FFMPEG", WriteTestFfmpeg(tools, " V....D libx264  x264", 0, false).toUtf8());
    QString reason;
    QVERIFY2(window.resultVideo().ExportResultVideo(reason), qPrintable(reason));
    QTRY_VERIFY_WITH_TIMEOUT(ExportLineOf(window).startsWith("Video  "), 120000);
    QFile file(study.filePath("beam-grow.viewportvideo.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject record = QJsonDocument::fromJson(file.readAll()).object();
    // The record holds the unrounded number, while the figure line below rounds to three decimals,
    // so each needs its own check.
    QVERIFY(std::fabs(record.value("largestMm").toDouble() - largest) < 1e-9);
    const QJsonArray frames = record.value("frames").toArray();
    // The last frame is read because a grow video reaches the full result there.
    QCOMPARE(frames.last().toObject().value("figures").toArray()[1].toString(), said);
  }
};

// The include that follows brings in the meta-object code of the test class, which Qt Test uses to
// find the slots to run. It is needed here because the class is declared in a source file and not
// in a header.
KESK_GL_TEST(MainWindowResultVideoTest)
#include "MainWindowResultVideoTest.moc"
