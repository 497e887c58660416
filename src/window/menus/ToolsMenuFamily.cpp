// The Tools menu: command search, measuring and comparing, joints, documents, verify
// and review, the selected part's spec, macros and the installation.
#include "window/menus/ToolsMenuFamily.h"
#include "window/menus/ToolsMenuContext.h"
#include "window/menus/MenuBook.h"
#include "window/part/PartCommandsFamily.h"
#include "window/assistant/MacrosFamily.h"
#include "window/assistant/OffersFamily.h"

#include "common/HandId.h"
#include "help/InstallPage.h"
#include "viewport/ViewportWidget.h"
#include "window/chrome/ToolbarFamily.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>

namespace {

// Makes an entry with a label and an id but no action and no condition: it does nothing until the
// caller connects it. Entries that need a rule for being unavailable are made through MenuAct
// instead.
QAction* ToolsMenuPlain(QMenu* menu, const QString& label, const QString& id) {
  QAction* action = menu->addAction(label);
  HandId(action, id);
  return action;
}

}  // namespace

ToolsMenuFamily::ToolsMenuFamily(ToolsMenuContext& window) : window(window) {}

ToolsMenuFamily::~ToolsMenuFamily() = default;

// Fills the menu from top to bottom, so the order of the statements is the order on screen.
// Handlers capture this and ask the context when they run, so they act on the window as it is
// then. Calling it a second time would add a second Tools menu.
void ToolsMenuFamily::BuildToolsMenu() {
  QMenu* menu = window.Host().menuBar()->addMenu(QStringLiteral("&Tools"));
  QAction* search = ToolsMenuPlain(menu, QStringLiteral("Command Search..."), QStringLiteral("tools.command-search"));
  search->setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
  // The search must open from wherever the focus is, including the application's other windows;
  // the default context would confine the key to the window that holds the menu.
  search->setShortcutContext(Qt::ApplicationShortcut);
  connect(search, &QAction::triggered, this, [this] { window.toolbar().ShowCommandSearch(); });
  menu->addSeparator();
  // Needs no handler here, because the entry presses the tool row's own button and so follows
  // whatever that button does.
  window.MenuStrip(menu, QStringLiteral("Measure"), QStringLiteral("tools.measure"), QStringLiteral("Measure"));
  // The empty last argument stands where the View menu passes a function giving the reason an
  // entry is unavailable; here there is no such condition. The settings window opens at the named
  // section with nothing typed in its search.
  window.menus().MenuAct(menu, QStringLiteral("Measure a Figure..."), QStringLiteral("tools.measure-a-figure"),
          [this] { window.OpenSettingsWindow(QStringLiteral("cad.measure"), QString()); }, {});
  window.menus().MenuAct(menu, QStringLiteral("Faces and Edges..."), QStringLiteral("tools.faces-and-edges"),
          [this] { window.OpenSettingsWindow(QStringLiteral("cad.faces"), QString()); }, {});
  window.menus().MenuAct(menu, QStringLiteral("Mass Properties..."), QStringLiteral("tools.mass-properties"),
          [this] { window.partCommands().ShowMassProperties(); }, {});
  window.menus().MenuAct(menu, QStringLiteral("AI Models..."), QStringLiteral("tools.ai-models"), [this] { window.offers().OpenAiModels(); }, {});
  window.menus().MenuAct(menu, QStringLiteral("AI Setup..."), QStringLiteral("tools.ai-setup"), [this] { window.offers().OpenAiSetup(); }, {});
  window.menus().MenuAct(menu, QStringLiteral("Compare Parts..."), QStringLiteral("tools.compare-parts"),
          [this] { window.OpenSettingsWindow(QStringLiteral("cad.compare"), QString()); }, {});
  window.MenuStrip(menu, QStringLiteral("Region"), QStringLiteral("tools.region"), QStringLiteral("Region"));
  // The id and the object name differ from the visible label. Code that finds the entry by either
  // depends on those strings, so rewording the label should leave them alone.
  QAction* joints = ToolsMenuPlain(menu, QStringLiteral("File Relations"), QStringLiteral("part.connections"));
  joints->setObjectName(QStringLiteral("ConnectionsAction"));
  connect(joints, &QAction::triggered, this, [this] {
    QString why;
    // why is filled by the call itself and is read only after false. Success shows no message.
    if (!window.ShowConnectionsOfWhatIsOpen(why)) window.SayEngine(why, true);
  });
  menu->addSeparator();
  connect(ToolsMenuPlain(menu, QStringLiteral("Assemble Document..."), QStringLiteral("file.assemble-document")),
          &QAction::triggered, this, [this] { window.DocumentDialog(); });
  connect(ToolsMenuPlain(menu, QStringLiteral("Verify"), QStringLiteral("file.verify")), &QAction::triggered, this,
          [this] { window.ShowVerifyPage(true); });
  connect(ToolsMenuPlain(menu, QStringLiteral("Review Results..."), QStringLiteral("file.review-records")),
          &QAction::triggered, this, [this] { window.ReviewDialog(); });
  menu->addSeparator();
  QAction* editPart = ToolsMenuPlain(menu, QStringLiteral("Edit Part"), QStringLiteral("part.edit-spec"));
  editPart->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
  connect(editPart, &QAction::triggered, this, [this] {
    QString why;
    // The operation is reached by name, and the selection is looked up when the entry is chosen,
    // not when the menu is built. With a refusal, the sentence about opening and the reason from
    // the service are shown together.
    if (!window.CallService(QStringLiteral("EditSpecOfSelection"), {}, why))
      window.SayRefused(QStringLiteral("Opening the part definition"), why);
  });
  window.menus().MenuAct(menu, QStringLiteral("Set a Part Value..."), QStringLiteral("tools.set-a-spec-field"),
          [this] { window.OpenSettingsWindow(QStringLiteral("cad.edit"), QString()); }, {});
  connect(ToolsMenuPlain(menu, QStringLiteral("Macros..."), QStringLiteral("window.macros")), &QAction::triggered,
          this, [this] { window.macros().ShowMacrosPage(true); });
  connect(ToolsMenuPlain(menu, QStringLiteral("Installation..."), QStringLiteral("help.this-installation")),
          &QAction::triggered, this, [this] {
            InstallPage* page = ShowInstallWindow(&window.Host());
            ViewportWidget* viewport = window.Viewport();
            // Passes the name on only when there is a page to receive it and a valid viewport to
            // give it. isValid() is asked after the null test and before Renderer(), so a viewport
            // that is not ready leaves the page as it was.
            if (page && viewport && viewport->isValid()) page->SetViewportRenderer(viewport->Renderer());
          });
  // The entries that follow what is open start in the state of the window now.
  window.NoteKernelRow();
  // Stays at the end: the entries it may switch have to exist first. Without it they would keep
  // their initial state until something is next opened or closed.
  window.NoteWhatIsOpen(window.OpenPath(), window.OpenPathWhy());
}
