/*
 * Works out typed sums by recursive descent: Sum reads terms, Term reads factors, and Factor reads
 * a sign, a parenthesis or a number, going back to Sum inside parentheses. They share one position
 * and one failed flag, so a failure does not stop the reading, and ReadAll judges the outcome at
 * the end.
 */
#include "common/Arithmetic.h"

#include <cfloat>
#include <cmath>

namespace Arithmetic::Detail {

bool Reader::At(char16_t c) const {
  return position < text.size() && text.at(position) == QChar(c);
}

void Reader::SkipSpace() {
  while (position < text.size() && text.at(position).isSpace()) ++position;
}

// In 40-2*3 the second Term takes 2*3 whole, giving 40-6=34.
double Reader::Sum() {
  double value = Term();
  for (;;) {
    SkipSpace();
    if (At(u'+')) {
      ++position;
      value += Term();
    } else if (At(u'-')) {
      ++position;
      value -= Term();
    } else {
      return value;
    }
  }
}

double Reader::Term() {
  double value = Factor();
  for (;;) {
    SkipSpace();
    if (At(u'*')) {
      ++position;
      value *= Factor();
    } else if (At(u'/')) {
      ++position;
      const double divisor = Factor();
      // Reading goes on after a division by zero so the position still ends where the
      // text does; the failure alone refuses the text.
      if (divisor == 0)
        failed = true;
      else
        value /= divisor;
    } else {
      return value;
    }
  }
}

double Reader::Factor() {
  if (depth >= kDeepest) {
    failed = true;
    return 0;
  }
  // The destructor lowers depth again on each return below, so depth counts the levels open now,
  // not the factors read.
  struct Nested {
    int& depth;
    explicit Nested(int& d) : depth(d) { ++depth; }
    ~Nested() { --depth; }
  } nested(depth);

  SkipSpace();
  if (At(u'-')) {
    ++position;
    return -Factor();
  }
  SkipSpace();
  if (At(u'+')) {
    ++position;
    return Factor();
  }
  SkipSpace();
  if (At(u'(')) {
    ++position;
    const double inner = Sum();
    SkipSpace();
    if (At(u')'))
      ++position;
    else
      failed = true;
    return inner;
  }
  SkipSpace();
  const qint32 start = position;
  while (position < text.size() && (text.at(position) == QLatin1Char('.') || text.at(position).isDigit()))
    ++position;
  if (position == start) {
    failed = true;
    return 0;
  }
  bool ok = false;
  const double number = text.mid(start, position - start).toDouble(&ok);
  if (!ok) {
    failed = true;
    return 0;
  }
  return number;
}

bool ReadAll(const QString& text, double& value) {
  Reader reader{text};
  const double read = reader.Sum();
  while (reader.position < text.size() && text.at(reader.position).isSpace()) ++reader.position;
  // The negated <= refuses NaN, which fails the comparison, as well as infinity; value is then
  // left untouched.
  if (reader.failed || reader.position != text.size() || !(std::fabs(read) <= DBL_MAX)) return false;
  value = read;
  return true;
}

}  // namespace Arithmetic::Detail
