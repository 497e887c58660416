/*
 * Builds the Files page of the preferences window and carries each change on it into the
 * Preferences store. Controls are filled from the store first and connected last, and from then on
 * each handler writes its own setting straight away, so there is no apply step. The project folder
 * is the one value that is checked before it is stored: typed and browsed paths both go through
 * the same helper, which either stores the folder or explains the refusal under the row. Resetting
 * clears the "files" group in the store and then asks for the page to be rebuilt.
 */
#include "common/ElidedPathLabel.h"
#include "common/HandId.h"
#include "common/Preferences.h"
#include "settings/PreferencesWindow.h"
#include "settings/PreferencesWindowKit.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QUrl>

namespace {

// Shared by the build and the toggle handler, so the row gives the same reason whether autosave
// was off from the start or was switched off just now.
const QString kAutosaveOff = QStringLiteral("Autosave is off.");

// Where the workbench keeps its models and history: KESK_HOME when it names a folder,
// else ".kesk" in the home folder.
QString FilesDataFolder() {
  // A variable that is set but empty reads the same as one that is not set, so both fall through
  // to the home folder.
  const QString given = qEnvironmentVariable("KESK_HOME");
  if (!given.isEmpty()) return given;
  return QDir::home().filePath(QStringLiteral(".kesk"));
}

// Only "~/" stands for the home folder; "~" alone or "~name" is a name like any other.
QString FilesExpanded(const QString& trimmed) {
  // mid(1) drops only the tilde and keeps the slash: with the home folder /home/ana, "~/Parts"
  // becomes "/home/ana/Parts".
  if (trimmed.startsWith(QLatin1String("~/"))) return QDir::homePath() + trimmed.mid(1);
  return trimmed;
}

// Takes a project folder as typed or chosen; a folder that is not there is refused on
// the reason line, and nothing is stored.
void FilesTakeFolder(const QString& text, QLabel* reasonLine) {
  // The trimmed text is kept beside the expanded path so that the refusal can quote the folder as
  // it was typed, tilde included.
  const QString trimmed = text.trimmed();
  const QString path = FilesExpanded(trimmed);
  // An empty path skips the check and is stored as it is, so clearing the field is a valid choice
  // and not a missing folder. A path that leads to a file is refused like one that leads nowhere.
  if (!path.isEmpty() && !QFileInfo(path).isDir()) {
    reasonLine->setText(QStringLiteral("No folder at %1 (start unchanged)").arg(trimmed));
    reasonLine->show();
    return;
  }
  // Takes away the refusal of an earlier try, which would otherwise stay under a folder that has
  // now been accepted.
  reasonLine->hide();
  Preferences::The()->SetProjectFolder(path);
}

}  // namespace

// Returns the finished page without a parent; the caller places it. The handlers hold plain
// pointers to controls of this same page, so a control they use must not be deleted while the page
// lives on.
QWidget* PreferencesWindow::BuildFiles() {
  using namespace PreferencesWindowKit;
  Preferences* store = Preferences::The();
  PageMade made = StartPage(QStringLiteral("Files"), QString());

  auto* folderRow = new QWidget;
  auto* folderLayout = new QHBoxLayout(folderRow);
  folderLayout->setContentsMargins(0, 0, 0, 0);
  auto* folder = new QLineEdit(folderRow);
  HandId(folder, QStringLiteral("preferences.files.project-folder"));
  folder->setPlaceholderText(Tilde(QDir::home().filePath(QStringLiteral("Documents/Kesk Projects"))));
  // Shown with a tilde and read back through FilesExpanded, so leaving the field untouched gives
  // the stored path again: /home/ana/Parts shows as ~/Parts and expands to /home/ana/Parts.
  folder->setText(Tilde(store->ProjectFolder()));
  folderLayout->addWidget(folder, 1);
  auto* browse = new QPushButton(QStringLiteral("Browse..."), folderRow);
  HandId(browse, QStringLiteral("preferences.files.project-folder.browse"));
  folderLayout->addWidget(browse);
  Row(made.form, QStringLiteral("Project folder"), folderRow, QString());
  // Made empty and hidden, because a refusal can only come later; FilesTakeFolder fills and shows
  // it.
  QLabel* folderReason = UnderRow(made.form, QString(), true);
  folderReason->hide();

  auto* autosave = new QCheckBox(QStringLiteral("Autosave"));
  HandId(autosave, QStringLiteral("preferences.files.autosave"));
  autosave->setToolTip(QStringLiteral("Keeps a copy of unsaved work and removes it when you save."));
  autosave->setChecked(store->Autosave());
  Row(made.form, QStringLiteral("Autosave"), autosave, QString());

  auto* minutes = new QSpinBox;
  HandId(minutes, QStringLiteral("preferences.files.autosave-minutes"));
  // The range is set before the value, since the box clamps what it is given: a stored 0 would
  // show as 1, a stored 500 as 120.
  minutes->setRange(1, 120);
  minutes->setSingleStep(1);
  minutes->setPrefix(QStringLiteral("Every "));
  minutes->setSuffix(QStringLiteral(" min"));
  minutes->setToolTip(QStringLiteral("How often unsaved work is copied."));
  minutes->setValue(store->AutosaveMinutes());
  // The reason is passed even when autosave is on, because Row makes and returns a reason line
  // only for a reason that is not empty. Without it the toggle handler would have no line to show
  // later.
  QLabel* minutesReason = Row(made.form, QStringLiteral("Autosave interval"), minutes, kAutosaveOff);
  // Row has just greyed the control, so this sets the state that really holds and frees the row
  // again when autosave is on.
  Grey(minutes, minutesReason, store->Autosave() ? QString() : kAutosaveOff);

  auto* developer = new QCheckBox(QStringLiteral("Show the macro recorder in the status bar"));
  HandId(developer, QStringLiteral("preferences.general.developer-tools"));
  developer->setChecked(store->DeveloperTools());
  Row(made.form, QStringLiteral("Macro recorder"), developer, QString());

  auto* tooltips = new QCheckBox(QStringLiteral("Show the command name and shortcut in tooltips"));
  HandId(tooltips, QStringLiteral("preferences.general.command-in-tooltips"));
  tooltips->setChecked(store->CommandInTooltips());
  Row(made.form, QStringLiteral("Tooltips"), tooltips, QString());

  auto* recent = new QSpinBox;
  HandId(recent, QStringLiteral("preferences.files.recent-count"));
  recent->setRange(0, 20);
  recent->setSingleStep(1);
  recent->setValue(store->RecentCount());
  Row(made.form, QStringLiteral("Recent projects"), recent, QString());

  // Worked out once for the page: the label shows this path and the button opens the same one,
  // even if the environment changes in between.
  const QString data = FilesDataFolder();
  auto* dataRow = new QWidget;
  auto* dataLayout = new QHBoxLayout(dataRow);
  dataLayout->setContentsMargins(0, 0, 0, 0);
  // A long path gives way in its middle, never squeezed out of sight; the tip holds it whole.
  auto* dataPath = new ElidedPathLabel(QDir::toNativeSeparators(Tilde(data)), dataRow);
  HandId(dataPath, QStringLiteral("preferences.files.data-folder"));
  dataLayout->addWidget(dataPath, 1);
  auto* open = new QPushButton(QStringLiteral("Open Folder"), dataRow);
  HandId(open, QStringLiteral("preferences.files.data-folder.open"));
  open->setToolTip(QStringLiteral("Shows the folder that keeps your AI models and the engine's settings."));
  dataLayout->addWidget(open);
  Row(made.form, QStringLiteral("Data folder"), dataRow, QString());
  // What is chosen on these pages is not in the data folder: the note names the file that
  // holds it, the one a person looks for when they copy or reset their choices.
  UnderRow(made.form,
           QStringLiteral("Kesk's own data: the AI models you downloaded, your own materials, the company "
                          "drawing template and the engine's settings, such as your render server. What you "
                          "choose in Preferences is kept apart, in %1. Your work and its Assist conversations "
                          "stay in each project's folder. To keep it on another disk, see Where Kesk keeps its "
                          "data in Help > Manual.")
               .arg(QDir::toNativeSeparators(Tilde(store->StoreFile()))),
           false);

  QPushButton* reset = ResetButton(made, QStringLiteral("files"), QString());
  HandId(reset, QStringLiteral("preferences.files.reset"));

  // Every value is in place above; only now do the handlers listen, so building writes
  // nothing.
  connect(folder, &QLineEdit::editingFinished, this,
          [folder, folderReason] { FilesTakeFolder(folder->text(), folderReason); });
  connect(browse, &QPushButton::clicked, this, [this, folder, folderReason] {
    const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Project Folder"),
                                                             Preferences::The()->ProjectFolder(),
                                                             QFileDialog::ShowDirsOnly);
    // A cancelled dialog gives an empty string. Without this return it would pass as an empty path
    // and wipe the stored folder.
    if (chosen.isEmpty()) return;
    folder->setText(Tilde(chosen));
    // Setting the text from code does not emit editingFinished, so the chosen folder has to be
    // handed over here. It goes in as the full path, not in its tilde form.
    FilesTakeFolder(chosen, folderReason);
  });
  connect(autosave, &QCheckBox::toggled, this, [minutes, minutesReason](bool on) {
    Preferences::The()->SetAutosave(on);
    // The interval keeps its value while it is greyed; only its availability follows the box.
    Grey(minutes, minutesReason, on ? QString() : kAutosaveOff);
  });
  connect(minutes, &QSpinBox::valueChanged, this, [](int value) { Preferences::The()->SetAutosaveMinutes(value); });
  connect(developer, &QCheckBox::toggled, this, [](bool on) { Preferences::The()->SetDeveloperTools(on); });
  connect(tooltips, &QCheckBox::toggled, this, [](bool on) { Preferences::The()->SetCommandInTooltips(on); });
  connect(recent, &QSpinBox::valueChanged, this, [](int value) { Preferences::The()->SetRecentCount(value); });
  connect(open, &QPushButton::clicked, this, [data] {
    // The folder may not be there yet, and the desktop can only open one that exists. mkpath also
    // makes missing parents and does nothing when the folder is already there.
    QDir().mkpath(data);
    QDesktopServices::openUrl(QUrl::fromLocalFile(data));
  });
  connect(reset, &QPushButton::clicked, this, [this] {
    // The store goes back first, because the page takes its values from the store when it is
    // built.
    Preferences::The()->Reset(QStringLiteral("files"));
    Rebuild(QStringLiteral("files"));
  });
  return made.page;
}
