#include "annotations/flatten.hpp"

#include <cmath>

#include "annotations/appearance.hpp"
#include "annotations/page_list.hpp"
#include "content/element_writer.hpp"
#include "content/object_reading.hpp"

namespace corvan::annotations {

namespace {

/// The matrix that ISO 32000 (12.5.5) puts before the form: its BBox, turned by its Matrix, onto /Rect.
std::optional<Matrix> Placement(Document& document, const ObjNode& form, const Box& rect) {
    const auto numbers = content::NumbersAt(document, content::Below(form, {{"BBox"}}));
    if (numbers.size() != 4) return std::nullopt;
    const Box bbox = Box{numbers[0], numbers[1], numbers[2], numbers[3]}.Normalized();
    const Matrix matrix = content::MatrixAt(document, content::Below(form, {{"Matrix"}}));
    double xs[4] = {bbox.x1, bbox.x2, bbox.x2, bbox.x1}, ys[4] = {bbox.y1, bbox.y1, bbox.y2, bbox.y2};
    Box turned{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (int i = 0; i < 4; ++i) {
        matrix.Apply(xs[i], ys[i]);
        turned = {std::min(turned.x1, xs[i]), std::min(turned.y1, ys[i]), std::max(turned.x2, xs[i]),
                  std::max(turned.y2, ys[i])};
    }
    if (turned.Empty() || rect.Empty()) return std::nullopt;
    const double sx = rect.Width() / turned.Width(), sy = rect.Height() / turned.Height();
    return Matrix{sx, 0, 0, sy, rect.x1 - turned.x1 * sx, rect.y1 - turned.y1 * sy};
}

bool Shown(const Annot& annot) {
    const uint32_t flags = annot.Flags();
    if (flags & (1u << ZDL_AnnotFlag_Hidden)) return false;
    if ((flags & (1u << ZDL_AnnotFlag_Invisible)) && annot.Type() == ZDL_AnnotType_Unknown) return false;
    return annot.Type() != ZDL_AnnotType_Popup;
}

}  // namespace

void Flatten(const Annot& annot, const Page& page) {
    auto document = page.Doc();
    if (annot.Doc() != document) throw Error("The annotation belongs to another document");
    const ZDL_Obj form = Shown(annot) ? NormalAppearance(annot) : nullptr;
    if (form) {
        const auto placement = Placement(*document, *Resolve(form), annot.Rect());
        if (placement) {
            content::ElementWriter writer;
            writer.BeginOnPage(page, ZDL_WriterPlacement_Overlay, false, true, nullptr);
            // Content of the annotation's optional content stays in it, so that a hidden layer hides it still.
            const ZDL_Obj layer = annot.Child("OC");
            if (layer) {
                content::Element begin(ZDL_ElementType_MarkedContentBegin);
                begin.document = document;
                begin.tag = "OC";
                begin.properties = layer;
                writer.Write(begin, false);
            }
            content::Element element(ZDL_ElementType_Form);
            element.document = document;
            element.xobject = form;
            element.gs.ctm = *placement;
            writer.Write(element, true);
            if (layer) {
                content::Element end(ZDL_ElementType_MarkedContentEnd);
                writer.Write(end, false);
            }
            writer.End();
        }
    }
    if (const ZDL_Obj popup = annot.Child("Popup"); popup && Resolve(popup)->Number() > 0) {
        RemoveFromPage(page, *Resolve(Annot::HandleOf(popup)));
    }
    RemoveFromPage(page, annot);
}

}  // namespace corvan::annotations
