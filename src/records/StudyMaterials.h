#pragma once

// The materials block of a study spec: one material for the whole part, or one per
// body, each body named by a point inside it.

#include "records/BodyMaterial.h"

#include <QJsonObject>
#include <QList>

// With no bodies, spec["material"] = material unchanged; with bodies, spec["materials"]
// holds {"insideMm": [x, y, z], "material": {"name": card trimmed}} per body in order.
void WriteStudyMaterials(QJsonObject& spec, const QJsonObject& material, const QList<BodyMaterial>& bodies);

// The bodies a spec's "materials" names, in order: each with its point inside (hasInside
// only for an array of three numbers) and its card, trimmed; an entry with no card is
// left out. Empty for a spec of one material.
QList<BodyMaterial> StudyBodyCardsOf(const QJsonObject& spec);
