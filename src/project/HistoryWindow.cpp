#include "project/HistoryWindow.h"

#include "common/HandId.h"
#include "project/History.h"

#include <QColor>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QColor kHistoryGrey(138, 143, 152);

}  // namespace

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
