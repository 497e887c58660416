#include "KeskTest.h"
#include "BodiesTestKit.h"

#include "studies/ThermalPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QJsonArray>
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
};

KESK_GL_TEST(MainWindowThermalFaceTest)
#include "MainWindowThermalFaceTest.moc"
