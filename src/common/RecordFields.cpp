/*
 * Reads members out of a parsed JSON object, checking the stored type before converting it. The
 * value readers go through Member, so an absent member, a null and a value of the wrong type all
 * fail the same test. The plain forms then give an empty or zero default, while the Maybe and Vec
 * forms return false and leave the caller's variable alone. Absent, Extra and ExtraAlso look only
 * at which names the object holds.
 */
#include "common/RecordFields.h"

#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace RecordFields {

const QString kNone = QStringLiteral("-");

namespace {

// A name the object lacks comes back as an undefined value, for which isString, isDouble, isBool
// and isArray are all false; so no reader needs a contains test first.
QJsonValue Member(const QJsonObject& object, const char* name) {
  return object.value(QLatin1String(name));
}

// QString's own less-than ignores the locale, so the order is the same on every machine: "Zeta"
// comes before "alpha", since Z is 0x5A and a is 0x61.
void SortCodeUnits(QStringList& list) {
  std::sort(list.begin(), list.end());
}

// Elements gather in a local array that reaches out only once all have passed: [1, 2, "x"] returns
// false and leaves out's first two numbers as they were too.
template <size_t N>
bool VecN(const QJsonObject& object, const char* name, std::array<double, N>& out) {
  const QJsonValue value = Member(object, name);
  if (!value.isArray()) return false;
  const QJsonArray array = value.toArray();
  if (array.size() != static_cast<qsizetype>(N)) return false;
  std::array<double, N> read{};
  for (size_t i = 0; i < N; ++i) {
    const QJsonValue element = array.at(static_cast<qsizetype>(i));
    if (!element.isDouble()) return false;
    read[i] = element.toDouble();
  }
  out = read;
  return true;
}

}  // namespace

bool WholeInt(double d, int& out) {
  // Checked before the conversion: a double outside int's range (or NaN) converted
  // to int is undefined behaviour.
  if (!std::isfinite(d) || d < -2147483648.0 || d > 2147483647.0 || std::trunc(d) != d) return false;
  out = static_cast<int>(d);
  return true;
}

QString Text(const QJsonObject& object, const char* name) {
  const QJsonValue value = Member(object, name);
  return value.isString() ? value.toString() : QString();
}

bool MaybeText(const QJsonObject& object, const char* name, QString& out) {
  const QJsonValue value = Member(object, name);
  if (!value.isString()) return false;
  out = value.toString();
  return true;
}

double Num(const QJsonObject& object, const char* name) {
  const QJsonValue value = Member(object, name);
  return value.isDouble() ? value.toDouble() : 0.0;
}

bool MaybeNumber(const QJsonObject& object, const char* name, double& out) {
  const QJsonValue value = Member(object, name);
  if (!value.isDouble()) return false;
  out = value.toDouble();
  return true;
}

// MaybeInt's answer can be dropped here, because it leaves out at its starting 0 when the member
// is no number.
int Int(const QJsonObject& object, const char* name) {
  int out = 0;
  MaybeInt(object, name, out);
  return out;
}

// True says that a number was there, not that it fitted: 7 gives true and 7, 2.5 gives true and 0,
// and the string "7" gives false with out untouched.
bool MaybeInt(const QJsonObject& object, const char* name, int& out) {
  const QJsonValue value = Member(object, name);
  if (!value.isDouble()) return false;
  int whole = 0;
  out = WholeInt(value.toDouble(), whole) ? whole : 0;
  return true;
}

bool Bool(const QJsonObject& object, const char* name) {
  const QJsonValue value = Member(object, name);
  return value.isBool() && value.toBool();
}

bool MaybeBool(const QJsonObject& object, const char* name, bool& out) {
  const QJsonValue value = Member(object, name);
  if (!value.isBool()) return false;
  out = value.toBool();
  return true;
}

bool Vec3(const QJsonObject& object, const char* name, std::array<double, 3>& out) {
  return VecN(object, name, out);
}

bool Vec2(const QJsonObject& object, const char* name, std::array<double, 2>& out) {
  return VecN(object, name, out);
}

// Skipped elements leave no gap, so ["a", 3, "b"] gives two entries and their positions need not
// match the array's.
QStringList Sentences(const QJsonObject& object, const char* name) {
  QStringList sentences;
  const QJsonValue value = Member(object, name);
  if (!value.isArray()) return sentences;
  const QJsonArray array = value.toArray();
  for (const QJsonValue& element : array)
    if (element.isString()) sentences << element.toString();
  return sentences;
}

// Presence alone counts: a member written as null is not absent.
QStringList Absent(const QJsonObject& object, std::initializer_list<const char*> names) {
  QStringList absent;
  for (const char* name : names)
    if (!object.contains(QLatin1String(name))) absent << QString::fromLatin1(name);
  return absent;
}

// drawn holds bare names, and the prefix is added only after the lookup: with prefix "box." and a
// member "x" not in drawn, the entry is "box.x".
QStringList Extra(const QJsonObject& object, const Keys& drawn, const QString& prefix) {
  QStringList extra;
  for (auto it = object.begin(); it != object.end(); ++it)
    if (!drawn.contains(it.key())) extra << prefix + it.key();
  SortCodeUnits(extra);
  return extra;
}

// Repeats are judged with the prefix on, so the same member name under two prefixes gives two
// entries.
void ExtraAlso(QStringList& list, const QJsonObject& object, const Keys& drawn, const QString& prefix) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (drawn.contains(it.key())) continue;
    const QString named = prefix + it.key();
    if (!list.contains(named)) list << named;
  }
  SortCodeUnits(list);
}

}  // namespace RecordFields
