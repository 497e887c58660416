// The engine's sheet template answer, read into the report's title block.

#include "FuzzTarget.h"
#include "records/StudyReportSheet.h"

#include <QByteArray>
#include <QJsonDocument>

KESK_FUZZ_TARGET(report_template) {
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  const ReportTemplate read = ReadReportTemplate(document.object());
  StudyReportSheet sheet;
  TitleCells(read, QStringLiteral("2026-12-17"), QStringLiteral("/p/plate.cadstress.json"), sheet);
  // The document type is never left blank on the sheet.
  KESK_FUZZ_EXPECT(!sheet.documentType.isEmpty());
}
