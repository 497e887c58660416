// A person's edit of the stress set-up as one step of the window's Undo: the set-up taken
// whole as the edit found it and as it left it, so that Undo and Redo put back the faces,
// the support, the material and the mesh size together, with the panel, its markers and
// the set-up kept beside the part following as after any edit.

#include "studies/StudyPanel.h"

#include "common/Figures.h"
#include "studies/PanelControls.h"

#include <QSignalBlocker>
#include <QTimer>

#include <utility>

namespace {

bool SameFace(const StudyPanel::PickedFace& a, const StudyPanel::PickedFace& b) {
  return a.token == b.token && a.name == b.name && a.index == b.index && a.solid == b.solid;
}

bool SameFaces(const QList<StudyPanel::PickedFace>& a, const QList<StudyPanel::PickedFace>& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (!SameFace(a.at(i), b.at(i))) return false;
  return true;
}

QString FacesNamed(const QList<StudyPanel::PickedFace>& faces) {
  QStringList names;
  for (const StudyPanel::PickedFace& face : faces)
    if (!face.token.isEmpty() && !names.contains(face.name)) names << face.name;
  return names.join(QStringLiteral(", "));
}

// The role's name as the set-up heads its section.
QString RoleTitle(const QString& role) {
  if (role == QLatin1String("restraint")) return QStringLiteral("Fixed Support");
  if (role == QLatin1String("load")) return QStringLiteral("Force");
  return QStringLiteral("Pressure");
}

}  // namespace

bool StudyPanel::SetUpState::operator==(const SetUpState& other) const {
  for (int i = 0; i < 3; ++i)
    if (!SameFaces(faces[i], other.faces[i])) return false;
  const KeptMaterial& a = material;
  const KeptMaterial& b = other.material;
  return subject == other.subject && load == other.load && a.card == b.card && a.custom == b.custom &&
         a.chosen == b.chosen && a.name == b.name && a.youngs == b.youngs && a.poisson == b.poisson &&
         a.yield == b.yield && a.density == b.density && held == other.held && pushed == other.pushed &&
         holds == other.holds && loadKind == other.loadKind && fixedChosen == other.fixedChosen &&
         loadChosen == other.loadChosen && sizeMm == other.sizeMm && sizeTyped == other.sizeTyped &&
         sizeTypedOn == other.sizeTypedOn && order == other.order;
}

StudyPanel::SetUpState StudyPanel::SetUpStateNow() const {
  SetUpState state;
  state.subject = subjectPath;
  state.faces[0] = restraintFaces;
  state.faces[1] = forceFaces;
  state.faces[2] = pressureFaces;
  state.load = LoadValuesNow();
  state.material = MaterialNow();
  state.held = heldOn ? heldOn->currentIndex() : -1;
  state.pushed = pushedOn ? pushedOn->currentIndex() : -1;
  state.holds = holds ? holds->currentIndex() : 0;
  state.loadKind = loadKind ? loadKind->currentIndex() : 0;
  state.fixedChosen = fixedChosen;
  state.loadChosen = loadChosen;
  state.sizeMm = elementSize ? elementSize->value() : 0;
  state.sizeTyped = sizeTyped;
  state.sizeTypedOn = sizeTypedOn;
  state.order = elementOrder ? elementOrder->currentIndex() : 0;
  return state;
}

bool StudyPanel::PutSetUpState(const SetUpState& state, QString& reason) {
  if (SolveHereUnderWay()) {
    reason = QStringLiteral("A study is running. Its setup is not changed under it.");
    return false;
  }
  puttingSetUp = true;
  restraintFaces = state.faces[0];
  forceFaces = state.faces[1];
  pressureFaces = state.faces[2];
  forceValue = state.load.value(QLatin1String("force")).toDouble();
  forceDirection = state.load.value(QLatin1String("direction")).toInt();
  forceReversed = state.load.value(QLatin1String("reversed")).toBool();
  pressureValue = state.load.value(QLatin1String("pressure")).toDouble();
  // The faces' own bookkeeping (their tokens, names, choosers and the load's case) is
  // made again from the lists, as an edit of them makes it.
  SyncRole(0);
  SyncRole(1);
  const auto stand = [](QComboBox* chooser, int at) {
    if (!chooser || at < -1 || at >= chooser->count() || chooser->currentIndex() == at) return;
    const QSignalBlocker quiet(chooser);
    chooser->setCurrentIndex(at);
  };
  // A side chosen in place of picked faces is where its chooser stands.
  if (restraintFaces.isEmpty()) stand(heldOn, state.held);
  if (forceFaces.isEmpty() && pressureFaces.isEmpty()) stand(pushedOn, state.pushed);
  stand(holds, state.holds);
  TakeMaterial(state.material);
  // Whether the size was typed is put first: the box's change settles the size again,
  // and a size not typed is fitted over.
  sizeTyped = state.sizeTyped;
  sizeTypedOn = state.sizeTypedOn;
  if (elementSize) {
    fittingSize = true;
    elementSize->setValue(state.sizeMm);
    fittingSize = false;
    sizeShown = elementSize->value();
  }
  if (elementOrder && state.order >= 0 && state.order < elementOrder->count()) elementOrder->setCurrentIndex(state.order);
  ApplyLoadValues();
  // After the load's figures, which set a force's kind as they put the force back.
  if (loadKind && state.loadKind >= 0 && state.loadKind < loadKind->count()) loadKind->setCurrentIndex(state.loadKind);
  fixedChosen = state.fixedChosen;
  loadChosen = state.loadChosen;
  puttingSetUp = false;
  facesSentence.clear();
  NoteTheFaces();
  NoteTheCases();
  NoteTheBlocks();
  NoteTheCost();
  NoteWhatCanBeRun();
  emit LoadsChanged();
  return true;
}

void StudyPanel::SetUpEditBegins() {
  if (setUpEditDepth++ == 0) setUpBefore = SetUpStateNow();
}

void StudyPanel::SetUpEditEnds(bool done, const QString& title) {
  if (--setUpEditDepth > 0) return;
  if (!done || puttingSetUp || RestoringSetup()) return;
  const SetUpState after = SetUpStateNow();
  if (after == setUpBefore || after.subject != setUpBefore.subject || after.subject.isEmpty()) return;
  emit SetUpEdited(title, QString(), setUpBefore, after);
}

bool StudyPanel::AddFaces(const QString& role, const QList<PickedFace>& faces, QString& reason) {
  SetUpEditBegins();
  const bool done = AddFacesNow(role, faces, reason);
  SetUpEditEnds(done, QStringLiteral("%1 on %2").arg(RoleTitle(role), FacesNamed(faces)));
  return done;
}

bool StudyPanel::RemoveFace(const QString& role, int index, QString& reason) {
  const QString named = FacesNamed(FacesOf(role).mid(index, 1));
  SetUpEditBegins();
  const bool done = RemoveFaceNow(role, index, reason);
  SetUpEditEnds(done, QStringLiteral("Remove %1 from %2").arg(named, RoleTitle(role)));
  return done;
}

bool StudyPanel::TakeFace(const QString& role, const QString& token, const QString& name,
                          const std::array<double, 3>& point, QString& reason) {
  SetUpEditBegins();
  const bool done = TakeFaceNow(role, token, name, point, reason);
  SetUpEditEnds(done, QStringLiteral("%1 on %2").arg(RoleTitle(role), name));
  return done;
}

bool StudyPanel::SetBodyMaterial(const QString& body, const QString& card, QString& reason) {
  SetUpEditBegins();
  const bool done = SetBodyMaterialNow(body, card, reason);
  SetUpEditEnds(done, QStringLiteral("Material %1").arg(material ? material->currentText() : card));
  return done;
}

void StudyPanel::MaterialForBody(int row, const QString& card) {
  SetUpEditBegins();
  MaterialForBodyNow(row, card);
  SetUpEditEnds(true, QStringLiteral("Material %1").arg(material ? material->currentText() : card));
}

bool StudyPanel::SetControl(const QString& name, const QString& value, QString& reason) {
  // A control the model's hand sets is one step, as the person's edit of it is.
  SetUpEditBegins();
  const bool set = SetControlNow(name, value, reason);
  SetUpEditEnds(set, PanelControls::StepTitleOf(findChild<QWidget*>(name), value));
  return set;
}

void StudyPanel::WatchChoicesBefore() {
  const std::array<QComboBox*, 4> choosers{heldOn, pushedOn, holds, loadKind};
  for (size_t i = 0; i < choosers.size(); ++i) {
    QComboBox* chooser = choosers[i];
    if (!chooser) continue;
    choiceShown[i] = chooser->currentIndex();
    connect(chooser, &QComboBox::currentIndexChanged, this, [this, i, chooser] {
      const int was = std::exchange(choiceShown[i], chooser->currentIndex());
      if (setUpEditDepth > 0 || puttingSetUp || RestoringSetup()) return;
      choiceBefore = SetUpStateNow();
      int* const fields[4] = {&choiceBefore.held, &choiceBefore.pushed, &choiceBefore.holds, &choiceBefore.loadKind};
      *fields[i] = was;
      choicePending = chooser;
      // The person's choice is taken in before control comes back here; a change the
      // panel makes leaves no choice waiting.
      QTimer::singleShot(0, this, [this, chooser] {
        if (choicePending == chooser) choicePending = nullptr;
      });
    });
  }
}

void StudyPanel::NoteChoicesShown() {
  const std::array<QComboBox*, 4> choosers{heldOn, pushedOn, holds, loadKind};
  for (size_t i = 0; i < choosers.size(); ++i)
    if (choosers[i]) choiceShown[i] = choosers[i]->currentIndex();
}

void StudyPanel::WatchChoicesAfter() {
  for (QComboBox* chooser : {heldOn, pushedOn, holds, loadKind}) {
    if (!chooser) continue;
    connect(chooser, &QComboBox::activated, this, [this, chooser] {
      if (std::exchange(choicePending, nullptr) != chooser || setUpEditDepth > 0 || puttingSetUp) return;
      const SetUpState after = SetUpStateNow();
      if (after == choiceBefore || after.subject != choiceBefore.subject || after.subject.isEmpty()) return;
      emit SetUpEdited(PanelControls::StepTitleOf(chooser, chooser->currentText()), QString(), choiceBefore, after);
    });
  }
}
