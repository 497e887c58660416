// The Try strip: a first-time person is walked through one finished example. The Try
// sample is opened, built and solved in its copy folder, its answer opened in the
// Strength workspace, and the strip then invites a question to the assistant.

#include "assist/AssistPage.h"
#include "assist/SlmState.h"
#include "common/HandId.h"
#include "common/Samples.h"
#include "assist/TryStrip.h"
#include "viewport/ViewportWidget.h"
#include "window/CentreStack.h"
#include "window/documents/SamplesFamily.h"
#include "window/assistant/TryStripFamily.h"
#include "window/assistant/TryStripContext.h"
#include "window/WindowEvents.h"

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kTryTickMs = 250;
// How long the set-up waits for the sample to be built before it gives up.
constexpr qint64 kTryBuildLimitMs = 180000;

QPushButton* TryStripButton(QWidget* parent, const QString& text, const QString& id) {
  auto* button = new QPushButton(text, parent);
  HandId(button, id);
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  return button;
}

bool TryLocalModelReady(const SlmState* slm) {
  if (!slm) return false;
  for (const SlmProvider& provider : slm->Providers())
    if (provider.tags.contains(QStringLiteral("local")) && !provider.models.isEmpty()) return true;
  return false;
}

// The strip's line as the label draws it: its links in the strip's link colour, light
// enough to read on the strip's dark blue.
QString TryLineShown(const QString& line) {
  QString shown = line;
  shown.replace(QStringLiteral("<a "), QStringLiteral("<a style=\"color: %1;\" ").arg(QColor(0x0e, 0x86, 0xff).name()));
  return shown;
}

}  // namespace

TryStripFamily::TryStripFamily(TryStripContext& window) : window(window) {}

TryStripFamily::~TryStripFamily() = default;

void TryStripFamily::BuildTryStrip(QVBoxLayout* layout) {
  if (tryStrip || !layout) return;
  auto* strip = new QWidget(&window.Host());
  strip->setObjectName(QStringLiteral("TryStrip"));
  HandId(strip, QStringLiteral("try.strip"));
  strip->setAttribute(Qt::WA_StyledBackground, true);
  strip->setStyleSheet(QStringLiteral("#TryStrip { background: %1; border-bottom: 1px solid %2; }")
                           .arg(QColor(0x2a, 0x3a, 0x4f).name(), QColor(0x00, 0x70, 0xe0).name()));
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(10, 4, 8, 4);
  row->setSpacing(8);

  tryLine = new QLabel(strip);
  tryLine->setTextFormat(Qt::RichText);
  tryLine->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  tryLine->setOpenExternalLinks(false);
  // A label's style sheet holds declarations only and the window's style sheet sets the
  // palette: the link colour is given on the link itself (TryLineShown).
  tryLine->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(0xff, 0xff, 0xff).name()));
  HandId(tryLine, QStringLiteral("try.line"));
  row->addWidget(tryLine, 1);
  // Whatever the link names, it leads to where a local model is attached.
  connect(tryLine, &QLabel::linkActivated, this,
          [this](const QString&) { window.OpenSettingsWindow(QStringLiteral("models"), QString()); });

  tryAsk = TryStripButton(strip, QStringLiteral("Ask Assist"), QStringLiteral("try.ask-assist"));
  tryDismiss = TryStripButton(strip, QStringLiteral("Dismiss"), QStringLiteral("try.dismiss"));
  row->addWidget(tryAsk);
  row->addWidget(tryDismiss);
  connect(tryAsk, &QPushButton::clicked, this, &TryStripFamily::AskAssistFromTry);
  connect(tryDismiss, &QPushButton::clicked, this, &TryStripFamily::DismissTry);

  layout->addWidget(strip);
  strip->hide();
  tryStrip = strip;

  tryTimer = new QTimer(this);
  tryTimer->setInterval(kTryTickMs);
  connect(tryTimer, &QTimer::timeout, this, &TryStripFamily::SetUpTryStudy);

  if (SlmState* slm = window.Slm()) connect(slm, &SlmState::ProvidersRead, this, &TryStripFamily::NoteTryStrip);
  if (CentreStack* centreStack = window.Centre())
    connect(centreStack, &QStackedWidget::currentChanged, this, &TryStripFamily::NoteTryStrip);
  connect(&window.Events(), &WindowEvents::ProjectLoaded, this, &TryStripFamily::CheckTryProject);
}

TryStrip TryStripFamily::TryStripNow() const {
  const SlmState* slm = window.Slm();
  const bool providersRead = slm && slm->ProvidersHaveBeenRead();
  return TryIt::StripFor(providersRead, TryLocalModelReady(slm));
}

void TryStripFamily::NoteTryStrip() {
  if (!tryStrip) return;
  const TryStrip strip = TryStripNow();
  const QString shown = TryLineShown(strip.line);
  if (tryLine->text() != shown) tryLine->setText(shown);
  tryAsk->setEnabled(strip.askReady);
  tryAsk->setToolTip(strip.askWhy);
  tryAsk->setProperty("handWhy", strip.askReady ? QVariant() : QVariant(strip.askWhy));
  const CentreStack* centreStack = window.Centre();
  const ViewportWidget* viewport = window.Viewport();
  const bool viewportInFront = centreStack && viewport && centreStack->currentWidget() == viewport;
  tryStrip->setVisible(
      TryStripRules::Shows(tryArmed, tryDismissed, viewportInFront, window.CurrentWorkspace(), strip.noLocalModel));
}

void TryStripFamily::TryHeatSink() {
  const Sample* sample = Samples::Find(TryIt::SampleId());
  if (!sample) return;
  window.samples().OpenSample(sample->id);
  // The opening says its own refusal; a Try without its sample open has nothing to set up.
  if (window.samples().currentSampleId != sample->id) return;
  tryArmed = true;
  tryDismissed = false;
  trySolveStarted = false;
  tryNote.clear();
  window.SetWorkspace(QStringLiteral("Strength"));
  if (SlmState* slm = window.Slm(); slm && !slm->ProvidersHaveBeenRead()) slm->ReadProviders();
  tryStartedMs = QDateTime::currentMSecsSinceEpoch();
  if (tryTimer) tryTimer->start();
  NoteTryStrip();
}

void TryStripFamily::SetUpTryStudy() {
  const Sample* sample = Samples::Find(TryIt::SampleId());
  if (!tryArmed || !sample) {
    if (tryTimer) tryTimer->stop();
    return;
  }
  if (!trySolveStarted) {
    if (window.samples().sampleRunning || Samples::NeedsBuild(*sample, window.samples().currentSampleFolder)) {
      if (QDateTime::currentMSecsSinceEpoch() - tryStartedMs <= kTryBuildLimitMs) return;
      tryNote = QStringLiteral("%1 was not built; the kernel's sentence is on the sample panel").arg(sample->mainFile);
      if (tryTimer) tryTimer->stop();
      window.SayEngine(QStringLiteral("The %1 study was not started: %2").arg(sample->title, tryNote), true);
      NoteTryStrip();
      return;
    }
    trySolveStarted = true;
    window.samples().RunSample(sample->id);
    NoteTryStrip();
    return;
  }
  // A solve takes as long as it takes: only its end is waited for.
  if (window.samples().sampleRunning) return;
  if (tryTimer) tryTimer->stop();
  if (QFileInfo::exists(QDir(window.samples().currentSampleFolder).filePath(sample->answer))) {
    window.samples().ReadSampleAnswer(*sample);
    window.SetWorkspace(QStringLiteral("Strength"));
    NoteTryStrip();
    return;
  }
  // A run that ended without an answer and without a word still must not read as a
  // solve under way.
  const QString said = window.samples().sampleSaid;
  tryNote = said.isEmpty() ? QStringLiteral("the solve left no %1").arg(sample->answer) : said;
  NoteTryStrip();
}

void TryStripFamily::DismissTry() {
  // The set-up goes on out of sight: its timer keeps running.
  tryDismissed = true;
  NoteTryStrip();
}

void TryStripFamily::AskAssistFromTry() {
  const TryStrip strip = TryStripNow();
  if (!strip.askReady) {
    window.SayRefused(QStringLiteral("Asking Assist"), strip.askWhy);
    return;
  }
  AssistPage* page = window.TheAssistPage();
  if (!page) return;
  window.PinAssist(true);
  // Nothing is sent: the person reads the question and sends it.
  page->Prefill(TryIt::AskText());
}

void TryStripFamily::CheckTryProject() {
  if (tryArmed) {
    if (const Sample* sample = Samples::Find(TryIt::SampleId())) {
      const QString copy = QDir::cleanPath(Samples::CopyDir(*sample, Samples::CopyParent()));
      if (copy != QDir::cleanPath(window.ProjectRoot())) {
        tryArmed = false;
        if (tryTimer) tryTimer->stop();
      }
    }
  }
  NoteTryStrip();
}

bool TryStripFamily::TryStripShowing() const { return tryStrip && !tryStrip->isHidden(); }

QStringList TryStripFamily::TryStripSaid() const {
  if (!tryStrip) return {};
  const auto able = [](const QAbstractButton* button) {
    return button->isEnabled() ? QStringLiteral("able") : QStringLiteral("greyed");
  };
  const QString askWhy = tryAsk->isEnabled() ? QString() : QStringLiteral(": %1").arg(tryAsk->toolTip());
  return {QStringLiteral("line\t%1").arg(TryStripRules::LineSaid(tryLine->text())),
          QStringLiteral("Ask Assist\t%1%2").arg(able(tryAsk), askWhy),
          QStringLiteral("Dismiss\t%1").arg(able(tryDismiss)),
          QStringLiteral("set up\t%1").arg(TryStripRules::SetUpSaid(tryNote, trySolveStarted))};
}
