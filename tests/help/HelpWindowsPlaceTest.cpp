#include "KeskTest.h"

#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "help/InstallPage.h"
#include "help/Notices.h"
#include "help/VersionsWindow.h"

#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

QWidget* HelpWindowOpened(const QString& window, QWidget* over) {
  if (window == QLatin1String("Versions")) return ShowVersionsWindow(over);
  if (window == QLatin1String("Engines")) return ShowSeamsWindow(over, false);
  if (window == QLatin1String("Notices")) return ShowNoticesWindow(over);
  return ShowInstallWindow(over);
}

}  // namespace

// The windows of the Help menu open over the middle of the window they belong to, as a
// dialog does, never where the window system would put a new window (a corner).
class HelpWindowsPlaceTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  void cleanup() { QTRY_COMPARE(Engine::VerbsRunning(), 0); }

  void OpensCentredOverItsWindow_data() {
    QTest::addColumn<QString>("window");
    for (const char* name : {"Versions", "Engines", "Notices", "Installation"}) QTest::newRow(name) << name;
  }
  void OpensCentredOverItsWindow() {
    QFETCH(QString, window);
    QWidget main;
    main.setGeometry(360, 200, 1400, 860);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QPointer<QWidget> shown = HelpWindowOpened(window, &main);
    QVERIFY(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    const QPoint off = shown->frameGeometry().center() - main.frameGeometry().center();
    QVERIFY2(off.manhattanLength() <= 2,
             qPrintable(QString("%1 at %2, %3").arg(window).arg(shown->frameGeometry().left()).arg(shown->frameGeometry().top())));
    QVERIFY(main.screen()->availableGeometry().contains(shown->frameGeometry()));
    shown->close();
  }

  // A window opened to be read closes as a dialog does: by its own Close button or by
  // Escape, and it opens no larger than nine tenths of the screen, so a window manager
  // never pushes its title bar to the top edge.
  void ClosesByButtonOrEscape_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("closeId");
    QTest::addColumn<bool>("byEscape");
    for (const bool escape : {false, true}) {
      const char* how = escape ? "escape" : "button";
      QTest::addRow("Versions %s", how) << "Versions" << "versions.close" << escape;
      QTest::addRow("Engines %s", how) << "Engines" << "engines.close" << escape;
      QTest::addRow("Installation %s", how) << "Installation" << "installation.close" << escape;
    }
  }
  void ClosesByButtonOrEscape() {
    QFETCH(QString, window);
    QFETCH(QString, closeId);
    QFETCH(bool, byEscape);
    QWidget main;
    main.setGeometry(360, 200, 1400, 860);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QPointer<QWidget> shown = HelpWindowOpened(window, &main);
    QVERIFY(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    const QRect available = main.screen()->availableGeometry();
    QVERIFY(shown->frameGeometry().width() <= available.width() * 9 / 10 + 1);
    QVERIFY(shown->frameGeometry().height() <= available.height() * 9 / 10 + 1);
    auto* close = KeskTest::WithHandId<QPushButton>(shown, closeId);
    QVERIFY2(close, qPrintable(closeId));
    QCOMPARE(close->text(), QStringLiteral("Close"));
    QVERIFY(close->isVisible() && close->isEnabled());
    if (byEscape) {
      shown->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(shown));
      QTest::keyClick(shown, Qt::Key_Escape);
    } else {
      close->click();
    }
    QTRY_VERIFY(!shown);
  }
};

KESK_GL_TEST(HelpWindowsPlaceTest)
#include "HelpWindowsPlaceTest.moc"
