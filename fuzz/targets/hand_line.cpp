// What a peer of the model's hand sends on its socket, in pieces as they arrive, through
// the reader the server takes every line with: the first byte sets how much data without
// a line end cuts a peer off (so that the cut is reached in small inputs), the second how
// many bytes arrive at a time, the rest is the peer's bytes.

#include "FuzzTarget.h"
#include "common/ModelHand.h"

#include <QBuffer>
#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace {

// The token of the hand under fuzzing; the seeds hold it, so requests get past the check.
const QByteArray kHandLineToken = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// The members a refusal of the server's own may hold.
const QStringList& HandLineReplyKeys() {
  static const QStringList keys = {QStringLiteral("ok"), QStringLiteral("id"), QStringLiteral("refused"),
                                   QStringLiteral("said"), QStringLiteral("seq")};
  return keys;
}

}  // namespace

KESK_FUZZ_TARGET(hand_line) {
  if (size < 2) return;
  const qint64 limit = 16 + 8 * qint64(data[0]);
  const qsizetype piece = 1 + qsizetype(data[1]);
  const QByteArray sent = QByteArray::fromRawData(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

  ModelHand hand(nullptr);
  hand.token = kHandLineToken;
  QByteArray arrived;
  QBuffer from(&arrived);
  KESK_FUZZ_EXPECT(from.open(QIODevice::ReadOnly));

  for (qsizetype at = 0; at < sent.size();) {
    arrived.append(sent.mid(at, piece));
    at += piece;
    for (;;) {
      const qint64 before = from.pos();
      const ModelHand::PeerLine line = hand.TakeLine(from, limit);
      const qint64 after = from.pos();
      if (line.kind == ModelHand::PeerLine::Kind::Waiting || line.kind == ModelHand::PeerLine::Kind::CutOff) {
        // Nothing is taken without a whole line, and the cut is only for data without one.
        KESK_FUZZ_EXPECT(after == before);
        KESK_FUZZ_EXPECT(!arrived.mid(before).contains('\n'));
        KESK_FUZZ_EXPECT((line.kind == ModelHand::PeerLine::Kind::CutOff) == (arrived.size() - before > limit));
        if (line.kind == ModelHand::PeerLine::Kind::CutOff) return;
        break;
      }
      // Exactly one complete line was taken, so it gets at most one reply.
      const QByteArray taken = arrived.mid(before, after - before);
      KESK_FUZZ_EXPECT(taken.endsWith('\n') && taken.count('\n') == 1);
      if (line.kind == ModelHand::PeerLine::Kind::Blank) {
        KESK_FUZZ_EXPECT(taken.trimmed().isEmpty());
        continue;
      }
      if (line.kind == ModelHand::PeerLine::Kind::Request) {
        KESK_FUZZ_EXPECT(!line.request.contains(QStringLiteral("token")));
        KESK_FUZZ_EXPECT(ModelHand::IsOp(line.request.value(QStringLiteral("op")).toString()));
        continue;
      }
      // A refusal the server gives by itself, written as the server writes it: one line,
      // and no token of the server's own in it. The peer's own id, op and seq come back
      // as they were sent, so what they hold is the peer's; the rest is the sentence's
      // own words and the window's state, which this hand has none of.
      KESK_FUZZ_EXPECT(line.refused.startsWith(QStringLiteral("needs  ")));
      QJsonObject reply = hand.Refuse(line.id, line.refused);
      if (!line.seq.isUndefined()) reply.insert(QStringLiteral("seq"), line.seq);
      const QByteArray written = QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n';
      KESK_FUZZ_EXPECT(written.count('\n') == 1);
      const QJsonObject back = QJsonDocument::fromJson(written).object();
      for (const QString& key : back.keys())
        KESK_FUZZ_EXPECT(HandLineReplyKeys().contains(key));
      KESK_FUZZ_EXPECT(back.value(QStringLiteral("said")).toObject().isEmpty());
      QString ownWords = line.refused;
      const QString op = QJsonDocument::fromJson(taken).object().value(QStringLiteral("op")).toString();
      if (!op.isEmpty()) ownWords.remove(op);
      KESK_FUZZ_EXPECT(!ownWords.contains(QLatin1String(kHandLineToken)));
    }
  }
}
