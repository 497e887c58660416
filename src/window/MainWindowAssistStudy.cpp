// The assistant's study acts: a "study.condition" or "study.run" request of a proposed
// step carried out on the Strength and Thermal panels the way a person would, after the
// part in hand was exported so that the panels study it as it now stands.

#include "window/MainWindowAssistStudy.h"

#include "common/Figures.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"
#include "window/MainWindow.h"
#include "window/StudyFamily.h"
#include "window/Workspaces.h"

#include <QJsonArray>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

// Carries out one study operation on the Strength and Thermal panels and reports once through a
// callback, where an empty string means success and other text is the reason for refusal.
// TakeAssistStudyOp picks the panel, asks for the spec, exports the part and gives the file to
// both panels; CarryOutAssistStudyOp waits until they have read it, then starts a solve, sets a
// material or places a condition. The panels load in the background, so WhenReady polls them
// between stages. That order matters: controls are set only after the wait for the new subject.
constexpr int kAssistPollMs = 50;
// Limit for the panels to read the new subject: 120000 ms at one check per 50 ms is 2400 checks.
constexpr int kAssistPanelLimitMs = 120000;
constexpr int kAssistCardLimitMs = 60000;

// Twelve significant digits, because the default six would turn 1234567.5 into 1.23457e+06 before
// it reached the panel.
QString AssistNumber(double value) {
  return QString::number(value, 'g', 12);
}

}  // namespace

// Calls then once, with true when ready holds or false when the limit passes. The first check
// comes after one interval, never during the call itself. The timer belongs to parent, so if
// parent is destroyed first, then is not called at all.
void WhenReady(QObject* parent, std::function<bool()> ready, int limitMs, std::function<void(bool)> then) {
  auto* timer = new QTimer(parent);
  timer->setInterval(kAssistPollMs);
  auto elapsed = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, elapsed, ready, limitMs, then] {
    *elapsed += kAssistPollMs;
    // Tested before the limit, so a condition that comes true on the last tick still counts as
    // ready.
    const bool now = ready();
    if (!now && *elapsed < limitMs) return;
    // Stopped before then runs, so it can't fire again if then enters an event loop. Deletion is
    // deferred because this lambda is running from the timer's own signal.
    timer->stop();
    timer->deleteLater();
    then(now);
  });
  timer->start();
}

// Both panels get the same file whichever one the operation is for, since a material is offered to
// both.
void MainWindow::GiveStudyPanelsTheSubject(const QString& partPath) {
  if (study().studyPanel) study().studyPanel->SetSubject(partPath, QString());
  if (study().thermalPanel) study().thermalPanel->SetSubject(partPath, QString());
}

// Calls done once, possibly before returning when a panel is missing. The boundaries count belongs
// to the caller and spans all the steps of a run.
void MainWindow::TakeAssistStudyOp(const QJsonObject& op, const std::shared_ptr<int>& boundaries,
                                   std::function<void(const QString&)> done) {
  const bool isRun = op.value(QStringLiteral("op")).toString() == QLatin1String("study.run");
  const QString condition = op.value(QStringLiteral("condition")).toString();
  const QString study = op.value(QStringLiteral("study")).toString();
  // A run goes by its study name, a condition by its kind. Material goes to Thermal unless the
  // study is "strength", so a Material without a study shows Thermal, while Force, Pressure and
  // Fixed Support stay on Strength.
  bool thermal = false;
  if (isRun)
    thermal = study == QLatin1String("thermal");
  else if (condition == QLatin1String("Temperature") || condition == QLatin1String("Convection") ||
           condition == QLatin1String("Heat Flow"))
    thermal = true;
  else if (condition == QLatin1String("Material"))
    thermal = study != QLatin1String("strength");

  // Both panels are needed even for an operation on one. The local string named study hides the
  // method here, hence this->.
  if (!this->study().studyPanel || !this->study().thermalPanel) {
    done(QStringLiteral("this window has no Strength or Thermal panel"));
    return;
  }
  if (workspaces) workspaces->SwitchTo(thermal ? QStringLiteral("Thermal") : QStringLiteral("Strength"));

  auto settled = std::make_shared<bool>(false);
  auto exported = std::make_shared<bool>(false);
  // The export timeout and the later stages can both reach the end; only the first to do so gets
  // through to done.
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
  connect(exportWait, &QTimer::timeout, this, [exportWait, exported, finishOnce] {
    exportWait->deleteLater();
    if (!*exported) finishOnce(QStringLiteral("the export of the part for the study did not answer within 180 s"));
  });
  exportWait->start(assistExportLimitMs);
  // The timer may already have fired and deleted itself, so it is reached through a weak pointer.
  const auto stopExportWait = [exportWaiting] {
    if (!exportWaiting) return;
    exportWaiting->stop();
    exportWaiting->deleteLater();
  };

  QPointer<MainWindow> window(this);
  AskPartSpec([window, op, boundaries, isRun, thermal, condition, exported, settled, finishOnce, stopExportWait] {
    // An answer that arrives after the timeout has reported is dropped, so no panel is touched for
    // an operation already refused.
    if (!window || *settled) return;
    MainWindow* w = window;
    // Without a spec there is nothing to export. The session's own refusal is passed on when there
    // is one, otherwise a general sentence.
    if (w->partInHand.spec.isEmpty()) {
      stopExportWait();
      finishOnce(w->handRefusal.isEmpty() ? QStringLiteral("the session did not hand back the part's spec")
                                          : w->handRefusal);
      return;
    }
    w->ExportHandPart([window, op, boundaries, isRun, thermal, condition, exported, settled, finishOnce,
                       stopExportWait](const QString& stepPath) {
      if (!window || *settled) return;
      *exported = true;
      stopExportWait();
      // The subject must be handed over before the next call, whose wait watches the panels
      // reading it.
      window->GiveStudyPanelsTheSubject(stepPath);
      window->CarryOutAssistStudyOp(op, boundaries, isRun, thermal, condition, finishOnce);
    });
  });
}

// Waits for the panels to finish loading, then hands the operation to one of three methods
// according to its kind.
void MainWindow::CarryOutAssistStudyOp(const QJsonObject& op, const std::shared_ptr<int>& boundaries, bool isRun,
                                       bool thermal, const QString& condition,
                                       std::function<void(const QString&)> finishOnce) {
  QPointer<StudyPanel> stress(study().studyPanel);
  QPointer<ThermalPanel> heat(study().thermalPanel);
  const bool material = !isRun && condition == QLatin1String("Material");
  const auto ready = [stress, heat, material, thermal] {
    // A panel that has gone counts as ready, which ends the wait at once; the callback then finds
    // it missing and reports that.
    if (!stress || !heat) return true;
    if (material)
      return !stress->ReadingSubject() && !heat->ReadingSubject() && !stress->ListingBodies() &&
             !heat->ListingBodies();
    // Strength waits only for the subject. Thermal also waits for its list of bodies and its
    // material card, and a material needs both panels to have listed their bodies.
    if (!thermal) return !stress->ReadingSubject();
    return !heat->ReadingSubject() && !heat->ListingBodies() && !heat->ReadingCard();
  };
  QPointer<MainWindow> window(this);
  // The wait's result is not used: after the limit the operation is still tried, and the panel's
  // own answer decides.
  WhenReady(this, ready, kAssistPanelLimitMs, [window, op, boundaries, isRun, thermal, condition, material,
                                               finishOnce](bool) {
    if (!window) return;
    if (!window->study().studyPanel || !window->study().thermalPanel)
      return finishOnce(QStringLiteral("this window has no Strength or Thermal panel"));
    if (isRun)
      window->RunAssistStudy(op, thermal, finishOnce);
    else if (material)
      window->GiveAssistMaterial(op, finishOnce);
    else
      window->PutAssistCondition(op, boundaries, condition, finishOnce);
  });
}

// Sets material and mesh size from the operation's spec, starts the solve and reports when it
// ends. The solve itself has no time limit here.
void MainWindow::RunAssistStudy(const QJsonObject& op, bool thermal, std::function<void(const QString&)> finishOnce) {
  const QJsonObject spec = op.value(QStringLiteral("spec")).toObject();
  const QString card = spec.value(QStringLiteral("material")).toObject().value(QStringLiteral("name")).toString();
  // Zero when the spec gives no size, which leaves the panel's mesh size as it is.
  const double meshSizeMm = spec.value(QStringLiteral("meshSizeMm")).toDouble();
  QString reason;
  bool ok = true;
  // Writes into the local reason by reference, so it may be used only within this call and must
  // not be kept by a later callback.
  const auto set = [this, thermal, &reason](const QString& name, const QString& value) {
    return thermal ? study().thermalPanel->SetControl(name, value, reason) : study().studyPanel->SetControl(name, value, reason);
  };
  // A part of several bodies takes its materials body by body, never one for the whole.
  const int solids = thermal ? study().thermalPanel->SolidCount() : study().studyPanel->SolidCount();
  // With one body and a named card the choice is set; with three bodies the same card is ignored.
  if (!card.isEmpty() && solids < 2)
    ok = set(thermal ? QStringLiteral("ThermalMaterialChoice") : QStringLiteral("StudyMaterialChoice"), card);
  if (ok && meshSizeMm > 0)
    ok = set(thermal ? QStringLiteral("ThermalMeshSize") : QStringLiteral("StudyMeshSize"),
             QString::number(meshSizeMm, 'g', 6));
  if (!ok) {
    finishOnce(reason);
    return;
  }
  QPointer<ThermalPanel> heat(study().thermalPanel);
  QPointer<MainWindow> window(this);
  // Choosing a thermal material may start reading its card, so the start waits for that. A
  // Strength run passes on the first check.
  WhenReady(
      this, [heat, thermal] { return !thermal || !heat || !heat->ReadingCard(); }, kAssistCardLimitMs,
      [window, thermal, finishOnce](bool) {
        if (!window) return;
        if (!window->study().studyPanel || !window->study().thermalPanel)
          return finishOnce(QStringLiteral("this window has no Strength or Thermal panel"));
        QString why;
        const bool started = thermal ? window->study().thermalPanel->Start(why) : window->study().studyPanel->Start(why);
        if (!started) {
          finishOnce(why);
          return;
        }
        // The first settling after the start is this solve's; the connection goes with it.
        auto connection = std::make_shared<QMetaObject::Connection>();
        const auto settledNow = [window, thermal, finishOnce, connection] {
          if (!window) return;
          const int outcome =
              thermal ? window->study().thermalPanel->OutcomeNow() : window->study().studyPanel->OutcomeNow();
          // The start itself settles as running; the solve's own ending comes after it.
          if (outcome == (thermal ? int(ThermalPanel::Solving) : int(StudyPanel::Running))) return;
          // Dropped before reporting, because the report leads on to the next operation, which may
          // start another solve on this panel and would otherwise call this handler again.
          QObject::disconnect(*connection);
          const QString said =
              thermal ? window->study().thermalPanel->LastSettlement().said : window->study().studyPanel->LastSettlement().said;
          // Outcome 2 counts as success on either panel; any other ending gives the panel's own
          // sentence as the reason.
          finishOnce(outcome == 2 ? QString() : said);
        };
        // The window is the context object, so the connection also ends if the window is destroyed
        // during the solve.
        if (thermal)
          *connection = connect(window->study().thermalPanel, &ThermalPanel::Settled, window.data(), settledNow);
        else
          *connection = connect(window->study().studyPanel, &StudyPanel::Settled, window.data(), settledNow);
      });
}

// Offers the material to both panels and succeeds if either takes it. When both refuse, the
// Thermal panel's reason is the one reported.
void MainWindow::GiveAssistMaterial(const QJsonObject& op, std::function<void(const QString&)> finishOnce) {
  const QString body = op.value(QStringLiteral("body")).toString();
  const QString card = op.value(QStringLiteral("material")).toString();
  QString reasonStrength;
  QString reasonThermal;
  // Two separate calls, so the Thermal panel is asked even when Strength has already accepted.
  const bool strength = study().studyPanel->SetBodyMaterial(body, card, reasonStrength);
  const bool heat = study().thermalPanel->SetBodyMaterial(body, card, reasonThermal);
  if (!strength && !heat) {
    finishOnce(reasonThermal);
    return;
  }
  QPointer<ThermalPanel> panel(study().thermalPanel);
  // Lets the Thermal panel finish reading the card before the next operation sets anything on it.
  WhenReady(
      this, [panel] { return !panel || !panel->ReadingCard(); }, kAssistCardLimitMs,
      [finishOnce](bool) { finishOnce(QString()); });
}

// Finds the named face among the window's subshapes, gives it to the panel in the role the
// condition needs, then fills in the figures. Everything happens within the call, so the pointer
// into subshapes is not kept.
void MainWindow::PutAssistCondition(const QJsonObject& op, const std::shared_ptr<int>& boundaries,
                                    const QString& condition, std::function<void(const QString&)> finishOnce) {
  const QJsonArray faces = op.value(QStringLiteral("faces")).toArray();
  // An empty list is refused too, with a count of 0 in the sentence.
  if (faces.size() != 1) {
    finishOnce(QStringLiteral("the %1 names %2 faces, and the panel holds one face per condition")
                   .arg(condition, QString::number(faces.size())));
    return;
  }
  const QString token = faces.at(0).toString();
  const PartSubshape* face = nullptr;
  for (const PartSubshape& each : subshapes)
    if (each.kind == QLatin1String("face") && each.token == token) face = &each;
  if (!face) {
    finishOnce(QStringLiteral("%1 is not a face the session named on this part").arg(token));
    return;
  }
  // Filled in by one arg call, so a percent sign in the geometry text is not taken for another
  // placeholder.
  const QString label = QStringLiteral("Face%1 %2 %3")
                            .arg(QString::number(face->index), face->geometry,
                                 Figure(face->sizeMm, QStringLiteral("mm2"), 4));
  const std::array<double, 3> point = face->centreMm;
  // A face without an axis gets the z direction. Only the Thermal panel is given the normal.
  const std::array<double, 3> normal = face->hasAxis ? face->axis : std::array<double, 3>{0, 0, 1};

  const bool boundary = condition == QLatin1String("Temperature") || condition == QLatin1String("Convection");
  int n = 0;
  if (boundary) {
    // Counted across the run: a Temperature gets 1 and the controls named ThermalBoundary1, a
    // Convection after it gets 2, the role "film" and ThermalBoundary2, and a third boundary is
    // refused before any panel is touched. For other conditions n stays 0, and role and prefix go
    // unused.
    n = ++*boundaries;
    if (n > 2) {
      finishOnce(QStringLiteral("the Thermal panel holds two boundaries, and this %1 would be a third").arg(condition));
      return;
    }
  }
  const QString role = n == 2 && condition == QLatin1String("Convection") ? QStringLiteral("film") : QStringLiteral("hold");
  const QString prefix = QStringLiteral("ThermalBoundary%1").arg(n);
  QString reason;
  bool ok = true;
  // After the first failure the remaining settings are skipped, so reason keeps the sentence of
  // what failed first. This covers a refused face too, since TakeFace sets the same flag.
  const auto setStrength = [this, &ok, &reason](const QString& name, const QString& value) {
    if (ok) ok = study().studyPanel->SetControl(name, value, reason);
  };
  const auto setThermal = [this, &ok, &reason](const QString& name, const QString& value) {
    if (ok) ok = study().thermalPanel->SetControl(name, value, reason);
  };
  // A missing or non-numeric member reads as 0.
  const auto number = [&op](const char* key) { return op.value(QLatin1String(key)).toDouble(); };
  if (condition == QLatin1String("Fixed Support")) {
    ok = study().studyPanel->TakeFace(QStringLiteral("restraint"), token, label, point, reason);
  } else if (condition == QLatin1String("Force")) {
    ok = study().studyPanel->TakeFace(QStringLiteral("load"), token, label, point, reason);
    // A component missing from the array reads as 0, so a list with only one entry gives a force
    // along x.
    const QJsonArray force = op.value(QStringLiteral("forceN")).toArray();
    setStrength(QStringLiteral("StudyCase1Fx"), AssistNumber(force.at(0).toDouble()));
    setStrength(QStringLiteral("StudyCase1Fy"), AssistNumber(force.at(1).toDouble()));
    setStrength(QStringLiteral("StudyCase1Fz"), AssistNumber(force.at(2).toDouble()));
  } else if (condition == QLatin1String("Pressure")) {
    ok = study().studyPanel->TakeFace(QStringLiteral("pressure"), token, label, point, reason);
    setStrength(QStringLiteral("StudyPressure"), AssistNumber(number("pressureMPa")));
  } else if (condition == QLatin1String("Heat Flow")) {
    ok = study().thermalPanel->TakeFace(QStringLiteral("power"), token, label, point, normal, reason);
    setThermal(QStringLiteral("ThermalPower"), AssistNumber(number("powerW")));
  } else if (condition == QLatin1String("Temperature")) {
    ok = study().thermalPanel->TakeFace(role, token, label, point, normal, reason);
    setThermal(prefix + QStringLiteral("Kind"), QStringLiteral("Temperature"));
    setThermal(prefix + QStringLiteral("Temperature"), AssistNumber(number("temperatureC")));
  } else if (condition == QLatin1String("Convection")) {
    ok = study().thermalPanel->TakeFace(role, token, label, point, normal, reason);
    setThermal(prefix + QStringLiteral("Kind"), QStringLiteral("Convection"));
    setThermal(prefix + QStringLiteral("Film"), AssistNumber(number("filmWm2K")));
    setThermal(prefix + QStringLiteral("Ambient"), AssistNumber(number("ambientC")));
  } else {
    // Reached by a condition name that matches none of the above, before any face has been given
    // to a panel.
    finishOnce(QStringLiteral("%1 is not a condition the Strength or Thermal panel takes").arg(condition));
    return;
  }
  finishOnce(ok ? QString() : reason);
}
