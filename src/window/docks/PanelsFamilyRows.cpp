// The Properties rows the fillers share, and the handlers of the body rows' controls.

#include "window/docks/PanelsFamily.h"

#include "window/part/ColoursFamily.h"
#include "window/docks/PanelsContext.h"

#include "common/Figures.h"
#include "viewport/ViewportWidget.h"
#include "partfacts/PropertyLabels.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTreeWidget>

// Building the item with the tree as parent appends it and gives the tree ownership, so callers
// must not delete it. The result is null when there is no Properties tree, so check it before use.
QTreeWidgetItem* PanelsFamily::HandDetailRow(const QString& label, const QString& value) {
  QTreeWidget* tree = window.PropertiesTree();
  if (!tree) return nullptr;
  auto* row = new QTreeWidgetItem(tree, {MeasuredLabel(label), value});
  row->setToolTip(1, value);
  return row;
}

// Expects three numbers in order; an entry that is absent or not a number reads as 0, so an empty
// array gives the lengths 0, 0, 0.
QString PanelsFamily::ThreeMmTrimmed(const QJsonArray& three) {
  return FigureLengths3(three.at(0).toDouble(), three.at(1).toDouble(), three.at(2).toDouble(),
                        QStringLiteral(", "));
}

// A negative round trip means no timing and gives "N/A". Otherwise the answer's own "ms" is added
// when it is a number: 12.3 with an "ms" of 4.5 reads "12.3 ms round trip (kernel 4.500 ms)".
void PanelsFamily::HandTimingRow(const QString& label, double roundTripMs, const QJsonObject& answer) {
  QString value;
  if (roundTripMs < 0) {
    value = QStringLiteral("N/A");
  } else if (answer.value(QLatin1String("ms")).isDouble()) {
    value = QStringLiteral("%1 ms round trip (kernel %2 ms)")
                .arg(Figures::Places(roundTripMs, 1, Figures::Zeros::Keep),
                     Figures::Places(answer.value(QLatin1String("ms")).toDouble(), 3, Figures::Zeros::Keep));
  } else {
    value = QStringLiteral("%1 ms round trip").arg(Figures::Places(roundTripMs, 1, Figures::Zeros::Keep));
  }
  HandDetailRow(label, value);
}

QTreeWidgetItem* PanelsFamily::ProjectRow(const QString& label, const QString& value) {
  QTreeWidget* tree = window.PropertiesTree();
  if (!tree) return nullptr;
  QString shown = label;
  // Raises only the first letter, so "written at" shows as "Written at"; an empty label has no
  // first character to index and is left alone.
  if (!shown.isEmpty()) shown[0] = shown.at(0).toUpper();
  auto* row = new QTreeWidgetItem(tree, {shown, value});
  row->setToolTip(1, value);
  return row;
}

void PanelsFamily::OnBodyMaterialChosen(const QString& data) {
  // Choosing the material the spec already names ends here, so it makes no edit of the part.
  if (data.isEmpty() || data == window.PartSpec().value(QLatin1String("material")).toString()) return;
  QString why;
  if (!window.SetPartField(QStringLiteral("material"), data, why)) window.SayEngine(why, true);
}

// An empty choice is passed on too, unlike in the material handler.
void PanelsFamily::OnBodyAppearanceChosen(const QString& data) {
  QString why;
  if (!window.colours().ColourSelection(data, why)) window.SayEngine(why, true);
}

void PanelsFamily::OnBodyVisibleToggled(bool checked) {
  if (ViewportWidget* viewport = window.Viewport()) {
    // Goes through every part the viewport holds, not just a selected one, so the single box shows
    // or hides them all.
    for (int i = 0; i < int(viewport->Parts().size()); ++i) viewport->SetPartHidden(i, !checked);
  }
  window.RefreshEyesNow();
}
