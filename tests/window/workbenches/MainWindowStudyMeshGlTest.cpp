#include "KeskTest.h"

#include "studies/StudyPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/docks/PagesFamily.h"
#include "window/part/StepsFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QtTest>

namespace {

int StudyMeshPixelsApart(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  int apart = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) ++apart;
  return apart;
}

}  // namespace

// The stress panel's mesh drawn over the viewport for real, and taken away by Undo.
class MainWindowStudyMeshGlTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setSamples(0);
    QSurfaceFormat::setDefaultFormat(format);
  }

  void theNetIsDrawnAndUndone() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    {
      QFile file(part);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("ISO-10303-21; a box of 20 x 10 x 5 mm\n");
    }
    MainWindow window;
    window.resize(1200, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.viewport && window.study().studyPanel);
    window.pages().ShowViewportPage();
    QTRY_VERIFY(window.viewport->isVisible() && window.viewport->width() > 300);
    window.viewport->CameraNow().target = Vec3{10, 5, 2.5f};
    window.viewport->CameraNow().distance = 40;
    window.study().studyPanel->SetSubject(part, QString());
    for (QDoubleSpinBox* box : window.study().studyPanel->findChildren<QDoubleSpinBox*>())
      if (KeskTest::HandIdOf(box) == "study.element-size") box->setValue(2);
    QSignalSpy made(window.study().studyPanel, &StudyPanel::MeshMade);
    QString why;
    // At this width the tool row asks for room once the first net is made, and a column
    // beside the view gives it, so the view widens by that much and keeps its camera. One
    // net drawn and undone first lets that layout settle, so that the frames compared
    // below are all of one size.
    QVERIFY2(window.study().ShowStudyMesh(false, why), qPrintable(why));
    QVERIFY(made.wait(120000));
    QVERIFY(window.steps().UndoUserStep(why));
    made.clear();
    QCOMPARE(window.viewport->CameraNow().distance, 40.0f);
    const QImage bare = window.viewport->grabFramebuffer();
    QVERIFY(!bare.isNull());

    QVERIFY2(window.study().ShowStudyMesh(false, why), qPrintable(why));
    QVERIFY(made.wait(120000));
    QVERIFY(window.viewport->SolverMeshTriangles() > 0);
    const QImage meshed = window.viewport->grabFramebuffer();
    if (qEnvironmentVariableIsSet("KESK_SHOTS")) meshed.save(qEnvironmentVariable("KESK_SHOTS") + "/study-mesh.png");
    QVERIFY(StudyMeshPixelsApart(bare, meshed) > 200);

    QVERIFY(window.steps().UndoUserStep(why));
    QCOMPARE(StudyMeshPixelsApart(bare, window.viewport->grabFramebuffer()), 0);
  }
};

KESK_GL_TEST(MainWindowStudyMeshGlTest)
#include "MainWindowStudyMeshGlTest.moc"
