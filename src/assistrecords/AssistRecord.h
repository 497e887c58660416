#pragma once

// The records the Model and Cost column shows besides the route: the project's money
// budget as the engine's budget verb reports it, the newest routing-cost record the
// engine keeps beside itself, and each model's measured track record for a task class.
// The readers never refuse: a member missing or of another JSON type reads as zero,
// false or empty; whether a record holds anything is told by its known flag.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The money budget of one project, in US dollars.
struct AssistBudget {
  bool known = false;  // the answer had at least one member
  QString project;
  double spent = 0;
  bool hasCap = false;  // the cap read is above 0
  double cap = 0;
  double remaining = 0;
  bool overCap = false;
};

// The newest routing-cost measurement; everything but the file name and the date comes
// from "ratios"."atNonFreeListPrice".
struct AssistCostRecord {
  bool known = false;
  QString fileName;  // without its folder; only when known
  bool hasRatio = false;
  double ratio = 0;
  double recordedUsdAtPaidRate = 0;
  double wouldHaveCostAtFrontierForSameCloudTokensUsd = 0;
  QString measuredAt;  // the date part of the top-level "measuredAt"
  QString note;
  QString scope;
};

// One model's measured results for one task class.
struct AssistStatRow {
  QString provider;
  QString model;
  QString task;
  int calls = 0;
  double good = 0;
  double caught = 0;
  double reliability = 0;
  double lo = 0;  // the interval shown as "95% lo-hi"
  double hi = 0;
  bool hasEwma = false;
  double ewmaMs = 0;
  bool hasAge = false;
  int ageDays = 0;
  bool hasRefusals = false;  // the row names refusals at all, 0 and null included
  int refusals = 0;
  QString lastRefusal;
  bool demoted = false;

  // "skipped" when demoted, "refused" when it names refusals, else "-".
  QString State() const;
  // The measurements in one line, parts joined by two spaces.
  QString Reason() const;
};

AssistBudget ReadBudget(const QJsonObject& answer);
AssistCostRecord ReadCostRecord(const QJsonObject& record, const QString& fileName);
QList<AssistStatRow> ReadStatRows(const QJsonArray& answer);

// The last by name of the "routing-cost-*.json" files in tools/measure/records, three
// folders above the folder that holds the Kesk command line; empty when there is none.
QString NewestCostRecordPath();
// The same for the command line at enginePath.
QString NewestCostRecordPath(const QString& enginePath);

// The task classes: "cheap", "fast", "smart", "private", "uncensored", "code".
const QStringList& AssistTaskClasses();
