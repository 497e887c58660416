// The Layer Manager: the project's layers as a table whose names and Shown and Locked
// boxes can be edited, with buttons for the layer commands. Every act goes through
// the window's own layer commands, so it is recorded, applied and said there; the
// table follows the undo history and so shows undo and redo at once.

#include "window/part/LayersFamily.h"

#include "window/part/LayersContext.h"

#include "common/HandId.h"
#include "project/History.h"
#include "projectfiles/Arrangement.h"

#include <QDialog>
#include <QMainWindow>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// The column numbers of the table, in the order of the header labels in ShowLayerManager; the two
// must be changed together.
enum LayerManagerColumn {
  kLayerName = 0,
  kLayerShown,
  kLayerLocked,
  kLayerColour,
  kLayerParts,
  kLayerCurrent
};

QIcon LayerManagerSwatch(const QColor& colour) {
  QPixmap swatch(12, 12);
  swatch.fill(colour);
  return QIcon(swatch);
}

// What the handlers share while the window is open.
struct LayerManagerState {
  // True while refill writes the rows. Setting text or a check box emits itemChanged just as a
  // person's edit does, and without this flag each refill would be taken for edits.
  bool filling = false;
  QString chooseNext;  // the layer New Layer made, chosen at the next refill
};

}  // namespace

// Goes round six hues. One existing layer gives index 0, "#4c9aff"; seven give 6 % 6 = 0, the same
// hue again. Adding 6 before the second remainder keeps the index in range for a count of 0: -1
// becomes 5.
QColor LayersFamily::NextLayerColour(int count) {
  static const char* const hues[] = {"#4c9aff", "#e0823d", "#5cb85c", "#b76cd9", "#d9c63d", "#3dc9d9"};
  const int at = ((count - 1) % 6 + 6) % 6;
  return QColor::fromString(QLatin1String(hues[at]));
}

// Builds the window once and raises it if it is already open. The table is a view of the
// arrangement: handlers pass edits to the family's commands, and refill then rewrites the rows
// from the result.
void LayersFamily::ShowLayerManager() {
  History* const history = window.TheHistory();
  if (layerManagerWindow) {
    layerManagerWindow->raise();
    layerManagerWindow->activateWindow();
    return;
  }
  // A small modeless tool window of the main window, gone when closed.
  auto* dialog = new QDialog(&window.Host());
  dialog->setWindowTitle(QStringLiteral("Layer Manager"));
  // Closing destroys the dialog, which sets the QPointer back to null, so the next call builds a
  // fresh window.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setModal(false);
  layerManagerWindow = dialog;

  auto* layout = new QVBoxLayout(dialog);
  auto* rows = new QTreeWidget(dialog);
  rows->setHeaderLabels({QStringLiteral("Layer"), QStringLiteral("Shown"), QStringLiteral("Locked"),
                         QStringLiteral("Colour"), QStringLiteral("Parts"), QStringLiteral("Current")});
  rows->setRootIsDecorated(false);
  rows->setSelectionMode(QAbstractItemView::SingleSelection);
  rows->setMinimumSize(520, 260);
  HandId(rows, QStringLiteral("layers.rows"));
  auto* colourRow = new QHBoxLayout;
  auto* colourLabel = new QLabel(QStringLiteral("Colour"), dialog);
  auto* colourBox = new QLineEdit(dialog);
  colourBox->setPlaceholderText(QStringLiteral("#rrggbb"));
  colourBox->setToolTip(QStringLiteral("The chosen layer's colour, as #rrggbb; Return sets it"));
  HandId(colourBox, QStringLiteral("layers.colour"));
  colourRow->addWidget(colourLabel);
  colourRow->addWidget(colourBox);
  auto* message = new QLabel(dialog);
  message->setTextFormat(Qt::PlainText);  // layer names come from the project file
  message->setWordWrap(true);
  message->setStyleSheet(QStringLiteral("color: %1;").arg(QStringLiteral("#8a8f98")));
  auto* buttons = new QDialogButtonBox(dialog);
  auto addButton = [buttons](const QString& text, QDialogButtonBox::ButtonRole role) {
    return buttons->addButton(text, role);
  };
  QPushButton* newLayer = addButton(QStringLiteral("New Layer"), QDialogButtonBox::ActionRole);
  QPushButton* deleteLayer = addButton(QStringLiteral("Delete Layer"), QDialogButtonBox::ActionRole);
  QPushButton* setCurrent = addButton(QStringLiteral("Set Current"), QDialogButtonBox::ActionRole);
  QPushButton* addSelection = addButton(QStringLiteral("Add Selection"), QDialogButtonBox::ActionRole);
  QPushButton* selectParts = addButton(QStringLiteral("Select Parts"), QDialogButtonBox::ActionRole);
  QPushButton* close = addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
  HandIdButtons(buttons, QStringLiteral("layers"));
  HandId(newLayer, QStringLiteral("layers.new-layer"));
  HandId(deleteLayer, QStringLiteral("layers.delete-layer"));
  HandId(setCurrent, QStringLiteral("layers.set-current"));
  HandId(addSelection, QStringLiteral("layers.add-selection"));
  HandId(selectParts, QStringLiteral("layers.select-parts"));
  HandId(close, QStringLiteral("layers.close"));
  layout->addWidget(rows);
  layout->addLayout(colourRow);
  layout->addWidget(message);
  layout->addWidget(buttons);

  // Shared ownership, since the handlers go on using the state after this method has returned; it
  // is freed with the last of them.
  auto state = std::make_shared<LayerManagerState>();
  // Rewrites every row from the arrangement, keeping the row chosen by name because the items
  // themselves are replaced. A layer just made takes precedence over the former choice, and with
  // no current row the arrangement's current layer is chosen.
  auto refill = [this, rows, state] {
    const Arrangement& arrangement = window.TheArrangement();
    state->filling = true;
    // Must be read before the rows are cleared, as the item it asks is deleted there.
    QString keep = rows->currentItem() ? rows->currentItem()->text(kLayerName) : arrangement.current;
    if (!state->chooseNext.isEmpty()) {
      keep = state->chooseNext;
      state->chooseNext.clear();
    }
    rows->clear();
    for (const Layer& layer : std::as_const(arrangement.layers)) {
      auto* row = new QTreeWidgetItem(rows);
      row->setText(kLayerName, layer.name);
      row->setCheckState(kLayerShown, layer.visible ? Qt::Checked : Qt::Unchecked);
      row->setCheckState(kLayerLocked, layer.locked ? Qt::Checked : Qt::Unchecked);
      row->setIcon(kLayerColour, LayerManagerSwatch(layer.colour));
      row->setText(kLayerColour, layer.colour.name(QColor::HexRgb).toLower());
      row->setText(kLayerParts, QString::number(layer.parts.size()));
      row->setText(kLayerCurrent, layer.name == arrangement.current ? QStringLiteral("current") : QString());
      // Only the other layers get an editable name; the name of layer "0" is used as a fixed key
      // elsewhere, as in ApplyArrangement.
      if (layer.name != QLatin1String("0")) row->setFlags(row->flags() | Qt::ItemIsEditable);
      if (layer.name == keep) rows->setCurrentItem(row);
    }
    for (int column = 0; column < rows->columnCount(); ++column) rows->resizeColumnToContents(column);
    state->filling = false;
  };
  // A refill replaces the items, so one asked for while an item reports its own
  // change waits until that report is over.
  auto refillSoon = [dialog, refill] { QMetaObject::invokeMethod(dialog, refill, Qt::QueuedConnection); };
  // Refills after a refusal as well, which puts a box or name the person changed back to what the
  // arrangement holds.
  auto outcome = [message, refillSoon](bool done, const QString& said, const QString& why) {
    message->setText(done ? said : why);
    refillSoon();
  };
  // Empty when no row is current; the empty name is passed on, and the command called decides what
  // to answer.
  auto chosen = [rows] { return rows->currentItem() ? rows->currentItem()->text(kLayerName) : QString(); };

  connect(rows, &QTreeWidget::itemChanged, dialog,
          [this, rows, state, outcome](QTreeWidgetItem* row, int column) {
            const Arrangement& arrangement = window.TheArrangement();
            if (state->filling) return;
            // Rows are made in the order of the layers, so the row's position finds its layer. The
            // row's text cannot serve for that, because after a rename it already holds the new
            // name. The range check covers a layer list that has become shorter than the table.
            const int at = rows->indexOfTopLevelItem(row);
            if (at < 0 || at >= arrangement.layers.size()) return;
            const QString old = arrangement.layers.at(at).name;
            QString why;
            if (column == kLayerName) {
              const QString typed = row->text(kLayerName);
              // An edit that ends with the same name is no change and must not add an undo act.
              if (typed == old) return;
              const bool done = ChangeLayer(old, QStringLiteral("name"), typed, why);
              outcome(done, QStringLiteral("renamed %1").arg(typed), why);
            } else if (column == kLayerShown || column == kLayerLocked) {
              // The box already shows the new state when this runs, so it is read as the wanted
              // value: clearing Shown on a layer sends "shown" with "off".
              const bool on = row->checkState(column) == Qt::Checked;
              const bool shown = column == kLayerShown;
              const bool done = ChangeLayer(old, shown ? QStringLiteral("shown") : QStringLiteral("locked"),
                                            on ? QStringLiteral("on") : QStringLiteral("off"), why);
              const QString word = shown ? (on ? QStringLiteral("shown") : QStringLiteral("hidden"))
                                         : (on ? QStringLiteral("locked") : QStringLiteral("unlocked"));
              outcome(done, QStringLiteral("layer %1 %2").arg(old, word), why);
            }
          });
  connect(newLayer, &QPushButton::clicked, dialog, [this, dialog, state, outcome] {
    // The count includes each layer in the list, so with one layer the suggestion is "Layer 1" and
    // the colour is the first hue.
    const int count = int(window.TheArrangement().layers.size());
    QString typed = QStringLiteral("Layer %1").arg(count);
    if (!AskName(QStringLiteral("New Layer"), dialog, typed)) return;
    // Noted ahead of the command, so the refill that follows finds it and chooses the new row.
    // Refill clears it after one use, whether or not a row matches.
    state->chooseNext = typed.trimmed();
    QString why;
    const bool done = NewLayer(typed, NextLayerColour(count), why);
    outcome(done, QStringLiteral("layer %1 made and current").arg(typed.trimmed()), why);
  });
  // The name is taken before the command because the message needs it after the layer is gone.
  connect(deleteLayer, &QPushButton::clicked, dialog, [this, chosen, outcome] {
    const QString layer = chosen();
    QString why;
    const bool done = ChangeLayer(layer, QStringLiteral("remove"), QString(), why);
    outcome(done, QStringLiteral("layer %1 deleted").arg(layer), why);
  });
  connect(setCurrent, &QPushButton::clicked, dialog, [this, chosen, outcome] {
    const QString layer = chosen();
    QString why;
    const bool done = ChangeLayer(layer, QStringLiteral("current"), QString(), why);
    outcome(done, QStringLiteral("layer %1 current").arg(layer), why);
  });
  // Reads two selections: the layer from this table and the parts from the viewport.
  connect(addSelection, &QPushButton::clicked, dialog, [this, chosen, outcome] {
    const QString layer = chosen();
    QString why;
    const bool done = AssignSelectionToLayer(layer, why);
    outcome(done, QStringLiteral("the selection is on layer %1").arg(layer), why);
  });
  connect(selectParts, &QPushButton::clicked, dialog, [this, chosen, outcome] {
    const QString layer = chosen();
    QString why;
    const bool done = SelectLayerParts(layer, why);
    outcome(done, QStringLiteral("layer %1's parts selected").arg(layer), why);
  });
  // Sends the typed text through the same command as the other edits, so a colour change is
  // undoable too.
  connect(colourBox, &QLineEdit::returnPressed, dialog, [this, chosen, outcome, colourBox] {
    const QString layer = chosen();
    const QString text = colourBox->text().trimmed();
    QString why;
    const bool done = ChangeLayer(layer, QStringLiteral("colour"), text, why);
    outcome(done, QStringLiteral("layer %1 coloured %2").arg(layer, text), why);
  });
  connect(close, &QPushButton::clicked, dialog, &QDialog::close);
  // Undo, redo and changes made elsewhere reach the table this way. With the dialog as context the
  // connection ends when the window is destroyed, though the history lives on.
  if (history) connect(history, &History::Changed, dialog, refillSoon);
  // The first fill is direct, so the rows are there before the window is shown.
  refill();
  dialog->show();
}
