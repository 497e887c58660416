#pragma once

// The model's hand: an outside model driving the window over a local socket that only
// the window's own user can open, guarded by a token written beside it. Here: the
// label-to-word rule that hand ids are built from, the listening itself, and the
// controls that are the person's alone.

#include <QObject>
#include <QPointer>
#include <QString>

class QLocalServer;
class QWidget;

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
};
