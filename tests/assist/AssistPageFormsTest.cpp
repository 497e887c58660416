/*
 * Builds an AssistPage on an SlmState, changes its form, its providers or its project, and then
 * reads the page's widgets and layouts directly. Providers go in through the state's
 * ShowProviders, and the page has to follow without being told itself. Docking and example clicks
 * are checked right after the call. Choosing the local model and reading providers are answered
 * later, so those tests wait, and the KeskTest::Env objects that steer the answer must live until
 * it is in.
 */
#include "KeskTest.h"

#include "assist/AsksColumn.h"
#include "assist/AssistPage.h"
#include "assist/LocalModelStep.h"
#include "assist/SlmState.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The two cases differ only in needsKey: FormsProvider(false) still lists the model qwen, and the
// page must nevertheless treat it as no usable model.
SlmProvider FormsProvider(bool usable) {
  SlmProvider provider;
  provider.id = QStringLiteral("local");
  provider.kind = QStringLiteral("ollama");
  provider.models = {QStringLiteral("qwen")};
  provider.needsKey = !usable;
  provider.keyEnv = QStringLiteral("LOCAL_KEY");
  return provider;
}

// A project whose ask history holds one answered question.
bool FormsProjectWithAsks(const QString& folder) {
  // QFile does not create missing folders, so the assist folder has to be there before the open.
  QDir().mkpath(QDir(folder).filePath("assist"));
  QFile file(QDir(folder).filePath("assist/asks.jsonl"));
  // Compact JSON holds no line break, so the record plus '\n' is exactly one line of the file. The
  // file closes when the function returns, so the text is on disk before a page reads it.
  return file.open(QIODevice::WriteOnly) &&
         file.write(QJsonDocument(QJsonObject{{"kind", "ask"},
                                              {"at", "2026-03-01T10:00:00.000Z"},
                                              {"question", "How thick is the wall?"},
                                              {"answer", "3 mm."},
                                              {"hash", "h1"}})
                        .toJson(QJsonDocument::Compact) +
                    '\n') > 0;
}

// Looks through all descendants, hidden ones included, because the docking test asks a found
// button whether it is hidden. Returns null when no button carries the id.
QPushButton* FormsButton(const QWidget& page, const QString& handId) {
  for (QPushButton* button : page.findChildren<QPushButton*>())
    if (KeskTest::HandIdOf(button) == handId) return button;
  return nullptr;
}

}  // namespace

// QtTest runs each private slot as a test and takes its rows from the slot of the same name ending
// in _data, so such a pair must be renamed together.
class AssistPageFormsTest : public QObject {
  Q_OBJECT

 private slots:
  // Which blocks show, by whether a usable model is set up, whether the project has asks
  // and the page's form. The columns: connection choice, examples, asks, ask box, side
  // column, Sources and Cost.
  void theBlocksShowByModelAsksAndForm_data() {
    QTest::addColumn<bool>("usable");
    QTest::addColumn<bool>("withAsks");
    QTest::addColumn<int>("form");  // 0 page, 1 docked, 2 docked with Sources and Cost open, 3 page again
    // The words must stand in the order in which the test collects them, as the joined text is
    // compared as a whole: "box side details" passes, "side box details" does not.
    QTest::addColumn<QString>("shown");
    QTest::newRow("no usable model, no asks") << false << false << 0 << "choice";
    QTest::newRow("no usable model, with asks") << false << true << 0 << "choice asks box side";
    QTest::newRow("a usable model, no asks") << true << false << 0 << "examples box side";
    QTest::newRow("docked, Sources and Cost closed") << true << false << 1 << "examples box details";
    QTest::newRow("docked, Sources and Cost open") << true << false << 2 << "examples box side details";
    // Sources and Cost are opened while docked and the page is then undocked, so this row proves
    // that the side column stays and the toggle goes.
    QTest::newRow("undocked again") << true << false << 3 << "examples box side";
  }
  void theBlocksShowByModelAsksAndForm() {
    QFETCH(bool, usable);
    QFETCH(bool, withAsks);
    QFETCH(int, form);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    SlmState state;
    AssistPage page(&state, nullptr);
    // Only these rows read a project; in the others the page has none, and therefore no asks.
    if (withAsks) {
      QVERIFY(FormsProjectWithAsks(dir.path()));
      page.Read(dir.path());
    }
    state.ShowProviders({FormsProvider(usable)});
    if (form >= 1) page.SetDocked(true);
    if (form == 2) page.panelDetails->setChecked(true);
    if (form == 3) {
      page.panelDetails->setChecked(true);
      page.SetDocked(false);
    }
    QStringList seen;
    // The page is never shown here, so isVisible() would be false for every block. isHidden()
    // gives each widget's own state, whatever its parents do.
    if (!page.connectionChoice->isHidden()) seen << "choice";
    if (!page.examples->isHidden()) seen << "examples";
    if (!page.asksScroll->isHidden()) seen << "asks";
    if (!page.askBox->isHidden()) seen << "box";
    if (!page.side->isHidden()) seen << "side";
    // The toggle may not exist on a page that was never docked, so the pointer is tested first.
    if (page.panelDetails && !page.panelDetails->isHidden()) seen << "details";
    QCOMPARE(seen.join(' '), shown);
    QVERIFY(!page.findChild<QWidget*>("AssistPaneHead")->isHidden());
  }

  // Docking moves the question field onto a line of its own and the side column into the
  // main column; undocking puts both back, and the same call twice changes nothing.
  void dockingMovesTheFieldAndTheSideColumn() {
    SlmState state;
    AssistPage page(&state, nullptr);
    state.ShowProviders({FormsProvider(true)});
    QCOMPARE(page.questionRow->indexOf(page.question), 0);
    QCOMPARE(page.bodyRow->indexOf(page.side), page.bodyRow->count() - 1);
    // Equal minimum and maximum fix the side column at 320 pixels in the page form; docked, the
    // maximum is lifted to Qt's own limit.
    QCOMPARE(page.side->minimumWidth(), 320);
    QCOMPARE(page.side->maximumWidth(), 320);
    // The second round docks a page that is already docked. A widget inserted twice would shift
    // the indexes compared below.
    for (int round = 0; round < 2; ++round) {
      page.SetDocked(true);
      QCOMPARE(page.questionRow->indexOf(page.question), -1);
      // indexOf counts hidden widgets too, so the field's place can be given relative to chipsRow
      // although that row is hidden while docked.
      QCOMPARE(page.askBoxLayout->indexOf(page.question), page.askBoxLayout->indexOf(page.chipsRow) + 1);
      QCOMPARE(page.askBoxLayout->indexOf(page.modelRow), 0);
      QCOMPARE(page.bodyRow->indexOf(page.side), -1);
      const int box = page.mainColumn->indexOf(page.askBox);
      // Toggle, side column and ask box follow one another: with the ask box at index 4, the
      // toggle is at 2 and the side column at 3.
      QCOMPARE(page.mainColumn->indexOf(page.panelDetails), box - 2);
      QCOMPARE(page.mainColumn->indexOf(page.side), box - 1);
      QCOMPARE(page.side->maximumWidth(), QWIDGETSIZE_MAX);
      QVERIFY(page.chipsRow->isHidden());
      QVERIFY(!FormsButton(page, "assist.open-page")->isHidden());
      QCOMPARE(KeskTest::HandIdOf(page.panelDetails), QStringLiteral("assist.panel-details"));
      QCOMPARE(page.panelDetails->toolTip(), QStringLiteral("Sources, model choice, cost and activity."));
    }
    // Kept to show that undocking hides the toggle and does not replace it with another one.
    const QToolButton* details = page.panelDetails;
    page.SetDocked(false);
    page.SetDocked(false);
    QCOMPARE(page.panelDetails, details);
    QVERIFY(details->isHidden());
    QCOMPARE(page.questionRow->indexOf(page.question), 0);
    QCOMPARE(page.mainColumn->indexOf(page.side), -1);
    QCOMPARE(page.bodyRow->indexOf(page.side), page.bodyRow->count() - 1);
    QCOMPARE(page.side->maximumWidth(), 320);
    QVERIFY(!page.chipsRow->isHidden());
    QVERIFY(FormsButton(page, "assist.open-page")->isHidden());
    QCOMPARE(page.findChild<QWidget*>("AssistModel")->minimumWidth(), 160);
    // Asking elsewhere keeps the field hidden in either form.
    page.SetAskElsewhere({});
    // Each change of form puts the field into another layout, and that move must not bring a
    // hidden field back into view.
    page.SetDocked(true);
    QVERIFY(page.question->isHidden());
    page.SetDocked(false);
    QVERIFY(page.question->isHidden());
  }

  // An example question fills the field and sends nothing.
  void anExampleFillsTheField() {
    SlmState state;
    AssistPage page(&state, nullptr);
    state.ShowProviders({FormsProvider(true)});
    QSignalSpy edited(&page, &AssistPage::StateEdited);
    QPushButton* second = FormsButton(page, "assist.example.2");
    QVERIFY(second);
    QCOMPARE(second->toolTip(), QStringLiteral("Put this question in the box so you can edit it before asking."));
    // click() runs the connected slots before it returns, so the draft and the signal count can be
    // compared without waiting.
    second->click();
    QCOMPARE(page.Draft(), QStringLiteral("Summarize the latest study results"));
    QCOMPARE(edited.count(), 1);
    QVERIFY(!state.Asking());
  }

  // Use This Computer: a refusal says why on the choice; success shows the local strip.
  void useThisComputerSetsTheHost() {
    SlmState state;
    AssistPage page(&state, nullptr);
    QPushButton* local = FormsButton(page, "assist.connect.local");
    QVERIFY(local);
    QCOMPARE(local->toolTip(), QStringLiteral("Local model - free, offline"));
    {
      // The block ends the refusal setting before the second click. The wait stays inside it, so
      // the setting still holds when the refused answer arrives.
      KeskTest::Env refuse("KESK_STANDIN_CONFIG_REFUSE", "models.host");
      local->click();
      QTRY_COMPARE(page.connectionReason->text(), QStringLiteral("models.host: nothing was set, the stand-in does not take that value"));
    }
    QVERIFY(!page.localChosen);
    QVERIFY(page.localStep->isHidden());
    // The same button must work again after a refusal, without a new page.
    local->click();
    QTRY_VERIFY(page.localChosen);
    QVERIFY(!page.localStep->isHidden());
    // The strip shows as soon as the choice is made, but its lines come later and need a wait of
    // their own.
    QTRY_VERIFY(!page.localStep->said.isEmpty());
    QVERIFY(page.WhatItSays().contains(page.localStep->said.first()));
  }

  // The reason line says why the providers could not be read, in the window's words.
  void theReasonLineSaysWhyNoModelIsThere() {
    SlmState state;
    AssistPage page(&state, nullptr);
    QCOMPARE(page.connectionReason->text(),
             QStringLiteral("No AI model is set up. Choose one below, or in Tools > AI Models, install Ollama and press "
                            "Set Up on a model size."));
    // These three settings last to the end of the test, so they cover the whole read that
    // ReadProviders starts.
    KeskTest::Env exit("KESK_STANDIN_RUN_EXIT", "3");
    KeskTest::Env only("KESK_STANDIN_RUN_ONLY", "models");
    KeskTest::Env says("KESK_STANDIN_RUN_STDERR", "the models store is locked");
    // The spy has to exist before the read starts, or it could miss the signal.
    QSignalSpy read(&state, &SlmState::ProvidersRead);
    state.ReadProviders();
    QVERIFY(read.wait(120000));
    QVERIFY(!state.ProvidersRefusal().isEmpty());
    // Only the engine's own words are looked for; the text the page puts around them is left open.
    QVERIFY(page.connectionReason->text().contains(QStringLiteral("the models store is locked")));
  }
};

KESK_TEST(AssistPageFormsTest)
#include "AssistPageFormsTest.moc"
