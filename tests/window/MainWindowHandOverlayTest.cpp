/*
 * Builds real main windows and drives them through the signals of the hand, Acted and Acting,
 * emitted directly so that no control has to be pressed. The first tests then read what the window
 * did with each signal: the overlay's caption, the message log and the actor of the history. The
 * last test goes the other way and asks the hand what the window is saying. The checks come
 * straight after each emit, so the window has to react within it.
 */
#include "KeskTest.h"

#include "assist/HandOverlay.h"
#include "commands/Feedback.h"
#include "engine/EngineInternal.h"
#include "common/ModelHand.h"
#include "project/History.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/menus/ViewMenuFamily.h"

#include <QAction>
#include <QJsonObject>
#include <QLabel>
#include <QtTest>

class MainWindowHandOverlayTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void OverlayStartsOffAndFollowsTheViewMenu() {
    MainWindow w;
    QVERIFY(w.handOverlay);
    // The overlay watches the viewport yet is a child of the window. The cast is there because
    // QCOMPARE wants both sides to have one type.
    QCOMPARE(w.handOverlay->watched.data(), static_cast<QWidget*>(w.viewport));
    QCOMPARE(w.handOverlay->parentWidget(), &w);
    QVERIFY(!w.handOverlay->enabled);
    HandAct act;
    act.op = QStringLiteral("click");
    act.label = QStringLiteral("Apply");
    emit w.hand->Acted(act);
    // The act sent while the overlay is off leaves no caption, so the text checked below can come
    // only from the second emit.
    QCOMPARE(w.handOverlay->caption, QString());
    // setChecked emits toggled but not triggered, so the overlay has to follow the action's
    // checked state.
    w.viewMenus().assistActionsAction->setChecked(true);
    QVERIFY(w.handOverlay->enabled);
    emit w.hand->Acted(act);
    QCOMPARE(w.handOverlay->caption, QStringLiteral("model  clicked  Apply"));
  }

  void RefusedActsGoToTheLogWithTheirSentence() {
    MainWindow w;
    Feedback* log = Feedback::For(&w);
    // Entries are counted from here, so whatever the log already holds does not matter.
    const qsizetype before = log->entries.size();
    HandAct refused;
    refused.op = QStringLiteral("press");
    refused.ok = false;
    emit w.hand->Acted(refused);
    // A failed act without a sentence adds no entry; one with a sentence adds exactly one, a
    // warning whose first letter is raised to a capital.
    QCOMPARE(log->entries.size(), before);
    refused.refused = QStringLiteral("the Apply button is greyed");
    emit w.hand->Acted(refused);
    QCOMPARE(log->entries.size(), before + 1);
    QCOMPARE(log->entries.last().level, Feedback::Warning);
    QCOMPARE(log->entries.last().text, QStringLiteral("The Apply button is greyed"));
    QCOMPARE(log->entries.last().detail, QString());
  }

  void HistoryActorFollowsTheHand_data() {
    QTest::addColumn<QString>("actor");
    QTest::addColumn<QString>("during");
    QTest::newRow("plan") << "plan" << "plan";
    QTest::newRow("macro") << "macro" << "model";
    QTest::newRow("socket peer") << "socket peer 1" << "model";
  }

  void HistoryActorFollowsTheHand() {
    QFETCH(QString, actor);
    QFETCH(QString, during);
    MainWindow w;
    QCOMPARE(w.history->by, QStringLiteral("person"));
    // Acting carries only a bool, so who must be set before the emit. It still holds the actor at
    // Acting(false), which puts the history back to person all the same.
    w.hand->who = actor;
    emit w.hand->Acting(true);
    QCOMPARE(w.history->by, during);
    emit w.hand->Acting(false);
    QCOMPARE(w.history->by, QStringLiteral("person"));
  }

  // The hand tells a peer the info line's whole sentence even when the line shows it
  // cut to fit, with its tooltip and the next-step line.
  void TheHandSaysTheInfoLineUncut() {
    MainWindow w;
    w.resize(700, 500);
    w.show();
    const QString sentence = QStringLiteral("Built the bracket with every one of its faces named and measured, "
                                            "and the window read the whole record back");
    w.SayEngine(sentence, false);
    // Makes sure the line really is cut at this width; if the sentence fitted, the comparisons
    // below would not show that the hand gives it whole.
    QVERIFY2(w.voice().StatusInfoSaid() != sentence, qPrintable(w.voice().StatusInfoSaid()));
    const QJsonObject said = w.hand->Said();
    QCOMPARE(said.value("line").toString(), sentence);
    QCOMPARE(said.value("whole").toString(), w.voice().infoLine->toolTip());
    QCOMPARE(said.value("next").toString(), w.voice().nextStepHint->text());
    QCOMPARE(said.keys(), (QStringList{"line", "next", "whole"}));
    const QJsonObject shot = w.hand->AnswerAs("plan", {{"op", "shot"}, {"name", "window"}});
    QCOMPARE(shot.value("width").toInt(), w.readouts().AsDrawn().width());
    QCOMPARE(shot.value("said").toObject(), said);
  }
};

KESK_GL_TEST(MainWindowHandOverlayTest)
#include "MainWindowHandOverlayTest.moc"
