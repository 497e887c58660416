/*
 * Runs the viewport video command from the outside: it checks how a spec is read, then starts the
 * real program in a temporary folder and judges it by exit code, printed words and the files left
 * behind. The builders in the anonymous namespace make a small field, a study record and a pose
 * track as JSON, and the test slots add a spec, start the child and compare. Expected figures in
 * the data rows come from those builders, so a change to a built value has to be followed into the
 * rows. Successful videos are probed and their JSON records read back.
 */
#include "FfmpegTestKit.h"
#include "KeskTest.h"

#include "records/ViewportVideoSpec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

// The code stays -1 when the child never started or did not end in time, and is -2 after a crash,
// so neither can be mistaken for an exit code of 0 to 3 that the tests expect.
struct VideoRunOutcome {
  int code = -1;
  QString out;
  QString err;
};

// "dazovived --video" as a person starts it, in folder, with the stand-in engine beside it.
VideoRunOutcome VideoRunStarted(const QString& folder, const QStringList& args, const QMap<QString, QString>& env = {}) {
  QProcess child;
  // The child inherits this process's environment without its Qt platform choice, so it picks a
  // platform as it would from a shell. Entries of env go in after the removal, so a caller can
  // override an inherited variable or set the platform again.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("QT_QPA_PLATFORM");
  for (auto it = env.begin(); it != env.end(); ++it) environment.insert(it.key(), it.value());
  // Under the address sanitizer the program's exit report names blocks of the graphics
  // driver, unloaded before the report and so past any suppression, on the standard
  // error these tests read word for word; the test program's own check stays on.
  if (environment.contains(QStringLiteral("ASAN_OPTIONS")))
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
  // Environment and working folder have to be set before start, which is when the child takes
  // them. The working folder is what lets the tests pass bare names such as beam.video.json.
  child.setProcessEnvironment(environment);
  child.setWorkingDirectory(folder);
  child.start(QDir(KESK_BIN_DIR).filePath("dazovived"), QStringList{"--video"} + args);
  VideoRunOutcome outcome;
  // The wait is three minutes at most. It also returns false when the program could not be started
  // at all, and errorString then tells the two cases apart.
  if (!child.waitForFinished(180000)) {
    // A run that never started or never ended says so, so that a failure names it.
    outcome.err = QStringLiteral("the run did not end: %1").arg(child.errorString());
    return outcome;
  }
  // An exit code means something only after a normal exit, so a crash is given its own value
  // instead.
  outcome.code = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -2;
  if (outcome.code == -2) outcome.err = QStringLiteral("the run crashed: %1\n").arg(child.errorString());
  // Standard output is kept exactly, blank parts included, because VideosMade counts its lines.
  // Standard error is rebuilt line by line: blank lines are dropped and each kept line gets one
  // newline, so "a\n\nb" becomes "a\nb\n". Expected refusals therefore end in a single newline.
  outcome.out = QString::fromUtf8(child.readAllStandardOutput());
  // Qt's own start-up warnings are not the run's words.
  for (const QString& line : QString::fromUtf8(child.readAllStandardError()).split('\n', Qt::SkipEmptyParts))
    if (!line.startsWith("QStandardPaths:")) outcome.err += line + '\n';
  return outcome;
}

// Opening for writing empties a file that is already there, which VideosMade uses to replace the
// pose track. QVERIFY returns from this helper only, after marking the running test as failed, and
// it needs a function that returns void. The bytes reach the disk when the QFile goes out of
// scope.
void VideoRunWrite(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Builds one result column with its summary numbers taken from the values, so the two cannot
// disagree. For 12, 180, 175, 10 it gives min 10, max 180 and mean 377 / 4 = 94.25. The list must
// hold at least one value, because the first one seeds both limits and the count divides the sum.
QJsonObject VideoRunColumn(const QString& name, const QString& caseName, const QJsonArray& values) {
  double low = values.first().toDouble(), high = low, sum = 0;
  for (const QJsonValue& v : values) {
    low = std::min(low, v.toDouble());
    high = std::max(high, v.toDouble());
    sum += v.toDouble();
  }
  // The unit follows from the end of the name, case counted: displacementXMm gives mm,
  // temperatureC gives C, and vonMisesMPa matches neither and falls through to MPa.
  QJsonObject column{{"name", name}, {"unit", name.endsWith("Mm") ? "mm" : name.endsWith("C") ? "C" : "MPa"},
                     {"min", low},   {"max", high},
                     {"mean", sum / values.size()}, {"values", values}};
  // A column without a case carries no case key at all, rather than an empty one.
  if (!caseName.isEmpty()) column.insert("case", caseName);
  return column;
}

// A four-node plate with a stress and its move without a case, a mode shape of mode 3,
// and temperatures at 10 s, 0.5 s and 2 s.
QByteArray VideoRunField() {
  // Nodes 0 and 3, on the edge x = 0, stay put in both sets of moves. The mode 3 magnitudes agree
  // with their components: node 1 moves 0.3 and 0.4, which makes 0.5. The temperature times are
  // out of order on purpose of the steps row, which expects 0.5 s first with a peak of 23.
  const QJsonArray columns{
      VideoRunColumn("vonMisesMPa", "", {12, 180, 175, 10}),
      VideoRunColumn("displacementXMm", "", {0, 0.02, 0.021, 0}),
      VideoRunColumn("displacementYMm", "", {0, 0.004, -0.004, 0}),
      VideoRunColumn("displacementZMm", "", {0, 0, 0, 0}),
      VideoRunColumn("displacementMm", "mode 3", {0, 0.5, 0.6, 0}),
      VideoRunColumn("displacementXMm", "mode 3", {0, 0.3, 0.6, 0}),
      VideoRunColumn("displacementYMm", "mode 3", {0, 0.4, 0, 0}),
      VideoRunColumn("displacementZMm", "mode 3", {0, 0, 0, 0}),
      VideoRunColumn("temperatureC", "10 s", {40, 50, 60, 70}),
      VideoRunColumn("temperatureC", "0.5 s", {20, 21, 22, 23}),
      VideoRunColumn("temperatureC", "2 s", {30, 31, 32, 33}),
  };
  // Vertices are a flat list of x, y, z, and triangles a flat list of vertex indices. Four
  // vertices mean that a column needs four values, in vertex order.
  return QJsonDocument(QJsonObject{{"kind", "field"},
                                   {"protocol", 1},
                                   {"unitsMm", true},
                                   {"vertices", QJsonArray{0, 0, 0, 60, 0, 0, 60, 80, 0, 0, 80, 0}},
                                   {"triangles", QJsonArray{0, 1, 2, 0, 2, 3}},
                                   {"fields", columns},
                                   {"source", QJsonObject{{"record", "beam.study.json"}, {"solver", "stand-in"}}}})
      .toJson();
}

// A track of one box over 201 frames, every fifth of 1001 steps of 0.01 s.
QByteArray VideoRunPoses() {
  // A frame takes seven numbers: a position, here f mm along x, then 1 0 0 0, which is the same
  // for every frame. The list ends up with 201 x 7 = 1407 numbers.
  QJsonArray track;
  for (int f = 0; f < 201; ++f)
    for (double v : {double(f), 0.0, 0.0, 1.0, 0.0, 0.0, 0.0}) track.append(v);
  // The time between two track frames is frameEvery times stepSeconds, 5 x 0.01 = 0.05 s. Steps 0
  // to 1000 taken by fives give the 201 frames, and their 200 gaps last 10 s, which is where the
  // 301 video frames at 30 a second come from.
  return QJsonDocument(QJsonObject{{"kind", "poses"},
                                   {"protocol", 1},
                                   {"unitsMm", true},
                                   {"stepSeconds", 0.01},
                                   {"frames", 201},
                                   {"bodies", QJsonArray{QJsonObject{{"name", "slider"}, {"source", "box 10 20 30"}}}},
                                   {"track", track},
                                   {"source", QJsonObject{{"record", "slide.physics.json"},
                                                          {"engine", "stand-in"},
                                                          {"frameEvery", 5},
                                                          {"steps", 1001}}}})
      .toJson();
}

// A folder holding the field, the study record with three mode frequencies, the track
// and the given spec as beam.video.json.
void VideoRunFolder(const QTemporaryDir& folder, const QByteArray& spec) {
  // The file names are tied together: the field's source names beam.study.json, where the mode
  // frequencies are, and the spec rows name beam.field.json. Refusals lists the folder exactly, so
  // a file added here has to be added there too.
  VideoRunWrite(folder.filePath("beam.field.json"), VideoRunField());
  VideoRunWrite(folder.filePath("beam.study.json"),
                R"({"modal": {"frequenciesHz": [12.5, 30.1, 55]}})");
  VideoRunWrite(folder.filePath("slide.poses.json"), VideoRunPoses());
  VideoRunWrite(folder.filePath("beam.video.json"), spec);
}

}  // namespace

// The viewport video without a window: the spec reader, then dazovived --video as a
// real process against the stand-in engine and the real ffmpeg.
class RunViewportVideoTest : public QObject {
  Q_OBJECT

 private slots:
  void SpecDefaults_data() {
    // Values in a row are streamed in the order of these columns and must have their types. That
    // is why rates are written 24.0 and not 24, while a plain string literal is taken as a
    // QString.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("resolution");
    QTest::addColumn<double>("fps");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("column");
    QTest::newRow("nothing") << QByteArray("{}") << "" << QSize(1920, 1080) << 24.0 << "beam" << "vonMisesMPa";
    // A pose track defaults to 30 frames a second instead of 24, and its name comes from the file
    // even though the JSON gives another one.
    QTest::newRow("poses") << QByteArray(R"({"kind": "poses", "name": "other"})") << "poses" << QSize(1920, 1080)
                           << 30.0 << "beam" << "vonMisesMPa";
    // Neither 640.5 nor the string "480" is a usable size, so the whole default resolution stands.
    // The steps kind also changes the default column to the temperature.
    QTest::newRow("steps") << QByteArray(R"({"kind": "steps", "resolution": [640.5, "480"]})") << "steps"
                           << QSize(1920, 1080) << 24.0 << "beam" << "temperatureC";
    QTest::newRow("given") << QByteArray(R"({"kind": "grow", "resolution": [640, 480], "fps": 12.5, "name": "b2",
                                             "column": "strain"})")
                           << "grow" << QSize(640, 480) << 12.5 << "b2" << "strain";
    // A resolution needs two numbers, and a kind that is not a string reads as an empty one.
    // Neither stops the reader, which returns defaults; refusing is left to the run.
    QTest::newRow("one number") << QByteArray(R"({"resolution": [1e12], "kind": 3})") << "" << QSize(1920, 1080)
                                << 24.0 << "beam" << "vonMisesMPa";
  }
  void SpecDefaults() {
    QFETCH(QByteArray, json);
    QFETCH(QString, kind);
    QFETCH(QSize, resolution);
    QFETCH(double, fps);
    QFETCH(QString, name);
    QFETCH(QString, column);
    const ViewportVideoSpec spec = ReadViewportVideoSpec(QJsonDocument::fromJson(json).object(), "beam.video.json");
    QCOMPARE(spec.kind, kind);
    QCOMPARE(spec.resolution, resolution);
    QCOMPARE(spec.fps, fps);
    QCOMPARE(spec.name, name);
    QCOMPARE(spec.column, column);
    // No row sets these four, so their defaults must come out the same whatever the kind is.
    QCOMPARE(spec.frames, 48);
    QCOMPARE(spec.mode, 1);
    QCOMPARE(spec.cycles, 2);
    QCOMPARE(spec.deform, QString("auto"));
  }

  void Refusals_data() {
    QTest::addColumn<QByteArray>("spec");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("env");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("said");
    // Code 2 goes with a spec that cannot be used or opened, code 1 with a usable spec whose video
    // cannot be made, for want of ffmpeg or because the output exists.
    const QStringList asked{"beam.video.json"};
    QTest::newRow("odd width") << QByteArray(R"({"kind": "grow", "resolution": [1921, 1080]})") << asked << "" << 2
                               << "the resolution 1921 x 1080 is not an even width and height of 16 or more, so no "
                                  "video was written\n";
    // Both numbers are even here, so this row reaches the lower limit of 16 alone.
    QTest::newRow("too small") << QByteArray(R"({"kind": "grow", "resolution": [8, 8]})") << asked << "" << 2
                               << "the resolution 8 x 8 is not an even width and height of 16 or more, so no video "
                                  "was written\n";
    // The resolution is acceptable, which leaves the kind as the reason for the refusal.
    QTest::newRow("bend") << QByteArray(R"({"kind": "bend", "resolution": [32, 32]})") << asked << "" << 2
                          << "the animation kind \"bend\" is not one of grow, mode, steps, so no video was written\n";
    // Text that does not parse gives an empty object, so the run complains of an empty kind and
    // not of the JSON. The default resolution passes its own check.
    QTest::newRow("not JSON") << QByteArray("kind: grow") << asked << "" << 2
                              << "the animation kind \"\" is not one of grow, mode, steps, so no video was written\n";
    QTest::newRow("a fixed deformation")
        << QByteArray(R"({"kind": "grow", "resolution": [32, 32], "deform": "x20", "field": "beam.field.json"})")
        << asked << "" << 2
        << "the viewport deforms by its own auto scale; a fixed deformation needs the Cycles renderer. No video was "
           "written\n";
    // None of the columns built by VideoRunField has the case lc9, so the default stress column is
    // not found for it.
    QTest::newRow("no column")
        << QByteArray(R"({"kind": "grow", "resolution": [32, 32], "field": "beam.field.json", "case": "lc9"})")
        << asked << "" << 2 << "beam.field.json carries no column for this grow, so no video was written\n";
    // The 24 in the message is the default rate, as the spec gives only the frame count. The next
    // row is the mirror of it: 48 is the default count beside a given rate of 0.
    QTest::newRow("no frames")
        << QByteArray(R"({"kind": "grow", "resolution": [32, 32], "field": "beam.field.json", "frames": 0})")
        << asked << "" << 2 << "the spec asks for 0 frames at 24 frames a second, so no video was written\n";
    QTest::newRow("no pace")
        << QByteArray(R"({"kind": "mode", "mode": 3, "resolution": [32, 32], "field": "beam.field.json", "fps": 0})")
        << asked << "" << 2 << "the spec asks for 48 frames at 0 frames a second, so no video was written\n";
    // The output clip.mp4 is named but must not appear, which the folder listing in Refusals
    // confirms.
    QTest::newRow("no ffmpeg")
        << QByteArray(R"({"kind": "grow", "resolution": [32, 32], "field": "beam.field.json", "frames": 2})")
        << QStringList{"beam.video.json", "clip.mp4"} << "KESK_STANDIN_FFMPEG=missing" << 1
        << "ffmpeg not found. Unavailable: viewport videos. install ffmpeg, or point KESK_STANDIN_FFMPEG at it\n";
    QTest::newRow("an output that is there")
        << QByteArray(R"({"kind": "grow", "resolution": [32, 32], "field": "beam.field.json", "frames": 2})")
        << QStringList{"beam.video.json", "there.mp4"} << "" << 1
        << "there.mp4 is already there, and a video is never written over\n";
    // The spec bytes are empty and unused, because the command line names a file that is not in
    // the folder.
    QTest::newRow("no spec") << QByteArray() << QStringList{"nowhere.json"} << "" << 2
                             << "nowhere.json could not be opened: No such file or directory\n";
  }
  void Refusals() {
    QFETCH(QByteArray, spec);
    QFETCH(QStringList, args);
    QFETCH(QString, env);
    QFETCH(int, code);
    QFETCH(QString, said);
    QTemporaryDir folder;
    VideoRunFolder(folder, spec);
    // The file is planted for all rows, though one alone names it as output, so that a single
    // expected listing serves them all.
    VideoRunWrite(folder.filePath("there.mp4"), "kept");
    QMap<QString, QString> extra;
    // The text is cut at the first equals sign, and the rest is the value whole: "A=b=c" would set
    // A to "b=c".
    if (!env.isEmpty()) extra.insert(env.section('=', 0, 0), env.section('=', 1));
    const VideoRunOutcome outcome = VideoRunStarted(folder.path(), args, extra);
    // The words are compared before the code, since the first mismatch ends the test and the words
    // tell more about what went wrong.
    QCOMPARE(outcome.err, said);
    QCOMPARE(outcome.code, code);
    QCOMPARE(outcome.out, QString());
    // An exact listing shows that a refused run leaves neither a partial video nor a record.
    // Sorting fixes the order for the comparison.
    QStringList left = QDir(folder.path()).entryList(QDir::Files);
    left.sort();
    QCOMPARE(left, (QStringList{"beam.field.json", "beam.study.json", "beam.video.json", "slide.poses.json",
                                "there.mp4"}));
    QFile there(folder.filePath("there.mp4"));
    QVERIFY(there.open(QIODevice::ReadOnly));
    QCOMPARE(there.readAll(), QByteArray("kept"));
  }

  void AViewportThatCannotDraw() {
    QTemporaryDir folder;
    VideoRunFolder(folder, R"({"kind": "grow", "resolution": [32, 32], "field": "beam.field.json"})");
    // Mesa reads this variable and reports the given OpenGL version, so the child meets an old
    // driver on a machine that has a newer one. Just the child gets it; this process keeps its own
    // context.
    const VideoRunOutcome outcome = VideoRunStarted(folder.path(), {"beam.video.json"}, {{"MESA_GL_VERSION_OVERRIDE", "2.1"}});
    // Code 3 keeps a viewport that cannot draw apart from a bad spec, 2, and a video that could
    // not be made, 1.
    QCOMPARE(outcome.code, 3);
    QVERIFY2(outcome.err.startsWith("the viewport could not draw here: OpenGL 2.1"), qPrintable(outcome.err));
    QVERIFY(outcome.err.contains("  -  "));
  }

  void VideosMade_data() {
    QTest::addColumn<QByteArray>("spec");
    QTest::addColumn<QString>("specName");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("firstFrame");
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QStringList>("mismatches");
    // Load starts at nothing, so the first frame has zero peak and zero displacement. Asking for
    // another colour scale does not stop the run; it ends with code 0 and the difference is kept
    // in the record's mismatches.
    QTest::newRow("grow in the scale it asks for")
        << QByteArray(R"({"kind": "grow", "resolution": [32, 32], "field": "beam.field.json", "frames": 4,
                          "scale": "warm"})")
        << "beam.video.json" << 4 << "24/1" << "  frame 0  at 0  peak 0  peakDisplacementMm 0  " << "load 0 %"
        << QStringList{"the spec asks for the warm scale and Preferences > Display draws this field in the "
                       "engineering one"};
    // The 55 Hz is the third entry of frequenciesHz in beam.study.json, so modes count from 1.
    QTest::newRow("mode 3") << QByteArray(R"({"kind": "mode", "mode": 3, "resolution": [32, 32],
                                              "field": "beam.field.json", "frames": 6})")
                            << "beam.video.json" << 6 << "24/1" << "  frame 0  at 0  peak 0" << "mode 3  55 Hz"
                            << QStringList{};
    // No frame count is given: the three temperature columns make three frames, ordered by time
    // and not by their place in the field.
    QTest::newRow("steps, the shortest first") << QByteArray(R"({"kind": "steps", "resolution": [32, 32],
                                                                 "field": "beam.field.json", "fps": 30})")
                                               << "beam.video.json" << 3 << "30/1" << "  frame 0  at 0.5  peak 23"
                                               << "t 0.5 s" << QStringList{};
    // The spec is empty because the track file itself is passed to the program.
    QTest::newRow("poses every fifth step") << QByteArray() << "slide.poses.json" << 301 << "30/1"
                                            << "  frame 0  at 0  trackFrame 0  drawMs " << "t 0 s" << QStringList{};
  }
  void VideosMade() {
    QFETCH(QByteArray, spec);
    QFETCH(QString, specName);
    QFETCH(int, frames);
    QFETCH(QString, rate);
    QFETCH(QString, firstFrame);
    QFETCH(QString, figure);
    QFETCH(QStringList, mismatches);
    QTemporaryDir folder;
    VideoRunFolder(folder, spec);
    if (specName == "slide.poses.json") {
      // A pose track is its own spec; its size is the default, made small here.
      QJsonObject poses = QJsonDocument::fromJson(VideoRunPoses()).object();
      // At the default 1920 x 1080 the 301 frames of this row would take far longer to draw and
      // encode.
      poses.insert("resolution", QJsonArray{32, 32});
      VideoRunWrite(folder.filePath(specName), QJsonDocument(poses).toJson());
    }
    // Cutting at the first dot gives "beam" from beam.video.json and "slide" from
    // slide.poses.json, the stem of both output names.
    const QString base = QFileInfo(specName).fileName().section('.', 0, 0);
    const VideoRunOutcome outcome = VideoRunStarted(folder.path(), {specName});
    QVERIFY2(outcome.code == 0, qPrintable(outcome.err));
    const QStringList lines = outcome.out.split('\n');
    // The output is a summary, one line a frame and the record line, and the newline at the end
    // leaves one empty part. For 4 frames that makes 7.
    QCOMPARE(lines.size(), frames + 3);
    QVERIFY2(lines[0].startsWith(QString("Video  %1.viewport.mp4  MP4, ").arg(base)) &&
                 lines[0].endsWith(QString(" s, %1 frames at 32 x 32").arg(frames)),
             qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith(firstFrame), qPrintable(lines[1]));
    QCOMPARE(lines[frames + 1], "record " + folder.filePath(base + ".viewportvideo.json"));
    QCOMPARE(lines.last(), QString());

    QString why;
    // The probe reads the file independently of what the program printed. It reports the frames it
    // counted as a string and the rate as a fraction, hence the text comparisons.
    const QJsonArray streams = ProbeVideoStreams(folder.filePath(base + ".viewport.mp4"), why);
    QVERIFY2(streams.size() == 1, qPrintable(why));
    QCOMPARE(streams[0].toObject().value("nb_read_frames").toString(), QString::number(frames));
    QCOMPARE(streams[0].toObject().value("avg_frame_rate").toString(), rate);
    QFile file(folder.filePath(base + ".viewportvideo.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject record = QJsonDocument::fromJson(file.readAll()).object();
    QCOMPARE(record.value("askedBy").toString(), QString("dazovived --video"));
    QCOMPARE(record.value("mismatches").toVariant().toStringList(), mismatches);
    QCOMPARE(record.value("frames").toArray().first().toObject().value("figures").toArray().first().toString(),
             figure);
    // The tag is wrapped in a QByteArray so that its text is compared and not two pointers. A
    // frequency belongs in the record of a mode shape and in no other.
    QCOMPARE(record.contains("frequencyHz"), QTest::currentDataTag() == QByteArray("mode 3"));
    if (specName == "slide.poses.json") {
      // The record points to the physics record that the track names as its source, not to the
      // pose file.
      QCOMPARE(record.value("of").toObject().value("record").toString(), QString("slide.physics.json"));
      // Each video frame is 1/30 s into a track of 0.05 s steps.
      QCOMPARE(record.value("frames").toArray()[1].toObject().value("trackFrame").toInt(), 1);
      QCOMPARE(record.value("frames").toArray()[1].toObject().value("at").toDouble(), 0.05);
      // The second run below expects names that begin with "beam", so the pose row ends here.
      return;
    }
    // Run again, and the first free name is taken.
    const VideoRunOutcome again = VideoRunStarted(folder.path(), {specName});
    QVERIFY2(again.code == 0, qPrintable(again.err));
    QVERIFY(again.out.startsWith("Video  beam.viewport-2.mp4  "));
    QVERIFY(again.out.endsWith("record " + folder.filePath("beam.viewport-2video.json") + "\n"));
    QVERIFY(QFileInfo::exists(folder.filePath("beam.viewport-2.mp4")));
  }

  // An output named on the command line takes the record beside it.
  void AnOutputNamesItsRecord() {
    QTemporaryDir folder;
    VideoRunFolder(folder, R"({"kind": "grow", "resolution": [32, 32], "field": "beam.field.json", "frames": 2})");
    // The folder for the output is made beforehand. The relative path given to the program counts
    // from the child's working folder.
    QVERIFY(QDir(folder.path()).mkdir("out"));
    const VideoRunOutcome outcome = VideoRunStarted(folder.path(), {"beam.video.json", "out/clip.v1.mp4"});
    QVERIFY2(outcome.code == 0, qPrintable(outcome.err));
    // Just the last suffix is replaced, so "clip.v1" survives the dot inside it.
    QVERIFY(outcome.out.endsWith("record " + folder.filePath("out/clip.v1.viewportvideo.json") + "\n"));
    QVERIFY(QFileInfo::exists(folder.filePath("out/clip.v1.mp4")));
  }
};

// Q_OBJECT stands in a .cpp file here, so the generated moc code is included at the end, after the
// full class it refers to.
KESK_GL_TEST(RunViewportVideoTest)
#include "RunViewportVideoTest.moc"
