#pragma once

// The read-only page of a drawing sheet record, and the picture of the sheet on it.
//
// SheetPlanView shows the SVG the engine drew the sheet into, scaled to fit, or, when
// that file is not there, a layout preview out of the record's own numbers. On the
// SVG a person can pick a dimension and drag it to a new place: the view moves the
// dimension's group inside its own copy of the SVG, and that copy is what is shown,
// printed and exported (PDF, SVG, or a text DXF through DxfDevice).
//
// DrawingSheetPage states the record block by block on the sheet frame, with the view,
// its zoom buttons and its export buttons in the first block.

#include "records/DrawingSheetRecord.h"
#include "sheets/RecordSheetFrame.h"

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QMouseEvent;
class QPaintEvent;
class QPrinter;
class QPushButton;
class QScrollArea;
class QSvgRenderer;

class SheetPlanView : public QWidget {
 public:
  explicit SheetPlanView(QWidget* parent);
  ~SheetPlanView() override;

  void Show(const DrawingSheetRecord& record);
  // Reads the SVG at path (a regular file under kMaxSvgBytes) into the renderer; true
  // when the renderer took it. A refused file changes nothing.
  bool LoadDrawing(const QString& path);
  bool DrawingLoaded() const;
  void Clear();
  // One page of the sheet's size, margins 0, the drawing keeping its aspect.
  bool PrintDrawing(QPrinter& printer, QString& why);
  // PDF, SVG or DXF by the path's suffix (any case); the file is replaced whole or not at all.
  bool ExportDrawing(const QString& path, QString& why);
  // One paint into an off-screen picture, so the counts describe it even while hidden.
  void PaintOnceForACount();

  // The SVG as held now: the file as read, or the moved copy after a drag.
  const QByteArray& SvgBytes() const { return svg_; }
  // Where the paper was last painted, in widget pixels; empty before the first paper.
  QRectF PaperRect() const { return paper_; }
  const DrawingSheetRecord& Record() const { return record_; }
  int PickedDimension() const { return picked_; }
  int ViewsDrawn() const { return viewsDrawn_; }
  int LinesDrawn() const { return linesDrawn_; }

  // The view chosen in the Model Tree, by its name in the record, outlined on the sheet.
  // An empty name, or one the record does not hold, chooses none and returns false.
  bool ChooseView(const QString& name);
  int ChosenView() const { return chosen_; }
  // Where the record's view at index stands on the paper last painted, in widget
  // pixels; empty before the first paper or for an index the record does not hold.
  QRectF ViewRect(int index) const;

  // The dimension's group id in the SVG: its svgId, else "dim<index>".
  static QString GroupIdOf(const DrawingSheetDimension& dimension, int index);

  // An SVG larger than this is not read: a record that names a huge file, a FIFO or a
  // device must never hang the window.
  static constexpr qint64 kMaxSvgBytes = 64ll * 1024 * 1024;
  // The pick radius in widget pixels: a handle exactly this far away is not picked.
  static constexpr double kPickRadius = 24.0;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void PaintPreview(class QPainter& painter, double scale);

  QSvgRenderer* renderer_ = nullptr;
  QByteArray svg_;
  QRectF paper_;
  QPointF pressAt_;
  int picked_ = -1;
  int chosen_ = -1;
  DrawingSheetRecord record_;
  bool paperKnown_ = false;
  int viewsDrawn_ = 0;
  int linesDrawn_ = 0;
};

class DrawingSheetPage : public RecordPage {
 public:
  explicit DrawingSheetPage(QWidget* parent);
  ~DrawingSheetPage() override;

  // recordPath: the record file read; empty when the caller holds a record and no file,
  // and then no SVG is read.
  void Show(const DrawingSheetRecord& record, const QString& recordPath);

  // The view of the record now shown; null before the first Show, after Clear and
  // after a refusal.
  SheetPlanView* DrawingView() const { return view_; }

  // Asks where to export: (parent, caption, proposed file, filter), empty when cancelled.
  // A save-file dialog unless a test puts its own answer here.
  using AskPath = std::function<QString(QWidget*, const QString&, const QString&, const QString&)>;
  void SetAskPath(AskPath ask) { askPath_ = std::move(ask); }
  // The folder an export is proposed in, asked at each export; without one, or when it
  // gives nothing, the proposal is the bare file name.
  void SetExportFolder(std::function<QString()> folder) { exportFolder_ = std::move(folder); }
  // Told the sentence of each export done, for the window's own line.
  void SetExported(std::function<void(const QString&)> said) { exported_ = std::move(said); }
  // Whether the part the window holds in a file has changed since the file was written;
  // without it, only the file itself is compared with the one the sheet was drawn of.
  void SetPartChangedSince(std::function<bool(const QString& file)> changed) { partChanged_ = std::move(changed); }

  // The zoom steps on the view's minimum size.
  void FitPage();
  void ZoomIn();
  void ZoomOut();
  // Runs the export button of format word F ("PDF", "SVG" or "DXF").
  void ExportAs(const QString& format);
  // The file an export of the record proposes: the sheet's own name with the format's
  // suffix ("pdf"), or "drawing" where the name cannot be a file name.
  static QString ExportFileName(const DrawingSheetRecord& record, const QString& suffix);

  static const QString WHY_PLAN;
  static const QString kWhyDrawing;
  static const QString WHY_VIEW;
  static const QString WHY_DIMENSION;
  static const QString WHY_ABSENT;

 private:
  void Columns(const QList<QString>& heads, const QList<int>& widths, int firstWidth, int numberColumns);
  void ViewRow(const DrawingSheetView& view);
  void DropShown() override;
  void DimensionRow(const DrawingSheetDimension& dimension);
  void AbsentRow(const DrawingSheetAbsent& absent, int number);
  void Zoom(double factor);
  // The whole sheet in the room the page shows under the rows and buttons above it: a
  // sheet taller than that room was cut off on a small screen.
  void FitToRoom();
  // The zoomed sheet scrolled in its box so that the point that stood at the box's middle
  // stands there again.
  void KeepCentre();
  bool eventFilter(QObject* watched, QEvent* event) override;

  void DrawDrawing(const DrawingSheetRecord& record, const QString& recordPath);
  void DrawSheetRows(const DrawingSheetRecord& record);
  void DrawQualifications(const DrawingSheetRecord& record);
  void DrawEngineSays(const DrawingSheetRecord& record);
  void DrawPage(const DrawingSheetRecord& record);
  void DrawViews(const DrawingSheetRecord& record);
  void DrawDimensions(const DrawingSheetRecord& record);
  void DrawAbsent(const DrawingSheetRecord& record);
  void DrawTitleBlock(const DrawingSheetRecord& record);
  void DrawMeasured(const DrawingSheetRecord& record);
  void DrawFiles(const DrawingSheetRecord& record);
  void DrawUnshown(const DrawingSheetRecord& record);

  SheetPlanView* view_ = nullptr;
  QScrollArea* preview_ = nullptr;
  // The sheet's point kept at the box's middle through a zoom, as fractions of the view;
  // negative while the sheet is fitted.
  QPointF centreAt_{-1, -1};
  // The view follows the room while it is fitted, not once zoomed.
  bool fitted_ = true;
  AskPath askPath_;
  std::function<QString()> exportFolder_;
  std::function<void(const QString&)> exported_;
  std::function<bool(const QString&)> partChanged_;
  int viewNameWidth_ = 0;
  int viewFigureWidth_ = 0;
  int dimensionNameWidth_ = 0;
  int dimensionFigureWidth_ = 0;
};
