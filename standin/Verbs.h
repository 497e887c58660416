#pragma once

#include <QStringList>

#include <functional>

// The stand-in's verbs. Each source file registers the verbs it answers with a
// static `Verbs::Registration`; main() picks the handler whose words match the
// longest leading run of the command line's arguments.
namespace Verbs {

// args: the whole command line after the program name, "--json" included when given.
// Returns the exit code of the run.
using Handler = std::function<int(const QStringList& args)>;

struct Registration {
  Registration(const QStringList& words, Handler handler);
};

// The handler for args, or an empty one when no verb matches.
Handler Find(const QStringList& args);

// True when "--json" was given as the last argument.
bool WantsJson(const QStringList& args);

// Writes one JSON document (compact) and a line feed on standard output.
void PrintJson(const class QJsonValue& value);

// Writes one sentence and a line feed on standard error.
void Say(const QString& sentence);

}  // namespace Verbs
