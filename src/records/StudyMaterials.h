#pragma once

// The materials block of a study spec: one material for the whole part, or one per
// body, each body named by a point inside it.

#include "records/BodyMaterial.h"

#include <QJsonObject>
#include <QList>

// With no bodies, spec["material"] = material unchanged; with bodies, spec["materials"]
// holds {"insideMm": [x, y, z], "material": {"name": card trimmed}} per body in order.
void WriteStudyMaterials(QJsonObject& spec, const QJsonObject& material, const QList<BodyMaterial>& bodies);
