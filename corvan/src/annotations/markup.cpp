/*
 * Implements what markup annotations have in common: insets, content box, pop-up pairing and
 * interior colour. The insets in /RD and the rectangle in /Rect together define the content box,
 * so setters here either check one against the other or write both. Changes that affect the
 * drawing end with RefreshIfGenerated, after the new entries are in place. Pop-up pairing works on
 * object numbers and keeps two dictionaries in step.
 */
#include "annotations/markup.hpp"

#include "annotations/colours.hpp"
#include "annotations/geometry.hpp"

namespace corvan::annotations {

using engine::Value;

std::shared_ptr<Annot> MarkupOf(ZDL_Annot handle) {
    auto annot = AnnotOf(handle);
    if (!annot->IsMarkup())
        throw Error("The annotation is " + TypeDescription(annot->Type()) + " annotation, not a markup annotation");
    return annot;
}

Box Padding(const Annot& annot) {
    return annot.Insets();
}

ZDL_Rect PaddingRecord(const Annot& annot) {
    const Box insets = Padding(annot);
    return {insets.x1, insets.y1, insets.x2, insets.y2, annot.Child("RD")};
}

ZDL_Rect ContentRecord(const Annot& annot) {
    const Box box = ContentBox(annot);
    // The box is computed from two entries, so there is no single object to attach to the record.
    return {box.x1, box.y1, box.x2, box.y2, nullptr};
}

void SetPadding(const Annot& annot, const ZDL_Rect* rd) {
    if (!rd) {
        annot.Erase("RD");
    } else {
        const Box insets{rd->x1, rd->y1, rd->x2, rd->y2};
        if (!insets.Finite() || insets.x1 < 0 || insets.y1 < 0 || insets.x2 < 0 || insets.y2 < 0)
            throw Error("The insets must be finite and not negative");
        const Box rect = annot.Rect();
        // Something must remain between the insets: on a width of 100, 40 and 60 are refused while
        // 40 and 59 pass. A null `rd` skips the checks and removes the insets.
        if (insets.x1 + insets.x2 >= rect.Width() || insets.y1 + insets.y2 >= rect.Height())
            throw Error("The insets leave nothing of the rectangle");
        annot.PutNumbers("RD", {insets.x1, insets.y1, insets.x2, insets.y2});
    }
    RefreshIfGenerated(annot);
}

// Keeps /Rect as it is where it already encloses the content, and grows it where it doesn't. With
// /Rect [0 0 100 100], content [20 20 120 80] gives /Rect [0 0 120 100] and /RD [20 20 0 20]. A
// null `cr` drops the insets, so the content box is the whole rectangle again.
void SetContentRect(const Annot& annot, const ZDL_Rect* cr) {
    if (!cr) {
        annot.Erase("RD");
        return RefreshIfGenerated(annot);
    }
    const Box content = Box{cr->x1, cr->y1, cr->x2, cr->y2}.Normalized();
    if (!content.Finite() || content.Empty()) throw Error("The content rectangle is empty");
    const Box rect = annot.Rect();
    // An empty rectangle is left out of the union, since its stale corner would stretch the
    // result; the insets then come out as zeros.
    const Box outer = rect.Empty() ? content
                                   : Box{std::min(rect.x1, content.x1), std::min(rect.y1, content.y1),
                                         std::max(rect.x2, content.x2), std::max(rect.y2, content.y2)};
    annot.SetRect(outer);
    annot.PutNumbers("RD",
                     {content.x1 - outer.x1, content.y1 - outer.y1, outer.x2 - content.x2, outer.y2 - content.y2});
    RefreshIfGenerated(annot);
}

namespace {

// A result of 0 or less means there is no indirect object to refer to.
int NumberOf(ZDL_Obj obj) {
    return obj ? Resolve(obj)->Number() : 0;
}

/// Erases `key` of the object that `holder`'s `link` names when it names `holder` back.
void LetGo(const Entries& holder, const char* link, const char* key) {
    const ZDL_Obj other = holder.Child(link);
    if (NumberOf(other) <= 0) return;
    const Entries entries(Resolve(other));
    // An entry that names some third object belongs to another pair and stays.
    if (NumberOf(entries.Child(key)) == holder.Node()->Number()) entries.Erase(key);
}

}  // namespace

void PairPopup(const Annot* parent, const Annot& popup) {
    if (parent && (parent->Node()->Number() <= 0 || popup.Node()->Number() <= 0))
        throw Error("A pop-up and its parent must be indirect dictionaries");
    // Must run while the pop-up still holds its old /Parent, which LetGo follows. Suppose 10 is
    // paired with pop-up 11 and 20 with 21: giving 11 to 20 first clears /Popup of 10, then
    // /Parent of 21, and only then links 20 and 11.
    if (!parent || NumberOf(popup.Child("Parent")) != parent->Node()->Number()) LetGo(popup, "Parent", "Popup");
    if (!parent) return popup.Erase("Parent");
    // A parent that is not a markup annotation gets no /Popup; only the pop-up's /Parent records
    // the pairing.
    if (parent->IsMarkup()) {
        if (NumberOf(parent->Child("Popup")) != popup.Node()->Number()) LetGo(*parent, "Popup", "Parent");
        parent->Put("Popup", Value::Reference(popup.Node()->Number()));
    }
    popup.Put("Parent", Value::Reference(parent->Node()->Number()));
}

Components InteriorOf(const Annot& annot) {
    return ColourOf(annot, "IC");
}

void SetInterior(const Annot& annot, ZDL_ColorPt colour, int32_t count) {
    PutColour(annot, "IC", ComponentsOf(colour, count));
    RefreshIfGenerated(annot);
}

}  // namespace corvan::annotations
