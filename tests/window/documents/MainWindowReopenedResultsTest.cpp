#include "KeskTest.h"

#include "DocumentsTestKit.h"

#include "commands/ToolRow.h"
#include "common/Preferences.h"
#include "engine/EngineSession.h"
#include "studies/ResultPanel.h"
#include "studies/StudyPanel.h"
#include "studies/StudyStepsView.h"
#include "studies/ThermalPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/docks/PreferencesFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/documents/SamplesFamily.h"
#include "window/workbenches/ResultPanelFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The study drawn on the part under the workspace in front: its field on the viewport,
// the result strip's Result, Probe and Min/Max live, as "kind: yes" or "kind: no" with
// what greyed them.
QString ReopenedResultsDrawn(MainWindow& w, const QString& kind) {
  const bool field = w.viewport && w.viewport->FieldShown() && w.study().shownStudyKind == kind;
  QStringList greyed;
  ToolRow* row = w.toolRows().toolRow;
  for (const char* id : {"Result", "Probe", "Min/Max"}) {
    const ToolRowButton* button = row ? row->Find(id) : nullptr;
    if (!button || !button->button || !button->button->isEnabled())
      greyed << QStringLiteral("%1 greyed (%2)").arg(id, button ? row->WhyNotHereNow(*button) : QStringLiteral("none"));
  }
  return QStringLiteral("%1: %2%3")
      .arg(kind, field ? QStringLiteral("yes") : QStringLiteral("no"),
           greyed.isEmpty() ? QString() : QStringLiteral("; ") + greyed.join(QStringLiteral(", ")));
}

// The Mesh row of the study's steps, as "Mesh", a tab and its value.
QString ReopenedResultsMeshRow(const StudyPanel& panel) {
  const QStringList rows = panel.StepsView() ? panel.StepsView()->TreeSaid() : QStringList();
  for (const QString& row : rows)
    if (row.startsWith(QLatin1String("Mesh\t"))) return row;
  return QStringLiteral("no Mesh row");
}

}  // namespace

// A project opened again shows each study's saved result on its own workspace, drawn as
// it was drawn before the save, however often the person goes between the two.
class MainWindowReopenedResultsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { DocumentsTestKit::UseShippedSamples(); }
  void cleanup() { DocumentsTestKit::ForgetShippedSamples(); }

  void eachSavedResultIsDrawnOnItsWorkspaceBothWays_data() {
    QTest::addColumn<bool>("afterTheSample");  // the window began on the shipped sample
    QTest::newRow("the first project opened") << false;
    QTest::newRow("opened after the sample's answer") << true;
  }
  void eachSavedResultIsDrawnOnItsWorkspaceBothWays() {
    QFETCH(bool, afterTheSample);
    QTemporaryDir folder;
    QString meshRow;
    const QString file = QDir(folder.path()).filePath("Bench.keskproj.json");
    {
      MainWindow w;
      auto modelAgain = qScopeGuard([&w] { w.workspacesSide().SetWorkspace("Model"); });
      StudyPanel* stress = nullptr;
      DocumentsTestKit::SolvePlateInSteel(w, folder.path(), stress);
      if (QTest::currentTestFailed()) return;
      DocumentsTestKit::SolvePlateHeatWarm(w);
      if (QTest::currentTestFailed()) return;
      // Before the save the trip keeps each result to its workspace.
      w.workspacesSide().SetWorkspace("Strength");
      QTRY_COMPARE_WITH_TIMEOUT(ReopenedResultsDrawn(w, "Strength"), QStringLiteral("Strength: yes"), 60000);
      meshRow = ReopenedResultsMeshRow(*stress);
      QVERIFY2(meshRow.startsWith("Mesh\tGenerated"), qPrintable(meshRow));
      QVERIFY(DocumentsTestKit::SavedWhole(w, file));
      QTRY_VERIFY_WITH_TIMEOUT(!w.isWindowModified(), 60000);
    }

    // A new window, as after a restart, opening the project from Recent Projects.
    MainWindow again;
    again.nobodyHere = true;
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    const auto modelAgain = qScopeGuard([&again] { again.workspacesSide().SetWorkspace("Model"); });
    // The shipped sample first, solved and its answer read into a tab of its own, as the
    // window began on it; the way out of it is answered Discard.
    QTimer answer;
    connect(&answer, &QTimer::timeout, &again, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        if (QAbstractButton* discard = box->button(QMessageBox::Discard)) discard->click();
    });
    if (afterTheSample) {
      QString why;
      QVERIFY2(DocumentsTestKit::SolveShippedRod(again, why), qPrintable(why));
      QTRY_VERIFY_WITH_TIMEOUT(again.viewport->FieldShown(), 60000);
      again.samples().ReadSampleAnswer("con-rod");
      QTRY_VERIFY2_WITH_TIMEOUT(again.docs().documents.size() == 2, qPrintable(again.lastMessage), 60000);
      answer.start(20);
    }
    Preferences::The()->NoteRecent(file);
    again.preferences().FillRecentMenu();
    QAction* recent = nullptr;
    for (QAction* entry : again.preferences().recentMenu->actions())
      if (entry->text().endsWith("Bench.keskproj.json")) recent = entry;
    QVERIFY(recent);
    recent->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(again.project().workingSet.path, file, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(again.partInHand.name == "plate" && again.session && again.session->alive, 60000);
    again.workspacesSide().SetWorkspace("Strength");
    StudyPanel* stress = again.study().studyPanel;
    QVERIFY(stress);
    QTRY_COMPARE_WITH_TIMEOUT(stress->OutcomeNow(), int(StudyPanel::Solved), 120000);
    QTRY_COMPARE_WITH_TIMEOUT(ReopenedResultsDrawn(again, "Strength"), QStringLiteral("Strength: yes"), 60000);
    // The mesh row is the mesh the listed results were solved on.
    QTRY_COMPARE_WITH_TIMEOUT(ReopenedResultsMeshRow(*stress), meshRow, 60000);

    // There and back, by way of the Part workspace (which puts the field away while it
    // shows the part itself) and straight: the result each workspace lists is the one it
    // draws, its strip's buttons live.
    for (const bool byThePart : {true, false, true}) {
      if (byThePart) again.workspacesSide().SetWorkspace("Model");
      again.workspacesSide().SetWorkspace("Thermal");
      ThermalPanel* heat = again.study().thermalPanel.Get();
      QVERIFY(heat);
      QTRY_COMPARE_WITH_TIMEOUT(heat->OutcomeNow(), int(ThermalPanel::Solved), 120000);
      QTRY_COMPARE_WITH_TIMEOUT(ReopenedResultsDrawn(again, "Thermal"), QStringLiteral("Thermal: yes"), 60000);
      if (byThePart) again.workspacesSide().SetWorkspace("Model");
      again.workspacesSide().SetWorkspace("Strength");
      QTRY_COMPARE_WITH_TIMEOUT(ReopenedResultsDrawn(again, "Strength"), QStringLiteral("Strength: yes"), 60000);
      // The summary heads the same study's result.
      QCOMPARE(again.resultPanels().resultPanel->SlotInFront(), 0);
    }
  }
};

KESK_GL_TEST(MainWindowReopenedResultsTest)
#include "MainWindowReopenedResultsTest.moc"
