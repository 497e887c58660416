#pragma once

// The model's hand: an outside model driving the window over a local socket that only
// the window's own user can open, guarded by a token written beside it. Here: the
// label-to-word rule that hand ids are built from, the listening itself, and the
// controls that are the person's alone.

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QString>

class QLocalServer;
class QWidget;

// One act of the hand on a control, as it is shown, recorded and attributed.
struct HandAct {
  QString op;             // the request's op ("press", "type", "click", "drag", ...)
  QString id;             // the hand id the request named
  QString label;          // the picked control's label
  QString where;          // where the control was found, "window" for the window itself
  QRect rect;             // the shown widget's rectangle on the screen; null when none
  QPointF at;             // the pointer's point on the screen; (0, 0) when none
  QList<QPointF> path;    // a drag's track on the screen
  bool ok = true;         // carried out, or refused
  QString refused;        // the refusal sentence when not ok
  QString who;            // the actor: "script", "macro", "plan", "assistant", a peer's label
  QPointer<QWidget> widget;  // the widget that showed the act
  QString line;           // the info line's sentence after the act
  QString whole;          // the info line's whole sentence after the act
  QString holds;          // what the control holds after the act
  QString row;            // the request's "row"
  qint64 tookMs = -1;     // from the start of the act until its work came; -1 until known
};

// A control's visible label in plain form: mnemonic marks and one trailing
// ellipsis removed, white space trimmed. The model's hand's default description.
QString QtDefaultTip(const QString& label);

class ModelHand : public QObject {
  Q_OBJECT

 public:
  explicit ModelHand(QWidget* owner);
  ~ModelHand() override;

  // The hand-id word for a visible label, such as back-to-the-viewport; may be empty.
  static QString Slug(const QString& label);

  // "window.sock" in the data folder: KESK_HOME when set, else ~/.kesk.
  static QString DefaultPath();
  // The token file beside a socket path.
  static QString TokenPathFor(const QString& path);
  // Serves on path with a fresh token beside it; false with one sentence in why, and
  // nothing of the hand changed when another window answers there already.
  bool Listen(const QString& path, QString& why);
  // Stops serving, removes the token file and forgets the token.
  void StopListening();
  bool Listening() const { return server != nullptr; }

  // The sentence that keeps a control for the person, or empty when the hand may act.
  static QString HandMayNotPress(const QString& id);
  static QString PickIsThePersons();
  static QString ApproveIsThePersons();
  static QString AssistantControlIsThePersons();

  QPointer<QWidget> window;
  QLocalServer* server = nullptr;
  QString socketPath;  // the full name served on; empty while not listening
  QString tokenPath;
  QByteArray token;

  // How long Listen waits for another window to answer its probe.
  static constexpr int kProbeMs = 100;

  // Carries out one hand request in process for the actor who (such as "macro"):
  // press, type and select on a control found by its hand id. The reply holds "ok",
  // and on a refusal "id" and one sentence in "refused".
  QJsonObject AnswerAs(const QString& who, const QJsonObject& request);

  // The model sessions connected now, and the actor of the act under way.
  int Peers() const { return peers; }
  QString Actor() const { return actor; }
  int peers = 0;
  QString actor;

 signals:
  // An act, announced before it takes effect; its outcome once its work has come;
  // whether any act is under way; the number of connected sessions.
  void Acted(const HandAct& act);
  void Came(const HandAct& act);
  void Acting(bool on);
  void PeersChanged(int count);
};
