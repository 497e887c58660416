#pragma once

// The shown result's animation played in the viewport, and written as a video: drawn
// by the engine through Blender, or by an off-screen viewport of this window. The
// window owns it; it sees the window through its context only.

#include "engine/Engine.h"
#include "window/documents/RunTie.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QJsonObject;
class ViewportVideo;
class ViewportWidget;
class ResultVideoContext;

class ResultVideoFamily : public QObject {
  Q_OBJECT

 public:
  explicit ResultVideoFamily(ResultVideoContext& window);

  // The result panel's Animate and Export Video.
  bool PlayResult(QString& reason);
  bool ExportResultVideo(QString& reason);
  // The engine's animate spec for the column drawn now; false with reason.
  bool ResultVideoSpec(QJsonObject& spec, QString& reason) const;
  bool PickExportRenderer(const QString& renderer, QString& reason);
  // The line said when the engine's animate run ends, from its outcome, reply and message.
  static QString ResultVideoSettledText(int outcome, const QJsonObject& reply, const QString& message);
  Engine::Running animateRun;              // the last animate child
  QPointer<ViewportVideo> viewportVideo;   // the viewport video writer, empty once deleted
  QPointer<ViewportWidget> videoViewport;  // the off-screen viewport while ffmpeg is looked up

 private:
  // The video drawn by an off-screen viewport of this window (ResultVideoFamilyViewport.cpp).
  bool ExportViewportVideo(const QJsonObject& spec, QString& reason);
  // An export's line, on the Result panel and the info line while the project it began
  // in is open; once that project was left, in Messages alone, under its name.
  void SayOfTheExport(const RunTie& tie, const QString& line, bool warning);

  ResultVideoContext& window;
};
