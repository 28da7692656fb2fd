/*
 * Turns a page into pixels, and pixels into the bytes of an image file. The setters check and
 * store settings under m_mutex; Draw and Separations have LayoutOf turn these into a raster size
 * and a matrix, then hand the page to the engine. A drawing's pixels are B, G, R, A, and
 * EncodeDrawing sends them through PixelsOf, which reorders or converts them into the samples that
 * the PNG, JPEG and TIFF writers take. The rasterizer keeps its own settings, which are asked for
 * at each drawing.
 */
#include "rendering/pdfdraw.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/page_edit.hpp"
#include "images/jpeg_codec.hpp"
#include "images/png_codec.hpp"
#include "images/tiff_codec.hpp"
#include "objects/dict_entries.hpp"
#include "rendering/target.hpp"

namespace corvan {

namespace {

// The negated comparison also refuses NaN, which a plain dpi <= 0 would let through; isfinite
// refuses infinity.
void RequireDpi(double dpi) {
    if (!(dpi > 0) || !std::isfinite(dpi)) throw Error("The resolution must be a number above 0");
}

std::string Upper(std::string text) {
    // toupper is undefined for negative values other than EOF, which a plain char can hold for
    // bytes above 127, hence the cast.
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

PDFDraw::PDFDraw(double dpi) : m_dpi(dpi) {
    RequireDpi(dpi);
}

// Also drops the image size, since LayoutOf lets a size win over the resolution: of SetDpi and
// SetImageSize, the later call decides. A refused value throws before anything changes.
void PDFDraw::SetDpi(double dpi) {
    RequireDpi(dpi);
    std::lock_guard lock(m_mutex);
    m_dpi = dpi;
    m_width = m_height = 0;
}

void PDFDraw::SetImageSize(int width, int height, bool preserve_aspect_ratio) {
    CheckCanvas(width, height, 4);
    std::lock_guard lock(m_mutex);
    m_width = width, m_height = height, m_preserve_aspect = preserve_aspect_ratio;
}

void PDFDraw::SetPageBox(ZDL_PageBox box) {
    if (box < ZDL_PageBox_Media || box > ZDL_PageBox_Art) throw Error("Unknown page box " + std::to_string(box));
    std::lock_guard lock(m_mutex);
    m_box = box;
}

// Null removes the clip. Whether it overlaps the page box shows only in LayoutOf, where the page
// is known, and an empty overlap throws there.
void PDFDraw::SetClip(const std::optional<Box>& clip) {
    if (clip && !clip->Finite()) throw Error("The clip rectangle must be finite");
    std::lock_guard lock(m_mutex);
    m_clip = clip ? std::optional<Box>(clip->Normalized()) : std::nullopt;
}

void PDFDraw::SetFlip(bool flip) {
    std::lock_guard lock(m_mutex);
    m_flip = flip;
}

void PDFDraw::SetRotate(ZDL_PageRotate angle) {
    if (angle < ZDL_PageRotate_0 || angle > ZDL_PageRotate_270)
        throw Error("Unknown rotation " + std::to_string(angle));
    std::lock_guard lock(m_mutex);
    m_rotate = angle;
}

void PDFDraw::SetTransparent(bool transparent) {
    std::lock_guard lock(m_mutex);
    m_transparent = transparent;
}

void PDFDraw::SetPageColor(uint8_t r, uint8_t g, uint8_t b) {
    std::lock_guard lock(m_mutex);
    m_paper = {b, g, r};
}

// Works out scale, size and matrix; the caller must hold m_mutex. At 144 dpi a box of 612 by 792
// gets scale 2 and 1224 by 1584 pixels. With an image size of 600 by 600 and the aspect kept, the
// scale is the smaller of 0.980 and 0.758, which gives 464 by 600 pixels.
PDFDraw::Layout PDFDraw::LayoutOf(const Page& page) const {
    const auto geometry = page.Geometry();
    Box box = engine::ReadBox(page.Doc()->File(), page.ObjectNumber(), engine::PageBox(m_box));
    if (m_clip) box = box.Intersect(*m_clip);
    if (box.Empty()) throw Error("The clip leaves nothing of the page box to draw");
    // Both are quarter turns: 3 from the page and 2 from the setting make 5 % 4 = 1, which is
    // sideways and swaps width and height.
    const int turns = (geometry.rotation + m_rotate) % 4;
    const bool sideways = turns % 2 == 1;
    const double shown_w = sideways ? box.Height() : box.Width();
    const double shown_h = sideways ? box.Width() : box.Height();
    double sx = m_dpi / 72, sy = sx;
    if (m_width > 0 && m_height > 0) {
        sx = m_width / shown_w, sy = m_height / shown_h;
        if (m_preserve_aspect) sx = sy = std::min(sx, sy);
    }
    const int width = std::max(1, int(std::lround(shown_w * sx)));
    const int height = std::max(1, int(std::lround(shown_h * sy)));
    CheckCanvas(width, height, 4);
    // Scaled by the rounded pixel counts rather than by sx and sy, so that the box fills the
    // raster to its edges: 464 / 612 in the case above.
    const Matrix device = ViewMatrix(box, turns, !m_flip).Then(Matrix::Scaling(width / shown_w, height / shown_h));
    // Where the two scales differ, the resolution comes from their geometric mean: scales 1 and 4
    // give 72 * 2 = 144.
    return {device, width, height, 72 * std::sqrt(sx * sy)};
}

DrawnPage PDFDraw::Draw(const Page& page, bool demult) {
    std::unique_lock lock(m_mutex);
    const Layout layout = LayoutOf(page);
    const bool transparent = m_transparent;
    const auto paper = m_paper;
    m_last_dpi = layout.dpi;
    // Released before the slow part, so that setters need not wait for a drawing; layout, paper
    // and transparency are this drawing's own copies by now.
    lock.unlock();
    DrawnPage drawing{layout.width, layout.height, {}, transparent};
    // resize fills with zeros, so a transparent drawing starts clear and the loop below leaves at
    // once.
    drawing.pixels.resize(size_t(layout.width) * size_t(layout.height) * 4);
    for (size_t i = 0; i < drawing.pixels.size(); i += 4) {
        if (transparent) break;
        drawing.pixels[i] = paper[0], drawing.pixels[i + 1] = paper[1], drawing.pixels[i + 2] = paper[2];
        drawing.pixels[i + 3] = 255;
    }
    const engine::DrawSettings settings = m_rasterizer.SettingsFor(page);
    const engine::DrawTarget target{drawing.pixels.data(), layout.width, layout.height, layout.width * 4, 4, demult};
    page.Doc()->File().Draw(page.ObjectNumber(), settings, target, layout.device, nullptr, nullptr);
    return drawing;
}

std::vector<engine::Plate> PDFDraw::Separations(const Page& page) {
    std::unique_lock lock(m_mutex);
    const Layout layout = LayoutOf(page);
    m_last_dpi = layout.dpi;
    lock.unlock();
    return page.Doc()->File().DrawSeparations(page.ObjectNumber(), m_rasterizer.SettingsFor(page), layout.width,
                                              layout.height, layout.device, nullptr, nullptr);
}

double PDFDraw::Dpi() const {
    std::lock_guard lock(m_mutex);
    return m_last_dpi;
}

// The reference is to the member, so its bytes last until the next Keep replaces them or the
// object ends.
const std::vector<uint8_t>& PDFDraw::Keep(std::vector<uint8_t> pixels) {
    std::lock_guard lock(m_mutex);
    m_kept = std::move(pixels);
    return m_kept;
}

EncoderParams EncoderParamsOf(ZDL_Obj dict) {
    EncoderParams params;
    if (!dict) return params;
    VisitEntry(dict, "Quality", [&](engine::ObjCursor& c) {
        if (c.Kind() != engine::ObjKind::Number) throw Error("/Quality of the encoder parameters must be a number");
        params.quality = int(std::lround(c.Number()));
    });
    params.color_space = NameEntry(dict, "ColorSpace");
    return params;
}

// Looks only at what follows the last dot of the whole path: "a.b/page" gives "B/PAGE", which
// matches nothing and becomes PNG.
std::string FormatOfPath(const std::string& path) {
    const size_t dot = path.rfind('.');
    std::string extension = dot == std::string::npos ? "" : Upper(path.substr(dot + 1));
    for (const char* known : {"PNG", "JPEG", "JPG", "TIFF", "TIF"}) {
        if (extension == known) return extension;
    }
    return "PNG";
}

std::string EncodeDrawing(const DrawnPage& drawing, const std::string& format, const EncoderParams& params) {
    const std::string name = Upper(format);
    engine::PixelSpace space = engine::PixelSpace::RGB;
    if (params.color_space == "Gray") {
        space = engine::PixelSpace::Gray;
    } else if (params.color_space == "CMYK") {
        space = engine::PixelSpace::CMYK;
    } else if (!params.color_space.empty() && params.color_space != "RGB") {
        throw Error("Unknown colour space /" + params.color_space + " of the encoder parameters");
    }
    if (name == "PNG") {
        if (space == engine::PixelSpace::CMYK) throw Error("PNG files hold no CMYK");
        return images::WritePng(PixelsOf(drawing, space));
    }
    if (name == "JPEG" || name == "JPG") {
        if (space == engine::PixelSpace::CMYK) throw Error("JPEG files are written in gray or RGB");
        // JPEG has no alpha: what lets through shows white paper.
        DrawnPage opaque = drawing;
        opaque.transparent = false;
        for (size_t i = 0; drawing.transparent && i < opaque.pixels.size(); i += 4) {
            const int a = opaque.pixels[i + 3];
            for (int k = 0; k < 3; ++k) {
                // Expects straight alpha. Adding 127 rounds to the nearest: colour 100 at alpha
                // 128 gives (12800 + 32385 + 127) / 255 = 177, and alpha 0 gives 255.
                opaque.pixels[i + k] = uint8_t((opaque.pixels[i + k] * a + 255 * (255 - a) + 127) / 255);
            }
        }
        return images::WriteJpeg(PixelsOf(opaque, space), params.quality);
    }
    if (name == "TIFF" || name == "TIF") return images::WriteTiff(PixelsOf(drawing, space));
    throw Error("Unknown image format \"" + format + "\"");
}

engine::ImagePixels PixelsOf(const DrawnPage& drawing, engine::PixelSpace space) {
    engine::ImagePixels out;
    out.width = drawing.width;
    out.height = drawing.height;
    out.space = space;
    const size_t count = size_t(drawing.width) * size_t(drawing.height);
    out.samples.resize(count * size_t(out.Components()));
    if (drawing.transparent) out.alpha.resize(count);
    // While colours are managed, CMYK comes from the library's CMYK profile, as other conversions to it do.
    const auto managed = space == engine::PixelSpace::CMYK ? ManagedRgbToCmykConversion() : nullptr;
    std::vector<uint8_t> rgb(managed ? count * 3 : 0);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = drawing.pixels.data() + 4 * i;
        const uint8_t b = p[0], g = p[1], r = p[2];
        uint8_t* s = out.samples.data() + i * size_t(out.Components());
        switch (space) {
            case engine::PixelSpace::Gray:
                // The weights add up to 256, so the shift keeps white at 255: (255 * 256 + 128) >>
                // 8.
                s[0] = uint8_t((b * 29 + g * 150 + r * 77 + 128) >> 8);
                break;
            case engine::PixelSpace::RGB:
                s[0] = r, s[1] = g, s[2] = b;
                break;
            case engine::PixelSpace::CMYK: {
                if (managed) {
                    rgb[3 * i] = r, rgb[3 * i + 1] = g, rgb[3 * i + 2] = b;
                    break;
                }
                // ISO 32000's formula with full black generation (10.3.5).
                const uint8_t k = uint8_t(255 - std::max({r, g, b}));
                // k comes from the largest channel, so no difference goes below 0: r 200, g 100, b
                // 50 give k 55 and c, m, y of 0, 100, 150.
                s[0] = uint8_t(255 - r - k), s[1] = uint8_t(255 - g - k), s[2] = uint8_t(255 - b - k), s[3] = k;
                break;
            }
        }
        if (drawing.transparent) out.alpha[i] = p[3];
    }
    if (managed) managed(rgb.data(), out.samples.data(), count);
    return out;
}

}  // namespace corvan
