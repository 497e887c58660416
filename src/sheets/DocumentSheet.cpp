/*
 * Runs the engine's document verb in a chosen folder and shows its answer, or why there is none,
 * as rows in a dialog. Assemble moves state_ to Asking and starts the run; the reply moves it to
 * Refused, Unreadable or Read. Redraw then rebuilds the rows from state_, reason_, answer_ and
 * written_, so those are set before it is called. It ends in NoteAssembleReadiness, which also
 * runs on each edit of the folder and decides whether the button can be pressed. The methods at
 * the end let calling code work the same controls and learn in words why something was refused.
 */
#include "sheets/DocumentSheet.h"

#include "common/WheelHold.h"
#include "common/Explain.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "engine/Engine.h"
#include "sheets/SheetRows.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Shared by the folder box and by the "ran in" and "read from" rows, so the wording has to suit
// all three.
const QString kFolderWhy = QStringLiteral("Folder the records are read from and the document is written to.");
const QString kFormatWhy = QStringLiteral(
    "Both is the engine's own default: the PDF is what gets handed over and the markdown is what diffs in a "
    "repository. Neither is derived from the other; each is rendered from the same assembled document.");
const QString kWroteWhy = QStringLiteral(
    "A file this run wrote, at the path it wrote it to. Open hands it to this machine's default app for that file "
    "type. It is greyed with its reason when the file is missing.");
const QString kCarriedWhy = QStringLiteral(
    "Figures the records carried a value for, and the number of distinct record files behind them. The run count "
    "stands beside a carried count only: a document whose figures are all absent has no run behind it. The line "
    "\"6 figures, every one traced to one of 0 runs\" was an engine defect, fixed in figureTally by building it "
    "from the split, not the total.");
const QString kAbsentWhy = QStringLiteral(
    "Figures the records did not carry a value for. The document prints each as not available with its reason, "
    "not a blank cell. So this counts stated absences, not missing ones.");
const QString kStyleWhy = QStringLiteral(
    "The style file (kesk.doc.yaml) the document was set from, at the project root. A dash means no style file "
    "was found and the built-in default was used. An empty style file found and read is different.");
const QString kNotesWhy = QStringLiteral(
    "The engine's own sentences about this run: the page count and shape of the PDF, and anything a style file "
    "said that could not be used. Unchanged and in the engine's own order.");
const QString kUnshownWhy = QStringLiteral(
    "Fields in this answer that have no row here, named rather than dropped. Read off the answer's JSON keys.");
const QString kBalanceWhy = QStringLiteral(
    "The carried count and the run count disagree: figures were carried and no record file stands behind them. "
    "No honest document answer has that shape, so both counts are shown as they arrived, not folded into a "
    "sentence.");

// shown is the label in the box. value is stored as the item's data, passed to the engine after
// --format, and matched by ChooseFormat.
struct Format {
  const char* shown;
  const char* value;
};
// The first entry is the one selected when the dialog opens, because a combo box selects the first
// item added to it. Reordering this table changes the default.
const Format kFormats[] = {{"Markdown and PDF", "both"}, {"Markdown", "md"}, {"PDF", "pdf"}};

// The leading dot limits the rule to plain QWidget objects and leaves out subclasses, so the focus
// border is not repeated on a button or label inside the widget.
const QString kFocusStyle = QStringLiteral(".QWidget:focus { border: 1px solid %1; }");

// A path to a plain file is refused as well as a missing one. A relative path is resolved against
// this process's current directory.
bool IsFolder(const QString& path) {
  return !path.isEmpty() && QFileInfo(path).isDir();
}

}  // namespace

DocumentSheet::DocumentSheet(QWidget* parent, const QString& folder) : QDialog(parent) {
  setObjectName(QStringLiteral("DocumentSheet"));
  setWindowTitle(QStringLiteral("Assemble Document"));
  HandId(this, QStringLiteral("document"));
  resize(900, 560);
  auto* layout = new QVBoxLayout(this);

  auto* form = new QFormLayout();
  auto* whereLine = new QWidget(this);
  auto* whereLayout = new QHBoxLayout(whereLine);
  whereLayout->setContentsMargins(0, 0, 0, 0);
  where_ = new QLineEdit(folder, whereLine);
  where_->setObjectName(QStringLiteral("DocumentWhere"));
  HandId(where_, QStringLiteral("document.records"));
  browse_ = new QPushButton(QStringLiteral("Browse..."), whereLine);
  browse_->setObjectName(QStringLiteral("DocumentBrowse"));
  HandId(browse_, QStringLiteral("document.browse"));
  whereLayout->addWidget(where_, 1);
  whereLayout->addWidget(browse_);
  form->addRow(QStringLiteral("Results folder"), whereLine);
  format_ = new QComboBox(this);
  format_->setObjectName(QStringLiteral("DocumentFormat"));
  HandId(format_, QStringLiteral("document.format"));
  for (const Format& f : kFormats) format_->addItem(QString::fromLatin1(f.shown), QString::fromLatin1(f.value));
  form->addRow(QStringLiteral("Format"), format_);
  layout->addLayout(form);

  auto* scroll = new QScrollArea(this);
  WheelOnlyWhenFocused(scroll);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  body_ = new QWidget(scroll);
  QPalette palette = body_->palette();
  // The palette colour shows only because autoFillBackground is switched on below; a plain child
  // widget does not otherwise paint its own background.
  palette.setColor(QPalette::All, QPalette::Window, SheetRows::kPage);
  body_->setPalette(palette);
  body_->setAutoFillBackground(true);
  rows_ = new QVBoxLayout(body_);
  rows_->setContentsMargins(18, 14, 18, 14);
  rows_->setSpacing(3);
  scroll->setWidget(body_);
  layout->addWidget(scroll, 1);

  info_ = new QLabel(this);
  info_->setObjectName(QStringLiteral("DocumentInfo"));
  // Plain text keeps a path or an engine sentence holding angle brackets from being read as
  // markup.
  info_->setTextFormat(Qt::PlainText);
  info_->setWordWrap(true);
  info_->setStyleSheet(SheetRows::Ink(SheetRows::kMuted));
  layout->addWidget(info_);

  auto* buttons = new QHBoxLayout();
  // A disabled button cannot take keyboard focus, so it sits in a host widget that can. The host
  // carries the reason, which stays reachable by Tab exactly when the button is greyed.
  assembleHost_ = new QWidget(this);
  assembleHost_->setObjectName(QStringLiteral("DocumentAssemble"));
  assembleHost_->setFocusPolicy(Qt::TabFocus);
  // Makes the plain widget draw its style sheet, including the border that marks focus.
  assembleHost_->setAttribute(Qt::WA_StyledBackground, true);
  assembleHost_->setStyleSheet(kFocusStyle.arg(SheetRows::kFocus.name()));
  auto* hostLayout = new QHBoxLayout(assembleHost_);
  hostLayout->setContentsMargins(0, 0, 0, 0);
  assemble_ = new QPushButton(QStringLiteral("Assemble"), assembleHost_);
  HandId(assemble_, QStringLiteral("document.assemble"));
  hostLayout->addWidget(assemble_);
  close_ = new QPushButton(QStringLiteral("Close"), this);
  close_->setObjectName(QStringLiteral("DocumentClose"));
  HandId(close_, QStringLiteral("document.close"));
  buttons->addWidget(assembleHost_);
  buttons->addStretch(1);
  buttons->addWidget(close_);
  layout->addLayout(buttons);

  connect(close_, &QPushButton::clicked, this, &QDialog::reject);
  connect(assemble_, &QPushButton::clicked, this, &DocumentSheet::Assemble);
  connect(browse_, &QPushButton::clicked, this, [this] {
    const QString chosen =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Records"), where_->text(), QFileDialog::ShowDirsOnly);
    // Cancelling the folder dialog gives an empty string, and the path already in the box is then
    // kept.
    if (!chosen.isEmpty()) where_->setText(chosen);
  });
  // Browse and ChooseDirectory set the box with setText, which emits this signal too, so neither
  // has to refresh the button itself. The starting folder was set before this connection, and the
  // Redraw below covers it.
  connect(where_, &QLineEdit::textChanged, this, &DocumentSheet::NoteAssembleReadiness);
  Explain::For(where_, info_, kFolderWhy);
  Explain::For(format_, info_, kFormatWhy);
  Redraw();
}

DocumentSheet::~DocumentSheet() = default;

// Spaces around a typed or pasted path are dropped, so " /a/b " is taken as "/a/b". A folder whose
// name really ends in a space cannot be named here.
QString DocumentSheet::WhereItWouldRun() const {
  return where_ ? where_->text().trimmed() : QString();
}

// Keeps the button and its reason in step. It looks at the disk on each change of the text, so
// while "/work/results" is being typed the button stays grey at every stage that names no folder.
void DocumentSheet::NoteAssembleReadiness() {
  if (!assemble_ || !assembleHost_) return;
  const QString folder = WhereItWouldRun();
  const bool ready = IsFolder(folder);
  assemble_->setEnabled(state_ != State::Asking && ready);
  QString reason;
  // A run in progress is tested first and named by ranIn_. The box can be edited during the run,
  // so its text may already name another folder.
  if (state_ == State::Asking) {
    reason = QStringLiteral(
                 "a document is being written in %1. A second run started under it would have two children "
                 "writing into one directory.")
                 .arg(ranIn_);
  } else if (ready) {
    reason = QStringLiteral(
                 "Reads every record in %1 and writes the document into it. Nothing is measured and nothing is "
                 "re-run: every figure comes out of a record that is already there.")
                 .arg(folder);
  } else {
    reason = QStringLiteral(
                 "%1 is not a directory on this machine, so there is nowhere to read records from or write to.")
                 .arg(folder.isEmpty() ? QStringLiteral("nothing is named here") : folder);
  }
  // CanAssemble and PressAssemble take their refusal from this host's tooltip, so the reason shown
  // and the reason reported come from one place.
  Explain::For(assembleHost_, info_, reason);
}

// Starts one run and returns at once; the outcome arrives later in the callback. What the last run
// left is dropped first, so none of its rows can stand under the new state.
void DocumentSheet::Assemble() {
  const QString folder = WhereItWouldRun();
  // The folder may have gone since the text last changed, which an enabled button would not show.
  // Returning here leaves the previous answer in place.
  if (!IsFolder(folder)) return;
  state_ = State::Asking;
  reason_.clear();
  answer_ = DocumentWritten();
  written_.clear();
  // The absolute path is kept for the whole run, so later edits to the box do not alter what the
  // rows say about where it ran.
  ranIn_ = QFileInfo(folder).absoluteFilePath();
  // Drawing before the run starts greys the button, so it cannot be clicked again while the reply
  // is pending.
  Redraw();
  const QString format = format_ ? format_->currentData().toString() : QStringLiteral("both");
  // Each run takes the next number and its callback keeps it. If run 2 has started when the reply
  // to run 1 comes in, 1 no longer equals ask_ and that reply is dropped.
  const int ask = ++ask_;
  const QString ranIn = ranIn_;
  // Becomes null when the dialog is destroyed, which lets the callback notice that there is no
  // sheet left to update.
  QPointer<DocumentSheet> self(this);
  // The child runs in the chosen folder; the engine's project root stays the project's.
  Engine::RunJsonAsyncIn(
      this, ranIn, {QStringLiteral("document"), QStringLiteral("."), QStringLiteral("--format"), format},
      [self, ask, ranIn](const EngineReply& reply) {
        // The null test must stay first, because the second test reads a member through the
        // pointer.
        if (!self || ask != self->ask_) return;
        // The order of these tests matters. A child that never ran has no exit code or JSON worth
        // reading, and a nonzero exit counts as a refusal even when a JSON object came with it.
        // Only a run that ended well can be called unreadable.
        if (!reply.ran) {
          self->state_ = State::Refused;
          self->reason_ = reply.reason;
        } else if (reply.exitCode != 0) {
          self->state_ = State::Refused;
          self->reason_ = reply.sentence();
        } else if (!reply.json.isObject()) {
          self->state_ = State::Unreadable;
          self->reason_ = QStringLiteral("the document answered with something that is not a JSON object");
        } else {
          QString why;
          // The reader fills answer_ in place. Whatever a failed read leaves there is not drawn,
          // because Redraw looks at answer_ in the Read state only.
          if (ReadDocumentWritten(reply.json.object(), self->answer_, why)) {
            self->state_ = State::Read;
            // Paths are worked out against the folder captured when the run started, not the one
            // in the box now. The order of the answer is kept, and the file numbers in WroteRow
            // and WhatOpenWould rest on it.
            for (const QString& path : std::as_const(self->answer_.wrote))
              self->written_ << DocumentWrotePath(ranIn, path);
          } else {
            self->state_ = State::Unreadable;
            self->reason_ = why;
          }
        }
        // Success and failure both end here, which takes the Asking row away and lets the button
        // be enabled again.
        self->Redraw();
      },
      120000);
}

// The rows and their text copy are emptied together. Clearing only the rows would leave WhatItSays
// repeating lines that are no longer on the sheet.
void DocumentSheet::Clear() {
  SheetRows::ClearRows(rows_, info_);
  said_.clear();
}

void DocumentSheet::Heading(const QString& text) {
  SheetRows::Heading(rows_, body_, said_, text, true);
}

QLabel* DocumentSheet::Row(const QString& name, const QString& value, const QColor& colour) {
  return SheetRows::TwoCellRow(body_, rows_, said_, name, value, colour, true);
}

// rowName is the fixed identifier the row is marked with, while name is the label printed in it.
// Several rows print an empty label, so the label could not identify them.
QLabel* DocumentSheet::ReasonedRow(const QString& rowName, const QString& name, const QString& value,
                                   const QString& reason, const QColor& colour) {
  QLabel* cell = Row(name, value, colour);
  SheetRows::MarkReasoned(cell, info_, rowName, reason);
  return cell;
}

// Throws all the rows away and builds them again, so no pointer to a row or cell may be kept
// across a call. Calling it twice without a change of state gives the same sheet.
void DocumentSheet::Redraw() {
  using namespace SheetRows;
  Clear();
  Heading(QStringLiteral("Document"));
  const QString state = QStringLiteral("DocumentState");
  switch (state_) {
    case State::NotRun:
      ReasonedRow(state, QStringLiteral("Status"), QStringLiteral("Not created"),
                  QStringLiteral("Nothing has been assembled from this sheet yet. This is not an empty answer: the "
                                 "verb has not been run."),
                  kMuted);
      break;
    // These three states have no answer to show, so each becomes a single row worded by
    // SayNothing. While asking, reason_ is empty, because Assemble cleared it.
    case State::Asking:
    case State::Refused:
    case State::Unreadable: {
      const ReadState read = state_ == State::Asking    ? ReadState::Asking
                             : state_ == State::Refused ? ReadState::Refused
                                                        : ReadState::Unreadable;
      const NothingRow row = SayNothing(read, reason_);
      ReasonedRow(state, row.name, row.value, row.reason, row.colour);
      break;
    }
    case State::Read: {
      for (int i = 0; i < written_.size(); ++i) WroteRow(i);
      ReasonedRow(QStringLiteral("DocumentRanIn"), QStringLiteral("ran in"), ranIn_, kFolderWhy, kMuted);
      ReasonedRow(QStringLiteral("DocumentFrom"), QStringLiteral("read from"), answer_.from, kFolderWhy, kMuted);
      ReasonedRow(QStringLiteral("DocumentRecords"), QStringLiteral("records read"),
                  QString::number(answer_.records),
                  QStringLiteral("Record files the document was assembled out of. Twenty-two kinds are read, from "
                                 "cadbuild to film; nothing else is."),
                  kPlain);
      // An answer that does not balance turns the carried row red and adds a row with the bare run
      // count. A balanced one gets no such row.
      const bool balances = DocumentSplitBalances(answer_);
      ReasonedRow(QStringLiteral("DocumentCarried"), QStringLiteral("figures carried"),
                  DocumentCarriedText(answer_), kCarriedWhy, balances ? kPlain : kRed);
      // One missing figure is enough to change the colour; a count of 0 is drawn plain.
      ReasonedRow(QStringLiteral("DocumentAbsent"), QStringLiteral("not available"), DocumentAbsentText(answer_),
                  kAbsentWhy, answer_.unavailable >= 1 ? kPale : kPlain);
      if (!balances)
        ReasonedRow(QStringLiteral("DocumentBalance"), QStringLiteral("runs"), QString::number(answer_.runs),
                    kBalanceWhy, kRed);
      ReasonedRow(QStringLiteral("DocumentSections"), QStringLiteral("sections"),
                  answer_.sections.isEmpty() ? QStringLiteral("-") : answer_.sections.join(QStringLiteral(", ")),
                  QStringLiteral("The sections the document holds, in its own order. A section with nothing behind "
                                 "it is left out, so this is what was assembled, not what could be."),
                  kPlain);
      // The flag decides between text and dash, not whether the style text is empty.
      if (answer_.hasStyle)
        ReasonedRow(QStringLiteral("DocumentStyle"), QStringLiteral("style"), answer_.style, kStyleWhy, kPlain);
      else
        ReasonedRow(QStringLiteral("DocumentStyle"), QStringLiteral("style"), QStringLiteral("-"), kStyleWhy,
                    kMuted);
      Heading(QStringLiteral("Notes"));
      if (answer_.notes.isEmpty()) {
        ReasonedRow(QStringLiteral("DocumentNotes"), QStringLiteral("notes"), QStringLiteral("none"),
                    QStringLiteral("The engine wrote no note about this run. A markdown-only run has none: the page "
                                   "count and shape come from the PDF renderer."),
                    kPlain);
      } else {
        // Row names count from 1 and only the first row prints the label. Three notes become
        // DocumentNote1 to DocumentNote3, labelled "notes", blank and blank.
        for (int i = 0; i < answer_.notes.size(); ++i)
          ReasonedRow(QStringLiteral("DocumentNote%1").arg(i + 1), i == 0 ? QStringLiteral("notes") : QString(),
                      answer_.notes[i], kNotesWhy, kMuted);
      }
      Heading(QStringLiteral("Not shown on this sheet"));
      if (!answer_.unshown.isEmpty())
        ReasonedRow(QStringLiteral("DocumentUnshown"), QStringLiteral("Not Shown"),
                    answer_.unshown.join(QStringLiteral(", ")), kUnshownWhy, kPale);
      else
        ReasonedRow(QStringLiteral("DocumentUnshown"), QStringLiteral("Not Shown"), QStringLiteral("nothing"),
                    QStringLiteral("every field this answer carries has a row above"), kPlain);
      break;
    }
  }
  // The stretch must follow the last row. It takes up the spare height, so a short answer stays at
  // the top instead of spreading down the page.
  rows_->addStretch(1);
  NoteAssembleReadiness();
}

// Adds a written file's row and its Open button. The index counts from 0 and the names from 1, so
// index 0 gives DocumentWrote1, DocumentOpen1 and document.open-1.
void DocumentSheet::WroteRow(int index) {
  // value gives an empty string for an index out of range, and the row then has a disabled button
  // instead of a crash.
  const QString path = written_.value(index);
  const int number = index + 1;
  QLabel* cell = Row(index == 0 ? QStringLiteral("wrote") : QString(), path, SheetRows::kPlain);
  // Row hands back the value cell, so the line itself is reached through its parent. This relies
  // on the cell being a direct child of the row widget, whose layout takes the button's host
  // further down.
  QWidget* row = cell->parentWidget();
  row->setObjectName(QStringLiteral("DocumentWrote%1").arg(number));
  row->setFocusPolicy(Qt::TabFocus);
  row->setAttribute(Qt::WA_StyledBackground, true);
  row->setStyleSheet(kFocusStyle.arg(SheetRows::kFocus.name()));

  // Same arrangement as for Assemble: the host can take focus and explain the button while the
  // button is greyed.
  auto* host = new QWidget(row);
  host->setObjectName(QStringLiteral("DocumentOpen%1").arg(number));
  host->setFocusPolicy(Qt::TabFocus);
  host->setAttribute(Qt::WA_StyledBackground, true);
  host->setStyleSheet(kFocusStyle.arg(SheetRows::kFocus.name()));
  auto* hostLayout = new QHBoxLayout(host);
  hostLayout->setContentsMargins(0, 0, 0, 0);
  auto* open = new QPushButton(QStringLiteral("Open"), host);
  // Tested once, when the row is drawn. A file deleted or restored afterwards does not change the
  // button until the next Redraw.
  const bool there = !path.isEmpty() && QFileInfo::exists(path);
  open->setEnabled(there);
  HandId(open, QStringLiteral("document.open-%1").arg(number));
  hostLayout->addWidget(open);
  row->layout()->addWidget(host);

  Explain::For(row, info_, kWroteWhy);
  Explain::For(host, info_,
               there ? kWroteWhy
                     : QStringLiteral("the document named this file, but nothing is at that path now, so there is "
                                      "nothing to open"));
  // The lambda keeps its own copy of the path, so clearing written_ for a new run cannot pull it
  // away. fromLocalFile is needed because a path such as C:/x, parsed as an ordinary URL, would
  // have C taken for its scheme.
  connect(open, &QPushButton::clicked, open, [path] { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
}

QString DocumentSheet::InfoLine() const {
  return info_ ? info_->text() : QString();
}

// One line per recorded entry, as gathered since the last Clear, so it matches the latest Redraw.
QString DocumentSheet::WhatItSays() const {
  return said_.join(u'\n');
}

bool DocumentSheet::FocusControl(const QString& name, QString& said) {
  return SheetRows::Reach(this, info_, "row", "assemble document sheet", name, said);
}

// The path is not checked here. A folder that does not exist is still accepted and returns true;
// the refusal shows up afterwards in CanAssemble.
bool DocumentSheet::ChooseDirectory(const QString& path, QString& why) {
  if (!where_) {
    why = QStringLiteral("there is no directory box on the assemble document sheet");
    return false;
  }
  where_->setText(path);
  return true;
}

// Matches the stored value, not the label, and case counts: "md" is found, while "Markdown" and
// "PDF" are refused. A refusal leaves the current choice as it was.
bool DocumentSheet::ChooseFormat(const QString& value, QString& why) {
  if (!format_) {
    why = QStringLiteral("there is no format box on the assemble document sheet");
    return false;
  }
  const int at = format_->findData(value);
  if (at < 0) {
    why = QStringLiteral("a document is markdown, PDF or both, and this sheet was asked for %1").arg(value);
    return false;
  }
  format_->setCurrentIndex(at);
  return true;
}

// why is filled in on success as well, with what a press would do, so the return value alone tells
// whether the button is enabled.
bool DocumentSheet::CanAssemble(QString& why) const {
  if (!assemble_) {
    why = QStringLiteral("there is no Assemble button on this sheet");
    return false;
  }
  why = assembleHost_ ? assembleHost_->toolTip() : QString();
  return assemble_->isEnabled();
}

// Goes through the button's own click, so it takes the same path as a user. True means the press
// was made, not that a document was written, as the run is still to finish. why is set only on
// refusal.
bool DocumentSheet::PressAssemble(QString& why) {
  if (assemble_ && assemble_->isEnabled()) {
    assemble_->click();
    return true;
  }
  why = assembleHost_ ? assembleHost_->toolTip() : QStringLiteral("there is no Assemble button on this sheet");
  return false;
}

// Tells what the Open button would act on without opening anything. The index counts from 0 but
// the message from 1: asking for index 2 when two files were written reports that there is no file
// 3.
bool DocumentSheet::WhatOpenWould(int index, QString& path, QString& why) const {
  if (index < 0 || index >= written_.size()) {
    why = QStringLiteral("this run wrote %1, and there is no file %2")
              .arg(Count(written_.size(), QStringLiteral("file"), QString()), QString::number(index + 1));
    return false;
  }
  // Set before the file is looked for, so the caller has the path even when the answer is false.
  path = written_[index];
  if (QFileInfo(path).isFile()) return true;
  why = QStringLiteral("the document named %1 and there is nothing at that path now").arg(path);
  return false;
}
