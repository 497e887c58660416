#pragma once

// Small builders the goal record tests share: JSON from literal text, and event log
// lines hashed the way the engine writes them.

#include <QByteArray>
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QtGlobal>

namespace GoalRecordTestKit {

inline QJsonObject Json(const QString& text) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError) qFatal("bad test JSON: %s", qPrintable(error.errorString()));
  return document.object();
}

inline QString Genesis() {
  return QString(64, u'0');
}

inline QString Sha(const QString& text) {
  return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// One log line: `canonical` is the body's canonical text, written out here by hand;
// `written` is the body as the line carries it (any order and spacing). The line's
// own hash is left in `hash`.
inline QString Line(const QString& prev, const QString& canonical, const QString& written, QString& hash) {
  hash = Sha(prev + canonical);
  QString line = written;
  line.chop(1);  // the closing brace
  const bool empty = line.trimmed() == QLatin1String("{");
  return line + (empty ? QString() : QStringLiteral(", ")) +
         QStringLiteral("\"prev\": \"%1\", \"hash\": \"%2\"}").arg(prev, hash);
}

// A log of bodies already in canonical form, chained from the start.
inline QString Log(const QStringList& canonicalBodies) {
  QString prev = Genesis();
  QString text;
  for (const QString& body : canonicalBodies) {
    QString hash;
    text += Line(prev, body, body, hash) + u'\n';
    prev = hash;
  }
  return text;
}

}  // namespace GoalRecordTestKit
