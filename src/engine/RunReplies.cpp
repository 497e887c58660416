/*
 * Turns a finished run into what its handler can use: a record, a sentence for a person, a file's
 * path or a stamp to compare. No state is shared, and RecordIn and FileNamedInReply answer with an
 * empty value when nothing fits.
 */
#include "engine/RunReplies.h"

#include "engine/Engine.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMessageBox>

QJsonObject RecordIn(const EngineReply& reply, const QString& member) {
  // A reply that did not run holds no answer, whatever text it carries.
  if (!reply.ran) return QJsonObject();
  if (!reply.json.isNull() && reply.json.object().contains(member)) return reply.json.object();
  // Text that does not parse gives a null document, which fails the isObject check and ends in the
  // empty object.
  const QJsonDocument whole = QJsonDocument::fromJson(reply.out.toUtf8());
  if (whole.isObject() && whole.object().contains(member)) return whole.object();
  return QJsonObject();
}

QString EngineSentence(const EngineReply& reply, const QString& otherwise) {
  if (!reply.ran || !reply.err.trimmed().isEmpty()) return reply.sentence();
  const QJsonDocument answer = QJsonDocument::fromJson(reply.out.trimmed().toUtf8());
  if (!answer.isObject()) return reply.sentence();
  // The order decides: "why" wins when both hold text. A member that is not a string reads as
  // empty and is passed over.
  for (const char* field : {"why", "message"}) {
    const QString said = answer.object().value(QLatin1String(field)).toString().trimmed();
    if (!said.isEmpty()) return said;
  }
  return otherwise;
}

QByteArray StepStamp(const QString& path) {
  const QFileInfo file(path);
  return QByteArray::number(file.size()) + ':' +
         QByteArray::number(file.lastModified().toMSecsSinceEpoch());
}

void WarnInKeskBox(QWidget* parent, const QString& sentence) {
  // On the heap because open returns at once; WA_DeleteOnClose frees it later. PlainText keeps
  // markup in the sentence from being rendered.
  auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Kesk"), sentence, QMessageBox::Ok, parent);
  box->setTextFormat(Qt::PlainText);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

QString FileNamedInReply(const QString& folder, const QString& named) {
  if (named.isEmpty()) return QString();
  const QString path = QDir(folder).filePath(named);
  return QFileInfo(path).isFile() ? QDir::cleanPath(path) : QString();
}
