#pragma once

// The command search popup: a framed panel laid over the top of the main window, a
// search box above the list of menu entries whose names or menus hold the words
// typed. Entries that cannot run now are greyed with their reason; pressing one says
// why instead of running it.

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class QLineEdit;
class QTreeWidget;

class CommandPalette : public QFrame {
  Q_OBJECT

 public:
  struct Row {
    QString label;   // the entry's text without "..." and "&"
    QString path;    // the menus it sits under, "File > Export"
    QString reason;  // why it cannot run now
    bool canRun = false;
    QPointer<QAction> action;
  };

  explicit CommandPalette(QWidget* parent);

  void Open(const QList<Row>& rows);
  void Type(const QString& text);
  // Presses the highlighted row; false with the reason when there is none or it
  // cannot run.
  bool PressCurrent(QString& reason);
  // "label\tpath", or "label\tpath\tgreyed\treason", per listed row in list order.
  QStringList Said() const;
  void Fill();
  void Place();

  QLineEdit* box = nullptr;
  QTreeWidget* rowsView = nullptr;
  QList<Row> rows;

 signals:
  void Refused(const QString& label, const QString& reason);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // Set from opening until the box has the keyboard focus: keys that reach another
  // widget of the program meanwhile (the shortcut may be pressed in another window,
  // and the window system gives the focus back a moment later) are the search's.
  bool catchingKeys = false;
  void CatchKeys(bool on);
};
