/*
 * Works out the box an annotation draws in, and moves its stored coordinates when the annotation
 * is resized. Resize derives one scale-and-shift matrix from the old and new rectangles, passes it
 * to TransformPoints, scales the insets by the same factors, and finally stores the rectangle and
 * refreshes the appearance.
 */
#include "annotations/geometry.hpp"

#include "annotations/appearance.hpp"

namespace corvan::annotations {

namespace {

// Maps x, y pairs on its own copy; an odd last number stays unmapped.
std::vector<double> Mapped(std::vector<double> points, const Matrix& m) {
    for (size_t i = 0; i + 1 < points.size(); i += 2) m.Apply(points[i], points[i + 1]);
    return points;
}

}  // namespace

Box ContentBox(const Annot& annot) {
    const Box rect = annot.Rect();
    const Box insets = annot.Insets();
    Box inner{rect.x1 + insets.x1, rect.y1 + insets.y1, rect.x2 - insets.x2, rect.y2 - insets.y2};
    // Insets of 5 and 5 on a width of 10 leave nothing, so the whole rectangle is used.
    return inner.Empty() ? rect : inner;
}

void TransformPoints(const Annot& annot, const Matrix& m) {
    for (const char* key : {"L", "Vertices", "QuadPoints", "CL"}) {
        if (annot.Kind(key) == engine::ObjKind::Array) annot.PutNumbers(key, Mapped(annot.Numbers(key), m));
    }
    if (annot.Kind("InkList") == engine::ObjKind::Array) {
        auto paths = annot.NumberLists("InkList");
        for (auto& path : paths) path = Mapped(std::move(path), m);
        annot.PutNumberLists("InkList", paths);
    }
}

void Resize(const Annot& annot, const Box& box) {
    const Box old = annot.Rect();
    // A flat old rectangle gives no scale, as the division would be by zero; points and insets
    // then stay and only /Rect changes.
    if (old.Width() > 0 && old.Height() > 0) {
        const double sx = box.Width() / old.Width(), sy = box.Height() / old.Height();
        // The shift keeps the old corner on the new one: from x 10..30 to 0..40, sx is 2 and the
        // shift 0 - 10 * 2 = -20, so 30 maps to 40.
        TransformPoints(annot, Matrix{sx, 0, 0, sy, box.x1 - old.x1 * sx, box.y1 - old.y1 * sy});
        if (annot.Has("RD")) {
            const Box insets = annot.Insets();
            annot.PutNumbers("RD", {insets.x1 * sx, insets.y1 * sy, insets.x2 * sx, insets.y2 * sy});
        }
    }
    annot.SetRect(box);
    RefreshIfGenerated(annot);
}

}  // namespace corvan::annotations
