// Image elements made by the element builder: where content meets the images family.
#include <cmath>

#include "content/element_builder.hpp"
#include "corvan/content.h"
#include "images/image.hpp"
#include "objects/obj.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Matrix;
using corvan::Out;

namespace {

/// An image element of `img`, placed by `placement` (from the unit square) before the builder's CTM.
template <class Place>
ZDL_Exception CreateImage(ZDL_ElementBuilder b, ZDL_Image img, ZDL_Element* result, Place&& place) {
    // The placement is computed and checked before the builder is locked and before Make registers
    // an element, so a placement that is not finite leaves no element behind.
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto builder = corvan::Resolve(b);
        const auto image = corvan::Resolve(img);
        const auto document = image->Doc();
        const Matrix placement = place(image->Info());
        if (!placement.Finite()) throw Error("The image's placement must be finite");
        std::lock_guard lock(builder->mutex);
        auto element = builder->Make(ZDL_ElementType_Image, corvan::HandleValue(b));
        element->xobject = corvan::ObjNode::HandleOf(*document, image->Number());
        // The element holds the document only weakly, so it does not keep it alive.
        element->document = document;
        // The placement goes first and the CTM second. With a 200 by 100 placement and a CTM that
        // doubles, the unit corner (1, 1) goes to (200, 100) and then to (400, 200). Only the
        // element's own copy of the state changes, so the builder's CTM stays as it was for the
        // next element.
        element->gs.ctm = placement.Then(element->gs.ctm);
        out = element->Handle();
    });
}

}  // namespace

ZDL_Exception ZDL_ElementBuilderCreateImage(ZDL_ElementBuilder b, ZDL_Image img, ZDL_Element* result) {
    return CreateImage(b, img, result,
                       [](const corvan::engine::ImageInfo& info) { return Matrix::Scaling(info.width, info.height); });
}

// A null matrix is accepted and replaced by a default Matrix. The pixel size plays no part here:
// the matrix itself has to enlarge the unit square.
ZDL_Exception ZDL_ElementBuilderCreateImageFromMatrix(ZDL_ElementBuilder b, ZDL_Image img, const ZDL_Matrix2D* mtx,
                                                      ZDL_Element* result) {
    return CreateImage(b, img, result,
                       [&](const corvan::engine::ImageInfo&) { return mtx ? Matrix::From(*mtx) : Matrix(); });
}

// With scales 200 and 100 at (50, 60), the unit corner (1, 1) lands on (250, 160). Negative scales
// are accepted and mirror the image.
ZDL_Exception ZDL_ElementBuilderCreateImageScaled(ZDL_ElementBuilder b, ZDL_Image img, double x, double y,
                                                  double hscale, double vscale, ZDL_Element* result) {
    return CreateImage(b, img, result,
                       [&](const corvan::engine::ImageInfo&) { return Matrix{hscale, 0, 0, vscale, x, y}; });
}
