// The plan page joined to the rest of the window, and the outputs of a goal's step
// opened where a person would look for them.

#include <QDir>
#include "common/Figures.h"
#include <QFileInfo>
#include <QJsonObject>

#include "assist/AsksColumn.h"
#include "assist/AssistPage.h"
#include "common/ModelHand.h"
#include "common/AfterFirstPaint.h"
#include "common/Sidecar.h"
#include "goals/GoalPage.h"
#include "records/GoalRecord.h"
#include "goals/PlanDock.h"
#include "project/SpecEditor.h"
#include "viewport/ViewportWidget.h"
#include "window/documents/DocumentsFamily.h"
#include "window/assistant/AssistFamily.h"
#include "window/assistant/PlanFamily.h"
#include "window/assistant/OffersFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/assistant/PlanContext.h"

#include <QMainWindow>
#include <QPointer>

void PlanFamily::BuildGoalPage() {
  if (!planDock) return;
  // The page is made when first reached, when its dock unfolds, or once the window has
  // drawn; it is wired, and reads the project, as it is made.
  planDock->Wire([this](GoalPage* page) {
    page->history = window.TheHistory();
    connect(page, &GoalPage::StepRan, this, &PlanFamily::OpenGoalOutputs);
    connect(page, &GoalPage::WindowPress, this, &PlanFamily::PressForPlan);
    connect(page, &GoalPage::DraftOpened, this, [this](const QString& path, const QString& because) {
      QString why;
      SpecEditor* specEditor = window.TheSpecEditor();
      if (specEditor && specEditor->Open(path, because, why)) {
        window.ShowSpecEditor(true);
        return;
      }
      if (!specEditor) why = QStringLiteral("there is no spec editor in this window");
      window.SayRefused(QStringLiteral("Opening the step's values"), why);
    });
    if (SpecEditor* specEditor = window.TheSpecEditor())
      connect(specEditor, &SpecEditor::Saved, page,
              [page](const QString& path, const QString&) { page->DraftSaved(path); });
    connect(page, &GoalPage::EditAnswered, this, [this](bool ok) {
      if (ok) window.ShowSpecEditor(false);
    });
    connect(page, &GoalPage::PlanThisWanted, this, [this] {
      window.SetWorkspace(QStringLiteral("Assist"));
      if (AssistPage* assist = window.assistSide().assistLater.page.Get()) assist->FocusPlan();
    });
    window.assistSide().assistLater.Wire([this, page = QPointer<GoalPage>(page)](AssistPage* assist) {
      if (page) WireAssistToPlans(assist, page);
    });
    // What the plan page tells the Assist page before that is made reaches it when it is.
    connect(page, &GoalPage::Changed, this, [this, page] {
      if (window.assistSide().assistLater.page.Made() || !page->haveShow || page->goalId.isEmpty()) return;
      window.assistSide().assistLater.Wire([goal = page->goalId, show = page->show](AssistPage* assist) {
        if (assist->Asks()) assist->Asks()->ShowGoal(goal, show);
      });
    });
    connect(page, &GoalPage::PlanAnswered, this, [this](bool ok, const QString& sentence) {
      if (!window.assistSide().assistLater.page.Made())
        window.assistSide().assistLater.Wire(
            [ok, sentence](AssistPage* assist) { assist->ShowPlanAnswer(ok, sentence); });
    });
    page->SetProject(window.ProjectRoot());
  });
  // The Assist page asks the plan page for plans and opens its goals: made, it finds the
  // plan page there to answer.
  window.assistSide().assistLater.Wire([this](AssistPage*) {
    if (planDock) planDock->page.Get();
  });
  QPointer<PlanFamily> family(this);
  AfterFirstPaint(&window.Host(), [family] {
    if (family && family->planDock) family->planDock->page.Get();
  });
}

void PlanFamily::WireAssistToPlans(AssistPage* assist, GoalPage* page) {
  // The page's own state belongs to the project: an edit there leaves the project
  // modified, whatever else the edit compares equal to.
  connect(assist, &AssistPage::StateEdited, this, [this] {
    if (window.project().unsaved) return;
    window.project().unsaved = true;
    window.project().NoteProjectState();
  });
  connect(assist, &AssistPage::PlanAsked, this, [this, page, assist](const QString& text) {
    UnfoldPlanDock();
    window.SayEngine(QStringLiteral("planning"), false);
    // A plan the page does not start ends no request of its own: the Assist page would
    // wait for its answer for ever, so it is answered here with the page's reason.
    const bool busy = page->running;
    if (!busy) page->Plan(text);
    if (page->running && !busy) return;
    const QString why = busy ? QStringLiteral("The plan page is still running %1; ask for the plan again when it ends.")
                                   .arg(page->runningLabel)
                             : page->answer;
    assist->ShowPlanAnswer(false, why);
    window.SayEngine(why, true);
  });
  connect(page, &GoalPage::PlanAnswered, assist, &AssistPage::ShowPlanAnswer);
  connect(page, &GoalPage::AnswerAsksWanted, this, [this](const QString& goal) {
    window.SetWorkspace(QStringLiteral("Assist"));
    if (AssistPage* shown = window.assistSide().assistLater.page.Get()) shown->ShowAsksOf(goal);
  });
  connect(assist, &AssistPage::OpenPlanWanted, this, [this, page](const QString& id) {
    UnfoldPlanDock();
    page->OpenGoal(id);
  });
  // Both views show the same answer of the goal the plan page holds.
  connect(page, &GoalPage::Changed, assist, [assist, page] {
    if (assist->Asks() && page->haveShow && !page->goalId.isEmpty()) assist->Asks()->ShowGoal(page->goalId, page->show);
  });
  connect(assist, &AssistPage::ModelsWanted, &window.offers(), &OffersFamily::OpenAiModels);
  // A plan's answer is said on the info line too, as a warning when planning failed.
  connect(page, &GoalPage::PlanAnswered, this,
          [this](bool ok, const QString& sentence) { window.SayEngine(sentence, !ok); });
}

void PlanFamily::UnfoldPlanDock() {
  if (!planDock) return;
  planDock->show();
  planDock->SetCollapsed(false);
}

void PlanFamily::NoteGoalProject() {
  if (!planDock) return;
  GoalPage* page = planDock->page.Made();
  // A page not made yet reads the project when it is made; a project to read makes it
  // now, so that a plan in it brings its folded dock into sight.
  const QString projectRoot = window.ProjectRoot();
  if (!page && (projectRoot.isEmpty() || !planDock->page.Available())) return;
  if (!page) page = planDock->page;
  if (page->projectDir != projectRoot) page->SetProject(projectRoot);
}

void PlanFamily::PressForPlan(const QString& action, const QString& rowId) {
  ModelHand* hand = window.Hand();
  if (!hand || !planDock || !planDock->page) return;
  const QJsonObject answer = hand->AnswerAs(
      QStringLiteral("plan"),
      QJsonObject{{QStringLiteral("op"), QStringLiteral("press")}, {QStringLiteral("id"), action}});
  if (answer.value(QStringLiteral("ok")).toBool()) {
    const QString label =
        answer.value(QStringLiteral("state")).toObject().value(QStringLiteral("label")).toString();
    const QString line =
        answer.value(QStringLiteral("said")).toObject().value(QStringLiteral("line")).toString();
    QString text = QStringLiteral("pressed %1 (%2)").arg(action, label);
    if (!line.isEmpty()) text += QStringLiteral("; the window says: %1").arg(line);
    planDock->page->PressRecorded(rowId, text);
    return;
  }
  planDock->page->ShowAnswer(answer.value(QStringLiteral("refused")).toString(), true);
}

namespace {

// The step outputs that may be opened: those that resolve inside the project folder
// (an absolute path or a link leading out of it is refused) and, when they are on disk,
// are regular files within the size cap, so that a FIFO, a device or a huge file named
// by a goal never holds the window. One that lies inside but is not on disk stays: the
// openers say what is missing. Each refused output gets its sentence in whyNot.
QStringList GoalOutputsInside(const GoalRowRead& row, const QString& project, QStringList& whyNot) {
  QStringList accepted;
  for (const QString& item : row.outputs) {
    QString path;
    QString why;
    QString refused;
    if (!Sidecar::Inside(project, item, path, why)) {
      refused = QStringLiteral("it lies outside the project folder %1").arg(QDir::cleanPath(project));
    } else if (QFileInfo::exists(path)) {
      const QFileInfo file(path);
      if (!file.isFile())
        refused = QStringLiteral("it is not a regular file");
      else if (file.size() > Sidecar::kMaxBytes)
        refused = QStringLiteral("it is larger than %1 MB").arg(QString::number(Sidecar::kMaxBytes >> 20));
    }
    if (refused.isEmpty()) {
      accepted << path;
      continue;
    }
    whyNot << QStringLiteral("%1 ran, and its output %2 was not opened: %3").arg(row.id, item, refused);
  }
  return accepted;
}

}  // namespace

void PlanFamily::OpenGoalOutputs(const GoalRowRead& row, const QString& project) {
  QStringList whyNot;
  const QStringList outputs = GoalOutputsInside(row, project, whyNot);
  for (const QString& sentence : std::as_const(whyNot)) window.SayEngine(sentence, true);
  QString stl;
  QString step;
  QString build;
  for (const QString& path : outputs) {
    if (path.endsWith(QLatin1String(".stl"))) stl = path;
    if (path.endsWith(QLatin1String(".step"))) step = path;
    if (path.endsWith(QLatin1String(".cadbuild.json"))) build = path;
  }

  if (!stl.isEmpty() && !build.isEmpty()) {
    QString why;
    QJsonObject record;
    ViewportWidget* viewport = window.Viewport();
    if (!window.BeginDocument(QStringLiteral("part"), row.id, stl, why)) {
      window.SayEngine(QStringLiteral("%1 ran, and its part could not be opened: %2").arg(row.id, why), true);
    } else if (!Sidecar::OpenObject(build, record, why)) {
      window.SayEngine(QStringLiteral("%1 ran, and its build record could not be read: %2").arg(row.id, why), true);
    } else if (!viewport || !viewport->OpenPart(stl, why)) {
      if (!viewport) why = QStringLiteral("there is no 3D view in this window");
      window.SayEngine(QStringLiteral("%1 ran, and its mesh could not be read: %2").arg(row.id, why), true);
    } else {
      window.ShowBuildInPanels(record, stl, QJsonObject());
      window.ShowStartPage(false);
      window.ShowSectionSheet(false);
      window.NoteWhatIsOpen(!step.isEmpty() && QFileInfo::exists(step) ? step : QString(), QString());
    }
  }

  for (const QString& path : outputs) {
    if (!QFileInfo::exists(path)) continue;
    if (path.endsWith(QLatin1String(".cadthermal.json")))
      window.OpenThermalRecordFile(path);
    else if (path.endsWith(QLatin1String(".cadstress.json")))
      window.OpenStudyRecordFile(path);
    else if (path.endsWith(QLatin1String(".cadasm.json")))
      window.OpenAssemblyRecordFile(path);
    else if (path.endsWith(QLatin1String(".physics.json")))
      window.OpenPhysicsRecordFile(path);
  }

  window.SayEngine(QStringLiteral("%1 ran and its %2 opened").arg(row.id, Count(row.outputs.size(), QStringLiteral("output"), QString())), false);
}
