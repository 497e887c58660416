#include "partfacts/FaceWords.h"

#include "common/Figures.h"
#include "partfacts/PartSession.h"

QString FaceWords(int index) { return QStringLiteral("Face %1").arg(index); }

QString FaceRefWords(const QString& ref) {
  if (!ref.startsWith(QLatin1String("Face"))) return ref;
  bool number = false;
  const int index = ref.mid(4).toInt(&number);
  return number && index > 0 && QString::number(index) == ref.mid(4) ? FaceWords(index) : ref;
}

QString FaceWords(const PartSubshape& face) {
  return QStringLiteral("%1, %2, %3")
      .arg(FaceWords(face.index), face.geometry, Figure(face.sizeMm, QStringLiteral("mm2"), 4));
}
