#pragma once

#include "partfacts/KindFormPlace.h"
#include "forms/KindTable.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QWidget>

#include <QPair>

#include <array>
#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;

// One entry of a face row: what it shows, what it writes into the spec (a role,
// "node:<path>:<role>" or a face token) and how the engine finds that face.
struct FaceChoice {
  QString text;
  QString value;
  QString explanation;
};

// A field that names one face: exactly "face", or a name ending in "Face".
bool IsFaceField(const QString& name);

// The entries of a face row: the picked face, the roles and the faces the nodes of
// the shape made (both only withRoles), then the flat faces.
QList<FaceChoice> FaceChoices(const QJsonObject& shape, const QString& path, const QStringList& roles,
                              const QList<PartSubshape>& subshapes, const QString& pickedFace, bool withRoles);

// The spec nodes under node with their paths, depth first; stops at a node without a kind.
void Walk(const QJsonObject& node, const QString& path, QList<QPair<QString, QJsonObject>>& out);

// "Face3, Plane 1200 mm2".
QString FaceRowText(const PartSubshape& face);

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

  // Faces and picks.
  // The shape the form stands on: the part in hand for a feature, else the chosen
  // spec's solid; empty when there is none.
  QJsonObject ChildUnder() const;
  // Refills a face row's entries, keeping the entry shown when it is still offered.
  void FillFaces(const Row& row);
  // A point picked on a face: kept in the form's place, chosen in the face rows and
  // written into the point row.
  void TakePick(const QString& token, const std::array<double, 3>& pointMm);
  // The value a face row writes; empty without such a row.
  QString FaceValue(const QString& name) const;
  QStringList FaceTexts(const QString& name) const;

  // Hole rows.
  void NoteHoleStandard();
  void NoteHole();
  void AddEdgeDistances();
  QDoubleSpinBox* EdgeDistance(int which) const { return which == 1 ? edgeDistances[0] : edgeDistances[1]; }

 signals:
  void Edited();

 private:
  void AddRow(const KindField& field);
  QLineEdit* LineEdit(Row& row, const QString& id, const QString& start, const QString& placeholder);
  void AddPlaneRow(Row& row, const QString& id);
  void AddFaceRow(Row& row, const QString& label, const QString& id);
  void AddNamesRow(Row& row, const QString& id);
  void AddShapeRow(Row& row, const QString& label, const QString& id);
  void AddSketchRow(Row& row, const QString& label, const QString& id, const QString& start);
  void AddHoleChoices();
  void WireHoleRows();
  void AddDrillRows();
  void HoleTypeRule();
  void SetRowShown(const QString& field, bool shown);
  // A hole row that the chosen type hides, which the node then does not carry.
  bool HiddenByHoleType(const Row& row) const;
  // A picked or moved point as the point row takes it: millimetres, two decimals, no "-0".
  static QString PointText(const std::array<double, 3>& pointMm);

  QComboBox* standardBox = nullptr;
  QComboBox* typeBox = nullptr;
  QComboBox* extentBox = nullptr;
  QString kind;
  KindFormPlace place;
  QString handPrefix;
  QFormLayout* form = nullptr;
  QList<Row> rows;
  QLabel* drillNote = nullptr;
  QTableWidget* drillTable = nullptr;
  std::array<QDoubleSpinBox*, 2> edgeDistances{nullptr, nullptr};
  QString unknownKind;  // the refusal of a kind the catalogue lacks; empty otherwise
};
