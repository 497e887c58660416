/*
 * Writes a small pose track into a temporary folder, has a fresh main window read it, and compares
 * what the study side, the player and the viewport then report. ReadPosesBeside comes first in
 * both tests, because the play and show calls work on the record, or the refusal reason, that it
 * leaves behind. The refusal cases are table driven, while the other test follows one good track
 * from reading to being forgotten.
 */
#include "KeskTest.h"

#include "studies/PosePlayer.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/taskmenus/MotionMenuFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

// The pose track beside a motion record: read, refused, played and shown frame by frame.
class MainWindowStudyPosesTest : public QObject {
  Q_OBJECT

  // One box body over four frames.
  static bool WriteTrack(const QString& path) {
    QJsonArray track;
    // Seven numbers go in per frame, 28 in all for the one body. Only the first changes, running
    // 0, 5, 10, 15, so frame 2 is 10, 0, 0, 1, 0, 0, 0. The frame count here has to agree with
    // "frames" below.
    for (int frame = 0; frame < 4; ++frame)
      for (double v : {double(frame) * 5, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0}) track.append(v);
    const QJsonObject json{{"kind", "poses"},
                           {"protocol", 1},
                           {"unitsMm", true},
                           {"stepSeconds", 0.01},
                           {"frames", 4},
                           {"bodies", QJsonArray{QJsonObject{{"name", "slider"}, {"source", "box 10 10 10"}}}},
                           {"track", track},
                           {"source", QJsonObject{{"record", "r.json"},
                                                  {"engine", "kesk 1"},
                                                  {"frameEvery", 1},
                                                  {"steps", 4}}}};
    QFile file(path);
    // False when the file cannot be opened or nothing is written. The file closes as the function
    // returns, so a caller can read it back at once.
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(json).toJson()) > 0;
  }

 private slots:
  void refusalsAreKeptAsTheReason_data() {
    QTest::addColumn<bool>("hasPoses");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("start");
    // A non-empty start is the exact reason expected; an empty one accepts any reason, provided it
    // is told the same everywhere.
    QTest::newRow("no track") << false << QString() << "poses  -";
    QTest::newRow("leads out") << true << "../elsewhere.poses.json" << "";
    QTest::newRow("missing") << true << "gone.poses.json" << "";
  }

  void refusalsAreKeptAsTheReason() {
    QFETCH(bool, hasPoses);
    QFETCH(QString, name);
    QFETCH(QString, start);
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir("run"));
    // The track outside "run" really exists and is well formed, so the "leads out" row cannot be
    // refused merely for a missing file.
    QVERIFY(WriteTrack(folder.filePath("elsewhere.poses.json")));
    MainWindow window;
    window.study().ReadPosesBeside(folder.filePath("run"), hasPoses, name);
    QVERIFY(!window.study().posesRecord.read);
    QVERIFY(!window.study().posesBesideOpen);
    QString reason;
    QVERIFY(!window.study().PlayOpenPoses(reason));
    if (!start.isEmpty()) {
      QCOMPARE(reason, start);
    } else {
      QVERIFY(!reason.isEmpty());
      QCOMPARE(reason, window.study().posesReason);
      QCOMPARE(window.motionMenu().WhyNoPosesOpen(), reason);
    }
    // -1 is the viewport's answer when it shows no pose frame; 0 would be the first frame.
    QCOMPARE(window.viewport->PoseFrame(), -1);
  }

  // Showing a frame before anything played plays the track first; the player then
  // draws the asked frame in the viewport.
  void showingAFramePlaysFirst() {
    QTemporaryDir folder;
    QVERIFY(WriteTrack(folder.filePath("t.poses.json")));
    MainWindow window;
    window.study().ReadPosesBeside(folder.path(), true, "t.poses.json");
    QVERIFY2(window.study().posesRecord.read, qPrintable(window.study().posesReason));
    QCOMPARE(window.study().posesBesideFrames, 4);
    QString reason;
    QVERIFY2(window.study().ShowPoseFrame(2, reason), qPrintable(reason));
    QVERIFY(window.study().posePlayer && window.study().posePlayer->Holds());
    QCOMPARE(window.study().posePlayer->Frame(), 2);
    QCOMPARE(window.viewport->PoseFrame(), 2);
    // The track is already playing here, and 3 is the last of its four frames, counted from 0.
    QVERIFY(window.study().ShowPoseFrameOfOpen(3, reason));
    QCOMPARE(window.viewport->PoseFrame(), 3);
    // Reading another record forgets the track in the player and the viewport.
    window.study().ReadPosesBeside(folder.path(), false, QString());
    // The player object outlives the track: it is emptied, not deleted.
    QVERIFY(!window.study().posePlayer->Holds());
    QCOMPARE(window.viewport->PoseFrame(), -1);
  }
};

KESK_GL_TEST(MainWindowStudyPosesTest)
#include "MainWindowStudyPosesTest.moc"
