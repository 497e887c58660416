#include "commands/SubjectFacts.h"

namespace {

bool StudySpace(const QString& workspace) {
  return workspace == QLatin1String("Strength") || workspace == QLatin1String("Thermal");
}

}  // namespace

Subject ResolveSubject(const SubjectFacts& facts) {
  Subject subject;
  subject.space = facts.workspace == QLatin1String("Assist") ? QStringLiteral("Model") : facts.workspace;
  if (facts.sketchOpen) {
    if (facts.sketchEntitiesPicked > 0) {
      subject.kind = SubjectKind::SketchEntities;
      subject.count = facts.sketchEntitiesPicked;
    } else {
      subject.kind = SubjectKind::SketchOpen;
    }
    subject.name = facts.sketchName;
    return subject;
  }
  if (facts.scanOpen) {
    subject.kind = SubjectKind::Scan;
    subject.name = facts.scanName;
    return subject;
  }
  if (facts.stressRunning || facts.thermalRunning) {
    subject.kind = SubjectKind::StudyRunning;
    subject.detail = facts.stressRunning ? QStringLiteral("Strength") : QStringLiteral("Thermal");
    return subject;
  }
  if (facts.resultShown && !facts.pickedSinceResult) {
    subject.kind = SubjectKind::StudyResult;
    subject.detail = facts.resultKind;
    subject.name = facts.resultText;
    return subject;
  }
  if (facts.pickedFace >= 1) {
    subject.kind = SubjectKind::Face;
    subject.name = facts.partName;
    subject.detail = facts.faceToken;
    subject.count = facts.pickedFace;
    return subject;
  }
  if (facts.pickedEdge >= 1) {
    subject.kind = SubjectKind::Edge;
    subject.name = facts.partName;
    subject.detail = facts.edgeToken;
    subject.count = facts.pickedEdge;
    return subject;
  }
  if (facts.partsInView > 0 || !facts.specNode.isEmpty()) {
    subject.kind = StudySpace(facts.workspace) ? SubjectKind::StudySetup : SubjectKind::Part;
    subject.name = facts.partName;
    subject.detail = facts.specNode;
    subject.count = facts.partsInView;
    return subject;
  }
  return subject;
}
