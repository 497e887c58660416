#pragma once

// Which bodies of a part of several nothing can reach from the faces a study's supports
// (or held temperatures) sit on, as far as the engine's face listing tells: the engine
// meshes bodies that touch together, so a body touching a held one is held through it,
// and a body apart from every held one has no answer. The listing gives each face's
// plane or surface, not its outline, so two bodies count as apart only where no face of
// one can lie on a face of the other; where the listing cannot tell, nothing is said and
// the engine decides.

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

struct LooseFace {
  int solid = 0;  // the body, counted from 1
  QString token;
  QString ref;
  QString geometry;
  bool hasCentre = false;
  std::array<double, 3> centreMm{};
  bool hasAxis = false;
  std::array<double, 3> axis{};
  double radiusMm = -1;  // below 0: none given
};

// A body's reach: the box its listed edges span, grown by a margin for the chords of
// their curves. Held only for a body whose faces are all flat, cylindrical or conical:
// such a face reaches no further along any direction than the edges around it.
struct LooseReach {
  int solid = 0;
  std::array<double, 3> lowMm{};
  std::array<double, 3> highMm{};
};

// What the listing's "listed" array tells of the bodies: the elements whose kind is
// "face" and whose solidIndex is above 0, in listing order, and the reach of each body
// its edges bound.
struct LooseListing {
  QList<LooseFace> faces;
  QList<LooseReach> reaches;
};
LooseListing ReadLooseListing(const QJsonArray& listed);

// The body a face given by token (or by its reference, "Face7") belongs to: the listed
// face of the same token or reference, else the one its token describes; 0 when none.
int LooseBodyOf(const QList<LooseFace>& faces, const QString& token);

// Whether bodies a and b may touch: their reaches (where both have one) meet, and some
// face of one can lie on some face of the other.
bool LooseMayTouch(const LooseListing& listing, int a, int b);

// The bodies 1..bodies, in order, that touch no body held (directly or through bodies in
// between). known is false, and the list empty, when a face held is not in the listing:
// then nothing can be told of where the support sits.
QList<int> LooseBodies(const LooseListing& listing, int bodies, const QStringList& heldTokens, bool& known);

// "Solid1", "Solid1 and Solid3", "Solid1, Solid2 and Solid4".
QString LooseNames(const QList<int>& bodies);
