#include "project/HistoryWindow.h"

#include "common/HandId.h"
#include "common/ScreenFit.h"
#include "project/History.h"

#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

const QColor kHistoryGrey(138, 143, 152);

// What the window lists, kept on the window itself so that a refill reads it again.
class HistoryWindowSource : public QObject {
 public:
  HistoryWindowSource(QWidget* window, History* history, QString by, std::function<QList<HistoryStepRow>()> steps,
                      std::function<bool(int)> shows)
      : QObject(window), history(history), by(std::move(by)), steps(std::move(steps)), shows(std::move(shows)) {
    setObjectName(QStringLiteral("HistoryWindowSource"));
  }
  QPointer<History> history;
  QString by;
  std::function<QList<HistoryStepRow>()> steps;
  std::function<bool(int)> shows;
};

// One row of the list, an act of the history or a step, before it is drawn.
struct HistoryWindowRow {
  QString title;
  QString tip;
  QDateTime time;
  bool model = false;
  enum class Undo { Yes, Undone, No } undo = Undo::Yes;
  QString whyNot;
};

void HistoryWindowFill(QWidget* window) {
  auto* source = window->findChild<HistoryWindowSource*>(QStringLiteral("HistoryWindowSource"),
                                                         Qt::FindDirectChildrenOnly);
  auto* counts = window->findChild<QLabel*>(QStringLiteral("HistoryCounts"));
  auto* list = window->findChild<QTreeWidget*>(QStringLiteral("HistoryList"));
  if (!source || !counts || !list) return;
  const History* history = source->history;

  QList<HistoryWindowRow> rows;
  // The acts of the document in front only: another tab's acts are its own to count.
  int all = 0;
  // What Undo can still take back: an act undone already, or recorded for good, is not.
  int undoable = 0;
  if (history) {
    for (qsizetype i = history->acts.size() - 1; i >= 0; --i) {
      const History::Act& act = history->acts.at(i);
      if (source->shows && !source->shows(int(i))) continue;
      // An act taken back whose redo a later act threw away is gone from the work:
      // neither Undo nor Redo reaches it again, and an Undone among the acts in force
      // reads as if it were still to be had.
      if (act.undone && !history->redoStack.contains(int(i))) continue;
      ++all;
      if (act.undoable && !act.undone) ++undoable;
      if (!source->by.isEmpty() && act.by != source->by) continue;
      HistoryWindowRow row;
      row.title = act.title.isEmpty() ? act.detail : act.title;
      row.tip = act.detail;
      row.time = act.time;
      row.model = act.by == QLatin1String("model");
      row.undo = act.undone ? HistoryWindowRow::Undo::Undone
                 : act.undoable ? HistoryWindowRow::Undo::Yes
                                : HistoryWindowRow::Undo::No;
      row.whyNot = act.whyNot;
      rows << row;
    }
  }
  const QList<HistoryStepRow> steps = source->steps ? source->steps() : QList<HistoryStepRow>();
  for (qsizetype i = steps.size() - 1; i >= 0; --i) {
    const HistoryStepRow& step = steps.at(i);
    ++all;
    if (!step.undone) ++undoable;
    if (!source->by.isEmpty() && step.by != source->by) continue;
    HistoryWindowRow row;
    row.title = step.title;
    row.time = step.time;
    row.model = step.by == QLatin1String("model");
    row.undo = step.undone ? HistoryWindowRow::Undo::Undone : HistoryWindowRow::Undo::Yes;
    rows << row;
  }
  // Newest first; of rows of one moment, the one made last first.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const HistoryWindowRow& a, const HistoryWindowRow& b) { return a.time > b.time; });

  counts->setText(QStringLiteral("Actions this session  %1        can be undone  %2").arg(all).arg(undoable));
  list->clear();
  for (const HistoryWindowRow& shown : std::as_const(rows)) {
    auto* row = new QTreeWidgetItem(list);
    row->setText(0, shown.title);
    row->setToolTip(0, shown.tip);
    row->setText(1, shown.time.toString(QStringLiteral("HH:mm:ss")));
    row->setText(2, shown.model ? QStringLiteral("Assist") : QStringLiteral("You"));
    if (shown.model) row->setForeground(2, QColor(0, 112, 224));
    if (shown.undo == HistoryWindowRow::Undo::Undone) {
      row->setText(3, QStringLiteral("Undone"));
      row->setForeground(3, kHistoryGrey);
    } else if (shown.undo == HistoryWindowRow::Undo::Yes) {
      row->setText(3, QStringLiteral("Yes"));
    } else {
      row->setText(3, QStringLiteral("No"));
      row->setToolTip(3, shown.whyNot);
      row->setForeground(3, kHistoryGrey);
    }
  }
  if (list->topLevelItemCount() == 0) {
    auto* none = new QTreeWidgetItem(list);
    none->setText(0, QStringLiteral("No actions yet."));
    none->setForeground(0, kHistoryGrey);
  }
}

}  // namespace

QWidget* ShowHistoryWindow(QWidget* parent, History* history, const QString& by,
                           std::function<QList<HistoryStepRow>()> steps, std::function<bool(int)> shows) {
  auto* window = new QWidget(parent, Qt::Window);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setObjectName(QStringLiteral("HistoryWindow"));
  window->setWindowTitle(QStringLiteral("Kesk  -  History"));
  window->resize(920, 460);
  new HistoryWindowSource(window, history, by, std::move(steps), std::move(shows));
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(8);

  auto* counts = new QLabel(window);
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

  // A window over the work needs a way out that every desktop has: its own Close, and
  // Escape.
  auto* closeRow = new QHBoxLayout;
  closeRow->addStretch(1);
  auto* close = new QPushButton(QStringLiteral("Close"), window);
  HandId(close, QStringLiteral("history.close"));
  close->setDefault(true);
  QObject::connect(close, &QPushButton::clicked, window, &QWidget::close);
  closeRow->addWidget(close);
  layout->addLayout(closeRow);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
  escape->setContext(Qt::WindowShortcut);
  QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);

  HistoryWindowFill(window);
  list->header()->setStretchLastSection(false);
  list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int column = 1; column < 4; ++column) list->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  // An act undone, redone or recorded while the window is open is listed as it now stands.
  if (history) QObject::connect(history, &History::Changed, window, [window] { HistoryWindowFill(window); });

  ScreenFit::CentreOverParent(window);
  window->show();
  return window;
}

void RefillHistoryWindow(QWidget* window) {
  if (window) HistoryWindowFill(window);
}
