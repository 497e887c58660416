// FieldSpanInJson on any text with any field path: both come from records and from
// the engine's refusals. The first line of the input is the path, the rest the text.

#include "FuzzTarget.h"
#include "common/FieldSpans.h"

#include <QString>

KESK_FUZZ_TARGET(field_span) {
  const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const qsizetype feed = input.indexOf(u'\n');
  const QString path = feed < 0 ? input : input.left(feed);
  const QString text = feed < 0 ? QString() : input.mid(feed + 1);
  const FieldSpan span = FieldSpanInJson(text, path);
  if (!span.found) {
    KESK_FUZZ_EXPECT(!span.why.isEmpty());
    KESK_FUZZ_EXPECT(span.start == 0 && span.length == 0 && span.line == 0 && span.column == 0);
  } else {
    KESK_FUZZ_EXPECT(span.why.isEmpty());
    KESK_FUZZ_EXPECT(span.start >= 0 && span.length >= 1 && span.start + span.length <= text.size());
    KESK_FUZZ_EXPECT(span.line >= 1 && span.column >= 1);
    KESK_FUZZ_EXPECT(span.line == 1 + text.left(span.start).count(u'\n'));
  }
  LinesCarryingKey(text, LastNameInFieldPath(path));
  FieldNamedInRefusal(text);
}
