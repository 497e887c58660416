/*
 * Checks the chat's model picker and its autonomy box. The providers in SlmState and the privacy
 * set on the chat decide which menu rows exist and which are greyed. A choice then updates the
 * chat, its button and the saved layout setting. Autonomy is kept per project, so a project has to
 * be read first, and with an engine present the new mode goes through a run of that engine. Those
 * runs finish later, so the tests wait for them with QTRY macros.
 */
#include "AssistChatTestKit.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QWidgetAction>

using namespace AssistChatTestKit;

namespace {

// Opens the settings afresh on each call, so the tests compare what was stored and not what the
// chat holds in memory. Nothing stored gives an empty string.
QString LayoutModel() {
  QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kesk"), QStringLiteral("KeskLayout"));
  return settings.value(QStringLiteral("AssistChat/model")).toString();
}

// Matches the start of the text, because a row may carry a remark after its label, such as "
// Reads images". The first match wins, and nullptr means that the menu has no such row.
QAction* EntryOf(AssistChat& chat, const QString& label) {
  for (QAction* action : chat.modelMenu->actions())
    if (action->text().startsWith(label)) return action;
  return nullptr;
}

ChatRules::Privacy PrivacyOf(const QString& mode, bool confidential) {
  ChatRules::Privacy privacy;
  privacy.mode = mode;
  privacy.confidential = confidential;
  return privacy;
}

}  // namespace

class AssistChatPickerTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { NoEngine(); }

  void theMenuGroupsRowsAndSaysWhatEachReads() {
    QTemporaryDir folder;
    SlmState state;
    state.ShowProviders({LocalProvider(), SubscriptionProvider(), KeyProvider()});
    AssistChat chat(&state, false);
    chat.SetPrivacy(PrivacyOf(QStringLiteral("any"), false));
    QStringList groups;
    for (QAction* action : chat.modelMenu->actions())
      if (auto* heading = qobject_cast<QWidgetAction*>(action))
        groups << heading->defaultWidget()->property("pickerGroup").toString();
    QCOMPARE(groups, (QStringList{"Auto", "This Machine", "Subscription", "Your Keys"}));
    QCOMPARE(EntryOf(chat, kKeyLabel)->text(), kKeyLabel + QStringLiteral("    Reads images"));
    QCOMPARE(EntryOf(chat, kLocalLabel)->text(), kLocalLabel);
    QCOMPARE(EntryOf(chat, kLocalLabel)->toolTip(), QStringLiteral("Reads text; images go as their measured facts"));
    // The number follows the row's place in the menu: Auto comes first, so the local model is 2.
    QCOMPARE(KeskTest::HandIdOf(EntryOf(chat, kLocalLabel)), QStringLiteral("assist-chat.model-2"));
    QVERIFY(EntryOf(chat, QStringLiteral("Manage Models...")));

    const QString image = folder.filePath(QStringLiteral("a.png"));
    // The file holds one byte that is no picture, yet it is attached and treated as an image by
    // the menu.
    Write(image, "x");
    QString reason;
    QVERIFY(chat.Attach(image, reason));
    // Before the attachment this row carried no remark, and its limit was told in the tip alone.
    // Attaching an image has to refresh the menu so that the limit is seen before the question is
    // sent.
    QCOMPARE(EntryOf(chat, kLocalLabel)->text(), kLocalLabel + QStringLiteral("    Cannot read images"));
    QCOMPARE(EntryOf(chat, kKeyLabel)->text(), kKeyLabel + QStringLiteral("    Reads images"));
  }

  void aGreyedRowShowsItsFirstSentence() {
    SlmState state;
    state.ShowProviders({LocalProvider(), KeyProvider()});
    AssistChat chat(&state, false);
    // The mode "local" is enough to grey the row, even though the project is not marked
    // confidential. The row shows the first sentence of the reason without its full stop, and the
    // tip has the whole of it.
    chat.SetPrivacy(PrivacyOf(QStringLiteral("local"), false));
    QAction* key = EntryOf(chat, kKeyLabel);
    QVERIFY(key);
    QVERIFY(!key->isEnabled());
    QCOMPARE(key->text(), kKeyLabel + QStringLiteral("    Confidential project"));
    QCOMPARE(key->toolTip(), QStringLiteral("Confidential project. Only models on this machine may answer."));
  }

  void choosingIsKeptAndAGreyedRowIsRefused() {
    SlmState state;
    state.ShowProviders({LocalProvider(), KeyProvider()});
    AssistChat chat(&state, false);
    chat.SetPrivacy(PrivacyOf(QStringLiteral("any"), false));
    // One trigger must reach the chat, the saved setting and the button's text, or they would
    // disagree about the model in use.
    EntryOf(chat, kKeyLabel)->trigger();
    QCOMPARE(chat.chosenModel, kKeyLabel);
    QCOMPARE(LayoutModel(), kKeyLabel);
    QCOMPARE(chat.modelButton->text(), kKeyLabel);
    QVERIFY(!chat.Choose(QStringLiteral("No such row")));

    // Going local while a cloud row is chosen falls back to the first row, unsaved.
    chat.SetPrivacy(PrivacyOf(QStringLiteral("local"), false));
    QCOMPARE(chat.chosenModel, chat.pickRows.first().label);
    // The setting still names the cloud row. This is what lets the pick return once the privacy
    // allows it again.
    QCOMPARE(LayoutModel(), kKeyLabel);
    // A refused choice returns false, tells the reason and leaves the current row as it was.
    QVERIFY(!chat.Choose(kKeyLabel));
    QCOMPARE(chat.Said(), QStringLiteral("Confidential project. Only models on this machine may answer."));
    QCOMPARE(chat.chosenModel, chat.pickRows.first().label);
    // The remembered pick comes back with a privacy that lets it answer.
    chat.SetPrivacy(PrivacyOf(QStringLiteral("cloud-ok"), false));
    QCOMPARE(chat.chosenModel, kKeyLabel);
  }

  void theStrongerRowIsASubscriptionOrKeyOtherThanThePicked_data() {
    QTest::addColumn<QString>("picked");
    QTest::addColumn<bool>("withSubscription");
    QTest::addColumn<QString>("stronger");
    // With both kinds at hand the subscription is offered before the key. If the subscription is
    // the one picked, the key is next, and if the key is picked and there is no subscription, an
    // empty label says that nothing stronger exists.
    QTest::newRow("local picked") << kLocalLabel << true << kSubscriptionLabel;
    QTest::newRow("subscription picked") << kSubscriptionLabel << true << kKeyLabel;
    QTest::newRow("key picked, no subscription") << kKeyLabel << false << "";
  }
  void theStrongerRowIsASubscriptionOrKeyOtherThanThePicked() {
    QFETCH(QString, picked);
    QFETCH(bool, withSubscription);
    QFETCH(QString, stronger);
    SlmState state;
    QList<SlmProvider> providers{LocalProvider(), KeyProvider()};
    // Inserting at 1 gives the order local, subscription, key.
    if (withSubscription) providers.insert(1, SubscriptionProvider());
    state.ShowProviders(providers);
    AssistChat chat(&state, false);
    chat.SetPrivacy(PrivacyOf(QStringLiteral("any"), false));
    QVERIFY(chat.Choose(picked));
    QCOMPARE(chat.Stronger().label, stronger);
  }

  void chosenFallsBackToAnEmptyUsableRow() {
    AssistChat chat(nullptr, false);
    // Emptied by hand to reach the fallback: with no rows and no choice, Chosen() still has to
    // return a row that can be used.
    chat.pickRows.clear();
    chat.chosenModel.clear();
    QVERIFY(chat.Chosen().enabled);
    QCOMPARE(chat.Chosen().label, QString());
  }

  void autonomyWithoutTheEngineIsShownAtOnce() {
    QTemporaryDir project;
    AssistChat chat(nullptr, false);
    // Without a project there is nothing to keep the mode for, so the label is ignored. After Read
    // the same label is taken and stored as "together", while an unknown label leaves that value
    // alone.
    chat.ChangeAutonomy(QStringLiteral("Every phase"));
    QCOMPARE(chat.autonomy, QString());  // no project
    chat.Read(project.path());
    chat.ChangeAutonomy(QStringLiteral("Every phase"));
    QCOMPARE(chat.autonomy, QStringLiteral("together"));
    QCOMPARE(chat.autonomyBox->currentText(), QStringLiteral("Every phase"));
    chat.ChangeAutonomy(QStringLiteral("Bogus"));
    QCOMPARE(chat.autonomy, QStringLiteral("together"));
  }

  void theEngineKeepsTheAutonomyOfTheProject() {
    SlmTestKit::UseTheStandIn();
    QTemporaryDir project;
    AssistChat chat(nullptr, true);
    chat.Read(project.path());
    QTRY_COMPARE(chat.autonomy, QStringLiteral("checkin"));
    QCOMPARE(chat.autonomyNote, QStringLiteral("The stand-in keeps autonomy checkin."));
    chat.autonomyBox->setCurrentText(QStringLiteral("Auto"));
    // QComboBox sends textActivated when a person picks an entry, not when the text is set from
    // code, so the test emits it itself.
    emit chat.autonomyBox->textActivated(QStringLiteral("Auto"));
    QTRY_COMPARE(chat.autonomy, QStringLiteral("solo"));
    QCOMPARE(chat.autonomyBox->toolTip(), QStringLiteral("The stand-in keeps autonomy solo."));
  }

  // The autonomy verb gets the project folder's own name; the label already shown runs
  // it again, and a refused change puts the earlier mode back with no second run.
  void theAutonomyVerbRunsOnEveryChoiceAndARefusalGoesBack() {
    SlmTestKit::UseTheStandIn();
    QTemporaryDir parent;
    const QString project = parent.filePath(QStringLiteral("Gearbox Mk2"));
    QVERIFY(QDir().mkpath(project));
    AssistChat chat(nullptr, true);
    chat.Read(project);
    QTRY_VERIFY(!chat.autonomy.isEmpty());
    emit chat.autonomyBox->textActivated(QStringLiteral("Key gates"));
    QTRY_COMPARE(chat.autonomy, QStringLiteral("checkin"));
    // The earlier engine runs must have ended before the log starts, or one of them could be
    // counted among the runs below.
    QTRY_COMPARE(Engine::ChildrenHeld(), 0);
    StartRunLog();
    // The project is given by the folder's last name, not by its path, and the space in it must
    // not split it into two arguments.
    const QStringList again{"autonomy", "checkin", "--project", "Gearbox Mk2", "--json"};
    emit chat.autonomyBox->textActivated(QStringLiteral("Key gates"));
    QTRY_COMPARE(RunsOf({QStringLiteral("autonomy")}), QList<QStringList>{again});
    QTRY_COMPARE(Engine::ChildrenHeld(), 0);

    KeskTest::Env refuse("KESK_STANDIN_RUN_STDERR", "autonomy is locked for this project");
    KeskTest::Env code("KESK_STANDIN_RUN_EXIT", "1");
    // The box shows "Auto" before the engine is asked, as after a real pick, so the refusal has
    // something to put back.
    chat.autonomyBox->setCurrentText(QStringLiteral("Auto"));
    emit chat.autonomyBox->textActivated(QStringLiteral("Auto"));
    // The engine's message comes out as a sentence, with its first letter raised.
    QTRY_COMPARE(chat.Said(), QStringLiteral("Autonomy is locked for this project"));
    QCOMPARE(chat.autonomy, QStringLiteral("checkin"));
    QCOMPARE(chat.autonomyBox->currentText(), QStringLiteral("Key gates"));
    QCOMPARE(chat.autonomyNote, QString());
    // Waiting here lets a run started by putting the box back show up in the log before it is
    // closed.
    QTRY_COMPARE(Engine::ChildrenHeld(), 0);
    StopRunLog();
    // The whole list is compared, so an extra run would fail the test as surely as a missing one.
    QCOMPARE(RunsOf({QStringLiteral("autonomy")}),
             (QList<QStringList>{again, {"autonomy", "solo", "--project", "Gearbox Mk2", "--json"}}));
  }
};

KESK_TEST(AssistChatPickerTest)
#include "AssistChatPickerTest.moc"
