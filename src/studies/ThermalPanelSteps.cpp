// A person's edit of the thermal set-up as one step of the window's Undo: the set-up taken
// whole as the edit found it and as it left it, so that Undo and Redo put back the
// material, the boundaries and loads with their faces and the element size together,
// with the panel, its markers and the study kept beside the part following as after any
// edit.

#include "studies/ThermalPanel.h"

#include "common/Figures.h"
#include "studies/PanelControls.h"

#include <QSignalBlocker>

#include <utility>

namespace {

bool SameThermalFace(const ThermalPanel::PickedFace& a, const ThermalPanel::PickedFace& b) {
  return a.token == b.token && a.name == b.name && a.part == b.part && a.point == b.point && a.normal == b.normal;
}

// What a face taken for a role stands for, as the ribbon's thermal commands name it;
// the power as its box in the panel names it, whose figure the step carries.
QString ThermalTakenTitle(const QString& role, const QString& name) {
  const QString what = role == QLatin1String("hold")    ? QStringLiteral("Temperature")
                       : role == QLatin1String("film")  ? QStringLiteral("Convection")
                       : role == QLatin1String("power") ? QStringLiteral("Heat Flow")
                       : role == QLatin1String("flux")  ? QStringLiteral("Heat Flux")
                                                        : QStringLiteral("Radiation");
  return QStringLiteral("%1 on %2").arg(what, name);
}

}  // namespace

bool ThermalPanel::SetUpState::operator==(const SetUpState& other) const {
  for (size_t i = 0; i < picked.size(); ++i)
    if (!SameThermalFace(picked[i], other.picked[i])) return false;
  return subject == other.subject && material.index == other.material.index && material.card == other.material.card &&
         material.figures == other.material.figures && load.loads == other.load.loads &&
         load.kinds == other.load.kinds && load.figures == other.load.figures && load.size == other.load.size &&
         load.sizeTyped == other.load.sizeTyped && faceChosen == other.faceChosen && choosers == other.choosers &&
         boundarySet == other.boundarySet;
}

ThermalPanel::SetUpState ThermalPanel::SetUpStateNow() const {
  SetUpState state;
  state.subject = subjectPath;
  state.material = MaterialNow();
  state.load = LoadNow();
  state.picked = picked;
  state.faceChosen = faceChosen;
  for (int role = 0; role < 5; ++role)
    if (const QComboBox* chooser = ChooserFor(role)) state.choosers[size_t(role)] = chooser->currentIndex();
  state.boundarySet = boundarySet;
  return state;
}

bool ThermalPanel::PutSetUpState(const SetUpState& state, QString& reason) {
  if (solveRun.Alive() || SolveRunning()) {
    reason = QStringLiteral("A study is running. Its setup is not changed under it.");
    return false;
  }
  puttingSetUp = true;
  TakeMaterial(state.material);
  TakeLoad(state.load);
  picked = state.picked;
  faceChosen = state.faceChosen;
  boundarySet = state.boundarySet;
  if (measured) FillFaceChoosers();
  for (int role = 0; role < 5; ++role) {
    QComboBox* chooser = ChooserFor(role);
    const int at = state.choosers[size_t(role)];
    if (!chooser || at < -1 || at >= chooser->count() || chooser->currentIndex() == at) continue;
    const QSignalBlocker quiet(chooser);
    chooser->setCurrentIndex(at);
  }
  puttingSetUp = false;
  NoteBoundary(0);
  NoteBoundary(1);
  NoteTheFaces();
  NoteTheBlocks();
  NoteTheCost();
  Refresh();
  NoteWhatCanBeRun();
  return true;
}

void ThermalPanel::SetUpEditBegins() {
  if (setUpEditDepth++ == 0) setUpBefore = SetUpStateNow();
}

void ThermalPanel::SetUpEditEnds(bool done, const QString& title, const QString& foldsWith) {
  if (--setUpEditDepth > 0) return;
  if (!done || puttingSetUp || RestoringSetup()) return;
  const SetUpState after = SetUpStateNow();
  if (after == setUpBefore || after.subject != setUpBefore.subject || after.subject.isEmpty()) return;
  setUpAtRest = after;
  emit SetUpEdited(title, foldsWith, setUpBefore, after);
}

bool ThermalPanel::TakeFace(const QString& role, const QString& token, const QString& name,
                            const std::array<double, 3>& point, const std::array<double, 3>& normal,
                            QString& reason) {
  SetUpEditBegins();
  const bool done = TakeFaceNow(role, token, name, point, normal, reason);
  SetUpEditEnds(done, done ? TakenTitle(role, token, name) : ThermalTakenTitle(role, name));
  return done;
}

QString ThermalPanel::TakenTitle(const QString& role, const QString& token, const QString& name) const {
  // The step names the figure the face now carries, as a force's step names its force:
  // a condition without its figure reads as one not set.
  const QString title = ThermalTakenTitle(role, name);
  const qsizetype on = title.indexOf(QLatin1String(" on "));
  QString figure;
  if (role == QLatin1String("hold") || role == QLatin1String("film")) {
    const BoundaryRow& row = boundaries[picked[4].token == token && picked[0].token != token ? 1 : 0];
    if (role == QLatin1String("hold") && row.at)
      figure = FigureTyped(row.at->value(), QStringLiteral("C"));
    else if (role == QLatin1String("film") && row.film)
      figure = FigureTyped(row.film->value(), QStringLiteral("W/m2/K"));
  } else if (role == QLatin1String("power") && power && power->value() != 0) {
    figure = FigureTyped(power->value(), QStringLiteral("W"));
  } else if (role == QLatin1String("flux") && flux && flux->value() != 0) {
    figure = FigureTyped(flux->value(), QStringLiteral("W/m2"));
  }
  return figure.isEmpty() || on < 0 ? title : QStringLiteral("%1 %2%3").arg(title.left(on), figure, title.mid(on));
}

bool ThermalPanel::SetBodyMaterial(const QString& body, const QString& card, QString& reason) {
  SetUpEditBegins();
  const bool done = SetBodyMaterialNow(body, card, reason);
  SetUpEditEnds(done, QStringLiteral("Material %1").arg(material ? material->currentText() : card));
  return done;
}

void ThermalPanel::WatchEditsBefore() {
  // Connected ahead of the form's own handlers: the set-up the edit found is the one the
  // panel last settled at, before those handlers follow the new value.
  const auto begins = [this] {
    // The box typed in is measured here, before the handlers below rewrite the steps and
    // the lines over the form: measured after, in the middle of that, it stood a steps
    // tree's height off its place, and the form was scrolled by as much to put it back.
    HoldTheTypedRowInPlace();
    if (setUpEditDepth > 0) return;
    setUpBefore = setUpAtRest;
    editPending = true;
  };
  for (QDoubleSpinBox* box : {power, flux, emissivity, surround, elementSize})
    if (box) connect(box, &QDoubleSpinBox::valueChanged, this, begins);
  for (const BoundaryRow& row : boundaries)
    for (QDoubleSpinBox* box : {row.within, row.at, row.film, row.ambient})
      if (box) connect(box, &QDoubleSpinBox::valueChanged, this, begins);
  for (QComboBox* chooser : {material, boundaries[0].kind, boundaries[1].kind})
    if (chooser) connect(chooser, &QComboBox::currentIndexChanged, this, begins);
  for (int role = 0; role < 5; ++role)
    if (QComboBox* chooser = ChooserFor(role)) connect(chooser, &QComboBox::currentIndexChanged, this, begins);
}

void ThermalPanel::WatchEditsAfter() {
  // A value the person types or steps is an edit of theirs; one the panel sets (a part's
  // figures brought back, a set-up read from beside the part) is none. The box holds the
  // window's keyboard then, whether or not the window is the active one at that moment.
  // The model's hand makes its own step around what it sets (SetControl).
  const auto typed = [this](QDoubleSpinBox* box, const QString& title, const QString& foldsWith) {
    if (setUpEditDepth > 0 || puttingSetUp || sizeBeingSet || box->window()->focusWidget() != box ||
        !std::exchange(editPending, false))
      return;
    ++setUpEditDepth;
    SetUpEditEnds(true, title, foldsWith);
  };
  if (power)
    connect(power, &QDoubleSpinBox::valueChanged, this, [this, typed] {
      typed(power, QStringLiteral("Heat Flow %1").arg(FigureTyped(power->value(), QStringLiteral("W"))),
            QStringLiteral("power on %1").arg(subjectPath));
    });
  if (flux)
    connect(flux, &QDoubleSpinBox::valueChanged, this, [this, typed] {
      typed(flux, QStringLiteral("Heat Flux %1").arg(FigureTyped(flux->value(), QStringLiteral("W/m2"))),
            QStringLiteral("flux on %1").arg(subjectPath));
    });
  if (elementSize)
    connect(elementSize, &QDoubleSpinBox::valueChanged, this, [this, typed] {
      typed(elementSize, QStringLiteral("Element size %1").arg(FigureLength(elementSize->value())),
            QStringLiteral("element size on %1").arg(subjectPath));
    });
  const auto figure = [this, typed](QDoubleSpinBox* box, const QString& said, const QString& unit, const QString& key) {
    if (box)
      connect(box, &QDoubleSpinBox::valueChanged, this, [this, typed, box, said, unit, key] {
        typed(box, QStringLiteral("%1 %2").arg(said, FigureTyped(box->value(), unit)),
              QStringLiteral("%1 on %2").arg(key, subjectPath));
      });
  };
  figure(emissivity, QStringLiteral("Emissivity"), QString(), QStringLiteral("emissivity"));
  figure(surround, QStringLiteral("Radiation to"), QStringLiteral("C"), QStringLiteral("surround"));
  for (int b = 0; b < 2; ++b) {
    const BoundaryRow& row = boundaries[size_t(b)];
    const QString said = RoleSaid(b == 0 ? 0 : 4);
    const QString key = QStringLiteral("boundary %1 ").arg(b + 1);
    figure(row.within, QStringLiteral("%1 tolerance").arg(said), QStringLiteral("mm"), key + QStringLiteral("tolerance"));
    figure(row.at, QStringLiteral("%1 temperature").arg(said), QStringLiteral("C"), key + QStringLiteral("temperature"));
    figure(row.film, QStringLiteral("%1 film").arg(said), QStringLiteral("W/m2/K"), key + QStringLiteral("film"));
    figure(row.ambient, QStringLiteral("%1 ambient").arg(said), QStringLiteral("C"), key + QStringLiteral("ambient"));
  }
  // A chooser's pick is the person's when the chooser says it was activated.
  for (int role = 0; role < 5; ++role) {
    QComboBox* chooser = ChooserFor(role);
    if (!chooser) continue;
    connect(chooser, &QComboBox::activated, this, [this, role, chooser] {
      if (setUpEditDepth > 0 || puttingSetUp || !std::exchange(editPending, false)) return;
      ++setUpEditDepth;
      const QString said = role == 0 || role == 4 ? RoleSaid(role) + QStringLiteral(" face") : RoleSaid(role);
      SetUpEditEnds(true, QStringLiteral("%1 %2").arg(said, chooser->currentText()));
    });
  }
  if (material)
    connect(material, &QComboBox::activated, this, [this] {
      if (setUpEditDepth > 0 || puttingSetUp || !std::exchange(editPending, false)) return;
      ++setUpEditDepth;
      SetUpEditEnds(true, QStringLiteral("Material %1").arg(material->currentText()));
    });
  for (int b = 0; b < 2; ++b) {
    QComboBox* kind = boundaries[size_t(b)].kind;
    if (!kind) continue;
    connect(kind, &QComboBox::activated, this, [this, b, kind] {
      if (setUpEditDepth > 0 || puttingSetUp || !std::exchange(editPending, false)) return;
      ++setUpEditDepth;
      SetUpEditEnds(true, QStringLiteral("%1 %2").arg(RoleSaid(b == 0 ? 0 : 4), kind->currentText()));
    });
  }
}

bool ThermalPanel::SetControl(const QString& name, const QString& value, QString& reason) {
  SetUpEditBegins();
  const bool set = SetControlNow(name, value, reason);
  SetUpEditEnds(set, PanelControls::StepTitleOf(findChild<QWidget*>(name), value));
  return set;
}
