#include "help/FirstRun.h"

#include <QSettings>
#include <QString>

namespace {

bool firstRunForced = false;

const QString kFirstRunOpenedKey = QStringLiteral("FirstRun/projectOpened");

}  // namespace

namespace FirstRun {

bool OpensHere() {
  if (firstRunForced) return true;
  QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kesk"), QStringLiteral("KeskLayout"));
  return OpensHereIn(settings);
}

bool OpensHereIn(QSettings& settings) {
  if (settings.value(kFirstRunOpenedKey, false).toBool()) return false;
  return !settings.contains(QStringLiteral("Workspaces/current"));
}

void Note() {
  if (firstRunForced) return;
  QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kesk"), QStringLiteral("KeskLayout"));
  NoteIn(settings);
}

void NoteIn(QSettings& settings) {
  if (settings.value(kFirstRunOpenedKey, false).toBool()) return;
  settings.setValue(kFirstRunOpenedKey, true);
  settings.sync();
}

void Force() { firstRunForced = true; }

bool Forced() { return firstRunForced; }

}  // namespace FirstRun
