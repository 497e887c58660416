// The result panel's Animate and Export Video: playing the shown result's animation in
// the viewport, and writing it as a video, drawn either by the engine through Blender
// or by an off-screen viewport of this window (ResultVideoFamilyViewport.cpp).
#include "window/workbenches/ResultVideoFamily.h"

#include "media/ViewportVideo.h"
#include "render/BlenderDoor.h"
#include "studies/ResultPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/workbenches/StudyFamily.h"
#include "window/workbenches/ResultVideoContext.h"
#include "common/KeptFile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

constexpr int kResultVideoTimeoutMs = 21600000;  // six hours: a Blender animation is slow

// Matches a case that is a time in seconds, such as "0.5 s" or "1e-3 s", and not "mode 3".
// ExportViewportVideo counts its frames with the same pattern, so the two must change together.
const QRegularExpression& ResultVideoStepCase() {
  static const QRegularExpression stepCase(QStringLiteral("^-?[0-9.eE+-]+ s$"));
  return stepCase;
}

// A name is free when the engine has left neither its frames nor its video in folder.
bool ResultVideoNameFree(const QDir& folder, const QString& name) {
  // A spec file left alone does not take the name: the next export uses it again and replaces that
  // spec.
  return !QFileInfo::exists(folder.filePath(name + QStringLiteral(".frames"))) &&
         !QFileInfo::exists(folder.filePath(name + QStringLiteral(".mp4")));
}

}  // namespace

ResultVideoFamily::ResultVideoFamily(ResultVideoContext& window) : window(window) {}

// Fills spec only on success; on false it is left as it was and reason says why. Both ways of
// export start from this spec.
bool ResultVideoFamily::ResultVideoSpec(QJsonObject& spec, QString& reason) const {
  const StudyFamily& study = window.study();
  const FieldRecord& fieldRecord = window.ShownField();
  const int fieldColumnShown = window.ShownFieldColumn();
  if (!fieldRecord.read || study.fieldPath.isEmpty()) {
    reason = !study.fieldReason.isEmpty() ? study.fieldReason
                                    : QStringLiteral("no result field is open, so there is nothing to animate");
    return false;
  }
  const QString noColumn = QStringLiteral("no column of the field is drawn on the part");
  const ViewportWidget* viewport = window.Viewport();
  if (!viewport) {
    reason = noColumn;
    return false;
  }
  if (!viewport->FieldAnimationKind().isEmpty()) {
    reason = QStringLiteral("the result is playing; stop it and the shown column is the one exported");
    return false;
  }
  // The column index is checked before it is used, as it may be negative or past the end of the
  // open field's columns.
  if (fieldColumnShown < 0 || fieldColumnShown >= fieldRecord.columns.size()) {
    reason = noColumn;
    return false;
  }
  const FieldColumn& shown = fieldRecord.columns[fieldColumnShown];
  int steps = 0;
  // Counts the times at which the shown quantity is given: columns of one name with the cases "0
  // s", "10 s" and "20 s" make 3, so the kind below becomes "steps". A single time is not enough
  // to step through and gives "grow".
  for (const FieldColumn& each : fieldRecord.columns)
    if (each.name == shown.name && each.hasCase && ResultVideoStepCase().match(each.caseName).hasMatch()) ++steps;

  const QFileInfo file(study.fieldPath);
  const QString fileName = file.fileName();
  // Cut at the first dot, so "beam.field.json" gives "beam". A file name that begins with a dot
  // gives an empty stem, and then a name such as "-grow".
  const qsizetype dot = fileName.indexOf(QLatin1Char('.'));
  const QString stem = dot < 0 ? fileName : fileName.left(dot);

  const QString modeWord = QStringLiteral("mode ");
  const bool isMode = shown.hasCase && shown.caseName.startsWith(modeWord);
  const QString kind = isMode ? QStringLiteral("mode") : steps > 1 ? QStringLiteral("steps") : QStringLiteral("grow");

  QJsonObject made{{QStringLiteral("field"), fileName}, {QStringLiteral("kind"), kind}};
  if (isMode) {
    // "mode 3" gives 3; anything more after the number, as in "mode 3 b", does not convert and
    // gives 0.
    bool whole = false;
    const int mode = shown.caseName.mid(modeWord.size()).toInt(&whole);
    made.insert(QStringLiteral("mode"), whole ? mode : 0);
  } else {
    made.insert(QStringLiteral("column"), shown.name);
    // Only "grow" names its case, since it plays one column; "steps" runs over all the timed cases
    // of the column's name.
    if (kind == QLatin1String("grow") && shown.hasCase) made.insert(QStringLiteral("case"), shown.caseName);
  }
  made.insert(QStringLiteral("scale"), FieldScaleOf(shown) == Style::Engineering ? QStringLiteral("engineering")
                                                                                 : QStringLiteral("warm"));
  made.insert(QStringLiteral("resolution"), QJsonArray{1280, 720});
  made.insert(QStringLiteral("samples"), 16);
  made.insert(QStringLiteral("world"), QStringLiteral("studio"));

  const QDir folder = file.absoluteDir();
  // The stem is cut shorter once a number follows, which keeps long names level: with "grow", 24 +
  // 5 = 29 characters at first, and 21 + 5 + 3 = 29 at "-99". A short stem goes "beam-grow",
  // "beam-grow-2", "beam-grow-3" until one is free.
  QString name = QStringLiteral("%1-%2").arg(stem.left(24), kind);
  for (int number = 2; !ResultVideoNameFree(folder, name); ++number)
    name = QStringLiteral("%1-%2-%3").arg(stem.left(21), kind, QString::number(number));
  made.insert(QStringLiteral("name"), name);
  spec = made;
  return true;
}

// True means that the export has begun, not that it is done; how it ended is said later through
// SayOfTheExport.
bool ResultVideoFamily::ExportResultVideo(QString& reason) {
  // Before the writer exists the off-screen viewport waits for ffmpeg's path; that
  // export is under way too, so it refuses a second one as the writer would.
  if (animateRun.Alive() || (viewportVideo && viewportVideo->Writing()) || (!viewportVideo && videoViewport)) {
    reason = QStringLiteral("a video is already being written from this window");
    return false;
  }
  QJsonObject spec;
  if (!ResultVideoSpec(spec, reason)) return false;
  // Without a panel there is no choice of renderer to read, and the viewport draws. Past this
  // branch the panel is known to exist.
  ResultPanel* resultPanel = window.TheResultPanel();
  if (!resultPanel || resultPanel->ExportRenderer() == QLatin1String("viewport"))
    return ExportViewportVideo(spec, reason);

  const QString folder = QFileInfo(window.study().fieldPath).absolutePath();
  const QString name = spec.value(QStringLiteral("name")).toString();
  const QString specName = name + QStringLiteral(".animatespec.json");
  // The name comes from the field file's: one that begins with "-" must not reach the
  // engine as an option.
  QString operand;
  if (!Engine::Operand(specName, operand, reason)) return false;
  // The engine is given the spec by its file name, so the file must be committed before the run
  // starts.
  QSaveFile file(QDir(folder).filePath(specName));
  if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(spec).toJson(QJsonDocument::Indented)) < 0 ||
      !KeptFile::Commit(file)) {
    reason = QStringLiteral("%1 could not be written beside the field file: %2").arg(specName, file.errorString());
    return false;
  }
  resultPanel->NoteExport(QStringLiteral("Exporting  %1").arg(name));
  QPointer<ResultVideoFamily> self(this);
  // The run goes on in the field's folder when its project is left; what it ends with is
  // said of that project.
  const RunTie tie = window.TieARun();
  // Kept in the member so that the check at the top sees the run as alive and refuses a second
  // export.
  animateRun = BlenderDoor::Run(
      this, folder, {QStringLiteral("animate"), operand, QStringLiteral("--json")}, kResultVideoTimeoutMs,
      [](const QString&) {},
      [self, tie](BlenderDoor::Outcome outcome, const QJsonObject& reply, const QString& message) {
        if (!self) return;
        self->SayOfTheExport(tie, ResultVideoSettledText(outcome, reply, message), outcome != BlenderDoor::Done);
      });
  return true;
}

// Both ways of export end here. The panel is asked for again on each call, as the one that began
// the export may be gone by then.
void ResultVideoFamily::SayOfTheExport(const RunTie& tie, const QString& line, bool warning) {
  if (!window.StillTied(tie)) {
    window.SayOfTheProjectLeft(tie, line, warning);
    return;
  }
  if (ResultPanel* panel = window.TheResultPanel()) panel->NoteExport(line);
  window.SayEngine(line, warning);
}

// A run that is done may still have no video: its frames are counted and the engine's own words
// say why. With 48 frames and a video at "beam-grow.mp4" the line reads "Video  beam-grow.mp4  48
// frames".
QString ResultVideoFamily::ResultVideoSettledText(int outcome, const QJsonObject& reply, const QString& message) {
  if (outcome != BlenderDoor::Done) return message.isEmpty() ? QStringLiteral("Not exported") : message;
  const QJsonObject video = reply.value(QStringLiteral("video")).toObject();
  const qsizetype frames = reply.value(QStringLiteral("frames")).toArray().size();
  if (video.isEmpty())
    return QStringLiteral("Frames  %1  video  none: %2")
        .arg(QString::number(frames), reply.value(QStringLiteral("videoSaid")).toString());
  return QStringLiteral("Video  %1  %2 frames")
      .arg(video.value(QStringLiteral("path")).toString(), QString::number(frames));
}

// One button both plays and stops: a result already playing is stopped, which counts as success
// too.
bool ResultVideoFamily::PlayResult(QString& reason) {
  ViewportWidget* viewport = window.Viewport();
  if (!viewport) {
    reason = QStringLiteral("there is no viewport to play the result in");
    return false;
  }
  if (!viewport->FieldAnimationKind().isEmpty()) {
    viewport->StopFieldAnimation();
    if (ResultPanel* resultPanel = window.TheResultPanel()) resultPanel->SetPlaying(false);
    return true;
  }
  if (!viewport->StartFieldAnimation(reason)) return false;
  if (ResultPanel* resultPanel = window.TheResultPanel()) resultPanel->SetPlaying(true);
  // The kind is read after the start, since it is empty while nothing plays.
  window.SayEngine(QStringLiteral("Playing  %1").arg(viewport->FieldAnimationKind()), false);
  return true;
}

// The choice is held by the panel, where ExportResultVideo reads it; a missing panel is refused
// with the same sentence as an unknown name.
bool ResultVideoFamily::PickExportRenderer(const QString& renderer, QString& reason) {
  ResultPanel* resultPanel = window.TheResultPanel();
  if (resultPanel && resultPanel->SetExportRenderer(renderer)) return true;
  reason = QStringLiteral("the Result panel offers viewport and cycles, not %1").arg(renderer);
  return false;
}
