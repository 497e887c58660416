/*
 * Words a face the same way wherever it is named, and reads the number back out of the engine's
 * own name for it.
 */
#include "partfacts/FaceWords.h"

#include "common/Figures.h"
#include "partfacts/PartSession.h"

#include <QStringList>

#include <algorithm>

QString FaceWords(int index) { return QStringLiteral("Face %1").arg(index); }

QString FacesWords(QList<int> indices) {
  std::sort(indices.begin(), indices.end());
  // unique drops only neighbouring repeats, so the sort has to come first: 3, 2, 3 becomes 2, 3.
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  if (indices.size() < 2) return indices.isEmpty() ? QString() : FaceWords(indices.first());
  QStringList numbers;
  for (const int index : indices) numbers << QString::number(index);
  return QStringLiteral("Faces %1").arg(numbers.join(QStringLiteral(", ")));
}

QString FaceRefWords(const QString& ref) {
  const int index = FaceRefNumber(ref);
  return index > 0 ? FaceWords(index) : ref;
}

int FaceRefNumber(const QString& ref) {
  if (!ref.startsWith(QLatin1String("Face"))) return 0;
  bool number = false;
  const int index = ref.mid(4).toInt(&number);
  // Printing the number back and comparing refuses other spellings that toInt accepts: "Face03"
  // and "Face+3" both parse as 3 but print as "3", so they give 0.
  return number && index > 0 && QString::number(index) == ref.mid(4) ? index : 0;
}

QString FaceWords(const PartSubshape& face) {
  return QStringLiteral("%1, %2, %3")
      .arg(FaceWords(face.index), face.geometry, Figure(face.sizeMm, QStringLiteral("mm2"), 4));
}
