#pragma once

// The menu bar's book of commands: the ways a menu adds one, the why-not of each entry
// and the refreshes that grey, explain and hide them, the label index, the row walk and
// the lookups by hand id. The menus themselves are the window's, which builds them
// through this.

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class MenuBookContext;

class MenuBook : public QObject {
  Q_OBJECT

 public:
  using WhyNotFn = std::function<QString()>;
  using TryFn = std::function<bool(QString& why)>;

  explicit MenuBook(MenuBookContext& window);
  ~MenuBook() override;

  // The ways a menu adds a command; each returns the entry it made.
  QAction* MenuAct(QMenu* menu, const QString& label, const QString& id, const std::function<void()>& run,
                   const WhyNotFn& whyNot);
  // As MenuAct, saying the refusal of run under act.
  QAction* MenuTry(QMenu* menu, const QString& label, const QString& id, const QString& act, const TryFn& run,
                   const WhyNotFn& whyNot);
  // An entry for a command that has not landed: never shown, found only by its hand id.
  QAction* MenuGap(QMenu* menu, const QString& label, const QString& id, const QString& reason);

  // Refreshes a menu and its submenus as it opens; true when something in it shows.
  bool NoteMenu(QMenu* menu);
  // Greys and explains every entry with a why-not, without hiding any.
  void NoteCommands();
  // Notes the commands that read the tool row (those entries, and the commands that
  // drive a tool of the row), once the commands have been noted.
  void NoteToolRowReaders();
  // Hides the submenus with nothing to show; true when the menu shows something.
  bool HideEmptyMenus(QMenu* menu);
  bool commandsNoted = false;  // from the window's first noting on

  // One entry of the menu bar as the row walk finds it.
  struct MenuRow {
    QString top;
    QString path;
    QString label;
    QString id;
    bool enabled = false;
    QString tip;
    bool gap = false;
    bool repeat = false;
    QPointer<QAction> action;
  };
  QList<MenuRow> MenuRows();
  void IndexMenuItems();
  // A menu entry by its text as shown, from the label index; null when none.
  QAction* MenuItem(const QString& text) const;
  // The first menu entry whose hand id is id, else the command registry's; null when none.
  QAction* Command(const QString& id) const;
  QStringList CommandIds() const;
  QStringList MenuItemPaths(const QString& id);
  QStringList MenuBarShown() const;

  // The why-not table, the label index (absent until the first index walk) and the
  // entries the File menu borrows from other menus.
  QHash<QAction*, WhyNotFn> whyNots;
  QHash<QString, QPointer<QAction>> menuIndex;
  bool menuIndexBuilt = false;
  QSet<QAction*> borrowedEntries;

 private:
  MenuBookContext& window;
};
