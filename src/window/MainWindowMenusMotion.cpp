// The Motion menu: running and editing rigs, the engine settings of the simulation,
// sweep and film verbs, and the playback of the pose track beside the open record.
#include "window/MainWindow.h"
#include "window/BodiesFamily.h"
#include "window/RunsFamily.h"
#include "window/MenuBook.h"
#include "window/StudyFamily.h"

#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

QString MainWindow::WhyNoPosesOpen() const {
  if (study().posesBesideOpen) return QString();
  if (!study().posesBesideWhy.isEmpty()) return study().posesBesideWhy;
  return QStringLiteral("no run with poses beside it is open");
}

void MainWindow::BuildMotionMenu() {
  QMenu* menu = menuBar()->addMenu(QStringLiteral("M&otion"));
  menus().MenuAct(menu, QStringLiteral("Run Rig..."), QStringLiteral("file.run-rig"), [this] { runs().RunRigDialog(); }, {})
      ->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
  menus().MenuAct(menu, QStringLiteral("Drives and Limits..."), QStringLiteral("file.edit-rig"), [this] { bodies().EditRigDialog(); },
          {});
  menus().MenuAct(menu, QStringLiteral("Simulation Settings..."), QStringLiteral("motion.simulation-settings"),
          [this] { OpenSettingsWindow(QStringLiteral("phys.simulate"), QString()); }, {});
  menus().MenuAct(menu, QStringLiteral("Sweep..."), QStringLiteral("motion.sweep"),
          [this] { OpenSettingsWindow(QStringLiteral("phys.sweep"), QString()); }, {});
  menus().MenuAct(menu, QStringLiteral("Film..."), QStringLiteral("motion.film"),
          [this] { OpenSettingsWindow(QStringLiteral("phys.film"), QString()); }, {});
  menu->addSeparator();

  QMenu* playback = menu->addMenu(QStringLiteral("Playback"));
  // Each poses entry holds its own copy of the why-not.
  menus().MenuTry(
      playback, QStringLiteral("Play"), QStringLiteral("motion.play"), QStringLiteral("Playing the run"),
      [this](QString& why) { return study().PlayOpenPoses(why); }, [this] { return WhyNoPosesOpen(); });
  // There is no pose player in this window yet, so nothing is ever playing: Pause is
  // greyed and, run by its shortcut regardless, does nothing.
  menus().MenuAct(playback, QStringLiteral("Pause"), QStringLiteral("motion.pause"), [] {},
          [] { return QStringLiteral("nothing is playing"); });
  menus().MenuTry(
      playback, QStringLiteral("First Frame"), QStringLiteral("motion.first-frame"), QStringLiteral("Showing a frame"),
      [this](QString& why) { return study().ShowPoseFrameOfOpen(0, why); }, [this] { return WhyNoPosesOpen(); });
  menus().MenuTry(
      playback, QStringLiteral("Last Frame"), QStringLiteral("motion.last-frame"), QStringLiteral("Showing a frame"),
      [this](QString& why) { return study().ShowPoseFrameOfOpen(qMax(0, study().posesBesideFrames - 1), why); },
      [this] { return WhyNoPosesOpen(); });
  menu->addSeparator();
  menus().MenuGap(menu, QStringLiteral("Tendons and Sensors"), QStringLiteral("motion.tendons-and-sensors"),
          QStringLiteral("Not available: a rig has bodies, joints, drives and limits only."));
  menus().MenuGap(menu, QStringLiteral("Contact Pairs"), QStringLiteral("motion.contact-pairs"),
          QStringLiteral("Not available: every pair of bodies in a rig collides."));
}
