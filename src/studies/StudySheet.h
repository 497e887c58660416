#pragma once

// The stress results sheet of the Results dock.

#include "common/FieldRecord.h"
#include "records/StudyConverge.h"
#include "records/StudyRecord.h"
#include "records/ThermalRecord.h"
#include "sheets/ResultFigure.h"
#include "sheets/SheetRows.h"

#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QPointer>
#include <QWidget>

class QPaintEvent;
class QScrollArea;
class QVBoxLayout;

// The stress results sheet: the record of a stress study stated line by line, each
// line or row in one colour of the page's palette, on a dark scrolling page with an
// info strip at its foot where a focused or hovered row gives its reason. Every row
// that stands for a fact of the record carries a fixed name beginning "Study", by
// which the model's hand reaches it. The page holds one of four states at a time: no
// record yet, a refusal, a stop, or a record shown; each begins by clearing the page.
class StudySheet : public QWidget {
  Q_OBJECT

 public:
  explicit StudySheet(QWidget* parent = nullptr);

  // Takes every row out (deleted later) and gives the info line its idle text again.
  void Clear();
  QLabel* Line(QVBoxLayout* layout, const QString& text, const QColor& colour, bool bold);
  // The row's value cell.
  QLabel* Row(const QString& name, const QString& value, const QColor& colour);
  void ReasonedRow(const QString& rowName, const QString& name, const QString& value, const QString& reason,
                   const QColor& colour);

  void SayNoRecordYet();
  // earlier: the words on a result that stays shown elsewhere in the window, when one does.
  void SayRefused(const QString& headline, const QString& reason, const QString& earlier = QString());
  void SayStopped(const QString& headline, const QString& reason, const QStringList& messages,
                  const QString& earlier = QString());

  void Show(const StudyRecord& record, const StudyConverge& series, bool haveSeries,
            const QString& whyNoSeries, const FieldRecord& field, const QString& whyNoField);
  void ShowSeries(const StudyConverge& series, bool matched);
  void FatigueLineRow(const QString& name, const StudyFatigue& fatigue, const StudyFatigueLine& line);

  // Scrolls to the engine notes row and puts the notes on the info line; false with
  // the reason when no record with notes is shown.
  bool ShowNotes(QString& reason);
  QString WhatItSays() const;
  bool FocusControl(const QString& name, QString& reason);
  QString InfoLine() const;
  QString TopRow() const;
  // Scrolls back to the page's first row, now and once its rows are laid out.
  void ShowFromTop();
  // The info strip, for the host to place in its own bar; two lines tall from then on.
  // In the host's bar it shows only while a reason may be read on it.
  QWidget* TakeStrip();
  // True while a stress record is shown.
  bool HoldsResult() const { return showing; }
  // Marks the record shown as one of another set-up or another part than the one in
  // hand; the mark stands over each record shown until it is taken off.
  void SetOutOfDate(bool outOfDate);
  // True while the mark is on the page.
  bool OutOfDateSaid() const;

  // FigureSheet with a unit of the page's own.
  static QString In(double value, const char* unit);
  static QString In3(const StudyTriple& v, const char* unit, int places);
  static QString Vector(const StudyTriple& v, int places);
  static QString Significant(double x);
  static QString Count(double x);
  static QString Plural(int n, const QString& one, const QString& many);
  static QString NamedFacesText(const QList<StudyNamedFace>& faces);

  QScrollArea* scroll = nullptr;
  QWidget* body = nullptr;  // every row and line is a direct child of it
  QVBoxLayout* bodyLayout = nullptr;
  QLabel* info = nullptr;
  QWidget* strip = nullptr;
  QScrollArea* stripScroll = nullptr;
  QStringList notes;  // the engine's and the window's notes of the record shown
  QStringList said;   // one text per line or row, in page order
  QSet<QString> rowNames;
  bool showing = false;
  SheetRows::FieldPick fieldPick;
  QLabel* staleMark = nullptr;
  bool stale = false;

 signals:
  void FieldPicked(int column);

 private:
  QPointer<SheetRows::AskedStrip> asked;
  void SummaryRows(const StudyRecord& record, const StudyConverge& series, bool haveSeries, const FieldRecord& field);
  // The diagnostics; fills unsettled and returns whether every series note has its row.
  bool DiagnosticsRows(const StudyRecord& record, const StudyConverge& series, bool haveSeries,
                       QStringList& unsettled);
  void AnswerRows(const StudyRecord& record);
  void BodyLoadRows(const StudyRecord& record);
  void ModalRows(const StudyRecord& record);
  void HarmonicRows(const StudyRecord& record);
  void BucklingRows(const StudyRecord& record);
  void ContactRows(const StudyRecord& record);
  void FatigueRows(const StudyRecord& record);
  void VesselRows(const StudyRecord& record);
  void PlasticRows(const StudyRecord& record);
  void MeshRows(const StudyRecord& record, const FieldRecord& field, const QString& whyNoField);
  void MaterialRows(const StudyRecord& record);
  void CaseRows(const StudyRecord& record);
  void DetailsRows(const StudyRecord& record, const QStringList& unsettled);
};

// The painted chart of a harmonic sweep: peak displacement against frequency, with the
// first natural frequency ruled when it lies within the sweep.
class HarmonicPlot : public QWidget {
 public:
  HarmonicPlot(const StudyRecord::Harmonic& harmonic, QWidget* parent);
  ~HarmonicPlot() override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double firstNaturalHz = 0;
  QList<StudyHarmonicPoint> points;  // at least one, in rising frequency
};
