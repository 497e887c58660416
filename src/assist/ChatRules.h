#pragma once

// Rules of the assistant chat about local model sizes: the sizes of the engine's tiers
// answer as the chat reads them, and the one size to suggest setting up.

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace ChatRules {

struct TierRow {
  QString tier;
  QString name;
  QString model;
  QString status;
  bool installed = false;
  QString verdict;  // the "verdict" of the row's "fit"
  double sizeBytes = 0;
};

QList<TierRow> ReadTiers(const QJsonObject& answer);
// The first row that fits among the ready ones, else among the others; none when no
// row's verdict starts with "fits".
std::optional<TierRow> SizeToSetUp(const QList<TierRow>& rows);

}  // namespace ChatRules
