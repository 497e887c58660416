#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The part session's preview and subshapes of the box a spec describes: the preview
// is a binary STL written in the session's folder with its face table, the subshapes
// are the box's faces, edges and vertices with their tokens.
namespace PartPreview {

// The box the spec describes as a binary STL: two triangles a face, faces in the
// preview's order.
QByteArray Stl(const QJsonObject& spec);
// False with why when the file cannot be written.
bool Preview(const QJsonObject& spec, QJsonObject& done, QString& why);
QJsonObject Subshapes(const QJsonObject& spec);
// The volume of the box the spec describes, in cubic millimetres.
double VolumeMm3(const QJsonObject& spec);
// What the session says of the part in hand after a load or an edit, as the window's
// panels read it: the part's name, its measured facts, its count of nodes and the
// digest of its spec.
QJsonObject HandFacts(const QJsonObject& spec);
// A "part.node" request that wraps the node at a top-level address: the new node takes
// the old one's place, and its "$here" stands for the old one. False with why when the
// request cannot be taken.
bool Wrap(QJsonObject& spec, const QJsonObject& request, QString& why);
// A "part.measure" request on the box's subshapes: length and area of one, distance
// (with its nearest points) and angle between two. False with why otherwise.
bool Measure(const QJsonObject& spec, const QJsonObject& request, QJsonObject& done, QString& why);
// A "part.datum" request: appends a datum of the kind asked ("plane", "axis", "cs" or
// "point") about the box to the list. False with why for another kind.
bool Datum(QJsonArray& datums, const QJsonObject& spec, const QJsonObject& request, QString& why);

}  // namespace PartPreview
