// The flat interface of pages.
#include "corvan/page.h"
#include "objects/obj.hpp"
#include "page/page.hpp"

using corvan::Guard;
using corvan::Out;
using corvan::Resolve;

namespace {

ZDL_Rect ToRecord(const corvan::Box& box) {
    return {box.x1, box.y1, box.x2, box.y2, nullptr};
}

int QuarterTurns(ZDL_PageRotate angle) {
    if (angle < ZDL_PageRotate_0 || angle > ZDL_PageRotate_270) {
        throw corvan::Error("Unknown page rotation " + std::to_string(angle));
    }
    return angle;
}

corvan::Box BoxOf(const corvan::engine::PageGeometry& geometry, ZDL_PageBox type) {
    switch (type) {
        case ZDL_PageBox_Media:
            return geometry.media;
        case ZDL_PageBox_Crop:
            return geometry.crop;
        default:
            throw corvan::Error("Unknown page box " + std::to_string(type));
    }
}

}  // namespace

ZDL_Exception ZDL_PageIsValid(ZDL_Page page, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = page != nullptr && Resolve(page)->InTree();
    });
}

ZDL_Exception ZDL_PageGetCropBox(ZDL_Page page, ZDL_Rect* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = ToRecord(Resolve(page)->Geometry().crop);
    });
}

ZDL_Exception ZDL_PageGetMediaBox(ZDL_Page page, ZDL_Rect* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = ToRecord(Resolve(page)->Geometry().media);
    });
}

ZDL_Exception ZDL_PageGetRotation(ZDL_Page page, ZDL_PageRotate* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = ZDL_PageRotate(Resolve(page)->Geometry().rotation);
    });
}

ZDL_Exception ZDL_PageGetDefaultMatrix(ZDL_Page page, bool flip_y, ZDL_PageBox box_type, ZDL_PageRotate angle,
                                       ZDL_Matrix2D* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto geometry = Resolve(page)->Geometry();
        out = corvan::ViewMatrix(BoxOf(geometry, box_type), geometry.rotation + QuarterTurns(angle), flip_y).ToRecord();
    });
}

ZDL_Exception ZDL_PageGetPageInfo(ZDL_Page page, bool flip_y, bool apply_rotation, ZDL_PageRotate extra_rotation,
                                  double* width, double* height, ZDL_Matrix2D* matrix, ZDL_PageRotate* rotation) {
    return Guard([&] {
        auto& out_width = Out(width, "width");
        auto& out_height = Out(height, "height");
        auto& out_matrix = Out(matrix, "matrix");
        auto& out_rotation = Out(rotation, "rotation");
        const auto geometry = Resolve(page)->Geometry();
        const int turns = ((apply_rotation ? geometry.rotation : 0) + QuarterTurns(extra_rotation)) % 4;
        const bool sideways = turns % 2 == 1;
        out_width = sideways ? geometry.crop.Height() : geometry.crop.Width();
        out_height = sideways ? geometry.crop.Width() : geometry.crop.Height();
        out_matrix = corvan::ViewMatrix(geometry.crop, turns, flip_y).ToRecord();
        out_rotation = ZDL_PageRotate(turns);
    });
}

ZDL_Exception ZDL_PageGetSDFObj(ZDL_Page page, ZDL_Obj* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto resolved = Resolve(page);
        out = corvan::ObjNode::HandleOf(*resolved->Doc(), resolved->ObjectNumber());
    });
}
