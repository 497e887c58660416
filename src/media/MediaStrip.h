#pragma once

// The film strip under the centre pages: the pictures of a strip record at their
// moments on a seconds axis, the moments and spans the open record states marked on
// it, a scrub slider that picks a moment, and two readouts: the moment picked and what
// the record states there. Empty and hidden until it is shown a read strip record.

#include "records/StripRecord.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QSlider;

class MediaStrip : public QWidget {
  Q_OBJECT

 public:
  // info: the window's info line, on which the reasons of the strip's controls appear.
  MediaStrip(QLabel* info, QWidget* parent);
  ~MediaStrip() override;

  // Shows the record with the marks (copies of both), at moment 0; a record that was not
  // read makes the strip forget.
  void Show(const StripRecord& record, const StripMarks& marks);
  // Empty and hidden.
  void Forget();
  // Picks that moment, held within the record's length; the slider follows quietly.
  void ShowSeconds(double seconds);
  // The two readouts for the current moment.
  void Redraw();

  bool Holding() const { return record_.read; }
  double Moment() const { return moment_; }
  int AxisLeft() const;
  int AxisWidth() const;
  int PicturesDrawn() const;
  QString AtSaid() const;
  QString ValuesSaid() const;
  QString WhatItSays() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Scrubbed(int value);
  void PlaceSlider();

  StripRecord record_;
  StripMarks marks_;
  double moment_ = 0;
  QList<QImage> pictures_;  // one per frame, 40 px high; null where none could be read
  QWidget* canvas_ = nullptr;
  QSlider* scrub_ = nullptr;
  QLabel* atLabel_ = nullptr;
  QLabel* atCaption_ = nullptr;
  QLabel* values_ = nullptr;
  QPointer<QLabel> info_;
};
