// The local models section of the AI models page: the model sizes Ollama can run on
// this computer, with setting one up, removing it, making it the one Assist uses, and
// following or cancelling a running download.

#include "assist/AiModelsPage.h"

#include "assist/LocalModelSetup.h"
#include "common/Figures.h"
#include "common/Explain.h"
#include "common/HandId.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Row texts are shown as they come, so the format is fixed to plain text: with Qt's automatic
// detection, a string that looks like markup would be drawn as rich text. An empty style sets no
// style sheet.
QLabel* AiTierLabel(const QString& text, QWidget* parent, const QString& style) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  if (!style.isEmpty()) label->setStyleSheet(style);
  return label;
}

// Greys a control with its reason, or lets it act with no reason at all.
void AiTierRefuse(QWidget* control, const QString& refusal, const QString& ableTip) {
  // An empty refusal means the control can act. DrawTiers works out each button's reason first and
  // passes it here, so the enabled state and the words that explain it come from one string and
  // cannot disagree.
  control->setEnabled(refusal.isEmpty());
  control->setToolTip(refusal.isEmpty() ? ableTip : refusal);
  // Giving a dynamic property an invalid QVariant removes it in Qt, so a control that can act
  // carries no handWhy at all, rather than an empty one.
  control->setProperty("handWhy", refusal.isEmpty() ? QVariant() : QVariant(refusal));
}

// A size that does not fit gets the same refusal its buttons use. Any other reason is turned into
// a sentence: a why of "needs 8 GB" becomes "Needs 8 GB." An empty result tells DrawTiers to set
// no tooltip.
QString AiTierFitTip(const AiTierRow& row) {
  if (row.verdict == QLatin1String("does not fit")) return FitRefusal(row);
  if (row.why.isEmpty()) return QString();
  return row.why.left(1).toUpper() + row.why.mid(1) + QLatin1Char('.');
}

// The source is matched as exact text; a value not named here reads as Unknown in the install
// dialog instead of showing raw.
QString AiTierSourceWords(const QString& source) {
  if (source == QLatin1String("registry")) return QStringLiteral("Ollama registry");
  if (source == QLatin1String("hosted")) return QStringLiteral("Kesk download");
  if (source == QLatin1String("not hosted yet")) return QStringLiteral("Not published yet");
  return QStringLiteral("Unknown");
}

}  // namespace

// Builds the section anew from tiers and the shared download state. The two maps are emptied
// together with the layout because they point at widgets of the former draw, and PullMoved must
// find only the bars of this one.
void AiModelsPage::DrawTiers() {
  Clear(tiersLayout);
  tierBars.clear();
  tierTexts.clear();
  const QString grey = QStringLiteral("color: %1;").arg(Grey());
  const QString greyHeader = QStringLiteral("color: %1; font-weight: 600;").arg(Grey());
  tiersLayout->addWidget(Heading(QStringLiteral("LOCAL MODELS"), this));
  QLabel* machineLine = AiTierLabel(
      tiers.isEmpty() ? QStringLiteral("No model sizes were read. Press Refresh to read them again.")
                      : QStringLiteral("Run on this computer; nothing leaves it. %1.").arg(machine),
      this, grey);
  HandId(machineLine, QStringLiteral("ai-models.tiers.machine"));
  tiersLayout->addWidget(machineLine);

  auto* ollamaRow = new QWidget(this);
  auto* ollamaLayout = new QHBoxLayout(ollamaRow);
  ollamaLayout->setContentsMargins(0, 4, 0, 0);
  installOllama = new QPushButton(QStringLiteral("Install Ollama"), ollamaRow);
  HandId(installOllama, QStringLiteral("ai-models.install-ollama"));
  installOllama->setProperty("opens", LocalModelRecord::OllamaDownloadPage());
  installOllama->setToolTip(QStringLiteral("Opens %1 in your browser.").arg(LocalModelRecord::OllamaDownloadPage()));
  connect(installOllama, &QPushButton::clicked, this, [] { QDesktopServices::openUrl(QUrl(LocalModelRecord::OllamaDownloadPage())); });
  ollamaLayout->addWidget(installOllama, 0, Qt::AlignTop);
  ollamaLabel = AiTierLabel(QString(), ollamaRow, QString());
  HandId(ollamaLabel, QStringLiteral("ai-models.ollama"));
  ollamaLayout->addWidget(ollamaLabel, 1);
  tiersLayout->addWidget(ollamaRow);
  // Called once both Ollama widgets of this draw exist, and before the return below, so the Ollama
  // row is there even when no sizes were read.
  NoteOllama();
  if (tiers.isEmpty()) return;

  // This is a reference to the shared setup object's state, read while the table is built. The
  // click handlers below do not capture it; those that need the state ask the instance again.
  const LocalModelRecord::Inputs& inputs = LocalModelSetup::Instance()->inputs;
  auto* table = new QWidget(this);
  auto* grid = new QGridLayout(table);
  grid->setContentsMargins(0, 4, 0, 0);
  grid->setHorizontalSpacing(14);
  grid->setColumnStretch(1, 1);
  grid->addWidget(AiTierLabel(QStringLiteral("Size"), table, greyHeader), 0, 0, Qt::AlignLeft | Qt::AlignTop);
  grid->addWidget(AiTierLabel(QStringLiteral("Model"), table, greyHeader), 0, 1, Qt::AlignLeft | Qt::AlignTop);

  bool anyStandIn = false;
  // Each size takes four grid rows: r for its details and buttons, r + 1 for the progress bar, r +
  // 2 for Cancel and r + 3 for the outcome. Row 0 is the header, so the first size has rows 1 to 4
  // and the second 5 to 8. Hidden widgets take up no height.
  int r = 1;
  for (const AiTierRow& row : tiers) {
    anyStandIn = anyStandIn || row.standIn;
    // Two names are made from one tier: base prefixes the widget ids, while key is the tier's
    // place in said. A tier "small" gives "ai-models.tiers.small" and "tier-small". AskInstall,
    // AskRemove and PullMoved build the same key themselves, so its form must change in all of
    // them together.
    const QString base = QStringLiteral("ai-models.tiers.%1").arg(row.tier);
    const QString key = QStringLiteral("tier-%1").arg(row.tier);

    QLabel* name = AiTierLabel(row.chosen ? QStringLiteral("%1\nUsed for Assist").arg(row.name) : row.name, table,
                               QStringLiteral("font-weight: 600;"));
    HandId(name, base + QStringLiteral(".tier"));
    grid->addWidget(name, r, 0, Qt::AlignLeft | Qt::AlignTop);

    auto* details = new QWidget(table);
    auto* detailsLayout = new QVBoxLayout(details);
    detailsLayout->setContentsMargins(0, 0, 0, 0);
    detailsLayout->setSpacing(0);
    QLabel* model = AiTierLabel(row.model, details, QString());
    HandId(model, base + QStringLiteral(".model"));
    detailsLayout->addWidget(model);
    // A size or memory figure of zero or less counts as not known and reads as Unknown, not as 0
    // GB.
    QLabel* fit = AiTierLabel(QStringLiteral("%1 download, %2 memory. %3.")
                                  .arg(row.sizeBytes > 0 ? AiTierGb(row.sizeBytes) : QStringLiteral("Unknown"),
                                       row.memoryBytes > 0 ? AiTierGb(row.memoryBytes) : QStringLiteral("Unknown"),
                                       AiTierFitWords(row.verdict)),
                              details, grey);
    HandId(fit, base + QStringLiteral(".fit"));
    const QString fitTip = AiTierFitTip(row);
    if (!fitTip.isEmpty()) fit->setToolTip(PlainTip(fitTip));
    detailsLayout->addWidget(fit);
    if (!row.scoreSays.isEmpty()) {
      QLabel* score = AiTierLabel(QStringLiteral("Score: %1").arg(row.scoreSays), details, grey);
      HandId(score, base + QStringLiteral(".score"));
      detailsLayout->addWidget(score);
    }
    // Filling its cell, so that the wrapped fit line gets the height its width needs;
    // the stretch keeps the lines at the top.
    detailsLayout->addStretch(1);
    grid->addWidget(details, r, 1);

    auto* actions = new QWidget(table);
    auto* actionsLayout = new QHBoxLayout(actions);
    actionsLayout->setContentsMargins(0, 0, 0, 0);
    auto* install = new QPushButton(QStringLiteral("Set Up %1...").arg(row.name), actions);
    HandId(install, base + QStringLiteral(".install"));
    // The first reason that holds is the one shown, so the order matters: a size that does not fit
    // still says a download is running while one is. Fit is looked at last, and just for registry
    // sizes. A refusal left empty enables the button.
    QString installRefusal;
    if (row.installed)
      installRefusal = QStringLiteral("Already downloaded.");
    else if (inputs.pulling)
      installRefusal = QStringLiteral("A download is running. Wait for it or cancel it.");
    else if (!ollamaAnswering)
      installRefusal = QStringLiteral("Ollama is not running. Install or open Ollama first.");
    else if (row.source == QLatin1String("registry"))
      installRefusal = row.verdict == QLatin1String("does not fit") ? FitRefusal(row) : QString();
    else
      installRefusal = QStringLiteral("No download is published for this size yet.");
    AiTierRefuse(install, installRefusal,
                 QStringLiteral("Download %1 (%2) after you confirm.").arg(row.model, AiTierGb(row.sizeBytes)));
    // Set Up and Remove share one cell, and installed decides which of the two is seen.
    install->setVisible(!row.installed);
    // The handler captures its own copy of the row, so a click does not depend on the tiers list
    // still holding the element this loop refers to.
    connect(install, &QPushButton::clicked, this, [this, row] { AskInstall(row); });
    actionsLayout->addWidget(install);

    auto* remove = new QPushButton(QStringLiteral("Remove..."), actions);
    HandId(remove, base + QStringLiteral(".remove"));
    QString removeRefusal;
    if (!ollamaAnswering)
      removeRefusal = QStringLiteral("Ollama is not running. Open Ollama first.");
    else if (inputs.pulling)
      removeRefusal = QStringLiteral("A download is running. Wait for it or cancel it.");
    AiTierRefuse(remove, removeRefusal,
                 QStringLiteral("Deletes this size's model from this computer after you confirm."));
    // This has to come after AiTierRefuse, which enables the button whenever there is no refusal.
    // The size is not on this computer, so the hidden button must not act either.
    if (!row.installed) remove->setEnabled(false);
    remove->setVisible(row.installed);
    connect(remove, &QPushButton::clicked, this, [this, row] { AskRemove(row); });
    actionsLayout->addWidget(remove);
    grid->addWidget(actions, r, 2, Qt::AlignTop);

    auto* use = new QPushButton(QStringLiteral("Use for Assist"), table);
    HandId(use, base + QStringLiteral(".use"));
    // Fit comes before the download check, so a size that cannot run is not met with advice to
    // download it. Neither a running download nor an Ollama that does not answer refuses this
    // button, since it changes a setting.
    QString useRefusal;
    if (row.verdict == QLatin1String("does not fit"))
      useRefusal = FitRefusal(row);
    else if (!row.installed)
      // Assist cannot answer with a model that is not on this computer.
      useRefusal = QStringLiteral("%1 is not downloaded yet. Press Set Up %2... first.").arg(row.model, row.name);
    else if (row.chosen)
      useRefusal = QStringLiteral("Assist already uses this size.");
    AiTierRefuse(use, useRefusal, QStringLiteral("Makes this size the default model for Assist."));
    connect(use, &QPushButton::clicked, this, [this, row, key] {
      RunVerb(key, {QStringLiteral("models"), QStringLiteral("use"), row.tier}, QStringLiteral("Setting"), true,
              QStringLiteral("Assist uses %1.").arg(row.name));
    });
    grid->addWidget(use, r, 3, Qt::AlignTop);

    // A running download is not enough: the tier must match too, or every size would show a bar
    // and a Cancel button.
    const bool downloading = inputs.pulling && inputs.pullTier == row.tier;
    auto* bar = new QProgressBar(table);
    // One step is a tenth of a percent. PullMoved scales its values to the same 1000, so both
    // places must keep the same range.
    bar->setRange(0, 1000);
    bar->setTextVisible(false);
    HandId(bar, base + QStringLiteral(".progress"));
    bar->setVisible(downloading);
    grid->addWidget(bar, r + 1, 1);
    QLabel* barText = AiTierLabel(QString(), table, QString());
    HandId(barText, base + QStringLiteral(".progress-text"));
    barText->setVisible(downloading);
    grid->addWidget(barText, r + 1, 2, 1, 2);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), table);
    HandId(cancel, base + QStringLiteral(".cancel"));
    cancel->setToolTip(QStringLiteral("Stops the download. Set Up resumes it."));
    cancel->setVisible(downloading);
    // A stop that fails leaves its reason in said, which the next draw puts on the outcome line. A
    // stop that works adds nothing here; PullMoved words the end of the download.
    connect(cancel, &QPushButton::clicked, this, [this, key] {
      QString why;
      if (!LocalModelSetup::Instance()->Stop(why)) said.insert(key, why);
    });
    grid->addWidget(cancel, r + 2, 2, Qt::AlignTop);
    // PullMoved looks the widgets up by tier, so that progress can be written into them without
    // drawing the section again.
    tierBars.insert(row.tier, bar);
    tierTexts.insert(row.tier, barText);

    // The last message kept for this tier survives a redraw because it lives in said and not in
    // the label. With no message the line is empty and hidden.
    QLabel* outcome = AiTierLabel(said.value(key), table, QString());
    HandId(outcome, base + QStringLiteral(".said"));
    outcome->setVisible(!outcome->text().isEmpty());
    grid->addWidget(outcome, r + 3, 1, 1, 3);
    r += 4;
  }
  tiersLayout->addWidget(table);
  if (anyStandIn) {
    QLabel* footnote = AiTierLabel(AiTierStandInNote(tiers), this, grey);
    HandId(footnote, QStringLiteral("ai-models.tiers.stand-in"));
    tiersLayout->addWidget(footnote);
  }
  // The bar and its text were made without values, so a download under way is filled in now
  // instead of at its next event. The bar of the tier being pulled is not hidden at this point, so
  // this call does not ask for another draw.
  PullMoved();
}

// Only asks: nothing is downloaded until the dialog is accepted. Closing or cancelling it leaves
// the page as it was.
void AiModelsPage::AskInstall(const AiTierRow& row) {
  const QString base = QStringLiteral("ai-models.tiers.%1.install-dialog").arg(row.tier);
  auto* dialog = new QDialog(this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(QStringLiteral("Set Up %1").arg(row.name));
  HandId(dialog, base);
  auto* layout = new QVBoxLayout(dialog);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Model"), AiTierLabel(row.model, dialog, QString()));
  form->addRow(QStringLiteral("Download size"), AiTierLabel(AiTierGb(row.sizeBytes), dialog, QString()));
  form->addRow(QStringLiteral("Source"), AiTierLabel(AiTierSourceWords(row.source), dialog, QString()));
  form->addRow(QStringLiteral("This computer"), AiTierLabel(AiTierFitWords(row.verdict), dialog, QString()));
  layout->addLayout(form);
  if (row.standIn)
    layout->addWidget(AiTierLabel(QStringLiteral("%1.").arg(QLatin1String(kAiTierStandInWords)), dialog, QString()));
  auto* box = new QDialogButtonBox(dialog);
  QPushButton* cancel = box->addButton(QDialogButtonBox::Cancel);
  HandId(cancel, base + QStringLiteral(".cancel"));
  QPushButton* download = box->addButton(QStringLiteral("Download"), QDialogButtonBox::AcceptRole);
  HandId(download, base + QStringLiteral(".download"));
  connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  layout->addWidget(box);
  // open() returns at once and the answer comes later, when the row passed in may be gone. The
  // handler therefore keeps a copy of the tier.
  const QString tier = row.tier;
  // The draw follows in both cases: after a start it brings up the bar and Cancel, and after a
  // refusal it shows the reason just stored under the tier's key.
  connect(dialog, &QDialog::accepted, this, [this, tier] {
    QString why;
    if (!LocalModelSetup::Instance()->SetUp(tier, why)) said.insert(QStringLiteral("tier-%1").arg(tier), why);
    Draw();
  });
  dialog->setWindowModality(Qt::WindowModal);
  // open() runs no event loop of its own, unlike exec(), so this method ends while the dialog is
  // still up; delete-on-close then frees it.
  dialog->open();
}

// Works like AskInstall, but the accepted dialog runs an engine verb through RunVerb instead of
// starting a download.
void AiModelsPage::AskRemove(const AiTierRow& row) {
  const QString base = QStringLiteral("ai-models.tiers.%1.remove-dialog").arg(row.tier);
  auto* dialog = new QDialog(this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(QStringLiteral("Remove %1").arg(row.name));
  HandId(dialog, base);
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(AiTierLabel(
      QStringLiteral("Remove %1 (%2) from this computer?").arg(row.model, AiTierGb(row.sizeBytes)), dialog, QString()));
  auto* box = new QDialogButtonBox(dialog);
  QPushButton* cancel = box->addButton(QDialogButtonBox::Cancel);
  HandId(cancel, base + QStringLiteral(".cancel"));
  QPushButton* remove = box->addButton(QStringLiteral("Remove"), QDialogButtonBox::AcceptRole);
  HandId(remove, base + QStringLiteral(".remove"));
  connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  layout->addWidget(box);
  const QString tier = row.tier;
  connect(dialog, &QDialog::accepted, this, [this, tier] {
    // The dialog has already asked the question, so the verb goes out with --yes. The key is the
    // one DrawTiers reads, which ties the outcome to this size's line.
    RunVerb(QStringLiteral("tier-%1").arg(tier),
            {QStringLiteral("models"), QStringLiteral("uninstall"), tier, QStringLiteral("--yes")},
            QStringLiteral("Removing"), true, QStringLiteral("Removed."));
  });
  dialog->setWindowModality(Qt::WindowModal);
  dialog->open();
}

// Brings the page in line with the download state: while a download runs it updates that tier's
// bar in place, and once it has ended it records one closing line and asks for a refresh.
// DrawTiers also calls it, so it must bear being called again with nothing changed.
void AiModelsPage::PullMoved() {
  const LocalModelRecord::Inputs& inputs = LocalModelSetup::Instance()->inputs;
  // A tier with no drawn row gives null from both maps, which is why the pointers are tested
  // before use.
  QProgressBar* bar = tierBars.value(inputs.pullTier);
  QLabel* text = tierTexts.value(inputs.pullTier);
  // A new download forgets the end noted for the last one, so that ending in the same words does
  // not match the old note.
  if (inputs.pulling) endNoted.clear();
  if (inputs.pulling && bar && text) {
    // isHidden tells whether the bar itself was hidden. isVisible would also be false while the
    // page is merely out of sight, and would then ask for a draw at every event.
    if (bar->isHidden()) {
      // Drawn while this size was not downloading: the new draw shows its progress.
      Draw();
      // The draw has replaced the widgets that bar and text point to, so they must not be touched
      // after it.
      return;
    }
    const LocalModelRecord::Event& progress = inputs.progress;
    if (inputs.hasProgress && progress.totalBytes > 0) {
      // The range is set again because the branch for an unknown total may have left it at 0 to 0.
      // With 3 GB of 12 GB done the value is 1000 * 3 / 12 = 250, and the clamp holds a count
      // beyond the total at 1000. The test for a total above zero keeps the division sound.
      bar->setRange(0, 1000);
      bar->setValue(int(std::clamp(1000.0 * progress.doneBytes / progress.totalBytes, 0.0, 1000.0)));
      QString words = QStringLiteral("%1 of %2").arg(Figure(progress.doneBytes / 1e9, QStringLiteral("GB"), 3),
                                                     Figure(progress.totalBytes / 1e9, QStringLiteral("GB"), 3));
      if (progress.bytesPerSecond > 0)
        words += QStringLiteral(", %1").arg(Figure(progress.bytesPerSecond / 1e6, QStringLiteral("MB/s"), 3));
      // A negative value means no estimate, and the words are left out. Minutes are rounded but
      // held at 1 or more: 20 seconds gives 0.33, rounds to 0 and reads "1 min left", while 150
      // seconds gives 2.5 and reads "3 min left".
      if (progress.secondsLeft >= 0)
        words += QStringLiteral(", %1 min left").arg(std::max<long long>(1, std::llround(progress.secondsLeft / 60.0)));
      text->setText(words);
    } else {
      // A range of 0 to 0 makes Qt draw a busy bar with no set amount, which suits a download
      // whose total is not known yet.
      bar->setRange(0, 0);
      text->setText(QStringLiteral("Starting download"));
    }
    return;
  }
  if (!inputs.ended || inputs.pullTier.isEmpty()) return;
  QString line;
  // The cases go from the surest to the vaguest: done, then a stop, then the sentence the end
  // event carries, and last brokeOff for an end without any words.
  if (inputs.end.event == QLatin1String("done"))
    line = QStringLiteral("Downloaded and set up.");
  else if (inputs.end.reason == QLatin1String("stopped"))
    line = QStringLiteral("Download canceled. Set Up resumes it.");
  else if (!inputs.end.say.isEmpty())
    line = inputs.end.say;
  else
    line = inputs.brokeOff;
  const QString key = QStringLiteral("tier-%1").arg(inputs.pullTier);
  const QString noted = key + QLatin1Char('\n') + line;
  // An ended download stays in the state, and each draw comes back here through DrawTiers. Without
  // this test every draw would call Refresh again. Tier and line are compared as one string, such
  // as "tier-small", a line break and the sentence, so a new tier or a new outcome still passes.
  if (endNoted == noted || (said.contains(key) && said.value(key) == line)) return;
  endNoted = noted;
  said.insert(key, line);
  // The list has to be read again because the download may have changed what is installed. A
  // refresh already under way is not doubled.
  if (!refreshing) Refresh();
}
