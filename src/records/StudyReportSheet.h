#pragma once

// One study report before layout: the title block cells, the numbered sections of
// labelled rows, the limit lines and the facts about the picture. A content builder
// fills it from one record; the layout writes it as a PDF and as text lines.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

struct ReportRow {
  QString label;  // empty on a continuation row
  QString value;  // as shown, units written in, or the sentence for a missing member
  QString path;   // the record member cited ("restraint.regions[0]"); empty when none
};

struct ReportSection {
  QString title;
  QList<ReportRow> rows;
};

// The title block values the engine's drawing-sheet template states.
struct ReportTemplate {
  QString legalOwner;
  QString createdBy;
  QString checkedBy;
  QString approvedBy;
  QString documentType;
};

struct StudyReportSheet {
  QString study;
  QString name;
  QString title;
  QString documentType;
  QString identificationNumber;
  QString partVersion;
  QString revision;
  QString dateOfIssue;
  QString legalOwner;
  QString createdBy;
  QString checkedBy;
  QString approvedBy;
  QString material;
  QString units;
  QString source;
  QList<ReportSection> sections;
  QStringList limits;
  bool hasPicture = false;
  QString noPicture;
  QStringList legend;
  QString recordFile;
  QString recordSha256;
  QString recordedAt;
};

// The template answer's "template" object; anything missing or not a string reads
// empty. Never fails.
ReportTemplate ReadReportTemplate(const QJsonObject& answer);
QString ReportDefaultDocumentType();
// Copies the template's cells, the date and the record's file name into the sheet.
void TitleCells(const ReportTemplate& reportTemplate, const QString& dateOfIssue, const QString& recordPath,
                StudyReportSheet& sheet);
// The picture facts: with a picture, its legend; without one, only the reason.
void ReportPicture(StudyReportSheet& sheet, bool hasPicture, const QStringList& legend,
                   const QString& reason);
