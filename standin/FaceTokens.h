#pragma once

// How a study names a face of a real part: by its number ("Face7"), or by the token the
// part session and the face listing mint for it, seven fields joined by ":" (kind,
// geometry, area, centre, axis or "-", radius or "-", number). The token is what finds
// the face again when the part is rebuilt: its figures decide, and its number only
// tells two faces apart that the figures cannot. A token short of a field, or whose
// figures no face of the part has, names no face, whatever number it ends with.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace FaceTokens {

// The face of listed (the part's subshapes as OcctPart::Listed gives them) that name
// means, or an empty object when it means none of them.
QJsonObject FaceNamed(const QString& name, const QJsonArray& listed);

}  // namespace FaceTokens
