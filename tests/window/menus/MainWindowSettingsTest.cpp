#include "KeskTest.h"

#include "MenusTestKit.h"
#include "assist/ModelsPage.h"
#include "engine/EngineInternal.h"
#include "settings/SettingsTree.h"
#include "window/MainWindow.h"

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>

class MainWindowSettingsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    qputenv("KESK_KEYSTORE", "memory");
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
  }

  // Edit > Command Settings... opens the one Settings window where it was; a menu's
  // entry opens it at its own section.
  void MenusOpenTheSettingsWindow() {
    MainWindow w;
    QAction* settings = MenusTestKit::EntryById(&w, QStringLiteral("edit.command-settings"));
    QVERIFY(settings);
    settings->trigger();
    QPointer<SettingsTree> tree = w.findChild<SettingsTree*>();
    QVERIFY(tree && tree->window()->isVisible());
    QCOMPARE(tree->window()->windowTitle(), QStringLiteral("Settings"));
    QCOMPARE(tree->currentId, QStringLiteral("cad.build"));

    MenusTestKit::EntryById(&w, QStringLiteral("assembly.wire-route"))->trigger();
    QCOMPARE(w.findChildren<SettingsTree*>().size(), 1);
    QCOMPARE(tree->currentId, QStringLiteral("cad.route"));
    MenusTestKit::EntryById(&w, QStringLiteral("ai.local-models"))->trigger();
    QCOMPARE(tree->currentId, QStringLiteral("models"));
    QCOMPARE(tree->searchBox->text(), QStringLiteral("local"));
    QVERIFY(tree->page->findChild<ModelsPage*>());
    tree->window()->close();
  }
};

KESK_TEST(MainWindowSettingsTest)
#include "MainWindowSettingsTest.moc"
