/*
 * Turns a solved record into glyphs for the viewport. Both public functions work alike: for a
 * support, load or condition they build a template glyph with its kind and label, then pass it
 * with the face references to a shared helper. The helper looks each reference up in the part's
 * subshapes and appends a copy for each face found. The list is filled by reference through those
 * calls, so the glyphs stand in the order of the blocks below.
 */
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
  // Built once and shared by later calls. After trimming, "Face 5" and "Face5" both give 5, while
  // "face 5" or "Edge 5" fails the match and returns null.
  static const QRegularExpression face(QStringLiteral("^Face ?(\\d+)$"));
  const QRegularExpressionMatch match = face.match(ref.trimmed());
  return match.hasMatch() ? FaceByIndex(subshapes, match.captured(1).toInt()) : nullptr;
}

// shape comes in by value, so the caller's template is untouched and this copy is refilled per
// face: kind, label and direction carry over, while face, centre and size are overwritten. A
// reference repeated in refs gives a repeated glyph.
void AddOn(const QStringList& refs, const QList<PartSubshape>& subshapes, StudyGlyph shape,
           QList<StudyGlyph>& glyphs) {
  for (const QString& ref : refs) {
    const PartSubshape* face = FaceReferred(subshapes, ref);
    if (!face) continue;
    shape.face = face->index;
    for (size_t i = 0; i < 3; ++i) shape.centreMm[i] = face->centreMm[i];
    shape.sizeMm = face->sizeMm;
    glyphs.append(shape);
  }
}

QStringList RefsOf(const QList<StudyNamedFace>& named) {
  QStringList refs;
  for (const StudyNamedFace& face : named) refs << face.ref;
  return refs;
}

StudyGlyph Labelled(int kind, const QString& label) {
  StudyGlyph glyph;
  glyph.kind = kind;
  glyph.label = label;
  return glyph;
}

}  // namespace

QList<StudyGlyph> StudySolvedGlyphs(const StudyRecord& record, const QList<PartSubshape>& subshapes) {
  QList<StudyGlyph> glyphs;
  for (const StudyRestraintRegion& region : record.restraint.regions)
    AddOn(RefsOf(region.named), subshapes, Labelled(0, QStringLiteral("Fixed")), glyphs);
  // The force the legend's "Solved with" line names: the largest of the record's cases.
  StudyTriple force = record.hasLoad ? record.load.askedForceN : StudyTriple{};
  // The comparison is strict, so a case of equal size leaves the earlier force in place. With 100
  // N in the record's load and cases of 80 N and 250 N, the 250 N case gives both size and
  // direction.
  for (const StudyCaseRow& row : record.cases)
    if (row.hasLoad && Length(row.load.askedForceN) > Length(force)) force = row.load.askedForceN;
  const double size = Length(force);
  // A pressure is the study's one load when it has one: its force is what the pressure
  // came to, not a load of its own.
  if (!record.load.hasPressure && size > 0 && std::isfinite(size)) {
    StudyGlyph pushed = Labelled(1, FigureSignificant(size, QStringLiteral("N")));
    pushed.hasDirection = true;
    // Dividing needs the size above 0 tested for above: (30, 0, 40) has length 50 and gives (0.6,
    // 0, 0.8).
    for (size_t i = 0; i < 3; ++i) pushed.direction[i] = force[i] / size;
    AddOn(RefsOf(record.load.named), subshapes, pushed, glyphs);
  }
  // A pressure that is not above 0 still marks its faces, with an empty label.
  if (record.load.hasPressure) {
    const double pressing = record.load.pressure.pressureMPa;
    AddOn(RefsOf(record.load.pressure.named), subshapes,
          Labelled(2, pressing > 0 ? FigureAt(pressing, QStringLiteral("MPa"), 3, Figures::Zeros::Trim) : QString()),
          glyphs);
  }
  return glyphs;
}

QList<StudyGlyph> ThermalSolvedGlyphs(const ThermalRecord& record, const QList<PartSubshape>& subshapes) {
  QList<StudyGlyph> glyphs;
  // Held temperatures get no zero test, unlike power and flux below: 0 C is a condition like
  // another.
  for (const ThermalHold& hold : record.holds)
    AddOn(hold.faceRefs, subshapes, Labelled(10, FigureSignificant(hold.temperatureC, QStringLiteral("C"))), glyphs);
  for (const ThermalFilm& film : record.films)
    AddOn(film.faceRefs, subshapes,
          Labelled(13, QStringLiteral("%1, %2").arg(FigureSignificant(film.filmWm2K, QStringLiteral("W/m2/K")),
                                                    FigureSignificant(film.ambientC, QStringLiteral("C")))),
          glyphs);
  // A heat load of zero is none, and is drawn as none.
  if (record.hasPower && record.askedW != 0)
    AddOn(record.powerFaceRefs, subshapes, Labelled(11, FigureSignificant(record.askedW, QStringLiteral("W"))), glyphs);
  // Only a flux of exactly zero is left out; a negative one is drawn too.
  for (const ThermalFlux& flux : record.fluxes)
    if (flux.fluxWm2 != 0)
      AddOn(flux.faceRefs, subshapes, Labelled(12, FigureSignificant(flux.fluxWm2, QStringLiteral("W/m2"))), glyphs);
  for (const ThermalRadiation& radiation : record.radiations)
    if (radiation.emissivity > 0)
      AddOn(radiation.faceRefs, subshapes,
            Labelled(14, QStringLiteral("\u03B5 %1, %2")
                             .arg(Figures::TrimZeros(Figures::Number(radiation.emissivity, 3)),
                                  FigureSignificant(radiation.surroundC, QStringLiteral("C")))),
            glyphs);
  return glyphs;
}
