/*
 * Tests the viewport video writer inside the process, first its static helpers for encoder choice,
 * phases and number text, then whole runs. A run needs an animated viewport and an ask that names
 * the frames, size, paths and ffmpeg; the writer is started, and the test keeps the event loop
 * turning until the callback fills a ViewportVideoRun. Most runs use small scripts in place of
 * ffmpeg, which makes the bytes it was fed, its failures and a file planted midway observable. One
 * test encodes with the real ffmpeg. Failed runs are judged by their sentence and by what they
 * leave on disk.
 */
#include "FfmpegTestKit.h"
#include "KeskTest.h"

#include "common/Figures.h"
#include "media/ViewportVideo.h"
#include "records/ViewportVideoRecord.h"
#include "viewport/ViewportWidget.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>
#include <limits>

// What a run handed to its done callback.
struct ViewportVideoRun {
  // Starts false and is set by the callback, so the tests can wait on it without knowing whether
  // the run succeeded. The sentence is the summary of a good run or the reason of a failed one.
  bool called = false;
  bool ok = false;
  QString sentence;
  QJsonObject record;
};

namespace {

// A closed tetrahedron, its four faces wound so that their normals point outwards. It is built in
// memory, so what a reader would fill in is set by hand: the maximum, which must match the largest
// value, and the read flag.
FieldRecord ViewportVideoField() {
  FieldRecord field;
  field.vertices = {0, 0, 0, 10, 0, 0, 0, 10, 0, 0, 0, 10.5f};
  field.triangles = {0, 2, 1, 0, 1, 3, 1, 2, 3, 0, 3, 2};
  FieldColumn stress;
  stress.name = "vonMisesMPa";
  stress.unit = "MPa";
  stress.max = 3;
  stress.values = {0, 1, 2, 3};
  field.columns = {stress};
  field.read = true;
  return field;
}

// A track of two boxes, the first moving along x by 10 mm a frame, the second standing.
PosesRecord ViewportVideoTrack(int frames) {
  // Numbers go frame by frame and, within a frame, body by body, seven for each: position, then 1
  // 0 0 0. Four frames of two bodies make 4 x 2 x 7 = 56 numbers.
  PosesRecord track;
  track.frames = frames;
  track.stepSeconds = 0.1;
  for (int i = 0; i < 2; ++i) {
    PoseBody body;
    body.name = QStringLiteral("body%1").arg(i);
    body.source = "box 4 4 4";
    // The three sides repeat what the source text "box 4 4 4" says, and the two have to be kept
    // alike.
    for (int k = 0; k < 3; ++k) body.box[k] = 4;
    track.bodies << body;
  }
  for (int f = 0; f < frames; ++f) {
    // Body 0 is at x = 10 in frame 1, and body 1 stays at y = 20. The real ffmpeg test expects
    // exactly these positions in its record.
    track.track << 10.0 * f << 0 << 0 << 1 << 0 << 0 << 0;
    track.track << 0 << 20 << 0 << 1 << 0 << 0 << 0;
  }
  track.read = true;
  return track;
}

// A viewport that never shows on screen, at the given size, animating a field or
// playing a track.
ViewportWidget* ViewportVideoView(const QSize& size) {
  // The view has no parent. The attribute must be set before the caller shows it; the view then
  // renders without a window appearing. Showing is left to the caller, after the content is in
  // place.
  auto* viewport = new ViewportWidget();
  viewport->setAttribute(Qt::WA_DontShowOnScreen);
  viewport->resize(size);
  return viewport;
}

// A stand-in ffmpeg whose encoder listing also puts a file at the video's place, as
// another program might between the writer's first look and its encoder's start.
QString ViewportVideoFfmpegThatPlantsAFile(const QTemporaryDir& folder, const QString& video) {
  // The script tells its two uses apart by the second argument. Asked for encoders, it writes
  // "theirs" at the video's path and lists libx264. Started as an encoder, it finds the output
  // path as its last argument, drains its input, writes "ours" there and fails. The final content
  // thus tells whether the encoder was ever started.
  const QString path = folder.filePath("ffmpeg-plants");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return QString();
  file.write(QStringLiteral("#!/bin/sh\n"
                            "if [ \"$2\" = \"-encoders\" ]; then echo theirs > '%1'; echo ' V....D libx264  x264'; exit 0; fi\n"
                            "for last; do :; done\n"
                            "cat > /dev/null; echo ours > \"$last\"; exit 1\n")
                 .arg(video)
                 .toUtf8());
  // Closing comes first, since a script still open for writing may be incomplete and Linux refuses
  // to execute it. Without the owner's execute permission it could not be started either.
  file.close();
  file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
  return path;
}

// A stand-in ffmpeg that lists libx264 and then ends at once with code 1, reading none
// of the frames it is sent.
QString ViewportVideoFfmpegThatQuits(const QTemporaryDir& folder) {
  // The listing has to succeed, or the run would end before an encoder was started. An empty path
  // is returned when the script cannot be written.
  const QString path = folder.filePath("ffmpeg-quits");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return QString();
  file.write("#!/bin/sh\n"
             "if [ \"$2\" = \"-encoders\" ]; then echo ' V....D libx264  x264'; exit 0; fi\n"
             "exit 1\n");
  file.close();
  file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
  return path;
}

// A shown grow animation of the four-node field in a viewport of that size and samples.
ViewportWidget* ViewportVideoGrowing(const QSize& size, int samples) {
  ViewportWidget* viewport = ViewportVideoView(size);
  // The sample count must be in the format before the first show, because the widget creates its
  // OpenGL context and framebuffer then.
  QSurfaceFormat format = viewport->format();
  format.setSamples(samples);
  viewport->setFormat(format);
  QString reason;
  // A field that cannot be shown gives back the view unshown and without an animation.
  if (!viewport->ShowField(ViewportVideoField(), 0, reason)) return viewport;
  viewport->show();
  viewport->StartFieldAnimation(reason);
  // With the clock held, the phase does not run on by itself, so a picture depends on the phase
  // asked for and not on when it was grabbed.
  viewport->HoldFieldAnimationClock();
  return viewport;
}

// A frame as the writer is to send it: the viewport grabbed, as RGBA, with the figure
// lines painted over it.
QByteArray ViewportVideoReferenceFrame(ViewportWidget& viewport, const QJsonArray& figures) {
  // Four bytes a pixel in the order R, G, B, A, the layout of the frames on ffmpeg's input.
  QImage image = viewport.grabFramebuffer().convertToFormat(QImage::Format_RGBA8888);
  QPainter painter(&image);
  QFont font = painter.font();
  // Text is 14 pixels high on pictures lower than 600, and otherwise a fortieth of the height: 27
  // for 1080. The size, colour and positions here must match the writer's exactly, as the
  // comparison is by bytes.
  const int pixels = image.height() < 600 ? 14 : image.height() / 40;
  font.setPixelSize(pixels);
  painter.setFont(font);
  painter.setPen(QColor(192, 192, 192));
  // For 14 pixels the step is 14 + 4 = 18, which puts the lines at x = 18 with baselines at 27, 45
  // and 63. On the 64 pixel high test picture three lines just fit.
  const int step = pixels + pixels / 3;
  for (int k = 1; k <= figures.size(); ++k)
    painter.drawText(QPoint(step, step / 2 + k * step), figures[k - 1].toString());
  // Painting has to end before the pixels are read. Rows of a four-byte format have no padding, so
  // the copy is exactly width x height x 4 bytes.
  painter.end();
  return QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
}

}  // namespace

// The viewport video writer: its encoder choice, phases and numbers, and a whole run
// against a stand-in ffmpeg that keeps the frames it is fed.
class ViewportVideoTest : public QObject {
  Q_OBJECT

 private slots:
  void encoderChoice_data() {
    QTest::addColumn<QString>("listing");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("fps");
    QTest::addColumn<QString>("encoder");
    QTest::addColumn<bool>("repeatable");
    QTest::addColumn<QStringList>("args");
    // The choice goes by preference and not by the listing's order: libx264 comes second here and
    // still wins.
    QTest::newRow("libx264 first") << " V....D h264_videotoolbox  VT\n V....D libx264  x264\n" << QSize(1920, 1080)
                                   << 24.0 << "libx264" << true
                                   << QStringList{"-c:v", "libx264", "-preset", "medium", "-crf", "18"};
    // The rate works out at 0.2 bits a pixel. 16 x 16 x 24 x 0.2 is about 1.2 kbit a second, far
    // below the floor of 200. The full HD row gives 1920 x 1080 x 24 x 0.2 = 9,953,280 bits,
    // written as 9953k.
    QTest::newRow("rate raised to 200") << " V..... libopenh264 OpenH264\n" << QSize(16, 16) << 24.0 << "libopenh264"
                                        << false << QStringList{"-c:v", "libopenh264", "-b:v", "200k"};
    QTest::newRow("rate of full HD") << " V....D h264_mf  MF\n" << QSize(1920, 1080) << 24.0 << "h264_mf" << false
                                     << QStringList{"-c:v", "h264_mf", "-b:v", "9953k"};
    // The flags after the V may differ from line to line. This encoder is given a fixed quality
    // instead of a rate and counts as repeatable, like libx264.
    QTest::newRow("mpeg4 last") << " A....D aac  AAC\n V.S... mpeg4  MPEG-4 part 2\n" << QSize(64, 36) << 24.0
                                << "mpeg4" << true << QStringList{"-c:v", "mpeg4", "-q:v", "2"};
    // The name alone is not enough: on a line flagged A it is passed over, and no encoder means an
    // empty name and no arguments.
    QTest::newRow("audio only") << " A....D libx264  not a video line\n" << QSize(64, 36) << 24.0 << QString()
                                << false << QStringList{};
  }
  void encoderChoice() {
    QFETCH(QString, listing);
    QFETCH(QSize, size);
    QFETCH(double, fps);
    QFETCH(QString, encoder);
    QFETCH(bool, repeatable);
    QFETCH(QStringList, args);
    // Both outputs start with a wrong value, so the comparisons also prove that the call sets
    // them, even when it finds no encoder.
    QString chosen = "before";
    bool fixed = !repeatable;
    QCOMPARE(ViewportVideo::EncoderArgs(listing, size, fps, chosen, fixed), args);
    QCOMPARE(chosen, encoder);
    QCOMPARE(fixed, repeatable);
  }

  void numbers() {
    // Four significant digits without trailing zeros, but whole digits are never rounded away:
    // 12345.678 becomes 12,346. Commas begin at five digits, so 1234.4 is plain 1234. Very small
    // numbers take an exponent without a padding zero, and NaN becomes a dash.
    const QList<QPair<double, QString>> sig4{{0.123456, "0.1235"}, {12.5, "12.5"},     {100, "100"},
                                             {1234.4, "1234"},     {12345.678, "12,346"}, {1234567, "1,234,567"},
                                             {0.00002, "2e-5"},    {-0.00001, "-1e-5"},  {0, "0"},
                                             {-0.00004999, "-4.999e-5"}, {std::nan(""), "-"}};
    for (const auto& [x, text] : sig4) QCOMPARE(ViewportVideo::Sig4(x), text);
    QCOMPARE(ViewportVideo::FpsText(24), QString("24"));
    QCOMPARE(ViewportVideo::FpsText(23.976), QString("23.976"));
    // A grow phase is frame / (frames - 1), so the last frame, 47 / 47, reaches full load. A
    // single frame would divide by zero and shows the full load instead.
    QCOMPARE(ViewportVideo::PhaseOf("grow", 0, 48, 2), 0.0);
    QCOMPARE(ViewportVideo::PhaseOf("grow", 47, 48, 2), 1.0);
    QCOMPARE(ViewportVideo::PhaseOf("grow", 0, 1, 2), 1.0);
    // A mode phase counts cycles: 12 x 2 / 48 = 0.5.
    QCOMPARE(ViewportVideo::PhaseOf("mode", 12, 48, 2), 0.5);
    // A step's phase is the middle of its share, (1 + 0.5) / 4 = 0.375, clear of the border with
    // the next step. With no frames it is 0.
    QCOMPARE(ViewportVideo::PhaseOf("steps", 1, 4, 2), 0.375);
    QCOMPARE(ViewportVideo::PhaseOf("steps", 1, 0, 2), 0.0);
    QCOMPARE(ViewportVideo::JsHypot3(3, 4, 12), 13.0);
    QCOMPARE(ViewportVideo::JsHypot3(0, 0, 0), 0.0);
    // An infinite side gives positive infinity whatever its sign, even beside a NaN.
    QVERIFY(std::isinf(ViewportVideo::JsHypot3(1, -std::numeric_limits<double>::infinity(), std::nan(""))));
  }

  void poseFrames_data() {
    QTest::addColumn<int>("frame");
    QTest::addColumn<double>("fps");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("track");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("videoFrames");
    // Frame 40 is at 1.33 s, or 13.3 track frames, beyond the last index of 11 frames, so it holds
    // at 10. The video has 10 gaps x 0.1 s x 30 + 1 = 31 frames.
    QTest::newRow("clamped to the track") << 40 << 30.0 << 0.1 << 11 << 10 << 31;
    // 3 / 30 = 0.1 s is half a step of 0.2 s, and the half goes up to frame 1.
    QTest::newRow("a half rounds up") << 3 << 30.0 << 0.2 << 11 << 1 << 61;
    QTest::newRow("below a half rounds down") << 4 << 30.0 << 0.1 << 11 << 1 << 31;
    // 299 / 30 = 9.967 s over 0.05 s is 199.3, so frame 199. The length is 200 x 0.05 x 30 + 1 =
    // 301.
    QTest::newRow("every fifth step of 0.01 s") << 299 << 30.0 << 0.05 << 201 << 199 << 301;
    QTest::newRow("one track frame") << 5 << 30.0 << 0.1 << 1 << 0 << 1;
    // An empty track gives no video frames at all. One track frame, a zero step or a zero rate
    // gives a single video frame that shows track frame 0, without dividing by zero.
    QTest::newRow("no track") << 5 << 30.0 << 0.1 << 0 << 0 << 0;
    QTest::newRow("no step") << 5 << 30.0 << 0.0 << 11 << 0 << 1;
    QTest::newRow("no rate") << 5 << 0.0 << 0.1 << 11 << 0 << 1;
  }
  void poseFrames() {
    QFETCH(int, frame);
    QFETCH(double, fps);
    QFETCH(double, step);
    QFETCH(int, track);
    QFETCH(int, shown);
    QFETCH(int, videoFrames);
    QCOMPARE(ViewportVideo::PoseFrameOf(frame, fps, step, track), shown);
    QCOMPARE(ViewportVideo::PoseVideoFrames(fps, step, track), videoFrames);
  }

  // Videos encoded by the real ffmpeg and read back by ffprobe: a track of two bodies and
  // a grow animation of a four-node field.
  void realFfmpegVideos_data() {
    QTest::addColumn<QString>("animation");
    QTest::newRow("poses") << "poses";
    QTest::newRow("grow") << "grow";
  }
  void realFfmpegVideos() {
    QFETCH(QString, animation);
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    QVERIFY2(!ffmpeg.isEmpty(), "ffmpeg is not on the PATH; ./dev installs it");
    QTemporaryDir folder;
    ViewportWidget* viewport = ViewportVideoView(QSize(64, 64));
    QString reason;
    ViewportVideoAsk ask;
    // The ask is filled by branch: a pose run needs the time between track frames, while the grow
    // run keeps the default rate, which the check below expects to be 24.
    ask.animation = animation;
    ask.size = QSize(64, 64);
    if (animation == "poses") {
      QVERIFY2(viewport->PlayPoses(ViewportVideoTrack(4), QString(), reason), qPrintable(reason));
      viewport->show();
      ask.fps = 30;
      ask.poseStepSeconds = 0.1;
      // Taken from the track that the view really holds: 3 gaps x 0.1 s x 30 + 1 = 10.
      ask.frames = ViewportVideo::PoseVideoFrames(ask.fps, ask.poseStepSeconds, viewport->PoseTrackFrames());
      QCOMPARE(ask.frames, 10);
    } else {
      QVERIFY(viewport->ShowField(ViewportVideoField(), 0, reason));
      viewport->show();
      QVERIFY2(viewport->StartFieldAnimation(reason), qPrintable(reason));
      viewport->HoldFieldAnimationClock();
      ask.frames = 6;
    }
    ask.name = "clip";
    ask.of = folder.filePath("clip.json");
    ask.videoPath = folder.filePath("clip.viewport.mp4");
    ask.recordPath = folder.filePath("clip.viewportvideo.json");
    ask.ffmpeg = ffmpeg;
    // Declared before the writer and so destroyed after it; the callback holds a reference to it.
    // The same order is kept in the other runs.
    ViewportVideoRun run;
    ViewportVideo writer(nullptr, viewport, ask, [&run](bool ok, const QString& sentence, const QJsonObject& record) {
      run = {true, ok, sentence, record};
    });
    writer.Start();
    // The run goes on in the event loop, which this wait keeps turning; a plain blocking wait
    // would stall it. The callback decides the end, for success and failure alike.
    QTRY_VERIFY_WITH_TIMEOUT(run.called, 60000);
    QVERIFY2(run.ok, qPrintable(run.sentence));
    const QJsonArray streams = ProbeVideoStreams(ask.videoPath, reason);
    QVERIFY2(streams.size() == 1, qPrintable(reason));
    const QJsonObject stream = streams.first().toObject();
    QCOMPARE(stream.value("width").toInt(), 64);
    QCOMPARE(stream.value("height").toInt(), 64);
    QCOMPARE(stream.value("nb_read_frames").toString(), QString::number(ask.frames));
    QCOMPARE(stream.value("avg_frame_rate").toString(), animation == "poses" ? QString("30/1") : QString("24/1"));
    // The digest in the record must be that of the finished file, so it has to be taken after the
    // encoder has closed it.
    QCOMPARE(run.record.value("video").toObject().value("sha256").toString(), Sha256OfFile(ask.videoPath));
    const QJsonArray frames = run.record.value("frames").toArray();
    QCOMPARE(frames.size(), ask.frames);
    if (animation == "poses") {
      // Scale and largest displacement belong to a deformed field, so a pose record leaves the
      // keys out instead of writing zeros.
      QVERIFY(!run.record.contains("autoScale"));
      QVERIFY(!run.record.contains("largestMm"));
      // Frame 4 at 30 fps is 0.133 s into a track of 0.1 s steps: its frame 1.
      const QJsonObject fourth = frames[4].toObject();
      QCOMPARE(fourth.value("trackFrame").toInt(), 1);
      QCOMPARE(fourth.value("at").toDouble(), 0.1);
      QCOMPARE(fourth.value("figures").toArray(), QJsonArray{"t 0.1 s"});
      // The positions are those of track frame 1: the first body 10 mm along x, the second where
      // it stands.
      QCOMPARE(fourth.value("bodiesDrawnAtMm").toArray(), (QJsonArray{QJsonArray{10, 0, 0}, QJsonArray{0, 20, 0}}));
      for (const char* field : {"peak", "deformScale", "drawnMoveMm"}) QVERIFY(!fourth.contains(field));
      // The last video frame, 9, is at 0.3 s, which is track frame 3, the final one. The film
      // neither stops short nor runs past the track.
      QCOMPARE(frames.last().toObject().value("trackFrame").toInt(), 3);
    } else {
      QVERIFY(run.record.contains("autoScale"));
      QVERIFY(run.record.contains("largestMm"));
      // The sixth frame has phase 5 / 5, the full load.
      QCOMPARE(frames.last().toObject().value("at").toDouble(), 1.0);
      QVERIFY(!frames.first().toObject().contains("trackFrame"));
    }
  }

  // Only the three components of the column's own case count, the last of each name.
  void largestDisplacement() {
    FieldRecord field;
    // Appends in call order, so the indices asked for below follow the calls: 0 to 4 are lc1, 5
    // and 6 are lc2.
    auto add = [&field](const QString& name, const QString& caseName, const QList<double>& values) {
      FieldColumn c;
      c.name = name;
      c.hasCase = !caseName.isEmpty();
      c.caseName = caseName;
      c.values = values;
      field.columns.append(c);
    };
    add("displacementMm", "lc1", {0, 0});
    // This first X column must lose to the next one of the same name and case. If it counted, node
    // 0 would give the root of 81 + 16 + 144, about 15.5, and not 13.
    add("displacementXMm", "lc1", {9, 9});
    add("displacementXMm", "lc1", {3, 1});
    add("displacementYMm", "lc1", {4, 2});
    // The third value has no partner in X and Y, so it belongs to no whole node and is not
    // counted.
    add("displacementZMm", "lc1", {12, 2, 7});
    add("displacementXMm", "lc2", {100});
    add("displacementYMm", "lc2", {100});
    // Node 0 gives the root of 9 + 16 + 144 = 13, node 1 just 3. The magnitude column at index 0,
    // all zeros, serves to pick the case and is not itself read for the answer.
    QCOMPARE(ViewportVideo::LargestDisplacementOf(field, 0), 13.0);
    // Case lc2 has no Z component, so there is no displacement to give, and -1 says so. The same
    // value answers an index past the seven columns or below zero.
    QCOMPARE(ViewportVideo::LargestDisplacementOf(field, 5), -1.0);
    QCOMPARE(ViewportVideo::LargestDisplacementOf(field, 7), -1.0);
    QCOMPARE(ViewportVideo::LargestDisplacementOf(field, -1), -1.0);
  }

  void ffmpegOfTheDoctor() {
    QString path;
    QString reason;
    // The first ffmpeg entry has an empty path and is passed over for the next one.
    const QJsonObject named{{"machine", QJsonObject{{"engines", QJsonArray{QJsonObject{{"name", "ffmpeg"}, {"path", ""}},
                                                                             QJsonObject{{"name", "ffmpeg"},
                                                                                         {"path", "/usr/bin/ffmpeg"}}}}}}};
    ViewportVideo::FfmpegOfDoctor(named, path, reason);
    QCOMPARE(path, QString("/usr/bin/ffmpeg"));
    QCOMPARE(reason, QString());
    // Without an engine entry the reason is put together from the check on ffmpeg, its message and
    // its fix, with the outer space trimmed. The check on Blender is not quoted.
    const QJsonObject checked{{"checks", QJsonArray{QJsonObject{{"message", "Blender not found."}},
                                                    QJsonObject{{"message", "ffmpeg not found."}, {"fix", "install it "}}}}};
    ViewportVideo::FfmpegOfDoctor(checked, path, reason);
    // The path still held the answer of the call before, so this shows that a failed lookup clears
    // it.
    QCOMPARE(path, QString());
    QCOMPARE(reason, QString("ffmpeg not found. install it"));
    // A message spelt "FFmpeg old" is not taken up, which leaves the general sentence.
    ViewportVideo::FfmpegOfDoctor(QJsonObject{{"checks", QJsonArray{QJsonObject{{"message", "FFmpeg old"}}}}}, path, reason);
    QCOMPARE(reason, QString("the engine's doctor names no ffmpeg on this machine, so no video can be encoded"));
  }

  // A whole grow video: every frame reaches ffmpeg, and the record beside the video
  // holds the frames' figures; the summary names the video and its encoder.
  void growVideoIsWrittenWithItsRecord() {
    QTemporaryDir folder;
    auto* viewport = new ViewportWidget();
    viewport->setAttribute(Qt::WA_DontShowOnScreen);
    viewport->resize(64, 36);
    QString reason;
    const FieldRecord field = ViewportVideoField();
    QVERIFY(viewport->ShowField(field, 0, reason));
    viewport->show();
    QVERIFY2(viewport->StartFieldAnimation(reason), qPrintable(reason));
    viewport->HoldFieldAnimationClock();
    ViewportVideoAsk ask;
    ask.animation = "grow";
    ask.frames = 3;
    ask.size = QSize(64, 36);
    // The middle frame is at half load, so its peak displacement must come out as 1.
    ask.largestMm = 2;
    ask.name = "beam-grow";
    // Named but never written, so the record has to give a null source record and an empty digest
    // for it.
    ask.of = folder.filePath("beam.field.json");
    ask.videoPath = folder.filePath("beam-grow.viewport.mp4");
    ask.recordPath = folder.filePath("beam-grow.viewportvideo.json");
    // The script lists the given encoder and ends with the code given after it, 0 here and 1 in
    // failuresKeepNoPartialVideo. It stores its input as the video, which makes the file's size a
    // count of the bytes fed.
    ask.ffmpeg = WriteTestFfmpeg(folder, " V....D libx264  x264", 0, true);
    ask.askedBy = "the Result panel";
    ViewportVideoRun run;
    ViewportVideo writer(nullptr, viewport, ask, [&run](bool ok, const QString& sentence, const QJsonObject& record) {
      run = {true, ok, sentence, record};
    });
    // Connected before the start, so that no signal is missed.
    QSignalSpy progress(&writer, &ViewportVideo::Progress);
    writer.Start();
    QVERIFY(writer.Writing());
    // A start during a run must change nothing. Three progress signals for three frames, counted
    // below, show that no second pass was made.
    writer.Start();
    QTRY_VERIFY_WITH_TIMEOUT(run.called, 20000);
    QVERIFY2(run.ok, qPrintable(run.sentence));
    QVERIFY(!writer.Writing());
    // The film as it plays; the drawing time and the encoder stay in the record.
    QCOMPARE(run.sentence, QString("Video  beam-grow.viewport.mp4  MP4, 0.125 s, 3 frames at 64 x 36"));
    QCOMPARE(progress.size(), 3);
    QCOMPARE(progress.last(), (QList<QVariant>{3, 3}));
    // 64 x 36 pixels x 4 bytes x 3 frames = 27,648 bytes: every frame arrived whole.
    QCOMPARE(QFileInfo(ask.videoPath).size(), qint64(64 * 36 * 4 * 3));

    QFile file(ask.recordPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject record = QJsonDocument::fromJson(file.readAll()).object();
    // What the callback receives and what is written to disk must be the same object, as callers
    // may use either.
    QCOMPARE(record, run.record);
    QCOMPARE(record.value("kind").toString(), QString("viewport-video"));
    QCOMPARE(record.value("of").toObject().value("record"), QJsonValue(QJsonValue::Null));
    QCOMPARE(record.value("of").toObject().value("sha256").toString(), QString());
    QCOMPARE(record.value("video").toObject().value("repeatable").toBool(), true);
    QCOMPARE(record.value("video").toObject().value("sha256").toString().size(), 64);
    QCOMPARE(record.value("resolution").toArray(), (QJsonArray{64, 36}));
    QCOMPARE(record.value("largestMm").toDouble(), 2.0);
    QVERIFY(!record.contains("frequencyHz"));
    const QJsonArray frames = record.value("frames").toArray();
    QCOMPARE(frames.size(), 3);
    QCOMPARE(frames[1].toObject().value("at").toDouble(), 0.5);
    QCOMPARE(frames[1].toObject().value("peakDisplacementMm").toDouble(), 1.0);
    const QJsonArray figures = frames[1].toObject().value("figures").toArray();
    QCOMPARE(figures.first().toString(), QString("load 50 %"));
    // The caption pads to four digits, 1.000, where Sig4 drops trailing zeros.
    QCOMPARE(figures[1].toString(), QString("largest displacement 1.000 mm"));

    // The record reads back whole.
    ViewportVideoRecord back;
    QVERIFY2(ReadViewportVideoRecord(record, back, reason), qPrintable(reason));
    QCOMPARE(back.frames.size(), 3);
    QCOMPARE(back.frames[1].figures.first(), QString("load 50 %"));
    QCOMPARE(back.encoder, QString("libx264"));
    QCOMPARE(back.resolution, QSize(64, 36));
    QVERIFY(back.hasScale && !back.hasFrequency);
    // A null source record reads back as an empty string, not as an error.
    QCOMPARE(back.ofRecord, QString());
  }

  // A grow film's caption gives the result's largest displacement in the window's units, as
  // the Result panel does, one deformation scale with the legend in the picture, and a
  // result of an earlier set-up says so on every frame.
  void growCaptionSaysTheShownResult_data() {
    // The unit system travels as an int, which needs no registration of the enum as a metatype,
    // and is cast back in the test.
    QTest::addColumn<int>("system");
    QTest::addColumn<bool>("outOfDate");
    QTest::addColumn<QStringList>("figures");
    // Half of 0.0002146 mm is 0.0001073 mm. Divided by 25.4 that is 0.000004224 in, the figure of
    // the next row; the deformation scale does not depend on the unit.
    QTest::newRow("millimetres") << int(Figures::System::Millimetres) << false
                                 << QStringList{"load 50 %", "largest displacement 0.0001073 mm",
                                                "deformation x 6600 (auto)"};
    QTest::newRow("inches, out of date")
        << int(Figures::System::Inches) << true
        << QStringList{"load 50 %", "largest displacement 0.000004224 in", "deformation x 6600 (auto)",
                       "Out of date - Solve again"};
  }
  void growCaptionSaysTheShownResult() {
    QFETCH(int, system);
    QFETCH(bool, outOfDate);
    QFETCH(QStringList, figures);
    Figures::Now().system = Figures::System(system);
    // The unit system is shared by the whole process. The guard puts it back even when a failed
    // comparison returns early, so later tests still see millimetres.
    const auto backToMillimetres = qScopeGuard([] { Figures::Now().system = Figures::System::Millimetres; });
    QTemporaryDir folder;
    auto* viewport = new ViewportWidget();
    viewport->setAttribute(Qt::WA_DontShowOnScreen);
    viewport->resize(64, 36);
    QString reason;
    // Node 1 moves along x as far as the result's largest displacement.
    FieldRecord field = ViewportVideoField();
    for (const char* name : {"displacementXMm", "displacementYMm", "displacementZMm"}) {
      FieldColumn move;
      move.name = name;
      move.unit = "mm";
      // "displacement" has twelve letters, so index 12 is the axis letter. X alone moves, and at
      // node 1 alone.
      move.values = {0, name[12] == 'X' ? 0.0002146 : 0.0, 0, 0};
      move.max = move.values[1];
      field.columns << move;
    }
    QVERIFY(viewport->ShowField(field, 0, reason));
    viewport->show();
    QVERIFY2(viewport->StartFieldAnimation(reason), qPrintable(reason));
    viewport->HoldFieldAnimationClock();
    ViewportVideoAsk ask;
    ask.animation = "grow";
    ask.frames = 3;
    ask.size = QSize(64, 36);
    // The same number as the move of node 1, so that the caption and the shown field describe one
    // result.
    ask.largestMm = 0.0002146;
    ask.outOfDate = outOfDate;
    ask.name = "beam-grow";
    ask.of = folder.filePath("beam.field.json");
    ask.videoPath = folder.filePath("beam-grow.viewport.mp4");
    ask.recordPath = folder.filePath("beam-grow.viewportvideo.json");
    ask.ffmpeg = WriteTestFfmpeg(folder, " V....D libx264  x264", 0, true);
    ViewportVideoRun run;
    ViewportVideo writer(nullptr, viewport, ask, [&run](bool ok, const QString& sentence, const QJsonObject& record) {
      run = {true, ok, sentence, record};
    });
    writer.Start();
    QTRY_VERIFY_WITH_TIMEOUT(run.called, 20000);
    QVERIFY2(run.ok, qPrintable(run.sentence));
    // The middle of three frames, at half load. Full load would not show whether the caption
    // follows the phase.
    const QJsonObject frame = run.record.value("frames").toArray()[1].toObject();
    QStringList said;
    for (const QJsonValue line : frame.value("figures").toArray()) said << line.toString();
    QCOMPARE(said, figures);
    // The legend in the picture must name the same scale as the caption.
    QCOMPARE(viewport->DeformationSaid(), QString("x 6600 (auto)"));
  }

  // The frames ffmpeg is fed are the viewport's grabbed pictures, byte for byte, however
  // they are read back, with and without multisampling.
  void framesAreTheGrabbedPictures_data() {
    QTest::addColumn<int>("samples");
    QTest::newRow("one sample") << 0;
    QTest::newRow("four samples") << 4;
  }
  void framesAreTheGrabbedPictures() {
    QFETCH(int, samples);
    QTemporaryDir folder;
    const QSize size(96, 64);
    ViewportWidget* viewport = ViewportVideoGrowing(size, samples);
    // Both views are waited for, so that the two start from the same, already checked, drawing
    // state.
    QTRY_VERIFY(viewport->DrawingWasChecked());
    // This second view never goes to a writer, so the test owns it. It has the same size and
    // sample count, without which the edges of the shape would differ.
    std::unique_ptr<ViewportWidget> reference(ViewportVideoGrowing(size, samples));
    QTRY_VERIFY(reference->DrawingWasChecked());
    ViewportVideoAsk ask;
    ask.animation = "grow";
    ask.frames = 3;
    ask.size = size;
    ask.videoPath = folder.filePath("v.viewport.mp4");
    ask.recordPath = folder.filePath("v.viewportvideo.json");
    ask.ffmpeg = WriteTestFfmpeg(folder, " V....D libx264  x264", 0, true);
    ViewportVideoRun run;
    ViewportVideo writer(nullptr, viewport, ask, [&run](bool ok, const QString& sentence, const QJsonObject& record) {
      run = {true, ok, sentence, record};
    });
    writer.Start();
    QTRY_VERIFY_WITH_TIMEOUT(run.called, 20000);
    QVERIFY2(run.ok, qPrintable(run.sentence));
    QFile video(ask.videoPath);
    QVERIFY(video.open(QIODevice::ReadOnly));
    const QByteArray fed = video.readAll();
    const qsizetype frameBytes = qsizetype(size.width()) * size.height() * 4;
    // 96 x 64 x 4 = 24,576 bytes a frame, 73,728 in all. Checking the total first makes the slices
    // below fall on frame borders.
    QCOMPARE(fed.size(), 3 * frameBytes);
    const QJsonArray frames = run.record.value("frames").toArray();
    for (int i = 0; i < 3; ++i) {
      // Sets the phases 0, 0.5 and 1 through the writer's own helper. The cycle count of 2 plays
      // no part in a grow.
      reference->FieldAnimationAt(ViewportVideo::PhaseOf("grow", i, 3, 2));
      // The caption text comes from the run's record, so this compares how the lines are painted
      // and not what they say.
      const QByteArray expected =
          ViewportVideoReferenceFrame(*reference, frames[i].toObject().value("figures").toArray());
      // Compared as a plain condition, so that a failure names the frame instead of printing raw
      // bytes.
      QVERIFY2(fed.mid(i * frameBytes, frameBytes) == expected, qPrintable(QString("frame %1 differs").arg(i)));
    }
  }

  // ffmpeg that ends without reading its input fails the run, which keeps no video.
  void anEncoderThatQuitsEarlyFailsTheRun() {
    QTemporaryDir folder;
    ViewportWidget* viewport = ViewportVideoGrowing(QSize(640, 360), 0);
    ViewportVideoAsk ask;
    ask.animation = "grow";
    // A frame is 640 x 360 x 4 = 921,600 bytes, so 48 of them are about 44 MB, far more than a
    // pipe holds. The writer must therefore notice the end of ffmpeg while it still has frames to
    // send.
    ask.frames = 48;
    ask.size = QSize(640, 360);
    ask.videoPath = folder.filePath("v.viewport.mp4");
    ask.recordPath = folder.filePath("v.viewportvideo.json");
    ask.ffmpeg = ViewportVideoFfmpegThatQuits(folder);
    ViewportVideoRun run;
    ViewportVideo writer(nullptr, viewport, ask, [&run](bool ok, const QString& sentence, const QJsonObject& record) {
      run = {true, ok, sentence, record};
    });
    writer.Start();
    QTRY_VERIFY_WITH_TIMEOUT(run.called, 20000);
    QVERIFY(!run.ok);
    // The count in the middle is left open, as it depends on how much was handed over before the
    // script ended. The closing words reflect that the script prints no error.
    QVERIFY2(run.sentence.startsWith("ffmpeg stopped with code 1 after ") &&
                 run.sentence.endsWith(" of 48 frames: it said nothing"),
             qPrintable(run.sentence));
    QVERIFY(!QFileInfo::exists(ask.videoPath));
    QVERIFY(!QFileInfo::exists(ask.recordPath));
  }

  // ffmpeg that fails after taking every frame leaves no video; a video that is there
  // is never touched.
  void failuresKeepNoPartialVideo() {
    QTemporaryDir folder;
    // Three rounds share one folder: nothing there, a video there, and a record there without a
    // video. The last round is not a reason to refuse.
    for (const QString& before : {QString(), QString("video"), QString("stale record")}) {
      const bool existing = before == "video";
      auto* viewport = new ViewportWidget();
      viewport->setAttribute(Qt::WA_DontShowOnScreen);
      viewport->resize(32, 32);
      QString reason;
      QVERIFY(viewport->ShowField(ViewportVideoField(), 0, reason));
      viewport->show();
      QVERIFY(viewport->StartFieldAnimation(reason));
      viewport->HoldFieldAnimationClock();
      ViewportVideoAsk ask;
      ask.animation = "steps";
      ask.frames = 2;
      ask.size = QSize(32, 32);
      ask.videoPath = folder.filePath("v.viewport.mp4");
      ask.recordPath = folder.filePath("v.viewportvideo.json");
      // Ends with code 1 although it takes its input, so the failure comes after the last frame.
      ask.ffmpeg = WriteTestFfmpeg(folder, " V....D mpeg4  m4", 1, true);
      if (!before.isEmpty()) {
        QFile there(existing ? ask.videoPath : ask.recordPath);
        QVERIFY(there.open(QIODevice::WriteOnly));
        there.write("kept");
      }
      ViewportVideoRun run;
      ViewportVideo writer(nullptr, viewport, ask, [&run](bool ok, const QString& sentence, const QJsonObject& record) {
        run = {true, ok, sentence, record};
      });
      writer.Start();
      QTRY_VERIFY_WITH_TIMEOUT(run.called, 20000);
      QVERIFY(!run.ok);
      // A failed run hands over an empty record, never a partly filled one.
      QCOMPARE(run.record, QJsonObject());
      if (existing) {
        QCOMPARE(run.sentence, QString("v.viewport.mp4 is already there, and a video is never written over"));
        QFile there(ask.videoPath);
        QVERIFY(there.open(QIODevice::ReadOnly));
        QCOMPARE(there.readAll(), QByteArray("kept"));
      } else {
        // Both frames were sent, so the count is full and the exit code alone makes the run fail.
        QCOMPARE(run.sentence, QString("ffmpeg stopped with code 1 after 2 of 2 frames: it said nothing"));
        QVERIFY(!QFileInfo::exists(ask.videoPath));
        // A failed run writes no record, and a record from before is left where it was.
        QCOMPARE(QFileInfo::exists(ask.recordPath), !before.isEmpty());
      }
      // Cleared so that the next round starts without the files of this one.
      QFile::remove(ask.videoPath);
      QFile::remove(ask.recordPath);
    }
  }

  // A file that appears after Start looked is left as it is, and the run says so.
  void aVideoThatAppearsBeforeTheEncoderIsLeftAlone() {
    QTemporaryDir folder;
    ViewportWidget* viewport = ViewportVideoView(QSize(32, 32));
    QString reason;
    QVERIFY(viewport->ShowField(ViewportVideoField(), 0, reason));
    viewport->show();
    QVERIFY(viewport->StartFieldAnimation(reason));
    viewport->HoldFieldAnimationClock();
    ViewportVideoAsk ask;
    ask.animation = "grow";
    ask.frames = 2;
    ask.size = QSize(32, 32);
    ask.videoPath = folder.filePath("v.viewport.mp4");
    ask.recordPath = folder.filePath("v.viewportvideo.json");
    // The path is still free when the run starts and is taken while the encoders are being listed,
    // so a single look at the beginning would not be enough.
    ask.ffmpeg = ViewportVideoFfmpegThatPlantsAFile(folder, ask.videoPath);
    ViewportVideoRun run;
    ViewportVideo writer(nullptr, viewport, ask, [&run](bool ok, const QString& sentence, const QJsonObject& record) {
      run = {true, ok, sentence, record};
    });
    writer.Start();
    QTRY_VERIFY_WITH_TIMEOUT(run.called, 20000);
    QVERIFY(!run.ok);
    QCOMPARE(run.sentence, QString("v.viewport.mp4 is already there, and a video is never written over"));
    QFile there(ask.videoPath);
    QVERIFY(there.open(QIODevice::ReadOnly));
    // "ours" would mean that the encoder had been started over the file, and a missing file that
    // the failed run had removed something it did not make.
    QCOMPARE(there.readAll(), QByteArray("theirs\n"));
  }
};

KESK_GL_TEST(ViewportVideoTest)
#include "ViewportVideoTest.moc"
