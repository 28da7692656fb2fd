// Fonts in the graphics state of elements, and the text runs of the element builder: where content meets the
// fonts family.
#include <cmath>
#include <optional>

#include "content/element_builder.hpp"
#include "corvan/content.h"
#include "fonts/font.hpp"
#include "fonts/shaped_text.hpp"
#include "objects/obj.hpp"
#include "runtime/unicode.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::content::Element;
using corvan::content::ElementBuilder;
using corvan::fonts::Font;

namespace {

/// The font dictionary of a font, as the graphics state names it, and what a reader needs of it.
struct FontOfState {
    ZDL_Obj dict;
    std::shared_ptr<corvan::engine::FontMetrics> metrics;
    // Shared ownership, so the document stays alive while the caller still works with the
    // dictionary's handle.
    std::shared_ptr<corvan::Document> document;
};

// Touches no builder or element, so callers run it before taking their lock, and a font that
// cannot be read fails before any state has changed.
FontOfState Lookup(ZDL_Font handle) {
    const auto font = corvan::Resolve(handle);
    auto document = font->Doc();
    return {font->DictHandle(), corvan::engine::FontMetrics::Load(document->File(), font->Address()), document};
}

// Refuses only infinities and NaN; zero and negative sizes pass.
double Size(double size) {
    if (!std::isfinite(size)) throw Error("The font size must be a finite number");
    return size;
}

/// The bytes of a text argument, which must not be null.
std::string Bytes(const char* text) {
    if (!text) throw Error("The text is null");
    return text;
}

std::string Bytes(ZDL_RawString text) {
    // Null data with size 0 is a valid empty text; only a null pointer that claims bytes is
    // refused.
    if (text.size && !text.data) throw Error("The text is null");
    return {text.data, text.size};
}

/// A new text run of `bytes` in the builder's state; the builder is locked.
std::shared_ptr<Element> MakeRun(ElementBuilder& builder, uint64_t owner, std::string bytes) {
    auto element = builder.Make(ZDL_ElementType_Text, owner);
    if (!element->gs.font) throw Error("No font has been set for new text runs: give one first");
    auto node = corvan::Resolve(element->gs.font);
    element->document = node->Doc();
    // The builder has no metrics after a Reset, even when the state it was given names a font;
    // they are then loaded from that font's dictionary.
    element->font = builder.Metrics();
    if (!element->font) element->font = corvan::engine::FontMetrics::Load(node->Doc()->File(), node->Address());
    element->text = std::move(bytes);
    // Measure reads the font, the text and the state's spacings, so it comes after all of them are
    // in place.
    element->Measure();
    return element;
}

/// A text run of `text` in the builder's state, with `font` of `size` when a font is given.
template <class Text>
ZDL_Exception Run(ZDL_ElementBuilder b, Text text, ZDL_Font font, double size, ZDL_Element* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto builder = corvan::Resolve(b);
        // The text is copied and the font looked up before the lock is taken, so an error in
        // either leaves the builder untouched.
        std::string bytes = Bytes(text);
        std::optional<FontOfState> given;
        if (font) given = Lookup(font);
        std::lock_guard lock(builder->mutex);
        // The font stays in the builder and serves later runs that name none. Size runs before
        // SetFont is entered, so a bad size leaves the former font in force. Without a font, the
        // size argument is not looked at.
        if (given) builder->SetFont(given->dict, Size(size), given->metrics);
        out = MakeRun(*builder, corvan::HandleValue(b), std::move(bytes))->Handle();
    });
}

/// The builder's font as a font of its document; the builder is locked.
Font FontOfBuilder(const ElementBuilder& builder) {
    const ZDL_Obj dict = builder.Font();
    if (!dict) throw Error("No font has been set for new text runs: give one first");
    const auto node = corvan::Resolve(dict);
    return Font(node->Doc(), node->Address());
}

}  // namespace

ZDL_Exception ZDL_GStateGetFont(ZDL_GState gs, ZDL_Font* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto element = corvan::Resolve(gs);
        std::lock_guard lock(element->mutex);
        // A state without a font is no error: the caller gets a null handle.
        if (!element->gs.font) {
            out = nullptr;
            return;
        }
        const auto node = corvan::Resolve(element->gs.font);
        // A font written directly inside a resource dictionary, or named by an ExtGState's /Font array, is read
        // where it stands.
        out = corvan::fonts::Font::Publish(node->Doc(), node->Address());
    });
}

ZDL_Exception ZDL_GStateSetFont(ZDL_GState gs, ZDL_Font font, double font_sz) {
    return Guard([&] {
        const auto element = corvan::Resolve(gs);
        const FontOfState found = Lookup(font);
        std::lock_guard lock(element->mutex);
        // Checked before the first assignment, so a font of the wrong document leaves the state as
        // it was.
        corvan::content::RequireUsable(*element, *found.document, "font");
        element->gs.font = found.dict;
        element->gs.font_resources = nullptr;
        element->gs.font_size = Size(font_sz);
        // A text run keeps its own metrics and advance beside the state. Both must follow the
        // font, or its glyph origins and box would still be those of the former one. Other types
        // carry the font in their state only.
        if (element->type == ZDL_ElementType_Text) {
            element->font = found.metrics;
            element->document = found.document;
            element->Measure();
        }
    });
}

ZDL_Exception ZDL_ElementBuilderCreateTextBeginWithFont(ZDL_ElementBuilder b, ZDL_Font font, double font_sz,
                                                        ZDL_Element* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto builder = corvan::Resolve(b);
        const FontOfState found = Lookup(font);
        std::lock_guard lock(builder->mutex);
        // Set before Make, so the new element's state already has the font, as do the runs created
        // after it.
        builder->SetFont(found.dict, Size(font_sz), found.metrics);
        auto element = builder->Make(ZDL_ElementType_TextBegin, corvan::HandleValue(b));
        element->document = found.document;
        out = element->Handle();
    });
}

ZDL_Exception ZDL_ElementBuilderCreateTextRun(ZDL_ElementBuilder b, const char* text_data, ZDL_Font font,
                                              double font_sz, ZDL_Element* result) {
    // Run takes a null font to mean the builder's current one, so a null must be refused here, or
    // the call would quietly draw with another font.
    if (!font) return corvan::MakeException("The font is null");
    return Run(b, text_data, font, font_sz, result);
}

ZDL_Exception ZDL_ElementBuilderCreateTextRunUnsigned(ZDL_ElementBuilder b, ZDL_RawString text_data, ZDL_Font font,
                                                      double font_sz, ZDL_Element* result) {
    if (!font) return corvan::MakeException("The font is null");
    return Run(b, text_data, font, font_sz, result);
}

ZDL_Exception ZDL_ElementBuilderCreateNewTextRun(ZDL_ElementBuilder b, const char* text_data, ZDL_Element* result) {
    // The null font makes Run keep the font and size already in the builder, and fail if there is
    // none.
    return Run(b, text_data, nullptr, 0, result);
}

ZDL_Exception ZDL_ElementBuilderCreateNewTextRunUnsigned(ZDL_ElementBuilder b, ZDL_RawString text_data,
                                                         ZDL_Element* result) {
    return Run(b, text_data, nullptr, 0, result);
}

// The size counts 16-bit units, not bytes, so a character written as a surrogate pair counts as
// two.
ZDL_Exception ZDL_ElementBuilderCreateUnicodeTextRun(ZDL_ElementBuilder b, const uint16_t* text_data,
                                                     uint32_t text_data_sz, ZDL_Element* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        if (!text_data && text_data_sz) throw Error("The text is null");
        const std::u32string text = corvan::CodePointsOf(
            std::u16string_view(reinterpret_cast<const char16_t*>(text_data), text_data ? text_data_sz : 0));
        const auto builder = corvan::Resolve(b);
        std::lock_guard lock(builder->mutex);
        // Encoding and making the run happen under one lock, so the codes are made for the same
        // font that the run then names.
        std::string bytes = FontOfBuilder(*builder).Encode(text);
        out = MakeRun(*builder, corvan::HandleValue(b), std::move(bytes))->Handle();
    });
}

// Writes the glyph indices themselves as the string's codes. Nothing else is read from the shaped
// glyphs: the run's advance comes from the font's metrics, through Measure.
ZDL_Exception ZDL_ElementBuilderCreateShapedTextRun(ZDL_ElementBuilder b, ZDL_ShapedText text_data,
                                                    ZDL_Element* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto shaped = corvan::Resolve(text_data);
        const auto builder = corvan::Resolve(b);
        std::lock_guard lock(builder->mutex);
        // The font has to take its codes as glyph indices, since no other encoding is applied
        // below.
        FontOfBuilder(*builder).RequireGlyphCodes();
        std::string bytes;
        for (const auto& glyph : shaped->glyphs) {
            // Each index becomes two bytes, high byte first: glyph 0x0123 gives 01 23. A larger
            // index would lose its upper bits and name another glyph, so it is refused before an
            // element is made.
            if (glyph.glyph > 0xFFFF) throw Error("A glyph index of the shaped text does not fit two bytes");
            bytes.push_back(char(glyph.glyph >> 8));
            bytes.push_back(char(glyph.glyph & 0xFF));
        }
        out = MakeRun(*builder, corvan::HandleValue(b), std::move(bytes))->Handle();
    });
}
