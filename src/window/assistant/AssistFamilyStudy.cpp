// The assistant's study acts: a "study.condition" or "study.run" request of a proposed
// step carried out on the Strength and Thermal panels the way a person would, after the
// part in hand was exported so that the panels study it as it now stands.

#include "window/assistant/AssistFamilyStudy.h"

#include "common/Figures.h"
#include "partfacts/FaceWords.h"
#include "window/PartOnSession.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"
#include "partfacts/PartSession.h"
#include "window/assistant/AssistFamily.h"
#include "window/assistant/AssistContext.h"
#include "window/workbenches/StudyFamily.h"
#include "window/Workspaces.h"

#include <QJsonArray>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

// Both limits are counted in ticks of this length rather than measured by a clock: 120000 ms is
// 2400 ticks and 60000 ms is 1200. A busy event loop therefore stretches a wait beyond its limit
// instead of cutting it short.
constexpr int kAssistPollMs = 50;
constexpr int kAssistPanelLimitMs = 120000;
constexpr int kAssistCardLimitMs = 60000;

// Control values travel as text, so twelve significant digits keep what the default six would
// round: 1234567.5 stays 1234567.5 rather than becoming 1.23457e+06.
QString AssistNumber(double value) {
  return QString::number(value, 'g', 12);
}

}  // namespace

// Each tick adds 50 ms and then asks ready, so the limit rounds up to a whole tick: with limitMs
// 120 the wait gives up at the third tick, at 150. ready is asked once more on that last tick, and
// its answer is what then receives.
void WhenReady(QObject* parent, std::function<bool()> ready, int limitMs, std::function<void(bool)> then) {
  auto* timer = new QTimer(parent);
  timer->setInterval(kAssistPollMs);
  // The count is shared because the lambda is not mutable and could not change an int captured by
  // value.
  auto elapsed = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, elapsed, ready, limitMs, then] {
    *elapsed += kAssistPollMs;
    const bool now = ready();
    if (!now && *elapsed < limitMs) return;
    // The timer is stopped before then runs, so a nested event loop inside then cannot tick it
    // again. It goes by deleteLater because this code is running inside its own signal.
    timer->stop();
    timer->deleteLater();
    then(now);
  });
  timer->start();
}

// Both panels get the same exported part whichever study was asked for, because a material is
// later offered to both. A panel that cannot be had is passed over here; the callers test for that
// themselves.
void AssistFamily::GiveStudyPanelsTheSubject(const QString& partPath) {
  if (StudyPanel* studyPanel = window.study().studyPanel.Get()) studyPanel->SetSubject(partPath, QString());
  if (ThermalPanel* thermalPanel = window.study().thermalPanel.Get()) thermalPanel->SetSubject(partPath, QString());
}

// Picks the panel, shows its workspace, asks for the part's spec, exports the part, hands it to
// the panels and only then carries out the act. done hears an empty string when the act was taken
// and a reason otherwise. boundaries is the caller's counter, shared between acts so that
// PutAssistCondition can number the thermal boundaries.
void AssistFamily::TakeAssistStudyOp(const QJsonObject& op, const std::shared_ptr<int>& boundaries,
                                   std::function<void(const QString&)> done) {
  const bool isRun = op.value(QStringLiteral("op")).toString() == QLatin1String("study.run");
  const QString condition = op.value(QStringLiteral("condition")).toString();
  const QString study = op.value(QStringLiteral("study")).toString();
  // Convection goes to Thermal and Force to Strength by the condition alone. Material goes to
  // Thermal unless study says "strength", so a missing study means Thermal there, while for a run
  // it means Strength.
  bool thermal = false;
  if (isRun)
    thermal = study == QLatin1String("thermal");
  else if (condition == QLatin1String("Temperature") || condition == QLatin1String("Convection") ||
           condition == QLatin1String("Heat Flow"))
    thermal = true;
  else if (condition == QLatin1String("Material"))
    thermal = study != QLatin1String("strength");

  // Both panels are required even for an act on one, since the waits and the later steps look at
  // the pair.
  if (!window.study().studyPanel.Get() || !window.study().thermalPanel.Get()) {
    done(QStringLiteral("this window has no Simulation or Thermal panel"));
    return;
  }
  if (Workspaces* workspaces = window.TheWorkspaces()) workspaces->SwitchTo(thermal ? QStringLiteral("Thermal") : QStringLiteral("Strength"));

  // These two flags outlive this call: the timer and the callbacks hold them, so that each can
  // tell what the others have already done.
  auto settled = std::make_shared<bool>(false);
  auto exported = std::make_shared<bool>(false);
  // The first answer wins. If the time limit has already reported a failure, an export that
  // answers later cannot call done a second time.
  const auto finishOnce = [settled, done](const QString& reason) {
    if (*settled) return;
    *settled = true;
    done(reason);
  };

  // Only the export is bounded here, and its wait ends when it answers: the waits below
  // end on their own, and a solve however long ends with the panel's own outcome.
  auto* exportWait = new QTimer(this);
  exportWait->setSingleShot(true);
  QPointer<QTimer> exportWaiting(exportWait);
  // This wait covers the asking for the spec as well as the export, since it starts before both.
  // The message carries its own 180 s, so a change to assistExportLimitMs has to be made in this
  // text too.
  connect(exportWait, &QTimer::timeout, this, [exportWait, exported, finishOnce] {
    exportWait->deleteLater();
    if (!*exported) finishOnce(QStringLiteral("the export of the part for the study did not answer within 180 s"));
  });
  exportWait->start(assistExportLimitMs);
  // The guarded pointer matters because the timer may already have fired and deleted itself by the
  // time an answer comes.
  const auto stopExportWait = [exportWaiting] {
    if (!exportWaiting) return;
    exportWaiting->stop();
    exportWaiting->deleteLater();
  };

  QPointer<AssistFamily> family(this);
  window.AskPartSpec([family, op, boundaries, isRun, thermal, condition, exported, settled, finishOnce, stopExportWait] {
    // An answer may come after the family is gone or after the time limit was reported; in either
    // case no export is begun.
    if (!family || *settled) return;
    AssistContext& w = family->window;
    // The spec is left with the part in hand, not passed to this callback, so an empty one is how
    // a failure shows. The window's own refusal is preferred, and the general sentence stands in
    // only when there is none.
    if (w.PartInHand().spec.isEmpty()) {
      stopExportWait();
      const QString refusal = w.HandRefusal();
      finishOnce(refusal.isEmpty() ? QStringLiteral("the session did not hand back the part's spec") : refusal);
      return;
    }
    w.ExportHandPartForUse([family, op, boundaries, isRun, thermal, condition, exported, settled, finishOnce,
                            stopExportWait](const QString& stepPath) {
      // A late export leaves the panels untouched, so an act already reported as failed does not
      // change them afterwards.
      if (!family || *settled) return;
      *exported = true;
      stopExportWait();
      // The subject has to be given before the act is carried out, because the wait there asks
      // whether the panels are still reading it.
      family->GiveStudyPanelsTheSubject(stepPath);
      family->CarryOutAssistStudyOp(op, boundaries, isRun, thermal, condition, finishOnce);
    });
  });
}

// Waits for the panels to take in the new part, then hands the act to one of three methods: a run,
// a material or a condition on a face.
void AssistFamily::CarryOutAssistStudyOp(const QJsonObject& op, const std::shared_ptr<int>& boundaries, bool isRun,
                                       bool thermal, const QString& condition,
                                       std::function<void(const QString&)> finishOnce) {
  QPointer<StudyPanel> stress(window.study().studyPanel.Get());
  QPointer<ThermalPanel> heat(window.study().thermalPanel.Get());
  const bool material = !isRun && condition == QLatin1String("Material");
  // A material waits on both panels because it is offered to both; other acts wait only on their
  // own. A panel that has gone counts as ready, which ends the wait at once and leaves the refusal
  // to the test after it.
  const auto ready = [stress, heat, material, thermal] {
    if (!stress || !heat) return true;
    if (material)
      return !stress->ReadingSubject() && !heat->ReadingSubject() && !stress->ListingBodies() &&
             !heat->ListingBodies();
    if (!thermal) return !stress->ReadingSubject();
    return !heat->ReadingSubject() && !heat->ListingBodies() && !heat->ReadingCard();
  };
  QPointer<AssistFamily> family(this);
  // The answer of the wait is ignored: after 120 s the act is tried anyway, and the panel's own
  // reply decides the outcome.
  WhenReady(this, ready, kAssistPanelLimitMs, [family, op, boundaries, isRun, thermal, condition, material,
                                               finishOnce](bool) {
    if (!family) return;
    // The panels are looked up again because the window may have lost one while the wait ran.
    if (!family->window.study().studyPanel.Get() || !family->window.study().thermalPanel.Get())
      return finishOnce(QStringLiteral("this window has no Simulation or Thermal panel"));
    if (isRun)
      family->RunAssistStudy(op, thermal, finishOnce);
    else if (material)
      family->GiveAssistMaterial(op, finishOnce);
    else
      family->PutAssistCondition(op, boundaries, condition, finishOnce);
  });
}

// Sets the material and mesh size the spec names, waits for a thermal card to be read, starts the
// solve and answers when it settles. An empty material name or a mesh size of 0 leaves the panel's
// own setting alone.
void AssistFamily::RunAssistStudy(const QJsonObject& op, bool thermal, std::function<void(const QString&)> finishOnce) {
  const QJsonObject spec = op.value(QStringLiteral("spec")).toObject();
  const QString card = spec.value(QStringLiteral("material")).toObject().value(QStringLiteral("name")).toString();
  const double meshSizeMm = spec.value(QStringLiteral("meshSizeMm")).toDouble();
  StudyPanel* studyPanel = window.study().studyPanel.Get();
  ThermalPanel* thermalPanel = window.study().thermalPanel.Get();
  QString reason;
  bool ok = true;
  // reason is held by reference, so this lambda may be used only before the method returns and
  // must not be captured by the waits below.
  const auto set = [studyPanel, thermalPanel, thermal, &reason](const QString& name, const QString& value) {
    return thermal ? thermalPanel->SetControl(name, value, reason) : studyPanel->SetControl(name, value, reason);
  };
  // A part of several bodies takes its materials body by body, never one for the whole.
  const int solids = thermal ? thermalPanel->SolidCount() : studyPanel->SolidCount();
  if (!card.isEmpty() && solids < 2)
    ok = set(thermal ? QStringLiteral("ThermalMaterialChoice") : QStringLiteral("StudyMaterialChoice"), card);
  // A missing meshSizeMm reads as 0 and is skipped. The step is also skipped after a refused
  // material, so that refusal stays in reason.
  if (ok && meshSizeMm > 0)
    ok = set(thermal ? QStringLiteral("ThermalMeshSize") : QStringLiteral("StudyMeshSize"),
             QString::number(meshSizeMm, 'g', 6));
  if (!ok) {
    finishOnce(reason);
    return;
  }
  QPointer<ThermalPanel> heat(thermalPanel);
  QPointer<AssistFamily> family(this);
  // A strength run is ready at the first tick, 50 ms later. A thermal run waits for its card, and
  // after 60 s starts whether or not the card was read.
  WhenReady(
      this, [heat, thermal] { return !thermal || !heat || !heat->ReadingCard(); }, kAssistCardLimitMs,
      [family, thermal, finishOnce](bool) {
        if (!family) return;
        if (!family->window.study().studyPanel.Get() || !family->window.study().thermalPanel.Get())
          return finishOnce(QStringLiteral("this window has no Simulation or Thermal panel"));
        QPointer<StudyPanel> stress(family->window.study().studyPanel.Get());
        QPointer<ThermalPanel> heat(family->window.study().thermalPanel.Get());
        // A run asked for before any load was taken solves on the form's own case 1 force,
        // and takes it as the load first: the panel then shows it set, and its spec keeps
        // it, rather than solving on a load the panel says is not set.
        if (!thermal && !stress->LoadChosen() && stress->FacesOf(QStringLiteral("load")).isEmpty() &&
            stress->FacesOf(QStringLiteral("pressure")).isEmpty())
          stress->NoteChosenBy(QStringLiteral("StudyForce"));
        QString why;
        const bool started = thermal ? heat->Start(why) : stress->Start(why);
        if (!started) {
          finishOnce(why);
          return;
        }
        // The first settling after the start is this solve's; the connection goes with it.
        auto connection = std::make_shared<QMetaObject::Connection>();
        // The lambda has to disconnect itself, yet it is built before its connection exists, so it
        // holds a shared slot that is filled in just afterwards.
        const auto settledNow = [family, stress, heat, thermal, finishOnce, connection] {
          if (!family) return;
          const int outcome = thermal ? heat->OutcomeNow() : stress->OutcomeNow();
          // The start itself settles as running; the solve's own ending comes after it.
          if (outcome == (thermal ? int(ThermalPanel::Solving) : int(StudyPanel::Running))) return;
          // Disconnected before answering, because the answer may lead the caller to start another
          // solve on the same panel, whose settling must not arrive here.
          QObject::disconnect(*connection);
          const QString said = thermal ? heat->LastSettlement().said : stress->LastSettlement().said;
          // Outcome 2 gives the empty answer that stands for success; other endings give the
          // panel's own words.
          finishOnce(outcome == 2 ? QString() : said);
        };
        if (thermal)
          *connection = connect(heat.data(), &ThermalPanel::Settled, family.data(), settledNow);
        else
          *connection = connect(stress.data(), &StudyPanel::Settled, family.data(), settledNow);
      });
}

// Offers one body's material to both panels, and one acceptance is enough: if Strength refuses and
// Thermal takes it, the act succeeds. Both calls are made before the test so that neither panel is
// skipped. When both refuse, the thermal reason is the one told.
void AssistFamily::GiveAssistMaterial(const QJsonObject& op, std::function<void(const QString&)> finishOnce) {
  const QString body = op.value(QStringLiteral("body")).toString();
  const QString card = op.value(QStringLiteral("material")).toString();
  QString reasonStrength;
  QString reasonThermal;
  StudyPanel* studyPanel = window.study().studyPanel.Get();
  ThermalPanel* thermalPanel = window.study().thermalPanel.Get();
  const bool strength = studyPanel->SetBodyMaterial(body, card, reasonStrength);
  const bool heat = thermalPanel->SetBodyMaterial(body, card, reasonThermal);
  if (!strength && !heat) {
    finishOnce(reasonThermal);
    return;
  }
  QPointer<ThermalPanel> panel(thermalPanel);
  // Success is held back until the thermal panel has read the card, so that a following act does
  // not meet it half read. The answer is success even if the 60 s pass first.
  WhenReady(
      this, [panel] { return !panel || !panel->ReadingCard(); }, kAssistCardLimitMs,
      [finishOnce](bool) { finishOnce(QString()); });
}

// Finds the one named face, numbers a thermal boundary if the condition is one, then fills in the
// panel's controls. It answers before returning on every path, with no wait of its own.
void AssistFamily::PutAssistCondition(const QJsonObject& op, const std::shared_ptr<int>& boundaries,
                                    const QString& condition, std::function<void(const QString&)> finishOnce) {
  const QJsonArray faces = op.value(QStringLiteral("faces")).toArray();
  if (faces.size() != 1) {
    finishOnce(QStringLiteral("the %1 names %2 faces, and the panel holds one face per condition")
                   .arg(condition, QString::number(faces.size())));
    return;
  }
  const QString token = faces.at(0).toString();
  // This points into the window's list of subshapes, so it is good only while that list stands;
  // everything needed from it is read within this call.
  const PartSubshape* face = nullptr;
  for (const PartSubshape& each : window.Subshapes())
    if (each.kind == QLatin1String("face") && each.token == token) face = &each;
  if (!face) {
    finishOnce(QStringLiteral("%1 is not a face the session named on this part").arg(token));
    return;
  }
  const QString label = FaceWords(*face);
  // The thermal rows name the face alone, as a pick of it in the viewport is named there.
  const QString named = FaceWords(face->index);
  const std::array<double, 3> point = face->centreMm;
  // A face without an axis is given the z direction in place of a normal.
  const std::array<double, 3> normal = face->hasAxis ? face->axis : std::array<double, 3>{0, 0, 1};

  const bool boundary = condition == QLatin1String("Temperature") || condition == QLatin1String("Convection");
  // The counter is raised before the face is taken, so a boundary the panel then refuses still
  // uses up its number. A Temperature followed by a Convection gives n = 1 and n = 2; a third is
  // turned away.
  int n = 0;
  if (boundary) {
    n = ++*boundaries;
    if (n > 2) {
      finishOnce(QStringLiteral("the Thermal panel holds two boundaries, and this %1 would be a third").arg(condition));
      return;
    }
  }
  // Only a Convection that comes second takes the film role; one that comes first is "hold", as a
  // Temperature is.
  const QString role = n == 2 && condition == QLatin1String("Convection") ? QStringLiteral("film") : QStringLiteral("hold");
  // With n = 2 the controls become ThermalBoundary2Kind, ThermalBoundary2Film and so on. For
  // conditions that are not boundaries n stays 0 and the prefix is not used.
  const QString prefix = QStringLiteral("ThermalBoundary%1").arg(n);
  StudyPanel* studyPanel = window.study().studyPanel.Get();
  ThermalPanel* thermalPanel = window.study().thermalPanel.Get();
  QString reason;
  bool ok = true;
  // Once a step is refused the later ones do nothing, so reason keeps the first refusal, including
  // one from TakeFace.
  const auto setStrength = [studyPanel, &ok, &reason](const QString& name, const QString& value) {
    if (ok) ok = studyPanel->SetControl(name, value, reason);
  };
  const auto setThermal = [thermalPanel, &ok, &reason](const QString& name, const QString& value) {
    if (ok) ok = thermalPanel->SetControl(name, value, reason);
  };
  // A key that is missing or not a number reads as 0, and that 0 is set like any other value.
  const auto number = [&op](const char* key) { return op.value(QLatin1String(key)).toDouble(); };
  if (condition == QLatin1String("Fixed Support")) {
    ok = studyPanel->TakeFace(QStringLiteral("restraint"), token, label, point, reason);
  } else if (condition == QLatin1String("Force")) {
    ok = studyPanel->TakeFace(QStringLiteral("load"), token, label, point, reason);
    // A force of [0, 0, -100] sets Fx to "0", Fy to "0" and Fz to "-100". An array shorter than
    // three gives 0 for the components it lacks.
    const QJsonArray force = op.value(QStringLiteral("forceN")).toArray();
    setStrength(QStringLiteral("StudyCase1Fx"), AssistNumber(force.at(0).toDouble()));
    setStrength(QStringLiteral("StudyCase1Fy"), AssistNumber(force.at(1).toDouble()));
    setStrength(QStringLiteral("StudyCase1Fz"), AssistNumber(force.at(2).toDouble()));
  } else if (condition == QLatin1String("Pressure")) {
    ok = studyPanel->TakeFace(QStringLiteral("pressure"), token, label, point, reason);
    setStrength(QStringLiteral("StudyPressure"), AssistNumber(number("pressureMPa")));
  } else if (condition == QLatin1String("Heat Flow")) {
    ok = thermalPanel->TakeFace(QStringLiteral("power"), token, named, point, normal, reason);
    setThermal(QStringLiteral("ThermalPower"), AssistNumber(number("powerW")));
  } else if (condition == QLatin1String("Temperature")) {
    ok = thermalPanel->TakeFace(role, token, named, point, normal, reason);
    setThermal(prefix + QStringLiteral("Kind"), QStringLiteral("Temperature"));
    setThermal(prefix + QStringLiteral("Temperature"), AssistNumber(number("temperatureC")));
  } else if (condition == QLatin1String("Convection")) {
    ok = thermalPanel->TakeFace(role, token, named, point, normal, reason);
    setThermal(prefix + QStringLiteral("Kind"), QStringLiteral("Convection"));
    setThermal(prefix + QStringLiteral("Film"), AssistNumber(number("filmWm2K")));
    setThermal(prefix + QStringLiteral("Ambient"), AssistNumber(number("ambientC")));
  } else {
    // A condition of unknown name gets this far, since nothing earlier tests it: by now the
    // Strength workspace is showing and the part has been exported.
    finishOnce(QStringLiteral("%1 is not a condition the Simulation or Thermal panel takes").arg(condition));
    return;
  }
  // Nothing is undone on a refusal: a face taken before a refused value stays on the panel.
  finishOnce(ok ? QString() : reason);
}
