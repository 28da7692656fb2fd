// The flat interface of ink annotations.
#include "annotations/ink_eraser.hpp"
#include "annotations/typed.hpp"

using namespace corvan::annotations;
using corvan::Error;
using corvan::engine::Value;

namespace {

// The types that the wrapping, reading and editing calls here accept.
constexpr Types kInk = {ZDL_AnnotType_Ink};

std::vector<std::vector<double>> Paths(const Annot& a) {
    return a.NumberLists("InkList");
}

// Takes a signed 64-bit index so that int32_t and uint32_t callers share one check: -1 is caught
// as negative, and 4294967295 stays a large number instead of turning into -1. The result refers
// into `paths`, which must outlive its use.
const std::vector<double>& PathAt(const std::vector<std::vector<double>>& paths, int64_t index) {
    if (index < 0 || index >= int64_t(paths.size()))
        throw Error("Path " + std::to_string(index) + " is outside the " + std::to_string(paths.size()) + " there are");
    return paths[size_t(index)];
}

}  // namespace

ZDL_Exception ZDL_InkAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapObj(d, kInk); });
}
ZDL_Exception ZDL_InkAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapAnnot(ann, kInk); });
}
ZDL_Exception ZDL_InkAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return CreateTyped(doc, ZDL_AnnotType_Ink, pos); });
}
ZDL_Exception ZDL_InkAnnotGetPathCount(ZDL_Annot ink, int32_t* result) {
    return QueryTyped(ink, kInk, result, [](const Annot& a) { return int32_t(Paths(a).size()); });
}
ZDL_Exception ZDL_InkAnnotGetPointCount(ZDL_Annot ink, int32_t pathindex, int32_t* result) {
    // The temporary list from Paths lives until the end of this return expression, long enough to
    // read the size. Two numbers make a point, so 6 numbers count as 3.
    return QueryTyped(ink, kInk, result,
                      [&](const Annot& a) { return int32_t(PathAt(Paths(a), pathindex).size() / 2); });
}
ZDL_Exception ZDL_InkAnnotGetPoint(ZDL_Annot ink, uint32_t pathindex, uint32_t pointindex, ZDL_Point* result) {
    return QueryTyped(ink, kInk, result, [&](const Annot& a) {
        // Named, because `path` refers into it and is read over several statements.
        const auto paths = Paths(a);
        const auto& path = PathAt(paths, pathindex);
        if (size_t(pointindex) >= path.size() / 2)
            throw Error("Point " + std::to_string(pointindex) + " is outside the path's " +
                        std::to_string(path.size() / 2));
        return ZDL_Point{path[2 * size_t(pointindex)], path[2 * size_t(pointindex) + 1]};
    });
}
// Replaces a point or appends one, working on a copy of the whole list that is written back once
// at the end. An error on the way therefore leaves /InkList as it was.
ZDL_Exception ZDL_InkAnnotSetPoint(ZDL_Annot ink, uint32_t pathindex, uint32_t pointindex, const ZDL_Point* pt) {
    return EditTyped(ink, kInk, [&](const Annot& a) {
        const auto point = NumbersOf(pt);
        auto paths = Paths(a);
        if (pathindex > paths.size())
            throw Error("Path " + std::to_string(pathindex) + " is beyond the " + std::to_string(paths.size()) +
                        " there are; the count appends one");
        // With 2 paths, path 2 starts a third. It has no points yet, so the only point index that
        // passes the next check is 0.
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
        a.PutNumberLists("InkList", paths);
        RefreshIfGenerated(a);
    });
}
ZDL_Exception ZDL_InkAnnotErase(ZDL_Annot ink, const ZDL_Point* pt1, const ZDL_Point* pt2, double width, bool* result) {
    return QueryTyped(ink, kInk, result, [&](const Annot& a) {
        if (!pt1 || !pt2) throw Error("The eraser's points are null");
        // The finiteness test is needed as well, because NaN would pass `width <= 0` unnoticed.
        if (!std::isfinite(width) || width <= 0) throw Error("The eraser's width is a number above 0");
        bool erased = false;
        const auto paths = ErasePaths(Paths(a), {pt1->x, pt1->y}, {pt2->x, pt2->y}, width, erased);
        // A stroke that misses writes nothing, so the stored paths and the appearance stay
        // untouched. This also matters because ErasePaths rebuilds its lists and may drop an empty
        // path without reporting it.
        if (erased) {
            a.PutNumberLists("InkList", paths);
            RefreshIfGenerated(a);
        }
        return erased;
    });
}
ZDL_Exception ZDL_InkAnnotGetHighlightIntent(ZDL_Annot ink, bool* result) {
    // A missing /IT compares unequal to the name and so reads as false.
    return QueryTyped(ink, kInk, result, [](const Annot& a) { return a.Name("IT") == "InkHighlight"; });
}
ZDL_Exception ZDL_InkAnnotSetHighlightIntent(ZDL_Annot ink, bool highlight) {
    return EditTyped(ink, kInk, [&](const Annot& a) {
        if (highlight)
            a.Put("IT", Value::Name("InkHighlight"));
        else
            a.Erase("IT");
        RefreshIfGenerated(a);
    });
}
