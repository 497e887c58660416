#include "KeskTest.h"

#include "SlmTestKit.h"
#include "assist/AsksColumn.h"
#include "assist/AssistPage.h"
#include "assist/GroundColumn.h"
#include "assist/RoutePanel.h"
#include "assist/SlmState.h"
#include "common/Preferences.h"
#include "common/Sentences.h"
#include "engine/Engine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The state may ask: the stand-in knows one local provider and the state has read it.
void AskBoxReady(SlmState& state) {
  SlmTestKit::KeepProviders(QJsonArray{QJsonObject{{"id", "ollama"}, {"models", QJsonArray{"llama3.1:8b"}}}});
  SlmProvider provider;
  provider.id = QStringLiteral("ollama");
  provider.kind = QStringLiteral("ollama");
  provider.models = QStringList{QStringLiteral("llama3.1:8b")};
  state.ShowProviders({provider});
}

// The arguments of the ask runs the stand-in logged.
QList<QStringList> AskBoxRuns() {
  QList<QStringList> runs;
  QFile file(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("askbox-runs.log")));
  // No log file means that nothing was run, which is an empty list and not an error.
  if (!file.open(QIODevice::ReadOnly)) return runs;
  for (const QByteArray& line : file.readAll().split('\n')) {
    QStringList args;
    for (const QJsonValue& arg : QJsonDocument::fromJson(line).object().value("args").toArray()) args << arg.toString();
    // Splitting at line ends leaves an empty last piece, which parses to no arguments. The isEmpty
    // test drops it before first() is called; runs of other verbs are dropped as well.
    if (!args.isEmpty() && args.first() == QLatin1String("ask")) runs << args;
  }
  return runs;
}

// Gives the first line with this start, or an empty string if there is none. The closing tab in a
// head matters: "box\tAsk\t" does not match the "box\tAsk why" line.
QString AskBoxLine(const AssistPage& page, const QString& head) {
  for (const QString& line : page.boxLines)
    if (line.startsWith(head)) return line;
  return {};
}

}  // namespace

class AssistPageAskBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    SlmTestKit::UseTheStandIn();
    qputenv("KESK_STANDIN_RUN_LOG", "askbox-runs.log");
    // Qt Test calls init before each data row too, so a count of logged runs covers one row alone.
    QFile::remove(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("askbox-runs.log")));
  }
  // This runs after a failed test as well, so variables set with a bare qputenv do not reach the
  // next one.
  void cleanup() {
    qunsetenv("KESK_STANDIN_RUN_LOG");
    qunsetenv("KESK_STANDIN_ASK_STREAM");
    qunsetenv("KESK_STANDIN_ASK_TOKEN_MS");
    // An engine run still going could write into the next test's log, so the test ends only when
    // none is left.
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
  }

  // Blanks change nothing; a question that may not be asked stays in the field.
  void aQuestionThatCannotGoStaysInTheField() {
    SlmState state;
    AssistPage page(&state, nullptr);
    QSignalSpy edited(&page, &AssistPage::StateEdited);
    page.question->setText(QStringLiteral("   "));
    // The marker text shows that a blank question leaves the info line untouched; an empty line
    // could not tell that from a line being cleared.
    page.info->setText(QStringLiteral("as it was"));
    page.Send(page.question->text());
    QCOMPARE(page.InfoLine(), QStringLiteral("as it was"));
    QCOMPARE(page.asks->liveAsks.size(), 0);
    page.question->setText(QStringLiteral("how thick?"));
    page.Send(page.question->text());
    // This state was never shown any providers, so it gives this reason and the question is kept.
    QCOMPARE(page.InfoLine(), QStringLiteral("Loading providers..."));
    QCOMPARE(page.Draft(), QStringLiteral("how thick?"));
    QCOMPARE(page.asks->liveAsks.size(), 0);
    QCOMPARE(edited.count(), 0);
    QVERIFY(!state.Asking());
  }

  // What the Asks column hears of the model and the route: on Auto the explanation's
  // pick once it is read, for a chosen model the choice and "--model".
  void theColumnHearsTheModelAndTheRoute_data() {
    QTest::addColumn<bool>("explained");
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("route");
    QTest::newRow("auto before the explanation") << false << false << "Thinking\u2026  -" << "" << "";
    QTest::newRow("auto after the explanation") << true << false << "Thinking\u2026  cloud/big" << "big" << "router";
    // The explanation is present here too, but the chosen model wins over its pick for the model
    // and the route.
    QTest::newRow("a chosen model") << true << true << "Thinking\u2026  ollama/llama3.1:8b" << "llama3.1:8b"
                                    << "--model";
  }
  void theColumnHearsTheModelAndTheRoute() {
    QFETCH(bool, explained);
    QFETCH(bool, chosen);
    QFETCH(QString, info);
    QFETCH(QString, model);
    QFETCH(QString, route);
    // The delay between tokens keeps the ask running while its live exchange is examined.
    KeskTest::Env slow("KESK_STANDIN_ASK_TOKEN_MS", "200");
    SlmState state;
    AskBoxReady(state);
    AssistPage page(&state, nullptr);
    if (explained) {
      AskRecord::Explained pick;
      pick.provider = QStringLiteral("cloud");
      pick.model = QStringLiteral("big");
      pick.source = QStringLiteral("router");
      pick.planId = QStringLiteral("plan-7");
      // The pick is handed straight to the route panel, so no explaining run is needed.
      page.route->ShowExplain(SheetRows::ReadState::Read, pick, QString());
    }
    // Index 0 is Auto, so index 1 is the single model of the one provider.
    if (chosen) page.chooser->setCurrentIndex(1);
    QSignalSpy edited(&page, &AssistPage::StateEdited);
    // The blanks around the text must be gone in the exchange, which is checked below, and the
    // field is emptied once the question has gone.
    page.question->setText(QStringLiteral("  how thick is the wall?  "));
    page.askButton->click();
    QCOMPARE(page.Draft(), QString());
    QCOMPARE(page.InfoLine(), info);
    QVERIFY(edited.count() >= 1);
    QCOMPARE(page.asks->liveAsks.size(), 1);
    // This is a reference into the page's list, so it is read in full before StopAsk can bring a
    // change to that list.
    const AskExchange& asking = page.asks->liveAsks.first();
    QCOMPARE(asking.question, QStringLiteral("how thick is the wall?"));
    QCOMPARE(asking.model, model);
    QCOMPARE(asking.sentSource, route);
    // The plan's id comes from the explanation even when a model was chosen by hand; without an
    // explanation it is empty.
    QCOMPARE(asking.sentPlan, explained ? QStringLiteral("plan-7") : QString());
    QVERIFY(state.Asking());
    // The page is never shown, so isVisible would be false for every widget in it. isHidden tells
    // whether the button itself was hidden.
    QVERIFY(!page.stopButton->isHidden());
    state.StopAsk();
    QTRY_VERIFY(!state.Asking());
  }

  // Private reaches the ask by the box or by the project's own preference.
  void privateGoesByTheBoxOrTheProject_data() {
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("projectLocal");
    QTest::addColumn<bool>("sentPrivate");
    QTest::newRow("neither") << false << false << false;
    QTest::newRow("ticked") << true << false << true;
    QTest::newRow("the project keeps prompts here") << false << true << true;
  }
  void privateGoesByTheBoxOrTheProject() {
    QFETCH(bool, ticked);
    QFETCH(bool, projectLocal);
    QFETCH(bool, sentPrivate);
    QTemporaryDir dir;
    // The preference is stored for this folder before the page learns of the folder, and the box
    // may stay unticked: either of the two is enough to send "--private".
    Preferences::The()->SetAiPrivacy(projectLocal ? QStringLiteral("local") : QStringLiteral("any"), dir.path());
    SlmState state;
    AskBoxReady(state);
    AssistPage page(&state, nullptr);
    page.ProjectIs(dir.path());
    page.privateBox->setChecked(ticked);
    page.Send(QStringLiteral("what is the load?"));
    // The log is read after the ask has ended, so that the run is sure to be in it.
    QTRY_VERIFY(!state.Asking());
    const QList<QStringList> runs = AskBoxRuns();
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs.first().contains(QStringLiteral("--private")), sentPrivate);
    // contains compares whole list entries, so this also proves that the question travels as one
    // argument, spaces included.
    QVERIFY(runs.first().contains(QStringLiteral("what is the load?")));
  }

  // A streamed question: the info line follows while it shows the page's own words, the
  // answer is passed on once, and a later AskChanged passes nothing again.
  void aStreamedAnswerIsFollowedAndTakenOnce() {
    KeskTest::Env slow("KESK_STANDIN_ASK_TOKEN_MS", "60");
    SlmState state;
    AskBoxReady(state);
    AssistPage page(&state, nullptr);
    page.Send(QStringLiteral("how thick?"));
    QTRY_VERIFY(page.InfoLine().startsWith(QStringLiteral("Responding\u2026  ")));
    QVERIFY(page.progressText.startsWith(QStringLiteral("Responding\u2026")));
    // Text that is not the page's own progress stands for another message on the line. It must
    // still be there after the answer has come, which the comparison below checks.
    page.info->setText(QStringLiteral("something else"));
    QTRY_VERIFY(!state.Asking());
    QCOMPARE(page.InfoLine(), QStringLiteral("something else"));
    QVERIFY(!page.freshAsk);
    QCOMPARE(page.asks->Shown().size(), 1);
    QCOMPARE(page.asks->Shown().first().kind, AskExchange::Kind::Ask);
    QVERIFY(!page.lastAnswer.isEmpty());
    QSignalSpy edited(&page, &AssistPage::StateEdited);
    // The signal is sent twice by hand after the end. A page that took the answer at each signal
    // would show a second exchange or report an edit.
    emit state.AskChanged();
    emit state.AskChanged();
    QCOMPARE(page.asks->Shown().size(), 1);
    QCOMPARE(edited.count(), 0);
    QVERIFY(page.stopButton->isHidden());
  }

  // A question still out when the page is read for another project ends in the project
  // it was asked in: the engine keeps the exchange there, and the page read now shows
  // nothing of it, neither on its column nor on its info line.
  void anAskOfAProjectLeftComesUpInNoOther_data() {
    QTest::addColumn<QByteArray>("behaviour");
    QTest::newRow("answered") << QByteArray();
    QTest::newRow("refused") << QByteArray("fail");
  }
  void anAskOfAProjectLeftComesUpInNoOther() {
    QFETCH(QByteArray, behaviour);
    // The delay keeps the question out until the page has been read for the second project, and
    // the Asking check before that second Read confirms it.
    KeskTest::Env slow("KESK_STANDIN_ASK_TOKEN_MS", "100");
    KeskTest::Env stream("KESK_STANDIN_ASK_STREAM", behaviour);
    QTemporaryDir first;
    QTemporaryDir second;
    SlmState state;
    AskBoxReady(state);
    AssistPage page(&state, nullptr);
    page.Read(first.path());
    page.Send(QStringLiteral("how thick?"));
    QVERIFY(state.Asking());
    page.Read(second.path());
    QTRY_VERIFY_WITH_TIMEOUT(!state.Asking(), 60000);
    QCOMPARE(page.asks->Shown().size(), 0);
    QVERIFY(page.progressText.isEmpty());
    // The line may hold other words, but neither the progress of the question left behind nor the
    // reason it was refused.
    QVERIFY2(!page.InfoLine().startsWith(QStringLiteral("Thinking")) &&
                 !page.InfoLine().startsWith(QStringLiteral("Responding")) &&
                 page.InfoLine() != state.AskNow().refusal,
             qPrintable(page.InfoLine()));
    // Its exchange is kept with the project it was asked in, and none with the next.
    QCOMPARE(QFileInfo::exists(QDir(first.path()).filePath("assist/asks.jsonl")), behaviour.isEmpty());
    QVERIFY(!QFileInfo::exists(QDir(second.path()).filePath("assist/asks.jsonl")));
    // Read again for its own project, the page shows the answer kept there.
    page.Read(first.path());
    // The answered exchange comes back from the first project's own history. A refused one was not
    // kept, so there is nothing to show.
    QCOMPARE(page.asks->Shown().size(), behaviour.isEmpty() ? 1 : 0);
  }

  // Refused and unreadable ends reach the column with the state's reason, and the info
  // line shows it while it still showed the progress; Stop ends a slow stream.
  void refusedUnreadableAndStoppedEnds_data() {
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<int>("kind");
    QTest::newRow("refused") << "fail" << false << int(AskExchange::Kind::Refused);
    QTest::newRow("unreadable") << "nodone" << false << int(AskExchange::Kind::Unreadable);
    // A stopped question ends with the same kind as a refused one; the text of its reason is what
    // tells them apart.
    QTest::newRow("stopped") << "" << true << int(AskExchange::Kind::Refused);
  }
  void refusedUnreadableAndStoppedEnds() {
    QFETCH(QString, behaviour);
    QFETCH(bool, stop);
    QFETCH(int, kind);
    if (!behaviour.isEmpty()) qputenv("KESK_STANDIN_ASK_STREAM", behaviour.toUtf8());
    if (stop) qputenv("KESK_STANDIN_ASK_TOKEN_MS", "500");
    SlmState state;
    AskBoxReady(state);
    AssistPage page(&state, nullptr);
    page.Send(QStringLiteral("how thick?"));
    if (stop) {
      // Waiting for the first streamed text makes sure that Stop meets an answer already under way
      // and not a run still starting.
      QTRY_VERIFY(!state.AskNow().text.isEmpty());
      QVERIFY(!page.stopButton->isHidden());
      page.stopButton->click();
    }
    QTRY_VERIFY(!state.Asking());
    QCOMPARE(page.asks->liveAsks.size(), 1);
    QCOMPARE(int(page.asks->liveAsks.first().kind), kind);
    QVERIFY(!state.AskNow().refusal.isEmpty());
    // The reason is kept word for word in lastRefusal, while the info line shows it in the form
    // that StandingAlone gives it.
    QCOMPARE(page.lastRefusal, state.AskNow().refusal);
    QCOMPARE(page.InfoLine(), Sentences::StandingAlone(state.AskNow().refusal));
    if (stop) QVERIFY(state.AskNow().refusal.startsWith(QStringLiteral("The question was stopped.")));
    // One more signal after the end must not add the same refusal to the column again.
    emit state.AskChanged();
    QCOMPARE(page.asks->liveAsks.size(), 1);
  }

  // Four chips at most, then how many more; none gives "-"; a chip turns its source off.
  void theChipsShowTheSourcesOn() {
    // The chips work from the ground column alone, so the page needs no state here.
    AssistPage page(nullptr, nullptr);
    const auto chipCaptions = [&page] {
      QStringList captions;
      // findChildren also returns hidden buttons, which must not count as chips on show.
      for (QPushButton* chip : page.chipsRow->findChildren<QPushButton*>())
        if (!chip->isHidden()) captions << chip->text();
      return captions;
    };
    const auto mutedTexts = [&page] {
      QStringList texts;
      for (QLabel* label : page.chipsRow->findChildren<QLabel*>())
        if (!label->isHidden()) texts << label->text();
      return texts;
    };
    QCOMPARE(mutedTexts(), (QStringList{"Sources", "-"}));
    for (int n = 1; n <= 6; ++n)
      page.AddGround(QStringLiteral("region %1").arg(n), {QStringLiteral("r%1.json").arg(n)}, QString());
    QCOMPARE(page.ground->OnNames().size(), 6);
    // Six sources are on and four have chips, which leaves "2 more". After one is turned off, five
    // minus four leaves "1 more".
    QCOMPARE(chipCaptions().size(), 4);
    QVERIFY(mutedTexts().contains(QStringLiteral("2 more")));
    QVERIFY(AskBoxLine(page, "box\tground\t").contains(QStringLiteral("region 1  region 2")));
    QPushButton* first = nullptr;
    for (QPushButton* chip : page.chipsRow->findChildren<QPushButton*>())
      if (!chip->isHidden() && KeskTest::HandIdOf(chip).startsWith(QStringLiteral("assist.chip."))) {
        first = chip;
        break;
      }
    QVERIFY(first);
    // The caption is copied before the click, as the click changes the row and the button may not
    // outlive it.
    const QString gone = first->text();
    first->click();
    QCOMPARE(page.ground->OnNames().size(), 5);
    QVERIFY(!page.ground->OnNames().contains(gone));
    QVERIFY(mutedTexts().contains(QStringLiteral("1 more")));
  }

  // The enabling and the tooltips, by project, text and whether a question may go.
  void theBoxEnablesByProjectTextAndState_data() {
    QTest::addColumn<bool>("project");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<QString>("askLine");
    QTest::newRow("nothing") << false << false << "" << "" << "box\tAsk\tgreyed\tPlan\tgreyed\tAttach\tgreyed";
    QTest::newRow("a project") << true << false << "" << "field attach"
                               << "box\tAsk\tgreyed\tPlan\tgreyed\tAttach\table";
    QTest::newRow("a project and a text") << true << false << "a hinge" << "field attach plan"
                                          << "box\tAsk\tgreyed\tPlan\table\tAttach\table";
    // The field opens for either a project or a ready state. Attach needs a project, Plan needs a
    // project and a text, and Ask needs a state that may ask.
    QTest::newRow("ready without a project") << false << true << "a hinge" << "field ask"
                                             << "box\tAsk\table\tPlan\tgreyed\tAttach\tgreyed";
  }
  void theBoxEnablesByProjectTextAndState() {
    QFETCH(bool, project);
    QFETCH(bool, ready);
    QFETCH(QString, text);
    QFETCH(QString, enabled);
    QFETCH(QString, askLine);
    QTemporaryDir dir;
    SlmState state;
    if (ready) AskBoxReady(state);
    AssistPage page(&state, nullptr);
    if (project) page.ProjectIs(dir.path());
    page.question->setText(text);
    // The names are gathered in the fixed order field, ask, attach, plan, and the strings in the
    // table have to follow it.
    QStringList able;
    if (page.question->isEnabled()) able << "field";
    if (page.askButton->isEnabled()) able << "ask";
    if (page.attachButton->isEnabled()) able << "attach";
    if (page.planButton->isEnabled()) able << "plan";
    QCOMPARE(able.join(' '), enabled);
    QCOMPARE(AskBoxLine(page, "box\tAsk\t"), askLine);
    if (ready) {
      QCOMPARE(page.askButton->toolTip(), QStringLiteral("Ask the question and save the finished exchange in this project."));
      QCOMPARE(page.boxReason, QStringLiteral("sources 0  attach 0  next call %1").arg(page.route->NextSays()));
      // When a question may go there is no "Ask why" line at all, so the search comes back empty.
      QCOMPARE(AskBoxLine(page, "box\tAsk why"), QString());
    } else {
      QCOMPARE(page.askButton->toolTip(), QStringLiteral("Loading providers..."));
      QCOMPARE(page.boxReason, QStringLiteral("Loading providers..."));
      QCOMPARE(AskBoxLine(page, "box\tAsk why"), QStringLiteral("box\tAsk why\tLoading providers..."));
    }
    QCOMPARE(page.askBox->toolTip(), page.boxReason);
  }

  // The box's readout in full, then after asking has moved to the Assistant panel.
  void theBoxLinesInFull() {
    SlmState state;
    AskBoxReady(state);
    AssistPage page(&state, nullptr);
    page.privateBox->setChecked(true);
    page.usdBox->setValue(2.5);
    // Ask is able although the field is empty, since a blank question is dropped when it is sent
    // and not by greying the button. The last "-" is the minutes limit, which was left at 0.
    const QStringList head{
        "box\tground\t-",
        "box\tModel\tAuto (router)\tPrivate\ton\tLimits\t2.50 USD\t-",
        "box\tAsk\table\tPlan\tgreyed\tAttach\tgreyed",
    };
    QCOMPARE(page.boxLines, head);
    // The box's three lines are the tail of the page's whole readout.
    QCOMPARE(page.WhatItSays().mid(page.WhatItSays().size() - 3), head);
    page.SetAskElsewhere({});
    QCOMPARE(page.boxLines, head + QStringList{"box\telsewhere\tAsk in the Assistant panel"});
    // Typing normally updates the box, so this checks that a new text does not bring the hidden
    // controls back.
    page.question->setText(QStringLiteral("typed"));
    for (QWidget* hidden : std::initializer_list<QWidget*>{page.question, page.attachButton, page.askButton,
                                                           page.stopButton, page.planButton})
      QVERIFY(hidden->isHidden());
  }

  // A limit box above 0 turns its limit on with that value; 0 turns it off and keeps the
  // stored amount. The boxes start at "-" with the state's starting limits.
  void theLimitBoxesSetTheStatesLimits() {
    SlmState state;
    AssistPage page(&state, nullptr);
    QCOMPARE(page.usdBox->text(), QStringLiteral("-"));
    QCOMPARE(page.minutesBox->text(), QStringLiteral("-"));
    // The spy is made after the page, so the count covers the edits below and not the building of
    // the boxes.
    QSignalSpy changed(&state, &SlmState::LimitsChanged);
    QCOMPARE(changed.count(), 0);
    page.usdBox->setValue(3);
    QCOMPARE(changed.count(), 1);
    QVERIFY(state.Limits().moneyOn);
    QCOMPARE(state.Limits().usd, 3.0);
    page.minutesBox->setValue(25);
    QVERIFY(state.Limits().timeOn);
    QCOMPARE(state.Limits().minutes, 25);
    // Setting 0 clears moneyOn but leaves the 3.0 in usd, so the amount is still known while the
    // box shows "-". The time limit set before it is not touched.
    page.usdBox->setValue(0);
    QVERIFY(!state.Limits().moneyOn);
    QCOMPARE(state.Limits().usd, 3.0);
    QVERIFY(state.Limits().timeOn);
    QVERIFY(!state.Limits().stepsOn);
    QCOMPARE(page.usdBox->text(), QStringLiteral("-"));
    QVERIFY(AskBoxLine(page, "box\tModel").endsWith(QStringLiteral("\tLimits\t-\t25 min")));
  }
};

KESK_TEST(AssistPageAskBoxTest)
#include "AssistPageAskBoxTest.moc"
