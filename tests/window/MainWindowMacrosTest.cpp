#include "KeskTest.h"

#include "assist/MacroPlayer.h"
#include "assist/MacroRecorder.h"
#include "assist/MacrosPage.h"
#include "common/HandId.h"
#include "common/Preferences.h"
#include "engine/EngineInternal.h"
#include "window/MainWindow.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// The lines of a file without their line feeds.
QStringList MacroWindowLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("<unreadable>")};
  QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
  return lines;
}

QString MacroWindowProject(const QTemporaryDir& dir) {
  QDir(dir.path()).mkpath(QStringLiteral("plate"));
  return dir.filePath(QStringLiteral("plate"));
}

}  // namespace

class MainWindowMacrosTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  void cleanupTestCase() { Engine::Internal::SetProgramFolder(QString()); }

  // A person's press of a control becomes a step line; the Macros page's own controls
  // and the Macro button write nothing; playing the file presses the control again,
  // and the played press is not recorded into anything.
  void RecordsAndPlaysBack() {
    QTemporaryDir dir;
    MainWindow window;
    window.projectRoot = MacroWindowProject(dir);
    window.NoteMacrosProject();
    auto* poke = new QPushButton(QStringLiteral("Poke"), &window);
    HandId(poke, QStringLiteral("test.poke"));
    int pokes = 0;
    connect(poke, &QPushButton::clicked, [&pokes] { ++pokes; });

    QString why;
    QVERIFY2(window.StartMacro(QStringLiteral("poke-twice"), why), qPrintable(why));
    QCOMPARE(window.lastMessage, QStringLiteral("recording poke-twice into plate/macros"));
    poke->click();
    window.recordButton->click();  // the Macro button stops; its press is no step
    const QString path = window.projectRoot + QStringLiteral("/macros/poke-twice.macro.jsonl");
    QCOMPARE(window.lastMessage, QStringLiteral("recorded poke-twice.macro.jsonl, 1 step(s)"));
    const QStringList lines = MacroWindowLines(path);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[1], QStringLiteral("{\"id\":\"test.poke\",\"op\":\"press\"}"));
    QCOMPARE(window.macrosPage->Rows(), 1);

    // Played while a new recording runs, the played press would be a line of its own;
    // the window refuses the play instead.
    QVERIFY2(window.StartMacro(QStringLiteral("other"), why), qPrintable(why));
    QVERIFY(!window.PlayMacro(path, why));
    QCOMPARE(why, QStringLiteral("a macro is being recorded (0 step(s) so far); a macro played now would record itself"));
    QVERIFY(!window.StopMacro().isEmpty());

    // The hand presses only what a person could see.
    window.show();
    QSignalSpy finished(window.macroPlayer, &MacroPlayer::Finished);
    QVERIFY2(window.PlayMacro(path, why), qPrintable(why));
    QCOMPARE(window.lastMessage, QStringLiteral("playing poke-twice.macro.jsonl: step 0 of 1"));
    // While it plays, a recording is refused with the player's sentence, and the
    // Macro button is greyed with it.
    QVERIFY(!window.StartMacro(QStringLiteral("during"), why));
    QVERIFY2(why.startsWith(QStringLiteral("a macro is playing (playing poke-twice.macro.jsonl: step")), qPrintable(why));
    QCOMPARE(window.RecordItemSaid().value(1), QStringLiteral("greyed"));
    QVERIFY(window.recordButton->isVisibleTo(&window));
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.first().at(0).toBool(), true);
    QCOMPARE(pokes, 2);
    QCOMPARE(window.lastMessage, finished.first().at(1).toString());
  }

  // A step the window refuses ends the play, said as a warning with the line.
  void APlayThatStopsIsSaid() {
    QTemporaryDir dir;
    MainWindow window;
    window.projectRoot = MacroWindowProject(dir);
    QDir(window.projectRoot).mkpath("macros");
    const QString path = window.projectRoot + "/macros/gone.macro.jsonl";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\"op\":\"press\",\"id\":\"test.nowhere\"}\n");
    file.close();
    QSignalSpy finished(window.macroPlayer, &MacroPlayer::Finished);
    QString why;
    QVERIFY2(window.PlayMacro(path, why), qPrintable(why));
    QVERIFY(finished.wait(20000));
    QCOMPARE(window.lastMessage, QStringLiteral("gone.macro.jsonl stopped at step 1 of 1: line 1, press test.nowhere: "
                                                "no control in this window is named test.nowhere now; "
                                                "{\"op\":\"list\"} says which are"));
  }

  // The Macro button hides in ordinary use and shows with developer tools; with no
  // project it is greyed with the folder sentence.
  void TheMacroButtonFollowsTheState() {
    Preferences::The()->SetDeveloperTools(false);
    MainWindow window;
    QCOMPARE(window.recordButton->objectName(), QStringLiteral("StatusRecord"));
    QVERIFY(!window.recordButton->isVisibleTo(&window));
    Preferences::The()->SetDeveloperTools(true);
    QVERIFY(window.recordButton->isVisibleTo(&window));
    QCOMPARE(window.RecordItemSaid(),
             (QStringList{"Macro", "greyed",
                          "no project is open, and a macro is written into the project's macros/ folder"}));
    QTemporaryDir dir;
    window.projectRoot = MacroWindowProject(dir);
    window.NoteMacrosProject();
    QCOMPARE(window.RecordItemSaid(), (QStringList{"Macro", "able", "record what you do as a macro of hand requests"}));
    QString why;
    QVERIFY2(window.StartMacro("bolt", why), qPrintable(why));
    QCOMPARE(window.RecordItemSaid(),
             (QStringList{QStringLiteral("\u25CF  Stop  0"), "able", "recording into bolt.macro.jsonl; press to stop"}));
    // Stopping from the page refreshes the list and says nothing.
    const QString said = window.lastMessage;
    emit window.macrosPage->StopWanted();
    QCOMPARE(window.lastMessage, said);
    QCOMPARE(window.macrosPage->Rows(), 1);
    Preferences::The()->SetDeveloperTools(false);
    QVERIFY(!window.recordButton->isVisibleTo(&window));
  }

  // The name offered skips the files that exist; with all 999 taken it is the last.
  void ProposesTheFirstFreeName() {
    QTemporaryDir dir;
    MainWindow window;
    window.projectRoot = MacroWindowProject(dir);
    QCOMPARE(window.ProposedMacroName(), QStringLiteral("macro-1"));
    QDir(window.projectRoot).mkpath("macros");
    const auto touch = [&](int n) {
      QFile file(window.projectRoot + QStringLiteral("/macros/macro-%1.macro.jsonl").arg(n));
      return file.open(QIODevice::WriteOnly);
    };
    QVERIFY(touch(1) && touch(2) && touch(4));
    QCOMPARE(window.ProposedMacroName(), QStringLiteral("macro-3"));
    for (int n = 3; n <= 999; ++n) QVERIFY(touch(n));
    QCOMPARE(window.ProposedMacroName(), QStringLiteral("macro-999"));
  }

  // Tools > Macros... shows the page with the project's macros; Back returns to the
  // page shown before.
  void ThePageComesAndGoes() {
    QTemporaryDir dir;
    MainWindow window;
    window.projectRoot = MacroWindowProject(dir);
    const int before = window.centreStack->currentIndex();
    QAction* entry = nullptr;
    for (QAction* action : window.findChildren<QAction*>())
      if (KeskTest::HandIdOf(action) == QLatin1String("window.macros")) entry = action;
    QVERIFY(entry);
    entry->trigger();
    QVERIFY(window.MacrosPageShowing());
    QCOMPARE(window.macrosPage->Said().value(0), QStringLiteral("nothing\tplate has no macros/ folder yet; Record makes it"));
    QPushButton* back = nullptr;
    for (QPushButton* button : window.macrosPage->findChildren<QPushButton*>())
      if (KeskTest::HandIdOf(button) == QLatin1String("macros.back")) back = button;
    back->click();
    QVERIFY(!window.MacrosPageShowing());
    QCOMPARE(window.centreStack->currentIndex(), before);
  }
};

KESK_GL_TEST(MainWindowMacrosTest)
#include "MainWindowMacrosTest.moc"
