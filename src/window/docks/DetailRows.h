#pragma once

// The plain rows of the Properties tree and the small texts the panel fillers share.

#include <QColor>
#include <QString>

class QJsonArray;
class QTreeWidget;
class QTreeWidgetItem;

// Colours of the Properties rows.
namespace DetailInk {
inline QColor Muted() { return QColor(138, 143, 152); }
inline QColor Light() { return QColor(192, 192, 192); }
inline QColor Heading() { return QColor(200, 200, 200); }
inline QColor Red() { return QColor(239, 53, 53); }
}  // namespace DetailInk

// Appends a top-level row with label and value and nothing else; returns it.
QTreeWidgetItem* DetailRow(QTreeWidget* tree, const QString& label, const QString& value);

// The first 16 characters of a digest, or the whole of a shorter one; the dash for none.
QString ShortDigest(const QString& digest);

// Elements 0, 1 and 2 (a missing one reads as 0) as millimetres joined by ", ", two
// places with trailing zeros trimmed, the unit once at the end.
QString ThreeMmTrimmed(const QJsonArray& values);
