#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// The part session's node requests beyond a plain wrap: a new body added beside the
// held solid, two bodies dropped onto each other, a rounding wrap that reports the face
// roles it moved, and the preview of a candidate spec the window made itself.
//
// Test behaviour, chosen by environment variables (all unset by default):
//   KESK_STANDIN_ADD_MEMBER  a member name: an added node is kept with this member set
//                            to true, as an engine that fills in a default would
//   KESK_STANDIN_ROLES_MOVED a number n: a fillet or chamfer wrap answers n "rolesMoved" rows,
//                            face<i> to solid.of:face<i>
namespace PartNodes {

// True for the part.node requests taken here ("add", "drop", and a wrap of a fillet or
// chamfer node).
bool Takes(const QJsonObject& request);
// Changes spec as the request asks and fills the answer's extra members; false with why.
bool Apply(QJsonObject& spec, const QJsonObject& request, QJsonObject& extra, QString& why);
// KESK_STANDIN_ROLES_MOVED (a count): a wrap answers that many face names moved under
// the new node, as "rolesMoved" in extra.
void AddRolesMoved(QJsonObject& extra);
// A part.preview that carries its own spec.
bool PreviewSpec(const QJsonObject& request, QJsonObject& done, QString& why);
// "cad faces SPEC --by-node": the faces each body of the spec leaves, the box's faces
// dealt out to the bodies in turn. Each run appends a line to KESK_STANDIN_FACES_LOG
// when that is set.
int FacesByNode(const QStringList& operands);

}  // namespace PartNodes
