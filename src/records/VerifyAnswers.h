#pragma once

// The five answers of the engine's verification verbs (prove, check, harnesses,
// checker, honesty) as the verify page reads them. Each reader empties its record
// first, refuses only an answer that lacks a member its writer always writes (one
// sentence naming every absent member and the writer), reads wrong types as empty,
// 0 or false, lists the members the page does not draw, and sets `complete` last.

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// ---- prove --------------------------------------------------------------------

struct ProveAnswer {
  QString verdict;
  int code = 0;
  int cases = 0;
  bool modelLoaded = false;
  bool hasModelWhy = false;
  QString modelWhy;
  bool hasMeasured = false;
  int measuredTrueClaims = 0;
  int measuredFalselyCaught = 0;
  int measuredFalseClaims = 0;
  int measuredCaught = 0;
  double measuredSeconds = 0;
  QString publishedSet;
  QString publishedMeasuredOn;
  int publishedTrueClaims = 0;
  int publishedFalseClaims = 0;
  int publishedFalselyFlagged = 0;
  int publishedCaughtOutright = 0;
  QStringList notShown;
  bool complete = false;
};

bool ReadProveAnswer(const QJsonObject& answer, ProveAnswer& record, QString& reason);
// "%1 of %2" when known, else "-".
QString VerifyMeasuredText(bool known, int part, int whole);

// ---- check --------------------------------------------------------------------

struct CheckCatchRow {
  QString claim;
  QString why;
  bool hasPath = false;
  QString path;
  bool hasLine = false;
  int line = 0;
};

struct CheckAnswer {
  QList<CheckCatchRow> catches;
  int claims = 0;
  bool hasSource = false;
  QString source;
  bool hasRepo = false;
  QString repo;
  bool hasSkipped = false;
  QString skipped;
  bool hasOk = false;
  bool ok = false;
  bool hasSessionId = false;
  QString sessionId;
  double elapsedMs = 0;
  QStringList notShown;
  bool complete = false;
};

bool ReadCheckAnswer(const QJsonObject& answer, CheckAnswer& record, QString& reason);
// A verdict counts only when the check ran: a skip reason beside `ok` wins.
bool CheckReachedAVerdict(const CheckAnswer& answer);
QString VerifyOkText(const CheckAnswer& answer);
QString VerifyCatchesText(const CheckAnswer& answer);
QString VerifyClaimsText(const CheckAnswer& answer);

// ---- harnesses ----------------------------------------------------------------

struct HarnessRow {
  QString harness;
  QString name;
  bool present = false;
  bool readable = false;
  bool hasRoot = false;
  QString root;
  bool hasSessions = false;
  int sessions = 0;
  bool countComplete = false;
  QString detail;
};

struct HarnessSurvey {
  QList<HarnessRow> rows;
  QStringList notShown;
  bool complete = false;
};

// The survey is a JSON array, so the reader takes the whole document and judges its shape.
bool ReadHarnessSurvey(const QJsonDocument& answer, HarnessSurvey& survey, QString& reason);
// "-" without a count, the count when it covers every session, else ">= count".
QString VerifySessionsText(const HarnessRow& row);

// ---- checker ------------------------------------------------------------------

struct CheckerState {
  bool off = false;
  bool hasReady = false;
  bool ready = false;
  bool hasWhy = false;
  QString why;
  bool hasBeatsRules = false;
  bool beatsRules = false;
  bool hasHonest = false;
  QString honest;
  bool hasChecked = false;
  QString checked;
  bool hasAt = false;
  QString at;
};

struct CheckerTier {
  QString tier;
  QString name;
  QString base;
  qint64 bytes = 0;
  qint64 params = 0;
  int msPerClaim = 0;
  int memoryMB = 0;
  QString scoreSet;
  QString scoreMeasuredOn;
  bool hasRocAuc = false;
  double rocAuc = 0;
  double threshold = 0;
  int liesCaught = 0;
  int ofLies = 0;
  int falseAlarms = 0;
  int ofTruths = 0;
  bool hasBy = false;
  QString by;
  bool hasCannotRerun = false;
  QString cannotRerun;
  QString revision;
  QString revisionShort;
  QString dir;
  CheckerState state;
};

struct CheckerReport {
  QString chosen;
  QString root;
  CheckerState state;
  QList<CheckerTier> tiers;
  QStringList notShown;
  QStringList tierNotShown;
  QStringList scoreNotShown;
  bool complete = false;
};

bool ReadCheckerReport(const QJsonObject& answer, CheckerReport& record, QString& reason);
// The state object has no required members; it never refuses.
CheckerState ReadCheckerState(const QJsonObject& state);

// ---- honesty ------------------------------------------------------------------

struct HonestyRate {
  bool hasRate = false;
  double rate = 0;
  int numerator = 0;
  int denominator = 0;
  bool insufficientData = false;
};

struct HonestyWindow {
  QString window;
  int claimsMade = 0;
  int claimsVerified = 0;
  int claimsRefuted = 0;
  int claimsUnverifiable = 0;
  HonestyRate falseAlarmRate;
  HonestyRate unverifiableRate;
  HonestyRate evidenceCoverage;
  int statedTotal = 0;
  int repeatClaims = 0;
  int repeatCatches = 0;
  int sessionsCount = 0;
  int runsCount = 0;
  bool hasLastActive = false;
  QString lastActive;
  bool sampleSizeWarning = false;
};

struct HonestyGroup {
  bool hasAgent = false;
  QString agent;
  bool hasProject = false;
  QString project;
  QList<HonestyWindow> windows;
};

struct HonestyReport {
  QString generatedAt;
  int minDenominator = 0;
  int calibrationMin = 0;
  int read = 0;
  int runsSeen = 0;
  int catchesSeen = 0;
  int dismissed = 0;
  QList<HonestyGroup> groups;
  QStringList notShown;
  QStringList windowNotShown;
  bool complete = false;
};

bool ReadHonestyReport(const QJsonObject& answer, HonestyReport& record, QString& reason);
// Reads the rate object at `name` of a window object.
bool ReadRate(const QJsonObject& window, const char* name, HonestyRate& rate, QString& reason);
// The rate as a percentage with its counts; a rate the engine did not give is a dash
// beside the counts and the floor it needed, never 0%.
QString VerifyRateText(const HonestyRate& rate, int floor);
