// The media strip under the centre stack: built once, armed with the strip record that
// an opened media record names and that record's marks, and shown only while a media
// page is in front and the strip holds a read record.

#include "window/MainWindow.h"
#include "window/StudyFamily.h"

#include "media/MediaStrip.h"
#include "studies/PosePlayer.h"

#include <QDir>
#include <QFileInfo>
#include <QStackedWidget>
#include <QVBoxLayout>

void MainWindow::BuildMediaStrip() {
  if (mediaStrip || !centreColumn || !centreLayout || !centreStack) return;
  mediaStrip = new MediaStrip(infoLine, centreColumn);
  // Right under the page stack, after the pose player when there is one: the column's
  // end belongs to whatever is added later.
  int at = centreLayout->indexOf(centreStack);
  if (study().posePlayer && centreLayout->indexOf(study().posePlayer) > at) at = centreLayout->indexOf(study().posePlayer);
  centreLayout->insertWidget(at + 1, mediaStrip, 0);
  connect(centreStack, &QStackedWidget::currentChanged, this, [this] { NoteStripPage(); });
}

void MainWindow::NoteStripPage() {
  if (mediaStrip && mediaStrip->Holding()) mediaStrip->setVisible(OnAMediaPage());
}

void MainWindow::ForgetStrip() {
  stripRecord = StripRecord();
  stripReason.clear();
  if (mediaStrip) mediaStrip->Forget();
}

void MainWindow::ArmStripFor(const QString& recordPath, const QJsonObject& record, const StripMarks& marks) {
  ForgetStrip();
  ArmStripNamed(recordPath, StripNamedBy(record), marks);
}

void MainWindow::ArmStripBesideRecord(const QString& recordPath, const StripMarks& marks) {
  ForgetStrip();
  if (recordPath.isEmpty()) return;
  ArmStripNamed(recordPath, StripNamedByFile(recordPath), marks);
}

void MainWindow::ArmStripNamed(const QString& recordPath, const QString& stripName, const StripMarks& marks) {
  if (stripName.isEmpty()) return;
  const QString path = QDir(QFileInfo(recordPath).absolutePath()).filePath(stripName);
  // The reason is kept for whoever asks why the strip stayed empty.
  ReadStripRecordFile(path, stripRecord, stripReason);
  if (!mediaStrip) return;
  mediaStrip->Show(stripRecord, marks);
  NoteStripPage();
}
