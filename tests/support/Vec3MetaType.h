#pragma once

// Positions travel through QTest data tables in several test files of one program;
// the metatype may be declared once per program, so it is declared here.

#include "geometry/Mesh.h"

#include <QMetaType>

Q_DECLARE_METATYPE(Vec3)
