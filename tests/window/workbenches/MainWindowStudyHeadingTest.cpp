#include "KeskTest.h"
#include "BodiesTestKit.h"

#include "studies/ResultPanel.h"
#include "studies/StudyPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/workbenches/ResultPanelFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

// A stress study solved on faces picked in the viewport is headed with those faces: the
// load's as well as the support's, as the stand-in's record names them.
class MainWindowStudyHeadingTest : public QObject {
  Q_OBJECT

 private slots:
  void theHeadingNamesThePickedFaces() {
    QTemporaryDir folder;
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(BodiesKit::OpenPart(window, folder,
                                QJsonObject{{"name", "block"},
                                            {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}}));
    QTRY_VERIFY_WITH_TIMEOUT(!window.subshapes.isEmpty(), 20000);
    StudyPanel* panel = window.study().studyPanel;
    QVERIFY(panel);
    QString why;
    // The -x side held and the +x side pushed down.
    window.viewport->SelectFaces({1});
    QVERIFY2(window.toolRows().CallService("OpenStudyFaceTask", {"restraint"}, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(panel->FacesOf("restraint").size() == 1, 20000);
    window.viewport->SelectFaces({2});
    QVERIFY2(window.toolRows().CallService("OpenStudyFaceTask", {"load"}, why), qPrintable(why));
    // The face itself, not the side the form names faces on until it is taken: a value
    // typed before then has no face to push on.
    QTRY_VERIFY_WITH_TIMEOUT(panel->FacesOf("load").size() == 1, 20000);
    // 200 N along -z, as the summary's force boxes set it.
    QVERIFY2(panel->SetForceValue(200, 6, false, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(panel->Measured(), 20000);
    QVERIFY2(panel->Start(why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(panel->OutcomeNow() != int(StudyPanel::Running), 120000);
    QCOMPARE(panel->OutcomeNow(), int(StudyPanel::Solved));
    const QString heading = window.resultPanels().resultPanel->ContextSaid();
    QCOMPARE(heading, QString("200 N at Face 2; fixed at Face 1"));
    QCOMPARE(window.viewport->legendContext, heading);
  }

  // Each face goes to the study once the part is a file. The second finds the part
  // unchanged since the first wrote it: nothing is written, nothing is said of that,
  // and the info line keeps what was taken through the status refresh.
  void takingAFaceSaysWhatWasTaken() {
    QTemporaryDir folder;
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(BodiesKit::OpenPart(
        window, folder,
        QJsonObject{{"name", "block"},
                    {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}}));
    QTRY_VERIFY_WITH_TIMEOUT(!window.subshapes.isEmpty(), 20000);
    StudyPanel* panel = window.study().studyPanel;
    QVERIFY(panel);
    QString why;
    window.viewport->SelectFaces({1});
    QVERIFY2(window.toolRows().CallService("OpenStudyFaceTask", {"restraint"}, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(panel->SpecNow().value("restraint").toObject().contains("faces"), 20000);
    QCOMPARE(window.lastMessage, QString("Fixed Support: Face 1 (Body 1)"));
    window.viewport->SelectFaces({2});
    QVERIFY2(window.toolRows().CallService("OpenStudyFaceTask", {"load"}, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(panel->SpecNow().value("load").toObject().contains("faces"), 20000);
    QCOMPARE(window.lastMessage, QString("Force: Face 2 (Body 1)"));
    window.voice().RefreshStatus();
    QCOMPARE(window.voice().infoLine->text(), QString("Force: Face 2 (Body 1)"));
  }
};

KESK_GL_TEST(MainWindowStudyHeadingTest)
#include "MainWindowStudyHeadingTest.moc"
