#include "KeskTest.h"

#include "../records/RecordTestKit.h"
#include "records/StudyConverge.h"
#include "window/documents/ConvergenceBeside.h"
#include "common/DisplayNames.h"
#include "sheets/DrawingSheetPage.h"
#include "studies/RecordDock.h"
#include "studies/ResultPanel.h"
#include "studies/StudySheet.h"
#include "window/MainWindow.h"
#include "window/docks/PagesFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/documents/RecordOpenersFamily.h"
#include "window/workbenches/ResultPanelFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/documents/OpenNowFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/MainWindowMenusKit.h"
#include "window/Workspaces.h"
#include "commands/ToolRow.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QMenuBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using RecordOpener = void (RecordOpenersFamily::*)(const QString&);

// The page's refusal row's value; empty when the page shows no refusal.
QString OpenerRefusalOn(MainWindow& w, const QString& prefix) {
  QWidget* row = w.findChild<QWidget*>(prefix + QStringLiteral("Refused"));
  if (!row) return QString();
  const QList<QLabel*> cells = row->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
  return cells.size() < 2 ? QString() : cells[1]->text();
}

// The Results dock brought forward with the stress sheet on top (the window is not shown).
bool OpenerStudySheetForward(MainWindow& w) {
  return !w.resultsDock->isHidden() && w.resultsDock->CurrentPage() == w.study().studySheetPage;
}

// What the window said last, on its info line.
QString OpenerLastSaid(MainWindow& w) {
  return w.lastMessage;
}

bool OpenerCopyFixture(const QString& name, const QString& to) {
  const QJsonDocument document = RecordTestKit::FixtureDocument(name);
  QFile file(to);
  return file.open(QIODevice::WriteOnly) && file.write(document.toJson()) > 0;
}

// The ids of the tool row's entries drawn now, in the row's order.
QStringList OpenerRowDrawn(MainWindow& w) {
  QStringList drawn;
  const ToolRow* row = w.toolRows().toolRow;
  if (!row) return {QStringLiteral("no tool row")};
  for (const ToolRowButton& entry : row->buttons) {
    const bool shown = entry.action ? entry.action->isVisible() : entry.box && !entry.box->isHidden();
    if (shown) drawn << entry.id;
  }
  return drawn;
}

// The task menus the menu bar shows now.
QStringList OpenerTaskMenusShown(MainWindow& w) {
  QStringList shown;
  for (QAction* top : w.menuBar()->actions())
    if (top->menu() && top->isVisible() && Workspaces::TaskMenus().contains(MenusKit::Plain(top->text())))
      shown << MenusKit::Plain(top->text());
  return shown;
}

// The Model Tree's rows, each indented by two blanks a level.
QStringList OpenerTreeRows(MainWindow& w) {
  QStringList rows;
  const QTreeWidget* tree = w.ModelTree();
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it) {
    int depth = 0;
    for (const QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent()) ++depth;
    rows << QString(2 * depth, u' ') + (*it)->text(0);
  }
  return rows;
}

// The bracket's part open in a tab of a project in dir, with its drawing record copied
// to record beside it, not yet opened. False where the record or the tab could not be
// made.
bool OpenerBracketAndItsDrawing(MainWindow& w, const QTemporaryDir& dir, const QString& record) {
  w.projectRoot = dir.path();
  if (!OpenerCopyFixture(QStringLiteral("bracket.caddrawsheet.json"), record)) return false;
  if (!w.docs().BeginDocument("part", "bracket", dir.filePath("bracket.stl"))) return false;
  w.openNow().NoteWhatIsOpen(dir.filePath("bracket.step"), QString());
  return true;
}

}  // namespace

class MainWindowRecordOpenersTest : public QObject {
  Q_OBJECT

 private slots:
  void OpensEachKindOntoItsPage_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("other");  // a record of another kind, which the reader refuses
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("heading");
    const struct {
      const char* kind;
      const char* fixture;
      const char* other;
      const char* prefix;
      const char* heading;
    } kinds[] = {
        {"measure", "bracket.ruzezidora.json", "plate.caddraft.json", "Measure", "Opening measurement"},
        {"part build", "m6.partbuild.json", "plate.caddraft.json", "PartBuild", "Opening part results"},
        {"milling", "plate.cadcam.json", "bracket.cadbuild.json", "CadCam", "Opening milling results"},
        {"surface", "panel.cadsurface.json", "plate.caddraft.json", "CadSurface", "Opening surface results"},
        {"layout", "plate.caddraft.json", "plate.cadcam.json", "CadDraft", "Opening layout"},
        {"drawing", "bracket.caddrawsheet.json", "plate.caddraft.json", "DrawingSheet", "Opening drawing"},
        {"sheet metal", "bracket.cadsheetmetal.json", "plate.caddraft.json", "SheetMetal",
         "Opening sheet metal results"},
        {"build", "bracket.cadbuild.json", "plate.caddraft.json", "CadBuild", "Opening build results"},
        {"sensitivity", "bracket.cadsensitivity.json", "plate.caddraft.json", "Sensitivity",
         "Opening sensitivity results"},
        {"section", "shaft.cadsection.json", "plate.caddraft.json", "CadSection", "Opening section"},
        {"physics", "gantry.physics.json", "plate.caddraft.json", "Physics", "Opening physics results"},
    };
    for (const auto& k : kinds) {
      QTest::newRow(k.kind) << QString::fromLatin1(k.kind)
                            << QString::fromLatin1(k.fixture) << QString::fromLatin1(k.other)
                            << QString::fromLatin1(k.prefix) << QString::fromLatin1(k.heading);
    }
  }
  void OpensEachKindOntoItsPage() {
    QFETCH(QString, kind);
    QFETCH(QString, fixture);
    QFETCH(QString, other);
    QFETCH(QString, prefix);
    QFETCH(QString, heading);
    const QMap<QString, RecordOpener> openers{
        {"measure", &RecordOpenersFamily::OpenMeasureRecordFile},
        {"part build", &RecordOpenersFamily::OpenPartBuildRecordFile},
        {"milling", &RecordOpenersFamily::OpenCadCamRecordFile},
        {"surface", &RecordOpenersFamily::OpenCadSurfaceRecordFile},
        {"layout", &RecordOpenersFamily::OpenCadDraftRecordFile},
        {"drawing", &RecordOpenersFamily::OpenDrawingSheetRecordFile},
        {"sheet metal", &RecordOpenersFamily::OpenSheetMetalRecordFile},
        {"build", &RecordOpenersFamily::OpenCadBuildRecordFile},
        {"sensitivity", &RecordOpenersFamily::OpenSensitivityRecordFile},
        {"section", &RecordOpenersFamily::OpenCadSectionRecordFile},
        {"physics", &RecordOpenersFamily::OpenPhysicsRecordFile},
    };
    const RecordOpener open = openers.value(kind);
    QTemporaryDir dir;
    MainWindow w;
    const int viewport = w.centreStack->currentIndex();

    // Good: the page comes forward with the record and no refusal; "Opened" and the
    // display name, never the path.
    const QString good = dir.filePath(fixture);
    QVERIFY(OpenerCopyFixture(fixture, good));
    (w.openers().*open)(good);
    const int page = w.centreStack->currentIndex();
    QVERIFY(page != viewport);
    QCOMPARE(OpenerRefusalOn(w, prefix), QString());
    QCOMPARE(OpenerLastSaid(w), QStringLiteral("Opened %1").arg(RecordOpenersFamily::OpenedName(good)));
    QVERIFY(!OpenerLastSaid(w).contains(dir.path()));

    // Missing, not JSON, another kind: the same page, the refusal on it, nothing said.
    const QString said = OpenerLastSaid(w);
    const QString notJson = dir.filePath(QStringLiteral("text.json"));
    QFile text(notJson);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("this is not JSON");
    text.close();
    const QString wrong = dir.filePath(QStringLiteral("wrong.json"));
    QVERIFY(OpenerCopyFixture(other, wrong));
    const QList<QPair<QString, QString>> refusals{
        {dir.filePath(QStringLiteral("missing.json")), QStringLiteral("missing.json  unopened  because  ")},
        {notJson, QStringLiteral("text.json  not JSON  because  ")},
        {wrong, QString()},
    };
    for (const auto& [path, starts] : refusals) {
      w.centreStack->setCurrentIndex(viewport);
      (w.openers().*open)(path);
      QCOMPARE(w.centreStack->currentIndex(), page);
      const QString refusal = OpenerRefusalOn(w, prefix);
      QVERIFY2(!refusal.isEmpty(), qPrintable(path));
      QVERIFY2(refusal.startsWith(starts), qPrintable(refusal));
      // Nothing is said of a refusal: the line that said the record opened went when its
      // page was left, and a physics record and a drawing begin a tab of their own, which
      // starts with nothing said.
      QCOMPARE(OpenerLastSaid(w), QString());
    }
    bool headed = false;
    for (const QLabel* label : w.findChildren<QLabel*>()) headed = headed || label->text() == heading;
    QVERIFY2(headed, qPrintable(heading));
  }

  // The line that says a record was opened holds while its page is in front: leaving
  // the page takes it off the line, where it would go on speaking of a sheet not shown,
  // and leaves a sentence said since.
  void theOpenedLineGoesWithItsPage_data() {
    QTest::addColumn<bool>("saidSince");
    QTest::newRow("nothing said since") << false;
    QTest::newRow("another sentence said since") << true;
  }
  void theOpenedLineGoesWithItsPage() {
    QFETCH(bool, saidSince);
    QTemporaryDir dir;
    MainWindow w;
    const int viewport = w.centreStack->currentIndex();
    const QString record = dir.filePath(QStringLiteral("plate profile.cadcam.json"));
    QVERIFY(OpenerCopyFixture(QStringLiteral("plate.cadcam.json"), record));
    w.openers().OpenCadCamRecordFile(record);
    QVERIFY(w.centreStack->currentIndex() != viewport);
    const QString opened = QStringLiteral("Opened %1").arg(RecordOpenersFamily::OpenedName(record));
    QCOMPARE(OpenerLastSaid(w), opened);
    if (saidSince) w.SayEngine(QStringLiteral("Saved plate in Projects"), false);
    w.centreStack->setCurrentIndex(viewport);
    QCOMPARE(OpenerLastSaid(w), saidSince ? QStringLiteral("Saved plate in Projects") : QString());
    QVERIFY2(!w.voice().personText.startsWith(QStringLiteral("Opened")), qPrintable(w.voice().personText));
  }

  // A stress record opens as a study document on the stress sheet, with the series it
  // names read from beside it and its field drawn; a series named out of the record's
  // folder is the series' reason and the opening goes on; a record that does not read
  // is refused on the sheet.
  void OpensAStressRecordAsAStudy() {
    QTemporaryDir top;
    QVERIFY(QDir(top.path()).mkpath(QStringLiteral("study")));
    const QDir dir(top.filePath(QStringLiteral("study")));
    const QString record = dir.filePath(QStringLiteral("bracket.cadstress.json"));
    QVERIFY(OpenerCopyFixture(QStringLiteral("study/full.cadstress.json"), record));
    QVERIFY(OpenerCopyFixture(QStringLiteral("study/three-meshes.cadconverge.json"),
                              dir.filePath(QStringLiteral("bracket.cadconverge.json"))));
    QVERIFY(QFile::copy(QStringLiteral(KESK_FIXTURES "/records/bracket.stress.field.json"),
                        dir.filePath(QStringLiteral("bracket.stress.field.json"))));
    MainWindow w;
    w.nobodyHere = true;
    // What File > Open Record does with the file chosen.
    w.openers().OpenChosenRecord(record);
    QVERIFY(OpenerStudySheetForward(w));
    // The line names the study as the result panel's title does.
    QCOMPARE(OpenerLastSaid(w), QStringLiteral("Opened bracket: Static Stress"));
    QVERIFY(!w.voice().lastWarning);
    QCOMPARE(w.docs().documents.last().kind, QStringLiteral("study"));
    QCOMPARE(w.docs().documents.last().path, record);
    QCOMPARE(w.study().shownStudyKind, QStringLiteral("Strength"));
    QCOMPARE(w.study().stressRecordPath, record);
    QCOMPARE(w.probeYieldMPa, 0.0);  // two materials: no one yield stands for the part
    QVERIFY(w.fieldRecord.read);
    const QString said = w.study().studySheet->WhatItSays();
    // The nodal peak the result panel heads with leads, as it does there.
    QVERIFY2(said.startsWith(QStringLiteral("Summary\nMax Von Mises Stress (Nodal)  220.3 MPa\n"
                                            "Peak Von Mises Stress (Element)  120.5 MPa, worst load case\n")),
             qPrintable(said));
    QVERIFY(said.contains(QStringLiteral("\nConvergence Study:  kesk converge 0.9\n")));
    QVERIFY(said.contains(QStringLiteral("\nDetails\n")));
    QVERIFY(w.study().studySheet->body->findChild<QWidget*>(QStringLiteral("StudyField1")));
    QVERIFY(w.study().studySheet->body->findChild<QWidget*>(QStringLiteral("StudyHarmonicPlot")));
    QVERIFY(!w.study().studySheet->body->findChild<QWidget*>(QStringLiteral("StudySeriesMissing")));

    // The series named out of the record's folder is not read; the record still opens.
    QVERIFY(OpenerCopyFixture(QStringLiteral("study/three-meshes.cadconverge.json"),
                              top.filePath(QStringLiteral("outside.cadconverge.json"))));
    QJsonObject leading = RecordTestKit::Fixture(QStringLiteral("study/full.cadstress.json"));
    leading = RecordTestKit::With(leading, QStringLiteral("convergence.record"),
                                  QStringLiteral("../outside.cadconverge.json"));
    leading = RecordTestKit::With(leading, QStringLiteral("name"), QStringLiteral("rod-compression-tension"));
    leading = RecordTestKit::With(leading, QStringLiteral("of.path"), QStringLiteral("con-rod.step"));
    const QString led = dir.filePath(QStringLiteral("led.cadstress.json"));
    QFile ledFile(led);
    QVERIFY(ledFile.open(QIODevice::WriteOnly));
    ledFile.write(QJsonDocument(leading).toJson());
    ledFile.close();
    w.openers().OpenStudyRecordFile(led);
    QCOMPARE(OpenerLastSaid(w), QStringLiteral("Opened V6 Connecting Rod: Static Stress"));
    // The record's tab holds no part; its steps name the study it shows, not the form's
    // blank name.
    QCOMPARE(w.study().studyPanel->StepsView()->TreeSaid().value(0),
             QStringLiteral("rod-compression-tension (Static Stress)\t"));
    const QString missing = w.study().studySheet->WhatItSays();
    QVERIFY2(missing.contains(QStringLiteral("\nConvergence  Not available: ../outside.cadconverge.json lies outside ")),
             qPrintable(missing));
    QVERIFY(!missing.contains(QStringLiteral("Convergence Study:")));
    QCOMPARE(w.study().stressRecordPath, led);

    // Not JSON, and a record the reader refuses: the sheet says so under its heading.
    const QString text = dir.filePath(QStringLiteral("text.cadstress.json"));
    QFile textFile(text);
    QVERIFY(textFile.open(QIODevice::WriteOnly));
    textFile.write("not a record");
    textFile.close();
    const QString unnamed = dir.filePath(QStringLiteral("unnamed.cadstress.json"));
    QFile unnamedFile(unnamed);
    QVERIFY(unnamedFile.open(QIODevice::WriteOnly));
    unnamedFile.write("{}");
    unnamedFile.close();
    const QList<QPair<QString, QString>> refusals{
        {text, QStringLiteral("Opening stress results\nrefused  text.cadstress.json  not JSON  because  ")},
        {unnamed, QStringLiteral("Opening stress results\nrefused  the study record carries no name, ")},
    };
    for (const auto& [path, starts] : refusals) {
      w.lastMessage.clear();
      w.resultsDock->hide();
      w.openers().OpenStudyRecordFile(path);
      QVERIFY(OpenerStudySheetForward(w));
      QVERIFY2(w.study().studySheet->WhatItSays().startsWith(starts), qPrintable(w.study().studySheet->WhatItSays()));
      QVERIFY(!w.study().studySheet->HoldsResult());
      QCOMPARE(OpenerLastSaid(w), QString());
    }
    // Each refused record was begun in a tab of its own, so the study of led waits in its
    // tab and the report follows no record in front.
    QVERIFY(w.study().stressRecordPath.isEmpty());
  }

  // A result's tab holds no part: its model tree says so in one row, naming the record
  // and the file it was solved on, and the row comes back with the tab.
  void aResultsTabSaysItsTreeHoldsNoPart_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("note");
    QTest::newRow("stress") << "records/study/full.cadstress.json" << "bracket.cadstress.json"
                            << "bracket.cadstress.json is a study's result on bracket.step, not a part: the part's "
                               "rows show when the part is open on a tab of its own";
    QTest::newRow("heat") << "studies/plate.cadthermal.json" << "plate.cadthermal.json"
                          << "plate.cadthermal.json is a study's result on plate.step, not a part: the part's rows "
                             "show when the part is open on a tab of its own";
  }
  void aResultsTabSaysItsTreeHoldsNoPart() {
    QFETCH(QString, fixture);
    QFETCH(QString, file);
    QFETCH(QString, note);
    QTemporaryDir dir;
    const QString record = dir.filePath(file);
    QVERIFY(QFile::copy(QStringLiteral(KESK_FIXTURES "/") + fixture, record));
    MainWindow w;
    w.nobodyHere = true;
    w.openers().OpenChosenRecord(record);
    QCOMPARE(w.docs().documents.last().kind, QStringLiteral("study"));
    const auto said = [&w] {
      QStringList rows;
      for (int i = 0; i < w.outliner->topLevelItemCount(); ++i)
        rows << w.outliner->topLevelItem(i)->text(0) + " | " + w.outliner->topLevelItem(i)->toolTip(0);
      return rows;
    };
    const QStringList nothing{"Nothing to show | none  part\n\n" + note};
    QCOMPARE(said(), nothing);
    const int tab = w.docs().CurrentDocument();
    QString why;
    QVERIFY2(w.docs().SwitchToDocument(0, why), qPrintable(why));
    QVERIFY2(w.docs().SwitchToDocument(tab, why), qPrintable(why));
    QCOMPARE(said(), nothing);
  }

  // A stress record that says its solve did not stand opens on the stress sheet with
  // its sentences, and is not drawn: its field stays off the part and the result panel
  // says why in place of its figures. Solved, the same record's field is drawn.
  void AStressRecordNotSolvedIsNotDrawn_data() {
    QTest::addColumn<bool>("solved");
    QTest::newRow("solved") << true;
    QTest::newRow("not solved") << false;
  }
  void AStressRecordNotSolvedIsNotDrawn() {
    QFETCH(bool, solved);
    const QString free = QStringLiteral("the supports hold x only, so the part is free to move in y and z: hold it "
                                        "in those too");
    QTemporaryDir dir;
    QJsonObject object = RecordTestKit::Fixture(QStringLiteral("study/full.cadstress.json"));
    object = RecordTestKit::With(object, QStringLiteral("solved"), solved);
    object = RecordTestKit::With(object, QStringLiteral("mismatches"), QJsonArray{free});
    const QString path = QDir(dir.path()).filePath(QStringLiteral("bracket.cadstress.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(object).toJson());
    file.close();
    QVERIFY(QFile::copy(QStringLiteral(KESK_FIXTURES "/records/bracket.stress.field.json"),
                        QDir(dir.path()).filePath(QStringLiteral("bracket.stress.field.json"))));
    MainWindow w;
    w.nobodyHere = true;
    w.openers().OpenStudyRecordFile(path);
    QVERIFY(OpenerStudySheetForward(w));
    QCOMPARE(w.fieldRecord.read, solved);
    const QStringList lines = w.resultPanels().resultPanel.Made()->WhatItSays();
    // The summary reads the engine's reason as a sentence of its own.
    const QString freeAlone = QStringLiteral("The supports hold x only, so the part is free to move in y and z: hold it "
                                             "in those too.");
    QCOMPARE(lines.mid(1, 2) == (QStringList{QStringLiteral("Not solved"), freeAlone}), !solved);
    QCOMPARE(lines.filter(QStringLiteral("Von Mises")).isEmpty(), !solved);
    QVERIFY(w.study().studySheet->WhatItSays().contains(free));
  }

  void DialogsAskInTheProjectFolderAndOpenWhatWasChosen() {
    QTemporaryDir dir;
    MainWindow w;
    w.projectRoot = dir.path();
    QStringList asked;
    QString answer;
    w.openers().askRecordFile = [&](QWidget*, const QString& title, const QString& folder, const QString& filter) {
      asked << title << folder << filter;
      return answer;
    };
    const QString before = OpenerLastSaid(w);
    w.openers().DrawingSheetDialog();
    QCOMPARE(asked, (QStringList{"Open a drawing sheet record", dir.path(),
                                 "Drawing sheet records (*.caddrawsheet.json);;All Files (*)"}));
    QCOMPARE(OpenerLastSaid(w), before);  // cancelled: no opener ran

    answer = dir.filePath(QStringLiteral("bracket.caddrawsheet.json"));
    QVERIFY(OpenerCopyFixture(QStringLiteral("bracket.caddrawsheet.json"), answer));
    w.openers().DrawingSheetDialog();
    QCOMPARE(OpenerLastSaid(w), QStringLiteral("Opened %1").arg(RecordOpenersFamily::OpenedName(answer)));
    QVERIFY(w.pages().DrawingSheetPageShowing());

    // Opened by its kind, the record reaches the same page.
    w.pages().ShowDrawingSheetPage(false);
    w.lastMessage.clear();
    QString reason;
    QVERIFY(w.openers().OpenRecordFileByKind(answer, reason));
    QVERIFY(w.pages().DrawingSheetPageShowing());
    QCOMPARE(OpenerLastSaid(w), QStringLiteral("Opened %1").arg(RecordOpenersFamily::OpenedName(answer)));
    QVERIFY(w.openers().drawingSheet->DrawingView());
  }

  // A drawing opens in a tab of its own beside the part's, with the design workspace in
  // place of the study's that was in front; the part's tab keeps its view, and the
  // drawing comes back with its tab.
  void aDrawingOpensInATabOfItsOwn() {
    QTemporaryDir dir;
    MainWindow w;
    const QString record = dir.filePath(QStringLiteral("bracket.caddrawsheet.json"));
    QVERIFY(OpenerBracketAndItsDrawing(w, dir, record));
    const QString solid = dir.filePath("bracket.step");
    w.workspacesSide().SetWorkspace(QStringLiteral("Thermal"));
    w.openers().OpenDrawingSheetRecordFile(record);
    // Its tab works on the part it is of, for the Drawing menu that shows with it.
    QCOMPARE(w.openPath, solid);
    QCOMPARE(w.docs().documents.size(), 2);
    QCOMPARE(w.docs().documents.last().kind, QStringLiteral("drawing"));
    QCOMPARE(w.docs().documents.last().path, record);
    // Named as the file spells it, and told from the part's own "bracket" tab beside it.
    QCOMPARE(w.docs().documents.last().title, QStringLiteral("bracket drawing"));
    QCOMPARE(w.docs().CurrentDocument(), 2);
    QVERIFY(w.pages().DrawingSheetPageShowing());
    QCOMPARE(w.workspacesSide().CurrentWorkspace(), QStringLiteral("Model"));
    QCOMPARE(OpenerLastSaid(w), QStringLiteral("Opened %1").arg(RecordOpenersFamily::OpenedName(record)));
    QString why;
    QVERIFY2(w.docs().SwitchToDocument(1, why), qPrintable(why));
    QVERIFY(!w.pages().DrawingSheetPageShowing());
    QVERIFY2(w.docs().SwitchToDocument(2, why), qPrintable(why));
    QVERIFY(w.pages().DrawingSheetPageShowing());
    QVERIFY(w.openers().drawingSheet->DrawingView());
    // Opened again, the same drawing comes to the front in its own tab.
    w.openers().OpenDrawingSheetRecordFile(record);
    QCOMPARE(w.docs().documents.size(), 2);
  }

  // A drawing's tab shows what a drawing has: the sheet's own tools and menu, and the
  // sheet with its views in the Model Tree, never the part's modelling tools; the
  // part's tab has them back.
  void aDrawingsTabShowsTheDrawingsOwnTools() {
    QTemporaryDir dir;
    MainWindow w;
    const QString record = dir.filePath(QStringLiteral("bracket.caddrawsheet.json"));
    QVERIFY(OpenerBracketAndItsDrawing(w, dir, record));
    QVERIFY(w.toolRows().toolRow);
    // The exports stand once, on the sheet's page, not a second time on the tool row.
    const QStringList drawing{"Drawing/Redraw", "Drawing/Projected Views"};
    QVERIFY2(OpenerRowDrawn(w).contains("Extrude"), qPrintable(OpenerRowDrawn(w).join(", ")));
    w.openers().OpenDrawingSheetRecordFile(record);
    QVERIFY(w.pages().DrawingSheetPageShowing());
    QCOMPARE(OpenerRowDrawn(w), drawing);
    QCOMPARE(OpenerTaskMenusShown(w), QStringList{"Drawing"});
    QCOMPARE(OpenerTreeRows(w), (QStringList{"bracket-sheet", "  Front view", "  Top view"}));
    QString why;
    QVERIFY2(w.docs().SwitchToDocument(1, why), qPrintable(why));
    const QStringList part = OpenerRowDrawn(w);
    QVERIFY2(part.contains("Extrude") && !part.contains("Drawing/Redraw"), qPrintable(part.join(", ")));
    QVERIFY(OpenerTaskMenusShown(w).contains("Part"));
    QVERIFY(!OpenerTreeRows(w).contains("bracket-sheet"));
    QVERIFY2(w.docs().SwitchToDocument(2, why), qPrintable(why));
    QCOMPARE(OpenerRowDrawn(w), drawing);
    QCOMPARE(OpenerTaskMenusShown(w), QStringList{"Drawing"});
    QCOMPARE(OpenerTreeRows(w), (QStringList{"bracket-sheet", "  Front view", "  Top view"}));
  }

  // A view's row in the drawing's Model Tree chooses that view on its sheet and shows its
  // figures in the Properties; the sheet's own row chooses none.
  void aViewsRowChoosesTheViewOnItsSheet() {
    QTemporaryDir dir;
    MainWindow w;
    const QString record = dir.filePath(QStringLiteral("bracket.caddrawsheet.json"));
    QVERIFY(OpenerBracketAndItsDrawing(w, dir, record));
    w.openers().OpenDrawingSheetRecordFile(record);
    SheetPlanView* sheet = w.openers().drawingSheet->DrawingView();
    QVERIFY(sheet);
    QTreeWidget* tree = w.ModelTree();
    const QList<QTreeWidgetItem*> top = tree->findItems(QStringLiteral("Top view"), Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(top.size(), 1);
    tree->setCurrentItem(top.first());
    QCOMPARE(sheet->ChosenView(), 1);
    QCOMPARE(sheet->Record().views.at(1).name, QStringLiteral("top"));
    QStringList shown;
    for (int i = 0; i < w.PropertiesTree()->topLevelItemCount(); ++i)
      shown << w.PropertiesTree()->topLevelItem(i)->text(0) + QStringLiteral(": ") +
                   w.PropertiesTree()->topLevelItem(i)->text(1);
    QCOMPARE(shown.mid(0, 2), (QStringList{"View: Top view",
                                           "Size on the sheet: " + SheetViewSizeText(sheet->Record().views.at(1))}));
    tree->setCurrentItem(tree->topLevelItem(0));
    QCOMPARE(sheet->ChosenView(), -1);
    // The sheet's own row shows the drawing, never "No selection.".
    shown.clear();
    for (int i = 0; i < w.PropertiesTree()->topLevelItemCount(); ++i)
      shown << w.PropertiesTree()->topLevelItem(i)->text(0) + QStringLiteral(": ") +
                   w.PropertiesTree()->topLevelItem(i)->text(1);
    QCOMPARE(shown.mid(0, 6), (QStringList{"Drawing: bracket-sheet", "Of: bracket", "Paper: A4, 297 by 210 mm",
                                           "Scale: 1:2, the largest standard scale that fits",
                                           "Arrangement: first angle", "Views: 2"}));
  }

  // However the drawing's tab comes forward, the row chosen in its Model Tree shows in
  // Properties at once, and a click on the row already chosen shows it too: the tree never
  // stands on a chosen row beside "No selection.".
  void aDrawingsChosenRowShowsInProperties_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("opened") << "opened";
    QTest::newRow("its tab again") << "tab";
    QTest::newRow("its row clicked") << "click";
  }
  void aDrawingsChosenRowShowsInProperties() {
    QFETCH(QString, how);
    QTemporaryDir dir;
    MainWindow w;
    const QString record = dir.filePath(QStringLiteral("bracket.caddrawsheet.json"));
    QVERIFY(OpenerBracketAndItsDrawing(w, dir, record));
    w.openers().OpenDrawingSheetRecordFile(record);
    QString why;
    if (how == "tab") {
      QVERIFY2(w.docs().SwitchToDocument(1, why), qPrintable(why));
      QVERIFY2(w.docs().SwitchToDocument(2, why), qPrintable(why));
    }
    QTreeWidget* tree = w.ModelTree();
    QTreeWidget* properties = w.PropertiesTree();
    if (how == "click") {
      tree->setCurrentItem(tree->topLevelItem(0));
      properties->clear();
      emit tree->itemClicked(tree->topLevelItem(0), 0);
    }
    QVERIFY(tree->currentItem());
    QCOMPARE(tree->currentItem()->text(0), QStringLiteral("bracket-sheet"));
    QVERIFY(properties->topLevelItemCount() > 0);
    QCOMPARE(properties->topLevelItem(0)->text(0) + ": " + properties->topLevelItem(0)->text(1),
             QStringLiteral("Drawing: bracket-sheet"));
  }

  // The stress record's convergence series is read only from a regular file inside the
  // record's own folder; otherwise the reason says why nothing was read.
  void ConvergenceIsReadOnlyBesideTheRecord_data() {
    QTest::addColumn<QJsonValue>("convergence");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("reason");  // its start
    QTest::newRow("none") << QJsonValue() << false << "";
    QTest::newRow("beside") << QJsonValue(QJsonObject{{"record", "bracket.cadconverge.json"}}) << true << "";
    QTest::newRow("missing") << QJsonValue(QJsonObject{{"record", "gone.cadconverge.json"}}) << false
                             << "gone.cadconverge.json could not be opened: ";
    QTest::newRow("a folder") << QJsonValue(QJsonObject{{"record", "sub"}}) << false << "sub could not be opened: ";
    QTest::newRow("not JSON") << QJsonValue(QJsonObject{{"record", "text.cadconverge.json"}}) << false
                              << "text.cadconverge.json is not JSON";
    QTest::newRow("leading out") << QJsonValue(QJsonObject{{"record", "../outside.cadconverge.json"}}) << false
                                 << "../outside.cadconverge.json lies outside ";
  }
  void ConvergenceIsReadOnlyBesideTheRecord() {
    QFETCH(QJsonValue, convergence);
    QFETCH(bool, read);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("study/sub")));
    const QString folder = dir.filePath(QStringLiteral("study"));
    QVERIFY(OpenerCopyFixture(QStringLiteral("study/three-meshes.cadconverge.json"),
                              folder + QStringLiteral("/bracket.cadconverge.json")));
    // The same series one folder up, where a name leading out would find it.
    QVERIFY(OpenerCopyFixture(QStringLiteral("study/three-meshes.cadconverge.json"),
                              dir.filePath(QStringLiteral("outside.cadconverge.json"))));
    QFile text(folder + QStringLiteral("/text.cadconverge.json"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not json at all");
    text.close();
    QJsonObject record;
    if (!convergence.isUndefined() && !convergence.isNull()) record.insert(QStringLiteral("convergence"), convergence);
    StudyConverge series;
    series.name = QStringLiteral("left over");
    QString said = QStringLiteral("left over");
    QCOMPARE(ReadConvergenceBeside(folder + QStringLiteral("/bracket.cadstress.json"), record, series, said),
             read);
    QVERIFY2(reason.isEmpty() ? said.isEmpty() : said.startsWith(reason), qPrintable(said));
    QCOMPARE(series.meshes.size(), read ? 3 : 0);
    if (!read) QCOMPARE(series.name, QString());
  }
};

KESK_TEST(MainWindowRecordOpenersTest)
#include "MainWindowRecordOpenersTest.moc"
