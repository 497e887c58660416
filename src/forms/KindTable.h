#pragma once

#include "partfacts/KindFormPlace.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

// What one field of a kind holds. The engine's words and the words shown are two
// vocabularies: "whole" is Whole, shown "whole number".
enum class FieldHolds : int {
  Boolean = 0,
  Number = 1,
  Whole = 2,
  Triple = 3,
  Pair = 4,
  Outline = 5,
  Names = 6,
  Shape = 7,
  Text = 8,
  Plane = 9,
  Kind = 10,  // no engine word gives it
  Unknown = 11,
};

// One field of a kind as the engine described it.
struct KindField {
  QString name;
  FieldHolds holds = FieldHolds::Unknown;
  QStringList choices;
  QString rangeText;  // made once when the field is taken
  bool required = false;
  QList<double> low;
  QList<double> high;
  QStringList units;       // one per component, or one for all
  QString requiredUnless;  // kept as read; no rule is drawn from it
  QStringList notWith;     // kept as read; no rule is drawn from it
};

// One kind of the catalogue with its fields in the engine's order.
struct KindOfSeam {
  QString name;
  QList<KindField> fields;

  // The first field of that exact name, or null; points into fields.
  const KindField* Field(const QString& fieldName) const;
  // The names of the fields that hold a shape, in field order.
  QStringList ShapeFields() const;
};

// One size of the hole table; a drill the table does not give is -1.
struct HoleDrill {
  QString size;
  double clearanceMm = -1;
  double tapMm = -1;
};

// The window's one copy of what the engine can build, read from "cad kinds" at most
// once per run (a failed read is tried again on the next Read). Only the catalogue
// writes its members; the forms read them directly.
class KindTable : public QObject {
  Q_OBJECT

 public:
  enum Stage { NotRead = 0, Reading = 1, Ready = 2, Failed = 3 };

  explicit KindTable(QObject* parent = nullptr);
  ~KindTable() override;

  static KindTable& Shared();

  void Read();
  bool WaitRead(int limitMs);
  bool Take(const QJsonObject& answer, QString& why);
  QString Progress() const;
  const KindOfSeam* Of(const QString& kind) const;
  QStringList Choices(const QString& field) const;
  double Drill(const QString& size, const QString& use) const;

  static FieldHolds HoldsOf(const QString& word);
  static QString HoldsWord(FieldHolds holds);
  static QString RangeText(const KindField& field);

  Stage stage = NotRead;
  QString failure;
  qint64 tookMs = -1;
  int readNumber = 0;
  QStringList names;
  QMap<QString, KindOfSeam> kinds;
  QStringList faceRoles;
  QStringList threadSizes;
  QStringList sketchPlanes;
  QList<HoleDrill> drills;
  QHash<QString, QStringList> textChoices;
  QHash<QString, QString> choiceHints;
  QSet<QString> requiredChoices;

 signals:
  void Changed();
};

// Empty when a form in that setting can make the kind, else the one sentence why.
QString WhyKindNotHere(const KindOfSeam& kind, KindFormPlace::Mode mode);

// The shared catalogue's kinds that a form in that setting can make, in the
// catalogue's order. Starts no read and waits for none.
QStringList KindsFor(KindFormPlace::Mode mode);
