#include "KeskTest.h"

#include "MenusTestKit.h"
#include "assist/ModelsPage.h"
#include "engine/EngineInternal.h"
#include "settings/SettingsTree.h"
#include "window/MainWindow.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/menus/MenuBarFamily.h"
#include "window/menus/MenuBook.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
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

  // Film... films a rig's run: with no rig in the project it is greyed with a way to one
  // that the Motion workspace reaches, in the Motion menu and in the Media menu it is lent
  // to, and pressed all the same it says so; with a rig in the folder, or one run in this
  // window from another folder, it opens the film settings, whose blurb says what to do
  // there.
  void FilmWaitsForARig_data() {
    QTest::addColumn<bool>("rig");
    QTest::addColumn<bool>("ranElsewhere");
    QTest::newRow("no rig") << false << false;
    QTest::newRow("a rig") << true << false;
    QTest::newRow("a rig run from another folder") << false << true;
  }
  void FilmWaitsForARig() {
    QFETCH(bool, rig);
    QFETCH(bool, ranElsewhere);
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    if (rig) {
      QFile file(dir.filePath("arm.rig.json"));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("{}");
    }
    MainWindow w;
    w.NobodyIsHere();
    w.projectRoot = dir.path();
    if (ranElsewhere) {
      const QString spec = elsewhere.filePath("drop.json");
      QFile file(spec);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(R"({"bodies": []})");
      file.close();
      w.project().RememberProduced("drop", "rig", spec, spec, "", "", "simulate", "Kesk engine", "ran", "");
    }
    const bool offered = rig || ranElsewhere;
    QAction* film = w.Command(QStringLiteral("motion.film"));
    QVERIFY(film);
    w.bar().LendFilmToMedia();
    const QString why = QStringLiteral(
        "There is no rig in this project to film. A rig is an assembly set moving: in the Assembly workspace, "
        "Assembly > Assemble with Rig... builds one from an assembly, and Motion > Run Rig... opens a rig file you "
        "have and runs it; Film... then films its motion. A folder of pictures becomes a film with "
        "Media > Open Frames... and Frames into Video.");
    for (const char* menu : {"Motion", "Media"}) {
      w.menus().NoteMenu(w.readouts().MenuNamed(QString::fromLatin1(menu)));
      QCOMPARE(film->isEnabled(), offered);
      QCOMPARE(film->statusTip(), offered ? QString() : why);
    }
    film->setEnabled(true);
    film->trigger();
    QPointer<SettingsTree> tree = w.findChild<SettingsTree*>();
    if (!offered) {
      QVERIFY(!tree);
      QCOMPARE(w.lastMessage, why);
      QVERIFY(w.voice().lastWarning);
      return;
    }
    QVERIFY(tree && tree->window()->isVisible());
    QCOMPARE(tree->currentId, QStringLiteral("phys.film"));
    QVERIFY2(tree->blurbLabel->text().startsWith(
                 QStringLiteral("Films a rig's motion: each moment of its run becomes a picture in the frames folder, "
                                "and a video when one is named. Write the rig spec's file name in Rig spec at the foot "
                                "of the page, then Run.")),
             qPrintable(tree->blurbLabel->text()));
    tree->window()->close();
  }
};

KESK_TEST(MainWindowSettingsTest)
#include "MainWindowSettingsTest.moc"
