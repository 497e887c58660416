// The Settings window's pages of their own: About sums up the settings file, the engine
// command line and the whole table; Navigation chooses the mouse navigation style;
// Models holds the models page; Render Server holds the render server's place.

#include "assist/ModelsPage.h"
#include "render/RenderServerPage.h"
#include "common/HandId.h"
#include "common/Preferences.h"
#include "engine/Engine.h"
#include "settings/SettingsTree.h"
#include "common/Navigation.h"

#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QVBoxLayout>

// The window's one command settings file (SettingsTree.cpp).
QSettings& SettingsTreeStore();

// Fills four pages of the window, each into the layout it is handed. About walks the sections
// once, counting rows by origin and by whether they carry a note, then writes the totals through
// AddFact; file and engine paths show only with developer tools on. Navigation ties a list and a
// description to the one Navigation object: the list asks it for a style, and the description
// follows its Changed signal. That page appends its row to rowWidgets and rowTexts together, as
// AddFact does for facts, so the two lists stay in step. The last two pages each add one ready
// widget.
void SettingsTree::AddAboutPage(QVBoxLayout* layout) {
  int seamCount = 0;
  int specCount = 0;
  int reachableCount = 0;
  int unreachableCount = 0;
  int verbOnlyCount = 0;
  int constantCount = 0;
  for (const Section& section : sections) {
    for (const Row& row : section.rows) {
      switch (row.origin) {
        case RowOrigin::SeamOption: ++seamCount; break;
        case RowOrigin::SpecField: ++specCount; break;
        case RowOrigin::VerbOnlyFlag: ++verbOnlyCount; break;
        case RowOrigin::EngineConstant: ++constantCount; break;
      }
      // An empty note marks a row that can be set here. Only options and spec fields are split
      // this way, so the two counts add up to the Settings total: 5 options and 3 fields, 2 of the
      // 8 with a note, give 6 and 2.
      if (row.origin == RowOrigin::SeamOption || row.origin == RowOrigin::SpecField)
        ++(row.note.isEmpty() ? reachableCount : unreachableCount);
    }
  }
  const bool developer = Preferences::The()->DeveloperTools();
  QSettings& store = SettingsTreeStore();
  const bool writable = store.isWritable();
  if (developer) AddFact(layout, QStringLiteral("Settings file"), store.fileName(), false);
  // Without developer tools this fact appears only when the file cannot be written.
  if (developer || !writable)
    AddFact(layout, QStringLiteral("Written"),
            writable ? QStringLiteral("yes, on every change") : QStringLiteral("NO, this file cannot be written"),
            !writable);
  const QString engine = Engine::Locate();
  // A missing engine is told to everyone and flagged; a found one shows its path to developers
  // only.
  if (engine.isEmpty())
    AddFact(layout, QStringLiteral("Engine command"),
            QStringLiteral("not found beside this window, so nothing here can run"),
            true);
  else if (developer)
    AddFact(layout, QStringLiteral("Engine command"), engine, false);
  if (developer) {
    const QString root = Engine::ProjectRoot();
    AddFact(layout, QStringLiteral("Runs in"),
            root.isEmpty() ? QStringLiteral("%1  (no project opened)").arg(QDir::currentPath()) : root, false);
  }
  // Turns each count into text first, because the form of arg that takes several strings fills %1
  // to %3 in one pass.
  const QString n = QStringLiteral("%1");
  AddFact(layout, QStringLiteral("Settings"),
          QStringLiteral("%1  (%2 options of the commands, %3 values kept in part and study files)")
              .arg(n.arg(seamCount + specCount), n.arg(seamCount), n.arg(specCount)),
          false);
  AddFact(layout, QStringLiteral("Settable here"),
          QStringLiteral("%1  (used every time their command runs)").arg(reachableCount), false);
  AddFact(layout, QStringLiteral("Not settable here"),
          QStringLiteral("%1  (greyed above, each saying where it is set)").arg(unreachableCount),
          unreachableCount > 0);
  AddFact(layout, QStringLiteral("Typed only"),
          QStringLiteral("%1  (taken only when the command is typed)").arg(verbOnlyCount), false);
  AddFact(layout, QStringLiteral("Fixed"), QStringLiteral("%1  (values Kesk sets itself)").arg(constantCount),
          constantCount > 0);
}

void SettingsTree::AddNavigationPage(QVBoxLayout* layout) {
  auto* lineWidget = new QWidget(page);
  auto* line = new QHBoxLayout(lineWidget);
  line->setContentsMargins(0, 2, 0, 2);
  auto* label = new QLabel(QStringLiteral("Navigation style"), lineWidget);
  label->setFixedWidth(192);
  label->setStyleSheet(QStringLiteral("color: %1;").arg(QStringLiteral("#c8c8c8")));
  line->addWidget(label);
  auto* list = new QComboBox(lineWidget);
  HandId(list, QStringLiteral("settings.navigation"));
  Navigation* navigation = Navigation::The();
  // Filled, with the style in use current, before the handler is connected.
  for (const NavPreset& preset : Navigation::Presets()) {
    // The id travels as item data, so the handler below depends on neither the label nor the order
    // of the presets.
    list->addItem(preset.label, preset.id);
    list->setItemData(list->count() - 1, QStringLiteral("%1\n\n%2").arg(Describe(preset, QString()), preset.note),
                      Qt::ToolTipRole);
    if (preset.id == navigation->Now().id) list->setCurrentIndex(list->count() - 1);
  }
  connect(list, &QComboBox::currentIndexChanged, this, [list](int index) {
    // The index is -1 when the list has no current item, and there is then no id to use.
    if (index < 0) return;
    QString refused;
    Navigation::The()->Use(list->itemData(index).toString(), refused);
  });
  line->addWidget(list, 1);
  layout->addWidget(lineWidget);
  rowWidgets << lineWidget;
  rowTexts << QStringLiteral("navigation style");

  auto* says = new QLabel(Describe(navigation->Now(), QString()), page);
  HandId(says, QStringLiteral("settings.navigation-says"));
  says->setWordWrap(true);
  says->setTextFormat(Qt::PlainText);
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixed.setPointSize(11);
  says->setFont(fixed);
  says->setStyleSheet(QStringLiteral("color: %1;").arg(QStringLiteral("#c0c0c0")));
  // The label is also the connection's context, so Qt drops the connection with it and the
  // captured pointer is not used afterwards. The text is read from Navigation, not from the list.
  connect(navigation, &Navigation::Changed, says,
          [says] { says->setText(Describe(Navigation::The()->Now(), QString())); });
  layout->addWidget(says);
  AddFact(layout, QStringLiteral("Style"), navigation->Now().note, false);
}

void SettingsTree::AddModelsPage(QVBoxLayout* layout) { layout->addWidget(new ModelsPage(page)); }

void SettingsTree::AddRenderServerPage(QVBoxLayout* layout) { layout->addWidget(new RenderServerPage(page)); }
