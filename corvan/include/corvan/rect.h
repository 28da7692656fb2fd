// Rectangles of page space, by two opposite corners, which may be attached to the array they came from.
//
// Every coordinate and argument must be finite; bad input is an error and leaves the rectangle as it was.
#pragma once

#include "corvan/core.h"

/// A rectangle attached to nothing.
ZDL_API ZDL_Exception ZDL_RectInit(double x1, double y1, double x2, double y2, ZDL_Rect* rect);
/// Reads the four numbers of the array `obj` into `rect` and attaches it there.
ZDL_API ZDL_Exception ZDL_RectAttach(ZDL_Rect* rect, ZDL_Obj obj);
/// Writes `rect` into the array `obj`, or, when `obj` is null, into the array it is attached to; false when there
/// is neither. The array is then the one `rect` is attached to.
ZDL_API ZDL_Exception ZDL_RectUpdate(ZDL_Rect* rect, ZDL_Obj obj, bool* result);
ZDL_API ZDL_Exception ZDL_RectGet(const ZDL_Rect* rect, double* x1, double* y1, double* x2, double* y2);
/// Changes the corners and keeps the attachment.
ZDL_API ZDL_Exception ZDL_RectSet(ZDL_Rect* rect, double x1, double y1, double x2, double y2);
/// The distance between the corners' x, never negative.
ZDL_API ZDL_Exception ZDL_RectWidth(const ZDL_Rect* rect, double* result);
/// The distance between the corners' y, never negative.
ZDL_API ZDL_Exception ZDL_RectHeight(const ZDL_Rect* rect, double* result);
/// True when (x, y) lies inside the rectangle or on its edge.
ZDL_API ZDL_Exception ZDL_RectContains(const ZDL_Rect* rect, double x, double y, bool* result);
/// Makes `rect` the common area of `rect1` and `rect2` and answers true, or, when they share no area, makes it
/// (0, 0, 0, 0) and answers false. `rect` keeps its attachment.
ZDL_API ZDL_Exception ZDL_RectIntersectRect(ZDL_Rect* rect, const ZDL_Rect* rect1, const ZDL_Rect* rect2, bool* result);
/// Orders the corners: (x1, y1) lower left, (x2, y2) upper right.
ZDL_API ZDL_Exception ZDL_RectNormalize(ZDL_Rect* rect);
/// Normalises, then moves every edge outwards by `amount`; inwards when it is negative, never past the centre.
ZDL_API ZDL_Exception ZDL_RectInflate1(ZDL_Rect* rect, double amount);
/// As ZDL_RectInflate1, by `x` left and right and by `y` at the bottom and top.
ZDL_API ZDL_Exception ZDL_RectInflate2(ZDL_Rect* rect, double x, double y);
