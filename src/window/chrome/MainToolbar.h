#pragma once

// The main window's main toolbar: one row of captioned command groups. Each button
// mirrors one action of the window (label, glyph, state, shortcut and the reason it
// is greyed) and presses it; fields carry any widget. The person shows or hides the
// row and each group from its "Toolbars" menu, kept in the settings; the window's
// context hides groups it has no use for without touching the person's choice.

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QToolBar>

class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QToolButton;

// The eight selection filter names the toolbar offers, in menu order, and the glyph name
// each is shown with ("Filter" for "All" and any name not known).
const QStringList& FilterNames();
QString FilterGlyph(const QString& name);

class MainToolbar : public QToolBar {
  Q_OBJECT

 public:
  struct Entry {
    QString id;
    QString group;
    QString glyph;  // empty for a field
    QPointer<QAction> action;
    QToolButton* button = nullptr;  // null for a field
    QWidget* holder = nullptr;
    QAction* placed = nullptr;
  };

  struct Group {
    QString key;
    QString title;
    QAction* separator = nullptr;  // null for the first group
    QAction* toggle = nullptr;     // ticked when the person wants the group shown
    QWidget* box = nullptr;
    QHBoxLayout* row = nullptr;
    QAction* placed = nullptr;
  };

  MainToolbar(QLabel* infoLine, QWidget* parent);
  ~MainToolbar() override;

  void BeginGroup(const QString& key, const QString& title);
  QToolButton* AddCommand(QAction* action, const QString& glyph, const QString& id, bool menuOnly, bool withText);
  void AddField(QWidget* field, const QString& id);
  bool CurrentGroupShown() const;
  void ShowGroup(const QString& key, bool shown);
  void SetGlyph(const QString& id, const QString& glyph);
  // The groups the current workspace or an open sketch has no use for; never stored.
  void SetContextHidden(const QStringList& keys);
  void SetGroupShown(const QString& key, bool shown);
  bool RowWanted() const;
  void SetRowWanted(bool shown);
  QToolButton* ButtonFor(const QString& id) const;
  QString GroupTitle(const QString& key) const;
  bool GroupShown(const QString& key) const;
  QStringList GroupKeys() const;
  QStringList Shown() const;
  // One line per entry: group, id, text, shortcut, can/greyed, on/off/-, reason.
  QStringList Said() const;
  static QString CaptionOf(const QString& title);
  void Keep() const;
  Entry* Find(const QString& id);
  const Entry* Find(const QString& id) const;
  const Group* CurrentGroup() const;
  QWidget* PlaceParent();
  QAction* Place(QWidget* holder);
  void Sync(Entry& entry);

  QLabel* infoLine = nullptr;
  QList<Entry> entries;
  QList<Group> groups;
  QString currentGroup;
  QMenu* menu = nullptr;
  QAction* rowToggle = nullptr;
  QStringList contextHidden;

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
};
