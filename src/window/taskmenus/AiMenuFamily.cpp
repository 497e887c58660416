// The AI menu: the way into the assistant (the Assist workspace, a question or goal,
// attachments, the plan panel, the SLM hub and its estimate, the model settings) and
// the switch that lets the assistant drive the window.
#include "window/taskmenus/AiMenuFamily.h"
#include "window/taskmenus/AiMenuContext.h"
#include "window/docks/PagesFamily.h"
#include "window/assistant/PlanFamily.h"
#include "window/menus/MenuBook.h"

#include "window/documents/ProjectLifeFamily.h"
#include "window/assistant/SlmHubFamily.h"

#include "assist/AssistPage.h"
#include "assist/SlmState.h"
#include "common/HandId.h"
#include "common/Preferences.h"
#include "goals/PlanDock.h"
#include "common/ModelHand.h"
#include "window/MainWindowMenusKit.h"
#include "window/Workspaces.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QStackedWidget>

namespace {

QAction* AiMenuPlain(QMenu* menu, const QString& label, const QString& id) {
  QAction* action = menu->addAction(label);
  HandId(action, id);
  return action;
}

}  // namespace

AiMenuFamily::AiMenuFamily(AiMenuContext& window) : window(window) {}

AiMenuFamily::~AiMenuFamily() = default;

void AiMenuFamily::ShowAssistWorkspace() {
  Workspaces* workspaces = window.TheWorkspaces();
  if (workspaces && window.CurrentWorkspace() != QLatin1String("Assist")) workspaces->SwitchTo(QStringLiteral("Assist"));
}

bool AiMenuFamily::AskAssistant(const QString& title, const QString& label, QString& typed) {
  if (const auto ask = window.AskText()) return ask(title, label, typed);
  bool accepted = false;
  typed = QInputDialog::getText(&window.Host(), title, label, QLineEdit::Normal, QString(), &accepted);
  return accepted;
}

bool AiMenuFamily::PressAssistAttach(QString& why) {
  ShowAssistWorkspace();
  window.EnsureAssistPage();
  if (QWidget* page = window.AssistPageHolder()) {
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
      if (button->property("handId").toString() != QLatin1String("assist.attach")) continue;
      if (!button->isEnabled()) {
        // A greyed button without a tool tip is refused without a word.
        why = button->toolTip();
        return false;
      }
      button->click();
      return true;
    }
  }
  why = QStringLiteral("the Assist page has no Attach button");
  return false;
}

void AiMenuFamily::SwitchAssistantControl(bool on) {
  Preferences::The()->SetAssistantControl(on);
  if (!window.Hand()) return;
  if (on) {
    // A hand that already listens is left alone.
    if (window.Hand()->Listening()) return;
    QString why;
    if (!window.Hand()->Listen(ModelHand::DefaultPath(), why)) window.SayRefused(QStringLiteral("Allowing assistant control"), why);
    return;
  }
  // The switch governs the window's own socket; a hand listening elsewhere was started
  // for another purpose and keeps listening.
  const QString served = window.Hand()->socketPath;
  const QString own = ModelHand::DefaultPath();
  const QString servedFile = QFileInfo(served).canonicalFilePath();
  if (!served.isEmpty() && (served == own || (!servedFile.isEmpty() && servedFile == QFileInfo(own).canonicalFilePath())))
    window.Hand()->StopListening();
}

void AiMenuFamily::BuildAiMenu() {
  QMenu* menu = window.Host().menuBar()->addMenu(QStringLiteral("A&I"));
  window.menus().MenuAct(menu, QStringLiteral("Assist"), QStringLiteral("ai.assist"), [this] { ShowAssistWorkspace(); }, {});
  window.menus().MenuAct(menu, QStringLiteral("Ask..."), QStringLiteral("ai.ask"),
          [this] {
            ShowAssistWorkspace();
            QString typed;
            if (!AskAssistant(QStringLiteral("Ask"), QStringLiteral("Ask about your project or attached files"), typed))
              return;
            // The text goes as typed; the page trims it and says why it cannot ask.
            AssistPage* page = window.TheAssistPage();
            if (typed.trimmed().isEmpty() || !page) return;
            page->Send(typed);
          },
          {});
  window.menus().MenuTry(menu, QStringLiteral("Attach File..."), QStringLiteral("ai.attach"), QStringLiteral("Attaching"),
          [this](QString& why) { return PressAssistAttach(why); }, {});
  window.menus().MenuAct(menu, QStringLiteral("Plan a Goal..."), QStringLiteral("ai.plan-a-goal"),
          [this] {
            ShowAssistWorkspace();
            QString typed;
            if (!AskAssistant(QStringLiteral("Plan a Goal"), QStringLiteral("What you want done"), typed)) return;
            AssistPage* page = window.TheAssistPage();
            if (typed.trimmed().isEmpty() || !page) return;
            page->AskPlan(typed);
          },
          [this] {
            return window.ProjectRoot().isEmpty() ? QStringLiteral("no project is open, and a plan is written into one")
                                         : QString();
          });
  window.menus().MenuAct(menu, QStringLiteral("Plan Panel"), QStringLiteral("ai.plan-panel"),
          [this] {
            // Shown, unfolded and raised, plan or not: the page then says why there is none.
            if (!window.plans().planDock) return;
            window.plans().planDock->show();
            window.plans().planDock->SetCollapsed(false);
            window.plans().planDock->raise();
          },
          {});
  menu->addSeparator();
  window.menus().MenuAct(menu, QStringLiteral("AI Jobs"), QStringLiteral("ai.slm"), [this] { window.slmHub().ShowSlmHub(true); }, {});
  window.menus().MenuAct(menu, QStringLiteral("Estimate"), QStringLiteral("ai.estimate"),
          [this] {
            window.slmHub().ShowSlmHub(true);
            if (window.Slm()) window.Slm()->AskWhatACycleCosts();
            window.slmHub().ShowSlmHubEstimate();
            window.ShowOnInfoLine(QStringLiteral("Estimating cost..."));
          },
          &MenusKit::NoEngine);
  window.menus().MenuAct(menu, QStringLiteral("Models..."), QStringLiteral("ai.models"),
          [this] { window.OpenSettingsWindow(QStringLiteral("models"), QString()); }, {});
  menu->addSeparator();
  QAction* allow = AiMenuPlain(menu, QStringLiteral("Allow Assistant Control"),
                                  QStringLiteral("ai.allow-assistant-control"));
  allow->setCheckable(true);
  // Read from the preference once, here; afterwards only a toggle changes the tick.
  allow->setChecked(Preferences::The()->AssistantControl());
  connect(allow, &QAction::toggled, this, [this](bool on) { SwitchAssistantControl(on); });
  window.menus().MenuAct(menu, QStringLiteral("Local Models..."), QStringLiteral("ai.local-models"),
          [this] { window.OpenSettingsWindow(QStringLiteral("models"), QStringLiteral("local")); }, {});
}
