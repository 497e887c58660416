// The draft layout sheet draws one row widget per shape and per dimension; a large
// layout (5,000 shapes, 1,000 dimensions) against a QTableView over the same rows,
// the yardstick of a view that draws only what is on screen.

#include "records/CadDraftRecord.h"
#include "sheets/CadDraftSheet.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStandardItemModel>
#include <QTableView>

#include <benchmark/benchmark.h>
#include "BenchApp.h"

namespace {

// Builds the same 5,000 shapes and 1,000 dimensions on every call, with values taken from the
// index alone, so both benchmarks below draw identical rows.
CadDraftRecord LargeLayout() {
  CadDraftRecord record;
  record.name = QStringLiteral("large");
  record.plane = QStringLiteral("XY");
  for (int i = 0; i < 5000; ++i) {
    CadDraftShape shape;
    shape.name = QStringLiteral("shape%1").arg(i);
    shape.kind = i % 3 == 0 ? QStringLiteral("circle") : QStringLiteral("polyline");
    // Every fourth shape is open, and only closed ones have hasArea set, so rows with and without
    // an area both occur. Shape 5 is a closed polyline with 6 edges, 11.25 mm long and 7.5 mm2 in
    // area.
    shape.closed = i % 4 != 0;
    shape.edges = 1 + i % 9;
    shape.lengthMm = 10 + i * 0.25;
    shape.hasArea = shape.closed;
    shape.areaMm2 = i * 1.5;
    shape.hasFrom = shape.hasTo = true;
    shape.fromMm = {double(i), 0, 0};
    shape.toMm = {double(i) + 10, 5, 0};
    record.shapes << shape;
  }
  // Dimension i names shape i, so only the first 1,000 shapes are dimensioned.
  for (int i = 0; i < 1000; ++i) {
    CadDraftDimension dimension;
    dimension.of = QStringLiteral("shape%1").arg(i);
    dimension.kind = i % 2 ? QStringLiteral("length") : QStringLiteral("diameter");
    dimension.edge = i % 4;
    dimension.measuredMm = 5 + i;
    // Every third dimension asks for a size, equal to the measured one.
    dimension.hasExpect = i % 3 == 0;
    dimension.expectMm = 5 + i;
    dimension.hasFrom = dimension.hasTo = true;
    dimension.toMm = {double(i), 1, 0};
    record.dimensions << dimension;
  }
  // Must follow the shape loop's count if that changes.
  record.totalShapes = 5000;
  return record;
}

// No event loop runs between iterations, so without this call objects given to deleteLater would
// pile up.
void FlushDraftDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void CadDraftSheetShowLarge(benchmark::State& state) {
  BenchApp();
  // Built before the loop, so the timing leaves it out.
  const CadDraftRecord record = LargeLayout();
  CadDraftSheet sheet(nullptr);
  sheet.resize(1200, 800);
  for (auto _ : state) {
    sheet.Show(record);
    FlushDraftDeletes();
  }
}
BENCHMARK(CadDraftSheetShowLarge)->Unit(benchmark::kMillisecond);

void TableViewOfTheSameRows(benchmark::State& state) {
  BenchApp();
  const CadDraftRecord record = LargeLayout();
  QTableView view;
  view.resize(1200, 800);
  for (auto _ : state) {
    // Filled before the view gets it, so the view does not react to each of the 6,000 appended
    // rows.
    auto* model = new QStandardItemModel(0, 4, &view);
    for (const CadDraftShape& shape : record.shapes)
      model->appendRow({new QStandardItem(shape.name), new QStandardItem(CadDraftSheet::ShapeKindText(shape)),
                        new QStandardItem(DraftLengthText(shape)), new QStandardItem(DraftAreaText(shape))});
    for (const CadDraftDimension& dimension : record.dimensions)
      model->appendRow({new QStandardItem(DraftDimensionOfText(dimension)),
                        new QStandardItem(DraftMeasuredText(dimension)), new QStandardItem(DraftAskedText(dimension)),
                        new QStandardItem(CadDraftSheet::Point(dimension.toMm, dimension.hasTo))});
    // Null on the first pass. setModel does not delete the model it replaces, so the old one is
    // released below, once the view has let go of it.
    QAbstractItemModel* old = view.model();
    view.setModel(model);
    view.repaint();
    if (old) old->deleteLater();
    FlushDraftDeletes();
  }
}
BENCHMARK(TableViewOfTheSameRows)->Unit(benchmark::kMillisecond);

}  // namespace
