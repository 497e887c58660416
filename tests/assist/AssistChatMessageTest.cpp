/*
 * Fills ChatMessage bubbles through their setters and checks what a person would see, what Copy
 * puts on the clipboard and what Says() reports. Says() gives one tab-separated line for each part
 * in use, starting with the message number, so it can be compared as a whole list. The bubbles are
 * not put on screen, so visibility is asked with isVisibleTo the bubble, as isVisible would be
 * false throughout. Later setter calls act on what earlier ones left, so the order of calls within
 * a test matters.
 */
#include "KeskTest.h"

#include "assist/AssistChatMessage.h"
#include "common/ModelHand.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// Leaving out the feature gives a step with nothing to select, which gets no Select button in the
// bubble.
ChatRules::StepRow StepOf(const QString& word, const QString& text, const QString& feature = {}) {
  ChatRules::StepRow row;
  row.word = word;
  row.text = text;
  row.feature = feature;
  return row;
}

// Finds a button by its hand id and gives nullptr when there is none, which the steps test also
// uses to show that an old button is gone.
QPushButton* SelectButton(ChatMessage& message, const QString& id) {
  for (QPushButton* button : message.findChildren<QPushButton*>())
    if (KeskTest::HandIdOf(button) == id) return button;
  return nullptr;
}

}  // namespace

class AssistChatMessageTest : public QObject {
  Q_OBJECT

 private slots:
  void aBubbleNamesItsControlsByItsNumber() {
    ChatMessage message(ChatMessage::User, 3);
    QCOMPARE(message.objectName(), QStringLiteral("AssistChatUser"));
    QCOMPARE(ChatMessage(ChatMessage::Reply, 1).objectName(), QStringLiteral("AssistChatReply"));
    const QList<QPair<QObject*, QString>> ids = {
        {message.copy, "copy"},         {message.retry, "retry"},          {message.edit, "edit"},
        {message.stepsToggle, "steps"}, {message.approve, "approve"},      {message.sendBack, "send-back"},
        {message.applyAll, "apply-all"}, {message.stronger, "stronger"}};
    // The id is built from the bubble's number and a word, so in message 3 the copy button is
    // "assist-chat.message-3.copy". Numbers keep the ids of several bubbles apart.
    for (const auto& [control, word] : ids)
      QCOMPARE(KeskTest::HandIdOf(control), QStringLiteral("assist-chat.message-3.") + word);
    QCOMPARE(message.approve->property("handRefuse").toString(), ModelHand::ApproveIsThePersons());
    QVERIFY(message.approve->property("primary").toBool());
    QVERIFY(message.applyAll->property("primary").toBool());
    QVERIFY(!message.sendBack->property("primary").toBool());
    QCOMPARE(message.approve->toolTip(), QStringLiteral("Accepts this phase and runs the next\nkesk design approve"));
  }

  void anEmptyBubbleSaysOnlyItsActions() {
    ChatMessage message(ChatMessage::User, 1);
    message.SetText(QString(), {});
    // Empty text adds no line of its own, so the list holds the actions alone.
    QCOMPARE(message.Says(), QStringList{QStringLiteral("message 1\tactions\tCopy")});
    QCOMPARE(message.copyText, QString());
  }

  // Copy takes what the bubble shows: the text, the text kept with its refusal, or the
  // refusal alone once the text is hidden.
  void copyTakesTheGivenTextOrTheRefusal() {
    ChatMessage message(ChatMessage::Reply, 2);
    // The third argument is what Copy takes, apart from the text that is displayed. The markup and
    // the number in the first argument therefore do not reach the clipboard.
    message.SetText(QStringLiteral("**Done** 12.3456 mm"), {}, QStringLiteral("Done"));
    QVERIFY(message.text->isVisibleTo(&message));
    message.copy->click();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Done"));
    // With true the text stays above the refusal, and Copy joins the two with a blank line. The
    // call with false further down hides the text, and Copy then takes the refusal alone.
    message.SetRefused(QStringLiteral("The engine stopped."), true);
    message.copy->click();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Done\n\nThe engine stopped."));
    message.SetRefused(QStringLiteral("The engine stopped."), false);
    message.copy->click();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("The engine stopped."));
  }

  void busyRefusedLastAndDecideSetTheirParts() {
    ChatMessage reply(ChatMessage::Reply, 2);
    reply.SetText(QStringLiteral("partial"), {});
    // While the answer is arriving Copy is off and its tip says why. Ending the busy state must
    // bring back both the button and its usual tip.
    reply.SetBusy(true);
    QVERIFY(!reply.copy->isEnabled());
    QCOMPARE(reply.copy->toolTip(), QStringLiteral("The answer is still arriving. Copy it when it is done."));
    reply.SetBusy(false);
    QVERIFY(reply.copy->isEnabled());
    QCOMPARE(reply.copy->toolTip(), QStringLiteral("Copies this message to the clipboard"));

    reply.SetRefused(QStringLiteral("Stopped."), true);
    QVERIFY(reply.refused->isVisibleTo(&reply));
    QVERIFY(reply.text->isVisibleTo(&reply));
    reply.SetRefused(QStringLiteral("Stopped."), false);
    QVERIFY(!reply.text->isVisibleTo(&reply));
    // An empty refusal hides the refusal label but does not bring back text that an earlier call
    // hid, even though true is passed here.
    reply.SetRefused(QString(), true);
    QVERIFY(!reply.refused->isVisibleTo(&reply));
    QVERIFY(!reply.text->isVisibleTo(&reply));

    ChatMessage user(ChatMessage::User, 1);
    // Going from true to false shows that the buttons are also taken away again. Edit belongs to a
    // user's bubble and Retry to a reply, so the other one stays hidden in both rounds.
    for (const bool last : {true, false}) {
      user.SetLast(last);
      reply.SetLast(last);
      QCOMPARE(user.edit->isVisibleTo(&user), last);
      QVERIFY(!user.retry->isVisibleTo(&user));
      QCOMPARE(reply.retry->isVisibleTo(&reply), last);
      QVERIFY(!reply.edit->isVisibleTo(&reply));
    }

    reply.SetDecide(false, false, QString());
    QVERIFY(!reply.decideRow->isVisibleTo(&reply));
    // A stronger model's name is enough to open the row, even with both flags false.
    reply.SetDecide(false, false, QStringLiteral("large-2"));
    QVERIFY(reply.decideRow->isVisibleTo(&reply));
    QCOMPARE(reply.stronger->text(), QStringLiteral("Use large-2"));
    QVERIFY(reply.Says().contains(QStringLiteral("message 2\tdecide\tUse large-2")));
    // Both flags on bring up the three decision buttons. The empty name must also clear the label
    // set before, or "Use large-2" would linger on the button.
    reply.SetDecide(true, true, QString());
    QVERIFY(reply.Says().contains(QStringLiteral("message 2\tdecide\tApprove  Send Back  Apply All")));
    QCOMPARE(reply.stronger->text(), QString());
  }

  void stepsListRowsWithSelectLinks() {
    ChatMessage message(ChatMessage::Reply, 4);
    message.SetText(QString(), {});
    QStringList selected;
    // Just the second of the three steps names a feature, so it alone is looked up as a button.
    // The number in its id is the step's place counted from 1, hence "select-2".
    message.SetSteps({StepOf("Read", "plate"), StepOf("Applied", "Extrude 10.00001 mm", "Pad1"),
                      StepOf("Note", "<b>bold</b>")},
                     [&selected](const QString& feature) { selected << feature; });
    QCOMPARE(message.stepsToggle->text(), QStringLiteral("Steps (3)"));
    QVERIFY(message.stepsToggle->isVisibleTo(&message));
    QVERIFY(!message.stepsPanel->isVisibleTo(&message));
    QPushButton* select = SelectButton(message, QStringLiteral("assist-chat.message-4.select-2"));
    QVERIFY(select);
    QCOMPARE(select->text(), QStringLiteral("Select Pad1"));
    select->click();
    QCOMPARE(selected, QStringList{QStringLiteral("Pad1")});

    // A step's text may contain tags. A QLabel left to detect the format would show this one as
    // bold, so the label must be set to plain text and keep the tags as written.
    bool rawTagShown = false;
    for (const QLabel* label : message.stepsPanel->findChildren<QLabel*>())
      if (label->text() == QStringLiteral("<b>bold</b>") && label->textFormat() == Qt::PlainText) rawTagShown = true;
    QVERIFY(rawTagShown);

    // Each step line ends with the feature column, which is empty but still has its tab when there
    // is no feature. The length 10.00001 is reported as 10.00, and the panel counts as closed
    // until the toggle is clicked.
    QCOMPARE(message.Says(), (QStringList{QStringLiteral("message 4\tsteps\tSteps (3)\tclosed"),
                                          QStringLiteral("message 4\tstep\tRead\tplate\t"),
                                          QStringLiteral("message 4\tstep\tApplied\tExtrude 10.00 mm\tPad1"),
                                          QStringLiteral("message 4\tstep\tNote\t<b>bold</b>\t"),
                                          QStringLiteral("message 4\tactions\tCopy")}));
    message.stepsToggle->click();
    QVERIFY(message.stepsPanel->isVisibleTo(&message));
    QCOMPARE(message.stepsToggle->arrowType(), Qt::DownArrow);

    // An empty list must undo the earlier one completely: the toggle hides, the lines are emptied
    // and the old Select button can no longer be found. No callback is needed, as there is no row
    // to call it.
    message.SetSteps({}, {});
    QVERIFY(!message.stepsToggle->isVisibleTo(&message));
    QVERIFY(message.stepLines.isEmpty());
    QVERIFY(!SelectButton(message, QStringLiteral("assist-chat.message-4.select-2")));
  }

  void theBubbleSaysWhoTextRefusalChipsAndMarks() {
    ChatMessage message(ChatMessage::Reply, 2);
    message.SetWho(QStringLiteral("Small, on this machine"));
    // The mark is tied to the text "5". In the reply line a replacement character (U+FFFC) stands
    // right after that number, and a separate line gives the count of marks.
    ChatRules::NumberMark mark;
    mark.text = QStringLiteral("5");
    mark.confirmed = true;
    message.SetText(QStringLiteral("It is   5\nwide"), {mark});
    message.SetRefused(QStringLiteral("No."), true);
    message.SetChips(QStringLiteral("plate  STEP"));
    message.SetLast(true);
    // The order of the lines is fixed, from who answered down to the actions. Runs of spaces and
    // the newline in the reply are folded to single spaces, so one part stays on one line. Retry
    // is listed because this reply was set as the last one.
    QCOMPARE(message.Says(), (QStringList{QStringLiteral("message 2\twho\tSmall, on this machine"),
                                          QStringLiteral("message 2\treply\tIt is 5\uFFFC wide"),
                                          QStringLiteral("message 2\trefused\tNo."),
                                          QStringLiteral("message 2\tchips\tplate  STEP"),
                                          QStringLiteral("message 2\tmarks\t1"),
                                          QStringLiteral("message 2\tactions\tCopy  Retry")}));
  }
};

KESK_TEST(AssistChatMessageTest)
#include "AssistChatMessageTest.moc"
