// The Render menu: the render panel, starting and stopping a render, the panel's
// camera, lighting and look chosen from the menu, the render server settings and
// looking for Blender again.
#include "window/taskmenus/RenderMenuFamily.h"
#include "window/taskmenus/RenderMenuContext.h"
#include "window/menus/MenuBook.h"

#include "window/workbenches/RenderFamily.h"

#include "common/ModelHand.h"
#include "render/RenderPanel.h"
#include "window/MainWindowMenusKit.h"
#include "window/chrome/ToolbarFamily.h"

#include <QActionGroup>
#include <QComboBox>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>

namespace {

// One submenu of the Render menu. box is the object name of the combo box in the render panel, and
// each choice has to match that box's item text exactly, because the tick is set by comparing the
// two.
struct RenderMenuChoiceRow {
  const char* label;
  const char* box;
  QStringList choices;
};

// The rows are built on the first call and kept for the life of the program, so returning a
// reference is sound.
const QList<RenderMenuChoiceRow>& RenderMenuChoices() {
  static const QList<RenderMenuChoiceRow> kRows{
      {"Camera", "RenderViewBox", {"Current View", "Iso", "Top", "Front", "Right"}},
      {"Lighting", "RenderLightsBox", {"Studio", "Sun", "Soft"}},
      {"Look", "RenderLookBox", {"From Card", "Metal", "Plastic", "Rubber"}}};
  return kRows;
}

}  // namespace

RenderMenuFamily::RenderMenuFamily(RenderMenuContext& window) : window(window) {}

RenderMenuFamily::~RenderMenuFamily() = default;

QWidget* RenderMenuFamily::RenderPanelNow() { return window.render().MadeRenderPanel(); }

// Adds the Render menu to the host's menu bar. The three choice submenus hold no state of their
// own: the panel's combo boxes do, and the ticks are read back from them at each opening.
void RenderMenuFamily::BuildRenderMenuItems() {
  QMenu* menu = window.Host().menuBar()->addMenu(QStringLiteral("&Render"));
  window.menus().MenuAct(menu, QStringLiteral("Render Picture"), QStringLiteral("render.open-panel"), [this] { window.render().ShowRenderPanel(); },
          {});
  window.menus().MenuTry(
      menu, QStringLiteral("Render Now"), QStringLiteral("render.render-now"), QStringLiteral("Rendering"),
      [this](QString& why) { return window.toolbar().StartRenderNow(why); }, &MenusKit::NoEngine);
  window.menus().MenuAct(
      menu, QStringLiteral("Stop Rendering"), QStringLiteral("render.stop"),
      [this] {
        // Stopping must not create a panel, so this looks at the existing pointer and does nothing
        // when it is null. The why-not below tests the same pointer before asking whether the
        // render is running.
        if (window.render().renderPanel) window.render().renderPanel->Stop();
      },
      [this] { return window.render().renderPanel && window.render().renderPanel->running.Alive() ? QString() : QStringLiteral("nothing is rendering"); });
  menu->addSeparator();
  for (const RenderMenuChoiceRow& row : RenderMenuChoices()) {
    const QString label = QString::fromLatin1(row.label);
    const QString box = QString::fromLatin1(row.box);
    QMenu* submenu = menu->addMenu(label);
    // The submenu is the group's parent, so the group is deleted along with it.
    auto* group = new QActionGroup(submenu);
    group->setExclusive(true);
    for (const QString& choice : row.choices) {
      QAction* action = window.menus().MenuTry(
          submenu, choice, QStringLiteral("render.%1.%2").arg(ModelHand::Slug(label), ModelHand::Slug(choice)),
          QStringLiteral("Setting the %1").arg(label.toLower()),
          [this, box, choice](QString& why) {
            // The panel is made on demand, so it is shown first and the pointer is read
            // afterwards. In the other order, the first choice made in a new window would find no
            // panel to set.
            window.render().ShowRenderPanel();
            why.clear();
            return window.render().renderPanel && window.render().renderPanel->SetControl(box, choice, why);
          },
          {});
      action->setCheckable(true);
      group->addAction(action);
    }
    // The panel's boxes can be changed without this menu, so the ticks are worked out again each
    // time the submenu opens.
    connect(submenu, &QMenu::aboutToShow, this, [this, submenu, box] {
      const QWidget* panel = RenderPanelNow();
      // Without a panel, or without a box of that name, found stays null and every choice is shown
      // unticked.
      const QComboBox* found = panel ? panel->findChild<QComboBox*>(box) : nullptr;
      for (QAction* entry : submenu->actions()) {
        if (!entry->isCheckable()) continue;
        // An exclusive group keeps one tick; lifting it lets every entry go unticked.
        QActionGroup* choices = entry->actionGroup();
        if (choices) choices->setExclusive(false);
        // Only the entry whose text equals the box's current text is ticked: with "Iso" in
        // RenderViewBox, Iso is ticked and Current View, Top, Front and Right are not.
        entry->setChecked(found && entry->text() == found->currentText());
        if (choices) choices->setExclusive(true);
      }
    });
  }
  menu->addSeparator();
  window.menus().MenuAct(menu, QStringLiteral("Render Server Settings..."), QStringLiteral("render.open-server-settings"),
          [this] { window.OpenSettingsWindow(QStringLiteral("render.server"), QString()); }, {});
  window.menus().MenuAct(menu, QStringLiteral("Look for Blender Again"), QStringLiteral("render.check-again"),
          [this] {
            // Only a panel that already exists is told to check again. Without one, this step is
            // skipped and the panel is just shown, followed by the message.
            if (window.render().renderPanel) window.render().renderPanel->CheckAgain();
            window.render().ShowRenderPanel();
            window.ShowOnInfoLine(QStringLiteral("Looking for Blender..."));
          },
          {});
}
