// A person's edit of the stress set-up as one step of the window's Undo: the set-up taken
// whole as the edit found it and as it left it, so that Undo and Redo put back the faces,
// the support, the material, the mesh size, the load cases and More Settings' options
// together, with the panel, its markers and the set-up kept beside the part following as
// after any edit.

#include "studies/StudyPanel.h"

#include "common/FigureBox.h"
#include "common/Figures.h"
#include "studies/PanelControls.h"

#include <QCheckBox>
#include <QJsonValue>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>

#include <utility>

namespace {

// Two picked faces match when token, name, index and solid all agree, so a face that kept its
// token but was renamed counts as changed.
bool SameFace(const StudyPanel::PickedFace& a, const StudyPanel::PickedFace& b) {
  return a.token == b.token && a.name == b.name && a.index == b.index && a.solid == b.solid;
}

// Order counts: the lists are compared place by place, so the same two faces held the other way
// round are a different set-up.
bool SameFaces(const QList<StudyPanel::PickedFace>& a, const QList<StudyPanel::PickedFace>& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (!SameFace(a.at(i), b.at(i))) return false;
  return true;
}

// Builds the face part of a step's title. A face with no token is left out and a name met twice is
// given once, so "Face 3", "Face 3", "Face 5" reads "Face 3, Face 5". An empty list gives an empty
// text.
QString FacesNamed(const QList<StudyPanel::PickedFace>& faces) {
  QStringList names;
  for (const StudyPanel::PickedFace& face : faces)
    if (!face.token.isEmpty() && !names.contains(face.name)) names << face.name;
  return names.join(QStringLiteral(", "));
}

// The role's name as the set-up heads its section.
QString RoleTitle(const QString& role) {
  // Any role other than "restraint" and "load" falls through to the pressure title.
  if (role == QLatin1String("restraint")) return QStringLiteral("Fixed Support");
  if (role == QLatin1String("load")) return QStringLiteral("Force");
  return QStringLiteral("Pressure");
}

// The id is a dynamic property set on the widget and serves as the key in the options object and
// in the watchers' records. Two controls need different ids, or the later one would replace the
// earlier under the same key. A widget without the property gives an empty text.
QString HandIdOf(const QWidget* control) {
  return control->property("handId").toString();
}

// The value's JSON kind follows the control: a number for the two spin boxes, true or false for a
// check box, the index for a chooser, the text for a line. A widget of another kind gives null,
// which is not the undefined value that PutOptionValue takes as "no entry".
QJsonValue OptionValue(const QWidget* control) {
  if (const auto* box = qobject_cast<const QDoubleSpinBox*>(control)) return box->value();
  if (const auto* box = qobject_cast<const QSpinBox*>(control)) return box->value();
  if (const auto* check = qobject_cast<const QCheckBox*>(control)) return check->isChecked();
  if (const auto* chooser = qobject_cast<const QComboBox*>(control)) return chooser->currentIndex();
  if (const auto* line = qobject_cast<const QLineEdit*>(control)) return line->text();
  return QJsonValue();
}

void PutOptionValue(QWidget* control, const QJsonValue& value) {
  // A key absent from the kept object comes back undefined, and the control is then left as it
  // stands. A control already at the value is not set again either.
  if (value.isUndefined() || OptionValue(control) == value) return;
  if (auto* box = qobject_cast<QDoubleSpinBox*>(control)) {
    box->setValue(value.toDouble());
  } else if (auto* box = qobject_cast<QSpinBox*>(control)) {
    box->setValue(value.toInt());
  } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
    check->setChecked(value.toBool());
  } else if (auto* chooser = qobject_cast<QComboBox*>(control)) {
    // The list may hold fewer entries than when the index was taken, so an index outside it is
    // passed over. An index of -1, for nothing chosen, is passed over too.
    if (value.toInt() >= 0 && value.toInt() < chooser->count()) chooser->setCurrentIndex(value.toInt());
  } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
    line->setText(value.toString());
  }
}

// The option as its step names it: a figure as typed, in the unit its box shows; a count
// as it stands; a box ticked "on" or "off"; the choice or the text as it reads.
QString OptionSaid(const QWidget* control) {
  if (const auto* box = qobject_cast<const QDoubleSpinBox*>(control)) {
    // A plain double spin box that is no FigureBox has no unit to give, and its figure is put with
    // an empty one.
    const auto* figure = qobject_cast<const FigureBox*>(box);
    return FigureTyped(box->value(), figure ? figure->Unit() : QString());
  }
  if (const auto* box = qobject_cast<const QSpinBox*>(control)) return QString::number(box->value());
  if (const auto* check = qobject_cast<const QCheckBox*>(control))
    return check->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
  if (const auto* chooser = qobject_cast<const QComboBox*>(control)) return chooser->currentText();
  if (const auto* line = qobject_cast<const QLineEdit*>(control)) return line->text().trimmed();
  return QString();
}

}  // namespace

// This comparison decides whether an edit becomes a step: the watchers and SetUpEditEnds drop one
// whose two states are equal. A field added to SetUpState has to be added here as well, or an edit
// of that field alone would leave no step. Figures are compared exactly, with no tolerance.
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
         sizeTypedOn == other.sizeTypedOn && order == other.order && options == other.options;
}

// Reads the set-up from the panel's lists, flags and controls without changing them. A control
// that was not made gives a stand-by value: -1 for the two side choosers, where it means nothing
// chosen, and 0 for the others. The element order is held twice, here in its own field and again
// among the options, and the two have to agree.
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
  state.options = OptionsNow();
  return state;
}

// Puts a whole kept set-up back, for Undo and Redo. The state's subject is not looked at here, so
// the caller has to match the state to the part on show. The order of the steps matters, since
// some of them write over what others put.
bool StudyPanel::PutSetUpState(const SetUpState& state, QString& reason) {
  // Asked before anything is touched, so a refusal leaves the set-up exactly as it was and gives
  // the reason.
  if (SolveHereUnderWay()) {
    reason = QStringLiteral("A study is running. Its setup is not changed under it.");
    return false;
  }
  // While this is up, the watchers below and SetUpEditEnds stay silent, so putting a set-up back
  // is not itself recorded as a new edit.
  puttingSetUp = true;
  restraintFaces = state.faces[0];
  forceFaces = state.faces[1];
  pressureFaces = state.faces[2];
  // A key absent from the load object reads as 0 or false.
  forceValue = state.load.value(QLatin1String("force")).toDouble();
  forceDirection = state.load.value(QLatin1String("direction")).toInt();
  forceReversed = state.load.value(QLatin1String("reversed")).toBool();
  pressureValue = state.load.value(QLatin1String("pressure")).toDouble();
  // The faces' own bookkeeping (their tokens, names, choosers and the load's case) is
  // made again from the lists, as an edit of them makes it.
  SyncRole(0);
  SyncRole(1);
  // Moves a chooser with its signals blocked, so the handlers of a person's choice do not run for
  // it. Here -1 is allowed, as it clears the choice; an index past the end is ignored.
  const auto stand = [](QComboBox* chooser, int at) {
    if (!chooser || at < -1 || at >= chooser->count() || chooser->currentIndex() == at) return;
    const QSignalBlocker quiet(chooser);
    chooser->setCurrentIndex(at);
  };
  // A side chosen in place of picked faces is where its chooser stands.
  if (restraintFaces.isEmpty()) stand(heldOn, state.held);
  // Forces and pressures share this one chooser, so both lists must be empty before its kept place
  // is used.
  if (forceFaces.isEmpty() && pressureFaces.isEmpty()) stand(pushedOn, state.pushed);
  stand(holds, state.holds);
  TakeMaterial(state.material);
  // Whether the size was typed is put first: the box's change settles the size again,
  // and a size not typed is fitted over.
  sizeTyped = state.sizeTyped;
  sizeTypedOn = state.sizeTypedOn;
  if (elementSize) {
    // The flag is up just for this one call, marking the change of value as the panel's own
    // fitting.
    fittingSize = true;
    elementSize->setValue(state.sizeMm);
    fittingSize = false;
    // Read back from the box and not copied from the state, because a spin box rounds to its
    // decimals and holds to its range.
    sizeShown = elementSize->value();
  }
  if (elementOrder && state.order >= 0 && state.order < elementOrder->count()) elementOrder->setCurrentIndex(state.order);
  ApplyLoadValues();
  // After the load's figures, which set a force's kind as they put the force back.
  if (loadKind && state.loadKind >= 0 && state.loadKind < loadKind->count()) loadKind->setCurrentIndex(state.loadKind);
  // Last: the load's figures put back name case 1 after its faces and count one case.
  PutOptions(state.options);
  // Put after the controls, so that whatever their handlers did to these two flags on the way is
  // written over by the kept values.
  fixedChosen = state.fixedChosen;
  loadChosen = state.loadChosen;
  puttingSetUp = false;
  facesSentence.clear();
  NoteTheWholeSetUp();
  return true;
}

// Edits may nest: the count lets the outermost one alone take the state before. If one wrapped
// edit calls another, the count goes 1, 2, 1, 0, and setUpBefore is taken at the first step.
void StudyPanel::SetUpEditBegins() {
  if (setUpEditDepth++ == 0) setUpBefore = SetUpStateNow();
}

// Closes one SetUpEditBegins, and must be called once for each, also when the edit failed; that is
// why failure is passed in as done. The outermost call alone decides and gives the title, so an
// edit made of several smaller ones is one step.
void StudyPanel::SetUpEditEnds(bool done, const QString& title) {
  if (--setUpEditDepth > 0) return;
  if (!done || puttingSetUp || RestoringSetup()) return;
  const SetUpState after = SetUpStateNow();
  // No step is made when nothing changed, when the edit brought in another part, or when there is
  // no part to hold the step.
  if (after == setUpBefore || after.subject != setUpBefore.subject || after.subject.isEmpty()) return;
  // The empty second text is the key by which typed figures are folded together in
  // WatchOptionsAfter; an edit made here carries none.
  emit SetUpEdited(title, QString(), setUpBefore, after);
}

bool StudyPanel::AddFaces(const QString& role, const QList<PickedFace>& faces, QString& reason) {
  SetUpEditBegins();
  const bool done = AddFacesNow(role, faces, reason);
  // Both texts go into one arg call, so a percent sign inside a face's name is not taken for a
  // place to fill. The role "load" with Face 3 and Face 5 gives "Force on Face 3, Face 5".
  SetUpEditEnds(done, QStringLiteral("%1 on %2").arg(RoleTitle(role), FacesNamed(faces)));
  return done;
}

bool StudyPanel::RemoveFace(const QString& role, int index, QString& reason) {
  // The face as its row named it: one of a side chosen, or one taken for the role.
  bool onSide = false;
  const int number = role == QLatin1String("restraint") ? 0 : role == QLatin1String("load") ? 1 : 2;
  // The name is read before the removal, since afterwards the index would point at the next face
  // or at none. An index past the end gives an empty list here, and RemoveFaceNow is still asked.
  const QString named = FacesNamed(FacesHeld(number, onSide).mid(index, 1));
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
  // The title is made after the edit, so the chooser reads the material now in force; the card's
  // own name stands in where there is no chooser.
  SetUpEditEnds(done, QStringLiteral("Material %1").arg(material ? material->currentText() : card));
  return done;
}

void StudyPanel::MaterialForBody(int row, const QString& card) {
  SetUpEditBegins();
  MaterialForBodyNow(row, card);
  // The inner call reports no result, so the edit is passed as done; if it changed nothing, the
  // comparison of the two states drops it.
  SetUpEditEnds(true, QStringLiteral("Material %1").arg(material ? material->currentText() : card));
}

bool StudyPanel::SetControl(const QString& name, const QString& value, QString& reason) {
  // A control the model's hand sets is one step, as the person's edit of it is.
  SetUpEditBegins();
  const bool set = SetControlNow(name, value, reason);
  SetUpEditEnds(set, PanelControls::StepTitleOf(findChild<QWidget*>(name), value));
  return set;
}

// Records the state before a choice. Qt calls slots in the order they were connected, so this has
// to be connected ahead of the panel's own handlers of the same signal, or the state would already
// hold what they did.
void StudyPanel::WatchChoicesBefore() {
  const std::array<QComboBox*, 4> choosers{heldOn, pushedOn, holds, loadKind};
  for (size_t i = 0; i < choosers.size(); ++i) {
    QComboBox* chooser = choosers[i];
    if (!chooser) continue;
    choiceShown[i] = chooser->currentIndex();
    connect(chooser, &QComboBox::currentIndexChanged, this, [this, i, chooser] {
      // Done ahead of the checks below, so the index on record stays right even for changes that
      // give no step.
      const int was = std::exchange(choiceShown[i], chooser->currentIndex());
      if (setUpEditDepth > 0 || puttingSetUp || RestoringSetup()) return;
      choiceBefore = SetUpStateNow();
      // The chooser has already moved when the signal comes, so its old index is written back into
      // the state just read. Going from 1 to 2 on heldOn, was is 1 and choiceBefore.held becomes
      // 1. This array must keep the order of the choosers above.
      int* const fields[4] = {&choiceBefore.held, &choiceBefore.pushed, &choiceBefore.holds, &choiceBefore.loadKind};
      *fields[i] = was;
      choicePending = chooser;
      // The person's choice is taken in before control comes back here; a change the
      // panel makes leaves no choice waiting.
      QTimer::singleShot(0, this, [this, chooser] {
        // Compared first, so that a choice since made in another chooser is not cleared by this
        // one's timer.
        if (choicePending == chooser) choicePending = nullptr;
      });
    });
  }
}

// Brings the indexes on record level with the choosers. A chooser moved with its signals blocked,
// as PutSetUpState does, does not reach the watcher, and the next choice would otherwise start
// from an old index.
void StudyPanel::NoteChoicesShown() {
  const std::array<QComboBox*, 4> choosers{heldOn, pushedOn, holds, loadKind};
  for (size_t i = 0; i < choosers.size(); ++i)
    if (choosers[i]) choiceShown[i] = choosers[i]->currentIndex();
}

// The second half of a choice. A combo box sends activated for a person's pick, after
// currentIndexChanged, so the state before is waiting by then. Connected after the panel's own
// handlers, it reads a state that already holds what they did.
void StudyPanel::WatchChoicesAfter() {
  for (QComboBox* chooser : {heldOn, pushedOn, holds, loadKind}) {
    if (!chooser) continue;
    connect(chooser, &QComboBox::activated, this, [this, chooser] {
      // The waiting choice is taken and cleared in one go, whatever the outcome. Picking the entry
      // already shown changes no index, so nothing is waiting and no step is made.
      if (std::exchange(choicePending, nullptr) != chooser || setUpEditDepth > 0 || puttingSetUp) return;
      const SetUpState after = SetUpStateNow();
      if (after == choiceBefore || after.subject != choiceBefore.subject || after.subject.isEmpty()) return;
      emit SetUpEdited(PanelControls::StepTitleOf(chooser, chooser->currentText()), QString(), choiceBefore, after);
    });
  }
}

// The one list of More Settings' controls, each with the caption its step is titled by. Reading,
// putting back and watching all go through it, so a control added here with its own handId is
// covered by all three. Its order is the order PutOptions sets them in: the number of load cases,
// for one, goes in before the cases' names and forces.
QList<StudyPanel::Option> StudyPanel::Options() const {
  const auto axis = [](int i) { return QString(QLatin1Char("XYZ"[i])); };
  QList<Option> all{{heldWithin, QStringLiteral("Fixed face tolerance")},
                    {pushedWithin, QStringLiteral("Load face tolerance")}};
  for (int i = 0; i < 3; ++i) all.append({couplingAt[i], QStringLiteral("Reference point %1").arg(axis(i))});
  for (int i = 0; i < 3; ++i) all.append({moment[i], QStringLiteral("Moment %1").arg(axis(i))});
  all.append({loadCases, QStringLiteral("Load cases")});
  for (int k = 0; k < 3; ++k) {
    const QString kase = QStringLiteral("Case %1").arg(k + 1);
    all.append({caseNames[k], QStringLiteral("%1 name").arg(kase)});
    // Cases and points are counted from 0 in the arrays and from 1 in the captions: k = 0 and i =
    // 2 give "Case 1 force Z".
    for (int i = 0; i < 3; ++i) all.append({caseForces[k][i], QStringLiteral("%1 force %2").arg(kase, axis(i))});
  }
  all.append({elementOrder, QStringLiteral("Element order")});
  all.append({bucklingModes, QStringLiteral("Buckling modes")});
  all.append({naturalModes, QStringLiteral("Modal modes")});
  all.append({harmonic, QStringLiteral("Harmonic sweep")});
  all.append({harmonicFrom, QStringLiteral("Sweep from")});
  all.append({harmonicTo, QStringLiteral("Sweep to")});
  all.append({harmonicStep, QStringLiteral("Sweep step")});
  all.append({damping, QStringLiteral("Damping ratio")});
  for (int i = 0; i < 3; ++i) all.append({harmonicForce[i], QStringLiteral("Sweep force %1").arg(axis(i))});
  all.append({gravity, QStringLiteral("Gravity")});
  all.append({gravityDirection, QStringLiteral("Gravity direction")});
  all.append({fatigue, QStringLiteral("Fatigue life")});
  all.append({fatigueLoading, QStringLiteral("Fatigue loading")});
  all.append({stressRatio, QStringLiteral("Stress ratio R")});
  all.append({cycles, QStringLiteral("Cycles")});
  all.append({ultimate, QStringLiteral("Ultimate tensile")});
  all.append({endurance, QStringLiteral("Endurance limit")});
  all.append({snPair, QStringLiteral("S-N Curve")});
  for (int i = 0; i < 2; ++i) {
    all.append({snCycles[i], QStringLiteral("S-N point %1 cycles").arg(i + 1)});
    all.append({snStress[i], QStringLiteral("S-N point %1 stress").arg(i + 1)});
  }
  all.append({plastic, QStringLiteral("Plasticity")});
  all.append({hardeningCurve, QStringLiteral("Hardening curve")});
  all.append({largeDisplacement, QStringLiteral("Large displacement")});
  all.append({mostIncrements, QStringLiteral("Most increments")});
  all.append({vessel, QStringLiteral("Pressure vessel")});
  all.append({vesselRadius, QStringLiteral("Vessel radius")});
  all.append({vesselWall, QStringLiteral("Vessel wall")});
  all.append({vesselPressure, QStringLiteral("Vessel pressure")});
  all.append({vesselEnds, QStringLiteral("Vessel ends")});
  all.append({convergence, QStringLiteral("Mesh convergence")});
  all.append({meshes, QStringLiteral("Mesh series")});
  all.append({finerBy, QStringLiteral("Refine by")});
  all.append({settledAt, QStringLiteral("Settle")});
  all.append({stopsAt, QStringLiteral("Stop")});
  // Controls that were not made are taken out here, so those who walk the list can use each
  // control without testing it.
  all.removeIf([](const Option& option) { return !option.control; });
  return all;
}

// Kept apart from Options() because these boxes travel in the state's material and go back through
// TakeMaterial. They are joined to the options just for watching.
QList<StudyPanel::Option> StudyPanel::MaterialFigures() const {
  QList<Option> all{{materialName, QStringLiteral("Material name")},
                    {youngs, QStringLiteral("Young's modulus")},
                    {poisson, QStringLiteral("Poisson's ratio")},
                    {yield, QStringLiteral("Yield")},
                    {density, QStringLiteral("Density")}};
  all.removeIf([](const Option& option) { return !option.control; });
  return all;
}

// Keyed by the control's id and not by its caption, so a caption can be reworded without losing
// the kept value.
QJsonObject StudyPanel::OptionsNow() const {
  QJsonObject options;
  for (const Option& option : Options()) options.insert(HandIdOf(option.control), OptionValue(option.control));
  return options;
}

void StudyPanel::PutOptions(const QJsonObject& options) {
  for (const Option& option : Options()) PutOptionValue(option.control, options.value(HandIdOf(option.control)));
}

// Keeps two values for each control: the one shown now and the one before it. A box going from 5
// to 7 leaves 5 in optionsWas and 7 in optionsShown. WatchOptionsAfter needs both to find what an
// edit replaced.
void StudyPanel::WatchOptionsBefore() {
  for (const Option& option : Options() + MaterialFigures()) {
    QWidget* control = option.control;
    const QString key = HandIdOf(control);
    // Filled in at once, so the first change already has an old value to hand on.
    optionsShown.insert(key, OptionValue(control));
    const auto changed = [this, control, key] {
      optionsWas.insert(key, optionsShown.value(key));
      optionsShown.insert(key, OptionValue(control));
    };
    // These signals also come when the program sets a control, and no check holds them back, so
    // the record follows Undo and the panel's own changes too.
    if (auto* box = qobject_cast<QDoubleSpinBox*>(control)) connect(box, &QDoubleSpinBox::valueChanged, this, changed);
    if (auto* box = qobject_cast<QSpinBox*>(control)) connect(box, &QSpinBox::valueChanged, this, changed);
    if (auto* check = qobject_cast<QCheckBox*>(control)) connect(check, &QCheckBox::toggled, this, changed);
    if (auto* chooser = qobject_cast<QComboBox*>(control))
      connect(chooser, &QComboBox::currentIndexChanged, this, changed);
    if (auto* line = qobject_cast<QLineEdit*>(control)) connect(line, &QLineEdit::textChanged, this, changed);
  }
}

// Makes a step of a person's edit of one option or material figure. The control has already
// changed by then, so the state before is rebuilt from the present one with this control's old
// value put in.
void StudyPanel::WatchOptionsAfter() {
  for (const Option& option : Options() + MaterialFigures()) {
    QWidget* control = option.control;
    const QString key = HandIdOf(control);
    const QString said = option.said;
    const auto edited = [this, control, key, said](bool folds) {
      if (setUpEditDepth > 0 || puttingSetUp || RestoringSetup() || measuring || leavingPart || subjectPath.isEmpty())
        return;
      const QJsonValue now = OptionValue(control);
      // Told before the form followed the change, the option shown is still the old one.
      const QJsonValue was = optionsShown.value(key) == now ? optionsWas.value(key) : optionsShown.value(key);
      if (was == now) return;
      SetUpState before = SetUpStateNow();
      SetUpState after = before;
      // The typed material is held with the material, not among the options: a card
      // chosen in its place puts its own figures in these boxes.
      KeptMaterial& typed = before.material;
      if (control == materialName)
        typed.name = was.toString();
      else if (control == youngs)
        typed.youngs = was.toDouble();
      else if (control == poisson)
        typed.poisson = was.toDouble();
      else if (control == yield)
        typed.yield = was.toDouble();
      else if (control == density)
        typed.density = was.toDouble();
      else
        before.options.insert(key, was);
      // The order has its own field beside its entry in the options. Both need the old value, or
      // the state before would hold two different orders.
      if (control == elementOrder) before.order = was.toInt();
      // A modulus typed chooses the material once its box is left: Redo puts it back chosen.
      if (control == youngs) after.material.chosen = true;
      const QString value = OptionSaid(control);
      // A field left empty is named by its caption alone. The key joins the control's id and the
      // part, so successive keystrokes in one box carry the same key, while the same box on
      // another part carries a different one.
      emit SetUpEdited(value.isEmpty() ? said : QStringLiteral("%1 %2").arg(said, value),
                       folds ? QStringLiteral("%1 on %2").arg(key, subjectPath) : QString(), before, after);
    };
    // A figure is the person's while its box holds the window's keyboard, whether or not
    // the window is the active one; what the panel sets into a box is none of theirs.
    const auto typed = [control, edited] {
      if (control->window()->focusWidget() == control) edited(true);
    };
    if (auto* box = qobject_cast<QDoubleSpinBox*>(control)) connect(box, &QDoubleSpinBox::valueChanged, this, typed);
    if (auto* box = qobject_cast<QSpinBox*>(control)) connect(box, &QSpinBox::valueChanged, this, typed);
    if (auto* check = qobject_cast<QCheckBox*>(control))
      connect(check, &QCheckBox::clicked, this, [edited] { edited(false); });
    if (auto* chooser = qobject_cast<QComboBox*>(control))
      connect(chooser, &QComboBox::activated, this, [edited] { edited(false); });
    if (auto* line = qobject_cast<QLineEdit*>(control))
      connect(line, &QLineEdit::textEdited, this, [edited] { edited(true); });
  }
}
