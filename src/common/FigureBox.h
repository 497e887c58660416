#pragma once

// A number box whose value stays in the engine's millimetre-based unit (mm, N, MPa, C,
// W/m2/K ...) while a person reads and types it in the preferred unit system: value()
// and setValue() are always in the engine's unit, so a spec written from the box keeps
// what was typed at full precision, and only the text in the box is converted. Where the
// system leaves the unit as it is, the box is a plain QDoubleSpinBox with the places it
// was given.
//
// Captions that name units ("Pressure, MPa", "Radius, wall, mm; MPa") follow the system
// the same way, word by word.

#include <QDoubleSpinBox>
#include <QString>

class QLabel;

class FigureBox : public QDoubleSpinBox {
  Q_OBJECT

 public:
  FigureBox(const QString& unit, QWidget* parent = nullptr);

  // The engine's unit of the value.
  const QString& Unit() const { return unit; }
  // The decimal places in the engine's unit (in place of setDecimals); a converted unit
  // is shown with as many places as keep that precision.
  void SetPlaces(int places);
  int Places() const { return places; }
  // The step of the arrows, in the unit shown.
  void SetStep(double step);
  // Whether the unit is written after the number in the box (" lbf").
  void SetUnitAfter(bool after);
  // The places and the unit word of the text in the box, in the system now preferred.
  int ShownPlaces() const;
  QString ShownUnit() const;
  // Shows the value again in the unit system now preferred.
  void FollowUnits();
  // Whether the text shows another unit than the value keeps.
  bool Converts() const { return converting; }

  // A caption with its unit words in the system now preferred: each part between ", "
  // and "; " that is a millimetre-based unit is written as the system shows it.
  static QString Caption(const QString& caption);
  // The label shows the caption now and again whenever FollowUnitsUnder reaches it.
  static void FollowCaption(QLabel* label, const QString& caption);
  // Every figure box and followed caption under root, root included, follows the
  // system now preferred.
  static void FollowUnitsUnder(QWidget* root);

  QString textFromValue(double value) const override;
  double valueFromText(const QString& text) const override;
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;

 private:
  double Shown(double value) const;
  QString NumberText(const QString& input) const;

  QString unit;
  int places = 2;
  double step = 1;
  bool unitAfter = false;
  bool converting = false;
};
