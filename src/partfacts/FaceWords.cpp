#include "partfacts/FaceWords.h"

#include "common/Figures.h"
#include "partfacts/PartSession.h"

QString FaceWords(int index) { return QStringLiteral("Face %1").arg(index); }

QString FaceWords(const PartSubshape& face) {
  return QStringLiteral("%1, %2, %3")
      .arg(FaceWords(face.index), face.geometry, Figure(face.sizeMm, QStringLiteral("mm2"), 4));
}
