// Plain rectangles and matrices in doubles, as the flat interface carries them.
#pragma once

#include <algorithm>
#include <cmath>

#include "corvan/core.h"

namespace corvan {

struct Box {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double Width() const { return x2 - x1; }
    double Height() const { return y2 - y1; }
    bool Empty() const { return !(x2 > x1 && y2 > y1); }
    Box Normalized() const { return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)}; }
    Box Intersect(const Box& o) const {
        return {std::max(x1, o.x1), std::max(y1, o.y1), std::min(x2, o.x2), std::min(y2, o.y2)};
    }
};

/// Maps (x, y) to (a x + c y + h, b x + d y + v).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, h = 0, v = 0;

    /// This matrix first, then `then`.
    Matrix Then(const Matrix& m) const {
        return {a * m.a + b * m.c, a * m.b + b * m.d,       c * m.a + d * m.c,
                c * m.b + d * m.d, h * m.a + v * m.c + m.h, h * m.b + v * m.d + m.v};
    }
    void Apply(double& x, double& y) const {
        const double nx = a * x + c * y + h;
        y = b * x + d * y + v;
        x = nx;
    }
    static Matrix From(const ZDL_Matrix2D& m) { return {m.m_a, m.m_b, m.m_c, m.m_d, m.m_h, m.m_v}; }
    // Adding 0 turns a negative zero into zero, which reads better in replies.
    ZDL_Matrix2D ToRecord() const { return {a + 0.0, b + 0.0, c + 0.0, d + 0.0, h + 0.0, v + 0.0}; }
};

}  // namespace corvan
