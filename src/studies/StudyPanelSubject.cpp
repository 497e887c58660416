// The stress panel's subject and material: a part file made the subject and measured
// by the engine, its bodies listed and chosen, the engine's material library read and
// offered with the three structural steels that can be added on the spot, a card or
// typed figures made the study's material, and the facts of an opened stress record.

#include "studies/StudyPanel.h"
#include "studies/PanelControls.h"

#include "common/Explain.h"
#include "common/Figures.h"
#include "common/MaterialsRecord.h"
#include "common/RecordFields.h"
#include "common/Style.h"
#include "studies/BodyMaterials.h"
#include "studies/MovedPaths.h"
#include "studies/StudyStepsView.h"
#include "records/ConditionCarry.h"
#include "records/MaterialShelf.h"

#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr int kSubjectMeasureMs = 120000;
constexpr int kSubjectLibraryMs = 120000;

double SubjectCardField(const MaterialEntry& card, const char* key) {
  for (const MaterialFieldValue& field : card.fields)
    if (field.key == QLatin1String(key)) return field.value;
  return 0;
}

// A figure of a card in MPa, in the person's units; a dash when the card states none.
QString SubjectCardStress(const MaterialEntry& card, const char* key) {
  for (const MaterialFieldValue& field : card.fields)
    if (field.key == QLatin1String(key)) return FigureTyped(field.value, QStringLiteral("MPa"));
  return RecordFields::kNone;
}

// The form's own reasons of the figure rows, given back when the figures are typed again.
struct SubjectFigureRow {
  const char* row;
  const char* reason;
};
constexpr SubjectFigureRow kSubjectFigureRows[] = {
    {"StudyMaterialName", "a name for the figures typed below, shown on the record; with a card chosen it is the card's own"},
    {"StudyYoungs", "how stiff the material is; the engine takes 1 to 10000000 MPa and this box offers exactly that"},
    {"StudyPoisson", "how much the material narrows as it stretches; the engine stops at 0.49 because 0.5 is incompressible"},
    {"StudyYield", "where the material starts to give; zero leaves it out, and with no yield there is no factor of safety"},
    {"StudyDensity", "zero leaves it out, and natural frequencies are refused without one, because a frequency is a "
                     "stiffness over a mass"},
};

// A part by its folder and name: its STEP and its mesh are the one part.
QString SubjectPartKey(const QString& path) {
  const QFileInfo file(path);
  return file.absolutePath() + QLatin1Char('/') + file.completeBaseName();
}

}  // namespace

void StudyPanel::LeaveThePartBehind() {
  leavingPart = true;
  partLeftBehind = true;
  if (!outcomeOf.isEmpty()) TradeOutcomeFor(QString());
  if (!materialOf.isEmpty()) TradeMaterialFor(QString());
  if (!loadOf.isEmpty()) TradeLoadFor(QString());
  if (named) named->setText(QStringLiteral("study"));
  leavingPart = false;
}

void StudyPanel::SetSubject(const QString& path, const QString& note, bool noteIsWhy) {
  subjectNoteIsWhy = noteIsWhy && path.isEmpty() && !note.isEmpty();
  if (!path.isEmpty() && !libraryAsked) AskTheMaterialLibrary();
  // Between an edit and its rebuild the document keeps its part's outcome; another
  // document with no solid (a scan, an empty part, Home) is shown none of it.
  if (path.isEmpty() && documentNow != documentOfSubject) LeaveThePartBehind();
  if (!path.isEmpty()) partLeftBehind = false;
  documentOfSubject = documentNow;
  if (SameSubjectStill(path, note, subjectPath, subjectNote, measured || measuring, subjectStamp)) return;
  // The set-up of a part left for another (or for none, on the way to another) is kept
  // with it, faces and loads as they stand: only what was chosen, as the file beside the
  // part keeps it. The side a chooser merely starts on names its faces by token, and
  // coming back it would be taken as faces the person picked.
  if (!subjectPath.isEmpty() && path != subjectPath && measured && !carrying)
    keptSetups.insert(subjectPath, KeptSetup{SetUpKept(), {restraintFaces, forceFaces, pressureFaces}});
  RememberWhereTheyStood();
  if (!restraintFaces.isEmpty() || !forceFaces.isEmpty() || !pressureFaces.isEmpty()) {
    // Faces taken from the viewport belong to the part as it was: on a revision of the
    // same file (a new material rebuilds it) those still on the revised part are taken
    // again once its faces are listed; another part starts with none. Between an edit and
    // its rebuild no file holds the part, and the panel has no part for that while: the
    // faces wait for the file to come back.
    const bool revised = !carrying && measured && !subjectPath.isEmpty() && stoodPath == subjectPath &&
                         (path.isEmpty() || path == subjectPath);
    const bool heldOnSide = restraintFaces.isEmpty() && SideHeld(0) >= 0;
    const bool pushedOnSide = forceFaces.isEmpty() && pressureFaces.isEmpty() && SideHeld(1) >= 0;
    stoodFaces[0] = revised ? restraintFaces : QList<PickedFace>();
    stoodFaces[1] = revised ? forceFaces : QList<PickedFace>();
    stoodFaces[2] = revised ? pressureFaces : QList<PickedFace>();
    restraintFaces.clear();
    forceFaces.clear();
    pressureFaces.clear();
    for (Stood* stood : {&stoodFixed, &stoodLoad}) {
      if (stood->index != 6) continue;
      stood->index = -1;
      stood->tokens.clear();
    }
    fixedTokens.clear();
    fixedPickedName.clear();
    loadTokens.clear();
    loadPickedName.clear();
    // A role held on a side chosen, beside faces picked for the other, is the person's
    // still on the revised part: its side stands where it was.
    fixedChosen = revised && heldOnSide;
    loadChosen = revised && pushedOnSide;
    fixedFaceLabel.clear();
    loadFaceLabel.clear();
    emit LoadsChanged();
  }
  subjectStamp = FileStamp(path);
  if (!path.isEmpty() && path != stoodPath) {
    fixedChosen = false;
    loadChosen = false;
    stoodFixed = Stood();
    stoodLoad = Stood();
    for (QList<PickedFace>& faces : stoodFaces) faces.clear();
    notKept[0] = notKept[1] = false;
    stoodPath.clear();
    ForgetWhatWasCarried();
    carryNote.clear();
    SayWhatWasCarried();
  }
  if (path.isEmpty() || path != subjectPath) {
    fixedTokens.clear();
    fixedPickedName.clear();
    loadTokens.clear();
    loadPickedName.clear();
  }
  // Between an edit and its rebuild no file holds the part: what it came to, or the run
  // under way, stays shown until the part is back.
  // A part never measured here has had no set-up in this window but what stands beside it.
  const bool firstHere = !path.isEmpty() && path != subjectPath && !setUpHere.contains(path) && path != restoringFor;
  // A set-up being taken back is the part's until another part comes: the part taken
  // anew (a rebuild, a new file stamp) still waits for it.
  if (!path.isEmpty() && path != restoringFor) {
    restoringFaces = false;
    restoringLoad = false;
    restoringUnrun = false;
    reopening = false;
    for (QList<PickedFace>& faces : restoringPicked) faces.clear();
    restoringFor.clear();
  }
  if (!path.isEmpty() && path != outcomeOf) TradeOutcomeFor(path);
  // Between an edit and its rebuild the panel has no part, and the material stays with
  // the part that comes back.
  if (!path.isEmpty() && SubjectPartKey(path) != materialOf) TradeMaterialFor(SubjectPartKey(path));
  if (!path.isEmpty() && SubjectPartKey(path) != loadOf) TradeLoadFor(SubjectPartKey(path));
  if (firstHere) {
    ReadWhatStandsBeside(path);
  } else if (!path.isEmpty() && path != subjectPath && path != stoodPath && keptSetups.contains(path)) {
    const KeptSetup kept = keptSetups.value(path);
    restoringSpec = kept.spec;
    for (int list = 0; list < 3; ++list) restoringPicked[list] = kept.faces[list];
    restoringFaces = true;
    restoringFor = path;
    // Kept here, so its load is as the panel held it.
    restoringUnrun = false;
  }
  subjectPath = path;
  subjectNote = note;
  // The study's name goes with its part before anything is told of the part taken.
  if (!path.isEmpty() && named)
    named->setText(keptNames.value(path, StudyNameOf(QFileInfo(path).completeBaseName(), QStringLiteral("study"))));
  // So does the size its study beside it was meshed at, read above while the panel still
  // held the part before: the box showed that part's size (another project's, after a
  // switch), and a mesh or a size typed on this part earlier would keep it so.
  if (firstHere && elementSize && keptSizes.contains(path) && !studyRun.Alive() && !meshRun.Alive()) {
    fittingSize = true;
    elementSize->setValue(keptSizes.value(path));
    fittingSize = false;
  }
  // The part taken anew is not measured from here on: whoever hears of the mesh now
  // finds a revision's faces still set aside, not a set-up without them.
  measured = false;
  if (!meshRecord.said.isEmpty()) emit MeshMade();
  solids = 0;
  faces = 0;
  if (bodies) bodies->Reset();
  measuringFailure.clear();
  measuring = false;
  const QFileInfo file(path);
  if (partLine) {
    partLine->setText(!path.isEmpty()  ? file.completeBaseName()
                      : note.isEmpty() ? QStringLiteral("No part open")
                                       : QStringLiteral("No part: %1").arg(note));
    partLine->setStyleSheet(Style::Ink(path.isEmpty() ? QColor(138, 143, 152) : QColor(192, 192, 192), false));
  }
  for (QComboBox* chooser : {heldOn, pushedOn}) {
    if (!chooser) continue;
    const QSignalBlocker quiet(chooser);
    chooser->clear();
  }
  if (!path.isEmpty() && named)
    named->setText(keptNames.value(path, StudyNameOf(file.completeBaseName(), QStringLiteral("study"))));
  if (path.isEmpty()) {
    if (measuredLine) {
      measuredLine->setText(QStringLiteral("Nothing selected"));
      measuredLine->setToolTip(QString());
    }
    // No part, no faces: the faces line says so rather than nothing.
    NoteTheFaces();
    NoteTheCost();
    NoteWhatCanBeRun();
    return;
  }
  measuring = true;
  if (measuredLine) {
    measuredLine->setText(QStringLiteral("Measuring %1...").arg(file.fileName()));
    measuredLine->setToolTip(QString());
  }
  NoteWhatCanBeRun();
  MeasureTheSubject();
  NoteTheCost();
}

void StudyPanel::MeasureTheSubject() {
  // Each measuring is numbered: an answer of an older measuring of the same path says
  // nothing about the file as it is now.
  const int asked = ++measurings;
  const QString path = subjectPath;
  const QFileInfo file(path);
  QString operand;
  QString refused;
  if (!Engine::Operand(file.fileName(), operand, refused)) {
    EngineReply never;
    never.reason = refused;
    QMetaObject::invokeMethod(
        this, [this, never, path, asked] { MeasuringAnswered(never, path, asked); }, Qt::QueuedConnection);
  } else {
    Engine::RunJsonAsyncIn(
        this, file.absolutePath(), {QStringLiteral("cad"), QStringLiteral("import"), operand},
        [this, path, asked](const EngineReply& reply) { MeasuringAnswered(reply, path, asked); }, kSubjectMeasureMs);
  }
}

void StudyPanel::MeasuringAnswered(const EngineReply& reply, const QString& askedOf, int asked) {
  // Asked before the project folder moved, the answer is of the part where it now is:
  // the faces set aside are carried or restored on that path, never left aside.
  const QString path = MovedSince(askedOf);
  if (path != subjectPath || asked != measurings) return;
  const bool failed = !reply.ran || reply.exitCode != 0 || reply.json.isNull();
  if (FailedWhereItStoodBefore(askedOf, failed)) {
    MeasureTheSubject();
    return;
  }
  measuring = false;
  if (failed) {
    measuringFailure = QStringLiteral("the part could not be measured: %1").arg(reply.sentence());
  } else if (ReadMeasuredBox(reply.json.object(), box)) {
    solids = box.solids;
    faces = box.faces;
    // One solid is told too: the Body chooser then names the part and its material.
    if (solids >= 1 && bodies) bodies->Ask(path, solids, faces);
    measured = true;
    setUpHere.insert(path);
    ReadSides(reply.json.object(), sidesNamed, sideFaces, sideAtMm);
    ShowMeasuredBox(measuredLine, box);
    puttingBack = path == stoodPath || (restoringFaces && path == restoringFor);
    FillFaceChoosers(QString());
    if (path == stoodPath)
      CarryAcrossTheRevision(path);
    else if (restoringFaces && path == restoringFor)
      RestoreTheFaces(path);
    puttingBack = false;
  } else {
    // The engine's own words on why it found no size are what the person reads.
    QStringList said;
    const QJsonObject answer = reply.json.object();
    // Its cautions on the reading, else what it says it did not tell.
    for (const char* key : {"cautions", "notTold"}) {
      for (const QJsonValue& line : answer.value(QLatin1String(key)).toArray())
        if (line.isString() && !line.toString().trimmed().isEmpty() && !said.contains(line.toString().trimmed()))
          said << line.toString().trimmed();
      if (!said.isEmpty()) break;
    }
    measuringFailure =
        said.isEmpty()
            ? QStringLiteral("the part was measured without a size, so there are no faces of this part to hold and push on")
            : QStringLiteral("the engine could not measure %1, so it has no faces to hold and push on: %2")
                  .arg(QFileInfo(path).fileName(), said.join(QStringLiteral("; ")));
  }
  if (!measuringFailure.isEmpty() && measuredLine) {
    measuredLine->setText(PanelControls::LineOnItsOwn(measuringFailure));
    measuredLine->setToolTip(QString());
  }
  // A part not measured has no faces to find its spec's on.
  if (!measured && !measuring) restoringFaces = restoringLoad = false;
  NoteTheCost();
  NoteWhatCanBeRun();
  TellUnshown();
}

StudyPanel::KeptMaterial StudyPanel::MaterialNow() const {
  KeptMaterial now;
  const QString card = material ? material->currentData().toString() : QString();
  // A grade still being added is the card it is written as.
  now.card = !pendingCard.isEmpty()                  ? pendingCard
             : card.startsWith(QLatin1String("std:")) ? card.mid(4)
                                                       : card;
  now.custom = customChosen && now.card.isEmpty();
  now.chosen = materialChosen;
  if (materialName) now.name = materialName->text();
  if (youngs) now.youngs = youngs->value();
  if (poisson) now.poisson = poisson->value();
  if (yield) now.yield = yield->value();
  if (density) now.density = density->value();
  return now;
}

void StudyPanel::TakeMaterial(const KeptMaterial& kept) {
  if (!material) return;
  materialChosen = kept.chosen;
  customChosen = kept.custom;
  const int at = kept.card.isEmpty()
                     ? (kept.custom ? 0 : -1)
                     : material->findData(kept.card, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
  // A card the library has not listed yet is chosen when it does.
  pendingCard = !kept.card.isEmpty() && at < 0 ? kept.card : QString();
  if (material->currentIndex() == at)
    MaterialPicked();
  else
    material->setCurrentIndex(at);
  if (at <= 0) {
    if (materialName) materialName->setText(kept.name);
    NameTheTypedRow();
    if (youngs) youngs->setValue(kept.youngs);
    if (poisson) poisson->setValue(kept.poisson);
    if (yield) yield->setValue(kept.yield);
    if (density) density->setValue(kept.density);
  }
}

void StudyPanel::TradeMaterialFor(const QString& part) {
  if (!materialOf.isEmpty()) keptMaterials.insert(materialOf, MaterialNow());
  materialOf = part;
  // The bodies listed are the left part's: they keep their cards, and the material the
  // box takes for the next part is none of theirs.
  if (bodies) bodies->Reset();
  const auto kept = keptMaterials.constFind(part);
  TakeMaterial(kept != keptMaterials.cend() ? *kept : KeptMaterial());
}

void StudyPanel::TradeLoadFor(const QString& part) {
  if (!loadOf.isEmpty()) keptLoads.insert(loadOf, KeptLoad{forceValue, forceDirection, forceReversed, pressureValue});
  loadOf = part;
  const KeptLoad kept = keptLoads.value(part);
  forceValue = kept.force;
  forceDirection = kept.direction;
  forceReversed = kept.reversed;
  pressureValue = kept.pressure;
  RefreshSetup();
}

void StudyPanel::RememberWhereTheyStood() {
  if (carrying || subjectPath.isEmpty() || !measured) return;
  if (!heldOn || !pushedOn || heldOn->count() == 0 || pushedOn->count() == 0) return;
  const auto remember = [](const QComboBox* chooser, const QString& tokens, const QString& name, Stood& stood) {
    stood.index = chooser->currentIndex();
    stood.tokens = stood.index == 6 ? tokens : QString();
    stood.text = stood.index == 6 ? name : chooser->currentText();
  };
  remember(heldOn, fixedTokens, fixedPickedName, stoodFixed);
  remember(pushedOn, loadTokens, loadPickedName, stoodLoad);
  stoodFixed.held = SideHeld(0) >= 0;
  stoodLoad.held = SideHeld(1) >= 0;
  stoodPath = subjectPath;
  stoodStamp = subjectStamp;
}

void StudyPanel::AskTheMaterialLibrary() {
  libraryAsked = true;
  libraryAnswered = false;
  libraryRefusal.clear();
  NoteMaterialChoice();
  Engine::RunJsonAsync(
      this, {QStringLiteral("materials"), QStringLiteral("list")},
      [this](const EngineReply& reply) {
        libraryAnswered = true;
        library.clear();
        QString why;
        if (!reply.ran)
          libraryRefusal = reply.reason;
        else if (reply.exitCode != 0)
          libraryRefusal = reply.sentence();
        else if (!ReadMaterialEntries(reply.json, library, why))
          libraryRefusal = why.isEmpty() ? reply.reason : why;
        if (!libraryRefusal.isEmpty()) library.clear();
        NoteMaterialChoice();
      },
      kSubjectLibraryMs);
}

void StudyPanel::NoteMaterialChoice() {
  if (!material) return;
  const bool wanted = !pendingCard.isEmpty();
  const QString kept = wanted ? pendingCard : material->currentData().toString();
  QSignalBlocker quiet(material);
  material->clear();
  material->addItem(QStringLiteral("Custom"), QString());
  const bool read = libraryAnswered && libraryRefusal.isEmpty();
  // A card chosen before the library is read again stays the study's: the list is empty
  // while it is read, and the card is chosen again once it is listed.
  if (!read && !kept.isEmpty() && !kept.startsWith(QLatin1String("std:"))) pendingCard = kept;
  MaterialShelf shelf;
  if (read) {
    shelf = ShelfFor(library, StudyNeeds::Strength);
    const auto addCard = [this](const MaterialEntry& card) {
      material->addItem(MaterialCardShown(card.name), card.name);
      material->setItemData(material->count() - 1,
                            PlainTip(QStringLiteral("%1; yield %2")
                                         .arg(card.family, SubjectCardStress(card, "YieldStrength"))),
                            Qt::ToolTipRole);
    };
    // The EN 10025-2 steels stand first, in grade order, whether their cards are written
    // yet or not, so that the list keeps one order here and in the thermal study.
    for (const OfferedMaterial& offered : OfferedInOrder(shelf, library, kept)) {
      if (offered.card) {
        addCard(*offered.card);
        continue;
      }
      material->addItem(MaterialCardShown(offered.grade), QStringLiteral("std:%1").arg(offered.grade));
      material->setItemData(material->count() - 1,
                            QStringLiteral("EN 10025-2 structural steel; the card is written when chosen"),
                            Qt::ToolTipRole);
    }
  }
  int again = material->findData(kept, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
  // A grade the study's file or the part names as its card, on a shelf that has not
  // written that card yet (another data folder wrote it), is the grade offered: chosen,
  // its card is written and then chosen, as the thermal study takes it.
  if (again < 0 && wanted && read && !kept.startsWith(QLatin1String("std:")))
    again = material->findData(QStringLiteral("std:%1").arg(kept), Qt::UserRole,
                               Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (again > 0) pendingCard.clear();
  if (again > 0)
    material->setCurrentIndex(again);
  else
    material->setCurrentIndex(customChosen ? 0 : -1);
  NameTheTypedRow();
  material->setPlaceholderText(QStringLiteral("Select material..."));
  material->setToolTip(read ? PlainTip(shelf.Said()) : QString());
  const QString status = !libraryAnswered           ? QStringLiteral("Reading materials...")
                         : !libraryRefusal.isEmpty() ? QStringLiteral("Materials not read: %1").arg(libraryRefusal)
                                                     : QString();
  SayMaterialStatus(status);
  Reason("StudyMaterialChoice", !read ? status : QStringLiteral("Material of the body"));
  quiet.unblock();
  // Of a part of several bodies, the chosen body's card, which the list may only now hold.
  if (bodies && solids > 1 && !wanted) bodies->MaterialShown();
  // A part's own card, listed only now, fills the figures as a pick of it does.
  if (wanted && pendingCard.isEmpty()) MaterialPicked();
}

void StudyPanel::NameTheTypedRow() {
  if (!material || material->count() == 0) return;
  // Figures typed under a name, or given so by the study's file, are that material: the
  // list names it as the set-up and the result cards do ("Steel"), not "Custom" beside
  // it, and marks it typed where a card of that name is listed too.
  const QString named = materialName ? materialName->text().trimmed() : QString();
  QString text = QStringLiteral("Custom");
  if (material->currentIndex() == 0 && !named.isEmpty()) {
    text = named;
    for (int i = 1; i < material->count(); ++i) {
      if (material->itemText(i).compare(named, Qt::CaseInsensitive) == 0 ||
          material->itemData(i).toString().compare(named, Qt::CaseInsensitive) == 0) {
        text = QStringLiteral("%1 (typed figures)").arg(named);
        break;
      }
    }
  }
  if (material->itemText(0) != text) material->setItemText(0, text);
}

void StudyPanel::SayMaterialStatus(const QString& text) {
  if (!materialLine) return;
  materialLine->setText(text);
  materialLine->setVisible(!text.isEmpty());
  const bool refused = libraryAnswered && !libraryRefusal.isEmpty();
  if (askLibraryAgain) askLibraryAgain->setVisible(refused);
  if (materialStatus) materialStatus->setVisible(!text.isEmpty() || refused);
}

void StudyPanel::MaterialPicked() {
  customChosen = material->currentIndex() == 0;
  NameTheTypedRow();
  const QString key = material->currentData().toString();
  if (key.startsWith(QLatin1String("std:"))) {
    const QString grade = key.mid(4);
    gradeBeingAdded = grade;
    SayMaterialStatus(QStringLiteral("Adding %1...").arg(grade));
    Engine::RunJsonAsync(
        this, {QStringLiteral("materials"), QStringLiteral("add"), QStringLiteral("--standard"), grade},
        [this, grade](const EngineReply& added) {
          if (!added.ran || added.exitCode != 0) {
            SayMaterialStatus(added.sentence());
            gradeBeingAdded.clear();
            gradeAssignedTo.reset();
            return;
          }
          Engine::RunJsonAsync(
              this, {QStringLiteral("materials"), QStringLiteral("list")},
              [this, grade](const EngineReply& listed) {
                QList<MaterialEntry> cards;
                QString why;
                if (listed.ran && listed.exitCode == 0 && ReadMaterialEntries(listed.json, cards, why)) library = cards;
                NoteMaterialChoice();
                const int found = material->findData(grade, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
                gradeBeingAdded.clear();
                if (found >= 0) material->setCurrentIndex(found);
                if (found >= 0 && gradeAssignedTo) emit MaterialAssigned(*gradeAssignedTo, grade);
                gradeAssignedTo.reset();
              },
              kSubjectLibraryMs);
        },
        kSubjectLibraryMs);
    return;
  }
  if (bodies) bodies->TakeCard(key);
  const MaterialEntry* card = nullptr;
  if (!key.isEmpty()) {
    for (const MaterialEntry& each : library) {
      if (each.name != key) continue;
      if (!card || each.library == QLatin1String("own")) card = &each;
    }
  }
  const bool typed = !card;
  for (QWidget* box : {static_cast<QWidget*>(materialName), static_cast<QWidget*>(youngs),
                       static_cast<QWidget*>(poisson), static_cast<QWidget*>(yield), static_cast<QWidget*>(density)})
    if (box) box->setEnabled(typed);
  if (typed) {
    if (materialSource) materialSource->hide();
    for (const SubjectFigureRow& row : kSubjectFigureRows) Reason(row.row, QString::fromLatin1(row.reason));
  } else {
    // The card by the name every other line shows it by; the spec takes its id.
    if (materialName) materialName->setText(MaterialCardShown(card->name));
    if (materialSource) {
      materialSource->setText(card->description.isEmpty() ? QString()
                                                          : QStringLiteral("Source: %1").arg(card->description));
      materialSource->setToolTip(PlainTip(card->description));
      materialSource->setVisible(!card->description.isEmpty());
    }
    if (youngs) youngs->setValue(SubjectCardField(*card, "YoungsModulus"));
    if (poisson) poisson->setValue(SubjectCardField(*card, "PoissonRatio"));
    if (yield) yield->setValue(SubjectCardField(*card, "YieldStrength"));
    if (density) density->setValue(SubjectCardField(*card, "Density"));
    const QString off = QStringLiteral("off %1's card; choose (figures typed below) to type your own").arg(card->name);
    for (const SubjectFigureRow& row : kSubjectFigureRows) Reason(row.row, off);
  }
  NoteTheCost();
  NoteWhatCanBeRun();
}

QStringList StudyPanel::UsableMaterials() const {
  QStringList usable;
  if (!material) return usable;
  for (int i = 1; i < material->count(); ++i) {
    const QString data = material->itemData(i).toString();
    if (!data.isEmpty()) usable.append(data);
  }
  return usable;
}

void StudyPanel::MaterialForBodyNow(int row, const QString& card) {
  if (!material) return;
  if (solids > 1 && (!bodies || !bodies->SelectRow(row))) return;
  const int item = material->findData(card, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (item < 0) return;
  const bool listed = solids > 1 && bodies && row >= 0 && row < bodies->RowCount();
  // A grade not on the shelf yet is no card: the part is given the card its grade is
  // written as, and only once it is written.
  if (card.startsWith(QLatin1String("std:")))
    gradeAssignedTo = listed ? bodies->RowAt(row).name : QString();
  else
    emit MaterialAssigned(listed ? bodies->RowAt(row).name : QString(), card);
  if (item == material->currentIndex()) {
    if (bodies) bodies->TakeCard(card);
  } else {
    material->setCurrentIndex(item);
  }
  NoteChosenBy(QStringLiteral("StudyMaterialChoice"));
}

bool StudyPanel::SetBodyMaterialNow(const QString& body, const QString& card, QString& reason) {
  if (solids > 1 && bodies && !bodies->PickByName(body, reason)) return false;
  const int item =
      material ? material->findData(card, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive) : -1;
  if (item < 0) {
    reason = libraryAnswered ? QStringLiteral("%1 is not a structural material. Choose another material.").arg(card)
                             : QStringLiteral("Loading material library...");
    return false;
  }
  material->setCurrentIndex(item);
  NoteChosenBy(QStringLiteral("StudyMaterialChoice"));
  return true;
}

void StudyPanel::OfferPartMaterial(const QString& card) {
  const QString offered = card.trimmed();
  // A card the library has not listed yet is offered again as the panel next changes.
  if (offered.isEmpty() || subjectPath.isEmpty() || !material || materialChosen || !pendingCard.isEmpty() ||
      solids > 1 || !libraryAnswered)
    return;
  const int item = material->findData(offered, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (item <= 0) return;
  material->setCurrentIndex(item);
  NoteChosenBy(QStringLiteral("StudyMaterialChoice"));
}

void StudyPanel::FollowPartMaterial(const QString& was, const QString& now) {
  // Between an edit and its rebuild the panel has no part, but its material stays with
  // the part that comes back: the card the part has now is the one it comes back with.
  if (was.isEmpty() || (subjectPath.isEmpty() && materialOf.isEmpty()) || !material || solids > 1) return;
  KeptMaterial kept = MaterialNow();
  if (kept.custom || kept.card != was) return;
  // A card the answered library does not offer is no material of this study.
  const auto exact = Qt::MatchExactly | Qt::MatchCaseSensitive;
  const bool offered = !now.isEmpty() && (!libraryAnswered || material->findData(now, Qt::UserRole, exact) > 0);
  kept.card = offered ? now : QString();
  kept.chosen = offered;
  // The card's name was in the typed name's box; with no card the study has no name either.
  if (!offered) kept.name.clear();
  TakeMaterial(kept);
  NoteWhatCanBeRun();
}

void StudyPanel::SubjectFolderMoved(const QString& from, const QString& to) {
  using MovedPaths::Move;
  foldersMoved.append({from, to});
  for (QString* path : {&subjectPath, &stoodPath, &runPath, &outcomeOf, &materialOf, &loadOf, &restoringFor,
                        &sizeTypedOn, &settlement.runFolder})
    Move(*path, from, to);
  MovedPaths::MoveKeys(keptMaterials, from, to);
  MovedPaths::MoveKeys(keptNames, from, to);
  MovedPaths::MoveKeys(keptSizes, from, to);
  MovedPaths::MoveKeys(keptLoads, from, to);
  MovedPaths::MoveKeys(keptSetups, from, to);
  MovedPaths::MoveKeys(keptOutcomes, from, to);
  for (KeptOutcome& kept : keptOutcomes) Move(kept.settlement.runFolder, from, to);
  MovedPaths::MoveAll(setUpHere, from, to);
  if (bodies) bodies->FolderMoved(from, to);
}

QJsonObject StudyPanel::SetUpByCard(QJsonObject setup) const {
  QJsonObject given = setup.value(QLatin1String("material")).toObject();
  const QString name = given.value(QLatin1String("name")).toString().trimmed();
  if (!given.contains(QLatin1String("youngsModulusMPa")) || name.isEmpty()) return setup;
  // A figure as the form's box holds it: the card's own is rounded and bounded there.
  const auto held = [](const QDoubleSpinBox* box, double value) {
    if (!box) return value;
    const double scale = std::pow(10.0, box->decimals());
    return std::clamp(std::round(value * scale) / scale, box->minimum(), box->maximum());
  };
  const auto figure = [&given](const char* key) { return given.value(QLatin1String(key)).toDouble(0); };
  const auto named = [&name](const QString& card) { return name == card || name == MaterialCardShown(card); };
  const auto same = [&](const MaterialEntry& card) {
    return named(card.name) &&
           figure("youngsModulusMPa") == held(youngs, SubjectCardField(card, "YoungsModulus")) &&
           figure("poissonsRatio") == held(poisson, SubjectCardField(card, "PoissonRatio")) &&
           figure("yieldMPa") == held(yield, SubjectCardField(card, "YieldStrength")) &&
           figure("densityKgM3") == held(density, SubjectCardField(card, "Density"));
  };
  QString card;
  const auto listed = std::find_if(library.cbegin(), library.cend(), same);
  if (listed != library.cend()) card = listed->name;
  // A card the library has not listed yet holds the figures it filled the form with, and
  // is chosen again as soon as it is listed: it is still the material.
  else if (!pendingCard.isEmpty() && named(pendingCard))
    card = pendingCard;
  if (card.isEmpty()) return setup;
  for (const char* key : {"youngsModulusMPa", "poissonsRatio", "yieldMPa", "densityKgM3"})
    given.remove(QLatin1String(key));
  given.insert(QStringLiteral("name"), card);
  setup.insert(QStringLiteral("material"), given);
  return setup;
}

QString StudyPanel::MaterialChosenName() const {
  if (!material) return QString();
  const QString data = material->currentData().toString();
  if (!data.isEmpty() && !data.startsWith(QLatin1String("std:"))) return data;
  return materialName ? materialName->text() : QString();
}

bool StudyPanel::ListingBodies() const {
  return bodies && bodies->Listing();
}

int StudyPanel::BodiesListed() const {
  return bodies ? bodies->RowCount() : 0;
}

QStringList StudyPanel::BodiesSaid() const {
  return bodies ? bodies->Said() : QStringList();
}

bool StudyPanel::PickBody(int n, QString& reason) {
  if (!bodies) return false;
  return bodies->Pick(n, reason);
}

int StudyPanel::BodyPicked() const {
  if (solids <= 1 || !bodies) return 0;
  const int at = bodies->At();
  return at < 0 ? 0 : bodies->RowAt(at).number;
}

bool StudyPanel::SelectBodySolid(int solid) {
  if (solids <= 1 || !bodies) return false;
  for (int row = 0; row < bodies->RowCount(); ++row)
    if (bodies->RowAt(row).number == solid) return bodies->SelectRow(row);
  return false;
}

void StudyPanel::ShowOpenedRecord(const StudyRecord& record) {
  recordOpened = true;
  openedPart = QFileInfo(record.of.path).fileName();
  QStringList names;
  // A card's key that the record keeps ("Steel-S235") is named as the chooser on the
  // part's tab names it ("Steel S235"); a name already in words ("Aluminium 6061-T6")
  // stays as it is.
  const auto shown = [](const QString& name) { return name.contains(u' ') ? name : MaterialCardShown(name); };
  for (const StudyMaterialRow& row : record.materials) names.append(shown(row.material.name));
  QString materialText = names.join(QStringLiteral(", "));
  if (record.materials.isEmpty() && record.material.hasModulus) materialText = shown(record.material.name);
  if (materialText.trimmed().isEmpty() && record.material.hasModulus && record.material.youngsModulusMPa > 0) {
    materialText =
        QStringLiteral("E %1%2")
            .arg(FigureTyped(record.material.youngsModulusMPa, QStringLiteral("MPa")),
                 record.material.hasYield
                     ? QStringLiteral(", yield %1").arg(FigureTyped(record.material.yieldMPa, QStringLiteral("MPa")))
                     : QString());
  }
  openedMaterial = materialText;
  openedFixed.clear();
  if (!record.restraint.regions.isEmpty()) {
    const QStringList held = record.restraint.regions.first().holds;
    openedFixed = QStringLiteral("Fixed: %1 nodes%2")
                      .arg(Figures::Whole(record.restraint.nodeCount),
                           !held.isEmpty() && held.size() < 3
                               ? QStringLiteral(", holds %1").arg(held.join(QStringLiteral(", ")))
                               : QString());
  } else if (record.restraint.nodeCount > 0) {
    openedFixed = QStringLiteral("Fixed: %1 nodes").arg(Figures::Whole(record.restraint.nodeCount));
  }
  openedLoad.clear();
  openedPressure = record.hasLoad && record.load.hasPressure;
  if (openedPressure) {
    openedLoad = FigureAt(record.load.pressure.pressureMPa, QStringLiteral("MPa"), 3, Figures::Zeros::Trim);
  } else if (record.hasLoad) {
    const StudyTriple& f = record.load.askedForceN;
    openedLoad = QStringLiteral("Force: %1")
                     .arg(FigureSignificant(std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]), QStringLiteral("N")));
  }
  openedMeshMade = record.mesh;
  openedMesh = record.mesh.nodes > 0 ? QStringLiteral("%1 nodes, %2 elements")
                                           .arg(Figures::Whole(record.mesh.nodes), Figures::Whole(record.mesh.elements))
                                     : QString();
  NoteWhatCanBeRun();
}

void StudyPanel::LetTheOpenedRecordGo() {
  if (!recordOpened) return;
  recordOpened = false;
  openedPart.clear();
  openedMaterial.clear();
  openedFixed.clear();
  openedLoad.clear();
  openedMesh.clear();
  openedMeshMade = StudyRecord::Mesh();
  openedPressure = false;
  // Its name and its results went with it; a part in hand keeps its own.
  if (subjectPath.isEmpty()) {
    NameTheStudyShown(QString());
    if (steps) {
      steps->SetResults({});
      steps->SetOutOfDate(false);
    }
  }
  NoteWhatCanBeRun();
}

QString StudyPanel::StudyName() const {
  return named ? named->text().trimmed() : QString();
}

void StudyPanel::NameTheStudyShown(const QString& name) {
  studyShownName = name.trimmed();
  if (steps) steps->SetStudyName(StudyNameInSteps());
}

QString StudyPanel::StudyNameInSteps() const {
  // With no part in hand the form's name is only its blank "study": the steps then
  // name the study whose result they show.
  if (subjectPath.isEmpty() && !studyShownName.isEmpty()) return studyShownName;
  // Nor is that blank a name of anything shown when no result is either.
  if (subjectPath.isEmpty() && StudyName() == QLatin1String("study")) return QString();
  return StudyName();
}
