/*
 * Changes the column's data and talks to the engine: it loads a folder, attaches and reads
 * sources, adds regions and drops rows. Engine calls answer later, so the lists and reads carry
 * running numbers, and an answer that no longer matches is thrown away. Each path ends by storing
 * its state and calling Rebuild, which brings the rows in line. Where the person's choices change,
 * ChoicesEdited goes out before the change and Changed after it.
 */
#include "assist/GroundColumn.h"

#include "common/EngineWords.h"
#include "engine/Engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kGroundListMs = 120000;
constexpr int kGroundReadMs = 120000;
constexpr int kGroundDropMs = 30000;

}  // namespace

void GroundColumn::Read(const QString& folder) {
  // Only a different folder clears the attachments and choices. DropKept calls Read with the same
  // folder to refresh the list, and what the person had ticked or attached must survive that.
  if (folder != dir) {
    pending.clear();
    on.clear();
    sent.clear();
  }
  dir = folder;
  // Regions and kept sources are loaded again even for the same folder, since files may have come
  // or gone.
  regions.clear();
  kept = AskRecord::KeptList();
  if (dir.isEmpty()) {
    ++listsAsked;  // a list still out belongs to the folder left
    keptState = SheetRows::ReadState::NotAsked;
    Rebuild();
    return;
  }
  const QDir attachments(QDir(dir).filePath(QStringLiteral("assist/attachments")));
  const QStringList names =
      attachments.entryList({QStringLiteral("region-*.json")}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& name : names) {
    Region region;
    region.name = name;
    region.files << attachments.filePath(name);
    // Cuts the five characters of ".json": region-3.json becomes region-3 and then region-3.png.
    // The picture is optional, and goes second because Rebuild opens the second file if there is
    // one.
    const QString picture = name.left(name.size() - 5) + QStringLiteral(".png");
    if (QFileInfo::exists(attachments.filePath(picture))) region.files << attachments.filePath(picture);
    region.note = region.files.join(u'\n');
    regions << region;
  }
  // Set before ListKept, which may replace it at once with Refused when the folder cannot be
  // passed as an operand.
  keptState = SheetRows::ReadState::Asking;
  ListKept();
  Rebuild();
}

// Asks the engine for the kept sources and returns before the answer is in. On an early refusal it
// only stores the state, and Read does the Rebuild.
void GroundColumn::ListKept() {
  const int number = ++listsAsked;
  QString folder;
  QString why;
  if (!Engine::Operand(dir, folder, why)) {
    keptState = SheetRows::ReadState::Refused;
    keptReason = why;
    return;
  }
  const QString asked = dir;
  // Lists asked before a drop can come back after the one asked after it, and would
  // bring the dropped source back: only the latest list is taken.
  Engine::RunJsonAsync(
      this, {QStringLiteral("source"), QStringLiteral("list"), QStringLiteral("--dir"), folder},
      [this, number, asked](const EngineReply& reply) {
        // The number rules out an older list for the same folder, and the folder check rules out
        // one for a project since left. With lists 4 and 5 both out, the answer to 4 is ignored
        // even if it arrives last.
        if (number != listsAsked || asked != dir) return;
        using SheetRows::ReadState;
        // The checks run from the outside in: the engine did not run, it ran and failed, its
        // output is not an object, or the object does not read as a list. The first two are shown
        // as Refused, the others as Unreadable.
        if (!reply.ran) return ShowKept(ReadState::Refused, {}, reply.reason);
        if (reply.exitCode != 0) return ShowKept(ReadState::Refused, {}, reply.sentence());
        if (!reply.json.isObject())
          return ShowKept(ReadState::Unreadable, {},
                          EngineReply::NotShaped(QStringLiteral("kesk source list"),
                                                 QStringLiteral("the object it documents")));
        AskRecord::KeptList list;
        QString reason;
        if (!AskRecord::ReadKept(reply.json.object(), list, reason))
          return ShowKept(ReadState::Unreadable, list, reason);
        ShowKept(ReadState::Read, list, QString());
      },
      kGroundListMs);
}

void GroundColumn::ShowReview(SheetRows::ReadState state, const ReviewRecord& record, const QString& reason) {
  reviewState = state;
  review = record;
  reviewReason = reason;
  Rebuild();
}

void GroundColumn::ShowKept(SheetRows::ReadState state, const AskRecord::KeptList& list, const QString& reason) {
  keptState = state;
  kept = list;
  keptReason = reason;
  Rebuild();
}

// Attaches a path or link to the next question and starts reading it. Blank text, or a path
// already in the list, changes nothing and sends no signal.
void GroundColumn::AddPending(const QString& path) {
  const QString trimmed = path.trimmed();
  if (trimmed.isEmpty()) return;
  for (const Pending& attachment : pending)
    if (attachment.path == trimmed) return;
  Pending attachment;
  attachment.path = trimmed;
  emit ChoicesEdited();
  pending << attachment;
  // Passes the element inside pending and not the local copy. AskRead writes the read's number
  // into it, and SourceReadAnswer looks for that number in the list.
  AskRead(pending.last());
  Rebuild();
  emit Changed();
}

QString GroundColumn::ReadStoredIsThePersons() {
  return QStringLiteral("only the person reads an attachment the project file stored: it may name a web address or a "
                        "file outside the project");
}

// Starts the read of an attachment that came with the project. Only an entry still in NotAsked is
// taken, so choosing Read twice asks the engine once.
void GroundColumn::ReadStored(const QString& path) {
  for (Pending& attachment : pending) {
    if (attachment.path != path || attachment.state != SheetRows::ReadState::NotAsked) continue;
    // Comes before AskRead, which may turn the state into Refused straight away; set afterwards,
    // it would hide that refusal.
    attachment.state = SheetRows::ReadState::Asking;
    emit ChoicesEdited();
    AskRead(attachment);
    Rebuild();
    emit Changed();
    return;
  }
}

void GroundColumn::AskRead(Pending& attachment) {
  // The path is a person's or a project file's: it reaches the engine only as an
  // operand that cannot read as an option.
  QString operand;
  QString why;
  if (!Engine::Operand(attachment.path, operand, why)) {
    attachment.state = SheetRows::ReadState::Refused;
    attachment.reason = why;
    return;
  }
  // The number ties the answer to this one request. A path refused as an operand has already
  // returned above, so it neither takes a number nor counts as running.
  attachment.asked = ++readsAsked;
  ++readsRunning;
  Engine::RunJsonAsync(
      this, {QStringLiteral("source"), QStringLiteral("read"), operand},
      [this, path = attachment.path, asked = attachment.asked](const EngineReply& reply) {
        SourceReadAnswer(path, asked, reply);
      },
      kGroundReadMs);
}

void GroundColumn::SourceReadAnswer(const QString& path, int asked, const EngineReply& reply) {
  // Counted down before the stale check, because an answer nobody waits for still ends a read that
  // AskRead counted.
  --readsRunning;
  bool waited = false;
  // The path alone is not enough. If a file is attached as read 1, dropped and attached again as
  // read 2, the answer to read 1 finds the path but not its number and is ignored.
  for (const Pending& attachment : pending)
    if (attachment.path == path && attachment.asked == asked) waited = true;
  if (!waited) return;  // dropped, sent or attached again since it was asked
  using SheetRows::ReadState;
  if (!reply.ran) return ShowSourceRead(path, ReadState::Refused, {}, reply.reason);
  if (reply.exitCode != 0) return ShowSourceRead(path, ReadState::Refused, {}, reply.sentence());
  if (!reply.json.isObject())
    return ShowSourceRead(
        path, ReadState::Unreadable, {},
        EngineReply::NotShaped(QStringLiteral("kesk source read"), QStringLiteral("the object it documents")));
  AskRecord::SourceRead read;
  QString reason;
  if (!AskRecord::ReadSource(reply.json.object(), read, reason))
    return ShowSourceRead(path, ReadState::Unreadable, read, reason);
  ShowSourceRead(path, ReadState::Read, read, QString());
}

void GroundColumn::ShowSourceRead(const QString& path, SheetRows::ReadState state, const AskRecord::SourceRead& read,
                                  const QString& reason) {
  for (Pending& attachment : pending) {
    if (attachment.path != path) continue;
    attachment.state = state;
    attachment.read = read;
    attachment.reason = reason;
  }
  Rebuild();
  emit Changed();
}

// Adds a region, or replaces the one whose first file has the same name, so that saving a region
// again does not give two rows. Folders are not compared, and regions without files never match
// and are appended.
void GroundColumn::AddRegion(const QString& name, const QStringList& files, const QString& note) {
  const QString first = files.isEmpty() ? QString() : QFileInfo(files.first()).fileName();
  const Region region{name, files, note};
  bool replaced = false;
  for (Region& existing : regions) {
    if (existing.files.isEmpty() || QFileInfo(existing.files.first()).fileName() != first) continue;
    existing = region;
    replaced = true;
    break;
  }
  if (!replaced) regions << region;
  Rebuild();
}

void GroundColumn::Drop(const Item& item) {
  emit ChoicesEdited();
  switch (item.kind) {
    case Item::Pending:
      pending.removeIf([&item](const Pending& attachment) { return attachment.path == item.attach; });
      // Forgets the choice along with the row; a later attachment with the same slug then starts
      // from the default and does not inherit the old tick.
      on.remove(item.slug);
      Rebuild();
      emit Changed();
      return;
    case Item::Region: {
      QStringList removed;
      for (const QString& path : item.sources)
        if (QFile::remove(path)) removed << QFileInfo(path).fileName();
      regions.removeIf([&item](const Region& region) { return region.files == item.sources; });
      on.remove(item.slug);
      emit Said(QStringLiteral("removed  %1")
                    .arg(removed.isEmpty() ? QStringLiteral("-") : removed.join(QStringLiteral("  "))),
                removed.isEmpty());
      Rebuild();
      emit Changed();
      return;
    }
    case Item::Kept:
      // The row stays until the engine has answered, so Changed is sent from DropKept and not from
      // here.
      if (!dir.isEmpty()) DropKept(item);
      return;
    default:
      return;
  }
}

void GroundColumn::DropKept(const Item& item) {
  QString id;
  QString folder;
  QString why;
  // The digest and the folder come from the engine's list and the project: each still
  // goes out as one operand that cannot read as an option.
  if (!Engine::Operand(item.id.left(12), id, why) || !Engine::Operand(dir, folder, why)) {
    emit Said(why, true);
    return;
  }
  // Set before the redraw, which then greys Drop on all rows until the answer arrives. The items
  // have not changed, so a Redraw is enough.
  dropping = true;
  Redraw();
  Engine::RunReadableAsync(
      this, {QStringLiteral("source"), QStringLiteral("drop"), id, QStringLiteral("--dir"), folder},
      [this](const EngineReply& reply) {
        // Cleared before Read below, whose rebuild draws the Drop actions again and would
        // otherwise leave them greyed.
        dropping = false;
        const QString sentence = reply.ran ? (reply.out + reply.err).trimmed() : reply.reason;
        emit Said(WindowWords(sentence), !reply.ran || reply.exitCode != 0);
        // Whatever the answer, the rows show what the engine keeps now.
        Read(dir);
        emit Changed();
      },
      kGroundDropMs);
}
