#pragma once

// The content of a study report, gathered from one stress or thermal record. Every
// row cites the record member it shows, so that any figure in the report can be
// found in the file that produced it.

#include "records/StudyReportSheet.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// record: the file's top-level object; bytes: the file exactly as read. False when
// the record's strict reader refuses it, with its sentence in error; the sheet is
// then left as it was.
bool StressReportFrom(const QJsonObject& record, const QByteArray& bytes, const QString& path,
                      const ReportTemplate& reportTemplate, const QString& dateOfIssue,
                      StudyReportSheet& sheet, QString& error);
bool ThermalReportFrom(const QJsonObject& record, const QByteArray& bytes, const QString& path,
                       const ReportTemplate& reportTemplate, const QString& dateOfIssue,
                       StudyReportSheet& sheet, QString& error);

// The nodal von Mises peak the window's colours and its result summary lead with, put in
// "Results" just before the record's element peak: the record holds only the element
// figure, so the one a person read off the window would otherwise be nowhere in the
// report. A sheet without an element peak row (nothing pushes the part) is left as it is.
void ReportNodalPeak(StudyReportSheet& sheet, double topMPa);

// Opens the record file and chooses the builder by its suffix (thermal first, both
// compared case-sensitively). On false the sheet is as it was before the call.
bool StudyReportFromFile(const QString& path, const ReportTemplate& reportTemplate,
                         const QString& dateOfIssue, StudyReportSheet& sheet, QString& error);
