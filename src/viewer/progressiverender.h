// The record of a render in progress. A document worker's render fills one on its own stack
// and registers its address in PDFWorkerInstance::m_progressiveRenders[i] under m_progressiveMutex while it draws,
// so that "GetCanvasProgressive" can copy what is drawn so far.
#pragma once

#include <cstdint>

#include "corvan/rendering.h"

namespace zandrel {

class PDFWorkerInstance;

struct ProgressiveRender {
    uint8_t* buffer = nullptr;  // the pixels being drawn, which the reply takes afterwards
    uint64_t byteCount = 0;     // width * height * 4
    int32_t width = 0;
    int32_t height = 0;
    PDFWorkerInstance* owner = nullptr;      // posts the replies
    ZDL_PDFRasterizer rasterizer = nullptr;  // draws into buffer
};

}  // namespace zandrel
