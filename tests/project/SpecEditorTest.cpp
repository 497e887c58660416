/*
 * Checks the spec editor from the choice of verb for a file, through opening, typing and saving,
 * to the engine column that reports on the preview. Open sends the text at once through
 * TextSettled, whereas typing restarts a delay and sends when it runs out; the test then plays the
 * engine by calling EngineAnswered, EngineRefused or ReaderRefused. The dirty flag ties the parts
 * together: while it is set, Build is disabled and opening another file is refused, so a test that
 * moves on to a second file has to save first. The tests share one temporary folder, which is why
 * their files have different names.
 */
#include "KeskTest.h"

#include "common/Figures.h"
#include "project/SpecEditor.h"
#include "project/SpecText.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <sys/stat.h>

namespace {

// Returns the full path, or an empty string when the file cannot be opened. The file closes on
// return, so a caller can hand the path straight to Open. A folder inside name must already exist,
// since QFile creates none.
QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return QString();
  file.write(bytes);
  return path;
}

// Leaves the last line without a newline, so Lines(12) holds 11 newlines and reads as exactly 12
// lines; a closing newline would make the editor count a 13th.
QByteArray Lines(int count) {
  QByteArray text;
  for (int i = 1; i <= count; ++i) text += "line " + QByteArray::number(i) + (i < count ? "\n" : "");
  return text;
}

// Asks Qt for the wording of the error, so the expected sentences follow the Qt in use instead of
// a fixed text.
QString ParseError(const QByteArray& bytes) {
  QJsonParseError error;
  QJsonDocument::fromJson(bytes, &error);
  return error.errorString();
}

}  // namespace

class SpecEditorTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir;

 private slots:
  // Qt Test calls this after each test function and each data row. Now() hands out shared state,
  // so a changed unit setting would otherwise reach the next test.
  void cleanup() { Figures::Now() = Figures::Setting(); }

  // In each row exactly one of verb and why is filled: either a verb fits the file or a sentence
  // says why none does. A bare literal is stored as a QString, so the bytes column needs an
  // explicit QByteArray or QFETCH would meet the wrong type.
  void VerbsOfFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("why");
    QTest::newRow("nothing open") << "" << QByteArray("{}") << ""
                                  << "nothing is open in the editor, so there is no file to build";
    // The name decides before the content here: the text has a solid, which would give "cad build"
    // in an ordinary .json file.
    QTest::newRow("project file") << "bracket.keskproj.json" << QByteArray(R"({"solid": {}})") << ""
                                  << "the project file, written by this window on save; it is not a spec any verb builds";
    QTest::newRow("text file") << "notes.txt" << QByteArray("{}") << ""
                               << "every verb here takes a JSON spec and this file is .txt; Save still writes it";
    QTest::newRow("no suffix") << "Makefile" << QByteArray("{}") << ""
                               << "every verb here takes a JSON spec and this file is not JSON; Save still writes it";
    // The suffix is compared with case, so .JSON is turned away although the text is valid JSON.
    QTest::newRow("suffix case") << "a.JSON" << QByteArray("{}") << ""
                                 << "every verb here takes a JSON spec and this file is .JSON; Save still writes it";
    QTest::newRow("broken on line 1")
        << "a.json" << QByteArray(R"({"solid": } )") << ""
        << QStringLiteral("this is not JSON yet: %1, at line 1. Fix that and Build comes back").arg(ParseError(R"({"solid": } )"));
    QTest::newRow("broken on line 3")
        << "a.json" << QByteArray("{\n\"a\": 1,\n\"b\": }") << ""
        << QStringLiteral("this is not JSON yet: %1, at line 3. Fix that and Build comes back")
               .arg(ParseError("{\n\"a\": 1,\n\"b\": }"));
    QTest::newRow("array") << "a.json" << QByteArray("[1, 2]") << ""
                           << "this file is JSON but not an object, and every spec the kernel takes is an object";
    // These rows fix the precedence when several keys are present: solid wins over parts, rig over
    // jointed parts, and goalEdit over solid.
    QTest::newRow("parts and solid") << "a.json" << QByteArray(R"({"parts": [], "solid": {}})") << "cad build" << "";
    QTest::newRow("rig first") << "a.json" << QByteArray(R"({"parts": [], "joints": [], "rig": {}})") << "simulate"
                               << "";
    QTest::newRow("jointed parts") << "a.json" << QByteArray(R"({"parts": [], "joints": []})") << "cad assemble" << "";
    QTest::newRow("goal edit first")
        << "a.json" << QByteArray(R"({"goalEdit": {}, "solid": {}})") << ""
        << "the values of a goal's row; Save hands each changed value to the plan, which writes the revision";
    QTest::newRow("steps") << "a.json" << QByteArray(R"({"steps": []})") << ""
                           << "a sequence plan; this window has no button that runs one";
    QTest::newRow("nothing known")
        << "a.json" << QByteArray(R"({"parts": []})") << ""
        << "this file names no solid, rig, jointed parts or steps, so this window cannot tell which verb it is for";
  }
  void VerbsOfFiles() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    // An empty name becomes an empty path, which stands for nothing open. For the other rows the
    // content is passed in as bytes, so no file has to exist under /p.
    const SpecVerb verb = VerbForSpec(name.isEmpty() ? QString() : "/p/" + name, bytes);
    QTEST(verb.verb, "verb");
    QTEST(verb.why, "why");
  }

  void OpeningSendsAtOnceAndKeepsTheLineHeight() {
    // Two lines give the line height loop below two blocks to visit. Together they are not one
    // JSON document, yet the text is sent as it stands.
    const QString path = Write(dir, "box.json", R"({"solid": {"kind": "box"}})" "\n{}");
    SpecEditor editor(nullptr);
    QCOMPARE(editor.EngineLine(), QStringLiteral("Nothing open\n"));
    QVERIFY(!editor.buildButton->isEnabled());
    QSignalSpy settled(&editor, &SpecEditor::TextSettled);
    QString why;
    QVERIFY2(editor.Open(path, "double clicked in the Content browser", why), qPrintable(why));
    // The event loop has not run since Open, so the signal must have been emitted inside the call
    // and not by the timer.
    QCOMPARE(settled.size(), 1);
    QCOMPARE(settled[0], (QVariantList{path, R"({"solid": {"kind": "box"}})" "\n{}"}));
    QVERIFY(!editor.dirty);
    QCOMPARE(editor.heading->text(), QStringLiteral("box.json"));
    QCOMPARE(editor.stateLine->text(), "double clicked in the Content browser  -  " + dir.path());
    QCOMPARE(editor.EngineLine(), QStringLiteral("Waiting on FreeCAD, 0 s\npreview  none"));
    QVERIFY(!editor.settleTimer->isActive());
    // Line height is a property of each block, so the document is walked block by block; checking
    // the first alone would miss a line left at the default.
    for (QTextBlock block = editor.text->document()->begin(); block.isValid(); block = block.next()) {
      QCOMPARE(block.blockFormat().lineHeight(), 19.0);
      QCOMPARE(block.blockFormat().lineHeightType(), int(QTextBlockFormat::FixedHeight));
    }
  }

  void TypingBackToTheDiskCopyIsClean() {
    const QString path = Write(dir, "clean.json", R"({"solid": {}})");
    SpecEditor editor(nullptr);
    QString why;
    QVERIFY(editor.Open(path, QString(), why));
    QCOMPARE(editor.buildButton->text(), QStringLiteral("Build Part"));
    QCOMPARE(editor.buildButton->toolTip(), QStringLiteral("Build Part on clean.json, the same as File > Build Part"));
    // Type replaces the whole text. One trailing space leaves the JSON meaning the same but still
    // makes the editor dirty, because the comparison is on the text.
    editor.Type(R"({"solid": {}} )");
    QVERIFY(editor.dirty);
    QCOMPARE(editor.heading->text(), QStringLiteral("clean.json *"));
    QVERIFY(editor.saveButton->isEnabled());
    QCOMPARE(editor.saveButton->toolTip(), "writes what is on screen over " + path);
    QVERIFY(!editor.buildButton->isEnabled());
    QCOMPARE(editor.buildButton->toolTip(),
             QStringLiteral("clean.json has changes not on disk, and a verb reads the file, not this window; Save first"));
    QCOMPARE(editor.buildBox->toolTip(), editor.buildButton->toolTip());
    // Dirty means different from the copy on disk, not touched since opening, so restoring the
    // text by hand clears the star and disables Save again.
    editor.Type(R"({"solid": {}})");
    QVERIFY(!editor.dirty);
    QCOMPARE(editor.heading->text(), QStringLiteral("clean.json"));
    QVERIFY(!editor.saveButton->isEnabled());
    QCOMPARE(editor.saveButton->toolTip(),
             QStringLiteral("clean.json is the same as the copy on disk, so there is nothing to write"));
  }

  void SavingWritesAndSaysWhatWasThere() {
    const QString path = Write(dir, "save.json", "{\"a\": 1}");
    SpecEditor editor(nullptr);
    QString why;
    QVERIFY(editor.Open(path, QString(), why));
    QSignalSpy saved(&editor, &SpecEditor::Saved);
    editor.Type("{\"a\": 2}");
    QVERIFY2(editor.Save(why), qPrintable(why));
    QCOMPARE(saved.size(), 1);
    // The signal carries the text that was on disk before the save, not the new one, so a listener
    // can still tell what was overwritten.
    QCOMPARE(saved[0], (QVariantList{path, "{\"a\": 1}"}));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("{\"a\": 2}"));
    QVERIFY(!editor.dirty);
    // The first save made the new text the disk copy, so a second one has no difference to write
    // and returns false with a reason.
    QVERIFY(!editor.Save(why));
    QCOMPARE(why, QStringLiteral("save.json has not been changed since it was opened, so there is nothing to write"));
  }

  void ASaveOverAFolderKeepsEverything() {
    const QString path = Write(dir, "gone.json", "{}");
    SpecEditor editor(nullptr);
    QString why;
    QVERIFY(editor.Open(path, QString(), why));
    editor.Type("{\"b\": 1}");
    // The file has to go first, as mkdir fails on a name that is taken. A folder cannot be opened
    // for writing whatever the user's permissions, so the save is sure to fail.
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir(dir.path()).mkdir("gone.json"));
    // A file inside the folder shows at the end that the failed save did not clear or replace what
    // stood at the path.
    Write(dir, "gone.json/kept", "kept");
    editor.saveButton->click();
    // A click has no why argument to fill, so the reason lands in the info line. Only the start is
    // compared, since the rest comes from the system.
    QVERIFY(editor.InfoLine().startsWith(path + " would not open for writing: "));
    QVERIFY(editor.dirty);
    QCOMPARE(editor.Text(), QStringLiteral("{\"b\": 1}"));
    QVERIFY(QFileInfo(path).isDir());
    QCOMPARE(QDir(path).entryList(QDir::Files), QStringList{"kept"});
  }

  void OpenRefusals() {
    const QString first = Write(dir, "first.json", "{}");
    const QString second = Write(dir, "second.json", "{}");
    const QString fifo = dir.filePath("pipe.json");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    SpecEditor editor(nullptr);
    QString why;
    QVERIFY(!editor.Open(dir.filePath("none.json"), QString(), why));
    QCOMPARE(why, "there is no file at " + dir.filePath("none.json") + ", so nothing was opened in the editor");
    // Without a check of the file type, opening this pipe would block, since nothing writes to it.
    // A folder gets the same sentence.
    QVERIFY(!editor.Open(fifo, QString(), why));
    QCOMPARE(why, fifo + " would not open for reading: it is not a regular file");
    QVERIFY(!editor.Open(dir.path(), QString(), why));
    QCOMPARE(why, dir.path() + " would not open for reading: it is not a regular file");
    QVERIFY(editor.path.isEmpty());

    QVERIFY(editor.Open(first, QString(), why));
    editor.Type("{ }");
    // The refusal protects unsaved typing: second.json is readable, but opening it would discard
    // "{ }", so path and text must stay as they were.
    QVERIFY(!editor.Open(second, QString(), why));
    QCOMPARE(why, QStringLiteral(
                      "first.json has edits that are not saved; save them before another file is opened in the editor"));
    QCOMPARE(editor.path, first);
    QCOMPARE(editor.Text(), QStringLiteral("{ }"));
  }

  void FindsAndCounts() {
    const QString path = Write(dir, "find.json", "{\"kind\": \"box\",\n \"Kind\": 1}");
    SpecEditor editor(nullptr);
    QString why;
    QVERIFY(editor.Open(path, QString(), why));
    // The find ignores case, the count does not.
    QCOMPARE(editor.Find("Kind"), QStringLiteral("1 found; the cursor is on line 1, column 7"));
    QCOMPARE(editor.text->textCursor().selectedText(), QStringLiteral("kind"));
    QCOMPARE(editor.Find("Kind"), QStringLiteral("1 found, on match 1; the cursor is on line 2, column 7"));
    // Nothing after the cursor: the search starts again at the top.
    QCOMPARE(editor.Find("kind"), QStringLiteral("1 found, on match 1; the cursor is on line 1, column 7"));
    // A search that finds nothing, or has nothing to look for, leaves the cursor where the last
    // match put it.
    QCOMPARE(editor.Find("zzz"), QStringLiteral("no match; the cursor is on line 1, column 7"));
    QCOMPARE(editor.Find(QString()), QStringLiteral("nothing typed; the cursor is on line 1, column 7"));
  }

  void GoesToLines() {
    SpecEditor editor(nullptr);
    QCOMPARE(editor.GoToLine(1), QStringLiteral("nothing is open in the editor, so there is no line to go to"));
    QString why;
    QVERIFY(editor.Open(Write(dir, "one.json", "{}"), QString(), why));
    // Lines are numbered from 1, so 0 is refused just like a number past the end.
    QCOMPARE(editor.GoToLine(0), QStringLiteral("this file has 1 line, so there is no line 0"));

    QByteArray twelve = Lines(12);
    twelve.replace("line 3\n", "seventeen letters\n");
    QVERIFY(editor.Open(Write(dir, "twelve.json", twelve), QString(), why));
    QCOMPARE(editor.GoToLine(3), QStringLiteral("line 3 of 12, 17 characters on it, selected"));
    QCOMPARE(editor.text->textCursor().selectedText(), QStringLiteral("seventeen letters"));
    QCOMPARE(editor.GoToLine(13), QStringLiteral("this file has 12 lines, so there is no line 13"));
    QCOMPARE(editor.GoTo("12a"), QStringLiteral("12a is not a line number, so nothing moved"));
    QCOMPARE(editor.infoLine->styleSheet(), QStringLiteral("background: transparent; color: #8a8f98;"));
    // Spaces around the number are accepted, but letters after it are not. The info line is dimmed
    // for a refusal and brightened again on success.
    QCOMPARE(editor.GoTo(" 7 "), QStringLiteral("line 7 of 12, 6 characters on it, selected"));
    QCOMPARE(editor.infoLine->styleSheet(), QStringLiteral("background: transparent; color: #c8c8c8;"));
    // This exceeds 2147483647, the largest 32-bit int, so the conversion fails and the text is
    // treated as no number at all.
    QCOMPARE(editor.GoTo("99999999999"), QStringLiteral("99999999999 is not a line number, so nothing moved"));
  }

  // The six states of the engine column, as the window's answers move it.
  void EngineColumnStates() {
    const QString spec = QStringLiteral(
        "{\n  \"solid\": {\n    \"kind\": \"box\",\n    \"sizeMm\": [1, 2, 3],\n    \"of\": {\n      \"a\": 1\n    },\n"
        "    \"x\": {\n    \"sizeMm\": 2}\n  }\n}");
    SpecEditor editor(nullptr);
    QString why;
    QVERIFY(editor.Open(Write(dir, "states.json", spec.toUtf8()), QString(), why));
    QCOMPARE(editor.EngineLine(), QStringLiteral("Waiting on FreeCAD, 0 s\npreview  none"));

    // The field is taken from the quotation marks in the sentence and then looked up as a key in
    // the text.
    editor.EngineRefused("the field \"sizeMm\" must be positive");
    QCOMPARE(editor.HighlightedLine(), 4);
    QCOMPARE(editor.EngineLine(), QStringLiteral("the field \"sizeMm\" must be positive\nthe seam's own sentence, "
                                                 "unchanged\nfield  sizeMm  line 4\npreview  none  nothing has been "
                                                 "built on this session yet"));

    // An answer clears the highlight and its volume is remembered: the refusals after it report
    // the preview as unchanged at 1234.5 mm³, where the earlier one said none.
    editor.EngineAnswered(1234.5, 12.345);
    QCOMPARE(editor.HighlightedLine(), 0);
    QCOMPARE(editor.EngineLine(), QStringLiteral("built on the session\nvolume  1234.5 mm³\nround trip  12.35 ms"));
    QCOMPARE(editor.engineSaid->styleSheet(), QStringLiteral("background: transparent; color: #c0c0c0;"));

    editor.EngineRefused("the field \"depthMm\" is missing");
    QCOMPARE(editor.HighlightedLine(), 0);
    QCOMPARE(editor.EngineLine(),
             QStringLiteral("the field \"depthMm\" is missing\nthe seam's own sentence, unchanged\nfield  depthMm  on no "
                            "line of this file\npreview  unchanged  1234.5 mm³"));

    // A sentence without quotation marks names no field, so the field line shows a dash and
    // nothing is looked up.
    editor.ReaderRefused("this text did not read as one JSON object");
    QCOMPARE(editor.EngineLine(), QStringLiteral("this text did not read as one JSON object\nthis window's JSON reader, "
                                                 "not the engine: the kernel never saw it\nfield  -  the sentence "
                                                 "quotes none\npreview  unchanged  1234.5 mm³"));

    // Created after Open, so the send made by Open is not counted and the size of 1 below belongs
    // to the typing.
    QSignalSpy settled(&editor, &SpecEditor::TextSettled);
    editor.Type(spec + " ");
    QCOMPARE(editor.EngineLine(), QStringLiteral("Edited\nRebuilt 300 ms after the last keystroke"));
    QCOMPARE(editor.engineWhere->toolTip(), QStringLiteral("Sent to the kernel 300 ms after the last keystroke"));
    QVERIFY(settled.wait(5000));
    QCOMPARE(settled.size(), 1);
    QCOMPARE(settled[0][1].toString(), spec + " ");
    // The wait counts whole seconds from the send; a loaded machine may already be past
    // the first one when the test looks, so the count is read, not assumed.
    static const QRegularExpression waiting(
        QStringLiteral("^Waiting on FreeCAD, ([0-9]+) s\npreview  unchanged  1234\\.5 mm³$"));
    QVERIFY2(waiting.match(editor.EngineLine()).hasMatch(), qPrintable(editor.EngineLine()));
    // Polls while events keep running, which proves that the count of seconds advances and is not
    // stuck at its first value.
    QTRY_VERIFY_WITH_TIMEOUT(waiting.match(editor.EngineLine()).captured(1).toInt() >= 1, 5000);

    // Needed before the next Open, which would refuse while the added space is unsaved.
    QVERIFY(editor.Save(why));
    QVERIFY(editor.Open(Write(dir, "fresh.json", "{}"), QString(), why));
    // An empty sentence is no refusal: the column goes back to its state before anything was
    // asked.
    editor.ReaderRefused(QString());
    QCOMPARE(editor.EngineLine(), QStringLiteral("Not asked yet\nRebuilt 300 ms after the first keystroke"));
  }

  void ABurstOfTypingSendsOnce() {
    SpecEditor editor(nullptr);
    editor.SetTimings(50, 1000);
    QString why;
    QVERIFY(editor.Open(Write(dir, "burst.json", "{}"), QString(), why));
    QSignalSpy settled(&editor, &SpecEditor::TextSettled);
    // The three calls run without returning to the event loop, so the delay cannot run out between
    // them. One signal with the last text is expected.
    editor.Type("{ }");
    editor.Type("{  }");
    editor.Type("{\"solid\": {}}");
    QVERIFY(settled.wait(5000));
    QCOMPARE(settled.size(), 1);
    QCOMPARE(settled[0], (QVariantList{editor.path, "{\"solid\": {}}"}));
    // A dirty file has no verb, yet the preview still runs on the text on screen.
    QVERIFY(!editor.Verb().why.isEmpty());
  }

  void BuildAsksForTheVerb() {
    SpecEditor editor(nullptr);
    QString why;
    QVERIFY(editor.Open(Write(dir, "rig.json", R"({"rig": {}})"), QString(), why));
    QSignalSpy asked(&editor, &SpecEditor::BuildAsked);
    QCOMPARE(editor.buildButton->text(), QStringLiteral("Run Rig"));
    // The editor does not run the verb itself; the click only emits the path and verb for a
    // listener to act on.
    editor.buildButton->click();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0], (QVariantList{editor.path, "simulate"}));
    QVERIFY(editor.Open(Write(dir, "plan.keskproj.json", "{}"), QString(), why));
    // With no verb the button falls back to the plain label, and the box around it carries the
    // reason.
    QCOMPARE(editor.buildButton->text(), QStringLiteral("Build"));
    QVERIFY(!editor.buildButton->isEnabled());
    QCOMPARE(editor.buildBox->toolTip(),
             QStringLiteral("the project file, written by this window on save; it is not a spec any verb builds"));
  }

  void FocusReachesNamedControls() {
    SpecEditor editor(nullptr);
    editor.resize(1000, 600);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QString said;
    QVERIFY(!editor.FocusControl("Nowhere", said));
    QCOMPARE(said, QStringLiteral("there is no control called Nowhere on the spec editor"));
    // Focusing succeeds even with nothing open, and the string is filled on success too, here with
    // why Save has nothing to do.
    QVERIFY2(editor.FocusControl("SpecEditorSave", said), qPrintable(said));
    QCOMPARE(said, QStringLiteral("Nothing is open in the editor, so there is nothing to save"));
  }
};

KESK_TEST(SpecEditorTest)
#include "SpecEditorTest.moc"
