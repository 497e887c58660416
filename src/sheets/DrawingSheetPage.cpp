#include "sheets/DrawingSheetPage.h"

#include "common/SaveFileDialog.h"
#include "common/Explain.h"
#include "common/FileNames.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "common/RecordFields.h"
#include "common/Sidecar.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QEvent>

#include <algorithm>
#include <utility>
#include <cmath>

namespace {

using RecordFields::kNone;

// A volume or an area of the solid, to four significant figures as the part's own
// Properties read them, never in exponent form.
QString DrawingFigure(double value, const char* unit) {
  return FigureSignificant(value, QString::fromLatin1(unit));
}

QString DrawingAskSavePath(QWidget* parent, const QString& caption, const QString& proposed,
                           const QString& filter) {
  return AskSaveFileName(parent, caption, proposed, filter);
}

}  // namespace

const QString DrawingSheetPage::WHY_PLAN = QStringLiteral(
    "the sheet itself, out of the record's own numbers: the paper is pageMm, each rectangle is a view at "
    "views[].atMm sized views[].widthMm by views[].heightMm, and each line runs between dimensions[].fromMm and "
    "dimensions[].toMm. It is not the SVG the engine wrote.");
const QString DrawingSheetPage::kWhyDrawing = QStringLiteral(
    "The technical drawing shown here is the SVG used for export. Dimensions can be repositioned on the page.");
const QString DrawingSheetPage::WHY_VIEW = QStringLiteral(
    "the view's own name is on the left. Then its centre on the page, its size at this scale, the most it can be at "
    "this scale from the measured bounding box, its visible edge count and its view direction.");
const QString DrawingSheetPage::WHY_DIMENSION = QStringLiteral(
    "what the dimension is of is on the left. Then the kernel's measurement of that subshape (the figure on the "
    "sheet), TechDraw's measurement of its projection, their difference, and where the line runs.");
const QString DrawingSheetPage::WHY_ABSENT = QStringLiteral(
    "the dimension the drawing asked for and the engine did not place, then the engine's own sentence for why. It is "
    "not in the placed table at all, so nothing here is a figure of nought.");

DrawingSheetPage::DrawingSheetPage(QWidget* parent)
    : RecordPage(parent, "DrawingSheetPageInfo", "drawing sheet page", QStringLiteral("DrawingSheet")),
      askPath_(DrawingAskSavePath) {}

DrawingSheetPage::~DrawingSheetPage() = default;

void DrawingSheetPage::DropShown() {
  view_ = nullptr;
  preview_ = nullptr;
  centreAt_ = QPointF(-1, -1);
}

void DrawingSheetPage::Show(const DrawingSheetRecord& record, const QString& recordPath) {
  Clear();
  DrawDrawing(record, recordPath);
  DrawSheetRows(record);
  DrawQualifications(record);
  DrawEngineSays(record);
  DrawPage(record);
  DrawViews(record);
  DrawDimensions(record);
  DrawAbsent(record);
  DrawTitleBlock(record);
  DrawMeasured(record);
  DrawFiles(record);
  DrawUnshown(record);
  frame_.Finish();
}

namespace {

// The sheet a preview shows, as its title block names it: "bracket-sheet, A4 at 1:2";
// a record that names none of these is a technical drawing all the same.
QString SheetNamed(const DrawingSheetRecord& r) {
  QStringList parts;
  if (!r.name.isEmpty()) parts << r.name;
  if (!r.sheet.isEmpty())
    parts << (r.scaleLabel.isEmpty() ? r.sheet : QStringLiteral("%1 at %2").arg(r.sheet, r.scaleLabel));
  return parts.isEmpty() ? QStringLiteral("Technical drawing") : parts.join(QStringLiteral(", "));
}

}  // namespace

void DrawingSheetPage::DrawDrawing(const DrawingSheetRecord& r, const QString& recordPath) {
  Heading(QStringLiteral("The drawing"));

  // A new view for every record: the old one went with the cleared rows. It stands in a
  // box of its own the height of the room under the buttons, so that a zoomed sheet
  // scrolls there about the point in sight while the buttons stay where they were clicked.
  preview_ = new QScrollArea(frame_.Body());
  preview_->setObjectName(QStringLiteral("DrawingSheetPreview"));
  preview_->setWidgetResizable(true);
  preview_->setFrameShape(QFrame::NoFrame);
  view_ = new SheetPlanView(preview_);
  preview_->setWidget(view_);
  for (QScrollBar* bar : {preview_->horizontalScrollBar(), preview_->verticalScrollBar()})
    connect(bar, &QScrollBar::rangeChanged, this, &DrawingSheetPage::KeepCentre);
  preview_->installEventFilter(this);
  view_->setObjectName(QStringLiteral("DrawingSheetPlan"));
  view_->setProperty("handId", QStringLiteral("drawing.canvas"));
  view_->Show(r);
  fitted_ = true;
  view_->installEventFilter(this);
  for (QWidget* up = frame_.Body(); up; up = up->parentWidget())
    if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
      scroll->viewport()->installEventFilter(this);
      break;
    }
  // The SVG is looked for beside the record under its own file name: the folders the
  // run recorded are not followed.
  bool loaded = false;
  if (!recordPath.isEmpty() && !r.svgPath.isEmpty()) {
    const QString name = QFileInfo(r.svgPath).fileName();
    loaded = !name.isEmpty() && view_->LoadDrawing(QFileInfo(recordPath).dir().filePath(name));
  }
  const QString named = SheetNamed(r);
  ReasonedRow(QStringLiteral("DrawingSheetSvgNotDrawn"), QStringLiteral("Preview"),
              loaded ? named : QStringLiteral("Layout preview"),
              loaded ? QStringLiteral("The projected geometry, dimensions and title block in the SVG export.")
                     : QStringLiteral("The drawing SVG is unavailable; only record placements can be shown."),
              loaded ? kInkSoft : kInkDim);
  // A sheet is drawn in one unit, which its title block states; the unit the window shows
  // its own figures in does not redraw it, and that is said where the sheet is, not left to
  // a row of the title block far below. The window asks for every drawing in millimetres,
  // whatever units it shows: a sheet said to keep "the units it was drawn in" read as one
  // drawn in the inches the person had chosen when they pressed Draw.
  const QString sheetUnit = r.titleUnits.isEmpty() ? QStringLiteral("mm") : r.titleUnits;
  const QString keptSaid = sheetUnit == QLatin1String("mm")
                               ? QStringLiteral("Dimensions in mm: drawings are made in mm, whatever units the "
                                                "window shows")
                               : QStringLiteral("Dimensions in %1, as the title block says, whatever units the "
                                                "window shows")
                                     .arg(sheetUnit);
  if (Figures::UnitWord(QStringLiteral("mm")) != sheetUnit)
    ReasonedRow(QStringLiteral("DrawingSheetKeptUnits"), QStringLiteral("Units"), keptSaid,
                QStringLiteral("the figures on the sheet and in its dimension rows below are in the unit the sheet "
                               "was drawn in; the unit system chosen in Preferences changes the window's own "
                               "figures, never a drawing"),
                kInkSoft);
  // A sheet drawn of another shape of the part than the one beside it now says so, and so
  // does one whose part the window holds changed, its edit written or not.
  const QString drawnOf = QFileInfo(r.ofPath).fileName();
  if (!recordPath.isEmpty() &&
      (Sidecar::ChangedSince(QFileInfo(recordPath).absolutePath(), r.ofPath, r.ofSha256) ||
       (!drawnOf.isEmpty() && partChanged_ && partChanged_(QFileInfo(recordPath).dir().filePath(drawnOf)))))
    ReasonedRow(QStringLiteral("DrawingSheetOutOfDate"), QStringLiteral("Out of date"),
                QStringLiteral("%1 has changed since this sheet was drawn").arg(QFileInfo(r.ofPath).completeBaseName()),
                QStringLiteral("the part beside the drawing is not the file it was drawn of: draw it again to show "
                               "the part as it is now"),
                kInkBright);
  // The zoom and export buttons stand above the sheet, on one line so that a laptop's
  // page keeps the sheet the room of a second line: under the sheet, each Zoom In pushed
  // them below the page's foot, and the next click where they had been landed on the
  // sheet; below a sheet taller than the page the exports were found only by scrolling.
  auto [buttonRow, buttonLine] = SheetRows::OpenLine(frame_.Body());
  const struct {
    const char* text;
    const char* id;
    void (DrawingSheetPage::*act)();
  } zooms[] = {{"Fit Page", "drawing.fit-page", &DrawingSheetPage::FitPage},
               {"Zoom In", "drawing.zoom-in", &DrawingSheetPage::ZoomIn},
               {"Zoom Out", "drawing.zoom-out", &DrawingSheetPage::ZoomOut}};
  for (const auto& zoom : zooms) {
    auto* button = new QPushButton(QString::fromLatin1(zoom.text), buttonRow);
    HandId(button, QString::fromLatin1(zoom.id));
    button->setEnabled(loaded);
    connect(button, &QPushButton::clicked, this, zoom.act);
    buttonLine->addWidget(button);
  }
  buttonLine->addSpacing(QFontMetrics(font()).horizontalAdvance(QStringLiteral("nnnn")));
  for (const QString& format : {QStringLiteral("PDF"), QStringLiteral("SVG"), QStringLiteral("DXF")}) {
    auto* button = new QPushButton(QStringLiteral("Export %1...").arg(format), buttonRow);
    HandId(button, QStringLiteral("drawing.export-%1").arg(format.toLower()));
    button->setEnabled(loaded);
    connect(button, &QPushButton::clicked, this, [this, format] { ExportAs(format); });
    buttonLine->addWidget(button);
  }
  buttonLine->addStretch(1);
  frame_.PlaceRow(buttonRow, loaded ? QStringLiteral("%1: projected geometry and annotations").arg(named)
                                    : QStringLiteral("Layout preview: drawing file unavailable"));
  frame_.Body()->layout()->addWidget(preview_);
  // Where the file is comes under the sheet: above it, these two rows took a laptop's
  // sheet down to a strip.
  ReasonedRow(QStringLiteral("DrawingSheetSvg"), QStringLiteral("Drawing file"), OrNone(r.svgPath),
              QStringLiteral("the SVG file the sheet was drawn into, its path relative to the project folder"),
              kInkValue);
  frame_.DrawOnDisk(QStringLiteral("DrawingSheetSvgOnDisk"), recordPath, r.svgPath, QStringLiteral("drawing"));

  TakesTabFocusForItsReason(view_);
  Explain::For(view_, frame_.Info(), loaded ? kWhyDrawing : WHY_PLAN);
}

void DrawingSheetPage::FitPage() {
  if (!view_) return;
  fitted_ = true;
  centreAt_ = QPointF(-1, -1);
  view_->setMinimumWidth(0);
  FitToRoom();
  view_->update();
}

void DrawingSheetPage::FitToRoom() {
  if (!view_ || !preview_) return;
  QScrollArea* scroll = nullptr;
  for (QWidget* up = preview_->parentWidget(); up && !scroll; up = up->parentWidget())
    scroll = qobject_cast<QScrollArea*>(up);
  // The box ends at the foot of the page's view and the next row waits below it, the
  // spacing of the page's column under the box: a guessed band left that row's top line
  // cut at the foot.
  const QLayout* column = frame_.Body() ? frame_.Body()->layout() : nullptr;
  const int below = column ? std::max(0, column->spacing()) : 0;
  // The least the box is held to, on a page too small for anything larger: a smaller
  // sheet whole in sight reads better than a larger one cut.
  constexpr int kLeast = 120;
  // Until the page is on screen there is no room to measure: the box and the sheet keep
  // the least size of old.
  int room = 340;
  if (scroll && scroll->widget() && scroll->isVisible())
    room = scroll->viewport()->height() - preview_->mapTo(scroll->widget(), QPoint(0, 0)).y() - below;
  const int height = std::max(kLeast, room);
  if (preview_->minimumHeight() != height || preview_->maximumHeight() != height) preview_->setFixedHeight(height);
  // Fitted, the sheet is the box's size; zoomed, it keeps its own and scrolls in the box.
  if (fitted_ && view_->minimumHeight() != height) view_->setMinimumHeight(height);
}

bool DrawingSheetPage::eventFilter(QObject* watched, QEvent* event) {
  // The box is placed, or the page's room changes: the box is fitted to it again.
  if (watched == preview_ && event->type() == QEvent::Move) FitToRoom();
  if (event->type() == QEvent::Resize && view_ && watched != view_ && watched != preview_) FitToRoom();
  return RecordPage::eventFilter(watched, event);
}

void DrawingSheetPage::KeepCentre() {
  if (!view_ || !preview_ || centreAt_.x() < 0) return;
  const QSize seen = preview_->viewport()->size();
  preview_->horizontalScrollBar()->setValue(
      static_cast<int>(std::lround(centreAt_.x() * view_->width() - seen.width() / 2.0)));
  preview_->verticalScrollBar()->setValue(
      static_cast<int>(std::lround(centreAt_.y() * view_->height() - seen.height() / 2.0)));
}

void DrawingSheetPage::Zoom(double factor) {
  if (!view_) return;
  fitted_ = false;
  // The point of the sheet at the middle of the box stays there, so that the first step
  // in from the whole sheet shows its middle: zoomed from the box's top-left corner, the
  // sheet showed its empty margin.
  if (preview_ && view_->width() > 0 && view_->height() > 0) {
    const QSize seen = preview_->viewport()->size();
    centreAt_ = QPointF((preview_->horizontalScrollBar()->value() + seen.width() / 2.0) / view_->width(),
                        (preview_->verticalScrollBar()->value() + seen.height() / 2.0) / view_->height());
  }
  const int n = static_cast<int>(view_->minimumHeight() * factor);
  if (n < 340) {
    view_->setMinimumHeight(340);
    view_->setMinimumWidth(0);
  } else if (n > 2000) {
    view_->setMinimumHeight(2000);
    view_->setMinimumWidth(2828);
  } else {
    view_->setMinimumHeight(n);
    view_->setMinimumWidth(n == 340 ? 0 : static_cast<int>(n * 1.414));
  }
  KeepCentre();
  view_->update();
}

void DrawingSheetPage::ZoomIn() {
  Zoom(1.5);
}

void DrawingSheetPage::ZoomOut() {
  Zoom(0.6666666666666666);
}

QString DrawingSheetPage::ExportFileName(const DrawingSheetRecord& record, const QString& suffix) {
  QString why;
  const QString base = FileNameIsSafe(record.name, why) ? record.name : QStringLiteral("drawing");
  return QStringLiteral("%1.%2").arg(base, suffix);
}

void DrawingSheetPage::ExportAs(const QString& format) {
  if (!view_) return;
  const QString word = format.toLower();
  const QString name = ExportFileName(view_->Record(), word);
  const QString folder = exportFolder_ ? exportFolder_() : QString();
  const QString path = askPath_(this, QStringLiteral("Export %1 drawing").arg(format),
                                folder.isEmpty() ? name : QDir(folder).filePath(name),
                                QStringLiteral("%1 (*.%2)").arg(format, word));
  if (path.isEmpty()) return;
  QString why;
  // Said as a refusal, so that it never reads as an export done.
  if (view_->ExportDrawing(path, why)) {
    // The file by its name and its folder as the person's own, as every other line of
    // the window names a file; the window's own line says it too.
    const QFileInfo file(path);
    const QString said = QStringLiteral("Exported %1 in %2").arg(file.fileName(), FolderForPerson(file.absolutePath()));
    frame_.Info()->setText(said);
    if (exported_) exported_(said);
  } else {
    frame_.Info()->setText(QStringLiteral("Not exported: %1").arg(why));
  }
}

void DrawingSheetPage::DrawSheetRows(const DrawingSheetRecord& r) {
  Heading(QStringLiteral("Drawing sheet"));
  ReasonedRow(QStringLiteral("DrawingSheetName"), QStringLiteral("Sheet name"), r.name,
              QStringLiteral("the name the spec gave this sheet, which is what the drawing files beside it are "
                             "called"),
              kInkBright);
  // The part by its name, as its tab and the model tree name it; the file it is kept in
  // is the row's reason.
  ReasonedRow(QStringLiteral("DrawingSheetOf"), QStringLiteral("Part"),
              r.ofPath.isEmpty() ? OrNone(r.ofPath) : QFileInfo(r.ofPath).completeBaseName(),
              QStringLiteral("the solid every view below is a projection of, kept in %1 in the project")
                  .arg(OrNone(r.ofPath)),
              kInkValue);
  // The engine names the step that drew the sheet in its own words; they are quoted as such.
  Row(QStringLiteral("Drawn by"), OrNone(r.engine), kInkSoft);
  ReasonedRow(QStringLiteral("DrawingSheetTechDraw"), QStringLiteral("Views projected by"), r.techDraw,
              QStringLiteral("TechDraw has no version of its own: it ships inside FreeCAD, so this names the build "
                             "whose TechDraw projected the views and measured them"),
              kInkSoft);
  // The moment as a person reads it, on the clock of this machine.
  QDateTime recorded = QDateTime::fromString(r.recordedAt, Qt::ISODateWithMs);
  if (!recorded.isValid()) recorded = QDateTime::fromString(r.recordedAt, Qt::ISODate);
  Row(QStringLiteral("Recorded"),
      recorded.isValid() ? recorded.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) : OrNone(r.recordedAt),
      kInkDim);
}

void DrawingSheetPage::DrawQualifications(const DrawingSheetRecord& r) {
  // One plain sentence for each thing the record leaves a designer to know, in the words
  // of the sheet rather than of the record's fields.
  const auto counted = [](qsizetype n, const QString& one, const QString& many) {
    return n == 1 ? one : many.arg(QString::number(n));
  };
  QStringList lines;
  if (!r.dimensions.isEmpty())
    lines << counted(r.dimensions.size(),
                     QStringLiteral("The dimension is measured on the part and again on its view; the sheet prints "
                                    "the part's figure."),
                     QStringLiteral("Each of the %1 dimensions is measured on the part and again on its view; the "
                                    "sheet prints the part's figure."));
  if (!r.absent.isEmpty())
    lines << counted(r.absent.size(),
                     QStringLiteral("1 dimension asked for is not on the sheet; Not Placed says why."),
                     QStringLiteral("%1 dimensions asked for are not on the sheet; Not Placed says why."));
  if (r.arrangement == QLatin1String("grid"))
    lines << QStringLiteral("The views sit on a grid, not in first or third angle: read each by its name.");
  if (!r.documentByteStable && !r.documentPath.isEmpty())
    lines << QStringLiteral("The page file differs on every run, so its checksum below is this run's.");
  const int unnamed = int(!r.hasPart) + int(!r.hasNumber) + int(!r.hasMaterial) + int(!r.hasFinish) +
                      int(!r.hasDrawnBy);
  if (unnamed > 0)
    lines << counted(unnamed,
                     QStringLiteral("1 of the title block's 5 optional fields was left blank, so the paper has no "
                                    "line for it."),
                     QStringLiteral("%1 of the title block's 5 optional fields were left blank, so the paper has no "
                                    "line for them."));
  Heading(QStringLiteral("Notes on this sheet"));
  frame_.DrawQualificationRows(lines);
}

void DrawingSheetPage::DrawEngineSays(const DrawingSheetRecord& r) {
  Heading(QStringLiteral("Method"));
  frame_.DrawList(
      SheetList{QStringLiteral("Mismatches"), QStringLiteral("Mismatch"), kInkDim, QStringLiteral("Solver message."),
                QStringLiteral("Mismatches"), QStringLiteral("Mismatches"), QStringLiteral("No problems"), kInkValue,
                QStringLiteral("every view came out the size the measured geometry predicts, and every placed "
                               "dimension agrees with the kernel")},
      r.mismatches);
  frame_.DrawList(
      SheetList{QStringLiteral("Asked for"), QStringLiteral("AskedFor"), kInkValue,
                QStringLiteral("the engine's own sentence, unchanged. It is what the drawing asked for before the "
                               "views were projected, and the columns below are what came back afterwards."),
                QStringLiteral("AskedFor"), QStringLiteral("Requested"), QStringLiteral("nothing"), kInkDim,
                QStringLiteral("the drawing asked for the sheet alone, so every figure below is a measurement, not "
                               "a check")},
      r.askedFor);
}

void DrawingSheetPage::DrawPage(const DrawingSheetRecord& r) {
  Heading(QStringLiteral("The page"));
  ReasonedRow(QStringLiteral("DrawingSheetPaper"), QStringLiteral("Paper"), SheetPageText(r),
              QStringLiteral("the sheet the spec asked for and how big that paper is in millimetres. Every placement "
                             "below is measured from its top left corner."),
              kInkBright);
  ReasonedRow(QStringLiteral("DrawingSheetScale"), QStringLiteral("Scale"), SheetScaleText(r),
              r.scaleRule == QLatin1String("fit")
                  ? QStringLiteral("the scale, and the rule that chose it: the drawing named no number, so the engine "
                                   "took the largest preferred scale every view fits the sheet at")
                  : QStringLiteral("the scale, and the rule that chose it: the drawing named this number, and the "
                                   "engine checked every view fits the sheet at it"),
              kInkBright);
  ReasonedRow(QStringLiteral("DrawingSheetArrangement"), QStringLiteral("Projection"), OrNone(r.arrangement),
              QStringLiteral("how the views are laid out. A grid is neither first nor third angle. A view's direction "
                             "below says which side it shows, not its position."),
              kInkValue);
  ReasonedRow(QStringLiteral("DrawingSheetViewCount"), QStringLiteral("Views"), QString::number(r.views.size()),
              QStringLiteral("how many views are on the page, counted off the record's own list"), kInkValue);
}

void DrawingSheetPage::Columns(const QList<QString>& heads, const QList<int>& widths, int firstWidth,
                               int numberColumns) {
  auto [row, line] = SheetRows::OpenLine(frame_.Body());
  line->addWidget(SheetRows::NameCell(row, QString(), false, firstWidth <= 0 ? 160 : firstWidth), 0);
  QString said;
  for (int i = 0; i < heads.size(); ++i) {
    const bool last = i == heads.size() - 1;
    const int width = last || i >= widths.size() ? 0 : widths[i];
    line->addWidget(SheetRows::HeadCell(row, heads[i], width, i < numberColumns), last ? 1 : 0);
    said += (i == 0 ? QStringLiteral("  %1") : QStringLiteral("    %1")).arg(heads[i]);
  }
  frame_.PlaceRow(row, said);
}

void DrawingSheetPage::ViewRow(const DrawingSheetView& view) {
  const QString size = SheetViewSizeText(view);
  const QString expected = SheetViewExpectedText(view);
  const QString edges = Count(view.edgesVisible, QStringLiteral("edge"), QString());
  const QString where = view.hasDirection ? QStringLiteral("%1    %2 drawn, seen from %3")
                                                .arg(SheetViewAtText(view), edges, SheetViewLookText(view))
                                          : QStringLiteral("%1    %2 drawn").arg(SheetViewAtText(view), edges);
  auto [row, line] = SheetRows::OpenLine(frame_.Body());
  line->addWidget(SheetRows::NameCell(row, view.name, false, viewNameWidth_), 0);
  line->addWidget(SheetRows::NumberCell(row, size, kInkBright, viewFigureWidth_), 0);
  line->addWidget(SheetRows::NumberCell(row, expected, kInkValue, viewFigureWidth_), 0);
  QLabel* value = SheetRows::ValueCell(row, where, kInkValue);
  line->addWidget(value, 1);
  frame_.PlaceRow(row, QStringLiteral("%1  %2    %3    %4").arg(view.name, size, expected, where));
  frame_.Mark(value, QStringLiteral("DrawingSheetView_%1").arg(view.name), WHY_VIEW);
}

void DrawingSheetPage::DrawViews(const DrawingSheetRecord& r) {
  Heading(QStringLiteral("Views, drawn and bounded"));
  const QFontMetrics metrics(font());
  int nameWidth = metrics.horizontalAdvance(QStringLiteral("xxxxxxxxxx"));
  int figureWidth = metrics.horizontalAdvance(QStringLiteral("000 by 000 mm"));
  for (const DrawingSheetView& view : r.views) {
    nameWidth = std::max(nameWidth, metrics.horizontalAdvance(view.name));
    figureWidth = std::max({figureWidth, metrics.horizontalAdvance(SheetViewSizeText(view)),
                            metrics.horizontalAdvance(SheetViewExpectedText(view))});
  }
  const int nn = metrics.horizontalAdvance(QStringLiteral("nn"));
  viewNameWidth_ = nameWidth + nn;
  viewFigureWidth_ = figureWidth + nn;
  Columns({QStringLiteral("drawn"), QStringLiteral("at most"), QStringLiteral("where it sits, and which way it looks")},
          {viewFigureWidth_, viewFigureWidth_}, viewNameWidth_, 2);
  for (const DrawingSheetView& view : r.views) ViewRow(view);
}

void DrawingSheetPage::DimensionRow(const DrawingSheetDimension& dimension) {
  const QString of = SheetDimensionOfText(dimension);
  const QString kernel = SheetKernelText(dimension);
  const QString techDraw = SheetTechDrawText(dimension);
  const QString apart = SheetAgreementText(dimension);
  const QString token = dimension.subshapeToken.isEmpty() ? dimension.of : dimension.subshapeToken;
  const QString ref = dimension.subshapeRef.isEmpty() ? dimension.of : dimension.subshapeRef;
  auto [row, line] = SheetRows::OpenLine(frame_.Body());
  line->addWidget(SheetRows::NameCell(row, of, false, dimensionNameWidth_), 0);
  line->addWidget(SheetRows::NumberCell(row, kernel, kInkBright, dimensionFigureWidth_), 0);
  line->addWidget(SheetRows::NumberCell(row, techDraw, kInkValue, dimensionFigureWidth_), 0);
  line->addWidget(
      SheetRows::NumberCell(row, apart, dimension.agreementMm == 0 ? kInkValue : kInkDim, dimensionFigureWidth_), 0);
  QLabel* value = SheetRows::ValueCell(row, token, kInkDim);
  line->addWidget(value, 1);
  frame_.PlaceRow(row, QStringLiteral("%1  %2    %3    %4    %5").arg(of, kernel, techDraw, apart, token));
  frame_.Mark(value, QStringLiteral("DrawingSheetDimension_%1_%2").arg(ref, dimension.kind), WHY_DIMENSION);
}

void DrawingSheetPage::DrawDimensions(const DrawingSheetRecord& r) {
  Heading(QStringLiteral("Dimensions"));
  if (r.dimensions.isEmpty()) {
    ReasonedRow(QStringLiteral("DrawingSheetDimensions"), QStringLiteral("Dimensions"), kNone,
                QStringLiteral("the record places no dimension on this sheet; a dash is an empty list and not a "
                               "dimension of nought. Anything the drawing asked for and the engine would not place is "
                               "under Not placed below."),
                kInkDim);
    return;
  }
  const QFontMetrics metrics(font());
  int nameWidth = metrics.horizontalAdvance(QStringLiteral("diameter of Edge00, front"));
  int figureWidth = metrics.horizontalAdvance(QStringLiteral("000 mm"));
  for (const DrawingSheetDimension& dimension : r.dimensions) {
    nameWidth = std::max(nameWidth, metrics.horizontalAdvance(SheetDimensionOfText(dimension)));
    figureWidth = std::max({figureWidth, metrics.horizontalAdvance(SheetKernelText(dimension)),
                            metrics.horizontalAdvance(SheetTechDrawText(dimension)),
                            metrics.horizontalAdvance(SheetAgreementText(dimension))});
  }
  const int nn = metrics.horizontalAdvance(QStringLiteral("nn"));
  dimensionNameWidth_ = nameWidth + nn;
  dimensionFigureWidth_ = figureWidth + nn;
  Columns({QStringLiteral("on the part"), QStringLiteral("on the view"), QStringLiteral("difference"),
           QStringLiteral("name kept through rebuilds")},
          {dimensionFigureWidth_, dimensionFigureWidth_, dimensionFigureWidth_}, dimensionNameWidth_, 3);
  for (const DrawingSheetDimension& dimension : r.dimensions) DimensionRow(dimension);
  for (const DrawingSheetDimension& dimension : r.dimensions) {
    ReasonedRow(QStringLiteral("DrawingSheetWhere_%1")
                    .arg(dimension.subshapeRef.isEmpty() ? dimension.of : dimension.subshapeRef),
                SheetDimensionOfText(dimension), SheetDimensionWhereText(dimension),
                QStringLiteral("where the figure sits on the page, then the two ends of its line, in page millimetres "
                               "from the top left"),
                kInkDim);
  }
}

void DrawingSheetPage::AbsentRow(const DrawingSheetAbsent& absent, int number) {
  ReasonedRow(QStringLiteral("DrawingSheetAbsent%1").arg(number), SheetAbsentOfText(absent), absent.why,
              QStringLiteral("%1 %2").arg(WHY_ABSENT, SheetRows::kEngineSentenceUnchanged), kInkDim);
}

void DrawingSheetPage::DrawAbsent(const DrawingSheetRecord& r) {
  Heading(QStringLiteral("Not Placed"));
  if (r.absent.isEmpty()) {
    ReasonedRow(QStringLiteral("DrawingSheetAbsentNone"), QStringLiteral("Not placed"), QStringLiteral("nothing"),
                QStringLiteral("every dimension the drawing asked for is in the table above"), kInkValue);
    return;
  }
  for (int i = 0; i < r.absent.size(); ++i) AbsentRow(r.absent[i], i + 1);
}

void DrawingSheetPage::DrawTitleBlock(const DrawingSheetRecord& r) {
  Heading(QStringLiteral("Title block"));
  Row(QStringLiteral("Drawing"), r.titleDrawing, kInkBright);
  Row(QStringLiteral("Sheet"), r.titleSheet, kInkValue);
  Row(QStringLiteral("Scale"), r.titleScale, kInkValue);
  ReasonedRow(QStringLiteral("DrawingSheetTitleUnits"), QStringLiteral("Units"), r.titleUnits,
              QStringLiteral("the unit every figure on the sheet and on this page is in. It is on the block itself, "
                             "which is where a drawing states it."),
              kInkValue);
  Row(QStringLiteral("Part file"), r.titleOf, kInkValue);
  ReasonedRow(QStringLiteral("DrawingSheetTitleOfSha"), QStringLiteral("Part checksum"), r.titleOfSha256,
              QStringLiteral("the digest of the solid when the sheet was drawn. It proves which part the sheet shows"),
              kInkDim);
  Row(QStringLiteral("Drawn on"), OrNone(r.titleDrawnAt), kInkDim);
  Row(QStringLiteral("Drawn with"), r.titleDrawnWith, kInkSoft);
  const struct {
    const char* word;
    const char* label;
    bool has;
    const QString& text;
  } optional[] = {{"part", "Part", r.hasPart, r.part},
                  {"number", "Number", r.hasNumber, r.number},
                  {"material", "Material", r.hasMaterial, r.material},
                  {"finish", "Finish", r.hasFinish, r.finish},
                  {"drawn by", "Drawn by", r.hasDrawnBy, r.drawnBy}};
  for (const auto& field : optional) {
    // The row keeps the field's own word in its name, so a hand step that names it finds it.
    const QString word = QString::fromLatin1(field.word);
    ReasonedRow(QStringLiteral("DrawingSheetTitle_%1").arg(word), QString::fromLatin1(field.label),
                SheetTitleFieldText(field.has, field.text),
                field.has ? QStringLiteral("what the drawing named for this field of the block, printed unchanged")
                          : QStringLiteral("the drawing named nothing for this field, so the block on the paper "
                                           "carries no line for it either; a dash is a field the record does not hold"),
                field.has ? kInkValue : kInkDim);
  }
}

void DrawingSheetPage::DrawMeasured(const DrawingSheetRecord& r) {
  Heading(QStringLiteral("Source"));
  Row(QStringLiteral("Measured with"), r.measuredEngine, kInkSoft);
  ReasonedRow(QStringLiteral("DrawingSheetSolids"), QStringLiteral("Solids"), QString::number(r.solids),
              QStringLiteral("how many solids the kernel found in the file the sheet was drawn from"), kInkValue);
  ReasonedRow(QStringLiteral("DrawingSheetClosed"), QStringLiteral("Closed"), SheetFrame::YesNo(r.closed),
              QStringLiteral("whether what was drawn bounds a volume. An open shell can be projected and cannot be "
                             "printed or machined as it stands."),
              r.closed ? kInkValue : kInkDim);
  ReasonedRow(QStringLiteral("DrawingSheetVolume"), QStringLiteral("Volume"),
              r.hasVolume ? DrawingFigure(r.volumeMm3, "mm3") : kNone,
              r.hasVolume ? QStringLiteral("what the kernel measured the solid to hold")
                          : QStringLiteral("the shape holds no solid, so the record carries no volume for it; a dash "
                                           "is a field written as null and not a volume of nought"),
              r.hasVolume ? kInkValue : kInkDim);
  Row(QStringLiteral("Area"), DrawingFigure(r.areaMm2, "mm2"), kInkValue);
  ReasonedRow(QStringLiteral("DrawingSheetBox"), QStringLiteral("Bounding Box"),
              r.hasSize ? FigureLengths3(r.sizeMm[0], r.sizeMm[1], r.sizeMm[2], QStringLiteral(" by ")) : kNone,
              QStringLiteral("the box the kernel measured. Each view's at-most figure above is two of these three "
                             "times the scale. That checks the view's size."),
              r.hasSize ? kInkBright : kInkDim);
  Row(QStringLiteral("Centre of Mass"),
      r.hasCentre ? FigureLengths3(r.centreOfMassMm[0], r.centreOfMassMm[1], r.centreOfMassMm[2], QStringLiteral(", "))
                  : kNone,
      r.hasCentre ? kInkValue : kInkDim);
}

void DrawingSheetPage::DrawFiles(const DrawingSheetRecord& r) {
  Heading(QStringLiteral("The files it wrote"));
  ReasonedRow(QStringLiteral("DrawingSheetSpecSha"), QStringLiteral("Definition checksum"), OrNone(r.specSha256),
              QStringLiteral("the checksum of the drawing's settings. Two runs of one sheet with equal checksums were "
                             "asked the same question"),
              kInkDim);
  ReasonedRow(QStringLiteral("DrawingSheetSvgSha"), QStringLiteral("Drawing checksum"), OrNone(r.svgSha256),
              QStringLiteral("the checksum of the drawing as the run recorded it. Nothing here opened that file to "
                             "check it still matches."),
              kInkDim);
  const bool page = !r.documentPath.isEmpty();
  ReasonedRow(QStringLiteral("DrawingSheetDocument"), QStringLiteral("FreeCAD page"),
              page ? r.documentPath : QStringLiteral("none written"),
              page ? QStringLiteral("the FreeCAD page the engine left beside the drawing: the sheet as a document "
                                    "rather than as a drawing")
                   : QStringLiteral("this run wrote the drawing alone, with no FreeCAD page beside it"),
              page ? kInkValue : kInkDim);
  ReasonedRow(QStringLiteral("DrawingSheetDocumentSha"), QStringLiteral("FreeCAD page checksum"),
              OrNone(r.documentSha256), QStringLiteral("the checksum of that page as the run recorded it"), kInkDim);
  // Whether the page comes out the same on every run means nothing without a page.
  ReasonedRow(QStringLiteral("DrawingSheetByteStable"), QStringLiteral("Same file every run"),
              page ? SheetFrame::YesNo(r.documentByteStable) : kNone,
              page ? QStringLiteral("A FreeCAD page is a zip that stamps each entry with its write time, so two runs "
                                    "of one sheet give different files; the checksum above is this run's.")
                   : QStringLiteral("no FreeCAD page was written, so there is no file to compare"),
              !page ? kInkDim : r.documentByteStable ? kInkValue : kInkSoft);
  for (int i = 0; i < r.relations.size(); ++i) {
    const RecordRelation& relation = r.relations[i];
    ReasonedRow(QStringLiteral("DrawingSheetRelation%1").arg(i + 1), i == 0 ? QStringLiteral("Stands on") : QString(),
                QStringLiteral("%1  %2  %3").arg(relation.from, relation.kind, relation.to),
                QStringLiteral("what the drawing stands on, in the record's three parts. Approving the sheet pins its "
                               "source file"),
                kInkValue);
  }
}

void DrawingSheetPage::DrawUnshown(const DrawingSheetRecord& r) {
  QStringList names = r.unshown + r.innerUnshown;
  if (!names.isEmpty()) {
    frame_.DrawUnshown(names);
    return;
  }
  // With nothing left out the block says so in a sentence rather than as a field of its own.
  Heading(QStringLiteral("Not shown on this page"));
  ReasonedRow(QStringLiteral("DrawingSheetUnshown"), QStringLiteral("Left out"),
              QStringLiteral("nothing: every field of the record has a row above"),
              QStringLiteral("every field this record carries has a row above"), kInkValue);
}
