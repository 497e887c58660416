#include "records/StudyReportContent.h"

#include "common/FigurePoint.h"
#include "common/FileNames.h"
#include "common/Figures.h"
#include "common/MaterialsRecord.h"
#include "common/RecordFields.h"
#include "common/Sidecar.h"
#include "records/StudyRecord.h"
#include "records/StudySentences.h"
#include "records/ThermalRecord.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>

namespace {

QJsonObject ReportObjectOf(const QJsonValue& value) {
  return value.isObject() ? value.toObject() : QJsonObject();
}

QJsonObject ReportObjectAt(const QJsonObject& object, const char* name) {
  return ReportObjectOf(object.value(QLatin1String(name)));
}

QJsonArray ReportArrayAt(const QJsonObject& object, const char* name) {
  const QJsonValue value = object.value(QLatin1String(name));
  return value.isArray() ? value.toArray() : QJsonArray();
}

double NumberOf(const QJsonValue& value) {
  return value.isDouble() ? value.toDouble() : 0.0;
}

// A report follows the person's unit system like every figure the window shows; its
// units are written in print form (mm², kg/m³), as the window writes them.
Figures::Converted InReport(double value, const QString& unit) {
  return Figures::InSystem(value, unit, Figures::Now().system);
}

QString UnitInReport(const QString& unit) {
  return Figures::InPrint(Figures::DisplayUnit(InReport(0, unit).unit));
}

QString WithUnit(const QString& number, const QString& unit) {
  const QString shown = UnitInReport(unit);
  return shown.isEmpty() ? number : QStringLiteral("%1 %2").arg(number, shown);
}

// A value as typed, in the shortest form that reads back exactly; once converted to
// another system it is no longer what was typed, and four significant digits say it, as
// the window says it.
QString TypedNumber(double value, const QString& unit) {
  const Figures::Converted c = InReport(value, unit);
  if (c.unit == unit && c.value == value) return Figures::Shortest(value);
  return Figures::TrimZeros(Figures::Significant(c.value, 4));
}

QString Typed(double value, const QString& unit) {
  return WithUnit(TypedNumber(value, unit), unit);
}

QString Shortest(double value) {
  return Figures::Shortest(value);
}

// A mesh's length as typed while the report is in millimetres; converted, as every length
// of the window reads (8 mm is 0.3150 in in the study panel and on its lines alike).
QString TypedLength(double mm) {
  return InReport(mm, QStringLiteral("mm")).unit == QLatin1String("mm") ? Typed(mm, QStringLiteral("mm"))
                                                                         : FigureLength(mm);
}

QString Four(double value) {
  return Figures::Number(value, 4);
}

// A solved figure to four digits, in the person's units; one below a ten-thousandth is
// written out in places as the window writes it (0.00002799 in), never in exponent form.
// Five whole digits and more keep the four: the report's peak reads 17,480 psi as the
// window's does, and as its own material rows do, not 17,477 psi.
QString Four(double value, const QString& unit) {
  const double shown = InReport(value, unit).value;
  return WithUnit(std::fabs(shown) >= 10000 ? Figures::Significant(shown, 4) : Figures::Internal::RecordNumber(shown),
                  unit);
}

QString Title(const QString& pattern, const QString& name) {
  return pattern.arg(name).left(64);
}

// The decimal places of a figure in the window's print form, as the study panels give
// a position or a force: three, and the places the shown unit needs (an inch, 25.4 mm,
// takes two more), so that a figure below a thousandth prints 0, never as the solver's
// rounding noise ("-3.553e-15"). The preferred decimals, when set, win.
int ReportPlaces(const QString& unit) {
  const Figures::Setting& now = Figures::Now();
  if (now.decimals >= 0) return now.decimals;
  return 3 + InReport(0, unit).extraPlaces;
}

// Three coordinates at one count of places, so that a point reads as one figure
// ("34.715, 5.315, 15.000 mm"); only the zeros all three end in are dropped.
QString SamePlaces(QStringList numbers) {
  const auto allEndIn = [&numbers](QChar c) {
    for (const QString& n : numbers)
      if (!n.contains(u'.') || n.contains(u'e') || !n.endsWith(c)) return false;
    return true;
  };
  while (allEndIn(u'0'))
    for (QString& n : numbers) n.chop(1);
  if (allEndIn(u'.'))
    for (QString& n : numbers) n.chop(1);
  return numbers.join(QStringLiteral(", "));
}

QString ReportTriple(double x, double y, double z, const QString& unit) {
  // A point converted out of millimetres reads at the places the Properties give a point
  // of the part, rather than with the millimetre places shifted along (3.0018 in, never
  // 3.00176 in).
  const bool length = unit == QLatin1String("mm") && Figures::Now().decimals < 0 && InReport(0, unit).unit != unit;
  const int p = length ? FigureLengthPlaces() : ReportPlaces(unit);
  QStringList numbers;
  for (const double v : {x, y, z}) numbers << Figures::Places(InReport(v, unit).value, p, Figures::Zeros::Keep);
  return WithUnit(SamePlaces(numbers), unit);
}

// A JSON array of three numbers as "x, y, z unit"; with an empty unit the text
// keeps its closing blank, which Where trims where it needs to.
QString Three(const QJsonValue& value, const QString& unit) {
  const QJsonArray array = value.toArray();
  if (!value.isArray() || array.size() != 3) return RecordFields::kNone;
  const QString text = ReportTriple(NumberOf(array.at(0)), NumberOf(array.at(1)), NumberOf(array.at(2)), unit);
  return unit.isEmpty() ? text + u' ' : text;
}

QString Where(const QJsonObject& object) {
  const QJsonArray named = ReportArrayAt(object, "named");
  if (!named.isEmpty()) {
    QStringList parts;
    for (const QJsonValue& value : named) {
      const QJsonObject face = ReportObjectOf(value);
      parts << QStringLiteral("%1 (%2, %3)")
                   .arg(RecordFields::Text(face, "ref"), RecordFields::Text(face, "geometry"),
                        FigureArea(RecordFields::Num(face, "areaMm2")));
    }
    return parts.join(QStringLiteral("; "));
  }
  const QJsonValue at = object.value(QLatin1String("atMm"));
  const QJsonValue normal = object.value(QLatin1String("normal"));
  if (object.contains(QLatin1String("atMm")) && object.contains(QLatin1String("normal"))) {
    bool facing = false;
    for (const QJsonValue& component : normal.toArray())
      facing = facing || (component.isDouble() && component.toDouble() != 0);
    if (facing)
      return QStringLiteral("the plane at %1 facing %2")
          .arg(Three(at, QStringLiteral("mm")), Three(normal, QString()).trimmed());
  }
  // Every row says a condition is "on" its place: a point is named as one, so that a
  // row never reads "on at".
  if (object.contains(QLatin1String("atMm")))
    return QStringLiteral("the point at %1").arg(Three(at, QStringLiteral("mm")));
  return RecordFields::kNone;
}

// Where a condition sits, or that the record does not say.
QString WhereSaid(const QJsonObject& object) {
  const QString where = Where(object);
  return where == RecordFields::kNone ? QStringLiteral("faces the record does not name") : where;
}

QString Nodes(const QJsonObject& object) {
  const int n = RecordFields::Int(object, "nodeCount");
  return QStringLiteral("%1 %2").arg(Figures::Grouped(QString::number(n)),
                                     n == 1 ? QStringLiteral("node") : QStringLiteral("nodes"));
}

// A condition's node count, or that the record does not give one.
QString NodesSaid(const QJsonObject& object) {
  double n = 0;
  return RecordFields::MaybeNumber(object, "nodeCount", n) ? Nodes(object)
                                                           : QStringLiteral("node count not in the record");
}

// How many triangles of the mesh lie on a condition's faces and the area they cover,
// each said absent on its own. Said as the mesh's, so that it is not read as a second
// area of the face named beside it: the mesh's flat triangles along a curved edge cover
// a little more or less than the face itself.
QString FacesAndArea(const QJsonObject& object) {
  double faces = 0, area = 0;
  const bool hasFaces = RecordFields::MaybeNumber(object, "faces", faces);
  const bool hasArea = RecordFields::MaybeNumber(object, "areaMm2", area);
  if (!hasFaces && !hasArea) return QStringLiteral("mesh triangles and area not in the record");
  const int n = RecordFields::Int(object, "faces");
  const QString counted = hasFaces ? QStringLiteral("meshed as %1 %2 on the part's surface")
                                         .arg(QString::number(n), n == 1 ? QStringLiteral("triangle")
                                                                         : QStringLiteral("triangles"))
                                   : QStringLiteral("mesh triangle count not in the record");
  // Written as a face's area is written everywhere, so one row gives one area one way.
  return QStringLiteral("%1, %2").arg(
      counted, hasArea ? QStringLiteral("covering %1").arg(FigureArea(area)) : QStringLiteral("area not in the record"));
}

// "4.000 W flows in", or that the record does not say the heat through it. Heat that
// flows the other way is said as going that way, never as a figure below zero.
QString HeatSaid(const QJsonObject& object, const char* key, const QString& direction, const QString& otherWay) {
  double watts = 0;
  if (!RecordFields::MaybeNumber(object, key, watts))
    return QStringLiteral("heat flowing %1 not in the record").arg(direction);
  const QString size = Four(std::fabs(watts), QStringLiteral("W"));
  return QStringLiteral("%1 flows %2").arg(size, watts < 0 && size != Four(0.0, QStringLiteral("W")) ? otherWay : direction);
}

// Where a peak lies reads as the window's sheet and probe read it, so that one figure
// is never written to two precisions.
QString Place(const StudyTriple& point) {
  return FigurePoint(point[0], point[1], point[2]);
}

QString Versions(const QJsonObject& record, const char* tool) {
  return RecordFields::Text(ReportObjectAt(ReportObjectAt(record, "ranOn"), "versions"), tool);
}

QString Sha256(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

void Add(ReportSection& section, const QString& label, const QString& value, const QString& path) {
  section.rows << ReportRow{label, value, path};
}

// A code the window does not know stays as the record writes it.
QString ElementTypeSaid(const QString& code) {
  const QString shape = ElementShapeSaid(code);
  return shape.isEmpty() ? code : shape;
}

ReportSection MeshSection(const QJsonObject& record) {
  const QJsonObject mesh = ReportObjectAt(record, "mesh");
  ReportSection section{QStringLiteral("Mesh"), {}};
  Add(section, QStringLiteral("Element type"), ElementTypeSaid(RecordFields::Text(mesh, "elementType")),
      QStringLiteral("mesh.elementType"));
  const int order = RecordFields::Int(mesh, "order");
  Add(section, QStringLiteral("Element order"),
      order == 1   ? QStringLiteral("1, linear")
      : order == 2 ? QStringLiteral("2, quadratic")
                   : QString::number(order),
      QStringLiteral("mesh.order"));
  Add(section, QStringLiteral("Element size"), TypedLength(RecordFields::Num(mesh, "sizeMm")),
      QStringLiteral("mesh.sizeMm"));
  double smallest = 0;
  if (RecordFields::MaybeNumber(mesh, "minSizeMm", smallest))
    Add(section, QStringLiteral("Smallest element"), TypedLength(smallest),
        QStringLiteral("mesh.minSizeMm"));
  Add(section, QStringLiteral("Nodes"), QString::number(RecordFields::Int(mesh, "nodes")),
      QStringLiteral("mesh.nodes"));
  Add(section, QStringLiteral("Elements"), QString::number(RecordFields::Int(mesh, "elements")),
      QStringLiteral("mesh.elements"));
  Add(section, QStringLiteral("Bodies"), QString::number(RecordFields::Int(mesh, "bodies")),
      QStringLiteral("mesh.bodies"));
  return section;
}

// The program that ran the mesher and the solver named above, as the record names it: it
// meshed and solved nothing itself, and the row says so. The row's label already says
// "Engine", so an identification that calls itself an engine ("Kesk engine") gives its
// name once; its version and anything else it says stay as written.
QString EngineSaid(const QString& engine) {
  QStringList words = engine.simplified().split(u' ', Qt::SkipEmptyParts);
  if (words.isEmpty()) return RecordFields::kNone;
  QStringList named = words;
  named.removeIf([](const QString& word) { return word.compare(QLatin1String("engine"), Qt::CaseInsensitive) == 0; });
  if (!named.isEmpty()) words = named;
  return QStringLiteral("%1, which ran the mesher and the solver above").arg(words.join(u' '));
}

ReportSection SolverSection(const QJsonObject& record, const QString& analysis, const QString& engine) {
  ReportSection section{QStringLiteral("Solver"), {}};
  const QString ccx = Versions(record, "ccx");
  const QString gmsh = Versions(record, "gmsh");
  Add(section, QStringLiteral("Solver"),
      ccx.isEmpty() ? QStringLiteral("CalculiX, version not in the record")
                    : QStringLiteral("CalculiX %1").arg(ccx),
      QStringLiteral("ranOn.versions.ccx"));
  Add(section, QStringLiteral("Mesher"),
      gmsh.isEmpty() ? QStringLiteral("gmsh, version not in the record")
                     : QStringLiteral("gmsh %1").arg(gmsh),
      QStringLiteral("ranOn.versions.gmsh"));
  Add(section, QStringLiteral("Analysis"), analysis, QString());
  Add(section, QStringLiteral("Engine"), EngineSaid(engine), QStringLiteral("engine"));
  return section;
}

// The asked-for lines read as one block: only the first carries a label and a path.
void AskedRows(const QJsonObject& record, ReportSection& section) {
  const QJsonArray asked = ReportArrayAt(record, "askedFor");
  for (qsizetype i = 0; i < asked.size(); ++i) {
    const QString text = asked.at(i).isString() ? asked.at(i).toString() : QString();
    if (i == 0)
      Add(section, QStringLiteral("As run"), text, QStringLiteral("askedFor"));
    else
      Add(section, QString(), text, QString());
  }
}

// The part a record was solved on, by its name rather than its file's: "Part2" for
// "Part2.step" or "Part2.cadspec.json".
QString PartNameOf(const QJsonObject& record) {
  const QString file = QFileInfo(RecordFields::Text(ReportObjectAt(record, "of"), "path")).fileName();
  const QString spec = PartOfSpecFile(file);
  return !spec.isEmpty() ? spec : QFileInfo(file).completeBaseName();
}

// A digest as a reader of the report is shown it: its first twelve characters.
QString ShownDigest(const QString& digest) { return digest.left(12); }

// unsettled: why a solve that ran is not a settled answer (empty: it is), said after its "yes".
void RecordSection(const QJsonObject& record, StudyReportSheet& sheet, const QString& unsettled = QString()) {
  ReportSection section{QStringLiteral("Traceability"), {}};
  const QString part = PartNameOf(record);
  Add(section, QStringLiteral("Study"),
      part.isEmpty() ? sheet.title : QStringLiteral("%1 on part %2").arg(sheet.title, part), QString());
  // The fingerprint of the saved results lets a reader check that the results they hold
  // are the ones reported: results changed after the solve no longer match it. Its first
  // twelve characters tell two results apart as surely as a reader compares them by eye;
  // the full 64 stay on the sheet for whoever checks it by program. Said as a code worked
  // out from the file, which a designer reads without knowing what a digest is.
  Add(section, QStringLiteral("Results check"),
      QStringLiteral("%1, a code worked out from the saved results file; if that file changes, so does the code")
          .arg(ShownDigest(sheet.recordSha256)),
      QString());
  // A digest or a time the record does not carry has nothing to say: its row is left out.
  const QString spec = RecordFields::Text(record, "specSha256");
  if (!spec.isEmpty())
    Add(section, QStringLiteral("Study file check"), ShownDigest(spec), QStringLiteral("specSha256"));
  const QString partSha = RecordFields::Text(ReportObjectAt(record, "of"), "sha256");
  if (!partSha.isEmpty())
    Add(section, QStringLiteral("Part file check"), ShownDigest(partSha), QStringLiteral("of.sha256"));
  if (!sheet.recordedAt.isEmpty())
    Add(section, QStringLiteral("Recorded at"), sheet.recordedAt, QStringLiteral("recordedAt"));
  const bool solved = RecordFields::Bool(record, "solved");
  Add(section, QStringLiteral("Solved"),
      !solved                ? QStringLiteral("no")
      : unsettled.isEmpty() ? QStringLiteral("yes")
                            : QStringLiteral("yes, not settled: %1").arg(unsettled),
      QStringLiteral("solved"));
  sheet.sections << section;
}

void PartRow(const QJsonObject& record, ReportSection& section) {
  Add(section, QStringLiteral("Part"), RecordFields::Text(ReportObjectAt(record, "of"), "path"),
      QStringLiteral("of.path"));
}

// A record that names its material may still not say which library it came from; a
// named card was read all the same, so the row claims nothing about it.
const QString kReportNoSource = QStringLiteral("not in the record: it does not say where the material came from");

QString ShownCard(const QString& card) {
  return card.isEmpty() ? card : MaterialCardShown(card);
}

void NameRows(const QJsonObject& m, const QString& prefix, const QString& base, const QString& noSource,
              ReportSection& section) {
  const QString name = RecordFields::Text(m, "name");
  const QString source = RecordFields::Text(m, "source");
  // A card goes by the name the window gives it, never by its file's id.
  Add(section, prefix + QStringLiteral("Material"),
      name.isEmpty() ? QStringLiteral("typed in by hand, no material card") : MaterialCardShown(name),
      base + QStringLiteral(".name"));
  Add(section, prefix + QStringLiteral("Material source"), source.isEmpty() ? noSource : source,
      base + QStringLiteral(".source"));
}

// A row only when the member is a number.
void NumberRow(const QJsonObject& m, const char* key, const QString& label, const QString& unit,
               const QString& base, ReportSection& section) {
  double value = 0;
  if (RecordFields::MaybeNumber(m, key, value))
    Add(section, label, Typed(value, unit), base + u'.' + QString::fromLatin1(key));
}

void StressMaterialRows(const QJsonObject& m, const QString& prefix, const QString& base,
                        ReportSection& section) {
  NameRows(m, prefix, base, kReportNoSource, section);
  Add(section, prefix + QStringLiteral("Young's modulus"),
      Typed(RecordFields::Num(m, "youngsModulusMPa"), QStringLiteral("MPa")),
      base + QStringLiteral(".youngsModulusMPa"));
  Add(section, prefix + QStringLiteral("Poisson's ratio"), Shortest(RecordFields::Num(m, "poissonsRatio")),
      base + QStringLiteral(".poissonsRatio"));
  double yield = 0;
  Add(section, prefix + QStringLiteral("Yield strength"),
      RecordFields::MaybeNumber(m, "yieldMPa", yield) ? Typed(yield, QStringLiteral("MPa"))
                                                      : QStringLiteral("-   the material states no yield"),
      base + QStringLiteral(".yieldMPa"));
  NumberRow(m, "densityKgM3", prefix + QStringLiteral("Density"), QStringLiteral("kg/m3"), base, section);
}

void ThermalMaterialRows(const QJsonObject& m, const QString& prefix, const QString& base,
                         ReportSection& section) {
  NameRows(m, prefix, base, kReportNoSource, section);
  NumberRow(m, "conductivityWmK", prefix + QStringLiteral("Conductivity"), QStringLiteral("W/m/K"), base,
            section);
  NumberRow(m, "densityKgM3", prefix + QStringLiteral("Density"), QStringLiteral("kg/m3"), base, section);
  NumberRow(m, "specificHeatJkgK", prefix + QStringLiteral("Specific heat"), QStringLiteral("J/kg/K"), base,
            section);
}

// A force or a moment as the window's set-up and result lines say it: its size to four
// significant digits with the axis it points along ("112.4 lbf -Z"), the sign being the
// direction's; one off every axis gives its components at the resolution of those four
// digits, so that the solver's noise across the load prints as 0.
QString Vector(const StudyTriple& v, const QString& unit) {
  const double size = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (!std::isfinite(size)) return ReportTriple(v[0], v[1], v[2], unit);
  if (size == 0) return WithUnit(QStringLiteral("0"), unit);
  const double shownSize = std::fabs(InReport(size, unit).value - InReport(0, unit).value);
  const int places = Figures::Now().decimals >= 0
                         ? Figures::Now().decimals
                         : std::max(0, 3 - int(std::floor(std::log10(shownSize > 0 ? shownSize : 1))));
  QStringList shown;
  int along = -1;
  int off = 0;
  for (int i = 0; i < 3; ++i) {
    shown << Figures::Places(InReport(v[size_t(i)], unit).value, places, Figures::Zeros::Trim);
    if (shown.last() == QLatin1String("0")) continue;
    ++off;
    along = i;
  }
  if (off == 1)
    return QStringLiteral("%1 %2%3")
        .arg(FigureSignificant(size, unit), v[size_t(along)] < 0 ? QStringLiteral("-") : QStringLiteral("+"),
             QString(QChar(u'X' + along)));
  return WithUnit(shown.join(QStringLiteral(", ")), unit);
}

// A member holding three numbers as a force or a moment; "-" when it holds anything else.
QString VectorAt(const QJsonObject& object, const char* key, const QString& unit) {
  const QJsonValue value = object.value(QLatin1String(key));
  const QJsonArray array = value.toArray();
  if (!value.isArray() || array.size() != 3) return RecordFields::kNone;
  return Vector({NumberOf(array.at(0)), NumberOf(array.at(1)), NumberOf(array.at(2))}, unit);
}

// How well the loads and the supports balance, against the reaction they balance: a
// miss rounded at the force's places says nothing ("within 0 N"), a share of the
// reaction says how small it is.
QString BalanceSaid(const StudyRecord& record) {
  const StudyTriple& r = record.reactionForceN;
  const double reaction = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
  const double off = std::fabs(record.equilibriumOffN);
  if (!std::isfinite(off) || !std::isfinite(reaction)) return QStringLiteral("the balance is not a figure");
  if (reaction <= 0)
    return off == 0 ? QStringLiteral("loads and supports balance")
                    : QStringLiteral("loads and supports miss balance by %1").arg(FigureSignificant(off, QStringLiteral("N")));
  const double share = 100 * off / reaction;
  if (share < 0.01) return QStringLiteral("balanced to within 0.01 %");
  return QStringLiteral("loads and supports miss balance by %1, %2 % of the reaction")
      .arg(FigureSignificant(off, QStringLiteral("N")), Figures::TrimZeros(Figures::Significant(share, 2)));
}

// The heat balance as the stress report gives its force balance: a balance that holds is
// a share of the heat that flows, which is how its tolerance is set, where a figure of
// watts beside a second figure of watts allowed left the reader to divide.
QString ThermalBalanceReported(const ThermalRecord& record) {
  const double tolerance = ThermalBalanceToleranceW(record);
  const bool share = tolerance > 1e-9 && std::isfinite(record.balanceOffW);
  if (share && std::fabs(record.balanceOffW) < tolerance) return QStringLiteral("balanced to within 0.01 %");
  return ThermalBalanceSaid(record);
}

QString WithPlace(bool has, const StudyTriple& point) {
  return has ? QStringLiteral(" at %1").arg(Place(point)) : QString();
}

// A qualification is "subject\tfinding\tpath" on its first line and its explanation
// on the lines after it. The path names a member of the record for the window's own
// lists; the printed page is read by people, so it says the finding and why.
QString QualificationLine(const QString& qualification) {
  QStringList lines = qualification.split(u'\n');
  const QStringList head = lines.takeFirst().split(u'\t');
  // The line itself says whether the mesh was checked for convergence; its topic is the mesh.
  const QString topic = head.value(0) == QLatin1String("convergence") ? QStringLiteral("mesh") : head.value(0);
  return QStringLiteral("%1: %2; %3").arg(topic, head.value(1), lines.join(u'\n'));
}

void Start(StudyReportSheet& sheet, const QString& study, const QString& name, const QString& titlePattern,
           const QString& units, const QByteArray& bytes, const QString& recordedAt,
           const ReportTemplate& reportTemplate, const QString& dateOfIssue, const QString& path,
           const QJsonObject& record) {
  sheet = StudyReportSheet();
  sheet.study = study;
  sheet.name = name;
  sheet.title = Title(titlePattern, name);
  sheet.units = units;
  sheet.recordSha256 = Sha256(bytes);
  sheet.recordedAt = recordedAt;
  TitleCells(reportTemplate, dateOfIssue, path, sheet);
  // The title block names what was studied; the results file's own name is a detail of
  // where the window keeps it.
  const QString part = PartNameOf(record);
  if (!part.isEmpty()) sheet.source = part;
}

}  // namespace

bool StressReportFrom(const QJsonObject& json, const QByteArray& bytes, const QString& path,
                      const ReportTemplate& reportTemplate, const QString& dateOfIssue,
                      StudyReportSheet& sheet, QString& error) {
  StudyRecord record;
  QString why;
  if (!ReadStudyRecord(json, record, why)) {
    error = why;
    return false;
  }
  StudyReportSheet filled;
  Start(filled, QStringLiteral("Strength"), record.name, QStringLiteral("Strength study %1"),
        QStringLiteral("%1, %2, %3")
            .arg(UnitInReport(QStringLiteral("mm")), UnitInReport(QStringLiteral("N")),
                 UnitInReport(QStringLiteral("MPa"))),
        bytes, record.recordedAt, reportTemplate, dateOfIssue, path, json);

  ReportSection part{QStringLiteral("Part and material"), {}};
  PartRow(json, part);
  const QJsonObject material = ReportObjectAt(json, "material");
  if (!material.isEmpty()) {
    StressMaterialRows(material, QString(), QStringLiteral("material"), part);
    filled.material = ShownCard(RecordFields::Text(material, "name"));
  } else {
    const QJsonArray materials = ReportArrayAt(json, "materials");
    for (qsizetype i = 0; i < materials.size(); ++i)
      StressMaterialRows(ReportObjectAt(ReportObjectOf(materials.at(i)), "material"),
                         QStringLiteral("Body %1 ").arg(i + 1),
                         QStringLiteral("materials[%1].material").arg(i), part);
    filled.material = QStringLiteral("%1 materials, see section 1").arg(materials.size());
  }
  filled.sections << part;

  ReportSection load{QStringLiteral("Load case"), {}};
  const QJsonObject restraint = ReportObjectAt(json, "restraint");
  const QJsonArray regions = ReportArrayAt(restraint, "regions");
  if (regions.isEmpty()) {
    Add(load, QStringLiteral("Support"), QStringLiteral("%1 held").arg(Nodes(restraint)),
        QStringLiteral("restraint.nodeCount"));
  } else {
    for (qsizetype i = 0; i < regions.size(); ++i) {
      const QJsonObject region = ReportObjectOf(regions.at(i));
      Add(load, QStringLiteral("Support"),
          QStringLiteral("held in %1 on %2; %3")
              .arg(RecordFields::Sentences(region, "holds").join(QStringLiteral(", ")), Where(region),
                   Nodes(region)),
          QStringLiteral("restraint.regions[%1]").arg(i));
    }
  }
  if (record.hasLoad) {
    const QJsonObject l = ReportObjectAt(json, "load");
    if (l.contains(QLatin1String("pressure"))) {
      const QJsonObject p = ReportObjectAt(l, "pressure");
      Add(load, QStringLiteral("Pressure"),
          QStringLiteral("%1 on %2; %3")
              .arg(Typed(RecordFields::Num(p, "pressureMPa"), QStringLiteral("MPa")), Where(p), FacesAndArea(p)),
          QStringLiteral("load.pressure"));
    }
    if (l.contains(QLatin1String("coupling"))) {
      const QJsonObject c = ReportObjectAt(l, "coupling");
      Add(load, QStringLiteral("Coupled load"),
          QStringLiteral("%1 and %2 about %3, on %4")
              .arg(VectorAt(c, "forceN", QStringLiteral("N")), VectorAt(c, "momentNmm", QStringLiteral("N mm")),
                   Three(c.value(QLatin1String("refMm")), QStringLiteral("mm")), Where(c)),
          QStringLiteral("load.coupling"));
    }
    const QJsonValue asked = l.value(QLatin1String("askedForceN"));
    const QJsonArray force = asked.toArray();
    const QString askedText =
        asked.isArray() && force.size() == 3
            ? Vector({NumberOf(force.at(0)), NumberOf(force.at(1)), NumberOf(force.at(2))}, QStringLiteral("N"))
            : RecordFields::kNone;
    Add(load, QStringLiteral("Force"), QStringLiteral("%1 on %2").arg(askedText, Nodes(l)),
        QStringLiteral("load.askedForceN"));
  }
  if (record.hasBodyLoads) {
    const auto& body = record.bodyLoads;
    if (body.hasGravity)
      Add(load, QStringLiteral("Gravity"),
          QStringLiteral("%1; weight %2")
              .arg(Four(body.gravity.massKg, QStringLiteral("kg")), body.gravity.hasWeightN
                                                  ? Vector(body.gravity.weightN, QStringLiteral("N"))
                                                  : RecordFields::kNone),
          QStringLiteral("bodyLoads.gravity"));
    if (body.hasSpin)
      Add(load, QStringLiteral("Spin"), QStringLiteral("%1 rad/s").arg(Shortest(body.spin.radPerS)),
          QStringLiteral("bodyLoads.spin"));
  }
  if (record.cases.size() > 1) {
    for (const StudyCaseRow& row : record.cases)
      Add(load, QStringLiteral("Case %1").arg(row.name),
          row.hasLoad ? Vector(row.load.askedForceN, QStringLiteral("N")) : QStringLiteral("no point load"),
          QStringLiteral("cases"));
  }
  if (!record.hasLoad && !record.hasBodyLoads)
    Add(load, QStringLiteral("Load"), QStringLiteral("none: nothing pushes the part"),
        QStringLiteral("load"));
  AskedRows(json, load);
  filled.sections << load;

  filled.sections << MeshSection(json);
  filled.sections << SolverSection(json,
                                   record.hasPlastic ? QStringLiteral("static, elastic-plastic")
                                                     : QStringLiteral("static, linear elastic, small strain"),
                                   record.engine);

  ReportSection results{QStringLiteral("Results"), {}};
  if (record.hasLoad || record.hasBodyLoads) {
    Add(results, QStringLiteral("Peak von Mises stress (element)"),
        QStringLiteral("%1%2, highest value at an element integration point")
            .arg(Four(record.stress.vonMisesMaxMPa, QStringLiteral("MPa")),
                 WithPlace(record.stress.hasPeakAtMm, record.stress.peakAtMm)),
        QStringLiteral("stress.vonMisesMaxMPa"));
    Add(results, QStringLiteral("Factor of Safety"),
        record.stress.hasFactorOfSafety
            ? QStringLiteral("%1%2").arg(
                  StudyFactorSaid(record.stress.factorOfSafety),
                  record.stress.governedBy.isEmpty()
                      ? QString()
                      : QStringLiteral(", governed by %1").arg(StudyGovernedBySaid(record)))
            : QStringLiteral("-   the study worked out no factor of safety"),
        QStringLiteral("stress.factorOfSafety"));
  } else {
    Add(results, QStringLiteral("Peak stress"), QStringLiteral("-   nothing pushes this part"),
        QStringLiteral("stress.vonMisesMaxMPa"));
  }
  const auto& shift = record.displacement;
  Add(results, QStringLiteral("Peak displacement"),
      shift.hasPeak ? QStringLiteral("%1%2").arg(Four(shift.peakMagnitudeMm, QStringLiteral("mm")),
                                                    WithPlace(shift.hasPeakAtMm, shift.peakAtMm))
                    : QStringLiteral("-   the study worked out no peak displacement"),
      QStringLiteral("displacement.peakMagnitudeMm"));
  if (record.hasReactionForceN)
    Add(results, QStringLiteral("Reaction force"),
        QStringLiteral("%1; %2").arg(Vector(record.reactionForceN, QStringLiteral("N")), BalanceSaid(record)),
        QStringLiteral("reactionForceN"));
  if (record.hasModal) {
    const int r = record.modal.rigidModes;
    if (r >= 0 && r < record.modal.frequenciesHz.size())
      Add(results, QStringLiteral("Lowest mode"),
          QStringLiteral("%1 Hz").arg(Four(record.modal.frequenciesHz.at(r))),
          QStringLiteral("modal.frequenciesHz"));
  }
  if (record.hasFatigue)
    Add(results, QStringLiteral("Fatigue factor, Goodman"), Four(record.fatigue.goodman.factorOfSafety),
        QStringLiteral("fatigue.goodman.factorOfSafety"));
  filled.sections << results;

  // A single mesh is said by its qualification below, with why it matters; the short
  // line would say it a second time.
  if (record.hasConvergence) filled.limits << StudyLimitsSaid(record);
  for (const QString& qualification : WindowQualifications(record))
    filled.limits << QualificationLine(qualification);
  filled.limits << QStringLiteral("displacement: %1")
                       .arg(record.hasPlastic ? StudyDisplacementIsPlastic() : StudyDisplacementIsElastic());
  if (record.hasBuckling) filled.limits << QStringLiteral("buckling: %1").arg(StudyBucklingIsAnEigenvalue());
  if (record.hasContact) filled.limits << QStringLiteral("contact: %1").arg(StudyContactIsSmallSliding());
  if (record.hasFatigue) filled.limits << QStringLiteral("fatigue: %1").arg(StudyFatigueIs());
  if (record.hasVessel) filled.limits << QStringLiteral("vessel: %1").arg(StudyVesselIs());
  if (record.hasHarmonic) filled.limits << QStringLiteral("harmonic: %1").arg(StudyHarmonicIs());
  if (record.hasPlastic) filled.limits << QStringLiteral("plasticity: %1").arg(StudyPlasticIs());
  if (record.hasBodyLoads) filled.limits << QStringLiteral("body loads: %1").arg(StudyBodyLoadsAreStatic());
  if (record.hasModal) filled.limits << QStringLiteral("modes: %1").arg(StudyModesAreUndampedLinear());
  for (const QString& mismatch : record.mismatches)
    filled.limits << QStringLiteral("Engine: %1").arg(mismatch);

  RecordSection(json, filled);
  sheet = filled;
  return true;
}

bool ThermalReportFrom(const QJsonObject& json, const QByteArray& bytes, const QString& path,
                       const ReportTemplate& reportTemplate, const QString& dateOfIssue,
                       StudyReportSheet& sheet, QString& error) {
  ThermalRecord record;
  QString why;
  if (!ReadCadThermalRecord(json, record, why)) {
    error = why;
    return false;
  }
  StudyReportSheet filled;
  Start(filled, QStringLiteral("Thermal"), record.name, QStringLiteral("Thermal study %1"),
        QStringLiteral("%1, %2, %3")
            .arg(UnitInReport(QStringLiteral("mm")), UnitInReport(QStringLiteral("W")),
                 UnitInReport(QStringLiteral("C"))),
        bytes, record.recordedAt, reportTemplate, dateOfIssue, path, json);

  ReportSection part{QStringLiteral("Part and material"), {}};
  PartRow(json, part);
  const QJsonObject material = ReportObjectAt(json, "material");
  if (!material.isEmpty()) {
    ThermalMaterialRows(material, QString(), QStringLiteral("material"), part);
    filled.material = ShownCard(RecordFields::Text(material, "name"));
  } else {
    const QJsonArray bodies = ReportArrayAt(json, "bodies");
    for (qsizetype i = 0; i < bodies.size(); ++i)
      ThermalMaterialRows(ReportObjectAt(ReportObjectOf(bodies.at(i)), "material"), QStringLiteral("Body %1 ").arg(i + 1),
                          QStringLiteral("bodies[%1].material").arg(i), part);
    // A record that names no material still says so: a report without its material
    // row reads as a study without one.
    if (bodies.isEmpty())
      Add(part, QStringLiteral("Material"), QStringLiteral("not in the record: it names no material"),
          QStringLiteral("material"));
    filled.material = bodies.isEmpty() ? QString()
                      : bodies.size() < 2
                          ? ShownCard(RecordFields::Text(ReportObjectAt(ReportObjectOf(bodies.first()), "material"), "name"))
                          : QStringLiteral("%1 bodies, see section 1").arg(bodies.size());
  }
  filled.sections << part;

  // Every figure of a condition is the record's own: one it does not carry is said to be
  // missing, never written as 0.
  const auto typedOr = [](const QJsonObject& object, const char* key, const QString& unit, const QString& what) {
    double value = 0;
    return RecordFields::MaybeNumber(object, key, value) ? Typed(value, unit)
                                                         : QStringLiteral("%1 not in the record").arg(what);
  };
  const QString celsius = QStringLiteral("C");
  ReportSection load{QStringLiteral("Load case"), {}};
  const QJsonArray holds = ReportArrayAt(json, "holds");
  for (qsizetype i = 0; i < holds.size(); ++i) {
    const QJsonObject h = ReportObjectOf(holds.at(i));
    // A held face counts its nodes; its faces and area are said only when the record has them.
    const QString covered = h.contains(QLatin1String("faces")) || h.contains(QLatin1String("areaMm2"))
                                ? QStringLiteral("; %1").arg(FacesAndArea(h))
                                : QString();
    Add(load, QStringLiteral("Temperature"),
        QStringLiteral("%1 on %2; %3%4; %5")
            .arg(typedOr(h, "temperatureC", celsius, QStringLiteral("temperature")), WhereSaid(h), NodesSaid(h),
                 covered, HeatSaid(h, "heatOutW", QStringLiteral("out"), QStringLiteral("in"))),
        QStringLiteral("holds[%1]").arg(i));
  }
  if (record.hasPower) {
    const QJsonObject w = ReportObjectAt(json, "power");
    Add(load, QStringLiteral("Heat flow"),
        QStringLiteral("%1 on %2; %3")
            .arg(typedOr(w, "askedW", QStringLiteral("W"), QStringLiteral("power")), WhereSaid(w), NodesSaid(w)),
        QStringLiteral("power"));
  }
  const QJsonArray films = ReportArrayAt(json, "films");
  for (qsizetype i = 0; i < films.size(); ++i) {
    const QJsonObject f = ReportObjectOf(films.at(i));
    Add(load, QStringLiteral("Convection"),
        QStringLiteral("%1 to %2 on %3; %4; %5")
            .arg(typedOr(f, "filmWm2K", QStringLiteral("W/m2/K"), QStringLiteral("film coefficient")),
                 typedOr(f, "ambientC", celsius, QStringLiteral("ambient temperature")), WhereSaid(f),
                 FacesAndArea(f), HeatSaid(f, "heatInW", QStringLiteral("in"), QStringLiteral("out"))),
        QStringLiteral("films[%1]").arg(i));
  }
  const QJsonArray fluxes = ReportArrayAt(json, "fluxes");
  for (qsizetype i = 0; i < fluxes.size(); ++i) {
    const QJsonObject x = ReportObjectOf(fluxes.at(i));
    Add(load, QStringLiteral("Heat flux"),
        QStringLiteral("%1 on %2; %3; %4")
            .arg(typedOr(x, "fluxWm2", QStringLiteral("W/m2"), QStringLiteral("flux")), WhereSaid(x),
                 FacesAndArea(x), HeatSaid(x, "heatInW", QStringLiteral("in"), QStringLiteral("out"))),
        QStringLiteral("fluxes[%1]").arg(i));
  }
  const QJsonArray radiations = ReportArrayAt(json, "radiations");
  for (qsizetype i = 0; i < radiations.size(); ++i) {
    const QJsonObject r = ReportObjectOf(radiations.at(i));
    Add(load, QStringLiteral("Radiation"),
        QStringLiteral("emissivity %1 to %2 on %3; %4; %5")
            .arg(typedOr(r, "emissivity", QString(), QStringLiteral("emissivity")),
                 typedOr(r, "surroundC", celsius, QStringLiteral("surrounding temperature")), WhereSaid(r),
                 FacesAndArea(r), HeatSaid(r, "heatInW", QStringLiteral("in"), QStringLiteral("out"))),
        QStringLiteral("radiations[%1]").arg(i));
  }
  if (record.hasTransient)
    Add(load, QStringLiteral("Time"),
        QStringLiteral("%1 s in steps of %2 s from %3")
            .arg(Shortest(record.seconds), Shortest(record.stepSeconds), Typed(record.initialC, celsius)),
        QStringLiteral("transient"));
  if (load.rows.isEmpty())
    Add(load, QStringLiteral("Boundaries"), QStringLiteral("none in the record"), QString());
  AskedRows(json, load);
  filled.sections << load;

  filled.sections << MeshSection(json);
  filled.sections << SolverSection(
      json,
      record.hasTransient ? QStringLiteral("transient conduction") : QStringLiteral("steady conduction"),
      record.engine);

  ReportSection results{QStringLiteral("Results"), {}};
  const QJsonObject t = ReportObjectAt(json, "temperature");
  // Where a figure lies, when the record says.
  const auto at = [&t](const char* key) {
    const QJsonArray place = t.value(QLatin1String(key)).toArray();
    return place.size() == 3
               ? QStringLiteral(" at %1").arg(Place({NumberOf(place.at(0)), NumberOf(place.at(1)), NumberOf(place.at(2))}))
               : QStringLiteral(", where is not in the record");
  };
  Add(results, QStringLiteral("Peak temperature"),
      QStringLiteral("%1%2; %3")
          .arg(Four(record.temperature.peakC, celsius), at("peakAtMm"), ThermalPeakQualifier(record.temperature)),
      QStringLiteral("temperature.peakC"));
  Add(results, QStringLiteral("Lowest temperature"),
      QStringLiteral("%1%2").arg(Four(record.temperature.minC, celsius), at("minAtMm")),
      QStringLiteral("temperature.minC"));
  // The picture's legend gives the mean of the surface drawn; this one is the record's,
  // over the whole mesh, and says so, as the two differ.
  Add(results, QStringLiteral("Mean temperature"),
      record.temperature.hasMeanC
          ? QStringLiteral("%1, over every node of the mesh").arg(Four(record.temperature.meanC, celsius))
          : QStringLiteral("-   the study worked out no mean temperature"),
      QStringLiteral("temperature.meanC"));
  // The figure alone says nothing of whether it is small: it is judged against the
  // tolerance the results sheet holds it to; one beyond it is said in the words every
  // other place gives it in.
  const QString balance = ThermalBalanceReported(record);
  QString unbalanced, unsettledWhy;
  if (ThermalOutOfBalance(record)) {
    const QString off = ThermalBalanceOffSaid(record);
    const QString allowed = ThermalBalanceAllowedSaid(record);
    unbalanced = QStringLiteral("heat balance: in and out differ by %1, more than the %2 allowed, so these "
                                "temperatures are not a settled solution")
                     .arg(off, allowed);
    unsettledWhy = QStringLiteral("heat in and out differ by %1, more than the %2 allowed").arg(off, allowed);
  }
  Add(results, QStringLiteral("Heat balance"),
      record.hasBalanceOffW ? balance
      : record.hasTransient ? QStringLiteral("-   a study in time stores heat, so heat in and out need not balance")
                            : QStringLiteral("-   the record states no heat balance"),
      QStringLiteral("balanceOffW"));
  if (record.hasFactorOfSafety)
    Add(results, QStringLiteral("Factor of Safety"),
        ThermalFactorOfSafetyValueText(record.factorOfSafetyAtTemperature),
        QStringLiteral("stress.factorOfSafetyAtTemperature"));
  else
    Add(results, QStringLiteral("Factor of Safety"),
        record.hasStress ? QStringLiteral("-   no material states its yield strength when hot")
                         : QStringLiteral("-   this study works out temperatures only, not stress"),
        QStringLiteral("stress"));
  double displacement = 0;
  const QString displacementText =
      RecordFields::MaybeNumber(ReportObjectAt(ReportObjectAt(json, "stress"), "displacement"), "peakMagnitudeMm",
                                displacement)
          ? Four(displacement, QStringLiteral("mm"))
      : record.hasStress ? QStringLiteral("-   the stress step worked out no peak displacement")
                         : QStringLiteral("-   this study works out temperatures only, not displacement");
  Add(results, QStringLiteral("Displacement"), displacementText, QStringLiteral("stress.displacement"));
  filled.sections << results;

  filled.limits << ThermalLimitsSaid(record);
  if (!unbalanced.isEmpty()) filled.limits << unbalanced;
  filled.limits << QStringLiteral("peak temperature: %1").arg(ThermalPeakQualifier(record.temperature));
  filled.limits << QStringLiteral("melting point: %1: %2").arg(ThermalMeltingValue(), ThermalMeltingReason());
  filled.limits << QStringLiteral("conductivity: %1").arg(ThermalConductivityQualification(record));
  filled.limits << QStringLiteral("time: %1").arg(ThermalTransientQualification(record));
  // Several bodies are said as a stress report says them: whether the heat crossed
  // where they touch, or each was solved as a piece of its own.
  if (record.meshBodies > 1)
    filled.limits << QualificationLine(BodiesQualification(record.meshBodies, record.fragmented, false, 0));
  if (record.hasStress) {
    filled.limits << QStringLiteral("material: %1").arg(ThermalMaterialQualification(record));
    filled.limits << QStringLiteral("yield: %1").arg(ThermalYieldQualification(record));
  }
  for (const QJsonValue& mismatch : ReportArrayAt(json, "mismatches"))
    filled.limits << QStringLiteral("Engine: %1").arg(mismatch.isString() ? mismatch.toString() : QString());

  RecordSection(json, filled, unsettledWhy);
  sheet = filled;
  return true;
}

void ReportNodalPeak(StudyReportSheet& sheet, double topMPa) {
  for (ReportSection& section : sheet.sections) {
    if (section.title != QLatin1String("Results")) continue;
    for (qsizetype i = 0; i < section.rows.size(); ++i) {
      if (section.rows.at(i).label != QLatin1String("Peak von Mises stress (element)")) continue;
      // Not a member of the record: the field file beside it is where the window read it.
      section.rows.insert(i, ReportRow{QStringLiteral("Peak von Mises stress (nodal)"),
                                       QStringLiteral("%1, averaged at the nodes, as the colours show it")
                                           .arg(Four(topMPa, QStringLiteral("MPa"))),
                                       QString()});
      return;
    }
  }
}

bool StudyReportFromFile(const QString& path, const ReportTemplate& reportTemplate,
                         const QString& dateOfIssue, StudyReportSheet& sheet, QString& error) {
  const QString name = path.mid(path.lastIndexOf(u'/') + 1);
  // Only a regular file below the records' cap is read: a FIFO, a device or a huge file
  // named as a study record must never hold the window.
  QByteArray bytes;
  QString unread;
  if (!Sidecar::ReadCapped(path, bytes, unread)) {
    error = QStringLiteral("%1 could not be opened: %2").arg(name, unread);
    return false;
  }
  QJsonParseError parsed;
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &parsed);
  if (parsed.error != QJsonParseError::NoError) {
    error = QStringLiteral("%1 could not be read: %2").arg(name, parsed.errorString());
    return false;
  }
  if (!document.isObject()) {
    // The parser found nothing wrong, so its own description would say so.
    error = QStringLiteral("%1 could not be read: %2").arg(name, QStringLiteral("it holds no JSON object"));
    return false;
  }
  if (path.endsWith(QLatin1String(".cadthermal.json")))
    return ThermalReportFrom(document.object(), bytes, path, reportTemplate, dateOfIssue, sheet, error);
  if (path.endsWith(QLatin1String(".cadstress.json")))
    return StressReportFrom(document.object(), bytes, path, reportTemplate, dateOfIssue, sheet, error);
  error = QStringLiteral("%1 is not a stress or thermal result.").arg(name);
  return false;
}
