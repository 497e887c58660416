#pragma once

// Helpers of the sheet tests: environment switches of the stand-in for one test.

#include <QByteArray>
#include <QLabel>
#include <QList>
#include <QWidget>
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

// The cells of the row with that object name, in order; none when there is no such row.
inline QList<QLabel*> CellsOf(QWidget& page, const QString& objectName) {
  QWidget* row = page.findChild<QWidget*>(objectName);
  return row ? row->findChildren<QLabel*>(Qt::FindDirectChildrenOnly) : QList<QLabel*>{};
}

// The value cell (the second) of the row with that object name; null when none.
inline QLabel* ValueOf(QWidget& page, const QString& objectName) {
  const QList<QLabel*> cells = CellsOf(page, objectName);
  return cells.size() < 2 ? nullptr : cells[1];
}

}  // namespace SheetsTestKit
