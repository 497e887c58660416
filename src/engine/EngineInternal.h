#pragma once

// What the runners of Engine.cpp and the sessions of EngineSession.cpp share.
// Not for use outside the engine link.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <functional>

class EngineSession;

namespace Engine::Internal {

// "the Kesk command line is not beside this window."
// followed by what was not done.
QString NotFound(const QString& notDone);

// The name by which messages speak of a verb ("cad build", "doctor").
QString Named(const QList<QString>& args);

// "%1 was not run: the folder it runs in, %2, is not there any more"
QString FolderGone(const QString& name, const QString& folder);

// Starts a located engine with the verb's arguments by the launch rule (a script
// runs through node), opened for reading and writing, as the leader of a process
// group of its own, so that a kill of the group reaches all that it started.
// inChild, when given, runs in the child just before the engine does.
void Launch(QProcess* child, const QString& enginePath, const QList<QString>& args,
            std::function<void()> inChild = {});

// A size of output as the sentences say it: "64 MiB", "16 KiB" or "100 bytes".
QString Size(qint64 bytes);

// Appends bytes to into, which grows by doubling its room in place: the allocator moves
// a large block's pages without copying them, where an append that outgrows the room
// copies the whole array into a new one and holds it twice meanwhile, which for the
// output of a run near its cap is twice the cap.
void AppendInPlace(QByteArray& into, QByteArrayView bytes);

// "the engine wrote a line longer than %1" with the size of the line limit.
QString LineTooLong();

// The name of a signal as a person looks it up ("SIGKILL", "SIGSEGV"), "signal %1" for
// one without a name here.
QString SignalName(int signal);
// Whether the signal ends a process on someone's word (a person, the system short of
// memory, a service manager) rather than for a fault of its own.
bool SignalFromOutside(int signal);

// Set on a child while it waits for the keyring to be read or for its turn to start;
// taken off when it starts or will never start.
inline constexpr const char* kAwaitingStart = "keskAwaitingStart";

// Calls start now when the keyring need not be read first; otherwise marks the child
// as waiting for it and calls start once it has been read, unless the child is gone or
// was taken off the wait meanwhile.
void WhenKeysRead(QProcess* child, std::function<void()> start);

// Calls launch now, unless starting children has already held up this turn of the
// event loop for long; then marks the child as waiting and calls launch in a later
// turn, in the order asked, unless the child is gone or was taken off the wait.
void LaunchInTurn(QProcess* child, std::function<void()> launch);

// Lists a child in `living` until it is destroyed.
void AddLiving(QProcess* child);

// Lists a session in `sessions`.
void AddSession(EngineSession* session);

// The privacy mode named by the first "privacy:" line of the engine's config.yaml
// text; "local" when no line names one.
QString PrivacyIn(const QString& text);

// SIGKILL to the process group numbered pid; does nothing for pid <= 1.
void KillGroup(qint64 pid);

// Where Locate looks for the engine instead of the window's own program folder
// (empty: the program folder again). Forgets the cached engine path.
void SetProgramFolder(const QString& folder);

// The verb environment built from the given window environment, with addKeys in
// the place of the key store.
QProcessEnvironment VerbEnvironmentFrom(const QProcessEnvironment& window,
                                        const std::function<void(QProcessEnvironment&)>& addKeys);

}  // namespace Engine::Internal
