// The milling toolpath over the model: cutting pieces in blue, rapid pieces in grey,
// the moves after the scrubbed one dimmed towards black, and the tool marker.

#include "viewport/ViewportWidget.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const Vec3 kCutting{14 / 255.f, 134 / 255.f, 255 / 255.f};
const Vec3 kRapid{138 / 255.f, 143 / 255.f, 152 / 255.f};
const Vec3 kDimTarget{21 / 255.f, 21 / 255.f, 21 / 255.f};
const Vec3 kTool{1, 1, 1};

// Puts one line vertex made of a point and a colour.
void Put(std::vector<GridVertex>& out, const Vec3& p, const Vec3& c) {
  out.push_back({p.x, p.y, p.z, c.x, c.y, c.z});
}

}  // namespace

void ViewportWidget::SetToolpath(const std::vector<ToolpathPiece>& pieces, float radiusMm) {
  toolpathPieces = pieces;
  toolRadius = radiusMm;
  toolMove = -1;
  toolpathMark.clear();
  update();
}

void ViewportWidget::SetToolpathTool(int move, const Vec3& atMm) {
  toolMove = move;
  toolAt = atMm;
  update();
}

void ViewportWidget::ClearToolpath() {
  toolpathPieces.clear();
  toolMove = -1;
  toolpathMark.clear();
  update();
}

void ViewportWidget::SetToolpathMark(const QString& mark) {
  if (toolpathMark == mark) return;
  toolpathMark = mark;
  update();
}

QString ViewportWidget::ToolpathMarkShown() const {
  // Also where the path was taken off: the sentence then says why none is drawn.
  return toolpathShown && !FieldDrawn() ? toolpathMark : QString();
}

void ViewportWidget::DrawToolpathMark(QPainter& painter) {
  const QString mark = ToolpathMarkShown();
  if (mark.isEmpty()) return;
  // Over the top left of the view, clear of the view cube at the right: a path that no
  // longer follows the part must not read as the cut the machine would make.
  const QFontMetrics metrics(painter.font());
  const QRectF room(16, 16, std::max(120, width() - 200), 4 * metrics.height());
  HaloText(painter, room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, mark, QColor(0xff, 0xb8, 0x00));
}

void ViewportWidget::SetToolpathShown(bool shown) {
  if (toolpathShown == shown) return;
  toolpathShown = shown;
  update();
}

bool ViewportWidget::ToolpathDrawn() const {
  // A result's colour map is read alone: the moves of a milling job drawn across it
  // would read as part of the result. They are kept, and come back with the part.
  return !toolpathPieces.empty() && toolpathShown && !FieldDrawn();
}

void ViewportWidget::AppendToolpathVertices(std::vector<GridVertex>& out) const {
  if (toolpathPieces.empty()) return;
  const Vec3 dimCutting = kCutting + (kDimTarget - kCutting) * 0.75f;
  const Vec3 dimRapid = kRapid + (kDimTarget - kRapid) * 0.75f;
  // Written in place: a million moves are rebuilt every frame.
  const size_t start = out.size();
  out.resize(start + 2 * toolpathPieces.size());
  GridVertex* v = out.data() + start;
  for (const ToolpathPiece& piece : toolpathPieces) {
    const bool dimmed = toolMove >= 0 && piece.move > toolMove;
    const Vec3& c = piece.rapid ? (dimmed ? dimRapid : kRapid) : (dimmed ? dimCutting : kCutting);
    *v++ = {piece.from.x, piece.from.y, piece.from.z, c.x, c.y, c.z};
    *v++ = {piece.to.x, piece.to.y, piece.to.z, c.x, c.y, c.z};
  }
  if (toolMove >= 0 && toolRadius > 0) {
    const float r = toolRadius;
    const float step = float(2 * M_PI / 48);
    for (int k = 0; k < 48; ++k) {
      const float a = float(k) * step;
      const float b = float(k + 1) * step;
      Put(out, {toolAt.x + r * std::cos(a), toolAt.y + r * std::sin(a), toolAt.z}, kTool);
      Put(out, {toolAt.x + r * std::cos(b), toolAt.y + r * std::sin(b), toolAt.z}, kTool);
    }
    Put(out, toolAt, kTool);
    Put(out, toolAt + Vec3{0, 0, 8 * r}, kTool);
  }
}

std::vector<GridVertex> ViewportWidget::ToolpathVertices() const {
  std::vector<GridVertex> out;
  if (toolpathPieces.empty()) return out;
  // Reserved once at its final size, so appending never reallocates.
  out.reserve(2 * toolpathPieces.size() + 98);
  AppendToolpathVertices(out);
  return out;
}

void ViewportWidget::DrawToolpath() {
  if (!ToolpathDrawn()) return;
  const std::vector<GridVertex> vertices = ToolpathVertices();
  const float width = std::min(maxLineWidth, 1.5f * float(devicePixelRatioF()));
  const size_t path = std::min(vertices.size(), 2 * toolpathPieces.size());
  DrawLineSet(vertices.data(), int(path), width, false);
  // The tool stands where the person has scrubbed to: over the part and its walls, which
  // would hide it whenever the move runs behind them or at a floor's depth.
  DrawLineSet(vertices.data() + path, int(vertices.size() - path), width, true);
}
