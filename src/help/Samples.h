#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One sample project of the shipped catalogue.
struct Sample {
  QString id;
  QString title;
  QString summary;
  QString mainFile;
  bool assembly = false;
  QString step;
  QString stepButton;
  QStringList stepArgs;
  QString answer;
  QString readyRecord;
  QString thumbnail;
  bool fixture = false;
};

namespace Samples {

// The catalogue's samples that are offered to people, in catalogue order.
QList<Sample> Shown();

}  // namespace Samples
