#pragma once

// The Help menu: the manual and its chapters, the mouse controls in force, where the
// engines come from, notices and versions, the About window and the uninstall window.

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

class HelpMenuContext;
struct NavPreset;
class QDialog;

class HelpMenuFamily : public QObject {
  Q_OBJECT

 public:
  explicit HelpMenuFamily(HelpMenuContext& window);
  ~HelpMenuFamily() override;

  void BuildHelpMenu();
  // The manual's chapters: label (two blanks after the number) and file name.
  static const QList<QPair<QString, QString>>& HelpChapters();
  // What Mouse Controls lists of a preset: each control (Orbit, Pan, Wheel, ...) with
  // what does it, in the order the preset describes them.
  static QList<QPair<QString, QString>> MouseControlsRows(const NavPreset& preset);
  // The Mouse Controls window: one at a time, listing the preset in use as it changes.
  void ShowMouseControls();
  // The About window: one at a time; it names this window's own version and asks the
  // engine for the engine's.
  void ShowAbout();
  // The version of this build of the window, the one the Versions window calls current
  // (MainWindowVersion.cpp, which the build gives the number).
  static QString OwnVersion();
  // The uninstall window; returns it when modeless, else null once it has closed.
  QDialog* OpenUninstall(bool modeless);
  // What the uninstall stops before removing the program: the hand, then every run.
  void StopEverythingForUninstall();

  QPointer<QDialog> aboutWindow;
  QPointer<QDialog> mouseControlsWindow;
  int aboutVersionWaitMs = 30000;  // how long the version run may take; a test shortens it

 private:
  HelpMenuContext& window;
};
