// SheetPlanView: the picture of a drawing sheet, its dimension drags, printing and export.

#include "common/KeptFile.h"
#include "common/Sidecar.h"
#include "drawings/DrawingSheetDxf.h"
#include "drawings/DrawingSheetMove.h"
#include "sheets/DrawingSheetPage.h"
#include "drawings/DrawingSheetWords.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QPrinter>
#include <QSaveFile>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace {

QPen PlanPen(const QColor& colour, Qt::PenStyle style = Qt::SolidLine) {
  QPen pen(colour, 1.0, style, Qt::SquareCap, Qt::BevelJoin);
  return pen;
}

// Writes bytes through a save file, so a failed write leaves an earlier file whole.
bool PlanWriteWhole(const QString& path, const QByteArray& bytes, QString& why) {
  // QSaveFile collects the bytes in a temporary file beside path, and only the commit at the end
  // puts them under the real name.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    why = file.errorString();
    return false;
  }
  // A short write counts as a failure too, not just the -1 of an error. The reason is read before
  // the cancel, while it still tells of the write.
  if (file.write(bytes) != bytes.size()) {
    why = file.errorString();
    file.cancelWriting();
    return false;
  }
  if (!KeptFile::Commit(file)) {
    why = file.errorString();
    return false;
  }
  return true;
}

// The drawing's rectangle inside a page rectangle: as large as fits, its aspect kept,
// centred.
QRectF PlanFitted(const QRectF& page, double widthMm, double heightMm) {
  // A drawing with no usable size gets the whole page, which also keeps the divisions below away
  // from zero. Otherwise the tighter side sets the scale: a 420 x 297 drawing on a 210 x 297 page
  // gives s = min(0.5, 1) = 0.5, so it is 210 x 148.5 and starts 74.25 down the page.
  if (widthMm <= 0 || heightMm <= 0) return page;
  const double s = std::min(page.width() / widthMm, page.height() / heightMm);
  const QSizeF size(widthMm * s, heightMm * s);
  return QRectF(page.x() + (page.width() - size.width()) / 2, page.y() + (page.height() - size.height()) / 2,
                size.width(), size.height());
}

// The drawing for paper and files: its words drawn as text, so that a PDF can be
// searched and copied from and a DXF holds TEXT; the renderer alone draws an SVG whose
// words cannot be told apart.
void PlanPaintWithWords(QSvgRenderer& renderer, const QByteArray& svg, QPainter& painter, const QRectF& target) {
  if (!PaintDrawingWithWords(svg, painter, target)) renderer.render(&painter, target);
}

}  // namespace

// The renderer is a child of the widget, so Qt deletes it with the view. No background fill is
// asked for because paintEvent covers the whole rectangle itself.
SheetPlanView::SheetPlanView(QWidget* parent) : QWidget(parent), renderer_(new QSvgRenderer(this)) {
  setMinimumHeight(340);
  setAutoFillBackground(false);
}

SheetPlanView::~SheetPlanView() = default;

void SheetPlanView::Show(const DrawingSheetRecord& record) {
  // The view keeps its own copy, and a drag later changes the dimension positions in that copy,
  // not in the caller's record. The SVG is not touched here: LoadDrawing and Clear are what change
  // it.
  record_ = record;
  chosen_ = -1;
  // Both page sides must be above zero before painting, picking or ViewRect divide by them; with
  // this flag false the view paints its background alone.
  paperKnown_ = record.hasPageMm && record.pageMm[0] > 0 && record.pageMm[1] > 0;
  viewsDrawn_ = 0;
  linesDrawn_ = 0;
  update();
}

bool SheetPlanView::LoadDrawing(const QString& path) {
  QByteArray bytes;
  QString error;
  Sidecar::CapFault fault = Sidecar::CapFault::None;
  // The file is read into a local buffer, so one that cannot be read or is over the cap leaves the
  // SVG and the renderer as they were.
  if (!Sidecar::ReadCapped(path, kMaxSvgBytes, bytes, error, fault)) return false;
  svg_ = bytes;
  if (renderer_->load(svg_) && renderer_->isValid()) {
    update();
    return true;
  }
  svg_.clear();
  return false;
}

bool SheetPlanView::DrawingLoaded() const {
  return renderer_->isValid();
}

void SheetPlanView::Clear() {
  svg_.clear();
  // Loading empty bytes leaves the renderer invalid, which is what makes DrawingLoaded answer
  // false from here on.
  renderer_->load(QByteArray());
  record_ = DrawingSheetRecord();
  chosen_ = -1;
  paperKnown_ = false;
  viewsDrawn_ = 0;
  linesDrawn_ = 0;
  update();
}

void SheetPlanView::PaintOnceForACount() {
  QPicture picture;
  QPainter painter(&picture);
  // render runs paintEvent at the widget's present size, so the paper rectangle is worked out
  // along with the two counts.
  render(&painter);
}

void SheetPlanView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(0x1a, 0x1a, 0x1a));
  // The counts start again with each paint and before the early returns, so a paint that shows no
  // paper reports zero of both.
  viewsDrawn_ = 0;
  linesDrawn_ = 0;
  if (!paperKnown_) return;
  // Eight pixels are kept free on each side. A 436 x 340 widget leaves 420 x 324, so a 420 x 297
  // mm page gets s = min(1, 1.09) = 1 pixel per mm and stands at (8, 21.5).
  const double roomWidth = width() - 16;
  const double roomHeight = height() - 16;
  if (roomWidth <= 1 || roomHeight <= 1) return;
  const double pageWidth = record_.pageMm[0];
  const double pageHeight = record_.pageMm[1];
  const double s = std::min(roomWidth / pageWidth, roomHeight / pageHeight);
  const QSizeF paper(pageWidth * s, pageHeight * s);
  paper_ = QRectF((width() - paper.width()) / 2, (height() - paper.height()) / 2, paper.width(), paper.height());
  painter.fillRect(paper_, QColor(0x24, 0x24, 0x24));
  painter.setPen(PlanPen(QColor(0x38, 0x38, 0x38)));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(paper_);
  if (DrawingLoaded()) {
    painter.fillRect(paper_, Qt::white);
    renderer_->render(&painter, paper_);
    // With the SVG shown the counts are those of the record; nothing is counted in the SVG itself.
    // The preview counts each item as it draws it.
    viewsDrawn_ = static_cast<int>(record_.views.size());
    linesDrawn_ = static_cast<int>(record_.dimensions.size());
  } else {
    PaintPreview(painter, s);
  }
  // The chosen view stands out from its neighbours by a frame clear of its own lines.
  const QRectF chosen = ViewRect(chosen_);
  if (!chosen.isEmpty()) {
    painter.setPen(QPen(QColor(0x0e, 0x86, 0xff), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(chosen.adjusted(-4, -4, 4, 4));
  }
}

bool SheetPlanView::ChooseView(const QString& name) {
  chosen_ = -1;
  // An empty name ends the loop at once, so it never matches a view without a name. The loop runs
  // on after a match, so of two views with the same name the later is chosen.
  for (qsizetype i = 0; i < record_.views.size() && !name.isEmpty(); ++i)
    if (record_.views.at(i).name == name) chosen_ = int(i);
  update();
  return chosen_ >= 0;
}

QRectF SheetPlanView::ViewRect(int index) const {
  if (index < 0 || index >= record_.views.size() || paper_.isEmpty() || !paperKnown_) return QRectF();
  const DrawingSheetView& view = record_.views.at(index);
  // The scale is taken back from the painted paper, so the answer fits the last paint. The view's
  // position is its centre: with the paper at (8, 21.5) and 1 pixel per mm, a 60 x 40 view at
  // (100, 80) starts at (78, 81.5).
  const double s = paper_.width() / record_.pageMm[0];
  return QRectF(paper_.left() + (view.atMm[0] - view.widthMm / 2) * s,
                paper_.top() + (view.atMm[1] - view.heightMm / 2) * s, view.widthMm * s, view.heightMm * s);
}

// Here s is pixels per millimetre and paper_ must already be set for this paint, since every point
// is measured from its top left corner.
void SheetPlanView::PaintPreview(QPainter& painter, double s) {
  const QPointF origin = paper_.topLeft();
  auto at = [&](double x, double y) { return QPointF(origin.x() + x * s, origin.y() + y * s); };
  auto centred = [&](const std::array<double, 2>& centre, double w, double h) {
    return QRectF(at(centre[0] - w / 2, centre[1] - h / 2), QSizeF(w * s, h * s));
  };
  painter.setFont(font());
  for (const DrawingSheetView& view : record_.views) {
    painter.setPen(PlanPen(QColor(0x8a, 0x8f, 0x98), Qt::DotLine));
    // The dotted box is the view's cell and the solid one below is the view itself, both about the
    // same centre.
    painter.drawRect(centred(view.atMm, view.cellMm[0], view.cellMm[1]));
    const QRectF box = centred(view.atMm, view.widthMm, view.heightMm);
    painter.setPen(PlanPen(QColor(0xc0, 0xc0, 0xc0)));
    painter.drawRect(box);
    painter.setPen(QColor(0xc8, 0xc8, 0xc8));
    painter.drawText(box.topLeft() - QPointF(0, 3), view.name);
    ++viewsDrawn_;
  }
  painter.setPen(PlanPen(QColor(0x0e, 0x86, 0xff)));
  for (const DrawingSheetDimension& dimension : record_.dimensions) {
    painter.drawLine(at(dimension.fromMm[0], dimension.fromMm[1]), at(dimension.toMm[0], dimension.toMm[1]));
    const QPointF cross = at(dimension.atMm[0], dimension.atMm[1]);
    // The cross marks the point a press is measured against. Its arms are 2 pixels long at any
    // zoom.
    painter.drawLine(cross - QPointF(2, 0), cross + QPointF(2, 0));
    painter.drawLine(cross - QPointF(0, 2), cross + QPointF(0, 2));
    ++linesDrawn_;
  }
}

QString SheetPlanView::GroupIdOf(const DrawingSheetDimension& dimension, int index) {
  // The number is the dimension's place in the record counted from 0, so the first without an id
  // is "dim0". Dragging and DXF export both find groups this way, so the order of the dimensions
  // must not change.
  return dimension.svgId.isEmpty() ? QStringLiteral("dim%1").arg(index) : dimension.svgId;
}

void SheetPlanView::mousePressEvent(QMouseEvent* event) {
  picked_ = -1;
  // Without a loaded SVG or a painted paper nothing is picked, and the release that follows then
  // does nothing.
  if (!DrawingLoaded() || !(paper_.width() > 0) || !(paper_.height() > 0) || !paperKnown_) return;
  const QPointF press = event->position();
  double best = kPickRadius;
  for (int i = 0; i < record_.dimensions.size(); ++i) {
    const auto& atMm = record_.dimensions[i].atMm;
    const QPointF handle(atMm[0] / record_.pageMm[0] * paper_.width() + paper_.x(),
                         atMm[1] / record_.pageMm[1] * paper_.height() + paper_.y());
    const double distance = QLineF(press, handle).length();
    // Starting from the pick radius, each nearer handle takes over. The comparison is strict, so
    // of two handles equally far away the earlier in the record is kept.
    if (distance < best) {
      picked_ = i;
      best = distance;
    }
  }
  pressAt_ = press;
  if (picked_ >= 0) setCursor(Qt::SizeAllCursor);
}

void SheetPlanView::mouseMoveEvent(QMouseEvent*) {
  // The drag is applied once, on release: nothing moves while the mouse moves.
}

void SheetPlanView::mouseReleaseEvent(QMouseEvent* event) {
  if (picked_ < 0 || picked_ >= record_.dimensions.size()) {
    picked_ = -1;
    return;
  }
  const QPointF release = event->position();
  // The drag is turned from pixels into page millimetres: on a 420 mm page painted 840 pixels
  // wide, 30 pixels to the right is 15 mm.
  const double dx = (release.x() - pressAt_.x()) * record_.pageMm[0] / paper_.width();
  const double dy = (release.y() - pressAt_.y()) * record_.pageMm[1] / paper_.height();
  DrawingSheetDimension& dimension = record_.dimensions[picked_];
  bool moved = false;
  const QByteArray bytes = MoveDimensionInSvg(svg_, GroupIdOf(dimension, picked_), dimension.kind, dx, dy, moved);
  if (moved) {
    // The handle has to follow the moved group, or the next press would look for it at the old
    // place.
    dimension.atMm[0] += dx;
    dimension.atMm[1] += dy;
    // The moved copy is kept only when the renderer takes it, so a drawing never
    // vanishes under a drag.
    QSvgRenderer check;
    if (check.load(bytes) && check.isValid()) {
      svg_ = bytes;
      renderer_->load(svg_);
    }
  }
  picked_ = -1;
  unsetCursor();
  update();
}

bool SheetPlanView::PrintDrawing(QPrinter& printer, QString& why) {
  if (!DrawingLoaded()) {
    why = QStringLiteral("No drawing sheet is open.");
    return false;
  }
  const double pageWidth = record_.pageMm[0];
  const double pageHeight = record_.pageMm[1];
  // The size goes in upright and the orientation turns it, so a wide sheet is not
  // turned twice.
  printer.setPageSize(QPageSize(QSizeF(std::min(pageWidth, pageHeight), std::max(pageWidth, pageHeight)),
                                QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch));
  printer.setPageOrientation(pageWidth > pageHeight ? QPageLayout::Landscape : QPageLayout::Portrait);
  // No margins, so the drawing comes out at its stated scale, as the PDF export does.
  printer.setFullPage(true);
  printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  // The page size, orientation and margins are set before this, because beginning the painter
  // starts the first page with the layout of that moment.
  QPainter painter(&printer);
  if (!painter.isActive()) {
    why = QStringLiteral("The printer could not be opened.");
    return false;
  }
  // With full page and zero margins this is the whole sheet in device pixels. If the printer's
  // paper has other proportions, the drawing is fitted and centred instead of stretched.
  const QRect paint = printer.pageLayout().paintRectPixels(printer.resolution());
  PlanPaintWithWords(*renderer_, svg_, painter,
                     PlanFitted(QRectF(0, 0, paint.width(), paint.height()), pageWidth, pageHeight));
  painter.end();
  return true;
}

bool SheetPlanView::ExportDrawing(const QString& path, QString& why) {
  if (!DrawingLoaded()) {
    why = QStringLiteral("The drawing SVG is unavailable.");
    return false;
  }
  // Only the part after the last dot counts, in lower case, so "plate.v2.PDF" is exported as a
  // PDF.
  const QString suffix = QFileInfo(path).suffix().toLower();
  const double pageWidth = record_.pageMm[0];
  const double pageHeight = record_.pageMm[1];
  if (suffix == QLatin1String("pdf")) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      why = QStringLiteral("The PDF could not be opened for writing.");
      return false;
    }
    {
      // The writer and painter live in a block of their own, so the PDF is finished and both are
      // gone before the file's size is looked at and the file is committed.
      QPdfWriter writer(&file);
      writer.setResolution(300);
      writer.setPageSize(QPageSize(QSizeF(pageWidth, pageHeight), QPageSize::Millimeter));
      writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
      QPainter painter(&writer);
      if (!painter.isActive()) {
        file.cancelWriting();
        why = QStringLiteral("The PDF could not be opened for writing.");
        return false;
      }
      PlanPaintWithWords(*renderer_, svg_, painter, QRectF(0, 0, writer.width(), writer.height()));
      painter.end();
    }
    if (file.size() <= 0) {
      file.cancelWriting();
      why = QStringLiteral("The PDF %1 came out empty, so it was not written.").arg(path);
      return false;
    }
    if (!KeptFile::Commit(file)) {
      why = file.errorString();
      return false;
    }
    return true;
  }
  // An SVG export writes these bytes as they are, drags included. For DXF they are replaced by the
  // converted drawing.
  QByteArray bytes = svg_;
  if (suffix == QLatin1String("dxf")) {
    // The dimensions the record names are held apart from the part's edges on a layer of
    // their own; each piece of the drawing is painted with its words as words.
    QStringList dimensionIds;
    for (int i = 0; i < record_.dimensions.size(); ++i) dimensionIds << GroupIdOf(record_.dimensions[i], i);
    const auto paint = [](const QByteArray& piece, QPainter& painter, const QRectF& page) {
      // A piece whose words cannot be painted as text goes through a renderer of its own, and one
      // that renderer cannot read adds nothing.
      if (PaintDrawingWithWords(piece, painter, page)) return;
      QSvgRenderer renderer(piece);
      if (renderer.isValid()) renderer.render(&painter, page);
    };
    // The sheet is written as it is drawn, its frame and title block on a layer of
    // their own beside the views.
    QStringList viewNames;
    for (const DrawingSheetView& view : record_.views) viewNames << view.name;
    // The conversion is done in memory first, so when it fails the function returns before the
    // file at path is opened.
    if (!DimensionedDrawingAsDxf(svg_, dimensionIds, paint, pageWidth, pageHeight, bytes, why,
                                 ViewGroupIds(viewNames)))
      return false;
  } else if (suffix != QLatin1String("svg")) {
    // An unknown or missing suffix is refused here, before anything is written, and the message
    // names the file without its folder.
    why = QStringLiteral("%1 is not a PDF, SVG or DXF file: end its name in .pdf, .svg or .dxf.")
              .arg(QFileInfo(path).fileName());
    return false;
  }
  return PlanWriteWhole(path, bytes, why);
}
