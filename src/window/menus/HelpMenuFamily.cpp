// The Help menu: the manual and its chapters, the mouse controls in force, where the
// engines come from, notices and versions, the About window and the uninstall window.
#include "window/menus/HelpMenuFamily.h"
#include "window/menus/HelpMenuContext.h"
#include "window/documents/SamplesFamily.h"
#include "window/menus/MenuBook.h"

#include "common/HandId.h"
#include "engine/Engine.h"
#include "common/ModelHand.h"
#include "help/Notices.h"
#include "help/UninstallDialog.h"
#include "help/VersionsWindow.h"
#include "common/Navigation.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the Help menu on the host window's menu bar and opens the windows behind its entries.
// BuildHelpMenu wires everything once; later presses run lambdas that call back into this object,
// the samples family or the free window functions. The mouse controls and About dialogs are
// children of the host, delete themselves on closing and are tracked by guarded pointers, so a
// second press raises the open one and a press after closing builds a new one. The context is held
// by reference and must outlive this object.
HelpMenuFamily::HelpMenuFamily(HelpMenuContext& window) : window(window) {}

HelpMenuFamily::~HelpMenuFamily() = default;

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. Its order is the order of the Chapters submenu, and BuildHelpMenu makes each entry's id
// from the first two characters of the file name, so those must stay distinct.
const QList<QPair<QString, QString>>& HelpMenuFamily::HelpChapters() {
  static const QList<QPair<QString, QString>> kChapters{
      {QStringLiteral("1  A Part"), QStringLiteral("01-a-part.md")},
      {QStringLiteral("2  Simulation and Thermal"), QStringLiteral("02-strength-and-heat.md")},
      {QStringLiteral("3  Motion"), QStringLiteral("03-motion.md")},
      {QStringLiteral("4  Assemblies"), QStringLiteral("04-assemblies.md")},
      {QStringLiteral("5  Video and Audio"), QStringLiteral("05-video-and-audio.md")},
      {QStringLiteral("6  Checking and the Document"), QStringLiteral("06-checking-and-the-document.md")},
      {QStringLiteral("7  What Kesk Does Not Do"), QStringLiteral("07-what-kesk-does-not-do.md")},
      {QStringLiteral("8  Goals"), QStringLiteral("08-goals.md")},
      {QStringLiteral("9  The Window by Name"), QStringLiteral("09-the-window-by-name.md")},
      {QStringLiteral("10  Models, Plans and Prices"), QStringLiteral("10-models-plans-and-prices.md")},
      {QStringLiteral("11  Rendering and Meshes"), QStringLiteral("11-rendering-and-meshes.md")},
      {QStringLiteral("12  Rendering on Your Own Server"), QStringLiteral("12-rendering-on-your-own-server.md")},
      {QStringLiteral("13  Platforms"), QStringLiteral("13-platforms.md")}};
  return kChapters;
}

// Turns the preset's text description into rows for the form. A line "orbit  middle drag  manual"
// becomes the pair "Orbit" and "middle drag"; the third cell is dropped.
QList<QPair<QString, QString>> HelpMenuFamily::MouseControlsRows(const NavPreset& preset) {
  // The description's lines are cells two blanks apart: the control, what does it and,
  // on a trackpad line, where that was learnt, which a person choosing how to move the
  // view does not need.
  QList<QPair<QString, QString>> rows;
  for (const QString& line : Describe(preset, QString()).split(u'\n', Qt::SkipEmptyParts)) {
    // Only a double blank cuts, so single blanks stay inside a cell, as in "middle drag".
    const QStringList cells = line.split(QStringLiteral("  "));
    // A line with no double blank, such as a heading, has one cell and gives no row; this also
    // keeps the read of the second cell within range.
    if (cells.size() < 2) continue;
    // Only the first letter is raised, so capitals further on in the control's name are kept.
    const QString control = cells.first().left(1).toUpper() + cells.first().mid(1);
    rows.append({control, cells.at(1)});
  }
  return rows;
}

void HelpMenuFamily::ShowMouseControls() {
  // The guarded pointer turns null when the dialog is destroyed, so this branch is taken only
  // while a dialog still exists.
  if (mouseControlsWindow) {
    mouseControlsWindow->raise();
    mouseControlsWindow->activateWindow();
    return;
  }
  auto* dialog = new QDialog(&window.Host());
  // Destroying the dialog on close is what clears mouseControlsWindow; a dialog merely hidden
  // would be raised here without being shown again.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  mouseControlsWindow = dialog;
  dialog->setWindowTitle(QStringLiteral("Mouse Controls"));
  dialog->setObjectName(QStringLiteral("mouse-controls"));
  HandId(dialog, QStringLiteral("mouse-controls"));
  auto* layout = new QVBoxLayout(dialog);
  auto* heading = new QLabel(dialog);
  QFont font = heading->font();
  font.setWeight(QFont::Bold);
  heading->setFont(font);
  heading->setObjectName(QStringLiteral("mouse-controls.preset"));
  HandId(heading, QStringLiteral("mouse-controls.preset"));
  layout->addWidget(heading);
  auto* list = new QWidget(dialog);
  list->setObjectName(QStringLiteral("mouse-controls.list"));
  HandId(list, QStringLiteral("mouse-controls.list"));
  auto* form = new QFormLayout(list);
  form->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list);
  auto* style = new QLabel(dialog);
  style->setWordWrap(true);
  style->setObjectName(QStringLiteral("mouse-controls.style"));
  HandId(style, QStringLiteral("mouse-controls.style"));
  layout->addWidget(style);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
  HandIdButtons(buttons, QStringLiteral("mouse-controls"));
  // The Close button has the reject role, so the box reports it as rejected.
  connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
  layout->addWidget(buttons);
  // The list follows the preset: one chosen while the window is open is the one in use.
  const auto fill = [heading, form, style] {
    // The preset is asked for at each run rather than captured, so a refill shows the one now in
    // force.
    const NavPreset& preset = Navigation::The()->Now();
    heading->setText(QStringLiteral("Navigation: %1").arg(preset.label));
    while (form->rowCount() > 0) form->removeRow(0);
    for (const auto& [control, what] : MouseControlsRows(preset)) {
      // The label starts without a parent; adding the row gives it to the list widget, and
      // removing the row at the next refill deletes it.
      auto* value = new QLabel(what);
      value->setTextFormat(Qt::PlainText);
      form->addRow(control, value);
    }
    style->setText(QStringLiteral("Style: %1").arg(preset.note));
    // A preset without a note would otherwise leave a bare "Style:" line.
    style->setVisible(!preset.note.isEmpty());
  };
  // Filled once by hand, since the signal tells only of later changes.
  fill();
  // The dialog is the connection's context: when it goes, the connection goes too, so the label
  // and form pointers held by the lambda are not used after their deletion.
  connect(Navigation::The(), &Navigation::Changed, dialog, fill);
  dialog->setMinimumWidth(360);
  dialog->show();
}

// Meant to run once for a window, as each call adds another Help menu to the bar. The order of the
// calls here is the order of the entries.
void HelpMenuFamily::BuildHelpMenu() {
  QMenu* menu = window.Host().menuBar()->addMenu(QStringLiteral("&Help"));
  const QString manualAct = QStringLiteral("Opening the manual");
  QAction* manual = menu->addAction(QStringLiteral("Manual"));
  HandId(manual, QStringLiteral("help.manual"));
  connect(manual, &QAction::triggered, this, [this, manualAct] {
    QString why;
    if (!window.samples().ShowManualAt(QStringLiteral("README.md"), QString(), why)) window.SayRefused(manualAct, why);
  });
  QMenu* chapters = menu->addMenu(QStringLiteral("Chapters"));
  for (const auto& [label, file] : HelpChapters()) {
    // The lambda runs long after this loop, so it holds its own copy of the file name. The id
    // takes the leading number: "02-strength-and-heat.md" gives help.chapter.02.
    const QString page = file;
    window.menus().MenuTry(
        chapters, label, QStringLiteral("help.chapter.%1").arg(file.left(2)), manualAct,
        [this, page](QString& why) { return window.samples().ShowManualAt(page, QString(), why); }, {});
  }
  QAction* mouse = menu->addAction(QStringLiteral("Mouse Controls"));
  HandId(mouse, QStringLiteral("help.mouse-controls"));
  // A list to read beside the view, not a line in the refusal voice: nothing was refused.
  connect(mouse, &QAction::triggered, this, [this] { ShowMouseControls(); });
  menu->addSeparator();
  // Each press makes a new window; the ones already open stay as they were.
  window.menus().MenuAct(menu, QStringLiteral("Engines..."), QStringLiteral("help.what-this-window-is-talking-to"),
          [this] { ShowSeamsWindow(&window.Host(), false); }, {});
  window.menus().MenuAct(menu, QStringLiteral("Third-Party Notices..."), QStringLiteral("help.third-party-notices"),
          [this] { ShowNoticesWindow(&window.Host()); }, {});
  window.menus().MenuAct(menu, QStringLiteral("Versions..."), QStringLiteral("help.versions"), [this] { ShowVersionsWindow(&window.Host(), OwnVersion()); }, {});
  window.menus().MenuAct(menu, QStringLiteral("About Kesk"), QStringLiteral("help.about"), [this] { ShowAbout(); }, {});
  menu->addSeparator();
  QAction* uninstall = menu->addAction(QStringLiteral("Uninstall Kesk..."));
  HandId(uninstall, QStringLiteral("help.uninstall-kesk"));
  // False asks for the modal form, so the press does not return until the uninstall window has
  // closed.
  connect(uninstall, &QAction::triggered, this, [this] { OpenUninstall(false); });
}

void HelpMenuFamily::ShowAbout() {
  if (aboutWindow) {
    aboutWindow->raise();
    aboutWindow->activateWindow();
    return;
  }
  auto* dialog = new QDialog(&window.Host());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  aboutWindow = dialog;
  dialog->setWindowTitle(QStringLiteral("About Kesk"));
  HandId(dialog, QStringLiteral("about"));
  auto* layout = new QVBoxLayout(dialog);
  auto* heading = new QLabel(QStringLiteral("Kesk"), dialog);
  QFont font = heading->font();
  font.setPixelSize(20);
  font.setWeight(QFont::Bold);
  heading->setFont(font);
  layout->addWidget(heading);
  auto* form = new QFormLayout;
  // The version is this window's own; the engine it drives says its own beside it.
  auto* own = new QLabel(OwnVersion(), dialog);
  own->setTextFormat(Qt::PlainText);
  HandId(own, QStringLiteral("about.version"));
  form->addRow(QStringLiteral("Version"), own);
  // Stands in the row until the engine's reply replaces it.
  auto* version = new QLabel(QStringLiteral("Reading..."), dialog);
  // Engine text is shown as it is, never as markup.
  version->setTextFormat(Qt::PlainText);
  HandId(version, QStringLiteral("about.engine"));
  form->addRow(QStringLiteral("Engine"), version);
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
  HandIdButtons(buttons, QStringLiteral("about"));
  connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
  layout->addWidget(buttons);
  dialog->setMinimumWidth(420);
  // Shown before the engine is asked, so the window and its own version appear without waiting for
  // the reply.
  dialog->show();
  // The run belongs to the dialog: a reply after it has closed finds no label.
  QPointer<QLabel> label(version);
  Engine::RunReadableAsync(
      dialog, {QStringLiteral("version")},
      [label](const EngineReply& reply) {
        if (!label) return;
        // A run that did not start and one that ended with a nonzero exit code both put their
        // reason in the row, so it does not stay at "Reading...".
        if (!reply.ran || reply.exitCode != 0)
          label->setText(QStringLiteral("Not read: ") + reply.sentence());
        else
          label->setText(reply.out.trimmed());
      },
      aboutVersionWaitMs);
}

// Handed to the uninstall dialog as a callback by OpenUninstall. The window may have no hand, in
// which case only the engine runs are stopped.
void HelpMenuFamily::StopEverythingForUninstall() {
  // The control socket goes first, so nothing can drive the window while it empties.
  if (window.Hand()) window.Hand()->StopListening();
  Engine::StopAll();
}

// Each call makes a new dialog, with no check for one already open. The modeless form returns at
// once with a dialog that deletes itself on closing, so a caller keeping the pointer must guard
// it.
QDialog* HelpMenuFamily::OpenUninstall(bool modeless) {
  auto* dialog = new UninstallDialog(&window.Host(), [this] { StopEverythingForUninstall(); });
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  if (modeless) {
    dialog->show();
    return dialog;
  }
  dialog->exec();
  // By now the modal dialog has been deleted on closing, so there is no pointer to give back.
  return nullptr;
}
