/*
 * Records films of a freshly shown main window into temporary folders and compares the pictures,
 * the play list and the marks found on disk, and the film's own counters, with worked-out values.
 * Each test makes a HandFilm, calls Start with a folder, adds frames by Frame, Hold, Orbit or
 * Zoom, and reads the files once Stop, or a later Start, has closed the film. The clock is the sum
 * of the frames' durations, not measured time, so exact values can be expected.
 */
#include "KeskTest.h"

#include "geometry/Camera.h"
#include "common/ModelHand.h"
#include "media/HandFilm.h"
#include "viewport/ViewportWidget.h"
#include "window/assistant/HandFilmWindow.h"
#include "window/MainWindow.h"
#include "window/chrome/ReadoutsFamily.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A file that cannot be opened gives "(unread)" and not empty bytes, so that a missing file is
// told from an empty one when a comparison fails.
QByteArray HandFilmRead(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unread)");
}

// Text that is not JSON, "(unread)" among it, gives an empty object, whose numbers read as 0.
QJsonObject HandFilmMarks(const QString& folder) {
  return QJsonDocument::fromJson(HandFilmRead(QDir(folder).filePath("marks.json"))).object();
}

// The durations of the play list, in ms.
QList<int> HandFilmDurations(const QString& folder) {
  QList<int> durations;
  // "duration 0.0400" loses its first nine characters and becomes 40. The "file" lines are passed
  // over, so the picture named again at the end adds no duration.
  for (const QByteArray& line : HandFilmRead(QDir(folder).filePath("frames.txt")).split('\n'))
    if (line.startsWith("duration ")) durations << qRound(line.mid(9).toDouble() * 1000);
  return durations;
}

}  // namespace

// The hand film of a shown main window: frames, play list and marks, and the play list
// as the real ffmpeg's concat demuxer reads it.
class HandFilmTest : public QObject {
  Q_OBJECT

  std::unique_ptr<MainWindow> window;

 private slots:
  // A new window for each test, since tests move its camera and one deletes its viewport. When the
  // window is not exposed in time the test itself is not run.
  void init() {
    window = std::make_unique<MainWindow>();
    window->resize(800, 600);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  }
  void cleanup() { window.reset(); }

  void ThreeHeldFramesPlayInFfmpeg() {
    QTemporaryDir folder;
    HandFilm film(HandFilmWindowOf(window.get()));
    QString why;
    QVERIFY(film.Start(folder.filePath("film/one"), why));
    for (int i = 0; i < 3; ++i) film.Hold(40);
    // A hold of 0 ms adds neither a frame nor time: three frames and 3 x 40 = 120 ms are expected
    // below.
    film.Hold(0);
    film.Stop();
    const QString where = folder.filePath("film/one");
    // The last picture is named twice, the second time without a duration.
    QCOMPARE(HandFilmRead(QDir(where).filePath("frames.txt")),
             QByteArray("file 'f000000.png'\nduration 0.0400\n"
                        "file 'f000001.png'\nduration 0.0400\n"
                        "file 'f000002.png'\nduration 0.0400\n"
                        "file 'f000002.png'\n"));
    const QJsonObject marks = HandFilmMarks(where);
    QCOMPARE(marks, (QJsonObject{{"clockMs", 120}, {"frames", 3}, {"marks", QJsonArray{}}}));
    const QImage first(QDir(where).filePath("f000000.png"));
    QCOMPARE(first.size(), window->readouts().AsDrawn().size());

    const QString ffprobe = QStandardPaths::findExecutable("ffprobe");
    QVERIFY2(!ffprobe.isEmpty(), "ffprobe is not on the PATH; ./dev installs ffmpeg, which brings it");
    QProcess probe;
    // ffprobe is given the bare name frames.txt, which it finds only from the film's own folder.
    probe.setWorkingDirectory(where);
    probe.start(ffprobe, {"-v", "error", "-f", "concat", "-i", "frames.txt", "-count_frames", "-select_streams", "v",
                          "-show_entries", "stream=nb_read_frames,width,height", "-of", "json"});
    QVERIFY(probe.waitForFinished(60000));
    QCOMPARE(probe.exitCode(), 0);
    const QJsonObject stream =
        QJsonDocument::fromJson(probe.readAllStandardOutput()).object().value("streams").toArray().first().toObject();
    QCOMPARE(stream.value("width").toInt(), first.width());
    // Three frames and the repeated last one make 4, while marks.json counts 3. ffprobe writes
    // this count as a JSON string.
    QCOMPARE(stream.value("nb_read_frames").toString(), QString("4"));
  }

  void AFilmWithoutFrames() {
    QTemporaryDir folder;
    HandFilm film(HandFilmWindowOf(window.get()));
    QString why;
    QVERIFY(film.Start(folder.path(), why));
    film.Stop();
    QCOMPARE(HandFilmRead(folder.filePath("frames.txt")), QByteArray("\n"));
    QCOMPARE(HandFilmMarks(folder.path()), (QJsonObject{{"clockMs", 0}, {"frames", 0}, {"marks", QJsonArray{}}}));
  }

  // A move is cut into whole frames, at least one: 10 ms still gives a frame of 33 ms.
  void OrbitAndZoomOnThirtyFramesASecond_data() {
    QTest::addColumn<bool>("zoom");
    QTest::addColumn<int>("ms");
    QTest::addColumn<QList<int>>("durations");
    QTest::newRow("a short orbit") << false << 10 << QList<int>{33};
    QTest::newRow("a short zoom") << true << 10 << QList<int>{33};
    QList<int> second;
    // Each duration is the difference of two rounded ends: 33 - 0 = 33, 67 - 33 = 34, 100 - 67 =
    // 33. The thirty of them therefore add up to exactly 1000 ms, which thirty times 33 would not.
    for (int i = 1; i <= 30; ++i) second << qRound(i * 1000.0 / 30) - qRound((i - 1) * 1000.0 / 30);
    QTest::newRow("an orbit of a second") << false << 1000 << second;
    QTest::newRow("a zoom of a second") << true << 1000 << second;
  }
  void OrbitAndZoomOnThirtyFramesASecond() {
    QFETCH(bool, zoom);
    QFETCH(int, ms);
    QFETCH(QList<int>, durations);
    QTemporaryDir folder;
    HandFilm film(HandFilmWindowOf(window.get()));
    QString why;
    QVERIFY(film.Start(folder.path(), why));
    // A leading frame of 7 ms shows that the move adds to a clock already running: the clock ends
    // at 1007 or 40.
    film.Frame(7);
    // Held by value, so that it keeps the camera as it was before the move.
    const Camera before = window->viewport->CameraNow();
    if (zoom)
      film.Zoom(3, ms);
    else
      film.Orbit(120, 40, ms);
    film.Stop();
    QList<int> got = HandFilmDurations(folder.path());
    QCOMPARE(got.takeFirst(), 7);
    QCOMPARE(got, durations);
    QCOMPARE(film.clock, qint64(7 + (ms == 1000 ? 1000 : 33)));
    // Every picture of the film is on disk once Stop returns, however few tasks save them.
    QCOMPARE(QDir(folder.path()).entryList({"f*.png"}, QDir::Files).size(), durations.size() + 1);
    // Pictures are numbered from 0 and the leading frame took f000000.png, so the last one carries
    // the number of the move's frames: f000030.png after a second.
    QVERIFY(!QImage(QDir(folder.path()).filePath(QStringLiteral("f%1.png").arg(durations.size(), 6, 10, QChar('0'))))
                 .isNull());
    const Camera& after = window->viewport->CameraNow();
    QVERIFY(zoom ? after.distance != before.distance : (after.yaw != before.yaw && after.pitch != before.pitch));
  }

  void NoViewportNoMove() {
    QTemporaryDir folder;
    // The film starts without a viewport, but a move then adds no frame and no time.
    delete window->viewport.data();
    HandFilm film(HandFilmWindowOf(window.get()));
    QString why;
    QVERIFY(film.Start(folder.path(), why));
    film.Orbit(10, 10, 100);
    film.Zoom(1, 100);
    QCOMPARE(film.frameCount, 0);
    QCOMPARE(film.clock, qint64(0));
  }

  // The point marked is the path's end when the path has two points or more, else the act's own
  // point, else the centre of its control, here (119, 209). With none of these there is no mark.
  void MarksOfActs_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QList<QPoint>>("path");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QJsonObject>("mark");
    const QRect control(QPoint(100, 200), QSize(40, 20));
    QTest::newRow("a drag along its path")
        << "drag" << QList<QPoint>{{10, 20}, {30, 40}, {50, 61}} << QPoint(5, 5) << control
        << QJsonObject{{"path", QJsonArray{QJsonArray{10, 20}, QJsonArray{30, 40}, QJsonArray{50, 61}}},
                       {"at", QJsonArray{50, 61}}};
    QTest::newRow("a drag of one point at its point")
        << "drag" << QList<QPoint>{{10, 20}} << QPoint(7, 9) << control << QJsonObject{{"at", QJsonArray{7, 9}}};
    QTest::newRow("a drag of one point at its control")
        << "drag" << QList<QPoint>{{10, 20}} << QPoint(0, 0) << control
        << QJsonObject{{"at", QJsonArray{control.center().x(), control.center().y()}}};
    QTest::newRow("a press at its control") << "press" << QList<QPoint>{} << QPoint(0, 0) << control
                                            << QJsonObject{{"at", QJsonArray{control.center().x(),
                                                                             control.center().y()}}};
    QTest::newRow("nowhere") << "press" << QList<QPoint>{} << QPoint(0, 0) << QRect() << QJsonObject();
  }
  void MarksOfActs() {
    QFETCH(QString, op);
    QFETCH(QList<QPoint>, path);
    QFETCH(QPoint, at);
    QFETCH(QRect, rect);
    QFETCH(QJsonObject, mark);
    QTemporaryDir folder;
    HandFilm film(HandFilmWindowOf(window.get()));
    // Every point is given on the screen and marked in the window's picture.
    const auto onScreen = [this](const QPoint& local) { return QPointF(window->mapToGlobal(local)); };
    HandAct act;
    act.op = op;
    act.id = "part.name";
    for (const QPoint& point : path) act.path << onScreen(point);
    // (0, 0) stands for no point in the rows. It is passed on as a null point, because mapping it
    // to the screen would make a real place of it.
    act.at = at.isNull() ? QPointF() : onScreen(at);
    act.rect = rect.isValid() ? QRect(window->mapToGlobal(rect.topLeft()), rect.size()) : QRect();
    // An act before Start leaves no mark.
    film.Mark(act);
    QCOMPARE(film.marks, QJsonArray{});
    QString why;
    QVERIFY(film.Start(folder.path(), why));
    film.Frame(40);
    film.Mark(act);
    if (mark.isEmpty()) {
      QCOMPARE(film.marks, QJsonArray{});
      return;
    }
    // The mark's time is the film's clock, which the one frame before it brought to 40.
    mark.insert("t", 40);
    mark.insert("op", op);
    mark.insert("id", "part.name");
    QCOMPARE(film.marks, QJsonArray{mark});
    // The expected places carry no scale, so they hold at a pixel ratio of 1.
    QCOMPARE(window->devicePixelRatioF(), 1.0);
  }

  void AFolderThatCannotBeMadeAndASecondStart() {
    QTemporaryDir folder;
    // A plain file where a parent folder is needed makes the folder "plain/film" impossible to
    // create.
    QFile plain(folder.filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    HandFilm film(HandFilmWindowOf(window.get()));
    QString why;
    QVERIFY(film.Start(folder.filePath("first"), why));
    film.Frame(40);
    QVERIFY(film.Start(folder.filePath("second"), why));
    // The second Start closed the first film and wrote its marks, with no call of Stop, and counts
    // its frames from 0.
    QCOMPARE(HandFilmMarks(folder.filePath("first")).value("frames").toInt(), 1);
    QCOMPARE(film.frameCount, 0);
    film.Frame(50);
    // A Start that fails also closes the film before it, and leaves nothing filming: the Hold
    // below adds no frame to the 1 counted.
    QVERIFY(!film.Start(folder.filePath("plain/film"), why));
    QCOMPARE(why, folder.filePath("plain/film").prepend("could not make "));
    QCOMPARE(HandFilmMarks(folder.filePath("second")).value("clockMs").toInt(), 50);
    film.Hold(40);
    QCOMPARE(film.frameCount, 1);
    QVERIFY(!film.filming);
  }
};

// The class is declared in a source file, so its moc output has to be included after it.
KESK_GL_TEST(HandFilmTest)
#include "HandFilmTest.moc"
