#pragma once

// The mesh edit panel of the Mesh dock: edits one STL (the document in front, or the
// one last chosen) with Blender through the engine's mesh verb. It composes the list
// of modifier steps, says at every moment whether an edit may start and why not,
// writes the spec beside the STL, runs the verb through the Blender door and keeps
// what the mesh page shows.

#include "engine/Engine.h"
#include "render/BlenderDoor.h"
#include "render/MeshSheet.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTimer;
class QVBoxLayout;

// An edit name: 1 to 32 ASCII letters, digits, "-" and "_", beginning with a letter or
// a digit; it becomes the names of the spec, the edited mesh and the record.
extern const QRegularExpression kEditName;
// A tool STL's path relative to the mesh's folder (it must not begin with ".." either),
// so that the mesh verb reads nothing outside that folder.
extern const QRegularExpression kRelPath;

// The edit name suggested for an STL's file name; it always matches kEditName.
QString SuggestedEditName(const QString& stlFileName);

// The one line that describes a step object ("decimate, ratio 0.5").
QString MeshStepLine(const QJsonObject& step);

// The tool position "x, y, z" read as three figures in millimetres, each a bare number or
// a length typed with its unit; false for anything else, with the reader's sentence in
// refused when a figure names a unit of another kind.
bool MeshToolAt(const QString& text, std::array<double, 3>& at, QString* refused = nullptr);

class MeshPanel : public QWidget {
  Q_OBJECT

 public:
  explicit MeshPanel(QWidget* parent);
  ~MeshPanel() override;

  bool Choose(const QString& path, QString& why);
  void FollowFront(const QString& path);
  bool CanEdit(QString& why, QString& brief) const;
  bool StartEdit(QString& why);
  void Settle(BlenderDoor::Outcome outcome, const QString& said);
  void Note();
  void CheckAgain();
  void Stop();
  bool Editing() const { return editing; }

  // Steps and their list.
  bool StepFromControls(QJsonObject& step, QString& why) const;
  bool AddStep(QString& why);
  bool RemoveLast(QString& why);
  void ShowOpRows();

  // The panel's face to the model's hand.
  bool SetControl(const QString& name, const QString& value, QString& why);
  bool FocusControl(const QString& name, QString& why);
  QString WhatItSays() const;

  MeshShown shown;
  QJsonArray steps;
  QString toolPath;
  Engine::Running runHandle;
  BlenderDoor::Outcome lastOutcome = BlenderDoor::Idle;
  QString lastSaid;
  QStringList progressLines;
  QStringList lastArguments;
  QElapsedTimer clock;
  QTimer* ticker = nullptr;
  // Milliseconds per second of "Give up after": the designed 1000; a test that must see
  // the window give up shortens it rather than outwait the box's 10 s at least.
  int giveUpMsPerSecond = 1000;

  QLabel* info = nullptr;
  QLabel* stlValue = nullptr;
  QLabel* toolValue = nullptr;
  QLabel* blenderValue = nullptr;
  QLabel* addNote = nullptr;
  QLabel* cannotNote = nullptr;
  BlenderDoor::Footer footer;
  QPushButton* chooseFileButton = nullptr;
  QPushButton* checkAgainButton = nullptr;
  QComboBox* opBox = nullptr;
  QDoubleSpinBox* ratioBox = nullptr;
  QDoubleSpinBox* voxelBox = nullptr;
  QDoubleSpinBox* factorBox = nullptr;
  QSpinBox* iterationsBox = nullptr;
  QSpinBox* levelsBox = nullptr;
  QComboBox* kindBox = nullptr;
  QComboBox* booleanBox = nullptr;
  QPushButton* chooseToolButton = nullptr;
  QLineEdit* toolAtBox = nullptr;
  QPushButton* addButton = nullptr;
  QPushButton* removeButton = nullptr;
  QListWidget* stepsList = nullptr;
  QLineEdit* nameBox = nullptr;
  QCheckBox* overwriteBox = nullptr;
  QSpinBox* giveUpBox = nullptr;
  QPushButton* goButton = nullptr;
  QPushButton* stopButton = nullptr;

 signals:
  void Changed();
  void Settled();

 private:
  void Build();
  void TakeRun(BlenderDoor::Outcome outcome, const QJsonObject& record, const QString& text,
               const QString& recordPath, int givenUpAfterS);
  QString WholeSecondsOnClock() const;

  bool built = false;
  bool editing = false;
};
