#include "settings/SettingsTree.h"

#include "common/KeptFile.h"
#include "common/Preferences.h"
#include "common/WheelHold.h"
#include "common/HandId.h"
#include "common/ScreenFit.h"

#include <QDockWidget>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSettings>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

SettingsTree::PickerFn& SettingsPickerHeld() {
  static SettingsTree::PickerFn held;
  return held;
}

// The command settings file, shared with the other owners of keys in it; this window
// touches only "shell/settingsSection", the "/#subject" keys and its rows' keys.
QSettings& Store() {
  static QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kesk"), QStringLiteral("DazoVived"));
  return store;
}

const char* const kSettingsSectionKey = "shell/settingsSection";

QString SettingsSubjectKey(const QString& id) { return id + QStringLiteral("/#subject"); }

}  // namespace

// The store, for the pages of this window that report on it.
QSettings& SettingsTreeStore() { return Store(); }

SettingsTree::SettingsTree(QWidget* parent) : QWidget(parent) {
  setStyleSheet(QStringLiteral("QLineEdit:disabled, QSpinBox:disabled, QDoubleSpinBox:disabled, QComboBox:disabled {  "
                               "background: %1; color: %2; border: 1px solid %1; }QCheckBox:disabled { color: %2; }")
                    .arg(QStringLiteral("#1a1a1a"), QStringLiteral("#808080")));
  BuildSections();
  setMinimumHeight(560);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  outer->addWidget(splitter);

  auto* left = new QFrame(splitter);
  left->setAutoFillBackground(true);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(8, 8, 8, 8);
  tree = new QTreeWidget(left);
  HandId(tree, QStringLiteral("settings.sections"));
  tree->setHeaderHidden(true);
  tree->setIndentation(14);
  tree->setMinimumWidth(240);
  leftLayout->addWidget(tree);

  auto* right = new QWidget(splitter);
  right->setMinimumWidth(640);
  auto* column = new QVBoxLayout(right);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(6);
  titleLabel = new QLabel(right);
  QFont titleFont = titleLabel->font();
  titleFont.setPointSizeF(titleFont.pointSizeF() + 3);
  titleFont.setWeight(QFont::Bold);
  titleLabel->setFont(titleFont);
  titleLabel->setStyleSheet(QStringLiteral("color: %1;").arg(QStringLiteral("#ffffff")));
  column->addWidget(titleLabel);
  blurbLabel = new QLabel(right);
  blurbLabel->setWordWrap(true);
  // The doctor's paths and sentences are shown as written.
  blurbLabel->setTextFormat(Qt::PlainText);
  blurbLabel->setStyleSheet(QStringLiteral("color: %1;").arg(QStringLiteral("#808080")));
  column->addWidget(blurbLabel);

  auto* searchRow = new QWidget(right);
  searchRow->setMinimumHeight(24);
  auto* searchLine = new QHBoxLayout(searchRow);
  searchLine->setContentsMargins(0, 2, 0, 2);
  searchBox = new QLineEdit(searchRow);
  searchBox->setPlaceholderText(QStringLiteral("Search this page"));
  HandId(searchBox, QStringLiteral("settings.search"));
  searchBox->setClearButtonEnabled(true);
  searchLine->addWidget(searchBox, 1);
  auto* reset = new QPushButton(QStringLiteral("Reset Page"), searchRow);
  HandId(reset, QStringLiteral("settings.reset-this-page"));
  searchLine->addWidget(reset);
  column->addWidget(searchRow);

  scroll = new QScrollArea(right);
  WheelOnlyWhenFocused(scroll);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  column->addWidget(scroll, 1);

  subjectRow = new QWidget(right);
  auto* subjectLine = new QHBoxLayout(subjectRow);
  subjectLine->setContentsMargins(0, 6, 0, 0);
  subjectLabel = new QLabel(subjectRow);
  subjectLabel->setFixedWidth(192);
  subjectLine->addWidget(subjectLabel);
  subjectBox = new QLineEdit(subjectRow);
  subjectBox->setObjectName(QStringLiteral("#subject"));
  HandId(subjectBox, QStringLiteral("settings.subject"));
  subjectLine->addWidget(subjectBox, 1);
  column->addWidget(subjectRow);

  commandToggle = new QToolButton(right);
  commandToggle->setText(QStringLiteral("Command"));
  commandToggle->setObjectName(QStringLiteral("#command"));
  commandToggle->setCheckable(true);
  commandToggle->setChecked(false);
  commandToggle->setArrowType(Qt::RightArrow);
  commandToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  commandToggle->setAutoRaise(true);
  commandToggle->setToolTip(QStringLiteral("the command line Run spawns, to run the same thing in a terminal"));
  HandId(commandToggle, QStringLiteral("settings.command"));
  column->addWidget(commandToggle, 0, Qt::AlignLeft);

  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixed.setPointSize(11);
  commandLabel = new QLabel(right);
  commandLabel->hide();
  commandLabel->setFont(fixed);
  commandLabel->setWordWrap(true);
  commandLabel->setTextFormat(Qt::PlainText);
  commandLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  commandLabel->setStyleSheet(QStringLiteral("background: %1; color: %2; padding: 6px 8px;")
                                  .arg(QStringLiteral("#0f0f0f"), QStringLiteral("#ffffff")));
  column->addWidget(commandLabel);

  auto* runRow = new QWidget(right);
  auto* runLine = new QHBoxLayout(runRow);
  runLine->setContentsMargins(0, 0, 0, 0);
  runButton = new QPushButton(QStringLiteral("Run"), runRow);
  runButton->setObjectName(QStringLiteral("#run"));
  HandId(runButton, QStringLiteral("settings.run-this-now"));
  runLine->addWidget(runButton);
  answerLabel = new QLabel(runRow);
  HandId(answerLabel, QStringLiteral("settings.answer"));
  answerLabel->setWordWrap(true);
  answerLabel->setTextFormat(Qt::PlainText);
  answerLabel->setStyleSheet(QStringLiteral("color: %1;").arg(QStringLiteral("#8a8f98")));
  runLine->addWidget(answerLabel, 1);
  column->addWidget(runRow);

  printedBox = new QPlainTextEdit(right);
  printedBox->setObjectName(QStringLiteral("SettingsPrinted"));
  HandId(printedBox, QStringLiteral("settings.printed"));
  printedBox->setReadOnly(true);
  printedBox->setFont(fixed);
  printedBox->setLineWrapMode(QPlainTextEdit::NoWrap);
  printedBox->setMaximumHeight(260);
  printedBox->hide();
  printedBox->setStyleSheet(
      QStringLiteral("background: %1; color: %2;").arg(QStringLiteral("#0f0f0f"), QStringLiteral("#c0c0c0")));
  column->addWidget(printedBox);
  printedCount = new QLabel(right);
  printedCount->setObjectName(QStringLiteral("SettingsPrintedCount"));
  printedCount->hide();
  printedCount->setStyleSheet(QStringLiteral("color: %1;").arg(QStringLiteral("#c8c8c8")));
  column->addWidget(printedCount);

  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 4);
  splitter->setSizes({240, 700});

  connect(searchBox, &QLineEdit::textChanged, this, &SettingsTree::Filter);
  connect(subjectBox, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (const Section* section = Current()) Keep(SettingsSubjectKey(section->id), text);
    answerLabel->clear();
    Refresh();
  });
  connect(runButton, &QPushButton::clicked, this, &SettingsTree::RunSection);
  connect(reset, &QPushButton::clicked, this, [this] {
    const Section* section = Current();
    if (!section) return;
    for (const Row& row : section->rows) Store().remove(row.key);
    KeptFile::SyncSettings(Store());
    ShowSection(section->id);
  });
  connect(tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (!item) return;
    const QString id = item->data(0, Qt::UserRole).toString();
    if (!id.isEmpty()) ShowSection(id);
  });
  connect(commandToggle, &QToolButton::toggled, this, [this](bool on) {
    commandToggle->setArrowType(on ? Qt::DownArrow : Qt::RightArrow);
    commandLabel->setVisible(on);
  });

  // Rows of figures are shown in the units chosen: a change of units shows the page again.
  connect(Preferences::The(), &Preferences::Changed, this, [this](const QString& group) {
    if (group == QLatin1String("units") && Current()) ShowSection(currentId);
  });

  BuildTree();
  ShowSection(Store().value(QLatin1String(kSettingsSectionKey), QStringLiteral("cad.build")).toString());
}

QWidget* SettingsTree::OpenWindow(QWidget* parent, const QString& sectionId, const QString& findText) {
  static QPointer<QWidget> window;
  static QPointer<SettingsTree> settings;
  if (!window || !settings) {
    window = new QWidget(parent, Qt::Window);
    window->setWindowTitle(QStringLiteral("Settings"));
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->resize(1100, 760);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    settings = new SettingsTree(window);
    layout->addWidget(settings);
    // Escape closes it as it closes every other window over the main one; closing only
    // hides it, with its page and any run in progress.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
    // It opens over the window it belongs to, held to the screen; later it comes back
    // where the person left it.
    ScreenFit::Fit(window);
    ScreenFit::CentreOverParent(window);
  }
  window->show();
  window->raise();
  window->activateWindow();
  if (!sectionId.isEmpty()) settings->OpenAt(sectionId);
  if (!findText.isEmpty()) settings->FindOnPage(findText);
  return window;
}

QWidget* SettingsTree::OpenWindowOn(QWidget* parent, const QString& sectionId, const QString& subject) {
  QWidget* window = OpenWindow(parent, sectionId, QString());
  if (auto* settings = window ? window->findChild<SettingsTree*>() : nullptr) settings->StartOn(subject);
  return window;
}

void SettingsTree::StartOn(const QString& subject) {
  const Section* section = Current();
  if (!section || section->argument.isEmpty()) return;
  {
    const QSignalBlocker quiet(subjectBox);
    subjectBox->setText(subject);
  }
  Refresh();
}

QDockWidget* SettingsTree::Dock(QWidget* parent) {
  auto* dock = new QDockWidget(QStringLiteral("Settings"), parent);
  dock->setObjectName(QStringLiteral("SettingsDock"));
  dock->setWidget(new SettingsTree(dock));
  return dock;
}

void SettingsTree::OpenAt(const QString& id) { ShowSection(id); }

void SettingsTree::FindOnPage(const QString& text) { searchBox->setText(text); }

const SettingsTree::Section* SettingsTree::Current() const {
  for (const Section& section : sections)
    if (section.id == currentId) return &section;
  return nullptr;
}

QString SettingsTree::Value(const Row& row) const { return Store().value(row.key, row.defaultValue).toString(); }

void SettingsTree::Keep(const QString& key, const QString& text) {
  Store().setValue(key, text);
  KeptFile::SyncSettings(Store());
}

void SettingsTree::BuildTree() {
  tree->clear();
  QHash<QString, QTreeWidgetItem*> groups;
  QHash<QString, QTreeWidgetItem*> areas;
  for (const Section& section : sections) {
    QTreeWidgetItem* group = groups.value(section.group);
    if (!group) {
      group = new QTreeWidgetItem(tree, QStringList{section.group});
      QFont font = group->font(0);
      font.setWeight(QFont::Bold);
      group->setFont(0, font);
      group->setForeground(0, QColor(0xc8, 0xc8, 0xc8));
      group->setExpanded(true);
      groups.insert(section.group, group);
    }
    const QString areaKey = section.group + QLatin1Char('/') + section.area;
    QTreeWidgetItem* area = areas.value(areaKey);
    if (!area) {
      area = new QTreeWidgetItem(group, QStringList{section.area});
      area->setExpanded(true);
      areas.insert(areaKey, area);
    }
    auto* leaf = new QTreeWidgetItem(area, QStringList{section.title});
    leaf->setData(0, Qt::UserRole, section.id);
    bool readOnly = !section.rows.isEmpty();
    for (const Row& row : section.rows) readOnly = readOnly && !row.note.isEmpty();
    if (readOnly) {
      leaf->setText(0, QStringLiteral("%1  (read only)").arg(section.title));
      leaf->setForeground(0, QColor(0x80, 0x80, 0x80));
      leaf->setToolTip(0, QStringLiteral("nothing on this page is set from here: %1").arg(section.rows.first().note));
    }
  }
}

void SettingsTree::ShowSection(const QString& id) {
  currentId = id;
  Store().setValue(QLatin1String(kSettingsSectionKey), id);
  KeptFile::SyncSettings(Store());
  for (QTreeWidgetItemIterator it(tree); *it; ++it) {
    if ((*it)->data(0, Qt::UserRole).toString() != id) continue;
    // The tree's handler shows this same section once more, which leaves the same page.
    if (tree->currentItem() != *it) tree->setCurrentItem(*it);
    break;
  }
  const Section* section = Current();
  if (!section) return;
  titleLabel->setText(QStringLiteral("%1 > %2 > %3").arg(section->group, section->area, section->title));
  if (section->area == QLatin1String("Engines") && !section->tool.isEmpty()) AskDoctor();
  blurbLabel->setText(BlurbOf(*section));

  rowWidgets.clear();
  rowTexts.clear();
  page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 6, 0, 6);
  layout->setSpacing(2);
  if (id == QLatin1String("about")) {
    AddAboutPage(layout);
  } else if (id == QLatin1String("models")) {
    AddModelsPage(layout);
  } else if (id == QLatin1String("render.server")) {
    AddRenderServerPage(layout);
  } else if (id == QLatin1String("viewport.navigation")) {
    AddNavigationPage(layout);
  } else {
    for (const Row& row : section->rows) AddRow(layout, *section, row);
    if (section->rows.isEmpty()) AddFact(layout, QStringLiteral("settings"), QStringLiteral("none"), false);
  }
  layout->addStretch(1);
  scroll->setWidget(page);

  subjectRow->setVisible(!section->argument.isEmpty());
  if (!section->argument.isEmpty()) {
    subjectLabel->setText(section->argument);
    // Showing a page stores nothing. The example is a hint of what the argument looks
    // like, not a file of this project: taken as the argument, Run refused a file the
    // person never chose.
    const QSignalBlocker quiet(subjectBox);
    subjectBox->setText(Store().value(SettingsSubjectKey(id)).toString());
    subjectBox->setPlaceholderText(section->example);
  }
  answerLabel->clear();
  searchBox->clear();
  Refresh();
}

void SettingsTree::Filter(const QString& text) {
  const QString wanted = text.trimmed().toLower();
  const qsizetype count = std::min(rowWidgets.size(), rowTexts.size());
  for (qsizetype i = 0; i < count; ++i)
    rowWidgets[i]->setVisible(wanted.isEmpty() || rowTexts[i].contains(wanted));
}

void SettingsTree::SetPicker(const PickerFn& picker) {
  SettingsPickerHeld() = picker;
}

const SettingsTree::PickerFn& SettingsTree::Picker() {
  return SettingsPickerHeld();
}

void SettingsTree::SetTickMs(int milliseconds) { tickMs = milliseconds; }
