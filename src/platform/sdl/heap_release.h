#pragma once

// Internal to the SDL layer.

namespace platform {

// Pictures come and go in blocks of hundreds of kilobytes (a texture is four bytes a pixel
// on the software renderer). The C library would serve them from its heap once a few have
// been freed, where freed blocks stay with the process; these calls keep such blocks mapped
// apart so a freed one goes back to the system at once, and give back what the heap keeps
// free after a scene has dropped the last one's pictures.
void returnLargeBlocksWhenFreed();
void releaseFreeHeap();

}  // namespace platform
