#pragma once

// Helpers of the sheet tests: environment switches of the stand-in for one test.

#include <QByteArray>
#include <QMap>

namespace SheetsTestKit {

// Sets environment variables and puts the old values back when it goes.
class Env {
 public:
  Env() = default;
  Env(const Env&) = delete;
  Env& operator=(const Env&) = delete;
  ~Env() {
    for (auto it = old.constBegin(); it != old.constEnd(); ++it) {
      if (it.value().isNull())
        qunsetenv(it.key().constData());
      else
        qputenv(it.key().constData(), it.value());
    }
  }
  void Set(const char* name, const QByteArray& value) {
    Remember(name);
    qputenv(name, value);
  }
  void Unset(const char* name) {
    Remember(name);
    qunsetenv(name);
  }

 private:
  void Remember(const char* name) {
    if (!old.contains(name)) old.insert(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
  }
  QMap<QByteArray, QByteArray> old;
};

}  // namespace SheetsTestKit
