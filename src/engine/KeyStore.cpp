#include "engine/KeyStore.h"
#include "common/KeptFile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QHash>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include <utility>

namespace KeyStore {
namespace {

const char* const kNamesKey = "apiKeys/names";
constexpr int kStartWaitMs = 5000;
int finishWaitMs = 15000;
std::function<void(const QString&)> notice;

// A keyring that refused or kept silent is not asked again while the window runs, so
// that it holds up no later engine run.
struct Refusal {
  bool refused = false;
  QString why;
  bool said = false;  // the message log has been told that runs go without the keys
};

Refusal& LastRefusal() {
  static Refusal refusal;
  return refusal;
}

bool InMemory() {
  return qgetenv("KESK_KEYSTORE") == "memory";
}

QSettings& NameFile() {
  static QSettings file(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kesk"),
                        QStringLiteral("DazoVived"));
  return file;
}

QStringList& MemoryNames() {
  static QStringList names;
  return names;
}

QHash<QString, QString>& Held() {
  static QHash<QString, QString> values;
  return values;
}

bool& Loaded() {
  static bool loaded = false;
  return loaded;
}

// False when the list could not be written to the settings file.
bool KeepNames(const QStringList& names) {
  if (InMemory()) {
    MemoryNames() = names;
    return true;
  }
  // Written through an object of its own: the kept one's error status, once set,
  // stays set for the life of the process. Both share Qt's cache of the file.
  QSettings file(NameFile().fileName(), QSettings::IniFormat);
  file.setValue(kNamesKey, names);
  KeptFile::SyncSettings(file);
  return file.status() == QSettings::NoError;
}

QString SecretTool() {
  return QStandardPaths::findExecutable(QStringLiteral("secret-tool"));
}

bool SystemAvailable(QString& reason) {
  if (!SecretTool().isEmpty()) return true;
  reason = QStringLiteral(
      "No key store found. Install secret-tool (package libsecret-tools), or set the variable before "
      "starting Kesk.");
  return false;
}

// secret-tool ends with code 1 and says nothing when no item matches; that is
// reported through foundNothing so that callers can tell it from a tool that
// could not do its work.
bool RunTool(const QStringList& args, const QByteArray& input, QByteArray* output, QString& reason,
             bool* foundNothing = nullptr) {
  if (foundNothing) *foundNothing = false;
  QProcess tool;
  tool.start(SecretTool(), args, QIODevice::ReadWrite);
  if (!tool.waitForStarted(kStartWaitMs)) {
    tool.kill();
    tool.waitForFinished(kStartWaitMs);
    reason = QStringLiteral("secret-tool did not start.");
    return false;
  }
  if (!input.isEmpty()) tool.write(input);
  tool.closeWriteChannel();
  if (!tool.waitForFinished(finishWaitMs) && tool.state() != QProcess::NotRunning) {
    tool.kill();
    tool.waitForFinished(kStartWaitMs);
    reason = QStringLiteral("secret-tool did not answer in 15 s. Unlock the keyring and try again.");
    return false;
  }
  if (output) *output = tool.readAllStandardOutput();
  if (tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0) return true;
  const QString said = QString::fromUtf8(tool.readAllStandardError()).trimmed();
  if (foundNothing) *foundNothing = tool.exitStatus() == QProcess::NormalExit && said.isEmpty();
  reason = QStringLiteral("secret-tool refused it: %1").arg(said);
  return false;
}

// The lookups of one load, one secret-tool at a time, told by the tool's signals so
// that the window goes on answering while the keyring is slow or silent.
struct Reading {
  bool active = false;
  QStringList queue;        // the names still to look up
  QPointer<QProcess> tool;  // the lookup under way
  QString name;             // the name it looks up
  QDeadlineTimer deadline;
  QTimer* clock = nullptr;
  QList<QPair<QPointer<QObject>, std::function<void()>>> waiting;
};

Reading& Current() {
  static Reading reading;
  return reading;
}

// The listed names that a load would look up: neither held yet nor refused as names.
QStringList Unread() {
  QStringList unread;
  for (const QString& name : Names()) {
    if (!Held().contains(name) && NameIsValid(name)) unread << name;
  }
  return unread;
}

// Lets a tool that is no longer waited for end by itself and be deleted then.
void LetGo(QProcess* tool, bool kill) {
  if (!tool) return;
  QObject::disconnect(tool, nullptr, nullptr, nullptr);
  if (tool->state() == QProcess::NotRunning) {
    tool->deleteLater();
    return;
  }
  QObject::connect(tool, &QProcess::finished, tool, &QObject::deleteLater);
  if (kill) tool->kill();
}

void SayRunsGoWithout();
void LookUpNext();

// Ends the load: complete when every lookup ran (a name found in no item counts);
// otherwise why says what the keyring did, or is empty when no tool was found. The
// runs that waited are started after the state is settled, since one may save a key.
void Finish(bool complete, const QString& why) {
  Reading& reading = Current();
  if (reading.clock) {
    reading.clock->stop();
    reading.clock->deleteLater();
    reading.clock = nullptr;
  }
  LetGo(reading.tool, true);
  reading.tool = nullptr;
  reading.active = false;
  reading.queue.clear();
  Loaded() = complete;
  Refusal& refusal = LastRefusal();
  if (complete) {
    refusal = Refusal();
  } else if (!why.isEmpty()) {
    refusal.refused = true;
    refusal.why = why;
  }
  SayRunsGoWithout();
  const auto waiting = std::exchange(reading.waiting, {});
  for (const auto& [context, then] : waiting) {
    if (context && then) then();
  }
}

// secret-tool ends with code 1 and says nothing when no item matches: the name is
// simply not held. Any other failure is the keyring's for every name.
void Answered(QProcess* tool, int exitCode, QProcess::ExitStatus status) {
  Reading& reading = Current();
  if (tool != reading.tool) return;
  const QByteArray out = tool->readAllStandardOutput();
  const QString said = QString::fromUtf8(tool->readAllStandardError()).trimmed();
  reading.tool = nullptr;
  LetGo(tool, false);
  if (status == QProcess::NormalExit && exitCode == 0) {
    const QString value = QString::fromUtf8(out).trimmed();
    if (!value.isEmpty()) Held().insert(reading.name, value);
  } else if (status != QProcess::NormalExit || !said.isEmpty()) {
    Finish(false, QStringLiteral("secret-tool refused it: %1").arg(said));
    return;
  }
  LookUpNext();
}

void NotStarted() {
  Finish(false, QStringLiteral("secret-tool did not start."));
}

void Silent(QProcess* tool) {
  if (tool != Current().tool) return;
  Finish(false, QStringLiteral("secret-tool did not answer in 15 s. Unlock the keyring and try again."));
}

void LookUpNext() {
  Reading& reading = Current();
  if (reading.queue.isEmpty()) {
    Finish(true, {});
    return;
  }
  const QString program = SecretTool();
  if (program.isEmpty()) {
    Finish(false, {});
    return;
  }
  reading.name = reading.queue.takeFirst();
  // Owned by the application, so that a lookup still running at exit ends with it.
  auto* tool = new QProcess(QCoreApplication::instance());
  reading.tool = tool;
  QObject::connect(tool, &QProcess::finished, tool,
                   [tool](int exitCode, QProcess::ExitStatus status) { Answered(tool, exitCode, status); });
  QObject::connect(tool, &QProcess::errorOccurred, tool, [tool](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart && tool == Current().tool) NotStarted();
  });
  tool->start(program, {"lookup", "service", "Kesk", "variable", reading.name}, QIODevice::ReadWrite);
  if (reading.tool != tool) return;  // told already
  if (tool->state() == QProcess::NotRunning) {
    NotStarted();
    return;
  }
  tool->closeWriteChannel();
  reading.deadline = QDeadlineTimer(finishWaitMs);
  if (!reading.clock) {
    reading.clock = new QTimer(QCoreApplication::instance());
    reading.clock->setSingleShot(true);
  }
  QObject::disconnect(reading.clock, nullptr, nullptr, nullptr);
  QObject::connect(reading.clock, &QTimer::timeout, reading.clock, [tool] { Silent(tool); });
  reading.clock->start(finishWaitMs);
}

// Whether a load has lookups to make: not for the in-memory store, not once the
// keyring has been read or has refused, not when every listed name is held.
bool MustLoad() {
  if (Loaded() || InMemory() || LastRefusal().refused) return false;
  return !Unread().isEmpty() && !SecretTool().isEmpty();
}

void BeginLoad() {
  Reading& reading = Current();
  if (reading.active) return;
  reading.active = true;
  reading.queue = Unread();
  LookUpNext();
}

// A load whose lookups could not run (no tool) is not marked done, so the next engine
// run asks again; a keyring that refused or kept silent is not asked again while the
// window runs; a lookup that ran and found nothing counts as done. Names that are not
// valid names (an older or edited list) are never read, so they can never reach an
// engine child. Here the caller waits: a load under way is finished on this thread.
void Load() {
  if (InMemory()) {
    Loaded() = true;
    return;
  }
  if (!Current().active) {
    if (!MustLoad()) return;
    BeginLoad();
  }
  Reading& reading = Current();
  while (reading.active) {
    const QPointer<QProcess> tool = reading.tool;
    if (!tool) break;
    if (tool->waitForFinished(int(qMax<qint64>(0, reading.deadline.remainingTime())))) continue;
    if (tool != reading.tool) continue;
    if (tool->state() == QProcess::NotRunning)
      NotStarted();
    else
      Silent(tool);
  }
}

// Tells the message log, once, that engine runs go ahead without the keys the keyring
// holds, and what to do about it.
void SayRunsGoWithout() {
  Refusal& refusal = LastRefusal();
  if (!refusal.refused || refusal.said) return;
  refusal.said = true;
  const QString sentence =
      QStringLiteral("Engine runs go ahead without the saved API keys until Kesk is started again: %1")
          .arg(refusal.why);
  if (notice)
    notice(sentence);
  else
    qInfo().noquote() << sentence;
}

}  // namespace

QString StoreName() {
  return InMemory() ? QStringLiteral("memory") : QStringLiteral("Secret Service");
}

bool NameIsValid(const QString& candidate) {
  // Anchored as a whole, so that a trailing line feed is not let through by "$".
  static const QRegularExpression name(
      QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z_][A-Za-z0-9_]{0,63}")));
  if (!name.match(candidate).hasMatch()) return false;
  // Variables that steer the engine's runtime, the program loader or the window's
  // own engine settings are never handed over as keys.
  if (candidate.startsWith(QLatin1String("NODE_")) || candidate.startsWith(QLatin1String("LD_")))
    return false;
  if (candidate == QLatin1String("PATH") || candidate == QLatin1String("HOME")) return false;
  if (candidate.startsWith(QLatin1String("KESK_")) && !candidate.endsWith(QLatin1String("_KEY")))
    return false;
  return true;
}

QString ValueRefusal(const QString& value) {
  if (value.isEmpty()) return QStringLiteral("Paste the key first.");
  for (const QChar c : value) {
    if (c.isSpace() || c.category() == QChar::Other_Control)
      return QStringLiteral("A key has no spaces or line breaks. Paste only the key.");
  }
  if (value.size() < 8) return QStringLiteral("That is too short to be a key.");
  if (value.size() > 512) return QStringLiteral("That is too long to be a key.");
  return {};
}

QStringList Names() {
  return InMemory() ? MemoryNames() : NameFile().value(kNamesKey).toStringList();
}

bool Has(const QString& name) {
  return Names().contains(name);
}

bool Available(QString& reason) {
  return InMemory() || SystemAvailable(reason);
}

bool MustRead() {
  return Current().active || MustLoad();
}

void ReadThen(QObject* context, std::function<void()> then) {
  if (!MustRead()) {
    if (then) then();
    return;
  }
  Current().waiting.append({QPointer<QObject>(context), std::move(then)});
  BeginLoad();
}

void AddTo(QProcessEnvironment& environment) {
  if (Names().isEmpty()) return;
  Load();
  SayRunsGoWithout();
  for (auto held = Held().cbegin(); held != Held().cend(); ++held)
    environment.insert(held.key(), held.value());
}

bool Save(const QString& name, const QString& value, QString& reason) {
  if (!NameIsValid(name)) {
    reason = QStringLiteral("%1 is not a variable name the engine reads.").arg(name);
    return false;
  }
  reason = ValueRefusal(value);
  if (!reason.isEmpty()) return false;
  if (!Available(reason)) return false;
  Load();
  if (!InMemory()) {
    if (!SystemAvailable(reason)) return false;
    // The value goes in on standard input, never on the command line where other
    // users' process lists could read it.
    const QStringList args{"store",    "--label", QStringLiteral("Kesk %1").arg(name), "service", "Kesk",
                           "variable", name};
    if (!RunTool(args, value.toUtf8(), nullptr, reason)) return false;
  }
  const QStringList before = Names();
  if (!before.contains(name)) {
    if (!KeepNames(before + QStringList{name})) {
      // Without its name in the list the key would not be found at the next start,
      // so it is taken out of the keyring again rather than kept half saved.
      QString ignored;
      RunTool({"clear", "service", "Kesk", "variable", name}, {}, nullptr, ignored);
      QSettings(NameFile().fileName(), QSettings::IniFormat).setValue(kNamesKey, before);
      reason = QStringLiteral("The key was not kept: the list of saved keys in %1 could not be written.")
                   .arg(NameFile().fileName());
      return false;
    }
  }
  Held().insert(name, value);
  return true;
}

bool Forget(const QString& name, QString& reason) {
  Load();
  if (!InMemory()) {
    if (!SystemAvailable(reason)) return false;
    bool foundNothing = false;
    if (!RunTool({"clear", "service", "Kesk", "variable", name}, {}, nullptr, reason, &foundNothing)) {
      // An item that is already gone from the keyring is forgotten all the same.
      if (!foundNothing) return false;
      reason.clear();
    }
  }
  Held().remove(name);
  QStringList names = Names();
  names.removeAll(name);
  KeepNames(names);
  return true;
}

void SetFinishWaitMs(int milliseconds) {
  finishWaitMs = milliseconds;
}

void SetNotice(std::function<void(const QString&)> sink) {
  notice = std::move(sink);
}

void ResetLoaded() {
  Reading& reading = Current();
  if (reading.clock) reading.clock->stop();
  LetGo(std::exchange(reading.tool, nullptr), true);
  reading.active = false;
  reading.queue.clear();
  reading.waiting.clear();
  Held().clear();
  Loaded() = false;
  LastRefusal() = Refusal();
}

}  // namespace KeyStore
