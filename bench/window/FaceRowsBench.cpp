// The kind form's rows that look at the project folder and the part: the shape row
// reading up to 400 part specs of 4 MiB (against parsing the same bytes alone), the
// sketch row walking a tree of 100,000 files, a face row filled from a spec of 300
// nodes, 8 roles and 5,000 faces, and a names row of 20,000 edges (against a plain
// combo box and list filled with as many texts).
#include "forms/KindForm.h"
#include "forms/KindTable.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include "BenchApp.h"

namespace {

// One kind for each sort of field measured below; the benchmarks find a row by its field name
// ("of", "sketch", "face", "edges"), so renaming a field here means changing the matching RowOf
// call, whose result is used without a check. The eight face roles are the 8 in the combo box
// reference's count.
const char* kFaceRowsCatalogue = R"({"kinds": [
  {"kind": "cut", "fields": [{"name": "of", "holds": "shape"}]},
  {"kind": "pad", "fields": [{"name": "sketch", "holds": "outline"}]},
  {"kind": "boss", "fields": [{"name": "face", "holds": "text"}]},
  {"kind": "fillet", "fields": [{"name": "edges", "holds": "names"}]}],
  "faceRoles": {"top": "", "bottom": "", "+x": "", "-x": "", "+y": "", "-y": "", "+z": "", "-z": ""}})";

// Fills the shared table, so it has to run before a KindForm is made: the form is given its kind
// only as a word from this catalogue.
void TakeFaceRowsCatalogue() {
  BenchApp();
  QString why;
  KindTable::Shared().Take(QJsonDocument::fromJson(kFaceRowsCatalogue).object(), why);
}

constexpr int kSpecs = 400;
constexpr qint64 kSpecBytes = 4194304;

// A part spec padded to the largest size the shape row still reads.
QByteArray BigSpec() {
  // The head ends inside an open string and the tail closes it, so the filler becomes the text of
  // "note" and the whole stays valid JSON of exactly kSpecBytes bytes.
  QByteArray head = R"({"name": "p", "solid": {"kind": "box", "sizeMm": [1, 2, 3]}, "note": ")";
  QByteArray tail = "\"}";
  return head + QByteArray(kSpecBytes - head.size() - tail.size(), 'x') + tail;
}

// Writes 400 files of 4 MiB, 1,600 MiB in all, which the temporary folder removes when it is
// destroyed.
struct SpecFolder {
  QTemporaryDir dir;
  SpecFolder() {
    const QByteArray bytes = BigSpec();
    for (int i = 0; i < kSpecs; ++i) {
      QFile file(QDir(dir.path()).filePath(QString("p%1.json").arg(i)));
      if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    }
  }
};

// Built on the first call and kept until the program ends, so a benchmark function entered again
// doesn't write the files again.
SpecFolder& Specs() {
  static SpecFolder folder;
  return folder;
}

void BM_ShapeRowOver400Specs(benchmark::State& state) {
  TakeFaceRowsCatalogue();
  KindFormPlace place;
  place.whereNewThingsGo = Specs().dir.path();
  for (auto _ : state) {
    // Made anew each time because the row is filled as part of making the form; the form's
    // destruction is timed too.
    KindForm form("cut", place, "bench");
    benchmark::DoNotOptimize(form.RowOf("of")->box->count());
  }
}
BENCHMARK(BM_ShapeRowOver400Specs)->Unit(benchmark::kMillisecond)->Iterations(2);

// Parses one buffer in memory 400 times, so the reference holds no file reading.
void BM_FromJsonOfTheSameBytes(benchmark::State& state) {
  const QByteArray bytes = BigSpec();
  for (auto _ : state) {
    for (int i = 0; i < kSpecs; ++i) benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes).object().size());
  }
}
BENCHMARK(BM_FromJsonOfTheSameBytes)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SketchRowWalk100000Files(benchmark::State& state) {
  TakeFaceRowsCatalogue();
  QTemporaryDir tree;
  for (int d = 0; d < 100; ++d) {
    // Ten folders of ten: d = 37 gives "d7/e37".
    const QString sub = QString("d%1/e%2").arg(d % 10).arg(d);
    QDir(tree.path()).mkpath(sub);
    for (int f = 0; f < 1000; ++f) {
      // Every fiftieth file is a sketch, 20 to a folder and 2,000 in the tree; the rest are plain
      // .json names the walk must pass over.
      QFile file(
          QDir(tree.path())
              .filePath(QString("%1/f%2.%3").arg(sub).arg(f).arg(f % 50 == 0 ? "sketch.json" : "json")));
      file.open(QIODevice::WriteOnly);
    }
  }
  KindFormPlace place;
  place.whereNewThingsGo = tree.path();
  for (auto _ : state) {
    KindForm form("pad", place, "bench");
    benchmark::DoNotOptimize(form.RowOf("sketch")->fromBox->count());
  }
}
BENCHMARK(BM_SketchRowWalk100000Files)->Unit(benchmark::kMillisecond)->Iterations(5);

// Indexes count from 1 but tokens from 0: the first face has index 1 and token "face:0". Sizes
// grow by 0.125, so no two are equal.
QList<PartSubshape> ManyShapes(const QString& kind, int count) {
  QList<PartSubshape> shapes;
  for (int i = 0; i < count; ++i) {
    PartSubshape shape;
    shape.kind = kind;
    shape.index = i + 1;
    shape.geometry = kind == "face" ? "Plane" : "Line";
    shape.token = QString("%1:%2").arg(kind).arg(i);
    shape.sizeMm = 100 + i * 0.125;
    shapes.append(shape);
  }
  return shapes;
}

void BM_FillFaces300Nodes5000Faces(benchmark::State& state) {
  TakeFaceRowsCatalogue();
  QJsonObject solid{{"kind", "fuse"}};
  // 299 boxes and the fuse holding them make the 300 nodes.
  for (int i = 0; i < 299; ++i)
    solid.insert(QString("m%1").arg(i, 3, 10, QChar('0')),
                 QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{1, 2, 3}}});
  KindFormPlace place;
  place.mode = KindFormPlace::Feature;
  place.spec = QJsonObject{{"solid", solid}};
  place.subshapes = ManyShapes("face", 5000);
  KindForm form("boss", place, "bench");
  // Points at a row of the form, which therefore outlives the loop; only the refilling is timed.
  const KindForm::Row* face = form.RowOf("face");
  for (auto _ : state) {
    form.FillFaces(*face);
    benchmark::DoNotOptimize(face->box->count());
  }
  state.counters["entries"] = face->box->count();
}
BENCHMARK(BM_FillFaces300Nodes5000Faces)->Unit(benchmark::kMillisecond);

void BM_ComboAddItemsSameCount(benchmark::State& state) {
  BenchApp();
  QStringList texts;
  // Eight roles, eight for each of 300 nodes and 5,000 faces: 8 + 2,400 + 5,000 = 7,408 texts, to
  // be held against the "entries" counter above.
  for (int i = 0; i < 8 + 300 * 8 + 5000; ++i) texts << QString("Face%1, Plane 100.125 mm2").arg(i);
  QComboBox box;
  for (auto _ : state) {
    // Without this each pass would add another 7,408 entries to the same box.
    box.clear();
    box.addItems(texts);
    benchmark::DoNotOptimize(box.count());
  }
}
BENCHMARK(BM_ComboAddItemsSameCount)->Unit(benchmark::kMillisecond);

void BM_NamesRow20000Edges(benchmark::State& state) {
  TakeFaceRowsCatalogue();
  KindFormPlace place;
  place.subshapes = ManyShapes("edge", 20000);
  for (auto _ : state) {
    KindForm form("fillet", place, "bench");
    benchmark::DoNotOptimize(form.RowOf("edges")->list->count());
  }
}
BENCHMARK(BM_NamesRow20000Edges)->Unit(benchmark::kMillisecond);

void BM_ListAddItems20000(benchmark::State& state) {
  BenchApp();
  QStringList texts;
  for (int i = 0; i < 20000; ++i) texts << QString("Edge%1, Line 100.125 mm").arg(i);
  for (auto _ : state) {
    // Made and destroyed inside the loop, as the form is in the names row benchmark.
    QListWidget list;
    list.addItems(texts);
    benchmark::DoNotOptimize(list.count());
  }
}
BENCHMARK(BM_ListAddItems20000)->Unit(benchmark::kMillisecond);

}  // namespace
