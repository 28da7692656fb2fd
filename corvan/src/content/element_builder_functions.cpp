// The flat interface of element builders.
#include <cmath>
#include <optional>

#include "colour/color_pt.hpp"
#include "colour/color_space.hpp"
#include "colour/shading.hpp"
#include "content/element.hpp"
#include "content/element_builder.hpp"
#include "content/object_reading.hpp"
#include "content/state_font.hpp"
#include "corvan/content.h"
#include "engine/object_import.hpp"
#include "fonts/font.hpp"
#include "fonts/shaped_text.hpp"
#include "images/image.hpp"
#include "objects/obj.hpp"
#include "page/page.hpp"
#include "runtime/flat_calls.hpp"
#include "runtime/strings.hpp"
#include "runtime/unicode.hpp"

using corvan::ChangeLocked;
using corvan::Error;
using corvan::Guard;
using corvan::Matrix;
using corvan::Out;
using corvan::Resolve;
using corvan::content::Element;
using corvan::content::ElementBuilder;
using corvan::content::FontOfState;
using corvan::content::FontSize;
using corvan::content::LookUpFont;
using corvan::fonts::Font;

namespace {

/// Runs `make` on the builder and gives the handle of the element it makes, owned by the builder.
template <class Make>
ZDL_Exception Create(ZDL_ElementBuilder b, ZDL_Element* result, Make&& make) {
    // The handle is written last, once `make` has returned, so a `make` that throws never reaches
    // the assignment. The builder's own handle value goes along as the owner, which ties the new
    // element to the builder that made it.
    return ChangeLocked(b, [&](ElementBuilder& builder) {
        auto& out = Out(result, "result");
        out = make(builder, corvan::HandleValue(b))->Handle();
    });
}

// For element types that carry nothing beyond the builder's graphics state: no tag, document or
// object is set afterwards, so Make does the whole job.
ZDL_Exception Plain(ZDL_ElementBuilder b, ZDL_ElementType type, ZDL_Element* result) {
    return Create(b, result, [&](ElementBuilder& builder, uint64_t owner) { return builder.Make(type, owner); });
}

// Both ways to a form meet here: a stream the caller already has, and one that PageForm has just
// made of a page. The object is checked before Make, so a refused one adds no element to the
// builder. The element refers to the form by handle and keeps its document beside it.
std::shared_ptr<Element> FormElement(ElementBuilder& builder, ZDL_Obj form, uint64_t owner) {
    auto node = Resolve(form);
    auto document = node->Doc();
    // A form XObject is a stream, and its Subtype tells it from an image, which is a stream as
    // well. The kind is tested too, so a plain dictionary that merely says Subtype Form is
    // refused.
    if (corvan::content::KindAt(*document, node->Address()) != corvan::engine::ObjKind::Stream ||
        corvan::content::NameAt(*document, corvan::content::Below(*node, {{"Subtype"}})) != "Form")
        throw Error("The object is not a form XObject");
    auto element = builder.Make(ZDL_ElementType_Form, owner);
    element->xobject = form;
    element->document = document;
    return element;
}

// Serves both the beginning of marked content and the marked point, which differ in `type` alone.
// A null `property_dict` is allowed: properties and document then stay null, and the element has a
// tag and nothing more.
ZDL_Exception Marked(ZDL_ElementBuilder b, ZDL_ElementType type, const char* tag, ZDL_Obj property_dict,
                     ZDL_Element* result) {
    return Create(b, result, [&](ElementBuilder& builder, uint64_t owner) {
        // Tag and properties are checked before Make, so a bad argument leaves no half-filled
        // element with the builder.
        const std::string name = corvan::CStringOf(tag, "tag");
        if (name.empty()) throw Error("The tag is empty");
        std::shared_ptr<corvan::Document> document;
        if (property_dict) {
            auto node = Resolve(property_dict);
            document = node->Doc();
            if (corvan::content::KindAt(*document, node->Address()) != corvan::engine::ObjKind::Dict)
                throw Error("The properties are not a dictionary");
        }
        auto element = builder.Make(type, owner);
        element->tag = name;
        element->properties = property_dict;
        element->document = document;
        return element;
    });
}

/// Marked content whose property list, empty to begin with, is written inline.
ZDL_Exception MarkedInline(ZDL_ElementBuilder b, ZDL_ElementType type, const char* tag, ZDL_Element* result) {
    return Create(b, result, [&](ElementBuilder& builder, uint64_t owner) {
        const std::string name = corvan::CStringOf(tag, "tag");
        if (name.empty()) throw Error("The tag is empty");
        auto element = builder.Make(type, owner);
        element->tag = name;
        element->has_inline_properties = true;
        // The operand must be a dictionary before OwnObject makes an object from it. With
        // `properties` set at once, ZDL_ElementGetMCPropertyDict finds the object in place and
        // makes no second one, and ZDL_ElementGetStructMCID looks for the MCID in the object
        // rather than in the operand.
        element->inline_properties.kind = corvan::engine::Operand::Kind::Dict;
        element->properties = element->OwnObject(element->inline_properties);
        return element;
    });
}

/// An image element of `img`, placed by `placement` (from the unit square) before the builder's CTM.
template <class Place>
ZDL_Exception CreateImage(ZDL_ElementBuilder b, ZDL_Image img, ZDL_Element* result, Place&& place) {
    // What can fail on account of the image comes before the lock and before Make: both handles
    // are resolved, `place` works out the matrix from the image's info, and a matrix with a NaN or
    // an infinity is refused. The builder is untouched until then.
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto builder = corvan::Resolve(b);
        const auto image = corvan::Resolve(img);
        const auto document = image->Doc();
        const Matrix placement = place(image->Info());
        if (!placement.Finite()) throw Error("The image's placement must be finite");
        std::lock_guard lock(builder->mutex);
        auto element = builder->Make(ZDL_ElementType_Image, corvan::HandleValue(b));
        // The image is referred to by its object number in its own document; its samples are not
        // copied into the element.
        element->xobject = corvan::ObjNode::HandleOf(*document, image->Number());
        element->document = document;
        // The order counts: a point of the unit square goes through the placement first and the
        // CTM second. With a scaling of 200 by 100 and a CTM that moves by (50, 20), the corner
        // (1, 1) lands on (250, 120); the other way round it would land on (10200, 2100). The
        // product goes into the element's state, not into the builder's.
        element->gs.ctm = placement.Then(element->gs.ctm);
        out = element->Handle();
    });
}

/// The bytes of a text argument, which must not be null.
std::string Bytes(const char* text) {
    // The text ends at its first zero byte. A font with two-byte codes can have zeros inside its
    // text: the bytes 00 41 would arrive here as an empty string, so such text needs the overload
    // with a size.
    if (!text) throw Error("The text is null");
    return text;
}

std::string Bytes(ZDL_RawString text) {
    // A null pointer with size 0 passes as empty text. The size decides where the text ends, so
    // zero bytes inside it are kept.
    if (text.size && !text.data) throw Error("The text is null");
    return {text.data, text.size};
}

/// A new text run of `bytes` in the builder's state; the builder is locked.
std::shared_ptr<Element> MakeRun(ElementBuilder& builder, uint64_t owner, std::string bytes) {
    auto element = builder.Make(ZDL_ElementType_Text, owner);
    // The font is read from the element's state, which Make has just filled from the builder's; a
    // font given with the run must therefore be set on the builder before this function is called.
    if (!element->gs.font) throw Error("No font has been set for new text runs: give one first");
    auto node = corvan::Resolve(element->gs.font);
    element->document = node->Doc();
    // The builder's metrics spare a load when they are at hand. They can be missing although the
    // state has a font, and then they are read from the font dictionary itself.
    element->font = builder.Metrics();
    if (!element->font) element->font = corvan::engine::FontMetrics::Load(node->Doc()->File(), node->Address());
    element->text = std::move(bytes);
    // Measuring comes last because it depends on the font and the bytes set above.
    element->Measure();
    return element;
}

/// A text run of `text` in the builder's state, with `font` of `size` when a font is given.
template <class Text>
ZDL_Exception Run(ZDL_ElementBuilder b, Text text, ZDL_Font font, double size, ZDL_Element* result) {
    // A font given here is set on the builder, not just on this run: a later
    // ZDL_ElementBuilderCreateNewTextRun goes on with the same font and size. It is set before
    // MakeRun, under the same lock, so no other caller can put in another font between the two
    // steps.
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto builder = corvan::Resolve(b);
        std::string bytes = Bytes(text);
        std::optional<FontOfState> given;
        // A null font means that the builder keeps the one it has, and `size` is then ignored.
        if (font) given = LookUpFont(font);
        std::lock_guard lock(builder->mutex);
        if (given) builder->SetFont(given->dict, FontSize(size), given->metrics);
        out = MakeRun(*builder, corvan::HandleValue(b), std::move(bytes))->Handle();
    });
}

/// The builder's font as a font of its document; the builder is locked.
Font FontOfBuilder(const ElementBuilder& builder) {
    // Gives a Font for encoding and for questions about its codes, built anew from the dictionary
    // on each call. MakeRun takes the metrics for measuring by a different way, from the builder
    // or from the file.
    const ZDL_Obj dict = builder.Font();
    if (!dict) throw Error("No font has been set for new text runs: give one first");
    const auto node = corvan::Resolve(dict);
    return Font(node->Doc(), node->Address());
}

}  // namespace

ZDL_Exception ZDL_ElementBuilderCreate(ZDL_ElementBuilder* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The registry shares ownership of the builder through this pointer; callers hold nothing
        // but the handle.
        out = corvan::Register<ZDL_ElementBuilder>(std::make_shared<ElementBuilder>());
    });
}

ZDL_Exception ZDL_ElementBuilderDestroy(ZDL_ElementBuilder auto_dealloc_obj) {
    // Elements last as long as their builder, so handles got from it must not be used after this
    // call. An element has to be written or read before its builder goes.
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}

ZDL_Exception ZDL_ElementBuilderReset(ZDL_ElementBuilder b, ZDL_GState gs) {
    return ChangeLocked(b, [&](ElementBuilder& builder) {
        // A null state is a valid argument: it takes the builder back to the initial state, and so
        // also drops the font that earlier runs have set.
        if (!gs) return builder.Reset(nullptr);
        const auto element = Resolve(gs);
        // A graphics state handle resolves to the element that holds the state, so it is that
        // element's lock that guards the read through the pointer. It is taken while the builder
        // is in use, which fixes the order: builder first, then element. Code that takes both the
        // other way round could deadlock.
        std::lock_guard lock(element->mutex);
        builder.Reset(&element->gs);
    });
}

ZDL_Exception ZDL_ElementBuilderCreateGroupBegin(ZDL_ElementBuilder b, ZDL_Element* result) {
    return Plain(b, ZDL_ElementType_GroupBegin, result);
}
ZDL_Exception ZDL_ElementBuilderCreateGroupEnd(ZDL_ElementBuilder b, ZDL_Element* result) {
    return Plain(b, ZDL_ElementType_GroupEnd, result);
}
ZDL_Exception ZDL_ElementBuilderCreateTextBegin(ZDL_ElementBuilder b, ZDL_Element* result) {
    return Plain(b, ZDL_ElementType_TextBegin, result);
}
ZDL_Exception ZDL_ElementBuilderCreateTextEnd(ZDL_ElementBuilder b, ZDL_Element* result) {
    return Plain(b, ZDL_ElementType_TextEnd, result);
}
ZDL_Exception ZDL_ElementBuilderCreateTextNewLineWithOffset(ZDL_ElementBuilder b, double dx, double dy,
                                                            ZDL_Element* result) {
    return Create(b, result, [&](ElementBuilder& builder, uint64_t owner) {
        // NaN and infinite offsets are refused before an element is made, as neither can be
        // written as a number in a content stream.
        if (!std::isfinite(dx) || !std::isfinite(dy)) throw Error("The offset must be finite");
        auto element = builder.Make(ZDL_ElementType_TextNewLine, owner);
        element->line_dx = dx;
        element->line_dy = dy;
        return element;
    });
}
ZDL_Exception ZDL_ElementBuilderCreateTextNewLine(ZDL_ElementBuilder b, ZDL_Element* result) {
    return Create(b, result, [&](ElementBuilder& builder, uint64_t owner) {
        auto element = builder.Make(ZDL_ElementType_TextNewLine, owner);
        // Marks the line as one that moves by the leading of the text state. No offset is stored:
        // ZDL_ElementGetNewTextLineOffset works out the vertical step from the element's leading
        // when asked.
        element->line_by_leading = true;
        return element;
    });
}

ZDL_Exception ZDL_ElementBuilderCreateFormFromStream(ZDL_ElementBuilder b, ZDL_Obj form, ZDL_Element* result) {
    return Create(b, result,
                  [&](ElementBuilder& builder, uint64_t owner) { return FormElement(builder, form, owner); });
}
ZDL_Exception ZDL_ElementBuilderCreateFormFromPage(ZDL_ElementBuilder b, ZDL_Page page, ZDL_Element* result) {
    return Create(b, result, [&](ElementBuilder& builder, uint64_t owner) {
        const auto p = Resolve(page);
        // The page's own document is the target, so the form is made beside the page and its
        // resources need no copying. Each call makes another form object in that document.
        return FormElement(builder, corvan::content::PageForm(*p, *p->Doc()), owner);
    });
}
ZDL_Exception ZDL_ElementBuilderCreateFormFromDoc(ZDL_ElementBuilder b, ZDL_Page page, ZDL_PDFDoc doc,
                                                  ZDL_Element* result) {
    return Create(b, result, [&](ElementBuilder& builder, uint64_t owner) {
        // The form is made in `doc`, which may differ from the page's document; FormElement then
        // takes the document from the new form, so the element belongs to `doc`.
        return FormElement(builder, corvan::content::PageForm(*Resolve(page), *Resolve(doc)), owner);
    });
}

ZDL_Exception ZDL_ElementBuilderCreatePath(ZDL_ElementBuilder b, ZDL_DoubleList points_list, ZDL_Bytes buf_seg_types,
                                           ZDL_Element* result) {
    return Create(b, result, [&](ElementBuilder& builder, uint64_t owner) {
        // An empty list may have a null pointer; a null pointer with a count above zero is refused
        // before the ranges below are formed from it.
        if ((points_list.count && !points_list.items) || (buf_seg_types.count && !buf_seg_types.items))
            throw Error("The path data is null");
        // Codes and numbers are copied into vectors, so the caller's buffers may go once the call
        // returns.
        return builder.Path({buf_seg_types.items, buf_seg_types.items + buf_seg_types.count},
                            {points_list.items, points_list.items + points_list.count}, owner);
    });
}
ZDL_Exception ZDL_ElementBuilderCreateRect(ZDL_ElementBuilder b, double x, double y, double width, double height,
                                           ZDL_Element* result) {
    return Create(b, result, [&](ElementBuilder& builder, uint64_t owner) {
        // One rectangle code with its four numbers is a whole path. It goes through Path and not
        // through PathBegin.
        return builder.Path({ZDL_PathSegment_Rect}, {x, y, width, height}, owner);
    });
}
ZDL_Exception ZDL_ElementBuilderCreateEllipse(ZDL_ElementBuilder b, double x, double y, double width, double height,
                                              ZDL_Element* result) {
    return Create(b, result, [&](ElementBuilder& builder, uint64_t owner) {
        // Unlike the rectangle, the ellipse is drawn through the builder's one path under
        // construction. Do not call this between the caller's own PathBegin and PathEnd, since
        // both would use the same segments and pen.
        builder.PathBegin();
        builder.Ellipse(x, y, width, height);
        return builder.PathEnd(owner);
    });
}
ZDL_Exception ZDL_ElementBuilderPathBegin(ZDL_ElementBuilder b) {
    // Starts the sequence that the segment calls below add to and that ZDL_ElementBuilderPathEnd
    // turns into an element. The path is kept in the builder between calls, so one builder can
    // build one path at a time.
    return ChangeLocked(b, [&](ElementBuilder& builder) { builder.PathBegin(); });
}
ZDL_Exception ZDL_ElementBuilderPathEnd(ZDL_ElementBuilder b, ZDL_Element* result) {
    return Create(b, result, [&](ElementBuilder& builder, uint64_t owner) { return builder.PathEnd(owner); });
}
ZDL_Exception ZDL_ElementBuilderRect(ZDL_ElementBuilder b, double x, double y, double width, double height) {
    return ChangeLocked(b, [&](ElementBuilder& builder) { builder.Rect(x, y, width, height); });
}
ZDL_Exception ZDL_ElementBuilderEllipse(ZDL_ElementBuilder b, double x, double y, double width, double height) {
    return ChangeLocked(b, [&](ElementBuilder& builder) { builder.Ellipse(x, y, width, height); });
}
ZDL_Exception ZDL_ElementBuilderMoveTo(ZDL_ElementBuilder b, double x, double y) {
    return ChangeLocked(b, [&](ElementBuilder& builder) { builder.MoveTo(x, y); });
}
ZDL_Exception ZDL_ElementBuilderLineTo(ZDL_ElementBuilder b, double x, double y) {
    return ChangeLocked(b, [&](ElementBuilder& builder) { builder.LineTo(x, y); });
}
ZDL_Exception ZDL_ElementBuilderCurveTo(ZDL_ElementBuilder b, double cx1, double cy1, double cx2, double cy2, double x2,
                                        double y2) {
    // The first two pairs are control points and the last is the end point, despite the number in
    // its name; the curve starts at the pen.
    return ChangeLocked(b, [&](ElementBuilder& builder) { builder.CurveTo(cx1, cy1, cx2, cy2, x2, y2); });
}
ZDL_Exception ZDL_ElementBuilderArcTo(ZDL_ElementBuilder b, double x, double y, double width, double height,
                                      double start, double extent) {
    return ChangeLocked(b, [&](ElementBuilder& builder) { builder.ArcTo(x, y, width, height, start, extent); });
}
ZDL_Exception ZDL_ElementBuilderArcTo2(ZDL_ElementBuilder b, double xr, double yr, double rx, bool isLargeArc,
                                       bool sweep, double endX, double endY) {
    // `rx` is not a radius: it goes in as the rotation in degrees, while `xr` and `yr` are the two
    // radii.
    return ChangeLocked(b, [&](ElementBuilder& builder) { builder.ArcTo2(xr, yr, rx, isLargeArc, sweep, endX, endY); });
}
ZDL_Exception ZDL_ElementBuilderClosePath(ZDL_ElementBuilder b) {
    return ChangeLocked(b, [&](ElementBuilder& builder) { builder.ClosePath(); });
}
ZDL_Exception ZDL_ElementBuilderCreateMarkedContentBegin(ZDL_ElementBuilder b, const char* tag, ZDL_Obj property_dict,
                                                         ZDL_Element* result) {
    return Marked(b, ZDL_ElementType_MarkedContentBegin, tag, property_dict, result);
}
ZDL_Exception ZDL_ElementBuilderCreateMarkedContentEnd(ZDL_ElementBuilder b, ZDL_Element* result) {
    return Plain(b, ZDL_ElementType_MarkedContentEnd, result);
}
ZDL_Exception ZDL_ElementBuilderCreateMarkedContentBeginInlineProperties(ZDL_ElementBuilder b, const char* tag,
                                                                         ZDL_Element* result) {
    return MarkedInline(b, ZDL_ElementType_MarkedContentBegin, tag, result);
}
ZDL_Exception ZDL_ElementBuilderCreateMarkedContentPointInlineProperties(ZDL_ElementBuilder b, const char* tag,
                                                                         ZDL_Element* result) {
    return MarkedInline(b, ZDL_ElementType_MarkedContentPoint, tag, result);
}
ZDL_Exception ZDL_ElementBuilderCreateMarkedContentPoint(ZDL_ElementBuilder b, const char* tag, ZDL_Obj property_dict,
                                                         ZDL_Element* result) {
    return Marked(b, ZDL_ElementType_MarkedContentPoint, tag, property_dict, result);
}

ZDL_Exception ZDL_ElementBuilderCreateImage(ZDL_ElementBuilder b, ZDL_Image img, ZDL_Element* result) {
    // One pixel becomes one unit before the CTM: an image of 640 by 480 pixels covers 640 by 480
    // units, with its corner at the origin.
    return CreateImage(b, img, result,
                       [](const corvan::engine::ImageInfo& info) { return Matrix::Scaling(info.width, info.height); });
}

ZDL_Exception ZDL_ElementBuilderCreateImageFromMatrix(ZDL_ElementBuilder b, ZDL_Image img, const ZDL_Matrix2D* mtx,
                                                      ZDL_Element* result) {
    // The matrix maps the unit square, not the pixels, so it has to hold the size at which the
    // image is to appear. A null matrix is allowed and gives a default Matrix.
    return CreateImage(b, img, result,
                       [&](const corvan::engine::ImageInfo&) { return mtx ? Matrix::From(*mtx) : Matrix(); });
}

ZDL_Exception ZDL_ElementBuilderCreateImageScaled(ZDL_ElementBuilder b, ZDL_Image img, double x, double y,
                                                  double hscale, double vscale, ZDL_Element* result) {
    // The scales are the drawn width and height, not factors on the pixel size: 200 and 100 at
    // (50, 20) cover the box from (50, 20) to (250, 120), whatever the image's resolution.
    return CreateImage(b, img, result,
                       [&](const corvan::engine::ImageInfo&) { return Matrix{hscale, 0, 0, vscale, x, y}; });
}

ZDL_Exception ZDL_ElementBuilderCreateTextBeginWithFont(ZDL_ElementBuilder b, ZDL_Font font, double font_sz,
                                                        ZDL_Element* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto builder = corvan::Resolve(b);
        const FontOfState found = LookUpFont(font);
        std::lock_guard lock(builder->mutex);
        // The font goes into the builder before Make, so that the text-begin element's state has
        // it, and it remains there for the runs that follow.
        builder->SetFont(found.dict, FontSize(font_sz), found.metrics);
        auto element = builder->Make(ZDL_ElementType_TextBegin, corvan::HandleValue(b));
        element->document = found.document;
        out = element->Handle();
    });
}
ZDL_Exception ZDL_ElementBuilderCreateTextRun(ZDL_ElementBuilder b, const char* text_data, ZDL_Font font,
                                              double font_sz, ZDL_Element* result) {
    // Run takes a null font as a wish to keep the current one, so a font that is missing by
    // mistake has to be caught here.
    if (!font) return corvan::MakeException("The font is null");
    return Run(b, text_data, font, font_sz, result);
}
ZDL_Exception ZDL_ElementBuilderCreateTextRunUnsigned(ZDL_ElementBuilder b, ZDL_RawString text_data, ZDL_Font font,
                                                      double font_sz, ZDL_Element* result) {
    if (!font) return corvan::MakeException("The font is null");
    return Run(b, text_data, font, font_sz, result);
}
ZDL_Exception ZDL_ElementBuilderCreateNewTextRun(ZDL_ElementBuilder b, const char* text_data, ZDL_Element* result) {
    // Without a font, the size 0 is never looked at; the builder's font and size apply, and a
    // builder without a font makes this an error.
    return Run(b, text_data, nullptr, 0, result);
}
ZDL_Exception ZDL_ElementBuilderCreateNewTextRunUnsigned(ZDL_ElementBuilder b, ZDL_RawString text_data,
                                                         ZDL_Element* result) {
    return Run(b, text_data, nullptr, 0, result);
}
ZDL_Exception ZDL_ElementBuilderCreateUnicodeTextRun(ZDL_ElementBuilder b, const uint16_t* text_data,
                                                     uint32_t text_data_sz, ZDL_Element* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The size counts 16-bit units, neither bytes nor characters: U+1F600 is the pair D83D
        // DE00 and counts as two.
        if (!text_data && text_data_sz) throw Error("The text is null");
        const std::u32string text = corvan::CodePointsOf(
            std::u16string_view(reinterpret_cast<const char16_t*>(text_data), text_data ? text_data_sz : 0));
        const auto builder = corvan::Resolve(b);
        std::lock_guard lock(builder->mutex);
        // Encoding and making the run happen under one lock, so the bytes are sure to be codes of
        // the font that the run gets.
        std::string bytes = FontOfBuilder(*builder).Encode(text);
        out = MakeRun(*builder, corvan::HandleValue(b), std::move(bytes))->Handle();
    });
}
ZDL_Exception ZDL_ElementBuilderCreateShapedTextRun(ZDL_ElementBuilder b, ZDL_ShapedText text_data,
                                                    ZDL_Element* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto shaped = corvan::Resolve(text_data);
        const auto builder = corvan::Resolve(b);
        std::lock_guard lock(builder->mutex);
        // The loop below writes glyph indices as they are for character codes, so the font must be
        // one that takes them so; this is asked before anything is made.
        FontOfBuilder(*builder).RequireGlyphCodes();
        std::string bytes;
        for (const auto& glyph : shaped->glyphs) {
            // Without this test the upper bits would be lost without notice: index 0x10000 would
            // be written as 00 00, another glyph.
            if (glyph.glyph > 0xFFFF) throw Error("A glyph index of the shaped text does not fit two bytes");
            // High byte first, as two-byte codes stand in a PDF string: glyph 0x0123 becomes 01
            // 23.
            bytes.push_back(char(glyph.glyph >> 8));
            bytes.push_back(char(glyph.glyph & 0xFF));
        }
        out = MakeRun(*builder, corvan::HandleValue(b), std::move(bytes))->Handle();
    });
}

ZDL_Exception ZDL_ElementBuilderCreateShading(ZDL_ElementBuilder b, ZDL_Shading sh, ZDL_Element* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto builder = corvan::Resolve(b);
        const auto shading = corvan::Resolve(sh);
        std::lock_guard lock(builder->mutex);
        auto element = builder->Make(ZDL_ElementType_Shading, corvan::HandleValue(b));
        // Handle and document both come from the shading's place, so they agree; the element
        // refers to the shading object there and has no copy of it.
        element->xobject = shading->Place().Handle();
        element->document = shading->Place().root->Doc();
        out = element->Handle();
    });
}
