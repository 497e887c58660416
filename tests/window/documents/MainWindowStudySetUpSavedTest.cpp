// A change to a study's set-up is the project's change as any other: it marks the
// project unsaved, a save keeps it, and the window opened again shows it and leaves the
// study's file as it was kept, for a part of one's own and for the shipped sample.

#include "KeskTest.h"

#include "DocumentsTestKit.h"

#include "common/Samples.h"
#include "engine/EngineInternal.h"
#include "studies/StudyPanel.h"
#include "studies/StudyStepsView.h"
#include "studies/ThermalPanel.h"
#include "window/MainWindow.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/documents/DocumentTabs.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/DocumentTabs.h"
#include "window/documents/ProjectFamily.h"
#include "window/menus/MenuBarFamily.h"
#include "window/documents/SamplesFamily.h"
#include "viewport/ViewportWidget.h"
#include "window/workbenches/RunsFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

QDoubleSpinBox* SetUpForceBox(StudyPanel& panel) {
  for (QDoubleSpinBox* box : panel.findChildren<QDoubleSpinBox*>())
    if (box->property("handId").toString() == "study.force-value") return box;
  return nullptr;
}

// The force along x that the study file beside the part holds; -1 when it holds none.
double SetUpForceKept(const QString& file) {
  QFile kept(file);
  if (!kept.open(QIODevice::ReadOnly)) return -1;
  const QJsonArray force =
      QJsonDocument::fromJson(kept.readAll()).object().value("load").toObject().value("forceN").toArray();
  if (force.size() != 3) return -1;
  // The push is into the face, whichever way it faces.
  return std::hypot(force.at(0).toDouble(), force.at(1).toDouble(), force.at(2).toDouble());
}

template <typename Box>
Box* SetUpChoice(QWidget& within, const QString& handId) {
  for (Box* box : within.findChildren<Box*>())
    if (box->property("handId").toString() == handId) return box;
  return nullptr;
}

// The first load case's force, x, y and z, as its rows read.
QList<double> CaseOneForce(QWidget& panel) {
  QList<double> force;
  for (const char* axis : {"x", "y", "z"})
    force << SetUpChoice<QDoubleSpinBox>(panel, QStringLiteral("study.case-1.f%1").arg(axis))->value();
  return force;
}

// The cards a study file beside the part gives its bodies, in order.
QStringList BodyCardsKept(const QString& file) {
  QFile kept(file);
  if (!kept.open(QIODevice::ReadOnly)) return {"(no file)"};
  QStringList cards;
  for (const QJsonValue& body : QJsonDocument::fromJson(kept.readAll()).object().value("materials").toArray())
    cards << body.toObject().value("material").toObject().value("name").toString();
  return cards;
}

// Answers the question about unsaved work with Save whenever it is asked.
void AnswerSaveWhenAsked(QTimer& answer, QWidget& window) {
  QObject::connect(&answer, &QTimer::timeout, &window, [] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(top);
      if (box && box->isVisible() && box->objectName() == QLatin1String("UnsavedWorkBox"))
        box->button(QMessageBox::Save)->click();
    }
  });
  answer.start(100);
}

const QStringList kBothInAluminium{"Solid1\tAluminium-6061-T6", "Solid2\tAluminium-6061-T6"};

// The bodies and their cards as a panel lists them, without the points inside.
template <typename Panel>
QStringList BodyCardsShown(const Panel& panel) {
  QStringList shown;
  for (const QString& line : panel.BodiesSaid()) shown << line.section('\t', 0, 1);
  return shown;
}

}  // namespace

class MainWindowStudySetUpSavedTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { DocumentsTestKit::UseShippedSamples(); }
  void cleanup() { DocumentsTestKit::ForgetShippedSamples(); }

  // A plate of one's own set up in steel, held and pushed with 500 N, and saved; then
  // the force changed. The title's mark comes on, as for any change; a save takes it off
  // and the file holds the new force, and the force set back takes it off as well.
  void aForceChangedMarksTheProject_data() {
    QTest::addColumn<bool>("save");
    QTest::newRow("saved") << true;
    QTest::newRow("set back") << false;
  }
  void aForceChangedMarksTheProject() {
    QFETCH(bool, save);
    QTemporaryDir root;
    const QString folder = root.filePath("Bench");
    QVERIFY(QDir().mkpath(folder));
    const QString projectFile = QDir(folder).filePath("bench.keskproj.json");
    const QString studyFile = QDir(folder).filePath("plate.study.json");
    MainWindow w;
    DocumentsTestKit::ShowPlateOnProject(w, folder);
    if (QTest::currentTestFailed()) return;
    w.workspacesSide().SetWorkspace("Strength");
    StudyPanel* panel = w.study().studyPanel;
    QVERIFY(panel);
    DocumentsTestKit::HoldAndPushBox(w, *panel);
    if (QTest::currentTestFailed()) return;
    panel->MaterialForBody(0, "Steel-S235");
    QDoubleSpinBox* force = SetUpForceBox(*panel);
    QVERIFY(force);
    force->setValue(500);
    QString why;
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
    QVERIFY(DocumentsTestKit::SavedWhole(w, projectFile));
    QTRY_VERIFY_WITH_TIMEOUT(!w.isWindowModified(), 60000);
    QCOMPARE(SetUpForceKept(studyFile), 500.0);

    force->setValue(3000);
    QTRY_COMPARE_WITH_TIMEOUT(SetUpForceKept(studyFile), 3000.0, 60000);
    QVERIFY(w.isWindowModified());
    QVERIFY(w.project().unsaved);
    if (save) {
      QVERIFY(DocumentsTestKit::SavedWhole(w, projectFile));
      QCOMPARE(SetUpForceKept(studyFile), 3000.0);
    } else {
      force->setValue(500);
      QTRY_COMPARE_WITH_TIMEOUT(SetUpForceKept(studyFile), 500.0, 60000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!w.isWindowModified(), 60000);
    QVERIFY(!w.project().unsaved);
  }

  // The plate pushed on its +x face, whose push normal to it is along -x: a force chosen
  // along -X gives the vector "Normal to face" gives. Saved (solved first, or not) and
  // opened again in a window started anew, each set-up reads as it was chosen, its
  // element order too, and nothing in the project is marked changed.
  void theChoicesComeBackAsChosen_data() {
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("reversed");
    QTest::addColumn<int>("order");
    QTest::addColumn<bool>("solved");
    QTest::addColumn<bool>("meshedFirst");
    QTest::addColumn<QString>("shown");
    // How the project is saved: 0 by the save the tests share, 1 by File > Save (Ctrl+S),
    // 2 by Save in the question leaving the window asks.
    QTest::addColumn<int>("road");
    QTest::newRow("-X, square to the face") << 2 << false << 0 << false << false << "-X" << 0;
    QTest::newRow("+X, square to the face") << 1 << false << 1 << false << false << "+X" << 0;
    QTest::newRow("normal to the face") << 0 << false << 1 << false << false << "Normal to face" << 0;
    QTest::newRow("normal, reversed") << 0 << true << 0 << false << false << "Normal to face" << 0;
    QTest::newRow("-Z, along the face") << 6 << false << 1 << false << false << "-Z" << 0;
    QTest::newRow("-X, solved") << 2 << false << 0 << true << false << "-X" << 0;
    QTest::newRow("normal, solved") << 0 << false << 1 << true << false << "Normal to face" << 0;
    QTest::newRow("-X, meshed and solved") << 2 << false << 0 << true << true << "-X" << 0;
    QTest::newRow("-X, meshed and solved, File > Save") << 2 << false << 0 << true << true << "-X" << 1;
    QTest::newRow("-X, meshed and solved, Save on leaving") << 2 << false << 0 << true << true << "-X" << 2;
  }
  void theChoicesComeBackAsChosen() {
    QFETCH(int, direction);
    QFETCH(bool, reversed);
    QFETCH(int, order);
    QFETCH(bool, solved);
    QFETCH(bool, meshedFirst);
    QFETCH(QString, shown);
    QFETCH(int, road);
    QTemporaryDir root;
    const QString folder = root.filePath("Bench");
    QVERIFY(QDir().mkpath(folder));
    const QString projectFile = QDir(folder).filePath("bench.keskproj.json");
    {
      MainWindow w;
      DocumentsTestKit::ShowPlateOnProject(w, folder);
      if (QTest::currentTestFailed()) return;
      w.workspacesSide().SetWorkspace("Strength");
      StudyPanel* panel = w.study().studyPanel;
      QVERIFY(panel);
      DocumentsTestKit::HoldAndPushBox(w, *panel);
      if (QTest::currentTestFailed()) return;
      panel->MaterialForBody(0, "Steel-S235");
      QString why;
      if (road != 0) {
        // Saved first with another force normal to the face: only the road under test
        // saves the choice made after.
        QVERIFY2(panel->SetForceValue(400, 0, false, why), qPrintable(why));
        QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
        QVERIFY(DocumentsTestKit::SavedWhole(w, projectFile));
      }
      QVERIFY2(panel->SetForceValue(500, direction, reversed, why), qPrintable(why));
      auto* orderBox = SetUpChoice<QComboBox>(*panel, "study.element-order");
      QVERIFY(orderBox);
      orderBox->setCurrentIndex(order);
      if (meshedFirst) {
        QVERIFY2(panel->StartMesh(why), qPrintable(why));
        // The run ends before its record is read: the wait is for the record, or a reason.
        QTRY_VERIFY_WITH_TIMEOUT(!panel->Meshing() && (panel->MeshOfThePart() || !panel->MeshWhy().isEmpty()),
                                 120000);
        QVERIFY2(panel->MeshOfThePart(), qPrintable(panel->MeshWhy()));
      }
      if (solved) {
        QVERIFY2(QTest::qWaitFor([&] { return panel->Start(why); }, 30000), qPrintable(why));
        QTRY_VERIFY_WITH_TIMEOUT(panel->OutcomeNow() != StudyPanel::Running, 120000);
        QVERIFY2(panel->OutcomeNow() == StudyPanel::Solved, qPrintable(panel->OutcomeText()));
      }
      QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
      if (road == 0) {
        QVERIFY(DocumentsTestKit::SavedWhole(w, projectFile));
      } else if (road == 1) {
        w.projectLife().SaveProjectDialog();
        QTRY_VERIFY_WITH_TIMEOUT(!w.isWindowModified() && !w.project().unsaved, 60000);
      } else if (road == 2) {
        QTimer answer;
        connect(&answer, &QTimer::timeout, &w, [] {
          if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            if (QAbstractButton* save = box->button(QMessageBox::Save)) save->click();
        });
        answer.start(10);
        // A person answers the question this time.
        w.nobodyHere = false;
        w.close();
        QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 60000);
      }
    }
    const QString studyFile = QDir(folder).filePath("plate.study.json");
    QFile savedStudy(studyFile);
    QVERIFY(savedStudy.open(QIODevice::ReadOnly));
    const QByteArray studySaved = savedStudy.readAll();
    savedStudy.close();
    MainWindow again;
    QString why;
    QVERIFY2(DocumentsTestKit::ReopenInFreshWindow(again, projectFile, "Strength", why), qPrintable(why));
    StudyPanel* panel = again.study().studyPanel;
    QVERIFY(panel);
    // The reopened study reads its mesh and result back before its faces are listed: on a
    // loaded machine under the sanitizer that has taken over a minute.
    QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->Carrying() && !panel->RestoringSetup() &&
                                 panel->FacesOf("load").size() == 1,
                             180000);
    auto* directionBox = SetUpChoice<QComboBox>(again, "study.force-direction");
    auto* reverseBox = SetUpChoice<QCheckBox>(again, "study.force-reverse");
    auto* orderBox = SetUpChoice<QComboBox>(*panel, "study.element-order");
    QVERIFY(directionBox && reverseBox && orderBox);
    QTRY_COMPARE_WITH_TIMEOUT(directionBox->currentText(), shown, 60000);
    QCOMPARE(reverseBox->isChecked(), reversed);
    QCOMPARE(orderBox->currentIndex(), order);
    QCOMPARE(SetUpForceBox(*panel) ? SetUpForceBox(*panel)->value() : -1.0, 500.0);
    if (solved) QTRY_COMPARE_WITH_TIMEOUT(panel->OutcomeNow(), int(StudyPanel::Solved), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(again.docs().CanLeaveDocument(why), 60000);
    QVERIFY(!again.isWindowModified());
    QVERIFY(!again.project().unsaved);
    QCOMPARE(again.project().SetUpsChanged().keys(), QStringList());
    QFile studyNow(studyFile);
    QVERIFY(studyNow.open(QIODevice::ReadOnly));
    QCOMPARE(studyNow.readAll(), studySaved);
  }

  // A part of two bodies, each given aluminium in the stress study and in the thermal
  // study, then saved: by File > Save, by Save in the question leaving the window asks,
  // by Save in the question opening the sample asks, and the project opened again after
  // it, or by Save As of a project never saved, whose folder goes under the new name.
  // Each study file names both bodies' cards, the panels show them (also when they list
  // the bodies anew, after another part was in front), and a window started anew reads
  // them back with nothing marked changed.
  void theBodiesCardsAreKept_data() {
    QTest::addColumn<int>("road");  // 0 File > Save, 1 Save on leaving, 2 Save before the sample, 3 Save As
    QTest::newRow("File > Save") << 0;
    QTest::newRow("Save on leaving") << 1;
    QTest::newRow("Save before the sample, and back") << 2;
    QTest::newRow("Save As of an untitled project, another part, and back") << 3;
  }
  void theBodiesCardsAreKept() {
    QFETCH(int, road);
    QTemporaryDir root;
    const QString folder = root.filePath("Bench");
    QVERIFY(QDir().mkpath(folder));
    const QString projectFile = QDir(folder).filePath("bench.keskproj.json");
    const QString stressFile = QDir(folder).filePath("pair.study.json");
    const QString heatFile = QDir(folder).filePath("pair.thermalstudy.json");
    const QString card = "Aluminium-6061-T6";
    // The thermal panel's bodies listed; a study panel studies what is open only while
    // its workspace is in front.
    const auto panelsListed = [](MainWindow& w) {
      ThermalPanel* heat = w.study().thermalPanel.Get();
      return heat && heat->BodiesListed() == 2 && heat->LibraryAnswered() && heat->Measured() &&
             !heat->RestoringSetup() && !heat->ReadingCard();
    };
    // Saved as Bench, the untitled project's folder becomes Bench.
    const QString start = road == 3 ? root.filePath("Untitled") : folder;
    if (road == 3) QVERIFY(QDir().rmdir(folder) && QDir().mkpath(start));
    {
      MainWindow w;
      QVERIFY(DocumentsTestKit::ShowOnProject(w, start));
      w.FitToScreen();
      QString why;
      // Two boxes apart: two loose bodies of one part.
      QVERIFY2(DocumentsTestKit::DrawBoxPart(w, start, "pair", why), qPrintable(why));
      QVERIFY2(w.bodies().PlaceBody(QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 20, 8}},
                                                {"atMm", QJsonArray{150, 0, 0}}},
                                    why),
               qPrintable(why));
      QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive && DocumentsTestKit::BoxFace(w, 0, 0, 1) > 0, 90000);
      // Saved once with no study, so that every road saves to the project's own file.
      QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
      if (road != 3) QVERIFY(DocumentsTestKit::SavedWhole(w, projectFile));
      w.workspacesSide().SetWorkspace("Strength");
      StudyPanel* stress = w.study().studyPanel;
      QVERIFY(stress);
      QTRY_VERIFY2_WITH_TIMEOUT(stress->BodiesListed() == 2 && stress->LibraryAnswered(), qPrintable(stress->SubjectPath() + ": " + stress->CannotWhy()), 90000);
      stress->MaterialForBody(0, card);
      stress->MaterialForBody(1, card);
      QCOMPARE(BodyCardsShown(*stress), kBothInAluminium);
      w.workspacesSide().SetWorkspace("Thermal");
      ThermalPanel* heat = w.study().thermalPanel.Get();
      QVERIFY(heat);
      QTRY_VERIFY_WITH_TIMEOUT(panelsListed(w), 90000);
      QVERIFY2(heat->SetBodyMaterial("Solid1", card, why), qPrintable(why));
      QVERIFY2(heat->SetBodyMaterial("Solid2", card, why), qPrintable(why));
      KeskTest::WithHandId<QDoubleSpinBox>(heat, "thermal.power")->setValue(10);
      QTRY_VERIFY_WITH_TIMEOUT(!heat->ReadingCard() && w.docs().CanLeaveDocument(why), 60000);
      QCOMPARE(BodyCardsShown(*heat), kBothInAluminium);
      QTimer answer;
      if (road == 0) {
        w.projectLife().SaveProjectDialog();
        QTRY_VERIFY_WITH_TIMEOUT(!w.isWindowModified() && !w.project().unsaved, 60000);
      } else if (road == 3) {
        QVERIFY(DocumentsTestKit::SavedWhole(w, projectFile));
        QTRY_COMPARE_WITH_TIMEOUT(QDir::cleanPath(w.projectRoot), QDir::cleanPath(folder), 60000);
        QVERIFY(!QFileInfo::exists(start));
        // Another part in front, studied in each workspace, and the pair again: both
        // studies list its bodies anew, in the folder they are in now.
        QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
        const int pairTab = w.docs().CurrentDocument();
        const QString pair = QDir(folder).filePath("pair.step");
        QVERIFY2(DocumentsTestKit::DrawBoxPart(w, folder, "other", why), qPrintable(why));
        QTRY_VERIFY_WITH_TIMEOUT(DocumentsTestKit::BoxPartOpen(w) && w.docs().CurrentDocument() != pairTab, 90000);
        for (const char* workspace : {"Strength", "Thermal"}) {
          w.workspacesSide().SetWorkspace(workspace);
          QTRY_VERIFY_WITH_TIMEOUT(stress->SubjectPath().endsWith("other.step") && stress->Measured(), 90000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(heat->SubjectPath().endsWith("other.step") && heat->Measured(), 90000);
        QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
        QVERIFY2(w.docs().SwitchToDocument(pairTab, why), qPrintable(why));
        QTRY_VERIFY_WITH_TIMEOUT(heat->SubjectPath() == pair && panelsListed(w), 90000);
        QTRY_COMPARE_WITH_TIMEOUT(BodyCardsShown(*heat), kBothInAluminium, 60000);
        w.workspacesSide().SetWorkspace("Strength");
        QTRY_VERIFY_WITH_TIMEOUT(stress->SubjectPath() == pair && stress->BodiesListed() == 2 && !stress->RestoringSetup(),
                                 90000);
        QTRY_COMPARE_WITH_TIMEOUT(BodyCardsShown(*stress), kBothInAluminium, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
        QVERIFY2(!stress->CannotWhy().contains("has no material"), qPrintable(stress->CannotWhy()));
        // The pair's set-ups are as saved; the other part's are new.
        const QStringList changed = w.project().SetUpsChanged().keys();
        QVERIFY2(!changed.contains(stressFile) && !changed.contains(heatFile), qPrintable(changed.join(", ")));
      } else if (road == 1) {
        // A person answers the question this time.
        w.nobodyHere = false;
        DocumentsTestKit::QuitAnsweringSave(w);
        if (QTest::currentTestFailed()) return;
      } else {
        // A person answers the question this time; the sample opened and looked at asks
        // nothing on the way back.
        w.nobodyHere = false;
        AnswerSaveWhenAsked(answer, w);
        w.samples().OpenSample("con-rod");
        QTRY_VERIFY_WITH_TIMEOUT(w.openPath.endsWith("con-rod.step") && !w.samples().sampleRunning, 120000);
        answer.stop();
        w.nobodyHere = true;
        // The sample's part is still being studied a while after its folder is read.
        QTRY_VERIFY2_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), qPrintable(why), 120000);
        w.projectLife().LoadProject(folder);
        QTRY_COMPARE_WITH_TIMEOUT(QDir::cleanPath(w.projectRoot), QDir::cleanPath(folder), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(DocumentsTestKit::DocumentNames(w), QStringList{"pair"}, 60000);
        if (!w.docs().DocumentInFront()) QVERIFY2(w.docs().SwitchToDocument(1, why), qPrintable(why));
        // Both studies have the pair's bodies back with their cards, in the window that
        // saved them. The sample left Strength in front: Thermal studies the pair once it
        // is put in front, and lists no body of the project left before that.
        QCOMPARE(heat->BodiesListed(), 0);
        w.workspacesSide().SetWorkspace("Thermal");
        QTRY_VERIFY_WITH_TIMEOUT(panelsListed(w) && w.docs().CanLeaveDocument(why), 120000);
        QTRY_COMPARE_WITH_TIMEOUT(BodyCardsShown(*heat), kBothInAluminium, 60000);
        w.workspacesSide().SetWorkspace("Strength");
        QTRY_VERIFY_WITH_TIMEOUT(stress->SubjectPath().endsWith("pair.step") && stress->BodiesListed() == 2, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(BodyCardsShown(*stress), kBothInAluminium, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
        QVERIFY2(!stress->CannotWhy().contains("has no material"), qPrintable(stress->CannotWhy()));
        QCOMPARE(w.project().SetUpsChanged().keys(), QStringList());
      }
    }
    QCOMPARE(BodyCardsKept(stressFile), QStringList({card, card}));
    QCOMPARE(BodyCardsKept(heatFile), QStringList({card, card}));

    MainWindow again;
    QString why;
    QVERIFY2(DocumentsTestKit::ReopenInFreshWindow(again, projectFile, "Thermal", why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(panelsListed(again), 120000);
    QTRY_COMPARE_WITH_TIMEOUT(BodyCardsShown(*again.study().thermalPanel.Get()), kBothInAluminium, 60000);
    again.workspacesSide().SetWorkspace("Strength");
    StudyPanel* stress = again.study().studyPanel;
    QTRY_VERIFY_WITH_TIMEOUT(stress->BodiesListed() == 2 && !stress->RestoringSetup(), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(BodyCardsShown(*stress), kBothInAluminium, 60000);
    QVERIFY2(!stress->CannotWhy().contains("has no material"), qPrintable(stress->CannotWhy()));
    QTRY_VERIFY_WITH_TIMEOUT(again.docs().CanLeaveDocument(why), 60000);
    QVERIFY(!again.project().unsaved);
    QCOMPARE(again.project().SetUpsChanged().keys(), QStringList());
    QCOMPARE(BodyCardsKept(stressFile), QStringList({card, card}));
    QCOMPARE(BodyCardsKept(heatFile), QStringList({card, card}));
  }

  // The plate heated and solved, then its heat put in changed or not, and saved: opened
  // again in a window started anew, the result read back is out of date exactly when its
  // set-up was changed after its solve, as it was before the window closed.
  void aHeatResultOfAnEarlierSetUpStaysOutOfDate_data() {
    QTest::addColumn<bool>("changed");
    QTest::newRow("heat changed after the solve") << true;
    QTest::newRow("as solved") << false;
  }
  void aHeatResultOfAnEarlierSetUpStaysOutOfDate() {
    QFETCH(bool, changed);
    QTemporaryDir root;
    const QString folder = root.filePath("Bench");
    QVERIFY(QDir().mkpath(folder));
    const QString projectFile = QDir(folder).filePath("bench.keskproj.json");
    {
      MainWindow w;
      DocumentsTestKit::ShowPlateOnProject(w, folder);
      if (QTest::currentTestFailed()) return;
      DocumentsTestKit::SolvePlateHeatWarm(w);
      if (QTest::currentTestFailed()) return;
      ThermalPanel* heat = w.study().thermalPanel.Get();
      if (changed) {
        KeskTest::WithHandId<QDoubleSpinBox>(heat, "thermal.power")->setValue(20);
        QTRY_VERIFY_WITH_TIMEOUT(heat->StepsView()->OutOfDate(), 60000);
      }
      QString why;
      QTRY_VERIFY_WITH_TIMEOUT(!heat->ReadingCard() && w.docs().CanLeaveDocument(why), 60000);
      QCOMPARE(heat->StepsView()->OutOfDate(), changed);
      QVERIFY(DocumentsTestKit::SavedWhole(w, projectFile));
    }
    MainWindow again;
    QString why;
    QVERIFY2(DocumentsTestKit::ReopenInFreshWindow(again, projectFile, "Thermal", why), qPrintable(why));
    ThermalPanel* heat = again.study().thermalPanel.Get();
    QVERIFY(heat);
    QTRY_VERIFY_WITH_TIMEOUT(heat->Measured() && heat->LibraryAnswered() && !heat->RestoringSetup() &&
                                 !heat->ReadingCard() && heat->OutcomeNow() == ThermalPanel::Solved,
                             120000);
    QTRY_VERIFY_WITH_TIMEOUT(again.docs().CanLeaveDocument(why), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(heat->StepsView()->OutOfDate(), changed, 60000);
    QCOMPARE(KeskTest::WithHandId<QDoubleSpinBox>(heat, "thermal.power")->value(), changed ? 20.0 : 10.0);
  }

  // A study last written when the part had another shape (its faces' tokens give other
  // figures) and saved so: opened again, its faces are found again on the part as it
  // stands and the file says so, but the project is as it was saved, with nothing marked
  // and the force's axis as chosen.
  void aStudyOfAnEarlierShapeOpensUnmarked() {
    QTemporaryDir root;
    const QString folder = root.filePath("Bench");
    QVERIFY(QDir().mkpath(folder));
    const QString projectFile = QDir(folder).filePath("bench.keskproj.json");
    const QString studyFile = QDir(folder).filePath("plate.study.json");
    {
      MainWindow w;
      DocumentsTestKit::ShowPlateOnProject(w, folder);
      if (QTest::currentTestFailed()) return;
      w.workspacesSide().SetWorkspace("Strength");
      StudyPanel* panel = w.study().studyPanel;
      QVERIFY(panel);
      DocumentsTestKit::HoldAndPushBox(w, *panel);
      if (QTest::currentTestFailed()) return;
      panel->MaterialForBody(0, "Steel-S235");
      QString why;
      QVERIFY2(panel->SetForceValue(500, 2, false, why), qPrintable(why));
      QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
      QVERIFY(DocumentsTestKit::SavedWhole(w, projectFile));
      w.workspacesSide().SetWorkspace("Model");
    }
    // Each face as the part named it when it was twice the size across that face.
    QFile study(studyFile);
    QVERIFY(study.open(QIODevice::ReadOnly));
    QJsonObject spec = QJsonDocument::fromJson(study.readAll()).object();
    study.close();
    QStringList earlier;
    for (const char* role : {"restraint", "load"}) {
      QJsonObject block = spec.value(role).toObject();
      QStringList token = block.value("faces").toArray().at(0).toString().split(':');
      QCOMPARE(token.size(), 7);
      token[2] = QString::number(token[2].toDouble() * 2);
      earlier << token.join(':');
      block.insert("faces", QJsonArray{earlier.last()});
      spec.insert(role, block);
    }
    QVERIFY(study.open(QIODevice::WriteOnly | QIODevice::Truncate));
    study.write(QJsonDocument(spec).toJson());
    study.close();

    MainWindow again;
    const auto modelAgain = qScopeGuard([&again] { again.workspacesSide().SetWorkspace("Model"); });
    QString why;
    QVERIFY2(DocumentsTestKit::ReopenInFreshWindow(again, projectFile, "Strength", why), qPrintable(why));
    StudyPanel* panel = again.study().studyPanel;
    QVERIFY(panel);
    QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->Carrying() && !panel->RestoringSetup() &&
                                 panel->FacesOf("load").size() == 1,
                             60000);
    QTRY_VERIFY_WITH_TIMEOUT(again.docs().CanLeaveDocument(why), 60000);
    // The file names the faces as the part stands now.
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(studyFile) || ![&] {
      QFile now(studyFile);
      return now.open(QIODevice::ReadOnly) && now.readAll().contains(earlier.last().toUtf8());
    }(), 60000);
    QVERIFY(!again.isWindowModified());
    QVERIFY(!again.project().unsaved);
    QCOMPARE(again.project().SetUpsChanged().keys(), QStringList());
    auto* directionBox = SetUpChoice<QComboBox>(again, "study.force-direction");
    QVERIFY(directionBox);
    QCOMPARE(directionBox->currentText(), QString("-X"));
  }

  // The plate pushed normal to its +x face with 500 N and saved; then -X chosen, which
  // gives the engine the same vector. It is the person's change all the same: the tab
  // and the title are marked, and Save keeps the axis with the project where Undo takes
  // it back to the saved state.
  void anAxisAlongTheNormalIsAChange_data() {
    QTest::addColumn<bool>("save");
    QTest::newRow("saved") << true;
    QTest::newRow("undone") << false;
  }
  void anAxisAlongTheNormalIsAChange() {
    QFETCH(bool, save);
    QTemporaryDir root;
    const QString folder = root.filePath("Bench");
    QVERIFY(QDir().mkpath(folder));
    const QString projectFile = QDir(folder).filePath("bench.keskproj.json");
    const QString studyFile = QDir(folder).filePath("plate.study.json");
    MainWindow w;
    DocumentsTestKit::ShowPlateOnProject(w, folder);
    if (QTest::currentTestFailed()) return;
    w.workspacesSide().SetWorkspace("Strength");
    StudyPanel* panel = w.study().studyPanel;
    QVERIFY(panel);
    DocumentsTestKit::HoldAndPushBox(w, *panel);
    if (QTest::currentTestFailed()) return;
    panel->MaterialForBody(0, "Steel-S235");
    SetUpForceBox(*panel)->setValue(500);
    QString why;
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
    QVERIFY(DocumentsTestKit::SavedWhole(w, projectFile));
    QTRY_VERIFY_WITH_TIMEOUT(!w.isWindowModified(), 60000);
    QFile spec(studyFile);
    QVERIFY(spec.open(QIODevice::ReadOnly));
    const QByteArray specSaved = spec.readAll();
    spec.close();
    const auto tabUnsaved = [&w] { return w.docs().documentTabs->Unsaved(w.docs().CurrentDocument()); };
    QVERIFY(!tabUnsaved());

    auto* directionBox = SetUpChoice<QComboBox>(*panel, "study.force-direction");
    QVERIFY(directionBox);
    directionBox->setCurrentIndex(directionBox->findText("-X"));
    QCOMPARE(directionBox->currentText(), "-X");
    QTRY_VERIFY_WITH_TIMEOUT(w.isWindowModified(), 60000);
    QVERIFY(w.project().unsaved);
    QVERIFY(tabUnsaved());
    // The engine's file is as it was.
    QVERIFY(spec.open(QIODevice::ReadOnly));
    QCOMPARE(spec.readAll(), specSaved);
    spec.close();
    if (save) {
      QVERIFY(DocumentsTestKit::SavedWhole(w, projectFile));
      QFile kept(projectFile);
      QVERIFY(kept.open(QIODevice::ReadOnly));
      const QJsonObject studies = QJsonDocument::fromJson(kept.readAll()).object().value("studies").toObject();
      QCOMPARE(studies.size(), 1);
      QCOMPARE(studies.begin()->toObject().value("forceDirection").toString(), "-X");
    } else {
      // The step names the axis chosen, not the force it left as it was.
      QCOMPARE(w.bar().undoAction->text(), "Undo Force direction -X");
      w.bar().undoAction->trigger();
      QTRY_COMPARE_WITH_TIMEOUT(directionBox->currentText(), "Normal to face", 60000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!w.isWindowModified(), 60000);
    QVERIFY(!w.project().unsaved);
    QVERIFY(!tabUnsaved());
  }

  // The plate held on its -x face and pushed on its +x face, each either chosen as a side
  // on its chooser or picked in the view (the same one face either way). Saved and opened
  // again in a window started anew, each reads as it was chosen: a side as its side, a
  // pick as "Selected face", in the choosers and in the steps' rows.
  void theStressSidesComeBackAsChosen_data() {
    QTest::addColumn<bool>("heldOnSide");
    QTest::addColumn<bool>("pushedOnSide");
    QTest::newRow("held on a side, pushed picked") << true << false;
    QTest::newRow("held picked, pushed on a side") << false << true;
    QTest::newRow("both on sides") << true << true;
  }
  void theStressSidesComeBackAsChosen() {
    QFETCH(bool, heldOnSide);
    QFETCH(bool, pushedOnSide);
    QTemporaryDir root;
    const QString folder = root.filePath("Bench");
    QVERIFY(QDir().mkpath(folder));
    const QString projectFile = QDir(folder).filePath("bench.keskproj.json");
    QStringList rows;
    QString heldSaid;
    QString pushedSaid;
    QString directionSaid;
    {
      MainWindow w;
      DocumentsTestKit::ShowPlateOnProject(w, folder);
      if (QTest::currentTestFailed()) return;
      w.workspacesSide().SetWorkspace("Strength");
      StudyPanel* panel = w.study().studyPanel;
      QVERIFY(panel);
      QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && panel->LibraryAnswered() && !panel->RestoringSetup(), 60000);
      panel->MaterialForBody(0, "Steel-S235");
      QString why;
      const bool onSide[2] = {heldOnSide, pushedOnSide};
      const char* const roles[2] = {"restraint", "load"};
      const char* const ids[2] = {"study.held-on", "study.pushed-on"};
      for (int r = 0; r < 2; ++r) {
        auto* on = KeskTest::WithHandId<QComboBox>(panel, ids[r]);
        QVERIFY(on && on->count() >= 6);
        if (onSide[r]) {
          // -x is the chooser's first side and +x its second.
          on->setCurrentIndex(r);
          emit on->activated(r);
        } else {
          w.viewport->SelectFaces({DocumentsTestKit::BoxFace(w, r == 0 ? -1 : 1, 0, 0)});
          QVERIFY2(w.study().TakeFaceIntoStudy(roles[r], why, "fixed"), qPrintable(why));
          QTRY_VERIFY_WITH_TIMEOUT(panel->FacesOf(roles[r]).size() == 1, 60000);
          QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->Carrying(), 60000);
        }
        QCOMPARE(on->currentText().startsWith("Selected face"), !onSide[r]);
      }
      SetUpForceBox(*panel)->setValue(500);
      QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
      QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->Carrying(), 60000);
      heldSaid = KeskTest::WithHandId<QComboBox>(panel, "study.held-on")->currentText();
      pushedSaid = KeskTest::WithHandId<QComboBox>(panel, "study.pushed-on")->currentText();
      rows = panel->StepsView()->TreeSaid();
      // The 500 N typed goes into the +x side, whichever way the side was chosen.
      QCOMPARE(CaseOneForce(*panel), QList<double>({-500, 0, 0}));
      directionSaid = SetUpChoice<QComboBox>(*panel, "study.force-direction")->currentText();
      QVERIFY(DocumentsTestKit::SavedWhole(w, projectFile));
    }
    MainWindow again;
    QString why;
    QVERIFY2(DocumentsTestKit::ReopenInFreshWindow(again, projectFile, "Strength", why), qPrintable(why));
    StudyPanel* panel = again.study().studyPanel;
    QVERIFY(panel);
    QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->Carrying() && !panel->RestoringSetup(), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(KeskTest::WithHandId<QComboBox>(panel, "study.held-on")->currentText(), heldSaid, 60000);
    QCOMPARE(KeskTest::WithHandId<QComboBox>(panel, "study.pushed-on")->currentText(), pushedSaid);
    QTRY_COMPARE_WITH_TIMEOUT(panel->StepsView()->TreeSaid(), rows, 60000);
    // The force box reads the force the case holds, as it was typed.
    QCOMPARE(CaseOneForce(*panel), QList<double>({-500, 0, 0}));
    QCOMPARE(SetUpForceBox(*panel)->value(), 500.0);
    QCOMPARE(SetUpChoice<QComboBox>(*panel, "study.force-direction")->currentText(), directionSaid);
  }

  // A heat set-up whose first boundary is a film and second a held temperature, saved
  // and opened again in a window started anew, has its boundaries in the order they were
  // set, not held one first; one set the other way round keeps its order too. Each
  // condition set on a side reads as that side again, not as a face picked. A first
  // boundary the person held at just what the panel fills in is theirs all the same: its
  // row reads without "Default: " after the reopen as before.
  void theHeatBoundariesComeBackInTheirOrder_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // The held boundary's temperature: 20 °C on the first side is what the panel fills in.
    QTest::addColumn<double>("heldAt");
    QTest::newRow("film, then held") << "film" << "hold" << 80.0;
    QTest::newRow("held, then film") << "hold" << "film" << 80.0;
    QTest::newRow("held as the panel fills it in, then film") << "hold" << "film" << 20.0;
  }
  void theHeatBoundariesComeBackInTheirOrder() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(double, heldAt);
    const QString kindOf[2] = {first == "film" ? "Convection" : "Temperature",
                               second == "film" ? "Convection" : "Temperature"};
    QTemporaryDir root;
    const QString folder = root.filePath("Bench");
    QVERIFY(QDir().mkpath(folder));
    const QString projectFile = QDir(folder).filePath("bench.keskproj.json");
    QStringList rows;
    {
      MainWindow w;
      DocumentsTestKit::ShowPlateOnProject(w, folder);
      if (QTest::currentTestFailed()) return;
      w.workspacesSide().SetWorkspace("Thermal");
      ThermalPanel* heat = w.study().thermalPanel.Get();
      QVERIFY(heat);
      QTRY_VERIFY_WITH_TIMEOUT(heat->Measured() && heat->LibraryAnswered() && !heat->RestoringSetup(), 60000);
      QString why;
      // Each boundary set on a side of its own as a person sets it: its kind, its side and
      // its figure.
      const QString roles[2] = {first, second};
      for (int b = 0; b < 2; ++b) {
        const QString id = QString("thermal.boundary-%1.").arg(b + 1);
        auto* kind = KeskTest::WithHandId<QComboBox>(heat, id + "kind");
        auto* on = KeskTest::WithHandId<QComboBox>(heat, id + "on");
        QVERIFY(kind && on && on->count() > 1);
        kind->setCurrentIndex(kind->findText(kindOf[b]));
        emit kind->activated(kind->currentIndex());
        on->setCurrentIndex(b);
        emit on->activated(b);
        auto* figure = KeskTest::WithHandId<QDoubleSpinBox>(heat, id + (roles[b] == "film" ? "film" : "held-at"));
        figure->setValue(roles[b] == "film" ? 25 : heldAt);
        emit figure->editingFinished();
        QCOMPARE(kind->currentText(), kindOf[b]);
      }
      // The heat put in on a side too, named by its side after the reopen as before.
      auto* powerOn = KeskTest::WithHandId<QComboBox>(heat, "thermal.power-on");
      QVERIFY(powerOn && powerOn->count() > 2);
      powerOn->setCurrentIndex(2);
      emit powerOn->activated(2);
      KeskTest::WithHandId<QDoubleSpinBox>(heat, "thermal.power")->setValue(5);
      QTRY_VERIFY_WITH_TIMEOUT(!heat->ReadingCard() && !heat->ReadingSubject() && w.docs().CanLeaveDocument(why),
                               60000);
      rows = heat->StepsView()->TreeSaid();
      QVERIFY(DocumentsTestKit::SavedWhole(w, projectFile));
    }
    MainWindow again;
    QString why;
    QVERIFY2(DocumentsTestKit::ReopenInFreshWindow(again, projectFile, "Thermal", why), qPrintable(why));
    ThermalPanel* heat = again.study().thermalPanel.Get();
    QVERIFY(heat);
    QTRY_VERIFY_WITH_TIMEOUT(heat->Measured() && heat->LibraryAnswered() && !heat->RestoringSetup(), 60000);
    for (int b = 0; b < 2; ++b) {
      const QString id = QString("thermal.boundary-%1.").arg(b + 1);
      QCOMPARE(KeskTest::WithHandId<QComboBox>(heat, id + "kind")->currentText(), kindOf[b]);
    }
    QCOMPARE(KeskTest::WithHandId<QDoubleSpinBox>(heat, first == "film" ? "thermal.boundary-1.film"
                                                                         : "thermal.boundary-1.held-at")
                 ->value(),
             first == "film" ? 25.0 : heldAt);
    QTRY_COMPARE_WITH_TIMEOUT(heat->StepsView()->TreeSaid(), rows, 60000);
  }

  // The sample's part is drawn, listed in the project and studied on Strength as soon as
  // its build answers, while the sample's own save waits for the folder to be read: all
  // that while it is no change of the person's, in the title, the tab or the project.
  void theSampleBuiltBeforeItsSaveIsNoChange() {
    const QString part = QDir(Samples::CopyParent() + "/con-rod").filePath("con-rod.step");
    MainWindow w;
    w.nobodyHere = true;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The save is held back: the window stands where a busy machine leaves it.
    w.samples().sampleBuildPollMs = 24 * 3600 * 1000;
    w.samples().OpenSample("con-rod");
    QTRY_VERIFY_WITH_TIMEOUT(w.runs().buildsAnswered > 0, 60000);
    QCOMPARE(w.openPath, part);
    StudyPanel* panel = w.study().studyPanel;
    QVERIFY(panel);
    QTRY_VERIFY_WITH_TIMEOUT(panel->SubjectPath() == part && panel->Measured() && !panel->RestoringSetup() &&
                                 panel->LibraryAnswered() && panel->FacesOf("load").size() == 1,
                             60000);
    QVERIFY(w.samples().sampleRunning);
    DocumentTabs* tabs = w.docs().documentTabs;
    QVERIFY(!tabs->Unsaved(w.docs().CurrentDocument()));
    QVERIFY(!w.project().unsaved);
    QVERIFY(!w.isWindowModified());
  }

  // The sample opened and looked at is no change; its force set to 3000 N is, and is
  // kept beside the rod. Opened again in a window started anew, the rod's study has
  // 3000 N and its file still holds it: nothing the window does as it opens writes the
  // shipped 2000 N over it.
  void theSamplesForceChangedComesBack() {
    const QString copy = Samples::CopyParent() + "/con-rod";
    const QString part = QDir(copy).filePath("con-rod.step");
    const QString studyFile = QDir(copy).filePath("rod-compression-tension.study.json");
    const auto opened = [&part](MainWindow& w) -> StudyPanel* {
      w.nobodyHere = true;
      w.show();
      if (!QTest::qWaitForWindowExposed(&w)) return nullptr;
      w.samples().OpenSample("con-rod");
      if (!QTest::qWaitFor([&] { return w.openPath == part; }, 60000)) return nullptr;
      w.workspacesSide().workspaces->SwitchTo("Strength");
      StudyPanel* panel = w.study().studyPanel;
      if (!panel || !QTest::qWaitFor(
                        [&] {
                          return panel->SubjectPath() == part && panel->Measured() && !panel->Carrying() &&
                                 !panel->RestoringSetup() && panel->LibraryAnswered() &&
                                 panel->FacesOf("load").size() == 1;
                        },
                        60000))
        return nullptr;
      QString why;
      return QTest::qWaitFor([&] { return w.docs().CanLeaveDocument(why); }, 30000) ? panel : nullptr;
    };
    {
      MainWindow w;
      StudyPanel* panel = opened(w);
      QVERIFY(panel);
      // Opening it writes nothing beside the rod.
      QVERIFY(!QFileInfo::exists(studyFile));
      QVERIFY(!w.isWindowModified());
      QDoubleSpinBox* force = SetUpForceBox(*panel);
      QVERIFY(force);
      QCOMPARE(force->value(), 2000.0);
      force->setValue(3000);
      QTRY_COMPARE_WITH_TIMEOUT(SetUpForceKept(studyFile), 3000.0, 60000);
      QVERIFY(w.isWindowModified());
      QVERIFY(w.project().unsaved);
    }
    MainWindow again;
    StudyPanel* panel = opened(again);
    QVERIFY(panel);
    QDoubleSpinBox* force = SetUpForceBox(*panel);
    QVERIFY(force);
    QCOMPARE(force->value(), 3000.0);
    QCOMPARE(SetUpForceKept(studyFile), 3000.0);
  }
};

KESK_GL_TEST(MainWindowStudySetUpSavedTest)
#include "MainWindowStudySetUpSavedTest.moc"
