/*
 * Turns the nested "solid" object of a part spec into a flat list of timeline steps. HistoryOf
 * first walks the main chain and collects its addresses, then PartHistoryPostOrder recurses
 * through the operands and appends each step after what it is built on, and a last pass numbers
 * the steps. Both walks must spell addresses alike, as in "solid.of.a", because a step is on the
 * main line only when its address is in the collected set.
 */
#include "window/MainWindowPartHistory.h"

#include "commands/ToolGlyphs.h"
#include "project/OutlinerPanel.h"
#include "project/SpecNames.h"

#include <QHash>

namespace {

const char* const kPartHistoryOperands[] = {"of", "a", "b"};

void PartHistoryPostOrder(const QJsonObject& node, const QString& address, const QSet<QString>& chain,
                          QList<TimelineStep>& steps) {
  for (const char* member : kPartHistoryOperands) {
    const QJsonValue operand = node.value(QLatin1String(member));
    if (operand.isObject())
      PartHistoryPostOrder(operand.toObject(), address + QLatin1Char('.') + QLatin1String(member), chain, steps);
  }
  if (node.value(QStringLiteral("sketch")).isObject()) {
    TimelineStep sketch;
    sketch.address = address + QStringLiteral(".sketch");
    sketch.kind = QStringLiteral("sketch");
    sketch.icon = SketchStepGlyph();
    sketch.onMainLine = false;
    steps << sketch;
  }
  TimelineStep own;
  own.address = address;
  const QJsonValue kind = node.value(QStringLiteral("kind"));
  own.kind = kind.isString() ? kind.toString() : QString();
  own.label = SolidRowName(node);
  own.icon = OutlinerPanel::KindGlyph(own.kind, 20);
  own.onMainLine = chain.contains(address);
  steps << own;
}

}  // namespace

QIcon SketchStepGlyph() { return ToolGlyphs::Icon(OutlinerPanel::StripGlyph(QStringLiteral("sketch")), 20); }

QList<TimelineStep> HistoryOf(const QJsonObject& spec) {
  // The main chain: from the root down "of", else "a", to the first node with neither.
  QSet<QString> chain;
  QString address = QStringLiteral("solid");
  QJsonObject current = spec.value(QStringLiteral("solid")).toObject();
  while (!current.isEmpty()) {
    chain.insert(address);
    QString next;
    // "of" wins over "a", and "b" is never followed: a root with "a" and "b" puts "solid" and
    // "solid.a" on the main line and leaves "solid.b" off it.
    for (const char* member : {"of", "a"}) {
      if (current.value(QLatin1String(member)).isObject()) {
        next = QLatin1String(member);
        break;
      }
    }
    if (next.isEmpty()) break;
    address += QLatin1Char('.') + next;
    current = current.value(next).toObject();
  }

  QList<TimelineStep> steps;
  const QJsonValue solid = spec.value(QStringLiteral("solid"));
  if (solid.isObject()) PartHistoryPostOrder(solid.toObject(), QStringLiteral("solid"), chain, steps);

  QHash<QString, int> counts;
  for (TimelineStep& step : steps) {
    const QString noun = step.kind == QLatin1String("sketch") ? QStringLiteral("Sketch") : SolidNoun(step.kind);
    // The row name moves to the note before the label is overwritten. Counts run per noun in build
    // order, so two sketches become "Sketch1" and "Sketch2", and kinds that share a noun share one
    // count.
    step.note = step.label;
    const int count = ++counts[noun];
    step.label = noun + QString::number(count);
  }
  return steps;
}
