#pragma once

// Recording what a person does in the window as a macro: a file of hand requests in
// the project's "macros" folder, one JSON object per line. Each line is appended and
// flushed as it is recorded, so a window that ends without a stop (a crash) leaves every
// line recorded so far on disk, and a full disk is found at the act. A new macro is
// written under its own name from the start; a recording under the name of an existing
// macro is written beside it and renamed over it at the stop, so the earlier macro stays
// whole until the new one is. Parts of the window offer their acts through Note; the
// recorder decides which become lines.

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QObject>
#include <QPair>
#include <QHash>
#include <QPointer>
#include <QString>

class ModelHand;
class QFile;
class QTimer;
class QWidget;

// One listed macro of a project.
struct MacroListed {
  QString name;
  QString path;
  int steps = 0;
  QString note;  // the first note line's text, empty when none
  QDateTime modified;
};

// The project's macros sorted by file name; why says why the list is empty (no
// project, no macros folder, no macros), and is empty otherwise.
QList<MacroListed> ListMacros(const QString& project, QString& why);

// The folder "macros" directly inside the project folder.
QString MacrosFolder(const QString& project);
// A macro name is an ASCII letter or digit, then at most 63 letters, digits, dashes or
// underscores; false with the sentence in why when it is not.
bool MacroNameFits(const QString& name, QString& why);

class MacroRecorder : public QObject {
  Q_OBJECT

 public:
  MacroRecorder(QWidget* window, ModelHand* hand, QObject* parent);
  // A recording still running is stopped, so its file is closed whole.
  ~MacroRecorder() override;

  // Starts <project>/macros/<name>.macro.jsonl afresh (beside an existing one of that
  // name) and writes its note line; false with one sentence in why, nothing written and
  // nothing changed, when it cannot.
  bool Start(const QString& project, const QString& name, QString& why);
  // Writes what was typed into fields and not yet recorded, then closes the file, a
  // replacing one renamed over the earlier macro: the path saved, or empty when nothing
  // was recording or the file could not be saved (then Failed has said why).
  QString Stop();
  // Offers one act; while recording it becomes a step line unless it is one the
  // recorder leaves out (an id of the recording's own controls, or a further act of
  // the turn of the event loop that already wrote one).
  void Note(const QJsonObject& act);

  bool Recording() const { return recording; }
  int Steps() const { return steps; }
  QString Path() const { return path; }

  // Ids whose acts are never recorded: empty, the status-bar Macro button's and those
  // of the Macros page.
  static bool Skip(const QString& id);

  // Whether the hand is carrying out a request for the macro player now.
  void HandActing(bool acting);
  // While the window itself carries out a step already recorded (a press it makes once
  // the engine has answered), what it presses is not the person's act.
  void WindowActing(bool acting) { windowActing = acting; }
  // Hears every control of the window that has a hand id and was not heard yet.
  void Listen();
  // Whether the recording listens to this control now.
  bool Heard(QObject* object) const;
  bool eventFilter(QObject* object, QEvent* event) override;

 signals:
  // After a start, after every line written and after a stop.
  void Changed();
  // The recording ended because its file could not be written or saved; nothing of it
  // was kept, and an earlier macro of its name is as it was.
  void Failed(const QString& why);

 private:
  void Write(const QJsonObject& object);
  // One line written and flushed; false with the system's reason when the disk refused.
  bool WriteLine(const QJsonObject& object, QString& error);
  // Ends a recording that cannot go on: the file it wrote is removed and why is said.
  void Fail(const QString& error);
  // Recording off: the filter, the connections and what was heard all let go, the file
  // closed as it stands.
  void End();
  void Hear(QObject* object, const QString& id);
  void FlushFields(const QString& except);

  QPointer<QWidget> window;
  QPointer<ModelHand> hand;
  bool recording = false;
  bool noting = false;  // a line was written in this turn of the event loop
  QString path;     // the macro's own file
  QString writing;  // the file the lines go to: path, or the one beside it that replaces it
  QString project;
  int steps = 0;
  QFile* file = nullptr;
  bool replacing = false;  // a macro of the name was there when the recording started
  bool listening = false;  // Listen is running: what it makes is no news to it
  bool handActing = false;  // acts now are the macro player's own
  bool windowActing = false;  // acts now are the window's own
  QTimer* listenTimer = nullptr;
  QHash<QObject*, QPointer<QObject>> heard;
  QList<QPair<QPointer<QWidget>, QString>> fields;
  QHash<const QObject*, QPointer<QWidget>> fieldSet;  // the fields by address, for the filter's look-up
  QMap<QString, QString> mirrors;
  QString pendingMirror;
  QList<QMetaObject::Connection> kept;
};
