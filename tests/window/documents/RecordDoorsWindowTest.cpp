/*
 * Drives a MainWindow's record doors through opening, refusal and recovery, and checks that the
 * doors agree on one record path and one refusal. The helpers write a small JSON record and fold
 * the doors' state into lists without duplicates, so a single entry means agreement. The tests
 * that reach the editor wait on lastMessage, because its answer arrives after the call has
 * returned.
 */
#include "KeskTest.h"

#include "engine/EngineInternal.h"
#include "project/RecordDoors.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/documents/RecordDoorsFamily.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString WriteRecord(const QTemporaryDir& dir, const QString& name) {
  const QString path = dir.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  file.write("{\n  \"name\": \"bracket\",\n  \"measured\": {\n    \"volumeMm3\": 24000\n  }\n}\n");
  return path;
}

// Gives one entry when the doors agree and more when they differ. With no doors the list is empty,
// so a match with a one-entry list also proves that a door exists.
QStringList Paths(const MainWindow& w) {
  QStringList paths;
  for (const QPointer<RecordDoors>& door : w.doors) paths << door->path;
  paths.removeDuplicates();
  return paths;
}

QStringList Refusals(const MainWindow& w) {
  QStringList refusals;
  for (const QPointer<RecordDoors>& door : w.doors) refusals << door->refusal;
  refusals.removeDuplicates();
  return refusals;
}

}  // namespace

class RecordDoorsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  // The variable belongs to the process, so a refusal set for one data row would still hold in the
  // next. Qt Test runs this after each row, failed ones included.
  void cleanup() { qunsetenv("KESK_STANDIN_OPEN_REFUSE"); }

  void RefusalIsKeptUntilTheEditorWorks() {
    QTemporaryDir dir;
    const QString first = WriteRecord(dir, QStringLiteral("a.cadbuild.json"));
    const QString second = WriteRecord(dir, QStringLiteral("-b.cadbuild.json"));
    MainWindow w;
    // With a single door, agreement between doors would prove nothing.
    QVERIFY(w.doors.size() > 1);
    w.recordDoors().NoteRecordOpen(first);
    QCOMPARE(Paths(w), QStringList{first});
    QCOMPARE(Refusals(w), QStringList{QString()});

    w.recordDoors().EveryDoorRefused(QStringLiteral("no editor is set for JSON files"));
    QCOMPARE(Refusals(w), QStringList{"no editor is set for JSON files"});
    QCOMPARE(w.lastMessage, QStringLiteral("no editor is set for JSON files"));
    QVERIFY(w.voice().lastWarning);

    // A later record's doors show the kept refusal again.
    w.recordDoors().NoteRecordOpen(second);
    QCOMPARE(Paths(w), QStringList{second});
    QCOMPARE(Refusals(w), QStringList{"no editor is set for JSON files"});
    QVERIFY(!w.doors[0]->editorButton->isEnabled());

    // The editor opens a record: the refusal is gone from every page and the next.
    w.recordDoors().OpenInEditorAtField(second, QStringLiteral("measured.volumeMm3"));
    QTRY_COMPARE_WITH_TIMEOUT(w.lastMessage, QStringLiteral("Opened in stand-in at line 4"), 60000);
    QVERIFY(!w.voice().lastWarning);
    QCOMPARE(Refusals(w), QStringList{QString()});
    QVERIFY(w.doors[0]->editorButton->isEnabled());
    w.recordDoors().NoteRecordOpen(first);
    QCOMPARE(Refusals(w), QStringList{QString()});
  }

  void EditorAnswersByField_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("refuse");
    QTest::addColumn<QString>("said");
    QTest::newRow("top member") << "name" << QByteArray() << "Opened in stand-in at line 2";
    QTest::newRow("a key no line carries") << "measured.areaMm2" << QByteArray() << "Opened in stand-in at line 1";
    QTest::newRow("editor refuses") << "name" << QByteArray("the editor would not start") << "the editor would not start";
  }
  void EditorAnswersByField() {
    QFETCH(QString, field);
    QFETCH(QByteArray, refuse);
    QFETCH(QString, said);
    // Set before the window is built and the editor is asked. The rows without a refusal leave it
    // unset.
    if (!refuse.isEmpty()) qputenv("KESK_STANDIN_OPEN_REFUSE", refuse);
    QTemporaryDir dir;
    const QString record = WriteRecord(dir, QStringLiteral("a.cadbuild.json"));
    MainWindow w;
    w.recordDoors().NoteRecordOpen(record);
    w.recordDoors().OpenInEditorAtField(record, field);
    QTRY_COMPARE_WITH_TIMEOUT(w.lastMessage, said, 60000);
    // After a successful opening editorRefusal is empty; after a refusal it holds the same words
    // as lastMessage, and the doors repeat it.
    QCOMPARE(w.recordDoors().editorRefusal, refuse.isEmpty() ? QString() : said);
    QCOMPARE(Refusals(w), QStringList{w.recordDoors().editorRefusal});
  }

  // The record pages are made when first reached: doors made after a record was opened,
  // or after the editor refused, begin from that record and that refusal.
  void DoorsMadeLaterFollowTheRecord() {
    QTemporaryDir dir;
    const QString record = WriteRecord(dir, QStringLiteral("a.cadbuild.json"));
    MainWindow w;
    // Counted before the record is noted, so a larger size afterwards shows that some doors were
    // made later than this point.
    const qsizetype before = w.doors.Made().size();
    w.recordDoors().NoteRecordOpen(record);
    w.recordDoors().EveryDoorRefused(QStringLiteral("no editor is set for JSON files"));
    QVERIFY(w.doors.size() > before);
    QCOMPARE(Paths(w), QStringList{record});
    QCOMPARE(Refusals(w), QStringList{"no editor is set for JSON files"});
    for (const QPointer<RecordDoors>& door : w.doors) QVERIFY(!door->editorButton->isEnabled());
  }
};

KESK_GL_TEST(RecordDoorsWindowTest)
#include "RecordDoorsWindowTest.moc"
