#pragma once

// What DirectFamily sees of the main window, and nothing more. ModellingAnswers answers
// it from the window; a test of the family may answer it with a small fake of its own.

#include "engine/EngineSession.h"

#include <QString>
#include <QtGlobal>

#include <memory>

struct PartOnSession;
struct PreviewTool;
class QJsonObject;
class ToolRow;
class ViewportWidget;

class DirectContext {
 public:
  virtual ~DirectContext() = default;

  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual ViewportWidget* Viewport() const = 0;
  // The tool row, made when first reached.
  virtual ToolRow* TheToolRow() = 0;
  virtual EngineSession* Session() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  // The tool row told that what is open has changed.
  virtual void NoteToolRow() = 0;
  // The preview tools the families share (window/modelling/PreviewTool.h): the panel with its
  // rows, its report and its Apply and Cancel; the change step; whether the tool still
  // matches the part in hand; and a preview answer taken (0: a good preview of the
  // current values, its candidate taken; 1: refused; 2: nothing taken).
  virtual std::shared_ptr<PreviewTool> OpenPreviewTool(const QString& title, int minimumWidth) = 0;
  virtual void AddPreviewReport(const std::shared_ptr<PreviewTool>& tool, const QString& prefix) = 0;
  virtual void AddPreviewButtons(const std::shared_ptr<PreviewTool>& tool, const QString& prefix) = 0;
  virtual void PreviewToolChanged(const std::shared_ptr<PreviewTool>& tool) = 0;
  virtual bool PreviewToolCurrent(const std::shared_ptr<PreviewTool>& tool) const = 0;
  virtual int TakePreviewAnswer(const std::shared_ptr<PreviewTool>& tool, qint32 sent,
                                const EngineSession::Answer& answer) = 0;
  // After a hand edit was taken: says sentence once the new preview is in, begins the
  // next revision's summary with it, and asks for the new spec, then its preview.
  virtual void FollowHandEdit(const QString& sentence) = 0;
  // Works the subject out again and has the tool row and the workspace follow it.
  virtual void NoteSubjectNow() = 0;
  // The part session's chain: an answer or a refusal of a hand edit taken, then the spec
  // and the preview asked for again.
  virtual void TookHandAnswer(const QJsonObject& answer, bool stepped = true) = 0;
  virtual void TookHandRefusal(const QString& reason) = 0;
  virtual void ClearHandRefusal() = 0;
};
