#include "window/workbenches/StudyFamily.h"

#include "commands/Feedback.h"

#include "common/FileNames.h"
#include "common/Figures.h"
#include "common/MaterialsRecord.h"

#include "common/Sidecar.h"
#include "engine/Engine.h"
#include "records/StudyRecord.h"
#include "records/ThermalRecord.h"
#include "records/StudySentences.h"
#include "studies/StudyPanel.h"
#include "studies/StudyResultFigures.h"
#include "studies/StudySolvedGlyphs.h"
#include "studies/StudyStepsView.h"
#include "studies/ThermalPanel.h"
#include "records/StudyReportContent.h"
#include "records/StudyReportPdf.h"
#include "viewport/ViewportWidget.h"
#include "window/Workspaces.h"
#include "window/workbenches/StudyContext.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

// The PDF report of the stress or thermal study whose record the window holds: which
// record, the two commands that write it, the picture of the part and the engine's
// drawing template for the title block.

namespace {

constexpr int kStudyReportTemplateMs = 120000;

// What one report run carries from the command to the engine's answer.
struct StudyReportRun {
  QString record;
  QString pdf;
  QImage picture;
  QStringList legend;
  QString pictureNote;
  QString context;
  QString materialSource;
  bool stress = false;
  bool outOfDate = false;
  // Out of date because the part changed shape, not only its set-up.
  bool reshaped = false;
  // The nodal peak the result summary leads with, when this result's field is open.
  bool nodalKnown = false;
  double nodalTopMPa = 0;
};

// A record out of date against the part or set-up open now still reports what it was
// solved on, but says so before any figure is read as the part's, and its trace does not
// call it solved as if the solve answered the set-up open now.
void StudyReportOutOfDate(StudyReportSheet& sheet, bool stress, bool reshaped) {
  for (ReportSection& section : sheet.sections) {
    if (section.title != QLatin1String("Traceability")) continue;
    for (ReportRow& row : section.rows) {
      if (row.label != QLatin1String("Solved") || !row.value.startsWith(QLatin1String("yes"))) continue;
      row.value = (reshaped ? QStringLiteral("yes, on the part before it changed shape")
                            : QStringLiteral("yes, with the set-up before its last change")) +
                  row.value.mid(3).replace(QLatin1String(", not settled"), QLatin1String("; not settled"));
    }
  }
  const ReportRow row{QStringLiteral("Results"),
                      QStringLiteral("Out of date - Solve again: the part or its set-up changed after this solve, so "
                                     "the figures below are of the part as it was solved"),
                      QString()};
  const QString thermalFront = QStringLiteral("Thermal: %1").arg(sheet.name).left(64);
  if (!sheet.sections.isEmpty() && (stress || sheet.sections.first().title == thermalFront)) {
    sheet.sections.first().rows.append(row);
    return;
  }
  ReportSection front;
  front.title = thermalFront;
  front.rows.append(row);
  sheet.sections.prepend(front);
}

// The viewport's legend lines ("key\tvalue") as the report's picture lines.
QStringList StudyReportPictureLines(const QStringList& legend) {
  QStringList lines;
  for (const QString& line : legend) {
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    const QString key = tab < 0 ? line : line.left(tab);
    const QString value = tab < 0 ? QString() : line.mid(tab + 1);
    if (key == QLatin1String("field")) {
      // The result is named in the window's own words, those of the heading in the
      // picture above it.
      lines << QStringLiteral("Result\t%1").arg(value);
    } else if (key == QLatin1String("unit")) {
      if (!value.isEmpty()) lines << QStringLiteral("Unit\t%1").arg(value);
    } else if (key == QLatin1String("max") || key == QLatin1String("min")) {
      lines << QStringLiteral("%1\t%2").arg(key.left(1).toUpper() + key.mid(1), value);
    } else if (key == QLatin1String("mean")) {
      // The legend's mean is of the surface drawn, not the record's over the whole mesh
      // that a thermal report also gives.
      lines << QStringLiteral("Mean over the surface's nodes\t%1").arg(value);
    }
  }
  return lines;
}

// A stress report opens with the study and its setup; the material source the panel
// knows stands in for the record's missing one.
void StudyReportStressFront(StudyReportSheet& sheet, const QString& context, const QString& materialSource) {
  ReportSection front;
  front.title = QStringLiteral("Static Stress: %1").arg(sheet.name).left(64);
  // The study goes by the name it was solved under, the name the person gave it.
  front.rows.append(
      ReportRow{QStringLiteral("Study"), QStringLiteral("%1 (Static Stress)").arg(sheet.name), QString()});
  if (!context.isEmpty()) front.rows.append(ReportRow{QStringLiteral("Setup"), context, QString()});
  sheet.sections.prepend(front);
  // The part's section, which lists the bodies' materials, is now the second.
  const QString first = QStringLiteral(", see section 1");
  if (sheet.material.endsWith(first)) sheet.material = sheet.material.chopped(1) + QLatin1Char('2');
  if (materialSource.isEmpty()) return;
  for (ReportSection& section : sheet.sections) {
    for (ReportRow& row : section.rows) {
      if (row.label.endsWith(QLatin1String("Material source")) &&
          row.value.startsWith(QLatin1String("not in the record")))
        row.value = materialSource;
    }
  }
}

// A thermal report opens with the study and its set-up as the stress report does: what
// is held, what heat goes in and the material, in the person's units.
void StudyReportThermalFront(StudyReportSheet& sheet, const QString& context) {
  ReportSection front;
  front.title = QStringLiteral("Thermal: %1").arg(sheet.name).left(64);
  front.rows.append(ReportRow{QStringLiteral("Study"), QStringLiteral("%1 (Thermal)").arg(sheet.name), QString()});
  if (!context.isEmpty()) front.rows.append(ReportRow{QStringLiteral("Setup"), context, QString()});
  sheet.sections.prepend(front);
  const QString first = QStringLiteral(", see section 1");
  if (sheet.material.endsWith(first)) sheet.material = sheet.material.chopped(1) + QLatin1Char('2');
}

// A thermal record that names no material is reported with the material of the spec
// it was solved from, "<name>.thermalstudy.json" beside it, and says where that came
// from; a spec that is not there or does not read leaves the record's own words.
void StudyReportThermalMaterial(StudyReportSheet& sheet, const QString& recordPath) {
  ReportSection* part = nullptr;
  qsizetype at = -1;
  for (ReportSection& section : sheet.sections) {
    for (qsizetype i = 0; i < section.rows.size(); ++i) {
      if (section.rows[i].label != QLatin1String("Material") ||
          !section.rows[i].value.startsWith(QLatin1String("not in the record")))
        continue;
      part = &section;
      at = i;
    }
  }
  if (!part) return;
  QString base = QFileInfo(recordPath).fileName();
  base.chop(int(qstrlen(".cadthermal.json")));
  const QFileInfo specFile(QFileInfo(recordPath).dir().filePath(base + QStringLiteral(".thermalstudy.json")));
  // A spec is a small file; anything else is not read.
  if (!specFile.isFile() || specFile.size() > 16 * 1024 * 1024) return;
  QFile file(specFile.filePath());
  if (!file.open(QIODevice::ReadOnly)) return;
  const QJsonObject spec = QJsonDocument::fromJson(file.readAll()).object();
  const QString source =
      QStringLiteral("the study's spec, %1; the record names no material").arg(specFile.fileName());
  QList<ReportRow> rows;
  const QJsonObject material = spec.value(QLatin1String("material")).toObject();
  const QJsonArray bodies = spec.value(QLatin1String("materials")).toArray();
  if (!material.isEmpty()) {
    const QString card = material.value(QLatin1String("name")).toString();
    const double conductivity = material.value(QLatin1String("conductivityWmK")).toDouble();
    if (!card.isEmpty()) {
      sheet.material = MaterialCardShown(card);
      rows << ReportRow{QStringLiteral("Material"), sheet.material, QStringLiteral("material.name")};
    } else if (conductivity > 0) {
      sheet.material = QStringLiteral("typed");
      rows << ReportRow{QStringLiteral("Material"), QStringLiteral("typed in the spec, no card"),
                        QStringLiteral("material")}
           << ReportRow{QStringLiteral("Conductivity"),
                        FigureTyped(conductivity, QStringLiteral("W/m/K")),
                        QStringLiteral("material.conductivityWmK")};
    }
  } else {
    for (qsizetype i = 0; i < bodies.size(); ++i) {
      const QString card =
          bodies.at(i).toObject().value(QLatin1String("material")).toObject().value(QLatin1String("name")).toString();
      if (card.isEmpty()) continue;
      rows << ReportRow{QStringLiteral("Body %1 Material").arg(i + 1), MaterialCardShown(card),
                        QStringLiteral("materials[%1].material.name").arg(i)};
    }
    if (!rows.isEmpty())
      sheet.material = rows.size() == 1 ? rows.first().value
                                        : QStringLiteral("%1 bodies, see section 1").arg(rows.size());
  }
  if (rows.isEmpty()) return;
  rows << ReportRow{QStringLiteral("Material source"), source, QString()};
  part->rows.removeAt(at);
  for (qsizetype i = 0; i < rows.size(); ++i) part->rows.insert(at + i, rows[i]);
}

}  // namespace

QString StudyFamily::StudyReportRecord(QString& reason) const {
  reason.clear();
  const QString space = Workspace();
  const int kind = space == QLatin1String("Strength")  ? 0
                   : space == QLatin1String("Thermal") ? 1
                                                       : studyRecordOpenedLast;
  if (kind < 0) {
    reason = QStringLiteral("No results. Solve a study or open a result file.");
    return QString();
  }
  const QString& path = kind == 0 ? stressRecordPath : thermalRecordPath;
  if (path.isEmpty()) {
    reason = kind == 0 ? QStringLiteral("No stress results. Solve the study or open a result file.")
                       : QStringLiteral("No heat results. Solve the study or open a result file.");
    return QString();
  }
  if (!QFileInfo::exists(path)) {
    reason = QStringLiteral("%1 is not on disk now, so there is no record to report.")
                 .arg(QFileInfo(path).fileName());
    return QString();
  }
  return path;
}

void StudyFamily::NoteStudyReport() {
  QString reason;
  StudyReportRecord(reason);
  for (QAction* action : {studyReportAction, studyReportPdfAction}) {
    if (!action) continue;
    action->setEnabled(reason.isEmpty());
    action->setStatusTip(reason);
    action->setToolTip(reason);
  }
}

void StudyFamily::WriteStudyReport(const QString& path) {
  const QString act = QStringLiteral("Writing the study report");
  QString reason;
  StudyReportRun run;
  run.record = StudyReportRecord(reason);
  if (run.record.isEmpty()) {
    window.SayRefused(act, reason);
    return;
  }
  run.pdf = path;
  run.stress = run.record.endsWith(QLatin1String(".cadstress.json"));
  const QString word = run.stress ? QStringLiteral("Strength") : QStringLiteral("Thermal");
  ViewportWidget* viewport = window.Viewport();
  const FieldRecord& field = window.ShownField();
  // Each note gives the reason that holds: a result of the part before it changed shape
  // is drawn on no workspace, so that comes first; another result drawn last sends the
  // person to this one's workspace, unless the report is made there, where this result
  // has no field open.
  const bool onItsWorkspace = Workspace() == word;
  const bool ours = shownStudyKind == word;
  StudyPanel* stressPanel = studyPanel.Made();
  ThermalPanel* heatPanel = thermalPanel.Made();
  const StudyStepsView* steps = run.stress ? (stressPanel ? stressPanel->StepsView() : nullptr)
                                           : (heatPanel ? heatPanel->StepsView() : nullptr);
  run.outOfDate = steps && steps->OutOfDate();
  run.reshaped = run.outOfDate && ResultOfAnotherShape(word);
  // The set-up the record studied, whatever the panel holds now; a record that does not
  // read is refused by the report itself below.
  StudyRecord reported;
  ThermalRecord heatReported;
  bool readable = false;
  {
    QJsonObject object;
    QString unread;
    readable = Sidecar::OpenObject(run.record, object, unread) &&
               (run.stress ? ReadStudyRecord(object, reported, unread)
                           : ReadCadThermalRecord(object, heatReported, unread));
  }
  if (!viewport) {
    run.pictureNote = QStringLiteral("there is no viewport in this window");
  } else if (run.reshaped) {
    run.pictureNote = QStringLiteral("the result was solved on the part before it changed shape, so it is not drawn "
                                     "on the part as it is");
  } else if (!ours && !onItsWorkspace) {
    run.pictureNote =
        QStringLiteral("the part on screen does not show this %1 result; it is drawn on the %2 workspace")
            .arg(run.stress ? QStringLiteral("stress") : QStringLiteral("heat"),
                 Workspaces::ShownName(word));
  } else if (!ours || !field.read) {
    run.pictureNote =
        !ours || fieldReason.isEmpty()
            ? QStringLiteral("the record's field file is not open, so nothing is drawn on the part")
            : fieldReason;
  } else if (viewport->FieldLegendSaid().isEmpty()) {
    run.pictureNote = QStringLiteral("no result is drawn on the part now; choose one under Results");
  } else {
    // The colours of a result out of date are of the set-up it was solved with: drawn
    // beside the supports and loads being set now, a 1500 N arrow stood over the colours
    // of 1000 N. The picture carries the ones the record says it took, and the view gets
    // the set-up being made back at once.
    const QList<StudyGlyph> making = viewport->StudyGlyphsDrawn();
    const bool solvedMarks = run.outOfDate && readable && !making.isEmpty();
    if (solvedMarks)
      viewport->SetStudyGlyphs(run.stress ? StudySolvedGlyphs(reported, window.Subshapes())
                                          : ThermalSolvedGlyphs(heatReported, window.Subshapes()));
    // Drawn at the shape of the page's widest figure, full width and its tallest: the
    // view as the docks leave it may be a strip the part is tiny in.
    run.picture = viewport->GrabWithoutSelectionShaped(QSize(172, 92));
    if (solvedMarks) viewport->SetStudyGlyphs(making);
    run.legend = viewport->FieldLegendSaid();
    if (run.picture.isNull()) run.pictureNote = QStringLiteral("the viewport's frame could not be read back");
  }
  // The figure the result summary leads with is read where the summary reads it: the
  // last nodal von Mises column of no load case in this result's own field.
  if (run.stress && ours && field.read) {
    const int column = LastFieldColumnNamed(field, QStringLiteral("vonMisesMPa"), true);
    if (column >= 0) {
      run.nodalKnown = true;
      run.nodalTopMPa = field.columns.at(column).max;
    }
  }
  window.SayEngine(QStringLiteral("Writing report..."), false);
  if (readable && !run.stress) run.context = ThermalContextSaid(heatReported);
  if (readable && run.stress) {
    run.context = StudyContextSaid(reported);
    // The panel knows where its material came from only when it holds this record's material.
    const QString material =
        reported.material.name.isEmpty() && !reported.materials.isEmpty() ? reported.materials.first().material.name
                                                                          : reported.material.name;
    const auto* source = studyPanel ? studyPanel->findChild<QLabel*>(QStringLiteral("StudyMaterialSource")) : nullptr;
    if (source && !material.isEmpty() && studyPanel->MaterialChosenName() == material)
      run.materialSource = source->toolTip();
  }
  Engine::RunJsonAsync(
      this, {QStringLiteral("cad"), QStringLiteral("sheet"), QStringLiteral("--template")},
      [this, run, act](const EngineReply& reply) {
        ReportTemplate reportTemplate;
        QString templateNote;
        if (reply.ran && reply.exitCode == 0 && reply.json.isObject())
          reportTemplate = ReadReportTemplate(reply.json.object());
        else
          templateNote = reply.sentence();
        StudyReportSheet sheet;
        QString why;
        if (!StudyReportFromFile(run.record, reportTemplate, QDate::currentDate().toString(Qt::ISODate),
                                 sheet, why)) {
          window.SayRefused(act, why);
          return;
        }
        if (run.stress && run.nodalKnown) ReportNodalPeak(sheet, run.nodalTopMPa);
        if (run.stress)
          StudyReportStressFront(sheet, run.context, run.materialSource);
        else
          StudyReportThermalMaterial(sheet, run.record);
        if (!run.stress) StudyReportThermalFront(sheet, run.context);
        if (run.outOfDate) StudyReportOutOfDate(sheet, run.stress, run.reshaped);
        ReportPicture(sheet, !run.picture.isNull(), StudyReportPictureLines(run.legend), run.pictureNote);
        int pages = 0;
        if (!WriteStudyReportPdf(sheet, run.picture, run.pdf, pages, why)) {
          window.SayRefused(act, why);
          return;
        }
        lastReportPath = run.pdf;
        lastReportLines = StudyReportLines(sheet);
        reportWritten = true;
        QString said = QStringLiteral("Report saved: %1, %2 page%3")
                           .arg(QFileInfo(run.pdf).fileName(), QString::number(pages),
                                pages == 1 ? QString() : QStringLiteral("s"));
        // A report of a result out of date is of the solve before the change: the line
        // says so as its first page does, or the figures read as the set-up on screen.
        if (run.outOfDate)
          said += run.reshaped ? QStringLiteral(", of the part before it changed shape")
                               : QStringLiteral(", of the solve before the set-up's last change");
        if (!templateNote.isEmpty())
          said += QStringLiteral("; drawing template not read: %1").arg(templateNote);
        bool viewed = true;
        if (!window.NobodyHere()) viewed = window.ViewFile(run.pdf);
        // When no viewer shows the report, one sentence says so with the folder last, where
        // a cut of the status line takes least; the file's name and its folder are the whole
        // path, and Messages keeps the same sentence.
        const QFileInfo pdf(run.pdf);
        const QString folder = FolderForPerson(pdf.absolutePath());
        if (!viewed) said += QStringLiteral("; no PDF viewer opened it; it is in %1").arg(folder);
        window.NameOnInfoLine(said, {folder, pdf.fileName()});
        // The report is saved either way: a template not read, or figures of a set-up
        // no longer on screen, is a warning.
        const bool warning = !templateNote.isEmpty() || run.outOfDate;
        window.SayEngine(said, warning);
        // Where the report went stays in Messages after the line has moved on.
        if (!viewed && !warning)
          Feedback::For(&window.Host())->Note(Feedback::Info, window.LastMessage(), window.LastMessage(),
                                              {folder, pdf.fileName()});
      },
      kStudyReportTemplateMs);
}
