// The scan panel in the window: made in its dock when first reached, its
// commands' reasons, its mirrors in the tool row, the scan's rows in the model tree, and
// a scan imported as a document of its own.

#include "window/workbenches/ScanFamily.h"

#include "commands/ToolRow.h"
#include "common/AfterFirstPaint.h"
#include "common/Explain.h"
#include "common/Figures.h"
#include "records/ScanModel.h"
#include "scan/ScanPanel.h"
#include "viewport/ViewportScan.h"
#include "viewport/ViewportWidget.h"
#include "window/documents/ProjectFamily.h"
#include "window/workbenches/ScanContext.h"
#include "window/Workspaces.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <bit>

namespace {

// The mark by which the scan's rows are found again among the model tree's.
constexpr int kScanRowMark = Qt::UserRole + 42;

// What the scan rows print again at every put, after each answer and each refill of the
// model tree: the box of a loading's mesh (which never changes while it is open) and the
// curves' lengths (each figure prints its unit through three pattern replacements, the
// larger part of a put with hundreds of curves).
struct ScanRowsMemo {
  int serial = 0;
  Vec3 lo{0, 0, 0};
  Vec3 hi{0, 0, 0};
  Figures::Setting figures;
  QHash<quint64, QString> lengths;
};

ScanRowsMemo& TheScanRowsMemo() {
  static ScanRowsMemo memo;
  return memo;
}

QString ScanLengthFigure(double mm) {
  ScanRowsMemo& memo = TheScanRowsMemo();
  const Figures::Setting& now = Figures::Now();
  if (now.system != memo.figures.system || now.decimals != memo.figures.decimals || memo.lengths.size() > 4096) {
    memo.lengths.clear();
    memo.figures = now;
  }
  const quint64 key = std::bit_cast<quint64>(mm);
  const auto found = memo.lengths.constFind(key);
  if (found != memo.lengths.constEnd()) return *found;
  const QString text = Figure(mm, QStringLiteral("mm"), 4);
  memo.lengths.insert(key, text);
  return text;
}

void ScanMeshBox(const ScanDoc& doc, Vec3& lo, Vec3& hi) {
  ScanRowsMemo& memo = TheScanRowsMemo();
  if (doc.serial <= 0 || memo.serial != doc.serial) {
    lo = hi = Vec3{0, 0, 0};
    bool first = true;
    for (const Vertex& v : doc.mesh.vertices) {
      const Vec3 p = v.position;
      lo = first ? p : Vec3{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = first ? p : Vec3{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
      first = false;
    }
    memo.serial = doc.serial;
    memo.lo = lo;
    memo.hi = hi;
    return;
  }
  lo = memo.lo;
  hi = memo.hi;
}

// The commands the tool row mirrors from the scan panel; the two rebuilds sit in a group.
bool ScanRebuild(const QString& name) {
  return name == QLatin1String("Increase Control Points") || name == QLatin1String("Decrease Control Points");
}

// The tool row's scan mirrors, standing since the start, take the panel's buttons now
// that it is made.
void BindScanMirrors(ToolRow& row, ScanPanel& panel) {
  for (const QString& name : ScanPanel::Commands()) {
    const QString id = QStringLiteral("Scan/%1").arg(name);
    if (!ScanRebuild(name)) {
      row.BindMirror(id, panel.ButtonOf(name), panel.CellOf(name));
      continue;
    }
    if (!row.BindMemberMirror(id, panel.ButtonOf(name), panel.CellOf(name), true)) continue;
    row.Watch(panel.ButtonOf(name));
    row.Watch(panel.CellOf(name));
  }
  const QString import = QStringLiteral("Import Scan");
  row.BindMirror(QStringLiteral("Scan/Import Into"), panel.ButtonOf(import), panel.CellOf(import));
  row.NoteMirrors();
}

// What the footer says of a scan that has nothing newer said of it.
QString ScanOpenedLine(const ScanDoc& doc) {
  return QStringLiteral("%1  %2 triangles").arg(doc.name, Figures::Whole(qsizetype(doc.mesh.vertices.size()) / 3));
}

}  // namespace

void ScanFamily::BuildScanPanel() {
  if (!window.Viewport() || scanPanel.Reached()) return;
  // The panel over the viewport, with all its wiring, is made the first time anything
  // reaches for it (a scan opening does), or once the window has drawn: a start does not
  // wait for it. Until then the tool row's mirrors take their state from the window.
  // The panel docks beside the view as the window's other panels do, in a dock made now
  // so that the window's layouts know it; it shows while a scan is in front.
  QMainWindow& host = window.Host();
  auto* dock = new QDockWidget(QStringLiteral("Scan"), &host);
  dock->setObjectName(QStringLiteral("ScanDock"));
  host.addDockWidget(Qt::RightDockWidgetArea, dock);
  dock->hide();
  scanDock = dock;
  // Brought up from the Window menu with no scan in front, it shows the panel all the
  // same: Import Scan is there, the other commands greyed with their reasons. It stays
  // until the person closes it, or until a scan comes in front in it, which it then
  // follows. Brought up over a scan in front, it is that scan's already.
  connect(dock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    if (!visible) return;
    if (ScanPanel* panel = scanPanel.Get()) panel->show();
    ShareTheCamColumn();
  });
  connect(dock->toggleViewAction(), &QAction::triggered, this, [this](bool shown) {
    const ScanDoc* doc = OpenScan();
    scanPanelAsked = shown && !(doc && !doc->mesh.vertices.empty());
    const Workspaces* workspaces = window.TheWorkspaces();
    scanPanelAskedIn = scanPanelAsked && workspaces ? workspaces->current : QString();
  });
  dock->installEventFilter(this);
  // A workspace's layout puts its docks as it kept them, the Scan dock among them: the
  // dock is then set again by whether a scan is in front.
  // The empty panel asked for in one workspace is that workspace's: a window-wide wish,
  // it stood greyed in every other one the person turned to, over their own panels.
  if (Workspaces* workspaces = window.TheWorkspaces())
    connect(workspaces, &Workspaces::Applied, this, [this, workspaces](int) {
      if (scanPanelAsked && workspaces->current != scanPanelAskedIn) scanPanelAsked = false;
      NoteScanPanel();
    });
  scanPanel.make = [this] {
    if (!window.Viewport() || !scanDock) return;
    auto* panel = new ScanPanel(scanDock);
    scanDock->setWidget(panel);
    scanPanel = panel;
    panel->hide();
    connect(panel, &ScanPanel::Pressed, this, &ScanFamily::ScanPressed);
    connect(panel, &ScanPanel::Toggled, this, &ScanFamily::ScanToggled);
    connect(panel, &ScanPanel::OpacityChanged, this, [this](int percent) {
      if (window.Viewport()) window.Viewport()->SetScanOpacity(float(percent) / 100.0f);
    });
    connect(panel, &ScanPanel::CurveTicked, this, [this](int index, bool on) {
      ScanDoc* doc = OpenScan();
      if (doc && index >= 0 && index < doc->curves.size()) doc->curves[index].ticked = on;
      if (window.Viewport()) window.Viewport()->update();
      NoteScanPanel();
    });
    connect(panel, &ScanPanel::SurfaceTicked, this, [this](int index, bool on) {
      ScanDoc* doc = OpenScan();
      if (doc && index >= 0 && index < doc->surfaces.size()) doc->surfaces[index].ticked = on;
      NoteScanPanel();
    });
    connect(panel, &ScanPanel::SurfaceChosen, this, [this](int index) {
      if (!window.Viewport()) return;
      window.Viewport()->SetScanCurrent(index);
      window.Viewport()->ScanChanged();
      NoteScanPanel();
    });
    // A row made later binds them as it is made.
    if (ToolRow* row = window.ToolRowMade()) BindScanMirrors(*row, *panel);
    // Only its commands: whoever reached for it shows it or not. Made as the dock shows
    // from the Window menu, before that asking is known, it would otherwise put the dock
    // away again at once.
    NoteScanCommands(panel);
  };
  // The viewport's and the tree's scan signals are the window's from the start.
  connect(window.Viewport(), &ViewportWidget::ScanPicked, this, [this](int count) {
    window.ShowOnInfoLine(QStringLiteral("Curve on Scan  %1 point%2")
                       .arg(QString::number(count), count == 1 ? QString() : QStringLiteral("s")));
    NoteScanPanel();
  });
  connect(window.Viewport(), &ViewportWidget::ScanRegionDrawn, this, &ScanFamily::FitRegion);
  connect(window.Viewport(), &ViewportWidget::PoleChosen, this, [this](int surface, int i, int j) {
    const ScanDoc* doc = OpenScan();
    if (!doc || !scanPanel || surface < 0 || surface >= doc->surfaces.size()) return;
    const NurbsSurface& net = doc->surfaces.at(surface).nurbs;
    const size_t at = size_t(i) * size_t(net.vCount) + size_t(j);
    if (i < 0 || j < 0 || at >= net.poles.size()) return;
    const P3& p = net.poles[at];
    scanPanel->Say(QStringLiteral("%1  control point %2, %3  at %4")
                       .arg(doc->surfaces.at(surface).name, QString::number(i), QString::number(j),
                            FigureJoined3(p.x, p.y, p.z, QStringLiteral(", "), QStringLiteral("mm"), 3,
                                          Figures::Zeros::Trim)));
  });
  connect(window.Viewport(), &ViewportWidget::PoleMoved, this,
          [this](int surface, int, int) { SendMovedNet(surface); });
  if (QTreeWidget* tree = window.ModelTree()) {
    const auto queue = [this] {
      if (scanRowsQueued || puttingScanRows) return;
      scanRowsQueued = true;
      QTimer::singleShot(0, this, [this] {
        scanRowsQueued = false;
        PutScanRows();
      });
    };
    connect(tree->model(), &QAbstractItemModel::modelReset, this, queue);
    // The outliner knows no scan rows: choosing one is the scan's to answer in the
    // Properties, once the outliner's own refill of the choice has run.
    connect(tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
      if (!current || !current->data(0, kScanRowMark).toBool()) return;
      QTimer::singleShot(0, this, [this] { ShowScanProperties(); });
    });
    connect(tree->model(), &QAbstractItemModel::rowsRemoved, this,
            [queue](const QModelIndex& parent, int, int) {
              if (!parent.isValid()) queue();
            });
  }
  AfterFirstPaint(&window.Host(), [self = QPointer<ScanFamily>(this)] {
    if (self) self->scanPanel.Get();
  });
}

QString ScanFamily::ScanCommandReason(const QString& name) const {
  const ScanDoc* doc = OpenScan();
  const bool open = doc && !doc->mesh.vertices.empty();
  int tickedCurves = 0;
  int tickedSurfaces = 0;
  int surfaces = 0;
  if (doc) {
    for (const ScanCurve& curve : doc->curves) tickedCurves += curve.ticked ? 1 : 0;
    for (const ScanSurface& surface : doc->surfaces) tickedSurfaces += surface.ticked ? 1 : 0;
    surfaces = int(doc->surfaces.size());
  }
  const int current = window.Viewport() ? window.Viewport()->ScanCurrent() : -1;
  const QString noScan =
      QStringLiteral("no scan is in the window; Import Scan reads one from a .stl, .obj or .ply file");
  const QString busy =
      scanRunsInFlight > 0 ? QStringLiteral("the kernel is still answering the last request") : QString();
  const QString noSurface = QStringLiteral("there is no surface yet; Fit Surface or Loft makes one");
  if (name == QLatin1String("Import Scan")) return QString();
  if (!open) return noScan;
  if (name == QLatin1String("Close Scan")) return QString();
  if (name == QLatin1String("Loft")) {
    if (tickedCurves < 2)
      return QStringLiteral("Loft runs through two or more ticked curves, and %1 %2 ticked")
          .arg(QString::number(tickedCurves), tickedCurves == 1 ? QStringLiteral("is") : QStringLiteral("are"));
    return busy;
  }
  if (name == QLatin1String("Sew"))
    return tickedSurfaces == 0 ? QStringLiteral("Sew joins the ticked surfaces, and none is ticked") : busy;
  if (name == QLatin1String("Control Points") || name == QLatin1String("Deviation") ||
      name == QLatin1String("Zebra") || name == QLatin1String("Curvature"))
    return surfaces == 0 ? noSurface : QString();
  if (name == QLatin1String("Increase Control Points") || name == QLatin1String("Decrease Control Points")) {
    if (surfaces == 0) return noSurface;
    if (current < 0) return QStringLiteral("no surface is current; click one in the Surfaces list");
    if (name == QLatin1String("Decrease Control Points") && current < surfaces) {
      const ScanSurface& s = doc->surfaces.at(current);
      if (s.nurbs.uCount <= s.nurbs.uDegree + 1 && s.nurbs.vCount <= s.nurbs.vDegree + 1)
        return QStringLiteral("%1 has %2 by %3 control points, the fewest a degree %4 by %5 surface can have")
            .arg(s.name, QString::number(s.nurbs.uCount), QString::number(s.nurbs.vCount),
                 QString::number(s.nurbs.uDegree), QString::number(s.nurbs.vDegree));
    }
    return busy;
  }
  // Curve on Scan, Section Curve and Fit Surface ask the engine.
  return busy;
}

void ScanFamily::ShareTheCamColumn() {
  QMainWindow& host = window.Host();
  // A layout being put back keeps the places it was given.
  if (const Workspaces* workspaces = window.TheWorkspaces(); workspaces && workspaces->applying) return;
  auto* cam = host.findChild<QDockWidget*>(QStringLiteral("CamDock"), Qt::FindDirectChildrenOnly);
  if (!scanDock || !cam || cam == scanDock || !cam->isVisible() || cam->isFloating() || scanDock->isFloating()) return;
  if (host.dockWidgetArea(cam) != host.dockWidgetArea(scanDock)) return;
  if (host.tabifiedDockWidgets(cam).contains(scanDock)) return;
  // Split under the CAM job, both would be cut to a few rows: the program and its moves
  // could no longer be read, nor the scan's lists. They take the column in turn.
  host.tabifyDockWidget(cam, scanDock);
  scanDock->raise();
}

bool ScanFamily::eventFilter(QObject* watched, QEvent* event) {
  // Closed by its own title bar's cross, the dock is no longer wanted without a scan.
  if (watched == scanDock && event->type() == QEvent::Close) scanPanelAsked = false;
  return QObject::eventFilter(watched, event);
}

void ScanFamily::NoteScanPanel() {
  if (!window.Viewport()) return;
  const ScanDoc* doc = window.Viewport()->ScanDocNow();
  const bool open = doc && !doc->mesh.vertices.empty();
  // An open scan shows the panel, which is made for it then; so does the person's asking
  // for it with none, where it says there is none. Without either it is put away: a
  // scan closed, or a layout that kept the dock, brings up no empty panel by itself.
  // Asked for to reach a scan, the panel has it once one is in front: from then on it is
  // that scan's, and goes with it to its tab rather than standing greyed over every other.
  if (open) scanPanelAsked = false;
  const bool shown = open || scanPanelAsked;
  ScanPanel* panel = shown ? scanPanel.Get() : scanPanel.Made();
  if (panel) panel->setVisible(shown);
  if (scanDock && scanDock->isVisible() != shown) {
    scanDock->setVisible(shown);
    if (open) scanDock->raise();
  }
  NoteScanCommands(panel);
}

void ScanFamily::NoteScanCommands(ScanPanel* panel) {
  for (const QString& name : ScanPanel::Commands()) {
    const QString reason = ScanCommandReason(name);
    if (panel) {
      panel->Note(name, reason.isEmpty(), reason);
    } else if (ToolRow* row = window.TheToolRow()) {
      // The mirrors of a panel not made yet say what its buttons would.
      const QString tip = PlainTip(reason);
      row->Note(QStringLiteral("Scan/%1").arg(name), reason.isEmpty(), tip);
      if (name == QLatin1String("Import Scan")) row->Note(QStringLiteral("Scan/Import Into"), reason.isEmpty(), tip);
    }
  }
  if (ToolRow* row = window.TheToolRow()) row->NoteMirrors();
}

void ScanFamily::PutScanRows() {
  QTreeWidget* tree = window.ModelTree();
  if (!tree) return;
  puttingScanRows = true;
  for (int i = tree->topLevelItemCount() - 1; i >= 0; --i)
    if (tree->topLevelItem(i)->data(0, kScanRowMark).toBool()) delete tree->takeTopLevelItem(i);
  puttingScanRows = false;
  const ScanDoc* doc = OpenScan();
  if (!doc || doc->mesh.vertices.empty()) {
    // The Properties of a scan that is gone would speak of nothing open.
    if (QTreeWidget* properties = window.PropertiesTree())
      for (int i = properties->topLevelItemCount() - 1; i >= 0; --i)
        if (properties->topLevelItem(i)->data(0, kScanRowMark).toBool()) delete properties->takeTopLevelItem(i);
    return;
  }
  const auto row = [](const QString& name, const QString& kind, const QString& detail) {
    auto* item = new QTreeWidgetItem;
    item->setText(0, name);
    item->setData(0, kScanRowMark, true);
    item->setData(1, Qt::UserRole + 7, detail);
    item->setData(3, Qt::UserRole + 20, kind);
    item->setToolTip(0, detail);
    item->setToolTip(1, detail);
    item->setToolTip(3, kind);
    return item;
  };
  const qsizetype triangles = qsizetype(doc->mesh.vertices.size()) / 3;
  QTreeWidgetItem* scan =
      row(QStringLiteral("Scan"), QStringLiteral("Scan"),
          QStringLiteral("reference, not editable: %1, %2 triangles").arg(doc->name, Figures::Whole(triangles)));
  Vec3 lo{0, 0, 0};
  Vec3 hi{0, 0, 0};
  ScanMeshBox(*doc, lo, hi);
  scan->addChild(row(doc->name, QStringLiteral("Mesh"),
                     QStringLiteral("%1 triangles, %2")
                         .arg(Figures::Whole(triangles),
                              FigureJoined3(hi.x - lo.x, hi.y - lo.y, hi.z - lo.z, QStringLiteral(" x "),
                                            QStringLiteral("mm"), 3, Figures::Zeros::Trim))));
  for (const ScanCurve& curve : doc->curves)
    scan->addChild(row(curve.name, QStringLiteral("Curve"),
                       QStringLiteral("%1: B-spline, degree %2, %3 control points, %4")
                           .arg(curve.madeBy, QString::number(curve.nurbs.degree),
                                QString::number(curve.nurbs.poles.size()), ScanLengthFigure(curve.lengthMm))));
  for (const ScanSurface& surface : doc->surfaces) {
    QString detail = QStringLiteral("%1: NURBS, degree %2 by %3, %4 by %5 control points")
                         .arg(surface.madeBy, QString::number(surface.nurbs.uDegree),
                              QString::number(surface.nurbs.vDegree), QString::number(surface.nurbs.uCount),
                              QString::number(surface.nurbs.vCount));
    // Listed as the scan panel lists it: a surface that misses its tolerance says so.
    const bool missed = surface.fit.present && !surface.fit.met;
    if (missed) {
      const double asked = surface.fit.toleranceMm;
      detail += QStringLiteral("; not within its tolerance: it lies up to %1 from the scan, where %2 was asked")
                    .arg(ScanLengthFigure(surface.fit.maxDeviationMm),
                         scanPanel.Made() ? scanPanel.Made()->ToleranceSaid(asked) : ScanLengthFigure(asked));
    }
    scan->addChild(
        row(missed ? QStringLiteral("%1 not met").arg(surface.name) : surface.name, QStringLiteral("Surface"), detail));
  }
  if (doc->sewn)
    scan->addChild(row(QFileInfo(doc->sewnStepPath).fileName(),
                       doc->solid ? QStringLiteral("Solid") : QStringLiteral("Shell"),
                       QStringLiteral("sewn: %1 faces, %2 free edges%3")
                           .arg(QString::number(doc->sewnFaces), QString::number(doc->freeEdges),
                                doc->solid ? QStringLiteral(", solid %1")
                                                 .arg(Figure(doc->volumeMm3, QStringLiteral("mm3"), 4))
                                           : QString())));
  tree->addTopLevelItem(scan);
  // The window opens its own row: the tree must not take it for a person opening it,
  // which it would remember in the settings at every put.
  const QSignalBlocker quiet(tree);
  scan->setExpanded(true);
}

void ScanFamily::ShowScanProperties() {
  QTreeWidget* tree = window.PropertiesTree();
  const ScanDoc* doc = OpenScan();
  if (!tree || !doc || doc->mesh.vertices.empty()) return;
  Vec3 lo{0, 0, 0};
  Vec3 hi{0, 0, 0};
  ScanMeshBox(*doc, lo, hi);
  const QString where = QDir::toNativeSeparators(QFileInfo(doc->path).absoluteFilePath());
  const struct {
    QString label;
    QString value;
    QString tip;
  } rows[] = {
      {QStringLiteral("File"), doc->name, where},
      {QStringLiteral("Triangles"), QString::number(qsizetype(doc->mesh.vertices.size()) / 3), QString()},
      {QStringLiteral("Overall size"), FigureLengths3(hi.x - lo.x, hi.y - lo.y, hi.z - lo.z, QStringLiteral(", ")),
       QString()},
  };
  QList<QTreeWidgetItem*> items;
  for (const auto& row : rows) {
    auto* item = new QTreeWidgetItem(QStringList{row.label, row.value});
    item->setToolTip(0, row.label);
    item->setToolTip(1, row.tip.isEmpty() ? row.value : row.tip);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setData(0, kScanRowMark, true);
    items << item;
  }
  tree->clear();
  tree->addTopLevelItems(items);
}

void ScanFamily::ImportScanDialog() {
  const QString title = QStringLiteral("Import Scan");
  const QString path = window.AskScanFileName(title, window.WhereNewThingsGo());
  if (path.isEmpty()) return;
  QString why;
  if (!ImportScanFile(path, why)) window.SayRefused(title, why);
}

bool ScanFamily::ImportScanFile(const QString& path, QString& why, bool remember) {
  if (!window.Viewport()) {
    why = QStringLiteral("the viewport is not built yet");
    return false;
  }
  if (!QFileInfo(path).isFile()) {
    why = QStringLiteral("%1 is not a file this window can read").arg(path);
    return false;
  }
  QString file = QFileInfo(path).absoluteFilePath();
  // The file is read before anything of the window changes: one that does not read as a
  // scan opens no tab, copies nothing into the folder, and leaves the tab in front as it
  // was. Its reason names the person's own file, which the info line keeps.
  std::unique_ptr<ScanDoc> read = ViewportWidget::ReadScan(file, why);
  if (!read) {
    window.NameOnInfoLine(why, {QFileInfo(file).fileName()});
    return false;
  }
  // A scan the project keeps is its copy in the folder: the tab holds that file, named as
  // it comes back, so that the same scan asked for again, by any road, finds its tab.
  QString said;
  bool copied = false;
  // A scan the person asks for, not one a project brings back with the workspace it was
  // left in.
  const bool asked = remember;
  if (remember && !window.ProjectRoot().isEmpty()) {
    const QString kept = window.project().KeepInsideFolder(file, said, &copied);
    if (!kept.isEmpty()) file = kept;
    remember = !kept.isEmpty();
  }
  const QString name = QFileInfo(file).fileName();
  // A copy made for a scan that does not read is no scan of the project's.
  const auto unkept = [&file, copied] {
    if (copied) QFile::remove(file);
  };
  // The same file asked for again is the one document it is open as: its scan's tab comes
  // to the front, and a tab the import road opened it in gives way to the scan.
  if (asked) {
    QString front;
    if (window.ScanTabInFront({QFileInfo(path).absoluteFilePath(), file}, front)) {
      const QString already = QStringLiteral("%1 is open already: its tab is in front.").arg(name);
      window.NameOnInfoLine(already, {name});
      window.SayEngine(already, false);
      return true;
    }
    if (!front.isEmpty()) {
      unkept();
      why = front;
      return false;
    }
  }
  if (!window.BeginDocument(QStringLiteral("scan"), name, file, why)) {
    unkept();
    return false;
  }
  // A scan is drawn in the Part workspace's view, with its own row over it: a study's
  // workspace left in front would offer that study's set-up for a scan it cannot study.
  if (Workspaces* spaces = window.TheWorkspaces(); asked && spaces && spaces->started &&
      (spaces->current == QLatin1String("Strength") || spaces->current == QLatin1String("Thermal")))
    spaces->SwitchTo(QStringLiteral("Model"));
  window.Viewport()->TakeScan(std::move(read), file);
  window.ShowStartPage(false);
  window.NoteHomeChrome();
  window.Viewport()->SetScanOpacity(scanPanel ? float(scanPanel->OpacityPercent()) / 100.0f : 0.45f);
  if (scanPanel) {
    // A new scan starts with no mode pressed, and no command runs for the unpressing.
    for (const QString& command : ScanPanel::Commands()) scanPanel->UncheckQuietly(command);
    const ScanDoc* doc = window.Viewport()->ScanDocNow();
    scanPanel->Fill(doc, -1);
    // The scan left behind keeps its line for when its tab is in front again.
    if (!footerScan.isEmpty() && footerScan != doc->path) {
      footerOfScan.insert(footerScan, scanPanel->Said());
      footerAgainOfScan.insert(footerScan, scanPanel->SaidAgain());
    }
    footerOfScan.remove(doc->path);
    footerAgainOfScan.remove(doc->path);
    footerScan = doc->path;
    scanPanel->Say(ScanOpenedLine(*doc));
  }
  NoteScanPanel();
  PutScanRows();
  window.NoteToolRow();
  // Said, not only shown: the refresh after the next frame would put the scan's bare name
  // back. The name is the person's own file, which a cut to plain words would drop.
  const QString opened = QStringLiteral("Import Scan  %1").arg(name);
  window.NameOnInfoLine(opened, {name});
  window.SayEngine(opened, false);
  if (!said.isEmpty()) {
    window.SayEngine(said, !remember);
    window.ShowOnInfoLine(said);
  }
  if (remember && !window.ProjectRoot().isEmpty())
    window.project().RememberProduced(QFileInfo(file).completeBaseName(), QStringLiteral("scan"), file, QString(),
                                      QString(), QString(), QStringLiteral("opened"), QString(), QString(), QString());
  return true;
}

bool ScanFamily::PressScan(const QString& name, QString& why) {
  if (!scanPanel || !ScanPanel::Commands().contains(name)) {
    why = QStringLiteral("the scan panel has no %1").arg(name);
    return false;
  }
  if (!scanPanel->CanAct(name)) {
    why = scanPanel->ReasonOf(name);
    return false;
  }
  scanPanel->Click(name);
  return true;
}

void ScanFamily::ScanPressed(const QString& name) {
  if (name == QLatin1String("Import Scan")) {
    ImportScanDialog();
  } else if (name == QLatin1String("Close Scan")) {
    if (window.Viewport()) window.Viewport()->CloseScan();
    // A tab left open over no scan would only show an empty viewport under its name.
    window.CloseScanDocument();
    PutScanRows();
    NoteScanPanel();
    window.NoteToolRow();
  } else if (name == QLatin1String("Section Curve")) {
    SectionCurveNow();
  } else if (name == QLatin1String("Loft")) {
    LoftTickedCurves();
  } else if (name == QLatin1String("Sew")) {
    SewTickedSurfaces();
  } else if (name == QLatin1String("Increase Control Points")) {
    RebuildCurrent(true);
  } else if (name == QLatin1String("Decrease Control Points")) {
    RebuildCurrent(false);
  }
}

void ScanFamily::ScanToggled(const QString& name, bool on) {
  if (!window.Viewport() || !scanPanel) return;
  const auto quietly = [this](const QString& other) { scanPanel->UncheckQuietly(other); };
  ScanDoc* doc = window.Viewport()->ScanDocNow();
  if (name == QLatin1String("Curve on Scan")) {
    if (on) {
      quietly(QStringLiteral("Fit Surface"));
      window.Viewport()->SetScanTool(ViewportWidget::ScanTool::CurveOnScan);
      scanPanel->Say(QStringLiteral("Curve on Scan  click points on the scan, then press Curve on Scan again"));
    } else {
      FinishCurveOnScan();
    }
  } else if (name == QLatin1String("Fit Surface")) {
    if (on) {
      if (window.Viewport()->ScanToolNow() == ViewportWidget::ScanTool::CurveOnScan) {
        quietly(QStringLiteral("Curve on Scan"));
        FinishCurveOnScan();
      }
      int ticked = 0;
      if (doc)
        for (const ScanCurve& curve : doc->curves) ticked += curve.ticked ? 1 : 0;
      if (ticked > 2) {
        quietly(QStringLiteral("Fit Surface"));
        FitTickedCurves();
      } else {
        window.Viewport()->SetScanTool(ViewportWidget::ScanTool::FitSurface);
        scanPanel->Say(QStringLiteral("Fit Surface  drag a rectangle over the scan"));
      }
    } else {
      window.Viewport()->SetScanTool(ViewportWidget::ScanTool::None);
    }
  } else if (name == QLatin1String("Control Points")) {
    if (on && window.Viewport()->ScanCurrent() < 0 && doc && !doc->surfaces.isEmpty())
      window.Viewport()->SetScanCurrent(int(doc->surfaces.size()) - 1);
    window.Viewport()->SetControlNet(on);
    window.Viewport()->ScanChanged();
    scanPanel->Fill(doc, window.Viewport()->ScanCurrent());
  } else if (name == QLatin1String("Deviation") || name == QLatin1String("Zebra") ||
             name == QLatin1String("Curvature")) {
    for (const char* look : {"Deviation", "Zebra", "Curvature"})
      if (name != QLatin1String(look)) quietly(QString::fromLatin1(look));
    const ViewportWidget::ScanLook pressed = name == QLatin1String("Deviation") ? ViewportWidget::ScanLook::Deviation
                                             : name == QLatin1String("Zebra")   ? ViewportWidget::ScanLook::Zebra
                                                                                : ViewportWidget::ScanLook::Curvature;
    window.Viewport()->SetScanLook(on ? pressed : ViewportWidget::ScanLook::Plain);
    QStringList lines;
    for (const QString& line : window.Viewport()->ScanLegendSaid())
      lines << QString(line).replace(QLatin1Char('\t'), QLatin1Char(' '));
    scanPanel->Say(on ? lines.join(QStringLiteral("  ")) : QString());
  }
  NoteScanPanel();
}

void ScanFamily::FooterFollowsFront() {
  ScanPanel* panel = scanPanel.Made();
  if (!panel) return;
  const ScanDoc* doc = OpenScan();
  const QString front = doc && !doc->mesh.vertices.empty() ? doc->path : QString();
  if (front == footerScan) return;
  if (!footerScan.isEmpty()) {
    footerOfScan.insert(footerScan, panel->Said());
    footerAgainOfScan.insert(footerScan, panel->SaidAgain());
  }
  footerScan = front;
  // A line with figures comes back in the units chosen since it was said.
  if (const std::function<QString()> again = footerAgainOfScan.value(front); !front.isEmpty() && again)
    panel->SayFigures(again);
  else
    panel->Say(front.isEmpty() ? QString() : footerOfScan.value(front, ScanOpenedLine(*doc)));
}

QString ScanFamily::ScanSaid() const {
  const ScanPanel* panel = scanPanel.Made();
  return panel ? panel->Said() : QString();
}

void ScanFamily::BuildScanToolRow() {
  if (!window.TheToolRow() || !scanPanel.Available()) return;
  using K = SubjectKind;
  ToolRow* row = window.TheToolRow();
  const QList<K> scan{K::Scan};
  // The faces stand now; they take the panel's buttons when it is made, and a press
  // before that makes it.
  const auto reach = [this] { scanPanel.Get(); };
  const auto mirror = [row, &scan, &reach](const QString& name) {
    row->MirrorButtonLater(QStringLiteral("Scan/%1").arg(name), name, scan, QString(), reach);
  };
  row->BeginPanel(QStringLiteral("SCAN"));
  mirror(QStringLiteral("Import Scan"));
  mirror(QStringLiteral("Close Scan"));
  // Close Scan and Import Scan under INSERT stand on no row, and are reached from their
  // panels' lists.
  row->OnPanelListOnly(QStringLiteral("Scan/Close Scan"));
  row->BeginPanel(QStringLiteral("CURVE"));
  for (const char* name : {"Curve on Scan", "Section Curve"}) mirror(QString::fromLatin1(name));
  row->BeginPanel(QStringLiteral("SURFACE"));
  for (const char* name : {"Fit Surface", "Loft", "Sew"}) mirror(QString::fromLatin1(name));
  row->BeginPanel(QStringLiteral("EDIT"));
  mirror(QStringLiteral("Control Points"));
  const QString rebuild = QStringLiteral("Scan/Rebuild");
  row->AddGroup(rebuild, scan, true, QStringLiteral("Rebuild"));
  for (const char* each : {"Increase Control Points", "Decrease Control Points"}) {
    const QString name = QString::fromLatin1(each);
    row->AddMember(rebuild, QStringLiteral("Scan/%1").arg(name), name);
  }
  row->BeginPanel(QStringLiteral("ANALYZE"));
  for (const char* name : {"Deviation", "Zebra", "Curvature"}) mirror(QString::fromLatin1(name));
  row->BeginPanel(QStringLiteral("INSERT"));
  const QString import = QStringLiteral("Import Scan");
  row->MirrorButtonLater(QStringLiteral("Scan/Import Into"), import, {K::Nothing, K::Part, K::Body}, QString(), reach);
  row->OnPanelListOnly(QStringLiteral("Scan/Import Into"));
  if (ScanPanel* panel = scanPanel.Made())
    BindScanMirrors(*row, *panel);
  else
    NoteScanPanel();
}
