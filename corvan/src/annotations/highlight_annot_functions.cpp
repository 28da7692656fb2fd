// The flat interface of highlight annotations.
#include "annotations/typed.hpp"

using namespace corvan::annotations;

// The type list limits both wrapping calls to highlights. The work runs inside the lambda given to
// Answer, so an error thrown there reaches the caller through the returned ZDL_Exception.
ZDL_Exception ZDL_HighlightAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapObj(d, {ZDL_AnnotType_Highlight}); });
}
ZDL_Exception ZDL_HighlightAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapAnnot(ann, {ZDL_AnnotType_Highlight}); });
}
ZDL_Exception ZDL_HighlightAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return CreateTyped(doc, ZDL_AnnotType_Highlight, pos); });
}
