#pragma once

// The parts list of a drawing sheet from the assembly's bill of materials: a plain
// function over JSON, holding no window code, so that the fuzz program (which links the
// base layer only) can read the engine's answers through it.

#include <QJsonArray>
#include <QJsonObject>

// One row per level-one row of the bill's "rows", in its order: {"item" counting from 1,
// "number", "description", "qty", and "material" only when the row's is a string}.
QJsonArray PartsListFromBom(const QJsonObject& bom);
