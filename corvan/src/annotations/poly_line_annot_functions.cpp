// The flat interface of polyline annotations, whose vertices, line endings and intent polygons share.
#include "annotations/markup.hpp"
#include "annotations/typed.hpp"

using namespace corvan::annotations;
using corvan::engine::Value;

namespace {

constexpr Types kPoly = {ZDL_AnnotType_PolyLine, ZDL_AnnotType_Polygon};
constexpr const char* kPolyIntents[] = {"PolygonCloud", "PolyLineDimension", "PolygonDimension"};

ZDL_Point PointOf(const std::vector<double>& numbers) {
    return {numbers[0], numbers[1]};
}

}  // namespace

ZDL_Exception ZDL_PolyLineAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapObj(d, kPoly); });
}
ZDL_Exception ZDL_PolyLineAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapAnnot(ann, kPoly); });
}
ZDL_Exception ZDL_PolyLineAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return CreateTyped(doc, ZDL_AnnotType_PolyLine, pos); });
}
ZDL_Exception ZDL_PolyLineAnnotGetVertexCount(ZDL_Annot polyline, int32_t* result) {
    return QueryTyped(polyline, kPoly, result, [](const Annot& a) { return ItemCount(a, "Vertices", 2); });
}
ZDL_Exception ZDL_PolyLineAnnotGetVertex(ZDL_Annot polyline, int32_t idx, ZDL_Point* result) {
    return QueryTyped(polyline, kPoly, result, [&](const Annot& a) { return PointOf(ItemAt(a, "Vertices", idx, 2)); });
}
ZDL_Exception ZDL_PolyLineAnnotSetVertex(ZDL_Annot polyline, int32_t idx, const ZDL_Point* pt) {
    return EditTyped(polyline, kPoly, [&](const Annot& a) { SetItemAt(a, "Vertices", idx, NumbersOf(pt)); });
}
ZDL_Exception ZDL_PolyLineAnnotGetStartStyle(ZDL_Annot polyline, ZDL_LineEnding* result) {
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
        return EnumOfName(a.Name("IT"), kPolyIntents, ZDL_PolyLineIntent_None, ZDL_PolyLineIntent_None);
    });
}
ZDL_Exception ZDL_PolyLineAnnotSetIntentName(ZDL_Annot polyline, ZDL_PolyLineIntent mode) {
    return EditTyped(polyline, kPoly, [&](const Annot& a) {
        if (mode == ZDL_PolyLineIntent_None) return a.Erase("IT");
        a.Put("IT", Value::Name(NameOfEnum(mode, kPolyIntents, "polyline intent")));
        if (mode == ZDL_PolyLineIntent_PolygonCloud && !a.Has("BE")) {
            const auto effect = a.Dict("BE", true);
            effect->Put("S", Value::Name("C"));
            effect->Put("I", Value::Number(1));
        }
        RefreshIfGenerated(a);
    });
}
