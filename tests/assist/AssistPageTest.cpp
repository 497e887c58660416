#include "KeskTest.h"

#include "assist/AssistPage.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

class AssistPageTest : public QObject {
  Q_OBJECT

 private slots:
  void workIsADraftAttachmentsOrChoices_data() {
    QTest::addColumn<QJsonObject>("saved");
    QTest::addColumn<bool>("work");
    QTest::newRow("nothing") << QJsonObject{} << false;
    QTest::newRow("a blank draft") << QJsonObject{{"draft", "  \n "}} << false;
    QTest::newRow("a draft") << QJsonObject{{"draft", "a hinge"}} << true;
    QTest::newRow("an attachment") << QJsonObject{{"attachments", QJsonArray{"notes.txt"}}} << true;
    QTest::newRow("a source choice") << QJsonObject{{"ground", QJsonObject{{"drawing", false}}}} << true;
    QTest::newRow("refusals alone") << QJsonObject{{"refusals", QJsonArray{QJsonObject{{"question", "q"}}}}} << false;
    QTest::newRow("members of the wrong type") << QJsonObject{{"draft", 3}, {"ground", "x"}, {"attachments", 1}}
                                               << false;
  }

  void workIsADraftAttachmentsOrChoices() {
    QFETCH(QJsonObject, saved);
    QFETCH(bool, work);
    AssistPage page(nullptr, nullptr);
    page.RestoreState(saved);
    QCOMPARE(page.HasWork(), work);
  }

  void whatIsRestoredIsSavedBackWhole() {
    const QJsonObject saved{{"draft", " keep my spaces "},
                            {"ground", QJsonObject{{"drawing", false}, {"spec", true}}},
                            {"attachments", QJsonArray{"a.pdf", "https://example.org/b"}},
                            {"refusals", QJsonArray{QJsonObject{{"question", "q"}, {"why", "w"}}}}};
    AssistPage page(nullptr, nullptr);
    QSignalSpy edited(&page, &AssistPage::StateEdited);
    page.RestoreState(saved);
    QCOMPARE(page.SaveState(), saved);
    QCOMPARE(page.Draft(), QStringLiteral(" keep my spaces "));
    // Giving the page back its state is not an edit by the person.
    QCOMPARE(edited.count(), 0);
    // A project without the member empties the page.
    page.RestoreState({});
    QCOMPARE(page.SaveState(), (QJsonObject{{"draft", ""}, {"ground", QJsonObject{}}, {"attachments", QJsonArray{}},
                                            {"refusals", QJsonArray{}}}));
  }

  void aPrefillIsAnEditAndTypingIsToo() {
    AssistPage page(nullptr, nullptr);
    QSignalSpy edited(&page, &AssistPage::StateEdited);
    page.Prefill("a bracket");
    QCOMPARE(page.Draft(), QStringLiteral("a bracket"));
    QCOMPARE(edited.count(), 1);
    auto* field = page.findChild<QLineEdit*>("AssistAskField");
    QVERIFY(field);
    QCOMPARE(KeskTest::HandIdOf(field), QStringLiteral("assist.ask-about-it"));
    QTest::keyClick(field, Qt::Key_S);
    QCOMPARE(page.Draft(), QStringLiteral("a brackets"));
    QCOMPARE(edited.count(), 2);
  }
};

KESK_TEST(AssistPageTest)
#include "AssistPageTest.moc"
