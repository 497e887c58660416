// Carrying a new place to where the thing lives: the part in hand on its part session
// (a part.set of one value, or a part.load of the edited spec), the parts shown in the
// viewport as hand-set placements of the project with one undoable act; and the texts of
// positions and turns for the engine and for people.

#include "window/modelling/MoveFamily.h"

#include "window/PartOnSession.h"
#include "window/chrome/ToolbarFamily.h"
#include "window/modelling/MoveContext.h"

#include "window/part/PartRevisionRules.h"
#include "window/documents/ProjectFamily.h"

#include "common/Figures.h"
#include "engine/EngineSession.h"
#include "project/History.h"
#include "projectfiles/Project.h"
#include "viewport/ViewportWidget.h"
#include "window/modelling/MoveFamilyPlace.h"

#include <QJsonArray>
#include <QPointer>

#include <charconv>
#include <cmath>

// ---- Texts of positions and turns ----

namespace PlaceTexts {

// Turns places into text and back, and makes a new place last. Edits of the part in hand share one
// course: check the session, empty the held spec, send a request, then read back spec and preview
// before the closing sentence is said. QPointer guards stand in each callback, as the window may
// be gone when an answer comes. PoseParts works at once on the viewport and the working set, and
// gives the history an undo built from values recorded beforehand. Triple keeps the digits a
// request needs, while Mm and Deg round to one decimal and suit sentences only.
Vec3 TripleOf(const QJsonValue& value) {
  const std::array<double, 3> v = TripleOfExact(value);
  return Vec3{float(v[0]), float(v[1]), float(v[2])};
}

std::array<double, 3> TripleOfExact(const QJsonValue& value) {
  if (!value.isArray() || value.toArray().size() != 3) return {0, 0, 0};
  const QJsonArray a = value.toArray();
  return {a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble()};
}

QString TripleNumber(double v) {
  // A negative zero reads as 0 to a person and to the engine alike.
  if (v == 0) v = 0;
  // QString::number ignores the locale, so the decimal mark is a point and the comma stays free to
  // part the three numbers. Twelve digits also drop the noise of double arithmetic: 0.1 + 0.2 is
  // written as 0.3.
  return QString::number(v, 'g', 12);
}

// Written with 12 digits this is the shortest decimal of f, where the widened float
// would show its binary tail (0.1 for 0.1f, not 0.10000000149).
double FromFloat(float f) {
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, f);
  // If the text cannot be written, the plainly widened float is returned.
  if (written.ec != std::errc()) return double(f);
  double d = double(f);
  // Reads exactly the characters written, as the buffer has no closing zero. On failure from_chars
  // leaves d alone, so d keeps the widened value it was given above.
  std::from_chars(buffer, written.ptr, d);
  return d;
}

namespace {

QString PlaceTextsOneDecimal(double v) {
  QString text = QString::number(v, 'f', 1);
  if (text == QLatin1String("-0.0")) text = QStringLiteral("0.0");
  return text;
}

}  // namespace

QString Triple(const Vec3& v) {
  // A float's shortest text needs at most 9 significant digits, so the 12 of TripleNumber lose
  // nothing after FromFloat.
  return QStringLiteral("%1, %2, %3")
      .arg(TripleNumber(FromFloat(v.x)), TripleNumber(FromFloat(v.y)), TripleNumber(FromFloat(v.z)));
}

QString Triple(const std::array<double, 3>& v) {
  return QStringLiteral("%1, %2, %3").arg(TripleNumber(v[0]), TripleNumber(v[1]), TripleNumber(v[2]));
}

QString Mm(const Vec3& v) {
  return QStringLiteral("%1, %2, %3 mm")
      .arg(PlaceTextsOneDecimal(v.x), PlaceTextsOneDecimal(v.y), PlaceTextsOneDecimal(v.z));
}

QString Deg(const Vec3& v) {
  return QStringLiteral("%1, %2, %3 deg")
      .arg(PlaceTextsOneDecimal(v.x), PlaceTextsOneDecimal(v.y), PlaceTextsOneDecimal(v.z));
}

QString Shortest(double v) {
  // -0.0 equals 0, so the assignment takes the sign off and no "-0" is shown.
  if (v == 0) v = 0;
  return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// The numbers go into out one by one, so after a false the caller must not use it: "1, 2, x" has
// already stored 1 and 2. A decimal comma fails too, as "1,5, 2, 3" splits into four pieces.
bool ReadTriple(const QString& text, std::array<double, 3>& out) {
  const QStringList pieces = text.split(QLatin1Char(','));
  if (pieces.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    const double v = pieces[i].trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    out[size_t(i)] = v;
  }
  return true;
}

}  // namespace PlaceTexts

// ---- The part session ----

namespace {

// The spec with the node at a dotted address given one member; the spec as it was when
// the address names no node.
bool MovePlaceSetMember(QJsonObject& at, const QStringList& keys, int i, const QString& member,
                        const QJsonValue& value) {
  // Past the last key, at is the addressed node itself. With the keys "solid" and "of", the member
  // is set two levels down, at i = 2.
  if (i == keys.size()) {
    at.insert(member, value);
    return true;
  }
  // A key that is absent or holds something other than an object ends the walk, so an address
  // cannot create nodes or step into an array.
  if (!at.value(keys[i]).isObject()) return false;
  // QJsonObject is a value, so inner is a copy. It has to be inserted again on the way back up,
  // and that happens only after the deeper levels succeeded, which leaves at unchanged on failure.
  QJsonObject inner = at.value(keys[i]).toObject();
  if (!MovePlaceSetMember(inner, keys, i + 1, member, value)) return false;
  at.insert(keys[i], inner);
  return true;
}

QJsonArray MovePlaceArray(const std::array<double, 3>& v) {
  return QJsonArray{v[0], v[1], v[2]};
}

// The session check both operations start with: empty when the session can take a request.
QString MovePlaceSessionWhy(const EngineSession* session) {
  const QString cannot = QStringLiteral("Part cannot be edited. Use Part > Editing > Open.");
  if (!session) return cannot;
  // A session that has ended may carry its own reason, which is preferred to the general sentence.
  if (!session->alive) return session->reason.isEmpty() ? cannot : session->reason;
  return QString();
}

}  // namespace

// True means that the request was handed over, not that the engine took it. The spec passed in
// must not be the part in hand's own object, because that one is emptied before the request is
// built from this reference.
bool MoveFamily::LoadCarriedSpec(const QJsonObject& spec, const QString& saying, QString& why) {
  EngineSession* const session = window.Session();
  const QString cannot = MovePlaceSessionWhy(session);
  if (!cannot.isEmpty()) {
    why = cannot;
    return false;
  }
  window.ClearHandRefusal();
  window.PartInHand().spec = QJsonObject();
  window.ForgetPartSpec();
  QPointer<MoveFamily> self(this);
  window.AskHandEdit(
      QJsonObject{{QStringLiteral("op"), QStringLiteral("part.load")}, {QStringLiteral("spec"), spec}},
      [self, saying](const QJsonObject&) {
        if (!self) return;
        // The preview is asked for only after the spec has been read back, and the sentence comes
        // last, when both are up to date.
        self->window.AskPartSpec([self, saying] {
          if (!self) return;
          self->window.AskPartPreview([self, saying] {
            if (self) self->window.SayEngine(saying, false);
          });
        });
      });
  return true;
}

// An empty text means that this value stays as it is. The return value tells only whether the work
// could start; the engine's verdict reaches done later. When false is returned, why is set and
// done is not called.
bool MoveFamily::SetNodePlacement(const QString& node, const QString& rotateDeg, const QString& atMm,
                                  const QString& saying, const std::function<void(bool)>& done,
                                  QString& why) {
  EngineSession* const session = window.Session();
  const QString cannot = MovePlaceSessionWhy(session);
  if (!cannot.isEmpty()) {
    why = cannot;
    return false;
  }
  // A turn and a position together go as one load of the edited spec: two part.set
  // requests would leave the turn in the engine when the position is refused.
  QJsonObject both;
  if (!rotateDeg.isEmpty() && !atMm.isEmpty()) {
    std::array<double, 3> turn{}, at{};
    // Works on a copy, which must be taken before the held spec is emptied below. A node that
    // cannot be found leaves the held spec as it was, as nothing has been cleared or sent yet.
    both = window.PartInHand().spec;
    const QStringList keys = node.split(QLatin1Char('.'));
    if (!PlaceTexts::ReadTriple(rotateDeg, turn) || !PlaceTexts::ReadTriple(atMm, at) ||
        !MovePlaceSetMember(both, keys, 0, QStringLiteral("rotateDeg"), MovePlaceArray(turn)) ||
        !MovePlaceSetMember(both, keys, 0, QStringLiteral("atMm"), MovePlaceArray(at))) {
      why = QStringLiteral("The part has no node at %1 to place.").arg(node);
      return false;
    }
  }
  window.ClearHandRefusal();
  window.PartInHand().spec = QJsonObject();
  window.ForgetPartSpec();

  QPointer<MoveFamily> self(this);
  QPointer<EngineSession> asked(session);
  // Spec and preview are read back after a refusal too, so that the self shows what
  // the engine holds. A session closed meanwhile ends the chain without a word.
  const auto finish = [self, asked, saying, done](bool ok) {
    // The session is tested for null first: if both it and the weak pointer were null, they would
    // compare equal and the chain would go on.
    if (!self || !self->window.Session() || self->window.Session() != asked) return;
    self->window.AskPartSpec([self, saying, done, ok] {
      if (!self) return;
      self->window.AskPartPreview([self, saying, done, ok] {
        if (!self) return;
        // The sentence describes a success, so after a refusal it is left out, but done still
        // hears false.
        if (ok) self->window.SayEngine(saying, false);
        if (done) done(ok);
      });
    });
  };
  const auto answered = [self, asked, finish](const EngineSession::Answer& answer) {
    if (!self || !self->window.Session() || self->window.Session() != asked) return;
    // The answer or the refusal is taken in before the read-back starts, and both ways end in
    // finish.
    if (answer.done) {
      self->window.TookHandAnswer(answer.answer);
      finish(true);
    } else {
      self->window.TookHandRefusal(answer.reason);
      finish(false);
    }
  };
  // both is filled only when turn and position were given together, so its being empty selects the
  // single-value request.
  if (!both.isEmpty()) {
    session->Ask(
        QJsonObject{{QStringLiteral("op"), QStringLiteral("part.load")}, {QStringLiteral("spec"), both}},
        answered);
  } else if (!rotateDeg.isEmpty() || !atMm.isEmpty()) {
    // Exactly one text is set here. For node "solid" and atMm "10, 0, 0" the address is
    // "solid.atMm" and the value is that text, unparsed.
    const bool turn = !rotateDeg.isEmpty();
    session->Ask(QJsonObject{{QStringLiteral("op"), QStringLiteral("part.set")},
                             {QStringLiteral("address"),
                              node + (turn ? QStringLiteral(".rotateDeg") : QStringLiteral(".atMm"))},
                             {QStringLiteral("value"), turn ? rotateDeg : atMm}},
                 answered);
  } else {
    // With neither text there is nothing to ask, but the read-back, the sentence and done(true)
    // still follow.
    finish(true);
  }
  return true;
}

// ---- Parts shown in the viewport ----

namespace {

// A posed part as it stood before the act, and its hand-set placement then.
struct PosedWas {
  QString name;
  Vec3 position;
  Vec3 turn;
  bool hadPlacement = false;
  PlacedPart placement;
};

}  // namespace

// The three lists run in parallel, one entry for each part. The act is applied directly here, and
// the same apply serves redo, so both give the same poses.
void MoveFamily::PoseParts(const QStringList& names, const QList<Vec3>& positions, const QList<Vec3>& turns,
                           const QString& title, const QString& detail) {
  ViewportWidget* const viewport = window.Viewport();
  History* const history = window.TheHistory();
  // The key is fixed now and captured, so undo and redo reach the same item's placements even if
  // another item is shown by then.
  const QString itemKey =
      window.ShownItemKey().isEmpty() ? QStringLiteral("what is open") : window.ShownItemKey();
  // Must be complete before apply runs, because both the viewport poses and the stored placements
  // are overwritten there.
  QList<PosedWas> was;
  for (const QString& name : names) {
    PosedWas before;
    before.name = name;
    const int index = viewport ? viewport->IndexOfPart(name) : -1;
    if (index >= 0) {
      before.position = viewport->PlacementOf(index);
      before.turn = viewport->TurnOf(index);
    }
    for (const PlacedPart& placed : window.WorkingSet().placements) {
      if (placed.item == itemKey && placed.part == name) {
        before.hadPlacement = true;
        before.placement = placed;
        break;
      }
    }
    was.append(before);
  }
  QPointer<MoveFamily> self(this);
  const auto apply = [self, itemKey, names, positions, turns] {
    if (!self) return false;
    MoveFamily* w = self;
    // Stops at the shortest list, so lists of unequal length are not read past their end.
    const int count = int(std::min({names.size(), positions.size(), turns.size()}));
    for (int i = 0; i < count; ++i) {
      // The index is looked up by name on each run, as a part's index may have changed between the
      // act and a redo. A part that is not found is reported and its stored placement left alone,
      // while the others still go on.
      const int index = w->window.Viewport() ? w->window.Viewport()->IndexOfPart(names[i]) : -1;
      if (index < 0) {
        w->window.SayEngine(QStringLiteral("%1  not on screen").arg(names[i]), true);
        continue;
      }
      const Vec3 before = w->window.Viewport()->PlacementOf(index);
      w->window.Viewport()->SetTurn(index, turns[i]);
      w->window.Viewport()->SetPlacement(index, positions[i]);
      w->window.WorkingSet().SetPlacement(itemKey, names[i], positions[i], before);
      w->window.WorkingSet().SetTurn(itemKey, names[i], turns[i], positions[i]);
    }
    return true;
  };
  const auto undo = [self, itemKey, was] {
    if (!self) return false;
    MoveFamily* w = self;
    for (const PosedWas& before : was) {
      const int index = w->window.Viewport() ? w->window.Viewport()->IndexOfPart(before.name) : -1;
      // A part no longer on screen skips the viewport step, but its stored placement is still put
      // back.
      if (index >= 0) {
        w->window.Viewport()->SetTurn(index, before.turn);
        w->window.Viewport()->SetPlacement(index, before.position);
      }
      // Cleared first in each case, so a part that had no hand-set placement before the act ends
      // with none again.
      w->window.WorkingSet().ClearPlacement(itemKey, before.name);
      if (before.hadPlacement) {
        w->window.WorkingSet().SetPlacement(itemKey, before.name, before.placement.atMm,
                                            before.placement.solverAtMm);
        w->window.WorkingSet().SetTurn(itemKey, before.name, before.placement.rotateDeg,
                                       before.placement.atMm);
      }
    }
    w->window.MarkChanged();
    return true;
  };
  // apply does not mark the project as changed itself; redo does so here, and the first run does
  // so below.
  const auto redo = [self, apply] {
    if (!self || !apply()) return false;
    self->window.MarkChanged();
    return true;
  };
  apply();
  window.MarkChanged();
  // Recorded after apply, with the act already done. Without a history the parts still move, but
  // there is nothing to undo.
  if (history) history->Did(title, detail, undo, redo);
  window.SayEngine(detail, false);
  window.toolbar().NoteMainToolbar();
}

// ---- A feature wrapped around the solid ----

bool MoveFamily::WrapFeature(const QJsonObject& node, const QString& rowName, QString& why) {
  EngineSession* const session = window.Session();
  if (!session || !session->alive) {
    why = QStringLiteral("Part cannot be edited. Use Part > Editing > Open.");
    return false;
  }
  window.ClearHandRefusal();
  window.SetHandStepTitle(rowName);
  window.PartInHand().spec = QJsonObject();
  window.ForgetPartSpec();
  QPointer<MoveFamily> self(this);
  window.AskHandEdit(
      QJsonObject{{QStringLiteral("op"), QStringLiteral("part.node")},
                  {QStringLiteral("how"), QStringLiteral("wrap")},
                  {QStringLiteral("address"), QStringLiteral("solid")},
                  {QStringLiteral("node"), node}},
      [self, rowName](const QJsonObject& answered) {
        if (!self) return;
        const QJsonObject measured = answered.value(QStringLiteral("measured")).toObject();
        // Missing figures read as 0, so an answer without "measured" gives a sentence with 0
        // solids.
        const qint64 solids = measured.value(QStringLiteral("solids")).toInteger();
        QString count = QString::number(solids);
        if (count.size() > 4) {
          // Commas go in from the right: "1234567" becomes "1234,567" at 4 and "1,234,567" at 1.
          // Inserting to the right of the next place keeps the smaller indexes valid, and the
          // limit of 1 for negatives keeps a comma from following the minus sign. Up to four
          // characters stay ungrouped.
          for (qsizetype at = count.size() - 3; at > (solids < 0 ? 1 : 0); at -= 3)
            count.insert(at, QLatin1Char(','));
        }
        const QString solidsText =
            QStringLiteral("%1 solid%2").arg(count, solids == 1 ? QString() : QStringLiteral("s"));
        QString sentence =
            QStringLiteral("%1: %2 in %3")
                .arg(rowName,
                     Figure(measured.value(QStringLiteral("volumeMm3")).toDouble(), QStringLiteral("mm3"), 4),
                     solidsText);
        const QString moved =
            PartRevisionRules::RolesMovedSaid(answered.value(QStringLiteral("rolesMoved")).toArray());
        if (!moved.isEmpty()) sentence += QStringLiteral(". ") + moved;
        // What was lit or picked belonged to the solid before the wrap, so it is dropped before
        // the new preview is asked for.
        if (self->window.Viewport()) self->window.Viewport()->ForgetWhatWasLit();
        self->window.ForgetEdgePick();
        self->window.AskPartSpec([self, sentence] {
          if (!self) return;
          self->window.AskPartPreview([self, sentence] {
            if (self) self->window.SayEngine(sentence, false);
          });
        });
      });
  return true;
}
