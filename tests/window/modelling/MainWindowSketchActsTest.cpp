#include "KeskTest.h"
#include "SketchTestKit.h"

#include "project/History.h"
#include "window/documents/DocumentsFamily.h"
#include "window/menus/MenuBarFamily.h"
#include "sketch/SketchPanel.h"
#include "window/modelling/SketchFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/part/TasksFamily.h"

#include <QDateTime>
#include <QDockWidget>
#include <QJsonArray>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// A window with a plane sketch named name open and the given entities drawn, each as
// it is, without an act recorded.
void ActsSketch(MainWindow& w, const QString& name) {
  QString why;
  if (!w.sketch().NewSketch("XY", why)) qFatal("no sketch: %s", qPrintable(why));
  w.sketch().sketchPanel->SetName(name);
}

}  // namespace

class MainWindowSketchActsTest : public QObject {
  Q_OBJECT

 private slots:
  // Constraining the picks: what is added and what is said, or the refusal.
  void ConstrainThePicks_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QList<int>>("picks");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("kind");
    // Drawn: 1 a line, 2 a circle, 3 an arc.
    QTest::newRow("horizontal skips the circle") << "Horizontal" << QList<int>{1, 2} << QString() << "Horizontal";
    QTest::newRow("horizontal without a line")
        << "Horizontal" << QList<int>{2, 3} << "No line selected. Select a line to make it horizontal." << QString();
    QTest::newRow("dimension on a circle") << "" << QList<int>{2} << QString() << "Radius";
    QTest::newRow("dimension on an arc") << "" << QList<int>{3} << QString() << "Radius";
    QTest::newRow("dimension on a line") << "" << QList<int>{1} << QString() << "Distance";
    QTest::newRow("dimension on two")
        << "" << QList<int>{1, 2} << "2 items selected. Select one line or circle for a dimension." << QString();
    QTest::newRow("dimension on what is gone")
        << "" << QList<int>{9} << "Selection no longer exists. Select again." << QString();
    QTest::newRow("nothing picked")
        << "Vertical" << QList<int>{} << "Nothing selected. Select the geometry to constrain first." << QString();
  }
  void ConstrainThePicks() {
    QFETCH(QString, command);
    QFETCH(QList<int>, picks);
    QFETCH(QString, reason);
    QFETCH(QString, kind);
    MainWindow w;
    ActsSketch(w, "Bracket");
    SketchDoc& doc = w.viewport->SketchNow();
    doc.AddLine(SketchPointMm{0, 0}, SketchPointMm{10, 0});
    doc.AddCircle(SketchPointMm{20, 0}, 5, false);
    doc.AddArc(SketchPointMm{40, 0}, 4, 0, 90);
    w.viewport->SetSketchPicks(picks);
    QString why;
    QCOMPARE(w.sketch().SketchConstrain(command, 25, why), reason.isEmpty());
    QCOMPARE(why, reason);
    if (!reason.isEmpty()) {
      QVERIFY(doc.constraints.empty());
      return;
    }
    QCOMPARE(doc.constraints.size(), size_t(1));
    QCOMPARE(QString::fromStdString(doc.constraints[0].kind), kind);
    QCOMPARE(doc.constraints[0].refs[0].entity, picks.first());
    QCOMPARE(doc.constraints[0].hasValue, command.isEmpty());
    if (command.isEmpty()) QCOMPARE(doc.constraints[0].value, 25.0);
    QCOMPARE(w.lastMessage, QStringLiteral("Constraints added: 1"));
    // The sketch's start, then the constraint.
    QCOMPARE(w.history->UndoableCount(), 2);
  }

  // Picked indexes 5, 2, 5 remove two constraints; the message lists them in index
  // order, the session's request names the highest first.
  void DeletePickedConstraints() {
    QTemporaryDir dir;
    const QString log = dir.filePath("requests.log");
    SketchEnv logged("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow w;
    ActsSketch(w, "Bracket");
    w.viewport->StartSketchOnFace(SketchFrame{}, "face:Plane:400:0,0,20:0,0,1:-:6", "Sketch1");
    SketchDoc& doc = w.viewport->SketchNow();
    doc.AddLine(SketchPointMm{0, 0}, SketchPointMm{10, 0});
    const char* kinds[] = {"Horizontal", "Vertical", "Block", "Equal", "Parallel", "Radius"};
    for (int i = 0; i < 6; ++i) {
      SketchConstraint c{QStringLiteral("c%1").arg(i).toStdString(), kinds[i], {SketchRef{1, SketchAt::Whole}}};
      c.hasValue = i == 5;
      doc.AddConstraint(c);
    }
    w.sketch().OpenSketchDoor("Sketch1");
    w.viewport->SetSketchFiguresPicked({5, 2, 5});
    QString why;
    QVERIFY2(w.sketch().SketchDeleteConstraints(why), qPrintable(why));
    QCOMPARE(w.lastMessage, QStringLiteral("Constraints deleted: Block, Radius"));
    QCOMPARE(doc.constraints.size(), size_t(4));
    QTRY_VERIFY_WITH_TIMEOUT(!w.sketch().sketchSolving, 60000);
    QCOMPARE(SketchLogged(log).value(1), (QJsonObject{{"op", "sketch.remove"},
                                                      {"sketch", "Sketch1"},
                                                      {"constraints", QJsonArray{"c5", "c2"}}}));
    QVERIFY(!w.sketch().SketchDeleteConstraints(why));
    QCOMPARE(why, QStringLiteral("No constraint selected. Click its symbol first."));
  }

  // Only ids the session holds are sent when geometry is deleted, and forgotten.
  void DeleteGeometryTellsTheSessionWhatItHeld() {
    MainWindow w;
    ActsSketch(w, "Bracket");
    SketchDoc& doc = w.viewport->SketchNow();
    doc.AddLine(SketchPointMm{0, 0}, SketchPointMm{10, 0});
    doc.AddLine(SketchPointMm{10, 0}, SketchPointMm{10, 10});
    doc.AddConstraint(SketchConstraint{"", "Horizontal", {SketchRef{1, SketchAt::Whole}}});
    w.sketch().sketchSessionIds = {2};
    w.viewport->SetSketchPicks({1, 2});
    QString why;
    QVERIFY(w.sketch().SketchDelete(why));
    QCOMPARE(w.lastMessage, QStringLiteral("Deleted: 2 geometry, 1 constraints"));
    QVERIFY(w.sketch().sketchSessionIds.isEmpty());
    QVERIFY(doc.entities.empty());
    QVERIFY(!w.sketch().SketchDelete(why));
    QCOMPARE(why, QStringLiteral("Nothing selected. Select the geometry to delete first."));
  }

  void SetAFigure() {
    MainWindow w;
    ActsSketch(w, "Bracket");
    SketchDoc& doc = w.viewport->SketchNow();
    doc.AddLine(SketchPointMm{0, 0}, SketchPointMm{10, 0});
    SketchConstraint distance{"", "Distance", {SketchRef{1, SketchAt::Whole}}};
    distance.hasValue = true;
    distance.value = 10;
    doc.AddConstraint(distance);
    doc.AddConstraint(SketchConstraint{"", "Horizontal", {SketchRef{1, SketchAt::Whole}}});
    QString why;
    QVERIFY(w.sketch().SetSketchFigure(0, 12.5, why));
    QCOMPARE(w.lastMessage, QStringLiteral("Distance: 12.5 mm"));
    QCOMPARE(doc.constraints[0].value, 12.5);
    QVERIFY(!w.sketch().SetSketchFigure(1, 3, why));
    QCOMPARE(why, QStringLiteral("Horizontal has no value to change."));
    QVERIFY(!w.sketch().SetSketchFigure(2, 3, why));
    QCOMPARE(why, QStringLiteral("Dimension no longer exists."));
  }

  void DrawRefusesWhatCannotBeDragged_data() {
    QTest::addColumn<QString>("tool");
    QTest::newRow("lower-case two words") << "tangent arc";
    QTest::newRow("three clicks") << "Arc 3 Points";
    QTest::newRow("no such tool") << "spline";
  }
  void DrawRefusesWhatCannotBeDragged() {
    QFETCH(QString, tool);
    MainWindow w;
    ActsSketch(w, "Bracket");
    QString why;
    QVERIFY(!w.sketch().SketchDraw(tool, 0, 0, 10, 0, why));
    QCOMPARE(why, QStringLiteral("%1 cannot be drawn by dragging. Drag draws line, circle, rectangle, polygon, slot, "
                                 "tangent arc.")
                      .arg(tool));
    QVERIFY(w.viewport->SketchNow().entities.empty());
  }

  // An act is named by what the person drew, though a tool draws several pieces at once.
  void AnActIsNamedByWhatWasDrawn_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("title");
    QTest::newRow("line") << "line" << "Line in Bracket";
    QTest::newRow("circle") << "circle" << "Circle in Bracket";
    QTest::newRow("rectangle") << "rectangle" << "Rectangle in Bracket";
    QTest::newRow("polygon") << "polygon" << "Polygon in Bracket";
    QTest::newRow("slot") << "slot" << "Slot in Bracket";
  }
  void AnActIsNamedByWhatWasDrawn() {
    QFETCH(QString, tool);
    QFETCH(QString, title);
    MainWindow w;
    ActsSketch(w, "Bracket");
    QString why;
    QVERIFY2(w.sketch().SketchDraw(tool, 0, 0, 20, 10, why), qPrintable(why));
    QCOMPARE(w.history->acts.last().title, title);
  }

  // A constraint's act says what it fixes, with its figure, in the words of the panel's
  // list; a figure edited names its dimension with the new figure.
  void AConstraintActNamesWhatItFixes_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("circle");
    QTest::addColumn<QString>("title");
    QTest::newRow("horizontal") << "Horizontal" << false << "Horizontal in Bracket";
    QTest::newRow("vertical") << "Vertical" << false << "Vertical in Bracket";
    QTest::newRow("a line's dimension") << "" << false << "Distance 40 mm in Bracket";
    QTest::newRow("a circle's dimension") << "" << true << "Radius 40 mm in Bracket";
  }
  void AConstraintActNamesWhatItFixes() {
    QFETCH(QString, command);
    QFETCH(bool, circle);
    QFETCH(QString, title);
    MainWindow w;
    ActsSketch(w, "Bracket");
    if (circle) {
      w.viewport->SketchNow().AddCircle(SketchPointMm{20, 0}, 5, false);
      w.viewport->SketchTouched();
    } else {
      SketchDrawLine(w, 0, 0, 10, 0);
    }
    w.viewport->SetSketchPicks({1});
    QString why;
    QVERIFY2(w.sketch().SketchConstrain(command, 40, why), qPrintable(why));
    QCOMPARE(w.history->acts.last().title, title);
    w.bar().RefreshEditMenu();
    QCOMPARE(w.bar().undoAction->text(), "Undo " + title);
    if (command.isEmpty()) {
      QVERIFY2(w.sketch().SetSketchFigure(0, 60.5, why), qPrintable(why));
      QCOMPARE(w.history->acts.last().title, QString(title).replace("40 mm", "60.5 mm"));
    }
  }

  // Each change is one act; undo and redo put the whole sketch back and record nothing.
  void EveryChangeIsOneAct() {
    MainWindow w;
    ActsSketch(w, "Bracket");
    SketchDrawLine(w, 0, 0, 10, 0);
    QCOMPARE(w.history->UndoableCount(), 2);
    QCOMPARE(w.history->acts.first().title, QStringLiteral("Create Bracket"));
    QCOMPARE(w.history->acts.last().title, QStringLiteral("Line in Bracket"));
    QCOMPARE(w.history->acts.last().detail,
             QStringLiteral("the sketch went from 0 pieces of geometry and 0 constraints to 1 and 0"));
    w.sketch().sketchPanel->SetName(QString());
    w.viewport->SetSketchPicks({1});
    QString why;
    QVERIFY(w.sketch().SketchConstrain("Horizontal", 0, why));
    QCOMPARE(w.history->acts.last().title, QStringLiteral("Horizontal in the sketch"));
    QVERIFY(w.history->Undo());
    QCOMPARE(w.viewport->SketchNow().constraints.size(), size_t(0));
    QVERIFY(w.history->Undo());
    QVERIFY(w.viewport->SketchNow().entities.empty());
    QVERIFY(w.history->Redo());
    QCOMPARE(w.viewport->SketchNow().entities.size(), size_t(1));
    QCOMPARE(w.history->UndoableCount(), 3);
    // The next act starts from what redo put back.
    w.viewport->SetSketchPicks({1});
    QVERIFY(w.sketch().SketchDelete(why));
    // The panel takes its shown name back when its field is empty.
    QCOMPARE(w.history->acts.last().title, QStringLiteral("Delete in NewSketch"));
    QCOMPARE(w.history->acts.last().detail,
             QStringLiteral("the sketch went from 1 piece of geometry and 0 constraints to 0 and 0"));
  }

  // Starting a sketch is one act: once the sketch's own acts are taken back, Undo takes
  // the sketch itself away, still open or finished as the next extrusion's profile, and
  // Redo brings it back, named as it was, to take its acts again.
  void StartingASketchIsOneAct_data() {
    QTest::addColumn<bool>("part");
    QTest::addColumn<bool>("finished");
    QTest::newRow("on a part, still open") << true << false;
    QTest::newRow("on a part, finished") << true << true;
    QTest::newRow("without a part, still open") << false << false;
  }
  void StartingASketchIsOneAct() {
    QFETCH(bool, part);
    QFETCH(bool, finished);
    QTemporaryDir folder;
    MainWindow w;
    if (part) {
      w.partSession().OpenEmptySession(folder.path(), "Plate");
      QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive, 120000);
    }
    QString why;
    QVERIFY2(w.sketch().NewSketch("XY", why), qPrintable(why));
    // Nothing drawn yet: no act, and no work to keep.
    QVERIFY(w.history->acts.isEmpty());
    const QString name = w.sketch().sketchPanel->WantedName();
    SketchDrawLine(w, 0, 0, 40, 0);
    QCOMPARE(w.history->acts.first().title, "Create " + name);
    QCOMPARE(w.history->acts.first().detail, name + " was started on the XY plane");
    SketchDrawLine(w, 40, 0, 40, 20);
    if (finished) {
      w.sketch().FinishSketch();
      QVERIFY(!w.sketch().SketchOpen());
      QVERIFY(!w.sketch().keptProfile.isEmpty());
    }
    QCOMPARE(w.history->UndoableCount(), 3);
    QVERIFY(w.history->Undo());
    QVERIFY(w.history->Undo());
    QCOMPARE(w.history->NextUndoTitle(), "Create " + name);
    QVERIFY(w.history->Undo());
    QVERIFY(!w.sketch().SketchOpen());
    QVERIFY(w.sketch().keptProfile.isEmpty());
    QVERIFY(w.sketch().keptEmptiedName.isEmpty());
    QCOMPARE(w.history->NextUndoTitle(), QString());
    QVERIFY(w.history->Redo());
    QVERIFY(w.sketch().SketchOpen());
    QCOMPARE(w.sketch().sketchPanel->WantedName(), name);
    QVERIFY(w.viewport->SketchNow().entities.empty());
    QVERIFY(w.history->Redo());
    QVERIFY(w.history->Redo());
    QCOMPARE(w.viewport->SketchNow().entities.size(), size_t(2));
    QCOMPARE(w.history->UndoableCount(), 3);
  }

  // A sketch left unfinished, cancelled or discarded, leaves the History as it was
  // before the sketch began: what was drawn in it, taken back or not, is no act to undo
  // or redo, and Edit > Undo takes back the act before it. Kept editing, it keeps them.
  void ASketchLeftUnfinishedTakesItsActs_data() {
    QTest::addColumn<QString>("answer");  // the button pressed in the box that asks
    QTest::addColumn<bool>("left");
    QTest::newRow("Cancel Sketch, Discard") << "sketch.cancel.discard" << true;
    QTest::newRow("Finish Sketch, Discard") << "sketch.finish.discard" << true;
    QTest::newRow("Cancel Sketch, Keep Editing") << "sketch.cancel.keep" << false;
  }
  void ASketchLeftUnfinishedTakesItsActs() {
    QFETCH(QString, answer);
    QFETCH(bool, left);
    MainWindow w;
    bool coloured = true;
    w.history->Did("Colour Bracket red", "the colour changed", [&coloured] { return !(coloured = false); },
                   [&coloured] { return coloured = true; });
    ActsSketch(w, "Bracket");
    SketchDrawLine(w, 0, 0, 10, 0);
    SketchDrawLine(w, 10, 0, 10, 5);
    w.bar().RefreshEditMenu();
    w.bar().undoAction->trigger();
    QCOMPARE(w.viewport->SketchNow().entities.size(), size_t(1));
    AnswerSketchBox(answer, nullptr);
    if (answer.startsWith("sketch.cancel")) {
      auto* cancel = w.findChild<QPushButton*>("SketchCornerCancel");
      QVERIFY(cancel);
      cancel->click();
    } else {
      w.sketch().FinishSketch();
    }
    QCOMPARE(w.sketch().SketchOpen(), !left);
    QStringList titles;
    for (const History::Act& act : std::as_const(w.history->acts)) titles << act.title;
    const QStringList drawn{"Create Bracket", "Line in Bracket", "Line in Bracket"};
    QCOMPARE(titles, QStringList{"Colour Bracket red"} + (left ? QStringList() : drawn));
    w.bar().RefreshEditMenu();
    QCOMPARE(w.bar().undoAction->text(), left ? QString("Undo Colour Bracket red") : QString("Undo Line in Bracket"));
    QCOMPARE(w.bar().redoAction->isEnabled(), !left);
    if (!left) return;
    w.bar().undoAction->trigger();
    QVERIFY(!coloured);
  }

  // The sketch becomes an act only with the first thing drawn in it, but the act keeps
  // the time the person started it, not that of the line.
  void TheSketchActKeepsTheTimeItWasStarted() {
    MainWindow w;
    const QDateTime before = QDateTime::currentDateTime();
    ActsSketch(w, "Bracket");
    const QDateTime started = QDateTime::currentDateTime();
    QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentDateTime() > started.addMSecs(1500), 60000);
    const QDateTime drawing = QDateTime::currentDateTime();
    SketchDrawLine(w, 0, 0, 40, 0);
    QCOMPARE(w.history->acts.size(), qsizetype(2));
    const History::Act& create = w.history->acts.at(0);
    QCOMPARE(create.title, QString("Create Bracket"));
    QVERIFY2(create.time >= before && create.time <= started, qPrintable(create.time.toString(Qt::ISODateWithMs)));
    QVERIFY(w.history->acts.at(1).time >= drawing);
  }

  // A sketch's acts go with its part: taken back once the part is closed, they leave the
  // sketch of the part opened next as it is.
  void ActsOfAClosedPartLeaveTheNextPartsSketchAlone() {
    QTemporaryDir folder;
    MainWindow w;
    QString why;
    for (const QString& part : {QStringLiteral("Bracket"), QStringLiteral("Plate")}) {
      w.partSession().OpenEmptySession(folder.path(), part);
      QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive, 60000);
      QVERIFY2(w.sketch().NewSketch("XY", why), qPrintable(why));
      SketchDrawLine(w, 0, 0, 40, 0);
      if (part == QLatin1String("Plate")) break;
      SketchDrawLine(w, 40, 0, 40, 20);
      w.sketch().CloseSketch();
      // The close waits for the sketch's solve on its way; the check is made again once closed.
      DocumentsFamily& docs = w.docs();
      QTRY_VERIFY2_WITH_TIMEOUT(docs.DocumentCount() == 1 || docs.CloseDocument(docs.CurrentDocument(), why, true),
                                qPrintable(why), 60000);
    }
    QCOMPARE(w.history->UndoableCount(), 5);
    QVERIFY(w.history->Undo());
    QVERIFY(w.viewport->SketchNow().entities.empty());
    // Plate's sketch, started after Bracket's acts, goes next.
    QCOMPARE(w.history->NextUndoTitle(), QString("Create Sketch1"));
    QVERIFY(w.history->Undo());
    QVERIFY(!w.sketch().SketchOpen());
    // Bracket's last line is still an act that counts, and puts nothing into Plate.
    QVERIFY2(w.history->NextUndoTitle().startsWith("Line in "), qPrintable(w.history->NextUndoTitle()));
    QVERIFY(w.history->Undo());
    QVERIFY(w.viewport->SketchNow().entities.empty());
    QVERIFY(w.history->Redo());
    QVERIFY(w.viewport->SketchNow().entities.empty());
  }

  // Undo of a face sketch keeps it on its face, and the session is sent it all again.
  void UndoKeepsAFaceSketchOnItsFace() {
    MainWindow w;
    ActsSketch(w, "Bracket");
    SketchFrame frame;
    frame.originMm = Vec3{1, 2, 3};
    w.viewport->StartSketchOnFace(frame, "face:Plane:400:0,0,20:0,0,1:-:6", "Sketch1");
    w.sketch().sketchBaseline = w.viewport->SketchNow();
    SketchDrawLine(w, 0, 0, 10, 0);
    w.sketch().sketchSessionIds = {1};
    SketchDrawLine(w, 10, 0, 10, 5);
    QVERIFY(w.history->Undo());
    const SketchDoc& doc = w.viewport->SketchNow();
    QVERIFY(doc.onFace);
    QCOMPARE(doc.frame, frame);
    QCOMPARE(doc.partSketchName, std::string("Sketch1"));
    QCOMPARE(doc.entities.size(), size_t(1));
    QVERIFY(w.sketch().sketchSessionIds.isEmpty());
  }

  // Closing the dock asks to finish; staying in the sketch brings the dock back.
  void ClosingTheDockAsksToFinish() {
    MainWindow w;
    ActsSketch(w, "Bracket");
    SketchDrawLine(w, 0, 0, 10, 0);
    QVERIFY(!w.sketch().sketchDock->isHidden());
    // The check runs once the event is over, so the answer is set up after it.
    SketchBoxSeen seen;
    w.sketch().sketchDock->hide();
    emit w.sketch().sketchDock->visibilityChanged(false);
    AnswerSketchBox("sketch.finish.cancel", &seen);
    QTRY_VERIFY(seen.seen);
    QTRY_VERIFY(!w.sketch().sketchDock->isHidden());
    QVERIFY(w.sketch().SketchOpen());
    // Kept closed once the sketch is left.
    w.sketch().sketchDock->hide();
    emit w.sketch().sketchDock->visibilityChanged(false);
    AnswerSketchBox("sketch.finish.discard", nullptr);
    QTRY_VERIFY(!w.sketch().SketchOpen());
    QVERIFY(w.sketch().sketchDock->isHidden());
  }

  // The panel's Pad and Pocket: a drawn plane sketch on a live part becomes the Extrude
  // dialog's profile; otherwise the face road answers, here with its refusal.
  void FeatureRequestOfThePanel() {
    MainWindow w;
    ActsSketch(w, "Bracket");
    SketchDrawLine(w, 0, 0, 10, 0);
    emit w.sketch().sketchPanel->FeatureAsked("pocket", 7);
    QCOMPARE(w.lastMessage, QStringLiteral("No sketch on a face. Open a sketch on a face first."));
    QVERIFY(w.sketch().SketchOpen());
    SketchFakePartSession(w);
    emit w.sketch().sketchPanel->FeatureAsked("pocket", 7);
    QVERIFY(!w.sketch().SketchOpen());
    QCOMPARE(w.sketch().keptProfileName, QStringLiteral("Bracket"));
    QCOMPARE(w.tasks().taskPanel->windowTitle(), QStringLiteral("Extrude"));
  }

  void CtrlReturnFinishes() {
    MainWindow w;
    w.show();
    ActsSketch(w, "Bracket");
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_Return, Qt::ControlModifier);
    QTRY_VERIFY(!w.sketch().SketchOpen());
  }
};

KESK_TEST(MainWindowSketchActsTest)
#include "MainWindowSketchActsTest.moc"
