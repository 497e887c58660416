#pragma once

class QWindow;

// Leaves unanswered the X server's own expose of a window just mapped, when it comes
// with the expose the toolkit makes of the map itself, before the event loop turns
// again: answering the first painted and put together the whole window already, and
// answering the second put it together once more (some 20 to 30 ms on a software
// renderer) before anything else could run. Any later expose is answered as ever.
void DropRepeatedMapExpose(QWindow* window);
