// A stress record on the stress results sheet, from its summary and diagnostics
// through the answer, the analyses, the mesh, the materials, the load cases and the
// convergence series to the details of the record.

#include "records/StudySentences.h"
#include "sheets/SheetRows.h"
#include "studies/StudyResultFigures.h"
#include "studies/StudySheet.h"

#include <QFileInfo>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The widest the names' column grows to fit its names: past it the figures beside them
// lose more than a wrapped name does.
constexpr int kStudyNameColumnMost = 280;
}  // namespace

void StudySheet::Show(const StudyRecord& record, const StudyConverge& series, bool haveSeries,
                      const QString& whyNoSeries, const FieldRecord& field, const QString& whyNoField) {
  Clear();
  showing = true;
  staleMark->setVisible(stale);
  SummaryRows(record, series, haveSeries, field);
  QStringList unsettled;
  const bool matched = DiagnosticsRows(record, series, haveSeries, unsettled);

  bodyLayout->addSpacing(12);
  Line(bodyLayout, QStringLiteral("Answer"), SheetRows::kWhite, true);
  // A solve that did not stand has no figure to give as an answer.
  if (!record.solved) {
    Row(QStringLiteral("Not solved"), QStringLiteral("no answer: the solve did not stand"), SheetRows::kRed);
  } else {
    AnswerRows(record);
    ModalRows(record);
    HarmonicRows(record);
    BucklingRows(record);
    ContactRows(record);
    FatigueRows(record);
    VesselRows(record);
    PlasticRows(record);
  }

  bodyLayout->addSpacing(12);
  Line(bodyLayout, QStringLiteral("Mesh"), SheetRows::kWhite, true);
  MeshRows(record, field, whyNoField);
  bodyLayout->addSpacing(12);
  MaterialRows(record);
  bodyLayout->addSpacing(12);
  if (record.cases.size() > 1) CaseRows(record);

  if (haveSeries) {
    ShowSeries(series, matched);
  } else if (record.hasConvergence) {
    ReasonedRow(QStringLiteral("StudySeriesMissing"), QStringLiteral("Convergence"),
                QStringLiteral("Not available: %1").arg(whyNoSeries),
                QStringLiteral("Convergence results could not be read."), SheetRows::kRed);
    bodyLayout->addSpacing(12);
  }
  DetailsRows(record, unsettled);
  bodyLayout->addStretch(1);
  // "Peak Von Mises Stress (Element)" cut into two lines read as two rows.
  SheetRows::FitNameColumn(body, kStudyNameColumnMost);
  // A record just shown is read from its summary, wherever the last one was left.
  ShowFromTop();
}

void StudySheet::SummaryRows(const StudyRecord& record, const StudyConverge& series, bool haveSeries,
                             const FieldRecord& field) {
  // The colours are the last nodal von Mises column of no load case, as the result
  // panel pins it.
  const int nodalTop = field.read ? LastFieldColumnNamed(field, QStringLiteral("vonMisesMPa"), true) : -1;
  const bool singular = record.hasConvergence && record.convergence.singular;
  Line(bodyLayout, QStringLiteral("Summary"), SheetRows::kWhite, true);
  const bool pushed =
      record.hasLoad || record.hasBodyLoads || record.load.hasPressure || record.load.hasCoupling;
  if (!record.solved) {
    // In place of figures that are no answer, the record's own words on why.
    ReasonedRow(QStringLiteral("StudySummaryNotSolved"), QStringLiteral("Not solved"),
                record.mismatches.isEmpty() ? QStringLiteral("the record says its solve did not stand")
                                            : record.mismatches.join(QLatin1Char(' ')),
                QStringLiteral("None of this record's figures is an answer: the solve did not stand."),
                SheetRows::kRed);
  } else if (pushed) {
    // The result panel's headline is the nodal peak the colours show: where the field gives
    // it, it leads here too, with the same digits and the same name, and the element peak
    // after it says which it is.
    if (nodalTop >= 0)
      ReasonedRow(QStringLiteral("StudySummaryNodalPeak"), QStringLiteral("Max Von Mises Stress (Nodal)"),
                  FigureRounded(field.columns.at(nodalTop).max, QStringLiteral("MPa"), 4),
                  QStringLiteral("Highest von Mises stress carried to the nodes, as the colours and the result "
                                 "panel show it."),
                  SheetRows::kWhite);
    ReasonedRow(
        QStringLiteral("StudySummaryPeak"), QStringLiteral("Peak Von Mises Stress (Element)"),
        // Written as the Result Summary beside the dock writes it (100.0 MPa, 14,500 psi).
        QStringLiteral("%1%2%3").arg(FigureRounded(record.stress.vonMisesMaxMPa, QStringLiteral("MPa"), 4),
                                     record.hasEnvelope ? QStringLiteral(", worst load case") : QString(),
                                     singular ? QStringLiteral(", singular: not converged") : QString()),
        StudyPeakReason(nodalTop >= 0, nodalTop >= 0 ? field.columns.at(nodalTop).max : 0.0,
                        record.stress.vonMisesMaxMPa),
        singular ? SheetRows::kRed : SheetRows::kWhite);
    if (record.stress.hasFactorOfSafety) {
      const double factor = record.stress.factorOfSafety;
      // The field of the same name below is taken node by node off the nodal average, so
      // its smallest value differs from this one: the row says which of the two it is.
      ReasonedRow(QStringLiteral("StudySummaryFactorOfSafety"), QStringLiteral("Factor of Safety (Element)"),
                  StudyFactorSaid(factor),
                  QStringLiteral("Yield strength over the element peak stress on this mesh, not the nodal average "
                                 "shown on the legend."),
                  factor < 1 ? SheetRows::kMuted : SheetRows::kPlain);
    } else {
      Row(QStringLiteral("Factor of Safety (Element)"), QStringLiteral("None"), SheetRows::kPlain);
    }
    // Written as the result panel writes it, so that the one nodal figure reads the same
    // wherever it stands.
    if (record.displacement.hasPeak)
      ReasonedRow(
          QStringLiteral("StudySummaryDisplacement"), QStringLiteral("Max Displacement"),
          FigurePlain(record.displacement.peakMagnitudeMm, QStringLiteral("mm"), 4),
          QStringLiteral("Largest displacement over every node of the mesh. The displacement field below "
                         "holds the surface's corner nodes only, so its max may read a little lower."),
          SheetRows::kPlain);
  } else {
    Row(QStringLiteral("peak stress"), QStringLiteral("none: nothing pushes this part"), SheetRows::kPlain);
  }
  // The first frequency after the rigid-body modes; a count below none counts as none.
  const int rigid = std::max(record.modal.rigidModes, 0);
  if (record.solved && record.hasModal && rigid < record.modal.frequenciesHz.size())
    Row(QStringLiteral("Lowest Mode"), In(record.modal.frequenciesHz[rigid], "Hz"), SheetRows::kPlain);
  Row(QStringLiteral("Load Case"), StudyLoadCaseSaid(record), SheetRows::kPlain);
  Row(QStringLiteral("Model"), StudyModelSaid(record), SheetRows::kPlain);

  const QString limits = StudyLimitsSaid(record);
  // The notes are counted as the Diagnostics rows below count them, the solver's apart
  // from Kesk's: a bare count over a "Solver Notes  None" row reads as two accounts.
  const int solverNotes = int(EngineCaveats(record, series, haveSeries).size());
  const int keskNotes = int(WindowQualifications(record).size());
  QStringList counted;
  if (solverNotes > 0)
    counted << Plural(solverNotes, QStringLiteral("solver note"), QStringLiteral("solver notes"));
  if (keskNotes > 0) counted << Plural(keskNotes, QStringLiteral("Kesk note"), QStringLiteral("Kesk notes"));
  const QString value =
      counted.isEmpty() ? limits : QStringLiteral("%1; %2 below").arg(limits, counted.join(QStringLiteral(" and ")));
  if (record.hasConvergence) {
    ReasonedRow(QStringLiteral("StudySummaryLimits"), QStringLiteral("Limits"), value,
                QStringLiteral("Results are valid for this mesh. Notes below list further limits."),
                singular ? SheetRows::kMuted : SheetRows::kPlain);
  } else {
    ReasonedRow(
        QStringLiteral("StudySummaryLimits"), QStringLiteral("Limits"), value,
        QStringLiteral("This is one mesh's answer. Check Convergence on the study panel solves finer meshes "
                       "and says whether the peak settles."),
        SheetRows::kMuted);
  }
  if (haveSeries) {
    const QString converged = StudyConvergedSaid(series);
    if (!converged.isEmpty())
      Row(QStringLiteral("Convergence"), converged,
          converged.startsWith(QLatin1String("converged")) ? SheetRows::kPlain : SheetRows::kMuted);
  }
}

bool StudySheet::DiagnosticsRows(const StudyRecord& record, const StudyConverge& series, bool haveSeries,
                                 QStringList& unsettled) {
  bodyLayout->addSpacing(12);
  Line(bodyLayout, QStringLiteral("Diagnostics"), SheetRows::kWhite, true);
  const QStringList caveats = EngineCaveats(record, series, haveSeries);
  const qsizetype k = caveats.size();
  const QStringList qualifications = WindowQualifications(record);

  // The series' own notes stand last among the caveats; when each of them belongs to
  // a row of the convergence section, they are shown there instead.
  bool matched = false;
  int r = 1;
  QString why;
  unsettled.clear();
  qsizetype shown = k;
  if (haveSeries) {
    const qsizetype m = series.mismatches.size();
    r = SeriesCaveatsAgainstRows(series, unsettled, why);
    if (r == 0) {
      matched = true;
      if (m >= 1 && m <= k) shown = k - m;
    }
  }

  if (k > 0) {
    const qsizetype m = series.mismatches.size();
    ReasonedRow(QStringLiteral("StudyEngineCaveats"), QStringLiteral("Solver Notes"),
                QStringLiteral("%1, %2%3")
                    .arg(Plural(int(k), QStringLiteral("mismatch"), QStringLiteral("mismatches")),
                         haveSeries ? QStringLiteral("from study and convergence results")
                                    : QStringLiteral("from study results"),
                         matched ? QStringLiteral("; %1 convergence notes below").arg(QString::number(m))
                                 : QString()),
                matched          ? QStringLiteral("Every convergence note is listed below.")
                : !why.isEmpty() ? why
                                 : QStringLiteral("Solver notes, in solver order."),
                SheetRows::kMuted);
  } else {
    // Said as whose notes there are none of: "None, in study results" stood over the
    // window's own note in the dock called Results, and read as a second count of them.
    ReasonedRow(QStringLiteral("StudyEngineCaveats"), QStringLiteral("Solver Notes"),
                haveSeries ? QStringLiteral("None from the solver or the convergence series")
                           : QStringLiteral("None from the solver"),
                QStringLiteral("Mesh, solve and equilibrium checks passed. Convergence is not implied."),
                SheetRows::kPlain);
  }
  if (r == 2)
    Row(QString(),
        QStringLiteral("Some convergence notes could not be matched: %1. All are listed below.").arg(why),
        SheetRows::kRed);

  notes = NotesOf(record, series, haveSeries);
  for (qsizetype i = 0; i < shown; ++i)
    ReasonedRow(QStringLiteral("StudyEngineCaveat%1").arg(i + 1), QString(), caveats[i],
                QStringLiteral("Solver message"), SheetRows::kMuted);
  bodyLayout->addSpacing(10);

  if (qualifications.isEmpty()) {
    Row(QStringLiteral("Kesk Notes"), QStringLiteral("None"), SheetRows::kPlain);
  } else {
    Row(QStringLiteral("Kesk Notes"), QString::number(qualifications.size()), SheetRows::kMuted);
  }
  const int width = SheetRows::QualificationValueWidth(body, qualifications);
  for (int j = 0; j < qualifications.size(); ++j) {
    const SheetRows::Qualification q = SheetRows::ReadQualification(qualifications[j]);
    // The record member a note is about is a key ("convergence" after "convergence"):
    // the row says the note in words, its explanation, and the member stays in its reason.
    // Its topic is a row's name, with a capital as every other row's name has.
    SheetRows::Qualification inWords = q;
    if (!inWords.topic.isEmpty()) inWords.topic[0] = inWords.topic[0].toUpper();
    inWords.fields = q.explanation;
    QLabel* row = SheetRows::QualificationRow(body, bodyLayout, said, inWords, width);
    SheetRows::MarkReasoned(row, info, QStringLiteral("StudyWindowCaveat%1").arg(j + 1),
                            SheetRows::QualificationWhy(q));
  }
  return matched;
}

void StudySheet::DetailsRows(const StudyRecord& record, const QStringList& unsettled) {
  Line(bodyLayout, QStringLiteral("Details"), SheetRows::kWhite, true);
  Row(QStringLiteral("Study"),
      QStringLiteral("%1, structural study of %2")
          .arg(record.name, QFileInfo(record.of.path).completeBaseName()),
      SheetRows::kWhite);
  Row(QStringLiteral("Solver"), record.engine, SheetRows::kPale);
  // The tools the engine ran, named as the report names them.
  QStringList tools;
  if (!record.ranOn.ccx.isEmpty()) tools << QStringLiteral("CalculiX %1").arg(record.ranOn.ccx);
  if (!record.ranOn.gmsh.isEmpty()) tools << QStringLiteral("gmsh %1").arg(record.ranOn.gmsh);
  if (!tools.isEmpty()) Row(QStringLiteral("Tools"), tools.join(QStringLiteral(", ")), SheetRows::kPale);
  // Whether the solve stood, and when where the record says so: a record without its
  // time was still solved, and "not in the record" under "Solved" read as no solve.
  Row(QStringLiteral("Solved"),
      !record.solved                ? QStringLiteral("no")
      : record.recordedAt.isEmpty() ? QStringLiteral("yes")
                                    : record.recordedAt,
      SheetRows::kMuted);
  QStringList unshown = record.unreadMembers + record.unreadInnerMembers;
  std::sort(unshown.begin(), unshown.end());
  if (!unshown.isEmpty()) {
    ReasonedRow(QStringLiteral("StudyUnshown"), QStringLiteral("Not Shown"),
                unshown.join(QStringLiteral(", ")),
                QStringLiteral("Result fields without a row on this page."), SheetRows::kPale);
  }
  // With every field shown the page names nothing: "Not Shown: None" read as a result.
  bodyLayout->addSpacing(12);
  if (!record.askedFor.isEmpty()) {
    Row(QStringLiteral("Requested"), QString::number(record.askedFor.size()), SheetRows::kPale);
    for (const QString& sentence : record.askedFor)
      Row(QString(), sentence, SheetRows::kMuted)->setProperty("engineWords", true);
  }
  QStringList missing;
  for (const QString& name : unsettled)
    if (!rowNames.contains(name)) missing << name;
  if (!missing.isEmpty())
    Row(QString(),
        QStringLiteral("Notes on %1 are not shown here. See %2.")
            .arg(missing.join(QStringLiteral(", ")), record.convergence.record),
        SheetRows::kRed);
}
