#pragma once

// Lays out now every widget that waits to be laid out, and those that the new sizes then
// ask to lay out in turn. Left to the event loop, each round of such a cascade comes
// after a frame of the window was drawn with the round before, and every such frame puts
// the whole window together again; settled first, the next frame is the one that stays.
void SettleLayouts();
