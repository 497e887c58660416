#pragma once

// The sketch dimension box: a value typed beside the picked sketch element, which adds a
// dimension of its kind or moves the drawing to a changed one. It sees the window only
// through its context.

#include <QObject>
#include <QString>
#include <QStringList>

class DimensionBoxContext;
struct SketchDoc;
class QEvent;
class QWidget;

class DimensionBoxFamily : public QObject {
  Q_OBJECT

 public:
  explicit DimensionBoxFamily(DimensionBoxContext& window);
  ~DimensionBoxFamily() override;

  // The kinds the box takes, in the order the tool row and the menus offer them.
  static QStringList DimensionKinds();
  // Why a dimension of that kind cannot be put on the sketch pieces picked (ids); empty
  // when it can, as far as the kind alone decides: a radius is a circle's or an arc's.
  static QString WhyNotForPicks(const QString& kind, const SketchDoc& doc, const QList<int>& picks);
  // The box made on the viewport, hidden, the first time it is wanted.
  void EnsureDimensionBox();
  // The box opened over the picked element for a new dimension of that kind; false,
  // with why, when no sketch is open, nothing is picked or the panel cannot add it.
  bool OpenDimensionBox(const QString& kind, QString& why);
  // The box opened over the glyph of the sketch's constraint at index, holding its value.
  bool OpenFigureBox(int index, QString& reason);
  // Return in the box: the value typed is taken, refused or sent to the engine first.
  void TakeDimensionBox();
  // Types text into the open box and presses Return there.
  bool TypeInDimensionBox(const QString& text, QString& why);
  QString DimensionBoxSaid() const;
  // The open box's length written again in the unit system now chosen: the figure it was
  // opened with, or a bare number typed over it, read in the unit the box showed.
  void FollowUnits();

  // Escape puts the box away, and so does leaving it once it had the focus.
  bool eventFilter(QObject* watched, QEvent* event) override;

  QWidget* dimensionBox = nullptr;  // made on first use, on the viewport
  QString dimensionKind;            // the kind the box was last opened for
  int dimensionRow = -1;            // the constraint the box changes; -1 adds a new dimension
  quint64 dimensionOpened = 0;      // counts openings, so a late conversion finds its own

 private:
  DimensionBoxContext& window;
  bool dimensionRetaking = false;  // the box is taken again with a converted value
  // The length the open box shows (none for an angle), in millimetres, as written, and
  // the unit system it was written in.
  void NoteLengthShown(double mm, const QString& shown);
  bool dimensionLength = false;
  double dimensionShownMm = 0;
  QString dimensionShownText;
  int dimensionSystem = 0;
};
