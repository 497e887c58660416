#pragma once

// The dock that holds the assistant chat in the main window, titled "Assistant". It
// owns where the chat lives (either side, floating, pinned through workspace changes
// and on top of other windows), brings the panel back where it was, and carries the
// chat's wishes to the window and the window's news to the chat. Its parts live in
// the AssistChatDock*.cpp files: placement and settings (here), the switchboard and
// the steps handed through the Assist page (AssistChatDockSteps.cpp), and the chat's
// design builds (AssistChatDockBuild.cpp); the study that ends a build runs from
// AssistChatStudy*.cpp.

#include "assistrecords/AskExchange.h"
#include "assist/AssistChatWindow.h"
#include "assist/ChatRules.h"
#include "common/LazyPanel.h"

#include <QDockWidget>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class AssistChat;
class AssistPage;
class QAction;
class QCloseEvent;
class QMoveEvent;
class QResizeEvent;
class QTimer;
class QToolButton;

class AssistChatDock : public QDockWidget {
  Q_OBJECT

 public:
  // One design of the chat being built in the window, shared by every callback of the
  // build; a callback acts only while its run is still the dock's run.
  struct BuildRun {
    QString request;       // the design request; the question of every application
    QString name;          // the part's name
    QString studyPath;     // the design's study file; empty when it has none
    QString designFolder;  // relative to the project folder when there is one
    QList<ChatRules::BuildStep> steps;
    QString expectedKind;  // the kind of the top feature the first pass should leave
    QStringList landed;    // new timeline steps, "Study1", "Report"
    QStringList notBuilt;  // one sentence per step that was not built
  };

  // The dock of the window that answers window, which it owns.
  explicit AssistChatDock(std::unique_ptr<AssistChatWindow> window);
  ~AssistChatDock() override;

  // Makes the window's one chat dock, wires it and puts it back where it was saved.
  static AssistChatDock* Install(std::unique_ptr<AssistChatWindow> window);

  // ---- Placement and settings ----
  void FocusInput();
  void Pin(bool on);
  void Float(bool on);
  void KeepOnTop();
  void Save();
  void Restore();
  bool Wanted() const { return visible || pinned || inAssistWorkspace; }
  // The toggle action's and the dock's own toggle's answer.
  void Toggle(bool checked);
  // Keeps the panel's own wish against layouts that other code applies.
  void GuardVisibility(bool shown);
  // The current workspace decides whether the panel shows.
  void FollowWorkspace();
  void RestartSaveTimer();
  // Gives the docked panel its width once the window is laid out.
  void ResizeOnceShown(int width);
  // The chat is made before the dock shows, so that the dock is laid out, and seen,
  // with it in it.
  void setVisible(bool visible) override;
  // The dock's widget is the chat: asking for it makes it.
  QWidget* widget() const;

  // ---- The switchboard (AssistChatDockSteps.cpp) ----
  bool SelectFeature(const QString& name);
  // The project folder the chat works in: the open project, the engine's project
  // root, or the folder the Assist page last read; empty when none.
  QString ProjectFolder() const;
  void NoteProject();
  void NoteHistory();
  void NoteHandActs();
  // The window's Assist page; null when it has none.
  AssistPage* Page() const;

  // ---- Steps handed through the Assist page (AssistChatDockSteps.cpp) ----
  using Done = std::function<void(bool ok, const QString& text)>;
  void Apply(const QString& question, const QList<AskAction>& actions, Done done);
  // The chat's own proposed steps of an answer, under the chat's key.
  void ApplyChatSteps(const QString& question, const QString& key, const QList<AskAction>& actions);
  // The Assist page's answer to an application; only the pending key's answer counts.
  void TakeLanded(const QString& key, bool ok, const QString& text);
  void NoteNewTimeline();
  // One step as the Assist page takes it: tool "design", one part-session request.
  static AskAction ActionOf(int n, const QString& step, const QJsonObject& op);
  // A file's JSON object; empty when it cannot be read or holds no object.
  static QJsonObject ReadJsonFile(const QString& path);
  // A key no earlier application of this dock used: "live:design-" and milliseconds.
  QString NewApplyKey();

  // ---- Design builds (AssistChatDockBuild.cpp) ----
  void Build(const QString& request, const QString& specPath, const QString& studyPath);
  void BuildEnd(bool ok, const QString& detail);
  // Rounds the corners from step index from on, one application per fillet step. Only
  // the pending application holds the pass on: a run that is abandoned drops it.
  void FilletPass(const std::shared_ptr<BuildRun>& forRun, int from);
  // The edges of the part in hand as the fillet rule reads them.
  QList<ChatRules::EdgeRow> EdgeRows() const;
  // The kind of the top feature of the spec the part session holds.
  QString HeldSolidKind() const;
  bool Current(const std::shared_ptr<BuildRun>& candidate) const { return candidate && run == candidate; }

  // ---- The study that ends a build (AssistChatStudy*.cpp) ----
  // Sets up the design's study on the built part; called when no fillet step is left.
  void BuildStudy();
  // Applies the export and the solve, then waits for the study's outcome.
  void ApplySolve(const std::shared_ptr<BuildRun>& forRun, const QList<AskAction>& solve);
  // The wait polls once a tick for at most studyTicksMax ticks; a test shortens it.
  void SetStudyTickMs(int ms) { studyTickMs = ms; }
  QPointer<QTimer> studyWait;
  int studyTickMs = 1000;
  int studyTicksMax = 1800;
  // The report's file name is handed to its chooser this long after the press.
  int reportFileDelayMs = 1500;

 protected:
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 public:
  // What the dock sees of its window; null once taken away (a test).
  std::unique_ptr<AssistChatWindow> window;
  // Made, with its wiring, when first reached, when the dock shows, or once the window
  // has drawn: a hidden dock's chat is not built, nor polished, at the start.
  LazyPanel<AssistChat> chat;
  bool pinned = false;
  bool visible = false;
  bool inAssistWorkspace = false;
  bool restoring = false;
  QString lastProjectFolder;
  QTimer* saveTimer = nullptr;
  int notedHistory = 0;
  int notedTimeline = 0;
  std::shared_ptr<BuildRun> run;
  QString pendingKey;
  Done pendingDone;
  QAction* toggleAction = nullptr;
  QAction* focusAction = nullptr;
  QToolButton* menuButton = nullptr;

 private:
  void MakeChat();
  qint64 lastKeyMs = 0;
};
