/*
 * Builds the page from top to bottom and starts the reads that fill it. AskEverything sends four
 * questions to the engine without waiting between them; each answer is read into the page's fields
 * and followed by Draw, so the page fills piece by piece while remaining counts down. The buttons
 * hand their work to the Press functions, and Pressed shows a refusal in the result line.
 * NoteControls and the answers use widget pointers kept in fields, so the widgets have to be made
 * before either comes into play.
 */
#include "assist/ModelsPage.h"

#include "assist/LocalModelSetup.h"
#include "assist/LocalModelStep.h"
#include "assist/RouteExplainTable.h"
#include "common/HandId.h"
#include "common/Style.h"
#include "engine/Engine.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kModelsReadMs = 120000;

// The provider kinds the Add row offers; the AI models page keeps a longer list of its own.
const QStringList kKinds{QStringLiteral("anthropic"), QStringLiteral("openai"), QStringLiteral("xai"),
                         QStringLiteral("deepseek"),  QStringLiteral("ollama"), QStringLiteral("openai-compat")};
// The engine's jobs a model can be pinned to.
const QStringList kJobs{QStringLiteral("verifier"), QStringLiteral("nightshift"), QStringLiteral("marathon"),
                        QStringLiteral("ask")};

const QColor kModelsHeading(0xc8, 0xc8, 0xc8);
const QColor kModelsGrey(0x8a, 0x8f, 0x98);

// The label belongs to the parent, which deletes it; callers keep the pointer just to change the
// text later.
QLabel* ModelsLabel(const QString& text, QWidget* parent, const QColor& ink, bool bold) {
  auto* label = new QLabel(text, parent);
  label->setStyleSheet(Style::Ink(ink, bold));
  return label;
}

}  // namespace

ModelsPage::ModelsPage(QWidget* parent) : QWidget(parent) {
  HandId(this, QStringLiteral("models-page"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);

  layout->addWidget(ModelsLabel(QStringLiteral("Local models"), this, kModelsHeading, true));
  localStep = new LocalModelStep(LocalModelSetup::Instance(), LocalModelStep::Shape::Cards,
                                 QStringLiteral("models.local"), nullptr, this);
  layout->addWidget(localStep);
  // Connected before Ask(), so that a Registered emitted while asking is not missed. The page is
  // the connection's context, so the link ends when the page is destroyed.
  connect(LocalModelSetup::Instance(), &LocalModelSetup::Registered, this, [this] { AskEverything(); });
  LocalModelSetup::Instance()->Ask();

  layout->addWidget(ModelsLabel(QStringLiteral("Providers"), this, kModelsHeading, true));
  summary = ModelsLabel(QStringLiteral("Reading models and plans..."), this, kModelsHeading, false);
  summary->setWordWrap(true);
  // A QLabel guesses the format by default and could render text that looks like markup; plain
  // text shows it as it is.
  summary->setTextFormat(Qt::PlainText);
  HandId(summary, QStringLiteral("models.summary"));
  layout->addWidget(summary);

  // The cards get a widget of their own, so they stay between the summary and the Add row however
  // many there are.
  cardsHost = new QWidget(this);
  cardsLayout = new QVBoxLayout(cardsHost);
  cardsLayout->setContentsMargins(0, 0, 0, 0);
  cardsLayout->setSpacing(6);
  layout->addWidget(cardsHost);

  auto* addRow = new QWidget(this);
  auto* addLine = new QHBoxLayout(addRow);
  addLine->setContentsMargins(0, 4, 0, 0);
  addLine->setSpacing(6);
  auto* providerLabel = new QLabel(QStringLiteral("Provider"), addRow);
  providerLabel->setFixedWidth(120);
  addLine->addWidget(providerLabel);
  kindBox = new QComboBox(addRow);
  kindBox->addItems(kKinds);
  // Without this the box would start on the first kind, anthropic. The text has to be one of
  // kKinds: a box that can't be edited ignores one it doesn't hold.
  kindBox->setCurrentText(QStringLiteral("ollama"));
  HandId(kindBox, QStringLiteral("models.add.kind"));
  addLine->addWidget(kindBox);
  addButton = new QPushButton(QStringLiteral("Add"), addRow);
  HandId(addButton, QStringLiteral("models.add"));
  connect(addButton, &QPushButton::clicked, this, [this] {
    QString why;
    // Pressed takes why by reference, so it sees the reason PressAdd wrote whichever argument is
    // evaluated first. Taken by value, it could be copied while still empty. The other buttons'
    // handlers rely on the same.
    Pressed(PressAdd(why), why);
  });
  addLine->addWidget(addButton);
  addLine->addStretch(1);
  layout->addWidget(addRow);

  auto* pinRow = new QWidget(this);
  auto* pinLine = new QHBoxLayout(pinRow);
  pinLine->setContentsMargins(0, 0, 0, 0);
  pinLine->setSpacing(6);
  auto* jobLabel = new QLabel(QStringLiteral("Job"), pinRow);
  jobLabel->setFixedWidth(120);
  pinLine->addWidget(jobLabel);
  jobBox = new QComboBox(pinRow);
  jobBox->addItems(kJobs);
  HandId(jobBox, QStringLiteral("models.pin.job"));
  pinLine->addWidget(jobBox);
  modelEdit = new QLineEdit(pinRow);
  modelEdit->setPlaceholderText(QStringLiteral("provider/model"));
  modelEdit->setMinimumWidth(220);
  HandId(modelEdit, QStringLiteral("models.pin.model"));
  // Assign depends on the text, so its state is worked out again at each change. textChanged also
  // comes from setText, so a model put in by code counts as much as a typed one.
  connect(modelEdit, &QLineEdit::textChanged, this, [this] { NoteControls(); });
  pinLine->addWidget(modelEdit);
  assignButton = new QPushButton(QStringLiteral("Assign"), pinRow);
  HandId(assignButton, QStringLiteral("models.pin"));
  unassignButton = new QPushButton(QStringLiteral("Unassign"), pinRow);
  HandId(unassignButton, QStringLiteral("models.unpin"));
  explainButton = new QPushButton(QStringLiteral("Explain"), pinRow);
  HandId(explainButton, QStringLiteral("models.explain"));
  explainButton->setToolTip(QStringLiteral("Show which model Kesk would choose for this job, and why."));
  connect(assignButton, &QPushButton::clicked, this, [this] {
    QString why;
    Pressed(PressPin(why), why);
  });
  connect(unassignButton, &QPushButton::clicked, this, [this] {
    QString why;
    Pressed(PressUnpin(why), why);
  });
  connect(explainButton, &QPushButton::clicked, this, [this] {
    QString why;
    Pressed(PressExplain(why), why);
  });
  pinLine->addWidget(assignButton);
  pinLine->addWidget(unassignButton);
  pinLine->addWidget(explainButton);
  pinLine->addStretch(1);
  layout->addWidget(pinRow);

  resultLabel = ModelsLabel(QStringLiteral("No changes yet"), this, kModelsGrey, false);
  resultLabel->setWordWrap(true);
  // The result line shows sentences that come from the engine, so they are kept from being read as
  // markup.
  resultLabel->setTextFormat(Qt::PlainText);
  resultLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  HandId(resultLabel, QStringLiteral("models.result"));
  layout->addWidget(resultLabel);

  explainLine = ModelsLabel(QStringLiteral("No route selected"), this, kModelsHeading, false);
  explainLine->setWordWrap(true);
  explainLine->setTextFormat(Qt::PlainText);
  HandId(explainLine, QStringLiteral("models.explain-line"));
  layout->addWidget(explainLine);

  // The table is given explainLine, so that label has to exist first. It stays hidden until
  // DrawExplain has candidates to put in it.
  explainTable = new RouteExplainTable(explainLine, QStringLiteral("models.explain.candidate"), this);
  explainTable->setObjectName(QStringLiteral("ModelsExplainTable"));
  explainTable->hide();
  HandId(explainTable, QStringLiteral("models.explain-table"));
  // Choosing a candidate fills in the model field and goes no further; the pin is made when Assign
  // is pressed.
  connect(explainTable, &RouteExplainTable::Chosen, this, [this](const QString& model) { modelEdit->setText(model); });
  layout->addWidget(explainTable);

  // These two come last: the first sets the buttons to their starting state, and the second starts
  // reads whose answers end in Draw.
  NoteControls();
  AskEverything();
}

// Can be called again while answers are still out. If two answers of round 1 are in when it is
// called, round becomes 2 and remaining goes back to 4; the two late ones still carry 1 and are
// dropped, so remaining reaches 0 once round 2's own four are in.
void ModelsPage::AskEverything() {
  // Has to equal the number of reads started below, as each fresh answer takes one off.
  remaining = 4;
  const int asked = ++round;
  // Only the latest round's answers are read and counted: an answer of an earlier round
  // arriving late would otherwise stand for the newer one, and count it down twice.
  auto fresh = [this, asked] { return asked == round; };
  // The four answers may arrive in any order. Each one stores its data and its error, lowers
  // remaining and then draws, so Draw sees a count that already includes it.
  Engine::RunJsonAsync(
      this, {QStringLiteral("models")},
      [this, fresh](const EngineReply& reply) {
        if (!fresh()) return;
        ReadProviders(reply, providers, providersError);
        --remaining;
        Draw();
      },
      kModelsReadMs);
  Engine::RunJsonAsync(
      this, {QStringLiteral("route")},
      [this, fresh](const EngineReply& reply) {
        if (!fresh()) return;
        ReadRoutes(reply, pins, routesError);
        --remaining;
        Draw();
      },
      kModelsReadMs);
  // One answer fills the prices and also the catalog's presence and age, so these change together.
  Engine::RunJsonAsync(
      this, {QStringLiteral("models"), QStringLiteral("prices")},
      [this, fresh](const EngineReply& reply) {
        if (!fresh()) return;
        ReadPrices(reply, prices, catalogPresent, catalogAge, pricesError);
        --remaining;
        Draw();
      },
      kModelsReadMs);
  Engine::RunJsonAsync(
      this, {QStringLiteral("route"), QStringLiteral("plan"), QStringLiteral("list")},
      [this, fresh](const EngineReply& reply) {
        if (!fresh()) return;
        ReadPlans(reply, plans, plansError);
        --remaining;
        Draw();
      },
      kModelsReadMs);
}
