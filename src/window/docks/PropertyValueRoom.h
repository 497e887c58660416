#pragma once

// A chosen value in the Properties column reads whole: the label column beside it gives
// what its labels can spare, and where the window's centre has width to spare, the side
// column the Properties stand in widens by what the value still lacks, rather than
// leaving the value cut with the rest in its tool tip.

class ElidedCombo;
class QDockWidget;
class QWidget;

class PropertyValueRoom {
 public:
  // Once the box has its place: narrows its tree's label column, no further than its
  // longest label on one line, then widens the side dock that holds it by what its current
  // value still lacks, as far as the centre keeps at least half the window; only then do
  // the labels give down to their widest word. A box in no side dock, or one that shows its
  // value whole, is left as it is.
  static void Give(ElidedCombo* box);
  // Keeps the box's value whole as its column narrows later: each resize that leaves it
  // cut has the label column give again, down to its widest word; the side column keeps
  // the width it was given.
  static void Hold(ElidedCombo* box);
  // Widens the side dock that holds widget by up to lack pixels, as far as the window's
  // centre keeps at least half the window; the pixels it widened by.
  static int WidenDock(QWidget* widget, int lack);
  // The least width the dock keeps every value box in sight whole at, and the Properties'
  // labels on one line beside their values: its width less what the tightest of them can
  // spare; 0 when it shows none. A column that gives its width to
  // the row over the view, for a glyph the row lacks, gives no more than this.
  static int LeastWhole(const QDockWidget* dock);
};
