// Finding a study's picked faces again on a revised part, which a study panel does on
// the GUI thread when the engine's face listing answers: five roles carried over a
// listing of 20,000 faces, against parsing the listing's JSON, which the panel does
// once before them.
#include "records/ConditionCarry.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <array>

namespace {

constexpr int kCarryListedFaces = 20000;

QString CarryBenchThree(double x, double y, double z) {
  return QStringLiteral("%1,%2,%3").arg(QString::number(x, 'g', 17), QString::number(y, 'g', 17),
                                        QString::number(z, 'g', 17));
}

// A revised part of many small faces, as the engine lists it: mostly planes facing the
// six ways, with cylinders and a few other kinds among them; every centre written with
// the digits a double carries.
struct CarryBenchListing {
  QByteArray json;
  QJsonArray listed;
  QStringList roles;

  CarryBenchListing() {
    static const std::array<std::array<double, 3>, 6> kNormals{
        {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}};
    QJsonArray faces;
    for (int i = 0; i < kCarryListedFaces; ++i) {
      const double x = 0.1234567891234 * (i % 137), y = 0.3141592653589 * (i % 89), z = 0.0271828182845 * i;
      const std::array<double, 3>& n = kNormals[size_t(i % 6)];
      const int kind = i % 10;
      const QString geometry = kind < 7 ? QStringLiteral("Plane") : kind < 9 ? QStringLiteral("Cylinder") : QStringLiteral("BSpline");
      const double size = 1.0 + 0.001 * i;
      QString axis = CarryBenchThree(n[0], n[1], n[2]);
      if (kind == 9) axis = QStringLiteral("-");
      const QString radius = kind == 7 || kind == 8 ? QStringLiteral("2.5") : QStringLiteral("-");
      const QString token = QStringLiteral("face:%1:%2:%3:%4:%5:%6")
                                .arg(geometry, QString::number(size, 'g', 17), CarryBenchThree(x, y, z), axis, radius,
                                     QString::number(i + 1));
      faces.append(QJsonObject{{"kind", "face"},
                               {"token", token},
                               {"ref", QStringLiteral("Face%1").arg(i + 1)},
                               {"geometry", geometry},
                               {"solidIndex", 1},
                               {"sizeMm", size},
                               {"centreMm", QJsonArray{x, y, z}},
                               {"axis", QJsonArray{n[0], n[1], n[2]}}});
    }
    json = QJsonDocument(QJsonObject{{"of", "manifold.step"}, {"listed", faces}}).toJson(QJsonDocument::Compact);
    // Read back as the panel holds it, from the parsed reply.
    listed = QJsonDocument::fromJson(json).object().value(QLatin1String("listed")).toArray();
    // Five conditions whose faces all moved, so that every role walks the whole listing:
    // four planes facing four ways and one cylinder.
    roles = {QStringLiteral("face:Plane:3:1.5,2.5,100.5:0,0,1:-:4"), QStringLiteral("face:Plane:3:1.5,2.5,99.5:0,0,-1:-:5"),
             QStringLiteral("face:Plane:3:0.5,2.5,50:1,0,0:-:6"), QStringLiteral("face:Plane:3:0.5,2.5,50:0,-1,0:-:7"),
             QStringLiteral("face:Cylinder:3:8,8,300:0,0,1:2.5:8")};
  }
};

const CarryBenchListing& CarryBenchMade() {
  static const CarryBenchListing listing;
  return listing;
}

void BM_CarryFiveRoles(benchmark::State& state) {
  const CarryBenchListing& listing = CarryBenchMade();
  for (auto _ : state) {
    int moved = 0;
    for (const QString& role : listing.roles)
      if (CarryFace(role, listing.listed).state == FaceCarried::Moved) ++moved;
    if (moved != 5) state.SkipWithError("a role was not carried");
    benchmark::DoNotOptimize(moved);
  }
  state.counters["faces"] = kCarryListedFaces;
}

void BM_ParseFaceListing(benchmark::State& state) {
  const CarryBenchListing& listing = CarryBenchMade();
  for (auto _ : state) {
    const QJsonArray listed = QJsonDocument::fromJson(listing.json).object().value(QLatin1String("listed")).toArray();
    if (listed.size() != kCarryListedFaces) state.SkipWithError("wrong count");
    benchmark::DoNotOptimize(listed);
  }
  state.SetBytesProcessed(state.iterations() * listing.json.size());
  state.counters["MB"] = double(listing.json.size()) / 1e6;
}

}  // namespace

BENCHMARK(BM_CarryFiveRoles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseFaceListing)->Unit(benchmark::kMillisecond);
