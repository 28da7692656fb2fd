// The flat interface of polygon annotations.
#include "annotations/typed.hpp"

using namespace corvan::annotations;

ZDL_Exception ZDL_PolygonAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapObj(d, {ZDL_AnnotType_Polygon}); });
}
ZDL_Exception ZDL_PolygonAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapAnnot(ann, {ZDL_AnnotType_Polygon}); });
}
ZDL_Exception ZDL_PolygonAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return CreateTyped(doc, ZDL_AnnotType_Polygon, pos); });
}
