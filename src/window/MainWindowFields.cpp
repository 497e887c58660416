/*
 * Keeps one study field in the window at a time. ReadFieldBeside replaces the stored record, its
 * paths and its failure reason, then tries to draw column 0. The two pick methods switch the drawn
 * column from that stored record without reading the sidecar again, and hand back the stored
 * reason if the read had failed. ForgetTheResult empties the same members and closes the study and
 * thermal sheets, which are pages of one shared dock.
 */
#include "window/MainWindow.h"

#include "window/SlmHubFamily.h"

#include "common/Sidecar.h"
#include "studies/RecordDock.h"
#include "studies/ResultPanel.h"
#include "sheets/ThermalSheet.h"
#include "studies/StudySheet.h"
#include "viewport/ViewportWidget.h"

#include <QDir>
#include <QFileInfo>

// The field sidecar beside the study record shown last: read into the window, drawn on
// the part column by column, and forgotten with the result.

namespace {

// The mesh file of a part: its complete base name with ".stl" in its folder, kept only
// when a regular file sits there.
QString FieldsPartMeshBeside(const QString& folder, const QString& partPath) {
  if (partPath.isEmpty()) return QString();
  // A relative partPath is resolved against folder and an absolute one is used as it stands. Just
  // the last suffix is dropped, so "plate.v2.step" leads to "plate.v2.stl".
  const QFileInfo part(QDir(folder).filePath(partPath));
  const QFileInfo mesh(part.dir().filePath(part.completeBaseName() + QStringLiteral(".stl")));
  return mesh.isFile() ? mesh.absoluteFilePath() : QString();
}

}  // namespace

void MainWindow::ReadFieldBeside(const QString& folder, const QString& partPath, bool hasField,
                                 const QString& fieldFile) {
  fieldPickMark = PickMarkNow();
  // Everything of the previous field goes before hasField is tested, so a record without a field
  // leaves nothing old behind.
  fieldRecord = FieldRecord();
  fieldReason.clear();
  fieldMeshPath.clear();
  fieldPath.clear();
  if (viewport) viewport->HideField();
  fieldColumnShown = -1;
  const bool live = session && session->alive;
  // The spec's bytes at the time of reading; empty without a live session or a spec.
  fieldSpecStamp = live && !partSpec.isEmpty() ? SpecBytes(partSpec) : QByteArray();
  if (!hasField) {
    NoteResultStrip();
    return;
  }
  // The record names its own sidecar: only a regular file inside the record's folder is
  // read, so a name that leads elsewhere reads nothing and says why.
  QString sidecar;
  QString why;
  if (!Sidecar::Inside(folder, fieldFile, sidecar, why)) {
    fieldReason = why;
  } else {
    fieldPath = QFileInfo(sidecar).absoluteFilePath();
    if (!ReadFieldRecordFile(sidecar, fieldRecord, why)) fieldReason = why;
  }
  fieldMeshPath = FieldsPartMeshBeside(folder, partPath);
  if (fieldRecord.read && !fieldRecord.columns.isEmpty() && viewport) {
    QString refused;
    // A refusal leaves fieldColumnShown at -1 but keeps the record, so a later pick can still try
    // a column.
    if (viewport->ShowField(fieldRecord, 0, refused)) {
      fieldColumnShown = 0;
    } else {
      SayEngine(refused, true);
    }
    // The mesh is opened just when the viewport has no part, so a part already there is not
    // replaced.
    if (viewport->Parts().empty() && !fieldMeshPath.isEmpty() && !viewport->OpenPart(fieldMeshPath, refused))
      SayEngine(refused, true);
  }
  NoteResultStrip();
}

bool MainWindow::PickFieldColumn(int column, QString& reason) {
  if (!viewport) {
    reason = QStringLiteral("viewport  none");
    return false;
  }
  if (!fieldRecord.read) {
    reason = fieldReason.isEmpty() ? QStringLiteral("field  -") : fieldReason;
    return false;
  }
  if (viewport->Parts().empty() && !fieldMeshPath.isEmpty()) {
    QString refused;
    if (!viewport->OpenPart(fieldMeshPath, refused)) SayEngine(refused, true);
  }
  // ShowField fills reason on refusal, and fieldColumnShown then still names the column drawn
  // before.
  if (!viewport->ShowField(fieldRecord, column, reason)) return false;
  fieldColumnShown = column;
  ShowViewportPage();
  NoteResultStrip();
  return true;
}

bool MainWindow::PickFieldNamed(const QString& name, QString& reason) {
  const int column = fieldRecord.ColumnNamed(name);
  if (column >= 0) return PickFieldColumn(column, reason);
  QStringList names;
  for (const FieldColumn& each : fieldRecord.columns) names.append(each.name);
  // An unknown name is answered with the names there are: "heat" against columns T and flux gives
  // "field  heat  fields  T, flux".
  reason = QStringLiteral("field  %1  fields  %2")
               .arg(name, names.isEmpty() ? QStringLiteral("-") : names.join(QStringLiteral(", ")));
  return false;
}

void MainWindow::ShowStudySheet(bool show) {
  if (!resultsDock || studySheetPage < 0) return;
  if (show) {
    slmHub().LeaveSlmHub();
    ShowViewportPage();
    resultsDock->ShowPage(studySheetPage);
  } else if (resultsDock->Showing(studySheetPage)) {
    resultsDock->hide();
  }
  NoteSubjectNow();
}

void MainWindow::ShowThermalSheet(bool show) {
  if (!resultsDock || thermalSheetPage < 0) return;
  if (show) {
    slmHub().LeaveSlmHub();
    ShowViewportPage();
    resultsDock->ShowPage(thermalSheetPage);
  } else if (resultsDock->Showing(thermalSheetPage)) {
    resultsDock->hide();
  }
  NoteSubjectNow();
}

void MainWindow::ForgetTheResult(const QString& reason) {
  if (studySheet) studySheet->SayNoRecordYet();
  if (thermalSheet) thermalSheet->SayNoRecordYet();
  fieldRecord = FieldRecord();
  fieldReason.clear();
  fieldMeshPath.clear();
  fieldPath.clear();
  if (!shownStudyKind.isEmpty()) shownStudyKind.clear();
  if (!stressRecordPath.isEmpty()) stressRecordPath.clear();
  if (!thermalRecordPath.isEmpty()) thermalRecordPath.clear();
  NoteStudyReport();
  ShowStudySheet(false);
  ShowThermalSheet(false);
  if (resultPanel) resultPanel->ShowNothing(reason);
  NoteResultStrip();
}
