#pragma once

// The stage of a running mesh or solve ("Meshing", "Solving", "Opening") in white over
// a busy bar, hidden while nothing runs. The stress panel's setup summary makes one and
// the panel shows it in its bottom bar; the thermal panel can use it alike.

#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;

class StudyStageBox : public QWidget {
 public:
  // name prefixes the object name ("%1-stage") and the hand ids ("%1.stage",
  // "%1.stage-bar").
  StudyStageBox(const QString& name, QWidget* parent);
  ~StudyStageBox() override;

  // Names the stage; the box shows exactly while the stage is not empty.
  void Set(const QString& stage);
  // Empty while the box is hidden, else the stage named.
  QString Stage() const;
  bool BusyShown() const;

 private:
  QLabel* label = nullptr;
  QProgressBar* bar = nullptr;
};
