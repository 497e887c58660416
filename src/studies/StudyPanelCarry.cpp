// The stress panel's two conditions kept across a revision of the part file: a chosen
// side chosen again while the revised part still has faces on it, a face given by token
// found again in the engine's listing of the revised part's faces, what became of each
// said under "After the edit", and Solve held while a condition was lost until a person
// sets it again.

#include "studies/StudyPanel.h"

#include "studies/BodyMaterials.h"

#include "common/Style.h"
#include "partfacts/PartSession.h"
#include "records/ConditionCarry.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QScrollArea>
#include <QSignalBlocker>

namespace {

const QString kCarryLabels[2] = {QStringLiteral("Fixed"), QStringLiteral("Force face")};

QString CarryNoteOf(const QStringList& sentences, const QString& lost) {
  QStringList held;
  for (const QString& sentence : sentences)
    if (sentence.contains(lost)) held << sentence;
  return held.join(QStringLiteral("; "));
}

}  // namespace

void StudyPanel::CarryAcrossTheRevision(const QString& path) {
  QComboBox* choosers[2] = {heldOn, pushedOn};
  Stood* stood[2] = {&stoodFixed, &stoodLoad};
  QString* tokens[2] = {&fixedTokens, &loadTokens};
  QString* names[2] = {&fixedPickedName, &loadPickedName};

  if (stoodStamp == subjectStamp) {
    // The file did not change: the subject was only taken anew.
    for (int role = 0; role < 2; ++role) {
      if (stood[role]->tokens.isEmpty()) continue;
      *tokens[role] = stood[role]->tokens;
      *names[role] = stood[role]->text;
    }
    FillFaceChoosers(QString());
    for (int role = 0; role < 2; ++role) {
      QComboBox* chooser = choosers[role];
      if (!chooser || stood[role]->index < 0 || stood[role]->index >= chooser->count()) continue;
      const QSignalBlocker quiet(chooser);
      chooser->setCurrentIndex(stood[role]->index);
    }
    NoteTheFaces();
    TakeTheStoodFaces(QJsonArray(), true);
    return;
  }

  ForgetWhatWasCarried();
  notKept[0] = notKept[1] = false;
  bool picked = !stoodFaces[0].isEmpty() || !stoodFaces[1].isEmpty() || !stoodFaces[2].isEmpty();
  for (int role = 0; role < 2; ++role) {
    const int index = stood[role]->index;
    if (index < 0) continue;
    if (index > 5) {
      picked = picked || !stood[role]->tokens.isEmpty();
      continue;
    }
    // A chooser that only stood where it starts held no condition: nothing was kept or lost.
    if (!stood[role]->held) continue;
    const bool kept = sidesNamed && !sideFaces[index].isEmpty();
    if (kept && choosers[role]) {
      const QSignalBlocker quiet(choosers[role]);
      choosers[role]->setCurrentIndex(index);
    }
    if (!kept) notKept[role] = true;
    if (kept) {
      carriedSide[role] = index;
      carriedSideAt[role] = int(carriedSentences.size());
    }
    // The side as the revised part has it, in the units shown.
    carriedSentences << SideCarriedSentence(kCarryLabels[role],
                                            SideText(index, sidesNamed, sideFaces[index], sideAtMm[index]), kept);
  }
  if (!picked) {
    carryNote = notKept[0] || notKept[1] ? CarryNoteOf(carriedSentences, QStringLiteral("could not be kept")) : QString();
    SayWhatWasCarried();
    NoteTheFaces();
    NoteWhatCanBeRun();
    return;
  }
  carryNote = QStringLiteral("the picked faces are being found again on the revised %1").arg(QFileInfo(path).fileName());
  carrying = true;
  SayWhatWasCarried();
  NoteWhatCanBeRun();
  // Each listing is numbered: a listing asked for an older revision may answer after the
  // newer one, and only the latest answer is carried.
  const int asked = ++listings;
  ListFacesOf(this, path, [this, asked, path](bool ok, const QJsonArray& listed, const QString& sentence) {
    FacesListed(asked, path, ok, listed, sentence);
  });
}

void StudyPanel::FacesListed(int asked, const QString& path, bool ok, const QJsonArray& listed,
                             const QString& sentence) {
  if (asked != listings) return;
  if (FailedWhereItStoodBefore(path, !ok)) {
    // Dropped, the faces found again would be the support and the load lost with them.
    const int again = ++listings;
    const QString there = subjectPath;
    ListFacesOf(this, there, [this, again, there](bool found, const QJsonArray& faces, const QString& said) {
      FacesListed(again, there, found, faces, said);
    });
    return;
  }
  carrying = false;
  if (MovedSince(path) != subjectPath) return;
  // Faces found again for a load still to be put back on them are told with its force.
  puttingBack = restoringLoad;
  QComboBox* choosers[2] = {heldOn, pushedOn};
  const Stood* stood[2] = {&stoodFixed, &stoodLoad};
  QString* tokens[2] = {&fixedTokens, &loadTokens};
  QString* names[2] = {&fixedPickedName, &loadPickedName};
  for (int role = 0; role < 2; ++role) {
    if (stood[role]->index != 6 || stood[role]->tokens.isEmpty()) continue;
    if (!ok) {
      notKept[role] = true;
      carriedSentences << QStringLiteral("%1: could not be found again, the engine said: %2").arg(kCarryLabels[role], sentence);
      continue;
    }
    const FaceCarried carried = CarryFace(stood[role]->tokens, listed);
    carriedSentences << CarriedSentence(kCarryLabels[role], stood[role]->text, carried);
    if (carried.state == FaceCarried::NotKept) {
      notKept[role] = true;
      tokens[role]->clear();
      names[role]->clear();
      continue;
    }
    *tokens[role] = carried.token;
    *names[role] = carried.name;
    if (role == 1) loadPoint = carried.centre;
  }
  FillFaceChoosers(QString());
  for (int role = 0; role < 2; ++role) {
    QComboBox* chooser = choosers[role];
    const int index = stood[role]->index;
    if (!chooser || notKept[role] || index < 0) continue;
    if (index <= 5 || chooser->count() > 6) {
      const QSignalBlocker quiet(chooser);
      chooser->setCurrentIndex(index <= 5 ? index : 6);
    }
  }
  if (!loadTokens.isEmpty() && pushedOn && pushedOn->currentIndex() == 6)
    for (int i = 0; i < 3; ++i)
      if (couplingAt[i]) couplingAt[i]->setValue(loadPoint[size_t(i)]);
  if (ok) {
    TakeTheStoodFaces(listed, false);
  } else {
    for (int list = 0; list < 3; ++list) {
      if (stoodFaces[list].isEmpty()) continue;
      notKept[list == 0 ? 0 : 1] = true;
      carriedSentences << QStringLiteral("%1: could not be found again, the engine said: %2")
                              .arg(QString::fromLatin1(StudyRoles()[list].label), sentence);
      stoodFaces[list].clear();
    }
  }
  carryNote = notKept[0] || notKept[1] ? CarryNoteOf(carriedSentences, QStringLiteral("could not be")) : QString();
  // The spec's faces found again on a reopened part are no edit's to tell of.
  foundAgainOnReopen = reopening && !notKept[0] && !notKept[1];
  if (foundAgainOnReopen) ForgetWhatWasCarried();
  reopening = false;
  SayWhatWasCarried();
  NoteTheFaces();
  NoteTheCases();
  NoteWhatCanBeRun();
  if (restoringLoad) RestoreTheLoad();
  puttingBack = false;
  NoteWhatCanBeRun();
  TellUnshown();
  emit Carried();
  foundAgainOnReopen = false;
}

void StudyPanel::TakeTheStoodFaces(const QJsonArray& listed, bool unchanged) {
  QList<PickedFace>* lists[3] = {&restraintFaces, &forceFaces, &pressureFaces};
  bool lost[2] = {false, false};
  for (int list = 0; list < 3; ++list) {
    const QString label = QString::fromLatin1(StudyRoles()[list].label);
    for (PickedFace face : stoodFaces[list]) {
      if (!unchanged) {
        // Only the same face is taken, followed by the number the part gives it when the
        // part was built again with other figures: a support or a load moved to another
        // face is not the one the person chose.
        // A spec may name a face by its label, as the engine does, rather than by token.
        const QString named = face.token;
        const FaceCarried carried = FollowFace(FaceTokenOfName(named, listed), listed);
        if (carried.state != FaceCarried::Kept) {
          lost[list == 0 ? 0 : 1] = true;
          PartSubshape shape;
          const QString said = !face.name.isEmpty()                                    ? face.name
                               : !named.isEmpty() && !SubshapeOfToken(named, shape) ? named
                                                                                    : QStringLiteral("a face");
          carriedSentences << QStringLiteral("%1: could not be kept, the revised part no longer has %2; pick its face "
                                             "again")
                                  .arg(label, said);
          continue;
        }
        if (face.token != carried.token) {
          // The face as the part built again has it: where the arrows and the coupling
          // point stand, and its size in the rows.
          PartSubshape shape;
          face.centre = carried.centre;
          face.planar = carried.plane;
          face.normal = carried.normal;
          if (SubshapeOfToken(carried.token, shape)) face.size = shape.sizeMm;
        }
        face.token = carried.token;
        if (face.name.isEmpty()) {
          // A face named by token alone, as a study spec names it, is named as a pick of
          // it is, from what its token says of it: on a part of one body with its body,
          // so that a study opened again names its faces as they were named when picked;
          // on a part of several, with the body the bodies' listing puts it on.
          PartSubshape shape;
          face.centre = carried.centre;
          face.planar = carried.plane;
          face.normal = carried.normal;
          if (SubshapeOfToken(face.token, shape) && shape.index > 0) {
            const int body = solids == 1 ? 1 : bodies ? bodies->BodyOfFace(face.token) : 0;
            face.name = body >= 1 ? QStringLiteral("Face %1 (Body %2)").arg(shape.index).arg(body)
                                  : QStringLiteral("Face %1").arg(shape.index);
            face.geometry = shape.geometry;
            face.size = shape.sizeMm;
            face.index = shape.index;
            face.solid = body;
          } else {
            face.name = carried.name;
          }
        }
        carriedSentences << QStringLiteral("%1: kept on %2").arg(label, face.name);
      }
      lists[list]->append(face);
    }
    stoodFaces[list].clear();
  }
  // The lists as a person's adding of them leaves the choosers, the load and the notes.
  if (!restraintFaces.isEmpty()) SyncRole(0);
  if (!forceFaces.isEmpty() || !pressureFaces.isEmpty()) SyncRole(1);
  for (int role = 0; role < 2; ++role) notKept[role] = notKept[role] || lost[role];
}

void StudyPanel::SayWhatWasCarried() {
  if (!carriedLine || !carriedRow) return;
  carriedLine->setText(carriedSentences.join(QLatin1Char('\n')));
  carriedLine->setStyleSheet(Style::Barred(notKept[0] || notKept[1] ? QColor(239, 53, 53) : QColor(138, 143, 152)));
  carriedRow->setVisible(!carriedSentences.isEmpty());
  QScrollArea* rows = setupScroll ? setupScroll : formScroll;
  if (!carriedSentences.isEmpty() && rows) rows->ensureWidgetVisible(carriedRow, 0, 40);
}

void StudyPanel::ForgetWhatWasCarried() {
  carriedSentences.clear();
  carriedSide[0] = carriedSide[1] = -1;
  carriedSideAt[0] = carriedSideAt[1] = -1;
}

void StudyPanel::SayCarriedSidesAgain() {
  bool again = false;
  for (int role = 0; role < 2; ++role) {
    const int side = carriedSide[role];
    const int at = carriedSideAt[role];
    if (side < 0 || side > 5 || at < 0 || at >= carriedSentences.size()) continue;
    carriedSentences[at] =
        SideCarriedSentence(kCarryLabels[role], SideText(side, sidesNamed, sideFaces[side], sideAtMm[side]), true);
    again = true;
  }
  // Only the words change: the row is not brought into view for it.
  if (again && carriedLine) carriedLine->setText(carriedSentences.join(QLatin1Char('\n')));
}
