#pragma once

// The sweep page: one rig sweep record laid out as headings and rows: what was swept
// over which range, how the record qualifies its own figures, what the engine found
// wrong, the air, the conditions held on every run, what came back, each run, the runs
// asked for and never simulated, and the members this page draws no row for. It keeps
// no copy of the record, only the rows and their lines for the model's hand.

#include "records/SweepRecord.h"
#include "sheets/RecordSheetFrame.h"

#include <QString>
#include <QWidget>

class QLabel;

class SweepSheet : public RecordPage {
 public:
  explicit SweepSheet(QWidget* parent);
  ~SweepSheet() override;

  void Show(const SweepRecord& record);

 private:
  QLabel* Heading(const QString& text);

  void DrawSweep(const SweepRecord& record);
  void DrawQualifications(const SweepRecord& record);
  void DrawEngineSays(const SweepRecord& record);
  void DrawAir(const SweepRecord& record);
  void DrawHeld(const SweepRecord& record);
  void DrawCameBack(const SweepRecord& record);
  void DrawRuns(const SweepRecord& record);
  void DrawMissed(const SweepRecord& record);
  void DrawUnshown(const SweepRecord& record);

  // "1 run", "0 runs".
  static QString Plural(int n, const QString& one, const QString& many);
};
