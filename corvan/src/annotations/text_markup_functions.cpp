// The flat interface of text markup annotations: highlight, underline, squiggly and strike-out.
#include "annotations/typed.hpp"

using namespace corvan::annotations;

namespace {

// Creates highlight, underline, squiggly and strike-out annotations and handles the quadrilaterals
// that mark their text. QuadCount, QuadGet and QuadSet take the accepted types as a parameter, so
// redactions can use them too. They treat QuadPoints as a flat array with 8 numbers for each
// quadrilateral, and QuadNumbers and QuadOf convert between such a group and a ZDL_QuadPoint. The
// general functions accept all four kinds, those named after one kind only that kind.
constexpr Types kTextMarkup = {ZDL_AnnotType_Highlight, ZDL_AnnotType_Underline, ZDL_AnnotType_Squiggly,
                               ZDL_AnnotType_StrikeOut};

// Flattens the points to x and y in turn, p1 to p4. QuadOf reads the same order back, so the two
// must change together. A null pointer throws before anything is read from it.
std::vector<double> QuadNumbers(const ZDL_QuadPoint* qp) {
    if (!qp) throw corvan::Error("The quadrilateral is null");
    return {qp->p1x, qp->p1y, qp->p2x, qp->p2y, qp->p3x, qp->p3y, qp->p4x, qp->p4y};
}

// Needs at least 8 numbers, as the indexing is unchecked; QuadGet meets this by asking ItemAt for
// a group of 8.
ZDL_QuadPoint QuadOf(const std::vector<double>& n) {
    return {n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]};
}

}  // namespace

namespace corvan::annotations {

// Counts in groups of 8 numbers, so an array of 16 holds two quadrilaterals.
ZDL_Exception QuadCount(ZDL_Annot annot, Types types, int32_t* result) {
    return QueryTyped(annot, types, result, [](const Annot& a) { return ItemCount(a, "QuadPoints", 8); });
}

// The index goes to ItemAt as the caller gave it; no range is checked at this level.
ZDL_Exception QuadGet(ZDL_Annot annot, Types types, int32_t idx, ZDL_QuadPoint* result) {
    return QueryTyped(annot, types, result, [&](const Annot& a) { return QuadOf(ItemAt(a, "QuadPoints", idx, 8)); });
}

// SetItemAt is told no group size; the 8 numbers from QuadNumbers supply it. A null `qp` throws
// within the callback, before SetItemAt is called.
ZDL_Exception QuadSet(ZDL_Annot annot, Types types, int32_t idx, const ZDL_QuadPoint* qp) {
    return EditTyped(annot, types, [&](const Annot& a) { SetItemAt(a, "QuadPoints", idx, QuadNumbers(qp)); });
}

}  // namespace corvan::annotations

ZDL_Exception ZDL_TextMarkupAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapObj(d, kTextMarkup); });
}
ZDL_Exception ZDL_TextMarkupAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapAnnot(ann, kTextMarkup); });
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

// From here on each kind passes a list with its single type, so a highlight function does not
// accept an underline, though the general functions above take both.
ZDL_Exception ZDL_HighlightAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapObj(d, {ZDL_AnnotType_Highlight}); });
}
ZDL_Exception ZDL_HighlightAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapAnnot(ann, {ZDL_AnnotType_Highlight}); });
}
ZDL_Exception ZDL_HighlightAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return CreateTyped(doc, ZDL_AnnotType_Highlight, pos); });
}
ZDL_Exception ZDL_SquigglyAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapObj(d, {ZDL_AnnotType_Squiggly}); });
}
ZDL_Exception ZDL_SquigglyAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapAnnot(ann, {ZDL_AnnotType_Squiggly}); });
}
ZDL_Exception ZDL_SquigglyAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return CreateTyped(doc, ZDL_AnnotType_Squiggly, pos); });
}
ZDL_Exception ZDL_StrikeOutAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapObj(d, {ZDL_AnnotType_StrikeOut}); });
}
ZDL_Exception ZDL_StrikeOutAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapAnnot(ann, {ZDL_AnnotType_StrikeOut}); });
}
ZDL_Exception ZDL_StrikeOutAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return CreateTyped(doc, ZDL_AnnotType_StrikeOut, pos); });
}
ZDL_Exception ZDL_UnderlineAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapObj(d, {ZDL_AnnotType_Underline}); });
}
ZDL_Exception ZDL_UnderlineAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapAnnot(ann, {ZDL_AnnotType_Underline}); });
}
ZDL_Exception ZDL_UnderlineAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return CreateTyped(doc, ZDL_AnnotType_Underline, pos); });
}
