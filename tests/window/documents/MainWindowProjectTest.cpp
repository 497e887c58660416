/*
 * Drives a MainWindow through Qt Test to check how produced files become project items, how those
 * items reach the history and the assistant, and when the project counts as unsaved. Most cases
 * write small files in a temporary folder, call RememberProduced and read the window's fields
 * back. The others set fields by hand and call NoteProjectState, which carries them to the status
 * label, the window's modified flag and the menu commands. Each test function builds its own
 * window, but within one the steps build on each other, so their order matters.
 */
#include "KeskTest.h"

#include "common/HandId.h"
#include "engine/EngineSession.h"
#include "help/Kernel.h"
#include "assist/SlmState.h"
#include "project/History.h"
#include "window/MainWindow.h"
#include "window/part/SubjectFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/documents/ProjectFamily.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// A failed open ends the whole run, because a missing input would otherwise surface later as a
// puzzling mismatch. QFile closes when it goes out of scope, so the full size is on disk by the
// time a caller goes on.
void WriteProjectFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  file.write(bytes);
}

// Plain pointers that own nothing; use them only while the window that supplied them is alive.
struct Commands {
  QAction* save = nullptr;
  QAction* saveAs = nullptr;
  QAction* standard = nullptr;
};

Commands AddCommands(MainWindow& window) {
  // The File and Part menus' own entries.
  Commands commands;
  commands.save = window.Command(QStringLiteral("file.save-project"));
  commands.saveAs = window.Command(QStringLiteral("file.save-project-as"));
  commands.standard = window.Command(QStringLiteral("part.standard-part"));
  return commands;
}

// Names a file without creating one: "a" gives the path "a.step". That is enough for tests that
// only need the working set to be non-empty.
ProjectItem Item(const QString& name) {
  ProjectItem item;
  item.name = name;
  item.kind = QStringLiteral("part");
  item.path = name + QStringLiteral(".step");
  return item;
}

}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the slot it is named after.
class MainWindowProjectTest : public QObject {
  Q_OBJECT

 private slots:
  void AddsThenUpdatesAndTakesBack() {
    // Declared before the window, so the folder is removed only after the window has been
    // destroyed.
    QTemporaryDir dir;
    const QString first = dir.filePath("bracket.step");
    const QString second = dir.filePath("bracket-2.step");
    const QString spec = dir.filePath("bracket.cadspec.json");
    // Nine bytes, the size expected in witness.bytes below.
    WriteProjectFile(first, "solid one");
    WriteProjectFile(second, "solid two");
    WriteProjectFile(spec, "{}");
    MainWindow window;
    // Set before anything is remembered, because the expected item paths are relative to this
    // file's folder.
    window.project().workingSet.path = dir.filePath("site.keskproj.json");
    // The last two arguments are empty, so no act is recorded for the run itself and the history
    // holds just the add. The spaces around the kernel text are deliberate: LastSaid must give it
    // back trimmed.
    window.project().RememberProduced("bracket", "part", first, spec, "", "", "cad build", " kernel 7.8 ", "", "");
    QCOMPARE(window.history->acts.size(), 1);
    QCOMPARE(window.history->acts.at(0).title, QStringLiteral("Add bracket"));
    QCOMPARE(window.history->acts.at(0).detail,
             QStringLiteral("bracket was added to this project's list, pointing at bracket.step"));
    // The key is the kind and the name joined by a colon. The pointer is read only before the next
    // RememberProduced, which replaces this entry.
    const ProjectItem* item = window.project().workingSet.Find("part:bracket");
    QVERIFY(item);
    QCOMPARE(item->path, QStringLiteral("bracket.step"));
    QCOMPARE(item->spec, QStringLiteral("bracket.cadspec.json"));
    QCOMPARE(item->witness.bytes, 9);
    QCOMPARE(item->uses.size(), 1);
    QCOMPARE(item->uses.at(0).path, QStringLiteral("bracket.cadspec.json"));
    QCOMPARE(window.project().shownItemKey, QStringLiteral("part:bracket"));
    QCOMPARE(window.project().workingSet.open, QStringLiteral("part:bracket"));
    QCOMPARE(Kernel::LastSaid().engineSaid, QStringLiteral("kernel 7.8"));
    QCOMPARE(Kernel::LastSaid().byVerb, QStringLiteral("cad build"));

    // Built again: an update, with the permanent act of the run first.
    window.project().RememberProduced("bracket", "part", second, spec, "", "", "cad build", "", "wrote a, b and c",
                            "it ran the CAD kernel");
    QCOMPARE(window.history->acts.size(), 3);
    QCOMPARE(window.history->acts.at(1).title, QStringLiteral("Build bracket.cadspec.json"));
    QCOMPARE(window.history->acts.at(1).detail, QStringLiteral("The engine wrote a, b and c"));
    QCOMPARE(window.history->acts.at(1).whyNot, QStringLiteral("it ran the CAD kernel"));
    QVERIFY(!window.history->acts.at(1).undoable);
    QCOMPARE(window.history->acts.at(2).title, QStringLiteral("Update bracket in the project"));
    QCOMPARE(window.history->acts.at(2).detail,
             QStringLiteral("bracket replaced the entry already in this project's list, pointing it at bracket-2.step"));
    QCOMPARE(window.project().workingSet.items.size(), 1);
    QCOMPARE(window.project().workingSet.items.at(0).path, QStringLiteral("bracket-2.step"));

    // Undo reaches the update and then the add, never the run.
    window.project().workingSet.open = QStringLiteral("elsewhere");
    QVERIFY(window.history->Undo());
    QCOMPARE(window.project().workingSet.items.at(0).path, QStringLiteral("bracket.step"));
    QCOMPARE(window.project().workingSet.open, QStringLiteral("elsewhere"));
    QVERIFY(window.history->Undo());
    QVERIFY(window.project().workingSet.items.isEmpty());
    // The run is still in the history, but it isn't undoable, so there is nothing left to take
    // back.
    QVERIFY(!window.history->Undo());
    // Redo starts from the oldest act taken back, the add, so the path is the first build's and
    // not bracket-2.step.
    QVERIFY(window.history->Redo());
    QCOMPARE(window.project().workingSet.items.at(0).path, QStringLiteral("bracket.step"));
  }

  // A produced item reaches the assistant at once: its watched items and the subject
  // chosen in the model tree both carry it.
  // The History names a run by what the person did, never by the engine's verb.
  void NamesARunInTheHistory_data() {
    QTest::addColumn<QString>("producedBy");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::newRow("sketch") << "cad sketch" << "NewSketch.sketch.json" << "Save NewSketch";
    // The verb alone doesn't settle the title. The same "part export" reads as Save with the bare
    // name for a .cadspec.json, and as Export with the full file name for a .step.
    QTest::newRow("a part's spec") << "part export" << "Part1.cadspec.json" << "Save Part1";
    QTest::newRow("a part's STEP") << "part export" << "Part1.step" << "Export Part1.step";
    QTest::newRow("import") << "cad import" << "plate.step" << "Import plate.step";
    QTest::newRow("mill") << "cad mill" << "Part1.cadcam.json" << "Mill Part1.cadcam.json";
    // The title expected here is the verb's second word capitalised, then the file name: "cad
    // loft" and loft.json give "Loft loft.json".
    QTest::newRow("another verb") << "cad loft" << "loft.json" << "Loft loft.json";
  }
  void NamesARunInTheHistory() {
    QFETCH(QString, producedBy);
    QFETCH(QString, file);
    QFETCH(QString, title);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    WriteProjectFile(path, "{}");
    MainWindow window;
    // The same path goes in as product and as spec, so the row's file is the one named whichever
    // of them the title draws on. The run is act 0 because it is recorded before the item's add.
    window.project().RememberProduced("Part1", "part", path, path, "", "", producedBy, "", "wrote it", "kept");
    QCOMPARE(window.history->acts.at(0).title, title);
    QCOMPARE(window.history->acts.at(0).detail, QStringLiteral("The engine wrote it"));
  }

  void TellsTheAssistantWhatWasProduced() {
    QTemporaryDir dir;
    WriteProjectFile(dir.filePath("bracket.step"), "solid");
    MainWindow window;
    window.project().workingSet.path = dir.filePath("site.keskproj.json");
    window.slm->Watch(true);
    QTreeWidget* tree = window.outliner;
    QVERIFY(tree);
    tree->clear();
    // The tree is the item's parent and deletes it, so the test doesn't.
    auto* row = new QTreeWidgetItem(tree, {"bracket"});
    tree->setCurrentItem(row);
    window.subject().NoteSubject("bracket", "the outliner");
    // Checked first so that the values below can only have come from RememberProduced; the subject
    // isn't noted a second time.
    QVERIFY(window.slm->SubjectNow().producedBy.isEmpty());

    window.project().RememberProduced("bracket", "part", dir.filePath("bracket.step"), "", dir.filePath("bracket.cadbuild.json"),
                            "", "cad build", "kernel 7.8", "", "");
    // The watch line shows the record by file name alone, while the subject further down keeps its
    // full path.
    QCOMPARE(window.slm->Watched(), QList<SlmWatch>({{"bracket", "part", "record bracket.cadbuild.json",
                                                      "made by cad build, signed kernel 7.8"}}));
    QCOMPARE(window.slm->SubjectNow().itemKind, QStringLiteral("part"));
    QCOMPARE(window.slm->SubjectNow().producedBy, QStringLiteral("cad build"));
    QCOMPARE(window.slm->SubjectNow().record, dir.filePath("bracket.cadbuild.json"));
  }

  void ListsWhatAProductIsDrawnFrom() {
    QTemporaryDir dir;
    WriteProjectFile(dir.filePath("a.step"), "a");
    WriteProjectFile(dir.filePath("a.stl"), "a");
    WriteProjectFile(dir.filePath("b.step"), "b");
    // Four entries for two real parts: one path is empty and must be dropped, and a.step is
    // spelled two ways. Only a.step has an .stl beside it.
    WriteProjectFile(dir.filePath("rig.cadasm.json"),
          R"({"parts": [{"path": "a.step"}, {"path": ""}, {"path": "./a.step"}, {"path": "b.step"}]})");
    WriteProjectFile(dir.filePath("cut.cadsection.json"), R"({"of": {"kind": "part"}})");
    WriteProjectFile(dir.filePath("list.json"), R"([1])");
    MainWindow window;
    const QString record = dir.filePath("rig.cadasm.json");
    // The spec comes first, exactly as given, though no such file exists. Part paths resolve
    // against the record's folder, each followed by its .stl where there is one. Repeats stay in
    // at this stage, so a.step and a.stl appear twice.
    QCOMPARE(window.project().DependenciesOf("assembly", "rig.asm.json", record),
             (QStringList{"rig.asm.json", dir.filePath("a.step"), dir.filePath("a.stl"), dir.filePath("a.step"),
                          dir.filePath("a.stl"), dir.filePath("b.step")}));
    // The section's "of" has a kind but no path, so only the spec remains.
    QCOMPARE(window.project().DependenciesOf("section", "s.json", dir.filePath("cut.cadsection.json")), QStringList{"s.json"});
    // A record whose top level is an array gives no dependencies.
    QCOMPARE(window.project().DependenciesOf("assembly", "", dir.filePath("list.json")), QStringList());
    // The record that listed parts for an assembly adds nothing for a plain part: the kind decides
    // whether it is read that way.
    QCOMPARE(window.project().DependenciesOf("part", "", record), QStringList());

    // A path that two dependencies stow to is used once; missing files are skipped.
    window.project().workingSet.path = dir.filePath("site.keskproj.json");
    // rig.step was never written, which is why witness.bytes comes out as -1; the item is
    // remembered all the same. The five dependencies shrink to three once repeats are dropped.
    window.project().RememberProduced("rig", "assembly", dir.filePath("rig.step"), "", record, "", "cad assemble", "", "", "");
    const ProjectItem* rig = window.project().workingSet.Find("assembly:rig");
    QStringList used;
    for (const Used& use : rig->uses) used << use.path;
    QCOMPARE(used, (QStringList{"a.step", "a.stl", "b.step"}));
    QCOMPARE(rig->witness.bytes, -1);
    QCOMPARE(rig->record, QStringLiteral("rig.cadasm.json"));
  }

  // The mark follows what is in force, not how many acts there are.
  void KnowsWhenWorkIsUnsaved() {
    QTemporaryDir dir;
    WriteProjectFile(dir.filePath("a.step"), "a");
    MainWindow window;
    window.project().workingSet.path = dir.filePath("site.keskproj.json");
    QVERIFY(!window.project().unsaved);
    // Three names over one file make three separate items. With no text about what was written,
    // each call records one act, so the saved mark below is 3.
    window.project().RememberProduced("a", "part", dir.filePath("a.step"), "", "", "", "cad build", "", "", "");
    window.project().RememberProduced("b", "part", dir.filePath("a.step"), "", "", "", "cad build", "", "", "");
    window.project().RememberProduced("c", "part", dir.filePath("a.step"), "", "", "", "cad build", "", "", "");
    QVERIFY(window.project().unsaved);
    QVERIFY(window.isWindowModified());
    window.project().NoteSavedPoint();
    QCOMPARE(window.project().savedMark, 3);
    QVERIFY(!window.project().unsaved);
    QVERIFY(!window.isWindowModified());

    // Undo one and do another: three acts again, and not the saved ones.
    QVERIFY(window.history->Undo());
    QVERIFY(window.project().unsaved);
    window.project().RememberProduced("d", "part", dir.filePath("a.step"), "", "", "", "cad build", "", "", "");
    QVERIFY(window.project().unsaved);
    QVERIFY(window.history->Undo());
    QVERIFY(window.project().unsaved);

    // Undoing back to the saved point clears the mark; redoing sets it.
    window.project().NoteSavedPoint();
    window.project().RememberProduced("e", "part", dir.filePath("a.step"), "", "", "", "cad build", "", "", "");
    QVERIFY(window.project().unsaved);
    QVERIFY(window.history->Undo());
    QVERIFY(!window.project().unsaved);
    QVERIFY(window.history->Redo());
    QVERIFY(window.project().unsaved);
    // Returns to the saved point, so the colour check below starts from a project with nothing
    // unsaved.
    QVERIFY(window.history->Undo());

    // A change that records no act still counts, until it is put back.
    window.project().workingSet.colours = QJsonObject{{"bracket", QJsonObject{{"Solid1", "#ff0000"}}}};
    window.project().MarkChanged();
    QVERIFY(window.project().unsaved);
    // Putting the colours back to empty must clear the mark, so MarkChanged has to weigh the
    // present contents against the saved ones instead of just raising a flag.
    window.project().workingSet.colours = QJsonObject();
    window.project().MarkChanged();
    QVERIFY(!window.project().unsaved);
    // So does an act recorded for good.
    window.history->DidPermanently("cad build x", "wrote x", "it ran");
    QVERIFY(window.project().unsaved);
  }

  void SaysTheProjectState_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<bool>("content");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("tip");
    QTest::newRow("unsaved file") << "/w/site/site.keskproj.json" << true << true << "/w/site"
                                  << "Project  site.keskproj.json  unsaved"
                                  << "#8a8f98" << "/w/site/site.keskproj.json: unsaved changes";
    QTest::newRow("saved file") << "/w/site/site.keskproj.json" << false << true << "/w/site"
                                << "Project  site.keskproj.json"
                                << "#c0c0c0" << "/w/site/site.keskproj.json";
    // Without a path, content decides the wording: one item gives "Unsaved", none gives "none".
    QTest::newRow("work without a file") << "" << true << true << "/w/site" << "Project  Unsaved"
                                         << "#8a8f98" << "Unsaved work. Use Save Project As to save it.";
    // The root ends in a slash here, and the tip must still name the folder "site".
    QTest::newRow("empty folder") << "" << false << false << "/w/site/" << "Project  none"
                                  << "#8a8f98" << "there is no project file in site";
    QTest::newRow("nothing open") << "" << false << false << "" << "Project  none"
                                  << "#8a8f98" << "no project is open in this window";
  }
  void SaysTheProjectState() {
    QFETCH(QString, path);
    QFETCH(bool, unsaved);
    QFETCH(bool, content);
    QFETCH(QString, root);
    QFETCH(QString, text);
    QFETCH(QString, colour);
    QFETCH(QString, tip);
    MainWindow window;
    window.project().workingSet.path = path;
    // Written directly, with no act behind it. NoteProjectState must show the flag as it finds it,
    // not work it out again from the history.
    window.project().unsaved = unsaved;
    window.projectRoot = root;
    if (content) window.project().workingSet.items.append(Item("a"));
    window.project().NoteProjectState();
    QCOMPARE(window.voice().projectLabel->text(), text);
    QCOMPARE(window.voice().projectLabel->styleSheet(), QStringLiteral("font-size: 11px; color: %1;").arg(colour));
    QCOMPARE(window.voice().projectLabel->toolTip(), tip);
    QCOMPARE(window.isWindowModified(), unsaved);
  }

  void KeepsTheSaveCommands() {
    MainWindow window;
    const Commands commands = AddCommands(window);
    // Replaced so that the outcome doesn't depend on what is installed where the test runs.
    window.locateEngine = [] { return QStringLiteral("/opt/kesk/kesk"); };
    // The commands are checked only after this call; every later change to the fields is followed
    // by another one before the commands are read.
    window.project().NoteProjectState();
    QVERIFY(!commands.save->isEnabled());
    QCOMPARE(commands.save->text(), QStringLiteral("Save"));
    QCOMPARE(commands.save->toolTip(), QStringLiteral("Nothing in this project to save yet"));
    QCOMPARE(commands.save->statusTip(), QStringLiteral("Nothing in this project to save yet"));
    QVERIFY(!commands.saveAs->isEnabled());
    QCOMPARE(commands.saveAs->text(), QStringLiteral("Save As..."));
    QCOMPARE(commands.saveAs->statusTip(), QStringLiteral("Nothing in this project to save yet"));
    QVERIFY(!commands.standard->isEnabled());
    QCOMPARE(commands.standard->statusTip(), QStringLiteral("No project open. Use File > Open Project."));

    window.projectRoot = QStringLiteral("/w/site");
    window.project().workingSet.path = QStringLiteral("/w/site/site.keskproj.json");
    window.project().workingSet.items.append(Item("a"));
    window.project().NoteProjectState();
    // Save stays enabled with nothing unsaved; the status tip alone says there are no changes. An
    // empty tip, as further down, means there is nothing to explain.
    QVERIFY(commands.save->isEnabled());
    QCOMPARE(commands.save->statusTip(), QStringLiteral("No changes since the last save"));
    QVERIFY(commands.saveAs->isEnabled());
    QCOMPARE(commands.saveAs->statusTip(), QString());
    QVERIFY(commands.standard->isEnabled());
    QCOMPARE(commands.standard->statusTip(), QString());
    window.project().unsaved = true;
    window.project().NoteProjectState();
    QCOMPARE(commands.save->statusTip(), QString());

    // The part being written, then a save waiting for it.
    EngineSession part(nullptr);
    window.session = &part;
    window.partInHand.committing = true;
    window.project().NoteProjectState();
    QVERIFY(window.project().PartBeingWritten());
    QVERIFY(commands.save->isEnabled());
    QCOMPARE(commands.save->statusTip(), QStringLiteral("Saving the part."));
    QCOMPARE(commands.saveAs->statusTip(), QStringLiteral("Saving the part."));
    // A part being written leaves both commands enabled. A save already waiting for that part is
    // what disables them.
    window.project().pendingSaveTarget = QStringLiteral("/w/site/site.keskproj.json");
    window.project().NoteProjectState();
    QVERIFY(!commands.save->isEnabled());
    QCOMPARE(commands.save->statusTip(), QStringLiteral("Waiting for the part to finish saving."));
    QVERIFY(!commands.saveAs->isEnabled());
    QCOMPARE(commands.saveAs->statusTip(), QStringLiteral("Waiting for the part to finish saving."));

    // A part in hand alone is work to save; a spec being loaded is the part being written.
    window.project().pendingSaveTarget.clear();
    window.partInHand.committing = false;
    // Empties the item list, so that only the part in hand can give Save something to do.
    window.project().workingSet = Project();
    // An ok answer with no spec yet counts as being written, even though committing is false.
    // Filling in the spec ends that state.
    window.partInHand.lastAnswer = QJsonObject{{"ok", true}};
    QVERIFY(window.project().PartBeingWritten());
    window.partInHand.spec = QJsonObject{{"solid", QJsonObject()}};
    QVERIFY(!window.project().PartBeingWritten());
    window.project().NoteProjectState();
    QVERIFY(commands.save->isEnabled());
    QCOMPARE(commands.save->statusTip(), QString());
    // The spec is still there, but a session that is no longer alive leaves nothing to save.
    part.alive = false;
    window.project().NoteProjectState();
    QVERIFY(!commands.save->isEnabled());
    window.session = nullptr;

    // Without the command line, even with a project open.
    window.locateEngine = [] { return QString(); };
    window.project().NoteProjectState();
    QVERIFY(!commands.standard->isEnabled());
    QCOMPARE(commands.standard->toolTip(), QStringLiteral("the Kesk command line is not beside this window"));
  }
};

KESK_TEST(MainWindowProjectTest)
#include "MainWindowProjectTest.moc"
