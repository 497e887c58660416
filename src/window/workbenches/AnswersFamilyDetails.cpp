// The head pass of the Properties panel: after the fillers have written their rows in
// their own order, it puts the geometry check on top (or says why the panel is empty),
// moves the technical rows into one Technical group at the end and gathers the rows
// that follow a heading under it.

#include "window/workbenches/AnswersFamily.h"
#include "window/workbenches/AnswersContext.h"

#include "project/OutlinerPanel.h"
#include "window/docks/DetailRows.h"
#include "partfacts/PropertyLabels.h"
#include "window/docks/SidebarTools.h"

#include <QHash>
#include <QSet>
#include <QTreeWidget>

#include <algorithm>

namespace {

const QSet<QString>& DetailsHeadings() {
  static const QSet<QString> headings{QStringLiteral("Feature"),         QStringLiteral("Part"),
                                      QStringLiteral("General"),         QStringLiteral("Mass Properties"),
                                      QStringLiteral("Sub-assembly"),    QStringLiteral("Edge"),
                                      QStringLiteral("Measure")};
  return headings;
}

const QSet<QString>& DetailsTechnicalKeys() {
  static const QSet<QString> keys{
      QStringLiteral("engine"),    QStringLiteral("spec sha256"), QStringLiteral("sha256"),
      QStringLiteral("mesh sha256"), QStringLiteral("mesh bytes"), QStringLiteral("step"),
      QStringLiteral("mesh"),      QStringLiteral("parts drawn"), QStringLiteral("triangles"),
      QStringLiteral("viewport"),  QStringLiteral("grid"),        QStringLiteral("basis"),
      QStringLiteral("nodes"),     QStringLiteral("deviation"),   QStringLiteral("load"),
      QStringLiteral("tessellate"), QStringLiteral("name subshapes"), QStringLiteral("session ready"),
      QStringLiteral("named"),     QStringLiteral("Location")};
  return keys;
}

bool DetailsRowTagged(const QTreeWidgetItem* row) {
  return !row->data(0, kHeadTagRole).toString().isEmpty();
}

// A top-level row with what the view keeps of it: whether it is open and spans the row.
struct DetailsTopRow {
  QTreeWidgetItem* item = nullptr;
  bool open = false;
  bool spanned = false;
};

// Takes every top-level row out at once. Taking rows one at a time costs a pass over
// the rest for each, which a panel of thousands of rows cannot afford.
QList<DetailsTopRow> TakeDetailsTopRows(QTreeWidget* tree) {
  QList<DetailsTopRow> rows;
  rows.reserve(tree->topLevelItemCount());
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = tree->topLevelItem(i);
    rows.append({item, item->isExpanded(), item->isFirstColumnSpanned()});
  }
  tree->invisibleRootItem()->takeChildren();
  return rows;
}

// Puts the rows back at the top level in their new order, as open and spanning as they were.
void PutDetailsTopRows(QTreeWidget* tree, const QList<DetailsTopRow>& rows) {
  QList<QTreeWidgetItem*> items;
  items.reserve(rows.size());
  for (const DetailsTopRow& row : rows) items << row.item;
  tree->addTopLevelItems(items);
  for (const DetailsTopRow& row : rows) {
    if (row.spanned) row.item->setFirstColumnSpanned(true);
    if (row.open) row.item->setExpanded(true);
  }
}

}  // namespace

void AnswersFamily::NoteDetailsHead() {
  QTreeWidget* tree = window.DetailsTree();
  if (!tree || detailsHeadRunning) return;
  detailsHeadRunning = true;
  ++detailsHeadRuns;
  // The pass's own expanding must not be taken for the person's choice.
  const bool wasBlocked = tree->blockSignals(true);

  for (int i = tree->topLevelItemCount() - 1; i >= 0; --i) {
    QTreeWidgetItem* row = tree->topLevelItem(i);
    if (DetailsRowTagged(row)) {
      delete tree->takeTopLevelItem(i);
      continue;
    }
    // The check an earlier pass put into a group stands first in it.
    if (row->childCount() > 0 && DetailsRowTagged(row->child(0))) delete row->takeChild(0);
  }

  auto* panel = qobject_cast<OutlinerPanel*>(window.Outliner());
  if (tree->topLevelItemCount() > 0) {
    if (panel && panel->sawMismatch) {
      const QStringList& mismatches = panel->mismatches;
      const bool passed = mismatches.isEmpty();
      const int n = int(mismatches.size());
      const QString value = passed ? QStringLiteral("Passed")
                                   : QStringLiteral("%1 mismatch%2")
                                         .arg(QString::number(n), n == 1 ? QString() : QStringLiteral("es"));
      auto* check = new QTreeWidgetItem(QStringList{QStringLiteral("Geometry check"), value});
      check->setForeground(1, passed ? DetailInk::Light() : DetailInk::Muted());
      const QString tip = passed ? panel->mismatchNote : mismatches.join(QLatin1Char('\n'));
      check->setToolTip(0, tip);
      check->setToolTip(1, tip);
      check->setData(0, kHeadTagRole, QStringLiteral("check"));
      check->setFlags(Qt::ItemIsEnabled);
      tree->insertTopLevelItem(0, check);
    }
  } else {
    const QString named = window.SelectionNamed();
    const QString label =
        named.isEmpty() ? QStringLiteral("No selection.") : QStringLiteral("%1: no properties to show").arg(named);
    auto* empty = new QTreeWidgetItem(QStringList{label});
    empty->setForeground(0, DetailInk::Muted());
    empty->setData(0, kHeadTagRole, QStringLiteral("empty"));
    empty->setFlags(Qt::ItemIsEnabled);
    tree->addTopLevelItem(empty);
    empty->setFirstColumnSpanned(true);
  }

  NoteDetailsTechnical();

  // Rows after a heading go under it, up to the next heading, the Technical group or a
  // row of the pass's own; the rest keep their places.
  QList<DetailsTopRow> kept;
  QHash<QTreeWidgetItem*, QList<QTreeWidgetItem*>> gathered;
  QList<QTreeWidgetItem*> headings;
  QTreeWidgetItem* heading = nullptr;
  bool moving = false;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = tree->topLevelItem(i);
    if (DetailsHeadings().contains(row->text(0))) {
      heading = row;
      headings << row;
    } else if (row->data(0, kTechnicalGroupRole).toBool() || DetailsRowTagged(row)) {
      heading = nullptr;
    } else if (heading) {
      gathered[heading] << row;
      moving = true;
      continue;
    }
    kept.append({row, row->isExpanded(), row->isFirstColumnSpanned()});
  }
  if (moving) {
    tree->invisibleRootItem()->takeChildren();
    for (auto it = gathered.cbegin(); it != gathered.cend(); ++it) it.key()->addChildren(it.value());
    PutDetailsTopRows(tree, kept);
  }
  for (QTreeWidgetItem* row : std::as_const(headings)) {
    row->setData(0, kHeadingRowRole, true);
    row->setFlags(Qt::ItemIsEnabled);
    if (!row->data(0, kOpenedOnceRole).toBool()) {
      row->setExpanded(true);
      row->setData(0, kOpenedOnceRole, true);
    }
  }
  // The check is a fact of the part like its name: it reads first in the panel's first
  // group of the part rather than alone above the groups. A measurement's group holds the
  // measurement only, so the check passes it by.
  const auto partGroup = std::find_if(headings.cbegin(), headings.cend(), [](const QTreeWidgetItem* row) {
    return row->text(0) != QLatin1String("Measure");
  });
  if (partGroup != headings.cend() && tree->topLevelItemCount() > 0 &&
      tree->topLevelItem(0)->data(0, kHeadTagRole).toString() == QLatin1String("check"))
    (*partGroup)->insertChild(0, tree->takeTopLevelItem(0));

  tree->blockSignals(wasBlocked);
  detailsHeadRunning = false;
  // A row taken out of the tree loses the control drawn in it; the body's controls are
  // placed again where the pass moved their rows.
  window.PlaceBodyControls();
}

void AnswersFamily::NoteDetailsTechnical() {
  QTreeWidget* tree = window.DetailsTree();
  if (!tree) return;
  QTreeWidgetItem* group = nullptr;
  QList<QTreeWidgetItem*> noted;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = tree->topLevelItem(i);
    if (row->data(0, kTechnicalGroupRole).toBool()) {
      group = row;
      continue;
    }
    if (DetailsRowTagged(row) || (row->flags() & Qt::ItemIsEditable)) continue;
    if (DetailsTechnicalKeys().contains(row->text(0))) noted << row;
  }
  if (!group && noted.isEmpty()) return;
  const bool groupLast = group && tree->topLevelItem(tree->topLevelItemCount() - 1) == group;
  if (noted.isEmpty() && groupLast) {
    if (group->childCount() == 0) delete tree->takeTopLevelItem(tree->topLevelItemCount() - 1);
    else group->setExpanded(window.TechnicalOpen());
    return;
  }
  if (!group) {
    group = new QTreeWidgetItem(QStringList{QStringLiteral("Technical")});
    group->setForeground(0, DetailInk::Heading());
    group->setData(0, kTechnicalGroupRole, true);
    group->setData(0, kHeadingRowRole, true);
    group->setFlags(Qt::ItemIsEnabled);
  }
  const QSet<QTreeWidgetItem*> moving(noted.cbegin(), noted.cend());
  QList<DetailsTopRow> rows = TakeDetailsTopRows(tree);
  rows.removeIf([&moving, group](const DetailsTopRow& row) { return row.item == group || moving.contains(row.item); });
  for (QTreeWidgetItem* row : std::as_const(noted)) {
    const QString key = row->text(0);
    row->setToolTip(0, key);
    row->setText(0, TechnicalLabel(key));
  }
  group->addChildren(noted);
  if (group->childCount() == 0) {
    delete group;
    PutDetailsTopRows(tree, rows);
    return;
  }
  rows.append({group, false, true});
  PutDetailsTopRows(tree, rows);
  group->setExpanded(window.TechnicalOpen());
}
