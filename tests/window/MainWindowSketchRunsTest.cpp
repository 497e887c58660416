/*
 * Drives solving, saving and opening of sketches through a MainWindow and checks the messages,
 * files and state left behind. SolveSketch and SaveSketch return once a run has started or been
 * refused; the outcome arrives later through the event loop, so the tests wait on sketchSolving or
 * on ProjectLoaded before reading results. SketchEnv variables set before the window is made
 * choose the solver's reply and the file where its runs are logged. Each test works in a temporary
 * folder of its own.
 */
#include "KeskTest.h"
#include "SketchTestKit.h"

#include "commands/Feedback.h"
#include "engine/Engine.h"
#include "sketch/SketchPanel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A window with a plane sketch open, a project in folder and the sketch named name.
void SketchRunsOpen(MainWindow& w, const QString& folder, const QString& name) {
  w.projectRoot = folder;
  QString why;
  // qFatal ends the whole program, because a QVERIFY here would return only from this helper and
  // let the test go on without a sketch.
  if (!w.NewSketch("XY", why)) qFatal("no sketch: %s", qPrintable(why));
  w.sketchPanel->SetName(name);
}

// A file that won't open reads as empty, which then parses to an empty object, so the caller's
// comparison fails instead of crashing.
QByteArray SketchRunsRead(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class MainWindowSketchRunsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Feedback::For(this); }

  // A solve writes the scratch file in a private folder of its own, which is gone after
  // the reply, and says what the solver found.
  void SolveSaysTheOutcome_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("constraints");
    QTest::addColumn<bool>("redundant");
    QTest::addColumn<QString>("said");
    // A lone line starts with 4 degrees of freedom, and each constraint is expected to take one: 3
    // constraints leave 1, 4 leave none.
    QTest::newRow("4 left") << 1 << 0 << false << "Under defined: 4 degrees of freedom";
    QTest::newRow("1 left") << 1 << 3 << false << "Under defined: 1 degree of freedom";
    QTest::newRow("none left") << 1 << 4 << false << "Fully defined";
    // Same line and constraints as the row above, with only the flag changed: redundancy must win
    // over "Fully defined".
    QTest::newRow("redundant") << 1 << 4 << true << "Over defined: remove a conflicting constraint";
  }
  void SolveSaysTheOutcome() {
    QFETCH(int, lines);
    QFETCH(int, constraints);
    QFETCH(bool, redundant);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString log = dir.filePath("verb.log");
    SketchEnv logged("KESK_STANDIN_LOG", log.toUtf8());
    SketchEnv over("KESK_STANDIN_SKETCH_REDUNDANT", redundant ? "1" : "0");
    MainWindow w;
    SketchRunsOpen(w, dir.path(), "Bracket");
    for (int i = 0; i < lines; ++i) SketchDrawLine(w, 0, i, 10, i);
    // The same constraint is added each time, since the expected results depend on the count
    // alone.
    for (int i = 0; i < constraints; ++i)
      w.viewport->SketchNow().AddConstraint(SketchConstraint{"", "Horizontal", {SketchRef{1, SketchAt::Whole}}});
    QString why;
    QVERIFY2(w.SolveSketch(why), qPrintable(why));
    QVERIFY(w.sketchSolving);
    QTRY_VERIFY_WITH_TIMEOUT(!w.sketchSolving, 20000);
    QCOMPARE(w.lastMessage, said);
    QCOMPARE(w.viewport->SketchSolutionNow().dof, constraints >= 4 ? 0 : 4 - constraints);
    // The constraint was added with an empty name and must carry a generated one by now. The guard
    // keeps index 0 off an empty list.
    if (constraints > 0) QCOMPARE(QString::fromStdString(w.viewport->SketchNow().constraints[0].name), QStringLiteral("c1"));

    const QList<QJsonObject> runs = SketchLogged(log);
    QCOMPARE(runs.size(), 1);
    // The run is given a fixed file name, relative to its private folder, whatever the sketch is
    // called.
    QCOMPARE(runs[0].value("argv").toArray(), (QJsonArray{"cad", "sketch", "sketch.sketch.json", "--json"}));
    const QString cwd = runs[0].value("cwd").toString();
    QVERIFY(QDir(cwd) != QDir(dir.path()));
    QVERIFY(!QFileInfo::exists(cwd));
    const QJsonObject file = runs[0].value("file").toObject();
    // The scratch copy doesn't carry the name "Bracket", and it has no solid because a solve makes
    // no pad.
    QCOMPARE(file.value("name").toString(), QStringLiteral("sketch"));
    QVERIFY(!file.contains("solid"));
    QCOMPARE(file.value("entities").toArray().size(), lines);
  }

  // One solve at a time: a second press is refused, and a solve-soon asked meanwhile
  // leads to one more solve after the answer.
  void OneSolveAtATime() {
    QTemporaryDir dir;
    const QString log = dir.filePath("verb.log");
    SketchEnv logged("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow w;
    // A short delay lets the follow-up solve start almost at once.
    w.sketchSolveSoonMs = 1;
    SketchRunsOpen(w, dir.path(), "Bracket");
    w.viewport->SketchNow().AddLine(SketchPointMm{0, 0}, SketchPointMm{5, 0});
    QString why;
    QVERIFY(w.SolveSketch(why));
    QVERIFY(!w.SolveSketch(why));
    QCOMPARE(why, QStringLiteral("Solving sketch..."));
    w.AskSolveSoon();
    // While a run is out the request is only kept as a flag; the timer stays idle, so no second
    // run can overlap the first.
    QVERIFY(w.sketchSolveAgain);
    QVERIFY(!w.sketchSolveTimer->isActive());
    // The second run can be logged before its reply is handled, hence the further wait on
    // sketchSolving below.
    QTRY_COMPARE_WITH_TIMEOUT(SketchLogged(log).size(), 2, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!w.sketchSolving, 20000);
    QVERIFY(!w.sketchSolveAgain);
  }

  // A sketch on a face is solved through its session: without one nothing runs.
  void FaceSketchStartsNoVerb() {
    QTemporaryDir dir;
    const QString log = dir.filePath("verb.log");
    SketchEnv logged("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow w;
    SketchRunsOpen(w, dir.path(), "Bracket");
    // Puts a face sketch in place of the plane one, with no session opened for it.
    w.viewport->StartSketchOnFace(SketchFrame{}, "face:Plane:200:0,0,5:0,0,1:-:6", "Sketch1");
    w.viewport->SketchNow().AddLine(SketchPointMm{0, 0}, SketchPointMm{5, 0});
    QString why;
    QVERIFY(!w.SolveSketch(why));
    QCOMPARE(why, QStringLiteral("no sketch session is open in this window, so there is nothing to draw through"));
    QVERIFY(!w.sketchSolving);
    // Runs log themselves here, so a missing file shows that none was started.
    QVERIFY(!QFileInfo::exists(log));
  }

  // A save writes the sketch file into the project, runs the verb there without
  // touching the engine's project root, records the item and opens the pad.
  void SaveWritesRecordsAndPads_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<QString>("mismatch");
    QTest::newRow("pad of 25 mm") << true << QString();
    QTest::newRow("no pad, a mismatch") << false << "the outline is open at (10, 10)";
  }
  void SaveWritesRecordsAndPads() {
    QFETCH(bool, pad);
    QFETCH(QString, mismatch);
    QTemporaryDir dir;
    SketchEnv checks("KESK_STANDIN_SKETCH_MISMATCHES", mismatch.toUtf8());
    MainWindow w;
    // Compared twice below, right after the save starts and again after its reply, so a change at
    // either point is caught.
    const QString rootBefore = Engine::ProjectRoot();
    SketchRunsOpen(w, dir.path(), "Bracket");
    // A closed square of 10 mm. Its four unconstrained lines account for the 16 degrees of freedom
    // in the message: 4 x 4.
    SketchDrawLine(w, 0, 0, 10, 0);
    SketchDrawLine(w, 10, 0, 10, 10);
    SketchDrawLine(w, 10, 10, 0, 10);
    SketchDrawLine(w, 0, 10, 0, 0);
    w.sketchPanel->SetPadForSave(pad);
    w.sketchPanel->SetFeatureDepthMm(25);
    QString why;
    // The spy must exist before the save starts, or the signal could be missed.
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    QVERIFY2(w.SaveSketch(why), qPrintable(why));
    QCOMPARE(Engine::ProjectRoot(), rootBefore);
    QCOMPARE(w.lastMessage, QStringLiteral("writing Bracket.sketch.json through the sketch solver"));
    // Read before any waiting: the sketch file is already complete when SaveSketch returns.
    const QJsonObject written = QJsonDocument::fromJson(SketchRunsRead(dir.filePath("Bracket.sketch.json"))).object();
    QCOMPARE(written.value("name").toString(), QStringLiteral("Bracket"));
    if (pad)
      QCOMPARE(written.value("solid").toObject(), (QJsonObject{{"kind", "pad"}, {"heightMm", 25}}));
    else
      QVERIFY(!written.contains("solid"));
    QVERIFY(loaded.wait(20000));
    QCOMPARE(Engine::ProjectRoot(), rootBefore);
    QVERIFY(QFileInfo::exists(dir.filePath("Bracket.cadsketch.json")));
    QCOMPARE(w.sketchFilePath, dir.filePath("Bracket.sketch.json"));
    QCOMPARE(w.sketchWrotePath, QStringLiteral("Bracket.sketch.json"));
    const QString said = "the stand-in solver left 16 degrees of freedom; wrote Bracket.sketch.json";
    if (pad) {
      QCOMPARE(w.sketchStepPath, QStringLiteral("Bracket.sketch.step"));
      // 10 x 10 x 25 mm gives 2500.
      QCOMPARE(w.sketchVolumeMm3, 2500.0);
      QVERIFY(QFileInfo::exists(dir.filePath("Bracket.sketch.step")));
      // The pad opened the saved sketch on the part session, which closed sketch mode.
      QCOMPARE(w.partInHand.paddedSketch, QStringLiteral("Bracket"));
      QCOMPARE(w.partInHand.padHeightMm, 25.0);
      QVERIFY(!w.SketchOpen());
    } else {
      // Without a pad an empty path and a volume of -1 mean that no solid was made.
      QCOMPARE(w.sketchStepPath, QString());
      QCOMPARE(w.sketchVolumeMm3, -1.0);
      QCOMPARE(w.lastMessage, said);
      QVERIFY(w.SketchOpen());
      // lastMessage holds the solver's summary, so the mismatch has to be looked for among the
      // feedback entries.
      bool checked = false;
      for (const Feedback::Entry& entry : Feedback::For(&w)->entries) checked |= entry.text.contains(mismatch);
      QVERIFY(checked);
    }
    bool recorded = false;
    for (const ProjectItem& item : w.workingSet.items)
      if (item.name == "Bracket" && item.kind == "sketch") {
        recorded = true;
        // The item is recorded in both cases but names a step file only when a pad was made.
        QCOMPARE(item.solid.endsWith("Bracket.sketch.step"), pad);
      }
    QVERIFY(recorded);
  }

  // After a save, Finish leaves without asking; after one more edit it asks again.
  void FinishAfterASaveAndAnEdit() {
    QTemporaryDir dir;
    MainWindow w;
    SketchRunsOpen(w, dir.path(), "Bracket");
    // A pad would close sketch mode after the save, and there would be nothing left to edit.
    w.sketchPanel->SetPadForSave(false);
    SketchDrawLine(w, 0, 0, 10, 0);
    QString why;
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    QVERIFY(w.SaveSketch(why));
    QVERIFY(loaded.wait(20000));
    SketchDrawLine(w, 10, 0, 10, 10);
    SketchBoxSeen seen;
    // The answer is set up first because the question comes up inside FinishSketch; cancelling it
    // must leave the sketch open.
    AnswerSketchBox("sketch.finish.cancel", &seen);
    w.FinishSketch();
    QVERIFY(seen.seen);
    QVERIFY(w.SketchOpen());
    // Dropping the added line restores the saved geometry, and Finish then asks nothing: unsaved
    // work is judged by content, not by whether an edit took place.
    w.viewport->SketchNow().entities.pop_back();
    w.FinishSketch();
    QVERIFY(!w.SketchOpen());
  }

  // Names are checked by the save itself: they become file names and an operand.
  void SaveRefusesNamesThatCannotBeFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("up a folder") << "../x";
    QTest::newRow("an option") << "-x";
    // One letter over the limit of sixty four.
    QTest::newRow("65 letters") << QString(65, QLatin1Char('a'));
  }
  void SaveRefusesNamesThatCannotBeFiles() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    MainWindow w;
    SketchRunsOpen(w, dir.path(), name);
    SketchDrawLine(w, 0, 0, 10, 0);
    QString why;
    QVERIFY(!w.SaveSketch(why));
    QCOMPARE(why, QStringLiteral("the engine takes a name that starts with a letter and holds letters, digits, "
                                 "dashes and underscores, up to sixty four; %1 is not one")
                      .arg(name));
    // The refusal comes before any write, so the folder is still empty.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(!w.sketchSolving);
  }

  // What lies at the file's path is left whole when it cannot be written.
  void SaveRefusesWhatCannotBeWritten() {
    QTemporaryDir dir;
    MainWindow w;
    SketchRunsOpen(w, dir.path(), "Bracket");
    SketchDrawLine(w, 0, 0, 10, 0);
    // A folder at the file's path makes opening it for writing fail.
    QVERIFY(QDir(dir.path()).mkdir("Bracket.sketch.json"));
    QString why;
    QVERIFY(!w.SaveSketch(why));
    // Only the start is compared, as the reason after the colon may vary.
    QVERIFY2(why.startsWith(dir.filePath("Bracket.sketch.json") + " would not open for writing: "), qPrintable(why));
    QVERIFY(QFileInfo(dir.filePath("Bracket.sketch.json")).isDir());
    QVERIFY(!w.sketchSolving);

    w.sketchPanel->SetName("Full");
    // The link's target lies outside the project folder, and the save refuses for that reason
    // before it writes through it.
    QVERIFY(QFile::link("/dev/full", dir.filePath("Full.sketch.json")));
    QVERIFY(!w.SaveSketch(why));
    QCOMPARE(why, dir.filePath("Full.sketch.json") + " would not open for writing: it leads outside the project folder");
    // The link itself must survive too; replacing it with a plain file would lose what was there.
    QCOMPARE(QFileInfo(dir.filePath("Full.sketch.json")).symLinkTarget(), QStringLiteral("/dev/full"));
    // This file appears when a save's run succeeds, so its absence shows that none did.
    QVERIFY(!QFileInfo::exists(dir.filePath("Full.cadsketch.json")));
  }

  // A save waits for the sketch's run that is out.
  void SaveWaitsForARunningSolve() {
    QTemporaryDir dir;
    MainWindow w;
    SketchRunsOpen(w, dir.path(), "Bracket");
    SketchDrawLine(w, 0, 0, 10, 0);
    QString why;
    QVERIFY(w.SolveSketch(why));
    QVERIFY(!w.SaveSketch(why));
    QCOMPARE(why, QStringLiteral("the kernel is busy with this sketch now"));
    // The busy check comes before the write, so the refused save leaves no sketch file.
    QVERIFY(!QFileInfo::exists(dir.filePath("Bracket.sketch.json")));
    // Lets the solve finish before the window and the folder go out of scope.
    QTRY_VERIFY_WITH_TIMEOUT(!w.sketchSolving, 20000);
  }

  void OpenSketchFileSaysWhatItHolds() {
    QTemporaryDir dir;
    const QString path = dir.filePath("Bracket.sketch.json");
    SketchDoc doc;
    doc.AddLine(SketchPointMm{0, 0}, SketchPointMm{10, 0});
    for (int i = 0; i < 3; ++i) doc.AddConstraint(SketchConstraint{"", "Horizontal", {SketchRef{1, SketchAt::Whole}}});
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file asks for a pad of 40 mm while the panel is set to none below; opening must leave
    // the panel's choice off.
    file.write(QJsonDocument(SketchToJson(doc, "Bracket", SketchSolid{true, 40})).toJson());
    file.close();
    MainWindow w;
    w.sketchPanel->SetPadForSave(false);
    QString why;
    QVERIFY2(w.OpenSketchFile(path, why), qPrintable(why));
    // The counts choose the wording: 1 is "piece", 3 is "constraints".
    QCOMPARE(w.lastMessage, QStringLiteral("Opened Bracket: 1 piece of geometry and 3 constraints"));
    QVERIFY(w.SketchOpen());
    QCOMPARE(w.viewport->SketchNow().entities, doc.entities);
    QCOMPARE(w.sketchPanel->WantedName(), QStringLiteral("Bracket"));
    QVERIFY(!w.sketchPanel->PadWanted());
    QVERIFY(!w.SketchUnsaved());
    // Closing what was opened asks nothing: the file holds it.
    w.FinishSketch();
    QVERIFY(!w.SketchOpen());

    const QString array = dir.filePath("List.sketch.json");
    QFile list(array);
    QVERIFY(list.open(QIODevice::WriteOnly));
    // Valid JSON, but a list and not an object. Parsing succeeds, so the parser's own text in the
    // refusal is "no error occurred".
    list.write("[1, 2]");
    list.close();
    QVERIFY(!w.OpenSketchFile(array, why));
    QCOMPARE(why, QStringLiteral("List.sketch.json did not read as a sketch: no error occurred"));
  }
};

KESK_TEST(MainWindowSketchRunsTest)
#include "MainWindowSketchRunsTest.moc"
