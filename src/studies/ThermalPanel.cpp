#include "studies/ThermalPanel.h"

#include "common/Style.h"
#include "studies/BodyMaterials.h"
#include "studies/MovedPaths.h"
#include "records/ConditionCarry.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QSpinBox>

void ThermalPanel::LeaveThePartBehind() {
  leavingPart = true;
  if (!outcomeOf.isEmpty()) TradeOutcomeFor(QString());
  if (!materialOf.isEmpty()) TradeMaterialFor(QString());
  if (!loadOf.isEmpty()) TradeLoadFor(QString());
  if (named) named->setText(QStringLiteral("thermalstudy"));
  leavingPart = false;
}

void ThermalPanel::SetSubject(const QString& partPath, const QString& note, bool noteIsWhy) {
  subjectNoteIsWhy = noteIsWhy && partPath.isEmpty() && !note.isEmpty();
  if (!partPath.isEmpty() && !libraryAsked) AskTheMaterialLibrary();
  // Between an edit and its rebuild the document keeps its part's outcome; another
  // document with no solid (a scan, an empty part, Home) is shown none of it.
  if (partPath.isEmpty() && documentNow != documentOfSubject) LeaveThePartBehind();
  documentOfSubject = documentNow;
  // The same unchanged file, measured or being measured, is still the subject.
  if (SameSubjectStill(partPath, note, subjectPath, subjectNote, measured || measuring, stamp)) return;
  stepsHeld = 0;
  PutTheRecordsFormAway();
  RememberWhereTheyStood();
  // A face picked on another part is none of this one's.
  if (partPath != subjectPath) selectedNow = PickedFace();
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
  // Between an edit and its rebuild the panel has no part, and the material stays with
  // the part that comes back; a part's STEP and its mesh are the one part.
  if (!partPath.isEmpty()) {
    const QFileInfo file(partPath);
    const QString part = file.absolutePath() + QLatin1Char('/') + file.completeBaseName();
    if (part != materialOf) TradeMaterialFor(part);
    if (part != loadOf) TradeLoadFor(part);
  }
  // A part never measured here has had no set-up in this window but what stands beside it.
  const bool firstHere =
      !partPath.isEmpty() && partPath != subjectPath && !setUpHere.contains(partPath) && partPath != restoringFor;
  // A set-up being taken back is the part's until another part comes.
  if (!partPath.isEmpty() && partPath != restoringFor) {
    restoringFor.clear();
    restoringSpec = QJsonObject();
  }
  if (firstHere) ReadWhatStandsBeside(partPath);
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
  // Every face chooser lists the faces of the part studied, and none of another's.
  for (int role = 0; role < 5; ++role) {
    QComboBox* chooser = ChooserFor(role);
    if (!chooser) continue;
    const QSignalBlocker quiet(chooser);
    chooser->clear();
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

ThermalPanel::KeptMaterial ThermalPanel::MaterialNow() const {
  KeptMaterial now;
  now.index = material ? material->currentIndex() : -1;
  now.card = !pendingCard.isEmpty() ? pendingCard : material ? material->currentData().toString() : QString();
  if (now.card.startsWith(QLatin1String("std:"))) now.card = now.card.mid(4);
  if (!pendingCard.isEmpty()) now.index = 1;
  const QDoubleSpinBox* boxes[6] = {conductivity, density, specificHeat, youngs, poisson, expansion};
  for (size_t i = 0; i < 6; ++i) now.figures[i] = boxes[i] ? boxes[i]->value() : 0;
  return now;
}

void ThermalPanel::TakeMaterial(const KeptMaterial& kept) {
  if (!material) return;
  int at = kept.index <= 0 ? kept.index : -1;
  if (kept.index > 0 && !kept.card.isEmpty())
    at = material->findData(kept.card, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
  // A card the library has not listed yet is chosen when it does.
  pendingCard = kept.index > 0 && at < 0 ? kept.card : QString();
  if (material->currentIndex() == at)
    MaterialPicked();
  else
    material->setCurrentIndex(at);
  if (at <= 0) {
    QDoubleSpinBox* boxes[6] = {conductivity, density, specificHeat, youngs, poisson, expansion};
    for (size_t i = 0; i < 6; ++i)
      if (boxes[i]) boxes[i]->setValue(kept.figures[i]);
  }
}

void ThermalPanel::OfferPartMaterial(const QString& card) {
  if (card.trimmed().isEmpty() || subjectPath.isEmpty() || !material) return;
  // A card, a card on its way or typed values, from the person, the hand or the study
  // beside the part: the study's own material stands.
  if (material->currentIndex() >= 0 || !pendingCard.isEmpty()) return;
  KeptMaterial offered;
  offered.index = 1;
  offered.card = card.trimmed();
  TakeMaterial(offered);
  // A listed library that offers the card by its grade only chooses the grade now.
  if (!pendingCard.isEmpty() && libraryAnswered) NoteMaterialChoice();
}

void ThermalPanel::OfferBodyMaterials(const QString& part, const QList<BodyMaterial>& cards) {
  if (part.isEmpty() || part != subjectPath || !bodies || cards.isEmpty()) return;
  // Only a card this study can read: one the library here does not list would stand as
  // chosen and be refused by the engine at the solve. It is offered again once listed.
  const QStringList usable = UsableMaterials();
  QList<BodyMaterial> offered;
  for (const BodyMaterial& card : cards)
    if (usable.contains(card.card.trimmed())) offered.append(card);
  if (!offered.isEmpty()) bodies->OfferCards(part, offered, QStringLiteral("the stress study"));
}

void ThermalPanel::FollowPartMaterial(const QString& was, const QString& now) {
  // Between an edit and its rebuild the panel has no part; its material stays with the
  // part that comes back, which comes back with the card it has now.
  if (was.isEmpty() || (subjectPath.isEmpty() && materialOf.isEmpty()) || !material || solids > 1) return;
  KeptMaterial kept = MaterialNow();
  if (kept.index <= 0 || kept.card != was) return;
  kept.index = now.isEmpty() ? -1 : 1;
  kept.card = now;
  TakeMaterial(kept);
  if (!pendingCard.isEmpty() && libraryAnswered) NoteMaterialChoice();
}

void ThermalPanel::SubjectFolderMoved(const QString& from, const QString& to) {
  using MovedPaths::Move;
  foldersMoved.append({from, to});
  for (QString* path :
       {&subjectPath, &stoodPart, &runPath, &outcomeOf, &materialOf, &loadOf, &restoringFor, &settlement.runFolder})
    Move(*path, from, to);
  MovedPaths::MoveKeys(keptMaterials, from, to);
  MovedPaths::MoveKeys(keptLoads, from, to);
  MovedPaths::MoveKeys(keptOutcomes, from, to);
  for (KeptOutcome& kept : keptOutcomes) Move(kept.settlement.runFolder, from, to);
  MovedPaths::MoveAll(setUpHere, from, to);
  if (bodies) bodies->FolderMoved(from, to);
}

void ThermalPanel::TradeMaterialFor(const QString& part) {
  if (materialOf.isEmpty() && keptMaterials.isEmpty()) fresh = MaterialNow();
  if (!materialOf.isEmpty()) keptMaterials.insert(materialOf, MaterialNow());
  materialOf = part;
  // The bodies listed are the left part's: they keep their cards, and the material the
  // box takes for the next part is none of theirs.
  if (bodies) bodies->Reset();
  const auto kept = keptMaterials.constFind(part);
  TakeMaterial(kept != keptMaterials.cend() ? *kept : fresh);
}

ThermalPanel::KeptLoad ThermalPanel::LoadNow() const {
  KeptLoad now;
  const QDoubleSpinBox* loads[4] = {power, flux, emissivity, surround};
  for (size_t i = 0; i < 4; ++i) now.loads[i] = loads[i] ? loads[i]->value() : 0;
  for (size_t b = 0; b < boundaries.size(); ++b) {
    const BoundaryRow& row = boundaries[b];
    now.kinds[b] = row.kind ? row.kind->currentIndex() : -1;
    const QDoubleSpinBox* figures[4] = {row.within, row.at, row.film, row.ambient};
    for (size_t i = 0; i < 4; ++i) now.figures[b][i] = figures[i] ? figures[i]->value() : 0;
  }
  now.size = elementSize ? elementSize->value() : 0;
  now.sizeTyped = sizeTyped;
  return now;
}

void ThermalPanel::TakeLoad(const KeptLoad& kept) {
  for (size_t b = 0; b < boundaries.size(); ++b) {
    BoundaryRow& row = boundaries[b];
    if (row.kind && kept.kinds[b] >= 0) row.kind->setCurrentIndex(kept.kinds[b]);
    QDoubleSpinBox* figures[4] = {row.within, row.at, row.film, row.ambient};
    for (size_t i = 0; i < 4; ++i)
      if (figures[i]) figures[i]->setValue(kept.figures[b][i]);
  }
  QDoubleSpinBox* loads[4] = {power, flux, emissivity, surround};
  for (size_t i = 0; i < 4; ++i)
    if (loads[i]) loads[i]->setValue(kept.loads[i]);
  if (elementSize && kept.size > 0) {
    sizeBeingSet = true;
    elementSize->setValue(kept.size);
    sizeBeingSet = false;
  }
  sizeTyped = kept.sizeTyped;
}

void ThermalPanel::TradeLoadFor(const QString& part) {
  if (!freshLoadTaken) {
    freshLoad = LoadNow();
    freshLoadTaken = true;
  }
  if (!loadOf.isEmpty()) keptLoads.insert(loadOf, LoadNow());
  loadOf = part;
  const auto kept = keptLoads.constFind(part);
  TakeLoad(kept != keptLoads.cend() ? *kept : freshLoad);
}

void ThermalPanel::TakeTheStartingSettings() {
  if (!startingTaken) {
    starting.transient = transient->isChecked();
    starting.timed = {seconds->value(), stepSeconds->value(), initialC->value()};
    starting.strainedAt = strainedAt->text();
    starting.strained = thermalStress->isChecked();
    starting.fixes = fixes->currentIndex();
    starting.stressFree = stressFree->value();
    starting.loadKind = loadKind->currentIndex();
    for (size_t i = 0; i < 3; ++i) starting.force[i] = force[i]->value();
    starting.pressure = pressure->value();
    starting.order = elementOrder->currentIndex();
    starting.size = elementSize->value();
    startingTaken = true;
    return;
  }
  transient->setChecked(starting.transient);
  seconds->setValue(starting.timed[0]);
  stepSeconds->setValue(starting.timed[1]);
  initialC->setValue(starting.timed[2]);
  strainedAt->setText(starting.strainedAt);
  thermalStress->setChecked(starting.strained);
  fixes->setCurrentIndex(starting.fixes);
  stressFree->setValue(starting.stressFree);
  loadKind->setCurrentIndex(starting.loadKind);
  for (size_t i = 0; i < 3; ++i) force[i]->setValue(starting.force[i]);
  pressure->setValue(starting.pressure);
  elementOrder->setCurrentIndex(starting.order);
  // The size is fitted to the part once it is measured, as for any part studied first.
  sizeBeingSet = true;
  elementSize->setValue(starting.size);
  sizeBeingSet = false;
  sizeTyped = false;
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
