// The tool row following the subject: every resolution of the window's subject redraws
// it, so one pass over a full row (the constructor's entries and a few hundred more)
// is what a click or a selection change costs here.
#include "commands/ToolRow.h"

#include <QApplication>
#include <QLabel>

#include <benchmark/benchmark.h>

#include <memory>
#include "BenchApp.h"

namespace {

void BM_ToolRowShowFor(benchmark::State& state) {
  BenchApp();
  QLabel info;
  ToolRow row(&info, nullptr);
  const char* panels[] = {"SETUP", "SOLVE", "REPORT", "RESULTS"};
  const char* spaces[] = {"Strength", "Thermal", "Assemble", ""};
  for (int i = 0; i < state.range(0); ++i) {
    row.BeginPanel(QString::fromLatin1(panels[i % 4]));
    row.AddCommand(QStringLiteral("Extra/Command %1").arg(i), QString(),
                   {SubjectKind::StudySetup, SubjectKind::Part, SubjectKind::Assembly},
                   QString::fromLatin1(spaces[i % 4]), QString());
  }
  row.currentPanel = -1;
  const SubjectKind kinds[] = {SubjectKind::Part, SubjectKind::Face, SubjectKind::StudySetup, SubjectKind::Nothing};
  const char* workspaces[] = {"Model", "Strength", "", "Assemble"};
  int turn = 0;
  for (auto _ : state) {
    Subject subject;
    subject.kind = kinds[turn % 4];
    row.SetSpace(QString::fromLatin1(workspaces[(turn / 4) % 4]));
    row.ShowFor(subject);
    ++turn;
  }
}
BENCHMARK(BM_ToolRowShowFor)->Arg(0)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
