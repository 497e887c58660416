// The main window's side of rendering: the Render dock and its panel, the render page
// in the centre stack with its Back button, the panel kept on the document in front,
// what the viewport shows for a render, and render records opened from disk.
#include "window/workbenches/RenderFamily.h"

#include "window/workbenches/RenderContext.h"
#include "window/WindowEvents.h"
#include "window/CentreStack.h"

#include "window/assistant/SlmHubFamily.h"

#include "common/Sentences.h"
#include "studies/PanelControls.h"
#include "common/FileNames.h"
#include "common/HandId.h"
#include "geometry/Camera.h"
#include "records/RenderRecord.h"
#include "render/BlenderState.h"
#include "render/RenderPanel.h"
#include "render/RenderSheet.h"
#include "render/RenderSpec.h"
#include "viewport/ViewportWidget.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QJsonDocument>
#include <QPushButton>
#include <QMainWindow>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// A record file larger than this is no render record and is not read.
constexpr qint64 kRenderRecordFileCap = qint64(64) << 20;

}  // namespace

RenderFamily::RenderFamily(RenderContext& window) : window(window) {}

RenderFamily::~RenderFamily() = default;

void RenderFamily::BuildRenderDocks() {
  // The dock is made now and its panel when it is first wanted: most sessions never
  // render, and the panel's rows are a tenth of the window to build.
  renderDock = new QDockWidget(QStringLiteral("Render"), &window.Host());
  renderDock->setObjectName(QStringLiteral("RenderDock"));
  window.Host().addDockWidget(Qt::LeftDockWidgetArea, renderDock);
  renderDock->hide();
  connect(renderDock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    if (!visible) return;
    if (RenderPanel* panel = MadeRenderPanel()) panel->AskBlenderOnce();
  });
  // Shown from the Window menu, the dock would take a third of the left column beside the
  // tree and the properties, too little for its rows: it joins the tree's tabs instead,
  // as when the Render menu opens it.
  connect(renderDock->toggleViewAction(), &QAction::triggered, this, [this](bool shown) {
    if (shown) ShowRenderPanel();
  });

  // The render page keeps its place from the start; its sheet is made in it when the page
  // is first reached, or once the window has drawn.
  if (CentreStack* centreStack = window.Centre()) {
    renderPageIndex = centreStack->AddLater([this](QWidget* page) {
      auto* sheet = new RenderSheet(page);
      renderSheet = sheet;
      HandId(sheet, QStringLiteral("render-sheet"));
      window.AddRecordPage(sheet, QStringLiteral("RenderBackButton"), QStringLiteral("render.back-to-the-viewport"), false,
                    [this] { ShowRenderSheet(false); });
    });
    renderSheet.make = [this] {
      if (CentreStack* stack = window.Centre()) stack->Fill(renderPageIndex);
    };
  }

  connect(&window.Events(), &WindowEvents::SubjectChanged, this, [this] { FollowThePartInFront(); });
  BuildMeshDocks();
}

RenderPanel* RenderFamily::MadeRenderPanel() {
  if (renderPanel || !renderDock) return renderPanel;
  renderPanel = new RenderPanel(renderDock);
  renderPanel->viewNow = [this] { return ViewNowForRender(); };
  PanelControls::HoldWheelUntilFocused(renderPanel);
  RenderPanel* panel = renderPanel;
  // What the engine says about Blender is asked when the dock is first shown, and
  // again on the panel's Refresh; the panel reads the window's one view of it from then.
  panel->askBlender = [panel] {
    BlenderState* state = BlenderState::The();
    const bool following = panel->blender == state;
    panel->Follow(state);
    // A view made just now has its questions out already: asking again would start a
    // second set of engine children for the same answers.
    if (following || state->pending == 0) state->Ask();
  };
  renderDock->setWidget(panel);
  connect(panel, &RenderPanel::Changed, this, [this] {
    if (!renderPanel) return;
    if (renderSheet) renderSheet->Show(renderPanel->shown);
    // The status bar follows the run from its start: what it said before, such as that
    // Blender was being looked for, gives way to the render going on.
    if (renderPanel->lastOutcome != 1) return;
    if (!renderRunSaid) renderTie = window.TieARun();
    renderRunSaid = true;
    if (!window.StillTied(renderTie)) return;
    const QString said = renderPanel->outcomeLine->text();
    window.ShowOnInfoLine(Sentences::StandingAlone(said));
  });
  connect(panel, &RenderPanel::StoppedBeforeItStarted, this, [this] {
    window.ShowOnInfoLine(RenderPanel::kRenderStoppedBeforeStart);
  });
  connect(panel, &RenderPanel::Settled, this, [this] {
    // A render begun in a project left since goes on in that project's folder; its
    // picture does not come up over the next project's work, and Messages says how it
    // ended under the name of its project.
    const bool ofAProjectLeft = renderRunSaid && !window.StillTied(renderTie);
    if (!ofAProjectLeft) ShowRenderSheet(true);
    window.NoteBusy();
    if (!renderPanel) return;
    // A refusal said before this render, such as Blender not yet answered, gives way.
    if (renderPanel->lastOutcome == 2) {
      // The picture is the person's to keep: the line says which file holds it, and where.
      const QString outcome = renderPanel->outcomeLine->text();
      const RenderShown& shown = renderPanel->shown;
      const QFileInfo picture(shown.facts.imagePath.isEmpty()
                                  ? QString()
                                  : QDir(shown.folder).absoluteFilePath(shown.facts.imagePath));
      const QString folder = picture.isFile() ? FolderForPerson(picture.absolutePath()) : QString();
      const QString said = picture.isFile()
                               ? QStringLiteral("%1; the picture is %2, in %3").arg(outcome, picture.fileName(), folder)
                               : outcome;
      if (ofAProjectLeft) {
        window.SayOfTheProjectLeft(renderTie, said, false);
      } else {
        if (picture.isFile()) window.NameOnInfoLine(said, {picture.fileName(), folder});
        window.ShowOnInfoLine(said);
      }
    } else if (renderRunSaid && !renderPanel->running.Alive()) {
      // A run that ended without a picture is not left reading as still going.
      const RenderShown& shown = renderPanel->shown;
      QString said = shown.reason.isEmpty()
                         ? shown.verdict
                         : QStringLiteral("%1: %2").arg(shown.verdict, shown.reason.simplified());
      // Stopped before it reached Blender, it reads as a stop while Blender was looked for.
      if (renderPanel->lastOutcome == 5 && renderPanel->stoppedBeforeStart) said = shown.reason;
      if (ofAProjectLeft)
        window.SayOfTheProjectLeft(renderTie, said, true);
      else
        window.ShowOnInfoLine(said);
    }
    if (!renderPanel->running.Alive()) renderRunSaid = false;
    // Its run over, the panel takes up the part in front of the project open now.
    if (ofAProjectLeft && !renderPanel->running.Alive()) FollowThePartInFront();
  });
  // Made late, it takes up the document in front as it would have followed it.
  panel->FollowFront(window.FileOfThePartInFront());
  return panel;
}

void RenderFamily::FollowThePartInFront() {
  if (renderPanel) renderPanel->FollowFront(window.FileOfThePartInFront());
}

void RenderFamily::ShowRenderPanel() {
  if (!renderDock) return;
  if (RenderPanel* panel = MadeRenderPanel()) {
    panel->FollowFront(window.FileOfThePartInFront());
    panel->AskBlenderOnce();
  }
  window.TabIntoTreeColumn(renderDock);
}

void RenderFamily::ShowRenderSheet(bool show) {
  CentreStack* centreStack = window.Centre();
  if (!centreStack || renderPageIndex < 0) return;
  if (show) {
    window.LeaveSlmHub();
    if (centreStack->currentIndex() != renderPageIndex) {
      renderReturnIndex = centreStack->currentIndex();
      centreStack->setCurrentIndex(renderPageIndex);
    }
    return;
  }
  if (centreStack->currentIndex() == renderPageIndex) centreStack->setCurrentIndex(renderReturnIndex);
}

bool RenderFamily::RenderSheetShowing() const {
  const CentreStack* centreStack = window.Centre();
  return centreStack && renderPageIndex >= 0 && centreStack->currentIndex() == renderPageIndex;
}

bool RenderFamily::PictureKnown() const { return renderSheet.Made() && renderSheet->pictureShown; }

RenderViewNow RenderFamily::ViewNowForRender() const {
  RenderViewNow now;
  const ViewportWidget* viewport = window.Viewport();
  if (!viewport) return now;
  const Camera& camera = viewport->CameraNow();
  const Vec3 eye = camera.EyePosition();
  now.hasCamera = true;
  now.eyeMm = {eye.x, eye.y, eye.z};
  now.targetMm = {camera.target.x, camera.target.y, camera.target.z};
  now.fovDeg = camera.fovDeg;
  now.orthographic = camera.orthographic;
  now.halfHeightMm = camera.HalfHeightMm();
  now.frontPath = window.FileOfThePartInFront();
  now.triangles = viewport->TriangleCount();
  for (int i = 0; i < int(viewport->Parts().size()); ++i) {
    Vec3 low, high;
    if (viewport->PartHidden(i) || viewport->PartLayerHidden(i) || !viewport->PartBounds(i, low, high)) continue;
    const std::array<double, 3> lo{low.x, low.y, low.z}, hi{high.x, high.y, high.z};
    for (size_t k = 0; k < 3; ++k) {
      now.boundsMinMm[k] = now.hasBounds ? std::min(now.boundsMinMm[k], lo[k]) : lo[k];
      now.boundsMaxMm[k] = now.hasBounds ? std::max(now.boundsMaxMm[k], hi[k]) : hi[k];
    }
    now.hasBounds = true;
  }
  if (now.hasBounds && viewport->width() > 0 && viewport->height() > 0) {
    const Mat4 toClip =
        camera.ProjectionMatrix(float(viewport->width()) / float(viewport->height())) * camera.ViewMatrix();
    now.boundsShownWhole = true;
    for (int i = 0; i < 8 && now.boundsShownWhole; ++i) {
      const double p[3] = {i & 1 ? now.boundsMaxMm[0] : now.boundsMinMm[0],
                           i & 2 ? now.boundsMaxMm[1] : now.boundsMinMm[1],
                           i & 4 ? now.boundsMaxMm[2] : now.boundsMinMm[2]};
      double clip[4];
      for (int r = 0; r < 4; ++r)
        clip[r] = toClip.m[r] * p[0] + toClip.m[4 + r] * p[1] + toClip.m[8 + r] * p[2] + toClip.m[12 + r];
      // A corner behind the eye, or past the frame's side by more than a hair, is not shown.
      now.boundsShownWhole = clip[3] > 0 && std::fabs(clip[0]) <= clip[3] * 1.001 && std::fabs(clip[1]) <= clip[3] * 1.001;
    }
  }
  return now;
}

void RenderFamily::OpenRenderRecordFile(const QString& path) {
  const QFileInfo info(path);
  RenderShown shown;
  shown.folder = info.absolutePath();
  shown.recordPath = info.absoluteFilePath();
  QString why;
  QJsonObject record;
  QFile file(path);
  if (!info.isFile() || info.size() > kRenderRecordFileCap || !file.open(QIODevice::ReadOnly)) {
    why = QStringLiteral("%1 could not be opened here").arg(info.fileName());
  } else {
    record = QJsonDocument::fromJson(file.readAll()).object();
    if (!ReadRenderRecord(record, shown.facts, why)) shown.facts = RenderFacts();
  }
  if (!why.isEmpty()) {
    shown.verdict = QStringLiteral("Record not readable");
    shown.reason = why;
  } else {
    QString subject;
    if (shown.facts.ofGiven)
      subject = shown.facts.ofPath;
    else if (!shown.facts.parts.isEmpty())
      subject = shown.facts.parts.first().path;
    if (!subject.isEmpty()) shown.subject = QFileInfo(QDir(shown.folder), subject).absoluteFilePath();
  }
  if (renderSheet) renderSheet->Show(shown);
  ShowRenderSheet(true);
}
