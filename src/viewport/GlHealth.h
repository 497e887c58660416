#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QSurfaceFormat;

// What the graphics context, a shader program or a GL object can do, in sentences:
// the viewport never fails silently, it keeps one of these and paints a refusal when
// it cannot draw.
struct GlVerdict {
  bool canDraw = true;
  QString headline;
  QString detail;
  QList<QPair<QString, QString>> checks;

  // The headline, followed by "  -  " and the detail when there is one.
  QString Say() const;
};

// Pure judgements that turn a format, a shader build or an object creation into a verdict.
namespace GlHealth {

QString Describe(const QSurfaceFormat& format);
// What the driver gave, beside what the viewport needs, in a person's words: "the graphics
// driver gives OpenGL 4.5; the viewport needs 3.3 or later".
QString DriverGives(const QSurfaceFormat& granted, int neededMajor, int neededMinor);
GlVerdict Context(const QSurfaceFormat& asked, const QSurfaceFormat& granted, int neededMajor, int neededMinor);
GlVerdict Program(const QString& label, bool vertexCompiled, bool fragmentCompiled, bool linked,
                  const QString& driverLog);
GlVerdict Object(const QString& label, bool created);

}  // namespace GlHealth
