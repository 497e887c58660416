// Every CAD and CAM record reader on the same JSON text, with the qualification lines
// and cell texts their sheets draw from an accepted record. A refused record is empty
// and says why; an accepted one is marked read and its lines have the sheet's form.

#include "FuzzTarget.h"
#include "records/CadCamRecord.h"
#include "records/CadDraftRecord.h"
#include "records/CadSectionRecord.h"
#include "records/CadSurfaceRecord.h"
#include "records/DrawingSheetRecord.h"
#include "records/MeasureRecord.h"
#include "records/PartBuildRecord.h"
#include "records/SheetMetalRecord.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>

namespace {

// topic \t answer \t fields \n explanation
bool Qualified(const QStringList& lines) {
  // Only the part before the first line feed is counted: "a\tb\tc\nd" has its feed at 5 and two
  // tabs before it, so it passes. Tabs in the explanation are not looked at. An empty list passes
  // too, so a caller that needs at least one line checks that itself.
  for (const QString& line : lines) {
    const qsizetype feed = line.indexOf(u'\n');
    if (feed < 0 || line.left(feed).count(u'\t') != 2) return false;
  }
  return true;
}

// Each name must be less than the next, so one pass shows both order and the absence of repeats:
// {"a", "a"} fails. Lists of no or one name pass.
bool StrictlySorted(const QStringList& names) {
  for (qsizetype i = 1; i < names.size(); ++i)
    if (!(names.at(i - 1) < names.at(i))) return false;
  return true;
}

// The pattern the other checks here follow: a fresh record is read, a refusal must give a reason
// and leave the record unread and empty, and only an accepted record goes on to the texts, which
// may count on its required members.
void Measure(const QJsonObject& json) {
  RuzEzidoraRecord r;
  QString why;
  if (!ReadRuzEzidoraRecord(json, r, why)) {
    KESK_FUZZ_EXPECT(!why.isEmpty() && !r.read && r.subshapes.isEmpty());
    return;
  }
  KESK_FUZZ_EXPECT(r.read && !r.subshapes.isEmpty());
  KESK_FUZZ_EXPECT(StrictlySorted(r.unshown) && StrictlySorted(r.subshapeUnshown));
  KESK_FUZZ_EXPECT(!MeasureValueText(r).isEmpty());
  KESK_FUZZ_EXPECT(Qualified(MeasureQualifications(r)));
}

void Surface(const QJsonObject& json) {
  CadSurfaceRecord r;
  QString why;
  if (!ReadCadSurfaceRecord(json, r, why)) {
    KESK_FUZZ_EXPECT(!why.isEmpty() && !r.read && r.stepPath.isEmpty());
    return;
  }
  KESK_FUZZ_EXPECT(r.read && !r.stepPath.isEmpty());
  KESK_FUZZ_EXPECT(StrictlySorted(r.unshown) && StrictlySorted(r.innerUnshown));
  KESK_FUZZ_EXPECT(Qualified(CadSurfaceQualifications(r)));
  // Both shapes go through the same texts, by pointer so that neither is copied. Only the opening
  // text has a fixed answer, "-" when the shape has no openings.
  for (const CadSurfaceShape* s : {&r.built, &r.exported}) {
    SurfaceShellText(*s);
    SurfaceCountsText(*s);
    SurfaceAreaText(*s);
    SurfaceKernelVolumeText(*s);
    SurfaceVolumeText(*s);
    SurfaceSizeText(*s);
    KESK_FUZZ_EXPECT(s->hasOpenings || SurfaceOpeningText(*s) == QLatin1String("-"));
  }
}

void Draft(const QJsonObject& json) {
  CadDraftRecord r;
  QString why;
  if (!ReadCadDraftRecord(json, r, why)) {
    KESK_FUZZ_EXPECT(!why.isEmpty() && !r.read && r.shapes.isEmpty());
    return;
  }
  KESK_FUZZ_EXPECT(r.read && !r.shapes.isEmpty() && !r.svgPath.isEmpty() && !r.dxfPath.isEmpty());
  KESK_FUZZ_EXPECT(StrictlySorted(r.unshown) && StrictlySorted(r.innerUnshown));
  const QStringList lines = CadDraftQualifications(r);
  // Qualified alone would accept an empty list, and an accepted draft must give at least one line.
  KESK_FUZZ_EXPECT(!lines.isEmpty() && Qualified(lines));
  for (const CadDraftShape& s : r.shapes) {
    DraftLengthText(s);
    // A shape with an area may give any text, but one without must give "-".
    KESK_FUZZ_EXPECT(s.hasArea || DraftAreaText(s) == QLatin1String("-"));
  }
  for (const CadDraftDimension& d : r.dimensions) {
    DraftDimensionOfText(d);
    DraftMeasuredText(d);
    DraftAskedText(d);
  }
  DraftExtentsText(r);
}

void Milling(const QJsonObject& json) {
  CadCamRecord r;
  QString why;
  if (!ReadCadCamRecord(json, r, why)) {
    KESK_FUZZ_EXPECT(!why.isEmpty() && !r.read && r.levelsMm.isEmpty());
    // These defaults are not empty values, so a refused read that had already stored some members
    // would show here even with no levels kept.
    KESK_FUZZ_EXPECT(r.opKind == QLatin1String("profile") && r.rows == -1 && r.stockMarginMm == 1.0);
    return;
  }
  KESK_FUZZ_EXPECT(r.read && !r.levelsMm.isEmpty() && !r.gcodePath.isEmpty());
  KESK_FUZZ_EXPECT(StrictlySorted(r.unshown) && StrictlySorted(r.innerUnshown));
  const QStringList lines = CadCamQualifications(r);
  KESK_FUZZ_EXPECT(lines.size() <= 5 && Qualified(lines));
  // Levels are required of an accepted record, so the text may not fall back to "-".
  KESK_FUZZ_EXPECT(CamLevelsText(r) != QLatin1String("-"));
  CamKernelSecondsText(r);
  // The flag is passed once as true and once as false, so both settings run for each accepted
  // record.
  CamCornerText(r.stockMm, true);
  CamCornerText(r.partMm, false);
  CamSizeText(r.stockMm);
}

void StandardPart(const QJsonObject& json) {
  PartBuildRecord r;
  QString why;
  if (!ReadPartBuildRecord(json, r, why)) {
    KESK_FUZZ_EXPECT(!why.isEmpty() && !r.read && r.dimensions.isEmpty());
    return;
  }
  KESK_FUZZ_EXPECT(r.read && !r.dimensions.isEmpty());
  // Each list is checked by itself; the same name may stand in two of them.
  KESK_FUZZ_EXPECT(StrictlySorted(r.unshown) && StrictlySorted(r.dimensionUnshown) && StrictlySorted(r.buildUnshown) &&
                   StrictlySorted(r.measuredUnshown));
  KESK_FUZZ_EXPECT(Qualified(PartBuildQualifications(r)));
  for (const PartBuildDimension& d : r.dimensions) PartDimensionText(d);
  PartSizeText(r);
  PartCentreText(r);
  // Not const, because removeDuplicates edits the list. It returns how many entries it took out,
  // so 0 means that no sentence was given twice.
  QStringList sentences = PartEstablishedBy(r);
  KESK_FUZZ_EXPECT(sentences.removeDuplicates() == 0);
}

void SheetMetal(const QJsonObject& json) {
  SheetMetalRecord r;
  QString why;
  if (!ReadSheetMetalRecord(json, r, why)) {
    KESK_FUZZ_EXPECT(!why.isEmpty() && !r.read && r.bends.isEmpty());
    return;
  }
  KESK_FUZZ_EXPECT(r.read && !r.stepPath.isEmpty());
  KESK_FUZZ_EXPECT(StrictlySorted(r.unshown) && StrictlySorted(r.innerUnshown));
  KESK_FUZZ_EXPECT(Qualified(SheetMetalQualifications(r)));
  // Holds both ways: no legs must give "-", and any leg must give something else.
  KESK_FUZZ_EXPECT(r.legsMm.isEmpty() == (SheetMetalFlatSumText(r) == QLatin1String("-")));
  // Places pair legs with bends, so the shorter list sets the count: three legs and two bends give
  // 2, and no legs give 0. Acceptance asks for neither list to be filled.
  KESK_FUZZ_EXPECT(SheetMetalBendPlaces(r).size() == std::min(r.legsMm.size(), r.bends.size()));
  SheetMetalThicknessText(r);
  SheetMetalWidthText(r);
  SheetMetalLegsText(r);
  SheetMetalFlatText(r);
  SheetMetalFlatAreaText(r);
  SheetMetalStretchText(r);
  for (const SheetMetalBend& b : r.bends) {
    BendAngleText(b);
    BendKText(b);
    BendRadiusText(b);
    BendAllowanceText(b);
  }
}

void Section(const QJsonObject& json) {
  CadSectionRecord r;
  QString why;
  if (!ReadCadSectionRecord(json, r, why)) {
    // A refused record must hold no loops, but an accepted one is not required to have any, so the
    // texts below must also cope with an empty list.
    KESK_FUZZ_EXPECT(!why.isEmpty() && !r.read && r.loops.isEmpty());
    return;
  }
  KESK_FUZZ_EXPECT(r.read && !r.svgPath.isEmpty());
  KESK_FUZZ_EXPECT(StrictlySorted(r.unshown) && StrictlySorted(r.innerUnshown));
  const QStringList lines = CadSectionQualifications(r);
  KESK_FUZZ_EXPECT(!lines.isEmpty() && lines.size() <= 5 && Qualified(lines));
  SectionAreaText(r);
  SectionPerimeterText(r);
  SectionExtentsText(r);
  SectionReachText(r);
  SectionPlaneText(r);
  SectionCentroidText(r);
  SectionLoopSumText(r);
  for (const CadSectionLoop& loop : r.loops) SectionLoopText(loop);
}

void DrawingSheet(const QJsonObject& json) {
  DrawingSheetRecord r;
  QString why;
  if (!ReadDrawingSheetRecord(json, r, why)) {
    KESK_FUZZ_EXPECT(!why.isEmpty() && !r.read && r.views.isEmpty());
    return;
  }
  // Views and both paths are required of an accepted sheet, while dimensions and absent entries
  // may be missing, in which case their loops do nothing.
  KESK_FUZZ_EXPECT(r.read && !r.views.isEmpty() && !r.svgPath.isEmpty() && !r.ofPath.isEmpty());
  KESK_FUZZ_EXPECT(StrictlySorted(r.unshown) && StrictlySorted(r.innerUnshown));
  KESK_FUZZ_EXPECT(Qualified(DrawingSheetQualifications(r)));
  SheetScaleText(r);
  SheetPageText(r);
  // The flag goes in beside the value, so the text is also asked for when the sheet names no part.
  SheetTitleFieldText(r.hasPart, r.part);
  for (const DrawingSheetView& v : r.views) {
    SheetViewLookText(v);
    SheetViewSizeText(v);
    SheetViewExpectedText(v);
    SheetViewAtText(v);
  }
  for (const DrawingSheetDimension& d : r.dimensions) {
    SheetKernelText(d);
    SheetTechDrawText(d);
    SheetAgreementText(d);
    SheetDimensionOfText(d);
    SheetDimensionWhereText(d);
  }
  for (const DrawingSheetAbsent& a : r.absent) SheetAbsentOfText(a);
}

}  // namespace

KESK_FUZZ_TARGET(cad_records) {
  // Input that is not a JSON object becomes an empty object, which every reader below still gets.
  const QJsonObject json =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)))
          .object();
  // Each check reads the same object into a record of its own, so a refusal by one returns from
  // that check alone and the rest still run. Their order does not matter.
  Measure(json);
  Surface(json);
  Draft(json);
  Milling(json);
  StandardPart(json);
  SheetMetal(json);
  Section(json);
  DrawingSheet(json);
}
