/*
 * Runs the engine's review over a directory and draws the answer as rows of facts and a table of
 * findings with buttons. Read resets the state, starts the query and stores the outcome; Redraw
 * then rebuilds the whole page from the stored state, and the same happens when the openable kinds
 * or the editor's refusal change. The findings table is measured before it is drawn, so that its
 * header and rows share column widths. The page opens no record itself: its buttons emit signals
 * that carry the record's name, and for editing the field too.
 */
#include "sheets/ReviewPage.h"

#include "common/Explain.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "common/RecordFields.h"
#include "engine/Engine.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kReviewTimeoutMs = 120000;
// The exit code the engine link gives a clean exit whose output did not parse as JSON.
constexpr int kReviewNotJson = -2;

const QColor kReviewStated{0xc0, 0xc0, 0xc0};
const QColor kReviewGrey{0x8a, 0x8f, 0x98};
const QColor kReviewPale{0xc8, 0xc8, 0xc8};

// The leading dot restricts the rule to widgets whose class is exactly QWidget, so the border goes
// to a door's box and not to the button inside it.
const QString kReviewFocusBorder = QStringLiteral(".QWidget:focus { border: 1px solid #0070e0; }");

const QString kReviewThresholdsWhy = QStringLiteral(
    "the lines this run was given, off the answer's own keys and not off a list this window keeps. The object is "
    "open (reviewrules:59-65) and a lane is adding to it; a threshold added tomorrow appears here without this page "
    "changing.");
const QString kReviewUnshownWhy = QStringLiteral(
    "fields this answer carries that this page draws no cell for, named rather than dropped; a record the reader "
    "never sees looks like evidence and is not");
const QString kReviewFigureWhy = QStringLiteral(
    "what stood at that field, with its unit on the cell. N/A is a value that does not exist rather than a low one: "
    "a card with no yield had nothing to divide the peak by. That differs from a factor of safety under the line "
    "(reviewrules:47-51).");
const QString kReviewLimitWhy = QStringLiteral(
    "the stated value the figure was compared against, where the rule has one. N/A is a rule with no line rather "
    "than a line of zero: a joint that carried load is a label, not a comparison.");
const QString kReviewSaysWhy = QStringLiteral(
    "the record's own string at the same place, or the field path where it carries none. reviewrules:7-12: the "
    "review writes no sentences of its own. A rule that explained itself in prose would put judgement into the "
    "record. This is that string, unchanged.");
const QString kReviewRecordDoorWhy = QStringLiteral(
    "opens this record's own reading page. The file the rule read, named as in the directory. This row's figure "
    "came from it.");

// The kinds of the read entries, each once in order of first appearance.
QString ReviewKindsRead(const QList<ReviewRead>& read) {
  // Three entries of kinds mesh, study and mesh give "mesh, study", while DrawRun puts the full
  // count in front: "3 (mesh, study)".
  if (read.isEmpty()) return QStringLiteral("none");
  QStringList kinds;
  for (const ReviewRead& entry : read)
    if (!kinds.contains(entry.kind)) kinds << entry.kind;
  return kinds.join(QStringLiteral(", "));
}

// A label that takes the focus for its reason and shows the focus border.
void ReviewMarkCell(QLabel* cell, QLabel* info, const QString& objectName, const QString& reason,
                    const QColor& colour) {
  cell->setObjectName(objectName);
  cell->setFocusPolicy(Qt::TabFocus);
  cell->setAttribute(Qt::WA_StyledBackground, true);
  // Setting a style sheet replaces the one the cell had, so the text colour has to be stated again
  // here; callers pass the colour the cell was built with. The name() call writes it as hex, such
  // as #c0c0c0.
  cell->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; } QLabel:focus { border: 1px "
                                     "solid #0070e0; }")
                          .arg(colour.name()));
  Explain::For(cell, info, reason);
}

// Measures a throwaway button that is never shown, because the style adds its own padding around
// the text and the text's advance alone would be too narrow.
int ReviewFlatButtonWidth(const QFont& font, const QString& label) {
  QPushButton probe(label);
  probe.setFlat(true);
  probe.setFont(font);
  return probe.sizeHint().width();
}

}  // namespace

ReviewPage::ReviewPage(QWidget* parent) : RecordPage(parent, "ReviewInfo", "review page", QString()) {
  Redraw();
}

ReviewPage::~ReviewPage() = default;

void ReviewPage::Read(const QString& dir) {
  folder_ = dir;
  state_ = SheetRows::ReadState::Asking;
  reason_.clear();
  record_ = ReviewRecord();
  // Each call takes the next number and its callback keeps a copy. If calls 4 and 5 overlap, the
  // reply to 4 finds asked_ at 5 and is dropped, even when both name the same directory. The
  // number is taken before the operand is checked, so a refused directory also cuts off a reply
  // still on its way for the previous one.
  const quint64 ask = ++asked_;
  // Shows the new directory and the asking state at once, with nothing of the previous record left
  // on the page.
  Redraw();

  QString operand;
  QString why;
  if (!Engine::Operand(dir, operand, why)) {
    state_ = SheetRows::ReadState::Refused;
    reason_ = why;
    Redraw();
    return;
  }
  QPointer<ReviewPage> page(this);
  Engine::RunJsonAsync(
      this, {QStringLiteral("review"), operand, QStringLiteral("--json")},
      [page, ask](const EngineReply& reply) {
        // Only the answer to the latest Read is this page's to show.
        if (!page || page->asked_ != ask) return;
        // The tests run from the outermost failure inwards. A process that did not run gives its
        // reason and an ordinary error exit gives the engine's sentence, both shown as refused.
        // The code for output that did not parse is let past the second test, so that it is judged
        // by the shape of the reply and not reported as a refusal by the engine.
        if (!reply.ran) {
          page->state_ = SheetRows::ReadState::Refused;
          page->reason_ = reply.reason;
        } else if (reply.exitCode != 0 && reply.exitCode != kReviewNotJson) {
          page->state_ = SheetRows::ReadState::Refused;
          page->reason_ = reply.sentence();
        } else if (!reply.json.isObject()) {
          page->state_ = SheetRows::ReadState::Unreadable;
          page->reason_ = QStringLiteral("the review answered with something that is not a JSON object");
        } else if (ReadReviewRecord(reply.json.object(), page->record_, page->reason_)) {
          page->state_ = SheetRows::ReadState::Read;
        } else {
          // Only the state is set here, since the reader was handed reason_ to explain itself.
          // Whatever it had already put into record_ stays off the page, because the record is
          // drawn only in the Read state.
          page->state_ = SheetRows::ReadState::Unreadable;
        }
        page->Redraw();
      },
      kReviewTimeoutMs);
}

void ReviewPage::KindsThisWindowOpens(const QList<QString>& kinds) {
  // The kinds decide which record buttons are enabled, and that is settled when a row is built, so
  // rows already on the page have to be drawn again.
  opens_ = kinds;
  Redraw();
}

// One sentence closes the edit button of every finding and becomes the reason shown on it; an
// empty sentence opens them again. Read does not reset it, so a refusal carries over to the next
// directory until this is called with other text. An unchanged sentence returns early and spares
// the rebuild.
void ReviewPage::SayEditorRefused(const QString& sentence) {
  if (sentence == editorRefusal_) return;
  editorRefusal_ = sentence;
  Redraw();
}

// Rebuilds everything between Clear and Finish on each call, so rows hold no state of their own.
// DrawRun is called in every state because the directory asked about is known even when the answer
// is missing; any state but Read then gets a single row that says why there is nothing more.
void ReviewPage::Redraw() {
  frame_.Clear();
  Heading(QStringLiteral("Review"));
  DrawRun();
  if (state_ == SheetRows::ReadState::Read) {
    DrawThresholds();
    DrawFindings();
    DrawAsked();
    DrawNotShown();
  } else {
    const SheetRows::NothingRow nothing = SheetRows::SayNothing(state_, reason_);
    ReasonedRow(QStringLiteral("ReviewSection"), nothing.name, nothing.value, nothing.reason, nothing.colour);
  }
  frame_.Finish();
}

void ReviewPage::DrawRun() {
  ReasonedRow(QStringLiteral("ReviewDirectory"), QStringLiteral("directory"), OrNone(folder_),
              QStringLiteral("the directory the rules were run over. Every finding below names a record file inside "
                             "it."),
              kReviewStated);
  // The rows below read record_, which Read empties at the start and which can be relied on only
  // once the reader has accepted an answer.
  if (state_ != SheetRows::ReadState::Read) return;
  ReasonedRow(QStringLiteral("ReviewFrom"), QStringLiteral("from"), record_.from,
              QStringLiteral("the directory as the answer itself states it, relative to the project root"),
              kReviewStated);
  // The two-argument arg fills both places in one pass, so a percent sequence inside the name is
  // left as it stands; two chained calls could replace it.
  ReasonedRow(QStringLiteral("ReviewRecorded"), QStringLiteral("recorded"),
              QStringLiteral("%1   %2").arg(record_.name, record_.recordedAt),
              QStringLiteral("the name the answer was written under and when; the verb wrote a .review.json beside "
                             "the records it read, and this is that file's own name"),
              kReviewGrey);
  ReasonedRow(QStringLiteral("ReviewRead"), QStringLiteral("records read"),
              QStringLiteral("%1 (%2)").arg(QString::number(record_.read.size()), ReviewKindsRead(record_.read)),
              QStringLiteral("how many records the verb walked and of which kinds. Nothing found over this many "
                             "records is a clean directory; the verb refuses a directory with no record at all, in "
                             "its own sentence. That is a different answer."),
              kReviewStated);
}

void ReviewPage::DrawThresholds() {
  Heading(QStringLiteral("Thresholds"));
  // An empty list can still mean that the answer named thresholds: those kept in
  // thresholdsNotNumbers get no row here and are listed by DrawNotShown instead.
  if (record_.thresholds.isEmpty()) {
    ReasonedRow(QStringLiteral("ReviewThresholds"), QStringLiteral("thresholds"), QStringLiteral("none"),
                QStringLiteral("the answer carries a thresholds object with no number in it, which is not a run that "
                               "used no lines: the lines would be named here"),
                kReviewGrey);
    return;
  }
  // The key is part of the row's object name, so a threshold called peak is found as
  // ReviewThreshold_peak wherever it stands in the list.
  for (const ReviewThreshold& line : std::as_const(record_.thresholds))
    ReasonedRow(QStringLiteral("ReviewThreshold_%1").arg(line.key), line.key, ReviewNumberText(line.value),
                kReviewThresholdsWhy, kReviewStated);
}

void ReviewPage::DrawAsked() {
  // Without a question put to a model the section is left out entirely, heading included, since
  // empty rows would suggest an answer that said nothing.
  if (!record_.asked) return;
  Heading(QStringLiteral("Model Findings"));
  ReasonedRow(QStringLiteral("ReviewAskedAnswer"), QStringLiteral("answer"), record_.answer,
              QStringLiteral("a model's own words about these findings, unchanged. It is not a measurement and "
                             "nothing on this page was produced by it."),
              kReviewStated);
  ReasonedRow(QStringLiteral("ReviewAskedRoute"), QStringLiteral("route"), record_.route,
              QStringLiteral("which models the question went through, and whether anything checked the answer"),
              kReviewGrey);
  ReasonedRow(QStringLiteral("ReviewAskedCaught"), QStringLiteral("caught"), QString::number(record_.caught),
              QStringLiteral("how many claims in that answer the checker caught"), kReviewGrey);
  // Both outcomes share one object name, so the row can be found without knowing which was drawn.
  // The row is labelled "checked" while the flag means the reverse, hence "no" when it is set.
  if (record_.unchecked)
    ReasonedRow(QStringLiteral("ReviewAskedUnchecked"), QStringLiteral("checked"), QStringLiteral("no"),
                QStringLiteral("nothing checked what the model said. The caught count above is 0 because no claim was "
                               "examined, not because none was wrong."),
                kReviewGrey);
  else
    ReasonedRow(QStringLiteral("ReviewAskedUnchecked"), QStringLiteral("checked"), QStringLiteral("yes"),
                QStringLiteral("the answer went through the checker, and the caught count above is what it found"),
                kReviewStated);
}

void ReviewPage::DrawNotShown() {
  Heading(QStringLiteral("Not shown on this page"));
  // Works on a copy. Redraw runs many times over the same record, and appending to
  // record_.notShown itself would make the list longer with every redraw.
  QStringList names = record_.notShown;
  // Names from inside the answer carry the path they were found under, and top-level names stay
  // bare. A field called units left over in a read entry and in a finding appears as read[].units
  // and findings[].units, so the two are not mistaken for one. The prefixes go on before the sort,
  // which keeps the names of one part together.
  for (const QString& name : std::as_const(record_.readNotShown)) names << QStringLiteral("read[].%1").arg(name);
  for (const QString& name : std::as_const(record_.findingsNotShown))
    names << QStringLiteral("findings[].%1").arg(name);
  for (const QString& name : std::as_const(record_.askedNotShown)) names << QStringLiteral("asked.%1").arg(name);
  for (const QString& name : std::as_const(record_.thresholdsNotNumbers))
    names << QStringLiteral("thresholds.%1").arg(name);
  // Code-unit order, so that upper case sorts before lower case whatever the locale.
  std::sort(names.begin(), names.end());
  if (names.isEmpty())
    ReasonedRow(QStringLiteral("ReviewUnshown"), QStringLiteral("Not Shown"), QStringLiteral("nothing"),
                QStringLiteral("every field this answer carries has a cell above"), kReviewStated);
  else
    ReasonedRow(QStringLiteral("ReviewUnshown"), QStringLiteral("Not Shown"), names.join(QStringLiteral(", ")),
                kReviewUnshownWhy, kReviewPale);
}

// ---- the findings table ----

void ReviewPage::DrawFindings() {
  Heading(QStringLiteral("Findings"));
  if (record_.findings.isEmpty()) {
    ReasonedRow(QStringLiteral("ReviewFindings"), QStringLiteral("findings"), QStringLiteral("nothing"),
                QStringLiteral("no rule this build applies fired on the %1 named above. This is a clean directory and "
                               "not an empty one: a directory with no record in it is refused by the verb instead, in "
                               "its own sentence.")
                    .arg(Count(record_.read.size(), QStringLiteral("record"), QString())),
                kReviewStated);
    return;
  }
  // Has to come before the header and the rows, which both take their widths from the members it
  // sets. It runs on every redraw because a new record brings other texts.
  MeasureColumns();
  HeaderRow();
  for (int i = 0; i < record_.findings.size(); ++i) FindingRow(i, record_.findings[i]);
}

// Finds the widest text of each fixed column, starting from the heading so that a column of short
// values still fits its title. The field and says columns are not measured; they share whatever
// width is left.
void ReviewPage::MeasureColumns() {
  // Taken from the body because the rows are built as its children; measuring with another font
  // could cut texts off or leave gaps.
  const QFont font = frame_.Body()->font();
  const QFontMetrics metrics(font);
  int category = metrics.horizontalAdvance(QStringLiteral("category"));
  int figure = metrics.horizontalAdvance(QStringLiteral("figure"));
  int limit = metrics.horizontalAdvance(QStringLiteral("limit"));
  QString longest = QStringLiteral("record");
  int longestAdvance = metrics.horizontalAdvance(longest);
  for (const ReviewFinding& finding : std::as_const(record_.findings)) {
    category = std::max(category, metrics.horizontalAdvance(finding.kind));
    figure = std::max(figure, metrics.horizontalAdvance(ReviewFigureText(finding)));
    limit = std::max(limit, metrics.horizontalAdvance(ReviewLimitText(finding)));
    const int advance = metrics.horizontalAdvance(finding.record);
    // The record column holds buttons, so its width must come from a button and not from the text
    // alone. Keeping only the widest name means one probe button is built in place of one per
    // finding. Names are compared by drawn width, since a name with more letters can be the
    // narrower one.
    if (advance > longestAdvance) {
      longest = finding.record;
      longestAdvance = advance;
    }
  }
  // With a widest text of 60 pixels, the category column becomes 64 wide and a figure or limit
  // column 72.
  categoryWidth_ = category + 4;
  figureWidth_ = figure + 12;
  limitWidth_ = limit + 12;
  recordWidth_ = ReviewFlatButtonWidth(font, longest);
  editWidth_ = ReviewFlatButtonWidth(font, QStringLiteral("edit"));
}

// Margins, spacing, column order and stretch factors must match those in FindingRow, as the header
// and each finding are separate layouts and nothing else keeps them in line. The field and says
// columns stretch 5 to 4: of 900 spare pixels, field gets about 500 and says about 400.
void ReviewPage::HeaderRow() {
  auto* row = new QWidget(frame_.Body());
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  layout->addWidget(SheetRows::HeadCell(row, QStringLiteral("category"), categoryWidth_, false), 0);
  layout->addWidget(SheetRows::HeadCell(row, QStringLiteral("record"), recordWidth_, false), 0);
  layout->addWidget(SheetRows::HeadCell(row, QStringLiteral("editor"), editWidth_, false), 0);
  layout->addWidget(SheetRows::HeadCell(row, QStringLiteral("field"), 0, false), 5);
  layout->addWidget(SheetRows::HeadCell(row, QStringLiteral("figure"), figureWidth_, true), 0);
  layout->addWidget(SheetRows::HeadCell(row, QStringLiteral("limit"), limitWidth_, true), 0);
  layout->addWidget(SheetRows::HeadCell(row, QStringLiteral("says"), 0, false), 4);
  frame_.PlaceRow(row, QStringLiteral("category  record  editor  field  figure  limit  says"));
}

// Wraps a button in a box of fixed width and returns the box, which the row's layout places. The
// button is the only one inside, and FindingRow relies on that when it looks it up by type alone.
QWidget* ReviewPage::Door(QWidget* row, const QString& boxName, const QString& buttonName, const QString& label,
                          int width, bool open, const QString& reason) {
  auto* box = new QWidget(row);
  box->setObjectName(boxName);
  box->setFixedWidth(width);
  box->setFocusPolicy(Qt::TabFocus);
  // Makes a plain QWidget paint what its style sheet describes; without it the focus border might
  // not appear.
  box->setAttribute(Qt::WA_StyledBackground, true);
  box->setStyleSheet(kReviewFocusBorder);
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* button = new QPushButton(label, box);
  button->setFlat(true);
  button->setObjectName(buttonName);
  button->setEnabled(open);
  layout->addWidget(button);
  // A closed door still takes the focus through its box, so its reason can be read.
  Explain::For(box, frame_.Info(), reason);
  return box;
}

void ReviewPage::FindingRow(int index, const ReviewFinding& finding) {
  // Names and ids count from 1, so index 0 gives ReviewRecord1 and review.open-record-1.
  const int n = index + 1;
  auto* row = new QWidget(frame_.Body());
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);

  layout->addWidget(SheetRows::NameCell(row, finding.kind, false, categoryWidth_), 0);

  // The kind the answer's own read list gives the record; the later entry wins.
  QString kind;
  for (const ReviewRead& entry : std::as_const(record_.read))
    if (entry.file == finding.record) kind = entry.kind;
  // Empty means the record can be opened. The same text then decides whether the button is enabled
  // and which reason it shows, so the two cannot disagree. A record absent from the read list is
  // passed on with an empty kind.
  const QString refusal = ReviewCannotOpen(kind, opens_);

  QWidget* recordBox = Door(row, QStringLiteral("ReviewRecordBox%1").arg(n), QStringLiteral("ReviewRecord%1").arg(n),
                            finding.record, recordWidth_, refusal.isEmpty(),
                            refusal.isEmpty() ? kReviewRecordDoorWhy : refusal);
  auto* recordButton = recordBox->findChild<QPushButton*>();
  HandId(recordButton, QStringLiteral("review.open-record-%1").arg(n));
  // Copied because the lambdas run on a later click, while finding is only a reference into
  // record_, which the next Read replaces. The signals carry the name as the answer gives it,
  // without the folder.
  const QString record = finding.record;
  const QString field = finding.field;
  connect(recordButton, &QPushButton::clicked, this, [this, record] { emit OpenRecordRequested(record); });
  layout->addWidget(recordBox, 0);

  // Any editor refusal takes the place of the usual reason on every row, and the same test
  // disables the button. A finding without a field is worded as "no field" here, but the signal
  // still carries the empty string.
  const QString editWhy =
      editorRefusal_.isEmpty()
          ? QStringLiteral("opens %1 at the line carrying %2. The editor is the engine's own choice and not this "
                           "window's.")
                .arg(finding.record, finding.field.isEmpty() ? QStringLiteral("no field") : finding.field)
          : editorRefusal_;
  QWidget* editBox = Door(row, QStringLiteral("ReviewEditBox%1").arg(n), QStringLiteral("ReviewEdit%1").arg(n),
                          QStringLiteral("edit"), editWidth_, editorRefusal_.isEmpty(), editWhy);
  auto* editButton = editBox->findChild<QPushButton*>();
  HandId(editButton, QStringLiteral("review.edit-record-%1").arg(n));
  connect(editButton, &QPushButton::clicked, this,
          [this, record, field] { emit EditRecordRequested(record, field); });
  layout->addWidget(editBox, 0);

  QLabel* fieldCell = SheetRows::ValueCell(row, finding.field, kReviewStated);
  fieldCell->setMinimumWidth(0);
  layout->addWidget(fieldCell, 5);

  // Grey marks a value that is absent, so N/A is not read as a measured figure. The colour is kept
  // in a variable because ReviewMarkCell needs it again.
  const QColor figureColour = finding.hasFigure ? kReviewStated : kReviewGrey;
  QLabel* figure = SheetRows::NumberCell(row, ReviewFigureText(finding), figureColour, figureWidth_);
  // QLabel changes its own focus policy when these flags are set, and mouse selection alone leaves
  // it with none. ReviewMarkCell has to run afterwards, or the cell could not be reached with Tab
  // to read its reason.
  figure->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(figure, 0);
  const QColor limitColour = finding.hasThreshold ? kReviewStated : kReviewGrey;
  QLabel* limit = SheetRows::NumberCell(row, ReviewLimitText(finding), limitColour, limitWidth_);
  layout->addWidget(limit, 0);
  QLabel* says = SheetRows::ValueCell(row, finding.says, kReviewStated);
  layout->addWidget(says, 4);

  // The row's text follows the columns in the header's order, except that the editor column is
  // left out because its button says the same on every row.
  frame_.PlaceRow(row, QStringList{finding.kind, finding.record, finding.field, ReviewFigureText(finding),
                                   ReviewLimitText(finding), finding.says}
                           .join(QStringLiteral("  ")));

  // These three cells get a reason of their own, each under a numbered name. The colours repeat
  // those the cells were built with, as the new style sheet would otherwise lose the grey of an
  // absent value.
  ReviewMarkCell(figure, frame_.Info(), QStringLiteral("ReviewFigure%1").arg(n), kReviewFigureWhy, figureColour);
  ReviewMarkCell(limit, frame_.Info(), QStringLiteral("ReviewLimit%1").arg(n), kReviewLimitWhy, limitColour);
  ReviewMarkCell(says, frame_.Info(), QStringLiteral("ReviewSays%1").arg(n), kReviewSaysWhy, kReviewStated);
}
