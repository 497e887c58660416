// A region dragged over the part becomes ground for the assistant's next question: a
// small record naming the part, the rectangle and each face under it, and a picture of
// the rectangle, both written into the project's assist attachments.

#include "window/part/SelectionFamily.h"

#include "assist/AssistPage.h"
#include "common/RecordFields.h"
#include "viewport/ViewportWidget.h"
#include "window/modelling/MeasureContext.h"
#include "window/PartOnSession.h"
#include "partfacts/PartSession.h"
#include "window/documents/ProjectLifeFamily.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRect>

#include <cmath>

namespace {

QJsonArray RegionPickTriple(const std::array<double, 3>& three) {
  return {three[0], three[1], three[2]};
}

QJsonObject RegionPickFace(const QList<PartSubshape>& subshapes, int index) {
  const QString ref = QStringLiteral("Face%1").arg(index);
  const PartSubshape* face = FaceByIndex(subshapes, index);
  if (!face)
    return {{"ref", ref}, {"token", QJsonValue()}, {"unnamed", "part.subshapes named no face at this index"}};
  return {{"ref", ref},
          {"token", face->token},
          {"geometry", face->geometry},
          {"areaMm2", face->sizeMm},
          {"centreMm", RegionPickTriple(face->centreMm)},
          {"normal", face->hasAxis ? QJsonValue(RegionPickTriple(face->axis)) : QJsonValue()},
          {"radiusMm", face->hasRadius ? QJsonValue(face->radiusMm) : QJsonValue()}};
}

// The smallest n for which neither the record nor the picture of that number exists.
int RegionPickNumber(const QDir& folder) {
  int n = 1;
  while (folder.exists(QStringLiteral("region-%1.json").arg(n)) ||
         folder.exists(QStringLiteral("region-%1.png").arg(n)))
    ++n;
  return n;
}

}  // namespace

QRect SelectionFamily::RegionInDevicePixels(const QRect& region, double ratio) {
  // std::lround rounds halves away from zero.
  return QRect(int(std::lround(region.left() * ratio)), int(std::lround(region.top() * ratio)),
               int(std::lround(region.width() * ratio)), int(std::lround(region.height() * ratio)));
}

void SelectionFamily::TookRegionPick(const QRect& rect, const QList<int>& faces) {
  ViewportWidget* viewport = window.Viewport();
  regionLabel.clear();
  regionRecord = QJsonObject();
  regionFiles.clear();
  // The readout names what the region took (or that it took nothing) from now on.
  window.RefreshStatus();
  if (faces.isEmpty()) {
    // A sentence, not a readout: the area's size in pixels tells a person nothing.
    window.SayEngine(QStringLiteral("Region: no face lies inside the area drawn"), true);
    return;
  }
  // The region's faces are the selection now: an edge picked before it is let go, or it
  // would stay lit and named beside them.
  if (pickedEdge > 0 || !pickedEdges.isEmpty()) {
    pickedEdge = -1;
    pickedEdges.clear();
    if (viewport) viewport->LightEdge(-1, {});
    window.ShowHandInPanels();
    window.RefreshStatus();
  }
  const QString part = RecordFields::Text(window.PartInHand().lastAnswer, "name");
  const QString label = RegionLabel(part, faces, rect.size());
  QJsonArray faceObjects;
  for (int index : faces) faceObjects.append(RegionPickFace(window.Subshapes(), index));
  QJsonObject record{
      {"kind", "region"},
      {"part", part},
      {"label", label},
      {"regionPx", QJsonArray{rect.width(), rect.height()}},
      {"faces", faceObjects},
      {"takenAt", QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"))},
      {"actsWith",
       "kesk cad edit --set <address>.face=<token>, or a hole, boss, dome, fillet or draft naming these "
       "tokens"}};
  regionRecord = record;
  regionLabel = label;
  if (window.ProjectRoot().isEmpty()) {
    window.SayEngine(
        QStringLiteral("%1  not kept: no project is open, so the region has no folder to be written into; "
                       "File > Open Project")
            .arg(label),
        true);
    return;
  }
  const QString folderPath =
      QDir(window.ProjectRoot()).absoluteFilePath(QStringLiteral("assist/attachments"));
  QDir folder(folderPath);
  if (!folder.exists() && !QDir().mkpath(folderPath)) {
    window.SayEngine(QStringLiteral("%1  not kept: %2 could not be made").arg(label, folderPath), true);
    return;
  }
  const int n = RegionPickNumber(folder);
  const QString recordPath = folder.absoluteFilePath(QStringLiteral("region-%1.json").arg(n));
  const QString picturePath = folder.absoluteFilePath(QStringLiteral("region-%1.png").arg(n));

  QImage picture;
  if (viewport) {
    const QImage frame = viewport->grabFramebuffer();
    if (!frame.isNull()) {
      const QRect cut = RegionInDevicePixels(rect, viewport->devicePixelRatioF()).intersected(frame.rect());
      picture = frame.copy(cut);
      if (picture.isNull() || !picture.save(picturePath, "PNG")) picture = QImage();
    }
  }
  // The record names a picture only when there is one to open.
  if (!picture.isNull()) record.insert(QStringLiteral("picture"), QFileInfo(picturePath).fileName());

  QFile file(recordPath);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    window.SayEngine(QStringLiteral("%1  not saved: cannot write %2").arg(label, recordPath), true);
    return;
  }
  file.write(QJsonDocument(record).toJson(QJsonDocument::Indented));
  file.close();
  regionRecord = record;
  regionFiles << recordPath;
  if (!picture.isNull()) regionFiles << picturePath;
  if (AssistPage* page = window.TheAssistPage()) {
    const QString note =
        recordPath + QLatin1Char('\n') +
        (picture.isNull() ? QStringLiteral("no picture: the frame could not be grabbed") : picturePath);
    page->AddGround(label, regionFiles, note);
  }
  window.SayEngine(
      QStringLiteral("%1  ground for the next ask, %2").arg(label, QFileInfo(recordPath).fileName()), false);
}
