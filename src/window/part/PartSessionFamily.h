#pragma once

// The part session of the main window: opening one in a folder for a part, keeping it
// alive, reloading its part after the engine let the kernel go for idleness, closing,
// killing, and the names new parts and projects get.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class EngineSession;
class PartSessionContext;
class QFileInfo;
struct PartOnSession;

// What to do about a part opened from its file whose session stopped under it: the
// sentence it stopped with and the way to start it again; empty for any other part.
QString PartStoppedSaid(const EngineSession* session, const PartOnSession& part);
// Whether the part's stopped session can be started again on its own tab with what the
// window holds of it: an empty part, or a built one that no file holds.
bool PartStartsAgainOnItsTab(const EngineSession* session, const PartOnSession& part);

class PartSessionFamily : public QObject {
  Q_OBJECT

 public:
  explicit PartSessionFamily(PartSessionContext& window);
  ~PartSessionFamily() override;

  // How CloseDoor disposes of a session: by the event loop, or at once (only the
  // window's destructor).
  enum class DoorDelete { Later = 0, Now = 1 };
  // A new document tab and a new part session for a part called name in folder; the
  // front document's session is parked with its tab. False when the tab was refused.
  bool StartPartSessionIn(const QString& folder, const QString& name);
  void StopPartSession();
  // Closes the session in door and nulls door; its handlers are cut first.
  void CloseDoor(QPointer<EngineSession>& door, DoorDelete how);
  bool KillKernel(QString& why);
  // A part session for a file in its folder, the part named name or after the file.
  bool BeginHandSession(const QFileInfo& file, const QString& name);
  void OpenEmptySession(const QString& folder, const QString& name);
  bool SessionForNewBody(QString& why);
  QString NextPartName() const;
  // Makes the folder of a new untitled project; an empty path and why when it cannot.
  QString NewUntitledProject(QString& why) const;
  // The folders NewUntitledProject made that no project was saved into are taken away
  // again as the window closes, with what the window and its engine wrote there for
  // themselves (previews, autosaves): a person who saved nothing finds nothing left
  // behind. A folder that holds anything else, or that the window did not make, stays.
  // With only given, that one folder alone, as its project is left for another.
  void RemoveEmptyFoldersMade(const QString& only = QString());
  // Whether folder is one NewUntitledProject made in this run.
  bool MadeForNewProject(const QString& folder) const;
  // The part of whichever document holds session s: the one in front, else the last
  // parked one; null when none.
  PartOnSession* PartHeldBy(const EngineSession* s);
  // Opens a part file (a spec or a STEP file) as the part in hand on a new session.
  void HandmakePart(const QString& path);
  // Opens the project sketch of that base name as a part that pads it by heightMm.
  void OpenPaddedSketchOnKernel(const QString& sketch, double heightMm);
  // Opens the part in hand again on a new session: its spec, its padded sketch or its file.
  void RestartKernel();
  // A part no file holds, whose session stopped under it, starts again on its own tab:
  // empty as it was opened, or built from the spec in hand; false, with nothing done,
  // for any other part or session.
  bool StartStoppedPartAgain();
  // Whether no engine run, part or sketch session or parked document waits on the engine.
  bool EngineIdle() const;
  // An empty part on a new session; specFile and sketchFiles are those of a part saved
  // empty with its sketches, and both empty for a new part.
  void OpenEmptySessionOf(const QString& folder, const QString& name, const QString& specFile,
                          const QStringList& sketchFiles);

 private:
  // The sketch files the project lists as drawn for the part whose spec is specFile.
  QStringList SketchesListedWith(const QString& specFile) const;

  PartSessionContext& window;
  mutable QStringList untitledFoldersMade;  // made by NewUntitledProject in this run
};
