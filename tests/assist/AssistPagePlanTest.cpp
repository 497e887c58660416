/*
 * Follows a plan request through AssistPage: the text goes in with Prefill, the button or AskPlan
 * sends PlanAsked, and ShowPlanAnswer ends the wait. Signals of the asks column are raised by hand
 * to see them leave through the page. Two tests show the page on screen, since scrolling needs
 * real geometry, and the last one fills the model chooser from an SlmState. The others pass a null
 * state, so planning must work without one.
 */
#include "KeskTest.h"

#include "assist/AsksColumn.h"
#include "assist/AssistPage.h"
#include "assist/SlmState.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Pass the head with its tab, as in "question\t", so that a longer first word does not match. The
// lines found keep the order of the column.
QStringList AssistPlanLines(const AssistPage& page, const QString& head) {
  QStringList found;
  for (const QString& line : page.Asks()->Lines())
    if (line.startsWith(head)) found << line;
  return found;
}

// An empty keyEnv is allowed and shows as "-" in the chooser's tip. The two tags are the same for
// each provider and end up in the tip of a usable model.
SlmProvider AssistPlanProvider(const QString& id, const QString& kind, const QStringList& models, bool needsKey,
                               const QString& keyEnv) {
  SlmProvider provider;
  provider.id = id;
  provider.kind = kind;
  provider.models = models;
  provider.needsKey = needsKey;
  provider.keyEnv = keyEnv;
  provider.tags = {QStringLiteral("fast"), QStringLiteral("cheap")};
  return provider;
}

}  // namespace

class AssistPagePlanTest : public QObject {
  Q_OBJECT

 private slots:
  void thePlanDoorNeedsAProjectAndAText_data() {
    QTest::addColumn<bool>("project");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("able");
    QTest::addColumn<QString>("tip");
    // The text is good here, so the missing project alone must grey the button and give the tip.
    QTest::newRow("no project") << false << "a hinge" << false << "Open a project first. Plans are saved in it.";
    QTest::newRow("only spaces") << true << "   " << false << "Type what you want first.";
    QTest::newRow("ready") << true << "a hinge" << true << "Create a plan in %1.";
  }
  void thePlanDoorNeedsAProjectAndAText() {
    QFETCH(bool, project);
    QFETCH(QString, text);
    QFETCH(bool, able);
    QFETCH(QString, tip);
    QTemporaryDir dir;
    AssistPage page(nullptr, nullptr);
    if (project) page.Read(dir.path());
    // The text comes after the project, so the button has to be worked out anew when the text
    // changes and not just in Read.
    page.Prefill(text);
    auto* plan = page.findChild<QPushButton*>("AssistPlanThis");
    QVERIFY(plan);
    QCOMPARE(KeskTest::HandIdOf(plan), QStringLiteral("assist.plan-this"));
    QCOMPARE(plan->isEnabled(), able);
    // Only the "ready" tip holds %1, which becomes the folder's name. For the other two, arg()
    // returns the text unchanged and Qt merely prints a warning.
    QCOMPARE(plan->toolTip(), tip.arg(QDir(dir.path()).dirName()));
    QSignalSpy asked(&page, &AssistPage::PlanAsked);
    // Calls past the button, so greying it is not enough: AskPlan itself must refuse, and for "
    // " it sends no signal.
    page.AskPlan(text);
    QCOMPARE(asked.count(), able ? 1 : 0);
  }

  // The request leaves the page as a signal and stays open until ShowPlanAnswer is called, so the
  // test can look at the state in between without any engine run.
  void aPlanRequestGreysPlanUntilItsAnswer() {
    QTemporaryDir dir;
    AssistPage page(nullptr, nullptr);
    page.Read(dir.path());
    page.Prefill("  a wall shelf  ");
    QSignalSpy asked(&page, &AssistPage::PlanAsked);
    page.findChild<QPushButton*>("AssistPlanThis")->click();
    QCOMPARE(asked.count(), 1);
    // The text is trimmed on its way out: "  a wall shelf  " is asked, and listed in the column,
    // as "a wall shelf".
    QCOMPARE(asked.at(0).at(0).toString(), QStringLiteral("a wall shelf"));
    QVERIFY(page.PlanAsking());
    QVERIFY(!page.findChild<QPushButton*>("AssistPlanThis")->isEnabled());
    QCOMPARE(AssistPlanLines(page, "question\t"), QStringList{"question\t1\tplan\ta wall shelf"});
    // The page is not shown, so isVisibleTo asks whether the column would be visible if the page
    // were.
    QVERIFY(page.findChild<QWidget*>("AssistAsksColumn")->isVisibleTo(&page));

    page.ShowPlanAnswer(false, QStringLiteral("there is no project folder /gone"));
    QVERIFY(!page.PlanAsking());
    QVERIFY(page.findChild<QPushButton*>("AssistPlanThis")->isEnabled());
    // The refusal carries the number 1 of its question, which ties the two lines to one exchange.
    QCOMPARE(AssistPlanLines(page, "refusal\t"), QStringList{"refusal\t1\tthere is no project folder /gone"});
  }

  void planAgainAndOpenPlanLeaveThePage() {
    QTemporaryDir dir;
    AssistPage page(nullptr, nullptr);
    page.Read(dir.path());
    QSignalSpy open(&page, &AssistPage::OpenPlanWanted);
    QSignalSpy asked(&page, &AssistPage::PlanAsked);
    // Calling the column's signals stands for a press on a card. The page passes them on in the
    // same call, so the counts are right at once.
    emit page.Asks()->OpenPlan(QStringLiteral("shelf"));
    emit page.Asks()->PlanAgain(QStringLiteral("a shelf, again"));
    QCOMPARE(open.count(), 1);
    QCOMPARE(open.at(0).at(0).toString(), QStringLiteral("shelf"));
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.at(0).at(0).toString(), QStringLiteral("a shelf, again"));
  }

  // The goal's card is the third of eight while the column rests at its end, so ShowAsksOf has to
  // scroll upwards to reach it.
  void showingAGoalsAsksScrollsItsCardIntoView() {
    QTemporaryDir dir;
    AssistPage page(nullptr, nullptr);
    page.resize(600, 420);
    page.Read(dir.path());
    QList<AskExchange> lines;
    for (int i = 0; i < 8; ++i) {
      AskExchange line;
      line.kind = AskExchange::Kind::Plan;
      // One digit is filled in for the seconds: i = 2 gives 02. More than ten lines would need a
      // different pattern.
      line.at = QStringLiteral("2026-03-01T10:00:0%1.000Z").arg(i);
      line.question = QStringLiteral("plan %1").arg(i);
      line.goal = i == 2 ? QStringLiteral("shelf") : QStringLiteral("other-%1").arg(i);
      line.hash = QStringLiteral("h%1").arg(i);
      lines << line;
    }
    GoalShowRead show;
    show.chainOk = true;
    show.questionTexts = {QStringLiteral("Where does it hang?")};
    page.Asks()->goalShows.insert(QStringLiteral("shelf"), show);
    page.Asks()->ShowLines(lines, 0, true);
    page.show();
    // Positions and scroll ranges mean nothing until the window has been laid out and exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto* area = page.findChild<QScrollArea*>("AssistAsksColumn");
    QVERIFY(area && area->isVisible());
    // A new card keeps the column at its end.
    QTRY_VERIFY(area->verticalScrollBar()->maximum() > 0);
    // Checked after maximum() > 0, because with nothing to scroll both values would be 0 and the
    // comparison would prove nothing.
    QTRY_COMPARE(area->verticalScrollBar()->value(), area->verticalScrollBar()->maximum());
    QWidget* card = page.Asks()->CardOf(QStringLiteral("shelf"));
    QVERIFY(card);
    page.ShowAsksOf(QStringLiteral("shelf"));
    const QRect seen = area->viewport()->rect();
    // In the viewport's coordinates a card above the visible part has a negative y. Intersecting
    // is enough: a card 120 high at y = -50 still counts as seen.
    const QRect placed(card->mapTo(area->viewport(), QPoint(0, 0)), card->size());
    QVERIFY2(seen.intersects(placed), "the goal's card is not in view");
    // Proves that the column really left its end, and that following new cards did not pull it
    // back.
    QVERIFY(area->verticalScrollBar()->value() < area->verticalScrollBar()->maximum());
  }

  // Cards laid out long after they came still bring the column to its end, until the
  // person moves it: then the column stays where the person put it.
  void theColumnFollowsItsEndUntilThePersonMovesIt() {
    QTemporaryDir dir;
    AssistPage page(nullptr, nullptr);
    page.resize(600, 420);
    page.Read(dir.path());
    QList<AskExchange> lines;
    for (int i = 0; i < 8; ++i) {
      AskExchange line;
      line.kind = AskExchange::Kind::Plan;
      line.at = QStringLiteral("2026-03-01T10:00:0%1.000Z").arg(i);
      line.question = QStringLiteral("plan %1").arg(i);
      line.goal = QStringLiteral("goal-%1").arg(i);
      line.hash = QStringLiteral("h%1").arg(i);
      lines << line;
    }
    page.Asks()->ShowLines(lines, 0, true);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto* area = page.findChild<QScrollArea*>("AssistAsksColumn");
    QVERIFY(area);
    QScrollBar* bar = area->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    QTRY_COMPARE(bar->value(), bar->maximum());
    // Laid out again later, with less room, the column goes on to its new end.
    const int first = bar->maximum();
    // The scroll range is the content's height less the visible height, so with the same content
    // 60 pixels less room add 60 to the maximum.
    area->setMaximumHeight(area->height() - 60);
    QTRY_VERIFY(bar->maximum() > first);
    // No wait here: once the range has grown, the position must already be at the new end.
    QCOMPARE(bar->value(), bar->maximum());
    // triggerAction emits actionTriggered, as a person's own move does, and setValue would not.
    // That lets the column tell this move from its own scrolling.
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    QCOMPARE(bar->value(), 0);
    // Measured after the move, so the wait below sees a fresh layout that had its chance to scroll
    // and must leave the position at 0.
    const int second = bar->maximum();
    area->setMaximumHeight(area->height() - 60);
    QTRY_VERIFY(bar->maximum() > second);
    QCOMPARE(bar->value(), 0);
  }

  void theChooserListsModelsAndLeadsToTheModelsSettings() {
    SlmState state;
    AssistPage page(&state, nullptr);
    state.ShowProviders({AssistPlanProvider("local", "ollama", {"qwen"}, false, ""),
                         AssistPlanProvider("pool", "openrouter", {"big", "small:free"}, true, "POOL_KEY"),
                         AssistPlanProvider("bare", "openai", {"m"}, true, "")});
    auto* chooser = page.findChild<QComboBox*>("AssistModel");
    QVERIFY(chooser);
    QStringList texts;
    for (int i = 0; i < chooser->count(); ++i) texts << chooser->itemText(i);
    // Four models stand between the two fixed entries, which makes indexes 0 to 5. One provider
    // can fall under two labels: pool gives "API" for big and "Free pool" for small:free.
    QCOMPARE(texts, (QStringList{"Auto (router)", "Local: local/qwen", "API: pool/big", "Free pool: pool/small:free",
                                 "API: bare/m", "Models..."}));
    auto* model = qobject_cast<QStandardItemModel*>(chooser->model());
    QVERIFY(model->item(1)->isEnabled());
    // A model whose provider needs a key stays in the list but cannot be picked, and its tip names
    // the variable.
    QVERIFY(!model->item(2)->isEnabled());
    QCOMPARE(chooser->itemData(1, Qt::ToolTipRole).toString(), QStringLiteral("ollama  fast cheap"));
    QCOMPARE(chooser->itemData(2, Qt::ToolTipRole).toString(), QStringLiteral("The provider needs an API key in POOL_KEY."));
    QCOMPARE(chooser->itemData(4, Qt::ToolTipRole).toString(), QStringLiteral("The provider needs an API key in -."));

    // A choice survives a refill while it is still offered, else Auto (router) stands.
    chooser->setCurrentIndex(1);
    // The refill puts "other" first, so qwen moves from index 1 to 2. The choice must therefore be
    // found again by its data and not by its index.
    state.ShowProviders({AssistPlanProvider("local", "ollama", {"other", "qwen"}, false, "")});
    QCOMPARE(chooser->currentData().toString(), QStringLiteral("local/qwen"));
    state.ShowProviders({});
    QCOMPARE(chooser->currentIndex(), 0);

    QSignalSpy wanted(&page, &AssistPage::ModelsWanted);
    const int models = chooser->count() - 1;
    chooser->setCurrentIndex(models);
    // setCurrentIndex does not emit activated, which Qt keeps for a person's pick, so the signal
    // is raised by hand.
    emit chooser->activated(models);
    QCOMPARE(wanted.count(), 1);
    // "Models..." is a door and not a model, so the chooser must return to Auto and not keep it as
    // the choice.
    QCOMPARE(chooser->currentIndex(), 0);
  }
};

KESK_TEST(AssistPagePlanTest)
#include "AssistPagePlanTest.moc"
