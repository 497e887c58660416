#pragma once

// The message log of one main window: what the window has told the person, each
// sentence whole, with the time, a level and any further lines behind it. It counts the
// notes not yet looked at, holds one status line in plain words and shows its notes in
// the Messages window.

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

class Feedback : public QObject {
  Q_OBJECT

 public:
  enum Level { Info = 0, Warning = 1, Done = 2, Error = 3 };

  struct Entry {
    QDateTime when;
    Level level = Info;
    QString text;
    QString detail;
  };

  static constexpr int kMostEntries = 500;

  // The owner's own log, made on first use as its child; null for a null owner.
  static Feedback* For(QObject* owner);
  static QString LevelName(Level level);

  explicit Feedback(QObject* parent);

  void Note(Level level, const QString& text, const QString& detail);
  // The same for a sentence that may open with one of ownNames, a name of the person's
  // (a folder, a file, a result), which is kept as it is written.
  void Note(Level level, const QString& text, const QString& detail, const QStringList& ownNames);
  void Status(const QString& text);
  // Notes a failure and, unless nobody is at the window, shows it in a modal box.
  void Block(QWidget* parent, const QString& title, const QString& text, const QString& informative,
             const QString& detail);
  void MarkRead();
  void ClearList();
  // Opens a new Messages window (deleted when closed) and marks the notes read.
  QDialog* ShowList(QWidget* parent);

  QString status;
  QList<Entry> entries;  // oldest first
  int unread = 0;
  bool nobodyHere = false;

 signals:
  void statusChanged(const QString& line);
  void entriesChanged();
};
