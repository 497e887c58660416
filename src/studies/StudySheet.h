#pragma once

// The results page of a study in the Results dock: a title and one plain line per
// fact, saying the result shown, or why there is none (refused, stopped, no record),
// with an info line under them.

#include "common/FieldRecord.h"
#include "records/StudyConverge.h"
#include "records/StudyRecord.h"
#include "records/ThermalRecord.h"

#include <QLabel>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QWidget>

// The page's frame, shared by the stress and the thermal page.
class StudyPage : public QWidget {
  Q_OBJECT

 public:
  StudyPage(const QString& objectName, QWidget* parent);

  void SayNoRecordYet();
  void SayRefused(const QString& title, const QString& text);
  void SayStopped(const QString& title, const QString& said, const QStringList& engineLines);
  QString Title() const;
  QStringList Lines() const;
  // True while a record is shown; a refusal, a stop or the empty page holds none.
  bool HoldsResult() const { return holding; }
  QString InfoLine() const;

 protected:
  void Fill(const QString& title, const QStringList& lines);
  // Fill, and the page then holds the record shown.
  void FillResult(const QString& title, const QStringList& lines);
  static QStringList FieldLines(const FieldRecord& field, const QString& fieldWhy);
  QListWidget* LineList() const { return lines; }
  QLabel* Info() const { return info; }

 private:
  QLabel* title = nullptr;
  QListWidget* lines = nullptr;
  QLabel* info = nullptr;
  bool holding = false;
};

class StudySheet : public StudyPage {
  Q_OBJECT

 public:
  explicit StudySheet(QWidget* parent = nullptr);
  void Show(const StudyRecord& record, const StudyConverge& series, bool convergenceRun,
            const QString& convergenceWhy, const FieldRecord& field, const QString& fieldWhy);
  // Brings the engine notes line into view and puts the notes on the info line; false
  // with reason when no shown study has notes.
  bool ShowNotes(QString& reason);
  QStringList Notes() const { return notes; }

 private:
  QStringList notes;
  int notesRow = -1;  // the line of the engine notes; -1 when there is none
};

class ThermalSheet : public StudyPage {
  Q_OBJECT

 public:
  explicit ThermalSheet(QWidget* parent = nullptr);
  void Show(const ThermalRecord& record, const FieldRecord& field, const QString& fieldWhy);
};
