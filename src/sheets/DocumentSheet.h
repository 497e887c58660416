#pragma once

// The "Assemble Document" dialog: the engine gathers the records of a results
// folder into one document, and the sheet states, row by row, what the engine says
// it wrote and read. It measures nothing and re-runs nothing.

#include "common/DocumentRecord.h"

#include <QColor>
#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

class DocumentSheet : public QDialog {
  Q_OBJECT

 public:
  enum class State { NotRun = 0, Asking = 1, Read = 2, Refused = 3, Unreadable = 4 };

  DocumentSheet(QWidget* parent, const QString& folder);
  ~DocumentSheet() override;

  void Assemble();
  void Redraw();
  void NoteAssembleReadiness();
  QString WhereItWouldRun() const;

  // Readout and control for the model's hand.
  QString InfoLine() const;
  QString WhatItSays() const;
  bool FocusControl(const QString& name, QString& said);
  bool ChooseDirectory(const QString& path, QString& why);
  bool ChooseFormat(const QString& value, QString& why);
  bool CanAssemble(QString& why) const;
  bool PressAssemble(QString& why);
  bool WhatOpenWould(int index, QString& path, QString& why) const;

  State CurrentState() const { return state_; }
  QStringList WrittenPaths() const { return written_; }

 private:
  void WroteRow(int index);
  void Clear();
  void Heading(const QString& text);
  QLabel* Row(const QString& name, const QString& value, const QColor& colour);
  QLabel* ReasonedRow(const QString& rowName, const QString& name, const QString& value, const QString& reason,
                      const QColor& colour);

  QLineEdit* where_ = nullptr;
  QPushButton* browse_ = nullptr;
  QComboBox* format_ = nullptr;
  QWidget* assembleHost_ = nullptr;
  QPushButton* assemble_ = nullptr;
  QPushButton* close_ = nullptr;
  QLabel* info_ = nullptr;
  QWidget* body_ = nullptr;
  QVBoxLayout* rows_ = nullptr;

  State state_ = State::NotRun;
  QString reason_;
  DocumentWritten answer_;
  QStringList written_;
  QString ranIn_;
  QStringList said_;
  // Each Assemble numbers its run; only the latest run's answer is drawn.
  int ask_ = 0;
};
