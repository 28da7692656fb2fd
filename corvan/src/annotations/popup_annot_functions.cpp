// The flat interface of pop-up annotations.
#include "annotations/markup.hpp"
#include "annotations/typed.hpp"

using namespace corvan::annotations;
using corvan::Error;
using corvan::engine::Value;

namespace {

constexpr Types kPopup = {ZDL_AnnotType_Popup};

}  // namespace

ZDL_Exception ZDL_PopupAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapObj(d, kPopup); });
}
ZDL_Exception ZDL_PopupAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapAnnot(ann, kPopup); });
}
ZDL_Exception ZDL_PopupAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return CreateTyped(doc, ZDL_AnnotType_Popup, pos); });
}
ZDL_Exception ZDL_PopupAnnotGetParent(ZDL_Annot popup, ZDL_Annot* result) {
    return QueryTyped(popup, kPopup, result, [](const Annot& a) -> ZDL_Annot {
        const ZDL_Obj parent = a.Child("Parent");
        return parent ? Annot::HandleOf(parent) : nullptr;
    });
}
ZDL_Exception ZDL_PopupAnnotSetParent(ZDL_Annot popup, ZDL_Annot parent) {
    return EditTyped(popup, kPopup, [&](const Annot& a) {
        if (!parent) return PairPopup(nullptr, a);
        const auto owner = AnnotOf(parent);
        if (owner->Doc() != a.Doc()) throw Error("The parent belongs to another document");
        PairPopup(owner.get(), a);
    });
}
ZDL_Exception ZDL_PopupAnnotIsOpen(ZDL_Annot popup, bool* result) {
    return QueryTyped(popup, kPopup, result, [](const Annot& a) { return a.Bool("Open").value_or(false); });
}
ZDL_Exception ZDL_PopupAnnotSetOpen(ZDL_Annot popup, bool isopen) {
    return EditTyped(popup, kPopup, [&](const Annot& a) { a.Put("Open", Value::Bool(isopen)); });
}
