#include "KeskTest.h"
#include "SheetsTestKit.h"

#include "engine/Engine.h"
#include "sheets/DocumentSheet.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class DocumentSheetTest : public QObject {
  Q_OBJECT

  static void Put(const QString& path, const QByteArray& bytes) {
    // The file closes when it goes out of scope, so the bytes are on disk before a run looks for
    // them. QVERIFY returns without a value, which is why this helper is void.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  static QPushButton* OpenButton(DocumentSheet& sheet, int number) {
    // Buttons are numbered from 1, whereas WhatOpenWould counts files from 0. A missing host gives
    // null.
    QWidget* host = sheet.findChild<QWidget*>(QString("DocumentOpen%1").arg(number));
    return host ? host->findChild<QPushButton*>() : nullptr;
  }

 private slots:
  void initTestCase() { QVERIFY2(!Engine::Locate().isEmpty(), "the stand-in is not beside the tests"); }

  void ANewSheetHasNotRun() {
    QTemporaryDir dir;
    DocumentSheet sheet(nullptr, dir.path());
    QCOMPARE(sheet.WhatItSays(), QString("Document\nStatus  Not created"));
    QString why;
    QVERIFY(sheet.CanAssemble(why));
    QVERIFY(why.startsWith(QString("Reads every record in %1 and writes").arg(dir.path())));
    // An empty folder is accepted when chosen and refused only when assembling is asked about. An
    // unknown format, by contrast, is refused at the choice itself.
    QVERIFY(sheet.ChooseDirectory("", why));
    QVERIFY(!sheet.CanAssemble(why));
    QCOMPARE(why, QString("nothing is named here is not a directory on this machine, so there is nowhere to read "
                          "records from or write to."));
    QVERIFY(!sheet.ChooseFormat("html", why));
    QCOMPARE(why, QString("a document is markdown, PDF or both, and this sheet was asked for html"));
  }

  void ReadsTheAnswerAndResolvesItsPaths() {
    QTemporaryDir dir;
    // One record with one figure and one null: this is what the later rows "records read  1" and
    // "not available  1" count.
    Put(dir.filePath("plate.cadbuild.json"), R"({"volumeMm3": 12.5, "massKg": null})");
    const QString root = QDir::tempPath();
    Engine::SetProjectRoot(root);
    DocumentSheet sheet(nullptr, dir.path());
    QString why;
    // The press returns while the run is still going, so Asking can be seen here, and a second run
    // is refused until the first has ended.
    QVERIFY(sheet.PressAssemble(why));
    QCOMPARE(sheet.CurrentState(), DocumentSheet::State::Asking);
    QVERIFY(sheet.WhatItSays().endsWith("state  asking"));
    QVERIFY(!sheet.CanAssemble(why));
    QVERIFY(why.startsWith(QString("a document is being written in %1.").arg(dir.path())));
    QTRY_COMPARE_WITH_TIMEOUT(sheet.CurrentState(), DocumentSheet::State::Read, 30000);
    // The run went to the chosen folder; the project's root stayed where it was.
    QCOMPARE(Engine::ProjectRoot(), root);
    QCOMPARE(sheet.WrittenPaths(), QStringList({dir.filePath("document.md"), dir.filePath("document.pdf")}));
    const QStringList said = sheet.WhatItSays().split('\n');
    QCOMPARE(said.mid(0, 4), QStringList({"Document", "wrote  " + dir.filePath("document.md"),
                                          dir.filePath("document.pdf"), "ran in  " + dir.path()}));
    QVERIFY(said.contains("records read  1"));
    QVERIFY(said.contains("not available  1"));
    QVERIFY(said.contains("notes  written by the stand-in engine, which lists the records and counts their figures"));
    QVERIFY(said.contains("Not Shown  nothing"));
    QVERIFY(OpenButton(sheet, 1)->isEnabled());

    QVERIFY(QFile::remove(dir.filePath("document.md")));
    // Whether a file can be opened depends on the disk, not on the answer received. After the
    // removal a redraw disables the first button and leaves the second alone.
    sheet.Redraw();
    QVERIFY(!OpenButton(sheet, 1)->isEnabled());
    QVERIFY(OpenButton(sheet, 2)->isEnabled());
    QString path;
    QVERIFY(!sheet.WhatOpenWould(0, path, why));
    QCOMPARE(why, QString("the document named %1 and there is nothing at that path now").arg(dir.filePath("document.md")));
    QVERIFY(sheet.WhatOpenWould(1, path, why));
    QCOMPARE(path, dir.filePath("document.pdf"));
    // Index 5 is past the two files written, and the message counts from 1, so it speaks of file
    // 6.
    QVERIFY(!sheet.WhatOpenWould(5, path, why));
    QCOMPARE(why, QString("this run wrote 2 files, and there is no file 6"));
  }

  void MarkdownIsPassedThrough() {
    QTemporaryDir dir;
    DocumentSheet sheet(nullptr, dir.path());
    QString why;
    QVERIFY(sheet.ChooseFormat("md", why));
    QVERIFY(sheet.PressAssemble(why));
    QTRY_COMPARE_WITH_TIMEOUT(sheet.CurrentState(), DocumentSheet::State::Read, 30000);
    QCOMPARE(sheet.WrittenPaths(), QStringList({dir.filePath("document.md")}));
    QVERIFY(!QFile::exists(dir.filePath("document.pdf")));
  }

  void RefusedAndUnreadableAnswersAreRows_data() {
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::addColumn<QByteArray>("exit");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("row");
    // The angle brackets and the %1 have to reach the row exactly as the engine wrote them,
    // neither read as markup nor filled in as a placeholder.
    QTest::newRow("exit 1") << QByteArray() << QByteArray("no <records> in %1 here") << QByteArray("1")
                            << int(DocumentSheet::State::Refused) << "refused  no <records> in %1 here";
    QTest::newRow("array") << QByteArray("[1, 2]") << QByteArray() << QByteArray("0")
                           << int(DocumentSheet::State::Unreadable)
                           << "unreadable  the document answered with something that is not a JSON object";
    // This answer is a JSON object, but its "wrote" is a number. The expected text stops after the
    // label because the check compares the start of the row.
    QTest::newRow("reader refuses") << QByteArray(R"({"wrote": 3})") << QByteArray() << QByteArray("0")
                                    << int(DocumentSheet::State::Unreadable) << "unreadable  ";
  }
  void RefusedAndUnreadableAnswersAreRows() {
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QFETCH(QByteArray, exit);
    QFETCH(int, state);
    QFETCH(QString, row);
    QTemporaryDir dir;
    SheetsTestKit::Env env;
    // The variables are set before the press that starts the engine. An empty value leaves its
    // variable alone.
    if (!out.isEmpty()) env.Set("KESK_STANDIN_RUN_STDOUT", out);
    if (!err.isEmpty()) env.Set("KESK_STANDIN_RUN_STDERR", err);
    env.Set("KESK_STANDIN_RUN_EXIT", exit);
    DocumentSheet sheet(nullptr, dir.path());
    QString why;
    QVERIFY(sheet.PressAssemble(why));
    QTRY_COMPARE_WITH_TIMEOUT(int(sheet.CurrentState()), state, 30000);
    const QStringList said = sheet.WhatItSays().split('\n');
    QCOMPARE(said.size(), 2);
    QVERIFY2(said[1].startsWith(row), qPrintable(said[1]));
    // A failed run doesn't lock the sheet: another one may be started straight away.
    QVERIFY(sheet.CanAssemble(why));
  }
};

KESK_TEST(DocumentSheetTest)
#include "DocumentSheetTest.moc"
