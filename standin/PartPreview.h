#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The part session's preview and subshapes of the part a spec describes, built on Open
// CASCADE in the session's folder: the preview is a binary STL written there with its
// face table, the subshapes are the part's faces, edges and vertices with their tokens.
// With KESK_STANDIN_MODEL "boxes" each answers with the placeholder box (PartBoxes).
namespace PartPreview {

// The part as a binary STL, faces in the preview's order.
QByteArray Stl(const QJsonObject& spec);
// True when the spec's solid builds (or it has none); false with the engine's sentence.
bool Builds(const QJsonObject& spec, QString& why);
// Writes the part as a STEP file at path; false with why.
bool Step(const QJsonObject& spec, const QString& path, QString& why);
// Writes the preview mesh at path unless the file there already holds those bytes, so
// that opening an unchanged part again leaves its folder as it was; false with why.
bool WriteMesh(const QString& path, const QByteArray& stl, QString& why);
// False with why when the file cannot be written.
bool Preview(const QJsonObject& spec, QJsonObject& done, QString& why);
QJsonObject Subshapes(const QJsonObject& spec);
// The volume of the part, in cubic millimetres (0 when it does not build).
double VolumeMm3(const QJsonObject& spec);
// What the session says of the part in hand after a load or an edit, as the window's
// panels read it: the part's name, its measured facts, its count of nodes and the
// digest of its spec.
QJsonObject HandFacts(const QJsonObject& spec);
// A "part.node" request that wraps the node at a top-level address: the new node takes
// the old one's place, and its "$here" stands for the old one. False with why when the
// request cannot be taken.
bool Wrap(QJsonObject& spec, const QJsonObject& request, QString& why);
// A "part.measure" request on the part's subshapes: length and area of one, distance
// (with its nearest points) and angle between two. False with why otherwise.
bool Measure(const QJsonObject& spec, const QJsonObject& request, QJsonObject& done, QString& why);
// A "part.datum" request: appends a datum of the kind asked ("plane", "axis", "cs" or
// "point") about the box around the part to the list. False with why for another kind.
bool Datum(QJsonArray& datums, const QJsonObject& spec, const QJsonObject& request, QString& why);

}  // namespace PartPreview
