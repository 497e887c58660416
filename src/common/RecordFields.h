#pragma once

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <initializer_list>

// The field readers every record reader of the window stands on.
//
// How a record reader is written (one shape for all of them):
//
//   bool ReadXRecord(const QJsonObject& json, XRecord& record, QString& why) {
//     record = XRecord();                                  // 1. nothing of an earlier read survives
//     if (!Sidecar::KindAndProtocol(json, "x", why))       // 2. sidecars only
//       return false;
//     if (!json.contains(QLatin1String("solids"))) {       // 3. what the writer always writes,
//       why = "...names solids and the module that writes it...";  //    in a fixed order
//       return false;
//     }
//     record.solids = RecordFields::Int(json, "solids");   // 4. absent/null/wrong type → default;
//     record.boxTold = RecordFields::Vec3(json, "sizeMm", record.sizeMm);  // Maybe/Vec forms tell
//     static const RecordFields::Keys drawn{"kind", "protocol", "solids", "sizeMm"};
//     record.unshown = RecordFields::Extra(json, drawn);   // 5. members not drawn are listed,
//     return true;                                         //    never dropped
//   }                                                      // 6. why is written on refusal only
//
// Members are looked up by exact, case-sensitive name. Key sets are function-local
// statics, so they are built once and their first use from two threads is safe.
namespace RecordFields {

// Shown in place of a value that a record does not hold; never 0.
extern const QString kNone;

using Keys = QSet<QString>;

QString Text(const QJsonObject& object, const char* name);
bool MaybeText(const QJsonObject& object, const char* name, QString& out);

double Num(const QJsonObject& object, const char* name);
bool MaybeNumber(const QJsonObject& object, const char* name, double& out);

// A whole number within the signed 32-bit range, else 0 (2.5, 3e9 and NaN give 0).
int Int(const QJsonObject& object, const char* name);
// True for any JSON number; out is its value when it is a whole 32-bit number, else 0.
bool MaybeInt(const QJsonObject& object, const char* name, int& out);

// Only the JSON literal true is true.
bool Bool(const QJsonObject& object, const char* name);
bool MaybeBool(const QJsonObject& object, const char* name, bool& out);

// Exactly three (two) numbers; otherwise false and out untouched.
bool Vec3(const QJsonObject& object, const char* name, std::array<double, 3>& out);
bool Vec2(const QJsonObject& object, const char* name, std::array<double, 2>& out);

// The string elements of an array member, in order; other elements are skipped.
QStringList Sentences(const QJsonObject& object, const char* name);

// The names among `names` that the object does not hold, in the order given; for
// readers that test a list of always-written members together and name every one
// missing (joined by ", ") in their refusal.
QStringList Absent(const QJsonObject& object, std::initializer_list<const char*> names);

// prefix + name for each member not in drawn, sorted by UTF-16 code units.
QStringList Extra(const QJsonObject& object, const Keys& drawn, const QString& prefix = QString());
// The same, added to list without repeats; the whole list is sorted again.
void ExtraAlso(QStringList& list, const QJsonObject& object, const Keys& drawn,
               const QString& prefix = QString());

// True when d is a whole number that an int holds; out is then d.
bool WholeInt(double d, int& out);

}  // namespace RecordFields
