// The feature timeline under the viewport: what the strip is given, rolling the part
// back and forward through the part session, the step menu, and editing a step in
// the form it was made with.
#include "window/part/TimelineFamily.h"

#include "common/HandId.h"
#include "engine/EngineSession.h"
#include "forms/FeatureForm.h"
#include "forms/KindForm.h"
#include "forms/TimelineStrip.h"
#include "common/ModelHand.h"
#include "project/SpecNames.h"
#include "window/part/TasksFamily.h"
#include "window/MainWindowPartHistory.h"
#include "window/PartOnSession.h"
#include "partfacts/PartSession.h"
#include "window/modelling/SketchFamily.h"
#include "window/part/TimelineContext.h"

#include <QAction>
#include <QJsonArray>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Given for each roll that would leave no step built: a count of zero or less, an empty history,
// or no main-line step at or before the count.
const QString kTimelineFirstStep = QStringLiteral("A part keeps its first step; roll back to it, not before it.");

}  // namespace

// Turns a JSON value into the text a form row takes. Numbers keep up to 12 significant digits, so
// a stored 0.30000000000000004 reads 0.3. Null, objects and empty arrays give an empty string,
// which EditTimelineStep takes as nothing to set.
QString Plain(const QJsonValue& value) {
  if (value.isDouble()) return QString::number(value.toDouble(), 'g', 12);
  if (value.isString()) return value.toString();
  if (value.isBool()) return value.toBool() ? QStringLiteral("yes") : QStringLiteral("no");
  if (value.isArray()) {
    QStringList parts;
    for (const QJsonValue& element : value.toArray()) {
      // One element that is neither number nor string empties the whole text, so a row never gets
      // part of a list: [10, 20.5] gives "10, 20.5", but [10, true] gives nothing.
      if (!element.isDouble() && !element.isString()) return QString();
      parts << Plain(element);
    }
    return parts.join(QStringLiteral(", "));
  }
  return QString();
}

// The context is held by reference and used by callbacks long after construction, so it must
// outlive the family.
TimelineFamily::TimelineFamily(TimelineContext& window) : window(window) {}

// Makes the strip, names it for the hand and wires its signals. It starts hidden, and NoteTimeline
// decides when it shows. A second call would make a second strip and point the member at that one.
void TimelineFamily::BuildTimeline(QVBoxLayout* layout) {
  TimelineStrip* timeline = new TimelineStrip(&window.Host());
  strip = timeline;
  HandId(timeline, QStringLiteral("timeline"));
  // The hand points at a step by its place in the strip.
  HandPointerOn(timeline, HandPointer{[strip = QPointer<TimelineStrip>(timeline)](const QString&, const QJsonArray& value,
                                                                                 QPointF& point, QString& reason) {
                                        const int steps = strip ? strip->StepCount() : 0;
                                        // Anything but a single number becomes -1, which the range
                                        // test below refuses.
                                        const double index = value.size() == 1 ? value.at(0).toDouble(-1) : -1;
                                        // The range is tested before the cast to int, and the last
                                        // comparison refuses fractions: [1.5] is turned down
                                        // rather than read as step 1. With the strip gone the hand
                                        // gets a reason instead of a dead pointer.
                                        if (!strip || index < 0 || index >= steps || index != double(int(index))) {
                                          reason = QStringLiteral("needs  a step as [index], 0 to %1")
                                                       .arg(QString::number(steps - 1));
                                          return false;
                                        }
                                        const QRect rect = strip->StepRect(int(index));
                                        point = QPointF(rect.left() + rect.width() / 2.0, rect.top() + rect.height() / 2.0);
                                        return true;
                                      },
                                      QStringList{QStringLiteral("step")}, {}});
  if (layout) layout->addWidget(timeline, 0);
  timeline->hide();
  connect(timeline, &TimelineStrip::RollWanted, this, [this](int count) {
    QString reason;
    // A false return covers only refusals known at once; a load the session refuses later is
    // reported by the roll's own callback.
    if (!RollTimelineTo(count, reason)) window.SayRefused(QStringLiteral("Rolling back"), reason);
  });
  connect(timeline, &TimelineStrip::EditWanted, this, [this](int index) {
    QString reason;
    if (!EditTimelineStep(index, reason)) window.SayRefused(QStringLiteral("Editing a step"), reason);
  });
  connect(timeline, &TimelineStrip::MenuWanted, this, &TimelineFamily::ShowTimelineMenu);
}

// Redraws the strip from the state held now, so it has to be called after a change to the part,
// the roll, the workspace or the sketch. While rolled back the steps come from the whole spec,
// since the held one lacks the steps after the marker.
void TimelineFamily::NoteTimeline() {
  if (!strip) return;
  QList<TimelineStep> steps = HistoryOf(roll.rolledBack ? roll.whole : window.PartInHand().spec);
  // A first body's preview loads the kept profile into the part: its sketch step is
  // then the part's own, and the profile is not shown a second time.
  const QString keptProfileName = window.sketch().keptProfileName;
  if (!keptProfileName.isEmpty() && !window.KeptProfileInHand()) {
    TimelineStep profile;
    profile.kind = QStringLiteral("sketch");
    profile.label = keptProfileName;
    profile.note = QStringLiteral("Finished; Extrude takes its profile");
    profile.icon = SketchStepGlyph();
    steps << profile;
  }
  // The marker stands after the built steps: five steps rolled back to the third give 3. With no
  // roll it stands at the end, behind the kept profile's step too.
  strip->SetSteps(steps, roll.rolledBack ? roll.kept : int(steps.size()));
  const EngineSession* session = window.Session();
  strip->setVisible(session && session->alive && window.CurrentWorkspace() == QLatin1String("Model") &&
                    !window.sketch().SketchOpen());
}

QJsonObject TimelineFamily::WholeSpecInHand() const {
  const QJsonObject& held = window.PartInHand().spec;
  if (!roll.rolledBack || held.isEmpty()) return held;
  QJsonObject whole = held;
  // Only the solid is put together from both specs; the other top-level fields are those of the
  // held spec. If the roll's address is "solid.of", the held solid goes in there and what wraps it
  // in the whole spec stays.
  whole.insert(QStringLiteral("solid"), ReplacedAtPath(roll.whole, roll.address.split(QLatin1Char('.')), 0,
                                                       held.value(QStringLiteral("solid")).toObject())
                                            .value(QStringLiteral("solid")));
  return whole;
}

// Count is the number of steps to keep from the start, not an index. True means the load has been
// asked, not that the part is rolled: the roll state changes only in the callback, when the
// session has taken the load.
bool TimelineFamily::RollTimelineTo(int count, QString& reason) {
  const EngineSession* session = window.Session();
  if (!session || !session->alive || window.PartInHand().spec.isEmpty()) {
    reason = QStringLiteral("No editable part. Open a part or create a body.");
    return false;
  }
  rollBefore = roll;
  rollPending = true;
  if (count <= 0) {
    reason = kTimelineFirstStep;
    return false;
  }
  // An edit made while rolled back is carried into the whole spec at the roll's step.
  const QJsonObject whole = WholeSpecInHand();
  const QList<TimelineStep> steps = HistoryOf(whole);
  // A count past the end means all the steps, so it rolls fully forward.
  if (count >= steps.size()) {
    if (steps.isEmpty()) {
      reason = kTimelineFirstStep;
      return false;
    }
    count = int(steps.size());
  }
  // Left as it is, this state means not rolled back and the load is the whole spec, which is just
  // what rolling forward needs.
  RollState next;
  QJsonObject load = whole;
  if (count == steps.size()) {
    window.HandStepTitle() = QStringLiteral("Roll Forward");
  } else {
    // The part can stop only at a step on the main line, so the marker moves back to the nearest
    // one. With count 4 and the fourth step off the line, last goes from 3 to 2 and three steps
    // are kept.
    int last = count - 1;
    while (last >= 0 && !steps.at(last).onMainLine) --last;
    if (last < 0) {
      reason = kTimelineFirstStep;
      return false;
    }
    const TimelineStep& step = steps.at(last);
    next = RollState{true, whole, last + 1, step.address};
    window.HandStepTitle() = QStringLiteral("Roll Back to %1").arg(step.label);
    // The chosen step's node becomes the solid, so the session builds that step and what lies
    // under it, while the spec's other fields stay.
    load.insert(QStringLiteral("solid"), NodeAt(whole, step.address));
  }
  // The roll is the window's only once the part session holds the part it gives; a
  // refused load leaves the part and the strip as they were.
  const QString title = window.HandStepTitle();
  const QString act = next.rolledBack ? QStringLiteral("Rolling back") : QStringLiteral("Rolling forward");
  window.AskPartLoadRequest(QJsonObject{{QStringLiteral("op"), QStringLiteral("part.load")}, {QStringLiteral("spec"), load}}, 0, false,
                     {}, [this, next, title, act](bool done, const QString& refused) {
                       if (done) {
                         roll = next;
                         // The spec held is of the part before the roll until the session's
                         // own spec answer: none is held meanwhile, so that no late answer
                         // reads the old part with the new roll.
                         window.PartInHand().spec = QJsonObject();
                         return;
                       }
                       // The title is cleared only if it is still this roll's; another edit may
                       // have put its own there while the load was on its way.
                       if (window.HandStepTitle() == title) window.HandStepTitle().clear();
                       window.SayRefused(act, refused);
                       // The roll state was not touched, so this puts the marker back where the
                       // part really stands.
                       NoteTimeline();
                     });
  return true;
}

// Sets the roll without asking for a load, so the state must belong to the part in hand; otherwise
// WholeSpecInHand would put the held solid in at the wrong step.
void TimelineFamily::PutRoll(const RollState& state) {
  roll = state;
  NoteTimeline();
}

// The menu is shown without blocking and deletes itself on closing, so its actions carry the index
// by value and the methods they call check it again.
void TimelineFamily::ShowTimelineMenu(int index, const QPoint& globalPos) {
  if (index < 0) return;
  auto* menu = new QMenu(&window.Host());
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // A failure without a reason, such as an index no longer in the strip, passes in silence.
  const auto said = [this](const QString& title, bool done, const QString& reason) {
    if (!done && !reason.isEmpty()) window.SayRefused(title, reason);
  };
  QAction* edit = menu->addAction(QStringLiteral("Edit"));
  HandId(edit, QStringLiteral("timeline.edit"));
  connect(edit, &QAction::triggered, this, [this, index, said] {
    QString reason;
    const bool done = EditTimelineStep(index, reason);
    said(QStringLiteral("Edit"), done, reason);
  });
  const auto notAvailable = [menu](const QString& text, const QString& id, const QString& why) {
    QAction* action = menu->addAction(text);
    HandId(action, id);
    action->setEnabled(false);
    action->setToolTip(why);
    action->setStatusTip(why);
  };
  notAvailable(QStringLiteral("Rename"), QStringLiteral("timeline.rename"),
               QStringLiteral("Not available: the engine keeps no name on a feature yet."));
  notAvailable(QStringLiteral("Suppress"), QStringLiteral("timeline.suppress"),
               QStringLiteral("Not available: the engine has no suppressed feature yet."));
  QAction* remove = menu->addAction(QStringLiteral("Delete"));
  HandId(remove, QStringLiteral("timeline.delete"));
  connect(remove, &QAction::triggered, this, [this, index, said] {
    QString reason;
    const bool done = DeleteTimelineStep(index, reason);
    said(QStringLiteral("Delete"), done, reason);
  });
  menu->addSeparator();
  QAction* back = menu->addAction(QStringLiteral("Roll Back To Here"));
  HandId(back, QStringLiteral("timeline.roll-back"));
  connect(back, &QAction::triggered, this, [this, index, said] {
    QString reason;
    // The step clicked is kept, so its index becomes a count: index 2 keeps three steps.
    const bool done = RollTimelineTo(index + 1, reason);
    said(QStringLiteral("Roll Back To Here"), done, reason);
  });
  menu->popup(globalPos);
}

bool TimelineFamily::DeleteTimelineStep(int index, QString& reason) {
  if (!strip || index < 0 || index >= strip->StepCount()) return false;
  // The strip's addresses are those of the whole spec, while the part in hand is then only the
  // rolled-back solid, so an address could name another node there.
  if (roll.rolledBack) {
    reason = QStringLiteral("Roll the part forward first; a step is deleted from the whole history.");
    return false;
  }
  // DeleteNode takes no address and works on the node in hand, so the step's address has to be put
  // there first.
  window.PartInHand().nodeAddress = strip->Step(index).address;
  if (QTreeWidget* tree = window.ModelTree()) tree->clearSelection();
  return window.DeleteNode(reason);
}

// Opens the step's form filled with its present values; true means the form was opened, and the
// part changes only once it is accepted. A pad goes to the extrude form, other kinds to a general
// feature form.
bool TimelineFamily::EditTimelineStep(int index, QString& reason) {
  if (!strip || index < 0 || index >= strip->StepCount()) return false;
  if (roll.rolledBack && index >= roll.kept) {
    reason = QStringLiteral("That step is rolled back; move the marker past it to edit it.");
    return false;
  }
  const TimelineStep step = strip->Step(index);
  QString address = step.address;
  // In the rolled-back part the roll's node is itself the solid, so the roll's address is cut off
  // the front. With the roll at "solid.of", the step "solid.of.of" becomes "solid.of", and the
  // roll's own step becomes "solid".
  if (roll.rolledBack) address = QStringLiteral("solid%1").arg(address.mid(roll.address.size()));
  const QJsonObject node = NodeAt(window.PartInHand().spec, address);
  if (node.isEmpty()) {
    reason = QStringLiteral("Feature %1 not found.").arg(address);
    return false;
  }
  const QString kind = node.value(QStringLiteral("kind")).toString();
  if (kind == QLatin1String("pad")) {
    QString profile = QStringLiteral("Sketch");
    // The pad is named after the sketch step right before it in the strip; without one the plain
    // word stands in.
    if (index > 0 && strip->Step(index - 1).kind == QLatin1String("sketch")) profile = strip->Step(index - 1).label;
    return window.ExtrudeSketch(reason, false, address, profile);
  }
  QString kindsWhy;
  // Nothing is passed to run later, so the form does not open by itself once the kinds are read;
  // the user has to ask again.
  if (!window.KindsReadFor(kindsWhy, {})) {
    reason = kindsWhy.isEmpty() ? QStringLiteral("The engine's kinds are still being read; try again.") : kindsWhy;
    return false;
  }
  // A node holding another solid under "of" or "a" is a feature on the part; one without is a body
  // of its own, and the form's place differs.
  const bool onPart = node.value(QStringLiteral("of")).isObject() || node.value(QStringLiteral("a")).isObject();
  const KindFormPlace place = window.SessionPlace(onPart);
  auto* form = new FeatureForm(&window.Host(), QStringLiteral("Edit %1").arg(SolidNoun(kind)), {kind}, place, QString());
  if (KindForm* rows = form->Form()) {
    for (auto member = node.begin(); member != node.end(); ++member) {
      // The form was made for this one kind, and object members are operands or a sketch, which no
      // row of text can hold.
      if (member.key() == QLatin1String("kind") || member.value().isObject()) continue;
      const QString text = Plain(member.value());
      QString rowWhy;
      // A row that cannot take the text keeps what the form made.
      if (!text.isEmpty()) rows->Set(member.key(), text, rowWhy);
    }
  }
  // The action runs when the form is accepted, perhaps after the family has gone, so it holds a
  // guarded pointer.
  QPointer<TimelineFamily> family(this);
  window.OpenTaskForm(
      form,
      [family, address, node](FeatureForm* applied) {
        if (!family || !applied) return;
        QString why;
        const QJsonObject given = applied->Node(why);
        if (given.isEmpty()) {
          family->window.SayRefused(QStringLiteral("Editing a step"), why);
          return;
        }
        // The old node's operands and sketch stay; its fields take the form's values.
        QJsonObject merged = node;
        // For example, an old node with an "of" object and a radius of 2, given a radius of 3,
        // keeps its "of" and takes the 3. Fields the form does not give stay too.
        for (auto member = given.begin(); member != given.end(); ++member)
          if (!node.value(member.key()).isObject()) merged.insert(member.key(), member.value());
        family->window.HandStepTitle() =
            QStringLiteral("Edit %1").arg(SolidNoun(node.value(QStringLiteral("kind")).toString()));
        // The node goes into the spec held at acceptance, not the one held when the form opened.
        // In a rolled-back part this changes the shortened spec, and WholeSpecInHand carries it
        // into the full history.
        family->window.AskPartLoad(
            ReplacedAtPath(family->window.PartInHand().spec, address.split(QLatin1Char('.')), 0, merged));
      },
      QStringLiteral("replace:%1").arg(address));
  return true;
}
