#pragma once

// The video spec of a viewport video run without a window: one JSON object naming the
// animation, the field or pose track it animates and the video's size and pace. Every
// member is read with its default and the reader never refuses: what can be drawn is
// checked by the run, in its own order.

#include <QJsonObject>
#include <QSize>
#include <QString>

struct ViewportVideoSpec {
  QString kind;                  // "grow", "mode", "steps" or "poses"; empty when absent
  QSize resolution{1920, 1080};  // each element a whole number, else its default
  double fps = 24;               // 30 for poses
  QString name;                  // the spec file's name up to its first point when absent
  QString field;                 // relative to the spec's folder
  QString column;                // "vonMisesMPa"; "temperatureC" for steps
  bool hasCase = false;
  QString caseName;
  int mode = 1;
  int cycles = 2;
  int frames = 48;
  QString deform = QStringLiteral("auto");
  bool hasScale = false;
  QString scale;
};

// spec is the file's object (an empty object for a file that is not one); fileName is
// the spec file's name, for the default name.
ViewportVideoSpec ReadViewportVideoSpec(const QJsonObject& spec, const QString& fileName);
