#include "window/docks/FieldProbe.h"

#include "common/Figures.h"

QString ProbeWithSafety(const QString& text, const QString& column, double value, double yield) {
  if (yield > 0 && column == QLatin1String("vonMisesMPa") && value > 0) {
    return QStringLiteral("%1  factor of safety %2").arg(text, Figures::Number(yield / value, 3));
  }
  return text;
}

namespace {

// The number of a figure without its unit ("12.5 mm" gives "12.5").
QString NumberPart(const QString& figure) {
  const qsizetype blank = figure.indexOf(QLatin1Char(' '));
  return blank < 0 ? figure : figure.left(blank);
}

}  // namespace

ProbeReading ReadProbe(bool over, int vertex, const QString& sentence, const FieldRecord& field, int column,
                       double yield) {
  ProbeReading reading;
  if (!over) return reading;
  reading.sentence = sentence;
  reading.node = QString::number(vertex);
  const FieldColumn* shown = column >= 0 && column < field.columns.size() ? &field.columns.at(column) : nullptr;
  const bool hasValue = shown && vertex >= 0 && vertex < shown->values.size();
  if (hasValue) {
    const double value = shown->values.at(vertex);
    reading.sentence = ProbeWithSafety(sentence, shown->name, value, yield);
    reading.value = Figure(value, shown->unit, 4);
  }
  if (vertex >= 0 && qsizetype(3) * vertex + 2 < field.vertices.size()) {
    const qsizetype at = qsizetype(3) * vertex;
    reading.position = QStringLiteral("%1, %2, %3")
                           .arg(NumberPart(Figure(field.vertices.at(at), QStringLiteral("mm"), 4)),
                                NumberPart(Figure(field.vertices.at(at + 1), QStringLiteral("mm"), 4)),
                                Figure(field.vertices.at(at + 2), QStringLiteral("mm"), 4));
  }
  return reading;
}
