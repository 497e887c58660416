#pragma once

// Services several record readers share: the record's own edges between the files the
// engine read and wrote ("relations"), a list of figures written as one cell in the
// person's unit system, and the one set of members of a kernel "measured" block that
// the part readers draw.

#include "common/Figures.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// One edge as the engine wrote it; a member that is absent or not a string is empty.
struct RecordRelation {
  QString from;
  QString kind;  // the engine's own word, unchanged
  QString to;
};

// The drawn members of one relation element: "from", "kind", "to".
const QSet<QString>& RecordRelationKeys();

// Appends the relations of the array member to relations (it does not clear it) and
// returns the members of its elements that are not drawn, each once as
// "relations[]." + key, sorted. The caller sorts again after merging them into its own
// list. Never refuses: whether a record needs relations is the reader's call.
QStringList ReadRecordRelations(const QJsonObject& record, const char* member, QList<RecordRelation>& relations);

// The values in the person's unit system, joined by separator and followed once by the
// shown unit. unit is the millimetre-based unit the values are held in; places are the
// decimals wanted in that unit (the preferred decimals replace them when set). A value
// that is not finite shows as "-" in its place; an empty list gives the unit part alone.
QString FigureList(const QList<double>& values, const QString& separator, const QString& unit, int places,
                   Figures::Zeros zeros);

// The members of a kernel "measured" block that the part readers draw: "engine",
// "solids", "closed", "volumeMm3", "areaMm2", "sizeMm", "centreOfMassMm".
const QSet<QString>& KernelMeasuredKeys();
