#pragma once

// A table's top header whose headings may take two lines: a section sized to its contents
// needs only the room of its heading laid in two lines (at its spaces), the header stands
// as tall as the tallest heading at the widths its sections have, and every heading is
// drawn wrapped in its section. A narrow table then shows each heading whole where one
// line would cut it ("Feed, mm/min" over "600").

#include <QHeaderView>

class WrappedHeader : public QHeaderView {
  Q_OBJECT

 public:
  explicit WrappedHeader(QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  QSize sectionSizeFromContents(int logicalIndex) const override;
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

 private:
  // The least width at which text reads whole in two lines at most, in this font.
  static int TwoLineWidth(const QFontMetrics& metrics, const QString& text);
  // The text's height laid in width, wrapped at its spaces.
  static int WrappedHeight(const QFontMetrics& metrics, const QString& text, int width);
  // The room a heading has in its section: the section less its margins.
  int TextRoom(int logicalIndex) const;
  QString Heading(int logicalIndex) const;
  int Margins(int logicalIndex) const;
};
