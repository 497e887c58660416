#include "KeskTest.h"
#include "window/documents/DocumentsFamily.h"
#include "window/docks/HomeFamily.h"

#include "assist/AiSetupWizard.h"
#include "common/Preferences.h"
#include "engine/EngineInternal.h"
#include "engine/EngineSession.h"
#include "common/Samples.h"
#include "help/FirstRun.h"
#include "window/MainWindow.h"
#include "window/docks/PagesFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/assistant/OffersFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSettings>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A first run whose page the person has left: the one start at which the wizard may
// open by itself, the page's own AI Setup row being out of view.
void OffersLeaveTheFirstRunPage(MainWindow& w) {
  if (w.pages().FirstRunShowing()) w.pages().ShowStartPage(true);
  QVERIFY(!w.pages().FirstRunShowing());
}

}  // namespace

class MainWindowOffersTest : public QObject {
  Q_OBJECT

 private slots:
  // Each test starts as a first run: what an earlier test's workspaces wrote to the
  // layout would make it a later start.
  void init() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    QSettings layout(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kesk"), QStringLiteral("KeskLayout"));
    layout.remove(QStringLiteral("FirstRun"));
    layout.remove(QStringLiteral("Workspaces"));
    layout.sync();
  }

  // An ordinary project takes the new part, and the Model workspace comes forward.
  void NewPartGoesIntoTheOpenProject() {
    QTemporaryDir folder;
    MainWindow w;
    w.workspacesSide().workspaces->Start(QString());
    w.workspacesSide().SetWorkspace(QStringLiteral("Thermal"));
    w.projectRoot = folder.path();
    w.NewEmptyPart();
    QVERIFY(w.session);
    QCOMPARE(w.partInHand.name, QStringLiteral("Part1"));
    QCOMPARE(w.partInHand.folder, folder.path());
    QCOMPARE(w.workspacesSide().CurrentWorkspace(), QStringLiteral("Model"));
    QCOMPARE(w.lastMessage, QStringLiteral("Part1: no features yet"));
  }

  void SampleOrNoProjectStartsAnUntitledOne_data() {
    QTest::addColumn<QString>("open");
    const Sample* bracket = Samples::Find(QStringLiteral("bracket"));
    QVERIFY(bracket);
    QTest::newRow("no project") << QString();
    QTest::newRow("the sample's copy") << Samples::CopyDir(*bracket, Samples::CopyParent());
    QTest::newRow("the copy named untidily") << Samples::CopyDir(*bracket, Samples::CopyParent()) + "/./";
    QTest::newRow("the shipped sample") << Samples::ShippedDir(*bracket);
  }

  // The new part goes into a new untitled project, never into the sample.
  void SampleOrNoProjectStartsAnUntitledOne() {
    QFETCH(QString, open);
    QTemporaryDir home;
    Preferences::The()->SetProjectFolder(home.filePath(QStringLiteral("Projects")));
    MainWindow w;
    w.projectRoot = open;
    w.NewEmptyPart();
    const QString untitled = home.filePath(QStringLiteral("Projects/Untitled"));
    QVERIFY(QFileInfo(untitled).isDir());
    QCOMPARE(w.projectRoot, untitled);
    QVERIFY(w.session);
    QCOMPARE(w.partInHand.folder, untitled);
  }

  void SamplesAreCopiedUnderTheDocumentsFolder() {
    const Sample* bracket = Samples::Find(QStringLiteral("bracket"));
    QVERIFY(bracket);
    QCOMPARE(Samples::CopyParent(), QDir::homePath() + QStringLiteral("/Documents/Kesk Samples"));
    QCOMPARE(Samples::CopyDir(*bracket, QStringLiteral("/x/Kesk Samples")), QStringLiteral("/x/Kesk Samples/bracket"));
  }

  // A dialog the person is answering holds the offer back; it opens once it is closed.
  void TheOfferWaitsForAModalDialog() {
    Preferences::The()->SetAiSetupDone(false);
    MainWindow w;
    OffersLeaveTheFirstRunPage(w);
    w.offers().aiOfferRetryMs = 20;
    QDialog question;
    question.setModal(true);
    question.show();
    QVERIFY(QApplication::activeModalWidget());
    w.offers().OfferAiSetupOnFirstRun();
    QTest::qWait(100);
    QVERIFY(!w.findChild<AiSetupWizard*>());
    question.close();
    QTRY_VERIFY(w.findChild<AiSetupWizard*>());
    QTest::qWait(100);
    QCOMPARE(w.findChildren<AiSetupWizard*>().size(), 1);
  }

  void OneWizardAtATimeAndNoneOnceSetUp() {
    Preferences::The()->SetAiSetupDone(false);
    MainWindow w;
    AiSetupWizard* first = w.offers().OpenAiSetup();
    QVERIFY(first && first->isVisible());
    QCOMPARE(w.offers().OpenAiSetup(), first);
    QVERIFY(first->testAttribute(Qt::WA_DeleteOnClose));
    QPointer<AiSetupWizard> gone(first);
    first->close();
    QTRY_VERIFY(gone.isNull());
    // The project of that moment goes to the next wizard.
    w.projectRoot = QStringLiteral("/somewhere/project");
    AiSetupWizard* second = w.offers().OpenAiSetup();
    QCOMPARE(second->project, QStringLiteral("/somewhere/project"));
    second->close();
    QTRY_VERIFY(!w.findChild<AiSetupWizard*>());
    Preferences::The()->SetAiSetupDone(true);
    w.offers().OfferAiSetupOnFirstRun();
    QVERIFY(!w.findChild<AiSetupWizard*>());
  }

  // The offer is made once: Cancel, or closing the wizard, answers it for the starts to
  // come. A window that went while the wizard was still open was never answered.
  void TheOfferIsNotMadeAgainOnceAnswered_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("askedAgain");
    QTest::newRow("Cancel") << "cancel" << false;
    QTest::newRow("the wizard's window closed") << "close" << false;
    QTest::newRow("the main window went first") << "" << true;
  }
  void TheOfferIsNotMadeAgainOnceAnswered() {
    QFETCH(QString, answer);
    QFETCH(bool, askedAgain);
    Preferences::The()->SetAiSetupDone(false);
    {
      MainWindow first;
      OffersLeaveTheFirstRunPage(first);
      first.offers().OfferAiSetupOnFirstRun();
      auto* wizard = first.findChild<AiSetupWizard*>();
      QVERIFY(wizard && wizard->isVisible());
      if (answer == QLatin1String("cancel")) wizard->button(QWizard::CancelButton)->click();
      if (answer == QLatin1String("close")) wizard->close();
      QCOMPARE(Preferences::The()->AiSetupDone(), !askedAgain);
    }
    MainWindow next;
    OffersLeaveTheFirstRunPage(next);
    next.offers().OfferAiSetupOnFirstRun();
    QCOMPARE(next.findChild<AiSetupWizard*>() != nullptr, askedAgain);
  }

  // A start that reopens a project, or one with a document open, leaves the work in
  // view, and a start after the first waits to be asked even with nothing open: the
  // wizard opens by itself only on a first run, and the start page offers it.
  void TheOfferNeverCoversWork_data() {
    QTest::addColumn<bool>("project");
    QTest::addColumn<bool>("document");
    QTest::addColumn<bool>("laterStart");
    QTest::newRow("a project reopened") << true << false << false;
    QTest::newRow("a document open") << false << true << false;
    QTest::newRow("a later start, nothing open") << false << false << true;
  }
  void TheOfferNeverCoversWork() {
    QFETCH(bool, project);
    QFETCH(bool, document);
    QFETCH(bool, laterStart);
    Preferences::The()->SetAiSetupDone(false);
    QTemporaryDir folder;
    QSettings layout(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kesk"), QStringLiteral("KeskLayout"));
    if (laterStart) FirstRun::NoteIn(layout);
    QCOMPARE(FirstRun::OpensHere(), !laterStart);
    MainWindow w;
    OffersLeaveTheFirstRunPage(w);
    if (project) w.projectRoot = folder.path();
    if (document) QVERIFY(w.docs().BeginDocument(QStringLiteral("part"), QStringLiteral("plate"), folder.filePath("plate.step")));
    w.offers().OfferAiSetupOnFirstRun();
    QVERIFY(!w.findChild<AiSetupWizard*>());
    QVERIFY(!Preferences::The()->AiSetupDone());
    QAbstractButton* offer = nullptr;
    w.home().homeTitle.Get();
    for (QAbstractButton* button : w.findChildren<QAbstractButton*>())
      if (KeskTest::HandIdOf(button) == QLatin1String("start.ai-setup")) offer = button;
    QVERIFY(offer);
    offer->click();
    auto* wizard = w.findChild<AiSetupWizard*>();
    QVERIFY(wizard && wizard->isVisible());
    wizard->close();
  }

  // At a first start the offer is made over the first-run page, whose AI Setup row
  // brings the same wizard forward again, never a second one.
  void TheFirstRunPageIsOfferedTheSetup() {
    Preferences::The()->SetAiSetupDone(false);
    QCOMPARE(FirstRun::OpensHere(), true);
    MainWindow w;
    w.pages().ShowFirstRunPage(true);
    QVERIFY(w.pages().FirstRunShowing());
    w.offers().OfferAiSetupOnFirstRun();
    auto* wizard = w.findChild<AiSetupWizard*>();
    QVERIFY(wizard && wizard->isVisible());
    QAbstractButton* row = nullptr;
    for (QAbstractButton* button : w.findChildren<QAbstractButton*>())
      if (KeskTest::HandIdOf(button) == QLatin1String("first-run.ai-setup")) row = button;
    QVERIFY(row);
    QCOMPARE(row->text(), QStringLiteral("AI Setup..."));
    QVERIFY(row->isEnabled());
    row->click();
    QCOMPARE(w.findChildren<AiSetupWizard*>().size(), 1);
    QCOMPARE(w.findChild<AiSetupWizard*>(), wizard);
    wizard->close();
  }

  // What the wizard's verbs came to is said by the window.
  void TheWizardsLinesAreSaid() {
    MainWindow w;
    AiSetupWizard* wizard = w.offers().OpenAiSetup();
    emit wizard->Applied({QStringLiteral("kesk autonomy solo: ok"), QStringLiteral("kesk autonomy bold: refused")});
    QCOMPARE(w.lastMessage, QStringLiteral("kesk autonomy solo: ok; kesk autonomy bold: refused"));
    QVERIFY(w.voice().lastWarning);
  }
};

KESK_TEST(MainWindowOffersTest)
#include "MainWindowOffersTest.moc"
