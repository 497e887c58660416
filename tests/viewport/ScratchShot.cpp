/*
 * Writes a part made of two boxes to a temporary STL, opens it in a viewport and saves framebuffer
 * pictures under /tmp/shots as projection, draw style, selection and camera change. The changes
 * pile up on one widget, so a picture also carries the settings of the steps before it. The checks
 * cover writing, exposing and opening; the pictures are not compared with anything.
 */
#include "KeskTest.h"
#include "ViewportFixtures.h"
#include "viewport/ViewportWidget.h"
#include <QImage>
#include <QSurfaceFormat>
#include <QTest>
#include <QTemporaryDir>
using namespace ViewportFixtures;
class ScratchShot : public QObject {
  Q_OBJECT
 private slots:
  void shots() {
    // An OpenGL widget takes the default format when it is constructed, so this has to come before
    // the view.
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setSamples(4);
    QSurfaceFormat::setDefaultFormat(format);
    QTemporaryDir dir;
    const QString stl = dir.filePath("bracket.stl");
    std::vector<Vec3> tris = BoxTriangles({0, 0, 0}, {40, 20, 12});
    std::vector<Vec3> more = BoxTriangles({0, 0, 12}, {10, 20, 40});
    tris.insert(tris.end(), more.begin(), more.end());
    QVERIFY(WriteStl(stl, tris));
    ViewportWidget view;
    view.resize(900, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QString why;
    QVERIFY2(view.OpenPart(stl, why), qPrintable(why));
    view.grabFramebuffer().save("/tmp/shots/part.png");
    view.SetOrthographic(false);
    view.grabFramebuffer().save("/tmp/shots/part-persp.png");
    view.SetOrthographic(true);
    view.drawStyle = 2;
    view.grabFramebuffer().save("/tmp/shots/part-hidden.png");
    view.drawStyle = 5;
    view.SelectPart(0);
    view.grabFramebuffer().save("/tmp/shots/part-selected.png");
    view.PutEyeOn({0, -1, 0});
    view.grabFramebuffer().save("/tmp/shots/part-front.png");
    view.CameraNow().distance *= 20;
    view.grabFramebuffer().save("/tmp/shots/part-far.png");
  }
};
KESK_GL_TEST(ScratchShot)
#include "ScratchShot.moc"
