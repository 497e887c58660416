/*
 * Reads the text of form rows into numbers, points and outlines, and turns starting texts into
 * what a row shows and back. Reading is layered: OutlineFromCorners calls PointsFrom, which splits
 * on semicolons and hands each piece to NumbersFrom, which splits on commas and hands each figure
 * to FigureFrom. A refusal at the bottom climbs back as false with its sentence in why.
 * StartWithUnit and StartUnlessEdited are a pair and need the same start and units, since the
 * second matches pieces by position.
 */
#include "forms/TypedValues.h"

#include "common/Figures.h"
#include "common/FiguresTyped.h"

#include <QHash>
#include <QJsonObject>
#include <QRegularExpression>

bool FigureFrom(const QString& text, const QString& fieldUnit, double& value, QString& why) {
  // A figure is read as every box that takes one reads it: a bare number in the unit the
  // row shows, a typed unit of the field's kind converted, any other kind refused.
  return Figures::ReadTyped(text, fieldUnit, Figures::Now().system, value, why);
}

bool MillimetreFigureFrom(const QString& text, double& value, QString& why) {
  why.clear();
  const QString trimmed = text.trimmed();
  // The reader's sentence is held apart from why, because it is passed on only when the text
  // splits into a figure with a unit word. Otherwise why stays empty and the caller words the
  // refusal.
  QString refused;
  if (Figures::ReadTyped(trimmed, QStringLiteral("mm"), Figures::System::Millimetres, value, refused))
    return true;
  Figures::TypedFigure typed;
  if (Figures::SplitTyped(trimmed, typed) && !typed.unit.isEmpty()) why = refused;
  return false;
}

bool NumbersFrom(const QString& text, int count, QList<double>& numbers, QString& why,
                 const QStringList& units) {
  numbers.clear();
  // Empty pieces are dropped, so "1,,2" counts as two numbers, but a piece of blanks is kept and
  // goes to FigureFrom.
  const QStringList pieces = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
  for (qsizetype k = 0; k < pieces.size(); ++k) {
    // With units {"mm", "deg"} a third piece is read in mm. An empty list gives an empty unit
    // rather than an index out of range.
    const QString unit = k < units.size() ? units[k] : units.value(0);
    double value = 0;
    if (!FigureFrom(pieces[k], unit, value, why)) return false;
    numbers.append(value);
  }
  // The count is checked after every piece has been read, so a bad figure is reported before a
  // wrong count. With count below 1 even an empty text succeeds, with no numbers.
  if (count < 1 || numbers.size() == count) return true;
  why = QStringLiteral("takes %1 number%2 separated by commas, and \"%3\" has %4")
            .arg(QString::number(count), count == 1 ? QString() : QStringLiteral("s"), text.trimmed().left(40),
                 QString::number(numbers.size()));
  return false;
}

bool PointsFrom(const QString& text, int count, QJsonArray& points, QString& why) {
  points = QJsonArray();
  for (const QString& piece : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    QList<double> numbers;
    // For count 2, "10, 20; 30" is refused at its second piece, and points then still holds the
    // first point.
    if (!NumbersFrom(piece, count, numbers, why, {})) return false;
    QJsonArray point;
    for (double number : numbers) point.append(number);
    points.append(point);
  }
  if (points.isEmpty()) {
    why = QStringLiteral("has no points in it");
    return false;
  }
  return true;
}

bool OutlineFromCorners(const QString& text, QJsonArray& outline, QString& why) {
  outline = QJsonArray();
  // Corners are gathered in a local array, so a refusal halfway leaves outline empty.
  QJsonArray corners;
  if (!PointsFrom(text, 2, corners, why)) return false;
  if (corners.size() < 3) {
    why = QStringLiteral("an outline closes on 3 corners or more, and this has %1").arg(corners.size());
    return false;
  }
  // The remainder closes the loop: with 3 corners the segment from corner 2 ends at corner 0.
  for (qsizetype i = 0; i < corners.size(); ++i) {
    outline.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("line")},
                               {QStringLiteral("fromMm"), corners.at(i)},
                               {QStringLiteral("toMm"), corners.at((i + 1) % corners.size())}});
  }
  return true;
}

namespace {

// The pieces of a starting text, each with its unit word: units[k], else units[0].
QString TypedStartUnit(const QStringList& units, qsizetype k) {
  return k < units.size() ? units[k] : units.value(0);
}

}  // namespace

QString StartWithUnit(const QString& start, const QStringList& units) {
  if (start.isEmpty() || units.isEmpty()) return start;
  // Converting 0 mm only asks which unit and how many extra places the preferred system uses; the
  // value is ignored.
  const Figures::Converted shape = Figures::InSystem(0, QStringLiteral("mm"), Figures::Now().system);
  if (shape.unit == QLatin1String("mm")) return start;
  // Empty pieces are kept here, so that each shown piece has the same index as its starting piece
  // when StartUnlessEdited compares them.
  QStringList pieces = start.split(QLatin1Char(','));
  for (qsizetype k = 0; k < pieces.size(); ++k) {
    const QString piece = pieces[k].trimmed();
    bool number = false;
    const double mm = piece.toDouble(&number);
    // Rounded for people to a place fewer than Properties shows a length: a start is a
    // round figure in millimetres, and 80 mm reads 3.15 in, not 3.1496. The exact start
    // stays behind it.
    pieces[k] = TypedStartUnit(units, k) == QLatin1String("mm") && number
                    ? Figures::Places(Figures::InSystem(mm, QStringLiteral("mm"), Figures::Now().system).value,
                                      1 + shape.extraPlaces, Figures::Zeros::Trim)
                    : piece;
  }
  return pieces.join(QStringLiteral(", "));
}

QString StartUnlessEdited(const QString& typed, const QString& shown, const QString& start,
                          const QStringList& units) {
  if (shown == start) return typed;
  const QStringList startPieces = start.split(QLatin1Char(','));
  const QStringList shownPieces = shown.split(QLatin1Char(','));
  QStringList pieces = typed.split(QLatin1Char(','));
  // Once a comma has been added or removed, positions no longer tell which piece is which, so the
  // typed text stands as it is.
  if (pieces.size() != shownPieces.size() || startPieces.size() != shownPieces.size()) return typed;
  bool any = false;
  for (qsizetype k = 0; k < pieces.size(); ++k) {
    // Text is compared, not value: 3.150 typed over 3.15 counts as an edit. In inches, start "80,
    // 10" in mm shows as "3.15, 0.39"; typing "3.15, 0.5" gives "80 mm, 0.5".
    if (pieces[k].trimmed() != shownPieces[k].trimmed()) continue;
    const QString exact = startPieces[k].trimmed();
    bool number = false;
    exact.toDouble(&number);
    // The exact millimetres, with their unit, read the same whatever unit is preferred.
    pieces[k] = number && TypedStartUnit(units, k) == QLatin1String("mm") ? exact + QStringLiteral(" mm") : exact;
    any = true;
  }
  return any ? pieces.join(QStringLiteral(", ")) : typed;
}

QString ResolvedBeside(const QString& text, const QJsonArray& parameters) {
  const QString typed = text.trimmed();
  if (!typed.startsWith(QLatin1Char('$'))) return {};
  const QString name = typed.mid(1).trimmed();
  // The parameters are searched before the name's form is tested, so a parameter with an unusual
  // name is still found. Case matters, and the first match wins.
  for (const QJsonValue& element : parameters) {
    const QJsonObject parameter = element.toObject();
    if (parameter.value(QStringLiteral("name")).toString() != name) continue;
    const QString unit = parameter.value(QStringLiteral("unit")).toString();
    return QStringLiteral("= %1%2").arg(
        Figures::TrimZeros(Figures::Number(parameter.value(QStringLiteral("value")).toDouble(0), 6)),
        unit.isEmpty() ? QString() : QLatin1Char(' ') + unit);
  }
  static const QRegularExpression plainName(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
  // A plain name that matched nothing is reported as missing, while a text such as "$a + b" is
  // left as an expression.
  if (plainName.match(name).hasMatch()) return QStringLiteral("no parameter named %1").arg(name);
  return QStringLiteral("an expression; the engine resolves it on Apply");
}
