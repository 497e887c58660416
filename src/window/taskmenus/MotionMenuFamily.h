#pragma once

// The Motion menu: running and editing rigs, the engine settings of the simulation,
// sweep and film verbs, and the playback of the pose track beside the open record.

#include <QObject>
#include <QString>

class MotionMenuContext;

class MotionMenuFamily : public QObject {
  Q_OBJECT

 public:
  explicit MotionMenuFamily(MotionMenuContext& window);
  ~MotionMenuFamily() override;

  void BuildMotionMenu();
  // Film...: the film settings when the project holds a rig to film; otherwise the
  // reason, said under "Filming".
  void Film();
  // Why Film... is greyed; empty when the project holds a rig to film.
  QString WhyNoRigToFilm() const;
  // Why the playback entries are greyed; empty when a run with poses beside it is open.
  QString WhyNoPosesOpen() const;

 private:
  MotionMenuContext& window;
};
