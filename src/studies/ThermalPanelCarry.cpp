// The thermal panel's conditions kept across a revision of the part file: each role's
// side chosen again while the revised part still has faces on it, a picked face found
// again in the engine's listing of the revised part's faces, what became of each said
// under "After the edit", and the run held while a condition was lost.

#include "studies/ThermalPanel.h"

#include "common/Style.h"
#include "records/ConditionCarry.h"
#include "records/PartSides.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QScrollArea>
#include <QSignalBlocker>

#include <algorithm>
#include <utility>

QString ThermalPanel::RoleSaid(int role) {
  switch (role) {
    case 0: return QStringLiteral("First boundary");
    case 1: return QStringLiteral("Heat Flow face");
    case 2: return QStringLiteral("Heat Flux face");
    case 3: return QStringLiteral("Radiation face");
    case 4: return QStringLiteral("Second boundary");
    default: return QString();
  }
}

void ThermalPanel::RememberWhereTheyStood() {
  if (carrying || subjectPath.isEmpty() || !measured) return;
  for (int role = 0; role < 5; ++role) {
    const QComboBox* chooser = ChooserFor(role);
    if (!chooser || chooser->count() == 0) return;
  }
  for (int role = 0; role < 5; ++role) {
    const QComboBox* chooser = ChooserFor(role);
    Stood& record = stood[size_t(role)];
    record.index = chooser->currentIndex();
    if (record.index == 6) {
      record.face = picked[size_t(role)];
      record.text = record.face.name;
    } else {
      record.face = PickedFace();
      record.text = chooser->currentText();
    }
    record.enabled = chooser->isEnabled();
  }
  stoodPart = subjectPath;
  stoodStamp = stamp;
  stoodReadBack = false;
}

void ThermalPanel::RestoreTheChoosers() {
  for (int role = 0; role < 5; ++role) {
    QComboBox* chooser = ChooserFor(role);
    const Stood& record = stood[size_t(role)];
    // A lost role stays where the fill left it until the person sets it again.
    if (!chooser || record.index < 0 || record.index >= chooser->count() || lost[size_t(role)]) continue;
    const QSignalBlocker quiet(chooser);
    chooser->setCurrentIndex(record.index);
  }
}

void ThermalPanel::NoteTheCarriedSentence() {
  if (std::none_of(lost.begin(), lost.end(), [](bool gone) { return gone; })) {
    carriedSentence.clear();
    return;
  }
  QStringList held;
  for (const QString& note : carryNotes)
    if (note.contains(QLatin1String("could not be"))) held << note;
  carriedSentence = held.join(QStringLiteral("; "));
}

void ThermalPanel::CarryAcrossTheRevision(const QString& part) {
  const auto onPickedFace = [this](int role) {
    return stood[size_t(role)].index == 6 && !stood[size_t(role)].face.token.isEmpty();
  };
  if (stamp == stoodStamp) {
    // The file did not change: the subject was only taken anew.
    for (int role = 0; role < 5; ++role) {
      if (!onPickedFace(role)) continue;
      picked[size_t(role)] = stood[size_t(role)].face;
      picked[size_t(role)].selectOnFill = false;
    }
    FillFaceChoosers();
    RestoreTheChoosers();
    NoteTheFaces();
    return;
  }
  carryNotes.clear();
  lost.fill(false);
  bool waits = false;
  for (int role = 0; role < 5; ++role) {
    const Stood& record = stood[size_t(role)];
    if (onPickedFace(role)) {
      waits = true;
      continue;
    }
    if (record.index < 0 || record.index > 5) continue;
    const bool kept = sidesNamed && !sideFaces[record.index].isEmpty();
    lost[size_t(role)] = !kept && record.enabled;
    // A side kept is said where the revised part has it: the stood text names where the
    // side was, which a resized part no longer holds.
    const QString side =
        kept ? SideSaid(record.index) : record.text;
    if (record.enabled) carryNotes << SideCarriedSentence(RoleSaid(role), side, kept);
  }
  if (!waits) {
    FillFaceChoosers();
    RestoreTheChoosers();
    NoteTheFaces();
    NoteTheCarriedSentence();
    SayWhatWasCarried();
    NoteWhatCanBeRun();
    return;
  }
  // Written again while its read-back faces were still being found, the part's study is
  // still the one read back: its faces are found as a reopen finds them.
  const bool readBack = std::exchange(stoodReadBack, false);
  ListTheFacesAgain(
      part, QStringLiteral("the picked faces are being found again on the revised %1").arg(QFileInfo(part).fileName()),
      !readBack, [this, part, readBack](bool ok, const QJsonArray& listed, const QString& sentence) {
        TakeTheListing(part, ok, listed, sentence, readBack);
        if (readBack && std::none_of(lost.begin(), lost.end(), [](bool gone) { return gone; })) {
          carryNotes.clear();
          SayWhatWasCarried();
        }
      });
}

void ThermalPanel::ListTheFacesAgain(const QString& part, const QString& finding, bool sayFirst,
                                     std::function<void(bool, const QJsonArray&, const QString&)> take) {
  carriedSentence = finding;
  carrying = true;
  NoteWhatCanBeRun();
  if (sayFirst) SayWhatWasCarried();
  const int number = ++listingAsk;
  ListFacesOf(this, part,
              [this, part, finding, number, take = std::move(take)](bool ok, const QJsonArray& listed,
                                                                     const QString& sentence) {
                // An older listing says nothing of the part as it is now.
                if (number != listingAsk) return;
                // Dropped, the faces found again would be the conditions lost with them.
                if (FailedWhereItStoodBefore(part, !ok)) {
                  ListTheFacesAgain(subjectPath, finding, false, take);
                  return;
                }
                carrying = false;
                // A folder moved since leaves the part the same one.
                if (subjectPath != MovedSince(part)) {
                  // Nothing is being found any more: the run is held only by what is known lost.
                  NoteTheCarriedSentence();
                  NoteWhatCanBeRun();
                  return;
                }
                take(ok, listed, sentence);
              });
}

void ThermalPanel::FindTheReadBackFacesAgain(const QString& part) {
  // The spec names its picked faces as the part was when it was written; the part may
  // have changed since, before this study was looked at again or while the window was
  // closed, and a face it no longer has is one the engine refuses to put anything on.
  bool anyPicked = false;
  for (int role = 0; role < 5; ++role) {
    const QComboBox* chooser = ChooserFor(role);
    Stood& record = stood[size_t(role)];
    record = Stood();
    if (!chooser) continue;
    record.index = chooser->currentIndex();
    record.enabled = chooser->isEnabled();
    if (record.index == 6 && !picked[size_t(role)].token.isEmpty()) {
      record.face = picked[size_t(role)];
      record.text = record.face.name;
      anyPicked = true;
    } else {
      record.text = chooser->currentText();
    }
  }
  if (!anyPicked) return;
  // The part written again while they are being found (as its build exports it anew when
  // the window starts) carries them from here: the panel's own record cannot be taken
  // while it is finding them, and without this one they would be forgotten with the part.
  stoodPart = part;
  stoodStamp = stamp;
  stoodReadBack = true;
  carryNotes.clear();
  lost.fill(false);
  ListTheFacesAgain(part, QStringLiteral("the picked faces are being found again on %1").arg(QFileInfo(part).fileName()),
                    false, [this, part](bool ok, const QJsonArray& listed, const QString& sentence) {
    // A listing whose tokens tell no figures cannot say whether a face is still there:
    // the faces stay as the study named them.
    const bool figured = std::any_of(listed.begin(), listed.end(), [](const QJsonValue& each) {
      PartSubshape shape;
      return SubshapeOfToken(each.toObject().value(QLatin1String("token")).toString(), shape);
    });
    if (ok && !figured) {
      carriedSentence.clear();
      NoteWhatCanBeRun();
      TellUnshown();
      return;
    }
    TakeTheListing(part, ok, listed, sentence, true);
    // Faces found again on a part read back are no edit's to tell of: only one lost is said.
    if (std::none_of(lost.begin(), lost.end(), [](bool gone) { return gone; })) {
      carryNotes.clear();
      SayWhatWasCarried();
    }
    TellUnshown();
  });
}

void ThermalPanel::TakeTheListing(const QString& listedOf, bool ok, const QJsonArray& listed, const QString& sentence,
                                  bool readBack) {
  // Listed before the project folder moved, the faces are the part's where it now is.
  const QString part = MovedSince(listedOf);
  for (int role = 0; role < 5; ++role) {
    const Stood& record = stood[size_t(role)];
    if (record.index != 6 || record.face.token.isEmpty()) continue;
    PickedFace& face = picked[size_t(role)];
    const auto emptied = [&face] { face = PickedFace(); };
    if (!ok) {
      lost[size_t(role)] = true;
      emptied();
      carryNotes << QStringLiteral("%1: could not be found again, the engine said: %2").arg(RoleSaid(role), sentence);
      continue;
    }
    if (readBack && record.face.token.contains(QLatin1Char('\n'))) {
      // Several faces read back are each found again; one the part no longer has loses them all.
      QStringList found;
      for (const QString& token : record.face.token.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const FaceCarried each = CarryFace(token, listed);
        if (each.state == FaceCarried::NotKept) {
          found.clear();
          break;
        }
        found << each.token;
      }
      if (found.isEmpty()) {
        carryNotes << CarriedSentence(RoleSaid(role), record.text, FaceCarried());
        lost[size_t(role)] = true;
        emptied();
        continue;
      }
      face = record.face;
      face.token = found.join(QLatin1Char('\n'));
      face.selectOnFill = false;
      face.part = part;
      continue;
    }
    const FaceCarried carried = CarryFace(record.face.token, listed);
    carryNotes << CarriedSentence(RoleSaid(role), record.text, carried);
    if (carried.state == FaceCarried::NotKept) {
      lost[size_t(role)] = true;
      emptied();
      continue;
    }
    face = record.face;
    face.token = carried.token;
    // A face read back is named as a pick of it is, as the study named it before.
    face.name = readBack && !carried.ref.isEmpty() ? carried.ref : carried.name;
    face.point = carried.centre;
    if (carried.plane) face.normal = carried.normal;
    face.selectOnFill = false;
    face.part = part;
  }
  FillFaceChoosers();
  RestoreTheChoosers();
  NoteTheFaces();
  NoteTheCarriedSentence();
  SayWhatWasCarried();
  NoteTheBlocks();
  NoteWhatCanBeRun();
}

void ThermalPanel::SayWhatWasCarried() {
  if (!carriedLine || !carriedRow) return;
  carriedLine->setText(carryNotes.join(QLatin1Char('\n')));
  const bool anyLost = std::any_of(lost.begin(), lost.end(), [](bool gone) { return gone; });
  carriedLine->setStyleSheet(Style::Barred(anyLost ? QColor(239, 53, 53) : QColor(138, 143, 152)));
  carriedRow->setVisible(!carryNotes.isEmpty());
  if (carryNotes.isEmpty()) return;
  if (auto* scroll = findChild<QScrollArea*>()) scroll->ensureWidgetVisible(carriedRow, 0, 40);
}
