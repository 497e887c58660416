#pragma once

// The engine's review of a folder of records, as the window reads it: which records the
// verb walked, the lines (thresholds) it was given, which rule fired on which record and
// field, and optionally a model's words about those findings. The review page and the
// assist page read it with ReadReviewRecord; the number texts are the pages' own.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

struct ReviewThreshold {
  QString key;
  double value = 0;
};

struct ReviewRead {
  QString file;
  QString kind;
  QString sha256;
};

struct ReviewFinding {
  QString kind;
  QString record;
  QString field;
  bool hasFigure = false;
  double figure = 0;
  QString unit;
  bool hasThreshold = false;
  double threshold = 0;
  QString says;
};

struct ReviewRecord {
  QString name;
  QString recordedAt;
  QString from;
  QList<ReviewThreshold> thresholds;
  QList<ReviewRead> read;
  QList<ReviewFinding> findings;
  bool asked = false;
  QString answer;
  QString route;
  int caught = 0;
  bool unchecked = false;
  // Member names no page draws, without path prefixes (the page adds them). The findings
  // and read lists hold each name once in order of first appearance; the others are sorted.
  QStringList notShown;
  QStringList findingsNotShown;
  QStringList readNotShown;
  QStringList askedNotShown;
  QStringList thresholdsNotNumbers;
  bool ok = false;
};

// Refuses only an answer without one of the members every review answer carries, and
// then names every one missing; members of the wrong type read as empty.
bool ReadReviewRecord(const QJsonObject& object, ReviewRecord& record, QString& reason);

// A figure or limit as the pages print it: the fewest decimals that give the value
// back, nine digits at most, exponent form for tiny values, "-" when not finite.
QString ReviewNumberText(double value);
// "N/A" when the finding has no figure (no threshold), else the number and its unit.
QString ReviewFigureText(const ReviewFinding& finding);
QString ReviewLimitText(const ReviewFinding& finding);
// Why a finding's record cannot be opened on a reading page here; empty when it can.
QString ReviewCannotOpen(const QString& kind, const QList<QString>& kinds);
