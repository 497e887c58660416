// A goal's show answer read from any printed output, and the same bytes checked as a
// goal's event log and as a text to put in canonical form.

#include "FuzzTarget.h"
#include "records/GoalRecord.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <QStringList>

namespace {

// The members of a canonical object text, each "key:value", split at its top-level
// commas (the text has no white space outside its strings).
QStringList GoalShowFuzzMembers(const QString& object) {
  QStringList members;
  int depth = 0;
  bool inString = false;
  qsizetype start = 1;
  for (qsizetype i = 1; i + 1 < object.size(); ++i) {
    const QChar c = object.at(i);
    if (inString) {
      if (c == u'\\')
        ++i;
      else if (c == u'"')
        inString = false;
    } else if (c == u'"') {
      inString = true;
    } else if (c == u'{' || c == u'[') {
      ++depth;
    } else if (c == u'}' || c == u']') {
      --depth;
    } else if (c == u',' && depth == 0) {
      members << object.mid(start, i - start);
      start = i + 1;
    }
  }
  if (object.size() > 2) members << object.mid(start, object.size() - 1 - start);
  return members;
}

// A string literal or any other value decoded as a string: empty unless a string.
QString GoalShowFuzzText(const QString& written) {
  return QJsonDocument::fromJson(QStringLiteral("[%1]").arg(written).toUtf8()).array().at(0).toString();
}

// The length of the key literal at the start of a member.
qsizetype GoalShowFuzzKeyLength(const QString& member) {
  for (qsizetype i = 1; i < member.size(); ++i) {
    if (member.at(i) == u'\\')
      ++i;
    else if (member.at(i) == u'"')
      return i + 1;
  }
  return member.size();
}

}  // namespace

KESK_FUZZ_TARGET(goal_show) {
  const QString text = QString::fromUtf8(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  GoalShowRead read;
  read.id = QStringLiteral("before");
  QString reason;
  if (GoalRecord::ReadShowText(text, read, reason)) {
    KESK_FUZZ_EXPECT(reason.isEmpty());
    for (qsizetype i = 0; i < read.rows.size(); ++i) KESK_FUZZ_EXPECT(read.rows.at(i).n == i + 1);
    KESK_FUZZ_EXPECT(read.hasPlan || read.rows.isEmpty());
    for (qsizetype i = 1; i < read.extra.size(); ++i) KESK_FUZZ_EXPECT(read.extra.at(i - 1) < read.extra.at(i));
    const int next = GoalRecord::NextToRun(read);
    KESK_FUZZ_EXPECT(next >= -1 && next < read.rows.size());
    KESK_FUZZ_EXPECT(GoalRecord::NextCheckedRow(read, next) >= -1);
  } else {
    KESK_FUZZ_EXPECT(!reason.isEmpty());
  }

  QString canonical;
  if (GoalRecord::Canonical(text, canonical)) {
    // The canonical form is a fixed point.
    QString again;
    KESK_FUZZ_EXPECT(GoalRecord::Canonical(canonical, again));
    KESK_FUZZ_EXPECT(again == canonical);
  }

  const GoalChainRead chain = GoalRecord::ReadChain(text);
  KESK_FUZZ_EXPECT(chain.kinds.size() == chain.events);
  KESK_FUZZ_EXPECT(chain.ok ? chain.brokenAt == 0 : chain.brokenAt == chain.events + 1);
  KESK_FUZZ_EXPECT(chain.head.isEmpty() == (chain.events == 0));

  // Every verified line re-hashes to its own hash: the hash before it and the canonical
  // line without its top-level prev and hash, worked out here from the whole line's
  // canonical text.
  QString prev(64, u'0');
  int verified = 0;
  const QStringList lines = text.split(u'\n');
  for (const QString& line : lines) {
    if (verified == chain.events) break;
    if (line.trimmed().isEmpty()) continue;
    QString whole;
    KESK_FUZZ_EXPECT(GoalRecord::Canonical(line, whole) && whole.startsWith(u'{'));
    QStringList body;
    QString hash;
    for (const QString& member : GoalShowFuzzMembers(whole)) {
      const qsizetype keyLength = GoalShowFuzzKeyLength(member);
      const QString key = GoalShowFuzzText(member.left(keyLength));
      if (key == QLatin1String("hash"))
        hash = GoalShowFuzzText(member.mid(keyLength + 1));
      else if (key != QLatin1String("prev"))
        body << member;
    }
    const QString canonicalBody = u'{' + body.join(u',') + u'}';
    const QByteArray digest =
        QCryptographicHash::hash((prev + canonicalBody).toUtf8(), QCryptographicHash::Sha256);
    KESK_FUZZ_EXPECT(QString::fromLatin1(digest.toHex()) == hash);
    prev = hash;
    ++verified;
  }
  KESK_FUZZ_EXPECT(verified == chain.events);
  KESK_FUZZ_EXPECT(chain.events == 0 || prev == chain.head);
}
