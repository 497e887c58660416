#pragma once

// The strip of tabs along the bottom of the window's middle: Home first, then one tab
// per open document, each with its close button. It holds only what a tab shows (slug,
// title, kind, unsaved mark) and which tab is in front; what choosing or closing a tab
// does is its owner's, who answers the two signals with SetCurrent or Remove.

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class QTimer;
class QToolButton;

class DocumentTabs : public QWidget {
  Q_OBJECT

 public:
  struct Tab {
    QString slug;  // unique among the tabs; names the tab for the model's hand
    QString title;
    QString kind;  // what the tab holds, shown as its tooltip
    bool unsaved = false;
    QToolButton* button = nullptr;
    QToolButton* closeButton = nullptr;  // none for Home
  };

  explicit DocumentTabs(QWidget* parent);

  // Appends a document tab and makes it current; gives its index.
  int Add(const QString& title, const QString& kind);
  // Takes tab (1 or more) away; its buttons lose their hand ids at once and go on the
  // next turn of the event loop.
  void Remove(int tab);
  void SetCurrent(int tab);
  void SetUnsaved(int tab, bool unsaved);
  void SetTitle(int tab, const QString& title);

  QString Title(int tab) const;
  // The tab's words as its face reads them, for every sentence that names the tab.
  QString ShownTitle(int tab) const;
  QString Kind(int tab) const;
  QString Slug(int tab) const;
  bool Unsaved(int tab) const;
  int Count() const { return int(tabs.size()); }
  int IndexOfSlug(const QString& slug) const;
  QString FreshSlug(const QString& title) const;
  // "title\tkind\tcurrent|open\tunsaved|saved\tdocuments.slug", one line per tab.
  QStringList Said() const;
  // Redraws one tab from its fields; the checked look always follows the current tab.
  void Paint(int tab);

  // The text a tab button shows for a title: a study's word and a record's suffix are
  // left out, " (editable)" stays after the display name, and a scan says it is one.
  static QString ShownText(const QString& title, const QString& kind = QString());
  // The strip's style sheet with its eight colours filled in.
  static QString StyleSheet();

  // A moment after the strip moved in the window (a workspace's side column is another
  // width, or none): a close button takes no press in it, as the press was aimed at what
  // stood under the pointer before.
  bool Settling() const;
  static constexpr int kSettleMs = 400;

  QHBoxLayout* layout = nullptr;
  QList<Tab> tabs;
  int current = 0;

 signals:
  void Chosen(int tab);
  void CloseWanted(int tab);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void NoteWhereItStands();
  QTimer* settling = nullptr;
  QPoint placeInWindow;
  bool placed = false;
  QList<QPointer<QWidget>> watched;
  bool InRange(int tab) const { return tab >= 0 && tab < tabs.size(); }
  int IndexOfButton(const QToolButton* button, bool close) const;
  void Pressed(QToolButton* button, bool close);
  void PaintAll();
};
