// The hand's words, paths, token checks, the reading of a peer's lines and replies. This
// file is built into the base (the foundations' hand ids are made with Slug, and the
// line reader is fuzzed there), so it holds nothing that needs the window's code:
// listening, serving and the ops live in the window's files.

#include "common/ModelHand.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QWidget>

QString ModelHand::Plain(const QString& text) {
  QString plain;
  plain.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A mark is an "&" not followed by another; of "&&" the first goes and the second stays.
    if (text[i] == u'&' && (i + 1 >= text.size() || text[i + 1] != u'&')) continue;
    if (text[i] == u'&') ++i;
    plain += text[i];
  }
  return plain.trimmed();
}

bool ModelHand::HidesText(const QObject* control) {
  // Not even a password's length is the hand's to tell.
  const auto* edit = qobject_cast<const QLineEdit*>(control);
  return edit && edit->echoMode() != QLineEdit::Normal;
}

QString ModelHand::QtDefaultTip(const QString& text) {
  QString tip = Plain(text);
  if (tip.endsWith(QLatin1String("..."))) tip.chop(3);
  if (tip.endsWith(QChar(0x2026))) tip.chop(1);
  return tip.trimmed();
}

QString ModelHand::ActionLabel(const QAction* action) {
  if (!action) return QString();
  const QString plainLabel = action->property("plainLabel").toString();
  return Plain(plainLabel.isEmpty() ? action->text() : plainLabel);
}

QString ModelHand::IdOf(const QObject* object) { return object ? object->property("handId").toString() : QString(); }

QString ModelHand::Slug(const QString& label) {
  static const QRegularExpression outside(QStringLiteral("[^a-z0-9]+"));
  QString word = QtDefaultTip(label).toLower();
  word.replace(outside, QStringLiteral("-"));
  while (word.startsWith(u'-')) word.remove(0, 1);
  while (word.endsWith(u'-')) word.chop(1);
  return word;
}

ModelHand::ModelHand(QWidget* window, std::function<QJsonObject()> said, std::function<QImage()> picture)
    : QObject(window), window(window), said(std::move(said)), picture(std::move(picture)) {
  if (qApp) qApp->installEventFilter(this);
}

ModelHand::~ModelHand() {
  if (!tokenPath.isEmpty()) QFile::remove(tokenPath);
}

bool ModelHand::eventFilter(QObject*, QEvent* event) {
  // Menus and tool rows gain and lose entries without any hand id changing: the
  // catalogue must be built again after either.
  const QEvent::Type type = event->type();
  if (type == QEvent::ActionAdded || type == QEvent::ActionRemoved) ++controlsRevision;
  return false;
}

QString ModelHand::DefaultPath() {
  const QString home = qEnvironmentVariable("KESK_HOME");
  const QString folder = home.isEmpty() ? QDir::home().filePath(QStringLiteral(".kesk")) : home;
  return QDir(folder).filePath(QStringLiteral("window.sock"));
}

QString ModelHand::ShotsFolder() {
  return QDir(QFileInfo(DefaultPath()).absolutePath()).filePath(QStringLiteral("shots"));
}

QString ModelHand::TokenPathFor(const QString& path) { return path + QStringLiteral(".token"); }

QJsonObject ModelHand::WithToken(const QJsonObject& request, const QString& socketPath) {
  QFile file(TokenPathFor(socketPath));
  if (!file.open(QIODevice::ReadOnly)) return request;
  QJsonObject with = request;
  with.insert(QStringLiteral("token"), QString::fromLatin1(file.readAll()).trimmed());
  return with;
}

void ModelHand::StopListening() {
  if (server) {
    server->close();
    // The accepted connections are the server's children and go with it.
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

bool ModelHand::TokenMatches(const QJsonValue& given) const {
  const QByteArray asked = given.toString().toLatin1();
  if (token.isEmpty()) return false;
  // Every byte of the common length is looked at, so the time taken does not tell a
  // guesser how much of the token was right.
  const qsizetype common = qMin(asked.size(), token.size());
  unsigned char differs = asked.size() == token.size() ? 0 : 1;
  for (qsizetype i = 0; i < common; ++i)
    differs |= static_cast<unsigned char>(asked[i]) ^ static_cast<unsigned char>(token[i]);
  return differs == 0;
}

bool ModelHand::MakePrivateFolder(const QString& folder) {
  const QString whole = QDir::cleanPath(QDir(folder).absolutePath());
  if (QFileInfo(whole).isDir()) return true;
  // The data folder holds the socket, its token and the window's pictures: a folder made
  // for them is the owner's alone from the moment it exists.
  QStringList missing;
  for (QString up = whole; !QFileInfo::exists(up) && !QFileInfo(up).isSymLink();) {
    missing.prepend(up);
    const QString parent = QFileInfo(up).path();
    if (parent == up) break;
    up = parent;
  }
  for (const QString& made : missing)
    if (!QDir().mkdir(made, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) &&
        !QFileInfo(made).isDir())
      return false;
  return QFileInfo(whole).isDir();
}

bool ModelHand::IsOp(const QString& op) {
  static const QStringList kOps = {
      QStringLiteral("list"),  QStringLiteral("press"), QStringLiteral("type"),  QStringLiteral("select"),
      QStringLiteral("click"), QStringLiteral("drag"),  QStringLiteral("hover"), QStringLiteral("key"),
      QStringLiteral("wheel"), QStringLiteral("choose"), QStringLiteral("read"), QStringLiteral("file"),
      QStringLiteral("close"), QStringLiteral("say"),   QStringLiteral("shot"),  QStringLiteral("scroll")};
  return kOps.contains(op);
}

QString ModelHand::WhyNoSuchOp(const QString& op) {
  return QStringLiteral("needs  an op of list, press, type, select, click, drag, hover, key, wheel, choose, read, "
                        "file, close, say, shot or scroll, and %1 is none of them")
      .arg(op.isEmpty() ? QStringLiteral("nothing") : op);
}

ModelHand::PeerLine ModelHand::TakeLine(QIODevice& from, qint64 limit) const {
  PeerLine line;
  if (!from.canReadLine()) {
    // Megabytes with no line end are no request: the peer is cut off, unanswered. A
    // complete line longer than that is read as any other.
    if (from.bytesAvailable() > limit) line.kind = PeerLine::Kind::CutOff;
    return line;
  }
  // Blanks and line ends go at both ends, so that "\r\n" ends a line too.
  const QByteArray text = from.readLine().trimmed();
  if (text.isEmpty()) {
    line.kind = PeerLine::Kind::Blank;
    return line;
  }
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(text, &error);
  if (!document.isObject()) {
    // A line that parses but is no object has nothing wrong to report as JSON.
    line.kind = PeerLine::Kind::Refused;
    line.refused = QStringLiteral("needs  one JSON object per line: %1")
                       .arg(error.error == QJsonParseError::NoError ? QStringLiteral("an array is not one")
                                                                    : error.errorString());
    return line;
  }
  QJsonObject request = document.object();
  line.seq = request.value(QStringLiteral("seq"));
  if (!TokenMatches(request.value(QStringLiteral("token")))) {
    line.kind = PeerLine::Kind::Refused;
    line.id = request.value(QStringLiteral("id")).toString();
    line.refused = WhyNoToken();
    return line;
  }
  request.remove(QStringLiteral("token"));
  const QString op = request.value(QStringLiteral("op")).toString();
  if (!IsOp(op)) {
    line.kind = PeerLine::Kind::Refused;
    line.refused = WhyNoSuchOp(op);
    return line;
  }
  line.kind = PeerLine::Kind::Request;
  line.request = request;
  return line;
}

void ModelHand::Reply(QLocalSocket* socket, QJsonObject reply, const QJsonValue& seq) {
  if (!socket || socket->state() != QLocalSocket::ConnectedState) return;
  if (!seq.isUndefined()) reply.insert(QStringLiteral("seq"), seq);
  socket->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
  socket->flush();
}

QJsonObject ModelHand::Said() const { return said ? said() : QJsonObject(); }

QJsonObject ModelHand::Refuse(const QString& id, const QString& why) const {
  return QJsonObject{{QStringLiteral("ok"), false},
                     {QStringLiteral("id"), id},
                     {QStringLiteral("refused"), why},
                     {QStringLiteral("said"), Said()}};
}

QString ModelHand::PickIsThePersons() { return QStringLiteral("Only you can pick. A model can read the ranking."); }

QString ModelHand::ApproveIsThePersons() { return QStringLiteral("Only you can approve. A model can propose."); }

QString ModelHand::AssistantControlIsThePersons() {
  return QStringLiteral("Only you can allow assistant control. A model cannot give itself control of the window.");
}

QString ModelHand::WhyNoToken() {
  return QStringLiteral("needs  the token this window wrote beside its socket, as \"token\" in every request");
}

QString ModelHand::KeptForThePerson(const QObject* object) {
  if (!object) return QString();
  const QString refuse = object->property("handRefuse").toString();
  return refuse.isEmpty() ? HandMayNotPress(IdOf(object)) : refuse;
}

QString ModelHand::HandMayNotPress(const QString& id) {
  // The switch that lets a model drive the window must never be turned by one.
  if (id == QLatin1String("ai.allow-assistant-control")) return AssistantControlIsThePersons();
  if (!id.startsWith(QLatin1String("goal."))) return QString();
  static const QRegularExpression cuts(QStringLiteral("[.-]"));
  const QStringList pieces = id.mid(5).split(cuts, Qt::SkipEmptyParts);
  if (!pieces.isEmpty() && pieces.first() == QLatin1String("pick")) return PickIsThePersons();
  for (const QString& piece : pieces)
    if (piece.startsWith(QLatin1String("approve"))) return ApproveIsThePersons();
  return QString();
}
