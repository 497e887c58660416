// The local model panel as one card per model size, each with its own state, sentence,
// download progress and Set Up and Stop, under one sentence about Ollama.

#include "assist/LocalModelStep.h"

#include "assist/LocalModelSetup.h"
#include "common/EngineWords.h"
#include "common/HandId.h"
#include "common/Style.h"
#include "sheets/SheetRows.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// Rebuilds the cards from what the setup knows at this moment, keeping no card from the draw
// before. A view asked for with an empty tier drives the shared sentence, Check Again and Install
// Ollama; then each rung of the report gets a view of its own, and a card from it. Whatever is
// shown is also added to said, so the hand's description follows the same branches as the widgets.
// Presses on a card come back through Press, with the card's tier, or through Stop.
void LocalModelStep::DrawCards() {
  // The QPointer turns null once the setup is destroyed; the cards already drawn then stay as they
  // are.
  if (!setup) return;
  const QColor light(0xc0, 0xc0, 0xc0);
  const QColor grey(0x8a, 0x8f, 0x98);
  const QColor white(0xff, 0xff, 0xff);
  // The old cards leave at once but are deleted only later (a card's own button may be
  // what redraws): their hand ids go first, so the hand never finds two of one id.
  for (int i = 0; i < cardsLayout->count(); ++i) DropHandIds(cardsLayout->itemAt(i)->widget());
  SheetRows::WipeLayout(cardsLayout);

  const LocalModelRecord::Inputs& inputs = setup->inputs;
  const LocalModelRecord::Report& report = inputs.report;
  const bool answered = inputs.asked == LocalModelRecord::Asked::Answered;
  const LocalModelRecord::View panel = LocalModelRecord::Step(inputs, QString());

  QString general = panel.says;
  // With an answer in and Ollama installed, the sentence is the second entry of report.says. A
  // report with one entry or none leaves it empty, which hides the label below.
  if (answered && panel.state != QLatin1String("Ollama not installed"))
    general = report.says.size() > 1 ? report.says[1] : QString();
  saysLabel->setText(LocalModelRecord::StepsOnLines(WindowWords(general)));
  saysLabel->setVisible(!general.isEmpty());
  Ink(saysLabel, answered && report.ollamaAnswering ? light : grey);
  said << QStringLiteral("local\tollama\t%1").arg(WindowWords(general));

  Buttons(nullptr, checkAgainButton, nullptr, panel);
  const bool install = panel.state == QLatin1String("Ollama not installed");
  installOllamaButton->setVisible(install);
  if (install) said << QStringLiteral("local\tInstall Ollama\table");
  // isVisibleTo asks whether the button itself is hidden, so the line is right even while the page
  // is not on screen.
  if (checkAgainButton->isVisibleTo(this))
    said << QStringLiteral("local\tCheck Again\t%1")
                .arg(checkAgainButton->isEnabled() ? QStringLiteral("able") : QStringLiteral("greyed"));
  // The old cards are gone by now, so until an answer comes the panel has no cards at all.
  if (!answered) return;

  for (const LocalModelRecord::Rung& rung : report.rungs) {
    const QString tier = rung.tier;
    const LocalModelRecord::View view = LocalModelRecord::Step(inputs, tier);

    // Made in its place: a card moved there from elsewhere in the panel would be styled
    // twice.
    auto* card = new QFrame(cardsLayout->parentWidget());
    const QString name = QStringLiteral("LocalRungCard_%1").arg(tier);
    card->setObjectName(name);
    // QLabel is a QFrame too: without the object name in the selector, each label in the card
    // would get the border and background as well.
    card->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 4px; }")
                            .arg(name, QStringLiteral("#242424"), QStringLiteral("#383838")));
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(10, 8, 10, 8);
    cardLayout->setSpacing(3);

    auto* top = new QHBoxLayout();
    // Both the letter and the model are the engine's words inside rich text.
    auto* title = new QLabel(QStringLiteral("%1  <span style='color:%3'>%2</span>")
                                 .arg(view.letter.toHtmlEscaped(), view.model.toHtmlEscaped(), grey.name()),
                             card);
    title->setTextFormat(Qt::RichText);
    title->setStyleSheet(Style::Ink(white, true));
    top->addWidget(title, 1);
    // A running download takes the place of the fit: a rung in state "pulling" reads "Downloading"
    // whatever view.fit holds.
    const QString status = view.state == QLatin1String("pulling") ? QStringLiteral("Downloading") : view.fit;
    auto* statusLabel = new QLabel(status, card);
    statusLabel->setTextFormat(Qt::PlainText);
    statusLabel->setStyleSheet(Style::Ink(status == QLatin1String("Does not fit") ? grey : light, false));
    top->addWidget(statusLabel);
    cardLayout->addLayout(top);
    said << QStringLiteral("local\tcard\t%1\t%2\t%3").arg(tier, view.model, status);

    if (!view.says.isEmpty()) {
      QLabel* says = Wrapped(card, view.state == QLatin1String("done") ? light : grey);
      says->setText(WindowWords(view.says));
      cardLayout->addWidget(says);
      said << QStringLiteral("local\tcard says\t%1\t%2").arg(tier, says->text());
    }
    if (view.showsProgress) {
      QProgressBar* bar = Bar(card);
      bar->setValue(view.permille);
      cardLayout->addWidget(bar);
      QLabel* progress = Wrapped(card, light);
      progress->setText(view.progress);
      cardLayout->addWidget(progress);
      said << QStringLiteral("local\tcard progress\t%1\t%2").arg(tier, view.progress);
    }

    auto* line = new QHBoxLayout();
    auto* setUp = new QPushButton(QStringLiteral("Set Up %1").arg(view.letter), card);
    HandId(setUp, QStringLiteral("%1.%2.set-up").arg(prefix, tier));
    // The tier is captured by value, since the click comes long after the loop's rung is out of
    // reach.
    connect(setUp, &QPushButton::clicked, this, [this, tier] { Press(tier); });
    line->addWidget(setUp);
    auto* stop = new QPushButton(QStringLiteral("Stop"), card);
    HandId(stop, QStringLiteral("%1.%2.stop").arg(prefix, tier));
    connect(stop, &QPushButton::clicked, this, &LocalModelStep::Stop);
    line->addWidget(stop);
    line->addStretch(1);
    cardLayout->addLayout(line);
    // This must come before the two lines below, which read the visibility and enabled state it
    // sets.
    Buttons(setUp, nullptr, stop, view);
    if (setUp->isVisibleTo(card)) said << ButtonLine(setUp);
    // Stop takes no tier, so the line names the card the button stands on.
    if (stop->isVisibleTo(card)) said << QStringLiteral("local\tStop\t%1").arg(tier);

    cardsLayout->addWidget(card);
  }
}
