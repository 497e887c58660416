#include "KeskTest.h"
#include "BodiesTestKit.h"

#include "studies/ThermalPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

// The tool row's heat entries put the face picked in the viewport into the thermal
// study, once the part is exported and has become the panel's subject.
class MainWindowThermalFaceTest : public QObject {
  Q_OBJECT

 private slots:
  void aPickedFaceIsHeldAtATemperature() {
    QTemporaryDir folder;
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(BodiesKit::OpenPart(window, folder,
                                QJsonObject{{"name", "block"},
                                            {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}}));
    QTRY_VERIFY_WITH_TIMEOUT(!window.subshapes.isEmpty(), 20000);
    QString face;
    for (const PartSubshape& each : window.subshapes)
      if (each.kind == "face" && each.index == 2) face = each.token;
    QVERIFY(!face.isEmpty());
    window.viewport->SelectFaces({2});
    QString why;
    QVERIFY2(window.toolRows().CallService("TakeFaceIntoThermal", {"hold"}, why), qPrintable(why));
    QCOMPARE(window.workspacesSide().CurrentWorkspace(), QString("Thermal"));
    QTRY_COMPARE_WITH_TIMEOUT(window.study().thermalPanel->PickedFor(0).token, face, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(window.study().thermalPanel->Measured(), 20000);
    QCOMPARE(window.study().thermalPanel->SubjectPath(), window.openPath);
    QVERIFY2(window.lastMessage.startsWith("Temperature  Face 2, ") && window.lastMessage.endsWith("  in the Thermal panel"),
             qPrintable(window.lastMessage));
    QCOMPARE(window.study().thermalPanel->FaceHeldFor("hold"), face);
  }

  // A heat load changed and not solved is written beside the part at once, so a window
  // closed without a question and started again finds it there.
  void aChangedHeatLoadIsKeptBesideThePart() {
    QTemporaryDir folder;
    QString part;
    QString kept;
    const auto keptWatts = [&kept] {
      QFile file(kept);
      if (!file.open(QIODevice::ReadOnly)) return -1.0;
      return QJsonDocument::fromJson(file.readAll()).object().value("power").toObject().value("powerW").toDouble(-1);
    };
    {
      MainWindow window;
      window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&window));
      QVERIFY(BodiesKit::OpenPart(window, folder,
                                  QJsonObject{{"name", "block"},
                                              {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}}));
      QTRY_VERIFY_WITH_TIMEOUT(!window.subshapes.isEmpty(), 20000);
      window.viewport->SelectFaces({2});
      QString why;
      QVERIFY2(window.toolRows().CallService("TakeFaceIntoThermal", {"hold"}, why), qPrintable(why));
      ThermalPanel* panel = window.study().thermalPanel.Get();
      QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->RestoringSetup(), 20000);
      part = panel->SubjectPath();
      QVERIFY2(panel->SetControl("ThermalMaterialChoice", "Custom", why), qPrintable(why));
      QVERIFY2(panel->SetControl("ThermalConductivity", "200", why), qPrintable(why));
      const auto unwritten = [panel] {
        ThermalPlan plan = panel->PlanNow();
        plan.of = QFileInfo(panel->SubjectPath()).fileName();
        return plan.WhyItCannotBeWritten();
      };
      QTRY_COMPARE_WITH_TIMEOUT(unwritten(), QString(), 20000);
      kept = QFileInfo(part).absoluteDir().filePath(panel->PlanNow().name + ".thermalstudy.json");
      QVERIFY2(panel->SetControl("ThermalPower", "25", why), qPrintable(why));
      // The heat goes on a side the held face is not on.
      for (QComboBox* chooser : panel->findChildren<QComboBox*>())
        if (KeskTest::HandIdOf(chooser) == "thermal.power-on") chooser->setCurrentIndex(2);
      QTRY_COMPARE_WITH_TIMEOUT(unwritten(), QString(), 5000);
      QTRY_COMPARE(keptWatts(), 25.0);
      QVERIFY2(panel->SetControl("ThermalPower", "40", why), qPrintable(why));
      QTRY_COMPARE(keptWatts(), 40.0);
      QCOMPARE(panel->OutcomeNow(), int(ThermalPanel::NotRun));
    }
    ThermalPanel again;
    again.SetSubject(part, QString());
    QTRY_VERIFY_WITH_TIMEOUT(again.Measured() && !again.RestoringSetup(), 20000);
    QCOMPARE(again.PlanNow().powerW, 40.0);
  }
};

KESK_GL_TEST(MainWindowThermalFaceTest)
#include "MainWindowThermalFaceTest.moc"
