// The scan workbench's side of the window that talks to the engine: one request of the
// scan verb run in a private folder, and the answers taken into the open scan as a
// curve or a surface.

#include "window/workbenches/ScanFamily.h"

#include "common/Sentences.h"
#include "common/Figures.h"
#include "common/Preferences.h"
#include "engine/Engine.h"
#include "geometry/ScanIndex.h"
#include "geometry/Section.h"
#include "records/ScanModel.h"
#include "scan/ScanPanel.h"
#include "viewport/ViewportScan.h"
#include "viewport/ViewportWidget.h"
#include "window/workbenches/ScanContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace {

// Five minutes. Every request that goes through RunScanVerb gets this same limit, from a single
// curve to a sew.
constexpr int kScanVerbTimeoutMs = 300000;
// The longest piece of a picked polyline laid onto the scan, and the most characters of
// a sew body name.
constexpr float kCurveOnScanStepMm = 2.0f;
constexpr qsizetype kSewNameMost = 32;

QString ScanMm(double value) {
  return Figure(value, QStringLiteral("mm"), 4);
}

// A tolerance as the panel's box writes it, so that the figure typed reads the same in
// every line that reports it; without a panel, as the other figures are written.
QString ScanToleranceSaid(const QPointer<ScanPanel>& panel, double mm) {
  // The pointer is a guarded one because the lines kept for saying again hold on to it: once the
  // panel is gone it reads as null, and the figure falls back to ScanMm.
  return panel ? panel->ToleranceSaid(mm) : ScanMm(mm);
}

// What the info line says of a curve or surface just made: a fit that strays further
// from the scan than was asked is no plain success.
QString ScanMadeSaid(const QString& name, const QString& madeBy, const ScanFit& fit, const QPointer<ScanPanel>& panel) {
  const QString made = QStringLiteral("%1 made (%2)").arg(name, madeBy);
  // An answer that carries no fit has nothing to be measured against, so it counts as plain
  // success. With a fit present, not met, a largest deviation of 0.3 and a tolerance of 0.1, the
  // longer sentence below is used and gives both figures.
  if (!fit.present || fit.met) return made;
  return QStringLiteral("%1, not within its tolerance: it lies up to %2 from the scan, where %3 was asked")
      .arg(made, ScanMm(fit.maxDeviationMm), ScanToleranceSaid(panel, fit.toleranceMm));
}

// A refusal on the info line reads as the window's other sentences do, from a capital;
// the panel's line keeps the reason after the command's title, as it came.
void SayScanRefused(ScanContext& window, const QString& what, const QString& reason) {
  window.SayRefused(what, Sentences::StandingAlone(reason));
}

}  // namespace

ScanFamily::ScanFamily(ScanContext& window) : window(window) {
  // Passing this as the context ties the connection to the family's life, so a change of
  // preferences after it is destroyed calls nothing. Groups other than the units are ignored.
  connect(Preferences::The(), &Preferences::Changed, this, [this](const QString& group) {
    if (group == QLatin1String("units")) FollowUnits();
  });
}

// Takes the sentence as a function and not as a text, so that FollowUnits can work it out again
// after a change of units. The function may run long after the scan has changed or closed, so it
// must hold copies of what it reports and no pointers into the scan.
void ScanFamily::SayFiguresOnInfoLine(std::function<QString()> line) {
  infoText = line();
  window.SayEngine(infoText, false);
  // Read back only after SayEngine, since the window may keep the sentence in another form than it
  // was given. This copy is what later tells whether the line still stands there, while infoText
  // tells whether its figures have changed.
  infoSaid = window.LastMessage();
  infoAgain = std::move(line);
}

// Runs when the units preference changes. It refills the panel's rows, then repeats the info line
// if that line is still the one SayFiguresOnInfoLine put there. A later plain sentence, such as
// "Surface 2 rebuilt", changes LastMessage and so ends the repeating.
void ScanFamily::FollowUnits() {
  // The panel writes its own line again; its rows are written here, as they are filled.
  if (ScanPanel* panel = scanPanel.Made()) {
    // The viewport needs no check of its own here: OpenScan gives a scan only when there is a
    // viewport.
    if (const ScanDoc* doc = OpenScan()) panel->Fill(doc, window.Viewport()->ScanCurrent());
  }
  // Said again only while it stands there, and only when its figures read otherwise now:
  // a sentence without figures is not said twice.
  if (!infoAgain || infoSaid.isEmpty() || window.LastMessage() != infoSaid || infoAgain() == infoText) return;
  // The function is handed over as a copy, so moving that copy back into infoAgain at the end does
  // not empty the one being called.
  SayFiguresOnInfoLine(infoAgain);
}

// Null without a viewport or without a scan. The handlers of answers call this afresh and do not
// keep the pointer from the time of the request, because the scan can be closed or replaced while
// the engine works.
ScanDoc* ScanFamily::OpenScan() const {
  ViewportWidget* viewport = window.Viewport();
  return viewport ? viewport->ScanDocNow() : nullptr;
}

// Writes the request as scan.json in a temporary folder, runs "cad scan" on it and returns at
// once; the answer comes later. The function in taken is called only for a run that ended well
// with a JSON object, and only while the scan that was open at the start is still open. Refusals
// are reported here, so callers handle the good answer alone.
void ScanFamily::RunScanVerb(const QJsonObject& request, const QString& label, bool inNewThingsFolder,
                             std::function<void(const QJsonObject&)> taken) {
  // The folder lives until the reply has been handled; it goes with the handler.
  auto folder = std::make_shared<QTemporaryDir>();
  if (!folder->isValid()) {
    SayScanRefused(window, label, QStringLiteral("this window could not make a folder for the request"));
    return;
  }
  const QString requestPath = folder->filePath(QStringLiteral("scan.json"));
  QFile file(requestPath);
  const QByteArray bytes = QJsonDocument(request).toJson(QJsonDocument::Compact);
  // A write that comes out shorter than the request counts as a failure too, so the engine is not
  // started on a cut-off JSON file.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    SayScanRefused(window, label, QStringLiteral("this window could not write the request: %1").arg(file.errorString()));
    return;
  }
  // Closing flushes what QFile still buffers; the engine reads the file by its path and must find
  // it complete.
  file.close();

  // Raised only after the early returns above, so each count added here has a started run whose
  // answer takes it off again.
  ++scanRunsInFlight;
  NoteScanPanel();
  if (scanPanel) scanPanel->Say(QStringLiteral("%1  asking the kernel").arg(label));
  // The answer belongs to the scan open now; one closed or replaced meanwhile takes
  // nothing of it.
  const ScanDoc* doc = OpenScan();
  // Serial 0 stands for no open scan. The answer's check asks for a serial above 0, so a request
  // sent without a scan has its answer dropped.
  const int serial = doc ? doc->serial : 0;
  // The scan's tab stays in front until the answer is in, so that the answer finds its scan.
  const int document = window.DocumentInFrontId();
  if (document > 0) window.DocumentBusy(document, true, QStringLiteral("the kernel is answering about the scan"));
  // A run whose files must last works in the folder for new things. The others work in the
  // temporary folder, and whatever they leave there goes away with it.
  const QString workIn = inNewThingsFolder ? window.WhereNewThingsGo() : folder->path();
  QPointer<ScanFamily> self(this);
  // The request is named by its absolute path because the run's working folder is not always the
  // one that holds it.
  Engine::RunJsonAsyncIn(
      this, workIn, {QStringLiteral("cad"), QStringLiteral("scan"), QFileInfo(requestPath).absoluteFilePath()},
      [self, folder, label, serial, document, taken](const EngineReply& reply) {
        // The family may have been destroyed during the run. Its members, the window reference
        // among them, may be touched only after this check.
        if (!self) return;
        ScanFamily* scan = self;
        ScanContext& window = scan->window;
        --scan->scanRunsInFlight;
        // With two runs under way, the first answer brings the count from 2 to 1 and leaves the
        // busy mark alone; the second brings it to 0 and clears it.
        if (document > 0 && scan->scanRunsInFlight == 0) window.DocumentBusy(document, false, QString());
        const ScanDoc* open = scan->OpenScan();
        // Compared by serial and not by address, since a new scan could lie where the old one was.
        // A run started on serial 3 that finds serial 4 open is treated as an answer for a closed
        // scan.
        const bool stillOpen = open && open->serial == serial && serial > 0;
        if (reply.ran && reply.exitCode == 0 && reply.json.isObject()) {
          if (stillOpen && taken) taken(reply.json.object());
          scan->NoteScanPanel();
          return;
        }
        // A failure that belongs to a scan no longer open is not reported; only the panel is
        // brought up to date.
        if (!stillOpen) {
          scan->NoteScanPanel();
          return;
        }
        // Two kinds of failure end here: a run that did not start or ended with an error, which is
        // told in the reply's own sentence, and a run that ended well but whose JSON is not an
        // object.
        const QString reason = !reply.ran || reply.exitCode != 0
                                   ? reply.sentence()
                                   : EngineReply::NotShaped(QStringLiteral("cad scan"), QStringLiteral("an object"));
        if (scan->scanPanel) scan->scanPanel->Say(QStringLiteral("%1  refused: %2").arg(label, reason));
        SayScanRefused(window, label, reason);
        scan->NoteScanPanel();
      },
      kScanVerbTimeoutMs);
}

// Turns a good answer into a new curve of the open scan. The curve is read in full before the scan
// is touched, so a refused answer adds nothing and uses up no number.
void ScanFamily::TakeScanCurve(const QJsonObject& answer, const QString& madeBy) {
  ScanDoc* doc = OpenScan();
  if (!doc) return;
  ScanCurve curve;
  // The reader returns the reason for a refusal, and an empty text means the curve was read.
  const QString refused = ScanModel::CurveFromJson(answer.value(QLatin1String("curve")).toObject(), curve.nurbs);
  if (!refused.isEmpty()) {
    if (scanPanel) scanPanel->Say(QStringLiteral("%1  %2").arg(madeBy, refused));
    SayScanRefused(window, madeBy, refused);
    return;
  }
  // The number is taken when the answer arrives, not when the request is sent. Two curves asked
  // for while nextCurve is 3 both go out as curve-3, and are named Curve 3 and Curve 4 here.
  curve.name = QStringLiteral("Curve %1").arg(doc->nextCurve);
  ++doc->nextCurve;
  curve.madeBy = madeBy;
  curve.lengthMm = answer.value(QLatin1String("lengthMm")).toDouble(0);
  curve.fit = ScanModel::FitFromJson(answer.value(QLatin1String("fit")).toObject());
  curve.engine = answer.value(QLatin1String("engine")).toString();
  // Ticked from the start, so the next fit or loft over the ticked curves includes it.
  curve.ticked = true;
  curve.kernelGapMm = ScanModel::CurveKernelGapMm(curve.nurbs, answer.value(QLatin1String("samples")).toObject());
  doc->curves.append(curve);
  window.Viewport()->ScanChanged();
  // The made curve takes the info line from whatever was said before it, a refused
  // section among them, which no longer holds.
  const QPointer<ScanPanel> panel = scanPanel.Made();
  // The name and the fit are copied into the function, because the curve in the list may move or
  // vanish before the line is said again.
  SayFiguresOnInfoLine(
      [name = curve.name, madeBy, fit = curve.fit, panel] { return ScanMadeSaid(name, madeBy, fit, panel); });
  if (scanPanel) {
    scanPanel->Fill(doc, window.Viewport()->ScanCurrent());
    scanPanel->SayFigures([madeBy, curve, panel] {
      return QStringLiteral("%1  %2  %3 control points  %4  max %5  tol %6 %7")
          .arg(madeBy, curve.name, QString::number(curve.nurbs.poles.size()), ScanMm(curve.lengthMm),
               ScanMm(curve.fit.maxDeviationMm), ScanToleranceSaid(panel, curve.fit.toleranceMm),
               curve.fit.met ? QStringLiteral("met") : QStringLiteral("not met"));
    });
  }
  PutScanRows();
}

// Serves both new surfaces and rebuilt ones. An index inside the list replaces that surface; any
// other index, such as the -1 that the fits and the loft pass, appends a new one. As with curves,
// a refused answer changes nothing in the scan.
void ScanFamily::TakeScanSurface(const QJsonObject& answer, const QString& madeBy, int index) {
  ScanDoc* doc = OpenScan();
  if (!doc) return;
  ScanSurface made;
  const QString refused = ScanModel::SurfaceFromJson(answer.value(QLatin1String("surface")).toObject(), made.nurbs);
  if (!refused.isEmpty()) {
    if (scanPanel) scanPanel->Say(QStringLiteral("%1  %2").arg(madeBy, refused));
    SayScanRefused(window, madeBy, refused);
    return;
  }
  made.madeBy = madeBy;
  made.areaMm2 = answer.value(QLatin1String("areaMm2")).toDouble(0);
  made.fit = ScanModel::FitFromJson(answer.value(QLatin1String("fit")).toObject());
  made.engine = answer.value(QLatin1String("engine")).toString();
  made.kernelGapMm = ScanModel::SurfaceKernelGapMm(made.nurbs, answer.value(QLatin1String("samples")).toObject());
  // A value of -1 marks an answer that gives no movement, which keeps it apart from a true
  // movement of 0. The panel's line prints the figure only from 0 upwards.
  made.movedMm = answer.contains(QLatin1String("movedMm")) ? answer.value(QLatin1String("movedMm")).toDouble(0) : -1;
  const bool inPlace = index >= 0 && index < doc->surfaces.size();
  if (!inPlace) {
    made.name = QStringLiteral("Surface %1").arg(doc->nextSurface);
    ++doc->nextSurface;
    made.ticked = true;
    doc->surfaces.append(made);
    // From here on the index points at the surface in the list in both cases, so the code below
    // need not ask which case it was.
    index = int(doc->surfaces.size()) - 1;
  } else {
    // Rebuilt in place: the surface keeps its name and its tick.
    ScanSurface& kept = doc->surfaces[index];
    made.name = kept.name;
    made.ticked = kept.ticked;
    // The whole record is replaced, so anything else that should survive a rebuild must be copied
    // into made before this line.
    kept = made;
  }
  // Done after the list holds the surface, so that the index handed to the viewport is one that
  // exists.
  window.Viewport()->SetScanCurrent(index);
  window.Viewport()->ScanChanged();
  const ScanSurface& shown = doc->surfaces.at(index);
  // The surface takes the info line from whatever was said before it, as a curve does.
  if (inPlace)
    window.SayEngine(QStringLiteral("%1 rebuilt").arg(shown.name), false);
  else
    SayFiguresOnInfoLine([name = shown.name, madeBy, fit = shown.fit, panel = QPointer<ScanPanel>(scanPanel.Made())] {
      return ScanMadeSaid(name, madeBy, fit, panel);
    });
  // The engine's own words on the continuity are kept as they came.
  const bool saysContinuity = answer.contains(QLatin1String("continuity"));
  const QString continuity = answer.value(QLatin1String("continuity")).toString();
  // Captures shown by value even though it is a reference here: the function is kept by the panel
  // and may run after the list has changed.
  const auto line = [madeBy, shown, continuity, saysContinuity, panel = QPointer<ScanPanel>(scanPanel.Made())] {
    QString said = QStringLiteral("%1  %2  %3x%4 control points  area %5")
                       .arg(madeBy, shown.name, QString::number(shown.nurbs.uCount), QString::number(shown.nurbs.vCount),
                            Figure(shown.areaMm2, QStringLiteral("mm2"), 4));
    if (shown.fit.present)
      said += QStringLiteral("  max %1  mean %2  tol %3 %4")
                  .arg(ScanMm(shown.fit.maxDeviationMm), ScanMm(shown.fit.meanDeviationMm),
                       ScanToleranceSaid(panel, shown.fit.toleranceMm), shown.fit.met ? QStringLiteral("met") : QStringLiteral("not met"));
    if (shown.movedMm >= 0) said += QStringLiteral("  moved %1").arg(ScanMm(shown.movedMm));
    if (saysContinuity) said += QStringLiteral("  %1").arg(continuity);
    return said;
  };
  if (scanPanel) {
    scanPanel->Fill(doc, index);
    scanPanel->SayFigures(line);
  }
  PutScanRows();
}

// ---- The commands that ask the engine ----

namespace {

// How a surface's name is sent: lower case, blanks as "-" ("Surface 3" as surface-3).
QString ScanSentName(const QString& name) {
  return name.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
}

// The curves keep the order of the scan's list, which is the order they were added in, whatever
// order they were ticked in. With none ticked the array is empty.
QJsonArray ScanTickedCurves(const ScanDoc& doc) {
  QJsonArray curves;
  for (const ScanCurve& curve : doc.curves)
    if (curve.ticked) curves.append(ScanModel::CurveToJson(curve.nurbs));
  return curves;
}

// The characters a sew body name keeps: ASCII letters, digits, "_" and "-", and letters
// and numbers beyond ASCII; every other one becomes "-".
QString ScanBodyWord(const QString& text) {
  // One character comes out for each one that goes in, so the length stays the same: "arm (left)"
  // becomes "arm--left-".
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

// Finds a body name that no earlier sew in this folder has used. The counter belongs to the family
// and only goes up, so a name handed out once is not handed out again by it, even if that sew
// wrote no file. If the counter stands at 2 and housing-body-3.sewn.step exists, the result is
// housing-body-4.
QString ScanFamily::SewBodyName(const QString& scanFile, const QString& folder) {
  // Only the last extension is dropped, and a dot left in the name becomes "-": arm.v2.stl gives
  // arm-v2.
  const QString base = ScanBodyWord(QFileInfo(scanFile).completeBaseName());
  const QDir in(folder);
  for (;;) {
    ++sewNumber;
    // The base is cut, not the whole name, so that "-body-" and the number always fit
    // and every try is a name of its own.
    const QString tail = QStringLiteral("-body-%1").arg(sewNumber);
    // For number 12 the tail "-body-12" has 8 characters, which leaves 24 of the 32 for the base.
    // The floor of 0 matters because left() returns the whole text for a negative length.
    const QString name = base.left(std::max<qsizetype>(0, kSewNameMost - tail.size())) + tail;
    if (!in.exists(name + QStringLiteral(".sewn.step")) && !in.exists(name + QStringLiteral(".cadscan.json")))
      return name;
  }
}

void ScanFamily::FinishCurveOnScan() {
  if (!window.Viewport()) return;
  // The picks are copied out before the tool is put away, so the curve does not depend on what
  // leaving the tool does to them.
  const QList<Vec3> picks = window.Viewport()->ScanPicks();
  window.Viewport()->SetScanTool(ViewportWidget::ScanTool::None);
  const QString title = QStringLiteral("Curve on Scan");
  if (picks.size() < 2) {
    if (scanPanel)
      scanPanel->Say(QStringLiteral("%1  %2 point%3 picked; a curve takes two or more")
                         .arg(title, QString::number(picks.size()),
                              picks.size() == 1 ? QString() : QStringLiteral("s")));
    return;
  }
  const ScanDoc* doc = window.Viewport()->ScanDocNow();
  if (!doc) return;
  // The straight pieces between picks would cut through or float above a curved scan, so the
  // polyline is laid onto the mesh in short steps before it is sent.
  const std::vector<Vec3> laid =
      LayOntoScan(doc->index, std::vector<Vec3>(picks.begin(), picks.end()), kCurveOnScanStepMm);
  const QList<Vec3> points = ScanModel::Thin(QList<Vec3>(laid.begin(), laid.end()), 4000);
  SendScanCurve(title, points);
}

void ScanFamily::SectionCurveNow() {
  const ScanDoc* doc = OpenScan();
  if (!doc || !scanPanel) return;
  const QString axis = scanPanel->SectionAxis();
  const float d = float(scanPanel->SectionOffsetMm());
  // The plane across Z is the starting case, and X and Y replace it. For X at 12.5 the point is
  // (12.5, 0, 0) and the normal (1, 0, 0), which is the plane x = 12.5.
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
  // Only the first piece of the cut is sent on, even when the plane cuts the scan in several
  // places. A piece of fewer than two points makes no curve and is refused like a missed cut.
  if (cut.empty() || cut.front().size() < 2) {
    // A function, so that the panel can write the offset again in other units. The info line gets
    // the text once, through the refusal, and FollowUnits does not repeat it.
    const auto reason = [axis, d] {
      return QStringLiteral("the plane %1 = %2 does not cut the scan")
          .arg(axis.toLower(), Figure(double(d), QStringLiteral("mm"), 4));
    };
    scanPanel->SayFigures([title, reason] { return QStringLiteral("%1  %2").arg(title, reason()); });
    SayScanRefused(window, title, reason());
    return;
  }
  SendScanCurve(title, ScanModel::Thin(QList<Vec3>(cut.front().begin(), cut.front().end()), 400));
}

// The shared last step of the picked curve and the section curve. The tolerance goes out in
// millimetres, and is 0.1 when there is no panel to ask.
void ScanFamily::SendScanCurve(const QString& title, const QList<Vec3>& points) {
  const ScanDoc* doc = OpenScan();
  if (!doc) return;
  const QJsonObject request{{QStringLiteral("op"), QStringLiteral("curve")},
                            {QStringLiteral("name"), QStringLiteral("curve-%1").arg(doc->nextCurve)},
                            {QStringLiteral("pointsMm"), ScanModel::PointsJson(points)},
                            {QStringLiteral("toleranceMm"), scanPanel ? scanPanel->ToleranceMm() : 0.1}};
  // Capturing this plainly is enough, because RunScanVerb calls the function only after checking
  // that the family still exists.
  RunScanVerb(request, title, false, [this, title](const QJsonObject& answer) { TakeScanCurve(answer, title); });
}

void ScanFamily::FitRegion(QRect rect) {
  if (!window.Viewport()) return;
  if (scanPanel) scanPanel->UncheckQuietly(QStringLiteral("Fit Surface"));
  // The tool is put away before the points are counted, so a rectangle with too few points also
  // ends the command and the person has to start it again.
  window.Viewport()->SetScanTool(ViewportWidget::ScanTool::None);
  const ScanDoc* doc = window.Viewport()->ScanDocNow();
  if (!doc) return;
  const QList<Vec3> inside = window.Viewport()->ScanPointsInRect(rect);
  const QString title = QStringLiteral("Fit Surface");
  // 15 points are refused and 16 go through, which matches the number the sentence gives.
  if (inside.size() <= 15) {
    const QString reason =
        QStringLiteral("the rectangle holds %1 points of the scan, and a surface is fitted to 16 or more")
            .arg(inside.size());
    if (scanPanel) scanPanel->Say(QStringLiteral("%1  %2").arg(title, reason));
    SayScanRefused(window, title, reason);
    NoteScanPanel();
    return;
  }
  const QJsonObject request{{QStringLiteral("op"), QStringLiteral("fit")},
                            {QStringLiteral("name"), QStringLiteral("surface-%1").arg(doc->nextSurface)},
                            {QStringLiteral("pointsMm"), ScanModel::PointsJson(ScanModel::Thin(inside, 6000))},
                            {QStringLiteral("toleranceMm"), scanPanel ? scanPanel->ToleranceMm() : 0.1}};
  RunScanVerb(request, title, false, [this, title](const QJsonObject& answer) { TakeScanSurface(answer, title, -1); });
}

void ScanFamily::FitTickedCurves() {
  const ScanDoc* doc = OpenScan();
  if (!doc) return;
  const QString title = QStringLiteral("Fit Surface");
  const QJsonObject request{{QStringLiteral("op"), QStringLiteral("fit")},
                            {QStringLiteral("name"), QStringLiteral("surface-%1").arg(doc->nextSurface)},
                            {QStringLiteral("curves"), ScanTickedCurves(*doc)},
                            {QStringLiteral("toleranceMm"), scanPanel ? scanPanel->ToleranceMm() : 0.1}};
  RunScanVerb(request, title, false, [this, title](const QJsonObject& answer) { TakeScanSurface(answer, title, -1); });
}

void ScanFamily::LoftTickedCurves() {
  const ScanDoc* doc = OpenScan();
  if (!doc) return;
  const QString title = QStringLiteral("Loft");
  // A loft goes through the curves as they are: it has no tolerance.
  const QJsonObject request{{QStringLiteral("op"), QStringLiteral("loft")},
                            {QStringLiteral("name"), QStringLiteral("surface-%1").arg(doc->nextSurface)},
                            {QStringLiteral("curves"), ScanTickedCurves(*doc)}};
  RunScanVerb(request, title, false, [this, title](const QJsonObject& answer) { TakeScanSurface(answer, title, -1); });
}

void ScanFamily::RebuildCurrent(bool increase) {
  const ScanDoc* doc = OpenScan();
  // Gives -1 when there is no viewport, and the range check below then stops the command as it
  // does when no surface is current.
  const int index = window.Viewport() ? window.Viewport()->ScanCurrent() : -1;
  if (!doc || index < 0 || index >= doc->surfaces.size()) return;
  const ScanSurface& surface = doc->surfaces.at(index);
  const QJsonObject request{{QStringLiteral("op"), QStringLiteral("rebuild")},
                            {QStringLiteral("name"), ScanSentName(surface.name)},
                            {QStringLiteral("surface"), ScanModel::SurfaceToJson(surface.nurbs)},
                            {QStringLiteral("change"), increase ? QStringLiteral("increase") : QStringLiteral("decrease")}};
  RunScanVerb(request, increase ? QStringLiteral("Increase Control Points") : QStringLiteral("Decrease Control Points"),
              false, [this, index](const QJsonObject& answer) {
                // The index is the one from the time of the request. Success is recorded as
                // "Rebuild" in both directions, while a refusal names the increase or the
                // decrease.
                TakeScanSurface(answer, QStringLiteral("Rebuild"), index);
              });
}

// Has the engine check a control net that was moved by hand. Unlike a rebuild, the answer only
// updates the surface's measured values; its net, name and tick are left alone.
void ScanFamily::SendMovedNet(int surface) {
  const ScanDoc* doc = OpenScan();
  if (!doc || surface < 0 || surface >= doc->surfaces.size()) return;
  // A copy, because the net can be moved again while the engine works. The samples in the answer
  // belong to the net that was sent, so the gap must be measured against that one.
  const NurbsSurface sent = doc->surfaces.at(surface).nurbs;
  const QJsonObject request{{QStringLiteral("op"), QStringLiteral("poles")},
                            {QStringLiteral("name"), ScanSentName(doc->surfaces.at(surface).name)},
                            {QStringLiteral("surface"), ScanModel::SurfaceToJson(sent)}};
  RunScanVerb(request, QStringLiteral("Control Points"), false, [this, surface, sent](const QJsonObject& answer) {
    ScanDoc* open = OpenScan();
    // Checked again because surfaces may have gone from the list since the request.
    if (!open || surface >= open->surfaces.size()) return;
    NurbsSurface scratch;
    // The surface is read only to see that the answer holds a proper one; without it no measured
    // value is changed and nothing is said.
    if (!ScanModel::SurfaceFromJson(answer.value(QLatin1String("surface")).toObject(), scratch).isEmpty()) return;
    // The engine's surface only checks the moved net: the net stays as the person left it.
    ScanSurface& kept = open->surfaces[surface];
    kept.kernelGapMm = ScanModel::SurfaceKernelGapMm(sent, answer.value(QLatin1String("samples")).toObject());
    kept.areaMm2 = answer.value(QLatin1String("areaMm2")).toDouble(0);
    window.SayEngine(QStringLiteral("%1 checked: its control points make a valid face").arg(kept.name), false);
    if (scanPanel)
      scanPanel->SayFigures([name = kept.name, area = kept.areaMm2, gap = kept.kernelGapMm] {
        return QStringLiteral("Control Points  %1  valid face  area %2  kernel gap %3")
            .arg(name, Figure(area, QStringLiteral("mm2"), 4), Figure(gap, QStringLiteral("mm"), 3));
      });
  });
}

void ScanFamily::SewTickedSurfaces() {
  const ScanDoc* doc = OpenScan();
  if (!doc) return;
  QJsonArray surfaces;
  for (const ScanSurface& surface : doc->surfaces)
    if (surface.ticked) surfaces.append(ScanModel::SurfaceToJson(surface.nurbs));
  // Kept for the answer as well, so the path of the STEP file is worked out against the folder the
  // sew was started for, even if another project has been opened since.
  const QString folder = window.WhereNewThingsGo();
  const QString body = SewBodyName(doc->name, folder);
  const QJsonObject request{{QStringLiteral("op"), QStringLiteral("sew")},
                            {QStringLiteral("name"), body},
                            {QStringLiteral("surfaces"), surfaces},
                            {QStringLiteral("toleranceMm"), scanPanel ? scanPanel->ToleranceMm() : 0.1}};
  // The true sends this run to the folder for new things: the sewn files have to outlast the
  // temporary folder.
  RunScanVerb(request, QStringLiteral("Sew"), true, [this, folder](const QJsonObject& answer) {
    ScanDoc* open = OpenScan();
    if (!open) return;
    // A part missing from the answer reads as an empty object, so its counts become 0 and its
    // texts empty.
    const QJsonObject sewn = answer.value(QLatin1String("sewn")).toObject();
    const QJsonObject step = sewn.value(QLatin1String("step")).toObject();
    const QJsonObject built = sewn.value(QLatin1String("built")).toObject();
    const QJsonObject exported = sewn.value(QLatin1String("exported")).toObject();
    open->sewn = true;
    // A relative path is joined to the folder; QDir leaves an absolute one as it is.
    open->sewnStepPath = QDir(folder).filePath(step.value(QLatin1String("path")).toString());
    open->sewnStepSha256 = step.value(QLatin1String("sha256")).toString();
    open->sewnFaces = built.value(QLatin1String("faces")).toInt(0);
    open->sewnShells = built.value(QLatin1String("shells")).toInt(0);
    open->sewnSolids = built.value(QLatin1String("solids")).toInt(0);
    const QJsonValue volume = built.value(QLatin1String("volumeMm3"));
    // Here -1 means the engine gave no volume, which a 0 would hide. The panel's line shows the
    // volume only for a solid.
    open->volumeMm3 = volume.isDouble() ? volume.toDouble() : -1;
    open->areaMm2 = built.value(QLatin1String("areaMm2")).toDouble(0);
    open->exportedSolids = exported.value(QLatin1String("solids")).toInt(0);
    open->exportedFaces = exported.value(QLatin1String("faces")).toInt(0);
    open->freeEdges = sewn.value(QLatin1String("freeEdges")).toInt(0);
    open->solid = sewn.value(QLatin1String("solid")).toBool(false);
    window.SayEngine(open->solid ? QStringLiteral("Sewn into the solid %1").arg(QFileInfo(open->sewnStepPath).fileName())
                                 : QStringLiteral("Sewn into %1, an open shell and no solid")
                                       .arg(QFileInfo(open->sewnStepPath).fileName()),
                     false);
    if (scanPanel)
      scanPanel->SayFigures([faces = open->sewnFaces, shells = open->sewnShells, freeEdges = open->freeEdges,
                             solid = open->solid, volume = open->volumeMm3,
                             step = QFileInfo(open->sewnStepPath).fileName()] {
        return QStringLiteral("Sew  %1 faces  %2 shell%3  %4 free edges  %5  STEP %6")
            .arg(QString::number(faces), QString::number(shells), shells == 1 ? QString() : QStringLiteral("s"),
                 QString::number(freeEdges),
                 solid ? QStringLiteral("solid %1").arg(Figure(volume, QStringLiteral("mm3"), 4))
                       : QStringLiteral("open, no solid"),
                 step);
      });
    PutScanRows();
  });
}
