// The main window's side of machining a part: the CAM dock that holds the CAM
// workspace and its Open CAM Job entry, the dock kept with the arrangement it was
// opened in, the part and engine handed to the workspace, picks turned into names for
// the operation, and one milling run from its spec file to the program it posted.

#include "window/workbenches/CamFamily.h"

#include "studies/PanelControls.h"
#include "cam/CamWorkspace.h"
#include "records/CamJob.h"
#include "common/AfterFirstPaint.h"
#include "common/FileNames.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "common/KeptFile.h"
#include "common/RecordFields.h"
#include "engine/Engine.h"
#include "engine/RunReplies.h"
#include "sheets/CadCamSheet.h"
#include "viewport/ViewportWidget.h"
#include "partfacts/PartSession.h"
#include "window/workbenches/CamContext.h"
#include "window/Workspaces.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

constexpr int kCamMillTimeoutMs = 600000;

const QString& CamNoPartOpen() {
  static const QString sentence = QStringLiteral("No solid part is open");
  return sentence;
}

// A face or an edge as the job's list says it to a person: its number, its shape and
// its size ("Face 7: round wall, 20 mm across"), never the engine's token.
QString CamPickSaid(const PartSubshape& shape) {
  const bool face = shape.kind == QLatin1String("face");
  const QString named = QStringLiteral("%1 %2").arg(face ? QStringLiteral("Face") : QStringLiteral("Edge"),
                                                    QString::number(shape.index));
  const QString across = Cam::LengthText(2 * shape.radiusMm);
  const QString length = Cam::LengthText(shape.sizeMm);
  QString what;
  if (shape.geometry.isEmpty())
    return named;
  if (face && shape.geometry == QLatin1String("Plane"))
    what = Figures::InPrint(
        QStringLiteral("flat, %1")
            .arg(FigureOfRecord(shape.sizeMm, QStringLiteral("mm2"), 1, Figures::Zeros::Trim)));
  else if (face && shape.geometry == QLatin1String("Cylinder") && shape.hasRadius)
    what = QStringLiteral("round wall, %1 across").arg(across);
  else if (face)
    what = QStringLiteral("%1 face").arg(shape.geometry.toLower());
  else if (shape.geometry == QLatin1String("Line"))
    what = QStringLiteral("straight, %1").arg(length);
  else if (shape.geometry == QLatin1String("Circle") && shape.hasRadius)
    what = QStringLiteral("circle, %1 across").arg(across);
  else
    what = QStringLiteral("%1 edge, %2").arg(shape.geometry.toLower(), length);
  return QStringLiteral("%1: %2").arg(named, what);
}

// The engine's sentence with each face or edge it names by token named as the part's
// own face or edge.
QString CamSentenceNamed(QString sentence, const QList<PartSubshape>& subshapes) {
  for (const PartSubshape& shape : subshapes)
    if (!shape.token.isEmpty() && shape.kind != QLatin1String("vertex") && sentence.contains(shape.token))
      sentence.replace(shape.token, QStringLiteral("%1 %2").arg(shape.kind == QLatin1String("face") ? QStringLiteral("Face")
                                                                                                    : QStringLiteral("Edge"),
                                                                QString::number(shape.index)));
  return sentence;
}

// The part's size as measured, by its session or by the build that wrote its file, so
// that the job's sizes are known before any operation is run: never the box of the
// facets a view draws of it, which falls short of a round part's diameter.
void CamPartSizeTold(CamWorkspace& workspace, const CamContext& window) {
  double size[3] = {0, 0, 0};
  const bool known = window.PartSizeOf(workspace.partPath, size);
  const double box[6] = {0, 0, 0, size[0], size[1], size[2]};
  workspace.SetPartBox(known, box);
}

// The part a milling record milled: the file it names, looked for beside the record as
// its program is; empty when it names none.
QString CamPartOf(const QString& record) {
  const QString of = RecordFields::Text(ReadJsonObject(record).value(QLatin1String("of")).toObject(), "path");
  if (of.isEmpty()) return QString();
  return QDir::cleanPath(QDir(QFileInfo(record).absolutePath()).filePath(QFileInfo(of).fileName()));
}

// The job's part and the part a record milled are one file, by its path or by where its
// links lead.
bool CamSamePart(const QString& job, const QString& milled) {
  if (job.isEmpty() || milled.isEmpty()) return false;
  return QDir::cleanPath(QFileInfo(job).absoluteFilePath()) == milled || QFileInfo(job) == QFileInfo(milled);
}

}  // namespace

QString CamJobMoveSaid(const QString& tabLeft, const QString& tabNow, const QString& workspaceLeft,
                       const QString& workspaceNow) {
  if (workspaceLeft.isEmpty())
    return QStringLiteral("Switched from the %1 tab to the %2 tab to open the CAM job").arg(tabLeft, tabNow);
  if (tabLeft.isEmpty())
    return QStringLiteral("Switched from %1 to the %2 workspace to open the CAM job").arg(workspaceLeft, workspaceNow);
  return QStringLiteral("Switched from the %1 tab to the %2 tab, and from %3 to the %4 workspace, to open the CAM job")
      .arg(tabLeft, tabNow, workspaceLeft, workspaceNow);
}

CamFamily::CamFamily(CamContext& window) : window(window) {}

void CamFamily::BuildCamDock(QMenu* menu) {
  if (camJobDock) return;
  // The dock is made now, for the arrangements and saved layouts that place it, and its
  // workspace when first wanted or once the window has drawn: most sessions never mill,
  // and the workspace's pages take longer to build than all the menus together.
  QMainWindow& host = window.Host();
  auto* dock = new QDockWidget(QStringLiteral("CAM"), &host);
  dock->setObjectName(QStringLiteral("CamDock"));
  host.addDockWidget(Qt::RightDockWidgetArea, dock);
  dock->hide();
  camJobDock = dock;

  connect(dock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    if (!camJobDock) return;
    if (visible) EnsureCamWorkspace();
    const Workspaces* workspaces = window.TheWorkspaces();
    const bool arranging = workspaces && workspaces->applying;
    // Only a dock the person closed takes its toolpath along; one covered by a tabbed
    // dock, or put away by another arrangement, keeps the program drawn over its part.
    // The dock hears that an arrangement hid it only once the arrangement is in place,
    // and the job notes that it was put away just after: the path is let go when the
    // switch has settled and the dock is still closed by nobody but the person.
    if (!visible && !arranging && camJobDock->isHidden()) ForgetCamSaid();
    if (!visible && !arranging)
      QTimer::singleShot(0, this, [this] {
        if (ViewportWidget* viewport = window.Viewport(); camJobDock && !PathKept() && viewport)
          viewport->ClearToolpath();
      });
    // Whether the person has the job open in its own arrangement: another arrangement
    // being put in place shows and hides docks by its own saved state, which says
    // nothing of that.
    if (!workspaces || workspaces->current == camArrangement) camOpenHere = !camJobDock->isHidden();
    // A layout kept from an earlier run that shows the dock before any job was opened in
    // this one, or Home giving back the panels it put away, stands over no job of its own
    // and would draw a program's path the person has not asked for: it waits, closed,
    // until the job is asked for.
    // The layout given back at the start is the one the person quit with: a job left open
    // then opens again once the project left open is back (OpenJobLeftOpen).
    if (visible && !camJobOpened && arranging && !camStartSeen) camLeftOpenIn = workspaces->current;
    if (visible && !camJobOpened)
      QTimer::singleShot(0, this, [this] {
        if (camJobDock && !camJobOpened && camJobDock->isVisible()) camJobDock->hide();
      });
  });
  if (Workspaces* workspaces = window.TheWorkspaces())
    connect(workspaces, &Workspaces::Changed, this, &CamFamily::FollowCamArrangement);
  // The dock's own entry in the Window menu opens the job, as Open CAM Job does.
  connect(dock->toggleViewAction(), &QAction::triggered, this, [this](bool checked) {
    if (checked) OpenCamJob();
  });

  QAction* open = menu->addAction(QStringLiteral("Open CAM Job"));
  HandId(open, QStringLiteral("part.cam-job"));
  openCamJobAction = open;
  connect(open, &QAction::triggered, this, [this] { AskCamJob(true); });
  AfterFirstPaint(&host, [self = QPointer<CamFamily>(this)] {
    if (self) self->EnsureCamWorkspace();
  });
}

CamWorkspace* CamFamily::EnsureCamWorkspace() {
  if (camWorkspace || !camJobDock) return camWorkspace;
  // Made in the dock itself: a finished workspace handed to it would be restyled whole
  // by the move under the program's style sheet.
  auto* workspace = new CamWorkspace(camJobDock);
  camWorkspace = workspace;
  workspace->viewport = window.Viewport();
  workspace->partChangedSince = [this](const QString& file) { return window.PartChangedSince(file); };
  workspace->pathWanted = [this] { return camJobOpened && PathKept(); };
  // Scrolling the job's form past a number box never changes a depth or a feed.
  PanelControls::HoldWheelUntilFocused(workspace);
  camJobDock->setWidget(workspace);
  if (camJobDock->isVisible()) workspace->show();
  connect(workspace, &CamWorkspace::RunAsked, this, &CamFamily::RunCamSpec);
  connect(workspace, &CamWorkspace::RecordAsked, this, [this] {
    QString why;
    if (!ShowMillingRecord(why)) SayCam(why, true);
  });
  connect(workspace, &CamWorkspace::PickAsked, this, [this, workspace] {
    const QList<PartSubshape>& subshapes = window.Subshapes();
    const ViewportWidget* viewport = window.Viewport();
    const int pickedEdge = window.PickedEdge();
    QString face;
    if (viewport && viewport->LitFace() > 0) face = TokenOfFace(subshapes, viewport->LitFace());
    const PartSubshape* edge = pickedEdge > 0 ? EdgeByIndex(subshapes, pickedEdge) : nullptr;
    if (!face.isEmpty()) {
      workspace->AddPicked(face, CamPickSaid(*FaceByIndex(subshapes, viewport->LitFace())));
    } else if (edge) {
      workspace->AddPicked(edge->token, CamPickSaid(*edge));
    } else {
      workspace->NothingPicked(subshapes.isEmpty()
                                   ? QStringLiteral("the part is not open in a live session, so no face has a name yet")
                                   : QStringLiteral("nothing is picked in the viewport"));
    }
  });
  // Made late, it takes up the part the window last told the job of: the part open
  // then, and the reason the Open CAM Job entry gives while it is greyed.
  if (openCamJobAction) {
    const QString why = openCamJobAction->isEnabled() ? QString() : openCamJobAction->statusTip();
    workspace->SetEngineAvailable(!Engine::Locate().isEmpty(),
                                  QStringLiteral("the Kesk command line is not beside this window"));
    workspace->SetPart(window.OpenPath(), why);
    CamPartSizeTold(*workspace, window);
    LetPathGoUntilOpened();
  }
  return workspace;
}

void CamFamily::AskCamJob(bool sayOpen) {
  // The job is its part's: asked for over a drawing of the part, it opens over the part's
  // own tab, which comes forward, and stays with that tab as the person moves between them.
  // The person is told of the tab as of the workspace below, or the drawing they were
  // looking at would seem to have gone.
  QString tabLeft;
  QString tabNow;
  if (window.DocumentInFrontKind() == QLatin1String("drawing")) {
    const QString drawing = window.DocumentInFrontTitle();
    QString why;
    if (!window.BringPartTabForward(window.OpenPath(), why)) {
      SayCam(why, true);
      return;
    }
    if (window.DocumentInFrontTitle() != drawing) {
      tabLeft = drawing;
      tabNow = window.DocumentInFrontTitle();
    }
  }
  // The job mills the part: asked for under a study's workspace, it opens under the
  // part's own, not beside that study's set-up, and comes back there. A program that
  // comes back on its own (a run's answer, a project reopened) leaves the person where
  // they are.
  // The person is told, or the study they were in would seem to have gone.
  QString left;
  if (Workspaces* spaces = window.TheWorkspaces(); spaces && spaces->started &&
      (spaces->current == QLatin1String("Strength") || spaces->current == QLatin1String("Thermal"))) {
    const QString was = spaces->current;
    spaces->SwitchTo(QStringLiteral("Model"));
    if (spaces->current != was) left = was;
  }
  OpenCamJob();
  if (!tabLeft.isEmpty() || !left.isEmpty()) {
    SayCam(CamJobMoveSaid(tabLeft, tabNow, left.isEmpty() ? QString() : Workspaces::ShownName(left),
                          Workspaces::ShownName(QStringLiteral("Model"))),
           false);
    return;
  }
  if (!sayOpen) return;
  // Asked for while it already stands open, the job changes nothing the eye catches: the
  // info line says which job is open and where, so that the entry is never a dead click.
  if (!camJobDock || camJobDock->isHidden()) {
    const QString why = WhyNoCamJob();
    SayCam(QStringLiteral("The CAM job did not open: %1").arg(why.isEmpty() ? CamNoPartOpen() : why), true);
    return;
  }
  const QString page = camWorkspace ? camWorkspace->PageShown() : QString();
  const QString pageSaid = page.isEmpty() ? QString() : page.at(0).toUpper() + page.mid(1);
  if (!camWorkspace || camWorkspace->partPath.isEmpty())
    SayCam(QStringLiteral("The CAM panel is open with no job: %1").arg(CamNoPartOpen().toLower()), false);
  else
    SayCam(QStringLiteral("The CAM panel already shows the CAM job of %1, at its %2 page")
               .arg(QFileInfo(camWorkspace->partPath).completeBaseName(), pageSaid),
           false);
}

void CamFamily::OpenCamJob() {
  if (!camJobDock) return;
  // Made before the dock shows, so that it is laid out with the dock's first showing.
  CamWorkspace* workspace = EnsureCamWorkspace();
  const bool wasVisible = camJobDock->isVisible();
  if (const Workspaces* workspaces = window.TheWorkspaces()) camArrangement = workspaces->current;
  if (ViewportWidget* viewport = window.Viewport()) viewport->SetToolpathShown(true);
  camJobOpened = true;
  camPart = window.OpenPath();
  camHiddenBySwitch = false;
  camHiddenByTab = false;
  camJobDock->show();
  camJobDock->raise();
  // Shown by its own Window menu entry, the dock was already open before its arrangement
  // was named here, and its showing counted for none: the job is open in this one now.
  camOpenHere = true;
  QMainWindow& host = window.Host();
  // A layout kept from an earlier run can name the dock in a column that it then has no
  // place in: shown there it draws nowhere, and its column stands empty. It is put back
  // in the right column, where it opens whole; also when its own Window menu entry has
  // shown it there just before asking for the job.
  bool placed = false;
  if (!camJobDock->isFloating() && host.layout()) {
    host.layout()->activate();
    if (!host.rect().intersects(camJobDock->geometry())) {
      host.removeDockWidget(camJobDock);
      host.addDockWidget(Qt::RightDockWidgetArea, camJobDock);
      camJobDock->show();
      placed = true;
    }
  }
  // Back as the person left it at the quit, the dock stands where the kept layout put it,
  // at the width it was left at.
  if (placed || (!wasVisible && !camBackAsLeft)) {
    QDockWidget* planDock = window.PlanDockWidget();
    if (planDock && !planDock->isFloating()) host.splitDockWidget(camJobDock, planDock, Qt::Horizontal);
    int wanted = std::min(workspace ? workspace->WidthWanted() : host.width() / 2, host.width() / 2);
    // On a laptop's screen the listing's width would leave the view a strip: the dock asks
    // no more than leaves the view its share, and the listing scrolls its longest lines.
    if (const int share = window.RightColumnWithinShare(); share >= 0)
      wanted = std::min(wanted, std::max(share, camJobDock->minimumSizeHint().width()));
    host.resizeDocks({camJobDock.data()}, {wanted}, Qt::Horizontal);
  }
  const QString openPath = window.OpenPath();
  NoteCamPart(openPath, openPath.isEmpty() ? CamNoPartOpen() : QString());
  if (!workspace) return;
  // A program the project kept for this part comes back with its job.
  if (const QString kept = workspace->programOfPart.value(workspace->partPath);
      !workspace->program.read && !kept.isEmpty()) {
    workspace->ShowProgram(kept);
  } else if (const ViewportWidget* viewport = window.Viewport();
             workspace->program.read && viewport && viewport->ToolpathVertices().empty()) {
    // The path was let go while the job was closed over another tab: it comes back with
    // the job, the tool where the scrubber left it.
    const int at = workspace->Scrubbed();
    workspace->FillProgram();
    workspace->ScrubTo(at);
  }
  // The part may have been built again since the program was posted.
  workspace->SayWhetherReady();
  if (workspace->program.read)
    workspace->ScrubTo(workspace->Scrubbed());
  else
    workspace->ShowPage(QStringLiteral("job"));
}

void CamFamily::NoteCamPart(const QString& part, const QString& why) {
  const bool found = !Engine::Locate().isEmpty();
  if (openCamJobAction) {
    const bool can = !part.isEmpty() && found;
    openCamJobAction->setEnabled(can);
    openCamJobAction->setToolTip(can ? QString() : why);
    openCamJobAction->setStatusTip(can ? QString() : why);
  }
  if (!camWorkspace) return;
  camWorkspace->SetEngineAvailable(found, QStringLiteral("the Kesk command line is not beside this window"));
  // An edit that no file holds yet leaves the job on its part's file, with its program
  // kept and said to be out of date, rather than on no part at all.
  const QString jobPart =
      part.isEmpty() && window.PartChangedSince(camWorkspace->partPath) ? camWorkspace->partPath : part;
  camWorkspace->SetPart(jobPart, why);
  CamPartSizeTold(*camWorkspace, window);
  // The part may have changed since its program was posted.
  camWorkspace->SayWhetherReady();
  // A program the part brings back is the job's: its path is drawn with the job, not
  // over the part before the job is opened.
  LetPathGoUntilOpened();
}

void CamFamily::LetPathGoUntilOpened() {
  // Once the job has been opened its path follows the dock, the tabs and the workspaces,
  // each of which takes it along or puts it back with its part.
  if (camJobOpened) return;
  if (ViewportWidget* viewport = window.Viewport(); viewport && !PathKept()) viewport->ClearToolpath();
}

void CamFamily::FollowCamArrangement() {
  const Workspaces* workspaces = window.TheWorkspaces();
  if (!camJobDock || !workspaces) return;
  // The toolpath is the job's overlay: a study's workspace shows its own marks on the
  // part, not the mill's moves, which come back with the job's workspace.
  if (ViewportWidget* viewport = window.Viewport())
    viewport->SetToolpathShown(camArrangement.isEmpty() || workspaces->current == camArrangement);
  if (workspaces->current != camArrangement) ForgetCamSaid();
  const bool atStart = !std::exchange(camStartSeen, true);
  if (camArrangement.isEmpty()) {
    // No job was opened in this run: an arrangement's kept state that shows the dock
    // brings it over no part of its own, and waits closed; the job left open at the quit
    // waits for its own arrangement only while that one stands. Any other arrangement
    // brings the dock only when the job is asked for.
    if (!atStart && workspaces->current != camLeftOpenIn) camLeftOpenIn.clear();
    if (camJobDock->isVisible()) camJobDock->hide();
    if (!camLeftOpenIn.isEmpty()) QTimer::singleShot(0, this, &CamFamily::OpenJobLeftOpen);
    return;
  }
  if (workspaces->current == camArrangement) {
    if (!camHiddenBySwitch) return;
    if (window.OpenPath() == camPart) {
      camHiddenBySwitch = false;
      OpenCamJob();
    } else if (camJobDock->isVisible()) {
      // The arrangement's saved state brought the dock back over a tab that is not the
      // job's: it waits, still owed, for its part to be in front.
      camJobDock->hide();
    }
    return;
  }
  // The arrangement just put in place may have hidden the dock already by its saved
  // state; the job was open all the same and comes back with its own arrangement.
  if (camJobDock->isVisible() || camOpenHere) {
    camHiddenBySwitch = true;
    camJobDock->hide();
  }
}

void CamFamily::FollowTabInFront() {
  if (!camJobDock) return;
  const QString kind = window.DocumentInFrontKind();
  // A scan, a drawing or Home has no part to mill: the job goes with its path, both
  // kept, and comes back with its part's tab.
  const bool partless =
      kind == QLatin1String("scan") || kind == QLatin1String("drawing") || window.OpenPath().isEmpty();
  // The tabs of a project being reopened come forward one after another: the job left
  // open comes back once they are all there, over the tab left in front.
  if (!camLeftOpenIn.isEmpty() && !camJobOpened) QTimer::singleShot(0, this, &CamFamily::OpenJobLeftOpen);
  if (partless) {
    ForgetCamSaid();
    if (!camJobDock->isVisible()) return;
    camHiddenByTab = true;
    camHiddenBySwitch = true;
    camJobDock->hide();
    if (ViewportWidget* viewport = window.Viewport()) viewport->SetToolpathShown(false);
    return;
  }
  if (!camHiddenByTab || window.OpenPath() != camPart) return;
  camHiddenByTab = false;
  const Workspaces* workspaces = window.TheWorkspaces();
  // Under another workspace the job waits for its own, which brings it back.
  if (workspaces && !camArrangement.isEmpty() && workspaces->current != camArrangement) return;
  OpenCamJob();
}

void CamFamily::OpenJobLeftOpen() {
  if (camLeftOpenIn.isEmpty() || camJobOpened || !camJobDock) {
    camLeftOpenIn.clear();
    return;
  }
  // Over Home it waits for the project's tabs. Only the window start-up made gives back
  // the session left: another window's layout names a dock of some other window's job.
  const Workspaces* workspaces = window.TheWorkspaces();
  if (!workspaces || workspaces->current != camLeftOpenIn || window.DocumentInFrontKind().isEmpty() ||
      !window.RemembersLast())
    return;
  camLeftOpenIn.clear();
  camBackAsLeft = true;
  OpenCamJob();
  camBackAsLeft = false;
}

void CamFamily::KeepSavedProgram(const QString& record) {
  const QString part = CamPartOf(record);
  CamWorkspace* workspace = part.isEmpty() ? nullptr : EnsureCamWorkspace();
  if (!workspace) return;
  workspace->programOfPart.insert(part, record);
}

bool CamFamily::TakePostedProgram(const QString& record) {
  const QString part = CamPartOf(record);
  CamWorkspace* workspace = part.isEmpty() ? nullptr : EnsureCamWorkspace();
  if (!workspace) return false;
  // Posted for a part the job is not on now (its tab went behind during the run), the
  // program waits for that part, as a project's kept program does.
  if (!CamSamePart(workspace->partPath, part)) {
    workspace->programOfPart.insert(part, record);
    return false;
  }
  const bool loaded = LoadCamProgram(record);
  // The path is the job's overlay: over a part whose job is closed it is drawn when the
  // job opens, not before.
  if (ViewportWidget* viewport = window.Viewport(); viewport && !PathKept()) viewport->ClearToolpath();
  return loaded;
}

bool CamFamily::OpenCamProgram(const QString& record) {
  CamWorkspace* workspace = EnsureCamWorkspace();
  if (!workspace) return false;
  if (camJobDock && !camJobDock->isVisible()) OpenCamJob();
  return LoadCamProgram(record);
}

bool CamFamily::ShowMillingRecord(QString& why) {
  CamWorkspace* workspace = EnsureCamWorkspace();
  if (!workspace || !workspace->program.read) {
    why = kCamNoMillingRecord;
    return false;
  }
  window.ShowMillingRecordPage(workspace->program.recordPath);
  return true;
}

bool CamFamily::LoadCamProgram(const QString& record) {
  CamWorkspace* workspace = EnsureCamWorkspace();
  if (!workspace) return false;
  const bool loaded = workspace->ShowProgram(record);
  if (CadCamSheet* sheet = window.TheCadCamSheet(); loaded && sheet) sheet->Show(workspace->program.record);
  SayCam(workspace->StatusSaid(), !loaded);
  return loaded;
}

void CamFamily::RunCamSpec(const QString& part, const QJsonObject& spec) {
  const QString folder = QFileInfo(part).absolutePath();
  const QString name = spec.value(QLatin1String("name")).toString();
  const QString specName = QStringLiteral("%1.mill.json").arg(name);
  const auto refuse = [this](const QString& why) {
    if (CamWorkspace* workspace = EnsureCamWorkspace()) workspace->Refused(why);
  };
  // The name is typed by a person or set by the model's hand, and becomes three files
  // in the part's folder: each must stay one file there.
  QString why;
  QString specPath;
  QString programPath;
  QString recordPath;
  if (!FileNameIsSafe(name, why) || !FileInFolder(folder, specName, specPath, why) ||
      !FileInFolder(folder, QStringLiteral("%1.nc").arg(name), programPath, why) ||
      !FileInFolder(folder, QStringLiteral("%1.cadcam.json").arg(name), recordPath, why)) {
    refuse(why);
    return;
  }
  QString operand;
  if (!Engine::Operand(specName, operand, why)) {
    refuse(why);
    return;
  }
  // Written whole or not at all: a failed write keeps the spec that was there.
  QSaveFile file(specPath);
  const QByteArray bytes = QJsonDocument(spec).toJson(QJsonDocument::Indented);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !KeptFile::Commit(file)) {
    refuse(QStringLiteral("Cannot save %1: %2").arg(specName, file.errorString()));
    return;
  }

  const QString said = QStringLiteral("running kesk cad mill %1").arg(specName);
  SayCam(said, false);
  if (CamWorkspace* workspace = EnsureCamWorkspace()) workspace->Running(said);
  // The program's toolpath is drawn over the part in front when it comes: its tab
  // stays in front until then.
  const int document = window.DocumentInFrontId();
  if (document > 0) window.DocumentBusy(document, true, QStringLiteral("milling"));
  // The workspace the run was asked in, where its path is drawn when it ends.
  const Workspaces* arrangements = window.TheWorkspaces();
  const QString asked = arrangements ? arrangements->current : QString();
  // The run goes in the part's folder on its own; the window's project root stays
  // the project's, so verbs started meanwhile still run where they belong.
  QPointer<CamFamily> self(this);
  // Left before it ends, the run's program stays in its part's folder and is said of its
  // project: the job, the view and the items now serve the next project.
  const RunTie tie = window.TieARun();
  Engine::RunJsonAsyncIn(
      this, folder, {QStringLiteral("cad"), QStringLiteral("mill"), operand, QStringLiteral("--json")},
      [self, name, specPath, recordPath, document, asked, tie](const EngineReply& reply) {
        if (!self) return;
        CamFamily* cam = self;
        CamContext& window = cam->window;
        if (document > 0) window.DocumentBusy(document, false, QString());
        if (CamWorkspace* workspace = cam->EnsureCamWorkspace()) workspace->RunEnded();
        // The engine link reads the answer only after exit code 0; exit code 2 also
        // carries one, read here.
        QJsonObject answer;
        if (reply.json.isObject())
          answer = reply.json.object();
        else if (const QJsonDocument read = QJsonDocument::fromJson(reply.out.toUtf8()); read.isObject())
          answer = read.object();
        const bool accepted = reply.ran && (reply.exitCode & ~2) == 0 && answer.contains(QLatin1String("gcode"));
        const QString otherwise =
            reply.exitCode != 0 && (reply.exitCode & ~2) != 0
                ? QStringLiteral("the engine ended with code %1 and gave no reason, so its tool path is not taken")
                      .arg(QString::number(reply.exitCode))
                : QStringLiteral("the engine's answer holds no program, so there is no tool path to show");
        if (!window.StillTied(tie)) {
          if (CamWorkspace* workspace = cam->camWorkspace) workspace->Refused(QString());
          window.SayOfTheProjectLeft(tie,
                                     accepted ? QStringLiteral("cad mill wrote %1.nc and %1.cadcam.json").arg(name)
                                              : EngineSentence(reply, otherwise),
                                     !accepted);
          return;
        }
        if (accepted) {
          // A run asked with the dock open over another workspace than the one the job was
          // opened in shows its path there: the person asked for it where they are.
          const Workspaces* now = window.TheWorkspaces();
          if (now && !asked.isEmpty() && now->current == asked && cam->camArrangement != asked &&
              cam->camJobDock && cam->camJobDock->isVisible()) {
            cam->camArrangement = asked;
            cam->camOpenHere = true;
            cam->camHiddenBySwitch = false;
            if (ViewportWidget* viewport = window.Viewport()) viewport->SetToolpathShown(true);
          }
          // A job put away by the person's going to another workspace while it ran stays
          // put away: its program is loaded into it there, and its path, kept, comes
          // back with the job's own workspace rather than draw over the study's part.
          const bool away = now && cam->camHiddenBySwitch && !cam->camArrangement.isEmpty() &&
                            now->current != cam->camArrangement;
          const bool shown = away ? cam->LoadCamProgram(recordPath) : cam->OpenCamProgram(recordPath);
          // The path is drawn only in the job's workspace: the line says which, for one
          // the person has left meanwhile shows nothing of it until they come back. A
          // result's colour map on show there keeps the path off the part, and the line
          // says so rather than send the person to look for it.
          if (shown && cam->camWorkspace && !cam->camArrangement.isEmpty()) {
            const ViewportWidget* viewport = window.Viewport();
            const bool underColours = viewport && viewport->FieldShown() && now && now->current == cam->camArrangement;
            const QString where = Workspaces::ShownName(cam->camArrangement);
            // The program's figures stand on the CAM panel's own line: the status bar names
            // the program and where its path is, in a line a laptop's bar holds whole, and
            // says how to see a path the colours hide.
            const QString posted = QFileInfo(cam->camWorkspace->program.gcodePath).fileName();
            const QString said =
                underColours
                    ? QStringLiteral("Posted %1; the result's colours hide its tool path here: to see it, use "
                                     "Results > Clear Results")
                          .arg(posted)
                    : QStringLiteral("Posted %1; its tool path is drawn over the part in the %2 workspace")
                          .arg(posted, where);
            cam->SayCam(said, false);
          }
          if (shown && !window.ReopeningItems()) {
            window.RememberProduced(
                name, QStringLiteral("cadcam"), recordPath, specPath, recordPath, QString(), QStringLiteral("cad mill"),
                answer.value(QLatin1String("engine")).toString(),
                QStringLiteral("wrote %1.nc and %1.cadcam.json").arg(name),
                QStringLiteral("it ran the CAD kernel and wrote a program and a record; this window will not delete "
                               "files the kernel wrote"));
          }
        } else {
          // An answer without a reason of its own is said in words, never shown raw.
          const QString sentence = CamSentenceNamed(EngineSentence(reply, otherwise), window.Subshapes());
          if (CamWorkspace* workspace = cam->EnsureCamWorkspace()) workspace->Refused(sentence);
          cam->SayCam(sentence, true);
        }
        window.NoteProjectLoaded();
      },
      kCamMillTimeoutMs);
}

bool CamFamily::PathKept() const {
  return camJobDock && (!camJobDock->isHidden() || camHiddenBySwitch);
}

QString CamFamily::WhyNoCamJob() const {
  if (!openCamJobAction) return QStringLiteral("the CAM dock is not built");
  return openCamJobAction->isEnabled() ? QString() : openCamJobAction->statusTip();
}

void CamFamily::SayCam(const QString& text, bool warning) {
  window.SayEngine(text, warning);
  camSaid = window.LastMessage();
}

void CamFamily::ForgetCamSaid() {
  if (camSaid.isEmpty()) return;
  const bool standing = window.LastMessage() == camSaid;
  // A tab set aside keeps the line it was left with and brings it back in front: the
  // job's line goes from there too, so that it never comes back without the job.
  window.ForgetRunLine(std::exchange(camSaid, QString()));
  if (standing) window.RefreshStatus();
}
