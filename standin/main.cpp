/*
 * Hands the arguments to the handler Verbs::Find picks and exits with its code, or 2 when none
 * matches, unless TestBehaviour::Before ends the run first.
 */
#include "TestBehaviour.h"
#include "Verbs.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = QCoreApplication::arguments();
  args.removeFirst();
  int exitCode = 0;
  if (TestBehaviour::Before(args, exitCode)) return exitCode;
  const Verbs::Handler handler = Verbs::Find(args);
  if (!handler) {
    Verbs::Say(QString("the stand-in engine does not know the verb %1").arg(args.join(' ')));
    return 2;
  }
  return handler(args);
}
