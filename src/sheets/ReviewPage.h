#pragma once

// The review page: runs the engine's review over a directory of records and shows the
// answer as a read-only sheet: the run, the thresholds it was given, one row per finding
// with a door to the record's reading page and a door to the user's editor, a model's
// words about the findings when the answer carries them, and every member the page
// draws no cell for. Every failure stands in place of the answer, never as a dialog.

#include "records/ReviewAnswer.h"
#include "sheets/RecordSheetFrame.h"
#include "sheets/SheetRows.h"

#include <QList>
#include <QString>
#include <QWidget>

class ReviewPage : public RecordPage {
  Q_OBJECT

 public:
  explicit ReviewPage(QWidget* parent);
  ~ReviewPage() override;

  // Reviews dir; returns at once, the answer is drawn when it comes.
  void Read(const QString& dir);
  // The record kinds that have a reading page in this window.
  void KindsThisWindowOpens(const QList<QString>& kinds);
  // Closes every edit door with the engine's sentence; a repeat of the sentence kept
  // changes nothing.
  void SayEditorRefused(const QString& sentence);

  SheetRows::ReadState State() const { return state_; }
  const ReviewRecord& Record() const { return record_; }
  QString Folder() const { return folder_; }

 signals:
  void OpenRecordRequested(const QString& record);
  void EditRecordRequested(const QString& record, const QString& field);

 private:
  void Redraw();
  void DrawRun();
  void DrawThresholds();
  void DrawFindings();
  void DrawAsked();
  void DrawNotShown();
  void MeasureColumns();
  void HeaderRow();
  void FindingRow(int index, const ReviewFinding& finding);
  QWidget* Door(QWidget* row, const QString& boxName, const QString& buttonName, const QString& label, int width,
                bool open, const QString& reason);

  int categoryWidth_ = 0;
  int recordWidth_ = 0;
  int editWidth_ = 0;
  int figureWidth_ = 0;
  int limitWidth_ = 0;
  QString folder_;
  QString editorRefusal_;
  QList<QString> opens_;
  ReviewRecord record_;
  SheetRows::ReadState state_ = SheetRows::ReadState::Asking;
  QString reason_;
  // Numbers each Read, so that the answer to a directory asked before is dropped.
  quint64 asked_ = 0;
};
