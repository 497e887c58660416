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

// The faces of the listing's "listed" array whose kind is "face" and whose solidIndex is
// above 0, in listing order.
QList<LooseFace> ReadLooseFaces(const QJsonArray& listed);

// The body a face given by token (or by its reference, "Face7") belongs to: the listed
// face of the same token or reference, else the one its token describes; 0 when none.
int LooseBodyOf(const QList<LooseFace>& faces, const QString& token);

// Whether some face of body a can lie on some face of body b, so that the two may touch.
bool LooseMayTouch(const QList<LooseFace>& faces, int a, int b);

// The bodies 1..bodies, in order, that touch no body held (directly or through bodies in
// between). known is false, and the list empty, when a face held is not in the listing:
// then nothing can be told of where the support sits.
QList<int> LooseBodies(const QList<LooseFace>& faces, int bodies, const QStringList& heldTokens, bool& known);

// "Solid1", "Solid1 and Solid3", "Solid1, Solid2 and Solid4".
QString LooseNames(const QList<int>& bodies);
