#pragma once

// The model tree. These are its pure helpers, shared with the tool hub and the
// feature timeline: the timeline names of a part's rows, the glyph of a feature or
// body kind and the eye of the visibility column.

#include "project/ModelRows.h"

#include <QIcon>
#include <QJsonObject>
#include <QWidget>

class OutlinerPanel : public QWidget {
  Q_OBJECT

 public:
  // A copy of rows in which solid rows carry timeline names (Sketch1, Extrude1,
  // Fillet1) and a sketch row stands before every extrusion with its own sketch.
  static QList<ModelRow> TimelineNamed(const QList<ModelRow>& rows, const QJsonObject& spec);
  static QIcon KindGlyph(const QString& kind, int size);
  static QIcon EyeIcon(bool shown);
};
