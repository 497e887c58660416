// The sources the engine keeps for a project and reads for the assistant:
//
//   source list --dir DIR --json   {"dir", "kept": [...]}: each kept source's sha256, its copy
//                                  (relative to dir), origin, name, keptAt, kind, reader,
//                                  bytes, chars and pages
//   source read PATH --json        reads a regular file for real: its bytes; the characters of
//                                  a text; "pdftext" and the page count of a PDF; "png" with
//                                  the width and height of its header. A web link, a folder or
//                                  a special file answers with "refused" saying why; a missing
//                                  file exits 1 with a sentence
//   source drop SHA --dir DIR      forgets the kept source whose sha256 begins with SHA and says
//                                  which; an unknown one exits 1 with a sentence
//
// The kept copies and their index ("index.json") live in the project's assist/sources.
// KESK_STANDIN_HOLD holds the answers of list and read after they have read what they
// answer ("source-list", "source-read"), so that a test can have an older answer come late.

#include "SourceVerbs.h"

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

QString SourcesFolder(const QString& dir) { return QDir(dir).filePath("assist/sources"); }

QJsonArray SourcesIndex(const QString& dir) {
  QFile file(QDir(SourcesFolder(dir)).filePath("index.json"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).array();
}

bool SourcesWriteIndex(const QString& dir, const QJsonArray& index, QString& why) {
  QSaveFile file(QDir(SourcesFolder(dir)).filePath("index.json"));
  if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(index).toJson()) < 0 || !file.commit()) {
    why = QString("the stand-in could not write the index of kept sources in %1").arg(SourcesFolder(dir));
    return false;
  }
  return true;
}

QString SourceValueAfter(const QStringList& operands, const QString& option) {
  const qsizetype at = operands.indexOf(option);
  return at >= 0 && at + 1 < operands.size() ? operands.at(at + 1) : QString();
}

bool SourceIsLink(const QString& text) { return text.startsWith("http://") || text.startsWith("https://"); }

// What the stand-in reads of a regular file: its reader, kind, counts and facts.
QJsonObject SourceFacts(const QString& path, const QByteArray& bytes) {
  QJsonObject read{{"ref", path}, {"sheet", ""}, {"note", ""}, {"bytes", qint64(bytes.size())}};
  if (bytes.startsWith("%PDF")) {
    static const QRegularExpression page(R"(/Type\s*/Page(?!s))");
    read["reader"] = "pdftext";
    read["kind"] = "document";
    int pages = 0;
    for (auto it = page.globalMatch(QString::fromLatin1(bytes)); it.hasNext(); it.next()) ++pages;
    read["pages"] = pages;
    read["chars"] = 0;
    return read;
  }
  if (bytes.startsWith("\x89PNG\r\n\x1a\n") && bytes.size() >= 24) {
    const auto word = [&bytes](int at) {
      return (quint32(quint8(bytes[at])) << 24) | (quint32(quint8(bytes[at + 1])) << 16) |
             (quint32(quint8(bytes[at + 2])) << 8) | quint32(quint8(bytes[at + 3]));
    };
    read["reader"] = "image";
    read["kind"] = "picture";
    read["chars"] = 0;
    read["facts"] = QJsonObject{{"format", "png"}, {"width", qint64(word(16))}, {"height", qint64(word(20))}};
    return read;
  }
  const QString text = QString::fromUtf8(bytes);
  if (!bytes.contains('\0') && text.toUtf8() == bytes) {
    read["reader"] = "text";
    read["kind"] = "text";
    read["chars"] = int(text.size());
    return read;
  }
  read["reader"] = "bytes";
  read["kind"] = "file";
  read["chars"] = 0;
  return read;
}

// Why a path is no file the stand-in reads, or empty when it is one; missing says the
// path names nothing at all.
QString SourceRefusal(const QString& path, bool& missing) {
  missing = false;
  if (SourceIsLink(path)) return "the stand-in engine reads no web links";
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink()) {
    missing = true;
    return QString("source read cannot open %1: there is no such file").arg(path);
  }
  if (info.isDir()) return QString("%1 is a folder, not a file").arg(path);
  if (!info.isFile()) return QString("%1 is not a regular file").arg(path);
  return {};
}

int SourceListVerb(const QStringList& args) {
  const QString dir = SourceValueAfter(Verbs::Operands(args, 2), "--dir");
  if (dir.isEmpty() || !QDir(dir).exists()) {
    Verbs::Say("source list needs --dir and an existing project folder");
    return 2;
  }
  const QJsonArray index = SourcesIndex(dir);
  Verbs::HoldAnswer("source-list");
  Verbs::PrintJson(QJsonObject{{"dir", SourcesFolder(dir)}, {"kept", index}});
  return 0;
}

int SourceReadVerb(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 2);
  const QString path = operands.value(0);
  if (path.isEmpty() || path.startsWith('-')) {
    Verbs::Say("source read needs a file or a link");
    return 2;
  }
  bool missing = false;
  const QString refusal = SourceRefusal(path, missing);
  if (missing) {
    Verbs::Say(refusal);
    return 1;
  }
  if (!refusal.isEmpty()) {
    Verbs::PrintJson(QJsonObject{{"ref", path}, {"kind", "refused"}, {"refused", refusal}});
    return 0;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    Verbs::Say(QString("source read cannot open %1").arg(path));
    return 1;
  }
  const QJsonObject read = SourceFacts(path, file.readAll());
  Verbs::HoldAnswer("source-read");
  Verbs::PrintJson(read);
  return 0;
}

int SourceDropVerb(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 2);
  const QString sha = operands.value(0);
  const QString dir = SourceValueAfter(operands, "--dir");
  if (sha.isEmpty() || sha.startsWith('-') || dir.isEmpty()) {
    Verbs::Say("source drop needs the start of a kept source's sha256 and --dir");
    return 2;
  }
  QJsonArray index = SourcesIndex(dir);
  for (qsizetype i = 0; i < index.size(); ++i) {
    const QJsonObject entry = index.at(i).toObject();
    if (!entry.value("sha256").toString().startsWith(sha)) continue;
    QFile::remove(QDir(SourcesFolder(dir)).filePath(entry.value("kept").toString()));
    index.removeAt(i);
    QString why;
    if (!SourcesWriteIndex(dir, index, why)) {
      Verbs::Say(why);
      return 1;
    }
    Verbs::Print(QString("dropped %1 (%2)").arg(entry.value("name").toString(), sha));
    return 0;
  }
  Verbs::Say(QString("no kept source begins with %1").arg(sha));
  return 1;
}

const Verbs::Registration kSourceList({"source", "list"}, SourceListVerb);
const Verbs::Registration kSourceRead({"source", "read"}, SourceReadVerb);
const Verbs::Registration kSourceDrop({"source", "drop"}, SourceDropVerb);

}  // namespace

bool KeepSource(const QString& dir, const QString& path, QString& why) {
  bool missing = false;
  why = SourceRefusal(path, missing);
  if (!why.isEmpty()) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    why = QString("the stand-in could not read %1 to keep it").arg(path);
    return false;
  }
  const QByteArray bytes = file.readAll();
  const QString sha = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
  QJsonArray index = SourcesIndex(dir);
  for (const QJsonValue& entry : index)
    if (entry.toObject().value("sha256").toString() == sha) return true;
  if (!QDir().mkpath(SourcesFolder(dir))) {
    why = QString("the stand-in could not make %1").arg(SourcesFolder(dir));
    return false;
  }
  const QString suffix = QFileInfo(path).suffix();
  const QString copy = suffix.isEmpty() ? sha : sha + '.' + suffix;
  QSaveFile out(QDir(SourcesFolder(dir)).filePath(copy));
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) < 0 || !out.commit()) {
    why = QString("the stand-in could not keep a copy of %1").arg(path);
    return false;
  }
  const QJsonObject read = SourceFacts(path, bytes);
  index.append(QJsonObject{{"sha256", sha},
                           {"kept", copy},
                           {"origin", path},
                           {"name", QFileInfo(path).fileName()},
                           {"keptAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
                           {"kind", read.value("kind")},
                           {"reader", read.value("reader")},
                           {"bytes", read.value("bytes")},
                           {"chars", read.value("chars")},
                           {"pages", read.contains("pages") ? read.value("pages") : QJsonValue(-1)}});
  return SourcesWriteIndex(dir, index, why);
}
