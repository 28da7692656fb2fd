// The flat interface of underline annotations.
#include "annotations/typed.hpp"

using namespace corvan::annotations;

// Fails when the object is not an underline annotation; WrapObj checks the type before the handle
// goes out.
ZDL_Exception ZDL_UnderlineAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapObj(d, {ZDL_AnnotType_Underline}); });
}
ZDL_Exception ZDL_UnderlineAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapAnnot(ann, {ZDL_AnnotType_Underline}); });
}
// The new annotation starts with an empty /QuadPoints, so quadrilaterals are appended from index
// 0.
ZDL_Exception ZDL_UnderlineAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return CreateTyped(doc, ZDL_AnnotType_Underline, pos); });
}
