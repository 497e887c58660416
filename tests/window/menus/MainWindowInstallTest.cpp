/*
 * Triggers the help.this-installation entry twice on a real MainWindow and checks that each press
 * leaves a visible InstallPage of its own, still asking, while the window's last message stays
 * unchanged. Then it waits for both pages to settle on a Doctor section that was read.
 */
#include "KeskTest.h"
#include "MenusTestKit.h"

#include "engine/EngineInternal.h"
#include "help/InstallPage.h"
#include "window/MainWindow.h"

#include <QAction>
#include <QTest>

class MainWindowInstallTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  void cleanupTestCase() { Engine::Internal::SetProgramFolder(QString()); }

  // Every press opens a window of its own over the main window, which asks again.
  void eachPressOpensAnInstallationWindow() {
    MainWindow window;
    QAction* entry = MenusTestKit::EntryById(&window, QStringLiteral("help.this-installation"));
    QVERIFY(entry);
    const QString said = window.lastMessage;
    entry->trigger();
    entry->trigger();
    const QList<InstallPage*> pages = window.findChildren<InstallPage*>();
    QCOMPARE(pages.size(), 2);
    for (InstallPage* page : pages) {
      QVERIFY(page->isVisible());
      QVERIFY(page->isWindow());
      QCOMPARE(page->Where(InstallPage::Section::Doctor), InstallPage::State::Asking);
    }
    QCOMPARE(window.lastMessage, said);
    // QTRY_VERIFY keeps the event loop turning while the pages work. Being settled is not enough,
    // so State::Read is checked after it.
    QTRY_VERIFY(pages[0]->Settled() && pages[1]->Settled());
    for (InstallPage* page : pages) QCOMPARE(page->Where(InstallPage::Section::Doctor), InstallPage::State::Read);
  }
};

KESK_TEST(MainWindowInstallTest)

#include "MainWindowInstallTest.moc"
