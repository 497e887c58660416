/*
 * Builds a program and its JSON record on disk so that tests start from a pair that agrees. The
 * program text is scanned first, the figures and hash from that text are laid over a fixture
 * record, and the caller's changes go on last. An empty path means the text did not scan or a file
 * could not be written. FileSizeCap stands apart: it alters limits of the whole process and puts
 * them back when destroyed.
 */
#include "CamWorkspaceFixtures.h"

#include "records/Gcode.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <string>

namespace CamWorkspaceFixtures {

namespace {

QJsonObject CamFixtureRecord() {
  QFile file(QStringLiteral(KESK_FIXTURES "/records/plate.cadcam.json"));
  if (!file.open(QIODevice::ReadOnly)) qFatal("the milling record fixture is missing");
  return QJsonDocument::fromJson(file.readAll()).object();
}

// Sets the member at the dotted path.
void CamFixtureSet(QJsonObject& object, const QStringList& path, const QJsonValue& value) {
  if (path.size() == 1) {
    object.insert(path.first(), value);
    return;
  }
  // A nested object comes out as a copy, so it has to be inserted again after the recursive call
  // or the change is lost. A missing level reads as an empty object and is thereby created.
  QJsonObject inner = object.value(path.first()).toObject();
  CamFixtureSet(inner, path.mid(1), value);
  object.insert(path.first(), inner);
}

}  // namespace

QByteArray ProfileText() {
  // The arc starts at (20, 0) with its centre at (20, 5), so it bulges clockwise through (15, 5)
  // with a 5 mm radius.
  return "(profile)\nG21 G90\nG0 X0 Y0 Z5\nG1 Z-1 F200\nG1 X20 F600\nG2 X20 Y10 I0 J5 F600\nG0 Z5\nM30\n";
}

QString WritePair(const QString& folder, const QString& stem, const QByteArray& text, const QJsonObject& changes) {
  Gcode::Scan scan;
  if (!Gcode::Read(std::string(text.constData(), size_t(text.size())), scan)) return QString();
  QJsonObject record = CamFixtureRecord();
  const QString gcodeName = stem + QStringLiteral(".nc");
  CamFixtureSet(record, {"gcode", "path"}, gcodeName);
  CamFixtureSet(record, {"gcode", "sha256"},
                QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex()));
  CamFixtureSet(record, {"lengths", "cutMm"}, scan.cutMm);
  CamFixtureSet(record, {"lengths", "rapidMm"}, scan.rapidMm);
  CamFixtureSet(record, {"lengths", "arcMm"}, scan.arcMm);
  CamFixtureSet(record, {"time", "cutSeconds"}, scan.cutSeconds);
  CamFixtureSet(record, {"time", "toolChanges"}, scan.toolChanges);
  record.insert(QStringLiteral("moves"), QJsonObject{{"total", qint64(scan.moves.size())},
                                                     {"rapid", scan.rapidMoves},
                                                     {"cut", scan.cutMoves},
                                                     {"arc", scan.arcMoves},
                                                     {"cycles", scan.cycles}});
  // Applied after the derived figures, so a change such as "lengths.cutMm" overrides the scanned
  // value.
  for (auto it = changes.begin(); it != changes.end(); ++it)
    CamFixtureSet(record, it.key().split(u'.'), it.value());
  const QDir dir(folder);
  const QString recordPath = dir.filePath(stem + QStringLiteral(".cadcam.json"));
  if (!WriteFile(dir.filePath(gcodeName), text) || !WriteFile(recordPath, QJsonDocument(record).toJson()))
    return QString();
  return recordPath;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

FileSizeCap::FileSizeCap(rlim_t bytes) {
  getrlimit(RLIMIT_FSIZE, &was);
  rlimit small = was;
  // Only the soft limit drops; the hard limit stays, so the destructor may raise it again without
  // privileges.
  small.rlim_cur = bytes;
  // Past the cap the kernel would end the process; ignored, the write fails instead.
  handler = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
}

FileSizeCap::~FileSizeCap() {
  // The limit is lifted before the handler returns, so no write meets the cap with the signal
  // active.
  setrlimit(RLIMIT_FSIZE, &was);
  std::signal(SIGXFSZ, handler);
}

}  // namespace CamWorkspaceFixtures
