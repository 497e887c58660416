// "cad kinds": the kinds the stand-in says it can build, with their fields, the face
// roles, the sketch planes and the hole table, in the form the window's kinds
// catalogue reads. The kinds are few but cover every family of row the forms draw.

#include "Verbs.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Builds one JSON object describing what can be modelled and prints it for the words "cad" and
// "kinds". Small builders nest: Field makes one form row, Kind groups rows under a name, and
// Kinds, FaceRoles and HoleTable make the larger parts that CadKinds joins and hands to
// Verbs::PrintJson. Everything is rebuilt on a call and nothing is kept between calls but the
// constant kMm. One environment variable, read inside Kinds, can add a further kind.
QJsonObject Field(const QString& name, const QString& holds, QJsonObject more = {}) {
  more.insert("name", name);
  // A field with no holds leaves the member out altogether, so a reader has to test for its
  // absence and not for an empty text.
  if (!holds.isEmpty()) more.insert("holds", holds);
  return more;
}

// The fields go in an array because a QJsonObject sorts its members by key, while an array keeps
// the rows in the order they are written below.
QJsonObject Kind(const QString& name, const QJsonArray& fields) {
  return QJsonObject{{"kind", name}, {"fields", fields}};
}

// Units are a list because the parts of one value may differ: countersinkMm is a pair in mm and
// deg. A triple with the single entry mm uses it for all three numbers.
const QJsonArray kMm{"mm"};

// Shared by the kinds that can be placed by a point. It carries no "required", so a form may leave
// it out, and its range is the same on both sides of zero.
QJsonObject Placement() {
  return Field("atMm", "triple", {{"units", kMm}, {"low", -100000}, {"high", 100000}});
}

QJsonArray Kinds() {
  QJsonArray kinds;
  // The low of 0.01 rules out a zero or negative edge. Only the size is required; the place and
  // the turn are optional.
  kinds.append(Kind("box", {Field("sizeMm", "triple",
                                  {{"required", true}, {"low", 0.01}, {"high", 100000}, {"units", kMm}}),
                            Placement(),
                            Field("rotateDeg", "triple", {{"units", QJsonArray{"deg"}}})}));
  kinds.append(Kind("cylinder", {Field("radiusMm", "number",
                                       {{"required", true}, {"low", 0.01}, {"high", 10000}, {"units", kMm}}),
                                 Field("heightMm", "number",
                                       {{"required", true}, {"low", 0.01}, {"high", 100000}, {"units", kMm}}),
                                 Placement()}));
  // Three sides is the fewest that close a polygon, and "whole" keeps a count such as 4.5 out.
  kinds.append(Kind("prism", {Field("sidesCount", "whole", {{"required", true}, {"low", 3}, {"high", 64}}),
                              Field("circumradiusMm", "number", {{"required", true}, {"units", kMm}}),
                              Field("heightMm", "number", {{"required", true}, {"units", kMm}}), Placement()}));
  // Only the sketch and the height are required. The taper range runs from -45 to 45, so its sign
  // matters as well as its size.
  kinds.append(Kind("pad", {Field("sketch", "outline", {{"required", true}}),
                            Field("heightMm", "number",
                                  {{"required", true}, {"low", 0.01}, {"high", 100000}, {"units", kMm}}),
                            Field("growMm", "number", {{"units", kMm}}),
                            Field("taperDeg", "number", {{"low", -45}, {"high", 45}, {"units", QJsonArray{"deg"}}}),
                            Placement()}));
  kinds.append(Kind("revolve", {Field("profileMm", "outline", {{"required", true}, {"units", kMm}}),
                                Field("angleDeg", "number", {{"low", 0}, {"high", 360}, {"units", QJsonArray{"deg"}}}),
                                Placement()}));
  // The counterbore and the countersink each name the other in notWith, so the exclusion can be
  // read from either row. The choices of thread are matched by text with the keys of HoleTable, so
  // a changed spelling has to change in both.
  kinds.append(Kind("hole", {Field("thread", "text",
                                   {{"required", true},
                                    {"choices", QJsonArray{"M3", "M4", "M5", "M6", "M8", "1/4-20 UNC", "#10-32 UNF"}}}),
                             Field("fit", "text", {{"choices", QJsonArray{"clearance", "tap"}}}),
                             Field("depthMm", "number", {{"low", 0.01}, {"high", 100000}, {"units", kMm}}),
                             Field("threadDepthMm", "number", {{"units", kMm}}),
                             Field("counterboreMm", "pair", {{"units", kMm}, {"notWith", QJsonArray{"countersinkMm"}}}),
                             Field("countersinkMm", "pair",
                                   {{"units", QJsonArray{"mm", "deg"}}, {"notWith", QJsonArray{"counterboreMm"}}}),
                             Field("pointMm", "triple", {{"required", true}, {"units", kMm}}),
                             Field("face", "text", {{"requiredUnless", "pointMm"}}),
                             Field("of", "shape", {{"required", true}})}));
  kinds.append(Kind("fillet", {Field("radiusMm", "number",
                                     {{"required", true}, {"low", 0.01}, {"high", 1000}, {"units", kMm}}),
                               Field("radius2Mm", "number", {{"units", kMm}}),
                               Field("edges", "names", {{"required", true}}),
                               Field("of", "shape", {{"required", true}})}));
  // The kinds that work on existing solids take them through fields holding "shape" and have no
  // Placement of their own.
  kinds.append(Kind("fuse", {Field("a", "shape", {{"required", true}}), Field("b", "shape", {{"required", true}})}));
  kinds.append(Kind("mirror", {Field("of", "shape", {{"required", true}}), Field("plane", "plane", {{"required", true}})}));
  // Test behaviour: KESK_STANDIN_KINDS "unformed" adds a kind with a field whose holds no
  // window knows, so that the window's refusal of a form it cannot draw runs. Otherwise
  // the list names only kinds the stand-in builds: a person is never offered one that
  // the build would then refuse.
  if (qEnvironmentVariable("KESK_STANDIN_KINDS") == QLatin1String("unformed"))
    kinds.append(Kind("wrap", {Field("of", "shape", {{"required", true}}), Field("surface", "surface")}));
  return kinds;
}

// "top" and "+z" describe the same face, as do "bottom" and "-z", so the eight names stand for six
// directions.
QJsonObject FaceRoles() {
  return QJsonObject{{"top", "the face whose normal points most along +z"},
                     {"bottom", "the face whose normal points most along -z"},
                     {"+x", "the face whose normal points most along +x"},
                     {"-x", "the face whose normal points most along -x"},
                     {"+y", "the face whose normal points most along +y"},
                     {"-y", "the face whose normal points most along -y"},
                     {"+z", "the face whose normal points most along +z"},
                     {"-z", "the face whose normal points most along -z"}};
}

QJsonObject HoleTable() {
  // Both arguments are doubles, so the compiler cannot catch a swapped pair: clearance comes first
  // and is the larger. M6 gives 6.6 to pass the screw through and 5.0 to cut the thread in.
  auto drills = [](double clearance, double tap) { return QJsonObject{{"clearanceMm", clearance}, {"tapMm", tap}}; };
  // "#10-32 UNF" is listed as a thread size but has no drills here.
  return QJsonObject{{"M3", drills(3.4, 2.5)},   {"M4", drills(4.5, 3.3)}, {"M5", drills(5.5, 4.2)},
                     {"M6", drills(6.6, 5.0)},   {"M8", drills(9.0, 6.8)}, {"1/4-20 UNC", drills(6.8, 5.1)}};
}

// Takes no options: the arguments are ignored and the answer is JSON whether or not it was asked
// for.
int CadKinds(const QStringList&) {
  Verbs::PrintJson(QJsonObject{{"kinds", Kinds()},
                               {"faceRoles", FaceRoles()},
                               {"sketchPlanes", QJsonArray{"XY", "XZ", "YZ"}},
                               {"holeTable", HoleTable()}});
  return 0;
}

const Verbs::Registration cadKinds({"cad", "kinds"}, CadKinds);

}  // namespace
