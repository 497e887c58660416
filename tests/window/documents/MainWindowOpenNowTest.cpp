/*
 * Drives a MainWindow through opening, selecting, showing and editing parts, specs and sketches,
 * and checks what the person would then see. The tests call the window's families or emit the
 * Content browser's signals, then read the outcome back from the window's own state: action text
 * and tips, openPath, the outliner and details trees, lastMessage and the sketch in the viewport.
 * Apart from the table test of the figure formatter, a test function builds its own window, so
 * nothing noted as open carries over from one to the next. Files are written to a temporary folder
 * before the window is asked to open them.
 */
#include "KeskTest.h"
#include "SketchTestKit.h"

#include "engine/EngineSession.h"
#include "project/ContentBrowser.h"
#include "project/SpecEditor.h"
#include "projectfiles/SketchFile.h"
#include "viewport/ViewportWidget.h"
#include "window/modelling/SketchFamily.h"
#include "window/chrome/CommandRegistry.h"
#include "window/MainWindow.h"
#include "window/docks/SpecPageFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/documents/OpenNowFamily.h"
#include "window/part/PartSessionFamily.h"

#include <QAction>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// The order matters: the expected lists are compared position by position, and the drawing sheet
// is read back as entry 2.
const QStringList kOpenNowCommands{"part.section", "part.pattern", "part.drawing-sheet",
                                   "part.profile-toolpath", "part.sensitivity", "part.connections"};

// The run handler is empty because only the enabled state, text and tip are read back. The label
// is just the id, so wording such as "Section..." in the expectations does not come from here. A
// refused registration ends the whole run through qFatal, since a failed check inside a helper
// would only return from the helper.
void RegisterOpenNowCommands(MainWindow& window) {
  for (const QString& id : kOpenNowCommands) {
    UserCommand command;
    command.id = id;
    command.label = id;
    command.tip = "Works on what is open.";
    command.run = [] {};
    const QString refused = CommandRegistry::For(&window)->Register(command);
    if (!refused.isEmpty()) qFatal("%s", qPrintable(refused));
  }
}

// Each command as "text|tip" when disabled, "text" when enabled.
QStringList OpenNowCommandsSaid(MainWindow& window) {
  QStringList said;
  for (const QString& id : kOpenNowCommands) {
    // RegisterOpenNowCommands has to run on this window first, because the action found for the id
    // is used straight away.
    QAction* action = window.Command(id);
    said << (action->isEnabled() ? action->text() : action->text() + "|" + action->statusTip());
  }
  return said;
}

// Writes a file of exactly the given number of 'x' bytes, so its size is known but its contents
// are neither STEP nor JSON. The file closes as the helper returns, so the bytes are on disk
// before the caller opens it.
void WriteOpenNowFile(const QString& path, qsizetype bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(bytes, 'x')) != bytes) qFatal("cannot write");
}

}  // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows for the slot
// of the same name without that ending.
class MainWindowOpenNowTest : public QObject {
  Q_OBJECT

 private slots:
  void CommandsFollowWhatIsOpen() {
    MainWindow window;
    RegisterOpenNowCommands(window);
    const QString none = "No solid part is open";
    // With neither a path nor a reason given, the commands fall back on the general sentence.
    window.openNow().NoteWhatIsOpen(QString(), QString());
    QCOMPARE(OpenNowCommandsSaid(window),
             (QStringList{"Section...|" + none, "Pattern...|" + none, "Drawing Sheet...|" + none,
                          "Profile Toolpath...|" + none, "Sensitivity...|" + none, "File Relations|" + none}));
    // A reason from the caller replaces the general sentence on Section.
    window.openNow().NoteWhatIsOpen(QString(), "export the part first: File > Export > Export STEP");
    QCOMPARE(OpenNowCommandsSaid(window).first(),
             QString("Section...|export the part first: File > Export > Export STEP"));
    // The drawing sheet gives its own reason, whatever the caller said.
    QCOMPARE(OpenNowCommandsSaid(window).at(2), "Drawing Sheet...|" + none);

    // No file exists at this path: noting it is enough to enable all six commands.
    window.openNow().NoteWhatIsOpen("/parts/plate.step", QString());
    QCOMPARE(window.openPath, QString("/parts/plate.step"));
    QCOMPARE(OpenNowCommandsSaid(window), (QStringList{"Section...", "Pattern...", "Drawing Sheet...",
                                                       "Profile Toolpath...", "Sensitivity...", "File Relations"}));
    // Enabling must also clear the tip, or the earlier refusal would still show on a command that
    // now works.
    QCOMPARE(window.Command("part.section")->statusTip(), QString());
  }

  // A live part with a solid can be drawn though nothing is noted as open.
  void DrawingSheetFromTheLivePart() {
    QTemporaryDir folder;
    MainWindow window;
    QCOMPARE(window.openNow().WhyNoDrawingSheet(), QString("No solid part is open"));
    QVERIFY(window.partSession().StartPartSessionIn(folder.path(), "alpha"));
    // A solid in the spec of the part in hand, together with the running session, is enough here;
    // openPath is not set.
    window.partInHand.spec = QJsonObject{{"solid", QJsonObject{{"kind", "box"}}}};
    QCOMPARE(window.openNow().WhyNoDrawingSheet(), QString());
    // The spec still holds its solid as far as this test sets it, so the refusal that returns
    // comes from the session having ended.
    window.session->End("gone", false);
    QCOMPARE(window.openNow().WhyNoDrawingSheet(), QString("No solid part is open"));
  }

  // An empty "why" means the file is accepted. "%1" holds the place of the temporary folder, which
  // does not exist yet when the rows are built.
  void SelectSolidTakesStepFilesOnly_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("made");
    QTest::addColumn<QString>("why");
    QTest::newRow("upper case") << "Part.STEP" << true << "";
    QTest::newRow("p21") << "part.p21" << true << "";
    QTest::newRow("stl") << "part.stl" << true << "part.stl is not a STEP file. Select a STEP file.";
    QTest::newRow("missing") << "gone.step" << false << "%1/gone.step not found.";
  }
  void SelectSolidTakesStepFilesOnly() {
    QFETCH(QString, file);
    QFETCH(bool, made);
    QFETCH(QString, why);
    QTemporaryDir folder;
    // The accepted rows hold ten filler bytes, so acceptance rests on the name and on the file
    // being there, not on its contents.
    if (made) WriteOpenNowFile(folder.filePath(file), 10);
    MainWindow window;
    QString said;
    QCOMPARE(window.openNow().SelectSolid(folder.filePath(file), said), why.isEmpty());
    // The folder is put in only where the marker occurs, because QString::arg warns when a string
    // has no marker to replace.
    QCOMPARE(said, why.contains("%1") ? why.arg(folder.path()) : why);
    // A refused file must leave openPath empty rather than noting a part that cannot be used.
    QCOMPARE(window.openPath, why.isEmpty() ? folder.filePath(file) : QString());
  }

  // Sizes below 1024 stay in bytes, so 1000 gives "1000 B", and 1024 is the first shown in
  // kilobytes. 1500 / 1024 is about 1.46 and is shown as the whole number "1 KB".
  void OpenedPartInThePanels_data() {
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("size");
    QTest::newRow("1500 bytes") << 1500 << "1 KB";
    QTest::newRow("under a kilobyte") << 1000 << "1000 B";
    QTest::newRow("a small scan") << 459 << "459 B";
    QTest::newRow("one kilobyte") << 1024 << "1 KB";
  }
  void OpenedPartInThePanels() {
    QFETCH(int, bytes);
    QFETCH(QString, size);
    QTemporaryDir folder;
    WriteOpenNowFile(folder.filePath("plate.step"), bytes);
    MainWindow window;
    window.openNow().ShowPartInPanels(folder.filePath("plate.step"));
    QTreeWidget* tree = window.outliner;
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->text(0), QString("plate.step"));
    QCOMPARE(tree->topLevelItem(0)->text(1), QString("opened"));
    QStringList rows;
    for (int i = 0; i < window.details->topLevelItemCount(); ++i)
      rows << window.details->topLevelItem(i)->text(0) + "=" + window.details->topLevelItem(i)->text(1);
    QCOMPARE(rows.mid(0, 4), (QStringList{"Name=plate.step", "Location=" + folder.filePath("plate.step"),
                                          "Triangles=0", "Size=" + size}));
    // The count is checked before rows 4 and 5 are indexed; a failed QCOMPARE returns from the
    // test, so a short list is never read past its end.
    QCOMPARE(rows.size(), 6);
    QVERIFY(rows[4].startsWith("Position=") && rows[5].startsWith("Snap="));
  }

  // A part moved in the viewport comes by its viewport name, which is no file here.
  void PartNamedWithoutAFileHasNoLocationOrSize() {
    MainWindow window;
    window.openNow().ShowPartInPanels("Bracket");
    QStringList rows;
    for (int i = 0; i < window.details->topLevelItemCount(); ++i)
      rows << window.details->topLevelItem(i)->text(0) + "=" + window.details->topLevelItem(i)->text(1);
    // With no file behind the name, a dash fills the location and size rows, and the rows stay in
    // place.
    QCOMPARE(rows.mid(0, 4), (QStringList{"Name=Bracket", "Location=-", "Triangles=0", "Size=-"}));
  }

  // Fewer than three numbers give "not given". From four, the first three are shown to three
  // decimals and the 9 is dropped, so 2.5 reads "2.500".
  void ThreeMillimetreFigures_data() {
    QTest::addColumn<QJsonArray>("values");
    QTest::addColumn<QString>("said");
    QTest::newRow("two") << QJsonArray{1, 2} << "not given";
    QTest::newRow("four") << QJsonArray{1, 2.5, -3, 9} << "1.000, 2.500, -3.000 mm";
  }
  void ThreeMillimetreFigures() {
    QFETCH(QJsonArray, values);
    QFETCH(QString, said);
    QCOMPARE(ThreeMmOrNotGiven(values), said);
  }

  void EditSpecFileOpensTheEditor() {
    QTemporaryDir folder;
    WriteOpenNowFile(folder.filePath("profile.sketch.json"), 2);
    QFile spec(folder.filePath("plate.cadspec.json"));
    QVERIFY(spec.open(QIODevice::WriteOnly));
    spec.write("{\"solid\": {\"kind\": \"box\"}}\n");
    // Closing flushes the buffered text, so the editor finds the full spec on disk.
    spec.close();
    MainWindow window;
    QString why;
    QVERIFY2(window.openNow().EditSpecFile(spec.fileName(), "the test", why), qPrintable(why));
    QVERIFY(window.pages().SpecEditorShowing());
    QCOMPARE(window.specPage().specEditor->path, spec.fileName());
    QCOMPARE(window.lastMessage, QString("Editing plate.cadspec.json"));
  }

  // A sketch double-clicked in the Content browser opens in the sketcher as Sketch >
  // Open Sketch opens it; one that does not read is refused with the reader's sentence.
  void aSketchDoubleClickedInTheContentBrowserOpensInTheSketcher() {
    QTemporaryDir folder;
    const QString path = folder.filePath("profile.sketch.json");
    SketchDoc doc;
    doc.AddLine(SketchPointMm{0, 0}, SketchPointMm{10, 0});
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(SketchToJson(doc, "profile", SketchSolid{})).toJson());
    file.close();
    MainWindow window;
    auto* browser = window.findChild<ContentBrowser*>();
    QVERIFY(browser);
    // Emitting the signal stands in for the double click, so the file needs no tile in the
    // browser.
    emit browser->EditRequested(path);
    QVERIFY(window.sketch().SketchOpen());
    QCOMPARE(window.viewport->SketchNow().entities, doc.entities);
    QCOMPARE(window.lastMessage, QString("Opened profile: 1 piece of geometry and 0 constraints"));
    QVERIFY(!window.pages().SpecEditorShowing());
    // The first sketch has to be closed here, or the later check that no sketch is open would be
    // testing this one and not the broken file.
    window.sketch().FinishSketch();

    const QString broken = folder.filePath("broken.sketch.json");
    // Two filler bytes, "xx", do not parse as JSON.
    WriteOpenNowFile(broken, 2);
    emit browser->EditRequested(broken);
    QVERIFY(!window.sketch().SketchOpen());
    QVERIFY2(window.lastMessage.startsWith("broken.sketch.json did not read as a sketch: "),
             qPrintable(window.lastMessage));
  }

  // The sketch verb's record double-clicked in the Content browser opens the sketch it
  // was written beside, in the sketcher; the solver placing it there is no change of the
  // person's, so Cancel leaves without asking to discard anything.
  void aSketchRecordOpensItsSketchAndCancelAsksNothingUnchanged() {
    QTemporaryDir folder;
    SketchDoc doc;
    // The line ends 0.5 mm higher than it starts, so the Horizontal constraint is not met in the
    // file and the solver has something to move.
    doc.AddLine(SketchPointMm{0, 0}, SketchPointMm{10, 0.5});
    doc.AddConstraint(SketchConstraint{"", "Horizontal", {SketchRef{1, SketchAt::Whole}}});
    QFile file(folder.filePath("bracket.sketch.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(SketchToJson(doc, "bracket", SketchSolid{})).toJson());
    file.close();
    QFile record(folder.filePath("bracket.cadsketch.json"));
    QVERIFY(record.open(QIODevice::WriteOnly));
    record.write(R"({"sketch": "bracket.sketch.json", "measured": {}})");
    record.close();
    MainWindow window;
    auto* browser = window.findChild<ContentBrowser*>();
    QVERIFY(browser);
    EngineReply listed;
    listed.ran = true;
    browser->ShowProject(folder.path(), listed);
    QListWidgetItem* tile = nullptr;
    for (int i = 0; i < browser->fileList->count(); ++i)
      if (browser->fileList->item(i)->data(ContentBrowser::PathRole).toString() == "bracket.cadsketch.json")
        tile = browser->fileList->item(i);
    // Stops the test when no tile carries the record's path, before a null item is sent with the
    // signal.
    QVERIFY(tile);
    // Goes in at the file list, one step earlier than EditRequested, so the browser's own handling
    // of the double click is covered too.
    emit browser->fileList->itemDoubleClicked(tile);
    QVERIFY(window.sketch().SketchOpen());
    QVERIFY(!window.pages().SpecEditorShowing());
    QCOMPARE(window.viewport->SketchNow().entities.size(), size_t(1));
    // The solver makes the line horizontal: the sketch on screen is no longer the file's.
    QTRY_VERIFY_WITH_TIMEOUT(window.viewport->SketchNow().entities[0].from.v ==
                                     window.viewport->SketchNow().entities[0].to.v &&
                                 !window.sketch().sketchSolving,
                             120000);
    SketchBoxSeen seen;
    // Set up before CancelSketch, so that a question, if one did appear, would be recorded in seen
    // and fail the check below.
    AnswerSketchBox("sketch.cancel.keep", &seen);
    window.sketch().CancelSketch();
    QVERIFY2(!seen.seen, qPrintable(seen.text));
    QVERIFY(!window.sketch().SketchOpen());
  }
};

// The .moc file is included below because a Q_OBJECT class declared in a .cpp file needs its
// generated code in the same translation unit.
KESK_TEST(MainWindowOpenNowTest)
#include "MainWindowOpenNowTest.moc"
