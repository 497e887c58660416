#pragma once

// A surface as the user types it (a filling, a fill across a gap, or a loft through
// sections of curves), the pure functions around it, and the New Surface dialog that
// gathers one. The dialog writes no file: the main window writes SurfaceSpecJson of the
// gathered surface and runs the engine's surface verb on it.

#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

struct SurfaceCurveWanted {
  QString kind;
  QList<QList<double>> points;
  int section = 0;
};

struct SurfaceWanted {
  QString name;
  QString make;
  QString blend;
  bool solid = false;
  bool ruled = false;
  QList<SurfaceCurveWanted> curves;
};

QStringList SurfaceMakes();
QString SurfaceMakeLabel(const QString& make);
// Empty when the spec can be written; its name becomes a file name, so it must pass
// the one file-name rule.
QString WhySurfaceCannotBeWritten(const SurfaceWanted& wanted);
QJsonObject SurfaceSpecJson(const SurfaceWanted& wanted);
QString SurfaceCurveSaid(const SurfaceCurveWanted& curve, bool loft);
bool ParseSurfacePoints(const QString& text, QList<QList<double>>& points, QString& reason);

class SurfaceForm : public QDialog {
  Q_OBJECT

 public:
  explicit SurfaceForm(QWidget* parent);
  ~SurfaceForm() override;

  SurfaceWanted wanted;

  void Refresh();
  void AddCurve();
  void NextSection();
  void RemoveCurve();

 private:
  int section_ = 0;
  QLineEdit* name_ = nullptr;
  QComboBox* make_ = nullptr;
  QComboBox* blend_ = nullptr;
  QCheckBox* solid_ = nullptr;
  QCheckBox* ruled_ = nullptr;
  QComboBox* curveKind_ = nullptr;
  QLineEdit* points_ = nullptr;
  QPushButton* nextSection_ = nullptr;
  QLabel* curveTrouble_ = nullptr;
  QListWidget* curves_ = nullptr;
  QLabel* spec_ = nullptr;
  QLabel* trouble_ = nullptr;
  QPushButton* surface_ = nullptr;
};
