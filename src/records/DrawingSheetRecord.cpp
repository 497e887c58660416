/*
 * Turns the JSON record of a drawing sheet into a DrawingSheetRecord, then words that record for
 * display. ReadDrawingSheetRecord comes first: it refuses a record that lacks required fields, a
 * view or the main paths, and otherwise copies the values out and gathers the names of fields it
 * does not know. The key lists at the top serve that gathering, so they have to stay in step with
 * what the reader takes. The functions after it work from the filled structs alone: one lists the
 * qualifications a reader of the sheet needs, the others each make one display text. They keep no
 * state between calls.
 */
#include "records/DrawingSheetRecord.h"

#include "common/Figures.h"
#include "common/RecordFields.h"
#include "records/ItemNames.h"
#include "partfacts/PartSession.h"

#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace {

using RecordFields::Keys;

// Three of these keys, specSha256, recordedAt and documentByteStable, are known here but not
// demanded by the reader's list of required fields, so a record without them still loads. A key
// newly read at the top level belongs here too, or it would still be listed in unshown. The list
// is built on the first call and lives until the program ends, so the returned reference stays
// valid.
const Keys& SheetTopKeys() {
  static const Keys keys{"name",       "specSha256", "engine",    "techDraw",   "recordedAt",  "of",
                         "svg",        "document",   "documentByteStable", "sheet", "pageMm",  "scale",
                         "scaleLabel", "scaleRule",  "arrangement", "titleBlock", "views",     "dimensions",
                         "dimensionsAbsent", "measured", "relations", "askedFor", "mismatches"};
  return keys;
}

// One list serves the three file entries: of, svg and document.
const Keys& SheetFileKeys() {
  static const Keys keys{"path", "sha256"};
  return keys;
}

const Keys& TitleKeys() {
  static const Keys keys{"drawing", "sheet", "scale",    "units",  "of",       "ofSha256", "drawnAt",
                         "drawnWith", "part", "number", "material", "finish", "drawnBy"};
  return keys;
}

const Keys& ViewDrawnKeys() {
  static const Keys keys{"name",     "direction", "xDirection", "atMm",      "cellMm",
                         "edgesVisible", "widthMm", "heightMm", "expectedMm"};
  return keys;
}

// The key subshape is listed here as one field; what lies inside it is checked apart, against
// SubshapeDrawnKeys.
const Keys& SheetDimensionDrawnKeys() {
  static const Keys keys{"view",    "of",     "kind",      "unit",  "valueMm", "techDrawMm", "agreementMm",
                         "subshape", "relocated", "svgId", "viewEdge", "atMm", "fromMm",     "toMm"};
  return keys;
}

const Keys& SubshapeDrawnKeys() {
  static const Keys keys{"ref", "kind", "index", "geometry", "sizeMm", "radiusMm", "token"};
  return keys;
}

const Keys& AbsentKeys() {
  static const Keys keys{"view", "of", "kind", "why"};
  return keys;
}

// A missing field, or one that is not an object, gives an empty object. Callers can therefore read
// on through it without a test of their own, and have to check the values that matter themselves.
QJsonObject SheetObject(const QJsonObject& json, const char* name) {
  return json.value(QLatin1String(name)).toObject();
}

// Likewise a missing field or one of another type gives an empty array, so a "views" that holds a
// text is refused by the reader just as an empty list is.
QJsonArray SheetArray(const QJsonObject& json, const char* name) {
  return json.value(QLatin1String(name)).toArray();
}

// A drawing's figures read as every length of the part reads elsewhere: two places in
// millimetres, four in inches, trailing zeros trimmed, and never in exponent form.
QString SheetTrimmed(double value) {
  return Figures::Places(value, 2, Figures::Zeros::Trim);
}

// Places and sizes on the sheet read as the part's lengths read: two places in
// millimetres, four significant figures once converted (A3 is 16.54 by 11.69 in).
QString Page2(const std::array<double, 2>& p) {
  return FigureOfRecordJoined2(p[0], p[1], QStringLiteral(", "), QStringLiteral("mm"), 2, Figures::Zeros::Trim);
}

QString Size(double width, double height) {
  return FigureOfRecordJoined2(width, height, QStringLiteral(" by "), QStringLiteral("mm"), 2, Figures::Zeros::Trim);
}

// Prints the number as the record holds it, with no conversion to the chosen unit system, unlike
// Page2 and Size. An empty unit reads as millimetres: 12.5 without a unit gives "12.5 mm".
QString InOwnUnit(double value, const QString& unit) {
  return QStringLiteral("%1 %2").arg(SheetTrimmed(value), unit.isEmpty() ? QStringLiteral("mm") : unit);
}

// A view direction along one axis as a designer names it ("+Z", "-Y"); empty for any other.
QString SheetAxisWord(const std::array<double, 3>& d) {
  // The direction need not have length one: (0, 0, -5) gives "-Z" just as (0, 0, -1) does. A zero
  // vector fails the last test for each axis and gives the empty text, and so does one with a
  // component that is not a number, unless no test can pass it by.
  static const char* const kAxes[3] = {"X", "Y", "Z"};
  for (int i = 0; i < 3; ++i) {
    // j and k are the two other axes, taken in a circle: for i = 2 they are 0 and 1. Both have to
    // be nearly zero while the i component is not.
    const int j = (i + 1) % 3;
    const int k = (i + 2) % 3;
    if (std::fabs(d[j]) < 1e-9 && std::fabs(d[k]) < 1e-9 && std::fabs(d[i]) > 1e-9)
      return (d[i] > 0 ? QStringLiteral("+") : QStringLiteral("-")) + QLatin1String(kAxes[i]);
  }
  return QString();
}

}  // namespace

// Every refusal comes before the first value is copied, so on false out is a default record and
// reason says why. On true reason is left as it was, so a caller should go by the result and not
// by an empty reason.
bool ReadDrawingSheetRecord(const QJsonObject& json, DrawingSheetRecord& out, QString& reason) {
  out = DrawingSheetRecord();
  // Presence is tested first, which lets one message name all the missing fields at once. The
  // contents are judged afterwards.
  const QStringList missing = RecordFields::Absent(
      json, {"name", "engine", "techDraw", "of", "svg", "document", "sheet", "pageMm", "scale", "scaleLabel",
             "scaleRule", "arrangement", "titleBlock", "views", "dimensions", "dimensionsAbsent", "measured",
             "relations", "askedFor", "mismatches"});
  if (!missing.isEmpty()) {
    reason = QStringLiteral("the drawing sheet record is missing %1, which every record caddrawsheet writes carries")
                 .arg(missing.join(QStringLiteral(", ")));
    return false;
  }
  const QJsonArray views = SheetArray(json, "views");
  // The presence test is passed by an empty list too, so emptiness needs its own refusal.
  if (views.isEmpty()) {
    reason = QStringLiteral("the drawing sheet record has no view, so the sheet has no drawing on it");
    return false;
  }
  const QJsonObject svg = SheetObject(json, "svg");
  const QJsonObject of = SheetObject(json, "of");
  // An svg or of entry can be present and still hold no path. Only these two paths are demanded; a
  // record whose document has no path loads, and DrawingSheetQualifications then leaves out its
  // line about the document.
  if (RecordFields::Text(svg, "path").isEmpty() || RecordFields::Text(of, "path").isEmpty()) {
    reason = QStringLiteral(
        "the drawing sheet record names no drawing on disk or no source solid. The figures below have nothing to "
        "stand on");
    return false;
  }
  const QJsonObject document = SheetObject(json, "document");
  const QJsonObject title = SheetObject(json, "titleBlock");
  const QJsonObject measured = SheetObject(json, "measured");

  DrawingSheetRecord& r = out;
  r.name = RecordFields::Text(json, "name");
  r.specSha256 = RecordFields::Text(json, "specSha256");
  r.engine = RecordFields::Text(json, "engine");
  r.techDraw = RecordFields::Text(json, "techDraw");
  r.recordedAt = RecordFields::Text(json, "recordedAt");
  r.ofPath = RecordFields::Text(of, "path");
  r.ofSha256 = RecordFields::Text(of, "sha256");
  r.svgPath = RecordFields::Text(svg, "path");
  r.svgSha256 = RecordFields::Text(svg, "sha256");
  r.documentPath = RecordFields::Text(document, "path");
  r.documentSha256 = RecordFields::Text(document, "sha256");
  r.documentByteStable = RecordFields::Bool(json, "documentByteStable");
  r.sheet = RecordFields::Text(json, "sheet");
  // The flag is kept beside the pair so that SheetPageText can leave the size out when none was
  // read, instead of showing the default figures.
  r.hasPageMm = RecordFields::Vec2(json, "pageMm", r.pageMm);
  r.scale = RecordFields::Num(json, "scale");
  r.scaleLabel = RecordFields::Text(json, "scaleLabel");
  r.scaleRule = RecordFields::Text(json, "scaleRule");
  r.arrangement = RecordFields::Text(json, "arrangement");
  r.titleDrawing = RecordFields::Text(title, "drawing");
  r.titleSheet = RecordFields::Text(title, "sheet");
  r.titleScale = RecordFields::Text(title, "scale");
  r.titleUnits = RecordFields::Text(title, "units");
  r.titleOf = RecordFields::Text(title, "of");
  r.titleOfSha256 = RecordFields::Text(title, "ofSha256");
  r.titleDrawnAt = RecordFields::Text(title, "drawnAt");
  r.titleDrawnWith = RecordFields::Text(title, "drawnWith");
  // These five title fields are optional, and each keeps a flag telling whether it was given.
  // SheetTitleFieldText and the count of blank fields in DrawingSheetQualifications go by the
  // flags, not by whether the text is empty.
  r.hasPart = RecordFields::MaybeText(title, "part", r.part);
  r.hasNumber = RecordFields::MaybeText(title, "number", r.number);
  r.hasMaterial = RecordFields::MaybeText(title, "material", r.material);
  r.hasFinish = RecordFields::MaybeText(title, "finish", r.finish);
  r.hasDrawnBy = RecordFields::MaybeText(title, "drawnBy", r.drawnBy);

  ItemNames viewNames;
  r.views.reserve(views.size());
  // An item that is not an object becomes an empty one and is still appended, so r.views has as
  // many entries as the array, in the same order.
  for (const QJsonValue& item : views) {
    const QJsonObject o = item.toObject();
    DrawingSheetView v;
    v.name = RecordFields::Text(o, "name");
    // Of the vectors read for a view, this alone keeps its result, because SheetViewLookText has
    // to tell an absent direction from a real one.
    v.hasDirection = RecordFields::Vec3(o, "direction", v.direction);
    RecordFields::Vec3(o, "xDirection", v.xDirection);
    RecordFields::Vec2(o, "atMm", v.atMm);
    RecordFields::Vec2(o, "cellMm", v.cellMm);
    v.edgesVisible = RecordFields::Int(o, "edgesVisible");
    v.widthMm = RecordFields::Num(o, "widthMm");
    v.heightMm = RecordFields::Num(o, "heightMm");
    RecordFields::Vec2(o, "expectedMm", v.expectedMm);
    r.views.append(v);
    // The prefix carries no item number, so an unknown field is named by its place in the layout
    // and not by the view it came from.
    viewNames.Add(o, ViewDrawnKeys(), QStringLiteral("views[]."));
  }

  ItemNames dimensionNames;
  ItemNames subshapeNames;
  const QJsonArray dimensions = SheetArray(json, "dimensions");
  r.dimensions.reserve(dimensions.size());
  for (const QJsonValue& item : dimensions) {
    const QJsonObject o = item.toObject();
    DrawingSheetDimension d;
    d.view = RecordFields::Text(o, "view");
    d.of = RecordFields::Text(o, "of");
    d.kind = RecordFields::Text(o, "kind");
    d.svgId = RecordFields::Text(o, "svgId");
    d.unit = RecordFields::Text(o, "unit");
    d.valueMm = RecordFields::Num(o, "valueMm");
    d.techDrawMm = RecordFields::Num(o, "techDrawMm");
    d.agreementMm = RecordFields::Num(o, "agreementMm");
    // Without a subshape the fields below are read from an empty object. SheetDimensionOfText then
    // finds no ref and falls back on the dimension's own "of" text.
    const QJsonObject subshape = SheetObject(o, "subshape");
    d.subshapeRef = RecordFields::Text(subshape, "ref");
    d.subshapeKind = RecordFields::Text(subshape, "kind");
    d.subshapeGeometry = RecordFields::Text(subshape, "geometry");
    d.subshapeToken = RecordFields::Text(subshape, "token");
    d.subshapeIndex = RecordFields::Int(subshape, "index");
    d.subshapeSizeMm = RecordFields::Num(subshape, "sizeMm");
    d.hasSubshapeRadius = RecordFields::MaybeNumber(subshape, "radiusMm", d.subshapeRadiusMm);
    d.relocated = RecordFields::Bool(o, "relocated");
    d.viewEdge = RecordFields::Int(o, "viewEdge");
    RecordFields::Vec2(o, "atMm", d.atMm);
    RecordFields::Vec2(o, "fromMm", d.fromMm);
    RecordFields::Vec2(o, "toMm", d.toMm);
    r.dimensions.append(d);
    dimensionNames.Add(o, SheetDimensionDrawnKeys(), QStringLiteral("dimensions[]."));
    subshapeNames.Add(subshape, SubshapeDrawnKeys(), QStringLiteral("dimensions[].subshape."));
  }

  ItemNames absentNames;
  const QJsonArray absent = SheetArray(json, "dimensionsAbsent");
  for (const QJsonValue& item : absent) {
    const QJsonObject o = item.toObject();
    // The braces fill the struct by position, so view, of, kind and why must stay in the order its
    // members are declared. Swapped texts would not be caught by the compiler.
    r.absent.append(DrawingSheetAbsent{RecordFields::Text(o, "view"), RecordFields::Text(o, "of"),
                                       RecordFields::Text(o, "kind"), RecordFields::Text(o, "why")});
    absentNames.Add(o, AbsentKeys(), QStringLiteral("dimensionsAbsent[]."));
  }

  r.measuredEngine = RecordFields::Text(measured, "engine");
  r.solids = RecordFields::Int(measured, "solids");
  r.closed = RecordFields::Bool(measured, "closed");
  r.hasVolume = RecordFields::MaybeNumber(measured, "volumeMm3", r.volumeMm3);
  r.areaMm2 = RecordFields::Num(measured, "areaMm2");
  r.hasSize = RecordFields::Vec3(measured, "sizeMm", r.sizeMm);
  r.hasCentre = RecordFields::Vec3(measured, "centreOfMassMm", r.centreOfMassMm);

  // The call does two things: it fills r.relations and returns names that join the other inner
  // ones below.
  const QStringList relationNames = ReadRecordRelations(json, "relations", r.relations);
  r.askedFor = RecordFields::Sentences(json, "askedFor");
  r.mismatches = RecordFields::Sentences(json, "mismatches");

  // Unknown names at the top level are kept apart from those found deeper, which go to
  // innerUnshown with the path of their parent in front.
  r.unshown = RecordFields::Extra(json, SheetTopKeys());
  QStringList inner = RecordFields::Extra(of, SheetFileKeys(), QStringLiteral("of."));
  inner += RecordFields::Extra(svg, SheetFileKeys(), QStringLiteral("svg."));
  inner += RecordFields::Extra(document, SheetFileKeys(), QStringLiteral("document."));
  inner += RecordFields::Extra(title, TitleKeys(), QStringLiteral("titleBlock."));
  inner += RecordFields::Extra(measured, KernelMeasuredKeys(), QStringLiteral("measured."));
  inner += viewNames.Names();
  inner += dimensionNames.Names();
  inner += subshapeNames.Names();
  inner += absentNames.Names();
  inner += relationNames;
  // Sorting has to come before unique, which drops only equal neighbours: "svg.x", "of.x", "svg.x"
  // sorts to "of.x", "svg.x", "svg.x" and ends as "of.x", "svg.x".
  std::sort(inner.begin(), inner.end());
  inner.erase(std::unique(inner.begin(), inner.end()), inner.end());
  r.innerUnshown = inner;
  // Set last, once everything is filled, so a refused record keeps the default that the reset at
  // the top gave it.
  r.read = true;
  return true;
}

// Each entry has one shape: a subject, a short value and the record fields it rests on, parted by
// tabs, then a line break and the explanation. New entries have to keep the two tabs and the one
// break. The order is fixed, and an entry whose condition does not hold is left out, so an entry's
// position in the list does not identify it.
QStringList DrawingSheetQualifications(const DrawingSheetRecord& record) {
  QStringList lines;
  if (!record.dimensions.isEmpty())
    lines << QStringLiteral(
                 "the dimensions\t%1 measured on the part and on the view\tdimensions[].valueMm, "
                 "dimensions[].techDrawMm\neach is measured on the solid and again on its projected view; the "
                 "solid's figure is printed on the sheet, and the view's is the second side of the same check")
                 .arg(QString::number(record.dimensions.size()));
  if (!record.absent.isEmpty())
    lines << QStringLiteral(
                 "dimensions\t%1 not placed\tdimensionsAbsent[]\nthat many were asked for and are missing from the "
                 "sheet. None of them is zero; each carries the engine's own reason under Not placed")
                 .arg(QString::number(record.absent.size()));
  if (record.arrangement == QLatin1String("grid"))
    lines << QStringLiteral(
        "the layout\tgrid\tarrangement\nthe views sit on a grid, not in first or third angle. Read each by its name "
        "and the side it is seen from, not its position");
  if (!record.dimensions.isEmpty())
    lines << QStringLiteral(
        "the lines\tdrawn by the engine\tdimensions[].fromMm, dimensions[].toMm\nthe figures are measured on the "
        "solid and on the view; the engine drew each dimension line itself, between the view's own points");
  if (!record.documentByteStable && !record.documentPath.isEmpty())
    lines << QStringLiteral(
        "the document\tdiffers on every run\tdocumentByteStable\na FreeCAD page is a zip that stamps each entry with "
        "its write time, so two runs of one sheet give different files; its checksum below is this run's");
  if (!record.svgSha256.isEmpty())
    lines << QStringLiteral(
        "checksums\tas the run recorded them\tsvg.sha256, document.sha256\nnothing here read the files again to "
        "check them. The drawing and the page file may have changed since");
  // Each missing field counts as one: with only part and material given the sum is 3, and the line
  // reads "3 of 5 fields left blank". With all five given there is no line.
  const int unnamed = int(!record.hasPart) + int(!record.hasNumber) + int(!record.hasMaterial) +
                      int(!record.hasFinish) + int(!record.hasDrawnBy);
  if (unnamed > 0)
    lines << QStringLiteral(
                 "the title block\t%1 of 5 fields left blank\ttitleBlock.part, number, material, finish, drawnBy\n"
                 "the drawing named nothing for that many of the five optional fields, so the block on the paper "
                 "carries no line for them")
                 .arg(QString::number(unnamed));
  return lines;
}

// A field that was given as an empty text comes back empty; the word for none stands only for a
// field not given.
QString SheetTitleFieldText(bool has, const QString& text) {
  return has ? text : RecordFields::kNone;
}

// A label "1:2" with the rule "fit" reads "1:2, the largest standard scale that fits the sheet".
// Any other rule is shown in the record's own words, and without a rule the label stands alone.
QString SheetScaleText(const DrawingSheetRecord& record) {
  // The rule "fit" is the engine's word for the largest standard scale every view fits at.
  const QString rule = record.scaleRule == QLatin1String("fit")
                           ? QStringLiteral("the largest standard scale that fits the sheet")
                           : record.scaleRule;
  if (!rule.isEmpty()) return QStringLiteral("%1, %2").arg(record.scaleLabel, rule);
  return record.scaleLabel.isEmpty() ? RecordFields::kNone : record.scaleLabel;
}

// With a size read, a sheet "A3" of 420 by 297 reads "A3, 420 by 297 mm" while millimetres are
// shown.
QString SheetPageText(const DrawingSheetRecord& record) {
  if (record.hasPageMm) return QStringLiteral("%1, %2").arg(record.sheet, Size(record.pageMm[0], record.pageMm[1]));
  return record.sheet.isEmpty() ? RecordFields::kNone : record.sheet;
}

QString SheetKernelText(const DrawingSheetDimension& dimension) {
  return InOwnUnit(dimension.valueMm, dimension.unit);
}

QString SheetTechDrawText(const DrawingSheetDimension& dimension) {
  return InOwnUnit(dimension.techDrawMm, dimension.unit);
}

// Shows how far the figure from the solid and the one from the view lie apart. An exact zero and a
// value that is not finite go straight to FigureLength; the "under" wording is kept for a real
// difference that would be displayed as 0.
QString SheetAgreementText(const DrawingSheetDimension& dimension) {
  const double apart = dimension.agreementMm;
  const Figures::Setting& now = Figures::Now();
  // A negative decimals setting means no number of places was chosen, so the usual places for a
  // length apply.
  const int places = now.decimals >= 0 ? now.decimals : FigureLengthPlaces();
  // The test is made on the converted value, because that is the figure the reader would see. At
  // three places in millimetres, 0.0004 shows as "0", so the text becomes "under 0.001 mm".
  const double shown = Figures::InSystem(apart, QStringLiteral("mm"), now.system).value;
  // A difference too small for the places shown is said as under the least step, so
  // that it never reads as an agreement the two measurements do not have.
  if (apart == 0 || !std::isfinite(apart) || Figures::Places(shown, places, Figures::Zeros::Trim) != QLatin1String("0"))
    return FigureLength(apart);
  // The least step written plainly: an exponent is no figure a designer reads.
  return QStringLiteral("under %1 %2")
      .arg(QString::number(std::pow(10.0, -places), 'f', places), Figures::UnitWord(QStringLiteral("mm")));
}

QString SheetDimensionOfText(const DrawingSheetDimension& dimension) {
  // All the texts go into a single arg call. Chained calls would take a "%2" inside a name from
  // the record for a place still to be filled.
  return QStringLiteral("%1 of %2, %3")
      .arg(dimension.kind, dimension.subshapeRef.isEmpty() ? dimension.of : dimension.subshapeRef, dimension.view);
}

QString SheetAbsentOfText(const DrawingSheetAbsent& absent) {
  // The spec names an edge by the engine's token; a person knows it by its number.
  QString of = absent.of;
  PartSubshape named;
  // The token is reworded only when it can be read and carries a number above zero: kind "edge"
  // with index 5 becomes "Edge5". Anything else is shown as the record gives it.
  if (SubshapeOfToken(absent.of, named) && named.index > 0)
    of = QStringLiteral("%1%2").arg(named.kind.left(1).toUpper() + named.kind.mid(1), QString::number(named.index));
  return QStringLiteral("%1 of %2, %3").arg(absent.kind, of, absent.view);
}

QString SheetDimensionWhereText(const DrawingSheetDimension& dimension) {
  return QStringLiteral("%1    %2 to %3").arg(Page2(dimension.atMm), Page2(dimension.fromMm), Page2(dimension.toMm));
}

QString SheetViewLookText(const DrawingSheetView& view) {
  // Without this test a view whose direction could not be read would show the struct's default as
  // if it had been recorded.
  if (!view.hasDirection) return RecordFields::kNone;
  // The direction points from the part toward the one who looks at the view.
  const QString axis = SheetAxisWord(view.direction);
  // A slanted view has no axis word and falls through to its three components: 0.57735 along each
  // axis reads "0.577, 0.577, 0.577".
  if (!axis.isEmpty()) return axis;
  return QStringLiteral("%1, %2, %3")
      .arg(Figures::Places(view.direction[0], 3, Figures::Zeros::Trim),
           Figures::Places(view.direction[1], 3, Figures::Zeros::Trim),
           Figures::Places(view.direction[2], 3, Figures::Zeros::Trim));
}

QString SheetViewSizeText(const DrawingSheetView& view) {
  return Size(view.widthMm, view.heightMm);
}

// The pair holds the width first and the height second. It is worded through Size like
// SheetViewSizeText, so the expected and the drawn size can be compared as they are shown.
QString SheetViewExpectedText(const DrawingSheetView& view) {
  return Size(view.expectedMm[0], view.expectedMm[1]);
}

QString SheetViewAtText(const DrawingSheetView& view) {
  return Page2(view.atMm);
}
