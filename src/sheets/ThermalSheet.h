#pragma once

// The thermal results page of the Results dock: one thermal study record with its
// field sidecar, stated row by row from the summary to the members it draws no row
// for. Each figure's row explains itself on the info strip at the page's foot, and
// figures that are not converged answers stand in a muted grey. The page holds one of
// three states at a time: no record yet, a refusal, or a record shown; each begins by
// clearing the page.

#include "common/FieldRecord.h"
#include "records/ThermalRecord.h"
#include "sheets/SheetRows.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QColor;
class QLabel;
class QScrollArea;
class QVBoxLayout;

class ThermalSheet : public QWidget {
  Q_OBJECT

 public:
  explicit ThermalSheet(QWidget* parent = nullptr);
  ~ThermalSheet() override;

  // fieldWhy: why the record's field sidecar could not be read; empty when it was.
  void Show(const ThermalRecord& record, const FieldRecord& field, const QString& fieldWhy);
  void SayNoRecordYet();
  void SayRefused(const QString& title, const QString& why);
  // A solve this window stopped, by the person or by its own limit: no failure of the
  // engine's, and no result.
  void SayStopped(const QString& title, const QString& why);
  void Clear();

  // The info strip, for the window to place in its own strip row; two lines tall
  // from then on, and shown there only while a reason may be read on it. Null when the
  // page has no info strip.
  QWidget* TakeStrip();
  QString InfoLine() const;
  // Scrolls back to the page's first row, now and once its rows are laid out.
  void ShowFromTop();
  QString WhatItSays() const;
  bool FocusControl(const QString& name, QString& said);
  // A record shown beside a part it was not solved on says so above its rows, in the
  // words of the study's steps.
  void SetOutOfDate(bool outOfDate);
  bool OutOfDateSaid() const;

  // True from Show until the next clearing: the page holds a record, not a refusal
  // or the empty state.
  bool recordShown = false;

 signals:
  void FieldPicked(int column);

 private:
  QLabel* Heading(const QString& text);
  QWidget* Row(const QString& name, const QString& value, const QColor& colour);
  void ReasonedRow(const QString& rowName, const QString& name, const QString& value, const QString& reason,
                   const QColor& colour);

  void DrawSummary(const ThermalRecord& record);
  void DrawTemperature(const ThermalRecord& record);
  void DrawTransient(const ThermalRecord& record);
  void DrawPower(const ThermalRecord& record);
  void DrawBalance(const ThermalRecord& record);
  void DrawBodies(const ThermalRecord& record);
  void DrawStrength(const ThermalRecord& record);
  void DrawMelting();
  void DrawBoundaries(const ThermalRecord& record);
  void DrawDetails(const ThermalRecord& record);
  void DrawUnshown(const ThermalRecord& record);

  // "1 node", "0 nodes": the count in plain decimal and the word for one or many.
  static QString Plural(int n, const QString& one, const QString& many);
  // The study pages' figure of a value in C or W, in the preferred unit system.
  static QString In(double value, const char* unit);
  // A point in millimetres: "12.5, 0, -3 mm".
  static QString Vector(const ThermalTriple& point);

  QWidget* page = nullptr;
  QVBoxLayout* rows = nullptr;
  QLabel* info = nullptr;
  QStringList said;
  FieldRecord field;  // the last Show's field, alive for its field rows
  QString fieldWhy;
  SheetRows::FieldPick* fieldPick = nullptr;
  QLabel* staleMark = nullptr;
  QScrollArea* scroll = nullptr;
  bool stale = false;
  bool solvedShown = false;  // a record whose solve did not stand has no figures to be out of date
  QPointer<SheetRows::AskedStrip> asked;
};
