#include "AssistChatTestKit.h"

#include "assist/AssistChatMessage.h"
#include "assist/AssistPage.h"
#include "assist/SlmState.h"

#include <QLabel>
#include <QTest>

// A reason handed on from the state, the engine or a key store travels in lower case, to
// be joined after "Cannot x: "; on a line of the assistant's pages on its own it reads
// as a sentence. A reason that opens with a name keeps it as it is written.
class AssistReasonsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { AssistChatTestKit::NoEngine(); }

  void aReasonOnItsOwnLineOpensAsASentence_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("shown");
    for (const char* where : {"chat line", "refused reply", "steps not applied"}) {
      QTest::addRow("%s, prose", where) << where << "the part session ended before the step"
                                        << "The part session ended before the step";
      QTest::addRow("%s, a file first", where) << where << "bracket.json could not be read"
                                               << "bracket.json could not be read";
    }
  }
  void aReasonOnItsOwnLineOpensAsASentence() {
    QFETCH(QString, where);
    QFETCH(QString, reason);
    QFETCH(QString, shown);
    QString said;
    if (where == QLatin1String("chat line")) {
      AssistChat chat(nullptr, false);
      chat.Say(reason);
      said = chat.saidLabel->text();
      QCOMPARE(chat.said, said);
    } else if (where == QLatin1String("refused reply")) {
      ChatMessage message(ChatMessage::Reply, 1);
      message.SetRefused(reason, false);
      said = message.refused->text();
    } else {
      SlmState state;
      AssistPage page(&state, nullptr);
      page.StepsApplied(QStringLiteral("live:1"), false, reason);
      said = page.InfoLine();
    }
    QCOMPARE(said, shown);
  }
};

KESK_TEST(AssistReasonsTest)
#include "AssistReasonsTest.moc"
