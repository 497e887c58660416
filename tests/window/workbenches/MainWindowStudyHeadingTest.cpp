#include "KeskTest.h"
#include "BodiesTestKit.h"
#include "../records/RecordTestKit.h"

#include "studies/ResultPanel.h"
#include "studies/StudyPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/workbenches/ResultPanelFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/OpenNowFamily.h"
#include "window/documents/RecordOpenersFamily.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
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
    QTRY_VERIFY_WITH_TIMEOUT(!window.subshapes.isEmpty(), 60000);
    StudyPanel* panel = window.study().studyPanel;
    QVERIFY(panel);
    QString why;
    // The -x side held and the +x side pushed down.
    window.viewport->SelectFaces({1});
    QVERIFY2(window.toolRows().CallService("OpenStudyFaceTask", {"restraint"}, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(panel->FacesOf("restraint").size() == 1, 60000);
    window.viewport->SelectFaces({2});
    QVERIFY2(window.toolRows().CallService("OpenStudyFaceTask", {"load"}, why), qPrintable(why));
    // The face itself, not the side the form names faces on until it is taken: a value
    // typed before then has no face to push on.
    QTRY_VERIFY_WITH_TIMEOUT(panel->FacesOf("load").size() == 1, 60000);
    // 200 N along -z, as the summary's force boxes set it.
    QVERIFY2(panel->SetForceValue(200, 6, false, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(panel->Measured(), 60000);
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
    QTRY_VERIFY_WITH_TIMEOUT(!window.subshapes.isEmpty(), 60000);
    StudyPanel* panel = window.study().studyPanel;
    QVERIFY(panel);
    QString why;
    window.viewport->SelectFaces({1});
    QVERIFY2(window.toolRows().CallService("OpenStudyFaceTask", {"restraint"}, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(panel->SpecNow().value("restraint").toObject().contains("faces"), 60000);
    QCOMPARE(window.lastMessage, QString("Fixed Support: Face 1 (Body 1)"));
    window.viewport->SelectFaces({2});
    QVERIFY2(window.toolRows().CallService("OpenStudyFaceTask", {"load"}, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(panel->SpecNow().value("load").toObject().contains("faces"), 60000);
    QCOMPARE(window.lastMessage, QString("Force: Face 2 (Body 1)"));
    window.voice().RefreshStatus();
    QCOMPARE(window.voice().infoLine->text(), QString("Force: Face 2 (Body 1)"));
  }

  // A result's tab is no set-up to fill in: its study summary says what the result was
  // solved with, the load a force or a pressure, and offers no face to add nor value to
  // type; the part's own tab, in front again, is its set-up once more.
  void AResultsTabSaysWhatItWasSolvedWith_data() {
    QTest::addColumn<QJsonObject>("load");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("force") << QJsonObject{{"askedForceN", QJsonArray{0, 0, -1000}}}
                           << QStringList{"Material\tas solved: Aluminium 6061-T6",
                                          "Fixed Support\tas solved: Fixed: 93 nodes",
                                          "Force\tas solved: Force: 1000 N",
                                          "Pressure\tnot used: The study has a force"};
    QTest::newRow("pressure") << RecordTestKit::Fixture(QStringLiteral("study/full.cadstress.json"))
                                     .value(QStringLiteral("load"))
                                     .toObject()
                              << QStringList{"Material\tas solved: Aluminium 6061-T6",
                                             "Fixed Support\tas solved: Fixed: 93 nodes",
                                             "Force\tnot used: The study has a pressure",
                                             "Pressure\tas solved: 1.5 MPa"};
  }
  void AResultsTabSaysWhatItWasSolvedWith() {
    QFETCH(QJsonObject, load);
    QFETCH(QStringList, said);
    QTemporaryDir dir;
    QJsonObject object = RecordTestKit::Fixture(QStringLiteral("study/minimal.cadstress.json"));
    QJsonArray materials = object.value(QStringLiteral("materials")).toArray();
    QJsonObject body = materials.at(0).toObject();
    QJsonObject card = body.value(QStringLiteral("material")).toObject();
    card.insert(QStringLiteral("name"), QStringLiteral("Aluminium 6061-T6"));
    body.insert(QStringLiteral("material"), card);
    materials.replace(0, body);
    object.insert(QStringLiteral("materials"), materials);
    object.insert(QStringLiteral("restraint"), QJsonObject{{"nodeCount", 93}});
    object.insert(QStringLiteral("load"), load);
    const QString path = dir.filePath(QStringLiteral("bracket.cadstress.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(object).toJson());
    file.close();
    // Shown, under the Strength workspace, as a person sees the study panel follow the tabs.
    MainWindow w;
    w.nobodyHere = true;
    w.resize(1600, 1000);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.workspacesSide().SetWorkspace(QStringLiteral("Strength"));
    w.projectRoot = dir.path();
    QVERIFY(w.docs().BeginDocument("part", "bracket", dir.filePath("bracket.stl")));
    w.openNow().NoteWhatIsOpen(dir.filePath("bracket.step"), QString());
    w.openers().OpenStudyRecordFile(path);
    QCOMPARE(w.docs().CurrentDocument(), 2);
    StudyPanel* panel = w.study().studyPanel;
    QVERIFY(panel);
    QCOMPARE(panel->SetupSaid(), said);
    const QWidget* setup = panel->findChild<QWidget*>(QStringLiteral("study-setup-fixed"));
    QVERIFY(setup);
    // Nothing in the summary is there to press, choose or type in.
    const QWidget* summary = setup->parentWidget();
    for (const QWidget* control : summary->findChildren<QWidget*>()) {
      const QString hand = control->property("handId").toString();
      QVERIFY2(hand.isEmpty() || !control->isVisibleTo(summary), qPrintable(hand));
    }
    for (const QLabel* line : summary->findChildren<QLabel*>())
      QVERIFY2(!line->isVisibleTo(summary) || line->text() != QStringLiteral("Select a face first."), "asks for a face");

    QString why;
    QVERIFY2(w.docs().SwitchToDocument(1, why), qPrintable(why));
    QVERIFY2(!panel->SetupSaid().join('\n').contains(QStringLiteral("as solved")),
             qPrintable(panel->SetupSaid().join('\n')));
    QVERIFY2(w.docs().SwitchToDocument(2, why), qPrintable(why));
    QCOMPARE(panel->SetupSaid(), said);
  }
};

KESK_GL_TEST(MainWindowStudyHeadingTest)
#include "MainWindowStudyHeadingTest.moc"
