#include "KeskTest.h"

#include "engine/EngineSession.h"
#include "project/History.h"
#include "window/menus/MenuBarFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/MainWindow.h"
#include "window/part/PartSessionFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/RevisionsFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/part/StepsFamily.h"
#include "window/part/NodesFamily.h"
#include "window/modelling/BodiesFamily.h"
#include "DocumentsTestKit.h"
#include "window/documents/ProjectLifeFamily.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

class UndoEnv {
 public:
  UndoEnv(const char* name, const QByteArray& value) : name(name) { qputenv(name, value); }
  ~UndoEnv() { qunsetenv(name); }
  UndoEnv(const UndoEnv&) = delete;
  UndoEnv& operator=(const UndoEnv&) = delete;

 private:
  const char* name;
};

const QJsonObject kUndoSpec{{"name", "bracket"},
                            {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}};

// The ops the stand-in took, in order.
QStringList UndoOps(const QString& log) {
  QStringList ops;
  QFile file(log);
  if (!file.open(QIODevice::ReadOnly)) return ops;
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (!line.trimmed().isEmpty()) ops << QJsonDocument::fromJson(line).object().value("op").toString();
  }
  return ops;
}

// Opens the bracket on a part session and waits until the whole chain is through.
bool OpenUndoBracket(MainWindow& window, const QTemporaryDir& folder) {
  const QString path = folder.filePath("bracket.cadspec.json");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(QJsonDocument(kUndoSpec).toJson());
  file.close();
  QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
  window.partSession().HandmakePart(path);
  return loaded.wait(120000) && window.session && window.session->alive;
}

// Answers the way out's question with Cancel once it shows, keeping its count line.
void UndoTestCancelTheQuestion(QString* countLine) {
  QTimer::singleShot(0, [countLine] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    *countLine = box->informativeText().section('\n', 0, 0);
    box->button(QMessageBox::Cancel)->click();
  });
}

// A step that counts its calls and refuses while told to.
struct CountedStep {
  int undos = 0;
  int redos = 0;
  bool refuse = false;
};

void PushCountedStep(MainWindow& window, const QString& title, CountedStep* counted) {
  window.steps().PushUserStep(
      title, false,
      [counted](QString& why) {
        if (counted->refuse) {
          why = "the file changed meanwhile";
          return false;
        }
        ++counted->undos;
        return true;
      },
      [counted](QString& why) {
        if (counted->refuse) {
          why = "the file changed meanwhile";
          return false;
        }
        ++counted->redos;
        return true;
      });
}

// What the file holds now, empty when it cannot be read.
QByteArray UndoFileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The part made by hand from a spec file holding held, once the window has loaded it.
bool UndoHandmadeFrom(MainWindow& window, const QString& path, const QByteArray& held) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(held) != held.size()) return false;
  file.close();
  QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
  window.partSession().HandmakePart(path);
  return loaded.wait(120000);
}

}  // namespace

class MainWindowUndoTest : public QObject {
  Q_OBJECT

 private slots:
  // Steps move between the lists, a refused step stays where it was, and a new step
  // empties what could be redone.
  void UserStepsMoveBetweenTheLists() {
    MainWindow window;
    CountedStep first;
    CountedStep second;
    PushCountedStep(window, "Colour bracket red", &first);
    PushCountedStep(window, "Mesh", &second);
    QCOMPARE(window.steps().UndoTitleNow(), QString("Mesh"));

    QString why;
    QVERIFY(window.steps().UndoUserStep(why));
    QCOMPARE(second.undos, 1);
    QCOMPARE(first.undos, 0);
    QCOMPARE(window.lastMessage, QString("Undo Mesh"));
    QCOMPARE(window.steps().RedoTitleNow(), QString("Mesh"));

    first.refuse = true;
    QVERIFY(!window.steps().UndoUserStep(why));
    QCOMPARE(why, QString("the file changed meanwhile"));
    QCOMPARE(window.steps().UndoTitleNow(), QString("Colour bracket red"));
    QCOMPARE(window.steps().RedoTitleNow(), QString("Mesh"));

    QVERIFY(window.steps().RedoUserStep(why));
    QCOMPARE(second.redos, 1);
    QCOMPARE(window.lastMessage, QString("Redo Mesh"));
    QVERIFY(window.steps().userRedo.isEmpty());

    QVERIFY(window.steps().UndoUserStep(why));
    CountedStep third;
    PushCountedStep(window, "Colour bracket none", &third);
    why = "untouched";
    QVERIFY(!window.steps().RedoUserStep(why));
    QCOMPARE(why, QString("untouched"));
    QCOMPARE(second.redos, 1);
  }

  // A closed document's steps go with it, in front or behind: what their undo and redo
  // held is let go, and only the open document's steps are counted and taken back.
  void AClosedDocumentsStepsGoWithIt_data() {
    QTest::addColumn<bool>("inFront");
    QTest::newRow("the tab in front") << true;
    QTest::newRow("a tab behind") << false;
  }

  void AClosedDocumentsStepsGoWithIt() {
    QFETCH(bool, inFront);
    MainWindow window;
    QVERIFY(window.docs().BeginDocument("part", "a", "/p/a"));
    auto held = std::make_shared<int>(1);
    const std::weak_ptr<int> watch = held;
    window.steps().PushUserStep(
        "Extrude a", false, [held](QString&) { return true; }, [held](QString&) { return true; });
    held.reset();
    QVERIFY(window.docs().BeginDocument("part", "b", "/p/b"));
    CountedStep onB;
    PushCountedStep(window, "Colour b red", &onB);
    QVERIFY(window.steps().OtherDocumentsHoldSteps());

    QString why;
    if (inFront) QVERIFY2(window.docs().SwitchToDocument(1, why), qPrintable(why));
    window.steps().FollowFront();
    QVERIFY2(window.docs().CloseDocument(1, why, true), qPrintable(why));
    QVERIFY(watch.expired());
    if (window.docs().CurrentDocument() != 1) QVERIFY2(window.docs().SwitchToDocument(1, why), qPrintable(why));
    window.steps().FollowFront();
    QVERIFY(!window.steps().OtherDocumentsHoldSteps());
    QCOMPARE(window.steps().UndoableSteps(), 1);
    QCOMPARE(window.steps().UndoTitleNow(), QString("Colour b red"));
    QVERIFY(window.steps().UndoUserStep(why));
    QCOMPARE(onB.undos, 1);
    QVERIFY(window.steps().userUndo.isEmpty());
  }

  // Edit > Undo and Redo choose by the user steps, then the session's history position,
  // then the window's history of acts.
  void EditUndoRedoRouting_data() {
    QTest::addColumn<bool>("undo");
    QTest::addColumn<bool>("userStep");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("of");
    QTest::addColumn<QString>("goesTo");
    QTest::newRow("undo at 1 of 3 falls to the history") << true << false << 1 << 3 << "history";
    QTest::newRow("undo at 2 of 3 goes to the session") << true << false << 2 << 3 << "part.undo";
    QTest::newRow("undo at 2 of 2 goes to the session") << true << false << 2 << 2 << "part.undo";
    QTest::newRow("undo with a user step takes it first") << true << true << 2 << 3 << "user";
    QTest::newRow("redo at 1 of 3 goes to the session") << false << false << 1 << 3 << "part.redo";
    QTest::newRow("redo at 3 of 3 falls to the history") << false << false << 3 << 3 << "history";
    QTest::newRow("redo with a user step takes it first") << false << true << 1 << 3 << "user";
  }
  void EditUndoRedoRouting() {
    QFETCH(bool, undo);
    QFETCH(bool, userStep);
    QFETCH(int, at);
    QFETCH(int, of);
    QFETCH(QString, goesTo);
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    UndoEnv logged("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow window;
    QVERIFY(OpenUndoBracket(window, folder));
    const int requestsBefore = int(UndoOps(log).size());

    int actUndone = 0;
    int actRedone = 0;
    window.history->Did("Rename bracket", "", [&actUndone] { return ++actUndone > 0; },
                        [&actRedone] { return ++actRedone > 0; });
    if (!undo) QVERIFY(window.history->Undo());
    actUndone = 0;
    // The act above is mirrored as a user step; the routing below is of a window whose
    // user steps were forgotten (a project opened) with the act still in the history.
    window.steps().ForgetUserSteps();
    CountedStep counted;
    if (userStep) {
      PushCountedStep(window, "Colour bracket red", &counted);
      if (!undo) {
        QString ignored;
        QVERIFY(window.steps().UndoUserStep(ignored));
        counted.undos = 0;
      }
    }
    window.partInHand.historyAt = at;
    window.partInHand.historyOf = of;

    QString why;
    QVERIFY(undo ? window.steps().UndoOne(why) : window.steps().RedoOne(why));
    if (goesTo == "user") {
      QCOMPARE(undo ? counted.undos : counted.redos, 1);
    } else if (goesTo == "history") {
      QCOMPARE(undo ? actUndone : actRedone, 1);
      QCOMPARE(window.lastMessage, QString(undo ? "Undo: Rename bracket" : "Redo: Rename bracket"));
      // Taking back the only act since the open leaves the project as it was opened.
      QCOMPARE(window.project().unsaved, !undo);
    } else {
      QTRY_COMPARE(UndoOps(log).mid(requestsBefore).value(0), goesTo);
    }
    if (goesTo != "history") QCOMPARE(undo ? actUndone : actRedone, 0);
    if (goesTo != "part.undo" && goesTo != "part.redo") {
      // Nothing went to the session: the spec it handed back is still held.
      QCOMPARE(window.partInHand.spec, kUndoSpec);
    }
  }

  // The history's acts become the person's steps, or fold into the step they belong to:
  // any act within 1499 ms of a hand edit, an "Add" or "Update" within 1499 ms of any
  // step or while the hand edit's build is on its way; never an hour later.
  void HistoryActsBecomeSteps_data() {
    QTest::addColumn<QString>("before");  // "", "colour", "hand", "hand building"
    QTest::addColumn<qint64>("laterMs");  // from the step to the acts
    QTest::addColumn<QStringList>("acts");
    QTest::addColumn<QStringList>("steps");  // titles, oldest first
    QTest::addColumn<int>("folded");         // acts folded into the newest step
    QTest::newRow("two acts, two steps") << "" << qint64(0) << QStringList{"Rename a", "Rename b"}
                                         << QStringList{"Rename a", "Rename b"} << 0;
    QTest::newRow("an Add alone is a step") << "" << qint64(0) << QStringList{"Add layer"} << QStringList{"Add layer"}
                                            << 0;
    QTest::newRow("an Add goes with the colour") << "colour" << qint64(0) << QStringList{"Add layer", "Update layer"}
                                                 << QStringList{"Colour"} << 2;
    QTest::newRow("an Add 1499 ms after the colour")
        << "colour" << qint64(1499) << QStringList{"Add layer"} << QStringList{"Colour"} << 1;
    QTest::newRow("an Add 1500 ms after the colour")
        << "colour" << qint64(1500) << QStringList{"Add layer"} << QStringList{"Colour", "Add layer"} << 0;
    QTest::newRow("an Add an hour after the colour")
        << "colour" << qint64(3600000) << QStringList{"Add layer"} << QStringList{"Colour", "Add layer"} << 0;
    QTest::newRow("another act right after a colour")
        << "colour" << qint64(0) << QStringList{"Rename a"} << QStringList{"Colour", "Rename a"} << 0;
    QTest::newRow("any act 1499 ms after a hand edit")
        << "hand" << qint64(1499) << QStringList{"Rename a"} << QStringList{"Edit bracket"} << 1;
    QTest::newRow("an act 1500 ms after a hand edit")
        << "hand" << qint64(1500) << QStringList{"Rename a"} << QStringList{"Edit bracket", "Rename a"} << 0;
    QTest::newRow("an Update an hour after a hand edit")
        << "hand" << qint64(3600000) << QStringList{"Update bracket in the project"}
        << QStringList{"Edit bracket", "Update bracket in the project"} << 0;
    QTest::newRow("an Update while the hand edit builds")
        << "hand building" << qint64(3600000) << QStringList{"Update bracket in the project"}
        << QStringList{"Edit bracket"} << 1;
    QTest::newRow("another act while the hand edit builds")
        << "hand building" << qint64(3600000) << QStringList{"Rename a"} << QStringList{"Edit bracket", "Rename a"}
        << 0;
  }
  void HistoryActsBecomeSteps() {
    QFETCH(QString, before);
    QFETCH(qint64, laterMs);
    QFETCH(QStringList, acts);
    QFETCH(QStringList, steps);
    QFETCH(int, folded);
    MainWindow window;
    qint64 now = 1700000000000;
    window.steps().stepClock = [&now] { return now; };
    CountedStep counted;
    if (before == "colour") PushCountedStep(window, "Colour", &counted);
    if (before.startsWith("hand"))
      window.steps().PushUserStep(
          "Edit bracket", true, [](QString&) { return true; }, [](QString&) { return true; });
    window.partInHand.committing = before == "hand building";
    now += laterMs;
    int undone = 0;
    for (const QString& act : acts)
      window.history->Did(act, "", [&undone] { return ++undone > 0; }, [] { return true; });
    QStringList titles;
    for (const auto& step : window.steps().userUndo) titles << step.title;
    QCOMPARE(titles, steps);
    QCOMPARE(window.steps().userUndo.last().foldedActs, folded);
    window.partInHand.committing = false;
    // Undo takes back the newest step with every act folded into it.
    QString why;
    QVERIFY(window.steps().UndoOne(why));
    QCOMPARE(undone, folded > 0 ? folded : 1);
    QCOMPARE(window.history->undoStack.size(), qsizetype(acts.size() - (folded > 0 ? folded : 1)));
    // Nothing new since: no step is made of the undo's own change.
    QCOMPARE(window.steps().userUndo.size(), qsizetype(steps.size() - 1));
    window.steps().ForgetUserSteps();
    window.steps().NoteHistoryStep();
    QVERIFY(window.steps().userUndo.isEmpty());
  }

  // An act recorded for good empties the history's redo stack: a step taken back whose
  // acts went with it is no longer offered, while one that needs no act still is.
  void AnActRecordedForGoodEndsWhatCouldBeRedone() {
    MainWindow window;
    int redone = 0;
    window.history->Did("Rename a", "", [] { return true; }, [&redone] { return ++redone > 0; });
    QString why;
    QVERIFY(window.steps().UndoOne(why));
    QCOMPARE(window.steps().RedoTitleNow(), QString("Rename a"));
    QCOMPARE(window.bar().redoAction->text(), QString("Redo Rename a"));
    window.history->DidPermanently("cad build bracket.cadspec.json", "wrote three files", "they are kept");
    QCOMPARE(window.steps().RedoTitleNow(), QString());
    QCOMPARE(window.bar().redoAction->text(), QString("Redo"));
    QVERIFY(!window.bar().redoAction->isEnabled());
    QVERIFY(!window.steps().RedoOne(why));
    QCOMPARE(why, QString("Redo  -  nothing to redo yet"));
    QCOMPARE(redone, 0);

    CountedStep colour;
    PushCountedStep(window, "Colour bracket red", &colour);
    QVERIFY(window.steps().UndoOne(why));
    window.history->DidPermanently("cad build bracket.cadspec.json", "wrote three files", "they are kept");
    QCOMPARE(window.steps().RedoTitleNow(), QString("Colour bracket red"));
    QVERIFY(window.steps().RedoOne(why));
    QCOMPARE(colour.redos, 1);
  }

  // With nothing anywhere, the reason is the Edit menu's label; with the session gone,
  // the hand's own travels say why.
  void NothingToUndoOrRedo() {
    MainWindow window;
    QString why;
    QVERIFY(!window.steps().UndoOne(why));
    QCOMPARE(why, QString("Undo  -  nothing to undo yet"));
    QVERIFY(!window.steps().RedoOne(why));
    QCOMPARE(why, QString("Redo  -  nothing to redo yet"));
    QVERIFY(!window.steps().UndoHandEdit(why));
    QCOMPARE(why, QString("No part open."));
  }

  void EndedSessionGivesItsSentence() {
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(OpenUndoBracket(window, folder));
    window.session->alive = false;
    window.session->reason = "the part session stopped: the kernel crashed";
    QString why;
    QVERIFY(!window.steps().UndoHandEdit(why));
    QCOMPARE(why, QString("the part session stopped: the kernel crashed"));
    window.session->reason.clear();
    QVERIFY(!window.steps().RedoHandEdit(why));
    QCOMPARE(why, QString("No part open."));
  }

  // The way out says no count of what Undo can take back, which is neither what a save
  // writes nor what is lost, whether one edit or more, and with another part in front.
  void TheWayOutCountsWhatUndoTakesBack_data() {
    QTest::addColumn<int>("edits");
    QTest::addColumn<bool>("otherInFront");
    QTest::addColumn<QString>("counted");
    QTest::newRow("one edit") << 1 << false << "Nothing in this project.";
    QTest::newRow("two edits") << 2 << false << "Nothing in this project.";
    QTest::newRow("an edit behind another part") << 1 << true << "Nothing in this project.";
  }
  void TheWayOutCountsWhatUndoTakesBack() {
    QFETCH(int, edits);
    QFETCH(bool, otherInFront);
    QFETCH(QString, counted);
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(OpenUndoBracket(window, folder));
    for (int at = 2; at < 2 + edits; ++at)
      window.handChain().TookHandAnswer(QJsonObject{{"history", QJsonObject{{"at", at}, {"of", at}}}});
    window.bar().RefreshEditMenu();
    QCOMPARE(window.bar().undoAction->text(), QString("Undo Edit bracket"));
    if (otherInFront) QVERIFY(window.partSession().StartPartSessionIn(folder.path(), "other"));
    window.project().unsaved = true;
    QString countLine;
    UndoTestCancelTheQuestion(&countLine);
    QVERIFY(!window.projectLife().KeepWorkFirst());
    QCOMPARE(countLine, counted);
  }

  // A hand step stays with its part's document: with another part in front Undo and the
  // Edit menu do not reach it, and it is there again with its tab.
  void HandStepStaysWithItsDocument() {
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(OpenUndoBracket(window, folder));
    window.handChain().TookHandAnswer(QJsonObject{{"history", QJsonObject{{"at", 2}, {"of", 2}}}});
    QCOMPARE(window.steps().UndoTitleNow(), QString("Edit bracket"));
    QVERIFY(window.partSession().StartPartSessionIn(folder.path(), "other"));
    QString why;
    QVERIFY(!window.steps().UndoOne(why));
    QCOMPARE(why, QString("Undo  -  nothing to undo yet"));
    QCOMPARE(window.steps().UndoTitleNow(), QString());
    QVERIFY(!window.steps().replayingHand);
    window.bar().RefreshEditMenu();
    QVERIFY(window.bar().undoAction);
    QCOMPARE(window.bar().undoAction->text(), QString("Undo"));
    QVERIFY(!window.bar().undoAction->isEnabled());

    QVERIFY2(window.docs().SwitchToDocument(1, why), qPrintable(why));
    QCOMPARE(window.steps().UndoTitleNow(), QString("Edit bracket"));
    QCOMPARE(window.bar().undoAction->text(), QString("Undo Edit bracket"));
  }

  // A hand step travels the session only while the session stands where the step left it.
  // The spec editor's live preview loads its text there without a step of its own, so
  // Undo would take back the preview: the step refuses, says why, and stays.
  void HandStepRefusesOnceTheSessionMovedOn() {
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    UndoEnv logged("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow window;
    QVERIFY(OpenUndoBracket(window, folder));
    window.steps().handStepTitle = "Round bracket";
    QPointer<MainWindow> guard(&window);
    bool answered = false;
    const QJsonObject wrap{{"kind", "fillet"}, {"radiusMm", 1}, {"edges", QJsonArray{1}}, {"of", QJsonObject{{"kind", "$here"}}}};
    window.session->Ask(
        QJsonObject{{"op", "part.node"}, {"address", "solid"}, {"how", "wrap"}, {"node", wrap}},
        [guard, &answered](const EngineSession::Answer& answer) {
          if (guard && answer.done) guard->handChain().TookHandAnswer(answer.answer);
          answered = true;
        });
    QTRY_VERIFY(answered);
    QCOMPARE(window.partInHand.historyAt, 2);

    QJsonObject longer = kUndoSpec;
    longer.insert("solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{30, 10, 5}}});
    window.handChain().PreviewEditedSpec(
        folder.filePath("bracket.cadspec.json"),
        QString::fromUtf8(QJsonDocument(longer).toJson(QJsonDocument::Compact)));
    QTRY_COMPARE_WITH_TIMEOUT(window.partInHand.historyAt, 3, 60000);
    QTRY_VERIFY(!window.handChain().editPreviewBusy);
    QCOMPARE(window.steps().userUndo.size(), qsizetype(1));

    QString why;
    QVERIFY(!window.steps().UndoOne(why));
    QCOMPARE(why, QString("Round bracket cannot be taken back: bracket was changed on its session since, and Undo "
                          "there would take back that change instead."));
    QCOMPARE(window.steps().UndoTitleNow(), QString("Round bracket"));
    QCOMPARE(window.bar().undoAction->text(), QString("Undo Round bracket"));
    QVERIFY(!window.steps().replayingHand);
    QVERIFY(!UndoOps(log).contains("part.undo"));
  }

  // An edit built as a revision writes the spec file in its own form; Undo writes it back
  // in the very bytes it held before, which a save may have witnessed, and Redo stays.
  void UndoGivesTheSpecFileItsBytesBack() {
    QTemporaryDir folder;
    MainWindow window;
    const QString path = folder.filePath("bracket.cadspec.json");
    const QByteArray held = QJsonDocument(kUndoSpec).toJson(QJsonDocument::Compact);
    const auto onDisk = [&path] { return UndoFileBytes(path); };
    QVERIFY(UndoHandmadeFrom(window, path, held));
    window.steps().handStepTitle = "Round bracket";
    QPointer<MainWindow> guard(&window);
    const QJsonObject wrap{
        {"kind", "fillet"}, {"radiusMm", 1}, {"edges", QJsonArray{1}}, {"of", QJsonObject{{"kind", "$here"}}}};
    window.handChain().AskHandEdit(
        QJsonObject{{"op", "part.node"}, {"address", "solid"}, {"how", "wrap"}, {"node", wrap}},
        [guard](const QJsonObject&) {
          if (guard) guard->handChain().AskPartSpec([guard] {
              if (guard) guard->handChain().AskPartPreview();
            });
        });
    QTRY_VERIFY_WITH_TIMEOUT(onDisk() != held && !onDisk().isEmpty() && !window.partInHand.committing, 60000);
    QString why;
    QVERIFY2(window.steps().UndoOne(why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(onDisk(), held, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!window.partInHand.committing, 60000);
    QCOMPARE(window.steps().RedoTitleNow(), QString("Round bracket"));
  }

  // The form of a spec that an edit after Undo put out of reach is let go; the forms of
  // the specs Undo and Redo still reach are written back as the file held them.
  void AFormOutOfReachIsLetGo() {
    QTemporaryDir folder;
    MainWindow window;
    const QString path = folder.filePath("bracket.cadspec.json");
    const QByteArray held = QJsonDocument(kUndoSpec).toJson(QJsonDocument::Compact);
    const auto onDisk = [&path] { return UndoFileBytes(path); };
    QVERIFY(UndoHandmadeFrom(window, path, held));
    QPointer<MainWindow> guard(&window);
    const auto round = [&window, guard](double radiusMm) {
      window.steps().handStepTitle = "Round bracket";
      const QJsonObject wrap{{"kind", "fillet"},
                             {"radiusMm", radiusMm},
                             {"edges", QJsonArray{1}},
                             {"of", QJsonObject{{"kind", "$here"}}}};
      window.handChain().AskHandEdit(
          QJsonObject{{"op", "part.node"}, {"address", "solid"}, {"how", "wrap"}, {"node", wrap}},
          [guard](const QJsonObject&) {
            if (guard) guard->handChain().AskPartSpec([guard] {
                if (guard) guard->handChain().AskPartPreview();
              });
          });
    };
    const auto settled = [&window] { return !window.partInHand.committing && !window.partInHand.spec.isEmpty(); };
    QString why;

    round(1);
    QTRY_VERIFY_WITH_TIMEOUT(onDisk() != held && !onDisk().isEmpty() && settled(), 60000);
    const QByteArray first = QJsonDocument(window.partInHand.spec).toJson(QJsonDocument::Compact);
    QVERIFY2(window.steps().UndoOne(why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(onDisk(), held, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(settled(), 60000);
    QVERIFY(window.revisions().HoldsFormOf(path, first));

    round(2);
    QTRY_VERIFY_WITH_TIMEOUT(onDisk() != held && QJsonDocument(window.partInHand.spec).toJson(QJsonDocument::Compact) != first &&
                                 window.partInHand.historyAt == 2 && settled(),
                             60000);
    const QByteArray second = onDisk();
    QVERIFY(!window.revisions().HoldsFormOf(path, first));

    QVERIFY2(window.steps().UndoOne(why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(onDisk(), held, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(settled(), 60000);
    QVERIFY2(window.steps().RedoOne(why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(onDisk(), second, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(settled(), 60000);
  }

  // An edit on the session becomes one user step; Undo sends the session back and its
  // answer makes no new step; Redo brings the edit again.
  // The line says what each edit of the part did once the part is drawn again, whatever
  // the drawing wrote there: a field set from Properties, and each Undo and Redo of it.
  void eachEditIsSaidOnceTheChainIsThrough_data() {
    QTest::addColumn<bool>("begunEmpty");  // a part begun on an empty session, held by no file
    QTest::newRow("a part of its file") << false;
    QTest::newRow("a part begun empty") << true;
  }
  void eachEditIsSaidOnceTheChainIsThrough() {
    QFETCH(bool, begunEmpty);
    QTemporaryDir folder;
    MainWindow window;
    QString why;
    if (begunEmpty) {
      QVERIFY2(DocumentsTestKit::DrawBoxPart(window, folder.path(), "Part1", why), qPrintable(why));
      QTRY_VERIFY_WITH_TIMEOUT(DocumentsTestKit::BoxPartOpen(window) && window.session->waiting.isEmpty(), 60000);
    } else {
      QVERIFY(OpenUndoBracket(window, folder));
    }
    const auto through = [&window](const QJsonArray& size) {
      return window.session && window.session->waiting.isEmpty() && !window.partInHand.committing &&
             window.partInHand.spec.value("solid").toObject().value("sizeMm").toArray() == size;
    };
    const QJsonArray first = window.partInHand.spec.value("solid").toObject().value("sizeMm").toArray();
    // The body a part begun empty was given is a step of its own, taken back with the rest.
    const QString placed = begunEmpty ? window.steps().UndoTitleNow() : QString();
    const QJsonArray wider{30, 10, 5};
    const QJsonArray widest{40, 10, 5};
    // The line leads with the act; a rebuild of the part's file adds what it built.
    const auto saysFirst = [&window](const QString& act) {
      return window.lastMessage == act || window.lastMessage.startsWith(act + ". ");
    };
    QVERIFY2(window.nodes().SetPartField("solid.sizeMm", "30, 10, 5", why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(through(wider), 60000);
    const QString widened = window.steps().UndoTitleNow();
    QTRY_VERIFY2_WITH_TIMEOUT(saysFirst(widened), qPrintable(window.lastMessage), 60000);
    QVERIFY2(window.nodes().SetPartField("solid.sizeMm", "40, 10, 5", why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(through(widest), 60000);
    const QString widenedAgain = window.steps().UndoTitleNow();
    QTRY_VERIFY2_WITH_TIMEOUT(saysFirst(widenedAgain), qPrintable(window.lastMessage), 60000);
    QVERIFY(widened != widenedAgain);
    // Each travel, once its part is drawn and its chain through.
    struct Travel {
      bool back;
      QJsonArray size;
      QString said;
    };
    QList<Travel> travels{{true, wider, "Undo " + widenedAgain}, {true, first, "Undo " + widened}};
    if (begunEmpty) travels << Travel{true, QJsonArray(), "Undo " + placed} << Travel{false, first, "Redo " + placed};
    travels << Travel{false, wider, "Redo " + widened} << Travel{false, widest, "Redo " + widenedAgain};
    for (const Travel& travel : std::as_const(travels)) {
      QVERIFY2(travel.back ? window.steps().UndoOne(why) : window.steps().RedoOne(why), qPrintable(why));
      QTRY_VERIFY_WITH_TIMEOUT(through(travel.size), 60000);
      QTRY_VERIFY2_WITH_TIMEOUT(saysFirst(travel.said), qPrintable(travel.said + ": " + window.lastMessage), 60000);
      // Held once the chain is through: no later answer takes the line back to the name.
      QCoreApplication::processEvents();
      QVERIFY2(saysFirst(travel.said), qPrintable(travel.said + ": " + window.lastMessage));
    }
  }

  void HandEditIsUndoneAndRedoneOnTheSession() {
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    UndoEnv logged("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow window;
    QVERIFY(OpenUndoBracket(window, folder));
    QVERIFY(window.steps().userUndo.isEmpty());

    window.steps().handStepTitle = "Round bracket";
    QPointer<MainWindow> guard(&window);
    bool answered = false;
    const QJsonObject wrap{
        {"kind", "fillet"}, {"radiusMm", 1}, {"edges", QJsonArray{1}}, {"of", QJsonObject{{"kind", "$here"}}}};
    window.session->Ask(
        QJsonObject{{"op", "part.node"}, {"address", "solid"}, {"how", "wrap"}, {"node", wrap}},
        [guard, &answered](const EngineSession::Answer& answer) {
          if (guard && answer.done) guard->handChain().TookHandAnswer(answer.answer);
          answered = true;
        });
    QTRY_VERIFY(answered);
    QCOMPARE(window.steps().UndoTitleNow(), QString("Round bracket"));
    QVERIFY(window.steps().handStepTitle.isEmpty());

    QString why;
    QSignalSpy drawn(&window, &MainWindow::ProjectLoaded);
    QVERIFY(window.steps().UndoOne(why));
    QCOMPARE(window.lastMessage, QString("Undo Round bracket"));
    // Drawing the travelled part and naming its faces puts the part's name on the info
    // line; what was taken back is said again after it (Redo goes the same way).
    QVERIFY(drawn.wait(120000));
    QCOMPARE(window.lastMessage, QString("Undo Round bracket"));
    QTRY_COMPARE(window.partInHand.spec, kUndoSpec);
    QCOMPARE(window.partInHand.historyAt, 1);
    QCOMPARE(window.partInHand.historyOf, 2);
    QVERIFY(window.steps().userUndo.isEmpty());
    QCOMPARE(window.steps().RedoTitleNow(), QString("Round bracket"));

    QVERIFY(window.steps().RedoOne(why));
    QTRY_COMPARE(window.partInHand.historyAt, 2);
    QTRY_COMPARE(window.partInHand.spec.value("solid").toObject().value("kind").toString(), QString("fillet"));
    QCOMPARE(window.steps().UndoTitleNow(), QString("Round bracket"));
    QVERIFY(window.steps().userRedo.isEmpty());

    // The naming of faces that follows every drawing of the part is the chain's own.
    // The redo's chain goes on after the spec has come back: wait for its last request.
    const auto opsSoFar = [&log] {
      QStringList ops = UndoOps(log);
      ops.removeAll("part.subshapes");
      return ops.mid(ops.indexOf("part.node")).join(' ');
    };
    // The redone edit differs from the spec file, so it is written back and built.
    QTRY_COMPARE(opsSoFar(),
                 QString("part.node part.undo part.spec part.preview part.redo part.spec part.preview part.export"));
  }
};

KESK_TEST(MainWindowUndoTest)
#include "MainWindowUndoTest.moc"
