// The hand's server: listening on the owner-only socket, the peers, the lines they
// send, the token check, answers given at once or from the event loop, and the table
// that sends each op to its handler.

#include "common/ModelHand.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

// The ops that may open a dialog, a menu or a popup: they are answered from the event
// loop, so that the peer can be told at once what opened.
bool HandServeMayOpen(const QString& op) {
  static const QStringList kOps = {QStringLiteral("press"), QStringLiteral("type"),  QStringLiteral("select"),
                                   QStringLiteral("click"), QStringLiteral("drag"),  QStringLiteral("key"),
                                   QStringLiteral("choose")};
  return kOps.contains(op);
}

// The dialog in front, or else the popup open now; null when neither.
QWidget* HandServeFront() {
  if (QWidget* dialog = ModelHand::OpenDialog()) return dialog;
  return QApplication::activePopupWidget();
}

}  // namespace

bool ModelHand::Listen(const QString& path, QString& why) {
  // A folder that is not there yet is made for its owner alone (a failure is left for
  // the server to report).
  MakePrivateFolder(QFileInfo(path).absolutePath());
  {
    // A window that answers on the path keeps it; nothing of this hand changes.
    QLocalSocket probe;
    probe.connectToServer(path, QIODevice::ReadWrite);
    if (probe.waitForConnected(kProbeMs)) {
      why = QStringLiteral("another Kesk window already answers on %1").arg(path);
      probe.abort();
      return false;
    }
  }
  StopListening();
  // Whatever is left at the path is the socket of a window that ended without closing it.
  QLocalServer::removeServer(path);
  server = new QLocalServer(this);
  server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server->listen(path)) {
    why = QStringLiteral("%1: %2").arg(path, server->errorString());
    delete server;
    server = nullptr;
    return false;
  }
  socketPath = server->fullServerName();
  // 32 bytes, each the top eight bits of one draw of the system's secure source.
  QByteArray drawn(32, Qt::Uninitialized);
  for (char& byte : drawn) byte = static_cast<char>(QRandomGenerator::system()->generate() >> 24);
  token = drawn.toHex();
  tokenPath = TokenPathFor(path);
  const auto step = [this](const QString& name) {
    if (tokenFileStep) tokenFileStep(name);
  };
  QFile::remove(tokenPath);
  step(QStringLiteral("removed"));
  // Made anew, only where nothing is (a link left there is not followed), and owner-only
  // from the moment it exists: a file that others could open even briefly would let a
  // reader keep its descriptor and read the token once written.
  QFile file(tokenPath);
  bool written = file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered,
                           QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (written) step(QStringLiteral("created"));
  written = written && file.write(token) == token.size();
  if (written) step(QStringLiteral("written"));
  file.close();
  written = written && file.error() == QFileDevice::NoError;
  if (written) step(QStringLiteral("closed"));
  if (!written) {
    why = QStringLiteral("%1: the token file could not be written").arg(tokenPath);
    StopListening();
    return false;
  }
  connect(server, &QLocalServer::newConnection, this, [this] {
    while (server && server->hasPendingConnections()) Serve(server->nextPendingConnection());
  });
  return true;
}

void ModelHand::Serve(QLocalSocket* socket) {
  if (!socket) return;
  ++peers;
  ++lastPeer;
  socket->setProperty("handPeer", QStringLiteral("socket peer %1").arg(lastPeer));
  emit PeersChanged(peers);
  connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
    peers = qMax(0, peers - 1);
    emit PeersChanged(peers);
    socket->deleteLater();
  });
  connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadLines(socket); });
}

void ModelHand::ReadLines(QLocalSocket* socket) {
  // One line at a time: an act answered here may run a dialog's loop, inside which this
  // peer's later lines are read and answered.
  for (QPointer<QLocalSocket> peer(socket); peer;) {
    const PeerLine line = TakeLine(*peer);
    switch (line.kind) {
      case PeerLine::Kind::Waiting:
        return;
      case PeerLine::Kind::CutOff:
        peer->disconnectFromServer();
        return;
      case PeerLine::Kind::Blank:
        continue;
      case PeerLine::Kind::Refused:
        Reply(peer, Refuse(line.id, line.refused), line.seq);
        continue;
      case PeerLine::Kind::Request:
        break;
    }
    who = peer->property("handPeer").toString();
    if (HandServeMayOpen(line.request.value(QStringLiteral("op")).toString())) {
      AnswerDeferred(peer, line.request, line.seq);
      continue;
    }
    // The answer first: an act may end this very connection, and the reply then goes nowhere.
    const QJsonObject answer = Answer(line.request);
    Reply(peer, answer, line.seq);
  }
}

void ModelHand::AnswerDeferred(QLocalSocket* socket, const QJsonObject& request, const QJsonValue& seq) {
  const QPointer<QWidget> before = HandServeFront();
  const bool hadBefore = !before.isNull();
  const QPointer<QLocalSocket> peer(socket);
  const QString label = who;
  // Whichever of the watch and the act comes first replies; the other stays silent.
  const auto done = std::make_shared<bool>(false);
  QPointer<QTimer> watch = new QTimer(this);
  watch->setInterval(kOpenedWatchMs);
  connect(watch, &QTimer::timeout, this, [this, before, hadBefore, peer, request, seq, done, watch] {
    if (*done) return;
    QWidget* now = HandServeFront();
    if (!now) return;
    if (hadBefore && before && now->window() == before->window()) return;
    *done = true;
    if (watch) watch->stop();
    QJsonObject opened{{QStringLiteral("ok"), true},
                       {QStringLiteral("id"), request.value(QStringLiteral("id"))},
                       {QStringLiteral("pressed"), true},
                       {QStringLiteral("op"), request.value(QStringLiteral("op"))},
                       {QStringLiteral("opened"), now->window()->windowTitle()},
                       {QStringLiteral("file"), qobject_cast<QFileDialog*>(now) != nullptr},
                       {QStringLiteral("said"), Said()}};
    Reply(peer, opened, seq);
  });
  watch->start();
  QTimer::singleShot(0, this, [this, peer, request, seq, done, watch, label] {
    // Other peers may have spoken since this line came: the act is still this peer's.
    who = label;
    const QJsonObject answer = Answer(request);
    if (watch) {
      watch->stop();
      watch->deleteLater();
    }
    if (*done) return;
    *done = true;
    Reply(peer, answer, seq);
  });
}

QJsonObject ModelHand::AnswerNow(const QJsonObject& request) {
  const QString op = request.value(QStringLiteral("op")).toString();
  if (op == QLatin1String("list")) return List(request);
  if (op == QLatin1String("press")) return Press(request);
  if (op == QLatin1String("type")) return Type(request);
  if (op == QLatin1String("select")) return Select(request);
  if (op == QLatin1String("click"))
    return request.contains(QStringLiteral("row")) ? ClickCell(request) : Point(request, op);
  if (op == QLatin1String("drag") || op == QLatin1String("hover")) return Point(request, op);
  if (op == QLatin1String("key")) return KeyChord(request);
  if (op == QLatin1String("wheel")) return Wheel(request);
  if (op == QLatin1String("choose")) return Choose(request);
  if (op == QLatin1String("read")) return Read(request);
  if (op == QLatin1String("file")) return ChooseFile(request);
  if (op == QLatin1String("close")) return Close(request);
  if (op == QLatin1String("say")) return QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("said"), Said()}};
  if (op == QLatin1String("shot")) return Shot(request);
  if (op == QLatin1String("scroll")) return Scroll(request);
  return Refuse(QString(), WhyNoSuchOp(op));
}

QJsonObject ModelHand::AnswerAs(const QString& name, const QJsonObject& request) {
  const QString remembered = who;
  who = name;
  const QJsonObject answer = Answer(request);
  who = remembered;
  return answer;
}
