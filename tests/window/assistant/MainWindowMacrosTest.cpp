#include "KeskTest.h"

#include "assist/MacroPlayer.h"
#include "assist/MacroRecorder.h"
#include "assist/MacrosPage.h"
#include "common/HandId.h"
#include "common/Preferences.h"
#include "engine/EngineInternal.h"
#include "window/CentreStack.h"
#include "window/MainWindow.h"
#include "window/assistant/MacrosFamily.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <csignal>

#include <sys/resource.h>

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

bool MacroWindowTouch(const QString& project, int n) {
  QDir(project).mkpath(QStringLiteral("macros"));
  QFile file(project + QStringLiteral("/macros/macro-%1.macro.jsonl").arg(n));
  return file.open(QIODevice::WriteOnly) && file.write("{\"note\":\"kept\"}\n") > 0;
}

// Answers the dialogs that come in front, one at a time, as a person would: the name
// box with a name, the question about replacing with the button of that hand id; what
// each showed is kept.
struct MacroWindowAnswers {
  QString name;
  QString button;
  QStringList seen;
  QTimer timer;
  MacroWindowAnswers(const QString& typed, const QString& pressed) : name(typed), button(pressed) {
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      QWidget* front = QApplication::activeModalWidget();
      if (auto* input = qobject_cast<QInputDialog*>(front)) {
        seen << QStringLiteral("%1: %2").arg(input->windowTitle(), input->textValue());
        input->setTextValue(name);
        input->accept();
      } else if (auto* box = qobject_cast<QMessageBox*>(front)) {
        seen << QStringLiteral("%1: %2").arg(box->windowTitle(), box->text());
        for (QAbstractButton* choice : box->buttons())
          if (KeskTest::HandIdOf(choice) == button) choice->click();
      }
    });
    timer.start();
  }
};

// While it lives, no file of this process grows past the given size, as on a full disk.
struct MacroWindowDiskFull {
  rlimit was{};
  void (*signalWas)(int) = nullptr;
  explicit MacroWindowDiskFull(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &was);
    signalWas = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = was;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~MacroWindowDiskFull() {
    setrlimit(RLIMIT_FSIZE, &was);
    std::signal(SIGXFSZ, signalWas);
  }
  MacroWindowDiskFull(const MacroWindowDiskFull&) = delete;
  MacroWindowDiskFull& operator=(const MacroWindowDiskFull&) = delete;
};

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
    window.macros().NoteMacrosProject();
    auto* poke = new QPushButton(QStringLiteral("Poke"), &window);
    HandId(poke, QStringLiteral("test.poke"));
    int pokes = 0;
    connect(poke, &QPushButton::clicked, [&pokes] { ++pokes; });

    QString why;
    QVERIFY2(window.macros().StartMacro(QStringLiteral("poke-twice"), why), qPrintable(why));
    QCOMPARE(window.lastMessage, QStringLiteral("recording poke-twice into plate/macros"));
    poke->click();
    window.macros().recordButton->click();  // the Macro button stops; its press is no step
    const QString path = window.projectRoot + QStringLiteral("/macros/poke-twice.macro.jsonl");
    QCOMPARE(window.lastMessage, QStringLiteral("recorded poke-twice.macro.jsonl, 1 step"));
    const QStringList lines = MacroWindowLines(path);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[1], QStringLiteral("{\"id\":\"test.poke\",\"op\":\"press\"}"));
    QCOMPARE(window.macros().macrosPage->Rows(), 1);

    // Played while a new recording runs, the played press would be a line of its own;
    // the window refuses the play instead.
    QVERIFY2(window.macros().StartMacro(QStringLiteral("other"), why), qPrintable(why));
    QVERIFY(!window.macros().PlayMacro(path, why));
    QCOMPARE(why, QStringLiteral("a macro is being recorded (0 steps so far); a macro played now would record itself"));
    QVERIFY(!window.macros().StopMacro().isEmpty());

    // The hand presses only what a person could see.
    window.show();
    QSignalSpy finished(window.macros().macroPlayer, &MacroPlayer::Finished);
    QVERIFY2(window.macros().PlayMacro(path, why), qPrintable(why));
    QCOMPARE(window.lastMessage, QStringLiteral("playing poke-twice.macro.jsonl: step 0 of 1"));
    // While it plays, a recording is refused with the player's sentence, and the
    // Macro button is greyed with it.
    QVERIFY(!window.macros().StartMacro(QStringLiteral("during"), why));
    QVERIFY2(why.startsWith(QStringLiteral("a macro is playing (playing poke-twice.macro.jsonl: step")), qPrintable(why));
    QCOMPARE(window.macros().RecordItemSaid().value(1), QStringLiteral("greyed"));
    QVERIFY(window.macros().recordButton->isVisibleTo(&window));
    QVERIFY(finished.wait(120000));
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
    QSignalSpy finished(window.macros().macroPlayer, &MacroPlayer::Finished);
    QString why;
    QVERIFY2(window.macros().PlayMacro(path, why), qPrintable(why));
    QVERIFY(finished.wait(120000));
    QCOMPARE(window.lastMessage, QStringLiteral("gone.macro.jsonl stopped at step 1 of 1: line 1, press test.nowhere: "
                                                "no control in this window is named test.nowhere now; "
                                                "{\"op\":\"list\"} says which are"));
  }

  // The Macro button hides in ordinary use and shows with developer tools; with no
  // project it is greyed with the folder sentence.
  void TheMacroButtonFollowsTheState() {
    Preferences::The()->SetDeveloperTools(false);
    MainWindow window;
    QCOMPARE(window.macros().recordButton->objectName(), QStringLiteral("StatusRecord"));
    QVERIFY(!window.macros().recordButton->isVisibleTo(&window));
    Preferences::The()->SetDeveloperTools(true);
    QVERIFY(window.macros().recordButton->isVisibleTo(&window));
    QCOMPARE(window.macros().RecordItemSaid(),
             (QStringList{"Macro", "greyed",
                          "no project is open, and a macro is written into the project's macros/ folder"}));
    QTemporaryDir dir;
    window.projectRoot = MacroWindowProject(dir);
    window.macros().NoteMacrosProject();
    QCOMPARE(window.macros().RecordItemSaid(), (QStringList{"Macro", "able", "record what you do as a macro of hand requests"}));
    QString why;
    QVERIFY2(window.macros().StartMacro("bolt", why), qPrintable(why));
    QCOMPARE(window.macros().RecordItemSaid(),
             (QStringList{QStringLiteral("\u25CF  Stop  0"), "able", "recording into bolt.macro.jsonl; press to stop"}));
    // The page names the macro too, though its name field was never typed into.
    QCOMPARE(window.macros().macrosPage->Said().last(), QStringLiteral("state\trecording into bolt, 0 steps"));
    // Stopping from the page refreshes the list and says nothing.
    const QString said = window.lastMessage;
    emit window.macros().macrosPage->StopWanted();
    QCOMPARE(window.lastMessage, said);
    QCOMPARE(window.macros().macrosPage->Rows(), 1);
    Preferences::The()->SetDeveloperTools(false);
    QVERIFY(!window.macros().recordButton->isVisibleTo(&window));
  }

  // The name offered skips the files that exist; with all 999 taken none is offered,
  // and the button says so instead of asking.
  void ProposesTheFirstFreeName() {
    QTemporaryDir dir;
    MainWindow window;
    window.projectRoot = MacroWindowProject(dir);
    window.macros().NoteMacrosProject();
    QCOMPARE(window.macros().ProposedMacroName(), QStringLiteral("macro-1"));
    QVERIFY(MacroWindowTouch(window.projectRoot, 1) && MacroWindowTouch(window.projectRoot, 2) &&
            MacroWindowTouch(window.projectRoot, 4));
    QCOMPARE(window.macros().ProposedMacroName(), QStringLiteral("macro-3"));
    for (int n = 3; n <= 998; ++n) QVERIFY(MacroWindowTouch(window.projectRoot, n));
    QCOMPARE(window.macros().ProposedMacroName(), QStringLiteral("macro-999"));
    QVERIFY(MacroWindowTouch(window.projectRoot, 999));
    QCOMPARE(window.macros().ProposedMacroName(), QString());
    MacroWindowAnswers answers(QStringLiteral("macro-999"), QStringLiteral("macro-replace.replace"));
    window.macros().recordButton->click();
    QVERIFY(answers.seen.isEmpty());
    QVERIFY(!window.macroRecorder->Recording());
    QCOMPARE(window.lastMessage,
             QStringLiteral("macro-1 to macro-999 are all taken in plate/macros; name a new macro on the Macros page"));
  }

  // A name already recorded is replaced only when the person says so, from the button
  // and from the page; kept, the earlier macro is as it was.
  void AsksBeforeReplacingAMacro() {
    QTemporaryDir dir;
    MainWindow window;
    window.projectRoot = MacroWindowProject(dir);
    window.macros().NoteMacrosProject();
    QVERIFY(MacroWindowTouch(window.projectRoot, 1));
    const QString path = window.projectRoot + QStringLiteral("/macros/macro-1.macro.jsonl");
    const QString question = QStringLiteral(
        "Replace Macro: This project has a macro named macro-1 already. A new recording under that name replaces it "
        "when the recording stops.");
    {
      MacroWindowAnswers answers(QStringLiteral("macro-1"), QStringLiteral("macro-replace.keep"));
      window.macros().recordButton->click();
      QCOMPARE(answers.seen, (QStringList{"Record Macro: macro-2", question}));
      QVERIFY(!window.macroRecorder->Recording());
    }
    {
      MacroWindowAnswers answers(QString(), QStringLiteral("macro-replace.keep"));
      emit window.macros().macrosPage->RecordWanted(QStringLiteral("macro-1"));
      QCOMPARE(answers.seen, QStringList{question});
      QVERIFY(!window.macroRecorder->Recording());
    }
    QCOMPARE(MacroWindowLines(path), QStringList{"{\"note\":\"kept\"}"});
    {
      MacroWindowAnswers answers(QString(), QStringLiteral("macro-replace.replace"));
      emit window.macros().macrosPage->RecordWanted(QStringLiteral("macro-1"));
      QCOMPARE(answers.seen, QStringList{question});
    }
    QVERIFY(window.macroRecorder->Recording());
    QCOMPARE(window.macros().StopMacro(), path);
    QVERIFY(MacroWindowLines(path).value(0).startsWith(QStringLiteral("{\"note\":\"macro macro-1, recorded in plate")));
    // A free name is not asked about.
    {
      MacroWindowAnswers answers(QString(), QStringLiteral("macro-replace.keep"));
      emit window.macros().macrosPage->RecordWanted(QStringLiteral("bolt"));
      QVERIFY(answers.seen.isEmpty());
    }
    QVERIFY(window.macroRecorder->Recording());
  }

  // A full disk stops the recording: the window says why, as a warning, and the Macro
  // button no longer says it records.
  void AFullDiskIsSaid() {
    QTemporaryDir dir;
    MainWindow window;
    window.projectRoot = MacroWindowProject(dir);
    window.macros().NoteMacrosProject();
    QString why;
    QVERIFY2(window.macros().StartMacro(QStringLiteral("full"), why), qPrintable(why));
    {
      const MacroWindowDiskFull full(100);
      window.macroRecorder->Note(QJsonObject{{"op", "press"}, {"id", QString(200, 'x')}});
    }
    QVERIFY(!window.macroRecorder->Recording());
    QCOMPARE(window.lastMessage, QStringLiteral("Recording full.macro.jsonl stopped: the file could not be written "
                                                "(File too large), so nothing of it was kept"));
    QCOMPARE(window.macros().RecordItemSaid().value(0), QStringLiteral("Macro"));
    QVERIFY(!QFileInfo::exists(window.projectRoot + QStringLiteral("/macros/full.macro.jsonl")));
  }

  // The page keeps its place in the stack but is made only when reached, or once the
  // window has drawn; made late, it shows the project and the state given meanwhile.
  void ThePageIsMadeWhenReached() {
    QTemporaryDir dir;
    MainWindow window;
    QVERIFY(!window.macros().macrosPage.Made() && !window.findChild<MacrosPage*>());
    window.projectRoot = MacroWindowProject(dir);
    window.macros().NoteMacrosProject();
    QVERIFY(!window.macros().macrosPage.Made());
    QTRY_VERIFY(window.macros().macrosPage.Made());
    QCOMPARE(window.centreStack->Page(window.macros().macrosCentre.index), window.macros().macrosPage->parentWidget());
    QCOMPARE(window.macros().macrosPage->Said().value(0), QStringLiteral("nothing\tplate has no macros/ folder yet; Record makes it"));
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
    QVERIFY(window.macros().MacrosPageShowing());
    QCOMPARE(window.macros().macrosPage->Said().value(0), QStringLiteral("nothing\tplate has no macros/ folder yet; Record makes it"));
    QPushButton* back = nullptr;
    for (QPushButton* button : window.macros().macrosPage->findChildren<QPushButton*>())
      if (KeskTest::HandIdOf(button) == QLatin1String("macros.back")) back = button;
    back->click();
    QVERIFY(!window.macros().MacrosPageShowing());
    QCOMPARE(window.centreStack->currentIndex(), before);
  }
};

KESK_GL_TEST(MainWindowMacrosTest)
#include "MainWindowMacrosTest.moc"
