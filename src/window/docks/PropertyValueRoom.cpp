#include "window/docks/PropertyValueRoom.h"

#include "common/ElidedCombo.h"
#include "window/Workspaces.h"
#include "window/docks/PropertiesRows.h"

#include <QDockWidget>
#include <QEvent>
#include <QHeaderView>
#include <QMainWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <climits>
#include <optional>

namespace {

QDockWidget* PropertyValueDock(QWidget* widget) {
  for (QWidget* above = widget ? widget->parentWidget() : nullptr; above; above = above->parentWidget())
    if (auto* dock = qobject_cast<QDockWidget*>(above)) return dock;
  return nullptr;
}

QTreeWidget* PropertyValueTree(QWidget* widget) {
  for (QWidget* above = widget ? widget->parentWidget() : nullptr; above; above = above->parentWidget())
    if (auto* tree = qobject_cast<QTreeWidget*>(above)) return tree;
  return nullptr;
}

// The narrowest the label column can be with every label shown whole: labels wrap at
// their spaces, so its widest word, past the row's indent, sets it; with whole set, its
// widest label on one line. A heading that spans both columns is not in it.
int PropertyLabelsLeast(const QTreeWidget* tree, const QTreeWidgetItem* item, int depth, bool whole) {
  const int margin = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1) + 1;
  const int indent = (depth + (tree->rootIsDecorated() ? 1 : 0)) * tree->indentation();
  int least = 0;
  if (depth >= 0 && !item->isHidden() && !item->isFirstColumnSpanned()) {
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QStringList words = whole ? QStringList{item->text(0)} : item->text(0).split(spaces, Qt::SkipEmptyParts);
    for (const QString& word : words)
      least = std::max(least, indent + margin + tree->fontMetrics().horizontalAdvance(word));
  }
  if (depth >= 0 && (item->isHidden() || !item->isExpanded())) return least;
  for (int i = 0; i < item->childCount(); ++i)
    least = std::max(least, PropertyLabelsLeast(tree, item->child(i), depth + 1, whole));
  return least;
}

// Gives the box what its labels can spare and, where widen holds, what the side column
// can; once the tree has laid the box into its row.
void PropertyValueRoomGive(ElidedCombo* box, bool widen) {
  if (!box || !box->isVisible()) return;
  int lack = box->Shortfall();
  if (lack <= 0) return;
  // The label column gives first what its labels leave over on one line: the side
  // column's width is also what the ribbon over the view labels its tools with, and the
  // two would take the same few pixels from each other. Then the side column widens;
  // only a centre with no width to spare makes the labels wrap at their spaces.
  QTreeWidget* tree = PropertyValueTree(box);
  const auto labelsGive = [tree, &lack](bool whole) {
    if (!tree || lack <= 0) return;
    const int labels = tree->columnWidth(0);
    const int given = std::min(lack, labels - PropertyLabelsLeast(tree, tree->invisibleRootItem(), -1, whole));
    if (given <= 0) return;
    tree->setColumnWidth(0, labels - given);
    lack -= given;
  };
  labelsGive(true);
  if (widen) lack -= PropertyValueRoom::WidenDock(box, lack);
  labelsGive(false);
}

// A column narrowed after the box found its room, by a person's drag or for the row over
// the view, cut the value where its labels still had room to give: each narrowing that
// leaves the value cut has the labels give again, never the column widen back.
class PropertyValueHold : public QObject {
 public:
  explicit PropertyValueHold(ElidedCombo* box) : QObject(box), box(box) { box->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == box && (event->type() == QEvent::Resize || event->type() == QEvent::Show) && !pending) {
      pending = true;
      QTimer::singleShot(0, this, [this] {
        pending = false;
        PropertyValueRoomGive(box, false);
      });
    }
    return false;
  }

 private:
  ElidedCombo* box;
  bool pending = false;
};

}  // namespace

void PropertyValueRoom::Give(ElidedCombo* box) {
  if (!box) return;
  // On the next turn, once the tree has laid the box into its row.
  QTimer::singleShot(0, box, [held = QPointer<ElidedCombo>(box)] { PropertyValueRoomGive(held, true); });
}

void PropertyValueRoom::Hold(ElidedCombo* box) {
  if (box) new PropertyValueHold(box);
}

int PropertyValueRoom::WidenDock(QWidget* widget, int lack) {
  QDockWidget* dock = PropertyValueDock(widget);
  auto* window = dock ? qobject_cast<QMainWindow*>(dock->parentWidget()) : nullptr;
  if (lack <= 0 || !window || dock->isFloating()) return 0;
  // A column a kept layout gave back is as wide as the person left it: widened here for
  // the rows of the part the start opens again, it came back wider at every start.
  if (window->property(kColumnsKeptProperty).toBool()) return 0;
  const Qt::DockWidgetArea area = window->dockWidgetArea(dock);
  if (area != Qt::LeftDockWidgetArea && area != Qt::RightDockWidgetArea) return 0;
  const QWidget* centre = window->centralWidget();
  const int given = centre ? std::min(lack, centre->width() - window->width() / 2) : 0;
  if (given <= 0) return 0;
  window->resizeDocks({dock}, {dock->width() + given}, Qt::Horizontal);
  return given;
}

int PropertyValueRoom::LeastWhole(const QDockWidget* dock) {
  if (!dock || !dock->isVisible()) return 0;
  std::optional<int> spare;
  for (const ElidedCombo* box : dock->findChildren<ElidedCombo*>())
    if (box->isVisible() && !box->visibleRegion().isEmpty()) spare = std::min(spare.value_or(INT_MAX), box->Spare());
  // The rows' labels on one line beside their values: the Properties widen their column
  // for them (PropertiesRows), and a row over the view that took those pixels back had
  // the two take the same few pixels from each other without end.
  for (const PropertiesRows* rows : dock->findChildren<PropertiesRows*>())
    if (rows->isVisible()) spare = std::min(spare.value_or(INT_MAX), rows->SpareBesideLabels());
  return spare ? dock->width() - *spare : 0;
}
