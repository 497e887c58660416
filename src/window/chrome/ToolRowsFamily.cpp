// The tool row of the window: making and wiring it, the one dispatcher of its commands,
// its toggles, views and pick filters, the workspace rows and the sketch row.

#include "window/chrome/ToolRowsFamily.h"
#include "window/taskmenus/PartMenuFamily.h"
#include "window/menus/ViewMenuFamily.h"
#include "window/taskmenus/AnalysisMenuFamily.h"
#include "window/modelling/DimensionBoxFamily.h"

#include "window/workbenches/StudyFamily.h"
#include "records/StudyRecord.h"
#include "studies/StudyResultFigures.h"
#include "window/chrome/ToolRowsContext.h"

#include "commands/ToolRow.h"
#include "help/ManualDock.h"
#include "media/MediaPanel.h"
#include "render/RenderPanel.h"
#include "sketch/SketchPanel.h"
#include "viewport/NavCube.h"
#include "viewport/ViewportWidget.h"
#include "window/CentreStack.h"
#include "common/FieldRecord.h"
#include "window/ReachOnShow.h"
#include "partfacts/PartSession.h"
#include "window/chrome/ToolbarFamily.h"
#include "window/docks/PropertyValueRoom.h"
#include "window/Workspaces.h"

#include "common/AfterFirstPaint.h"
#include "common/TabAfterContent.h"
#include "common/HandId.h"

#include <QAbstractButton>
#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QStringList kSnaps{QStringLiteral("Endpoint"),      QStringLiteral("Midpoint"),
                         QStringLiteral("Center"),        QStringLiteral("Perpendicular"),
                         QStringLiteral("Intersection"),  QStringLiteral("Tangent"),
                         QStringLiteral("Grid")};

QString Flag(bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); }

// The first push button inside the named child of a panel.
QAbstractButton* ButtonIn(QWidget* panel, const QString& childName) {
  if (!panel) return nullptr;
  auto* child = panel->findChild<QWidget*>(childName);
  if (!child) return nullptr;
  if (auto* button = qobject_cast<QPushButton*>(child)) return button;
  return child->findChild<QPushButton*>();
}

}  // namespace

ToolRowsFamily::ToolRowsFamily(ToolRowsContext& window) : window(window) {}

// ---- Services of the row ----

bool ToolRowsFamily::CallService(const QString& name, const QStringList& args, QString& why) {
  const auto found = toolRowServices.constFind(name);
  if (found == toolRowServices.constEnd() || !*found) {
    // Every service a row names is registered when the window is built: one missing is a
    // fault of the window, said as one.
    why = QStringLiteral("nothing in this window answers this control (%1), which is a fault of Kesk; please report "
                         "it with Help > Report a Problem")
              .arg(name);
    return false;
  }
  return (*found)(args, why);
}

void ToolRowsFamily::FollowSubject() { window.NoteSubjectNow(); }

void ToolRowsFamily::RefuseFromRow(const QString& what, const QString& why) {
  lastRefusedAct = what;
  window.SayRefused(what, why);
}

// ---- Making the row ----

void ToolRowsFamily::BuildToolRow() {
  QWidget* centreColumn = window.CentreColumn();
  QVBoxLayout* centreLayout = window.CentreLayout();
  ViewportWidget* viewport = window.Viewport();
  if (!centreColumn || !centreLayout) return;
  // The row and its hundreds of widgets stand hidden behind the start page, and most
  // starts show that page first: it is made when first reached (to draw it, press it or
  // ask it), or once the window has drawn its first frame; made where it stood in the
  // Tab order when it was made at the start.
  toolRow.make = [this, place = TabPlace(&window.Host())] {
    place.Make([this] {
      // Made in the column it stays in: a move into it would polish every one of the row's
      // hundreds of widgets once more.
      ViewportWidget* viewport = window.Viewport();
      toolRow = new ToolRow(window.InfoLine(), window.CentreColumn(), viewport);
      window.CentreLayout()->insertWidget(0, toolRow);

      connect(toolRow, &ToolRow::FacePressed, this, [this](QWidget* face) { pressedFace = face; });
      connect(toolRow, &ToolRow::BodyWanted, this, [this](const QString& kind) {
        const QString lower = kind.toLower();
        QString why;
        if (SketchKinds().contains(lower)) {
          if (!CallService(QStringLiteral("PlaceBodyFromSketch"), {kind}, why))
            RefuseFromRow(QStringLiteral("Building a %1 from the sketch").arg(lower), why);
        } else if (!CallService(QStringLiteral("ArmBodyPlacement"), {kind}, why)) {
          RefuseFromRow(QStringLiteral("Placing a %1").arg(lower), why);
        }
      });
      connect(toolRow, &ToolRow::BodyByNumbersWanted, this, [this](const QString& kind) {
        QString why;
        CallService(QStringLiteral("PlaceBodyDialog"), {kind}, why);
      });
      connect(toolRow, &ToolRow::AllKindsWanted, this, [this] {
        QString why;
        if (!CallService(QStringLiteral("AddAnyBody"), {}, why)) RefuseFromRow(QStringLiteral("Adding a body"), why);
      });
      connect(toolRow, &ToolRow::SketchWanted, this, [this](const QString& plane) {
        QString why;
        if (!CallService(QStringLiteral("NewSketch"), {plane}, why))
          RefuseFromRow(QStringLiteral("Starting a sketch"), why);
      });
      connect(toolRow, &ToolRow::SketchOnFaceWanted, this, [this] {
        QString why;
        if (!CallService(QStringLiteral("SketchOnPickedFace"), {}, why))
          RefuseFromRow(QStringLiteral("Opening a sketch on the picked face"), why);
      });
      connect(toolRow, &ToolRow::RoomWanted, this, &ToolRowsFamily::GiveTheRowRoom);
      connect(toolRow, &ToolRow::Toggled, this, &ToolRowsFamily::ToolRowToggled);
      connect(toolRow, &ToolRow::Chose, this, &ToolRowsFamily::ToolRowCommand);
      connect(toolRow, &ToolRow::ViewWanted, this, &ToolRowsFamily::ToolRowView);
      connect(toolRow, &ToolRow::PickFilterWanted, this, &ToolRowsFamily::ToolRowPickFilter);

      // The View menu's draw styles and mesh edges, kept by the View menu.
      toolRow->SetDisplayRows(window.DisplayRows());
      if (viewport) toolRow->NoteProjection(viewport->CameraNow().orthographic);
      if (QWidget* buttons = toolRow->viewBox;
          viewport && buttons && buttons->objectName() == QLatin1String("ViewButtons")) {
        if (buttons->parentWidget() != viewport) buttons->setParent(viewport);
        buttons->show();
      }

      window.PlaceViewButtons();
      BuildWorkspaceToolRows();
      window.BuildScanToolRow();
      NoteResultStrip();
      NoteToolRow();
      window.NoteSubjectNow();
      // What asked the row before it was made, and was left to be noted now: the hub, the
      // commands that read the row, and the toolbar on the next turn, as every change of
      // the row has it noted.
      window.NoteToolHub();
      window.NoteToolRowReaders();
      QTimer::singleShot(0, this, [this] { window.toolbar().NoteMainToolbar(); });
    });
  };
  AfterFirstPaint(&window.Host(), [this] { toolRow.Get(); });

  if (viewport) {
    connect(viewport, &ViewportWidget::ViewKeyPressed, this, [this](const QString& name) {
      if (toolRow) toolRow->PressView(name);
    });
    connect(viewport, &ViewportWidget::PickModeKeyPressed, this, [this](int number) {
      QString why;
      CallService(QStringLiteral("PickModeByKey"), {QString::number(number)}, why);
    });
    connect(viewport, &ViewportWidget::ContextMenuWanted, this, [this](QPoint at) {
      lastContextPoint = QPointF(at);
      ViewportWidget* viewport = window.Viewport();
      if (!contextMenuFor || !viewport) return;
      QMenu* menu = contextMenuFor(QStringLiteral("viewport"), viewport);
      if (!menu) return;
      menu->setAttribute(Qt::WA_DeleteOnClose);
      menu->popup(viewport->mapToGlobal(at));
    });
    // The view buttons over the viewport are the row's: the view never shows without them.
    viewport->installEventFilter(new ReachOnShow(viewport, [this] { toolRow.Get(); }));
    // Before the cube's own filter: on a resize the cube sizes itself first.
    viewport->installEventFilter(&window.Host());
    auto* navCube = new NavCube(viewport, viewport);
    window.KeepNavCube(navCube);
    navCube->show();
    AfterFirstPaint(navCube, [navCube] { navCube->ReadyFirstPaint(); });
    connect(navCube, &NavCube::ViewWanted, this, [this](const QString& name) {
      if (ToolRow* row = toolRow) emit row->ViewWanted(name);
    });
    connect(navCube, &NavCube::Refused, this, [this](const QString& text) { window.SayEngine(text, true); });
    connect(viewport, &ViewportWidget::NormalToRefused, this,
            [this](const QString& text) { window.SayEngine(text, true); });
    // A row not made yet has no fit waiting, and is not made for one.
    connect(viewport, &ViewportWidget::LargeReadBegins, this, [this] {
      if (ToolRow* row = toolRow.Made()) row->FitFacesNow();
    });
  }
  // The scan panel (itself made when first reached) before the row: the scan panels of
  // the row mirror its buttons.
  window.BuildScanPanel();
  // The View menu's grid snap reaches the sketch's grid snap, whether the row is made yet
  // or not.
  if (QAction* gridMenu = window.MenuItem(QStringLiteral("Snap to Grid")))
    connect(gridMenu, &QAction::toggled, this, &ToolRowsFamily::ToolRowGridMenu, Qt::UniqueConnection);
  // The page in the middle decides whether the row shows, made yet or not.
  if (CentreStack* centre = window.Centre())
    connect(centre, &QStackedWidget::currentChanged, this, &ToolRowsFamily::FollowSubject, Qt::UniqueConnection);
  window.NoteSubjectNow();
}

// The row's labels go only when no room can be had from the assistant's docks, which
// open beside the work on request: they give back what they hold above their least
// width first. Every other panel keeps the width it opened at while the row can still
// show each face by its glyph, the label in its tooltip: a manual squeezed to its least
// to keep a few words on the row leaves its own rows cut instead. Only what the glyphs
// lack is taken from the columns beside the view, the right's task panels before the
// left's, but beside a panel opened by the person on a desktop screen (below), whose
// columns give what the labels lack. The window itself keeps the size it has: a window that
// widens by itself when a panel opens or a workspace changes leaves the person's screen,
// and their other windows, as it was never asked to.
void ToolRowsFamily::GiveTheRowRoom(int labels, int glyphs) {
  QMainWindow& host = window.Host();
  const QList<QDockWidget*> docks = host.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly);
  // The docks stacked in a column, and those tabbed behind them, share its width: it is
  // no narrower than the widest least among them all, whichever of them gives.
  // A chosen value (the Properties' material) cut to give the row a glyph is read as cut.
  const auto leastOf = [](const QDockWidget* dock) {
    return std::max({dock->minimumSizeHint().width(), dock->minimumWidth(), PropertyValueRoom::LeastWhole(dock)});
  };
  const auto columnLeast = [&host, &docks, &leastOf](QDockWidget* dock) {
    const Qt::DockWidgetArea area = host.dockWidgetArea(dock);
    int least = leastOf(dock);
    for (QDockWidget* other : docks) {
      if (!other->isVisible() || other->isFloating() || host.dockWidgetArea(other) != area) continue;
      const QList<QDockWidget*> behind = host.tabifiedDockWidgets(other);
      if (other->x() != dock->x() && !behind.contains(dock)) continue;
      least = std::max(least, leastOf(other));
      for (const QDockWidget* tab : behind)
        if (!tab->isFloating() && tab->toggleViewAction()->isChecked()) least = std::max(least, leastOf(tab));
    }
    return least;
  };
  for (const char* name : {"AssistChatDock", "AssistDock"}) {
    if (labels <= 0) return;
    auto* dock = host.findChild<QDockWidget*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    if (!dock || !dock->isVisible() || dock->isFloating()) continue;
    const int spare = dock->width() - columnLeast(dock);
    if (spare <= 0) continue;
    const int given = std::min(spare, labels);
    host.resizeDocks({dock}, {dock->width() - given}, Qt::Horizontal);
    labels -= given;
    glyphs -= given;
  }
  // The manual was opened to be read at the width it opened with: the column it stands
  // in gives nothing, also while it waits behind a tab of it, else a row that wants its
  // glyphs back squeezes the chapter to a strip.
  QDockWidget* manual = host.findChild<QDockWidget*>(QStringLiteral("ManualDock"), Qt::FindDirectChildrenOnly);
  const auto holdsTheManual = [&host, manual](QDockWidget* dock) {
    if (!manual || manual->isHidden() || manual->isFloating() ||
        host.dockWidgetArea(manual) != host.dockWidgetArea(dock))
      return false;
    if (manual->isVisible() && manual->x() == dock->x()) return true;
    for (const QDockWidget* tab : host.tabifiedDockWidgets(manual))
      if (!tab->visibleRegion().isEmpty() && tab->x() == dock->x()) return true;
    return false;
  };
  // Where the screen holds the window at the width it is built for, a panel opened beside
  // the work (the CAM job, a sketch), as against one a workspace laid out, gives what the
  // row's labels lack, down to its own least width: the row's words are the ones the
  // person works with, and a group left behind the row's » or a face left without its
  // label was read as cut. On a narrower screen such a panel already opened within the
  // view's share, and gives what the glyphs lack, as a column a workspace laid out does.
  constexpr int kBuiltWidth = 1600;
  const bool roomy = host.screen() && host.screen()->availableGeometry().width() >= kBuiltWidth;
  const auto holdsAnOpenedPanel = [&host, &docks, roomy](QDockWidget* dock) {
    if (!roomy) return false;
    for (QDockWidget* other : docks)
      if (other->isVisible() && !other->isFloating() && host.dockWidgetArea(other) == host.dockWidgetArea(dock) &&
          other->x() == dock->x() && !other->visibleRegion().isEmpty() && other->property("panelOpenedBeside").toBool())
        return true;
    return false;
  };
  // A panel opened beside the work at its least width still left the row short of a few
  // labels ("Create Sketch" a bare glyph beside the CAM job): the other columns then give
  // the rest of what the labels lack, down to their own least, after the opened panel.
  bool besideAPanel = false;
  for (QDockWidget* dock : docks)
    if (dock->isVisible() && !dock->isFloating() && holdsAnOpenedPanel(dock)) besideAPanel = true;
  // A column gives once, through the first of its docks in sight: a tab behind another
  // stands off the screen, in no column.
  QList<QPair<int, int>> given;
  for (const Qt::DockWidgetArea area : {Qt::RightDockWidgetArea, Qt::LeftDockWidgetArea}) {
    for (QDockWidget* dock : docks) {
      if (glyphs <= 0 && labels <= 0) return;
      if (!dock->isVisible() || dock->isFloating() || host.dockWidgetArea(dock) != area) continue;
      if (dock->visibleRegion().isEmpty()) continue;
      const QPair<int, int> column{int(area), dock->x()};
      if (given.contains(column)) continue;
      given << column;
      if (holdsTheManual(dock)) {
        // In a window as wide as it is built for, the width the manual widened its column
        // by gives what the row's labels lack, closed up, and no more: the column keeps at
        // least the width it had before, and where even all of that would not bring the
        // words back the chapter keeps it.
        const QVariant from = manual->property(kManualWidenedFrom);
        const int lack = toolRow ? toolRow->LeastLabelledWidth() - toolRow->width() : 0;
        const int spare = dock->width() - std::max(from.toInt(), columnLeast(dock));
        if (host.width() >= kBuiltWidth && from.isValid() && lack > 0 && spare >= lack) {
          host.resizeDocks({dock}, {dock->width() - lack}, Qt::Horizontal);
          labels -= lack;
          glyphs -= lack;
        }
        continue;
      }
      const int wanted = besideAPanel ? labels : glyphs;
      const int spare = dock->width() - columnLeast(dock);
      if (spare <= 0 || wanted <= 0) continue;
      const int taken = std::min(spare, wanted);
      host.resizeDocks({dock}, {dock->width() - taken}, Qt::Horizontal);
      labels -= taken;
      glyphs -= taken;
    }
  }
}

// The subject is worked out with the window's facts (SubjectFamily).

void ToolRowsFamily::NoteResultStrip() {
  if (!toolRow) return;
  const QString group = QStringLiteral("Result");
  toolRow->ClearGroup(group);
  resultColumns.clear();
  ViewportWidget* viewport = window.Viewport();
  const FieldRecord& fieldRecord = window.ShownField();
  const FieldColumn* drawn = viewport ? viewport->FieldShown() : nullptr;
  const int drawnIndex = drawn ? viewport->FieldState().column : -1;
  toolRow->SetResultAway(drawn ? QString() : window.study().WhyResultLeftOff());
  for (int i = 0; i < fieldRecord.columns.size(); ++i) {
    const FieldColumn& column = fieldRecord.columns[i];
    const QString id = QStringLiteral("Result/") + FieldDisplayTitle(column);
    // Two columns of one title share an id: the later column is the one it shows.
    resultColumns[id] = i;
    // A field of another shape than the part's cannot be drawn on it: each column says so.
    if (!toolRow->ResultAway().isEmpty()) {
      toolRow->AddGreyedInGroup(group, id, FieldDisplayTitle(column), toolRow->ResultAway());
      continue;
    }
    toolRow->AddPlainInGroup(group, id, FieldDisplayTitle(column), true);
    toolRow->SetMemberChecked(id, drawn && drawnIndex == i);
    // Whether the nodal top is below the element peak depends on the mesh: the tip reads
    // it off the two figures, the record's when a stress result is shown.
    if (column.name == QLatin1String("vonMisesMPa")) {
      const std::shared_ptr<const StudyRecord>& record = window.study().treeStress;
      const bool peakKnown = record && window.study().shownStudyKind == QLatin1String("Strength");
      toolRow->SetMemberTip(
          id, VonMisesColumnTip(column.max, peakKnown, peakKnown ? record->stress.vonMisesMaxMPa : 0.0));
    }
  }
  if (window.study().shownStudyKind == QLatin1String("Strength") && fieldRecord.read &&
      fieldRecord.ColumnNamed(QStringLiteral("vonMisesMPa")) < 0)
    toolRow->AddGreyedInGroup(group, QStringLiteral("Result/von Mises stress"), QStringLiteral("von Mises stress"),
                              QStringLiteral("the solve printed stress at integration points, not at nodes"));
  if (!fieldRecord.read)
    toolRow->AddGreyedInGroup(group, QStringLiteral("Result/no-field"), QStringLiteral("No field"),
                              window.study().fieldReason.isEmpty() ? QStringLiteral("the record names no field file") : window.study().fieldReason);
  const QString none = QStringLiteral("Result/None");
  if (drawn || window.StudySheetShowing() || window.ThermalSheetShowing()) {
    toolRow->AddPlainInGroup(group, none, QStringLiteral("None"), true);
    toolRow->SetMemberChecked(none, false);
    toolRow->SetMemberTip(none, QStringLiteral("puts this answer down: removes the field from the part, closes the "
                                               "record page and restores the part's strip and face doors"));
  } else {
    toolRow->AddGreyedInGroup(group, none, QStringLiteral("None"),
                              QStringLiteral("no result is on screen, so there is nothing to put down"));
  }

  const bool deformable = drawnIndex >= 0 && viewport->FieldState().components[0] >= 0;
  // A result taken off a part that changed shape is not drawn for a reason of its own,
  // which every greyed control of the row gives alike.
  const QString away = toolRow->ResultAway();
  const QString notDeformed = deformable      ? QString()
                              : drawn         ? FieldWhyNotDeformed(fieldRecord)
                              : !away.isEmpty() ? away
                                              : QStringLiteral("no result is drawn on the part, so there is no shape to deform");
  int scaleIndex = 0;
  for (const char* scale : {"Actual", "x10", "x100", "Auto"}) {
    const QString id = QStringLiteral("Deformation/%1").arg(QLatin1String(scale));
    toolRow->Note(id, deformable, notDeformed);
    toolRow->SetMemberChecked(id, deformable && viewport->FieldState().scaleChoice == scaleIndex);
    ++scaleIndex;
  }
  const QString undeformed = QStringLiteral("Deformation/Show Undeformed");
  toolRow->Note(undeformed, deformable, notDeformed);
  toolRow->SetMemberChecked(undeformed, deformable && viewport->UndeformedShown());
  toolRow->Note(QStringLiteral("Probe"), drawn != nullptr, away.isEmpty() ? ToolRow::WhyNoResultYet() : away);
  toolRow->Note(QStringLiteral("Min/Max"), drawn != nullptr,
                away.isEmpty() ? QStringLiteral("no result is drawn on the part, so there are no extremes to mark")
                               : away);
  // The strip's entries act only on a result in front: the subject is worked out again
  // from what is drawn now, or a solve that ended with its map drawn would leave them
  // greyed as for the running solve.
  window.NoteSubjectNow();
}

// ---- The dispatcher ----

void ToolRowsFamily::ToolRowCommand(const QString& command) {
  QString why;
  auto refuseAs = [this, &why](const QString& what) { RefuseFromRow(what, why); };
  auto call = [this, &why, &refuseAs](const QString& service, const QStringList& args, const QString& what) {
    if (!CallService(service, args, why)) refuseAs(what);
  };
  auto trigger = [this](const QString& text) {
    QAction* action = window.MenuItem(text);
    if (!action) return false;
    action->trigger();
    return true;
  };

  static const QStringList kConstruct{
      QStringLiteral("Offset Plane"), QStringLiteral("3-Point Plane"), QStringLiteral("Face Plane"),
      QStringLiteral("Midplane"),     QStringLiteral("Angled Plane"),  QStringLiteral("Axis"),
      QStringLiteral("Cylinder Axis"), QStringLiteral("Point"),        QStringLiteral("Centre Point"),
      QStringLiteral("Coordinate System")};
  static const QList<QPair<QString, QString>> kHeat{{QStringLiteral("Temperature"), QStringLiteral("hold")},
                                                    {QStringLiteral("Convection"), QStringLiteral("film")},
                                                    {QStringLiteral("Heat Flow"), QStringLiteral("power")},
                                                    {QStringLiteral("Heat Flux"), QStringLiteral("flux")},
                                                    {QStringLiteral("Radiation"), QStringLiteral("radiate")}};
  static const QStringList kDrops{QStringLiteral("Fuse"),     QStringLiteral("Cut"), QStringLiteral("Common"),
                                  QStringLiteral("Compound"), QStringLiteral("XOR"), QStringLiteral("Slice")};

  if (command == QLatin1String("Extrude")) {
    call(QStringLiteral("ExtrudeSketch"), {}, QStringLiteral("Extrude"));
    return;
  }
  if (command == QLatin1String("Pattern") && trigger(QStringLiteral("Pattern..."))) return;
  if (kConstruct.contains(command)) {
    call(QStringLiteral("ConstructDialog"), {command}, command);
    return;
  }
  if (command == QLatin1String("Section") && trigger(QStringLiteral("Section..."))) return;
  if (command == QLatin1String("Import") && trigger(QStringLiteral("Import..."))) return;
  if (command == QLatin1String("Preview")) {
    call(QStringLiteral("PreviewAgain"), {}, command);
    return;
  }
  Workspaces* workspaces = window.TheWorkspaces();
  if ((command == QLatin1String("Strength") || command == QLatin1String("Thermal")) && workspaces) {
    QString unexported;
    if (CallService(QStringLiteral("HandPartUnexported"), {}, unexported)) {
      // The study needs the hand-made part as a file: the switch waits for the export
      // to report its file, and a failed export never switches.
      afterHandExport = [this, command](const QString&) {
        if (Workspaces* spaces = window.TheWorkspaces()) spaces->SwitchTo(command);
      };
      call(QStringLiteral("ExportHandPart"), {}, QStringLiteral("Exporting the part"));
      return;
    }
    workspaces->SwitchTo(command);
    return;
  }
  if (command == QLatin1String("Fixed Support")) {
    call(QStringLiteral("OpenStudyFaceTask"), {QStringLiteral("restraint")}, QStringLiteral("Fixed"));
    return;
  }
  if (command == QLatin1String("Force")) {
    call(QStringLiteral("OpenStudyFaceTask"), {QStringLiteral("load")}, QStringLiteral("Force"));
    return;
  }
  if (command == QLatin1String("Pressure")) {
    call(QStringLiteral("TakeFaceIntoStudy"), {QStringLiteral("pressure"), QStringLiteral("fixed")},
         QStringLiteral("Taking the picked face as the %1").arg(QStringLiteral("pressure")));
    return;
  }
  if (command == QLatin1String("Pin Support")) {
    call(QStringLiteral("TakeFaceIntoStudy"), {QStringLiteral("restraint"), QStringLiteral("pin")}, command);
    return;
  }
  if (command == QLatin1String("Frictionless Support")) {
    call(QStringLiteral("TakeFaceIntoStudy"), {QStringLiteral("restraint"), QStringLiteral("frictionless")}, command);
    return;
  }
  for (const auto& [name, kind] : kHeat) {
    if (command != name) continue;
    call(QStringLiteral("TakeFaceIntoThermal"), {kind}, QStringLiteral("Taking the picked face as the %1").arg(kind));
    return;
  }
  if (command == QLatin1String("Result/None")) {
    call(QStringLiteral("PutTheResultDown"), {}, QStringLiteral("Putting the result down"));
    return;
  }
  if (command.startsWith(QLatin1String("Result/"))) {
    const int column = resultColumns.value(command, -1);
    call(QStringLiteral("PickFieldColumn"), {QString::number(column)}, QStringLiteral("Showing that result"));
    NoteResultStrip();
    return;
  }
  if (command == QLatin1String("Deformation/Show Undeformed")) {
    QString shown;
    const bool now = CallService(QStringLiteral("UndeformedShown"), {}, shown);
    CallService(QStringLiteral("SetUndeformedShown"), {Flag(!now)}, why);
    NoteResultStrip();
    return;
  }
  if (command.startsWith(QLatin1String("Deformation/"))) {
    const QString rest = command.mid(12);
    const int scale = rest == QLatin1String("Actual") ? 0 : rest == QLatin1String("x10") ? 1
                                                        : rest == QLatin1String("x100") ? 2
                                                                                        : 3;
    call(QStringLiteral("SetDeformation"), {QString::number(scale)}, QStringLiteral("Deforming the shape"));
    NoteResultStrip();
    return;
  }
  if (command.startsWith(QLatin1String("Sketch/")) && DimensionBoxFamily::DimensionKinds().contains(command.mid(7))) {
    const QString kind = command.mid(7);
    call(QStringLiteral("OpenDimensionBox"), {kind}, QStringLiteral("Adding a %1").arg(kind.toLower()));
    return;
  }
  if (command == QLatin1String("Sketch on Face")) {
    call(QStringLiteral("SketchOnPickedFace"), {}, QStringLiteral("Opening a sketch on the picked face"));
    return;
  }
  if (command.endsWith(QLatin1String("/Mesh"))) {
    const bool thermal = command.startsWith(QLatin1String("Thermal/"));
    if (!CallService(QStringLiteral("ShowStudyMesh"), {Flag(thermal)}, why)) window.SayEngine(why, true);
    QString focusWhy;
    CallService(QStringLiteral("FocusStudyRow"), {command}, focusWhy);
    return;
  }
  if (command.endsWith(QLatin1String("/Restraint")) || command.endsWith(QLatin1String("/Load"))) {
    CallService(QStringLiteral("FocusStudyRow"), {command}, why);
    return;
  }
  if (command == QLatin1String("Build")) {
    call(QStringLiteral("BuildPartDialog"), {}, QStringLiteral("Building a part"));
    return;
  }
  if (kDrops.contains(command)) {
    call(QStringLiteral("DropBodyOn"), {command},
         QStringLiteral("Dropping one body onto another with %1").arg(command.toLower()));
    return;
  }
  if (command == QLatin1String("Fillet") || command == QLatin1String("Chamfer")) {
    call(QStringLiteral("AskRoundingRadius"), {command},
         QStringLiteral("Rounding the picked edge with %1").arg(command.toLower()));
    return;
  }
  QString notFeature;
  if (CallService(QStringLiteral("IsFeatureName"), {command}, notFeature)) {
    call(QStringLiteral("AddFeature"), {command}, QStringLiteral("Adding %1 to the part").arg(command));
  }
}

// ---- Toggles, views and pick filters ----

void ToolRowsFamily::ToolRowToggled(const QString& name, bool on) {
  ViewportWidget* viewport = window.Viewport();
  QString why;
  if (name == QLatin1String("Measure")) {
    CallService(QStringLiteral("ArmMeasure"), {Flag(on)}, why);
  } else if (name == QLatin1String("Move")) {
    if (on) {
      if (!CallService(QStringLiteral("BeginMove"), {}, why)) RefuseFromRow(QStringLiteral("Moving"), why);
    } else {
      QString open;
      if (CallService(QStringLiteral("MoveFormOpen"), {}, open) &&
          !CallService(QStringLiteral("FinishMove"), {QStringLiteral("false")}, why)) {
        RefuseFromRow(QStringLiteral("Moving"), why);
      }
    }
  } else if (name == QLatin1String("Region")) {
    CallService(QStringLiteral("ArmRegion"), {Flag(on)}, why);
  } else if (name == QLatin1String("Probe")) {
    if (viewport) CallService(QStringLiteral("SetFieldProbe"), {Flag(on)}, why);
  } else if (name == QLatin1String("Min/Max")) {
    if (viewport) CallService(QStringLiteral("SetFieldMarkers"), {Flag(on)}, why);
  } else if (name == QLatin1String("Spec")) {
    if (!on) {
      window.ShowSpecEditor(false);
    } else if (!CallService(QStringLiteral("EditSpecOfSelection"), {}, why)) {
      RefuseFromRow(QStringLiteral("Opening the part definition"), why);
      if (toolRow) toolRow->SetChecked(QStringLiteral("Spec"), false);
    }
  }
}

void ToolRowsFamily::ToolRowView(const QString& name) {
  ViewportWidget* viewport = window.Viewport();
  if (!viewport) return;
  static const QList<QPair<QString, Vec3>> kEyes{
      {QStringLiteral("Iso"), Vec3{1, -1, 1}},   {QStringLiteral("Top"), Vec3{0, 0, 1}},
      {QStringLiteral("Bottom"), Vec3{0, 0, -1}}, {QStringLiteral("Front"), Vec3{0, -1, 0}},
      {QStringLiteral("Back"), Vec3{0, 1, 0}},   {QStringLiteral("Right"), Vec3{1, 0, 0}},
      {QStringLiteral("Left"), Vec3{-1, 0, 0}}};
  for (const auto& [view, eye] : kEyes) {
    if (name != view) continue;
    viewport->PutEyeOn(eye);
    return;
  }
  if (name == QLatin1String("Fit")) {
    viewport->FrameAll();
  } else if (name == QLatin1String("Home")) {
    viewport->PutEyeOn(Vec3{1, -1, 1});
    viewport->FrameAll();
  } else if (name == QLatin1String("Persp")) {
    const bool orthographic = !viewport->CameraNow().orthographic;
    viewport->SetOrthographic(orthographic);
    if (toolRow) toolRow->NoteProjection(orthographic);
  }
}

void ToolRowsFamily::ToolRowPickFilter(const QString& name) {
  ViewportWidget* viewport = window.Viewport();
  if (!viewport) return;
  using Filter = ViewportWidget::PickFilter;
  Filter filter = Filter::Any;
  if (name == QLatin1String("Vertex")) filter = Filter::Vertex;
  if (name == QLatin1String("Edge")) filter = Filter::Edge;
  if (name == QLatin1String("Face")) filter = Filter::Face;
  if (name == QLatin1String("Body")) filter = Filter::Body;
  viewport->SetPickFilter(filter);
  // The sentence names the filter actually set: a name that matched none picks anything.
  static const char* const kWords[] = {nullptr, "vertex", "edge", "face", "body"};
  window.ShowOnInfoLine(filter == Filter::Any ? QStringLiteral("picks  edge, face or body")
                                       : QStringLiteral("picks  %1 only").arg(QLatin1String(kWords[int(filter)])));
}

// ---- The workspace rows ----

void ToolRowsFamily::BuildWorkspaceToolRows() {
  if (!toolRow) return;
  using K = SubjectKind;
  const QList<K> none{K::Nothing};
  const QList<K> result{K::StudyResult};
  ToolRow* row = toolRow;
  // A row built again finds its entries in place; its mirrors read their sources afresh.
  const bool again = row->HasButton(QStringLiteral("Open Part"));

  row->BeginPanel(QStringLiteral("INSERT"));
  row->MirrorAction(QStringLiteral("Open Part"), QStringLiteral("Open Part"),
                    window.MenuItem(QStringLiteral("Open Part...")), none, QString());

  row->BeginPanel(QStringLiteral("RESULTS"));
  row->AddGroup(QStringLiteral("Result"), result, false, QStringLiteral("Result"));
  row->AddGroup(QStringLiteral("Deformation"), result, false, QStringLiteral("Deformation"));
  for (const char* scale : {"Actual", "x10", "x100", "Auto"}) {
    const QString label = QString::fromLatin1(scale);
    row->AddPlainInGroup(QStringLiteral("Deformation"), QStringLiteral("Deformation/%1").arg(label), label, true);
  }
  row->AddPlainInGroup(QStringLiteral("Deformation"), QStringLiteral("Deformation/Show Undeformed"),
                       QStringLiteral("Show Undeformed"), true);
  row->AddToggle(QStringLiteral("Probe"), result, true);
  row->AddToggle(QStringLiteral("Min/Max"), result, true);

  // With a part in hand Open Part leaves the row to the part's own tools; its panel's
  // list still offers it.
  row->OnPanelListOnly(QStringLiteral("Open Part"), {K::Part, K::Body, K::Face, K::Edge});

  // A drawing's own tools, drawn only while its sheet is in front: drawn again with
  // other views. Its exports stand once, on the sheet's page above the drawing, with
  // the SVG beside the PDF and the DXF.
  const QList<K> sheet{K::Nothing, K::Part, K::Body, K::Face, K::Edge};
  const QString drawing = QStringLiteral("Drawing");
  row->BeginPanel(QStringLiteral("DRAWING"));
  row->MirrorAction(QStringLiteral("Drawing/Redraw"), QStringLiteral("Draw Again"),
                    window.Command(QStringLiteral("drawing.draw-again")), sheet, drawing);
  row->MirrorAction(QStringLiteral("Drawing/Projected Views"), QStringLiteral("Projected Views"),
                    window.MenuItem(QStringLiteral("Projected Views...")), sheet, drawing);
  row->currentPanel = -1;

  // The rows of the Assemble, Test, Strength, Thermal and Media workspaces draw only in
  // those workspaces or for their subjects, and most windows stay in one workspace: they
  // are made when first wanted, or when one of their entries is first looked up.
  static const QStringList kWorkspaceRows{QStringLiteral("Assemble/"), QStringLiteral("Test/"),
                                          QStringLiteral("Strength/"), QStringLiteral("Thermal/"),
                                          QStringLiteral("Media/")};
  if (!row->Waiting(QStringLiteral("workspaces")) && row->HasButton(QStringLiteral("Assemble/New Joint"))) {
    BuildWorkspacePanels();
  } else {
    row->MakeLater(
        QStringLiteral("workspaces"),
        [](const Subject& subject, const QString& space) {
          static const QList<K> kinds{K::Assembly,     K::Joint,       K::StudySetup,
                                      K::StudyRunning, K::StudyResult, K::Media};
          return kinds.contains(subject.kind) || kWorkspaceRows.contains(space + QLatin1Char('/'));
        },
        [](const QString& id) {
          return std::any_of(kWorkspaceRows.cbegin(), kWorkspaceRows.cend(),
                             [&id](const QString& prefix) { return id.startsWith(prefix); });
        },
        [this] { BuildWorkspacePanels(); });
  }

  // The sketch row draws only while a sketch is open, and most windows never open one:
  // it is made then, or when one of its entries is first looked up. The two extrude
  // entries it shows are the window's own commands, made now.
  MakeSketchExtrudes();
  // The View menu's grid snap reaches the sketch's grid snap whether the row is made yet
  // or not.
  if (QAction* gridMenu = window.MenuItem(QStringLiteral("Snap to Grid")))
    connect(gridMenu, &QAction::toggled, this, &ToolRowsFamily::ToolRowGridMenu, Qt::UniqueConnection);
  if (!row->Waiting(QStringLiteral("sketch")) && row->HasButton(QStringLiteral("Sketch/Select"))) {
    BuildSketchToolRow();
  } else {
    row->MakeLater(
        QStringLiteral("sketch"),
        [](const Subject& subject, const QString&) {
          return subject.kind == K::SketchOpen || subject.kind == K::SketchEntities;
        },
        [](const QString& id) {
          static const QStringList kGroups{QStringLiteral("Shape"), QStringLiteral("Snap"),
                                           QStringLiteral("Constrain"), QStringLiteral("Dimension")};
          return id.startsWith(QLatin1String("Sketch/")) || kGroups.contains(id);
        },
        [this] { BuildSketchToolRow(); });
    if (again) row->NoteMirrors();
  }

  connect(row, &ToolRow::MirrorsChanged, this, &ToolRowsFamily::FollowSubject, Qt::UniqueConnection);
  if (CentreStack* centre = window.Centre())
    connect(centre, &QStackedWidget::currentChanged, this, &ToolRowsFamily::FollowSubject, Qt::UniqueConnection);
  window.NoteSubjectNow();
}

void ToolRowsFamily::BuildWorkspacePanels() {
  if (!toolRow) return;
  toolRow->MadeNow(QStringLiteral("workspaces"));
  using K = SubjectKind;
  const QList<K> assembly{K::Assembly, K::Joint};
  const QList<K> study{K::StudySetup, K::StudyRunning, K::StudyResult};
  // A solved study is set up further as it was before the solve (a material, a mesh, a
  // support changed, a sweep asked for): its results then stand as out of date.
  const QList<K> setup{K::StudySetup, K::StudyResult};
  const QList<K> setupOrRunning{K::StudySetup, K::StudyRunning, K::StudyResult};
  const QList<K> media{K::Media};
  ToolRow* row = toolRow;
  auto menuMirror = [this, row](const QString& id, const QString& label, const QString& entry,
                                const QList<K>& kinds, const QString& space) {
    row->MirrorAction(id, label, window.MenuItem(entry), kinds, space);
  };
  // The two entries that no menu holds by label are the menus' own, as made there.
  QAction* standardPart = window.StandardPartAction();
  QAction* sensitivity = window.SensitivityAction();
  const QString assemble = QStringLiteral("Assemble");
  const QString test = QStringLiteral("Test");
  const QString strength = QStringLiteral("Strength");
  const QString thermal = QStringLiteral("Thermal");

  row->BeginPanel(QStringLiteral("ASSEMBLE"));
  menuMirror(QStringLiteral("Assemble/New Joint"), QStringLiteral("New Joint"), QStringLiteral("New Joint..."), assembly,
             assemble);
  row->MirrorAction(QStringLiteral("Assemble/Connections"), QStringLiteral("Joints"),
                    window.Host().findChild<QAction*>(QStringLiteral("ConnectionsAction")), assembly, assemble);
  menuMirror(QStringLiteral("Assemble/Assemble"), QStringLiteral("Assemble"), QStringLiteral("Assemble..."), assembly,
             assemble);
  row->BeginPanel(QStringLiteral("INSERT"));
  row->MirrorAction(QStringLiteral("Assemble/Standard Part"), QStringLiteral("Standard Part"),
                    standardPart, assembly, assemble);
  row->BeginPanel(QStringLiteral("SETUP"));
  menuMirror(QStringLiteral("Test/Drives and Limits"), QStringLiteral("Drives and Limits"),
             QStringLiteral("Drives and Limits..."), assembly, test);
  menuMirror(QStringLiteral("Test/Simulation Settings"), QStringLiteral("Simulation Settings"),
             QStringLiteral("Simulation Settings..."), assembly, test);
  row->BeginPanel(QStringLiteral("SOLVE"));
  menuMirror(QStringLiteral("Assemble/Run Rig"), QStringLiteral("Run Rig"), QStringLiteral("Run Rig..."), assembly,
             QString());
  row->BeginPanel(QStringLiteral("RESULTS"));
  menuMirror(QStringLiteral("Test/Play"), QStringLiteral("Play"), QStringLiteral("Play"), assembly, test);
  row->BeginPanel(QStringLiteral("REPORT"));
  menuMirror(QStringLiteral("Assemble/Assembly Record"), QStringLiteral("Assembly Results"),
             QStringLiteral("Open Assembly Record..."), assembly, assemble);
  menuMirror(QStringLiteral("Assemble/Physics Record"), QStringLiteral("Physics Results"),
             QStringLiteral("Open Physics Record..."), assembly, QString());
  // The study and media panels, found by their object names when they exist, as a
  // search of the window finds them, without walking the whole window for each.
  // A study panel the window makes when first reached is not made for the row: its
  // faces stand in their places and take the panel's buttons when it is made.
  const auto waiting = [this](bool thermal) {
    const QString name = thermal ? QStringLiteral("ThermalPanel") : QStringLiteral("StudyPanel");
    const bool made = thermal ? window.study().thermalPanel.Reached() : window.study().studyPanel.Reached();
    return !made && !window.Host().findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
  };
  const bool stressWaits = waiting(false);
  const bool thermalWaits = waiting(true);
  QWidget* stressPanel = stressWaits ? nullptr : window.StudyPanelOf(false);
  QWidget* thermalPanel = thermalWaits ? nullptr : window.StudyPanelOf(true);
  // The media panel is made for its Stop, as the row is made only when first wanted.
  QWidget* mediaPanel = window.MediaPanelForRow();
  auto mirrorPanelButton = [row](const QString& id, const QString& label, QWidget* panel, const QString& child,
                                 const QList<K>& kinds, const QString& space) {
    QAbstractButton* button = ButtonIn(panel, child);
    if (button) row->MirrorButton(id, label, button, button->parentWidget(), kinds, space);
  };
  auto mirrorStudyButton = [this, row, &mirrorPanelButton](bool heat, const QString& id, const QString& label,
                                                           bool waits, QWidget* panel, const QString& child,
                                                           const QList<K>& kinds, const QString& space) {
    if (!waits) {
      mirrorPanelButton(id, label, panel, child, kinds, space);
      return;
    }
    row->MirrorButtonLater(id, label, kinds, space, [this, heat] {
      if (heat) {
        window.study().thermalPanel.Get();
      } else {
        window.study().studyPanel.Get();
      }
    });
    // Until then a Solve face says what the panel's Solve will say when made.
    if (child.endsWith(QLatin1String("Run"))) row->Note(id, false, window.WhyNoSolve(heat));
  };

  row->BeginPanel(QStringLiteral("SETUP"));
  menuMirror(QStringLiteral("Strength/Material"), QStringLiteral("Material"), QStringLiteral("Materials"),
             setupOrRunning, strength);
  row->AddCommand(QStringLiteral("Strength/Mesh"), QString(), setup, strength, QStringLiteral("Mesh"));
  row->BeginPanel(QStringLiteral("SUPPORTS"));
  row->AddCommand(QStringLiteral("Strength/Restraint"), QString(), setup, strength,
                  QStringLiteral("Fixed Support Settings"));
  row->BeginPanel(QStringLiteral("LOADS"));
  row->AddCommand(QStringLiteral("Strength/Load"), QString(), setup, strength, QStringLiteral("Force Settings"));
  row->BeginPanel(QStringLiteral("SOLVE"));
  mirrorStudyButton(false, QStringLiteral("Strength/Run"), QStringLiteral("Solve"), stressWaits, stressPanel,
                    QStringLiteral("StudyRun"), study, strength);
  mirrorStudyButton(false, QStringLiteral("Strength/Give Up"), QStringLiteral("Stop"), stressWaits, stressPanel,
                    QStringLiteral("StudyStop"), study, strength);
  row->MirrorAction(QStringLiteral("Strength/Sensitivity"), QStringLiteral("Sensitivity"),
                    sensitivity, setupOrRunning, strength);
  row->BeginPanel(QStringLiteral("REPORT"));
  menuMirror(QStringLiteral("Strength/Stress Record"), QStringLiteral("Results"), QStringLiteral("Open Stress Results..."),
             study, strength);
  menuMirror(QStringLiteral("Strength/Report"), QStringLiteral("Report"), QStringLiteral("Study Report"), study,
             strength);

  row->BeginPanel(QStringLiteral("SETUP"));
  menuMirror(QStringLiteral("Thermal/Material"), QStringLiteral("Material"), QStringLiteral("Materials"),
             setupOrRunning, thermal);
  row->AddCommand(QStringLiteral("Thermal/Mesh"), QString(), setup, thermal, QStringLiteral("Mesh"));
  row->BeginPanel(QStringLiteral("SOLVE"));
  mirrorStudyButton(true, QStringLiteral("Thermal/Run"), QStringLiteral("Solve"), thermalWaits, thermalPanel,
                    QStringLiteral("ThermalRun"), study, thermal);
  mirrorStudyButton(true, QStringLiteral("Thermal/Give Up"), QStringLiteral("Stop"), thermalWaits, thermalPanel,
                    QStringLiteral("ThermalStop"), study, thermal);
  row->BeginPanel(QStringLiteral("REPORT"));
  menuMirror(QStringLiteral("Thermal/Thermal Record"), QStringLiteral("Results"),
             QStringLiteral("Open Thermal Results..."), study, thermal);
  menuMirror(QStringLiteral("Thermal/Report"), QStringLiteral("Report"), QStringLiteral("Study Report"), study,
             thermal);

  row->BeginPanel(QStringLiteral("INSERT"));
  menuMirror(QStringLiteral("Media/Media"), QStringLiteral("Open Media"), QStringLiteral("Open Media..."), media,
             QString());
  row->BeginPanel(QStringLiteral("RENDER"));
  // The toolbar's Render once it is placed, the menu's before: both start what the
  // Render panel's Render starts.
  QAction* render = window.Command(QStringLiteral("toolbar.render.render"));
  if (!render) render = window.Command(QStringLiteral("render.render-now"));
  row->MirrorAction(QStringLiteral("Media/Render"), QStringLiteral("Render"), render, media, QString());
  // The Stop beside Render stops what Render started, and a media run when one goes on:
  // it is live exactly while the render panel or the media panel has a run to stop.
  if (!stopRunAction) {
    stopRunAction = new QAction(QStringLiteral("Stop"), &window.Host());
    HandId(stopRunAction, QStringLiteral("media.stop-run"));
    connect(stopRunAction, &QAction::triggered, this, &ToolRowsFamily::StopRun);
  }
  if (auto* renderPanel = qobject_cast<RenderPanel*>(window.RenderPanelForRow()))
    connect(renderPanel, &RenderPanel::Changed, this, &ToolRowsFamily::NoteStopRun, Qt::UniqueConnection);
  if (auto* mediaRuns = qobject_cast<MediaPanel*>(mediaPanel))
    connect(mediaRuns, &MediaPanel::Changed, this, &ToolRowsFamily::NoteStopRun, Qt::UniqueConnection);
  NoteStopRun();
  row->MirrorAction(QStringLiteral("Media/Give Up"), QStringLiteral("Stop"), stopRunAction, media, QString());
  row->BeginPanel(QStringLiteral("REPORT"));
  menuMirror(QStringLiteral("Media/Cut Record"), QStringLiteral("Open Cut"), QStringLiteral("Open Cut Record..."),
             media, QString());
  menuMirror(QStringLiteral("Media/Still Record"), QStringLiteral("Open Still"),
             QStringLiteral("Open Still Record..."), media, QString());

  // Never on the row: reached through the SUPPORTS and LOADS panels' lists.
  row->OnPanelListOnly(QStringLiteral("Strength/Restraint"));
  row->OnPanelListOnly(QStringLiteral("Strength/Load"));
  row->currentPanel = -1;
}

// ---- The sketch row ----

void ToolRowsFamily::MakeSketchExtrudes() {
  if (extrudeAction) return;
  auto makeExtrude = [this](const QString& label, const QString& handId, bool cut) {
    auto* action = new QAction(label, &window.Host());
    HandId(action, handId);
    connect(action, &QAction::triggered, this, [this, label, cut] {
      QString why;
      if (!CallService(QStringLiteral("ExtrudeFromSketch"), {Flag(cut)}, why)) RefuseFromRow(label, why);
    });
    return action;
  };
  extrudeAction = makeExtrude(QStringLiteral("Extrude"), QStringLiteral("sketch.extrude"), false);
  extrudeCutAction = makeExtrude(QStringLiteral("Extruded Cut"), QStringLiteral("sketch.extruded-cut"), true);
}

void ToolRowsFamily::BuildSketchToolRow() {
  SketchPanel* panel = window.MenusSketchPanel();
  if (!toolRow || !panel) return;
  // Made now, however it was asked for: nothing of it waits any more.
  toolRow->MadeNow(QStringLiteral("sketch"));
  using K = SubjectKind;
  const QList<K> sketch{K::SketchOpen, K::SketchEntities};
  ToolRow* row = toolRow;
  auto control = [panel](const QString& name, QWidget** holder) {
    QWidget* box = nullptr;
    QWidget* found = panel->Control(name, &box);
    if (holder) *holder = box;
    return qobject_cast<QAbstractButton*>(found);
  };
  auto mirror = [row, &control](const QString& id, const QString& label, const QString& name, const QList<K>& kinds) {
    QWidget* holder = nullptr;
    QAbstractButton* button = control(name, &holder);
    row->MirrorButton(id, label, button, holder, kinds, QString());
  };
  auto member = [row, &control](const QString& group, const QString& id, const QString& label, const QString& name,
                                const std::function<QString()>& whyNot, bool direct) {
    QWidget* holder = nullptr;
    QAbstractButton* button = control(name, &holder);
    row->MirrorButtonInGroup(group, id, label, button, holder, whyNot, direct);
  };

  row->BeginPanel(QStringLiteral("SELECT"));
  mirror(QStringLiteral("Sketch/Select"), QStringLiteral("Select"), QStringLiteral("Select"), sketch);
  row->BeginPanel(QStringLiteral("CREATE"));
  mirror(QStringLiteral("Sketch/Line"), QStringLiteral("Line"), QStringLiteral("Line"), sketch);
  mirror(QStringLiteral("Sketch/Circle"), QStringLiteral("Circle"), QStringLiteral("Circle"), sketch);
  row->AddGroup(QStringLiteral("Shape"), sketch, false, QStringLiteral("Shape"));

  row->BeginPanel(QStringLiteral("SNAP"));
  row->AddGroup(QStringLiteral("Snap"), sketch, false, QStringLiteral("Snap"));
  for (const QString& snap : kSnaps) {
    const QString id = QStringLiteral("Sketch/Snap %1").arg(snap);
    if (row->Find(id)) {
      // A row built again shows each snap as it is now.
      QString on;
      row->SetMemberChecked(id, window.Viewport() && CallService(QStringLiteral("SketchSnapOn"), {snap}, on));
      continue;
    }
    row->AddPlainInGroup(QStringLiteral("Snap"), id, snap, true);
    QAction* item = row->MemberItem(id);
    if (!item) continue;
    QString on;
    const bool checked = window.Viewport() && CallService(QStringLiteral("SketchSnapOn"), {snap}, on);
    row->SetMemberChecked(id, checked);
    connect(item, &QAction::toggled, this, [this, snap](bool state) { ToolRowSnap(snap, state); });
  }

  row->BeginPanel(QStringLiteral("CONSTRAIN"));
  row->AddGroup(QStringLiteral("Constrain"), sketch, false, QStringLiteral("Constrain"));
  row->AddGreyedInGroup(QStringLiteral("Constrain"), QStringLiteral("Sketch/Coincident"), QStringLiteral("Coincident"),
                        ToolRow::WhyNoCoincident());
  for (const char* shape : {"Rectangle", "Arc 3 Points", "Arc Centre", "Tangent Arc", "Polygon", "Slot"}) {
    const QString name = QString::fromLatin1(shape);
    member(QStringLiteral("Shape"), QStringLiteral("Sketch/%1").arg(name), name, name, {}, true);
  }
  const QList<QPair<QString, QString>> constraints{
      {QStringLiteral("Horizontal"), QStringLiteral("Horizontal")},
      {QStringLiteral("Vertical"), QStringLiteral("Vertical")},
      {QStringLiteral("Parallel"), QStringLiteral("Parallel")},
      {QStringLiteral("Perpendicular"), QStringLiteral("Perpendicular")},
      {QStringLiteral("Tangent"), QStringLiteral("Tangent")},
      {QStringLiteral("Equal"), QStringLiteral("Equal")},
      {QStringLiteral("Symmetric"), QStringLiteral("Symmetric")},
      {QStringLiteral("Point on Object"), QStringLiteral("PointOnObject")},
      {QStringLiteral("Fix"), QStringLiteral("Block")}};
  for (const auto& [label, name] : constraints)
    member(QStringLiteral("Constrain"), QStringLiteral("Sketch/%1").arg(label), label, name, {}, true);

  row->AddGroup(QStringLiteral("Dimension"), sketch, false, QStringLiteral("Dimension"));
  // Length and Radius share the panel's one dimension control, which reads the kind
  // that what is picked takes.
  auto dimensionRule = [panel](const QString& wanted, const QString& otherwise) {
    return [panel = QPointer<SketchPanel>(panel), wanted, otherwise]() -> QString {
      if (!panel) return QString();
      QWidget* box = nullptr;
      auto* button = qobject_cast<QAbstractButton*>(panel->Control(QStringLiteral("Dimension"), &box));
      if (!button || !button->isEnabled()) return QString();
      return button->text() == wanted ? QString() : otherwise;
    };
  };
  member(QStringLiteral("Dimension"), QStringLiteral("Sketch/Length"), QStringLiteral("Length"),
         QStringLiteral("Dimension"),
         dimensionRule(QStringLiteral("Length"), QStringLiteral("what is picked is a circle, which takes a Radius or a Diameter")),
         false);
  member(QStringLiteral("Dimension"), QStringLiteral("Sketch/Radius"), QStringLiteral("Radius"),
         QStringLiteral("Dimension"),
         dimensionRule(QStringLiteral("Radius"), QStringLiteral("what is picked is a line, which takes a Length")), false);
  member(QStringLiteral("Dimension"), QStringLiteral("Sketch/Horizontal Distance"), QStringLiteral("Horizontal Distance"),
         QStringLiteral("DistanceX"), {}, false);
  member(QStringLiteral("Dimension"), QStringLiteral("Sketch/Vertical Distance"), QStringLiteral("Vertical Distance"),
         QStringLiteral("DistanceY"), {}, false);
  member(QStringLiteral("Dimension"), QStringLiteral("Sketch/Diameter"), QStringLiteral("Diameter"),
         QStringLiteral("Diameter"), {}, false);
  member(QStringLiteral("Dimension"), QStringLiteral("Sketch/Angle"), QStringLiteral("Angle"), QStringLiteral("Angle"),
         {}, false);
  mirror(QStringLiteral("Sketch/Solve"), QStringLiteral("Solve"), QStringLiteral("Solve"), sketch);

  row->BeginPanel(QStringLiteral("SOLID"));
  MakeSketchExtrudes();
  row->MirrorAction(QStringLiteral("Sketch/Pad"), QStringLiteral("Extrude"), extrudeAction, sketch, QString());
  row->MirrorAction(QStringLiteral("Sketch/Pocket"), QStringLiteral("Extruded Cut"), extrudeCutAction, sketch,
                    QString());
  row->MirrorAction(QStringLiteral("Sketch/Revolve"), QStringLiteral("Revolve"), row->BodyPlaceItem(QStringLiteral("Revolve")),
                    sketch, QString());
  row->MirrorAction(QStringLiteral("Sketch/Sweep"), QStringLiteral("Sweep"), row->BodyPlaceItem(QStringLiteral("Sweep")),
                    sketch, QString());

  // The edits stand on the row while a sketch is open, greyed with their reason until
  // something is picked: appearing only with a pick, they would push the entries after
  // them along under the pointer.
  row->BeginPanel(QStringLiteral("MODIFY"));
  mirror(QStringLiteral("Sketch/Delete"), QStringLiteral("Delete"), QStringLiteral("Delete"), sketch);
  for (const char* edit : {"mirror", "fillet"}) {
    const QString word = QString::fromLatin1(edit);
    const QString label = word.left(1).toUpper() + word.mid(1);
    row->MirrorAction(QStringLiteral("Sketch/%1").arg(label), label, window.Command(QStringLiteral("sketch.modify.%1").arg(word)),
                      sketch, QString());
  }
  row->BeginPanel(QStringLiteral("FINISH"));
  row->MirrorAction(QStringLiteral("Sketch/Finish"), QStringLiteral("Finish"), window.MenuItem(QStringLiteral("Close Sketch")),
                    sketch, QString());
  row->currentPanel = -1;
}

void ToolRowsFamily::ToolRowSnap(const QString& name, bool on) {
  QAction* gridMenu = name == QLatin1String("Grid") ? window.MenuItem(QStringLiteral("Snap to Grid")) : nullptr;
  if (gridMenu && gridMenu->isChecked() != on) {
    // The menu entry's own handler sets the member and the viewport.
    gridMenu->setChecked(on);
    return;
  }
  if (!window.Viewport()) return;
  QString why;
  if (!CallService(QStringLiteral("SetSketchSnap"), {name, Flag(on)}, why)) {
    RefuseFromRow(QStringLiteral("Setting a snap"), why);
    // A snap the viewport did not take is not shown as taken.
    if (toolRow) toolRow->SetMemberChecked(QStringLiteral("Sketch/Snap %1").arg(name), !on);
  }
}

void ToolRowsFamily::ToolRowGridMenu(bool on) {
  // A sketch row (or a whole row) still to be made reads the snap as it is when it is made.
  if (ToolRow* row = toolRow.Made(); row && !row->Waiting(QStringLiteral("sketch")))
    row->SetMemberChecked(QStringLiteral("Sketch/Snap Grid"), on);
  if (!window.Viewport()) return;
  QString why;
  CallService(QStringLiteral("SetSketchSnap"), {QStringLiteral("Grid"), Flag(on)}, why);
}

void ToolRowsFamily::NoteSketchClose(bool open) {
  QAction* close = window.MenuItem(QStringLiteral("Close Sketch"));
  if (!close) return;
  close->setEnabled(open);
  const QString tip = open ? QString() : QStringLiteral("No sketch is open");
  close->setStatusTip(tip);
  close->setToolTip(tip);
}

void ToolRowsFamily::NoteStopRun() {
  if (!stopRunAction) return;
  const auto* renderPanel = qobject_cast<RenderPanel*>(window.RenderPanelForRow());
  const auto* mediaRuns = qobject_cast<MediaPanel*>(window.MediaPanelForRow());
  // A render pressed while Blender is still being looked for is under way already.
  const bool live = (renderPanel && renderPanel->Stoppable()) || (mediaRuns && mediaRuns->running.Alive());
  stopRunAction->setEnabled(live);
  stopRunAction->setStatusTip(live ? QString()
                                   : QStringLiteral("nothing is rendering or running, so there is nothing to stop"));
}

void ToolRowsFamily::StopRun() {
  // The panel's own Stop does the same, and says the same.
  auto* renderPanel = qobject_cast<RenderPanel*>(window.RenderPanelForRow());
  if (renderPanel && renderPanel->Stoppable()) renderPanel->Stop();
  if (auto* mediaRuns = qobject_cast<MediaPanel*>(window.MediaPanelForRow()); mediaRuns && mediaRuns->running.Alive())
    mediaRuns->Stop();
}
