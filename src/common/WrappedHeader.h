#pragma once

// A table's top header whose headings may take two lines: a section sized to its contents
// needs only the room of its heading laid in two lines (at its spaces), the header stands
// as tall as the tallest heading at the widths its sections have, and every heading is
// drawn wrapped in its section. A narrow table then shows each heading whole where one
// line would cut it ("Feed, mm/min" over "600").
//
// A table whose columns still want more than its width may let a heading over figures
// narrower than itself stand turned, read upwards, so that its column is as narrow as its
// figures ("Flutes" over "2"): the headings that give most turn first, and only as many as
// the table needs to show every column in its width. Wide again, they stand level.

#include <QHeaderView>
#include <QList>

class WrappedHeader : public QHeaderView {
  Q_OBJECT

 public:
  explicit WrappedHeader(QWidget* parent = nullptr);

  QSize sizeHint() const override;
  void setModel(QAbstractItemModel* model) override;

  // Lets headings turn where the table's columns would not fit its width otherwise.
  void SetTurnWhereNarrow(bool on);
  // The heading of the section stands turned now.
  bool Turned(int logicalIndex) const;

 protected:
  QSize sectionSizeFromContents(int logicalIndex) const override;
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The least width at which text reads whole in two lines at most, in this font.
  static int TwoLineWidth(const QFontMetrics& metrics, const QString& text);
  // The text's height laid in width, wrapped at its spaces.
  static int WrappedHeight(const QFontMetrics& metrics, const QString& text, int width);
  // The room a heading has in its section: the section less its margins.
  int TextRoom(int logicalIndex) const;
  QString Heading(int logicalIndex) const;
  int Margins(int logicalIndex) const;
  // The width a section's heading needs, level or turned.
  int HeadingWidth(int logicalIndex, bool turned) const;
  // Chooses the headings that turn for the width the header has now, on the next turn of
  // the event loop, once the rows it is sized by stand.
  void ScheduleTurns();
  void ChooseTurns();
  bool turnWhereNarrow = false;
  bool turnsPending = false;
  QList<bool> turned;
  QList<QMetaObject::Connection> modelWatch;
};
