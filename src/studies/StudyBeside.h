#pragma once

// What a part's last study left beside it, read back when the part is first studied in
// this window (as after its project is opened again): the study's spec, when it is a
// spec of this part, and the record its last solve wrote. The stress and the thermal
// panel each read their own kind of study through it, and name it the same way.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <array>

struct FieldRecord;
template <typename T>
class QList;

struct StudyBeside {
  QJsonObject spec;    // empty unless the spec beside the part names that part
  QJsonObject record;  // the record as the engine wrote it; empty when there is none
  QString recordName;  // the record's file name, as the panel says it
};

// The study named `name` beside the part at partPath: "<name><specSuffix>" and
// "<name><recordSuffix>" in the part's folder, each read only when it is a regular file
// below the sidecar cap that holds one JSON object.
StudyBeside ReadStudyBeside(const QString& partPath, const QString& name, const QString& specSuffix,
                            const QString& recordSuffix);

// The same read of a study whose spec and record are named whole (a sample's, whose
// names follow its study rather than its part).
StudyBeside ReadStudyFiles(const QString& partPath, const QString& specName, const QString& recordName);

// Whether a record that says it was made of `of` (a path or a file name) is of the part.
bool StudyRecordIsOf(const QString& of, const QString& partPath);

// The stress study the stress panel reads back when it first studies the part: the one
// named after the part, or in a sample's copy the sample's own study.
StudyBeside StressStudyBesidePart(const QString& partPath);
// The thermal study the thermal panel reads back, under the part's name or under the
// form's starting name older projects saved it with.
StudyBeside ThermalStudyBesidePart(const QString& partPath);
// Whether the last solve of a study on the part stands beside it, solved and of this
// part: what its study panel will read back and show when it first studies the part.
bool SolvedStressBeside(const QString& partPath);
bool SolvedHeatBeside(const QString& partPath);

// The face tokens a block of a spec names under "faces", in order.
QStringList StudyFacesNamed(const QJsonObject& block);

// Three numbers of a spec (a point, a normal, a force); false unless the value is an
// array of exactly three numbers.
bool StudyTripleOf(const QJsonValue& value, std::array<double, 3>& xyz);

// The side of the part whose faces a block names, as a side chosen on the form writes
// them: the side whose faces they are exactly; -1 when they are no side's. Faces the
// part's session names by token read as a pick of them, unless the side was kept as the
// person's choice.
int StudySideOfFaces(const QStringList& tokens, const QList<QString> (&sideFaces)[6], bool sidesNamed, bool keptOnSide);

// The panel's line for a result read back from its record; saved when the part's study
// spec beside it is the project's.
QString StudyReadBackSaid(bool solved, bool saved);
// What the outcome line says of a result handed over by a run just made (a sample's solve).
QString StudyJustRunSaid(bool solved);

// What a result's record and field give of the shape it was solved on: the volume of its
// bodies (0 unless the record gives each one) and the size of the box around its field.
struct SolvedShape {
  double volumeMm3 = 0;
  bool hasSize = false;
  std::array<double, 3> sizeMm{};
};
SolvedShape SolvedShapeOf(const QList<double>& bodyVolumes, const FieldRecord& field);

// Whether the part measured now (its facts' "measured": "sizeMm", "volumeMm3") is another
// shape than a result was solved on. The part's file is written again by every save, so
// its bytes cannot tell; its measured figures can. A mesh lies a little inside a curved
// part, so a small difference is the same shape; with nothing to hold against, none.
bool SolvedOnAnotherShape(const SolvedShape& solved, const QJsonObject& measured);
