// A typed or pasted sum (a sketch's typed field, the push/pull value box), read with the
// accepting rule: any text is answered, none overflows the stack, and a value read is
// finite and read the same way again.

#include "FuzzTarget.h"
#include "common/Arithmetic.h"

#include <QString>

#include <cfloat>
#include <cmath>

KESK_FUZZ_TARGET(typed_arithmetic) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  double value = 0;
  const bool read = Arithmetic::Detail::ReadAll(text, value);
  if (read) KESK_FUZZ_EXPECT(std::fabs(value) <= DBL_MAX);
  double again = 0;
  KESK_FUZZ_EXPECT(Arithmetic::Detail::ReadAll(text, again) == read);
  if (read) KESK_FUZZ_EXPECT(again == value || (std::isnan(again) && std::isnan(value)));

  // The reader on its own: it never runs past the end of the text.
  Arithmetic::Detail::Reader reader{text};
  reader.Sum();
  KESK_FUZZ_EXPECT(reader.position >= 0 && reader.position <= text.size());
  KESK_FUZZ_EXPECT(reader.depth == 0);
}
