// The flat interface of squares, circles, polylines, polygons and ink.
#include <cmath>

#include "annotations/appearance.hpp"
#include "annotations/colours.hpp"
#include "annotations/geometry.hpp"
#include "annotations/ink_eraser.hpp"
#include "annotations/markup.hpp"
#include "annotations/typed.hpp"

using namespace corvan::annotations;
using corvan::Box;
using corvan::Error;
using corvan::engine::Value;

namespace {

constexpr Types kSquare = {ZDL_AnnotType_Square};
constexpr Types kCircle = {ZDL_AnnotType_Circle};
// The polyline functions accept both types, so a polygon's vertices, endings and intent are
// reached through them too. The polygon section only adds ways to create or wrap one.
constexpr Types kPoly = {ZDL_AnnotType_PolyLine, ZDL_AnnotType_Polygon};
constexpr Types kInk = {ZDL_AnnotType_Ink};
// The None intent has no name here, as it is expressed by leaving out /IT. The setter has to deal
// with it before it looks a name up.
constexpr const char* kPolyIntents[] = {"PolygonCloud", "PolyLineDimension", "PolygonDimension"};

// The last field, the object handle, is null here, whereas PaddingRecord fills it with the
// annotation's /RD.
ZDL_Rect ContentRecord(const Annot& a) {
    const Box box = ContentBox(a);
    return {box.x1, box.y1, box.x2, box.y2, nullptr};
}

// The four numbers are insets from the sides of the rectangle, not the corners of a box, even
// though they travel in the same record.
ZDL_Rect PaddingRecord(const Annot& a) {
    const Box insets = Padding(a);
    return {insets.x1, insets.y1, insets.x2, insets.y2, a.Child("RD")};
}

// The list must hold at least two numbers; the caller below ensures it by asking ItemAt for items
// of two.
ZDL_Point PointOf(const std::vector<double>& numbers) {
    return {numbers[0], numbers[1]};
}

// Turns a null pointer from the caller into an Error before anything is read through it.
std::vector<double> NumbersOf(const ZDL_Point* point) {
    if (!point) throw Error("The point is null");
    return {point->x, point->y};
}

// Each path is a flat list of x and y in turn, so point i sits at 2i and 2i + 1. The result is a
// copy, and a change only takes effect once it is written back to /InkList.
std::vector<std::vector<double>> Paths(const Annot& a) {
    return a.NumberLists("InkList");
}

// The 64-bit index takes both the signed and the unsigned indices of the interface without
// wrapping, so -1 stays negative and is refused. The reference points into the caller's list,
// which has to outlive it.
const std::vector<double>& PathAt(const std::vector<std::vector<double>>& paths, int64_t index) {
    if (index < 0 || index >= int64_t(paths.size()))
        throw Error("Path " + std::to_string(index) + " is outside the " + std::to_string(paths.size()) + " there are");
    return paths[size_t(index)];
}

}  // namespace

// ---- Circles

ZDL_Exception ZDL_CircleAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapObj(d, kCircle); });
}
ZDL_Exception ZDL_CircleAnnotCreateFromAnnot(ZDL_Annot circle, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapAnnot(circle, kCircle); });
}
ZDL_Exception ZDL_CircleAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return CreateTyped(doc, ZDL_AnnotType_Circle, pos); });
}
ZDL_Exception ZDL_CircleAnnotGetInteriorColor(ZDL_Annot circle, ZDL_ColorPt* result) {
    return QueryTyped(circle, kCircle, result, [](const Annot& a) { return NewColour(InteriorOf(a)); });
}
ZDL_Exception ZDL_CircleAnnotGetInteriorColorCompNum(ZDL_Annot circle, int32_t* result) {
    return QueryTyped(circle, kCircle, result, [](const Annot& a) { return int32_t(InteriorOf(a).size()); });
}
ZDL_Exception ZDL_CircleAnnotSetInteriorColorDefault(ZDL_Annot circle, ZDL_ColorPt col) {
    // Takes the colour as three components, that is RGB; the function below lets the caller choose
    // the number.
    return EditTyped(circle, kCircle, [&](const Annot& a) { SetInterior(a, col, 3); });
}
ZDL_Exception ZDL_CircleAnnotSetInteriorColor(ZDL_Annot circle, ZDL_ColorPt col, int32_t numcomp) {
    return EditTyped(circle, kCircle, [&](const Annot& a) { SetInterior(a, col, numcomp); });
}
ZDL_Exception ZDL_CircleAnnotGetContentRect(ZDL_Annot circle, ZDL_Rect* result) {
    // The helper already has the signature a query needs, so it is passed directly instead of
    // being wrapped in a lambda.
    return QueryTyped(circle, kCircle, result, ContentRecord);
}
ZDL_Exception ZDL_CircleAnnotSetContentRect(ZDL_Annot circle, const ZDL_Rect* cr) {
    return EditTyped(circle, kCircle, [&](const Annot& a) { SetContentRect(a, cr); });
}
ZDL_Exception ZDL_CircleAnnotGetPadding(ZDL_Annot circle, ZDL_Rect* result) {
    return QueryTyped(circle, kCircle, result, PaddingRecord);
}
ZDL_Exception ZDL_CircleAnnotSetPadding(ZDL_Annot circle, const ZDL_Rect* cr) {
    return EditTyped(circle, kCircle, [&](const Annot& a) { SetPadding(a, cr); });
}

// ---- Squares

ZDL_Exception ZDL_SquareAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    // Squares mirror the circles above and share all their helpers; only the accepted type
    // differs. A change to how one behaves usually belongs in the other as well.
    return GiveAnnot(result, [&] { return WrapObj(d, kSquare); });
}
ZDL_Exception ZDL_SquareAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapAnnot(ann, kSquare); });
}
ZDL_Exception ZDL_SquareAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return CreateTyped(doc, ZDL_AnnotType_Square, pos); });
}
ZDL_Exception ZDL_SquareAnnotGetInteriorColor(ZDL_Annot square, ZDL_ColorPt* result) {
    return QueryTyped(square, kSquare, result, [](const Annot& a) { return NewColour(InteriorOf(a)); });
}
ZDL_Exception ZDL_SquareAnnotGetInteriorColorCompNum(ZDL_Annot square, int32_t* result) {
    return QueryTyped(square, kSquare, result, [](const Annot& a) { return int32_t(InteriorOf(a).size()); });
}
ZDL_Exception ZDL_SquareAnnotSetInteriorColorDefault(ZDL_Annot square, ZDL_ColorPt col) {
    return EditTyped(square, kSquare, [&](const Annot& a) { SetInterior(a, col, 3); });
}
ZDL_Exception ZDL_SquareAnnotSetInteriorColor(ZDL_Annot square, ZDL_ColorPt col, int32_t numcomp) {
    return EditTyped(square, kSquare, [&](const Annot& a) { SetInterior(a, col, numcomp); });
}
ZDL_Exception ZDL_SquareAnnotGetContentRect(ZDL_Annot square, ZDL_Rect* result) {
    return QueryTyped(square, kSquare, result, ContentRecord);
}
ZDL_Exception ZDL_SquareAnnotSetContentRect(ZDL_Annot square, const ZDL_Rect* cr) {
    return EditTyped(square, kSquare, [&](const Annot& a) { SetContentRect(a, cr); });
}
ZDL_Exception ZDL_SquareAnnotGetPadding(ZDL_Annot square, ZDL_Rect* result) {
    return QueryTyped(square, kSquare, result, PaddingRecord);
}
ZDL_Exception ZDL_SquareAnnotSetPadding(ZDL_Annot square, const ZDL_Rect* cr) {
    return EditTyped(square, kSquare, [&](const Annot& a) { SetPadding(a, cr); });
}

// ---- Polylines and polygons

ZDL_Exception ZDL_PolyLineAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapObj(d, kPoly); });
}
ZDL_Exception ZDL_PolyLineAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapAnnot(ann, kPoly); });
}
ZDL_Exception ZDL_PolyLineAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return CreateTyped(doc, ZDL_AnnotType_PolyLine, pos); });
}
ZDL_Exception ZDL_PolyLineAnnotGetVertexCount(ZDL_Annot polyline, int32_t* result) {
    // A vertex is two numbers in the flat /Vertices array, so six numbers make three vertices.
    return QueryTyped(polyline, kPoly, result, [](const Annot& a) { return ItemCount(a, "Vertices", 2); });
}
ZDL_Exception ZDL_PolyLineAnnotGetVertex(ZDL_Annot polyline, int32_t idx, ZDL_Point* result) {
    return QueryTyped(polyline, kPoly, result, [&](const Annot& a) { return PointOf(ItemAt(a, "Vertices", idx, 2)); });
}
ZDL_Exception ZDL_PolyLineAnnotSetVertex(ZDL_Annot polyline, int32_t idx, const ZDL_Point* pt) {
    // The vertex is converted first, so a null point throws before the array is touched.
    return EditTyped(polyline, kPoly, [&](const Annot& a) { SetItemAt(a, "Vertices", idx, NumbersOf(pt)); });
}
ZDL_Exception ZDL_PolyLineAnnotGetStartStyle(ZDL_Annot polyline, ZDL_LineEnding* result) {
    // Endings are a pair: index 0 is the start of the line and index 1 its end.
    return QueryTyped(polyline, kPoly, result, [](const Annot& a) { return EndingAt(a, 0); });
}
ZDL_Exception ZDL_PolyLineAnnotSetStartStyle(ZDL_Annot polyline, ZDL_LineEnding style) {
    return EditTyped(polyline, kPoly, [&](const Annot& a) { SetEndingAt(a, 0, style); });
}
ZDL_Exception ZDL_PolyLineAnnotGetEndStyle(ZDL_Annot polyline, ZDL_LineEnding* result) {
    return QueryTyped(polyline, kPoly, result, [](const Annot& a) { return EndingAt(a, 1); });
}
ZDL_Exception ZDL_PolyLineAnnotSetEndStyle(ZDL_Annot polyline, ZDL_LineEnding style) {
    return EditTyped(polyline, kPoly, [&](const Annot& a) { SetEndingAt(a, 1, style); });
}
ZDL_Exception ZDL_PolyLineAnnotGetIntentName(ZDL_Annot polyline, ZDL_PolyLineIntent* result) {
    return QueryTyped(polyline, kPoly, result, [](const Annot& a) {
        // An annotation without /IT reads as None.
        return EnumOfName(a.Name("IT"), kPolyIntents, ZDL_PolyLineIntent_None, ZDL_PolyLineIntent_None);
    });
}
ZDL_Exception ZDL_PolyLineAnnotSetIntentName(ZDL_Annot polyline, ZDL_PolyLineIntent mode) {
    return EditTyped(polyline, kPoly, [&](const Annot& a) {
        // None is handled first because kPolyIntents has no entry for it.
        if (mode == ZDL_PolyLineIntent_None) return a.Erase("IT");
        a.Put("IT", Value::Name(NameOfEnum(mode, kPolyIntents, "polyline intent")));
        // A cloud intent needs a border effect to look like a cloud, so a cloudy one of intensity
        // 1 is added. An effect that is already there is kept, so the user's own intensity is not
        // overwritten.
        if (mode == ZDL_PolyLineIntent_PolygonCloud && !a.Has("BE")) {
            const auto effect = a.Dict("BE", true);
            effect->Put("S", Value::Name("C"));
            effect->Put("I", Value::Number(1));
        }
        // Runs after both the intent and the border effect are stored, so the refresh sees the two
        // together.
        RefreshIfGenerated(a);
    });
}
ZDL_Exception ZDL_PolygonAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    // Narrower than kPoly: wrapping through here asks for a polygon, while the polyline version
    // takes either type.
    return GiveAnnot(result, [&] { return WrapObj(d, {ZDL_AnnotType_Polygon}); });
}
ZDL_Exception ZDL_PolygonAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapAnnot(ann, {ZDL_AnnotType_Polygon}); });
}
ZDL_Exception ZDL_PolygonAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return CreateTyped(doc, ZDL_AnnotType_Polygon, pos); });
}

// ---- Ink

ZDL_Exception ZDL_InkAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapObj(d, kInk); });
}
ZDL_Exception ZDL_InkAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapAnnot(ann, kInk); });
}
ZDL_Exception ZDL_InkAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return CreateTyped(doc, ZDL_AnnotType_Ink, pos); });
}
ZDL_Exception ZDL_InkAnnotGetPathCount(ZDL_Annot ink, int32_t* result) {
    return QueryTyped(ink, kInk, result, [](const Annot& a) { return int32_t(Paths(a).size()); });
}
ZDL_Exception ZDL_InkAnnotGetPointCount(ZDL_Annot ink, int32_t pathindex, int32_t* result) {
    // Halving drops an unpaired last number, so seven numbers count as three points. The temporary
    // list lives until the end of the expression, which is long enough for PathAt's reference.
    return QueryTyped(ink, kInk, result,
                      [&](const Annot& a) { return int32_t(PathAt(Paths(a), pathindex).size() / 2); });
}
ZDL_Exception ZDL_InkAnnotGetPoint(ZDL_Annot ink, uint32_t pathindex, uint32_t pointindex, ZDL_Point* result) {
    return QueryTyped(ink, kInk, result, [&](const Annot& a) {
        // The list needs a name here, because the reference from PathAt is used over several
        // statements and would dangle if it pointed into a temporary.
        const auto paths = Paths(a);
        const auto& path = PathAt(paths, pathindex);
        if (size_t(pointindex) >= path.size() / 2)
            throw Error("Point " + std::to_string(pointindex) + " is outside the path's " +
                        std::to_string(path.size() / 2));
        // The index is widened before it is doubled, so a large 32-bit index cannot wrap around.
        return ZDL_Point{path[2 * size_t(pointindex)], path[2 * size_t(pointindex) + 1]};
    });
}
// Replaces a point or appends one. An index equal to the count appends, so a new ink annotation
// can be filled by calling this with path 0 and points 0, 1, 2 and so on; anything further out
// throws. All the work is done on a copy, so an error leaves the stored paths unchanged.
ZDL_Exception ZDL_InkAnnotSetPoint(ZDL_Annot ink, uint32_t pathindex, uint32_t pointindex, const ZDL_Point* pt) {
    return EditTyped(ink, kInk, [&](const Annot& a) {
        const auto point = NumbersOf(pt);
        auto paths = Paths(a);
        // With two paths, index 2 starts a third one and index 3 is refused, so the list never
        // gets a gap.
        if (pathindex > paths.size())
            throw Error("Path " + std::to_string(pathindex) + " is beyond the " + std::to_string(paths.size()) +
                        " there are; the count appends one");
        // The new path is empty, so only point 0 passes the check below. With any other index the
        // empty path is dropped along with the copy.
        if (pathindex == paths.size()) paths.emplace_back();
        auto& path = paths[pathindex];
        const size_t count = path.size() / 2;
        if (pointindex > count)
            throw Error("Point " + std::to_string(pointindex) + " is beyond the path's " + std::to_string(count) +
                        "; the count appends one");
        if (pointindex == count)
            path.insert(path.end(), point.begin(), point.end());
        else
            path[2 * pointindex] = point[0], path[2 * pointindex + 1] = point[1];
        // Writes back the entire list, not just the changed path.
        a.PutNumberLists("InkList", paths);
        RefreshIfGenerated(a);
    });
}
ZDL_Exception ZDL_InkAnnotErase(ZDL_Annot ink, const ZDL_Point* pt1, const ZDL_Point* pt2, double width, bool* result) {
    // Goes through the query wrapper although it can modify the annotation, because it has an
    // answer to return.
    return QueryTyped(ink, kInk, result, [&](const Annot& a) {
        if (!pt1 || !pt2) throw Error("The eraser's points are null");
        // The finite test is needed for NaN, which would pass the comparison with 0, and it also
        // refuses an infinite width.
        if (!std::isfinite(width) || width <= 0) throw Error("The eraser's width is a number above 0");
        bool erased = false;
        // ErasePaths reports through its last argument whether the stroke touched anything, and
        // returns the resulting paths.
        const auto paths = ErasePaths(Paths(a), {pt1->x, pt1->y}, {pt2->x, pt2->y}, width, erased);
        // When the eraser missed, nothing is written or refreshed, so the annotation stays as it
        // was.
        if (erased) {
            a.PutNumberLists("InkList", paths);
            RefreshIfGenerated(a);
        }
        return erased;
    });
}
ZDL_Exception ZDL_InkAnnotGetHighlightIntent(ZDL_Annot ink, bool* result) {
    // A missing /IT compares unequal to the text, so it reads as false.
    return QueryTyped(ink, kInk, result, [](const Annot& a) { return a.Name("IT") == "InkHighlight"; });
}
ZDL_Exception ZDL_InkAnnotSetHighlightIntent(ZDL_Annot ink, bool highlight) {
    return EditTyped(ink, kInk, [&](const Annot& a) {
        // Switching the highlight off removes /IT whatever name it held, since ink without an
        // intent is the ordinary case.
        if (highlight)
            a.Put("IT", Value::Name("InkHighlight"));
        else
            a.Erase("IT");
        RefreshIfGenerated(a);
    });
}
