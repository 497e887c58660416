// The CAM menu: the CAM job, its pages and operations, the profile toolpath and the
// G-code, and what milling does not offer; the Profile Toolpath dialog.
#include "window/workbenches/AnswersFamily.h"
#include "window/taskmenus/CamMenuFamily.h"
#include "window/taskmenus/CamMenuContext.h"
#include "window/menus/MenuBook.h"

#include "records/CamJob.h"
#include "cam/CamWorkspace.h"
#include "cam/ToolpathForm.h"
#include "window/workbenches/CamFamily.h"
#include "common/ModelHand.h"

#include <QAction>
#include <QActionGroup>
#include <QDockWidget>
#include <QJsonObject>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>

// Holds the window by reference, so the window must outlive this object. Nothing is added to the
// menu bar until BuildCamMenu runs.
CamMenuFamily::CamMenuFamily(CamMenuContext& window) : window(window) {}

CamMenuFamily::~CamMenuFamily() = default;

// Entries appear in the order of the calls below. A second call would add a second CAM menu to the
// bar, so it is meant to run once for a window.
void CamMenuFamily::BuildCamMenu() {
  QMenu* menu = window.Host().menuBar()->addMenu(QStringLiteral("&CAM"));
  // Captures this and not a local, because it is asked again long after this method has returned;
  // each asking reads the job's state at that moment.
  const auto jobWhy = [this] { return window.cam().WhyNoCamJob(); };
  // The CAM dock brings the menu's first entry, Open CAM Job.
  window.cam().BuildCamDock(menu);

  auto* pages = new QActionGroup(menu);
  pages->setExclusive(true);
  QList<QAction*> pageEntries;
  // The label does four jobs: entry text, id slug, page name and the text compared for the tick.
  // "Tools" asks for page "tools", so rewording a label here changes the page it opens as well.
  for (const QString& label :
       {QStringLiteral("Job"), QStringLiteral("Tools"), QStringLiteral("Operations"), QStringLiteral("Program")}) {
    QAction* page = window.menus().MenuAct(
        menu, label, QStringLiteral("cam.page.") + ModelHand::Slug(label),
        [this, label] {
          window.cam().AskCamJob();
          if (CamWorkspace* workspace = window.cam().EnsureCamWorkspace()) workspace->ShowPage(label.toLower());
        },
        jobWhy);
    page->setCheckable(true);
    pages->addAction(page);
    pageEntries << page;
  }
  // The group and the entries are captured by value, since these locals are gone by the time the
  // menu opens.
  connect(menu, &QMenu::aboutToShow, this, [this, pages, pageEntries] {
    // Ticked by the page the workspace shows now, and none while the job is hidden.
    const CamFamily& job = window.cam();
    // The dock is tested before its visibility is read, and the workspace last, so shown being
    // true also guards the PageShown call in the loop below.
    const bool shown = job.camJobDock && job.camJobDock->isVisible() && job.camWorkspace;
    // The one-ticked-entry rule is lifted while the ticks are set one by one, because with the job
    // hidden all of them must end unticked. With page "tools" in front, only Tools is ticked.
    pages->setExclusive(false);
    for (QAction* page : pageEntries)
      page->setChecked(shown && job.camWorkspace->PageShown().compare(page->text(), Qt::CaseInsensitive) == 0);
    pages->setExclusive(true);
  });

  QMenu* operation = menu->addMenu(QStringLiteral("Operation"));
  for (const Cam::OpKind kind :
       {Cam::OpKind::Profile, Cam::OpKind::PocketShape, Cam::OpKind::Face, Cam::OpKind::Drilling}) {
    const QString name = Cam::OpName(kind);
    // The callback returns false for failure and gives the reason in why; true means the operation
    // was taken.
    window.menus().MenuTry(
        operation, name, QStringLiteral("cam.operation.") + ModelHand::Slug(name),
        QStringLiteral("Choosing %1").arg(name),
        [this, kind, name](QString& why) {
          window.cam().AskCamJob();
          why.clear();
          CamWorkspace* workspace = window.cam().EnsureCamWorkspace();
          if (!workspace) return false;
          // The page comes forward before the choice is made, so a refused operation still leaves
          // the operations page showing.
          workspace->ShowPage(QStringLiteral("operations"));
          if (workspace->ChooseOperation(kind)) return true;
          why = QStringLiteral("the CAM job did not take %1").arg(name);
          return false;
        },
        jobWhy);
  }
  operation->addSeparator();
  // This sentence names the kinds listed in the loop above; a kind added there must be added here
  // and its label dropped from the list below.
  const QString fourOnly = QStringLiteral("Not available: milling runs profile, pocket, face and drill only.");
  for (const QString& label :
       {QStringLiteral("Adaptive"), QStringLiteral("Helix"), QStringLiteral("Slot"), QStringLiteral("Engrave"),
        QStringLiteral("Deburr"), QStringLiteral("V-Carve"), QStringLiteral("Tapping"), QStringLiteral("Thread Milling"),
        QStringLiteral("3D Pocket"), QStringLiteral("3D Surface"), QStringLiteral("Waterline")})
    window.menus().MenuGap(operation, label, QStringLiteral("cam.operation.") + ModelHand::Slug(label), fourOnly);

  window.menus().MenuAct(menu, QStringLiteral("Profile Toolpath..."), QStringLiteral("part.profile-toolpath"),
          [this] { ProfileToolpathDialog(); }, {});
  window.menus().MenuTry(
      menu, QStringLiteral("Export G-code..."), QStringLiteral("cam.export-g-code"),
      QStringLiteral("Exporting the program"),
      [this](QString& why) {
        window.cam().AskCamJob();
        why.clear();
        CamWorkspace* workspace = window.cam().EnsureCamWorkspace();
        if (!workspace) return false;
        const QString title = QStringLiteral("Export G-code");
        const QString filter = QStringLiteral("G-code (*.nc *.ngc *.gcode)");
        // In the project folder, but not under the posted program's own name, which a
        // Return would take.
        const QString chosen = window.AskSaveFile(title, workspace->ExportStart(window.ProjectRoot()), filter);
        // A cancelled file question counts as success, so no failure is reported for it; only
        // ExportTo can fail from here on, with its own reason.
        if (chosen.isEmpty()) return true;
        return workspace->ExportTo(chosen, why);
      },
      jobWhy);
  // The posted program's record on its own page, which no other entry of the job opens.
  window.menus().MenuTry(
      menu, QStringLiteral("Show Milling Record"), QStringLiteral("cam.show-milling-record"),
      QStringLiteral("Showing the milling record"),
      [this](QString& why) {
        window.cam().AskCamJob();
        why.clear();
        return window.cam().ShowMillingRecord(why);
      },
      jobWhy);
  menu->addSeparator();
  const QString noDressUps = QStringLiteral("Not available: toolpaths have no dress-ups yet.");
  for (const QString& label : {QStringLiteral("Holding Tags"), QStringLiteral("Ramp Entry"),
                              QStringLiteral("Lead In and Out"), QStringLiteral("Dogbone")})
    window.menus().MenuGap(menu, label, QStringLiteral("cam.") + ModelHand::Slug(label), noDressUps);
  window.menus().MenuGap(menu, QStringLiteral("Material Removal Simulation"), QStringLiteral("cam.material-removal-simulation"),
          QStringLiteral("Not available: the toolpath is drawn over the part, not cut from stock."));
}

// Does nothing when no solid is open, which matters because its menu entry is given no why-not of
// its own.
void CamMenuFamily::ProfileToolpathDialog() {
  if (window.OpenPath().isEmpty()) return;
  // The path is kept in a copy, so the form and the milling work on the same part even if another
  // comes to the front while the form is open.
  const QString part = window.OpenPath();
  QJsonObject spec;
  // An askToolpath that has been set stands in for the form and keeps its contract: fill spec and
  // return true, or return false to stop before any milling.
  const auto& askToolpath = window.cam().askToolpath;
  if (!(askToolpath ? askToolpath(part, spec) : AskForToolpath(&window.Host(), part, spec))) return;
  window.MillProfile(part, spec);
}
