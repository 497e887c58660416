#pragma once

// A chosen value in the Properties column reads whole: where the window's centre has
// width to spare, the side column the Properties stand in widens by what the value
// lacks, rather than leaving the value cut with the rest in its tool tip.

class ElidedCombo;

class PropertyValueRoom {
 public:
  // Once the box has its place: widens the side dock that holds it by what its current
  // value lacks, when the centre keeps at least half the window. A box in no side dock,
  // or one that shows its value whole, is left as it is.
  static void Give(ElidedCombo* box);
};
