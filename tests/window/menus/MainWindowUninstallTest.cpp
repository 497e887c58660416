#include "KeskTest.h"
#include "MenusTestKit.h"

#include "common/AfterFirstPaint.h"
#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "common/ModelHand.h"
#include "help/UninstallDialog.h"
#include "window/MainWindow.h"
#include "window/menus/HelpMenuFamily.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// A data folder of one test function's own, with one file of Kesk's in it.
struct MainWindowUninstallHome {
  QTemporaryDir dir{KeskTest::Home() + QStringLiteral("/uninstall-XXXXXX")};
  MainWindowUninstallHome() {
    QFile file(dir.filePath(QStringLiteral("events.jsonl")));
    if (file.open(QIODevice::WriteOnly)) file.write("{}\n");
    qputenv("KESK_HOME", QFile::encodeName(dir.path()));
  }
};

}  // namespace

class MainWindowUninstallTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  void cleanupTestCase() { Engine::Internal::SetProgramFolder(QString()); }

  void theModelessWindowBelongsToTheMainWindow() {
    MainWindowUninstallHome home;
    MainWindow window;
    window.NobodyIsHere();
    QPointer<QDialog> dialog = window.helpMenu().OpenUninstall(true);
    QVERIFY(qobject_cast<UninstallDialog*>(dialog.data()));
    QCOMPARE(dialog->parent(), &window);
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(dialog->isVisible());
    dialog->close();
    QTRY_VERIFY(!dialog);
  }

  void theHelpEntryOpensItModally() {
    MainWindowUninstallHome home;
    MainWindow window;
    window.NobodyIsHere();
    QAction* entry = MenusTestKit::EntryById(&window, QStringLiteral("help.uninstall-kesk"));
    QVERIFY(entry);
    QPointer<UninstallDialog> seen;
    bool parented = false;
    QTimer::singleShot(0, this, [&seen, &parented, &window] {
      seen = qobject_cast<UninstallDialog*>(QApplication::activeModalWidget());
      if (!seen) return;
      parented = seen->parent() == &window;
      seen->reject();
    });
    entry->trigger();
    QVERIFY(parented);
    QTRY_VERIFY(!seen);
  }

  // The hook the window hands over stops the hand and every engine child before the
  // removal runs. The hand's socket and token lie in the data folder, in the plan too.
  void removalStopsTheHandAndEveryChild() {
    MainWindowUninstallHome home;
    MainWindow window;
    window.NobodyIsHere();
    QVERIFY(window.hand);
    QString why;
    QVERIFY2(window.hand->Listen(ModelHand::DefaultPath(), why), qPrintable(why));
    auto* dialog = qobject_cast<UninstallDialog*>(window.helpMenu().OpenUninstall(true));
    QVERIFY(dialog);
    QTRY_VERIFY(!dialog->Said().value(0).endsWith(UninstallDialog::WhyReading()));
    // The data folder's file, the hand's socket and token, and the window's settings.
    QVERIFY2(dialog->Said().contains(QStringLiteral("button\tRemove 4 Items\tenabled")), qPrintable(dialog->Said().join('\n')));
    // The start's later asks of the engine are over, so the one slow run is the only one.
    QTRY_VERIFY(AfterFirstPaintSettled(&window));
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
    bool slowStopped = false;
    {
      KeskTest::Env only("KESK_STANDIN_RUN_ONLY", "doctor");
      KeskTest::Env slow("KESK_STANDIN_RUN_SLEEP_MS", "30000");
      Engine::RunJsonAsync(&window, {QStringLiteral("doctor")}, [&slowStopped](const EngineReply& reply) { slowStopped = reply.stopped; },
                           60000);
    }
    QTRY_COMPARE(Engine::VerbsRunning(), 1);
    QVERIFY(dialog->PressRemove(why));
    QVERIFY(slowStopped);
    QVERIFY(!window.hand->Listening());
    QVERIFY(!QFile::exists(ModelHand::TokenPathFor(ModelHand::DefaultPath())));
    QCOMPARE(Engine::VerbsRunning(), 1);  // the removal alone
    QTRY_VERIFY(dialog->Said().contains(QStringLiteral("result\t2 items removed.")));
    QCOMPARE(Engine::VerbsRunning(), 0);
    QVERIFY(!QFile::exists(QDir(home.dir.path()).filePath(QStringLiteral("events.jsonl"))));
  }
};

KESK_TEST(MainWindowUninstallTest)

#include "MainWindowUninstallTest.moc"
