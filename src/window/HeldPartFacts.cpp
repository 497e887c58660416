// What the window holds of a part, found by the file that holds it.

#include "window/HeldPartFacts.h"

#include "common/Sidecar.h"
#include "window/MainWindow.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ExportFamily.h"
#include "window/part/HandChainFamily.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

bool HeldSameFile(const QString& a, const QString& b) {
  return !a.isEmpty() && !b.isEmpty() && QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
                                             QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

// One part as the window holds it, in hand or parked: the file it was last exported to
// with the spec text that export sent, and the session's part.
struct HeldPart {
  const QString& exportedStep;
  const QByteArray& exportedSpec;
  const PartOnSession& session;
};

// The part is the file's: exported to it, or opened from it.
bool HeldIsOf(const HeldPart& held, const QString& file) {
  return HeldSameFile(held.exportedStep, file) || HeldSameFile(held.session.specFile, file);
}

bool HeldChanged(const HeldPart& held, const QString& file) {
  const PartOnSession& part = held.session;
  // A spec asked for and not back yet is an edit under way: judged once it has come.
  if (part.spec.isEmpty()) return false;
  if (HeldSameFile(held.exportedStep, file))
    return HandChainFamily::SpecBytes(part.source.isEmpty() ? part.spec : part.source) != held.exportedSpec;
  if (HeldSameFile(part.specFile, file))
    return !part.loadedBytes.isEmpty() && HandChainFamily::SpecBytes(part.spec) != part.loadedBytes;
  return false;
}

bool HeldSizeOf(const QJsonObject& measured, double (&sizeMm)[3]) {
  const QJsonArray size = measured.value(QLatin1String("sizeMm")).toArray();
  if (size.size() != 3) return false;
  for (int axis = 0; axis < 3; ++axis) {
    if (!size.at(axis).isDouble()) return false;
    sizeMm[axis] = size.at(axis).toDouble();
  }
  return true;
}

// Whether any part the window holds, in hand or parked, answers yes.
template <typename Each>
bool HeldAny(const MainWindow& window, Each each) {
  const ExportFamily& exporter = window.exporter();
  if (each(HeldPart{exporter.exportedStep, exporter.exportedSpec, window.partInHand})) return true;
  for (const OpenDocument& document : window.docs().documents)
    if (each(HeldPart{document.exportedStep, document.exportedSpec, document.partSession})) return true;
  return false;
}

}  // namespace

bool HeldPartSize(const MainWindow& window, const QString& file, double (&sizeMm)[3]) {
  if (file.isEmpty()) return false;
  const bool held = HeldAny(window, [&file, &sizeMm](const HeldPart& part) {
    return HeldIsOf(part, file) &&
           HeldSizeOf(part.session.lastAnswer.value(QLatin1String("measured")).toObject(), sizeMm);
  });
  if (held) return true;
  // A part no tab holds was measured when it was built: its record beside it says so
  // while the file is the one it built.
  const QFileInfo solid(file);
  QByteArray bytes;
  QString why;
  if (!Sidecar::ReadCapped(solid.dir().filePath(solid.completeBaseName() + QStringLiteral(".cadbuild.json")), bytes,
                           why))
    return false;
  const QJsonObject record = QJsonDocument::fromJson(bytes).object();
  const QJsonObject step = record.value(QLatin1String("step")).toObject();
  if (QFileInfo(step.value(QLatin1String("path")).toString()).fileName() != solid.fileName()) return false;
  QByteArray body;
  if (!Sidecar::ReadCapped(solid.absoluteFilePath(), body, why)) return false;
  if (QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex()) !=
      step.value(QLatin1String("sha256")).toString().toLower())
    return false;
  return HeldSizeOf(record.value(QLatin1String("measured")).toObject(), sizeMm);
}

bool HeldPartChanged(const MainWindow& window, const QString& file) {
  if (file.isEmpty()) return false;
  return HeldAny(window, [&file](const HeldPart& part) { return HeldChanged(part, file); });
}

QString HeldPartMaterial(const MainWindow& window, const QString& file) {
  if (file.isEmpty()) return QString();
  QString material;
  HeldAny(window, [&file, &material](const HeldPart& part) {
    if (!HeldIsOf(part, file)) return false;
    material = part.session.spec.value(QLatin1String("material")).toString().trimmed();
    return true;
  });
  return material;
}
