#include "AssistChatTestKit.h"

#include "assist/AssistChatInput.h"
#include "assist/AssistChatMessage.h"

#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>

using namespace AssistChatTestKit;

namespace {

QString DesignFolderName(const QString& dir) { return QFileInfo(dir).fileName(); }

}  // namespace

class AssistChatDesignTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { NoEngine(); }
  void cleanup() { qunsetenv("KESK_STANDIN_DESIGN_BLOCK"); }

  void theFolderIsNamedFromTheRequest_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("slug");
    QTest::newRow("words") << "Make a 40 mm Bracket, with 2 holes!" << "make-a-40-mm-bracket";
    QTest::newRow("no letters") << "!!! ???" << "design";
    QTest::newRow("accents separate") << "Café stand" << "caf-stand";
    QTest::newRow("cut at forty") << "abcdefghijkl mnopqrstuvwx yzabcdefghij klmnopqrst uvw"
                                  << "abcdefghijkl-mnopqrstuvwx-yzabcdefghij-k";
  }
  void theFolderIsNamedFromTheRequest() {
    QFETCH(QString, request);
    QFETCH(QString, slug);
    QTemporaryDir project;
    AssistChat chat(nullptr, false);
    chat.Read(project.path());
    chat.StartDesign(request);
    const QString name = DesignFolderName(chat.designDir);
    QVERIFY2(name.startsWith(slug + QLatin1Char('-')), qPrintable(name));
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{8}-\\d{6}$"))
                 .match(name.mid(slug.size() + 1))
                 .hasMatch(),
             qPrintable(name));
    QCOMPARE(QFileInfo(chat.designDir).absolutePath(), QDir(project.path()).filePath(QStringLiteral("designs")));
    QVERIFY(QFileInfo(chat.designDir).isDir());
    QCOMPARE(chat.designBrief, request);
    QCOMPARE(chat.messages.size(), 2);
  }

  void wordsThatLookLikeAnOptionAreNotHandedOver() {
    QTemporaryDir project;
    AssistChat chat(nullptr, false);
    chat.Read(project.path());
    chat.StartDesign(QStringLiteral("--project /elsewhere make a new part"));
    QCOMPARE(chat.Said(), QStringLiteral("--project /elsewhere make a new part was not handed to the engine: it begins "
                                         "with \"-\", so the engine would read it as an option"));
    QVERIFY(chat.messages.isEmpty());
    QVERIFY(chat.designDir.isEmpty());
  }

  void withoutAProjectNothingStarts() {
    AssistChat chat(nullptr, false);
    chat.StartDesign(QStringLiteral("Make a bracket"));
    QCOMPARE(chat.Said(), QStringLiteral("No project is open. Start or open a project to design a part in it."));
    QVERIFY(chat.messages.isEmpty());
    QVERIFY(chat.designDir.isEmpty());
  }

  void aFolderThatCannotBeMadeIsSaidOnTheMessage() {
    QTemporaryDir project;
    Write(project.filePath(QStringLiteral("designs")), "a file in the way");
    AssistChat chat(nullptr, false);
    chat.Read(project.path());
    chat.StartDesign(QStringLiteral("Make a bracket"));
    QVERIFY(chat.designMessage);
    QCOMPARE(chat.designMessage->refused->text(),
             QStringLiteral("The folder %1 could not be made, so the design was not started.").arg(chat.designDir));
    QVERIFY(chat.designMessage->copy->isEnabled());
    QVERIFY(!chat.designRunning);
  }

  void aDesignIsApprovedAndHandedToTheWindow() {
    SlmTestKit::UseTheStandIn();
    QTemporaryDir project;
    AssistChat chat(nullptr, true);
    chat.Read(project.path());
    QSignalSpy build(&chat, &AssistChat::BuildWanted);
    chat.StartDesign(QStringLiteral("Make a bracket with two holes"));
    QVERIFY(chat.designRunning);
    QTRY_VERIFY(!chat.designRunning);
    QTRY_COMPARE(chat.designStatus.status, QStringLiteral("awaiting"));
    QTRY_VERIFY(chat.designMessage->approve->isVisibleTo(chat.designMessage));
    const QString relative = QDir(project.path()).relativeFilePath(chat.designDir);
    QCOMPARE(chat.designMessage->text->Shown(),
             QStringLiteral("The brief is ready for your review in `%1/brief.md`. **Approve** to go on, or type what "
                            "to change and press **Send Back**.")
                 .arg(relative));
    QCOMPARE(chat.answeredModel, QStringLiteral("standin/small"));
    QCOMPARE(chat.designMessage->stepLines, QStringList{QStringLiteral("Brief\tWaiting for your approval\t")});
    QVERIFY(chat.designMessage->stepsToggle->isChecked());

    // Send Back with nothing typed runs nothing.
    chat.designMessage->sendBack->click();
    QCOMPARE(chat.Said(), QStringLiteral("Type what to change in the input, then press Send Back."));
    QVERIFY(!chat.designRunning);

    chat.designMessage->approve->click();
    QVERIFY(chat.designRunning);
    // A second press while the verb runs does nothing more.
    chat.Approve();
    QTRY_COMPARE(build.count(), 1);
    const QString records = QDir(chat.designDir).filePath(QStringLiteral("design/records"));
    QCOMPARE(build.at(0).at(0).toString(), QStringLiteral("Make a bracket with two holes"));
    QCOMPARE(build.at(0).at(1).toString(), QDir(records).filePath(QStringLiteral("bracket.json")));
    QCOMPARE(build.at(0).at(2).toString(), QString());
    QVERIFY(chat.designBuilding);
    QCOMPARE(chat.designMessage->text->Shown(), QStringLiteral("Building **bracket** in the window."));
    QCOMPARE(chat.designMessage->stepLines.last(), QStringLiteral("Checked\t1 of 2 requirements proven\t"));
    QVERIFY(!chat.sendButton->isEnabled());

    chat.NoteBuilt(QStringLiteral("Pad"), QStringLiteral("Pad 10 mm"), QStringLiteral("Pad1"));
    QVERIFY(chat.designMessage->stepLines.contains(QStringLiteral("Pad\tPad 10 mm\tPad1")));
    chat.BuildFinished(true, QString(), QStringLiteral("Built the bracket."));
    QVERIFY(!chat.designBuilding);
    QCOMPARE(chat.designMessage->text->Shown(), QStringLiteral("Built the bracket."));
    QVERIFY(chat.designMessage->copy->isEnabled());
    QVERIFY(chat.designMessage->retry->isVisibleTo(chat.designMessage));
    QVERIFY(chat.elapsedMs >= 0);
  }

  void aBlockedDesignSaysWhy() {
    SlmTestKit::UseTheStandIn();
    qputenv("KESK_STANDIN_DESIGN_BLOCK", "The brief asks for two materials.");
    QTemporaryDir project;
    AssistChat chat(nullptr, true);
    chat.Read(project.path());
    chat.StartDesign(QStringLiteral("Make a bracket"));
    QTRY_VERIFY(chat.designMessage->approve->isVisibleTo(chat.designMessage));
    chat.Approve();
    QTRY_COMPARE(chat.designMessage->refused->text(), QStringLiteral("The brief asks for two materials."));
    QVERIFY(!chat.designRunning);
    QVERIFY(!chat.designMessage->decideRow->isVisibleTo(chat.designMessage));
  }

  void aPartNamedOutsideTheRecordsIsNotHandedOver() {
    SlmTestKit::UseTheStandIn();
    KeskTest::Env part("KESK_STANDIN_DESIGN_PART", "../../../outside");
    QTemporaryDir project;
    AssistChat chat(nullptr, true);
    chat.Read(project.path());
    QSignalSpy build(&chat, &AssistChat::BuildWanted);
    chat.StartDesign(QStringLiteral("Make a bracket"));
    QTRY_VERIFY(chat.designMessage->approve->isVisibleTo(chat.designMessage));
    chat.Approve();
    QTRY_VERIFY(chat.designMessage->refused->isVisibleTo(chat.designMessage));
    QCOMPARE(chat.designMessage->refused->text(),
             QStringLiteral("The design named its part ../../../outside, which is not a plain file name, so nothing was "
                            "built in the window. Its documents are in %1.")
                 .arg(QDir(project.path()).relativeFilePath(chat.designDir)));
    QCOMPARE(build.count(), 0);
    QVERIFY(!chat.designBuilding);
  }

  void sendBackCarriesTheChangeAndThePhase() {
    SlmTestKit::UseTheStandIn();
    QTemporaryDir project;
    AssistChat chat(nullptr, true);
    chat.Read(project.path());
    chat.StartDesign(QStringLiteral("Make a bracket"));
    QTRY_VERIFY(chat.designMessage->sendBack->isVisibleTo(chat.designMessage));
    ChatMessage* first = chat.designMessage;
    chat.SetDraft(QStringLiteral("  Use aluminium  "));
    chat.SendBack();
    QCOMPARE(chat.Draft(), QString());
    QCOMPARE(chat.messages.size(), 4);
    QVERIFY(chat.designMessage != first);
    QTRY_VERIFY(!chat.designRunning);
    QFile kept(QDir(chat.designDir).filePath(QStringLiteral(".standin-design.json")));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(kept.readAll()).object().value(QStringLiteral("changes")).toArray(),
             QJsonArray{QStringLiteral("Use aluminium")});
  }

  void buildEventsWithoutABuildAreSaid() {
    AssistChat chat(nullptr, false);
    chat.NoteBuilt(QStringLiteral("Pad"), QStringLiteral("Pad 10 mm"), QStringLiteral("Pad1"));
    QCOMPARE(chat.Said(), QStringLiteral("Pad: Pad 10 mm"));
  }

  void aFailedBuildKeepsTheTextWhenNothingIsSaid() {
    QTemporaryDir project;
    AssistChat chat(nullptr, false);
    chat.Read(project.path());
    chat.StartDesign(QStringLiteral("Make a bracket"));
    chat.designBuilding = true;
    chat.BuildFinished(false, QString(), QString());
    QCOMPARE(chat.designMessage->text->Shown(), QStringLiteral("*Starting the design*"));
    QVERIFY(!chat.designMessage->refused->isVisibleTo(chat.designMessage));
    chat.designBuilding = true;
    chat.BuildFinished(false, QStringLiteral("The spec holds no feature."), QString());
    QCOMPARE(chat.designMessage->refused->text(), QStringLiteral("The spec holds no feature."));
    QVERIFY(!chat.designMessage->text->isVisibleTo(chat.designMessage));
  }
};

KESK_TEST(AssistChatDesignTest)
#include "AssistChatDesignTest.moc"
