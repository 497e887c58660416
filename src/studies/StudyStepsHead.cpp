#include "studies/StudyStepsHead.h"

#include "studies/StudyStepsView.h"

#include <QAbstractItemModel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>

StudyStepsHead::StudyStepsHead(StudyStepsView* stepsView, QScrollArea* scrolled, QWidget* parent)
    : QLabel(parent), steps(stepsView), area(scrolled) {
  setObjectName(QStringLiteral("StudyStepsHead"));
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The tree's own ground and type, so that the line reads as the tree's first row.
  QTreeWidget* tree = steps ? steps->Tree() : nullptr;
  if (tree) {
    QPalette ground = palette();
    ground.setColor(QPalette::Window, tree->palette().color(QPalette::Base));
    ground.setColor(QPalette::WindowText, tree->palette().color(QPalette::Text));
    setPalette(ground);
    setAutoFillBackground(true);
    QFont bold = tree->font();
    bold.setWeight(QFont::DemiBold);
    setFont(bold);
  }
  hide();
  if (area) {
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { Follow(); });
    connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { Follow(); });
  }
  // The tree is drawn again whenever the study changes: its first line with it.
  if (QAbstractItemModel* rows = tree ? tree->model() : nullptr) {
    connect(rows, &QAbstractItemModel::modelReset, this, [this] { Follow(); });
    connect(rows, &QAbstractItemModel::rowsInserted, this, [this] { Follow(); });
    connect(rows, &QAbstractItemModel::rowsRemoved, this, [this] { Follow(); });
    connect(rows, &QAbstractItemModel::dataChanged, this, [this] { Follow(); });
  }
}

StudyStepsHead::~StudyStepsHead() = default;

void StudyStepsHead::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Follow();
}

void StudyStepsHead::Follow() {
  if (following || !steps || !area || !area->widget()) return;
  following = true;
  QTreeWidget* tree = steps->Tree();
  const QTreeWidgetItem* first = tree ? tree->topLevelItem(0) : nullptr;
  const bool inArea = area->widget()->isAncestorOf(steps);
  const QList<int> ends = inArea ? steps->RowEndsIn(area->widget()) : QList<int>();
  const QString said = first ? first->text(0) : QString();
  // Out of view once the view begins at or below where the line ends.
  const bool out = !said.isEmpty() && !ends.isEmpty() && area->verticalScrollBar()->value() >= ends.first();
  if (first) {
    const QRect row = tree->visualItemRect(first);
    // The text stands where the tree draws it: past the steps' margin and the row's
    // branch, at the row's height.
    const int branch = tree->rootIsDecorated() ? tree->indentation() : 0;
    const int left = tree->viewport()->mapTo(steps, row.topLeft()).x() + branch + 3;
    const int top = steps->contentsMargins().top();
    setContentsMargins(left, top, steps->contentsMargins().right(), 0);
    const int high = std::max(row.height(), fontMetrics().height() + 8) + top;
    if (height() != high || minimumHeight() != high) setFixedHeight(high);
    const int room = width() - left - steps->contentsMargins().right();
    setText(fontMetrics().elidedText(said, Qt::ElideRight, std::max(room, 0)));
    setToolTip(text() == said ? QString() : said);
  }
  if (isHidden() == out) setVisible(out);
  following = false;
}
