/*
 * Draws the open scan in two passes over shared viewport state. DrawScan is the GL pass: it
 * refreshes buffers marked stale, draws the surfaces, blends the scan over them, then draws the
 * line sets that CurveAndPickLines and ControlNetLines collect. DrawScanOverlay paints flat marks,
 * the selection rectangle and the legend with QPainter, splitting the tabbed lines ScanLegendSaid
 * returns. Both passes take the chosen pole and current surface from the same fields, so handle
 * and squares agree.
 */
#include "viewport/ViewportWidget.h"

#include "common/Figures.h"

#include <QPainter>

#include <algorithm>

// ---- drawing the scan, its surfaces, curves, control net and handle, and the legend ----

namespace {

const Vec3 kPoleNetInk{0.86f, 0.86f, 0.86f};
// Indexed by axis: x red, y green, z blue.
const Vec3 kPoleArmInk[3] = {{0.85f, 0.15f, 0.15f}, {0.15f, 0.75f, 0.15f}, {0.15f, 0.35f, 0.95f}};
const Vec3 kPoleDraggedInk{1, 1, 1};
const Vec3 kSectionCurveInk{138 / 255.f, 143 / 255.f, 152 / 255.f};
const Vec3 kCurveInk{14 / 255.f, 134 / 255.f, 255 / 255.f};
const Vec3 kPickLineInk{1, 1, 1};
// An unticked curve stays visible, only quieter.
constexpr float kUntickedCurveShade = 0.55f;
constexpr int kCurveSegments = 160;
// Above 1 pulls a line's fragments towards the eye.
constexpr float kPoleHandleNudge = 1.002f;
// Below 1: where the scan and a surface lie at one depth, the surface wins.
constexpr float kScanDepthNudge = 0.998f;
// The lighting a coloured look keeps, so that its colours read as values.
constexpr float kLookLightWeight = 0.35f;
constexpr float kZebraStripes = 18.0f;

const QColor kScanMarkOutline(21, 21, 21);
const QColor kScanMarkBlue(0, 112, 224);
const QColor kScanLegendInk(230, 230, 230);
// The bar's height in pixels, one row each, from H - 204 down to H - 65. The labels beside it have
// fixed offsets, so a new height means moving them too.
constexpr int kScanBarRows = 140;

// Adds an independent pair of vertices, so a polyline of n points takes 2(n - 1) of them and
// separate curves can share one list without being joined.
void PutLine(std::vector<GridVertex>& lines, const Vec3& a, const Vec3& b, const Vec3& colour) {
  lines.push_back({a.x, a.y, a.z, colour.x, colour.y, colour.z});
  lines.push_back({b.x, b.y, b.z, colour.x, colour.y, colour.z});
}

// Poles lie row after row, vCount to a row: with vCount 4, u 2 and v 1 give pole 9. Nothing is
// bounds-checked here, so callers test PoleNetIsWhole first.
Vec3 PoleNetPoint(const NurbsSurface& net, int u, int v) {
  const P3& p = net.poles[size_t(u) * size_t(net.vCount) + size_t(v)];
  return {float(p.x), float(p.y), float(p.z)};
}

// A net whose rows are not all whole has no shape to draw.
bool PoleNetIsWhole(const NurbsSurface& net) {
  // The sign tests come first: a net of 0 by 0 with no poles would otherwise pass, and a negative
  // count would wrap to a huge size.
  return net.uCount > 0 && net.vCount > 0 && net.poles.size() == size_t(net.uCount) * size_t(net.vCount);
}

void ScanMarkSquare(QPainter& painter, float x, float y, double side, const QColor& fill) {
  painter.setBrush(fill);
  painter.drawRect(QRectF(x - side / 2, y - side / 2, side, side));
}

QString ScanLegendLabel(const QString& line) {
  return line.section(QLatin1Char('\t'), 0, 0);
}

// Takes everything after the first tab, and gives an empty string for a line without one.
QString ScanLegendValue(const QString& line) {
  return line.section(QLatin1Char('\t'), 1);
}

}  // namespace

// Both lists are cleared before any return, so an empty list tells DrawScan to skip that draw.
void ViewportWidget::ControlNetLines(std::vector<GridVertex>& net, std::vector<GridVertex>& handle) const {
  net.clear();
  handle.clear();
  const ScanSurface* surface = CurrentSurface();
  if (!controlNet || !surface || !PoleNetIsWhole(surface->nurbs)) return;
  const NurbsSurface& nurbs = surface->nurbs;
  for (int u = 0; u < nurbs.uCount; ++u) {
    for (int v = 0; v < nurbs.vCount; ++v) {
      // Each point links only to its next neighbour each way, so no link is drawn twice: 4 by 3
      // points give 8 + 9 = 17 lines.
      if (v + 1 < nurbs.vCount)
        PutLine(net, PoleNetPoint(nurbs, u, v), PoleNetPoint(nurbs, u, v + 1), kPoleNetInk);
      if (u + 1 < nurbs.uCount)
        PutLine(net, PoleNetPoint(nurbs, u, v), PoleNetPoint(nurbs, u + 1, v), kPoleNetInk);
    }
  }
  if (ChosenPoleIndex() < 0) return;
  const Vec3 origin = PoleWorld();
  const float arm = 35 * PoleGizmoScale();
  const Vec3 axes[3] = {{arm, 0, 0}, {0, arm, 0}, {0, 0, arm}};
  for (int k = 0; k < 3; ++k) {
    // The drag axis counts from 1, so 2 whitens the y arm and 0 whitens none; the enum's order
    // must follow x, y, z.
    const bool dragged = int(dragAxis) == k + 1;
    PutLine(handle, origin, origin + axes[k], dragged ? kPoleDraggedInk : kPoleArmInk[k]);
  }
}

void ViewportWidget::CurveAndPickLines(std::vector<GridVertex>& lines) const {
  lines.clear();
  if (!scanDoc) return;
  for (const ScanCurve& curve : scanDoc->curves) {
    // Evaluated anew each time: a curve's data may change between frames.
    const QList<Vec3> points = ScanModel::CurvePolyline(curve.nurbs, kCurveSegments);
    // The match is on the exact text; a curve whose maker is spelled otherwise silently takes the
    // ordinary ink.
    Vec3 colour = curve.madeBy == QLatin1String("Section Curve") ? kSectionCurveInk : kCurveInk;
    if (!curve.ticked) colour = colour * kUntickedCurveShade;
    for (qsizetype i = 1; i < points.size(); ++i) PutLine(lines, points.at(i - 1), points.at(i), colour);
  }
  // A single pick gives no line here; its square in the overlay is what shows it.
  for (qsizetype i = 1; i < scanPicks.size(); ++i) PutLine(lines, scanPicks.at(i - 1), scanPicks.at(i), kPickLineInk);
}

void ViewportWidget::DrawScan(const Mat4& view, const Mat4& projection, float ortho) {
  // After a close the counts are still set, so that this paint empties the buffers.
  if (!scanDoc && scanVertexCount == 0 && surfaceVertexCount == 0) return;
  // Marked as tried before building, so a failed build is not repeated at every paint; the scan,
  // its curves and its net then stay undrawn.
  if (!scanProgramTried) {
    scanProgramTried = true;
    scanProgram = std::make_unique<QOpenGLShaderProgram>();
    const QByteArray vertex = ScanVertexSource();
    const QByteArray fragment = ScanFragmentSource();
    scanProgramOk = BuildProgram(*scanProgram, QStringLiteral("scan"), vertex.constData(), fragment.constData()).canDraw;
  }
  if (!scanProgramOk) return;
  // With the scan closed these write empty buffers and set both counts to 0, which skips the draws
  // below and ends the next paint at the first test.
  if (scanNeedsUpload) UploadScan();
  if (surfacesNeedUpload) UploadSurfaces();

  QOpenGLShaderProgram& program = *scanProgram;
  program.bind();
  glUniformMatrix4fv(program.uniformLocation("uView"), 1, GL_FALSE, view.m);
  glUniformMatrix4fv(program.uniformLocation("uProjection"), 1, GL_FALSE, projection.m);
  SetLightingOn(program, ortho);
  // A program keeps its uniforms between frames, and the scan's draw below leaves its own nudge
  // behind, so this must be set again before the surfaces.
  program.setUniformValue("uDepthNudge", 1.0f);
  program.setUniformValue("uStripes", kZebraStripes);
  if (surfaceVertexCount > 0) {
    // Zebra alone needs a shader mode; curvature and deviation colours are already in the vertices
    // from UploadSurfaces.
    program.setUniformValue("uMode", scanLook == ScanLook::Zebra ? 1 : 0);
    program.setUniformValue("uAlpha", 1.0f);
    program.setUniformValue("uLightWeight", scanLook == ScanLook::Plain ? 1.0f : kLookLightWeight);
    surfaceArray.bind();
    glDrawArrays(GL_TRIANGLES, 0, surfaceVertexCount);
    surfaceArray.release();
  }
  if (scanVertexCount > 0) {
    // The surfaces are already drawn, so they show through the scan; the scan leaves
    // no depth behind, so that nothing drawn later is hidden by it, even when opaque.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    program.setUniformValue("uMode", 0);
    program.setUniformValue("uAlpha", scanOpacity);
    program.setUniformValue("uDepthNudge", kScanDepthNudge);
    program.setUniformValue("uLightWeight", 1.0f);
    scanArray.bind();
    glDrawArrays(GL_TRIANGLES, 0, scanVertexCount);
    scanArray.release();
    // Depth writes must come back on: the lines below need them, and a later depth clear would do
    // nothing while they are off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  program.release();
  if (!scanDoc) return;

  std::vector<GridVertex> lines;
  CurveAndPickLines(lines);
  if (!lines.empty()) DrawLineSetWith(lines.data(), int(lines.size()), 2, false, view, projection, 1.0f);
  std::vector<GridVertex> net, handle;
  ControlNetLines(net, handle);
  if (!net.empty()) DrawLineSetWith(net.data(), int(net.size()), 1, false, view, projection, 1.0f);
  // The x and y arms lie along the net's own lines through the chosen point; drawn a
  // hair nearer the eye, they win the depth test there.
  if (!handle.empty())
    DrawLineSetWith(handle.data(), int(handle.size()), 2, false, view, projection, kPoleHandleNudge);
}

// DrawScanOverlay reads these lines by position: heading, Max, Min, then Mean for deviation.
// Reordering them would put figures beside the wrong labels.
QStringList ViewportWidget::ScanLegendSaid() const {
  if (!scanDoc || scanDoc->mesh.vertices.empty()) return {};
  switch (scanLook) {
    case ScanLook::Plain:
      return {};
    case ScanLook::Zebra:
      return {QStringLiteral("Zebra\treflection")};
    case ScanLook::Curvature:
      return {QStringLiteral("Gaussian\t1/mm²"), QStringLiteral("Max\t%1").arg(curvatureMax, 0, 'e', 2),
              QStringLiteral("Min\t%1").arg(curvatureMin, 0, 'e', 2)};
    case ScanLook::Deviation:
      break;
  }
  double low = 0, high = 0, weighted = 0;
  long long count = 0;
  bool any = false;
  for (const ScanDeviation& deviation : surfaceDeviations) {
    if (!deviation.ok) continue;
    // The first sound surface seeds both ends, so minima of 0.02 and 0.05 give 0.02 rather than
    // the initial 0.
    low = any ? std::min(low, deviation.minMm) : deviation.minMm;
    high = any ? std::max(high, deviation.maxMm) : deviation.maxMm;
    any = true;
    // Weighted by sample count: 100 samples averaging 0.01 and 300 averaging 0.03 give 10 / 400 =
    // 0.025, not 0.02.
    weighted += double(deviation.count) * deviation.meanAbsMm;
    count += deviation.count;
  }
  if (!any) return {QStringLiteral("Deviation\tno surface")};
  const double mean = count > 0 ? weighted / double(count) : 0;
  return {QStringLiteral("Deviation\tmm"), QStringLiteral("Max\t%1").arg(Figure(high, QStringLiteral("mm"), 4)),
          QStringLiteral("Min\t%1").arg(Figure(low, QStringLiteral("mm"), 4)),
          QStringLiteral("Mean |d|\t%1").arg(Figure(mean, QStringLiteral("mm"), 4))};
}

void ViewportWidget::DrawScanOverlay() {
  if (!scanDoc || scanDoc->mesh.vertices.empty()) return;
  QPainter painter(PaintTarget());
  TakeWidgetLook(painter);
  painter.setRenderHint(QPainter::Antialiasing);
  const Mat4 vp = ViewProjectionNow();
  const int W = width(), H = height();
  const float w = float(W), h = float(H);

  // This outline pen serves the pick and pole squares alike; the rectangle replaces it, so it is
  // drawn after them.
  painter.setPen(QPen(kScanMarkOutline, 1));
  for (const Vec3& pick : scanPicks) {
    float x = 0, y = 0;
    if (Pick::ToScreenPx(pick, vp, w, h, x, y)) ScanMarkSquare(painter, x, y, 7, Qt::white);
  }
  const ScanSurface* surface = CurrentSurface();
  if (controlNet && surface && PoleNetIsWhole(surface->nurbs)) {
    const NurbsSurface& nurbs = surface->nurbs;
    for (int u = 0; u < nurbs.uCount; ++u) {
      for (int v = 0; v < nurbs.vCount; ++v) {
        float x = 0, y = 0;
        if (!Pick::ToScreenPx(PoleNetPoint(nurbs, u, v), vp, w, h, x, y)) continue;
        const bool chosen = u == poleU && v == poleV;
        ScanMarkSquare(painter, x, y, chosen ? 10 : 7, chosen ? QColor(Qt::white) : kScanMarkBlue);
      }
    }
  }

  if (scanRegionDragging || !scanRegion.isNull()) {
    QColor fill = kScanMarkBlue;
    fill.setAlphaF(0.12f);
    painter.setPen(QPen(kScanMarkBlue, 1, Qt::DashLine));
    painter.setBrush(fill);
    // A drag up or to the left leaves a negative width or height, which normalized() turns round.
    painter.drawRect(scanRegion.normalized());
  }

  const QStringList lines = ScanLegendSaid();
  if (lines.isEmpty()) return;
  QFont font = painter.font();
  font.setPixelSize(12);
  painter.setFont(font);
  painter.setBrush(Qt::NoBrush);
  auto say = [&](int x, int y, const QString& text) { HaloText(painter, QPointF(x, y), text, kScanLegendInk); };
  say(W - 210, H - 214, ScanLegendLabel(lines.first()) + QStringLiteral("  ") + ScanLegendValue(lines.first()));
  if (scanLook == ScanLook::Zebra) return;
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (int i = 0; i < kScanBarRows; ++i) {
    // Runs from 1 in the top row to 0 in the bottom one. Deviation stretches that to +1 down to
    // -1, so zero falls between rows 69 and 70.
    const double t = 1.0 - double(i) / double(kScanBarRows - 1);
    const Vec3 c = scanLook == ScanLook::Deviation ? ScanModel::DeviationColour(2 * t - 1, 1)
                                                   : ScanModel::CurvatureColour(t, 0, 1);
    painter.fillRect(QRect(W - 210, H - 204 + i, 14, 1), QColor::fromRgbF(c.x, c.y, c.z));
  }
  painter.setRenderHint(QPainter::Antialiasing, true);
  if (scanLook == ScanLook::Deviation) {
    // With no measured surface there is just the heading, so the bar stands without figures and
    // the indexing below stays in range.
    if (lines.size() < 4) return;
    // The surfaces are coloured over this same range.
    const QString figure = Figure(ScanDeviationRange(), QStringLiteral("mm"), 4);
    // The scale is symmetric: deviations from -0.02 to 0.05 are labelled with 0.05 at both ends,
    // while the lines under the bar give the true extremes.
    say(W - 190, H - 194, QStringLiteral("+%1").arg(figure));
    say(W - 190, H - 130, QStringLiteral("0"));
    say(W - 190, H - 64, QStringLiteral("-%1").arg(figure));
    say(W - 210, H - 44,
        QStringLiteral("%1 %2   %3 %4")
            .arg(ScanLegendLabel(lines.at(1)), ScanLegendValue(lines.at(1)), ScanLegendLabel(lines.at(2)),
                 ScanLegendValue(lines.at(2))));
    say(W - 210, H - 26, QStringLiteral("%1 %2").arg(ScanLegendLabel(lines.at(3)), ScanLegendValue(lines.at(3))));
    return;
  }
  if (lines.size() >= 3) {
    say(W - 190, H - 194, ScanLegendValue(lines.at(1)));
    say(W - 190, H - 64, ScanLegendValue(lines.at(2)));
  }
}
