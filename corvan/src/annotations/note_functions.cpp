// The flat interface of text annotations (notes), their pop-ups, and carets.
#include <cmath>

#include "annotations/appearance.hpp"
#include "annotations/markup.hpp"
#include "annotations/typed.hpp"
#include "runtime/strings.hpp"

using namespace corvan::annotations;
using corvan::Box;
using corvan::Error;
using corvan::engine::Value;

namespace {

constexpr Types kText = {ZDL_AnnotType_Text};
constexpr Types kPopup = {ZDL_AnnotType_Popup};
constexpr Types kCaret = {ZDL_AnnotType_Caret};
constexpr const char* kIcons[] = {"Comment", "Key", "Note", "Help", "NewParagraph", "Paragraph", "Insert"};
constexpr double kIconSize = 20;

/// A rectangle of an icon that hangs from `point`.
ZDL_Rect IconRect(const ZDL_Point* point) {
    if (!point) throw Error("The point is null");
    return {point->x, point->y - kIconSize, point->x + kIconSize, point->y, nullptr};
}

void SetName(const Annot& a, const std::string& name) {
    if (name.empty()) throw Error("An icon's name cannot be empty");
    a.Put("Name", Value::Name(name));
    RefreshIfGenerated(a);
}

}  // namespace

ZDL_Exception ZDL_TextAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapObj(d, kText); });
}
ZDL_Exception ZDL_TextAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapAnnot(ann, kText); });
}
ZDL_Exception ZDL_TextAnnotCreateAtPoint(ZDL_PDFDoc doc, const ZDL_Point* pos, ZDL_Annot* result) {
    return GiveAnnot(result, [&] {
        const ZDL_Rect rect = IconRect(pos);
        return CreateTyped(doc, ZDL_AnnotType_Text, &rect);
    });
}
ZDL_Exception ZDL_TextAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return CreateTyped(doc, ZDL_AnnotType_Text, pos); });
}
ZDL_Exception ZDL_TextAnnotIsOpen(ZDL_Annot text, bool* result) {
    return QueryTyped(text, kText, result, [](const Annot& a) { return a.Bool("Open").value_or(false); });
}
ZDL_Exception ZDL_TextAnnotSetOpen(ZDL_Annot text, bool isopen) {
    return EditTyped(text, kText, [&](const Annot& a) { a.Put("Open", Value::Bool(isopen)); });
}
ZDL_Exception ZDL_TextAnnotGetIcon(ZDL_Annot text, ZDL_TextIcon* result) {
    return QueryTyped(text, kText, result, [](const Annot& a) {
        return EnumOfName(a.Name("Name"), kIcons, ZDL_TextIcon_Unknown, ZDL_TextIcon_Note);
    });
}
ZDL_Exception ZDL_TextAnnotSetIcon(ZDL_Annot text, ZDL_TextIcon icon) {
    return EditTyped(text, kText, [&](const Annot& a) { SetName(a, NameOfEnum(icon, kIcons, "note icon")); });
}
ZDL_Exception ZDL_TextAnnotSetIconDefault(ZDL_Annot text) {
    return EditTyped(text, kText, [](const Annot& a) { SetName(a, "Note"); });
}
ZDL_Exception ZDL_TextAnnotGetIconName(ZDL_Annot text, const char** result) {
    return QueryTyped(text, kText, result,
                      [](const Annot& a) { return corvan::LendText(a.Name("Name").value_or("Note")); });
}
ZDL_Exception ZDL_TextAnnotSetIconName(ZDL_Annot text, const char* icon) {
    return EditTyped(text, kText, [&](const Annot& a) { SetName(a, corvan::CStringOf(icon, "icon")); });
}
ZDL_Exception ZDL_TextAnnotGetState(ZDL_Annot text, ZDL_UString* result) {
    return QueryTyped(text, kText, result,
                      [](const Annot& a) { return corvan::NewUString(a.Text("State").value_or("")); });
}
ZDL_Exception ZDL_TextAnnotSetState(ZDL_Annot text, ZDL_UString state) {
    return EditTyped(text, kText, [&](const Annot& a) {
        const std::string& value = corvan::TextOf(state, "state");
        if (value.empty()) return a.Erase("State");
        a.Put("State", Value::TextString(value));
    });
}
ZDL_Exception ZDL_TextAnnotGetStateModel(ZDL_Annot text, ZDL_UString* result) {
    return QueryTyped(text, kText, result,
                      [](const Annot& a) { return corvan::NewUString(a.Text("StateModel").value_or("")); });
}
ZDL_Exception ZDL_TextAnnotSetStateModel(ZDL_Annot text, ZDL_UString sm) {
    return EditTyped(text, kText, [&](const Annot& a) {
        const std::string& value = corvan::TextOf(sm, "sm");
        if (value.empty()) return a.Erase("StateModel");
        a.Put("StateModel", Value::TextString(value));
    });
}
ZDL_Exception ZDL_TextAnnotGetAnchorPosition(ZDL_Annot text, ZDL_Point* anchor) {
    return corvan::Guard([&] {
        auto& out = corvan::Out(anchor, "anchor");
        const Box rect = AnnotOf(text, kText)->Rect();
        out = {rect.x1, rect.y2};
    });
}
ZDL_Exception ZDL_TextAnnotSetAnchorPosition(ZDL_Annot text, const ZDL_Point* anchor) {
    return EditTyped(text, kText, [&](const Annot& a) {
        if (!anchor || !std::isfinite(anchor->x) || !std::isfinite(anchor->y))
            throw Error("The anchor is no finite point");
        const Box rect = a.Rect();
        a.SetRect({anchor->x, anchor->y - rect.Height(), anchor->x + rect.Width(), anchor->y});
        RefreshIfGenerated(a);
    });
}

ZDL_Exception ZDL_CaretAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapObj(d, kCaret); });
}
ZDL_Exception ZDL_CaretAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapAnnot(ann, kCaret); });
}
ZDL_Exception ZDL_CaretAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return CreateTyped(doc, ZDL_AnnotType_Caret, pos); });
}
ZDL_Exception ZDL_CaretAnnotGetSymbol(ZDL_Annot caret, const char** result) {
    return QueryTyped(caret, kCaret, result,
                      [](const Annot& a) { return corvan::LendText(a.Name("Sy").value_or("None")); });
}
ZDL_Exception ZDL_CaretAnnotSetSymbol(ZDL_Annot caret, const char* symbol) {
    return EditTyped(caret, kCaret, [&](const Annot& a) {
        const std::string name = corvan::CStringOf(symbol, "symbol");
        if (name != "P" && name != "None") throw Error("A caret's symbol is \"P\" or \"None\"");
        a.Put("Sy", Value::Name(name));
        RefreshIfGenerated(a);
    });
}

ZDL_Exception ZDL_PopupAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapObj(d, kPopup); });
}
ZDL_Exception ZDL_PopupAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapAnnot(ann, kPopup); });
}
ZDL_Exception ZDL_PopupAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return CreateTyped(doc, ZDL_AnnotType_Popup, pos); });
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
