#pragma once

#include <QJsonObject>
#include <QString>

// The part session's preview and subshapes of the box a spec describes: the preview
// is a binary STL written in the session's folder with its face table, the subshapes
// are the box's faces, edges and vertices with their tokens.
namespace PartPreview {

// False with why when the file cannot be written.
bool Preview(const QJsonObject& spec, QJsonObject& done, QString& why);
QJsonObject Subshapes(const QJsonObject& spec);
// A "part.node" request that wraps the node at a top-level address: the new node takes
// the old one's place, and its "$here" stands for the old one. False with why when the
// request cannot be taken.
bool Wrap(QJsonObject& spec, const QJsonObject& request, QString& why);

}  // namespace PartPreview
