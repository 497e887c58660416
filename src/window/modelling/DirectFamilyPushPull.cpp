// Push/pull of one flat face of the part in hand: arming the picked face with its
// value box, then turning a distance into part session requests (a sketch on the face
// padded or pocketed, or a direct offset of a face with holes). Also the reading of a
// typed length, at once for a plain number, else by the engine.

#include "window/modelling/DirectFamily.h"

#include "window/PartOnSession.h"
#include "window/modelling/DirectContext.h"

#include "engine/Engine.h"
#include "engine/EngineSession.h"
#include "viewport/HandModelling.h"
#include "viewport/ViewportWidget.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <cmath>
#include <memory>

namespace {

// Turns one flat face and one distance into a change of the part. PushPullPickedFace arms the lit
// face and asks for a value, LengthFromText makes millimetres of it, and PushPullBy sends the
// requests. A face whose outline asks for an offset goes as one direct edit; any other goes as a
// chain of sketch requests, open, then pad or pocket, then close, each sent from the answer to the
// one before. The viewport holds the armed face between the steps, and the window holds the spec,
// which is emptied while an edit is under way. Answers come later, so the callbacks first check
// that this object and the same session are still there.
constexpr int kLengthTimeoutMs = 120000;

// A missing or non-numeric entry reads as 0, so an absent axis becomes (0, 0, 0).
Vec3 PushPullVec3Of(const QJsonValue& value) {
  const QJsonArray three = value.toArray();
  return Vec3{float(three.at(0).toDouble()), float(three.at(1).toDouble()), float(three.at(2).toDouble())};
}

// Whether any text of the spec, key or value, is the name.
bool PushPullNameUsed(const QJsonValue& value, const QString& name) {
  // Whole texts are compared, so "pushpull12" does not count as a use of "pushpull1".
  if (value.isString()) return value.toString() == name;
  if (value.isArray()) {
    for (const QJsonValue& each : value.toArray())
      if (PushPullNameUsed(each, name)) return true;
    return false;
  }
  if (value.isObject()) {
    const QJsonObject object = value.toObject();
    // Keys count as well as values, since a name may stand in the spec as the key of an object.
    for (auto it = object.begin(); it != object.end(); ++it)
      if (it.key() == name || PushPullNameUsed(it.value(), name)) return true;
  }
  return false;
}

}  // namespace

// A plain number calls then before this returns, while any other text calls it later from the
// engine's reply, so callers must cope with both orders.
void DirectFamily::LengthFromText(const QString& text,
                                  std::function<void(bool, double, const QString&)> then) {
  // Takes "12", "-3.", ".5" and "1e2" (100 mm); "5 mm" or an empty text does not match and goes to
  // the engine.
  static const QRegularExpression plain(QStringLiteral("^[-+]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][-+]?\\d+)?$"));
  const QString trimmed = text.trimmed();
  if (plain.match(trimmed).hasMatch()) {
    then(true, trimmed.toDouble(), QString());
    return;
  }
  // The text goes after "--", so a text that starts with "-" is read as a length and
  // never as an option; the JSON switch therefore stands before it.
  Engine::RunReadableAsync(
      this,
      {QStringLiteral("cad"), QStringLiteral("units"), QStringLiteral("--as"), QStringLiteral("length"),
       QStringLiteral("--json"), QStringLiteral("--"), trimmed},
      [then](const EngineReply& reply) {
        if (reply.ran && reply.exitCode == 0) {
          const QJsonValue si =
              QJsonDocument::fromJson(reply.out.toUtf8()).object().value(QStringLiteral("si"));
          // The reply's si is in metres: "1 in" gives 0.0254, handed on as 25.4 mm. A reply that
          // ran well but holds no number there falls through to the refusal.
          if (si.isDouble()) {
            then(true, si.toDouble() * 1000.0, QString());
            return;
          }
        }
        then(false, 0, reply.sentence());
      },
      kLengthTimeoutMs);
}

// Tests the session and spec first, then the pick, then its shape, so the reason names the first
// thing to put right.
bool DirectFamily::CanPushPull(QString& reason) const {
  ViewportWidget* const viewport = window.Viewport();
  if (!PartInHandEditable(reason)) return false;
  // Without a viewport the pick counts as 0, which is no face, so a pass also proves that there is
  // a viewport.
  const int picked = viewport ? viewport->LitFace() : 0;
  const PartSubshape* face = picked > 0 ? FaceByIndex(window.PartInHand().subshapes, picked) : nullptr;
  if (!face) {
    reason = QStringLiteral("No face selected. Select a flat face.");
    return false;
  }
  if (face->geometry != QLatin1String("Plane")) {
    reason = QStringLiteral("Face %1 is a %2. Push/Pull needs a flat face.")
                 .arg(QString::number(picked), face->geometry);
    return false;
  }
  return true;
}

// True means the face is armed and the value box is up, not that the part has changed; the push
// itself follows from the typed value.
bool DirectFamily::PushPullPickedFace(QString& reason) {
  ViewportWidget* const viewport = window.Viewport();
  if (!CanPushPull(reason)) return false;
  const int picked = viewport->LitFace();
  const PartSubshape face = *FaceByIndex(window.PartInHand().subshapes, picked);
  if (!viewport->ArmPushPull(face, window.PartInHand().subshapes, reason)) return false;
  QPointF anchor;
  // With no anchor from the viewport the box goes to its middle. QRect's right is left + width -
  // 1, hence the + 1: a width of 800 gives 799 - 0 + 1, halved to 400.
  if (!viewport->PushPullAnchor(anchor)) {
    const QRect area = viewport->rect();
    anchor = QPointF((area.right() - area.left() + 1) / 2.0, (area.bottom() - area.top() + 1) / 2.0);
  }
  // The box and the engine may answer after this object is gone, so both callbacks hold a guarded
  // pointer and test it.
  QPointer<DirectFamily> self(this);
  viewport->AskValue(QStringLiteral("Push/Pull, mm"), QStringLiteral("0"), anchor,
                     [self](const QString& typed) {
                       if (!self) return;
                       self->LengthFromText(typed, [self](bool ok, double mm, const QString& sentence) {
                         if (!self) return;
                         // Starts as the reader's refusal; when the length was read, PushPullBy
                         // writes its own reason over it.
                         QString why = sentence;
                         if (ok && self->PushPullBy(mm, why)) return;
                         // Both kinds of failure end here: the face is disarmed before the refusal
                         // is said, so a new push starts from a fresh pick.
                         if (self->window.Viewport()) self->window.Viewport()->DisarmPushPull();
                         self->window.SayRefused(QStringLiteral("Pushing or pulling the picked face"), why);
                       });
                     });
  window.SayEngine(
      QStringLiteral("Face %1: drag along its normal or type a distance and press Return. Escape cancels.")
          .arg(picked),
      false);
  return true;
}

QString DirectFamily::PushPullOffsetSaid(double mm, int face, int holes) {
  const QString kept = holes == 1  ? QStringLiteral(", its hole kept")
                       : holes > 1 ? QStringLiteral(", its %1 holes kept").arg(holes)
                                   : QString();
  return QStringLiteral("%1 on face %2: an offset%3")
      .arg(HandModelling::PushPullSaid(mm), QString::number(face), kept);
}

// With "pushpull1" in the spec and "pushpull2" taken earlier, this returns "pushpull3". The name
// is recorded at once, because the spec does not show it until the engine has answered, and a
// second push before then would choose it again.
QString DirectFamily::NextPushPullSketch() {
  for (int n = 1;; ++n) {
    const QString name = QStringLiteral("pushpull%1").arg(n);
    if (pushPullNamesTaken.contains(name) || PushPullNameUsed(window.PartInHand().spec, name)) continue;
    pushPullNamesTaken.insert(name);
    return name;
  }
}

// The checks come first and change nothing in the viewport or the spec; past them the request goes
// out and true is returned. A later refusal by the engine arrives through TookHandRefusal, not
// through reason.
bool DirectFamily::PushPullBy(double mm, QString& reason) {
  ViewportWidget* const viewport = window.Viewport();
  EngineSession* const session = window.Session();
  // Works on the armed face, not the lit one, so a pick changed since arming does not redirect the
  // push.
  const int armed = viewport ? viewport->PushPullFace() : 0;
  if (armed <= 0) {
    reason = QStringLiteral("No face selected for Push/Pull.");
    return false;
  }
  const HandModelling::PushPullFeature feature = HandModelling::PushPullFor(mm);
  if (feature.kind.isEmpty()) {
    reason = feature.reason;
    return false;
  }
  // The engine is addressed by the face's token; the index serves for lookups and sentences here.
  const QString token = TokenOfFace(window.PartInHand().subshapes, armed);
  if (token.isEmpty()) {
    reason = QStringLiteral("Face %1 is not ready. Try again.").arg(armed);
    return false;
  }
  if (!FaceByIndex(window.PartInHand().subshapes, armed)) {
    reason = QStringLiteral("Face %1 not found.").arg(armed);
    return false;
  }
  if (!session || !session->alive) {
    // Called for the sentence it leaves in reason; the result is known to be false, as the session
    // is absent or not alive.
    PartInHandEditable(reason);
    return false;
  }
  // Copied now, because the sketch is drawn from it in a later callback, when the viewport may no
  // longer have the face armed.
  const HandModelling::FaceOutline outline = viewport->PushPullOutline();
  viewport->SetPushPullMm(mm);
  viewport->PutValueAway();
  // Must run before the spec is emptied below, as it searches the spec for names in use.
  const QString sketch = NextPushPullSketch();
  const QString said = HandModelling::PushPullSaid(mm);
  window.ClearHandRefusal();
  QPointer<DirectFamily> self(this);
  QPointer<EngineSession> on(session);

  if (outline.offset) {
    const QString sentence = PushPullOffsetSaid(mm, armed, outline.holes);
    HandModelling::DirectAsk ask;
    ask.kind = QStringLiteral("offsetface");
    ask.faces << token;
    ask.distanceMm = mm;
    // An empty spec makes PartInHandEditable refuse, so no other edit starts from a spec this one
    // is about to replace.
    window.PartInHand().spec = QJsonObject();
    session->Ask(HandModelling::DirectEdit(ask), [self, on, sentence](const EngineSession::Answer& answer) {
      // An answer that comes after the window has changed session belongs to another part and is
      // dropped.
      if (!self || self->window.Session() != on) return;
      if (self->window.Viewport()) self->window.Viewport()->DisarmPushPull();
      if (!answer.done) {
        self->window.TookHandRefusal(answer.reason);
        self->window.NoteSubjectNow();
        return;
      }
      // The answer is taken before FollowHandEdit is given the sentence; the sketch path keeps the
      // same order.
      self->window.TookHandAnswer(answer.answer);
      // The revision this edit becomes begins its summary with what the edit did.
      self->window.FollowHandEdit(sentence);
    });
    window.SayEngine(sentence + QStringLiteral("..."), false);
    return true;
  }

  const QString sentence =
      QStringLiteral("%1 on face %2: %3")
          .arg(said, QString::number(armed),
               feature.kind == QLatin1String("pad") ? QStringLiteral("a pad") : QStringLiteral("a pocket"));
  // Closes the sketch whatever came of it, then takes the answer or the refusal.
  auto finish = [self, on, sketch](const QString& why, const QJsonObject& answer) {
    // Shared by the failure and success ends of the chain: an empty why means the answer is to be
    // taken, anything else is the refusal to show.
    if (!self || self->window.Session() != on) return;
    on->Ask(QJsonObject{{QStringLiteral("op"), QStringLiteral("part.sketch")},
                        {QStringLiteral("how"), QStringLiteral("close")},
                        {QStringLiteral("sketch"), sketch}},
            [](const EngineSession::Answer&) {});
    if (self->window.Viewport()) self->window.Viewport()->DisarmPushPull();
    if (why.isEmpty()) {
      self->window.TookHandAnswer(answer);
    } else {
      self->window.TookHandRefusal(why);
      self->window.NoteSubjectNow();
    }
  };
  const QString kind = feature.kind;
  const double depth = feature.sizeMm;
  // The sketch is opened first because its answer carries the origin and axes needed to place the
  // outline.
  session->Ask(
      QJsonObject{{QStringLiteral("op"), QStringLiteral("part.sketch")},
                  {QStringLiteral("how"), QStringLiteral("open")},
                  {QStringLiteral("face"), token},
                  {QStringLiteral("sketch"), sketch}},
      [self, on, sketch, outline, kind, depth, sentence, finish](const EngineSession::Answer& opened) {
        if (!self || self->window.Session() != on) return;
        if (!opened.done) {
          finish(opened.reason, QJsonObject());
          return;
        }
        // Writes the outline in the sketch's own frame, using the origin and the x and y axes the
        // engine has just returned.
        const QJsonArray entities = HandModelling::SketchEntities(
            outline, PushPullVec3Of(opened.answer.value(QStringLiteral("originMm"))),
            PushPullVec3Of(opened.answer.value(QStringLiteral("xAxisMm"))),
            PushPullVec3Of(opened.answer.value(QStringLiteral("yAxisMm"))));
        // Emptied only once the sketch is open, so a refused opening leaves the spec in hand and
        // the face can be pushed again.
        self->window.PartInHand().spec = QJsonObject();
        on->Ask(QJsonObject{{QStringLiteral("op"), QStringLiteral("part.sketch")},
                            {QStringLiteral("how"), kind},
                            {QStringLiteral("sketch"), sketch},
                            {QStringLiteral("entities"), entities},
                            {QStringLiteral("depthMm"), depth}},
                [self, on, sentence, finish](const EngineSession::Answer& built) {
                  if (!self || self->window.Session() != on) return;
                  if (!built.done) {
                    finish(built.reason, QJsonObject());
                    return;
                  }
                  finish(QString(), built.answer);
                  self->window.FollowHandEdit(sentence);
                });
      });
  window.SayEngine(sentence + QStringLiteral("..."), false);
  return true;
}
