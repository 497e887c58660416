/*
 * Checks how a window turns a form's node into a candidate part, previews it and keeps one task
 * dialog in its panel. CandidateSpec builds the spec, PreviewCandidate sends it under a rising
 * number, and candidateAsked and candidateDrawn decide whether an answer still counts. Several
 * tests hand the session its answers by hand, so they choose the order and text of the replies;
 * TaskFormPreviewsItsNode opens a part and reads the logged requests instead. The kinds behind the
 * forms are read in the background, so tests that need them wait for the reading first.
 */
#include "KeskTest.h"

#include "BodiesTestKit.h"
#include "forms/FeatureForm.h"
#include "forms/KindTable.h"
#include "window/MainWindow.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/menus/WindowMenuFamily.h"
#include "window/modelling/BodiesFamily.h"
#include "window/part/TasksFamily.h"

#include <QAction>
#include <QDialog>
#include <QDockWidget>
#include <QJsonArray>
#include <QMenu>
#include <QTest>

namespace {

const QJsonObject kTaskBox{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}};
const QJsonObject kTaskCylinder{{"kind", "cylinder"}, {"radiusMm", 3}, {"heightMm", 8}};

QJsonObject TaskSpecWith(const QJsonObject& solid) {
  return QJsonObject{{"name", "block"}, {"solid", solid}};
}

// A finished preview as the session would answer it. No test here writes missing.stl: the one that
// uses this answer looks at which number counts as drawn, not at a mesh.
QJsonObject TaskPreviewDone() {
  // The inner run goes in as a value: braces around one array alone would copy it.
  return QJsonObject{
      {"triangles", 2}, {"byFace", QJsonArray{QJsonValue(QJsonArray{1, 0, 2})}}, {"file", "missing.stl"}};
}

}  // namespace

class MainWindowTasksTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row gives the spec in hand, the part's name, the node a form made, how it is to be
  // placed, and the spec expected. An empty expected object means that no candidate can be built.
  void CandidateSpecs_data() {
    QTest::addColumn<QJsonObject>("held");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QJsonObject>("node");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QJsonObject>("expected");

    // The placeholder a wrapping node carries where the solid in hand belongs.
    const QJsonObject here{{"kind", "$here"}};
    const QJsonObject fillet{{"kind", "fillet"}, {"radiusMm", 1}, {"of", here}};
    QTest::newRow("add to an empty part named") << QJsonObject() << "Bracket" << kTaskCylinder << "add"
                                                << QJsonObject{{"name", "Bracket"}, {"solid", kTaskCylinder}};
    // With neither a spec nor a name in hand the new part still needs a name, and it becomes
    // Part1.
    QTest::newRow("add to an empty part unnamed") << QJsonObject() << "" << kTaskCylinder << "add"
                                                  << QJsonObject{{"name", "Part1"}, {"solid", kTaskCylinder}};
    // A spec holds one solid, so a second body joins it through a fuse: the old solid becomes a
    // and the new node b.
    QTest::newRow("add beside a solid")
        << TaskSpecWith(kTaskBox) << "block" << kTaskCylinder << "add"
        << TaskSpecWith(QJsonObject{{"kind", "fuse"}, {"a", kTaskBox}, {"b", kTaskCylinder}});
    QTest::newRow("wrap fills the placeholder")
        << TaskSpecWith(kTaskBox) << "block" << fillet << "wrap"
        << TaskSpecWith(QJsonObject{{"kind", "fillet"}, {"radiusMm", 1}, {"of", kTaskBox}});
    QTest::newRow("wrap of a bare placeholder")
        << TaskSpecWith(kTaskBox) << "block" << here << "wrap" << TaskSpecWith(kTaskBox);
    // Marks the limits of the placeholder search. It goes down through nested objects, so the one
    // at of.of is filled. The one inside the array stays, and so does the object that has the
    // placeholder's kind but also an "at" key.
    const QJsonObject nested{{"kind", "mirror"},
                             {"of", QJsonObject{{"kind", "shell"}, {"of", here}}},
                             {"list", QJsonArray{here}},
                             {"plane", QJsonObject{{"kind", "$here"}, {"at", 1}}}};
    QTest::newRow("wrap keeps arrays and fuller objects")
        << TaskSpecWith(kTaskBox) << "block" << nested << "wrap"
        << TaskSpecWith(QJsonObject{{"kind", "mirror"},
                                    {"of", QJsonObject{{"kind", "shell"}, {"of", kTaskBox}}},
                                    {"list", QJsonArray{here}},
                                    {"plane", QJsonObject{{"kind", "$here"}, {"at", 1}}}});
    QTest::newRow("wrap without a solid") << QJsonObject() << "block" << fillet << "wrap" << QJsonObject();
    // The "note" key is in no replacement node below, so it shows that a replace merges fields
    // into the held node rather than swapping the node out.
    const QJsonObject held =
        TaskSpecWith(QJsonObject{{"kind", "fillet"}, {"radiusMm", 1}, {"of", kTaskBox}, {"note", "kept"}});
    // The form's radiusMm 4 takes the place of 1, but its cylinder under "of" is dropped for the
    // box already held: editing a feature must not change what it is built on.
    QTest::newRow("replace keeps child nodes")
        << held << "block" << QJsonObject{{"kind", "fillet"}, {"radiusMm", 4}, {"of", kTaskCylinder}}
        << "replace:solid"
        << TaskSpecWith(QJsonObject{{"kind", "fillet"}, {"radiusMm", 4}, {"of", kTaskBox}, {"note", "kept"}});
    // The text after the colon is the address of the node to edit. Here solid.of is the box inside
    // the fillet; its kind stays, since the new node gives sizeMm alone.
    QTest::newRow("replace deeper")
        << held << "block" << QJsonObject{{"sizeMm", QJsonArray{1, 2, 3}}} << "replace:solid.of"
        << TaskSpecWith(QJsonObject{{"kind", "fillet"},
                                    {"radiusMm", 1},
                                    {"of", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{1, 2, 3}}}},
                                    {"note", "kept"}});
    // The held fillet has no b, so the address leads nowhere and nothing is built; a replace does
    // not create the node.
    QTest::newRow("replace of no node")
        << held << "block" << kTaskCylinder << "replace:solid.b" << QJsonObject();
    // "fuse" is a kind of node but not a way to place one, so it is refused just as an empty text
    // is.
    QTest::newRow("another how") << held << "block" << kTaskCylinder << "fuse" << QJsonObject();
    QTest::newRow("no how") << held << "block" << kTaskCylinder << "" << QJsonObject();
  }

  void CandidateSpecs() {
    QFETCH(QJsonObject, held);
    QFETCH(QString, name);
    QFETCH(QJsonObject, node);
    QFETCH(QString, how);
    QFETCH(QJsonObject, expected);
    MainWindow window;
    window.partInHand.spec = held;
    window.partInHand.name = name;
    QCOMPARE(window.tasks().CandidateSpec(node, how), expected);
    // Building a candidate must leave the part in hand as it was, because the user may still
    // cancel the form.
    QCOMPARE(window.partInHand.spec, held);
  }

  // The panel holds one task at a time: opening a second dialog counts as cancelling the first, so
  // its rejected action runs and its accepted one does not.
  void SecondDialogRejectsTheFirst() {
    MainWindow window;
    QStringList ran;
    auto* first = new QDialog;
    first->setWindowTitle("Fillet");
    window.tasks().OpenTaskDialog(
        first, [&ran] { ran << "first accepted"; }, [&ran] { ran << "first rejected"; });
    QVERIFY(window.tasks().taskPanel);
    QCOMPARE(window.tasks().taskPanel->objectName(), QString("TaskPanel"));
    QCOMPARE(KeskTest::HandIdOf(window.tasks().taskPanel), QString("task-panel"));
    QCOMPARE(window.dockWidgetArea(window.tasks().taskPanel), Qt::RightDockWidgetArea);
    QCOMPARE(window.tasks().taskPanel->windowTitle(), QString("Fillet"));
    QCOMPARE(window.tasks().taskPanel->widget(), first);
    // The Window menu lists the window's own docks, not the panel a tool's form passes in.
    QMenu* windowMenu = window.readouts().MenuNamed(QStringLiteral("Window"));
    QVERIFY(windowMenu);
    window.windowMenus().BuildWindowMenu(windowMenu);
    QStringList listed, ids;
    for (const QAction* entry : windowMenu->actions()) {
      listed << entry->text();
      ids << KeskTest::HandIdOf(entry);
    }
    QVERIFY2(!listed.contains("Fillet") && !listed.contains("Tasks"), qPrintable(listed.join(", ")));
    QVERIFY2(!ids.contains("window.fillet"), qPrintable(ids.join(", ")));
    QVERIFY2(listed.contains("Model Tree"), qPrintable(listed.join(", ")));
    // Becomes null when the first dialog is destroyed, which lets the test see the deletion
    // without touching a dead pointer.
    QPointer<QDialog> firstLeft(first);

    auto* second = new QDialog;
    second->setWindowTitle("All Kinds");
    window.tasks().OpenTaskDialog(second, [&ran] { ran << "second accepted"; }, {});
    // Compared without waiting: the first dialog's rejected action has already run when
    // OpenTaskDialog returns. Its deletion may come later, so that check below lets the event loop
    // run.
    QCOMPARE(ran, QStringList{"first rejected"});
    QCOMPARE(window.tasks().taskPanel->widget(), second);
    QCOMPARE(window.tasks().taskPanel->windowTitle(), QString("All Kinds"));
    QTRY_VERIFY(!firstLeft);

    second->accept();
    QCOMPARE(ran, (QStringList{"first rejected", "second accepted"}));
    // An accepted dialog leaves the panel empty and hidden, but the panel itself stays.
    QCOMPARE(window.tasks().taskPanel->widget(), nullptr);
    QVERIFY(window.tasks().taskPanel->isHidden());
  }

  // Two candidates asked; the later one's answer comes first, and the earlier one's
  // answer, coming after it, is not drawn over it.
  void OlderCandidateAnswerIsNotDrawn() {
    MainWindow window;
    EngineSession* session = BodiesKit::ChildlessSession(window);
    window.partInHand.spec = TaskSpecWith(kTaskBox);
    window.tasks().PreviewCandidate(window.tasks().CandidateSpec(kTaskCylinder, "add"), 0);
    window.tasks().PreviewCandidate(window.tasks().CandidateSpec(kTaskBox, "add"), 0);
    // Each candidate takes the next number as it is asked, before any answer, and that number is
    // the id the answers below carry.
    QCOMPARE(window.tasks().candidateAsked, qint64(2));
    BodiesKit::Answer(session, 2, TaskPreviewDone());
    QCOMPARE(window.tasks().candidateDrawn, qint64(2));
    BodiesKit::Answer(session, 1, TaskPreviewDone());
    QCOMPARE(window.tasks().candidateDrawn, qint64(2));
    // After the preview is put down, an answer asked before it is not drawn either.
    window.tasks().PreviewCandidate(window.tasks().CandidateSpec(kTaskCylinder, "add"), 0);
    // Putting the preview down moves the drawn number past every candidate asked so far. Candidate
    // 3 is still unanswered here; the mark ends at 4, so its late answer is older and is passed
    // over.
    window.tasks().PutPreviewDown();
    BodiesKit::Answer(session, 3, TaskPreviewDone());
    QCOMPARE(window.tasks().candidateDrawn, qint64(4));
  }

  // When the session refuses a candidate because a face moved, the window asks again with the
  // nearest face it named. It does so eight times at most, then shows the refusal, so a face that
  // keeps moving cannot make it ask forever.
  void RefusedCandidateFollowsMovedFaceThenSays() {
    MainWindow window;
    EngineSession* session = BodiesKit::ChildlessSession(window);
    window.partInHand.spec = TaskSpecWith(kTaskBox);
    const QString token = "face:Plane:200:10,5,5:0,0,1:-:3";
    window.tasks().PreviewCandidate(TaskSpecWith(QJsonObject{{"kind", "hole"}, {"face", token}, {"of", kTaskBox}}),
                            0);
    // The id of the request waiting for its answer. In the first pass request 1 is refused with
    // face 3 moved to 4, and candidate 2 goes out; in the eighth, request 8 is refused with 10
    // moved to 11, and candidate 9 goes out.
    qint64 id = 1;
    for (int follow = 0; follow < 8; ++follow) {
      const QString moved = QString("face:Plane:200:10,5,5:0,0,1:-:%1").arg(3 + follow);
      const QString nearest = QString("face:Plane:200:10,5,5:0,0,1:-:%1").arg(4 + follow);
      session->Line(
          QString("{\"id\":%1,\"alive\":true,\"stopped\":\"the part session refused that: the face (%2) "
                  "the spec refers to has moved; the nearest face of that geometry and direction is %3\"}")
              .arg(id++)
              .arg(moved, nearest));
      QCOMPARE(window.tasks().candidateAsked, id);
    }
    session->Line(
        QString("{\"id\":%1,\"alive\":true,\"stopped\":\"the part session refused that: the face "
                "(face:Plane:200:10,5,5:0,0,1:-:11) the spec refers to has moved; the nearest face of "
                "that geometry and direction is face:Plane:200:10,5,5:0,0,1:-:12\"}")
            .arg(id));
    // The ninth refusal is not followed: the count stays at 9, and the message names face 12, the
    // one it would have tried next.
    QCOMPARE(window.tasks().candidateAsked, qint64(9));
    QVERIFY(window.lastMessage.contains("face:Plane:200:10,5,5:0,0,1:-:12"));
  }

  // Needs the kinds still unread. Qt Test runs slots in the order they are declared, so this one
  // has to stay ahead of those that read the kinds.
  void KindsAreReadLater() {
    MainWindow window;
    QString reason = "not cleared";
    bool ran = false;
    QVERIFY(!window.tasks().KindsReadFor(reason, [&ran] { ran = true; }));
    // False with an empty reason means "not yet", not a failure: the old text is cleared and the
    // callback runs once the kinds are read.
    QCOMPARE(reason, QString());
    QCOMPARE(window.lastMessage, QString("Loading shapes..."));
    QTRY_VERIFY_WITH_TIMEOUT(ran, 60000);
    QVERIFY(window.lastMessage.startsWith("the kinds are read, in "));
    QVERIFY(window.lastMessage.endsWith(" ms; the form is open"));
    // With the kinds read the answer is true at once, and the caller goes on by itself, so no
    // callback is needed.
    QVERIFY(window.tasks().KindsReadFor(reason, {}));
  }

  // A task form previews its node as a candidate soon after it opens; Cancel puts the
  // preview down and runs no action.
  void TaskFormPreviewsItsNode() {
    QTemporaryDir folder;
    // Set before the part is opened, so that the log is already named when the engine starts.
    BodiesKit::Env log("KESK_STANDIN_LOG", folder.filePath("requests.log").toUtf8());
    KindTable::Shared().Read();
    QVERIFY(KindTable::Shared().WaitRead(20000));
    MainWindow window;
    window.tasks().taskFormPreviewMs = 1;
    QVERIFY(BodiesKit::OpenPart(window, folder, TaskSpecWith(kTaskBox)));
    auto* form =
        new FeatureForm(&window, "Box", {"box"}, window.tasks().SessionPlace(KindFormPlace::NewBody), QString());
    QVERIFY(form->Form());
    QString why;
    const QJsonObject node = form->Node(why);
    QVERIFY2(!node.isEmpty(), qPrintable(why));
    bool acted = false;
    window.tasks().OpenTaskForm(
        form, [&acted](FeatureForm*) { acted = true; }, "add");
    QTRY_COMPARE_WITH_TIMEOUT(window.tasks().candidateDrawn, qint64(1), 60000);
    QList<QJsonObject> previews = BodiesKit::RequestsOf(folder.filePath("requests.log"), "part.preview");
    QCOMPARE(previews.last().value("spec").toObject(), window.tasks().CandidateSpec(node, "add"));
    // Counted before the cancel, so that the clearing request can be told from the previews the
    // form sent.
    const int before = int(previews.size());
    form->reject();
    // Waits for the session to finish, so the log read next holds whatever the cancel sent.
    QVERIFY(BodiesKit::Settled(window));
    previews = BodiesKit::RequestsOf(folder.filePath("requests.log"), "part.preview");
    QCOMPARE(previews.size(), before + 1);
    // A preview request with no spec is what clears the drawn candidate.
    QCOMPARE(previews.last(), (QJsonObject{{"op", "part.preview"}}));
    QVERIFY(!acted);
  }

  // Adding a body of any kind waits for the kinds, then opens its form in the Tasks panel.
  void AnyBodyFormOpensOnceTheKindsAreRead() {
    MainWindow window;
    QString why;
    QVERIFY(!window.bodies().AddAnyBody(why));
    QCOMPARE(why, QString("No project open. Use File > Open Project."));
    BodiesKit::ChildlessSession(window);
    why.clear();
    // True means the request was accepted, not that the form is open; the form may come later,
    // which is why the panel is polled below.
    QVERIFY(window.bodies().AddAnyBody(why));
    QCOMPARE(why, QString());
    QTRY_VERIFY_WITH_TIMEOUT(window.tasks().taskPanel && qobject_cast<FeatureForm*>(window.tasks().taskPanel->widget()),
                             60000);
    auto* form = qobject_cast<FeatureForm*>(window.tasks().taskPanel->widget());
    QCOMPARE(form->windowTitle(), QString("All Kinds"));
    QCOMPARE(window.tasks().taskPanel->windowTitle(), QString("All Kinds"));
    QCOMPARE(form->Place().mode, KindFormPlace::NewBody);
  }
};

KESK_TEST(MainWindowTasksTest)
#include "MainWindowTasksTest.moc"
