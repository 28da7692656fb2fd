// The flat interface of text annotations (notes).
#include "annotations/markup.hpp"
#include "annotations/typed.hpp"
#include "runtime/strings.hpp"

using namespace corvan::annotations;
using corvan::Box;
using corvan::Error;
using corvan::engine::Value;

namespace {

// Creates text annotations and reads or changes their open flag, icon, review state and anchor
// point. A missing entry reads as a default: closed, the "Note" icon, or an empty state. Most
// accessors run through QueryTyped or EditTyped with kText as the accepted type. The anchor is not
// stored separately but derived from the annotation's rectangle, so moving the anchor moves the
// rectangle.
constexpr Types kText = {ZDL_AnnotType_Text};
// Position ties each name to its ZDL_TextIcon value, for reading and for writing; a new name has
// to take the place its enum value has.
constexpr const char* kIcons[] = {"Comment", "Key", "Note", "Help", "NewParagraph", "Paragraph", "Insert"};

}  // namespace

ZDL_Exception ZDL_TextAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapObj(d, kText); });
}
ZDL_Exception ZDL_TextAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapAnnot(ann, kText); });
}
ZDL_Exception ZDL_TextAnnotCreateAtPoint(ZDL_PDFDoc doc, const ZDL_Point* pos, ZDL_Annot* result) {
    return corvan::Answer(result, [&] {
        // The rectangle is a local whose address is passed on, so it has to live until CreateTyped
        // returns.
        const ZDL_Rect rect = IconRect(pos);
        return CreateTyped(doc, ZDL_AnnotType_Text, &rect);
    });
}
ZDL_Exception ZDL_TextAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return CreateTyped(doc, ZDL_AnnotType_Text, pos); });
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
    return EditTyped(text, kText, [&](const Annot& a) { SetIconName(a, NameOfEnum(icon, kIcons, "note icon")); });
}
ZDL_Exception ZDL_TextAnnotSetIconDefault(ZDL_Annot text) {
    return EditTyped(text, kText, [](const Annot& a) { SetIconName(a, "Note"); });
}
ZDL_Exception ZDL_TextAnnotGetIconName(ZDL_Annot text, const char** result) {
    // Any stored name is returned, whether or not kIcons lists it; "Note" stands in only when
    // there is none.
    return QueryTyped(text, kText, result,
                      [](const Annot& a) { return corvan::LendText(a.Name("Name").value_or("Note")); });
}
ZDL_Exception ZDL_TextAnnotSetIconName(ZDL_Annot text, const char* icon) {
    return EditTyped(text, kText, [&](const Annot& a) { SetIconName(a, corvan::CStringOf(icon, "icon")); });
}
ZDL_Exception ZDL_TextAnnotGetState(ZDL_Annot text, ZDL_UString* result) {
    return QueryTyped(text, kText, result,
                      [](const Annot& a) { return corvan::NewUString(a.Text("State").value_or("")); });
}
ZDL_Exception ZDL_TextAnnotSetState(ZDL_Annot text, ZDL_UString state) {
    return EditTyped(text, kText, [&](const Annot& a) {
        const std::string& value = corvan::TextOf(state, "state");
        // An empty state removes the entry instead of storing an empty string.
        // ZDL_TextAnnotGetState reports both cases alike. The state model below follows the same
        // rule.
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
        // The anchor is the upper left corner, as y grows upwards in PDF: a rectangle from (100,
        // 200) to (120, 220) has its anchor at (100, 220).
        out = {rect.x1, rect.y2};
    });
}
ZDL_Exception ZDL_TextAnnotSetAnchorPosition(ZDL_Annot text, const ZDL_Point* anchor) {
    return EditTyped(text, kText, [&](const Annot& a) {
        // NaN and infinity are refused here, as either would spread into the corners computed
        // below.
        if (!anchor || !std::isfinite(anchor->x) || !std::isfinite(anchor->y))
            throw Error("The anchor is no finite point");
        const Box rect = a.Rect();
        // Moves the rectangle with its size kept, so that its upper left corner lands on the
        // anchor. A rectangle of 20 by 20 with the anchor (50, 300) becomes (50, 280) to (70,
        // 300), and the getter then gives (50, 300) back.
        a.SetRect({anchor->x, anchor->y - rect.Height(), anchor->x + rect.Width(), anchor->y});
        // Runs after SetRect so that a redrawn appearance is based on the new rectangle.
        RefreshIfGenerated(a);
    });
}
