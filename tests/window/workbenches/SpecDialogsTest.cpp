/*
 * Drives the sheet metal, sensitivity and drawing sheet dialogs through a real main window and
 * checks what they offer, what they write and what the engine is asked to run. A test lays files
 * in temporary folders, arms a callback for the modal dialog, then opens the dialog from its
 * action or its family; the callback fills fields and clicks while that call is still blocked.
 * Accepted runs are awaited through the window's ProjectLoaded signal, then judged by the run
 * list, the spec on disk and the page showing. Two tests replace the sensitivity dialog with a
 * function that records its arguments and answers as if cancelled.
 */
#include "RunAnswersTestKit.h"

#include "forms/SpecActions.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/workbenches/AnswersFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/workbenches/RunsFamily.h"
#include "window/documents/OpenNowFamily.h"
#include "window/taskmenus/AnalysisMenuFamily.h"
#include "studies/StudyPanel.h"
#include "window/workbenches/StudyFamily.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace RunAnswersKit;

namespace {

// Acts on the next modal dialog once it runs.
void SpecDialogsWhenModal(std::function<void(QDialog*)> act) {
  // Has to be armed before the dialog opens, since opening blocks the test until the dialog
  // closes. The zero timer fires from whichever event loop runs next, the dialog's own included;
  // when no modal dialog is active yet it arms itself again with the same callback. Locals the
  // callback holds by reference must therefore live until the dialog has been handled.
  QTimer::singleShot(0, qApp, [act] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
      act(dialog);
    else
      SpecDialogsWhenModal(act);
  });
}

// A file that cannot be opened or holds no JSON object gives an empty object, so a comparison with
// expected content fails for a missing file too.
QJsonObject SpecDialogsFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

}  // namespace

class SpecDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls init and cleanup around each data row, not once per test function. The exact run
  // lists compared below depend on that: a run left over from an earlier row would make them fail.
  void init() { UseStandIn(); }
  void cleanup() {
    // The environment variable and the engine's project root belong to the process rather than to
    // a window, so destroying the MainWindow would not reset them for the next row.
    qunsetenv("KESK_STANDIN_RUN_LOG");
    Engine::SetProjectRoot(QString());
  }

  // Part > New Sheet Metal Part...: folded where new things go once the dialog has
  // closed (a project opened meanwhile is where it goes), and its record opened.
  void SheetMetalFoldsWhereNewThingsGo_data() {
    QTest::addColumn<bool>("accept");
    QTest::newRow("folded") << true;
    QTest::newRow("cancelled") << false;
  }
  void SheetMetalFoldsWhereNewThingsGo() {
    QFETCH(bool, accept);
    QTemporaryDir root;
    MainWindow w;
    w.nobodyHere = true;
    QAction* entry = KeskTest::WithHandId<QAction>(&w, "file.new-sheet-metal-part");
    QVERIFY(entry && entry->isEnabled());
    SpecDialogsWhenModal([&w, &root, accept](QDialog* dialog) {
      // The root is set only now, with the dialog already up, so the file can land in this folder
      // only if the destination is read after the dialog closes.
      w.projectRoot = root.path();
      KeskTest::WithHandId<QLineEdit>(dialog, "sheet-metal.name")->setText("tray");
      KeskTest::WithHandId<QLineEdit>(dialog, "sheet-metal.legs")->setText("20, 50, 20");
      KeskTest::WithHandId<QPushButton>(dialog, accept ? "sheet-metal.ok" : "sheet-metal.cancel")->click();
    });
    // The spy is connected before the trigger, and wait() counts only signals arriving after it is
    // called. The load must therefore come from the event loop later, not from inside trigger().
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    entry->trigger();
    if (!accept) {
      // Gives anything queued by the cancelled dialog a chance to run before the test claims that
      // no run started and no file was written.
      QCoreApplication::processEvents();
      QVERIFY(RunsOf("cad").isEmpty());
      QCOMPARE(QDir(root.path()).entryList(QDir::Files), QStringList());
      return;
    }
    QVERIFY(loaded.wait(120000));
    // The whole list is compared, so a second run fails the test as surely as a wrong argument.
    // The typed name "tray" becomes the spec tray.sheetmetal.json, passed without its folder.
    QCOMPARE(RunsOf("cad"), (QList<QStringList>{{"cad", "sheetmetal", "tray.sheetmetal.json", "--json"}}));
    const QJsonObject spec = SpecDialogsFile(root.filePath("tray.sheetmetal.json"));
    QCOMPARE(spec.value("legsMm").toArray(), (QJsonArray{20, 50, 20}));
    // Three legs in a row meet at two places, so 20, 50, 20 needs two bends.
    QCOMPARE(spec.value("bends").toArray().size(), 2);
    QVERIFY(QFileInfo::exists(root.filePath("tray.cadsheetmetal.json")));
    QVERIFY(w.pages().SheetMetalPageShowing());
  }

  // Analysis > Sensitivity... hands the dialog the viewport's box, whose ends along X
  // become the default planes, and opens the study's record.
  void SensitivityTakesTheViewportsBounds() {
    QTemporaryDir root;
    // The study is solved of the part, so the part is the box the viewport shows.
    WriteFileForRun(root.filePath("bracket.step"), "ISO-10303-21;\n/* a box of 100 x 10 x 20 mm at -10, -5, 0 mm */\n");
    MainWindow w;
    w.nobodyHere = true;
    w.openNow().NoteWhatIsOpen(root.filePath("bracket.step"), QString());
    ViewportPart part;
    part.name = "bracket";
    part.hasBox = true;
    part.boxMin = {-10, -5, 0};
    part.boxMax = {90, 5, 20};
    std::vector<ViewportPart> parts;
    parts.push_back(part);
    w.viewport->TakeParts(std::move(parts));
    QVERIFY(w.analysisMenu().sensitivityAction && w.analysisMenu().sensitivityAction->isEnabled());
    QStringList planes;
    SpecDialogsWhenModal([&planes](QDialog* dialog) {
      // The planes are read before OK is clicked, while the dialog and its fields are certain to
      // exist.
      planes << KeskTest::WithHandId<QLineEdit>(dialog, "sensitivity.held-plane")->text()
             << KeskTest::WithHandId<QLineEdit>(dialog, "sensitivity.load-plane")->text();
      KeskTest::WithHandId<QPushButton>(dialog, "sensitivity.ok")->click();
    });
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.analysisMenu().sensitivityAction->trigger();
    // Both points start from the box's low corner (-10, -5, 0); only X moves to the high end for
    // the load, giving (90, -5, 0). The same numbers must reach the spec's restraint and load
    // below.
    QCOMPARE(planes, (QStringList{"-10,-5,0", "90,-5,0"}));
    QVERIFY(loaded.wait(180000));
    QCOMPARE(RunsOf("cad"), (QList<QStringList>{{"cad", "sensitivity", "bracket sensitivity.sensitivity.json", "--json"}}));
    const QJsonObject spec = SpecDialogsFile(root.filePath("bracket sensitivity.sensitivity.json"));
    QCOMPARE(spec.value("of").toString(), QString("bracket.step"));
    QCOMPARE(spec.value("restraint").toObject().value("atMm").toArray(), (QJsonArray{-10, -5, 0}));
    QCOMPARE(spec.value("load").toObject().value("atMm").toArray(), (QJsonArray{90, -5, 0}));
    QVERIFY(w.pages().SensitivityPageShowing());
  }

  // Each dialog offers the first name under which no spec or record of its verb lies in
  // the folder it writes to, so that accepting it never replaces an earlier one.
  void aDefaultNameLeavesEarlierSpecsWhole_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("left");  // files an earlier run left in the folder
    QTest::addColumn<QString>("offered");
    QTest::newRow("sheet metal beside an earlier strip")
        << "sheet-metal" << QStringList{"strip.sheetmetal.json"} << "strip 2";
    // "strip" is taken by a spec and "strip 2" by a record alone, so the first free name is "strip
    // 3". Looking at specs only would offer "strip 2".
    QTest::newRow("sheet metal beside a spec and a record")
        << "sheet-metal" << QStringList{"strip.sheetmetal.json", "strip 2.cadsheetmetal.json"} << "strip 3";
    QTest::newRow("sensitivity beside an earlier record")
        << "sensitivity" << QStringList{"bracket sensitivity.cadsensitivity.json"} << "bracket sensitivity 2";
    // A spec and a record sharing one name use up that one name, so the next offer is 2, not 3.
    QTest::newRow("drawing sheet beside an earlier sheet")
        << "drawing-sheet" << QStringList{"bracket drawing.sheet.json", "bracket drawing.caddrawsheet.json"}
        << "bracket drawing 2";
  }
  void aDefaultNameLeavesEarlierSpecsWhole() {
    QFETCH(QString, kind);
    QFETCH(QStringList, left);
    QFETCH(QString, offered);
    QTemporaryDir root;
    WriteFileForRun(root.filePath("bracket.step"),
                    "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('kesk stand-in: a box of 10 x 20 x 30 mm'),'2;1');\n"
                    "ENDSEC;\nEND-ISO-10303-21;\n");
    // The marker content is what shows later that these files were not overwritten; their mere
    // existence would not.
    for (const QString& name : left) WriteFileForRun(root.filePath(name), "{\"kept\": true}\n");
    MainWindow w;
    w.nobodyHere = true;
    w.projectRoot = root.path();
    w.openNow().NoteWhatIsOpen(root.filePath("bracket.step"), QString());
    QString shown;
    SpecDialogsWhenModal([&shown, kind](QDialog* dialog) {
      shown = KeskTest::WithHandId<QLineEdit>(dialog, kind + ".name")->text();
      KeskTest::WithHandId<QPushButton>(dialog, kind + ".ok")->click();
    });
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    // Exactly one of these matches the row's kind, and it returns only after the armed callback
    // has closed the dialog, so "shown" is filled by then.
    if (kind == "sheet-metal") w.answers().SheetMetalNewDialog();
    if (kind == "sensitivity") w.answers().SensitivityOfPartDialog();
    if (kind == "drawing-sheet") w.runs().DrawSheetDialog();
    QVERIFY(loaded.wait(180000));
    QCOMPARE(shown, offered);
    // The widget ids and the file suffixes spell the kind differently: "sheet-metal" writes
    // .sheetmetal.json and "drawing-sheet" writes .sheet.json.
    const QString word = kind == "sheet-metal" ? "sheetmetal" : kind == "sensitivity" ? "sensitivity" : "sheet";
    QVERIFY(QFileInfo::exists(root.filePath(QString("%1.%2.json").arg(offered, word))));
    for (const QString& name : left) QCOMPARE(SpecDialogsFile(root.filePath(name)), (QJsonObject{{"kept", true}}));
  }

  // A project opened while the sheet metal dialog is up is where the strip goes; the
  // name offered for the folder before gives way there to the first free one.
  void theOfferedNameGivesWayInAProjectOpenedMeanwhile() {
    QTemporaryDir before;
    QTemporaryDir opened;
    // Only the second folder holds a "strip", so the name is free when the dialog opens and taken
    // by the time it is accepted.
    WriteFileForRun(opened.filePath("strip.cadsheetmetal.json"), "{\"kept\": true}\n");
    MainWindow w;
    w.nobodyHere = true;
    w.projectRoot = before.path();
    QString shown;
    SpecDialogsWhenModal([&w, &opened, &shown](QDialog* dialog) {
      w.projectRoot = opened.path();
      // Read after the root has changed: the field still says "strip", while the file written is
      // "strip 2". The name is settled again on accepting, not in the open dialog.
      shown = KeskTest::WithHandId<QLineEdit>(dialog, "sheet-metal.name")->text();
      KeskTest::WithHandId<QPushButton>(dialog, "sheet-metal.ok")->click();
    });
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.answers().SheetMetalNewDialog();
    QVERIFY(loaded.wait(120000));
    QCOMPARE(shown, QString("strip"));
    QVERIFY(QFileInfo::exists(opened.filePath("strip 2.sheetmetal.json")));
    QCOMPARE(SpecDialogsFile(opened.filePath("strip.cadsheetmetal.json")), (QJsonObject{{"kept", true}}));
    QCOMPARE(QDir(before.path()).entryList(QDir::Files), QStringList());
  }

  // With nothing open the dialog is not shown and nothing is said; the bounds of an
  // empty viewport are unknown.
  void SensitivityWithNothingOpen() {
    QTemporaryDir root;
    WriteFileForRun(root.filePath("bracket.step"), "ISO-10303-21;\n");
    MainWindow w;
    w.nobodyHere = true;
    int asked = 0;
    // Starts as true so that the later check passes only if the question was really asked with
    // unknown bounds.
    bool known = true;
    w.answers().askForSensitivity = [&asked, &known](QWidget*, const QString&, const SpecPartBounds& bounds,
                                                             const SpecPartMaterial&, QJsonObject&) {
      ++asked;
      known = bounds.known;
      return false;
    };
    w.lastMessage.clear();
    w.answers().SensitivityOfPartDialog();
    QCOMPARE(asked, 0);
    QCOMPARE(w.lastMessage, QString());
    // The part is noted as open but no box is given to the viewport, which is what leaves the
    // bounds unknown.
    w.openNow().NoteWhatIsOpen(root.filePath("bracket.step"), QString());
    w.answers().SensitivityOfPartDialog();
    QCOMPARE(asked, 1);
    QVERIFY(!known);
    QCoreApplication::processEvents();
    QVERIFY(RunsOf("cad").isEmpty());
  }

  // The dialog is given the block's own ends and the material its stress study holds:
  // the part's card where it has one, nothing where it has none.
  void SensitivityIsGivenThePartsEndsAndItsStudysMaterial_data() {
    QTest::addColumn<QString>("card");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QString>("material");  // name, Young's modulus, Poisson's ratio, density
    QTest::newRow("aluminium card") << "Aluminium-6061-T6" << true << "Aluminium 6061-T6 68900 0.33 2700";
    QTest::newRow("no card") << "" << false << "";
  }
  void SensitivityIsGivenThePartsEndsAndItsStudysMaterial() {
    QFETCH(QString, card);
    QFETCH(bool, known);
    QFETCH(QString, material);
    QTemporaryDir root;
    const QString step = root.filePath("block.step");
    WriteFileForRun(step, "ISO-10303-21;\nEND-ISO-10303-21;\n");
    MainWindow window;
    window.nobodyHere = true;
    window.openNow().NoteWhatIsOpen(step, QString());
    ViewportPart part;
    part.name = "block";
    part.hasBox = true;
    part.boxMin = {-20, -10, 0};
    part.boxMax = {20, 10, 10};
    std::vector<ViewportPart> parts;
    parts.push_back(part);
    window.viewport->TakeParts(std::move(parts));
    StudyPanel* panel = window.study().studyPanel;
    panel->SetSubject(step, QString());
    panel->AskTheMaterialLibrary();
    // The subject and the library are both answered asynchronously. The card is set on "Solid1"
    // only once both are in, and a failure of either ends the test here after a minute.
    QTRY_VERIFY_WITH_TIMEOUT(!panel->ReadingSubject() && panel->LibraryAnswered(), 60000);
    if (!card.isEmpty()) {
      QString reason;
      QVERIFY2(panel->SetBodyMaterial("Solid1", card, reason), qPrintable(reason));
    }
    SpecPartBounds given;
    SpecPartMaterial took;
    int asked = 0;
    // Stands in for the dialog: it copies out what it was given, and returning false means
    // cancelled, so no study is started.
    window.answers().askForSensitivity = [&](QWidget*, const QString&, const SpecPartBounds& bounds,
                                             const SpecPartMaterial& studied, QJsonObject&) {
      ++asked;
      given = bounds;
      took = studied;
      return false;
    };
    window.answers().SensitivityOfPartDialog();
    QCOMPARE(asked, 1);
    QVERIFY(given.known);
    QCOMPARE(QString("%1 %2").arg(given.minimum[0]).arg(given.maximum[0]), QString("-20 20"));
    QCOMPARE(took.known, known);
    // Without a card only the flag is checked and the text stays empty, matching the row's empty
    // material; the other fields of an unknown material are not relied on.
    QCOMPARE(known ? QString("%1 %2 %3 %4")
                         .arg(took.name)
                         .arg(took.youngsModulusMPa)
                         .arg(took.poissonsRatio)
                         .arg(took.densityKgM3)
                   : QString(),
             material);
  }
};

KESK_TEST(SpecDialogsTest)
#include "SpecDialogsTest.moc"
