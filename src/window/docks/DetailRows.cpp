#include "window/docks/DetailRows.h"

#include "common/Figures.h"

#include <QJsonArray>
#include <QTreeWidget>

QTreeWidgetItem* DetailRow(QTreeWidget* tree, const QString& label, const QString& value) {
  if (!tree) return nullptr;
  auto* row = new QTreeWidgetItem(QStringList{label, value});
  tree->addTopLevelItem(row);
  return row;
}

QString ShortDigest(const QString& digest) {
  return digest.left(16);
}

QString ThreeMmTrimmed(const QJsonArray& values) {
  return FigureJoined3(values.at(0).toDouble(), values.at(1).toDouble(), values.at(2).toDouble(),
                       QStringLiteral(", "), QStringLiteral("mm"), 2, Figures::Zeros::Trim);
}
