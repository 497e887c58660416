#include "KeskTest.h"

#include "engine/EngineInternal.h"
#include "help/FirstRunPage.h"
#include "viewport/ViewportWidget.h"
#include "window/documents/FirstRunFamily.h"
#include "window/assistant/GuideFamily.h"
#include "window/MainWindow.h"
#include "window/docks/PagesFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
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
    QVERIFY(window.pages().FirstRunShowing());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.pages().FirstRunShowing());
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    QVERIFY(stack);
    QCOMPARE(stack->currentWidget(), page);
    QVERIFY(page->WhatItSays().startsWith(QStringLiteral("Set Up\nUnits  mm\n")));
    QTRY_VERIFY_WITH_TIMEOUT(page->Settled(), 60000);
    // Behind the page, the view has set up its drawing for the first part opened.
    QTRY_VERIFY(window.viewport->DrawingWasChecked());
    QVERIFY(!window.viewport->isVisible());
    QVERIFY2(window.viewport->verdict.canDraw, qPrintable(window.viewport->verdict.Say()));
  }

  // The page's own wish for a guided first part reaches the window's Getting Started.
  void theFirstPartWishStartsTheGuide() {
    QTemporaryDir dir;
    MainWindow window;
    window.projectRoot = dir.path();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(window.workspacesSide().workspaces->started);
    window.workspacesSide().workspaces->SwitchTo(QStringLiteral("Strength"));
    window.guide().guideWanted = false;
    emit window.firstRun().firstRun->FirstPartWanted();
    QVERIFY(window.guide().guideWanted);
    QVERIFY(!window.partInHand.name.isEmpty());
    QCOMPARE(window.workspacesSide().CurrentWorkspace(), QStringLiteral("Model"));
    window.pages().ShowViewportPage();
    window.guide().NoteGuide();
    QVERIFY(!window.guide().guideStrip->isHidden());
  }
};

KESK_GL_TEST(MainWindowFirstRunTest)
#include "MainWindowFirstRunTest.moc"
