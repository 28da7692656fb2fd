// The flat interface of rasterizers.
#include <climits>
#include <cmath>
#include <cstring>

#include <algorithm>

#include "annotations/annot.hpp"
#include "corvan/rendering.h"
#include "page/page.hpp"
#include "rendering/made_appearances.hpp"
#include "rendering/pdfdraw.hpp"
#include "rendering/rasterizer.hpp"
#include "rendering/target.hpp"
#include "runtime/files.hpp"
#include "runtime/strings.hpp"

using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using Settings = corvan::engine::DrawSettings;

namespace {

// Shared path of the setters that just store values in DrawSettings. Layers, overprint and the
// error report are kept elsewhere in the rasterizer and have methods of their own, and the gamma
// does not come this way because its value must be checked first.
template <class Edit>
ZDL_Exception Change(ZDL_PDFRasterizer rasterizer, Edit&& change) {
    return Guard([&] { Resolve(rasterizer)->Update(change); });
}

}  // namespace

ZDL_Exception ZDL_PDFRasterizerCreate(ZDL_RasterizerType type, ZDL_PDFRasterizer* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        if (type != ZDL_RasterizerType_BuiltIn) throw corvan::Error("Unknown rasterizer type " + std::to_string(type));
        // Registering comes last, so a refused type leaves no rasterizer behind.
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

// The two flags are stored under a single lock, so SettingsFor cannot copy one new flag beside one
// old one. The two image smoothing flags below are paired for the same reason.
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
        // Zero, negative numbers and NaN fail the first test and infinity the second. A value such
        // as 2.2 is stored; after a refusal the earlier gamma stays in force.
        if (!(exponent > 0) || !std::isfinite(exponent)) throw corvan::Error("The gamma must be a number above 0");
        Resolve(rasterizer)->Update([&](Settings& s) { s.gamma = exponent; });
    });
}

ZDL_Exception ZDL_PDFRasterizerSetHighlightFields(ZDL_PDFRasterizer rasterizer, bool highlight) {
    return Change(rasterizer, [&](Settings& s) { s.highlight_fields = highlight; });
}

ZDL_Exception ZDL_PDFRasterizerSetPathHinting(ZDL_PDFRasterizer rasterizer, bool enable_hinting) {
    return Change(rasterizer, [&](Settings& s) { s.path_hinting = enable_hinting; });
}

// A null context is accepted and takes the layers away, so that later drawings get no layer
// snapshot from this rasterizer.
ZDL_Exception ZDL_PDFRasterizerSetOCGContext(ZDL_PDFRasterizer rasterizer, ZDL_OCGContext ctx) {
    return Guard([&] {
        const auto target = Resolve(rasterizer);
        // The rasterizer shares ownership of the context, and SettingsFor takes a snapshot of it
        // for each drawing. Changes made to the context afterwards therefore show in the next
        // drawing without setting it again.
        target->SetLayers(ctx ? Resolve(ctx) : nullptr);
    });
}

// The mode is not stored in DrawSettings, because the PDF/X mode depends on the document:
// SettingsFor turns it into a plain yes or no for the page being drawn.
ZDL_Exception ZDL_PDFRasterizerSetOverprint(ZDL_PDFRasterizer rasterizer, ZDL_OverprintPreviewMode op) {
    return Guard([&] { Resolve(rasterizer)->SetOverprint(op); });
}

// Nothing is stored: one type is accepted, so there is no choice to remember, and the getter below
// answers with the same constant. A second type would need a field in Rasterizer and a change in
// both functions.
ZDL_Exception ZDL_PDFRasterizerSetRasterizerType(ZDL_PDFRasterizer rasterizer, ZDL_RasterizerType type) {
    return Guard([&] {
        Resolve(rasterizer);
        if (type != ZDL_RasterizerType_BuiltIn) throw corvan::Error("Unknown rasterizer type " + std::to_string(type));
    });
}

ZDL_Exception ZDL_PDFRasterizerGetRasterizerType(ZDL_PDFRasterizer rasterizer, ZDL_RasterizerType* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        Resolve(rasterizer);
        out = ZDL_RasterizerType_BuiltIn;
    });
}

// SetPostProcess checks the range itself and throws before it stores, so a refused mode leaves the
// previous one in place.
ZDL_Exception ZDL_PDFRasterizerSetColorPostProcessMode(ZDL_PDFRasterizer rasterizer, ZDL_ColorPostProcessMode mode) {
    return Guard([&] { Resolve(rasterizer)->SetPostProcess(mode); });
}

ZDL_Exception ZDL_PDFRasterizerGetColorPostProcessMode(ZDL_PDFRasterizer rasterizer, ZDL_ColorPostProcessMode* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = Resolve(rasterizer)->PostProcess();
    });
}

// The data pointer is kept as given and handed to proc with each message, so what it points to
// must stay valid for as long as drawings may report. A null proc turns the reporting off.
ZDL_Exception ZDL_PDFRasterizerSetErrorReportProc(ZDL_PDFRasterizer rasterizer, ZDL_RasterizerErrorReportProc proc,
                                                  void* data) {
    return Guard([&] { Resolve(rasterizer)->SetReport(proc, data); });
}

ZDL_Exception ZDL_PDFRasterizerRasterizeToMemory(ZDL_PDFRasterizer rasterizer, ZDL_Page page, uint8_t* buffer,
                                                 int32_t width, int32_t height, int32_t stride, int32_t num_comps,
                                                 bool demult, const ZDL_Matrix2D* device_mtx, const ZDL_Rect* clip,
                                                 const ZDL_Rect* scroll_region, const volatile bool* cancel) {
    return Guard([&] {
        const auto drawer = Resolve(rasterizer);
        const auto resolved = Resolve(page);
        const auto target = corvan::TargetOf(buffer, width, height, stride, num_comps, demult);
        // This call has no default matrix, whereas the separation and chunk calls fit the crop box
        // to the canvas when none is given.
        if (device_mtx == nullptr) throw corvan::Error("The device matrix is null");
        // The settings are gathered after the arguments are checked, because this step can read
        // the document and make annotation appearances, which would be wasted on a call that
        // fails.
        const Settings settings = drawer->SettingsFor(*resolved);
        const corvan::Box clip_box =
            clip ? corvan::Box{clip->x1, clip->y1, clip->x2, clip->y2}.Normalized() : corvan::Box{};
        // The pixels of the scroll region are already right: they are put back after the drawing.
        const corvan::KeptRegion kept(target, scroll_region);
        resolved->Doc()->File().Draw(resolved->ObjectNumber(), settings, target, corvan::Matrix::From(*device_mtx),
                                     clip ? &clip_box : nullptr, cancel);
        kept.Restore();
    });
}

ZDL_Exception ZDL_PDFRasterizerRasterizeSeparations(ZDL_PDFRasterizer rasterizer, ZDL_Page page, int32_t width,
                                                    int32_t height, const ZDL_Matrix2D* mtx, const ZDL_Rect* clip,
                                                    const volatile bool* cancel, ZDL_SeparationList* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto drawer = Resolve(rasterizer);
        const auto resolved = Resolve(page);
        // The inks are drawn four or more to a pixel before each becomes a plate of its own.
        corvan::CheckCanvas(width, height, 4);
        const Settings settings = drawer->SettingsFor(*resolved);
        // Without a matrix, the crop box as the page is viewed is stretched to fill the canvas,
        // each axis with its own scale, so the proportions change if those of the canvas differ.
        const corvan::Matrix device = mtx ? corvan::Matrix::From(*mtx) : corvan::FitCrop(*resolved, width, height);
        const corvan::Box clip_box =
            clip ? corvan::Box{clip->x1, clip->y1, clip->x2, clip->y2}.Normalized() : corvan::Box{};
        auto plates = resolved->Doc()->File().DrawSeparations(resolved->ObjectNumber(), settings, width, height, device,
                                                              clip ? &clip_box : nullptr, cancel);
        // The plates are moved into the storage behind the list, which then owns the coverage
        // bytes and names that its items point to.
        out = corvan::SeparationListOf(std::move(plates));
    });
}

ZDL_Exception ZDL_PDFRasterizerUpdateBuffer(ZDL_PDFRasterizer rasterizer) {
    // Drawing writes the caller's buffer in place, so it always holds what has been drawn.
    return Guard([&] { Resolve(rasterizer); });
}

ZDL_Exception ZDL_OwnedBitmapGetSize(ZDL_OwnedBitmap bitmap, int32_t* width, int32_t* height, int32_t* stride) {
    return Guard([&] {
        auto& w = Out(width, "width");
        auto& h = Out(height, "height");
        auto& s = Out(stride, "stride");
        const auto pixels = Resolve(bitmap);
        // The stride is in bytes. A bitmap made by ZDL_PDFRasterizerRasterizeAnnot has 4 bytes to
        // a pixel and no padding, so a width of 25 gives a stride of 100.
        w = pixels->width, h = pixels->height, s = pixels->stride;
    });
}

ZDL_Exception ZDL_OwnedBitmapGetBuffer(ZDL_OwnedBitmap bitmap, const uint8_t** buffer) {
    return Guard([&] {
        auto& out = Out(buffer, "buffer");
        // The caller gets a pointer straight into the bitmap's own vector, not a copy, so it must
        // not be freed by the caller or used once the bitmap is gone.
        out = Resolve(bitmap)->pixels.data();
    });
}

ZDL_Exception ZDL_OwnedBitmapDestroy(ZDL_OwnedBitmap bitmap) {
    return Guard([&] { corvan::Unregister(bitmap); });
}

// For a renderer from ZDL_PDFRasterizerGetChunkRendererPath the drawing is over before the handle
// exists, so these values are final and there is nothing to poll for.
ZDL_Exception ZDL_ChunkRendererGetProgress(ZDL_ChunkRenderer renderer, int32_t* rows, bool* complete) {
    return Guard([&] {
        auto& r = Out(rows, "rows");
        auto& c = Out(complete, "complete");
        const auto progress = Resolve(renderer);
        r = progress->rows, c = progress->complete;
    });
}

namespace {

/// The object number of an annotation's dictionary, which must be indirect to be told apart on its page.
int AnnotationNumber(ZDL_Annot annot) {
    const auto annotation = corvan::annotations::AnnotOf(annot);
    const int number = annotation->Node()->Number();
    // Objects in a PDF file are numbered from 1, so zero or less cannot name one.
    if (number <= 0) throw corvan::Error("The annotation is not an indirect object of a page");
    return number;
}

}  // namespace

ZDL_Exception ZDL_PDFRasterizerSetAnnotationState(ZDL_PDFRasterizer rasterizer, ZDL_Annot annot,
                                                  ZDL_AnnotViewState new_view_state) {
    return Guard([&] {
        const auto drawer = Resolve(rasterizer);
        const auto annotation = corvan::annotations::AnnotOf(annot);
        // The state is filed under the document and the object number, not under the annotation's
        // handle. It is applied when SettingsFor is next asked about a page of that document, and
        // is dropped once a state is set for an annotation of another document.
        drawer->SetAppearanceState(*annotation->Doc(), AnnotationNumber(annot), new_view_state);
    });
}

ZDL_Exception ZDL_PDFRasterizerRasterizeAnnot(ZDL_PDFRasterizer rasterizer, ZDL_Annot annot, ZDL_Page page,
                                              const ZDL_Matrix2D* device_mtx, bool demult, const volatile bool* cancel,
                                              ZDL_OwnedBitmap* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto drawer = Resolve(rasterizer);
        const auto resolved = Resolve(page);
        const auto annotation = corvan::annotations::AnnotOf(annot);
        // The annotation is passed on as a bare object number, which is looked up in the page's
        // document. A number from another document would name some unrelated object there.
        if (annotation->Doc() != resolved->Doc()) throw corvan::Error("The annotation belongs to another document");
        const int number = AnnotationNumber(annot);
        const corvan::Matrix device = device_mtx ? corvan::Matrix::From(*device_mtx) : corvan::Matrix();
        // The pixels just hold the annotation's rectangle as the matrix maps it.
        const corvan::Box rect = annotation->Rect();
        // All four corners are mapped, because a matrix that rotates or skews can make any of them
        // the outermost. After a turn of 45 degrees each of the four bounds comes from a different
        // corner, so two opposite corners would not be enough.
        double xs[4] = {rect.x1, rect.x2, rect.x2, rect.x1}, ys[4] = {rect.y1, rect.y1, rect.y2, rect.y2};
        for (int i = 0; i < 4; ++i) device.Apply(xs[i], ys[i]);
        // Rounding outwards keeps the edge pixels that are only partly covered: mapped corners
        // from 10.4 to 20.6 give x0 = 10 and a width of 21 - 10 = 11.
        const double x0 = std::floor(*std::min_element(xs, xs + 4)), y0 = std::floor(*std::min_element(ys, ys + 4));
        const int width = int(std::ceil(*std::max_element(xs, xs + 4)) - x0);
        const int height = int(std::ceil(*std::max_element(ys, ys + 4)) - y0);
        // This must come before the allocation, which multiplies the same numbers. It also refuses
        // a rectangle that maps to no width or height, so an annotation with an empty rectangle
        // can end here with an error.
        corvan::CheckCanvas(width, height, 4);
        auto bitmap = std::make_shared<corvan::OwnedBitmap>();
        bitmap->width = width, bitmap->height = height, bitmap->stride = width * 4;
        bitmap->pixels.assign(size_t(width) * size_t(height) * 4, 0);
        Settings settings = drawer->SettingsFor(*resolved);
        // SettingsFor makes appearances only when annotations are switched on. This call draws its
        // annotation even when they are off, so it fills that gap first, while the flag still
        // tells, and then sets the flag. Both changes touch the local copy, not the rasterizer.
        if (!settings.annotations) settings.annotations_from = corvan::MadeAppearances(*resolved);
        settings.annotations = true;
        // The target points into the bitmap's vector, which must not be resized until the drawing
        // is done.
        const corvan::engine::DrawTarget target{bitmap->pixels.data(), width, height, width * 4, 4, demult};
        // The translation comes after the device matrix and moves the rounded corner to pixel 0,
        // 0: with x0 = 10, a point that the matrix maps to 10.4 lands at 0.4.
        resolved->Doc()->File().DrawAnnotation(resolved->ObjectNumber(), number, settings, target,
                                               device.Then(corvan::Matrix::Translation(-x0, -y0)), cancel);
        // The handle is made only after the drawing has succeeded; if it throws, the shared
        // pointer frees the pixels.
        out = corvan::Register<ZDL_OwnedBitmap>(bitmap, resolved->Doc()->Handle());
    });
}

ZDL_Exception ZDL_PDFRasterizerGetChunkRendererPath(ZDL_PDFRasterizer rasterizer, ZDL_Page page, ZDL_UString file_path,
                                                    int32_t width, int32_t height, bool demult,
                                                    const ZDL_Matrix2D* device_mtx, const ZDL_Rect* clip,
                                                    const ZDL_Rect* scrl_clp_regions, const volatile bool* cancel,
                                                    ZDL_ChunkRenderer* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto drawer = Resolve(rasterizer);
        const auto resolved = Resolve(page);
        const std::string& path = corvan::TextOf(file_path, "file_path");
        // The path is checked before the page is drawn, so an unusable one fails without the cost
        // of a drawing.
        corvan::RequireFilePath(path);
        corvan::CheckCanvas(width, height, 4);
        const corvan::Matrix device =
            device_mtx ? corvan::Matrix::From(*device_mtx) : corvan::FitCrop(*resolved, width, height);
        const Settings settings = drawer->SettingsFor(*resolved);
        const auto progress = std::make_shared<corvan::ChunkProgress>();
        // The whole page is held in memory at 4 bytes to a pixel: 1000 by 500 takes 2,000,000
        // bytes. The size was checked above, before this allocation.
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 0);
        const auto target = corvan::TargetOf(pixels.data(), width, height, width * 4, 4, demult);
        const corvan::Box clip_box =
            clip ? corvan::Box{clip->x1, clip->y1, clip->x2, clip->y2}.Normalized() : corvan::Box{};
        // The buffer is new and all zero, so what is kept here is zeros: after Restore the scroll
        // region is blank in the file, whatever the page shows there.
        const corvan::KeptRegion kept(target, scrl_clp_regions);
        resolved->Doc()->File().Draw(resolved->ObjectNumber(), settings, target, device, clip ? &clip_box : nullptr,
                                     cancel);
        kept.Restore();
        // The pixels are moved out here, so this has to follow Restore, which writes through a
        // pointer into the same vector.
        corvan::WriteFileAtomically(path, corvan::EncodeDrawing({width, height, std::move(pixels), true}, "PNG", {}));
        progress->rows = height;
        // The flag is read after the file is written. If Draw returns with the flag set, the file
        // exists but the drawing is reported as not complete.
        progress->complete = !(cancel && *cancel);
        out = corvan::Register<ZDL_ChunkRenderer>(progress, resolved->Doc()->Handle());
    });
}
