#include "window/workbenches/StudyFamily.h"

#include "common/Sidecar.h"
#include "studies/PosePlayer.h"
#include "viewport/ViewportWidget.h"
#include "window/workbenches/StudyContext.h"

#include <QVBoxLayout>

// The pose track beside the motion record opened last: read into the window, played in
// the viewport with the player strip under it, or shown one frame at a time.

void StudyFamily::BuildPosePlayer() {
  QVBoxLayout* centreLayout = window.CentreLayout();
  if (posePlayer || !centreLayout) return;
  posePlayer = new PosePlayer(window.InfoLine(), centreLayout->parentWidget());
  centreLayout->addWidget(posePlayer, 0);
  if (ViewportWidget* viewport = window.Viewport()) connect(posePlayer, &PosePlayer::FrameWanted, viewport, &ViewportWidget::ShowPoseFrame);
}

void StudyFamily::ReadPosesBeside(const QString& folder, bool hasPoses, const QString& posesFile) {
  posesRecord = PosesRecord();
  posesReason.clear();
  posesFolder.clear();
  if (posePlayer) posePlayer->Forget();
  if (ViewportWidget* viewport = window.Viewport()) viewport->HidePoses();
  if (hasPoses) {
    posesFolder = folder;
    // The record names its own track: only a regular file inside its folder is read.
    QString path;
    QString why;
    if (!Sidecar::Inside(folder, posesFile, path, why) || !ReadPosesRecordFile(path, posesRecord, why))
      posesReason = why;
  }
  posesBesideOpen = posesRecord.read;
  posesBesideWhy = posesReason;
  posesBesideFrames = posesRecord.read ? posesRecord.frames : 0;
}

bool StudyFamily::PlayOpenPoses(QString& reason) {
  ViewportWidget* viewport = window.Viewport();
  if (!viewport) {
    reason = QStringLiteral("viewport  none");
    return false;
  }
  if (!posesRecord.read) {
    reason = posesReason.isEmpty() ? QStringLiteral("poses  -") : posesReason;
    return false;
  }
  if (!viewport->PlayPoses(posesRecord, posesFolder, reason)) return false;
  if (posePlayer) posePlayer->Play(posesRecord);
  window.ShowViewportPage();
  return true;
}

bool StudyFamily::ShowPoseFrame(int frame, QString& reason) {
  if (!window.Viewport() || window.Viewport()->PoseFrame() < 0) {
    if (!PlayOpenPoses(reason)) return false;
  }
  if (posePlayer && posePlayer->Holds()) {
    posePlayer->ShowFrame(frame);
    return true;
  }
  window.Viewport()->ShowPoseFrame(frame);
  return true;
}

bool StudyFamily::ShowPoseFrameOfOpen(int frame, QString& why) { return ShowPoseFrame(frame, why); }
