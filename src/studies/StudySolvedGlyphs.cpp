#include "studies/StudySolvedGlyphs.h"

#include "common/Figures.h"
#include "partfacts/PartSession.h"
#include "viewport/ViewportWidget.h"

#include <QRegularExpression>

#include <cmath>

namespace {

double Length(const StudyTriple& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// The face of the part a record's reference ("Face 5") names; null when the part in hand
// lists none of that number.
const PartSubshape* FaceReferred(const QList<PartSubshape>& subshapes, const QString& ref) {
  static const QRegularExpression face(QStringLiteral("^Face ?(\\d+)$"));
  const QRegularExpressionMatch match = face.match(ref.trimmed());
  return match.hasMatch() ? FaceByIndex(subshapes, match.captured(1).toInt()) : nullptr;
}

void AddOn(const QList<StudyNamedFace>& named, const QList<PartSubshape>& subshapes, StudyGlyph shape,
           QList<StudyGlyph>& glyphs) {
  for (const StudyNamedFace& each : named) {
    const PartSubshape* face = FaceReferred(subshapes, each.ref);
    if (!face) continue;
    shape.face = face->index;
    for (size_t i = 0; i < 3; ++i) shape.centreMm[i] = face->centreMm[i];
    shape.sizeMm = face->sizeMm;
    glyphs.append(shape);
  }
}

}  // namespace

QList<StudyGlyph> StudySolvedGlyphs(const StudyRecord& record, const QList<PartSubshape>& subshapes) {
  QList<StudyGlyph> glyphs;
  StudyGlyph support;
  support.kind = 0;
  support.label = QStringLiteral("Fixed");
  for (const StudyRestraintRegion& region : record.restraint.regions) AddOn(region.named, subshapes, support, glyphs);
  // The force the legend's "Solved with" line names: the largest of the record's cases.
  StudyTriple force = record.hasLoad ? record.load.askedForceN : StudyTriple{};
  for (const StudyCaseRow& row : record.cases)
    if (row.hasLoad && Length(row.load.askedForceN) > Length(force)) force = row.load.askedForceN;
  const double size = Length(force);
  // A pressure is the study's one load when it has one: its force is what the pressure
  // came to, not a load of its own.
  if (!record.load.hasPressure && size > 0 && std::isfinite(size)) {
    StudyGlyph pushed;
    pushed.kind = 1;
    pushed.hasDirection = true;
    for (size_t i = 0; i < 3; ++i) pushed.direction[i] = force[i] / size;
    pushed.label = FigureSignificant(size, QStringLiteral("N"));
    AddOn(record.load.named, subshapes, pushed, glyphs);
  }
  if (record.load.hasPressure) {
    StudyGlyph pressed;
    pressed.kind = 2;
    if (record.load.pressure.pressureMPa > 0)
      pressed.label = FigureAt(record.load.pressure.pressureMPa, QStringLiteral("MPa"), 3, Figures::Zeros::Trim);
    AddOn(record.load.pressure.named, subshapes, pressed, glyphs);
  }
  return glyphs;
}
