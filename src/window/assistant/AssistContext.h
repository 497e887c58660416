#pragma once

// What AssistFamily sees of the main window, and nothing more. AssistantAnswers answers
// it from the window; a test of the family may answer it with a small fake of its own.

#include <QString>

#include <functional>

class AssistChatDock;
struct CentrePage;
class CentreStack;
class EngineSession;
struct PartOnSession;
struct PartSubshape;
class QJsonObject;
class QMainWindow;
class QWidget;
class StudyFamily;
class WindowEvents;
class Workspaces;
template <typename T>
class QList;

class AssistContext {
 public:
  virtual ~AssistContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual Workspaces* TheWorkspaces() const = 0;
  virtual CentreStack* Centre() const = 0;
  virtual EngineSession* Session() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  virtual QString ProjectRoot() const = 0;
  virtual const QList<PartSubshape>& Subshapes() const = 0;
  // The part in hand as a file for a study step's own use: exported when it changed, and
  // nothing said when its file already holds it.
  virtual void ExportHandPartForUse(std::function<void(const QString& stepPath)> then) = 0;
  // The study family, whose field sidecar the result's video is drawn from.
  virtual StudyFamily& study() = 0;
  // The SLM hub gives way to a page brought forward.
  virtual void LeaveSlmHub() = 0;
  virtual void ShowPage(CentrePage& page, bool show, bool leaveHub) = 0;
  virtual bool PageShowing(const CentrePage& page) const = 0;
  // The part session's chain: an answer or a refusal of a hand edit taken, then the spec
  // and the preview asked for again.
  virtual void TookHandAnswer(const QJsonObject& answer, bool stepped = true) = 0;
  virtual void TookHandRefusal(const QString& reason) = 0;
  // The last refusal of a hand edit, shown as "Solver Output" in Properties.
  virtual QString HandRefusal() const = 0;
  virtual void ClearHandRefusal() = 0;
  virtual void AskPartSpec(const std::function<void()>& then) = 0;
  virtual void AskPartPreview(const std::function<void()>& then = {}) = 0;
  // The Assist page's place in the centre stack, and the holder it lives in there while
  // it is not pinned; null before the page stack is built.
  virtual CentrePage& AssistCentrePage() = 0;
  virtual QWidget* AssistPageHolder() const = 0;
  // The Assistant chat dock installed, answered by the window; null when it is not.
  virtual AssistChatDock* InstallAssistChat() = 0;
  // The window's own signals, which the family follows.
  virtual WindowEvents& Events() = 0;
};
