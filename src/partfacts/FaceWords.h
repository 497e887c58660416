#pragma once

#include <QList>
#include <QString>

struct PartSubshape;

// How a picked face is named wherever a designer reads it: "Face 3", and with what the
// kernel says of it, "Face 3, Plane, 441 mm²", the way the panels and the status bar
// name the same face.
QString FaceWords(int index);
QString FaceWords(const PartSubshape& face);
// Faces picked together, named by their numbers in rising order: "Face 3" for one,
// "Faces 2, 3, 6" for several; empty for none.
QString FacesWords(QList<int> indices);
// The engine's name for a face, "Face3", in those words, "Face 3"; any other name stays.
QString FaceRefWords(const QString& ref);
// The number the engine's name for a face carries ("Face3" is 3); 0 for any other name.
int FaceRefNumber(const QString& ref);
