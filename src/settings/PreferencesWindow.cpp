#include "settings/PreferencesWindow.h"

#include "assist/AiModelsPage.h"
#include "common/HandId.h"
#include "common/Style.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QColor kPreferencesMuted(0x8a, 0x8f, 0x98);
const QString kNoWindowToSetOn = QStringLiteral("No window to set it on.");

// The pages this window builds, by id, with their titles, in list order.
struct PreferencesPageName {
  const char* id;
  const char* title;
};
constexpr PreferencesPageName kPreferencesPages[] = {{"keyboard", "Keyboard"}, {"ai models", "AI Models"}};

PreferencesWindow::KeyRowSource& PreferencesKeyRows() {
  static PreferencesWindow::KeyRowSource rows;
  return rows;
}

PreferencesWindow::KeySetter& PreferencesKeySetter() {
  static PreferencesWindow::KeySetter setter;
  return setter;
}

std::function<void()>& PreferencesSetupOpener() {
  static std::function<void()> opener;
  return opener;
}

QPointer<PreferencesWindow>& LivingPreferencesWindow() {
  static QPointer<PreferencesWindow> living;
  return living;
}

}  // namespace

PreferencesWindow::PreferencesWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Preferences"));
  // Room for the AI Models page's table of model sizes without squeezing its columns.
  resize(980, 760);
  auto* outer = new QHBoxLayout(this);
  pageList = new QListWidget(this);
  HandId(pageList, QStringLiteral("preferences.pages"));
  pageList->setFixedWidth(180);
  pageStack = new QStackedWidget(this);
  for (const PreferencesPageName& page : kPreferencesPages) {
    pageList->addItem(QString::fromLatin1(page.title));
    auto* scroll = new QScrollArea(pageStack);
    scroll->setWidgetResizable(true);
    scroll->setWidget(QLatin1String(page.id) == QLatin1String("ai models") ? BuildAiModels() : BuildKeyboard());
    pageStack->addWidget(scroll);
  }
  outer->addWidget(pageList);
  outer->addWidget(pageStack, 1);
  connect(pageList, &QListWidget::currentRowChanged, pageStack, &QStackedWidget::setCurrentIndex);
  connect(pageList, &QListWidget::currentRowChanged, this, [this] { TurnedTo(); });
  pageList->setCurrentRow(0);
}

PreferencesWindow::~PreferencesWindow() = default;

PreferencesWindow* PreferencesWindow::OpenWindow(QWidget* parent, const QString& page) {
  QPointer<PreferencesWindow>& living = LivingPreferencesWindow();
  if (!living) living = new PreferencesWindow(parent);
  living->show();
  living->raise();
  living->activateWindow();
  if (!page.isEmpty()) living->ShowPage(page);
  return living;
}

void PreferencesWindow::SetKeyboardSource(KeyRowSource rows, KeySetter setter) {
  PreferencesKeyRows() = std::move(rows);
  PreferencesKeySetter() = std::move(setter);
}

QString PreferencesWindow::SetShortcutForCheck(const QString& id, const QKeySequence& keys) {
  const KeySetter& setter = PreferencesKeySetter();
  if (!setter) return kNoWindowToSetOn;
  return setter(id, keys);
}

void PreferencesWindow::SetSetupOpener(std::function<void()> opener) { PreferencesSetupOpener() = std::move(opener); }

void PreferencesWindow::AskSetup() {
  if (const std::function<void()>& opener = PreferencesSetupOpener()) opener();
  emit SetupWanted();
}

bool PreferencesWindow::ShowPage(const QString& page) {
  const QString id = page.toLower();
  for (int i = 0; i < int(std::size(kPreferencesPages)); ++i) {
    if (id != QLatin1String(kPreferencesPages[i].id)) continue;
    pageList->setCurrentRow(i);
    // Turning to the page it is on already still counts as turning to it.
    TurnedTo();
    return true;
  }
  return false;
}

QString PreferencesWindow::PageNow() const {
  const int row = pageList ? pageList->currentRow() : -1;
  if (row < 0 || row >= int(std::size(kPreferencesPages))) return QString();
  return QString::fromLatin1(kPreferencesPages[row].id);
}

QWidget* PreferencesWindow::BuildKeyboard() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* title = new QLabel(QStringLiteral("Keyboard"), page);
  title->setStyleSheet(QStringLiteral("font-size: 18px;"));
  layout->addWidget(title);
  auto* blurb = new QLabel(QStringLiteral("Select a command, then press the new keys."), page);
  blurb->setWordWrap(true);
  blurb->setStyleSheet(Style::Ink(kPreferencesMuted, false));
  layout->addWidget(blurb);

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

  FillKeyboard();
  connect(keyboardSearch, &QLineEdit::textChanged, this, [this] { FillKeyboard(); });
  // One key combination only: a second chord typed after the first is dropped.
  connect(keyboardKeys, &QKeySequenceEdit::keySequenceChanged, this, [this](const QKeySequence& keys) {
    if (keys.count() > 1) keyboardKeys->setKeySequence(QKeySequence(keys[0]));
  });
  connect(keyboardKeys, &QKeySequenceEdit::editingFinished, this,
          [this] { ApplyKeys(keyboardKeys->keySequence()); });
  connect(clear, &QPushButton::clicked, this, [this] {
    keyboardKeys->clear();
    ApplyKeys(QKeySequence());
  });
  return page;
}

void PreferencesWindow::FillKeyboard() {
  keyboardTree->clear();
  const KeyRowSource& source = PreferencesKeyRows();
  if (!source) return;
  const QString filter = keyboardSearch ? keyboardSearch->text().trimmed() : QString();
  for (const KeyRow& row : source()) {
    // Labels and menus are searched, never the command ids people do not see.
    if (!filter.isEmpty() && !row.label.contains(filter, Qt::CaseInsensitive) &&
        !row.menu.contains(filter, Qt::CaseInsensitive))
      continue;
    auto* item = new QTreeWidgetItem(keyboardTree, {row.label, row.menu, row.keys.toString(QKeySequence::NativeText)});
    item->setData(0, Qt::UserRole, row.id);
  }
  keyboardTree->resizeColumnToContents(0);
}

void PreferencesWindow::ApplyKeys(const QKeySequence& keys) {
  QTreeWidgetItem* item = keyboardTree ? keyboardTree->currentItem() : nullptr;
  const KeySetter& setter = PreferencesKeySetter();
  if (!item || !setter) return;
  const QString answer = setter(item->data(0, Qt::UserRole).toString(), keys);
  if (!answer.isEmpty()) {
    keyboardNote->setText(answer);
  } else {
    const QString shown = keys.toString(QKeySequence::NativeText);
    keyboardNote->setText(
        QStringLiteral("%1: %2").arg(item->text(0), shown.isEmpty() ? QStringLiteral("no shortcut") : shown));
    item->setText(2, shown);
  }
  keyboardNote->setStyleSheet(Style::Ink(kPreferencesMuted, false));
}

QStringList PreferencesWindow::KeyboardSaid() const {
  QStringList said;
  if (!keyboardTree) return said;
  for (int i = 0; i < keyboardTree->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = keyboardTree->topLevelItem(i);
    said << QStringLiteral("%1\t%2\t%3").arg(item->text(0), item->text(1), item->text(2));
  }
  return said;
}

QWidget* PreferencesWindow::BuildAiModels() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* title = new QLabel(QStringLiteral("AI Models"), page);
  title->setStyleSheet(QStringLiteral("font-size: 18px;"));
  layout->addWidget(title);
  aiModels = new AiModelsPage(page);
  layout->addWidget(aiModels, 1);
  return page;
}

void PreferencesWindow::TurnedTo() {
  // A page that has read every source once is not read again by turning to it; its
  // Refresh button reads again at any time.
  if (PageNow() == QLatin1String("ai models") && aiModels && aiModels->answered != 6) aiModels->Refresh();
}
