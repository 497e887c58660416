/*
 * Turns the engine's answer into a measured box and six arrays of side data, and turns those back
 * into words for a label and a face chooser. One index from 0 to 5 ties everything together: it
 * picks the name in kSides, the face list, the coordinate and the chooser's row. ReadSides fills
 * the arrays and the named flag, and the text functions and StartingSide take them as arguments,
 * so a caller reads first and writes the texts afterwards.
 */
#include "records/PartSides.h"

#include "common/Explain.h"
#include "common/Figures.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QSignalBlocker>
#include <QStringList>

#include <algorithm>
#include <cmath>

int StartingSide(const QList<QString> (&faces)[6], int preferred, int clearOf) {
  if (preferred >= 0 && preferred < 6 && !faces[preferred].isEmpty() && preferred != clearOf) return preferred;
  // Two passes: the first skips clearOf, the second accepts it. If side 5 alone holds faces and
  // clearOf is 5, the first pass finds nothing and the second returns 5. The default clearOf of -1
  // matches no side.
  for (const bool keepClear : {true, false})
    for (int side = 0; side < 6; ++side)
      if (!faces[side].isEmpty() && !(keepClear && side == clearOf)) return side;
  return preferred;
}

namespace {

// Exactly three elements, or nothing is written; an element that is no finite number
// reads 0.
bool SidesTriple(const QJsonValue& value, std::array<double, 3>& out) {
  // A value that is no array becomes an empty one here, so the size test refuses it too.
  const QJsonArray array = value.toArray();
  if (array.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    const double number = array.at(i).toDouble();
    out[size_t(i)] = std::isfinite(number) ? number : 0;
  }
  return true;
}

int SidesWhole(const QJsonValue& value) {
  // The test is written as not-less-than so that a NaN would fail it as well, before the cast to
  // int, which is undefined out of range. A fraction is cut: 6.9 gives 6.
  const double number = value.toDouble();
  // A count past an int's range is no count of faces or solids.
  if (!value.isDouble() || !(std::fabs(number) < 2147483647.0)) return 0;
  return int(number);
}

}  // namespace

bool ReadMeasuredBox(const QJsonObject& answer, MeasuredBox& box) {
  // Both triples land in locals first, so a good size with a bad corner leaves the caller's box
  // untouched.
  std::array<double, 3> size{};
  std::array<double, 3> at{};
  if (!SidesTriple(answer.value(QLatin1String("sizeMm")), size) || !SidesTriple(answer.value(QLatin1String("atMm")), at))
    return false;
  box.sizeMm = size;
  box.atMm = at;
  box.solids = SidesWhole(answer.value(QLatin1String("solids")));
  box.faces = SidesWhole(answer.value(QLatin1String("faces")));
  box.engine = answer.value(QLatin1String("engine")).toString();
  return true;
}

void ReadSides(const QJsonObject& answer, bool& named, QList<QString> (&faces)[6], double (&atMm)[6]) {
  const QJsonValue sides = answer.value(QLatin1String("sides"));
  // An empty array still counts as named; SideText then says "no face" rather than leaving the
  // faces out.
  named = sides.isArray();
  // Cleared before reading, so a side the answer leaves out does not keep the faces of an earlier
  // part.
  for (int s = 0; s < 6; ++s) {
    faces[s].clear();
    atMm[s] = 0;
  }
  for (const QJsonValue& element : sides.toArray()) {
    const QJsonObject side = element.toObject();
    const QString which = side.value(QLatin1String("side")).toString();
    for (int s = 0; s < 6; ++s) {
      if (which != QLatin1String(kSides[s])) continue;
      const QJsonValue at = side.value(QLatin1String("atMm"));
      atMm[s] = at.isDouble() && std::isfinite(at.toDouble()) ? at.toDouble() : 0;
      // Faces are appended, so two elements for one side add up, while the coordinate is the last
      // one's.
      for (const QJsonValue& face : side.value(QLatin1String("faces")).toArray()) faces[s].append(face.toString());
    }
  }
}

QString SideText(int side, bool named, const QList<QString>& faces, double atMm) {
  if (side < 0 || side > 5) return QString();
  const QString name = QLatin1String(kSides[side]);
  if (!named) return QStringLiteral("the %1 side").arg(name);
  if (faces.isEmpty()) return QStringLiteral("the %1 side, no face").arg(name);
  // For side 1 with two faces this reads "the +x side, 2 faces at x = " and the length; mid(1)
  // drops the sign to leave the axis letter.
  return QStringLiteral("the %1 side, %2 face%3 at %4 = %5")
      .arg(name, QString::number(faces.size()), faces.size() == 1 ? QString() : QStringLiteral("s"),
           // Rounded as the part's size is: the kernel's millionths of a millimetre are no
           // place a person means.
           name.mid(1), FigureLength(atMm));
}

void SideTextsAgain(QComboBox* chooser, bool named, const QList<QString> (&faces)[6], const double (&atMm)[6]) {
  if (!chooser) return;
  // Only the words change: nothing the person chose is chosen again.
  const QSignalBlocker quiet(chooser);
  // Bounded by the chooser's count as well, since it may hold fewer than six rows.
  for (int side = 0; side < 6 && side < chooser->count(); ++side)
    chooser->setItemText(side, SideText(side, named, faces[side], atMm[side]));
}

QString SideWhy(bool named) {
  return named ? QStringLiteral("no face of this part reaches this side and faces it, so there is nothing here to "
                                "hold or push")
               : QStringLiteral("the engine named no faces for the part's sides, so this side cannot be chosen; pick "
                                "a face in the viewport and take it with Fixed Support or Force");
}

void ShowMeasuredBox(QLabel* line, const MeasuredBox& box) {
  if (!line) return;
  line->setText(QStringLiteral("%1, %2 solid%3")
                    .arg(FigureLengths3(box.sizeMm[0], box.sizeMm[1], box.sizeMm[2], QStringLiteral(" x ")),
                         QString::number(box.solids), box.solids == 1 ? QString() : QStringLiteral("s")));
  line->setToolTip(PlainTip(
      QStringLiteral("near corner at %1, measured by %2")
          .arg(FigureLengths3(box.atMm[0], box.atMm[1], box.atMm[2], QStringLiteral(", ")), box.engine)));
}
