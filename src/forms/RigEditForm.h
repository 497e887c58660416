#pragma once

// What a new rig made from a rig spec should differ in (base welded or free, a lift of
// the base, per joint a drive and a travel limit, a new name), the engine arguments of
// the rig edit verb that writes it, and the Edit Rig dialog that gathers it. The dialog
// runs nothing: the main window runs RigEditArgs in the rig file's folder.

#include <QDialog>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

class FigureBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

struct RigJointEdit {
  bool drive = false;
  double hold = 0;
  double target = 0;
  bool limit = false;
  double low = 0;
  double high = 0;
};

struct RigEditWanted {
  QString rig;
  bool baseFixedAsRead = true;
  bool baseFixed = true;
  double lift = 0;
  QString name;
  QStringList jointNames;
  QStringList jointKinds;
  QMap<QString, RigJointEdit> jointEdits;
};

bool ReadRigJoints(const QJsonObject& spec, QStringList& jointNames, QStringList& jointKinds, bool& baseFixed,
                   QString& name, QString& reason);
QString RigHoldUnit(const QString& kind);
QString RigTravelUnit(const QString& kind);
// The arguments of the rig edit verb; empty when the rig file's name cannot be handed
// to the engine as one operand (RigEditTrouble says why).
QStringList RigEditArgs(const RigEditWanted& wanted);
// Why the edit cannot be handed to the engine as gathered (the rig file's name, the
// new rig's name), or empty.
QString RigEditTrouble(const RigEditWanted& wanted);

class RigEditForm : public QDialog {
  Q_OBJECT

 public:
  RigEditForm(QWidget* parent, const QString& rig, const QJsonObject& spec);
  ~RigEditForm() override;

  RigEditWanted wanted;

  bool RunAfter() const;
  void LoadJoint();
  void StoreJoint();
  void Refresh();

 private:
  QString current_;
  bool loading_ = false;
  QString refused_;
  // The last figure a box refused, said until the person types again.
  QString figureRefused_;
  QLineEdit* name_ = nullptr;
  QComboBox* base_ = nullptr;
  FigureBox* lift_ = nullptr;
  QComboBox* joint_ = nullptr;
  QCheckBox* drive_ = nullptr;
  FigureBox* hold_ = nullptr;
  FigureBox* target_ = nullptr;
  QCheckBox* limit_ = nullptr;
  FigureBox* low_ = nullptr;
  FigureBox* high_ = nullptr;
  QCheckBox* runAfter_ = nullptr;
  QLabel* command_ = nullptr;
  QLabel* trouble_ = nullptr;
  QPushButton* edit_ = nullptr;
};
