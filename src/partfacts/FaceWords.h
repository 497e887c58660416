#pragma once

#include <QString>

struct PartSubshape;

// How a picked face is named wherever a designer reads it: "Face 3", and with what the
// kernel says of it, "Face 3, Plane, 441 mm²", the way the panels and the status bar
// name the same face.
QString FaceWords(int index);
QString FaceWords(const PartSubshape& face);
// The engine's name for a face, "Face3", in those words, "Face 3"; any other name stays.
QString FaceRefWords(const QString& ref);
