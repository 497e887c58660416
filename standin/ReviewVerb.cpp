// `review <dir> --json`: walks the records in a directory ("<name>.<kind>.json", not
// earlier reviews), applies its one rule and answers
//   {"name", "recordedAt", "from", "thresholds", "read", "findings"}
// writing the same answer as "<dir name>.review.json" in the directory, under the name
// it gives, when it says anything but its time otherwise than the file there: a review
// that finds what the last one found answers with that file, written when it was. The
// window reviews a project as it opens it, which writes nothing new. The rule: every "factorOfSafety" member, at any depth, under the line
// "minFactorOfSafety" (1.5) is a finding of kind "safety"; one that is null is a
// finding without a figure (there was nothing to divide by). A finding "says" the
// string "governedBy" beside the member, or the field path where there is none.
// A directory that is not there, or holds no record, is refused in a sentence (exit 2).
//
// Test behaviour (unset by default):
//   KESK_STANDIN_REVIEW_ASKED  "1": the answer also carries a model's words, "asked",
//                              that nothing checked

#include "Verbs.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

constexpr double kReviewMinFactorOfSafety = 1.5;

// The kind word of a record file's name, or empty when it is no record of the engine's.
QString ReviewRecordKind(const QString& fileName) {
  static const QRegularExpression shape(QStringLiteral(R"(^.+\.([a-z][a-z0-9]*)\.json$)"));
  const QRegularExpressionMatch match = shape.match(fileName);
  if (!match.hasMatch() || match.captured(1) == QLatin1String("review")) return QString();
  return match.captured(1);
}

void ReviewWalk(const QJsonObject& object, const QString& path, const QString& file, QJsonArray& findings) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    const QString field = path.isEmpty() ? it.key() : path + u'.' + it.key();
    if (it.value().isObject()) {
      ReviewWalk(it.value().toObject(), field, file, findings);
      continue;
    }
    if (it.key() != QLatin1String("factorOfSafety")) continue;
    const bool hasFigure = it.value().isDouble();
    if (hasFigure && it.value().toDouble() >= kReviewMinFactorOfSafety) continue;
    if (!hasFigure && !it.value().isNull()) continue;
    const QString says = object.value(QStringLiteral("governedBy")).isString()
                             ? object.value(QStringLiteral("governedBy")).toString()
                             : field;
    QJsonObject finding{{"kind", "safety"}, {"record", file}, {"field", field}, {"threshold", kReviewMinFactorOfSafety},
                        {"says", says}};
    if (hasFigure) finding.insert("figure", it.value().toDouble());
    findings.append(finding);
  }
}

int Review(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 1);
  if (operands.size() != 1) {
    Verbs::Say("review takes one directory");
    return 2;
  }
  const QDir dir(operands.first());
  if (!QFileInfo(operands.first()).isDir()) {
    Verbs::Say(QString("there is no directory %1 to review").arg(operands.first()));
    return 2;
  }
  QJsonArray read;
  QJsonArray findings;
  const QStringList files = dir.entryList(QDir::Files, QDir::Name);
  for (const QString& file : files) {
    const QString kind = ReviewRecordKind(file);
    if (kind.isEmpty()) continue;
    QFile in(dir.filePath(file));
    if (!in.open(QIODevice::ReadOnly)) continue;
    const QByteArray bytes = in.readAll();
    read.append(QJsonObject{{"file", file},
                            {"kind", kind},
                            {"sha256", QString::fromLatin1(
                                           QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())}});
    ReviewWalk(QJsonDocument::fromJson(bytes).object(), QString(), file, findings);
  }
  if (read.isEmpty()) {
    Verbs::Say(QString("%1 holds no record to review").arg(operands.first()));
    return 2;
  }
  const QString name = QDir::cleanPath(dir.absolutePath()).section(u'/', -1) + ".review.json";
  QJsonObject answer{{"name", name},
                     {"recordedAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
                     {"from", QDir::current().relativeFilePath(dir.absolutePath())},
                     {"thresholds", QJsonObject{{"minFactorOfSafety", kReviewMinFactorOfSafety}}},
                     {"read", read},
                     {"findings", findings}};
  if (qEnvironmentVariable("KESK_STANDIN_REVIEW_ASKED") == QLatin1String("1"))
    answer.insert("asked", QJsonObject{{"answer", "The stand-in asked no model; these words are its own."},
                                       {"route", "stand-in, no model"},
                                       {"caught", 0},
                                       {"unchecked", true}});
  // The file of the last review, when it says all this, stays as it is.
  QFile last(dir.filePath(name));
  if (QFileInfo(last.fileName()).isFile() && last.size() < 64 * 1024 * 1024 && last.open(QIODevice::ReadOnly)) {
    const QJsonObject kept = QJsonDocument::fromJson(last.readAll()).object();
    QJsonObject timeless = kept;
    timeless.insert("recordedAt", answer.value("recordedAt"));
    if (kept.value("recordedAt").isString() && timeless == answer) {
      Verbs::PrintJson(kept);
      return 0;
    }
  }
  last.close();
  QSaveFile out(dir.filePath(name));
  if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(answer).toJson()) < 0 || !out.commit()) {
    Verbs::Say(QString("the review could not be written in %1").arg(operands.first()));
    return 2;
  }
  Verbs::PrintJson(answer);
  return 0;
}

const Verbs::Registration kReviewVerb({"review"}, Review);

}  // namespace
