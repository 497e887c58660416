#include "studies/StudyStepsView.h"

#include "common/HandId.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QHeaderView>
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

// The room a row's text is laid in: 2 pixels in from each side, 4 from its top.
QRect TextRoomOf(const QRect& row) { return row.adjusted(2, 4, -2, -2); }

// As tall as the lines it holds, and never under one line's row.
int RowHeightFor(const QFontMetrics& metrics, qsizetype lines) {
  return std::max(22, metrics.height() + int(std::max<qsizetype>(lines, 1) - 1) * metrics.lineSpacing() + 8);
}

// Where a row's cells begin in the tree: past its branches, one indentation a level.
int RowLeftIn(const QTreeWidget* tree, const QModelIndex& index) {
  int level = tree->rootIsDecorated() ? 1 : 0;
  for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) ++level;
  return level * tree->indentation();
}

// The lines laid from the top of room, each in the pen given.
void PaintLines(QPainter* painter, const QFontMetrics& metrics, const QRect& room, const QStringList& lines) {
  for (qsizetype i = 0; i < lines.size(); ++i)
    painter->drawText(QRect(room.left(), room.top() + int(i) * metrics.lineSpacing(), room.width(), metrics.height()),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, lines[i]);
}

QColor InkOf(const QModelIndex& index, const QStyleOptionViewItem& shown) {
  const QVariant ink = index.data(Qt::ForegroundRole);
  return ink.canConvert<QBrush>() ? ink.value<QBrush>().color() : shown.palette.color(QPalette::Text);
}

// The row's ground, selection and focus as the style draws them, without its text.
void PaintGround(QPainter* painter, QStyleOptionViewItem shown) {
  shown.text.clear();
  QStyle* style = shown.widget ? shown.widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &shown, painter, shown.widget);
}

// Column 1 of the steps tree: a value wraps at the column's width, its row as tall as
// its lines, so that a long list of faces or a default boundary reads whole in the dock.
class WrapDelegate : public QStyledItemDelegate {
 public:
  explicit WrapDelegate(QTreeWidget* owner) : QStyledItemDelegate(owner), tree(owner) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem shown(option);
    initStyleOption(&shown, index);
    const int room = std::max(tree->columnWidth(1) - 4, 1);
    return QSize(room + 4, RowHeightFor(shown.fontMetrics, StudyStepsLines(shown.text, shown.fontMetrics, room).size()));
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem shown(option);
    initStyleOption(&shown, index);
    PaintGround(painter, shown);
    painter->save();
    painter->setFont(shown.font);
    painter->setPen(InkOf(index, shown));
    const QRect room = TextRoomOf(shown.rect);
    PaintLines(painter, shown.fontMetrics, room, StudyStepsLines(shown.text, shown.fontMetrics, room.width()));
    painter->restore();
  }

 private:
  QTreeWidget* tree;
};

// Column 0: a step's title stands on its value's first line, however many lines the
// value wraps to. A result row runs across both columns: its title, then its value at
// the results' own tab stop, each wrapping in its part of the row. The result titles are
// the longest of the tree ("Von Mises Stress (Element)"); in the title column they took
// the width the set-up rows' values need, and "Steel S235JR (EN 10025-2)" was cut in a
// dock that had room for it.
class ResultRowDelegate : public QStyledItemDelegate {
 public:
  explicit ResultRowDelegate(StudyStepsView* view, QTreeWidget* owner)
      : QStyledItemDelegate(owner), view(view), tree(owner) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!index.parent().isValid()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    QStyleOptionViewItem shown(option);
    initStyleOption(&shown, index);
    PaintGround(painter, shown);
    painter->save();
    painter->setFont(shown.font);
    const QRect room = TextRoomOf(shown.rect);
    if (IsResultRow(index)) {
      const QModelIndex valueIndex = index.siblingAtColumn(1);
      const QString value = valueIndex.data(Qt::DisplayRole).toString();
      const int tab = view->ResultTabIn(room.width());
      painter->setPen(shown.palette.color(QPalette::Text));
      PaintLines(painter, shown.fontMetrics, QRect(room.left(), room.top(), std::max(tab - 8, 1), room.height()),
                 StudyStepsLines(shown.text, shown.fontMetrics, std::max(tab - 8, 1)));
      painter->setPen(InkOf(valueIndex, shown));
      const QRect valueRoom(room.left() + tab, room.top(), std::max(room.width() - tab, 1), room.height());
      PaintLines(painter, shown.fontMetrics, valueRoom, StudyStepsLines(value, shown.fontMetrics, valueRoom.width()));
    } else {
      // An item row across the row in its step's ink, a step's title in its own.
      painter->setPen(InkOf(index, shown));
      const int width = IsItemRow(index) ? room.width() : std::max(room.width(), shown.fontMetrics.horizontalAdvance(shown.text));
      PaintLines(painter, shown.fontMetrics, room, StudyStepsLines(shown.text, shown.fontMetrics, width));
    }
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem shown(option);
    initStyleOption(&shown, index);
    const QFontMetrics& metrics = shown.fontMetrics;
    const int title = metrics.horizontalAdvance(shown.text) + 4;
    if (!IsResultRow(index) && !IsItemRow(index)) return QSize(title, RowHeightFor(metrics, 1));
    // A row across both columns wraps in the width the tree gives it.
    const int room = std::max(tree->viewport()->width() - RowLeftIn(tree, index) - 4, 1);
    if (IsItemRow(index)) return QSize(title, RowHeightFor(metrics, StudyStepsLines(shown.text, metrics, room).size()));
    const int tab = view->ResultTabIn(room);
    const QString value = index.siblingAtColumn(1).data(Qt::DisplayRole).toString();
    const qsizetype lines = std::max(StudyStepsLines(shown.text, metrics, std::max(tab - 8, 1)).size(),
                                     StudyStepsLines(value, metrics, std::max(room - tab, 1)).size());
    return QSize(title, RowHeightFor(metrics, lines));
  }

  static bool IsResultRow(const QModelIndex& index) {
    return index.isValid() && index.parent().isValid() && index.parent().parent().isValid() &&
           index.parent().data(Qt::UserRole).toString() == QLatin1String("Results");
  }

  // One of several boundaries or loads under its step's row: its whole text runs across
  // the row, in its step's ink.
  static bool IsItemRow(const QModelIndex& index) {
    return index.isValid() && index.parent().isValid() && index.parent().parent().isValid() &&
           index.parent().data(Qt::UserRole).toString() != QLatin1String("Results");
  }

 private:
  StudyStepsView* view;
  QTreeWidget* tree;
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

const QString kSetUpRows[3][3] = {{QStringLiteral("Materials"), QStringLiteral("Material"), QStringLiteral("Material")},
                                   {QStringLiteral("Constraints"), QStringLiteral("Thermal Boundary Conditions"),
                                    QStringLiteral("Fixed")},
                                   {QStringLiteral("Loads"), QStringLiteral("Thermal Loads"), QStringLiteral("Load")}};

// The value a set-up row shows for its step, and whether the step's things each have a
// row of their own under it.
QString SetUpRowSaid(const StudyStep& step, const QString& row, bool thermal, bool& several) {
  QString value = step.detail;
  // A step needed that is partly done (some bodies with a card) says what it still lacks
  // and lists each thing under it: "Not set" over a card already given would be untrue.
  if (step.state == StudyStep::Needed && step.items.size() > 1) {
    several = true;
    return value;
  }
  if (step.state == StudyStep::Needed || (step.state == StudyStep::Optional && step.detail == QLatin1String("None")))
    value = QStringLiteral("Not set");
  // Several boundaries or loads would not fit one value: the row counts them and each
  // has a row of its own below it, so none is cut off behind the first.
  several = step.items.size() > 1 && value != QLatin1String("Not set");
  if (several) value = StepsCounted(row, thermal, int(step.items.size()));
  return value;
}

}  // namespace

QStringList StudyStepsLines(const QString& text, const QFontMetrics& metrics, int width) {
  QStringList lines;
  QString line;
  const auto fits = [&metrics, width](const QString& said) { return metrics.horizontalAdvance(said) <= width; };
  for (const QString& word : text.split(QLatin1Char(' '))) {
    const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    if (fits(longer) || longer.isEmpty()) {
      line = longer;
      continue;
    }
    if (!line.isEmpty()) lines.append(line);
    line = word;
    // A word wider than the room alone goes on over as many lines as it needs.
    while (line.size() > 1 && !fits(line)) {
      qsizetype cut = line.size() - 1;
      while (cut > 1 && !fits(line.left(cut))) --cut;
      lines.append(line.left(cut));
      line = line.mid(cut);
    }
  }
  lines.append(line);
  return lines;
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
  tree->setItemDelegateForColumn(1, new WrapDelegate(tree));
  tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tree->header()->setStretchLastSection(true);
  tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  tree->setFrameShape(QFrame::NoFrame);
  HandId(tree, QStringLiteral("%1.tree").arg(kind));
  // Room a panel holds for the steps beyond their rows stays under the last of them.
  layout->addWidget(tree, 0, Qt::AlignTop);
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

void StudyStepsView::SetEarlierResult(const QString& words) {
  if (words == earlierWords) return;
  earlierWords = words;
  Draw();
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
  for (const auto& row : kSetUpRows) {
    const StudyStep* step = FirstStepTitled(steps, thermal ? row[1] : row[2]);
    if (!step) continue;
    bool several = false;
    const QString value = SetUpRowSaid(*step, row[0], thermal, several);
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
    // A mesh made says the size it was made with, as the row said before it was made: the
    // made mesh's detail ends "(%1 elements, order %2)".
    QString madeWith;
    if (mesh->state == StudyStep::Done && mesh->detail.endsWith(QLatin1Char(')'))) {
      // The bracket that closes the detail is matched, as the size may carry one of its
      // own.
      qsizetype open = -1;
      int depth = 0;
      for (qsizetype at = mesh->detail.size() - 1; at >= 0 && open < 0; --at) {
        if (mesh->detail.at(at) == u')') ++depth;
        if (mesh->detail.at(at) == u'(' && --depth == 0) open = at;
      }
      if (open >= 1 && mesh->detail.at(open - 1) == u' ')
        madeWith = mesh->detail.mid(open + 1).chopped(1).section(QStringLiteral(", order"), 0, 0);
    }
    const QString value = mesh->state == StudyStep::Done
                              ? (madeWith.isEmpty() ? QStringLiteral("Generated")
                                                    : QStringLiteral("Generated, %1").arg(madeWith))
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
  if (!solving && !results.isEmpty() && !earlierWords.isEmpty())
    value = value.isEmpty() ? earlierWords : QStringLiteral("%1. %2").arg(value, earlierWords);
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
  if (tree->minimumHeight() == height && tree->maximumHeight() == height) return;
  tree->setFixedHeight(height);
  // The column this view stands in is told at once: its own layout may still wait for a
  // turn that never came (a wrap found while it was laid out elsewhere), and the column
  // would go on placing it at its old height, its last rows hidden under the set-up.
  updateGeometry();
}

int StudyStepsView::SetUpRowsHeight(const QList<StudyStep>& shown) const {
  // As the delegates lay them: a step's value wraps in the value column, each of its
  // several things across its own row, two levels in.
  const bool thermal = kind == QLatin1String("thermal");
  const QFontMetrics metrics = tree->fontMetrics();
  const int valueRoom = std::max(tree->columnWidth(1) - 4, 1);
  const int itemRoom = std::max(tree->viewport()->width() - 3 * tree->indentation() - 4, 1);
  int height = 0;
  for (const auto& row : kSetUpRows) {
    const StudyStep* step = FirstStepTitled(shown, thermal ? row[1] : row[2]);
    if (!step) continue;
    bool several = false;
    const QString value = SetUpRowSaid(*step, row[0], thermal, several);
    height += std::max(18, RowHeightFor(metrics, StudyStepsLines(value, metrics, valueRoom).size()));
    if (!several) continue;
    for (const QString& item : step->items)
      height += std::max(18, RowHeightFor(metrics, StudyStepsLines(item, metrics, itemRoom).size()));
  }
  return height;
}

int StudyStepsView::TallerSaying(const QList<StudyStep>& other) const {
  if (!tree) return 0;
  return std::max(0, SetUpRowsHeight(other) - SetUpRowsHeight(steps));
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
}

QString StudyStepsView::TitleShown(const QTreeWidgetItem* row) const {
  if (!row) return QString();
  const QFontMetrics metrics = tree->fontMetrics();
  if (row->isFirstColumnSpanned() && row->parent() && row->parent()->parent() &&
      row->parent()->data(0, Qt::UserRole).toString() == QLatin1String("Results")) {
    const int width = tree->visualItemRect(row).width() - 4;
    return StudyStepsLines(row->text(0), metrics, std::max(ResultTabIn(width) - 8, 1)).join(QLatin1Char('\n'));
  }
  if (row->isFirstColumnSpanned() && row->parent() && row->parent()->parent())
    return StudyStepsLines(row->text(0), metrics, std::max(tree->visualItemRect(row).width() - 4, 1))
        .join(QLatin1Char('\n'));
  return row->text(0);
}

QString StudyStepsView::ValueShown(const QTreeWidgetItem* row) const {
  if (!row) return QString();
  const QString value = row->text(1);
  const QFontMetrics metrics = tree->fontMetrics();
  if (row->isFirstColumnSpanned() && row->parent() && row->parent()->parent()) {
    const int width = tree->visualItemRect(row).width() - 4;
    return StudyStepsLines(value, metrics, std::max(width - ResultTabIn(width), 1)).join(QLatin1Char('\n'));
  }
  return StudyStepsLines(value, metrics, std::max(tree->columnWidth(1) - 4, 1)).join(QLatin1Char('\n'));
}

int StudyStepsView::ResultTabIn(int width) const {
  // The values come first: a title is cut before a value is, and neither while the row
  // holds both; half the row always stays the titles'.
  return std::min(resultTab, std::max(width - resultValueWidth - 6, width / 2));
}
