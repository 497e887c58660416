// A goal's show answer read from any printed output, and the same bytes checked as a
// goal's event log and as a text to put in canonical form.

#include "FuzzTarget.h"
#include "records/GoalRecord.h"

#include <QByteArray>
#include <QString>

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
}
