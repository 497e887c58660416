#include "common/LargeBlocks.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void KeepLargeBlocksMapped() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, int(kLargeBlockBytes));
  mallopt(M_TRIM_THRESHOLD, int(kKeptFreeHeapBytes));
#endif
}
