/*
 * Gathers small helpers for record readers: fixed key sets, the reading of relation edges and the
 * writing of several figures as one cell. The edge reader uses its key set to tell drawn members
 * from those it reports back. The cell writer takes unit system and decimals from the current
 * figure settings at each call.
 */
#include "records/RecordRelations.h"

#include "common/RecordFields.h"

#include <QJsonArray>
#include <QJsonValue>

const QSet<QString>& RecordRelationKeys() {
  // Built on the first call and kept until the program ends, so the returned reference may be
  // held.
  static const QSet<QString> keys{QStringLiteral("from"), QStringLiteral("kind"), QStringLiteral("to")};
  return keys;
}

const QSet<QString>& KernelMeasuredKeys() {
  static const QSet<QString> keys{QStringLiteral("engine"),  QStringLiteral("solids"), QStringLiteral("closed"),
                                  QStringLiteral("volumeMm3"), QStringLiteral("areaMm2"), QStringLiteral("sizeMm"),
                                  QStringLiteral("centreOfMassMm")};
  return keys;
}

QStringList ReadRecordRelations(const QJsonObject& record, const char* member, QList<RecordRelation>& relations) {
  QStringList unshown;
  const QJsonArray items = record.value(QLatin1String(member)).toArray();
  // Each element adds one edge; one that is not an object adds an edge of three empty texts. A
  // missing array adds none.
  for (const QJsonValue& item : items) {
    const QJsonObject element = item.toObject();
    relations.append(RecordRelation{RecordFields::Text(element, "from"), RecordFields::Text(element, "kind"),
                                    RecordFields::Text(element, "to")});
    RecordFields::ExtraAlso(unshown, element, RecordRelationKeys(), QStringLiteral("relations[]."));
  }
  return unshown;
}

QString FigureList(const QList<double>& values, const QString& separator, const QString& unit, int places,
                   Figures::Zeros zeros) {
  const Figures::Setting& now = Figures::Now();
  // Zero is converted only to learn the shown unit and its extra places, which also serves an
  // empty list.
  const Figures::Converted shape = Figures::InSystem(0, unit, now.system);
  const int p = now.decimals >= 0 ? now.decimals : places + shape.extraPlaces;
  QStringList texts;
  texts.reserve(values.size());
  // Converted into another system, a record's figure carries four significant figures,
  // as every record page reads one, not the record's places shifted along.
  const bool converted = now.decimals < 0 && shape.unit != unit;
  for (double value : values) {
    const double shown = Figures::InSystem(value, unit, now.system).value;
    // p counts only when the figure is not cut to four significant ones. Places handles trailing
    // zeros itself; Number is not given the choice, so the next line trims.
    const QString number = converted ? Figures::Number(shown, 4) : Figures::Places(shown, p, zeros);
    texts << (converted && zeros == Figures::Zeros::Trim ? Figures::TrimZeros(number) : number);
  }
  return Figures::Internal::Joined(texts.join(separator), Figures::DisplayUnit(shape.unit));
}
