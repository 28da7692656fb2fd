// Pixel memory for canvases, kept for the next canvas once JavaScript lets a canvas go: fresh memory is mapped page
// by page as it is first written, which costs about as much as drawing a simple page.
#pragma once

#include <cstddef>

#include "workervar/workervar.h"

namespace zandrel {

/// `size` bytes of canvas memory, their values undefined; freeing them hands them back for reuse.
OwnedBytes TakeCanvasMemory(size_t size);

}  // namespace zandrel
