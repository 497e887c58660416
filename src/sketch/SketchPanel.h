#pragma once

// The side panel of sketch mode. It shows what the open sketch is (heading, state
// line, degrees of freedom, the solver's words, the name, the constraints) and holds
// every sketch command as a control, but changes nothing itself: each command
// leaves as a signal and the main window does the work. The window hands it a
// snapshot (Showing) after every change; NoteState re-derives every read-out,
// enabled state and reason from that copy.
//
// Most command buttons live in a container that is never shown: the sketch tool
// row, the menus and the model's hand reach them through Control, so that this
// panel stays the one place that knows whether a command can run and why not.

#include "projectfiles/Sketch.h"
#include "projectfiles/SketchFile.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

// Each piece of a sketch with the name the panel gives it: its kind and its place among
// the pieces of that kind ("Line2", "Circle1"), in the sketch's own order.
QList<QPair<int, QString>> SketchPieceLabels(const SketchDoc& doc);

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class QTreeWidget;

// The words of an engine sentence before any JSON fragment it ends in, as one
// sentence a person can read.
QString PlainEngineSentence(const QString& sentence);

// A sketch name the three saved files may be named after: a letter, then letters,
// digits, dashes and underscores, 64 at most; false with the sentence that says so.
bool SketchSaveNameOk(const QString& name, QString& why);

class SketchPanel : public QWidget {
  Q_OBJECT

 public:
  // The sketch and the window's sketch state, as the main window hands them over.
  struct Showing {
    bool open = false;
    QString name;
    SketchPlane plane = SketchPlane::XY;
    bool onFace = false;
    QString placeLabel;
    int entityCount = 0;
    int constraintCount = 0;
    QList<int> picked;
    int pickedLines = 0;
    int pickedCurves = 0;
    SketchTool tool = SketchTool::None;
    SketchSolution solution;
    bool solutionStale = false;
    bool solving = false;
    // A solve is asked and goes shortly: the freedom line says Solving... rather than the
    // count of a drawing since changed, while the buttons stay as they are.
    bool solveDue = false;
    QString solverSaid;
    QString projectFolder;
    QString savedSketchPath;
    QString savedStepPath;
    double solidVolumeMm3 = -1;
    double snapMm = 0;
    bool featureRunning = false;
    QString featureMade;
    QString featureSaid;
    bool engineFound = true;
    std::vector<SketchConstraint> constraints;
    QList<QPair<int, QString>> entityLabels;
    QList<int> pickedConstraints;
    bool tangentSnap = true;
    bool circumscribed = false;
    SketchDoc doc;
  };

  explicit SketchPanel(QWidget* parent);
  ~SketchPanel() override;

  void Show(const Showing& showing);
  void NoteState();
  void SetGridSnapShown(bool on);

  bool ReverseWanted() const;
  bool SymmetricWanted() const;
  double PadMm() const;
  double FeatureDepthMm() const;
  bool PadWanted() const;
  void SetPadForSave(bool on);
  QString WantedName() const;
  void SetName(const QString& name);
  void SetFeatureDepthMm(double mm);
  void SetFigureFor(const QString& kind, double value);

  // Lookups for menus, the tool row, the dimension box and the model's hand.
  QWidget* Control(const QString& name, QWidget** box) const;
  bool FocusControl(const QString& name, QString& why);
  bool PressFeature(const QString& how, QString& why);
  QString WhatItSays() const;
  QString InfoLine() const;

 signals:
  void PlaneAsked(int plane);
  void ToolAsked(int tool);
  void PolygonSidesAsked(int sides);
  void SlotRadiusAsked(double radiusMm);
  void PolygonCircumscribedAsked(bool around);
  void SnapAsked(const QString& name, bool on);
  void DeleteConstraintAsked();
  void ConstraintAsked(const QString& kind, double value);
  void DeleteAsked();
  void SolveAsked();
  void FeatureAsked(const QString& how, double depthMm);
  void SaveAsked();
  void CloseAsked();
  void CancelAsked();
  void ShowAsked(const QString& name, bool on);
  void LookAtAsked();

 private:
  void Build();
  void Reason(QWidget* control, const QString& reason);
  void Explained(QWidget* box, QWidget* button, const QString& reason);
  void NoteReadOuts();
  void NoteCommands();
  void NoteFreedom();
  void NoteFinishing();
  void NoteFeatureLine();
  void NoteWroteAndList();
  QString HoldReason(const QString& word) const;
  QString FeatureReason(const QString& word) const;

  Showing shown_;

  QLabel* heading_ = nullptr;
  QLabel* state_ = nullptr;
  QLabel* zero_ = nullptr;
  QLabel* dof_ = nullptr;
  QLabel* dofSays_ = nullptr;
  QLabel* solverSaid_ = nullptr;
  QLabel* wrote_ = nullptr;
  QLabel* info_ = nullptr;
  QLineEdit* name_ = nullptr;
  QDoubleSpinBox* value_ = nullptr;
  QDoubleSpinBox* pad_ = nullptr;
  QCheckBox* padOn_ = nullptr;
  QDoubleSpinBox* featureDepth_ = nullptr;
  QPushButton* featurePad_ = nullptr;
  QWidget* featurePadBox_ = nullptr;
  QPushButton* featurePocket_ = nullptr;
  QWidget* featurePocketBox_ = nullptr;
  QLabel* featureSaid_ = nullptr;
  QTreeWidget* constraints_ = nullptr;
  QPushButton* planes_[3] = {nullptr, nullptr, nullptr};
  QWidget* planeBoxes_[3] = {nullptr, nullptr, nullptr};
  QPushButton* tools_[9] = {};
  QSpinBox* polygonSides_ = nullptr;
  QComboBox* polygonMode_ = nullptr;
  QCheckBox* snapTangent_ = nullptr;
  QWidget* polygonRow_ = nullptr;
  QCheckBox* gridSnap_ = nullptr;
  QPushButton* deleteConstraint_ = nullptr;
  QWidget* deleteConstraintBox_ = nullptr;
  QDoubleSpinBox* slotRadius_ = nullptr;
  QPushButton* horizontal_ = nullptr;
  QWidget* horizontalBox_ = nullptr;
  QPushButton* vertical_ = nullptr;
  QWidget* verticalBox_ = nullptr;
  QPushButton* dimension_ = nullptr;
  QWidget* dimensionBox_ = nullptr;
  QDoubleSpinBox* angleValue_ = nullptr;
  QList<QPushButton*> kinds_;
  QList<QWidget*> kindBoxes_;
  QPushButton* delete_ = nullptr;
  QWidget* deleteBox_ = nullptr;
  QPushButton* solve_ = nullptr;
  QWidget* solveBox_ = nullptr;
  QToolButton* save_ = nullptr;
  QWidget* saveBox_ = nullptr;
  QPushButton* finish_ = nullptr;
  QWidget* finishBox_ = nullptr;
  QWidget* depthHolder_ = nullptr;
  QCheckBox* reverse_ = nullptr;
  QCheckBox* symmetric_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QWidget* cancelBox_ = nullptr;
  QAction* extrudeOnSave_ = nullptr;
  QWidget* held_ = nullptr;
};
