// The guide for a person making a first part: the next-step line in the status bar and
// on the guide strip, the strip with its three steps, Getting Started, Describe a Part
// and the Help menu's guide entries.

#include "commands/Feedback.h"
#include "common/HandId.h"
#include "common/KeptFile.h"
#include "common/Preferences.h"
#include "help/VersionsWindow.h"
#include "project/NextStep.h"
#include "viewport/ViewportWidget.h"
#include "window/workbenches/StudyFamily.h"
#include "window/PartOnSession.h"
#include "window/CentreStack.h"
#include "window/assistant/GuideFamily.h"
#include "window/assistant/GuideContext.h"
#include "window/part/TasksFamily.h"
#include "window/docks/SystemInfoFamily.h"
#include "window/menus/HelpMenuFamily.h"
#include "window/chrome/ToolbarFamily.h"
#include "window/Workspaces.h"

#include <QAction>
#include <QDir>
#include <QJsonObject>
#include <QKeySequence>
#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const char* const kGuideHiddenKey = "Guide/hidden";
const char* const kGuideStateProperty = "guideState";

QSettings& GuideStore() { return LayoutStore(); }

struct GuideStateLook {
  QColor colour;
  int weight;
};

GuideStateLook GuideLookOf(NextStep::StepState state) {
  switch (state) {
    case NextStep::StepState::Done: return {QColor(0xc0, 0xc0, 0xc0), 400};
    case NextStep::StepState::Now: return {QColor(0x00, 0x70, 0xe0), 600};
    default: return {QColor(0x8a, 0x8f, 0x98), 400};
  }
}

QPushButton* GuideButton(QWidget* parent, const QString& text, const QString& tip, const QString& id) {
  auto* button = new QPushButton(text, parent);
  button->setToolTip(tip);
  HandId(button, id);
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  button->setMinimumWidth(button->sizeHint().width());
  return button;
}

}  // namespace

GuideFamily::GuideFamily(GuideContext& window) : window(window) {}

GuideFamily::~GuideFamily() = default;

NextStepFacts GuideFamily::GuideFacts() const {
  NextStepFacts facts;
  const CentreStack* centreStack = window.Centre();
  ViewportWidget* viewport = window.Viewport();
  if (window.OnHomePage()) {
    facts.page = QStringLiteral("home");
  } else if (centreStack && viewport && centreStack->currentWidget() == viewport) {
    facts.page = QStringLiteral("viewport");
  }
  const PartOnSession& partInHand = window.PartInHand();
  facts.workspace = window.CurrentWorkspace();
  facts.partName = partInHand.name;
  facts.partSessionOpen = window.Session() != nullptr;
  facts.partEmpty = facts.partSessionOpen && partInHand.spec.value(QLatin1String("solid")).toObject().isEmpty();
  if (viewport) {
    facts.sketching = viewport->Sketching();
    const SketchTool tool = viewport->SketchToolNow();
    if (facts.sketching) facts.sketchTool = NextStep::SketchToolSaid(int(tool));
    facts.sketchToolClicks = SketchToolTakes(tool);
    // A stroke let go at its first point waits for the next click with that point down,
    // as a dragged one does.
    facts.strokeUnderWay = viewport->StrokeDragging() || viewport->StrokeClicking();
    facts.placing = viewport->PlacementArmed();
  }
  if (facts.workspace == QLatin1String("Strength")) facts.studySteps = window.StudyStepsSaid();
  facts.studyReportReady = window.StudyReportReady();
  facts.taskTitle = window.TaskTitle();
  facts.solidOnTrial = window.SolidOnTrial();
  facts.keptSketch = window.KeptSketchName();
  facts.reportWritten = window.ReportWritten();
  return facts;
}

QString GuideFamily::NextStepSaid() const { return NextStep::Line(GuideFacts()); }

void GuideFamily::NoteGuide() {
  const NextStepFacts facts = GuideFacts();
  const QString line = NextStep::Line(facts);
  if (QLabel* nextStepHint = window.NextStepHint()) {
    if (nextStepHint->text() != line) nextStepHint->setText(line);
    nextStepHint->setVisible(!line.isEmpty());
  }
  if (!guideStrip) return;
  // The tour is of the project it was started in: another project opened ends it, and
  // its steps are never read off that project's parts and studies.
  // A tour wanted from elsewhere belongs to the project open when it is first noted.
  const QString here = QDir::cleanPath(window.ProjectRoot());
  if (!guideWanted) {
    guideProject.reset();
  } else if (!guideProject) {
    guideProject = here;
  } else if (*guideProject != here) {
    guideWanted = false;
    guideProject.reset();
  }
  // The strip belongs to the part the tour stands on: over another tab (another part, a
  // scan) it would speak of a part not in front, and once that part's tab is closed of a
  // part no longer open.
  if (guideProject) {
    if (guidePart.isEmpty()) {
      guidePart = facts.partName;
      guidePartSeen = false;
    }
    if (!guidePart.isEmpty()) {
      const bool open = window.PartTabOpen(guidePart);
      if (open) {
        guidePartSeen = true;
      } else if (guidePartSeen) {
        guideWanted = false;
        guideProject.reset();
      }
    }
  }
  if (!guideProject) {
    guideReached.clear();
    guideLastPart.clear();
    guidePart.clear();
    guidePartSeen = false;
  }
  const bool wanted = guideWanted && !guideHiddenForGood && facts.page == QLatin1String("viewport") &&
                      (guidePart.isEmpty() || facts.partName == guidePart);
  if (!wanted) {
    if (!guideStrip->isHidden()) guideStrip->hide();
    return;
  }
  if (guideStrip->isHidden()) guideStrip->show();
  if (!facts.partName.isEmpty()) guideLastPart = facts.partName;
  std::array<bool, 3>& reached = guideReached[guideLastPart];
  std::array<NextStep::StepState, 3> states = NextStep::StepsOf(facts);
  if (facts.partName.isEmpty() && reached[0]) states[0] = NextStep::StepState::Done;
  states = NextStep::StepsReached(states, reached);
  for (size_t i = 0; i < states.size(); ++i) reached[i] = states[i] == NextStep::StepState::Done;
  for (size_t i = 0; i < states.size(); ++i) {
    QLabel* label = guideSteps[i];
    const QString word = NextStep::StateWord(states[i]);
    if (label->property(kGuideStateProperty).toString() == word) continue;
    label->setProperty(kGuideStateProperty, word);
    const GuideStateLook look = GuideLookOf(states[i]);
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: %2; background: transparent; border: 0;")
                             .arg(look.colour.name(), QString::number(look.weight)));
    label->setToolTip(word);
  }
  // The strip always says what to do: the step that is now names its controls when the
  // window waits for nothing in particular.
  const QString stripLine = NextStep::GuideLine(facts, states);
  if (guideLine->text() != stripLine) guideLine->setText(stripLine);
}

void GuideFamily::BuildGuideStrip(QVBoxLayout* layout) {
  if (guideStrip || !layout) return;
  auto* strip = new QWidget(&window.Host());
  strip->setObjectName(QStringLiteral("GuideStrip"));
  HandId(strip, QStringLiteral("guide.strip"));
  strip->setAttribute(Qt::WA_StyledBackground, true);
  strip->setStyleSheet(QStringLiteral("#GuideStrip { background: %1; border-bottom: 1px solid %2; }")
                           .arg(QColor(0x2f, 0x2f, 0x2f).name(), QColor(0x38, 0x38, 0x38).name()));
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(10, 4, 8, 4);
  row->setSpacing(14);
  static const char* const kGuideStepTexts[] = {"1  Part", "2  Study", "3  Report"};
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
  guideLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // Beside a narrow view the line goes on to a second line rather than losing its end.
  guideLine->setWordWrap(true);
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
  connect(close, &QPushButton::clicked, this, [this] {
    guideWanted = false;
    NoteGuide();
  });
  connect(hide, &QPushButton::clicked, this, [this] {
    GuideStore().setValue(QLatin1String(kGuideHiddenKey), true);
    KeptFile::SyncSettings(GuideStore());
    guideWanted = false;
    guideHiddenForGood = true;
    NoteGuide();
  });
  layout->addWidget(strip);
  strip->hide();
  guideStrip = strip;
  guideHiddenForGood = GuideStore().value(QLatin1String(kGuideHiddenKey), false).toBool();
  guideTimer = new QTimer(this);
  guideTimer->setInterval(400);
  connect(guideTimer, &QTimer::timeout, this, &GuideFamily::NoteGuide);
  guideTimer->start();
  // A pick answers with the line as it stands after the pick, not as the last tick found
  // the window: the first pick on a part just opened would otherwise meet a line that
  // still says the study has no part, for as long as the tick takes to come (longer on a
  // busy machine). Queued, so that the pick's own handlers have run.
  // The tool's hint is said with the tool: the row shows the new tool at once, and a hint
  // of the tool just left would tell the person to click a centre that nothing takes.
  if (ViewportWidget* viewport = window.Viewport()) {
    connect(viewport, &ViewportWidget::FacePicked, this, &GuideFamily::NoteGuide, Qt::QueuedConnection);
    connect(viewport, &ViewportWidget::SketchToolChanged, this, &GuideFamily::NoteGuide, Qt::QueuedConnection);
  }
}

QStringList GuideFamily::GuideStripSaid() const {
  if (!guideStrip || guideStrip->isHidden()) return {};
  QStringList lines;
  for (QLabel* step : guideSteps)
    lines << QStringLiteral("%1\t%2").arg(step->property(kGuideStateProperty).toString(), step->text());
  lines << QStringLiteral("line\t%1").arg(guideLine->text());
  return lines;
}

void GuideFamily::ProjectFolderMoved(const QString& from, const QString& to) {
  if (guideProject && *guideProject == QDir::cleanPath(from)) guideProject = QDir::cleanPath(to);
}

void GuideFamily::FirstPartGuided() {
  const QString what = QStringLiteral("Getting Started");
  const QString root = window.ProjectRoot();
  // The sample the guide left, by its folder's name; empty when it stayed in the project.
  QString sampleLeft;
  if (!root.isEmpty() && window.FolderIsASample(root)) {
    // A sample stays as shipped: the guide starts in a new project of the person's.
    // Loading asks about the sample's unsaved work and says its own failure; the folder
    // made for nothing goes again while it is empty.
    QString why;
    const QString folder = window.NewUntitledProject(why);
    if (folder.isEmpty()) {
      window.SayRefused(what, why);
      return;
    }
    window.LoadProject(folder);
    if (QDir::cleanPath(window.ProjectRoot()) != QDir::cleanPath(folder)) {
      QDir().rmdir(folder);
      return;
    }
    sampleLeft = QDir(root).dirName();
  } else if (!window.HomeProjectOpen(what)) {
    return;
  }
  // Always a new part, even with one in hand, beside whatever work the project holds:
  // the guide starts from an empty one. It stands in the person's project, so that is
  // said, here and in the message log, with what keeps it (an empty part has nothing to
  // write, and a save holds it only once it holds a sketch or a body) and, when the
  // project is another than the one open before, with what became of that one.
  const QString name = window.NextPartName();
  window.OpenEmptySession(window.ProjectRoot(), name);
  const QString projectRoot = window.ProjectRoot();
  const PartOnSession& partInHand = window.PartInHand();
  if (partInHand.name == name && QDir::cleanPath(partInHand.folder) == QDir::cleanPath(projectRoot)) {
    const QString said =
        sampleLeft.isEmpty()
            ? QStringLiteral(
                  "Getting Started opened the empty part %1 in the project %2; a save keeps it once it holds a "
                  "sketch or a body")
                  .arg(name, QDir(projectRoot).dirName())
            : QStringLiteral(
                  "Getting Started closed the sample %3, which nothing is added to, and opened the empty part %1 "
                  "in the new project %2; a save keeps the part once it holds a sketch or a body")
                  .arg(name, QDir(projectRoot).dirName(), sampleLeft);
    window.SayEngine(said, false);
    Feedback::For(&window.Host())->Note(Feedback::Info, said, QString());
  }
  window.SetWorkspace(QStringLiteral("Model"));
  GuideStore().remove(QLatin1String(kGuideHiddenKey));
  KeptFile::SyncSettings(GuideStore());
  window.ForgetReportWritten();
  guideWanted = true;
  guideHiddenForGood = false;
  guideProject = QDir::cleanPath(projectRoot);
  guideReached.clear();
  guideLastPart.clear();
  guidePart = partInHand.name == name ? name : QString();
  guidePartSeen = false;
  NoteGuide();
}

void GuideFamily::BuildGuideHelpEntries() {
  QMenu* menu = window.MenuNamed(QStringLiteral("Help"));
  if (!menu) return;
  QAction* before = nullptr;
  for (QAction* entry : menu->actions())
    if (entry->property("handId").toString() == QLatin1String("help.about")) before = entry;
  if (QAction* shortcuts = window.toolbar().ActionFor(QStringLiteral("help.keyboard-shortcuts"))) {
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
      QStringLiteral("A new part with the Part, Study and Report steps marked"), [this] { FirstPartGuided(); });
  // Every version and what changed in it are the Versions window's rows.
  add(QStringLiteral("Release Notes"), QStringLiteral("help.release-notes"),
      QStringLiteral("Every published version and what changed in it"), [this] { ShowVersionsWindow(&window.Host(), HelpMenuFamily::OwnVersion()); });
  add(QStringLiteral("Report a Problem..."), QStringLiteral("help.report-a-problem"), QString(),
      [this] { window.systemInfo().ShowReportProblem(); });
  add(QStringLiteral("Save System Info..."), QStringLiteral("help.save-system-info"),
      QStringLiteral("Version, system, GPU and engines as a text file. No project content, no keys"),
      [this] { window.systemInfo().SaveSystemInfo(QString()); });
  menu->setToolTipsVisible(true);
}

void GuideFamily::BuildGuideMenus() {
  BuildGuideHelpEntries();
  // Escape leaves the nearest mode wherever the focus stands in the window.
  if (!escapeShortcut) {
    escapeShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), &window.Host());
    escapeShortcut->setContext(Qt::WindowShortcut);
    connect(escapeShortcut, &QShortcut::activated, this, [this] { window.EscapeNearest(); });
  }
}
