// The flat interface of strike-out annotations.
#include "annotations/typed.hpp"

using namespace corvan::annotations;

// Creates strike-out annotations, either by wrapping an existing object or annotation, with
// strike-out as the only accepted type, or by making a new one in a document at a given rectangle.
ZDL_Exception ZDL_StrikeOutAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapObj(d, {ZDL_AnnotType_StrikeOut}); });
}
ZDL_Exception ZDL_StrikeOutAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapAnnot(ann, {ZDL_AnnotType_StrikeOut}); });
}
ZDL_Exception ZDL_StrikeOutAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return CreateTyped(doc, ZDL_AnnotType_StrikeOut, pos); });
}
