// The verbs the Settings window can run that the stand-in does no work for: each answers
// readably that nothing was done, with each operand it was given on a line of its own,
// exits 0 and writes no file, so that Run shows what the engine was asked.

#include "Verbs.h"

#include <QRegularExpression>

namespace {

const QList<QStringList>& SettingsShownVerbs() {
  static const QList<QStringList> verbs{
      {"cad", "measure"},    {"cad", "compare"}, {"cad", "edit"},  {"cad", "route"},
      {"film"},         {"stack"},             {"sweep"},          {"video", "probe"}, {"video", "still"},
      {"video", "cut"}, {"speech", "voices"},  {"speech", "transcribe"}, {"speech", "speak"}};
  return verbs;
}

int SettingsShowAsked(const QStringList& words, const QStringList& args) {
  Verbs::Print(QString("stand-in %1: nothing done; the stand-in engine only shows what it was asked").arg(words.join(' ')));
  for (const QString& operand : Verbs::Operands(args, int(words.size()))) Verbs::Print(operand);
  return 0;
}

struct SettingsShownRegistrations {
  SettingsShownRegistrations() {
    for (const QStringList& words : SettingsShownVerbs())
      const Verbs::Registration registered(words, [words](const QStringList& args) {
        return SettingsShowAsked(words, args);
      });
  }
};

const SettingsShownRegistrations settingsShown;

}  // namespace

// A question about a line of a file ("ask src/app/main:37 --since ..."), as the Line
// question page sends it, is shown the same way; every other ask goes on as before.
bool SettingsAskAboutLine(const QStringList& operands) {
  if (operands.isEmpty() || operands.first().startsWith('-') || operands.contains("--model")) return false;
  static const QRegularExpression fileLine(QStringLiteral("^[^:]+:[0-9]+$"));
  if (!fileLine.match(operands.first()).hasMatch()) return false;
  SettingsShowAsked({"ask"}, QStringList{"ask"} + operands);
  return true;
}
