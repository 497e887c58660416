/*
 * Boils a snapshot of the window's facts down to one subject through a chain of early returns. The
 * order of the tests is the priority, so moving a block changes which subject wins when several
 * facts hold at once. Nothing is remembered between calls.
 */
#include "commands/SubjectFacts.h"

namespace {

bool SubjectFactsStudySpace(const QString& workspace) {
  return workspace == QLatin1String("Strength") || workspace == QLatin1String("Thermal");
}

void SubjectFactsPick(Subject& subject, SubjectKind kind, const QString& token) {
  subject.kind = kind;
  subject.name = token;
  subject.count = 1;
}

}  // namespace

Subject ResolveSubject(const SubjectFacts& facts) {
  Subject subject;
  const bool studySpace = SubjectFactsStudySpace(facts.workspace);
  // A pick made on the result since its field was read, and the result in front of the
  // user: only where the workspace is a study's or there is none.
  const bool pickOnResult = facts.pickedSinceResult && (facts.edge > 0 || facts.face > 0);
  const bool resultInFront =
      facts.resultShown && !pickOnResult && (studySpace || facts.workspace.isEmpty());
  // The name stays empty and the count 0 for a result; the study goes into space.
  auto result = [&subject, &facts] {
    subject.kind = SubjectKind::StudyResult;
    subject.space = facts.resultStudy;
    subject.detail = facts.resultDetail;
    return subject;
  };

  // Stands first, so an open sketch hides even a running study.
  if (facts.sketchOpen) {
    subject.kind = facts.sketchPicked > 0 ? SubjectKind::SketchEntities : SubjectKind::SketchOpen;
    subject.name = facts.sketchName;
    subject.count = facts.sketchPicked;
    return subject;
  }
  if (!facts.planStep.isEmpty()) {
    subject.kind = SubjectKind::PlanStep;
    subject.name = facts.planStep;
    return subject;
  }
  if (facts.strengthRunning || facts.thermalRunning) {
    if (studySpace) {
      subject.kind = SubjectKind::StudyRunning;
      // With both studies running, the workspace decides: in Strength the subject is Strength, in
      // Thermal it is Thermal. With one running, that one is named even from the other's
      // workspace.
      const bool thermal = facts.thermalRunning &&
                           (facts.workspace == QLatin1String("Thermal") || !facts.strengthRunning);
      subject.space = thermal ? QStringLiteral("Thermal") : QStringLiteral("Strength");
      return subject;
    }
    // Study workspaces have returned by now, so this holds only when no workspace is named: there
    // a result outranks a run that is still going.
    if (resultInFront) return result();
    subject.kind = SubjectKind::StudyRunning;
    subject.space = facts.strengthRunning ? QStringLiteral("Strength") : QStringLiteral("Thermal");
    return subject;
  }
  if (resultInFront) return result();
  // Tested before the workspace rules, so a fresh pick on a shown result wins even in a study,
  // assembly or media workspace. An older pick waits for the plain edge and face tests further
  // down.
  if (facts.resultShown && pickOnResult) {
    if (facts.edge > 0)
      SubjectFactsPick(subject, SubjectKind::Edge, facts.edgeToken);
    else
      SubjectFactsPick(subject, SubjectKind::Face, facts.faceToken);
    return subject;
  }
  if (studySpace) {
    subject.kind = SubjectKind::StudySetup;
    subject.space = facts.workspace;
    subject.name = facts.partName;
    return subject;
  }
  if (facts.workspace == QLatin1String("Assemble") || facts.workspace == QLatin1String("Test")) {
    subject.kind = SubjectKind::Assembly;
    subject.name = facts.partName;
    return subject;
  }
  if (facts.workspace == QLatin1String("Media")) {
    subject.kind = SubjectKind::Media;
    return subject;
  }
  if (facts.edge > 0) {
    SubjectFactsPick(subject, SubjectKind::Edge, facts.edgeToken);
    return subject;
  }
  if (facts.face > 0) {
    SubjectFactsPick(subject, SubjectKind::Face, facts.faceToken);
    return subject;
  }
  if (facts.scanShown) {
    subject.kind = SubjectKind::Scan;
    subject.name = facts.scanName;
    return subject;
  }
  if (!facts.bodyAddress.isEmpty()) {
    subject.kind = SubjectKind::Body;
    subject.name = facts.bodyAddress;
    return subject;
  }
  // Without parts the kind stays Nothing, yet the name is still filled in.
  if (facts.partCount > 0) subject.kind = SubjectKind::Part;
  // Nothing to work on, but an empty part may be open: its name tells the refusal apart
  // from one where no part is open at all.
  subject.name = facts.partName;
  return subject;
}
