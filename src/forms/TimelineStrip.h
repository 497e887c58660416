#pragma once

// The thin strip of the part's history: one icon per step, oldest first, and a blue
// marker after the last step that is built. It only draws what its owner gives it and
// says what the person asked for: roll to a count, edit a step, a step's menu.

#include <QIcon>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

struct TimelineStep {
  QString address;
  QString kind;
  QString label;
  QString note;
  QIcon icon;
  bool onMainLine = false;
};

class TimelineStrip : public QWidget {
  Q_OBJECT
 public:
  explicit TimelineStrip(QWidget* parent = nullptr);

  void SetSteps(const QList<TimelineStep>& steps, int built);
  QRect StepRect(int step) const;
  int StepAt(const QPoint& point) const;
  int MarkerX() const;
  int CountNearest(int x) const;
  QStringList WhatItSays() const;
  QSize sizeHint() const override;

  int Marker() const { return marker; }
  int StepCount() const { return int(steps.size()); }
  const TimelineStep& Step(int index) const { return steps.at(index); }
  bool Dragging() const { return dragging; }

 signals:
  void EditWanted(int step);
  void MenuWanted(int step, const QPoint& globalPos);
  void RollWanted(int built);

 protected:
  bool event(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  QList<TimelineStep> steps;
  int marker = 0;
  bool dragging = false;
  int dragCount = 0;
};
