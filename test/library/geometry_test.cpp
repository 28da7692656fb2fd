/*
 * Checks the matrix and rectangle calls of the flat interface on plain structs that the caller
 * owns. M and R build the values, Ok wraps calls that must succeed, and FailsWith wraps calls that
 * must fail with a given message; ExpectMatrix and ExpectRect then compare the result. Several
 * tests also check that a refused call leaves its target as it was, so they fill it with known
 * values first. The last tests tie a rectangle to an array in a document through mp_rect, and
 * Catalog keeps that document open for them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "calls.hpp"
#include "corvan/objects.h"
#include "corvan/page.h"
#include "corvan/pdfdoc.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A point (x, y) maps to (a*x + c*y + h, b*x + d*y + v), so h and v are the translation.
ZDL_Matrix2D M(double a, double b, double c, double d, double h, double v) {
    return {a, b, c, d, h, v};
}

// The tolerance is absolute and meant for values near 1, where sines and divisions leave tiny
// rounding errors.
void ExpectMatrix(const ZDL_Matrix2D& m, const ZDL_Matrix2D& expected) {
    EXPECT_NEAR(m.m_a, expected.m_a, 1e-12);
    EXPECT_NEAR(m.m_b, expected.m_b, 1e-12);
    EXPECT_NEAR(m.m_c, expected.m_c, 1e-12);
    EXPECT_NEAR(m.m_d, expected.m_d, 1e-12);
    EXPECT_NEAR(m.m_h, expected.m_h, 1e-12);
    EXPECT_NEAR(m.m_v, expected.m_v, 1e-12);
}

// The call changes the coordinates in place; `x` and `y` are this function's own copies, so the
// caller's values stay.
ZDL_Point Map(const ZDL_Matrix2D& m, double x, double y) {
    Ok(ZDL_Matrix2DMult(&m, &x, &y));
    return {x, y};
}

TEST(Matrix, ChangesInPlaceInTheOrderOfRowVectors) {
    // Starting from a scale makes the order visible: a move by (3, 4) ends as (6, 8) when it comes
    // before the scale and stays (3, 4) when it comes after.
    const ZDL_Matrix2D scale2 = M(2, 0, 0, 2, 0, 0);
    struct Case {
        const char* what;
        ZDL_Exception (*change)(ZDL_Matrix2D*);
        ZDL_Matrix2D expected;
    };
    const Case cases[] = {
        // The translation happens first, so it is scaled too.
        {"pre-translate", [](ZDL_Matrix2D* m) { return ZDL_Matrix2DPreTranslate(m, 3, 4); }, M(2, 0, 0, 2, 6, 8)},
        {"translate", [](ZDL_Matrix2D* m) { return ZDL_Matrix2DTranslate(m, 3, 4); }, M(2, 0, 0, 2, 6, 8)},
        {"post-translate", [](ZDL_Matrix2D* m) { return ZDL_Matrix2DPostTranslate(m, 3, 4); }, M(2, 0, 0, 2, 3, 4)},
        {"scale", [](ZDL_Matrix2D* m) { return ZDL_Matrix2DScale(m, 3, 5); }, M(6, 0, 0, 10, 0, 0)},
        {"concat", [](ZDL_Matrix2D* m) { return ZDL_Matrix2DConcat(m, 1, 0, 0, 1, 3, 4); }, M(2, 0, 0, 2, 6, 8)},
        {"set", [](ZDL_Matrix2D* m) { return ZDL_Matrix2DSet(m, 1, 2, 3, 4, 5, 6); }, M(1, 2, 3, 4, 5, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh copy, so no change carries over to the next.
        ZDL_Matrix2D m = scale2;
        Ok(c.change(&m));
        ExpectMatrix(m, c.expected);
    }
}

TEST(Matrix, MultiplyAppliesTheMatrixThenTheOther) {
    ZDL_Matrix2D m = M(1, 0, 0, 1, 10, 0);
    const ZDL_Matrix2D quarter = M(0, 1, -1, 0, 0, 0);
    // The order matters: turning first would take (1, 0) to (0, 1) and then to (10, 1).
    Ok(ZDL_Matrix2DMultiply(&m, &quarter));
    // (1, 0) moves to (11, 0), then turns to (0, 11).
    const ZDL_Point p = Map(m, 1, 0);
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 11, 1e-12);
}

TEST(Matrix, InverseUndoesAndASingularMatrixHasNone) {
    // The determinant is 2*3 - 1*(-1) = 7, so an inverse exists.
    const ZDL_Matrix2D m = M(2, 1, -1, 3, 5, -7);
    ZDL_Matrix2D inverse{};
    Ok(ZDL_Matrix2DInverse(&m, &inverse));
    ZDL_Matrix2D product = m;
    Ok(ZDL_Matrix2DMultiply(&product, &inverse));
    ExpectMatrix(product, M(1, 0, 0, 1, 0, 0));

    // The second row is twice the first, so the determinant is 1*4 - 2*2 = 0.
    const ZDL_Matrix2D singular = M(1, 2, 2, 4, 0, 0);
    ZDL_Matrix2D untouched = M(9, 9, 9, 9, 9, 9);
    EXPECT_TRUE(
        FailsWith(ZDL_Matrix2DInverse(&singular, &untouched), "The matrix cannot be inverted: its determinant is 0"));
    ExpectMatrix(untouched, M(9, 9, 9, 9, 9, 9));
}

TEST(Matrix, RotationTurnsCounterClockwiseInRadians) {
    ZDL_Matrix2D rotation{};
    // In degrees this angle would be a turn of about 1.6 and leave the point close to (1, 0). The
    // cosine of M_PI / 2 is not exactly 0 in doubles, hence the tolerance below.
    Ok(ZDL_Matrix2DCreateRotationMatrix(M_PI / 2, &rotation));
    const ZDL_Point p = Map(rotation, 1, 0);
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 1, 1e-12);
}

TEST(Matrix, MakesIdentityZeroAndCopiesAndCompares) {
    // The zero matrix starts as ones and the others as zeros, so each call must really write its
    // result.
    ZDL_Matrix2D identity{}, zero = M(1, 1, 1, 1, 1, 1), copy{};
    Ok(ZDL_Matrix2DCreateIdentityMatrix(&identity));
    Ok(ZDL_Matrix2DCreateZeroMatrix(&zero));
    Ok(ZDL_Matrix2DCopy(&identity, &copy));
    ExpectMatrix(identity, M(1, 0, 0, 1, 0, 0));
    ExpectMatrix(zero, M(0, 0, 0, 0, 0, 0));
    bool equal = false;
    Ok(ZDL_Matrix2DEquals(&identity, &copy, &equal));
    EXPECT_TRUE(equal);
    Ok(ZDL_Matrix2DEquals(&identity, &zero, &equal));
    EXPECT_FALSE(equal);
}

TEST(Matrix, RefusesNullAndNonFiniteInputAndKeepsTheMatrix) {
    ZDL_Matrix2D m = M(1, 0, 0, 1, 0, 0);
    const ZDL_Matrix2D bad = M(kNaN, 0, 0, 1, 0, 0);
    // Finite in itself, but its square needs 1e600, far above the largest double of about 1.8e308.
    // This reaches the check of the result and not that of the input.
    const ZDL_Matrix2D huge = M(1e300, 0, 0, 1e300, 0, 0);
    EXPECT_TRUE(FailsWith(ZDL_Matrix2DSet(&m, 1, 2, 3, kNaN, 5, 6), "The number \"d\" is not finite"));
    EXPECT_TRUE(FailsWith(ZDL_Matrix2DMultiply(&m, &bad), "The matrix \"m\" is not finite"));
    EXPECT_TRUE(FailsWith(ZDL_Matrix2DMultiply(&m, nullptr), "The matrix \"m\" is null"));
    EXPECT_TRUE(FailsWith(ZDL_Matrix2DTranslate(nullptr, 1, 1), "The matrix \"matrix\" is null"));
    ZDL_Matrix2D big = huge;
    EXPECT_TRUE(FailsWith(ZDL_Matrix2DMultiply(&big, &huge), "The result would not be finite"));
    // At 1e300 neighbouring doubles are much further apart than the tolerance, so this passes only
    // if the values are exactly unchanged.
    ExpectMatrix(big, huge);
    ExpectMatrix(m, M(1, 0, 0, 1, 0, 0));
    double x = 1, y = 1;
    EXPECT_TRUE(FailsWith(ZDL_Matrix2DMult(nullptr, &x, &y), "The matrix \"matrix\" is null"));
}

// The corners are kept in the order given, and the null handle means that the rectangle belongs to
// no array.
ZDL_Rect R(double x1, double y1, double x2, double y2) {
    return {x1, y1, x2, y2, nullptr};
}

void ExpectRect(const ZDL_Rect& r, double x1, double y1, double x2, double y2) {
    EXPECT_DOUBLE_EQ(r.x1, x1);
    EXPECT_DOUBLE_EQ(r.y1, y1);
    EXPECT_DOUBLE_EQ(r.x2, x2);
    EXPECT_DOUBLE_EQ(r.y2, y2);
}

TEST(Rect, NormalizesAndMeasuresEitherCornerOrder) {
    // The corners are deliberately swapped and normalized only at the end, so the measuring calls
    // have to cope with either order: the width is 30 - 10 = 20.
    ZDL_Rect r = R(30, 40, 10, 0);
    double width = 0, height = 0;
    Ok(ZDL_RectWidth(&r, &width));
    Ok(ZDL_RectHeight(&r, &height));
    EXPECT_EQ(width, 20);
    EXPECT_EQ(height, 40);
    bool inside = false;
    // This point is a corner, so the edges count as inside.
    Ok(ZDL_RectContains(&r, 10, 40, &inside));
    EXPECT_TRUE(inside);
    Ok(ZDL_RectContains(&r, 31, 20, &inside));
    EXPECT_FALSE(inside);
    Ok(ZDL_RectNormalize(&r));
    ExpectRect(r, 10, 0, 30, 40);
}

TEST(Rect, IntersectsIntoTheFirstRectangle) {
    struct Case {
        ZDL_Rect a, b;
        bool overlap;
        ZDL_Rect common;
    };
    const Case cases[] = {
        {R(0, 0, 10, 10), R(5, 5, 20, 20), true, R(5, 5, 10, 10)},
        {R(10, 10, 0, 0), R(20, 5, 5, 20), true, R(5, 5, 10, 10)},  // corners in any order
        {R(0, 0, 10, 10), R(10, 0, 20, 10), false, R(0, 0, 0, 0)},  // touching shares no area
        {R(0, 0, 10, 10), R(30, 30, 40, 40), false, R(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        ZDL_Rect into = R(-1, -1, -1, -1);
        // A made-up handle that is only compared, never followed. The intersection must change the
        // four coordinates and leave this field alone.
        into.mp_rect = reinterpret_cast<ZDL_Obj>(7);
        // Starts as the wrong answer, so the call has to set it.
        bool overlap = !c.overlap;
        Ok(ZDL_RectIntersectRect(&into, &c.a, &c.b, &overlap));
        EXPECT_EQ(overlap, c.overlap);
        ExpectRect(into, c.common.x1, c.common.y1, c.common.x2, c.common.y2);
        EXPECT_EQ(into.mp_rect, reinterpret_cast<ZDL_Obj>(7));
    }
}

TEST(Rect, InflatesOutwardsAndShrinksNoFurtherThanTheCentre) {
    ZDL_Rect r = R(10, 10, 0, 0);
    // Inflating also puts the corners in order: 0 to 10 grows by 2 on each side to -2 to 12.
    Ok(ZDL_RectInflate1(&r, 2));
    ExpectRect(r, -2, -2, 12, 12);
    Ok(ZDL_RectInflate2(&r, -1, 3));
    ExpectRect(r, -1, -5, 11, 15);
    // Shrinking x from -1 to 11 by 100 on each side would cross over, so both edges stop at the
    // centre, (-1 + 11) / 2 = 5. The height has amount 0 and stays.
    Ok(ZDL_RectInflate2(&r, -100, 0));
    ExpectRect(r, 5, -5, 5, 15);
}

TEST(Rect, RefusesBadInputAndKeepsTheRectangle) {
    ZDL_Rect r = R(1, 2, 3, 4);
    EXPECT_TRUE(FailsWith(ZDL_RectSet(&r, 0, kNaN, 0, 0), "The number \"y1\" is not finite"));
    EXPECT_TRUE(FailsWith(ZDL_RectInflate1(&r, INFINITY), "The number \"amount\" is not finite"));
    EXPECT_TRUE(FailsWith(ZDL_RectNormalize(nullptr), "The rectangle \"rect\" is null"));
    ExpectRect(r, 1, 2, 3, 4);
    ZDL_Rect out = R(9, 9, 9, 9);
    EXPECT_TRUE(FailsWith(ZDL_RectInit(0, 0, kNaN, 0, &out), "The number \"x2\" is not finite"));
    ExpectRect(out, 9, 9, 9, 9);
}

/// A new document with an array under /Box in its catalog.
struct Catalog {
    // The root handle is used only while the document is open, so a Catalog must outlive the
    // handles a test takes from it.
    Catalog() {
        Ok(ZDL_PDFDocCreate(&doc));
        Ok(ZDL_PDFDocGetRoot(doc, &root));
    }
    ~Catalog() { ZDL_PDFDocDestroy(doc); }
    ZDL_PDFDoc doc = nullptr;
    ZDL_Obj root = nullptr;
};

TEST(Rect, WritesItsArrayAndReadsItBack) {
    Catalog catalog;
    ZDL_Obj box = nullptr;
    Ok(ZDL_ObjPutArray(catalog.root, "Box", &box));
    // The second y is below the first, which shows that writing and reading keep the corner order
    // and do not normalize.
    ZDL_Rect r = R(1, 2, 3.5, 0.1);
    bool written = false;
    Ok(ZDL_RectUpdate(&r, box, &written));
    EXPECT_TRUE(written);
    EXPECT_EQ(r.mp_rect, box);

    ZDL_Rect read = R(0, 0, 0, 0);
    Ok(ZDL_RectAttach(&read, box));
    ExpectRect(read, 1, 2, 3.5, 0.1);
    EXPECT_EQ(read.mp_rect, box);

    // Once attached, an update without an object writes where the rectangle came from.
    Ok(ZDL_RectSet(&read, 5, 6, 7, 8));
    Ok(ZDL_RectUpdate(&read, nullptr, &written));
    EXPECT_TRUE(written);
    ZDL_Obj second = nullptr;
    // Indices start at 0, so 3 is the last number, y2, set to 8 above.
    Ok(ZDL_ObjGetAt(box, 3, &second));
    double value = 0;
    Ok(ZDL_ObjGetNumber(second, &value));
    EXPECT_EQ(value, 8);

    ZDL_Rect loose = R(1, 1, 2, 2);
    // With neither an object given nor one attached there is nowhere to write. That is no error;
    // `written` just turns false.
    Ok(ZDL_RectUpdate(&loose, nullptr, &written));
    EXPECT_FALSE(written);
}

TEST(Rect, RefusesObjectsThatAreNoRectangle) {
    Catalog catalog;
    ZDL_Obj three = nullptr, name = nullptr;
    Ok(ZDL_ObjPutArray(catalog.root, "Three", &three));
    for (double n : {1.0, 2.0, 3.0}) {
        ZDL_Obj element = nullptr;
        Ok(ZDL_ObjPushBackNumber(three, n, &element));
    }
    Ok(ZDL_ObjPutName(catalog.root, "Name", "X", &name));
    ZDL_Rect r = R(1, 2, 3, 4);
    EXPECT_TRUE(FailsWith(ZDL_RectAttach(&r, three), "The object is not an array of 4 numbers"));
    EXPECT_TRUE(FailsWith(ZDL_RectAttach(&r, nullptr), "The handle is null where a Obj is needed"));
    bool written = true;
    EXPECT_TRUE(FailsWith(ZDL_RectUpdate(&r, name, &written), "The object is not an array"));
    // Neither the failed attaches nor the failed update may change the numbers or leave the
    // rectangle attached.
    ExpectRect(r, 1, 2, 3, 4);
    EXPECT_EQ(r.mp_rect, nullptr);
}

}  // namespace
