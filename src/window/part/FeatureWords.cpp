/*
 * Turns a spec address into a feature's name, and an address with a new value into a step title.
 * The title begins with that name, or with the part's name when the address leads to no node.
 */
#include "window/part/FeatureWords.h"

#include "common/Figures.h"
#include "common/MaterialsRecord.h"
#include "project/OutlinerPanel.h"
#include "project/SpecNames.h"
#include "partfacts/PartSession.h"
#include "partfacts/PropertyLabels.h"

QString FeatureNameAt(const QJsonObject& spec, const QString& address) {
  const QJsonObject node = NodeAt(spec, address);
  if (node.isEmpty()) return QString();
  const QString named = OutlinerPanel::TimelineNameAt(spec, address);
  return named.isEmpty() ? SolidRowName(node) : named;
}

QString FieldEditTitle(const QJsonObject& spec, const QString& address, const QString& value, const QString& partName) {
  // "a.b.heightMm" splits into the field "heightMm" and the node "a.b"; an address without a dot
  // leaves the node empty.
  const QString field = address.section(QLatin1Char('.'), -1);
  const QString nodeAddress = address.section(QLatin1Char('.'), 0, -2);
  const QJsonObject node = nodeAddress.isEmpty() ? QJsonObject() : NodeAt(spec, nodeAddress);
  const QString who = node.isEmpty() ? partName : FeatureNameAt(spec, nodeAddress);
  QString label = PropertyRowLabel(node.value(QLatin1String("kind")).toString(), field);
  // "Height, mm" becomes "Height", since the value brings its own unit.
  const qsizetype unitAt = label.lastIndexOf(QLatin1String(", "));
  if (unitAt > 0) label = label.left(unitAt);
  // "Height" reads "height" inside a sentence; "X Offset" keeps its capital.
  if (label.size() > 1 && label.at(0).isUpper() && label.at(1).isLower()) label[0] = label.at(0).toLower();
  const QString trimmed = value.trimmed();
  // An index is cut off, so "offsetMm[0]" still ends in "Mm" for the tests below.
  const QString name = field.section(QLatin1Char('['), 0, 0);
  bool plain = false;
  // Text that is no number stays as typed, without its outer spaces.
  const double number = trimmed.toDouble(&plain);
  QString shown = trimmed;
  if (plain && name.endsWith(QLatin1String("Mm")))
    shown = FigureTyped(number, QStringLiteral("mm"));
  else if (plain && name.endsWith(QLatin1String("Deg")))
    shown = FigureTyped(number, QStringLiteral("\u00B0"));
  // A card is named as the material lists name it, not by its file's key.
  else if (name == QLatin1String("material"))
    shown = MaterialCardShown(trimmed);
  return QStringLiteral("%1 %2 %3").arg(who, label, shown);
}
