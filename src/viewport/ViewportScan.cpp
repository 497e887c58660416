#include "viewport/ViewportWidget.h"

#include "geometry/Scan.h"

#include <QFileInfo>

// ---- the open scan and the state of its fitted surfaces ----

bool ViewportWidget::LoadScan(const QString& path, QString& reason) {
  auto doc = std::make_unique<ScanDoc>();
  std::string why;
  if (!LoadScanMesh(path.toStdString(), doc->mesh, why)) {
    reason = QStringLiteral("%1 could not be read as a scan: %2")
                 .arg(QFileInfo(path).fileName(), QString::fromStdString(why));
    return false;
  }
  doc->path = path;
  doc->name = QFileInfo(path).fileName();
  scanDoc = std::move(doc);
  // The index points into the document's own mesh, which never moves from here on.
  scanDoc->index.Build(scanDoc->mesh);
  controlNet = false;
  scanCurrent = -1;
  poleU = -1;
  poleV = -1;
  ScanChanged();
  FrameAll();
  return true;
}

void ViewportWidget::CloseScan() {
  scanDoc.reset();
  scanCurrent = -1;
  update();
}

void ViewportWidget::ScanChanged() {
  if (scanDoc) {
    const int count = int(scanDoc->surfaces.size());
    if (scanCurrent >= count) scanCurrent = count > 0 ? 0 : -1;
  }
  update();
}

void ViewportWidget::SetControlNet(bool on) {
  controlNet = on;
  if (!on) {
    poleU = -1;
    poleV = -1;
  }
}

void ViewportWidget::SetScanCurrent(int index) {
  scanCurrent = scanDoc && index >= 0 && index < int(scanDoc->surfaces.size()) ? index : -1;
  poleU = -1;
  poleV = -1;
}

const ScanSurface* ViewportWidget::CurrentSurface() const {
  if (!scanDoc || scanCurrent < 0 || scanCurrent >= int(scanDoc->surfaces.size())) return nullptr;
  return &scanDoc->surfaces[scanCurrent];
}

int ViewportWidget::ChosenPoleIndex() const {
  const ScanSurface* surface = CurrentSurface();
  if (!surface || poleU < 0 || poleV < 0) return -1;
  const NurbsSurface& net = surface->nurbs;
  const int index = poleU * net.vCount + poleV;
  // The net may have been replaced since the point was chosen.
  if (poleU >= net.uCount || poleV >= net.vCount || size_t(index) >= net.poles.size()) return -1;
  return index;
}
