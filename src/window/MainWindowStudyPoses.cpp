#include "window/MainWindow.h"

#include "common/Sidecar.h"
#include "studies/PosePlayer.h"
#include "viewport/ViewportWidget.h"

#include <QVBoxLayout>

// The pose track beside the motion record opened last: read into the window, played in
// the viewport with the player strip under it, or shown one frame at a time.

void MainWindow::BuildPosePlayer() {
  if (posePlayer || !centreLayout) return;
  posePlayer = new PosePlayer(infoLine, centreColumn);
  centreLayout->addWidget(posePlayer, 0);
  if (viewport) connect(posePlayer, &PosePlayer::FrameWanted, viewport, &ViewportWidget::ShowPoseFrame);
}

void MainWindow::ReadPosesBeside(const QString& folder, bool hasPoses, const QString& posesFile) {
  posesRecord = PosesRecord();
  posesReason.clear();
  posesFolder.clear();
  if (posePlayer) posePlayer->Forget();
  if (viewport) viewport->HidePoses();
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

bool MainWindow::PlayOpenPoses(QString& reason) {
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
  ShowViewportPage();
  return true;
}

bool MainWindow::ShowPoseFrame(int frame, QString& reason) {
  if (!viewport || viewport->PoseFrame() < 0) {
    if (!PlayOpenPoses(reason)) return false;
  }
  if (posePlayer && posePlayer->Holds()) {
    posePlayer->ShowFrame(frame);
    return true;
  }
  viewport->ShowPoseFrame(frame);
  return true;
}

bool MainWindow::ShowPoseFrameOfOpen(int frame, QString& why) { return ShowPoseFrame(frame, why); }
