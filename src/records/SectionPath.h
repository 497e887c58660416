#pragma once

// The kernel's section outline as drawing loops. It reads text from a file beside a
// record, so it holds no widget code and is fuzzed on its own.

#include <QList>
#include <QPolygonF>
#include <QString>

// The loops of an SVG path written in spaced upper-case M, L and Z tokens. Anything
// else fails the whole path: an empty list and one sentence in error.
QList<QPolygonF> ParseSectionPath(const QString& path, QString& error);
