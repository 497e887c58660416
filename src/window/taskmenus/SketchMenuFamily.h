#pragma once

// The Sketch menu: starting, opening, saving and closing sketches, the sketch panel's
// tools, constraints and dimensions, the sketch edits, the snaps, solving, moving the
// sketch to another main plane and looking at it.

#include <QObject>
#include <QString>

class SketchMenuContext;
class QAction;

class SketchMenuFamily : public QObject {
  Q_OBJECT

 public:
  explicit SketchMenuFamily(SketchMenuContext& window);
  ~SketchMenuFamily() override;

  void BuildSketchMenu();
  // Opens a sketch on the named datum plane; false with the reason when there is none.
  bool SketchOnDatum(const QString& name, QString& reason);

  // Close Sketch, which follows the sketch each time the menu opens.
  QAction* closeSketchAction = nullptr;

 private:
  SketchMenuContext& window;
};
