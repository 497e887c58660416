#pragma once

// The read-only page of a sheet metal record: the strip, what the window adds, the
// engine's method, the bends with what each allows for, the flat blank with a drawing
// of it to scale, the folded part as the kernel measured it, the volume check between
// blank and folded part, the solid it wrote (and whether it lies beside the record),
// and the members no row draws.

#include "records/SheetMetalRecord.h"
#include "sheets/RecordSheetFrame.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPaintEvent;

// The flat blank drawn to scale out of the record's own numbers: the rectangle of the
// flat length by the flat width, and one numbered band per bend where the legs and
// allowances put it. It reads no file.
class FlatBlankView : public QWidget {
 public:
  explicit FlatBlankView(QWidget* parent);
  ~FlatBlankView() override;

  void Show(const SheetMetalRecord& record);
  void Clear();
  // One paint pass into an off-screen pixmap, so bandsPainted is current even while
  // the view is hidden.
  void PaintOnceForACount();

  int bandsPainted = 0;

  static const QColor kBackground;
  static const QColor kBlankFill;
  static const QColor kBlankOutline;
  static const QColor kBandFill;
  static const QColor kBandEdge;
  static const QColor kBandNumber;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  SheetMetalRecord record_;
  bool drawable_ = false;
};

class SheetMetalPage : public RecordPage {
 public:
  explicit SheetMetalPage(QWidget* parent);
  ~SheetMetalPage() override;

  // recordFile: the record file read, used only to look for the solid beside it;
  // empty for a record handed over without one.
  void Show(const SheetMetalRecord& record, const QString& recordFile);

  // The view of the record now shown; null after Clear or a refusal.
  FlatBlankView* BlankView() const { return blankView_; }

  static const QString WHY_BEND;
  static const QString WHY_BLANK;

 private:
  void Columns(const QList<QString>& titles, const QList<int>& widths, int nameWidth, int numberCount);
  void BendRow(const SheetMetalBend& bend);
  void DropShown() override;

  void DrawStrip(const SheetMetalRecord& record);
  void DrawQualifications(const SheetMetalRecord& record);
  void DrawEngineSays(const SheetMetalRecord& record);
  void DrawBends(const SheetMetalRecord& record);
  void DrawFlat(const SheetMetalRecord& record);
  void DrawFolded(const SheetMetalRecord& record);
  void DrawStretch(const SheetMetalRecord& record);
  void DrawFiles(const SheetMetalRecord& record, const QString& recordFile);
  void DrawUnshown(const SheetMetalRecord& record);

  FlatBlankView* blankView_ = nullptr;
  int bendNameWidth_ = 0;
  int bendFigureWidth_ = 0;
  int bendKWidth_ = 0;
};
