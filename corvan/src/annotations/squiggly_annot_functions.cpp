// The flat interface of squiggly annotations.
#include "annotations/typed.hpp"

using namespace corvan::annotations;

// Creates squiggly annotations, either by wrapping an existing object or annotation, with squiggly
// as the only accepted type, or by making a new one in a document at a given rectangle.
ZDL_Exception ZDL_SquigglyAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapObj(d, {ZDL_AnnotType_Squiggly}); });
}
ZDL_Exception ZDL_SquigglyAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapAnnot(ann, {ZDL_AnnotType_Squiggly}); });
}
ZDL_Exception ZDL_SquigglyAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return CreateTyped(doc, ZDL_AnnotType_Squiggly, pos); });
}
