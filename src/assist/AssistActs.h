#pragma once

// One step an assistant's answer proposes: its number, its words, and the part
// session requests that carry it out, in order.

#include <QJsonArray>
#include <QString>

struct AskAction {
  int n = 0;
  QString step;
  QJsonArray ops;
  QString tool;
  bool refused = false;
  bool ok = false;
};
