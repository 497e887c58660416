/*
 * Builds the local model panel in one of three shapes and keeps it in step with LocalModelSetup.
 * The constructor makes only the widgets its shape needs, connects Changed to Redraw and draws
 * once. Redraw hands the Cards shape to DrawCards; for the others it turns setup->inputs into a
 * View, which DrawStep writes into the labels, bar and buttons. Along the way said collects the
 * shown state as tab-separated lines. Clicks go to the setup object, and its signals bring the
 * panel up to date, while refusals are written to the info label.
 */
#include "assist/LocalModelStep.h"

#include "assist/LocalModelSetup.h"
#include "common/EngineWords.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "common/Sentences.h"
#include "common/Style.h"
#include "sheets/SheetRows.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QColor kLocalStepLight(0xc0, 0xc0, 0xc0);
const QColor kLocalStepGrey(0x8a, 0x8f, 0x98);
const QColor kLocalStepTitle(0xc8, 0xc8, 0xc8);

// The states whose main sentence says something is missing or went wrong.
bool LocalStepGreyState(const QString& state) {
  // Compared letter for letter with view.state. A state reworded where the View is made must be
  // reworded here too, or its sentence turns from grey to light.
  static const QStringList grey{QStringLiteral("Ollama not installed"), QStringLiteral("Ollama not running"),
                                QStringLiteral("disk"),                 QStringLiteral("refused"),
                                QStringLiteral("broke off"),            QStringLiteral("unanswered"),
                                QStringLiteral("partial")};
  return grey.contains(state);
}

}  // namespace

// setup and info may both be null: without setup the panel is built but stays undrawn, and without
// info a refusal is not shown.
LocalModelStep::LocalModelStep(LocalModelSetup* setup, Shape shape, const QString& prefix, QLabel* info,
                               QWidget* parent)
    : QWidget(parent), setup(setup), shape(shape), prefix(prefix), info(info) {
  setObjectName(QStringLiteral("LocalModel_%1").arg(prefix));
  HandId(this, prefix);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);

  if (shape == Shape::Facts) {
    const char* names[] = {"machine", "free disk", "Ollama", "model size"};
    // Holds the addresses of the label members, so the loop fills the members themselves. Names
    // and addresses are paired by index: a new row needs an entry in both lists, at the same
    // place, and a higher loop bound.
    QLabel** values[] = {&machineValue, &freeDiskValue, &ollamaValue, &modelSizeValue};
    for (int i = 0; i < 4; ++i) {
      auto* row = new QWidget(this);
      auto* rowLayout = new QHBoxLayout(row);
      rowLayout->setContentsMargins(0, 0, 0, 0);
      rowLayout->setSpacing(0);
      rowLayout->addWidget(SheetRows::NameCell(row, QString::fromUtf8(names[i]), false, 160));
      *values[i] = Wrapped(row, kLocalStepLight);
      // Level with its name, which stands at the top of the row.
      (*values[i])->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      rowLayout->addWidget(*values[i], 1);
      layout->addWidget(row);
    }
  } else if (shape == Shape::Strip) {
    auto* title = new QLabel(QStringLiteral("Local Model"), this);
    title->setStyleSheet(Style::Ink(kLocalStepTitle, true));
    layout->addWidget(title);
  }

  saysLabel = Wrapped(this, kLocalStepLight);
  layout->addWidget(saysLabel);
  // Only the other two shapes get the note, the bar and the progress line. DrawStep writes to
  // these without checking, so it must not run for Cards; Redraw returns before reaching it.
  if (shape == Shape::Cards) {
    auto* cards = new QWidget(this);
    cardsLayout = new QVBoxLayout(cards);
    cardsLayout->setContentsMargins(0, 0, 0, 0);
    cardsLayout->setSpacing(6);
    layout->addWidget(cards);
  } else {
    noteLabel = Wrapped(this, kLocalStepGrey);
    layout->addWidget(noteLabel);
    progressBar = Bar(this);
    layout->addWidget(progressBar);
    progressLabel = Wrapped(this, kLocalStepLight);
    layout->addWidget(progressLabel);
  }

  auto* buttonRow = new QWidget(this);
  auto* buttons = new QHBoxLayout(buttonRow);
  buttons->setContentsMargins(0, 2, 0, 0);
  buttons->setSpacing(6);
  if (shape != Shape::Cards) {
    setUpButton = new QPushButton(QStringLiteral("Set Up"), buttonRow);
    setUpButton->setMinimumWidth(120);
    HandId(setUpButton, prefix + QStringLiteral(".set-up"));
    // sizeToSetUp is read at the click, not now, so the button sets up the size chosen by the
    // latest Redraw.
    connect(setUpButton, &QPushButton::clicked, this, [this] { Press(sizeToSetUp); });
    buttons->addWidget(setUpButton);
    stopButton = new QPushButton(QStringLiteral("Stop"), buttonRow);
    HandId(stopButton, prefix + QStringLiteral(".stop"));
    connect(stopButton, &QPushButton::clicked, this, &LocalModelStep::Stop);
    buttons->addWidget(stopButton);
  }
  installOllamaButton = new QPushButton(QStringLiteral("Install Ollama"), buttonRow);
  // Stays hidden until DrawStep finds the state "Ollama not installed".
  installOllamaButton->hide();
  HandId(installOllamaButton, prefix + QStringLiteral(".install-ollama"));
  installOllamaButton->setProperty("opens", LocalModelRecord::OllamaDownloadPage());
  installOllamaButton->setToolTip(
      QStringLiteral("Opens %1 in your browser.").arg(LocalModelRecord::OllamaDownloadPage()));
  connect(installOllamaButton, &QPushButton::clicked, this,
          [] { QDesktopServices::openUrl(QUrl(LocalModelRecord::OllamaDownloadPage())); });
  // First in the row, as it is the first step the panel names.
  buttons->insertWidget(0, installOllamaButton);
  checkAgainButton = new QPushButton(QStringLiteral("Check Again"), buttonRow);
  HandId(checkAgainButton, prefix + QStringLiteral(".check-again"));
  connect(checkAgainButton, &QPushButton::clicked, this, [this] {
    // The constructor's parameter hides the member of the same name, so the member is reached
    // through this, which is all the lambda captures.
    if (this->setup) this->setup->Again();
  });
  buttons->addWidget(checkAgainButton);
  buttons->addStretch(1);
  layout->addWidget(buttonRow);

  if (setup) connect(setup, &LocalModelSetup::Changed, this, &LocalModelStep::Redraw);
  // Changed tells only of later changes, so this first draw shows what inputs already hold.
  Redraw();
}

LocalModelStep::~LocalModelStep() = default;

QLabel* LocalModelStep::Wrapped(QWidget* parent, const QColor& ink) {
  auto* label = new QLabel(parent);
  // The engine's words, shown as they are written.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setStyleSheet(Style::Ink(ink, false));
  return label;
}

void LocalModelStep::Ink(QLabel* label, const QColor& ink) {
  const QString sheet = Style::Ink(ink, false);
  // Setting a style sheet makes Qt restyle the label even when the text is the same, and redraws
  // come with every progress line, so an unchanged one is skipped.
  if (label->styleSheet() != sheet) label->setStyleSheet(sheet);
}

QProgressBar* LocalModelStep::Bar(QWidget* parent) {
  auto* bar = new QProgressBar(parent);
  // Counted in thousandths, so view.permille goes in as it is: 425 fills 42.5% of the bar.
  bar->setRange(0, 1000);
  bar->setTextVisible(false);
  bar->setFixedHeight(8);
  bar->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: 1px solid %2; border-radius: 2px; }"
                                    "QProgressBar::chunk { background: %3; }")
                         .arg(QStringLiteral("#0f0f0f"), QStringLiteral("#383838"), QStringLiteral("#0070e0")));
  return bar;
}

// Enables the button, or greys it and gives the reason as tooltip and as the "handWhy" property.
// Enabling clears both, as an invalid QVariant removes a dynamic property, so a tooltip meant for
// an enabled button has to be set after this call.
void LocalModelStep::Note(QPushButton* button, bool able, const QString& why) {
  button->setEnabled(able);
  const QString reason = able ? QString() : WindowWords(why);
  button->setToolTip(reason);
  button->setProperty("handWhy", reason.isEmpty() ? QVariant() : QVariant(reason));
}

// The reason is read back from the tooltip, so a greyed button must have gone through Note first.
QString LocalModelStep::ButtonLine(const QPushButton* button) {
  if (button->isEnabled()) return QStringLiteral("local\t%1\table").arg(button->text());
  return QStringLiteral("local\t%1\tgreyed\t%2").arg(button->text(), button->toolTip());
}

void LocalModelStep::Redraw() {
  // Cleared before the check, so a panel without a setup object reports nothing instead of old
  // lines.
  said.clear();
  if (!setup) return;
  if (shape == Shape::Cards) {
    DrawCards();
    return;
  }
  const LocalModelRecord::View view = LocalModelRecord::Step(setup->inputs, QString());
  // Kept for the Set Up button, whose click comes after this view is gone.
  sizeToSetUp = view.tier;
  DrawStep(view);
}

void LocalModelStep::DrawStep(const LocalModelRecord::View& view) {
  if (!setup) return;
  const LocalModelRecord::Inputs& inputs = setup->inputs;
  const LocalModelRecord::Report& report = inputs.report;
  // The report may still hold an earlier answer after a failed ask, so the facts below are shown
  // only while this is true and read "-" otherwise.
  const bool answered = inputs.asked == LocalModelRecord::Asked::Answered;

  if (shape == Shape::Facts) {
    QString machine = QStringLiteral("-");
    if (answered) {
      const QString kind = report.appleSilicon ? QStringLiteral("Apple silicon")
                                               : QStringLiteral("%1 %2").arg(report.platform, report.arch);
      // With a divisor of 1073741824, 17179869184 bytes read "16.0 GB".
      const QString memory =
          QStringLiteral("%1 GB").arg(Figures::Places(report.memoryBytes / 1073741824.0, 1, Figures::Zeros::Keep));
      machine = QStringLiteral("%1  %2 %3").arg(kind, memory, report.memoryKind);
    }
    machineValue->setText(machine);
    // The free disk in the words and figure of the installation window's Disk row: both
    // measure the volume holding the Kesk folder, where the models are kept too.
    freeDiskValue->setText(answered && report.freeDiskBytes >= 0
                               ? QStringLiteral("%1 GB free").arg(SheetRows::Trimmed(report.freeDiskBytes / 1073741824.0, 1))
                               : QStringLiteral("-"));
    freeDiskValue->setToolTip(QStringLiteral("Free space on the volume holding the Kesk folder."));
    QString ollama = QStringLiteral("-");
    // An answering Ollama shows its version, or "running" if it sent none, and its endpoint. If it
    // does not answer, a known path tells "Installed, not open" from "Not installed".
    if (answered && report.ollamaAnswering)
      ollama = QStringLiteral("%1  %2").arg(
          report.ollamaVersion.isEmpty() ? QStringLiteral("running") : report.ollamaVersion, report.ollamaEndpoint);
    else if (answered)
      ollama = report.ollamaPath.isEmpty() ? QStringLiteral("Not installed") : QStringLiteral("Installed, not open");
    ollamaValue->setText(ollama);
    Ink(ollamaValue, answered && !report.ollamaAnswering ? kLocalStepGrey : kLocalStepLight);
    // The letter alone means nothing to a newcomer: the row also says what Set Up of that
    // letter downloads, in the words of the step that names the button.
    const std::optional<LocalModelRecord::Rung> rung =
        view.tier.isEmpty() ? std::nullopt : report.RungOf(view.tier);
    // A size of 0 is also what a missing diskBytes reads as, so no figure is given then.
    const QString download =
        rung && rung->diskBytes > 0
            ? QStringLiteral("  about %1 GB download")
                  .arg(Figures::Places(rung->diskBytes / 1073741824.0, 1, Figures::Zeros::Keep))
            : QString();
    modelSizeValue->setText(
        view.tier.isEmpty()
            ? QStringLiteral("-")
            : QStringLiteral("%1  %2%3%4").arg(view.letter, view.model, download,
                                               view.fit.isEmpty() ? QString() : QStringLiteral("  ") + view.fit));
    // The lines are read back from the labels after they are set, so they match what the panel
    // shows.
    said << QStringLiteral("local\tmachine\t%1").arg(machineValue->text())
         << QStringLiteral("local\tfree disk\t%1").arg(freeDiskValue->text())
         << QStringLiteral("local\tOllama\t%1").arg(ollamaValue->text())
         << QStringLiteral("local\tmodel size\t%1").arg(modelSizeValue->text());
  }

  said << QStringLiteral("local\tstate\t%1").arg(view.state);
  const QString says = WindowWords(view.says);
  // Only the label gets the text through StepsOnLines; the line in said carries the words without
  // it.
  saysLabel->setText(LocalModelRecord::StepsOnLines(says));
  saysLabel->setVisible(!view.says.isEmpty());
  Ink(saysLabel, LocalStepGreyState(view.state) ? kLocalStepGrey : kLocalStepLight);
  if (!view.says.isEmpty()) said << QStringLiteral("local\tsays\t%1").arg(says);

  noteLabel->setText(WindowWords(view.note));
  // The strip is one line of state; the size's own sentence is for the first run.
  const bool noteShown = shape == Shape::Facts && !view.note.isEmpty();
  noteLabel->setVisible(noteShown);
  if (noteShown) said << QStringLiteral("local\tsize says\t%1").arg(noteLabel->text());

  progressBar->setVisible(view.showsProgress);
  progressLabel->setVisible(view.showsProgress);
  if (view.showsProgress) {
    // Touched only while progress is shown. Otherwise bar and text keep their last values, hidden.
    progressBar->setValue(view.permille);
    progressLabel->setText(view.progress);
    said << QStringLiteral("local\tprogress\t%1").arg(view.progress);
  }

  // Must run before the installation case below, which overrides the visibility, text and tooltip
  // set here.
  Buttons(setUpButton, checkAgainButton, stopButton, view);
  const bool install = view.state == QLatin1String("Ollama not installed");
  installOllamaButton->setVisible(install);
  // The first steps end in pressing Set Up: the button stands there, greyed until Ollama
  // answers, so the step names a button the person can see.
  if (install && setUpButton) {
    setUpButton->setVisible(true);
    setUpButton->setText(view.letter.isEmpty() ? QStringLiteral("Set Up")
                                               : QStringLiteral("Set Up %1").arg(view.letter));
    // The second of the report's sentences serves as the reason for greying the button. A shorter
    // list, or an empty sentence, falls back to fixed words.
    const QString ollamaSays = report.says.size() >= 2 ? report.says[1] : QString();
    Note(setUpButton, false,
         ollamaSays.isEmpty() ? QStringLiteral("Install Ollama first, then press Check Again.") : ollamaSays);
  }
  // Comes after Buttons, as Note empties the tooltip of an enabled button. A greyed Check Again
  // keeps the reason it was given there.
  if (install && checkAgainButton->isEnabled())
    checkAgainButton->setToolTip(
        QStringLiteral("Looks again for Ollama on this computer, after it is installed and opened once."));
  for (QPushButton* button : {installOllamaButton, setUpButton, stopButton, checkAgainButton})
    if (button->isVisibleTo(this)) said << ButtonLine(button);
}

// Brings whichever buttons are passed into line with the view; a null one is skipped, so a caller
// may have fewer than three. Whether a download runs is read from setup, not from the view.
void LocalModelStep::Buttons(QPushButton* setUp, QPushButton* checkAgain, QPushButton* stop,
                             const LocalModelRecord::View& view) {
  const bool downloading = setup && setup->inputs.pulling;
  if (setUp) {
    // The prefix test also takes in a label with the size's letter, such as "Set Up M".
    const bool shown = view.button.startsWith(QLatin1String("Set Up")) || view.button == QLatin1String("Start Afresh");
    setUp->setVisible(shown);
    if (shown) {
      setUp->setText(view.button);
      Note(setUp, view.buttonAble, view.buttonWhy);
    }
  }
  if (checkAgain) {
    // In the Cards shape the button is there whenever no download runs, whatever the view asks
    // for. In the other shapes the view decides, and a running download only greys it.
    checkAgain->setVisible(view.button == QLatin1String("Check Again") || (shape == Shape::Cards && !downloading));
    Note(checkAgain, !downloading, QStringLiteral("A download is running. Stop it before checking again."));
  }
  if (stop) {
    stop->setVisible(view.stoppable);
    // The same flag shows and enables the button, so a visible Stop can be pressed.
    Note(stop, view.stoppable, QStringLiteral("No download is running."));
  }
}

// Starts the download of one size. On success nothing is written to info, as the Changed sent by
// FeedStart has already redrawn the panel.
void LocalModelStep::Press(const QString& tier) {
  if (!setup) return;
  // sizeToSetUp is empty when the view names no size, so there is nothing to hand to SetUp.
  if (tier.isEmpty()) {
    if (info) info->setText(QStringLiteral("No local model is available to set up on this machine."));
    return;
  }
  QString why;
  if (!setup->SetUp(tier, why) && info) info->setText(Sentences::StandingAlone(why));
}

void LocalModelStep::Stop() {
  if (!setup) return;
  QString why;
  // A successful stop shows nothing at once: the panel changes when the process has ended and
  // FeedEnd sends Changed.
  if (!setup->Stop(why) && info) info->setText(Sentences::StandingAlone(why));
}
