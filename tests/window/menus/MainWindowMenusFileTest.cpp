/*
 * Drives the File menu's exports and imports through a MainWindow and checks the engine runs,
 * dialogs and messages that result. Exports are judged by the run log under KESK_HOME, which is
 * removed before each test, and imports by the ProjectLoaded count, the last message and what the
 * window shows. Most dialogs are replaced by functions set in menuAsk, which record the question
 * and return an answer or a cancellation. Runs end asynchronously, so a test waits for the closing
 * message before it reads the log.
 */
#include "KeskTest.h"
#include "DirectTestKit.h"
#include "window/menus/MenuBarFamily.h"
#include "window/menus/MenuBook.h"
#include "MenusTestKit.h"

#include "commands/Feedback.h"
#include "engine/EngineInternal.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/workbenches/AnswersFamily.h"
#include "window/menus/FileMenuFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "viewport/ViewportWidget.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

namespace {

// The model tree's rows, depth first.
QStringList MenusFileTreeRows(const MainWindow& w) {
  // The rows come out as one flat list, each parent before its children. Comparing two lists
  // therefore shows a changed text, count or order, but not a change of nesting alone.
  QStringList rows;
  // The lambda captures the std::function that holds it by reference, which is what lets it call
  // itself. It must not outlive this function.
  std::function<void(QTreeWidgetItem*)> walk = [&rows, &walk](QTreeWidgetItem* item) {
    rows << item->text(0);
    for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
  };
  for (int i = 0; i < w.outliner->topLevelItemCount(); ++i) walk(w.outliner->topLevelItem(i));
  return rows;
}

}  // namespace

using MenusTestKit::EntryById;

namespace {

// By default a failed QVERIFY returns from this helper alone: the test is marked failed, but the
// caller carries on. The file is closed when the QFile leaves scope, so the text is on disk before
// another process is pointed at the path.
void TouchMenusFile(const QString& path, const QByteArray& text = "{}") {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(text);
}

// The stand-in's run log: one {"args", "cwd"} per run.
QList<QJsonObject> Runs() {
  QList<QJsonObject> runs;
  QFile log(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("menus-runs.log")));
  // A log that does not exist yet reads as no runs, not as an error. The tests that expect nothing
  // to run depend on this, because init removes the file.
  if (!log.open(QIODevice::ReadOnly)) return runs;
  // Splitting at line feeds leaves an empty piece after the last line. Without the check it would
  // be counted as a run with an empty object.
  for (const QByteArray& line : log.readAll().split('\n'))
    if (!line.trimmed().isEmpty()) runs << QJsonDocument::fromJson(line).object();
  return runs;
}

// A value that is not a string becomes an empty string and keeps its place, so the positions stay
// those of the log: "cad" at 0 and "export" at 1, where LastExport looks.
QStringList ArgsOf(const QJsonObject& run) {
  QStringList args;
  for (const QJsonValue& value : run.value(QStringLiteral("args")).toArray()) args << value.toString();
  return args;
}

// The last export run of the log, waited for.
QJsonObject LastExport() {
  // The search goes from the newest run back, so other engine runs logged after the export are
  // passed over. The log is read as it stands at the call, hence callers that expect a run wait
  // for its closing message first. value(1) gives an empty string for a shorter list, and an empty
  // object means that no export was logged.
  for (int i = Runs().size() - 1; i >= 0; --i)
    if (ArgsOf(Runs()[i]).value(1) == QLatin1String("export")) return Runs()[i];
  return {};
}

}  // namespace

class MainWindowMenusFileTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before each test function and each data row. Some tests point the program
  // folder at an empty directory, so it is set again here, and the old log is removed so that one
  // row never reads the runs of another.
  void init() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    qputenv("KESK_STANDIN_RUN_LOG", "menus-runs.log");
    QFile::remove(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("menus-runs.log")));
  }
  // Runs after a failed row too, so the exit code and error text set for the failing export do not
  // reach the tests that follow.
  void cleanup() {
    qunsetenv("KESK_STANDIN_RUN_LOG");
    qunsetenv("KESK_STANDIN_RUN_EXIT");
    qunsetenv("KESK_STANDIN_RUN_STDERR");
  }

  // An output beside the source is passed as a bare name, one elsewhere as its full path. A name
  // that starts with a dash gets "./" in front, since "-rf.json" would otherwise read as an
  // option. The mark "<full>" is replaced in the test, because the temporary folder's path is not
  // known here.
  void ThreeMfHandsTheEngineSafeNames_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("besideSource");
    QTest::addColumn<QString>("sourceOperand");
    QTest::addColumn<QString>("outOperand");
    QTest::newRow("same folder: bare names") << "bracket.json" << true << "bracket.json" << "bracket.3mf";
    QTest::newRow("elsewhere: the full path") << "bracket.json" << false << "bracket.json" << "<full>";
    QTest::newRow("a name like an option") << "-rf.json" << true << "./-rf.json" << "./-rf.3mf";
  }

  void ThreeMfHandsTheEngineSafeNames() {
    QFETCH(QString, source);
    QFETCH(bool, besideSource);
    QFETCH(QString, sourceOperand);
    QFETCH(QString, outOperand);
    QTemporaryDir here;
    QTemporaryDir there;
    const QString from = QDir(here.path()).filePath(source);
    // A part the engine builds, so that it has a mesh to write.
    TouchMenusFile(from, R"({"name": "bracket", "solid": {"kind": "box", "sizeMm": [10, 10, 10]}})");
    // baseName ends at the first dot, so "-rf.json" gives "-rf.3mf". The two temporary folders are
    // what make the output lie beside the source or away from it.
    const QString out = QDir(besideSource ? here.path() : there.path()).filePath(QFileInfo(source).baseName() + ".3mf");
    MainWindow w;
    w.NobodyIsHere();
    QString reason;
    // True means only that the export was started. Its outcome comes later as a message, so the
    // log and the written file are looked at after the wait for "Exported".
    QVERIFY(w.fileMenus().Export3mf(from, out, reason));
    QCOMPARE(w.lastMessage, QStringLiteral("Exporting 3MF..."));
    QTRY_COMPARE(w.lastMessage,
                 QStringLiteral("Exported %1 in %2").arg(QFileInfo(out).fileName(), QFileInfo(out).absolutePath()));
    QVERIFY(!w.voice().lastWarning);
    QVERIFY(QFileInfo(out).isFile());
    const QJsonObject run = LastExport();
    QCOMPARE(ArgsOf(run), (QStringList{"cad", "export", sourceOperand, "--to", "3mf", "--out",
                                       outOperand == QLatin1String("<full>") ? out : outOperand, "--force", "--json"}));
    // The run has to start in the source's folder, or the bare names would point nowhere. Both
    // sides are made canonical because a temporary folder can be reached through a symbolic link,
    // which would make equal folders compare as different.
    QCOMPARE(QDir(run.value("cwd").toString()).canonicalPath(), QDir(here.path()).canonicalPath());
  }

  // Everything after the first dot is dropped for the suggestion: "a.b.json" becomes "a.3mf". The
  // CAD file export differs and keeps "a.b".
  void ThreeMfSuggestsTheNameCutAtItsFirstDot() {
    QTemporaryDir here;
    const QString spec = QDir(here.path()).filePath(QStringLiteral("a.b.json"));
    TouchMenusFile(spec);
    MainWindow w;
    w.NobodyIsHere();
    w.partInHand.specFile = spec;
    QCOMPARE(w.fileMenus().PartSourceFor3mf(), spec);
    QString suggested;
    QString asked;
    w.bar().menuAsk.save = [&](const QString& title, const QString& start, const QString& filter) {
      asked = title + QLatin1Char('|') + filter;
      suggested = start;
      return QString();  // cancelled
    };
    // A known message is set first, so finding it unchanged after the trigger proves that a
    // cancelled save dialog says nothing.
    w.SayEngine(QStringLiteral("still"), false);
    // Called once specFile is set and before the trigger, because QAction::trigger does nothing
    // while the action is disabled.
    w.menus().NoteCommands();
    EntryById(&w, QStringLiteral("file.export.3mf"))->trigger();
    QCOMPARE(asked, QStringLiteral("Export 3MF|3MF (*.3mf)"));
    QCOMPARE(suggested, QDir(here.path()).filePath(QStringLiteral("a.3mf")));
    QCOMPARE(w.lastMessage, QStringLiteral("still"));
    // A sketch is never a 3MF source; a STEP open in the window then is.
    const QString sketch = QDir(here.path()).filePath(QStringLiteral("plate.sketch.json"));
    TouchMenusFile(sketch);
    w.partInHand.specFile = sketch;
    QCOMPARE(w.fileMenus().PartSourceFor3mf(), QString());
    // specFile still names the sketch here, so the source found is openPath taken in its place.
    // The capital suffix also shows that ".STP" is accepted as well as ".stp".
    w.openPath = QDir(here.path()).filePath(QStringLiteral("plate.STP"));
    QCOMPARE(w.fileMenus().PartSourceFor3mf(), w.openPath);
  }

  // The tail holds the arguments expected after the output path. The DXF row has "--view front"
  // between "--force" and "--json"; the other formats take no view.
  void CadFileExportAsksAndRuns_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QStringList>("tail");
    QTest::addColumn<QString>("written");  // the file type the save dialog lists
    QTest::newRow("stl") << "stl" << QString() << QStringList{"--force", "--json"} << "STL files (*.stl)";
    QTest::newRow("dxf with a view") << "dxf" << "front" << QStringList{"--force", "--view", "front", "--json"}
                                     << "DXF drawings (*.dxf)";
    QTest::newRow("step") << "step" << QString() << QStringList{"--force", "--json"} << "STEP files (*.step *.stp)";
  }

  void CadFileExportAsksAndRuns() {
    QFETCH(QString, format);
    QFETCH(QString, view);
    QFETCH(QStringList, tail);
    QFETCH(QString, written);
    QTemporaryDir here;
    const QString source = QDir(here.path()).filePath(QStringLiteral("a.b.step"));
    // A STEP file the stand-in describes as one box, so that there is a solid to export.
    QFile step(source);
    QVERIFY(step.open(QIODevice::WriteOnly));
    step.write("ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('kesk stand-in: a box of 10 x 20 x 30 mm'),'2;1');\n"
               "ENDSEC;\nDATA;\nENDSEC;\nEND-ISO-10303-21;\n");
    // Closing writes out the buffered text. The engine is a separate process and would otherwise
    // find a file that is empty or cut short.
    step.close();
    MainWindow w;
    w.NobodyIsHere();
    QString suggested;
    QString opened;
    QString saved;
    w.bar().menuAsk.open = [&](const QString& title, const QString&, const QString& filter) {
      opened = title + "|" + filter;
      return source;
    };
    // The same function answers the format question and the view question, told apart by the
    // title. The answer goes back through chosen, while the return value says whether the dialog
    // was accepted.
    w.bar().menuAsk.item = [&](const QString& title, const QString&, const QStringList&, QString& chosen) {
      chosen = title == QLatin1String("DXF View") ? view : format;
      return true;
    };
    w.bar().menuAsk.save = [&](const QString& title, const QString& start, const QString& filter) {
      suggested = start;
      saved = title + "|" + filter;
      // Returning the start path accepts the suggestion, so the output path checked in the
      // arguments is the one the window proposed.
      return start;
    };
    EntryById(&w, QStringLiteral("file.export.cad-file"))->trigger();
    // The first dialog chooses what is exported, among the files the export reads; the
    // second lists only the kind of file it writes.
    QCOMPARE(opened, QStringLiteral("Choose the CAD File to Export|CAD files (*.step *.stp *.iges *.igs *.brep);;"
                                    "All files (*)"));
    QCOMPARE(saved, QStringLiteral("Export CAD File|%1").arg(written));
    // Only the last suffix is cut, and ".export" is put in: "a.b.step" suggests "a.b.export.stl".
    // In the STEP row this keeps the output, "a.b.export.step", apart from its own source.
    QCOMPARE(suggested, QDir(here.path()).filePath(QStringLiteral("a.b.export.%1").arg(format)));
    QTRY_COMPARE(w.lastMessage,
                 QStringLiteral("Exported %1 in %2").arg(QFileInfo(suggested).fileName(), here.path()));
    // Both paths are expected in full, even though source and output share a folder; the 3MF
    // export passes bare names in that case.
    QCOMPARE(ArgsOf(LastExport()),
             QStringList({"cad", "export", source, "--to", format, "--out", suggested}) + tail);
  }

  // The first question is which file to export: its button chooses rather than opens,
  // and cancelling it asks nothing more.
  void TheFileToExportIsChosen() {
    // menuAsk.open is left alone here, so the trigger opens a real modal QFileDialog and does not
    // return until it is closed. The timer fires inside the dialog's own event loop, reads its
    // button and title, and rejects it.
    MainWindow w;
    w.NobodyIsHere();
    w.SayEngine(QStringLiteral("untouched"), false);
    QString accept;
    QString title;
    QTimer watch;
    watch.setInterval(10);
    connect(&watch, &QTimer::timeout, &w, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      // The timer may fire before the dialog is up. The cast then gives null, and the next tick,
      // 10 ms later, tries again.
      if (!dialog) return;
      accept = dialog->labelText(QFileDialog::Accept);
      title = dialog->windowTitle();
      dialog->reject();
    });
    watch.start();
    EntryById(&w, QStringLiteral("file.export.cad-file"))->trigger();
    watch.stop();
    QCOMPARE(accept, QStringLiteral("Choose"));
    QCOMPARE(title, QStringLiteral("Choose the CAD File to Export"));
    QCOMPARE(w.lastMessage, QStringLiteral("untouched"));
    QCOMPARE(LastExport(), QJsonObject());
  }

  void CancelledDialogsRunNothingAndSayNothing_data() {
    // The suffixes "/open" and "/save" are added by the test's own functions to mark which kind of
    // dialog is cancelled. The two item questions are known by their plain title.
    QTest::addColumn<QString>("cancelAt");
    QTest::newRow("source") << "Choose the CAD File to Export/open";
    QTest::newRow("format") << "Export Format";
    QTest::newRow("output") << "Export CAD File/save";
    QTest::newRow("view") << "DXF View";
  }

  void CancelledDialogsRunNothingAndSayNothing() {
    QFETCH(QString, cancelAt);
    QTemporaryDir here;
    const QString source = QDir(here.path()).filePath(QStringLiteral("part.step"));
    TouchMenusFile(source);
    MainWindow w;
    w.NobodyIsHere();
    // An empty path is how a file dialog reports that it was cancelled. With "Choose the CAD File
    // to Export/open" as the row, this first question already ends the export.
    w.bar().menuAsk.open = [&](const QString& t, const QString&, const QString&) {
      return cancelAt == t + "/open" ? QString() : source;
    };
    w.bar().menuAsk.save = [&](const QString& t, const QString& start, const QString&) {
      return cancelAt == t + "/save" ? QString() : start;
    };
    w.bar().menuAsk.item = [&](const QString& title, const QString&, const QStringList&, QString& chosen) {
      // The format is always "dxf", because the view question has to come up for its row to cancel
      // it. chosen is filled in even when false is returned, so an export that looked at the text
      // and not at the return value would run and fail the test.
      chosen = title == QLatin1String("DXF View") ? QStringLiteral("top") : QStringLiteral("dxf");
      return title != cancelAt;
    };
    w.SayEngine(QStringLiteral("untouched"), false);
    EntryById(&w, QStringLiteral("file.export.cad-file"))->trigger();
    QCOMPARE(w.lastMessage, QStringLiteral("untouched"));
    QCOMPARE(LastExport(), QJsonObject());
  }

  void AFailedExportIsAWarning() {
    QTemporaryDir here;
    const QString from = QDir(here.path()).filePath(QStringLiteral("bracket.json"));
    TouchMenusFile(from);
    qputenv("KESK_STANDIN_RUN_STDERR", "cad export cannot write here");
    qputenv("KESK_STANDIN_RUN_EXIT", "2");
    MainWindow w;
    w.NobodyIsHere();
    QString reason;
    QVERIFY(w.fileMenus().Export3mf(from, from + ".3mf", reason));
    // Waits for any message other than the starting one, not for the expected text. A wrong
    // message then fails at the check below, which prints it.
    QTRY_VERIFY(w.lastMessage != QLatin1String("Exporting 3MF..."));
    QVERIFY(w.voice().lastWarning);
    QVERIFY2(w.lastMessage.contains(QStringLiteral("cad export cannot write here")), qPrintable(w.lastMessage));
    // A source that does not exist is refused at once: the call returns false and gives the reason
    // through its last argument, with no message to wait for.
    QVERIFY(!w.fileMenus().Export3mf(QDir(here.path()).filePath("gone.json"), from + ".3mf", reason));
    QCOMPARE(reason, QStringLiteral("No part open."));
  }

  // The rows cover no command line, a list still being read, and a list that is known. While the
  // list is unsettled both entries give the waiting reason, even though ".step" is in it. Once it
  // is settled, ".STEP" enables the STEP entry whatever its case, and IGES, which is missing from
  // the list, is hidden.
  void ImportFormatEntriesFollowTheEngineList_data() {
    QTest::addColumn<bool>("engine");
    QTest::addColumn<bool>("settled");
    QTest::addColumn<QStringList>("formats");
    QTest::addColumn<QString>("stepWhy");
    QTest::addColumn<QString>("igesWhy");
    QTest::addColumn<bool>("igesShown");
    QTest::newRow("no engine") << false << true << QStringList{".step"}
                               << "the Kesk command line is not beside this window"
                               << "the Kesk command line is not beside this window" << true;
    QTest::newRow("not read yet") << true << false << QStringList{".step"}
                                  << "Listing the formats the engine opens..."
                                  << "Listing the formats the engine opens..." << true;
    QTest::newRow("STEP in capitals, no IGES") << true << true << QStringList{".STEP", ".stl"} << QString()
                                               << "Not available: import opens .STEP .stl." << false;
  }

  void ImportFormatEntriesFollowTheEngineList() {
    QFETCH(bool, engine);
    QFETCH(bool, settled);
    QFETCH(QStringList, formats);
    QFETCH(QString, stepWhy);
    QFETCH(QString, igesWhy);
    QFETCH(bool, igesShown);
    QTemporaryDir empty;
    // Has to come before the window is built, so that the window finds no command line from the
    // start. init sets the folder back before the next row.
    if (!engine) Engine::Internal::SetProgramFolder(empty.path());
    MainWindow w;
    w.NobodyIsHere();
    // The list and its flag are written over what the window holds and checked without waiting, so
    // the row's values are the ones the menu entries follow.
    w.answers().importFormats = formats;
    w.answers().importFormatsSettled = settled;
    QMenu* file = w.fileMenus().fileMenu;
    // Emitting the signal stands for opening the menu, which brings the entries up to date without
    // showing anything on screen.
    emit file->aboutToShow();
    QAction* step = EntryById(&w, QStringLiteral("file.import-format.step"));
    QAction* iges = EntryById(&w, QStringLiteral("file.import-format.iges"));
    QCOMPARE(step->text(), QStringLiteral("STEP..."));
    QCOMPARE(step->statusTip(), stepWhy);
    QCOMPARE(step->isEnabled(), stepWhy.isEmpty());
    QCOMPARE(iges->statusTip(), igesWhy);
    QCOMPARE(iges->isVisible(), igesShown);
  }

  void ImportOneFormatAsksWithTheFormatsPatterns() {
    MainWindow w;
    w.NobodyIsHere();
    QString asked;
    QString filter;
    w.bar().menuAsk.open = [&](const QString& title, const QString&, const QString& f) {
      asked = title;
      filter = f;
      return QString();
    };
    QString reason;
    // True although the dialog is cancelled: false is kept for a format that is not found. Names
    // are matched with their case, so "STEP" is known and "step" is refused.
    QVERIFY(w.fileMenus().ImportOneFormat(QStringLiteral("STEP"), reason));
    QCOMPARE(asked, QStringLiteral("Import STEP"));
    QCOMPARE(filter, QStringLiteral("STEP files (*.step *.stp)"));
    QVERIFY(!w.fileMenus().ImportOneFormat(QStringLiteral("step"), reason));
    QCOMPARE(reason, QStringLiteral("Format step not found."));
  }

  void TheEngineNamesWhatItOpens() {
    MainWindow w;
    w.NobodyIsHere();
    // The list of formats comes from an engine run, so Import starts out disabled and can be used
    // only after the answer is in.
    QVERIFY(!w.fileMenus().importAction->isEnabled());
    QTRY_VERIFY(w.answers().importFormatsSettled);
    QCOMPARE(w.answers().importFormats, (QStringList{".step", ".stp", ".iges", ".igs", ".brep", ".brp", ".stl", ".obj", ".ply",
                                           ".3mf", ".off"}));
    QCOMPARE(w.answers().importFormatsSaid,
             QStringLiteral("Opens 11 formats: .step, .stp, .iges, .igs, .brep, .brp, .stl, .obj, .ply, .3mf, .off"));
    QVERIFY(w.fileMenus().importAction->isEnabled());
    QCOMPARE(w.fileMenus().importAction->toolTip(), w.answers().importFormatsSaid);
    // The folder belongs to the question about formats and must be gone once that question is
    // settled.
    QVERIFY(!w.answers().importQuestionFolder);
  }

  void WithoutAnEngineImportIsDisabledAndNothingRuns() {
    QTemporaryDir empty;
    Engine::Internal::SetProgramFolder(empty.path());
    MainWindow w;
    w.NobodyIsHere();
    // No wait is needed here: without a command line there is nobody to ask, so the list counts as
    // settled as soon as the window exists, and the log stays empty.
    QVERIFY(w.answers().importFormatsSettled);
    QVERIFY(!w.fileMenus().importAction->isEnabled());
    QCOMPARE(w.fileMenus().importAction->statusTip(), QStringLiteral("Kesk command line not found. Reinstall Kesk."));
    QCOMPARE(w.fileMenus().importAction->toolTip(),
             QStringLiteral("the Kesk command line is not beside this window. No file "
                            "can be opened here"));
    QCOMPARE(Runs(), QList<QJsonObject>());
  }

  void ImportingRefusesAMissingFileAndReadsAnSTL() {
    MainWindow w;
    w.NobodyIsHere();
    // ProjectLoaded is counted across the whole test and comes after a refusal too: 1 for the
    // missing file, 2 after the mesh, 3 after the STEP file.
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.answers().ImportFile(QStringLiteral("/nowhere/at/all.step"));
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(w.lastMessage, QStringLiteral("File not found. Check the location."));
    // A refusal brings nothing to the front: the window stays as it was.
    QVERIFY(!w.pages().ImportSheetShowing());

    QTemporaryDir here;
    // A mesh the scan panel does not read goes through the engine's import.
    const QString off = QDir(here.path()).filePath(QStringLiteral("tri.off"));
    QFile file(off);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n");
    file.close();
    w.answers().ImportFile(off);
    QCOMPARE(w.lastMessage, QStringLiteral("Opening tri.off"));
    QTRY_COMPARE(loaded.count(), 2);
    QCOMPARE(w.lastMessage, QStringLiteral("tri.off opened by Kesk stand-in engine 0.1.0, 2 cautions"));
    QVERIFY(w.voice().lastWarning);
    // A mesh leaves openPath empty and puts the reason in openPathWhy. The STEP import further
    // down does the reverse: the path is filled in and the reason is empty.
    QCOMPARE(w.openPath, QString());
    QCOMPARE(w.openPathWhy, QStringLiteral("tri.off is a mesh, and solid commands and studies take a STEP part"));
    QVERIFY(w.pages().ImportSheetShowing());
    // A STEP file is a solid the solid commands can work on.
    const QString step = QDir(here.path()).filePath(QStringLiteral("part.step"));
    QFile stepFile(step);
    QVERIFY(stepFile.open(QIODevice::WriteOnly));
    stepFile.write("ISO-10303-21;\nEND-ISO-10303-21;\n");
    stepFile.close();
    w.answers().ImportFile(step);
    QTRY_COMPARE(loaded.count(), 3);
    QCOMPARE(w.openPath, QFileInfo(step).absoluteFilePath());
    QCOMPARE(w.openPathWhy, QString());
  }

  // A mesh that opens says so on the info line, with its cautions counted; a name of
  // the person's own that ends as a mesh file does is no engine talk to hide.
  void AnOpenedMeshSaysSoOnTheInfoLine_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("said");
    QByteArray tetra = "solid tetra\n";
    // The four facets close the solid: each of its six edges belongs to exactly two of them. The
    // OFF row is a single triangle with open edges and expects one caution more, which also covers
    // both "1 caution" and "2 cautions".
    const char* corners[4][3] = {{"0 0 0", "0 10 0", "10 0 0"},
                                 {"0 0 0", "10 0 0", "0 0 10"},
                                 {"0 0 0", "0 0 10", "0 10 0"},
                                 {"10 0 0", "0 10 0", "0 0 10"}};
    for (const auto& facet : corners) {
      tetra += "facet normal 0 0 0\nouter loop\n";
      for (const char* corner : facet) tetra += QByteArray("vertex ") + corner + "\n";
      tetra += "endloop\nendfacet\n";
    }
    tetra += "endsolid tetra\n";
    QTest::newRow("a closed STL, one caution")
        << "bracket-scan.stl" << tetra << "bracket-scan.stl opened by Kesk stand-in engine 0.1.0, 1 caution";
    QTest::newRow("an open OFF, two cautions") << "tri.off" << QByteArray("OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n")
                                               << "tri.off opened by Kesk stand-in engine 0.1.0, 2 cautions";
  }
  void AnOpenedMeshSaysSoOnTheInfoLine() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, said);
    QTemporaryDir here;
    const QString path = QDir(here.path()).filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    MainWindow w;
    w.NobodyIsHere();
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.answers().ImportFile(path);
    QTRY_COMPARE(loaded.count(), 1);
    QVERIFY(w.pages().ImportSheetShowing());
    QCOMPARE(w.lastMessage, said);
    QCOMPARE(w.voice().personText, said);
    QCOMPARE(w.voice().infoLine->text(), said);
  }

  // A refused import leaves the window as it was: the part in front stays in the view,
  // the Model Tree and Properties keep it, with the refusal said on top as any other,
  // and no tab or sheet of the import is left behind.
  void aRefusedImportLeavesThePartInFront_data() {
    // This text is 29 bytes long, while a binary STL needs at least 84: an 80 byte header and a 4
    // byte facet count. It has no facets to read as ASCII either.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("said");
    QTest::newRow("refused by the engine") << QByteArray("solid broken\nendsolid broken\n")
                                           << "Kesk could not import corrupt.stl: it is too short to be a "
                                              "binary STL and does not read as an ASCII one";
    QByteArray facets = "solid broken\n";
    // Thirty facet lines without a single vertex make the file long enough to get past the length
    // refusal above, yet they give no triangle.
    for (int i = 0; i < 30; ++i) facets += "facet normal 0 0 1\n";
    facets += "endsolid broken\n";
    QTest::newRow("no triangles to draw") << facets << "corrupt.stl could not be read: ASCII STL produced zero triangles";
    // Empty bytes tell the test not to write the file at all, so the path handed to the import
    // does not exist.
    QTest::newRow("not there") << QByteArray() << "File not found. Check the location.";
    // One binary facet whose corners are no numbers: the mesh has no size to measure.
    QByteArray noNumbers(80, 'x');
    // The length of 4 is given because the count contains zero bytes, at the first of which a
    // plain string would end. The facet that follows is 50 bytes, and a float whose bits are all
    // set is not a number, so each corner is unusable.
    noNumbers.append("\x01\0\0\0", 4);
    noNumbers.append(QByteArray(50, '\xff'));
    QTest::newRow("corners that are no numbers")
        << noNumbers
        << "corrupt.stl could not be opened: its points give no size, area or volume, so the file is damaged or is "
           "not a mesh";
    QTest::newRow("a format the engine does not open")
        << QByteArray("x")
        << "Kesk could not import corrupt.q: .q is not a format it knows. It opens .step, .stp, .iges, .igs, .brep, "
           ".brp, .stl, .obj, .ply, .3mf, .off";
  }
  void aRefusedImportLeavesThePartInFront() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, said);
    QTemporaryDir folder;
    MainWindow w;
    w.NobodyIsHere();
    QVERIFY(DirectTestKit::OpenBox(w, folder));
    // What the window shows is recorded only after the part's session has settled. Recorded
    // earlier, an answer arriving late would look like a change made by the import.
    QVERIFY(DirectTestKit::Settled(w));
    // Properties as the panel settles on the part: its head row is drawn last.
    QTRY_VERIFY(w.PropertiesSaid().contains("Geometry check\tPassed"));
    const QStringList tree = MenusFileTreeRows(w);
    const QStringList properties = w.PropertiesSaid();
    QTreeWidget* propertiesTree = w.PropertiesTree();
    QVERIFY(propertiesTree);
    auto* material = KeskTest::WithHandId<QComboBox>(propertiesTree, QStringLiteral("properties.material"));
    QVERIFY(material);
    const QString materialShown = material->currentText();
    const QStringList parts = w.viewport->PartNames();
    const qsizetype tabs = w.docs().documents.size();
    QVERIFY(tree.contains("block"));
    // The format row needs a suffix the engine does not list; the others use ".stl". Comparing
    // with a QByteArray compares the text of the tag, where two plain pointers would compare
    // addresses.
    const QString mesh = folder.filePath(
        QTest::currentDataTag() == QByteArray("a format the engine does not open") ? "corrupt.q" : "corrupt.stl");
    if (!bytes.isEmpty()) {
      QFile file(mesh);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(bytes);
    }
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.answers().ImportFile(mesh);
    QTRY_VERIFY(loaded.count() > 0);
    QVERIFY2(w.lastMessage.contains(said), qPrintable(w.lastMessage));
    // The info line says it whole: which file could not be read, and why.
    QCOMPARE(w.voice().personText, said);
    QVERIFY(w.voice().lastWarning);
    QCOMPARE(MenusFileTreeRows(w), tree);
    // The refusal is said where the import was asked, on the info line and in Messages:
    // the open part's Properties are its own, row for row, the Material box among them
    // (once any answer the part's session still owed them is in).
    QTRY_COMPARE_WITH_TIMEOUT(w.PropertiesSaid(), properties, 60000);
    // The newest entry is at the back of the list. Only the first line of the last message is
    // compared, since the message may run over several lines while the entry's text holds one.
    QCOMPARE(Feedback::For(&w)->entries.back().text, w.lastMessage.section('\n', 0, 0));
    // The engine's own words stay whole in Messages, and only there.
    const QString engineWords = QStringLiteral("cad import cannot read corrupt.stl as STL");
    // Both sides are booleans: the engine's words must be in the detail for the row the engine
    // refuses, and must be absent from it for the other rows.
    QCOMPARE(Feedback::For(&w)->entries.back().detail.contains(engineWords),
             QTest::currentDataTag() == QByteArray("refused by the engine"));
    QVERIFY(!w.voice().personText.contains(QStringLiteral("cad import")));
    // The rows may be drawn again as the part's own answers land, each box made anew.
    QComboBox* materialAfter = nullptr;
    // The box is looked up again at each try, and the assignment inside the condition keeps the
    // one found last. The earlier material pointer may belong to a box that has since been
    // deleted, so it is not used again.
    QTRY_VERIFY((materialAfter = KeskTest::WithHandId<QComboBox>(propertiesTree, QStringLiteral("properties.material"))));
    QCOMPARE(materialAfter->currentText(), materialShown);
    QCOMPARE(w.viewport->PartNames(), parts);
    // The same number of documents as before means the refused import left no tab behind.
    QCOMPARE(w.docs().documents.size(), tabs);
    QVERIFY(!w.pages().ImportSheetShowing());
  }

  void ImportDialogOffersWhatTheEngineOpens_data() {
    QTest::addColumn<QStringList>("formats");
    QTest::addColumn<QString>("filter");
    QTest::newRow("two suffixes") << QStringList{".step", ".stp"} << "Files the engine opens (*.step *.stp)";
    // With no suffixes to list, the filter falls back to all files, so the dialog does not end up
    // with an empty pattern.
    QTest::newRow("none known") << QStringList{} << "All files (*)";
  }

  void ImportDialogOffersWhatTheEngineOpens() {
    QFETCH(QStringList, formats);
    QFETCH(QString, filter);
    MainWindow w;
    w.NobodyIsHere();
    // Both values are set by hand, without waiting for the engine. The list makes the filter and
    // the sentence goes into the title, which is why the title reads "two formats" even in the row
    // with none.
    w.answers().importFormats = formats;
    w.answers().importFormatsSaid = QStringLiteral("two formats");
    QString asked;
    w.bar().menuAsk.open = [&](const QString& title, const QString&, const QString& f) {
      asked = title + QLatin1Char('|') + f;
      return QString();
    };
    w.SayEngine(QStringLiteral("untouched"), false);
    w.answers().ImportDialog();
    QCOMPARE(asked, QStringLiteral("Import  -  two formats|") + filter);
    QCOMPARE(w.lastMessage, QStringLiteral("untouched"));
  }
};

KESK_TEST(MainWindowMenusFileTest)
#include "MainWindowMenusFileTest.moc"
