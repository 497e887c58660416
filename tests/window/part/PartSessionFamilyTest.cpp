// The part session on a context of its own, with no window: what a kill and a new body
// need of the session, the names of untitled projects, the refusals of a part file,
// and the handlers a closed door cuts.

#include "KeskTest.h"
#include "FamilyFakes.h"

#include "common/Preferences.h"
#include "engine/EngineSession.h"
#include "help/Kernel.h"
#include "window/PartOnSession.h"
#include "window/part/PartSessionContext.h"
#include "window/part/PartSessionFamily.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QMainWindow>
#include <QPointer>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

// Answers the voice, the part in hand, its door and the project's folder; every family,
// page and request a case should never reach stops the test where it is reached.
class FakeSessionWindow final : public PartSessionContext {
 public:
  QMainWindow host;
  QStringList said;
  QString message;
  QString root;
  PartOnSession part;
  QPointer<EngineSession> door;

  QMainWindow& Host() override { return host; }
  void SayEngine(const QString& text, bool) override { said << text; }
  void SayRefused(const QString& what, const QString& reason) override { said << what + ": " + reason; }
  void ShowOnInfoLine(const QString&) override { Reached("the info line"); }
  QLabel* InfoLine() const override { return nullptr; }
  QString& LastMessage() override { return message; }

  PartOnSession& PartInHand() override { return part; }
  QPointer<EngineSession>& PartSessionDoor() override { return door; }
  bool ExportBusy() const override { return false; }
  void AskPartLoadOfFile(const QJsonObject&) override { Reached("a part load"); }
  void AskPartLoadHeld(const QJsonObject&) override { Reached("a part load"); }
  void HandStepsOn(EngineSession*, EngineSession*) override {}
  void AskPartLoadStep(const QString&) override { Reached("a STEP load"); }
  void FrameOnNextPreview() override { Reached("the preview's framing"); }
  void NoteKernelRow() override { Reached("the geometry row"); }
  void RefreshStatus() override {}
  void KeepSubshapes(const QList<PartSubshape>&, const QString&) override { Reached("the part's faces"); }

  QString ProjectRoot() const override { return root; }
  ViewportWidget* Viewport() const override { return nullptr; }
  QTreeWidget* Outliner() const override { return nullptr; }
  void ShowStartPage(bool) override { Reached("the start page"); }
  void ShowSectionSheet(bool) override { Reached("the section sheet"); }

  ProjectFamily& project() override { Reached("the project"); }
  DocumentsFamily& docs() override { Reached("the documents"); }
  TimelineFamily& timeline() override { Reached("the timeline"); }
  SketchFamily& sketch() override { Reached("the sketch"); }

 private:
  [[noreturn]] static void Reached(const char* what) {
    FamilyFakes::Reached("the part session", what);
  }
};

using FamilyFakes::SessionWithoutChild;

}  // namespace

class PartSessionFamilyTest : public QObject {
  Q_OBJECT

 private slots:
  void killingNeedsALiveSessionWithAKernelOfItsOwn_data() {
    QTest::addColumn<int>("held");  // 0 none, 1 ended, 2 alive without a kernel
    QTest::addColumn<QString>("why");
    QTest::newRow("no session") << 0 << "No part open.";
    QTest::newRow("an ended session") << 1 << "No part open.";
    QTest::newRow("a session whose kernel never started") << 2 << "Geometry service not running.";
  }

  void killingNeedsALiveSessionWithAKernelOfItsOwn() {
    QFETCH(int, held);
    QFETCH(QString, why);
    FakeSessionWindow window;
    if (held > 0) window.door = SessionWithoutChild(&window.host, held == 2);
    PartSessionFamily session(window);
    QString said;
    QVERIFY(!session.KillKernel(said));
    QCOMPARE(said, why);
  }

  void aNewBodyTakesTheLiveSessionOrSaysWhyNot_data() {
    QTest::addColumn<int>("held");  // 0 none, 1 ended with a reason, 2 alive
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("why");
    QTest::newRow("a live session") << 2 << true << "";
    QTest::newRow("an ended session says why it ended")
        << 1 << false << "the geometry service stopped: out of memory";
    QTest::newRow("no session and no project") << 0 << false << "No project open. Use File > Open Project.";
  }

  void aNewBodyTakesTheLiveSessionOrSaysWhyNot() {
    QFETCH(int, held);
    QFETCH(bool, taken);
    QFETCH(QString, why);
    FakeSessionWindow window;
    if (held > 0) window.door = SessionWithoutChild(&window.host, held == 2, held == 1 ? why : QString());
    PartSessionFamily session(window);
    QString said;
    QCOMPARE(session.SessionForNewBody(said), taken);
    QCOMPARE(said, why);
  }

  // Each untitled project gets a folder of its own, numbered from the second, in the
  // folder for new projects; a folder that cannot be made is said, never half made.
  void untitledProjectsAreNumberedInTheProjectsFolder() {
    QTemporaryDir dir;
    Preferences::The()->SetProjectFolder(dir.filePath("projects"));
    FakeSessionWindow window;
    PartSessionFamily session(window);
    QString why;
    QCOMPARE(session.NewUntitledProject(why), dir.filePath("projects/Untitled"));
    QCOMPARE(session.NewUntitledProject(why), dir.filePath("projects/Untitled 2"));
    QVERIFY(QFileInfo(dir.filePath("projects/Untitled 2")).isDir());
    QVERIFY(why.isEmpty());

    QFile inTheWay(dir.filePath("blocked"));
    QVERIFY(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.close();
    Preferences::The()->SetProjectFolder(dir.filePath("blocked/projects"));
    QVERIFY(session.NewUntitledProject(why).isEmpty());
    QCOMPARE(why, QStringLiteral("The projects folder %1 could not be made.")
                      .arg(QDir::toNativeSeparators(dir.filePath("blocked/projects"))));
  }

  // A part file that cannot be read is refused before any session is opened for it.
  void aPartFileThatDoesNotReadOpensNoSession_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");  // empty: not on disk
    QTest::addColumn<QString>("reason");    // "%1" stands for the file's evidence path
    QTest::newRow("a STEP file not on disk")
        << "gone.step" << QByteArray() << "%1 could not be opened for reading";
    QTest::newRow("a spec not on disk")
        << "gone.json" << QByteArray() << "%1 could not be opened for reading";
    QTest::newRow("a spec that is not one object")
        << "list.json" << QByteArray("[1, 2]")
        << "list.json could not be read (byte 0: not one JSON object).";
  }

  void aPartFileThatDoesNotReadOpensNoSession() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (!bytes.isEmpty()) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(bytes);
    }
    FakeSessionWindow window;
    PartSessionFamily session(window);
    session.HandmakePart(path);
    const QString sentence = reason.contains("%1") ? reason.arg(PathForEvidence(path)) : reason;
    QCOMPARE(window.said, QStringList{QStringLiteral("Opening %1: ").arg(name) + sentence});
    QVERIFY(!window.door);
  }

  // A door closed by the window runs none of the window's handlers for that session:
  // they are cut before the session is stopped and let go.
  void aClosedDoorCutsTheWindowsHandlersFirst_data() {
    QTest::addColumn<bool>("now");
    QTest::newRow("deleted at once") << true;
    QTest::newRow("deleted by the event loop") << false;
  }

  void aClosedDoorCutsTheWindowsHandlersFirst() {
    QFETCH(bool, now);
    FakeSessionWindow window;
    window.door = SessionWithoutChild(&window.host, true);
    QPointer<EngineSession> closing = window.door;
    int heardByTheWindow = 0;
    int heardElsewhere = 0;
    QObject elsewhere;
    connect(closing, &EngineSession::Ended, &window.host, [&] { ++heardByTheWindow; });
    connect(closing, &EngineSession::Ended, &elsewhere, [&] { ++heardElsewhere; });
    PartSessionFamily session(window);
    session.CloseDoor(window.door,
                      now ? PartSessionFamily::DoorDelete::Now : PartSessionFamily::DoorDelete::Later);
    QVERIFY(!window.door);
    QCOMPARE(bool(closing), !now);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!closing);
    QCOMPARE(heardByTheWindow, 0);
    // Only the window's handlers are cut: what else listens hears the end.
    QCOMPARE(heardElsewhere, 1);
  }
};

KESK_TEST(PartSessionFamilyTest)
#include "PartSessionFamilyTest.moc"
