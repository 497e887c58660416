#pragma once

// A number box whose value stays in the engine's millimetre-based unit (mm, N, MPa, C,
// W/m2/K ...) while a person reads and types it in the preferred unit system: value()
// and setValue() are always in the engine's unit, so a spec written from the box keeps
// what was typed at full precision, and only the text in the box is converted. Where the
// system leaves the unit as it is, the box is a plain QDoubleSpinBox with the places it
// was given.
//
// A figure may be typed with a unit of the box's kind ("500 N" in a box that shows lbf,
// "2 in" in one of millimetres): it is converted to the unit kept. A unit of another kind
// is refused with a sentence as the person leaves the box or presses Return, and the box
// keeps what it held.
//
// Captions that name units ("Pressure, MPa", "Radius, wall, mm; MPa") follow the system
// the same way, word by word.

#include "common/Figures.h"

#include <QDoubleSpinBox>
#include <QString>

#include <functional>

class QLabel;

class FigureBox : public QDoubleSpinBox {
  Q_OBJECT

 public:
  FigureBox(const QString& unit, QWidget* parent = nullptr);
  // A box of that unit with the unit written after its number; the range is set before
  // the places, so that neither rounds what follows.
  static FigureBox* WithUnit(const QString& unit, double low, double high, int places, QWidget* parent = nullptr);

  // The engine's unit of the value.
  const QString& Unit() const { return unit; }
  // A box whose figure changes kind with a choice beside it (a move's length, a
  // rotation's angle) keeps its value in the new unit, shown as the system shows it.
  void SetUnit(const QString& newUnit);
  // A box whose figures are always in the engine's unit (a type-in of millimetres) shows
  // and reads a bare number in that unit whatever the system preferred; a typed unit of
  // its kind is still converted.
  void SetShowsEngineUnit(bool shows);
  // The decimal places in the engine's unit (in place of setDecimals); a converted unit
  // is shown with as many places as keep that precision.
  void SetPlaces(int places);
  int Places() const { return places; }
  // A box of lengths in a panel that writes its lengths by FigureLength shows a converted
  // length with no more places than the panel does (four in inches, not six).
  void SetLengthAsPanels(bool on);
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
  // A converted figure shown with the places of the figure setting (chosen places, or
  // four significant digits), as the sentences beside the box write the same value.
  void SetFollowsFigures(bool follows);
  // The same in the engine's own unit too, where the box would otherwise write its fixed
  // places ("50.0000", "7850.000"): a box of figures read off a card reads as the card's
  // figures do beside it. The value keeps its places; only the text follows.
  void SetFollowsFiguresInEveryUnit(bool follows);
  // The fewest places a box that follows the figures shows, whatever the figure setting:
  // a temperature read to a tenth would show absolute zero as a temperature the box
  // does not hold.
  void SetFewestPlaces(int fewest);

  // A caption with its unit words in the system now preferred: each part between ", "
  // and "; " that is a millimetre-based unit is written as the system shows it.
  static QString Caption(const QString& caption);
  // The label shows the caption now and again whenever FollowUnitsUnder reaches it.
  static void FollowCaption(QLabel* label, const QString& caption);
  // Every figure box and followed caption under root, root included, follows the
  // system now preferred.
  static void FollowUnitsUnder(QWidget* root);

  // Every refusal of a box under root is said by say as well as beside the box: the tip
  // under the box goes with the next move of the pointer, and a sentence that went
  // before it was read leaves a figure dropped with no word. The nearest root above a
  // box says it; a root's say goes with the root.
  static void SayRefusalsUnder(QWidget* root, std::function<void(const QString&)> say);

  // The sentence of the last typed figure the box refused; empty once one is taken.
  const QString& Refusal() const { return refusal; }
  // Reads text as the box would take it, in the engine's unit; false with a sentence when
  // it names a unit of another kind or falls outside the range.
  bool ReadTypedText(const QString& text, double& value, QString& why) const;

  QString textFromValue(double value) const override;
  double valueFromText(const QString& text) const override;
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;

 signals:
  // A typed figure was refused, with the sentence that says why.
  void Refused(const QString& why);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  double Shown(double value) const;
  Figures::System ShownSystem() const;
  // Whether the text, past the box's prefix and suffix, is a number with a unit after it.
  bool HasTypedUnit(const QString& number) const;
  // Says a refusal of the text now in the box and returns true, or forgets the last one.
  bool JudgeTyped();
  // Takes the box's unit off the text once the person has typed a unit of their own.
  void DropSuffixForTypedUnit();
  // The box's unit after the number again, once typing ends.
  void GiveSuffixBack();
  // Back to the figure held before the person began to type (when they typed).
  void GoBack(bool typed);
  QString NumberText(const QString& input) const;
  // How many places past the box's own a bare number has; 0 for any other text.
  int PlacesPast(const QString& number) const;

  QString unit;
  int places = 2;
  double step = 1;
  bool unitAfter = false;
  bool followsFigures = false;
  bool followsFiguresAlways = false;
  bool lengthAsPanels = false;
  bool showsEngineUnit = false;
  int fewestPlaces = 0;
  bool converting = false;
  QString refusal;
  bool editing = false;
  double editStart = 0;
  // The suffix taken off while a typed unit stands in its place.
  bool suffixDropped = false;
  QString droppedSuffix;
};
