/*
 * Translates a 2D sketch between the window's model and JSON, in both a file form and the form of
 * the engine's answers. Writing builds one object from a sketch document, a name and an optional
 * pad; reading a file goes through strict entity and constraint readers and hands the finished
 * lists to the document in one step at the end. Engine answers take a separate path that fills in
 * a solver state, an entity list and a list of constraint names, and is more lenient about missing
 * numbers. Readers report failure by returning false with a sentence in why. Nothing is kept
 * between calls, so callers own what is filled in.
 */
#include "projectfiles/SketchFile.h"

#include <QJsonArray>
#include <QJsonValue>

namespace {

// The braces make an array of two elements, u first, which is the order ReadPair takes them back
// in.
QJsonArray Pair(const SketchPointMm& p) {
  return QJsonArray{p.u, p.v};
}

// JSON numbers are doubles, so each component is converted explicitly, whatever type the vector
// stores.
QJsonArray Triple(const Vec3& v) {
  return QJsonArray{double(v.x), double(v.y), double(v.z)};
}

// Accepts exactly two numbers. The outputs are assigned only after both have been checked, so a
// refused value leaves u and v as they were. For example [3, 4.5] gives u = 3 and v = 4.5, while
// [3], [3, "4"] and [3, 4, 0] are refused.
bool ReadPair(const QJsonValue& value, double& u, double& v) {
  if (!value.isArray()) return false;
  const QJsonArray pair = value.toArray();
  if (pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble()) return false;
  u = pair[0].toDouble();
  v = pair[1].toDouble();
  return true;
}

// A missing key gives an undefined value, which is not an array, so it fails in the same way as a
// malformed pair.
bool ReadPoint(const QJsonObject& object, const char* key, SketchPointMm& point) {
  return ReadPair(object.value(QLatin1String(key)), point.u, point.v);
}

// A value that is not an array gives an empty list. An element that is not a string becomes an
// empty text rather than being dropped, so the count still matches the array.
QStringList Texts(const QJsonValue& value) {
  QStringList texts;
  for (const QJsonValue& element : value.toArray()) texts << element.toString();
  return texts;
}

// Returns false every time, so that a reader can set the reason and leave in a single return
// statement.
bool Refuse(QString& why, const QString& sentence) {
  why = sentence;
  return false;
}

// The solver state object of an engine answer.
bool ReadSolved(const QJsonObject& object, SketchSolution& solution, QString& why) {
  // The dof number is the one field an answer must have. Zero is a meaningful count, so reading
  // its absence as a default 0 would pass off a missing answer as a real one.
  if (object.isEmpty() || !object.value(QLatin1String("dof")).isDouble())
    return Refuse(why, QStringLiteral("the engine answered without saying what the solver did, so nothing was read back"));
  // Starting from a fresh value keeps lists and flags of an earlier answer from surviving into
  // this one. A refusal above returns before this, leaving the caller's solution untouched.
  solution = SketchSolution();
  solution.answered = true;
  solution.said = object.value(QLatin1String("said")).toString();
  solution.dof = object.value(QLatin1String("dof")).toInt();
  solution.fullyConstrained = object.value(QLatin1String("fullyConstrained")).toBool(false);
  solution.ms = object.value(QLatin1String("ms")).toDouble(0);
  solution.conflicting = Texts(object.value(QLatin1String("conflicting")));
  solution.redundant = Texts(object.value(QLatin1String("redundant")));
  solution.partiallyRedundant = Texts(object.value(QLatin1String("partiallyRedundant")));
  return true;
}

// The entities of an engine answer: kinds this window does not draw are passed over.
bool ReadGeometry(const QJsonArray& array, std::vector<SketchEntity>& entities, QString& why) {
  // The list is emptied before anything is checked, so after a refusal it holds just the entities
  // read before the bad one, and should be used only when true is returned.
  entities.clear();
  for (const QJsonValue& value : array) {
    // An element that is not an object becomes an empty one here. It then has no kind and is
    // passed over below.
    const QJsonObject object = value.toObject();
    SketchEntity e;
    e.id = object.value(QLatin1String("id")).toInt();
    const QString kind = object.value(QLatin1String("kind")).toString();
    if (kind == QLatin1String("line")) {
      e.kind = SketchEntityKind::Line;
      if (!ReadPoint(object, "fromMm", e.from) || !ReadPoint(object, "toMm", e.to))
        return Refuse(why, QStringLiteral("the engine described the line with id %1 without saying where it is").arg(e.id));
    } else if (kind == QLatin1String("circle")) {
      e.kind = SketchEntityKind::Circle;
      if (!ReadPoint(object, "centreMm", e.from))
        return Refuse(why,
                      QStringLiteral("the engine described the circle with id %1 without saying where it is").arg(e.id));
      // A missing radius, like a missing arc angle below, reads as 0 and is not refused; only the
      // position is compulsory in an engine answer. ReadFileEntity is stricter about the same
      // fields.
      e.radius = object.value(QLatin1String("radiusMm")).toDouble(0);
    } else if (kind == QLatin1String("arc")) {
      e.kind = SketchEntityKind::Arc;
      if (!ReadPoint(object, "centreMm", e.from))
        return Refuse(why, QStringLiteral("the engine described the arc with id %1 without saying where it is").arg(e.id));
      e.radius = object.value(QLatin1String("radiusMm")).toDouble(0);
      e.fromDeg = object.value(QLatin1String("fromDeg")).toDouble(0);
      e.toDeg = object.value(QLatin1String("toDeg")).toDouble(0);
    } else {
      // Skipping leaves no gap in the list, so an entity's position in it can differ from its
      // position in the answer. The id is what identifies it.
      continue;
    }
    e.construction = object.value(QLatin1String("construction")).toBool(false);
    entities.push_back(e);
  }
  return true;
}

// Reads the solver state first, then the geometry, then the names, stopping at the first refusal.
// By the time geometry is refused the solution has already been replaced, so the outputs belong
// together only when true is returned. The two keys are parameters because the answers that share
// this layout name their lists differently.
bool ReadAnswer(const QJsonObject& object, const char* geometryKey, const char* namesKey, SketchSolution& solution,
                std::vector<SketchEntity>& entities, std::vector<std::string>& names, QString& why) {
  if (!ReadSolved(object.value(QLatin1String("solved")).toObject(), solution, why)) return false;
  if (!ReadGeometry(object.value(QLatin1String(geometryKey)).toArray(), entities, why)) return false;
  names.clear();
  // A state without a name still adds an empty text, so the nth name stays with the nth state of
  // the answer.
  for (const QJsonValue& state : object.value(QLatin1String(namesKey)).toArray())
    names.push_back(state.toObject().value(QLatin1String("name")).toString().toStdString());
  return true;
}

// One entity of a sketch file, which must hold everything this window draws.
bool ReadFileEntity(const QJsonObject& object, SketchEntity& e, QString& why) {
  const QJsonValue id = object.value(QLatin1String("id"));
  if (!id.isDouble())
    return Refuse(why, QStringLiteral("a piece of geometry in that sketch carries no id, so nothing in it could be "
                                      "referred to again"));
  e.id = id.toInt();
  const QJsonValue kindValue = object.value(QLatin1String("kind"));
  const QString kind = kindValue.toString();
  // Tells a missing number from a real 0: it returns whether the key held a number, and stores 0
  // in out when it did not. The conditions below rely on that result, not on the stored value.
  auto number = [&object](const char* key, double& out) {
    const QJsonValue value = object.value(QLatin1String(key));
    out = value.toDouble();
    return value.isDouble();
  };
  if (kind == QLatin1String("line")) {
    e.kind = SketchEntityKind::Line;
    if (!ReadPoint(object, "fromMm", e.from) || !ReadPoint(object, "toMm", e.to))
      return Refuse(why, QStringLiteral("the line with id %1 does not say where it runs from and to").arg(e.id));
  } else if (kind == QLatin1String("circle")) {
    e.kind = SketchEntityKind::Circle;
    if (!ReadPoint(object, "centreMm", e.from) || !number("radiusMm", e.radius))
      return Refuse(why, QStringLiteral("the circle with id %1 does not say where it is or how big").arg(e.id));
  } else if (kind == QLatin1String("arc")) {
    e.kind = SketchEntityKind::Arc;
    if (!ReadPoint(object, "centreMm", e.from) || !number("radiusMm", e.radius) || !number("fromDeg", e.fromDeg) ||
        !number("toDeg", e.toDeg))
      return Refuse(why, QStringLiteral("the arc with id %1 does not say where it is, how big, or between which two "
                                        "angles")
                             .arg(e.id));
  } else {
    // Unlike ReadGeometry, an unknown kind ends the read here, because saving the sketch again
    // would write it without that piece.
    return Refuse(why, QStringLiteral("that sketch holds geometry the engine calls \"%1\". This window draws only "
                                      "lines, circles and arcs, so opening it would lose it")
                           .arg(kind.isEmpty() ? QStringLiteral("nothing at all") : kind));
  }
  e.construction = object.value(QLatin1String("construction")).toBool(false);
  return true;
}

// Expects a newly made constraint: references are appended to c, and its value fields are set only
// when the object carries a value.
bool ReadFileConstraint(const QJsonObject& object, SketchConstraint& c, QString& why) {
  const QString kind = object.value(QLatin1String("kind")).toString();
  if (kind.isEmpty()) return Refuse(why, QStringLiteral("a constraint in that sketch says nothing about what kind it is"));
  c.kind = kind.toStdString();
  c.name = object.value(QLatin1String("name")).toString().toStdString();
  const QJsonArray refs = object.value(QLatin1String("of")).toArray();
  c.refs.reserve(size_t(refs.size()));
  for (const QJsonValue& element : refs) {
    const QJsonObject refObject = element.toObject();
    SketchRef ref;
    // The key "of" appears at two levels: on the constraint it holds the list of references, and
    // inside a reference it holds what is referred to. There a number is an entity id and a word
    // is one of the fixed references, stored as -1 to -3.
    const QJsonValue of = refObject.value(QLatin1String("of"));
    if (of.isDouble()) {
      ref.entity = of.toInt();
    } else {
      const QString text = of.toString();
      if (text == QLatin1String("origin")) {
        ref.entity = -1;
      } else if (text == QLatin1String("x-axis")) {
        ref.entity = -2;
      } else if (text == QLatin1String("y-axis")) {
        ref.entity = -3;
      } else {
        return Refuse(why, QStringLiteral("a constraint in that sketch is about %1, and this window knows an entity, "
                                          "the origin and the two axes")
                               .arg(text.isEmpty() ? QStringLiteral("nothing named") : text));
      }
    }
    const QString at = refObject.value(QLatin1String("at")).toString();
    // No "at" means the entity as a whole, which is how SketchConstraintToJson writes it.
    if (at.isEmpty()) {
      ref.at = SketchAt::Whole;
    } else if (at == QLatin1String("start")) {
      ref.at = SketchAt::Start;
    } else if (at == QLatin1String("end")) {
      ref.at = SketchAt::End;
    } else if (at == QLatin1String("centre")) {
      ref.at = SketchAt::Centre;
    } else {
      return Refuse(why, QStringLiteral("a constraint in that sketch names the point \"%1\" of something, and this "
                                        "window knows start, end and centre")
                             .arg(at));
    }
    c.refs.push_back(ref);
  }
  // The key carries the unit, so {"valueDeg": 45} gives 45 with degrees set. Millimetres are
  // looked for first and win if both keys are present. With neither key hasValue stays false,
  // which differs from a value of 0.
  if (object.contains(QLatin1String("valueMm"))) {
    c.hasValue = true;
    c.value = object.value(QLatin1String("valueMm")).toDouble(0);
    c.degrees = false;
  } else if (object.contains(QLatin1String("valueDeg"))) {
    c.hasValue = true;
    c.value = object.value(QLatin1String("valueDeg")).toDouble(0);
    c.degrees = true;
  }
  return true;
}

}  // namespace

// Writes only the fields its kind uses, under the keys ReadFileEntity requires for that kind. For
// circles and arcs the centre is held in from.
QJsonObject SketchEntityToJson(const SketchEntity& entity) {
  QJsonObject object;
  object.insert(QStringLiteral("id"), entity.id);
  switch (entity.kind) {
    case SketchEntityKind::Line:
      object.insert(QStringLiteral("kind"), QStringLiteral("line"));
      object.insert(QStringLiteral("fromMm"), Pair(entity.from));
      object.insert(QStringLiteral("toMm"), Pair(entity.to));
      break;
    case SketchEntityKind::Arc:
      object.insert(QStringLiteral("kind"), QStringLiteral("arc"));
      object.insert(QStringLiteral("centreMm"), Pair(entity.from));
      object.insert(QStringLiteral("radiusMm"), entity.radius);
      object.insert(QStringLiteral("fromDeg"), entity.fromDeg);
      object.insert(QStringLiteral("toDeg"), entity.toDeg);
      break;
    default:
      object.insert(QStringLiteral("kind"), QStringLiteral("circle"));
      object.insert(QStringLiteral("centreMm"), Pair(entity.from));
      object.insert(QStringLiteral("radiusMm"), entity.radius);
      break;
  }
  // Left out when false, since the readers take a missing flag as false.
  if (entity.construction) object.insert(QStringLiteral("construction"), true);
  return object;
}

// The counterpart of ReadFileConstraint. A reference to the end of entity 4 becomes {"of": 4,
// "at": "end"}, and one to the whole x axis becomes {"of": "x-axis"}.
QJsonObject SketchConstraintToJson(const SketchConstraint& constraint) {
  QJsonObject object;
  object.insert(QStringLiteral("kind"), QString::fromStdString(constraint.kind));
  QJsonArray refs;
  for (const SketchRef& ref : constraint.refs) {
    QJsonObject refObject;
    switch (ref.entity) {
      case -1: refObject.insert(QStringLiteral("of"), QStringLiteral("origin")); break;
      case -2: refObject.insert(QStringLiteral("of"), QStringLiteral("x-axis")); break;
      case -3: refObject.insert(QStringLiteral("of"), QStringLiteral("y-axis")); break;
      default: refObject.insert(QStringLiteral("of"), ref.entity); break;
    }
    switch (ref.at) {
      case SketchAt::Start: refObject.insert(QStringLiteral("at"), QStringLiteral("start")); break;
      case SketchAt::End: refObject.insert(QStringLiteral("at"), QStringLiteral("end")); break;
      case SketchAt::Centre: refObject.insert(QStringLiteral("at"), QStringLiteral("centre")); break;
      default: break;
    }
    refs.append(refObject);
  }
  object.insert(QStringLiteral("of"), refs);
  if (constraint.hasValue)
    object.insert(constraint.degrees ? QStringLiteral("valueDeg") : QStringLiteral("valueMm"), constraint.value);
  if (!constraint.name.empty()) object.insert(QStringLiteral("name"), QString::fromStdString(constraint.name));
  return object;
}

// The placement is written as the plane's name alone; the frame, the face token and the part
// sketch name do not go into the object.
QJsonObject SketchToJson(const SketchDoc& sketch, const QString& name, const SketchSolid& solid) {
  QJsonObject object;
  object.insert(QStringLiteral("name"), name);
  object.insert(QStringLiteral("plane"), QString::fromStdString(SketchDoc::PlaneName(sketch.plane)));
  QJsonArray entities;
  for (const SketchEntity& e : sketch.entities) entities.append(SketchEntityToJson(e));
  object.insert(QStringLiteral("entities"), entities);
  // A file either names every constraint or none, so that names read back always
  // line up with the constraints they belong to.
  bool dropNames = false;
  // One empty name is enough to drop the rest: with names "A", "" and "C", none of the three
  // constraints is written with a name.
  for (const SketchConstraint& c : sketch.constraints) dropNames = dropNames || c.name.empty();
  QJsonArray constraints;
  for (const SketchConstraint& c : sketch.constraints) {
    QJsonObject written = SketchConstraintToJson(c);
    if (dropNames) written.remove(QStringLiteral("name"));
    constraints.append(written);
  }
  object.insert(QStringLiteral("constraints"), constraints);
  // Without a pad the key is absent, which SketchFromJson reads as no solid.
  if (solid.pad)
    object.insert(QStringLiteral("solid"),
                  QJsonObject{{QStringLiteral("kind"), QStringLiteral("pad")}, {QStringLiteral("heightMm"), solid.heightMm}});
  return object;
}

// The y direction is not sent: in a right-handed frame it follows as normal × xDir, for example
// (0,0,1) × (1,0,0) = (0,1,0).
QJsonObject PadPlaneOfFrame(const SketchFrame& frame) {
  return QJsonObject{{QStringLiteral("originMm"), Triple(frame.originMm)},
                     {QStringLiteral("normal"), Triple(frame.normal)},
                     {QStringLiteral("xDir"), Triple(frame.xDir)}};
}

// For display only. Kinds not listed come back unchanged, and the JSON keeps the original
// spelling, so this text must not be stored as a constraint's kind.
QString SketchKindReadable(const QString& kind) {
  if (kind == QLatin1String("DistanceX")) return QStringLiteral("Horizontal Distance");
  if (kind == QLatin1String("DistanceY")) return QStringLiteral("Vertical Distance");
  if (kind == QLatin1String("PointOnObject")) return QStringLiteral("Point on Object");
  if (kind == QLatin1String("Block")) return QStringLiteral("Fixed");
  return kind;
}

// The sketch is changed only by the last step, so a refused file leaves the open drawing as it
// was. The name and solid outputs may already have been overwritten by then, so callers should use
// them only on success.
bool SketchFromJson(const QJsonObject& object, SketchDoc& sketch, QString& name, SketchSolid& solid, QString& why) {
  name = object.value(QLatin1String("name")).toString();
  if (name.isEmpty()) return Refuse(why, QStringLiteral("that file names no sketch, so there is nothing to open"));

  const QJsonValue planeValue = object.value(QLatin1String("plane"));
  // A file without a plane text is taken to be on XY; a text that names no known plane is refused.
  const QString planeText = planeValue.isString() ? planeValue.toString() : QStringLiteral("XY");
  SketchPlane plane = SketchPlane::XY;
  if (!SketchDoc::PlaneNamed(planeText.toStdString(), plane))
    return Refuse(why, QStringLiteral("that sketch is drawn on %1, and this window draws on XY, XZ and YZ").arg(planeText));

  const QJsonArray entityArray = object.value(QLatin1String("entities")).toArray();
  if (entityArray.isEmpty())
    return Refuse(why, QStringLiteral("that sketch holds no geometry, so there is nothing to draw"));
  std::vector<SketchEntity> entities;
  entities.reserve(size_t(entityArray.size()));
  for (const QJsonValue& value : entityArray) {
    SketchEntity e;
    // The reader has already put its sentence in why, so false is passed straight on.
    if (!ReadFileEntity(value.toObject(), e, why)) return false;
    entities.push_back(e);
  }

  const QJsonArray constraintArray = object.value(QLatin1String("constraints")).toArray();
  std::vector<SketchConstraint> constraints;
  constraints.reserve(size_t(constraintArray.size()));
  for (const QJsonValue& value : constraintArray) {
    // Made anew on each pass, because ReadFileConstraint adds to the references it is given.
    SketchConstraint c;
    if (!ReadFileConstraint(value.toObject(), c, why)) return false;
    constraints.push_back(std::move(c));
  }

  // Set before the file's own solid is looked at, so a sketch without one yields no pad and a
  // height of 10, not the caller's earlier values.
  solid = SketchSolid{false, 10};
  const QJsonObject solidObject = object.value(QLatin1String("solid")).toObject();
  if (!solidObject.isEmpty()) {
    const QString kind = solidObject.value(QLatin1String("kind")).toString();
    if (kind != QLatin1String("pad"))
      return Refuse(why, QStringLiteral("that sketch makes its part by %1. This window makes pads only, so opening it "
                                        "would change what it builds")
                             .arg(kind));
    solid = SketchSolid{true, solidObject.value(QLatin1String("heightMm")).toDouble(0)};
  }

  // The lists are moved, which spares copying a large sketch, and must not be used after this
  // line.
  sketch.Adopt(plane, std::move(entities), std::move(constraints));
  return true;
}

// For answers that keep their entities under "geometry" and their constraint names under "states".
bool SketchRecordRead(const QJsonObject& object, SketchSolution& solution, std::vector<SketchEntity>& entities,
                      std::vector<std::string>& names, QString& why) {
  return ReadAnswer(object, "geometry", "states", solution, entities, names, why);
}

// For answers that use "entities" and "constraints" instead. These are also the keys of a sketch
// file, but here they go through the lenient engine reader, and just the name is taken from each
// constraint.
bool SketchLiveStateRead(const QJsonObject& object, SketchSolution& solution, std::vector<SketchEntity>& entities,
                         std::vector<std::string>& names, QString& why) {
  return ReadAnswer(object, "entities", "constraints", solution, entities, names, why);
}
