// The flat interface of redactions, rubber stamps and watermarks.
#include "annotations/appearance.hpp"
#include "annotations/free_text.hpp"
#include "annotations/typed.hpp"
#include "runtime/strings.hpp"

using namespace corvan::annotations;
using corvan::Error;
using corvan::engine::ObjCursor;
using corvan::engine::ObjKind;
using corvan::engine::Value;

namespace {

// Creates redactions, rubber stamps and watermarks, and reads or changes the entries that
// redactions and stamps have of their own. Each family passes its own type list to the wrapping
// and access helpers, so a handle is checked against the family of the function called. Form
// XObjects from the caller pass through RequireForm before an annotation refers to them, and stamp
// names through SetStampName, which also refreshes the appearance. Redactions share the
// quadrilateral helpers with text markup.
constexpr Types kRedaction = {ZDL_AnnotType_Redact};
constexpr Types kStamp = {ZDL_AnnotType_Stamp};
// Position ties each name to its ZDL_StampIcon value, for reading and for writing, so the order
// must stay that of the enum.
constexpr const char* kStampIcons[] = {
    "Approved", "Experimental", "NotApproved", "AsIs",      "Expired", "NotForPublicRelease", "Confidential", "Final",
    "Sold",     "Departmental", "ForComment",  "TopSecret", "Draft",   "ForPublicRelease"};

// Throws unless `form` is an indirect stream of Subtype Form in `document`. Callers run it before
// they store anything, because a reference holds only an object number, and a number from another
// document would point at an unrelated object.
void RequireForm(ZDL_Obj form, const std::shared_ptr<corvan::Document>& document) {
    const auto node = corvan::Resolve(form);
    if (node->Doc() != document) throw Error("The form XObject belongs to another document");
    // The kind is carried out of the callback in an optional. If the callback does not run it
    // stays empty, which differs from ObjKind::Stream and so is refused as well.
    std::optional<ObjKind> kind;
    node->Visit([&](ObjCursor& c) { kind = c.Kind(); });
    // The order matters: the Subtype entry is looked up only once the object is known to be a
    // stream with a positive object number.
    if (kind != ObjKind::Stream || node->Number() <= 0 || Entries(node).Name("Subtype") != "Form")
        throw Error("The object is not a form XObject");
}

// The common path of the three stamp name setters. Names outside kStampIcons are accepted; only
// the empty one is refused.
void SetStampName(const Annot& a, const std::string& name) {
    if (name.empty()) throw Error("A stamp's name cannot be empty");
    a.Put("Name", Value::Name(name));
    // The refresh gets nothing but the annotation, so the new Name has to be stored before it
    // runs.
    RefreshIfGenerated(a);
}

}  // namespace

// ---- Redactions

ZDL_Exception ZDL_RedactionAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapObj(d, kRedaction); });
}
ZDL_Exception ZDL_RedactionAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapAnnot(ann, kRedaction); });
}
ZDL_Exception ZDL_RedactionAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return CreateTyped(doc, ZDL_AnnotType_Redact, pos); });
}
// Redactions keep their quadrilaterals in the same QuadPoints array as text markup, so the shared
// helpers serve here with kRedaction as the type.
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
        // A null form removes the entry, so this must come before RequireForm, which resolves the
        // handle.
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
    // An empty text is stored as an empty string and not erased. The getter gives an empty string
    // either way.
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
    // DA holds content stream operators, not readable text, so it is read as bytes here and
    // written with Value::String, where OverlayText uses the text string calls.
    return QueryTyped(redaction, kRedaction, result,
                      [](const Annot& a) { return corvan::NewUString(a.Bytes("DA").value_or("")); });
}
ZDL_Exception ZDL_RedactionAnnotSetOverlayTextAppearance(ZDL_Annot redaction, ZDL_UString app) {
    return EditTyped(redaction, kRedaction, [&](const Annot& a) {
        const std::string& text = corvan::TextOf(app, "app");
        // An empty string removes the entry, which the getter then reports as an empty string
        // again.
        if (text.empty()) return a.Erase("DA");
        a.Put("DA", Value::String(text));
        // TextStyleOf parses the annotation's own entries, so the string has to be stored before
        // it can be checked. A negative font size counts as invalid; 0 passes.
        if (TextStyleOf(a).size < 0) throw Error("The overlay text's appearance is not valid");
    });
}
ZDL_Exception ZDL_RedactionAnnotGetQuadForm(ZDL_Annot redaction, ZDL_Quadding* result) {
    return QueryTyped(redaction, kRedaction, result,
                      [](const Annot& a) { return ZDL_Quadding(int(a.Number("Q").value_or(0))); });
}
ZDL_Exception ZDL_RedactionAnnotSetQuadForm(ZDL_Annot redaction, ZDL_Quadding form) {
    return EditTyped(redaction, kRedaction, [&](const Annot& a) {
        // Whatever lies outside Left to Right is refused before Q is written, since a C caller can
        // pass a number that is no enumerator.
        if (form < ZDL_Quadding_Left || form > ZDL_Quadding_Right)
            throw Error("Unknown quadding " + std::to_string(form));
        a.Put("Q", Value::Number(form));
    });
}

// ---- Rubber stamps

ZDL_Exception ZDL_RubberStampAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapObj(d, kStamp); });
}
ZDL_Exception ZDL_RubberStampAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapAnnot(ann, kStamp); });
}
ZDL_Exception ZDL_RubberStampAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return CreateTyped(doc, ZDL_AnnotType_Stamp, pos); });
}
ZDL_Exception ZDL_RubberStampAnnotCreateCustom(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Obj form_xobject,
                                               ZDL_Annot* result) {
    return GiveAnnot(result, [&] {
        // The form is checked before the annotation is created, so a wrong form leaves no
        // half-made stamp behind in the document.
        RequireForm(form_xobject, corvan::Resolve(doc));
        const ZDL_Annot handle = CreateTyped(doc, ZDL_AnnotType_Stamp, pos);
        const auto annot = AnnotOf(handle);
        // The caller's form becomes the normal appearance by reference: the stamp and any other
        // user of the form share one object, and a later change to the form shows in each of them.
        annot->Dict("AP", true)->Put("N", Value::Reference(corvan::Resolve(form_xobject)->Number()));
        return handle;
    });
}
ZDL_Exception ZDL_RubberStampAnnotGetIcon(ZDL_Annot stamp, ZDL_StampIcon* result) {
    return QueryTyped(stamp, kStamp, result, [](const Annot& a) {
        return EnumOfName(a.Name("Name"), kStampIcons, ZDL_StampIcon_Unknown, ZDL_StampIcon_Draft);
    });
}
ZDL_Exception ZDL_RubberStampAnnotSetIcon(ZDL_Annot stamp, ZDL_StampIcon type) {
    return EditTyped(stamp, kStamp, [&](const Annot& a) { SetStampName(a, NameOfEnum(type, kStampIcons, "stamp")); });
}
ZDL_Exception ZDL_RubberStampAnnotSetIconDefault(ZDL_Annot stamp) {
    // Writes "Draft" outright. A stamp without a Name reads as "Draft" too, but this also replaces
    // a name set earlier and refreshes the appearance.
    return EditTyped(stamp, kStamp, [](const Annot& a) { SetStampName(a, "Draft"); });
}
ZDL_Exception ZDL_RubberStampAnnotGetIconName(ZDL_Annot stamp, const char** result) {
    // Gives the stored name even when it is not in kStampIcons, so custom names set through
    // ZDL_RubberStampAnnotSetIconName can be read back here.
    return QueryTyped(stamp, kStamp, result,
                      [](const Annot& a) { return corvan::LendText(a.Name("Name").value_or("Draft")); });
}
ZDL_Exception ZDL_RubberStampAnnotSetIconName(ZDL_Annot stamp, const char* iconstring) {
    return EditTyped(stamp, kStamp,
                     [&](const Annot& a) { SetStampName(a, corvan::CStringOf(iconstring, "iconstring")); });
}

// ---- Watermarks

ZDL_Exception ZDL_WatermarkAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapObj(d, {ZDL_AnnotType_Watermark}); });
}
ZDL_Exception ZDL_WatermarkAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapAnnot(ann, {ZDL_AnnotType_Watermark}); });
}
ZDL_Exception ZDL_WatermarkAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return CreateTyped(doc, ZDL_AnnotType_Watermark, pos); });
}
