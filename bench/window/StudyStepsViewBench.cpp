// The steps tree at the top of both study panels, which they redraw on every keystroke:
// six steps and four result lines shown, against filling a bare Qt tree with the same
// rows.

#include "studies/StudyStepsView.h"

#include <QCoreApplication>
#include <QTreeWidget>

#include <benchmark/benchmark.h>
#include "BenchApp.h"

namespace {

QList<StudyStep> StepsViewBenchSteps() {
  return {{"Part", StudyStep::Done, "plate.step", ""},
          {"Material", StudyStep::Done, "Steel", ""},
          {"Fixed", StudyStep::Done, "the -x side, 1 face at x = 0 mm", ""},
          {"Load", StudyStep::Ready, "Face2 Plane 200 mm2, 100 N along -z", ""},
          {"Mesh", StudyStep::Optional, "Default, 2 mm, order 2", "Created when Solve runs"},
          {"Solve", StudyStep::Ready, "Ready", ""}};
}

const QStringList kStepsViewBenchResults{"Von Mises Stress (Nodal)\tmax 220.3 MPa", "Peak Von Mises Stress (Element)\t100.0 MPa",
                                         "Displacement\tmax 0.012 mm", "Factor of Safety\tmin 2.000"};

void StudyStepsViewShow(benchmark::State& state) {
  BenchApp();
  StudyStepsView view("study");
  view.resize(360, 400);
  view.show();
  view.SetResults(kStepsViewBenchResults);
  const QList<StudyStep> steps = StepsViewBenchSteps();
  for (auto _ : state) {
    view.Show(steps);
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(view.Tree()->topLevelItemCount());
  }
}
BENCHMARK(StudyStepsViewShow)->Unit(benchmark::kMicrosecond);

// The same root, five rows and four result rows in a plain tree.
void BareTreeOfTheSameRows(benchmark::State& state) {
  BenchApp();
  QTreeWidget tree;
  tree.setColumnCount(2);
  tree.resize(360, 400);
  tree.show();
  const QList<QStringList> rows{{"Materials", "Steel"},
                                {"Constraints", "the -x side, 1 face at x = 0 mm"},
                                {"Loads", "Face2 Plane 200 mm2, 100 N along -z"},
                                {"Mesh", "Default, 2 mm"},
                                {"Results", ""}};
  for (auto _ : state) {
    tree.clear();
    auto* root = new QTreeWidgetItem(&tree, QStringList{"Study1 (Static Stress)"});
    QTreeWidgetItem* last = nullptr;
    for (const QStringList& row : rows) last = new QTreeWidgetItem(root, row);
    for (const QString& line : kStepsViewBenchResults) new QTreeWidgetItem(last, line.split('\t'));
    tree.expandAll();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(tree.topLevelItemCount());
  }
}
BENCHMARK(BareTreeOfTheSameRows)->Unit(benchmark::kMicrosecond);

}  // namespace
