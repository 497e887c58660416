#pragma once

// The centre page that states, row by row, what the engine read from a CAD or mesh
// file the user imported, and what the window concludes from it. An import writes
// no file and registers nothing, so this page is its whole visible result.

#include "common/ImportRecord.h"
#include "sheets/SheetRows.h"

#include <QColor>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;

class ImportSheet : public QWidget {
  Q_OBJECT

 public:
  explicit ImportSheet(QWidget* parent);
  ~ImportSheet() override;

  // folder: the absolute folder of the imported file; drawn: the window's sentence
  // on how the file is drawn in the viewport (may be empty).
  void Show(const ImportRecord& record, const QString& folder, const QString& drawn);
  void SayRefused(const QString& heading, const QString& reason);
  void Clear();

  QString InfoLine() const;
  QString WhatItSays() const;
  bool FocusControl(const QString& name, QString& text);

 private:
  void Heading(const QString& text);
  QLabel* Row(const QString& name, const QString& value, const QColor& colour);
  QLabel* ReasonedRow(const QString& objectName, const QString& name, const QString& value, const QString& reason,
                      const QColor& colour);

  SheetRows::Page page_;
  QStringList said_;
  QSet<QString> drawnRows_;
};

// "%1 %2": n as a whole number with one when n is exactly 1, else many.
QString Plural(int n, const QString& one, const QString& many);
// A healing tolerance given in millimetres, in the preferred length unit.
QString Tol(double mm);
