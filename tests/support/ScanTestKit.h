#pragma once

// A scan with one fitted surface on it, set on a viewport, for the tests of the
// control net and its handle.

#include "geometry/Nurbs.h"
#include "viewport/ViewportWidget.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>

namespace ScanTestKit {

// A flat scan sheet of two triangles from (x0, y0) to (x1, y1) at height z, as an OBJ file.
inline bool WriteScanSheet(const QString& path, double x0, double y0, double x1, double y1, double z) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const QString text = QStringLiteral("v %1 %2 %5\nv %3 %2 %5\nv %3 %4 %5\nv %1 %4 %5\nf 1 2 3\nf 1 3 4\n")
                           .arg(x0)
                           .arg(y0)
                           .arg(x1)
                           .arg(y1)
                           .arg(z);
  return file.write(text.toUtf8()) > 0;
}

// A clamped surface of uCount by vCount control points (degree up to 3 each way); control
// point (u, v) stands at (spacing u, spacing v, height).
inline NurbsSurface GridNet(int uCount, int vCount, double spacing, double height = 0) {
  NurbsSurface net;
  net.uCount = uCount;
  net.vCount = vCount;
  net.uDegree = std::min(3, uCount - 1);
  net.vDegree = std::min(3, vCount - 1);
  for (int u = 0; u < uCount; ++u)
    for (int v = 0; v < vCount; ++v) net.poles.push_back({spacing * u, spacing * v, height});
  auto knots = [](int count, int degree, std::vector<double>& values, std::vector<int>& mults) {
    for (int k = 0; k <= count - degree; ++k) {
      values.push_back(k);
      mults.push_back(k == 0 || k == count - degree ? degree + 1 : 1);
    }
  };
  knots(uCount, net.uDegree, net.uKnots, net.uMults);
  knots(vCount, net.vDegree, net.vKnots, net.vMults);
  return net;
}

// Loads a sheet under the net as the view's scan and makes the net its current surface,
// with the control net shown.
inline bool PutNetOn(ViewportWidget& view, const QString& folder, const NurbsSurface& net, QString& why) {
  const QString path = QDir(folder).filePath(QStringLiteral("sheet.obj"));
  const double far = net.poles.empty() ? 10 : std::max(net.poles.back().x, net.poles.back().y);
  if (!WriteScanSheet(path, -5, -5, far + 5, far + 5, -2)) {
    why = QStringLiteral("the scan sheet could not be written");
    return false;
  }
  if (!view.LoadScan(path, why)) return false;
  ScanSurface surface;
  surface.name = QStringLiteral("Surface 1");
  surface.madeBy = QStringLiteral("Fit Surface");
  surface.nurbs = net;
  view.ScanDocNow()->surfaces.append(surface);
  view.ScanChanged();
  view.SetControlNet(true);
  view.SetScanCurrent(0);
  view.ScanChanged();
  return true;
}

}  // namespace ScanTestKit
