#include "studies/StudyStepsView.h"

#include "common/HandId.h"
#include "common/WordCut.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLayout>
#include <QToolTip>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor kStepsLight(192, 192, 192);
const QColor kStepsSlate(138, 143, 152);

// A row's text on one line in its own ink, cut with "..." only where the row ends.
void PaintStepTextCut(QPainter* painter, QStyleOptionViewItem shown, const QModelIndex& index) {
  const QString text = shown.text;
  shown.text.clear();
  QStyle* style = shown.widget ? shown.widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &shown, painter, shown.widget);
  painter->save();
  painter->setFont(shown.font);
  const QVariant ink = index.data(Qt::ForegroundRole);
  painter->setPen(ink.canConvert<QBrush>() ? ink.value<QBrush>().color() : shown.palette.color(QPalette::Text));
  const QRect room = shown.rect.adjusted(2, 0, -2, 0);
  painter->drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    StudyStepsShownValue(text, shown.fontMetrics, room.width()));
  painter->restore();
}

// Column 1 of the steps tree: a value stays on one line, ended with "..." where the
// column is too narrow for it, and is read whole from its tooltip. A wrapped value made
// rows whose lines were cut at the panel's edge or pushed the title off its value.
class ElideDelegate : public QStyledItemDelegate {
 public:
  explicit ElideDelegate(QTreeWidget* owner) : QStyledItemDelegate(owner) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem shown(option);
    initStyleOption(&shown, index);
    return QSize(shown.fontMetrics.horizontalAdvance(shown.text) + 4, std::max(22, shown.fontMetrics.height() + 8));
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem shown(option);
    initStyleOption(&shown, index);
    PaintStepTextCut(painter, shown, index);
  }

  // A value cut short shows whole in its tooltip, above the reason its row carries.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    if (!event || event->type() != QEvent::ToolTip) return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString value = index.data(Qt::DisplayRole).toString();
    const QString tip = index.data(Qt::ToolTipRole).toString();
    const bool cut = StudyStepsShownValue(value, option.fontMetrics, option.rect.width() - 4) != value;
    const QString whole = !cut || tip == value || tip.isEmpty() ? (tip.isEmpty() && cut ? value : tip)
                                                               : QStringLiteral("%1\n\n%2").arg(value, tip);
    if (whole.isEmpty()) {
      QToolTip::hideText();
    } else {
      QToolTip::showText(event->globalPos(), QStringLiteral("<qt>") + whole.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")),
                         view);
    }
    return true;
  }
};

// A result row runs across both columns: its title, then its value at the results' own
// tab stop. The result titles are the longest of the tree ("Von Mises Stress
// (Element)"); in the title column they took the width the set-up rows' values need, and
// "Steel S235JR (EN 10025-2)" was cut in a dock that had room for it.
class ResultRowDelegate : public QStyledItemDelegate {
 public:
  explicit ResultRowDelegate(StudyStepsView* view, QTreeWidget* owner) : QStyledItemDelegate(owner), view(view) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (IsItemRow(index)) {
      PaintItemRow(painter, option, index);
      return;
    }
    if (!IsResultRow(index)) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    QStyleOptionViewItem shown(option);
    initStyleOption(&shown, index);
    const QString title = shown.text;
    const QModelIndex valueIndex = index.siblingAtColumn(1);
    const QString value = valueIndex.data(Qt::DisplayRole).toString();
    shown.text.clear();
    QStyle* style = shown.widget ? shown.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &shown, painter, shown.widget);
    painter->save();
    painter->setFont(shown.font);
    const QRect room = shown.rect.adjusted(2, 0, -2, 0);
    const int tab = view->ResultTabIn(room.width());
    painter->setPen(shown.palette.color(QPalette::Text));
    painter->drawText(QRect(room.left(), room.top(), std::max(tab - 8, 0), room.height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      StudyStepsShownValue(title, shown.fontMetrics, std::max(tab - 8, 0)));
    const QVariant ink = valueIndex.data(Qt::ForegroundRole);
    painter->setPen(ink.canConvert<QBrush>() ? ink.value<QBrush>().color() : shown.palette.color(QPalette::Text));
    const QRect valueRoom(room.left() + tab, room.top(), std::max(room.width() - tab, 0), room.height());
    painter->drawText(valueRoom, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      StudyStepsShownValue(value, shown.fontMetrics, valueRoom.width()));
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!IsResultRow(index) && !IsItemRow(index)) return QStyledItemDelegate::sizeHint(option, index);
    // As tall as a row whose value the value column draws.
    QStyleOptionViewItem shown(option);
    initStyleOption(&shown, index);
    return QSize(shown.fontMetrics.horizontalAdvance(shown.text) + 4, std::max(22, shown.fontMetrics.height() + 8));
  }

  static bool IsResultRow(const QModelIndex& index) {
    return index.isValid() && index.parent().isValid() && index.parent().parent().isValid() &&
           index.parent().data(Qt::UserRole).toString() == QLatin1String("Results");
  }

  // One of several boundaries or loads under its step's row: its whole text runs across
  // the row, in its step's ink, cut with "..." only at the row's edge.
  static bool IsItemRow(const QModelIndex& index) {
    return index.isValid() && index.parent().isValid() && index.parent().parent().isValid() &&
           index.parent().data(Qt::UserRole).toString() != QLatin1String("Results");
  }

 private:
  void PaintItemRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem shown(option);
    initStyleOption(&shown, index);
    PaintStepTextCut(painter, shown, index);
  }

  StudyStepsView* view;
};

const StudyStep* FirstStepTitled(const QList<StudyStep>& steps, const QString& title) {
  for (const StudyStep& step : steps)
    if (step.title == title) return &step;
  return nullptr;
}

QString StepStateWord(int state) {
  switch (state) {
    case StudyStep::Done:
      return QStringLiteral("done");
    case StudyStep::Needed:
      return QStringLiteral("needed");
    case StudyStep::Running:
      return QStringLiteral("running");
    case StudyStep::Ready:
      return QStringLiteral("ready");
    default:
      return QStringLiteral("optional");
  }
}

QTreeWidgetItem* StepRow(QTreeWidgetItem* parent, const QString& title, const QString& value, const QColor& ink,
                         const QString& tip, const QString& valueTip) {
  auto* row = new QTreeWidgetItem(parent, QStringList{title, value});
  row->setData(0, Qt::UserRole, title);
  row->setForeground(1, QBrush(ink));
  row->setToolTip(0, tip);
  row->setToolTip(1, valueTip.isEmpty() ? value : valueTip);
  return row;
}

// "2 boundaries": the count a set-up row shows when it holds several things.
QString StepsCounted(const QString& row, bool thermal, int count) {
  const QString n = QString::number(count);
  if (row == QLatin1String("Constraints"))
    return thermal ? QStringLiteral("%1 boundaries").arg(n) : QStringLiteral("%1 supports").arg(n);
  if (row == QLatin1String("Loads")) return QStringLiteral("%1 loads").arg(n);
  return QStringLiteral("%1 materials").arg(n);
}

}  // namespace

QString StudyStepsShownValue(const QString& value, const QFontMetrics& metrics, int width) {
  return CutAtAWord(value, metrics, width);
}

QString StudyStepText(int n, const StudyStep& step) {
  return QStringLiteral("%1  %2  %3  %4").arg(QString::number(n), step.title, StepStateWord(step.state), step.detail).trimmed();
}

StudyStepsView::StudyStepsView(const QString& kindWord, QWidget* parent) : QWidget(parent), kind(kindWord) {
  setObjectName(QStringLiteral("StudyStepsView"));
  HandId(this, QStringLiteral("%1.steps").arg(kind));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  tree = new QTreeWidget(this);
  tree->setColumnCount(2);
  tree->setHeaderHidden(true);
  tree->setRootIsDecorated(true);
  tree->setIndentation(14);
  tree->setUniformRowHeights(false);
  tree->setItemDelegateForColumn(0, new ResultRowDelegate(this, tree));
  tree->setItemDelegateForColumn(1, new ElideDelegate(tree));
  tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tree->header()->setStretchLastSection(true);
  tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  tree->setFrameShape(QFrame::NoFrame);
  HandId(tree, QStringLiteral("%1.tree").arg(kind));
  layout->addWidget(tree);
  connect(tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
    if (item && picked) picked(item->data(0, Qt::UserRole).toString());
  });
}

StudyStepsView::~StudyStepsView() {
  // The tree goes after this view has stopped being one, emptying its rows as it goes:
  // what follows them (the held first line) is told nothing by a view half gone.
  if (tree && tree->model()) tree->model()->blockSignals(true);
}

void StudyStepsView::Show(const QList<StudyStep>& shown) {
  steps = shown;
  Draw();
}

QStringList StudyStepsView::Said() const {
  QStringList lines;
  for (qsizetype i = 0; i < steps.size(); ++i) lines.append(StudyStepText(int(i) + 1, steps[i]));
  return lines;
}

QStringList StudyStepsView::TreeSaid() const {
  QStringList lines;
  for (QTreeWidgetItemIterator it(tree, QTreeWidgetItemIterator::All); *it; ++it)
    lines.append((*it)->text(0) + QLatin1Char('\t') + (*it)->text(1));
  return lines;
}

void StudyStepsView::SetResults(const QStringList& lines) {
  resultsMaker = nullptr;
  results = lines;
  Draw();
}

void StudyStepsView::SetResultsMadeBy(const std::function<QStringList()>& make) {
  resultsMaker = make;
  results = make ? make() : QStringList();
  Draw();
}

void StudyStepsView::MakeResultsAgain() {
  if (resultsMaker) SetResultsMadeBy(resultsMaker);
}

void StudyStepsView::SetOutOfDate(bool stale) {
  if (stale == outOfDate) return;
  outOfDate = stale;
  Draw();
  emit OutOfDateChanged(stale);
}

void StudyStepsView::SetStudyName(const QString& name) {
  const QString trimmed = name.trimmed();
  if (trimmed == studyName) return;
  studyName = trimmed;
  Draw();
}

QString StudyStepsView::StudyNameShown() const {
  return studyName.isEmpty() ? QStringLiteral("Study1") : studyName;
}

void StudyStepsView::Draw() {
  tree->clear();
  const bool thermal = kind == QLatin1String("thermal");
  const QString named = StudyNameShown();
  auto* root = new QTreeWidgetItem(
      tree, QStringList{QStringLiteral("%1 (%2)").arg(named, thermal ? QStringLiteral("Thermal")
                                                                     : QStringLiteral("Static Stress"))});
  root->setData(0, Qt::UserRole, QStringLiteral("Study"));
  // The study's name runs across both columns: however long the person made it, the
  // rows' titles keep their width and their values do not wrap for it.
  root->setFirstColumnSpanned(true);
  QFont bold = root->font(0);
  bold.setWeight(QFont::DemiBold);
  root->setFont(0, bold);
  const QString rows[3][2] = {{QStringLiteral("Materials"), QStringLiteral("Material")},
                              {QStringLiteral("Constraints"), thermal ? QStringLiteral("Thermal Boundary Conditions")
                                                                      : QStringLiteral("Fixed")},
                              {QStringLiteral("Loads"), thermal ? QStringLiteral("Thermal Loads") : QStringLiteral("Load")}};
  for (const auto& row : rows) {
    const StudyStep* step = FirstStepTitled(steps, row[1]);
    if (!step) continue;
    QString value = step->detail;
    if (step->state == StudyStep::Needed || (step->state == StudyStep::Optional && step->detail == QLatin1String("None")))
      value = QStringLiteral("Not set");
    // Several boundaries or loads would not fit one value: the row counts them and each
    // has a row of its own below it, so none is cut off behind the first.
    const bool several = step->items.size() > 1 && value != QLatin1String("Not set");
    if (several) value = StepsCounted(row[0], thermal, int(step->items.size()));
    const bool light = step->state == StudyStep::Done || step->state == StudyStep::Running ||
                       step->state == StudyStep::Optional;
    const QColor ink = light ? kStepsLight : kStepsSlate;
    QTreeWidgetItem* stepRow = StepRow(root, row[0], value, ink, step->why, step->why.isEmpty() ? value : step->why);
    if (!several) continue;
    for (const QString& item : step->items) {
      QTreeWidgetItem* itemRow = StepRow(stepRow, item, QString(), ink, item, QString());
      itemRow->setForeground(0, QBrush(ink));
      itemRow->setFirstColumnSpanned(true);
    }
  }
  if (const StudyStep* mesh = FirstStepTitled(steps, QStringLiteral("Mesh"))) {
    const QString value = mesh->state == StudyStep::Done      ? QStringLiteral("Generated")
                          : mesh->state == StudyStep::Running ? QStringLiteral("Generating...")
                                                              : mesh->detail.section(QStringLiteral(", order"), 0, 0);
    const QString tip = mesh->why.isEmpty() ? mesh->detail : mesh->why;
    StepRow(root, QStringLiteral("Mesh"), value, kStepsLight, tip, tip.isEmpty() ? value : tip);
  }
  const StudyStep* solve = FirstStepTitled(steps, QStringLiteral("Solve"));
  const bool solving = solve && solve->state == StudyStep::Running;
  QString value;
  QColor ink = kStepsLight;
  if (solving) {
    value = QStringLiteral("Solving...");
  } else if (outOfDate) {
    value = QStringLiteral("Out of date - Solve again");
    if (results.isEmpty()) ink = kStepsSlate;
  } else if (results.isEmpty()) {
    value = QStringLiteral("Not solved");
    ink = kStepsSlate;
  }
  QTreeWidgetItem* resultsRow = StepRow(root, QStringLiteral("Results"), value, ink, QString(), value);
  if (!solving) {
    for (const QString& line : results) {
      const qsizetype tab = line.indexOf(QLatin1Char('\t'));
      const QString title = tab < 0 ? line : line.left(tab);
      const QString figure = tab < 0 ? QString() : line.mid(tab + 1);
      // A row cut at a narrow dock's edge is read whole from its tooltip.
      QTreeWidgetItem* row = StepRow(resultsRow, title, figure, outOfDate ? kStepsSlate : kStepsLight,
                                     figure.isEmpty() ? title : QStringLiteral("%1  %2").arg(title, figure), QString());
      row->setFirstColumnSpanned(true);
    }
  }
  resultTab = 0;
  resultValueWidth = 0;
  for (int i = 0; i < resultsRow->childCount(); ++i) {
    resultTab = std::max(resultTab, tree->fontMetrics().horizontalAdvance(resultsRow->child(i)->text(0)) + 12);
    resultValueWidth = std::max(resultValueWidth, tree->fontMetrics().horizontalAdvance(resultsRow->child(i)->text(1)));
  }
  tree->expandAll();
  FitHeight();
  // The rows' final heights are known only once the tree has laid itself out.
  QTimer::singleShot(0, this, &StudyStepsView::FitHeight);
}

void StudyStepsView::FitHeight() {
  if (!tree) return;
  tree->doItemsLayout();
  int height = 4;
  for (QTreeWidgetItemIterator it(tree, QTreeWidgetItemIterator::All); *it; ++it)
    height += std::max(18, tree->visualItemRect(*it).height());
  tree->setFixedHeight(height);
}

QList<int> StudyStepsView::RowEndsIn(const QWidget* within) const {
  QList<int> ends;
  if (!tree || !within) return ends;
  for (QTreeWidgetItemIterator it(tree, QTreeWidgetItemIterator::All); *it; ++it) {
    const QRect row = tree->visualItemRect(*it);
    if (row.isValid()) ends << tree->viewport()->mapTo(within, QPoint(0, row.bottom() + 1)).y();
  }
  return ends;
}

void StudyStepsView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitHeight();
  // A new width wraps column 1 anew.
  QTimer::singleShot(0, this, &StudyStepsView::FitHeight);
  // The column the steps stand in can be laid out from the heights its rows had a moment
  // before (a saved result's rows coming in while the set-up under them shrinks), and
  // then cuts the steps' last rows though it has the room for them: laid out again from
  // what it holds now, the steps stand whole.
  QWidget* column = parentWidget();
  QLayout* rows = column ? column->layout() : nullptr;
  if (!rows || height() >= minimumSizeHint().height()) return;
  const int needed =
      rows->hasHeightForWidth() ? rows->totalHeightForWidth(column->width()) : rows->totalMinimumSize().height();
  if (column->height() >= needed) rows->invalidate();
}

QString StudyStepsView::TitleShown(const QTreeWidgetItem* row) const {
  if (!row) return QString();
  const QFontMetrics metrics = tree->fontMetrics();
  if (row->isFirstColumnSpanned() && row->parent() && row->parent()->parent()) {
    const int width = tree->visualItemRect(row).width() - 4;
    return StudyStepsShownValue(row->text(0), metrics, std::max(ResultTabIn(width) - 8, 0));
  }
  return row->text(0);
}

QString StudyStepsView::ValueShown(const QTreeWidgetItem* row) const {
  if (!row) return QString();
  const QString value = row->text(1);
  const QFontMetrics metrics = tree->fontMetrics();
  if (row->isFirstColumnSpanned() && row->parent() && row->parent()->parent()) {
    const int width = tree->visualItemRect(row).width() - 4;
    return StudyStepsShownValue(value, metrics, width - ResultTabIn(width));
  }
  return StudyStepsShownValue(value, metrics, tree->columnWidth(1) - 4);
}

int StudyStepsView::ResultTabIn(int width) const {
  // The values come first: a title is cut before a value is, and neither while the row
  // holds both; half the row always stays the titles'.
  return std::min(resultTab, std::max(width - resultValueWidth - 6, width / 2));
}
