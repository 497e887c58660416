#pragma once

// The frame every read-only sheet of a part-level record stands on: the inks of its
// cells, the dash for an absent member, and the rows each such sheet shares (the
// refusal, the "This window adds" block, the block naming the members no row draws,
// numbered list rows and the "Saved" row of a file the record names). A sheet stands
// on RecordPage, or owns one SheetFrame, and keeps only its own blocks; the frame keeps
// the page's four widgets and the said lines, and nothing of the record shown.

#include "common/RecordFields.h"
#include "sheets/SheetRows.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

// The inks of a record sheet's cells.
inline const QColor kInkBright{255, 255, 255};  // headings, the record's name, a headline figure
inline const QColor kInkSoft{200, 200, 200};    // context: engines, frames, the unshown list
inline const QColor kInkValue{192, 192, 192};   // a value the record carries, a good state
inline const QColor kInkDim{138, 143, 152};     // names, dashes, digests, times, misses
inline const QColor kInkFocus{0, 112, 224};     // the border of a focused reasoned row

// A text the record carries, or the dash where it carries none.
inline QString OrNone(const QString& text) { return text.isEmpty() ? RecordFields::kNone : text; }

// One list of sentences or items drawn as numbered rows, or as one row standing for
// the empty list. Object names are the sheet's prefix followed by item and a number
// from 1, or by emptyName alone.
struct SheetList {
  QString label;  // on the first row only
  QString item;
  QColor ink;
  QString reason;
  QString emptyName;
  QString emptyLabel;
  QString emptyValue;
  QColor emptyInk;
  QString emptyReason;
};

class SheetFrame {
 public:
  // prefix starts every object name the frame gives ("CadBuild"); focusWord names the
  // page in FocusControl's sentences ("build page").
  SheetFrame(QWidget* page, const char* infoName, const char* focusWord, const QString& prefix);
  SheetFrame(const SheetFrame&) = delete;
  SheetFrame& operator=(const SheetFrame&) = delete;
  ~SheetFrame();

  void Clear();
  void Heading(const QString& text);
  QLabel* Row(const QString& label, const QString& value, const QColor& ink);
  QLabel* ReasonedRow(const QString& objectName, const QString& label, const QString& value,
                      const QString& reason, const QColor& ink);
  // The stretch under the last row, then an immediate repaint of the page.
  void Finish();

  // Clear, the heading, one "refused" row with the reader's or opener's sentence, the
  // stretch. rowReason empty takes the frame's own reason.
  void SayRefused(const QString& heading, const QString& reason, const QString& rowReason = QString());

  void DrawQualifications(const QStringList& lines);
  // The qualification rows alone, for a sheet that puts rows of its own under the
  // heading first.
  void DrawQualificationRows(const QStringList& lines);
  // names: every member no row draws, each already written with its path.
  void DrawUnshown(QStringList names);
  void DrawList(const SheetList& list, const QStringList& items);
  // The "Saved" row after a file's path row: what lies beside the record file under
  // the named file's name.
  void DrawOnDisk(const QString& objectName, const QString& recordPath, const QString& namedPath,
                  const QString& word);

  // A row a sheet built itself on Body(): added at the end of the rows with its said
  // line, and, with an object name, reasoned as ReasonedRow's rows are.
  void PlaceRow(QWidget* row, const QString& said);
  void Mark(QLabel* cell, const QString& objectName, const QString& reason);

  QString InfoLine() const;
  QString WhatItSays() const;
  bool FocusControl(const QString& name, QString& reason);

  // "yes" or "no".
  static QString YesNo(bool yes);

  QWidget* Body() const { return parts_.body; }
  // The layout new rows go to: the page's rows, or a container a sheet draws into for
  // a while. DrawInto returns the layout it replaced, for the sheet to put back.
  QVBoxLayout* Rows() const { return parts_.rows; }
  QVBoxLayout* DrawInto(QVBoxLayout* rows);
  // The page's info strip, for a control a sheet marks with a reason itself.
  QLabel* Info() const { return parts_.info; }
  const QString& Prefix() const { return prefix_; }

 private:
  QWidget* page_;
  SheetRows::Page parts_;
  QStringList said_;
  const char* focusWord_;
  QString prefix_;
  // Clear hid the body that was on screen, and Finish shows it again.
  bool bodyHidden_ = false;
};

// A read-only page of one record, standing on its SheetFrame: the refusal, the clearing
// and what the hand reads of the page come from here, so a page adds its Show and its
// blocks of rows and nothing else. The page's blocks draw through frame_ for every row
// the three small methods do not cover.
class RecordPage : public QWidget {
 public:
  RecordPage(const RecordPage&) = delete;
  RecordPage& operator=(const RecordPage&) = delete;
  ~RecordPage() override;

  void Clear();
  // heading: what the page would have shown ("Opening sweep results"); reason: the
  // reader's or the opener's sentence.
  void SayRefused(const QString& heading, const QString& reason);

  QString InfoLine() const;
  QString WhatItSays() const;
  bool FocusControl(const QString& name, QString& reason);

 protected:
  // infoName, focusWord and prefix as SheetFrame takes them; refusedWhy is the reason on
  // the refusal's row, empty for the frame's own.
  RecordPage(QWidget* parent, const char* infoName, const char* focusWord, const QString& prefix,
             const QString& refusedWhy = QString());

  void Heading(const QString& text);
  QLabel* Row(const QString& label, const QString& value, const QColor& ink);
  QLabel* ReasonedRow(const QString& objectName, const QString& label, const QString& value,
                      const QString& reason, const QColor& ink);

  // Clear calls it after the rows are gone, SayRefused before it clears them: a page
  // that keeps pointers into the rows of the record shown lets them go here.
  virtual void DropShown() {}
  // InfoLine, WhatItSays and FocusControl call it first: a page that draws what it holds
  // only once it is seen draws it now, so that what is read is the drawn page.
  virtual void DrawBeforeRead() {}

  SheetFrame frame_;

 private:
  QString refusedWhy_;
};
