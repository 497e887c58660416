#pragma once

// The read-only page that shows a record file as coloured text, selects the value of
// a named field, or bands the line that carries its key when the value is not found.

#include <QString>
#include <QWidget>

class QLabel;
class SpecHighlighter;
class SpecText;

class SourceView : public QWidget {
  Q_OBJECT

 public:
  explicit SourceView(QWidget* parent);

  bool Show(const QString& path, const QString& fieldPath, QString& why);
  void NoteState();
  QString Text() const;
  QString SelectedText() const;
  QString InfoLine() const;
  bool FocusControl(const QString& name, QString& why);

  QString path;
  QString fieldPath;
  int bandLine = 0;
  int column = 0;
  int linesCarrying = 0;
  bool found = false;
  QString why;
  SpecText* text = nullptr;
  SpecHighlighter* highlighter = nullptr;
  QLabel* heading = nullptr;
  QLabel* state = nullptr;
  QLabel* info = nullptr;
};
