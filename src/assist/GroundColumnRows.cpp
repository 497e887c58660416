/*
 * Turns the column's data into the flat list of rows that Redraw draws. Rebuild empties items and
 * refills it from the review record, the engine's kept sources, the regions and the pending
 * attachments, in that order, then settles which rows are switched on and redraws. It asks the
 * engine nothing, so it can be called after each change to that data. Choices already in on are
 * left as they are, except that a refused row is forced off.
 */
#include "assist/GroundColumn.h"

#include "assist/AssistCells.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool GroundIsLink(const QString& text) {
  return text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://"));
}

}  // namespace

void GroundColumn::Rebuild() {
  using SheetRows::ReadState;
  items.clear();
  // One tally is handed to SlugFor for all four groups, so a kept file and a pending one of the
  // same name are counted together. The slug keys the choice in on and names the row's controls.
  QMap<QString, int> counts;

  // Review rows appear only once the record has been read; in other states the group is left out.
  if (reviewState == ReadState::Read) {
    for (const ReviewRead& read : review.read) {
      Item item;
      item.kind = Item::Review;
      item.name = read.file;
      item.slug = SlugFor(read.file, counts);
      // Findings are matched to the file by its exact name in the record. A file with none still
      // gets a row, saying "0 findings"; only a count of 1 takes the singular.
      int findings = 0;
      for (const ReviewFinding& finding : review.findings)
        if (finding.record == read.file) ++findings;
      item.detail = QStringLiteral("%1 %2").arg(QString::number(findings),
                                                findings == 1 ? QStringLiteral("finding") : QStringLiteral("findings"));
      item.colour = AssistCells::kGrey;
      const QString path = QDir(dir).filePath(read.file);
      item.sources = {path};
      item.open = path;
      item.reason = QStringLiteral("kesk review read[]  %1").arg(read.file);
      items << item;
    }
  }

  for (const AskRecord::Kept& source : kept.kept) {
    Item item;
    item.kind = Item::Kept;
    item.name = source.name;
    item.slug = SlugFor(source.name, counts);
    item.id = source.sha256;
    item.detail = AskRecord::KeptSays(source);
    // The quote count is looked up by digest and not by name, so two sources with the same name
    // keep separate counts.
    if (quoted.contains(source.sha256))
      item.detail += QStringLiteral("  %1 quoted").arg(QString::number(quoted.value(source.sha256)));
    item.colour = AssistCells::kSilver;
    const QString copy = QDir(kept.dir).filePath(source.kept);
    item.open = copy;
    // A source attached from a local file that is still there goes out as that file;
    // anything else goes out as the engine's kept copy.
    item.attach = !GroundIsLink(source.origin) && QFileInfo(source.origin).isFile() ? source.origin : copy;
    item.reason = QStringLiteral("kept %1  reader %2  chars %3  origin %4")
                      .arg(source.kept, source.reader.isEmpty() ? QStringLiteral("-") : source.reader,
                           QString::number(source.chars), source.origin);
    items << item;
  }

  for (const Region& region : regions) {
    Item item;
    item.kind = Item::Region;
    item.name = region.name;
    // A region is keyed by its first file without the last suffix, so region-3.json gives
    // "region-3" as the base of the slug. Only a region without files falls back on its name.
    item.slug = SlugFor(region.files.isEmpty() ? region.name : QFileInfo(region.files.first()).completeBaseName(),
                        counts);
    QStringList suffixes;
    for (const QString& file : region.files) suffixes << QFileInfo(file).suffix().toUpper();
    item.detail = suffixes.join(QStringLiteral("  "));
    item.colour = AssistCells::kSilver;
    item.sources = region.files;
    // Read lists the JSON file first and its picture second, so Open prefers the picture. With one
    // file it opens that one, and value(0) gives an empty string when there is none, which greys
    // Open.
    item.open = region.files.size() >= 2 ? region.files.at(1) : region.files.value(0);
    item.reason = region.note;
    items << item;
  }

  for (const Pending& attachment : pending) {
    Item item;
    item.kind = Item::Pending;
    item.name = GroundIsLink(attachment.path) ? attachment.path : QFileInfo(attachment.path).fileName();
    item.slug = SlugFor(item.name, counts);
    item.attach = attachment.path;
    item.open = attachment.path;
    const AskRecord::SourceRead& read = attachment.read;
    switch (attachment.state) {
      case ReadState::NotAsked:
        item.detail = QStringLiteral("not read");
        // DrawRow shows an unread row unticked and greyed whatever on holds. The default stored
        // below is still true, so the row becomes ticked once its read has been asked for.
        item.unread = true;
        item.colour = AssistCells::kGrey;
        item.reason = QStringLiteral("%1 was stored with the project and is not read until you choose Read in its "
                                     "menu")
                          .arg(attachment.path);
        break;
      case ReadState::Asking:
        item.detail = QStringLiteral("asking");
        item.busy = true;
        item.colour = AssistCells::kGrey;
        item.reason = QStringLiteral("kesk source read %1").arg(attachment.path);
        break;
      case ReadState::Read:
        // A read that succeeded can still carry a refusal, either as a text in refused or as the
        // kind "refused"; both must be ruled out before the source is described.
        if (read.refused.isEmpty() && read.kind != QLatin1String("refused")) {
          // A negative page count means no number to show, so the detail is just "PDF"; 3 gives
          // "PDF 3 pages". Sources with a format show it with their size, such as "PNG 640x480",
          // followed by the kind.
          if (read.reader == QLatin1String("pdftext"))
            item.detail = read.pages < 0 ? QStringLiteral("PDF")
                                         : QStringLiteral("PDF %1 pages").arg(QString::number(read.pages));
          else if (read.format.isEmpty())
            item.detail = read.kind;
          else
            item.detail = QStringLiteral("%1 %2x%3  %4")
                              .arg(read.format, QString::number(read.width), QString::number(read.height), read.kind);
          item.detail += QStringLiteral("  not sent");
          item.colour = AssistCells::kSilver;
          item.reason = !read.note.isEmpty() ? read.note
                                             : QStringLiteral("reader %1  chars %2  bytes %3")
                                                   .arg(read.reader, QString::number(read.chars),
                                                        QString::number(read.bytes));
        } else {
          item.detail = QStringLiteral("refused");
          item.refused = true;
          item.colour = AssistCells::kGrey;
          item.reason = read.refused;
        }
        break;
      case ReadState::Refused:
      case ReadState::Unreadable: {
        // The toolkit's row names the state in its name; the column shows that word.
        const SheetRows::NothingRow nothing = SheetRows::SayNothing(attachment.state, attachment.reason);
        item.detail = nothing.name;
        item.colour = nothing.colour;
        item.refused = attachment.state == ReadState::Refused;
        item.reason = attachment.reason;
        break;
      }
    }
    items << item;
  }

  // Gives a first choice to rows that have none yet. Skipping known slugs is what keeps a person's
  // tick through the many rebuilds.
  for (const Item& item : items) {
    if (on.contains(item.slug)) continue;
    bool chosen = true;
    // Kept sources start switched off, as the project may hold many old ones. The exception is a
    // source whose origin is in sent: a file that has just gone out with a question stays on when
    // it comes back as a kept row.
    if (item.kind == Item::Kept) {
      chosen = false;
      for (const AskRecord::Kept& source : kept.kept)
        if (source.sha256 == item.id && sent.contains(source.origin)) chosen = true;
    }
    if (item.refused) chosen = false;
    on.insert(item.slug, chosen);
  }
  // A second pass is needed because a pending row gets its default while the read is still out. It
  // is stored as true then, and a refusal that arrives later has to overrule it.
  for (const Item& item : items)
    if (item.refused) on.insert(item.slug, false);

  // The new items carry unworded reasons, so the flag must be cleared before Redraw looks at it.
  reasonsWorded = false;
  Redraw();
}
