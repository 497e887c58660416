#pragma once

// The History window: the acts of the window's undo history, newest first, with who
// did each and whether it can still be undone.

#include <QString>

class History;
class QWidget;

// Opens the History window over the acts of `history` (only those done by `by` when
// it is not empty), owned by parent and deleted when closed; returns it shown.
QWidget* ShowHistoryWindow(QWidget* parent, History* history, const QString& by);
