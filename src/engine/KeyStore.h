#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

// API keys of model providers, kept under the names of the environment variables
// through which the engine reads them: in the Secret Service through secret-tool,
// or in memory for the life of the process (KESK_KEYSTORE=memory).
namespace KeyStore {

QString StoreName();
bool NameIsValid(const QString& name);
QString ValueRefusal(const QString& value);
QStringList Names();
bool Has(const QString& name);
bool Available(QString& reason);
// Hands every held key to a child; reads the keyring first when it has not been read,
// and the caller waits for that.
void AddTo(QProcessEnvironment& environment);
// Whether AddTo would have to ask the keyring first: some listed key is not held, and
// the keyring has neither been read nor refused in this run of the window.
bool MustRead();
// Reads the keyring without holding up the event loop, then calls then, unless context
// is gone by then; at once when nothing is to be read. Runs that ask meanwhile wait for
// the same reading, which asks the keyring once.
void ReadThen(QObject* context, std::function<void()> then);
bool Save(const QString& name, const QString& value, QString& reason);
bool Forget(const QString& name, QString& reason);

// For tests: shortens the wait for secret-tool to finish (15 s by default); the
// sentence given when it runs out is unchanged.
void SetFinishWaitMs(int milliseconds);
// Where the one sentence goes that says engine runs go ahead without the saved keys
// since the keyring refused or kept silent: the window's message log. Without a sink
// it goes to the program's log.
void SetNotice(std::function<void(const QString&)> sink);
// For tests: drops the held values and the mark that the keyring was read, so the
// next call reads it again as a fresh process would; forgets an earlier refusal and
// drops a reading under way with the runs that wait for it.
void ResetLoaded();

}  // namespace KeyStore
