#include "RunAnswersTestKit.h"

#include "common/FileNames.h"
#include "forms/DraftLayoutForm.h"
#include "forms/SurfaceForm.h"
#include "project/History.h"
#include "sheets/SectionView.h"
#include "StandinBoxes.h"
#include "window/menus/MenuBarFamily.h"
#include "window/MainWindow.h"
#include "window/documents/DocumentTabs.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ExportFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/workbenches/AnswersFamily.h"
#include "window/taskmenus/SurfaceMenuFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/documents/ProjectFamily.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QToolButton>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace RunAnswersKit;

namespace {

// One of the six verbs, started on the part or folder it takes.
void StartSpecVerb(MainWindow& w, const QString& verb, const QString& folder, const QJsonObject& spec) {
  // The verbs sheet, sensitivity and mill take the path of the part; sheetmetal, surface and draft
  // take the folder. A verb that matches no line starts nothing, and the caller then fails on the
  // info line it compares next.
  const QString part = QDir(folder).filePath(QStringLiteral("bracket.step"));
  if (verb == "sheet") w.answers().DrawSheetOfPart(part, spec);
  if (verb == "sensitivity") w.answers().SensitivityOfPart(part, spec);
  if (verb == "sheetmetal") w.answers().FoldSheetMetal(folder, spec);
  if (verb == "surface") w.answers().MakeSurface(folder, spec);
  if (verb == "draft") w.answers().DraftLayout(folder, spec);
  if (verb == "mill") w.answers().MillProfile(part, spec);
}

// A box as the stand-in writes it: the part every verb here is run on.
const QByteArray kSpecVerbBox =
    "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('kesk stand-in: a box of 10 x 20 x 30 mm'),'2;1');\n"
    "ENDSEC;\nEND-ISO-10303-21;\n";

// Any verb not listed is judged by the draft page in the last line, so a verb added to
// StartSpecVerb needs its own line here or it is checked against the wrong page.
bool SpecVerbPageShowing(const MainWindow& w, const QString& verb) {
  if (verb == "sheet") return w.pages().DrawingSheetPageShowing();
  if (verb == "sheetmetal") return w.pages().SheetMetalPageShowing();
  if (verb == "surface") return w.pages().CadSurfaceSheetShowing();
  if (verb == "mill") return w.pages().CadCamSheetShowing();
  if (verb == "sensitivity") return w.pages().SensitivityPageShowing();
  return w.pages().CadDraftSheetShowing();
}

}  // namespace

// QtTest finds the private slots by name: a slot ending in _data fills the table for the slot of
// the same name without the ending, and init() and cleanup() run around each row, not once per
// function.
class SpecVerbRunsTest : public QObject {
  Q_OBJECT

 private slots:
  // The tests compare exact lists and counts from RunsOf("cad"), so each row relies on starting
  // with no runs left over from the row before.
  void init() { UseStandIn(); }
  void cleanup() {
    // Runs after a failed row too. Without it, a row that set KESK_STANDIN_SPEC_EXIT=3 would make
    // the runs of later rows end with code 3 as well.
    for (const char* name : {"KESK_STANDIN_RUN_LOG", "KESK_STANDIN_SPEC_NO_RECORD", "KESK_STANDIN_SPEC_EXIT"})
      qunsetenv(name);
    // Two tests point the root at a temporary folder that is deleted when they end, and later
    // tests must not inherit that path.
    Engine::SetProjectRoot(QString());
  }

  // The verb is both the word given to the engine and the middle of the spec's file name, while
  // the kind is the middle of the record's name. For the first row b1.sheet.json goes in and
  // b1.caddrawsheet.json comes out.
  void EachVerbWritesItsSpecAndOpensItsRecord_data() {
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");    // the history act's title
    QTest::addColumn<QString>("running");  // the info line while the run lasts
    QTest::newRow("drawing sheet") << "sheet" << "caddrawsheet" << "Drawing sheet b1.sheet.json"
                                   << "Making the drawing of bracket";
    // The running line names the part, bracket, for the three verbs that take a part, and the
    // spec's own name, b1, for the three that take a folder.
    QTest::newRow("sensitivity") << "sensitivity" << "cadsensitivity" << "Sensitivity study b1.sensitivity.json"
                                 << "Working out the sensitivity of bracket";
    QTest::newRow("sheet metal") << "sheetmetal" << "cadsheetmetal" << "Sheet metal b1.sheetmetal.json"
                                 << "Folding the sheet metal b1";
    QTest::newRow("surface") << "surface" << "cadsurface" << "Surface b1.surface.json" << "Making the surface b1";
    QTest::newRow("draft layout") << "draft" << "caddraft" << "Draft layout b1.draft.json"
                                  << "Laying out the draft b1";
    QTest::newRow("profile toolpath") << "mill" << "cadcam" << "Mill b1.mill.json"
                                      << "Making the profile toolpath of bracket";
  }
  // Follows one good run from end to end: the spec saved in the folder, the child's arguments, the
  // record beside the spec, the page opened, one item in the working set and one history act that
  // cannot be undone.
  void EachVerbWritesItsSpecAndOpensItsRecord() {
    QFETCH(QString, verb);
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(QString, running);
    // The spec names no part: the milling's record is pinned on the placeholder box.
    std::optional<StandinBoxes> boxes;
    // Built for the mill row alone. Being declared before the window, the optional is destroyed
    // after it, so the boxes last as long as the window does.
    if (verb == QLatin1String("mill")) boxes.emplace();
    QTemporaryDir root;
    QTemporaryDir elsewhere;
    const QString folder = root.filePath("p");
    // The folder p does not exist yet; WriteFileForRun is relied on to make it along with the
    // file.
    WriteFileForRun(QDir(folder).filePath("bracket.step"), kSpecVerbBox);
    // The root is deliberately another folder than the one the run works in. If the run moved the
    // root to its own folder and left it there, the comparison after the run would show it.
    Engine::SetProjectRoot(elsewhere.path());
    MainWindow w;
    w.nobodyHere = true;
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    // The size is there to show that fields besides the name reach the saved file, since the whole
    // document is compared below.
    QJsonObject spec{{"name", "b1"}, {"size", 2.5}};
    // The drawing is drawn of the part its spec names.
    if (verb == "sheet") spec.insert("of", "bracket.step");
    // The sensitivity study is solved of the part, held at one end and pushed at the other.
    if (verb == "sensitivity") {
      // The two points lie 30 mm apart along Z, the third size of the 10 x 20 x 30 box, so one is
      // at the held end and the other at the pushed end. The force of 100 N runs along X, at right
      // angles to the normal of the face it acts on.
      spec.insert("of", "bracket.step");
      spec.insert("material", QJsonObject{{"youngsModulusMPa", 210000}, {"poissonsRatio", 0.3}});
      spec.insert("restraint", QJsonObject{{"atMm", QJsonArray{0, 0, 0}}, {"normal", QJsonArray{0, 0, 1}}});
      spec.insert("load", QJsonObject{{"atMm", QJsonArray{0, 0, 30}}, {"normal", QJsonArray{0, 0, 1}},
                                      {"forceN", QJsonArray{100, 0, 0}}});
      spec.insert("meshSizeMm", 5);
    }
    StartSpecVerb(w, verb, folder, spec);
    const QString specFile = QStringLiteral("b1.%1.json").arg(verb);
    // Taken before the end of the run is waited for, because the run's end may open a document and
    // move the front. A negative index means that no document is in front, and the tab check
    // further down is then skipped.
    const int inFront = w.docs().CurrentDocument();
    // Has to come before the wait: the wait turns the event loop, in which the end of the run is
    // handled and this line is taken away.
    QCOMPARE(w.lastMessage, running);
    // The time is an upper limit, not a delay: wait() returns as soon as the signal comes and
    // gives false if it does not. It counts only signals emitted after it is called.
    QVERIFY(loaded.wait(180000));

    QFile written(QDir(folder).filePath(specFile));
    QVERIFY(written.open(QIODevice::ReadOnly));
    // A byte comparison is possible because QJsonObject keeps its keys sorted, so the order of the
    // inserts above does not show in the text.
    QCOMPARE(written.readAll(), QJsonDocument(spec).toJson(QJsonDocument::Indented));
    // The child saw the spec by its file name, in the folder, with "--json" once.
    QCOMPARE(RunsOf("cad"), (QList<QStringList>{{"cad", verb, specFile, "--json"}}));
    QCOMPARE(Engine::ProjectRoot(), elsewhere.path());
    const QString record = QDir(folder).filePath(QStringLiteral("b1.%1.json").arg(kind));
    QVERIFY(SpecVerbPageShowing(w, verb));
    // The run adds exactly one item, named after the spec and carrying the kind of the record, not
    // the verb.
    QCOMPARE(w.project().workingSet.items.size(), 1);
    QCOMPARE(w.project().workingSet.items.at(0).name, QStringLiteral("b1"));
    QCOMPARE(w.project().workingSet.items.at(0).kind, kind);
    // The run's act is the last but one, as one more act has followed it by now. With five acts in
    // the list this reads index 3. A change that adds or drops an act after the run shifts this
    // index.
    const History::Act act = w.history->acts.at(w.history->acts.size() - 2);
    QCOMPARE(act.title, title);
    QCOMPARE(act.detail, QStringLiteral("The engine wrote b1.%1.json").arg(kind));
    QVERIFY(!act.undoable);
    // One run announces itself once; a second load of the same record would show up here.
    QCOMPARE(loaded.size(), 1);
    QVERIFY(QFileInfo(record).isFile());
    // The run's line went with the run: the document that was in front when it began
    // no longer says it runs when it is shown again.
    if (w.docs().CurrentDocument() != inFront && inFront >= 0) {
      w.docs().documentTabs->tabs[inFront].button->click();
      QCOMPARE(w.docs().CurrentDocument(), inFront);
    }
    // Holds for both cases: after the click when the result opened in another tab, and on the line
    // as it stands when the front did not move.
    QVERIFY2(w.lastMessage != running, qPrintable(w.lastMessage));
  }

  // A drawing opens in a tab of its own: the part's tab, in front while the sheet was
  // made, says nothing of a run when it is shown again after the run.
  void TheRunsLineGoesWithTheRun() {
    QTemporaryDir root;
    const QString part = root.filePath("bracket.step");
    WriteFileForRun(part, kSpecVerbBox);
    MainWindow w;
    w.nobodyHere = true;
    // Gives the run a document to start from, so that the line shown at the start belongs to the
    // part's tab and can be looked for there afterwards.
    QVERIFY(w.docs().BeginDocument("part", "bracket", part));
    const int partTab = w.docs().CurrentDocument();
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.answers().DrawSheetOfPart(part, QJsonObject{{"name", "b1"}, {"of", "bracket.step"}});
    QCOMPARE(w.lastMessage, QStringLiteral("Making the drawing of bracket"));
    QVERIFY(loaded.wait(120000));
    QVERIFY(w.docs().CurrentDocument() != partTab);
    w.docs().documentTabs->tabs[partTab].button->click();
    QCOMPARE(w.docs().CurrentDocument(), partTab);
    // Qt treats a null and an empty QString as equal, so this asks for a blank line, which is
    // stricter than merely asking that the running line be gone.
    QCOMPARE(w.lastMessage, QString());
  }

  // The person switches to another tab while the drawing is made: the part's tab,
  // shown again after the run, no longer says it runs, whether the run drew or was refused.
  void TheRunsLineGoesFromATabSwitchedAway_data() {
    QTest::addColumn<QString>("variable");  // NAME=value for the stand-in; empty for none
    QTest::newRow("drawn") << QString();
    QTest::newRow("refused") << "KESK_STANDIN_SPEC_EXIT=3";
  }
  void TheRunsLineGoesFromATabSwitchedAway() {
    QFETCH(QString, variable);
    const QStringList named = variable.split(u'=');
    // KESK_STANDIN_SPEC_EXIT=3 splits into the variable's name and the value 3. Splitting an empty
    // text still gives one empty entry, so taking first and last is valid, and the test for empty
    // keeps it out of the environment.
    if (!variable.isEmpty()) qputenv(named.first().toUtf8(), named.last().toUtf8());
    QTemporaryDir root;
    const QString part = root.filePath("bracket.step");
    const QString other = root.filePath("other.step");
    WriteFileForRun(part, kSpecVerbBox);
    WriteFileForRun(other, kSpecVerbBox);
    MainWindow w;
    w.nobodyHere = true;
    QVERIFY(w.docs().BeginDocument("part", "bracket", part));
    const int partTab = w.docs().CurrentDocument();
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.answers().DrawSheetOfPart(part, QJsonObject{{"name", "b1"}, {"of", "bracket.step"}});
    QCOMPARE(w.lastMessage, QStringLiteral("Making the drawing of bracket"));
    // The second document is begun before the event loop turns, so in the window's view the run is
    // still going when its tab loses the front.
    QVERIFY(w.docs().BeginDocument("part", "other", other));
    QVERIFY(w.docs().CurrentDocument() != partTab);
    // ProjectLoaded comes for a refused run as well as for one that drew, which is why both rows
    // can wait on the same signal.
    QVERIFY(loaded.wait(120000));
    w.docs().documentTabs->tabs[partTab].button->click();
    QCOMPARE(w.docs().CurrentDocument(), partTab);
    QCOMPARE(w.lastMessage, QString());
  }

  // The column runs tells who refuses: 0 when the window turns the name down before starting
  // anything, 1 when the engine was started and the run then failed. In the last row the scale
  // alone settles the matter: the front view of 10 by 30 mm becomes 200 by 600 mm at 20:1, and the
  // room is only 150 mm high.
  void FailedRunsOpenAndRememberNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("variable");  // NAME=value for the stand-in
    QTest::addColumn<bool>("oldRecord");    // a record of that name left by an earlier run
    QTest::addColumn<QString>("said");      // empty: the file-name rule's own sentence
    QTest::addColumn<int>("runs");
    QTest::addColumn<QJsonObject>("asks");  // what the spec asks beyond its name
    const QJsonObject bracket{{"of", "bracket.step"}};
    // Exit code 0 is not enough for success; the record must be there too. The next row is the
    // reverse, a record that is not taken because the exit code was 3.
    QTest::newRow("exit 0 and no record")
        << "b1" << "KESK_STANDIN_SPEC_NO_RECORD=1" << false << "the engine finished without writing b1.caddrawsheet.json"
        << 1 << bracket;
    QTest::newRow("a record and exit 3") << "b1"
                                         << "KESK_STANDIN_SPEC_EXIT=3" << false
                                         << "the engine wrote b1.caddrawsheet.json but ended with code 3 and gave "
                                            "no reason, so the record is not taken"
                                         << 1
                                         << bracket;
    // The file has the right name but is older than the run, so it must not pass for the run's own
    // result. The sentence is the same as when there is no record at all.
    QTest::newRow("only an older record")
        << "b1" << "KESK_STANDIN_SPEC_NO_RECORD=1" << true << "the engine finished without writing b1.caddrawsheet.json" << 1
        << bracket;
    // Put into a path, ../up would leave the part's folder and a/b would name a folder inside it.
    // Such names are stopped before a spec is written, hence no run.
    QTest::newRow("name climbs out") << "../up" << QString() << false << QString() << 0 << bracket;
    QTest::newRow("name holds a folder") << "a/b" << QString() << false << QString() << 0 << bracket;
    QTest::newRow("no name") << "" << QString() << false << QString() << 0 << bracket;
    // The engine judges what the spec asks and says why it draws nothing.
    QTest::newRow("a part that is not there")
        << "b1" << QString() << false << "cad sheet: the part gone.step is not beside the sheet spec" << 1
        << QJsonObject{{"of", "gone.step"}};
    // An empty list of views is not the same as no list: other tests draw a sheet from a spec that
    // has no views key at all.
    QTest::newRow("no view asked")
        << "b1" << QString() << false << "cad sheet: the sheet spec asks for no view, so there is nothing to draw" << 1
        << QJsonObject{{"of", "bracket.step"}, {"views", QJsonArray()}};
    // One unknown view refuses the whole sheet, even though front beside it is a view the engine
    // draws.
    QTest::newRow("a view there is none of")
        << "b1" << QString() << false
        << "cad sheet: there is no view named \"aft\"; a sheet draws front, back, top, bottom, left, right and iso"
        << 1 << QJsonObject{{"of", "bracket.step"}, {"views", QJsonArray{"front", "aft"}}};
    QTest::newRow("a paper there is none of")
        << "b1" << QString() << false << "cad sheet: there is no sheet B5; a drawing goes on A4, A3, A2, A1 or A0" << 1
        << QJsonObject{{"of", "bracket.step"}, {"sheet", "B5"}};
    // The box is 10 by 30 mm seen from the front: at 20:1 the views outgrow an A4 sheet.
    QTest::newRow("views too large at the scale asked")
        << "b1" << QString() << false
        << "cad sheet: at 20:1 the views need 660 by 1060 mm and the A4 sheet has room for 267 by 150 mm, so nothing "
           "was drawn; 1:1 is the largest standard scale at which they fit"
        << 1 << QJsonObject{{"of", "bracket.step"}, {"sheet", "A4"}, {"scale", 20}};
  }
  // Checks that a failure leaves no trace in the window: a warning is said, but no page, item or
  // act is added. The folder is then compared entry by entry with what may remain.
  void FailedRunsOpenAndRememberNothing() {
    QFETCH(QString, name);
    QFETCH(QString, variable);
    QFETCH(bool, oldRecord);
    QFETCH(QString, said);
    QFETCH(int, runs);
    QFETCH(QJsonObject, asks);
    QTemporaryDir root;
    const QString folder = root.filePath("p");
    WriteFileForRun(QDir(folder).filePath("bracket.step"), kSpecVerbBox);
    const QString old = QDir(folder).filePath("b1.caddrawsheet.json");
    if (oldRecord) {
      WriteFileForRun(old, "{}");
      QFile file(old);
      // setFileTime() works only on an open file, and ReadWrite opens it without emptying it.
      QVERIFY(file.open(QIODevice::ReadWrite));
      // Set an hour back so that the record is plainly older than the run, however coarse the file
      // system's times are.
      QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    // Rows with no sentence of their own get it from FileNameIsSafe, which fills said when it
    // refuses. The test therefore follows the rule's wording, and fails here if the rule ever
    // accepts the name.
    if (said.isEmpty()) QVERIFY(!FileNameIsSafe(name, said));
    if (!variable.isEmpty()) qputenv(qPrintable(variable.section('=', 0, 0)), variable.section('=', 1).toUtf8());
    MainWindow w;
    w.nobodyHere = true;
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    // A new window may already hold acts, so the count is compared with this one and not with
    // zero.
    const int actsBefore = int(w.history->acts.size());
    QJsonObject spec = asks;
    spec.insert("name", name);
    w.answers().DrawSheetOfPart(QDir(folder).filePath("bracket.step"), spec);
    // A refused name starts no run and so brings no signal to wait for; its refusal must already
    // stand on the info line when the call returns.
    if (runs > 0) QVERIFY(loaded.wait(120000));
    QCOMPARE(w.lastMessage, said);
    QVERIFY(w.voice().lastWarning);
    // Refused under the part's file name, not the spec's name.
    QCOMPARE(w.sectionView->Title(), QStringLiteral("Drawing sheet of bracket.step"));
    QCOMPARE(RunsOf("cad").size(), runs);
    QVERIFY(!w.pages().DrawingSheetPageShowing());
    // Nobody is here: no box waits for an answer.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(w.project().workingSet.items.isEmpty());
    QCOMPARE(int(w.history->acts.size()), actsBefore);
    // Nothing was written outside the part's folder, and a refused name wrote nothing.
    QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"p"});
    // With no run the folder must hold the part alone, so not even a spec was saved and removed
    // under another name.
    if (runs == 0)
      QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
               QStringList{"bracket.step"});
    // A run the engine refused left no spec, so the next sheet may take the name; a
    // refused run that wrote a record keeps it (the engine's file), its spec gone.
    QStringList left{"bracket.step"};
    // The expected lists are in the order entryList() gives, by name: b1 comes before bracket
    // because 1 sorts before r, and b1-sheet.svg before b1.caddrawsheet.json because the hyphen
    // sorts before the dot.
    if (oldRecord) left.prepend("b1.caddrawsheet.json");
    if (variable.startsWith("KESK_STANDIN_SPEC_EXIT")) left = QStringList{"b1-sheet.svg", "b1.caddrawsheet.json", "bracket.step"};
    // The list is exact, so it also shows that b1.sheet.json, the spec of the failed run, is gone.
    if (runs > 0) QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), left);
  }

  void ARefusedRunPutsBackTheSpecThatStoodThere() {
    QTemporaryDir root;
    WriteFileForRun(root.filePath("bracket.step"), kSpecVerbBox);
    // Written on one line and asking for A2, unlike the indented text the window saves. A spec
    // that was parsed and saved again would therefore differ from these bytes.
    const QByteArray earlier = "{\"name\": \"b1\", \"of\": \"bracket.step\", \"sheet\": \"A2\"}\n";
    WriteFileForRun(root.filePath("b1.sheet.json"), earlier);
    MainWindow w;
    w.nobodyHere = true;
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    // The empty views list makes the engine refuse, so the refusal comes only after the new spec
    // has taken the place of the old one under the same name.
    w.answers().DrawSheetOfPart(root.filePath("bracket.step"),
                                QJsonObject{{"name", "b1"}, {"of", "bracket.step"}, {"views", QJsonArray()}});
    QVERIFY(loaded.wait(120000));
    QCOMPARE(w.lastMessage, QStringLiteral("cad sheet: the sheet spec asks for no view, so there is nothing to draw"));
    QFile kept(root.filePath("b1.sheet.json"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), earlier);
    // Only the two files from the start may be left, so no copy of the earlier spec stays behind
    // under another name.
    QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{"b1.sheet.json", "bracket.step"}));
  }

  void ASpecThatCannotBeSavedKeepsWhatStoodThere() {
    QTemporaryDir root;
    // A folder where the spec would go: the write fails and the folder stays whole.
    WriteFileForRun(root.filePath("b1.surface.json/keep"), "kept");
    Engine::SetProjectRoot(root.path());
    MainWindow w;
    w.nobodyHere = true;
    // There is no wait here: the failed save is reported before the call returns, and the engine
    // is not started.
    w.answers().MakeSurface(root.path(), QJsonObject{{"name", "b1"}});
    // Only the start is compared, since the reason after the colon depends on why the write
    // failed.
    QVERIFY2(w.lastMessage.startsWith("Cannot save b1.surface.json: "), qPrintable(w.lastMessage));
    QVERIFY(w.voice().lastWarning);
    QFile kept(root.filePath("b1.surface.json/keep"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("kept"));
    QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"b1.surface.json"});
    QVERIFY(RunsOf("cad").isEmpty());
    QCOMPARE(Engine::ProjectRoot(), root.path());
  }

  void ReopeningOpensAndAddsNothing() {
    QTemporaryDir root;
    MainWindow w;
    w.nobodyHere = true;
    // While items are being reopened a run still opens its page, but it adds no item and no act,
    // in contrast to an ordinary run of the same verb.
    w.bar().reopeningItems = true;
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    const int actsBefore = int(w.history->acts.size());
    w.answers().DraftLayout(root.path(), QJsonObject{{"name", "plate"}});
    QVERIFY(loaded.wait(120000));
    QVERIFY(w.pages().CadDraftSheetShowing());
    QVERIFY(!w.voice().lastWarning);
    QVERIFY(w.project().workingSet.items.isEmpty());
    QCOMPARE(int(w.history->acts.size()), actsBefore);
  }

  // The one test that leaves nobodyHere unset, so the refusal is shown in a modal box instead of
  // only on the info line.
  void WithSomebodyHereTheRefusalWaitsInABox() {
    QTemporaryDir root;
    qputenv("KESK_STANDIN_SPEC_NO_RECORD", "1");
    MainWindow w;
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    QString boxText;
    // Must be armed before the run, because a modal box runs its own event loop and the test could
    // not go on to answer it.
    AnswerNextBox(QStringLiteral("OK"), &boxText);
    w.answers().FoldSheetMetal(root.path(), QJsonObject{{"name", "angle"}});
    QVERIFY(loaded.wait(120000));
    // Polled, because ProjectLoaded may come before the box has been shown and answered.
    QTRY_COMPARE_WITH_TIMEOUT(boxText, QStringLiteral("the engine finished without writing angle.cadsheetmetal.json"),
                              10000);
    QTRY_VERIFY(!QApplication::activeModalWidget());
  }

  // An accepted form leaves two files, the spec and the engine's record, listed by name. A
  // cancelled one leaves none.
  void TheNewFormsWriteWhereNewThingsGo_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("surface") << "surface" << true << QStringList{"s1.cadsurface.json", "s1.surface.json"};
    QTest::newRow("draft layout") << "draft" << true << QStringList{"s1.caddraft.json", "s1.draft.json"};
    QTest::newRow("draft layout cancelled") << "draft" << false << QStringList();
  }
  void TheNewFormsWriteWhereNewThingsGo() {
    QFETCH(QString, form);
    QFETCH(bool, accepted);
    QFETCH(QStringList, files);
    QTemporaryDir root;
    MainWindow w;
    w.nobodyHere = true;
    w.projectRoot = root.path();
    // The hook stands in for showing the dialog: it fills in what a person would enter and returns
    // whether the form was accepted. The draft hook below fills in the name even when cancelled,
    // so it is the returned false that stops the run.
    w.surfaceMenu().runSurfaceForm = [accepted](QDialog* dialog) {
      auto* surface = qobject_cast<SurfaceForm*>(dialog);
      surface->wanted.name = QStringLiteral("s1");
      surface->wanted.make = QStringLiteral("fill");
      return accepted;
    };
    w.answers().runDraftLayoutForm = [accepted](QDialog* dialog) {
      qobject_cast<DraftLayoutForm*>(dialog)->wanted.name = QStringLiteral("s1");
      return accepted;
    };
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    if (form == "surface") w.answers().NewSurfaceDialog();
    if (form == "draft") w.answers().NewDraftLayoutDialog();
    if (accepted) QVERIFY(loaded.wait(120000));
    QCOMPARE(QDir(root.path()).entryList(QDir::Files), files);
    QCOMPARE(RunsOf("cad").size(), accepted ? 1 : 0);
  }

  void TheSpecBesideAStepIsWrittenIndented_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("written");  // empty when nothing may be written
    QTest::addColumn<QString>("why");
    QTest::newRow("compact spec") << "bracket.step" << QByteArray(R"({"name":"bracket","solid":{}})")
                                  << "bracket.cadspec.json" << QString();
    // Only the last ending is replaced. Cutting at the first dot would give bracket.cadspec.json,
    // the name that belongs to the spec of bracket.step.
    QTest::newRow("a revision") << "bracket.rev2.step" << QByteArray(R"({"name":"bracket"})")
                                << "bracket.rev2.cadspec.json" << QString();
    // The bytes are valid JSON but an array, and a spec has to be an object; nothing is written
    // and the reason comes back through said.
    QTest::newRow("not an object") << "bracket.step" << QByteArray("[1, 2]") << QString()
                                   << "Part not ready. Wait for the rebuild to finish.";
  }
  void TheSpecBesideAStepIsWrittenIndented() {
    QFETCH(QString, step);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, written);
    QFETCH(QString, why);
    QTemporaryDir root;
    MainWindow w;
    w.nobodyHere = true;
    QString said;
    // The return value, the sentence and the folder must agree: true with an empty sentence and
    // one file, or false with a reason and no file. The STEP file itself is never made, so the
    // spec is the only file that can appear.
    QCOMPARE(w.exporter().WriteSpecBesideStep(root.filePath(step), bytes, said), written.isEmpty() ? false : true);
    QCOMPARE(said, why);
    QCOMPARE(QDir(root.path()).entryList(QDir::Files), written.isEmpty() ? QStringList() : QStringList{written});
    if (written.isEmpty()) return;
    QFile file(root.filePath(written));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QJsonDocument::fromJson(bytes).toJson(QJsonDocument::Indented));
  }

  void NewThingsGoToTheProjectElseTheCurrentFolder() {
    MainWindow w;
    w.nobodyHere = true;
    QTemporaryDir root;
    w.projectRoot = root.path();
    QCOMPARE(w.answers().WhereNewThingsGo(), root.path());
    w.projectRoot.clear();
    // A condition for the next check, not a result: the fallback to the current folder is tested
    // only where no such folder exists near the program, and a build that has one stops here.
    QVERIFY(!QFileInfo(QCoreApplication::applicationDirPath() + "/../Content/Built").exists());
    QCOMPARE(w.answers().WhereNewThingsGo(), QDir::currentPath());
  }
};

KESK_TEST(SpecVerbRunsTest)
#include "SpecVerbRunsTest.moc"
