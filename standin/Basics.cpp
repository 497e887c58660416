#include "Verbs.h"

#include <QJsonObject>

namespace {

const QString kName = "Kesk stand-in engine";

int Version(const QStringList& args) {
  if (Verbs::WantsJson(args))
    Verbs::PrintJson(QJsonObject{{"name", kName}, {"version", "0.1.0-standin"}, {"standin", true}});
  else
    Verbs::Say(kName + " 0.1.0");
  return 0;
}

const Verbs::Registration version({"version"}, Version);

}  // namespace
