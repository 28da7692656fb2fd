// The flat interface of text markup annotations: what highlights, underlines, squiggles and strike-outs share.
#include "annotations/typed.hpp"

using namespace corvan::annotations;

namespace {

// Wraps existing objects and annotations as text markup and gives access to their quadrilaterals.
// The type list accepts all four kinds of markup, so one set of functions serves them all, and the
// quadrilateral calls pass that list on to QuadCount, QuadGet and QuadSet, which do the reading
// and writing.
constexpr Types kTextMarkup = {ZDL_AnnotType_Highlight, ZDL_AnnotType_Underline, ZDL_AnnotType_Squiggly,
                               ZDL_AnnotType_StrikeOut};

}  // namespace

ZDL_Exception ZDL_TextMarkupAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapObj(d, kTextMarkup); });
}
ZDL_Exception ZDL_TextMarkupAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapAnnot(ann, kTextMarkup); });
}
ZDL_Exception ZDL_TextMarkupAnnotGetQuadPointCount(ZDL_Annot textmarkup, int32_t* result) {
    return QuadCount(textmarkup, kTextMarkup, result);
}
ZDL_Exception ZDL_TextMarkupAnnotGetQuadPoint(ZDL_Annot textmarkup, int32_t idx, ZDL_QuadPoint* result) {
    return QuadGet(textmarkup, kTextMarkup, idx, result);
}
ZDL_Exception ZDL_TextMarkupAnnotSetQuadPoint(ZDL_Annot textmarkup, int32_t idx, const ZDL_QuadPoint* qp) {
    return QuadSet(textmarkup, kTextMarkup, idx, qp);
}
