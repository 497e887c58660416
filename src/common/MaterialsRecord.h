#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// One material card in full, as `materials show` answers it.
struct MaterialCard {
  // The nine figure members, in the order of values and stated.
  static constexpr int kFigures = 9;
  static const std::array<const char*, kFigures> kJsonName;

  bool read = false;
  QString name;
  QString library;
  QString source;
  QString family;
  QString description;
  QString file;
  std::array<double, kFigures> values{};
  std::array<bool, kFigures> stated{};
  QStringList unshown;
};

// One figure of a card in the materials list.
struct MaterialFieldValue {
  QString key;
  QString label;
  QString flag;
  double value = 0;
  QString unit;
};

// One card of the materials list (`materials list`).
struct MaterialEntry {
  QString name;
  QString library;
  QStringList models;
  QString source;
  QString family;
  QString description;
  QString file;
  QString answers;
  QList<MaterialFieldValue> fields;
  QStringList unshown;
};

bool ReadMaterialCard(const QJsonObject& json, MaterialCard& card, QString& reason);
bool ReadMaterialEntries(const QJsonDocument& document, QList<MaterialEntry>& entries, QString& reason);

// The name a person reads for a material card wherever one is listed or chosen: an
// EN 10025-2 structural steel (S235JR, S275JR, S355JR), carded or offered to be
// ("std:S235JR"), as "Steel S235JR (EN 10025-2)"; any other card by its name with its
// first dash (unless it leads) a blank and its underscores slashes, "Steel S235".
QString MaterialCardShown(const QString& card);
