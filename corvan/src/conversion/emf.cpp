// EMF out through libuemf. The page drawing's calls become records: paths are drawn between BEGINPATH and
// ENDPATH and filled or stroked with a brush or pen made for them; clips are clip paths inside SAVEDC and
// RESTOREDC; text is EXTTEXTOUTW of its characters with every advance given, in a font of the page font's name and
// style; images are DIBs placed through the world transform. EMF has no opacity but for bitmaps, so what is
// partly transparent is drawn opaque, and what is fully so is left out.
#include "conversion/emf.hpp"

#include <cmath>
#include <cstdlib>
#include <memory>

#include <uemf.h>

#include "conversion/font_names.hpp"
#include "conversion/glyph_runs.hpp"
#include "conversion/page_views.hpp"
#include "engine/page_drawing.hpp"
#include "runtime/files.hpp"
#include "runtime/temporary.hpp"
#include "runtime/unicode.hpp"

namespace corvan::conversion::emf {

namespace {

constexpr double kUnitsPerPoint = 20;  // 1440 to the inch

// Rounds to the nearest unit. The clamp keeps the result within int32_t, whose limit is about
// 2.1e9, so a far-off coordinate is pulled in and does not overflow.
int32_t Unit(double value) {
    return int32_t(std::lround(std::clamp(value, -1e9, 1e9)));
}

U_POINTL PointOf(double x, double y) {
    return point32_set(Unit(x), Unit(y));
}

// Alpha is dropped here; callers have already left out what has an alpha of zero or less.
U_COLORREF ColourOf(const engine::Paint& paint) {
    return colorref3_set(paint.rgb[0], paint.rgb[1], paint.rgb[2]);
}

/// The EMF being made, in a file of a private folder, which libuemf writes at the end.
class Emf {
public:
    explicit Emf(const std::string& path) {
        if (emf_start(path.c_str(), 1 << 16, 1 << 16, &m_track) != 0 || emf_htable_create(128, 128, &m_handles) != 0)
            throw Error("An EMF picture cannot be started");
    }
    ~Emf() {
        if (m_handles) emf_htable_free(&m_handles);
        if (m_track) emf_free(&m_track);
    }
    Emf(const Emf&) = delete;
    Emf& operator=(const Emf&) = delete;

    /// Takes a record that libuemf made; a null one means it could not.
    void Add(char* record) {
        // The last argument of emf_append hands the record over to libuemf, which frees it, so a
        // caller must not use or free a record after Add.
        if (!record) throw Error("An EMF record cannot be made");
        if (emf_append(reinterpret_cast<U_ENHMETARECORD*>(record), m_track, 1) != 0)
            throw Error("The EMF picture cannot grow");
    }
    /// A new object handle, for a create record.
    uint32_t NewHandle() {
        uint32_t handle = 0;
        if (emf_htable_insert(&handle, m_handles) != 0) throw Error("The EMF picture has no handle left");
        return handle;
    }
    // deleteobject_set also takes the handle out of the table, so its number can be given to a
    // later object. It clears the variable it is given, which here is only the parameter's copy.
    void Delete(uint32_t handle) { Add(deleteobject_set(&handle, m_handles)); }
    void Finish() {
        // The end record must be the last one, so nothing may be added after Finish.
        Add(U_EMREOF_set(0, nullptr, m_track));
        if (emf_finish(m_track, m_handles) != 0) throw Error("The EMF picture cannot be written");
    }

private:
    EMFTRACK* m_track = nullptr;
    EMFHANDLES* m_handles = nullptr;
};

// Turns each drawing call into a self-contained group of records: an object is created, selected,
// used, deselected and deleted within one call. Only the clip levels last from one call to
// another, and they rely on PushClip and PopClip coming in pairs.
class PageWriter final : public engine::DrawingSink {
public:
    PageWriter(Emf& emf, U_RECTL bounds) : m_emf(emf), m_bounds(bounds) {}

    void Fill(const engine::DrawnPath& path, bool even_odd, const engine::Paint& paint) override {
        if (path.empty() || paint.alpha <= 0) return;
        const uint32_t brush = m_emf.NewHandle();
        m_emf.Add(U_EMRCREATEBRUSHINDIRECT_set(brush, logbrush_set(U_BS_SOLID, ColourOf(paint), 0)));
        m_emf.Add(U_EMRSELECTOBJECT_set(brush));
        // The fill mode is state of the device context that clips set too, so it is written anew
        // for each fill.
        m_emf.Add(U_EMRSETPOLYFILLMODE_set(even_odd ? U_ALTERNATE : U_WINDING));
        WritePath(path);
        m_emf.Add(U_EMRFILLPATH_set(m_bounds));
        // A stock brush takes the place of the made one first, since an object that is still
        // selected cannot be deleted.
        m_emf.Add(U_EMRSELECTOBJECT_set(U_WHITE_BRUSH));
        m_emf.Delete(brush);
    }

    void Stroke(const engine::DrawnPath& path, const engine::StrokeLook& look, const engine::Paint& paint) override {
        if (path.empty() || paint.alpha <= 0) return;
        // Both tables are indexed by the cap and join numbers of the look, so their order matters:
        // 0 is flat or miter, 1 is round, 2 is square or bevel.
        static const uint32_t kCaps[] = {U_PS_ENDCAP_FLAT, U_PS_ENDCAP_ROUND, U_PS_ENDCAP_SQUARE};
        static const uint32_t kJoins[] = {U_PS_JOIN_MITER, U_PS_JOIN_ROUND, U_PS_JOIN_BEVEL};
        std::vector<U_STYLEENTRY> dashes;
        dashes.reserve(look.dashes.size());
        // A dash of length zero, or one that rounds to zero, becomes one unit long.
        for (double dash : look.dashes) dashes.push_back(U_STYLEENTRY(std::max(1, Unit(dash))));
        if (dashes.size() % 2) dashes.insert(dashes.end(), dashes.begin(), dashes.end());
        const uint32_t style =
            U_PS_GEOMETRIC | kCaps[look.cap] | kJoins[look.join] | (dashes.empty() ? U_PS_SOLID : U_PS_USERSTYLE);
        // The pen description is allocated by libuemf with malloc and stays ours, unlike the
        // records given to Add, so it is freed here with std::free.
        const std::unique_ptr<U_EXTLOGPEN, decltype(&std::free)> pen(
            extlogpen_set(style, uint32_t(std::max(1, Unit(look.width))), U_BS_SOLID, ColourOf(paint), 0,
                          U_NUM_STYLEENTRY(dashes.size()), dashes.empty() ? nullptr : dashes.data()),
            &std::free);
        const uint32_t handle = m_emf.NewHandle();
        m_emf.Add(U_EMREXTCREATEPEN_set(handle, nullptr, 0, nullptr, pen.get()));
        m_emf.Add(U_EMRSELECTOBJECT_set(handle));
        // The record holds a whole number, so the fraction is cut off: 3.7 becomes 3. Limits below
        // 1 are raised to 1.
        m_emf.Add(U_EMRSETMITERLIMIT_set(uint32_t(std::max(1.0, look.miter_limit))));
        WritePath(path);
        m_emf.Add(U_EMRSTROKEPATH_set(m_bounds));
        m_emf.Add(U_EMRSELECTOBJECT_set(U_BLACK_PEN));
        m_emf.Delete(handle);
    }

    void PushClip(const engine::DrawnPath& path, bool even_odd) override {
        // The state is saved before the test for an empty path, so that the RESTOREDC of PopClip
        // has a level of its own to go back to.
        m_emf.Add(U_EMRSAVEDC_set());
        if (path.empty()) return;
        m_emf.Add(U_EMRSETPOLYFILLMODE_set(even_odd ? U_ALTERNATE : U_WINDING));
        WritePath(path);
        // The path is intersected with the clip already in force, so nested clips can only narrow
        // it.
        m_emf.Add(U_EMRSELECTCLIPPATH_set(U_RGN_AND));
    }

    void PopClip() override { m_emf.Add(U_EMRRESTOREDC_set(-1)); }

    void Text(const engine::DrawnText& text) override {
        if (text.invisible || text.paint.alpha <= 0) return;
        for (const BaselineRun& run : BaselineRuns(text)) WriteRun(text, run);
    }

    void Image(const engine::DrawnImage& image, double alpha) override {
        if (image.width <= 0 || image.height <= 0 || alpha <= 0) return;
        bool any_transparent = alpha < 1;
        // Looks at the alpha byte of each pixel and stops at the first that is not 255. One such
        // pixel, or an overall alpha below 1, is enough to choose the 32-bit form with blending.
        for (size_t i = 3; i < image.rgba.size() && !any_transparent; i += 4) any_transparent = image.rgba[i] != 255;
        // Bottom-up rows of BGR (or premultiplied BGRA), each padded to four bytes.
        const int channels = any_transparent ? 4 : 3;
        // Rounds the row length up to a multiple of four: a width of 5 in BGR needs 15 bytes and
        // gets 16. BGRA rows are multiples of four already.
        const size_t stride = (size_t(image.width) * size_t(channels) + 3) & ~size_t(3);
        std::vector<char> pixels(stride * size_t(image.height));
        for (int y = 0; y < image.height; ++y) {
            // The first row of the source goes last in the buffer, because a DIB of positive
            // height is stored from the bottom up.
            char* row = pixels.data() + stride * size_t(image.height - 1 - y);
            for (int x = 0; x < image.width; ++x) {
                const uint8_t* p = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
                const int a = p[3];
                char* out = row + size_t(x) * size_t(channels);
                // Alpha blending expects colours already multiplied by their alpha: 200 at alpha
                // 128 becomes 200 * 128 / 255 = 100. In the opaque form the colour passes
                // unchanged.
                const auto value = [&](uint8_t c) { return char(channels == 4 ? c * a / 255 : c); };
                out[0] = value(p[2]);
                out[1] = value(p[1]);
                out[2] = value(p[0]);
                if (channels == 4) out[3] = char(a);
            }
        }
        const U_BITMAPINFOHEADER header = bitmapinfoheader_set(image.width, image.height, 1, uint16_t(channels * 8),
                                                               U_BI_RGB, uint32_t(pixels.size()), 0, 0, 0, 0);
        const std::unique_ptr<U_BITMAPINFO, decltype(&std::free)> info(bitmapinfo_set(header, nullptr), &std::free);
        // The picture's own pixels, placed by the world transform from them to the page.
        const Matrix& m = image.matrix;
        // Saved so that the RESTOREDC at the end undoes the transform; without it, all later
        // drawing would be scaled and moved like this picture.
        m_emf.Add(U_EMRSAVEDC_set());
        // The image matrix places a unit square, so its first column pair is divided by the width
        // and the second by the height: pixel (width, 0) lands at (a + h, b + v). Multiplying from
        // the left applies this before the transform already in force.
        m_emf.Add(U_EMRMODIFYWORLDTRANSFORM_set(
            xform_set(float(m.a / image.width), float(m.b / image.width), float(m.c / image.height),
                      float(m.d / image.height), float(m.h), float(m.v)),
            U_MWT_LEFTMULTIPLY));
        const U_POINTL origin = point32_set(0, 0), size = point32_set(image.width, image.height);
        if (channels == 4) {
            // The overall alpha works on top of each pixel's own: 0.5 gives 127.5, rounded to 128.
            const U_BLEND blend{0, 0, uint8_t(std::lround(std::clamp(alpha, 0.0, 1.0) * 255)), U_AC_SRC_ALPHA};
            m_emf.Add(U_EMRALPHABLEND_set(m_bounds, origin, size, origin, size, xform_set(1, 0, 0, 1, 0, 0),
                                          colorref3_set(255, 255, 255), U_DIB_RGB_COLORS, blend, info.get(),
                                          uint32_t(pixels.size()), pixels.data()));
        } else {
            m_emf.Add(U_EMRSTRETCHDIBITS_set(m_bounds, origin, size, origin, size, U_DIB_RGB_COLORS, U_SRCCOPY,
                                             info.get(), uint32_t(pixels.size()), pixels.data()));
        }
        m_emf.Add(U_EMRRESTOREDC_set(-1));
    }

private:
    Emf& m_emf;
    U_RECTL m_bounds;

    // Leaves a finished path in the device context, for the fill, stroke or clip record that the
    // caller adds next. The path bracket is opened and closed here, so callers set pen, brush and
    // fill mode outside it.
    void WritePath(const engine::DrawnPath& path) {
        m_emf.Add(U_EMRBEGINPATH_set());
        for (const auto& part : path) {
            switch (part.kind) {
                case engine::PathPart::Move:
                    m_emf.Add(U_EMRMOVETOEX_set(PointOf(part.x[0], part.y[0])));
                    break;
                case engine::PathPart::Line:
                    m_emf.Add(U_EMRLINETO_set(PointOf(part.x[0], part.y[0])));
                    break;
                case engine::PathPart::Curve: {
                    // Two control points and the end point; the curve starts at the current
                    // position, which the part before it has set.
                    const U_POINTL points[3] = {PointOf(part.x[0], part.y[0]), PointOf(part.x[1], part.y[1]),
                                                PointOf(part.x[2], part.y[2])};
                    m_emf.Add(U_EMRPOLYBEZIERTO_set(m_bounds, 3, points));
                    break;
                }
                case engine::PathPart::Close:
                    m_emf.Add(U_EMRCLOSEFIGURE_set());
                    break;
            }
        }
        m_emf.Add(U_EMRENDPATH_set());
    }

    // Writes one run as a single text record. The advances must match the UTF-16 units of the
    // whole run one for one, as the record stores one for each unit.
    void WriteRun(const engine::DrawnText& text, const BaselineRun& run) {
        std::u32string characters;
        std::vector<uint32_t> advances;
        for (const Cluster& cluster : run.clusters) {
            // EXTTEXTOUTW gives each UTF-16 unit an advance; a cluster's characters share its advance.
            std::u16string units = Utf16Of(cluster.characters);
            // Two letters in a cluster 100 units wide get 50 each. A character outside the basic
            // plane is two units, so each half of its surrogate pair takes half the advance.
            const double share = cluster.advance / double(units.size());
            for (size_t i = 0; i < units.size(); ++i) advances.push_back(uint32_t(std::max(0, Unit(share))));
            characters += cluster.characters;
        }
        std::u16string units = Utf16Of(characters);
        if (units.empty()) return;
        // The font's angle is in tenths of a degree counterclockwise, while y runs down the
        // picture, hence the minus sign: a run going straight up has a = 0 and b = -1, so atan2
        // gives -90 degrees and the escapement is 900.
        const double angle = std::atan2(run.local.b, run.local.a);
        const int32_t escapement = int32_t(std::lround(-angle * 1800 / M_PI));
        std::u16string face =
            Utf16Of(CodePointsOf(OfficeFamily(text.font.name, text.font.serif, text.font.monospaced)));
        // The name field has a fixed size that includes the closing null, so a longer name is cut
        // to leave room for it.
        face.resize(std::min<size_t>(face.size(), U_LF_FACESIZE - 1));
        face.push_back(0);
        // The pitch and family let a player choose a similar font when it has none of this name.
        const uint8_t family = text.font.monospaced ? U_FF_MODERN | U_FIXED_PITCH
                               : text.font.serif    ? U_FF_ROMAN | U_VARIABLE_PITCH
                                                    : U_FF_SWISS | U_VARIABLE_PITCH;
        U_LOGFONT logfont =
            logfont_set(-Unit(run.size), 0, escapement, escapement, text.font.bold ? U_FW_BOLD : U_FW_NORMAL,
                        text.font.italic ? 1 : 0, 0, 0, U_DEFAULT_CHARSET, U_OUT_DEFAULT_PRECIS, U_CLIP_DEFAULT_PRECIS,
                        U_DEFAULT_QUALITY, family, reinterpret_cast<uint16_t*>(face.data()));
        const uint32_t font = m_emf.NewHandle();
        m_emf.Add(U_EMREXTCREATEFONTINDIRECTW_set(font, reinterpret_cast<const char*>(&logfont), nullptr));
        m_emf.Add(U_EMRSELECTOBJECT_set(font));
        m_emf.Add(U_EMRSETTEXTCOLOR_set(ColourOf(text.paint)));
        // Holds the text and its advances in the layout of the record; it is ours, so it is freed
        // when the run is written.
        const std::unique_ptr<char, decltype(&std::free)> body(
            emrtext_set(PointOf(run.x, run.y), U_NUM_STR(units.size()), 2, units.data(), U_ETO_NONE, m_bounds,
                        advances.data()),
            &std::free);
        m_emf.Add(U_EMREXTTEXTOUTW_set(m_bounds, U_GM_COMPATIBLE, 1, 1, reinterpret_cast<PU_EMRTEXT>(body.get())));
        m_emf.Add(U_EMRSELECTOBJECT_set(U_DEVICE_DEFAULT_FONT));
        m_emf.Delete(font);
    }
};

}  // namespace

// Draws into a file in a temporary folder and returns the bytes of that file. Header, modes, page
// content and end record must come in this order.
std::string Picture(const Page& page) {
    const PageView view = ViewOf(page, kUnitsPerPoint);
    // At least one unit each way, so that the bounds and sizes below are never empty. A view of a
    // 612 by 792 point page is 12240 by 15840 units.
    const int32_t width = std::max(1, Unit(view.width)), height = std::max(1, Unit(view.height));
    const TemporaryFolder folder("emf");
    const std::string path = folder / "page.emf";
    {
        Emf emf(path);
        // The bounds include their last unit, hence the minus one.
        const U_RECTL bounds = rectl_set(point32_set(0, 0), point32_set(width - 1, height - 1));
        // The frame is in hundredths of a millimetre; the reference device has 1440 pixels to the inch.
        const double mm_per_unit = 25.4 / 1440;
        // For 12240 by 15840 units this is 215.9 by 279.4 mm, written as 21590 by 27940.
        const U_RECTL frame = rectl_set(point32_set(0, 0),
                                        point32_set(Unit(width * mm_per_unit * 100), Unit(height * mm_per_unit * 100)));
        const U_SIZEL device = sizel_set(width, height);
        const U_SIZEL millimetres =
            sizel_set(std::max(1, Unit(width * mm_per_unit)), std::max(1, Unit(height * mm_per_unit)));
        // The description is two strings, each ended by a null, with one more null to close it: 13
        // units here, all counted in the header.
        std::u16string description = u"Corvan";
        description.push_back(0);
        description += u"page";
        description.push_back(0);
        description.push_back(0);
        emf.Add(U_EMRHEADER_set(bounds, frame, nullptr, U_CBSTR(description.size()),
                                reinterpret_cast<uint16_t*>(description.data()), device, millimetres, 0));
        // One logical unit is one device unit, so coordinates from the view's matrix can be
        // written as they are. These three modes are set once and hold for the whole picture.
        emf.Add(U_EMRSETMAPMODE_set(U_MM_TEXT));
        emf.Add(U_EMRSETBKMODE_set(U_TRANSPARENT));
        // Text is placed by the left end of its baseline, which is the point that WriteRun gives.
        emf.Add(U_EMRSETTEXTALIGN_set(U_TA_BASELINE | U_TA_LEFT));
        PageWriter writer(emf, bounds);
        engine::DrawPage(page.Doc()->File(), page.ObjectNumber(), view.matrix, writer);
        emf.Finish();
    }
    // The file is complete only after Finish, so it is read once the writer's block is closed and
    // before the folder goes out of scope.
    return ReadWholeFile(path);
}

}  // namespace corvan::conversion::emf
