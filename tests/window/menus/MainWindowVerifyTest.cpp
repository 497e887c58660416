/*
 * Opens the Verify page from its menu entry, waits for its answers, leaves by the back button and
 * opens it again. The second opening must show the same page object, still settled, with no engine
 * verb running.
 */
#include "KeskTest.h"

#include "MenusTestKit.h"
#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "sheets/VerifyPage.h"
#include "window/MainWindow.h"
#include "window/docks/PagesFamily.h"

#include <QAction>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

class MainWindowVerifyTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  // The Tools menu's Verify builds the page once; showing it again keeps its answers
  // rather than asking the five verbs again.
  void VerifyFromTheToolsMenu() {
    qunsetenv("KESK_STANDIN_VERIFY");
    MainWindow w;
    QAction* verify = MenusTestKit::EntryById(&w, QStringLiteral("file.verify"));
    QVERIFY(verify);
    verify->trigger();
    QVERIFY(w.pages().VerifyPageShowing());
    auto* page = w.centreStack->currentWidget()->findChild<VerifyPage*>();
    QVERIFY(page);
    QCOMPARE(page->property("handId").toString(), QStringLiteral("verify-page"));
    // Both conditions are needed: a verb left over from the first opening would spoil the zero
    // count checked at the end.
    QVERIFY(QTest::qWaitFor([page] { return page->Settled() && Engine::VerbsRunning() == 0; }, 60000));
    w.centreStack->currentWidget()->findChild<QPushButton*>(QStringLiteral("VerifyBackButton"))->click();
    QVERIFY(!w.pages().VerifyPageShowing());
    verify->trigger();
    QVERIFY(w.pages().VerifyPageShowing());
    QCOMPARE(w.centreStack->currentWidget()->findChild<VerifyPage*>(), page);
    QVERIFY(page->Settled());
    // Read straight after the second trigger, with no wait, so that verbs started by it would
    // still be counted.
    QCOMPARE(Engine::VerbsRunning(), 0);
  }
};

KESK_TEST(MainWindowVerifyTest)
#include "MainWindowVerifyTest.moc"
