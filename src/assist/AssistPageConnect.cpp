// The Assist page while no language model is set up: the connection choice with its
// three ways to a model, the example questions, and which of the page's blocks show.

#include "assist/AssistPage.h"

#include "assist/AsksColumn.h"
#include "assist/LocalModelSetup.h"
#include "assist/LocalModelStep.h"
#include "assist/ModelConnection.h"
#include "assist/SlmState.h"
#include "common/EngineWords.h"
#include "common/HandId.h"
#include "common/Style.h"
#include "engine/Engine.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The standing text of the reason line. NoteConnectionChoice puts it back whenever the state
// reports no refusal, so a failure sentence written by UseThisComputer stays only until the next
// such call.
const char* const kConnectionReason =
    "No AI model is set up. Choose one below, or in Tools > AI Models, install Ollama and press Set Up on a model "
    "size.";

// Handed to the engine run in UseThisComputer: 30000 ms is half a minute.
constexpr int kUseThisComputerMs = 30000;

// Plain text keeps characters such as < or & in a caption from being read as rich text. The parent
// owns the label.
QLabel* AssistPageMuted(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setStyleSheet(Style::Ink(QColor(QStringLiteral("#8a8f98")), false));
  return label;
}

}  // namespace

// The column must already belong to a widget, since its parent widget becomes the parent of both
// blocks made here. Which block shows is left to NoteConnectionChoice. That method tests only
// connectionChoice before it uses examples and connectionReason as well, so all three have to be
// created together here.
void AssistPage::BuildConnectionChoice(QVBoxLayout* column) {
  connectionChoice = new QWidget(column->parentWidget());
  connectionChoice->setObjectName(QStringLiteral("AssistConnectionChoice"));
  auto* choiceLayout = new QVBoxLayout(connectionChoice);
  // This stretch and the matching one after the buttons hold the choice in the middle of its
  // height.
  choiceLayout->addStretch(1);
  auto* title = new QLabel(QStringLiteral("Choose a Model"), connectionChoice);
  title->setStyleSheet(QStringLiteral("background: transparent; color: %1;%2")
                           .arg(QStringLiteral("#c8c8c8"), QStringLiteral(" font-weight: bold;")));
  choiceLayout->addWidget(title);
  connectionReason = new QLabel(QString::fromUtf8(kConnectionReason), connectionChoice);
  connectionReason->setObjectName(QStringLiteral("AssistConnectionReason"));
  connectionReason->setTextFormat(Qt::PlainText);
  connectionReason->setWordWrap(true);
  choiceLayout->addWidget(connectionReason);
  struct Choice {
    const char* text;
    const char* handId;
    const char* tip;
  };
  const Choice choices[] = {
      {"Use This Computer", "assist.connect.local", "Local model - free, offline"},
      {"Use an API Key...", "assist.connect.key", "Cloud model - API key, usage billed"},
      {"Use Another Computer...", "assist.connect.remote", "Remote server (SSH)"},
  };
  for (int at = 0; at < 3; ++at) {
    auto* button = new QPushButton(QString::fromLatin1(choices[at].text), connectionChoice);
    HandId(button, QString::fromLatin1(choices[at].handId));
    button->setToolTip(QString::fromLatin1(choices[at].tip));
    choiceLayout->addWidget(button);
    QLabel* note = AssistPageMuted(QString::fromLatin1(choices[at].tip), connectionChoice);
    note->setWordWrap(true);
    choiceLayout->addWidget(note);
    // Only the first button acts at once through the engine. The other two open ModelConnection,
    // where at == 2 passes false for the API key and true for the other computer. The index is
    // captured by value because the loop is long over when a button is clicked.
    if (at == 0)
      connect(button, &QPushButton::clicked, this, [this] { UseThisComputer(); });
    else
      connect(button, &QPushButton::clicked, this, [this, at] { ModelConnection::Open(this, state, at == 2); });
  }
  choiceLayout->addStretch(1);
  column->addWidget(connectionChoice, 1);

  examples = new QWidget(column->parentWidget());
  examples->setObjectName(QStringLiteral("AssistExamples"));
  auto* exampleLayout = new QVBoxLayout(examples);
  exampleLayout->setContentsMargins(0, 0, 0, 0);
  // While nothing else fills the column the examples take its room and stand just above
  // the ask box, so the head stays at the top.
  exampleLayout->addStretch(1);
  exampleLayout->addWidget(new QLabel(QStringLiteral("Example Questions"), examples));
  const QStringList asked{QStringLiteral("Summarise the files I attached."),
                          QStringLiteral("Summarize the latest study results"),
                          QStringLiteral("List missing inputs for this part")};
  for (int at = 0; at < asked.size(); ++at) {
    auto* button = new QPushButton(asked.at(at), examples);
    // The ids count from 1, so the three buttons are assist.example.1 to assist.example.3.
    HandId(button, QStringLiteral("assist.example.%1").arg(at + 1));
    button->setToolTip(QStringLiteral("Put this question in the box so you can edit it before asking."));
    // A copy for the click handler, as the list is local and gone by the time of a click.
    const QString text = asked.at(at);
    // A click replaces what the field holds and moves the focus there, but asks nothing.
    // StateEdited is emitted by hand, as in DraftEditedElsewhere.
    connect(button, &QPushButton::clicked, this, [this, text] {
      if (!question) return;
      question->setText(text);
      question->setFocus(Qt::OtherFocusReason);
      emit StateEdited();
    });
    exampleLayout->addWidget(button);
  }
  column->addWidget(examples, 0);
}

// The setting is written by an engine run that answers later, so nothing on the page changes at
// the click itself. On failure only the reason line changes and localChosen keeps its value.
void AssistPage::UseThisComputer() {
  Engine::RunReadableAsync(
      this, {QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("models.host"), QStringLiteral("local")},
      [this](const EngineReply& reply) {
        if (!reply.ran || reply.exitCode != 0) {
          connectionReason->setText(WindowWords(reply.sentence()));
          return;
        }
        // Must be set before NoteLocalStrip runs, which would otherwise hide the strip while no
        // download is running or ended.
        localChosen = true;
        LocalModelSetup::Instance()->Again();
        NoteLocalStrip();
      },
      kUseThisComputerMs);
}

// One usable provider is enough to be ready: it lists a model and either needs no key or has one.
// With no such provider but earlier asks in the column, the choice, the asks and the ask box show
// together while the examples stay hidden. With a provider and no asks, the examples and the ask
// box show.
void AssistPage::NoteConnectionChoice() {
  if (!connectionChoice || !asks || !askBox) return;
  bool ready = false;
  if (state)
    for (const SlmProvider& provider : state->Providers())
      if (!provider.models.isEmpty() && (!provider.needsKey || provider.keyPresent)) ready = true;
  const bool hasAsks = !asks->Shown().isEmpty();
  connectionChoice->setVisible(!ready);
  examples->setVisible(ready && !hasAsks);
  asksScroll->setVisible(hasAsks);
  askBox->setVisible(ready || hasAsks);
  if (panelDetails) panelDetails->setVisible(docked && (ready || hasAsks));
  // Undocked, the side follows the ask box. Docked, it also needs the details button to exist and
  // be checked.
  side->setVisible((ready || hasAsks) && (!docked || (panelDetails && panelDetails->isChecked())));
  const QString refusal = state ? state->ProvidersRefusal() : QString();
  connectionReason->setText(refusal.isEmpty() ? QString::fromUtf8(kConnectionReason) : WindowWords(refusal));
}

void AssistPage::NoteLocalStrip() {
  if (!localStep) return;
  LocalModelSetup* setup = LocalModelSetup::Instance();
  // Nobody chose the local model here and no download is running or ended, so there is nothing for
  // the strip to tell.
  if (!localChosen && !setup->inputs.pulling && !setup->inputs.ended) {
    localStep->hide();
    return;
  }
  // isHidden reads the strip's own flag, not whether it is on screen. A strip already shown inside
  // a hidden page therefore counts as shown, and the question below is not put again.
  if (!localStep->isHidden()) return;
  localStep->show();
  if (setup->inputs.asked == LocalModelRecord::Asked::NotAsked) setup->Ask();
}
