#pragma once

// The results page of a study in the Results dock: a title and one plain line per
// fact, saying the result shown, or why there is none (refused, stopped, no record).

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

 protected:
  void Fill(const QString& title, const QStringList& lines);
  static QStringList FieldLines(const FieldRecord& field, const QString& fieldWhy);

 private:
  QLabel* title = nullptr;
  QListWidget* lines = nullptr;
};

class StudySheet : public StudyPage {
  Q_OBJECT

 public:
  explicit StudySheet(QWidget* parent = nullptr);
  void Show(const StudyRecord& record, const StudyConverge& series, bool convergenceRun,
            const QString& convergenceWhy, const FieldRecord& field, const QString& fieldWhy);
};

class ThermalSheet : public StudyPage {
  Q_OBJECT

 public:
  explicit ThermalSheet(QWidget* parent = nullptr);
  void Show(const ThermalRecord& record, const FieldRecord& field, const QString& fieldWhy);
};
