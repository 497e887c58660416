// The model tree and the content browser on big projects: drawing an assembly of
// 5,000 parts and one keystroke of the tree's search over it, each against a bare Qt
// tree holding the same 5,000 rows; and the content browser's walk and naming of
// 20,000 files against find(1) listing the same tree.

#include "project/ContentBrowser.h"
#include "project/OutlinerPanel.h"
#include "window/documents/RecordKinds.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>
#include "BenchApp.h"

namespace {

// Builds the assembly record in memory, so no file has to exist. The totals follow from the count:
// 5,000 parts give 5,000 solids and a volume of 5,000,000 mm3. A caller checks RowsDrawn()
// afterwards, because a refused record would leave little to time.
QJsonObject BigAssembly(int parts) {
  QJsonArray placed;
  for (int i = 0; i < parts; ++i) {
    // Part i stands at x = i mm. Only p0 is grounded, and every other part is marked connected,
    // although the list of joints stays empty.
    placed.append(QJsonObject{{"name", QStringLiteral("p%1").arg(i)},
                              {"path", QStringLiteral("parts/p%1.step").arg(i)},
                              {"kind", "part"},
                              {"atMm", QJsonArray{i, 0, 0}},
                              {"solids", 1},
                              {"volumeMm3", 1000},
                              {"grounded", i == 0},
                              {"connected", i != 0}});
  }
  return QJsonObject{{"name", "big"},
                     {"engine", "kernel 7.8"},
                     {"step", QJsonObject{{"path", "big.step"}}},
                     {"document", QJsonObject{{"path", "big.FCStd"}}},
                     {"askedFor", QJsonArray()},
                     {"parts", placed},
                     {"joints", QJsonArray()},
                     {"mismatches", QJsonArray()},
                     {"measured", QJsonObject{{"solids", parts}, {"closed", true}, {"volumeMm3", parts * 1000}}},
                     {"tree", QJsonObject{{"record", "big.cadasm.json"}}}};
}

// The record is built once, before the timing. The first Show is untimed and also proves the
// record is accepted, so each timed Show replaces a tree that is already filled.
void DrawAssemblyOf5000Parts(benchmark::State& state) {
  BenchApp();
  const QJsonObject record = BigAssembly(5000);
  OutlinerPanel panel;
  panel.Show(record, QString(), QJsonObject());
  if (panel.RowsDrawn() < 5000) {
    state.SkipWithError("the assembly record was refused: nothing would be measured");
    return;
  }
  for (auto _ : state) {
    panel.Show(record, QString(), QJsonObject());
    benchmark::DoNotOptimize(panel.topLevelItemCount());
  }
}
BENCHMARK(DrawAssemblyOf5000Parts)->Unit(benchmark::kMillisecond);

void FilterKeystrokeOver5000Parts(benchmark::State& state) {
  BenchApp();
  OutlinerPanel panel;
  panel.Show(BigAssembly(5000), QString(), QJsonObject());
  if (panel.RowsDrawn() < 5000) {
    state.SkipWithError("the assembly record was refused: nothing would be searched");
    return;
  }
  // The text alternates so that no keystroke repeats the one before it, as if a letter were typed
  // and then taken back.
  bool longer = false;
  for (auto _ : state) {
    panel.Filter(longer ? QStringLiteral("p49") : QStringLiteral("p4"));
    longer = !longer;
  }
}
BENCHMARK(FilterKeystrokeOver5000Parts)->Unit(benchmark::kMillisecond);

// The yardstick of the two above: a bare tree of four columns, one row for the assembly
// and one under it for each part, named as the model tree names them.
void FillBareTree(QTreeWidget& tree, int parts) {
  // Clearing deletes the rows of the pass before, so the timed figure holds their removal as well
  // as the new build.
  tree.clear();
  auto* top = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("big")});
  // The rows are made without a parent and handed over in one addChildren call, which gives the
  // tree their ownership and inserts them together instead of one at a time.
  QList<QTreeWidgetItem*> rows;
  rows.reserve(parts);
  for (int i = 0; i < parts; ++i)
    rows.append(new QTreeWidgetItem(QStringList{QStringLiteral("p%1").arg(i), QString(), QString(),
                                                QStringLiteral("Part")}));
  top->addChildren(rows);
  top->setExpanded(true);
}

void DrawBareTreeOf5000Rows(benchmark::State& state) {
  BenchApp();
  QTreeWidget tree;
  tree.setColumnCount(4);
  for (auto _ : state) {
    FillBareTree(tree, 5000);
    benchmark::DoNotOptimize(tree.topLevelItemCount());
  }
}
BENCHMARK(DrawBareTreeOf5000Rows)->Unit(benchmark::kMillisecond);

void FilterKeystrokeOverBareTree(benchmark::State& state) {
  BenchApp();
  QTreeWidget tree;
  tree.setColumnCount(4);
  FillBareTree(tree, 5000);
  // The pointer stays valid through the loop because nothing clears or refills the tree after
  // this.
  QTreeWidgetItem* top = tree.topLevelItem(0);
  bool longer = false;
  for (auto _ : state) {
    // Of p0 to p4999, "p4" is contained in 1,111 names (1 + 10 + 100 + 1,000) and "p49" in 111, so
    // after the first pass each keystroke changes the visibility of 1,000 rows.
    const QString text = longer ? QStringLiteral("p49") : QStringLiteral("p4");
    for (int i = 0; i < top->childCount(); ++i) {
      QTreeWidgetItem* row = top->child(i);
      row->setHidden(!row->text(0).contains(text, Qt::CaseInsensitive));
    }
    longer = !longer;
  }
}
BENCHMARK(FilterKeystrokeOverBareTree)->Unit(benchmark::kMillisecond);

const char* const kSuffixes[] = {".step", ".stl", ".json", ".md", ".png", ".cadbuild.json", ".py", ".txt", ".bin", ""};

// Makes 200 folders of 100 empty files, ten folders under each of f0 to f19: folder 47 becomes
// f7/g47. Each suffix is used ten times per folder, so kSuffixes must keep at least ten entries.
// Returns an empty string when a file cannot be created. The files last as long as the caller's
// dir.
QString TwentyThousandFiles(QTemporaryDir& dir) {
  for (int folder = 0; folder < 200; ++folder) {
    const QString path = dir.filePath(QStringLiteral("f%1/g%2").arg(folder % 20).arg(folder));
    QDir().mkpath(path);
    for (int i = 0; i < 100; ++i) {
      QFile file(QStringLiteral("%1/n%2%3").arg(path).arg(i).arg(QLatin1String(kSuffixes[i % 10])));
      if (!file.open(QIODevice::WriteOnly)) return QString();
    }
  }
  return dir.path();
}

void WalkAndName20000Files(benchmark::State& state) {
  QTemporaryDir dir;
  const QString root = TwentyThousandFiles(dir);
  const QList<RecordKindWords> kinds = RecordKindTable();
  for (auto _ : state) {
    // A fresh list for each pass keeps the paths of one walk out of the next.
    QStringList found;
    ContentBrowser::WalkDisk(root, QString(), found, 0);
    QString kind, tag;
    int group = 5;
    for (const QString& path : found) ContentBrowser::Classify(path, kinds, kind, tag, group);
    benchmark::DoNotOptimize(found.size());
  }
  // The rate uses the fixed 20,000 and not found.size(), so it must change together with the loops
  // of TwentyThousandFiles.
  state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(WalkAndName20000Files)->Unit(benchmark::kMillisecond);

// The system's own walk of the same tree, as the yardstick.
void Find20000Files(benchmark::State& state) {
  QTemporaryDir dir;
  const QString root = TwentyThousandFiles(dir);
  for (auto _ : state) {
    // Starting the process is part of the time. The wait has no limit, since the default would
    // give up after 30 seconds.
    QProcess find;
    find.start(QStringLiteral("find"), {root, QStringLiteral("-type"), QStringLiteral("f")});
    find.waitForFinished(-1);
    benchmark::DoNotOptimize(find.readAllStandardOutput());
  }
  state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(Find20000Files)->Unit(benchmark::kMillisecond);

}  // namespace
