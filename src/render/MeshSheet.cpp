/*
 * Draws the result page of a mesh edit from one MeshShown value. Each call of Show wipes the page
 * and lays it out again from the top: the subject, any message, then the stage table, checks,
 * files and mismatches if a record was read. The helpers that add rows also add their text to
 * said, so the page can be had as plain lines in the order drawn. Show must reset said and the
 * stage counter together with the layout, because the helpers only ever add to them. Object names
 * given to the rows are what FocusControl later looks for.
 */
#include "render/MeshSheet.h"

#include "common/Explain.h"
#include "sheets/SheetRows.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QColor kMeshSheetLight{0xc0, 0xc0, 0xc0};
// The dim ink sets apart what is missing, open, not held or merely explained from the ordinary
// readings.
const QColor kMeshSheetDim{0x8a, 0x8f, 0x98};
// Stands in a cell for a reading that was not taken, so that it cannot be mistaken for a measured
// 0.
const QString kMeshSheetNone = QStringLiteral("-");

}  // namespace

MeshSheet::MeshSheet(QWidget* parent) : QWidget(parent) {
  const SheetRows::Page built = SheetRows::BuildPage(this, "MeshSheetInfo");
  page = built.body;
  rows = built.rows;
  info = built.info;
  // An empty value draws the "none" and "None" rows, so the page is complete before any edit. It
  // must come after the three fields above are set, as Show writes through them.
  Show(MeshShown());
}

MeshSheet::~MeshSheet() = default;

void MeshSheet::Row(const QString& objectName, const QString& name, const QString& value, const QColor& colour,
                    const QString& reason) {
  QLabel* cell = SheetRows::TwoCellRow(page, rows, said, name, value, colour, false);
  // File names and record texts are shown as they are written; left to itself, a label could take
  // text with angle brackets for markup.
  cell->setTextFormat(Qt::PlainText);
  SheetRows::MarkReasoned(cell, info, objectName, reason);
}

// Adds one line of the Counts table. The column widths here (250, 84, 64, 124, 124, 260) repeat
// those of the heading line in Show, and the two must change together or the figures no longer
// stand under their headings.
void MeshSheet::Stage(const QString& name, const MeshReadingRow& reading, const QString& reason) {
  auto [row, line] = SheetRows::OpenLine(page);
  // The counter is read here and raised at the end, so the first line is MeshSheetStage0 and each
  // later one gets a name of its own.
  row->setObjectName(QStringLiteral("MeshSheetStage%1").arg(stages));
  TakesTabFocusForItsReason(row);
  Explain::For(row, info, reason);
  const QString volume = reading.hasVolume ? SheetRows::Trimmed(reading.volumeMm3, 6) : kMeshSheetNone;
  const QString area = reading.hasArea ? SheetRows::Trimmed(reading.areaMm2, 6) : kMeshSheetNone;
  const QString box =
      reading.hasBox
          ? QStringLiteral("%1, %2, %3 to %4, %5, %6")
                .arg(SheetRows::Trimmed(reading.boxMinMm[0], 6), SheetRows::Trimmed(reading.boxMinMm[1], 6),
                     SheetRows::Trimmed(reading.boxMinMm[2], 6), SheetRows::Trimmed(reading.boxMaxMm[0], 6),
                     SheetRows::Trimmed(reading.boxMaxMm[1], 6), SheetRows::Trimmed(reading.boxMaxMm[2], 6))
          : kMeshSheetNone;
  const QString triangles = QString::number(reading.triangles);
  line->addWidget(SheetRows::TextCell(row, name, kMeshSheetLight, 250));
  line->addWidget(SheetRows::NumberCell(row, triangles, kMeshSheetLight, 84));
  line->addWidget(SheetRows::TextCell(row, reading.closed ? QStringLiteral("yes") : QStringLiteral("no"),
                                      reading.closed ? kMeshSheetLight : kMeshSheetDim, 64));
  line->addWidget(SheetRows::NumberCell(row, volume, kMeshSheetLight, 124));
  line->addWidget(SheetRows::NumberCell(row, area, kMeshSheetLight, 124));
  line->addWidget(SheetRows::TextCell(row, box, kMeshSheetLight, 260));
  line->addStretch(1);
  rows->addWidget(row);
  // The plain line has the same six columns, parted by tabs, but says "closed" or "open" where the
  // cell says "yes" or "no", since a bare "yes" would mean little away from its heading. All six
  // texts go in through one arg call, so a "%2" inside a step's name is not taken for a
  // placeholder.
  said << QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6")
              .arg(name, triangles, reading.closed ? QStringLiteral("closed") : QStringLiteral("open"), volume, area,
                   box);
  ++stages;
}

// For texts of any length: the label wraps, and its text can be selected with the mouse for
// copying.
void MeshSheet::Words(const QString& text, const QColor& colour) {
  auto* label = new QLabel(text, page);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setStyleSheet(SheetRows::Ink(colour));
  rows->addWidget(label);
  said << text;
}

void MeshSheet::Show(const MeshShown& shown) {
  SheetRows::WipeLayout(rows);
  SheetRows::ResetInfo(info);
  said.clear();
  // Without this a second Show would go on counting, and its first stage would no longer be
  // MeshSheetStage0.
  stages = 0;

  SheetRows::Heading(rows, page, said, QStringLiteral("Mesh edit"), false);
  if (shown.stl.isEmpty())
    Row(QStringLiteral("MeshSheetSubject"), QStringLiteral("STL"), QStringLiteral("none"), kMeshSheetLight,
        QStringLiteral("nothing has been chosen on the Mesh panel"));
  else
    Row(QStringLiteral("MeshSheetSubject"), QStringLiteral("STL"), QFileInfo(shown.stl).fileName(), kMeshSheetLight,
        QStringLiteral("in %1").arg(shown.folder));

  const MeshEditFacts& facts = shown.facts;
  // A message and a record are independent. With words alone the page ends after them; with words
  // and a record the message stands above the full tables; with neither, a single "None" row says
  // so; with a record alone the tables follow at once.
  if (!shown.words.isEmpty()) {
    SheetRows::Heading(rows, page, said, shown.heading.isEmpty() ? QStringLiteral("Not edited") : shown.heading,
                       true);
    Words(shown.words, kMeshSheetDim);
    if (!facts.read) {
      // Every way out of Show adds this stretch, which takes up the spare height so that the rows
      // stay together at the top.
      rows->addStretch(1);
      return;
    }
  } else if (!facts.read) {
    Row(QStringLiteral("MeshSheetState"), QStringLiteral("record"), QStringLiteral("None"), kMeshSheetDim,
        QStringLiteral("no edit has answered in this window; Edit Mesh on the panel starts one"));
    rows->addStretch(1);
    return;
  }

  SheetRows::Heading(rows, page, said, QStringLiteral("Counts"), true);
  // The heading line is built by hand rather than through Stage, so it takes no stage number, and
  // its column names are not added to said.
  auto [head, headLine] = SheetRows::OpenLine(page);
  headLine->addWidget(SheetRows::HeadCell(head, QStringLiteral("stage"), 250, false));
  headLine->addWidget(SheetRows::HeadCell(head, QStringLiteral("triangles"), 84, true));
  headLine->addWidget(SheetRows::HeadCell(head, QStringLiteral("closed"), 64, false));
  headLine->addWidget(SheetRows::HeadCell(head, QStringLiteral("volume mm³"), 124, true));
  headLine->addWidget(SheetRows::HeadCell(head, QStringLiteral("area mm²"), 124, true));
  headLine->addWidget(SheetRows::HeadCell(head, QStringLiteral("box mm"), 260, false));
  headLine->addStretch(1);
  rows->addWidget(head);

  // Lines follow the order of the work: the input, each step, then the result as read twice. Two
  // steps therefore give five lines, MeshSheetStage0 to MeshSheetStage4.
  Stage(QStringLiteral("before"), facts.before, QStringLiteral("Blender's reading of the input as it imported it"));
  for (qsizetype i = 0; i < facts.steps.size(); ++i) {
    const MeshStepRow& step = facts.steps.at(i);
    // The wording of the request is preferred; the bare operation name serves when the record
    // holds none. Numbers start at 1, as in the panel's list.
    Stage(QStringLiteral("%1. %2").arg(QString::number(i + 1), step.asked.isEmpty() ? step.op : step.asked),
          step.after, QStringLiteral("Blender's reading after this modifier, triangulated"));
  }
  Stage(QStringLiteral("after, Blender"), facts.after, QStringLiteral("Blender's reading of the mesh it wrote"));
  Stage(QStringLiteral("after, read back"), facts.readBack,
        QStringLiteral("Kesk's own reader over the file that landed (%1 STL); volume by the divergence theorem, and "
                       "the record compares it with Blender's reading above")
            .arg(facts.readBackFormat));

  SheetRows::Heading(rows, page, said,
                     QStringLiteral("Checks, %1 of %2 held")
                         .arg(QString::number(facts.ChecksHeld()), QString::number(facts.ChecksTotal())),
                     true);
  // Runs on across all steps, since object names must differ over the whole page: if step 1 has
  // two checks, they are MeshSheetCheck0 and MeshSheetCheck1, and step 2 begins at
  // MeshSheetCheck2.
  int number = 0;
  for (qsizetype i = 0; i < facts.steps.size(); ++i) {
    for (const MeshCheckRow& check : facts.steps.at(i).checks) {
      Row(QStringLiteral("MeshSheetCheck%1").arg(number++),
          check.holds ? QStringLiteral("holds") : QStringLiteral("does not hold"),
          QStringLiteral("step %1: %2").arg(QString::number(i + 1), check.says),
          check.holds ? kMeshSheetLight : kMeshSheetDim, check.figures);
    }
  }

  SheetRows::Heading(rows, page, said, QStringLiteral("Files"), true);
  Row(QStringLiteral("MeshSheetOut"), QStringLiteral("written"), facts.outputPath, kMeshSheetLight,
      QStringLiteral("%1 bytes, sha256 %2").arg(QString::number(facts.outputBytes), facts.outputSha256));
  Row(QStringLiteral("MeshSheetOf"), QStringLiteral("read"), facts.ofPath, kMeshSheetLight,
      QStringLiteral("Checksum %1").arg(facts.ofSha256));
  Row(QStringLiteral("MeshSheetEngine"), QStringLiteral("engine"), facts.engine, kMeshSheetLight,
      QStringLiteral("the Blender that ran the modifiers, offline"));
  Row(QStringLiteral("MeshSheetSeconds"), QStringLiteral("time"),
      QStringLiteral("%1 s").arg(SheetRows::Trimmed(facts.seconds, 3)), kMeshSheetLight,
      QStringLiteral("the whole run, Blender's start included"));
  Row(QStringLiteral("MeshSheetRecorded"), QStringLiteral("recorded"), facts.recordedAt, kMeshSheetLight,
      QStringLiteral("by the clock of the machine that wrote it"));
  Row(QStringLiteral("MeshSheetSpec"), QStringLiteral("Definition checksum"), facts.specSha256, kMeshSheetLight,
      QStringLiteral("of the spec as the seam parsed it"));

  // This section appears only when there is something in it, whereas the "Not Shown" row below is
  // drawn for every record and says "none" when the list is empty.
  if (!facts.mismatches.isEmpty()) {
    SheetRows::Heading(rows, page, said, QStringLiteral("Mismatches"), true);
    for (const QString& mismatch : facts.mismatches) Words(mismatch, kMeshSheetDim);
  }
  Row(QStringLiteral("MeshSheetUnshown"), QStringLiteral("Not Shown"),
      facts.notShown.isEmpty() ? QStringLiteral("none") : facts.notShown.join(QStringLiteral(", ")), kMeshSheetDim,
      QStringLiteral("keys of the record this page draws no row for"));
  rows->addStretch(1);
}

// Reaches only rows that the last Show drew: "MeshSheetOut", for instance, exists only while a
// record is on the page.
bool MeshSheet::FocusControl(const QString& objectName, QString& answer) {
  return SheetRows::Reach(this, info, "row", "mesh page", objectName, answer);
}
