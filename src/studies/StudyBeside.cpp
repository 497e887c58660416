#include "studies/StudyBeside.h"

#include "common/FieldRecord.h"
#include "common/Samples.h"
#include "common/Sidecar.h"
#include "partfacts/PartSession.h"
#include "records/MeshAnswer.h"
#include "records/StudyRecord.h"
#include "records/ThermalRecord.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A JSON object from a regular file under the sidecar cap; empty when there is none or
// it is not one, so that a FIFO or a huge file beside the part never holds the window.
QJsonObject StudyBesideObjectAt(const QString& path) {
  if (!QFileInfo(path).isFile()) return {};
  QByteArray bytes;
  QString error;
  if (!Sidecar::ReadCapped(path, bytes, error)) return {};
  const QJsonDocument document = QJsonDocument::fromJson(bytes);
  return document.isObject() ? document.object() : QJsonObject();
}

}  // namespace

StudyBeside ReadStudyBeside(const QString& partPath, const QString& name, const QString& specSuffix,
                            const QString& recordSuffix) {
  return ReadStudyFiles(partPath, name + specSuffix, name + recordSuffix);
}

StudyBeside ReadStudyFiles(const QString& partPath, const QString& specName, const QString& recordName) {
  StudyBeside beside;
  const QFileInfo part(partPath);
  const QDir folder = part.absoluteDir();
  const QJsonObject spec = StudyBesideObjectAt(folder.filePath(specName));
  // A spec of another part under this name says nothing of this one.
  if (!spec.isEmpty() && spec.value(QLatin1String("of")).toString() == part.fileName()) beside.spec = spec;
  beside.recordName = recordName;
  beside.record = StudyBesideObjectAt(folder.filePath(beside.recordName));
  return beside;
}

bool StudyRecordIsOf(const QString& of, const QString& partPath) {
  return !of.isEmpty() && QFileInfo(of).fileName() == QFileInfo(partPath).fileName();
}

StudyBeside StressStudyBesidePart(const QString& partPath) {
  const QFileInfo part(partPath);
  const QString name = StudyNameOf(part.completeBaseName(), QStringLiteral("study"));
  StudyBeside beside =
      ReadStudyBeside(partPath, name, QStringLiteral(".study.json"), QStringLiteral(".cadstress.json"));
  // A sample's copy holds its study under the study's own name: that study is the part's
  // until a solve here writes one of the part's. Once the person has set it up here, it
  // is kept under that name beside the shipped spec, and that is what it is now: read
  // from the shipped one, the edit would be lost, and the kept file written over with it.
  if (beside.spec.isEmpty()) {
    const Sample* sample = Samples::CopiedAt(part.absolutePath(), Samples::CopyParent());
    const QString specName = sample ? Samples::StudySpecOf(*sample, QStringLiteral("stress")) : QString();
    if (!specName.isEmpty()) {
      const StudyBeside sampled = ReadStudyFiles(partPath, specName, sample->answer);
      if (!sampled.spec.isEmpty()) beside = sampled;
      const QString studyName = sampled.spec.value(QLatin1String("name")).toString().trimmed();
      const StudyBeside kept =
          studyName.isEmpty() ? StudyBeside()
                              : ReadStudyFiles(partPath, studyName + QStringLiteral(".study.json"), sample->answer);
      if (!kept.spec.isEmpty()) beside = kept;
    }
  }
  return beside;
}

StudyBeside ThermalStudyBesidePart(const QString& partPath) {
  const QString name = StudyNameOf(QFileInfo(partPath).completeBaseName(), QStringLiteral("thermalstudy"));
  StudyBeside beside =
      ReadStudyBeside(partPath, name, QStringLiteral(".thermalstudy.json"), QStringLiteral(".cadthermal.json"));
  // Projects saved before a study left at the form's starting name was named after its
  // part hold it as "thermalstudy.thermalstudy.json": it is still this part's study when
  // it names this part.
  if (beside.spec.isEmpty() && name != QLatin1String("thermalstudy")) {
    StudyBeside doubled = ReadStudyBeside(partPath, QStringLiteral("thermalstudy"),
                                          QStringLiteral(".thermalstudy.json"), QStringLiteral(".cadthermal.json"));
    if (!doubled.spec.isEmpty()) beside = std::move(doubled);
  }
  return beside;
}

bool SolvedStressBeside(const QString& partPath) {
  if (partPath.isEmpty()) return false;
  const StudyBeside beside = StressStudyBesidePart(partPath);
  StudyRecord record;
  QString why;
  return !beside.record.isEmpty() && ReadStudyRecord(beside.record, record, why) && record.solved &&
         StudyRecordIsOf(record.of.path, partPath);
}

bool SolvedHeatBeside(const QString& partPath) {
  if (partPath.isEmpty()) return false;
  const StudyBeside beside = ThermalStudyBesidePart(partPath);
  ThermalRecord record;
  QString why;
  return !beside.record.isEmpty() && ReadCadThermalRecord(beside.record, record, why) && record.solved &&
         StudyRecordIsOf(record.ofPath, partPath);
}

QStringList StudyFacesNamed(const QJsonObject& block) {
  QStringList tokens;
  for (const QJsonValue& each : block.value(QLatin1String("faces")).toArray())
    if (each.isString() && !each.toString().isEmpty()) tokens << each.toString();
  return tokens;
}

bool StudyTripleOf(const QJsonValue& value, std::array<double, 3>& xyz) {
  const QJsonArray array = value.toArray();
  if (array.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (!array.at(i).isDouble()) return false;
    xyz[size_t(i)] = array.at(i).toDouble();
  }
  return true;
}

QString StudyReadBackSaid(bool solved, bool saved) {
  // A designer knows the solve and the project, not the record file the window keeps. A
  // record with no set-up of it beside (an older window's, whose Discard left the solve
  // when it took the set-up back) is no result the project holds.
  if (!solved) return QStringLiteral("The last solve did not stand; the results page lists why.");
  return saved ? QStringLiteral("Results of the last solve, saved with the project.")
               : QStringLiteral("Results of the last solve, not saved with the project.");
}

QString StudyJustRunSaid(bool solved) {
  // A result the window has just been handed is not in the project until it is saved.
  return solved ? QStringLiteral("Results of the solve just run.")
                : QStringLiteral("The solve just run did not stand; the results page lists why.");
}

SolvedShape SolvedShapeOf(const QList<double>& bodyVolumes, const FieldRecord& field) {
  SolvedShape shape;
  double volume = 0;
  for (double each : bodyVolumes) {
    if (!(each > 0)) {
      volume = 0;
      break;
    }
    volume += each;
  }
  shape.volumeMm3 = volume;
  if (field.read && field.vertices.size() >= 3) {
    std::array<double, 3> low{}, high{};
    for (qsizetype i = 0; i + 2 < field.vertices.size(); i += 3)
      for (size_t axis = 0; axis < 3; ++axis) {
        const double at = field.vertices[i + qsizetype(axis)];
        low[axis] = i == 0 ? at : std::min(low[axis], at);
        high[axis] = i == 0 ? at : std::max(high[axis], at);
      }
    for (size_t axis = 0; axis < 3; ++axis) shape.sizeMm[axis] = high[axis] - low[axis];
    shape.hasSize = true;
  }
  return shape;
}

bool SolvedOnAnotherShape(const SolvedShape& solved, const QJsonObject& measured) {
  // A mesh's volume of a curved part falls a few parts in a hundred short of the part's;
  // a rebuilt part the person can tell apart differs by more.
  constexpr double kVolumeShare = 0.05;
  constexpr double kSizeShare = 0.02;
  const QJsonValue volume = measured.value(QLatin1String("volumeMm3"));
  if (solved.volumeMm3 > 0 && volume.isDouble() && volume.toDouble() > 0 &&
      std::abs(solved.volumeMm3 - volume.toDouble()) > kVolumeShare * volume.toDouble())
    return true;
  std::array<double, 3> size{};
  if (!solved.hasSize || !StudyTripleOf(measured.value(QLatin1String("sizeMm")), size)) return false;
  const double largest = std::max({size[0], size[1], size[2]});
  for (size_t axis = 0; axis < 3; ++axis)
    if (std::abs(solved.sizeMm[axis] - size[axis]) > kSizeShare * largest) return true;
  return false;
}

int StudySideOfFaces(const QStringList& tokens, const QList<QString> (&sideFaces)[6], bool sidesNamed, bool keptOnSide) {
  if (tokens.isEmpty() || !sidesNamed) return -1;
  PartSubshape shape;
  if (SubshapeOfToken(tokens.first(), shape) && !keptOnSide) return -1;
  for (int side = 0; side < 6; ++side)
    if (QStringList(sideFaces[side]) == tokens) return side;
  return -1;
}
