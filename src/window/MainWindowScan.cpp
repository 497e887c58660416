// The scan workbench's side of the window that talks to the engine: one request of the
// scan verb run in a private folder, and the answers taken into the open scan as a
// curve or a surface.

#include "window/MainWindow.h"

#include "commands/ToolRow.h"
#include "common/AfterFirstPaint.h"
#include "common/Explain.h"
#include "common/Figures.h"
#include "geometry/ScanIndex.h"
#include "geometry/Section.h"
#include "engine/Engine.h"
#include "scan/ScanModel.h"
#include "scan/ScanPanel.h"
#include "viewport/ViewportScan.h"
#include "viewport/ViewportWidget.h"
#include "window/ScanCommandReason.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <bit>
#include <memory>

namespace {

constexpr int kScanVerbTimeoutMs = 300000;
// The longest piece of a picked polyline laid onto the scan, and the most characters of
// a sew body name.
constexpr float kCurveOnScanStepMm = 2.0f;
constexpr qsizetype kSewNameMost = 32;
// The mark by which the scan's rows are found again among the model tree's.
constexpr int kScanRowMark = Qt::UserRole + 42;

QString ScanMm(double value) {
  return Figure(value, QStringLiteral("mm"), 4);
}

// What the scan rows print again at every put, after each answer and each refill of the
// model tree: the box of a loading's mesh (which never changes while it is open) and the
// curves' lengths (each figure prints its unit through three pattern replacements, the
// larger part of a put with hundreds of curves).
struct ScanRowsMemo {
  // The loading that lo and hi were measured for. Serials of 0 or less are never answered from the
  // memo, so the starting 0 matches no scan.
  int serial = 0;
  Vec3 lo{0, 0, 0};
  Vec3 hi{0, 0, 0};
  // The unit system and decimals under which the texts in lengths were printed; a change of either
  // makes all of them stale.
  Figures::Setting figures;
  QHash<quint64, QString> lengths;
};

// One memo serves the whole process and has no lock, so it is to be used from the window's thread
// only.
ScanRowsMemo& TheScanRowsMemo() {
  static ScanRowsMemo memo;
  return memo;
}

// Prints a length once and then answers from the memo. The memo is emptied when the unit system or
// the decimals change, or when it has grown past 4096 texts, so edited and closed scans cannot
// make it grow without end.
QString ScanLengthFigure(double mm) {
  ScanRowsMemo& memo = TheScanRowsMemo();
  const Figures::Setting& now = Figures::Now();
  if (now.system != memo.figures.system || now.decimals != memo.figures.decimals || memo.lengths.size() > 4096) {
    memo.lengths.clear();
    memo.figures = now;
  }
  // The key is the number's exact bit pattern, so two lengths share a text only when they are
  // identical, and even a NaN finds its own entry again.
  const quint64 key = std::bit_cast<quint64>(mm);
  const auto found = memo.lengths.constFind(key);
  if (found != memo.lengths.constEnd()) return *found;
  const QString text = ScanMm(mm);
  memo.lengths.insert(key, text);
  return text;
}

// Walks every vertex only when the serial is new. A mesh without vertices gives a box with both
// corners at the origin.
void ScanMeshBox(const ScanDoc& doc, Vec3& lo, Vec3& hi) {
  ScanRowsMemo& memo = TheScanRowsMemo();
  if (doc.serial <= 0 || memo.serial != doc.serial) {
    lo = hi = Vec3{0, 0, 0};
    bool first = true;
    for (const Vertex& v : doc.mesh.vertices) {
      const Vec3 p = v.position;
      // The first vertex sets both corners. Starting from zero instead would pull the origin into
      // the box: a mesh from x = 10 to x = 12 would measure 12 wide and not 2.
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

}  // namespace

// Writes the request to a file, starts the engine on it and returns at once. The handler given as
// taken runs later, and only if the engine ended well with a JSON object and the scan with the
// same serial is still open. It must fetch the scan again itself, since a pointer taken before the
// run may no longer hold.
void MainWindow::RunScanVerb(const QJsonObject& request, const QString& label, bool inNewThingsFolder,
                             std::function<void(const QJsonObject&)> taken) {
  // The folder lives until the reply has been handled; it goes with the handler.
  auto folder = std::make_shared<QTemporaryDir>();
  if (!folder->isValid()) {
    SayRefused(label, QStringLiteral("this window could not make a folder for the request"));
    return;
  }
  const QString requestPath = folder->filePath(QStringLiteral("scan.json"));
  QFile file(requestPath);
  const QByteArray bytes = QJsonDocument(request).toJson(QJsonDocument::Compact);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    SayRefused(label, QStringLiteral("this window could not write the request: %1").arg(file.errorString()));
    return;
  }
  // Closed before the engine starts, because the end of the request may still sit in the file's
  // buffer until then.
  file.close();

  // A count and not a flag, since runs can overlap. The refusals above return before it is raised,
  // and the reply lowers it once, before it looks at the outcome.
  ++scanRunsInFlight;
  NoteScanPanel();
  if (scanPanel) scanPanel->Say(QStringLiteral("%1  asking the kernel").arg(label));
  // The answer belongs to the scan open now; one closed or replaced meanwhile takes
  // nothing of it.
  const ScanDoc* doc = viewport ? viewport->ScanDocNow() : nullptr;
  // 0 stands for no open scan. The reply asks for a serial above 0, so a run started without a
  // scan hands its answer to nobody.
  const int serial = doc ? doc->serial : 0;
  // The scan's tab stays in front until the answer is in, so that the answer finds its scan.
  const OpenDocument* front = DocumentInFront();
  // The document is remembered by its id, because the pointer may not outlive the wait for the
  // engine.
  const int document = front ? front->id : 0;
  if (document > 0) DocumentBusy(document, true, QStringLiteral("the kernel is answering about the scan"));
  // A run whose files are to stay works in the folder for new things; the others work in the
  // temporary folder, and whatever they write there goes with it. The request is passed by its
  // absolute path because the working folder may be either one.
  const QString workIn = inNewThingsFolder ? WhereNewThingsGo() : folder->path();
  QPointer<MainWindow> self(this);
  Engine::RunJsonAsyncIn(
      this, workIn, {QStringLiteral("cad"), QStringLiteral("scan"), QFileInfo(requestPath).absoluteFilePath()},
      [self, folder, label, serial, document, taken](const EngineReply& reply) {
        if (!self) return;
        MainWindow* window = self;
        // Lowered before taken and NoteScanPanel run, because ScanCommandReason reads the count:
        // the commands held back for a busy kernel come free again with this reply.
        --window->scanRunsInFlight;
        // With two runs in flight, the first reply brings the count from 2 to 1 and the tab stays
        // busy; the second brings it to 0 and releases it.
        if (document > 0 && window->scanRunsInFlight == 0) window->DocumentBusy(document, false, QString());
        const ScanDoc* open = window->viewport ? window->viewport->ScanDocNow() : nullptr;
        const bool stillOpen = open && open->serial == serial && serial > 0;
        if (reply.ran && reply.exitCode == 0 && reply.json.isObject()) {
          if (stillOpen && taken) taken(reply.json.object());
          window->NoteScanPanel();
          return;
        }
        // A refusal about a scan that has been closed or replaced is not said, as it would read as
        // if it concerned the one open now.
        if (!stillOpen) {
          window->NoteScanPanel();
          return;
        }
        // Two failures meet here: a run that did not end well gives the engine's own sentence, and
        // one that ended well without a JSON object gets a sentence about the shape of its answer.
        const QString reason = !reply.ran || reply.exitCode != 0
                                   ? reply.sentence()
                                   : EngineReply::NotShaped(QStringLiteral("cad scan"), QStringLiteral("an object"));
        if (window->scanPanel) window->scanPanel->Say(QStringLiteral("%1  refused: %2").arg(label, reason));
        window->SayRefused(label, reason);
        window->NoteScanPanel();
      },
      kScanVerbTimeoutMs);
}

// Adds the answer's curve to the open scan. The curve is parsed into a local first, so a refused
// one leaves the scan as it was.
void MainWindow::TakeScanCurve(const QJsonObject& answer, const QString& madeBy) {
  ScanDoc* doc = viewport ? viewport->ScanDocNow() : nullptr;
  if (!doc) return;
  ScanCurve curve;
  const QString refused = ScanModel::CurveFromJson(answer.value(QLatin1String("curve")).toObject(), curve.nurbs);
  if (!refused.isEmpty()) {
    if (scanPanel) scanPanel->Say(QStringLiteral("%1  %2").arg(madeBy, refused));
    return;
  }
  // The number is used up only now, after the curve has been read, so a refused answer leaves no
  // gap in the names.
  curve.name = QStringLiteral("Curve %1").arg(doc->nextCurve);
  ++doc->nextCurve;
  curve.madeBy = madeBy;
  curve.lengthMm = answer.value(QLatin1String("lengthMm")).toDouble(0);
  curve.fit = ScanModel::FitFromJson(answer.value(QLatin1String("fit")).toObject());
  curve.engine = answer.value(QLatin1String("engine")).toString();
  // A new curve starts ticked, so that Loft and Fit Surface count it without a further click.
  curve.ticked = true;
  curve.kernelGapMm = ScanModel::CurveKernelGapMm(curve.nurbs, answer.value(QLatin1String("samples")).toObject());
  doc->curves.append(curve);
  viewport->ScanChanged();
  // The made curve takes the info line from whatever was said before it, a refused
  // section among them, which no longer holds.
  SayEngine(QStringLiteral("%1 made (%2)").arg(curve.name, madeBy), false);
  if (scanPanel) {
    scanPanel->Fill(doc, viewport->ScanCurrent());
    scanPanel->Say(QStringLiteral("%1  %2  %3 control points  %4  max %5  tol %6 %7")
                       .arg(madeBy, curve.name, QString::number(curve.nurbs.poles.size()), ScanMm(curve.lengthMm),
                            ScanMm(curve.fit.maxDeviationMm), ScanMm(curve.fit.toleranceMm),
                            curve.fit.met ? QStringLiteral("met") : QStringLiteral("not met")));
  }
  PutScanRows();
}

// Adds a surface, or replaces the one at index. Callers pass -1 for a new surface; an index past
// the end of the list is also treated as new.
void MainWindow::TakeScanSurface(const QJsonObject& answer, const QString& madeBy, int index) {
  ScanDoc* doc = viewport ? viewport->ScanDocNow() : nullptr;
  if (!doc) return;
  ScanSurface made;
  const QString refused = ScanModel::SurfaceFromJson(answer.value(QLatin1String("surface")).toObject(), made.nurbs);
  if (!refused.isEmpty()) {
    if (scanPanel) scanPanel->Say(QStringLiteral("%1  %2").arg(madeBy, refused));
    return;
  }
  made.madeBy = madeBy;
  made.areaMm2 = answer.value(QLatin1String("areaMm2")).toDouble(0);
  made.fit = ScanModel::FitFromJson(answer.value(QLatin1String("fit")).toObject());
  made.engine = answer.value(QLatin1String("engine")).toString();
  made.kernelGapMm = ScanModel::SurfaceKernelGapMm(made.nurbs, answer.value(QLatin1String("samples")).toObject());
  // -1 means that the answer gave no movement, which keeps it apart from a true 0. The line for
  // the panel prints the figure only from 0 upwards.
  made.movedMm = answer.contains(QLatin1String("movedMm")) ? answer.value(QLatin1String("movedMm")).toDouble(0) : -1;
  if (index < 0 || index >= doc->surfaces.size()) {
    made.name = QStringLiteral("Surface %1").arg(doc->nextSurface);
    ++doc->nextSurface;
    made.ticked = true;
    doc->surfaces.append(made);
    // From here index means the surface just added, so the code below treats new and rebuilt
    // surfaces alike: with three in the list before, it is now 3.
    index = int(doc->surfaces.size()) - 1;
  } else {
    // Rebuilt in place: the surface keeps its name and its tick.
    ScanSurface& kept = doc->surfaces[index];
    made.name = kept.name;
    made.ticked = kept.ticked;
    kept = made;
  }
  viewport->SetScanCurrent(index);
  viewport->ScanChanged();
  // This reference is taken after the append, which may move the list's storage and would leave an
  // earlier reference dangling.
  const ScanSurface& shown = doc->surfaces.at(index);
  QString line = QStringLiteral("%1  %2  %3x%4 control points  area %5")
                     .arg(madeBy, shown.name, QString::number(shown.nurbs.uCount), QString::number(shown.nurbs.vCount),
                          Figure(shown.areaMm2, QStringLiteral("mm2"), 4));
  if (shown.fit.present)
    line += QStringLiteral("  max %1  mean %2  tol %3 %4")
                .arg(ScanMm(shown.fit.maxDeviationMm), ScanMm(shown.fit.meanDeviationMm), ScanMm(shown.fit.toleranceMm),
                     shown.fit.met ? QStringLiteral("met") : QStringLiteral("not met"));
  if (shown.movedMm >= 0) line += QStringLiteral("  moved %1").arg(ScanMm(shown.movedMm));
  if (answer.contains(QLatin1String("continuity")))
    line += QStringLiteral("  %1").arg(answer.value(QLatin1String("continuity")).toString());
  if (scanPanel) {
    scanPanel->Fill(doc, index);
    scanPanel->Say(line);
  }
  PutScanRows();
}

// ---- The commands that ask the engine ----

namespace {

// How a surface's name is sent: lower case, blanks as "-" ("Surface 3" as surface-3).
QString ScanSentName(const QString& name) {
  return name.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
}

// The curves go out in the order of the scan's list, not in the order in which they were ticked.
QJsonArray ScanTickedCurves(const ScanDoc& doc) {
  QJsonArray curves;
  for (const ScanCurve& curve : doc.curves)
    if (curve.ticked) curves.append(ScanModel::CurveToJson(curve.nurbs));
  return curves;
}

// The characters a sew body name keeps: ASCII letters, digits, "_" and "-", and letters
// and numbers beyond ASCII; every other one becomes "-".
QString ScanBodyWord(const QString& text) {
  // Each replaced character gives one "-" and runs are not merged, so the length stays the same:
  // "Part 1 (old)" becomes "Part-1--old-". A character stored as a surrogate pair becomes two
  // dashes.
  QString out;
  for (const QChar c : text) {
    const ushort u = c.unicode();
    const bool ascii = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' ||
                       u == '-';
    out += ascii || (u >= 128 && c.isLetterOrNumber()) ? c : QLatin1Char('-');
  }
  return out;
}

}  // namespace

// Finds a body name that is still free in the folder. sewNumber belongs to the window and goes up
// at every try, so a number once tried is not offered again, even if its sew is refused.
QString MainWindow::SewBodyName(const QString& scanFile, const QString& folder) {
  const QString base = ScanBodyWord(QFileInfo(scanFile).completeBaseName());
  const QDir in(folder);
  for (;;) {
    ++sewNumber;
    // The base is cut, not the whole name, so that "-body-" and the number always fit
    // and every try is a name of its own.
    const QString tail = QStringLiteral("-body-%1").arg(sewNumber);
    // The name stays within 32 characters. "-body-7" takes 7 and leaves 25 for the base;
    // "-body-12" takes 8 and leaves 24.
    const QString name = base.left(std::max<qsizetype>(0, kSewNameMost - tail.size())) + tail;
    // A number is free only when neither the solid nor the record of that name exists; one left
    // over without the other is enough to pass it over.
    if (!in.exists(name + QStringLiteral(".sewn.step")) && !in.exists(name + QStringLiteral(".cadscan.json")))
      return name;
  }
}

// Ends the picking and sends the picked line as a curve. The picks are copied before the tool is
// switched off, so the copy does not depend on what the viewport does with its own picks then.
void MainWindow::FinishCurveOnScan() {
  if (!viewport) return;
  const QList<Vec3> picks = viewport->ScanPicks();
  viewport->SetScanTool(ViewportWidget::ScanTool::None);
  const QString title = QStringLiteral("Curve on Scan");
  if (picks.size() < 2) {
    if (scanPanel)
      scanPanel->Say(QStringLiteral("%1  %2 point%3 picked; a curve takes two or more")
                         .arg(title, QString::number(picks.size()),
                              picks.size() == 1 ? QString() : QStringLiteral("s")));
    return;
  }
  const ScanDoc* doc = viewport->ScanDocNow();
  if (!doc) return;
  // The picks are only the corners of the line. The points between them are laid onto the mesh
  // too, so that the curve follows the scan and does not cut straight through it.
  const std::vector<Vec3> laid =
      LayOntoScan(doc->index, std::vector<Vec3>(picks.begin(), picks.end()), kCurveOnScanStepMm);
  const QList<Vec3> points = ScanModel::Thin(QList<Vec3>(laid.begin(), laid.end()), 4000);
  SendScanCurve(title, points);
}

void MainWindow::SectionCurveNow() {
  const ScanDoc* doc = viewport ? viewport->ScanDocNow() : nullptr;
  if (!doc || !scanPanel) return;
  const QString axis = scanPanel->SectionAxis();
  const float d = float(scanPanel->SectionOffsetMm());
  // The Z plane is the starting case, and X and Y replace both values. For X at 12.5 mm the plane
  // passes through (12.5, 0, 0) with the normal (1, 0, 0).
  Vec3 point{0, 0, d};
  Vec3 normal{0, 0, 1};
  if (axis == QLatin1String("X")) {
    point = {d, 0, 0};
    normal = {1, 0, 0};
  } else if (axis == QLatin1String("Y")) {
    point = {0, d, 0};
    normal = {0, 1, 0};
  }
  const std::vector<std::vector<Vec3>> cut = SectionMesh(doc->mesh, point, normal);
  const QString title = QStringLiteral("Section Curve");
  // One point makes no curve, so a first piece with fewer than two points is refused in the same
  // words as a plane that misses the scan.
  if (cut.empty() || cut.front().size() < 2) {
    const QString reason = QStringLiteral("the plane %1 = %2 does not cut the scan")
                               .arg(axis.toLower(), Figure(double(d), QStringLiteral("mm"), 4));
    scanPanel->Say(QStringLiteral("%1  %2").arg(title, reason));
    SayRefused(title, reason);
    return;
  }
  // Only the first polyline of the cut is sent, as one request makes one curve.
  SendScanCurve(title, ScanModel::Thin(QList<Vec3>(cut.front().begin(), cut.front().end()), 400));
}

// The common end of Curve on Scan and Section Curve. nextCurve is read here but not raised;
// TakeScanCurve raises it when it names the curve, so a refused request uses up no number. Without
// a panel the tolerance is 0.1 mm.
void MainWindow::SendScanCurve(const QString& title, const QList<Vec3>& points) {
  const ScanDoc* doc = viewport ? viewport->ScanDocNow() : nullptr;
  if (!doc) return;
  const QJsonObject request{{QStringLiteral("op"), QStringLiteral("curve")},
                            {QStringLiteral("name"), QStringLiteral("curve-%1").arg(doc->nextCurve)},
                            {QStringLiteral("pointsMm"), ScanModel::PointsJson(points)},
                            {QStringLiteral("toleranceMm"), scanPanel ? scanPanel->ToleranceMm() : 0.1}};
  RunScanVerb(request, title, false, [this, title](const QJsonObject& answer) { TakeScanCurve(answer, title); });
}

void MainWindow::FitRegion(QRect rect) {
  if (!viewport) return;
  // The button is let up and the tool switched off before anything is checked, so that every
  // return below leaves the window out of the drawing mode.
  if (scanPanel) scanPanel->UncheckQuietly(QStringLiteral("Fit Surface"));
  viewport->SetScanTool(ViewportWidget::ScanTool::None);
  const ScanDoc* doc = viewport->ScanDocNow();
  if (!doc) return;
  const QList<Vec3> inside = viewport->ScanPointsInRect(rect);
  const QString title = QStringLiteral("Fit Surface");
  // 15 points are refused and 16 pass, as the sentence says. All points inside the rectangle are
  // counted here, before they are thinned for the request.
  if (inside.size() <= 15) {
    const QString reason =
        QStringLiteral("the rectangle holds %1 points of the scan, and a surface is fitted to 16 or more")
            .arg(inside.size());
    if (scanPanel) scanPanel->Say(QStringLiteral("%1  %2").arg(title, reason));
    SayRefused(title, reason);
    NoteScanPanel();
    return;
  }
  const QJsonObject request{{QStringLiteral("op"), QStringLiteral("fit")},
                            {QStringLiteral("name"), QStringLiteral("surface-%1").arg(doc->nextSurface)},
                            {QStringLiteral("pointsMm"), ScanModel::PointsJson(ScanModel::Thin(inside, 6000))},
                            {QStringLiteral("toleranceMm"), scanPanel ? scanPanel->ToleranceMm() : 0.1}};
  RunScanVerb(request, title, false, [this, title](const QJsonObject& answer) { TakeScanSurface(answer, title, -1); });
}

// Fits one surface to the ticked curves instead of to a rectangle of scan points. The number of
// curves is not checked here; ScanToggled calls this only with three or more ticked.
void MainWindow::FitTickedCurves() {
  const ScanDoc* doc = viewport ? viewport->ScanDocNow() : nullptr;
  if (!doc) return;
  const QString title = QStringLiteral("Fit Surface");
  const QJsonObject request{{QStringLiteral("op"), QStringLiteral("fit")},
                            {QStringLiteral("name"), QStringLiteral("surface-%1").arg(doc->nextSurface)},
                            {QStringLiteral("curves"), ScanTickedCurves(*doc)},
                            {QStringLiteral("toleranceMm"), scanPanel ? scanPanel->ToleranceMm() : 0.1}};
  RunScanVerb(request, title, false, [this, title](const QJsonObject& answer) { TakeScanSurface(answer, title, -1); });
}

// The least number of ticked curves is not checked here: ScanCommandReason states it and so holds
// the button back below two.
void MainWindow::LoftTickedCurves() {
  const ScanDoc* doc = viewport ? viewport->ScanDocNow() : nullptr;
  if (!doc) return;
  const QString title = QStringLiteral("Loft");
  // A loft goes through the curves as they are: it has no tolerance.
  const QJsonObject request{{QStringLiteral("op"), QStringLiteral("loft")},
                            {QStringLiteral("name"), QStringLiteral("surface-%1").arg(doc->nextSurface)},
                            {QStringLiteral("curves"), ScanTickedCurves(*doc)}};
  RunScanVerb(request, title, false, [this, title](const QJsonObject& answer) { TakeScanSurface(answer, title, -1); });
}

// Asks for the current surface with more or fewer control points. The index travels with the
// request, so the answer replaces the surface that was sent even if another one has become current
// meanwhile.
void MainWindow::RebuildCurrent(bool increase) {
  const ScanDoc* doc = viewport ? viewport->ScanDocNow() : nullptr;
  const int index = viewport ? viewport->ScanCurrent() : -1;
  if (!doc || index < 0 || index >= doc->surfaces.size()) return;
  const ScanSurface& surface = doc->surfaces.at(index);
  const QJsonObject request{{QStringLiteral("op"), QStringLiteral("rebuild")},
                            {QStringLiteral("name"), ScanSentName(surface.name)},
                            {QStringLiteral("surface"), ScanModel::SurfaceToJson(surface.nurbs)},
                            {QStringLiteral("change"), increase ? QStringLiteral("increase") : QStringLiteral("decrease")}};
  RunScanVerb(request, increase ? QStringLiteral("Increase Control Points") : QStringLiteral("Decrease Control Points"),
              false, [this, index](const QJsonObject& answer) {
                TakeScanSurface(answer, QStringLiteral("Rebuild"), index);
              });
}

// Has the kernel check a control net that was moved by hand. Unlike a rebuild, the answer updates
// only the gap and the area.
void MainWindow::SendMovedNet(int surface) {
  const ScanDoc* doc = viewport ? viewport->ScanDocNow() : nullptr;
  if (!doc || surface < 0 || surface >= doc->surfaces.size()) return;
  // A copy, because the net may be moved again before the answer comes: the kernel's samples have
  // to be compared with the net they were made from.
  const NurbsSurface sent = doc->surfaces.at(surface).nurbs;
  const QJsonObject request{{QStringLiteral("op"), QStringLiteral("poles")},
                            {QStringLiteral("name"), ScanSentName(doc->surfaces.at(surface).name)},
                            {QStringLiteral("surface"), ScanModel::SurfaceToJson(sent)}};
  RunScanVerb(request, QStringLiteral("Control Points"), false, [this, surface, sent](const QJsonObject& answer) {
    ScanDoc* open = viewport ? viewport->ScanDocNow() : nullptr;
    // The upper bound is checked again because the list may have changed during the run; the lower
    // one was checked before sending and cannot have changed.
    if (!open || surface >= open->surfaces.size()) return;
    // Parsed only to see that the answer holds a readable surface. If it does not, the figures
    // already shown stay.
    NurbsSurface scratch;
    if (!ScanModel::SurfaceFromJson(answer.value(QLatin1String("surface")).toObject(), scratch).isEmpty()) return;
    // The engine's surface only checks the moved net: the net stays as the person left it.
    ScanSurface& kept = open->surfaces[surface];
    kept.kernelGapMm = ScanModel::SurfaceKernelGapMm(sent, answer.value(QLatin1String("samples")).toObject());
    kept.areaMm2 = answer.value(QLatin1String("areaMm2")).toDouble(0);
    if (scanPanel)
      scanPanel->Say(QStringLiteral("Control Points  %1  valid face  area %2  kernel gap %3")
                         .arg(kept.name, Figure(kept.areaMm2, QStringLiteral("mm2"), 4),
                              Figure(kept.kernelGapMm, QStringLiteral("mm"), 3)));
  });
}

// Sends the ticked surfaces to be joined into one body and takes the result into the scan. This is
// the one request that runs in the folder for new things, because its STEP file is meant to stay.
void MainWindow::SewTickedSurfaces() {
  const ScanDoc* doc = viewport ? viewport->ScanDocNow() : nullptr;
  if (!doc) return;
  QJsonArray surfaces;
  for (const ScanSurface& surface : doc->surfaces)
    if (surface.ticked) surfaces.append(ScanModel::SurfaceToJson(surface.nurbs));
  // Read once and carried along to the answer, so that the free name is looked for in the same
  // folder to which the answer's STEP path is later joined.
  const QString folder = WhereNewThingsGo();
  const QString body = SewBodyName(doc->name, folder);
  const QJsonObject request{{QStringLiteral("op"), QStringLiteral("sew")},
                            {QStringLiteral("name"), body},
                            {QStringLiteral("surfaces"), surfaces},
                            {QStringLiteral("toleranceMm"), scanPanel ? scanPanel->ToleranceMm() : 0.1}};
  RunScanVerb(request, QStringLiteral("Sew"), true, [this, folder](const QJsonObject& answer) {
    ScanDoc* open = viewport ? viewport->ScanDocNow() : nullptr;
    if (!open) return;
    const QJsonObject sewn = answer.value(QLatin1String("sewn")).toObject();
    const QJsonObject step = sewn.value(QLatin1String("step")).toObject();
    const QJsonObject built = sewn.value(QLatin1String("built")).toObject();
    const QJsonObject exported = sewn.value(QLatin1String("exported")).toObject();
    // A scan remembers one sewn body: a second sew overwrites all these fields, while the first
    // one's files stay on disk under their own name.
    open->sewn = true;
    open->sewnStepPath = QDir(folder).filePath(step.value(QLatin1String("path")).toString());
    open->sewnStepSha256 = step.value(QLatin1String("sha256")).toString();
    open->sewnFaces = built.value(QLatin1String("faces")).toInt(0);
    open->sewnShells = built.value(QLatin1String("shells")).toInt(0);
    open->sewnSolids = built.value(QLatin1String("solids")).toInt(0);
    const QJsonValue volume = built.value(QLatin1String("volumeMm3"));
    // An answer without a number for the volume is kept as -1, so that it is not mistaken for a
    // measured volume of 0.
    open->volumeMm3 = volume.isDouble() ? volume.toDouble() : -1;
    open->areaMm2 = built.value(QLatin1String("areaMm2")).toDouble(0);
    open->exportedSolids = exported.value(QLatin1String("solids")).toInt(0);
    open->exportedFaces = exported.value(QLatin1String("faces")).toInt(0);
    open->freeEdges = sewn.value(QLatin1String("freeEdges")).toInt(0);
    open->solid = sewn.value(QLatin1String("solid")).toBool(false);
    if (scanPanel)
      scanPanel->Say(QStringLiteral("Sew  %1 faces  %2 shell%3  %4 free edges  %5  STEP %6")
                         .arg(QString::number(open->sewnFaces), QString::number(open->sewnShells),
                              open->sewnShells == 1 ? QString() : QStringLiteral("s"), QString::number(open->freeEdges),
                              open->solid ? QStringLiteral("solid %1").arg(Figure(open->volumeMm3, QStringLiteral("mm3"), 4))
                                          : QStringLiteral("open, no solid"),
                              QFileInfo(open->sewnStepPath).fileName()));
    PutScanRows();
  });
}

// ---- The scan panel in the window ----

namespace {

// The commands the tool row mirrors from the scan panel; the two rebuilds sit in a group.
bool ScanRebuild(const QString& name) {
  return name == QLatin1String("Increase Control Points") || name == QLatin1String("Decrease Control Points");
}

// The tool row's scan mirrors, standing since the start, take the panel's buttons now
// that it is made.
void BindScanMirrors(ToolRow& row, ScanPanel& panel) {
  // The ids are built as "Scan/" and the command's name, just as BuildScanToolRow and
  // NoteScanPanel build them. A command renamed in one place only would leave its mirror without a
  // button.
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
  // Import Scan has a second mirror under an id of its own, which the loop over the commands does
  // not reach.
  const QString import = QStringLiteral("Import Scan");
  row.BindMirror(QStringLiteral("Scan/Import Into"), panel.ButtonOf(import), panel.CellOf(import));
  row.NoteMirrors();
}

}  // namespace

void MainWindow::BuildScanPanel() {
  // Connecting the viewport's signals a second time would answer each of them twice, so that one
  // moved control point would start two kernel runs.
  if (!viewport || scanPanel.Reached()) return;
  // The panel over the viewport, with all its wiring, is made the first time anything
  // reaches for it (a scan opening does), or once the window has drawn: a start does not
  // wait for it. Until then the tool row's mirrors take their state from the window.
  scanPanel.make = [this] {
    if (!viewport) return;
    auto* panel = new ScanPanel(viewport);
    // Set before NoteScanPanel is called at the end, which looks the panel up through scanPanel
    // and has to find this one.
    scanPanel = panel;
    panel->hide();
    connect(panel, &ScanPanel::Pressed, this, &MainWindow::ScanPressed);
    connect(panel, &ScanPanel::Toggled, this, &MainWindow::ScanToggled);
    connect(panel, &ScanPanel::OpacityChanged, this, [this](int percent) {
      if (viewport) viewport->SetScanOpacity(float(percent) / 100.0f);
    });
    connect(panel, &ScanPanel::CurveTicked, this, [this](int index, bool on) {
      ScanDoc* doc = viewport ? viewport->ScanDocNow() : nullptr;
      // The scan keeps the tick and the panel only reports it. The index is checked because it
      // comes from the panel's list, while the scan is fetched afresh at each signal.
      if (doc && index >= 0 && index < doc->curves.size()) doc->curves[index].ticked = on;
      if (viewport) viewport->update();
      NoteScanPanel();
    });
    connect(panel, &ScanPanel::SurfaceTicked, this, [this](int index, bool on) {
      ScanDoc* doc = viewport ? viewport->ScanDocNow() : nullptr;
      if (doc && index >= 0 && index < doc->surfaces.size()) doc->surfaces[index].ticked = on;
      NoteScanPanel();
    });
    connect(panel, &ScanPanel::SurfaceChosen, this, [this](int index) {
      if (!viewport) return;
      viewport->SetScanCurrent(index);
      viewport->ScanChanged();
      NoteScanPanel();
    });
    // A row made later binds them as it is made.
    if (ToolRow* row = toolRow.Made()) BindScanMirrors(*row, *panel);
    NoteScanPanel();
  };
  // The viewport's and the tree's scan signals are the window's from the start.
  connect(viewport, &ViewportWidget::ScanPicked, this, [this](int count) {
    ShowOnInfoLine(QStringLiteral("Curve on Scan  %1 point%2")
                       .arg(QString::number(count), count == 1 ? QString() : QStringLiteral("s")));
    NoteScanPanel();
  });
  connect(viewport, &ViewportWidget::ScanRegionDrawn, this, &MainWindow::FitRegion);
  connect(viewport, &ViewportWidget::PoleChosen, this, [this](int surface, int i, int j) {
    const ScanDoc* doc = viewport ? viewport->ScanDocNow() : nullptr;
    if (!doc || !scanPanel || surface < 0 || surface >= doc->surfaces.size()) return;
    const NurbsSurface& net = doc->surfaces.at(surface).nurbs;
    // The poles lie row after row with v running fastest: in a net with 4 points along v, point
    // (2, 1) is at 2 * 4 + 1 = 9.
    const size_t at = size_t(i) * size_t(net.vCount) + size_t(j);
    if (i < 0 || j < 0 || at >= net.poles.size()) return;
    const P3& p = net.poles[at];
    scanPanel->Say(QStringLiteral("%1  control point %2, %3  at %4")
                       .arg(doc->surfaces.at(surface).name, QString::number(i), QString::number(j),
                            FigureJoined3(p.x, p.y, p.z, QStringLiteral(", "), QStringLiteral("mm"), 3,
                                          Figures::Zeros::Trim)));
  });
  connect(viewport, &ViewportWidget::PoleMoved, this, [this](int surface, int, int) { SendMovedNet(surface); });
  if (QTreeWidget* tree = ModelTree()) {
    // A refill of the model tree also sweeps out the scan's rows, and this puts them back. However
    // many removals one refill reports, scanRowsQueued lets only one put wait.
    const auto queue = [this] {
      if (scanRowsQueued || puttingScanRows) return;
      scanRowsQueued = true;
      // The tree is still in the middle of its change when the model sends these signals, so the
      // rows are put back only once control has returned to the event loop.
      QTimer::singleShot(0, this, [this] {
        scanRowsQueued = false;
        PutScanRows();
      });
    };
    connect(tree->model(), &QAbstractItemModel::modelReset, this, queue);
    connect(tree->model(), &QAbstractItemModel::rowsRemoved, this,
            [queue](const QModelIndex& parent, int, int) {
              // Only removals at the top level matter, since the scan's own row stands there; rows
              // taken out below other items leave it alone.
              if (!parent.isValid()) queue();
            });
  }
  AfterFirstPaint(this, [this] { scanPanel.Get(); });
}

// Says why a command cannot run now; an empty string means that it can. NoteScanPanel uses the one
// text both to disable a button and to explain it. What the person can put right is checked before
// the busy kernel, so that reason is the one they read.
QString ScanCommandReason(const MainWindow& window, const QString& name) {
  const ScanDoc* doc = window.viewport ? window.viewport->ScanDocNow() : nullptr;
  // A scan without vertices counts as no scan, here as in NoteScanPanel and PutScanRows, so that
  // panel, rows and commands agree.
  const bool open = doc && !doc->mesh.vertices.empty();
  int tickedCurves = 0;
  int tickedSurfaces = 0;
  int surfaces = 0;
  if (doc) {
    for (const ScanCurve& curve : doc->curves) tickedCurves += curve.ticked ? 1 : 0;
    for (const ScanSurface& surface : doc->surfaces) tickedSurfaces += surface.ticked ? 1 : 0;
    surfaces = int(doc->surfaces.size());
  }
  const int current = window.viewport ? window.viewport->ScanCurrent() : -1;
  const QString noScan =
      QStringLiteral("no scan is in the window; Import Scan reads one from a .stl, .obj or .ply file");
  const QString busy =
      window.scanRunsInFlight > 0 ? QStringLiteral("the kernel is still answering the last request") : QString();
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
  // These only change how the viewport draws, so they need a surface but do not wait for a busy
  // kernel.
  if (name == QLatin1String("Control Points") || name == QLatin1String("Deviation") ||
      name == QLatin1String("Zebra") || name == QLatin1String("Curvature"))
    return surfaces == 0 ? noSurface : QString();
  if (name == QLatin1String("Increase Control Points") || name == QLatin1String("Decrease Control Points")) {
    if (surfaces == 0) return noSurface;
    if (current < 0) return QStringLiteral("no surface is current; click one in the Surfaces list");
    // The test against surfaces protects the lookup below from a current index beyond the list.
    if (name == QLatin1String("Decrease Control Points") && current < surfaces) {
      const ScanSurface& s = doc->surfaces.at(current);
      // A direction of degree p needs at least p + 1 control points. The command is refused only
      // when both directions are at that least: a degree 3 by 3 surface with 4 by 6 points can
      // still lose some along v.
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

// Shows or hides the panel and sets every command's state anew from ScanCommandReason. It is to be
// called after a change to anything that function reads: the scan, its ticks, the current surface
// or the runs in flight.
void MainWindow::NoteScanPanel() {
  if (!viewport) return;
  const ScanDoc* doc = viewport->ScanDocNow();
  const bool open = doc && !doc->mesh.vertices.empty();
  // An open scan shows the panel, which is made for it then.
  ScanPanel* panel = open ? scanPanel.Get() : scanPanel.Made();
  if (panel) {
    if (open) {
      panel->show();
      panel->raise();
    } else {
      panel->hide();
    }
  }
  for (const QString& name : ScanPanel::Commands()) {
    const QString reason = ScanCommandReason(*this, name);
    if (panel) {
      panel->Note(name, reason.isEmpty(), reason);
    } else if (toolRow) {
      // The mirrors of a panel not made yet say what its buttons would.
      const QString tip = PlainTip(reason);
      toolRow->Note(QStringLiteral("Scan/%1").arg(name), reason.isEmpty(), tip);
      if (name == QLatin1String("Import Scan")) toolRow->Note(QStringLiteral("Scan/Import Into"), reason.isEmpty(), tip);
    }
  }
  if (toolRow) toolRow->NoteMirrors();
}

// Takes the scan's rows out of the model tree and builds them again from the scan, so it can be
// called after any change without knowing what changed.
void MainWindow::PutScanRows() {
  QTreeWidget* tree = ModelTree();
  if (!tree) return;
  // Taking a row out makes the model send rowsRemoved, for which BuildScanPanel queues another
  // put. The flag holds that back; without it each put would queue the next one without end.
  puttingScanRows = true;
  // Goes from the last row to the first, because taking a row out moves the later ones up. The
  // tree gives up ownership of a row it hands back, so it is deleted here together with its
  // children.
  for (int i = tree->topLevelItemCount() - 1; i >= 0; --i)
    if (tree->topLevelItem(i)->data(0, kScanRowMark).toBool()) delete tree->takeTopLevelItem(i);
  puttingScanRows = false;
  const ScanDoc* doc = viewport ? viewport->ScanDocNow() : nullptr;
  // Returning here, after the old rows are gone, is what clears the tree when a scan is closed.
  if (!doc || doc->mesh.vertices.empty()) return;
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
  // The mesh keeps three vertices for each triangle and shares none between them: 36 vertices are
  // 12 triangles.
  const qsizetype triangles = qsizetype(doc->mesh.vertices.size()) / 3;
  QTreeWidgetItem* scan =
      row(QStringLiteral("Scan"), QStringLiteral("Scan"),
          QStringLiteral("reference, not editable: %1, %2 triangles").arg(doc->name, QString::number(triangles)));
  Vec3 lo{0, 0, 0};
  Vec3 hi{0, 0, 0};
  ScanMeshBox(*doc, lo, hi);
  scan->addChild(row(doc->name, QStringLiteral("Mesh"),
                     QStringLiteral("%1 triangles, %2")
                         .arg(QString::number(triangles),
                              FigureJoined3(hi.x - lo.x, hi.y - lo.y, hi.z - lo.z, QStringLiteral(" x "),
                                            QStringLiteral("mm"), 3, Figures::Zeros::Trim))));
  for (const ScanCurve& curve : doc->curves)
    scan->addChild(row(curve.name, QStringLiteral("Curve"),
                       QStringLiteral("%1: B-spline, degree %2, %3 control points, %4")
                           .arg(curve.madeBy, QString::number(curve.nurbs.degree),
                                QString::number(curve.nurbs.poles.size()), ScanLengthFigure(curve.lengthMm))));
  for (const ScanSurface& surface : doc->surfaces)
    scan->addChild(row(surface.name, QStringLiteral("Surface"),
                       QStringLiteral("%1: NURBS, degree %2 by %3, %4 by %5 control points")
                           .arg(surface.madeBy, QString::number(surface.nurbs.uDegree),
                                QString::number(surface.nurbs.vDegree), QString::number(surface.nurbs.uCount),
                                QString::number(surface.nurbs.vCount))));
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

void MainWindow::ImportScanDialog() {
  const QString title = QStringLiteral("Import Scan");
  const QString filter = QStringLiteral("Scans (*.stl *.obj *.ply)");
  const QString path = menuAsk.open ? menuAsk.open(title, WhereNewThingsGo(), filter)
                                    : QFileDialog::getOpenFileName(this, title, WhereNewThingsGo(), filter);
  // An empty path means that the person cancelled, which is not a refusal, so nothing is said.
  if (path.isEmpty()) return;
  QString why;
  if (!ImportScanFile(path, why)) SayRefused(title, why);
}

// Opens a scan file as a document of its own. Each false return of its own checks leaves the
// reason in why for the caller to say, as ImportScanDialog does.
bool MainWindow::ImportScanFile(const QString& path, QString& why) {
  if (!viewport) {
    why = QStringLiteral("the viewport is not built yet");
    return false;
  }
  if (!QFileInfo(path).isFile()) {
    why = QStringLiteral("%1 is not a file this window can read").arg(path);
    return false;
  }
  const QString name = QFileInfo(path).fileName();
  if (!BeginDocument(QStringLiteral("scan"), name, path, why)) return false;
  if (!viewport->LoadScan(path, why)) return false;
  ShowStartPage(false);
  NoteHomeChrome();
  // Without a panel there is no setting to read, so the scan starts at 45 percent opacity.
  viewport->SetScanOpacity(scanPanel ? float(scanPanel->OpacityPercent()) / 100.0f : 0.45f);
  if (scanPanel) {
    // A new scan starts with no mode pressed, and no command runs for the unpressing.
    for (const QString& command : ScanPanel::Commands()) scanPanel->UncheckQuietly(command);
    const ScanDoc* doc = viewport->ScanDocNow();
    // -1 fills the lists with no surface current, since a scan just read has none.
    scanPanel->Fill(doc, -1);
    scanPanel->Say(QStringLiteral("%1  %2 triangles")
                       .arg(doc->name, QString::number(qsizetype(doc->mesh.vertices.size()) / 3)));
  }
  NoteScanPanel();
  PutScanRows();
  NoteToolRow();
  ShowOnInfoLine(QStringLiteral("Import Scan  %1").arg(name));
  return true;
}

// Presses a command by its name through the panel's own button, so that it takes the same path as
// a click and is refused with the reason the button shows.
bool MainWindow::PressScan(const QString& name, QString& why) {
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

// Runs the commands that act once per press. Those that stay pressed arrive in ScanToggled, and a
// name not handled here does nothing.
void MainWindow::ScanPressed(const QString& name) {
  if (name == QLatin1String("Import Scan")) {
    ImportScanDialog();
  } else if (name == QLatin1String("Close Scan")) {
    // The scan goes first, because the calls after it read the viewport: they then find no scan,
    // take the rows out and hide the panel. A kernel answer still on its way is dropped by the
    // serial check in RunScanVerb.
    if (viewport) viewport->CloseScan();
    PutScanRows();
    NoteScanPanel();
    NoteToolRow();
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

// Handles the buttons that stay pressed. The two drawing tools exclude each other, and so do the
// three looks; the other buttons are let up quietly, so that letting them up does not come back
// here as a second toggle.
void MainWindow::ScanToggled(const QString& name, bool on) {
  if (!viewport || !scanPanel) return;
  const auto quietly = [this](const QString& other) { scanPanel->UncheckQuietly(other); };
  ScanDoc* doc = viewport->ScanDocNow();
  if (name == QLatin1String("Curve on Scan")) {
    if (on) {
      quietly(QStringLiteral("Fit Surface"));
      viewport->SetScanTool(ViewportWidget::ScanTool::CurveOnScan);
      scanPanel->Say(QStringLiteral("Curve on Scan  click points on the scan, then press Curve on Scan again"));
    } else {
      // The second press ends the picking: with two or more points the curve is sent to the
      // kernel, with fewer the panel says how many were picked.
      FinishCurveOnScan();
    }
  } else if (name == QLatin1String("Fit Surface")) {
    if (on) {
      // An unfinished curve is not thrown away but finished as if its own button had been pressed
      // again. This has to come before the new tool is set, because FinishCurveOnScan reads the
      // picks and then switches the tool off.
      if (viewport->ScanToolNow() == ViewportWidget::ScanTool::CurveOnScan) {
        quietly(QStringLiteral("Curve on Scan"));
        FinishCurveOnScan();
      }
      int ticked = 0;
      if (doc)
        for (const ScanCurve& curve : doc->curves) ticked += curve.ticked ? 1 : 0;
      // With three or more curves ticked the fit starts at once from them, and the button is let
      // up because there is no drawing mode to stay in. With two or fewer the person drags a
      // rectangle.
      if (ticked > 2) {
        quietly(QStringLiteral("Fit Surface"));
        FitTickedCurves();
      } else {
        viewport->SetScanTool(ViewportWidget::ScanTool::FitSurface);
        scanPanel->Say(QStringLiteral("Fit Surface  drag a rectangle over the scan"));
      }
    } else {
      viewport->SetScanTool(ViewportWidget::ScanTool::None);
    }
  } else if (name == QLatin1String("Control Points")) {
    // With no surface current there would be no net to show, so the last one in the list becomes
    // current.
    if (on && viewport->ScanCurrent() < 0 && doc && !doc->surfaces.isEmpty())
      viewport->SetScanCurrent(int(doc->surfaces.size()) - 1);
    viewport->SetControlNet(on);
    viewport->ScanChanged();
    scanPanel->Fill(doc, viewport->ScanCurrent());
  } else if (name == QLatin1String("Deviation") || name == QLatin1String("Zebra") ||
             name == QLatin1String("Curvature")) {
    for (const char* look : {"Deviation", "Zebra", "Curvature"})
      if (name != QLatin1String(look)) quietly(QString::fromLatin1(look));
    // The last case needs no test of its own: this branch is entered for three names only, so what
    // is left is Curvature.
    const ViewportWidget::ScanLook pressed = name == QLatin1String("Deviation") ? ViewportWidget::ScanLook::Deviation
                                             : name == QLatin1String("Zebra")   ? ViewportWidget::ScanLook::Zebra
                                                                                : ViewportWidget::ScanLook::Curvature;
    viewport->SetScanLook(on ? pressed : ViewportWidget::ScanLook::Plain);
    QStringList lines;
    // The legend is read after the look is set, so that it describes the new one. Its tabs become
    // blanks because the lines are joined into one for the panel; switching a look off empties
    // that line.
    for (const QString& line : viewport->ScanLegendSaid()) lines << QString(line).replace(QLatin1Char('\t'), QLatin1Char(' '));
    scanPanel->Say(on ? lines.join(QStringLiteral("  ")) : QString());
  }
  NoteScanPanel();
}

// Asks only for a panel that is already made: reading what was last said must not be the thing
// that builds it.
QString MainWindow::ScanSaid() const {
  const ScanPanel* panel = scanPanel.Made();
  return panel ? panel->Said() : QString();
}

void MainWindow::BuildScanToolRow() {
  if (!toolRow || !scanPanel.Available()) return;
  using K = SubjectKind;
  ToolRow* row = toolRow;
  const QList<K> scan{K::Scan};
  // The faces stand now; they take the panel's buttons when it is made, and a press
  // before that makes it.
  const auto reach = [this] { scanPanel.Get(); };
  // Each face gets the id "Scan/" and its command's name, under which BindScanMirrors later finds
  // it. Until the panel exists, a press runs reach, which makes it.
  const auto mirror = [row, &scan, &reach](const QString& name) {
    row->MirrorButtonLater(QStringLiteral("Scan/%1").arg(name), name, scan, QString(), reach);
  };
  row->BeginPanel(QStringLiteral("SCAN"));
  mirror(QStringLiteral("Import Scan"));
  mirror(QStringLiteral("Close Scan"));
  row->ListOnly(QStringLiteral("Scan/Close Scan"), {});
  row->BeginPanel(QStringLiteral("CURVE"));
  for (const char* name : {"Curve on Scan", "Section Curve"}) mirror(QString::fromLatin1(name));
  row->BeginPanel(QStringLiteral("SURFACE"));
  for (const char* name : {"Fit Surface", "Loft", "Sew"}) mirror(QString::fromLatin1(name));
  row->BeginPanel(QStringLiteral("EDIT"));
  mirror(QStringLiteral("Control Points"));
  const QString rebuild = QStringLiteral("Scan/Rebuild");
  // The two rebuilds share one group and are added as its members, which is why BindScanMirrors
  // binds them by another call than the rest.
  row->AddGroup(rebuild, scan, true, QStringLiteral("Rebuild"));
  for (const char* each : {"Increase Control Points", "Decrease Control Points"}) {
    const QString name = QString::fromLatin1(each);
    row->AddMember(rebuild, QStringLiteral("Scan/%1").arg(name), name);
  }
  row->BeginPanel(QStringLiteral("ANALYZE"));
  for (const char* name : {"Deviation", "Zebra", "Curvature"}) mirror(QString::fromLatin1(name));
  row->BeginPanel(QStringLiteral("INSERT"));
  const QString import = QStringLiteral("Import Scan");
  // The first Import Scan face belongs to an open scan only. This second one offers the same
  // command while nothing, a part or a body is the subject, which is when a first scan is brought
  // in.
  row->MirrorButtonLater(QStringLiteral("Scan/Import Into"), import, {K::Nothing, K::Part, K::Body}, QString(), reach);
  row->ListOnly(QStringLiteral("Scan/Import Into"), {});
  // The panel may have been made before this row or may come after it. If it is there its buttons
  // are bound now; otherwise NoteScanPanel gives the faces their states, and the panel binds them
  // when it is made.
  if (ScanPanel* panel = scanPanel.Made())
    BindScanMirrors(*row, *panel);
  else
    NoteScanPanel();
}
