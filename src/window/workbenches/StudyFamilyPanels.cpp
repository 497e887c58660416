// The stress and thermal panels made in their docks the first time anything reaches
// for them, with everything they answer to wired at once.

#include "window/workbenches/StudyFamily.h"

#include "commands/ToolRow.h"
#include "common/Figures.h"
#include "engine/EngineSession.h"
#include "project/OutlinerPanel.h"
#include "studies/StudyPanel.h"
#include "studies/StudyStepsView.h"
#include "studies/ThermalPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/PartOnSession.h"
#include "window/part/PartRevisionRules.h"
#include "partfacts/PartSession.h"
#include "window/part/StepsFamily.h"
#include "window/workbenches/StudyContext.h"

#include <QDockWidget>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <type_traits>

namespace {

// The part's material, or else the card its stress study holds for the whole part, for
// a thermal study of that part that has none of its own yet.
void StudyMaterialOfferedToThermal(const PartOnSession& hand, const StudyPanel* stress, ThermalPanel* heat) {
  // While a load is out, the spec in hand is still the part before: its card is none of
  // the part the panel studies now, which is offered its own once its spec is back.
  if (!heat || heat->SubjectPath().isEmpty() || hand.loading) return;
  const QJsonObject& partSpec = hand.spec;
  QString card = partSpec.value(QStringLiteral("material")).toString();
  if (card.isEmpty() && stress && stress->SubjectPath() == heat->SubjectPath()) {
    const StudyPlan plan = stress->PlanNow();
    if (plan.materialFromCard && plan.materials.isEmpty()) card = plan.materialName;
    // A part of several bodies: each body's card in the stress study, body by body.
    heat->OfferBodyMaterials(stress->SubjectPath(), plan.materials);
  }
  heat->OfferPartMaterial(card);
}

// A study panel scrolls its own rows under its summary and keeps Solve in sight: it
// stands in its dock as it is, since a scroll area round it would add a second scroll
// bar beside the panel's own and cut the panel's rows where the dock ends. Made in the
// dock, it is never moved there, which would restyle every widget it holds.
template <typename Panel>
Panel* PanelInDock(QDockWidget* dock) {
  auto* panel = new Panel(dock);
  dock->setWidget(panel);
  dock->setMinimumWidth(std::max(panel->minimumSizeHint().width(), panel->minimumWidth()));
  return panel;
}

}  // namespace

namespace {

// Whether a step's set-up can still be put back: the study is open and still of the part
// the step was made on. False with why, the step's title leading it.
template <typename Panel>
bool StudyStillOf(const Panel* held, const QString& subject, const QString& title, QString& why) {
  if (!held) {
    why = QStringLiteral("%1 cannot be set back: the study is closed.").arg(title);
    return false;
  }
  if (held->SubjectPath() != subject) {
    why = QStringLiteral("%1 cannot be set back: the study is of %2 now, not of %3.")
              .arg(title, QFileInfo(held->SubjectPath()).fileName(), QFileInfo(subject).fileName());
    return false;
  }
  return true;
}

// A figure exactly, so that one typed back to where it was compares equal.
QString ExactFigure(double value) { return QString::number(value, 'g', 17); }

template <size_t N>
QString ExactFigures(const std::array<double, N>& values) {
  QStringList said;
  for (const double value : values) said << ExactFigure(value);
  return said.join(QLatin1Char(' '));
}

// A set-up as the things a person sets one at a time, each by name with its value in a
// form that compares exactly: a face held or loaded is one thing of its own, present or
// not, so that a face taken and given back is no change, and two faces are two changes.
// What the panel keeps only to know who chose what is no thing a person set.
QMap<QString, QString> SetUpThings(const StudyPanel::SetUpState& state) {
  QMap<QString, QString> things;
  for (int role = 0; role < 3; ++role)
    for (const StudyPanel::PickedFace& face : state.faces[role])
      things.insert(QStringLiteral("face %1 %2").arg(role).arg(face.token.isEmpty() ? face.name : face.token),
                    QStringLiteral("in"));
  const auto& card = state.material;
  things.insert(QStringLiteral("material"),
                QStringList{card.card, card.custom ? QStringLiteral("custom") : QString(), card.name,
                            ExactFigures(std::array<double, 4>{card.youngs, card.poisson, card.yield, card.density})}
                    .join(QLatin1Char('|')));
  things.insert(QStringLiteral("load"), QString::fromUtf8(QJsonDocument(state.load).toJson(QJsonDocument::Compact)));
  things.insert(QStringLiteral("held"), QString::number(state.held));
  things.insert(QStringLiteral("pushed"), QString::number(state.pushed));
  things.insert(QStringLiteral("holds"), QString::number(state.holds));
  things.insert(QStringLiteral("load kind"), QString::number(state.loadKind));
  things.insert(QStringLiteral("size"), ExactFigure(state.sizeMm));
  things.insert(QStringLiteral("order"), QString::number(state.order));
  for (auto option = state.options.begin(); option != state.options.end(); ++option)
    things.insert(QStringLiteral("option ") + option.key(),
                  QString::fromUtf8(QJsonDocument(QJsonArray{option.value()}).toJson(QJsonDocument::Compact)));
  return things;
}

QMap<QString, QString> SetUpThings(const ThermalPanel::SetUpState& state) {
  QMap<QString, QString> things;
  for (size_t role = 0; role < state.picked.size(); ++role) {
    const ThermalPanel::PickedFace& face = state.picked[role];
    // A role's face is its chooser's pick: a side, or the face taken, which the pick follows.
    things.insert(QStringLiteral("face %1").arg(role),
                  QStringList{QString::number(state.choosers[role]), face.token, face.name, face.part,
                              ExactFigures(face.point), ExactFigures(face.normal)}
                      .join(QLatin1Char('|')));
  }
  things.insert(QStringLiteral("material"),
                QStringList{QString::number(state.material.index), state.material.card,
                            ExactFigures(state.material.figures)}
                    .join(QLatin1Char('|')));
  for (size_t i = 0; i < state.load.loads.size(); ++i)
    things.insert(QStringLiteral("load %1").arg(i), ExactFigure(state.load.loads[i]));
  for (size_t b = 0; b < state.load.kinds.size(); ++b) {
    things.insert(QStringLiteral("boundary %1 kind").arg(b), QString::number(state.load.kinds[b]));
    for (size_t i = 0; i < state.load.figures[b].size(); ++i)
      things.insert(QStringLiteral("boundary %1 figure %2").arg(b).arg(i), ExactFigure(state.load.figures[b][i]));
  }
  things.insert(QStringLiteral("size"), ExactFigure(state.load.size));
  return things;
}

// A person's edit of a study's set-up as a step whose Undo and Redo put the set-up back whole.
template <typename Panel>
void NoteSetUpStepOf(StudyContext& window, Panel* panel, const QString& title, const QString& foldsWith,
                     const typename Panel::SetUpState& before, const typename Panel::SetUpState& after) {
  // As a load's step: the set-up is the study's of the part it was made on.
  const QPointer<Panel> held(panel);
  const QString subject = after.subject;
  const auto put = [held, subject, title](const typename Panel::SetUpState& state, QString& why) {
    return StudyStillOf(held.data(), subject, title, why) && held->PutSetUpState(state, why);
  };
  // The one thing the edit changed, as it was and is, so that the way out says each as
  // it stands now and leaves out one set back to where the save left it. An edit of more
  // than one thing at once says none.
  const QMap<QString, QString> was = SetUpThings(before);
  const QMap<QString, QString> is = SetUpThings(after);
  QStringList changed;
  for (auto thing = was.begin(); thing != was.end(); ++thing)
    if (is.value(thing.key()) != thing.value()) changed << thing.key();
  for (auto thing = is.begin(); thing != is.end(); ++thing)
    if (!was.contains(thing.key())) changed << thing.key();
  // A load case named after its faces is named again as they change: the name follows
  // the faces, and is no thing of its own the edit set.
  if (std::any_of(changed.begin(), changed.end(), [](const QString& thing) { return thing.startsWith(u"face "); }))
    changed.removeIf([](const QString& thing) {
      return thing.startsWith(u"option study.case-") && thing.endsWith(u".name");
    });
  const bool one = changed.size() == 1;
  const bool thermal = std::is_same_v<Panel, ThermalPanel>;
  const QString sets =
      one ? QStringLiteral("%1 %2 of %3").arg(thermal ? QStringLiteral("thermal") : QStringLiteral("stress"),
                                              changed.first(), subject)
          : QString();
  window.PushUserStep(
      foldsWith, title, [put, before](QString& why) { return put(before, why); },
      [put, after](QString& why) { return put(after, why); }, StepsFamily::SetUpKey(thermal, subject), sets,
      one ? was.value(changed.first()) : QString(), one ? is.value(changed.first()) : QString());
}

// A force's direction as its chooser offers it, in a step's words.
QString StudyForceDirectionSaid(int direction) {
  static const QStringList axes{QStringLiteral("+X"), QStringLiteral("-X"), QStringLiteral("+Y"),
                                QStringLiteral("-Y"), QStringLiteral("+Z"), QStringLiteral("-Z")};
  if (direction >= 1 && direction <= 6) return QStringLiteral("Force direction %1").arg(axes.at(direction - 1));
  return QStringLiteral("Force normal to face");
}

// The roles of a study that stand on a side, as kept with the project: none is no entry.
QJsonValue StudyRolesKept(const QList<int>& roles) {
  QJsonArray kept;
  for (const int role : roles) kept.append(role);
  return kept.isEmpty() ? QJsonValue() : QJsonValue(kept);
}

QList<int> StudyRolesRead(const QJsonValue& kept) {
  QList<int> roles;
  for (const QJsonValue& role : kept.toArray()) roles << role.toInt(-1);
  return roles;
}

}  // namespace

void StudyFamily::EnsureStudyPanels() {
  QDockWidget* studyDock = window.StudyDock(false);
  QDockWidget* thermalDock = window.StudyDock(true);
  StudyPanel* stress = nullptr;
  ThermalPanel* heat = nullptr;
  if (studyDock && !studyPanel.Reached()) {
    stress = PanelInDock<StudyPanel>(studyDock);
    studyPanel = stress;
  }
  if (thermalDock && !thermalPanel.Reached()) {
    heat = PanelInDock<ThermalPanel>(thermalDock);
    thermalPanel = heat;
  }
  if (!stress && !heat) return;
  for (QDockWidget* dock : {stress ? studyDock : nullptr, heat ? thermalDock : nullptr}) {
    if (!dock) continue;
    PartRevisionRules::HoldFromScrollingSideways(dock);
    // A dock already showing shows its panel at once, not on a later turn.
    if (dock->isVisible() && dock->widget()) dock->widget()->show();
  }
  if (stress) {
    connect(stress, &StudyPanel::Settled, this, &StudyFamily::StudySettled);
    stress->JudgeSavedWith([this](const QString& record) { return window.HeldAtTheLastSave(record); });
    // The axis a force is set along is kept with the project: the study's spec holds only
    // the vector, which on a face square to the axis is the faces' normal too.
    stress->ReadForceDirectionsWith([this](const QString& part) {
      return window.StudyChoiceKept(part, QStringLiteral("forceDirection")).toString();
    });
    // So is a side chosen whose faces a pick of them names the same.
    stress->ReadSidesWith([this](const QString& part) {
      return StudyRolesRead(window.StudyChoiceKept(part, QStringLiteral("strengthOnSides")));
    });
    connect(stress, &StudyPanel::SetupChanged, this, [this, stress] {
      if (!stress->Measured() || stress->RestoringSetup() || stress->SubjectPath().isEmpty()) return;
      const QString axis = stress->ForceAxisChosen();
      window.KeepStudyChoice(stress->SubjectPath(), QStringLiteral("forceDirection"),
                             axis.isEmpty() ? QJsonValue() : QJsonValue(axis));
      window.KeepStudyChoice(stress->SubjectPath(), QStringLiteral("strengthOnSides"),
                             StudyRolesKept(stress->RolesOnSides()));
    });
    connect(stress, &StudyPanel::SolveWriting, this, [this, stress] {
      KeepResultAsSaved(stress->SubjectPath(), stress->PlanNow().name, false);
    });
    connect(stress, &StudyPanel::SetupChanged, this, &StudyFamily::NoteStudyOutOfDate);
    // A change that came while the faces were being carried onto a revision was not
    // judged then: the set-up is the person's again once they are carried.
    connect(stress, &StudyPanel::Carried, this, &StudyFamily::NoteCarriedStudyOutOfDate);
    if (stress->StepsView())
      connect(stress->StepsView(), &StudyStepsView::OutOfDateChanged, this, &StudyFamily::NoteResultContext);
    connect(stress, &StudyPanel::SetupChanged, this, &StudyFamily::KeepStudySetupBeside);
    // Mesh hands the engine the study whole, with the form's figures for what nobody
    // chose; once the engine has read it, the file beside the part holds only what was
    // chosen again, so that the part opened later brings back no choice nobody made.
    connect(stress, &StudyPanel::MeshMade, this, &StudyFamily::KeepStudySetupBeside);
    connect(stress, &StudyPanel::MeshWriting, this, [this, stress] {
      KeepSetUpBeforeMesh(stress->SubjectPath(), stress->PlanNow().name + QStringLiteral(".study.json"));
    });
    connect(stress, &StudyPanel::SetupChanged, this, [this] { window.DropRefusal(); });
    connect(stress, &StudyPanel::LoadValuesEdited, this, &StudyFamily::NoteLoadStep);
    connect(stress, &StudyPanel::SetUpEdited, this,
            [this, stress](const QString& title, const QString& foldsWith, const StudyPanel::SetUpState& before,
                           const StudyPanel::SetUpState& after) {
              // A card chosen for the part in hand is written into the part, whose edit is
              // the step: its Undo takes the card back in the part and the studies follow.
              StudyPanel::SetUpState cardOnly = before;
              cardOnly.material = after.material;
              const EngineSession* session = window.Session();
              if (cardOnly == after && !after.material.custom && !after.material.card.isEmpty() && session &&
                  session->alive && stress->BodiesListed() <= 1)
                return;
              NoteSetUpStepOf(window, stress, title, foldsWith, before, after);
            });
    if (window.Viewport()) {
      connect(stress, &StudyPanel::LoadsChanged, this, &StudyFamily::NoteStudyGlyphs);
      // A load's figure typed in its case rows or its pressure box changes the set-up and
      // no face: the label on its glyph is written again all the same.
      connect(stress, &StudyPanel::SetupChanged, this, &StudyFamily::NoteStudyGlyphs);
      connect(stress, &StudyPanel::FacesWanted, this, [this](const QString& task) {
        QString reason;
        if (!AddPickedFacesToStudy(task, reason, QStringLiteral("fixed")))
          window.SayRefused(QStringLiteral("Add Selected Faces"), reason);
      });
      connect(stress, &StudyPanel::BodyChosenInPanel, this, [this](int body) {
        QList<int> faces;
        if (body >= 1) {
          for (const PartSubshape& each : window.Subshapes())
            if (each.kind == QLatin1String("face") && each.solidIndex == body) faces.append(each.index);
        }
        if (ViewportWidget* viewport = window.Viewport()) viewport->SetStudyBodyFaces(faces);
      });
    }
    // "Browse..." beside the material opens the library's sheet.
    connect(stress, &StudyPanel::MaterialsWanted, this, [this] { window.ShowMaterialsSheet(true); });
    // The stress study's card for the whole part is the part's material too, offered to a
    // thermal study of the same part that has none yet.
    connect(stress, &StudyPanel::SetupChanged, this, [this] {
      StudyMaterialOfferedToThermal(window.PartInHand(), studyPanel.Made(), thermalPanel.Made());
    });
    // A stress study of a part that has a material starts with it, as soon as its part is
    // measured and the library lists the card.
    const auto offer = [this] {
      StudyPanel* panel = studyPanel.Made();
      if (panel && !window.PartInHand().loading)
        panel->OfferPartMaterial(window.PartInHand().spec.value(QStringLiteral("material")).toString());
    };
    connect(stress, &StudyPanel::SetupChanged, this, offer);
    connect(stress, &StudyPanel::StageChanged, this, offer);
  }
  if (heat) {
    connect(heat, &ThermalPanel::Settled, this, &StudyFamily::ThermalStudySettled);
    heat->JudgeSavedWith([this](const QString& record) { return window.HeldAtTheLastSave(record); });
    // The heat spec lists held faces and films apart, so a film set as the first boundary
    // and a held temperature as the second would come back the other way round: the order
    // is kept with the project.
    heat->ReadFilmFirstWith([this](const QString& part) {
      return window.StudyChoiceKept(part, QStringLiteral("filmBeforeHold")).toBool();
    });
    connect(heat, &ThermalPanel::SetupChanged, this, [this, heat] {
      if (!heat->Measured() || heat->RestoringSetup() || heat->SubjectPath().isEmpty()) return;
      const ThermalPlan plan = heat->PlanNow();
      const bool filmFirst = plan.boundaries[0].kind == 2 && plan.boundaries[1].kind == 1 && heat->BoundarySet(0) &&
                             heat->BoundarySet(1);
      window.KeepStudyChoice(heat->SubjectPath(), QStringLiteral("filmBeforeHold"),
                             filmFirst ? QJsonValue(true) : QJsonValue());
      window.KeepStudyChoice(heat->SubjectPath(), QStringLiteral("heatOnSides"), StudyRolesKept(heat->RolesOnSides()));
      window.KeepStudyChoice(heat->SubjectPath(), QStringLiteral("firstBoundarySet"),
                             heat->FirstSetAsFilled() ? QJsonValue(true) : QJsonValue());
    });
    // So is a first boundary set to what the panel fills in, which would read "Default: ".
    heat->ReadFirstSetWith([this](const QString& part) {
      return window.StudyChoiceKept(part, QStringLiteral("firstBoundarySet")).toBool();
    });
    heat->ReadSidesWith([this](const QString& part) {
      return StudyRolesRead(window.StudyChoiceKept(part, QStringLiteral("heatOnSides")));
    });
    connect(heat, &ThermalPanel::SolveWriting, this, [this, heat] {
      KeepResultAsSaved(heat->SubjectPath(), heat->PlanNow().name, true);
    });
    if (heat->StepsView())
      connect(heat->StepsView(), &StudyStepsView::OutOfDateChanged, this, &StudyFamily::NoteResultContext);
    connect(heat, &ThermalPanel::SetupChanged, this, &StudyFamily::KeepThermalSetupBeside);
    // A figure or choice of the heat set-up changed after its solve leaves its result of
    // another set-up, as a changed force leaves the stress result.
    connect(heat, &ThermalPanel::SetupChanged, this, &StudyFamily::NoteStudyOutOfDate);
    connect(heat, &ThermalPanel::SetUpEdited, this,
            [this, heat](const QString& title, const QString& foldsWith, const ThermalPanel::SetUpState& before,
                         const ThermalPanel::SetUpState& after) {
              NoteSetUpStepOf(window, heat, title, foldsWith, before, after);
            });
    // The thermal Mesh hands the engine its whole spec too; once read, what was set.
    connect(heat, &ThermalPanel::MeshMade, this, &StudyFamily::KeepThermalSetupBeside);
    connect(heat, &ThermalPanel::MeshWriting, this, [this, heat] {
      KeepSetUpBeforeMesh(heat->SubjectPath(), heat->PlanNow().name + QStringLiteral(".thermalstudy.json"));
    });
    connect(heat, &ThermalPanel::SetupChanged, this, [this] { window.DropRefusal(); });
    // The held faces and heat are drawn as the set-up stands.
    connect(heat, &ThermalPanel::SetupChanged, this, &StudyFamily::NoteStudyGlyphs);
    // A thermal study of a part that has a material starts with it.
    connect(heat, &ThermalPanel::SetupChanged, this, [this] {
      StudyMaterialOfferedToThermal(window.PartInHand(), studyPanel.Made(), thermalPanel.Made());
    });
    // "Browse..." opens the library's sheet, narrowed to the cards with thermal data.
    connect(heat, &ThermalPanel::MaterialsWanted, this, [this] { window.ShowMaterialsSheet(true); });
  }
  WireStudyBodies(qobject_cast<OutlinerPanel*>(window.ModelTree()));
  WireStudyMeshPanels();
  // The tool row's Solve and Stop of each study stand in their places already; a row
  // made later mirrors the panels' own.
  if (ToolRow* made = window.ToolRowMade()) {
    const auto bind = [made](const QString& id, QWidget* panel, const QString& child) {
      QWidget* row = panel ? panel->findChild<QWidget*>(child) : nullptr;
      auto* button = qobject_cast<QPushButton*>(row);
      if (!button && row) button = row->findChild<QPushButton*>();
      if (button) made->BindMirror(id, button, button->parentWidget());
    };
    bind(QStringLiteral("Strength/Run"), stress, QStringLiteral("StudyRun"));
    bind(QStringLiteral("Strength/Give Up"), stress, QStringLiteral("StudyStop"));
    bind(QStringLiteral("Thermal/Run"), heat, QStringLiteral("ThermalRun"));
    bind(QStringLiteral("Thermal/Give Up"), heat, QStringLiteral("ThermalStop"));
  }
  // A face picked before the panel was there is the panel's pick now.
  if (stress && window.Viewport() && window.Viewport()->LitFace() >= 1) NoteStudyPick();
}

void StudyFamily::OfferThePartsMaterial() {
  // The spec comes back after the panels last changed as often as before: each takes the
  // part's card as it lands, whichever study was opened first.
  const PartOnSession& hand = window.PartInHand();
  if (hand.loading) return;
  // A spec refused says nothing of the part's card.
  if (!hand.spec.isEmpty()) {
    const QString card = hand.spec.value(QStringLiteral("material")).toString().trimmed();
    // A new part's file is named at its first export: the part is its session and its name.
    const bool samePart = partCardOn && partCardOn == window.Session() && partCardOf == hand.name;
    if (samePart && card != partCardSeen) {
      if (StudyPanel* stress = studyPanel.Made()) stress->FollowPartMaterial(partCardSeen, card);
      if (ThermalPanel* heat = thermalPanel.Made()) heat->FollowPartMaterial(partCardSeen, card);
    }
    partCardSeen = card;
    partCardOf = hand.name;
    partCardOn = window.Session();
  }
  if (StudyPanel* stress = studyPanel.Made())
    stress->OfferPartMaterial(hand.spec.value(QStringLiteral("material")).toString());
  StudyMaterialOfferedToThermal(hand, studyPanel.Made(), thermalPanel.Made());
}

void StudyFamily::NoteLoadStep(const QJsonObject& before, const QJsonObject& after) {
  StudyPanel* panel = studyPanel.Made();
  if (!panel) return;
  const bool pressure = before.value(QLatin1String("pressure")) != after.value(QLatin1String("pressure"));
  // The load as the window says a typed figure everywhere else: in newtons or megapascals
  // as typed, or in the unit system's own unit, trailing zeros dropped ("Force 900 lbf",
  // not "Force 900.0 lbf" nor "Force 4003.3 N" under inches).
  const auto shown = [](double value, const QString& unit) { return FigureTyped(value, unit); };
  // The step names what the edit changed: a direction chosen alone leaves the figure as
  // it was, and "Force 449.6 lbf" would name a value nobody touched.
  const bool figure = pressure || before.value(QLatin1String("force")) != after.value(QLatin1String("force"));
  const bool turned = !figure && before.value(QLatin1String("direction")) != after.value(QLatin1String("direction"));
  const QString title = pressure ? QStringLiteral("Pressure %1").arg(shown(after.value(QLatin1String("pressure")).toDouble(), "MPa"))
                        : figure ? QStringLiteral("Force %1").arg(shown(after.value(QLatin1String("force")).toDouble(), "N"))
                        : turned ? StudyForceDirectionSaid(after.value(QLatin1String("direction")).toInt())
                        : after.value(QLatin1String("reversed")).toBool() ? QStringLiteral("Force reversed")
                                                                          : QStringLiteral("Force not reversed");
  // The load is the study's of the part it was set on: on another part it is no longer
  // the person's edit to take back.
  const QPointer<StudyPanel> held(panel);
  const QString subject = panel->SubjectPath();
  const auto put = [held, subject, title](const QJsonObject& values, QString& why) {
    return StudyStillOf(held.data(), subject, title, why) && held->PutLoadValues(values, why);
  };
  // A spin box's arrow clicked in a row sets the load again and again: one step.
  // A direction or a reversal is chosen once, and folds with nothing.
  const QString foldsWith =
      !figure ? QString()
              : QStringLiteral("%1 on %2").arg(pressure ? QStringLiteral("pressure") : QStringLiteral("force"), subject);
  // The one value the edit changed, exactly as it was and is, so that the way out can say
  // each as it stands now and leave out one set back to where the save left it. An edit
  // of more than one at once says none.
  const auto exact = [](const QJsonValue& value) {
    return value.isDouble() ? QString::number(value.toDouble(), 'g', 17)
           : value.isBool() ? QString(value.toBool() ? QStringLiteral("true") : QStringLiteral("false"))
                            : value.toString();
  };
  const QString changed = pressure ? QStringLiteral("pressure")
                          : figure ? QStringLiteral("force")
                          : turned ? QStringLiteral("direction")
                                   : QStringLiteral("reversed");
  int differing = 0;
  for (const char* key : {"pressure", "force", "direction", "reversed"})
    if (before.value(QLatin1String(key)) != after.value(QLatin1String(key))) ++differing;
  const bool one = differing == 1;
  const QString sets = one ? QStringLiteral("load %1 of %2").arg(changed, subject) : QString();
  window.PushUserStep(
      foldsWith, title, [put, before](QString& why) { return put(before, why); },
      [put, after](QString& why) { return put(after, why); }, StepsFamily::SetUpKey(false, subject), sets,
      one ? exact(before.value(changed)) : QString(), one ? exact(after.value(changed)) : QString());
}
