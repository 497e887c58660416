#pragma once

// Recording what a person does in the window as a macro: a file of hand requests in
// the project's "macros" folder, one JSON object per line, flushed as each is written
// so a recording cut short keeps every line so far. Parts of the window offer their
// acts through Note; the recorder decides which become lines.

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

  // Opens <project>/macros/<name>.macro.jsonl afresh and writes its note line; false
  // with one sentence in why, nothing written and nothing changed, when it cannot.
  bool Start(const QString& project, const QString& name, QString& why);
  // The path of the file just closed, or empty when nothing was recording.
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

 private:
  void Write(const QJsonObject& object);
  void Hear(QObject* object, const QString& id);
  void FlushFields(const QString& except);

  QPointer<QWidget> window;
  QPointer<ModelHand> hand;
  bool recording = false;
  bool noting = false;  // a line was written in this turn of the event loop
  QString path;
  QString project;
  int steps = 0;
  QFile* file = nullptr;
  bool handActing = false;  // acts now are the macro player's own
  bool windowActing = false;  // acts now are the window's own
  QTimer* listenTimer = nullptr;
  QHash<QObject*, QPointer<QObject>> heard;
  QList<QPair<QPointer<QWidget>, QString>> fields;
  QMap<QString, QString> mirrors;
  QString pendingMirror;
  QList<QMetaObject::Connection> kept;
};
