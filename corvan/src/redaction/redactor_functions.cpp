// The flat interface of redaction.
#include "colour/color_pt.hpp"
#include "corvan/redaction.h"
#include "fonts/font.hpp"
#include "redaction/redactor.hpp"
#include "runtime/strings.hpp"

using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::redaction::Appearance;
using corvan::redaction::Redaction;
using corvan::redaction::Rgb;

namespace {

// The null test comes before Resolve so that the message can name the argument at fault, which is
// all `name` is used for.
Rgb RgbOf(ZDL_ColorPt colour, const char* name) {
    if (!colour) throw corvan::Error(std::string("The colour \"") + name + "\" is null");
    const auto point = Resolve(colour);
    Rgb rgb{};
    for (int i = 0; i < 3; ++i) {
        const double value = point->Get(i);
        // Written as a negated range test so that NaN is refused too, since both comparisons are
        // false for it; 0 and 1 themselves pass.
        if (!(value >= 0 && value <= 1)) throw corvan::Error(std::string("The colour \"") + name + "\" is not 0 to 1");
        rgb[size_t(i)] = value;
    }
    return rgb;
}

}  // namespace

ZDL_Exception ZDL_Redactor_RedactionCreate(int32_t page_num, const ZDL_Rect* bbox, bool negative, ZDL_UString text,
                                           ZDL_Redaction* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        if (!bbox) throw corvan::Error("A redaction needs a region");
        // Normalising comes first, so the tests below and the stored redaction all see the same
        // box.
        const corvan::Box box = corvan::Box{bbox->x1, bbox->y1, bbox->x2, bbox->y2}.Normalized();
        if (!box.Finite() || box.Empty()) throw corvan::Error("A redaction's region must not be empty");
        // Only the lower bound can be tested here, as a redaction is not tied to a document until
        // ZDL_RedactorRedact.
        if (page_num < 1) throw corvan::Error("Pages are numbered from 1, not " + std::to_string(page_num));
        out = corvan::Register<ZDL_Redaction>(
            std::make_shared<Redaction>(Redaction{page_num, box, negative, corvan::TextOf(text, "text")}));
    });
}

ZDL_Exception ZDL_Redactor_RedactionDestroy(ZDL_Redaction auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}

ZDL_Exception ZDL_Redactor_RedactionCopy(ZDL_Redaction other, ZDL_Redaction* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The struct is copied, text included, so the new handle has an object of its own that
        // does not depend on `other`.
        out = corvan::Register<ZDL_Redaction>(std::make_shared<Redaction>(*Resolve(other)));
    });
}

ZDL_Exception ZDL_RedactionAppearanceCreate(bool redaction_overlay, ZDL_ColorPt positive_overlay_color,
                                            ZDL_ColorPt negative_overlay_color, bool border, bool use_overlay_text,
                                            ZDL_Font font, double min_font_size, double max_font_size,
                                            ZDL_ColorPt text_color, int32_t horiz_text_alignment,
                                            int32_t vert_text_alignment, bool show_redacted_content_regions,
                                            ZDL_ColorPt redacted_content_color, ZDL_RedactionAppearance* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Filled in locally and registered only at the end, so a throw from a check on the way
        // leaves no handle behind.
        Appearance look;
        look.overlay = redaction_overlay;
        // The four colours must be given and in range even when the overlay, text or regions they
        // belong to are switched off.
        look.positive = RgbOf(positive_overlay_color, "positive_overlay_color");
        look.negative = RgbOf(negative_overlay_color, "negative_overlay_color");
        look.border = border;
        look.use_text = use_overlay_text;
        // Only the object number is kept. PDF numbers its usable objects from 1, so 0 is free to
        // mean that no font was given.
        look.font = font ? Resolve(font)->Number() : 0;
        // A maximum of 0 turns the order test off: 8 and 0 pass, 12 and 10 do not. The negated
        // comparisons also refuse NaN.
        if (!(min_font_size >= 0) || !(max_font_size >= 0) || (max_font_size > 0 && min_font_size > max_font_size)) {
            throw corvan::Error("The font sizes must be 0 or above, the least first");
        }
        look.min_size = min_font_size, look.max_size = max_font_size;
        look.text = RgbOf(text_color, "text_color");
        for (int32_t alignment : {horiz_text_alignment, vert_text_alignment}) {
            if (alignment < 0 || alignment > 2) throw corvan::Error("Unknown alignment " + std::to_string(alignment));
        }
        look.horizontal = horiz_text_alignment, look.vertical = vert_text_alignment;
        look.show_regions = show_redacted_content_regions;
        look.content = RgbOf(redacted_content_color, "redacted_content_color");
        out = corvan::Register<ZDL_RedactionAppearance>(std::make_shared<Appearance>(look));
    });
}

ZDL_Exception ZDL_RedactionAppearanceDestroy(ZDL_RedactionAppearance appearance) {
    return Guard([&] { corvan::Unregister(appearance); });
}

ZDL_Exception ZDL_RedactorRedact(ZDL_PDFDoc doc, const ZDL_Redaction* red_arr, uint32_t count,
                                 ZDL_RedactionAppearance appearance, bool ext_neg_mode, bool page_coord_sys) {
    return Guard([&] {
        const auto document = Resolve(doc);
        const auto look = Resolve(appearance);
        if (count > 0 && !red_arr) throw corvan::Error("The list of redactions is null");
        std::vector<Redaction> redactions;
        redactions.reserve(count);
        // Each redaction is copied out of its handle before Redact is called, so a handle that
        // fails to resolve stops the call with the document untouched. A handle listed twice gives
        // two entries.
        for (uint32_t i = 0; i < count; ++i) redactions.push_back(*Resolve(red_arr[i]));
        corvan::redaction::Redact(*document, redactions, *look, ext_neg_mode, page_coord_sys);
    });
}
