// The drawing sheet spec read from the Drawing Sheet dialog, and the asking function
// that runs the dialog for the window's drawing sheet command.
#include "forms/SpecActions.h"
#include "forms/SpecActionsKit.h"

#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>

namespace {

// The first two numbers of a line edit: a third typed is dropped.
QJsonArray SheetPair(const QLineEdit* edit) {
  QJsonArray numbers = Triple(edit);
  // The last element goes, not the third by index, so this counts on Triple handing back three
  // numbers.
  numbers.removeLast();
  return numbers;
}

// QTableWidget gives a null item for a cell that was never filled. It reads as empty text here, so
// the caller treats it just like a cell holding only spaces.
QString SheetCellText(const QTableWidget* table, int row, int column) {
  const QTableWidgetItem* item = table->item(row, column);
  return item ? item->text().trimmed() : QString();
}

}  // namespace

// Reads the widgets and changes none of them, so the dialog must still exist when this runs.
// Optional parts (revisions, section, detail, dimensions, parts list, balloons) are left out by
// omitting their key, while views and title are written even when they are empty.
QJsonObject SheetSpecFrom(const SheetDialog& record, const QString& partPath) {
  QJsonObject spec;
  spec.insert(QStringLiteral("name"), record.name->text().trimmed());
  spec.insert(QStringLiteral("of"), QFileInfo(partPath).fileName());
  spec.insert(QStringLiteral("sheet"), record.sheet->currentText());
  // The first entry of the list stands for fitting, so "scale" holds either the word "fit" or the
  // number from drawnAt, and a reader of the spec has to accept both types.
  if (record.scale->currentIndex() == 0)
    spec.insert(QStringLiteral("scale"), QStringLiteral("fit"));
  else
    spec.insert(QStringLiteral("scale"), record.drawnAt->value());
  QJsonArray views;
  // Names and check boxes are paired by position. The loop stops at the shorter list, so a name
  // without a box is never looked up.
  for (qsizetype i = 0; i < record.viewNames.size() && i < record.views.size(); ++i)
    if (record.views.at(i)->isChecked()) views.append(record.viewNames.at(i));
  spec.insert(QStringLiteral("views"), views);
  QJsonObject title;
  for (auto it = record.titleFields.cbegin(); it != record.titleFields.cend(); ++it) {
    const QString text = it.value()->text().trimmed();
    if (!text.isEmpty()) title.insert(it.key(), text);
  }
  spec.insert(QStringLiteral("title"), title);
  spec.insert(QStringLiteral("projection"), record.projection->currentData().toString());
  spec.insert(QStringLiteral("template"), true);
  QJsonArray revisions;
  for (int row = 0; row < record.revisions->rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < 4; ++column) cells << SheetCellText(record.revisions, row, column);
    // A row is dropped only when all four cells are blank. One with just a description is kept,
    // its other three keys holding empty strings.
    if (cells.join(QString()).isEmpty()) continue;
    revisions.append(QJsonObject{{QStringLiteral("rev"), cells.at(0)},
                                 {QStringLiteral("date"), cells.at(1)},
                                 {QStringLiteral("description"), cells.at(2)},
                                 {QStringLiteral("by"), cells.at(3)}});
  }
  if (!revisions.isEmpty()) spec.insert(QStringLiteral("revisions"), revisions);
  spec.insert(QStringLiteral("hiddenLines"), record.hiddenLines->isChecked());
  spec.insert(QStringLiteral("centreMarks"), record.centreMarks->isChecked());
  // The check box alone decides: points typed while it is off stay in the dialog and never reach
  // the spec. The detail below follows the same rule.
  if (record.section->isChecked())
    spec.insert(QStringLiteral("section"), QJsonObject{{QStringLiteral("atMm"), Triple(record.sectionPoint)},
                                                      {QStringLiteral("normal"), Triple(record.sectionNormal)},
                                                      {QStringLiteral("pageAtMm"), SheetPair(record.sectionPage)}});
  if (record.detail->isChecked())
    spec.insert(QStringLiteral("detail"), QJsonObject{{QStringLiteral("view"), record.detailView->currentText()},
                                                     {QStringLiteral("centreMm"), SheetPair(record.detailCentre)},
                                                     {QStringLiteral("radiusMm"), record.detailRadius->value()},
                                                     {QStringLiteral("magnification"), record.detailScale->value()},
                                                     {QStringLiteral("pageAtMm"), SheetPair(record.detailPage)}});
  // The pointer may be null as well as point to an empty list, and both leave the key out.
  if (record.dimensions && !record.dimensions->isEmpty()) {
    QJsonArray dimensions;
    for (const QJsonObject& dimension : *record.dimensions) dimensions.append(dimension);
    spec.insert(QStringLiteral("dimensions"), dimensions);
  }
  if (record.partsList && !record.partsList->isEmpty()) spec.insert(QStringLiteral("partsList"), *record.partsList);
  if (record.balloons && !record.balloons->isEmpty()) spec.insert(QStringLiteral("balloons"), *record.balloons);
  return spec;
}

// Returns true only for an accepted dialog, and spec keeps its old content otherwise. A parent
// that is not a MainWindow still gets the dialog, without the edge lighting and the placing.
bool AskForDrawingSheet(QWidget* parent, const QString& partPath, QJsonObject& spec, const QList<SheetEdge>& edges,
                        const QString& edgesRefused) {
  const SheetDialog record = BuildSheetDialog(parent, partPath, edges, edgesRefused);
  // exec runs its own event loop, during which the dialog can be destroyed along with its parent.
  // This pointer then turns null, so the record's widgets are not read and the delete at the end
  // does nothing.
  QPointer<QDialog> dialog(record.dialog);
  QPointer<ViewportWidget> view;
  int litBefore = -1;
  QList<int> litAlsoBefore;
  if (auto* window = qobject_cast<MainWindow*>(parent)) {
    view = window->viewport;
    if (view) {
      litBefore = view->LitEdge();
      litAlsoBefore = view->LitEdgesAlso();
    }
    QPointer<MainWindow> held(window);
    const auto light = [held, edges](int index) {
      if (!held || !held->viewport || index < 0 || index >= edges.size()) return;
      held->viewport->LightEdge(SheetEdgeInSession(edges.at(index), held->subshapes), {});
    };
    QObject::connect(record.dimensionEdge, &QComboBox::currentIndexChanged, record.dialog, light);
    // Connecting does not announce the current choice, so the edge already selected is lit by hand
    // once.
    light(record.dimensionEdge->currentIndex());
    // Lines up the right edges: a window at x 100, 1600 wide, puts a 500 wide dialog at x 1200.
    record.dialog->move(window->x() + window->width() - record.dialog->width(), window->y() + 40);
  }
  const bool drawn = record.dialog->exec() == QDialog::Accepted && dialog;
  if (drawn) spec = SheetSpecFrom(record, partPath);
  // The dialog's light was only a pointer to the edge being chosen: what was lit before
  // stands again.
  if (view) view->LightEdge(litBefore, litAlsoBefore);
  delete dialog.data();
  return drawn;
}
