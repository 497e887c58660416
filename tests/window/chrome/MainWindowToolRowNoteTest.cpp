#include "KeskTest.h"
#include "DirectTestKit.h"

#include "commands/ToolRow.h"
#include "engine/EngineSession.h"
#include "viewport/ViewportWidget.h"
#include "window/chrome/CommandRegistry.h"
#include "window/part/HandChainFamily.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/docks/DocksFamily.h"
#include "window/workbenches/AnswersFamily.h"
#include "window/modelling/BodiesFamily.h"
#include "window/modelling/MeasureFamily.h"
#include "partfacts/PartSession.h"
#include "window/part/PartSessionFamily.h"
#include "window/menus/FileMenuFamily.h"
#include "window/part/SelectionFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/chrome/ToolRowsFamily.h"

#include <QAction>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

struct ToolRowNoteSaid {
  bool ready = false;
  QString why;
};

ToolRowNoteSaid ToolRowNoteOf(const MainWindow& window, const QString& id) {
  const ToolRowButton* entry = window.toolRows().toolRow ? window.toolRows().toolRow->Find(id) : nullptr;
  if (!entry) return {false, QStringLiteral("no such button")};
  return {entry->ready, entry->why};
}

void ToolRowNoteSession(MainWindow& window, bool alive, const QString& endedWith) {
  auto* session = new EngineSession(&window);
  session->alive = alive;
  session->reason = endedWith;
  window.session = session;
}

PartSubshape ToolRowNoteSubshape(const QString& kind, int index, const QString& token) {
  PartSubshape each;
  each.kind = kind;
  each.index = index;
  each.token = token;
  each.geometry = QStringLiteral("Line");
  each.sizeMm = 20;
  return each;
}

}  // namespace

// The tool row's refresh: the window's pointer to the row and the row's pointers to its
// view cluster outlive neither, and the refresh follows each change that moves a
// button.
class MainWindowToolRowNoteTest : public QObject {
  Q_OBJECT

 private slots:
  // The formats answer refreshes the row; the row (in the centre column) or the view
  // cluster (on the viewport) may be gone by then, and nothing may touch them.
  void theAnswerFindsWhatIsGone_data() {
    QTest::addColumn<bool>("centreReplaced");
    QTest::newRow("centre column replaced") << true;
    QTest::newRow("viewport deleted") << false;
  }
  void theAnswerFindsWhatIsGone() {
    QFETCH(bool, centreReplaced);
    MainWindow window;
    QVERIFY(window.toolRows().toolRow);
    QVERIFY(!window.answers().importFormatsSettled);
    if (centreReplaced) {
      // The old column goes on the next turn of the event loop, before the answer.
      window.setCentralWidget(new QWidget);
      QTRY_VERIFY(!window.toolRows().toolRow);
      QVERIFY(!window.answers().importFormatsSettled);
    } else {
      delete window.viewport.data();
      QVERIFY(window.toolRows().toolRow);
    }
    QTRY_VERIFY_WITH_TIMEOUT(window.answers().importFormatsSettled, 60000);
    QVERIFY(window.fileMenus().importAction->isEnabled());
    window.toolRows().NoteToolRow();
    window.handChain().NoteKernelRow();
    window.docks().TookVertexPick(3);
    if (!centreReplaced) {
      // The view buttons went with the viewport: they can be neither noted nor pressed.
      QVERIFY(!window.toolRows().toolRow->PressView(QStringLiteral("Iso")));
      QCOMPARE(ToolRowNoteOf(window, QStringLiteral("Import")).ready, true);
    }
  }

  // The Import button follows the File menu's entry at each of its states.
  void importFollowsTheFormatsQuestion() {
    MainWindow window;
    QTRY_VERIFY_WITH_TIMEOUT(window.answers().importFormatsSettled, 60000);
    QVERIFY(window.toolRows().toolRow->HasButton(QStringLiteral("Import")));
    QCOMPARE(ToolRowNoteOf(window, QStringLiteral("Import")).ready, true);
    window.answers().importFormatsSettled = false;
    window.answers().NoteWhatCanBeImported();
    const ToolRowNoteSaid asking = ToolRowNoteOf(window, QStringLiteral("Import"));
    QCOMPARE(asking.ready, false);
    QCOMPARE(asking.why, QStringLiteral("Loading formats..."));
    window.answers().importFormatsSettled = true;
    window.answers().NoteWhatCanBeImported();
    QCOMPARE(ToolRowNoteOf(window, QStringLiteral("Import")).ready, true);
  }

  // Section... speaks for the row's Section only; the live section button over the
  // viewport keeps its own refusal.
  void theLiveSectionButtonIsNotTheSectionCommand() {
    MainWindow window;
    UserCommand command;
    command.id = QStringLiteral("part.section");
    command.label = QStringLiteral("Section...");
    command.run = [] {};
    QCOMPARE(CommandRegistry::For(&window)->Register(command), QString());
    QAction* section = window.Command(QStringLiteral("part.section"));
    QVERIFY(section);
    section->setEnabled(true);
    window.toolRows().NoteToolRow();
    QVERIFY(!window.toolRows().toolRow->HasButton(QStringLiteral("Section")));
    const ToolRowButton* live = window.toolRows().toolRow->Find(QStringLiteral("Section"));
    QVERIFY(live && live->button);
    QVERIFY(!live->button->isEnabled());
    QCOMPARE(live->why, ToolRow::WhyNoLiveSection());
  }

  // The session's state reaches the row through the geometry row's refresh, which every
  // answer and end of the part session runs.
  void theSessionStateReachesTheRow_data() {
    QTest::addColumn<int>("state");  // 0 none, 1 alive with an answer, 2 ended
    QTest::addColumn<bool>("ready");
    QTest::addColumn<QString>("why");
    QTest::newRow("no session") << 0 << false << "no part is open for editing in this window";
    QTest::newRow("alive with an answer") << 1 << true << "";
    QTest::newRow("ended") << 2 << false << "the kernel stopped";
  }
  void theSessionStateReachesTheRow() {
    QFETCH(int, state);
    QFETCH(bool, ready);
    QFETCH(QString, why);
    MainWindow window;
    window.toolRows().NoteToolRow();
    if (state > 0) ToolRowNoteSession(window, state == 1, QStringLiteral("the kernel stopped"));
    window.partInHand.lastAnswer = QJsonObject{{QStringLiteral("done"), true}};
    window.handChain().NoteKernelRow();
    const ToolRowNoteSaid preview = ToolRowNoteOf(window, QStringLiteral("Preview"));
    QCOMPARE(preview.ready, ready);
    QCOMPARE(preview.why, why);
  }

  // Picks move the row: a vertex with a token gives Sketch on Face its face, an edge
  // pick arms Fillet, and forgetting the pick takes both back.
  void picksMoveTheRow() {
    MainWindow window;
    ToolRowNoteSession(window, true, QString());
    window.partInHand.lastAnswer = QJsonObject{{QStringLiteral("done"), true}};
    window.subshapes = {ToolRowNoteSubshape(QStringLiteral("vertex"), 3, QStringLiteral("vertex:3")),
                        ToolRowNoteSubshape(QStringLiteral("edge"), 5, QStringLiteral("edge:Line:5"))};
    window.toolRows().NoteToolRow();
    QCOMPARE(ToolRowNoteOf(window, QStringLiteral("Sketch on Face")).why, ToolRow::WhyNoSketchFace());
    QCOMPARE(ToolRowNoteOf(window, QStringLiteral("Fillet")).ready, false);

    window.docks().TookVertexPick(3);
    QCOMPARE(window.pickedVertex, 3);
    QCOMPARE(ToolRowNoteOf(window, QStringLiteral("Sketch on Face")).ready, true);

    window.measure().TookEdgePick(5, false, QString());
    QCOMPARE(window.selection().pickedEdge, 5);
    QCOMPARE(ToolRowNoteOf(window, QStringLiteral("Fillet")).ready, true);
    QCOMPARE(ToolRowNoteOf(window, QStringLiteral("Chamfer")).ready, true);
    QCOMPARE(ToolRowNoteOf(window, QStringLiteral("Sketch on Face")).why, ToolRow::WhyNoSketchFace());

    window.docks().TookVertexPick(3);
    QCOMPARE(window.selection().pickedEdge, -1);
    QCOMPARE(ToolRowNoteOf(window, QStringLiteral("Fillet")).why, ToolRow::WhyNoFillet());
    QCOMPARE(ToolRowNoteOf(window, QStringLiteral("Sketch on Face")).ready, true);

    window.measure().ForgetEdgePick();
    QCOMPARE(window.pickedVertex, -1);
    QCOMPARE(ToolRowNoteOf(window, QStringLiteral("Sketch on Face")).why, ToolRow::WhyNoSketchFace());
  }

  // Sketching on a face is noted on the Sketch menu's On Face entry, whose reason row
  // follows the face picked; the bodies a sketch makes are noted on their New Body
  // entries, their By Numbers entries keeping their own reasons.
  void theFaceToSketchOnAndTheBodiesOfASketch() {
    MainWindow window;
    ToolRow* row = window.toolRows().toolRow;
    const QString noPart = QStringLiteral("no part is open for editing in this window");
    window.toolRows().NoteToolRow();
    QVERIFY(!row->sketchOnFace->isEnabled());
    QVERIFY(row->sketchOnFaceWhy->isVisible());
    QCOMPARE(row->sketchOnFaceWhy->text(), noPart);
    QString why;
    QVERIFY(!row->CanSketchFace(why));
    QCOMPARE(why, noPart);
    QAction* revolve = row->BodyPlaceItem(QStringLiteral("Revolve"));
    QVERIFY(!revolve->isEnabled());
    QCOMPARE(revolve->statusTip(), noPart);
    QCOMPARE(row->bodyItems.at(8).byNumbers->toolTip(), WhyNumbersCannot(QStringLiteral("Revolve")));

    ToolRowNoteSession(window, true, QString());
    window.partInHand.lastAnswer = QJsonObject{{QStringLiteral("done"), true}};
    window.subshapes = {ToolRowNoteSubshape(QStringLiteral("vertex"), 3, QStringLiteral("vertex:3")),
                        ToolRowNoteSubshape(QStringLiteral("vertex"), 4, QStringLiteral("vertex:4"))};
    window.toolRows().NoteToolRow();
    QCOMPARE(row->sketchOnFaceWhy->text(), ToolRow::WhyNoSketchFace());
    QVERIFY(row->sketchOnFaceWhy->isVisible());
    window.docks().TookVertexPick(3);
    QVERIFY(row->sketchOnFace->isEnabled());
    QVERIFY(!row->sketchOnFaceWhy->isVisible());
    QVERIFY(row->CanSketchFace(why));
    // The face the session refused keeps its refusal under the entry; another face is free.
    window.sketch().sketchFaceRefused = QStringLiteral("vertex:3");
    window.sketch().sketchFaceRefusal = QStringLiteral("the part session cannot open a sketch on that face");
    window.toolRows().NoteToolRow();
    QVERIFY(!row->sketchOnFace->isEnabled());
    QVERIFY(row->sketchOnFaceWhy->isVisible());
    QCOMPARE(row->sketchOnFaceWhy->text(), window.sketch().sketchFaceRefusal);
    QCOMPARE(ToolRowNoteOf(window, QStringLiteral("Sketch on Face")).why, window.sketch().sketchFaceRefusal);
    window.docks().TookVertexPick(4);
    QVERIFY(row->sketchOnFace->isEnabled());
    QVERIFY(!row->sketchOnFaceWhy->isVisible());

    // A line on XZ: a sweep can follow it, a revolve needs it closed.
    window.viewport->StartSketch(SketchPlane::XZ);
    window.viewport->SketchNow().AddLine(SketchPointMm{0, 0}, SketchPointMm{10, 0});
    window.toolRows().NoteToolRow();
    QAction* sweep = row->BodyPlaceItem(QStringLiteral("Sweep"));
    QVERIFY(sweep->isEnabled());
    QCOMPARE(sweep->statusTip(), QString());
    QVERIFY(!revolve->isEnabled());
    QCOMPARE(revolve->statusTip(), window.bodies().WhySketchCannotMake(QStringLiteral("revolve")));
    QVERIFY(revolve->statusTip().startsWith(QStringLiteral("needs  a closed chain")));
    for (const ToolRow::BodyMenuItem& item : row->bodyItems) {
      QCOMPARE(item.byNumbers->isEnabled(), WhyNumbersCannot(item.kind).isEmpty());
      if (!item.byNumbers->isEnabled()) QCOMPARE(item.byNumbers->toolTip(), WhyNumbersCannot(item.kind));
    }
  }

  // On a part in a session, the reason row under On Face follows each face clicked: a
  // face to sketch on clears it, the face the session refused brings its refusal back,
  // and a click beside the part asks for a face again while the entry stays greyed.
  void theOnFaceReasonFollowsTheFaceClicked() {
    QTemporaryDir folder;
    KeskTest::Env refuse("KESK_STANDIN_SKETCH_REFUSE", "open");
    MainWindow window;
    QVERIFY(DirectTestKit::OpenBox(window, folder));
    ToolRow* row = window.toolRows().toolRow;
    // What the Sketch menu shows under On Face, and what the row answers when asked.
    const auto onFace = [row] {
      QString why;
      const bool can = row->CanSketchFace(why);
      return QStringList{can ? QStringLiteral("on") : QStringLiteral("off"),
                         row->sketchOnFaceWhy->isVisible() ? row->sketchOnFaceWhy->text() : QStringLiteral("-"), why};
    };
    const QString refusal = QStringLiteral("the stand-in was told to refuse open");
    const QStringList free{"on", "-", ""};
    const QStringList noFace{"off", ToolRow::WhyNoSketchFace(), ToolRow::WhyNoSketchFace()};
    const QStringList refused{"off", refusal, refusal};
    QCOMPARE(onFace(), noFace);

    window.viewport->SelectFaces({2});
    QCOMPARE(onFace(), free);
    QString why;
    QVERIFY(row->PressSketchFace(why));
    QTRY_COMPARE_WITH_TIMEOUT(window.sketch().sketchFaceRefusal, refusal, 60000);
    QCOMPARE(onFace(), refused);
    QCOMPARE(ToolRowNoteOf(window, QStringLiteral("Sketch on Face")).why, refusal);

    window.viewport->SelectFaces({3});
    QCOMPARE(onFace(), free);
    window.viewport->SelectFaces({2});
    QCOMPARE(onFace(), refused);
    window.viewport->SelectFaces({});
    QCOMPARE(window.viewport->LitFace(), -1);
    QCOMPARE(onFace(), noFace);
    QCOMPARE(ToolRowNoteOf(window, QStringLiteral("Sketch on Face")).why, ToolRow::WhyNoSketchFace());
  }

  // With a sketch open on a face of the part, a line drawn in it readies a sweep to be
  // placed, while By Numbers keeps refusing the kinds that are drawn, not typed.
  void bySketchOnAFaceByNumbersKeepsItsReasons() {
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(DirectTestKit::OpenBox(window, folder));
    ToolRow* row = window.toolRows().toolRow;
    window.viewport->SelectFaces({6});
    QString why;
    QVERIFY2(row->PressSketchFace(why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(window.sketch().SketchOpen(), 60000);
    window.viewport->SketchNow().AddLine(SketchPointMm{0, 0}, SketchPointMm{8, 0});
    window.toolRows().NoteToolRow();
    QVERIFY(row->BodyPlaceItem(QStringLiteral("Sweep"))->isEnabled());
    for (const char* kind : {"Revolve", "Sweep"}) {
      const QString reason = WhyNumbersCannot(QString::fromLatin1(kind));
      QVERIFY(reason.startsWith(QStringLiteral("drawn, not typed  ")));
      why.clear();
      QVERIFY(!row->PressBody(QString::fromLatin1(kind), true, why));
      QCOMPARE(why, reason);
    }
    for (const ToolRow::BodyMenuItem& item : row->bodyItems)
      QCOMPARE(item.byNumbers->isEnabled(), WhyNumbersCannot(item.kind).isEmpty());
    for (const QString& kind : SketchKinds())
      QCOMPARE(row->BodyPlaceItem(kind)->statusTip(), window.bodies().WhySketchCannotMake(kind));
  }

  // Arming Region stands Measure down by the window's own mark, viewport or not.
  void regionStandsMeasureDown_data() {
    QTest::addColumn<bool>("withViewport");
    QTest::newRow("viewport") << true;
    QTest::newRow("no viewport") << false;
  }
  void regionStandsMeasureDown() {
    QFETCH(bool, withViewport);
    MainWindow window;
    if (!withViewport) delete window.viewport.data();
    ToolRowNoteSession(window, true, QString());
    window.measure().ArmMeasure(true);
    QVERIFY(window.measure().measureOn);
    window.selection().ArmRegion(true);
    QVERIFY(window.selection().regionArmed);
    QVERIFY(!window.measure().measureOn);
    QCOMPARE(window.voice().infoLine->text(), QStringLiteral("Region  on  drag a rectangle over the faces to take"));
  }

  // A refused edit emptied the spec; the spec asked again after the refusal brings the
  // first body back, and with it the booleans for another body in hand.
  void aRefusedEditBringsTheBooleansBackWithTheSpec() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("pair.cadspec.json"));
    const QJsonObject spec{
        {"name", "pair"},
        {"solid", QJsonObject{{"kind", "fuse"},
                              {"a", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}},
                              {"b", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{5, 5, 5}}}}}}};
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(spec).toJson());
    file.close();
    MainWindow window;
    QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
    window.partSession().HandmakePart(path);
    QVERIFY(loaded.wait(120000));
    window.partInHand.nodeAddress = QStringLiteral("solid.b");
    window.toolRows().NoteToolRow();
    QCOMPARE(ToolRowNoteOf(window, QStringLiteral("Fuse")).ready, true);

    // As an edit does before it asks: no spec until the answer brings one.
    window.partInHand.spec = QJsonObject();
    window.handChain().AskHandEdit(QJsonObject{{"op", "part.undo"}}, {});
    QTRY_COMPARE_WITH_TIMEOUT(window.handChain().handRefusal,
                              QStringLiteral("there is no earlier edit to go back to"), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!window.partInHand.spec.isEmpty(), 60000);
    QCOMPARE(window.partInHand.nodeAddress, QStringLiteral("solid.b"));
    QCOMPARE(ToolRowNoteOf(window, QStringLiteral("Fuse")).ready, true);
  }
};

KESK_TEST(MainWindowToolRowNoteTest)
#include "MainWindowToolRowNoteTest.moc"
