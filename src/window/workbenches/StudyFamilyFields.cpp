#include "window/workbenches/StudyFamily.h"

#include "common/Sidecar.h"
#include "engine/EngineSession.h"
#include "records/ThermalRecord.h"
#include "studies/RecordDock.h"
#include "studies/ResultPanel.h"
#include "studies/StudyBeside.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"
#include "sheets/ThermalSheet.h"
#include "studies/StudySheet.h"
#include "viewport/ViewportWidget.h"
#include "window/Workspaces.h"
#include "window/workbenches/StudyContext.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

// The field sidecar beside the study record shown last: read into the window, drawn on
// the part column by column, and forgotten with the result.

namespace {

// The mesh file of a part: its complete base name with ".stl" in its folder, kept only
// when a regular file sits there.
QString FieldsPartMeshBeside(const QString& folder, const QString& partPath) {
  if (partPath.isEmpty()) return QString();
  const QFileInfo part(QDir(folder).filePath(partPath));
  const QFileInfo mesh(part.dir().filePath(part.completeBaseName() + QStringLiteral(".stl")));
  return mesh.isFile() ? mesh.absoluteFilePath() : QString();
}

// The field draws the part's surface at fewer nodes than the solve had, so its hottest
// vertex can fall short of the record's peak: the temperature column's scale is widened
// to the record's figures, so that the legend and its max say the one peak the panel says.
void FieldsReachTheSolvedTemperature(FieldRecord& field, const ThermalField& solved) {
  for (FieldColumn& column : field.columns) {
    if (column.name != QLatin1String("temperatureC") || column.hasCase) continue;
    if (std::isfinite(solved.peakC) && solved.peakC > column.max) column.max = solved.peakC;
    if (std::isfinite(solved.minC) && solved.minC < column.min) column.min = solved.minC;
  }
}

}  // namespace

void StudyFamily::ReadFieldBeside(const QString& folder, const QString& partPath, bool hasField,
                                 const QString& fieldFile, const ThermalField* solvedTemperature) {
  ViewportWidget* viewport = window.Viewport();
  FieldRecord& fieldRecord = window.ShownField();
  fieldPickMark = window.PickMarkNow();
  fieldRecord = FieldRecord();
  fieldReason.clear();
  fieldMeshPath.clear();
  fieldPath.clear();
  if (viewport) viewport->HideField();
  window.ShownFieldColumn() = -1;
  fieldOffForShape = -1;
  const EngineSession* session = window.Session();
  const bool live = session && session->alive;
  const QJsonObject& partSpec = window.PartSpec();
  fieldSpecStamp = live && !partSpec.isEmpty() ? FieldStampOf(partSpec, shownStudyKind) : QByteArray();
  if (!hasField) {
    window.NoteResultStrip();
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
  if (fieldRecord.read && solvedTemperature) FieldsReachTheSolvedTemperature(fieldRecord, *solvedTemperature);
  if (fieldRecord.read && !fieldRecord.columns.isEmpty() && viewport) {
    QString refused;
    if (viewport->ShowField(fieldRecord, 0, refused)) {
      window.ShownFieldColumn() = 0;
      // An answer that arrives on a workspace showing the part in its own colours (a
      // sample's, read from the Part workspace) is put away there as a field already
      // drawn would be, and comes back with its study's workspace.
      PutAwayOnThePartsOwnWorkspace(0);
    } else {
      window.SayEngine(refused, true);
    }
    if (viewport->Parts().empty() && !fieldMeshPath.isEmpty()) {
      if (!viewport->OpenPart(fieldMeshPath, refused))
        window.SayEngine(refused, true);
      else
        // The part under a saved result is not one a person picked: the view opens a mesh
        // file selected, which would box it in the selection's outline around the field.
        viewport->SelectPart(-1);
    }
  }
  window.NoteResultStrip();
}

bool StudyFamily::PickFieldColumn(int column, QString& reason, bool inFront) {
  ViewportWidget* viewport = window.Viewport();
  const FieldRecord& fieldRecord = window.ShownField();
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
    if (!viewport->OpenPart(fieldMeshPath, refused)) window.SayEngine(refused, true);
  }
  if (const QString leftOff = WhyResultLeftOff(); !leftOff.isEmpty()) {
    reason = leftOff;
    return false;
  }
  if (!viewport->ShowField(fieldRecord, column, reason)) return false;
  window.ShownFieldColumn() = column;
  if (inFront) window.ShowViewportPage();
  window.NoteResultStrip();
  return true;
}

bool StudyFamily::PutAwayOnThePartsOwnWorkspace(int column) {
  ViewportWidget* viewport = window.Viewport();
  // Only a result of a known study can be brought back by its workspace.
  if (!viewport || shownStudyKind.isEmpty() || !Workspaces::ShowsThePartItself(Workspace())) return false;
  viewport->HideField();
  window.PutTheFieldAway(column);
  return true;
}

bool StudyFamily::PickFieldNamed(const QString& name, QString& reason) {
  const FieldRecord& fieldRecord = window.ShownField();
  const int column = fieldRecord.ColumnNamed(name);
  if (column >= 0) return PickFieldColumn(column, reason);
  QStringList names;
  for (const FieldColumn& each : fieldRecord.columns) names.append(each.name);
  reason = QStringLiteral("field  %1  fields  %2")
               .arg(name, names.isEmpty() ? QStringLiteral("-") : names.join(QStringLiteral(", ")));
  return false;
}

void StudyFamily::ShowStudySheet(bool show) {
  RecordDock* resultsDock = window.ResultsDock();
  if (!resultsDock || studySheetPage < 0) return;
  if (show) {
    window.LeaveSlmHub();
    window.ShowViewportPage();
    resultsDock->ShowPage(studySheetPage);
  } else if (resultsDock->Showing(studySheetPage)) {
    resultsDock->hide();
  }
  window.NoteSubjectNow();
}

void StudyFamily::ShowThermalSheet(bool show) {
  RecordDock* resultsDock = window.ResultsDock();
  if (!resultsDock || thermalSheetPage < 0) return;
  if (show) {
    window.LeaveSlmHub();
    window.ShowViewportPage();
    resultsDock->ShowPage(thermalSheetPage);
  } else if (resultsDock->Showing(thermalSheetPage)) {
    resultsDock->hide();
  }
  window.NoteSubjectNow();
}

QByteArray StudyFamily::FieldStampOf(const QJsonObject& spec, const QString& kind) const {
  if (spec.isEmpty()) return QByteArray();
  if (kind != QLatin1String("Strength")) return window.SpecBytes(spec);
  QJsonObject shape = spec;
  shape.remove(QStringLiteral("material"));
  return window.SpecBytes(shape);
}

QString StudyFamily::SavedResultsSaid(const QString& partPath) const {
  if (partPath.isEmpty()) return QString();
  // A panel that studies the part has read back what stood beside it: it says itself
  // what became of that result.
  const StudyPanel* stress = studyPanel.Made();
  const ThermalPanel* heat = thermalPanel.Made();
  const bool stressSaved = (!stress || stress->SubjectPath() != partPath) && SolvedStressBeside(partPath);
  const bool heatSaved = (!heat || heat->SubjectPath() != partPath) && SolvedHeatBeside(partPath);
  if (!stressSaved && !heatSaved) return QString();
  const QString part = QFileInfo(partPath).completeBaseName();
  const QString strength = Workspaces::ShownName(QStringLiteral("Strength"));
  const QString thermal = Workspaces::ShownName(QStringLiteral("Thermal"));
  if (stressSaved && heatSaved)
    return QStringLiteral("No result open here: %1's saved stress and heat results show on the %2 and %3 workspaces.")
        .arg(part, strength, thermal);
  return QStringLiteral("No result open here: %1's saved %2 result shows on the %3 workspace.")
      .arg(part, stressSaved ? QStringLiteral("stress") : QStringLiteral("heat"), stressSaved ? strength : thermal);
}

void StudyFamily::ForgetTheResult(const QString& reason) {
  if (studySheet) studySheet->SayNoRecordYet();
  if (thermalSheet) thermalSheet->SayNoRecordYet();
  stressSheetAgain = nullptr;
  thermalSheetAgain = nullptr;
  stressEarlierMark.clear();
  window.ShownField() = FieldRecord();
  fieldReason.clear();
  fieldMeshPath.clear();
  fieldPath.clear();
  if (!shownStudyKind.isEmpty()) shownStudyKind.clear();
  if (!stressRecordPath.isEmpty()) stressRecordPath.clear();
  if (!thermalRecordPath.isEmpty()) thermalRecordPath.clear();
  if (StudyPanel* panel = studyPanel.Made()) panel->NameTheStudyShown(QString());
  NoteStudyReport();
  ShowStudySheet(false);
  ShowThermalSheet(false);
  if (ResultPanel* resultPanel = window.TheResultPanel()) resultPanel->ShowNothing(reason);
  NoteResultContext();
  window.NoteResultStrip();
}
