// The guide for a person making a first part: the next-step line in the status bar and
// on the guide strip, the strip with its three steps, Getting Started, Describe a Part
// and the Help menu's guide entries.

#include "commands/Feedback.h"
#include "common/HandId.h"
#include "common/Preferences.h"
#include "help/Manual.h"
#include "help/VersionsWindow.h"
#include "project/NextStep.h"
#include "studies/StudyPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/StudyFamily.h"
#include "window/SystemInfoFamily.h"
#include "window/ToolbarFamily.h"
#include "window/Workspaces.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QHelpEvent>
#include <QKeySequence>
#include <QColor>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// Set to true by Hide for Good, removed by FirstPartGuided, and read once while the strip is
// built.
const char* const kGuideHiddenKey = "Guide/hidden";
// A dynamic property on each step label holding its state word. NoteGuide compares against it to
// skip needless restyling, and GuideStripSaid reports it.
const char* const kGuideStateProperty = "guideState";

QSettings& GuideStore() { return LayoutStore(); }

// Defined with the command tooltips below.
void InstallTooltipLines();

// How a step label is drawn; weight goes into the style sheet as a CSS font-weight, so 400 is
// normal and 600 is semi-bold.
struct GuideStateLook {
  QColor colour;
  int weight;
};

GuideStateLook GuideLookOf(NextStep::StepState state) {
  switch (state) {
    case NextStep::StepState::Done: return {QColor(0xc0, 0xc0, 0xc0), 400};
    case NextStep::StepState::Now: return {QColor(0x00, 0x70, 0xe0), 600};
    // A state that is neither Done nor Now gets the dimmer grey.
    default: return {QColor(0x8a, 0x8f, 0x98), 400};
  }
}

QPushButton* GuideButton(QWidget* parent, const QString& text, const QString& tip, const QString& id) {
  auto* button = new QPushButton(text, parent);
  button->setToolTip(tip);
  HandId(button, id);
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // The minimum is taken from the size hint after the text is set, so a narrow window cannot
  // squeeze the caption.
  button->setMinimumWidth(button->sizeHint().width());
  return button;
}

}  // namespace

// Gathers a snapshot of the window for the NextStep functions, which work from these facts alone.
// It is taken afresh on each call, so nothing here can go stale between calls. facts.page keeps
// its initial value when neither the home page nor the viewport is in front, and NoteGuide then
// hides the strip.
NextStepFacts MainWindow::GuideFacts() const {
  NextStepFacts facts;
  if (OnHomePage()) {
    facts.page = QStringLiteral("home");
  } else if (centreStack && viewport && centreStack->currentWidget() == viewport) {
    facts.page = QStringLiteral("viewport");
  }
  facts.workspace = CurrentWorkspace();
  facts.partName = partInHand.name;
  facts.partSessionOpen = !session.isNull();
  // Without a session the part does not count as empty, it counts as absent. A "solid" that is
  // missing or is not an object reads as an empty object, so both make an open part empty.
  facts.partEmpty = facts.partSessionOpen && partInHand.spec.value(QLatin1String("solid")).toObject().isEmpty();
  if (viewport) {
    facts.sketching = viewport->Sketching();
    const SketchTool tool = viewport->SketchToolNow();
    // The tool's name is given just while sketching, although its click count below is filled in
    // either way.
    if (facts.sketching) facts.sketchTool = NextStep::SketchToolSaid(int(tool));
    facts.sketchToolClicks = SketchToolTakes(tool);
    facts.strokeUnderWay = viewport->StrokeDragging();
    facts.placing = viewport->PlacementArmed();
  }
  if (facts.workspace == QLatin1String("Strength") && study().studyPanel) facts.studySteps = study().studyPanel->StepsSaid();
  QString reason;
  // The reason is dropped here; whether a record came back is all the guide needs.
  facts.studyReportReady = !study().StudyReportRecord(reason).isEmpty();
  if (taskPanel && taskPanel->isVisible()) facts.taskTitle = taskPanel->windowTitle();
  facts.reportWritten = study().reportWritten;
  return facts;
}

// Worked out from the present facts, not read from the label, so it does not lag behind the timer.
QString MainWindow::NextStepSaid() const { return NextStep::Line(GuideFacts()); }

// Brings the status bar hint and the strip up to date. The timer calls it every 400 ms, so texts
// and styles are written only where they differ from what is shown. The hint is handled before the
// strip's early returns, which keeps it working when the strip is closed or was never built.
void MainWindow::NoteGuide() {
  const NextStepFacts facts = GuideFacts();
  const QString line = NextStep::Line(facts);
  if (nextStepHint) {
    if (nextStepHint->text() != line) nextStepHint->setText(line);
    nextStepHint->setVisible(!line.isEmpty());
  }
  if (!guideStrip) return;
  // guideWanted lasts for the session and guideHiddenForGood mirrors the stored setting. Either
  // can keep the strip away, and so can any page other than the viewport.
  const bool wanted = guideWanted && !guideHiddenForGood && facts.page == QLatin1String("viewport");
  if (!wanted) {
    // isHidden tells whether the strip itself was hidden; isVisible would also be false while the
    // window around it is not shown.
    if (!guideStrip->isHidden()) guideStrip->hide();
    return;
  }
  if (guideStrip->isHidden()) guideStrip->show();
  const std::array<NextStep::StepState, 3> states = NextStep::StepsOf(facts);
  for (size_t i = 0; i < states.size(); ++i) {
    QLabel* label = guideSteps[i];
    const QString word = NextStep::StateWord(states[i]);
    // A label whose state has not changed keeps its style, since setting a style sheet makes Qt
    // polish the widget again.
    if (label->property(kGuideStateProperty).toString() == word) continue;
    label->setProperty(kGuideStateProperty, word);
    const GuideStateLook look = GuideLookOf(states[i]);
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: %2; background: transparent; border: 0;")
                             .arg(look.colour.name(), QString::number(look.weight)));
    label->setToolTip(word);
  }
  // The strip always says what to do: the step that is now names its controls when the
  // window waits for nothing in particular.
  const QString stripLine = NextStep::GuideLine(facts);
  if (guideLine->text() != stripLine) guideLine->setText(stripLine);
}

// Builds the strip once; a second call returns at the first line, so there is never a second
// timer. The strip starts hidden, and NoteGuide decides whether to show it.
void MainWindow::BuildGuideStrip(QVBoxLayout* layout) {
  if (guideStrip || !layout) return;
  auto* strip = new QWidget(this);
  strip->setObjectName(QStringLiteral("GuideStrip"));
  HandId(strip, QStringLiteral("guide.strip"));
  strip->setAttribute(Qt::WA_StyledBackground, true);
  // The id selector keeps the background and the bottom border on the strip itself, so its labels
  // and buttons do not take them over.
  strip->setStyleSheet(QStringLiteral("#GuideStrip { background: %1; border-bottom: 1px solid %2; }")
                           .arg(QColor(0x2f, 0x2f, 0x2f).name(), QColor(0x38, 0x38, 0x38).name()));
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(10, 4, 8, 4);
  row->setSpacing(14);
  static const char* const kGuideStepTexts[] = {"1  Model", "2  Study", "3  Report"};
  for (int i = 0; i < 3; ++i) {
    auto* step = new QLabel(QString::fromLatin1(kGuideStepTexts[i]), strip);
    step->setTextFormat(Qt::PlainText);
    HandId(step, QStringLiteral("guide.step-%1").arg(i + 1));
    row->addWidget(step);
    guideSteps[size_t(i)] = step;
  }
  row->addSpacing(12);
  guideLine = new QLabel(strip);
  guideLine->setTextFormat(Qt::PlainText);
  HandId(guideLine, QStringLiteral("guide.line"));
  // With Ignored, a long sentence does not raise the minimum width of the window. The stretch of 1
  // gives the line whatever room the steps and buttons leave.
  guideLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  guideLine->setStyleSheet(
      QStringLiteral("color: %1; background: transparent; border: 0;").arg(QColor(0xff, 0xff, 0xff).name()));
  row->addWidget(guideLine, 1);
  QPushButton* close =
      GuideButton(strip, QStringLiteral("Close"), QStringLiteral("Close the strip for this session"),
                  QStringLiteral("guide.close"));
  QPushButton* hide = GuideButton(strip, QStringLiteral("Hide for Good"),
                                  QStringLiteral("Never show the strip again. Help > Getting Started brings it back"),
                                  QStringLiteral("guide.hide-for-good"));
  row->addWidget(close);
  row->addWidget(hide);
  // Close leaves the stored setting alone, so it does not carry over to a later run.
  connect(close, &QPushButton::clicked, this, [this] {
    guideWanted = false;
    NoteGuide();
  });
  connect(hide, &QPushButton::clicked, this, [this] {
    GuideStore().setValue(QLatin1String(kGuideHiddenKey), true);
    // sync writes the choice out now instead of leaving it to a later flush. The flags are set
    // before NoteGuide, which hides the strip at once.
    GuideStore().sync();
    guideWanted = false;
    guideHiddenForGood = true;
    NoteGuide();
  });
  layout->addWidget(strip);
  strip->hide();
  guideStrip = strip;
  guideHiddenForGood = GuideStore().value(QLatin1String(kGuideHiddenKey), false).toBool();
  guideTimer = new QTimer(this);
  // The facts come from many parts of the window, so they are polled instead of being announced by
  // each. A change can therefore take up to about 0.4 seconds to appear.
  guideTimer->setInterval(400);
  connect(guideTimer, &QTimer::timeout, this, &MainWindow::NoteGuide);
  guideTimer->start();
}

// One row for each step, such as a state word, a tab and "1  Model", then a last row starting with
// "line". A hidden or unbuilt strip gives an empty list.
QStringList MainWindow::GuideStripSaid() const {
  if (!guideStrip || guideStrip->isHidden()) return {};
  QStringList lines;
  for (QLabel* step : guideSteps)
    lines << QStringLiteral("%1\t%2").arg(step->property(kGuideStateProperty).toString(), step->text());
  lines << QStringLiteral("line\t%1").arg(guideLine->text());
  return lines;
}

void MainWindow::FirstPartGuided() {
  if (!HomeProjectOpen(QStringLiteral("Getting Started"))) return;
  // Always a new part, even with one in hand: the guide starts from an empty one. It
  // goes into the person's project, so that is said, here and in the message log.
  const QString name = NextPartName();
  OpenEmptySession(projectRoot, name);
  // Success is judged by the part now in hand having the new name and folder, so a failed start is
  // not announced as an added part. cleanPath makes "parts/" and "parts" compare equal. The steps
  // below run either way.
  if (partInHand.name == name && QDir::cleanPath(partInHand.folder) == QDir::cleanPath(projectRoot)) {
    const QString said = QStringLiteral("Getting Started added the empty part %1 to the project %2")
                             .arg(name, QDir(projectRoot).dirName());
    SayEngine(said, false);
    Feedback::For(this)->Note(Feedback::Info, said, QString());
  }
  SetWorkspace(QStringLiteral("Model"));
  // The stored setting and the flags are undone together: the flags show the strip now, and
  // removing the key keeps it available in later runs. reportWritten is cleared before NoteGuide
  // so that a report written earlier is not among this guide's facts.
  GuideStore().remove(QLatin1String(kGuideHiddenKey));
  GuideStore().sync();
  study().reportWritten = false;
  guideWanted = true;
  guideHiddenForGood = false;
  NoteGuide();
}

void MainWindow::BuildGuideHelpEntries() {
  QMenu* menu = MenuNamed(QStringLiteral("Help"));
  if (!menu) return;
  // Stays null when the menu has no About entry, and insertAction then appends. Each entry goes in
  // before this same action, so the entries end up in the order of the calls below.
  QAction* before = nullptr;
  for (QAction* entry : menu->actions())
    if (entry->property("handId").toString() == QLatin1String("help.about")) before = entry;
  if (QAction* shortcuts = toolbar().ActionFor(QStringLiteral("help.keyboard-shortcuts"))) {
    menu->removeAction(shortcuts);
    menu->insertAction(before, shortcuts);
  }
  auto add = [this, menu, before](const QString& text, const QString& id, const QString& tip,
                                  const std::function<void()>& run) {
    auto* action = new QAction(text, menu);
    HandId(action, id);
    action->setToolTip(tip);
    menu->insertAction(before, action);
    connect(action, &QAction::triggered, this, run);
  };
  add(QStringLiteral("Getting Started"), QStringLiteral("help.getting-started"),
      QStringLiteral("A new part with the Model, Study and Report steps marked"), [this] { FirstPartGuided(); });
  // Every version and what changed in it are the Versions window's rows.
  add(QStringLiteral("Release Notes"), QStringLiteral("help.release-notes"),
      QStringLiteral("Every published version and what changed in it"), [this] { ShowVersionsWindow(this); });
  add(QStringLiteral("Report a Problem..."), QStringLiteral("help.report-a-problem"), QString(),
      [this] { systemInfo().ShowReportProblem(); });
  add(QStringLiteral("Save System Info..."), QStringLiteral("help.save-system-info"),
      QStringLiteral("Version, system, GPU and engines as a text file. No project content, no keys"),
      [this] { systemInfo().SaveSystemInfo(QString()); });
  // QMenu does not show its actions' tooltips unless told to.
  menu->setToolTipsVisible(true);
}

void MainWindow::BuildGuideMenus() {
  BuildGuideHelpEntries();
  InstallTooltipLines();
  // Escape leaves the nearest mode wherever the focus stands in the window.
  if (!escapeShortcut) {
    escapeShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escapeShortcut->setContext(Qt::WindowShortcut);
    connect(escapeShortcut, &QShortcut::activated, this, [this] { EscapeNearest(); });
  }
}

// ---- Command tooltips and help for the hovered command ----
// Every tooltip of the application can name the command's shortcut and hand id, so that
// a person learns both where they already look; the key that opens the manual first
// tries the section of the control under the pointer.

namespace {

// The application-wide filter that puts the command lines into tooltips. It reads the
// preference at every tooltip, so turning it off takes effect at the next one.
class TooltipLines : public QObject {
 public:
  using QObject::QObject;
  ~TooltipLines() override = default;

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Returning false passes the event on, so the widget still shows its own tooltip. The
    // isWidgetType test is also what makes the cast to QWidget below valid.
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType()) return false;
    Preferences* preferences = Preferences::The();
    if (!preferences || !preferences->CommandInTooltips()) return false;
    auto* help = static_cast<QHelpEvent*>(event);
    auto* widget = static_cast<QWidget*>(watched);
    // pos is in the widget's own coordinates, as QMenu::actionAt expects, while showText needs the
    // global position.
    const QString text = CommandTooltip(widget, help->pos());
    if (text.isEmpty()) return false;
    QToolTip::showText(help->globalPos(), text, widget);
    return true;
  }
};

// The tooltip Qt gives an action that has none of its own: its text without "&" and
// without one trailing "...".
bool IsDefaultActionTip(const QAction* action) {
  const QString tip = action->toolTip();
  if (tip == action->text()) return true;
  QString plain = action->text();
  // For example "Save &As..." becomes "Save As", which matches the tip Qt derives from it.
  plain.remove(QLatin1Char('&'));
  if (plain.endsWith(QLatin1String("..."))) plain.chop(3);
  return tip == plain;
}

// One filter for the whole process, made when the first window builds its Help menu.
void InstallTooltipLines() {
  static bool installed = false;
  // Without an application object the flag stays false, so a later call can still install the
  // filter. The filter is a child of qApp and is deleted with it. A second filter would only
  // repeat the work for every event.
  if (installed || !qApp) return;
  installed = true;
  qApp->installEventFilter(new TooltipLines(qApp));
}

}  // namespace

// Builds up to three lines: the tip, the shortcut and the command id, such as "Save the part",
// "Shortcut: Ctrl+S" and "Command: file.save". An empty result tells the event filter to leave the
// tooltip to Qt.
QString CommandTooltip(QWidget* widget, const QPoint& pos) {
  if (!widget) return QString();
  QAction* action = nullptr;
  QString tip;
  auto* menu = qobject_cast<QMenu*>(widget);
  if (menu) {
    action = menu->actionAt(pos);
    if (!action || action->isSeparator() || action->menu()) return QString();
    // A default tip only repeats the entry's text, which the menu already shows, so it is left
    // out.
    if (!IsDefaultActionTip(action)) tip = action->toolTip();
  } else {
    tip = widget->toolTip();
    if (auto* button = qobject_cast<QToolButton*>(widget)) {
      // A tool button can stand for an action; its own tooltip wins, and the action supplies the
      // shortcut and, first of all, the id.
      action = button->defaultAction();
      if (action && tip.isEmpty()) tip = action->toolTip();
    }
  }
  QString id = action ? action->property("handId").toString() : QString();
  if (id.isEmpty()) id = widget->property("handId").toString();
  const QString shortcut = action ? action->shortcut().toString(QKeySequence::NativeText) : QString();
  if (id.isEmpty()) return QString();
  // Outside menus an id alone is not enough to raise a tooltip on a control that has none. A menu
  // entry still gets its command line.
  if (!menu && tip.isEmpty() && shortcut.isEmpty()) return QString();
  QStringList lines;
  if (!tip.isEmpty()) lines << tip;
  if (!shortcut.isEmpty()) lines << QStringLiteral("Shortcut: %1").arg(shortcut);
  lines << QStringLiteral("Command: %1").arg(id);
  return lines.join(QLatin1Char('\n'));
}

// Walks from the widget outwards through its parents and takes the first hand id found, so a label
// inside a named control answers with that control's id. A tool button without an id lends its
// default action's. A null widget, or a menu anywhere on the way, gives an empty id.
QString HoveredHandId(QWidget* widget) {
  QString id;
  for (QObject* object = widget; object; object = object->parent()) {
    if (qobject_cast<QMenu*>(object)) return QString();
    id = object->property("handId").toString();
    if (id.isEmpty())
      if (auto* button = qobject_cast<QToolButton*>(object); button && button->defaultAction())
        id = button->defaultAction()->property("handId").toString();
    // A control inside a panel never borrows the hand id of something outside it.
    if (!id.isEmpty() || qobject_cast<QDockWidget*>(object)) break;
  }
  return id;
}

bool MainWindow::HelpForHoveredCommand() {
  // widgetAt gives null when the pointer is over no widget of this application, which ends in an
  // empty id and false.
  const QString id = HoveredHandId(QApplication::widgetAt(QCursor::pos()));
  if (id.isEmpty()) return false;
  const Manual::CommandHelp* row = Manual::HelpForCommand(id);
  if (!row) return false;
  const QString heading = QString::fromLatin1(row->heading);
  QString why;
  if (ShowManualAt(QString::fromLatin1(row->chapter), heading, why)) {
    ShowOnInfoLine(QStringLiteral("Manual: %1").arg(Manual::Plain(heading)));
  } else {
    SayRefused(QStringLiteral("Opening the manual"), why);
  }
  // True means a manual section was found for the control, even if opening it was refused, since
  // that refusal has already been said. False means there was nothing to look up.
  return true;
}
