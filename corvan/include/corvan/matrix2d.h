// Affine matrices of page space.
//
// Products follow ISO 32000's row vectors: "A then B" maps a point through A first. Every coefficient and every
// argument must be finite; a result that would not be is refused and leaves the matrix as it was.
#pragma once

#include "corvan/core.h"

ZDL_API ZDL_Exception ZDL_Matrix2DCopy(const ZDL_Matrix2D* m, ZDL_Matrix2D* result);
ZDL_API ZDL_Exception ZDL_Matrix2DSet(ZDL_Matrix2D* matrix, double a, double b, double c, double d, double h, double v);
/// Puts (a, b, c, d, h, v) before `matrix`, as the content operator cm does.
ZDL_API ZDL_Exception ZDL_Matrix2DConcat(ZDL_Matrix2D* matrix, double a, double b, double c, double d, double h,
                                         double v);
/// True when all six coefficients are equal.
ZDL_API ZDL_Exception ZDL_Matrix2DEquals(const ZDL_Matrix2D* m1, const ZDL_Matrix2D* m2, bool* result);
/// A singular matrix has no inverse and is an error.
ZDL_API ZDL_Exception ZDL_Matrix2DInverse(const ZDL_Matrix2D* matrix, ZDL_Matrix2D* result);
/// Puts a translation before `matrix`, as cm does; the same as ZDL_Matrix2DPreTranslate.
ZDL_API ZDL_Exception ZDL_Matrix2DTranslate(ZDL_Matrix2D* matrix, double h, double v);
/// A translation, then `matrix`.
ZDL_API ZDL_Exception ZDL_Matrix2DPreTranslate(ZDL_Matrix2D* matrix, double h, double v);
/// `matrix`, then a translation: adds (h, v) to the result.
ZDL_API ZDL_Exception ZDL_Matrix2DPostTranslate(ZDL_Matrix2D* matrix, double h, double v);
/// Puts a scaling by h horizontally and v vertically before `matrix`, as cm does.
ZDL_API ZDL_Exception ZDL_Matrix2DScale(ZDL_Matrix2D* matrix, double h, double v);
ZDL_API ZDL_Exception ZDL_Matrix2DCreateZeroMatrix(ZDL_Matrix2D* result);
ZDL_API ZDL_Exception ZDL_Matrix2DCreateIdentityMatrix(ZDL_Matrix2D* result);
/// Turns counter-clockwise by `angle` radians.
ZDL_API ZDL_Exception ZDL_Matrix2DCreateRotationMatrix(double angle, ZDL_Matrix2D* result);
/// `matrix`, then `m`.
ZDL_API ZDL_Exception ZDL_Matrix2DMultiply(ZDL_Matrix2D* matrix, const ZDL_Matrix2D* m);
/// Maps the point (x, y) through `matrix` in place.
ZDL_API ZDL_Exception ZDL_Matrix2DMult(const ZDL_Matrix2D* matrix, double* x, double* y);
