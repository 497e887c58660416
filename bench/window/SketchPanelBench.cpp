// The sketch panel's refresh on a sketch with many constraints, against a bare
// QTreeWidget fill of the same rows. The refresh also runs the eleven pick checks
// and copies the document; the aim is within twice the bare fill, and under 16 ms
// (one frame) at 1,000 constraints.
#include "sketch/SketchPanel.h"

#include <QApplication>
#include <QHeaderView>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include "BenchApp.h"

namespace {

// Builds one made-up sketch state and feeds it to both benchmarks, so the panel and the bare tree
// work from the same constraints. The panel is shown that state once, before timing, and each
// round only repeats NoteState on it. The tree is emptied and filled again every round, with its
// column setup left outside the loop. Both run at 1,000 and 5,000 constraints, which shows how
// each grows with the count.
SketchPanel::Showing Big(int constraints) {
  SketchPanel::Showing s;
  s.open = true;
  s.name = QStringLiteral("Bench");
  s.projectFolder = QStringLiteral("/tmp/bench");
  // Constraint i refers to lines i / 2 + 1 and i / 2 + 2, so two constraints share each pair of
  // neighbours. The extra 2 keeps the last reference in range: 1,001 constraints give 502 lines,
  // and i = 1000 refers to 501 and 502.
  const int lines = constraints / 2 + 2;
  for (int i = 0; i < lines; ++i) {
    s.doc.AddLine({double(i), 0}, {double(i) + 1, 1});
    s.entityLabels.append({i + 1, QStringLiteral("Line%1").arg(i + 1)});
  }
  static const char* kinds[] = {"Coincident", "Horizontal", "Distance", "Parallel", "Angle", "Block"};
  for (int i = 0; i < constraints; ++i) {
    SketchConstraint c;
    c.name = "c" + std::to_string(i + 1);
    c.kind = kinds[i % 6];
    c.refs = {{i / 2 + 1, SketchAt::End}, {i / 2 + 2, SketchAt::Start}};
    // Two of the six kinds carry a value, a third of the rows: i = 2 is a Distance of 10.25, i = 4
    // an Angle of 10.5 in degrees.
    if (c.kind == "Distance" || c.kind == "Angle") {
      c.hasValue = true;
      c.value = 10.0 + i * 0.125;
      c.degrees = c.kind == "Angle";
    }
    s.constraints.push_back(c);
  }
  s.doc.constraints = s.constraints;
  s.entityCount = lines;
  s.constraintCount = constraints;
  s.picked = {1, 2};
  s.pickedLines = 2;
  s.solution.answered = true;
  s.solution.redundant = QStringList{QStringLiteral("c7")};
  return s;
}

void BM_SketchPanelNoteState(benchmark::State& state) {
  BenchApp();
  SketchPanel panel(nullptr);
  panel.resize(300, 640);
  panel.Show(Big(int(state.range(0))));
  for (auto _ : state) panel.NoteState();
}
BENCHMARK(BM_SketchPanelNoteState)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_BareTreeFill(benchmark::State& state) {
  BenchApp();
  const SketchPanel::Showing s = Big(int(state.range(0)));
  QTreeWidget tree;
  tree.resize(300, 400);
  tree.setColumnCount(4);
  tree.header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  tree.header()->setSectionResizeMode(2, QHeaderView::Stretch);
  tree.header()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
  for (auto _ : state) {
    // Deletes the previous round's items, so that cost is in the time too.
    tree.clear();
    QList<QTreeWidgetItem*> rows;
    for (const SketchConstraint& c : s.constraints) {
      auto* row = new QTreeWidgetItem;
      row->setText(0, QString::fromStdString(c.name));
      row->setText(2, QString::fromStdString(c.kind));
      if (c.hasValue) row->setText(3, QString::number(c.value));
      rows << row;
    }
    // One call inserts the whole batch, and the tree takes ownership of the items.
    tree.addTopLevelItems(rows);
  }
}
BENCHMARK(BM_BareTreeFill)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
