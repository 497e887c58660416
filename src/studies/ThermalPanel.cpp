#include "studies/ThermalPanel.h"

#include "common/Style.h"
#include "studies/BodyMaterials.h"
#include "records/ConditionCarry.h"

#include <QFileInfo>
#include <QSpinBox>

void ThermalPanel::SetSubject(const QString& partPath, const QString& note) {
  if (!partPath.isEmpty() && !libraryAsked) AskTheMaterialLibrary();
  // The same unchanged file, measured or being measured, is still the subject.
  if (SameSubjectStill(partPath, note, subjectPath, subjectNote, measured || measuring, stamp)) return;
  RememberWhereTheyStood();
  // Conditions remembered on another part have nowhere to go on this one.
  if (!partPath.isEmpty() && partPath != stoodPart) {
    ForgetWhereTheyStood(stood, lost, stoodPart, carryNotes, carriedSentence);
    SayWhatWasCarried();
  }
  stamp = FileStamp(partPath);
  // Faces taken on another part name nothing on this one.
  for (PickedFace& face : picked)
    if (!face.token.isEmpty() && face.part != partPath) face = PickedFace();
  // Between an edit and its rebuild no file holds the part: what it came to, or the run
  // under way, stays shown until the part is back.
  if (!partPath.isEmpty() && partPath != outcomeOf) TradeOutcomeFor(partPath);
  subjectPath = partPath;
  subjectNote = note;
  measured = false;
  solids = 0;
  faceCount = 0;
  bodies->Reset();
  measureWhy.clear();
  measuring = false;
  // A measuring still under way answers for a subject that is gone.
  ++measuredAsk;
  if (partPath.isEmpty()) {
    partLine->setText(note.isEmpty() ? QStringLiteral("No part open") : QStringLiteral("No part: %1").arg(note));
    partLine->setStyleSheet(Style::Ink(QColor(138, 143, 152), false));
  } else {
    partLine->setText(QFileInfo(partPath).completeBaseName());
    partLine->setStyleSheet(Style::Ink(QColor(192, 192, 192), false));
  }
  for (BoundaryRow& boundary : boundaries) {
    const QSignalBlocker quiet(boundary.face);
    boundary.face->clear();
  }
  if (partPath.isEmpty()) {
    measuredLine->setText(QStringLiteral("Nothing selected"));
    NoteTheCost();
    NoteWhatCanBeRun();
    return;
  }
  named->setText(StudyNameOf(QFileInfo(partPath).completeBaseName(), QStringLiteral("thermalstudy")));
  MeasureSubject();
}

void ThermalPanel::Settle(const Settlement& settled) {
  settlement = settled;
  solvedPeakShown.clear();
  emit Settled();
}

QStringList ThermalPanel::UsableMaterials() const {
  QStringList usable;
  // The greyed reading or failure item carries no card name.
  for (int i = 1; i < material->count(); ++i) {
    const QString data = material->itemData(i).toString();
    if (!data.isEmpty()) usable.append(data);
  }
  return usable;
}

bool ThermalPanel::ListingBodies() const { return bodies && bodies->Listing(); }

int ThermalPanel::BodiesListed() const { return bodies ? bodies->RowCount() : 0; }

QStringList ThermalPanel::BodiesSaid() const { return bodies ? bodies->Said() : QStringList(); }

bool ThermalPanel::PickBody(int n, QString& reason) { return bodies && bodies->Pick(n, reason); }

void ThermalPanel::SetGivesUpAfterForTest(int secondsAllowed) {
  givesUpAt->setMinimum(1);
  givesUpAt->setValue(secondsAllowed);
}
