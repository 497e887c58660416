// CodeRunsOf on any line of any kind with any carry: a record or spec file is outside
// data, and the highlighter colours every line of it.

#include "FuzzTarget.h"
#include "common/CodeTokens.h"

#include <QString>

KESK_FUZZ_TARGET(code_runs) {
  if (size < 2) return;
  const CodeKind kind = static_cast<CodeKind>(data[0] % 6);
  const CodeCarry carryIn = static_cast<CodeCarry>(data[1] % 6);
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2));
  CodeCarry carry = carryIn;
  for (const QStringView line : QStringView(text).tokenize(u'\n')) {
    CodeCarry out = CodeCarry::None;
    const QList<CodeRun> runs = CodeRunsOf(kind, line, carry, out);
    int end = 0;
    for (const CodeRun& run : runs) {
      KESK_FUZZ_EXPECT(run.length >= 1);
      KESK_FUZZ_EXPECT(run.start >= end);
      end = run.start + run.length;
      KESK_FUZZ_EXPECT(end <= line.size());
    }
    KESK_FUZZ_EXPECT(static_cast<int>(out) >= 0 && static_cast<int>(out) <= 4);
    if (kind != CodeKind::TypeScript && kind != CodeKind::Python) KESK_FUZZ_EXPECT(out == CodeCarry::None);
    carry = out;
  }
}
