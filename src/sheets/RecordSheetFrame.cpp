/*
 * Builds a read-only record page as rows in a layout, keeping a parallel list of text lines so
 * that the page can be read back without walking its widgets. A drawing starts with Clear, adds
 * headings and rows, and ends with Finish, which puts the stretch under them and shows a body that
 * Clear hid. Rows with a reason are also tied to the page's info strip under an object name
 * starting with the sheet's prefix. RecordPage wraps one SheetFrame and adds hooks for dropping
 * held pointers and for drawing late, just before a read.
 */
#include "sheets/RecordSheetFrame.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

// The page is borrowed, not owned, and focusWord is kept as a bare pointer, so the text behind it
// must outlive the frame; a string literal does.
SheetFrame::SheetFrame(QWidget* page, const char* infoName, const char* focusWord, const QString& prefix)
    : page_(page), focusWord_(focusWord), prefix_(prefix) {
  parts_ = SheetRows::BuildPage(page, infoName);
  Clear();
}

SheetFrame::~SheetFrame() = default;

// A body hidden here stays hidden until Finish runs. A second Clear before Finish finds the body
// already invisible and leaves bodyHidden_ set, so Finish still shows it. On a page that is not on
// screen isVisible is false, and the body's own state is left alone.
void SheetFrame::Clear() {
  said_.clear();
  // Rows added to a body on screen are each shown on their own later, and each showing
  // lays out every row before it again. Built under a hidden body, they are shown
  // together, with one layout, when Finish shows the body. Hidden first, the old rows
  // also leave without one repaint each.
  if (parts_.body && parts_.body->isVisible()) {
    parts_.body->hide();
    bodyHidden_ = true;
  }
  SheetRows::ClearRows(parts_.rows, parts_.info);
}

void SheetFrame::Heading(const QString& text) {
  SheetRows::Heading(parts_.rows, parts_.body, said_, text, true);
}

QLabel* SheetFrame::Row(const QString& label, const QString& value, const QColor& ink) {
  return SheetRows::TwoCellRow(parts_.body, parts_.rows, said_, label, value, ink, false);
}

QLabel* SheetFrame::ReasonedRow(const QString& objectName, const QString& label, const QString& value,
                                const QString& reason, const QColor& ink) {
  QLabel* cell = Row(label, value, ink);
  SheetRows::MarkReasoned(cell, parts_.info, objectName, reason);
  return cell;
}

// Rows, headings and the stretch all go to the layout set here, and Clear empties that same
// layout. Put the returned layout back before calling Finish or Clear, or they act on the
// container instead of the page.
QVBoxLayout* SheetFrame::DrawInto(QVBoxLayout* rows) {
  QVBoxLayout* was = parts_.rows;
  parts_.rows = rows;
  return was;
}

// Call it once per drawing, since each call adds another stretch.
void SheetFrame::Finish() {
  parts_.rows->addStretch(1);
  if (bodyHidden_) {
    bodyHidden_ = false;
    parts_.body->show();
  }
  // repaint paints at once, where update would wait for the event loop.
  page_->repaint();
}

void SheetFrame::SayRefused(const QString& heading, const QString& reason, const QString& rowReason) {
  Clear();
  Heading(heading);
  ReasonedRow(prefix_ + QStringLiteral("Refused"), QStringLiteral("refused"), reason,
              rowReason.isEmpty()
                  ? QStringLiteral("These results could not be read. names what it could not read; "
                                   "it is not an engine refusal")
                  : rowReason,
              kInkDim);
  Finish();
}

void SheetFrame::DrawQualifications(const QStringList& lines) {
  Heading(QStringLiteral("This window adds"));
  DrawQualificationRows(lines);
}

void SheetFrame::DrawQualificationRows(const QStringList& lines) {
  // Measured over all the lines before the first row is built, so that every row gets the same
  // value width.
  const int width = SheetRows::QualificationValueWidth(parts_.body, lines);
  for (int i = 0; i < lines.size(); ++i) {
    const SheetRows::Qualification q = SheetRows::ReadQualification(lines[i]);
    QLabel* cell = SheetRows::QualificationRow(parts_.body, parts_.rows, said_, q, width);
    // Numbered from 1: with the prefix "CadBuild", the second line's cell is
    // "CadBuildQualification2".
    SheetRows::MarkReasoned(cell, parts_.info, QStringLiteral("%1Qualification%2").arg(prefix_).arg(i + 1),
                            SheetRows::QualificationWhy(q));
  }
}

// The list is taken by value, so sorting it leaves the caller's order as it was. An empty list
// still draws one row, under the same object name as a full one.
void SheetFrame::DrawUnshown(QStringList names) {
  Heading(QStringLiteral("Not shown on this page"));
  // Character order, so upper case comes before lower case whatever the locale.
  std::sort(names.begin(), names.end());
  const QString objectName = prefix_ + QStringLiteral("Unshown");
  if (names.isEmpty()) {
    ReasonedRow(objectName, QStringLiteral("Not Shown"), QStringLiteral("nothing"),
                QStringLiteral("every field this record carries has a row above"), kInkValue);
    return;
  }
  ReasonedRow(
      objectName, QStringLiteral("Not Shown"), names.join(QStringLiteral(", ")),
      QStringLiteral("fields this record carries that this page draws no row for, named rather than dropped; "
                     "a record the reader never sees looks like evidence and is not"),
      kInkSoft);
}

void SheetFrame::DrawList(const SheetList& list, const QStringList& items) {
  if (items.isEmpty()) {
    ReasonedRow(prefix_ + list.emptyName, list.emptyLabel, list.emptyValue, list.emptyReason, list.emptyInk);
    return;
  }
  for (int i = 0; i < items.size(); ++i) {
    // With the prefix "CadBuild", the item "Note" and three items, the rows are CadBuildNote1 to
    // CadBuildNote3, and the label stands on the first alone.
    ReasonedRow(QStringLiteral("%1%2%3").arg(prefix_, list.item, QString::number(i + 1)),
                i == 0 ? list.label : QString(), items[i], list.reason, list.ink);
  }
}

void SheetFrame::DrawOnDisk(const QString& objectName, const QString& recordPath, const QString& namedPath,
                            const QString& word) {
  const BesideTheRecord beside = BesideTheRecord::At(recordPath, namedPath, word);
  ReasonedRow(objectName, QStringLiteral("Saved"), beside.value, beside.reason, beside.colour);
}

// The said line must be given here because the frame does not read it from the widget; without it
// WhatItSays would miss the row. The row gets no reason until Mark is called on its cell.
void SheetFrame::PlaceRow(QWidget* row, const QString& said) {
  parts_.rows->addWidget(row);
  said_ << said;
}

void SheetFrame::Mark(QLabel* cell, const QString& objectName, const QString& reason) {
  SheetRows::MarkReasoned(cell, parts_.info, objectName, reason);
}

QString SheetFrame::InfoLine() const {
  return parts_.info ? parts_.info->text() : QString();
}

QString SheetFrame::WhatItSays() const {
  return said_.join(u'\n');
}

bool SheetFrame::FocusControl(const QString& name, QString& reason) {
  return SheetRows::Reach(page_, parts_.info, "row", focusWord_, name, reason);
}

QString SheetFrame::YesNo(bool yes) {
  return yes ? QStringLiteral("yes") : QStringLiteral("no");
}

// The frame's constructor clears through SheetFrame, not through RecordPage::Clear, so DropShown
// is not called while the page is still being built.
RecordPage::RecordPage(QWidget* parent, const char* infoName, const char* focusWord, const QString& prefix,
                       const QString& refusedWhy)
    : QWidget(parent), frame_(this, infoName, focusWord, prefix), refusedWhy_(refusedWhy) {}

RecordPage::~RecordPage() = default;

// DropShown runs when the rows have already been cleared, so an override should forget its row
// pointers without using them.
void RecordPage::Clear() {
  frame_.Clear();
  DropShown();
}

void RecordPage::SayRefused(const QString& heading, const QString& reason) {
  DropShown();
  // The frame clears its own rows here, so RecordPage::Clear is not needed first and DropShown
  // runs once.
  frame_.SayRefused(heading, reason, refusedWhy_);
}

QString RecordPage::InfoLine() const {
  // Drawing changes only the page's widgets and lines, never the record held, so a
  // reader of the page may draw it.
  const_cast<RecordPage*>(this)->DrawBeforeRead();
  return frame_.InfoLine();
}

QString RecordPage::WhatItSays() const {
  const_cast<RecordPage*>(this)->DrawBeforeRead();
  return frame_.WhatItSays();
}

bool RecordPage::FocusControl(const QString& name, QString& reason) {
  // A row not drawn yet has no widget to find, so the drawing must come before the search.
  DrawBeforeRead();
  return frame_.FocusControl(name, reason);
}

void RecordPage::Heading(const QString& text) {
  frame_.Heading(text);
}

QLabel* RecordPage::Row(const QString& label, const QString& value, const QColor& ink) {
  return frame_.Row(label, value, ink);
}

QLabel* RecordPage::ReasonedRow(const QString& objectName, const QString& label, const QString& value,
                                const QString& reason, const QColor& ink) {
  return frame_.ReasonedRow(objectName, label, value, reason, ink);
}
