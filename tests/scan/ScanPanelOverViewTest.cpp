#include "KeskTest.h"
#include "ScanTestKit.h"

#include "scan/ScanPanel.h"
#include "viewport/ViewportWidget.h"

#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>

// The panel floating over a viewport that draws a scan with surfaces in each look: the
// panel stays in its corner and the look's legend stays clear of it.
class ScanPanelOverViewTest : public QObject {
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

  void thePanelFloatsOverTheScanInEachLook_data() {
    QTest::addColumn<int>("look");
    QTest::newRow("plain") << int(ViewportWidget::ScanLook::Plain);
    QTest::newRow("deviation") << int(ViewportWidget::ScanLook::Deviation);
    QTest::newRow("zebra") << int(ViewportWidget::ScanLook::Zebra);
    QTest::newRow("curvature") << int(ViewportWidget::ScanLook::Curvature);
  }

  void thePanelFloatsOverTheScanInEachLook() {
    QFETCH(int, look);
    QTemporaryDir dir;
    ViewportWidget view;
    view.resize(1100, 700);
    QString why;
    NurbsSurface bump = ScanTestKit::GridNet(4, 4, 20, 1);
    for (int u = 1; u <= 2; ++u)
      for (int v = 1; v <= 2; ++v) bump.poles[size_t(u * 4 + v)].z = 14;
    QVERIFY2(ScanTestKit::PutNetOn(view, dir.path(), bump, why), qPrintable(why));
    view.SetControlNet(false);
    view.SetScanLook(ViewportWidget::ScanLook(look));
    view.PutEyeOn({0.4f, -1, 0.8f});
    auto* panel = new ScanPanel(&view);
    for (const QString& name : ScanPanel::Commands()) panel->Note(name, true, QString());
    panel->Note("Sew", false, "tick at least two surfaces to sew");
    panel->Fill(view.ScanDocNow(), 0);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(panel->pos(), QPoint(54, 46));
    // The pointer on the greyed command's cell puts its reason on the info line.
    QPushButton* sew = nullptr;
    for (QPushButton* button : panel->findChildren<QPushButton*>())
      if (button->toolTip() == QLatin1String("Sew")) sew = button;
    QVERIFY(sew && !sew->isEnabled());
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QCoreApplication::sendEvent(sew->parentWidget(), &enter);
    bool shown = false;
    for (QLabel* label : panel->findChildren<QLabel*>()) shown = shown || label->text() == "Tick at least two surfaces to sew";
    QVERIFY(shown);
    // The screen shows the panel over the viewport's frame.
    QImage image = view.grabFramebuffer();
    {
      QPainter painter(&image);
      painter.drawPixmap(panel->pos(), panel->grab());
    }
    const QString folder = qEnvironmentVariable("KESK_SHOTS");
    if (!folder.isEmpty()) image.save(QDir(folder).filePath(QStringLiteral("scan-panel-look-%1.png").arg(look)));
    // The panel's own background inside its corner; the legend's corner beyond its reach.
    QCOMPARE(image.pixelColor(panel->x() + 4, panel->y() + panel->height() - 4), QColor(0x2f, 0x2f, 0x2f));
    QVERIFY(panel->geometry().right() < view.width() - 210);
    const QStringList legend = view.ScanLegendSaid();
    if (!legend.isEmpty()) {
      int lit = 0;
      for (int x = view.width() - 210; x < view.width() - 110; ++x)
        for (int y = view.height() - 226; y < view.height() - 210; ++y) lit += image.pixelColor(x, y).red() > 200;
      QVERIFY2(lit > 10, qPrintable(QString::number(lit)));
    }
  }
};

KESK_GL_TEST(ScanPanelOverViewTest)

#include "ScanPanelOverViewTest.moc"
