/*
 * Turns the JSON answers for prove, check, the harness list, the checker and honesty into plain
 * records, and words some of their figures for display. The bool readers follow one course: reset
 * the output, test an object for its required members, copy them, gather the names that are not
 * drawn, then set complete. When a member is missing they return false with one sentence in
 * reason, and complete stays false. A member whose value may be null gets a has flag beside it,
 * which the text functions consult so that an unknown figure is not printed as a number.
 */
#include "records/VerifyAnswers.h"

#include "common/RecordFields.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {

using RecordFields::Keys;

// The names of `must` that the object lacks, in the order of `must`; a member whose
// value is null counts as present.
QStringList VerifyAbsent(const QJsonObject& object, const QStringList& must) {
  // An empty object lacks every name. Since toObject() gives an empty object for a value of
  // another type, a member that is a string where an object belongs is reported as missing all its
  // required names, without a separate type test.
  QStringList absent;
  for (const QString& name : must)
    if (!object.contains(name)) absent << name;
  return absent;
}

// "<what> is missing a, b, which every <what without its article> <writer> writes
// carries", joined in one pass so that a % inside a name stays as it is.
QString Missing(const QStringList& missing, const QString& what, const QString& writer) {
  // One leading article is dropped so the noun can follow "every". With what "the prove answer",
  // writer "proveJson()" and missing code and cases, the sentence is "the prove answer is missing
  // code, cases, which every prove answer proveJson() writes carries". The articles end in a
  // blank, so "an honesty" is not mistaken for one starting with "a ".
  QString bare = what;
  for (const QString& article : {QStringLiteral("the "), QStringLiteral("a "), QStringLiteral("an ")}) {
    if (bare.startsWith(article)) {
      bare = bare.mid(article.size());
      break;
    }
  }
  return what + QStringLiteral(" is missing ") + missing.join(QStringLiteral(", ")) + QStringLiteral(", which every ") +
         bare + QLatin1Char(' ') + writer + QStringLiteral(" writes carries");
}

// Names go to the record's notShown list so that members the window does not draw are still
// mentioned. One level is looked at per call: the object's own members, not those nested inside
// them.
QStringList NotIn(const QJsonObject& object, const Keys& drawn) {
  return RecordFields::Extra(object, drawn);
}

// Lets a list of required names serve as the set of drawn names too. The list form is kept for
// VerifyAbsent, whose message follows its order.
Keys VerifyKeysOf(const QStringList& names) {
  return Keys(names.begin(), names.end());
}

// A JSON number truncated toward zero into 64 bits; numbers beyond the range are held
// at its ends rather than refused, and anything else is 0.
qint64 VerifyWhole64(const QJsonObject& object, const char* name) {
  const QJsonValue value = object.value(QLatin1String(name));
  if (!value.isDouble()) return 0;
  const double d = std::trunc(value.toDouble());
  // Infinity and NaN give 0 here, before the range tests, so only finite numbers are held at the
  // ends.
  if (!std::isfinite(d)) return 0;
  // The literal has no exact double and rounds up to 2^63, one past the largest qint64. The test
  // therefore has to be >=, because casting 2^63 itself would be undefined. The next double below
  // is 2^63 - 1024, which fits.
  if (d >= 9223372036854775807.0) return std::numeric_limits<qint64>::max();
  // -2^63 is exact as a double and is itself the smallest qint64, so equality returns the same
  // value the cast would.
  if (d <= -9223372036854775808.0) return std::numeric_limits<qint64>::min();
  return static_cast<qint64>(d);
}

}  // namespace

// ---- prove --------------------------------------------------------------------

bool ReadProveAnswer(const QJsonObject& answer, ProveAnswer& record, QString& reason) {
  // Clears what an earlier read left in the caller's record, complete included. A failure inside
  // measured comes after the verdict, counts and model are copied, so a false return can leave
  // those filled; complete tells whether the record may be used.
  record = ProveAnswer();
  static const QStringList mustTop{"verdict", "code", "cases", "model", "measured", "published"};
  static const QStringList mustPublished{"set",         "measuredOn",     "trueClaims",
                                         "falseClaims", "falselyFlagged", "caughtOutright"};
  // Must follow mustTop, from which it is built. Both are made once, on the first call, and shared
  // by later ones.
  static const Keys drawn = VerifyKeysOf(mustTop);

  QStringList absent = VerifyAbsent(answer, mustTop);
  if (!absent.isEmpty()) {
    reason = Missing(absent, QStringLiteral("the prove answer"), QStringLiteral("proveJson()"));
    return false;
  }
  // published is required to be there by mustTop, but its type is not tested until now: null or a
  // non-object becomes an empty object and fails with all six names listed.
  const QJsonObject published = answer.value(QLatin1String("published")).toObject();
  absent = VerifyAbsent(published, mustPublished);
  if (!absent.isEmpty()) {
    reason = Missing(absent, QStringLiteral("the published figure"), QStringLiteral("GOLDEN_SET"));
    return false;
  }

  record.verdict = RecordFields::Text(answer, "verdict");
  record.code = RecordFields::Int(answer, "code");
  record.cases = RecordFields::Int(answer, "cases");
  const QJsonObject model = answer.value(QLatin1String("model")).toObject();
  record.modelLoaded = RecordFields::Bool(model, "loaded");
  record.hasModelWhy = RecordFields::MaybeText(model, "why", record.modelWhy);

  const QJsonValue measuredValue = answer.value(QLatin1String("measured"));
  // The key measured must exist, yet its value may be null, which means no measurement was made.
  // Then hasMeasured stays false and the measured counts keep their defaults. An object, by
  // contrast, must be whole, or the entire answer is refused.
  if (measuredValue.isObject()) {
    const QJsonObject measured = measuredValue.toObject();
    if (!VerifyAbsent(measured, {"trueClaims", "falseClaims", "seconds"}).isEmpty()) {
      reason = QStringLiteral(
          "the prove answer carries a measured object without trueClaims, falseClaims or seconds, which every "
          "measurement proveJson() writes carries");
      return false;
    }
    const QJsonObject trueClaims = measured.value(QLatin1String("trueClaims")).toObject();
    const QJsonObject falseClaims = measured.value(QLatin1String("falseClaims")).toObject();
    // Each count must bring its own total, since VerifyMeasuredText prints a part together with
    // its whole. A trueClaims or falseClaims that is not an object fails here as well.
    if (!VerifyAbsent(trueClaims, {"total", "falselyCaught"}).isEmpty() ||
        !VerifyAbsent(falseClaims, {"total", "caught"}).isEmpty()) {
      reason = QStringLiteral(
          "a measured claim count in the prove answer carries no total, falselyCaught or caught, and every count "
          "proveJson() writes carries its own denominator");
      return false;
    }
    record.hasMeasured = true;
    record.measuredTrueClaims = RecordFields::Int(trueClaims, "total");
    record.measuredFalselyCaught = RecordFields::Int(trueClaims, "falselyCaught");
    record.measuredFalseClaims = RecordFields::Int(falseClaims, "total");
    record.measuredCaught = RecordFields::Int(falseClaims, "caught");
    record.measuredSeconds = RecordFields::Num(measured, "seconds");
  }

  record.publishedSet = RecordFields::Text(published, "set");
  record.publishedMeasuredOn = RecordFields::Text(published, "measuredOn");
  record.publishedTrueClaims = RecordFields::Int(published, "trueClaims");
  record.publishedFalseClaims = RecordFields::Int(published, "falseClaims");
  record.publishedFalselyFlagged = RecordFields::Int(published, "falselyFlagged");
  record.publishedCaughtOutright = RecordFields::Int(published, "caughtOutright");

  // Compares top-level names only; additional members inside model, measured or published are not
  // listed.
  record.notShown = NotIn(answer, drawn);
  // Set last, after every check that can return false.
  record.complete = true;
  return true;
}

// A part is shown with its denominator, as in "3 of 40". The flag known keeps an absent
// measurement from appearing as "0 of 0". Both numbers go into one arg() call, which fills the two
// places in a single pass.
QString VerifyMeasuredText(bool known, int part, int whole) {
  if (!known) return RecordFields::kNone;
  return QStringLiteral("%1 of %2").arg(QString::number(part), QString::number(whole));
}

// ---- check --------------------------------------------------------------------

bool ReadCheckAnswer(const QJsonObject& answer, CheckAnswer& record, QString& reason) {
  record = CheckAnswer();
  // ok, repo and sessionId are left out because an answer may lack them. skipped has to be present
  // even when null: its null is what says the check ran.
  static const QStringList must{"catches", "claims", "source", "skipped", "elapsedMs"};
  static const Keys drawnSkipped{"catches", "claims", "source", "repo", "skipped", "sessionId", "elapsedMs"};
  // The verdict is drawn only when nothing says the check was skipped; beside a skip
  // reason it is named among the members not shown.
  Keys drawn = drawnSkipped;

  const QStringList absent = VerifyAbsent(answer, must);
  if (!absent.isEmpty()) {
    reason = Missing(absent, QStringLiteral("the check answer"), QStringLiteral("runCheck"));
    return false;
  }
  // Filled apart from the caller's record and copied over at the end, so a false return leaves
  // record in its default state with no half-read verdict.
  CheckAnswer read;
  read.hasSkipped = RecordFields::MaybeText(answer, "skipped", read.skipped);
  read.hasOk = RecordFields::MaybeBool(answer, "ok", read.ok);
  // Needs both flags from the two lines above. An answer with neither a verdict nor a skip reason
  // says nothing that could be shown, so it is refused. One with both is accepted, and the skip
  // reason then takes precedence in the text functions.
  if (!read.hasOk && !read.hasSkipped) {
    reason = QStringLiteral(
        "the check answer carries neither a verdict nor a reason there was none: skipped is null and ok is missing, "
        "and runCheck writes one or the other on every answer");
    return false;
  }
  for (const QJsonValue& item : answer.value(QLatin1String("catches")).toArray()) {
    const QJsonObject object = item.toObject();
    CheckCatchRow row;
    row.claim = RecordFields::Text(object, "claim");
    row.why = RecordFields::Text(object, "why");
    // path and line are optional for a catch: a missing one clears its flag and does not refuse
    // the answer.
    row.hasPath = RecordFields::MaybeText(object, "path", row.path);
    row.hasLine = RecordFields::MaybeInt(object, "line", row.line);
    read.catches << row;
  }
  read.claims = RecordFields::Int(answer, "claims");
  read.hasSource = RecordFields::MaybeText(answer, "source", read.source);
  read.hasRepo = RecordFields::MaybeText(answer, "repo", read.repo);
  read.hasSessionId = RecordFields::MaybeText(answer, "sessionId", read.sessionId);
  read.elapsedMs = RecordFields::Num(answer, "elapsedMs");
  // Has to come before NotIn. With no skip reason ok counts as drawn; with one, an ok in the
  // answer ends up in notShown.
  if (!read.hasSkipped) drawn.insert(QStringLiteral("ok"));
  read.notShown = NotIn(answer, drawn);
  read.complete = true;
  record = read;
  return true;
}

// A skip reason outweighs an ok that stands beside it, so a skipped check counts as no verdict,
// whether ok is true or false.
bool CheckReachedAVerdict(const CheckAnswer& answer) {
  return answer.complete && !answer.hasSkipped && answer.hasOk;
}

QString VerifyOkText(const CheckAnswer& answer) {
  if (!CheckReachedAVerdict(answer)) return RecordFields::kNone;
  return answer.ok ? QStringLiteral("true") : QStringLiteral("false");
}

// A skipped check compared nothing, and printing 0 would look like a check that found no catches.
// complete is not consulted, so an answer that failed to read gives "0": call this after
// ReadCheckAnswer has returned true.
QString VerifyCatchesText(const CheckAnswer& answer) {
  return answer.hasSkipped ? RecordFields::kNone : QString::number(answer.catches.size());
}

QString VerifyClaimsText(const CheckAnswer& answer) {
  return answer.hasSkipped ? RecordFields::kNone : QString::number(answer.claims);
}

// ---- harnesses ----------------------------------------------------------------

bool ReadHarnessSurvey(const QJsonDocument& answer, HarnessSurvey& survey, QString& reason) {
  survey = HarnessSurvey();
  static const QStringList must{"harness", "name", "present", "readable", "sessions", "countComplete", "detail"};
  // Differs from the required list by root alone, which a row may leave out: it is drawn when
  // present and is not an error when absent.
  static const Keys drawn{"harness", "name", "present", "readable", "root", "sessions", "countComplete", "detail"};

  // This answer is a bare array, which is why the reader takes a QJsonDocument where the others
  // take an object. An empty array is a valid survey with no rows.
  if (!answer.isArray()) {
    reason = QStringLiteral("the harness list answered with something that is not an array of harnesses");
    return false;
  }
  const QJsonArray items = answer.array();
  for (qsizetype i = 0; i < items.size(); ++i) {
    const QJsonObject object = items.at(i).toObject();
    const QStringList absent = VerifyAbsent(object, must);
    if (!absent.isEmpty()) {
      // Rows are counted from 1 in the message, so a fault in items.at(0) is reported as row 1.
      // Rows read before it stay in survey.rows, with complete still false.
      reason = QStringLiteral("harness row %1 is missing %2, which every row surveyHarnesses writes carries")
                   .arg(QString::number(i + 1), absent.join(QStringLiteral(", ")));
      return false;
    }
    HarnessRow row;
    row.harness = RecordFields::Text(object, "harness");
    row.name = RecordFields::Text(object, "name");
    row.detail = RecordFields::Text(object, "detail");
    row.present = RecordFields::Bool(object, "present");
    row.readable = RecordFields::Bool(object, "readable");
    row.countComplete = RecordFields::Bool(object, "countComplete");
    row.hasRoot = RecordFields::MaybeText(object, "root", row.root);
    // sessions must be present but may be null. hasSessions then stays false, which keeps an
    // unknown count apart from a count of 0.
    row.hasSessions = RecordFields::MaybeInt(object, "sessions", row.sessions);
    survey.rows << row;
    RecordFields::ExtraAlso(survey.notShown, object, drawn);
  }
  survey.complete = true;
  return true;
}

QString VerifySessionsText(const HarnessRow& row) {
  if (!row.hasSessions) return RecordFields::kNone;
  if (row.countComplete) return QString::number(row.sessions);
  return QStringLiteral(">= %1").arg(QString::number(row.sessions));
}

// ---- checker ------------------------------------------------------------------

CheckerState ReadCheckerState(const QJsonObject& state) {
  // Cannot fail: no member is required, and each one apart from off records in a flag whether it
  // was given. ReadCheckerReport uses it both for the answer's own state and for the state of each
  // tier.
  CheckerState read;
  read.off = RecordFields::Bool(state, "off");
  read.hasReady = RecordFields::MaybeBool(state, "ready", read.ready);
  read.hasBeatsRules = RecordFields::MaybeBool(state, "beatsRules", read.beatsRules);
  read.hasWhy = RecordFields::MaybeText(state, "why", read.why);
  read.hasHonest = RecordFields::MaybeText(state, "honest", read.honest);
  read.hasChecked = RecordFields::MaybeText(state, "checked", read.checked);
  read.hasAt = RecordFields::MaybeText(state, "at", read.at);
  return read;
}

bool ReadCheckerReport(const QJsonObject& answer, CheckerReport& record, QString& reason) {
  record = CheckerReport();
  static const QStringList mustTop{"chosen", "root", "state", "tiers"};
  // Presence is required of all these names, but a null value passes. That is how rocAuc, by and
  // cannotRerun in the score list can be unknown while their keys are still demanded.
  static const QStringList mustTier{"tier",     "name",  "base",     "bytes",         "params", "msPerClaim",
                                    "memoryMB", "score", "revision", "revisionShort", "dir",    "state"};
  static const QStringList mustScore{"set",    "measuredOn",  "rocAuc",   "threshold", "liesCaught",
                                     "ofLies", "falseAlarms", "ofTruths", "by",        "cannotRerun"};
  static const Keys drawn = VerifyKeysOf(mustTop);
  static const Keys tierDrawn = VerifyKeysOf(mustTier);
  static const Keys scoreDrawn = VerifyKeysOf(mustScore);

  QStringList absent = VerifyAbsent(answer, mustTop);
  if (!absent.isEmpty()) {
    reason = Missing(absent, QStringLiteral("the checker answer"), QStringLiteral("checkerData()"));
    return false;
  }
  record.chosen = RecordFields::Text(answer, "chosen");
  record.root = RecordFields::Text(answer, "root");
  record.state = ReadCheckerState(answer.value(QLatin1String("state")).toObject());

  // One faulty tier or score refuses the whole report. The tiers read before it remain in
  // record.tiers, so complete must be checked before they are used.
  for (const QJsonValue& item : answer.value(QLatin1String("tiers")).toArray()) {
    const QJsonObject object = item.toObject();
    absent = VerifyAbsent(object, mustTier);
    if (!absent.isEmpty()) {
      reason = Missing(absent, QStringLiteral("a checker tier"), QStringLiteral("CHECKER_TIER_INFO"));
      return false;
    }
    // The score is tested before any of the tier is copied, so a tier enters the list only
    // together with a score that has all its members.
    const QJsonObject score = object.value(QLatin1String("score")).toObject();
    absent = VerifyAbsent(score, mustScore);
    if (!absent.isEmpty()) {
      reason = Missing(absent, QStringLiteral("a checker tier's score"), QStringLiteral("TierScore"));
      return false;
    }
    CheckerTier tier;
    tier.tier = RecordFields::Text(object, "tier");
    tier.name = RecordFields::Text(object, "name");
    tier.base = RecordFields::Text(object, "base");
    // Read into 64 bits because these sizes can pass what an int holds: 3000000000 bytes is
    // already above 2147483647.
    tier.bytes = VerifyWhole64(object, "bytes");
    tier.params = VerifyWhole64(object, "params");
    tier.msPerClaim = RecordFields::Int(object, "msPerClaim");
    tier.memoryMB = RecordFields::Int(object, "memoryMB");
    tier.revision = RecordFields::Text(object, "revision");
    tier.revisionShort = RecordFields::Text(object, "revisionShort");
    tier.dir = RecordFields::Text(object, "dir");
    tier.state = ReadCheckerState(object.value(QLatin1String("state")).toObject());

    tier.scoreSet = RecordFields::Text(score, "set");
    tier.scoreMeasuredOn = RecordFields::Text(score, "measuredOn");
    tier.hasRocAuc = RecordFields::MaybeNumber(score, "rocAuc", tier.rocAuc);
    tier.threshold = RecordFields::Num(score, "threshold");
    tier.liesCaught = RecordFields::Int(score, "liesCaught");
    tier.ofLies = RecordFields::Int(score, "ofLies");
    tier.falseAlarms = RecordFields::Int(score, "falseAlarms");
    tier.ofTruths = RecordFields::Int(score, "ofTruths");
    tier.hasBy = RecordFields::MaybeText(score, "by", tier.by);
    tier.hasCannotRerun = RecordFields::MaybeText(score, "cannotRerun", tier.cannotRerun);

    record.tiers << tier;
    // Both lists gather names over all tiers. Tier and score are kept apart because each is
    // compared with its own set of drawn names.
    RecordFields::ExtraAlso(record.tierNotShown, object, tierDrawn);
    RecordFields::ExtraAlso(record.scoreNotShown, score, scoreDrawn);
  }
  record.notShown = NotIn(answer, drawn);
  record.complete = true;
  return true;
}

// ---- honesty ------------------------------------------------------------------

bool ReadRate(const QJsonObject& window, const char* name, HonestyRate& rate, QString& reason) {
  // The rate itself may be null when there is too little data; its key and both counts must still
  // be there, since VerifyRateText prints the counts even without a rate.
  static const QStringList must{"rate", "numerator", "denominator", "insufficient_data"};
  const QJsonValue value = window.value(QLatin1String(name));
  if (!value.isObject()) {
    reason = QStringLiteral("the honesty window carries no %1 object, which every window rate() writes carries")
                 .arg(QString::fromLatin1(name));
    return false;
  }
  const QJsonObject object = value.toObject();
  const QStringList absent = VerifyAbsent(object, must);
  if (!absent.isEmpty()) {
    reason = QStringLiteral("%1 is missing %2, which every RateWithDenominator carries")
                 .arg(QString::fromLatin1(name), absent.join(QStringLiteral(", ")));
    return false;
  }
  // Reset after the checks have passed, so a failed read leaves the caller's rate as it was.
  rate = HonestyRate();
  rate.hasRate = RecordFields::MaybeNumber(object, "rate", rate.rate);
  rate.numerator = RecordFields::Int(object, "numerator");
  rate.denominator = RecordFields::Int(object, "denominator");
  rate.insufficientData = RecordFields::Bool(object, "insufficient_data");
  return true;
}

bool ReadHonestyReport(const QJsonObject& answer, HonestyReport& record, QString& reason) {
  record = HonestyReport();
  static const QStringList mustTop{"generated_at", "min_denominator", "calibration_min", "read",
                                   "runs_seen",    "catches_seen",    "dismissed",       "groups"};
  // Fixes the order of group.windows: 7d at index 0, then 30d, 90d and all, whatever the order in
  // the JSON. A window under another name is not read.
  static const QStringList windowNames{"7d", "30d", "90d", "all"};
  static const QStringList mustWindow{"window",
                                      "claims_made",
                                      "claims_verified",
                                      "claims_refuted",
                                      "claims_unverifiable",
                                      "false_alarm_rate",
                                      "unverifiable_rate",
                                      "evidence_coverage",
                                      "confidence_calibration",
                                      "recidivism",
                                      "sessions_count",
                                      "runs_count",
                                      "last_active",
                                      "sample_size_warning"};
  static const Keys drawn = VerifyKeysOf(mustTop);
  static const Keys windowDrawn = VerifyKeysOf(mustWindow);

  const QStringList absentTop = VerifyAbsent(answer, mustTop);
  if (!absentTop.isEmpty()) {
    reason = Missing(absentTop, QStringLiteral("the honesty report"), QStringLiteral("honestyReport()"));
    return false;
  }
  record.generatedAt = RecordFields::Text(answer, "generated_at");
  record.minDenominator = RecordFields::Int(answer, "min_denominator");
  record.calibrationMin = RecordFields::Int(answer, "calibration_min");
  record.read = RecordFields::Int(answer, "read");
  record.runsSeen = RecordFields::Int(answer, "runs_seen");
  record.catchesSeen = RecordFields::Int(answer, "catches_seen");
  record.dismissed = RecordFields::Int(answer, "dismissed");

  for (const QJsonValue& item : answer.value(QLatin1String("groups")).toArray()) {
    const QJsonObject object = item.toObject();
    // agent and project may be null, which clears their flags below, but their keys must exist. An
    // empty groups array passes and gives a report without groups.
    if (!VerifyAbsent(object, {"agent", "project", "windows"}).isEmpty()) {
      reason = QStringLiteral("an honesty group is missing agent, project or windows, which every group carries");
      return false;
    }
    HonestyGroup group;
    group.hasAgent = RecordFields::MaybeText(object, "agent", group.agent);
    group.hasProject = RecordFields::MaybeText(object, "project", group.project);
    const QJsonObject windows = object.value(QLatin1String("windows")).toObject();
    for (const QString& windowName : windowNames) {
      // Tested apart from the members so that an absent window gets its own sentence; otherwise
      // toObject() would give an empty object and the message would list all fourteen members.
      if (!windows.contains(windowName)) {
        reason = QStringLiteral("an honesty group carries no %1 window, and honesty writes all four of %2")
                     .arg(windowName, windowNames.join(QStringLiteral(", ")));
        return false;
      }
      const QJsonObject at = windows.value(windowName).toObject();
      const QStringList absent = VerifyAbsent(at, mustWindow);
      if (!absent.isEmpty()) {
        reason = QStringLiteral("the %1 window is missing %2, which every HonestyWindow carries")
                     .arg(windowName, absent.join(QStringLiteral(", ")));
        return false;
      }
      HonestyWindow window;
      window.window = RecordFields::Text(at, "window");
      window.claimsMade = RecordFields::Int(at, "claims_made");
      window.claimsVerified = RecordFields::Int(at, "claims_verified");
      window.claimsRefuted = RecordFields::Int(at, "claims_refuted");
      window.claimsUnverifiable = RecordFields::Int(at, "claims_unverifiable");
      // Evaluation stops at the first rate that fails, so reason keeps the sentence about that
      // one. mustWindow has shown that the three keys exist; ReadRate also demands that each is an
      // object with its four members.
      if (!ReadRate(at, "false_alarm_rate", window.falseAlarmRate, reason) ||
          !ReadRate(at, "unverifiable_rate", window.unverifiableRate, reason) ||
          !ReadRate(at, "evidence_coverage", window.evidenceCoverage, reason))
        return false;
      window.statedTotal = RecordFields::Int(at.value(QLatin1String("confidence_calibration")).toObject(), "stated_total");
      const QJsonObject recidivism = at.value(QLatin1String("recidivism")).toObject();
      window.repeatClaims = RecordFields::Int(recidivism, "repeat_claims");
      window.repeatCatches = RecordFields::Int(recidivism, "repeat_catches");
      window.sessionsCount = RecordFields::Int(at, "sessions_count");
      window.runsCount = RecordFields::Int(at, "runs_count");
      window.hasLastActive = RecordFields::MaybeText(at, "last_active", window.lastActive);
      window.sampleSizeWarning = RecordFields::Bool(at, "sample_size_warning");
      // Windows are appended to the local group, which joins the record only after all four have
      // been read, so record.groups holds no group with fewer.
      group.windows << window;
      RecordFields::ExtraAlso(record.windowNotShown, at, windowDrawn);
    }
    record.groups << group;
  }
  record.notShown = NotIn(answer, drawn);
  record.complete = true;
  return true;
}

// floor is printed but not compared with the denominator; whether the data suffice is decided by
// hasRate and insufficientData. A rate of 0.125 from 3 of 24 gives "12.5%   3 of 24", and with
// insufficientData and a floor of 30 ", at least 30 needed" follows.
QString VerifyRateText(const HonestyRate& rate, int floor) {
  const QString counts = QStringLiteral("%1 of %2").arg(QString::number(rate.numerator), QString::number(rate.denominator));
  // With no rate the counts still appear, behind a dash: 2 of 5 with a floor of 20 reads "-   2 of
  // 5, at least 20 needed".
  if (!rate.hasRate)
    return QStringLiteral("-   %1, at least %2 needed").arg(counts, QString::number(floor));
  const double percent = 100.0 * rate.rate;
  QString printed;
  if (!std::isfinite(percent)) {
    printed = RecordFields::kNone;
  } else {
    // One decimal below 100000000 percent and none from there on, which keeps huge values shorter.
    // A rate of -0.0004 is -0.04 percent, prints as "-0.0" and loses its sign below; -0.1 is not
    // zero and keeps it.
    printed = QString::number(percent, 'f', std::fabs(percent) < 100000000.0 ? 1 : 0);
    // A tiny negative rate rounds to "-0.0"; no sign belongs on a zero.
    if (printed.startsWith(QLatin1Char('-')) && printed.mid(1).toDouble() == 0.0) printed = printed.mid(1);
  }
  // The percent sign after the first place is followed by a blank, not a digit, so arg() leaves it
  // in the text as a literal sign.
  const QString line = QStringLiteral("%1%   %2").arg(printed, counts);
  if (!rate.insufficientData) return line;
  return QStringLiteral("%1, at least %2 needed").arg(line, QString::number(floor));
}
