// The flat interface of PDFDraw.
#include "corvan/rendering.h"
#include "filters/filter.hpp"
#include "rendering/pdfdraw.hpp"
#include "rendering/target.hpp"
#include "runtime/files.hpp"
#include "runtime/flat_calls.hpp"
#include "runtime/strings.hpp"

using corvan::Change;
using corvan::Guard;
using corvan::Out;
using corvan::PDFDraw;
using corvan::Resolve;
using Settings = corvan::engine::DrawSettings;

namespace {

// Edits the settings of the rasterizer inside the PDFDraw, not the fields of PDFDraw itself. The
// next drawing picks the change up, as it asks the rasterizer for its settings.
template <class Edit>
ZDL_Exception ChangeSettings(ZDL_PDFDraw d, Edit&& edit) {
    return Guard([&] { Resolve(d)->Drawer().Update(edit); });
}

/// The drawing encoded; the format comes from `path` when none is given.
std::string Encoded(ZDL_PDFDraw d, ZDL_Page page, const char* format, ZDL_Obj encoder_params, const std::string& path) {
    const auto draw = Resolve(d);
    const auto resolved = Resolve(page);
    const std::string name = format ? std::string(format) : corvan::FormatOfPath(path);
    // Read before the drawing, so that bad parameters fail without the cost of one; an unknown
    // format name is found only by EncodeDrawing, once the page is drawn.
    const auto params = corvan::EncoderParamsOf(encoder_params);
    // Files keep colours as they are, with a straight alpha.
    return corvan::EncodeDrawing(draw->Draw(*resolved, true), name, params);
}

}  // namespace

ZDL_Exception ZDL_PDFDrawCreate(double dpi, ZDL_PDFDraw* result) {
    return Guard([&] {
        // Taken before the object is made, so that nothing is registered if the result pointer is
        // refused.
        auto& out = Out(result, "result");
        out = corvan::Register<ZDL_PDFDraw>(std::make_shared<PDFDraw>(dpi));
    });
}

// The pixels that ZDL_PDFDrawGetBitmap hands out belong to this object, so they must not be read
// after this call.
ZDL_Exception ZDL_PDFDrawDestroy(ZDL_PDFDraw d) {
    return Guard([&] { corvan::Unregister(d); });
}

// Stores nothing: the handle and the type are checked, and the one accepted type changes no
// setting.
ZDL_Exception ZDL_PDFDrawSetRasterizerType(ZDL_PDFDraw d, ZDL_RasterizerType type) {
    return Guard([&] {
        Resolve(d);
        if (type != ZDL_RasterizerType_BuiltIn) throw corvan::Error("Unknown rasterizer type " + std::to_string(type));
    });
}

ZDL_Exception ZDL_PDFDrawSetDPI(ZDL_PDFDraw d, double dpi) {
    return Change(d, [&](PDFDraw& draw) { draw.SetDpi(dpi); });
}

ZDL_Exception ZDL_PDFDrawSetImageSize(ZDL_PDFDraw d, int32_t width, int32_t height, bool preserve_aspect_ratio) {
    return Change(d, [&](PDFDraw& draw) { draw.SetImageSize(width, height, preserve_aspect_ratio); });
}

ZDL_Exception ZDL_PDFDrawSetPageBox(ZDL_PDFDraw d, ZDL_PageBox region) {
    return Change(d, [&](PDFDraw& draw) { draw.SetPageBox(region); });
}

// Null takes the clip away. The corners are in the coordinates of the page box, before any turn or
// scale, as LayoutOf intersects the two boxes first.
ZDL_Exception ZDL_PDFDrawSetClipRect(ZDL_PDFDraw d, const ZDL_Rect* rect) {
    return Change(d, [&](PDFDraw& draw) {
        draw.SetClip(rect ? std::optional<corvan::Box>(corvan::Box{rect->x1, rect->y1, rect->x2, rect->y2})
                          : std::nullopt);
    });
}

ZDL_Exception ZDL_PDFDrawSetFlipYAxis(ZDL_PDFDraw d, bool flip_y) {
    return Change(d, [&](PDFDraw& draw) { draw.SetFlip(flip_y); });
}

ZDL_Exception ZDL_PDFDrawSetRotate(ZDL_PDFDraw d, ZDL_PageRotate angle) {
    return Change(d, [&](PDFDraw& draw) { draw.SetRotate(angle); });
}

ZDL_Exception ZDL_PDFDrawSetDrawAnnotations(ZDL_PDFDraw d, bool render_annots) {
    return ChangeSettings(d, [&](Settings& s) { s.annotations = render_annots; });
}

ZDL_Exception ZDL_PDFDrawSetHighlightFields(ZDL_PDFDraw d, bool highlight) {
    return ChangeSettings(d, [&](Settings& s) { s.highlight_fields = highlight; });
}

ZDL_Exception ZDL_PDFDrawSetAntiAliasing(ZDL_PDFDraw d, bool enable_aa) {
    return ChangeSettings(d, [&](Settings& s) { s.anti_aliasing = enable_aa; });
}

ZDL_Exception ZDL_PDFDrawSetPathHinting(ZDL_PDFDraw d, bool enable_hinting) {
    return ChangeSettings(d, [&](Settings& s) { s.path_hinting = enable_hinting; });
}

ZDL_Exception ZDL_PDFDrawSetThinLineAdjustment(ZDL_PDFDraw d, bool grid_fit, bool stroke_adjust) {
    return ChangeSettings(d, [&](Settings& s) {
        s.thin_line_grid_fit = grid_fit;
        s.thin_line_stroke_adjust = stroke_adjust;
    });
}

ZDL_Exception ZDL_PDFDrawSetGamma(ZDL_PDFDraw d, double exp) {
    return Guard([&] {
        // Refuses NaN as well, for which exp > 0 is false. The test comes before Resolve and
        // Update, so a refused value changes nothing.
        if (!(exp > 0) || !std::isfinite(exp)) throw corvan::Error("The gamma must be a number above 0");
        Resolve(d)->Drawer().Update([&](Settings& s) { s.gamma = exp; });
    });
}

ZDL_Exception ZDL_PDFDrawSetPrintMode(ZDL_PDFDraw d, bool is_printing) {
    return ChangeSettings(d, [&](Settings& s) { s.printing = is_printing; });
}

// While this is on, the page colour is not painted. Pixels that nothing is drawn on then stay at
// zero, so in a bitmap format without alpha, such as BGR or Gray, they come out black.
ZDL_Exception ZDL_PDFDrawSetPageTransparent(ZDL_PDFDraw d, bool is_transparent) {
    return Change(d, [&](PDFDraw& draw) { draw.SetTransparent(is_transparent); });
}

ZDL_Exception ZDL_PDFDrawSetDefaultPageColor(ZDL_PDFDraw d, uint8_t r, uint8_t g, uint8_t b) {
    return Change(d, [&](PDFDraw& draw) { draw.SetPageColor(r, g, b); });
}

ZDL_Exception ZDL_PDFDrawSetOverprint(ZDL_PDFDraw d, ZDL_OverprintPreviewMode op) {
    return Change(d, [&](PDFDraw& draw) { draw.Drawer().SetOverprint(op); });
}

ZDL_Exception ZDL_PDFDrawSetImageSmoothing(ZDL_PDFDraw d, bool smoothing_enabled, bool hq_image_resampling) {
    return ChangeSettings(d, [&](Settings& s) {
        s.image_smoothing = smoothing_enabled;
        s.image_high_quality = hq_image_resampling;
    });
}

ZDL_Exception ZDL_PDFDrawSetCaching(ZDL_PDFDraw d, bool enabled) {
    return ChangeSettings(d, [&](Settings& s) { s.resource_caching = enabled; });
}

ZDL_Exception ZDL_PDFDrawSetColorPostProcessMode(ZDL_PDFDraw d, ZDL_ColorPostProcessMode mode) {
    return Change(d, [&](PDFDraw& draw) { draw.Drawer().SetPostProcess(mode); });
}

// A null context hands the rasterizer no layers, in place of those set earlier.
ZDL_Exception ZDL_PDFDrawSetOCGContext(ZDL_PDFDraw r, ZDL_OCGContext ctx) {
    return Guard([&] {
        const auto draw = Resolve(r);
        draw->Drawer().SetLayers(ctx ? Resolve(ctx) : nullptr);
    });
}

ZDL_Exception ZDL_PDFDrawExport(ZDL_PDFDraw d, ZDL_Page page, ZDL_UString filename, const char* format,
                                ZDL_Obj encoder_params) {
    return Guard([&] {
        const std::string& path = corvan::TextOf(filename, "filename");
        if (path.empty()) throw corvan::Error("The file name is empty");
        // The argument is worked out first, so a page that fails to draw or encode never reaches
        // the file: one already at the path stays as it was.
        corvan::WriteFileAtomically(path, Encoded(d, page, format, encoder_params, path));
    });
}

// There is no file name here to take a format from, so the caller has to name one. The whole image
// is encoded before the first byte is written, so a failed drawing writes nothing to the stream.
ZDL_Exception ZDL_PDFDrawExportStream(ZDL_PDFDraw d, ZDL_Page page, ZDL_Filter stream, const char* format,
                                      ZDL_Obj encoder_params) {
    return Guard([&] {
        const auto filter = Resolve(stream);
        const std::string bytes = Encoded(d, page, corvan::CStringOf(format, "format").c_str(), encoder_params, "");
        filter->Write({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
        filter->Flush();
    });
}

// Draws in B, G, R, A, repacks into the asked format and keeps the result in the PDFDraw. The
// caller does not own the buffer: it lasts until the next call of this function on the same
// handle, or until the handle is destroyed. Sizes and buffer are filled in last, once drawing and
// repacking have succeeded.
ZDL_Exception ZDL_PDFDrawGetBitmap(ZDL_PDFDraw d, ZDL_Page page, int32_t* width, int32_t* height, int32_t* stride,
                                   double* dpi, ZDL_PixelFormat pix_fmt, bool demult, const uint8_t** buffer) {
    return Guard([&] {
        auto& w = Out(width, "width");
        auto& h = Out(height, "height");
        auto& s = Out(stride, "stride");
        auto& r = Out(dpi, "dpi");
        auto& b = Out(buffer, "buffer");
        // This range also guards the index into kSizes, whose entries must stay in the order of
        // the enum's values.
        if (pix_fmt < ZDL_PixelFormat_BGRA || pix_fmt > ZDL_PixelFormat_GrayAlpha) {
            throw corvan::Error("Unknown pixel format " + std::to_string(pix_fmt));
        }
        const auto draw = Resolve(d);
        const corvan::DrawnPage drawing = draw->Draw(*Resolve(page), demult);
        static constexpr int kSizes[] = {4, 3, 4, 3, 1, 2};
        const int n = kSizes[pix_fmt];
        const size_t count = size_t(drawing.width) * size_t(drawing.height);
        std::vector<uint8_t> pixels(count * size_t(n));
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* p = drawing.pixels.data() + 4 * i;
            uint8_t* o = pixels.data() + i * size_t(n);
            // The same weights as in PixelsOf, to be changed together with them. Pure red gives
            // (255 * 77 + 128) >> 8 = 77.
            const uint8_t gray = uint8_t((p[0] * 29 + p[1] * 150 + p[2] * 77 + 128) >> 8);
            switch (pix_fmt) {
                case ZDL_PixelFormat_BGRA:
                    o[0] = p[0], o[1] = p[1], o[2] = p[2], o[3] = p[3];
                    break;
                case ZDL_PixelFormat_BGR:
                    o[0] = p[0], o[1] = p[1], o[2] = p[2];
                    break;
                case ZDL_PixelFormat_RGBA:
                    o[0] = p[2], o[1] = p[1], o[2] = p[0], o[3] = p[3];
                    break;
                case ZDL_PixelFormat_RGB:
                    o[0] = p[2], o[1] = p[1], o[2] = p[0];
                    break;
                case ZDL_PixelFormat_Gray:
                    o[0] = gray;
                    break;
                default:
                    o[0] = gray, o[1] = p[3];
                    break;
            }
        }
        const auto& kept = draw->Keep(std::move(pixels));
        // Rows have no padding: 101 pixels of BGR make a stride of 303.
        w = drawing.width, h = drawing.height, s = drawing.width * n, r = draw->Dpi(), b = kept.data();
    });
}

// The plates do not go through Keep, so a buffer from ZDL_PDFDrawGetBitmap stays valid. Size, box,
// clip and turn are those a bitmap would have, but the page colour and transparency set on the
// PDFDraw are not passed on.
ZDL_Exception ZDL_PDFDrawGetSeparationBitmaps(ZDL_PDFDraw d, ZDL_Page page, ZDL_SeparationList* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto draw = Resolve(d);
        out = corvan::SeparationListOf(draw->Separations(*Resolve(page)));
    });
}
