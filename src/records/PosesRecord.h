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
};
