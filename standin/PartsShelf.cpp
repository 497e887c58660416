// The shelf: the engine's library of standard parts, as far as the stand-in keeps one.
//
//   parts families [--json]            the families, a JSON array of {"id", "title",
//                                      "standard", "designationExample", "geometryIs",
//                                      "geometryIsNot", "sizes"}
//   parts list ID [--json]             the designations of one family, a JSON array
//   parts show DESIGNATION [--json]    the figure set of one designation, with what
//                                      "parts build" makes of it under "expect"
//   parts check [--json]               the library held against FreeCAD's tables:
//                                      {"tablesAt", "checks": [{"what", "agreed", "detail"}]},
//                                      one entry disagreeing
//
// A screw's designation is "M<d>" or "M<d>x<length>"; a nut's is "M<d>-8". "parts build"
// makes a box of d by d by the length of "M<d>x<length>" and a 10 mm cube of the others.
//
// Test behaviour, unset by default:
//   KESK_STANDIN_PARTS_REFUSE   a parts verb word ("families", "list", "show", "check"):
//                               that verb says a sentence and exits 1
//   KESK_STANDIN_PARTS_WRONG    a parts verb word: that verb answers JSON of the wrong shape

#include "Verbs.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

struct ShelfFamily {
  const char* id;
  const char* title;
  const char* standard;
  const char* example;
  const char* geometryIs;
  const char* geometryIsNot;
  QStringList sizes;
};

const QList<ShelfFamily>& ShelfFamilies() {
  static const QList<ShelfFamily> families{
      {"iso4762", "Socket head cap screw", "ISO 4762", "M6x20", "a box of the thread's diameter and the length",
       "no head, no socket and no thread", {"M3", "M4", "M6"}},
      {"iso4032", "Hexagon nut", "ISO 4032", "M6-8", "a 10 mm cube", "no hexagon, no bore and no thread",
       {"M3-8", "M4-8", "M6-8"}},
  };
  return families;
}

// Refused or mis-shaped answers, chosen by a test for one parts verb.
bool ShelfRefused(const char* word) {
  if (qEnvironmentVariable("KESK_STANDIN_PARTS_REFUSE") != QLatin1String(word)) return false;
  Verbs::Say(QStringLiteral("the shelf is not installed on this machine, so parts %1 has nothing to read")
                 .arg(QLatin1String(word)));
  return true;
}

bool ShelfWrong(const char* word) {
  return qEnvironmentVariable("KESK_STANDIN_PARTS_WRONG") == QLatin1String(word);
}

int PartsFamilies(const QStringList&) {
  if (ShelfRefused("families")) return 1;
  if (ShelfWrong("families")) {
    Verbs::PrintJson(QJsonObject{{"families", QJsonArray()}});
    return 0;
  }
  QJsonArray families;
  for (const ShelfFamily& family : ShelfFamilies())
    families.append(QJsonObject{{"id", family.id},
                                {"title", family.title},
                                {"standard", family.standard},
                                {"designationExample", family.example},
                                {"geometryIs", family.geometryIs},
                                {"geometryIsNot", QJsonArray{family.geometryIsNot}},
                                {"sizes", QJsonArray::fromStringList(family.sizes)}});
  Verbs::PrintJson(families);
  return 0;
}

int PartsList(const QStringList& args) {
  if (ShelfRefused("list")) return 1;
  if (ShelfWrong("list")) {
    Verbs::PrintJson(QJsonObject{{"sizes", QJsonArray()}});
    return 0;
  }
  const QString id = Verbs::Operands(args, 2).value(0);
  for (const ShelfFamily& family : ShelfFamilies()) {
    if (id != QLatin1String(family.id)) continue;
    Verbs::PrintJson(QJsonArray::fromStringList(family.sizes));
    return 0;
  }
  Verbs::Say(QStringLiteral("there is no family %1 on the shelf").arg(id));
  return 1;
}

QJsonObject ShelfDimension(const char* symbol, const char* means, double valueMm, const char* standard,
                           const QJsonValue& clause) {
  return QJsonObject{{"symbol", symbol},   {"means", means},   {"limit", "nominal"}, {"valueMm", valueMm},
                     {"standard", standard}, {"clause", clause}, {"establishedBy", QJsonArray{"the designation"}}};
}

int PartsShow(const QStringList& args) {
  if (ShelfRefused("show")) return 1;
  if (ShelfWrong("show")) {
    Verbs::PrintJson(QJsonArray{"M6"});
    return 0;
  }
  const QString designation = Verbs::Operands(args, 2).value(0);
  static const QRegularExpression screw(QStringLiteral("^M([0-9]+)(?:x([0-9.]+))?$"));
  static const QRegularExpression nut(QStringLiteral("^M([0-9]+)-8$"));
  const QRegularExpressionMatch s = screw.match(designation);
  const QRegularExpressionMatch n = nut.match(designation);
  const ShelfFamily* family = nullptr;
  if (s.hasMatch() && ShelfFamilies().at(0).sizes.contains(QStringLiteral("M") + s.captured(1)))
    family = &ShelfFamilies().at(0);
  if (n.hasMatch() && ShelfFamilies().at(1).sizes.contains(designation)) family = &ShelfFamilies().at(1);
  if (!family) {
    Verbs::Say(QStringLiteral("%1 is no designation the shelf holds").arg(designation));
    return 1;
  }
  const bool isScrew = family == &ShelfFamilies().at(0);
  const double d = (isScrew ? s : n).captured(1).toDouble();
  const bool hasLength = isScrew && !s.captured(2).isEmpty();
  const double length = hasLength ? s.captured(2).toDouble() : 0;
  // What "parts build" makes of the designation.
  const double size[3] = {hasLength ? d : 10, hasLength ? d : 10, hasLength ? length : 10};
  QJsonArray dimensions{ShelfDimension("d", "thread diameter", d, family->standard, "4.1")};
  if (hasLength) dimensions.append(ShelfDimension("l", "nominal length", length, family->standard, QJsonValue()));
  QString name = QString(isScrew ? "screw-%1" : "nut-%1").arg(designation.toLower());
  name.replace(QLatin1Char('.'), QLatin1Char('-'));
  Verbs::PrintJson(QJsonObject{
      {"designation", designation},
      {"family", family->id},
      {"title", QStringLiteral("%1 %2").arg(QLatin1String(family->title), designation)},
      {"standard", family->standard},
      {"defaultName", name},
      {"geometryIs", family->geometryIs},
      {"geometryIsNot", QJsonArray{family->geometryIsNot}},
      {"dimensions", dimensions},
      {"expect", QJsonObject{{"solids", 1},
                             {"sizeMm", QJsonArray{size[0], size[1], size[2]}},
                             {"volumeMm3", size[0] * size[1] * size[2]}}}});
  return 0;
}

int PartsCheck(const QStringList&) {
  if (ShelfRefused("check")) return 1;
  if (ShelfWrong("check")) {
    Verbs::PrintJson(QJsonArray{QJsonObject{{"what", "ISO 4762 M6 d"}, {"agreed", true}}});
    return 0;
  }
  Verbs::PrintJson(QJsonObject{
      {"tablesAt", "the stand-in's own copy of FreeCAD's fastener tables"},
      {"checks", QJsonArray{QJsonObject{{"what", "ISO 4762 M6 dk"}, {"agreed", true}, {"detail", "10 mm in both"}},
                            QJsonObject{{"what", "ISO 4762 M4 k"}, {"agreed", true}, {"detail", "4 mm in both"}},
                            QJsonObject{{"what", "ISO 4032 M6 s"},
                                        {"agreed", false},
                                        {"detail", "the library gives 10 mm, FreeCAD 10.1 mm"}}}}});
  return 0;
}

const Verbs::Registration partsFamilies({"parts", "families"}, PartsFamilies);
const Verbs::Registration partsList({"parts", "list"}, PartsList);
const Verbs::Registration partsShow({"parts", "show"}, PartsShow);
const Verbs::Registration partsCheck({"parts", "check"}, PartsCheck);

}  // namespace
