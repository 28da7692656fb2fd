// The flat interface of element builders.
#include "content/element_builder.hpp"
#include "content/object_reading.hpp"
#include "engine/object_import.hpp"
#include "page/page.hpp"
#include "runtime/strings.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::content::Element;
using corvan::content::ElementBuilder;

namespace {

// Resolves the builder and holds its mutex while `body` runs, so calls on one builder from several
// threads take turns. Guard surrounds it all, so errors thrown by Resolve or by the body end there
// and become the returned ZDL_Exception.
template <class Body>
ZDL_Exception WithBuilder(ZDL_ElementBuilder b, Body&& body) {
    return Guard([&] {
        const auto builder = Resolve(b);
        std::lock_guard lock(builder->mutex);
        body(*builder);
    });
}

/// Runs `make` on the builder and gives the handle of the element it makes, owned by the builder.
template <class Make>
ZDL_Exception Create(ZDL_ElementBuilder b, ZDL_Element* result, Make&& make) {
    // `result` is checked before `make` runs, so a bad pointer is reported before the builder is
    // touched; otherwise PathEnd, for one, could finish a path whose element nobody receives.
    // `make` also gets the builder's handle value, which it passes on as the owner of the new
    // element.
    return WithBuilder(b, [&](ElementBuilder& builder) {
        auto& out = Out(result, "result");
        out = make(builder, corvan::HandleValue(b))->Handle();
    });
}

// For elements that need nothing beyond their type, such as the begin and end marks.
ZDL_Exception Plain(ZDL_ElementBuilder b, ZDL_ElementType type, ZDL_Element* result) {
    return Create(b, result, [&](ElementBuilder& builder, uint64_t owner) { return builder.Make(type, owner); });
}

// Makes a form element from an object that must be a stream with a /Subtype of Form. Both checks
// come before Make, so a refused object leaves no half-filled element with the builder.
std::shared_ptr<Element> FormElement(ElementBuilder& builder, ZDL_Obj form, uint64_t owner) {
    auto node = Resolve(form);
    auto document = node->Doc();
    // The kind is tested first, so /Subtype is looked up only when the object is a stream.
    if (corvan::content::KindAt(*document, node->Address()) != corvan::engine::ObjKind::Stream ||
        corvan::content::NameAt(*document, corvan::content::Below(*node, {{"Subtype"}})) != "Form")
        throw Error("The object is not a form XObject");
    auto element = builder.Make(ZDL_ElementType_Form, owner);
    // The element keeps the caller's handle, and with it the document that the form lives in.
    element->xobject = form;
    element->document = document;
    return element;
}

// Shared by the begin mark and the point, whose properties are an object in a document.
// `property_dict` may be null: the element then has a tag but no properties and no document. The
// tag and the dictionary are both checked before Make, so a failed call adds no element.
ZDL_Exception Marked(ZDL_ElementBuilder b, ZDL_ElementType type, const char* tag, ZDL_Obj property_dict,
                     ZDL_Element* result) {
    return Create(b, result, [&](ElementBuilder& builder, uint64_t owner) {
        const std::string name = corvan::CStringOf(tag, "tag");
        if (name.empty()) throw Error("The tag is empty");
        std::shared_ptr<corvan::Document> document;
        if (property_dict) {
            auto node = Resolve(property_dict);
            document = node->Doc();
            // The object itself must be a dictionary; a stream is refused although it has one.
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
    // Unlike Marked, this takes no object from a document, so the element's document is left unset
    // and its properties are backed by an operand inside the element.
    return Create(b, result, [&](ElementBuilder& builder, uint64_t owner) {
        const std::string name = corvan::CStringOf(tag, "tag");
        if (name.empty()) throw Error("The tag is empty");
        auto element = builder.Make(type, owner);
        element->tag = name;
        element->has_inline_properties = true;
        // Set before OwnObject is given the operand, so that the handle it returns stands for a
        // dictionary.
        element->inline_properties.kind = corvan::engine::Operand::Kind::Dict;
        element->properties = element->OwnObject(element->inline_properties);
        return element;
    });
}

}  // namespace

// Register gets no owner here, unlike for a shading or a pattern, as a builder is not tied to a
// document.
ZDL_Exception ZDL_ElementBuilderCreate(ZDL_ElementBuilder* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = corvan::Register<ZDL_ElementBuilder>(std::make_shared<ElementBuilder>());
    });
}

ZDL_Exception ZDL_ElementBuilderDestroy(ZDL_ElementBuilder auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}

// A null `gs` is allowed and resets the builder without a graphics state to start from.
ZDL_Exception ZDL_ElementBuilderReset(ZDL_ElementBuilder b, ZDL_GState gs) {
    return WithBuilder(b, [&](ElementBuilder& builder) {
        if (!gs) return builder.Reset(nullptr);
        // A graphics state handle resolves to the object that holds the state and its mutex. That
        // mutex stays locked through Reset, which reads the state through a pointer. The order is
        // builder first, then this one; code that takes both in the other order could deadlock.
        const auto element = Resolve(gs);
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
// Starts a new line at a given offset. NaN and infinity are refused before Make, as they cannot be
// written as PDF numbers.
ZDL_Exception ZDL_ElementBuilderCreateTextNewLineWithOffset(ZDL_ElementBuilder b, double dx, double dy,
                                                            ZDL_Element* result) {
    return Create(b, result, [&](ElementBuilder& builder, uint64_t owner) {
        if (!std::isfinite(dx) || !std::isfinite(dy)) throw Error("The offset must be finite");
        auto element = builder.Make(ZDL_ElementType_TextNewLine, owner);
        element->line_dx = dx;
        element->line_dy = dy;
        return element;
    });
}
// Gives the same element type as the variant with an offset; line_by_leading is what tells the two
// apart, and no offset is set.
ZDL_Exception ZDL_ElementBuilderCreateTextNewLine(ZDL_ElementBuilder b, ZDL_Element* result) {
    return Create(b, result, [&](ElementBuilder& builder, uint64_t owner) {
        auto element = builder.Make(ZDL_ElementType_TextNewLine, owner);
        element->line_by_leading = true;
        return element;
    });
}

ZDL_Exception ZDL_ElementBuilderCreateFormFromStream(ZDL_ElementBuilder b, ZDL_Obj form, ZDL_Element* result) {
    return Create(b, result,
                  [&](ElementBuilder& builder, uint64_t owner) { return FormElement(builder, form, owner); });
}
// The page's own document is passed as the one to hold the form, so the form stays beside its
// page.
ZDL_Exception ZDL_ElementBuilderCreateFormFromPage(ZDL_ElementBuilder b, ZDL_Page page, ZDL_Element* result) {
    return Create(b, result, [&](ElementBuilder& builder, uint64_t owner) {
        const auto p = Resolve(page);
        return FormElement(builder, corvan::content::PageForm(*p, *p->Doc()), owner);
    });
}
// Here the caller picks the document, which may differ from the page's. FormElement then takes the
// element's document from the form handle and not from `doc`.
ZDL_Exception ZDL_ElementBuilderCreateFormFromDoc(ZDL_ElementBuilder b, ZDL_Page page, ZDL_PDFDoc doc,
                                                  ZDL_Element* result) {
    return Create(b, result, [&](ElementBuilder& builder, uint64_t owner) {
        return FormElement(builder, corvan::content::PageForm(*Resolve(page), *Resolve(doc)), owner);
    });
}

// Builds a path from two arrays in one go: the segment types and the coordinates they use up. Both
// are handed to the builder as ranges, so the caller's counts must be right.
ZDL_Exception ZDL_ElementBuilderCreatePath(ZDL_ElementBuilder b, ZDL_DoubleList points_list, ZDL_Bytes buf_seg_types,
                                           ZDL_Element* result) {
    return Create(b, result, [&](ElementBuilder& builder, uint64_t owner) {
        // A null array is fine as long as its count is 0, which gives an empty range; with a count
        // above 0 it would be read through, so it is refused.
        if ((points_list.count && !points_list.items) || (buf_seg_types.count && !buf_seg_types.items))
            throw Error("The path data is null");
        return builder.Path({buf_seg_types.items, buf_seg_types.items + buf_seg_types.count},
                            {points_list.items, points_list.items + points_list.count}, owner);
    });
}
// One Rect segment with four numbers, which are an origin and a size and not two corners: 10, 20,
// 100, 50 reaches to 110, 70.
ZDL_Exception ZDL_ElementBuilderCreateRect(ZDL_ElementBuilder b, double x, double y, double width, double height,
                                           ZDL_Element* result) {
    return Create(b, result, [&](ElementBuilder& builder, uint64_t owner) {
        return builder.Path({ZDL_PathSegment_Rect}, {x, y, width, height}, owner);
    });
}
// Goes through the builder's path calls, where ZDL_ElementBuilderCreateRect hands over finished
// data. The three steps run under one lock, so no other thread's call can come between them.
ZDL_Exception ZDL_ElementBuilderCreateEllipse(ZDL_ElementBuilder b, double x, double y, double width, double height,
                                              ZDL_Element* result) {
    return Create(b, result, [&](ElementBuilder& builder, uint64_t owner) {
        builder.PathBegin();
        builder.Ellipse(x, y, width, height);
        return builder.PathEnd(owner);
    });
}
// Opens a path that the calls below add to and ZDL_ElementBuilderPathEnd turns into an element.
// The lock is released after each call, so two threads that build paths on the same builder would
// mix their segments; give each thread its own builder.
ZDL_Exception ZDL_ElementBuilderPathBegin(ZDL_ElementBuilder b) {
    return WithBuilder(b, [&](ElementBuilder& builder) { builder.PathBegin(); });
}
// The only step of a path built piece by piece that yields an element, owned by the builder.
ZDL_Exception ZDL_ElementBuilderPathEnd(ZDL_ElementBuilder b, ZDL_Element* result) {
    return Create(b, result, [&](ElementBuilder& builder, uint64_t owner) { return builder.PathEnd(owner); });
}
// Adds to the path being built and returns no element, unlike ZDL_ElementBuilderCreateRect.
ZDL_Exception ZDL_ElementBuilderRect(ZDL_ElementBuilder b, double x, double y, double width, double height) {
    return WithBuilder(b, [&](ElementBuilder& builder) { builder.Rect(x, y, width, height); });
}
ZDL_Exception ZDL_ElementBuilderEllipse(ZDL_ElementBuilder b, double x, double y, double width, double height) {
    return WithBuilder(b, [&](ElementBuilder& builder) { builder.Ellipse(x, y, width, height); });
}
ZDL_Exception ZDL_ElementBuilderMoveTo(ZDL_ElementBuilder b, double x, double y) {
    return WithBuilder(b, [&](ElementBuilder& builder) { builder.MoveTo(x, y); });
}
ZDL_Exception ZDL_ElementBuilderLineTo(ZDL_ElementBuilder b, double x, double y) {
    return WithBuilder(b, [&](ElementBuilder& builder) { builder.LineTo(x, y); });
}
ZDL_Exception ZDL_ElementBuilderCurveTo(ZDL_ElementBuilder b, double cx1, double cy1, double cx2, double cy2, double x2,
                                        double y2) {
    return WithBuilder(b, [&](ElementBuilder& builder) { builder.CurveTo(cx1, cy1, cx2, cy2, x2, y2); });
}
// This arc is described by a box, a start and an extent, whereas ZDL_ElementBuilderArcTo2 takes an
// end point and two flags that choose among the possible arcs.
ZDL_Exception ZDL_ElementBuilderArcTo(ZDL_ElementBuilder b, double x, double y, double width, double height,
                                      double start, double extent) {
    return WithBuilder(b, [&](ElementBuilder& builder) { builder.ArcTo(x, y, width, height, start, extent); });
}
ZDL_Exception ZDL_ElementBuilderArcTo2(ZDL_ElementBuilder b, double xr, double yr, double rx, bool isLargeArc,
                                       bool sweep, double endX, double endY) {
    return WithBuilder(b, [&](ElementBuilder& builder) { builder.ArcTo2(xr, yr, rx, isLargeArc, sweep, endX, endY); });
}
ZDL_Exception ZDL_ElementBuilderClosePath(ZDL_ElementBuilder b) {
    return WithBuilder(b, [&](ElementBuilder& builder) { builder.ClosePath(); });
}
// Opens a marked sequence, which in a content stream needs a matching end mark; `property_dict`
// may be null.
ZDL_Exception ZDL_ElementBuilderCreateMarkedContentBegin(ZDL_ElementBuilder b, const char* tag, ZDL_Obj property_dict,
                                                         ZDL_Element* result) {
    return Marked(b, ZDL_ElementType_MarkedContentBegin, tag, property_dict, result);
}
// Carries no tag, since an end mark closes the innermost open sequence.
ZDL_Exception ZDL_ElementBuilderCreateMarkedContentEnd(ZDL_ElementBuilder b, ZDL_Element* result) {
    return Plain(b, ZDL_ElementType_MarkedContentEnd, result);
}
// Takes no dictionary: the caller fills in the properties through the finished element.
ZDL_Exception ZDL_ElementBuilderCreateMarkedContentBeginInlineProperties(ZDL_ElementBuilder b, const char* tag,
                                                                         ZDL_Element* result) {
    return MarkedInline(b, ZDL_ElementType_MarkedContentBegin, tag, result);
}
ZDL_Exception ZDL_ElementBuilderCreateMarkedContentPointInlineProperties(ZDL_ElementBuilder b, const char* tag,
                                                                         ZDL_Element* result) {
    return MarkedInline(b, ZDL_ElementType_MarkedContentPoint, tag, result);
}
// A point marks a single place, so it has no end mark. Otherwise it follows the same path as the
// begin mark, with the same checks on tag and dictionary.
ZDL_Exception ZDL_ElementBuilderCreateMarkedContentPoint(ZDL_ElementBuilder b, const char* tag, ZDL_Obj property_dict,
                                                         ZDL_Element* result) {
    return Marked(b, ZDL_ElementType_MarkedContentPoint, tag, property_dict, result);
}
