#pragma once

// The convergence series a stress record names beside itself, as the stress record's
// opener reads it.

#include <QJsonObject>
#include <QString>

struct StudyConverge;

// The file the record names under convergence.record, read only as a regular file
// under the size cap inside the record's own folder: true when the series was read;
// false with reason empty when the record names no convergence, else with why nothing
// was read.
bool ReadConvergenceBeside(const QString& recordFile, const QJsonObject& record, StudyConverge& series,
                           QString& reason);
