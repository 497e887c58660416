#pragma once

// A row of widgets that wraps onto further rows when the width runs out, as words on a
// page do: for rows of tiles that would otherwise run past the edge of their page.

#include <QLayout>
#include <QList>

class FlowLayout : public QLayout {
 public:
  // spacing is the gap between neighbours, across and down.
  explicit FlowLayout(QWidget* parent, int spacing);
  ~FlowLayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  // Lays the items out in rect, or only measures when place is false; the height used.
  int Arrange(const QRect& rect, bool place) const;

  QList<QLayoutItem*> items;
};
