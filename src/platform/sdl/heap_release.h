#pragma once

// Internal to the SDL layer.

namespace platform {

// Pictures come and go in blocks of hundreds of kilobytes (a texture is four bytes a pixel
// on the software renderer), made on worker threads and freed on the frame thread. Left to
// itself the C library serves such blocks from its heaps once a few have been freed, and
// gives each worker a heap of its own, where freed blocks stay with the process. These
// calls keep large blocks mapped apart, so a freed one goes back to the system at once, keep
// one heap for all threads, and give back what the heap keeps free after a scene has
// dropped the last one's pictures.
void keepHeapCompact();
void releaseFreeHeap();

}  // namespace platform
