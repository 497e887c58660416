#include "records/StudyReportPdf.h"
#include "common/KeptFile.h"
#include "common/RecordFields.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QSaveFile>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <functional>

namespace {

constexpr double kLeft = 24;
constexpr double kWidth = 172;
constexpr double kRight = kLeft + kWidth;
constexpr double kLabelWidth = 40;
// A label column wider than this would squeeze the values; a longer label wraps.
constexpr double kLabelWidest = 60;
constexpr double kLabelGap = 2;
constexpr double kBodyEnd = StudyReportLayout::kBodyEnd;
constexpr int kPdfDpi = 600;

const QColor kLabelInk(64, 64, 64);

// How tightly one layout pass sets the body: the tallest the figure may be, and
// whether rows and sections stand closer than usual. A report whose last page would
// hold only a few lines is set tighter so that they fit on the page before.
struct ReportFit {
  double figureMost = 92;
  bool compact = false;
};

// The limit lines stand just before the section that traces the results, whichever of its
// two titles the sheet gives it, so that a report never goes out without them.
bool LimitsComeBefore(const ReportSection& section) {
  return section.title == QLatin1String("Traceability") || section.title == QLatin1String("Record");
}

// A last page with less of the body than this is a stub worth pulling back.
constexpr double kReportShortLastPage = 45;

// What one layout pass draws on. Without a painter nothing is drawn, but text is
// still measured against the device, so the dry pass breaks pages where the
// drawing pass will.
struct Paper {
  QPainter* painter = nullptr;
  QPaintDevice* device = nullptr;
  double dpi = kPdfDpi;
  std::function<void()> newPage;
};

double Px(const Paper& paper, double mm) {
  return mm * paper.dpi / 25.4;
}

QRectF Rect(const Paper& paper, double x, double y, double w, double h) {
  return QRectF(Px(paper, x), Px(paper, y), Px(paper, w), Px(paper, h));
}

QFont Type(double pointSize, bool bold) {
  QFont font(QStringLiteral("Helvetica"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(pointSize);
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  return font;
}

// Lays the text out in a column of the width, wrapped between words and inside a
// word only when the word alone is wider than the column (a long path or name is
// then never cut off at the column's edge); draws it at (x, y) when there is a
// painter. The height it takes, in mm.
double Flow(Paper& paper, const QFont& font, const QString& text, double x, double y, double widthMm) {
  QString flowing = text;
  flowing.replace(u'\n', QChar::LineSeparator);
  QTextLayout layout(flowing, font, paper.device);
  QTextOption option(Qt::AlignLeft);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  const double width = Px(paper, widthMm);
  double height = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, height));
    height += line.height();
  }
  layout.endLayout();
  if (paper.painter) layout.draw(paper.painter, QPointF(Px(paper, x), Px(paper, y)));
  return height * 25.4 / paper.dpi;
}

double Measure(Paper& paper, const QFont& font, const QString& text, double widthMm) {
  QPainter* painter = paper.painter;
  paper.painter = nullptr;
  const double height = Flow(paper, font, text, 0, 0, widthMm);
  paper.painter = painter;
  return height;
}

void Write(Paper& paper, const QFont& font, const QColor& ink, const QRectF& mm, int flags,
           const QString& text) {
  if (!paper.painter) return;
  paper.painter->setFont(font);
  paper.painter->setPen(ink);
  paper.painter->drawText(Rect(paper, mm.x(), mm.y(), mm.width(), mm.height()), flags, text);
}

void Line(Paper& paper, double x1, double y1, double x2, double y2, double penMm) {
  if (!paper.painter) return;
  QPen pen(Qt::black, Px(paper, penMm), Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
  paper.painter->setPen(pen);
  paper.painter->drawLine(QPointF(Px(paper, x1), Px(paper, y1)), QPointF(Px(paper, x2), Px(paper, y2)));
}

void Box(Paper& paper, double x, double y, double w, double h, double penMm) {
  if (!paper.painter) return;
  QPen pen(Qt::black, Px(paper, penMm), Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
  paper.painter->setPen(pen);
  paper.painter->setBrush(Qt::NoBrush);
  paper.painter->drawRect(Rect(paper, x, y, w, h));
}

double ValueWidthBeside(double labelWidth) {
  return kWidth - labelWidth - kLabelGap;
}

double RowHeightOn(QPaintDevice& device, double dpi, const QString& label, const QString& value,
                   double labelWidth, bool compact = false) {
  Paper measuring{nullptr, &device, dpi, {}};
  const QFont font = Type(8, false);
  return std::max(Measure(measuring, font, value, ValueWidthBeside(labelWidth)),
                  Measure(measuring, font, label, labelWidth)) +
         (compact ? 0.4 : 0.9);
}

// The label column: as wide as the sheet's widest label on one line, so that a label
// such as "Peak von Mises stress (element)" never leaves its last word alone on a line
// of its own; no narrower than the usual 40 mm, and wrapping only past 60 mm.
double LabelWidthOn(QPaintDevice& device, double dpi, const StudyReportSheet& sheet) {
  const QFontMetricsF metrics(Type(8, false), &device);
  double widest = 0;
  for (const ReportSection& section : sheet.sections)
    for (const ReportRow& row : section.rows)
      for (const QString& line : row.label.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
  // A little room over the measured run, so that rounding never wraps the last word.
  const double mm = widest * 25.4 / dpi + 1;
  return std::clamp(mm, kLabelWidth, kLabelWidest);
}

struct Cell {
  double width;
  QString label;
  QString value;
  double lettering;
};

// A value wider than its cell is drawn in smaller lettering until it fits (down to
// half its size) and only then cut with an ellipsis: it never runs into the next cell.
void CellValue(Paper& paper, const Cell& cell, double x, double bottom) {
  const double h = cell.lettering;
  QFont font = Type(72 * h / 25.4, h >= 5);
  const double full = font.pointSizeF();
  const double room = Px(paper, cell.width - 3);
  while (font.pointSizeF() > full / 2 &&
         QFontMetricsF(font, paper.device).horizontalAdvance(cell.value) > room)
    font.setPointSizeF(font.pointSizeF() - 0.25);
  const QString shown = QFontMetricsF(font, paper.device).elidedText(cell.value, Qt::ElideRight, room);
  Write(paper, font, Qt::black, QRectF(x + 1.5, bottom - h - 1.6, cell.width - 3, h + 1.2),
        Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, shown);
}

void Frame(Paper& paper, const StudyReportSheet& sheet, int page, int pageCount) {
  if (!paper.painter) return;
  Box(paper, 20, 10, 180, 277, 0.7);
  Box(paper, 20, 247, 180, 40, 0.5);
  struct Row {
    double top;
    double height;
    QList<Cell> cells;
  };
  const QList<Row> rows{
      {247,
       7,
       {{45, QStringLiteral("Created by"), sheet.createdBy, 3},
        {45, QStringLiteral("Checked by"), sheet.checkedBy, 3},
        {45, QStringLiteral("Approved by"), sheet.approvedBy, 3},
        {45, QStringLiteral("Date of issue"), sheet.dateOfIssue, 3}}},
      {254,
       7,
       {{70, QStringLiteral("Material"), sheet.material, 3},
        {60, QStringLiteral("Study"), sheet.study, 3},
        {50, QStringLiteral("Units"), sheet.units, 3}}},
      {261,
       12,
       {{60, QStringLiteral("Legal owner"), sheet.legalOwner, 3.5},
        {120, QStringLiteral("Title"), sheet.title, 5}}},
      {273,
       7,
       {{30, QStringLiteral("Document type"), sheet.documentType, 3},
        {60, QStringLiteral("Identification number"), sheet.identificationNumber, 3.5},
        {35, QStringLiteral("Part/Version"), sheet.partVersion, 3},
        {25, QStringLiteral("Revision"), sheet.revision, 3},
        {30, QStringLiteral("Sheet"),
         QStringLiteral("%1/%2").arg(QString::number(page), QString::number(pageCount)), 3}}},
      {280,
       7,
       {{30, QStringLiteral("Size"), QStringLiteral("A4"), 3},
        {150, QStringLiteral("Part studied"), sheet.source, 3}}},
  };
  const QFont label = Type(5.102, false);
  for (const Row& row : rows) {
    double x = 20;
    for (const Cell& cell : row.cells) {
      Box(paper, x, row.top, cell.width, row.height, 0.25);
      Write(paper, label, kLabelInk, QRectF(x + 1, row.top + 0.4, cell.width - 2, 3),
            Qt::AlignLeft | Qt::AlignTop, cell.label);
      // An empty cell reads as a value nobody gave, not as a cell the sheet forgot.
      Cell shown = cell;
      if (shown.value.trimmed().isEmpty()) shown.value = RecordFields::kNone;
      CellValue(paper, shown, x, row.top + row.height);
      x += cell.width;
    }
  }
}

// The running state of one layout pass.
struct Cursor {
  Paper& paper;
  const StudyReportSheet& sheet;
  int pageCount;
  ReportFit fit;
  double labelWidth = kLabelWidth;
  double y = 26;
  int pages = 1;
  int section = 0;

  void Break() {
    if (paper.painter && paper.newPage) paper.newPage();
    ++pages;
    Frame(paper, sheet, pages, pageCount);
    y = StudyReportLayout::kTopAfterBreak;
  }

  void Heading(const QString& text) {
    if (y + 11 > kBodyEnd) Break();
    ++section;
    Write(paper, Type(9.5, true), Qt::black, QRectF(kLeft, y, kWidth, 6),
          Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
          QStringLiteral("%1  %2").arg(QString::number(section), text));
    Line(paper, kLeft, y + 5, kRight, y + 5, 0.2);
    y += 5 + (fit.compact ? 1 : 1.5);
  }

  // The room left between sections.
  void Gap(double mm) { y += fit.compact ? mm / 2 : mm; }

  void Row(const QString& label, const QString& value) {
    const double h = RowHeightOn(*paper.device, paper.dpi, label, value, labelWidth, fit.compact);
    if (y + h > kBodyEnd) Break();
    if (paper.painter) {
      paper.painter->setPen(kLabelInk);
      Flow(paper, Type(8, false), label, kLeft, y, labelWidth);
      paper.painter->setPen(Qt::black);
      Flow(paper, Type(8, false), value, kLeft + labelWidth + kLabelGap, y, ValueWidthBeside(labelWidth));
    }
    y += h;
  }
};

void Figure(Cursor& at, const QImage& image) {
  const StudyReportSheet& sheet = at.sheet;
  if (!sheet.hasPicture || image.isNull()) {
    // A report built with no word on its picture leaves the figure out rather than print
    // "no picture:" with nothing after it.
    const QString why = sheet.hasPicture ? QStringLiteral("the picture could not be read") : sheet.noPicture;
    if (!why.isEmpty()) at.Row(QStringLiteral("Figure 1"), QStringLiteral("no picture: %1").arg(why));
    return;
  }
  const StudyReportLayout::FigurePlace place =
      StudyReportLayout::PlaceFigure(image.width(), image.height(), at.y, at.fit.figureMost);
  if (place.newPage) at.Break();
  Paper& paper = at.paper;
  if (paper.painter) {
    paper.painter->drawImage(Rect(paper, place.x, at.y, place.width, place.height), image);
    Box(paper, place.x, at.y, place.width, place.height, 0.2);
  }
  Write(paper, Type(7.5, false), Qt::black, QRectF(kLeft, at.y + place.height + 1, kWidth, 5),
        Qt::AlignHCenter | Qt::AlignTop,
        QStringLiteral("Figure 1  The result as drawn in the viewport, with its legend."));
  at.y += place.height + 1 + 4;
  // The legend's lines read as one block under one label.
  for (qsizetype i = 0; i < sheet.legend.size(); ++i) {
    QString line = sheet.legend.at(i);
    at.Row(i == 0 ? QStringLiteral("Legend") : QString(), line.replace(u'\t', QStringLiteral("  ")));
  }
}

// Lays the report out; the pages it takes, and in lastUsed how much of the last
// page's body it fills, in mm.
int Lay(Paper& paper, const StudyReportSheet& sheet, const QImage& image, int pageCount, const ReportFit& fit,
        double* lastUsed = nullptr) {
  Frame(paper, sheet, 1, pageCount);
  const QFont heading = Type(14, true);
  const QString reportWord = QStringLiteral("Study Report");
  Write(paper, heading, Qt::black, QRectF(kLeft, 14, kWidth, 8),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, reportWord);
  // A long study name is cut short of the heading rather than written over it.
  const QFont studyFont = Type(9, false);
  const double room =
      Px(paper, kWidth - 4) - QFontMetricsF(heading, paper.device).horizontalAdvance(reportWord);
  const QString studyLine = QFontMetricsF(studyFont, paper.device)
                                .elidedText(QStringLiteral("%1 study  %2").arg(sheet.study, sheet.name),
                                            Qt::ElideRight, std::max(room, 0.0));
  Write(paper, studyFont, Qt::black, QRectF(kLeft, 15.5, kWidth, 6), Qt::AlignRight | Qt::AlignTop,
        studyLine);
  Line(paper, kLeft, 23, kRight, 23, 0.35);

  Cursor at{paper, sheet, pageCount, fit, LabelWidthOn(*paper.device, paper.dpi, sheet)};
  const QFont value = Type(8, false);
  for (const ReportSection& section : sheet.sections) {
    if (LimitsComeBefore(section)) {
      at.Heading(QStringLiteral("Limits"));
      for (qsizetype i = 0; i < sheet.limits.size(); ++i) {
        const QString line = QStringLiteral("%1.  %2").arg(QString::number(i + 1), sheet.limits.at(i));
        const double h = Measure(paper, value, line, kWidth) + 0.9;
        if (at.y + h > kBodyEnd) at.Break();
        if (paper.painter) {
          paper.painter->setPen(Qt::black);
          Flow(paper, value, line, kLeft, at.y, kWidth);
        }
        at.y += h;
      }
      at.Gap(2);
    }
    at.Heading(section.title);
    for (const ReportRow& row : section.rows) at.Row(row.label, row.value);
    if (section.title == QLatin1String("Results")) {
      at.Gap(1.5);
      Figure(at, image);
    }
    at.Gap(2);
  }
  if (lastUsed) *lastUsed = at.y - (at.pages == 1 ? 26 : StudyReportLayout::kTopAfterBreak);
  return at.pages;
}

// The fit of a report: as laid out usually, unless its last page would hold only a
// few lines; then the figure is made smaller, and the rows set closer, as far as it
// takes to draw those lines back onto the page before.
ReportFit ChooseReportFit(Paper& dry, const StudyReportSheet& sheet, const QImage& image) {
  const ReportFit usual;
  double used = 0;
  const int pages = Lay(dry, sheet, image, 0, usual, &used);
  if (pages < 2 || used >= kReportShortLastPage) return usual;
  for (const bool compact : {false, true}) {
    for (double most = 92; most >= 56; most -= 4) {
      const ReportFit tighter{most, compact};
      if (Lay(dry, sheet, image, 0, tighter) < pages) return tighter;
    }
  }
  return usual;
}

QByteArray XmpPacket(const QString& title) {
  return QStringLiteral(
             "<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
             "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
             " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
             "  <rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
             "   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
             "  </rdf:Description>\n"
             " </rdf:RDF>\n"
             "</x:xmpmeta>\n"
             "<?xpacket end=\"w\"?>")
      .arg(title.toHtmlEscaped())
      .toUtf8();
}

}  // namespace

namespace StudyReportLayout {

double RowHeight(QPaintDevice& device, const QString& label, const QString& value, double labelWidth) {
  return RowHeightOn(device, device.logicalDpiY(), label, value, labelWidth);
}

double LabelWidth(QPaintDevice& device, const StudyReportSheet& sheet) {
  return LabelWidthOn(device, device.logicalDpiY(), sheet);
}

FigurePlace PlaceFigure(int imageWidth, int imageHeight, double y, double most) {
  FigurePlace place;
  const double g = imageHeight * kWidth / std::max(imageWidth, 1);
  // The picture keeps its size wherever it falls: squeezed into what is left of a page it
  // reads small and dark beside the same picture of another report, so it goes over.
  if (g > most) {
    place.height = most;
    place.width = imageWidth * most / std::max(imageHeight, 1);
  } else {
    place.width = kWidth;
    place.height = g;
  }
  place.newPage = y + place.height + 5 > kBodyEnd;
  place.x = kLeft + (kWidth - place.width) / 2;
  return place;
}

QList<QImage> PageImages(const StudyReportSheet& sheet, const QImage& image, int dotsPerInch) {
  const int width = qRound(210 * dotsPerInch / 25.4);
  const int height = qRound(297 * dotsPerInch / 25.4);
  auto blank = [&] {
    QImage page(width, height, QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
    page.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
    page.fill(Qt::white);
    return page;
  };
  QImage current = blank();
  Paper dry{nullptr, &current, double(dotsPerInch), {}};
  const ReportFit fit = ChooseReportFit(dry, sheet, image);
  const int count = Lay(dry, sheet, image, 0, fit);

  QList<QImage> pages;
  QPainter painter(&current);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                         QPainter::TextAntialiasing);
  Paper paper{&painter, &current, double(dotsPerInch), {}};
  paper.newPage = [&] {
    painter.end();
    pages << current;
    current = blank();
    painter.begin(&current);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
  };
  Lay(paper, sheet, image, count, fit);
  painter.end();
  pages << current;
  return pages;
}

}  // namespace StudyReportLayout

QString StudyReportPathFor(const QString& recordPath) {
  const QFileInfo info(recordPath);
  QString name = info.fileName();
  // The stress and the thermal study of one part each keep a report of their own, so
  // writing one never replaces the other's.
  QString kind;
  if (name.endsWith(QLatin1String(".cadthermal.json"))) {
    name.chop(int(qstrlen(".cadthermal.json")));
    kind = QStringLiteral(".thermal");
  }
  if (name.endsWith(QLatin1String(".cadstress.json"))) {
    name.chop(int(qstrlen(".cadstress.json")));
    if (kind.isEmpty()) kind = QStringLiteral(".stress");
  }
  return QDir(info.absolutePath()).filePath(name + kind + QStringLiteral(".report.pdf"));
}

bool WriteStudyReportPdf(const StudyReportSheet& sheet, const QImage& image, const QString& path, int& pages,
                         QString& error) {
  pages = 0;
  // The report is a file people keep: it is written beside the old one and put in
  // its place only once the whole document is written.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    error = QStringLiteral("%1 would not open for writing: %2").arg(path, file.errorString());
    return false;
  }
  int count = 0;
  {
    QPdfWriter writer(&file);
    writer.setResolution(kPdfDpi);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                     QPageLayout::Millimeter));
    writer.setTitle(sheet.title);
    writer.setCreator(QStringLiteral("Kesk"));
    writer.setDocumentXmpMetadata(XmpPacket(sheet.title));

    Paper dry{nullptr, &writer, kPdfDpi, {}};
    const ReportFit fit = ChooseReportFit(dry, sheet, image);
    count = Lay(dry, sheet, image, 0, fit);

    QPainter painter;
    if (!painter.begin(&writer)) {
      file.cancelWriting();
      error = QStringLiteral("Cannot write %1.").arg(path);
      return false;
    }
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    Paper paper{&painter, &writer, kPdfDpi, [&writer] { writer.newPage(); }};
    count = Lay(paper, sheet, image, count, fit);
    if (!painter.end()) {
      file.cancelWriting();
      error = QStringLiteral("Cannot write %1.").arg(path);
      return false;
    }
  }
  if (!KeptFile::Commit(file)) {
    error = QStringLiteral("Cannot write %1.").arg(path);
    return false;
  }
  pages = count;
  return true;
}

QStringList StudyReportLines(const StudyReportSheet& sheet) {
  QStringList lines{
      QStringLiteral("Title\t%1").arg(sheet.title),
      QStringLiteral("Document type\t%1").arg(sheet.documentType),
      QStringLiteral("Identification number\t%1").arg(sheet.identificationNumber),
      QStringLiteral("Date of issue\t%1").arg(sheet.dateOfIssue),
      QStringLiteral("Legal owner\t%1").arg(sheet.legalOwner),
      QStringLiteral("Created by\t%1").arg(sheet.createdBy),
      QStringLiteral("Checked by\t%1").arg(sheet.checkedBy),
      QStringLiteral("Approved by\t%1").arg(sheet.approvedBy),
      QStringLiteral("Material\t%1").arg(sheet.material),
      QStringLiteral("Units\t%1").arg(sheet.units),
      QStringLiteral("Part studied\t%1").arg(sheet.source),
  };
  int number = 0;
  for (const ReportSection& section : sheet.sections) {
    if (LimitsComeBefore(section)) {
      lines << QStringLiteral("%1  Limits").arg(++number);
      lines << sheet.limits;
    }
    lines << QStringLiteral("%1  %2").arg(QString::number(++number), section.title);
    for (const ReportRow& row : section.rows) lines << QStringLiteral("%1\t%2").arg(row.label, row.value);
    if (section.title == QLatin1String("Results")) {
      if (!sheet.hasPicture) {
        if (!sheet.noPicture.isEmpty()) lines << QStringLiteral("Figure 1\tno picture: %1").arg(sheet.noPicture);
      } else
        lines << QStringLiteral("Figure 1\tthe result as drawn in the viewport");
      for (qsizetype i = 0; i < sheet.legend.size(); ++i) {
        QString line = sheet.legend.at(i);
        lines << QStringLiteral("%1\t%2").arg(i == 0 ? QStringLiteral("Legend") : QString(),
                                              line.replace(u'\t', QStringLiteral("  ")));
      }
    }
  }
  return lines;
}
