// The material cards of the render panel's subject, read from the part specs beside
// its files, and the families of the cards on this machine's shelf, asked of the
// engine once per panel.
#include "render/RenderPanel.h"

#include "common/FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A part spec is small; anything larger beside a part is not a spec and is not read.
constexpr qint64 kRenderCardsSpecCap = qint64(16) << 20;

QJsonDocument RenderCardsParsed(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile() || info.size() > kRenderCardsSpecCap) return QJsonDocument();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QJsonDocument();
  return QJsonDocument::fromJson(file.readAll());
}

// The card named by the spec beside a part's file: the file's name up to its last dot,
// with ".cadspec.json" as the window writes a part's spec beside its STEP, or with
// ".json" as earlier projects kept it, in the same folder.
QString RenderCardBeside(const QString& file) {
  const QFileInfo info(file);
  const QString name = info.fileName();
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  const QString base = dot >= 0 ? name.left(dot) : name;
  const QDir folder(info.absolutePath());
  for (const QString& specName : {PartSpecFileName(base), base + QStringLiteral(".json")}) {
    const QString path = folder.filePath(specName);
    if (QFileInfo(path).isFile())
      return RenderCardsParsed(path).object().value(QLatin1String("material")).toString();
  }
  return QString();
}

void RenderCardLeaves(const QJsonObject& tree, const QString& folder, QMap<QString, QString>& cards) {
  for (const QJsonValue& value : tree.value(QLatin1String("children")).toArray()) {
    const QJsonObject element = value.toObject();
    if (element.value(QLatin1String("kind")).toString() == QLatin1String("assembly")) {
      RenderCardLeaves(element, folder, cards);
      continue;
    }
    const QString path = QDir(folder).filePath(element.value(QLatin1String("path")).toString());
    const QString card = RenderCardBeside(path);
    if (!card.isEmpty()) cards.insert(element.value(QLatin1String("name")).toString(), card);
  }
}

}  // namespace

void RenderPanel::ReadCardsOfSubject() {
  cardOfPart.clear();
  cardsNote.clear();
  if (shown.subject.isEmpty()) return;
  if (Kind(shown.subject) == QLatin1String("assembly")) {
    QFile file(shown.subject);
    if (!file.open(QIODevice::ReadOnly)) {
      cardsNote = QStringLiteral("%1 could not be opened here").arg(QFileInfo(shown.subject).fileName());
      return;
    }
    file.close();
    const QJsonObject record = RenderCardsParsed(shown.subject).object();
    RenderCardLeaves(record.value(QLatin1String("tree")).toObject(), QFileInfo(shown.subject).absolutePath(),
                     cardOfPart);
  } else {
    const QString card = RenderCardBeside(shown.subject);
    if (!card.isEmpty()) cardOfPart.insert(QStringLiteral("*"), card);
  }
  if (!cardOfPart.isEmpty()) AskCards();
}

void RenderPanel::AskCards() {
  if (cardsAsked) return;
  cardsAsked = true;
  Engine::RunJsonAsync(
      this, {QStringLiteral("materials"), QStringLiteral("list")},
      [this](const EngineReply& reply) {
        familiesRead = reply.json.isArray();
        if (!familiesRead) familiesUnreadWhy = reply.sentence();
        for (const QJsonValue& value : reply.json.array()) {
          const QJsonObject card = value.toObject();
          familyOfCard.insert(card.value(QLatin1String("name")).toString(),
                              card.value(QLatin1String("family")).toString());
        }
        Note();
      },
      120000);
}
