#pragma once

// What the Assistant chat dock sees of the window it sits in, in the chat's own terms:
// the host it docks into, the Assist page it applies steps through, the part in hand
// its builds work on, the news it passes to the chat, and the few things a build asks
// the window to do. The dock holds this and nothing of the window, so that the chat
// may be built, and tested, with any window that answers it.
//
// The main window answers it (window/assistant/AssistChatWindowAnswer.h).

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class AssistPage;
class History;
class ModelHand;
class QJsonObject;
class QMainWindow;
class QMenu;
class QTreeWidget;
class SlmState;
class StudyPanel;
class TimelineStrip;
namespace ChatRules {
struct EdgeRow;
}

class AssistChatWindow : public QObject {
  Q_OBJECT

 public:
  // A face of the part in hand: the part session's token and its number, the 3 of Face3.
  struct Face {
    QString token;
    int index = 0;
  };

  ~AssistChatWindow() override = default;

  // ---- The window as the dock's host ----
  // The dock's parent and the window it docks into.
  virtual QMainWindow& Host() = 0;
  // The View menu, where the panel's toggle is listed; null while the window has none.
  virtual QMenu* ViewMenu() const = 0;
  // The current workspace is the Assist one, where the panel shows of itself.
  virtual bool InAssistWorkspace() const = 0;

  // ---- The Assist page, through which the chat's steps are applied ----
  // The page, made if nothing has reached it yet; null in a window without one.
  virtual AssistPage* Page() = 0;
  // Runs wire on the page now when it is made, else as soon as it is.
  virtual void WirePage(std::function<void(AssistPage*)> wire) = 0;
  // The folder the page last read, asked without making the page; empty when none.
  virtual QString PageFolder() const = 0;
  // The chat takes over the asking: a page pinned in its own dock goes back.
  virtual void UnpinPage() = 0;
  // The file describing the part in hand as the page hands it with a question, asked
  // without making the page; empty when there is none.
  virtual QString PartFile() = 0;
  // The document in front; empty when none.
  virtual QString FrontDocumentPath() const = 0;

  // ---- What the chat reads of the window; each null while the window has none ----
  // The open project folder; empty when none.
  virtual QString ProjectRoot() const = 0;
  virtual SlmState* Slm() const = 0;
  virtual QTreeWidget* ModelTree() const = 0;
  virtual History* UndoHistory() const = 0;
  virtual ModelHand* Hand() const = 0;
  virtual const TimelineStrip* Timeline() const = 0;
  // What the status line's info says now, and the window's last message.
  virtual QString InfoLine() const = 0;
  virtual QString LastSaid() const = 0;

  // ---- The part in hand, that a design build works on ----
  // A part session is open and holds a named part.
  virtual bool HoldsPart() const = 0;
  // The spec of the part in hand; empty while none is held.
  virtual QJsonObject PartSpec() const = 0;
  virtual QList<ChatRules::EdgeRow> EdgesInHand() const = 0;
  virtual QList<Face> FacesInHand() const = 0;
  // Opens an empty part of that name in the folder on a fresh part session.
  virtual void OpenEmptyPart(const QString& folder, const QString& name) = 0;
  // A build is watched in the Model workspace.
  virtual void ShowModelWorkspace() = 0;

  // ---- The study that ends a build ----
  // The window's strength panel, made if nothing has reached it yet.
  virtual StudyPanel* StrengthPanel() = 0;
  // The stress record shown last; empty when none.
  virtual QString StressRecordPath() const = 0;

 signals:
  // A project was opened in the window.
  void ProjectLoaded();
  // The window went to another workspace.
  void WorkspaceChanged();
  // The window is about to keep its layout, with each panel's least and greatest size.
  void LayoutAboutToKeep();
};
