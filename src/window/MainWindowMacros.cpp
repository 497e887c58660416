// The window's macros: the one recorder (made with the model's hand), the player, the
// Macros page and the status-bar Macro button, kept in step, with the refusals that
// keep recording and playing apart.

#include "assist/MacroPlayer.h"
#include "assist/MacroRecorder.h"
#include "assist/MacrosPage.h"
#include "hand/ModelHand.h"
#include "common/AfterFirstPaint.h"
#include "common/HandId.h"
#include "common/TabAfterContent.h"
#include "common/Preferences.h"
#include "engine/Engine.h"
#include "engine/EngineSession.h"
#include "window/CentreStack.h"
#include "window/MainWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolButton>

namespace {

// Shown as the greyed button's tip and also stored in its handWhy property, so both give the same
// reason.
const QString kMacroButtonNoProject =
    QStringLiteral("no project is open, and a macro is written into the project's macros/ folder");

// A session that does not exist counts as quiet, so a window without one does not keep
// EngineIdle() false. One that exists must have both its waiting and its held lists empty.
bool MacroSessionQuiet(const EngineSession* s) { return !s || (s->waiting.isEmpty() && s->held.isEmpty()); }

// For the name macro-3 this gives macro-3.macro.jsonl inside the project's macros folder. The name
// proposal and the replace question both test this path, so they agree on which names are taken.
QString MacroFileOf(const QString& project, const QString& name) {
  return QDir(MacrosFolder(project)).filePath(name + QStringLiteral(".macro.jsonl"));
}

}  // namespace

// Makes the player, the status-bar button and the recipe for the page, then wires their signals.
// Most changes end in NoteMacroState(), which reads the state afresh, so the handlers carry no
// state of their own.
void MainWindow::BuildMacros() {
  // The one recorder is made with the model's hand, where the viewport's pointer acts
  // are joined to it.
  if (!macroRecorder) macroRecorder = new MacroRecorder(this, hand, this);
  // The player gets a callback rather than a value, so each call sees the engine's state at that
  // moment.
  macroPlayer = new MacroPlayer(hand, [this] { return EngineIdle(); }, this);
  // What a macro chooses, and what any file chooser the hand fills writes, stays inside
  // the open project (a chooser may also write the hand's own shots).
  if (hand) hand->projectFolder = [this] { return projectRoot; };
  connect(macroRecorder, &MacroRecorder::Changed, this, &MainWindow::NoteMacroState);
  connect(macroRecorder, &MacroRecorder::Failed, this, [this](const QString& why) {
    SayEngine(why, true);
    if (MacrosPage* page = macrosPage.Made()) page->Refresh();
  });
  connect(macroPlayer, &MacroPlayer::Changed, this, &MainWindow::NoteMacroState);
  connect(macroPlayer, &MacroPlayer::Finished, this, [this](bool ok, const QString& said) {
    SayEngine(said, !ok);
    NoteMacroState();
  });

  recordButton = new QToolButton(this);
  recordButton->setObjectName(QStringLiteral("StatusRecord"));
  HandId(recordButton, QStringLiteral("status.record"));
  recordButton->setAutoRaise(true);
  statusBar()->insertWidget(0, recordButton, 0);
  connect(recordButton, &QToolButton::clicked, this, &MainWindow::MacroButtonPressed);

  // The button's visibility depends on DeveloperTools(), so a change in the general group has to
  // run the state update again.
  if (Preferences* preferences = Preferences::The())
    connect(preferences, &Preferences::Changed, this, [this](const QString& group) {
      if (group == QLatin1String("general")) NoteMacroState();
    });

  if (centreStack) {
    // The page keeps its place in the stack from the start, and is made, inside it, when
    // first reached (shown, or asked for) or once the window has drawn.
    macrosCentre.index = centreStack->AddLater([this](QWidget*) { macrosPage.Get(); });
    macrosPage.make = [this, place = TabPlace(this)] {
      place.Make([this] {
        // The holder is looked up when the page is made, not when this function is set, because
        // the stack may be gone by then. It must already have a layout, as the page is added to it
        // without a test.
        QWidget* holder = centreStack ? centreStack->Page(macrosCentre.index) : nullptr;
        if (!holder) return;
        auto* page = new MacrosPage(holder);
        // Stored before the calls below: NoteMacroState() reaches the page through
        // macrosPage.Made() and would otherwise pass the new page by.
        macrosPage = page;
        holder->layout()->addWidget(page);
        connect(page, &MacrosPage::BackWanted, this, [this] { ShowMacrosPage(false); });
        connect(page, &MacrosPage::PlayWanted, this, [this](const QString& path) {
          QString why;
          if (!PlayMacro(path, why)) SayRefused(QStringLiteral("Playing the macro"), why);
        });
        connect(page, &MacrosPage::RecordWanted, this, &MainWindow::RecordMacroAsked);
        connect(page, &MacrosPage::StopWanted, this, [this] { StopMacro(); });
        connect(page, &MacrosPage::OpenWanted, this, [this](const QString& path) {
          QString why;
          if (!EditSpecFile(path, QStringLiteral("opened from the Macros page"), why))
            SayRefused(QStringLiteral("Opening the macro"), why);
        });
        // What the page would have been told before it was made (a recording's start makes it).
        if (!projectRoot.isEmpty()) page->SetProject(projectRoot);
        NoteMacroState();
      });
    };
    AfterFirstPaint(this, [this] { macrosPage.Get(); });
  }
  NoteMacroState();
}

// Returns true once recording has begun; on false, why holds the refusal. It does not ask about a
// macro that already has this name: that question belongs to RecordMacroAsked(), so a direct
// caller gets none.
bool MainWindow::StartMacro(const QString& name, QString& why) {
  if (!macroRecorder) {
    why = QStringLiteral("this window has no recorder");
    return false;
  }
  if (macroPlayer && macroPlayer->Playing()) {
    why = QStringLiteral("a macro is playing (%1); a recording made while one plays would record the player's presses")
              .arg(macroPlayer->Said());
    return false;
  }
  if (!macroRecorder->Start(projectRoot, name, why)) return false;
  // cleanPath drops a trailing slash first. Without it a root such as /work/bracket/ would give an
  // empty file name instead of bracket.
  SayEngine(QStringLiteral("recording %1 into %2/macros").arg(name, QFileInfo(QDir::cleanPath(projectRoot)).fileName()),
            false);
  if (MacrosPage* page = macrosPage) {
    // The page says what it records into by its name field, which a recording started
    // from the Macro button left as it was.
    if (page->TypedName() != name) page->SetTypedName(name);
    page->Refresh();
  }
  return true;
}

// An empty result means either that nothing was being recorded or that the recorder gave no path.
// A caller that must tell these apart asks Recording() first, as MacroButtonPressed() does. The
// page is refreshed after Stop() so that its list is read once the recorder has finished.
QString MainWindow::StopMacro() {
  if (!macroRecorder || !macroRecorder->Recording()) return QString();
  const QString path = macroRecorder->Stop();
  if (MacrosPage* page = macrosPage.Made()) page->Refresh();
  NoteMacroState();
  return path;
}

// The counterpart of StartMacro(): each refuses while the other's work is under way. True means
// only that playing began; the end is reported later through the player's Finished signal.
bool MainWindow::PlayMacro(const QString& path, QString& why) {
  if (!macroPlayer) {
    why = QStringLiteral("this window has no player");
    return false;
  }
  if (macroRecorder && macroRecorder->Recording()) {
    why = QStringLiteral("a macro is being recorded (%1 step(s) so far); a macro played now would record itself")
              .arg(macroRecorder->Steps());
    return false;
  }
  if (!macroPlayer->Play(path, why)) return false;
  SayEngine(macroPlayer->Said(), false);
  return true;
}

// Returns the lowest free number, so gaps are filled: with macro-1 and macro-3 present it gives
// macro-2. Without a project nothing is looked up on disk and macro-1 is returned, so an empty
// result always means that all 999 names are taken.
QString MainWindow::ProposedMacroName() const {
  if (projectRoot.isEmpty()) return QStringLiteral("macro-1");
  for (int n = 1; n <= 999; ++n) {
    const QString name = QStringLiteral("macro-%1").arg(n);
    if (!QFileInfo::exists(MacroFileOf(projectRoot, name))) return name;
  }
  // Offering a taken name would replace a macro the person never meant to lose.
  return QString();
}

void MainWindow::RecordMacroAsked(const QString& name) {
  QString why;
  const bool free = !(macroRecorder && macroRecorder->Recording()) && !(macroPlayer && macroPlayer->Playing());
  // Asked only when the recording could start: a refusal needs no question first.
  if (free && !projectRoot.isEmpty() && MacroNameFits(name, why) && QFileInfo::exists(MacroFileOf(projectRoot, name))) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Replace Macro"),
                    QStringLiteral("This project has a macro named %1 already. A new recording under that name "
                                   "replaces it when the recording stops.")
                        .arg(name),
                    QMessageBox::NoButton, this);
    // Plain text keeps a name containing markup characters readable as it was typed.
    box.setTextFormat(Qt::PlainText);
    QPushButton* replace = box.addButton(QStringLiteral("Replace"), QMessageBox::AcceptRole);
    QPushButton* keep = box.addButton(QStringLiteral("Keep It"), QMessageBox::RejectRole);
    HandId(replace, QStringLiteral("macro-replace.replace"));
    HandId(keep, QStringLiteral("macro-replace.keep"));
    // Enter and Escape both land on Keep It, so only a deliberate press of Replace goes on.
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    // exec() runs its own event loop, so a macro may start playing while the box is open.
    // StartMacro() below therefore tests the state again instead of relying on free.
    box.exec();
    if (box.clickedButton() != replace) return;
  }
  if (!StartMacro(name, why)) SayRefused(QStringLiteral("Recording a macro"), why);
}

void MainWindow::MacroButtonPressed() {
  if (macroRecorder && macroRecorder->Recording()) {
    // The step count in the message is read after the stop, so the recorder has to keep Steps()
    // until its next recording.
    const QString path = StopMacro();
    // A recording whose file could not be saved has said so already.
    if (!path.isEmpty())
      SayEngine(QStringLiteral("recorded %1, %2 step(s)")
                    .arg(QFileInfo(path).fileName(), QString::number(macroRecorder->Steps())),
                false);
    return;
  }
  const QString proposal = ProposedMacroName();
  if (proposal.isEmpty()) {
    SayRefused(QStringLiteral("Recording a macro"),
               QStringLiteral("macro-1 to macro-999 are all taken in %1/macros; name a new macro on the Macros page")
                   .arg(QFileInfo(QDir::cleanPath(projectRoot)).fileName()));
    return;
  }
  bool confirmed = false;
  const QString typed = QInputDialog::getText(this, QStringLiteral("Record Macro"), QStringLiteral("Name for this macro"),
                                              QLineEdit::Normal, proposal, &confirmed);
  if (!confirmed) return;
  // An empty name confirmed with OK is passed on too; the refusal, if there is one, comes from the
  // checks further down.
  RecordMacroAsked(typed.trimmed());
}

// Brings the button and the page in line with the recorder and the player. Each pointer is tested,
// so it may be called before any of them exists, and calling it again does no harm.
void MainWindow::NoteMacroState() {
  const bool recording = macroRecorder && macroRecorder->Recording();
  const int steps = macroRecorder ? macroRecorder->Steps() : 0;
  const bool playing = macroPlayer && macroPlayer->Playing();
  const QString said = macroPlayer ? macroPlayer->Said() : QString();
  if (recordButton) {
    recordButton->setText(recording ? QStringLiteral("\u25CF  Stop  %1").arg(steps) : QStringLiteral("Macro"));
    recordButton->setStyleSheet(
        QStringLiteral("QToolButton { border: 0; padding: 0 6px; font-size: 11px; color: %1; }"
                       "QToolButton:disabled { color: %2; }")
            .arg(recording ? QStringLiteral("#ef3535") : QStringLiteral("#c0c0c0"), QStringLiteral("#6a6a6a")));
    // An empty reason means the button is enabled. Playing is tested first, and a missing project
    // counts only when nothing is being recorded, so a running recording can still be stopped from
    // here.
    QString reason;
    if (playing)
      reason = said;
    else if (!recording && projectRoot.isEmpty())
      reason = kMacroButtonNoProject;
    recordButton->setEnabled(reason.isEmpty());
    QString tip = reason;
    if (tip.isEmpty())
      tip = recording ? QStringLiteral("recording into %1; press to stop").arg(QFileInfo(macroRecorder->Path()).fileName())
                      : QStringLiteral("record what you do as a macro of hand requests");
    // Qt may read a tip as rich text, so it is escaped here, while plainTip keeps the unescaped
    // words for RecordItemSaid().
    recordButton->setToolTip(tip.toHtmlEscaped());
    recordButton->setProperty("plainTip", tip);
    recordButton->setProperty("handWhy", reason);
    const Preferences* preferences = Preferences::The();
    // Recording or playing shows the button even with developer tools off; otherwise a recording
    // could run with no Stop in the status bar.
    recordButton->setVisible(recording || playing || (preferences && preferences->DeveloperTools()));
  }
  if (MacrosPage* page = macrosPage.Made()) page->NoteState(recording, steps, playing, said);
}

// Needed after projectRoot changes. A page not yet made is skipped, since it takes the project
// when it is made.
void MainWindow::NoteMacrosProject() {
  if (MacrosPage* page = macrosPage.Made()) page->SetProject(projectRoot);
  NoteMacroState();
}

void MainWindow::ShowMacrosPage(bool show) {
  if (!centreStack || macrosCentre.index < 0) return;
  if (show && macrosPage) {
    // The project goes to the page before the stack turns, so the list shown is fresh.
    macrosPage->SetProject(projectRoot);
  }
  ShowPage(macrosCentre, show, true);
  NoteSubjectNow();
}

bool MainWindow::MacrosPageShowing() const { return PageShowing(macrosCentre); }

// True only when no engine verb runs, the sessions of the window, the sketch and every open
// document are quiet, and neither an export nor a sketch solve is under way. One busy background
// document is enough to make it false.
bool MainWindow::EngineIdle() const {
  if (Engine::VerbsRunning() > 0) return false;
  if (!MacroSessionQuiet(session)) return false;
  if (!MacroSessionQuiet(sketchSession)) return false;
  for (const OpenDocument& document : documents)
    if (!MacroSessionQuiet(document.sessionChild)) return false;
  return !exportBusy && !sketchSolving;
}

// Gives the text, able or greyed, and the plain tip, in that order, but a single entry when there
// is no button, so check the length before indexing.
QStringList MainWindow::RecordItemSaid() const {
  if (!recordButton) return {QStringLiteral("no Record item")};
  return {recordButton->text(), recordButton->isEnabled() ? QStringLiteral("able") : QStringLiteral("greyed"),
          recordButton->property("plainTip").toString()};
}
