/*
 * Gives content elements their handles, checks paths, lays out text runs, and computes boxes and
 * image data. An element has to be published before it can own a graphics state handle or an
 * object, because both are registered under its own handle. Measure stores the advance that BBox
 * later uses, so it must run again after a change to the text, the font or the spacings; Glyphs
 * walks the same codes with the same arithmetic. The functions here take no lock on the element's
 * mutex. Objects are reached through a weak reference to the document, which may have ended before
 * the element.
 */
#include "content/element.hpp"

#include <cmath>
#include <limits>

#include "content/object_reading.hpp"
#include "objects/obj.hpp"

namespace corvan::content {

namespace {

/// How many coordinates a segment code takes; -1 for a code that is none.
int CoordinatesOf(uint8_t code) {
    switch (code) {
        case ZDL_PathSegment_MoveTo:
        case ZDL_PathSegment_LineTo:
            return 2;
        case ZDL_PathSegment_CubicTo:
            return 6;
        case ZDL_PathSegment_ClosePath:
            return 0;
        case ZDL_PathSegment_Rect:
            return 4;
        default:
            return -1;
    }
}

struct Bounds {
    // The box starts inside out, from plus to minus infinity, so the first point sets all four
    // sides and Any stays false until then.
    double x1 = std::numeric_limits<double>::infinity(), y1 = x1, x2 = -x1, y2 = -x1;
    void Add(const Matrix& m, double x, double y) {
        m.Apply(x, y);
        x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
    }
    // All four corners are mapped, because under a rotation or skew any of them may become the
    // outermost.
    void AddBox(const Matrix& m, const Box& b) {
        Add(m, b.x1, b.y1), Add(m, b.x2, b.y1), Add(m, b.x1, b.y2), Add(m, b.x2, b.y2);
    }
    bool Any() const { return x1 <= x2; }
    Box ToBox() const { return {x1, y1, x2, y2}; }
};

/// A form's box in its user space: its /BBox through its /Matrix.
Box FormBox(const Element& element) {
    auto node = Resolve(element.xobject);
    auto document = node->Doc();
    const auto box = NumbersAt(*document, Below(*node, {{"BBox"}}));
    if (box.size() != 4) throw Error("The form has no /BBox, so it has no box");
    const Matrix matrix = MatrixAt(*document, Below(*node, {{"Matrix"}}));
    Bounds bounds;
    // Normalized first, since a /BBox may name any two opposite corners.
    bounds.AddBox(matrix, Box{box[0], box[1], box[2], box[3]}.Normalized());
    return bounds.ToBox();
}

}  // namespace

// Uses shared_from_this, so the element must already be held by a shared_ptr.
ZDL_Element Element::Publish(uint64_t owner) {
    m_handle = reinterpret_cast<ZDL_Element>(
        uintptr_t(HandleTable::Instance().Add(ClassOf<ZDL_Element>(), shared_from_this(), owner)));
    return m_handle;
}

ZDL_Obj Element::OwnObject(const engine::Operand& operand) {
    const auto scratch = Document::OpenDetached(HandleValue(m_handle));
    return Materialize(*scratch, operand);
}

ZDL_GState Element::GStateHandle() {
    // Registers the same Element under a second handle class, so a state handle and its element
    // handle lead to one object and one mutex. The test and the assignment take no lock, so
    // concurrent first calls need one from the caller.
    if (!m_gstate) {
        m_gstate = reinterpret_cast<ZDL_GState>(
            uintptr_t(HandleTable::Instance().Add(ClassOf<ZDL_GState>(), shared_from_this(), HandleValue(m_handle))));
    }
    return m_gstate;
}

// A move, a cubic and a close need 2 + 6 + 0 = 8 numbers. An empty path passes.
void Element::CheckPath() const {
    size_t needed = 0;
    for (uint8_t code : segments) {
        const int count = CoordinatesOf(code);
        if (count < 0) throw Error("Path segment code " + std::to_string(code) + " is unknown");
        needed += size_t(count);
    }
    if (needed != points.size()) {
        throw Error("The path's segments take " + std::to_string(needed) + " coordinates, but it has " +
                    std::to_string(points.size()));
    }
    // Lines, curves and closes need a current point, which only a move or a rectangle sets up.
    if (!segments.empty() && segments.front() != ZDL_PathSegment_MoveTo && segments.front() != ZDL_PathSegment_Rect)
        throw Error("A path begins with a move or a rectangle");
}

void Element::Measure() {
    advance = 0;
    // Without a font the advance stays 0.
    if (!font) return;
    const double scale = gs.horizontal_scale / 100;
    for (const auto& code : font->Split(text)) {
        // Word spacing applies to the single-byte code 32 only, as PDF defines it; a two-byte code
        // of value 32 gets none.
        const double spacing = gs.char_spacing + (code.length == 1 && code.value == 32 ? gs.word_spacing : 0);
        if (font->Vertical()) {
            advance += font->Advance(code.value) / 1000 * gs.font_size + spacing;
        } else {
            // Widths are in thousandths of the font size. A width of 500 at size 12 with character
            // spacing 1 and horizontal scale 50 gives (6 + 1) * 0.5 = 3.5. Vertical writing leaves
            // out the horizontal scale.
            advance += (font->Advance(code.value) / 1000 * gs.font_size + spacing) * scale;
        }
    }
}

std::vector<Element::Glyph> Element::Glyphs() const {
    std::vector<Glyph> glyphs;
    const double scale = gs.horizontal_scale / 100;
    const bool vertical = font && font->Vertical();
    // Adding 0 turns the negative zero of no adjustment into zero.
    const double shift = -adjustment / 1000 * gs.font_size * (vertical ? 1 : scale) + 0.0;
    double x = vertical ? 0 : shift, y = vertical ? shift : gs.rise;
    size_t offset = 0;
    const auto codes = font ? font->Split(text) : std::vector<engine::FontMetrics::Code>{};
    for (const auto& code : codes) {
        // Recorded before the advance is added, so each origin is where its glyph starts.
        glyphs.push_back({code.value, x, y, offset, code.length});
        const double spacing = gs.char_spacing + (code.length == 1 && code.value == 32 ? gs.word_spacing : 0);
        if (vertical) {
            y += font->Advance(code.value) / 1000 * gs.font_size + spacing;
        } else {
            x += (font->Advance(code.value) / 1000 * gs.font_size + spacing) * scale;
        }
        offset += code.length;
    }
    return glyphs;
}

Box Element::BBox() const {
    Bounds bounds;
    switch (type) {
        case ZDL_ElementType_Path: {
            // Checked first, so the indexing below stays within points and CoordinatesOf cannot
            // return -1.
            CheckPath();
            for (size_t s = 0, p = 0; s < segments.size(); ++s) {
                if (segments[s] == ZDL_PathSegment_Rect) {
                    const double x = points[p], y = points[p + 1], w = points[p + 2], h = points[p + 3];
                    bounds.AddBox(gs.ctm, {x, y, x + w, y + h});
                } else {
                    // A cubic adds its control points as well as its end. The curve lies within
                    // their hull, so the box holds it but may be larger.
                    for (int i = 0; i < CoordinatesOf(segments[s]); i += 2)
                        bounds.Add(gs.ctm, points[p + i], points[p + i + 1]);
                }
                p += size_t(CoordinatesOf(segments[s]));
            }
            break;
        }
        case ZDL_ElementType_Text: {
            if (!font) throw Error("The text element has no font, so it has no box");
            const Box glyphs = font->GlyphBox();
            const double size = gs.font_size;
            // The stored advance leaves the adjustment out, so it is worked out here again, as in
            // Glyphs.
            const double shift = -adjustment / 1000 * size * (font->Vertical() ? 1 : gs.horizontal_scale / 100);
            Box box;
            if (font->Vertical()) {
                // The glyph box is moved left by half the font size, to centre it on the vertical
                // line of writing. Advances downwards are negative, hence the Normalized below.
                box = {glyphs.x1 * size - size / 2, shift + advance, glyphs.x2 * size - size / 2, shift};
            } else {
                box = {shift, glyphs.y1 * size + gs.rise, shift + advance, glyphs.y2 * size + gs.rise};
            }
            bounds.AddBox(text_matrix.Then(gs.ctm), box.Normalized());
            break;
        }
        case ZDL_ElementType_Image:
        case ZDL_ElementType_InlineImage:
            // An image fills the unit square, and its CTM gives it size and place.
            bounds.AddBox(gs.ctm, {0, 0, 1, 1});
            break;
        case ZDL_ElementType_Form:
            bounds.AddBox(gs.ctm, FormBox(*this));
            break;
        default:
            throw Error("An element of this type has no box");
    }
    // A path without segments gets here with no point added.
    if (!bounds.Any()) throw Error("The element is empty, so it has no box");
    return bounds.ToBox();
}

std::shared_ptr<Document> DocumentOf(const Element& element) {
    // The returned shared_ptr keeps the document alive for as long as the caller holds it.
    auto document = element.document.lock();
    if (!document) throw Error("The element's document has been destroyed");
    return document;
}

void RequireUsable(const Element& element, const Document& owner, const std::string& what) {
    if (const auto own = element.document.lock()) {
        if (own.get() != &owner) throw Error("The " + what + " belongs to another document than the element");
    } else if (owner.IsDetached()) {
        throw Error("The " + what + " belongs to no document: put it into one first");
    }
}

engine::InlineImage InlineImageOf(const Element& element) {
    engine::InlineImage image{element.inline_dict, element.inline_data, std::nullopt};
    // For an inline image, xobject is the colour space, when it has one as an object, and not an
    // image.
    if (element.xobject) image.color_space = Resolve(element.xobject)->Address();
    return image;
}

namespace {

void RequireImage(const Element& element) {
    if (element.type != ZDL_ElementType_Image && element.type != ZDL_ElementType_InlineImage)
        throw Error("The element is not an image");
}

}  // namespace

std::string ImageSamplesOf(const Element& element) {
    RequireImage(element);
    // Held to the end of the function, so the document cannot go away while its file is being
    // read.
    const auto document = DocumentOf(element);
    if (element.type == ZDL_ElementType_InlineImage)
        return engine::DecodeInlineData(document->File(), InlineImageOf(element));
    std::string bytes;
    Resolve(element.xobject)->Visit([&](engine::ObjCursor& c) { bytes = c.StreamData(true, true); });
    return bytes;
}

engine::ImagePixels ImagePixelsOf(const Element& element) {
    RequireImage(element);
    const auto document = DocumentOf(element);
    if (element.type == ZDL_ElementType_InlineImage)
        return engine::DecodeInlineImage(document->File(), InlineImageOf(element), false);
    return engine::DecodeImage(document->File(), Resolve(element.xobject)->Number(), false);
}

}  // namespace corvan::content
