#include "KeskTest.h"

#include "engine/EngineInternal.h"
#include "help/FirstRunPage.h"
#include "window/MainWindow.h"

#include <QSettings>
#include <QStackedWidget>
#include <QTest>

class MainWindowFirstRunTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  void cleanupTestCase() { Engine::Internal::SetProgramFolder(QString()); }

  // A new person lands on a page to act on, and its System rows ask the doctor as it
  // comes to the front.
  void theFirstRunOpensOnThePageAndAsksTheDoctor() {
    {
      QSettings layout(QSettings::IniFormat, QSettings::UserScope, "Kesk", "KeskLayout");
      layout.clear();
    }
    MainWindow window;
    auto* page = window.findChild<FirstRunPage*>(QStringLiteral("FirstRunPage"));
    QVERIFY(page);
    // The window is built on the page; shown, it stays there.
    QVERIFY(window.FirstRunShowing());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.FirstRunShowing());
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    QVERIFY(stack);
    QCOMPARE(stack->currentWidget(), page);
    QVERIFY(page->WhatItSays().startsWith(QStringLiteral("Set Up\nUnits  mm\n")));
    QTRY_VERIFY_WITH_TIMEOUT(page->Settled(), 30000);
  }
};

KESK_GL_TEST(MainWindowFirstRunTest)
#include "MainWindowFirstRunTest.moc"
