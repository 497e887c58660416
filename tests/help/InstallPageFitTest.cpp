#include "KeskTest.h"

#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "help/InstallPage.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

// The installation window as this machine's engine fills it shows every row whole on
// the screen it opens on: no row is cut at the window's foot. Registered once for the
// desktop's screen and once for a laptop's.
class InstallPageFitTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  void cleanup() { Engine::Internal::SetProgramFolder(QString()); }

  void everyRowShowsWhole() {
    InstallPage page(nullptr);
    page.setAttribute(Qt::WA_DeleteOnClose, false);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTRY_VERIFY_WITH_TIMEOUT(page.Settled(), 120000);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* scroll = page.findChild<QScrollArea*>();
    QVERIFY(scroll);
    const QRect free = page.screen()->availableGeometry();
    QTRY_COMPARE_WITH_TIMEOUT(scroll->verticalScrollBar()->maximum(), 0, 60000);
    QVERIFY2(free.contains(page.frameGeometry()),
             qPrintable(QStringLiteral("%1 x %2 at %3, %4 on a screen of %5 x %6")
                            .arg(page.frameGeometry().width())
                            .arg(page.frameGeometry().height())
                            .arg(page.frameGeometry().x())
                            .arg(page.frameGeometry().y())
                            .arg(free.width())
                            .arg(free.height())));
  }
};

class InstallPageLaptopFitTest : public InstallPageFitTest {
  Q_OBJECT
};

KESK_GL_TEST(InstallPageFitTest)
KESK_GL_LAPTOP_TEST(InstallPageLaptopFitTest)

#include "InstallPageFitTest.moc"
