// The report builders on any JSON text: the stress and the thermal builder read
// members straight from the record, and every report they make is laid out in lines.

#include "FuzzTarget.h"
#include "records/StudyReportContent.h"
#include "records/StudyReportPdf.h"

#include <QByteArray>
#include <QJsonDocument>

namespace {

void Build(bool thermal, const QJsonObject& record, const QByteArray& bytes) {
  StudyReportSheet sheet;
  sheet.study = QStringLiteral("before");
  QString error;
  ReportTemplate reportTemplate;
  reportTemplate.legalOwner = QStringLiteral("Owner");
  const QString path = thermal ? QStringLiteral("/p/plate.cadthermal.json") : QStringLiteral("/p/plate.cadstress.json");
  const bool built = thermal
                         ? ThermalReportFrom(record, bytes, path, reportTemplate, QStringLiteral("2026-12-17"), sheet, error)
                         : StressReportFrom(record, bytes, path, reportTemplate, QStringLiteral("2026-12-17"), sheet, error);
  if (!built) {
    // A refusal says why and leaves the sheet as it was.
    KESK_FUZZ_EXPECT(!error.isEmpty());
    KESK_FUZZ_EXPECT(sheet.study == QStringLiteral("before") && sheet.sections.isEmpty());
    return;
  }
  KESK_FUZZ_EXPECT(!sheet.sections.isEmpty());
  KESK_FUZZ_EXPECT(sheet.recordSha256.size() == 64);
  KESK_FUZZ_EXPECT(!StudyReportLines(sheet).isEmpty());
}

}  // namespace

KESK_FUZZ_TARGET(study_report) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QJsonObject record = QJsonDocument::fromJson(bytes).object();
  Build(false, record, bytes);
  Build(true, record, bytes);
}
