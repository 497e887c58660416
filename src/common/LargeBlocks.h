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
