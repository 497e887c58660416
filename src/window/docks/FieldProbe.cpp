/*
 * Turns the vertex under the pointer into display text. ReadProbe builds a fresh reading, passing
 * its figure through ProbeWithSafety; MarkProbeOutOfDate then edits such a reading in place. No
 * state is kept between calls, and an empty sentence is what marks a reading as off the field.
 */
#include "window/docks/FieldProbe.h"

#include "common/FigurePoint.h"
#include "common/Figures.h"
#include "common/RecordFields.h"
#include "records/StudySentences.h"

QString ProbeWithSafety(const QString& text, const QString& column, double value, double yield) {
  // The value test also keeps zero out of the division: yield 250 over value 50 gives 5.
  if (yield > 0 && column == QLatin1String("vonMisesMPa") && value > 0) {
    return QStringLiteral("%1, factor of safety %2").arg(text, StudyFactorSaid(yield / value));
  }
  return text;
}

ProbeReading ReadProbe(bool over, int vertex, const FieldRecord& field, int column, double yield) {
  ProbeReading reading;
  if (!over) return reading;
  reading.node = QString::number(vertex);
  const FieldColumn* shown = column >= 0 && column < field.columns.size() ? &field.columns.at(column) : nullptr;
  const bool hasValue = shown && vertex >= 0 && vertex < shown->values.size();
  const QString what = shown ? FieldDisplayName(shown->name) : QStringLiteral("Node %1").arg(vertex);
  QString said = shown ? QStringLiteral("%1 %2").arg(what, RecordFields::kNone) : what;
  bool safety = false;
  if (hasValue) {
    const double value = shown->values.at(vertex);
    // Written as the legend and the Results dock write the same field's values.
    reading.value = FieldValueFigure(*shown, value);
    const QString figure = QStringLiteral("%1 %2").arg(what, reading.value);
    said = ProbeWithSafety(figure, shown->name, value, yield);
    // The text differs only when a factor was added, which picks the comma below.
    safety = said != figure;
  }
  // Coordinates lie flat, three per vertex: vertex 4 reads indices 12 to 14, so needs 15 entries.
  // Widening before multiplying avoids int overflow.
  if (vertex >= 0 && qsizetype(3) * vertex + 2 < field.vertices.size()) {
    const qsizetype at = qsizetype(3) * vertex;
    reading.position = FigurePoint(field.vertices.at(at), field.vertices.at(at + 1), field.vertices.at(at + 2));
  }
  // After a factor of safety the place is set off as the factor is, so it reads as the
  // place of both.
  reading.sentence = QStringLiteral("%1%2at %3")
                         .arg(said, safety ? QStringLiteral(", ") : QStringLiteral(" "),
                              reading.position.isEmpty() ? RecordFields::kNone : reading.position);
  return reading;
}

void MarkProbeOutOfDate(ProbeReading& reading) {
  if (reading.sentence.isEmpty()) return;
  const QString mark = QStringLiteral(", out of date");
  reading.sentence += mark;
  // An empty value stays empty, so the mark never stands without a figure.
  if (!reading.value.isEmpty()) reading.value += mark;
}
