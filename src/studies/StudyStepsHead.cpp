#include "studies/StudyStepsHead.h"

#include "studies/StudyStepsView.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <climits>

namespace {

// The line fitted to room. The study's name and the group stay whole while they can, and
// the kind between them gives way first ("rod (Static Str…) › Force", then "rod ›
// Force"): the name says which study the rows set up, the group what the row at the top
// is. Only where those two do not fit does the name give way, in its middle, so that
// both of its ends still tell it from another study's.
QString StudyStepsHeadFitted(const QString& said, const QString& tail, int room, const QFontMetrics& metrics) {
  const QString whole = said + tail;
  if (metrics.horizontalAdvance(whole) <= room) return whole;
  // The first line reads "name (kind)".
  QString name = said;
  QString kind;
  const qsizetype open = said.lastIndexOf(QStringLiteral(" ("));
  if (open > 0 && said.endsWith(u')')) {
    name = said.left(open);
    kind = said.mid(open + 2).chopped(1);
  }
  const int nameAndTail = metrics.horizontalAdvance(name + tail);
  if (!kind.isEmpty() && nameAndTail <= room) {
    const int left = room - nameAndTail - metrics.horizontalAdvance(QStringLiteral(" ()"));
    const QString cut = left > 0 ? metrics.elidedText(kind, Qt::ElideRight, left) : QString();
    // An ellipsis alone in the brackets says nothing of the kind.
    if (cut.size() > 1) return QStringLiteral("%1 (%2)%3").arg(name, cut, tail);
    return name + tail;
  }
  if (tail.isEmpty()) return metrics.elidedText(name, Qt::ElideMiddle, room);
  const int rest = room - metrics.horizontalAdvance(tail);
  if (rest >= metrics.horizontalAdvance(QStringLiteral("Mmm\u2026")))
    return metrics.elidedText(name, Qt::ElideMiddle, rest) + tail;
  return metrics.elidedText(whole, Qt::ElideRight, room);
}

}  // namespace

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

QString StudyStepsHead::Joiner() {
  return QStringLiteral(" \u203a ");
}

QString StudyStepsHead::GroupAtTop() const {
  const QWidget* body = area ? area->widget() : nullptr;
  if (!steps || !body) return QString();
  const QString atTop = GroupOfTheTopRow();
  if (atTop.isEmpty()) return atTop;
  // A heading in the upper half of the view under words alone (the note under an add
  // button) heads the rows that fill the view: the words are only the end of the group
  // before, and the line named that group while the person read the next one's rows.
  // A control over the heading is still worked in, and is read under its own group.
  const int top = area->verticalScrollBar()->value();
  const int half = top + area->viewport()->height() / 2;
  const QList<QWidget*> each = body->findChildren<QWidget*>();
  const QWidget* inView = nullptr;
  int inViewTop = INT_MAX;
  for (const QWidget* heading : each) {
    if (!heading->isVisibleTo(body) || heading->property(kHeading).toString().isEmpty()) continue;
    const int at = heading->mapTo(body, QPoint(0, 0)).y();
    if (at <= top || at > half || at >= inViewTop) continue;
    inView = heading;
    inViewTop = at;
  }
  if (!inView) return atTop;
  for (const QWidget* over : each) {
    if (!over->isVisibleTo(body) || over == inView || inView->isAncestorOf(over) || over->isAncestorOf(inView))
      continue;
    if (qobject_cast<const QLabel*>(over) || over->focusPolicy() == Qt::NoFocus) continue;
    const int at = over->mapTo(body, QPoint(0, 0)).y();
    if (at + over->height() > top && at < inViewTop) return atTop;
  }
  return inView->property(kHeading).toString();
}

QString StudyStepsHead::GroupOfTheTopRow() const {
  const QWidget* body = area ? area->widget() : nullptr;
  if (!steps || !body) return QString();
  const int top = area->verticalScrollBar()->value();
  // A row of the tree stands under its step's row when it is one of the step's things
  // (a support of several, a result); a step's own row says its title itself.
  if (QTreeWidget* tree = steps->Tree(); tree && body->isAncestorOf(steps)) {
    for (QTreeWidgetItemIterator it(tree, QTreeWidgetItemIterator::All); *it; ++it) {
      const QRect row = tree->visualItemRect(*it);
      if (!row.isValid()) continue;
      const int rowTop = tree->viewport()->mapTo(body, row.topLeft()).y();
      if (top < rowTop || top >= rowTop + row.height()) continue;
      const QTreeWidgetItem* step = (*it)->parent();
      return step && step->parent() ? step->text(0) : QString();
    }
  }
  // Below the tree a row stands under the last heading above the first thing it shows,
  // while that heading is out of sight over the view's top. A line with nothing to say
  // yet (the note under an add button) shows nothing: a heading under it is the row the
  // view begins with, which says its group itself.
  const QList<QWidget*> each = body->findChildren<QWidget*>();
  int first = INT_MAX;
  for (const QWidget* shown : each) {
    if (!shown->isVisibleTo(body) || shown == steps || steps->isAncestorOf(shown)) continue;
    // A plain widget holds rows and draws none of its own.
    if (shown->metaObject() == &QWidget::staticMetaObject) continue;
    if (const auto* line = qobject_cast<const QLabel*>(shown); line && line->text().isEmpty()) continue;
    if (const int at = shown->mapTo(body, QPoint(0, 0)).y(); at >= top) first = std::min(first, at);
  }
  const QWidget* over = nullptr;
  int overTop = INT_MIN;
  for (const QWidget* heading : each) {
    if (!heading->isVisibleTo(body) || heading->property(kHeading).toString().isEmpty()) continue;
    const int at = heading->mapTo(body, QPoint(0, 0)).y();
    if (at > first || at <= overTop) continue;
    over = heading;
    overTop = at;
  }
  return over && overTop < top ? over->property(kHeading).toString() : QString();
}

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
  // Out of view once the view begins at or below where the line ends. Steps pinned over
  // the area say that line themselves: held, it is wanted only for the group of the row
  // at the area's top once that group's heading has scrolled away under them.
  const bool out = !said.isEmpty() && (inArea ? !ends.isEmpty() && area->verticalScrollBar()->value() >= ends.first()
                                              : !GroupAtTop().isEmpty());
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
    const int room = std::max(width() - left - steps->contentsMargins().right(), 0);
    const QString group = out ? GroupAtTop() : QString();
    const QString tail = group.isEmpty() ? QString() : Joiner() + group;
    const QString whole = said + tail;
    // The line stays one line high, so that the rows under it do not move as the group
    // changes.
    const QString shown = StudyStepsHeadFitted(said, tail, room, fontMetrics());
    if (text() != shown) setText(shown);
    setToolTip(shown == whole ? QString() : whole);
  }
  if (isHidden() == out) setVisible(out);
  following = false;
}
