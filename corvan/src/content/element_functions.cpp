// The flat interface of elements.
#include <cmath>
#include <limits>
#include <optional>

#include "colour/color_pt.hpp"
#include "colour/color_space.hpp"
#include "colour/shading.hpp"
#include "content/element.hpp"
#include "content/element_builder.hpp"
#include "content/element_reader.hpp"
#include "content/object_reading.hpp"
#include "corvan/content.h"
#include "engine/image_pixels.hpp"
#include "filters/memory_filter.hpp"
#include "layers/layers.hpp"
#include "objects/iterator.hpp"
#include "runtime/flat_calls.hpp"
#include "runtime/strings.hpp"

using corvan::ChangeLocked;
using corvan::ColorSpace;
using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::content::Element;

namespace {

// No path or run has more than this; larger counts are damage or a caller's mistake.
constexpr int32_t kMaxCount = 1 << 26;

/// Runs `body` on an element of one of `types`; any other is an error naming what was asked.
template <class Body>
ZDL_Exception WithKind(ZDL_Element e, std::initializer_list<ZDL_ElementType> types, const char* what, Body&& body) {
    // The type is tested before `body` runs, so the functions built on this one can use the fields
    // of their kind without asking again. `what` completes the message, article included: "The
    // element is not a path".
    return ChangeLocked(e, [&](Element& element) {
        bool fits = false;
        for (auto type : types) fits = fits || element.type == type;
        if (!fits) throw Error(std::string("The element is not ") + what);
        body(element);
    });
}

template <class Body>
ZDL_Exception WithPath(ZDL_Element e, Body&& body) {
    return WithKind(e, {ZDL_ElementType_Path}, "a path", body);
}
template <class Body>
ZDL_Exception WithText(ZDL_Element e, Body&& body) {
    return WithKind(e, {ZDL_ElementType_Text}, "a text run", body);
}
template <class Body>
ZDL_Exception WithImage(ZDL_Element e, Body&& body) {
    // Image XObjects and inline images both pass, but they keep their data in different places:
    // the first behind `xobject`, the second in `inline_dict`. Each body has to tell them apart
    // before it reads either.
    return WithKind(e, {ZDL_ElementType_Image, ZDL_ElementType_InlineImage}, "an image", body);
}

void RequireCount(int32_t count, const char* name) {
    // Must run before the count is turned into an unsigned size, where -1 would become a huge
    // number. The largest count let through is 67108864, which is 1 << 26.
    if (count < 0) throw Error(std::string("The count \"") + name + "\" is negative");
    if (count > kMaxCount) throw Error(std::string("The count \"") + name + "\" is too large");
}

/// A number of an image's dictionary, inline or not, by its full key or its inline abbreviation.
std::optional<double> ImageNumber(const Element& element, const char* full, const char* abbreviation) {
    if (element.type == ZDL_ElementType_InlineImage) {
        // The short key is tried first and the full one second. A value that is not a number does
        // not end the search, so a damaged `W` still lets a good `Width` count.
        for (const char* key : {abbreviation, full}) {
            const auto* value = element.inline_dict.Find(key);
            if (value && value->IsNumber()) return value->number;
        }
        return std::nullopt;
    }
    // Abbreviated keys belong to inline images, so the dictionary of an XObject is asked for the
    // full key alone.
    auto node = Resolve(element.xobject);
    return corvan::content::NumberAt(*node->Doc(), corvan::content::Below(*node, {{full}}));
}

/// What the engine reads of an image XObject whose samples are JPEG 2000 data, which may hold what the
/// dictionary leaves out; nothing for any other image.
std::optional<corvan::engine::ImageInfo> JpxInfo(const Element& element) {
    if (element.type != ZDL_ElementType_Image) return std::nullopt;
    const auto node = Resolve(element.xobject);
    // The engine finds the image by its object number, so an object without a positive one cannot
    // be described.
    if (node->Number() <= 0) return std::nullopt;
    auto info = corvan::engine::DescribeImage(node->Doc()->File(), node->Number());
    // Filters are listed in the order in which decoding applies them, so the last one tells what
    // the samples are encoded in. With ASCII85Decode before JPXDecode the data is still JPEG 2000.
    if (info.filters.empty() || info.filters.back() != "JPXDecode") return std::nullopt;
    return info;
}

// Goes the same way as ImageNumber, for booleans: short key, then full key, and values of another
// kind are passed over. A flag that is nowhere to be found is false, which is the default in PDF
// for both ImageMask and Interpolate.
bool ImageFlag(const Element& element, const char* full, const char* abbreviation) {
    if (element.type == ZDL_ElementType_InlineImage) {
        for (const char* key : {abbreviation, full}) {
            const auto* value = element.inline_dict.Find(key);
            if (value && value->kind == corvan::engine::Operand::Kind::Bool) return value->flag;
        }
        return false;
    }
    auto node = Resolve(element.xobject);
    return corvan::content::BoolAt(*node->Doc(), corvan::content::Below(*node, {{full}})).value_or(false);
}

// Cuts towards zero, so 99.9 gives 99. A missing, NaN or infinite value, or one whose size is
// above 2147483647, gives 0 because converting it would be undefined; a caller cannot tell these
// from a true 0.
int32_t Whole(std::optional<double> value) {
    if (!value || !std::isfinite(*value) || std::fabs(*value) > std::numeric_limits<int32_t>::max()) return 0;
    return int32_t(*value);
}

}  // namespace

ZDL_Exception ZDL_ElementGetType(ZDL_Element e, ZDL_ElementType* result) {
    return ChangeLocked(e, [&](Element& element) { Out(result, "result") = element.type; });
}

ZDL_Exception ZDL_ElementGetGState(ZDL_Element e, ZDL_GState* result) {
    return ChangeLocked(e, [&](Element& element) {
        auto& out = Out(result, "result");
        // The handle stands for the state inside this element and not for a copy:
        // ZDL_ElementBuilderReset resolves such a handle to an element and reads its `gs`.
        out = element.GStateHandle();
    });
}

ZDL_Exception ZDL_ElementGetCTM(ZDL_Element e, ZDL_Matrix2D* result) {
    return ChangeLocked(e, [&](Element& element) { Out(result, "result") = element.gs.ctm.ToRecord(); });
}

ZDL_Exception ZDL_ElementGetStructMCID(ZDL_Element e, int32_t* result) {
    return ChangeLocked(e, [&](Element& element) {
        auto& out = Out(result, "result");
        // -1 means that no MCID was found; valid ones start at 0, so the test further down can
        // tell the two apart.
        out = -1;
        // The operand is read as long as no object has been made of it. Once `properties` is set,
        // the object is what a caller can reach and change, so it takes precedence.
        if (element.has_inline_properties && !element.properties) {
            const auto* mcid = element.inline_properties.Find("MCID");
            if (mcid && mcid->IsNumber()) out = int32_t(mcid->number);
        } else if (element.properties) {
            auto node = Resolve(element.properties);
            if (auto mcid = corvan::content::NumberAt(*node->Doc(), corvan::content::Below(*node, {{"MCID"}})))
                out = Whole(mcid);
        }
        // Content inside marked content takes the MCID of the innermost sequence that has one.
        if (out < 0) out = element.mcid;
    });
}

ZDL_Exception ZDL_ElementGetBBox(ZDL_Element e, ZDL_Rect* rect, bool* result) {
    return ChangeLocked(e, [&](Element& element) {
        auto& box_out = Out(rect, "rect");
        auto& out = Out(result, "result");
        const corvan::Box box = element.BBox();
        // The fifth member of the record is not part of the box and is set to null.
        box_out = {box.x1, box.y1, box.x2, box.y2, nullptr};
        // True on each call that gets this far; failures are reported through the exception.
        out = true;
    });
}

ZDL_Exception ZDL_ElementIsClippingPath(ZDL_Element e, bool* result) {
    // Clipping, stroking and filling are separate flags, so one path may have any mix of them; a
    // path fresh from the builder has none until the setters below are called.
    return WithPath(e, [&](Element& element) { Out(result, "result") = element.clip; });
}
ZDL_Exception ZDL_ElementIsStroked(ZDL_Element e, bool* result) {
    return WithPath(e, [&](Element& element) { Out(result, "result") = element.stroke; });
}
ZDL_Exception ZDL_ElementIsFilled(ZDL_Element e, bool* result) {
    return WithPath(e, [&](Element& element) { Out(result, "result") = element.fill; });
}
ZDL_Exception ZDL_ElementIsWindingFill(ZDL_Element e, bool* result) {
    // True stands for the nonzero winding rule and false for the even-odd rule. Filling and
    // clipping have a flag each, so a path can be filled by one rule and clip by the other.
    return WithPath(e, [&](Element& element) { Out(result, "result") = element.winding_fill; });
}
ZDL_Exception ZDL_ElementIsClipWindingFill(ZDL_Element e, bool* result) {
    return WithPath(e, [&](Element& element) { Out(result, "result") = element.clip_winding; });
}
ZDL_Exception ZDL_ElementSetPathClip(ZDL_Element e, bool clip) {
    // The setters change just this element's flags; the segments and points stay as they are.
    return WithPath(e, [&](Element& element) { element.clip = clip; });
}
ZDL_Exception ZDL_ElementSetPathStroke(ZDL_Element e, bool stroke) {
    return WithPath(e, [&](Element& element) { element.stroke = stroke; });
}
ZDL_Exception ZDL_ElementSetPathFill(ZDL_Element e, bool fill) {
    return WithPath(e, [&](Element& element) { element.fill = fill; });
}
ZDL_Exception ZDL_ElementSetWindingFill(ZDL_Element e, bool winding_rule) {
    return WithPath(e, [&](Element& element) { element.winding_fill = winding_rule; });
}
ZDL_Exception ZDL_ElementSetClipWindingFill(ZDL_Element e, bool winding_rule) {
    return WithPath(e, [&](Element& element) { element.clip_winding = winding_rule; });
}

ZDL_Exception ZDL_ElementGetPathTypes(ZDL_Element e, const uint8_t** result) {
    // The pointer leads into the element's own storage, one byte for each segment.
    // ZDL_ElementSetPathTypes can move that storage, so fetch the pointer again after it, and copy
    // the codes if they must outlive the element.
    return WithPath(e, [&](Element& element) { Out(result, "result") = element.segments.data(); });
}
ZDL_Exception ZDL_ElementGetPathTypesCount(ZDL_Element e, int32_t* result) {
    return WithPath(e, [&](Element& element) { Out(result, "result") = int32_t(element.segments.size()); });
}
ZDL_Exception ZDL_ElementGetPathPoints(ZDL_Element e, const double** result) {
    // Plain numbers in segment order, with nothing between segments; the codes tell how many
    // belong to each. The pointer holds until ZDL_ElementSetPathPoints replaces the storage.
    return WithPath(e, [&](Element& element) { Out(result, "result") = element.points.data(); });
}
ZDL_Exception ZDL_ElementGetPathPointCount(ZDL_Element e, int32_t* result) {
    // Counts numbers and not points: a path that is one rectangle gives 4 (x, y, width, height),
    // and a move followed by a line also gives 4.
    return WithPath(e, [&](Element& element) { Out(result, "result") = int32_t(element.points.size()); });
}

// Replaces the codes alone. The points have a call of their own, so a caller who changes the
// number or kind of segments must set both before the path is used.
ZDL_Exception ZDL_ElementSetPathTypes(ZDL_Element e, ZDL_RawString in_seg_types, int32_t count) {
    return WithPath(e, [&](Element& element) {
        RequireCount(count, "count");
        // Fewer codes than given is fine, and just the first `count` are taken; more would read
        // past the buffer.
        if (size_t(count) > in_seg_types.size)
            throw Error("The count " + std::to_string(count) + " is larger than the " +
                        std::to_string(in_seg_types.size) + " segment codes given");
        if (count > 0 && in_seg_types.data == nullptr) throw Error("The segment codes are null");
        // Every code is checked before the first is stored, so an unknown one leaves the old path
        // as it was. The cast matters where char is signed: the byte 0xFF would otherwise compare
        // as -1.
        for (int32_t i = 0; i < count; ++i) {
            const auto code = static_cast<uint8_t>(in_seg_types.data[i]);
            if (code < ZDL_PathSegment_MoveTo || code > ZDL_PathSegment_Rect)
                throw Error("Path segment code " + std::to_string(code) + " is unknown");
        }
        element.segments.assign(in_seg_types.data, in_seg_types.data + count);
    });
}

// `count` is the number of doubles, so three points need 6. A count of 0 empties the list, and the
// pointer may then be null.
ZDL_Exception ZDL_ElementSetPathPoints(ZDL_Element e, const double* points, int32_t count) {
    return WithPath(e, [&](Element& element) {
        RequireCount(count, "count");
        if (count > 0 && points == nullptr) throw Error("The points are null");
        element.points.assign(points, points + count);
    });
}

ZDL_Exception ZDL_ElementGetXObject(ZDL_Element e, ZDL_Obj* result) {
    return WithKind(e, {ZDL_ElementType_Image, ZDL_ElementType_InlineImage, ZDL_ElementType_Form}, "an image or a form",
                    [&](Element& element) {
                        // An inline image is no object of the document, so it gives null. Its
                        // `xobject` field can be set all the same, but it then holds the colour
                        // space, which must not be handed out as an image.
                        Out(result, "result") = element.type == ZDL_ElementType_InlineImage ? nullptr : element.xobject;
                    });
}

ZDL_Exception ZDL_ElementGetDecodeArray(ZDL_Element e, ZDL_Obj* result) {
    return WithImage(e, [&](Element& element) {
        auto& out = Out(result, "result");
        // Read from the image's dictionary; for an inline image null means that there is no object
        // to give, not that its dictionary has no such entry.
        out = element.type == ZDL_ElementType_Image ? corvan::content::ChildHandle(Resolve(element.xobject), "Decode")
                                                    : nullptr;
    });
}
ZDL_Exception ZDL_ElementGetMask(ZDL_Element e, ZDL_Obj* result) {
    return WithImage(e, [&](Element& element) {
        auto& out = Out(result, "result");
        out = element.type == ZDL_ElementType_Image ? corvan::content::ChildHandle(Resolve(element.xobject), "Mask")
                                                    : nullptr;
    });
}

ZDL_Exception ZDL_ElementGetImageWidth(ZDL_Element e, int32_t* result) {
    // 0 when the dictionary has no usable width, so a caller should test for it before dividing by
    // it or sizing a buffer.
    return WithImage(e, [&](Element& element) { Out(result, "result") = Whole(ImageNumber(element, "Width", "W")); });
}
ZDL_Exception ZDL_ElementGetImageHeight(ZDL_Element e, int32_t* result) {
    return WithImage(e, [&](Element& element) { Out(result, "result") = Whole(ImageNumber(element, "Height", "H")); });
}
ZDL_Exception ZDL_ElementGetBitsPerComponent(ZDL_Element e, int32_t* result) {
    return WithImage(e, [&](Element& element) {
        auto& out = Out(result, "result");
        // A mask has one bit a sample whatever it says; JPEG 2000 data tells its own depth.
        const auto jpx = ImageFlag(element, "ImageMask", "IM") ? std::nullopt : JpxInfo(element);
        // The mask flag comes before all else, then the JPEG 2000 data, then the dictionary. An
        // image whose dictionary says 8 but which is marked as a mask gives 1.
        out = ImageFlag(element, "ImageMask", "IM") ? 1
              : jpx                                 ? jpx->bits_per_component
                                                    : Whole(ImageNumber(element, "BitsPerComponent", "BPC"));
    });
}
ZDL_Exception ZDL_ElementGetComponentNum(ZDL_Element e, int32_t* result) {
    return WithImage(e, [&](Element& element) {
        auto& out = Out(result, "result");
        // A mask has a single component and normally no colour space, so it is settled before any
        // space is looked up.
        if (ImageFlag(element, "ImageMask", "IM")) {
            out = 1;
            return;
        }
        std::string family;
        if (element.type == ZDL_ElementType_InlineImage) {
            const auto* space = element.inline_dict.Find("CS");
            if (!space) space = element.inline_dict.Find("ColorSpace");
            // For an inline image `xobject` holds a colour space object, when there is one. It
            // tells more than the name in the inline dictionary and is therefore asked first.
            if (element.xobject) {
                out = corvan::content::ComponentsOf(*corvan::content::DocumentOf(element), element.xobject, family);
                return;
            }
            // The space is either a name or an array that begins with the name of its family: for
            // [/Indexed /RGB 255 ...] the name is Indexed.
            const std::string name = space && space->IsName()                                     ? space->text
                                     : space && !space->items.empty() && space->items[0].IsName() ? space->items[0].text
                                                                                                  : "";
            // An indexed space counts as one component, since each sample is one index, whatever
            // the base space has. A name that is not in this list gives 0, meaning unknown.
            out = name == "G" || name == "DeviceGray" || name == "I" || name == "Indexed" ? 1
                  : name == "RGB" || name == "DeviceRGB"                                  ? 3
                  : name == "CMYK" || name == "DeviceCMYK"                                ? 4
                                                                                          : 0;
            return;
        }
        auto node = Resolve(element.xobject);
        const ZDL_Obj space = corvan::content::ChildHandle(node, "ColorSpace");
        // JPEG 2000 images may leave the space to their data.
        if (space) {
            out = corvan::content::ComponentsOf(*node->Doc(), space, family);
        } else {
            const auto jpx = JpxInfo(element);
            // 0 when neither the dictionary nor JPEG 2000 data tells the number.
            out = jpx ? jpx->components : 0;
        }
    });
}
ZDL_Exception ZDL_ElementGetImageData(ZDL_Element e, ZDL_Filter* result) {
    return WithImage(e, [&](Element& element) {
        auto& out = Out(result, "result");
        // The caller gets a filter to read from and not a pointer into the element, as the path
        // and text functions give.
        out = corvan::filters::PublishInputOver(corvan::content::ImageSamplesOf(element));
    });
}
ZDL_Exception ZDL_ElementGetImageDataSize(ZDL_Element e, int32_t* result) {
    return WithImage(e, [&](Element& element) {
        auto& out = Out(result, "result");
        // Uses the same function as ZDL_ElementGetImageData, so the size is that of the very
        // samples read there. It has to get all of them to count them, so it is no cheap question
        // for a large image.
        const size_t size = corvan::content::ImageSamplesOf(element).size();
        // Tested before the cast, which would otherwise give a wrong or negative size. At three
        // bytes a pixel, 20000 by 30000 pixels are 1800000000 bytes and fit; 30000 by 30000 are
        // 2700000000 and do not.
        if (size > size_t(std::numeric_limits<int32_t>::max())) throw Error("The image's samples exceed 2 GiB");
        out = int32_t(size);
    });
}
ZDL_Exception ZDL_ElementIsImageMask(ZDL_Element e, bool* result) {
    return WithImage(e, [&](Element& element) { Out(result, "result") = ImageFlag(element, "ImageMask", "IM"); });
}
ZDL_Exception ZDL_ElementIsImageInterpolate(ZDL_Element e, bool* result) {
    return WithImage(e, [&](Element& element) { Out(result, "result") = ImageFlag(element, "Interpolate", "I"); });
}
ZDL_Exception ZDL_ElementGetImageRenderingIntent(ZDL_Element e, ZDL_RenderingIntent* result) {
    return WithImage(e, [&](Element& element) {
        auto& out = Out(result, "result");
        // The intent of the graphics state is the starting value; an Intent in the image's own
        // dictionary replaces it below, and without one it stands.
        out = element.gs.intent;
        if (element.type == ZDL_ElementType_InlineImage) {
            const auto* intent = element.inline_dict.Find("Intent");
            if (intent && intent->IsName()) out = corvan::content::IntentOf(intent->text);
        } else {
            auto node = Resolve(element.xobject);
            if (auto name = corvan::content::NameAt(*node->Doc(), corvan::content::Below(*node, {{"Intent"}})))
                out = corvan::content::IntentOf(*name);
        }
    });
}

ZDL_Exception ZDL_ElementGetTextDataSize(ZDL_Element e, int32_t* result) {
    // Counts bytes and not characters: ten characters of a font with two-byte codes give 20.
    return WithText(e, [&](Element& element) { Out(result, "result") = int32_t(element.text.size()); });
}
ZDL_Exception ZDL_ElementGetTextData(ZDL_Element e, const uint8_t** result) {
    // To be read together with ZDL_ElementGetTextDataSize, since the bytes are character codes and
    // may include zeros. The pointer holds until ZDL_ElementSetTextData changes the text.
    return WithText(
        e, [&](Element& element) { Out(result, "result") = reinterpret_cast<const uint8_t*>(element.text.data()); });
}
ZDL_Exception ZDL_ElementGetTextString(ZDL_Element e, ZDL_UString* result) {
    return WithText(e, [&](Element& element) {
        auto& out = Out(result, "result");
        std::string text;
        if (element.font) {
            // The font cuts the string into codes first, because a code can be longer than one
            // byte; each code is then turned into text by itself.
            for (const auto& code : element.font->Split(element.text)) text += element.font->Unicode(code.value);
        } else {
            // Without a font the bytes are taken as Latin-1.
            for (unsigned char c : element.text) {
                // Codes below 0x80 are the same in UTF-8, and the others take two bytes: 0xE9
                // becomes C3 A9, from 0xC0 | 3 and 0x80 | 0x29.
                if (c < 0x80) {
                    text += char(c);
                } else {
                    text += char(0xC0 | (c >> 6));
                    text += char(0x80 | (c & 0x3F));
                }
            }
        }
        out = corvan::NewUString(std::move(text));
    });
}
ZDL_Exception ZDL_ElementGetTextMatrix(ZDL_Element e, ZDL_Matrix2D* result) {
    return WithKind(e, {ZDL_ElementType_Text, ZDL_ElementType_TextNewLine}, "a text run or a new line",
                    [&](Element& element) { Out(result, "result") = element.text_matrix.ToRecord(); });
}
namespace {

/// The characters of a run, over a copy of its string, so that a later change of the run does not move them.
class CharIterator final : public corvan::Iterator {
public:
    // Text and glyphs are taken at the same moment, because the offsets in the glyphs count into
    // exactly these bytes. Afterwards the iterator no longer needs the element.
    explicit CharIterator(const Element& element) : m_text(element.text), m_glyphs(element.Glyphs()) {}
    ZDL_IteratorItem Kind() const override { return ZDL_IteratorItem_CharData; }
    bool HasNext() override { return m_at < m_glyphs.size(); }
    void Next() override { ++m_at; }
    // May be called just while HasNext is true, as the index is not checked here. The record is a
    // member that the next call fills again, so a caller who wants to keep one must copy it.
    const void* Current() override {
        const auto& glyph = m_glyphs[m_at];
        // The data pointer leads into the iterator's copy of the text, so it holds as long as the
        // iterator does. `length` must be respected: the bytes of the next character follow
        // directly.
        m_item = {glyph.code, glyph.x, glyph.y, reinterpret_cast<const uint8_t*>(m_text.data()) + glyph.offset,
                  int32_t(glyph.length)};
        return &m_item;
    }

private:
    std::string m_text;
    std::vector<Element::Glyph> m_glyphs;
    size_t m_at = 0;
    ZDL_CharData m_item{};
};

}  // namespace

ZDL_Exception ZDL_ElementGetCharIterator(ZDL_Element e, ZDL_Iterator* result) {
    return WithText(e, [&](Element& element) {
        auto& out = Out(result, "result");
        out = corvan::Iterator::Publish(std::make_shared<CharIterator>(element));
    });
}

ZDL_Exception ZDL_ElementGetTextLength(ZDL_Element e, double* result) {
    // Gives the stored figure and measures nothing; ZDL_ElementSetTextData and
    // ZDL_ElementUpdateTextMetrics are the calls here that measure.
    return WithText(e, [&](Element& element) { Out(result, "result") = element.advance; });
}
ZDL_Exception ZDL_ElementGetPosAdjustment(ZDL_Element e, double* result) {
    return WithText(e, [&](Element& element) { Out(result, "result") = element.adjustment; });
}
ZDL_Exception ZDL_ElementGetNewTextLineOffset(ZDL_Element e, double* x, double* y) {
    return WithKind(e, {ZDL_ElementType_TextNewLine}, "a new line", [&](Element& element) {
        auto& x_out = Out(x, "x");
        auto& y_out = Out(y, "y");
        x_out = element.line_dx;
        // A line that moves by the leading goes down by it: a leading of 14 gives -14. It is read
        // from the element's state at each call, so it follows a change of the leading there.
        y_out = element.line_by_leading ? -element.gs.leading : element.line_dy;
    });
}
ZDL_Exception ZDL_ElementHasTextMatrix(ZDL_Element e, bool* result) {
    return WithText(e, [&](Element& element) { Out(result, "result") = element.has_text_matrix; });
}
ZDL_Exception ZDL_ElementSetTextData(ZDL_Element e, ZDL_Bytes buf_text_data) {
    return WithText(e, [&](Element& element) {
        // The count is compared as an unsigned size, so nothing is cut off by a conversion to a
        // smaller type first.
        if (buf_text_data.count > size_t(kMaxCount)) throw Error("The text is too long");
        if (buf_text_data.count > 0 && !buf_text_data.items) throw Error("The text bytes are null");
        element.text.assign(reinterpret_cast<const char*>(buf_text_data.items), buf_text_data.count);
        // The old measurements belong to the old bytes, so the run is measured again at once.
        element.Measure();
    });
}
ZDL_Exception ZDL_ElementSetTextMatrix(ZDL_Element e, const ZDL_Matrix2D* mtx) {
    return WithText(e, [&](Element& element) {
        // A null matrix is not a way to remove the matrix: a default Matrix is stored, and the run
        // still counts as having one of its own.
        element.text_matrix = mtx ? corvan::Matrix::From(*mtx) : corvan::Matrix();
        element.has_text_matrix = true;
    });
}
ZDL_Exception ZDL_ElementSetTextMatrixEntries(ZDL_Element e, double a, double b, double c, double d, double h,
                                              double v) {
    return WithText(e, [&](Element& element) {
        // The last two numbers are the translation: 1, 0, 0, 1, 72, 700 moves the origin of the
        // text to (72, 700) without scaling. Both setters raise the flag that
        // ZDL_ElementHasTextMatrix reports.
        element.text_matrix = {a, b, c, d, h, v};
        element.has_text_matrix = true;
    });
}
ZDL_Exception ZDL_ElementSetPosAdjustment(ZDL_Element e, double adjust) {
    return WithText(e, [&](Element& element) { element.adjustment = adjust; });
}
ZDL_Exception ZDL_ElementUpdateTextMetrics(ZDL_Element e) {
    // For use after something that the measurements depend on has changed by another way than
    // ZDL_ElementSetTextData, which does this itself.
    return WithText(e, [&](Element& element) { element.Measure(); });
}
ZDL_Exception ZDL_ElementSetNewTextLineOffset(ZDL_Element e, double dx, double dy) {
    return WithKind(e, {ZDL_ElementType_TextNewLine}, "a new line", [&](Element& element) {
        element.line_dx = dx;
        element.line_dy = dy;
        // Without this, ZDL_ElementGetNewTextLineOffset would go on giving the negative leading
        // for y in place of `dy`.
        element.line_by_leading = false;
    });
}

ZDL_Exception ZDL_ElementGetMCTag(ZDL_Element e, ZDL_Obj* result) {
    return WithKind(e, {ZDL_ElementType_MarkedContentBegin, ZDL_ElementType_MarkedContentPoint}, "marked content",
                    [&](Element& element) {
                        auto& out = Out(result, "result");
                        // The tag is kept as a string, and an object is made of it at the first
                        // request; later calls give the same handle again.
                        if (!element.tag_object)
                            element.tag_object = element.OwnObject(corvan::engine::Operand::Name(element.tag));
                        out = element.tag_object;
                    });
}

ZDL_Exception ZDL_ElementGetMCPropertyDict(ZDL_Element e, ZDL_Obj* result) {
    return WithKind(e, {ZDL_ElementType_MarkedContentBegin, ZDL_ElementType_MarkedContentPoint}, "marked content",
                    [&](Element& element) {
                        auto& out = Out(result, "result");
                        // Inline properties become an object of the element's own, not of the document.
                        if (element.has_inline_properties && !element.properties)
                            element.properties = element.OwnObject(element.inline_properties);
                        // Null when the marked content has a tag but no properties. Otherwise it
                        // is the same handle on each call, whether it came from the caller or was
                        // made from the inline operand.
                        out = element.properties;
                    });
}

ZDL_Exception ZDL_ElementGetShading(ZDL_Element e, ZDL_Shading* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto element = corvan::Resolve(e);
        std::lock_guard lock(element->mutex);
        if (element->type != ZDL_ElementType_Shading) throw Error("The element is not a shading");
        auto shading = corvan::Shading::FromObject(element->xobject);
        // The owner is read before the registration below moves `shading` away. It is the document
        // and not this element, because the shading object lives there.
        const ZDL_PDFDoc owner = shading->Place().root->Doc()->Handle();
        out = corvan::Register<ZDL_Shading>(std::move(shading), owner);
    });
}
ZDL_Exception ZDL_ElementGetImageColorSpace(ZDL_Element e, ZDL_ColorSpace* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto element = corvan::Resolve(e);
        std::lock_guard lock(element->mutex);
        if (element->type == ZDL_ElementType_Image) {
            const auto node = corvan::Resolve(element->xobject);
            const ZDL_Obj space = corvan::content::ChildHandle(node, "ColorSpace");
            // An image mask has none; a JPEG 2000 image may leave its space to its data.
            out = space ? corvan::PublishColorSpace(ColorSpace::FromObject(space))
                        : corvan::DataColorSpace(*node->Doc(), node->Number());
        } else if (element->type == ZDL_ElementType_InlineImage) {
            // As in ZDL_ElementGetComponentNum, `xobject` of an inline image is its colour space
            // when it has one, and such a space need not be a device space.
            if (element->xobject) {
                out = corvan::PublishColorSpace(ColorSpace::FromObject(element->xobject));
                return;
            }
            const auto* space = element->inline_dict.Find("CS");
            if (!space) space = element->inline_dict.Find("ColorSpace");
            // Only a name is of use from here on. An array or a missing entry leaves the name
            // empty, which ends in the error below and not in a guess at gray.
            const std::string name = space && space->IsName() ? space->text : "";
            ZDL_ColorSpaceType type = ZDL_ColorSpaceType_DeviceGray;
            if (name == "RGB" || name == "DeviceRGB") {
                type = ZDL_ColorSpaceType_DeviceRGB;
            } else if (name == "CMYK" || name == "DeviceCMYK") {
                type = ZDL_ColorSpaceType_DeviceCMYK;
            } else if (name != "G" && name != "DeviceGray") {
                // An inline indexed space is an array of its own, which is not an object of the document.
                throw Error("The inline image's colour space is not a device space");
            }
            out = corvan::PublishColorSpace(ColorSpace::Device(type));
        } else {
            throw Error("The element is not an image");
        }
    });
}

ZDL_Exception ZDL_ElementIsOCVisible(ZDL_Element e, bool* result) {
    return Guard([&] {
        auto& out = corvan::Out(result, "result");
        const auto element = Resolve(e);
        std::lock_guard lock(element->mutex);
        // Gives what has been recorded in the element; the layers are not asked again here, so a
        // change to them does not show in the answer by itself.
        out = element->oc_visible;
    });
}
