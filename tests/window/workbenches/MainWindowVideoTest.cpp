/*
 * Drives a real MainWindow over small records written to a temporary folder and checks when the
 * media strip is armed, shown, kept or forgotten. The helpers write a strip file and its picture;
 * the cases then open still or cut records, or arm the strip directly, and read back stripRecord,
 * stripReason and the widget's own text. Being armed and being visible are checked separately,
 * because the strip can hold a record while the page in front hides it. The strip and its picture
 * have to be on disk before the record that names them is opened.
 */
#include "KeskTest.h"
#include "window/workbenches/MediaStripFamily.h"

#include "../records/RecordTestKit.h"
#include "media/MediaPanel.h"
#include "media/MediaStrip.h"
#include "sheets/VideoCutSheet.h"
#include "sheets/VideoStillSheet.h"
#include "studies/PosePlayer.h"
#include "common/DisplayNames.h"
#include "window/MainWindow.h"
#include "window/docks/DocksFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/documents/RecordOpenersFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using RecordTestKit::With;

namespace {

// Makes the parent folder first, since QFile does not create one. The file is closed when it goes
// out of scope, so its contents are flushed before the caller hands the path to the window. A
// failed open ends the whole run through qFatal, because a QVERIFY here would return from this
// helper and let the calling test go on.
void VideoWrite(const QString& path, const QJsonObject& json) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  file.write(QJsonDocument(json).toJson());
}

// A strip of a ten-second film, with one picture at 2 s, in the folder.
void VideoWriteStrip(const QString& folder, const QString& name) {
  // The picture is saved before the strip record, and QImage::save does not create folders, so the
  // folder has to exist by now; VideoWrite's mkpath comes too late to help.
  QImage picture(64, 36, QImage::Format_RGB32);
  picture.fill(QColor(0x30, 0x60, 0x90));
  if (!picture.save(QDir(folder).filePath("f0.png"))) qFatal("cannot save");
  // The record names the picture by file name alone, so it resolves to f0.png beside the strip
  // whichever temporary folder is in use.
  VideoWrite(QDir(folder).filePath(name),
             QJsonObject{{"kind", "strip"},
                         {"protocol", 1},
                         {"seconds", 10},
                         {"widthPx", 64},
                         {"frames", QJsonArray{QJsonObject{{"atS", 2}, {"pngPath", "f0.png"}}}},
                         {"source", QJsonObject{{"file", "pump.mp4"}, {"engine", "videokernel 0.3"}}}});
}

// Finds the row by object name, prefix plus "Refused", and returns the text of its second direct
// label. Without such a row, or with fewer than two labels, the answer is an empty string, so a
// comparison against a refusal fails with a readable message instead of a crash.
QString VideoRefusalOn(MainWindow& w, const QString& prefix) {
  QWidget* row = w.findChild<QWidget*>(prefix + QStringLiteral("Refused"));
  if (!row) return QString();
  const QList<QLabel*> cells = row->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
  return cells.size() < 2 ? QString() : cells[1]->text();
}

}  // namespace

class MainWindowVideoTest : public QObject {
  Q_OBJECT

 private slots:
  void TheStripSitsUnderTheStack() {
    MainWindow w;
    QVERIFY(w.strip().mediaStrip);
    // isHidden() follows the strip's own show and hide calls, even if the window is not on screen;
    // isVisible() would also need its parents to be visible.
    QVERIFY(w.strip().mediaStrip->isHidden());
    // Right under the stack, after the pose player (which follows the timeline).
    const int stack = w.centreLayout->indexOf(w.centreStack);
    // indexOf gives -1 for a widget that is not in the layout. A missing player therefore fails
    // the first check, and once that has passed, player + 1 is at least 1, so a missing strip
    // fails the second.
    const int player = w.centreLayout->indexOf(w.study().posePlayer);
    QVERIFY(player > stack);
    QCOMPARE(w.centreLayout->indexOf(w.strip().mediaStrip), player + 1);
    QCOMPARE(w.findChildren<MediaStrip*>().size(), 1);
    QCOMPARE(KeskTest::HandIdOf(w.openers().videoStillSheet), QStringLiteral("video-still-sheet"));
    QCOMPARE(KeskTest::HandIdOf(w.openers().videoCutSheet), QStringLiteral("video-cut-sheet"));
  }

  void OpensAStillAndShowsItsStripOnlyOnAMediaPage() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("renders");
    QDir().mkpath(folder);
    VideoWriteStrip(folder, "film.strip.json");
    const QString still = QDir(folder).filePath("pump.videostill.json");
    // Points the still at film.strip.json, the name written above, in place of the fixture's own
    // strip name. The cases that keep the fixture unchanged write pump.strip.json instead.
    VideoWrite(still, With(RecordTestKit::Fixture("pump.videostill.json"), "of.strip", "film.strip.json"));

    MainWindow w;
    w.nobodyHere = true;
    // Starts from a page without the strip, so the checks below prove that opening the still
    // changes the page and brings the strip out.
    w.pages().ShowViewportPage();
    w.openers().OpenVideoStillRecordFile(still);
    QVERIFY(w.pages().VideoStillSheetShowing());
    QCOMPARE(w.lastMessage, QStringLiteral("Opened %1").arg(RecordOpenersFamily::OpenedName(still)));
    QVERIFY(w.openers().videoStillSheet->WhatItSays().contains("\nmoment  2.5 s\n"));
    QVERIFY(w.strip().stripRecord.read);
    QCOMPARE(w.strip().stripRecord.frames.value(0).path, QDir(folder).filePath("f0.png"));
    QVERIFY(!w.strip().mediaStrip->isHidden());
    // The film's one picture is at 2 s, yet the strip stands at 2.500 s: it takes its place from
    // the still's moment, not from the nearest picture.
    QCOMPARE(w.strip().mediaStrip->WhatItSays().split('\n').mid(0, 2),
             (QStringList{"strip  1 of 1 pictures  10.000 s", "at  2.500 s"}));

    w.pages().ShowViewportPage();
    QVERIFY(w.strip().mediaStrip->isHidden());
    w.pages().ShowVideoStillSheet(true);
    QVERIFY(!w.strip().mediaStrip->isHidden());
    w.pages().ShowMediaSheet(true);
    QVERIFY(!w.strip().mediaStrip->isHidden());
  }

  // Goes through the general opener, which has to reach the cut page without being told which
  // sheet to use. It also has to arm the strip, as the cut's own opener would.
  void OpensACutByItsKind() {
    QTemporaryDir dir;
    VideoWriteStrip(dir.path(), "pump.strip.json");
    const QString cut = dir.filePath("pump.videocut.json");
    VideoWrite(cut, RecordTestKit::Fixture("pump.videocut.json"));
    MainWindow w;
    w.nobodyHere = true;
    QString reason;
    QVERIFY(w.openers().OpenRecordFileByKind(cut, reason));
    QVERIFY(w.pages().VideoCutSheetShowing());
    QCOMPARE(w.lastMessage, QStringLiteral("Opened %1").arg(RecordOpenersFamily::OpenedName(cut)));
    QVERIFY(w.openers().videoCutSheet->WhatItSays().contains("\nmeasured length  3.2 s\n"));
    QVERIFY(!w.strip().mediaStrip->isHidden());
    // Second 2 lies inside the asked span, so the strip names that span. The span is 4 - 1 = 3 s
    // while the sheet says 3.2 s measured, so the two figures must not be drawn from one value.
    w.strip().mediaStrip->ShowSeconds(2);
    QCOMPARE(w.strip().mediaStrip->ValuesSaid(), QStringLiteral("asked  1.000 s to 4.000 s"));
  }

  void StripStaysHiddenWithoutAStripRecord_data() {
    QTest::addColumn<QJsonValue>("of");
    QTest::addColumn<QString>("reason");
    // A default QJsonValue is null, so the record carries "of" with a null value. This row and the
    // next expect an empty reason: naming no strip is no failure, while naming one that cannot be
    // opened is.
    QTest::newRow("no of object") << QJsonValue() << "";
    QTest::newRow("of without a strip") << QJsonValue(QJsonObject{{"path", "media/pump.mp4"}}) << "";
    QTest::newRow("a strip file that is not there")
        << QJsonValue(QJsonObject{{"strip", "gone.strip.json"}})
        << "gone.strip.json  unopened  because  No such file or directory";
  }
  void StripStaysHiddenWithoutAStripRecord() {
    QFETCH(QJsonValue, of);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString still = dir.filePath("pump.videostill.json");
    VideoWrite(still, With(RecordTestKit::Fixture("pump.videostill.json"), "of", of));
    MainWindow w;
    w.nobodyHere = true;
    w.openers().OpenVideoStillRecordFile(still);
    QVERIFY(w.pages().VideoStillSheetShowing());
    // The still itself opened, so the usual message is expected in all three rows; trouble with
    // the strip is told through stripReason alone.
    QCOMPARE(w.lastMessage, QStringLiteral("Opened %1").arg(RecordOpenersFamily::OpenedName(still)));
    QVERIFY(!w.strip().stripRecord.read);
    QCOMPARE(w.strip().stripReason, reason);
    QVERIFY(w.strip().mediaStrip->isHidden());
    QCOMPARE(w.strip().mediaStrip->WhatItSays(), QString());
  }

  void RefusalsAndTheStrip() {
    QTemporaryDir dir;
    VideoWriteStrip(dir.path(), "pump.strip.json");
    const QString good = dir.filePath("pump.videostill.json");
    VideoWrite(good, RecordTestKit::Fixture("pump.videostill.json"));
    MainWindow w;
    w.nobodyHere = true;
    w.openers().OpenVideoStillRecordFile(good);
    QVERIFY(w.strip().mediaStrip->Holding());
    // A marker text: both refusals below have to leave lastMessage alone, and any "Opened" message
    // would overwrite it.
    w.lastMessage = QStringLiteral("before");

    // A file that does not open: the refusal on the still page, the strip as it was.
    w.pages().ShowViewportPage();
    w.openers().OpenVideoStillRecordFile(dir.filePath("absent.videostill.json"));
    QVERIFY(w.pages().VideoStillSheetShowing());
    QCOMPARE(VideoRefusalOn(w, "VideoStill"),
             QStringLiteral("absent.videostill.json  unopened  because  No such file or directory"));
    QCOMPARE(w.openers().videoStillSheet->WhatItSays().section('\n', 0, 0), QStringLiteral("Opening still"));
    QVERIFY(w.strip().mediaStrip->Holding());
    QVERIFY(!w.strip().mediaStrip->isHidden());
    QCOMPARE(w.lastMessage, QStringLiteral("before"));

    // A record the reader refuses (a cut is not a still): the strip is forgotten.
    const QString cut = dir.filePath("pump.videocut.json");
    // This file opens and parses but has no atSeconds, so the refusal comes from the reader, not
    // from the disk. That difference decides the strip's fate: an unopened file leaves it armed, a
    // refused record clears it.
    VideoWrite(cut, RecordTestKit::Fixture("pump.videocut.json"));
    w.openers().OpenVideoStillRecordFile(cut);
    QCOMPARE(VideoRefusalOn(w, "VideoStill"),
             QStringLiteral("the still record is missing atSeconds, which every record videokernel writes carries"));
    QVERIFY(!w.strip().mediaStrip->Holding());
    QVERIFY(w.strip().mediaStrip->isHidden());
    QVERIFY(!w.strip().stripRecord.read);
    QCOMPARE(w.lastMessage, QStringLiteral("before"));

    // The cut opener refuses a still under its own heading.
    w.openers().OpenVideoCutRecordFile(good);
    QVERIFY(w.pages().VideoCutSheetShowing());
    QCOMPARE(w.openers().videoCutSheet->WhatItSays().section('\n', 0, 0), QStringLiteral("Opening cut"));
  }

  void ArmingBesideARecordOnDisk() {
    QTemporaryDir dir;
    VideoWriteStrip(dir.path(), "pump.strip.json");
    const QString loudness = dir.filePath("pump.loudness.json");
    // The record holds nothing but the link to its strip, which is all that arming needs from it.
    VideoWrite(loudness, QJsonObject{{"of", QJsonObject{{"strip", "pump.strip.json"}}}});
    MainWindow w;
    // The strip stays hidden off the media pages even when armed, so the page is chosen before
    // visibility is checked.
    w.pages().ShowMediaSheet(true);
    StripMarks marks;
    marks.lines = {"silence  -"};
    w.strip().ArmStripBesideRecord(loudness, marks);
    QVERIFY(w.strip().stripRecord.read);
    QVERIFY(!w.strip().mediaStrip->isHidden());
    QCOMPARE(w.strip().mediaStrip->WhatItSays().split('\n').value(1), QStringLiteral("silence  -"));
    // An empty path only disarms.
    w.strip().ArmStripBesideRecord(QString(), marks);
    QVERIFY(!w.strip().stripRecord.read);
    QCOMPARE(w.strip().stripReason, QString());
    QVERIFY(w.strip().mediaStrip->isHidden());
  }

  // The media panel's change arms the strip beside the loudness record it holds, and
  // forgets it once the panel holds no reading.
  void APanelChangeFollowsItsLoudness() {
    QTemporaryDir dir;
    VideoWriteStrip(dir.path(), "pump.strip.json");
    const QString loudness = dir.filePath("pump.loudness.json");
    VideoWrite(loudness, QJsonObject{{"of", QJsonObject{{"strip", "pump.strip.json"}}}});
    MainWindow w;
    QVERIFY(w.docks().mediaPanel);
    w.pages().ShowMediaSheet(true);
    // The panel's state is set by hand and the signal emitted from outside, so no loudness run is
    // needed. The checks follow without a turn of the event loop, so the window has to react
    // within the emit.
    w.docks().mediaPanel->shown.loudness.read = true;
    w.docks().mediaPanel->shown.loudness.record = loudness;
    emit w.docks().mediaPanel->Changed();
    QVERIFY(w.strip().stripRecord.read);
    QVERIFY(!w.strip().mediaStrip->isHidden());
    w.docks().mediaPanel->shown.loudness = MediaLoudness();
    emit w.docks().mediaPanel->Changed();
    QVERIFY(!w.strip().stripRecord.read);
    QVERIFY(w.strip().mediaStrip->isHidden());
  }

  void ArmingWithoutAStripWidgetStillReads() {
    QTemporaryDir dir;
    VideoWriteStrip(dir.path(), "pump.strip.json");
    MainWindow w;
    // Deleting a child widget takes it out of its parent, so the window will not delete it again.
    // The pointer is then cleared so that arming can see there is no widget to fill.
    delete w.strip().mediaStrip;
    w.strip().mediaStrip = nullptr;
    // No still is written at this path: it serves to find the folder, and the link to the strip
    // comes from the object passed beside it.
    w.strip().ArmStripFor(dir.filePath("pump.videostill.json"), QJsonObject{{"of", QJsonObject{{"strip", "pump.strip.json"}}}},
                  StripMarks());
    QVERIFY(w.strip().stripRecord.read);
    QCOMPARE(w.strip().stripRecord.frames.size(), 1);
  }
};

// The Q_OBJECT class is declared in this .cpp, so its moc output has to be included here, after
// the class.
KESK_TEST(MainWindowVideoTest)

#include "MainWindowVideoTest.moc"
