#pragma once

// A draft layout as the user types it (named shapes, dimensions asked of them and text
// notes), the pure functions around it, and the New Draft Layout dialog that gathers
// one. The dialog writes no file: the main window writes DraftLayoutJson of the
// gathered layout and runs the engine's draft verb on it.

#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <array>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QWidget;

struct DraftShapeWanted {
  QString name;
  QString kind;
  std::array<double, 2> atMm{0, 0};
  double widthMm = 0;
  double heightMm = 0;
  double radiusMm = 0;
  int sides = 6;
  std::array<double, 2> fromMm{0, 0};
  std::array<double, 2> throughMm{0, 0};
  std::array<double, 2> toMm{0, 0};
  QList<QPointF> pointsMm;
  bool closed = false;
};

struct DraftDimensionWanted {
  QString of;
  QString kind;
  int edge = 1;
  bool placed = false;
  std::array<double, 2> atMm{0, 0};
};

struct DraftNoteWanted {
  QString text;
  std::array<double, 2> atMm{0, 0};
};

struct DraftLayoutWanted {
  QString name;
  QString plane = QStringLiteral("xy");
  QList<DraftShapeWanted> shapes;
  QList<DraftDimensionWanted> dimensions;
  QList<DraftNoteWanted> notes;
};

QStringList DraftShapeKinds();
QString DraftKindLabel(const QString& kind);
QStringList DraftMembersOf(const QString& kind);
QString WhyDraftMemberUnused(const QString& kind, const QString& member);
QString DraftShapeSaid(const DraftShapeWanted& shape);
QString DraftDimensionSaid(const DraftDimensionWanted& dimension);
QJsonObject DraftShapeJson(const DraftShapeWanted& shape);
QJsonObject DraftLayoutJson(const DraftLayoutWanted& layout);
// Empty when the layout can be written; its name becomes a file name, so it must pass
// the one file-name rule.
QString WhyDraftCannotBeWritten(const DraftLayoutWanted& layout);
bool ParseDraftPoints(const QString& text, QList<QPointF>& points, QString& why);

class DraftLayoutForm : public QDialog {
  Q_OBJECT

 public:
  explicit DraftLayoutForm(QWidget* parent);
  ~DraftLayoutForm() override;

  DraftLayoutWanted wanted;

  void FollowKind();
  void Refresh();
  void AddShape();
  void RemoveShape();
  void AddDimension();
  void RemoveDimension();
  void AddNote();
  void RemoveNote();

 private:
  QLineEdit* name_ = nullptr;
  QComboBox* plane_ = nullptr;
  QComboBox* kind_ = nullptr;
  QLineEdit* shapeName_ = nullptr;
  QDoubleSpinBox* atX_ = nullptr;
  QDoubleSpinBox* atY_ = nullptr;
  QDoubleSpinBox* width_ = nullptr;
  QDoubleSpinBox* height_ = nullptr;
  QDoubleSpinBox* radius_ = nullptr;
  QSpinBox* sides_ = nullptr;
  QDoubleSpinBox* fromX_ = nullptr;
  QDoubleSpinBox* fromY_ = nullptr;
  QDoubleSpinBox* throughX_ = nullptr;
  QDoubleSpinBox* throughY_ = nullptr;
  QDoubleSpinBox* toX_ = nullptr;
  QDoubleSpinBox* toY_ = nullptr;
  QLineEdit* points_ = nullptr;
  QCheckBox* closed_ = nullptr;
  QLabel* shapeTrouble_ = nullptr;
  QComboBox* dimensionOf_ = nullptr;
  QComboBox* dimensionKind_ = nullptr;
  QSpinBox* dimensionEdge_ = nullptr;
  QCheckBox* dimensionPlaced_ = nullptr;
  QDoubleSpinBox* dimensionAtX_ = nullptr;
  QDoubleSpinBox* dimensionAtY_ = nullptr;
  QLineEdit* noteText_ = nullptr;
  QDoubleSpinBox* noteAtX_ = nullptr;
  QDoubleSpinBox* noteAtY_ = nullptr;
  QListWidget* shapes_ = nullptr;
  QListWidget* dimensions_ = nullptr;
  QListWidget* notes_ = nullptr;
  QWidget* picture_ = nullptr;
  QLabel* spec_ = nullptr;
  QLabel* trouble_ = nullptr;
  QPushButton* draft_ = nullptr;
};
