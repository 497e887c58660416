#include "KeskTest.h"
#include "StandinBoxes.h"

#include "engine/EngineSession.h"
#include "forms/ExtrudeDialog.h"
#include "forms/FeatureForm.h"
#include "forms/KindForm.h"
#include "forms/TimelineStrip.h"
#include "common/ModelHand.h"
#include "window/part/HandChainFamily.h"
#include "window/MainWindow.h"
#include "window/documents/ExportFamily.h"
#include "window/part/NodesFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/part/StepsFamily.h"
#include "window/part/TasksFamily.h"
#include "window/part/TimelineFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDockWidget>
#include <QLabel>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

class TimelineEnv {
 public:
  TimelineEnv(const char* name, const QByteArray& value) : name(name) { qputenv(name, value); }
  ~TimelineEnv() { qunsetenv(name); }
  TimelineEnv(const TimelineEnv&) = delete;
  TimelineEnv& operator=(const TimelineEnv&) = delete;

 private:
  const char* name;
};

// Three steps: Box1 on the main chain, Cylinder1 off it, Fuse1 on it.
const QJsonObject kTimelineBox{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}};
const QJsonObject kTimelineSpec{
    {"name", "bracket"},
    {"solid", QJsonObject{{"kind", "fuse"},
                          {"a", kTimelineBox},
                          {"b", QJsonObject{{"kind", "cylinder"}, {"radiusMm", 3}, {"heightMm", 12}}}}}};

// The specs of the part.load requests the stand-in took, in order.
QList<QJsonObject> TimelineLoads(const QString& log) {
  QList<QJsonObject> loads;
  QFile file(log);
  if (!file.open(QIODevice::ReadOnly)) return loads;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QJsonObject request = QJsonDocument::fromJson(line).object();
    if (request.value("op").toString() == "part.load") loads << request.value("spec").toObject();
  }
  return loads;
}

struct TimelinePart {
  QTemporaryDir folder;
  QString log = folder.filePath("requests.log");
  TimelineEnv logged{"KESK_STANDIN_LOG", log.toUtf8()};
  MainWindow window;

  bool Open(const QJsonObject& spec = kTimelineSpec) {
    const QString path = folder.filePath("bracket.cadspec.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(QJsonDocument(spec).toJson());
    file.close();
    QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
    window.partSession().HandmakePart(path);
    // The part is in hand once the session handed its spec back; a loaded machine under
    // the sanitizers takes its time starting the engine for it.
    return loaded.wait(60000) && window.session && window.session->alive &&
           QTest::qWaitFor([&] { return window.partInHand.spec.value("solid") == spec.value("solid"); }, 60000);
  }
  // Waits until the stand-in took one more load and the window holds its spec again.
  bool Rolled(int loadsBefore, const QJsonObject& solid) {
    return QTest::qWaitFor([&] { return TimelineLoads(log).size() == loadsBefore + 1; }, 60000) &&
           QTest::qWaitFor([&] { return window.partInHand.spec.value("solid").toObject() == solid; }, 60000);
  }
};

// A pad of a circle drawn on XY, with its sketch in the node.
const QJsonObject kTimelinePad{
    {"kind", "pad"},
    {"heightMm", 4},
    {"sketch", QJsonObject{{"plane", "XY"},
                           {"entities", QJsonArray{QJsonObject{{"id", 1},
                                                               {"kind", "circle"},
                                                               {"centreMm", QJsonArray{5, 5}},
                                                               {"radiusMm", 3}}}}}}};

}  // namespace

class MainWindowTimelineTest : public QObject {
  Q_OBJECT

 private slots:
  // The strip sits under the viewport and shows the part's steps, all built.
  void StripShowsThePartInHand() {
    TimelinePart part;
    QVERIFY(part.window.timeline().strip);
    QVERIFY(!part.window.timeline().strip->isVisibleTo(&part.window));
    QVERIFY(part.Open());
    part.window.timeline().NoteTimeline();
    TimelineStrip* strip = part.window.timeline().strip;
    QCOMPARE(strip->StepCount(), 3);
    QCOMPARE(strip->Marker(), 3);
    QCOMPARE(strip->Step(1).label, QString("Cylinder1"));
    QCOMPARE(part.window.workspacesSide().CurrentWorkspace() == "Model", strip->isVisibleTo(&part.window));

    // A kept profile is one more step, built, with no address.
    part.window.sketch().keptProfileName = "Sketch7";
    part.window.timeline().NoteTimeline();
    QCOMPARE(strip->StepCount(), 4);
    QCOMPARE(strip->Marker(), 4);
    QCOMPARE(strip->Step(3).label, QString("Sketch7"));
    QCOMPARE(strip->Step(3).address, QString());
    QString why;
    QVERIFY(!part.window.timeline().EditTimelineStep(3, why));
    QCOMPARE(why, QString("Feature  not found."));

    // With the session gone the strip hides.
    part.window.session->Stop();
    QTRY_VERIFY(!part.window.session || !part.window.session->alive);
    part.window.timeline().NoteTimeline();
    QVERIFY(!strip->isVisibleTo(&part.window));
  }

  // The model's hand points at the centre of a step by its index; anything else is
  // refused with the steps it could have named.
  void HandPointsAtAStep_data() {
    QTest::addColumn<int>("steps");
    QTest::addColumn<QJsonArray>("args");
    QTest::addColumn<QPointF>("point");  // (-1, -1) when refused
    const QPointF refused(-1, -1);
    // Steps stand every 30 pixels from 14, each 30 wide and, on a strip 34 high, 28 tall.
    QTest::newRow("first") << 3 << QJsonArray{0} << QPointF(29, 17);
    QTest::newRow("last") << 3 << QJsonArray{2} << QPointF(89, 17);
    QTest::newRow("a whole number written with a point") << 3 << QJsonArray{1.0} << QPointF(59, 17);
    QTest::newRow("no argument") << 3 << QJsonArray{} << refused;
    QTest::newRow("two arguments") << 3 << QJsonArray{0, 1} << refused;
    QTest::newRow("a fraction") << 3 << QJsonArray{1.5} << refused;
    QTest::newRow("a text") << 3 << QJsonArray{"1"} << refused;
    QTest::newRow("below the first") << 3 << QJsonArray{-1} << refused;
    QTest::newRow("the number of steps") << 3 << QJsonArray{3} << refused;
    QTest::newRow("far past the end") << 3 << QJsonArray{1e12} << refused;
    QTest::newRow("an empty strip") << 0 << QJsonArray{0} << refused;
  }
  void HandPointsAtAStep() {
    QFETCH(int, steps);
    QFETCH(QJsonArray, args);
    QFETCH(QPointF, point);
    MainWindow window;
    TimelineStrip* strip = window.timeline().strip;
    QVERIFY(strip);
    strip->resize(400, 34);
    QList<TimelineStep> given(steps);
    strip->SetSteps(given, steps);
    const HandPointer pointer = ModelHand::Pointers().value(strip);
    QCOMPARE(pointer.names, QStringList{"step"});
    QVERIFY(pointer.point);
    QPointF found(-1, -1);
    QString why;
    const bool located = pointer.point("step", args, found, why);
    QCOMPARE(found, point);
    QCOMPARE(located, point != QPointF(-1, -1));
    QCOMPARE(why, located ? QString() : QString("needs  a step as [index], 0 to %1").arg(steps - 1));
  }

  // The strip shows while a live part is modelled in the Model workspace; another
  // workspace, an open sketch and an ended session hide it until the next refresh.
  void StripShowsOnlyWhileModelling() {
    TimelinePart part;
    MainWindow& window = part.window;
    QVERIFY(part.Open());
    QVERIFY(window.workspacesSide().workspaces);
    window.workspacesSide().workspaces->SwitchTo("Model");
    QCOMPARE(window.workspacesSide().CurrentWorkspace(), QString("Model"));
    TimelineStrip* strip = window.timeline().strip;
    QTRY_VERIFY(strip->isVisibleTo(&window));

    QString other;
    for (const QString& name : window.workspacesSide().workspaces->Names())
      if (name != "Model") other = name;
    QVERIFY(!other.isEmpty());
    window.workspacesSide().workspaces->SwitchTo(other);
    QTRY_VERIFY(!strip->isVisibleTo(&window));
    window.workspacesSide().workspaces->SwitchTo("Model");
    QTRY_VERIFY(strip->isVisibleTo(&window));

    QString why;
    QVERIFY2(window.sketch().NewSketch("XY", why), qPrintable(why));
    QVERIFY(window.sketch().SketchOpen());
    QVERIFY(!strip->isVisibleTo(&window));
    window.sketch().CloseSketch();
    QVERIFY(!window.sketch().SketchOpen());
    QVERIFY(strip->isVisibleTo(&window));

    window.session->Stop();
    QTRY_VERIFY(!window.session || !window.session->alive);
    window.timeline().NoteTimeline();
    QVERIFY(!strip->isVisibleTo(&window));
  }

  void RollRefusals_data() {
    QTest::addColumn<int>("count");
    QTest::newRow("before the first step") << 0;
    QTest::newRow("below zero") << -2;
  }
  void RollRefusals() {
    QFETCH(int, count);
    TimelinePart part;
    QString why;
    QVERIFY(!part.window.timeline().RollTimelineTo(1, why));
    QCOMPARE(why, QString("No editable part. Open a part or create a body."));
    QVERIFY(!part.window.timeline().rollPending);
    QVERIFY(part.Open());
    const int loads = int(TimelineLoads(part.log).size());
    QVERIFY(!part.window.timeline().RollTimelineTo(count, why));
    QCOMPARE(why, QString("A part keeps its first step; roll back to it, not before it."));
    QVERIFY(!part.window.timeline().roll.rolledBack);
    QVERIFY(part.window.timeline().rollPending);
    QCOMPARE(int(TimelineLoads(part.log).size()), loads);
  }

  // A part of one step only rolls forward, sending the whole part again; a part whose
  // first step is a sketch has no main-chain step to stop at before its second.
  void RollOnAPartOfFewSteps_data() {
    QTest::addColumn<QJsonObject>("solid");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("refused");  // empty when the whole part is sent again
    const QString first = "A part keeps its first step; roll back to it, not before it.";
    QTest::newRow("one step, to nothing") << kTimelineBox << 0 << first;
    QTest::newRow("one step, roll back to it") << kTimelineBox << 1 << "";
    QTest::newRow("after a first sketch") << kTimelinePad << 1 << first;
  }
  void RollOnAPartOfFewSteps() {
    QFETCH(QJsonObject, solid);
    QFETCH(int, count);
    QFETCH(QString, refused);
    TimelinePart part;
    const QJsonObject spec{{"name", "bracket"}, {"solid", solid}};
    QVERIFY(part.Open(spec));
    const int loads = int(TimelineLoads(part.log).size());
    QString why;
    QCOMPARE(part.window.timeline().RollTimelineTo(count, why), refused.isEmpty());
    QCOMPARE(why, refused);
    QVERIFY(!part.window.timeline().roll.rolledBack);
    if (refused.isEmpty()) {
      QCOMPARE(part.window.steps().handStepTitle, QString("Roll Forward"));
      QVERIFY(part.Rolled(loads, solid));
      QCOMPARE(TimelineLoads(part.log).last(), spec);
    } else {
      QCOMPARE(int(TimelineLoads(part.log).size()), loads);
    }
  }

  // A pad opens the Extrude dialog, its profile named by the sketch step before it;
  // every other step, a sketch or a pocket included, opens the form of its own kind.
  void EditOpensTheStepsOwnEditor_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("profile");  // the Extrude dialog's profile; empty for a form
    // Extrude1 (its sketch a file), Sketch1, Extrude2, Fuse1, Sketch2, Extruded Cut1.
    QTest::newRow("a pad first, with no sketch step") << 0 << "Edit Extrude" << "Sketch";
    QTest::newRow("a pad after its sketch") << 2 << "Edit Extrude" << "Sketch1";
    QTest::newRow("a sketch step") << 1 << "Edit " << "";
    QTest::newRow("a pocket") << 5 << "Edit Extruded Cut" << "";
  }
  void EditOpensTheStepsOwnEditor() {
    // Pins the placeholder box's exact record, which this test is about.
    const StandinBoxes boxes;
    QFETCH(int, index);
    QFETCH(QString, title);
    QFETCH(QString, profile);
    const QJsonObject first{{"kind", "pad"}, {"sketch", "Sketch9.sketch.json"}, {"heightMm", 5}};
    const QJsonObject pocket{{"kind", "pocket"},
                             {"depthMm", 2},
                             {"sketch", kTimelinePad.value("sketch")},
                             {"of", QJsonObject{{"kind", "fuse"}, {"a", first}, {"b", kTimelinePad}}}};
    TimelinePart part;
    QVERIFY(part.Open(QJsonObject{{"name", "bracket"}, {"solid", pocket}}));
    MainWindow& window = part.window;
    window.timeline().NoteTimeline();
    QCOMPARE(window.timeline().strip->StepCount(), 6);
    QString why;
    QTRY_VERIFY_WITH_TIMEOUT(window.tasks().KindsReadFor(why, {}), 60000);
    QVERIFY2(window.timeline().EditTimelineStep(index, why), qPrintable(why));
    QVERIFY(window.tasks().taskPanel);
    QCOMPARE(window.tasks().taskPanel->windowTitle(), title);
    auto* extrude = qobject_cast<ExtrudeDialog*>(window.tasks().taskPanel->widget());
    if (profile.isEmpty()) {
      QVERIFY(!extrude);
      QVERIFY(qobject_cast<FeatureForm*>(window.tasks().taskPanel->widget()));
    } else {
      QVERIFY(extrude);
      QCOMPARE(extrude->profileLabel->text(), profile);
    }
  }

  // A count after a side-branch step falls back to the main-chain step before it; a
  // count past the end builds the whole part.
  void RollsToTheNearestMainChainStep_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("back");
    QTest::newRow("after the first step") << 1 << true;
    QTest::newRow("after the second operand") << 2 << true;
    QTest::newRow("to the end") << 3 << false;
    QTest::newRow("past the end") << 9 << false;
  }
  void RollsToTheNearestMainChainStep() {
    QFETCH(int, count);
    QFETCH(bool, back);
    TimelinePart part;
    QVERIFY(part.Open());
    const int loads = int(TimelineLoads(part.log).size());
    QString why;
    QVERIFY2(part.window.timeline().RollTimelineTo(count, why), qPrintable(why));
    // The roll is in force once the session took the part it gave.
    const QJsonObject solid = back ? kTimelineBox : kTimelineSpec.value("solid").toObject();
    QVERIFY(part.Rolled(loads, solid));
    QCOMPARE(part.window.timeline().roll.rolledBack, back);
    QCOMPARE(part.window.timeline().roll.address, QString(back ? "solid.a" : ""));
    QCOMPARE(part.window.timeline().roll.whole, back ? kTimelineSpec : QJsonObject());
    if (back) QCOMPARE(part.window.timeline().roll.kept, 1);
    QCOMPARE(TimelineLoads(part.log).last().value("name").toString(), QString("bracket"));

    // The strip still shows every step, the marker after the last built one.
    TimelineStrip* strip = part.window.timeline().strip;
    QTRY_COMPARE(strip->StepCount(), 3);
    QCOMPARE(strip->Marker(), back ? 1 : 3);
    if (back) {
      QVERIFY(strip->WhatItSays().join('\n').contains("rolled back"));
      QString refused;
      QVERIFY(!part.window.timeline().EditTimelineStep(1, refused));
      QCOMPARE(refused, QString("That step is rolled back; move the marker past it to edit it."));
      QVERIFY(!part.window.timeline().DeleteTimelineStep(0, refused));
      QCOMPARE(refused, QString("Roll the part forward first; a step is deleted from the whole history."));
    }
  }

  // An edit of the rolled-back solid is carried into the whole part on the way forward.
  void RollForwardCarriesTheEditMadeWhileRolledBack() {
    TimelinePart part;
    QVERIFY(part.Open());
    QString why;
    QVERIFY(part.window.timeline().RollTimelineTo(1, why));
    QVERIFY(part.Rolled(int(TimelineLoads(part.log).size()) - 1, kTimelineBox));
    QJsonObject edited = kTimelineBox;
    edited.insert("sizeMm", QJsonArray{40, 10, 5});
    part.window.partInHand.spec.insert("solid", edited);

    const int loads = int(TimelineLoads(part.log).size());
    QVERIFY(part.window.timeline().RollTimelineTo(3, why));
    QJsonObject solid = kTimelineSpec.value("solid").toObject();
    solid.insert("a", edited);
    QVERIFY(part.Rolled(loads, solid));
    QVERIFY(!part.window.timeline().roll.rolledBack);
  }

  // While rolled back, the steps before the marker are found in the rolled-back spec.
  void EditWhileRolledBackFindsTheStepInTheRolledSpec() {
    // Pins the placeholder box's exact record, which this test is about.
    const StandinBoxes boxes;
    QJsonObject spec = kTimelineSpec;
    spec.insert("solid", QJsonObject{{"kind", "fillet"}, {"radiusMm", 1}, {"of", kTimelineSpec.value("solid")}});
    TimelinePart part;
    QVERIFY(part.Open(spec));
    QString why;
    // Box1, Cylinder1, Fuse1, Fillet1: back to Fuse1 at solid.of.
    QVERIFY(part.window.timeline().RollTimelineTo(3, why));
    QVERIFY(part.Rolled(int(TimelineLoads(part.log).size()) - 1, kTimelineSpec.value("solid").toObject()));
    QCOMPARE(part.window.timeline().roll.address, QString("solid.of"));
    part.window.timeline().NoteTimeline();
    QCOMPARE(part.window.timeline().strip->Marker(), 3);
    // Editing solid.of.b there opens its form; a bad index does nothing and says nothing.
    why.clear();
    QVERIFY(!part.window.timeline().EditTimelineStep(7, why));
    QVERIFY(!part.window.timeline().EditTimelineStep(-1, why));
    QCOMPARE(why, QString());
  }

  // Rename and Suppress are offered but disabled, saying why; the others are live.
  void StepMenuEntries() {
    TimelinePart part;
    QVERIFY(part.Open());
    part.window.timeline().NoteTimeline();
    MainWindow* window = &part.window;
    const auto menusNow = [window] {
      const QList<QMenu*> found = window->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
      return QSet<QMenu*>(found.begin(), found.end());
    };
    const QSet<QMenu*> before = menusNow();
    part.window.timeline().ShowTimelineMenu(-1, QPoint(10, 10));
    QCOMPARE(menusNow(), before);
    part.window.timeline().ShowTimelineMenu(1, QPoint(10, 10));
    const QList<QMenu*> menus = (menusNow() - before).values();
    QCOMPARE(menus.size(), 1);
    QStringList entries;
    for (QAction* action : menus.first()->actions()) {
      if (action->isSeparator()) {
        entries << "-";
        continue;
      }
      entries << QStringLiteral("%1|%2|%3|%4")
                     .arg(action->text(), action->property("handId").toString(),
                          action->isEnabled() ? "on" : "off", action->toolTip() == action->text() ? "" : action->toolTip());
    }
    QCOMPARE(entries,
             (QStringList{"Edit|timeline.edit|on|", "Rename|timeline.rename|off|Not available: the engine keeps no name on a feature yet.",
                          "Suppress|timeline.suppress|off|Not available: the engine has no suppressed feature yet.",
                          "Delete|timeline.delete|on|", "-", "Roll Back To Here|timeline.roll-back|on|"}));
    menus.first()->close();
  }

  // The step's form edits its own node in place; while rolled back the step is found
  // in the rolled-back spec, where its address is shorter.
  void EditingAStepLoadsTheMergedNode_data() {
    QTest::addColumn<int>("rollTo");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("address");
    QTest::newRow("second operand") << 3 << 1 << "Edit Cylinder" << "radiusMm" << "b";
    QTest::newRow("rolled back to the box") << 1 << 0 << "Edit Box" << "sizeMm" << "";
  }
  void EditingAStepLoadsTheMergedNode() {
    QFETCH(int, rollTo);
    QFETCH(int, index);
    QFETCH(QString, title);
    QFETCH(QString, field);
    QFETCH(QString, address);
    TimelinePart part;
    QVERIFY(part.Open());
    QString why;
    if (rollTo < 3) {
      QVERIFY(part.window.timeline().RollTimelineTo(rollTo, why));
      QVERIFY(part.Rolled(int(TimelineLoads(part.log).size()) - 1, kTimelineBox));
    }
    part.window.timeline().NoteTimeline();
    QTRY_VERIFY_WITH_TIMEOUT(part.window.tasks().KindsReadFor(why, {}), 60000);
    QVERIFY2(part.window.timeline().EditTimelineStep(index, why), qPrintable(why));
    FeatureForm* form = nullptr;
    for (FeatureForm* found : part.window.findChildren<FeatureForm*>())
      if (found->windowTitle() == title) form = found;
    QVERIFY(form);
    QVERIFY(form->Form());
    const QJsonObject held = part.window.partInHand.spec;
    QJsonObject node = address.isEmpty() ? held.value("solid").toObject()
                                         : held.value("solid").toObject().value(address).toObject();
    // The form starts from the node's own values.
    QCOMPARE(form->Node(why).value(field), node.value(field));
    const QString changed = field == "sizeMm" ? "40, 10, 5" : "5";
    QVERIFY2(form->Form()->Set(field, changed, why), qPrintable(why));
    node.insert(field, field == "sizeMm" ? QJsonValue(QJsonArray{40, 10, 5}) : QJsonValue(5));
    QJsonObject solid = held.value("solid").toObject();
    if (address.isEmpty())
      solid = node;
    else
      solid.insert(address, node);

    const int loads = int(TimelineLoads(part.log).size());
    form->accept();
    QVERIFY(part.Rolled(loads, solid));
    // An edit made while rolled back stays rolled back.
    QCOMPARE(part.window.timeline().roll.rolledBack, rollTo < 3);
  }

  // An edit made while the part is rolled back, through the part's fields or the step's
  // own form, goes into the spec file at its step, the later steps kept, and nothing is
  // built of the rolled-back part; rolling forward builds the whole part as the item's
  // revision.
  void AnEditWhileRolledBackKeepsTheLaterSteps_data() {
    QTest::addColumn<bool>("byForm");
    QTest::newRow("a field of the part") << false;
    QTest::newRow("the step's form") << true;
  }
  void AnEditWhileRolledBackKeepsTheLaterSteps() {
    QFETCH(bool, byForm);
    TimelinePart part;
    QVERIFY(part.Open());
    MainWindow& window = part.window;
    const QString file = part.folder.filePath("bracket.cadspec.json");
    const auto onDisk = [&file] {
      QFile read(file);
      return read.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(read.readAll()).object() : QJsonObject();
    };
    const auto revisions = [&window] {
      const ProjectItem* item = window.project().workingSet.Find("part:bracket");
      return item ? item->revisions : QList<PartRevision>();
    };
    QString why;
    QVERIFY(window.timeline().RollTimelineTo(1, why));
    QVERIFY(part.Rolled(int(TimelineLoads(part.log).size()) - 1, kTimelineBox));
    if (byForm) {
      window.timeline().NoteTimeline();
      QTRY_VERIFY_WITH_TIMEOUT(window.tasks().KindsReadFor(why, {}), 60000);
      QVERIFY2(window.timeline().EditTimelineStep(0, why), qPrintable(why));
      FeatureForm* form = window.findChild<FeatureForm*>();
      QVERIFY(form && form->Form());
      QVERIFY2(form->Form()->Set("sizeMm", "40, 10, 5", why), qPrintable(why));
      form->accept();
    } else {
      QVERIFY2(window.nodes().SetPartField("solid.sizeMm", "40, 10, 5", why), qPrintable(why));
    }

    QJsonObject edited = kTimelineBox;
    edited.insert("sizeMm", QJsonArray{40, 10, 5});
    QJsonObject whole = kTimelineSpec;
    QJsonObject solid = whole.value("solid").toObject();
    solid.insert("a", edited);
    whole.insert("solid", solid);
    QTRY_COMPARE_WITH_TIMEOUT(onDisk(), whole, 60000);
    QVERIFY(window.timeline().roll.rolledBack);
    QVERIFY(!window.partInHand.committing);
    QVERIFY(revisions().isEmpty());
    // Saving the project now finds the part written.
    QVERIFY(!window.HandUnwritten());

    QVERIFY(window.timeline().RollTimelineTo(3, why));
    QTRY_COMPARE_WITH_TIMEOUT(revisions().size(), 1, 60000);
    const PartRevision revision = revisions().first();
    QCOMPARE(
        revision.specSha256,
        QString::fromLatin1(
            QCryptographicHash::hash(HandChainFamily::SpecBytes(whole), QCryptographicHash::Sha256).toHex()));
    QVERIFY2(revision.what.contains("sizeMm 20, 10, 5 -> 40, 10, 5"), qPrintable(revision.what));
    QCOMPARE(onDisk(), whole);
    QCOMPARE(window.partInHand.spec, whole);
  }

  // An export asked while rolled back would build only the steps up to the marker: it
  // is refused, saying why, and the file keeps every step.
  void AnExportWhileRolledBackBuildsNothing() {
    TimelinePart part;
    QVERIFY(part.Open());
    MainWindow& window = part.window;
    QString why;
    QVERIFY(window.timeline().RollTimelineTo(1, why));
    QVERIFY(part.Rolled(int(TimelineLoads(part.log).size()) - 1, kTimelineBox));
    QTRY_VERIFY_WITH_TIMEOUT(window.session->waiting.isEmpty(), 60000);
    QStringList handed;
    window.exporter().ExportHandPart([&handed](const QString& step) { handed << step; });
    QCOMPARE(window.lastMessage, QString("bracket is rolled back; roll the timeline forward to build the whole part"));
    QVERIFY(!window.partInHand.committing);
    QVERIFY(window.session->waiting.isEmpty());
    QVERIFY(handed.isEmpty());
    QVERIFY(!window.project().workingSet.Find("part:bracket"));
    QFile file(part.folder.filePath("bracket.cadspec.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(file.readAll()).object(), kTimelineSpec);
  }

  // Rolling forward while the rolled-back part is still being read back: the reading's
  // late answers meet the part rolled forward, and the file keeps every step.
  void ARollWhileTheLastIsReadBackKeepsTheFile() {
    TimelinePart part;
    QVERIFY(part.Open());
    MainWindow& window = part.window;
    QString why;
    QVERIFY(window.timeline().RollTimelineTo(1, why));
    QVERIFY(part.Rolled(int(TimelineLoads(part.log).size()) - 1, kTimelineBox));
    QVERIFY(!window.session->waiting.isEmpty());
    QVERIFY(window.timeline().RollTimelineTo(3, why));
    QVERIFY(part.Rolled(int(TimelineLoads(part.log).size()) - 1, kTimelineSpec.value("solid").toObject()));
    QTRY_VERIFY_WITH_TIMEOUT(window.session->waiting.isEmpty(), 60000);
    QVERIFY(!window.timeline().roll.rolledBack);
    QVERIFY(!window.project().workingSet.Find("part:bracket"));
    QFile file(part.folder.filePath("bracket.cadspec.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(file.readAll()).object(), kTimelineSpec);
  }

  // A roll the part session refuses changes nothing: the part and the strip stay where
  // they were, every later step kept, and the refusal is said.
  void ARefusedRollLeavesTheTimelineAsItWas_data() {
    QTest::addColumn<bool>("forward");
    QTest::newRow("rolling back") << false;
    QTest::newRow("rolling forward") << true;
  }
  void ARefusedRollLeavesTheTimelineAsItWas() {
    QFETCH(bool, forward);
    // The part opens with the first load; a roll back is the second, forward the third.
    TimelineEnv refused("KESK_STANDIN_REFUSE_AT", forward ? "part.load #3" : "part.load #2");
    TimelinePart part;
    QVERIFY(part.Open());
    MainWindow& window = part.window;
    QString why;
    if (forward) {
      QVERIFY(window.timeline().RollTimelineTo(1, why));
      QVERIFY(part.Rolled(int(TimelineLoads(part.log).size()) - 1, kTimelineBox));
    }
    // The chain that read the part back has ended, and says nothing more.
    QTRY_VERIFY_WITH_TIMEOUT(window.session->waiting.isEmpty(), 60000);
    const TimelineFamily::RollState before = window.timeline().roll;
    const QJsonObject held = window.partInHand.spec;
    window.timeline().NoteTimeline();
    const int marker = window.timeline().strip->Marker();
    const int loads = int(TimelineLoads(part.log).size());
    QVERIFY2(window.timeline().RollTimelineTo(forward ? 3 : 1, why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(window.lastMessage, QString("part.load is switched off for this test"), 60000);
    QCOMPARE(int(TimelineLoads(part.log).size()), loads + 1);
    QCOMPARE(window.timeline().roll.rolledBack, before.rolledBack);
    QCOMPARE(window.timeline().roll.whole, before.whole);
    QCOMPARE(window.timeline().roll.kept, before.kept);
    QCOMPARE(window.timeline().roll.address, before.address);
    QTRY_COMPARE_WITH_TIMEOUT(window.partInHand.spec, held, 60000);
    QCOMPARE(window.timeline().strip->StepCount(), 3);
    QCOMPARE(window.timeline().strip->Marker(), marker);
    QCOMPARE(window.steps().handStepTitle, QString());

    // The roll asked again starts from the part as it still is.
    QVERIFY(window.timeline().RollTimelineTo(forward ? 3 : 1, why));
    QVERIFY(part.Rolled(loads + 1, forward ? kTimelineSpec.value("solid").toObject() : kTimelineBox));
    const QJsonObject sent = forward ? kTimelineSpec : QJsonObject{{"name", "bracket"}, {"solid", kTimelineBox}};
    QCOMPARE(TimelineLoads(part.log).last(), sent);
  }

  // Undoing a roll puts the marker back where it stood; redoing puts it where the roll
  // left it.
  void UndoAndRedoOfARollCarryTheMarker() {
    TimelinePart part;
    QVERIFY(part.Open());
    MainWindow& window = part.window;
    window.timeline().NoteTimeline();
    window.timeline().rollBefore = TimelineFamily::RollState{};
    window.timeline().rollPending = true;
    window.timeline().roll = TimelineFamily::RollState{true, kTimelineSpec, 1, "solid.a"};
    window.steps().handStepTitle = "Roll Back to Box1";
    // The roll's load moves the session's history to 2 of 2, and its answer makes the step.
    QJsonObject rolled = kTimelineSpec;
    rolled.insert("solid", kTimelineBox);
    bool loaded = false;
    window.session->Ask(QJsonObject{{"op", "part.load"}, {"spec", rolled}},
                        [&loaded](const EngineSession::Answer& answer) { loaded = answer.done; });
    QTRY_VERIFY_WITH_TIMEOUT(loaded, 60000);
    window.partInHand.historyAt = 2;
    window.partInHand.historyOf = 2;
    window.steps().NoteHandStep(1, 1, 2, 2);
    QVERIFY(!window.timeline().rollPending);
    QString why;
    QVERIFY2(window.steps().UndoUserStep(why), qPrintable(why));
    QVERIFY(!window.timeline().roll.rolledBack);
    QCOMPARE(window.timeline().roll.address, QString());
    // The strip follows once the session hands the part back.
    QTRY_COMPARE_WITH_TIMEOUT(window.timeline().strip->Marker(), 3, 60000);
    QVERIFY2(window.steps().RedoUserStep(why), qPrintable(why));
    QVERIFY(window.timeline().roll.rolledBack);
    QCOMPARE(window.timeline().roll.address, QString("solid.a"));
    QCOMPARE(window.timeline().roll.kept, 1);
    QCOMPARE(window.timeline().strip->Marker(), 1);
  }
};

KESK_TEST(MainWindowTimelineTest)
#include "MainWindowTimelineTest.moc"
