#pragma once

// The New Joint dialog: one joint between two parts of the project, written as an
// assembly spec (<name>.asm.json) in the project folder. The joint rules themselves
// live in records/JointRules; the dialog keeps its rows in step with the chosen kind,
// previews the spec, and lists the flat faces of each side's part through the engine.

#include "records/JointRules.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <array>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QJsonValue;
class QLabel;
class QLineEdit;
class QPushButton;
struct EngineReply;

// The default name a part file is placed as: its base name made into a name.
QString NameOf(const QString& path);

// Which way a face's outward normal points: "+z", "-x", three numbers, or "no normal".
QString Facing(const QJsonValue& axis);

class JointForm : public QDialog {
  Q_OBJECT
 public:
  JointForm(QWidget* parent, const QString& folder, const QList<QString>& parts, const QString& first,
            const QString& second);

  bool ChooseKind(const QString& kind);
  bool ChooseFace(int which, const QString& face);
  JointWanted Wanted() const;
  QString WhyItCannotBeWritten() const;
  void Refresh();
  void Write();
  void ListFaces(int which);

  QString folder;
  QString written;
  std::array<QString, 2> listedFor;

  QLineEdit* name = nullptr;
  QComboBox* firstPart = nullptr;
  QLineEdit* firstName = nullptr;
  QComboBox* secondPart = nullptr;
  QLineEdit* secondName = nullptr;
  QComboBox* heldStill = nullptr;
  QComboBox* kind = nullptr;
  QLabel* leavesFree = nullptr;
  QDoubleSpinBox* at[3] = {};
  QDoubleSpinBox* firstAnchor[3] = {};
  QDoubleSpinBox* secondAnchor[3] = {};
  QLabel* anchorsUnused = nullptr;
  QComboBox* firstFace = nullptr;
  QLabel* firstFacesListed = nullptr;
  QComboBox* secondFace = nullptr;
  QLabel* secondFacesListed = nullptr;
  QLabel* facesUnused = nullptr;
  QDoubleSpinBox* distance = nullptr;
  QDoubleSpinBox* angle = nullptr;
  QDoubleSpinBox* pitch = nullptr;
  QDoubleSpinBox* firstRadius = nullptr;
  QDoubleSpinBox* secondRadius = nullptr;
  QCheckBox* overlap = nullptr;
  QDoubleSpinBox* overlapAllowed = nullptr;
  QLabel* preview = nullptr;
  QLabel* trouble = nullptr;
  QDialogButtonBox* buttons = nullptr;
  QPushButton* assemble = nullptr;

 private:
  void FollowName(QComboBox* part, QLineEdit* placedAs);
  void TakeFaces(int which, int number, const QString& partText, const QString& step, const EngineReply& reply);
  void ShowTrouble(const QString& text);

  // Each side numbers its asks; only the answer to its latest ask is taken.
  std::array<int, 2> asked{};
};
