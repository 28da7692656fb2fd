// The flat interface of rasterizers.
#include <climits>
#include <cmath>

#include "corvan/rendering.h"
#include "page/page.hpp"
#include "rendering/rasterizer.hpp"

namespace corvan {
template <>
struct HandleObject<ZDL_PDFRasterizer> {
    using type = Rasterizer;
};
}  // namespace corvan

using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using Settings = corvan::engine::DrawSettings;

namespace {

// The edit runs inside Update, under the rasterizer's mutex, so it must be short and must not call
// back into the same rasterizer: the mutex is not recursive. Capturing the arguments by reference
// works because the edit has finished before the setter returns.
template <class Edit>
ZDL_Exception Change(ZDL_PDFRasterizer rasterizer, Edit&& change) {
    return Guard([&] { Resolve(rasterizer)->Update(change); });
}

// The target is built only after the checks pass, in an order where each can rely on the ones
// before it: the stride is compared once the width and the component count are known to be in
// range.
corvan::engine::DrawTarget TargetOf(uint8_t* buffer, int32_t width, int32_t height, int32_t stride, int32_t num_comps,
                                    bool demult) {
    if (buffer == nullptr) throw corvan::Error("The buffer is null");
    if (width <= 0 || height <= 0) throw corvan::Error("The size of the drawing must be above 0");
    if (num_comps != 3 && num_comps != 4) throw corvan::Error("A pixel has 3 or 4 components");
    // The product is taken in 64 bits, since a width of 1,000,000,000 with 4 components does not
    // fit in 32. A row of 100 pixels with 3 components needs a stride of at least 300; a longer
    // one leaves padding, and a negative one is refused here.
    if (int64_t(stride) < int64_t(width) * num_comps) throw corvan::Error("The stride is shorter than a row");
    return {buffer, width, height, stride, num_comps, demult};
}

}  // namespace

ZDL_Exception ZDL_PDFRasterizerCreate(ZDL_RasterizerType type, ZDL_PDFRasterizer* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The type is checked before anything is registered, so a refused type creates no
        // rasterizer.
        if (type != ZDL_RasterizerType_BuiltIn) throw corvan::Error("Unknown rasterizer type " + std::to_string(type));
        out = corvan::Register<ZDL_PDFRasterizer>(std::make_shared<corvan::Rasterizer>());
    });
}

ZDL_Exception ZDL_PDFRasterizerDestroy(ZDL_PDFRasterizer rasterizer) {
    return Guard([&] { corvan::Unregister(rasterizer); });
}

ZDL_Exception ZDL_PDFRasterizerEnableDisplayListCaching(ZDL_PDFRasterizer rasterizer, bool enabled) {
    return Change(rasterizer, [&](Settings& s) { s.display_list_caching = enabled; });
}

ZDL_Exception ZDL_PDFRasterizerSetDrawAnnotations(ZDL_PDFRasterizer rasterizer, bool enabled) {
    return Change(rasterizer, [&](Settings& s) { s.annotations = enabled; });
}

ZDL_Exception ZDL_PDFRasterizerSetPrintMode(ZDL_PDFRasterizer rasterizer, bool printing) {
    return Change(rasterizer, [&](Settings& s) { s.printing = printing; });
}

ZDL_Exception ZDL_PDFRasterizerSetAntiAliasing(ZDL_PDFRasterizer rasterizer, bool enabled) {
    return Change(rasterizer, [&](Settings& s) { s.anti_aliasing = enabled; });
}

// Both flags change in one edit, so a reader that takes the same mutex sees the old pair or the
// new pair, not a mix.
ZDL_Exception ZDL_PDFRasterizerSetThinLineAdjustment(ZDL_PDFRasterizer rasterizer, bool grid_fit, bool stroke_adjust) {
    return Change(rasterizer, [&](Settings& s) {
        s.thin_line_grid_fit = grid_fit;
        s.thin_line_stroke_adjust = stroke_adjust;
    });
}

ZDL_Exception ZDL_PDFRasterizerSetImageSmoothing(ZDL_PDFRasterizer rasterizer, bool smoothing, bool high_quality) {
    return Change(rasterizer, [&](Settings& s) {
        s.image_smoothing = smoothing;
        s.image_high_quality = high_quality;
    });
}

ZDL_Exception ZDL_PDFRasterizerSetCaching(ZDL_PDFRasterizer rasterizer, bool enabled) {
    return Change(rasterizer, [&](Settings& s) { s.resource_caching = enabled; });
}

ZDL_Exception ZDL_PDFRasterizerSetGamma(ZDL_PDFRasterizer rasterizer, double exponent) {
    return Guard([&] {
        // The negated comparison refuses NaN as well as zero and negative numbers, because NaN > 0
        // is false. Infinity passes that test and is caught by isfinite.
        if (!(exponent > 0) || !std::isfinite(exponent)) throw corvan::Error("The gamma must be a number above 0");
        Resolve(rasterizer)->Update([&](Settings& s) { s.gamma = exponent; });
    });
}

ZDL_Exception ZDL_PDFRasterizerRasterizeToMemory(ZDL_PDFRasterizer rasterizer, ZDL_Page page, uint8_t* buffer,
                                                 int32_t width, int32_t height, int32_t stride, int32_t num_comps,
                                                 bool demult, const ZDL_Matrix2D* device_mtx, const ZDL_Rect* clip,
                                                 const ZDL_Rect* scroll_region, const volatile bool* cancel) {
    return Guard([&] {
        // The local copy fixes the settings for this drawing; a setter called while it runs
        // affects later drawings only.
        const Settings settings = Resolve(rasterizer)->Settings();
        const auto resolved = Resolve(page);
        const auto target = TargetOf(buffer, width, height, stride, num_comps, demult);
        if (device_mtx == nullptr) throw corvan::Error("The device matrix is null");
        if (scroll_region != nullptr) throw corvan::Error("Scroll regions are not supported");
        // The default box does not stand for an empty clip: without a clip, Draw gets a null
        // pointer and this box goes unused.
        const corvan::Box clip_box =
            clip ? corvan::Box{clip->x1, clip->y1, clip->x2, clip->y2}.Normalized() : corvan::Box{};
        const auto document = resolved->Doc();
        document->File().Draw(resolved->ObjectNumber(), settings, target, corvan::Matrix::From(*device_mtx),
                              clip ? &clip_box : nullptr, cancel);
    });
}

ZDL_Exception ZDL_PDFRasterizerUpdateBuffer(ZDL_PDFRasterizer rasterizer) {
    // Drawing writes the caller's buffer in place, so it always holds what has been drawn.
    return Guard([&] { Resolve(rasterizer); });
}
