// The flat interface of links.
#include "annotations/appearance.hpp"
#include "annotations/typed.hpp"
#include "annotations/url.hpp"
#include "objects/dict_handles.hpp"
#include "runtime/strings.hpp"

using namespace corvan::annotations;
using corvan::Error;
using corvan::engine::Value;

namespace {

constexpr Types kLink = {ZDL_AnnotType_Link};
// The PDF names for no highlighting, inverted contents, inverted border and pushed-in look.
constexpr const char* kModes[] = {"N", "I", "O", "P"};

}  // namespace

ZDL_Exception ZDL_LinkAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapObj(d, kLink); });
}
ZDL_Exception ZDL_LinkAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapAnnot(ann, kLink); });
}
ZDL_Exception ZDL_LinkAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return CreateTyped(doc, ZDL_AnnotType_Link, pos); });
}
// A link can lead somewhere through an action in /A or a destination in /Dest. Both go, since
// erasing one alone would leave the link working through the other.
ZDL_Exception ZDL_LinkAnnotRemoveAction(ZDL_Annot link) {
    return EditTyped(link, kLink, [](const Annot& a) {
        a.Erase("A");
        a.Erase("Dest");
    });
}
ZDL_Exception ZDL_LinkAnnotGetAction(ZDL_Annot link, ZDL_Action* result) {
    return QueryTyped(link, kLink, result, [](const Annot& a) { return ActionIn(a); });
}
// Makes all its checks before the first write, so a refused action leaves the link's old target in
// place.
ZDL_Exception ZDL_LinkAnnotSetAction(ZDL_Annot link, ZDL_Action handle) {
    return EditTyped(link, kLink, [&](const Annot& a) {
        const ZDL_Obj action = corvan::ObjOf(handle);
        // An object can be referenced only within its own file, so an action of another document
        // can't be attached.
        if (corvan::Resolve(action)->Doc() != a.Doc()) throw Error("The action belongs to another document");
        const Entries dict(corvan::Resolve(action));
        // Every PDF action names its type in /S, so a dictionary without one is not accepted.
        if (!dict.Name("S")) throw Error("The object is not an action dictionary");
        a.PutObject("A", action);
        // PDF does not allow /Dest beside /A; a leftover destination would compete with the new
        // action.
        a.Erase("Dest");
    });
}
ZDL_Exception ZDL_LinkAnnotGetHighlightingMode(ZDL_Annot link, ZDL_LinkHighlight* result) {
    return QueryTyped(link, kLink, result, [](const Annot& a) {
        // Invert is the PDF default, used when /H is missing.
        return EnumOfName(a.Name("H"), kModes, ZDL_LinkHighlight_Invert, ZDL_LinkHighlight_Invert);
    });
}
ZDL_Exception ZDL_LinkAnnotSetHighlightingMode(ZDL_Annot link, ZDL_LinkHighlight value) {
    return EditTyped(link, kLink,
                     [&](const Annot& a) { a.Put("H", Value::Name(NameOfEnum(value, kModes, "highlighting mode"))); });
}
// The three quad calls add only the link type; the shared Quad helpers do the rest.
ZDL_Exception ZDL_LinkAnnotGetQuadPointCount(ZDL_Annot link, int32_t* result) {
    return QuadCount(link, kLink, result);
}
ZDL_Exception ZDL_LinkAnnotGetQuadPoint(ZDL_Annot link, int32_t idx, ZDL_QuadPoint* result) {
    return QuadGet(link, kLink, idx, result);
}
ZDL_Exception ZDL_LinkAnnotSetQuadPoint(ZDL_Annot link, int32_t idx, const ZDL_QuadPoint* qp) {
    return QuadSet(link, kLink, idx, qp);
}
ZDL_Exception ZDL_GetNormalizedUrl(ZDL_UString url, ZDL_UString* result) {
    return corvan::Guard([&] {
        // The result slot is obtained before any text is made, so if that step throws, no new
        // string is left behind without a holder.
        auto& out = corvan::Out(result, "result");
        out = corvan::NewUString(NormalizedUrl(corvan::TextOf(url, "url")));
    });
}
