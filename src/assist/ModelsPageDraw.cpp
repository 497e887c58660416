// The models page drawn from its four answers: the summary, one card per provider, the
// job routes, and the lines by which the page describes itself to the model's hand.

#include "assist/LocalModelStep.h"
#include "assist/ModelsPage.h"
#include "assist/RouteExplainTable.h"
#include "common/HandId.h"
#include "common/Style.h"
#include "common/ModelHand.h"
#include "sheets/SheetRows.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kModelsDrawGrey(0x8a, 0x8f, 0x98);
const QColor kModelsDrawValue(0xc0, 0xc0, 0xc0);
const QColor kModelsDrawTitle(0xff, 0xff, 0xff);

// Multi-argument arg fills all three places in one pass, so a "%" in the button's own text is left
// alone. The tooltip is said only for a greyed button, where it serves as the reason: a disabled
// "Assign" with the tooltip "Pick a job" gives "Assign is greyed: Pick a job".
QString ModelsButtonLine(const QPushButton* button) {
  return QStringLiteral("%1 is %2%3")
      .arg(button->text(), button->isEnabled() ? QStringLiteral("able to act") : QStringLiteral("greyed"),
           button->isEnabled() ? QString() : QStringLiteral(": %1").arg(button->toolTip()));
}

}  // namespace

// Besides building the widget, this appends the card's rows to lines, so it must run once per
// provider and in screen order, after Draw has cleared lines.
QWidget* ModelsPage::Card(const Provider& provider, const PriceIndex& index) {
  auto* card = new QFrame(cardsHost);
  card->setObjectName(QStringLiteral("ModelCard_%1").arg(provider.id));
  card->setFrameShape(QFrame::StyledPanel);
  // The rule names this one frame because QLabel is a QFrame too: a bare QFrame selector would put
  // the border on every label inside the card.
  card->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 4px; }")
                          .arg(card->objectName(), QStringLiteral("#242424"), QStringLiteral("#383838")));
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(10, 8, 10, 8);
  layout->setSpacing(2);

  auto* titleRow = new QHBoxLayout;
  auto* title = new QLabel(TitleHtml(provider), card);
  title->setTextFormat(Qt::RichText);
  title->setStyleSheet(Style::Ink(kModelsDrawTitle, true));
  titleRow->addWidget(title, 1);
  auto* remove = new QPushButton(QStringLiteral("Remove"), card);
  HandId(remove, QStringLiteral("models.remove.%1").arg(ModelHand::Slug(provider.id)));
  // The click comes long after this call has returned, so the handler holds its own copy of the id
  // and not the provider reference.
  const QString id = provider.id;
  connect(remove, &QPushButton::clicked, this, [this, id] {
    QString why;
    Pressed(PressRemove(id, why), why);
  });
  titleRow->addWidget(remove);
  layout->addLayout(titleRow);

  // The label parses HTML, so the value is escaped: a value such as "a<b" would otherwise be taken
  // for the start of a tag. The line kept below for the hand is plain text and takes the value
  // unescaped.
  for (const CardRow& row : CardRows(provider, pins, index, plans)) {
    auto* label = new QLabel(QStringLiteral("<span style='color:%1'>%2</span>&nbsp;&nbsp;%3")
                                 .arg(QLatin1String(kGrey), row.name, row.value.toHtmlEscaped()),
                             card);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setStyleSheet(Style::Ink(QColor(row.ink), false));
    layout->addWidget(label);
    lines << QStringLiteral("  %1\t%2").arg(row.name, row.value);
  }
  return card;
}

void ModelsPage::Draw() {
  lines.clear();
  SheetRows::WipeLayout(cardsLayout);
  // With answers still out, the old cards are already gone and lines stays empty. The loading text
  // goes to the summary alone; WhatItSays tells this state by "settled: no".
  if (remaining > 0) {
    summary->setText(QStringLiteral("Loading: %1 of 4 remaining").arg(remaining));
    NoteControls();
    return;
  }
  const QString said = SummaryText(providers, catalogPresent, catalogAge, plans, providersError);
  summary->setText(said);
  lines << said;
  // An empty list counts as "no providers" only when the providers answer brought no error;
  // otherwise the summary, which is given the error, speaks for it.
  if (providersError.isEmpty() && providers.isEmpty()) {
    auto* none = new QLabel(QStringLiteral("No providers. Set up a local model above or add a provider below."), cardsHost);
    none->setStyleSheet(Style::Ink(kModelsDrawGrey, false));
    cardsLayout->addWidget(none);
    lines << none->text();
  }
  // The prices are indexed once per draw: a card looks each of its models up in it.
  const PriceIndex index = IndexPrices(prices);
  for (const Provider& provider : providers) cardsLayout->addWidget(Card(provider, index));

  const QStringList jobs = JobLines(pins, routesError);
  auto* jobsLabel = new QLabel(jobs.join(u'\n'), cardsHost);
  jobsLabel->setTextFormat(Qt::PlainText);
  jobsLabel->setWordWrap(true);
  jobsLabel->setStyleSheet(Style::Ink(kModelsDrawValue, false));
  HandId(jobsLabel, QStringLiteral("models.jobs"));
  cardsLayout->addWidget(jobsLabel);
  lines << jobs;

  // These two errors go only into lines; no label is made for them here.
  if (!pricesError.isEmpty()) lines << QStringLiteral("Prices unavailable: %1").arg(pricesError);
  if (!plansError.isEmpty()) lines << QStringLiteral("Plans unavailable: %1").arg(plansError);
  NoteControls();
}

// Mixes two sources: lines is what the last Draw left, while the labels and buttons are read as
// they are now.
QString ModelsPage::WhatItSays() const {
  QStringList says;
  says << QStringLiteral("settled: %1").arg(remaining == 0 && !busy ? QStringLiteral("yes") : QStringLiteral("no"));
  says << localStep->said;
  says << lines;
  says << QStringLiteral("result: %1").arg(resultLabel->text());
  says << QStringLiteral("explain: %1").arg(explainLine->text());
  // isHidden is true only when the table itself was hidden, so its lines are still said while the
  // page around it is off screen.
  if (!explainTable->isHidden()) {
    for (const QString& line : explainTable->said) says << QStringLiteral("  %1").arg(line);
  }
  for (const QPushButton* button : {addButton, assignButton, unassignButton, explainButton})
    says << ModelsButtonLine(button);
  return says.join(u'\n');
}
