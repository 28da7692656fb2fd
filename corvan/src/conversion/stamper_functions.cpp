// The flat interface of the stamper.
#include "colour/color_pt.hpp"
#include "conversion/stamper.hpp"
#include "fonts/font.hpp"
#include "images/image.hpp"
#include "open_document/pageset.hpp"
#include "runtime/strings.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::conversion::Stamper;
using corvan::conversion::StampSettings;

namespace {

// Runs `body` on the settings with the stamper's mutex held, so a setter can't alter them while
// `Stamp` is placing. The setters below check their arguments before the first assignment. An
// error thrown in `body` therefore leaves the settings as they were and comes back through
// `Guard`.
template <class Body>
ZDL_Exception Change(ZDL_Stamper stamp, Body&& body) {
    return Guard([&] {
        const auto stamper = Resolve(stamp);
        std::lock_guard lock(stamper->mutex);
        body(stamper->settings);
    });
}

// Shared by creation and `ZDL_StamperSetSize`, so both refuse the same sizes. The range check
// counts on the size types being numbered without gaps from `Relative` to `FontSize`; a type added
// outside that span would be refused here.
void RequireSize(ZDL_StamperSizeType type, double a, double b) {
    if (type < ZDL_StamperSizeType_Relative || type > ZDL_StamperSizeType_FontSize)
        throw Error("Unknown stamp size type " + std::to_string(int(type)));
    if (!std::isfinite(a) || !std::isfinite(b)) throw Error("The stamp's size must be finite");
}

// The set is worked out against the page count at the time of the call, so the same set can give
// other pages once the document has grown or shrunk.
std::vector<int> PagesOf(corvan::Document& document, ZDL_PageSet set) {
    return Resolve(set)->Pages(document.File().PageCount());
}

/// Stamps what `make` makes in the destination document on its pages.
template <class Make>
ZDL_Exception Stamp(ZDL_Stamper stamp, ZDL_PDFDoc dest_doc, ZDL_PageSet dest_pages, Make&& make) {
    // The lock is held from before the form is made until it has been placed, so a text's font and
    // colour and its placement come from one state of the settings. The mutex isn't recursive: a
    // `make` that called one of the setters on the same stamper would deadlock.
    return Guard([&] {
        const auto stamper = Resolve(stamp);
        const auto document = Resolve(dest_doc);
        std::lock_guard lock(stamper->mutex);
        // Worked out before `make` runs, so that a bad page set fails before a form is added to
        // the document.
        const std::vector<int> pages = PagesOf(*document, dest_pages);
        stamper->Place(*document, make(*stamper, *document), pages);
    });
}

}  // namespace

ZDL_Exception ZDL_StamperCreate(ZDL_StamperSizeType size_type, double a, double b, ZDL_Stamper* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        RequireSize(size_type, a, b);
        // Needs no lock, as no other caller can reach the stamper until `Register` has given it a
        // handle. Settings other than the size keep the defaults of `StampSettings`: centred,
        // opaque, in the foreground.
        auto stamper = std::make_shared<Stamper>();
        stamper->settings.size_type = size_type;
        stamper->settings.a = a;
        stamper->settings.b = b;
        out = corvan::Register<ZDL_Stamper>(std::move(stamper));
    });
}

ZDL_Exception ZDL_StamperDestroy(ZDL_Stamper stamp) {
    return Guard([&] { corvan::Unregister(stamp); });
}

ZDL_Exception ZDL_StamperStampImage(ZDL_Stamper stamp, ZDL_PDFDoc dest_doc, ZDL_Image img, ZDL_PageSet dest_pages) {
    // `Stamp` calls this inside its `Guard`, so an image handle that fails to resolve is reported
    // like other errors and doesn't throw across the flat interface. The image's own document goes
    // along, since it needn't be the destination.
    const auto image = [&](Stamper&, corvan::Document& document) {
        const auto source = Resolve(img);
        return corvan::conversion::ImageForm(document, *source->Doc(), source->Number());
    };
    return Stamp(stamp, dest_doc, dest_pages, image);
}

ZDL_Exception ZDL_StamperStampPage(ZDL_Stamper stamp, ZDL_PDFDoc dest_doc, ZDL_Page page, ZDL_PageSet dest_pages) {
    const auto form = [&](Stamper&, corvan::Document& document) {
        return corvan::conversion::PageStampForm(document, *Resolve(page));
    };
    return Stamp(stamp, dest_doc, dest_pages, form);
}

ZDL_Exception ZDL_StamperStampText(ZDL_Stamper stamp, ZDL_PDFDoc dest_doc, ZDL_UString txt, ZDL_PageSet dest_pages) {
    // Of the three kinds of stamp, the one whose form depends on the settings: `TextForm` reads
    // the font and colour, which `Stamp` keeps locked meanwhile.
    const auto text = [&](Stamper& stamper, corvan::Document& document) {
        return stamper.TextForm(document, corvan::TextOf(txt, "txt"));
    };
    return Stamp(stamp, dest_doc, dest_pages, text);
}

ZDL_Exception ZDL_StamperSetFont(ZDL_Stamper stamp, ZDL_Font font) {
    return Change(stamp, [&](StampSettings& settings) {
        const auto f = Resolve(font);
        const ZDL_FontType type = f->Type();
        // The two kinds of font are checked differently: a Type0 font must take glyph codes, while
        // a simple font must name WinAnsiEncoding as its encoding.
        if (type == ZDL_FontType_Type0) {
            f->RequireGlyphCodes();
        } else if (f->Dict().NameAt("Encoding") != "WinAnsiEncoding") {
            throw Error("A stamp's font is a simple font in WinAnsiEncoding or a font of the Identity encodings");
        }
        // Held as a weak pointer, so the stamper doesn't keep the font's document open. The object
        // number means something in that document alone, so the two must change together.
        settings.font_document = f->Doc();
        settings.font_number = f->Number();
    });
}

ZDL_Exception ZDL_StamperSetFontColor(ZDL_Stamper stamp, ZDL_ColorPt font_color) {
    return Change(stamp, [&](StampSettings& settings) {
        const auto values = corvan::ColorPtOf(font_color).Values();
        // The count alone tells the colour space: {0.5} is a gray, {1, 0, 0} an RGB red, and two
        // values are refused.
        if (values.size() != 1 && values.size() != 3 && values.size() != 4)
            throw Error("A stamp's colour has 1 (gray), 3 (RGB) or 4 (CMYK) colorants, not " +
                        std::to_string(values.size()));
        // Written as a negated range so that NaN is refused too: each comparison with NaN is
        // false, whereas `value < 0 || value > 1` would let it through.
        for (double value : values)
            if (!(value >= 0 && value <= 1)) throw Error("A colorant of a stamp's colour lies from 0 to 1");
        settings.colour = values;
    });
}

ZDL_Exception ZDL_StamperSetTextAlignment(ZDL_Stamper stamp, ZDL_StamperTextAlignment text_alignment) {
    return Change(stamp, [&](StampSettings& settings) {
        if (text_alignment < ZDL_StamperTextAlignment_Left || text_alignment > ZDL_StamperTextAlignment_Right)
            throw Error("Unknown text alignment " + std::to_string(int(text_alignment)));
        settings.text_alignment = text_alignment;
    });
}

ZDL_Exception ZDL_StamperSetOpacity(ZDL_Stamper stamp, double opacity) {
    return Change(stamp, [&](StampSettings& settings) {
        // Both ends are allowed, and the negated form refuses NaN as it does for colorants.
        if (!(opacity >= 0 && opacity <= 1)) throw Error("The opacity lies from 0 to 1");
        settings.opacity = opacity;
    });
}

ZDL_Exception ZDL_StamperSetRotation(ZDL_Stamper stamp, double rotation) {
    return Change(stamp, [&](StampSettings& settings) {
        // Any finite angle is kept as given, with no reduction to one turn: 450 stays 450.
        if (!std::isfinite(rotation)) throw Error("The rotation must be finite");
        settings.rotation = rotation;
    });
}

ZDL_Exception ZDL_StamperSetAsBackground(ZDL_Stamper stamp, bool background) {
    return Change(stamp, [&](StampSettings& settings) { settings.background = background; });
}

ZDL_Exception ZDL_StamperSetAsAnnotation(ZDL_Stamper stamp, bool annotation) {
    return Change(stamp, [&](StampSettings& settings) { settings.annotation = annotation; });
}

ZDL_Exception ZDL_StamperShowsOnScreen(ZDL_Stamper stamp, bool on_screen) {
    return Change(stamp, [&](StampSettings& settings) { settings.on_screen = on_screen; });
}

ZDL_Exception ZDL_StamperShowsOnPrint(ZDL_Stamper stamp, bool on_print) {
    return Change(stamp, [&](StampSettings& settings) { settings.on_print = on_print; });
}

ZDL_Exception ZDL_StamperSetAlignment(ZDL_Stamper stamp, ZDL_StamperHorizontalAlignment horizontal_alignment,
                                      ZDL_StamperVerticalAlignment vertical_alignment) {
    return Change(stamp, [&](StampSettings& settings) {
        // Both alignments are checked before either is stored, so a bad vertical one doesn't leave
        // the horizontal one changed.
        if (horizontal_alignment < ZDL_StamperHorizontalAlignment_Left ||
            horizontal_alignment > ZDL_StamperHorizontalAlignment_Right)
            throw Error("Unknown horizontal alignment " + std::to_string(int(horizontal_alignment)));
        if (vertical_alignment < ZDL_StamperVerticalAlignment_Bottom ||
            vertical_alignment > ZDL_StamperVerticalAlignment_Top)
            throw Error("Unknown vertical alignment " + std::to_string(int(vertical_alignment)));
        settings.horizontal = horizontal_alignment;
        settings.vertical = vertical_alignment;
    });
}

ZDL_Exception ZDL_StamperSetPosition(ZDL_Stamper stamp, double horizontal_distance, double vertical_distance,
                                     bool use_percentage) {
    return Change(stamp, [&](StampSettings& settings) {
        // Negative distances are accepted. The percentage flag is stored under the same lock as
        // the distances, so a stamp never reads new distances with the old unit.
        if (!std::isfinite(horizontal_distance) || !std::isfinite(vertical_distance))
            throw Error("The stamp's position must be finite");
        settings.horizontal_distance = horizontal_distance;
        settings.vertical_distance = vertical_distance;
        settings.percentage = use_percentage;
    });
}

ZDL_Exception ZDL_StamperSetSize(ZDL_Stamper stamp, ZDL_StamperSizeType size_type, double a, double b) {
    return Change(stamp, [&](StampSettings& settings) {
        RequireSize(size_type, a, b);
        settings.size_type = size_type;
        settings.a = a;
        settings.b = b;
    });
}

ZDL_Exception ZDL_StamperDeleteStamps(ZDL_PDFDoc doc, ZDL_PageSet page_set) {
    return Guard([&] {
        const auto document = Resolve(doc);
        const std::vector<int> pages = PagesOf(*document, page_set);
        // `true` asks for removal. Whether there were any stamps is dropped here, so a document
        // without them is no error. No stamper handle is involved, since the stamps are looked for
        // in the pages themselves.
        corvan::conversion::DeleteStamps(*document, pages, true);
    });
}

ZDL_Exception ZDL_StamperHasStamps(ZDL_PDFDoc doc, ZDL_PageSet page_set, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto document = Resolve(doc);
        // The same search as in deletion, with `false` so that the stamps found stay in place.
        out = corvan::conversion::DeleteStamps(*document, PagesOf(*document, page_set), false);
    });
}
