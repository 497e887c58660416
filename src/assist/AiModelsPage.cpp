/*
 * Collects what the engine and the local model setup know about model sources and draws it as
 * sections, with a plain-text twin in WhatItSays. Refresh starts the reads, TakeAnswer files each
 * reply in its own field, and the last answer to arrive triggers Draw, which derives rows and
 * tiers from those fields and rebuilds the sections. Draw can also run between refreshes, or
 * during one, and then works from whatever the fields hold. Changes in the local model setup take
 * a shorter path through PullMoved and NoteOllama, without a new read.
 */
#include "assist/AiModelsPage.h"

#include "assist/ChatRules.h"
#include "assistrecords/LocalModelRecord.h"
#include "assist/LocalModelSetup.h"
#include "common/HandId.h"
#include "common/Preferences.h"
#include "engine/Engine.h"
#include "render/WholeRowsScroll.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

namespace {

// The folder every AI models page's privacy section applies to.
QString& AiModelsProjectDir() {
  // One string shared by all pages. Setting it redraws nothing, so a page shows the new folder's
  // level at its next draw.
  static QString folder;
  return folder;
}

// The six reads of a refresh.
struct AiModelsRead {
  QStringList arguments;
  int timeoutMs;
  const char* name;
};

// The position in this table is the identity of a read: TakeAnswer switches on it, and the table's
// size tells when a refresh is complete. An entry added at the end needs its own case there, since
// the default branch files its answer as the free pool. The name appears in the state line when
// the read fails.
const AiModelsRead kAiModelsReads[] = {
    {{QStringLiteral("models"), QStringLiteral("tiers"), QStringLiteral("--json")}, 60000, "tiers"},
    {{QStringLiteral("models"), QStringLiteral("survey"), QStringLiteral("--json")}, 120000, "survey"},
    {{QStringLiteral("models"), QStringLiteral("--json")}, 120000, "models"},
    {{QStringLiteral("models"), QStringLiteral("budget"), QStringLiteral("--json")}, 120000, "budget"},
    {{QStringLiteral("route"), QStringLiteral("--json")}, 120000, "route"},
    {{QStringLiteral("models"), QStringLiteral("free"), QStringLiteral("--json")}, 120000, "free pool"},
};

// The value is what Preferences stores and Level returns; the other two are the chooser's entry
// and the sentence under it.
struct AiPrivacyLevel {
  const char* value;
  const char* chooser;
  const char* says;
};

// DrawPrivacy picks the sentence by position, local at 0, public at 1 and any at 2, so a change of
// order here must be made there too.
const AiPrivacyLevel kAiPrivacyLevels[] = {
    {"local", "This computer only",
     "Assist answers with models on this computer or your own server. Prompts and files do not leave them."},
    {"public", "Cloud, except confidential projects",
     "Assist may send prompts to the cloud sources below. Projects marked confidential stay on this computer."},
    {"any", "Cloud for every project",
     "Assist may send prompts to the cloud sources below, for confidential projects too."},
};

struct AiSourceSection {
  const char* part;
  const char* heading;
};

// The order here is the order on the page. Each part is compared with the part of the rows, so a
// row whose part is not listed is not drawn. Draw gives its last sentence, the one on subscription
// tools, to whatever part it does not test for by name.
const AiSourceSection kAiSourceSections[] = {
    {"local", "DOWNLOADED MODELS"}, {"api", "API KEYS"}, {"free", "FREE CLOUD MODELS"}, {"tool", "SUBSCRIPTION TOOLS"}};

QLabel* AiModelsGreyLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  // Plain text keeps angle brackets in engine messages from being read as markup.
  label->setTextFormat(Qt::PlainText);
  label->setStyleSheet(QStringLiteral("color: %1;").arg(AiModelsPage::Grey()));
  return label;
}

}  // namespace

// QColor::name gives the #rrggbb form that style sheets take: 138, 143, 152 becomes #8a8f98.
QString AiModelsPage::Grey() { return QColor(138, 143, 152).name(); }

QLabel* AiModelsPage::Heading(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setStyleSheet(QStringLiteral("color: %1; font-weight: 600; padding-top: 10px;").arg(Grey()));
  // A heading at the foot of a scrolled view waits below with the lines it heads.
  label->setProperty(WholeRowsScroll::kKeptWithNext, true);
  return label;
}

// Empties the layout but keeps the layout itself, so the caller can fill it again. Nested layouts
// are emptied by recursion before they are deleted.
void AiModelsPage::Clear(QLayout* layout) {
  if (!layout) return;
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      // The redraw gives the same ids to new controls while the old ones still wait for deletion,
      // so the old ones have to let go of them now. Deletion itself is put off because a redraw
      // can start inside a click on one of these very controls, as it does with Test and Add.
      DropHandIds(widget);
      widget->hide();
      widget->deleteLater();
    } else if (QLayout* inner = item->layout()) {
      Clear(inner);
    }
    // Frees the layout's own entry, which takeAt handed over. For a widget this is just the
    // wrapper around it, while for a nested layout the item is the layout itself.
    delete item;
  }
}

AiModelsPage::AiModelsPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("AiModelsPage"));
  HandId(this, QStringLiteral("ai-models"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 0, 0);
  stateLine = AiModelsGreyLabel(QString(), this);
  HandId(stateLine, QStringLiteral("ai-models.state"));
  stateLine->hide();
  top->addWidget(stateLine, 1);
  top->addStretch();
  auto* refresh = new QPushButton(QStringLiteral("Refresh"), this);
  HandId(refresh, QStringLiteral("ai-models.refresh"));
  refresh->setToolTip(QStringLiteral("Reads every source again"));
  top->addWidget(refresh, 0, Qt::AlignRight | Qt::AlignTop);
  connect(refresh, &QPushButton::clicked, this, &AiModelsPage::Refresh);
  layout->addLayout(top);

  // Three empty slots fix the order of the sections, so each can be cleared and refilled without
  // moving the others.
  privacyLayout = new QVBoxLayout;
  tiersLayout = new QVBoxLayout;
  sourcesLayout = new QVBoxLayout;
  layout->addLayout(privacyLayout);
  layout->addLayout(tiersLayout);
  layout->addLayout(sourcesLayout);
  layout->addStretch(1);

  // The privacy level comes from Preferences and needs no engine read, so it can be shown at once;
  // the source sections stay empty until the first Draw.
  DrawPrivacy();
  LocalModelSetup* setup = LocalModelSetup::Instance();
  // Slots run in the order they were connected, so PullMoved has finished when NoteOllama looks at
  // the same change.
  connect(setup, &LocalModelSetup::Changed, this, &AiModelsPage::PullMoved);
  connect(setup, &LocalModelSetup::Changed, this, &AiModelsPage::NoteOllama);
}

void AiModelsPage::SetProject(const QString& folder) { AiModelsProjectDir() = folder; }

QString AiModelsPage::Project() { return AiModelsProjectDir(); }

QString AiModelsPage::Level() const { return Preferences::The()->AiPrivacy(AiModelsProjectDir()); }

void AiModelsPage::Refresh() {
  // A call during a running refresh is dropped, not queued. Two overlapping rounds would share one
  // answered count, and the page would be drawn as finished while reads were still out.
  if (refreshing) return;
  refreshing = true;
  answered = 0;
  failures.clear();
  stateLine->setText(QStringLiteral("Reading models..."));
  stateLine->show();
  LocalModelSetup::Instance()->AskAfresh();
  for (int read = 0; read < int(std::size(kAiModelsReads)); ++read) {
    Engine::RunJsonAsync(
        this, kAiModelsReads[read].arguments, [this, read](const EngineReply& reply) { TakeAnswer(read, reply); },
        kAiModelsReads[read].timeoutMs);
  }
}

// Files one reply by its position in kAiModelsReads. A failed read leaves its field as it was, so
// the rows from its last good answer stay on the page while the state line names the failure.
void AiModelsPage::TakeAnswer(int read, const EngineReply& reply) {
  if (reply.ran && reply.exitCode == 0) {
    const QJsonDocument& document = reply.json;
    switch (read) {
      case 0: tiersReply = document.object(); break;
      case 1: surveyReply = document.object(); break;
      case 2: providersReply = document.array(); break;
      case 3: budgetReply = document.object(); break;
      case 4: routesReply = document.array(); break;
      default: freeReply = document.array(); break;
    }
  } else {
    failures << QStringLiteral("%1: %2").arg(QLatin1String(kAiModelsReads[read].name), reply.sentence());
  }
  // Failed reads count as well, otherwise one failure would leave the page refreshing for good.
  // With five good answers and a failed budget read the count still reaches 6, and the state line
  // lists just budget. The flag is cleared before Draw, because Draw would otherwise keep the text
  // Reading models...
  if (++answered == int(std::size(kAiModelsReads))) {
    refreshing = false;
    Draw();
  }
}

// Rebuilds everything below the state line from the stored replies, without asking the engine. The
// tier table is taken apart first, since NoteOllama reads ollamaAnswering.
void AiModelsPage::Draw() {
  rows = AiModelRowsFrom(surveyReply, providersReply, budgetReply, routesReply, freeReply);
  const AiTierTable table = AiTierTableFrom(tiersReply);
  tiers = table.rows;
  machine = table.machine;
  ollamaAnswering = table.ollamaAnswering;
  Clear(sourcesLayout);

  // While a refresh runs, failures so far are held back, and the full list appears with the last
  // answer.
  QString state;
  if (refreshing)
    state = QStringLiteral("Reading models...");
  else if (!failures.isEmpty())
    state = QStringLiteral("Some sources could not be read: %1").arg(failures.join(QStringLiteral("; ")));
  stateLine->setText(state);
  stateLine->setVisible(!state.isEmpty());

  DrawPrivacy();
  DrawTiers();

  // Added to the three kinds of source that send prompts away, and left out for the local section.
  const QString privacyNote = Level() == QLatin1String("local")
                                  ? QStringLiteral(" Not used for Assist while Privacy is This computer only.")
                                  : QString();
  for (const AiSourceSection& section : kAiSourceSections) {
    const QString part = QLatin1String(section.part);
    bool any = false;
    // A part without rows gets no box, so no heading stands over an empty section.
    for (const AiModelRow& row : rows) any = any || row.part == part;
    if (!any) continue;
    QString sentence;
    if (part == QLatin1String("local"))
      sentence = QStringLiteral("Models Ollama holds on this computer or on your own server.");
    else if (part == QLatin1String("api"))
      sentence = QStringLiteral("Paid models on your own account. Prompts are sent to that company. Keys are kept %1.")
                     .arg(KeptIn()) +
                 privacyNote;
    else if (part == QLatin1String("free"))
      sentence = QStringLiteral(
                     "Free models from several companies through OpenRouter. Needs an OpenRouter key. Prompts leave "
                     "this computer.") +
                 privacyNote;
    else
      sentence = QStringLiteral(
                     "Your own Claude, ChatGPT or Gemini plan through its command-line tool. Prompts are sent to "
                     "that company.") +
                 privacyNote;
    auto* box = new QWidget(this);
    // The view may end under any line of a section, not only under the whole section.
    box->setProperty(WholeRowsScroll::kRowsWithin, true);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->setSpacing(2);
    boxLayout->addWidget(Heading(QLatin1String(section.heading), box));
    QLabel* says = AiModelsGreyLabel(sentence, box);
    HandId(says, QStringLiteral("ai-models.%1.says").arg(part));
    boxLayout->addWidget(says);
    for (const AiModelRow& row : rows)
      if (row.part == part) DrawRow(box, boxLayout, row);
    sourcesLayout->addWidget(box);
  }
  // Sent last, so a listener that calls WhatItSays gets lines that match the finished page.
  emit Changed();
}

void AiModelsPage::DrawPrivacy() {
  Clear(privacyLayout);
  privacyLayout->addWidget(Heading(QStringLiteral("PRIVACY"), this));
  auto* form = new QWidget(this);
  auto* formLayout = new QFormLayout(form);
  formLayout->setContentsMargins(0, 0, 0, 0);
  auto* chooser = new QComboBox(form);
  HandId(chooser, QStringLiteral("ai-models.privacy"));
  for (const AiPrivacyLevel& level : kAiPrivacyLevels)
    chooser->addItem(QLatin1String(level.chooser), QLatin1String(level.value));
  // The click handler below captures this copy, so a choice is stored for the project the chooser
  // was drawn for, even if SetProject has been called since.
  const QString folder = AiModelsProjectDir();
  const QString level = Level();
  const int at = chooser->findData(level, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
  chooser->setCurrentIndex(at < 0 ? 0 : at);
  const bool forProject = !folder.isEmpty();
  chooser->setToolTip(forProject ? QStringLiteral("For this project")
                                 : QStringLiteral("For every project that does not set its own"));
  formLayout->addRow(forProject ? QStringLiteral("This project") : QStringLiteral("Where prompts may go"), chooser);
  privacyLayout->addWidget(form);

  const char* says = kAiPrivacyLevels[2].says;
  if (level == QLatin1String("local")) says = kAiPrivacyLevels[0].says;
  if (level == QLatin1String("public")) says = kAiPrivacyLevels[1].says;
  QLabel* saysLabel = AiModelsGreyLabel(QLatin1String(says), this);
  HandId(saysLabel, QStringLiteral("ai-models.privacy.says"));
  privacyLayout->addWidget(saysLabel);

  // activated fires for a choice made by the user and not for setCurrentIndex, so drawing the page
  // does not write a preference.
  connect(chooser, &QComboBox::activated, this, [this, chooser, folder](int index) {
    Preferences::The()->SetAiPrivacy(chooser->itemData(index).toString(), folder);
    // Redrawn once the chooser's own signal has returned, since the draw deletes it.
    QMetaObject::invokeMethod(this, &AiModelsPage::Draw, Qt::QueuedConnection);
  });
}

// Turns the verdict on Ollama into a hint and an install button. Verdicts other than NotRunning
// and Missing leave the text empty, which hides the label's holder and the button. It returns
// early when either widget is absent, since the setup can report a change at a time when they do
// not exist.
void AiModelsPage::NoteOllama() {
  if (!ollamaLabel || !installOllama) return;
  QString text;
  bool showInstall = false;
  const LocalModelRecord::Inputs& inputs = LocalModelSetup::Instance()->inputs;
  // The assistant names this page's controls from the same verdict (ChatRules::NoModelSaid).
  const LocalModelRecord::OllamaHere here = LocalModelRecord::OllamaHereFrom(ollamaAnswering, inputs);
  if (here == LocalModelRecord::OllamaHere::NotRunning) {
    text = inputs.report.platform == QLatin1String("linux")
               ? QStringLiteral("Ollama is installed but not running. Start it with ollama serve, then press Refresh.")
               : QStringLiteral("Ollama is installed but not open. Open the Ollama app once, then press Refresh.");
  }
  if (here == LocalModelRecord::OllamaHere::Missing) {
    // The steps name the size that SizeToSetUp picks from the last tiers answer; without one they
    // are built from an empty name and 0 bytes.
    const std::optional<ChatRules::TierRow> size = ChatRules::SizeToSetUp(ChatRules::ReadTiers(tiersReply));
    text = LocalModelRecord::FirstSteps(size ? size->name : QString(), size ? size->sizeBytes : 0.0);
    showInstall = true;
  }
  ollamaLabel->setText(LocalModelRecord::StepsOnLines(text));
  if (QWidget* holder = ollamaLabel->parentWidget()) holder->setVisible(!text.isEmpty());
  installOllama->setVisible(showInstall);
}

// Built from the fields of the last draw rather than from the row widgets; the privacy level is
// read afresh, and the Ollama lines come from their label and button.
QStringList AiModelsPage::WhatItSays() const {
  QStringList lines;
  lines << QStringLiteral("privacy\t%1").arg(Level());
  lines << machine;
  // The label shows numbered steps on lines of their own; the hand reads them as one line.
  if (ollamaLabel && !ollamaLabel->text().isEmpty())
    lines << QStringLiteral("ollama\t%1").arg(QString(ollamaLabel->text()).replace(QLatin1Char('\n'), QLatin1Char(' ')));
  // isHidden tells whether the button itself was hidden, so the line is right even while the page
  // is not on screen, when isVisible would be false.
  if (installOllama && !installOllama->isHidden()) lines << QStringLiteral("Install Ollama\table");
  for (const AiTierRow& row : tiers) lines << QStringLiteral("tier\t%1").arg(AiTierLine(row));
  for (const AiModelRow& row : rows) {
    const QString usage = row.usage.isEmpty() ? QString() : QStringLiteral(" | %1").arg(row.usage);
    // Arguments mean Add can be pressed, a reason without arguments means it is greyed, and
    // neither leaves the part out.
    QString add;
    if (!row.addArgs.isEmpty())
      add = QStringLiteral("  Add: kesk %1").arg(row.addArgs.join(QLatin1Char(' ')));
    else if (!row.whyNotAdd.isEmpty())
      add = QStringLiteral("  Add greyed: %1").arg(row.whyNotAdd);
    const QString afterKey = row.addAfterKey.isEmpty()
                                 ? QString()
                                 : QStringLiteral("  Set Key then: kesk %1").arg(row.addAfterKey.join(QLatin1Char(' ')));
    // All seven values go in with one call, so a percent sign followed by a digit in a name or
    // status is not taken for a placeholder. An api row X with status no key, not added and greyed
    // because of no key, reads: api  X  no key  used for -  Add greyed: no key.
    lines << QStringLiteral("%1  %2  %3%4  used for %5%6%7")
                 .arg(row.part, row.name, row.status, usage, row.added ? row.usedFor : QStringLiteral("-"), add,
                      afterKey);
  }
  return lines;
}
