/*
 * Builds two pages: AI Models, which holds the models view and two buttons that lead to other
 * windows, and Language, which has a single fixed choice. Neither reads or writes the Preferences
 * store here.
 */
#include "assist/AiModelsPage.h"
#include "common/HandId.h"
#include "settings/PreferencesWindow.h"
#include "settings/PreferencesWindowKit.h"
#include "settings/SettingsTree.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

QWidget* PreferencesWindow::BuildModels() {
  using namespace PreferencesWindowKit;
  PageMade made = StartPage(QStringLiteral("AI Models"), QString());
  aiModels = new AiModelsPage(made.page);
  // Lands below the form, which StartPage has already placed, so the Setup row stands above the
  // models view although it is added later.
  made.layout->addWidget(aiModels);

  // Row takes one control, so both buttons share a plain widget. The page's readout then gives
  // them together as "[AI Setup...]  [Routing Details...]".
  auto* doors = new QWidget;
  auto* row = new QHBoxLayout(doors);
  row->setContentsMargins(0, 0, 0, 0);
  auto* setup = new QPushButton(QStringLiteral("AI Setup..."), doors);
  HandId(setup, QStringLiteral("preferences.models.setup"));
  setup->setToolTip(QStringLiteral("Plans, budget and privacy, one step at a time"));
  row->addWidget(setup);
  auto* routing = new QPushButton(QStringLiteral("Routing Details..."), doors);
  HandId(routing, QStringLiteral("preferences.models.open"));
  routing->setToolTip(QStringLiteral("Which model each engine job uses, and why"));
  row->addWidget(routing);
  // Takes up the spare width, so the buttons keep their natural size at the left.
  row->addStretch(1);
  Row(made.form, QStringLiteral("Setup"), doors, QString());
  made.layout->addStretch(1);

  connect(setup, &QPushButton::clicked, this, [this] { AskSetup(); });
  // Over the window the preferences were opened over, so that it outlives this one.
  connect(routing, &QPushButton::clicked, this,
          [this] { SettingsTree::OpenWindow(parentWidget(), QStringLiteral("models"), QString()); });
  return made.page;
}

QWidget* PreferencesWindow::BuildLanguage() {
  using namespace PreferencesWindowKit;
  PageMade made = StartPage(QStringLiteral("Language"), QString());
  auto* language = new QComboBox;
  HandId(language, QStringLiteral("preferences.language.language"));
  language->addItem(QStringLiteral("English"));
  // The reason greys the row from the start. The returned line is not kept and no handler is
  // connected, because nothing on the page ever frees the list.
  Row(made.form, QStringLiteral("Language"), language, QStringLiteral("English is the only available language."));
  made.layout->addStretch(1);
  return made.page;
}
