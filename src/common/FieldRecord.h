#pragma once

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// One result column of a field sidecar: exactly one value per vertex.
struct FieldColumn {
  QString name;
  QString unit;
  bool hasCase = false;
  QString caseName;
  double min = 0;
  double max = 0;
  double mean = 0;
  QList<double> values;
  QStringList unshown;
};

// A study's nodal field as the engine's meshing module writes it beside the study
// record: a triangle mesh in millimetres and its result columns.
struct FieldRecord {
  QList<float> vertices;
  QList<qint32> triangles;
  QList<FieldColumn> columns;
  QString sourceRecord;
  bool solverNamed = false;
  QString solver;
  qint32 meshNodes = 0;
  qint32 meshElements = 0;
  qint32 meshOrder = 0;
  QStringList unshown;
  QStringList unshownInside;
  bool read = false;

  // The first column called exactly name, or -1.
  int ColumnNamed(const QString& name) const;
};

bool ReadFieldRecord(const QJsonObject& object, FieldRecord& record, QString& why);
bool ReadFieldRecordFile(const QString& path, FieldRecord& record, QString& why);

// Shown names, legends and colour scales of field columns.

namespace Style {

// The two colour scales of a field; the view look names them "engineering" and "warm".
enum FieldScale { Engineering = 0, Warm = 1 };

// The five stops, at the fractions 0, 0.25, 0.5, 0.75 and 1 (index held within 0 to 4).
QColor FieldScaleStop(int stop);  // Engineering: blue, cyan, green, yellow, red
QColor FieldRampStop(int stop);   // Warm: violet to yellow, readable in greyscale

// The colour at a fraction on a scale; invalid for a fraction that is not a number.
QColor FieldColourAt(double fraction, FieldScale scale);

}  // namespace Style

// "stress", "displacement", "strain", "temperature" or empty, from a column's name.
QString FieldKindOf(const QString& name);
// The scale the view look gives the column's kind; Warm for a column of no kind.
Style::FieldScale FieldScaleOf(const FieldColumn& column);
// Where value lies between the column's min and max, from 0 to 1.
double FieldFraction(const FieldColumn& column, double value);
QColor FieldColourOf(const FieldColumn& column, double value);
// The indexes of the first smallest and first largest value; -1 without values.
void FieldExtremes(const FieldColumn& column, int& lowest, int& highest);
// The displacement component columns (X, Y, Z) of the given column's load case.
bool FieldComponents(const FieldRecord& record, int column, int* components, QString& why);
QString FieldWhyNoComponents();
QString FieldWhyNotDeformed(const FieldRecord& record);
QString FieldDisplayName(const QString& name);
QString FieldDisplayTitle(const FieldColumn& column);
// A value of the column as every line that shows it writes it: the legend, the sheet's row,
// the figures at the smallest and largest value and the probe. Four significant figures
// in the person's units, whole digits past them written as zeros and small ones in plain
// decimals (or the fixed places chosen); a factor of safety to the three figures a factor
// reads to everywhere, 2.00 and 51.3.
QString FieldValueFigure(const FieldColumn& column, double value);
QString FieldProbeText(const FieldColumn& column, int vertex);
QString FieldRowText(const FieldColumn& column);
// field, unit, six scale lines from max down to min, mean; tab-separated.
QStringList FieldLegendLines(const FieldColumn& column);
// The six figures beside the legend's bar, from max down to min, with their unit. The four
// between share one number of decimals, so that they read as one scale: as many as the
// largest of them takes at the figures every value is written to, or more where the step
// between two of them would not show at two figures. The two ends are the max and min as
// FieldValueFigure writes them, the figures on the part beside them. The fixed places
// chosen win over all.
QStringList FieldScaleTicks(const FieldColumn& column);
QString FieldNumber(double value);
