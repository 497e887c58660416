// The Select by Name window: every part, face and spec node that can be selected
// now, filtered by typed text, and the chosen rows selected through the window's
// members.

#include "window/part/LayersFamily.h"

#include "window/part/LayersContext.h"

#include "common/Figures.h"
#include "common/HandId.h"
#include "viewport/ViewportWidget.h"
#include "projectfiles/Arrangement.h"
#include "window/PartOnSession.h"
#include "partfacts/PartSession.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The solid nodes under a node, depth first, each before the nodes it holds.
void SelectByNameWalk(const QJsonObject& node, const QString& address, QList<QString>& members) {
  // Addresses grow by a dot and the member's key: a node "solid" holding a member "a" gives
  // "node:solid" and then "node:solid.a". The walk ends at nodes for which ShapeMembersOf names
  // nothing.
  members << QStringLiteral("node:%1").arg(address);
  for (const QString& key : ShapeMembersOf(node))
    SelectByNameWalk(node.value(key).toObject(), address + QLatin1Char('.') + key, members);
}

struct SelectByNameCounts {
  int parts = 0;
  int faces = 0;
  int nodes = 0;
};

}  // namespace

// Writes parts first, then faces, then nodes, in the same "kind:rest" form that SelectMembers
// reads, so an entry can be passed back unchanged. Edges or other kinds of subshape are passed
// over.
QList<QString> LayersFamily::SelectableMembers() const {
  ViewportWidget* const viewport = window.Viewport();
  QList<QString> members;
  if (viewport)
    for (const QString& name : viewport->PartNames()) members << QStringLiteral("part:%1").arg(name);
  for (const PartSubshape& shape : window.PartInHand().subshapes)
    if (shape.kind == QLatin1String("face")) members << QStringLiteral("face:%1").arg(shape.index);
  // Nodes are gathered just from the "solid" object of the spec; a spec without one adds none.
  if (!window.PartInHand().spec.isEmpty()) {
    const QJsonObject solid = window.PartInHand().spec.value(QStringLiteral("solid")).toObject();
    if (!solid.isEmpty()) SelectByNameWalk(solid, QStringLiteral("solid"), members);
  }
  return members;
}

// Opens the window, or raises the one already open. It is modeless, so the main window can change
// while the rows stay; SelectMembers therefore checks each chosen member again.
void LayersFamily::ShowSelectByName() {
  if (selectByNameWindow) {
    selectByNameWindow->raise();
    selectByNameWindow->activateWindow();
    return;
  }
  auto* dialog = new QDialog(&window.Host());
  dialog->setWindowTitle(QStringLiteral("Select by Name"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setModal(false);
  selectByNameWindow = dialog;

  auto* layout = new QVBoxLayout(dialog);
  auto* search = new QLineEdit(dialog);
  search->setPlaceholderText(QStringLiteral("Search"));
  search->setClearButtonEnabled(true);
  HandId(search, QStringLiteral("select-by-name.search"));
  auto* rows = new QTreeWidget(dialog);
  rows->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Kind"), QStringLiteral("Detail")});
  rows->setRootIsDecorated(false);
  rows->setSelectionMode(QAbstractItemView::ExtendedSelection);
  rows->setMinimumSize(420, 320);
  HandId(rows, QStringLiteral("select-by-name.rows"));
  auto* count = new QLabel(dialog);
  count->setTextFormat(Qt::PlainText);  // part and node names come from files
  count->setWordWrap(true);
  count->setStyleSheet(QStringLiteral("color: %1;").arg(QStringLiteral("#8a8f98")));
  auto* buttons = new QDialogButtonBox(dialog);
  QPushButton* select = buttons->addButton(QStringLiteral("Select"), QDialogButtonBox::ActionRole);
  QPushButton* close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
  HandIdButtons(buttons, QStringLiteral("select-by-name"));
  HandId(select, QStringLiteral("select-by-name.select"));
  HandId(close, QStringLiteral("select-by-name.close"));
  layout->addWidget(search);
  layout->addWidget(rows);
  layout->addWidget(count);
  layout->addWidget(buttons);

  // Runs at opening and after each change of the search text, building all rows anew. Rows chosen
  // before a change of the text are therefore no longer chosen after it.
  auto fill = [this, rows, count, search] {
    const Arrangement& arrangement = window.TheArrangement();
    ViewportWidget* const viewport = window.Viewport();
    rows->clear();
    const QString wanted = search->text().trimmed();
    SelectByNameCounts counts;
    // The first face of each number, as FaceByIndex finds it, looked up once.
    QHash<int, const PartSubshape*> faceOf;
    // The map saves a search of the subshapes for each face row. Its pointers are good for this
    // fill alone, as the list may be replaced when another part is taken in hand.
    for (const PartSubshape& shape : std::as_const(window.PartInHand().subshapes))
      if (shape.kind == QLatin1String("face") && !faceOf.contains(shape.index))
        faceOf.insert(shape.index, &shape);
    // Painting is held back while rows are added and hidden, and must be switched on again below
    // or the table would stay frozen.
    rows->setUpdatesEnabled(false);
    for (const QString& member : SelectableMembers()) {
      const qsizetype colon = member.indexOf(QLatin1Char(':'));
      const QString kind = member.left(colon);
      const QString rest = member.mid(colon + 1);
      auto* row = new QTreeWidgetItem(rows);
      // The full member text travels with the row, since the visible text drops its kind: "face:7"
      // is shown as "Face 7", which SelectMembers could not read.
      row->setData(0, Qt::UserRole, member);
      if (kind == QLatin1String("part")) {
        const int index = viewport ? viewport->IndexOfPart(rest) : -1;
        const bool locked = viewport && viewport->PartLocked(index);
        QString detail = QStringLiteral("layer %1").arg(arrangement.LayerOf(rest));
        if (locked) detail += QStringLiteral(", locked");
        if (viewport && viewport->PartLayerHidden(index)) detail += QStringLiteral(", hidden");
        row->setText(0, rest);
        row->setText(1, QStringLiteral("Part"));
        row->setText(2, detail);
        // SelectMembers refuses parts on locked layers, so the row cannot be chosen in the first
        // place, though it is still listed.
        if (locked) row->setFlags(row->flags() & ~Qt::ItemIsSelectable);
        ++counts.parts;
      } else if (kind == QLatin1String("face")) {
        bool whole = false;
        int number = rest.toInt(&whole, 10);
        if (!whole) number = 0;
        row->setText(0, QStringLiteral("Face %1").arg(rest));
        row->setText(1, QStringLiteral("Face"));
        // A face without a matching record keeps its row, with the detail left blank.
        if (const PartSubshape* face = faceOf.value(number))
          row->setText(2, QStringLiteral("%1  %2").arg(Figure(face->sizeMm, QStringLiteral("mm2"), 4),
                                                       face->geometry));
        ++counts.faces;
      } else {
        row->setText(0, rest);
        row->setText(1, QStringLiteral("Node"));
        row->setText(2, NodeAt(window.PartInHand().spec, rest).value(QStringLiteral("kind")).toString());
        ++counts.nodes;
      }
      // The name and the detail are both searched, without regard to case, so "locked" finds parts
      // on locked layers. The Kind column is not searched.
      const bool shown = wanted.isEmpty() || row->text(0).contains(wanted, Qt::CaseInsensitive) ||
                         row->text(2).contains(wanted, Qt::CaseInsensitive);
      // Rows that do not match are hidden, not left out, so the counts below tell what can be
      // selected in all, whatever the search text.
      row->setHidden(!shown);
    }
    rows->setUpdatesEnabled(true);
    rows->resizeColumnToContents(0);
    count->setText(QStringLiteral("%1 parts, %2 faces, %3 nodes")
                       .arg(Figures::Whole(counts.parts), Figures::Whole(counts.faces), Figures::Whole(counts.nodes)));
    count->setToolTip(counts.parts + counts.faces + counts.nodes == 0
                          ? QStringLiteral("Nothing is open, so there is no name to choose from.")
                          : QString());
  };
  // Serves the Select button and a double click alike, and acts on all the selected rows. A double
  // click on a locked part adds nothing, as its row cannot be selected.
  auto choose = [this, rows, count] {
    QStringList chosen;
    for (const QTreeWidgetItem* row : rows->selectedItems()) chosen << row->data(0, Qt::UserRole).toString();
    if (chosen.isEmpty()) {
      count->setText(QStringLiteral("None chosen"));
      return;
    }
    QString why;
    if (SelectMembers(chosen, why))
      count->setText(QStringLiteral("Selected %1").arg(chosen.join(QStringLiteral(", "))));
    else
      count->setText(why);
  };
  // Qt lets a handler take fewer arguments than the signal sends, so the text is dropped here and
  // fill reads the search box itself.
  connect(search, &QLineEdit::textChanged, dialog, fill);
  connect(select, &QPushButton::clicked, dialog, choose);
  connect(rows, &QTreeWidget::itemDoubleClicked, dialog, choose);
  connect(close, &QPushButton::clicked, dialog, &QDialog::close);
  fill();
  dialog->show();
}
