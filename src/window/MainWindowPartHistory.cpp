#include "window/MainWindowPartHistory.h"

#include "commands/ToolGlyphs.h"
#include "common/HandId.h"
#include "project/History.h"
#include "project/OutlinerPanel.h"
#include "project/SpecNames.h"
#include "window/MainWindow.h"

#include <QColor>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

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

const QColor kHistoryGrey(138, 143, 152);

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
    step.note = step.label;
    const int count = ++counts[noun];
    step.label = noun + QString::number(count);
  }
  return steps;
}

QJsonObject ReplacedAtPath(const QJsonObject& object, const QStringList& segments, int depth,
                           const QJsonObject& replacement) {
  QJsonObject copy = object;
  if (depth < 0 || depth >= segments.size()) return copy;
  const QString& key = segments.at(depth);
  if (depth == segments.size() - 1) {
    copy.insert(key, replacement);
    return copy;
  }
  copy.insert(key, ReplacedAtPath(copy.value(key).toObject(), segments, depth + 1, replacement));
  return copy;
}

QWidget* ShowHistoryWindow(QWidget* parent, History* history, const QString& by) {
  auto* window = new QWidget(parent, Qt::Window);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setObjectName(QStringLiteral("HistoryWindow"));
  window->setWindowTitle(QStringLiteral("Kesk  -  History"));
  window->resize(920, 460);
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(8);

  const int all = history ? int(history->acts.size()) : 0;
  const int undoable = history ? history->UndoableCount() : 0;
  auto* counts =
      new QLabel(QStringLiteral("Actions this session  %1        can be undone  %2").arg(all).arg(undoable), window);
  counts->setObjectName(QStringLiteral("HistoryCounts"));
  counts->setWordWrap(true);
  counts->setTextFormat(Qt::PlainText);
  counts->setToolTip(QStringLiteral("Undo takes back this window's own state only"));
  counts->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(200, 200, 200).name()));
  layout->addWidget(counts);

  auto* list = new QTreeWidget(window);
  list->setObjectName(QStringLiteral("HistoryList"));
  HandId(list, QStringLiteral("history.rows"));
  list->setHeaderLabels({QStringLiteral("Action"), QStringLiteral("Time"), QStringLiteral("By"), QStringLiteral("Undo")});
  list->setAlternatingRowColors(true);
  list->setRootIsDecorated(false);
  layout->addWidget(list, 1);

  if (history) {
    for (qsizetype i = history->acts.size() - 1; i >= 0; --i) {
      const History::Act& act = history->acts.at(i);
      if (!by.isEmpty() && act.by != by) continue;
      auto* row = new QTreeWidgetItem(list);
      row->setText(0, act.title.isEmpty() ? act.detail : act.title);
      row->setToolTip(0, act.detail);
      row->setText(1, act.time.toString(QStringLiteral("HH:mm:ss")));
      const bool model = act.by == QLatin1String("model");
      row->setText(2, model ? QStringLiteral("Assist") : QStringLiteral("You"));
      if (model) row->setForeground(2, QColor(0, 112, 224));
      if (act.undone) {
        row->setText(3, QStringLiteral("Undone"));
        row->setForeground(3, kHistoryGrey);
      } else if (act.undoable) {
        row->setText(3, QStringLiteral("Yes"));
      } else {
        row->setText(3, QStringLiteral("No"));
        row->setToolTip(3, act.whyNot);
        row->setForeground(3, kHistoryGrey);
      }
    }
  }
  if (list->topLevelItemCount() == 0) {
    auto* none = new QTreeWidgetItem(list);
    none->setText(0, QStringLiteral("No actions yet."));
    none->setForeground(0, kHistoryGrey);
  }
  list->header()->setStretchLastSection(false);
  list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int column = 1; column < 4; ++column) list->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);

  window->show();
  return window;
}

void MainWindow::ShowHistoryWindow() { ::ShowHistoryWindow(this, history, QString()); }
