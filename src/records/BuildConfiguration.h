#pragma once

// Which configuration of a part spec one build run built, as the build and standard
// part records state it in their "configuration" member, and the three cells the
// record sheets show for it. A missing or malformed member is a spec that declares no
// configurations; nothing here refuses a record.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

struct PartBuildParameter {
  QString name;
  double value = 0;
};

struct PartBuildConfiguration {
  bool declared = false;  // "configuration" is an object (an empty one counts)
  bool named = false;     // its "name" is a string (an empty one counts)
  QString name;
  QList<PartBuildParameter> parameters;  // the numeric members of "parameters", in key order
  QStringList notBuilt;                  // the string items of "notBuilt"
};

// Reads the "configuration" member of holder into configuration, overwriting every
// field of it.
void ReadBuildConfiguration(const QJsonObject& holder, PartBuildConfiguration& configuration);

QString PartConfigurationNameText(const PartBuildConfiguration& configuration);
QString PartConfigurationParametersText(const PartBuildConfiguration& configuration);
QString PartConfigurationNotBuiltText(const PartBuildConfiguration& configuration);
