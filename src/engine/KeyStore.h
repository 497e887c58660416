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
void AddTo(QProcessEnvironment& environment);
bool Save(const QString& name, const QString& value, QString& reason);
bool Forget(const QString& name, QString& reason);

// For tests: shortens the wait for secret-tool to finish (15 s by default); the
// sentence given when it runs out is unchanged.
void SetFinishWaitMs(int milliseconds);
// Where the one sentence goes that says engine runs go ahead without the saved keys
// while the keyring refuses or keeps silent: the window's message log. Without a sink
// it goes to the program's log.
void SetNotice(std::function<void(const QString&)> sink);
// For tests: shortens the wait after a refused or silent lookup before the keyring is
// asked again (60 s by default).
void SetRetryWaitMs(int milliseconds);
// For tests: drops the held values and the mark that the keyring was read, so the
// next call reads it again as a fresh process would; forgets an earlier refusal.
void ResetLoaded();

}  // namespace KeyStore
