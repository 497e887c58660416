#pragma once

// The local model sizes of the engine's tiers answer as a plain table, with the words
// the AI models page uses for one size: its fit, why it is refused, its gigabytes and
// its tab-separated line.

#include <QJsonObject>
#include <QList>
#include <QString>

struct AiTierRow {
  QString tier;
  QString name;
  QString model;
  bool standIn = true;  // a base model stands in until the trained one is published
  double sizeBytes = 0;
  double memoryBytes = 0;
  QString source;
  QString verdict;
  QString why;
  bool installed = false;
  QString scoreSays;
  bool chosen = false;
};

struct AiTierTable {
  QList<AiTierRow> rows;
  QString machine;  // "This computer: ..."
  bool ollamaAnswering = false;
};

AiTierTable AiTierTableFrom(const QJsonObject& answer);
// Units of 2^30 bytes with one decimal place: "16.0 GB".
QString AiTierGb(double bytes);
QString AiTierFitWords(const QString& verdict);
QString FitRefusal(const AiTierRow& row);
QString AiTierLine(const AiTierRow& row);

// The sentence behind a size that runs a stand-in base model.
extern const char* const kAiTierStandInWords;
// The note under the sizes' table: it names the sizes that run a stand-in base model, so
// that under a table whose last size is Kesk's own it is not read as about that size.
QString AiTierStandInNote(const QList<AiTierRow>& rows);
