#pragma once

#include <cstddef>

// Where the allocator puts a large block. By itself glibc raises the size above which a
// block is mapped on its own each time such a block is freed, until frame buffers, images
// and meshes of up to 32 MB land in the heap; freed there they are seldom given back, and
// a window that resizes its views and opens and closes parts all day grows by hundreds of
// megabytes it no longer uses. Fixing the size keeps every block from kLargeBlockBytes up
// in a mapping of its own, which goes back to the system when the block is freed.
inline constexpr std::size_t kLargeBlockBytes = 256 * 1024;

// How much freed memory the top of the heap keeps for the next allocations before it is
// given back. Fixing the size above also fixes this at glibc's 128 KB, and a software
// renderer (Mesa's llvmpipe, on a machine with no graphics card) fills and frees tens of
// megabytes of small blocks for every frame of a large part: each frame then took its
// pages from the system anew, a fault each 4 KB, a third of the frame's time. Kept, they
// serve the next frame; a graphics card's driver never builds such frames in the heap.
inline constexpr std::size_t kKeptFreeHeapBytes = 64 * 1024 * 1024;

// Fixes both sizes; called once at the start of a program, before its first window.
void KeepLargeBlocksMapped();

inline constexpr std::size_t kMostHeapHeld = 512 * 1024 * 1024;

// The first frame of a large part meets a heap that has not held its scenes (the last
// large frame's were given back): it took some twenty thousand pages from the system, a
// fault each, while the window waited for it. HoldHeapFor takes bytes (at most
// kMostHeapHeld) from the system now, while the part is still read, and keeps them free
// at the top of the heap, where the frame's blocks are cut from; LetHeldHeapGo lets the
// heap be given back as before once that frame is drawn. Only the thread that draws may
// hold it: each thread's blocks come from a heap of its own, and the first thread's is
// the one held. A second hold before the first is let go does nothing.
void HoldHeapFor(std::size_t bytes);
void LetHeldHeapGo();
bool HeapHeld();

// Gives the system back what lies free in every thread's heap, at its top and between
// the blocks in use, the kept size included; nothing while a hold is in force. For a
// moment when no frame is coming: the kept size serves frame after frame of a large
// part while it is turned, and a window that then rests holds none of it.
void GiveBackFreeHeap();
