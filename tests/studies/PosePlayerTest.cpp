/*
 * Plays short made-up pose tracks and checks the frame drawn, the text, the slider and the timer.
 * Play loads a track and asks for its first frame, ShowFrame and the slider move within it, and
 * SetRunning or the button starts and stops the timer. Each frame drawn is announced by
 * FrameWanted, which the tests count with a signal spy. A spy created after Play therefore leaves
 * out the frame that Play itself asks for.
 */
#include "KeskTest.h"

#include "studies/PosePlayer.h"

#include <QSignalSpy>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

// The strip that plays a pose track: the frame it draws, its button and its timer.
class PosePlayerTest : public QObject {
  Q_OBJECT

  static PosesRecord Track(int frames, int frameEvery, double stepSeconds) {
    PosesRecord record;
    record.frames = frames;
    record.frameEvery = frameEvery;
    record.steps = frames * frameEvery;
    record.stepSeconds = stepSeconds;
    record.bodies.append(PoseBody{});
    // One body with seven numbers per frame, so the track's length matches the frame and body
    // counts set above.
    for (int i = 0; i < frames; ++i) record.track << 0 << 0 << 0 << 1 << 0 << 0 << 0;
    record.read = true;
    return record;
  }

 private slots:
  void playsFromTheFirstFrameStopped() {
    QLabel info;
    PosePlayer player(&info);
    QSignalSpy wanted(&player, &PosePlayer::FrameWanted);
    player.Play(Track(120, 10, 0.002));
    QVERIFY(!player.isHidden());
    // 10 steps of 0.002 s make 0.02 s a frame, hence 20 ms.
    QCOMPARE(player.IntervalMs(), 20);
    QVERIFY(!player.Running());
    QCOMPARE(wanted.takeFirst().at(0).toInt(), 0);
    // Frames are counted from 0 inside and from 1 in the text. The first frame already stands at
    // 0.020 s, one full frame interval in.
    QCOMPARE(player.WhatItSays(), QString("frame  1 of 120\nt  0.020 s\nPlay"));
    QCOMPARE(player.findChild<QSlider*>("PosePlayerScrub")->maximum(), 119);
  }

  void framesAreHeldWithinTheTrack_data() {
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("drawn");
    QTest::newRow("negative") << -4 << 0;
    QTest::newRow("inside") << 3 << 3;
    QTest::newRow("past the end") << 99 << 4;
  }

  void framesAreHeldWithinTheTrack() {
    QFETCH(int, asked);
    QFETCH(int, drawn);
    QLabel info;
    PosePlayer player(&info);
    player.Play(Track(5, 1, 0.01));
    // Started first so that the check below can show that asking for a frame stops the playing.
    player.SetRunning(true);
    QSignalSpy wanted(&player, &PosePlayer::FrameWanted);
    player.ShowFrame(asked);
    QVERIFY(!player.Running());
    QCOMPARE(wanted.size(), 1);
    QCOMPARE(wanted.at(0).at(0).toInt(), drawn);
    QCOMPARE(player.findChild<QSlider*>("PosePlayerScrub")->value(), drawn);
  }

  void playingStopsOnTheLastFrame() {
    QLabel info;
    PosePlayer player(&info);
    player.Play(Track(3, 1, 0.0001));  // rounds to 0 ms: one frame a millisecond
    QCOMPARE(player.IntervalMs(), 1);
    player.findChild<QToolButton*>()->click();
    QVERIFY(player.Running());
    QCOMPARE(player.WhatItSays().section('\n', 2), QString("Pause"));
    // Waits with the event loop running, which the timer needs in order to fire.
    QTRY_VERIFY(!player.Running());
    QCOMPARE(player.Frame(), 2);
    QCOMPARE(player.WhatItSays().section('\n', 2), QString("Play"));
    // Running again from the end starts over at frame 0.
    QSignalSpy wanted(&player, &PosePlayer::FrameWanted);
    player.SetRunning(true);
    QCOMPARE(wanted.at(0).at(0).toInt(), 0);
  }

  void anEmptyPlayerDoesNothing() {
    QLabel info;
    PosePlayer player(&info);
    player.Play(Track(4, 1, 0.01));
    PosesRecord unread = Track(4, 1, 0.01);
    unread.read = false;
    // A record that was not read clears the track played before it; the strip hides and can no
    // longer be started.
    player.Play(unread);
    QVERIFY(player.isHidden());
    QVERIFY(!player.Holds());
    player.SetRunning(true);
    QVERIFY(!player.Running());
    QCOMPARE(player.WhatItSays(), QString());
    QCOMPARE(player.FrameSaid(), QString());
  }

  void draggingToTheDrawnFrameIsQuiet() {
    QLabel info;
    PosePlayer player(&info);
    player.Play(Track(6, 1, 0.01));
    player.ShowFrame(2);
    QSignalSpy wanted(&player, &PosePlayer::FrameWanted);
    auto* scrub = player.findChild<QSlider*>("PosePlayerScrub");
    // The slider already stands at 2, so no frame is asked for again.
    scrub->setValue(2);
    QCOMPARE(wanted.size(), 0);
    scrub->setValue(4);
    QCOMPARE(wanted.size(), 1);
    QCOMPARE(player.Frame(), 4);
  }
};

KESK_TEST(PosePlayerTest)
#include "PosePlayerTest.moc"
