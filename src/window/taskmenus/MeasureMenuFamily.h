#pragma once

// The Measure menu: each entry starts the Measure tool for one kind of measurement on
// the part in hand, or copies the last measurement; the menu also gives the tool row's
// Measure button its service.

#include <QObject>

class MeasureMenuContext;

class MeasureMenuFamily : public QObject {
  Q_OBJECT

 public:
  explicit MeasureMenuFamily(MeasureMenuContext& window);
  ~MeasureMenuFamily() override;

  void BuildMeasureMenu();

 private:
  MeasureMenuContext& window;
};
