#include "studies/StudyStepsView.h"

#include "common/HandId.h"

#include <QBrush>
#include <QColor>

namespace {
const QString kStepsResultsTitle = QStringLiteral("Results");
const QString kStepsOutOfDate = QStringLiteral("Results (out of date)");
}  // namespace

StudyStepsView::StudyStepsView(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("StudyStepsView"));
  HandId(this, QStringLiteral("study.steps"));
  setColumnCount(2);
  setHeaderHidden(true);
  setRootIsDecorated(true);
  connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item, int) {
    if (item && item->parent() == resultsRow) ChooseResult(item->text(0));
  });
}

void StudyStepsView::SetResults(const QStringList& lines) {
  results = lines;
  delete resultsRow;
  resultsRow = new QTreeWidgetItem(this, QStringList{outOfDate ? kStepsOutOfDate : kStepsResultsTitle});
  for (const QString& line : lines) {
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    const QString title = tab < 0 ? line : line.left(tab);
    const QString value = tab < 0 ? QString() : line.mid(tab + 1);
    new QTreeWidgetItem(resultsRow, QStringList{title, value});
  }
  resultsRow->setExpanded(true);
}

void StudyStepsView::SetOutOfDate(bool stale) {
  outOfDate = stale;
  if (!resultsRow) return;
  resultsRow->setText(0, stale ? kStepsOutOfDate : kStepsResultsTitle);
  const QBrush ink(stale ? QColor(QStringLiteral("#8a8f98")) : QColor(QStringLiteral("#c0c0c0")));
  for (int i = 0; i < resultsRow->childCount(); ++i) {
    resultsRow->child(i)->setForeground(0, ink);
    resultsRow->child(i)->setForeground(1, ink);
  }
}

void StudyStepsView::SetResultChosen(std::function<void(const QString&)> handler) { chosen = std::move(handler); }

void StudyStepsView::ChooseResult(const QString& title) {
  if (chosen) chosen(title);
}
