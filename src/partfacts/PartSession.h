#pragma once

#include "geometry/Mesh.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// Facts about the part in hand, as free functions over plain values: the spec tree's
// addresses and number fields, the subshapes and faces the part session names, its
// measurements and the body kinds. Nothing here keeps state or shows anything.

// ---------------------------------------------------------------------------
// Spec tree addresses and node fields
//
// A part spec holds its tree of nodes in "solid". A node is an object with a
// non-empty text "kind"; its node members ("a", "b", "of" and any other key holding
// a node) are addressed by dotted keys: solid, solid.a, solid.a.of. A field is
// addressed by its node's address and its key (solid.a.radiusMm), with the element's
// index for a list of numbers (solid.a.sizeMm[2]). A search that finds nothing gives
// an empty result, never a message.

// One number field of a node.
struct PartField {
  QString label;    // radiusMm, or sizeMm[0] for a list element
  QString address;  // solid.a.radiusMm, solid.a.sizeMm[0]
  QString value;    // the number with at most 12 significant digits
};

// True for an object whose "kind" is a non-empty text.
bool IsSolidNode(const QJsonValue& value);

// The node at a node address, or an empty object.
QJsonObject NodeAt(const QJsonObject& spec, const QString& address);

// The keys of the node's node members: a, b, of first, then the others in code-unit
// order.
QStringList ShapeMembersOf(const QJsonObject& node);

// The leftmost leaf under a node whose address is known, or an empty text.
QString FirstBodyUnder(const QJsonObject& node, const QString& address);
// The address of the spec's first body, or an empty text.
QString FirstBodyAddress(const QJsonObject& spec);

// The address of the first node (pre-order) under node equal to target, or empty.
QString AddressUnder(const QJsonObject& node, const QJsonObject& target, const QString& address);
// The address of the first node of the spec equal to node, or an empty text.
QString AddressOfNode(const QJsonObject& spec, const QJsonObject& node);

// The number fields of one node, its own fields first (in key order), then atMm and
// rotateDeg.
QList<PartField> FieldsOfNode(const QJsonObject& node, const QString& address);

// ---------------------------------------------------------------------------
// Subshapes and tokens
//
// The part session names each face, edge and vertex of the part by a token of seven
// fields joined by ":": kind, geometry kind, size, centre "x,y,z", axis "x,y,z" or
// "-", radius or "-", index (face:Plane:100:0,0,5:0,0,1:-:3). The window never makes
// tokens; it reads them, so that a face can be found again by its figures on a
// rebuilt part.

// One face, edge or vertex of the part in hand.
struct PartSubshape {
  QString kind;                    // "face", "edge", "vertex" (the window's body pick: "solid")
  int solidIndex = 0;              // 0 when read from a token
  QList<Vec3> curvePointsMm;       // points along a curved edge
  int index = 0;                   // number within its kind (the 3 of Face 3)
  QString geometry;                // the kernel's geometry kind: "Plane", "Line", ...
  QString token;
  double sizeMm = 0;               // an edge's length, a face's area
  std::array<double, 3> centreMm{};
  bool hasAxis = false;
  std::array<double, 3> axis{};    // unit length as the session sends it
  bool hasCurveCentre = false;
  std::array<double, 3> curveCentreMm{};
  bool hasRadius = false;
  double radiusMm = 0;
  int pickedFace = -1;             // a body pick: the face it was picked through
};

// Reads the session's subshape list. One element without a kind or a token empties
// the whole list and gives false.
bool ReadPartSubshapes(const QJsonArray& listed, QList<PartSubshape>& out);

// Reads one token; on false out is left as it was.
bool SubshapeOfToken(const QString& token, PartSubshape& out);

// Three numbers joined by ","; each place is written as it is read (a place that does
// not read gets 0 and ends the reading), also when the whole fails.
bool ReadThree(const QString& text, double* three);

// The length in an edge token, or -1.
double LengthInEdgeToken(const QString& token);

// The token of face `index`, or an empty text.
QString TokenOfFace(const QList<PartSubshape>& subshapes, int index);
// The first face (edge) with that index, pointing into the list; null when none.
const PartSubshape* FaceByIndex(const QList<PartSubshape>& subshapes, int index);
const PartSubshape* EdgeByIndex(const QList<PartSubshape>& subshapes, int index);

// "Face 3", "Vertex 2" for the subshape with the token; "the picked face" when none.
QString SubshapeNamed(const QList<PartSubshape>& subshapes, const QString& token);

// Whether two subshapes are the same by their figures. The relative tolerances are
// taken from b; every limit is inclusive.
bool SameSubshape(const PartSubshape& a, const PartSubshape& b);

// The two ends of a straight edge ("Line" with an axis and a length).
bool KernelEdgeEnds(const PartSubshape& edge, Vec3& from, Vec3& to);

// The index of the kernel edge that the drawn segment a-b lies on, or -1; distance
// gets the fit when an edge is found.
int KernelEdgeOfSegment(const QList<PartSubshape>& subshapes, const Vec3& a, const Vec3& b, double tolerance,
                        double& distance);

// The indices of the edges whose size lies in [low, high], ascending.
QList<int> EdgesInBracket(const QList<PartSubshape>& subshapes, double low, double high);

// ---------------------------------------------------------------------------
// Preview face runs
//
// A preview's face table: face f owns the triangles from first up to first + count.

struct PartFaceRun {
  int face = 0;
  int first = 0;
  int count = 0;
};

// Reads and checks the face table against the preview's triangle count. A bad row
// keeps the rows read before it; a table that does not cover the triangles exactly
// leaves runs empty.
bool ReadPartFaceRuns(const QJsonArray& rows, int triangles, QList<PartFaceRun>& runs, QString& reason);

// The face that owns the triangle, -1 for none.
int FaceOfTriangle(const QList<PartFaceRun>& runs, int triangle);

// ---------------------------------------------------------------------------
// Faces by node: which faces of the finished part each spec node leaves.

struct NodeFaceList {
  QString address;
  QString kind;
  QList<PartSubshape> faces;
  double areaMm2 = 0;
};

struct FacesByNode {
  QString name;
  QString specSha256;
  QString engine;
  int solids = 0;
  int faces = 0;
  double areaMm2 = 0;
  QList<NodeFaceList> nodes;
  QList<PartSubshape> unattributed;
  QStringList unattributedWhy;
};

// Reads the engine's faces-by-node answer strictly; what was read before a refusal
// stays in out, for the caller to drop.
bool ReadFacesByNode(const QJsonObject& answer, FacesByNode& out, QString& reason);

// One face object: its token, with areaMm2 (when a number) as its size.
bool ReadNodeFace(const QJsonObject& face, PartSubshape& out);

// The folder the faces verb runs in: partFolder when it is an existing folder.
QString NodeFacesRoot(const QString& partFolder, const QString& fallback);

// The indices of the part's faces that the node at address leaves, ascending and
// without repeats; notFound counts the node's faces the part does not have.
QList<int> FacesOfNodeOn(const FacesByNode& answer, const QString& address, const QList<PartSubshape>& partFaces,
                         int& notFound);

// One sentence on what the node leaves, or empty when the answer does not know it.
QString NodeFacesSaid(const FacesByNode& answer, const QString& address, const QString& name);

// ---------------------------------------------------------------------------
// Measurements

struct PartMeasured {
  QString what;
  double value = 0;
  QString unit;
  QString method;
  QString basis;
  QStringList tokens;
  bool hasNearest = false;
  std::array<std::array<double, 3>, 2> nearestMm{};
  QList<PartSubshape> subshapes;
  double ms = -1;
};

// Reads a measurement answer strictly: what, unit, a numeric value and at least one
// subshape token are required.
bool ReadPartMeasured(const QJsonObject& answer, PartMeasured& out);

// The value with its unit as the person reads it.
QString MeasuredValueText(const PartMeasured& measured);
// A measured length, area or volume in the unit system now chosen: those places in the
// measured unit itself, four significant figures once converted.
QString MeasuredFigure(double value, const QString& unit, int places);

// Five rows "label\tvalue": what, a, b, value, basis.
QStringList MeasuredRows(const PartMeasured& measured);

QString MeasureWhatForOne(const PartSubshape& picked);
QString MeasureWhatForPair(bool angle);

// ---------------------------------------------------------------------------
// Body kinds and members

QStringList PlaceableKinds();
QStringList NumbersKinds();
QStringList SketchKinds();
QStringList KindsThatNeedMore();

// The number members of a kind (looked up in lower case); empty for others.
QStringList MembersOfKind(const QString& kind);
// The words of a member (looked up exactly); the member itself when unknown.
QString MemberInWords(const QString& member);
QStringList MembersInWords(const QString& kind);
bool MemberIsWholeNumber(const QString& member);
QString MemberSuffix(const QString& member);
void MemberRange(const QString& member, double& low, double& high);

QString LoftIsBuiltElsewhere();
// Empty when the size is at least 0.01 mm, else the refusal (NaN is refused too).
QString WhySizeRefused(double size);
// Empty when the numbers of a body node can be built, else the refusal.
QString WhyMembersRefused(const QJsonObject& node);
QString WhyKindNeedsMore(const QString& kind);
QString WhyNumbersCannot(const QString& kind);
QString WhyNoSuchKind(const QString& kind);

// ---------------------------------------------------------------------------
// Body nodes from footprints and numbers. Sizes are not checked here.

// A placeable body from a footprint between two corners (x and y only) and a height;
// an empty object for a kind that cannot be placed so.
QJsonObject NodeForFootprint(const QString& kind, const Vec3& first, const Vec3& second, float height);

// The node the numbers form opens on, from one size; empty for kinds it cannot type.
QJsonObject NodeForNumbers(const QString& kind, double size);

// ---------------------------------------------------------------------------
// Moved references
//
// A load the part session refused because a face or edge it names has moved says the
// token that no longer exists in brackets and, after it, the nearest token of the same
// geometry and direction. The spec is rewritten by replacing every JSON text value equal
// to the old token with the new one; a value that merely begins with it is another
// subshape and stays. False, leaving spec alone, when the reason names no moved
// reference or the spec would not change.
bool FollowMovedReference(const QString& reason, QJsonObject& spec);

// The first three values as millimetre figures joined by ", " with three places, or
// "not given" when the array holds fewer than three.
QString ThreeMmOrNotGiven(const QJsonArray& values);
