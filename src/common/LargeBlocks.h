#pragma once

#include <cstddef>

// Where the allocator puts a large block. By itself glibc raises the size above which a
// block is mapped on its own each time such a block is freed, until frame buffers, images
// and meshes of up to 32 MB land in the heap; freed there they are seldom given back, and
// a window that resizes its views and opens and closes parts all day grows by hundreds of
// megabytes it no longer uses. Fixing the size keeps every block from kLargeBlockBytes up
// in a mapping of its own, which goes back to the system when the block is freed.
inline constexpr std::size_t kLargeBlockBytes = 256 * 1024;

// Fixes the size; called once at the start of a program, before its first window.
void KeepLargeBlocksMapped();
