/*
 * Feeds hand acts, timeline entries, part sources and build results straight into an AssistChat
 * and checks what the panel makes of them. Notes gather while a question is open, and Finished
 * hands them to the reply as steps. The tests set fields such as askedHere and designBuilding
 * directly, so the order of calls stands in for a real run.
 */
#include "AssistChatTestKit.h"

#include "assist/AssistChatMessage.h"

#include <QSignalSpy>
#include <QTimer>

using namespace AssistChatTestKit;

class AssistChatEventsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { NoEngine(); }

  void handActsAndTimelineEntriesBecomeStepsOfTheReply() {
    AssistChat chat(nullptr, false);
    // Nothing is noted while askedHere is false, so these two must leave no trace in the list
    // compared below.
    chat.NoteHandAct(QStringLiteral("Pad"), QString());  // not asking: dropped
    chat.NoteTimeline(QStringLiteral("Pad Pad9"));         // a question of another surface: dropped
    chat.askedHere = true;
    chat.NoteHandAct(QStringLiteral("Pad"), QString());
    chat.NoteHandAct(QStringLiteral("Length"), QStringLiteral("12 mm"));
    chat.NoteHandAct(QString(), QStringLiteral("ignored"));
    chat.NoteTimeline(QStringLiteral("Fillet Fillet2"));
    chat.NoteTimeline(QStringLiteral("Pocket1"));
    chat.NoteTimeline(QString());
    // A note has three tab-separated fields: kind, text and the feature to select. "Fillet
    // Fillet2" gives Fillet2, its last word; a hand act leaves the third field empty.
    QCOMPARE(chat.notes, (QStringList{QStringLiteral("Pressed\tPad\t"), QStringLiteral("Pressed\tLength: 12 mm\t"),
                                      QStringLiteral("Timeline\tFillet Fillet2\tFillet2"),
                                      QStringLiteral("Timeline\tPocket1\tPocket1")}));

    chat.lastQuestion = QStringLiteral("Round it");
    chat.AddUser(chat.lastQuestion, {});
    chat.reply = chat.AddReply();
    // Finished clears chat.reply, so the bubble is kept here for the later checks.
    ChatMessage* reply = chat.reply;
    QSignalSpy select(&chat, &AssistChat::SelectFeatureWanted);
    chat.Finished();
    QCOMPARE(reply->stepLines, (QStringList{QStringLiteral("Pressed\tPad\t"), QStringLiteral("Pressed\tLength: 12 mm\t"),
                                            QStringLiteral("Timeline\tFillet Fillet2\tFillet2"),
                                            QStringLiteral("Timeline\tPocket1\tPocket1")}));
    QPushButton* link = nullptr;
    // Ids count from one: the reply follows the question as message 2, and Fillet2 is step 3 after
    // the two hand acts.
    for (QPushButton* button : reply->findChildren<QPushButton*>())
      if (KeskTest::HandIdOf(button) == QStringLiteral("assist-chat.message-2.select-3")) link = button;
    QVERIFY(link);
    link->click();
    QCOMPARE(select.count(), 1);
    QCOMPARE(select.at(0).at(0).toString(), QStringLiteral("Fillet2"));
    QVERIFY(!chat.askedHere);
    QVERIFY(chat.reply.isNull());
    QVERIFY(reply->retry->isVisibleTo(reply));
    QVERIFY(chat.messages.at(0)->edit->isVisibleTo(chat.messages.at(0)));
  }

  void thePartSourcesDecideAddPart() {
    AssistChat chat(nullptr, false);
    QVERIFY(!chat.addPartButton->isEnabled());
    chat.SetPartSource([] { return QStringLiteral("/p"); }, nullptr);
    QVERIFY(chat.addPartButton->isEnabled());
    QCOMPARE(chat.addPartButton->toolTip(), QStringLiteral("Attaches the open part or study\nkesk ask --part"));
    // A source that returns an empty string counts as nothing to attach.
    chat.SetPartSource(nullptr, [] { return QString(); });
    QVERIFY(!chat.addPartButton->isEnabled());
  }

  // A build that ends after its bubble was taken away ends the work all the same.
  void aBuildEndingWithoutItsBubbleFreesThePanel() {
    QTemporaryDir project;
    AssistChat chat(nullptr, false);
    chat.Read(project.path());
    chat.StartDesign(QStringLiteral("Make a bracket"));
    chat.designBuilding = true;
    chat.statusTimer->start();
    // designBuilding was set by hand, so the controls must be refreshed before the tooltip shows
    // it.
    chat.NoteControls();
    QCOMPARE(chat.sendButton->toolTip(), QStringLiteral("A design is being worked on. Stop it or wait."));
    chat.ClearMessages();
    QVERIFY(!chat.designMessage);
    // With the bubble gone the step is still said, but no design step is stored.
    chat.NoteBuilt(QStringLiteral("Pad"), QStringLiteral("Pad 10 mm"), QStringLiteral("Pad1"));
    QCOMPARE(chat.Said(), QStringLiteral("Pad: Pad 10 mm"));
    QVERIFY(chat.designSteps.isEmpty());
    chat.BuildFinished(true, QString(), QStringLiteral("Built."));
    QVERIFY(!chat.designBuilding);
    QVERIFY(!chat.statusTimer->isActive());
    QVERIFY(chat.elapsedMs >= 0);
    QVERIFY(chat.sendButton->toolTip() != QStringLiteral("A design is being worked on. Stop it or wait."));
  }
};

KESK_TEST(AssistChatEventsTest)
#include "AssistChatEventsTest.moc"
