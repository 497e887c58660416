#include "KeskTest.h"

#include "BodiesTestKit.h"
#include "DocumentsTestKit.h"

#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "studies/ResultPanel.h"
#include "window/documents/ExportFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/part/NodesFamily.h"
#include "window/part/StepsFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/workbenches/ResultPanelFamily.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

// A solved stress study stays solved when its part's tab comes back from another tab in
// front: a drawing made of the part, or Home. Every place that marks a result of an
// earlier set-up is read.
class MainWindowStudyDrawingBackTest : public QObject {
  Q_OBJECT

  // What each place that can mark the result says of it, one line each, empty where the
  // place says nothing of an earlier set-up.
  static QStringList MarksOf(MainWindow& window, StudyPanel& panel) {
    const QString mark = QStringLiteral("Out of date - Solve again");
    const ResultPanel* summary = window.resultPanels().resultPanel.Made();
    QStringList marks;
    if (summary && summary->OutOfDateSaid()) marks << QStringLiteral("summary");
    if (!window.viewport->legendMark.isEmpty()) marks << QStringLiteral("legend: ") + window.viewport->legendMark;
    if (panel.StepsView()->OutOfDate()) marks << QStringLiteral("steps");
    if (panel.WhatItSays().contains(mark)) marks << QStringLiteral("panel note");
    if (window.lastMessage.contains(mark)) marks << QStringLiteral("status: ") + window.lastMessage;
    // The line as the status bar shows it, which is what a person reads.
    const QLabel* line = window.voice().infoLine;
    if (line && line->text().contains(mark)) marks << QStringLiteral("status bar: ") + line->text();
    return marks;
  }

  // The marks of a result out of date, in every place that shows one.
  static QStringList StaleMarks() {
    return {"summary",
            "legend: Out of date - Solve again",
            "steps",
            "panel note",
            "status: plate: Out of date - Solve again",
            "status bar: plate: Out of date - Solve again"};
  }

  // The plate solved in steel in a shown window, settled with no mark.
  static void SolvedPlateShown(MainWindow& w, const QString& folder, StudyPanel*& panel) {
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    DocumentsTestKit::SolvePlateInSteel(w, folder, panel);
    if (QTest::currentTestFailed()) return;
    QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->Carrying(), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(MarksOf(w, *panel).join("; "), QString(), 60000);
  }

  // The size of the study's force now.
  static double ForceOf(const StudyPanel& panel) {
    const QJsonArray forceN = panel.SetupNow().value("load").toObject().value("forceN").toArray();
    return std::hypot(forceN[0].toDouble(), forceN[1].toDouble(), forceN[2].toDouble());
  }

  // The force box, typed into as a person types: its text chosen whole, a number typed
  // over it and Enter.
  static void TypeForce(StudyPanel& panel, const QString& newtons) {
    for (QDoubleSpinBox* box : panel.findChildren<QDoubleSpinBox*>()) {
      if (box->property("handId").toString() != "study.force-value") continue;
      box->setFocus();
      box->selectAll();
      QTest::keyClicks(box, newtons);
      QTest::keyClick(box, Qt::Key_Return);
    }
  }

  // The force of the study's one load, set as a person types it.
  static void SetForce(StudyPanel& panel, double newtons) {
    for (QDoubleSpinBox* box : panel.findChildren<QDoubleSpinBox*>())
      if (box->property("handId").toString() == "study.force-value") box->setValue(newtons);
  }

  // A 200 mm cube placed on a new part, held on one side and pushed on the other, and
  // solved; panel is its study panel. Its solve is quick, and checked on finer meshes.
  static void SolveANewCube(MainWindow& w, const QString& folder, StudyPanel*& panel) {
    QString why;
    w.partSession().OpenEmptySession(folder, "Part1");
    QVERIFY(w.session && w.session->alive);
    QVERIFY2(w.bodies().PlaceBody(QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{200, 200, 200}},
                                              {"atMm", QJsonArray{0, 0, 0}}},
                                  why),
             qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(DocumentsTestKit::BoxPartOpen(w) && !w.exporter().exportBusy, 60000);
    w.workspacesSide().SetWorkspace("Strength");
    panel = w.study().studyPanel;
    QVERIFY(panel);
    QTRY_VERIFY_WITH_TIMEOUT(!w.exporter().exportBusy, 60000);
    DocumentsTestKit::HoldAndPushBox(w, *panel);
    if (QTest::currentTestFailed()) return;
    DocumentsTestKit::SolveInSteel(*panel);
  }

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void aSolvedStudyComesBackSolved_data() {
    QTest::addColumn<QString>("part");  // "new", or "second" beside another new part
    QTest::addColumn<QString>("away");  // the tab put in front of the part, then left
    QTest::newRow("new part, a drawing of it") << "new" << "drawing";
    QTest::newRow("new part, Home") << "new" << "Home";
    QTest::newRow("second new part, a drawing of it") << "second" << "drawing";
  }
  void aSolvedStudyComesBackSolved() {
    QFETCH(QString, part);
    QFETCH(QString, away);
    QTemporaryDir folder;
    QString why;
    MainWindow w;
    StudyPanel* panel = nullptr;
    QVERIFY(DocumentsTestKit::ShowOnProject(w, folder.path()));
    if (part == QLatin1String("second")) {
      QVERIFY2(DocumentsTestKit::DrawBoxPart(w, folder.path(), "Part0", why), qPrintable(why));
      QTRY_VERIFY_WITH_TIMEOUT(DocumentsTestKit::BoxPartOpen(w) && !w.exporter().exportBusy, 60000);
    }
    SolveANewCube(w, folder.path(), panel);
    if (QTest::currentTestFailed()) return;
    // A quick solve is checked on finer meshes than the study is set to; where the check
    // did not start by itself (a slow solve, under load) it is asked for once the part,
    // given its material, is measured again.
    QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->Carrying(), 60000);
    if (panel->CheckConvergence(why))
      QTRY_VERIFY_WITH_TIMEOUT(panel->OutcomeNow() != StudyPanel::Running, 120000);
    else
      QCOMPARE(why, QString("No solved study to check."));
    QCOMPARE(panel->OutcomeNow(), int(StudyPanel::Solved));
    QVERIFY(panel->LastSettlement().record.hasConvergence);
    QCOMPARE(MarksOf(w, *panel), QStringList());
    const int tab = w.docs().CurrentDocument();
    if (away != QLatin1String("Home")) {
      w.askForDrawingSheet = [](QWidget*, const QString& of, QJsonObject& spec, const QList<SheetEdge>&,
                                const QString&) {
        spec = QJsonObject{{"name", "plate drawing"}, {"of", QFileInfo(of).fileName()}, {"sheet", "A3"},
                           {"template", true}};
        return true;
      };
      QAction* draw = w.Command(QStringLiteral("part.drawing-sheet"));
      QVERIFY(draw && draw->isEnabled());
      draw->trigger();
      QTRY_VERIFY_WITH_TIMEOUT(w.pages().DrawingSheetPageShowing(), 60000);
    } else {
      QVERIFY2(w.docs().SwitchToDocument(0, why), qPrintable(why));
    }
    QVERIFY(w.docs().CurrentDocument() != tab);
    QVERIFY2(w.docs().SwitchToDocument(tab, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->Carrying(), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(panel->FacesOf("load").size(), qsizetype(1), 60000);
    QCOMPARE(panel->OutcomeNow(), int(StudyPanel::Solved));
    QCOMPARE(MarksOf(w, *panel), QStringList());
    // The same set-up changed after the way back is a change: its result is of an
    // earlier set-up, a force typed as 0 too.
    for (QDoubleSpinBox* box : panel->findChildren<QDoubleSpinBox*>())
      if (box->property("handId").toString() == "study.force-value") box->setValue(0);
    QTRY_VERIFY_WITH_TIMEOUT(panel->StepsView()->OutOfDate(), 60000);
    QVERIFY(w.resultPanels().resultPanel.Made()->OutOfDateSaid());
    QCOMPARE(w.viewport->legendMark, QString("Out of date - Solve again"));
  }

  // The part's size changed after the solve, then a drawing made of it: back on the part's
  // tab, the result summary and the Results dock speak of the part again, on the stress
  // workspace and on the heat one, not of the drawing that was in front.
  void aChangedPartBackFromItsDrawingSpeaksOfThePart_data() {
    QTest::addColumn<QString>("space");  // the workspace the part's tab is read under
    QTest::newRow("stress") << "Strength";
    QTest::newRow("heat") << "Thermal";
  }
  void aChangedPartBackFromItsDrawingSpeaksOfThePart() {
    QFETCH(QString, space);
    QTemporaryDir folders;
    const QString folder = QDir(folders.path()).filePath("plate");
    QVERIFY(QDir().mkpath(folder));
    MainWindow w;
    StudyPanel* panel = nullptr;
    SolvedPlateShown(w, folder, panel);
    if (QTest::currentTestFailed()) return;
    QString why;
    QVERIFY2(w.nodes().SetPartField("solid.sizeMm", "70, 28, 20", why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(!w.partInHand.committing && !panel->Carrying() && panel->Measured(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(panel->StepsView()->OutOfDate(), 60000);
    const ResultPanel* summary = w.resultPanels().resultPanel.Made();
    QVERIFY(summary);
    // The summary speaks once the edit's rebuild has been told to every panel, which a
    // loaded machine does a while after the steps have marked the result.
    QTRY_COMPARE_WITH_TIMEOUT(summary->WhatItSays().value(1), QString("Out of date - Solve again"), 60000);
    // What the part's tab says of its result under that workspace, no drawing made yet; the
    // drawing is made from the stress workspace.
    w.workspacesSide().SetWorkspace(space);
    const QStringList before = summary->WhatItSays();
    const bool sheet = w.pages().StudySheetShowing();
    w.workspacesSide().SetWorkspace("Strength");
    const int tab = w.docs().CurrentDocument();
    w.askForDrawingSheet = [](QWidget*, const QString& of, QJsonObject& spec, const QList<SheetEdge>&,
                              const QString&) {
      spec = QJsonObject{{"name", "plate drawing"}, {"of", QFileInfo(of).fileName()}, {"sheet", "A3"},
                         {"template", true}};
      return true;
    };
    QAction* draw = w.Command(QStringLiteral("part.drawing-sheet"));
    QVERIFY(draw && draw->isEnabled());
    draw->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(w.pages().DrawingSheetPageShowing(), 60000);
    QVERIFY2(w.docs().SwitchToDocument(tab, why), qPrintable(why));
    w.workspacesSide().SetWorkspace(space);
    QTRY_VERIFY_WITH_TIMEOUT(!w.pages().DrawingSheetPageShowing(), 60000);
    QCOMPARE(summary->WhatItSays(), before);
    QCOMPARE(w.pages().StudySheetShowing(), sheet);
  }

  // A force changed after the solve marks the result out of date everywhere; typed back
  // to the force solved, every mark goes, the status bar's word with the others.
  void theMarksGoWithTheForceTypedBack() {
    QTemporaryDir folders;
    const QString folder = QDir(folders.path()).filePath("plate");
    QVERIFY(QDir().mkpath(folder));
    MainWindow w;
    StudyPanel* panel = nullptr;
    SolvedPlateShown(w, folder, panel);
    if (QTest::currentTestFailed()) return;
    TypeForce(*panel, "1000");
    const QStringList stale = StaleMarks();
    QTRY_COMPARE_WITH_TIMEOUT(MarksOf(w, *panel), stale, 60000);
    TypeForce(*panel, "500");
    QTRY_COMPARE_WITH_TIMEOUT(ForceOf(*panel), 500.0, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(MarksOf(w, *panel), QStringList(), 60000);
  }

  // The part's material changed in Properties marks the result out of date in every
  // place once the study holds the new card, however the rebuild and the carried faces
  // fall; Undo takes the study back to steel with the part, and every mark goes; Redo
  // brings both back.
  void thePartsMaterialMarksTheResult_data() {
    QTest::addColumn<QString>("back");  // how steel comes back: "undo", or "set back" in Properties
    QTest::newRow("undone") << "undo";
    QTest::newRow("set back") << "set back";
  }
  void thePartsMaterialMarksTheResult() {
    QFETCH(QString, back);
    const QString steel = "Steel-S235";
    const QString aluminium = "Aluminium-6061-T6";
    QTemporaryDir folders;
    const QString folder = QDir(folders.path()).filePath("plate");
    QVERIFY(QDir().mkpath(folder));
    MainWindow w;
    StudyPanel* panel = nullptr;
    SolvedPlateShown(w, folder, panel);
    if (QTest::currentTestFailed()) return;
    QString why;
    QVERIFY2(w.nodes().SetPartField("material", aluminium, why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(panel->MaterialChosenName(), aluminium, 60000);
    const QStringList stale = StaleMarks();
    // Read once the rebuild has settled: a mark that came and went while it ran is no mark.
    QTRY_VERIFY_WITH_TIMEOUT(!w.partInHand.committing && !panel->Carrying() && panel->Measured(), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(MarksOf(w, *panel).join("; "), stale.join("; "), 60000);
    if (back == QLatin1String("undo")) {
      QVERIFY2(w.steps().UndoOne(why), qPrintable(why));
    } else {
      QVERIFY2(w.nodes().SetPartField("material", steel, why), qPrintable(why));
    }
    QTRY_COMPARE_WITH_TIMEOUT(w.partInHand.spec.value("material").toString(), steel, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(panel->MaterialChosenName(), steel, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!w.partInHand.committing && !panel->Carrying() && panel->Measured(), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(MarksOf(w, *panel).join("; "), QString(), 60000);
    if (back != QLatin1String("undo")) return;
    QVERIFY2(w.steps().RedoOne(why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(w.partInHand.spec.value("material").toString(), aluminium, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(panel->MaterialChosenName(), aluminium, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!w.partInHand.committing && !panel->Carrying() && panel->Measured(), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(MarksOf(w, *panel).join("; "), stale.join("; "), 60000);
  }

  // A project saved with its result out of date (a force or the part's material changed
  // and not solved again) brings the result back out of date, beside the set-up it now
  // holds: opened in a window started again, or in the same window after another
  // project; and current, with every mark gone, once what it was solved with is set back.
  void aStaleResultComesBackStale_data() {
    QTest::addColumn<QString>("back");    // how the result is read back
    QTest::addColumn<QString>("change");  // what is changed after the solve: "force" or "material"
    QTest::newRow("a force, a window started again") << "restart" << "force";
    QTest::newRow("a force, the same window after another project") << "another project" << "force";
    QTest::newRow("the material, a window started again") << "restart" << "material";
    QTest::newRow("the material, the same window after another project") << "another project" << "material";
  }
  void aStaleResultComesBackStale() {
    QFETCH(QString, back);
    QFETCH(QString, change);
    const QString steel = "Steel-S235";
    const QString aluminium = "Aluminium-6061-T6";
    QTemporaryDir folders;
    const QString folder = QDir(folders.path()).filePath("plate");
    QVERIFY(QDir().mkpath(folder));
    MainWindow w;
    StudyPanel* panel = nullptr;
    DocumentsTestKit::SolvePlateInSteel(w, folder, panel);
    if (QTest::currentTestFailed()) return;
    const QStringList rows = panel->StepsView()->Results();
    QString why;
    if (change == QLatin1String("force")) {
      SetForce(*panel, 1000);
    } else {
      // The part's material, as Properties sets it: the study of the part follows it.
      QVERIFY2(w.nodes().SetPartField("material", aluminium, why), qPrintable(why));
      QTRY_COMPARE_WITH_TIMEOUT(panel->MaterialChosenName(), aluminium, 60000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(panel->StepsView()->OutOfDate(), 60000);
    const QString file = QDir(folder).filePath("plate.keskproj.json");
    QVERIFY(DocumentsTestKit::SavedWhole(w, file));
    std::unique_ptr<MainWindow> started;
    MainWindow* again = &w;
    QTemporaryDir other;
    StudyPanel* study = panel;
    if (back == QLatin1String("another project")) {
      StudyPanel* otherPanel = nullptr;
      DocumentsTestKit::SolvePlateInSteel(w, other.path(), otherPanel);
      if (QTest::currentTestFailed()) return;
      QVERIFY(DocumentsTestKit::SavedWhole(w, QDir(other.path()).filePath("other.keskproj.json")));
    } else {
      w.close();
      started = std::make_unique<MainWindow>();
      again = started.get();
      again->nobodyHere = true;
    }
    QTRY_VERIFY2_WITH_TIMEOUT(again->projectLife().OpenProjectFile(file, why), qPrintable(why), 60000);
    DocumentsTestKit::StudyCameBackSolved(*again, rows, study, change == QLatin1String("force") ? steel : aluminium);
    if (QTest::currentTestFailed()) return;
    // The set-up it holds now, not the one its result was solved with.
    QCOMPARE(ForceOf(*study), change == QLatin1String("force") ? 1000.0 : 500.0);
    const QStringList stale = StaleMarks();
    QTRY_COMPARE_WITH_TIMEOUT(MarksOf(*again, *study).join("; "), stale.join("; "), 60000);
    // Set back, the result is current in every place that marked it.
    if (change == QLatin1String("force")) {
      SetForce(*study, 500);
    } else {
      study->MaterialForBody(0, steel);
      QTRY_COMPARE_WITH_TIMEOUT(study->MaterialChosenName(), steel, 60000);
    }
    QTRY_COMPARE_WITH_TIMEOUT(MarksOf(*again, *study), QStringList(), 60000);
  }
};

KESK_GL_TEST(MainWindowStudyDrawingBackTest)
#include "MainWindowStudyDrawingBackTest.moc"
