#pragma once

// The read-only page of one rig physics run: the run and its pose track, what this
// window adds, the engine's sentences, the air, the conditions, what came back, the
// watched and rubbed pairs, the joint loads, thrusters, driven and geared joints, the
// gear trains, and the members the page draws no row for. Every figure says where it
// comes from; a missing one is a grey dash with the reason it is missing. The pose row
// can be picked (click, Return, Enter or Space) to play the run in the viewport.
//
// The sheet reads no file: the window reads the record and the track and hands them in.

#include "records/PhysicsRecord.h"
#include "records/PosesRecord.h"
#include "sheets/SheetRows.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>

class QEvent;
class QLabel;
class QObject;

class PhysicsSheet : public QWidget {
  Q_OBJECT

 public:
  explicit PhysicsSheet(QWidget* parent);
  ~PhysicsSheet() override;

  // posesWhy: why the track named by the record could not be read; empty otherwise.
  void Show(const PhysicsRecord& record, const PosesRecord& poses, const QString& posesWhy);
  void SayRefused(const QString& heading, const QString& reason);
  void Clear();

  QLabel* Heading(const QString& text);
  QLabel* Row(const QString& name, const QString& value, const QColor& colour);
  void ReasonedRow(const QString& rowName, const QString& name, const QString& value, const QString& reason,
                   const QColor& colour);

  bool FocusControl(const QString& name, QString& reason);
  QString InfoLine() const;
  QString WhatItSays() const;

  bool eventFilter(QObject* watched, QEvent* event) override;

  static const QString WHY_REPEATS;
  static const QString WHY_AIR;
  static const QString WHY_AIR_NONE;
  static const QString WHY_DROP;
  static const QString WHY_DRIVE;
  static const QString WHY_THRUST;

 signals:
  // The person picked the pose track row.
  void PosesPicked();

 private:
  // Kept private to this sheet, so that the sheets built on the same frame each have
  // their own and none reaches for another's.
  static QString Plural(int n, const QString& one, const QString& many);
  // "%1, %2, %3" at six decimals at most.
  static QString Vec(const std::array<double, 3>& v);

  void DrawRun(const PhysicsRecord& record);
  void DrawPoses(const PhysicsRecord& record);
  void DrawQualifications(const PhysicsRecord& record);
  void DrawEngineSays(const PhysicsRecord& record);
  void DrawAir(const PhysicsRecord& record);
  void DrawConditions(const PhysicsRecord& record);
  void DrawCameBack(const PhysicsRecord& record);
  void DrawWatched(const PhysicsRecord& record);
  void DrawFriction(const PhysicsRecord& record);
  void DrawLoads(const PhysicsRecord& record);
  void DrawCouplings(const PhysicsRecord& record);
  void DrawTrains(const PhysicsRecord& record);
  void DrawUnshown(const PhysicsRecord& record);

  SheetRows::Page page_;
  QStringList lines_;
  PosesRecord poses_;
  QString posesWhy_;
};
