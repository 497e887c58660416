#pragma once

// The small task form of the Move command: what is moved, the type of move, the axis,
// the reference frame and the pivot, three typed values, the two picked points of a
// point-to-point move, "Create copy", a status line, and OK and Cancel. The form decides
// nothing about the move: the window's move command fills it and listens to it. Values
// are exchanged in millimetres (degrees in Rotate) and shown in the preferred unit.

#include "geometry/Mesh.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class FigureBox;
class QLabel;
class QPushButton;

class MoveForm : public QDialog {
  Q_OBJECT

 public:
  explicit MoveForm(QWidget* parent = nullptr);

  // "Free", "Along Axis", "By Distance", "To Position", "Point to Point", "Rotate".
  static QStringList ModeNames();
  int ModeNow() const;
  QString ModeName() const;
  // Chooses the type named exactly so; false with the reason for any other text.
  bool SetModeNamed(const QString& name, QString& why);
  int AxisNow() const;
  Vec3 Values() const;
  void ShowValues(const Vec3& v);
  void TypeValues(const Vec3& v);
  void ShowTarget(const QString& text);
  void ShowSays(const QString& text);
  QString Says() const;
  void ShowFrame(const QString& name);
  void ShowPivot(const QString& name);
  void ShowPoints(const QString& from, const QString& to);
  void AllowCopy(bool allowed, const QString& why);
  bool Copy() const;
  void SetCopy(bool on);
  void AllowOk(bool allowed, const QString& why);
  bool OkAllowed() const;
  // Shown length units in one millimetre, in the preferred unit system.
  static double PerMm();
  // Visibility, suffixes, decimals, read-only state and tips for the chosen type.
  void Arrange();

 signals:
  void Edited();
  void ModeChanged();
  void FrameWanted(QString name);
  void PivotWanted(QString name);
  void PointsCleared();

 private:
  QLabel* target = nullptr;
  QComboBox* mode = nullptr;
  QLabel* axisLabel = nullptr;
  QComboBox* axis = nullptr;
  QLabel* valueLabels[3] = {};
  FigureBox* values[3] = {};
  QLabel* points = nullptr;
  QPushButton* pickAgain = nullptr;
  QComboBox* frame = nullptr;
  QComboBox* pivot = nullptr;
  QCheckBox* copy = nullptr;
  QLabel* says = nullptr;
  QDialogButtonBox* buttons = nullptr;
  // Raised while the form writes values into the boxes itself.
  bool writing = false;
};
