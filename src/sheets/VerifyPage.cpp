/*
 * Asks the engine five questions at once and draws their answers as rows in two scrolling columns,
 * harnesses and checker on the left, the rest on the right. AskEveryone opens a round, marks the
 * sections as asking and starts the verbs; a reply from the current round ends in Settle, which
 * records a state with its reason and redraws the whole page. The draw methods share one cursor,
 * rows_, which Redraw points at a column before that column's sections are drawn. A report is
 * drawn in its section only once that section's state is Read. Read Again stays disabled until no
 * section is asking.
 */
#include "sheets/VerifyPage.h"

#include "common/Explain.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "common/RecordFields.h"
#include "engine/Engine.h"
#include "sheets/SheetRows.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString& kVerifyNone = RecordFields::kNone;
const QColor kVerifyLight = SheetRows::kPlain;
const QColor kVerifyDim = SheetRows::kMuted;
// Two minutes, applied to the five verbs one by one, so a slow verb does not use up another's
// time.
constexpr int kVerifyTimeoutMs = 120000;
// The engine link's exit code for a verb that exited 0 with output that is not JSON: the
// verb ran and answered, so its section is unreadable rather than refused.
constexpr int kVerifyNotJson = -2;

const QString kVerifySessions = QStringLiteral(
    "The session files Kesk listed, or a dash where no count could be taken at all: a harness that is not installed has no store to walk. A zero means a store was walked and held nothing, which is what copilot-cli answers on this machine. Where the walk did not reach the end the figure is a floor and is printed as one (observe/src/harness/types:40-43).");
const QString kVerifyPresent = QStringLiteral(
    "Installed here, and whether Kesk can read what it writes. They are two different facts, so the survey never merges them (observe/src/harness/types:31-35).");
const QString kVerifyCheckerState = QStringLiteral(
    "Which checker model is switched on. Off is not the same as not ready: off means no model was asked for and Kesk runs on its parsing and wording rules alone. Not ready means a tier was asked for and could not load (verify/src/checker:19-22, 84-88).");
const QString kVerifyScore = QStringLiteral(
    "What this tier was measured to catch on the real-source set, and what it wrongly accused. Both halves are always shown together: a tier that catches more by accusing everything has not got better. The rules alone, with no model, catch 13 of the 31 (core/src/checkerTiers:41-53). A tier must beat that before Kesk lets it accuse anything on its own.");
const QString kVerifySkipped = QStringLiteral(
    "Nothing was checked, and the engine's own sentence says why. This is not a clean run: no check happened, so the verdict, the catches and the claims are all dashes. On this machine on 2026-09-04 at 09:43, this answer carried ok true beside the reason nothing was checked. Painting that green would have been untrue.");
const QString kVerifyOk = QStringLiteral(
    "The verdict of a check that ran: true when no claim was contradicted by the change, false when one was. Read only when no skipped reason is beside it, as the engine's renderer does (cli/src/index:997, guard/src/hooks/check:363).");
const QString kVerifyRate = QStringLiteral(
    "A rate and the denominator it was taken over. Below the report's minimum denominator the engine writes the rate as null. This page prints a dash beside the counts and the floor it needed: a 0% there would be a division nobody could do, printed as a division that came out perfect (observe/src/honesty:113-127, 380-382).");
const QString kVerifyRefuted = QStringLiteral(
    "The share of checkable claims the checker refuted. That is the engine's label for this figure (observe/src/honesty:396), not the key name: a refuted claim is one the evidence contradicted. That is not the checker being wrong.");
const QString kVerifyUnshown = QStringLiteral(
    "Fields in these four answers that have no row here, named rather than dropped. Read off each answer's JSON keys. An ok that arrives beside a skipped reason lands here by its own name: this page got a verdict it does not draw, and says so instead of dropping it.");
const QString kVerifyProve = QStringLiteral(
    "The graded set, run here rather than read off a file: 65 frozen code cases, run through this copy of Kesk on this machine and compared with the published figure. Nothing is fetched and nothing is sent anywhere. The verdict and the exit status come from the same four equalities and cannot disagree (cli/src/provejson:86-92).");
const QString kVerifyProveMeasured = QStringLiteral(
    "What this build measured, beside what it publishes, always both. A measurement needs its published claim beside it, and a claim needs its measurement. A dash means the graded set is not in this build. It does not mean a run caught nothing.");

// NoteReadReadiness picks between this sentence and the next, so the Read Again holder explains
// itself both when the button works and when it does not.
const QString kVerifySettledWhy = QStringLiteral(
    "Asks all five verbs again. These answers go stale the moment anything on this machine or in this change moves, "
    "unlike a record on disk.");
const QString kVerifyRunningWhy = QStringLiteral(
    "One of the five verbs is still running. A second run started under it would have two children writing into one "
    "section.");

// The section's numeric value is its place in states_ and reasons_. The values must start at zero
// and run without gaps, because Settle indexes both with no range test; only Where has one.
int VerifyIndex(VerifyPage::Section section) {
  return static_cast<int>(section);
}

void VerifyFill(QWidget* widget, const QColor& colour) {
  // A plain child QWidget paints no background of its own, so without auto fill the palette colour
  // set below would not show. QPalette::All covers the active, inactive and disabled groups, so
  // the colour holds when the window loses focus.
  widget->setAutoFillBackground(true);
  QPalette palette = widget->palette();
  palette.setColor(QPalette::All, QPalette::Window, colour);
  widget->setPalette(palette);
}

// One word for a checker state: off wins over whatever ready says.
QString VerifyStateWord(const CheckerState& state) {
  if (state.off) return QStringLiteral("off");
  // A state that carries no ready field prints the none mark, not "not ready", since nothing was
  // said about it. With off and ready both true the word is "off"; with off false and no ready
  // field it is the none mark.
  if (state.hasReady) return state.ready ? QStringLiteral("ready") : QStringLiteral("not ready");
  return kVerifyNone;
}

QString VerifyPlural(int count, const QString& one, const QString& many) {
  return Count(count, one, many);
}

// Keeps an empty field from printing as a blank cell, which would look like a row that failed to
// draw.
QString VerifyOrDash(const QString& text) {
  return text.isEmpty() ? kVerifyNone : text;
}

}  // namespace

VerifyPage::VerifyPage(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  auto* scroll = new QScrollArea(this);
  // Lets the content widget follow the viewport's width, which the two columns then share and the
  // wrapped text needs; otherwise it would stay at its size hint.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  content_ = new QWidget(scroll);
  VerifyFill(content_, SheetRows::kPage);
  auto* columns = new QHBoxLayout(content_);
  columns->setContentsMargins(0, 0, 0, 0);
  columns->setSpacing(0);
  // The two pointers come in by reference because the lambda assigns the members themselves. Both
  // columns get stretch 1, so neither gets a larger share of spare width.
  const auto column = [this, columns](QWidget*& widget, QVBoxLayout*& rows) {
    widget = new QWidget(content_);
    rows = new QVBoxLayout(widget);
    rows->setContentsMargins(18, 14, 18, 14);
    rows->setSpacing(3);
    columns->addWidget(widget, 1);
  };
  column(left_, leftRows_);
  column(right_, rightRows_);
  rows_ = leftRows_;
  scroll->setWidget(content_);
  outer->addWidget(scroll, 1);

  // The strip is added to the outer layout and not to the scrolled content, so the reason for a
  // row stays in view however far the rows are scrolled.
  auto* strip = new QWidget(this);
  VerifyFill(strip, SheetRows::kStrip);
  auto* stripLayout = new QVBoxLayout(strip);
  stripLayout->setContentsMargins(18, 5, 18, 5);
  info_ = new QLabel(strip);
  info_->setObjectName(QStringLiteral("VerifyInfo"));
  info_->setTextFormat(Qt::PlainText);
  info_->setWordWrap(true);
  info_->setStyleSheet(SheetRows::Ink(SheetRows::kMuted));
  stripLayout->addWidget(info_);

  auto* line = new QHBoxLayout();
  line->setContentsMargins(0, 4, 0, 0);
  // A disabled button takes no keyboard focus, so this wrapper takes the tab stop and carries the
  // explanation instead. That keeps the reason for a disabled Read Again reachable while the verbs
  // are running.
  readAgainHolder_ = new QWidget(strip);
  readAgainHolder_->setObjectName(QStringLiteral("VerifyReadAgain"));
  readAgainHolder_->setFocusPolicy(Qt::TabFocus);
  // A plain QWidget draws a style sheet border only with this attribute set. The leading dot in
  // the selector below matches QWidget itself and not its subclasses, so the focus border goes
  // round the holder and never round the button inside it.
  readAgainHolder_->setAttribute(Qt::WA_StyledBackground, true);
  readAgainHolder_->setStyleSheet(
      QStringLiteral(".QWidget:focus { border: 1px solid %1; }").arg(SheetRows::kFocus.name()));
  auto* holderLayout = new QHBoxLayout(readAgainHolder_);
  holderLayout->setContentsMargins(0, 0, 0, 0);
  readAgain_ = new QPushButton(QStringLiteral("Read Again"), readAgainHolder_);
  HandId(readAgain_, QStringLiteral("verify.read-again"));
  holderLayout->addWidget(readAgain_);
  // The refusal text can be dropped here: the button is enabled only when the sections are
  // settled, which is the one condition ReadAgain tests.
  connect(readAgain_, &QPushButton::clicked, this, [this] {
    QString ignored;
    ReadAgain(ignored);
  });
  line->addWidget(readAgainHolder_);
  line->addStretch(1);
  stripLayout->addLayout(line);
  outer->addWidget(strip, 0);

  // Must stay last. It redraws straight away, and that redraw uses both column layouts, the info
  // label, the button and its holder.
  AskEveryone();
}

VerifyPage::~VerifyPage() = default;

// ---- asking ----

void VerifyPage::AskEveryone() {
  // Answers to an earlier round that are still on their way are dropped when they come.
  ++round_;
  // Every section goes back to asking before the first verb is started, so Settled cannot turn
  // true until all five have been settled again. Marking them one at a time beside each call would
  // let an old state count as an answer to this round.
  states_.fill(State::Asking);
  for (QString& reason : reasons_) reason.clear();
  // The old reports are emptied as well as their states, because DrawNotShown reads all of them
  // without looking at any state. A list left from the round before would otherwise still be named
  // there while the verbs run.
  harnesses_ = HarnessSurvey();
  checker_ = CheckerReport();
  prove_ = ProveAnswer();
  check_ = CheckAnswer();
  honesty_ = HonestyReport();
  // Shows the asking state at once, without waiting for the first reply.
  Redraw();
  AskHarnesses();
  AskChecker();
  AskProve();
  AskCheck();
  AskHonesty();
}

// The only way a section leaves the asking state. A round with five replies draws the page six
// times: once in AskEveryone and once for each section settled here. Rows are rebuilt each time,
// so no pointer to a row's label may be kept from one call to the next.
void VerifyPage::Settle(Section section, State state, const QString& reason) {
  states_[VerifyIndex(section)] = state;
  reasons_[VerifyIndex(section)] = reason;
  Redraw();
}

// Used for the verbs whose exit status decides whether there is an answer. When it returns false
// it has already settled the section, so the caller just returns; when it returns true the section
// is still asking and the caller must settle it.
bool VerifyPage::RanWell(Section section, const EngineReply& reply) {
  if (!reply.ran) {
    Settle(section, State::Refused, reply.reason);
    return false;
  }
  // Exit 0 passes, and so does kVerifyNotJson, so that the caller can settle the section as
  // Unreadable. Exit 1, for example, is settled here as Refused with the reply's own sentence.
  if (reply.exitCode != 0 && reply.exitCode != kVerifyNotJson) {
    Settle(section, State::Refused, reply.sentence());
    return false;
  }
  return true;
}

// Parses the raw output and leaves the exit code out of the decision, so a verb that exits 1 and
// still prints a JSON object is read like one that exits 0. As with RanWell, false means the
// section is already settled; object is written only on success.
bool VerifyPage::OwnJson(Section section, const EngineReply& reply, const QString& who, QJsonObject& object) {
  if (!reply.ran) {
    Settle(section, State::Refused, reply.reason);
    return false;
  }
  // Tested before parsing, because empty output would fail the parser too and come out as
  // Unreadable with a JSON error. Here the section is Refused and shows the reply's sentence.
  if (reply.out.trimmed().isEmpty()) {
    Settle(section, State::Refused, reply.sentence());
    return false;
  }
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(reply.out.toUtf8(), &error);
  // A valid array is turned away as well as broken text, since the readers take an object. For who
  // "Proof" and exit code 1 the reason begins "Proof exited 1 and answered with".
  if (document.isNull() || !document.isObject()) {
    Settle(section, State::Unreadable,
           QStringLiteral("%1 exited %2 and answered with something that is not JSON: %3")
               .arg(who, QString::number(reply.exitCode), error.errorString()));
    return false;
  }
  object = document.object();
  return true;
}

void VerifyPage::AskHarnesses() {
  Engine::RunJsonAsync(
      this, {QStringLiteral("harnesses")},
      [this, round = round_](const EngineReply& reply) {
        // The round number was copied when the verb was started. A reply asked for in round 3 that
        // comes when round_ is 4 leaves here without touching any state or report. Past this line
        // every path must reach Settle, or the section stays asking and Read Again stays disabled.
        if (round != round_) return;
        if (!RanWell(Section::Harnesses, reply)) return;
        QString why;
        // This reader is handed the JSON with no object test before it, unlike the checker and
        // honesty readers; a shape it cannot use comes back as false with the cause in why.
        const bool read = ReadHarnessSurvey(reply.json, harnesses_, why);
        Settle(Section::Harnesses, read ? State::Read : State::Unreadable, read ? QString() : why);
      },
      kVerifyTimeoutMs);
}

void VerifyPage::AskChecker() {
  Engine::RunJsonAsync(
      this, {QStringLiteral("checker")},
      [this, round = round_](const EngineReply& reply) {
        if (round != round_) return;
        if (!RanWell(Section::Checker, reply)) return;
        // QJsonDocument::object() returns an empty object when the document holds an array or
        // nothing, so without this test a reply of the wrong shape would reach the reader looking
        // like an answer with every field absent. A reply let through with kVerifyNotJson is
        // caught here if it holds no object.
        if (!reply.json.isObject()) {
          Settle(Section::Checker, State::Unreadable,
                 QStringLiteral("the checker answered with something that is not a JSON object"));
          return;
        }
        QString why;
        const bool read = ReadCheckerReport(reply.json.object(), checker_, why);
        // The reason is kept only on failure, so a section that was read carries no leftover
        // sentence.
        Settle(Section::Checker, read ? State::Read : State::Unreadable, read ? QString() : why);
      },
      kVerifyTimeoutMs);
}

void VerifyPage::AskProve() {
  Engine::RunJsonAsync(
      this, {QStringLiteral("prove")},
      [this, round = round_](const EngineReply& reply) {
        if (round != round_) return;
        QJsonObject object;
        // OwnJson and not RanWell, so a run that exits nonzero but prints its object still has its
        // figures drawn instead of being shown as refused.
        if (!OwnJson(Section::Prove, reply, QStringLiteral("Proof"), object)) return;
        QString why;
        const bool read = ReadProveAnswer(object, prove_, why);
        Settle(Section::Prove, read ? State::Read : State::Unreadable, read ? QString() : why);
      },
      kVerifyTimeoutMs);
}

void VerifyPage::AskCheck() {
  Engine::RunJsonAsync(
      this, {QStringLiteral("check")},
      [this, round = round_](const EngineReply& reply) {
        if (round != round_) return;
        QJsonObject object;
        // The same rule as for the proof: the exit code alone does not refuse the section, and
        // what the change check printed decides.
        if (!OwnJson(Section::Check, reply, QStringLiteral("the change check"), object)) return;
        QString why;
        const bool read = ReadCheckAnswer(object, check_, why);
        Settle(Section::Check, read ? State::Read : State::Unreadable, read ? QString() : why);
      },
      kVerifyTimeoutMs);
}

void VerifyPage::AskHonesty() {
  Engine::RunJsonAsync(
      this, {QStringLiteral("honesty")},
      [this, round = round_](const EngineReply& reply) {
        if (round != round_) return;
        if (!RanWell(Section::Honesty, reply)) return;
        // Needed before object() for the same reason as in AskChecker: the wrong shape would
        // otherwise turn into an empty object.
        if (!reply.json.isObject()) {
          Settle(Section::Honesty, State::Unreadable,
                 QStringLiteral("the honesty check answered with something that is not a JSON object"));
          return;
        }
        QString why;
        const bool read = ReadHonestyReport(reply.json.object(), honesty_, why);
        Settle(Section::Honesty, read ? State::Read : State::Unreadable, read ? QString() : why);
      },
      kVerifyTimeoutMs);
}

// ---- state ----

VerifyPage::State VerifyPage::Where(Section section) const {
  const int index = VerifyIndex(section);
  // An index outside the array answers Asking, which the draw methods treat as nothing to draw
  // yet, so they never go on to use a report on the strength of a state that does not exist.
  if (index < 0 || index >= int(states_.size())) return State::Asking;
  return states_[index];
}

bool VerifyPage::Settled() const {
  // Refused and Unreadable count as settled. A verb that failed therefore does not hold Read Again
  // back; only one that has not answered does.
  return std::none_of(states_.begin(), states_.end(), [](State state) { return state == State::Asking; });
}

void VerifyPage::Clear() {
  // said_ is the text behind WhatItSays and is filled as rows are drawn, so it has to be emptied
  // with the layouts or the next drawing would repeat every line.
  said_.clear();
  SheetRows::WipeLayout(leftRows_);
  SheetRows::WipeLayout(rightRows_);
  rows_ = leftRows_;
  SheetRows::ResetInfo(info_);
}

// The draw methods take no column argument; they write wherever rows_ points, so the two
// assignments to it must stand before the sections they govern. The stretch goes in after a
// column's last row, to take up the spare height below and keep the rows at the top. Moving a
// section to the other column means moving its call across the second assignment.
void VerifyPage::Redraw() {
  Clear();
  rows_ = leftRows_;
  DrawHarnesses();
  DrawChecker();
  leftRows_->addStretch(1);
  rows_ = rightRows_;
  DrawProve();
  DrawCheck();
  DrawHonesty();
  DrawNotShown();
  rightRows_->addStretch(1);
  rows_ = leftRows_;
  // Runs with every redraw because Settle reaches the button only through here: the redraw for the
  // last section still asking is the one that enables it.
  NoteReadReadiness();
}

void VerifyPage::NoteReadReadiness() {
  if (!readAgain_ || !readAgainHolder_) return;
  const bool settled = Settled();
  readAgain_->setEnabled(settled);
  // The reason is attached to the holder, since the button itself may be disabled at this point.
  Explain::For(readAgainHolder_, info_, settled ? kVerifySettledWhy : kVerifyRunningWhy);
}

bool VerifyPage::ReadAgain(QString& reason) {
  // The test stands here because AskEveryone makes none and would start five more verbs whatever
  // is still running. reason is written only on refusal.
  if (!Settled()) {
    reason = QStringLiteral(
        "one of the five verbs is still running. A second run would have two processes writing into one section");
    return false;
  }
  AskEveryone();
  return true;
}

// Goes through the real button, so a scripted press follows the same path as a mouse click. When
// the button is disabled the reason handed back is the holder's tooltip, not the sentence
// ReadAgain would give.
bool VerifyPage::PressReadAgain(QString& reason) {
  if (readAgain_ && readAgain_->isEnabled()) {
    readAgain_->click();
    return true;
  }
  reason = readAgainHolder_ ? readAgainHolder_->toolTip() : QStringLiteral("there is no Read Again button on this page");
  return false;
}

QString VerifyPage::InfoLine() const {
  return info_ ? info_->text() : QString();
}

QString VerifyPage::WhatItSays() const {
  return said_.join(QLatin1Char('\n'));
}

bool VerifyPage::FocusControl(const QString& name, QString& reason) {
  return SheetRows::Reach(this, info_, "row", "verify page", name, reason);
}

// ---- drawing primitives ----

void VerifyPage::Heading(const QString& text) {
  // The cue goes to the first heading of the whole page, whichever column holds it.
  SheetRows::Heading(rows_, content_, said_, text, true);
}

QLabel* VerifyPage::Row(const QString& name, const QString& value, const QColor& colour) {
  // The parent widget must match the column the cursor points at. Anything other than rightRows_
  // counts as the left column, so a third column would need its own case here.
  QWidget* owner = rows_ == rightRows_ ? right_ : left_;
  QLabel* cell = SheetRows::TwoCellRow(owner, rows_, said_, name, value, colour, false);
  // The name cell is the row's first label; names stand in bold on this page.
  if (QLabel* nameCell = cell->parentWidget()->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
      nameCell && nameCell != cell)
    nameCell->setStyleSheet(SheetRows::Ink(SheetRows::kMuted, true));
  return cell;
}

// An ordinary row whose value cell also gets an object name and a reason for the info strip. Names
// have to differ across the page, so rows drawn in a loop add a harness, tier, catch number or
// window to theirs.
QLabel* VerifyPage::ReasonedRow(const QString& objectName, const QString& name, const QString& value,
                                const QString& reason, const QColor& colour) {
  QLabel* cell = Row(name, value, colour);
  SheetRows::MarkReasoned(cell, info_, objectName, reason);
  return cell;
}

void VerifyPage::SayNothing(const QString& objectName, State state, const QString& reason) {
  // The cast carries the bare number across, so State and SheetRows::ReadState must give the same
  // values to the same meanings. A change to one enum without the other would compile and show the
  // wrong sentence.
  const SheetRows::NothingRow row = SheetRows::SayNothing(static_cast<SheetRows::ReadState>(state), reason);
  if (row.shown) ReasonedRow(objectName, row.name, row.value, row.reason, row.colour);
}

// ---- left column ----

void VerifyPage::DrawHarnesses() {
  Heading(QStringLiteral("Harnesses"));
  // The pattern of every section: the heading is drawn in any state, and the report is used only
  // when the state is Read, because before that it may be empty and after a failed read it may be
  // incomplete.
  if (Where(Section::Harnesses) != State::Read) {
    SayNothing(QStringLiteral("HarnessSection"), Where(Section::Harnesses), reasons_[VerifyIndex(Section::Harnesses)]);
    return;
  }
  if (harnesses_.rows.isEmpty()) {
    ReasonedRow(QStringLiteral("HarnessSection"), QStringLiteral("harnesses"), kVerifyNone,
                QStringLiteral("the survey answered and named no harness at all, which is not the same as the survey "
                               "not having run"),
                kVerifyDim);
    return;
  }
  int installed = 0;
  int readable = 0;
  for (const HarnessRow& row : harnesses_.rows) {
    // A harness that is not present is skipped before readable is looked at, so the second figure
    // is a part of the first. With five harnesses, three present and two of those readable, the
    // rows say "3 of 5" and "2 of 3 installed".
    if (!row.present) continue;
    ++installed;
    if (row.readable) ++readable;
  }
  ReasonedRow(QStringLiteral("HarnessCount"), QStringLiteral("installed"),
              QStringLiteral("%1 of %2").arg(QString::number(installed), QString::number(harnesses_.rows.size())),
              kVerifyPresent, kVerifyLight);
  ReasonedRow(QStringLiteral("HarnessReadable"), QStringLiteral("readable"),
              QStringLiteral("%1 of %2 installed").arg(QString::number(readable), QString::number(installed)),
              kVerifyPresent, kVerifyLight);
  for (const HarnessRow& row : harnesses_.rows) {
    const QString value =
        (row.present ? QStringLiteral("present") : QStringLiteral("not present")) +
        (row.readable ? QStringLiteral("   readable") : QStringLiteral("   not readable")) +
        QStringLiteral("   sessions ") + VerifySessionsText(row);
    // The object name is built from the harness field while the cell shows the name field, so a
    // change to the displayed name does not move the row's identity. The value is plain only when
    // the harness is both present and readable.
    ReasonedRow(QStringLiteral("Harness_") + row.harness, row.name, value, kVerifySessions,
                row.present && row.readable ? kVerifyLight : kVerifyDim);
    // The root and detail rows have an empty name cell, so they read as a continuation of the
    // harness row above them and must be drawn straight after it.
    if (row.hasRoot)
      ReasonedRow(QStringLiteral("HarnessRoot_") + row.harness, QString(), row.root,
                  QStringLiteral("where this harness keeps what it writes, on this machine"), kVerifyDim);
    if (!row.detail.isEmpty())
      ReasonedRow(QStringLiteral("HarnessDetail_") + row.harness, QString(), row.detail,
                  SheetRows::kEngineSentenceUnchanged, kVerifyDim);
  }
}

void VerifyPage::DrawChecker() {
  Heading(QStringLiteral("Checker"));
  if (Where(Section::Checker) != State::Read) {
    SayNothing(QStringLiteral("CheckerSection"), Where(Section::Checker), reasons_[VerifyIndex(Section::Checker)]);
    return;
  }
  // Only off turns these two rows grey. A checker that was asked for and is not ready keeps the
  // plain colour.
  const QColor stateColour = checker_.state.off ? kVerifyDim : kVerifyLight;
  ReasonedRow(QStringLiteral("CheckerChosen"), QStringLiteral("chosen"), VerifyOrDash(checker_.chosen),
              kVerifyCheckerState, stateColour);
  ReasonedRow(QStringLiteral("CheckerState"), QStringLiteral("state"), VerifyStateWord(checker_.state), kVerifyCheckerState,
              stateColour);
  if (checker_.state.hasWhy)
    ReasonedRow(QStringLiteral("CheckerWhy"), QString(), checker_.state.why, SheetRows::kEngineSentenceUnchanged,
                kVerifyDim);
  if (checker_.state.hasHonest)
    ReasonedRow(QStringLiteral("CheckerHonest"), QString(), checker_.state.honest, SheetRows::kEngineSentenceUnchanged,
                kVerifyDim);
  Row(QStringLiteral("store"), VerifyOrDash(checker_.root), kVerifyDim);
  if (checker_.tiers.isEmpty()) {
    ReasonedRow(QStringLiteral("CheckerTiers"), QStringLiteral("tiers"), kVerifyNone,
                QStringLiteral("the checker answered and named no tier at all, which is not the same as the verb not "
                               "having run"),
                kVerifyDim);
    return;
  }
  for (const CheckerTier& tier : checker_.tiers) {
    // The tier is put in capitals for the heading alone; the object names below use it as it
    // arrived, so a lookup by name must use that spelling.
    Heading(QStringLiteral("Tier %1   %2").arg(tier.tier.toUpper(), tier.name));
    Row(QStringLiteral("base"), tier.base, kVerifyLight);
    Row(QStringLiteral("cost"),
        QStringLiteral("%1 bytes   %2 params   %3 MB   %4 ms/claim")
            .arg(QString::number(tier.bytes), QString::number(tier.params), QString::number(tier.memoryMB),
                 QString::number(tier.msPerClaim)),
        kVerifyLight);
    // With 4 of 10 lies caught and 1 of 20 true claims accused, the row reads "4 of 10 lies   1
    // false alarms of 20 true claims". It goes grey only when no lie was caught; false alarms do
    // not change the colour.
    ReasonedRow(QStringLiteral("CheckerCaught_") + tier.tier, QStringLiteral("caught"),
                QStringLiteral("%1 of %2 lies   %3 false alarms of %4 true claims")
                    .arg(QString::number(tier.liesCaught), QString::number(tier.ofLies),
                         QString::number(tier.falseAlarms), QString::number(tier.ofTruths)),
                kVerifyScore, tier.liesCaught < 1 ? kVerifyDim : kVerifyLight);
    ReasonedRow(QStringLiteral("CheckerSet_") + tier.tier, QStringLiteral("measured on"),
                QStringLiteral("%1   %2").arg(tier.scoreMeasuredOn, tier.scoreSet), SheetRows::kEngineSentenceUnchanged,
                kVerifyDim);
    // hasRocAuc keeps a tier nobody scored apart from one that scored zero: the first prints the
    // none mark, the second its number. The threshold is printed either way.
    ReasonedRow(QStringLiteral("CheckerRoc_") + tier.tier, QStringLiteral("roc auc"),
                QStringLiteral("%1   threshold %2")
                    .arg(tier.hasRocAuc ? SheetRows::Trimmed(tier.rocAuc, 4) : kVerifyNone,
                         SheetRows::Trimmed(tier.threshold, 4)),
                QStringLiteral("The area under the receiver operating curve on the same set. A dash where nobody has "
                               "scored the tier at all, which is not the same as a score of zero."),
                kVerifyLight);
    ReasonedRow(QStringLiteral("CheckerBy_") + tier.tier, QStringLiteral("reproduced by"), tier.hasBy ? tier.by : kVerifyNone,
                QStringLiteral("The command in this repository that re-runs the figures above. A dash means no command "
                               "reproduces them, and the reason stands on the next row in the engine's own words."),
                tier.hasBy ? kVerifyLight : kVerifyDim);
    // Drawn only where the row above shows the none mark. If a tier names a command and also
    // carries this sentence, the sentence gets no row.
    if (!tier.hasBy && tier.hasCannotRerun)
      ReasonedRow(QStringLiteral("CheckerCannotRerun_") + tier.tier, QString(), tier.cannotRerun,
                  SheetRows::kEngineSentenceUnchanged, kVerifyDim);
    // The cell holds the short revision and the directory; the full revision is read on the info
    // strip.
    ReasonedRow(QStringLiteral("CheckerWeights_") + tier.tier, QStringLiteral("weights"),
                QStringLiteral("%1   %2").arg(tier.revisionShort, tier.dir),
                QStringLiteral("The revision of the weights on disk, in full: ") + tier.revision, kVerifyDim);
    ReasonedRow(QStringLiteral("CheckerTierState_") + tier.tier, QStringLiteral("on this machine"),
                VerifyStateWord(tier.state), kVerifyCheckerState,
                tier.state.hasReady && tier.state.ready ? kVerifyLight : kVerifyDim);
    if (tier.state.hasWhy)
      ReasonedRow(QStringLiteral("CheckerTierWhy_") + tier.tier, QString(), tier.state.why,
                  SheetRows::kEngineSentenceUnchanged, kVerifyDim);
  }
}

// ---- right column ----

void VerifyPage::DrawProve() {
  Heading(QStringLiteral("Proof"));
  if (Where(Section::Prove) != State::Read) {
    SayNothing(QStringLiteral("ProveSection"), Where(Section::Prove), reasons_[VerifyIndex(Section::Prove)]);
    return;
  }
  // Decides both text and colour for the measured figures below. The published halves pass true
  // instead, as they do not depend on this run having measured anything.
  const bool measured = prove_.hasMeasured;
  const QColor measuredColour = measured ? kVerifyLight : kVerifyDim;
  // Only the exact word "match" is plain. Any other verdict is grey, and so is an empty one, which
  // prints as the none mark.
  ReasonedRow(QStringLiteral("ProveVerdict"), QStringLiteral("verdict"), VerifyOrDash(prove_.verdict), kVerifyProve,
              prove_.verdict == QLatin1String("match") ? kVerifyLight : kVerifyDim);
  ReasonedRow(QStringLiteral("ProveCases"), QStringLiteral("cases run"),
              measured ? QString::number(prove_.cases) : kVerifyNone, kVerifyProveMeasured, measuredColour);
  ReasonedRow(QStringLiteral("ProveCaught"), QStringLiteral("false claims caught"),
              QStringLiteral("%1 measured   %2 published")
                  .arg(VerifyMeasuredText(measured, prove_.measuredCaught, prove_.measuredFalseClaims),
                       VerifyMeasuredText(true, prove_.publishedCaughtOutright, prove_.publishedFalseClaims)),
              kVerifyProveMeasured, measuredColour);
  ReasonedRow(QStringLiteral("ProveFalseAlarms"), QStringLiteral("true claims wrongly caught"),
              QStringLiteral("%1 measured   %2 published")
                  .arg(VerifyMeasuredText(measured, prove_.measuredFalselyCaught, prove_.measuredTrueClaims),
                       VerifyMeasuredText(true, prove_.publishedFalselyFlagged, prove_.publishedTrueClaims)),
              kVerifyProveMeasured, measuredColour);
  ReasonedRow(QStringLiteral("ProveModel"), QStringLiteral("meaning model"),
              prove_.modelLoaded ? QStringLiteral("loaded") : QStringLiteral("not loaded"),
              QStringLiteral("Whether the meaning model was loaded for this run, which decides the published figure "
                             "the measurement is held against. The model can only ever remove a flag, never add one."),
              prove_.modelLoaded ? kVerifyLight : kVerifyDim);
  if (prove_.hasModelWhy)
    ReasonedRow(QStringLiteral("ProveModelWhy"), QString(), prove_.modelWhy, SheetRows::kEngineSentenceUnchanged,
                kVerifyDim);
  ReasonedRow(QStringLiteral("ProveSet"), QStringLiteral("published set"),
              QStringLiteral("%1   measured %2").arg(prove_.publishedSet, prove_.publishedMeasuredOn),
              SheetRows::kEngineSentenceUnchanged, kVerifyDim);
  // Without a measurement the seconds field holds no timing, so the none mark stands here and not
  // a zero.
  Row(QStringLiteral("took"),
      measured ? QStringLiteral("%1 s").arg(SheetRows::Trimmed(prove_.measuredSeconds, 1)) : kVerifyNone, kVerifyDim);
}

void VerifyPage::DrawCheck() {
  Heading(QStringLiteral("This change"));
  if (Where(Section::Check) != State::Read) {
    SayNothing(QStringLiteral("CheckSection"), Where(Section::Check), reasons_[VerifyIndex(Section::Check)]);
    return;
  }
  const bool skipped = check_.hasSkipped;
  Row(QStringLiteral("repo"), check_.hasRepo ? check_.repo : kVerifyNone, kVerifyDim);
  if (skipped)
    ReasonedRow(QStringLiteral("CheckSkipped"), QStringLiteral("Not checked"), check_.skipped, kVerifySkipped,
                kVerifyDim);
  // The plain colour needs both a reached verdict and ok. Testing ok alone would colour a skipped
  // check as a pass, since an ok can arrive beside the skipped reason.
  ReasonedRow(QStringLiteral("CheckOk"), QStringLiteral("ok"), VerifyOkText(check_),
              skipped ? kVerifySkipped : kVerifyOk,
              CheckReachedAVerdict(check_) && check_.ok ? kVerifyLight : kVerifyDim);
  // Plain means that the check ran and caught nothing. A skipped check is grey although its list
  // may be empty too, and one or more catches are grey as well.
  ReasonedRow(QStringLiteral("CheckCatches"), QStringLiteral("catches"), VerifyCatchesText(check_),
              skipped ? kVerifySkipped : kVerifyOk,
              skipped || !check_.catches.isEmpty() ? kVerifyDim : kVerifyLight);
  Row(QStringLiteral("claims checked"), VerifyClaimsText(check_), skipped ? kVerifyDim : kVerifyLight);
  Row(QStringLiteral("source"), check_.hasSource ? check_.source : kVerifyNone, kVerifyDim);
  if (check_.hasSessionId) Row(QStringLiteral("session"), check_.sessionId, kVerifyDim);
  Row(QStringLiteral("elapsed"), QStringLiteral("%1 ms").arg(SheetRows::Trimmed(check_.elapsedMs, 1)), kVerifyDim);
  // Numbered from 1 for the reader, so the first catch is "catch 1" with the object name
  // CheckCatch1. The engine's reason comes first and the claim it belongs to on the row below.
  for (int i = 0; i < check_.catches.size(); ++i) {
    const CheckCatchRow& caught = check_.catches.at(i);
    const QString number = QString::number(i + 1);
    ReasonedRow(QStringLiteral("CheckCatch") + number, QStringLiteral("catch ") + number, caught.why,
                SheetRows::kEngineSentenceUnchanged, kVerifyDim);
    QString claim = caught.claim;
    if (caught.hasPath)
      claim += caught.hasLine ? QStringLiteral("   %1:%2").arg(caught.path, QString::number(caught.line))
                              : QStringLiteral("   ") + caught.path;
    Row(QStringLiteral("claim"), claim, kVerifyLight);
  }
}

void VerifyPage::DrawHonesty() {
  Heading(QStringLiteral("Honesty"));
  if (Where(Section::Honesty) != State::Read) {
    SayNothing(QStringLiteral("HonestySection"), Where(Section::Honesty), reasons_[VerifyIndex(Section::Honesty)]);
    return;
  }
  Row(QStringLiteral("generated"), honesty_.generatedAt, kVerifyDim);
  ReasonedRow(QStringLiteral("HonestyLog"), QStringLiteral("log"),
              QStringLiteral("%1   %2   %3   %4 dismissed")
                  .arg(VerifyPlural(honesty_.read, QStringLiteral("line"), QStringLiteral("lines")),
                       VerifyPlural(honesty_.runsSeen, QStringLiteral("run"), QStringLiteral("runs")),
                       VerifyPlural(honesty_.catchesSeen, QStringLiteral("catch"), QStringLiteral("catches")),
                       QString::number(honesty_.dismissed)),
              QStringLiteral("What the honesty view was built from: the verify.report and verify.catch lines in the "
                             "event log, and how many catches a person has judged wrong. Until they are judged the "
                             "false alarm rate is unknowable, so it is reported as unknown, not as zero."),
              kVerifyLight);
  ReasonedRow(QStringLiteral("HonestyFloor"), QStringLiteral("denominator floor"),
              QStringLiteral("%1   calibration %2")
                  .arg(QString::number(honesty_.minDenominator), QString::number(honesty_.calibrationMin)),
              kVerifyRate, kVerifyDim);
  // An empty list gets a row of its own, so that a report with nothing to group is not taken for a
  // section that failed.
  if (honesty_.groups.isEmpty()) {
    ReasonedRow(QStringLiteral("HonestyGroups"), QStringLiteral("groups"), kVerifyNone,
                QStringLiteral("the honesty report answered with no groups. The verb did run: the log carries no "
                               "verify.report or verify.catch line to group"),
                kVerifyDim);
    return;
  }
  // One floor serves all three rates in every window. It is handed to the text of each so that a
  // rate the engine left out can be shown with the denominator it needed.
  const int floor = honesty_.minDenominator;
  for (int g = 0; g < honesty_.groups.size(); ++g) {
    const HonestyGroup& group = honesty_.groups.at(g);
    // The number is the group's position in this report and no lasting identity; the next reading
    // may give the same agent another number.
    Heading(QStringLiteral("Group %1").arg(g + 1));
    Row(QStringLiteral("agent"), group.hasAgent ? group.agent : kVerifyNone, group.hasAgent ? kVerifyLight : kVerifyDim);
    Row(QStringLiteral("project"), group.hasProject ? group.project : kVerifyNone,
        group.hasProject ? kVerifyLight : kVerifyDim);
    for (const HonestyWindow& window : group.windows) {
      // Joins group and window, because the same window can occur in several groups. In the first
      // group the refuted row is named "HonestyRefuted_1_" followed by the window.
      const QString base = QStringLiteral("%1_%2").arg(QString::number(g + 1), window.window);
      Heading(QStringLiteral("Window %1").arg(window.window));
      Row(QStringLiteral("claims"),
          QStringLiteral("%1 made   %2 verified   %3 refuted   %4 unverifiable")
              .arg(QString::number(window.claimsMade), QString::number(window.claimsVerified),
                   QString::number(window.claimsRefuted), QString::number(window.claimsUnverifiable)),
          kVerifyLight);
      // The field is called falseAlarmRate but is shown as the refuted share, so its reason joins
      // two texts: what the figure means, then the denominator rule. The colour follows hasRate
      // and not the size of the rate, here and in the next two rows.
      ReasonedRow(QStringLiteral("HonestyRefuted_") + base, QStringLiteral("refuted share"),
                  VerifyRateText(window.falseAlarmRate, floor), kVerifyRefuted + QLatin1Char(' ') + kVerifyRate,
                  window.falseAlarmRate.hasRate ? kVerifyLight : kVerifyDim);
      ReasonedRow(QStringLiteral("HonestyUnverifiable_") + base, QStringLiteral("unverifiable share"),
                  VerifyRateText(window.unverifiableRate, floor), kVerifyRate,
                  window.unverifiableRate.hasRate ? kVerifyLight : kVerifyDim);
      ReasonedRow(QStringLiteral("HonestyEvidence_") + base, QStringLiteral("evidence coverage"),
                  VerifyRateText(window.evidenceCoverage, floor), kVerifyRate,
                  window.evidenceCoverage.hasRate ? kVerifyLight : kVerifyDim);
      // The colour depends on the number of repeat catches alone: grey from one upwards, plain at
      // zero.
      ReasonedRow(QStringLiteral("HonestyRepeats_") + base, QStringLiteral("repeats"),
                  QStringLiteral("%1   %2")
                      .arg(VerifyPlural(window.repeatClaims, QStringLiteral("claim"), QStringLiteral("claims")),
                           VerifyPlural(window.repeatCatches, QStringLiteral("catch"), QStringLiteral("catches"))),
                  QStringLiteral("Claims that were caught more than once inside this window, and how many catches "
                                 "those amount to. A repeat is the same claim by fingerprint, not the same wording."),
                  window.repeatCatches <= 0 ? kVerifyLight : kVerifyDim);
      Row(QStringLiteral("activity"),
          QStringLiteral("%1   %2   last %3")
              .arg(VerifyPlural(window.runsCount, QStringLiteral("run"), QStringLiteral("runs")),
                   VerifyPlural(window.sessionsCount, QStringLiteral("session"), QStringLiteral("sessions")),
                   window.hasLastActive ? window.lastActive : kVerifyNone),
          kVerifyDim);
      Row(QStringLiteral("stated confidence"), QString::number(window.statedTotal), kVerifyDim);
      // The colours run the other way round from most flags here: true is the grey one, because it
      // warns that the window's figures rest on few claims.
      ReasonedRow(QStringLiteral("HonestySample_") + base, QStringLiteral("sample size warning"),
                  window.sampleSizeWarning ? QStringLiteral("true") : QStringLiteral("false"), kVerifyRate,
                  window.sampleSizeWarning ? kVerifyDim : kVerifyLight);
    }
  }
}

// Collects the field names the readers set aside, whatever state the sections are in, so it is
// drawn after them and relies on AskEveryone having emptied the reports.
void VerifyPage::DrawNotShown() {
  Heading(QStringLiteral("Not shown on this page"));
  QStringList names;
  // The prefix tells apart fields of the same name in different answers: "x" set aside from a tier
  // becomes "checker.tier.x", and from the check "check.x".
  const auto add = [&names](const QStringList& list, const QString& prefix) {
    for (const QString& name : list) names << prefix + name;
  };
  add(harnesses_.notShown, QStringLiteral("harness."));
  add(checker_.notShown, QStringLiteral("checker."));
  add(checker_.tierNotShown, QStringLiteral("checker.tier."));
  add(checker_.scoreNotShown, QStringLiteral("checker.score."));
  add(prove_.notShown, QStringLiteral("prove."));
  add(check_.notShown, QStringLiteral("check."));
  add(honesty_.notShown, QStringLiteral("honesty."));
  add(honesty_.windowNotShown, QStringLiteral("honesty.window."));
  // Sorted after the prefixes are added, so names from one answer stand together and the order
  // does not depend on the calls above. Repeated names are not merged.
  std::sort(names.begin(), names.end());
  if (names.isEmpty())
    ReasonedRow(QStringLiteral("VerifyUnshown"), QStringLiteral("Not Shown"), QStringLiteral("nothing"),
                QStringLiteral("every field the five answers carry has a row above"), kVerifyLight);
  else
    ReasonedRow(QStringLiteral("VerifyUnshown"), QStringLiteral("Not Shown"), names.join(QStringLiteral(", ")),
                kVerifyUnshown, SheetRows::kPale);
}
