#include "window/docks/DetailRows.h"

#include "common/Figures.h"
#include "common/RecordFields.h"

#include <QJsonArray>
#include <QTreeWidget>

QTreeWidgetItem* DetailRow(QTreeWidget* tree, const QString& label, const QString& value) {
  if (!tree) return nullptr;
  auto* row = new QTreeWidgetItem(QStringList{label, value});
  tree->addTopLevelItem(row);
  return row;
}

QString ShortDigest(const QString& digest) {
  // A digest not given is not known: a blank cell would read as a row left out.
  return digest.isEmpty() ? RecordFields::kNone : digest.left(16);
}

QString ThreeMmTrimmed(const QJsonArray& values) {
  return FigureLengths3(values.at(0).toDouble(), values.at(1).toDouble(), values.at(2).toDouble(),
                        QStringLiteral(", "));
}
