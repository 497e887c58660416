#pragma once

// The side panels' two helpers: the delegate that draws and sizes the rows of the
// Properties tree, and the search box put above a tree that filters its rows as the
// person types.

#include <QPointer>
#include <QString>
#include <QStyledItemDelegate>

#include <functional>

class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// Item data roles of the Properties rows, set by the code that fills the tree.
constexpr int PropertyHeadingRole = Qt::UserRole + 44;    // column 0: a heading row
constexpr int PropertyTechnicalRole = Qt::UserRole + 10;  // column 0: the Technical group row
constexpr int PropertyFieldRole = Qt::UserRole;           // column 1: the part field an edit writes
constexpr int PropertyRadiusRole = Qt::UserRole + 1;      // column 1: the rounding radius row
constexpr int PropertyLengthRole = Qt::UserRole + 2;      // column 1: the unit system a length row shows
// The head pass's own marks on column 0: the tag of a row it put in itself ("check",
// "empty"), a heading it has opened once; and the two above under the pass's names.
constexpr int kHeadTagRole = Qt::UserRole + 9;
constexpr int kTechnicalGroupRole = PropertyTechnicalRole;
constexpr int kOpenedOnceRole = Qt::UserRole + 43;
constexpr int kHeadingRowRole = PropertyHeadingRole;

namespace SidebarTools {

// The unit at the end of a row's name ("Length, mm" gives "mm"): the text after the
// last ", " when it has 1 to 8 characters and no blank; else empty.
QString UnitOfName(const QString& name);

// The text with a break chance (a zero-width space) where a long file name or time can
// wrap and a word cannot: after a "/" or "_", after a "." a letter follows, and between
// the date and the clock of a time ("2027-01-03T01:31"). Nothing is shown in their place.
// A figure and the unit after it are joined by a no-break space instead, so that they
// stay on one line ("114.12, 74.19, 10 mm" wraps before the "10", never after it).
QString WithBreakChances(const QString& text);

class PropertyDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit PropertyDelegate(QTreeView* tree);
  ~PropertyDelegate() override;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QString displayText(const QVariant& value, const QLocale& locale) const override;

  // Public so that tests and the size hint can see the row as it is drawn.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  void PutUnitInValue(QStyleOptionViewItem* option, const QModelIndex& index) const;

  QPointer<QTreeView> tree;
};

// Puts a search box over the tree and returns the box holding both. With an empty
// filter the tree filters itself: a row shows when it or a descendant holds the text.
// The box is the bare widget given, when the tree was made in it where the box is to be
// shown (a moved tree is restyled under the program's style sheet), else a new one.
QWidget* Searchable(QTreeWidget* tree, const QString& placeholder, const QString& handId,
                    std::function<void(const QString&)> filter, QWidget* madeIn = nullptr);

// The default filter for one item and its descendants; true when the item stays shown.
bool FilterItem(QTreeWidgetItem* item, const QString& text);

}  // namespace SidebarTools
