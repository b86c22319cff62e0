#include "platform/sdl/heap_release.h"

#include <cstdlib>  // defines __GLIBC__ where it is the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <mutex>

namespace platform {

void keepHeapCompact() {
#if defined(__GLIBC__)
  static std::once_flag once;
  std::call_once(once, [] {
    // A fixed threshold: left to itself, glibc raises it to the size of each mapped block
    // freed, after which blocks of a picture's size are taken from the heap.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // The workers' small blocks (an SVG's parse) in the one heap, not one heap each: in a
    // burst of new pictures that keeps about 10 MB less.
    mallopt(M_ARENA_MAX, 1);
  });
#endif
}

void releaseFreeHeap() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace platform
