// The result's video drawn by this window: a second viewport, never shown on screen,
// gets a copy of what the window's viewport shows, plays the result's animation with
// its clock held, and the viewport video writer steps, encodes and records its frames
// beside the field file.
#include "window/workbenches/ResultVideoFamily.h"

#include "common/Sidecar.h"
#include "media/ViewportVideo.h"
#include "studies/ResultPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/workbenches/StudyFamily.h"
#include "window/workbenches/ResultVideoContext.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMainWindow>
#include <QRegularExpression>

#include <cmath>

namespace {

// The frequency of mode (from 1) that the study record named by the field lists, or
// -1. The name comes from a file: only a regular file inside the field's folder, below
// the sidecar cap, is read.
double ResultVideoModeFrequency(const QString& folder, const QString& named, int mode) {
  QString path;
  QString why;
  QByteArray bytes;
  if (!Sidecar::Inside(folder, named, path, why) || !Sidecar::ReadCapped(path, bytes, why)) return -1;
  const QJsonArray listed = QJsonDocument::fromJson(bytes)
                                .object()
                                .value(QStringLiteral("modal"))
                                .toObject()
                                .value(QStringLiteral("frequenciesHz"))
                                .toArray();
  if (mode < 1 || mode > listed.size() || !listed.at(mode - 1).isDouble()) return -1;
  return listed.at(mode - 1).toDouble();
}

// The largest displacement that the study record named by the field gives, the figure the
// Result panel shows, or -1. Read as the mode's frequency is.
double ResultVideoPeakDisplacementMm(const QString& folder, const QString& named) {
  QString path;
  QString why;
  QByteArray bytes;
  if (!Sidecar::Inside(folder, named, path, why) || !Sidecar::ReadCapped(path, bytes, why)) return -1;
  const QJsonValue peak = QJsonDocument::fromJson(bytes)
                              .object()
                              .value(QStringLiteral("displacement"))
                              .toObject()
                              .value(QStringLiteral("peakMagnitudeMm"));
  return peak.isDouble() && peak.toDouble() >= 0 ? peak.toDouble() : -1;
}

}  // namespace

bool ResultVideoFamily::ExportViewportVideo(const QJsonObject& spec, QString& reason) {
  ViewportWidget* viewport = window.Viewport();
  const FieldRecord& fieldRecord = window.ShownField();
  const QString& fieldPath = window.study().fieldPath;
  if (!viewport) {
    reason = QStringLiteral("there is no viewport to draw the video with");
    return false;
  }
  ViewportVideoAsk ask;
  ask.animation = spec.value(QStringLiteral("kind")).toString();
  const QJsonValue mode = spec.value(QStringLiteral("mode"));
  ask.mode = mode.isDouble() && mode.toDouble() == std::floor(mode.toDouble()) ? mode.toInt() : 1;
  ask.name = spec.value(QStringLiteral("name")).toString();
  ask.of = fieldPath;
  ask.record = fieldRecord.sourceRecord;
  ask.askedBy = QStringLiteral("the Result panel");
  const QDir folder = QFileInfo(fieldPath).absoluteDir();
  // The film's largest displacement is the result's, as the panel beside it reads; the
  // field's own nodes stand in only when the record gives none.
  if (ask.animation == QLatin1String("grow")) {
    ask.largestMm = ask.record.isEmpty() ? -1 : ResultVideoPeakDisplacementMm(folder.absolutePath(), ask.record);
    if (ask.largestMm < 0) ask.largestMm = ViewportVideo::LargestDisplacementOf(fieldRecord, window.ShownFieldColumn());
  }
  if (ResultPanel* resultPanel = window.TheResultPanel()) ask.outOfDate = resultPanel->OutOfDateSaid();

  QString base = ask.name + QStringLiteral(".viewport");
  for (int number = 2; QFileInfo::exists(folder.filePath(base + QStringLiteral(".mp4"))); ++number)
    base = QStringLiteral("%1-%2.viewport").arg(ask.name, QString::number(number));
  ask.videoPath = folder.filePath(base + QStringLiteral(".mp4"));
  ask.recordPath = folder.filePath(base + QStringLiteral("video.json"));

  if (ask.animation == QLatin1String("mode") && !ask.record.isEmpty())
    ask.frequencyHz = ResultVideoModeFrequency(folder.absolutePath(), ask.record, ask.mode);

  // The off-screen viewport draws 1920 by 1080 device pixels.
  double ratio = window.Host().devicePixelRatioF();
  if (!(ratio > 0)) ratio = 1;
  auto* offscreen = new ViewportWidget();
  offscreen->setAttribute(Qt::WA_DontShowOnScreen);
  offscreen->resize(int(std::lround(1920 / ratio)), int(std::lround(1080 / ratio)));
  offscreen->RestoreDocument(viewport->CopyDocument());
  offscreen->SelectPart(-1);
  offscreen->show();
  if (!offscreen->StartFieldAnimation(reason)) {
    delete offscreen;
    return false;
  }
  offscreen->HoldFieldAnimationClock();

  if (ask.animation == QLatin1String("steps")) {
    static const QRegularExpression stepCase(QStringLiteral("^-?[0-9.eE+-]+ s$"));
    const QString column = spec.value(QStringLiteral("column")).toString();
    int steps = 0;
    for (const FieldColumn& each : fieldRecord.columns)
      if (each.name == column && each.hasCase && stepCase.match(each.caseName).hasMatch()) ++steps;
    ask.frames = steps;
  }
  if (ResultPanel* resultPanel = window.TheResultPanel())
    resultPanel->NoteExport(QStringLiteral("Drawing  %1  with the viewport").arg(ask.name));
  videoViewport = offscreen;
  // Until a writer takes it over, the off-screen viewport goes with the window.
  connect(&window.Host(), &QObject::destroyed, offscreen, [offscreen] { delete offscreen; });

  QPointer<ResultVideoFamily> self(this);
  // The off-screen viewport holds its own copy of the result and the files go beside the
  // field: the export goes on when its project is left, and speaks of that project.
  const RunTie tie = window.TieARun();
  ViewportVideo::FindFfmpeg(this, [self, ask, tie](const QString& path, const QString& why) mutable {
    if (!self || !self->videoViewport) return;
    if (path.isEmpty()) {
      delete self->videoViewport.data();
      self->SayOfTheExport(tie, why, true);
      return;
    }
    ask.ffmpeg = path;
    ViewportWidget* drawing = self->videoViewport;
    // The writer is the window's, as the viewport it draws from is.
    auto* writer = new ViewportVideo(&self->window.Host(), drawing, ask,
                                     [self, tie](bool ok, const QString& sentence, const QJsonObject&) {
      if (!self) return;
      self->SayOfTheExport(tie, sentence, !ok);
      if (self->viewportVideo) self->viewportVideo->deleteLater();
    });
    self->viewportVideo = writer;
    connect(writer, &ViewportVideo::Progress, self, [self, tie](int drawn, int total) {
      ResultPanel* panel = self && self->window.StillTied(tie) ? self->window.TheResultPanel() : nullptr;
      if (panel)
        panel->NoteExport(
            QStringLiteral("Drawing  %1 of %2 frames").arg(QString::number(drawn), QString::number(total)));
    });
    writer->Start();
  });
  return true;
}
