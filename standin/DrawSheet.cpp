// The drawing sheet of a real part: each view projected by the kernel with its hidden
// lines removed, the views set out on the page as the projection method puts them, the
// centre marks and dimensions asked for drawn over them with the part's overall sizes
// once, each view's name, and the page written as SVG with its frame and a title block that carries
// the projection method's symbol.

#include "DrawSheet.h"
#include "Verbs.h"

#include "OcctPart.h"
#include "SheetAnnotations.h"
#include "SheetCuts.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace {

using SheetVec = std::array<double, 3>;

struct SheetViewKind {
  const char* name;
  SheetVec direction;  // from the part toward the one who looks
  SheetVec xDirection;
  // The view's place about the front view (column, row; rows run down the page) in
  // first angle and in third.
  int firstCol, firstRow, thirdCol, thirdRow;
  // A pictorial view shows what is seen; hidden lines are for the views square to the part.
  bool pictorial = false;
};

const double kIsoN = 1 / std::sqrt(3.0);
const double kIsoX = 1 / std::sqrt(2.0);

const SheetViewKind kSheetViews[] = {
    {"front", {0, -1, 0}, {1, 0, 0}, 1, 1, 1, 1},
    {"back", {0, 1, 0}, {-1, 0, 0}, 3, 1, 3, 1},
    {"top", {0, 0, 1}, {1, 0, 0}, 1, 2, 1, 0},
    {"bottom", {0, 0, -1}, {1, 0, 0}, 1, 0, 1, 2},
    {"left", {-1, 0, 0}, {0, -1, 0}, 2, 1, 0, 1},
    {"right", {1, 0, 0}, {0, 1, 0}, 0, 1, 2, 1},
    {"iso", {kIsoN, -kIsoN, kIsoN}, {kIsoX, kIsoX, 0}, 2, 0, 2, 0, true},
};

struct SheetPaper {
  const char* name;
  double width, height;  // landscape
};

const SheetPaper kSheetPapers[] = {
    {"A4", 297, 210}, {"A3", 420, 297}, {"A2", 594, 420}, {"A1", 841, 594}, {"A0", 1189, 841},
};

// The preferred scales, largest first.
const double kSheetScales[] = {50, 20, 10, 5, 2, 1, 0.5, 0.2, 0.1, 0.05, 0.02, 0.01, 0.005, 0.002, 0.001};

// The page: a frame 20 mm in from the left edge (for filing) and 10 mm from the others,
// the title block in its bottom right corner, and the views above it, this far apart
// and from the frame; each row of dimensions a view carries widens the gaps by a row,
// and every view carries one, its overall sizes, with its name under them. A view's first
// radius or diameter is led out from its circle and takes no row of its own.
constexpr double kFrameLeftMm = 20;
constexpr double kFrameMm = 10;
constexpr double kTitleWidthMm = 180;
constexpr double kTitleRowMm = 8;
constexpr int kTitleRows = 5;
constexpr int kTitleColumns = 4;
constexpr double kViewGapMm = 12;
constexpr double kViewGapPerRowMm = 8;
constexpr int kViewGapRowsMost = 2;
// A drawn view may be this much larger than its measured box allows before it counts
// as wrong: the straight runs of a curve stand a little outside it.
constexpr double kSheetSizeSlackMm = 0.05;
// What the seam sets about the views keeps this far inside the room: the extension lines
// run a little past their dimension lines.
constexpr double kSheetClearMm = 2;

double SheetFigure(double value) {
  if (!std::isfinite(value) || std::fabs(value) < 1e-10) return 0;
  return QString::number(value, 'g', 12).toDouble();
}

QString SheetNumber(double value) {
  return QString::number(SheetFigure(value), 'g', 10);
}

// A length on the page as a sentence says it: to a tenth of a millimetre (or to the
// places asked), no trailing zeros.
QString SheetMm(double mm, int places = 1) {
  const double step = std::pow(10.0, places);
  QString text = QString::number(std::round(mm * step) / step, 'f', places);
  while (text.contains(QLatin1Char('.')) && text.endsWith(QLatin1Char('0'))) text.chop(1);
  if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// "1:2", "2:1", "1:1"; "1:2.5" for a scale the spec names.
QString SheetScaleLabel(double scale) {
  if (scale >= 1) return QStringLiteral("%1:1").arg(SheetNumber(scale));
  return QStringLiteral("1:%1").arg(SheetNumber(1 / scale));
}

QString SheetDigest(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// "front", "front and top", "front, top and right".
QString SheetAnd(const QStringList& words) {
  if (words.size() < 2) return words.join(QString());
  return words.mid(0, words.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + words.last();
}

SheetVec SheetCross(const SheetVec& a, const SheetVec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The part's solid, built from the part spec or read from the STEP file the spec names.
bool SheetModel(const QString& specPath, const QString& of, OcctPart::Model& model, QString& ofPath, QString& why) {
  if (of.isEmpty()) {
    why = QStringLiteral("the sheet spec names no part to draw (of)");
    return false;
  }
  if (of.contains(QLatin1Char('/')) || of.contains(QLatin1Char('\\')) || of == QLatin1String("..")) {
    why = QStringLiteral("the part %1 is not one file beside the sheet spec").arg(of);
    return false;
  }
  const QDir folder = QFileInfo(specPath).absoluteDir();
  ofPath = folder.filePath(of);
  const QFileInfo part(ofPath);
  if (!part.isFile()) {
    why = QStringLiteral("the part %1 is not beside the sheet spec").arg(of);
    return false;
  }
  const QString suffix = part.suffix().toLower();
  QJsonObject partSpec;
  if (suffix == QLatin1String("json")) {
    QFile read(ofPath);
    if (part.size() > (4 << 20) || !read.open(QIODevice::ReadOnly)) {
      why = QStringLiteral("the part spec %1 could not be read").arg(of);
      return false;
    }
    partSpec = QJsonDocument::fromJson(read.readAll()).object();
  } else if (suffix == QLatin1String("step") || suffix == QLatin1String("stp")) {
    partSpec = QJsonObject{{"solid", QJsonObject{{"kind", "step"}, {"file", of}}}};
  } else {
    why = QStringLiteral("the part %1 is neither a part spec nor a STEP file").arg(of);
    return false;
  }
  if (!OcctPart::Build(partSpec, folder, model, why)) return false;
  if (model.IsNull()) {
    why = QStringLiteral("%1 holds no solid to draw").arg(of);
    return false;
  }
  return true;
}

// One view as drawn: its kind, its lines, and its place on the page.
struct SheetDrawn {
  const SheetViewKind* kind = nullptr;
  OcctPart::Projection projection;
  std::array<double, 2> expectedMm{};  // the measured box seen along the view, unscaled
  int col = 0, row = 0;
  std::array<double, 2> atMm{}, cellMm{};
};

// The measured box seen along a view: the spread of its eight corners across and up.
std::array<double, 2> SheetBoxSeen(const SheetViewKind& kind, const std::array<double, 3>& sizeMm) {
  const SheetVec x = kind.xDirection;
  const SheetVec y = SheetCross(kind.direction, kind.xDirection);
  std::array<double, 2> spread{};
  for (int i = 0; i < 3; ++i) {
    spread[0] += std::fabs(x[size_t(i)]) * sizeMm[size_t(i)];
    spread[1] += std::fabs(y[size_t(i)]) * sizeMm[size_t(i)];
  }
  return spread;
}

// The columns' widths and the rows' heights of the views at a scale, in page mm.
void SheetGrid(const QList<SheetDrawn>& views, double scale, QList<double>& widths, QList<double>& heights) {
  int cols = 0, rows = 0;
  for (const SheetDrawn& view : views) {
    cols = std::max(cols, view.col + 1);
    rows = std::max(rows, view.row + 1);
  }
  widths = QList<double>(cols, 0);
  heights = QList<double>(rows, 0);
  for (const SheetDrawn& view : views) {
    widths[view.col] = std::max(widths[view.col], view.projection.sizeMm[0] * scale);
    heights[view.row] = std::max(heights[view.row], view.projection.sizeMm[1] * scale);
  }
}

std::array<double, 2> SheetNeeds(const QList<SheetDrawn>& views, double scale, double gapMm) {
  QList<double> widths, heights;
  SheetGrid(views, scale, widths, heights);
  return {std::accumulate(widths.begin(), widths.end(), 0.0) + gapMm * double(widths.size() + 1),
          std::accumulate(heights.begin(), heights.end(), 0.0) + gapMm * double(heights.size() + 1)};
}

// ---- the SVG ----

QString SheetXy(double x, double y) {
  return QStringLiteral("%1 %2").arg(QString::number(x, 'f', 3), QString::number(y, 'f', 3));
}

QString SheetText(double x, double y, double size, const QString& text, const char* anchor = "start") {
  return QStringLiteral(R"(<text x="%1" y="%2" font-size="%3" text-anchor="%4">%5</text>)")
      .arg(QString::number(x, 'f', 2), QString::number(y, 'f', 2), QString::number(size), QLatin1String(anchor),
           text.toHtmlEscaped());
}

// A title block cell's text, cut to what its width holds.
QString SheetFits(const QString& text, double widthMm, double sizeMm) {
  const int most = std::max(1, int(widthMm / (sizeMm * 0.6)));
  return text.size() <= most ? text : text.left(most - 1) + QChar(0x2026);
}

// Each line a path of its own, so that a dash pattern starts afresh on every edge; the
// centre marks over the lines.
QString SheetViewSvg(const SheetDrawn& view, double scale, bool hiddenLines, const QString& marks) {
  const OcctPart::Projection& p = view.projection;
  const double cx = p.lowMm[0] + p.sizeMm[0] / 2;
  const double cy = p.lowMm[1] + p.sizeMm[1] / 2;
  QString seen, hidden;
  for (const OcctPart::Projection::Line& line : p.lines) {
    if (line.hidden && !hiddenLines) continue;
    // A circle or an arc stays one in the file, so that what reads the sheet (a DXF of it
    // above all) finds a hole as a circle with its centre and radius, not as its runs.
    if (line.round && line.radiusMm > 0) {
      const double r = line.radiusMm * scale;
      const auto at = [&](double rad) {
        return SheetXy(view.atMm[0] + (line.centreMm[0] + line.radiusMm * std::cos(rad) - cx) * scale,
                       view.atMm[1] - (line.centreMm[1] + line.radiusMm * std::sin(rad) - cy) * scale);
      };
      if (line.toRad - line.fromRad > 2 * M_PI - 1e-9) {
        (line.hidden ? hidden : seen) +=
            QStringLiteral(R"(<circle cx="%1" cy="%2" r="%3"/>)")
                .arg(QString::number(view.atMm[0] + (line.centreMm[0] - cx) * scale, 'f', 3),
                     QString::number(view.atMm[1] - (line.centreMm[1] - cy) * scale, 'f', 3), QString::number(r, 'f', 3));
      } else {
        // Anticlockwise in the view's plane is clockwise on the page, whose y runs down:
        // the sweep flag 1.
        const bool large = line.toRad - line.fromRad > M_PI;
        (line.hidden ? hidden : seen) += QStringLiteral(R"(<path d="M%1 A%2 %2 0 %3 1 %4"/>)")
                                             .arg(at(line.fromRad), QString::number(r, 'f', 3),
                                                  large ? QStringLiteral("1") : QStringLiteral("0"), at(line.toRad));
      }
      continue;
    }
    QString d;
    for (qsizetype i = 0; i < line.points.size(); ++i) {
      const double x = view.atMm[0] + (line.points[i][0] - cx) * scale;
      const double y = view.atMm[1] - (line.points[i][1] - cy) * scale;
      d += (i == 0 ? QStringLiteral("M") : QStringLiteral(" L")) + SheetXy(x, y);
    }
    (line.hidden ? hidden : seen) += QStringLiteral(R"(<path d="%1"/>)").arg(d);
  }
  QString svg = QStringLiteral(R"(<g id="view-%1" fill="none" stroke="black" stroke-linecap="round" stroke-linejoin="round">)")
                    .arg(QLatin1String(view.kind->name));
  // The hidden lines go under the seen ones, which cover them where both run.
  if (!hidden.isEmpty())
    svg += QStringLiteral(R"(<g class="hidden" stroke-width="0.25" stroke-dasharray="2,1">%1</g>)").arg(hidden);
  if (!seen.isEmpty()) svg += QStringLiteral(R"(<g class="visible" stroke-width="0.5">%1</g>)").arg(seen);
  return svg + marks + QStringLiteral("</g>\n");
}

// The projection method's symbol (a truncated cone seen from its side and from its small
// end, with its centre lines), its right end at right and its axis at the height axis.
// The end view stands where the method puts a view from the left: right of the side
// view in first angle, left of it in third.
QString SheetProjectionSymbol(double right, double axis, bool third) {
  constexpr double kBig = 2.2, kSmall = 1.1, kLong = 4.4, kApart = 2;
  const double left = right - 2 * kBig - kApart - kLong;
  const double coneLeft = third ? left + 2 * kBig + kApart : left;
  const double circles = third ? left + kBig : coneLeft + kLong + kApart + kBig;
  const auto xy = [](double x, double y) { return SheetXy(x, y); };
  QString svg = QStringLiteral(
                    R"(<g id="projection-symbol" class="%1" fill="none" stroke="black" stroke-width="0.35">)")
                    .arg(third ? QStringLiteral("third-angle") : QStringLiteral("first-angle"));
  // The cone's small end faces left in both: seen from the left, both its circles show.
  svg += QStringLiteral(R"(<path d="M%1 L%2 L%3 L%4 Z"/>)")
             .arg(xy(coneLeft, axis - kSmall), xy(coneLeft + kLong, axis - kBig),
                  xy(coneLeft + kLong, axis + kBig), xy(coneLeft, axis + kSmall));
  for (double r : {kBig, kSmall})
    svg += QStringLiteral(R"(<circle cx="%1" cy="%2" r="%3"/>)")
               .arg(QString::number(circles, 'f', 3), QString::number(axis, 'f', 3), QString::number(r));
  svg += QStringLiteral(R"(<g stroke-width="0.18" stroke-dasharray="1.5,0.4,0.3,0.4">)");
  svg += QStringLiteral(R"(<path d="M%1 L%2"/>)").arg(xy(left - 0.4, axis), xy(right + 0.4, axis));
  svg += QStringLiteral(R"(<path d="M%1 L%2"/>)")
             .arg(xy(circles, axis - kBig - 0.4), xy(circles, axis + kBig + 0.4));
  return svg + QStringLiteral("</g></g>\n");
}

// The lettering of a title block value, and the least it is made for a long one.
constexpr double kTitleValueMm = 3.2;
constexpr double kTitleLeastValueMm = 2.5;

// Every field the sheet spec's title names, beside what the record's title block holds:
// the title block is the drawing's own record of who owns, made, checked and approved it.
QString SheetTitleSvg(const QJsonObject& title, const QJsonObject& asTyped, const QString& arrangement,
                      bool third, double pageWidth, double pageHeight) {
  const double right = pageWidth - kFrameMm;
  const double bottom = pageHeight - kFrameMm;
  const double width = std::min(kTitleWidthMm, right - kFrameLeftMm);
  const double left = right - width;
  const double top = bottom - kTitleRows * kTitleRowMm;
  const double column = width / kTitleColumns;
  struct Cell {
    int row;
    double from, span;
    const char* label;
    QString value;
  };
  const auto field = [&title](const char* key) { return title.value(QLatin1String(key)).toString(); };
  const auto typed = [&asTyped](const char* key) { return asTyped.value(QLatin1String(key)).toString(); };
  const QString heading = field("part").isEmpty() ? field("drawing") : field("part");
  const QList<Cell> cells{
      {0, 0, 2, "Title", heading},
      {0, 2, 1, "Drawing", field("drawing")},
      {0, 3, 1, "Document type", typed("documentType")},
      {1, 0, 1, "Identification no.", field("number")},
      {1, 1, 1, "Part/Version", typed("partVersion")},
      {1, 2, 1, "Revision", typed("revision")},
      {1, 3, 1, "Sheet", field("sheet")},
      {2, 0, 1, "Material", field("material")},
      {2, 1, 1, "Finish", field("finish")},
      {2, 2, 1, "General tolerances", typed("generalTolerances")},
      {2, 3, 1, "Scale", field("scale")},
      {3, 0, 1, "Created by", field("drawnBy")},
      {3, 1, 1, "Checked by", typed("checkedBy")},
      {3, 2, 1, "Approved by", typed("approvedBy")},
      {3, 3, 1, "Date", field("drawnAt")},
      {4, 0, 1, "Legal owner", typed("legalOwner")},
      {4, 1, 1, "Projection", arrangement},
      // The part by its name, as the window names it, rather than by its file's.
      {4, 2, 1, "Of", QFileInfo(field("of")).completeBaseName()},
      // Every figure on the sheet is in the block's unit, whatever unit the window shows.
      {4, 3, 1, "Units", QStringLiteral("Dimensions in %1").arg(field("units"))},
  };
  QString svg = QStringLiteral(R"(<g id="title-block" font-family="sans-serif" fill="black">)");
  svg += QStringLiteral(R"(<rect x="%1" y="%2" width="%3" height="%4" fill="white" stroke="black" stroke-width="0.5"/>)")
             .arg(QString::number(left, 'f', 2), QString::number(top, 'f', 2), QString::number(width, 'f', 2),
                  QString::number(bottom - top, 'f', 2));
  for (const Cell& cell : cells) {
    const double x = left + cell.from * column;
    const double y = top + cell.row * kTitleRowMm;
    svg += QStringLiteral(R"(<rect x="%1" y="%2" width="%3" height="%4" fill="none" stroke="black" stroke-width="0.25"/>)")
               .arg(QString::number(x, 'f', 2), QString::number(y, 'f', 2),
                    QString::number(cell.span * column, 'f', 2), QString::number(kTitleRowMm, 'f', 2));
    svg += SheetText(x + 1, y + 2.4, 1.8, QLatin1String(cell.label));
    // A value too long for the cell's lettering is lettered smaller, down to the least a
    // print still reads, rather than cut: a material's whole name stands in its cell.
    const double room = cell.span * column - 2;
    double letters = kTitleValueMm;
    while (letters > kTitleLeastValueMm && SheetFits(cell.value, room, letters) != cell.value)
      letters = std::max(kTitleLeastValueMm, letters - 0.1);
    svg += SheetText(x + 1, y + 6.6, letters, SheetFits(cell.value, room, letters));
  }
  // The method's symbol at the right of its cell, where a reader looks for it.
  svg += SheetProjectionSymbol(left + 2 * column - 1.5, top + 4 * kTitleRowMm + 5, third);
  return svg + QStringLiteral("</g>\n");
}

bool SheetWrite(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

}  // namespace

namespace DrawSheet {

bool Draw(const QString& specPath, const QByteArray& specBytes, const QJsonObject& spec, const QString& name,
          QJsonObject& record, QString& why) {
  // What the spec asks, judged before anything is built.
  QStringList asked;
  if (!spec.contains(QLatin1String("views"))) {
    asked = QStringList{QStringLiteral("front"), QStringLiteral("top"), QStringLiteral("right")};
  } else {
    for (const QJsonValue& each : spec.value(QLatin1String("views")).toArray()) {
      const QString view = each.toString();
      const auto known = std::find_if(std::begin(kSheetViews), std::end(kSheetViews),
                                      [&view](const SheetViewKind& kind) { return view == QLatin1String(kind.name); });
      if (known == std::end(kSheetViews)) {
        why = QStringLiteral("there is no view named \"%1\"; a sheet draws front, back, top, bottom, left, right and iso")
                  .arg(view);
        return false;
      }
      if (!asked.contains(view)) asked << view;
    }
  }
  if (asked.isEmpty()) {
    why = QStringLiteral("the sheet spec asks for no view, so there is nothing to draw");
    return false;
  }
  const QString sheet = spec.value(QLatin1String("sheet")).toString(QStringLiteral("A3"));
  const auto paper = std::find_if(std::begin(kSheetPapers), std::end(kSheetPapers),
                                  [&sheet](const SheetPaper& each) { return sheet == QLatin1String(each.name); });
  if (paper == std::end(kSheetPapers)) {
    why = QStringLiteral("there is no sheet %1; a drawing goes on A4, A3, A2, A1 or A0").arg(sheet);
    return false;
  }
  const QString method = spec.value(QLatin1String("projection")).toString(QStringLiteral("first-angle"));
  if (method != QLatin1String("first-angle") && method != QLatin1String("third-angle")) {
    why = QStringLiteral("the projection %1 is neither first-angle nor third-angle").arg(method);
    return false;
  }
  const bool third = method == QLatin1String("third-angle");
  const QJsonValue scaleAsked = spec.value(QLatin1String("scale"));
  const bool fit = scaleAsked.isUndefined() || scaleAsked.toString() == QLatin1String("fit");
  if (!fit && !(scaleAsked.isDouble() && std::isfinite(scaleAsked.toDouble()) && scaleAsked.toDouble() > 0)) {
    why = QStringLiteral("the scale is neither fit nor a number above 0");
    return false;
  }
  const bool hiddenLines = spec.value(QLatin1String("hiddenLines")).toBool(true);
  const bool centreMarks = spec.value(QLatin1String("centreMarks")).toBool(false);
  const QJsonArray dimensionsAsked = spec.value(QLatin1String("dimensions")).toArray();
  const QString of = spec.value(QLatin1String("of")).toString();
  OcctPart::Model model;
  QString ofPath;
  if (!SheetModel(specPath, of, model, ofPath, why)) return false;
  std::array<double, 3> lowMm{}, sizeMm{};
  OcctPart::Bounds(model, lowMm, sizeMm);

  // Each view projected, and its place about the front view.
  QList<SheetDrawn> views;
  for (const QString& view : asked) {
    SheetDrawn drawn;
    drawn.kind = &*std::find_if(std::begin(kSheetViews), std::end(kSheetViews),
                                [&view](const SheetViewKind& kind) { return view == QLatin1String(kind.name); });
    if (!OcctPart::Project(model, drawn.kind->direction, drawn.kind->xDirection, drawn.projection, why)) {
      why = QStringLiteral("the %1 view of %2 could not be drawn: %3").arg(view, of, why);
      return false;
    }
    drawn.expectedMm = SheetBoxSeen(*drawn.kind, sizeMm);
    drawn.col = third ? drawn.kind->thirdCol : drawn.kind->firstCol;
    drawn.row = third ? drawn.kind->thirdRow : drawn.kind->firstRow;
    views << drawn;
  }
  // Columns and rows no view stands in are closed up.
  for (int pass = 0; pass < 2; ++pass) {
    QList<int> used;
    for (const SheetDrawn& view : views) used << (pass == 0 ? view.col : view.row);
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    for (SheetDrawn& view : views) (pass == 0 ? view.col : view.row) = int(used.indexOf(pass == 0 ? view.col : view.row));
  }

  // The room for the views: inside the frame, above the title block.
  const double pageWidth = paper->width;
  const double pageHeight = paper->height;
  const double roomLeft = kFrameLeftMm;
  const double roomTop = kFrameMm;
  const double roomWidth = pageWidth - kFrameMm - kFrameLeftMm;
  const double roomHeight = pageHeight - 2 * kFrameMm - kTitleRows * kTitleRowMm;
  const QJsonArray listed = dimensionsAsked.isEmpty() ? QJsonArray() : OcctPart::Listed(model);
  // An asked length that is one of the part's overall sizes stands in that size's row.
  const double gapMm = kViewGapMm + kViewGapPerRowMm * std::min(kViewGapRowsMost,
                                                                1 + SheetAnnotations::MostRowsOnOneView(
                                                                        dimensionsAsked, listed, sizeMm));
  // The round holes a drill makes from above: each gets its diameter where it shows round.
  QList<OcctPart::Hole> holes;
  QString holesWhy;
  if (!OcctPart::Holes(model, holes, holesWhy)) holes.clear();

  // The views set out at a scale, with what is drawn over them: the centre marks of
  // their round edges, and the dimensions on the part's edges as the listing names them.
  QList<SheetAnnotations::View> annotated;
  QStringList marks;
  QStringList marksSaid;
  SheetAnnotations::Placed placed;
  const auto inRoom = [&](const std::array<double, 4>& reach) {
    return reach[0] >= roomLeft + kSheetClearMm && reach[1] >= roomTop + kSheetClearMm &&
           reach[2] <= roomLeft + roomWidth - kSheetClearMm && reach[3] <= roomTop + roomHeight - kSheetClearMm;
  };
  // The section and the detail stand where the spec places them; the standard views keep
  // clear of them.
  const QList<SheetCuts::Place> cutPlaces = SheetCuts::Places(model, spec);
  bool clearOfCuts = true;
  // A cut grows about the place the spec gives it: at a scale it must still lie inside the
  // frame and off the title block, or the sheet does not hold it.
  const auto cutsOnSheet = [&](double scale) {
    const double frameRight = pageWidth - kFrameMm, frameBottom = pageHeight - kFrameMm;
    const double titleLeft = frameRight - std::min(kTitleWidthMm, frameRight - kFrameLeftMm);
    const double titleTop = frameBottom - kTitleRows * kTitleRowMm;
    for (const SheetCuts::Place& cut : cutPlaces) {
      const std::array<double, 4> box = SheetCuts::BoxAt(cut, scale);
      if (box[0] < kFrameLeftMm || box[1] < kFrameMm || box[2] > frameRight || box[3] > frameBottom) return false;
      if (box[2] > titleLeft && box[3] > titleTop) return false;
    }
    return true;
  };
  bool locationsLeftOut = false;
  const auto place = [&](double scale) {
    // The views' block stands in the middle of the room, each view in the middle of its
    // cell; where a section or a detail would then stand over a view, the block moves to a
    // side or a corner of the room clear of them, the middle of the room's width or height
    // kept where it can be.
    QList<double> widths, heights;
    SheetGrid(views, scale, widths, heights);
    const double blockWidth = std::accumulate(widths.begin(), widths.end(), 0.0) + gapMm * double(widths.size() - 1);
    const double blockHeight =
        std::accumulate(heights.begin(), heights.end(), 0.0) + gapMm * double(heights.size() - 1);
    const double spareX = roomWidth - blockWidth, spareY = roomHeight - blockHeight;
    const double edgeX = std::min(spareX / 2, gapMm), edgeY = std::min(spareY / 2, gapMm);
    const auto setOut = [&](double leftOffset, double topOffset) {
      // On whole millimetres, so that the places read as a person would set them.
      const double blockLeft = std::floor(roomLeft + leftOffset);
      const double blockTop = std::floor(roomTop + topOffset);
      for (SheetDrawn& view : views) {
        double x = blockLeft, y = blockTop;
        for (int c = 0; c < view.col; ++c) x += widths[c] + gapMm;
        for (int r = 0; r < view.row; ++r) y += heights[r] + gapMm;
        view.atMm = {x + widths[view.col] / 2, y + heights[view.row] / 2};
        view.cellMm = {widths[view.col], heights[view.row]};
      }
    };
    const auto clear = [&] {
      for (const SheetCuts::Place& cut : cutPlaces) {
        const std::array<double, 4> box = SheetCuts::BoxAt(cut, scale);
        for (const SheetDrawn& view : views) {
          // A view's cell and half the gap about it, where its name and dimensions stand.
          const double halfW = view.cellMm[0] / 2 + gapMm / 2, halfH = view.cellMm[1] / 2 + gapMm / 2;
          if (box[0] < view.atMm[0] + halfW && box[2] > view.atMm[0] - halfW && box[1] < view.atMm[1] + halfH &&
              box[3] > view.atMm[1] - halfH)
            return false;
        }
      }
      return true;
    };
    clearOfCuts = false;
    for (const double fy : {0.5, 0.0, 1.0}) {
      for (const double fx : {0.5, 0.0, 1.0}) {
        const double left = fx == 0.5 ? spareX / 2 : fx == 0 ? edgeX : spareX - edgeX;
        const double top = fy == 0.5 ? spareY / 2 : fy == 0 ? edgeY : spareY - edgeY;
        setOut(left, top);
        clearOfCuts = clear();
        if (clearOfCuts) break;
      }
      if (clearOfCuts) break;
    }
    if (!clearOfCuts) setOut(spareX / 2, spareY / 2);
    annotated.clear();
    for (const SheetDrawn& view : views)
      annotated.append(SheetAnnotations::View{
          QLatin1String(view.kind->name), view.kind->direction, view.kind->xDirection, &view.projection,
          view.atMm, hiddenLines && !view.kind->pictorial, view.expectedMm, view.kind->pictorial});
    marks.clear();
    marksSaid.clear();
    for (const SheetAnnotations::View& view : annotated) {
      int marked = 0;
      marks << (centreMarks ? SheetAnnotations::CentreMarksSvg(view, scale, marked) : QString());
      if (marked > 0)
        marksSaid << QStringLiteral("%1 in the %2 view").arg(QString::number(marked), view.name);
    }
    // The holes' locations stand a row further out than the rest; a sheet that holds the
    // rest but not them draws the rest and says the locations are absent, so that
    // locating the holes never makes a scale the sheet held refused.
    placed = SheetAnnotations::Dimensions(dimensionsAsked, annotated, listed, scale, holes);
    locationsLeftOut = !holes.isEmpty() && !inRoom(placed.reachMm);
    if (locationsLeftOut)
      placed = SheetAnnotations::Dimensions(dimensionsAsked, annotated, listed, scale, holes, false);
  };
  // A scale the sheet holds: the views with the room between them inside the room, and
  // every line, figure and name set about them inside the frame and off the title block.
  const auto holds = [&](double scale) {
    const std::array<double, 2> needs = SheetNeeds(views, scale, gapMm);
    if (needs[0] > roomWidth + 1e-9 || needs[1] > roomHeight + 1e-9) return false;
    if (!cutsOnSheet(scale)) return false;
    place(scale);
    return clearOfCuts && inRoom(placed.reachMm);
  };
  // What the views take at a scale the sheet does not hold.
  const auto doesNotHold = [&](double scale) {
    const std::array<double, 2> needs = SheetNeeds(views, scale, gapMm);
    const bool viewsFit = needs[0] <= roomWidth + 1e-9 && needs[1] <= roomHeight + 1e-9;
    if (viewsFit && !cutsOnSheet(scale))
      return QStringLiteral("at %1 the section or the detail, where the spec places it, runs past the frame of the %2 "
                            "sheet or over its title block")
          .arg(SheetScaleLabel(scale), sheet);
    if (viewsFit) place(scale);
    if (viewsFit && !clearOfCuts)
      return QStringLiteral("at %1 the views find no place on the %2 sheet clear of the section and the detail where "
                            "the spec places them")
          .arg(SheetScaleLabel(scale), sheet);
    return viewsFit ? QStringLiteral("at %1 the dimensions and names about the views run past the room the %2 sheet "
                                     "leaves inside its frame and above its title block, %3 by %4 mm")
                          .arg(SheetScaleLabel(scale), sheet, SheetMm(roomWidth), SheetMm(roomHeight))
                    : QStringLiteral("at %1 the views need %2 by %3 mm and the %4 sheet has room for %5 by %6 mm")
                          .arg(SheetScaleLabel(scale), SheetMm(needs[0]), SheetMm(needs[1]), sheet,
                               SheetMm(roomWidth), SheetMm(roomHeight));
  };
  // A scale fit chooses keeps the holes located where any scale does: a larger drawing is
  // not worth the figures that place its holes.
  auto largest = std::find_if(std::begin(kSheetScales), std::end(kSheetScales), holds);
  if (fit) {
    const auto located = std::find_if(std::begin(kSheetScales), std::end(kSheetScales),
                                      [&](double each) { return holds(each) && !locationsLeftOut; });
    if (located != std::end(kSheetScales)) largest = located;
  }
  double scale = 0;
  if (fit) {
    // The largest standard scale the sheet holds, or none: the views are never drawn off it.
    if (largest == std::end(kSheetScales)) {
      why = QStringLiteral("no standard scale fits the views on the sheet: %1, so nothing was drawn; a larger "
                           "sheet may hold them")
                .arg(doesNotHold(kSheetScales[std::size(kSheetScales) - 1]));
      return false;
    }
    scale = *largest;
  } else {
    // The scale the spec names is drawn only when every view fits the sheet at it.
    scale = scaleAsked.toDouble();
    if (!holds(scale)) {
      why = largest == std::end(kSheetScales)
                ? QStringLiteral("%1, so nothing was drawn; no standard scale fits them on it either")
                      .arg(doesNotHold(scale))
                : QStringLiteral("%1, so nothing was drawn; %2 is the largest standard scale at which they fit")
                      .arg(doesNotHold(scale), SheetScaleLabel(*largest));
      return false;
    }
  }
  place(scale);
  QStringList mismatches;

  // The title block.
  QFile partFile(ofPath);
  const QByteArray partBytes = partFile.open(QIODevice::ReadOnly) ? partFile.readAll() : QByteArray();
  const QString ofSha256 = SheetDigest(partBytes);
  const QJsonObject asTyped = spec.value(QLatin1String("title")).toObject();
  const QString scaleLabel = SheetScaleLabel(scale);
  QJsonObject title{
      {"drawing", name},
      {"sheet", asTyped.value(QLatin1String("sheetOf")).toString(QStringLiteral("1 of 1"))},
      {"scale", scaleLabel},
      {"units", "mm"},
      {"of", of},
      {"ofSha256", ofSha256},
      {"drawnAt", asTyped.value(QLatin1String("issued"))
                      .toString(QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate))},
      {"drawnWith", Verbs::kEngineName},
  };
  for (const auto& [key, from] : {std::pair{"part", "title"}, std::pair{"number", "number"},
                                  std::pair{"material", "material"}, std::pair{"finish", "finish"},
                                  std::pair{"drawnBy", "createdBy"}})
    if (asTyped.value(QLatin1String(from)).isString()) title.insert(QLatin1String(key), asTyped.value(QLatin1String(from)));
  const QString arrangement = third ? QStringLiteral("third angle") : QStringLiteral("first angle");

  mismatches << placed.mismatches;

  // The section and the detail the spec asks, where it places them.
  SheetCuts::Drawn cuts;
  if (spec.value(QLatin1String("section")).isObject())
    SheetCuts::Section(model, spec.value(QLatin1String("section")).toObject(), annotated, scale, cuts);
  if (spec.value(QLatin1String("detail")).isObject())
    SheetCuts::Detail(spec.value(QLatin1String("detail")).toObject(), annotated, scale, cuts);
  mismatches << cuts.mismatches;

  // The page.
  QString svg = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>)") + QLatin1Char('\n');
  svg += QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" width="%1mm" height="%2mm" viewBox="0 0 %1 %2">)")
             .arg(SheetNumber(pageWidth), SheetNumber(pageHeight)) +
         QLatin1Char('\n');
  svg += QStringLiteral(R"(<rect x="0" y="0" width="%1" height="%2" fill="white"/>)")
             .arg(SheetNumber(pageWidth), SheetNumber(pageHeight)) +
         QLatin1Char('\n');
  svg += QStringLiteral(R"(<rect id="frame" x="%1" y="%2" width="%3" height="%4" fill="none" stroke="black" stroke-width="0.7"/>)")
             .arg(SheetNumber(kFrameLeftMm), SheetNumber(kFrameMm), SheetNumber(roomWidth),
                  SheetNumber(pageHeight - 2 * kFrameMm)) +
         QLatin1Char('\n');
  for (qsizetype i = 0; i < views.size(); ++i)
    svg += SheetViewSvg(views[i], scale, hiddenLines && !views[i].kind->pictorial, marks[i]);
  svg += cuts.svg;
  svg += placed.svg;
  svg += placed.labelsSvg;
  svg += SheetTitleSvg(title, asTyped, arrangement, third, pageWidth, pageHeight);
  svg += QStringLiteral("</svg>\n");
  const QByteArray svgBytes = svg.toUtf8();
  const QString svgPath = name + QStringLiteral("-sheet.svg");
  if (!SheetWrite(svgPath, svgBytes)) {
    why = QStringLiteral("%1 could not be written").arg(svgPath);
    return false;
  }

  // The record of what was drawn.
  QJsonArray viewsDrawn;
  for (const SheetDrawn& view : views) {
    const double width = SheetFigure(view.projection.sizeMm[0] * scale);
    const double height = SheetFigure(view.projection.sizeMm[1] * scale);
    const double mostWidth = SheetFigure(view.expectedMm[0] * scale);
    const double mostHeight = SheetFigure(view.expectedMm[1] * scale);
    const auto triple = [](const SheetVec& v) {
      return QJsonArray{SheetFigure(v[0]), SheetFigure(v[1]), SheetFigure(v[2])};
    };
    viewsDrawn.append(QJsonObject{{"name", QLatin1String(view.kind->name)},
                                  {"direction", triple(view.kind->direction)},
                                  {"xDirection", triple(view.kind->xDirection)},
                                  {"atMm", QJsonArray{SheetFigure(view.atMm[0]), SheetFigure(view.atMm[1])}},
                                  {"cellMm", QJsonArray{SheetFigure(view.cellMm[0]), SheetFigure(view.cellMm[1])}},
                                  {"edgesVisible", view.projection.edgesVisible},
                                  {"widthMm", width},
                                  {"heightMm", height},
                                  {"expectedMm", QJsonArray{mostWidth, mostHeight}}});
    if (width > mostWidth + kSheetSizeSlackMm || height > mostHeight + kSheetSizeSlackMm)
      mismatches << QStringLiteral("the %1 view came out %2 by %3 mm, larger than the %4 by %5 mm its measured box allows")
                        .arg(QLatin1String(view.kind->name), SheetMm(width, 2), SheetMm(height, 2),
                             SheetMm(mostWidth, 2), SheetMm(mostHeight, 2));
  }
  for (const QJsonValue& view : cuts.views) viewsDrawn.append(view);
  // What the spec asks that this sheet does not draw is said, never drawn as something else.
  const QJsonObject notDrawn = SheetAnnotations::NotDrawn();
  for (const auto& [key, what] :
       {std::pair{"partsList", "a parts list"}, std::pair{"balloons", "balloons"},
        std::pair{"revisions", "a revision table"}}) {
    const QJsonValue value = spec.value(QLatin1String(key));
    const bool wanted = value.isBool() ? value.toBool()
                                       : (value.isObject() || (value.isArray() && !value.toArray().isEmpty()));
    if (wanted)
      mismatches << QStringLiteral("the spec asks for %1, which is not drawn: %2")
                        .arg(QLatin1String(what), notDrawn.value(QLatin1String(key)).toString());
  }
  QStringList askedFor{
      QStringLiteral("the %1 %2 on %3, %4").arg(SheetAnd(asked), asked.size() == 1 ? QStringLiteral("view") : QStringLiteral("views"), sheet, arrangement),
      fit ? QStringLiteral("the largest standard scale that fits") : QStringLiteral("a scale of %1").arg(scaleLabel),
      hiddenLines ? QStringLiteral("hidden lines drawn dashed in the views square to the part")
                  : QStringLiteral("no hidden lines")};
  if (centreMarks)
    askedFor << (marksSaid.isEmpty()
                     ? QStringLiteral("centre marks, though no view shows a round edge square on to mark")
                     : QStringLiteral("centre marks at the centres of the round edges: %1").arg(SheetAnd(marksSaid)));
  askedFor << QStringLiteral(
      "the overall width and height of each view square to the part, measured on the "
      "part's bounding box and on the view's own lines");
  askedFor << cuts.askedFor;
  const bool holesLocated = std::any_of(placed.dimensions.begin(), placed.dimensions.end(), [](const QJsonValue& d) {
    return d.toObject().value(QLatin1String("of")).toString().startsWith(QLatin1String("hole centre from"));
  });
  if (holesLocated)
    askedFor << QStringLiteral("each hole's centre located from the nearer edges of the view that shows it round");
  if (!dimensionsAsked.isEmpty())
    askedFor << QStringLiteral("dimensions placed on the views: %1 of %2")
                    .arg(QString::number(placed.askedPlaced), QString::number(dimensionsAsked.size()));

  QJsonObject measured = OcctPart::Measured(model);
  measured.insert("engine", OcctPart::KernelVersion());
  record = QJsonObject{
      {"name", name},
      {"specSha256", SheetDigest(specBytes)},
      {"engine", Verbs::kEngineName},
      {"techDraw", OcctPart::KernelVersion()},
      {"recordedAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
      {"of", QJsonObject{{"path", of}, {"sha256", ofSha256}}},
      {"svg", QJsonObject{{"path", svgPath}, {"sha256", SheetDigest(svgBytes)}}},
      // No page document is written beside the drawing: only the SVG.
      {"document", QJsonObject{{"path", ""}, {"sha256", ""}}},
      {"sheet", sheet},
      {"pageMm", QJsonArray{pageWidth, pageHeight}},
      {"scale", SheetFigure(scale)},
      {"scaleLabel", scaleLabel},
      {"scaleRule", fit ? QStringLiteral("fit") : QStringLiteral("as asked")},
      {"arrangement", arrangement},
      {"titleBlock", title},
      {"views", viewsDrawn},
      {"dimensions", placed.dimensions},
      {"dimensionsAbsent", placed.absent},
      {"measured", measured},
      {"relations", QJsonArray()},
      {"askedFor", QJsonArray::fromStringList(askedFor)},
      {"mismatches", QJsonArray::fromStringList(mismatches)},
  };
  return true;
}

}  // namespace DrawSheet
