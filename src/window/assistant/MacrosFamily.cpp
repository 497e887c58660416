// The window's macros: the one recorder (made with the model's hand), the player, the
// Macros page and the status-bar Macro button, kept in step, with the refusals that
// keep recording and playing apart.

#include "assist/MacroPlayer.h"
#include "common/Figures.h"
#include "assist/MacroRecorder.h"
#include "assist/MacrosPage.h"
#include "common/ModelHand.h"
#include "common/AfterFirstPaint.h"
#include "common/HandId.h"
#include "common/TabAfterContent.h"
#include "common/Preferences.h"
#include "window/CentreStack.h"
#include "window/assistant/MacrosFamily.h"
#include "window/assistant/MacrosContext.h"

#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QMainWindow>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolButton>

namespace {

// NoteMacroState uses these words both as the greyed button's tip and as its handWhy property.
const QString kMacroButtonNoProject =
    QStringLiteral("no project is open, and a macro is written into the project's macros/ folder");

// For macro-1 this gives macro-1.macro.jsonl in the project's macro folder. Nothing is created or
// checked; the name search and the replace question both test this path on disk, so they must
// agree on it.
QString MacroFileOf(const QString& project, const QString& name) {
  return QDir(MacrosFolder(project)).filePath(name + QStringLiteral(".macro.jsonl"));
}

}  // namespace

// Keeps only the reference, so the context must outlive this object. Until BuildMacros runs there
// is no recorder or player, and StartMacro and PlayMacro refuse.
MacrosFamily::MacrosFamily(MacrosContext& window) : window(window) {}

MacrosFamily::~MacrosFamily() = default;

// Meant to run once, after the window has its recorder: a null taken here stays, and StartMacro
// then refuses. A second run would add another player, button and stack page.
void MacrosFamily::BuildMacros() {
  // The one recorder is the window's, made with the model's hand, where the viewport's
  // pointer acts are joined to it.
  recorder = window.Recorder();
  ModelHand* hand = window.Hand();
  // Idleness goes in as a callback, so the player can ask at the moment it matters instead of
  // holding an old answer.
  macroPlayer = new MacroPlayer(hand, [this] { return window.EngineIdle(); }, this);
  // What a macro chooses, and what any file chooser the hand fills writes, stays inside
  // the open project (a chooser may also write the hand's own shots).
  if (hand) hand->projectFolder = [this] { return window.ProjectRoot(); };
  if (recorder) {
    connect(recorder, &MacroRecorder::Changed, this, &MacrosFamily::NoteMacroState);
    // Made() hands over the page only if it exists already; a failure is no reason to build it.
    connect(recorder, &MacroRecorder::Failed, this, [this](const QString& why) {
      window.SayEngine(why, true);
      if (MacrosPage* page = macrosPage.Made()) page->Refresh();
    });
  }
  connect(macroPlayer, &MacroPlayer::Changed, this, &MacrosFamily::NoteMacroState);
  // The player's closing sentence is said as a warning when ok is false. Noting the state
  // afterwards lifts the greying that playing put on the button.
  connect(macroPlayer, &MacroPlayer::Finished, this, [this](bool ok, const QString& said) {
    window.SayEngine(said, !ok);
    NoteMacroState();
  });

  recordButton = new QToolButton(&window.Host());
  recordButton->setObjectName(QStringLiteral("StatusRecord"));
  HandId(recordButton, QStringLiteral("status.record"));
  recordButton->setAutoRaise(true);
  // Index 0 puts the button at the left end of the status bar, and stretch 0 gives it no spare
  // width.
  window.Host().statusBar()->insertWidget(0, recordButton, 0);
  connect(recordButton, &QToolButton::clicked, this, &MacrosFamily::MacroButtonPressed);

  // The button's visibility depends on the developer tools preference, so a change in the general
  // group has to work it out again.
  if (Preferences* preferences = Preferences::The())
    connect(preferences, &Preferences::Changed, this, [this](const QString& group) {
      if (group == QLatin1String("general")) NoteMacroState();
    });

  if (CentreStack* centreStack = window.Centre()) {
    // The page keeps its place in the stack from the start, and is made, inside it, when
    // first reached (shown, or asked for) or once the window has drawn.
    macrosCentre.index = centreStack->AddLater([this](QWidget*) { macrosPage.Get(); });
    macrosPage.make = [this, place = TabPlace(&window.Host())] {
      place.Make([this] {
        // Stack and holder are looked up when the page is made, not captured beforehand. If either
        // is missing, no page is made.
        CentreStack* stack = window.Centre();
        QWidget* holder = stack ? stack->Page(macrosCentre.index) : nullptr;
        if (!holder) return;
        auto* page = new MacrosPage(holder);
        // Set before NoteMacroState runs below, because that reaches the page through macrosPage.
        macrosPage = page;
        holder->layout()->addWidget(page);
        connect(page, &MacrosPage::BackWanted, this, [this] { ShowMacrosPage(false); });
        connect(page, &MacrosPage::PlayWanted, this, [this](const QString& path) {
          QString why;
          if (!PlayMacro(path, why)) window.SayRefused(QStringLiteral("Playing the macro"), why);
        });
        connect(page, &MacrosPage::RecordWanted, this, &MacrosFamily::RecordMacroAsked);
        connect(page, &MacrosPage::StopWanted, this, [this] { StopMacro(); });
        connect(page, &MacrosPage::OpenWanted, this, [this](const QString& path) {
          QString why;
          if (!window.EditSpecFile(path, QStringLiteral("opened from the Macros page"), why))
            window.SayRefused(QStringLiteral("Opening the macro"), why);
        });
        // What the page would have been told before it was made (a recording's start makes it).
        if (!window.ProjectRoot().isEmpty()) page->SetProject(window.ProjectRoot());
        NoteMacroState();
      });
    };
    AfterFirstPaint(&window.Host(), [this] { macrosPage.Get(); });
  }
  // No signal has fired yet, so this gives the button its first text, colour, tip and visibility.
  NoteMacroState();
}

// On false the reason is in why and nothing has been said; the caller says it. An existing macro
// of that name is not asked about here, which is why RecordMacroAsked asks before calling.
bool MacrosFamily::StartMacro(const QString& name, QString& why) {
  if (!recorder) {
    why = QStringLiteral("this window has no recorder");
    return false;
  }
  if (macroPlayer && macroPlayer->Playing()) {
    why = QStringLiteral("a macro is playing (%1); a recording made while one plays would record the player's presses")
              .arg(macroPlayer->Said());
    return false;
  }
  if (!recorder->Start(window.ProjectRoot(), name, why)) return false;
  // cleanPath drops a trailing slash, which would leave fileName empty: for a root of
  // /work/bracket/ the line reads "recording macro-1 into bracket/macros".
  window.SayEngine(QStringLiteral("recording %1 into %2/macros").arg(name, QFileInfo(QDir::cleanPath(window.ProjectRoot())).fileName()),
            false);
  if (MacrosPage* page = macrosPage) {
    // The page says what it records into by its name field, which a recording started
    // from the Macro button left as it was.
    if (page->TypedName() != name) page->SetTypedName(name);
    page->Refresh();
  }
  return true;
}

// Returns the saved file's path, or an empty string when nothing was being recorded, so calling it
// while idle does no harm.
QString MacrosFamily::StopMacro() {
  if (!recorder || !recorder->Recording()) return QString();
  const QString path = recorder->Stop();
  if (MacrosPage* page = macrosPage.Made()) page->Refresh();
  NoteMacroState();
  return path;
}

bool MacrosFamily::PlayMacro(const QString& path, QString& why) {
  if (!macroPlayer) {
    why = QStringLiteral("this window has no player");
    return false;
  }
  if (recorder && recorder->Recording()) {
    why = QStringLiteral("a macro is being recorded (%1 so far); a macro played now would record itself")
              .arg(Count(recorder->Steps(), QStringLiteral("step"), QString()));
    return false;
  }
  // True means the player took the file, not that the macro succeeded; the outcome comes through
  // its Finished signal.
  if (!macroPlayer->Play(path, why)) return false;
  window.SayEngine(macroPlayer->Said(), false);
  return true;
}

QString MacrosFamily::ProposedMacroName() const {
  if (window.ProjectRoot().isEmpty()) return QStringLiteral("macro-1");
  for (int n = 1; n <= 999; ++n) {
    const QString name = QStringLiteral("macro-%1").arg(n);
    // The lowest gap wins: with files for macro-1 and macro-3 the answer is macro-2. The name is
    // not reserved, so it can be taken before recording starts.
    if (!QFileInfo::exists(MacroFileOf(window.ProjectRoot(), name))) return name;
  }
  // Offering a taken name would replace a macro the person never meant to lose.
  return QString();
}

void MacrosFamily::RecordMacroAsked(const QString& name) {
  QString why;
  // When recording or playing is under way the question is skipped, and StartMacro is still called
  // so that its reason can be said.
  const bool free = !(recorder && recorder->Recording()) && !(macroPlayer && macroPlayer->Playing());
  // Asked only when the recording could start: a refusal needs no question first.
  if (free && !window.ProjectRoot().isEmpty() && MacroNameFits(name, why) && QFileInfo::exists(MacroFileOf(window.ProjectRoot(), name))) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Replace Macro"),
                    QStringLiteral("This project has a macro named %1 already. A new recording under that name "
                                   "replaces it when the recording stops.")
                        .arg(name),
                    QMessageBox::NoButton, &window.Host());
    // The name is typed by a person; as plain text, markup in it is shown and not rendered.
    box.setTextFormat(Qt::PlainText);
    QPushButton* replace = box.addButton(QStringLiteral("Replace"), QMessageBox::AcceptRole);
    QPushButton* keep = box.addButton(QStringLiteral("Keep It"), QMessageBox::RejectRole);
    HandId(replace, QStringLiteral("macro-replace.replace"));
    HandId(keep, QStringLiteral("macro-replace.keep"));
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    // exec runs its own event loop, so a macro may have begun playing meanwhile; StartMacro checks
    // that again afterwards.
    box.exec();
    // Only a press of Replace goes on. Escape and the default button both keep the old macro.
    if (box.clickedButton() != replace) return;
  }
  if (!StartMacro(name, why)) window.SayRefused(QStringLiteral("Recording a macro"), why);
}

void MacrosFamily::MacroButtonPressed() {
  if (recorder && recorder->Recording()) {
    // The message below counts the steps after the stop, so it relies on the recorder still
    // holding its count then.
    const QString path = StopMacro();
    // A recording whose file could not be saved has said so already.
    if (!path.isEmpty())
      window.SayEngine(QStringLiteral("recorded %1, %2")
                    .arg(QFileInfo(path).fileName(), Count(recorder->Steps(), QStringLiteral("step"), QString())),
                false);
    return;
  }
  const QString proposal = ProposedMacroName();
  if (proposal.isEmpty()) {
    window.SayRefused(QStringLiteral("Recording a macro"),
               QStringLiteral("macro-1 to macro-999 are all taken in %1/macros; name a new macro on the Macros page")
                   .arg(QFileInfo(QDir::cleanPath(window.ProjectRoot())).fileName()));
    return;
  }
  // getText returns an empty string on Cancel, so this flag is what tells Cancel from an empty
  // name.
  bool confirmed = false;
  const QString typed = QInputDialog::getText(&window.Host(), QStringLiteral("Record Macro"), QStringLiteral("Name for this macro"),
                                              QLineEdit::Normal, proposal, &confirmed);
  if (!confirmed) return;
  RecordMacroAsked(typed.trimmed());
}

// Reads everything afresh from the recorder, player and window, so it can be called at any time
// and repeatedly. A missing recorder or player counts as idle.
void MacrosFamily::NoteMacroState() {
  const bool recording = recorder && recorder->Recording();
  const int steps = recorder ? recorder->Steps() : 0;
  const bool playing = macroPlayer && macroPlayer->Playing();
  const QString said = macroPlayer ? macroPlayer->Said() : QString();
  if (recordButton) {
    recordButton->setText(recording ? QStringLiteral("\u25CF  Stop  %1").arg(steps) : QStringLiteral("Macro"));
    recordButton->setStyleSheet(
        QStringLiteral("QToolButton { border: 0; padding: 0 6px; font-size: 11px; color: %1; }"
                       "QToolButton:disabled { color: %2; }")
            .arg(recording ? QStringLiteral("#ef3535") : QStringLiteral("#c0c0c0"), QStringLiteral("#6a6a6a")));
    QString reason;
    // One reason decides the greying, the tip and handWhy. Playing comes first, and a missing
    // project matters only when not recording, so a recording can be stopped even if the project
    // has gone.
    if (playing)
      reason = said;
    else if (!recording && window.ProjectRoot().isEmpty())
      reason = kMacroButtonNoProject;
    recordButton->setEnabled(reason.isEmpty());
    QString tip = reason;
    if (tip.isEmpty())
      tip = recording ? QStringLiteral("recording into %1; press to stop").arg(QFileInfo(recorder->Path()).fileName())
                      : QStringLiteral("record what you do as a macro of hand requests");
    recordButton->setToolTip(tip.toHtmlEscaped());
    // The tip without HTML escapes, which RecordItemSaid reads back.
    recordButton->setProperty("plainTip", tip);
    recordButton->setProperty("handWhy", reason);
    const Preferences* preferences = Preferences::The();
    // Recording or playing shows the button even with developer tools off; otherwise a running
    // recording could lose its Stop button.
    recordButton->setVisible(recording || playing || (preferences && preferences->DeveloperTools()));
  }
  // The page's maker calls this method itself, so a page made later still gets the current state.
  if (MacrosPage* page = macrosPage.Made()) page->NoteState(recording, steps, playing, said);
}

void MacrosFamily::NoteMacrosProject() {
  if (MacrosPage* page = macrosPage.Made()) page->SetProject(window.ProjectRoot());
  // The button's greying depends on the project root too, so it is worked out again even when
  // there is no page.
  NoteMacroState();
}

void MacrosFamily::ShowMacrosPage(bool show) {
  // An index below 0 is taken to mean that the page has no place in the stack.
  if (!window.Centre() || macrosCentre.index < 0) return;
  if (show && macrosPage) {
    // The project goes to the page before the stack turns, so the list shown is fresh.
    macrosPage->SetProject(window.ProjectRoot());
  }
  window.ShowPage(macrosCentre, show, true);
  // Comes after the page has turned, so that the subject is worked out from what is now in front.
  window.NoteSubjectNow();
}

bool MacrosFamily::MacrosPageShowing() const { return window.PageShowing(macrosCentre); }

// Gives text, "able" or "greyed", and tip, in that order, but a single entry when there is no
// button; check the length before reading the later ones.
QStringList MacrosFamily::RecordItemSaid() const {
  if (!recordButton) return {QStringLiteral("no Record item")};
  return {recordButton->text(), recordButton->isEnabled() ? QStringLiteral("able") : QStringLiteral("greyed"),
          recordButton->property("plainTip").toString()};
}
