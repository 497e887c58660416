#pragma once

// The question field of the assistant chat: plain text that grows from three to eight
// lines with what is typed, sends on Enter, stops on Esc, and turns pasted or dropped
// files and images into attachments instead of text.

#include <QPlainTextEdit>
#include <QStringList>

class ChatInput : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit ChatInput(QWidget* parent = nullptr);

  // Fixes the height to the text: 3 to 8 lines of the field's font, plus 12 pixels.
  void Fit();
  QSize sizeHint() const override;

 signals:
  void SendWanted();
  void StopWanted();
  void FilesGiven(const QStringList& paths);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
};
