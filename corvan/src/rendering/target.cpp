/*
 * Checks and prepares the memory that drawings go into and come out of. CheckCanvas limits the
 * size, and TargetOf builds on it to describe a caller's buffer. KeptRegion saves a rectangle of
 * such a target before drawing and writes it back afterwards, so the target's pixels must outlive
 * it.
 */
#include "rendering/target.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "runtime/strings.hpp"

namespace corvan {

namespace {

// The items point into the plates and names beside them, so all three must live and die together.
struct SeparationStorage final : ZDL_VectorData {
    std::vector<engine::Plate> plates;
    std::vector<std::unique_ptr<ZDL_UStringData>> names;
    std::vector<ZDL_Separation> items;
};

}  // namespace

void CheckCanvas(int64_t width, int64_t height, int64_t components) {
    if (width <= 0 || height <= 0) throw Error("The size of the drawing must be above 0");
    // With 4 components, 20000 by 20000 is 1,600,000,000 bytes and passes; 24000 by 24000 is
    // 2,304,000,000 and is refused.
    if (width * height * components >= (int64_t(1) << 31)) throw Error("The drawing must be smaller than 2 GiB");
}

engine::DrawTarget TargetOf(uint8_t* buffer, int32_t width, int32_t height, int32_t stride, int32_t num_comps,
                            bool demult) {
    if (buffer == nullptr) throw Error("The buffer is null");
    if (num_comps != 3 && num_comps != 4) throw Error("A pixel has 3 or 4 components");
    CheckCanvas(width, height, num_comps);
    if (int64_t(stride) < int64_t(width) * num_comps) throw Error("The stride is shorter than a row");
    // Padding counts too: a narrow drawing passes CheckCanvas, yet a stride of 1,000,000 over 3000
    // rows is refused.
    if (int64_t(stride) * height >= (int64_t(1) << 31)) throw Error("The buffer must be smaller than 2 GiB");
    return {buffer, width, height, stride, num_comps, demult};
}

Matrix FitCrop(const Page& page, int width, int height) {
    const engine::PageGeometry geometry = page.Geometry();
    const Matrix view = ViewMatrix(geometry.crop, geometry.rotation, true);
    // An odd rotation swaps the sides: a crop of 600 by 800 is viewed as 800 by 600, so a canvas
    // of 1600 by 1200 scales both axes by 2.
    const bool sideways = geometry.rotation % 2 == 1;
    const double w = sideways ? geometry.crop.Height() : geometry.crop.Width();
    const double h = sideways ? geometry.crop.Width() : geometry.crop.Height();
    return view.Then(Matrix::Scaling(width / w, height / h));
}

ZDL_SeparationList SeparationListOf(std::vector<engine::Plate> plates) {
    auto storage = std::make_unique<SeparationStorage>();
    storage->plates = std::move(plates);
    for (const engine::Plate& plate : storage->plates) {
        // Each name has its own allocation, so its address holds while the vector grows.
        storage->names.push_back(std::make_unique<ZDL_UStringData>(ZDL_UStringData{plate.name}));
        storage->items.push_back({plate.coverage.data(), uint32_t(plate.coverage.size()), storage->names.back().get(),
                                  plate.cmyk[0], plate.cmyk[1], plate.cmyk[2], plate.cmyk[3]});
    }
    ZDL_SeparationList list{storage->items.data(), storage->items.size(), nullptr};
    // Ownership passes to the list here; until then the unique pointer frees everything if a step
    // throws.
    list.storage = storage.release();
    return list;
}

KeptRegion::KeptRegion(const engine::DrawTarget& target, const ZDL_Rect* region) : m_target(target) {
    if (!region) return;
    const Box box = Box{region->x1, region->y1, region->x2, region->y2}.Normalized();
    m_x1 = std::clamp(int(std::floor(box.x1)), 0, target.width);
    m_y1 = std::clamp(int(std::floor(box.y1)), 0, target.height);
    // Starting the range at m_x1 keeps the width from going negative. On a target 15 wide, 10.2 to
    // 20.7 becomes 10 to 15, and a region wholly to the right becomes empty.
    m_x2 = std::clamp(int(std::ceil(box.x2)), m_x1, target.width);
    m_y2 = std::clamp(int(std::ceil(box.y2)), m_y1, target.height);
    // Saved rows are packed without the target's padding, so Restore must compute the same row
    // length.
    const size_t row = size_t(m_x2 - m_x1) * target.components;
    m_saved.resize(row * size_t(m_y2 - m_y1));
    for (int y = m_y1; y < m_y2; ++y) {
        std::memcpy(m_saved.data() + row * size_t(y - m_y1),
                    target.pixels + size_t(y) * target.stride + size_t(m_x1) * target.components, row);
    }
}

void KeptRegion::Restore() const {
    const size_t row = size_t(m_x2 - m_x1) * m_target.components;
    for (int y = m_y1; y < m_y2 && row > 0; ++y) {
        std::memcpy(m_target.pixels + size_t(y) * m_target.stride + size_t(m_x1) * m_target.components,
                    m_saved.data() + row * size_t(y - m_y1), row);
    }
}

}  // namespace corvan
