#pragma once

// A label for a path that shares its row with others: where the row is narrower than
// the path, the middle gives way to an ellipsis, so that both the start (which disk)
// and the end (which folder) stay in sight, and the tool tip holds the whole path.
// text() gives the whole path; it is shown as plain text.

#include <QLabel>

class ElidedPathLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ElidedPathLabel(const QString& path, QWidget* parent = nullptr);

  QString Path() const { return path; }
  // The path as the label shows it at its width now.
  QString ShownText() const;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString path;
};
