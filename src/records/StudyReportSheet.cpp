#include "records/StudyReportSheet.h"

#include "common/RecordFields.h"

#include <QJsonValue>

ReportTemplate ReadReportTemplate(const QJsonObject& answer) {
  const QJsonValue value = answer.value(QLatin1String("template"));
  const QJsonObject cells = value.isObject() ? value.toObject() : QJsonObject();
  ReportTemplate read;
  read.legalOwner = RecordFields::Text(cells, "legalOwner");
  read.createdBy = RecordFields::Text(cells, "createdBy");
  read.checkedBy = RecordFields::Text(cells, "checkedBy");
  read.approvedBy = RecordFields::Text(cells, "approvedBy");
  read.documentType = RecordFields::Text(cells, "documentType");
  return read;
}

// A report is not a drawing: without a company template it says what it is.
QString ReportDefaultDocumentType() {
  return QStringLiteral("Report");
}

void TitleCells(const ReportTemplate& reportTemplate, const QString& dateOfIssue, const QString& recordPath,
                StudyReportSheet& sheet) {
  sheet.documentType =
      reportTemplate.documentType.isEmpty() ? ReportDefaultDocumentType() : reportTemplate.documentType;
  sheet.legalOwner = reportTemplate.legalOwner;
  sheet.createdBy = reportTemplate.createdBy;
  sheet.checkedBy = reportTemplate.checkedBy;
  sheet.approvedBy = reportTemplate.approvedBy;
  sheet.dateOfIssue = dateOfIssue;
  sheet.recordFile = recordPath.mid(recordPath.lastIndexOf(u'/') + 1);
  sheet.source = sheet.recordFile;
}

void ReportPicture(StudyReportSheet& sheet, bool hasPicture, const QStringList& legend,
                   const QString& reason) {
  sheet.hasPicture = hasPicture;
  if (hasPicture) {
    sheet.noPicture.clear();
    sheet.legend = legend;
  } else {
    sheet.noPicture = reason;
    sheet.legend.clear();
  }
}
