#include "window/docks/SidebarTools.h"

#include "common/Figures.h"
#include "common/HandId.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace SidebarTools {

namespace {

bool IsHeading(const QModelIndex& index) {
  return index.siblingAtColumn(0).data(PropertyHeadingRole).toBool();
}

QString NameOfRow(const QModelIndex& index) {
  return index.siblingAtColumn(0).data(Qt::DisplayRole).toString();
}

}  // namespace

QString UnitOfName(const QString& name) {
  const qsizetype at = name.lastIndexOf(QStringLiteral(", "));
  if (at < 0) return {};
  const QString unit = name.mid(at + 2);
  if (unit.isEmpty() || unit.size() > 8 || unit.contains(QLatin1Char(' '))) return {};
  return unit;
}

namespace {

// Whether the word that ends just before at is a figure: digits, with the points,
// commas and signs figures are written with, and at least one digit.
bool FigureEndsAt(const QString& text, qsizetype at) {
  bool digit = false;
  for (qsizetype i = at - 1; i >= 0 && !text.at(i).isSpace(); --i) {
    const QChar c = text.at(i);
    if (c.isDigit()) {
      digit = true;
      continue;
    }
    if (c != u'.' && c != u',' && c != u'-' && c != u'+' && c != QChar(0x2212) && c != QChar(0x2300)) return false;
  }
  return digit;
}

// Whether a unit begins at at: a letter, or a sign units begin with (degrees, micro,
// per cent).
bool UnitBeginsAt(const QString& text, qsizetype at) {
  if (at >= text.size()) return false;
  const QChar c = text.at(at);
  return c.isLetter() || c == QChar(0x00B0) || c == QChar(0x00B5) || c == u'%';
}

}  // namespace

QString WithBreakChances(const QString& text) {
  static const QChar kBreak(0x200B);
  static const QChar kNoBreak(0x00A0);
  QString out;
  out.reserve(text.size() + 8);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    // "10 mm" read as "10" at a line's end and "mm" at the next one's start.
    if (c == u' ' && FigureEndsAt(text, i) && UnitBeginsAt(text, i + 1)) {
      out += kNoBreak;
      continue;
    }
    out += c;
    if (i + 1 >= text.size()) break;
    const QChar next = text.at(i + 1);
    if (next.isSpace()) continue;
    const bool clock = c == u'T' && i > 0 && text.at(i - 1).isDigit() && next.isDigit();
    if (c == u'/' || c == u'_' || (c == u'.' && next.isLetter()) || clock) out += kBreak;
  }
  return out;
}

PropertyDelegate::PropertyDelegate(QTreeView* tree) : QStyledItemDelegate(tree), tree(tree) {}

PropertyDelegate::~PropertyDelegate() = default;

QString PropertyDelegate::displayText(const QVariant& value, const QLocale& locale) const {
  return Figures::InPrint(QStyledItemDelegate::displayText(value, locale));
}

void PropertyDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  PutUnitInValue(option, index);
  // A value wraps in its column rather than being cut at its edge, a file name or a time
  // too: the row grows a line.
  if (index.column() == 1) option->text = WithBreakChances(option->text);
}

void PropertyDelegate::PutUnitInValue(QStyleOptionViewItem* option, const QModelIndex& index) const {
  const QString unit = UnitOfName(NameOfRow(index));
  if (unit.isEmpty() || IsHeading(index)) return;
  if (index.column() == 0) {
    option->text.chop(unit.size() + 2);
  } else if (!option->text.isEmpty()) {
    // The shown text is already in print form ("mm2" as "mm²"): a value that carries
    // the unit in either form is not given it twice.
    const QString printed = Figures::InPrint(QStringLiteral("1 ") + unit).mid(2);
    if (!option->text.endsWith(unit) && !option->text.endsWith(printed)) option->text += QLatin1Char(' ') + printed;
  }
  if (index.column() == 1 && (index.flags() & Qt::ItemIsEditable)) option->rect.adjust(6, 0, -6, 0);
}

QSize PropertyDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const int columnWidth = tree ? tree->columnWidth(index.column()) : option.rect.width();
  if (IsHeading(index)) return {columnWidth, 26};
  QStyleOptionViewItem copy = option;
  initStyleOption(&copy, index);
  // A name below a group stands indented by one step a level: it has that much less room
  // to wrap in, and measured at the full width its last line would be cut short.
  int indent = 0;
  if (tree && index.column() == 0)
    for (QModelIndex above = index.parent(); above.isValid(); above = above.parent()) indent += tree->indentation();
  const int width = std::max(columnWidth - 28 - indent, 60);
  const QRect bounds = copy.fontMetrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, copy.text);
  int height = std::max(bounds.height() + 8, 26);
  // A box standing in the value's place is laid inside the item's padding, which the
  // program's style sheet gives every row: a row as tall as the box alone left a material
  // on two lines a few pixels short of both, and it was cut to one with an ellipsis.
  if (const QWidget* box = tree ? tree->indexWidget(index) : nullptr) {
    constexpr int kProbe = 1000;
    copy.rect = QRect(0, 0, std::max(columnWidth, 1), kProbe);
    const QStyle* style = tree->style();
    const int inside = style->subElementRect(QStyle::SE_ItemViewItemText, &copy, tree).height();
    height = std::max(height, box->sizeHint().height() + std::max(0, kProbe - inside));
  }
  return {width, height};
}

QWidget* PropertyDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
  if (index.column() != 1) return nullptr;
  return QStyledItemDelegate::createEditor(parent, option, index);
}

void PropertyDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (IsHeading(index)) {
    painter->fillRect(option.rect, QColor(0x2f, 0x2f, 0x2f));
    QStyleOptionViewItem copy = option;
    initStyleOption(&copy, index);
    copy.font.setWeight(QFont::Bold);
    const QColor ink(0xc8, 0xc8, 0xc8);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      copy.palette.setBrush(group, QPalette::Text, ink);
      copy.palette.setBrush(group, QPalette::HighlightedText, ink);
    }
    copy.state &= ~QStyle::State_Selected;
    copy.backgroundBrush = QBrush();
    // The copy already went through initStyleOption; the base draws it as it is.
    QStyledItemDelegate::paint(painter, copy, index.siblingAtColumn(index.column()));
    return;
  }
  if (index.column() == 1 && (index.flags() & Qt::ItemIsEditable)) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QRectF box(option.rect.x() + 1.5, option.rect.y() + 2.5, option.rect.width() - 6.0,
                     option.rect.height() - 5.0);
    painter->setPen(QPen(QColor(0x38, 0x38, 0x38), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(QColor(0x0f, 0x0f, 0x0f));
    painter->drawRoundedRect(box, 2, 2);
    painter->restore();
  }
  QStyledItemDelegate::paint(painter, option, index);
}

bool FilterItem(QTreeWidgetItem* item, const QString& text) {
  const bool matches =
      text.isEmpty() ||
      QStringLiteral("%1 %2").arg(item->text(0), item->text(1)).contains(text, Qt::CaseInsensitive);
  bool childShown = false;
  for (int i = 0; i < item->childCount(); ++i) {
    // Every child is visited, so that each one's own shown state is set.
    if (FilterItem(item->child(i), text)) childShown = true;
  }
  const bool shown = matches || childShown;
  item->setHidden(!shown);
  if (!text.isEmpty() && shown && item->childCount() > 0) item->setExpanded(true);
  return shown;
}

QWidget* Searchable(QTreeWidget* tree, const QString& placeholder, const QString& handId,
                    std::function<void(const QString&)> filter, QWidget* madeIn) {
  QWidget* box = madeIn && tree->parentWidget() == madeIn && !madeIn->layout() ? madeIn : new QWidget(tree->parentWidget());
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  auto* search = new QLineEdit(box);
  search->setPlaceholderText(placeholder);
  search->setClearButtonEnabled(true);
  search->setAccessibleName(placeholder);
  HandId(search, handId);
  layout->addWidget(search, 0);
  layout->addWidget(tree, 1);
  // The tree comes after the search box among the box's children, as a tree moved in would.
  if (box == madeIn) tree->raise();

  QPointer<QTreeWidget> guarded(tree);
  auto run = [guarded, filter](const QString& text) {
    if (filter) {
      filter(text);
      return;
    }
    if (!guarded) return;
    for (int i = 0; i < guarded->topLevelItemCount(); ++i) FilterItem(guarded->topLevelItem(i), text);
  };
  QObject::connect(search, &QLineEdit::textChanged, box, run);
  // A refilled tree is filtered again with the text the box holds then.
  QObject::connect(tree->model(), &QAbstractItemModel::modelReset, box, [box, search, run] {
    QTimer::singleShot(0, box, [search, run] { run(search->text()); });
  });
  return box;
}

}  // namespace SidebarTools
