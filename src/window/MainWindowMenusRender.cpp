// The Render menu: the render panel, starting and stopping a render, the panel's
// camera, lighting and look chosen from the menu, the render server settings and
// looking for Blender again.
#include "window/MainWindow.h"
#include "window/MenuBook.h"

#include "window/RenderFamily.h"

#include "hand/ModelHand.h"
#include "render/RenderPanel.h"
#include "window/MainWindowMenusKit.h"
#include "window/ToolbarFamily.h"

#include <QActionGroup>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>

namespace {

// Builds the Render menu and works the render panel from it. Each row of a fixed table becomes a
// submenu; picking an entry opens the panel and sets one of its controls, and opening a submenu
// copies the panel's current choice back into the ticks. The panel's combo boxes hold the state,
// so the menu keeps none of its own.
struct RenderMenuChoiceRow {
  const char* label;
  // Object name of the panel's combo box. The setter and the tick lookup both use it, so a box
  // renamed in the panel must be renamed here too.
  const char* box;
  // Matched by exact text with the combo box's current entry when ticks are set.
  QStringList choices;
};

const QList<RenderMenuChoiceRow>& RenderMenuChoices() {
  static const QList<RenderMenuChoiceRow> kRows{
      {"Camera", "RenderViewBox", {"Current View", "Iso", "Top", "Front", "Right"}},
      {"Lighting", "RenderLightsBox", {"Studio", "Sun", "Soft"}},
      {"Look", "RenderLookBox", {"From Card", "Metal", "Plastic", "Rubber"}}};
  return kRows;
}

}  // namespace

QWidget* MainWindow::RenderPanelNow() { return render().MadeRenderPanel(); }

void MainWindow::BuildRenderMenuItems() {
  QMenu* menu = menuBar()->addMenu(QStringLiteral("&Render"));
  menus().MenuAct(menu, QStringLiteral("Render Picture"), QStringLiteral("render.open-panel"), [this] { render().ShowRenderPanel(); },
          {});
  menus().MenuTry(
      menu, QStringLiteral("Render Now"), QStringLiteral("render.render-now"), QStringLiteral("Rendering"),
      [this](QString& why) { return toolbar().StartRenderNow(why); }, &MenusKit::NoEngine);
  // The last function answers an empty text while a render runs, else the reason the entry cannot
  // act.
  menus().MenuAct(
      menu, QStringLiteral("Stop Rendering"), QStringLiteral("render.stop"),
      [this] {
        if (render().renderPanel) render().renderPanel->Stop();
      },
      [this] { return render().renderPanel && render().renderPanel->running.Alive() ? QString() : QStringLiteral("nothing is rendering"); });
  menu->addSeparator();
  for (const RenderMenuChoiceRow& row : RenderMenuChoices()) {
    const QString label = QString::fromLatin1(row.label);
    const QString box = QString::fromLatin1(row.box);
    QMenu* submenu = menu->addMenu(label);
    auto* group = new QActionGroup(submenu);
    group->setExclusive(true);
    for (const QString& choice : row.choices) {
      // The lambda copies box and choice because it runs long after this loop has ended. For
      // Camera the action text reads "Setting the camera".
      QAction* action = menus().MenuTry(
          submenu, choice, QStringLiteral("render.%1.%2").arg(ModelHand::Slug(label), ModelHand::Slug(choice)),
          QStringLiteral("Setting the %1").arg(label.toLower()),
          [this, box, choice](QString& why) {
            // The panel is shown before it is tested, so a pick also works when no panel was open.
            render().ShowRenderPanel();
            why.clear();
            return render().renderPanel && render().renderPanel->SetControl(box, choice, why);
          },
          {});
      // A click ticks a checkable entry even if SetControl refuses; the next opening of the
      // submenu corrects that.
      action->setCheckable(true);
      group->addAction(action);
    }
    // With "Iso" in the combo box only Iso is ticked; without a panel or box, found is null and
    // every entry is unticked.
    connect(submenu, &QMenu::aboutToShow, this, [this, submenu, box] {
      const QWidget* panel = RenderPanelNow();
      const QComboBox* found = panel ? panel->findChild<QComboBox*>(box) : nullptr;
      for (QAction* entry : submenu->actions()) {
        if (!entry->isCheckable()) continue;
        // An exclusive group keeps one tick; lifting it lets every entry go unticked.
        QActionGroup* choices = entry->actionGroup();
        if (choices) choices->setExclusive(false);
        entry->setChecked(found && entry->text() == found->currentText());
        if (choices) choices->setExclusive(true);
      }
    });
  }
  menu->addSeparator();
  menus().MenuAct(menu, QStringLiteral("Render Server..."), QStringLiteral("render.open-server-settings"),
          [this] { OpenSettingsWindow(QStringLiteral("render.server"), QString()); }, {});
  menus().MenuAct(menu, QStringLiteral("Check Blender Again"), QStringLiteral("render.check-again"),
          [this] {
            if (render().renderPanel) render().renderPanel->CheckAgain();
            render().ShowRenderPanel();
            ShowOnInfoLine(QStringLiteral("Looking for Blender..."));
          },
          {});
}
