/*
 * Measures a part from its listed edges, then finds the largest standard scale at which the chosen
 * views fit a sheet. The size from the first function is what the second expects: each view's
 * extent is worked out from it, the views are gathered into a grid of columns and rows, and the
 * scales are tried from the largest down. Only the views grow with the scale; the gaps, frame and
 * title block are in paper millimetres and stay fixed.
 */
#include "drawings/SheetScale.h"

#include <QJsonArray>
#include <QList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

using SheetScaleVec = std::array<double, 3>;

// Both directions are unit vectors at right angles, so their cross product is the view's unit up
// direction. For the front view, (0,-1,0) by (1,0,0) gives (0,0,1): z runs up the sheet.
struct SheetScaleView {
  const char* name;
  SheetScaleVec direction;  // toward the one who looks
  SheetScaleVec xDirection;
  // The front view stands at column 1, row 1. The top view goes below it in first angle (row 2)
  // and above it in third angle (row 0).
  int firstCol, firstRow, thirdCol, thirdRow;  // about the front view; rows run down
};

const double kSheetScaleIsoN = 1 / std::sqrt(3.0);
const double kSheetScaleIsoX = 1 / std::sqrt(2.0);

const SheetScaleView kSheetScaleViews[] = {
    {"front", {0, -1, 0}, {1, 0, 0}, 1, 1, 1, 1},
    {"back", {0, 1, 0}, {-1, 0, 0}, 3, 1, 3, 1},
    {"top", {0, 0, 1}, {1, 0, 0}, 1, 2, 1, 0},
    {"bottom", {0, 0, -1}, {1, 0, 0}, 1, 0, 1, 2},
    {"left", {-1, 0, 0}, {0, -1, 0}, 2, 1, 0, 1},
    {"right", {1, 0, 0}, {0, 1, 0}, 0, 1, 2, 1},
    {"iso", {kSheetScaleIsoN, -kSheetScaleIsoN, kSheetScaleIsoN}, {kSheetScaleIsoX, kSheetScaleIsoX, 0}, 2, 0, 2, 0},
};

struct SheetScalePaper {
  const char* name;
  double width, height;
};

const SheetScalePaper kSheetScalePapers[] = {
    {"A4", 297, 210}, {"A3", 420, 297}, {"A2", 594, 420}, {"A1", 841, 594}, {"A0", 1189, 841},
};

// Must stay in falling order: the search returns the first scale that fits.
const double kSheetScales[] = {50, 20, 10, 5, 2, 1, 0.5, 0.2, 0.1, 0.05, 0.02, 0.01, 0.005, 0.002, 0.001};

// The frame 20 mm in from the left edge and 10 mm from the others, a title block of five
// 8 mm rows; views 12 mm apart and from the frame, a row of 8 mm more for each row of
// dimensions a view carries (its overall sizes one, at most two in all).
constexpr double kSheetScaleFrameLeftMm = 20;
constexpr double kSheetScaleFrameMm = 10;
constexpr double kSheetScaleTitleMm = 5 * 8;
constexpr double kSheetScaleGapMm = 12;
constexpr double kSheetScaleGapPerRowMm = 8;
constexpr int kSheetScaleGapRowsMost = 2;

SheetScaleVec SheetScaleCross(const SheetScaleVec& a, const SheetScaleVec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

}  // namespace

bool SheetPartSizeFrom(const QJsonObject& answer, std::array<double, 3>& sizeMm) {
  SheetScaleVec low{}, high{};
  // Starting from the infinities lets the first finite coordinate set both ends. An axis that gets
  // none keeps low above high, which the check at the end detects.
  low.fill(std::numeric_limits<double>::infinity());
  high.fill(-std::numeric_limits<double>::infinity());
  const auto take = [&low, &high](const SheetScaleVec& p) {
    for (size_t i = 0; i < 3; ++i)
      if (std::isfinite(p[i])) {
        low[i] = std::min(low[i], p[i]);
        high[i] = std::max(high[i], p[i]);
      }
  };
  // A failed read may leave p partly written, so p is used only after true.
  const auto triple = [](const QJsonValue& value, SheetScaleVec& p) {
    const QJsonArray three = value.toArray();
    if (three.size() != 3) return false;
    for (qsizetype i = 0; i < 3; ++i) {
      if (!three.at(i).isDouble()) return false;
      p[size_t(i)] = three.at(i).toDouble();
    }
    return true;
  };
  for (const QJsonValue& value : answer.value(QLatin1String("listed")).toArray()) {
    const QJsonObject entry = value.toObject();
    if (entry.value(QLatin1String("kind")).toString() != QLatin1String("edge")) continue;
    SheetScaleVec centre{}, axis{}, point{};
    // The centre is required of every edge, even one measured by its curve points.
    if (!triple(entry.value(QLatin1String("centreMm")), centre)) continue;
    const QJsonArray along = entry.value(QLatin1String("curvePointsMm")).toArray();
    if (!along.isEmpty()) {
      for (const QJsonValue& each : along)
        if (triple(each, point)) take(point);
      // An edge that lists curve points is measured by them alone; its centre is not added.
      continue;
    }
    // A straight edge runs half its length either way of its centre along its axis.
    const double half = entry.value(QLatin1String("sizeMm")).toDouble() / 2;
    if (entry.value(QLatin1String("geometry")).toString() == QLatin1String("Line") &&
        triple(entry.value(QLatin1String("axis")), axis)) {
      // With centre (10,0,0), axis (1,0,0) and size 20, the ends are (0,0,0) and (20,0,0).
      take({centre[0] - axis[0] * half, centre[1] - axis[1] * half, centre[2] - axis[2] * half});
      take({centre[0] + axis[0] * half, centre[1] + axis[1] * half, centre[2] + axis[2] * half});
    } else {
      take(centre);
    }
  }
  // A flat part passes with a size of 0 on one axis. sizeMm is written only after all three axes
  // pass, so a false return leaves it as it was.
  for (size_t i = 0; i < 3; ++i)
    if (!(high[i] >= low[i])) return false;
  for (size_t i = 0; i < 3; ++i) sizeMm[i] = high[i] - low[i];
  return true;
}

double LargestSheetScale(const std::array<double, 3>& sizeMm, const QString& sheet, const QStringList& views,
                         bool thirdAngle, int mostRowsOnOneView) {
  const auto paper = std::find_if(std::begin(kSheetScalePapers), std::end(kSheetScalePapers),
                                  [&sheet](const SheetScalePaper& each) { return sheet == QLatin1String(each.name); });
  if (paper == std::end(kSheetScalePapers) || views.isEmpty()) return 0;
  struct Placed {
    std::array<double, 2> seenMm;
    int col, row;
  };
  QList<Placed> placed;
  for (const QString& name : views) {
    const auto kind = std::find_if(std::begin(kSheetScaleViews), std::end(kSheetScaleViews),
                                   [&name](const SheetScaleView& each) { return name == QLatin1String(each.name); });
    if (kind == std::end(kSheetScaleViews)) return 0;
    // The part's box seen along the view: the spread of its corners across and up.
    const SheetScaleVec up = SheetScaleCross(kind->direction, kind->xDirection);
    Placed view{{0, 0}, thirdAngle ? kind->thirdCol : kind->firstCol, thirdAngle ? kind->thirdRow : kind->firstRow};
    for (size_t i = 0; i < 3; ++i) {
      // A box's extent along a direction is the sum of its sides, each weighted by that
      // direction's absolute component. A 100 x 50 x 20 part is 100 across and 20 up from the
      // front, and about 106 across and 78 up in the iso view.
      view.seenMm[0] += std::fabs(kind->xDirection[i]) * sizeMm[i];
      view.seenMm[1] += std::fabs(up[i]) * sizeMm[i];
    }
    placed << view;
  }
  // The columns and rows no view stands in are closed up.
  QList<int> cols, rows;
  for (const Placed& view : placed) {
    if (!cols.contains(view.col)) cols << view.col;
    if (!rows.contains(view.row)) rows << view.row;
  }
  // Sorted so that an index in cols or rows is the place on the sheet; widths and heights share
  // those indexes.
  std::sort(cols.begin(), cols.end());
  std::sort(rows.begin(), rows.end());
  QList<double> widths(cols.size(), 0), heights(rows.size(), 0);
  for (const Placed& view : placed) {
    const qsizetype c = cols.indexOf(view.col), r = rows.indexOf(view.row);
    // A column is as wide as its widest view and a row as high as its highest.
    widths[c] = std::max(widths[c], view.seenMm[0]);
    heights[r] = std::max(heights[r], view.seenMm[1]);
  }
  // No dimension rows give 12 + 8 = 20 mm; one or more give 28 mm, the most there is.
  const double gapMm = kSheetScaleGapMm + kSheetScaleGapPerRowMm *
                                              std::min(kSheetScaleGapRowsMost, 1 + std::max(0, mostRowsOnOneView));
  const double roomWidth = paper->width - kSheetScaleFrameMm - kSheetScaleFrameLeftMm;
  // An A4 sheet leaves 297 - 30 = 267 mm across and 210 - 20 - 40 = 150 mm down.
  const double roomHeight = paper->height - 2 * kSheetScaleFrameMm - kSheetScaleTitleMm;
  const double across = std::accumulate(widths.begin(), widths.end(), 0.0);
  const double down = std::accumulate(heights.begin(), heights.end(), 0.0);
  // There is one gap more than there are columns or rows, for the outer sides. With front and top
  // views of that 100 x 50 x 20 part on A4 and no dimension rows, 2:1 needs 140 + 60 = 200 mm down
  // and fails, while 1:1 needs 130 and fits. The 1e-9 keeps rounding from refusing an exact fit.
  for (double scale : kSheetScales)
    if (across * scale + gapMm * double(widths.size() + 1) <= roomWidth + 1e-9 &&
        down * scale + gapMm * double(heights.size() + 1) <= roomHeight + 1e-9)
      return scale;
  return 0;
}
