/*
 * Exports one fixture result twice, once with the viewport renderer and once with the cycles one,
 * and checks the files that land in a temporary folder. Each test opens the field through
 * OpenFfmpegBracket, picks a renderer, starts the export, and then polls the text of the export
 * label, because the work goes on after the starting call has returned. Only once that line has
 * settled are the video, its record or its frames read. The tests share no files or windows, since
 * each makes its own.
 */
#include "FfmpegTestKit.h"
#include "KeskTest.h"

#include "common/FieldRecord.h"
#include "studies/ResultPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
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
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The bracket's stress field and its study record, copied into the folder; the field is
// opened in the window as the shown result with its displacement column drawn.
bool OpenFfmpegBracket(MainWindow& window, const QTemporaryDir& folder) {
  // A name absent from the fixtures is skipped, so a missing field shows up further down as a
  // failed read. QFile::copy does not overwrite, so the folder has to be a fresh one.
  for (const char* name : {"bracket.stress.field.json", "bracket.cadstress.json"}) {
    const QString from = QStringLiteral(KESK_FIXTURES "/records/") + QLatin1String(name);
    if (!QFile::exists(from)) continue;
    if (!QFile::copy(from, folder.filePath(QLatin1String(name)))) return false;
  }
  const QString path = folder.filePath("bracket.stress.field.json");
  QString why;
  if (!ReadFieldRecordFile(path, window.fieldRecord, why)) return false;
  // The record was read straight into the window, so the path, the empty reason and the column
  // number are set by hand to agree with it.
  window.study().fieldPath = QFileInfo(path).absoluteFilePath();
  window.study().fieldReason.clear();
  window.fieldColumnShown = 0;
  return window.viewport && window.viewport->ShowField(window.fieldRecord, 0, why);
}

// The label is looked up again on each call, so a polling caller reads its present text. The
// result panel and its label must already exist.
QString FfmpegExportLine(MainWindow& window) {
  return window.resultPanels().resultPanel->findChild<QLabel*>("ResultExportLine")->text();
}

}  // namespace

// A result video written for real: the viewport's frames and the engine's animate
// frames encoded by the ffmpeg on the PATH, as the engine's doctor names it, and the
// file read back by ffprobe.
class MainWindowFfmpegTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    qunsetenv("KESK_STANDIN_FFMPEG");
    QVERIFY2(!QStandardPaths::findExecutable("ffmpeg").isEmpty(), "ffmpeg is not on the PATH; ./dev installs it");
  }

  void theViewportVideoIsARealFilm() {
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(OpenFfmpegBracket(window, folder));
    QString reason;
    QVERIFY(window.resultVideo().PickExportRenderer("viewport", reason));
    QVERIFY2(window.resultVideo().ExportResultVideo(reason), qPrintable(reason));
    // Either the finished line or a warning ends the wait, so an export that fails with a warning
    // is reported at once and not after four minutes.
    QTRY_VERIFY_WITH_TIMEOUT(FfmpegExportLine(window).startsWith("Video  ") || window.voice().lastWarning, 240000);
    QCOMPARE(FfmpegExportLine(window), QString("Video  bracket-grow.viewport.mp4  MP4, 2 s, 48 frames at 1920 x 1080"));
    QVERIFY(!window.voice().lastWarning);

    const QString video = folder.filePath("bracket-grow.viewport.mp4");
    const QJsonArray streams = ProbeVideoStreams(video, reason);
    // One stream means a picture and no sound track, and the count must hold before streams[0] is
    // read.
    QVERIFY2(streams.size() == 1, qPrintable(reason));
    const QJsonObject stream = streams[0].toObject();
    QCOMPARE(stream.value("codec_name").toString(), QString("h264"));
    QCOMPARE(stream.value("width").toInt(), 1920);
    QCOMPARE(stream.value("height").toInt(), 1080);
    QCOMPARE(stream.value("avg_frame_rate").toString(), QString("24/1"));
    // ffprobe gives this count as text, and gets it by reading the frames through. 48 frames at 24
    // a second make the 2 s named on the export line.
    QCOMPARE(stream.value("nb_read_frames").toString(), QString("48"));

    QFile record(folder.filePath("bracket-grow.viewportvideo.json"));
    QVERIFY(record.open(QIODevice::ReadOnly));
    const QJsonObject written = QJsonDocument::fromJson(record.readAll()).object();
    // The two agree only if the record's hash was taken from the finished file.
    QCOMPARE(written.value("video").toObject().value("sha256").toString(), Sha256OfFile(video));
  }

  void theEngineAnimatesTwelveFramesIntoAFilm() {
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(OpenFfmpegBracket(window, folder));
    QString reason;
    QVERIFY(window.resultVideo().PickExportRenderer("cycles", reason));
    QVERIFY2(window.resultVideo().ExportResultVideo(reason), qPrintable(reason));
    // Any text other than the running line ends this wait, a failure's included, and the
    // comparison below then shows which it was.
    QTRY_VERIFY_WITH_TIMEOUT(FfmpegExportLine(window) != "Exporting  bracket-grow", 120000);
    QCOMPARE(FfmpegExportLine(window), QString("Video  bracket-grow.mp4  12 frames"));
    QVERIFY(!window.voice().lastWarning);
    QCOMPARE(QDir(folder.filePath("bracket-grow.frames")).entryList(QDir::Files).size(), 12);

    const QJsonArray streams = ProbeVideoStreams(folder.filePath("bracket-grow.mp4"), reason);
    QVERIFY2(streams.size() == 1, qPrintable(reason));
    QCOMPARE(streams[0].toObject().value("nb_read_frames").toString(), QString("12"));
    QCOMPARE(streams[0].toObject().value("width").toInt(), 1280);
    QCOMPARE(streams[0].toObject().value("height").toInt(), 720);

    // The frames and the film are taken: the next export of the column is numbered.
    QJsonObject spec;
    QVERIFY(window.resultVideo().ResultVideoSpec(spec, reason));
    QCOMPARE(spec.value("name").toString(), QString("bracket-grow-2"));
  }
};

KESK_GL_TEST(MainWindowFfmpegTest)
#include "MainWindowFfmpegTest.moc"
