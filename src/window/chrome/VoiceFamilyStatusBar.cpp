#include "window/chrome/VoiceFamily.h"

#include "window/chrome/VoiceContext.h"

#include "commands/Feedback.h"
#include "commands/PlainText.h"
#include "common/Explain.h"
#include "common/FigureBox.h"
#include "common/HandId.h"
#include "common/RecordFields.h"
#include "engine/Engine.h"
#include "engine/EngineSession.h"
#include "engine/KeyStore.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

namespace {

const QString kItemStyle = QStringLiteral("font-size: 11px; color: %1;").arg(QColor(0xc0, 0xc0, 0xc0).name());

// The items show names from files, records and the engine: as written, never as markup.
QLabel* Item(QWidget* parent, const QString& name, const QString& text) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  if (!name.isEmpty()) label->setObjectName(name);
  label->setStyleSheet(kItemStyle);
  return label;
}

// A label whose text others keep up to date and read back; never put in the bar.
QLabel* Hidden(QWidget* parent, const QString& name) {
  QLabel* label = Item(parent, name, QString());
  label->hide();
  return label;
}

}  // namespace

void VoiceFamily::BuildStatusBar() {
  QMainWindow& host = window.Host();
  QStatusBar* bar = host.statusBar();
  // The window's frame takes a drag at its corner: the bar's own grip stood past its
  // last item as an empty grey box.
  bar->setSizeGripEnabled(false);
  // Without it the last item's text stood against the window's edge.
  bar->setContentsMargins(0, 0, 8, 0);

  nextStepHint = new QLabel(&host);
  nextStepHint->setObjectName(QStringLiteral("StatusHint"));
  HandId(nextStepHint, QStringLiteral("status.next-step"));
  nextStepHint->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
  nextStepHint->setMinimumWidth(1);
  nextStepHint->setMaximumWidth(640);
  nextStepHint->setTextFormat(Qt::PlainText);
  nextStepHint->setStyleSheet(QStringLiteral("color: %1; padding-right: 10px; border-right: 1px solid %2;")
                                  .arg(QColor(0xc0, 0xc0, 0xc0).name(), QColor(0x38, 0x38, 0x38).name()));
  bar->addWidget(nextStepHint, 0);

  // A long sentence never widens the window: the line takes the room it is given.
  infoLine = new QLabel(&host);
  infoLine->setTextFormat(Qt::PlainText);
  infoLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  infoLine->installEventFilter(this);
  bar->addWidget(infoLine, 1);
  // A figure refused in any box of the window is said here too, where it stays to be read.
  FigureBox::SayRefusalsUnder(&host, [voice = QPointer<VoiceFamily>(this)](const QString& why) {
    if (voice) voice->SayRefused(QStringLiteral("Typed figure"), why);
  });

  busyMark = new QWidget(&host);
  busyMark->setObjectName(QStringLiteral("StatusBusy"));
  auto* busyLayout = new QHBoxLayout(busyMark);
  busyLayout->setContentsMargins(0, 0, 8, 0);
  busyLayout->setSpacing(6);
  auto* endless = new QProgressBar(busyMark);
  endless->setRange(0, 0);
  endless->setTextVisible(false);
  endless->setFixedSize(90, 10);
  busyLayout->addWidget(endless);
  busyStage = new QLabel(busyMark);
  busyStage->setTextFormat(Qt::PlainText);
  busyLayout->addWidget(busyStage);
  busyMark->hide();

  cursorSlot = Item(&host, QStringLiteral("StatusCursor"), QStringLiteral("Cursor  X -  Y -"));
  cursorSlot->setToolTip(
      QStringLiteral("The point under the pointer: on the part where it is over the part, else on the ground "
                     "plane, where Z is 0"));
  // The grid step is the viewport's; without one the label stays empty.
  gridLabel = Item(&host, QStringLiteral("StatusGrid"), GridSaid());
  selectionLabel = Item(&host, QStringLiteral("StatusSelection"), QStringLiteral("Selected  %1").arg(RecordFields::kNone));
  machineItem = Item(&host, QStringLiteral("StatusMachine"), QString());
  machineItem->setTextFormat(Qt::RichText);

  messagesButton = new QToolButton(&host);
  messagesButton->setObjectName(QStringLiteral("StatusMessages"));
  HandId(messagesButton, QStringLiteral("status.messages"));
  messagesButton->setAutoRaise(true);
  messagesButton->setToolTip(QStringLiteral("Open Window > Messages"));
  // First among the permanent items, left of the busy mark.
  bar->addPermanentWidget(messagesButton);
  messagesButton->hide();
  bar->addPermanentWidget(busyMark);
  bar->addPermanentWidget(cursorSlot);
  bar->addPermanentWidget(gridLabel);
  bar->addPermanentWidget(selectionLabel);
  bar->addPermanentWidget(machineItem);


  engineRow = Hidden(&host, QString());
  workspaceLabel = Hidden(&host, QString());
  kernelRow = Hidden(&host, QStringLiteral("StatusKernel"));
  sceneLabel = Hidden(&host, QString());
  frameTimeLabel = Hidden(&host, QString());
  projectLabel = Hidden(&host, QString());
  window.RefreshWorkspaceLabel();

  busyTimer = new QTimer(&host);
  busyTimer->setInterval(200);
  connect(busyTimer, &QTimer::timeout, this, &VoiceFamily::NoteBusy);
  busyTimer->start();

  Feedback* log = Feedback::For(&host);
  connect(messagesButton, &QToolButton::clicked, this, [&host] { Feedback::For(&host)->ShowList(&host); });
  connect(log, &Feedback::entriesChanged, this, &VoiceFamily::NoteMessagesButton);
  // A keyring that refuses or keeps silent is said once in the message log, not at
  // every engine run; once the window is gone the sentence goes to the program's log.
  KeyStore::SetNotice([held = QPointer<QMainWindow>(&host)](const QString& sentence) {
    if (held) {
      Feedback::For(held)->Note(Feedback::Warning, sentence, QString());
    } else {
      qInfo("%s", qPrintable(sentence));
    }
  });

  ShowOnInfoLine(QStringLiteral("Ready"));
  SayReady(Engine::Locate().isEmpty() ? QStringLiteral("Solver not found") : QStringLiteral("Ready"));
  window.NoteKernelRow();
}

void VoiceFamily::NoteBusy() {
  if (!busyMark) return;
  const QString stage = Engine::BusyStage(400);
  if (!stage.isEmpty()) {
    const QString text = stage + QStringLiteral("...");
    if (busyStage->text() != text) busyStage->setText(text);
    if (busyMark->isHidden()) busyMark->show();
  } else if (!busyMark->isHidden()) {
    busyMark->hide();
  }
}

void VoiceFamily::NoteMessagesButton() {
  if (!messagesButton) return;
  const int unread = Feedback::For(&window.Host())->unread;
  // The count is of the messages come since the list was last opened, not of all it
  // holds: the button says so, or one new message among three read ones reads as one.
  messagesButton->setText(QStringLiteral("Messages: %1 new").arg(unread));
  messagesButton->setVisible(unread > 0);
}

void VoiceFamily::NoteMachineItem() {
  if (!machineItem) return;
  const bool found = !Engine::Locate().isEmpty();
  EngineSession* part = window.Session();
  const bool ended = part && !part->alive;
  QString word;
  if (ended) {
    word = found ? QStringLiteral("stopped") : QStringLiteral("not found");
  } else if (!found) {
    word = QStringLiteral("not found");
  } else if (part && part->ready.isEmpty()) {
    word = QStringLiteral("starting");
  } else {
    word = QStringLiteral("ready");
  }
  const QString text = QStringLiteral("Geometry&nbsp;&nbsp;%1").arg(word);
  if (machineItem->text() != text) machineItem->setText(text);

  // This runs after every frame: the log hears of a bad state once, when it begins.
  const bool bad = word == QLatin1String("stopped") || word == QLatin1String("not found");
  if (bad && machineWordWarned != word) {
    // A stopped engine is said with what stopped it, where the session knows.
    const QString said = ended && !part->reason.isEmpty()
                             ? QStringLiteral("Geometry stopped: %1").arg(part->reason)
                             : QStringLiteral("Geometry %1").arg(word);
    Feedback::For(&window.Host())->Note(Feedback::Warning, said, QString());
  }
  machineWordWarned = bad ? word : QString();

  const bool hide = word == QLatin1String("ready");
  if (machineItem->isHidden() != hide) machineItem->setHidden(hide);

  QStringList tip;
  for (const QLabel* label : {engineRow, kernelRow, sceneLabel, frameTimeLabel}) {
    if (label && !label->text().isEmpty()) tip << label->text();
  }
  if (ended && !part->reason.isEmpty()) tip << part->reason;
  if (engineRow && !engineRow->toolTip().isEmpty()) tip << engineRow->toolTip();
  const QString joined = PlainTip(tip.join(QLatin1Char('\n')));
  if (machineItem->toolTip() != joined) machineItem->setToolTip(joined);
}
