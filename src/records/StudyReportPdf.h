#pragma once

// A study report laid out on framed A4 pages with its title block, written as a PDF
// beside the record, and the same content as plain text lines.

#include "records/StudyReportSheet.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

class QPaintDevice;

// The record's file name with its ".cadthermal.json" or ".cadstress.json" ending
// (case-sensitive, thermal first) replaced by ".thermal.report.pdf" or
// ".stress.report.pdf" (a name with neither gains ".report.pdf"), in the record's folder.
QString StudyReportPathFor(const QString& recordPath);

// Writes the report through a save file: a failed write leaves an earlier report
// whole. pages is the count written, 0 on failure, with one sentence in error.
bool WriteStudyReportPdf(const StudyReportSheet& sheet, const QImage& image, const QString& path, int& pages,
                         QString& error);

QStringList StudyReportLines(const StudyReportSheet& sheet);

// The layout's measures, in millimetres on the page, for those who draw or check it.
namespace StudyReportLayout {

constexpr double kBodyEnd = 244;
constexpr double kTopAfterBreak = 14;

struct FigurePlace {
  double x = 0;
  double width = 0;
  double height = 0;
  bool newPage = false;  // the picture does not fit above the body's end at y
};

// Where a picture of the given pixel size goes when the cursor stands at y, at most
// the given height in mm.
FigurePlace PlaceFigure(int imageWidth, int imageHeight, double y, double most = 92);

// The height of a label and value row measured against the device, in mm, with the
// label column of the given width and the value column beside it.
double RowHeight(QPaintDevice& device, const QString& label, const QString& value, double labelWidth = 40);

// The width of the sheet's label column, in mm: its widest label on one line, from 40 up
// to 60 mm (a longer label wraps inside the column).
double LabelWidth(QPaintDevice& device, const StudyReportSheet& sheet);

// The report drawn page by page into images at the given resolution, by the same
// layout that writes the PDF: what a reader would see.
QList<QImage> PageImages(const StudyReportSheet& sheet, const QImage& image, int dotsPerInch);

}  // namespace StudyReportLayout
