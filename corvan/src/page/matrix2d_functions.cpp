// The flat interface of matrices.
#include "corvan/page.h"

#include <string>

#include "runtime/geometry.hpp"

using corvan::Guard;
using corvan::Matrix;
using corvan::Out;

namespace {

// Reads a caller's matrix into a local copy. The null check has to come first because the record
// is dereferenced next, and `name` tells the caller which argument was refused.
Matrix Read(const ZDL_Matrix2D* record, const char* name) {
    if (record == nullptr) throw corvan::Error(std::string("The matrix \"") + name + "\" is null");
    const Matrix matrix = Matrix::From(*record);
    if (!matrix.Finite()) throw corvan::Error(std::string("The matrix \"") + name + "\" is not finite");
    return matrix;
}

// Finite operands can still overflow: scaling 1e200 by 1e200 gives infinity. Results pass through
// here before they are stored.
Matrix Checked(const Matrix& result) {
    if (!result.Finite()) throw corvan::Error("The result would not be finite");
    return result;
}

// Passes a finite number through, so that arguments can be checked inside the expression that uses
// them.
double Finite(double number, const char* name) {
    if (!std::isfinite(number)) throw corvan::Error(std::string("The number \"") + name + "\" is not finite");
    return number;
}

/// Replaces `matrix` by what `change` makes of it, once everything has been checked.
template <class Change>
ZDL_Exception Update(ZDL_Matrix2D* matrix, Change&& change) {
    return Guard([&] {
        // `change` works on this copy and the caller's record is assigned last, so an error thrown
        // on the way leaves the matrix as it was.
        const Matrix before = Read(matrix, "matrix");
        *matrix = Checked(change(before)).ToRecord();
    });
}

Matrix Coefficients(double a, double b, double c, double d, double h, double v) {
    return {Finite(a, "a"), Finite(b, "b"), Finite(c, "c"), Finite(d, "d"), Finite(h, "h"), Finite(v, "v")};
}

}  // namespace

ZDL_Exception ZDL_Matrix2DCopy(const ZDL_Matrix2D* m, ZDL_Matrix2D* result) {
    return Guard([&] { Out(result, "result") = Read(m, "m").ToRecord(); });
}

ZDL_Exception ZDL_Matrix2DSet(ZDL_Matrix2D* matrix, double a, double b, double c, double d, double h, double v) {
    return Update(matrix, [&](const Matrix&) { return Coefficients(a, b, c, d, h, v); });
}

ZDL_Exception ZDL_Matrix2DConcat(ZDL_Matrix2D* matrix, double a, double b, double c, double d, double h, double v) {
    // The new coefficients act first and the existing matrix after them, the opposite order to
    // ZDL_Matrix2DMultiply.
    return Update(matrix, [&](const Matrix& before) { return Coefficients(a, b, c, d, h, v).Then(before); });
}

ZDL_Exception ZDL_Matrix2DEquals(const ZDL_Matrix2D* m1, const ZDL_Matrix2D* m2, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const Matrix first = Read(m1, "m1"), second = Read(m2, "m2");
        // Exact comparison without a tolerance: matrices that differ only by rounding, such as 0.1
        // + 0.2 against 0.3, are unequal.
        out = first.a == second.a && first.b == second.b && first.c == second.c && first.d == second.d &&
              first.h == second.h && first.v == second.v;
    });
}

ZDL_Exception ZDL_Matrix2DInverse(const ZDL_Matrix2D* matrix, ZDL_Matrix2D* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = Checked(Read(matrix, "matrix").Inverse()).ToRecord();
    });
}

ZDL_Exception ZDL_Matrix2DTranslate(ZDL_Matrix2D* matrix, double h, double v) {
    // Translating without a stated side means the pre form, where the shift acts before the
    // matrix.
    return ZDL_Matrix2DPreTranslate(matrix, h, v);
}

ZDL_Exception ZDL_Matrix2DPreTranslate(ZDL_Matrix2D* matrix, double h, double v) {
    // The shift is itself transformed by the matrix: with a scaling by 2, moving by (3, 0) sends
    // the origin to (6, 0).
    return Update(
        matrix, [&](const Matrix& before) { return Matrix::Translation(Finite(h, "h"), Finite(v, "v")).Then(before); });
}

ZDL_Exception ZDL_Matrix2DPostTranslate(ZDL_Matrix2D* matrix, double h, double v) {
    // The shift acts after the matrix and is not scaled by it: with a scaling by 2, moving by (3,
    // 0) sends the origin to (3, 0).
    return Update(
        matrix, [&](const Matrix& before) { return before.Then(Matrix::Translation(Finite(h, "h"), Finite(v, "v"))); });
}

ZDL_Exception ZDL_Matrix2DScale(ZDL_Matrix2D* matrix, double h, double v) {
    // Scaling acts first, so an existing translation keeps its length: after a shift by (5, 0),
    // scaling by 2 sends (1, 0) to (7, 0).
    return Update(matrix,
                  [&](const Matrix& before) { return Matrix::Scaling(Finite(h, "h"), Finite(v, "v")).Then(before); });
}

ZDL_Exception ZDL_Matrix2DCreateZeroMatrix(ZDL_Matrix2D* result) {
    return Guard([&] { Out(result, "result") = Matrix{0, 0, 0, 0, 0, 0}.ToRecord(); });
}

ZDL_Exception ZDL_Matrix2DCreateIdentityMatrix(ZDL_Matrix2D* result) {
    return Guard([&] { Out(result, "result") = Matrix{}.ToRecord(); });
}

ZDL_Exception ZDL_Matrix2DCreateRotationMatrix(double angle, ZDL_Matrix2D* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = Matrix::Rotation(Finite(angle, "angle")).ToRecord();
    });
}

ZDL_Exception ZDL_Matrix2DMultiply(ZDL_Matrix2D* matrix, const ZDL_Matrix2D* m) {
    // `m` may be the same record as `matrix`: both are read before the result is written, which
    // then is the square.
    return Update(matrix, [&](const Matrix& before) { return before.Then(Read(m, "m")); });
}

// The point is both input and output. It is transformed in local copies and written back only when
// both coordinates are finite, so the caller never gets one new and one old coordinate.
ZDL_Exception ZDL_Matrix2DMult(const ZDL_Matrix2D* matrix, double* x, double* y) {
    return Guard([&] {
        auto& out_x = Out(x, "x");
        auto& out_y = Out(y, "y");
        const Matrix transform = Read(matrix, "matrix");
        double px = Finite(out_x, "x"), py = Finite(out_y, "y");
        transform.Apply(px, py);
        if (!std::isfinite(px) || !std::isfinite(py)) throw corvan::Error("The result would not be finite");
        out_x = px;
        out_y = py;
    });
}
