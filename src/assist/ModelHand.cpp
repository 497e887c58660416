/*
 * Serves a local socket guarded by a token file, and holds the text rules for hand ids: how a
 * label becomes an id word and which ids are refused to the hand. Listen sets up the socket first
 * and the token second, and StopListening undoes both, so it also serves as the clean-up for a
 * failed start and for the destructor.
 */
#include "assist/ModelHand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QWidget>

QString QtDefaultTip(const QString& label) {
  QString text;
  text.reserve(label.size());
  for (qsizetype i = 0; i < label.size(); ++i) {
    // A mark is an "&" not followed by another, so "&&" leaves one "&".
    if (label[i] == u'&' && (i + 1 >= label.size() || label[i + 1] != u'&')) continue;
    text += label[i];
  }
  // Trimmed before the ellipsis is looked for, as trailing spaces would hide it, and again at the
  // end, so "Open ..." gives "Open".
  text = text.trimmed();
  if (text.endsWith(QLatin1String("..."))) text.chop(3);
  if (text.endsWith(QChar(0x2026))) text.chop(1);
  return text.trimmed();
}

// Lower case comes first because the pattern keeps only a-z and 0-9; each run of other characters
// becomes one dash. "&Save && Close..." becomes "Save & Close", then "save-close".
QString ModelHand::Slug(const QString& label) {
  static const QRegularExpression outside(QStringLiteral("[^a-z0-9]+"));
  QString word = QtDefaultTip(label).toLower();
  word.replace(outside, QStringLiteral("-"));
  while (word.startsWith(u'-')) word.remove(0, 1);
  while (word.endsWith(u'-')) word.chop(1);
  return word;
}

ModelHand::ModelHand(QWidget* owner) : QObject(owner), window(owner) {}

ModelHand::~ModelHand() { StopListening(); }

QString ModelHand::DefaultPath() {
  const QString home = qEnvironmentVariable("KESK_HOME");
  const QString folder = home.isEmpty() ? QDir::home().filePath(QStringLiteral(".kesk")) : home;
  return QDir(folder).filePath(QStringLiteral("window.sock"));
}

QString ModelHand::TokenPathFor(const QString& path) { return path + QStringLiteral(".token"); }

bool ModelHand::Listen(const QString& path, QString& why) {
  QDir().mkpath(QFileInfo(path).absolutePath());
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
  // Reached only when no window answered the probe. From here the hand's earlier socket and token
  // are given up, even if the new start fails.
  StopListening();
  // Whatever is left at the path is the socket of a window that ended without closing it.
  QLocalServer::removeServer(path);
  server = new QLocalServer(this);
  // Has to be set before listen, which creates the socket with these access rights.
  server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server->listen(path)) {
    why = QStringLiteral("%1: %2").arg(path, server->errorString());
    delete server;
    server = nullptr;
    return false;
  }
  socketPath = server->fullServerName();
  // The array starts uninitialised and the loop fills each of its 32 bytes from the system's
  // generator; in hex the token is 64 characters long.
  QByteArray drawn(32, Qt::Uninitialized);
  for (char& byte : drawn) byte = static_cast<char>(QRandomGenerator::system()->bounded(256));
  token = drawn.toHex();
  tokenPath = TokenPathFor(path);
  QFile::remove(tokenPath);
  QFile file(tokenPath);
  // The permissions are set before the token is written, so no one else ever reads it.
  const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                       file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                       file.write(token) == token.size();
  file.close();
  if (!written) {
    // The sentence is built before StopListening, which clears tokenPath. The socket is closed
    // again too, so Listen never returns true without a token file.
    why = QStringLiteral("%1: the token file could not be written").arg(tokenPath);
    StopListening();
    return false;
  }
  return true;
}

// Can be called in any state: a null server and an empty tokenPath mean there is nothing to undo.
void ModelHand::StopListening() {
  if (server) {
    server->close();
    delete server;
    server = nullptr;
  }
  if (!tokenPath.isEmpty()) {
    QFile::remove(tokenPath);
    tokenPath.clear();
  }
  token.clear();
  socketPath.clear();
}

QString ModelHand::PickIsThePersons() { return QStringLiteral("Only you can pick. A model can read the ranking."); }

QString ModelHand::ApproveIsThePersons() { return QStringLiteral("Only you can approve. A model can propose."); }

QString ModelHand::AssistantControlIsThePersons() {
  return QStringLiteral("Only you can allow assistant control. A model cannot give itself control of the window.");
}

QString ModelHand::HandMayNotPress(const QString& id) {
  // The switch that lets a model drive the window must never be turned by one.
  if (id == QLatin1String("ai.allow-assistant-control")) return AssistantControlIsThePersons();
  if (!id.startsWith(QLatin1String("goal."))) return QString();
  static const QRegularExpression cuts(QStringLiteral("[.-]"));
  // "goal." is 5 characters, so "goal.pick-2" is cut into "pick" and "2" and refused. "pick"
  // counts only as the whole first piece, while "approve" counts at the start of any piece, as in
  // "goal.plan.approve-all".
  const QStringList pieces = id.mid(5).split(cuts, Qt::SkipEmptyParts);
  if (!pieces.isEmpty() && pieces.first() == QLatin1String("pick")) return PickIsThePersons();
  for (const QString& piece : pieces)
    if (piece.startsWith(QLatin1String("approve"))) return ApproveIsThePersons();
  return QString();
}
