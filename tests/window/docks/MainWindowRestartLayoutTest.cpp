#include "KeskTest.h"

#include "engine/EngineInternal.h"
#include "window/MainWindow.h"
#include "window/ShowPlainSurface.h"
#include "window/docks/PagesFamily.h"

#include <QDockWidget>
#include <QtTest>

namespace {

// The docks the person sees, by name, where they stand and which of a tabbed group is in
// front: what a quit and a start must give back as it was.
QString DocksSaid(MainWindow& window) {
  QStringList said;
  for (QDockWidget* dock : window.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!dock->isVisible()) continue;
    const QRect at = dock->geometry();
    said << QStringLiteral("%1 %2,%3 %4x%5%6")
                .arg(dock->objectName())
                .arg(at.x())
                .arg(at.y())
                .arg(at.width())
                .arg(at.height())
                .arg(dock->visibleRegion().isEmpty() ? QStringLiteral(" behind") : QString());
  }
  said.sort();
  return said.join(QStringLiteral("; "));
}

// A window started as the program starts it, shown and then fitted to its screen, on the
// page a part opened at the start brings, with the rows over the view that Home has not.
void StartAsTheProgramDoes(MainWindow& window) {
  ShowWithPlainSurface(window);
  window.FitToScreen();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  KeskTest::SettleLayout(window);
  window.pages().ShowViewportPage();
  KeskTest::SettleLayout(window);
}

// Three quits and starts, each from the layout the one before kept, give the docks back
// to the pixel.
void DocksStandAsTheyWereAfterThreeRestarts() {
  QString first;
  for (int start = 0; start < 4; ++start) {
    MainWindow window;
    StartAsTheProgramDoes(window);
    if (QTest::currentTestFailed()) return;
    const QString now = DocksSaid(window);
    if (start == 0)
      first = now;
    else
      QCOMPARE(now, first);
    if (QTest::currentTestFailed()) return;
    QVERIFY(window.close());
  }
  QVERIFY(first.contains(QLatin1String("OutlinerDock")));
}

}  // namespace

// On a laptop's screen, where the window is fitted smaller than it is made and the kept
// layout is restored before the fit.
class MainWindowLaptopRestartLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  void theDocksStandAsTheyWereAfterThreeRestarts() { DocksStandAsTheyWereAfterThreeRestarts(); }
};

KESK_GL_LAPTOP_TEST(MainWindowLaptopRestartLayoutTest)
#include "MainWindowRestartLayoutTest.moc"
