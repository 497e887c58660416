#pragma once

// The light the Drawing Sheet dialog shows its chosen edges with: each in the window's
// viewport, found among the subshapes of the part in hand; nothing once the window or
// its viewport is gone. An edge without a token (no listed edge has none) puts back what
// the viewport lit before the first edge was lit: the dialog's light goes as it closes.

#include "drawings/SheetEdges.h"

#include <functional>

class MainWindow;

std::function<void(const SheetEdge&)> SheetEdgeLight(MainWindow* window);
