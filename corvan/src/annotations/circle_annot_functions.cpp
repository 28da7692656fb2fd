// The flat interface of circle annotations.
#include "annotations/colours.hpp"
#include "annotations/markup.hpp"
#include "annotations/typed.hpp"

using namespace corvan::annotations;

namespace {

constexpr Types kCircle = {ZDL_AnnotType_Circle};

}  // namespace

ZDL_Exception ZDL_CircleAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapObj(d, kCircle); });
}
ZDL_Exception ZDL_CircleAnnotCreateFromAnnot(ZDL_Annot circle, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapAnnot(circle, kCircle); });
}
ZDL_Exception ZDL_CircleAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return CreateTyped(doc, ZDL_AnnotType_Circle, pos); });
}
ZDL_Exception ZDL_CircleAnnotGetInteriorColor(ZDL_Annot circle, ZDL_ColorPt* result) {
    return QueryTyped(circle, kCircle, result, [](const Annot& a) { return NewColour(InteriorOf(a)); });
}
ZDL_Exception ZDL_CircleAnnotGetInteriorColorCompNum(ZDL_Annot circle, int32_t* result) {
    return QueryTyped(circle, kCircle, result, [](const Annot& a) { return int32_t(InteriorOf(a).size()); });
}
ZDL_Exception ZDL_CircleAnnotSetInteriorColorDefault(ZDL_Annot circle, ZDL_ColorPt col) {
    return EditTyped(circle, kCircle, [&](const Annot& a) { SetInterior(a, col, 3); });
}
ZDL_Exception ZDL_CircleAnnotSetInteriorColor(ZDL_Annot circle, ZDL_ColorPt col, int32_t numcomp) {
    return EditTyped(circle, kCircle, [&](const Annot& a) { SetInterior(a, col, numcomp); });
}
ZDL_Exception ZDL_CircleAnnotGetContentRect(ZDL_Annot circle, ZDL_Rect* result) {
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
