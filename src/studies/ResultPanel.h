#pragma once

// The narrow summary of the study result open on the part, beside the viewport. This
// window fills the part that the viewport's probe and the model's hand use: the
// panel's buttons in their first state and the three probe values.

#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

class ResultPanel : public QWidget {
  Q_OBJECT

 public:
  explicit ResultPanel(QWidget* parent);

  // Each text shows in its probe row, "-" when empty.
  void SetProbe(const QString& node, const QString& position, const QString& value);
  QStringList WhatItSays() const;

 signals:
  void NotesWanted();
  void CloseWanted();
  void AnimateWanted();
  void ExportVideoWanted();

 private:
  QLabel* title = nullptr;
  QPushButton* closeButton = nullptr;
  QPushButton* animateButton = nullptr;
  QPushButton* exportButton = nullptr;
  QComboBox* renderer = nullptr;
  QLabel* exportLine = nullptr;
  QLabel* probeNode = nullptr;
  QLabel* probePosition = nullptr;
  QLabel* probeValue = nullptr;
  QStringList said;
};
