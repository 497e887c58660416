#include "project/OutlinerPanel.h"

#include "commands/ToolGlyphs.h"
#include "common/RecordFields.h"
#include "project/RowLook.h"
#include "project/SpecNames.h"

#include <QHash>

namespace {

QJsonObject NodeOfAddress(const QJsonObject& spec, const QString& address) {
  QJsonObject node = spec;
  for (const QString& part : address.split(u'.', Qt::SkipEmptyParts)) node = node.value(part).toObject();
  return node;
}

// One counter table for the whole walk: nouns are counted across every level.
QList<ModelRow> Name(const QList<ModelRow>& rows, const QJsonObject& spec, QHash<QString, int>& counts) {
  QList<ModelRow> named;
  for (const ModelRow& original : rows) {
    ModelRow row = original;
    row.children = Name(original.children, spec, counts);
    if (row.kind == QLatin1String("solid")) {
      const QJsonObject node = NodeOfAddress(spec, row.address);
      const QString kind = RecordFields::Text(node, "kind");
      if (kind == QLatin1String("pad") && node.value(QLatin1String("sketch")).isObject()) {
        ModelRow sketch;
        sketch.kind = QStringLiteral("sketchref");
        sketch.name = QStringLiteral("Sketch%1").arg(++counts[QStringLiteral("Sketch")]);
        sketch.address = row.address + QStringLiteral(".sketch");
        sketch.note =
            QStringLiteral("The profile %1 extrudes.")
                .arg(QStringLiteral("Extrude%1").arg(counts.value(QStringLiteral("Extrude"), 0) + 1));
        named.append(sketch);
      }
      const QString noun = SolidNoun(kind);
      if (!noun.isEmpty()) {
        const int count = ++counts[noun];
        const QString old = row.name;
        row.name = noun + QString::number(count);
        row.note = row.note.isEmpty() ? old : old + u'\n' + row.note;
      }
    }
    named.append(row);
  }
  return named;
}

}  // namespace

QList<ModelRow> OutlinerPanel::TimelineNamed(const QList<ModelRow>& rows, const QJsonObject& spec) {
  QHash<QString, int> counts;
  return Name(rows, spec, counts);
}

QIcon OutlinerPanel::KindGlyph(const QString& kind, int size) {
  const QPainterPath path = RowDrawing(kind.toLower());
  if (!path.isEmpty()) return ToolGlyphs::IconOf(path, QPainterPath(), size);
  return ToolGlyphs::Icon(QStringLiteral("Body"), size);
}

QIcon OutlinerPanel::EyeIcon(bool shown) {
  QPainterPath path;
  path.moveTo(2, 10);
  path.quadTo(10, 1, 18, 10);
  path.quadTo(10, 19, 2, 10);
  path.addEllipse(QRectF(7.5, 7.5, 5, 5));
  if (!shown) {
    path.moveTo(3, 17);
    path.lineTo(17, 3);
  }
  return ToolGlyphs::IconOf(path, QPainterPath(), 16);
}
