/*
 * Reads a study's field sidecar from JSON into a FieldRecord, then turns its columns into the
 * colours, names and figures that the window shows. Reading goes from ReadFieldRecordFile to
 * ReadFieldRecord and from there to ReadColumn for each field; the first check that fails writes
 * its reason into why and ends the reading, and the read flag is set only after the last one. The
 * display functions take a finished column and ask Preferences and Figures for the scale, the unit
 * system and the decimals at the moment of the call, so their results follow a changed setting and
 * should not be kept across one.
 */
#include "common/FieldRecord.h"

#include "common/Figures.h"
#include "common/Preferences.h"
#include "common/RecordFields.h"
#include "common/Sidecar.h"
#include "common/DisplayNames.h"

#include <QJsonArray>
#include <QJsonValue>

#include <QHash>
#include <QMap>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

// These four key sets name the members that the reader takes up at each level of the file. Extra
// measures an object against its set to fill the unshown lists, so a member that is newly read has
// to be added here as well.
const RecordFields::Keys& TopKeys() {
  static const RecordFields::Keys keys{"kind",      "protocol", "unitsMm", "vertices",
                                       "triangles", "fields",   "source"};
  return keys;
}

const RecordFields::Keys& ColumnKeys() {
  static const RecordFields::Keys keys{"name", "unit", "case", "min", "max", "mean", "values"};
  return keys;
}

const RecordFields::Keys& SourceKeys() {
  static const RecordFields::Keys keys{"record", "solver", "mesh"};
  return keys;
}

const RecordFields::Keys& MeshKeys() {
  static const RecordFields::Keys keys{"nodes", "elements", "order"};
  return keys;
}

QString Decimal(qsizetype n) {
  return QString::number(n);
}

// Needs a vertexCount of at least 1, which ReadFieldRecord has made sure of before it calls. The
// column is built apart and joins the record after its last check, so a refused column never
// stands in record.columns.
bool ReadColumn(const QJsonObject& object, int index, qsizetype vertexCount, FieldRecord& record,
                QString& why) {
  const QString path = QStringLiteral("fields[%1]").arg(index);
  FieldColumn column;
  column.name = RecordFields::Text(object, "name");
  column.unit = RecordFields::Text(object, "unit");
  if (column.name.isEmpty()) {
    why = Sidecar::Disagree(path + ".name", "absent", "read as", "text");
    return false;
  }
  if (object.contains(QLatin1String("case"))) {
    // Kept apart from the name, so that a column whose case is an empty text still differs from a
    // column without a case.
    column.hasCase = true;
    column.caseName = RecordFields::Text(object, "case");
  }
  for (const char* member : {"min", "max", "mean"}) {
    // Tested before the reading so that a missing figure is refused and cannot pass for a real 0.
    // A member of another type, such as a text or a null, is refused with the same words.
    if (!object.value(QLatin1String(member)).isDouble()) {
      why = Sidecar::Disagree(path + '.' + QLatin1String(member), "absent", "read as", "number");
      return false;
    }
  }
  column.min = RecordFields::Num(object, "min");
  column.max = RecordFields::Num(object, "max");
  column.mean = RecordFields::Num(object, "mean");

  const QJsonArray values = object.value(QLatin1String("values")).toArray();
  // A value belongs to the vertex with the same index, so the two counts must agree: 12 vertices
  // and 11 values is a refusal.
  if (values.size() != vertexCount) {
    why = Sidecar::Disagree(path + ".values", Decimal(values.size()), "vertices", Decimal(vertexCount));
    return false;
  }
  column.values.reserve(values.size());
  for (qsizetype k = 0; k < values.size(); ++k) {
    const QJsonValue value = values.at(k);
    if (!value.isDouble()) {
      why = Sidecar::Disagree(path + QStringLiteral(".values[%1]").arg(k), "absent", "read as", "number");
      return false;
    }
    column.values.append(value.toDouble());
  }
  // There is a first value because the size equals vertexCount, which is at least 1.
  double smallest = column.values.first();
  double largest = smallest;
  for (const double v : column.values) {
    if (v < smallest) smallest = v;
    if (v > largest) largest = v;
  }
  // Compared exactly, without a tolerance, so the stated min has to be the very number found among
  // the values: 0.1 over the values 0.25 and 0.1 passes, 0.1001 does not. The mean is taken as the
  // file states it.
  if (smallest != column.min) {
    why =
        Sidecar::Disagree(path + ".min", Sidecar::Exact(column.min), "values min", Sidecar::Exact(smallest));
    return false;
  }
  if (largest != column.max) {
    why = Sidecar::Disagree(path + ".max", Sidecar::Exact(column.max), "values max", Sidecar::Exact(largest));
    return false;
  }
  column.unshown = RecordFields::Extra(object, ColumnKeys());
  // Named for the columns as a group and entered once: a member "note" in each of five columns
  // gives a single "fields[].note".
  for (const QString& name : std::as_const(column.unshown)) {
    const QString inside = QStringLiteral("fields[].") + name;
    if (!record.unshownInside.contains(inside)) record.unshownInside << inside;
  }
  record.columns.append(std::move(column));
  return true;
}

}  // namespace

// The load case plays no part here. Where two cases carry a column of the same name, the earlier
// one is found; FieldComponents shows how to match the case too.
int FieldRecord::ColumnNamed(const QString& name) const {
  for (int i = 0; i < columns.size(); ++i)
    if (columns[i].name == name) return i;
  return -1;
}

// The order of the parts matters: the vertices come first because the triangles' indexes and the
// columns' sizes are checked against their number. After a refusal the record may hold the parts
// read up to that point with read still false, so callers go by the return value.
bool ReadFieldRecord(const QJsonObject& object, FieldRecord& record, QString& why) {
  record = FieldRecord();
  if (!Sidecar::KindAndProtocol(object, "field", why)) return false;

  const QJsonValue unitsMm = object.value(QLatin1String("unitsMm"));
  // Only the JSON value true will do; a number 1 or a text "true" is refused like a missing
  // member.
  if (!(unitsMm.isBool() && unitsMm.toBool())) {
    why = Sidecar::Disagree("unitsMm", unitsMm.isUndefined() ? "absent" : "false", "read as", "true");
    return false;
  }
  for (const char* member : {"vertices", "triangles", "fields"}) {
    if (!object.value(QLatin1String(member)).isArray()) {
      why = Sidecar::Disagree(QLatin1String(member), "absent", "read as", "array");
      return false;
    }
  }

  const QJsonArray vertices = object.value(QLatin1String("vertices")).toArray();
  // The list is flat, x, y and z in turn: 9 numbers make 3 vertices, 10 are refused.
  if (vertices.size() % 3 != 0) {
    why = Sidecar::Disagree("vertices", Decimal(vertices.size()), "per vertex", "3");
    return false;
  }
  record.vertices.reserve(vertices.size());
  // Indexing, not the range loop: QJsonArray's iterator costs many times more per element.
  for (qsizetype i = 0; i < vertices.size(); ++i)
    record.vertices.append(static_cast<float>(vertices.at(i).toDouble()));
  const qsizetype vertexCount = vertices.size() / 3;
  // An empty list passes the test for whole triples, since 0 % 3 is 0, and ReadColumn could not
  // take the first value of a column without vertices.
  if (vertexCount == 0) {
    why = Sidecar::Disagree("vertices", "0", "least", "1");
    return false;
  }

  const QJsonArray triangles = object.value(QLatin1String("triangles")).toArray();
  if (triangles.size() % 3 != 0) {
    why = Sidecar::Disagree("triangles", Decimal(triangles.size()), "per triangle", "3");
    return false;
  }
  record.triangles.reserve(triangles.size());
  for (qsizetype j = 0; j < triangles.size(); ++j) {
    const QJsonValue value = triangles.at(j);
    int index = -1;
    // Whatever is not a number, or is turned down by WholeInt, becomes -1 and so fails the range
    // test below, with -1 as the figure in the reason. With 4 vertices the indexes 0 to 3 pass and
    // 4 is refused.
    if (!value.isDouble() || !RecordFields::WholeInt(value.toDouble(), index)) index = -1;
    if (index < 0 || index >= vertexCount) {
      why = Sidecar::Disagree(QStringLiteral("triangles[%1]").arg(j), Decimal(index), "vertices",
                              Decimal(vertexCount));
      return false;
    }
    record.triangles.append(index);
  }
  if (triangles.isEmpty()) {
    why = Sidecar::Disagree("triangles", "0", "least", "1");
    return false;
  }

  const QJsonArray fields = object.value(QLatin1String("fields")).toArray();
  if (fields.isEmpty()) {
    why = Sidecar::Disagree("fields", "0", "least", "1");
    return false;
  }
  record.columns.reserve(fields.size());
  for (qsizetype i = 0; i < fields.size(); ++i)
    if (!ReadColumn(fields.at(i).toObject(), static_cast<int>(i), vertexCount, record, why)) return false;

  // Nothing from here on refuses the record: a missing source or mesh reads as an empty object,
  // and its members are then looked up in that.
  const QJsonObject source = object.value(QLatin1String("source")).toObject();
  record.sourceRecord = RecordFields::Text(source, "record");
  record.solverNamed = RecordFields::MaybeText(source, "solver", record.solver);
  const QJsonObject mesh = source.value(QLatin1String("mesh")).toObject();
  record.meshNodes = RecordFields::Int(mesh, "nodes");
  record.meshElements = RecordFields::Int(mesh, "elements");
  record.meshOrder = RecordFields::Int(mesh, "order");

  record.unshown = RecordFields::Extra(object, TopKeys());
  record.unshownInside << RecordFields::Extra(source, SourceKeys(), QStringLiteral("source."))
                       << RecordFields::Extra(mesh, MeshKeys(), QStringLiteral("source.mesh."));
  // Names from the columns, the source and the mesh were added in the order they were met; sorting
  // gives the list one order whatever the order of the columns in the file.
  std::sort(record.unshownInside.begin(), record.unshownInside.end());
  record.read = true;
  return true;
}

bool ReadFieldRecordFile(const QString& path, FieldRecord& record, QString& why) {
  // Cleared before the file is opened, so that a file that does not open leaves an empty record
  // and not the one read before.
  record = FieldRecord();
  QJsonObject object;
  if (!Sidecar::OpenObject(path, object, why)) return false;
  return ReadFieldRecord(object, record, why);
}

// ---- shown names, legends and colour scales ----

namespace Style {

namespace {

QColor Stop(const std::array<std::array<int, 3>, 5>& stops, int stop) {
  // A stop outside the range takes the nearest end: -1 gives the first colour and 9 the last.
  const auto& s = stops[size_t(std::clamp(stop, 0, 4))];
  return QColor(s[0], s[1], s[2]);
}

}  // namespace

QColor FieldScaleStop(int stop) {
  static const std::array<std::array<int, 3>, 5> stops{
      {{0, 0, 255}, {0, 255, 255}, {0, 255, 0}, {255, 255, 0}, {255, 0, 0}}};
  return Stop(stops, stop);
}

QColor FieldRampStop(int stop) {
  static const std::array<std::array<int, 3>, 5> stops{
      {{33, 17, 74}, {87, 16, 110}, {188, 55, 84}, {249, 140, 10}, {252, 255, 164}}};
  return Stop(stops, stop);
}

QColor FieldColourAt(double fraction, FieldScale scale) {
  // Tested first: a NaN passes neither bound below, and its integer part is undefined.
  if (std::isnan(fraction)) return QColor();
  const auto stop = [scale](int i) { return scale == Engineering ? FieldScaleStop(i) : FieldRampStop(i); };
  if (fraction <= 0) return stop(0);
  if (fraction >= 1) return stop(4);
  // Fractions of 0 and below or 1 and above have returned already, so i is 0 to 3 and i + 1 is at
  // most the last stop.
  const double t = fraction * 4;
  const int i = static_cast<int>(t);
  const double frac = t - i;
  const QColor lo = stop(i);
  const QColor hi = stop(i + 1);
  // Adding 0.5 before the floor rounds to the nearest whole channel value. At the fraction 0.3 on
  // the engineering scale t is 1.2, which lies 0.2 of the way from cyan to green: blue goes from
  // 255 towards 0 and comes to 204, giving (0, 255, 204).
  const auto blend = [frac](int a, int b) { return static_cast<int>(std::floor((b - a) * frac + a + 0.5)); };
  return QColor(blend(lo.red(), hi.red()), blend(lo.green(), hi.green()), blend(lo.blue(), hi.blue()));
}

}  // namespace Style

// The first test that fits decides, so a name holding both "strain" and "stress" is a strain. The
// ending "MPa" is matched with its capitals, unlike the other words, and catches stress columns
// that name neither "mises" nor "stress". A name such as factorOfSafety fits none and gets the
// empty kind.
QString FieldKindOf(const QString& name) {
  if (name.startsWith(QLatin1String("temperature"), Qt::CaseInsensitive))
    return QStringLiteral("temperature");
  if (name.startsWith(QLatin1String("displacement"), Qt::CaseInsensitive))
    return QStringLiteral("displacement");
  if (name.contains(QLatin1String("strain"), Qt::CaseInsensitive) ||
      name.startsWith(QLatin1String("peeq"), Qt::CaseInsensitive))
    return QStringLiteral("strain");
  if (name.contains(QLatin1String("mises"), Qt::CaseInsensitive) ||
      name.contains(QLatin1String("stress"), Qt::CaseInsensitive) || name.endsWith(QLatin1String("MPa")))
    return QStringLiteral("stress");
  return QString();
}

Style::FieldScale FieldScaleOf(const FieldColumn& column) {
  const QString kind = FieldKindOf(column.name);
  if (kind.isEmpty()) return Style::Warm;
  const QMap<QString, QString>& scale = Preferences::The()->look.scale;
  const auto found = scale.constFind(kind);
  // A kind that the look does not list is drawn Warm, and so is one listed with any word but
  // "engineering".
  if (found == scale.constEnd()) return Style::Warm;
  return found.value() == QLatin1String("engineering") ? Style::Engineering : Style::Warm;
}

double FieldFraction(const FieldColumn& column, double value) {
  const double range = column.max - column.min;
  // A column with one value throughout has no range to divide by, so all of it takes the colour of
  // the scale's low end. Written as a negated test, this also catches a range that is not a
  // number.
  if (!(range > 0)) return 0;
  // With a min of 20 and a max of 100, the value 40 gives 20 / 80, that is 0.25. A value that is
  // not a number passes both bounds below unchanged, and FieldColourAt then answers with an
  // invalid colour.
  const double f = (value - column.min) / range;
  if (f < 0) return 0;
  return f > 1 ? 1 : f;
}

QColor FieldColourOf(const FieldColumn& column, double value) {
  return Style::FieldColourAt(FieldFraction(column, value), FieldScaleOf(column));
}

// The strict comparisons keep the earlier of two equal values: 3, 1, 1, 3 gives lowest 1 and
// highest 0.
void FieldExtremes(const FieldColumn& column, int& lowest, int& highest) {
  lowest = -1;
  highest = -1;
  for (int i = 0; i < column.values.size(); ++i) {
    const double v = column.values[i];
    if (lowest == -1 || v < column.values[lowest]) lowest = i;
    if (highest == -1 || v > column.values[highest]) highest = i;
  }
}

// The array components needs room for three indexes, and all three are usable only when the result
// is true, since the search stops at the first axis without a column. An index outside the columns
// is not refused; it looks for components that belong to no case.
bool FieldComponents(const FieldRecord& record, int column, int* components, QString& why) {
  bool hasCase = false;
  QString caseName;
  if (column >= 0 && column < record.columns.size()) {
    hasCase = record.columns[column].hasCase;
    caseName = record.columns[column].caseName;
  }
  const QString names[3] = {QStringLiteral("displacementXMm"), QStringLiteral("displacementYMm"),
                            QStringLiteral("displacementZMm")};
  for (int axis = 0; axis < 3; ++axis) {
    components[axis] = -1;
    for (int i = 0; i < record.columns.size(); ++i) {
      const FieldColumn& c = record.columns[i];
      // Both the flag and the name of the case must match, so that a shape is never put together
      // from the displacements of different load cases.
      if (c.name == names[axis] && c.hasCase == hasCase && c.caseName == caseName) {
        components[axis] = i;
        break;
      }
    }
    if (components[axis] == -1) {
      why = FieldWhyNoComponents();
      return false;
    }
  }
  return true;
}

QString FieldWhyNoComponents() {
  return QStringLiteral(
      "the field file carries displacement magnitudes only; a deformed shape needs the three "
      "components");
}

// Chooses between the two reasons by the magnitude column alone and does not look for the
// components, so it suits a caller that already knows they are missing.
QString FieldWhyNotDeformed(const FieldRecord& record) {
  if (record.ColumnNamed(QStringLiteral("displacementMm")) < 0)
    return QStringLiteral(
        "the field file carries no displacement; a deformed shape needs the three components");
  return FieldWhyNoComponents();
}

QString FieldDisplayName(const QString& name) {
  static const QHash<QString, QString> shown{
      {"displacementMm", "Displacement"},    {"displacementXMm", "Displacement X"},
      {"displacementYMm", "Displacement Y"}, {"displacementZMm", "Displacement Z"},
      {"temperatureC", "Temperature"},       {"vonMisesMPa", "Von Mises Stress (Nodal)"},
      {"factorOfSafety", "Factor of Safety (Nodal)"}};
  // A name without an entry is shown as the file spells it.
  return shown.value(name, name);
}

QString FieldDisplayTitle(const FieldColumn& column) {
  const QString name = FieldDisplayName(column.name);
  if (!column.hasCase) return name;
  return name + QStringLiteral("  ") + DisplayNames::Of(column.caseName);
}

namespace {

// A field's figure at the setting's four significant figures however large, its whole
// digits past them written as zeros: the legend's and the sheet's 14,500 psi beside the
// Result Summary's, not 14,504 psi.
QString FieldFigure(double value, const QString& unit) {
  const Figures::Setting& now = Figures::Now();
  if (now.decimals >= 0) return Figure(value, unit, 4);
  // Converted first, because the limit below applies to the number the person reads: 0.00044704 mm
  // is above 0.0001, but as 0.0000176 in it is below it and needs the plain form.
  const Figures::Converted c = Figures::InSystem(value, unit, now.system);
  // Under the exponent form's limit as the Result Summary writes it, in plain decimals:
  // the row read "-1.760e-5 in" beside the summary's "0.00001760 in".
  if (c.value != 0 && std::fabs(c.value) < 0.0001) return FigurePlain(value, unit, 4);
  return Figures::Internal::Joined(Figures::Significant(c.value, 4), Figures::InPrint(Figures::DisplayUnit(c.unit)));
}

}  // namespace

QString FieldValueFigure(const FieldColumn& column, double value) {
  // The factor goes past FieldFigure, so neither a unit nor the chosen number of decimals touches
  // it.
  if (column.name == QLatin1String("factorOfSafety")) return Figures::Significant(value, 3);
  return FieldFigure(value, column.unit);
}

QString FieldProbeText(const FieldColumn& column, int vertex) {
  // An index without a value, such as the -1 that FieldExtremes gives for an empty column, yields
  // an empty text.
  if (vertex < 0 || vertex >= column.values.size()) return QString();
  // The node number is the vertex's index in this field, counted from 0.
  return QStringLiteral("%1  %2  node %3")
      .arg(FieldDisplayName(column.name), FieldValueFigure(column, column.values[vertex]), QString::number(vertex));
}

QString FieldRowText(const FieldColumn& column) {
  // The field holds only the surface's corner nodes, while the record's peaks stand over
  // every node of the mesh (0.0008301 in here beside 0.0008302 in there): the row names
  // the nodes its figures are of, so the two read as two measures and not as a slip.
  const QString over = QStringLiteral("  at the surface's corner nodes");
  if (column.name == QLatin1String("factorOfSafety") && !column.hasCase) {
    // Taken node by node off the nodal stress, its least value is not the study's factor
    // of safety off the element peak (51.3 beside 47.8): the row says which it is.
    return QStringLiteral("%1  min %2  max %3%4")
        .arg(FieldDisplayName(column.name), FieldValueFigure(column, column.min),
             FieldValueFigure(column, column.max), over);
  }
  return QStringLiteral("%1  min %2  max %3%4")
      .arg(FieldDisplayTitle(column), FieldValueFigure(column, column.min), FieldValueFigure(column, column.max),
           over);
}

QStringList FieldLegendLines(const FieldColumn& column) {
  QStringList lines{QStringLiteral("field\t%1").arg(FieldDisplayTitle(column)),
                    // The unit the figures below are written in: the person's system, not the file's.
                    QStringLiteral("unit\t%1").arg(Figures::InPrint(Figures::DisplayUnit(
                        Figures::InSystem(0, column.unit, Figures::Now().system).unit)))};
  for (int n = 5; n >= 0; --n) {
    // The percentage is a share of the range and not of the max: from 20 to 120, the line for 80
    // per cent shows 100.
    const double value = (column.max - column.min) * n / 5 + column.min;
    const QString label = n == 5   ? QStringLiteral("max")
                          : n == 0 ? QStringLiteral("min")
                                   : QStringLiteral("%1 per cent").arg(n * 20);
    lines << QStringLiteral("%1\t%2").arg(label, FieldValueFigure(column, value));
  }
  lines << QStringLiteral("mean\t%1").arg(FieldValueFigure(column, column.mean));
  return lines;
}

QStringList FieldScaleTicks(const FieldColumn& column) {
  std::array<double, 6> values{};
  // Index 0 holds the max and index 5 the min, the order in which the ticks are returned.
  for (int n = 5; n >= 0; --n) values[size_t(5 - n)] = (column.max - column.min) * n / 5 + column.min;
  const Figures::Setting& now = Figures::Now();
  const bool factor = column.name == QLatin1String("factorOfSafety");
  const int digits = factor ? 3 : 4;
  std::array<Figures::Converted, 6> shown;
  double largest = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    shown[i] = Figures::InSystem(values[i], column.unit, now.system);
    largest = std::max(largest, std::fabs(shown[i].value));
  }
  // The values stand at even steps, so the first pair speaks for the others. It is measured after
  // the conversion, as the decimals are chosen for the shown numbers.
  const double step = std::fabs(shown[0].value - shown[1].value);
  QStringList ticks;
  // These cases leave no shared number of decimals to work out: the person has fixed it, a value
  // is not finite, or all six are 0 and have no leading digit to count from. Each tick is then
  // written by itself.
  if (now.decimals >= 0 || !std::isfinite(largest) || !std::isfinite(step) || largest == 0) {
    for (double value : values) ticks << FieldValueFigure(column, value);
    return ticks;
  }
  // Places past the point, negative where whole digits past the figures read as zeros.
  int places = digits - 1 - Figures::Internal::MagnitudeExponent(largest);
  // A narrow range needs more decimals than its largest value asks for. From 102.5 down to 100 the
  // four figures give one decimal, but the step of 0.5 asks for two, so the ticks between read
  // 102.00, 101.50, 101.00 and 100.50.
  if (step > 0) places = std::max(places, 1 - Figures::Internal::MagnitudeExponent(step));
  places = std::min(places, 12);
  const double unit = Figures::Internal::PowerOfTen(-places);
  const QString word = factor ? QString() : Figures::InPrint(Figures::DisplayUnit(shown[0].unit));
  for (const Figures::Converted& c : shown) {
    // Fixed cannot take fewer than 0 decimals, so whole digits are rounded here. From 14504 down
    // to 4, places is -1 and unit is 10, and the second tick goes from 11604 to 11600.
    const double rounded = places < 0 ? std::round(c.value / unit) * unit : c.value;
    const QString number =
        Figures::Grouped(Figures::Internal::DropMinusOfZero(Figures::Internal::Fixed(rounded, std::max(places, 0))));
    ticks << Figures::Internal::Joined(number, word);
  }
  // The two ends are the field's max and min, which the figures on the part, the sheet's
  // row and the probe write to four figures: at the scale's decimals the least stress read
  // "0.004 MPa" beside "min 0.003940 MPa" on the part, one value as two, and "68.0 °F"
  // beside "min 68.00 °F" one figure at two precisions.
  ticks.first() = FieldValueFigure(column, column.max);
  ticks.last() = FieldValueFigure(column, column.min);
  return ticks;
}

QString FieldNumber(double value) {
  if (!std::isfinite(value)) return QStringLiteral("-");
  int decimals = 2;
  if (value != 0) {
    const double magnitude = std::fabs(value);
    int e = static_cast<int>(std::floor(std::log10(magnitude)));
    // log10 can land one off next to a power of ten.
    if (std::pow(10.0, e) > magnitude) --e;
    if (std::pow(10.0, e + 1) <= magnitude) ++e;
    // Holds large numbers to nine digits while they have decimals to give up: 12345678.9 has e = 7
    // and keeps one, and from e = 8 on none are left. Smaller numbers keep two.
    if (e >= 7) decimals = std::max(0, 8 - e);
  }
  QString text = QString::number(value, 'f', decimals);
  // A small negative value can round to zero and keep its sign: -0.001 is written "-0.00" and
  // becomes "0.00".
  if (text.startsWith('-') && text.mid(1).toDouble() == 0) text.remove(0, 1);
  return text;
}
