#include "common/LayoutStore.h"

#include <QSettings>

QSettings& LayoutStore() {
  static QSettings* store =
      new QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kesk"), QStringLiteral("KeskLayout"));
  return *store;
}
