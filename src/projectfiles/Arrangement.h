#pragma once

// A project's layers and selection sets: plain values with their name rules, checked
// on every change, written to and read from the project file's "arrangement" member.
// It holds names only and knows nothing of the viewport or the undo history.

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

struct Layer {
  QString name;  // "0" for the layer that always exists
  bool visible = true;
  bool locked = false;
  QColor colour;
  QStringList parts;  // in the order they were put on the layer
};

struct SelectionSet {
  QString name;
  QStringList members;  // "part:%1", "face:%1" or "node:%1", kept as handed in
};

class Arrangement {
 public:
  static constexpr int kLongestName = 48;
  static QColor DefaultColour() { return QColor(138, 143, 152); }
  // Why the name cannot name a thing of this kind ("layer", "selection set"); empty
  // when it can.
  static QString WhyNotAName(const QString& name, const QString& kind);

  Arrangement();

  void Clear();
  // True when nothing would need saving: layer "0" alone, shown, open, empty and
  // current, and no set; its name and colour are not looked at.
  bool IsEmpty() const;
  const Layer* FindLayer(const QString& name) const;
  Layer* Find(const QString& name);
  const SelectionSet* FindSet(const QString& name) const;
  QString LayerOf(const QString& part) const;

  bool AddLayer(const QString& name, const QColor& colour, QString& reason);
  bool RenameLayer(const QString& name, const QString& newName, QString& reason);
  bool RemoveLayer(const QString& name, QString& reason);
  bool SetVisible(const QString& name, bool visible, QString& reason);
  bool SetLocked(const QString& name, bool locked, QString& reason);
  bool SetColour(const QString& name, const QColor& colour, const QString& colourText, QString& reason);
  bool SetCurrent(const QString& name, QString& reason);
  bool Assign(const QStringList& parts, const QString& name, QString& reason);
  bool AddSet(const QString& name, const QStringList& members, QString& reason);
  bool RemoveSet(const QString& name, QString& reason);

  QJsonObject ToJson() const;
  // Replaces the arrangement with the one in the object. Layers and sets without a
  // name are skipped and the rest is kept, with one warning sentence in the reason
  // naming how many were left out; anything else unreadable takes its default.
  bool FromJson(const QJsonObject& object, QString& reason);
  QStringList Said() const;

  QList<Layer> layers;
  QList<SelectionSet> sets;
  QString current;
};
