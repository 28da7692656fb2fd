// What every kind of drawing checks and makes: the caller's pixels, the size of a canvas, the region kept while
// scrolling, and the list of separations.
#pragma once

#include <vector>

#include "corvan/rendering.h"
#include "engine/pdf_file.hpp"
#include "page/page.hpp"

namespace corvan {

/// Refuses sizes of 0 or below, and canvases of 2^31 bytes or more at `components` bytes a pixel.
void CheckCanvas(int64_t width, int64_t height, int64_t components);
/// The caller's buffer as a target; refuses a stride below width × components, and 2^31 bytes or more.
engine::DrawTarget TargetOf(uint8_t* buffer, int32_t width, int32_t height, int32_t stride, int32_t num_comps,
                            bool demult);
/// The matrix that puts the page's crop box, turned by its /Rotate, onto `width` × `height` pixels, y down.
Matrix FitCrop(const Page& page, int width, int height);
/// Gives the plates to an output list that owns their bytes and names.
ZDL_SeparationList SeparationListOf(std::vector<engine::Plate> plates);

/// The pixels of a region of the target, put back by Restore; nothing without a region.
class KeptRegion {
public:
    KeptRegion(const engine::DrawTarget& target, const ZDL_Rect* region);
    void Restore() const;

private:
    engine::DrawTarget m_target;
    int m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
    std::vector<uint8_t> m_saved;
};

}  // namespace corvan
