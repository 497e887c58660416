/*
 * Runs the Kesk command line through BlenderDoor and checks how a run settles, then checks the
 * rows, notes and footer the same namespace builds for a page. The KESK_STANDIN variables tell the
 * child what to print, how to exit and how long to sleep, so they have to be set before the run
 * starts. A run reports through callbacks, which land in a DoorEnding while the test turns the
 * event loop. The program folder and project root are shared by the whole process, so tests that
 * touch them affect what later runs see.
 */
#include "KeskTest.h"

#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "render/BlenderDoor.h"

#include <QCoreApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// What one run of the door settled with.
struct DoorEnding {
  // Counting the calls, instead of keeping a flag, lets a test tell a run that settled twice from
  // one that settled once.
  int calls = 0;
  BlenderDoor::Outcome outcome = BlenderDoor::Idle;
  QJsonObject object;
  QString text;
  QStringList lines;
};

// Both callbacks hold the ending by reference, so it has to outlive any call the run can still
// make. The default limit of 60000 ms is far beyond what the tests wait, so the door's clock
// matters just where a shorter one is passed.
Engine::Running DoorRun(QObject* owner, const QString& folder, DoorEnding& ending, int timeoutMs = 60000,
                        bool withLines = true) {
  std::function<void(const QString&)> onLine;
  // Without lines the function stays empty, which checks that the door can run with nobody
  // listening.
  if (withLines) onLine = [&ending](const QString& line) { ending.lines << line; };
  return BlenderDoor::Run(owner, folder, {QStringLiteral("mesh"), QStringLiteral("x.meshspec.json"),
                                          QStringLiteral("--json")},
                          timeoutMs, onLine,
                          [&ending](BlenderDoor::Outcome outcome, const QJsonObject& object, const QString& text) {
                            ++ending.calls;
                            ending.outcome = outcome;
                            ending.object = object;
                            ending.text = text;
                          });
}

}  // namespace

class BlenderDoorTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  // The program folder is process-wide, and NoCommandLineIsARefusal points it at an empty folder,
  // so it is reset after each test.
  void cleanup() { Engine::Internal::SetProgramFolder(QString()); }

  // The outcome column holds the enum as a number: 2 goes with an object, 3 with words handed back
  // instead, 4 with a run that said nothing. Reordering BlenderDoor::Outcome would break these
  // rows.
  void EndingsOfARun_data() {
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::addColumn<QByteArray>("exit");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("withLines");
    // The child's variables carry a backslash and an n for a line break, which is why the expected
    // texts hold real newlines where the inputs do not. Words on standard error do not spoil an
    // answer, and the text stays empty.
    QTest::newRow("an object, with words on standard error")
        << QByteArray("{\"name\":\"x\"}") << QByteArray("Blender warns\\n") << QByteArray("0") << 2 << "" << true;
    QTest::newRow("only progress lines") << QByteArray() << QByteArray("step 1\\nstep 2\\n") << QByteArray("0") << 3
                                         << "step 1\nstep 2" << true;
    // The progress lines still come back as the closing text, so they are gathered whether or not
    // anyone listens.
    QTest::newRow("only progress lines, nobody listening")
        << QByteArray() << QByteArray("step 1\\nstep 2\\n") << QByteArray("0") << 3 << "step 1\nstep 2" << false;
    QTest::newRow("nothing at all") << QByteArray() << QByteArray() << QByteArray("0") << 4
                                    << "the engine exited 0 and said nothing" << true;
    // The exit code outweighs the output: a well-formed object with exit 3 is handed back as
    // trimmed text, not as an answer.
    QTest::newRow("an object with a failing exit code")
        << QByteArray(" {\"name\":\"x\"} ") << QByteArray() << QByteArray("3") << 3 << "{\"name\":\"x\"}" << true;
    // This is valid JSON, but an answer has to be an object.
    QTest::newRow("an array is no answer") << QByteArray("[1,2]") << QByteArray() << QByteArray("0") << 3 << "[1,2]"
                                           << true;
    QTest::newRow("the engine refuses") << QByteArray() << QByteArray("no such spec\\n") << QByteArray("2") << 3
                                        << "no such spec" << true;
  }

  void EndingsOfARun() {
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QFETCH(QByteArray, exit);
    QFETCH(int, outcome);
    QFETCH(QString, text);
    QFETCH(bool, withLines);
    KeskTest::Env o("KESK_STANDIN_RUN_STDOUT", out);
    KeskTest::Env e("KESK_STANDIN_RUN_STDERR", err);
    KeskTest::Env x("KESK_STANDIN_RUN_EXIT", exit);
    QTemporaryDir folder;
    QObject owner;
    DoorEnding ending;
    DoorRun(&owner, folder.path(), ending, 60000, withLines);
    QTRY_COMPARE(ending.calls, 1);
    QCOMPARE(int(ending.outcome), outcome);
    QCOMPARE(ending.text, text);
    // The object is filled exactly when the outcome is 2, so a caller never gets an object along
    // with another ending.
    QCOMPARE(ending.object.isEmpty(), outcome != 2);
    if (outcome == 2) QCOMPARE(ending.object.value("name").toString(), QString("x"));
    // Trimming drops the last line break first, so "step 1" and "step 2" give two lines and no
    // empty third.
    if (withLines && !err.isEmpty() && exit == "0")
      QCOMPARE(ending.lines, QString::fromLatin1(err).replace("\\n", "\n").trimmed().split('\n'));
  }

  void RunsInItsFolderAndLeavesTheProjectRootAlone() {
    KeskTest::Env echo("KESK_STANDIN_RUN_ECHO", "1");
    QTemporaryDir root;
    QTemporaryDir folder;
    Engine::SetProjectRoot(root.path());
    QObject owner;
    DoorEnding ending;
    DoorRun(&owner, folder.path(), ending);
    // Checked as soon as the run has been started, and again after it ends, so a root swapped for
    // the length of the run would be caught.
    QCOMPARE(Engine::ProjectRoot(), root.path());
    QTRY_COMPARE(ending.calls, 1);
    QCOMPARE(int(ending.outcome), 2);
    // A temporary folder may be reached through a symbolic link, while a child can report the
    // resolved path, so both sides are resolved before comparing.
    QCOMPARE(QDir(ending.object.value("cwd").toString()).canonicalPath(), QDir(folder.path()).canonicalPath());
    QCOMPARE(ending.object.value("args").toVariant().toStringList(),
             QStringList({"mesh", "x.meshspec.json", "--json"}));
    QCOMPARE(Engine::ProjectRoot(), root.path());
  }

  void StoppedWinsOverWhatWasPrinted() {
    // The object is out first; the line after it says so, and the run then lingers.
    KeskTest::Env out("KESK_STANDIN_RUN_STDOUT", "{\"name\":\"x\"}");
    KeskTest::Env err("KESK_STANDIN_RUN_STDERR", QByteArray("printed\\n") + QByteArray("\\p").repeated(60));
    QTemporaryDir folder;
    QObject owner;
    DoorEnding ending;
    Engine::Running running = DoorRun(&owner, folder.path(), ending);
    QTRY_COMPARE(ending.lines, QStringList{"printed"});
    // The child must still be running here; otherwise Stop would have nothing to end and the
    // printed object would decide the outcome.
    QVERIFY(running.Alive());
    running.Stop();
    QTRY_COMPARE(ending.calls, 1);
    QCOMPARE(ending.outcome, BlenderDoor::Stopped);
    QCOMPARE(ending.text, QString());
  }

  void AGoneOwnerIsNeverSettled() {
    QTemporaryDir folder;
    // Declared outside the block because the first run's callbacks refer to it, and it is read
    // after the owner is gone.
    DoorEnding gone;
    {
      // The setting ends with this block, so the later run does not sleep and can end within the
      // wait.
      KeskTest::Env sleep("KESK_STANDIN_RUN_SLEEP_MS", "30000");
      auto* owner = new QObject;
      Engine::Running running = DoorRun(owner, folder.path(), gone);
      QTRY_VERIFY(running.Alive());
      // The owner goes while its child is still asleep, so the ending has nobody left to reach.
      delete owner;
    }
    // A later run that ends shows the event loop has turned past the first one's ending.
    QObject later;
    DoorEnding after;
    DoorRun(&later, folder.path(), after);
    QTRY_COMPARE(after.calls, 1);
    QCOMPARE(gone.calls, 0);
  }

  void TheWindowsOwnClockRunsOut() {
    KeskTest::Env sleep("KESK_STANDIN_RUN_SLEEP_MS", "30000");
    QTemporaryDir folder;
    QObject owner;
    DoorEnding ending;
    // The door's limit is 300 ms and the child sleeps for 30000 ms, so the run can end in time for
    // QTRY_COMPARE only through the door's own clock.
    DoorRun(&owner, folder.path(), ending, 300);
    QTRY_COMPARE(ending.calls, 1);
    QCOMPARE(ending.outcome, BlenderDoor::RanOut);
    QCOMPARE(ending.text, QString());
  }

  void NoCommandLineIsARefusal() {
    QTemporaryDir empty;
    QTemporaryDir root;
    Engine::Internal::SetProgramFolder(empty.path());
    Engine::SetProjectRoot(root.path());
    QObject owner;
    DoorEnding ending;
    const Engine::Running running = DoorRun(&owner, empty.path(), ending);
    // Settled inside the call, before any event loop turns.
    QCOMPARE(ending.calls, 1);
    QVERIFY(!running.child);
    QCOMPARE(ending.outcome, BlenderDoor::Refused);
    // Only the beginning is compared, so the sentence may go on after it.
    QVERIFY2(ending.text.startsWith("the Kesk command line is not beside this window"), qPrintable(ending.text));
    QCOMPARE(Engine::ProjectRoot(), root.path());
  }

  void AFolderThatIsGoneIsARefusal() {
    QTemporaryDir parent;
    // filePath only joins the names; no folder called gone is created.
    const QString gone = parent.filePath("gone");
    QObject owner;
    DoorEnding ending;
    const Engine::Running running = DoorRun(&owner, gone, ending);
    QVERIFY(!running.child);
    // This refusal arrives after Run has returned, whereas a missing command line settles inside
    // the call. Code that starts a run has to cope with both orders.
    QCOMPARE(ending.calls, 0);
    QTRY_COMPARE(ending.calls, 1);
    QCOMPARE(ending.outcome, BlenderDoor::Refused);
    QCOMPARE(ending.text, QString("mesh was not run: the folder it runs in, %1, is not there any more").arg(gone));
  }

  void ReasonsOfRows() {
    QWidget page;
    auto* rows = new QVBoxLayout(&page);
    auto* info = new QLabel(&page);
    // The field is made without a parent; Control puts it into a row of its own, and that row gets
    // the name DoorField.
    auto* field = new QLineEdit;
    BlenderDoor::Control(rows, info, "DoorField", "Field", field, "what the field holds");
    auto* bare = new QWidget(&page);
    bare->setObjectName("DoorBare");
    QCOMPARE(BlenderDoor::ReasonOf(&page, "DoorField"), QString("what the field holds"));
    // A missing row gives a sentence instead of an empty string, so a mistyped name shows up in
    // the comparison.
    QCOMPARE(BlenderDoor::ReasonOf(&page, "DoorMissing"), QString("there is no row called DoorMissing"));
    QCOMPARE(BlenderDoor::ReasonOf(&page, "DoorBare"), QString("no reason is set on DoorBare"));
    // The reason belongs to the row that holds the control, not to the control.
    QCOMPARE(field->parentWidget()->objectName(), QString("DoorField"));
    QVERIFY(field->toolTip().isEmpty());
    QCOMPARE(field->parentWidget()->toolTip(), QString("what the field holds"));

    // The row says its reason on the info line under the pointer, and stops when it leaves.
    info->setProperty("idle", "pick a row");
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    // sendEvent delivers at once, so neither a shown window nor a real pointer is needed. The info
    // line raises the first letter, while the tool tip keeps the text as given.
    QCoreApplication::sendEvent(field->parentWidget(), &enter);
    QCOMPARE(info->text(), QString("What the field holds"));
    QEvent leave(QEvent::Leave);
    // On leaving, the info line goes back to the text in its idle property, not to what it showed
    // before.
    QCoreApplication::sendEvent(field->parentWidget(), &leave);
    QCOMPARE(info->text(), QString("pick a row"));
  }

  void HeadingsAndNotes() {
    QWidget page;
    auto* rows = new QVBoxLayout(&page);
    BlenderDoor::Heading(rows, "Blender");
    QLabel* note = BlenderDoor::Note(rows, BlenderDoor::kDim);
    // The heading brings a spacer with it, so the two calls add three items.
    QCOMPARE(rows->count(), 3);
    QVERIFY(rows->itemAt(0)->spacerItem());
    auto* heading = qobject_cast<QLabel*>(rows->itemAt(1)->widget());
    QVERIFY(heading);
    QCOMPARE(heading->text(), QString("Blender"));
    QCOMPARE(heading->styleSheet(), QString("background: transparent; color: #ffffff; font-weight: bold;"));
    QCOMPARE(rows->itemAt(2)->widget(), note);
    // isHidden tells whether the note itself was hidden; isVisible would be false for any child of
    // this page, which is never shown.
    QVERIFY(note->isHidden());
    QVERIFY(note->wordWrap());
    // An ignored width keeps a long note from widening the page, so it wraps and takes more height
    // instead.
    QCOMPARE(note->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    QCOMPARE(note->sizePolicy().verticalPolicy(), QSizePolicy::MinimumExpanding);
    QCOMPARE(note->styleSheet(), QString("background: transparent; color: #8a8f98;"));
  }

  void AFactIsSaidAgainWithOneReason() {
    QWidget page;
    auto* rows = new QVBoxLayout(&page);
    auto* info = new QLabel(&page);
    QLabel* value = BlenderDoor::Fact(rows, info, "DoorFact", "Fact", "not asked yet");
    QCOMPARE(value->text(), QString("-"));
    QVERIFY(value->styleSheet().contains("#8a8f98"));
    // Before anything is said the row already gives its reason when it takes the focus.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(value->parentWidget(), &focusIn);
    QCOMPARE(info->text(), QString("Not asked yet"));
    BlenderDoor::Say(value, info, "first", BlenderDoor::kLight, "the first reason");
    BlenderDoor::Say(value, info, "second", BlenderDoor::kDim, "the second reason");
    // A null label is accepted and changes nothing: the value still reads "second" below.
    BlenderDoor::Say(nullptr, info, "nowhere", BlenderDoor::kDim, "no row");
    QCOMPARE(value->text(), QString("second"));
    QCOMPARE(value->styleSheet(), QString("background: transparent; color: #8a8f98;"));
    QWidget* row = value->parentWidget();
    // Saying a fact again must reuse the row's one Explain child. With a second one, an old reason
    // could still answer for the row.
    QCOMPARE(row->findChildren<QObject*>("Explain", Qt::FindDirectChildrenOnly).size(), 1);
    QCOMPARE(row->toolTip(), QString("the second reason"));
    QCOMPARE(BlenderDoor::ReasonOf(&page, "DoorFact"), QString("the second reason"));
  }

  void TheFooterIsTheSecondItemOfThePage() {
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    column->addWidget(new QLabel("top", &page));
    column->addWidget(new QLabel("info", &page));
    auto* info = new QLabel(&page);
    const BlenderDoor::Footer footer = BlenderDoor::BuildFooter(&page, info, "Door", "the progress reason");
    // The page starts with two items and the footer goes in between them, at index 1, leaving the
    // info line last.
    QCOMPARE(column->count(), 3);
    QCOMPARE(column->itemAt(1)->widget(), footer.outcome->parentWidget());
    QCOMPARE(footer.outcome->objectName(), QString("DoorOutcomeLine"));
    QCOMPARE(footer.elapsed->objectName(), QString("DoorElapsedLine"));
    QCOMPARE(footer.progress->objectName(), QString("DoorProgressLines"));
    QCOMPARE(footer.outcome->text(), QString("Nothing has been run"));
    // Before a run only the outcome line speaks; the clock and progress come with a run.
    QVERIFY(footer.elapsed->text().isEmpty() && footer.elapsed->isHidden());
    QVERIFY(footer.progress->text().isEmpty() && footer.progress->isHidden());
    QCOMPARE(footer.progress->toolTip(), QString("the progress reason"));
  }
};

KESK_TEST(BlenderDoorTest)
#include "BlenderDoorTest.moc"
