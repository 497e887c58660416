// The CAM workspace's Program page: the posted program of a milling run beside its
// record, whether this window's own reading agrees with the record, a scrubber that
// walks the program move by move with the tool in the viewport, the listing and its
// search, and Export G-code, which copies the engine's file as it is.
#include "cam/CamWorkspace.h"

#include "common/SaveFileDialog.h"
#include "cam/CamWorkspaceControls.h"
#include "common/FigureChosen.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "common/RecordFields.h"
#include "common/Sidecar.h"
#include "common/Style.h"
#include "project/SpecText.h"
#include "render/WholeRowsScroll.h"
#include "records/CadCamRecord.h"
#include "records/CamJob.h"
#include "sheets/SheetRows.h"
#include "viewport/ViewportWidget.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QAbstractTextDocumentLayout>
#include <QScrollArea>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QSignalBlocker>
#include <QSlider>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

using namespace CamControls;

namespace {

const QColor kCamDisagrees(0xef, 0x35, 0x35);
const QColor kCamScrubBand(0x40, 0x57, 0x6f);
const QString kCamNothingToExport = QStringLiteral("there is no program to export until an operation has run");

QString CamFigure(double value) {
  return SheetRows::Trimmed(value, 6);
}

bool CamLengthsConverted() {
  return Figures::InSystem(0, QStringLiteral("mm"), Figures::Now().system).unit != QLatin1String("mm");
}

int CamLengthPlaces() {
  return Cam::LengthPlaces();
}

// A length of the record in the chosen unit system; the record keeps every digit.
QString CamLength(double mm) {
  return Cam::LengthText(mm);
}

// The places of areas read side by side: in square millimetres to a thousandth; converted,
// four figures on the largest of them as the window gives an area (7.596 in²), not the
// six places a conversion makes.
int CamAreaPlaces(std::initializer_list<double> mm2) {
  if (!CamLengthsConverted()) return 3;
  const QString unit = QStringLiteral("mm2");
  double largest = 0;
  for (const double value : mm2)
    if (std::isfinite(value)) largest = std::max(largest, std::fabs(value));
  const Figures::Converted area = Figures::InSystem(largest, unit, Figures::Now().system);
  const int places = area.value > 0 ? std::clamp(3 - Figures::Internal::MagnitudeExponent(area.value), 0, 9) : 3;
  return places - area.extraPlaces;
}

// A tool's or a job's own size, which may be given finer than the machine measures.
// A length a designer reads for its size, not to machine it by: the cut length of a whole
// program to four significant figures.
QString CamLengthRead(double mm) {
  return FigureSignificant(mm, QStringLiteral("mm"));
}

// A time inside a running sentence, held on one line so that a wrap never parts "3 min"
// from "41 s".
QString CamTimeHeld(double seconds) {
  return CamTimeText(seconds).replace(u' ', QChar(0x00A0));
}

QString CamSize(double mm) {
  return Cam::SizeText(mm);
}

// The job's margin, a round millimetre figure unless someone typed another: in another
// system as every length the window picked reads, "0.039 in (1 mm)", not to the
// machine's places as a measured depth would.
QString CamMarginSaid(double mm) {
  return CamLengthsConverted() ? FigureLengthChosen(mm) : CamSize(mm);
}

// The number of a figure whose unit the sentence names once elsewhere, to the places given.
QString CamNumberIn(double value, const QString& unit, int places) {
  const Figures::Converted c = Figures::InSystem(value, unit, Figures::Now().system);
  const int shown = Figures::Now().decimals >= 0 ? Figures::Now().decimals : places + c.extraPlaces;
  return Figures::Places(c.value, shown, Figures::Zeros::Trim);
}

// The Time row's three figures. The whole is rounded once, as every other place that
// says the run's time rounds it (the status line, the planned time of the same path, the
// milling sheet), so that one time never reads a second apart from itself. Its two parts,
// when they are what the whole is made of, are rounded to whole seconds that add up to it:
// the second their roundings gain or lose together goes to the part that then stands
// nearest its own figure. A part under half a second stays as it is, which reads as under
// a second, and a part of a second or more never reads as nought.
struct CamTimes {
  double whole = 0;
  double cut = 0;
  double rapid = 0;
};

CamTimes CamTimesShown(const CadCamRecord& record) {
  CamTimes shown{record.totalSeconds, record.cutSeconds, record.rapidSeconds};
  const double parts = record.cutSeconds + record.rapidSeconds;
  if (!std::isfinite(parts) || !std::isfinite(record.totalSeconds) || !(std::fabs(record.totalSeconds - parts) <= 1) ||
      record.cutSeconds < 0 || record.rapidSeconds < 0)
    return shown;
  const auto rounded = [](double seconds) { return seconds >= 0.5 ? double(std::llround(seconds)) : 0.0; };
  const double whole = rounded(record.totalSeconds);
  double cut = rounded(record.cutSeconds);
  double rapid = rounded(record.rapidSeconds);
  // A part under half a second is said as under a second and takes no second of the whole.
  const bool cutHeld = record.cutSeconds < 0.5;
  const bool rapidHeld = record.rapidSeconds < 0.5;
  for (int turn = 0; turn < 2 && cut + rapid != whole; ++turn) {
    const double step = whole > cut + rapid ? 1.0 : -1.0;
    // How far each part would then stand from its own figure; a held part, or one that
    // would fall to nought, is not moved.
    const auto cost = [step](double part, double exact, bool held) {
      return held || part + step < 1 ? HUGE_VAL : std::fabs(part + step - exact);
    };
    const double byCut = cost(cut, record.cutSeconds, cutHeld);
    const double byRapid = cost(rapid, record.rapidSeconds, rapidHeld);
    if (byCut == HUGE_VAL && byRapid == HUGE_VAL) break;
    if (byCut <= byRapid)
      cut += step;
    else
      rapid += step;
  }
  if (cut + rapid != whole) return shown;
  shown.cut = cutHeld ? record.cutSeconds : cut;
  shown.rapid = rapidHeld ? record.rapidSeconds : rapid;
  return shown;
}

// The passes with the depth each takes, measured between the levels the program cuts at
// from the stock's top where it begins: the first pass is a step under that top, not on
// it. Steps that differ (a last one shorter, a level where a floor stands) are said as
// the most one takes.
QString CamPassesSaid(const CadCamRecord& record) {
  QList<double> steps;
  double above = record.startMm;
  for (const double level : record.levelsMm) {
    steps << above - level;
    above = level;
  }
  double most = steps.isEmpty() ? 0.0 : *std::max_element(steps.begin(), steps.end());
  bool even = true;
  for (const double step : steps) even = even && CamLength(step) == CamLength(most);
  if (steps.isEmpty()) most = record.startMm - record.deepestCutMm;
  const QString step = even ? CamLength(most) : QStringLiteral("at most %1").arg(CamLength(most));
  return (record.passes == 1 ? QStringLiteral("%1 pass of %2, from %3 down to %4")
                             : QStringLiteral("%1 passes of %2, from %3 down to %4"))
      .arg(QString::number(record.passes), step, CamLength(record.startMm), CamLength(record.deepestCutMm));
}

QString CamFigureRow(const QString& label, const QString& value) {
  return QStringLiteral("<tr><td style='color:%1; padding-right:10px'>%2</td><td>%3</td></tr>")
      .arg(kCamGrey.name(), label.toHtmlEscaped(), value.toHtmlEscaped());
}

// The same file by its absolute path, or by where its links lead.
bool CamSameFile(const QString& a, const QString& b) {
  const QFileInfo first(a);
  const QFileInfo second(b);
  if (first.absoluteFilePath() == second.absoluteFilePath()) return true;
  const QString canonical = first.canonicalFilePath();
  return !canonical.isEmpty() && canonical == second.canonicalFilePath();
}

Vec3 CamPoint(const std::array<double, 3>& at) {
  return {float(at[0]), float(at[1]), float(at[2])};
}

}  // namespace

QWidget* CamWorkspace::BuildProgram() {
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);

  // The run's figures and the reading's agreement scroll in their own area: on a low
  // screen they would otherwise ask the dock, and the window with it, for more height
  // than the screen has. The scrubber, the listing and Export stay in sight under them.
  auto* figuresArea = new WholeRowsScroll(page);
  programFiguresArea = figuresArea;
  HandId(figuresArea, QStringLiteral("cam.program.figures-area"));
  figuresArea->setWidgetResizable(true);
  figuresArea->setFrameShape(QFrame::NoFrame);
  figuresArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* figuresPage = new QWidget(figuresArea);
  auto* figuresColumn = new QVBoxLayout(figuresPage);
  figuresColumn->setContentsMargins(0, 0, 0, 0);
  programFigures = new QLabel(figuresPage);
  HandId(programFigures, QStringLiteral("cam.program.figures"));
  programFigures->setTextFormat(Qt::RichText);
  programFigures->setWordWrap(true);
  programFigures->setTextInteractionFlags(Qt::TextSelectableByMouse);
  figuresColumn->addWidget(programFigures);

  // The agreement and the mismatches stand under the table as rows of their own.
  auto* under = new QWidget(figuresPage);
  auto* underColumn = new QVBoxLayout(under);
  underColumn->setContentsMargins(0, 0, 0, 0);
  figuresColumn->addWidget(under);

  programAgree = new QLabel(under);
  HandId(programAgree, QStringLiteral("cam.program.agree"));
  programAgree->setTextFormat(Qt::PlainText);
  programAgree->setWordWrap(true);
  underColumn->addWidget(programAgree);

  programMismatches = new QLabel(under);
  HandId(programMismatches, QStringLiteral("cam.program.mismatches"));
  programMismatches->setTextFormat(Qt::PlainText);
  programMismatches->setWordWrap(true);
  programMismatches->setStyleSheet(Style::Barred(kCamGrey));
  underColumn->addWidget(programMismatches);

  figuresColumn->addStretch(1);
  figuresArea->setWidget(figuresPage);
  // The view ends under a whole row of the table: "Clearance" stood cut in half over the
  // scrubber.
  figuresArea->SetRowsHolder(under);
  figuresArea->SetEndsAbove([this] { return FigureRowEnds(); });
  column->addWidget(figuresArea, 1);

  scrubber = new QSlider(Qt::Horizontal, page);
  HandId(scrubber, QStringLiteral("cam.scrub"));
  column->addWidget(scrubber);
  scrubSaid = new QLabel(page);
  HandId(scrubSaid, QStringLiteral("cam.scrub-said"));
  scrubSaid->setTextFormat(Qt::PlainText);
  scrubSaid->setWordWrap(true);
  column->addWidget(scrubSaid);

  auto* searchRow = new QHBoxLayout;
  searchBox = new QLineEdit(page);
  HandId(searchBox, QStringLiteral("cam.search"));
  searchBox->setPlaceholderText(QStringLiteral("Search"));
  auto* findNext = new QPushButton(QStringLiteral("Find Next"), page);
  HandId(findNext, QStringLiteral("cam.find-next"));
  findSaid = new QLabel(page);
  findSaid->setTextFormat(Qt::PlainText);
  searchRow->addWidget(searchBox, 1);
  searchRow->addWidget(findNext);
  searchRow->addWidget(findSaid);
  column->addLayout(searchRow);

  gcodeView = new SpecText(page);
  HandId(gcodeView, QStringLiteral("cam.gcode"));
  gcodeView->setReadOnly(true);
  // A listing is never edited, and half a million lines on the undo stack would be kept
  // for nothing.
  gcodeView->setUndoRedoEnabled(false);
  // At the dock's least width an arc's line (X, Y, I, J and F) is wider than the view: it
  // wraps with its continuation marked, as a code view does, so that no word of it is
  // cut at the edge or waits behind a sideways scroll.
  gcodeView->WrapMarked();
  column->addWidget(gcodeView, 1);

  auto* exportRow = new QHBoxLayout;
  exportButton = new QPushButton(QStringLiteral("Export G-code"), page);
  HandId(exportButton, QStringLiteral("cam.export"));
  exportSaid = new QLabel(page);
  HandId(exportSaid, QStringLiteral("cam.export-said"));
  exportSaid->setTextFormat(Qt::PlainText);
  exportSaid->setWordWrap(true);
  // The line keeps the room of its longest sentence at the dock's least width, three
  // lines, whatever it says now: a sentence that grew from "ready to export" to what was
  // written pushed the rows of figures above it up, and "Cut length" out of view.
  exportSaid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  exportSaid->setMinimumHeight(3 * exportSaid->fontMetrics().lineSpacing());
  exportRow->addWidget(exportButton, 0, Qt::AlignTop);
  exportRow->addWidget(exportSaid, 1);
  column->addLayout(exportRow);
  // The engine's own account of the run, row by row with its reasons, on the page in the
  // middle that its Back button leaves.
  auto* recordRow = new QHBoxLayout;
  recordButton = new QPushButton(QStringLiteral("Show Milling Record"), page);
  HandId(recordButton, QStringLiteral("cam.milling-record"));
  recordButton->setEnabled(false);
  recordButton->setToolTip(kCamNoMillingRecord);
  recordRow->addWidget(recordButton);
  recordRow->addStretch(1);
  column->addLayout(recordRow);

  connect(scrubber, &QSlider::valueChanged, this, &CamWorkspace::ScrubTo);
  connect(findNext, &QPushButton::clicked, this, &CamWorkspace::Find);
  connect(searchBox, &QLineEdit::returnPressed, this, &CamWorkspace::Find);
  connect(exportButton, &QPushButton::clicked, this, &CamWorkspace::ExportAsked);
  connect(recordButton, &QPushButton::clicked, this, &CamWorkspace::RecordAsked);
  return page;
}

namespace {

// The label lays its table out as a text document of its font, with no margin round it.
void CamFiguresDocument(const QLabel& figures, QTextDocument& table) {
  table.setDocumentMargin(0);
  table.setDefaultFont(figures.font());
  table.setHtml(figures.text());
}

const QTextTable* CamFiguresTable(const QTextDocument& table) {
  for (const QTextFrame* child : table.rootFrame()->childFrames())
    if (const auto* rows = qobject_cast<const QTextTable*>(child)) return rows;
  return nullptr;
}

// The most lines any cell of the table takes at the width it is laid out at.
int CamFigureLinesAtMost(const QTextDocument& table) {
  const QTextTable* rows = CamFiguresTable(table);
  int most = 0;
  for (int row = 0; rows && row < rows->rows(); ++row) {
    for (int column = 0; column < rows->columns(); ++column) {
      const QTextTableCell cell = rows->cellAt(row, column);
      int lines = 0;
      for (QTextBlock block = cell.firstCursorPosition().block();
           block.isValid() && block.position() <= cell.lastCursorPosition().position(); block = block.next())
        lines += block.layout() ? block.layout()->lineCount() : 1;
      most = std::max(most, lines);
    }
  }
  return most;
}

}  // namespace

int CamWorkspace::FiguresWidthNeeded() const {
  if (!program.read) return 0;
  // The narrowest table in which no figure takes more than two lines: three read as a
  // column of fragments beside their labels.
  QTextDocument table;
  CamFiguresDocument(*programFigures, table);
  int wide = int(std::ceil(table.idealWidth()));
  int narrow = 0;
  while (wide - narrow > 1) {
    const int middle = (narrow + wide) / 2;
    table.setTextWidth(middle);
    if (CamFigureLinesAtMost(table) <= 2)
      wide = middle;
    else
      narrow = middle;
  }
  return wide;
}

QList<int> CamWorkspace::FigureRowEnds() const {
  QList<int> ends;
  if (!program.read || programFigures->isHidden()) return ends;
  // The same document as the label's, at its width, gives each row's foot.
  QTextDocument table;
  CamFiguresDocument(*programFigures, table);
  table.setTextWidth(programFigures->contentsRect().width());
  const QTextTable* rows = CamFiguresTable(table);
  if (!rows) return ends;
  QAbstractTextDocumentLayout* layout = table.documentLayout();
  const int top = programFigures->y() + programFigures->contentsRect().top();
  for (int row = 0; row < rows->rows(); ++row) {
    qreal foot = 0;
    for (int column = 0; column < rows->columns(); ++column) {
      const QTextTableCell cell = rows->cellAt(row, column);
      const QTextBlock last = cell.lastCursorPosition().block();
      foot = std::max(foot, layout->blockBoundingRect(last).bottom());
    }
    ends << top + int(std::ceil(foot));
  }
  return ends;
}

bool CamWorkspace::ShowProgram(const QString& recordPath) {
  Cam::Program fresh;
  if (!Cam::LoadProgram(recordPath, fresh)) {
    ForgetProgram();
    Refused(fresh.reason);
    if (programOfPart.value(partPath) == recordPath) programOfPart.remove(partPath);
    return false;
  }
  program = std::move(fresh);
  if (!partPath.isEmpty()) programOfPart.insert(partPath, recordPath);
  // The job's units are those the program shown was posted in.
  if (const qsizetype posted = Cam::Units().indexOf(program.record.units); posted >= 0)
    jobUnits->setCurrentIndex(int(posted));
  FillProgram();

  const QString said = PostedSaid();
  postedSaid = said;
  statusLine->setStyleSheet(QString());
  statusLine->setText(said);
  NoteCanRun();
  ShowPage(QStringLiteral("program"));
  return true;
}

void CamWorkspace::SayWhetherReady() {
  if (!program.read) return;
  // The line names what is ready; the program's digest is the record's business. A path
  // cut round another shape of the part than the one beside it now is not.
  const CadCamRecord& record = program.record;
  const QString gcode = QFileInfo(program.gcodePath).fileName();
  const QDir folder(QFileInfo(program.recordPath).absolutePath());
  // The part as it stands in the window counts, not only its file: an edit not yet
  // written leaves the file as the program was cut from it.
  const QString named = QFileInfo(record.ofPath).fileName();
  const bool changed =
      Sidecar::ChangedSince(folder.absolutePath(), record.ofPath, record.ofSha256) ||
      (!named.isEmpty() && partChangedSince && partChangedSince(folder.absoluteFilePath(named)));
  // The stock the program was cut from is the part grown by the margin it was posted
  // with; another margin on the Job page is another block of stock than the one cut.
  const bool otherStock = !StockAsPosted();
  QString outOfDate;
  if (changed)
    outOfDate = QStringLiteral("%1 is out of date: %2 has changed since it was posted; run the operation again")
                    .arg(gcode, QFileInfo(record.ofPath).completeBaseName());
  else if (otherStock)
    outOfDate =
        QStringLiteral("%1 is out of date: the stock has changed since it was posted; run the operation again")
            .arg(gcode);
  programStale = outOfDate;
  const bool exported = !exportedSaid.isEmpty() && exportedOf == PostingShown();
  exportSaid->setText(!outOfDate.isEmpty() ? outOfDate
                      : exported           ? exportedSaid
                                           : QStringLiteral("%1 is ready to export").arg(gcode));
  exportButton->setEnabled(outOfDate.isEmpty());
  exportButton->setToolTip(outOfDate);
  // The posted line the status holds is marked with the rest, while it still stands there.
  if (!postedSaid.isEmpty() && statusLine->text() == postedSaid) {
    postedSaid = PostedSaid();
    statusLine->setText(postedSaid);
  }
  if (!viewport) return;
  // A path cut round another shape of the part, drawn over the part as it is now, runs
  // through it as if the machine would cut there: it is taken off until the part is the
  // shape it was cut round again (an Undo), and then comes back where it was scrubbed to.
  if (changed && !viewport->ToolpathVertices().empty()) {
    viewport->ClearToolpath();
    pathOffForShape = true;
  } else if (!changed && pathOffForShape) {
    pathOffForShape = false;
    if (!pathWanted || pathWanted()) {
      const int at = Scrubbed();
      DrawPath();
      ScrubTo(at);
    }
  }
  // A path kept over the part (cut from other stock) says so where it is drawn, whether
  // the job is in sight or behind another panel; a path taken off says there why the view
  // holds none, for the person who looks at the view and not at the dock.
  QString mark;
  if (!viewport->ToolpathVertices().empty())
    mark = outOfDate;
  else if (pathOffForShape && !outOfDate.isEmpty() && (!pathWanted || pathWanted()))
    mark = QStringLiteral("No tool path is drawn because %1").arg(outOfDate);
  viewport->SetToolpathMark(mark);
}

bool CamWorkspace::StockAsPosted() const {
  return std::abs(jobMargin->value() - program.record.stockMarginMm) < 0.0005;
}

QString CamWorkspace::PostedSaid() const {
  const CadCamRecord& record = program.record;
  // Out of date, the figures are those of a cut this part would not get.
  QString said = (programStale.isEmpty() ? QStringLiteral("Posted %1: %2 %3, %4, %5 cut")
                                         : QStringLiteral("Posted %1 (out of date): %2 %3, %4, %5 cut"))
                     .arg(QFileInfo(program.gcodePath).fileName(), Cam::ToolSizeName(record.toolDiameterMm),
                          record.operation == QLatin1String("drill") ? QStringLiteral("drill")
                                                                     : QStringLiteral("end mill"),
                          Count(record.passes, QStringLiteral("pass"), QStringLiteral("passes")),
                          CamLengthRead(record.cutMm));
  if (record.totalSeconds > 0) said += QStringLiteral(", estimated %1").arg(CamTimeText(CamTimesShown(record).whole));
  return said;
}

void CamWorkspace::FillProgram() {
  const CadCamRecord& record = program.record;
  const Gcode::Scan& scan = program.scan;
  const QString none = RecordFields::kNone;

  QString origin = QStringLiteral("part origin");
  if (record.origin == QLatin1String("stock-corner"))
    origin = QStringLiteral("stock top corner");
  else if (record.origin == QLatin1String("stock-centre"))
    origin = QStringLiteral("stock top centre");
  QString figures = QStringLiteral("<table cellspacing='0' cellpadding='1'>");
  // The controller as the person chose it on the Job page; the record keeps the post's word.
  figures += CamFigureRow(QStringLiteral("Controller"), Cam::PostLabel(record.gcodePost));
  figures += CamFigureRow(QStringLiteral("Program"),
                          QStringLiteral("%1, %2 lines")
                              .arg(QFileInfo(program.gcodePath).fileName(), QString::number(record.gcodeLines)));
  figures += CamFigureRow(QStringLiteral("Tool"), QStringLiteral("%1 end mill, %2 rpm")
                                                      .arg(Cam::ToolSizeName(record.toolDiameterMm), CamFigure(record.rpm)));
  // The program's unit is the machine's business, whatever unit the window shows.
  const QString programUnit = record.units == QLatin1String("inch") ? QStringLiteral("inches") : record.units;
  figures += CamFigureRow(QStringLiteral("Job"), QStringLiteral("%1 margin, zero at %2, program in %3")
                                                     .arg(CamMarginSaid(record.stockMarginMm), origin, programUnit));
  if (record.hasDrillPoints)
    figures += CamFigureRow(QStringLiteral("Cycles"),
                            QStringLiteral("%1 at %2 holes, %3 G81, %4 G83, to %5")
                                .arg(QString::number(record.drillPoints), QString::number(record.drillHoles),
                                     QString::number(record.cannedG81), QString::number(record.cannedG83),
                                     CamLength(record.deepestCutMm)));
  else
    figures += CamFigureRow(QStringLiteral("Passes"), CamPassesSaid(record));
  if (record.hasSweep) {
    const int areaPlaces = CamAreaPlaces({record.clearedMm2, record.targetMm2, record.boundMm2});
    figures += CamFigureRow(QStringLiteral("Cleared"),
                            QStringLiteral("%1 at %2, within %3")
                                .arg(FigureJoined2(record.clearedMm2, record.targetMm2, QStringLiteral(" of "),
                                                   QStringLiteral("mm2"), areaPlaces, Figures::Zeros::Trim),
                                     CamLength(record.sweepLevelMm),
                                     CamNumberIn(record.boundMm2, QStringLiteral("mm2"), areaPlaces)));
    figures += CamFigureRow(QStringLiteral("Floor passes"),
                            QStringLiteral("%1; area / step over %2")
                                .arg(CamLength(record.sweepLengthMm), CamLength(record.areaOverStepOverMm)));
    if (record.rows >= 0)
      figures += CamFigureRow(QStringLiteral("Rows"),
                              QStringLiteral("%1, %2 by the stock's width")
                                  .arg(QString::number(record.rows),
                                       record.rowsExpected >= 0 ? QString::number(record.rowsExpected) : none));
  }
  const CamTimes times = CamTimesShown(record);
  figures += CamFigureRow(QStringLiteral("Time"), QStringLiteral("%1: %2 cutting, %3 rapid")
                                                      .arg(CamTimeText(times.whole), CamTimeText(times.cut),
                                                           CamTimeText(times.rapid)));
  // The plan's own time, when it reads as the program's, is that one figure again.
  if (const QString planned = CamKernelSecondsText(record); planned != CamTimeText(times.whole))
    figures += CamFigureRow(QStringLiteral("Planned time"), planned);
  // The part in arcs comes after its figure: "of it 3.711 in arcs" read as a slip of "in".
  figures += CamFigureRow(QStringLiteral("Cut length"),
                          record.arcMm > 0 ? QStringLiteral("%1, %2 of it arc")
                                                 .arg(CamLengthRead(record.cutMm), CamLengthRead(record.arcMm))
                                           : QStringLiteral("%1, no arcs").arg(CamLengthRead(record.cutMm)));
  figures += CamFigureRow(QStringLiteral("Rapid length"), CamLengthRead(record.rapidMm));
  figures += CamFigureRow(
      QStringLiteral("Moves"),
      QStringLiteral("%1: %2 rapid, %3 cut, %4 of them arcs%5")
          .arg(QString::number(scan.moves.size()), QString::number(scan.rapidMoves), QString::number(scan.cutMoves),
               QString::number(scan.arcMoves),
               scan.cycles != 0 ? QStringLiteral(", %1 cycles").arg(scan.cycles) : QString()));
  // Without a clearance object there is no measure to show, not three zeros; a least
  // and a most that read alike are one clearance, said once. The figure is how far the
  // cutting passes keep the tool centre from the part's wall against the tool radius an
  // outside profile needs: not the height of the rapid moves, and not a figure anyone
  // typed, so it is said as what was wanted.
  QString clearance = QStringLiteral("not measured");
  if (record.hasClearance) {
    const QString least = CamLength(record.minMm);
    const QString span = least == CamLength(record.maxMm)
                             ? least
                             : FigureOfRecordJoined2(record.minMm, record.maxMm, QStringLiteral(" to "),
                                                     QStringLiteral("mm"), CamLengthPlaces(), Figures::Zeros::Trim);
    const QString wanted = CamLength(record.wantedMm);
    clearance = QStringLiteral("%1 from the part, %2 wanted").arg(span, wanted);
  }
  figures += CamFigureRow(QStringLiteral("Clearance"), clearance);
  figures += QStringLiteral("</table>");
  programFigures->setText(figures);
  // The dock's least width follows the figures, which take at most two lines each.
  updateGeometry();

  // What the program leaves to the person at the machine, read off the program itself: a
  // program that calls no tool or selects no work offset runs with whatever the machine
  // holds, so it must not read as if it set either up.
  QString leftToTheMachine;
  if (scan.toolChanges == 0 && scan.workOffsets == 0)
    leftToTheMachine = QStringLiteral("It calls no tool and selects no work offset: put the tool in the spindle and "
                                      "set X0 Y0 Z0 in the active work offset before it runs.");
  else if (scan.toolChanges == 0)
    leftToTheMachine = QStringLiteral("It calls no tool: put the tool in the spindle before it runs.");
  else if (scan.workOffsets == 0)
    leftToTheMachine =
        QStringLiteral("It selects no work offset: set X0 Y0 Z0 in the active work offset before it runs.");
  const QStringList disagreements = Cam::ParseDisagreements(program);
  QString agreement;
  if (!disagreements.isEmpty()) {
    programAgree->setStyleSheet(Style::Barred(kCamDisagrees));
    agreement = QStringLiteral("This window's reading disagrees with the engine's record: ") +
                disagreements.join(QStringLiteral("; "));
  } else {
    programAgree->setStyleSheet(Ink(kCamGrey));
    // The tool changes agree as a count, which is 0 for a program that changes no tool:
    // named among the moves it runs, they read as changes the program makes.
    agreement = QStringLiteral("The tool path shown is the G-code the machine will run: the same cuts, rapid "
                               "moves, arcs, %1and cutting time as the engine's record.")
                    .arg(record.hasMoves ? QStringLiteral("move counts, ") : QString());
  }
  programAgree->setText(leftToTheMachine.isEmpty() ? agreement
                                                   : QStringLiteral("%1 %2").arg(agreement, leftToTheMachine));
  programMismatches->setText(record.mismatches.join(u'\n'));
  programMismatches->setVisible(!record.mismatches.isEmpty());

  // Inserted after the one empty block took the fixed line height, so that every line
  // inherits it as it is made: merging it into half a million blocks afterwards costs
  // as much again as a sixth of the insertion.
  gcodeView->clear();
  gcodeView->FixLineHeight();
  QTextCursor listing(gcodeView->document());
  listing.insertText(program.gcodeText);
  // The newline that ends the program's last line opens no line of its own: the
  // listing numbers as many lines as the program has.
  if (program.gcodeText.endsWith(u'\n')) listing.deletePreviousChar();

  exportButton->setEnabled(true);
  exportButton->setToolTip(QString());
  // Out of date or not, the record says what this program was cut from and how.
  recordButton->setEnabled(true);
  recordButton->setToolTip(QString());

  DrawPath();
  // After the path is handed over: the view marks it too when it is out of date.
  SayWhetherReady();

  {
    const QSignalBlocker blocker(scrubber);
    scrubber->setEnabled(true);
    scrubber->show();
    scrubber->setRange(0, int(scan.moves.size()) - 1);
    scrubber->setValue(scrubber->maximum());
    ScrubTo(scrubber->value());
  }

  ShowJobSizes();
  FitProgramFigures();
}

void CamWorkspace::DrawPath() {
  if (!viewport || !program.read) return;
  const Gcode::Scan& scan = program.scan;
  // The path is drawn from the first place the program puts the tool on all three
  // axes: the moves before it leave from a 0 the reading assumed, not from where the
  // machine stands, and would draw a travel the program never makes.
  const size_t first = std::min(size_t(std::max(scan.unheldMoves, 0)), scan.moves.size());
  size_t count = 0;
  for (size_t i = first; i < scan.moves.size(); ++i) count += size_t(Gcode::PiecesFor(scan.moves[i], 0.01));
  std::vector<ViewportWidget::ToolpathPiece> pieces;
  pieces.reserve(count);
  for (size_t i = first; i < scan.moves.size(); ++i) {
    const Gcode::Move& move = scan.moves[i];
    const int n = Gcode::PiecesFor(move, 0.01);
    Vec3 from = CamPoint(Gcode::PointAlong(move, 0));
    for (int k = 1; k <= n; ++k) {
      const Vec3 to = CamPoint(Gcode::PointAlong(move, double(k) / double(n)));
      pieces.push_back({from, to, move.rapid, int(i)});
      from = to;
    }
  }
  viewport->SetToolpath(pieces, float(program.record.toolRadiusMm));
  pathOffForShape = false;
}

void CamWorkspace::FitProgramFigures() {
  // The export line's room in the font the style sheet has given it by now.
  exportSaid->setMinimumHeight(3 * exportSaid->fontMetrics().lineSpacing());
  QWidget* figures = programFiguresArea->widget();
  // Worked out from the workspace's own width: on its resize the page under it is laid
  // out only afterwards.
  const QMargins margins = layout()->contentsMargins();
  const int width = this->width() - margins.left() - margins.right() - 2 * programFiguresArea->frameWidth();
  const int tall = figures->hasHeightForWidth() ? figures->heightForWidth(width) : figures->sizeHint().height();
  programFiguresArea->setMaximumHeight(std::max(tall, 0) + 2 * programFiguresArea->frameWidth());
}

void CamWorkspace::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitProgramFigures();
}

void CamWorkspace::ScrubTo(int move) {
  const Gcode::Scan& scan = program.scan;
  if (!program.read || scan.moves.empty()) return;
  const int count = int(scan.moves.size());
  move = std::clamp(move, 0, count - 1);
  if (scrubber->value() != move) {
    const QSignalBlocker blocker(scrubber);
    scrubber->setValue(move);
  }
  const Gcode::Move& at = scan.moves[size_t(move)];
  const double rapid = program.record.rapidMmPerMin > 0 ? program.record.rapidMmPerMin : 3000.0;
  const double soFar = Gcode::SecondsThrough(scan, move, rapid);
  const double whole = Gcode::SecondsThrough(scan, count - 1, rapid);
  const QString kind = at.rapid ? QStringLiteral("rapid") : at.arc ? QStringLiteral("arc") : QStringLiteral("cut");
  // The move stands beside its line of G-code and reads as that line does: in the
  // program's own unit, whatever unit the window shows, so that X48.786 is found as
  // X48.7860 in the listing and not as X1.921 in. Its words are the program's, so the
  // unit is said once for all of them, as the program's: a lone "mm" after Z read as
  // Z's alone, and beside inches elsewhere as a slip.
  const bool inches = program.record.units == QLatin1String("inch");
  const double per = inches ? 25.4 : 1.0;
  const auto word = [per](double mm) { return Figures::Places(mm / per, 4, Figures::Zeros::Trim); };
  const QString unit = inches ? QStringLiteral("inches") : QStringLiteral("mm");
  const QString feed = at.rapid ? QString() : QStringLiteral(" at F%1").arg(word(at.feedMmPerMin));
  scrubSaid->setText(
      QStringLiteral("Move %1 of %2, line %3: %4 to X%5 Y%6 Z%7%8, %9 of %10")
          .arg(QString::number(move + 1), QString::number(count), QString::number(at.line), kind,
               word(at.to[0]), word(at.to[1]), word(at.to[2]),
               QStringLiteral("%1 (program in %2)").arg(feed, unit), CamTimeHeld(soFar))
          .arg(CamTimeHeld(whole)));

  gcodeView->BandLine(at.line, kCamScrubBand);
  const QTextBlock block = gcodeView->document()->findBlockByNumber(at.line - 1);
  if (block.isValid()) {
    gcodeView->setTextCursor(QTextCursor(block));
    gcodeView->centerCursor();
  }
  if (viewport) viewport->SetToolpathTool(move, CamPoint(at.to));
}

int CamWorkspace::Scrubbed() const {
  return program.read ? scrubber->value() : -1;
}

void CamWorkspace::ForgetProgram() {
  program = Cam::Program();
  postedSaid.clear();
  pathOffForShape = false;
  {
    const QSignalBlocker blocker(scrubber);
    scrubber->setRange(0, 0);
    scrubber->setEnabled(false);
  }
  // A slider with no moves to walk draws only its handle, which reads as an empty box.
  scrubber->hide();
  scrubSaid->clear();
  programFigures->setText(QStringLiteral("Run an operation to post a program"));
  updateGeometry();
  programAgree->clear();
  programMismatches->clear();
  programMismatches->hide();
  gcodeView->clear();
  programStale.clear();
  exportButton->setEnabled(false);
  exportButton->setToolTip(kCamNothingToExport);
  recordButton->setEnabled(false);
  recordButton->setToolTip(kCamNoMillingRecord);
  exportSaid->setText(QStringLiteral("Nothing to export before a run"));
  findSaid->clear();
  if (viewport) viewport->ClearToolpath();
  FitProgramFigures();
}

QString CamExportOffered(const QString& program, const QString& lastFolder, const QString& firstFolder) {
  const QString folder = lastFolder.isEmpty() ? firstFolder : lastFolder;
  const QFileInfo posted(program);
  if (posted.fileName().isEmpty()) return folder;
  const QString offered = QDir(folder).filePath(posted.fileName());
  if (!CamSameFile(offered, program)) return offered;
  // The folder is the program's own: a name beside it, not over it.
  const QString suffix = posted.suffix().isEmpty() ? QString() : QLatin1Char('.') + posted.suffix();
  return QDir(folder).filePath(QStringLiteral("%1 export%2").arg(posted.completeBaseName(), suffix));
}

QString CamWorkspace::ExportStart(const QString& firstFolder) const {
  const QString posted = program.read ? program.gcodePath : QString();
  const QString first = !firstFolder.isEmpty() ? firstFolder
                        : posted.isEmpty()      ? QString()
                                                : QFileInfo(posted).absolutePath();
  return CamExportOffered(posted, lastExportFolder, first);
}

void CamWorkspace::ExportAsked() {
  const QString title = QStringLiteral("Export G-code");
  const QString start = ExportStart();
  const QString filter = QStringLiteral("G-code (*.nc *.ngc *.gcode);;All Files (*)");
  const QString chosen =
      askExportPath ? askExportPath(title, start, filter) : AskSaveFileName(this, title, start, filter);
  if (chosen.isEmpty()) return;
  QString why;
  ExportTo(chosen, why);
}

bool CamWorkspace::ExportTo(const QString& path, QString& why) {
  if (!program.read) {
    why = kCamNothingToExport;
    exportSaid->setText(why);
    return false;
  }
  if (!programStale.isEmpty()) {
    why = programStale;
    exportSaid->setText(why);
    return false;
  }
  // Read again as the engine left it, and only as a regular file under the cap.
  QByteArray bytes;
  QString error;
  if (!Sidecar::ReadCapped(program.gcodePath, bytes, error)) {
    why = QStringLiteral("this window could not reopen %1: %2").arg(QFileInfo(program.gcodePath).fileName(), error);
    exportSaid->setText(why);
    return false;
  }
  if (!CamSameFile(path, program.gcodePath)) {
    // A full disk or a failed rename leaves what was there whole and is said, never
    // announced as written.
    if (!WriteKept(path, bytes, error)) {
      why = QStringLiteral("this window could not write %1: %2").arg(path, error);
      exportSaid->setText(why);
      return false;
    }
  }
  lastExportFolder = QFileInfo(path).absolutePath();
  exportedSaid = QStringLiteral("Wrote %1, %2 bytes, the engine's file unchanged")
                     .arg(QFileInfo(path).fileName(), QString::number(bytes.size()));
  exportedOf = PostingShown();
  exportSaid->setText(exportedSaid);
  return true;
}

QString CamWorkspace::PostingShown() const {
  if (!program.read) return QString();
  // A posting again of the same job writes the same files with another moment.
  const CadCamRecord& record = program.record;
  return QStringList{QFileInfo(program.recordPath).absoluteFilePath(), record.recordedAt, record.gcodeSha256}.join(
      QLatin1Char('\n'));
}
