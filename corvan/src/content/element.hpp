// One element of content: a path, a text run, an image, a form, a shading, marked content and the like, with the
// graphics state it is drawn in.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "content/graphics_state.hpp"
#include "engine/content_lexer.hpp"
#include "engine/font_metrics.hpp"
#include "engine/image_pixels.hpp"
#include "objects/obj.hpp"
#include "open_document/document.hpp"
#include "runtime/handles.hpp"

namespace corvan::content {

using engine::Operand;

class Element : public std::enable_shared_from_this<Element> {
public:
    explicit Element(ZDL_ElementType type) : type(type) {}

    /// Registers the element, owned by `owner` (a document or a builder), and gives its handle.
    ZDL_Element Publish(uint64_t owner);
    ZDL_Element Handle() const { return m_handle; }
    /// The handle of the element's graphics state, made on first request.
    ZDL_GState GStateHandle();
    /// A new object holding `operand`, in a document of the element's own that no caller sees and that ends with
    /// the element: for values that belong to no document yet.
    ZDL_Obj OwnObject(const engine::Operand& operand);

    /// The box of the element in page space; an element that has none is an error.
    Box BBox() const;
    /// Throws unless the segment codes and the coordinates of a path agree.
    void CheckPath() const;
    /// Measures a text run again: its advance along the baseline, in text space.
    void Measure();
    /// The characters of a text run, with the origins of their glyphs in the run's text space.
    struct Glyph {
        uint32_t code;
        double x, y;
        size_t offset, length;  // of its bytes in the string
    };
    std::vector<Glyph> Glyphs() const;

    ZDL_ElementType type;
    GraphicsState gs;
    std::weak_ptr<Document> document;

    // Paths. Winding is the nonzero rule.
    std::vector<uint8_t> segments;
    std::vector<double> points;
    bool fill = false, stroke = false, clip = false;
    bool winding_fill = true, clip_winding = true;

    // Text runs and new lines.
    std::string text;
    Matrix text_matrix;
    bool has_text_matrix = false;
    double adjustment = 0;
    double advance = 0;  // along the writing direction, in text space
    double line_dx = 0, line_dy = 0;
    bool line_by_leading = false;  // a T* of its own, which moves by the leading in force where it is written
    std::shared_ptr<engine::FontMetrics> font;

    // Images, forms, shadings: the XObject or shading; inline images their dictionary and data.
    ZDL_Obj xobject = nullptr;
    /// The resources that a form without its own takes from where it is drawn.
    std::shared_ptr<ObjNode> inherited_resources;
    std::string resource_name;  // the name the content used, kept for shadings and inline image spaces
    Operand inline_dict;
    std::string inline_data;

    // Marked content.
    std::string tag;
    ZDL_Obj properties = nullptr;  // a named or materialized property dictionary
    ZDL_Obj tag_object = nullptr;  // the tag as a name object, made on first request
    /// Outside optional content that the reader's layer context hides.
    bool oc_visible = true;
    /// The MCID of the innermost marked content around the element in a page's content, and the page's
    /// /StructParents: where the structure tree's parent tree names its structure element. -1 for none.
    int mcid = -1;
    int struct_parents = -1;
    Operand inline_properties;
    bool has_inline_properties = false;

    /// The clip that this element starts: a clipping path, or the text end of clipping text.
    std::shared_ptr<const ClipNode> starts_clip;

    std::mutex mutex;

private:
    ZDL_Element m_handle = nullptr;
    ZDL_GState m_gstate = nullptr;
};

/// The document of an element's objects; an element made without one is an error here.
std::shared_ptr<Document> DocumentOf(const Element& element);
/// Throws unless `element` may refer to an object of `owner`, `what` naming the object: an element read from a
/// document takes objects of that document; one made by a builder belongs to none until it is written, so it takes
/// those of any document (the writer copies what comes from another one), but none of a free-standing object.
void RequireUsable(const Element& element, const Document& owner, const std::string& what);

/// An inline image element as the engine decodes it; it refers to the element, which must outlive it.
engine::InlineImage InlineImageOf(const Element& element);
/// The samples of an image element, inline or not, with the image's filters undone.
std::string ImageSamplesOf(const Element& element);
/// The pixels of an image element, inline or not.
engine::ImagePixels ImagePixelsOf(const Element& element);

}  // namespace corvan::content

template <>
struct corvan::HandleObject<ZDL_Element> {
    using type = content::Element;
};
/// A graphics state is named by a handle of its own, behind which stands its element.
template <>
struct corvan::HandleObject<ZDL_GState> {
    using type = content::Element;
};
