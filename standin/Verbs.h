#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QStringList>

#include <functional>

class QJsonArray;
class QJsonValue;
class QProcess;

// The stand-in's verbs. Each source file registers the verbs it answers with a
// static `Verbs::Registration`; main() picks the handler whose words match the
// longest leading run of the command line's arguments.
namespace Verbs {

// The name this program gives itself wherever the engine names itself (its version, the
// records it writes, its sessions' ready line): it is a stand-in for the Kesk engine, and
// every line a person reads from it must say so.
inline const char* const kEngineName = "Kesk stand-in engine";

// args: the whole command line after the program name, "--json" included when given.
// Returns the exit code of the run.
using Handler = std::function<int(const QStringList& args)>;

struct Registration {
  Registration(const QStringList& words, Handler handler);
};

// The handler for args, or an empty one when no verb matches.
Handler Find(const QStringList& args);

// True when "--json" was given as the last argument.
bool WantsJson(const QStringList& args);

// The arguments after the first `words` ones, less a trailing "--json".
QStringList Operands(const QStringList& args, int words);

// Writes one JSON document (compact) and a line feed on standard output.
void PrintJson(const QJsonValue& value);

// Writes one sentence and a line feed on standard error.
void Say(const QString& sentence);

// Writes one line on standard output.
void Print(const QString& line);

// True when a name given in a spec can name the files written from it: one path
// component, not empty, not "." or "..", no "/" or "\\", not beginning with "-" or ".",
// and short enough to take the longest ending a part's files get. Blanks and any script
// are names people give their parts ("Side bracket"), and are kept.
bool FileNameFits(const QString& name);

// The engine's data folder: KESK_HOME when set and not empty, else ~/.kesk.
QString DataFolder();

// Makes folder (the data folder when none is named) and every missing folder above it,
// each new one the owner's alone (0700): the data folder holds the person's settings,
// keys and downloads. A folder already there is left as the person keeps it. True
// when the folder stands.
bool MakePrivateFolder(const QString& folder = DataFolder());

// Opens a file of the data folder (a QFile or a QSaveFile) for writing as the owner's
// alone (0600), its folder made first as MakePrivateFolder makes it; a save file takes
// its name with that mode.
bool OpenPrivate(QFileDevice& file, QIODevice::OpenMode mode = QIODevice::WriteOnly);

// The CRC-32 of zip and PNG files.
quint32 Crc32(const QByteArray& bytes);

// The stand-in's version, as "version", "selfcheck" and "diagnostics" name it.
QString StandinVersion();

// Free bytes on the volume that holds the data folder (or would hold it, when it is not
// made yet); 0 when that cannot be told.
qint64 DataFolderFreeBytes();

// The machine's memory as /proc/meminfo states it (MemTotal), in bytes; 0 when it cannot
// be read. Every verb that tells the machine's memory tells this one figure.
double MachineMemoryBytes();

// The processor's name as /proc/cpuinfo states it ("model name"), else the architecture.
QString MachineCpuName();
// The processors of the machine that are online, whatever this process may use: a run
// held to fewer (taskset, a container's share) tells those as its "cores" beside these.
int MachineCores();

// The value of a setting kept by "config set" (the "KEY: VALUE" line of the data
// folder's config.yaml); empty when none is kept.
QString ConfigValue(const QString& key);

// The far machine's answer to a verb (stress, simulate or render) run with --host and
// an address (ServerVerbs.cpp): the exit code when it answered, -1 when the verb runs on
// as it does here.
int FarAnswer(const QStringList& operands, const QString& verb);

// What SIGINT does: Trap makes Interrupted() true and lets the verb end in its own
// way; Ignore leaves it unheard; Default lets the signal end the program. A choice
// made by the tests (KESK_STANDIN_RUN_SIGINT) wins over the verb's.
enum class OnInterrupt { Default, Trap, Ignore };
void HandleInterrupt(OnInterrupt how);
void ForceInterrupt(OnInterrupt how);
bool Interrupted();

// Binds a child that is yet to start to this run: it starts in a process group of its
// own, so that a terminal's interrupt reaches this run and not the tool behind it, and
// the kernel kills it when this run ends, by whatever signal, so that no tool goes on
// meshing or solving for nobody.
void EndWithThisRun(QProcess& process);

// Waits ms milliseconds; returns false at once when a trapped SIGINT came.
bool Pause(int ms);

// KESK_STANDIN_HOLD, a file name in the data folder: a verb that has read what it
// answers from writes "<name>.<verb>.held" beside it and holds its answer until the file
// of that name exists (at most 60 s), so that a test can have an older answer of a verb
// come after a newer one. Nothing when the variable is unset.
void HoldAnswer(const QString& verb);
// The wait of every such gate: writes name + heldMark in the data folder to say that it
// waits, then waits, up to 60 s, until the file name is made there; false when
// interrupted. A name that is empty or holds a slash waits for nothing.
bool WaitAtGate(const QString& name, const QString& heldMark);

// The stand-in's own drawing as an 8-bit RGB (RGBA when alpha) PNG: a vertical grey
// ramp with a darker block where the subject stands.
QByteArray GreyRampPng(int width, int height, bool alpha);

// Runs ffmpeg (the program at the path) with the arguments in the current folder and
// waits for it; returns its exit code, or -1 when it did not start or end, with what it
// said on standard error (or why it did not run) in said.
int RunFfmpeg(const QString& ffmpeg, const QStringList& args, QString& said);

// The local model sizes set up in ai-setup.json, as the uninstall plan lists Kesk's
// models ({"kesk": true, "tag", "bytes"}); and the same sizes taken out of the set-up,
// their tags returned (empty when none was set up or the file could not be written).
QJsonArray SetUpLocalModels();
QJsonArray ForgetLocalModels();

}  // namespace Verbs

// ffmpeg as the doctor finds it, KESK_STANDIN_FFMPEG first (a path, or "missing" for
// none), else on the PATH; empty when there is none.
QString StandinFfmpeg();
