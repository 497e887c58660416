// The media strip under the centre stack: built once, armed with the strip record that
// an opened media record names and that record's marks, and shown only while a media
// page is in front and the strip holds a read record.

#include "window/workbenches/MediaStripFamily.h"

#include "window/CentreStack.h"
#include "window/workbenches/MediaStripContext.h"
#include "window/workbenches/StudyFamily.h"

#include "media/MediaStrip.h"

#include <QDir>
#include <QFileInfo>
#include <QStackedWidget>
#include <QVBoxLayout>

MediaStripFamily::MediaStripFamily(MediaStripContext& window) : window(window) {}

MediaStripFamily::~MediaStripFamily() = default;

void MediaStripFamily::BuildMediaStrip() {
  QWidget* centreColumn = window.CentreColumn();
  QVBoxLayout* centreLayout = window.CentreLayout();
  CentreStack* centreStack = window.Centre();
  if (mediaStrip || !centreColumn || !centreLayout || !centreStack) return;
  mediaStrip = new MediaStrip(window.InfoLine(), centreColumn);
  QWidget* posePlayer = window.PosePlayerWidget();
  // Right under the page stack, after the pose player when there is one: the column's
  // end belongs to whatever is added later.
  int at = centreLayout->indexOf(centreStack);
  if (posePlayer && centreLayout->indexOf(posePlayer) > at) at = centreLayout->indexOf(posePlayer);
  centreLayout->insertWidget(at + 1, mediaStrip, 0);
  connect(centreStack, &QStackedWidget::currentChanged, this, [this] { NoteStripPage(); });
}

void MediaStripFamily::NoteStripPage() {
  if (mediaStrip && mediaStrip->Holding()) mediaStrip->setVisible(window.OnAMediaPage());
}

void MediaStripFamily::ForgetStrip() {
  stripRecord = StripRecord();
  stripReason.clear();
  if (mediaStrip) mediaStrip->Forget();
}

void MediaStripFamily::ArmStripFor(const QString& recordPath, const QJsonObject& record, const StripMarks& marks) {
  ForgetStrip();
  ArmStripNamed(recordPath, StripNamedBy(record), marks);
}

void MediaStripFamily::ArmStripBesideRecord(const QString& recordPath, const StripMarks& marks) {
  ForgetStrip();
  if (recordPath.isEmpty()) return;
  ArmStripNamed(recordPath, StripNamedByFile(recordPath), marks);
}

void MediaStripFamily::ArmStripNamed(const QString& recordPath, const QString& stripName, const StripMarks& marks) {
  if (stripName.isEmpty()) return;
  const QString path = QDir(QFileInfo(recordPath).absolutePath()).filePath(stripName);
  // The reason is kept for whoever asks why the strip stayed empty.
  ReadStripRecordFile(path, stripRecord, stripReason);
  if (!mediaStrip) return;
  mediaStrip->Show(stripRecord, marks);
  NoteStripPage();
}
