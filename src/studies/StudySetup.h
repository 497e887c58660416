#pragma once

// The compact summary of a stress study under its steps list: the Material, Fixed
// Support, Force and Pressure groups, each headed "Ready" or "Needs input", with a
// material chooser per body, the picked faces of each role with their remove buttons,
// an add button per role, and the force and pressure inputs; and the stage box of a
// running mesh or solve, which the panel shows in its bottom bar.
//
// The summary holds no study state: the panel hands it everything it shows as one
// Snapshot, and every change a person makes here leaves as a signal that the panel
// turns into its own operations before it refreshes the summary again.

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class StudyStageBox;

class StudySetup : public QWidget {
  Q_OBJECT

 public:
  // One body as the summary lists it: its name (a part of one body: the part file's
  // base name) and its material card, empty when none.
  struct BodyRow {
    QString name;
    QString material;
  };

  // One role of faces (Fixed Support, Force or Pressure).
  struct Group {
    QStringList rows;  // "%1, %2, %3 mm2" per picked face: name, geometry, area
    // The rows are faces taken for the role, or the faces of a side chosen for it, each
    // with its remove button.
    bool removable = true;
    bool ready = false;
    QString missing;  // the tooltip of a "Needs input" header
    bool canAdd = false;
    QString note;  // why faces cannot be added now
    // The note stands under the button; false where another group says the same words,
    // which then stay as the button's tooltip.
    bool noteSaid = true;
    // Why the group asks for nothing: the study's load is of the other kind. Its header
    // then says so, with this as its tooltip; empty while the group is in use.
    QString unused;
    // What the group stands beside: a kind of load the study may take in place of the
    // other's, before either has a face. Its header then says so, with this as its
    // tooltip, and asks for nothing; empty otherwise.
    QString instead;
    // What the result on show was solved with for the role; the header then says it is
    // the result's, and the row reads it in place of faces to add.
    QString solved;
  };

  struct Snapshot {
    QList<BodyRow> bodies;
    int currentBody = 0;
    bool materialReady = false;
    QString materialMissing;
    QStringList materialNames;
    QStringList materialIds;
    Group fixed;
    Group force;
    Group pressure;
    double forceValue = 0;
    int forceDirection = 0;  // 0 against the face normal, 1 +X .. 6 -Z
    bool forceReversed = false;
    bool directionKnown = true;
    QString directionNote;
    double pressureValue = 0;
    // The summary is of a saved result, not of a set-up to fill in: each group says what
    // the result was solved with, and nothing offers to choose, add or type.
    bool result = false;
    QString materialSolved;
  };

  explicit StudySetup(QWidget* parent = nullptr);
  ~StudySetup() override;

  // Shows the snapshot; rebuilds its groups only when something shown has changed.
  void Show(const Snapshot& snapshot);
  void SetStage(const QString& stage);
  QString Stage() const;
  bool BusyShown() const;
  StudyStageBox* StageBox() const { return stageBox; }
  // The summary's lines for the model's hand: each body with its material, then each
  // group with "ready" or "needs input" and what it misses.
  QStringList Said() const { return said; }
  // Once the rows are laid out, scrolls the areas round the summary to the inputs of a
  // load group that just took faces: Value, Direction and Reverse of the force (role 1),
  // the Value of the pressure (role 2).
  void KeepInputsInView(int role);

 signals:
  void BodyChosen(int body);
  void MaterialChosen(int body, const QString& card);
  void AddFacesWanted(const QString& role);
  void RemoveFaceWanted(const QString& role, int index);
  void ForceEdited(double value, int direction, bool reverse);
  void PressureEdited(double value);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static void Clear(QVBoxLayout* layout);
  void Fill(QVBoxLayout* layout, int role, const Group& group, bool result);
  void HeaderState(QLabel* state, bool ready, const QString& missing, const QString& title);
  void HeaderState(QLabel* state, const Group& group, const QString& title);
  void HeaderSolved(QLabel* state, const QString& solved, const QString& unused, const QString& title);
  QWidget* ValueRow(QVBoxLayout* layout, const QString& label, QWidget* input);

  QLabel* states[4] = {nullptr, nullptr, nullptr, nullptr};
  QVBoxLayout* groups[4] = {nullptr, nullptr, nullptr, nullptr};
  QDoubleSpinBox* forceBox = nullptr;
  QComboBox* directionBox = nullptr;
  QCheckBox* reverseBox = nullptr;
  QDoubleSpinBox* pressureBox = nullptr;
  StudyStageBox* stageBox = nullptr;
  QStringList said;
  QString shownKey;
  Snapshot last;
  QLineEdit* filterBox = nullptr;
  bool filling = false;
};
