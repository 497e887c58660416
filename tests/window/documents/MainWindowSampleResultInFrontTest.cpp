#include "KeskTest.h"

#include "DocumentsTestKit.h"
#include "common/Samples.h"
#include "engine/EngineInternal.h"
#include "studies/StudyPanel.h"
#include "window/MainWindow.h"
#include "window/ShowPlainSurface.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/documents/SamplesFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QDir>
#include <QScopeGuard>
#include <QtTest>

// The shipped rod solved, its answer read into a tab of its own and that tab left in
// front, saved and quit: started again, the part's tab brought forward is the study the
// part had, and nothing is written or marked unsaved for it.
class MainWindowSampleResultInFrontTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { DocumentsTestKit::UseShippedSamples(); }
  void cleanup() { DocumentsTestKit::ForgetShippedSamples(); }
  void thePartsStudyComesBackBehindItsResult() {
    const QString folder = QDir(Samples::CopyParent()).filePath(QStringLiteral("con-rod"));
    const QString file = QDir(folder).filePath(QStringLiteral("con-rod.keskproj.json"));
    QString name;
    QStringList fixed;
    QStringList pushed;
    {
      MainWindow w;
      w.nobodyHere = true;
      ShowWithPlainSurface(w);
      w.FitToScreen();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      QString why;
      StudyPanel* panel = DocumentsTestKit::SolveShippedRod(w, why);
      QVERIFY2(panel, qPrintable(why));
      name = panel->StudyName();
      for (const StudyPanel::PickedFace& face : panel->FacesOf("restraint")) fixed << face.token;
      for (const StudyPanel::PickedFace& face : panel->FacesOf("load")) pushed << face.token;
      QVERIFY(!fixed.isEmpty() && !pushed.isEmpty());
      w.samples().ReadSampleAnswer("con-rod");
      QTRY_VERIFY2_WITH_TIMEOUT(w.docs().documents.size() == 2, qPrintable(w.lastMessage), 60000);
      QTRY_COMPARE_WITH_TIMEOUT(w.docs().CurrentDocument(), 2, 60000);
      QVERIFY(DocumentsTestKit::SavedWhole(w, file));
      QVERIFY(w.close());
    }
    const QStringList filesLeft = QDir(folder).entryList(QDir::Files, QDir::Name);
    MainWindow again;
    const auto modelAgain = qScopeGuard([&again] { again.workspacesSide().SetWorkspace("Model"); });
    QString why;
    QVERIFY2(DocumentsTestKit::StartedOnProject(again, file, why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(again.docs().documents.size(), 2, 60000);
    // The result's tab in front as it was left, and then the part's.
    // A tab is brought forward once the part's opening has finished.
    QTRY_VERIFY2_WITH_TIMEOUT(again.docs().CurrentDocument() == 2 || again.docs().SwitchToDocument(2, why),
                              qPrintable(why), 120000);
    KeskTest::SettleLayout(again);
    QTRY_VERIFY2_WITH_TIMEOUT(again.docs().SwitchToDocument(1, why), qPrintable(why), 120000);
    StudyPanel* study = again.study().studyPanel;
    QVERIFY(study);
    QTRY_VERIFY_WITH_TIMEOUT(study->Measured() && !study->Carrying(), 120000);
    QTRY_COMPARE_WITH_TIMEOUT(study->OutcomeNow(), int(StudyPanel::Solved), 60000);
    const auto tokens = [study](const char* role) {
      QStringList said;
      for (const StudyPanel::PickedFace& face : study->FacesOf(QLatin1String(role))) said << face.token;
      return said;
    };
    QTRY_COMPARE_WITH_TIMEOUT(tokens("restraint"), fixed, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(tokens("load"), pushed, 60000);
    QCOMPARE(study->StudyName(), name);
    KeskTest::SettleLayout(again);
    QVERIFY2(!again.isWindowModified(), qPrintable(again.windowTitle()));
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), filesLeft);
  }
};

KESK_GL_LAPTOP_TEST(MainWindowSampleResultInFrontTest)

#include "MainWindowSampleResultInFrontTest.moc"
