// The hand chain on a context of its own, with no window: a refused read-back of the
// part says why once and only for the session still in front, and the geometry row's
// actions follow the session and a running export.

#include "KeskTest.h"
#include "FamilyFakes.h"

#include "engine/EngineSession.h"
#include "window/part/HandChainContext.h"
#include "window/part/HandChainFamily.h"
#include "window/PartOnSession.h"
#include "partfacts/PartSession.h"

#include <QAction>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <cstdlib>

namespace {

// Answers the voice, the session and the part in hand, and counts what the chain notes;
// every family and page a case should never reach stops the test where it is reached.
class FakeChainWindow final : public HandChainContext {
 public:
  QMainWindow host;
  QStringList said;
  QString message;
  QString studyLine;  // the study's word that its result is out of date, while it holds
  PartOnSession part;
  QPointer<EngineSession> session;
  QLabel* kernelRow = nullptr;
  bool exportBusy = false;
  int loaded = 0;
  int panels = 0;
  int revisions = 0;
  int rowsBeside = 0;  // the machine item, the engine row and the tool row, each noted

  QMainWindow& Host() override { return host; }
  void SayEngine(const QString& text, bool) override { said << text; }
  void SayRefused(const QString& what, const QString& reason) override { said << what + ": " + reason; }
  void RefreshStatus() override {}
  QString& LastMessage() override { return message; }
  QString StudyOutOfDateLine() override { return studyLine; }

  EngineSession* Session() const override { return session; }
  PartOnSession& PartInHand() override { return part; }
  bool ExportBusy() const override { return exportBusy; }
  QString HandExportedNow() const override { Reached("the export"); }
  void ExportForStudyWhenNeeded() override { Reached("the export for a study"); }

  void KeepPartSpec(const QJsonObject&) override { Reached("the spec kept"); }
  void KeepPreviewAnswer(const QJsonObject&) override { Reached("the preview kept"); }
  void KeepSubshapes(const QList<PartSubshape>&, const QString&) override {}
  void KeepHandAt(int, int) override { Reached("the history position"); }

  ViewportWidget* Viewport() const override { return nullptr; }
  SpecEditor* TheSpecEditor() const override { return nullptr; }
  bool SpecEditorShowing() const override { return false; }
  void ShowStartPage(bool) override { Reached("the start page"); }
  void ShowSectionSheet(bool) override { Reached("the section sheet"); }
  void ShowHandInPanels() override { ++panels; }
  void NoteWhatIsOpen(const QString&, const QString&) override { Reached("what is open"); }
  void NoteProjectLoaded() override { ++loaded; }
  void RefreshEditMenu() override { Reached("the Edit menu"); }
  void NoteToolRow() override { ++rowsBeside; }

  QLabel* KernelRow() const override { return kernelRow; }
  void NoteMachineItem() override { ++rowsBeside; }
  void NoteEngineRow() override { ++rowsBeside; }

  void FieldStillFits() override { Reached("the study field"); }
  void AdoptBuiltStep() override { Reached("the built STEP"); }
  void NoteHandRevision() override { ++revisions; }

  TimelineFamily& timeline() override { Reached("the timeline"); }
  ColoursFamily& colours() override { Reached("the colours"); }
  ProjectFamily& project() override { Reached("the project"); }
  DocumentsFamily& docs() override { Reached("the documents"); }
  StepsFamily& steps() override { Reached("the steps"); }
  PartSessionFamily& partSession() override { Reached("the part session"); }

 private:
  [[noreturn]] static void Reached(const char* what) {
    FamilyFakes::Reached("the hand chain", what);
  }
};

using FamilyFakes::SessionWithoutChild;

}  // namespace

class HandChainFamilyTest : public QObject {
  Q_OBJECT

 private slots:
  // A refusal is said under the part's name and closes the chain; once the session in
  // front is another one, its late answer is nobody's and changes nothing.
  void aRefusedReadBackSpeaksOnlyForTheSessionInFront_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<int>("loaded");
    QTest::addColumn<bool>("thenRan");
    QTest::addColumn<int>("revisions");
    QTest::newRow("preview") << "preview" << false << QStringList{"Meshing alpha: the kernel went away"} << 1
                             << false << 0;
    QTest::newRow("subshapes still run on")
        << "subshapes" << false << QStringList{"Naming the faces and edges of alpha: the kernel went away"}
        << 1 << true << 1;
    QTest::newRow("preview of a session since replaced")
        << "preview" << true << QStringList{} << 0 << false << 0;
    QTest::newRow("subshapes of a session since replaced")
        << "subshapes" << true << QStringList{} << 0 << false << 0;
    QTest::newRow("edit of a session since replaced") << "edit" << true << QStringList{} << 0 << false << 0;
  }

  void aRefusedReadBackSpeaksOnlyForTheSessionInFront() {
    QFETCH(QString, request);
    QFETCH(bool, replaced);
    QFETCH(QStringList, said);
    QFETCH(int, loaded);
    QFETCH(bool, thenRan);
    QFETCH(int, revisions);
    FakeChainWindow window;
    window.part.name = "alpha";
    window.session = SessionWithoutChild(&window.host, false, "the kernel went away");
    HandChainFamily chain(window);

    bool ran = false;
    if (request == "preview") chain.AskPartPreview([&] { ran = true; });
    if (request == "subshapes") chain.AskPartSubshapes([&] { ran = true; });
    if (request == "edit")
      chain.AskHandEdit(QJsonObject{{"op", "part.undo"}}, [&](const QJsonObject&) { ran = true; });
    if (replaced) window.session = SessionWithoutChild(&window.host, true);
    // Zero timers fire in the order they were made: once this one has, the answer is in.
    bool turned = false;
    QTimer::singleShot(0, &window.host, [&] { turned = true; });
    QTRY_VERIFY(turned);

    QCOMPARE(window.said, said);
    QCOMPARE(window.loaded, loaded);
    QCOMPARE(ran, thenRan);
    QCOMPARE(window.revisions, revisions);
    QCOMPARE(window.panels, request == "subshapes" && !replaced ? 1 : 0);
    QVERIFY(chain.handRefusal.isEmpty());
  }

  // The faces named again give the line to the part's own summary, but for the study's
  // word that the result beside the part is out of date while that word holds.
  void theFacesNamedAgainLeaveTheStudysWord_data() {
    QTest::addColumn<QString>("message");    // what the line said before the faces were named
    QTest::addColumn<QString>("studyLine");  // the study's word, empty when it does not hold
    QTest::addColumn<QString>("kept");
    const QString stale = QStringLiteral("plate: Out of date - Solve again");
    QTest::newRow("the study's word, holding") << stale << stale << stale;
    QTest::newRow("the study's word, no longer holding") << stale << QString() << QString();
    QTest::newRow("another sentence") << "Opening plate.cadspec.json" << stale << QString();
  }
  void theFacesNamedAgainLeaveTheStudysWord() {
    QFETCH(QString, message);
    QFETCH(QString, studyLine);
    QFETCH(QString, kept);
    FakeChainWindow window;
    window.part.name = "plate";
    window.session = SessionWithoutChild(&window.host, false, "the kernel went away");
    window.studyLine = studyLine;
    window.message = message;
    HandChainFamily chain(window);
    bool ran = false;
    chain.AskPartSubshapes([&] { ran = true; });
    QTRY_VERIFY(ran);
    QCOMPARE(window.message, kept);
  }

  // The geometry row on a session in each state, with Export STEP refused while an
  // export runs whatever the session's state.
  void theGeometryRowFollowsTheSessionAndTheExport_data() {
    QTest::addColumn<int>("held");  // 0 none, 1 ended with a reason, 2 alive, not ready yet
    QTest::addColumn<bool>("exporting");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<QString>("exportStep");
    QTest::addColumn<QString>("restart");
    QTest::newRow("no session") << 0 << false << ""
                                << "No part open."
                                << "no part is open for editing in this window"
                                << "the geometry service has not been started in this window";
    QTest::newRow("ended, its reason on one line")
        << 1 << false << "Geometry  stopped"
        << "the kernel went away"
        << "no part is open for editing in this window"
        << "the part in this window was never saved to a file, so there is no file to reopen";
    QTest::newRow("starting") << 2 << false << "Geometry  starting"
                              << "No part open."
                              << "the session has not handed back a spec yet"
                              << "this window's geometry service is still running";
    QTest::newRow("an export running on an ended session")
        << 1 << true << "Geometry  stopped"
        << "the kernel went away"
        << "an export of this part is running"
        << "the part in this window was never saved to a file, so there is no file to reopen";
  }

  void theGeometryRowFollowsTheSessionAndTheExport() {
    QFETCH(int, held);
    QFETCH(bool, exporting);
    QFETCH(QString, row);
    QFETCH(QString, preview);
    QFETCH(QString, exportStep);
    QFETCH(QString, restart);
    FakeChainWindow window;
    window.part.name = "alpha";
    window.exportBusy = exporting;
    window.kernelRow = new QLabel(&window.host);
    if (held > 0) window.session = SessionWithoutChild(&window.host, held == 2, "the kernel\n  went   away");
    HandChainFamily chain(window);
    chain.previewAction = new QAction(&window.host);
    chain.exportStepAction = new QAction(&window.host);
    chain.restartAction = new QAction(&window.host);

    chain.NoteKernelRow();
    QCOMPARE(window.kernelRow->text(), row);
    QVERIFY(!chain.previewAction->isEnabled());
    QCOMPARE(chain.previewAction->toolTip(), preview);
    QVERIFY(!chain.exportStepAction->isEnabled());
    QCOMPARE(chain.exportStepAction->statusTip(), exportStep);
    QVERIFY(!chain.restartAction->isEnabled());
    QCOMPARE(chain.restartAction->toolTip(), restart);
    QCOMPARE(window.rowsBeside, 3);
  }
};

KESK_TEST(HandChainFamilyTest)
#include "HandChainFamilyTest.moc"
