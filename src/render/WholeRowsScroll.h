#pragma once

#include <QScrollArea>

// A scroll area over a column of rows whose visible part ends where a row ends: a row
// that does not fit whole waits below, out of sight, instead of showing its top half
// over what stands under the area.
class WholeRowsScroll : public QScrollArea {
 public:
  explicit WholeRowsScroll(QWidget* parent = nullptr);

  // A row with this property set true (a heading) never ends the view: it stays with
  // the row under it.
  static constexpr const char* kKeptWithNext = "keptWithNextRow";

 protected:
  bool event(QEvent* event) override;

 private:
  void Trim();
  bool trimming = false;
};
