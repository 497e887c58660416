#pragma once

// Readers of what a person typed into a kind form's rows, into the units the engine's
// spec takes: lengths in millimetres, angles in degrees. A bare number in a length
// field is in the window's preferred length unit. Refusals are one sentence without a
// subject; the row puts its label in front.

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

// One number with an optional unit of the field's kind behind it, in the field's unit
// ("mm", "deg", "N", ...; a word of no kind the window reads takes only itself or a bare
// number), read by the one reader of typed figures.
bool FigureFrom(const QString& text, const QString& fieldUnit, double& value, QString& why);

// One figure of a row whose caption keeps millimetres whatever the unit system (a point
// of an outline, a point of a curve): a bare number is in millimetres, a length typed
// with its unit is converted. False for a text that is no finite number, with why empty,
// and for a unit of another kind, with the reader's sentence in why.
bool MillimetreFigureFrom(const QString& text, double& value, QString& why);

// Numbers separated by commas, the k-th in units[k] (or units[0]); count < 1 takes
// any count. On a refusal numbers keeps what was read before it.
bool NumbersFrom(const QString& text, int count, QList<double>& numbers, QString& why,
                 const QStringList& units);

// Points separated by semicolons, each of count plain numbers taken as typed.
bool PointsFrom(const QString& text, int count, QJsonArray& points, QString& why);

// The corners "x, y; x, y; ..." of one closed outline as line segments
// {"kind": "line", "fromMm", "toMm"}, the last back to the first. Empty on a refusal.
bool OutlineFromCorners(const QString& text, QJsonArray& outline, QString& why);

// A row's starting text in millimetres as a person reads it: each number in millimetres
// converted to the preferred unit and rounded for people, as Properties rounds a length.
QString StartWithUnit(const QString& start, const QStringList& units);

// What a row reads: typed, with each comma piece still as the row showed it at the start
// (shown, made from start by StartWithUnit) put back as its exact starting value, so that
// a rounded figure left alone reads back as the millimetres it stands for.
QString StartUnlessEdited(const QString& typed, const QString& shown, const QString& start,
                          const QStringList& units);

// What a typed "$name" stands for among the part's parameters, shown beside the field;
// empty for a text that does not begin with "$".
QString ResolvedBeside(const QString& text, const QJsonArray& parameters);
