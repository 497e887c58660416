#pragma once

// The media strip under the centre stack: built once, armed with the strip record that
// an opened media record names and that record's marks, and shown only while a media
// page is in front and the strip holds a read strip record.

#include "records/StripRecord.h"

#include <QObject>
#include <QString>

class MediaStrip;
class QJsonObject;
class MediaStripContext;
struct StripMarks;

class MediaStripFamily : public QObject {
  Q_OBJECT

 public:
  explicit MediaStripFamily(MediaStripContext& window);
  ~MediaStripFamily() override;

  // Puts the strip under the page stack, after the pose player when there is one.
  void BuildMediaStrip();
  // Arms the strip that a media record names in of.strip (resolved against the record's
  // folder) with the marks of that record; each arming first disarms.
  void ArmStripFor(const QString& recordPath, const QJsonObject& record, const StripMarks& marks);
  void ArmStripBesideRecord(const QString& recordPath, const StripMarks& marks);
  void ArmStripNamed(const QString& recordPath, const QString& stripName, const StripMarks& marks);
  void ForgetStrip();
  // The strip shows only on a media page, and only while it holds a read strip record.
  void NoteStripPage();

  // The strip under the page stack; null until it is built.
  MediaStrip* mediaStrip = nullptr;
  // The strip record armed last, and why it did not read; both empty when disarmed.
  StripRecord stripRecord;
  QString stripReason;

 private:
  MediaStripContext& window;
};
