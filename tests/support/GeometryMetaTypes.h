#pragma once

// Geometry values travel through QTest data tables in several test files of one
// program; a metatype may be declared once per program, so they are declared here.

#include "geometry/Mesh.h"
#include "geometry/Nurbs.h"

#include <QMetaType>

Q_DECLARE_METATYPE(Vec3)
Q_DECLARE_METATYPE(NurbsSurface)
