#include "KeskTest.h"

#include "assist/AssistPage.h"
#include "assist/SlmState.h"
#include "engine/EngineInternal.h"
#include "common/Samples.h"
#include "viewport/ViewportWidget.h"
#include "studies/StudySheet.h"
#include "window/assistant/AssistFamily.h"
#include "window/assistant/GuideFamily.h"
#include "window/MainWindow.h"
#include "window/docks/PagesFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/assistant/TryStripFamily.h"
#include "window/documents/SamplesFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

namespace {

const char* const kTryNext = "line\tNext: ask Assist to thicken the beam, then solve again.";

SlmProvider TryProvider(const QStringList& tags, const QStringList& models) {
  SlmProvider provider;
  provider.id = QStringLiteral("p");
  provider.name = QStringLiteral("P");
  provider.tags = tags;
  provider.models = models;
  return provider;
}

// Arms the Try as a successful opening of its sample leaves it, on the viewport page,
// the sample's copy in folder: the sample opening itself is the samples family's.
void ArmTry(MainWindow& w, const QString& folder) {
  w.samples().currentSampleId = QStringLiteral("con-rod");
  w.samples().currentSampleFolder = folder;
  w.tryStrip().tryArmed = true;
  w.tryStrip().tryStartedMs = QDateTime::currentMSecsSinceEpoch();
  w.tryStrip().tryTimer->start();
  w.pages().ShowViewportPage();
  w.tryStrip().NoteTryStrip();
}

bool TouchTryFile(const QString& folder, const QString& name) {
  QFile file(QDir(folder).filePath(name));
  return file.open(QIODevice::WriteOnly) && file.write("{}") == 2;
}

}  // namespace

class MainWindowTryStripTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  // The strip sits above the guide strip, hidden until a Try is armed; before the
  // providers are read it already suggests the question, with Ask Assist greyed.
  void BuiltHiddenAndGreyedUntilProvidersAreRead() {
    MainWindow w;
    QVERIFY(w.tryStrip().tryStrip);
    QCOMPARE(w.tryStrip().tryStrip->objectName(), QStringLiteral("TryStrip"));
    QCOMPARE(KeskTest::HandIdOf(w.tryStrip().tryStrip), QStringLiteral("try.strip"));
    QCOMPARE(KeskTest::HandIdOf(w.tryStrip().tryLine), QStringLiteral("try.line"));
    QCOMPARE(KeskTest::HandIdOf(w.tryStrip().tryAsk), QStringLiteral("try.ask-assist"));
    QCOMPARE(KeskTest::HandIdOf(w.tryStrip().tryDismiss), QStringLiteral("try.dismiss"));
    QVERIFY(w.centreLayout->indexOf(w.tryStrip().tryStrip) >= 0);
    QCOMPARE(w.centreLayout->indexOf(w.tryStrip().tryStrip) + 1, w.centreLayout->indexOf(w.guide().guideStrip));
    QVERIFY(!w.tryStrip().TryStripShowing());
    QVERIFY(!w.tryStrip().tryTimer->isActive());
    QCOMPARE(w.tryStrip().tryTimer->interval(), 250);

    QTemporaryDir copy;
    ArmTry(w, copy.path());
    QVERIFY(w.tryStrip().TryStripShowing());
    QVERIFY(!w.tryStrip().tryAsk->isEnabled());
    QCOMPARE(w.tryStrip().tryAsk->property("handWhy").toString(), QStringLiteral("Checking for a local model."));
    QCOMPARE(w.tryStrip().TryStripSaid(), (QStringList{kTryNext, "Ask Assist\tgreyed: Checking for a local model.",
                                            "Dismiss\table", "set up\twaiting"}));

    // Asking while greyed is refused with the strip's reason.
    w.tryStrip().AskAssistFromTry();
    QCOMPARE(w.lastMessage, QStringLiteral("Checking for a local model."));

    // A local provider that lists a model, read: Ask Assist is pressed into the Assist
    // page, pinned beside the viewport, with the question typed and not sent.
    w.slm->ShowProviders({TryProvider({"cloud"}, {"big"}), TryProvider({"local"}, {"small"})});
    QVERIFY(w.tryStrip().tryAsk->isEnabled());
    QVERIFY(!w.tryStrip().tryAsk->property("handWhy").isValid());
    QCOMPARE(w.tryStrip().TryStripSaid().value(1), QStringLiteral("Ask Assist\table"));
    w.tryStrip().tryAsk->click();
    QVERIFY(w.projectLife().TheAssistPage());
    QCOMPARE(w.projectLife().TheAssistPage()->Draft(),
             QStringLiteral("Thicken the rod's beam by 2 mm and solve again."));
    QVERIFY(w.assistSide().assistPinned);
  }

  // Only a provider tagged exactly "local" that lists a model counts; without one the
  // strip points to the models settings, and only where the assistant is.
  void NoLocalModelShowsOnlyInTheAssistWorkspace_data() {
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QStringList>("models");
    QTest::newRow("no provider tagged local") << QStringList{"cloud"} << QStringList{"m"};
    QTest::newRow("tag differs in case") << QStringList{"Local"} << QStringList{"m"};
    QTest::newRow("local without a model") << QStringList{"local"} << QStringList{};
  }
  void NoLocalModelShowsOnlyInTheAssistWorkspace() {
    QFETCH(QStringList, tags);
    QFETCH(QStringList, models);
    QTemporaryDir copy;
    MainWindow w;
    w.workspacesSide().workspaces->Start(QString());
    w.workspacesSide().SetWorkspace(QStringLiteral("Strength"));
    ArmTry(w, copy.path());
    QVERIFY(w.tryStrip().TryStripShowing());
    w.slm->ShowProviders({TryProvider(tags, models)});
    QVERIFY(!w.tryStrip().TryStripShowing());
    QCOMPARE(w.tryStrip().tryLine->text(),
             QStringLiteral("No local model: <a style=\"color: #0e86ff;\" href=\"models\">Tools &gt; AI Models</a>"));

    // The workspace change alone brings it back: the window hears of it first.
    w.workspacesSide().workspaces->SwitchTo(QStringLiteral("Assist"));
    QCOMPARE(w.workspacesSide().CurrentWorkspace(), QStringLiteral("Assist"));
    QVERIFY(w.tryStrip().TryStripShowing());
    QCOMPARE(w.tryStrip().TryStripSaid(),
             (QStringList{"line\tNo local model: Tools > AI Models", "Ask Assist\tgreyed: No local model is attached.",
                          "Dismiss\table", "set up\twaiting"}));
    w.tryStrip().AskAssistFromTry();
    QCOMPARE(w.lastMessage, QStringLiteral("No local model is attached."));
  }

  // Dismissed, the strip stays away whatever page or workspace comes, while the set-up
  // goes on; the next Try brings it back only once its sample opens.
  void DismissHidesButTheSetUpGoesOn() {
    QTemporaryDir copy;
    MainWindow w;
    w.workspacesSide().workspaces->Start(QString());
    ArmTry(w, copy.path());
    QVERIFY(w.tryStrip().TryStripShowing());
    w.tryStrip().tryDismiss->click();
    QVERIFY(!w.tryStrip().TryStripShowing());
    QVERIFY(w.tryStrip().tryTimer->isActive());
    w.workspacesSide().workspaces->SwitchTo(QStringLiteral("Assist"));
    w.pages().ShowStartPage(true);
    w.pages().ShowViewportPage();
    QVERIFY(!w.tryStrip().TryStripShowing());
    QVERIFY(w.tryStrip().tryArmed);

    // The start page takes the strip away while armed, and the viewport brings it back.
    w.tryStrip().tryDismissed = false;
    w.workspacesSide().workspaces->SwitchTo(QStringLiteral("Strength"));
    QVERIFY(w.tryStrip().TryStripShowing());
    w.pages().ShowStartPage(true);
    QVERIFY(!w.tryStrip().TryStripShowing());
    w.pages().ShowViewportPage();
    QVERIFY(w.tryStrip().TryStripShowing());
  }

  // The sample is not shipped beside the test: the Try is not armed and nothing runs,
  // and the refusal is the opening's own.
  void TryWithoutItsSampleOpenArmsNothing() {
    QTemporaryDir bare;
    Samples::Internal::SetProgramFolder(bare.path());
    MainWindow w;
    w.tryStrip().TryHeatSink();
    QVERIFY(!w.tryStrip().tryArmed);
    QVERIFY(!w.tryStrip().tryTimer->isActive());
    QVERIFY(!w.tryStrip().TryStripShowing());
    QCOMPARE(w.lastMessage, QStringLiteral("V6 Connecting Rod sample not found. Reinstall Kesk."));
    Samples::Internal::SetProgramFolder(QString());
  }

  // Any project but the Try sample's copy ends the Try; the copy itself, however its
  // path is written, keeps it.
  void AnotherProjectDisarms() {
    const Sample* sample = Samples::Find(QStringLiteral("con-rod"));
    QVERIFY(sample);
    QTemporaryDir other;
    MainWindow w;
    ArmTry(w, Samples::CopyDir(*sample, Samples::CopyParent()));
    w.projectRoot = Samples::CopyDir(*sample, Samples::CopyParent()) + QStringLiteral("/./");
    emit w.ProjectLoaded();
    QVERIFY(w.tryStrip().tryArmed);
    QVERIFY(w.tryStrip().tryTimer->isActive());
    QVERIFY(w.tryStrip().TryStripShowing());
    w.projectRoot = other.path();
    emit w.ProjectLoaded();
    QVERIFY(!w.tryStrip().tryArmed);
    QVERIFY(!w.tryStrip().tryTimer->isActive());
    QVERIFY(!w.tryStrip().TryStripShowing());
    // A tick after disarming stops and does nothing more.
    w.tryStrip().SetUpTryStudy();
    QVERIFY(!w.tryStrip().trySolveStarted);
  }

  // The set-up waits for the build, gives up after three minutes of it, and otherwise
  // starts the solve on the first tick after the build.
  void BuildIsWaitedForThenGivenUp() {
    QTemporaryDir copy;
    MainWindow w;
    ArmTry(w, copy.path());
    w.tryStrip().SetUpTryStudy();
    QVERIFY(w.tryStrip().tryTimer->isActive());
    QVERIFY(!w.tryStrip().trySolveStarted);

    // Built, but a sample verb still runs: still waiting.
    QVERIFY(TouchTryFile(copy.path(), QStringLiteral("con-rod.cadbuild.json")));
    w.samples().sampleRunning = true;
    w.tryStrip().SetUpTryStudy();
    QVERIFY(!w.tryStrip().trySolveStarted);

    w.tryStrip().tryStartedMs = QDateTime::currentMSecsSinceEpoch() - 180001;
    w.tryStrip().SetUpTryStudy();
    const QString note = QStringLiteral("con-rod.json was not built; the kernel's sentence is on the sample panel");
    QCOMPARE(w.tryStrip().tryNote, note);
    QVERIFY(!w.tryStrip().tryTimer->isActive());
    QVERIFY(w.tryStrip().tryArmed);
    QVERIFY(w.tryStrip().TryStripShowing());
    QCOMPARE(w.lastMessage, QStringLiteral("The V6 Connecting Rod study was not started: %1").arg(note));
    QCOMPARE(w.tryStrip().TryStripSaid().value(3), QStringLiteral("set up\t%1").arg(note));
  }

  void SolveEndsWithOrWithoutAnAnswer_data() {
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("runSaid");
    QTest::addColumn<QString>("note");
    QTest::newRow("answer written") << true << "" << "";
    QTest::newRow("no answer, the panel's sentence") << false << "the mesh failed" << "the mesh failed";
    QTest::newRow("no answer, no sentence")
        << false << "" << "the solve left no rod-compression-tension.cadstress.json";
  }
  void SolveEndsWithOrWithoutAnAnswer() {
    QFETCH(bool, answered);
    QFETCH(QString, runSaid);
    QFETCH(QString, note);
    QTemporaryDir copy;
    MainWindow w;
    w.workspacesSide().workspaces->Start(QString());
    w.workspacesSide().SetWorkspace(QStringLiteral("Model"));
    ArmTry(w, copy.path());
    QVERIFY(TouchTryFile(copy.path(), QStringLiteral("con-rod.cadbuild.json")));
    w.tryStrip().SetUpTryStudy();
    QVERIFY(w.tryStrip().trySolveStarted);
    // The sample's verb is under way in the copy.
    QCOMPARE(w.lastMessage, QStringLiteral("Running"));
    QVERIFY(w.samples().sampleRunning);
    QCOMPARE(w.tryStrip().TryStripSaid().value(3), QStringLiteral("set up\tsolve pressed"));

    // The solve has no time limit.
    w.samples().sampleRunning = true;
    w.tryStrip().tryStartedMs = QDateTime::currentMSecsSinceEpoch() - 3600000;
    w.tryStrip().SetUpTryStudy();
    QVERIFY(w.tryStrip().tryTimer->isActive());
    QVERIFY(w.tryStrip().tryNote.isEmpty());

    w.samples().sampleRunning = false;
    w.samples().sampleSaid = runSaid;
    if (answered) QVERIFY(TouchTryFile(copy.path(), QStringLiteral("rod-compression-tension.cadstress.json")));
    w.tryStrip().SetUpTryStudy();
    QVERIFY(!w.tryStrip().tryTimer->isActive());
    QCOMPARE(w.tryStrip().tryNote, note);
    QCOMPARE(w.workspacesSide().CurrentWorkspace(),
             answered ? QStringLiteral("Strength") : QStringLiteral("Model"));
    // The answer goes to the stress opener, which refuses an empty record on the sheet.
    if (answered)
      QVERIFY2(w.study().studySheet->WhatItSays().startsWith(
                   QStringLiteral("Opening stress results\nrefused  the study record carries no name")),
               qPrintable(w.study().studySheet->WhatItSays()));
    QVERIFY(w.tryStrip().tryArmed);
  }
};

KESK_TEST(MainWindowTryStripTest)
#include "MainWindowTryStripTest.moc"
