#include "KeskTest.h"

#include "assist/AsksColumn.h"
#include "assist/AssistPage.h"
#include "assist/GroundColumn.h"
#include "common/ModelHand.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>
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

  // The head's pin asks for the form the page is not in, and reads as the one it is in;
  // Open Page stands only in the dock.
  void theHeadPinsAndOpensThePage() {
    AssistPage page(nullptr, nullptr);
    QPushButton* pin = nullptr;
    QPushButton* open = nullptr;
    for (QPushButton* button : page.findChildren<QPushButton*>()) {
      if (KeskTest::HandIdOf(button) == "assist.pin") pin = button;
      if (KeskTest::HandIdOf(button) == "assist.open-page") open = button;
    }
    QVERIFY(pin && open);
    QSignalSpy pinned(&page, &AssistPage::PinWanted);
    QSignalSpy opened(&page, &AssistPage::PageWanted);
    QCOMPARE(pin->text(), QStringLiteral("Pin Right"));
    QCOMPARE(pin->toolTip(), QStringLiteral("Keep Assist open on the right while you work."));
    QVERIFY(open->isHidden());
    pin->click();
    QCOMPARE(pinned.takeFirst().at(0).toBool(), true);
    page.SetDocked(true);
    QCOMPARE(pin->text(), QStringLiteral("Unpin"));
    QCOMPARE(pin->toolTip(), QStringLiteral("Close the side panel and keep the conversation."));
    QVERIFY(!open->isHidden());
    pin->click();
    QCOMPARE(pinned.takeFirst().at(0).toBool(), false);
    open->click();
    QCOMPARE(opened.count(), 1);
    // The connected line is plain text.
    page.NoteConnectedModel(QStringLiteral("<b>Connected model: 1 session</b>"));
    auto* line = page.findChild<QLabel*>("AssistConnected");
    QVERIFY(line && !line->isHidden());
    QCOMPARE(line->textFormat(), Qt::PlainText);
    page.NoteConnectedModel(QString());
    QVERIFY(line->isHidden());
  }

  void workIsADraftAttachmentsOrChoices() {
    QFETCH(QJsonObject, saved);
    QFETCH(bool, work);
    AssistPage page(nullptr, nullptr);
    page.RestoreState(saved);
    QCOMPARE(page.HasWork(), work);
  }

  // The sources a project's files give start chosen, which is nobody's work: only a
  // person's choice makes the page's state worth a word on the way out.
  void sourcesListedAreNoWorkUntilChosen() {
    AssistPage page(nullptr, nullptr);
    ReviewRecord review;
    review.read = {ReviewRead{"bracket.cadpart.json", "part", "a"}, ReviewRead{"plate.cadstress.json", "stress", "b"}};
    page.Ground()->ShowReview(SheetRows::ReadState::Read, review, QString());
    const QStringList slugs = page.Ground()->SavedChoices().keys();
    QCOMPARE(slugs.size(), 2);
    QVERIFY(!page.HasWork());
    page.Ground()->SetOn(slugs.first(), false);
    QVERIFY(page.HasWork());
  }

  void whatIsRestoredIsSavedBackWhole() {
    const QJsonObject saved{{"draft", " keep my spaces "},
                            {"ground", QJsonObject{{"drawing", false}, {"spec", true}}},
                            {"attachments", QJsonArray{"a.pdf", "https://example.org/b"}},
                            {"refusals", QJsonArray{QJsonObject{{"at", "2026-03-01T10:00:00.000Z"},
                                                                {"question", "q"},
                                                                {"answer", ""},
                                                                {"sentence", "w"},
                                                                {"unreadable", false}}}}};
    AssistPage page(nullptr, nullptr);
    QSignalSpy edited(&page, &AssistPage::StateEdited);
    page.RestoreState(saved);
    // The Ground column keeps a choice for each attachment it was given back.
    QJsonObject kept = saved;
    kept.insert("ground", QJsonObject{{"a-pdf", true}, {"drawing", false}, {"https-example-org-b", true}, {"spec", true}});
    QCOMPARE(page.SaveState(), kept);
    QCOMPARE(page.Draft(), QStringLiteral(" keep my spaces "));
    // Giving the page back its state is not an edit by the person.
    QCOMPARE(edited.count(), 0);
    // A project without the member empties the page.
    page.RestoreState({});
    QCOMPARE(page.SaveState(), (QJsonObject{{"draft", ""}, {"ground", QJsonObject{}}, {"attachments", QJsonArray{}},
                                            {"refusals", QJsonArray{}}}));
  }

  void aPrefillIsAnEditAndTypingIsToo() {
    QTemporaryDir dir;
    AssistPage page(nullptr, nullptr);
    page.ProjectIs(dir.path());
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

  // Acts come back in the order their work ended; the steps stand in the order their
  // requests began, measured back by how long each took.
  void handStepsStandWhenTheirRequestsBegan() {
    QWidget owner;
    auto* hand = new ModelHand(&owner);
    AssistPage page(nullptr, nullptr);
    page.BindHand(hand, nullptr);
    const auto act = [](const QString& id, qint64 tookMs) {
      HandAct made;
      made.op = "press";
      made.id = id;
      made.tookMs = tookMs;
      return made;
    };
    const QDateTime before = QDateTime::currentDateTimeUtc();
    emit hand->Came(act("slow", 5000));
    emit hand->Came(act("unmeasured", -1));
    emit hand->Came(act("slowest", 10000));
    QStringList ids;
    const QList<AsksColumn::Step>& steps = page.Asks()->steps;
    for (const AsksColumn::Step& step : steps) ids << step.act.id;
    QCOMPARE(ids, (QStringList{"slowest", "slow", "unmeasured"}));
    const AsksColumn::Step& slowest = steps.first();
    QCOMPARE(slowest.at.timeSpec(), Qt::UTC);
    QVERIFY(slowest.at <= before.addMSecs(-10000 + 1000) && slowest.at >= before.addMSecs(-10000 - 1000));
    QVERIFY(steps.last().at >= before);

    // Unbound, the hand's acts no longer reach the page.
    page.BindHand(nullptr, nullptr);
    emit hand->Came(act("after", 0));
    QCOMPARE(page.Asks()->steps.size(), 3);
  }
};

KESK_TEST(AssistPageTest)
#include "AssistPageTest.moc"
