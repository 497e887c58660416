#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One body of a rig's pose track: a box of three sizes, or an STL file.
struct PoseBody {
  QString name;
  QString source;  // as written
  bool stl = false;
  QString stlPath;  // the source when it names an STL file, else empty
  double box[3] = {0, 0, 0};
  QStringList unread;
};

// A rig motion run's pose track: for every frame and body a position in mm and a unit
// rotation quaternion (w first), seven numbers per body and frame.
struct PosesRecord {
  double stepSeconds = 0;
  int frames = 0;
  QList<PoseBody> bodies;
  QList<double> track;
  QString record;
  QString engine;
  int frameEvery = 0;
  int steps = 0;
  QStringList unread;
  QStringList unreadInside;
  bool read = false;

  // False when the frame or body is out of range or the track is too short.
  bool PoseAt(int frame, int body, double* position, double* rotation) const;
  // The index of the first body of that exact name, or -1.
  int BodyNamed(const QString& name) const;
};

class QJsonObject;

// Reads and checks a pose track; on false why is one line naming the member, what was
// read and what was wanted, and the record's read flag is false.
bool ReadPosesRecord(const QJsonObject& json, PosesRecord& record, QString& why);
// The same from a file (a regular file of bounded size holding one JSON object).
bool ReadPosesRecordFile(const QString& path, PosesRecord& record, QString& why);
// The time of a frame in seconds (the frame held within the track); 0 without frames.
double PosesSecondsAt(const PosesRecord& record, int frame);
// "frame  %1 of %2" and "t  %1 s"; empty without frames.
QString PosesFrameText(const PosesRecord& record, int frame);
QString PosesTimeText(const PosesRecord& record, int frame);
// The rig physics page's row of the track: "%1  %2 frames  %3 %4" with the file name as
// given, the frames and the bodies ("body" for exactly one).
QString PosesRowText(const PosesRecord& record, const QString& fileName);
