// The flat interface of watermark annotations.
#include "annotations/typed.hpp"

using namespace corvan::annotations;

// Fails when the object is not a watermark annotation; WrapObj checks the type before the handle
// goes out.
ZDL_Exception ZDL_WatermarkAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapObj(d, {ZDL_AnnotType_Watermark}); });
}
ZDL_Exception ZDL_WatermarkAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapAnnot(ann, {ZDL_AnnotType_Watermark}); });
}
// CreateTyped has no case for watermarks, so the annotation gets no entries beyond those of
// Annot::Create.
ZDL_Exception ZDL_WatermarkAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return CreateTyped(doc, ZDL_AnnotType_Watermark, pos); });
}
