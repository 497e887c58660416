#pragma once

#include "forms/KindFormPlace.h"
#include "forms/KindTable.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;

// The form of one kind of the catalogue: one row per field as the engine described
// it, read back into the spec node the engine builds. The form carries no field list
// of its own; a field the engine adds gets the row of its family.
class KindForm : public QWidget {
  Q_OBJECT

 public:
  // One row: its field, its controls (null where the family has none) and its reader.
  struct Row {
    KindField field;
    QWidget* widget = nullptr;  // what the form layout holds; shown and hidden through it
    QLineEdit* edit = nullptr;
    QComboBox* box = nullptr;
    QListWidget* list = nullptr;
    QComboBox* fromBox = nullptr;
    QComboBox* planeBox = nullptr;
    QLabel* writesNote = nullptr;
    QLabel* resolvedNote = nullptr;
    // True with the value to write (null or undefined: the field is left out), or false
    // with the one sentence why the row cannot be read. Empty: the row adds nothing.
    std::function<bool(QJsonValue& value, QString& why)> read;
  };

  KindForm(const QString& kind, const KindFormPlace& place, const QString& handPrefix, QWidget* parent = nullptr);
  ~KindForm() override;

  // The spec node; an empty object and the first refusing row's reason otherwise.
  QJsonObject Node(QString& why) const;
  // Sets a row ("name", or "name.part" for .more, .plane, .from) from text, the way a
  // person would; false with the one sentence why.
  bool Set(const QString& field, const QString& text, QString& why);
  // The first row of that exact field name, or null; valid as long as the form.
  const Row* RowOf(const QString& field) const;

  const QString& Kind() const { return kind; }
  const KindFormPlace& Place() const { return place; }

 signals:
  void Edited();

 private:
  void AddRow(const KindField& field);
  QLineEdit* LineEdit(Row& row, const QString& id, const QString& start, const QString& placeholder);
  void AddReferenceRow(Row& row, const QString& label, const QString& id);

  QString kind;
  KindFormPlace place;
  QString handPrefix;
  QFormLayout* form = nullptr;
  QList<Row> rows;
  QString unknownKind;  // the refusal of a kind the catalogue lacks; empty otherwise
};
