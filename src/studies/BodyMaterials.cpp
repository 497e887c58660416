#include "studies/BodyMaterials.h"

#include "common/Explain.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "common/MaterialsRecord.h"
#include "common/Style.h"
#include "engine/Engine.h"
#include "records/BodyInterior.h"
#include "studies/MovedPaths.h"

#include <QComboBox>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBodiesListingMs = 120000;

// A body's point inside comes back from each listing of the same faces alike; written in
// a study file and read back it may have lost the last digits.
bool SameInside(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  for (size_t i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) > 1e-6 * std::max(1.0, std::abs(a[i]))) return false;
  return true;
}

}  // namespace

BodyMaterials::BodyMaterials(QWidget* form, QLabel* infoLine, QComboBox* materials, const QString& prefix,
                             QObject* owner)
    : QObject(owner), materialBox(materials), infoLabel(infoLine) {
  bodyBox = new QComboBox(form);
  HandId(bodyBox, prefix + QStringLiteral(".material-body"));
  bodiesLabel = new QLabel(form);
  bodiesLabel->setTextFormat(Qt::PlainText);
  bodiesLabel->setWordWrap(true);
  bodiesLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::MinimumExpanding);
  bodiesLabel->setStyleSheet(Style::Ink(QColor(192, 192, 192), false));
  bodiesLabel->setFocusPolicy(Qt::TabFocus);
  HandId(bodiesLabel, prefix + QStringLiteral(".bodies"));
  connect(bodyBox, &QComboBox::currentIndexChanged, this, &BodyMaterials::Picked);
}

void BodyMaterials::KeepTheRowsCards() {
  if (part.isEmpty() || rows.isEmpty()) return;
  QList<BodyMaterial> cards;
  for (const Row& row : rows)
    if (row.found) cards.append(BodyMaterial{row.name, row.insideMm, true, row.card});
  keptCards.insert(part, cards);
}

bool BodyMaterials::TakeKeptCards() {
  const auto kept = keptCards.constFind(part);
  if (kept == keptCards.cend()) return false;
  bool changed = false;
  for (Row& row : rows) {
    if (!row.found) continue;
    for (const BodyMaterial& body : *kept) {
      if (!body.hasInside || !SameInside(body.insideMm, row.insideMm)) continue;
      if (row.card != body.card) changed = true;
      row.card = body.card;
      break;
    }
  }
  return changed;
}

void BodyMaterials::KeepCards(const QString& path, const QList<BodyMaterial>& cards) {
  if (path.isEmpty()) return;
  // The file's cards go over those kept for the same bodies; a body it does not name keeps
  // the card it was given here.
  QList<BodyMaterial>& kept = keptCards[path];
  for (const BodyMaterial& card : cards) {
    const auto same = std::find_if(kept.begin(), kept.end(), [&card](const BodyMaterial& each) {
      return each.hasInside && SameInside(each.insideMm, card.insideMm);
    });
    if (same != kept.end())
      same->card = card.card;
    else
      kept.append(card);
  }
  if (path != part || listing || rows.isEmpty() || !TakeKeptCards()) return;
  ShowTheRowsCard();
}

void BodyMaterials::OfferCards(const QString& path, const QList<BodyMaterial>& cards, const QString& from) {
  if (path.isEmpty()) return;
  QList<std::array<double, 3>>& offered = offeredTo[path];
  const bool live = path == part && !listing && !rows.isEmpty();
  bool changed = false;
  for (const BodyMaterial& card : cards) {
    if (!card.hasInside || card.card.trimmed().isEmpty()) continue;
    if (std::any_of(offered.begin(), offered.end(),
                    [&card](const std::array<double, 3>& at) { return SameInside(at, card.insideMm); }))
      continue;
    offered.append(card.insideMm);
    if (live) {
      for (Row& row : rows) {
        if (!row.found || !SameInside(row.insideMm, card.insideMm) || !row.card.isEmpty()) continue;
        row.card = card.card.trimmed();
        row.cardFrom = from;
        changed = true;
      }
      continue;
    }
    // Listed later: the body takes it with the cards kept for it, unless it has its own.
    QList<BodyMaterial>& kept = keptCards[path];
    const auto same = std::find_if(kept.begin(), kept.end(), [&card](const BodyMaterial& each) {
      return each.hasInside && SameInside(each.insideMm, card.insideMm);
    });
    if (same == kept.end())
      kept.append(card);
    else if (same->card.isEmpty())
      same->card = card.card;
  }
  if (changed) ShowTheRowsCard();
}

void BodyMaterials::FolderMoved(const QString& from, const QString& to) {
  foldersMoved.append({from, to});
  MovedPaths::Move(part, from, to);
  MovedPaths::MoveKeys(keptCards, from, to);
  MovedPaths::MoveKeys(offeredTo, from, to);
}

void BodyMaterials::Reset() {
  KeepTheRowsCards();
  rows.clear();
  listedFaces = LooseListing();
  bodyCount = 0;
  listing = false;
  reason.clear();
  part.clear();
  ++asked;
  Note();
}

void BodyMaterials::Forget() {
  Reset();
  keptCards.clear();
  offeredTo.clear();
}

void BodyMaterials::Ask(const QString& path, int bodies, int faces) {
  KeepTheRowsCards();
  rows.clear();
  listedFaces = LooseListing();
  reason.clear();
  bodyCount = bodies;
  part = path;
  listing = bodies > 1;
  const int number = ++asked;
  Note();
  if (!listing) return;
  const QFileInfo file(path);
  QString operand;
  QString refused;
  QList<QString> args;
  if (Engine::Operand(file.fileName(), operand, refused))
    args = {QStringLiteral("cad"), QStringLiteral("faces"), QStringLiteral("--of"), operand, QStringLiteral("--limit"),
            QString::number(faces > 0 ? faces : 1)};
  const qsizetype movesBefore = foldersMoved.size();
  const auto answered = [this, path, number, movesBefore](const EngineReply& reply) {
    // A listing asked before the latest one, or of a part that is no longer the subject,
    // says nothing of the bodies held now.
    QString now = path;
    for (qsizetype i = movesBefore; i < foldersMoved.size(); ++i)
      MovedPaths::Move(now, foldersMoved[i].first, foldersMoved[i].second);
    if (number != asked || now != part) return;
    listing = false;
    if (!reply.ran)
      reason = reply.reason;
    else if (reply.exitCode != 0 || !reply.json.isObject())
      reason = reply.sentence();
    else {
      const QJsonArray listed = reply.json.object().value(QLatin1String("listed")).toArray();
      const QList<BodyInside> insides = InsidePoints(ReadBodyFaces(listed), bodyCount);
      listedFaces = ReadLooseListing(listed);
      rows.clear();
      for (const BodyInside& inside : insides)
        rows.append(Row{inside.solid, inside.name, inside.found, inside.insideMm, inside.reason, QString(), QString()});
      // A body given its card before is the same body listed again: it keeps the card.
      if (TakeKeptCards()) {
        ShowTheRowsCard();
        return;
      }
    }
    Note();
    emit Changed();
  };
  if (args.isEmpty()) {
    // The file's name would read as an option: the listing never starts, and says why
    // through the event loop as a run that did not start would.
    EngineReply never;
    never.reason = refused;
    QMetaObject::invokeMethod(this, [answered, never] { answered(never); }, Qt::QueuedConnection);
    return;
  }
  Engine::RunJsonAsyncIn(this, file.absolutePath(), args, answered, kBodiesListingMs);
}

bool BodyMaterials::Pick(int n, QString& why) {
  if (bodyCount < 2) {
    why = QStringLiteral("one body: the material is for the whole part");
    return false;
  }
  if (listing || rows.isEmpty()) {
    why = reason.isEmpty() ? QStringLiteral("the bodies are still being listed") : reason;
    return false;
  }
  if (n < 1 || n > rows.size()) {
    why = QStringLiteral("the part has %1 bodies and Solid%2 is none of them")
              .arg(QString::number(rows.size()), QString::number(n));
    return false;
  }
  bodyBox->setCurrentIndex(n - 1);
  return true;
}

bool BodyMaterials::PickByName(const QString& name, QString& why) {
  bool whole = false;
  const int n = name.startsWith(QLatin1String("Solid")) ? name.mid(5).toInt(&whole, 10) : 0;
  if (!whole) {
    why = QStringLiteral("%1 is not a body name; a body is Solid<n>").arg(name);
    return false;
  }
  return Pick(n, why);
}

bool BodyMaterials::SelectRow(int row) {
  if (bodyCount < 2 || row < 0 || row >= rows.size()) return false;
  bodyBox->setCurrentIndex(row);
  return true;
}

int BodyMaterials::At() const {
  if (bodyCount < 2 || rows.isEmpty()) return -1;
  const int at = bodyBox->currentIndex();
  return at >= 0 && at < rows.size() ? at : -1;
}

void BodyMaterials::TakeCard(const QString& card) {
  if (showingCard) return;
  const int at = At();
  if (bodyCount == 1) {
    // The one body's box names the material the part is given.
    Note();
    return;
  }
  if (at < 0 || rows[at].card == card) return;
  rows[at].card = card;
  rows[at].cardFrom.clear();
  Note();
  emit Changed();
}

void BodyMaterials::MaterialShown() {
  if (bodyCount == 1) Note();
  // The box filled anew may list a card it did not before: the chosen body's is shown.
  else if (At() >= 0 && materialBox && materialBox->currentData().toString() != rows[At()].card)
    Picked();
  else
    Note();
}

void BodyMaterials::ShowTheRowsCard() {
  if (At() >= 0 && materialBox) {
    Picked();
    return;
  }
  Note();
  emit Changed();
}

void BodyMaterials::Picked() {
  const int at = At();
  if (at < 0 || !materialBox) return;
  // A body without a card shows the box's first item. A card the box does not list (its
  // file gone from the library, or never written in this data folder) stays the body's:
  // its grade is offered where it is one, else the box shows no card and the bodies line
  // says why.
  int item = 0;
  const QString card = rows[at].card;
  if (!card.isEmpty()) {
    item = -1;
    for (int i = 0; i < materialBox->count(); ++i)
      if (materialBox->itemData(i).toString() == card) item = i;
    if (item < 0)
      item = materialBox->findData(QStringLiteral("std:%1").arg(card), Qt::UserRole,
                                   Qt::MatchExactly | Qt::MatchCaseSensitive);
  }
  if (materialBox->currentIndex() != item) {
    const bool before = showingCard;
    showingCard = true;
    materialBox->setCurrentIndex(item);
    showingCard = before;
  }
  Note();
  emit Changed();
}

bool BodyMaterials::CardOffered(const QString& card) const {
  if (!materialBox || card.isEmpty()) return false;
  for (const QString& data : {card, QStringLiteral("std:%1").arg(card)})
    if (materialBox->findData(data, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) return true;
  return false;
}

void BodyMaterials::Note() {
  {
    const QSignalBlocker quiet(bodyBox);
    const int before = bodyBox->currentIndex();
    bodyBox->clear();
    for (const Row& row : rows) bodyBox->addItem(row.name);
    if (!rows.isEmpty()) bodyBox->setCurrentIndex(before >= 0 && before < rows.size() ? before : 0);
    // One body is the part itself: named as the part, with the material the whole part is given.
    if (bodyCount == 1 && !part.isEmpty()) {
      // A card the chooser names in full ("Steel S235JR (EN 10025-2)") by its own short
      // name ("S235JR"), so that the row reads whole beside it; any other card, and typed
      // values, by the name the chooser shows, never by an id it does not show.
      QString given = QStringLiteral("no material chosen");
      if (materialBox && materialBox->currentIndex() >= 0) {
        const QString card = materialBox->currentData().toString();
        const QString grade = card.startsWith(QLatin1String("std:")) ? card.mid(4) : card;
        const QString shown = materialBox->currentText();
        given = !grade.isEmpty() && shown.contains(grade) ? grade : shown;
      }
      bodyBox->addItem(QStringLiteral("%1   %2").arg(QFileInfo(part).completeBaseName(), given));
      bodyBox->setCurrentIndex(0);
    }
  }
  bodyBox->setEnabled(bodyCount >= 2 && !rows.isEmpty());
  const QString head = bodyCount < 2       ? QStringLiteral("One body: the material is for the whole part")
                       : listing           ? QStringLiteral("Listing the bodies...")
                       : !reason.isEmpty() ? QStringLiteral("Bodies not listed: %1").arg(reason)
                                           : QStringLiteral("Body material");
  if (QWidget* holder = bodyBox->parentWidget()) Explain::For(holder, infoLabel, head);
  // The cards by the names the material box shows them by; the hand's lines keep the
  // cards as it names them.
  // A card the library, once listed, does not hold is said with its name, so that a body
  // never seems to have lost it.
  const bool listed = materialBox && materialBox->count() > 1;
  QStringList lines;
  for (const Row& row : rows) {
    const bool missing = listed && !row.card.isEmpty() && !CardOffered(row.card);
    lines.append(QStringLiteral("%1   %2%3%4%5")
                     .arg(row.name, row.card.isEmpty() ? QStringLiteral("not set") : MaterialCardShown(row.card),
                          row.card.isEmpty() || row.cardFrom.isEmpty() ? QString()
                                                                       : QStringLiteral(", as in %1").arg(row.cardFrom),
                          missing ? QStringLiteral(": this card is not in the materials library here; choose it "
                                                   "again, or another")
                                  : QString(),
                          row.found ? QString() : QStringLiteral("   (%1)").arg(row.why)));
  }
  bodiesLabel->setText(bodyCount < 2 ? QString() : rows.isEmpty() ? head : lines.join(QLatin1Char('\n')));
  bodiesLabel->setVisible(bodyCount > 1);
  Explain::For(bodiesLabel, infoLabel,
               bodyCount > 1 ? QStringLiteral("Each body is named in the study file by a point inside it, found from "
                                              "its own faces")
                             : QString());
}

QString BodyMaterials::Blocking(const QString& partName) const {
  if (bodyCount < 2) return QString();
  if (listing) return QStringLiteral("the %1 bodies of %2 are being listed").arg(QString::number(bodyCount), partName);
  if (!reason.isEmpty()) return reason;
  for (const Row& row : rows) {
    if (!row.found) return QStringLiteral("%1 has no point inside it to name it by: %2").arg(row.name, row.why);
    if (row.card.isEmpty()) return QStringLiteral("%1 has no material").arg(row.name);
  }
  return QString();
}

QString BodyMaterials::StepText() const {
  QStringList named;
  for (const Row& row : rows) {
    if (row.card.isEmpty()) return QString();
    named.append(QStringLiteral("%1 %2").arg(row.name, MaterialCardShown(row.card)));
  }
  return named.join(QStringLiteral(", "));
}

QStringList BodyMaterials::StepLinesPartly() const {
  const bool some = std::any_of(rows.begin(), rows.end(), [](const Row& row) { return !row.card.isEmpty(); });
  const bool all = std::all_of(rows.begin(), rows.end(), [](const Row& row) { return !row.card.isEmpty(); });
  QStringList lines;
  if (!some || all) return lines;
  for (const Row& row : rows)
    lines.append(row.card.isEmpty() ? QStringLiteral("%1 not set").arg(row.name)
                                    : QStringLiteral("%1 %2").arg(row.name, MaterialCardShown(row.card)));
  return lines;
}

QStringList BodyMaterials::Said() const {
  QStringList lines;
  for (const Row& row : rows)
    lines.append(QStringLiteral("%1\t%2\t%3")
                     .arg(row.name, row.card.isEmpty() ? QStringLiteral("not set") : row.card,
                          row.found ? FigureJoined3(row.insideMm[0], row.insideMm[1], row.insideMm[2],
                                                    QStringLiteral(", "), QStringLiteral("mm"), 4, Figures::Zeros::Trim)
                                    : row.why));
  return lines;
}

QList<BodyMaterial> BodyMaterials::Plan() const {
  QList<BodyMaterial> plan;
  if (bodyCount < 2) return plan;
  for (const Row& row : rows) plan.append(BodyMaterial{row.name, row.insideMm, row.found, row.card});
  return plan;
}

int BodyMaterials::BodyOfFace(const QString& token) const {
  if (bodyCount < 2 || listing) return 0;
  return LooseBodyOf(listedFaces.faces, token);
}

QList<int> BodyMaterials::Unreached(const QStringList& tokens) const {
  if (bodyCount < 2 || listing || rows.size() != bodyCount) return {};
  bool known = false;
  const QList<int> loose = LooseBodies(listedFaces, bodyCount, tokens, known);
  return known ? loose : QList<int>();
}
