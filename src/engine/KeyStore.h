#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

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

}  // namespace KeyStore
