#pragma once

// A list whose foot falls inside a row leaves that row out of sight, its place the
// list's plain ground, instead of showing its top half: the last row a person sees is
// always whole. The rows scroll a row at a time, and the last step ends on the last row;
// a click on the ground where the row waits brings the row up whole rather than acting
// on a row nobody sees.

class QAbstractItemView;

// Holds the rule on view, from now on, whatever it holds later; holding it twice
// changes nothing.
void KeepFootRowWhole(QAbstractItemView* view);

// Where the row that view's foot would cut begins in its viewport; -1 when none is cut.
int FootRowCutAt(const QAbstractItemView* view);
