// The chat's readers of outside data: the local model sizes of the engine's tiers
// answer, the steps that rebuild a design's part one feature at a time (with the rounded
// corners of its base sketch taken out and put back as fillets once the part is built),
// what a typed request asks for and what the design status answer says, the rules about
// the text of an answer, and the conversation files tied to the ask history.

#include "assistrecords/ChatReaders.h"
#include "assistrecords/ChatRulesKit.h"

#include "common/RecordFields.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>

namespace ChatRules {

// Title that Group gives the conversation it gathers from exchanges no conversation file claims.
// Its id is the separate lower-case text "earlier".
const char* const kEarlier = "Earlier";

namespace {

// ---- build steps ----

struct BuildPt {
  double x = 0;
  double y = 0;
};

// A corner that BuildSharpCorners took out: the point where the two extended lines meet, not the
// centre of the arc, with the radius the arc had.
struct BuildCorner {
  BuildPt at;
  double radius = 0;
};

// Six significant digits without trailing zeros, so 12.50 reads "12.5", and a value such as
// 1234567 turns to exponent form, "1.23457e+06".
QString BuildNumber(double value) {
  return QString::number(value, 'g', 6);
}

BuildPt BuildPtOf(const QJsonValue& value) {
  const QJsonArray array = value.toArray();
  return {array.at(0).toDouble(0), array.at(1).toDouble(0)};
}

bool BuildTouches(const BuildPt& end, const BuildPt& p) {
  const double size = std::hypot(p.x, p.y);
  // The tolerance grows with the distance of p from the origin, since coordinates written with
  // limited digits are less exact when large. At (100, 0) it is 0.000101; at a distance of 1 or
  // less it stays at 0.000002, the value both branches share at exactly 1.
  const double tolerance = size > 1 ? size * 1e-6 + 1e-6 : 2e-6;
  return std::hypot(end.x - p.x, end.y - p.y) < tolerance;
}

QString BuildStepSaid(const QJsonObject& solid) {
  const QString kind = RecordFields::Text(solid, "kind");
  if (kind == QLatin1String("pad")) return QStringLiteral("Extrude %1 mm").arg(BuildNumber(RecordFields::Num(solid, "heightMm")));
  if (kind == QLatin1String("pocket"))
    return QStringLiteral("Extruded Cut %1 mm").arg(BuildNumber(RecordFields::Num(solid, "depthMm")));
  if (kind == QLatin1String("hole")) {
    // Each word is added when its field is present with the right type, so a hole with thread "M6"
    // and diameter 5 reads "Hole M6 5 mm" and one with none of them reads just "Hole".
    QStringList words{QStringLiteral("Hole")};
    if (solid.value(QLatin1String("thread")).isString()) words << solid.value(QLatin1String("thread")).toString();
    if (solid.value(QLatin1String("fit")).isString()) words << solid.value(QLatin1String("fit")).toString();
    if (solid.value(QLatin1String("diameterMm")).isDouble())
      words << QStringLiteral("%1 mm").arg(BuildNumber(solid.value(QLatin1String("diameterMm")).toDouble()));
    return words.join(QLatin1Char(' '));
  }
  if (kind == QLatin1String("fillet"))
    return QStringLiteral("Fillet r%1 mm").arg(BuildNumber(RecordFields::Num(solid, "radiusMm")));
  if (kind == QLatin1String("chamfer")) {
    const QJsonValue distance = solid.value(QLatin1String("distanceMm"));
    // distanceMm wins when it is a number; sizeMm is read in its place otherwise.
    const double size = distance.isDouble() ? distance.toDouble() : RecordFields::Num(solid, "sizeMm");
    return QStringLiteral("Chamfer %1 mm").arg(BuildNumber(size));
  }
  if (!kind.isEmpty()) return Kit::TitleCase(kind);
  return QStringLiteral("Feature");
}

// Takes the tangent arcs out of a sketch's outline: each arc between two different,
// non-parallel lines goes, and the lines are extended to meet at a sharp corner. The
// corners and their radii are returned in the arcs' order.
QList<BuildCorner> BuildSharpCorners(QJsonArray& entities) {
  constexpr double kDegree = 0.017453292519943295;
  QList<BuildCorner> corners;
  // Indexes of the arcs to remove. Nothing is removed while the loop runs, because that would
  // shift the positions that a and line[] refer to.
  QList<qsizetype> dropped;
  for (qsizetype a = 0; a < entities.size(); ++a) {
    const QJsonObject arc = entities.at(a).toObject();
    if (RecordFields::Text(arc, "kind") != QLatin1String("arc") || RecordFields::Bool(arc, "construction")) continue;
    const BuildPt c = BuildPtOf(arc.value(QLatin1String("centreMm")));
    const double r = RecordFields::Num(arc, "radiusMm");
    const double from = RecordFields::Num(arc, "fromDeg") * kDegree;
    const double to = RecordFields::Num(arc, "toDeg") * kDegree;
    // The arc is stored as centre, radius and angles in degrees, so its ends have to be computed
    // before they can be compared with line ends. Centre (45, 25), radius 5, from 0 to 90 degrees
    // gives the ends (50, 25) and (45, 30).
    const BuildPt ends[2] = {{c.x + r * std::cos(from), c.y + r * std::sin(from)},
                             {c.x + r * std::cos(to), c.y + r * std::sin(to)}};
    qsizetype line[2] = {-1, -1};
    // Remembers which end of the neighbouring line meets the arc, since that is the end to move to
    // the corner while the other end stays put.
    bool atFrom[2] = {false, false};
    for (int e = 0; e < 2; ++e) {
      for (qsizetype l = 0; l < entities.size(); ++l) {
        if (l == a) continue;
        const QJsonObject candidate = entities.at(l).toObject();
        if (RecordFields::Text(candidate, "kind") != QLatin1String("line")) continue;
        if (BuildTouches(ends[e], BuildPtOf(candidate.value(QLatin1String("fromMm"))))) {
          line[e] = l;
          atFrom[e] = true;
        } else if (BuildTouches(ends[e], BuildPtOf(candidate.value(QLatin1String("toMm"))))) {
          line[e] = l;
          atFrom[e] = false;
        }
      }
    }
    // An arc with a free end, or with both ends on one line, has no two lines to extend, so it
    // stays in the outline and yields no corner.
    if (line[0] < 0 || line[1] < 0 || line[0] == line[1]) continue;
    QJsonObject lineA = entities.at(line[0]).toObject();
    QJsonObject lineB = entities.at(line[1]).toObject();
    const BuildPt aFrom = BuildPtOf(lineA.value(QLatin1String("fromMm")));
    const BuildPt aTo = BuildPtOf(lineA.value(QLatin1String("toMm")));
    const BuildPt bFrom = BuildPtOf(lineB.value(QLatin1String("fromMm")));
    const BuildPt bTo = BuildPtOf(lineB.value(QLatin1String("toMm")));
    const BuildPt dA{aTo.x - aFrom.x, aTo.y - aFrom.y};
    const BuildPt dB{bTo.x - bFrom.x, bTo.y - bFrom.y};
    // Cross product of the two directions, not normalised. It is zero for parallel lines, such as
    // the sides of a slot joined by a round end; these never meet in one point, so the arc is
    // kept.
    const double determinant = dA.x * dB.y - dA.y * dB.x;
    if (std::fabs(determinant) < 1e-12) continue;
    // Position of the meeting point as a fraction of line A, where a value above 1 lies past its
    // "to" end. For A from (50, 0) to (50, 25) and B from (45, 30) to (0, 30) the determinant is
    // 1125 and s is 1350 / 1125 = 1.2, which puts the corner at (50, 30).
    const double s = ((bFrom.x - aFrom.x) * dB.y - (bFrom.y - aFrom.y) * dB.x) / determinant;
    const BuildPt corner{aFrom.x + s * dA.x, aFrom.y + s * dA.y};
    const QJsonArray cornerArray{corner.x, corner.y};
    lineA.insert(atFrom[0] ? QStringLiteral("fromMm") : QStringLiteral("toMm"), cornerArray);
    // Written back at once, so that a later arc at the other end of this line works from the
    // extended line. Moving one end along the line's own direction leaves the far end where that
    // arc expects it.
    entities[line[0]] = lineA;
    // Read again: the same entity may be A and B's other neighbour only when they differ.
    lineB = entities.at(line[1]).toObject();
    lineB.insert(atFrom[1] ? QStringLiteral("fromMm") : QStringLiteral("toMm"), cornerArray);
    entities[line[1]] = lineB;
    dropped << a;
    corners << BuildCorner{corner, r};
  }
  // The arcs go in one pass at the end, with the order of the remaining entities unchanged. The
  // caller's array is replaced through the reference.
  QJsonArray kept;
  for (qsizetype i = 0; i < entities.size(); ++i) {
    if (!dropped.contains(i)) kept.append(entities.at(i));
  }
  entities = kept;
  return corners;
}

// ---- design status ----

const QSet<QString>& DesignMakeVerbs() {
  // These verbs ask for a new part when "a" or "an" follows closely. IntentOf tests them before
  // the change verbs, which matters for "make", a member of both sets: "make a bracket" starts a
  // part, "make it thicker" changes one.
  static const QSet<QString> words{"design", "build", "create", "make", "model", "draw", "sketch", "generate"};
  return words;
}

const QSet<QString>& DesignChangeVerbs() {
  static const QSet<QString> words{
      "make",   "change",  "set",    "add",    "remove",  "delete", "increase", "decrease", "reduce",
      "raise",  "lower",   "thicken", "thin",  "round",   "fillet", "chamfer",  "drill",    "cut",
      "extend", "shorten", "lengthen", "move", "resize",  "scale",  "shell",    "hollow",   "widen",
      "narrow", "put",     "use",    "fix",    "load",    "apply",  "run",      "solve",    "study",
      "turn",   "rotate",  "offset", "pocket", "pad",     "extrude", "mirror"};
  return words;
}

const QSet<QString>& DesignAskWords() {
  // Opening words that mark a request as a question even without a question mark, as in "explain
  // the load path".
  static const QSet<QString> words{"what",  "why",     "how",       "which",     "who",      "when",
                                   "where", "is",      "are",       "does",      "do",       "did",
                                   "can",   "could",   "should",    "would",     "will",     "explain",
                                   "summarize", "summarise", "describe", "tell",  "list",     "show",
                                   "compare", "find",  "check",     "review",    "evaluate", "estimate"};
  return words;
}

// A whole number, else the value that stands for missing: an exit code written as
// text must not read as 0, a success.
int DesignWhole(const QJsonObject& object, const char* name, int missing) {
  const QJsonValue value = object.value(QLatin1String(name));
  // Stays unused unless WholeInt accepts the number, so neither text nor a fraction can slip
  // through as the initial 0.
  int whole = 0;
  return value.isDouble() && RecordFields::WholeInt(value.toDouble(), whole) ? whole : missing;
}

// ---- answer text ----

// The unit words the number rules know. Order matters: a pattern tries them left to
// right, so the longer words come before the words they begin with.
const QString kUnits = QStringLiteral(
    "mm\\^?[23]|mm\u00B2|mm\u00B3|kN\u00B7m|N\u00B7mm|N\u00B7m|Nm|kNm|MPa|GPa|kPa|Pa|kN|N|\u00B0C|K|kW|W|kHz|MHz|Hz|kg|"
    "g|mm/s|m/s|rpm|ms|min|s|mm|cm|\u00B5m|m|%|USD|EUR|GB|MB|KB|h|V|A|bar");

// change applied to every piece of text that is not Markdown code: fenced blocks and
// inline spans are left exactly as written.
QString OutsideCode(const QString& text, const std::function<QString(const QString&)>& change) {
  QStringList lines = text.split(QLatin1Char('\n'));
  bool fenced = false;
  for (QString& line : lines) {
    // A fence line flips the state and is itself left alone. A fence that is never closed
    // therefore protects the whole rest of the text.
    if (line.trimmed().startsWith(QLatin1String("```"))) {
      fenced = !fenced;
      continue;
    }
    if (fenced) continue;
    // Splitting at backticks puts the text outside code at even positions and the code at odd
    // ones: "use `1.25` now" gives "use ", "1.25", " now", and the step of two skips the middle
    // piece. After an unpaired backtick the next piece counts as code. Joining with the same
    // character restores the line.
    QStringList pieces = line.split(QLatin1Char('`'));
    for (qsizetype i = 0; i < pieces.size(); i += 2) pieces[i] = change(pieces[i]);
    line = pieces.join(QLatin1Char('`'));
  }
  return lines.join(QLatin1Char('\n'));
}

// ---- conversations ----

bool ConversationPairAt(const Conversation& conversation, qsizetype i) {
  // Reads turn i + 1 without a check, so the caller must make sure that it exists; the loops in
  // Group and ExchangesOf do so in their conditions.
  return conversation.turns[i].role == QLatin1String("user") &&
         conversation.turns[i + 1].role == QLatin1String("assistant");
}

// Whether a question or an answer holds the words, in any case.
bool ConversationSays(const QList<AskExchange>& own, const QString& wanted) {
  return std::any_of(own.cbegin(), own.cend(), [&wanted](const AskExchange& exchange) {
    return exchange.question.contains(wanted, Qt::CaseInsensitive) ||
           exchange.answer.contains(wanted, Qt::CaseInsensitive);
  });
}

}  // namespace

QList<TierRow> ReadTiers(const QJsonObject& answer) {
  QList<TierRow> rows;
  for (const QJsonValue& element : answer.value(QLatin1String("rows")).toArray()) {
    const QJsonObject object = element.toObject();
    TierRow row;
    row.tier = RecordFields::Text(object, "tier");
    // A row without a tier has nothing to be known by and is left out; other missing fields do not
    // cost a row its place.
    if (row.tier.isEmpty()) continue;
    row.name = RecordFields::Text(object, "name");
    row.model = RecordFields::Text(object, "model");
    row.status = RecordFields::Text(object, "status");
    row.installed = RecordFields::Bool(object, "installed");
    // The verdict sits one level deeper. An absent "fit" becomes an empty object, so the lookup
    // still works and finds nothing.
    row.verdict = RecordFields::Text(object.value(QLatin1String("fit")).toObject(), "verdict");
    row.sizeBytes = RecordFields::Num(object, "sizeBytes");
    rows.append(row);
  }
  return rows;
}

QList<BuildStep> BuildSteps(const QJsonObject& spec) {
  QList<QJsonObject> chain;
  // Follows "of" inwards until it is missing or empty. Prepending turns the order round, so a
  // fillet of a hole of a pad is listed as pad, hole, fillet.
  for (QJsonObject solid = spec.value(QLatin1String("solid")).toObject(); !solid.isEmpty();
       solid = solid.value(QLatin1String("of")).toObject())
    chain.prepend(solid);
  QList<BuildStep> steps;
  if (chain.isEmpty()) return steps;
  QList<BuildCorner> corners;
  QString plane;
  double heightMm = 0;
  for (qsizetype i = 0; i < chain.size(); ++i) {
    QJsonObject solid = chain[i];
    BuildStep step;
    step.said = BuildStepSaid(solid);
    if (i == 0) {
      QJsonObject sketch = solid.value(QLatin1String("sketch")).toObject();
      // Only a pad with a sketch has its corners sharpened. With any other base the corner list
      // stays empty, the sketch is loaded with its arcs, and no fillet steps are added at the end.
      if (!sketch.isEmpty() && RecordFields::Text(solid, "kind") == QLatin1String("pad")) {
        QJsonArray entities = sketch.value(QLatin1String("entities")).toArray();
        // The entities are a copy taken out of the sketch, which is itself a copy out of the
        // solid, so the changed values have to be put back at both levels to reach the operation.
        corners = BuildSharpCorners(entities);
        sketch.insert(QStringLiteral("entities"), entities);
        solid.insert(QStringLiteral("sketch"), sketch);
        plane = RecordFields::Text(sketch, "plane");
        heightMm = RecordFields::Num(solid, "heightMm");
      }
      if (!sketch.isEmpty()) step.said = QStringLiteral("Sketch, then ") + step.said;
      // Starts from the full spec so that its other fields travel with the first step; only the
      // solid is replaced, by the base alone.
      QJsonObject whole = spec;
      whole.insert(QStringLiteral("solid"), solid);
      step.op = QJsonObject{{QStringLiteral("op"), QStringLiteral("part.load")}, {QStringLiteral("spec"), whole}};
    } else {
      // The nested solid was already sent by the earlier steps, so a "$here" node takes its place
      // and the operation carries this one feature.
      solid.insert(QStringLiteral("of"), QJsonObject{{QStringLiteral("kind"), QStringLiteral("$here")}});
      step.op = QJsonObject{{QStringLiteral("op"), QStringLiteral("part.node")},
                            {QStringLiteral("how"), QStringLiteral("wrap")},
                            {QStringLiteral("address"), QStringLiteral("solid")},
                            {QStringLiteral("node"), solid}};
    }
    steps << step;
  }
  // These steps come after all the features and carry no operation yet, because a fillet must name
  // an edge of the built part. They keep the corner, radius, plane and pad height that FilletOp
  // needs to find that edge.
  for (const BuildCorner& corner : corners) {
    BuildStep step;
    step.said = QStringLiteral("Fillet r%1 mm").arg(BuildNumber(corner.radius));
    step.fillet = true;
    step.plane = plane;
    step.cornerXMm = corner.at.x;
    step.cornerYMm = corner.at.y;
    step.radiusMm = corner.radius;
    step.heightMm = heightMm;
    steps << step;
  }
  return steps;
}

// Looks for the one straight edge that rises from the corner of the sketch and wraps the part in a
// fillet of it. With no match or several, it returns an empty object and fills reason; on success
// reason is left untouched.
QJsonObject FilletOp(const BuildStep& step, const QList<EdgeRow>& edges, QString& reason) {
  // A sketch's (u, v) are read as the global coordinates its plane is named after:
  // (x, y) on XY, (x, z) on XZ, (y, z) on YZ, with no offset of the plane and no sign of
  // its normal. That is how the part session lays a base sketch (the stand-in builds its
  // pads from the origin), so a corner of the sketch is where the built edge stands.
  const QString plane = step.plane.toUpper();
  // Positions in centreMm of the sketch's two axes: 0 and 2 for XZ, 1 and 2 for YZ, 0 and 1 for XY
  // and for any other or empty plane name.
  const int second = plane == QLatin1String("XZ") || plane == QLatin1String("YZ") ? 2 : 1;
  const int along = plane == QLatin1String("YZ") ? 1 : 0;
  const auto near = [](double a, double b) { return std::fabs(a - b) <= 0.001; };
  QList<const EdgeRow*> candidates;
  for (const EdgeRow& edge : edges) {
    if (edge.geometry != QLatin1String("Line")) continue;
    // The edge must be as long as the pad is high, so one that a later feature shortened does not
    // match. Without a positive height the length is not compared.
    if (step.heightMm > 0 && !near(edge.sizeMm, step.heightMm)) continue;
    // Along an edge square to the sketch the two in-plane coordinates do not change, so its centre
    // can be compared with the corner. On XY, corner (50, 30) of a pad 10 mm high matches a 10 mm
    // line centred at (50, 30, 5).
    if (!near(edge.centreMm[size_t(along)], step.cornerXMm) || !near(edge.centreMm[size_t(second)], step.cornerYMm))
      continue;
    candidates << &edge;
  }
  // Exactly one edge is required: with several at the same place, picking one would be a guess, so
  // the caller gets the count in the reason instead.
  if (candidates.size() == 1) {
    const QJsonObject node{{QStringLiteral("kind"), QStringLiteral("fillet")},
                           {QStringLiteral("of"), QJsonObject{{QStringLiteral("kind"), QStringLiteral("$here")}}},
                           {QStringLiteral("radiusMm"), step.radiusMm},
                           {QStringLiteral("edges"), QJsonArray{candidates.first()->token}}};
    return QJsonObject{{QStringLiteral("op"), QStringLiteral("part.node")},
                       {QStringLiteral("how"), QStringLiteral("wrap")},
                       {QStringLiteral("address"), QStringLiteral("solid")},
                       {QStringLiteral("node"), node}};
  }
  if (candidates.isEmpty())
    reason = QStringLiteral("no straight edge of the part stands at the rounded corner %1, %2 mm of the sketch, so it "
                            "was not filleted")
                 .arg(BuildNumber(step.cornerXMm), BuildNumber(step.cornerYMm));
  else
    reason = QStringLiteral("%1 edges stand at the rounded corner %2, %3 mm of the sketch, so it was not filleted")
                 .arg(QString::number(candidates.size()), BuildNumber(step.cornerXMm), BuildNumber(step.cornerYMm));
  return QJsonObject();
}

// Returns 1 to start a new part, 2 to change the part in hand and 0 for everything else, such as
// questions and empty text. The order of the tests decides mixed cases: signs of a new part come
// first, then the question mark, then the question words, then the change verbs.
int IntentOf(const QString& text, bool partInHand) {
  // Everything but a to z, digits and the hyphen separates words, so punctuation never sticks to a
  // verb and a hyphenated word stays one.
  static const QRegularExpression split(QStringLiteral("[^a-z0-9\\-]+"));
  const QString trimmed = text.trimmed();
  const QString lower = trimmed.toLower();
  const QStringList words = lower.split(split, Qt::SkipEmptyParts);
  if (words.isEmpty()) return 0;
  const bool please = words.first() == QLatin1String("please");
  // A leading "please" is stepped over when a word follows it, and e then marks the verb's
  // position. "please" alone becomes the verb itself, matches no set and ends as 0.
  const QString verb = please && words.size() >= 2 ? words.at(1) : words.first();
  const qsizetype e = please ? 1 : 0;
  bool newPart = lower.contains(QLatin1String("new part"));
  if (!newPart && DesignMakeVerbs().contains(verb)) {
    // Looks at no more than three words after the verb. In "please design me a bracket" the verb
    // is word 1, so words 2 to 4 are read and "a" at 3 makes it a new part.
    for (qsizetype i = e + 1; i <= e + 3 && i < words.size(); ++i) {
      if (words.at(i) == QLatin1String("a") || words.at(i) == QLatin1String("an")) newPart = true;
    }
  }
  if (newPart) return 1;
  // Comes after the new part test, so "can you start a new part?" still gives 1, while "make it
  // thicker?" gives 0 although its verb asks for a change.
  if (trimmed.endsWith(QLatin1Char('?'))) return 0;
  if (DesignAskWords().contains(verb)) return 0;
  // With no part in hand there is nothing to change, so the same words start a new one.
  if (DesignChangeVerbs().contains(verb)) return partInHand ? 2 : 1;
  return 0;
}

DesignStatus ReadDesign(const QJsonObject& answer) {
  DesignStatus status;
  const QJsonValue strip = answer.value(QLatin1String("strip"));
  // The strip is what marks an answer as a design status. Without it the default status goes back
  // with present not set, and no other field is read.
  if (!strip.isArray()) return status;
  status.present = true;
  status.idea = RecordFields::Text(answer, "idea");
  status.status = RecordFields::Text(answer, "status");
  status.blocked = RecordFields::Text(answer, "blocked");
  status.phase = RecordFields::Int(answer, "phase");
  const QJsonObject awaiting = answer.value(QLatin1String("awaiting")).toObject();
  if (!awaiting.isEmpty()) {
    status.awaitingPhase = DesignWhole(awaiting, "phase", -1);
    status.awaitingKind = RecordFields::Text(awaiting, "kind");
  }
  for (const QJsonValue& item : strip.toArray()) {
    const QJsonObject object = item.toObject();
    // Who made the phase lies two objects deep. If either is missing, the provider and model are
    // looked up in an empty object.
    const QJsonObject by =
        object.value(QLatin1String("record")).toObject().value(QLatin1String("by")).toObject();
    // Filled by position, so this order must follow the fields of DesignPhase.
    status.phases << DesignPhase{RecordFields::Int(object, "n"),     RecordFields::Text(object, "name"),
                                 RecordFields::Text(object, "file"), RecordFields::Text(object, "state"),
                                 RecordFields::Text(by, "provider"), RecordFields::Text(by, "model")};
  }
  for (const QJsonValue& item : answer.value(QLatin1String("runs")).toArray()) {
    const QJsonObject object = item.toObject();
    DesignRunRow run;
    run.id = RecordFields::Text(object, "id");
    run.verb = RecordFields::Text(object, "verb");
    run.said = RecordFields::Text(object, "said");
    run.why = RecordFields::Text(object, "why");
    run.phase = DesignWhole(object, "phase", -1);
    // A missing or non-numeric code becomes -1. Part and StudyFile count only code 0 as a success,
    // so such a run is never taken for one.
    run.code = DesignWhole(object, "code", -1);
    run.files = RecordFields::Sentences(object, "files");
    status.runs << run;
  }
  for (const QJsonValue& item : answer.value(QLatin1String("questions")).toArray()) {
    const QJsonObject object = item.toObject();
    // Only questions still waiting for an answer are kept.
    if (!RecordFields::Text(object, "answer").isEmpty()) continue;
    status.questions << QStringLiteral("%1  %2  (default: %3)")
                            .arg(RecordFields::Text(object, "id"), RecordFields::Text(object, "question"),
                                 RecordFields::Text(object, "default"));
  }
  const QJsonArray rows = answer.value(QLatin1String("trace")).toObject().value(QLatin1String("rows")).toArray();
  for (const QJsonValue& item : rows) {
    // Every trace row counts towards the total, whatever its status, and those marked "proven" are
    // also counted apart.
    ++status.traced;
    if (RecordFields::Text(item.toObject(), "status") == QLatin1String("proven")) ++status.proven;
  }
  return status;
}

// Names the part from the ids of successful runs. The first geometry run decides at once; without
// one, the last build run does. Successful runs "build-a1" and "build-a2" give "a2", but a
// successful "geometry-b" anywhere among them gives "b". With neither, the result is empty. The
// numbers 9 and 6 are the lengths of the two prefixes.
QString DesignStatus::Part() const {
  QString built;
  for (const DesignRunRow& run : runs) {
    if (run.code != 0) continue;
    if (run.id.startsWith(QLatin1String("geometry-"))) return run.id.mid(9);
    if (run.id.startsWith(QLatin1String("build-"))) built = run.id.mid(6);
  }
  return built;
}

// The last successful stress run wins: "stress-bracket" gives "bracket.stress.json". Without one
// the result is empty.
QString DesignStatus::StudyFile() const {
  QString study;
  for (const DesignRunRow& run : runs) {
    if (run.code == 0 && run.id.startsWith(QLatin1String("stress-"))) study = run.id.mid(7) + QStringLiteral(".stress.json");
  }
  return study;
}

// Cuts decimals to about four significant digits and copies all other text as it is. Whole numbers
// are not matched, nor is a number touching a letter, a digit, an underscore or a further point,
// so "v1.25" and "1.2.3" keep their form.
QString RoundNumbers(const QString& text) {
  static const QRegularExpression decimal(QStringLiteral("(?<![\\w.])(-?)(\\d+)\\.(\\d+)(?![\\w.])"));
  QString out;
  qsizetype copied = 0;
  QRegularExpressionMatchIterator it = decimal.globalMatch(text);
  while (it.hasNext()) {
    const QRegularExpressionMatch match = it.next();
    // Copies the text between the previous match and this one. Moving copied forward before the
    // early continue below keeps that text from being written twice.
    out += QStringView(text).mid(copied, match.capturedStart() - copied);
    copied = match.capturedEnd();
    const QString whole = match.captured(2);
    const QString fraction = match.captured(3);
    const double value = match.captured(0).toDouble();
    // Digits past what a double holds are kept as written: rounded, they would come
    // out as "inf" or as a zero that the text never said.
    const auto nought = [](QChar digit) { return digit == QLatin1Char('0'); };
    // Tells a zero that was written as one, such as "0.0000", from a tiny number that became 0 on
    // conversion. The first may be shortened; the second must stay as written.
    const bool saidZero = std::all_of(whole.begin(), whole.end(), nought) && std::all_of(fraction.begin(), fraction.end(), nought);
    if (!std::isfinite(value) || (value == 0 && !saidZero)) {
      out += match.captured(0);
      continue;
    }
    // Decimal places that leave four significant digits. 12.3456 has two digits before the point,
    // so two places give 12.35; 12345.67 gets none and becomes 12346. Below 1 the leading zeros do
    // not count: for 0.012346 the logarithm's floor is -2, so 3 + 2 = 5 places give 0.01235. A
    // written zero takes the other branch and gets three.
    qsizetype places = 0;
    if (whole == QLatin1String("0") && value != 0)
      places = 3 - qsizetype(std::floor(std::log10(std::fabs(value))));
    else
      places = std::max<qsizetype>(0, 4 - whole.size());
    // Rounding only ever shortens. "1.5" would be allowed three places but has one, so it stays
    // "1.5" and gains no zeros that would suggest more precision.
    if (places < fraction.size())
      out += QString::number(value, 'f', int(places));
    else
      out += match.captured(0);
  }
  out += QStringView(text).mid(copied);
  return out;
}

QString RoundMarkdown(const QString& markdown) {
  return OutsideCode(markdown, RoundNumbers);
}

QString KeepUnitsTogether(const QString& markdown) {
  // The lookahead demands that the unit ends there; without it the "m" of "5 more" would pass for
  // a unit.
  static const QRegularExpression gap(QStringLiteral("(\\d) (%1)(?![\\w])").arg(kUnits));
  return OutsideCode(markdown, [](const QString& piece) {
    QString joined = piece;
    // A no-break space replaces the plain one, so a line cannot wrap between a number and its
    // unit.
    joined.replace(gap, QStringLiteral("\\1\u00A0\\2"));
    return joined;
  });
}

QString UnitsPattern() {
  // A bare list of alternatives without a group around it. Whoever builds it into a larger pattern
  // must add the group, as the patterns in this file do, or the alternatives would split the whole
  // pattern.
  return kUnits;
}

// Collects the numbers of the claims that also stand in the answer, each once, and marks them
// confirmed or not by the state of their claims. Marks keep the order in which the claims first
// mention them.
QList<NumberMark> MarksFor(const QString& answer, const QList<AskClaim>& claims) {
  static const QRegularExpression number(
      QStringLiteral("(?<![\\w.])-?\\d+(?:[.,]\\d+)?(?:[ \\x{00A0}]?(?:%1))?(?![\\w])").arg(kUnits));
  QList<NumberMark> marks;
  QSet<QString> seen;
  for (const AskClaim& claim : claims) {
    const bool supported = claim.state == QLatin1String("supported");
    QRegularExpressionMatchIterator it = number.globalMatch(claim.text);
    while (it.hasNext()) {
      QString n = it.next().captured(0);
      // Both kinds of space are brought to the plain one, so "12 mm" is one entry in seen however
      // a claim spells it.
      n.replace(QChar(0x00A0), QLatin1Char(' '));
      QString joined = n;
      joined.replace(QLatin1Char(' '), QChar(0x00A0));
      // The answer may hold either spelling, for example after KeepUnitsTogether, so both are
      // tried. A number that stands only in the claim has nothing to mark.
      if (!answer.contains(n) && !answer.contains(joined)) continue;
      if (!seen.contains(n)) {
        seen.insert(n);
        marks << NumberMark{n, supported, claim.state};
      } else if (!supported) {
        // One unsupported claim is enough to withdraw the confirmation, and a supported one met
        // later does not bring it back. If "12 mm" is in a supported and then in an unsupported
        // claim, its mark ends unconfirmed with the second claim's state.
        for (NumberMark& mark : marks) {
          if (mark.text != n) continue;
          mark.confirmed = false;
          mark.state = claim.state;
        }
      }
    }
  }
  return marks;
}

// Names the first other language or program the answer turns to, or returns an empty text. Fenced
// blocks are examined in order, first by tag and then by content; the prose is searched only when
// no block settles it.
QString ForeignCode(const QString& answer) {
  // The body is matched lazily, so it ends at the next closing fence and two blocks are not read
  // as one.
  static const QRegularExpression fence(QStringLiteral("```\\s*([A-Za-z0-9_+#\\-]*)\\s*\\n([\\s\\S]*?)```"));
  static const QHash<QString, QString> named{
      {QStringLiteral("scad"), QStringLiteral("OpenSCAD")},     {QStringLiteral("openscad"), QStringLiteral("OpenSCAD")},
      {QStringLiteral("python"), QStringLiteral("Python")},     {QStringLiteral("py"), QStringLiteral("Python")},
      {QStringLiteral("cadquery"), QStringLiteral("CadQuery")}, {QStringLiteral("freecad"), QStringLiteral("FreeCAD")},
      {QStringLiteral("javascript"), QStringLiteral("JavaScript")}, {QStringLiteral("js"), QStringLiteral("JavaScript")},
      {QStringLiteral("typescript"), QStringLiteral("TypeScript")}, {QStringLiteral("ts"), QStringLiteral("TypeScript")},
      {QStringLiteral("cpp"), QStringLiteral("C++")},           {QStringLiteral("c++"), QStringLiteral("C++")},
      {QStringLiteral("c"), QStringLiteral("C")},               {QStringLiteral("csharp"), QStringLiteral("C#")},
      {QStringLiteral("cs"), QStringLiteral("C#")},             {QStringLiteral("java"), QStringLiteral("Java")},
      {QStringLiteral("gcode"), QStringLiteral("G-code")},      {QStringLiteral("g-code"), QStringLiteral("G-code")},
      {QStringLiteral("vba"), QStringLiteral("VBA")},           {QStringLiteral("lua"), QStringLiteral("Lua")},
      {QStringLiteral("lisp"), QStringLiteral("AutoLISP")},     {QStringLiteral("autolisp"), QStringLiteral("AutoLISP")},
      {QStringLiteral("matlab"), QStringLiteral("MATLAB")},     {QStringLiteral("fusion"), QStringLiteral("Fusion 360")},
      {QStringLiteral("step"), QStringLiteral("STEP")},         {QStringLiteral("stl"), QStringLiteral("STL")}};
  static const QRegularExpression scadCall(
      QStringLiteral("\\b(cube|cylinder|difference|union|translate|rotate|linear_extrude)\\s*\\("));
  // The multiline option lets the caret match at every line, so an import below a leading comment
  // is found too.
  static const QRegularExpression importLine(QStringLiteral("^\\s*(import|from)\\s+\\w+"),
                                             QRegularExpression::MultilineOption);
  static const QRegularExpression program(
      QStringLiteral("\\b(open|paste|run|load) (it |this |the code |the script )?(in|into) "
                     "(OpenSCAD|FreeCAD|Fusion 360|Fusion|SolidWorks|Onshape|Blender|CadQuery)\\b"),
      QRegularExpression::CaseInsensitiveOption);
  QRegularExpressionMatchIterator it = fence.globalMatch(answer);
  while (it.hasNext()) {
    const QRegularExpressionMatch match = it.next();
    const QString tag = match.captured(1).toLower();
    const auto found = named.constFind(tag);
    // A known tag decides without a look at the body. An empty or unlisted tag, such as "json",
    // falls through to the content tests.
    if (found != named.constEnd()) return found.value();
    const QString body = match.captured(2);
    // The order runs from the specific to the general. CadQuery and FreeCAD scripts are Python and
    // usually open with an import line, so the import test must come last or it would claim them.
    if (scadCall.match(body).hasMatch()) return QStringLiteral("OpenSCAD");
    if (body.contains(QLatin1String("Workplane("))) return QStringLiteral("CadQuery");
    if (body.contains(QLatin1String("App.")) || body.contains(QLatin1String("Part.make")))
      return QStringLiteral("FreeCAD");
    if (importLine.match(body).hasMatch()) return QStringLiteral("Python");
  }
  const QRegularExpressionMatch said = program.match(answer);
  // Group 4 is the program's name, after the verb, the optional object and "in" or "into". It
  // comes back spelled as in the answer, since the search ignores case.
  return said.hasMatch() ? said.captured(4) : QString();
}

// The keys and the extra words share a second line with four spaces between them. If both are
// empty there is no line break, and the text is what alone.
QString Tip(const QString& what, const QString& keys, const QString& more) {
  QStringList pieces;
  if (!keys.isEmpty()) pieces << KeysSaid(keys);
  if (!more.isEmpty()) pieces << more;
  if (pieces.isEmpty()) return what;
  return what + QLatin1Char('\n') + pieces.join(QStringLiteral("    "));
}

QString KeysSaid(const QString& keys) {
  return keys;
}

// Line breaks and runs of spaces become single spaces first, so the title is one line. More than
// 60 units are cut to 57 plus three dots, which makes 60 again. If unit 57 is the first half of a
// pair, the cut moves back to 56.
QString TitleOf(const QString& text) {
  const QString simple = text.simplified();
  if (simple.size() <= 60) return simple;
  // A character written as two UTF-16 units is kept whole or left out whole.
  const qsizetype keep = simple.at(56).isHighSurrogate() ? 56 : 57;
  return simple.left(keep).trimmed() + QStringLiteral("...");
}

// A stated reason for not checking comes before any counts. Without a reason and without any trace
// of a check the result is empty, which differs from a check that found no claims: that reads "0
// confirmed, 0 unconfirmed".
QString CheckSaid(const AskExchange& exchange) {
  if (!exchange.unchecked.isEmpty()) return QStringLiteral("Not checked (%1)").arg(exchange.unchecked);
  const AskChecked& checked = exchange.checked;
  // Details or a claim count are taken as signs of a check even if present is not set. Five claims
  // with three supported read "3 confirmed, 2 unconfirmed"; the lower bound of 0 prevents a
  // negative count if supported exceeds claims.
  if (checked.present || checked.claims != 0 || !checked.details.isEmpty())
    return QStringLiteral("%1 confirmed, %2 unconfirmed")
        .arg(QString::number(checked.supported), QString::number(std::max(0, checked.claims - checked.supported)));
  return QString();
}

// Below a minute one decimal is shown, so 1234 ms reads "1.2 s". From there on whole seconds are
// used, with the rest cut off and the seconds padded to two digits: 125000 ms reads "2 min 05 s".
// A negative time gives an empty text.
QString ElapsedSaid(qint64 ms) {
  if (ms < 0) return QString();
  if (ms < 60000) return QStringLiteral("%1 s").arg(QString::number(double(ms) / 1000.0, 'f', 1));
  const qint64 seconds = ms / 1000;
  return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

Conversation ReadConversationFile(const QJsonObject& object) {
  Conversation conversation;
  const QJsonValue turns = object.value(QLatin1String("turns"));
  // Any version but 1, or turns that are not a list, gives an empty conversation without even an
  // id, by which a caller can tell that nothing was read.
  if (RecordFields::Int(object, "version") != 1 || !turns.isArray()) return conversation;
  conversation.id = RecordFields::Text(object, "id");
  for (const QJsonValue& item : turns.toArray()) {
    const QJsonObject turnObject = item.toObject();
    Turn turn;
    turn.role = RecordFields::Text(turnObject, "role");
    turn.text = RecordFields::Text(turnObject, "text");
    for (const QJsonValue& name : turnObject.value(QLatin1String("attachments")).toArray())
      turn.attachments << name.toString();
    turn.model = RecordFields::Text(turnObject, "model");
    turn.at = RecordFields::Text(turnObject, "at");
    conversation.turns << turn;
  }
  // Title and time come from the first user turn, so a file that opens with an assistant turn is
  // still named after the question. Without a user turn neither is set. as_const keeps the loop
  // from detaching the list.
  for (const Turn& turn : std::as_const(conversation.turns)) {
    if (turn.role != QLatin1String("user")) continue;
    conversation.title = TitleOf(turn.text);
    conversation.at = turn.at;
    break;
  }
  return conversation;
}

// Ties each question and answer pair of the files to one exchange of the history, sorts the
// conversations by time, and puts the exchanges left over into one extra conversation at the
// front. The conversations are taken by value, so the caller's list is unchanged.
QList<Conversation> Group(const QList<AskExchange>& exchanges, QList<Conversation> conversations) {
  // The history's exchanges by question, in history order: a pair looks only at the
  // exchanges asked the same, from the first of them that is not claimed yet, so that
  // grouping stays near one pass over each list even when one question is asked often.
  struct AskedSame {
    QList<qsizetype> exchanges;
    qsizetype first = 0;  // every exchange before it is claimed
  };
  QHash<QString, AskedSame> asked;
  for (qsizetype e = 0; e < exchanges.size(); ++e)
    if (!exchanges[e].hash.isEmpty()) asked[exchanges[e].question].exchanges.append(e);
  // Shared by all conversations, so one exchange is never tied twice. If two files hold the same
  // question and answer and the history has them as h1 and h2, the file read first gets h1 and the
  // next gets h2.
  QSet<QString> claimed;
  for (Conversation& conversation : conversations) {
    // Rebuilt with one entry per pair, empty where nothing could be tied. ExchangesOf finds a
    // pair's hash by its position, so the empty entries must not be left out.
    conversation.hashes.clear();
    qsizetype i = 0;
    while (i + 1 < conversation.turns.size()) {
      // Steps by one turn when no pair starts here. For user, user, assistant the first question
      // is passed over and the pair is found at the second.
      if (!ConversationPairAt(conversation, i)) {
        ++i;
        continue;
      }
      const QString& said = conversation.turns[i + 1].text;
      const QString saidTrimmed = said.trimmed();
      QString tied;
      const auto found = asked.find(conversation.turns[i].text);
      if (found != asked.end()) {
        AskedSame& same = found.value();
        // The start can move forward for good, because a claimed hash is never released. Claimed
        // exchanges further on are possible, as answers may match out of order, so the loop below
        // checks again.
        while (same.first < same.exchanges.size() && claimed.contains(exchanges[same.exchanges[same.first]].hash))
          ++same.first;
        for (qsizetype k = same.first; k < same.exchanges.size(); ++k) {
          const AskExchange& exchange = exchanges[same.exchanges[k]];
          if (claimed.contains(exchange.hash)) continue;
          // An answer turn that says nothing (stopped before its first word) is the same
          // only as an answer that said nothing: every answer begins with an empty text.
          const bool answered = saidTrimmed.isEmpty()
                                    ? exchange.answer.trimmed().isEmpty()
                                    : exchange.answer == said || exchange.answer.startsWith(saidTrimmed);
          if (!answered) continue;
          tied = exchange.hash;
          break;
        }
      }
      if (!tied.isEmpty()) claimed.insert(tied);
      conversation.hashes << tied;
      i += 2;
    }
  }
  // Files of the same time keep the order they were read in.
  std::stable_sort(conversations.begin(), conversations.end(),
                   [](const Conversation& a, const Conversation& b) { return a.at < b.at; });
  // Made after the sort and prepended, so it stays first whatever its time. It has no turns, and
  // that is how ExchangesOf knows to select its exchanges by hash alone.
  Conversation earlier;
  earlier.id = QStringLiteral("earlier");
  earlier.title = QString::fromLatin1(kEarlier);
  for (const AskExchange& exchange : exchanges) {
    if (exchange.hash.isEmpty() || claimed.contains(exchange.hash)) continue;
    // The time is that of the first leftover exchange in history order.
    if (earlier.hashes.isEmpty()) earlier.at = exchange.at;
    earlier.hashes << exchange.hash;
  }
  if (earlier.hashes.isEmpty()) return conversations;
  conversations.prepend(earlier);
  return conversations;
}

// Exchanges without a hash are not indexed. If a hash occurs twice the later position replaces the
// earlier one, the same choice that ExchangesOf makes when it searches without this index.
QHash<QString, qsizetype> ExchangesByHash(const QList<AskExchange>& exchanges) {
  QHash<QString, qsizetype> byHash;
  byHash.reserve(exchanges.size());
  for (qsizetype i = 0; i < exchanges.size(); ++i)
    if (!exchanges[i].hash.isEmpty()) byHash.insert(exchanges[i].hash, i);
  return byHash;
}

// Lists the exchanges to show for a conversation. One without turns takes its hashes from the
// history, in history order. One with turns gives an exchange per pair, in turn order: the
// recorded one if it is found, else one made up from the two turns. Those named in takenBack are
// left out of both.
QList<AskExchange> ExchangesOf(const Conversation& conversation, const QList<AskExchange>& exchanges,
                               const QHash<QString, qsizetype>& byHash) {
  const QSet<QString> leftOut(conversation.takenBack.cbegin(), conversation.takenBack.cend());
  QList<AskExchange> result;
  if (conversation.turns.isEmpty()) {
    const QSet<QString> hashes(conversation.hashes.cbegin(), conversation.hashes.cend());
    for (const AskExchange& exchange : exchanges) {
      if (!exchange.hash.isEmpty() && hashes.contains(exchange.hash) && !leftOut.contains(exchange.hash))
        result << exchange;
    }
    return result;
  }
  qsizetype i = 0;
  qsizetype pair = 0;
  while (i + 1 < conversation.turns.size()) {
    if (!ConversationPairAt(conversation, i)) {
      ++i;
      continue;
    }
    // Counted from 1 and before anything is skipped, so taking one pair back does not change the
    // keys of the pairs after it.
    ++pair;
    const Turn& user = conversation.turns[i];
    const Turn& assistant = conversation.turns[i + 1];
    i += 2;
    // Gives an empty text when the list is shorter than the number of pairs, as for a conversation
    // that has not been through Group.
    const QString listed = conversation.hashes.value(pair - 1);
    const bool fromHashes = !listed.isEmpty();
    // An untied pair gets a key from the conversation and its position: the second pair of "c-17"
    // is "c-17#2". The made exchange carries it as its hash, so it can be named in takenBack like
    // a recorded one.
    const QString key = fromHashes ? listed : QStringLiteral("%1#%2").arg(conversation.id).arg(pair);
    if (leftOut.contains(key)) continue;
    const qsizetype found = fromHashes ? byHash.value(key, -1) : -1;
    // The lower bound catches the -1 of a hash that was not found; the upper one guards against an
    // index built from a longer list.
    if (found >= 0 && found < exchanges.size()) {
      result << exchanges[found];
      continue;
    }
    // Also reached when a listed hash is not in the history; the exchange then keeps that hash but
    // takes its texts from the file.
    AskExchange made;
    made.question = user.text;
    made.answer = assistant.text;
    made.at = assistant.at;
    made.hash = key;
    Kit::SplitModel(assistant.model, made.provider, made.model);
    for (const QString& name : user.attachments) {
      AskAttachment attachment;
      attachment.name = name;
      made.attachments << attachment;
    }
    result << made;
  }
  return result;
}

QList<AskExchange> ExchangesOf(const Conversation& conversation, const QList<AskExchange>& exchanges) {
  // Only the hashes this conversation names are looked for, from the newest exchange
  // back, so that one conversation never indexes the whole history.
  QHash<QString, qsizetype> wanted;
  // Without turns the map stays empty, as the other overload then goes by the conversation's
  // hashes and does not use the index.
  if (!conversation.turns.isEmpty()) {
    for (const QString& hash : conversation.hashes)
      if (!hash.isEmpty()) wanted.insert(hash, -1);
    qsizetype missing = wanted.size();
    // Stops as soon as every wanted hash has a position. Coming from the end, the first hit is the
    // newest, and an entry already filled is not overwritten.
    for (qsizetype e = exchanges.size() - 1; e >= 0 && missing > 0; --e) {
      const auto it = wanted.find(exchanges[e].hash);
      if (it == wanted.end() || it.value() >= 0) continue;
      it.value() = e;
      --missing;
    }
  }
  return ExchangesOf(conversation, exchanges, wanted);
}

// An empty query matches everything. The title is tried before the exchanges, so their list is not
// built when the title already matches. This form takes a ready index, which pays off when many
// conversations are searched against one history.
bool Matches(const Conversation& conversation, const QList<AskExchange>& exchanges,
             const QHash<QString, qsizetype>& byHash, const QString& query) {
  const QString wanted = query.trimmed();
  return wanted.isEmpty() || conversation.title.contains(wanted, Qt::CaseInsensitive) ||
         ConversationSays(ExchangesOf(conversation, exchanges, byHash), wanted);
}

// Same rule without an index; the hashes are looked up anew for the one conversation.
bool Matches(const Conversation& conversation, const QList<AskExchange>& exchanges, const QString& query) {
  const QString wanted = query.trimmed();
  return wanted.isEmpty() || conversation.title.contains(wanted, Qt::CaseInsensitive) ||
         ConversationSays(ExchangesOf(conversation, exchanges), wanted);
}

QString NewConversationId(qint64 ms) {
  // Unique only as far as the time is: two calls with the same millisecond give the same id. For
  // 1700 it is "c-1700".
  return QStringLiteral("c-%1").arg(ms);
}

}  // namespace ChatRules
