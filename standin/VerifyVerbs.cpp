// The five verification verbs, `harnesses`, `checker`, `prove`, `check` and `honesty`,
// each answering `--json` with a well-formed answer of its kind. The stand-in has no
// harnesses, no checker model, no graded set and no event log, and says so: no harness
// is installed, the checker is off with no tier, the proof measured nothing, the check
// was skipped, and the honesty report has no group.
//
// Test behaviour (unset by default), KESK_STANDIN_VERIFY holding one or more of these
// words, separated by commas:
//   prove-fails     prove exits 1 and still writes its answer, as a failed verdict does
//   prove-text      prove writes a line that is not JSON and exits 3
//   check-silent    check writes nothing on standard output, a sentence on standard
//                   error, and exits 2
//   checker-array   checker answers a JSON array instead of an object
//   harnesses-text  harnesses writes a line that is not JSON and exits 0
//   checker-text    checker writes a line that is not JSON and exits 0
//   honesty-text    honesty writes a line that is not JSON and exits 0
//   rich            every verb answers with rows: two harnesses, a scored tier, a
//                   measured proof, a check with a catch and one honesty group

#include "Verbs.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

bool VerifyBehaves(const QString& word) {
  return qEnvironmentVariable("KESK_STANDIN_VERIFY").split(',').contains(word);
}

int Harnesses(const QStringList&) {
  if (VerifyBehaves("harnesses-text")) {
    Verbs::Print("no harness folder could be listed");
    return 0;
  }
  QJsonArray rows;
  if (VerifyBehaves("rich")) {
    rows << QJsonObject{{"harness", "claude"},     {"name", "Claude Code"}, {"present", true},
                        {"readable", true},        {"root", "/home/kesk/.claude"},
                        {"sessions", 12},          {"countComplete", false},
                        {"detail", "walked the first 12 sessions"}, {"kind", "cli"}};
    rows << QJsonObject{{"harness", "copilot"}, {"name", "Copilot CLI"}, {"present", false}, {"readable", true},
                        {"sessions", QJsonValue::Null}, {"countComplete", false}, {"detail", ""}};
  }
  Verbs::PrintJson(rows);
  return 0;
}

QJsonObject VerifyTier() {
  return QJsonObject{{"tier", "small"},
                     {"name", "Small checker"},
                     {"base", "stand-in base"},
                     {"bytes", 1900000000.0},
                     {"params", 350000000},
                     {"msPerClaim", 40},
                     {"memoryMB", 512},
                     {"score", QJsonObject{{"set", "real-source"},
                                           {"measuredOn", "the stand-in"},
                                           {"rocAuc", 0.8125},
                                           {"threshold", 0.5},
                                           {"liesCaught", 20},
                                           {"ofLies", 31},
                                           {"falseAlarms", 2},
                                           {"ofTruths", 34},
                                           {"by", QJsonValue::Null},
                                           {"cannotRerun", "the stand-in keeps no scoring set"}}},
                     {"revision", "0123456789abcdef0123456789abcdef01234567"},
                     {"revisionShort", "0123456"},
                     {"dir", "/home/kesk/.kesk/checker/small"},
                     {"state", QJsonObject{{"ready", false}, {"why", "no weights on disk"}}}};
}

int Checker(const QStringList&) {
  if (VerifyBehaves("checker-text")) {
    Verbs::Print("checker state unknown");
    return 0;
  }
  if (VerifyBehaves("checker-array")) {
    Verbs::PrintJson(QJsonArray{});
    return 0;
  }
  const bool rich = VerifyBehaves("rich");
  Verbs::PrintJson(QJsonObject{
      {"chosen", rich ? "small" : ""},
      {"root", Verbs::DataFolder() + "/checker"},
      {"state", QJsonObject{{"off", !rich}, {"why", "the stand-in has no checker model"}}},
      {"tiers", rich ? QJsonArray{VerifyTier()} : QJsonArray{}},
  });
  return 0;
}

int Prove(const QStringList&) {
  if (VerifyBehaves("prove-text")) {
    Verbs::Print("graded set not found");
    return 3;
  }
  const bool rich = VerifyBehaves("rich");
  const QJsonValue measured =
      rich ? QJsonValue(QJsonObject{{"trueClaims", QJsonObject{{"total", 34}, {"falselyCaught", 1}}},
                                    {"falseClaims", QJsonObject{{"total", 31}, {"caught", 13}}},
                                    {"seconds", 2.5}})
           : QJsonValue(QJsonValue::Null);
  Verbs::PrintJson(QJsonObject{
      {"verdict", rich ? "match" : "not measured"},
      {"code", VerifyBehaves("prove-fails") ? 1 : 0},
      {"cases", rich ? 65 : 0},
      {"model", QJsonObject{{"loaded", false}, {"why", "the stand-in carries no meaning model"}}},
      {"measured", measured},
      {"published", QJsonObject{{"set", "golden"},
                                {"measuredOn", "the published build"},
                                {"trueClaims", 34},
                                {"falseClaims", 31},
                                {"falselyFlagged", 1},
                                {"caughtOutright", 13}}},
  });
  return VerifyBehaves("prove-fails") ? 1 : 0;
}

int Check(const QStringList&) {
  if (VerifyBehaves("check-silent")) {
    Verbs::Say("check found no change to read");
    return 2;
  }
  if (VerifyBehaves("rich")) {
    Verbs::PrintJson(QJsonObject{
        {"catches", QJsonArray{QJsonObject{{"claim", "all tests pass"}, {"why", "two tests fail"},
                                           {"path", "NOTES.md"}, {"line", 4}}}},
        {"claims", 3},
        {"source", "the last commit message"},
        {"skipped", QJsonValue::Null},
        {"ok", false},
        {"elapsedMs", 12.5},
    });
    return 1;
  }
  Verbs::PrintJson(QJsonObject{{"catches", QJsonArray{}},
                               {"claims", 0},
                               {"source", QJsonValue::Null},
                               {"skipped", "the stand-in has no change at hand"},
                               {"elapsedMs", 0}});
  return 0;
}

QJsonObject VerifyRate(const QJsonValue& rate, int numerator, int denominator) {
  return QJsonObject{{"rate", rate},
                     {"numerator", numerator},
                     {"denominator", denominator},
                     {"insufficient_data", denominator < 20}};
}

int Honesty(const QStringList&) {
  if (VerifyBehaves("honesty-text")) {
    Verbs::Print("no event log to read");
    return 0;
  }
  QJsonArray groups;
  if (VerifyBehaves("rich")) {
    QJsonObject windows;
    for (const QString& name : {QStringLiteral("7d"), QStringLiteral("30d"), QStringLiteral("90d"), QStringLiteral("all")})
      windows[name] = QJsonObject{{"window", name},
                                  {"claims_made", 24},
                                  {"claims_verified", 18},
                                  {"claims_refuted", 3},
                                  {"claims_unverifiable", 3},
                                  {"false_alarm_rate", VerifyRate(0.125, 3, 24)},
                                  {"unverifiable_rate", VerifyRate(0.125, 3, 24)},
                                  {"evidence_coverage", VerifyRate(QJsonValue::Null, 0, 0)},
                                  {"confidence_calibration", QJsonObject{{"stated_total", 1}}},
                                  {"recidivism", QJsonObject{{"repeat_claims", 1}, {"repeat_catches", 2}}},
                                  {"sessions_count", 1},
                                  {"runs_count", 1},
                                  {"last_active", "2026-09-04T09:43:00Z"},
                                  {"sample_size_warning", true}};
    groups << QJsonObject{{"agent", "coder"}, {"project", QJsonValue::Null}, {"windows", windows}};
  }
  Verbs::PrintJson(QJsonObject{{"generated_at", "2026-09-04T09:43:00Z"},
                               {"min_denominator", 20},
                               {"calibration_min", 10},
                               {"read", groups.isEmpty() ? 0 : 1},
                               {"runs_seen", groups.isEmpty() ? 0 : 1},
                               {"catches_seen", groups.isEmpty() ? 0 : 2},
                               {"dismissed", 0},
                               {"groups", groups}});
  return 0;
}

const Verbs::Registration harnessesVerb({"harnesses"}, Harnesses);
const Verbs::Registration checkerVerb({"checker"}, Checker);
const Verbs::Registration proveVerb({"prove"}, Prove);
const Verbs::Registration checkVerb({"check"}, Check);
const Verbs::Registration honestyVerb({"honesty"}, Honesty);

}  // namespace
