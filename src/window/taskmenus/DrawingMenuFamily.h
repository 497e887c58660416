#pragma once

// The Drawing menu: the drawing sheet of the part in hand under its own name and the
// names of the views it draws, the drawing verb's settings and a new draft layout.

#include <QObject>
#include <QString>

class DrawingMenuContext;

class DrawingMenuFamily : public QObject {
  Q_OBJECT

 public:
  explicit DrawingMenuFamily(DrawingMenuContext& window);
  ~DrawingMenuFamily() override;

  void BuildDrawingMenu();

 private:
  DrawingMenuContext& window;
};
