/*
 * Maps subject kinds to their names and back by scanning one constant table from top to bottom,
 * and lists the names in row order. A kind without a row reads as "Nothing", is missing from the
 * list and can't be found by name, so a new kind needs its row here too.
 */
#include "commands/Subject.h"

#include <iterator>

namespace {

struct SubjectKindRow {
  SubjectKind kind;
  const char* name;
};

// One table serves the names both ways and their list; its rows stand in value order.
constexpr SubjectKindRow kSubjectKindRows[] = {
    {SubjectKind::Nothing, "Nothing"},
    {SubjectKind::Part, "Part"},
    {SubjectKind::Body, "Body"},
    {SubjectKind::Face, "Face"},
    {SubjectKind::Edge, "Edge"},
    {SubjectKind::SketchOpen, "SketchOpen"},
    {SubjectKind::SketchEntities, "SketchEntities"},
    {SubjectKind::Assembly, "Assembly"},
    {SubjectKind::Joint, "Joint"},
    {SubjectKind::StudySetup, "StudySetup"},
    {SubjectKind::StudyRunning, "StudyRunning"},
    {SubjectKind::StudyResult, "StudyResult"},
    {SubjectKind::PlanStep, "PlanStep"},
    {SubjectKind::Media, "Media"},
    {SubjectKind::Scan, "Scan"},
};

}  // namespace

QString SubjectKindName(SubjectKind kind) {
  for (const SubjectKindRow& row : kSubjectKindRows)
    if (row.kind == kind) return QString::fromLatin1(row.name);
  // Reached by a value that has no row, such as an integer cast to the enum. The fallback relies
  // on the Nothing row staying first.
  return QString::fromLatin1(kSubjectKindRows[0].name);
}

bool SubjectKindFromName(const QString& text, SubjectKind& kind) {
  for (const SubjectKindRow& row : kSubjectKindRows) {
    if (text == QLatin1String(row.name)) {
      kind = row.kind;
      return true;
    }
  }
  return false;
}

QStringList SubjectKindNames() {
  QStringList names;
  names.reserve(qsizetype(std::size(kSubjectKindRows)));
  for (const SubjectKindRow& row : kSubjectKindRows) names << QString::fromLatin1(row.name);
  return names;
}
