#include "engine/KeyStore.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace KeyStore {
namespace {

const char* const kNamesKey = "apiKeys/names";
constexpr int kStartWaitMs = 5000;
int finishWaitMs = 15000;
int retryWaitMs = 60000;
std::function<void(const QString&)> notice;

// A keyring that refused or kept silent is not asked again before retryWaitMs
// have passed, so that it does not hold up every engine run.
struct Refusal {
  bool refused = false;
  QElapsedTimer since;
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
  file.sync();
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

// A load whose lookups could not run (no tool, a locked keyring, no answer) is not
// marked done, so the next engine run asks again; a lookup that ran and found
// nothing counts as done. Names that are not valid names (an older or edited list)
// are never read, so they can never reach an engine child.
void Load() {
  if (Loaded()) return;
  if (InMemory()) {
    Loaded() = true;
    return;
  }
  Refusal& refusal = LastRefusal();
  if (refusal.refused && refusal.since.elapsed() < retryWaitMs) return;
  bool complete = true;
  for (const QString& name : Names()) {
    if (Held().contains(name) || !NameIsValid(name)) continue;
    if (SecretTool().isEmpty()) {
      complete = false;
      break;
    }
    QByteArray out;
    QString why;
    bool foundNothing = false;
    if (RunTool({"lookup", "service", "Kesk", "variable", name}, {}, &out, why, &foundNothing)) {
      const QString value = QString::fromUtf8(out).trimmed();
      if (!value.isEmpty()) Held().insert(name, value);
    } else if (!foundNothing) {
      // The keyring that refused or kept silent for this name does so for the others.
      complete = false;
      refusal.refused = true;
      refusal.since.start();
      refusal.why = why;
      break;
    }
  }
  Loaded() = complete;
  if (complete) refusal = Refusal();
}

// Tells the message log, once for as long as the keyring keeps refusing, that engine
// runs go ahead without the keys it holds.
void SayRunsGoWithout() {
  Refusal& refusal = LastRefusal();
  if (!refusal.refused || refusal.said) return;
  refusal.said = true;
  const QString sentence =
      QStringLiteral("Engine runs go ahead without the saved API keys for now: %1").arg(refusal.why);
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

void SetRetryWaitMs(int milliseconds) {
  retryWaitMs = milliseconds;
}

void SetNotice(std::function<void(const QString&)> sink) {
  notice = std::move(sink);
}

void ResetLoaded() {
  Held().clear();
  Loaded() = false;
  LastRefusal() = Refusal();
}

}  // namespace KeyStore
