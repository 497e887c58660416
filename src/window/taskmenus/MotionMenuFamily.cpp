// The Motion menu: running and editing rigs, the engine settings of the simulation,
// sweep and film verbs, and the playback of the pose track beside the open record.
#include "window/taskmenus/MotionMenuFamily.h"
#include "window/taskmenus/MotionMenuContext.h"
#include "window/menus/MenuBook.h"
#include "window/workbenches/StudyFamily.h"

#include <QDir>
#include <QKeySequence>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>

MotionMenuFamily::MotionMenuFamily(MotionMenuContext& window) : window(window) {}

MotionMenuFamily::~MotionMenuFamily() = default;

QString MotionMenuFamily::WhyNoPosesOpen() const {
  if (window.study().posesBesideOpen) return QString();
  if (!window.study().posesBesideWhy.isEmpty()) return window.study().posesBesideWhy;
  return QStringLiteral("no run with poses beside it is open");
}

QString MotionMenuFamily::WhyNoRigToFilm() const {
  // A film is of a rig's run: with no rig at all its page could only say "choose one",
  // so the entry is greyed with where a rig comes from. A rig counts whether the project
  // folder holds it or it ran in this window from elsewhere. The way named is one the
  // person can take from here: the Motion workspace shows no Assembly menu.
  if (!window.RigsRun().isEmpty()) return QString();
  const QString folder = window.WhereNewThingsGo();
  if (!folder.isEmpty() && !QDir(folder).entryList({QStringLiteral("*.rig.json")}, QDir::Files).isEmpty())
    return QString();
  // A single part has no rig: the sentence says what a rig is, where one comes from, and
  // the other film the window makes, of a folder of pictures.
  return QStringLiteral("There is no rig in this project to film. A rig is an assembly set moving: in the Assembly "
                        "workspace, Assembly > Assemble with Rig... builds one from an assembly, and "
                        "Motion > Run Rig... opens a rig file you have and runs it; Film... then films its motion. "
                        "A folder of pictures becomes a film with Media > Open Frames... and Frames into Video.");
}

void MotionMenuFamily::Film() {
  const QString why = WhyNoRigToFilm();
  if (!why.isEmpty()) {
    window.SayRefused(QStringLiteral("Filming"), why);
    return;
  }
  window.OpenSettingsWindow(QStringLiteral("phys.film"), QString());
}

void MotionMenuFamily::BuildMotionMenu() {
  QMenu* menu = window.Host().menuBar()->addMenu(QStringLiteral("M&otion"));
  window.menus().MenuAct(menu, QStringLiteral("Run Rig..."), QStringLiteral("file.run-rig"), [this] { window.RunRigDialog(); }, {})
      ->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
  window.menus().MenuAct(menu, QStringLiteral("Drives and Limits..."), QStringLiteral("file.edit-rig"), [this] { window.EditRigDialog(); },
          {});
  window.menus().MenuAct(menu, QStringLiteral("Simulation Settings..."), QStringLiteral("motion.simulation-settings"),
          [this] { window.OpenSettingsWindow(QStringLiteral("phys.simulate"), QString()); }, {});
  window.menus().MenuAct(menu, QStringLiteral("Sweep..."), QStringLiteral("motion.sweep"),
          [this] { window.OpenSettingsWindow(QStringLiteral("phys.sweep"), QString()); }, {});
  window.menus().MenuAct(menu, QStringLiteral("Film..."), QStringLiteral("motion.film"),
          [this] { Film(); }, [this] { return WhyNoRigToFilm(); });
  menu->addSeparator();

  QMenu* playback = menu->addMenu(QStringLiteral("Playback"));
  // Each poses entry holds its own copy of the why-not.
  window.menus().MenuTry(
      playback, QStringLiteral("Play"), QStringLiteral("motion.play"), QStringLiteral("Playing the run"),
      [this](QString& why) { return window.study().PlayOpenPoses(why); }, [this] { return WhyNoPosesOpen(); });
  // There is no pose player in this window yet, so nothing is ever playing: Pause is
  // greyed and, run by its shortcut regardless, does nothing.
  window.menus().MenuAct(playback, QStringLiteral("Pause"), QStringLiteral("motion.pause"), [] {},
          [] { return QStringLiteral("nothing is playing"); });
  window.menus().MenuTry(
      playback, QStringLiteral("First Frame"), QStringLiteral("motion.first-frame"), QStringLiteral("Showing a frame"),
      [this](QString& why) { return window.study().ShowPoseFrameOfOpen(0, why); }, [this] { return WhyNoPosesOpen(); });
  window.menus().MenuTry(
      playback, QStringLiteral("Last Frame"), QStringLiteral("motion.last-frame"), QStringLiteral("Showing a frame"),
      [this](QString& why) { return window.study().ShowPoseFrameOfOpen(qMax(0, window.study().posesBesideFrames - 1), why); },
      [this] { return WhyNoPosesOpen(); });
  menu->addSeparator();
  window.menus().MenuGap(menu, QStringLiteral("Tendons and Sensors"), QStringLiteral("motion.tendons-and-sensors"),
          QStringLiteral("Not available: a rig has bodies, joints, drives and limits only."));
  window.menus().MenuGap(menu, QStringLiteral("Contact Pairs"), QStringLiteral("motion.contact-pairs"),
          QStringLiteral("Not available: every pair of bodies in a rig collides."));
}
