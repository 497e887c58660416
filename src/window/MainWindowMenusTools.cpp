// The Tools menu: command search, measuring and comparing, joints, documents, verify
// and review, the selected part's spec, macros and the installation.
#include "window/HandChainFamily.h"
#include "window/MacrosFamily.h"
#include "window/MainWindow.h"
#include "window/MenuBook.h"
#include "window/OffersFamily.h"
#include "window/OpenNowFamily.h"
#include "window/PartCommandsFamily.h"
#include "window/ToolRowsFamily.h"

#include "common/HandId.h"
#include "help/InstallPage.h"
#include "window/ToolbarFamily.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

// Builds the Tools menu, whose entries open dialogs, pages and settings rows through the window's
// family objects. Plain entries get a label and an id here and are connected directly, so their
// handlers must say their own refusals; the others are handed to the menu book with their action.
// Once all entries exist, the ones that depend on the open file are brought up to date.
QAction* ToolsMenuPlain(QMenu* menu, const QString& label, const QString& id) {
  QAction* action = menu->addAction(label);
  HandId(action, id);
  return action;
}

}  // namespace

// The order of the calls is the order of the entries on the menu.
void MainWindow::BuildToolsMenu() {
  QMenu* menu = menuBar()->addMenu(QStringLiteral("&Tools"));
  QAction* search = ToolsMenuPlain(menu, QStringLiteral("Command Search..."), QStringLiteral("tools.command-search"));
  search->setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
  // Application context lets Ctrl+K work from any window of the program; the default context needs
  // this window to be active.
  search->setShortcutContext(Qt::ApplicationShortcut);
  connect(search, &QAction::triggered, this, [this] { toolbar().ShowCommandSearch(); });
  menu->addSeparator();
  MenuStrip(menu, QStringLiteral("Measure"), QStringLiteral("tools.measure"), QStringLiteral("Measure"));
  // The trailing {} passes no function that could give a reason for the entry being unable to act.
  menus().MenuAct(menu, QStringLiteral("Measure a Figure..."), QStringLiteral("tools.measure-a-figure"),
          [this] { OpenSettingsWindow(QStringLiteral("cad.measure"), QString()); }, {});
  menus().MenuAct(menu, QStringLiteral("Faces and Edges..."), QStringLiteral("tools.faces-and-edges"),
          [this] { OpenSettingsWindow(QStringLiteral("cad.faces"), QString()); }, {});
  menus().MenuAct(menu, QStringLiteral("Mass Properties..."), QStringLiteral("tools.mass-properties"),
          [this] { partCommands().ShowMassProperties(); }, {});
  menus().MenuAct(menu, QStringLiteral("AI Models..."), QStringLiteral("tools.ai-models"), [this] { offers().OpenAiModels(); }, {});
  menus().MenuAct(menu, QStringLiteral("AI Setup..."), QStringLiteral("tools.ai-setup"), [this] { offers().OpenAiSetup(); }, {});
  menus().MenuAct(menu, QStringLiteral("Compare Parts..."), QStringLiteral("tools.compare-parts"),
          [this] { OpenSettingsWindow(QStringLiteral("cad.compare"), QString()); }, {});
  MenuStrip(menu, QStringLiteral("Region"), QStringLiteral("tools.region"), QStringLiteral("Region"));
  // Label, id and object name differ here: "File Relations" is what the user reads, while code
  // finds the action as part.connections or ConnectionsAction.
  QAction* joints = ToolsMenuPlain(menu, QStringLiteral("File Relations"), QStringLiteral("part.connections"));
  joints->setObjectName(QStringLiteral("ConnectionsAction"));
  connect(joints, &QAction::triggered, this, [this] {
    QString why;
    // Only a refusal, such as "No part open.", is said here; on success the call itself has
    // already put "Reading joints of ..." on the engine line.
    if (!ShowConnectionsOfWhatIsOpen(why)) SayEngine(why, true);
  });
  menu->addSeparator();
  connect(ToolsMenuPlain(menu, QStringLiteral("Assemble Document..."), QStringLiteral("file.assemble-document")),
          &QAction::triggered, this, [this] { DocumentDialog(); });
  // The lambda passes a fixed true. Connecting the method directly would hand it the signal's
  // checked flag, which is false for an entry that cannot be ticked.
  connect(ToolsMenuPlain(menu, QStringLiteral("Verify"), QStringLiteral("file.verify")), &QAction::triggered, this,
          [this] { ShowVerifyPage(true); });
  connect(ToolsMenuPlain(menu, QStringLiteral("Review Results..."), QStringLiteral("file.review-records")),
          &QAction::triggered, this, [this] { ReviewDialog(); });
  menu->addSeparator();
  QAction* editPart = ToolsMenuPlain(menu, QStringLiteral("Edit Part"), QStringLiteral("part.edit-spec"));
  editPart->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
  connect(editPart, &QAction::triggered, this, [this] {
    QString why;
    // The service is found by its name as text, so a misspelling still compiles and shows up only
    // when the entry is used.
    if (!toolRows().CallService(QStringLiteral("EditSpecOfSelection"), {}, why))
      SayRefused(QStringLiteral("Opening the part definition"), why);
  });
  menus().MenuAct(menu, QStringLiteral("Set a Spec Field..."), QStringLiteral("tools.set-a-spec-field"),
          [this] { OpenSettingsWindow(QStringLiteral("cad.edit"), QString()); }, {});
  connect(ToolsMenuPlain(menu, QStringLiteral("Macros..."), QStringLiteral("window.macros")), &QAction::triggered,
          this, [this] { macros().ShowMacrosPage(true); });
  connect(ToolsMenuPlain(menu, QStringLiteral("Installation..."), QStringLiteral("help.this-installation")),
          &QAction::triggered, this, [this] { ShowInstallWindow(this); });
  // The entries that follow what is open start in the state of the window now.
  handChain().NoteKernelRow();
  // Must stay after the entries above are made, since it sets their state from the path and reason
  // the window already holds.
  openNow().NoteWhatIsOpen(openPath, openPathWhy);
}
