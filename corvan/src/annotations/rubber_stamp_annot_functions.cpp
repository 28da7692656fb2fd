// The flat interface of rubber stamp annotations.
#include "annotations/free_text.hpp"
#include "annotations/typed.hpp"
#include "runtime/strings.hpp"

using namespace corvan::annotations;
using corvan::Error;
using corvan::engine::Value;

namespace {

constexpr Types kStamp = {ZDL_AnnotType_Stamp};
constexpr const char* kStampIcons[] = {
    "Approved", "Experimental", "NotApproved", "AsIs",      "Expired", "NotForPublicRelease", "Confidential", "Final",
    "Sold",     "Departmental", "ForComment",  "TopSecret", "Draft",   "ForPublicRelease"};

// Both icon setters and the free-form name setter end here. An empty name throws before the write,
// so the old /Name survives, and the refresh follows the write so that it works from the new name.
void SetStampName(const Annot& a, const std::string& name) {
    if (name.empty()) throw Error("A stamp's name cannot be empty");
    a.Put("Name", Value::Name(name));
    RefreshIfGenerated(a);
}

}  // namespace

ZDL_Exception ZDL_RubberStampAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapObj(d, kStamp); });
}
ZDL_Exception ZDL_RubberStampAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapAnnot(ann, kStamp); });
}
ZDL_Exception ZDL_RubberStampAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return CreateTyped(doc, ZDL_AnnotType_Stamp, pos); });
}
ZDL_Exception ZDL_RubberStampAnnotCreateCustom(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Obj form_xobject,
                                               ZDL_Annot* result) {
    return corvan::Answer(result, [&] {
        // The form is checked before the annotation is created, so a bad form throws without
        // leaving a half-made stamp in the document.
        RequireForm(form_xobject, corvan::Resolve(doc));
        const ZDL_Annot handle = CreateTyped(doc, ZDL_AnnotType_Stamp, pos);
        const auto annot = AnnotOf(handle);
        // The /AP dictionary is created if absent, and the form is attached by object number
        // because a PDF stream is always an indirect object. No refresh follows, since the form is
        // itself the appearance.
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
    // NameOfEnum reads the same table as the getter's EnumOfName, so the order of kStampIcons has
    // to follow the enumerators of ZDL_StampIcon.
    return EditTyped(stamp, kStamp, [&](const Annot& a) { SetStampName(a, NameOfEnum(type, kStampIcons, "stamp")); });
}
ZDL_Exception ZDL_RubberStampAnnotSetIconDefault(ZDL_Annot stamp) {
    return EditTyped(stamp, kStamp, [](const Annot& a) { SetStampName(a, "Draft"); });
}
ZDL_Exception ZDL_RubberStampAnnotGetIconName(ZDL_Annot stamp, const char** result) {
    // The stored name comes back as it is, even one outside kStampIcons, and a stamp without /Name
    // reads as "Draft".
    return QueryTyped(stamp, kStamp, result,
                      [](const Annot& a) { return corvan::LendText(a.Name("Name").value_or("Draft")); });
}
ZDL_Exception ZDL_RubberStampAnnotSetIconName(ZDL_Annot stamp, const char* iconstring) {
    // Any name that is not empty is accepted, not just those in the table.
    return EditTyped(stamp, kStamp,
                     [&](const Annot& a) { SetStampName(a, corvan::CStringOf(iconstring, "iconstring")); });
}
