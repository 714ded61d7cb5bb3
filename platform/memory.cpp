#include "platform/memory.h"

#include <cstdlib>  // defines __GLIBC__ where that is the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quillmark {

void ReturnBigBlocksToTheSystem() {
#if defined(__GLIBC__)
  // Fixed thresholds switch off the library's own raising of them: a block of 256 KiB or more is
  // mapped on its own and unmapped when freed, and free memory at the top of a heap is given
  // back once it passes 1 MiB.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
  mallopt(M_ARENA_MAX, 1);
#endif
}

void GiveBackFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace quillmark
