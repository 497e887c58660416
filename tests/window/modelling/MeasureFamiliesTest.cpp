#include "KeskTest.h"

#include "commands/ToolRow.h"
#include "project/History.h"
#include "project/HistoryWindow.h"
#include "window/modelling/MeasureContext.h"
#include "window/modelling/MeasureFamily.h"
#include "window/PartOnSession.h"
#include "window/part/SelectionFamily.h"
#include "window/part/StepsContext.h"
#include "window/part/StepsFamily.h"

#include <QDateTime>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QRect>
#include <QTest>
#include <QTreeWidget>

#include <memory>

// The selection, the Measure tool and the person's steps, each built on a small window
// of its own: no viewport, no tool row, no session; what they say and what they ask of
// the window is written down.

namespace {

[[noreturn]] void MeasureFamiliesUnreached(const char* what) {
  qFatal("the family asked the window for %s, which this behaviour never needs", what);
}

// A part whose edges are: 3 named (30 mm), 4 unnamed (20 mm), 5 and 6 named and as long
// as 4 give or take 0.05 mm, 7 named and 25 mm long.
QList<PartSubshape> MeasureFamiliesEdges() {
  const auto edge = [](int index, const char* token, double mm) {
    PartSubshape s;
    s.kind = QStringLiteral("edge");
    s.index = index;
    s.geometry = QStringLiteral("Line");
    s.token = QString::fromLatin1(token);
    s.sizeMm = mm;
    return s;
  };
  return {edge(3, "E3", 30), edge(4, "", 20), edge(5, "E5", 20.05), edge(6, "E6", 19.95), edge(7, "E7", 25)};
}

class PickWindow final : public MeasureContext {
 public:
  PickWindow() : picks(*this), tool(*this) {}

  QMainWindow& Host() override { MeasureFamiliesUnreached("its host"); }
  void SayEngine(const QString& text, bool warning) override { said << (warning ? "! " : "") + text; }
  void ShowOnInfoLine(const QString& text) override { infoLine << text; }
  void RefreshStatus() override {}
  QLabel* InfoLine() const override { return nullptr; }
  QString& LastMessage() override { return lastMessage; }
  ViewportWidget* Viewport() const override { return nullptr; }
  ToolRow* TheToolRow() override { return nullptr; }
  void AddToolRowService(const QString&, std::function<bool(const QStringList&, QString&)>) override {}
  void NoteToolRow() override {}
  ToolbarFamily& toolbar() override { MeasureFamiliesUnreached("its toolbar"); }
  EngineSession* Session() const override { return nullptr; }
  PartOnSession& PartInHand() override { return part; }
  QByteArray SpecBytes(const QJsonObject&) const override { return {}; }
  const QList<PartSubshape>& Subshapes() const override { return subshapes; }
  QString ProjectRoot() const override { return {}; }
  Project& WorkingSet() override { MeasureFamiliesUnreached("its project"); }
  void SetPickedVertex(int vertex) override { pickedVertex = vertex; }
  void TookHandAnswer(const QJsonObject&, bool) override {}
  void TookHandRefusal(const QString&) override {}
  void AskPartSpec(const std::function<void()>&) override {}
  void AskPartPreview(const std::function<void()>&) override {}
  void ShowHandInPanels() override { ++panelsShown; }
  void ShowHandDetails() override {}
  void NoteKernelRow() override {}
  QTreeWidget* Outliner() const override { return nullptr; }
  AssistPage* TheAssistPage() const override { return nullptr; }
  SelectionFamily& selection() override { return picks; }
  MeasureFamily& measure() override { return tool; }

  QList<PartSubshape> subshapes = MeasureFamiliesEdges();
  PartOnSession part;
  QStringList said;
  QStringList infoLine;
  QString lastMessage;
  int pickedVertex = 9;
  int panelsShown = 0;
  SelectionFamily picks;
  MeasureFamily tool;
};

class StepsWindow final : public StepsContext {
 public:
  StepsWindow() : steps(*this) {
    steps.stepClock = [this] { return nowMs; };
  }

  QMainWindow& Host() override { return host; }
  void SayEngine(const QString& text, bool warning) override { said << (warning ? "! " : "") + text; }
  History* TheHistory() const override { return history.get(); }
  EngineSession* Session() const override { return nullptr; }
  PartOnSession& PartInHand() override { return part; }
  ProjectFamily& project() override { MeasureFamiliesUnreached("its project"); }
  TimelineFamily& timeline() override { MeasureFamiliesUnreached("its timeline"); }
  void TookHandAnswer(const QJsonObject&, bool) override {}
  void TookHandRefusal(const QString&) override {}
  void ClearHandRefusal() override {}
  void AskPartSpec(const std::function<void()>&) override {}
  void AskPartPreview(const std::function<void()>&) override {}
  void ReloadPartAsStep(const QJsonObject&, std::function<void()>) override {}
  void SayAfterPreview(const QString&) override {}
  void RefreshEditMenu() override { ++menuRefreshed; }
  QString PartName() const override { return QStringLiteral("bracket"); }
  QString ActsOnDocumentInFront() const override { return front; }

  // An act recorded on the history now, as the project records its own.
  void Act(const QString& title) {
    history->Did(
        title, QString(), [] { return true; }, [] { return true; });
    steps.NoteHistoryStep();
  }

  QMainWindow host;
  std::unique_ptr<History> history = std::make_unique<History>(nullptr);
  qint64 nowMs = 1000;
  QString front;  // the document in front, as its acts are marked; empty for Home
  PartOnSession part;
  QStringList said;
  int menuRefreshed = 0;
  StepsFamily steps;
};

}  // namespace

class MeasureFamiliesTest : public QObject {
  Q_OBJECT

 private slots:
  // An edge picked with no keys held: a named edge alone, an unnamed one with every edge
  // as long as it, a drawn line that is no edge of the part, or nothing at all.
  void edgePickTakesWhatTheEngineCanName_data() {
    QTest::addColumn<int>("edge");
    QTest::addColumn<bool>("onDrawnEdge");
    QTest::addColumn<int>("picked");
    QTest::addColumn<QList<int>>("taken");
    QTest::addColumn<QString>("unnamedKind");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("named") << 3 << true << 3 << QList<int>{3} << ""
                           << "Edge: Line 30.0000 mm";
    QTest::newRow("unnamed takes its like") << 4 << true << 4 << QList<int>{4, 5, 6} << ""
                                            << "Edges: 3 x Line 20.0000 mm";
    QTest::newRow("drawn, no edge of the part") << -1 << true << -1 << QList<int>{} << "seam"
                                                << "picked  seam  edge  -  takes  -";
    QTest::newRow("beside every edge") << 12 << false << -1 << QList<int>{} << ""
                                       << "";
  }
  void edgePickTakesWhatTheEngineCanName() {
    QFETCH(int, edge);
    QFETCH(bool, onDrawnEdge);
    QFETCH(int, picked);
    QFETCH(QList<int>, taken);
    QFETCH(QString, unnamedKind);
    QFETCH(QString, sentence);
    PickWindow window;
    window.picks.pickedEdges = {7};
    window.tool.TookEdgePickHeld(edge, onDrawnEdge, QStringLiteral("seam"), Qt::ShiftModifier);
    QCOMPARE(window.picks.pickedEdge, picked);
    QCOMPARE(window.picks.pickedEdges, taken);
    QCOMPARE(window.tool.unnamedEdgeKind, unnamedKind);
    QCOMPARE(window.lastMessage, sentence);
    QCOMPARE(window.tool.EdgeNotNamedSaid(), unnamedKind.isEmpty() ? QString() : sentence);
    QCOMPARE(window.pickedVertex, -1);
    QCOMPARE(window.panelsShown, 1);
    QVERIFY(window.said.isEmpty());
  }

  // With Measure armed, an edge pick is its first pick; with no part session the measure
  // is refused in the voice and the pick stays held.
  void measuringWithoutASessionSaysWhy() {
    PickWindow window;
    window.tool.measureOn = true;
    window.tool.TookEdgePickHeld(7, true, QString(), Qt::NoModifier);
    QVERIFY(window.tool.measureFirstHeld);
    QCOMPARE(window.tool.measureFirst.token, QStringLiteral("E7"));
    QVERIFY(!window.tool.measuredOk);
    QCOMPARE(window.tool.measureNote, ToolRow::WhyNoMeasurePart());
    QCOMPARE(window.said, QStringList{"! " + ToolRow::WhyNoMeasurePart()});
    QCOMPARE(window.tool.MeasurePicksSaid(), (QStringList{"a\tE7", "b\t-"}));
  }

  // Two picks are both named as the selection; the finished measurement stays until
  // Escape puts it away with its picks and rows, and a second Escape finds nothing.
  void aFinishedMeasurementIsNamedWholeAndPutAway() {
    PickWindow window;
    window.tool.measureOn = true;
    QVERIFY(window.tool.TookMeasurePick(window.subshapes.at(0), false));
    // The first pick is the selection while the second is awaited, not the part under it.
    QCOMPARE(window.picks.SelectionNamed(), QStringLiteral("Edge 3"));
    QVERIFY(window.tool.TookMeasurePick(window.subshapes.at(4), false));
    QCOMPARE(window.picks.SelectionNamed(), QStringLiteral("Edge 3 and Edge 7"));
    window.tool.StandDownMeasure();
    QCOMPARE(window.picks.SelectionNamed(), QStringLiteral("Edge 3 and Edge 7"));

    const int shown = window.panelsShown;
    window.lastMessage = QStringLiteral("Distance from Edge 3 to Edge 7: 5.000 mm");
    QVERIFY(window.tool.EndMeasurement());
    QVERIFY(!window.tool.measureFirstHeld && !window.tool.measureSecondHeld && !window.tool.measuredOk);
    QVERIFY(window.tool.measureNote.isEmpty());
    QCOMPARE(window.tool.MeasurePicksSaid(), (QStringList{"a\t-", "b\t-"}));
    QCOMPARE(window.picks.SelectionNamed(), QString());
    QCOMPARE(window.lastMessage, QString());
    QCOMPARE(window.panelsShown, shown + 1);
    QVERIFY(!window.tool.EndMeasurement());

    window.tool.measureOn = true;
    QVERIFY(window.tool.EndMeasurement());
    QVERIFY(!window.tool.measureOn);
  }

  // The part's faces, edges and vertices after an undo or an edit: a measurement whose
  // picks are still on the part stays, one whose pick is gone goes with its picks, and
  // a body pick goes only when no solid is left.
  void aMeasurementOfWhatIsGoneIsForgotten_data() {
    QTest::addColumn<bool>("bodyPick");
    QTest::addColumn<QStringList>("left");  // the tokens of the edges still on the part
    QTest::addColumn<bool>("kept");
    QTest::newRow("both edges still there") << false << QStringList{"E3", "E5", "E7"} << true;
    QTest::newRow("one edge gone") << false << QStringList{"E3", "E5"} << false;
    QTest::newRow("nothing left") << false << QStringList() << false;
    QTest::newRow("a body, a solid left") << true << QStringList{"E5"} << true;
    QTest::newRow("a body, nothing left") << true << QStringList() << false;
  }
  void aMeasurementOfWhatIsGoneIsForgotten() {
    QFETCH(bool, bodyPick);
    QFETCH(QStringList, left);
    QFETCH(bool, kept);
    PickWindow window;
    window.tool.measureFirst = window.subshapes.at(0);
    if (bodyPick) {
      window.tool.measureFirst.kind = QStringLiteral("solid");
      window.tool.measureFirst.token.clear();
    }
    window.tool.measureSecond = window.subshapes.at(4);
    window.tool.measureFirstHeld = true;
    window.tool.measureSecondHeld = true;
    window.tool.measuredOk = true;
    window.tool.measured.what = QStringLiteral("distance");
    QList<PartSubshape> now;
    for (const PartSubshape& edge : window.subshapes)
      if (left.contains(edge.token)) now << edge;
    if (bodyPick && !left.isEmpty()) now << window.subshapes.at(4);
    window.tool.KeepToThePart(now);
    QCOMPARE(window.tool.measureFirstHeld, kept);
    QCOMPARE(window.tool.measureSecondHeld, kept);
    QCOMPARE(window.tool.measuredOk, kept);
    QCOMPARE(window.tool.measured.what, kept ? QStringLiteral("distance") : QString());
  }

  // The Region tool and Measure take turns, and the region keeps only edges the engine
  // can name.
  void regionStandsMeasureDownAndKeepsNamedEdges() {
    PickWindow window;
    window.tool.ArmMeasure(true);
    QVERIFY(window.tool.measureOn);
    window.picks.ArmRegion(true);
    QVERIFY(window.picks.regionArmed);
    QVERIFY(!window.tool.measureOn);
    QCOMPARE(window.infoLine.last(), QStringLiteral("Region  on  drag a rectangle over the faces to take"));
    const qsizetype lines = window.infoLine.size();
    window.picks.ArmRegion(true);
    QCOMPARE(window.infoLine.size(), lines);

    window.picks.TookEdgesRegion({4, 7, 9, 3}, QRect(0, 0, 40, 25));
    QCOMPARE(window.picks.pickedEdge, 7);
    QCOMPARE(window.picks.pickedEdges, (QList<int>{7, 3}));
    QCOMPARE(window.picks.statusNote, QStringLiteral("Region  2 edges  a fillet here rounds these 2 edges"));
    window.picks.TookEdgesRegion({4, 9}, QRect(0, 0, 40, 25));
    QCOMPARE(window.picks.pickedEdge, -1);
    QVERIFY(window.picks.pickedEdges.isEmpty());
    QCOMPARE(window.said.last(),
             QStringLiteral("! Region: no edge that can be picked lies wholly inside the area drawn"));
  }

  // Whether a history act folds into the newest step: any act soon after a hand edit,
  // an "Add" or "Update" soon after any step or while a hand edit's build is on its way,
  // nothing else.
  void historyActsFoldIntoTheirStep_data() {
    QTest::addColumn<bool>("handEdit");
    QTest::addColumn<bool>("committing");
    QTest::addColumn<qint64>("afterMs");
    QTest::addColumn<QString>("act");
    QTest::addColumn<bool>("folds");
    const qint64 soon = StepsFamily::kFoldActsMs;
    QTest::newRow("hand edit, any act soon") << true << false << soon << "Move bracket" << true;
    QTest::newRow("hand edit, act late") << true << false << soon + 1 << "Move bracket" << false;
    QTest::newRow("colour, add soon") << false << false << qint64(100) << "Add bolt" << true;
    QTest::newRow("colour, add an hour later") << false << false << qint64(3600000) << "Add bolt" << false;
    QTest::newRow("colour, other act soon") << false << false << qint64(100) << "Move bracket" << false;
    QTest::newRow("hand edit building, update late")
        << true << true << qint64(60000) << "Update bracket" << true;
    QTest::newRow("colour while building, update late")
        << false << true << qint64(60000) << "Update bracket" << false;
  }
  void historyActsFoldIntoTheirStep() {
    QFETCH(bool, handEdit);
    QFETCH(bool, committing);
    QFETCH(qint64, afterMs);
    QFETCH(QString, act);
    QFETCH(bool, folds);
    StepsWindow window;
    int undone = 0;
    window.steps.PushUserStep(
        QStringLiteral("Colour bracket"), handEdit,
        [&undone](QString&) {
          ++undone;
          return true;
        },
        [](QString&) { return true; });
    window.part.committing = committing;
    window.nowMs += afterMs;
    window.Act(act);
    QCOMPARE(window.steps.userUndo.size(), qsizetype(folds ? 1 : 2));
    QCOMPARE(window.steps.userUndo.first().foldedActs, folds ? 1 : 0);
    QCOMPARE(window.steps.UndoTitleNow(), folds ? QStringLiteral("Colour bracket") : act);
    if (!folds) return;
    // The folded act goes back with its step, in one Undo.
    QString why;
    QVERIFY(window.steps.UndoOne(why));
    QCOMPARE(undone, 1);
    QVERIFY(window.history->undoStack.isEmpty());
    QCOMPARE(window.history->redoStack.size(), qsizetype(1));
    QCOMPARE(window.said.last(), QStringLiteral("Undo Colour bracket"));
  }

  // Each document undoes only its own steps and the acts folded into them, whatever was
  // done on another tab in between, and the History window lists only its acts.
  void eachDocumentUndoesOnlyItsOwnSteps() {
    StepsWindow window;
    QStringList done;
    StepsFamily* steps = &window.steps;
    const auto edit = [steps, &done](const QString& title) {
      steps->PushUserStep(
          title, true,
          [&done, title](QString&) {
            done << "undo " + title;
            return true;
          },
          [&done, title](QString&) {
            done << "redo " + title;
            return true;
          });
    };
    window.front = QStringLiteral("document 1");
    edit(QStringLiteral("Extrude"));
    window.Act(QStringLiteral("Add bracket"));
    window.front = QStringLiteral("document 2");
    edit(QStringLiteral("Dome"));
    window.Act(QStringLiteral("Add dome"));
    QCOMPARE(window.steps.UndoTitleNow(), QStringLiteral("Dome"));

    window.front = QStringLiteral("document 1");
    window.steps.FollowFront();
    QCOMPARE(window.steps.UndoTitleNow(), QStringLiteral("Extrude"));
    QVERIFY(window.steps.ShowsAct(0));
    QVERIFY(!window.steps.ShowsAct(1));
    QString why;
    QVERIFY(window.steps.UndoOne(why));
    QCOMPARE(done, QStringList{"undo Extrude"});
    QVERIFY(window.history->acts.at(0).undone);
    QVERIFY(!window.history->acts.at(1).undone);
    QCOMPARE(window.steps.RedoTitleNow(), QStringLiteral("Extrude"));

    window.front = QStringLiteral("document 2");
    window.steps.FollowFront();
    QCOMPARE(window.steps.UndoTitleNow(), QStringLiteral("Dome"));
    QCOMPARE(window.steps.RedoTitleNow(), QString());

    // Home holds no steps, and the history's acts are the documents': nothing to undo.
    window.front.clear();
    QVERIFY(!window.steps.UndoOne(why));
    QCOMPARE(why, QStringLiteral("Undo  -  nothing to undo yet"));

    window.front = QStringLiteral("document 1");
    QVERIFY(window.steps.RedoOne(why));
    QCOMPARE(done, (QStringList{"undo Extrude", "redo Extrude"}));
    QVERIFY(!window.history->acts.at(0).undone);
    QCOMPARE(window.history->undoStack, (QList<int>{0, 1}));
    QCOMPARE(window.said, (QStringList{"Undo Extrude", "Redo Extrude"}));

    // Document 2 closed: its acts stay in the history, let go, and stay its own. Once
    // document 1's step is taken back, its Undo does not reach the dome's acts.
    window.history->LetGo(QStringLiteral("document 2"));
    window.front = QStringLiteral("document 1");
    QVERIFY(window.steps.UndoOne(why));
    QVERIFY(!window.steps.UndoOne(why));
    QCOMPARE(why, QStringLiteral("Undo  -  nothing to undo yet"));
    QCOMPARE(window.history->undoStack, QList<int>{1});
    QVERIFY(!window.steps.ShowsAct(1));
    window.front.clear();
    QVERIFY(!window.steps.UndoOne(why));
    QCOMPARE(window.history->undoStack, QList<int>{1});
  }

  // Two edits on document 1, each with the act it set off; both taken back and one
  // done again: the other's act is listed as Undone while Redo still reaches it. A third
  // edit throws its redo away, and it is listed no more, nor counted. The acts are
  // listed on document 1 alone.
  void theHistoryListsWhatUndoAndRedoStillReach() {
    StepsWindow window;
    StepsFamily* steps = &window.steps;
    History* history = window.history.get();
    const QString* front = &window.front;
    const auto edit = [steps, history, front](const QString& title, const QString& act) {
      steps->PushUserStep(
          title, true, [](QString&) { return true; }, [](QString&) { return true; });
      history->Did(
          act, QString(), [] { return true; }, [] { return true; }, *front);
      steps->NoteHistoryStep();
    };
    QWidget parent;
    const auto listed = [steps, history, &parent] {
      QWidget* shown = ShowHistoryWindow(
          &parent, history, QString(), [steps] { return steps->HistoryRows(); },
          [steps](int index) { return steps->ShowsAct(index); });
      QStringList rows{shown->findChild<QLabel*>(QStringLiteral("HistoryCounts"))->text().simplified()};
      auto* list = shown->findChild<QTreeWidget*>(QStringLiteral("HistoryList"));
      for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0) + ": " + list->topLevelItem(i)->text(3);
      shown->close();
      rows.sort();
      return rows;
    };
    window.front = QStringLiteral("document 1");
    edit(QStringLiteral("Rectangle"), QStringLiteral("Add Sketch1"));
    edit(QStringLiteral("Rectangle again"), QStringLiteral("Update Sketch1"));
    QString why;
    QVERIFY(window.steps.UndoOne(why));
    QVERIFY(window.steps.UndoOne(why));
    QVERIFY(window.steps.RedoOne(why));
    QCOMPARE(listed(), (QStringList{"Actions this session 4 can be undone 2", "Add Sketch1: Yes", "Rectangle again: Undone",
                                    "Rectangle: Yes", "Update Sketch1: Undone"}));

    edit(QStringLiteral("Length"), QStringLiteral("Update Sketch1 length"));
    QVERIFY(window.history->acts.at(1).undone);
    QCOMPARE(window.steps.RedoTitleNow(), QString());
    QCOMPARE(listed(), (QStringList{"Actions this session 4 can be undone 4", "Add Sketch1: Yes", "Length: Yes",
                                    "Rectangle: Yes", "Update Sketch1 length: Yes"}));

    window.front = QStringLiteral("document 2");
    window.steps.FollowFront();
    QCOMPARE(listed(), (QStringList{"Actions this session 0 can be undone 0", "No actions yet.: "}));
  }

  // Undo and Redo travel the steps newest first; a step that refuses stays where it was,
  // and a new step forgets what was taken back.
  void stepsTravelInOrderAndRefusalsStay() {
    StepsWindow window;
    bool refuse = false;
    QStringList done;
    for (const QString& title : {QStringLiteral("First"), QStringLiteral("Second")}) {
      window.steps.PushUserStep(
          title, false,
          [&, title](QString& why) {
            if (refuse)
              why = title + QStringLiteral(" is stuck");
            else
              done << "undo " + title;
            return !refuse;
          },
          [&, title](QString&) {
            done << "redo " + title;
            return true;
          });
    }
    QString why;
    refuse = true;
    QVERIFY(!window.steps.UndoOne(why));
    QCOMPARE(why, QStringLiteral("Second is stuck"));
    QCOMPARE(window.steps.UndoTitleNow(), QStringLiteral("Second"));
    QCOMPARE(window.steps.RedoTitleNow(), QString());
    refuse = false;
    QVERIFY(window.steps.UndoOne(why));
    QVERIFY(window.steps.UndoOne(why));
    QVERIFY(window.steps.RedoOne(why));
    QCOMPARE(done, (QStringList{"undo Second", "undo First", "redo First"}));
    QCOMPARE(window.said, (QStringList{"Undo Second", "Undo First", "Redo First"}));
    QCOMPARE(window.steps.RedoTitleNow(), QStringLiteral("Second"));
    const int refreshed = window.menuRefreshed;
    window.steps.PushUserStep(
        QStringLiteral("Third"), false, [](QString&) { return true; }, [](QString&) { return true; });
    QCOMPARE(window.steps.RedoTitleNow(), QString());
    QVERIFY(window.menuRefreshed > refreshed);
    // With no step and nothing on the history, Undo says why in the history's words.
    window.steps.ForgetUserSteps();
    QVERIFY(!window.steps.UndoOne(why));
    QCOMPARE(why, window.history->UndoLabel());
  }

  // The History window lists what Undo reaches: the history's acts and the steps that
  // have no act of their own (a part's edit on its session), never an act twice, and it
  // follows Undo and Redo while it is open. Another tab's acts are neither listed nor counted.
  void historyWindowListsEveryStepUndoReaches() {
    StepsWindow window;
    // The history stamps its acts with the clock; the steps are made after them.
    window.nowMs = QDateTime::currentMSecsSinceEpoch();
    window.front = QStringLiteral("document 2");
    window.Act(QStringLiteral("Add dome"));
    window.front = QStringLiteral("document 1");
    window.steps.FollowFront();
    window.Act(QStringLiteral("Line in Sketch1"));
    window.nowMs += 5000;
    window.steps.PushUserStep(
        QStringLiteral("Extrude"), true, [](QString&) { return true; }, [](QString&) { return true; });
    window.nowMs += 5000;
    window.history->by = QStringLiteral("model");
    window.steps.PushUserStep(
        QStringLiteral("Fillet"), true, [](QString&) { return true; }, [](QString&) { return true; });
    window.steps.ShowHistoryWindow();
    auto* shown = window.host.findChild<QWidget*>(QStringLiteral("HistoryWindow"));
    QVERIFY(shown);
    auto* list = shown->findChild<QTreeWidget*>(QStringLiteral("HistoryList"));
    auto* counts = shown->findChild<QLabel*>(QStringLiteral("HistoryCounts"));
    QVERIFY(list && counts);
    const auto rows = [list] {
      QStringList out;
      for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << QStringLiteral("%1 | %2 | %3")
                   .arg(list->topLevelItem(i)->text(0), list->topLevelItem(i)->text(2), list->topLevelItem(i)->text(3));
      return out;
    };
    QCOMPARE(rows(), (QStringList{"Fillet | Assist | Yes", "Extrude | You | Yes", "Line in Sketch1 | You | Yes"}));
    QCOMPARE(counts->text(), QStringLiteral("Actions this session  3        can be undone  3"));
    QString why;
    QVERIFY(window.steps.UndoOne(why));
    QVERIFY(window.steps.UndoOne(why));
    QCOMPARE(rows(), (QStringList{"Fillet | Assist | Undone", "Extrude | You | Undone", "Line in Sketch1 | You | Yes"}));
    QCOMPARE(counts->text(), QStringLiteral("Actions this session  3        can be undone  1"));
    QVERIFY(window.steps.RedoOne(why));
    QCOMPARE(rows(), (QStringList{"Fillet | Assist | Undone", "Extrude | You | Yes", "Line in Sketch1 | You | Yes"}));
    QCOMPARE(counts->text(), QStringLiteral("Actions this session  3        can be undone  2"));
  }
};

KESK_TEST(MeasureFamiliesTest)
#include "MeasureFamiliesTest.moc"
