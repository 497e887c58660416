#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// One operation the tool row's handlers call by name: its arguments as texts, true when
// done, otherwise one reason in why.
using ToolRowService = std::function<bool(const QStringList& args, QString& why)>;
