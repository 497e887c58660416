/*
 * Opens rig run records from files and follows them into the physics sheet, the study's pose track
 * and the viewport. The tests write fixture JSON into a temporary folder, whole or with a key
 * changed or removed, and hand the record's path to the window's openers. Opening the record also
 * reads the track it names: the sheet's PhysicsPoses row then shows either the track's summary or
 * the reason it was not read, and the study keeps the same result for playing.
 */
#include "KeskTest.h"

#include "../records/RecordTestKit.h"
#include "sheets/PhysicsSheet.h"
#include "studies/PosePlayer.h"
#include "viewport/ViewportWidget.h"
#include "common/DisplayNames.h"
#include "window/MainWindow.h"
#include "window/docks/PagesFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/documents/RecordOpenersFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// False when the file cannot be opened or nothing is written. The file closes on return, so the
// window reads complete JSON.
bool WritePhysicsFixture(const QJsonObject& json, const QString& to) {
  QFile file(to);
  return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(json).toJson()) > 0;
}

// The value cell of a row of the physics sheet; empty when there is no such row.
QString PhysicsRowValue(MainWindow& w, const QString& row) {
  QWidget* widget = w.openers().physicsSheet ? w.openers().physicsSheet->findChild<QWidget*>(row) : nullptr;
  // Only direct children count, so labels nested deeper cannot shift the positions: cell 1 is the
  // value, and a row with fewer than two cells gives an empty string.
  const QList<QLabel*> cells =
      widget ? widget->findChildren<QLabel*>(Qt::FindDirectChildrenOnly) : QList<QLabel*>();
  return cells.size() < 2 ? QString() : cells[1]->text();
}

}  // namespace

// A rig run record opened from its file: its sheet with the track beside it at the
// front, the track played by picking its row, and records that cannot be shown
// refused on the same page.
class MainWindowPhysicsSheetTest : public QObject {
  Q_OBJECT

 private slots:
  void OpensARunWithItsTrackToTheFront() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gantry.physics.json"));
    QVERIFY(WritePhysicsFixture(RecordTestKit::Fixture(QStringLiteral("gantry.physics.json")), path));
    // The track has to be in place before the record is opened, because its frames are expected on
    // the sheet straight afterwards.
    QVERIFY(WritePhysicsFixture(RecordTestKit::Fixture(QStringLiteral("gantry.poses.json")),
                                dir.filePath(QStringLiteral("gantry.poses.json"))));
    MainWindow w;
    QVERIFY(w.openers().physicsSheet);
    QCOMPARE(w.openers().physicsSheet->property("handId").toString(), QStringLiteral("physics-sheet"));
    w.openers().OpenPhysicsRecordFile(path);
    QVERIFY(w.pages().PhysicsSheetShowing());
    QCOMPARE(w.lastMessage, QStringLiteral("Opened %1").arg(RecordOpenersFamily::OpenedName(path)));
    QVERIFY(!w.voice().lastWarning);
    QCOMPARE(PhysicsRowValue(w, QStringLiteral("PhysicsPoses")),
             QStringLiteral("gantry.poses.json  3 frames  1 body"));
    QCOMPARE(PhysicsRowValue(w, QStringLiteral("PhysicsRig")),
             QStringLiteral("base frame, 3 parts, 2 joints, 1 thruster, 1 coupling"));
    QCOMPARE(w.docs().DocumentInFront()->kind, QStringLiteral("rig run"));
    // The same three frames that the row reports, this time from the study that will play them.
    QCOMPARE(w.study().posesBesideFrames, 3);
    // Opened by its kind, the record reaches the same page.
    w.pages().ShowPhysicsSheet(false);
    QString reason;
    // The page was hidden just before, so seeing it again shows that this second route brought it
    // up.
    QVERIFY(w.openers().OpenRecordFileByKind(path, reason));
    QVERIFY(w.pages().PhysicsSheetShowing());

    // Picking the track's row plays it in the viewport, which comes forward.
    w.show();
    // The window must be on screen before a mouse click is sent to one of its widgets.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QWidget* row = w.openers().physicsSheet->findChild<QWidget*>(QStringLiteral("PhysicsPoses"));
    QVERIFY(row);
    QTest::mouseClick(row->findChildren<QLabel*>(Qt::FindDirectChildrenOnly).at(1), Qt::LeftButton);
    // The cast gives both sides the same pointer type, which QCOMPARE needs.
    QCOMPARE(w.centreStack->currentWidget(), static_cast<QWidget*>(w.viewport.data()));
    QVERIFY(w.study().posePlayer && w.study().posePlayer->Holds());
    // Playing begins at the first frame.
    QCOMPARE(w.viewport->PoseFrame(), 0);
  }

  void ATrackOutsideTheRecordsFolderIsNotRead() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("run")));
    const QString path = dir.filePath(QStringLiteral("run/gantry.physics.json"));
    // The track does exist one folder up, at the path the record gives, so the refusal is about
    // where it lies and not about a missing file.
    QVERIFY(
        WritePhysicsFixture(RecordTestKit::With(RecordTestKit::Fixture(QStringLiteral("gantry.physics.json")),
                                                "poses", "../gantry.poses.json"),
                            path));
    QVERIFY(WritePhysicsFixture(RecordTestKit::Fixture(QStringLiteral("gantry.poses.json")),
                                dir.filePath(QStringLiteral("gantry.poses.json"))));
    MainWindow w;
    w.openers().OpenPhysicsRecordFile(path);
    // A track that is not read does not stop the record itself from being shown.
    QVERIFY(w.pages().PhysicsSheetShowing());
    QVERIFY(!w.study().posesRecord.read);
    QVERIFY(!w.study().posesReason.isEmpty());
    // The red row carries the reader's sentence, and picking nothing plays nothing.
    QCOMPARE(PhysicsRowValue(w, QStringLiteral("PhysicsPoses")), w.study().posesReason);
    QString why;
    // Playing is refused with the reason stored when the record was opened, so the row and the
    // play command say the same thing.
    QVERIFY(!w.study().PlayOpenPoses(why));
    QCOMPARE(why, w.study().posesReason);
  }

  void RefusesWhatCannotBeShownOnTheSamePage_data() {
    QTest::addColumn<QByteArray>("bytes");
    // Only the start is compared, since the JSON parser's own explanation follows "because".
    QTest::addColumn<QString>("refusal");  // its start
    QTest::newRow("not JSON") << QByteArray("this is not JSON") << "run.physics.json  not JSON  because  ";
    // Removing one key from a working fixture leaves "world" as the only thing the refusal can
    // name.
    const QJsonObject noWorld =
        RecordTestKit::Without(RecordTestKit::Fixture(QStringLiteral("gantry.physics.json")), "world");
    QTest::newRow("no world")
        << QJsonDocument(noWorld).toJson()
        << "the physics record is missing world, which every record record writes carries";
  }
  void RefusesWhatCannotBeShownOnTheSamePage() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run.physics.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    MainWindow w;
    // Building the window may already have left a message, so it is emptied to make the last check
    // speak for this opening alone.
    w.lastMessage.clear();
    w.openers().OpenPhysicsRecordFile(path);
    QVERIFY(w.pages().PhysicsSheetShowing());
    const QString said = w.openers().physicsSheet->WhatItSays();
    QVERIFY2(said.startsWith(QStringLiteral("Opening physics results\nrefused  ") + refusal),
             qPrintable(said));
    // One line break means two lines, the title and the refusal, with no rows of the record
    // beneath them.
    QCOMPARE(said.count(u'\n'), 1);
    // Nothing is said on the info line.
    QCOMPARE(w.lastMessage, QString());
  }
};

KESK_GL_TEST(MainWindowPhysicsSheetTest)
#include "MainWindowPhysicsSheetTest.moc"
