#include "KeskTest.h"

#include "DocumentsTestKit.h"

#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "studies/ResultPanel.h"
#include "window/docks/PagesFamily.h"
#include "window/workbenches/ResultPanelFamily.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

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
    return marks;
  }

  // The box drawn on a new part, held and pushed and solved; panel is its study panel.
  static void SolveANewBox(MainWindow& w, const QString& folder, StudyPanel*& panel) {
    QString why;
    QVERIFY2(DocumentsTestKit::DrawBoxPart(w, folder, "Part1", why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(DocumentsTestKit::BoxPartOpen(w), 60000);
    w.workspacesSide().SetWorkspace("Strength");
    panel = w.study().studyPanel;
    QVERIFY(panel);
    QTRY_VERIFY_WITH_TIMEOUT(panel->Measured(), 20000);
    DocumentsTestKit::HoldAndPushBox(w, *panel);
    if (QTest::currentTestFailed()) return;
    DocumentsTestKit::SolveInSteel(*panel);
  }

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void aSolvedStudyComesBackSolved_data() {
    QTest::addColumn<QString>("part");  // how the part came: "new", "second" (beside another), "reopened", "spec"
    QTest::addColumn<QString>("away");  // the tab put in front of the part, then left
    QTest::newRow("new part, a drawing of it") << "new" << "drawing";
    QTest::newRow("new part, Home") << "new" << "Home";
    QTest::newRow("second new part, a drawing of it") << "second" << "drawing";
    QTest::newRow("reopened part solved again, a drawing of it") << "reopened" << "drawing";
    QTest::newRow("part from its spec, a drawing of it") << "spec" << "drawing";
  }
  void aSolvedStudyComesBackSolved() {
    QFETCH(QString, part);
    QFETCH(QString, away);
    QTemporaryDir folder;
    QString why;
    if (part == QLatin1String("reopened")) {
      MainWindow first;
      QVERIFY(DocumentsTestKit::ShowOnProject(first, folder.path()));
      StudyPanel* solved = nullptr;
      SolveANewBox(first, folder.path(), solved);
      if (QTest::currentTestFailed()) return;
      QVERIFY(DocumentsTestKit::SavedWhole(first, QDir(folder.path()).filePath("Cube.keskproj.json")));
    }
    MainWindow w;
    StudyPanel* panel = nullptr;
    if (part == QLatin1String("spec")) {
      DocumentsTestKit::SolvePlateInSteel(w, folder.path(), panel);
    } else if (part == QLatin1String("reopened")) {
      QVERIFY(DocumentsTestKit::ShowOnProject(w, folder.path()));
      QTRY_VERIFY_WITH_TIMEOUT(DocumentsTestKit::BoxPartOpen(w), 60000);
      w.workspacesSide().SetWorkspace("Strength");
      panel = w.study().studyPanel;
      QVERIFY(panel);
      QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->Carrying() && panel->LibraryAnswered(), 60000);
      QTRY_COMPARE_WITH_TIMEOUT(panel->FacesOf("load").size(), qsizetype(1), 20000);
      DocumentsTestKit::SolveInSteel(*panel);
    } else {
      QVERIFY(DocumentsTestKit::ShowOnProject(w, folder.path()));
      if (part == QLatin1String("second")) {
        QVERIFY2(DocumentsTestKit::DrawBoxPart(w, folder.path(), "Part0", why), qPrintable(why));
        QTRY_VERIFY_WITH_TIMEOUT(DocumentsTestKit::BoxPartOpen(w), 60000);
      }
      SolveANewBox(w, folder.path(), panel);
    }
    if (QTest::currentTestFailed()) return;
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
    QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->Carrying(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(panel->FacesOf("load").size(), qsizetype(1), 20000);
    QCOMPARE(panel->OutcomeNow(), int(StudyPanel::Solved));
    QCOMPARE(MarksOf(w, *panel), QStringList());
    // The same set-up changed after the way back is a change: its result is of an
    // earlier set-up, a force typed as 0 too.
    for (QDoubleSpinBox* box : panel->findChildren<QDoubleSpinBox*>())
      if (box->property("handId").toString() == "study.force-value") box->setValue(0);
    QTRY_VERIFY_WITH_TIMEOUT(panel->StepsView()->OutOfDate(), 20000);
    QVERIFY(w.resultPanels().resultPanel.Made()->OutOfDateSaid());
    QCOMPARE(w.viewport->legendMark, QString("Out of date - Solve again"));
  }
};

KESK_GL_TEST(MainWindowStudyDrawingBackTest)
#include "MainWindowStudyDrawingBackTest.moc"
