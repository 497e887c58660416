#pragma once

#include <QDir>
#include <QJsonObject>
#include <QJsonValue>

// The stand-in's reading of a pad node: the box it stands for is the bounds of the pad's
// profile in the profile's plane, run along the plane's normal by the pad's height.
namespace PartPad {

// For a "pad" node whose "sketch" is a profile object with entities, or names a sketch
// file in folder that holds one: the lowest corner and the three sizes of the box, in
// millimetres. The profile's plane is "XY", "XZ" or "YZ" as the window draws them, or
// an object {originMm, normal, xDir}; XY when it gives none. The pad runs along the
// plane's normal, against it when its "direction" is "reverse", half each way when it
// is "symmetric"; a flat profile direction counts as 1 mm, a pad with no height as
// 10 mm. False for any other node, and for a sketch file that is not a regular file of
// at most 1 MiB inside folder.
bool Box(const QJsonObject& node, const QDir& folder, double lowMm[3], double sizeMm[3]);

// The box a part spec describes: that of its solid's node tree, where a pad stands for
// its box as above, a node with a "sizeMm" of three sizes above 0 for that box at the
// origin, a fuse for the union of its operands' boxes, a cut or a common for its first
// operand's, and any other node for the box of the shape it is made of ("of", else "a",
// else "b", else its first member node with a box). A unit cube at the origin when the
// spec gives none.
void SpecBox(const QJsonObject& spec, const QDir& folder, double lowMm[3], double sizeMm[3]);

// The frame a profile's plane gives ("XY", "XZ", "YZ" or {originMm, normal, xDir}; XY
// when it gives none): its origin, its u and v directions and its normal, v = normal x u.
void Frame(const QJsonValue& plane, double originMm[3], double u[3], double v[3], double normal[3]);

// The profile a pad carries: its own object, or the sketch file it names, read only as
// a regular file of at most 1 MiB inside folder; empty otherwise.
QJsonObject Profile(const QJsonValue& sketch, const QDir& folder);

}  // namespace PartPad
