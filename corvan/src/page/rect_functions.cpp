// The flat interface of rectangles.
#include "corvan/page.h"

#include <string>

#include "objects/number_array.hpp"
#include "runtime/geometry.hpp"

using corvan::Box;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;

namespace {

Box Read(const ZDL_Rect* rect, const char* name) {
    if (rect == nullptr) throw corvan::Error(std::string("The rectangle \"") + name + "\" is null");
    // The corners keep their stored order, so callers that need x1 <= x2 normalise the box
    // themselves.
    const Box box{rect->x1, rect->y1, rect->x2, rect->y2};
    if (!box.Finite()) throw corvan::Error(std::string("The rectangle \"") + name + "\" is not finite");
    return box;
}

double Finite(double number, const char* name) {
    if (!std::isfinite(number)) throw corvan::Error(std::string("The number \"") + name + "\" is not finite");
    return number;
}

/// Replaces the corners of `rect` by what `change` makes of them, once everything has been checked.
template <class Change>
ZDL_Exception Update(ZDL_Rect* rect, Change&& change) {
    return Guard([&] {
        // Both the read and the change may throw, and they come before the first write, so a
        // failed update leaves the rectangle as it was. The attached object in mp_rect is not
        // touched.
        const Box after = change(Read(rect, "rect"));
        // Finite input can still overflow: an edge at 1e308 inflated by 1e308 becomes infinite.
        if (!after.Finite()) throw corvan::Error("The result would not be finite");
        rect->x1 = after.x1;
        rect->y1 = after.y1;
        rect->x2 = after.x2;
        rect->y2 = after.y2;
    });
}

/// Moves the edges of a normalised box outwards by dx and dy; inwards they stop at the centre.
Box Inflated(const Box& box, double dx, double dy) {
    const Box normal = box.Normalized();
    // With edges 0 and 10 and dx = -7 the centre is 5: the left edge is min(7, 5) = 5 and the
    // right one max(3, 5) = 5. The box shrinks to zero width and its edges never cross.
    const double cx = (normal.x1 + normal.x2) / 2, cy = (normal.y1 + normal.y2) / 2;
    return {std::min(normal.x1 - dx, cx), std::min(normal.y1 - dy, cy), std::max(normal.x2 + dx, cx),
            std::max(normal.y2 + dy, cy)};
}

}  // namespace

ZDL_Exception ZDL_RectInit(double x1, double y1, double x2, double y2, ZDL_Rect* rect) {
    return Guard([&] {
        auto& out = Out(rect, "rect");
        // The null last member means that no object is attached, so ZDL_RectUpdate needs one
        // passed to it.
        out = {Finite(x1, "x1"), Finite(y1, "y1"), Finite(x2, "x2"), Finite(y2, "y2"), nullptr};
    });
}

ZDL_Exception ZDL_RectAttach(ZDL_Rect* rect, ZDL_Obj obj) {
    return Guard([&] {
        if (rect == nullptr) throw corvan::Error("The rectangle \"rect\" is null");
        // The numbers are read before the assignment, so a failure keeps the old corners and the
        // old attachment.
        const auto numbers = corvan::ReadNumbers(*Resolve(obj), 4);
        *rect = {numbers[0], numbers[1], numbers[2], numbers[3], obj};
    });
}

ZDL_Exception ZDL_RectUpdate(ZDL_Rect* rect, ZDL_Obj obj, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const Box box = Read(rect, "rect");
        // An object passed in wins over the attached one.
        const ZDL_Obj target = obj ? obj : rect->mp_rect;
        if (target) {
            corvan::WriteNumbers(*Resolve(target), {box.x1, box.y1, box.x2, box.y2});
            // Attached only after the write has succeeded; later updates without an object then go
            // to this one.
            rect->mp_rect = target;
        }
        // Having no object to write to is no error: the call succeeds and the result is false.
        out = target != nullptr;
    });
}

ZDL_Exception ZDL_RectGet(const ZDL_Rect* rect, double* x1, double* y1, double* x2, double* y2) {
    return Guard([&] {
        auto& out_x1 = Out(x1, "x1");
        auto& out_y1 = Out(y1, "y1");
        auto& out_x2 = Out(x2, "x2");
        auto& out_y2 = Out(y2, "y2");
        const Box box = Read(rect, "rect");
        out_x1 = box.x1;
        out_y1 = box.y1;
        out_x2 = box.x2;
        out_y2 = box.y2;
    });
}

ZDL_Exception ZDL_RectSet(ZDL_Rect* rect, double x1, double y1, double x2, double y2) {
    // The old corners are ignored here, but Update still reads them and refuses a rectangle that
    // is not finite.
    return Update(rect, [&](const Box&) {
        return Box{Finite(x1, "x1"), Finite(y1, "y1"), Finite(x2, "x2"), Finite(y2, "y2")};
    });
}

ZDL_Exception ZDL_RectWidth(const ZDL_Rect* rect, double* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Normalised first, so corners 10 and 4 give a width of 6, not -6.
        out = Read(rect, "rect").Normalized().Width();
    });
}

ZDL_Exception ZDL_RectHeight(const ZDL_Rect* rect, double* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = Read(rect, "rect").Normalized().Height();
    });
}

ZDL_Exception ZDL_RectContains(const ZDL_Rect* rect, double x, double y, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = Read(rect, "rect").Normalized().Contains(Finite(x, "x"), Finite(y, "y"));
    });
}

ZDL_Exception ZDL_RectIntersectRect(ZDL_Rect* rect, const ZDL_Rect* rect1, const ZDL_Rect* rect2, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Called for its checks alone: the target must not be null and must hold finite corners,
        // although they are about to be replaced.
        Read(rect, "rect");
        // The intersection is complete before the target is written, so `rect` may be the same
        // rectangle as `rect1` or `rect2`.
        const Box common = Read(rect1, "rect1").Normalized().Intersect(Read(rect2, "rect2").Normalized());
        const Box written = common.Empty() ? Box{} : common;
        rect->x1 = written.x1;
        rect->y1 = written.y1;
        rect->x2 = written.x2;
        rect->y2 = written.y2;
        out = !common.Empty();
    });
}

ZDL_Exception ZDL_RectNormalize(ZDL_Rect* rect) {
    return Update(rect, [](const Box& box) { return box.Normalized(); });
}

ZDL_Exception ZDL_RectInflate1(ZDL_Rect* rect, double amount) {
    return Update(rect, [&](const Box& box) {
        // Checked inside the change, where a throw still comes before any write.
        const double by = Finite(amount, "amount");
        return Inflated(box, by, by);
    });
}

ZDL_Exception ZDL_RectInflate2(ZDL_Rect* rect, double x, double y) {
    return Update(rect, [&](const Box& box) { return Inflated(box, Finite(x, "x"), Finite(y, "y")); });
}
