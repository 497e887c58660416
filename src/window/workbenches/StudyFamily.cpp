#include "window/workbenches/StudyFamily.h"

#include "studies/RecordDock.h"
#include "viewport/ViewportWidget.h"
#include "window/workbenches/StudyContext.h"
#include "window/Workspaces.h"

#include <utility>

// The tool row's ways into the results family: drawing a result column and giving
// picked faces a study role; and the subject following the viewport's picks.

StudyFamily::StudyFamily(StudyContext& window) : window(window) {}

QString StudyFamily::Workspace() const {
  const Workspaces* spaces = window.TheWorkspaces();
  return spaces ? spaces->current : QString();
}

void StudyFamily::DropPicksOfAnotherWorkspace(const QString& now) {
  // Faces picked in a study's workspace were picked for that study's supports and loads:
  // leaving it, they go, so that another study never takes them as a load of its own.
  // Faces picked while modelling stay, offered to the study entered, for the person to
  // give a role.
  const QString left = std::exchange(picksWorkspace, now);
  if (left == now || (left != QLatin1String("Strength") && left != QLatin1String("Thermal"))) return;
  ViewportWidget* viewport = window.Viewport();
  if (viewport && (viewport->LitFace() >= 1 || !viewport->PickedFaces().isEmpty())) viewport->SelectFaces({});
}

bool StudyFamily::SheetShowing(int page) const {
  const RecordDock* dock = window.ResultsDock();
  return dock && dock->Showing(page);
}

void StudyFamily::WireResults() {
  // After the viewport's own pick handlers, which note what was picked first.
  if (ViewportWidget* viewport = window.Viewport()) {
    connect(viewport, &ViewportWidget::FacePicked, this, [this] {
      window.NoteSubjectNow();
      OfferPickToThermal();
    });
    connect(viewport, &ViewportWidget::SelectionCleared, this, &StudyFamily::OfferPickToThermal);
    connect(viewport, &ViewportWidget::RegionPicked, this, &StudyFamily::OfferPickToThermal);
    connect(viewport, &ViewportWidget::EdgePicked, this, [this] { window.NoteSubjectNow(); });
    connect(viewport, &ViewportWidget::SketchPicked, this, [this] { window.NoteSubjectNow(); });
  }
  // The stress study's glyphs are drawn in the Strength workspace only.
  // The report follows the workspace's study kind.
  // The Results dock's state as each workspace is left, for its next arrival.
  if (Workspaces* workspaces = window.TheWorkspaces()) connect(workspaces, &Workspaces::AboutToKeep, this, [this] {
    const RecordDock* dock = window.ResultsDock();
    const QString now = Workspace();
    if (dock && !now.isEmpty()) resultsOpenWhenLeft[now] = !dock->isHidden();
  });
  if (Workspaces* workspaces = window.TheWorkspaces()) connect(workspaces, &Workspaces::Applied, this, [this] {
    NoteStudyGlyphs();
    NoteStudyReport();
    const QString now = Workspace();
    DropPicksOfAnotherWorkspace(now);
    if (ViewportWidget* viewport = window.Viewport())
      viewport->SetStudyPicks(now == QLatin1String("Strength") || now == QLatin1String("Thermal"));
  });
  window.AddToolRowService(QStringLiteral("PickFieldColumn"), [this](const QStringList& args, QString& why) {
    bool number = false;
    const int column = args.value(0).toInt(&number);
    if (!number) {
      why = QStringLiteral("field  -");
      return false;
    }
    return PickFieldColumn(column, why);
  });
  window.AddToolRowService(QStringLiteral("OpenStudyFaceTask"), [this](const QStringList& args, QString& why) {
    return OpenStudyFaceTask(args.value(0), why);
  });
  window.AddToolRowService(QStringLiteral("TakeFaceIntoStudy"), [this](const QStringList& args, QString& why) {
    return TakeFaceIntoStudy(args.value(0), why, args.value(1));
  });
  window.AddToolRowService(QStringLiteral("TakeFaceIntoThermal"), [this](const QStringList& args, QString& why) {
    return TakeFaceIntoThermal(args.value(0), why);
  });
  // The result strip's deformation and probe controls act on the field drawn in the view.
  const auto onField = [this](QString& why) -> ViewportWidget* {
    ViewportWidget* viewport = window.Viewport();
    if (!viewport) why = QStringLiteral("there is no view to show a result in");
    return viewport;
  };
  window.AddToolRowService(QStringLiteral("SetDeformation"), [onField](const QStringList& args, QString& why) {
    ViewportWidget* viewport = onField(why);
    return viewport && viewport->SetDeformation(args.value(0).toInt(), why);
  });
  window.AddToolRowService(QStringLiteral("UndeformedShown"), [onField](const QStringList&, QString& why) {
    ViewportWidget* viewport = onField(why);
    return viewport && viewport->UndeformedShown();
  });
  window.AddToolRowService(QStringLiteral("SetUndeformedShown"), [onField](const QStringList& args, QString& why) {
    ViewportWidget* viewport = onField(why);
    if (viewport) viewport->SetUndeformedShown(args.value(0) == QLatin1String("true"));
    return viewport != nullptr;
  });
  window.AddToolRowService(QStringLiteral("SetFieldProbe"), [onField](const QStringList& args, QString& why) {
    ViewportWidget* viewport = onField(why);
    if (viewport) viewport->SetFieldProbe(args.value(0) == QLatin1String("true"));
    return viewport != nullptr;
  });
  window.AddToolRowService(QStringLiteral("SetFieldMarkers"), [onField](const QStringList& args, QString& why) {
    ViewportWidget* viewport = onField(why);
    if (viewport) viewport->SetFieldMarkers(args.value(0) == QLatin1String("true"));
    return viewport != nullptr;
  });
  WireStudyRowFocus();
}
