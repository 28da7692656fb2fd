// Plain rectangles and matrices in doubles, as the flat interface carries them.
#pragma once

#include <algorithm>
#include <cmath>

#include "corvan/core.h"
#include "runtime/errors.hpp"

namespace corvan {

struct Box {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double Width() const { return x2 - x1; }
    double Height() const { return y2 - y1; }
    bool Empty() const { return !(x2 > x1 && y2 > y1); }
    Box Normalized() const { return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)}; }
    bool Contains(double x, double y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
    bool Finite() const { return std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2); }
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
    double Determinant() const { return a * d - b * c; }
    /// The matrix that undoes this one; a singular matrix has none.
    Matrix Inverse() const {
        const double det = Determinant();
        if (det == 0 || !std::isfinite(1 / det)) throw Error("The matrix cannot be inverted: its determinant is 0");
        return {d / det, -b / det, -c / det, a / det, (c * v - d * h) / det, (b * h - a * v) / det};
    }
    bool Finite() const {
        return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(h) &&
               std::isfinite(v);
    }
    static Matrix Translation(double h, double v) { return {1, 0, 0, 1, h, v}; }
    static Matrix Scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    /// Turns counter-clockwise by `radians`.
    static Matrix Rotation(double radians) {
        const double cos = std::cos(radians), sin = std::sin(radians);
        return {cos, sin, -sin, cos, 0, 0};
    }
    static Matrix From(const ZDL_Matrix2D& m) { return {m.m_a, m.m_b, m.m_c, m.m_d, m.m_h, m.m_v}; }
    // Adding 0 turns a negative zero into zero, which reads better in replies.
    ZDL_Matrix2D ToRecord() const { return {a + 0.0, b + 0.0, c + 0.0, d + 0.0, h + 0.0, v + 0.0}; }
};

}  // namespace corvan
