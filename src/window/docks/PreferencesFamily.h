#pragma once

// The preferences as the window follows them: their changes by group, the Recent
// Projects submenu, the commands' shortcuts kept in the layout settings, and the
// preference, settings and history windows the menus open.

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class PreferencesContext;
class QMenu;

class PreferencesFamily : public QObject {
  Q_OBJECT

 public:
  explicit PreferencesFamily(PreferencesContext& window);
  ~PreferencesFamily() override;

  // The preferences' changes followed, the autosave wired, the Recent Projects submenu
  // placed under Open Sample..., the kept shortcuts set and the preferences window
  // handed the commands.
  void WirePreferences();
  void PreferencesGroupChanged(const QString& group);
  void FillRecentMenu();
  // Sets a command's shortcut and keeps it in the layout settings; empty on success,
  // else the refusal sentence.
  QString SetCommandShortcut(const QString& id, const QKeySequence& sequence);
  QPointer<QMenu> recentMenu;
  // One row of the Keyboard page: a command, its label without "...", the path of
  // menu titles above it, and its shortcut now.
  struct KeyRow {
    QString id;
    QString label;
    QString menuPath;
    QKeySequence shortcut;
  };
  QList<KeyRow> KeyboardRows();

  // The windows the Edit menu and the later menus open.
  void OpenPreferencesWindow();
  void OpenSettingsWindow(const QString& section, const QString& find);

 private:
  PreferencesContext& window;
};
