/*
 * Drives a real MainWindow to check how saves in the spec editor become acts in the history. Most
 * cases start from SaveOver, which writes a known file, opens it, types new text and saves; they
 * then call Undo or Redo and compare the bytes on disk, the editor's text, the history and the
 * window's last message. The refusal cases disturb the file or the editor in between and expect
 * both to be left as they were. The last two cases cover the editor's waiting state and what a run
 * does to the page shown.
 */
#include "KeskTest.h"

#include "engine/EngineInternal.h"
#include "project/History.h"
#include "project/SpecEditor.h"
#include "window/MainWindow.h"
#include "window/docks/SpecPageFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/chrome/VoiceFamily.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A failed QVERIFY returns from this helper only: the test is marked failed, but its caller
// carries on with the next line.
void WriteSpecFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// The marker text keeps a file that cannot be opened from comparing equal to an empty one.
QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

}  // namespace

class SpecPageTest : public QObject {
  Q_OBJECT

  QTemporaryDir folder;
  QString path;
  // 100 bytes before, 120 bytes after (two of its characters take two bytes each).
  const QByteArray before = QByteArray(99, 'a') + '\n';
  // In UTF-8 this is 115 + 2 + 2 + 1 = 120 bytes but only 118 characters, so a message that
  // counted characters would show a different number.
  const QString after = QString(115, QLatin1Char('b')) + QStringLiteral("é\u00e9\n");

  // A window whose spec page has saved `after` over `before`.
  void SaveOver(MainWindow& w) {
    WriteSpecFile(path, before);
    QString why;
    QVERIFY2(w.specPage().specEditor->Open(path, QString(), why), qPrintable(why));
    w.specPage().specEditor->Type(after);
    QVERIFY2(w.specPage().specEditor->Save(why), qPrintable(why));
  }

 private slots:
  // Qt Test runs this before each test function and each data row. The temporary folder lives as
  // long as the test object, so whatever the previous case left at the path has to go.
  void init() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    path = folder.filePath(QStringLiteral("bracket.json"));
    QFile::remove(path);
    // QFile::remove does not delete a folder, and FailedWriteIsRefused leaves one at this path.
    QDir(path).removeRecursively();
  }

  void SaveIsRecorded() {
    MainWindow w;
    SaveOver(w);
    QCOMPARE(after.toUtf8().size(), 120);
    QCOMPARE(Read(path), after.toUtf8());
    QCOMPARE(w.history->acts.size(), 1);
    QCOMPARE(w.history->acts.first().title, QStringLiteral("Save bracket.json"));
    QCOMPARE(w.history->acts.first().detail,
             QStringLiteral("bracket.json was written from the editor, 120 bytes over 100"));
    QCOMPARE(w.lastMessage, QStringLiteral("Saved bracket.json, 120 bytes"));
    QVERIFY(!w.voice().lastWarning);
  }

  void UndoAndRedoRewriteTheFile() {
    MainWindow w;
    SaveOver(w);
    QVERIFY(w.history->Undo());
    QCOMPARE(Read(path), before);
    QCOMPARE(w.specPage().specEditor->Text(), QString::fromUtf8(before));
    QCOMPARE(w.specPage().specEditor->origin, QStringLiteral("put back by Undo"));
    QVERIFY(w.history->Redo());
    QCOMPARE(Read(path), after.toUtf8());
    QCOMPARE(w.specPage().specEditor->Text(), after);
    QCOMPARE(w.specPage().specEditor->origin, QStringLiteral("put back by Redo"));
    // A second save records a second act over what the editor holds now.
    w.specPage().specEditor->Type(QStringLiteral("c\n"));
    QString why;
    QVERIFY2(w.specPage().specEditor->Save(why), qPrintable(why));
    // Redo put the 120 bytes back, so that is the size the two bytes of "c\n" replace.
    QCOMPARE(w.history->acts.last().detail, QStringLiteral("bracket.json was written from the editor, 2 bytes over 120"));
  }

  void OutsideEditIsRefused() {
    MainWindow w;
    SaveOver(w);
    WriteSpecFile(path, "edited elsewhere\n");
    QVERIFY(!w.history->Undo());
    QCOMPARE(Read(path), QByteArray("edited elsewhere\n"));
    // A refused Undo does not use up the act: it stays on the undo stack and is not marked undone.
    QCOMPARE(w.history->undoStack.size(), 1);
    QVERIFY(!w.history->acts.first().undone);
    QVERIFY(w.voice().lastWarning);
    QCOMPARE(w.lastMessage, QStringLiteral("Undo left %1 as it is: it was changed outside the editor since").arg(path));
    // The editor still shows what the person saved, not reopened.
    QCOMPARE(w.specPage().specEditor->Text(), after);
    QCOMPARE(w.specPage().specEditor->origin, QString());
  }

  void UnsavedEditsAreKept() {
    MainWindow w;
    SaveOver(w);
    // The file still holds the saved bytes, so only the editor's unsaved text can make this Undo
    // refuse.
    w.specPage().specEditor->Type(QStringLiteral("typed, not saved\n"));
    QVERIFY(!w.history->Undo());
    QCOMPARE(Read(path), after.toUtf8());
    QCOMPARE(w.specPage().specEditor->Text(), QStringLiteral("typed, not saved\n"));
    QVERIFY(w.voice().lastWarning);
    QCOMPARE(w.lastMessage, QStringLiteral("Undo left %1 as it is: the editor holds edits of bracket.json that are not "
                                           "saved; save them first")
                                .arg(path));
  }

  void FailedWriteIsRefused() {
    MainWindow w;
    SaveOver(w);
    // Redo needs an undone act, so this Undo must succeed while the file is still writable.
    QVERIFY(w.history->Undo());
    // The file is gone and a folder stands in its place: Redo cannot write it.
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkdir(path));
    QVERIFY(!w.history->Redo());
    QVERIFY(QFileInfo(path).isDir());
    QCOMPARE(w.history->redoStack.size(), 1);
    QVERIFY(w.history->acts.first().undone);
    QVERIFY(w.voice().lastWarning);
    // Only the start is compared; the reason after the colon is left open.
    QVERIFY2(w.lastMessage.startsWith(QStringLiteral("Redo left %1 as it is: ").arg(path)), qPrintable(w.lastMessage));
  }

  void SettledTextIsNotLeftWaiting() {
    MainWindow w;
    WriteSpecFile(path, before);
    QString why;
    QVERIFY(w.specPage().specEditor->Open(path, QString(), why));
    w.specPage().specEditor->Type(QStringLiteral("{}\n"));
    w.specPage().specEditor->SettleNow();
    QVERIFY(!w.specPage().specEditor->waiting);
    const QString engineLine = w.specPage().specEditor->EngineLine();
    QVERIFY2(!engineLine.startsWith(QStringLiteral("Waiting")), qPrintable(engineLine));
  }

  void RunLeavesThePageFirst_data() {
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("said");
    QTest::newRow("assemble") << "cad assemble" << "Assembling a.json";
    QTest::newRow("rig") << "simulate" << "running a.json";
    // The verb is matched by exact case, so "Simulate" gets the same message as an empty verb.
    QTest::newRow("case matters") << "Simulate" << "Building a.json";
    QTest::newRow("empty builds") << "" << "Building a.json";
  }

  void RunLeavesThePageFirst() {
    QFETCH(QString, verb);
    QFETCH(QString, said);
    MainWindow w;
    // The sheet is shown before the editor so that the case can tell leaving the editor from
    // closing both: after the run is asked for, the sheet must still be showing.
    w.pages().ShowMaterialsSheet(true);
    w.pages().ShowSpecEditor(true);
    QVERIFY(w.pages().SpecEditorShowing());
    w.specPage().SpecRunAsked(QStringLiteral("/p/a.json"), verb);
    QVERIFY(!w.pages().SpecEditorShowing());
    QVERIFY(w.pages().MaterialsSheetShowing());
    QCOMPARE(w.lastMessage, said);
  }
};

KESK_GL_TEST(SpecPageTest)
#include "SpecPageTest.moc"
