#pragma once

#include <QJsonObject>

// The stand-in's reading of a pad node: the box it stands for is the bounds of the pad's
// sketch in the sketch's own plane, times the pad's height.
namespace PartPad {

// For a "pad" node whose "sketch" is an object with entities: the box's three sizes in
// millimetres (a flat profile direction counts as 1 mm, a pad with no height as 10 mm).
// False for any other node.
bool Size(const QJsonObject& node, double size[3]);

}  // namespace PartPad
