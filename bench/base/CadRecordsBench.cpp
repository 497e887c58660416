// Reading a drawing sheet record of 1,000 dimensions and 200 views, and a draft layout
// record of 5,000 shapes, against parsing the same bytes: the strict read should cost
// less than twice the parse it stands on. Every item carries one member no row draws,
// so the names not drawn are gathered across all of them.
#include "records/CadDraftRecord.h"
#include "records/DrawingSheetRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>
#include "BenchJson.h"

namespace {

// Serves for the pairs of millimetres in both records, where JsonTriple serves for three
// coordinates.
QJsonArray Two(double a, double b) {
  return QJsonArray{a, b};
}

// Builds the whole record in memory and returns it as JSON text. The views must number at least
// one when there are dimensions, since each dimension picks its view by a remainder. The order in
// which members are listed here does not reach the bytes, because QJsonObject keeps its keys
// sorted.
QByteArray SheetRecord(int views, int dimensions) {
  QJsonArray viewItems;
  for (int i = 0; i < views; ++i)
    viewItems.append(QJsonObject{{"name", QStringLiteral("view%1").arg(i)},
                                 {"direction", JsonTriple(0, -1, 0)},
                                 {"xDirection", JsonTriple(1, 0, 0)},
                                 {"atMm", Two(10 + i, 20)},
                                 {"cellMm", Two(40, 30)},
                                 {"edgesVisible", 12},
                                 {"widthMm", 30.5},
                                 {"heightMm", 20.25},
                                 {"expectedMm", Two(30.5, 20.25)},
                                 {"layer", "views"}});
  // Dimensions are dealt round the views in turn, so each names a view that exists: with 200
  // views, dimension 203 belongs to view3. The same remainder idea keeps viewEdge between 0 and
  // 11, below the 12 visible edges that each view states. The two measured lengths differ by the
  // stated agreement: dimension 3 has 11.5 and 11.5001.
  QJsonArray dimensionItems;
  for (int i = 0; i < dimensions; ++i)
    dimensionItems.append(QJsonObject{
        {"svgId", QStringLiteral("dim%1").arg(i)},
        {"view", QStringLiteral("view%1").arg(i % views)},
        {"of", QStringLiteral("Edge%1").arg(i)},
        {"kind", "length"},
        {"unit", "mm"},
        {"valueMm", 10 + i * 0.5},
        {"techDrawMm", 10 + i * 0.5 + 1e-4},
        {"agreementMm", 1e-4},
        {"subshape", QJsonObject{{"ref", QStringLiteral("Edge%1").arg(i)}, {"kind", "edge"}, {"index", i},
                                 {"geometry", "line"}, {"sizeMm", 10 + i * 0.5}, {"token", "edge:l"}}},
        {"relocated", false},
        {"viewEdge", i % 12},
        {"atMm", Two(50, 60)},
        {"fromMm", Two(40, 60)},
        {"toMm", Two(60, 60)},
        {"style", "iso"}});
  // The lists that would hold absences, requests and mismatches are present but empty, so the
  // views and dimensions make up nearly all of the bytes.
  const QJsonObject record{
      {"name", "sheet"},
      {"engine", "kesk drawsheet"},
      {"techDraw", "FreeCAD TechDraw"},
      {"of", QJsonObject{{"path", "part.step"}, {"sha256", "01"}}},
      {"svg", QJsonObject{{"path", "sheet.svg"}, {"sha256", "02"}}},
      {"document", QJsonObject{{"path", "sheet.FCStd"}, {"sha256", "03"}}},
      {"sheet", "A0"},
      {"pageMm", Two(1189, 841)},
      {"scale", 1},
      {"scaleLabel", "1:1"},
      {"scaleRule", "fits"},
      {"arrangement", "grid"},
      {"titleBlock", QJsonObject{{"drawing", "sheet"}, {"units", "mm"}}},
      {"views", viewItems},
      {"dimensions", dimensionItems},
      {"dimensionsAbsent", QJsonArray()},
      {"measured", QJsonObject{{"engine", "FreeCAD"}, {"solids", 1}, {"volumeMm3", 1000}}},
      {"relations", QJsonArray{QJsonObject{{"from", "part.step"}, {"kind", "drawn"}, {"to", "sheet.svg"}}}},
      {"askedFor", QJsonArray()},
      {"mismatches", QJsonArray()}};
  return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

// Even shapes are closed and carry an area, odd ones are open and carry none. A default QJsonValue
// is null, not undefined, so the member stays in the text: shape 2 writes 100.2 and shape 3 writes
// null. The reader thus meets both forms in equal number.
QByteArray DraftRecord(int shapes) {
  QJsonArray shapeItems;
  for (int i = 0; i < shapes; ++i)
    shapeItems.append(QJsonObject{{"name", QStringLiteral("shape%1").arg(i)},
                                  {"kind", "polyline"},
                                  {"closed", i % 2 == 0},
                                  {"edges", 4},
                                  {"lengthMm", 40 + i * 0.01},
                                  {"areaMm2", i % 2 == 0 ? QJsonValue(100 + i * 0.1) : QJsonValue()},
                                  {"fromMm", JsonTriple(i, 0, 0)},
                                  {"toMm", JsonTriple(i + 10, 10, 0)},
                                  {"layer", "outline"}});
  const QJsonObject record{{"name", "layout"},
                           {"engine", "kesk draft"},
                           {"plane", "XY"},
                           {"svg", QJsonObject{{"path", "layout.svg"}, {"sha256", "aa"}}},
                           {"dxf", QJsonObject{{"path", "layout.dxf"}, {"sha256", "bb"}}},
                           {"shapes", shapeItems},
                           {"dimensions", QJsonArray()},
                           {"notes", 0},
                           {"totals", QJsonObject{{"shapes", shapes}}},
                           {"extentsMm", Two(5000, 10)},
                           {"outlineDeflectionMm", 0.01},
                           {"dxfHolds", "outlines"},
                           {"askedFor", QJsonArray()},
                           {"mismatches", QJsonArray()}};
  return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

// Built on the first call and kept until the program ends, so the returned reference stays valid
// and the parse and the read work on identical bytes. Callers ask for it before their timed loop,
// which keeps the building out of the figures.
const QByteArray& SheetBytes() {
  static const QByteArray bytes = SheetRecord(200, 1000);
  return bytes;
}

const QByteArray& DraftBytes() {
  static const QByteArray bytes = DraftRecord(5000);
  return bytes;
}

// The shared baseline for both records. The document is made and destroyed inside the loop, so
// freeing the parsed tree counts towards the time as well.
void Parse(benchmark::State& state, const QByteArray& bytes) {
  for (auto _ : state) {
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    // Using the result keeps the compiler from dropping the parse as work without effect.
    benchmark::DoNotOptimize(document.isObject());
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}

void ParseDrawingSheet(benchmark::State& state) {
  Parse(state, SheetBytes());
}

// Times only the step from a parsed object to a filled record; the parse is done once, ahead of
// the loop. To get the cost of going from bytes to record, add the time of ParseDrawingSheet.
void ReadDrawingSheet(benchmark::State& state) {
  const QJsonObject object = QJsonDocument::fromJson(SheetBytes()).object();
  for (auto _ : state) {
    // A fresh record each time, so no iteration gains from storage or contents left by the one
    // before.
    DrawingSheetRecord record;
    QString why;
    if (!ReadDrawingSheetRecord(object, record, why)) {
      // SkipWithError marks the run as failed but does not leave the loop, hence the break after
      // it.
      state.SkipWithError(qPrintable(why));
      break;
    }
    benchmark::DoNotOptimize(record.dimensions.size());
  }
  // Counts the JSON text the object came from, although the loop never touches it, so that the
  // rate can be set beside the parse's.
  state.SetBytesProcessed(state.iterations() * SheetBytes().size());
}

void ParseDraftLayout(benchmark::State& state) {
  Parse(state, DraftBytes());
}

// Follows the same plan as ReadDrawingSheet, with many small shapes in place of fewer, wider
// items.
void ReadDraftLayout(benchmark::State& state) {
  const QJsonObject object = QJsonDocument::fromJson(DraftBytes()).object();
  for (auto _ : state) {
    CadDraftRecord record;
    QString why;
    if (!ReadCadDraftRecord(object, record, why)) {
      state.SkipWithError(qPrintable(why));
      break;
    }
    benchmark::DoNotOptimize(record.shapes.size());
  }
  state.SetBytesProcessed(state.iterations() * DraftBytes().size());
}

// Each parse is registered just before the read it is compared with, so the two figures stand
// together in the report. The unit affects only how times are shown.
BENCHMARK(ParseDrawingSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadDrawingSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseDraftLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadDraftLayout)->Unit(benchmark::kMillisecond);

}  // namespace
