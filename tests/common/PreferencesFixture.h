#pragma once

// Each test function gets a preferences store of its own, on a fresh file in a private
// folder: a test class derives from this beside QObject, opens it in init() and closes
// it in cleanup().

#include "common/Preferences.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

class PreferencesFixture {
 protected:
  std::unique_ptr<QTemporaryDir> dir;
  std::unique_ptr<Preferences> prefs;

  QString File() const { return dir->filePath(QStringLiteral("preferences.ini")); }

  // False when the private folder could not be made.
  bool OpenFreshStore() {
    dir = std::make_unique<QTemporaryDir>();
    if (!dir->isValid()) return false;
    prefs = Preferences::OpenSeparate(File());
    return true;
  }

  void CloseStore() {
    prefs.reset();
    dir.reset();
  }
};
