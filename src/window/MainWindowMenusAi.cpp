// The AI menu: the way into the assistant (the Assist workspace, a question or goal,
// attachments, the plan panel, the SLM hub and its estimate, the model settings) and
// the switch that lets the assistant drive the window.
#include "window/MainWindow.h"
#include "window/PagesFamily.h"
#include "window/PlanFamily.h"
#include "window/MenuBook.h"

#include "window/ProjectLifeFamily.h"
#include "window/SlmHubFamily.h"

#include "assist/AssistPage.h"
#include "assist/SlmState.h"
#include "common/HandId.h"
#include "common/Preferences.h"
#include "goals/PlanDock.h"
#include "hand/ModelHand.h"
#include "window/MainWindowMenusKit.h"
#include "window/Workspaces.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>

namespace {

QAction* AiMenuPlain(QMenu* menu, const QString& label, const QString& id) {
  QAction* action = menu->addAction(label);
  HandId(action, id);
  return action;
}

}  // namespace

void MainWindow::ShowAssistWorkspace() {
  if (workspaces && CurrentWorkspace() != QLatin1String("Assist")) workspaces->SwitchTo(QStringLiteral("Assist"));
}

QWidget* MainWindow::AssistPageNow() const {
  if (!centreStack || pages().assistPage.index < 0) return nullptr;
  return centreStack->widget(pages().assistPage.index);
}

bool MainWindow::AskAssistant(const QString& title, const QString& label, QString& typed) {
  if (menuAsk.text) return menuAsk.text(title, label, typed);
  bool accepted = false;
  typed = QInputDialog::getText(this, title, label, QLineEdit::Normal, QString(), &accepted);
  return accepted;
}

bool MainWindow::PressAssistAttach(QString& why) {
  ShowAssistWorkspace();
  projectLife().EnsureAssistPage();
  if (QWidget* page = AssistPageNow()) {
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

void MainWindow::SwitchAssistantControl(bool on) {
  Preferences::The()->SetAssistantControl(on);
  if (!hand) return;
  if (on) {
    // A hand that already listens is left alone.
    if (hand->Listening()) return;
    QString why;
    if (!hand->Listen(ModelHand::DefaultPath(), why)) SayRefused(QStringLiteral("Allowing assistant control"), why);
    return;
  }
  // The switch governs the window's own socket; a hand listening elsewhere was started
  // for another purpose and keeps listening.
  const QString served = hand->socketPath;
  const QString own = ModelHand::DefaultPath();
  const QString servedFile = QFileInfo(served).canonicalFilePath();
  if (!served.isEmpty() && (served == own || (!servedFile.isEmpty() && servedFile == QFileInfo(own).canonicalFilePath())))
    hand->StopListening();
}

void MainWindow::BuildAiMenu() {
  QMenu* menu = menuBar()->addMenu(QStringLiteral("A&I"));
  menus().MenuAct(menu, QStringLiteral("Assist"), QStringLiteral("ai.assist"), [this] { ShowAssistWorkspace(); }, {});
  menus().MenuAct(menu, QStringLiteral("Ask..."), QStringLiteral("ai.ask"),
          [this] {
            ShowAssistWorkspace();
            QString typed;
            if (!AskAssistant(QStringLiteral("Ask"), QStringLiteral("Ask about your project or attached files"), typed))
              return;
            // The text goes as typed; the page trims it and says why it cannot ask.
            AssistPage* page = projectLife().TheAssistPage();
            if (typed.trimmed().isEmpty() || !page) return;
            page->Send(typed);
          },
          {});
  menus().MenuTry(menu, QStringLiteral("Attach File..."), QStringLiteral("ai.attach"), QStringLiteral("Attaching"),
          [this](QString& why) { return PressAssistAttach(why); }, {});
  menus().MenuAct(menu, QStringLiteral("Plan a Goal..."), QStringLiteral("ai.plan-a-goal"),
          [this] {
            ShowAssistWorkspace();
            QString typed;
            if (!AskAssistant(QStringLiteral("Plan a Goal"), QStringLiteral("What you want done"), typed)) return;
            AssistPage* page = projectLife().TheAssistPage();
            if (typed.trimmed().isEmpty() || !page) return;
            page->AskPlan(typed);
          },
          [this] {
            return projectRoot.isEmpty() ? QStringLiteral("no project is open, and a plan is written into one")
                                         : QString();
          });
  menus().MenuAct(menu, QStringLiteral("Plan Panel"), QStringLiteral("ai.plan-panel"),
          [this] {
            // Shown, unfolded and raised, plan or not: the page then says why there is none.
            if (!plans().planDock) return;
            plans().planDock->show();
            plans().planDock->SetCollapsed(false);
            plans().planDock->raise();
          },
          {});
  menu->addSeparator();
  menus().MenuAct(menu, QStringLiteral("SLM"), QStringLiteral("ai.slm"), [this] { slmHub().ShowSlmHub(true); }, {});
  menus().MenuAct(menu, QStringLiteral("Estimate"), QStringLiteral("ai.estimate"),
          [this] {
            slmHub().ShowSlmHub(true);
            if (slm) slm->AskWhatACycleCosts();
            slmHub().ShowSlmHubEstimate();
            ShowOnInfoLine(QStringLiteral("Estimating cost..."));
          },
          &MenusKit::NoEngine);
  menus().MenuAct(menu, QStringLiteral("Models..."), QStringLiteral("ai.models"),
          [this] { OpenSettingsWindow(QStringLiteral("models"), QString()); }, {});
  menu->addSeparator();
  QAction* allow = AiMenuPlain(menu, QStringLiteral("Allow Assistant Control"),
                                  QStringLiteral("ai.allow-assistant-control"));
  allow->setCheckable(true);
  // Read from the preference once, here; afterwards only a toggle changes the tick.
  allow->setChecked(Preferences::The()->AssistantControl());
  connect(allow, &QAction::toggled, this, [this](bool on) { SwitchAssistantControl(on); });
  menus().MenuAct(menu, QStringLiteral("Local Models..."), QStringLiteral("ai.local-models"),
          [this] { OpenSettingsWindow(QStringLiteral("models"), QStringLiteral("local")); }, {});
}
