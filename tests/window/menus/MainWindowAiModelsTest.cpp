#include "KeskTest.h"

#include "MenusTestKit.h"
#include "assist/AiModelsPage.h"
#include "common/Preferences.h"
#include "engine/EngineInternal.h"
#include "settings/PreferencesWindow.h"
#include "window/MainWindow.h"

#include <QAction>
#include <QPointer>
#include <QtTest>

class MainWindowAiModelsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    qputenv("KESK_KEYSTORE", "memory");
    // The page's figures are checked against a fixed computer, not this one.
    qputenv("KESK_STANDIN_MACHINE", "fixed");
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
  }

  // Tools > AI Models... opens the page for the project in hand and reads every source;
  // turning to it again after a complete read does not read again.
  void ToolsMenuOpensThePageForTheProject() {
    MainWindow w;
    w.projectRoot = QStringLiteral("/work/projects/gearbox");
    QAction* entry = MenusTestKit::EntryById(&w, QStringLiteral("tools.ai-models"));
    QVERIFY(entry);
    entry->trigger();
    QPointer<PreferencesWindow> preferences = w.findChild<PreferencesWindow*>();
    QVERIFY(preferences && preferences->isVisible());
    QCOMPARE(preferences->PageShown(), QStringLiteral("ai models"));
    AiModelsPage* page = preferences->aiModels;
    QVERIFY(page && page->isVisible());
    QCOMPARE(AiModelsPage::Project(), QStringLiteral("/work/projects/gearbox"));
    QVERIFY(page->refreshing);
    QTRY_COMPARE(page->answered, 6);
    QVERIFY(!page->refreshing);
    QCOMPARE(page->WhatItSays().first(), QStringLiteral("privacy\tlocal"));
    QCOMPARE(page->WhatItSays().value(1),
             QStringLiteral("This computer: 16.0 GB memory, Stand-in graphics 8.0 GB, 100.0 GB free disk"));
    // The privacy choice now belongs to that project alone.
    bool forProject = false;
    for (QLabel* label : page->findChildren<QLabel*>()) forProject = forProject || label->text() == "This project";
    QVERIFY(forProject);

    preferences->ShowPage(QStringLiteral("keyboard"));
    entry->trigger();
    QCOMPARE(preferences->PageShown(), QStringLiteral("ai models"));
    QVERIFY(!page->refreshing);
    // The same window and page come back, and Refresh still reads at any time.
    QCOMPARE(w.findChildren<PreferencesWindow*>().size(), 1);
    page->Refresh();
    QVERIFY(page->refreshing);
    QTRY_VERIFY(!page->refreshing);
    delete preferences;
  }
};

KESK_TEST(MainWindowAiModelsTest)
#include "MainWindowAiModelsTest.moc"
