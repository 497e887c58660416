/*
 * Shows the Preferences window: a list of pages on the left, a stack of scrolled pages on the
 * right, and buttons that keep, undo, export, import or reset the settings. One window is made on
 * the first OpenWindow and then only hidden and shown again, with a snapshot taken each time it
 * appears so that Cancel can go back to it. Pages are found by lower-cased title, and the list
 * row, the stack index and the id's position are the same number throughout. When settings change
 * behind a page's back, Rebuild replaces that page with a new one. The Keyboard page gets its rows
 * and its setter from outside through SetKeyboardSource.
 */
#include "settings/PreferencesWindow.h"

#include "common/WheelHold.h"
#include "common/SaveFileDialog.h"
#include "assist/AiModelsPage.h"
#include "common/HandId.h"
#include "common/ScreenFit.h"
#include "common/Preferences.h"
#include "common/Style.h"
#include "settings/MyServerPage.h"
#include "settings/PreferencesWindowKit.h"
#include "common/Navigation.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QColor kPreferencesMuted(0x8a, 0x8f, 0x98);
const QString kNoWindowToSetOn = QStringLiteral("No window to set it on.");
const QString kNoSuchPage = QStringLiteral("the preferences have no page called %1");
const QString kPreferencesFilter = QStringLiteral("Preferences (*.ini)");

// The order here is the order of the list, the stack and PageIds. A title's lower-case form is its
// page id, so renaming one also means changing the id that Build compares with.
const QStringList& Titles() {
  static const QStringList titles{QStringLiteral("General"),   QStringLiteral("Units"),
                                  QStringLiteral("Graphics"),  QStringLiteral("Simulation"),
                                  QStringLiteral("Network"),   QStringLiteral("AI Models"),
                                  QStringLiteral("Keyboard"),  QStringLiteral("Language")};
  return titles;
}

// Sections that had pages of their own once, and the pages that hold them now.
const QHash<QString, QString>& kWas() {
  // Keys and values are lower case because PageOf lowers a name before looking it up.
  static const QHash<QString, QString> was{
      {QStringLiteral("navigation"), QStringLiteral("general")},
      {QStringLiteral("files"), QStringLiteral("general")},
      {QStringLiteral("display"), QStringLiteral("graphics")},
      {QStringLiteral("engines"), QStringLiteral("simulation")},
      {QStringLiteral("my server"), QStringLiteral("network")},
      {QStringLiteral("models"), QStringLiteral("ai models")},
  };
  return was;
}

std::function<void()>& SetupOpener() {
  // A function-local static is made on first use, so the opener can be set before there is a
  // window.
  static std::function<void()> opener;
  return opener;
}

QPointer<PreferencesWindow>& LivingPreferencesWindow() {
  // The QPointer turns null when the window is destroyed, for example along with its parent, and
  // the next OpenWindow then makes a new one.
  static QPointer<PreferencesWindow> living;
  return living;
}

void PreferencesWarn(QWidget* parent, const QString& title, const QString& reason) {
  QMessageBox box(QMessageBox::Warning, title, reason, QMessageBox::Ok, parent);
  // Reasons are shown as plain text, so a path or message holding angle brackets is not read as
  // markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace

PreferencesWindow::PreferencesWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Preferences"));
  HandId(this, QStringLiteral("preferences"));
  resize(1000, 700);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  outer->addLayout(body, 1);
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(12, 8, 12, 10);
  outer->addLayout(buttons, 0);

  auto* manage = new QPushButton(QStringLiteral("Manage"), this);
  HandId(manage, QStringLiteral("preferences.manage"));
  auto* menu = new QMenu(manage);
  // QMenu does not show its actions' tooltips by default, and the reset action's tooltip says
  // which page it leaves alone.
  menu->setToolTipsVisible(true);
  QAction* exporting = menu->addAction(QStringLiteral("Export Preferences..."));
  HandId(exporting, QStringLiteral("preferences.export"));
  QAction* importing = menu->addAction(QStringLiteral("Import Preferences..."));
  HandId(importing, QStringLiteral("preferences.import"));
  menu->addSeparator();
  QAction* resetAll = menu->addAction(QStringLiteral("Reset All to Defaults"));
  HandId(resetAll, QStringLiteral("preferences.reset-all"));
  resetAll->setToolTip(QStringLiteral("Resets every page except AI Models."));
  manage->setMenu(menu);
  connect(exporting, &QAction::triggered, this, [this] { ExportChosen(); });
  connect(importing, &QAction::triggered, this, [this] { ImportChosen(); });
  connect(resetAll, &QAction::triggered, this, [this] { ResetEverything(); });
  buttons->addWidget(manage);
  buttons->addStretch(1);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  HandId(cancel, QStringLiteral("preferences.cancel"));
  connect(cancel, &QPushButton::clicked, this, [this] { PressCancel(); });
  buttons->addWidget(cancel);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  HandId(ok, QStringLiteral("preferences.close"));
  ok->setProperty("handIdAlso", QStringLiteral("preferences.ok"));
  connect(ok, &QPushButton::clicked, this, [this] { PressOk(); });
  buttons->addWidget(ok);

  // This is a plain QWidget, which does not close on Escape as a QDialog does, so the shortcut
  // supplies it and goes the same way as the Cancel button.
  auto* escape = new QShortcut(QKeySequence::Cancel, this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, [this] { PressCancel(); });

  auto* search = new QLineEdit(this);
  search->setPlaceholderText(QStringLiteral("Search all settings"));
  search->setClearButtonEnabled(true);
  HandId(search, QStringLiteral("preferences.search"));
  search->setFixedWidth(172);
  connect(search, &QLineEdit::textChanged, this, [this](const QString& text) { FindEverywhere(text); });

  pageList = new QListWidget(this);
  HandId(pageList, QStringLiteral("preferences.pages"));
  pageList->setFixedWidth(172);
  pageList->setStyleSheet(QStringLiteral("QListWidget { background: %1; border: 0; padding-top: 8px; }"
                                         "QListWidget::item { height: 26px; padding-left: 12px; }")
                              .arg(QColor(0x24, 0x24, 0x24).name()));
  pageList->addItems(Titles());

  pageStack = new QStackedWidget(this);
  // Every page is built now, not when first shown, and is added in PageIds order so that a list
  // row can be used directly as a stack index.
  for (const QString& id : PageIds()) {
    auto* scroll = new QScrollArea(pageStack);
    WheelOnlyWhenFocused(scroll);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(Build(id));
    pageStack->addWidget(scroll);
  }

  auto* left = new QVBoxLayout;
  left->setContentsMargins(0, 8, 0, 0);
  left->setSpacing(4);
  left->addWidget(search, 0);
  left->addWidget(pageList, 1);
  body->addLayout(left, 0);
  body->addWidget(pageStack, 1);

  // Connected once the stack is filled and before the first row is chosen, so that choosing row 0
  // below already runs this handler.
  connect(pageList, &QListWidget::currentRowChanged, this, [this](int row) {
    pageStack->setCurrentIndex(row);
    // The doctor is asked only when the simulation page is first turned to, not when the window
    // opens. A row of -1 gives an empty id and matches no page.
    if (PageIds().value(row) == QLatin1String("simulation") && !doctorDone) AskDoctor();
    TurnedTo();
  });
  pageList->setCurrentRow(0);

  connect(Navigation::The(), &Navigation::Changed, this, [this] {
    // The navigation settings sit on the General page, so that is the page rebuilt. The flag keeps
    // a change signalled while a page is being built from starting a second rebuild inside the
    // first.
    if (!rebuilding) Rebuild(QStringLiteral("navigation"));
  });
}

PreferencesWindow::~PreferencesWindow() = default;

PreferencesWindow::KeyRowSource& PreferencesWindow::PreferencesKeyRows() {
  static KeyRowSource rows;
  return rows;
}

PreferencesWindow::KeySetter& PreferencesWindow::PreferencesKeySetter() {
  static KeySetter setter;
  return setter;
}

// The parent matters only for the call that creates the window; later calls reuse the window with
// the parent it has. An unknown page name leaves the current page showing.
PreferencesWindow* PreferencesWindow::OpenWindow(QWidget* parent, const QString& page) {
  QPointer<PreferencesWindow>& living = LivingPreferencesWindow();
  if (!living) {
    living = new PreferencesWindow(parent);
    // Closing only hides it, so that it opens again at once with its pages.
    living->setAttribute(Qt::WA_DeleteOnClose, false);
  }
  // A window already on screen keeps the record it was shown with.
  if (!living->isVisible()) {
    // This is the state Cancel returns to, so it has to be taken before the user can change
    // anything.
    living->TakeSnapshot();
    // Placed at the size its pages make it, before it shows.
    living->ensurePolished();
    if (QLayout* layout = living->layout()) layout->activate();
    ScreenFit::CentreOverParent(living);
  }
  living->show();
  living->raise();
  living->activateWindow();
  if (!page.isEmpty()) living->ShowPage(page);
  return living;
}

QStringList PreferencesWindow::PageIds() {
  QStringList ids;
  for (const QString& title : Titles()) ids << title.toLower();
  return ids;
}

QString PreferencesWindow::PageOf(const QString& name) {
  const QString lower = name.toLower();
  // "Files" becomes "files" and then "general". A name that is not in the table comes back
  // lower-cased, known or not, so callers still have to check it against PageIds.
  return kWas().value(lower, lower);
}

// The page comes back without a parent; the scroll area it is put into takes ownership. Both the
// constructor and Rebuild come through here, so it has to work more than once for the same id.
QWidget* PreferencesWindow::Build(const QString& pageId) {
  if (pageId == QLatin1String("general")) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(BuildNavigation());
    layout->addWidget(BuildFiles());
    layout->addStretch(1);
    return page;
  }
  if (pageId == QLatin1String("units")) return BuildUnits();
  if (pageId == QLatin1String("graphics")) return BuildDisplay();
  if (pageId == QLatin1String("simulation")) return BuildEngines();
  if (pageId == QLatin1String("ai models")) return BuildModels();
  if (pageId == QLatin1String("keyboard")) return BuildKeyboard();
  if (pageId == QLatin1String("language")) return BuildLanguage();
  // A rebuild makes a wholly new MyServerPage, so what only the old one held, such as an edit not
  // yet saved, goes with it.
  if (pageId == QLatin1String("network")) return new MyServerPage(nullptr);
  const int at = PageIds().indexOf(pageId);
  // A title listed without a branch above still gets a page, which says it does not exist, so the
  // stack keeps one widget for each row.
  return NoSuchPage(at < 0 ? pageId : Titles().at(at));
}

QWidget* PreferencesWindow::NoSuchPage(const QString& title) {
  PreferencesWindowKit::PageMade made = PreferencesWindowKit::StartPage(title, QString());
  UnderRow(made.form, kNoSuchPage.arg(title), true);
  made.layout->addStretch(1);
  return made.page;
}

// Takes present ids and the names of former sections alike, in any letter case. False means that
// there is no such page and nothing was changed.
bool PreferencesWindow::ShowPage(const QString& name) {
  const int index = PageIds().indexOf(PageOf(name));
  if (index < 0) return false;
  if (index == pageList->currentRow()) {
    // Setting the row it is on already emits no change; turning to it still counts.
    if (PageIds().at(index) == QLatin1String("simulation") && !doctorDone) AskDoctor();
    TurnedTo();
  } else {
    pageList->setCurrentRow(index);
  }
  return true;
}

void PreferencesWindow::Rebuild(const QString& name) {
  const QString id = PageOf(name);
  const int index = PageIds().indexOf(id);
  if (index < 0) return;
  auto* area = qobject_cast<QScrollArea*>(pageStack->widget(index));
  if (!area) return;
  rebuilding = true;
  // takeWidget hands the old page back alive. Without it, setWidget would delete that page at
  // once, while one of its own controls may still be in its handler.
  QWidget* old = area->takeWidget();
  if (id == QLatin1String("simulation")) {
    // These pointers belong to the page being replaced, so they are cleared before the new one is
    // built. With doctorDone false, the doctor is asked again for the new page.
    doctorDone = false;
    simulationPage = nullptr;
    doctorStatus = nullptr;
  }
  area->setWidget(Build(id));
  // The rebuild is usually started by a control on the old page, whose handler is
  // still running: the page goes from the event loop, and the hand no longer finds it.
  if (old) {
    DropHandIds(old);
    old->deleteLater();
  }
  rebuilding = false;
  // The doctor is asked at once only if this page is in front; otherwise the next turn to it asks,
  // since doctorDone is false.
  if (id == QLatin1String("simulation") && pageStack->currentIndex() == index) AskDoctor();
}

void PreferencesWindow::RebuildAll() {
  // Only the widgets inside the scroll areas are replaced, so the window stays on the page it was
  // showing.
  for (const QString& id : PageIds()) Rebuild(id);
}

// Keeps the settings as they stand by making them the new record. Closing only hides the window,
// so the record lives on with it.
void PreferencesWindow::PressOk() {
  TakeSnapshot();
  close();
}

void PreferencesWindow::PressCancel() {
  // Restoring comes first, so that the record taken next describes the restored settings and not
  // the ones just given up.
  RestoreSnapshot();
  TakeSnapshot();
  close();
}

void PreferencesWindow::ExportChosen() {
  const QString path = AskSaveFileName(
      this, QStringLiteral("Export Preferences"), QDir::home().filePath(QStringLiteral("kesk-preferences.ini")),
      kPreferencesFilter, QFileDialog::DontUseNativeDialog);
  // An empty path means the dialog was cancelled, which is not an error and shows no warning.
  if (path.isEmpty()) return;
  QString reason;
  if (!Preferences::The()->ExportTo(path, reason)) PreferencesWarn(this, QStringLiteral("Export Preferences"), reason);
}

void PreferencesWindow::ImportChosen() {
  const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Import Preferences"), QDir::homePath(),
                                                    kPreferencesFilter, nullptr, QFileDialog::DontUseNativeDialog);
  if (path.isEmpty()) return;
  QString reason;
  if (!Preferences::The()->ImportFrom(path, reason)) {
    PreferencesWarn(this, QStringLiteral("Import Preferences"), reason);
    return;
  }
  // The pages are rebuilt only after a successful import, since their controls would otherwise go
  // on showing the values from before it.
  RebuildAll();
}

void PreferencesWindow::ResetEverything() {
  Preferences::The()->ResetAll();
  RebuildAll();
}

// Both functions are shared by the whole class, not held by one window. The Keyboard page is
// filled while the window is constructed, so a source set later shows only when the page is
// rebuilt or its search text changes.
void PreferencesWindow::SetKeyboardSource(KeyRowSource rows, KeySetter setter) {
  PreferencesKeyRows() = std::move(rows);
  PreferencesKeySetter() = std::move(setter);
}

// Sets a shortcut by command id without going through the page. An empty answer means the setter
// accepted the keys; other text is its reason, as in ApplyKeys.
QString PreferencesWindow::SetShortcutForCheck(const QString& id, const QKeySequence& keys) {
  const KeySetter& setter = PreferencesKeySetter();
  if (!setter) return kNoWindowToSetOn;
  return setter(id, keys);
}

void PreferencesWindow::SetSetupOpener(std::function<void()> opener) { SetupOpener() = std::move(opener); }

void PreferencesWindow::AskSetup() {
  // An opener that was never set is an empty function and is skipped; the signal goes out either
  // way.
  if (const std::function<void()>& opener = SetupOpener()) opener();
  emit SetupWanted();
}

QWidget* PreferencesWindow::BuildKeyboard() {
  PreferencesWindowKit::PageMade made =
      PreferencesWindowKit::StartPage(QStringLiteral("Keyboard"), QStringLiteral("Select a command, then press the new keys."));
  QWidget* page = made.page;
  QVBoxLayout* layout = made.layout;

  keyboardSearch = new QLineEdit(page);
  keyboardSearch->setPlaceholderText(QStringLiteral("Search commands"));
  keyboardSearch->setClearButtonEnabled(true);
  HandId(keyboardSearch, QStringLiteral("preferences.keyboard.search"));
  layout->addWidget(keyboardSearch);

  keyboardTree = new QTreeWidget(page);
  keyboardTree->setColumnCount(3);
  keyboardTree->setHeaderLabels({QStringLiteral("Command"), QStringLiteral("Menu"), QStringLiteral("Shortcut")});
  keyboardTree->setRootIsDecorated(false);
  keyboardTree->setMinimumHeight(320);
  HandId(keyboardTree, QStringLiteral("preferences.keyboard.rows"));
  layout->addWidget(keyboardTree, 1);

  auto* keyRow = new QHBoxLayout;
  keyRow->addWidget(new QLabel(QStringLiteral("Shortcut"), page));
  keyboardKeys = new QKeySequenceEdit(page);
  HandId(keyboardKeys, QStringLiteral("preferences.keyboard.keys"));
  keyRow->addWidget(keyboardKeys, 1);
  auto* clear = new QPushButton(QStringLiteral("Clear"), page);
  HandId(clear, QStringLiteral("preferences.keyboard.clear"));
  keyRow->addWidget(clear);
  layout->addLayout(keyRow);

  keyboardNote = new QLabel(page);
  keyboardNote->setWordWrap(true);
  keyboardNote->setTextFormat(Qt::PlainText);
  layout->addWidget(keyboardNote);

  // Filled before the signals are connected, but after the search field and the tree exist,
  // because FillKeyboard reads the one and writes the other.
  FillKeyboard();
  connect(keyboardSearch, &QLineEdit::textChanged, this, [this] { FillKeyboard(); });
  // One key combination only: a second chord typed after the first is dropped.
  connect(keyboardKeys, &QKeySequenceEdit::keySequenceChanged, this, [this](const QKeySequence& keys) {
    // Ctrl+K followed by Ctrl+B is cut back to Ctrl+K. Setting it emits this signal again, now
    // with a count of 1, so the handler runs once more and stops.
    if (keys.count() > 1) keyboardKeys->setKeySequence(QKeySequence(keys[0]));
  });
  connect(keyboardKeys, &QKeySequenceEdit::editingFinished, this,
          [this] { ApplyKeys(keyboardKeys->keySequence()); });
  connect(clear, &QPushButton::clicked, this, [this] {
    keyboardKeys->clear();
    // Clearing the field in code does not emit editingFinished, so the empty sequence is applied
    // directly.
    ApplyKeys(QKeySequence());
  });
  return page;
}

void PreferencesWindow::FillKeyboard() {
  // Clearing the tree also drops the selected row, so after a change of filter a command has to be
  // selected again before ApplyKeys does anything.
  keyboardTree->clear();
  const KeyRowSource& source = PreferencesKeyRows();
  if (!source) return;
  const QString filter = keyboardSearch ? keyboardSearch->text().trimmed() : QString();
  // The source is asked again on each fill, so the rows show the shortcuts as they are now.
  for (const KeyRow& row : source()) {
    // Labels and menus are searched, never the command ids people do not see.
    if (!filter.isEmpty() && !row.label.contains(filter, Qt::CaseInsensitive) &&
        !row.menu.contains(filter, Qt::CaseInsensitive))
      continue;
    auto* item = new QTreeWidgetItem(keyboardTree, {row.label, row.menu, row.keys.toString(QKeySequence::NativeText)});
    // The id is kept out of sight on column 0, where ApplyKeys reads it back to tell the setter
    // which command is meant.
    item->setData(0, Qt::UserRole, row.id);
  }
  keyboardTree->resizeColumnToContents(0);
}

// Does nothing without a selected row or a setter. When the setter refuses, its reason goes in the
// note and the row keeps its old shortcut; when it accepts, only the selected row's text is
// updated and the tree is not refilled.
void PreferencesWindow::ApplyKeys(const QKeySequence& keys) {
  QTreeWidgetItem* item = keyboardTree ? keyboardTree->currentItem() : nullptr;
  const KeySetter& setter = PreferencesKeySetter();
  if (!item || !setter) return;
  const QString answer = setter(item->data(0, Qt::UserRole).toString(), keys);
  if (!answer.isEmpty()) {
    keyboardNote->setText(answer);
  } else {
    const QString shown = keys.toString(QKeySequence::NativeText);
    // Reads like "Save: Ctrl+S", or "Save: no shortcut" after clearing.
    keyboardNote->setText(
        QStringLiteral("%1: %2").arg(item->text(0), shown.isEmpty() ? QStringLiteral("no shortcut") : shown));
    item->setText(2, shown);
  }
  keyboardNote->setStyleSheet(Style::Ink(kPreferencesMuted, false));
}

// Reads the tree and not the source, so rows hidden by the search filter are left out. Each line
// is command, menu and shortcut, parted by tabs.
QStringList PreferencesWindow::KeyboardSaid() const {
  QStringList said;
  if (!keyboardTree) return said;
  for (int i = 0; i < keyboardTree->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = keyboardTree->topLevelItem(i);
    said << QStringLiteral("%1\t%2\t%3").arg(item->text(0), item->text(1), item->text(2));
  }
  return said;
}

// Runs after each change of row, and also when ShowPage asks for the page already in front. The
// null check covers the time before the AI Models page has been made.
void PreferencesWindow::TurnedTo() {
  // A page that has read every source once is not read again by turning to it; its
  // Refresh button reads again at any time.
  if (PageShown() == QLatin1String("ai models") && aiModels && aiModels->answered != 6) aiModels->Refresh();
}
