/*
 * Exercises the ways a MainWindow opens a sweep record: by path, through the file dialog and by
 * kind, along with what the page shows when a record is refused. Each test writes its input into
 * its own temporary directory, builds a fresh window and drives it through openers(). Results are
 * read back from the sheet's text, the current page, the window's last message or the path held by
 * the record doors.
 */
#include "KeskTest.h"

#include "../records/RecordTestKit.h"
#include "project/RecordDoors.h"
#include "sheets/SweepSheet.h"
#include "common/DisplayNames.h"
#include "window/MainWindow.h"
#include "window/docks/PagesFamily.h"
#include "window/documents/RecordOpenersFamily.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The file closes when the function returns, so the whole record is on disk before a window reads
// it. Opening write-only truncates a file already there.
bool SweepWriteRecord(const QJsonObject& record, const QString& to) {
  QFile file(to);
  return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(record).toJson()) > 0;
}

QJsonObject SweepHopper() {
  return RecordTestKit::Fixture(QStringLiteral("hopper.sweep.json"));
}

// The record doors on the sweep page's own Back row.
RecordDoors* SweepDoors(MainWindow& w) {
  // QStackedWidget::widget gives null for an index outside the stack, hence the check before the
  // recursive child search.
  QWidget* page = w.centreStack->widget(w.pages().sweepPage.index);
  return page ? page->findChild<RecordDoors*>() : nullptr;
}

}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies rows to
// the slot of the same name.
class MainWindowSweepSheetTest : public QObject {
  Q_OBJECT

 private slots:
  void OpensASweepRecordOntoTheFrontPage() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hopper.sweep.json"));
    QVERIFY(SweepWriteRecord(SweepHopper(), path));
    MainWindow w;
    QVERIFY(w.openers().sweepSheet);
    QCOMPARE(w.openers().sweepSheet->property("handId").toString(), QString("sweep-sheet"));
    QVERIFY(!w.pages().SweepSheetShowing());
    const int before = w.centreStack->currentIndex();

    w.openers().OpenSweepRecordFile(path);
    QVERIFY(w.pages().SweepSheetShowing());
    // The stack holds the sheet's parent, not the sheet itself.
    QCOMPARE(w.centreStack->currentWidget(), w.openers().sweepSheet->parentWidget());
    QVERIFY(w.openers().sweepSheet->WhatItSays().startsWith("Sweep\nname  hopper-slope\n"));
    QCOMPARE(w.lastMessage, QStringLiteral("Opened %1").arg(RecordOpenersFamily::OpenedName(path)));
    QVERIFY(SweepDoors(w));
    QCOMPARE(SweepDoors(w)->path, path);

    // Back returns to the page the record was opened from.
    w.pages().ShowSweepSheet(false);
    QCOMPARE(w.centreStack->currentIndex(), before);
  }

  void TheDialogAndTheKindTableReachTheSamePage() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hopper.sweep.json"));
    QVERIFY(SweepWriteRecord(SweepHopper(), path));
    MainWindow w;
    w.projectRoot = dir.path();
    QStringList asked;
    // Stands in for the file dialog, recording title, folder and filter in the order compared
    // below and answering with the prepared path.
    w.openers().askRecordFile = [&](QWidget*, const QString& title, const QString& folder, const QString& filter) {
      asked << title << folder << filter;
      return path;
    };
    w.openers().SweepDialog();
    QCOMPARE(asked,
             (QStringList{"Open a sweep record", dir.path(), "Sweep records (*.sweep.json);;All Files (*)"}));
    QVERIFY(w.pages().SweepSheetShowing());

    w.pages().ShowSweepSheet(false);
    // Emptied so that the text check below cannot pass on what the dialog route left behind.
    w.openers().sweepSheet->Clear();
    QString reason;
    QVERIFY2(w.openers().OpenRecordFileByKind(path, reason), qPrintable(reason));
    QVERIFY(w.pages().SweepSheetShowing());
    QVERIFY(w.openers().sweepSheet->WhatItSays().startsWith("Sweep\n"));
  }

  void AnUnreadableRecordIsRefusedOnThePage_data() {
    QTest::addColumn<QByteArray>("content");  // empty: no file at all
    QTest::addColumn<QString>("refusal");     // its start
    QTest::newRow("missing") << QByteArray() << "x.sweep.json  unopened  because  ";
    QTest::newRow("not JSON") << QByteArray("runs: 3") << "x.sweep.json  not JSON  because  ";
    QTest::newRow("another kind")
        << QJsonDocument(RecordTestKit::Fixture(QStringLiteral("plate.caddraft.json"))).toJson()
        << "the sweep record is missing rig, question, held, world, which every record sweeprecord writes "
           "carries";
    // Only the runs are emptied, so this row gets past the missing-keys refusal to the later one.
    QTest::newRow("no run completed")
        << QJsonDocument(RecordTestKit::With(SweepHopper(), "world.runs", QJsonArray())).toJson()
        << "the sweep record's world carries no run that completed, so there is no spread for this page to "
           "draw";
  }
  void AnUnreadableRecordIsRefusedOnThePage() {
    QFETCH(QByteArray, content);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("hopper.sweep.json"));
    QVERIFY(SweepWriteRecord(SweepHopper(), good));
    const QString path = dir.filePath(QStringLiteral("x.sweep.json"));
    if (!content.isEmpty()) {
      // Scoped to this block so the content is flushed and closed before the window opens it.
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(content);
    }
    MainWindow w;
    w.openers().OpenSweepRecordFile(good);
    QCOMPARE(w.lastMessage, QString("Opened hopper"));
    // Left, the page takes the line that it was opened with.
    w.pages().ShowViewportPage();
    const QString said = w.lastMessage;
    QCOMPARE(said, QString());

    w.openers().OpenSweepRecordFile(path);
    QVERIFY(w.pages().SweepSheetShowing());
    // The refusal replaces the record shown before; nothing is said and the doors stay.
    const QStringList lines = w.openers().sweepSheet->WhatItSays().split(u'\n');
    // A failed QCOMPARE returns from the test, so the indexing below needs two lines.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], QString("Opening sweep results"));
    // Only the start is matched: for the missing row the line must begin "refused  x.sweep.json
    // unopened  because  ", and any reason may follow.
    QVERIFY2(lines[1].startsWith("refused  " + refusal), qPrintable(lines[1]));
    QCOMPARE(w.lastMessage, said);
    QCOMPARE(SweepDoors(w)->path, good);
  }
};

KESK_TEST(MainWindowSweepSheetTest)
#include "MainWindowSweepSheetTest.moc"
