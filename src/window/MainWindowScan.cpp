// The scan workbench's side of the window that talks to the engine: one request of the
// scan verb run in a private folder, and the answers taken into the open scan as a
// curve or a surface.

#include "window/MainWindow.h"

#include "common/Figures.h"
#include "engine/Engine.h"
#include "scan/ScanModel.h"
#include "scan/ScanPanel.h"
#include "viewport/ViewportScan.h"
#include "viewport/ViewportWidget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPointer>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int kScanVerbTimeoutMs = 300000;

QString ScanMm(double value) {
  return Figure(value, QStringLiteral("mm"), 4);
}

}  // namespace

void MainWindow::RunScanVerb(const QJsonObject& request, const QString& label, bool inNewThingsFolder,
                             std::function<void(const QJsonObject&)> taken) {
  // The folder lives until the reply has been handled; it goes with the handler.
  auto folder = std::make_shared<QTemporaryDir>();
  if (!folder->isValid()) {
    SayRefused(label, QStringLiteral("this window could not make a folder for the request"));
    return;
  }
  const QString requestPath = folder->filePath(QStringLiteral("scan.json"));
  QFile file(requestPath);
  const QByteArray bytes = QJsonDocument(request).toJson(QJsonDocument::Compact);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    SayRefused(label, QStringLiteral("this window could not write the request: %1").arg(file.errorString()));
    return;
  }
  file.close();

  ++scanRunsInFlight;
  if (scanPanel) scanPanel->Say(QStringLiteral("%1  asking the kernel").arg(label));
  // The answer belongs to the scan open now; one closed or replaced meanwhile takes
  // nothing of it.
  const ScanDoc* doc = viewport ? viewport->ScanDocNow() : nullptr;
  const int serial = doc ? doc->serial : 0;
  const QString workIn = inNewThingsFolder ? WhereNewThingsGo() : folder->path();
  QPointer<MainWindow> self(this);
  Engine::RunJsonAsyncIn(
      this, workIn, {QStringLiteral("cad"), QStringLiteral("scan"), QFileInfo(requestPath).absoluteFilePath()},
      [self, folder, label, serial, taken](const EngineReply& reply) {
        if (!self) return;
        MainWindow* window = self;
        --window->scanRunsInFlight;
        const ScanDoc* open = window->viewport ? window->viewport->ScanDocNow() : nullptr;
        const bool stillOpen = open && open->serial == serial && serial > 0;
        if (reply.ran && reply.exitCode == 0 && reply.json.isObject()) {
          if (stillOpen && taken) taken(reply.json.object());
          return;
        }
        if (!stillOpen) return;
        const QString reason = !reply.ran || reply.exitCode != 0
                                   ? reply.sentence()
                                   : EngineReply::NotShaped(QStringLiteral("cad scan"), QStringLiteral("an object"));
        if (window->scanPanel) window->scanPanel->Say(QStringLiteral("%1  refused: %2").arg(label, reason));
        window->SayRefused(label, reason);
      },
      kScanVerbTimeoutMs);
}

void MainWindow::TakeScanCurve(const QJsonObject& answer, const QString& madeBy) {
  ScanDoc* doc = viewport ? viewport->ScanDocNow() : nullptr;
  if (!doc) return;
  ScanCurve curve;
  const QString refused = ScanModel::CurveFromJson(answer.value(QLatin1String("curve")).toObject(), curve.nurbs);
  if (!refused.isEmpty()) {
    if (scanPanel) scanPanel->Say(QStringLiteral("%1  %2").arg(madeBy, refused));
    return;
  }
  curve.name = QStringLiteral("Curve %1").arg(doc->nextCurve);
  ++doc->nextCurve;
  curve.madeBy = madeBy;
  curve.lengthMm = answer.value(QLatin1String("lengthMm")).toDouble(0);
  curve.fit = ScanModel::FitFromJson(answer.value(QLatin1String("fit")).toObject());
  curve.engine = answer.value(QLatin1String("engine")).toString();
  curve.ticked = true;
  curve.kernelGapMm = ScanModel::CurveKernelGapMm(curve.nurbs, answer.value(QLatin1String("samples")).toObject());
  doc->curves.append(curve);
  viewport->ScanChanged();
  if (scanPanel) {
    scanPanel->Fill(doc, viewport->ScanCurrent());
    scanPanel->Say(QStringLiteral("%1  %2  %3 control points  %4  max %5  tol %6 %7")
                       .arg(madeBy, curve.name, QString::number(curve.nurbs.poles.size()), ScanMm(curve.lengthMm),
                            ScanMm(curve.fit.maxDeviationMm), ScanMm(curve.fit.toleranceMm),
                            curve.fit.met ? QStringLiteral("met") : QStringLiteral("not met")));
  }
}

void MainWindow::TakeScanSurface(const QJsonObject& answer, const QString& madeBy, int index) {
  ScanDoc* doc = viewport ? viewport->ScanDocNow() : nullptr;
  if (!doc) return;
  ScanSurface made;
  const QString refused = ScanModel::SurfaceFromJson(answer.value(QLatin1String("surface")).toObject(), made.nurbs);
  if (!refused.isEmpty()) {
    if (scanPanel) scanPanel->Say(QStringLiteral("%1  %2").arg(madeBy, refused));
    return;
  }
  made.madeBy = madeBy;
  made.areaMm2 = answer.value(QLatin1String("areaMm2")).toDouble(0);
  made.fit = ScanModel::FitFromJson(answer.value(QLatin1String("fit")).toObject());
  made.engine = answer.value(QLatin1String("engine")).toString();
  made.kernelGapMm = ScanModel::SurfaceKernelGapMm(made.nurbs, answer.value(QLatin1String("samples")).toObject());
  made.movedMm = answer.contains(QLatin1String("movedMm")) ? answer.value(QLatin1String("movedMm")).toDouble(0) : -1;
  if (index < 0 || index >= doc->surfaces.size()) {
    made.name = QStringLiteral("Surface %1").arg(doc->nextSurface);
    ++doc->nextSurface;
    made.ticked = true;
    doc->surfaces.append(made);
    index = int(doc->surfaces.size()) - 1;
  } else {
    // Rebuilt in place: the surface keeps its name and its tick.
    ScanSurface& kept = doc->surfaces[index];
    made.name = kept.name;
    made.ticked = kept.ticked;
    kept = made;
  }
  viewport->SetScanCurrent(index);
  viewport->ScanChanged();
  const ScanSurface& shown = doc->surfaces.at(index);
  QString line = QStringLiteral("%1  %2  %3x%4 control points  area %5")
                     .arg(madeBy, shown.name, QString::number(shown.nurbs.uCount), QString::number(shown.nurbs.vCount),
                          Figure(shown.areaMm2, QStringLiteral("mm2"), 4));
  if (shown.fit.present)
    line += QStringLiteral("  max %1  mean %2  tol %3 %4")
                .arg(ScanMm(shown.fit.maxDeviationMm), ScanMm(shown.fit.meanDeviationMm), ScanMm(shown.fit.toleranceMm),
                     shown.fit.met ? QStringLiteral("met") : QStringLiteral("not met"));
  if (shown.movedMm >= 0) line += QStringLiteral("  moved %1").arg(ScanMm(shown.movedMm));
  if (answer.contains(QLatin1String("continuity")))
    line += QStringLiteral("  %1").arg(answer.value(QLatin1String("continuity")).toString());
  if (scanPanel) {
    scanPanel->Fill(doc, index);
    scanPanel->Say(line);
  }
}
