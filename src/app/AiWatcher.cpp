/*
 * Reads the privacy choice afresh on each change and hands it to the engine; connecting alone
 * sends nothing.
 */
#include "app/AiWatcher.h"

#include "common/Preferences.h"
#include "engine/Engine.h"

#include <QObject>

void WatchAiPrivacy(QObject* context) {
  QObject::connect(Preferences::The(), &Preferences::Changed, context, [context](const QString& group) {
    if (group == QLatin1String("ai")) Engine::HoldPrivacy(context, Preferences::The()->AiPrivacy(QString()));
  });
}
