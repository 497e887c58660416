#pragma once

// What PreferencesFamily sees of the main window, and nothing more. DocksAnswers
// answers it from the window; a test of the family may answer it with a small fake.

#include <QString>

class AutosaveFamily;
class DocumentsFamily;
class MenuBook;
class OffersFamily;
class ProjectLifeFamily;
class QAction;
class QMainWindow;
class ViewportWidget;

class PreferencesContext {
 public:
  virtual ~PreferencesContext() = default;

  // The window whose menu bar holds the commands and the Recent Projects submenu, and
  // which the preference, settings and history windows open over.
  virtual QMainWindow& Host() = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  // The first menu entry whose hand id is id; null when none.
  virtual QAction* Command(const QString& id) const = 0;
  // The menu bar's rows, which the Keyboard page lists.
  virtual MenuBook& menus() = 0;
  virtual ViewportWidget* Viewport() const = 0;
  virtual void RefreshStatus() = 0;
  // The Properties drawn again from what they show, as choosing the same row again would
  // draw them: new units show in them at once.
  virtual void RedrawProperties() = 0;
  // Whether the Properties hold the row the last face pick added to them, after them.
  virtual bool ShowsPickedFaceRow() const = 0;
  // The last picked face said again in new units, on the info line while it still tells
  // of the pick and in its Properties row, added again when rowWanted.
  virtual void SayPickedFaceAgain(bool rowWanted) = 0;
  // The studies' result lines, result panel and legend written again in new units.
  virtual void RedrawStudyFigures() = 0;
  // The documents, whose record in front is reopened in new units.
  virtual DocumentsFamily& docs() = 0;
  virtual bool OpenRecordFileByKind(const QString& path, QString& why) = 0;
  // The project's life: a recent project opened, a record reopened in place.
  virtual ProjectLifeFamily& projectLife() = 0;
  // The autosave, which follows the files preferences.
  virtual AutosaveFamily& autosave() = 0;
  // The AI setup the preferences window's setup control opens.
  virtual OffersFamily& offers() = 0;
  // The Home page's recent list, filled again with the menu's.
  virtual void FillStartRecent() = 0;
};
