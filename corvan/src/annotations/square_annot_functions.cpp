// The flat interface of square annotations.
#include "annotations/colours.hpp"
#include "annotations/markup.hpp"
#include "annotations/typed.hpp"

using namespace corvan::annotations;

namespace {

// Creates square annotations and gives access to their interior colour, content rectangle and
// padding. Each accessor names kSquare as the accepted type and leaves the work to helpers shared
// with other annotations, with QueryTyped around reads and EditTyped around changes.
constexpr Types kSquare = {ZDL_AnnotType_Square};

}  // namespace

ZDL_Exception ZDL_SquareAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapObj(d, kSquare); });
}
ZDL_Exception ZDL_SquareAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapAnnot(ann, kSquare); });
}
ZDL_Exception ZDL_SquareAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return CreateTyped(doc, ZDL_AnnotType_Square, pos); });
}
ZDL_Exception ZDL_SquareAnnotGetInteriorColor(ZDL_Annot square, ZDL_ColorPt* result) {
    return QueryTyped(square, kSquare, result, [](const Annot& a) { return NewColour(InteriorOf(a)); });
}
// The count is the size of the stored colour, so 0 means that no interior colour is set, and it
// tells how to read the ZDL_ColorPt from ZDL_SquareAnnotGetInteriorColor: 1 for grey, 3 for RGB, 4
// for CMYK.
ZDL_Exception ZDL_SquareAnnotGetInteriorColorCompNum(ZDL_Annot square, int32_t* result) {
    return QueryTyped(square, kSquare, result, [](const Annot& a) { return int32_t(InteriorOf(a).size()); });
}
// Takes the colour as three components, which is RGB; a grey or CMYK colour has to go through
// ZDL_SquareAnnotSetInteriorColor with its own count.
ZDL_Exception ZDL_SquareAnnotSetInteriorColorDefault(ZDL_Annot square, ZDL_ColorPt col) {
    return EditTyped(square, kSquare, [&](const Annot& a) { SetInterior(a, col, 3); });
}
ZDL_Exception ZDL_SquareAnnotSetInteriorColor(ZDL_Annot square, ZDL_ColorPt col, int32_t numcomp) {
    return EditTyped(square, kSquare, [&](const Annot& a) { SetInterior(a, col, numcomp); });
}
ZDL_Exception ZDL_SquareAnnotGetContentRect(ZDL_Annot square, ZDL_Rect* result) {
    return QueryTyped(square, kSquare, result, ContentRecord);
}
ZDL_Exception ZDL_SquareAnnotSetContentRect(ZDL_Annot square, const ZDL_Rect* cr) {
    return EditTyped(square, kSquare, [&](const Annot& a) { SetContentRect(a, cr); });
}
ZDL_Exception ZDL_SquareAnnotGetPadding(ZDL_Annot square, ZDL_Rect* result) {
    return QueryTyped(square, kSquare, result, PaddingRecord);
}
ZDL_Exception ZDL_SquareAnnotSetPadding(ZDL_Annot square, const ZDL_Rect* cr) {
    return EditTyped(square, kSquare, [&](const Annot& a) { SetPadding(a, cr); });
}
