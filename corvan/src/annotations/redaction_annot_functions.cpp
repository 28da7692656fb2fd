// The flat interface of redaction annotations.
#include "annotations/free_text.hpp"
#include "annotations/typed.hpp"
#include "runtime/strings.hpp"

using namespace corvan::annotations;
using corvan::Error;
using corvan::engine::Value;

namespace {

constexpr Types kRedaction = {ZDL_AnnotType_Redact};

}  // namespace

ZDL_Exception ZDL_RedactionAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapObj(d, kRedaction); });
}
ZDL_Exception ZDL_RedactionAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapAnnot(ann, kRedaction); });
}
ZDL_Exception ZDL_RedactionAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return CreateTyped(doc, ZDL_AnnotType_Redact, pos); });
}
ZDL_Exception ZDL_RedactionAnnotGetQuadPointCount(ZDL_Annot redaction, int32_t* result) {
    return QuadCount(redaction, kRedaction, result);
}
ZDL_Exception ZDL_RedactionAnnotGetQuadPoint(ZDL_Annot redaction, int32_t idx, ZDL_QuadPoint* result) {
    return QuadGet(redaction, kRedaction, idx, result);
}
ZDL_Exception ZDL_RedactionAnnotSetQuadPoint(ZDL_Annot redaction, int32_t idx, const ZDL_QuadPoint* qp) {
    return QuadSet(redaction, kRedaction, idx, qp);
}
ZDL_Exception ZDL_RedactionAnnotSetAppFormXO(ZDL_Annot redaction, ZDL_Obj formxo) {
    return EditTyped(redaction, kRedaction, [&](const Annot& a) {
        if (!formxo) return a.Erase("RO");
        RequireForm(formxo, a.Doc());
        a.PutObject("RO", formxo);
    });
}
ZDL_Exception ZDL_RedactionAnnotGetAppFormXO(ZDL_Annot redaction, ZDL_Obj* result) {
    return QueryTyped(redaction, kRedaction, result, [](const Annot& a) { return a.Child("RO"); });
}
ZDL_Exception ZDL_RedactionAnnotGetOverlayText(ZDL_Annot redaction, ZDL_UString* result) {
    return QueryTyped(redaction, kRedaction, result,
                      [](const Annot& a) { return corvan::NewUString(a.Text("OverlayText").value_or("")); });
}
ZDL_Exception ZDL_RedactionAnnotSetOverlayText(ZDL_Annot redaction, ZDL_UString title) {
    return EditTyped(redaction, kRedaction,
                     [&](const Annot& a) { a.Put("OverlayText", Value::TextString(corvan::TextOf(title, "title"))); });
}
ZDL_Exception ZDL_RedactionAnnotGetUseRepeat(ZDL_Annot redaction, bool* result) {
    return QueryTyped(redaction, kRedaction, result, [](const Annot& a) { return a.Bool("Repeat").value_or(false); });
}
ZDL_Exception ZDL_RedactionAnnotSetUseRepeat(ZDL_Annot redaction, bool userepeat) {
    return EditTyped(redaction, kRedaction, [&](const Annot& a) { a.Put("Repeat", Value::Bool(userepeat)); });
}
ZDL_Exception ZDL_RedactionAnnotGetOverlayTextAppearance(ZDL_Annot redaction, ZDL_UString* result) {
    return QueryTyped(redaction, kRedaction, result,
                      [](const Annot& a) { return corvan::NewUString(a.Bytes("DA").value_or("")); });
}
ZDL_Exception ZDL_RedactionAnnotSetOverlayTextAppearance(ZDL_Annot redaction, ZDL_UString app) {
    return EditTyped(redaction, kRedaction, [&](const Annot& a) {
        const std::string& text = corvan::TextOf(app, "app");
        if (text.empty()) return a.Erase("DA");
        a.Put("DA", Value::String(text));
        if (TextStyleOf(a).size < 0) throw Error("The overlay text's appearance is not valid");
    });
}
ZDL_Exception ZDL_RedactionAnnotGetQuadForm(ZDL_Annot redaction, ZDL_Quadding* result) {
    return QueryTyped(redaction, kRedaction, result,
                      [](const Annot& a) { return ZDL_Quadding(int(a.Number("Q").value_or(0))); });
}
ZDL_Exception ZDL_RedactionAnnotSetQuadForm(ZDL_Annot redaction, ZDL_Quadding form) {
    return EditTyped(redaction, kRedaction, [&](const Annot& a) {
        if (form < ZDL_Quadding_Left || form > ZDL_Quadding_Right)
            throw Error("Unknown quadding " + std::to_string(form));
        a.Put("Q", Value::Number(form));
    });
}
